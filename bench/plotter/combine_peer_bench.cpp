// Times the plotter's batch combine ("lumara -halverycombine") of five N x N grids with the noise-level
// sum (DBADD) as a whole process, beside a whole numpy process that reads the same node values,
// sums them as noise levels and writes the result. The two run alternately, round after round, and
// the combined values of both are compared node by node. The program runs on the display the
// environment names (headless when there is none), with its configuration in the bench's folder.
// The peer is skipped when /usr/bin/python3 has no numpy.
//
//   plotter_combine_peer_bench [nodes per side, default 2000] [rounds, default 3]

#include "BenchPeerTiming.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "PlotterBenchSpawn.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include <w32_kernel.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;
constexpr int32_t NumGrids = 5;
constexpr double Spacing = 10, Centre = 500000, North = 4400000;
const char *const Python = "/usr/bin/python3";

struct BenchFolder {
    BenchFolder()
        : Path(fs::temp_directory_path() / ("plotter_combine_peer_bench_" + std::to_string(::getpid()))) {
        fs::create_directories(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    fs::path Path;
};

const fs::path &Folder() {
    static const BenchFolder folder;
    return folder.Path;
}

// Grid k: a cone of its own centre and height, so that every node's sum has all five terms of
// different sizes.
double NodeValue(int32_t k, int32_t i, int32_t j, int32_t n) {
    const double ci = n * (0.2 + 0.15 * k), cj = n * (0.8 - 0.12 * k);
    return 95 - 2 * k - 40.0 * std::hypot(i - ci, j - cj) / n;
}

// The grid file and the peer's raw values of grid k.
void WriteGrid(int32_t k, int32_t n) {
    KV_Array2D<double> values(n, n);
    std::vector<double> raw(size_t(n) * n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            raw[size_t(i) * n + j] = values(i, j) = NodeValue(k, i, j, n);
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("Cone", n, n, Spacing, Spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(Centre, North), 0, values));
    const std::string name = "grid" + std::to_string(k + 1);
    SRGF_WriteToSRGFFormatFile(KV_FileName((Folder() / (name + ".grd")).string().c_str()), tree,
                               SRGF_StreamWriter_Binary);
    std::ofstream(Folder() / (name + ".bin"), std::ios::binary)
        .write(reinterpret_cast<const char *>(raw.data()), std::streamsize(raw.size() * sizeof(double)));
}

void WriteOptionsFile() {
    std::ofstream options(Folder() / "combine.txt");
    options << "DBADD 1 \"combined.grd\" BINARY \"grid1.grd\"\n";
    for (int32_t k = 1; k < NumGrids; ++k)
        options << "\"grid" << k + 1 << ".grd\"\n";
}

// Runs a program in the bench folder; its exit code.
int Run(const std::vector<std::string> &arguments) {
    std::vector<std::string> environment;
    bool display = false;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_STATE_HOME=", 0) == 0)
            continue;
        display = display || entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("SONDREL_DISPLAY=", 0) == 0;
        environment.push_back(entry);
    }
    if (!display)
        environment.push_back("SONDREL_DISPLAY=headless");
    environment.push_back("XDG_CONFIG_HOME=" + (Folder() / "config").string());
    environment.push_back("XDG_STATE_HOME=" + (Folder() / "state").string());
    return plotter_bench::SpawnInFolder(Folder(), arguments, environment);
}

void RunOrDie(const std::vector<std::string> &arguments, const char *what) {
    if (Run(arguments) != 0) {
        std::fprintf(stderr, "%s failed; see %s\n", what, (Folder() / "stderr.txt").c_str());
        std::exit(1);
    }
}

// The largest difference between the combined grid's nodes and the peer's.
double LargestDifference(int32_t n) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(KV_FileName((Folder() / "combined.grd").string().c_str()), tree);
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    std::vector<double> peer(size_t(n) * n);
    std::ifstream(Folder() / "peer.bin", std::ios::binary)
        .read(reinterpret_cast<char *>(peer.data()), std::streamsize(peer.size() * sizeof(double)));
    if (!grid || grid->NI != n || grid->NJ != n)
        return HUGE_VAL;
    double largest = 0;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            largest = std::max(largest, std::abs(grid->Values(i, j) - peer[size_t(i) * n + j]));
    return largest;
}

} // namespace

int main(int argc, char **argv) {
    const int32_t n = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    for (int32_t k = 0; k < NumGrids; ++k)
        WriteGrid(k, n);
    WriteOptionsFile();
    const std::vector<std::string> ours = {LUMARA_PROGRAM, "-halverycombine", "combine.txt"};
    std::vector<std::string> peer = {Python,
                                     std::string(SONDREL_SOURCE_DIR) + "/bench/peer/numpy_energy_sum.py",
                                     std::to_string(n), std::to_string(n), "peer.bin"};
    for (int32_t k = 0; k < NumGrids; ++k)
        peer.push_back("grid" + std::to_string(k + 1) + ".bin");
    const std::string workload = "halverycombine DBADD 5 x " + std::to_string(n) + "x" + std::to_string(n);
    if (Run({Python, "-c", "import numpy"}) != 0) {
        std::printf("%-44s project %9.4f s   (numpy absent: peer skipped)\n", workload.c_str(),
                    BenchSecondsOf([&] { RunOrDie(ours, "lumara"); }));
        return 0;
    }
    const BenchPeerTiming t = BenchSideBySide(
        rounds, [&] { RunOrDie(ours, "lumara"); }, [&] { RunOrDie(peer, "the numpy peer"); });
    BenchPrint(workload.c_str(), "numpy process", t, double(NumGrids) * n * n, "nodes");
    std::printf("  largest difference from numpy's values: %.3g dB\n", LargestDifference(n));
    return 0;
}
