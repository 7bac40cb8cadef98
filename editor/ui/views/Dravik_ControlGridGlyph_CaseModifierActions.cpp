/*
 * Edits the list of changes a scenario makes to its case, as a grid with one edit control per row.
 * The grid keeps the scenario's UID and looks the scenario up in the current case when it needs
 * it. Adding a change fills a dialog from a table of kinds filtered by the selected noise models,
 * turns the chosen name back into a type id and writes a new action into the scenario. The list is
 * read from and written back through a copy of the scenario's case modifier. A row's button works
 * on a copy of its action, which replaces the row's value after the dialog returns.
 */
#include "Dravik_ControlGridGlyph_CaseModifierActions.h"

#include "Dravik_Case.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_WholeItemColumn.h"

#include "KVF_SimpleListSelectionDialogBox.h"
#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_ControlGridGlyph_CaseModifierActions";
using Action = Dravik_CaseModifierAction;

const Dravik_ChunkType *TypeOf(const KV_UID &id) {
    return Dravik_ChunkType::GetTypeFromId(id);
}

// The choices of the add dialog, each with the chunk type that must apply to the selected models.
struct OfferedKind {
    Action::TypeIdType Kind;
    KV_UID (*ChunkTypeId)(); // null: always offered
};
} // namespace

namespace {
// Row order is the order of the choice in the dialog. The three profile types appear twice, once
// to scale operations and once to delete, because both changes depend on the same chunk type. The
// rows hold functions instead of UIDs, so an id is fetched when the choice is built and not while
// this table is initialised.
const OfferedKind OfferedKinds[] = {
    {Action::TypeId_ScaleFlightProfileOperations, Dravik_GetFlightProfileChunkTypeId},
    {Action::TypeId_ScaleTrainingProfileOperations, Dravik_GetTrainingProfileChunkTypeId},
    {Action::TypeId_ScaleStaticProfileOperations, Dravik_GetStaticProfileChunkTypeId},
    {Action::TypeId_DeletePointsOfInterest, Dravik_GetPointOfInterestChunkTypeId},
    {Action::TypeId_DeleteNavAids, Dravik_GetNavAidChunkTypeId},
    {Action::TypeId_DeleteTargets, Dravik_GetTargetChunkTypeId},
    {Action::TypeId_DeleteArcs, Dravik_GetArcChunkTypeId},
    {Action::TypeId_DeleteRadials, Dravik_GetRadialChunkTypeId},
    {Action::TypeId_DeleteWaypoints, Dravik_GetWaypointChunkTypeId},
    {Action::TypeId_DeleteAvoidanceAreas, Dravik_GetAvoidanceAreaChunkTypeId},
    {Action::TypeId_DeleteRunways, Dravik_GetRunwayChunkTypeId},
    {Action::TypeId_DeleteVTOLPads, Dravik_GetVTOLPadChunkTypeId},
    {Action::TypeId_DeleteFlightTracks, Dravik_GetFlightTrackChunkTypeId},
    {Action::TypeId_DeleteFlightProfiles, Dravik_GetFlightProfileChunkTypeId},
    {Action::TypeId_DeleteMilitaryOperatingAreas, Dravik_GetMilitaryOperatingAreaChunkTypeId},
    {Action::TypeId_DeleteMilitaryTrainingRoutes, Dravik_GetMilitaryTrainingRouteChunkTypeId},
    {Action::TypeId_DeleteTrainingProfiles, Dravik_GetTrainingProfileChunkTypeId},
    {Action::TypeId_DeleteAttackRuns, Dravik_GetAttackRunChunkTypeId},
    {Action::TypeId_DeleteStaticPads, Dravik_GetStaticPadChunkTypeId},
    {Action::TypeId_DeleteStaticProfiles, Dravik_GetStaticProfileChunkTypeId},
    {Action::TypeId_ChangeWeather, Dravik_GetWeatherChunkTypeId},
    {Action::TypeId_UseElevationAndImpedance, nullptr},
};
} // namespace

// --- the edit control ---

Dravik_CaseModifierActionEditControl::Dravik_CaseModifierActionEditControl()
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(30, 1) {
    SetLabelText(Action.GetDescription());
}

// The label is a separate text that does not follow Action by itself, so the two must be set
// together.
void Dravik_CaseModifierActionEditControl::SetValue(const Dravik_CaseModifierAction &action) {
    Action = action;
    SetLabelText(Action.GetDescription());
}

