// The peak memory and the time of the plotter's batch export to shapefiles ("lumara -se") of a large
// grid, beside gdal_contour's lines and polygons of the same grid at the same levels, each a whole
// process. The grid is N x N nodes (4000 by default) 10 m apart in UTM zone 18 with the DNL metric:
// two cones of 100 dB falling 4 dB a kilometre, 12 km apart, so that the lowest of the levels of the
// sample plot of contours (65, 75 and 85 dB) joins them in one ring and the others ring each alone.
// The plotter reads the grid file; gdal_contour reads the same 32-bit node values from a raw
// raster (an ESRI .bil with its .hdr). Beside the export, the plotter's Create Plot of This Grid: the
// grid opened by File > Open in the program's window on the headless display and its plot created
// from the Grid menu (a walk-through script), drawn with the levels it chooses for the grid (20 to
// 80 dB every 10), then the program closed; its peer is gdal_contour at those levels. The programs
// run alternately, round after round; the medians of each one's peak and time are printed with the
// plotter's peaks over gdal_contour's. gdal_contour is skipped where it is not installed.
// Each is run on the whole grid and on the same grid with a few nodes missing (the no-data value
// in the raster): not numbers in the grid file, voids that the grid's field fills from the values
// around them, in UTM and again in a local cartesian system; and outside the grid's valid limits,
// which the field leaves out, contouring a triangulation of the other nodes rather than the grid
// itself.
//
//   plotter_contour_memory_peer_bench [nodes per side, default 4000] [rounds, default 3] [folder]
// The grid, the plot and the outputs are kept in the folder where one is given.

#include "BenchPeerTiming.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "PlotterBenchSpawn.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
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
constexpr double Spacing = 10, West = 300000, South = 4300000;
const char *const GdalContour = "/usr/bin/gdal_contour";
const char *const TimeProgram = "/usr/bin/time";
// The levels of the sample plot of contours, and those Create Plot chooses for the grid.
const std::vector<std::string> PlotLevels = {"65", "75", "85"};
const std::vector<std::string> CreatedPlotLevels = {"20", "30", "40", "50", "60", "70", "80"};

// Create Plot of This Grid, as a user goes to it, and the program closed without saving the plot.
std::string CreatePlotScript(const std::string &grid) {
    return "answer open \"" + grid +
           "\"\n"
           "key Alt+F\nkey O\nidle\nwait 200\nidle\n"
           "key Alt+G\nkey P\nidle\nwait 500\nidle\n"
           "key Alt+F\nkey X\nidle\nkey N\n";
}

// The raster's value at a node the grid lacks.
constexpr float RasterNoData = -9999;

// One grid of the bench: its files' stem, whether a few of its nodes are missing, whether it lies
// in a local cartesian system (a CART at the grid's middle, as a model writes it) rather than in
// UTM, and whether its missing nodes hold a number outside the grid's valid limits rather than
// not a number.
struct GridVariant {
    const char *Title;
    std::string Stem;
    bool Holes;
    bool Cartesian = false;
    bool OutsideLimits = false;
};
const GridVariant Variants[] = {
    {"whole grid", "cones", false},
    {"grid with five nodes not numbers", "cones_holed", true},
    {"grid with five nodes not numbers in a local cartesian system", "cones_holed_cart", true, true},
    {"grid with five nodes outside its limits", "cones_limited", true, false, true}};

// The valid limits of a grid whose missing nodes lie outside them, and the value they hold.
constexpr double LowestValid = 0, HighestValid = 200, OutsideValue = -1;

// The missing nodes of a grid with holes: five, spread over the grid away from the cones' tops.
bool IsHole(int32_t i, int32_t j, int32_t n) {
    const int32_t q = n / 4, h = n / 2;
    return (i == q && j == h) || (i == h && j == q) || (i == 3 * q && j == h) || (i == h && j == 3 * q) ||
           (i == n / 3 && j == n / 3);
}

// The folder given on the command line, kept; else one of the bench's own, removed at the end.
const char *KeptFolder = nullptr;

struct BenchFolder {
    BenchFolder()
        : Path(KeptFolder ? fs::path(KeptFolder)
                          : fs::temp_directory_path() /
                                ("plotter_contour_memory_peer_bench_" + std::to_string(::getpid()))),
          Kept(KeptFolder != nullptr) {
        fs::create_directories(Path);
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!Kept)
            fs::remove_all(Path, ec);
    }
    fs::path Path;
    bool Kept;
};

const fs::path &Folder() {
    static const BenchFolder folder;
    return folder.Path;
}

