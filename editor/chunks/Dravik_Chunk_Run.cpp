#include "Dravik_Chunk_Run.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_PerformTerrainValidationChecks.h"
#include "Dravik_PrepareCaseForRunning.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_Run";

const KV_UID &RunTypeId() {
    static const KV_UID id(KV_String("0012-fc70-0000-ce3a-0429-5d94-97cf-d88c"));
    return id;
}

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

bool IsKnownMetric(TESSAM_NoiseMetricType metric) {
    return metric >= 0 && metric < TESSAM_NoiseMetric_Num;
}

// The models that compute each metric, by metric number.
constexpr uint32_t Tessam = Dravik_NoiseModelId_Tessam, Rivvel = Dravik_NoiseModelId_Rivvel,
                   Kaldo = Dravik_NoiseModelId_Kaldo, Orvat = Dravik_NoiseModelId_Orvat,
                   Brisan = Dravik_NoiseModelId_Brisan;
constexpr uint32_t SupportingModels[TESSAM_NoiseMetric_Num] = {
    Tessam | Rivvel | Kaldo | Orvat, // DNL
    Tessam | Rivvel | Kaldo | Orvat, // CNEL
    Rivvel | Kaldo,                  // LEQ24
    Tessam | Kaldo | Orvat,          // NEF
    Tessam | Kaldo | Orvat,          // WECPNL
    Rivvel,                          // CNELR
    Rivvel,                          // LDNMR
    Rivvel,                          // LMAX
    Rivvel,                          // SEL (all ops)
    Rivvel,                          // SELR
    Orvat,                           // AMAX
    Tessam | Orvat,                  // NASEL
    Tessam | Orvat,                  // NAALM
    Orvat,                           // NAPNLT
    0,                               // TA
    Tessam | Orvat,                  // PA
    Tessam | Orvat,                  // TAALM
    Tessam | Orvat,                  // LEQ
    Tessam | Orvat,                  // SEL
    Tessam | Orvat,                  // ALM
    Rivvel,                          // SELU
    Orvat,                           // LEQA
    Orvat,                           // SELA
    Brisan,                          // CDNL
    Brisan,                          // Peak
};

// A stored metric outside the table has no supporting model and no name; the chunk's own checks
// use these, which never assert, since a case file may hold any number.
Dravik_NoiseModelIdSet StoredMetricSupport(TESSAM_NoiseMetricType metric) {
    return Dravik_NoiseModelIdSet(IsKnownMetric(metric) ? SupportingModels[metric] : 0);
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

template <class T> KV_ReadOnlyIterator<T> IteratorOver(const std::vector<T> &values) {
    KV_ReadOnlyValueIteratorFactory<T> factory;
    for (const T &v : values)
        factory.AddValue(v);
    return factory.GetIterator();
}

const char QuotedRun[] = "\"Run\"";
} // namespace

KV_UID Dravik_GetRunChunkTypeId() {
    return RunTypeId();
}
const Dravik_ChunkType *Dravik_GetRunChunkType() {
    return &ChunkType_Run;
}
Dravik_Chunk_Run *Dravik_GetRun(Dravik_Case &aCase) {
    return dynamic_cast<Dravik_Chunk_Run *>(aCase.GetChunkByInstanceId(RunTypeId()));
}

Dravik_NoiseModelIdSet Dravik_GetNoiseModelsSupportingNoiseMetric(TESSAM_NoiseMetricType metric) {
    if (!IsKnownMetric(metric)) {
        KV_AssertFailed("false", SourceFile);
        return Dravik_NoiseModelIdSet();
    }
    return StoredMetricSupport(metric);
}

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

Dravik_Chunk_Run::Dravik_Chunk_Run()
    : PointOfInterest_Compute(true), PointOfInterest_Ranking(PointOfInterestRanking_Daily),
      RivvelNoiseCalculationCutoff(65.0), BrisanNoiseCalculationCutoff(-20.0),
      ElevationAndImpedance_Use(false), InsertNoTerrCheckKeyword(false),
      Elevation_File("Elevation." + Dravik_GetFileExtension_Elevation()),
      Impedance_File("GroundImpedance." + Dravik_GetFileExtension_Impedance()), Grid_Compute(true),
      RavenmillActive(true), NoiseMetric(TESSAM_NoiseMetric_DNL), NoiseMetric_AdditionalIntegerParameter(65),
      NoiseMetric_AdditionalHourParameter(1),
      ScenariosToRunSelectionMethod(ScenariosToRunSelectionMethod_All),
      StepsToRunSelectionMethod(StepsToRunSelectionMethod_All), ManualStepsToSkip(0),
      ErrorResponse(ErrorResponse_HaltRun), ProcessInitialWindowState(ProcessInitialWindowState_Minimized),
      ProcessInitialPriority(ProcessInitialPriority_Normal) {}

