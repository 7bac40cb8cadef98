/*
 * Holds the settings of a case's run and checks them against the case before it is run. One static
 * field list drives defaults, hashing, saving and loading, with hand-written operations for the
 * values that point at other chunks: two profile links and the set of skipped scenarios. The case
 * check calls a series of smaller checks that compare the chosen metric with the models, profiles
 * and thresholds, asking which models the run would really compute. Two function pointers let
 * other units add terrain checks and a test of the steps to be run. A hook adjusts the grid and
 * point settings when a case is prepared for running.
 */
#include "Dravik_Chunk_Run.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_OperationsInRun.h"
#include "Dravik_PrepareCaseForRunningHook.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"
#include "TESSAM_Checksum.h"

#include <Metric_Support.h>
#include <OPS_RunFileColumns.h>

#include <algorithm>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_Run";

// A function-local static, so the UID is ready whenever it is first asked for, including by the
// constructor of ChunkType_Run and by other units while the program's statics are still being
// built. It serves both as the type id and, in Dravik_GetRun, as the instance id.
const KV_UID &RunTypeId() {
    static const KV_UID id(KV_String("0012-fc70-0000-ce3a-0429-5d94-97cf-d88c"));
    return id;
}

// Declared as a single-instance type, which is what lets Dravik_GetRun find the chunk without a
// name or a UID from the caller.
class Dravik_ChunkType_Run : public Dravik_ChunkType {
public:
    Dravik_ChunkType_Run()
        : Dravik_ChunkType(RunTypeId(), "Run", "Run", InstanceNumber_Single, Category_User,
                           Dravik_NoiseModelIdSet(~0u), 310, "Dravik_RunningCases_id;Dravik_RunChunk_id",
                           99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Run; }
};

const Dravik_ChunkType_Run ChunkType_Run;

// Turns the grid off and the points of interest on in a run's copy when the metric makes no grid.
class PrepareCaseForRunningCallbackHook_Chunk_Run : public Dravik_PrepareCaseForRunningCallbackHook {
public:
    void PrepareCaseForRunning(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) const override;
};

const PrepareCaseForRunningCallbackHook_Chunk_Run TheInstance;

// Guards each index into the table of supporting models. The valid range is 0 to
// TESSAM_NoiseMetric_Num - 1, so the count itself is already outside, and so is a negative number.
bool IsKnownMetric(TESSAM_NoiseMetricType metric) {
    return metric >= 0 && metric < TESSAM_NoiseMetric_Num;
}

// The models that compute each metric, by metric number, in the bits of the model ids.
static_assert(std::size(Metric_Supports::ByMetric) == TESSAM_NoiseMetric_Num);
// StoredMetricSupport turns a table entry's bits straight into a set of model ids with no
// translation. If a bit were renumbered on one side only, metrics would be credited to the wrong
// models; this stops the build instead.
static_assert(uint32_t(Metric_Model_Tessam) == Dravik_NoiseModelId_Tessam &&
              uint32_t(Metric_Model_Rivvel) == Dravik_NoiseModelId_Rivvel &&
              uint32_t(Metric_Model_Kaldo) == Dravik_NoiseModelId_Kaldo &&
              uint32_t(Metric_Model_Orvat) == Dravik_NoiseModelId_Orvat &&
              uint32_t(Metric_Model_Brisan) == Dravik_NoiseModelId_Brisan);

// A stored metric outside the table has no supporting model and no name; the chunk's own checks
// use these, which never assert, since a case file may hold any number.
Dravik_NoiseModelIdSet StoredMetricSupport(TESSAM_NoiseMetricType metric) {
    // Zero bits make an empty set, so a metric outside the table counts as supported by no model
    // and the table is not read.
    return Dravik_NoiseModelIdSet(IsKnownMetric(metric) ? Metric_Supports::ByMetric[metric].Models : 0);
}
KV_String StoredMetricName(TESSAM_NoiseMetricType metric) {
    return IsKnownMetric(metric) ? TESSAM_NoiseMetricTypeToName(metric) : KV_String();
}

// The skipped scenarios in ascending UID order: the order in which they are stored and hashed, so
// that equal sets give equal files and checksums whatever their history.
std::vector<KV_UID> SortedIds(const KV_Set<KV_UID> &ids) {
    std::vector<KV_UID> sorted;
    for (auto it = ids.GetIterator(); it.IsValid(); it.Increment())
        sorted.push_back(it.Value());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Bridges a standard vector to the iterator that KV_SetSequence takes, keeping the order, on which
// the pairing of UIDs and names in the saved sequences depends.
template <class T> KV_ReadOnlyIterator<T> IteratorOver(const std::vector<T> &values) {
    KV_ReadOnlyValueIteratorFactory<T> factory;
    for (const T &v : values)
        factory.AddValue(v);
    return factory.GetIterator();
}

// The quotation marks are part of the text, as the messages show the page's name in quotes.
const char QuotedRun[] = "\"Run\"";
} // namespace

KV_UID Dravik_GetRunChunkTypeId() {
    return RunTypeId();
}
const Dravik_ChunkType *Dravik_GetRunChunkType() {
    return &ChunkType_Run;
}
// Looks for a chunk whose instance id equals the type id, as the run is the only one of its type
// in a case. The result is null when the case has no such chunk or when it is of another class, so
// callers have to test it.
Dravik_Chunk_Run *Dravik_GetRun(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Run *>(aCase.GetChunkByInstanceId(RunTypeId()));
}

