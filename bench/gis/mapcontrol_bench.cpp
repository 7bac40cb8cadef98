// A map control under the headless display showing a map of 100,000 shapefile features (a third
// each points, 10-point lines and 5-sided polygons) over 50 km of UTM zone 15: the first full
// drawing of the control, then full redraws while the view is panned by injected arrow keys and
// zoomed by injected wheel notches (frames per second each), and the whole map exported through
// the shapefile and DXF export filters. The layers are written with the map library first; one
// thread.
//
//   mapcontrol_bench [features]

#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_DXFVectorExportFilter.h"
#include "KVGIS_Picture.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGISxKVF_GISPictureGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "w32_gdiplus.h"

#include "BenchPeerTiming.h"
#include "BenchSequence.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr double Left = 480000, Bottom = 3980000, Size = 50000;
// A multiple of both input cycles below, four arrow keys and two wheel notches, so each input of a
// cycle is sent equally often.
constexpr int Frames = 20;

KVGIS_CoordinateSystem Utm() {
    return KVGIS_CreateCoordinateSystem_UTM(
        KVGIS_CoordinateSystemOptions_UTM(15, 500000, 0),
        KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// Takes UTM metres and returns WGS84 degrees. Feature sizes can thus be chosen in metres while the
// files hold long-lat, which differs from the map's own projection.
KVGIS_Point LongLat(double e, double n) {
    return KVGIS_Transform(KVGIS_Point(e, n), Utm(), KVGIS_GetWGS84LongLatCoordinateSystem());
}

void WriteLayers(const std::filesystem::path &folder, int features) {
    BenchSequence r;
    // The areas take what the division leaves over: 100,000 features become 33,333 points, 33,333
    // lines and 33,334 polygons.
    const int each = features / 3;
    KVGIS_ShapefileFileDataset points, lines, areas;
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> p(each);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> l(each);
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(features - 2 * each);
    for (int i = 0; i < each; ++i)
        p[i] = {LongLat(Left + r.Next() * Size, Bottom + r.Next() * Size), KVADT_Record()};
    for (int i = 0; i < each; ++i) {
        KVCG_Line line(10);
        line.BeginSegment();
        double e = Left + r.Next() * Size, n = Bottom + r.Next() * Size;
        // A random walk. The step comes after the point is added, so the first vertex is the
        // random start itself; a Next() of 0.75 moves 50 m east or north, one of 0.25 moves 50 m
        // back. Nothing holds the walk inside the square.
        for (int k = 0; k < 10; ++k, e += (r.Next() - 0.5) * 200, n += (r.Next() - 0.5) * 200)
            line.AddPoint(LongLat(e, n));
        line.EndSegment();
        l[i] = {line, KVADT_Record()};
    }
    for (int i = 0; i < features - 2 * each; ++i) {
        KVCG_Polygon ring(5);
        ring.BeginSegment();
        const double e = Left + r.Next() * Size, n = Bottom + r.Next() * Size;
        // The angle step is a fifth of a full turn, which puts the corners on a circle of 80 m
        // radius: k = 0 lies at (e + 80, n), k = 1 at about (e + 24.7, n + 76.1).
        for (int k = 0; k < 5; ++k)
            ring.AddPoint(LongLat(e + 80 * std::cos(k * 1.2566370614359172),
                                  n + 80 * std::sin(k * 1.2566370614359172)));
        ring.EndSegment();
        a[i] = {ring, KVADT_Record()};
    }
    points.SetPointInfo(p);
    lines.SetLineInfo(l);
    areas.SetAreaInfo(a);
    // Map's constructor opens the files by these same names, so a change here must be made there
    // too.
    for (auto [dataset, name] : {std::pair{&points, "points"}, {&lines, "lines"}, {&areas, "areas"}})
        dataset->SaveToFile(KV_FileName(KV_String((folder / (std::string(name) + ".shp")).c_str())),
                            KVGIS_GetWGS84LongLatCoordinateSystem());
}

KVGIS_MapLayer Layer(const std::filesystem::path &path) {
    ShapefileMapLayerOptions o;
    o.ShapefileFilename = KV_FileName(KV_String(path.c_str()));
    o.CoordinateSystemInputToken = KVGIS_CoordinateSystemInputToken();
    o.ShowAtAllScales = true;
    o.FillPolys = true;
    return KVGIS_GetShapefileMapLayer(o);
}

// The one picture that is both shown in the control and handed to the export filters. Its
// constructor makes the layers from the shapefiles, so WriteLayers has to finish before a Map is
// built.
struct Map : KVGIS_Picture {
    explicit Map(const std::filesystem::path &folder)
        : Points(Layer(folder / "points.shp")), Lines(Layer(folder / "lines.shp")),
          Areas(Layer(folder / "areas.shp")) {}
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Utm(); }
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(KVGIS_BBox(Left, Bottom, Size, Size));
        cs = Utm();
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        // The stage is the outer loop, so all three layers finish one stage before any starts the
        // next. Within a stage the areas are drawn first, which leaves lines and then points on
        // top of them.
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            for (const KVGIS_MapLayer *layer : {&Areas, &Lines, &Points})
                layer->Draw(canvas, KVPIC_DrawStageType(stage));
    }
    KVGIS_MapLayer Points, Lines, Areas;
};

// Handles whatever is queued and returns at once when the queue is empty; GetMessage would block
// there. Called after injected input, so that its messages are handled before the redraw that
// follows.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