Dravik_Chunk_Run::~Dravik_Chunk_Run() = default;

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
    const KV_UID &id = NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    if (const Dravik_Chunk_FlightProfile *flight = Dravik_GetFlightProfile(id, *aCase))
        return flight->GetInstanceName();
    if (const Dravik_Chunk_StaticProfile *stat = Dravik_GetStaticProfile(id, *aCase))
        return stat->GetInstanceName();
    return KV_String();
}

void Dravik_Chunk_Run::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    const std::vector<KV_UID> skipped = SortedIds(ManualScenariosToSkip);
    for (KV_Hasher *h : {&undo, &full}) {
        *h << PointOfInterest_Compute << static_cast<int32_t>(PointOfInterest_Ranking)
           << RivvelNoiseCalculationCutoff << BrisanNoiseCalculationCutoff << ElevationAndImpedance_Use
           << InsertNoTerrCheckKeyword << Elevation_File << Impedance_File << Grid_Compute << RavenmillActive
           << static_cast<int32_t>(NoiseMetric) << NoiseMetric_AdditionalIntegerParameter
           << NoiseMetric_AdditionalHourParameter << NoiseMetric_AdditionalFlightProfileParameter
           << NoiseMetric_AdditionalFlightOrStaticProfileParameter
           << static_cast<int32_t>(ScenariosToRunSelectionMethod) << static_cast<int32_t>(skipped.size());
        for (const KV_UID &id : skipped)
            *h << id;
        *h << static_cast<int32_t>(StepsToRunSelectionMethod) << ManualStepsToSkip
           << static_cast<int32_t>(ErrorResponse) << static_cast<int32_t>(ProcessInitialWindowState)
           << static_cast<int32_t>(ProcessInitialPriority);
    }
}

void Dravik_Chunk_Run::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    Dravik_Case *aCase = GetContainingCase();
    KV_SetBool(folder, "PointOfInterest_Compute", PointOfInterest_Compute);
    KV_SetInt32(folder, "PointOfInterest_Ranking", PointOfInterest_Ranking);
    KV_SetDouble(folder, "NoiseCalculationCutoff", RivvelNoiseCalculationCutoff);
    KV_SetDouble(folder, "BrisanNoiseCalculationCutoff", BrisanNoiseCalculationCutoff);
    KV_SetBool(folder, "TopographyAndGroundImpedance_Use", ElevationAndImpedance_Use);
    KV_SetBool(folder, "InsertNoTerrCheckKeyword", InsertNoTerrCheckKeyword);
    KV_SetFileName(folder, "Topography_File", Elevation_File);
    KV_SetFileName(folder, "GroundImpedance_File", Impedance_File);
    KV_SetBool(folder, "Grid_Compute", Grid_Compute);
    KV_SetBool(folder, "RavenmillActive", RavenmillActive);
    KV_SetInt32(folder, "NoiseMetric", NoiseMetric);
    KV_SetInt32(folder, "NoiseMetric_AdditionalIntegerParameter", NoiseMetric_AdditionalIntegerParameter);
    KV_SetInt32(folder, "NoiseMetric_AdditionalHourParameter", NoiseMetric_AdditionalHourParameter);
    if (aCase) {
        Dravik_SetChunkId(folder, "NoiseMetric_AdditionalFlightProfileParameter",
                          NoiseMetric_AdditionalFlightProfileParameter, KV_String(), *aCase);
        Dravik_SetChunkId(folder, "NoiseMetric_AdditionalFlightOrStaticProfileParameter",
                          NoiseMetric_AdditionalFlightOrStaticProfileParameter, KV_String(), *aCase);
    } else {
        Dravik_SetIdAndName(folder, "NoiseMetric_AdditionalFlightProfileParameter",
                            NoiseMetric_AdditionalFlightProfileParameter, KV_String());
        Dravik_SetIdAndName(folder, "NoiseMetric_AdditionalFlightOrStaticProfileParameter",
                            NoiseMetric_AdditionalFlightOrStaticProfileParameter, KV_String());
    }
    KV_SetInt32(folder, "ScenariosToRunSelectionMethod", ScenariosToRunSelectionMethod);
    KV_SetInt32(folder, "StepsToRunSelectionMethod", StepsToRunSelectionMethod);
    KV_SetUInt32(folder, "ManualStepsToSkip", ManualStepsToSkip);
    KV_SetInt32(folder, "ErrorResponse", ErrorResponse);
    KV_SetInt32(folder, "ProcessInitialWindowState", ProcessInitialWindowState);
    KV_SetInt32(folder, "ProcessInitialPriority", ProcessInitialPriority);

    // The names walk the same order as the UIDs, so the two sequences stay parallel; a scenario
    // that no longer exists gets an empty name.
    const std::vector<KV_UID> skipped = SortedIds(ManualScenariosToSkip);
    std::vector<KV_String> names;
    for (const KV_UID &id : skipped) {
        const Dravik_Chunk_Scenario *scenario = aCase ? Dravik_GetScenario(id, *aCase) : nullptr;
        names.push_back(scenario ? scenario->GetInstanceName() : KV_String());
    }
    KV_SetSequence<KV_UID>(folder, "ManualScenariosToSkip", KV_SetUID, IteratorOver(skipped));
    KV_SetSequence<KV_String>(folder, "ManualScenariosToSkipNames", KV_SetString, IteratorOver(names));
}

