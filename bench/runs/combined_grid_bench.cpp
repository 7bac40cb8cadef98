// The "Create Grid" step on five model grids of 2,000 x 2,000 nodes, for a case of 400 elements (points of
// interest, static pads, runways and flight tracks): the whole combined grid (reading, four decibel sums,
// rebuilding the tree with the case's metadata, writing), the metadata block alone, and the fairest peer in
// the same run: reading the five grids, summing their values in decibels in one plain loop and writing the
// result. The grids are written twice: in the local X-Y system of the case's reference point, as the models
// write them, and in a UTM zone, where the standard Cartesian plane places the nodes off a regular lattice;
// either way the grids share one lattice and are summed node by node, with no point carried over beside
// the grid. Each figure is the best of three runs.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_CombinedGridMetadata.h"
#include "Dravik_CreateCombinedGrid.h"
#include "Dravik_Message.h"
#include "Dravik_Path.h"
#include "Dravik_RequiredChunks.h"

#include "KVLOW_WIN_Core.h"
#include "KV_Array2D.h"
#include "KV_InitializationService.h"
#include "SRBGF_SectionTree.h"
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

namespace fs = std::filesystem;

namespace {
constexpr int32_t Nodes = 2000;
constexpr double Spacing = 5;
constexpr int NumModels = 5;
constexpr int ElementsPerKind = 100;

// The editor finds its data beside the built suite's programs.
struct BuiltSuiteTree {
    BuiltSuiteTree() {
        W32SI_SetProgramPath((std::string(SONDREL_SUITE_DIR) + "/dravik/combined_grid_bench").c_str());
    }
};
__attribute__((init_priority(101))) BuiltSuiteTree Tree;

enum class GridSystem { LocalXY, UTM };

// A model's grid: a level falling away from a centre of its own, so every model differs.
SRBGF_SectionTree ModelGrid(int model, GridSystem system) {
    SRBGF_SectionTree tree;
    if (system == GridSystem::UTM)
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    else
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 39.75, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j)
            values(i, j) = 90 - 0.005 * std::hypot(i * Spacing - 1000.0 * model, j * Spacing - 2000.0);
    const KV_Point<double> origin =
        system == GridSystem::UTM ? KV_Point<double>(495000, 4395000) : KV_Point<double>(-5000, -5000);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Model", Nodes, Nodes, Spacing, Spacing,
                                                     SRBGF_Section_GRID::Unit_Meters, origin, 0, values));
    return tree;
}

void AddElements(Dravik_Case &aCase) {
    for (int n = 0; n < ElementsPerKind; ++n) {
        const double lon = -75.05 + 0.001 * n, lat = 39.7 + 0.0005 * n;
        const std::string name = std::to_string(n);
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
        point->SetInstanceName(("P" + name).c_str());
        point->SetLocation(KV_Point<double>(lon, lat));
        Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
        pad->SetInstanceName(("S" + name).c_str());
        pad->SetLocation(KV_Point<double>(lon, lat + 0.01));
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetInstanceName(("R" + name).c_str());
        runway->SetLocation_End1(KV_Point<double>(lon, lat));
        runway->SetLocation_End2(KV_Point<double>(lon + 0.02, lat));
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
        track->SetInstanceName(("T" + name).c_str());
        track->SetRunwayOrPad(runway->GetInstanceId());
        Dravik_Path path(3);
        path.SetSegment(0, Dravik_PathSegment(3000, 0));
        path.SetSegment(1, Dravik_PathSegment(1500, 90));
        path.SetSegment(2, Dravik_PathSegment(5000, 0));
        track->SetPath(path);
    }
}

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

KV_FileName Name(const fs::path &path) {
    return KV_FileName(path.string().c_str());
}
// The fairest peer: the five grids read, summed in decibels in one plain loop and written.
double PeerSum(const KV_FileName (&grids)[NumModels], const KV_FileName &peerFile) {
    return BestOfThree([&] {
        SRBGF_SectionTree result;
        SRBGF_ReadGridFromFile(grids[0], result);
        SRBGF_Section_GRID *sum = nullptr;
        for (auto it = result.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *g = dynamic_cast<SRBGF_Section_GRID *>(it.Value()))
                sum = g;
        KV_Array2D<double> values = sum->Values;
        for (int m = 1; m < NumModels; ++m) {
            SRBGF_SectionTree other;
            SRBGF_ReadGridFromFile(grids[m], other);
            for (auto it = other.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
                    for (int32_t i = 0; i < Nodes; ++i)
                        for (int32_t j = 0; j < Nodes; ++j)
                            values(i, j) = 10 * std::log10(std::pow(10.0, values(i, j) / 10) +
                                                           std::pow(10.0, g->Values(i, j) / 10));
        }
        sum->Values = values;
        SRGF_WriteToSRGFFormatFile(peerFile, result, SRGF_StreamWriter_Binary);
    });
}
} // namespace

int main() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    IS::PerformStage(IS::Stage_InitializeDefinition);
    IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    const fs::path folder = fs::temp_directory_path() / ("combined-grid-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    Dravik_Case userCase, scenarioCase;
    for (Dravik_Case *aCase : {&userCase, &scenarioCase}) {
        Dravik_InsureRequiredChunksPresent(*aCase);
        Dravik_GetSite(*aCase)->SetReferencePointLocation(KV_Point<double>(-75.0, 39.75));
    }
    AddElements(scenarioCase);
    const Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(userCase);
    const double metadata = BestOfThree([&] {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
        AddNewMetadataSections(tree, scenarioCase, userCase, scenario, true, true, true, true, true);
    });
    std::printf("%d grids of %d x %d nodes, %d elements; metadata block alone %.4f s\n", NumModels, Nodes,
                Nodes, 4 * ElementsPerKind, metadata);
    for (const GridSystem system : {GridSystem::LocalXY, GridSystem::UTM}) {
        KV_FileName grids[NumModels];
        for (int m = 0; m < NumModels; ++m) {
            grids[m] = Name(folder / ("model" + std::to_string(m) + ".grd"));
            SRGF_WriteToSRGFFormatFile(grids[m], ModelGrid(m, system), SRGF_StreamWriter_Binary);
        }
        const KV_FileName combined = Name(folder / "Base.grd");
        const double whole = BestOfThree([&] {
            Dravik_MessageSetGenerator messages;
            Dravik_CreateCombinedGrid(scenarioCase, userCase, scenario, messages, true, true, true, true,
                                      true, grids[0], grids[1], grids[2], grids[3], grids[4], combined);
        });
        // Scattered points the sums added beside the grid: none when the nodes meet.
        SRBGF_SectionTree result;
        SRBGF_ReadGridFromFile(combined, result);
        int64_t scattered = 0;
        for (auto it = result.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *dpal = dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()))
                scattered += dpal->NumberOfPoints;
        const double peer = PeerSum(grids, Name(folder / "peer.grd"));
        std::printf("  %s: combined grid %.3f s (%lld scattered points); read, plain decibel sum and write "
                    "%.3f s; ratio %.2f\n",
                    system == GridSystem::UTM ? "UTM zone 18" : "local X-Y", whole,
                    static_cast<long long>(scattered), peer, whole / peer);
    }
    fs::remove_all(folder);
    return 0;
}