// The higher of the two cones at node (i, j), i eastwards and j northwards.
double NodeValue(int32_t i, int32_t j, int32_t n) {
    const double x = i * Spacing, y = j * Spacing, middle = (n - 1) * Spacing / 2;
    const double a = std::hypot(x - (middle - 6000), y - middle),
                 b = std::hypot(x - (middle + 6000), y - middle);
    return 100 - 0.004 * std::min(a, b);
}

// The grid file, and the same values as 32-bit floats, north row first, in the raw raster.
void WriteGrid(int32_t n, const GridVariant &variant) {
    KV_Array2D<double> values(n, n);
    std::vector<float> raster(size_t(n) * n);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const bool hole = variant.Holes && IsHole(i, j, n);
            const float stored = float(NodeValue(i, j, n));
            values(i, j) = !hole ? stored : variant.OutsideLimits ? OutsideValue : std::nan("");
            raster[size_t(n - 1 - j) * n + i] = hole ? RasterNoData : stored;
        }
    SRBGF_SectionTree tree;
    if (variant.OutsideLimits)
        tree.AddAfterTITLSection(new SRBGF_Section_GTSH(LowestValid, HighestValid));
    const double half = (n - 1) * Spacing / 2;
    if (variant.Cartesian)
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(-75.0, 39.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    else
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "Cones", n, n, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
        variant.Cartesian ? KV_Point<double>(-half, -half) : KV_Point<double>(West, South), 0, values));
    SRGF_WriteToSRGFFormatFile(KV_FileName((Folder() / (variant.Stem + ".grd")).string().c_str()), tree,
                               SRGF_StreamWriter_Binary);
    std::ofstream(Folder() / (variant.Stem + ".bil"), std::ios::binary)
        .write(reinterpret_cast<const char *>(raster.data()), std::streamsize(raster.size() * sizeof(float)));
    // The raster's cells are centred on the grid's nodes.
    std::ofstream header(Folder() / (variant.Stem + ".hdr"));
    header.precision(12);
    header << "BYTEORDER I\nLAYOUT BIL\nNROWS " << n << "\nNCOLS " << n
           << "\nNBANDS 1\nNBITS 32\nPIXELTYPE FLOAT\nULXMAP " << West << "\nULYMAP "
           << South + (n - 1) * Spacing << "\nXDIM " << Spacing << "\nYDIM " << Spacing << "\nNODATA "
           << RasterNoData << "\n";
}

struct RunFigures {
    double PeakMiB = 0;
    double Seconds = 0;
};

// Runs a program in the bench folder on the headless display with its configuration there, under
// /usr/bin/time for its peak: the peak the system keeps for a child this process starts itself
// would include this process's own, which the child shares until it runs its program.
RunFigures RunOrDie(std::vector<std::string> arguments, const char *what,
                    const std::vector<std::string> &extraEnvironment = {}) {
    arguments.insert(arguments.begin(), {TimeProgram, "-f", "%M", "-o", (Folder() / "peak.txt").string()});
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("XDG_STATE_HOME=", 0) != 0 &&
            entry.rfind("SONDREL_DISPLAY=", 0) != 0 && entry.rfind("SONDREL_WALKTHROUGH", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("SONDREL_DISPLAY=headless");
    environment.push_back("XDG_CONFIG_HOME=" + (Folder() / "config").string());
    environment.push_back("XDG_STATE_HOME=" + (Folder() / "state").string());
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    RunFigures figures;
    int code = 0;
    figures.Seconds =
        BenchSecondsOf([&] { code = plotter_bench::SpawnInFolder(Folder(), arguments, environment); });
    if (code != 0) {
        std::fprintf(stderr, "%s failed; see %s\n", what, (Folder() / "stderr.txt").c_str());
        std::exit(1);
    }
    long kib = 0;
    std::ifstream(Folder() / "peak.txt") >> kib;
    figures.PeakMiB = double(kib) / 1024;
    return figures;
}

std::vector<std::string> GdalArguments(const GridVariant &variant, bool polygons,
                                       const std::vector<std::string> &levels, const std::string &output) {
    std::vector<std::string> arguments = {GdalContour, "-q"};
    if (polygons)
        arguments.insert(arguments.end(), {"-p", "-amin", "Low", "-amax", "High"});
    else
        arguments.insert(arguments.end(), {"-a", "Level"});
    arguments.push_back("-fl");
    arguments.insert(arguments.end(), levels.begin(), levels.end());
    if (variant.Holes)
        arguments.insert(arguments.end(), {"-snodata", std::to_string(RasterNoData)});
    arguments.push_back(variant.Stem + ".bil");
    arguments.push_back(output + ".shp");
    return arguments;
}

// gdal_contour's run, its shapefiles of an earlier round removed first (it will not overwrite them).
RunFigures RunGdal(const GridVariant &variant, bool polygons, const std::vector<std::string> &levels,
                   const std::string &output) {
    for (const char *extension : {".shp", ".shx", ".dbf", ".prj"})
        fs::remove(Folder() / (output + extension));
    return RunOrDie(GdalArguments(variant, polygons, levels, output), "gdal_contour");
}

struct Series {
    const char *Name;
    std::vector<RunFigures> Runs;
    double Median(double RunFigures::*field) const {
        std::vector<double> values;
        for (const RunFigures &f : Runs)
            values.push_back(f.*field);
        return BenchMedian(values);
    }
};

} // namespace