void Dravik_Chunk_Run::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    const Dravik_Chunk_Run defaults;
    Dravik_Case *aCase = GetContainingCase();
    PointOfInterest_Compute = KV_GetBool(folder, "PointOfInterest_Compute", defaults.PointOfInterest_Compute);
    PointOfInterest_Ranking =
        Dravik_GetChoice(folder, "PointOfInterest_Ranking", defaults.PointOfInterest_Ranking,
                         PointOfInterestRanking_Daily, PointOfInterestRanking_Event);
    RivvelNoiseCalculationCutoff =
        KV_GetDouble(folder, "NoiseCalculationCutoff", defaults.RivvelNoiseCalculationCutoff);
    BrisanNoiseCalculationCutoff =
        KV_GetDouble(folder, "BrisanNoiseCalculationCutoff", defaults.BrisanNoiseCalculationCutoff);
    ElevationAndImpedance_Use =
        KV_GetBool(folder, "TopographyAndGroundImpedance_Use", defaults.ElevationAndImpedance_Use);
    InsertNoTerrCheckKeyword =
        KV_GetBool(folder, "InsertNoTerrCheckKeyword", defaults.InsertNoTerrCheckKeyword);
    Elevation_File = KV_GetFileName(folder, "Topography_File", defaults.Elevation_File);
    Impedance_File = KV_GetFileName(folder, "GroundImpedance_File", defaults.Impedance_File);
    Grid_Compute = KV_GetBool(folder, "Grid_Compute", defaults.Grid_Compute);
    RavenmillActive = KV_GetBool(folder, "RavenmillActive", defaults.RavenmillActive);
    NoiseMetric =
        static_cast<TESSAM_NoiseMetricType>(KV_GetInt32(folder, "NoiseMetric", defaults.NoiseMetric));
    NoiseMetric_AdditionalIntegerParameter = KV_GetInt32(folder, "NoiseMetric_AdditionalIntegerParameter",
                                                         defaults.NoiseMetric_AdditionalIntegerParameter);
    NoiseMetric_AdditionalHourParameter = KV_GetInt32(folder, "NoiseMetric_AdditionalHourParameter",
                                                      defaults.NoiseMetric_AdditionalHourParameter);
    KV_String previousName;
    if (aCase) {
        Dravik_GetChunkId(NoiseMetric_AdditionalFlightProfileParameter, previousName, folder,
                          "NoiseMetric_AdditionalFlightProfileParameter", KV_UID(), *aCase,
                          Dravik_GetFlightProfileChunkTypeId(), KV_UID());
        Dravik_GetChunkId(NoiseMetric_AdditionalFlightOrStaticProfileParameter, previousName, folder,
                          "NoiseMetric_AdditionalFlightOrStaticProfileParameter", KV_UID(), *aCase,
                          Dravik_GetFlightProfileChunkTypeId(), Dravik_GetStaticProfileChunkTypeId());
    }
    ScenariosToRunSelectionMethod =
        Dravik_GetChoice(folder, "ScenariosToRunSelectionMethod", defaults.ScenariosToRunSelectionMethod,
                         ScenariosToRunSelectionMethod_All, ScenariosToRunSelectionMethod_Manual);
    StepsToRunSelectionMethod =
        Dravik_GetChoice(folder, "StepsToRunSelectionMethod", defaults.StepsToRunSelectionMethod,
                         StepsToRunSelectionMethod_All, StepsToRunSelectionMethod_Manual);
    ManualStepsToSkip = KV_GetUInt32(folder, "ManualStepsToSkip", defaults.ManualStepsToSkip);
    ErrorResponse = Dravik_GetChoice(folder, "ErrorResponse", defaults.ErrorResponse, ErrorResponse_HaltRun,
                                     ErrorResponse_RunOtherScenarios);
    ProcessInitialWindowState =
        Dravik_GetChoice(folder, "ProcessInitialWindowState", defaults.ProcessInitialWindowState,
                         ProcessInitialWindowState_Normal, ProcessInitialWindowState_Hidden);
    ProcessInitialPriority =
        Dravik_GetChoice(folder, "ProcessInitialPriority", defaults.ProcessInitialPriority,
                         ProcessInitialPriority_Normal, ProcessInitialPriority_BelowNormal);

    // A UID whose scenario is gone is replaced by the UID of the scenario with the stored name at
    // the same place, as after a copy between cases; UIDs found neither way are kept.
    KV_Vector<KV_UID> ids;
    KV_Vector<KV_String> names;
    KV_GetSequence<KV_UID>(folder, "ManualScenariosToSkip", KV_GetUID, KV_UID(), ids);
    KV_GetSequence<KV_String>(folder, "ManualScenariosToSkipNames", KV_GetString, KV_String(), names);
    ManualScenariosToSkip = KV_Set<KV_UID>();
    for (int32_t i = 0; i < ids.GetNumElements(); ++i) {
        KV_UID id = ids[i];
        if (aCase && i < names.GetNumElements() && !Dravik_GetScenario(id, *aCase))
            if (const Dravik_Chunk_Scenario *byName = Dravik_GetScenario(names[i], *aCase))
                id = byName->GetInstanceId();
        ManualScenariosToSkip.Add(id);
    }
}

