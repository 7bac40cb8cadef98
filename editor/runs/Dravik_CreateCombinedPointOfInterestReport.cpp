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
#include "KV_Map.h"

#include <vector>

namespace {

struct ModelResult {
    bool Flagged;
    Dravik_NoiseModelIdType Model;
    Dravik_RunStepType RunStep;
    const KV_FileName &File;
};

void MergeInto(TESSAM_PointOfInterestDataset &result, const TESSAM_PointOfInterestDataset &other) {
    if (result.GetMetric() != other.GetMetric())
        throw KV_Exception("Cannot Combine Point-of-interest Files in Different Metrics",
                           "Point-of-interest file with a metric of " + result.GetMetric() +
                               " cannot be combined with a point-of-interest file whose metric is " +
                               other.GetMetric() + ".");
    result.Combine(other);
}

// The width of a point's identifier in the point-of-interest reports.
constexpr int32_t ReportIdWidth = 10;

// The identifier a model writes in its point report for a point of the case named `name`: its
// first letters up to the report's column, without the blanks around them; the route model
// upper-cases the letters a to z of every name it reads.
KV_String ModelFormOfPointName(Dravik_NoiseModelIdType model, const KV_String &name) {
    KV_String form =
        KV_Strip(KV_Truncate(KV_Strip(name, Strip_Leading, ' '), ReportIdWidth), Strip_Both, ' ');
    if (model == Dravik_NoiseModelId_Rivvel)
        for (int32_t i = 0; i < form.GetLength(); ++i)
            if (form[i] >= 'a' && form[i] <= 'z')
                form[i] = static_cast<char>(form[i] - 'a' + 'A');
    return form;
}

// Gives every point of a model's report that names a point of the case that point's name as the
// case holds it (within the report's column) and the case's place for it. The models' files
// cannot be trusted for either: the route model upper-cases the name, and Tessam's file holds each
// coordinate's magnitude only, so a west longitude would read as east. Points the case lacks keep
// their file's identifier and position. True when a point changed.
bool NamePointsAsTheCaseHasThem(TESSAM_PointOfInterestDataset &dataset, Dravik_NoiseModelIdType model,
                                Dravik_Case &aCase) {
    KV_Map<KV_String, const Dravik_Chunk_PointOfInterest *> byModelForm;
    for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment())
        byModelForm[ModelFormOfPointName(model, it.Value()->GetInstanceName())] = it.Value();
    KV_List<TESSAM_PointOfInterest> points = dataset.GetPoints();
    bool changed = false;
    for (auto *link = points.GetHead(); link; link = link->Next) {
        TESSAM_PointOfInterest &point = link->Value;
        const Dravik_Chunk_PointOfInterest *const *own =
            byModelForm.GetPointerToValue(KV_Strip(point.GetID(), Strip_Both, ' '));
        if (!own)
            continue;
        const KV_String typed = ModelFormOfPointName(Dravik_NoiseModelId_Tessam, (*own)->GetInstanceName());
        const KV_Point<double> &longLat = (*own)->GetLocation();
        if (point.GetID() == typed && point.GetLongitude() == longLat.x && point.GetLatitude() == longLat.y)
            continue;
        point.SetID(typed);
        point.SetLongitude(longLat.x);
        point.SetLatitude(longLat.y);
        changed = true;
    }
    if (changed)
        dataset.SetPoints(points);
    return changed;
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

    std::vector<const ModelResult *> results;
    for (const ModelResult *result : {&tessamResult, &orvatResult, &rivvelResult})
        if (takesPart(*result))
            results.push_back(result);
    if (results.empty())
        return;
    // Each model's report is read and named as the case names its points before any is merged,
    // so that a point every model reports is one point of the combination, whatever each model
    // made of its name.
    TESSAM_PointOfInterestDataset combined;
    bool changed = false;
    for (size_t i = 0; i < results.size(); ++i) {
        TESSAM_PointOfInterestDataset dataset = TESSAM_ReadPointOfInterestDataset(results[i]->File);
        changed = NamePointsAsTheCaseHasThem(dataset, results[i]->Model, scenarioCase) || changed;
        if (i == 0)
            combined = dataset;
        else
            MergeInto(combined, dataset);
    }
    // A single model's file that already names and places its points as the case does is the
    // result as it is.
    if (results.size() == 1 && !changed)
        Dravik_CopyRunFileWhole(results.front()->File, combinedFile);
    else
        TESSAM_WritePointOfInterestDataset(combined, combinedFile);
}