// For callers that hold a valid metric: an unknown one is reported as a failed assertion before
// the empty set is returned. Checks on stored values call StoredMetricSupport instead, which gives
// the same empty set quietly.
Dravik_NoiseModelIdSet Dravik_GetNoiseModelsSupportingNoiseMetric(TESSAM_NoiseMetricType metric) {
    if (!IsKnownMetric(metric)) {
        KV_AssertFailed("false", SourceFile);
        return Dravik_NoiseModelIdSet();
    }
    return StoredMetricSupport(metric);
}

// The switch has no default, so a value outside the two enumerators falls through to the assertion
// and an empty name.
KV_String Dravik_PointOfInterestRankingTypeToName(Dravik_PointOfInterestRankingType type) {
    switch (type) {
    case PointOfInterestRanking_Daily:
        return "Daily";
    case PointOfInterestRanking_Event:
        return "Event";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

namespace {
// A link to a profile in the case, stored with the profile's name; without a case it is stored
// without the name and loading leaves it as it is.
KV_Field<Dravik_Chunk_Run> &AddProfileLink(KV_FieldList<Dravik_Chunk_Run> &list, const char *key,
                                           KV_UID Dravik_Chunk_Run::*member, const KV_UID &otherType) {
    using Run = Dravik_Chunk_Run;
    // The six operations replace the list's own handling of a plain value, because a link needs
    // the containing case to save and load its name. The captured member pointer lets one set of
    // operations serve both profile links.
    KV_RecordFieldOperations<Run> link;
    link.Save = [member](const Run &r, KV_RegistryFolder *folder, const KV_String &k) {
        if (Dravik_Case *aCase = r.GetContainingCase())
            Dravik_SetChunkId(folder, k, r.*member, KV_String(), *aCase);
        else
            Dravik_SetIdAndName(folder, k, r.*member, KV_String());
    };
    link.Load = [member, otherType](Run &r, const KV_RegistryFolder *folder, const KV_String &k) {
        Dravik_Case *aCase = r.GetContainingCase();
        // Returns before NoteUpdate, so a load without a case neither alters the link nor marks
        // the chunk as changed.
        if (!aCase)
            return;
        r.NoteUpdate();
        KV_String previousName;
        // Flight profiles are accepted for both links. The last argument is the second type
        // allowed: a default UID for the link that takes only flight profiles, the static profile
        // type for the other.
        Dravik_GetChunkId(r.*member, previousName, folder, k, KV_UID(), *aCase,
                          Dravik_GetFlightProfileChunkTypeId(), otherType);
    };
    // Only the UID is hashed, and only the UID is compared below, so renaming the linked profile
    // changes neither this field's checksum nor its equality, although the saved name differs.
    link.Hash = [member](const Run &r, KV_Hasher &h) { h << r.*member; };
    link.Equal = [member](const Run &a, const Run &b) { return a.*member == b.*member; };
    link.Copy = [member](Run &to, const Run &from) {
        to.NoteUpdate();
        to.*member = from.*member;
    };
    link.SetToDefault = [member](Run &r) {
        r.NoteUpdate();
        r.*member = KV_UID();
    };
    // The name's key is the link's key with "Name" added, such as
    // NoiseMetric_AdditionalFlightProfileParameterName. AlsoStores tells the list about this
    // second key, which is written beside the first.
    KV_String name(key);
    name.Append("Name");
    return list.AddRecordField(key, link, KV_FieldChecksum_UndoAndFull).AlsoStores(name);
}

// What the page shows before a metric's parameter of the kind: the prefix of the first metric that
// takes one ("Threshold value:", "Time:"), which the page shows for each of them.
KV_String ParameterLabel(bool (*takes)(TESSAM_NoiseMetricType)) {
    // Walks the metrics in numeric order and stops at the first that takes the parameter, so the
    // label depends on the order of the enumeration. If none takes it, the label is empty.
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m)
        if (takes(static_cast<TESSAM_NoiseMetricType>(m)))
            return TESSAM_GetNoiseMetricAdditionalParameterPrefix(static_cast<TESSAM_NoiseMetricType>(m));
    return KV_String();
}
} // namespace

const KV_FieldList<Dravik_Chunk_Run> &Dravik_Chunk_Run::GetFieldList() {
    using Run = Dravik_Chunk_Run;
    // A new setting needs an entry here and a setter below; defaults, hashing, saving and loading
    // then follow from the entry. Some keys differ from their members, such as
    // NoiseCalculationCutoff for RivvelNoiseCalculationCutoff, and have to stay as they are,
    // because saved cases are read by key.
    static const Dravik_ChunkFieldList<Run> list([](KV_FieldList<Run> &l) {
        constexpr uint8_t UndoAndFull = KV_FieldChecksum_UndoAndFull;
        l.Add("PointOfInterest_Compute", &Run::PointOfInterest_Compute, KV_FieldKind_Bool, true, UndoAndFull);
        l.Add("PointOfInterest_Ranking", &Run::PointOfInterest_Ranking,
              Dravik_FieldKind_Choice<Dravik_PointOfInterestRankingType, PointOfInterestRanking_Daily,
                                      PointOfInterestRanking_Event>(),
              PointOfInterestRanking_Daily, UndoAndFull);
        // A cutoff the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(l.Add("NoiseCalculationCutoff", &Run::RivvelNoiseCalculationCutoff,
                                      KV_FieldKind_Double, 65.0, UndoAndFull)
                                    .Label("Rivvel noise c&alculation cutoff:")
                                    .Units("dB"),
                                Dravik_GetMinNoiseCalculationCutoff(), Dravik_GetMaxNoiseCalculationCutoff());
        // The Rivvel and Brisan cutoffs start far apart, at 65 and -20 dB, yet are held to the
        // same pair of limits, so changing those limits affects both.
        Dravik_HoldToPageLimits(l.Add("BrisanNoiseCalculationCutoff", &Run::BrisanNoiseCalculationCutoff,
                                      KV_FieldKind_Double, -20.0, UndoAndFull)
                                    .Label("Brisan noise calculation cutoff:")
                                    .Units("dB"),
                                Dravik_GetMinNoiseCalculationCutoff(), Dravik_GetMaxNoiseCalculationCutoff());
        l.Add("TopographyAndGroundImpedance_Use", &Run::ElevationAndImpedance_Use, KV_FieldKind_Bool, false,
              UndoAndFull);
        l.Add("InsertNoTerrCheckKeyword", &Run::InsertNoTerrCheckKeyword, KV_FieldKind_Bool, false,
              UndoAndFull);
        // The default is given as a function because the extension comes from a call, and the same
        // holds for the impedance file.
        l.Add(
            "Topography_File", &Run::Elevation_File, Dravik_FieldKind_FileName,
            [](const Run &) { return KV_FileName("Elevation." + Dravik_GetFileExtension_Elevation()); },
            UndoAndFull);
        l.Add(
            "GroundImpedance_File", &Run::Impedance_File, Dravik_FieldKind_FileName,
            [](const Run &) { return KV_FileName("GroundImpedance." + Dravik_GetFileExtension_Impedance()); },
            UndoAndFull);
        l.Add("Grid_Compute", &Run::Grid_Compute, KV_FieldKind_Bool, true, UndoAndFull);
        l.Add("RavenmillActive", &Run::RavenmillActive, KV_FieldKind_Bool, true, UndoAndFull);
        // A stored metric outside the table is kept; the checks name no model for it.
        l.Add("NoiseMetric", &Run::NoiseMetric,
              Dravik_FieldKind_Choice<TESSAM_NoiseMetricType, TESSAM_NoiseMetric_DNL,
                                      TESSAM_NoiseMetric_Peak>(),
              TESSAM_NoiseMetric_DNL, UndoAndFull);
        // A metric's level and period that the page would refuse are read as stored and named by the case
        // check.
        Dravik_HoldToPageLimits(
            l.Add("NoiseMetric_AdditionalIntegerParameter", &Run::NoiseMetric_AdditionalIntegerParameter,
                  KV_FieldKind_Int32, 65, UndoAndFull)
                .Label(ParameterLabel(TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter)),
            Dravik_GetMinNoiseMetricLevel(), Dravik_GetMaxNoiseMetricLevel());
        Dravik_HoldToPageLimits(l.Add("NoiseMetric_AdditionalHourParameter",
                                      &Run::NoiseMetric_AdditionalHourParameter, KV_FieldKind_Int32, 1,
                                      UndoAndFull)
                                    .Label(ParameterLabel(TESSAM_DoesNoiseMetricHaveAdditionalHourParameter)),
                                Dravik_GetMinNoiseMetricHours(), Dravik_GetMaxNoiseMetricHours());
        AddProfileLink(l, "NoiseMetric_AdditionalFlightProfileParameter",
                       &Run::NoiseMetric_AdditionalFlightProfileParameter, KV_UID());
        AddProfileLink(l, "NoiseMetric_AdditionalFlightOrStaticProfileParameter",
                       &Run::NoiseMetric_AdditionalFlightOrStaticProfileParameter,
                       Dravik_GetStaticProfileChunkTypeId());
        l.Add("ScenariosToRunSelectionMethod", &Run::ScenariosToRunSelectionMethod,
              Dravik_FieldKind_Choice<ScenariosToRunSelectionMethodType, ScenariosToRunSelectionMethod_All,
                                      ScenariosToRunSelectionMethod_Manual>(),
              ScenariosToRunSelectionMethod_All, UndoAndFull);
        // The skipped scenarios are stored last, by UID and by name in the same order, so that a
        // UID whose scenario is gone is replaced by the UID of the scenario with the stored name at
        // the same place, as after a copy between cases; UIDs found neither way are kept.
        KV_RecordFieldOperations<Run> skipped;
        // Writes two sequences of equal length in which place i of each stands for the same
        // scenario. A scenario that can't be found, or a chunk without a case, gives an empty name
        // and not a gap: for UIDs A, B and C with B deleted, the names are A's, an empty one and
        // C's, so C's name stays at place 2.
        skipped.Save = [](const Run &r, KV_RegistryFolder *folder, const KV_String &key) {
            Dravik_Case *aCase = r.GetContainingCase();
            const std::vector<KV_UID> ids = SortedIds(r.ManualScenariosToSkip);
            std::vector<KV_String> names;
            for (const KV_UID &id : ids) {
                const Dravik_Chunk_Scenario *scenario = aCase ? Dravik_GetScenario(id, *aCase) : nullptr;
                names.push_back(scenario ? scenario->GetInstanceName() : KV_String());
            }
            KV_SetSequence<KV_UID>(folder, key, KV_SetUID, IteratorOver(ids));
            KV_SetSequence<KV_String>(folder, "ManualScenariosToSkipNames", KV_SetString,
                                      IteratorOver(names));
        };
        skipped.Load = [](Run &r, const KV_RegistryFolder *folder, const KV_String &key) {
            Dravik_Case *aCase = r.GetContainingCase();
            KV_Vector<KV_UID> ids;
            KV_Vector<KV_String> names;
            // The UIDs decide how many entries there are; the names only help to repair them. A
            // folder without the names therefore still loads, with the UIDs as stored.
            KV_GetSequence<KV_UID>(folder, key, KV_GetUID, KV_UID(), ids);
            KV_GetSequence<KV_String>(folder, "ManualScenariosToSkipNames", KV_GetString, KV_String(), names);
            KV_Set<KV_UID> set;
            for (int32_t i = 0; i < ids.GetNumElements(); ++i) {
                KV_UID id = ids[i];
                // The name is consulted only when the UID finds no scenario in this case, so a
                // scenario renamed since the save is still matched by its UID. The bound on the
                // names covers a shorter sequence: with three UIDs and one name, only the first
                // UID can be replaced.
                if (aCase && i < names.GetNumElements() && !Dravik_GetScenario(id, *aCase))
                    if (const Dravik_Chunk_Scenario *byName = Dravik_GetScenario(names[i], *aCase))
                        id = byName->GetInstanceId();
                // Collecting into a set merges duplicates. If unknown UID A is replaced through
                // its name by B, and B is also stored, the result holds B once.
                set.Add(id);
            }
            // Replaces the whole set through the setter, so nothing skipped before the load
            // survives it and the change is noted.
            r.SetManualScenariosToSkip(set);
        };
        skipped.Hash = [](const Run &r, KV_Hasher &h) {
            const std::vector<KV_UID> ids = SortedIds(r.ManualScenariosToSkip);
            // The count goes in ahead of the UIDs, so that where this list ends is part of the
            // checksum and an empty set still contributes a value.
            h << static_cast<int32_t>(ids.size());
            for (const KV_UID &id : ids)
                h << id;
        };
        // Both sides are sorted first, so two sets with the same members are equal whatever order
        // they were filled in.
        skipped.Equal = [](const Run &a, const Run &b) {
            return SortedIds(a.ManualScenariosToSkip) == SortedIds(b.ManualScenariosToSkip);
        };
        skipped.Copy = [](Run &to, const Run &from) {
            to.SetManualScenariosToSkip(from.ManualScenariosToSkip);
        };
        skipped.SetToDefault = [](Run &r) { r.SetManualScenariosToSkip(KV_Set<KV_UID>()); };
        l.AddRecordField("ManualScenariosToSkip", skipped, UndoAndFull)
            .SavedInStage(1)
            .AlsoStores("ManualScenariosToSkipNames");
        // This method only says whether ManualStepsToSkip applies; the mask is a field of its own
        // and stays stored when all steps are chosen.
        l.Add("StepsToRunSelectionMethod", &Run::StepsToRunSelectionMethod,
              Dravik_FieldKind_Choice<StepsToRunSelectionMethodType, StepsToRunSelectionMethod_All,
                                      StepsToRunSelectionMethod_Manual>(),
              StepsToRunSelectionMethod_All, UndoAndFull);
        // A bit that is no step's is named by the case check: the page keeps what it does not show.
        Dravik_HoldToPageLimits(
            l.Add("ManualStepsToSkip", &Run::ManualStepsToSkip, KV_FieldKind_UInt32, 0u, UndoAndFull),
            Dravik_GetMinRunStepsToSkip(), Dravik_GetMaxRunStepsToSkip());
        l.Add("ErrorResponse", &Run::ErrorResponse,
              Dravik_FieldKind_Choice<ErrorResponseType, ErrorResponse_HaltRun,
                                      ErrorResponse_RunOtherScenarios>(),
              ErrorResponse_HaltRun, UndoAndFull);
        // The choice is given by its first and last enumerators, with the default, minimized,
        // being neither of them. This field and the priority are marked ChangesNoResults, as they
        // govern how the processes are shown and scheduled and not what they compute.
        l.Add("ProcessInitialWindowState", &Run::ProcessInitialWindowState,
              Dravik_FieldKind_Choice<ProcessInitialWindowStateType, ProcessInitialWindowState_Normal,
                                      ProcessInitialWindowState_Hidden>(),
              ProcessInitialWindowState_Minimized, UndoAndFull)
            .ChangesNoResults();
        l.Add("ProcessInitialPriority", &Run::ProcessInitialPriority,
              Dravik_FieldKind_Choice<ProcessInitialPriorityType, ProcessInitialPriority_Normal,
                                      ProcessInitialPriority_BelowNormal>(),
              ProcessInitialPriority_Normal, UndoAndFull)
            .ChangesNoResults();
    });
    return list;
}

