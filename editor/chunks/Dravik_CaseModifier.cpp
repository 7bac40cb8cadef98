/*
 * Applies the changes of a scenario to a case: it scales operation counts, deletes chunks,
 * replaces the weather or switches the use of terrain. A change is held by a small handle on a
 * reference-counted implementation, which copies of the handle share until one asks for write
 * access. A table indexed by type id decides which implementation is built and which chunk type it
 * works on; loading reads the id first, then lets the new implementation read its own values. The
 * modifier runs its changes in their order, then rewrites the case's notes and name and replaces
 * its scenarios by a baseline. Descriptions and the evening setting are taken from the current
 * case.
 */
#include "Dravik_CaseModifier.h"

#include "Dravik_Case.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_Question.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingOptions.h"

#include "KV_Assert.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "KV_Vector.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_CaseModifier";
using Action = Dravik_CaseModifierAction;

// Decides which implementation class NewImplementation builds. Several type ids share Scale or
// Delete and differ by their chunk type alone.
enum class KindType { NoAction, Scale, Delete, Weather, Terrain };

// ChunkTypeId is null in the rows that are neither Scale nor Delete, and NewImplementation calls
// it for those two kinds alone. Being a function, it is asked for the id when an action is made,
// not while the table is being initialised.
struct ActionKindInfo {
    Action::TypeIdType Id;
    const char *Name;
    KindType Kind;
    KV_UID (*ChunkTypeId)(); // the chunk type scaled or deleted from
};

// In type id order: the row of an id is its index.
const ActionKindInfo ActionKinds[] = {
    {Action::TypeId_NoAction, "No Action", KindType::NoAction, nullptr},
    {Action::TypeId_ScaleFlightProfileOperations, "Scale Flight Profile Operations", KindType::Scale,
     Dravik_GetFlightProfileChunkTypeId},
    {Action::TypeId_ScaleStaticProfileOperations, "Scale Static Profile Operations", KindType::Scale,
     Dravik_GetStaticProfileChunkTypeId},
    {Action::TypeId_DeletePointsOfInterest, "Delete Points of Interest", KindType::Delete,
     Dravik_GetPointOfInterestChunkTypeId},
    {Action::TypeId_DeleteNavAids, "Delete Navigational Aids", KindType::Delete, Dravik_GetNavAidChunkTypeId},
    {Action::TypeId_DeleteRunways, "Delete Runways", KindType::Delete, Dravik_GetRunwayChunkTypeId},
    {Action::TypeId_DeleteVTOLPads, "Delete VTOL Pads", KindType::Delete, Dravik_GetVTOLPadChunkTypeId},
    {Action::TypeId_DeleteFlightTracks, "Delete Flight Tracks", KindType::Delete,
     Dravik_GetFlightTrackChunkTypeId},
    {Action::TypeId_DeleteFlightProfiles, "Delete Flight Profiles", KindType::Delete,
     Dravik_GetFlightProfileChunkTypeId},
    {Action::TypeId_DeleteStaticPads, "Delete Static Pads", KindType::Delete, Dravik_GetStaticPadChunkTypeId},
    {Action::TypeId_DeleteStaticProfiles, "Delete Static Profiles", KindType::Delete,
     Dravik_GetStaticProfileChunkTypeId},
    {Action::TypeId_ChangeWeather, "Change Weather Conditions", KindType::Weather, nullptr},
    {Action::TypeId_DeleteWaypoints, "Delete Waypoints", KindType::Delete, Dravik_GetWaypointChunkTypeId},
    {Action::TypeId_DeleteAvoidanceAreas, "Delete Avoidance Areas", KindType::Delete,
     Dravik_GetAvoidanceAreaChunkTypeId},
    {Action::TypeId_DeleteMilitaryOperatingAreas, "Delete Military Operations Areas", KindType::Delete,
     Dravik_GetMilitaryOperatingAreaChunkTypeId},
    {Action::TypeId_DeleteMilitaryTrainingRoutes, "Delete Military Training Routes", KindType::Delete,
     Dravik_GetMilitaryTrainingRouteChunkTypeId},
    {Action::TypeId_ScaleTrainingProfileOperations, "Scale Airspace Profile Operations", KindType::Scale,
     Dravik_GetTrainingProfileChunkTypeId},
    {Action::TypeId_DeleteTrainingProfiles, "Delete Airspace Profiles", KindType::Delete,
     Dravik_GetTrainingProfileChunkTypeId},
    {Action::TypeId_DeleteArcs, "Delete Arcs", KindType::Delete, Dravik_GetArcChunkTypeId},
    {Action::TypeId_DeleteRadials, "Delete Radials", KindType::Delete, Dravik_GetRadialChunkTypeId},
    {Action::TypeId_DeleteTargets, "Delete Targets", KindType::Delete, Dravik_GetTargetChunkTypeId},
    {Action::TypeId_DeleteAttackRuns, "Delete Attack Runs", KindType::Delete, Dravik_GetAttackRunChunkTypeId},
    {Action::TypeId_UseElevationAndImpedance, "Change Elevation and Ground Impedance Usage",
     KindType::Terrain, nullptr},
};
// Also the bound for ids read from a file: with the 23 rows above, Dravik_GetCaseModifierAction
// accepts 0 to 22. A row added at the end widens that range by itself; a row put in between would
// shift the rows behind it away from their ids.
constexpr int32_t NumActionKinds = static_cast<int32_t>(std::size(ActionKinds));

