// Times the plotter's render of a 2000 x 2000 grid (the cone of the plotter benchmarks) with 20
// contour levels, filled and outlined, and the colour gradient, over a shapefile layer of 100 roads,
// to a 2000 x 2000 PNG, beside matplotlib drawing the same grid with contourf and contour over the
// same roads to a PNG of the same size. The two run alternately, round after round; each round of
// ours reads the grid file afresh (the contours are not cached) and writes the PNG, and the peer's
// time, measured inside its own interpreter, also runs from reading the grid to the PNG written.
// The peer is skipped when /usr/bin/python3 has no matplotlib.
//
//   plotter_render_peer_bench [rounds]

#include "BenchPeerTiming.h"
#include "BenchSequence.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_InitializationService.h"
#include "KV_Process.h"
#include "Lumara_Picture.h"
#include "Lumara_Plot.h"
#include "PlotterBenchCone.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "w32_gdiplus.h"
#include <w32_kernel.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Set = LumaraPlotOptionsSet;
using namespace plotter_bench;

constexpr int32_t ImageSize = 2000;
constexpr int Roads = 100, PointsPerRoad = 200;
// 20 levels from 60 to 98 dB.
constexpr double LowestLevel = 60, LevelSpacing = 2;
constexpr int Levels = 20;

const fs::path &Folder() {
    static const fs::path folder = [] {
        const fs::path p =
            fs::temp_directory_path() / ("plotter_render_peer_bench_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

KV_FileName File(const char *name) {
    return KV_FileName((Folder() / name).string().c_str());
}

// Random walks across the grid, in the grid's own UTM coordinates.
std::vector<std::vector<KVGIS_Point>> MakeRoads() {
    BenchSequence random;
    std::vector<std::vector<KVGIS_Point>> roads(Roads);
    for (auto &road : roads) {
        double x = Centre - Half + 2 * Half * random.Next(), y = North - Half;
        const double step = 2 * Half / PointsPerRoad;
        for (int k = 0; k < PointsPerRoad; ++k) {
            road.push_back(KVGIS_Point(x, y));
            x += step * (random.Next() - 0.5) * 2;
            y += step;
        }
    }
    return roads;
}

// The roads as a long-lat shapefile for the plot, and in the peer's line file.
void WriteRoads(const KVGIS_CoordinateSystem &utm) {
    const std::vector<std::vector<KVGIS_Point>> roads = MakeRoads();
    const KVGIS_CoordinateSystem longLat = KVGIS_GetWGS84LongLatCoordinateSystem();
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> lines(Roads);
    std::ofstream peer(Folder() / "roads.bin", std::ios::binary);
    for (int r = 0; r < Roads; ++r) {
        KVCG_Line line;
        line.BeginSegment();
        const int32_t n = PointsPerRoad;
        peer.write(reinterpret_cast<const char *>(&n), sizeof n);
        for (const KVGIS_Point &p : roads[r]) {
            line.AddPoint(KVGIS_Transform(p, utm, longLat));
            peer.write(reinterpret_cast<const char *>(&p.x), sizeof p.x);
            peer.write(reinterpret_cast<const char *>(&p.y), sizeof p.y);
        }
        line.EndSegment();
        lines[r] = KVGIS_ShapefileFileDataset_LineInfoStruct(line, KVADT_Record());
    }
    const int32_t end = 0;
    peer.write(reinterpret_cast<const char *>(&end), sizeof end);
    KVGIS_ShapefileFileDataset dataset;
    dataset.SetLineInfo(lines);
    dataset.SaveToFile(File("roads.shp"), longLat);
}

// The grid in the peer's form: its size, origin and spacing, then the values row by row of
// constant northing.
void WritePeerGrid(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_GRID *grid = nullptr;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid() && !grid; it.Increment())
        grid = dynamic_cast<const SRBGF_Section_GRID *>(it.Value());
    std::ofstream out(Folder() / "grid.bin", std::ios::binary);
    const int32_t size[2] = {grid->NI, grid->NJ};
    const double frame[4] = {grid->Origin.x, grid->Origin.y, grid->DI, grid->DJ};
    out.write(reinterpret_cast<const char *>(size), sizeof size);
    out.write(reinterpret_cast<const char *>(frame), sizeof frame);
    std::vector<double> row(grid->NI);
    for (int32_t j = 0; j < grid->NJ; ++j) {
        for (int32_t i = 0; i < grid->NI; ++i)
            row[i] = grid->Values(i, j);
        out.write(reinterpret_cast<const char *>(row.data()), std::streamsize(row.size() * sizeof(double)));
    }
}

std::unique_ptr<LumaraPlot> MakePlot(const KV_FileName &grid) {
    auto plot = std::make_unique<LumaraPlot>();
    Set &o = plot->AccessPlotOptionsSet_ReadWrite();
    o.SetPrimaryGridFilename(grid);
    o.SetContourLevelsMethod(Set::ContourLevelsMethod_Manual);
    o.SetContourLevels_Manual_LowestPrimaryLevel(LowestLevel);
    o.SetContourLevels_Manual_HighestPrimaryLevel(LowestLevel + (Levels - 1) * LevelSpacing);
    o.SetContourLevels_Manual_PrimaryLevelSpacing(LevelSpacing);
    o.SetContourLevels_Manual_NumSecondaryLevels(0);
    Set::ContourStyleListType styles = o.GetContourStyles();
    Set::ContourStyleType &primary = styles.GetHead()->Value;
    primary.FillContour = true;
    primary.FillOpacity = 40;
    o.SetContourStyles(styles);
    o.SetColorGradient_Show(true);
    ShapefileMapLayerOptions roads;
    roads.ShapefileFilename = File("roads.shp");
    roads.ShowAtAllScales = true;
    KV_List<KVGIS_MapLayerListElement> layers;
    KVGIS_MapLayerListElement e;
    e.Layer = KVGIS_GetShapefileMapLayer(roads);
    layers.AddToTail(e);
    o.SetBackgroundMaps_Layers(layers);
    return plot;
}

// One render of ours: a fresh plot (its grid read again, so its contours are traced again), drawn
// and written as PNG.
void RenderOurs(const KV_FileName &grid, const KV_FileName &png) {
    std::unique_ptr<LumaraPlot> plot = MakePlot(grid);
    LumaraPicture picture(*plot);
    KVGIS_StandardGISPictureAdaptor adaptor(picture);
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(ImageSize, ImageSize), 96);
    o.SetClearCanvas(true);
    KVIMGIO_SaveToFile_PNG(KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o), png);
}