// Runs after the base part is built, which matters because the operations for the links and the
// skipped scenarios call NoteUpdate while setting their defaults.
Dravik_Chunk_Run::Dravik_Chunk_Run() {
    GetFieldList().SetToDefaults(*this);
}

Dravik_Chunk_Run::~Dravik_Chunk_Run() = default;

// Each use defines one setter that calls NoteUpdate before the member is changed, the order also
// kept by the link operations. DRAVIK_RUN_SETTER(bool, Grid_Compute), for example, defines
// SetGrid_Compute(bool). No setter checks a range; values outside the limits are left for the case
// check to name.
#define DRAVIK_RUN_SETTER(Type, Field)                                                                       \
    void Dravik_Chunk_Run::Set##Field(Type value) {                                                          \
        NoteUpdate();                                                                                        \
        Field = value;                                                                                       \
    }
DRAVIK_RUN_SETTER(bool, PointOfInterest_Compute)
DRAVIK_RUN_SETTER(Dravik_PointOfInterestRankingType, PointOfInterest_Ranking)
DRAVIK_RUN_SETTER(double, RivvelNoiseCalculationCutoff)
DRAVIK_RUN_SETTER(double, BrisanNoiseCalculationCutoff)
DRAVIK_RUN_SETTER(bool, ElevationAndImpedance_Use)
DRAVIK_RUN_SETTER(bool, InsertNoTerrCheckKeyword)
DRAVIK_RUN_SETTER(const KV_FileName &, Elevation_File)
DRAVIK_RUN_SETTER(const KV_FileName &, Impedance_File)
DRAVIK_RUN_SETTER(bool, Grid_Compute)
DRAVIK_RUN_SETTER(bool, RavenmillActive)
DRAVIK_RUN_SETTER(TESSAM_NoiseMetricType, NoiseMetric)
DRAVIK_RUN_SETTER(int32_t, NoiseMetric_AdditionalIntegerParameter)
DRAVIK_RUN_SETTER(int32_t, NoiseMetric_AdditionalHourParameter)
DRAVIK_RUN_SETTER(const KV_UID &, NoiseMetric_AdditionalFlightProfileParameter)
DRAVIK_RUN_SETTER(const KV_UID &, NoiseMetric_AdditionalFlightOrStaticProfileParameter)
DRAVIK_RUN_SETTER(ScenariosToRunSelectionMethodType, ScenariosToRunSelectionMethod)
DRAVIK_RUN_SETTER(const KV_Set<KV_UID> &, ManualScenariosToSkip)
DRAVIK_RUN_SETTER(StepsToRunSelectionMethodType, StepsToRunSelectionMethod)
DRAVIK_RUN_SETTER(uint32_t, ManualStepsToSkip)
DRAVIK_RUN_SETTER(ErrorResponseType, ErrorResponse)
DRAVIK_RUN_SETTER(ProcessInitialWindowStateType, ProcessInitialWindowState)
DRAVIK_RUN_SETTER(ProcessInitialPriorityType, ProcessInitialPriority)
#undef DRAVIK_RUN_SETTER