// Gives null for an id outside the table, which callers take as the mark of an unknown kind: 22
// finds the terrain row, 23 and -1 find none.
const ActionKindInfo *KindOf(Action::TypeIdType id) {
    return id >= 0 && id < NumActionKinds ? &ActionKinds[id] : nullptr;
}

// Gives a new implementation that no handle owns yet; the handle's constructor takes the first
// reference. The result is not null even for an unknown id, which asserts and then gets the base
// implementation carrying that id, so the handles can use Imp without a test.
Dravik_CaseModifierActionImp *NewImplementation(Action::TypeIdType id) {
    const ActionKindInfo *info = KindOf(id);
    if (!info) {
        KV_AssertFailed("false", SourceFile);
        return new Dravik_CaseModifierActionImp(id);
    }
    switch (info->Kind) {
    case KindType::Scale:
        return new Dravik_CaseModifierActionImp_ScaleItemOperations(id, info->ChunkTypeId());
    case KindType::Delete:
        return new Dravik_CaseModifierActionImp_DeleteItems(id, info->ChunkTypeId());
    case KindType::Weather:
        return new Dravik_CaseModifierActionImp_ChangeWeather;
    case KindType::Terrain:
        return new Dravik_CaseModifierActionImp_UseElevationAndImpedance;
    // No Action has no class of its own and leaves the switch for the base implementation below.
    case KindType::NoAction:
        break;
    }
    return new Dravik_CaseModifierActionImp(id);
}

// The lower-case plural name of a registered chunk type, as the descriptions use it.
KV_String LowerCasePluralName(const KV_UID &chunkTypeId) {
    // An unregistered type asserts and then reads as an empty name, so a description is still
    // produced.
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(chunkTypeId);
    KV_Assert(type, SourceFile);
    return type ? type->GetLowerCasePluralName() : KV_String();
}

// An action's filter selects among the chunks the action scales or deletes. A stored filter of
// another chunk type, or of none, would be applied to chunks whose keys it does not know: it is a
// damaged field, refused before the filter is read.
Dravik_FilteringOptions GetActionFilter(const KV_RegistryFolder *folder, const KV_UID &chunkTypeId,
                                        Dravik_Case *aCase) {
    const KV_String key("FilteringOptions");
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key)) {
        // A filter folder that lacks its ChunkType reads as a default KV_UID and so fails the
        // comparison below as well.
        const KV_UID stored = KV_GetUID(sub, "ChunkType", KV_UID());
        if (!(stored == chunkTypeId))
            Dravik_ThrowDamagedField(key + "/ChunkType", stored.GetTextRepresentation(),
                                     "the filter of this action selects " + LowerCasePluralName(chunkTypeId));
    }
    // Without a stored filter the check above is skipped and the default applies: a filter of the
    // action's own chunk type that passes all chunks.
    return Dravik_GetFilteringOptions(
        folder, key, Dravik_FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll),
        aCase);
}

// The text is appended straight after a plural name, with no separator added here. Without a
// current case there is nothing to describe the filter against, and the result is empty.
KV_String FilterDescription(const Dravik_FilteringOptions &options) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? options.GetDescription(*current) : KV_String();
}

// The chunks of the type that pass the filter, in the type's default order, gathered before the
// first change so that deleting while walking is safe.
std::vector<KV_UID> SelectedChunks(const KV_UID &chunkTypeId, const Dravik_FilteringOptions &filter,
                                   Dravik_Case &aCase) {
    // The sorting and filtering below work by chunk type, so the id must belong to a registered
    // one.
    KV_Assert(Dravik_ChunkType::GetTypeFromId(chunkTypeId), SourceFile);
    std::vector<KV_UID> ids;
    for (auto it = Dravik_SortingAndFiltering_GetInstanceIdIterator(Dravik_SortingOptions(chunkTypeId),
                                                                    filter, aCase);
         it.IsValid(); it.Increment())
        ids.push_back(it.Value());
    return ids;
}

// Day, then night, then (with three daily periods) evening, as the models read the counts.
template <class T> void ScaleCounts(T &item, double day, double evening, double night, bool evenings) {
    // The factors come in the order day, evening, night, though the counts are set in another. A
    // count of 10 with a factor of 1.5 becomes 15; with evenings false the evening count stays as
    // it is, whatever its factor.
    item.SetNumOperations_Day(item.GetNumOperations_Day() * day);
    item.SetNumOperations_Night(item.GetNumOperations_Night() * night);
    if (evenings)
        item.SetNumOperations_Evening(item.GetNumOperations_Evening() * evening);
}

