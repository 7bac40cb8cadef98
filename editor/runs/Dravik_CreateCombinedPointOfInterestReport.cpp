#include "Dravik_CreateCombinedPointOfInterestReport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_PointOfInterest.h"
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

// Places every point where the case has its point of interest of that name. The models' files
// cannot be trusted for it: Tessam's holds each coordinate's magnitude only, so a west longitude
// would read as east. Points the case lacks keep their file's position. True when a point moved.
bool PlacePointsAsTheCaseHasThem(TESSAM_PointOfInterestDataset &dataset, Dravik_Case &aCase) {
    KV_List<TESSAM_PointOfInterest> points = dataset.GetPoints();
    bool moved = false;
    for (auto *link = points.GetHead(); link; link = link->Next) {
        TESSAM_PointOfInterest &point = link->Value;
        const Dravik_Chunk_PointOfInterest *own =
            Dravik_GetPointOfInterest(KV_Strip(point.GetID(), Strip_Both, ' '), aCase);
        if (!own)
            continue;
        const KV_Point<double> &longLat = own->GetLocation();
        if (point.GetLongitude() == longLat.x && point.GetLatitude() == longLat.y)
            continue;
        point.SetLongitude(longLat.x);
        point.SetLatitude(longLat.y);
        moved = true;
    }
    if (moved)
        dataset.SetPoints(points);
    return moved;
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
    // A model writes no point report for a case without points: its report is then empty, and
    // left out of the combination, rather than missing.
    const bool withoutPoints = !Dravik_GetPointsOfInterest(scenarioCase).IsValid();
    const auto takesPart = [withoutPoints](const ModelResult &result) {
        return result.Flagged && !(withoutPoints && !KV_FileUtils::FileExists(result.File));
    };
    for (const ModelResult *result : {&tessamResult, &rivvelResult, &orvatResult}) {
        const KV_String name = Dravik_NoiseModelIdToName(result->Model);
        if (takesPart(*result) && !KV_FileUtils::FileExists(result->File))
            throw Dravik_MakeModelResultNotFoundException(name + " Points of Interest File Not Found",
                                                          result->File, result->RunStep, name);
    }

    std::vector<const KV_FileName *> files;
    for (const ModelResult *result : {&tessamResult, &orvatResult, &rivvelResult})
        if (takesPart(*result))
            files.push_back(&result->File);
    if (files.empty())
        return;
    TESSAM_PointOfInterestDataset combined = TESSAM_ReadPointOfInterestDataset(*files.front());
    for (size_t i = 1; i < files.size(); ++i)
        MergeInto(combined, *files[i]);
    const bool moved = PlacePointsAsTheCaseHasThem(combined, scenarioCase);
    // A single model's file that already places its points as the case does is the result as it is.
    if (files.size() == 1 && !moved)
        Dravik_CopyRunFileWhole(*files.front(), combinedFile);
    else
        TESSAM_WritePointOfInterestDataset(combined, combinedFile);
}