void Dravik_Chunk_Run::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase)
        return;
    const Dravik_NoiseModelIdSet selected = Dravik_GetSelectedNoiseModels(*aCase);
    CheckMetricAgainstModels(generator);
    CheckAsteriskAircraft(generator);
    Dravik_PerformTerrainValidationChecks(*aCase, generator);
    const KV_String runtimeWarning =
        IsKnownMetric(NoiseMetric) ? TESSAM_GetNoiseMetricRuntimeWarningText(NoiseMetric) : KV_String();
    if (!runtimeWarning.IsEmpty())
        generator.AddNote(runtimeWarning);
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
        generator.AddError(KV_String("Brisan requires that elevation and ground impedance be used.  Insure "
                                     "that the \"Use elevation and ground impedance\" box is checked."),
                           GetInstanceId());
}

void Dravik_Chunk_Run::CheckMetricAgainstModels(Dravik_MessageSetGenerator &generator) const {
    const Dravik_NoiseModelIdSet selected(Dravik_GetSelectedNoiseModels(*GetContainingCase()).GetBits() &
                                          Dravik_AllNoiseModelBits);
    if (!selected.IsAnySupportedModelSelected())
        return;
    const Dravik_NoiseModelIdSet unsupported(selected.GetBits() &
                                             ~StoredMetricSupport(NoiseMetric).GetBits());
    const KV_String name = StoredMetricName(NoiseMetric);
    if (unsupported == selected) {
        generator.AddError("You selected noise metric " + name +
                               ".  This metric is not supported by any of the noise models you selected.  "
                               "Either select another noise metric, or else select additional noise models.",
                           GetInstanceId(), Dravik_GetSiteChunkTypeId());
    } else if (unsupported.IsAnySupportedModelSelected()) {
        generator.AddWarning(
            "You selected noise metric " + name + ".  Some of the noise models you selected (specifically, " +
                unsupported.GetUserReadableList() +
                ") do not support this metric.  You will not be able to run these models.\n\n"
                "You can, however, use the " +
                QuotedRun +
                " window's \"Perform Only The Following Steps\" feature to run the other "
                "models you selected.\n\nTo run the entire case, select a noise metric "
                "supported by all of your noise models.",
            GetInstanceId());
    }
}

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
    if (!profile || aircraft.IsEmpty())
        return;
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (resolved.FindIndexOfFirstOccurrence('*') < 0)
        return;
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
    if (!run || !IsKnownMetric(run->GetNoiseMetric()))
        return;
    if (TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(run->GetNoiseMetric())) {
        run->SetGrid_Compute(false);
        run->SetPointOfInterest_Compute(true);
    }
}
} // namespace

KV_String Dravik_Chunk_Run::GetNoiseMetricLongName() const {
    return TESSAM_GetNoiseMetricLongName(NoiseMetric, NoiseMetric_AdditionalIntegerParameter,
                                         NoiseMetric_AdditionalHourParameter,
                                         GetNoiseMetric_AdditionalFlightProfileParameterAsName(),
                                         GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName());
}
