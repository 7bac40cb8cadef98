/*
 * Picks the texts one key can take by comparing it with each built-in key in turn; the branch that
 * matches decides the source, such as instance names, the chunks' own answers, fixed texts or the
 * lists of the models. Branches that do not return early fill one DistinctValues, which keeps the
 * order of first appearance, and its iterator is returned at the end. Keys with both a listed and
 * a used part go to helpers that heed the subset. A key that is not built in is tried last as the
 * instance id of a group.
 */
#include "Dravik_SortingAndFilteringKeyValues.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_HistoryEventType.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_UsedAircraft.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Set.h"
#include "KV_Vector.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_SortingAndFilteringKeyValues";

// A group acts as a key through its instance id, so the case's groups are searched one by one up
// to the first match. Null means that the key names no group of this case.
const Dravik_Chunk_Group *FindGroup(const KV_UID &key, Dravik_Case &aCase) {
    for (auto it = Dravik_GetGroups(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetInstanceId() == key)
            return it.Value();
    return nullptr;
}

// Appends each value the first time that exact text is met.
class DistinctValues {
public:
    // The set tells whether a text was met and the vector keeps the order, so both grow together:
    // adding "27", "09", "27" leaves "27", "09".
    void Add(const KV_String &value) {
        if (Seen.Contains(value))
            return;
        Seen.Add(value);
        Values.Append(value);
    }
    void AddAll(KV_ReadOnlyIterator<KV_String> values) {
        for (; values.IsValid(); values.Increment())
            Add(values.Value());
    }
    void AddNamesOfType(const KV_UID &typeId, Dravik_Case &aCase) {
        for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
            Add(it.Value().Chunk->GetInstanceName());
    }
    // The chunks' own answers for the key, so the list holds exactly what chunks compare against.
    void AddAnswersOfType(const KV_UID &key, const KV_UID &typeId, Dravik_Case &aCase) {
        // The callers pass the type whose chunks can answer the key, which need not be the type
        // whose list is being sorted or filtered.
        for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
            Add(Dravik_GetSortingAndFilteringKeyValue(key, *it.Value().Chunk, aCase, false));
    }
    void Sort() {
        KV_RawArrayHeapSort(Values.GetElements(), Values.GetNumElements(),
                            [](const KV_String &a, const KV_String &b) { return a.CompareTo(b) < 0; });
    }
    KV_ReadOnlyIterator<KV_String> GetIterator() const {
        return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(Values));
    }
    KV_Vector<KV_String> Values;

private:
    KV_Set<KV_String> Seen;
};

// Catches a subset outside the two known values, which the callers would read differently:
// ListedAndUsed takes anything but used as all, HistoryEventTypes takes anything but all as used.
void CheckSubset(Dravik_KeyValueSubsetType subset) {
    KV_AssertText(subset == KeyValueSubset_All || subset == KeyValueSubset_Used,
                  "Subset == KeyValueSubset_All || Subset == KeyValueSubset_Used", SourceFile);
}

// The names the models list (subset all) merged with those the case uses, sorted; or only those
// in use.
KV_ReadOnlyIterator<KV_String> ListedAndUsed(Dravik_KeyValueSubsetType subset,
                                             KV_ReadOnlyIterator<KV_String> (*listed)(),
                                             KV_ReadOnlyIterator<KV_String> used) {
    CheckSubset(subset);
    DistinctValues values;
    // The listed names come as a function, not an iterator, so the models are not asked when only
    // used names are wanted. Used names keep the order their iterator gives; only the merged list
    // is sorted.
    if (subset == KeyValueSubset_Used) {
        values.AddAll(used);
        return values.GetIterator();
    }
    // A name in both sources is kept once, and a used name that no model lists is still offered:
    // listed "A", "C" and used "B", "C" end as "A", "B", "C".
    values.AddAll(listed());
    values.AddAll(used);
    values.Sort();
    return values.GetIterator();
}

Dravik_NoiseModelIdSet AllModels() {
    return Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits);
}

// Fixes the arguments of the call, because ListedAndUsed takes a plain function without
// parameters; the wrappers below do the same.
KV_ReadOnlyIterator<KV_String> FlyoverAircraft() {
    return Dravik_GetAircraftNames_Flyover(AllModels(), Dravik_Aircraft_Substitutions_Include);
}
KV_ReadOnlyIterator<KV_String> StaticAircraft() {
    return Dravik_GetAircraftNames_Static(AllModels(), Dravik_Aircraft_Substitutions_Include);
}
KV_ReadOnlyIterator<KV_String> FlyoverEngines() {
    return Dravik_GetEngineNames_Flyover(AllModels());
}
KV_ReadOnlyIterator<KV_String> StaticEngines() {
    return Dravik_GetEngineNames_Static(AllModels());
}
KV_ReadOnlyIterator<KV_String> StaticSuppressors() {
    return Dravik_GetNoiseSuppressorNames_Static(AllModels());
}
KV_ReadOnlyIterator<KV_String> Munitions() {
    return Dravik_Brisan_GetAllBrisanMunitionNames();
}

KV_ReadOnlyIterator<KV_String> HistoryEventTypes(const KV_UID &key, Dravik_Case &aCase,
                                                 Dravik_KeyValueSubsetType subset) {
    CheckSubset(subset);
    DistinctValues values;
    // For the subset all, the type names come first in the order of their numbers, and an answer
    // equal to one of them adds nothing. For the used subset the list holds just the answers, in
    // the order of the chunks. Neither list is sorted.
    if (subset == KeyValueSubset_All)
        for (int32_t t = 0; t < Dravik_HistoryEventType_Num; ++t)
            values.Add(Dravik_HistoryEventTypeToUserName(static_cast<Dravik_HistoryEventTypeType>(t)));
    values.AddAnswersOfType(key, Dravik_GetHistoryEventChunkTypeId(), aCase);
    return values.GetIterator();
}
} // namespace

