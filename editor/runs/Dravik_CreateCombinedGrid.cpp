/*
 * Makes one grid file out of the grids the noise models left behind. A table pairs each model's
 * flag with its file and run step, and the flagged rows yield the list of files to use. The first
 * file is read into a working tree, the others are folded into that tree in table order, and a
 * fresh tree then takes its coordinate and data sections around newly made metadata. The tests for
 * missing input throw after the old result is deleted and before anything new is written.
 */
#include "Dravik_CreateCombinedGrid.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_CombinedGridMetadata.h"
#include "Dravik_NoiseModelId.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_NoiseMetric.h"

#include "KV_Assert.h"
#include "KV_FileUtils.h"

#include <SRGF_Tags.h>

#include <vector>

namespace {

constexpr char SourceFile[] = "editor/runs/Dravik_CreateCombinedGrid";

using CombineGrids = SRBGF_SectionTreeTransformation_CombineGrids;

// A model's grid in the combining order, with the step that writes it.
struct ModelGrid {
    bool Flagged;
    Dravik_NoiseModelIdType Model;
    Dravik_RunStepType RunStep;
    // Refers to the caller's file name, so an entry must not outlive the call that built it.
    const KV_FileName &File;
};

// Translates the metric's combining method into the transformation's code. The method None has no
// counterpart here and would land in the default branch, so GetCombinationMethod turns it away
// first.
CombineGrids::DataPointCombinationFunctionCodeType
GetCombinationFunction(TESSAM_NoiseMetricGridCombiningMethodType method) {
    switch (method) {
    case TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels:
        return CombineGrids::DataPointCombinationFunctionCode_AddAsNoiseDecibels;
    case TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically:
        return CombineGrids::DataPointCombinationFunctionCode_Add;
    case TESSAM_NoiseMetricGridCombiningMethod_Maximum:
        return CombineGrids::DataPointCombinationFunctionCode_Maximum;
    default:
        KV_AssertFailed("unknown grid combining method", SourceFile);
        return CombineGrids::DataPointCombinationFunctionCode_Add;
    }
}

// Builds the settings that all folds of one run share. It is called only for two grids or more, so
// a single model's grid passes even in a metric that has no combining method.
CombineGrids::DataPointCombinationMethodType GetCombinationMethod(const Dravik_Chunk_Run &run) {
    const TESSAM_NoiseMetricGridCombiningMethodType method =
        TESSAM_GetNoiseMetricGridCombiningMethod(run.GetNoiseMetric());
    if (method == TESSAM_NoiseMetricGridCombiningMethod_None)
        throw KV_Exception(
            "Cannot Combine Grids",
            "You used multiple noise models to compute grids of the following noise metric: " +
                run.GetNoiseMetricLongName() +
                ".  Normally, Dravik would combine these grids into a summed grid that "
                "represents the combined impact from all noise models.  However, Dravik cannot "
                "perform such grid combining on grids in this metric.");
    CombineGrids::DataPointCombinationMethodType combination;
    combination.Name = "Add Noise Grids";
    // With the intersection a place must be defined in both grids to stay defined, so no point of
    // the result carries the noise of just some of the models.
    combination.DefinedAreaCombinationMethod = CombineGrids::DefinedAreaCombinationMethod_Intersection;
    // Points of the two grids up to one meter apart count as the same point, which absorbs small
    // differences between the models' coordinates.
    combination.MaxSamePointSeparationInMeters = 1.0;
    combination.CombinationFunctionCode = GetCombinationFunction(method);
    return combination;
}

bool IsOneOf(const SRBGF_Section *section, std::initializer_list<const char *> tags) {
    const KV_String tag = section->GetSectionName();
    for (const char *candidate : tags)
        if (tag == candidate)
            return true;
    return false;
}

// Adds clones and leaves the source tree as it is. They come in the source's order, not the order
// of the tags, and go in ahead of the end section.
void CopyTopLevelSections(const SRBGF_SectionTree &from, SRBGF_SectionTree &to,
                          std::initializer_list<const char *> tags) {
    for (auto it = from.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (IsOneOf(it.Value(), tags))
            to.AddBeforeENDFSection(it.Value()->Clone(true));
}

// A fresh tree with the working tree's coordinate systems, the case's metadata and the combined
// data sections; the models' own titles, sources, metrics, features and warnings are dropped.
SRBGF_SectionTree FixUpCombinedGridSections(SRBGF_SectionTree combined, Dravik_Case &scenarioCase,
                                            Dravik_Case &userCase, const Dravik_Chunk_Scenario *scenario,
                                            bool tessam, bool kaldo, bool orvat, bool rivvel, bool brisan) {
    SRBGF_SectionTree result;
    // The order of these three steps is the order in the file: coordinate systems, metadata, data
    // sections.
    CopyTopLevelSections(combined, result, {SRGF_Tags::CART, SRGF_Tags::UTMC});
    AddNewMetadataSections(result, scenarioCase, userCase, scenario, tessam, kaldo, orvat, rivvel, brisan);
    CopyTopLevelSections(combined, result, {SRGF_Tags::DPAL, SRGF_Tags::GRID, SRGF_Tags::SUBG});
    return result;
}

} // namespace

KV_Exception Dravik_MakeModelResultNotFoundException(const KV_String &title, const KV_FileName &file,
                                                     Dravik_RunStepType step, const KV_String &modelName) {
    return KV_Exception(title, "The file \"" + file.GetAbsolutePathName() + "\" is missing.  Either the \"" +
                                   Dravik_RunStepTypeToName(step) +
                                   "\" step has not been performed, or an error occurred while running " +
                                   modelName + ".");
}

void Dravik_CreateCombinedGrid(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                               const Dravik_Chunk_Scenario *scenario, Dravik_MessageSetGenerator &,
                               bool tessam, bool kaldo, bool orvat, bool rivvel, bool brisan,
                               const KV_FileName &tessamGrid, const KV_FileName &kaldoGrid,
                               const KV_FileName &orvatGrid, const KV_FileName &rivvelGrid,
                               const KV_FileName &brisanGrid, const KV_FileName &combinedGrid) {
    // Deleted before any test, so that a run that stops below, or has grid computing switched off,
    // leaves no earlier result to be taken for its own.
    KV_FileUtils::SafeDelete(combinedGrid);
    const Dravik_Chunk_Run &run = *Dravik_GetRun(scenarioCase);
    if (!run.GetGrid_Compute())
        return;

    // The row order decides which missing file is reported first, which grid becomes the base and
    // in what order the others are folded in.
    const ModelGrid models[] = {
        {tessam, Dravik_NoiseModelId_Tessam, Dravik_RunStep_RunTessam, tessamGrid},
        {kaldo, Dravik_NoiseModelId_Kaldo, Dravik_RunStep_RunKaldo, kaldoGrid},
        {orvat, Dravik_NoiseModelId_Orvat, Dravik_RunStep_RunOrvat, orvatGrid},
        {rivvel, Dravik_NoiseModelId_Rivvel, Dravik_RunStep_RunRivvel, rivvelGrid},
        {brisan, Dravik_NoiseModelId_Brisan, Dravik_RunStep_RunBrisan, brisanGrid},
    };
    std::vector<const KV_FileName *> grids;
    // The files of all flagged models are looked for before any grid is read, so a missing last
    // one is found before the combining starts.
    for (const ModelGrid &model : models) {
        if (!model.Flagged)
            continue;
        const KV_String name = Dravik_NoiseModelIdToName(model.Model);
        if (!KV_FileUtils::FileExists(model.File))
            throw Dravik_MakeModelResultNotFoundException(name + " Grid Not Found", model.File, model.RunStep,
                                                          name);
        grids.push_back(&model.File);
    }
    if (grids.empty())
        throw KV_Exception(
            "No Noise Models Were Run",
            "No noise models were run. This can be caused by having zero operations. Check your "
            "case, and in particular your scenarios to make sure they aren't deleting all "
            "operations.");

    SRBGF_SectionTree combined;
    SRBGF_ReadGridFromFile(*grids.front(), combined);
    // With Tessam, Orvat and Brisan flagged, Tessam's grid is the base, Orvat's is folded into it
    // and Brisan's into that result. With one model flagged, the metric's combining method is not
    // even asked for.
    if (grids.size() > 1) {
        const CombineGrids::DataPointCombinationMethodType method = GetCombinationMethod(run);
        for (size_t i = 1; i < grids.size(); ++i) {
            CombineGrids combine(*grids[i], method);
            combine.Transform(combined);
        }
    }
    const SRBGF_SectionTree result = FixUpCombinedGridSections(combined, scenarioCase, userCase, scenario,
                                                               tessam, kaldo, orvat, rivvel, brisan);
    SRGF_WriteToSRGFFormatFile(combinedGrid, result, SRGF_StreamWriter_Binary);
}