// How far a factor may lie from 1 and still be left out of a description. Scaling itself uses the
// factor as it is.
constexpr double FactorTolerance = 1e-8;
} // namespace

// True when the current case has a site with three daily periods. Without a current case or a site
// the answer is false, and evening factors then play no part in scaling, descriptions or the
// check.
bool Dravik_CaseModifier_GetShowEveningOps() {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Site *site = current ? Dravik_GetSite(*current) : nullptr;
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
}

// --- the implementation base: No Action, and kinds this program does not know ---

Dravik_CaseModifierActionImp::~Dravik_CaseModifierActionImp() {
    // Destruction is meant to come through DecrementReferenceCount; deleting an implementation
    // that a handle still refers to trips this assertion.
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

// The last release deletes the object, so a caller must not touch its pointer afterwards unless it
// holds another reference.
void Dravik_CaseModifierActionImp::DecrementReferenceCount() {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--ReferenceCount <= 0) {
        // Set back to exactly 0 so that the destructor's assertion holds even when the count had
        // dropped below it.
        ReferenceCount = 0;
        delete this;
    }
}

// For No Action, the known kind that uses this base class, nothing is written here: its TypeId,
// stored by Dravik_SetCaseModifierAction, says all there is.
void Dravik_CaseModifierActionImp::SaveState(KV_RegistryFolder *folder, Dravik_Case *) const {
    if (!KindOf(TypeId))
        *folder = UnknownKindFolder;
}

void Dravik_CaseModifierActionImp::LoadState(const KV_RegistryFolder *folder, Dravik_Case *) {
    // Kept from a copy of the folder, which lists its keys as the binary form does, so that what
    // is written back is the same however the folder was read.
    if (!KindOf(TypeId))
        UnknownKindFolder = KV_RegistryFolder(*folder);
}

// --- scaling ---

Dravik_CaseModifierActionImp_ScaleItemOperations::Dravik_CaseModifierActionImp_ScaleItemOperations(
    Action::TypeIdType typeId, const KV_UID &profileChunkTypeId)
    : Dravik_CaseModifierActionImp(typeId), ProfileChunkTypeId(profileChunkTypeId),
      FilteringOptions(profileChunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll) {}

// With three periods and factors of 2, 1 and 0.5 the text names day and night and leaves the
// evening out. Equal factors are joined into one "all ops" phrase instead.
KV_String Dravik_CaseModifierActionImp_ScaleItemOperations::GetDescription() const {
    const bool evenings = Dravik_CaseModifier_GetShowEveningOps();
    KV_String text("Multiply ");
    // The evening factor takes part in the comparison when evenings are in use; otherwise a
    // differing evening value does not keep day and night from being joined. Three factors of
    // exactly 1 also end here and are stated as such.
    if (DayFactor == NightFactor && (!evenings || DayFactor == EveningFactor)) {
        text.Append("all ops by ");
        text.Append(KV_ToString(DayFactor, KV_String()));
    } else {
        KV_String parts;
        const auto part = [&](const char *label, double factor) {
            // A factor that changes nothing is not mentioned. The tolerance absorbs rounding, such
            // as that of a percentage turned into a factor: 1.000000001 is 1e-9 away from 1 and is
            // left out.
            if (std::fabs(factor - 1.0) <= FactorTolerance)
                return;
            // The joining word goes in before every part but the first, so skipped parts leave no
            // stray "and" behind.
            if (!parts.IsEmpty())
                parts.Append(" and ");
            parts.Append(label);
            parts.Append(KV_ToString(factor, KV_String()));
        };
        part("day ops by ", DayFactor);
        if (evenings)
            part("evening ops by ", EveningFactor);
        part("night ops by ", NightFactor);
        text.Append(parts);
    }
    text.Append(" for all ");
    text.Append(LowerCasePluralName(ProfileChunkTypeId));
    text.Append(FilterDescription(FilteringOptions));
    return text;
}

// Takes in the filter and the three factors. The percentages are left out because they follow from
// the factors, and the action's type id is hashed by the handle before this is called.
void Dravik_CaseModifierActionImp_ScaleItemOperations::Hash(KV_Hasher &h) const {
    h << FilteringOptions << DayFactor << EveningFactor << NightFactor;
}

void Dravik_CaseModifierActionImp_ScaleItemOperations::SaveState(KV_RegistryFolder *folder,
                                                                 Dravik_Case *aCase) const {
    Dravik_SetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    KV_SetDouble(folder, "ScalingFactor_Day", DayFactor);
    KV_SetDouble(folder, "ScalingFactor_Evening", EveningFactor);
    KV_SetDouble(folder, "ScalingFactor_Night", NightFactor);
    // The same three values once more as percentages, 0.5 giving 50. They must be derived from the
    // factors here, since LoadState falls back on them when a folder has no day factor.
    KV_SetDouble(folder, "ScalingPercent_Day", DayFactor * 100);
    KV_SetDouble(folder, "ScalingPercent_Evening", EveningFactor * 100);
    KV_SetDouble(folder, "ScalingPercent_Night", NightFactor * 100);
}

