#include "Dravik_CreateCombinedPointOfInterestReport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_CreateCombinedGrid.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_RunUtils.h"

#include "TESSAM_NoiseMetric.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"

#include "KV_FileUtils.h"

#include <vector>

namespace {

struct ModelResult {
    bool Flagged;
    Dravik_NoiseModelIdType Model;
    Dravik_RunStepType RunStep;
    const KV_FileName &File;
};

void MergeInto(TESSAM_PointOfInterestDataset &result, const KV_FileName &file) {
    const TESSAM_PointOfInterestDataset other = TESSAM_ReadPointOfInterestDataset(file);
    if (result.GetMetric() != other.GetMetric())
        throw KV_Exception("Cannot Combine Point-of-interest Files in Different Metrics",
                           "Point-of-interest file with a metric of " + result.GetMetric() +
                               " cannot be combined with a point-of-interest file whose metric is " +
                               other.GetMetric() + ".");
    result.Combine(other);
}

} // namespace

void Dravik_CreateCombinedPointOfInterestReport(Dravik_Case &scenarioCase, Dravik_Case &,
                                                const Dravik_Chunk_Scenario *, Dravik_MessageSetGenerator &,
                                                bool tessam, bool kaldo, bool orvat, bool rivvel,
                                                const KV_FileName &tessamFile, const KV_FileName &,
                                                const KV_FileName &orvatFile, const KV_FileName &rivvelFile,
                                                const KV_FileName &combinedFile) {
    KV_FileUtils::SafeDelete(combinedFile);
    if (kaldo)
        return;
    const Dravik_Chunk_Run &run = *Dravik_GetRun(scenarioCase);
    if (TESSAM_GetNoiseMetricGridCombiningMethod(run.GetNoiseMetric()) ==
        TESSAM_NoiseMetricGridCombiningMethod_None)
        return;
    if (!run.GetPointOfInterest_Compute())
        return;

    const ModelResult tessamResult{tessam, Dravik_NoiseModelId_Tessam, Dravik_RunStep_RunTessam, tessamFile};
    const ModelResult orvatResult{orvat, Dravik_NoiseModelId_Orvat, Dravik_RunStep_RunOrvat, orvatFile};
    const ModelResult rivvelResult{rivvel, Dravik_NoiseModelId_Rivvel, Dravik_RunStep_RunRivvel, rivvelFile};
    for (const ModelResult *result : {&tessamResult, &rivvelResult, &orvatResult}) {
        const KV_String name = Dravik_NoiseModelIdToName(result->Model);
        if (result->Flagged && !KV_FileUtils::FileExists(result->File))
            throw Dravik_MakeModelResultNotFoundException(name + " Points of Interest File Not Found",
                                                          result->File, result->RunStep, name);
    }

    std::vector<const KV_FileName *> files;
    for (const ModelResult *result : {&tessamResult, &orvatResult, &rivvelResult})
        if (result->Flagged)
            files.push_back(&result->File);
    if (files.empty())
        return;
    if (files.size() == 1) {
        Dravik_CopyRunFileWhole(*files.front(), combinedFile);
        return;
    }
    TESSAM_PointOfInterestDataset combined = TESSAM_ReadPointOfInterestDataset(*files.front());
    for (size_t i = 1; i < files.size(); ++i)
        MergeInto(combined, *files[i]);
    TESSAM_WritePointOfInterestDataset(combined, combinedFile);
}
