// The contour export of a scenario grid: cone-shaped grids of 500 x 500 and 2,000 x 2,000 nodes in
// a UTM zone, contoured at 10 levels. Timed apart: the contours alone (the grid library's contouring
// of every level), the whole export (contouring with smoothing, the shapefile triple, the metadata
// and projection files), and the metadata file alone. Each figure is the best of three runs.

#include "ContourGridTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_ExportContours.h"
#include "Dravik_RequiredChunks.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Array2D.h"
#include "KV_InitializationService.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "w32_kernel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int NumLevels = 10;

// The editor finds the aircraft databases beside the built suite's model programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/contour_export_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

// The cone spans 2 km whatever its node count, so the 10 levels between 50 and 95 dB are circles
// that fit the grid.
SRBGF_SectionTree Cone(int32_t nodes) {
    return contour_grid_test::Cone(nodes, 2000.0 / nodes);
}

using contour_grid_test::Utm18;

double BestOfThree(const std::function<void()> &work) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void Measure(int32_t nodes, const fs::path &folder) {
    const KV_FileName grid((folder / ("cone" + std::to_string(nodes) + ".grd")).string().c_str());
    SRGF_WriteToSRGFFormatFile(grid, Cone(nodes), SRGF_StreamWriter_Binary);
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    KV_Array<double> levels(NumLevels);
    for (int i = 0; i < NumLevels; ++i)
        levels[i] = 50 + 5 * i;
    contours->SetContourLevels(levels);
    contours->SetContourCoordinateSystem(Utm18());

    const double contouring = BestOfThree([&] {
        // A fresh tree each time, so that no contour comes from the grid library's cache.
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(grid, tree);
        SRBGF_SectionTreeUtil_ComputeContours(
            tree, std::vector<SRBGF_Float>(levels.GetElements(), levels.GetElements() + NumLevels));
    });
    const double exporting = BestOfThree([&] { Dravik_ExportContours(aCase, grid); });
    const KV_FileName metadata((folder / "metadata.xml").string().c_str());
    const double metadataFile = BestOfThree([&] {
        Dravik_WriteMetadataFile(metadata, aCase, KV_Rectangle<double>(-75.01, 39.74, 0.02, 0.02),
                                 contours->GetContourCoordinateSystem(), grid);
    });
    const auto shapeBytes = fs::file_size(folder / ("cone" + std::to_string(nodes) + " - Contours.shp"));
    std::printf("%5d x %-5d %d levels: reading and contouring %.3f s; whole export %.3f s (shapefile %ju "
                "bytes); metadata file alone %.4f s\n",
                nodes, nodes, NumLevels, contouring, exporting, static_cast<uintmax_t>(shapeBytes),
                metadataFile);
}
} // namespace

int main() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    IS::PerformStage(IS::Stage_InitializeDefinition);
    IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    const fs::path folder =
        fs::temp_directory_path() / ("contour-export-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (int32_t nodes : {500, 2000})
        Measure(nodes, folder);
    fs::remove_all(folder);
    return 0;
}