// The subset matters only to the aircraft, engine, suppressor, munition and history event type
// keys; the other keys give the same list for both values and do not check it.
KV_ReadOnlyIterator<KV_String>
Dravik_GetPossibleSortingAndFilteringKeyValues(const KV_UID &key, const KV_UID &chunkTypeId,
                                               Dravik_Case &aCase, Dravik_KeyValueSubsetType subset) {
    // Only static profiles get the static aircraft and engine lists; a chunk of any other type
    // gets the flyover ones.
    const bool isStatic = chunkTypeId == Dravik_GetStaticProfileChunkTypeId();
    DistinctValues values;
    if (key == Dravik_GetSortingAndFilteringKey_Name()) {
        values.AddNamesOfType(chunkTypeId, aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_LongName()) {
        for (auto it = aCase.GetChunksByTypeId(chunkTypeId); it.IsValid(); it.Increment())
            values.Add(it.Value().Chunk->GetLongName());
    } else if (key == Dravik_GetSortingAndFilteringKey_NewAircraftName() ||
               key == Dravik_GetSortingAndFilteringKey_SubstitutionAircraft()) {
        values.AddAnswersOfType(key, Dravik_GetAircraftSubstitutionChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_RunwayOrPadName()) {
        // One key covers two chunk types, so a runway and a pad of the same name share a value:
        // runways "09", "27" and pads "27", "H1" give "09", "27", "H1".
        values.AddNamesOfType(Dravik_GetRunwayChunkTypeId(), aCase);
        values.AddNamesOfType(Dravik_GetVTOLPadChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_AreaOrRouteName()) {
        values.AddNamesOfType(Dravik_GetMilitaryOperatingAreaChunkTypeId(), aCase);
        values.AddNamesOfType(Dravik_GetMilitaryTrainingRouteChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_StaticPadName()) {
        values.AddNamesOfType(Dravik_GetStaticPadChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_NavAidName()) {
        values.AddNamesOfType(Dravik_GetNavAidChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_TargetName()) {
        values.AddNamesOfType(Dravik_GetTargetChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_FlightTrackName()) {
        values.AddNamesOfType(Dravik_GetFlightTrackChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_FlightProfileName()) {
        values.AddNamesOfType(Dravik_GetFlightProfileChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_FlightTrackType()) {
        // These fixed texts are offered even when the case has no flight track, and stand in the
        // order that the special sorting of track types uses.
        for (const char *name : {"Arrival", "Departure", "Closed Pattern", "Interfacility"})
            values.Add(name);
    } else if (key == Dravik_GetSortingAndFilteringKey_TrainingProfileType()) {
        values.Add("Military Operations Area Profiles");
        values.Add("Military Training Route Profiles");
    } else if (key == Dravik_GetSortingAndFilteringKey_HistoryEventDate() ||
               key == Dravik_GetSortingAndFilteringKey_HistoryEventContact()) {
        values.AddAnswersOfType(key, Dravik_GetHistoryEventChunkTypeId(), aCase);
    } else if (key == Dravik_GetSortingAndFilteringKey_HistoryEventType()) {
        return HistoryEventTypes(key, aCase, subset);
    } else if (key == Dravik_GetSortingAndFilteringKey_NoiseModelName()) {
        // Every model and "Unknown", as the chunks answer them; nothing repeats here.
        for (const Dravik_NoiseModelInfo &model : Dravik_NoiseModels)
            values.Values.Append(model.Name);
        // This goes straight to the vector, past the set of met texts, so a later Add would not
        // recognise a model name as a repeat.
        values.Values.Append(Dravik_GetNoiseModelName_Unknown());
    } else if (key == Dravik_GetSortingAndFilteringKey_AircraftName()) {
        return ListedAndUsed(subset, isStatic ? StaticAircraft : FlyoverAircraft,
                             isStatic ? Dravik_GetUsedAircraft_Static(aCase)
                                      : Dravik_GetUsedAircraft_Flyover(aCase));
    } else if (key == Dravik_GetSortingAndFilteringKey_EngineName()) {
        return ListedAndUsed(subset, isStatic ? StaticEngines : FlyoverEngines,
                             isStatic ? Dravik_GetUsedEngines_Static(aCase)
                                      : Dravik_GetUsedEngines_Flyover(aCase));
    } else if (key == Dravik_GetSortingAndFilteringKey_NoiseSuppressorName()) {
        return ListedAndUsed(subset, StaticSuppressors, Dravik_GetUsedNoiseSuppressors_Static(aCase));
    } else if (key == Dravik_GetSortingAndFilteringKey_MunitionName()) {
        return ListedAndUsed(subset, Munitions, Dravik_Brisan_GetUsedBrisanMunitionNames(aCase));
    } else if (const Dravik_Chunk_Group *group = FindGroup(key, aCase)) {
        // Items keep the group's own order, and two items of the same name give one value.
        for (int32_t i = 0; i < group->GetItems().GetLength(); ++i)
            values.Add(group->GetItems()[i].GetName());
    }
    // A key that is neither built in nor a group's id gets here with nothing collected and gives
    // an empty list, not an error.
    return values.GetIterator();
}