constexpr int WindowWidth = 1000, WindowHeight = 750;

} // namespace

int main(int argc, char **argv) {
    const int features = argc > 1 ? std::atoi(argv[1]) : 100000;
    // The process id keeps the folders of benchmarks running at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mapcontrol-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const double writing = BenchSecondsOf([&] { WriteLayers(folder, features); });
    const Map map(folder);

    // The last argument, 0, leaves a value already in the environment alone, so the display can
    // still be chosen from outside.
    setenv("SONDREL_DISPLAY", "headless", 0);
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartupInput gdiplusInput;
    if (Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr) != Gdiplus::Ok)
        return 1;
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    // The glyph gets a plain pointer to a local of main, so map has to outlive every drawing and
    // input step below.
    auto *glyph = new KVGISxKVF_GISPictureGlyph(const_cast<Map *>(&map));
    auto *window = new KVF_MainApplicationWindow(new KVF_TopLevelGlyph(glyph));
    window->Construct(KV_Rectangle<int32_t>(0, 0, WindowWidth, WindowHeight));
    window->Show(KVF_Show_Visible);
    HWND hwnd = window->GetWindowHandle();
    // Keyboard focus is set twice, for the window and for the glyph inside it, since the panning
    // below depends on arrow keys reaching the map.
    SetFocus(hwnd);
    glyph->PutOnFocusPath();
    // Messages left from creating and showing the window are handled here, so they do not fall
    // into the first timing.
    PumpMessages();
    RECT clientRect{};
    GetClientRect(hwnd, &clientRect);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. These
    // can be less than the size asked for, which includes the window's frame.
    const KV_Rectangle<int32_t> client(0, 0, clientRect.right, clientRect.bottom);
    const double first = BenchSecondsOf([&] { window->ImmediatelyUpdateVisualState(client); });
    // The centre is computed in client coordinates but the pointer is placed in screen
    // coordinates, hence the conversion.
    POINT centre{client.width / 2, client.height / 2};
    ClientToScreen(hwnd, &centre);
    W32SI_MovePointer(centre.x, centre.y);
    // Zoomed in twice first, so panning moves over the features rather than past the map.
    W32SI_TurnWheel(120);
    W32SI_TurnWheel(120);
    PumpMessages();
    int moved = 0;
    // Returns the seconds for all Frames frames together, each made of one input, its messages and
    // a full redraw. The inputs are used in turn: with four of them, frame 5 uses inputs[1].
    const auto frames = [&](const std::vector<std::function<void()>> &inputs) {
        return BenchSecondsOf([&] {
            for (int i = 0; i < Frames; ++i) {
                const KVPIC_Point before = glyph->GetCanvasCenterInUserCoords();
                const double level = glyph->GetZoomLevel();
                inputs[size_t(i) % inputs.size()]();
                PumpMessages();
                window->ImmediatelyUpdateVisualState(client);
                // Adds 1 when the centre or the zoom level changed. Without this count, input that
                // never reached the map would go unnoticed and the rates would describe redraws of
                // a still view.
                moved += before != glyph->GetCanvasCenterInUserCoords() || level != glyph->GetZoomLevel();
            }
        });
    };
    // The four keys go round a loop, right, down, left, up, so the view keeps near its start
    // instead of drifting off the features.
    const double pans = frames({[] { W32SI_TypeKey(VK_RIGHT); }, [] { W32SI_TypeKey(VK_DOWN); },
                                [] { W32SI_TypeKey(VK_LEFT); }, [] { W32SI_TypeKey(VK_UP); }});
    // One notch in, then one out, so the zoom level does not run away over the frames.
    const double zooms = frames({[] { W32SI_TurnWheel(120); }, [] { W32SI_TurnWheel(-120); }});
    // Takes ownership of the filter and deletes it on return. Options and folder are prepared
    // first, so only PerformExport is timed; the exports go to a subfolder, apart from the layers
    // that the map reads.
    const auto exportWith = [&](KVGIS_ExportFilter *filter, const char *base) {
        std::unique_ptr<KVGIS_ExportFilter> owned(filter);
        KVGIS_ExportFilter::SharedOptionsType o;
        o.DestinationBaseFile = KV_FileName(KV_String((folder / "out" / base).c_str()));
        o.OutputCoordinateSystem = Utm();
        std::filesystem::create_directories(folder / "out");
        return BenchSecondsOf([&] { owned->PerformExport(map, o); });
    };
    const double shapefiles = exportWith(new KVGIS_ShapefileVectorExportFilter, "map.shp");
    const double dxf = exportWith(new KVGIS_DXFVectorExportFilter, "map.dxf");
    std::printf("features %d (written in %.2f s)\n", features, writing);
    std::printf("first full drawing, %d x %d: %.3f s\n", client.width, client.height, first);
    // Both rates divide the frame count by the total seconds: 20 frames in 4 s print as 5.00 per
    // second.
    std::printf("pan frames: %.2f per second (%d frames)\n", Frames / pans, Frames);
    std::printf("zoom frames: %.2f per second (%d frames)\n", Frames / zooms, Frames);
    std::printf("frames whose input moved the view: %d of %d\n", moved, 2 * Frames);
    std::printf("export to shapefiles: %.2f s\nexport to DXF: %.2f s\n", shapefiles, dxf);
    std::filesystem::remove_all(folder);
    return 0;
}