void Dravik_CaseModifierActionImp_ScaleItemOperations::LoadState(const KV_RegistryFolder *folder,
                                                                 Dravik_Case *aCase) {
    // Read first, so a filter of the wrong chunk type is refused before any factor is taken over.
    FilteringOptions = GetActionFilter(folder, ProfileChunkTypeId, aCase);
    // Older files hold percentages only.
    // A factor the dialog would refuse is read as stored and named by the case check.
    const auto factor = [folder](const char *key) { return Dravik_GetFiniteDouble(folder, key, 1.0); };
    // A missing percentage reads as 100 and so becomes a factor of 1, the same neutral value a
    // missing factor gets. A stored 150 becomes 1.5.
    const auto percent = [folder](const char *key) {
        return Dravik_GetFiniteDouble(folder, key, 100.0) * 0.01;
    };
    // The day factor alone decides which form the folder has. Once it is there, a missing evening
    // or night factor reads as 1 and is not made up from its percentage.
    if (folder->DoesExist("ScalingFactor_Day")) {
        DayFactor = factor("ScalingFactor_Day");
        EveningFactor = factor("ScalingFactor_Evening");
        NightFactor = factor("ScalingFactor_Night");
        // The percentages written beside the factors for older versions are known, read or not:
        // looking them up tells the case reader so.
        for (const char *key : {"ScalingPercent_Day", "ScalingPercent_Evening", "ScalingPercent_Night"})
            folder->FindItem(key);
    } else {
        DayFactor = percent("ScalingPercent_Day");
        EveningFactor = percent("ScalingPercent_Evening");
        NightFactor = percent("ScalingPercent_Night");
    }
}

void Dravik_CaseModifierActionImp_ScaleItemOperations::FindValuesOutsideLimits(
    const KV_String &key, const Dravik_PageLimitsFinder &finder) const {
    // The pairs below hold references to these names, so the names have to be objects that outlive
    // the list, not temporaries built inside it.
    static const KV_String day("ScalingFactor_Day"), evening("ScalingFactor_Evening"),
        night("ScalingFactor_Night");
    // Places the findings under the action's own key, so that a value out of range is reported
    // with the path where it is stored.
    const Dravik_PageLimitsFinder action = finder.Below(key);
    // The evening factor is checked along with the others even when the site has two daily
    // periods, because it is stored and would count again with three.
    for (const auto &[field, value] : {std::pair<const KV_String &, double>{day, DayFactor},
                                       {evening, EveningFactor},
                                       {night, NightFactor}})
        action.Number(field, value, Dravik_MinOperationsScalingFactor, Dravik_MaxOperationsScalingFactor);
}

// The chunk type picks the accessor, since the three kinds of profile are unrelated types here. An
// id of any other type asserts and leaves the case unchanged.
void Dravik_CaseModifierActionImp_ScaleItemOperations::Modify(Dravik_Case &aCase) const {
    const bool flight = ProfileChunkTypeId == Dravik_GetFlightProfileChunkTypeId();
    const bool stat = ProfileChunkTypeId == Dravik_GetStaticProfileChunkTypeId();
    const bool training = ProfileChunkTypeId == Dravik_GetTrainingProfileChunkTypeId();
    if (!flight && !stat && !training) {
        KV_AssertFailed("ScalingFlightProfileOperations or ScalingStaticProfileOperations or "
                        "ScalingTrainingProfileOperations",
                        SourceFile);
        return;
    }
    // Asked once before the loop, so that one answer holds for all profiles scaled in this run.
    const bool evenings = Dravik_CaseModifier_GetShowEveningOps();
    for (const KV_UID &id : SelectedChunks(ProfileChunkTypeId, FilteringOptions, aCase)) {
        if (flight) {
            Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(id, aCase);
            // The ids were gathered from this same case just before, so a missing profile is a
            // programming error; it is asserted and then passed over, and the remaining profiles
            // are still scaled.
            KV_AssertText(profile, "FlightProfile", SourceFile);
            if (profile)
                ScaleCounts(*profile, DayFactor, EveningFactor, NightFactor, evenings);
        } else if (training) {
            Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(id, aCase);
            KV_AssertText(profile, "TrainingProfile", SourceFile);
            if (profile)
                ScaleCounts(*profile, DayFactor, EveningFactor, NightFactor, evenings);
        } else {
            Dravik_Chunk_StaticProfile *profile = Dravik_GetStaticProfile(id, aCase);
            KV_AssertText(profile, "StaticProfile", SourceFile);
            if (!profile)
                continue;
            // A static profile keeps its counts in its segments, not on the profile itself. The
            // array is taken out, scaled segment by segment and handed back through SetSegments.
            KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
            for (int32_t i = 0; i < segments.GetLength(); ++i)
                ScaleCounts(segments[i], DayFactor, EveningFactor, NightFactor, evenings);
            profile->SetSegments(segments);
        }
    }
}