KV_String Dravik_Chunk_Run::GetNoiseMetricRunFileCode() const {
    // The code is built from the metric and its two numbers alone. The profile is not part of it,
    // whereas GetNoiseMetricLongName passes the profile names too.
    return TESSAM_GetNoiseMetricRunFileCode(NoiseMetric, NoiseMetric_AdditionalIntegerParameter,
                                            NoiseMetric_AdditionalHourParameter);
}

// An empty result means that there is no case or that the UID is no flight profile of it, such as
// after the profile was deleted. CheckMetricProfileIsSelected takes an empty name as no profile
// selected.
KV_String Dravik_Chunk_Run::GetNoiseMetric_AdditionalFlightProfileParameterAsName() const {
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return KV_String();
    const Dravik_Chunk_FlightProfile *profile =
        Dravik_GetFlightProfile(NoiseMetric_AdditionalFlightProfileParameter, *aCase);
    return profile ? profile->GetInstanceName() : KV_String();
}

KV_String Dravik_Chunk_Run::GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName() const {
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return KV_String();
    // One UID may stand for either kind, so flight profiles are tried first and static ones after;
    // a UID found in neither gives an empty name.
    const KV_UID &id = NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    if (const Dravik_Chunk_FlightProfile *flight = Dravik_GetFlightProfile(id, *aCase))
        return flight->GetInstanceName();
    if (const Dravik_Chunk_StaticProfile *stat = Dravik_GetStaticProfile(id, *aCase))
        return stat->GetInstanceName();
    return KV_String();
}

