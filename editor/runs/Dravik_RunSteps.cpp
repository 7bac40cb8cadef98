#include "Dravik_RunSteps.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"

#include "KV_Assert.h"

namespace {
const char *const SourceFile = "Dravik_RunSteps";
constexpr uint32_t EveryModel = 0xFFFFFFFFu;

struct RunStepInfo {
    uint32_t Id;
    const char *Name;
    uint32_t Models;
};

// Indexed by the step's value, its run order.
constexpr RunStepInfo RunSteps[Dravik_NumRunSteps] = {
    {0x8, "Create Zephal 10 and 11 Input Files for Tessam Operations", Dravik_NoiseModelId_Tessam},
    {0x10, "Run Zephal 10 and 11 for Tessam Operations", Dravik_NoiseModelId_Tessam},
    {0x20, "Create Tessam OPS File", Dravik_NoiseModelId_Tessam},
    {0x1, "Create Tessam OPX File", Dravik_NoiseModelId_Tessam},
    {0x2, "Run Tessam", Dravik_NoiseModelId_Tessam},
    {0x400, "Create Zephal10R Input Files for Rivvel Operations", Dravik_NoiseModelId_Rivvel},
    {0x800, "Run Zephal10R for Rivvel Operations", Dravik_NoiseModelId_Rivvel},
    {0x200, "Create Rivvel INS File", Dravik_NoiseModelId_Rivvel},
    {0x1000, "Create Rivvel INX File", Dravik_NoiseModelId_Rivvel},
    {0x2000, "Run Rivvel", Dravik_NoiseModelId_Rivvel},
    {0x4000, "Create Orvat OPS File", Dravik_NoiseModelId_Orvat},
    {0x8000, "Run Orvat", Dravik_NoiseModelId_Orvat},
    {0x10000, "Run Brisan", Dravik_NoiseModelId_Brisan},
    {0x40, "Create Kaldo OPS File", Dravik_NoiseModelId_Kaldo},
    {0x4, "Run Kaldo", Dravik_NoiseModelId_Kaldo},
    {0x80, "Create Grid", EveryModel},
    {0x100, "Export Contours", EveryModel},
};

const RunStepInfo *Find(Dravik_RunStepType step) {
    if (step < 0 || step >= Dravik_NumRunSteps) {
        KV_AssertFailed("false", SourceFile);
        return nullptr;
    }
    return &RunSteps[step];
}
} // namespace

uint32_t Dravik_RunStepTypeToId(Dravik_RunStepType step) {
    const RunStepInfo *info = Find(step);
    return info ? info->Id : 0;
}

KV_String Dravik_RunStepTypeToName(Dravik_RunStepType step) {
    const RunStepInfo *info = Find(step);
    return info ? KV_String(info->Name) : KV_String();
}

Dravik_NoiseModelIdSet Dravik_GetNoiseModelsRelevantToRunStep(Dravik_RunStepType step) {
    const RunStepInfo *info = Find(step);
    return Dravik_NoiseModelIdSet(info ? info->Models : 0);
}

uint32_t Dravik_GetIdsOfRunStepsToRunForMakeOPXCommandLineParameter() {
    return 0x5E79;
}

bool Dravik_ShouldRunStepBePerformed(Dravik_RunStepType step) {
    return Dravik_IsRunStepPerformedInCase(step, *Dravik_GetCurrentCase());
}

bool Dravik_IsRunStepPerformedInCase(Dravik_RunStepType step, Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    if (run && run->GetStepsToRunSelectionMethod() != Dravik_Chunk_Run::StepsToRunSelectionMethod_All) {
        KV_AssertText(
            run->GetStepsToRunSelectionMethod() == Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual,
            "Run->GetStepsToRunSelectionMethod() == Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual",
            SourceFile);
        if ((Dravik_RunStepTypeToId(step) & run->GetManualStepsToSkip()) != 0)
            return false;
    }
    const Dravik_NoiseModelIdSet models = Dravik_GetNoiseModelsRelevantToRunStep(step);
    if (models == Dravik_NoiseModelIdSet(EveryModel))
        return true;
    return site && (models & site->GetNoiseModels()).GetBits() != 0;
}

namespace {
// The step that starts each model's own program.
constexpr struct {
    Dravik_NoiseModelIdType Model;
    Dravik_RunStepType Step;
} ModelRunSteps[] = {
    {Dravik_NoiseModelId_Tessam, Dravik_RunStep_RunTessam},
    {Dravik_NoiseModelId_Rivvel, Dravik_RunStep_RunRivvel},
    {Dravik_NoiseModelId_Orvat, Dravik_RunStep_RunOrvat},
    {Dravik_NoiseModelId_Brisan, Dravik_RunStep_RunBrisan},
    {Dravik_NoiseModelId_Kaldo, Dravik_RunStep_RunKaldo},
};
} // namespace

bool Dravik_IsModelRunStepPerformedInCase(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    for (const auto &entry : ModelRunSteps)
        if (entry.Model == model)
            return Dravik_IsRunStepPerformedInCase(entry.Step, aCase);
    return false;
}

bool Dravik_IsAStepOfModelPerformedInCase(Dravik_Case &aCase, Dravik_NoiseModelIdType model) {
    for (int32_t k = 0; k < Dravik_NumRunSteps; ++k) {
        const auto step = static_cast<Dravik_RunStepType>(k);
        if (Dravik_GetNoiseModelsRelevantToRunStep(step) == Dravik_NoiseModelIdSet(model) &&
            Dravik_IsRunStepPerformedInCase(step, aCase))
            return true;
    }
    return false;
}

bool Dravik_IsRunStepOfModelsNotRun(Dravik_RunStepType step) {
    const Dravik_NoiseModelIdSet models = Dravik_GetNoiseModelsRelevantToRunStep(step);
    if (models == Dravik_NoiseModelIdSet(EveryModel) || models.GetBits() == 0)
        return false;
    const Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    return site && (models & site->GetNoiseModels()).GetBits() == 0;
}