// Scaled by 0 in every period, the operations stay in the case but make no noise in the scenario's
// results, which show 0 dB where they flew: the check says so, for the user to confirm it is meant.
// A period scaled by 0 alone (a scenario of the day's operations) is a plain choice.
void Dravik_CaseModifierActionImp_ScaleItemOperations::CheckCase(
    const KV_String &scenarioName, const KV_UID &scenarioId, Dravik_MessageSetGenerator &generator) const {
    const bool evenings = Dravik_CaseModifier_GetShowEveningOps();
    // Compared with exactly 0, so a tiny factor raises no warning. Day and night at 0 with an
    // evening factor of 1 warn when the site has two periods, because that evening factor is not
    // used, and do not warn with three.
    if (DayFactor != 0 || NightFactor != 0 || (evenings && EveningFactor != 0))
        return;
    generator.AddWarning("The scenario " + scenarioName + " multiplies every operation of " +
                             LowerCasePluralName(ProfileChunkTypeId) + FilterDescription(FilteringOptions) +
                             " by 0, so that they make no noise in its results.",
                         scenarioId);
}

// --- deletion ---

Dravik_CaseModifierActionImp_DeleteItems::Dravik_CaseModifierActionImp_DeleteItems(Action::TypeIdType typeId,
                                                                                   const KV_UID &chunkTypeId)
    : Dravik_CaseModifierActionImp(typeId), ChunkTypeId(chunkTypeId),
      FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll) {}

KV_String Dravik_CaseModifierActionImp_DeleteItems::GetDescription() const {
    return "Delete all " + LowerCasePluralName(ChunkTypeId) + FilterDescription(FilteringOptions);
}

void Dravik_CaseModifierActionImp_DeleteItems::Hash(KV_Hasher &h) const {
    // The chunk type is fixed by the action's type id, which the handle hashes ahead of this; the
    // filter is all that can differ between two deletions of one kind.
    h << FilteringOptions;
}

void Dravik_CaseModifierActionImp_DeleteItems::SaveState(KV_RegistryFolder *folder,
                                                         Dravik_Case *aCase) const {
    Dravik_SetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
}

void Dravik_CaseModifierActionImp_DeleteItems::LoadState(const KV_RegistryFolder *folder,
                                                         Dravik_Case *aCase) {
    // A folder without a filter loads as one that passes all chunks, so such an action deletes
    // every chunk of its type.
    FilteringOptions = GetActionFilter(folder, ChunkTypeId, aCase);
}

void Dravik_CaseModifierActionImp_DeleteItems::Modify(Dravik_Case &aCase) const {
    // Links to a deleted chunk stay as they are.
    for (const KV_UID &id : SelectedChunks(ChunkTypeId, FilteringOptions, aCase))
        aCase.DeleteChunk(id);
}

// --- weather ---

Dravik_CaseModifierActionImp_ChangeWeather::Dravik_CaseModifierActionImp_ChangeWeather()
    : Dravik_CaseModifierActionImp(Action::TypeId_ChangeWeather), Temperature(Dravik_GetDefaultTemperature()),
      Humidity(Dravik_GetDefaultHumidity()), Pressure(Dravik_GetDefaultPressure()) {}

// The values are shown in the units chosen in the current case's metrics, while the members keep
// the unit they are stored in. Without a case or its metrics there is no unit to show them in, and
// the text is empty.
KV_String Dravik_CaseModifierActionImp_ChangeWeather::GetDescription() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    const Dravik_Chunk_Metrics *metrics = current ? Dravik_GetMetrics(*current) : nullptr;
    const auto shown = [&](const KVPU_PhysicalUnitsCategory &units, double value) {
        return units.Format(value, true);
    };
    if (!metrics)
        return KV_String();
    return "Set temperature to " + shown(metrics->GetUnits_Temperature(), Temperature) +
           ", relative humidity to " + shown(metrics->GetUnits_Humidity(), Humidity) + ", and pressure to " +
           shown(metrics->GetUnits_Pressure(), Pressure);
}

void Dravik_CaseModifierActionImp_ChangeWeather::Hash(KV_Hasher &h) const {
    h << Temperature << Humidity << Pressure;
}

void Dravik_CaseModifierActionImp_ChangeWeather::SaveState(KV_RegistryFolder *folder, Dravik_Case *) const {
    KV_SetDouble(folder, "Temperature", Temperature);
    KV_SetDouble(folder, "Humidity", Humidity);
    KV_SetDouble(folder, "Pressure", Pressure);
}

void Dravik_CaseModifierActionImp_ChangeWeather::LoadState(const KV_RegistryFolder *folder, Dravik_Case *) {
    // The weather the scenario sets is held to the limits of its dialog, as the weather page's own:
    // a value beyond them is read as stored and named by the case check.
    Temperature = Dravik_GetFiniteDouble(folder, "Temperature", Dravik_GetDefaultTemperature());
    // A missing value falls back on the same default that the constructor uses, so an incomplete
    // folder loads like a new action for the fields it lacks.
    Humidity = Dravik_GetFiniteDouble(folder, "Humidity", Dravik_GetDefaultHumidity());
    Pressure = Dravik_GetFiniteDouble(folder, "Pressure", Dravik_GetDefaultPressure());
}