void Dravik_Chunk_Run::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Run::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

// The chunk should already be in its case at this point: without one the profile links are left
// unread and skipped scenarios can't be matched by name.
void Dravik_Chunk_Run::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

namespace {
// Constant-initialized, so that checks installed while the program's statics are made are kept
// whatever the order of the units.
Dravik_RunTerrainChecks TerrainChecks = nullptr;
} // namespace

// There is one slot, so a later call replaces the earlier checks, and a null pointer turns them
// off, since CheckCase tests for null before calling.
void Dravik_SetRunTerrainChecks(Dravik_RunTerrainChecks checks) {
    TerrainChecks = checks;
}

namespace {
Dravik_ModelRunStepTest ModelRunStepTest = nullptr;
} // namespace

// Also a single slot. While it is null, Dravik_RunComputesModel takes every model's steps as being
// run and goes by the operations alone.
void Dravik_SetModelRunStepTest(Dravik_ModelRunStepTest test) {
    ModelRunStepTest = test;
}

// A model is computed only if the run performs the steps asked about and the case has operations
// for it. The installed test comes first, so a model whose steps are skipped is ruled out without
// looking through the operations.
bool Dravik_RunComputesModel(Dravik_Case &aCase, Dravik_NoiseModelIdType model, Dravik_ModelSteps steps) {
    if (ModelRunStepTest && !ModelRunStepTest(aCase, model, steps))
        return false;
    return Dravik_ComputeScenarioHasOperations(aCase, model);
}