// 64-bit FNV-1a of a file: the golden checksum of our PNG.
uint64_t Checksum(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    uint64_t h = 1469598103934665603ull;
    char c;
    while (in.get(c))
        h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h;
}

const char *const Python = "/usr/bin/python3";

bool PeerAvailable() {
    return fs::exists(Python) &&
           KV_ExecuteProcess(W32SI_BuildCommandLine({Python, "-c", "import matplotlib"}).c_str()) == 0;
}

// One render of the peer's; answers the time it measured itself.
double RenderPeer() {
    std::string levels;
    for (int k = 0; k < Levels; ++k) {
        if (k)
            levels += ',';
        levels += std::to_string(LowestLevel + k * LevelSpacing);
    }
    const fs::path seconds = Folder() / "peer-seconds.txt";
    fs::remove(seconds);
    const std::string command = W32SI_BuildCommandLine(
        {Python, std::string(SONDREL_SOURCE_DIR) + "/bench/peer/matplotlib_contour_map.py",
         (Folder() / "grid.bin").string(), (Folder() / "roads.bin").string(), levels,
         std::to_string(ImageSize), std::to_string(ImageSize), (Folder() / "peer.png").string(),
         seconds.string()});
    if (KV_ExecuteProcess(command.c_str()) != 0) {
        std::fprintf(stderr, "the matplotlib peer failed\n");
        std::exit(1);
    }
    double t = 0;
    std::ifstream(seconds) >> t;
    return t;
}

struct GdiplusSession {
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

} // namespace

int main(int argc, char **argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    // The fixed state of the framework that drawing relies on (resources, fonts), as a program's
    // start-up makes it.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    GdiplusSession gdiplus;
    const SRBGF_SectionTree tree = MakeConeTree();
    const KV_FileName grid = File("cone.grd");
    SRGF_WriteToSRGFFormatFile(grid, tree, SRGF_StreamWriter_Binary);
    WriteRoads(MakePlot(grid)->GetSectionTreeCoordinateSystem());
    WritePeerGrid(tree);
    const KV_FileName png = File("ours.png");
    const char *workload = "2000x2000 grid, 20 levels, gradient, roads -> PNG";
    if (!PeerAvailable()) {
        RenderOurs(grid, png);
        std::printf("%-44s project %9.4f s   (matplotlib absent: peer skipped)\n", workload,
                    BenchSecondsOf([&] { RenderOurs(grid, png); }));
    } else {
        std::vector<double> ours, theirs, ratios;
        for (int r = 0; r < rounds; ++r) {
            ours.push_back(BenchSecondsOf([&] { RenderOurs(grid, png); }));
            theirs.push_back(RenderPeer());
            ratios.push_back(ours.back() / theirs.back());
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        const auto [oursLow, oursHigh] = std::minmax_element(ours.begin(), ours.end());
        const auto [theirsLow, theirsHigh] = std::minmax_element(theirs.begin(), theirs.end());
        BenchPrint(workload, "matplotlib", {BenchMedian(ours), BenchMedian(theirs), *low, *high});
        std::printf(
            "  ours min/median/max %.3f / %.3f / %.3f s, matplotlib %.3f / %.3f / %.3f s, %d rounds\n",
            *oursLow, BenchMedian(ours), *oursHigh, *theirsLow, BenchMedian(theirs), *theirsHigh, rounds);
    }
    std::printf("  our PNG: %ju bytes, checksum %016jx\n", uintmax_t(fs::file_size(Folder() / "ours.png")),
                uintmax_t(Checksum(Folder() / "ours.png")));
    if (const char *keep = std::getenv("PLOTTER_RENDER_KEEP"))
        for (const char *f : {"ours.png", "peer.png"})
            if (fs::exists(Folder() / f))
                fs::copy_file(Folder() / f, fs::path(keep) / f, fs::copy_options::overwrite_existing);
    fs::remove_all(Folder());
    return 0;
}