void Dravik_CaseModifierActionImp_ChangeWeather::FindValuesOutsideLimits(
    const KV_String &key, const Dravik_PageLimitsFinder &finder) const {
    // The new weather is held to the limits of the weather's own fixed values, which it replaces.
    static const KV_String temperature("Temperature"), humidity("Humidity"), pressure("Pressure");
    const Dravik_PageLimitsFinder action = finder.Below(key);
    // Three names go together here: the key the value is stored under in the action, the value,
    // and the field of the weather chunk whose limits apply. Temperature, for example, is held to
    // the range declared for ManualTemperature.
    for (const auto &[name, value, field] :
         {std::tuple<const KV_String &, double, const char *>{temperature, Temperature, "ManualTemperature"},
          {humidity, Humidity, "ManualHumidity"},
          {pressure, Pressure, "ManualPressure"}}) {
        // Limits and shown unit are taken from the weather chunk's declaration instead of being
        // repeated, so a change of range there reaches this check too.
        const KV_FieldInfo &declared = Dravik_DeclarationOf<Dravik_Chunk_Weather>(field);
        action.Number(name, value, declared.Lowest, declared.Highest, Dravik_ShownUnit::Of(declared));
    }
}

void Dravik_CaseModifierActionImp_ChangeWeather::Modify(Dravik_Case &aCase) const {
    Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
    KV_AssertText(weather, "Weather", SourceFile);
    if (!weather)
        return;
    // The method is set together with the values: whatever method the case used before, it ends up
    // on the manual one with the three values below.
    weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
    weather->SetManualTemperature(Temperature);
    weather->SetManualHumidity(Humidity);
    weather->SetManualPressure(Pressure);
}

// --- terrain use ---

KV_String Dravik_CaseModifierActionImp_UseElevationAndImpedance::GetDescription() const {
    // The first text is wrapped in a KV_String because the conditional yields a plain character
    // pointer, and two of those cannot be joined with +.
    return KV_String(ElevationAndImpedance_Use ? "Use" : "Don't use") +
           " elevation and ground impedance when running case";
}

void Dravik_CaseModifierActionImp_UseElevationAndImpedance::SaveState(KV_RegistryFolder *folder,
                                                                      Dravik_Case *) const {
    KV_SetBool(folder, "ElevationAndImpedance_Use", ElevationAndImpedance_Use);
}

void Dravik_CaseModifierActionImp_UseElevationAndImpedance::LoadState(const KV_RegistryFolder *folder,
                                                                      Dravik_Case *) {
    // A folder without this value loads as true, so terrain stays in use unless the file says
    // otherwise.
    ElevationAndImpedance_Use = KV_GetBool(folder, "ElevationAndImpedance_Use", true);
}

// Changes a setting of the case's run chunk and nothing else in the case.
void Dravik_CaseModifierActionImp_UseElevationAndImpedance::Modify(Dravik_Case &aCase) const {
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    KV_AssertText(run, "Run", SourceFile);
    if (run)
        run->SetElevationAndImpedance_Use(ElevationAndImpedance_Use);
}

// --- the action handle ---

Dravik_CaseModifierAction::Dravik_CaseModifierAction()
    : Imp(new Dravik_CaseModifierActionImp(TypeId_NoAction)) {
    // An empty handle does not exist: the default is a No Action implementation, which lets the
    // other methods use Imp without testing it for null.
    Imp->IncrementReferenceCount();
}

Dravik_CaseModifierAction::Dravik_CaseModifierAction(TypeIdType typeId) : Imp(NewImplementation(typeId)) {
    Imp->IncrementReferenceCount();
}

// Takes a reference on the given implementation, which must not be null as it is used at once. A
// freshly built one belongs to this handle from here on and is not to be deleted by the caller.
Dravik_CaseModifierAction::Dravik_CaseModifierAction(Dravik_CaseModifierActionImp *imp) : Imp(imp) {
    Imp->IncrementReferenceCount();
}

Dravik_CaseModifierAction::Dravik_CaseModifierAction(const Dravik_CaseModifierAction &other)
    : Imp(other.Imp) {
    // The copy shares the implementation; values are duplicated later, in RWAccessImp, if one of
    // the handles is edited.
    Imp->IncrementReferenceCount();
}

Dravik_CaseModifierAction &Dravik_CaseModifierAction::operator=(const Dravik_CaseModifierAction &other) {
    // The new reference is taken before the old one is released. When a handle that is the sole
    // owner is assigned to itself, the count goes 1, 2, 1; the other way round it would reach 0
    // and delete the implementation still needed.
    other.Imp->IncrementReferenceCount();
    Imp->DecrementReferenceCount();
    Imp = other.Imp;
    return *this;
}