// Keeps the members of the given set that the run computes, so the result is always a subset of
// it. Given Tessam and Kaldo, with Kaldo's steps skipped and operations for both, it returns
// Tessam alone.
Dravik_NoiseModelIdSet Dravik_ModelsTheRunComputes(Dravik_Case &aCase, Dravik_NoiseModelIdSet models,
                                                   Dravik_ModelSteps steps) {
    Dravik_NoiseModelIdSet computed;
    for (auto it = models.GetMembers(); it.IsValid(); it.Increment())
        if (Dravik_RunComputesModel(aCase, it.Value(), steps))
            computed.Add(it.Value());
    return computed;
}

// Only the metric has a text of its own here. Other keys, and a metric whose name is empty, give
// no value, which leaves it to the caller how to show the choice.
std::optional<KV_String> Dravik_Chunk_Run::GetChoiceAsShown(const KV_String &key) const {
    if (key == "NoiseMetric") {
        const KV_String name = TESSAM_NoiseMetricTypeToName(NoiseMetric);
        if (!name.IsEmpty())
            return name;
    }
    return std::nullopt;
}

void Dravik_Chunk_Run::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    // Has to stay ahead of the checks below, which dereference the containing case without testing
    // it.
    if (!aCase)
        return;
    const Dravik_NoiseModelIdSet selected = Dravik_GetSelectedNoiseModels(*aCase);
    CheckMetricAgainstModels(generator);
    CheckMetricProfileIsSelected(generator);
    CheckThresholdIsTessams(generator);
    CheckAsteriskAircraft(generator);
    if (TerrainChecks)
        TerrainChecks(*aCase, generator);
    // The metric is tested first because the stored number may lie outside the table; such a
    // metric simply has no runtime note.
    const KV_String runtimeWarning =
        IsKnownMetric(NoiseMetric) ? TESSAM_GetNoiseMetricRuntimeWarningText(NoiseMetric) : KV_String();
    if (!runtimeWarning.IsEmpty())
        generator.AddNote(runtimeWarning);
    // One cleared box is enough for the message. It is a warning and not an error, as Rivvel still
    // runs and merely computes more than was asked.
    if (selected.Contains(Dravik_NoiseModelId_Rivvel) && (!PointOfInterest_Compute || !Grid_Compute))
        generator.AddWarning(
            KV_String("Due to issues with the current version of Rivvel, the \"Compute grid\" "
                      "and \"Compute points of interest\" check boxes are ignored.  Both the "
                      "grid and points of interest are always calculated when running "
                      "Rivvel, regardless of the state of the two check boxes.  It is "
                      "expected that in the future, a version of Rivvel will become "
                      "available that will no longer require this restriction."),
            GetInstanceId());
    if (selected.Contains(Dravik_NoiseModelId_Brisan) && !ElevationAndImpedance_Use)
        generator.AddError(KV_String("Brisan requires that elevation and ground impedance be used.  Ensure "
                                     "that the \"Use elevation and ground impedance\" box is checked."),
                           GetInstanceId());
}

// Sorts the selected models that can't compute the metric into cases of differing weight: an error
// if that is all of them, an error for those that would stop the run, and a warning for those the
// run leaves out. The last two can appear together.
void Dravik_Chunk_Run::CheckMetricAgainstModels(Dravik_MessageSetGenerator &generator) const {
    // The mask drops bits that belong to no known model. Without it, a stray bit would count as an
    // unsupported model and could upset the comparison with the whole selection below.
    const Dravik_NoiseModelIdSet selected(Dravik_GetSelectedNoiseModels(*GetContainingCase()).GetBits() &
                                          Dravik_AllNoiseModelBits);
    if (!selected.IsAnySupportedModelSelected())
        return;
    // What is selected minus what the metric supports. With Tessam and Kaldo selected and a metric
    // that only Tessam and Rivvel compute, this leaves Kaldo. A metric outside the table supports
    // nothing, so the whole selection remains and the first error is given.
    const Dravik_NoiseModelIdSet unsupported(selected.GetBits() &
                                             ~StoredMetricSupport(NoiseMetric).GetBits());
    const KV_String name = StoredMetricName(NoiseMetric);
    if (unsupported == selected) {
        generator.AddError("You selected noise metric " + name +
                               ".  This metric is not supported by any of the noise models you selected.  "
                               "Either select another noise metric, or else select additional noise models.",
                           GetInstanceId(), Dravik_GetSiteChunkTypeId());
        // The messages that follow speak of some of the models, so they would only repeat this
        // error when it concerns them all.
        return;
    }
    // A model with operations to compute of which the run performs a step would stop the run there
    // ("Unsupported Noise Metric"), after the models before it had run; one the run leaves out (all
    // its steps skipped, or no operation of its own) is only said.
    const Dravik_NoiseModelIdSet stopping =
        Dravik_ModelsTheRunComputes(*GetContainingCase(), unsupported, Dravik_ModelSteps::Any);
    if (stopping.IsAnySupportedModelSelected())
        generator.AddError("You selected noise metric " + name + " on the " + QuotedRun +
                               " page, which these noise models of the case cannot compute, though the case "
                               "has operations for them: " +
                               stopping.GetUserReadableList() +
                               ".  Select a noise metric that every model of the case computes, remove those "
                               "models from the case's noise models, or skip all their steps with the " +
                               QuotedRun + " page's \"Perform Only The Following Steps\".",
                           GetInstanceId(), Dravik_GetSiteChunkTypeId());
    // The rest of the unsupported models after the stopping ones are taken out, so each is named
    // in one message and not in both. If the metric suits every model, both sets are empty and
    // nothing is said.
    const Dravik_NoiseModelIdSet leftOut(unsupported.GetBits() & ~stopping.GetBits());
    if (leftOut.IsAnySupportedModelSelected())
        generator.AddWarning(
            "You selected noise metric " + name + ".  Some of the noise models you selected (specifically, " +
                leftOut.GetUserReadableList() +
                ") do not support this metric.  You will not be able to run these models.\n\n"
                "You can, however, use the " +
                QuotedRun +
                " window's \"Perform Only The Following Steps\" feature to run the other "
                "models you selected.\n\nTo run the entire case, select a noise metric "
                "supported by all of your noise models.",
            GetInstanceId());
}

