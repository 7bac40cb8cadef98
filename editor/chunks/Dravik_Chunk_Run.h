#pragma once
// The run chunk, the case's one object of the type named "Run": the options of a model run. The
// noise metric and its additional parameter, whether the grid and the points of interest are
// computed and how point results are ranked, the Rivvel and Brisan cutoffs, terrain use and the
// two terrain grid file names, the scenarios and steps a run performs, what a run does when a
// scenario fails, and how the model programs start. The run manager gives the values their
// effect; this chunk stores them, checks that the metric suits the selected models, and prepares
// a run's case copy for the metric that makes no grid.

#include "Dravik_Chunk.h"
#include "Dravik_NoiseModelIdSet.h"

#include "KV_FieldList.h"
#include "KV_FileName.h"
#include "KV_Set.h"
#include "TESSAM_NoiseMetric.h"

#include <cstdint>

class Dravik_ChunkType;

// A stored number outside the table is kept as it is.
enum Dravik_PointOfInterestRankingType : int32_t {
    PointOfInterestRanking_Daily = 0,
    PointOfInterestRanking_Event = 1,
};

class Dravik_Chunk_Run : public Dravik_Chunk {
public:
    enum ScenariosToRunSelectionMethodType : int32_t {
        ScenariosToRunSelectionMethod_All = 0,
        // A scenario runs unless its instance UID is among the scenarios to skip.
        ScenariosToRunSelectionMethod_Manual = 1,
    };
    enum StepsToRunSelectionMethodType : int32_t {
        StepsToRunSelectionMethod_All = 0,
        // A step runs unless its id bit is set in the steps to skip.
        StepsToRunSelectionMethod_Manual = 1,
    };
    enum ErrorResponseType : int32_t {
        ErrorResponse_HaltRun = 0,
        ErrorResponse_RunOtherScenarios = 1,
    };
    enum ProcessInitialWindowStateType : int32_t {
        ProcessInitialWindowState_Normal = 0,
        ProcessInitialWindowState_Minimized = 1,
        ProcessInitialWindowState_Hidden = 2,
    };
    enum ProcessInitialPriorityType : int32_t {
        ProcessInitialPriority_Normal = 0,
        ProcessInitialPriority_BelowNormal = 1,
    };