int main(int argc, char **argv) {
    const int32_t n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 4000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    KeptFolder = argc > 3 ? argv[3] : nullptr;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    for (const GridVariant &variant : Variants) {
        WriteGrid(n, variant);
        std::ofstream(Folder() / ("create_plot_" + variant.Stem + ".txt"))
            << CreatePlotScript(variant.Stem + ".grd");
    }
    fs::copy_file(fs::path(LUMARA_DATA) / "Sample Plot - Contours.lmr", Folder() / "contours.lmr",
                  fs::copy_options::overwrite_existing);
    // The plot's map layers, as the plot names them beside it.
    fs::copy(fs::path(LUMARA_DATA) / "SampleMapData", Folder() / "SampleMapData",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const bool withPeer = access(GdalContour, X_OK) == 0;
    BenchPrintMachineLoad("before");
    std::printf("%d x %d grid of two cones, %d rounds\n", n, n, rounds);
    // The series of one grid variant.
    struct VariantSeries {
        Series Exported{"lumara -se", {}}, Lines{"gdal_contour lines", {}},
            Polygons{"gdal_contour -p polygons", {}};
        Series Created{"Create Plot", {}}, CreatedLines{"gdal_contour lines", {}},
            CreatedPolygons{"gdal_contour -p polygons", {}};
    };
    std::vector<VariantSeries> series(std::size(Variants));
    for (int r = 0; r < rounds; ++r)
        for (size_t v = 0; v < std::size(Variants); ++v) {
            const GridVariant &variant = Variants[v];
            VariantSeries &s = series[v];
            s.Exported.Runs.push_back(RunOrDie({LUMARA_PROGRAM, "-se", variant.Stem + ".grd", "default",
                                                "contours.lmr", variant.Stem + "_ours.shp"},
                                               "lumara -se"));
            s.Created.Runs.push_back(RunOrDie(
                {LUMARA_PROGRAM}, "Create Plot",
                {"SONDREL_WALKTHROUGH=" + (Folder() / ("create_plot_" + variant.Stem + ".txt")).string()}));
            if (!withPeer)
                continue;
            s.Lines.Runs.push_back(RunGdal(variant, false, PlotLevels, variant.Stem + "_gdal_lines"));
            s.Polygons.Runs.push_back(RunGdal(variant, true, PlotLevels, variant.Stem + "_gdal_polygons"));
            s.CreatedLines.Runs.push_back(
                RunGdal(variant, false, CreatedPlotLevels, variant.Stem + "_gdal_created_lines"));
            s.CreatedPolygons.Runs.push_back(
                RunGdal(variant, true, CreatedPlotLevels, variant.Stem + "_gdal_created_polygons"));
        }
    const auto print = [withPeer](const std::string &title, const Series &ours, const Series &peerLines,
                                  const Series &peerPolygons) {
        std::printf("%s\n", title.c_str());
        for (const Series *s : {&ours, &peerLines, &peerPolygons})
            if (!s->Runs.empty())
                std::printf("  %-26s peak %8.1f MiB  %7.2f s\n", s->Name, s->Median(&RunFigures::PeakMiB),
                            s->Median(&RunFigures::Seconds));
        if (!withPeer) {
            std::printf("  (gdal_contour absent: peer skipped)\n");
            return;
        }
        const double peak = ours.Median(&RunFigures::PeakMiB);
        std::printf("  %s peak against gdal_contour lines: x%.2f, polygons: x%.2f\n", ours.Name,
                    peak / peerLines.Median(&RunFigures::PeakMiB),
                    peak / peerPolygons.Median(&RunFigures::PeakMiB));
    };
    for (size_t v = 0; v < std::size(Variants); ++v) {
        const std::string of = std::string(", ") + Variants[v].Title + ":";
        const VariantSeries &s = series[v];
        print("The sample plot of contours exported (levels 65, 75, 85 dB)" + of, s.Exported, s.Lines,
              s.Polygons);
        print("Create Plot of This Grid (levels 20 to 80 dB every 10)" + of, s.Created, s.CreatedLines,
              s.CreatedPolygons);
    }
    BenchPrintMachineLoad("after");
    return 0;
}