// The metrics of one profile's events (SEL, ALM and the like) name their profile on the Run page;
// the run file of the airfield models carries its name, so a run of one of them without it would
// stop as it writes that file ("Missing Profile").
void Dravik_Chunk_Run::CheckMetricProfileIsSelected(Dravik_MessageSetGenerator &generator) const {
    if (!IsKnownMetric(NoiseMetric))
        return;
    const bool flight = TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(NoiseMetric);
    const bool flightOrStatic =
        TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(NoiseMetric);
    if (!flight && !flightOrStatic)
        return;
    // A parameter counts as missing only if the metric takes it, so a profile left unset for
    // another metric is no error. The test is on the name, which also catches a UID whose profile
    // is gone from the case.
    const bool flightMissing = flight && GetNoiseMetric_AdditionalFlightProfileParameterAsName().IsEmpty();
    const bool eitherMissing =
        flightOrStatic && GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName().IsEmpty();
    Dravik_Case &aCase = *GetContainingCase();
    if (!flightMissing && !eitherMissing) {
        // Whose aircraft the profile uses matters only once there is a profile, so that check is
        // reached from here and not from CheckCase.
        CheckMetricProfileIsTessams(generator);
        return;
    }
    Dravik_NoiseModelIdSet runFileModels(Dravik_NoiseModelId_Tessam);
    runFileModels.Add(Dravik_NoiseModelId_Kaldo);
    runFileModels.Add(Dravik_NoiseModelId_Orvat);
    // Narrowed to models that both run and support the metric: one that doesn't support it is
    // already named by CheckMetricAgainstModels, and one that isn't run writes no file that would
    // need the profile.
    const Dravik_NoiseModelIdSet computing(Dravik_ModelsTheRunComputes(aCase, runFileModels).GetBits() &
                                           StoredMetricSupport(NoiseMetric).GetBits());
    if (!computing.IsAnySupportedModelSelected())
        return;
    generator.AddError("You selected noise metric " + StoredMetricName(NoiseMetric) + " on the " + QuotedRun +
                           " page, which is computed for the events of one " +
                           (flightMissing ? "flight profile" : "flight or static profile") +
                           ", but no profile of the case is selected for it there.  Select the " +
                           (flightMissing ? "flight profile" : "flight or static profile") + " on the " +
                           QuotedRun + " page.",
                       GetInstanceId());
}

// The airfield model looks the metric's profile up among the profiles of its own deck, which holds
// only the profiles of its own aircraft: a profile of another model's aircraft stops its run.
void Dravik_Chunk_Run::CheckMetricProfileIsTessams(Dravik_MessageSetGenerator &generator) const {
    Dravik_Case &aCase = *GetContainingCase();
    if (!StoredMetricSupport(NoiseMetric).Contains(Dravik_NoiseModelId_Tessam) ||
        !Dravik_RunComputesModel(aCase, Dravik_NoiseModelId_Tessam))
        return;
    const bool flight = TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(NoiseMetric);
    const Dravik_Chunk *profile = nullptr;
    bool tessams = false;
    // The flag picks the link that belongs to the metric; the other one may still hold a profile
    // chosen for an earlier metric and is ignored.
    const KV_UID id = flight ? NoiseMetric_AdditionalFlightProfileParameter
                             : NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    // The aircraft's substitutions are resolved before it is tested, so the aircraft finally used
    // decides and not the name in the profile. Flight profiles go by the flyover test and static
    // ones by the static test. Static profiles are looked up only when the metric accepts them.
    if (const Dravik_Chunk_FlightProfile *flown = Dravik_GetFlightProfile(id, aCase)) {
        profile = flown;
        tessams = Dravik_IsTessamAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(flown->GetAircraft()));
    } else if (const Dravik_Chunk_StaticProfile *runup =
                   flight ? nullptr : Dravik_GetStaticProfile(id, aCase)) {
        profile = runup;
        tessams = Dravik_IsTessamAircraft_Static(Dravik_Aircraft_ResolveSubstitutions(runup->GetAircraft()));
    }
    if (!profile || tessams)
        return;
    generator.AddError("You selected noise metric " + StoredMetricName(NoiseMetric) + " on the " + QuotedRun +
                           " page for profile " + profile->GetInstanceName() +
                           ", whose aircraft is none of the Tessam noise model's, so Tessam cannot find it "
                           "among its profiles.  Select a profile of a Tessam aircraft on the " +
                           QuotedRun + " page.",
                       GetInstanceId(), profile->GetInstanceId());
}