    Dravik_Chunk_Run();
    ~Dravik_Chunk_Run() override;
    static const KV_FieldList<Dravik_Chunk_Run> &GetFieldList();

    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::optional<KV_String> GetChoiceAsShown(const KV_String &key) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Run(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    bool GetPointOfInterest_Compute() const { return PointOfInterest_Compute; }
    void SetPointOfInterest_Compute(bool value);
    Dravik_PointOfInterestRankingType GetPointOfInterest_Ranking() const { return PointOfInterest_Ranking; }
    void SetPointOfInterest_Ranking(Dravik_PointOfInterestRankingType value);
    double GetRivvelNoiseCalculationCutoff() const { return RivvelNoiseCalculationCutoff; }
    void SetRivvelNoiseCalculationCutoff(double value);
    double GetBrisanNoiseCalculationCutoff() const { return BrisanNoiseCalculationCutoff; }
    void SetBrisanNoiseCalculationCutoff(double value);
    bool GetElevationAndImpedance_Use() const { return ElevationAndImpedance_Use; }
    void SetElevationAndImpedance_Use(bool value);
    bool GetInsertNoTerrCheckKeyword() const { return InsertNoTerrCheckKeyword; }
    void SetInsertNoTerrCheckKeyword(bool value);
    KV_FileName GetElevation_File() const { return Elevation_File; }
    void SetElevation_File(const KV_FileName &value);
    KV_FileName GetImpedance_File() const { return Impedance_File; }
    void SetImpedance_File(const KV_FileName &value);
    bool GetGrid_Compute() const { return Grid_Compute; }
    void SetGrid_Compute(bool value);
    bool GetRavenmillActive() const { return RavenmillActive; }
    void SetRavenmillActive(bool value);
    TESSAM_NoiseMetricType GetNoiseMetric() const { return NoiseMetric; }
    void SetNoiseMetric(TESSAM_NoiseMetricType value);
    int32_t GetNoiseMetric_AdditionalIntegerParameter() const {
        return NoiseMetric_AdditionalIntegerParameter;
    }
    void SetNoiseMetric_AdditionalIntegerParameter(int32_t value);
    int32_t GetNoiseMetric_AdditionalHourParameter() const { return NoiseMetric_AdditionalHourParameter; }
    void SetNoiseMetric_AdditionalHourParameter(int32_t value);
    KV_UID GetNoiseMetric_AdditionalFlightProfileParameter() const {
        return NoiseMetric_AdditionalFlightProfileParameter;
    }
    void SetNoiseMetric_AdditionalFlightProfileParameter(const KV_UID &value);
    KV_UID GetNoiseMetric_AdditionalFlightOrStaticProfileParameter() const {
        return NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    }
    void SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(const KV_UID &value);
    ScenariosToRunSelectionMethodType GetScenariosToRunSelectionMethod() const {
        return ScenariosToRunSelectionMethod;
    }
    void SetScenariosToRunSelectionMethod(ScenariosToRunSelectionMethodType value);
    const KV_Set<KV_UID> &GetManualScenariosToSkip() const { return ManualScenariosToSkip; }
    void SetManualScenariosToSkip(const KV_Set<KV_UID> &value);
    StepsToRunSelectionMethodType GetStepsToRunSelectionMethod() const { return StepsToRunSelectionMethod; }
    void SetStepsToRunSelectionMethod(StepsToRunSelectionMethodType value);
    uint32_t GetManualStepsToSkip() const { return ManualStepsToSkip; }
    void SetManualStepsToSkip(uint32_t value);
    ErrorResponseType GetErrorResponse() const { return ErrorResponse; }
    void SetErrorResponse(ErrorResponseType value);
    ProcessInitialWindowStateType GetProcessInitialWindowState() const { return ProcessInitialWindowState; }
    void SetProcessInitialWindowState(ProcessInitialWindowStateType value);
    ProcessInitialPriorityType GetProcessInitialPriority() const { return ProcessInitialPriority; }
    void SetProcessInitialPriority(ProcessInitialPriorityType value);

    // The instance name of the linked profile in the containing case, or empty when it is gone.
    KV_String GetNoiseMetric_AdditionalFlightProfileParameterAsName() const;
    KV_String GetNoiseMetric_AdditionalFlightOrStaticProfileParameterAsName() const;
    // The metric's long name with its additional parameters (profiles by name).
    KV_String GetNoiseMetricLongName() const;
    // The metric's code in Tessam's run file, with its threshold or hours.
    KV_String GetNoiseMetricRunFileCode() const;

private:
    bool PointOfInterest_Compute;
    Dravik_PointOfInterestRankingType PointOfInterest_Ranking;
    double RivvelNoiseCalculationCutoff;
    double BrisanNoiseCalculationCutoff;
    bool ElevationAndImpedance_Use;
    bool InsertNoTerrCheckKeyword;
    KV_FileName Elevation_File;
    KV_FileName Impedance_File;
    bool Grid_Compute;
    bool RavenmillActive;
    TESSAM_NoiseMetricType NoiseMetric;
    int32_t NoiseMetric_AdditionalIntegerParameter;
    int32_t NoiseMetric_AdditionalHourParameter;
    KV_UID NoiseMetric_AdditionalFlightProfileParameter;
    KV_UID NoiseMetric_AdditionalFlightOrStaticProfileParameter;
    ScenariosToRunSelectionMethodType ScenariosToRunSelectionMethod;
    KV_Set<KV_UID> ManualScenariosToSkip;
    StepsToRunSelectionMethodType StepsToRunSelectionMethod;
    uint32_t ManualStepsToSkip;
    ErrorResponseType ErrorResponse;
    ProcessInitialWindowStateType ProcessInitialWindowState;
    ProcessInitialPriorityType ProcessInitialPriority;

    void CheckMetricAgainstModels(Dravik_MessageSetGenerator &generator) const;
    void CheckAsteriskAircraft(Dravik_MessageSetGenerator &generator) const;
    void CheckMetricProfileIsSelected(Dravik_MessageSetGenerator &generator) const;
    void CheckMetricProfileIsTessams(Dravik_MessageSetGenerator &generator) const;
    void CheckThresholdIsTessams(Dravik_MessageSetGenerator &generator) const;
};

KV_UID Dravik_GetRunChunkTypeId();
const Dravik_ChunkType *Dravik_GetRunChunkType();
Dravik_Chunk_Run *Dravik_GetRun(Dravik_Case &aCase);

// The checks of the case's terrain grids that the run's check performs, from the terrain above the
// chunks, which installs them at start-up; without them the run's check leaves the terrain alone.
using Dravik_RunTerrainChecks = void (*)(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
void Dravik_SetRunTerrainChecks(Dravik_RunTerrainChecks checks);

// Which of a model's steps a test asks about: the one that starts its program, or any of them (the
// steps that write its inputs refuse what the program would).
enum class Dravik_ModelSteps { Program, Any };
// Whether a run of the case performs those steps of the model, from the run steps above the chunks,
// which install it at start-up; without it every model's steps are taken to run.
using Dravik_ModelRunStepTest = bool (*)(Dravik_Case &aCase, Dravik_NoiseModelIdType model,
                                         Dravik_ModelSteps steps);
void Dravik_SetModelRunStepTest(Dravik_ModelRunStepTest test);
// Whether a run of the case performs those steps of the model for operations of its own: the site
// runs the model, the run settings perform the steps and the case holds an operation the model
// computes. A choice the model cannot take stops only such a run, so the case check refuses it for
// these models alone.
bool Dravik_RunComputesModel(Dravik_Case &aCase, Dravik_NoiseModelIdType model,
                             Dravik_ModelSteps steps = Dravik_ModelSteps::Program);
// The models of the set that a run of the case computes.
Dravik_NoiseModelIdSet Dravik_ModelsTheRunComputes(Dravik_Case &aCase, Dravik_NoiseModelIdSet models,
                                                   Dravik_ModelSteps steps = Dravik_ModelSteps::Program);

// The models that can compute the metric; a value outside the metrics is a failed assertion and
// gives the empty set.
Dravik_NoiseModelIdSet Dravik_GetNoiseModelsSupportingNoiseMetric(TESSAM_NoiseMetricType metric);
// "Daily" or "Event"; any other value is a failed assertion and gives the empty string.
KV_String Dravik_PointOfInterestRankingTypeToName(Dravik_PointOfInterestRankingType type);
