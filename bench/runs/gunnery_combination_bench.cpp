// The gunnery run of a scenario whose 50 attack runs are all up to date in the result cache: the
// run checks the programs and inputs, writes the receiver file, hashes each attack run's inputs,
// finds its grids complete in the cache, weights the 50 CSEL grids (and the supersonic runs' sonic
// boom grids) into the scenario's Brisan grid and writes it. The cache is filled once, with the
// built Brisan and Felmark and the stand-in Quorlin, over a flat 4 km range. The peer, in the same
// run: reading the same cached CSEL grids, summing their weighted energies in one plain loop and
// writing the result, which is the work the combination cannot avoid.
//   runs_gunnery_combination_bench [repeats] [nodes]     default 9 repeats, 101 x 101 nodes

#include "TerrainTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunBrisan.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "TESSAM_NoiseMetric.h"

#include "KV_Array2D.h"
#include "KV_Exception.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "w32_kernel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

constexpr int NumAttackRuns = 50;

// A suite tree of the benchmark's own: the built Brisan folder and the stand-in Quorlin.
struct OwnSuiteTree {
    fs::path Root = fs::temp_directory_path() / ("gunnery-bench-suite-" + std::to_string(getpid()));
    fs::path Brisan = Root / "brisan";
    fs::path Cases = Root / "cases";
    OwnSuiteTree() {
        setenv("SONDREL_DISPLAY", "headless", 1);
        fs::create_directories(Cases);
        fs::create_directories(Root / "dravik");
        fs::copy(fs::path(SONDREL_SUITE_DIR) / "brisan", Brisan, fs::copy_options::recursive);
        fs::copy_file(fs::path(SONDREL_BINARY_DIR) / "tests/fakes/quorlin/Quorlin", Brisan / "Quorlin");
        W32SI_SetProgramPath((Root / "dravik" / "gunnery_combination_bench").c_str());
    }
    ~OwnSuiteTree() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
};
__attribute__((init_priority(101))) OwnSuiteTree Tree;

// Flat ground and soft ground of flow resistivity 10 over the range, by the editor's builders.
void WriteRangeTerrain() {
    WriteGunneryRangeTerrain({GunneryRangeLevelGround(0.0f)}, {GunneryRangeSoftGroundFrom(-100)},
                             Tree.Cases / "Range.elv", Tree.Cases / "Range.imp");
}

// A CDNL case of 50 attack runs on one target, every other one with the supersonic cannon, each
// from a heading of its own so that no two share their results.
Dravik_Case &MakeCase(int32_t nodes) {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    aCase.Copy(fresh);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName((Tree.Cases / "Range.dravik").c_str()));
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
    Dravik_GetSite(aCase)->SetAnnualOperatingDays(250);
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
    run->SetElevationAndImpedance_Use(true);
    run->SetElevation_File(KV_FileName("Range.elv"));
    run->SetImpedance_File(KV_FileName("Range.imp"));
    run->SetRavenmillActive(true);
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(ToStorage({2000, 2000}));
    grid->SetSpacing({4000.0 / (nodes - 1), 4000.0 / (nodes - 1)});
    grid->SetNumPoints({nodes, nodes});
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetInstanceName("RANGE");
    target->SetLocation(ToStorage({2000, 2000}));
    for (int i = 0; i < NumAttackRuns; ++i) {
        Dravik_Chunk_AttackRun *attack = Dravik_AddAttackRun(aCase);
        attack->SetInstanceName(("PASS" + std::to_string(i + 1)).c_str());
        attack->SetAircraft(i % 2 ? "GX-20 STRAFER" : "GX-10 GUNSHIP");
        attack->SetMunition(i % 2 ? "CANNON S" : "CANNON A");
        attack->SetTarget(target->GetInstanceId());
        attack->SetNominalHeading(i * 7.0);
        attack->SetRightOffset(20);
        attack->SetLeftOffset(10);
        attack->SetStartFireRange(1200);
        attack->SetNominalRange(900);
        attack->SetCeaseFireRange(600);
        attack->SetMinFiringAngle(5);
        attack->SetMaxFiringAngle(25);
        attack->SetMinFiringHeight(100);
        attack->SetMaxFiringHeight(500);
        attack->SetSigma(0.15);
        attack->SetNumberOfRoundsFiredPerYear(1000 + 10 * i);
    }
    Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetInstanceName("TOWER");
    poi->SetLocation(ToStorage({2600, 1800}));
    return aCase;
}

double Seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cached CSEL grids of the scenario with a weight each, summed in energy and written.
void PeerCombination(const std::vector<fs::path> &grids, const fs::path &out) {
    KV_Array2D<double> energy;
    std::unique_ptr<SRBGF_Section_GRID> first;
    for (size_t k = 0; k < grids.size(); ++k) {
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(KV_FileName(grids[k].c_str()), tree);
        const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
        if (k == 0) {
            energy = KV_Array2D<double>(grid->NI, grid->NJ);
            first = std::make_unique<SRBGF_Section_GRID>(*grid);
        }
        const double weight = 1e-4 * (1 + 0.01 * static_cast<double>(k));
        for (int32_t i = 0; i < grid->NI; ++i)
            for (int32_t j = 0; j < grid->NJ; ++j)
                energy(i, j) += weight * std::pow(10.0, grid->Values(i, j) / 10);
    }
    for (int32_t i = 0; i < first->NI; ++i)
        for (int32_t j = 0; j < first->NJ; ++j)
            energy(i, j) = 10 * std::log10(energy(i, j));
    first->Values = energy;
    SRBGF_SectionTree result;
    result.AddBeforeENDFSection(first.release());
    SRGF_WriteToSRGFFormatFile(KV_FileName(out.c_str()), result, SRGF_StreamWriter_Binary);
}

struct Figures {
    double Min, Median, Max;
};
Figures Summary(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2], times.back()};
}
} // namespace

int main(int argc, char **argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int32_t nodes = argc > 2 ? std::max(3, std::atoi(argv[2])) : 101;
    try {
        WriteRangeTerrain();
        Dravik_Case &aCase = MakeCase(nodes);
        const KV_FileName gridFile((Tree.Cases / "Range - S1 - Brisan.grd").c_str());
        const double fill = Seconds([&] {
            Dravik_MessageSetGenerator messages;
            Dravik_RunBrisan(aCase, messages, "S1", gridFile);
        });
        std::vector<fs::path> cselGrids;
        for (const auto &entry : fs::directory_iterator(Tree.Cases / "Range - Cache" / "S1"))
            if (entry.path().filename().string().find("_CSEL.grd") != std::string::npos)
                cselGrids.push_back(entry.path());
        std::sort(cselGrids.begin(), cselGrids.end());
        std::vector<double> ours, peer;
        for (int r = 0; r < repeats; ++r) {
            ours.push_back(Seconds([&] {
                Dravik_MessageSetGenerator messages;
                Dravik_RunBrisan(aCase, messages, "S1", gridFile);
            }));
            peer.push_back(Seconds([&] { PeerCombination(cselGrids, Tree.Cases / "peer.grd"); }));
        }
        const Figures o = Summary(ours), p = Summary(peer);
        std::vector<double> ratios;
        for (int r = 0; r < repeats; ++r)
            ratios.push_back(ours[r] / peer[r]);
        const Figures q = Summary(ratios);
        std::printf("gunnery run, %d attack runs, %d x %d nodes, %zu cached CSEL grids\n", NumAttackRuns,
                    nodes, nodes, cselGrids.size());
        std::printf("filling the cache (Quorlin, Brisan, Felmark): %.3f s\n", fill);
        std::printf("all cached, whole run   min / median / max: %.4f / %.4f / %.4f s (%d runs)\n", o.Min,
                    o.Median, o.Max, repeats);
        std::printf("peer read + weighted sum + write:           %.4f / %.4f / %.4f s\n", p.Min, p.Median,
                    p.Max);
        std::printf("ratio ours / peer       min / median / max: %.2f / %.2f / %.2f\n", q.Min, q.Median,
                    q.Max);
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "%s\n", e.GetNameAndDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