Dravik_CaseModifierAction::~Dravik_CaseModifierAction() {
    Imp->DecrementReferenceCount();
}

Dravik_CaseModifierAction::TypeIdType Dravik_CaseModifierAction::GetTypeId() const {
    return Imp->GetTypeId();
}

KV_String Dravik_CaseModifierAction::GetDescription() const {
    return Imp->GetDescription();
}

void Dravik_CaseModifierAction::Modify(Dravik_Case &aCase) const {
    Imp->Modify(aCase);
}

void Dravik_CaseModifierAction::CheckCase(const KV_String &scenarioName, const KV_UID &scenarioId,
                                          Dravik_MessageSetGenerator &generator) const {
    Imp->CheckCase(scenarioName, scenarioId, generator);
}

// An id outside the table asserts and gives an empty name.
KV_String Dravik_CaseModifierAction::ActionTypeIdToName(TypeIdType typeId) {
    const ActionKindInfo *info = KindOf(typeId);
    if (!info) {
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
    return info->Name;
}

// Gives an implementation that may be changed. If other handles share the present one, this handle
// moves to a clone first, so an edit does not show through in the copies; a sole owner gets its
// own object back without cloning. The pointer should not be kept across a copy of the handle,
// because that copy would share the object and see later writes.
Dravik_CaseModifierActionImp *Dravik_CaseModifierAction::RWAccessImp() {
    if (Imp->GetReferenceCount() >= 2) {
        Dravik_CaseModifierActionImp *own = Imp->Clone();
        Imp->DecrementReferenceCount();
        own->IncrementReferenceCount();
        Imp = own;
    }
    return Imp;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_CaseModifierAction &action) {
    // The type id goes in first, so that two kinds with the same fields differ: a deletion of arcs
    // and one of radials both hash just a filter after it.
    h << static_cast<int32_t>(action.GetTypeId());
    action.ROAccessImp()->Hash(h);
    return h;
}

void Dravik_SetCaseModifierAction(KV_RegistryFolder *folder, const KV_String &key,
                                  const Dravik_CaseModifierAction &action, Dravik_Case *aCase) {
    // The id and the implementation's own values share one folder, so an implementation must not
    // use the key TypeId for a value of its own.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "TypeId", action.GetTypeId());
    action.ROAccessImp()->SaveState(sub, aCase);
}

Dravik_CaseModifierAction Dravik_GetCaseModifierAction(const KV_RegistryFolder *folder, const KV_String &key,
                                                       const Dravik_CaseModifierAction &defaultAction,
                                                       Dravik_Case *aCase) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultAction;
    // A kind outside the list is a damaged file: a change skipped would run another scenario.
    const auto typeId = static_cast<Dravik_CaseModifierAction::TypeIdType>(Dravik_GetChoiceNumber(
        sub, "TypeId", Dravik_CaseModifierAction::TypeId_NoAction, 0, NumActionKinds - 1));
    // The id has to be known before anything else is read, as it selects the class whose LoadState
    // interprets the rest. The new handle is the sole owner, so RWAccessImp gives that very object
    // and the values are loaded into it without a clone.
    Dravik_CaseModifierAction action(NewImplementation(typeId));
    action.RWAccessImp()->LoadState(sub, aCase);
    return action;
}

// --- the modifier ---

namespace {
// Takes off spaces at both ends; the character is given explicitly, so other white space such as
// line breaks is not asked for.
KV_String StripSpaces(const KV_String &text) {
    return KV_Strip(text, Strip_Both, ' ');
}

// Builds the new notes from the top: the case and scenario, a line for each change, the scenario's
// notes, then the old notes. The scenario heading is written even when its notes are empty, while
// the heading for the original notes appears only if there are some.
KV_String ModifiedCaseNotes(const KV_Array<Dravik_CaseModifierAction> &actions, const KV_String &caseName,
                            const KV_String &oldNotes, const KV_String &scenarioName,
                            const KV_String &scenarioNotes) {
    KV_String notes =
        "Dravik case \"" + caseName + "\"\nmodified according to the " + scenarioName + " scenario.\n\n";
    for (int32_t i = 0; i < actions.GetLength(); ++i)
        notes.Append(" - " + actions[i].GetDescription() + "\n");
    notes.Append("\n\nScenario Notes\n\n" + scenarioNotes + "\n");
    if (!oldNotes.IsEmpty())
        notes.Append("\n\nOriginal Case Notes\n\n" + oldNotes);
    return notes;
}
} // namespace