void Dravik_CaseModifierActionEditControl::ProcessPopupButtonPressed() {
    Dravik_CaseModifierAction copy = Action;
    // The dialog writes to the copy, and SetValue runs only if the call returns normally; an
    // exception from the dialog would leave Action and the label untouched.
    copy.RWAccessImp()->DisplayEditDialogBox();
    SetValue(copy);
}

// --- the grid ---

Dravik_ControlGridGlyph_CaseModifierActions::Dravik_ControlGridGlyph_CaseModifierActions(
    Dravik_View *view, const KV_UID &scenarioId)
    : Dravik_ColumnGridGlyph(view, "Change", ControlGrid_UseAddButton | ControlGrid_ConfirmDelete,
                             KV_String()),
      ScenarioId(scenarioId) {
    Dravik_AddWholeItemColumn<Dravik_CaseModifierActionEditControl>(Columns, "Changes to be Made to Case");
}

// Null when no case is current, so callers must test the result.
Dravik_Chunk_Scenario *Dravik_ControlGridGlyph_CaseModifierActions::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetScenario(ScenarioId, *current) : nullptr;
}

void Dravik_ControlGridGlyph_CaseModifierActions::SetItems(Dravik_Chunk_Scenario &scenario,
                                                           const KV_Array<Action> &actions) const {
    // The modifier is copied, changed and set back whole, so whatever else it holds besides the
    // actions is carried over.
    Dravik_CaseModifier modifier = scenario.GetCaseModifier();
    modifier.SetActions(actions);
    scenario.SetCaseModifier(modifier);
}

std::vector<Action::TypeIdType> Dravik_ControlGridGlyph_CaseModifierActions::GetOfferedKinds() {
    std::vector<Action::TypeIdType> kinds;
    for (const OfferedKind &k : OfferedKinds) {
        // A null type has two meanings here: the row names no chunk type and is offered whatever
        // the models, as with TypeId_UseElevationAndImpedance, or the lookup found no type and the
        // row is left out. Testing ChunkTypeId first keeps the two apart.
        const Dravik_ChunkType *type = k.ChunkTypeId ? TypeOf(k.ChunkTypeId()) : nullptr;
        if (!k.ChunkTypeId || (type && type->ApplicableToCurrentlySelectedNoiseModels()))
            kinds.push_back(k.Kind);
    }
    return kinds;
}

KV_String Dravik_ControlGridGlyph_CaseModifierActions::AddItems(int32_t &insertionIndex, const KV_String &,
                                                                bool &) {
    Dravik_Chunk_Scenario *scenario = EditedChunk();
    if (!scenario)
        return KV_String();
    KVF_SimpleStringSelectionDialogBox dialog("Select the type of change to make to the case", KV_String());
    dialog.AddHelpTopic("Dravik_ScenarioChunk_id", 0);
    for (Action::TypeIdType kind : GetOfferedKinds())
        dialog.AddPossibleValue(Action::ActionTypeIdToName(kind));
    dialog.Run();
    const KV_String chosen = dialog.GetValue();
    Action::TypeIdType newTypeId = Action::TypeId_NoAction;
    // The dialog hands back a name, so the id is found by comparing names over the id range; the
    // first match wins, so two kinds must not share a name. A kind added to OfferedKinds must also
    // have its id inside this range, or its name will not be found and the assertion below fails.
    for (int32_t id = Action::TypeId_ScaleFlightProfileOperations;
         id <= Action::TypeId_UseElevationAndImpedance; ++id)
        if (Action::ActionTypeIdToName(static_cast<Action::TypeIdType>(id)) == chosen) {
            newTypeId = static_cast<Action::TypeIdType>(id);
            break;
        }
    KV_AssertText(newTypeId != Action::TypeId_NoAction,
                  "NewTypeId != Dravik_CaseModifierAction::TypeId_NoAction", SourceFile);
    // Keeps an action without a kind out of the list should execution go on after the failed
    // assertion.
    if (newTypeId == Action::TypeId_NoAction)
        return KV_String();
    // Rebuilds the list from the scenario's stored actions, not from the grid's controls, and
    // stores it at once.
    SetItems(*scenario, Dravik_WithItemInserted(GetItems(*scenario), insertionIndex, Action(newTypeId)));
    return KV_String();
}