// The page takes a number-above or time-above threshold down to its own lowest, which the outside
// models compute; Tessam refuses one that is not above its own lowest, so a run of Tessam on the
// metric would stop there. A threshold beyond the page is named by the page-limit check instead.
void Dravik_Chunk_Run::CheckThresholdIsTessams(Dravik_MessageSetGenerator &generator) const {
    namespace Limits = OPS_MetricParameterLimits;
    if (!IsKnownMetric(NoiseMetric) || !TESSAM_DoesNoiseMetricHaveAdditionalIntegerParameter(NoiseMetric))
        return;
    const int32_t threshold = NoiseMetric_AdditionalIntegerParameter;
    // Leaves only thresholds that the page allows but Tessam refuses. The limit itself is refused,
    // as the threshold must be above it, which is why the message gives ThresholdAboveDecibels + 1
    // as the least value.
    if (threshold > Limits::ThresholdAboveDecibels || threshold < Dravik_GetMinNoiseMetricLevel())
        return;
    Dravik_Case &aCase = *GetContainingCase();
    if (!StoredMetricSupport(NoiseMetric).Contains(Dravik_NoiseModelId_Tessam) ||
        !Dravik_RunComputesModel(aCase, Dravik_NoiseModelId_Tessam))
        return;
    const KV_String shown = TESSAM_GetNoiseMetricAdditionalParameterPrefix(NoiseMetric) +
                            KV_Format("{$1}", threshold) +
                            TESSAM_GetNoiseMetricAdditionalParameterSuffix(NoiseMetric);
    generator.AddError(
        KV_Format("You selected noise metric {$1} on the {$2} page with the threshold \"{$3}\", "
                  "which Tessam cannot compute: its threshold must be between {$4} and {$5}.  "
                  "Raise the threshold on the {$2} page to at least {$4}, or leave Tessam out "
                  "of the run.",
                  StoredMetricName(NoiseMetric), QuotedRun, shown, Limits::ThresholdAboveDecibels + 1,
                  Limits::MaxThresholdDecibels),
        GetInstanceId());
    // Applies to the message added last, so it has to follow AddError directly, with no other
    // message between them.
    generator.SetFieldKeyOfLastMessage("NoiseMetric_AdditionalIntegerParameter");
}

// Concerns the ALM metric alone. The profile may be a flight or a static one, and both lead to the
// same test of the aircraft's name, with a description kept for the message.
void Dravik_Chunk_Run::CheckAsteriskAircraft(Dravik_MessageSetGenerator &generator) const {
    if (NoiseMetric != TESSAM_NoiseMetric_ALM)
        return;
    Dravik_Case &aCase = *GetContainingCase();
    const KV_UID &id = NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    const Dravik_Chunk *profile = nullptr;
    KV_String aircraft, description;
    if (const Dravik_Chunk_FlightProfile *flight = Dravik_GetFlightProfile(id, aCase)) {
        profile = flight;
        aircraft = flight->GetAircraft();
        description = "flight profile " + flight->GetInstanceName();
    } else if (const Dravik_Chunk_StaticProfile *stat = Dravik_GetStaticProfile(id, aCase)) {
        profile = stat;
        aircraft = stat->GetAircraft();
        description = "static profile " + stat->GetInstanceName();
    }
    // Without a profile or an aircraft there is no name to test; a missing profile is the business
    // of CheckMetricProfileIsSelected.
    if (!profile || aircraft.IsEmpty())
        return;
    // The asterisk is sought in the name after substitution, so an aircraft without one is still
    // caught if its substitute has one, and the message shows the substitute.
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (resolved.FindIndexOfFirstOccurrence('*') < 0)
        return;
    // The restriction is Tessam's, so an asterisk in the name of another model's aircraft is no
    // reason for this error.
    if (!Dravik_IsTessamAircraft_Flyover(resolved) && !Dravik_IsTessamAircraft_Static(resolved))
        return;
    generator.AddError("You selected noise metric " + StoredMetricName(NoiseMetric) + " for " + description +
                           ", which uses aircraft " + resolved +
                           ".  Tessam does not support this metric for any NOISEFILE aircraft with an "
                           "asterisk * in its name.",
                       GetInstanceId(), profile->GetInstanceId());
}

namespace {
void PrepareCaseForRunningCallbackHook_Chunk_Run::PrepareCaseForRunning(Dravik_Case &aCase,
                                                                        Dravik_MessageSetGenerator &) const {
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    // A case without a run chunk, or with a metric outside the table, is left as it is.
    if (!run || !IsKnownMetric(run->GetNoiseMetric()))
        return;
    // Both settings change together: with the grid off and the points left off as well, the run
    // would have neither to compute. A metric that does make a grid changes nothing here, so the
    // user's two choices stand.
    if (TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(run->GetNoiseMetric())) {
        run->SetGrid_Compute(false);
        run->SetPointOfInterest_Compute(true);
    }
}
} // namespace

// All the parameters are passed whatever the metric is, with the profiles given by name. A link
// that finds no profile, or a chunk outside a case, passes an empty name.
KV_String Dravik_Chunk_Run::GetNoiseMetricLongName() const {
    return TESSAM_GetNoiseMetricLongName(NoiseMetric, NoiseMetric_AdditionalIntegerParameter,
                                         NoiseMetric_AdditionalHourParameter,
                                         GetNoiseMetric_AdditionalFlightProfileParameterAsName(),
                                         GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName());
}