void Dravik_CaseModifier::Modify(Dravik_Case &aCase, const KV_String &scenarioName,
                                 const KV_String &scenarioNotes) const {
    // The changes run in list order, each on the case as the earlier ones left it. A filter may
    // therefore select differently after a preceding change, and a profile already deleted is no
    // longer scaled.
    for (int32_t i = 0; i < Actions.GetLength(); ++i)
        Actions[i].Modify(aCase);

    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    KV_AssertText(site, "Site", SourceFile);
    if (site) {
        // The name is read before the suffix is added, so the notes below quote the case under its
        // previous name.
        const KV_String name = StripSpaces(site->GetCaseName());
        // With no changes to list, the notes stay untouched; the name still gets its suffix.
        if (Actions.GetLength() > 0)
            site->SetCaseNotes(ModifiedCaseNotes(Actions, name, StripSpaces(site->GetCaseNotes()),
                                                 scenarioName, scenarioNotes));
        // A case read back from a deck a run of this scenario wrote holds its name already.
        const KV_String scenarioSuffix = " - " + scenarioName + " Scenario";
        // A case "Base" under the scenario "Night" becomes "Base - Night Scenario"; run through
        // the same scenario again it ends with that suffix and keeps its name.
        site->SetCaseName(name.EndsWith(scenarioSuffix) ? name : name + scenarioSuffix);
    }
    // Turns the view to the site, away from any chunk that the changes above or the removal of the
    // scenarios below take out of the case. A case without a view state is accepted without an
    // assertion.
    if (Dravik_Chunk_ViewState *view = Dravik_GetViewState(aCase))
        view->SetViewId(Dravik_ViewId(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId()));

    // The ids are collected first, because deleting a chunk while the iterator walks the scenarios
    // would change what it is walking over.
    std::vector<KV_UID> scenarios;
    for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment())
        scenarios.push_back(it.Value()->GetInstanceId());
    for (const KV_UID &id : scenarios)
        aCase.DeleteChunk(id);
    // Comes after the deletion, or the new baseline would be among the scenarios collected and
    // removed.
    Dravik_AddBaselineScenario(aCase);
}

// The count goes ahead of the actions, so that a list's end is part of the hash and not left to
// what happens to be hashed next.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_CaseModifier &modifier) {
    const KV_Array<Dravik_CaseModifierAction> &actions = modifier.GetActions();
    h << static_cast<int32_t>(actions.GetLength());
    for (int32_t i = 0; i < actions.GetLength(); ++i)
        h << actions[i];
    return h;
}

void Dravik_SetCaseModifier(KV_RegistryFolder *folder, const KV_String &key,
                            const Dravik_CaseModifier &modifier, Dravik_Case *aCase) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_Array<Dravik_CaseModifierAction> actions = modifier.GetActions();
    KV_SetSequence<Dravik_CaseModifierAction>(
        sub, "Actions",
        [aCase](KV_RegistryFolder *f, const KV_String &k, const Dravik_CaseModifierAction &a) {
            // The case is captured here because the sequence writer calls its setter with folder,
            // key and value alone, while filters are saved with the case at hand.
            Dravik_SetCaseModifierAction(f, k, a, aCase);
        },
        actions.GetIterator());
}

Dravik_CaseModifier Dravik_GetCaseModifier(const KV_RegistryFolder *folder, const KV_String &key,
                                           const Dravik_CaseModifier &defaultModifier, Dravik_Case *aCase) {
    // A missing folder gives the caller's default, but a folder that has no Actions gives an empty
    // list of changes, not the default.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultModifier;
    KV_Vector<Dravik_CaseModifierAction> actions;
    KV_GetSequenceReadInPlace<Dravik_CaseModifierAction>(
        sub, "Actions",
        Dravik_PlaceNamingGetter(
            key + "/Actions",
            [aCase](const KV_RegistryFolder *f, const KV_String &k, const Dravik_CaseModifierAction &d) {
                // The reader passes the default built below, so an element without a folder of its
                // own becomes a No Action.
                return Dravik_GetCaseModifierAction(f, k, d, aCase);
            }),
        Dravik_CaseModifierAction(), actions);
    KV_Array<Dravik_CaseModifierAction> array;
    // The array gets its full length before the loop assigns by index; the No Action fill is
    // overwritten for every element read.
    array.SetLength(actions.GetNumElements(), Dravik_CaseModifierAction());
    for (int32_t i = 0; i < actions.GetNumElements(); ++i)
        array[i] = actions[i];
    Dravik_CaseModifier modifier;
    modifier.SetActions(array);
    return modifier;
}

// Editing a change asks for its values; the editor answers with the change's dialog, and without
// one (a batch run) the change keeps the values it has.
void Dravik_CaseModifierActionImp_ScaleItemOperations::DisplayEditDialogBox() {
    // Passes the object as its own class, so the question asked can depend on that class; this is
    // why each kind overrides the method with the same line. The answer changes this very object,
    // so an implementation shared by several handles should be reached through RWAccessImp before
    // it is edited.
    Dravik_AskQuestion(*this);
}
void Dravik_CaseModifierActionImp_DeleteItems::DisplayEditDialogBox() {
    Dravik_AskQuestion(*this);
}
void Dravik_CaseModifierActionImp_ChangeWeather::DisplayEditDialogBox() {
    Dravik_AskQuestion(*this);
}
void Dravik_CaseModifierActionImp_UseElevationAndImpedance::DisplayEditDialogBox() {
    Dravik_AskQuestion(*this);
}
