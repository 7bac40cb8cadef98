#pragma once
// A scenario's changes to the case: an ordered list of actions, each of one of 23 kinds (scale the
// operation counts of flight, static or airspace profiles; delete the chunks of one type that pass
// a filter; set the weather; switch terrain use). A modifier is only ever applied to a copy of the
// current case; it then makes the copy a stand-alone case named after the scenario, with the
// changes written into its notes and one baseline scenario. Actions are handles over a shared
// implementation with copy on write; their kind numbers are stored in case files.

#include "Dravik_FilteringOptions.h"

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Case;
class Dravik_MessageSetGenerator;
class KV_RegistryFolder;

// The limits of a factor that scales operation counts, as its dialog takes it: a stored factor
// beyond them is a damaged field, where a negative one would take the operations away.
constexpr double Dravik_MinOperationsScalingFactor = 0.0;
constexpr double Dravik_MaxOperationsScalingFactor = 100000000.0;

class Dravik_CaseModifierActionImp;

class Dravik_CaseModifierAction {
public:
    // Stored under "TypeId"; the numbers are part of the case file format.
    enum TypeIdType : int32_t {
        TypeId_NoAction = 0,
        TypeId_ScaleFlightProfileOperations = 1,
        TypeId_ScaleStaticProfileOperations = 2,
        TypeId_DeletePointsOfInterest = 3,
        TypeId_DeleteNavAids = 4,
        TypeId_DeleteRunways = 5,
        TypeId_DeleteVTOLPads = 6,
        TypeId_DeleteFlightTracks = 7,
        TypeId_DeleteFlightProfiles = 8,
        TypeId_DeleteStaticPads = 9,
        TypeId_DeleteStaticProfiles = 10,
        TypeId_ChangeWeather = 11,
        TypeId_DeleteWaypoints = 12,
        TypeId_DeleteAvoidanceAreas = 13,
        TypeId_DeleteMilitaryOperatingAreas = 14,
        TypeId_DeleteMilitaryTrainingRoutes = 15,
        TypeId_ScaleTrainingProfileOperations = 16,
        TypeId_DeleteTrainingProfiles = 17,
        TypeId_DeleteArcs = 18,
        TypeId_DeleteRadials = 19,
        TypeId_DeleteTargets = 20,
        TypeId_DeleteAttackRuns = 21,
        TypeId_UseElevationAndImpedance = 22,
    };

    // No Action, the default element of arrays of actions.
    Dravik_CaseModifierAction();
    // A new implementation of the kind with its defaults. A number outside the table is a failed
    // assertion and gives an action that does nothing, keeps its number and keeps the folder it is
    // loaded from, so that a newer file's action is written back unchanged.
    explicit Dravik_CaseModifierAction(TypeIdType typeId);
    Dravik_CaseModifierAction(const Dravik_CaseModifierAction &other);
    Dravik_CaseModifierAction &operator=(const Dravik_CaseModifierAction &other);
    ~Dravik_CaseModifierAction();

    TypeIdType GetTypeId() const;
    KV_String GetDescription() const;
    void Modify(Dravik_Case &aCase) const;
    // The case check's findings on the action of the scenario, named by the scenario.
    void CheckCase(const KV_String &scenarioName, const KV_UID &scenarioId,
                   Dravik_MessageSetGenerator &generator) const;

    // The table's name; a number outside it is a failed assertion and gives the empty string.
    static KV_String ActionTypeIdToName(TypeIdType typeId);

    const Dravik_CaseModifierActionImp *ROAccessImp() const { return Imp; }
    // An implementation this handle alone holds: a shared one is cloned first.
    Dravik_CaseModifierActionImp *RWAccessImp();

private:
    Dravik_CaseModifierActionImp *Imp;

    // Takes the new implementation.
    explicit Dravik_CaseModifierAction(Dravik_CaseModifierActionImp *imp);
    friend Dravik_CaseModifierAction Dravik_GetCaseModifierAction(const KV_RegistryFolder *,
                                                                  const KV_String &,
                                                                  const Dravik_CaseModifierAction &,
                                                                  Dravik_Case *);
};

// The type id (4 bytes), then the kind's settings.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_CaseModifierAction &action);
// The sub-folder named by the key: "TypeId" and the kind's keys; links are written against the case.
void Dravik_SetCaseModifierAction(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_CaseModifierAction &action, Dravik_Case *aCase);
// A copy of the default when the sub-folder is absent.
Dravik_CaseModifierAction Dravik_GetCaseModifierAction(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_CaseModifierAction &defaultAction,
                                                       Dravik_Case *aCase);

class Dravik_CaseModifier {
public:
    const KV_Array<Dravik_CaseModifierAction> &GetActions() const { return Actions; }
    void SetActions(const KV_Array<Dravik_CaseModifierAction> &actions) { Actions = actions; }

    // Applies the actions in order to the case copy, then renames it after the scenario, writes the
    // changes and the scenario's notes into its case notes, points its view state at the site page
    // and replaces its scenarios by one baseline scenario.
    void Modify(Dravik_Case &aCase, const KV_String &scenarioName, const KV_String &scenarioNotes) const;

private:
    KV_Array<Dravik_CaseModifierAction> Actions;
};

// The number of actions (4 bytes), then each action.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_CaseModifier &modifier);
// The sub-folder named by the key holding the sequence "Actions".
void Dravik_SetCaseModifier(KV_RegistryFolder *folder, const KV_String &key,
                            const Dravik_CaseModifier &modifier, Dravik_Case *aCase);
// A copy of the default when the sub-folder is absent; no "Actions" gives no actions.
Dravik_CaseModifier Dravik_GetCaseModifier(const KV_RegistryFolder *folder, const KV_String &key,
                                           const Dravik_CaseModifier &defaultModifier, Dravik_Case *aCase);

// Whether evening operations take part: the current case's site has three daily periods. The
// modified case is a copy of the current case, whose settings the descriptions also follow.
bool Dravik_CaseModifier_GetShowEveningOps();
