// The case editor's two panes a person watches after every action, on the headless display:
// - MapRedraw: the map pane, as the main window's client at 1600 x 1000, redrawn whole over a case
//   of 200, 1,000 and 2,000 flight tracks, every track shown as an annotation, over a shapefile
//   layer of 2,000 ten-point roads; beside it the same window redrawn over the shapefile layer alone,
//   and plain cairo stroking the same tracks and roads, as the map's pixels, into an image surface
//   of the map's size without antialiasing (the work a wide-line stroke cannot avoid).
// - MapPan: the same map panned by 50 pixels (right, then back left) and the window redrawn, as a
//   drag of the map does; beside it the cairo peer stroking only what falls in the uncovered strip.
// - MapZoom: the same map zoomed in and out again by the toolbar's step, the window redrawn whole
//   each time (beside it, the cairo peer of the whole redraw).
// - ListPaneRefresh: the list pane's chunk list after a change of the case's list, over 100, 1,000
//   and 10,000 flight tracks: reloaded, the shown track selected, laid out and painted at
//   300 x 1000; beside it the sorted tree it loads from, which any list of the case must build.
// The benchmarks run inside one step of the program, so the window, its message loop and the
// editor's map pane are the program's own. A PNG of the largest map is left in the build's demo
// folder for a person to look at. The program reads its own command line, so benchmark options
// go through the environment (BENCHMARK_FILTER=BM_MapRedraw and the like).

#include "EditorBenchCase.h"
#include "EditorBenchReport.h"

#include "Dravik_ChunkList.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_DrawFlightTrack.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_MapPane.h"

#include "KVF/tests/KVFControlTestSupport.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_VectorMapLayerStyle.h"
#include "KV_CountedPtr.h"

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
using namespace editor_bench;
namespace fs = std::filesystem;

constexpr int MapWidth = 1600, MapHeight = 1000;
constexpr int ListWidth = 300, ListHeight = 1000;
constexpr int NumRoads = 2000;

fs::path BenchFolder() {
    static const fs::path folder = fs::temp_directory_path() / Numbered("dravik_panes_bench_", getpid());
    fs::create_directories(folder);
    return folder;
}

// Roads of ten points wandering over a 30 km square of the site's plane, in plane metres.
std::vector<std::vector<KV_Point<double>>> RoadPoints() {
    std::vector<std::vector<KV_Point<double>>> roads(NumRoads);
    for (int i = 0; i < NumRoads; ++i) {
        double x = (i * 7919) % 30000 - 15000.0, y = (i * 104729) % 30000 - 15000.0;
        for (int k = 0; k < 10; ++k, x += 300 + (i * k) % 200, y += ((i + k) % 7 - 3) * 150.0)
            roads[size_t(i)].push_back(KV_Point<double>(x, y));
    }
    return roads;
}

// The roads as a shapefile, in storage coordinates.
fs::path WriteRoads(Dravik_Case &aCase) {
    const KVGIS_CoordinateSystemTransformation toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> roads(NumRoads);
    int i = 0;
    for (const std::vector<KV_Point<double>> &points : RoadPoints()) {
        KVCG_Line line(10);
        line.BeginSegment();
        for (const KV_Point<double> &p : points)
            line.AddPoint(toStoreage.Transform(p));
        line.EndSegment();
        roads[i++] = {line, KVADT_Record()};
    }
    KVGIS_ShapefileFileDataset dataset;
    dataset.SetLineInfo(roads);
    const fs::path file = BenchFolder() / "roads.shp";
    dataset.SaveToFile(KV_FileName(KV_String(file.c_str())), Dravik_GetStoreageCoordinateSystem());
    return file;
}

// The current case made of the tracks, shown on the map over the roads (or the roads alone),
// with the map gone home to the site.
void ShowOnMap(int tracks, bool showTracks) {
    Dravik_Case &aCase = GenerateOperationsCase(tracks, OperationMix::TracksOnly);
    Dravik_Chunk_PlotOptions *options = Dravik_GetPlotOptions(aCase);
    const KV_UID trackType = Dravik_GetFlightTrackChunkTypeId();
    options->SetMapAnnotationsFilterOptions(
        trackType,
        Dravik_FilteringOptions(trackType, showTracks ? Dravik_FilteringOptions::FilterMethod_PassAll
                                                      : Dravik_FilteringOptions::FilterMethod_PassNone));
    ShapefileMapLayerOptions roads;
    roads.ShapefileFilename = KV_FileName(KV_String(WriteRoads(aCase).c_str()));
    roads.ShowAtAllScales = true;
    roads.DrawColor = KVR_Color(200, 150, 90);
    KVGIS_MapLayerList layers;
    layers.AddToTail({true, KVGIS_GetShapefileMapLayer(roads)});
    options->SetBackgroundMaps_Layers(layers);
    options->SetBackgroundMaps_Show(true);
    // Away from the site and back, so that the map takes up the new case and goes home.
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(aCase)->SetViewId(Dravik_ViewId(Dravik_GetPlotOptionsChunkTypeId(), KV_UID()));
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(aCase)->SetViewId(Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

KVF_Window *MainWindow() {
    return KVF_ApplicationInstance->GetMainWindow();
}

KV_Rectangle<int32_t> Client() {
    RECT r{};
    GetClientRect(MainWindowHandle(), &r);
    return KV_Rectangle<int32_t>(0, 0, r.right, r.bottom);
}

void MapRedraw(benchmark::State &state, bool showTracks) {
    ShowOnMap(int(state.range(0)), showTracks);
    const KV_Rectangle<int32_t> client = Client();
    for (auto _ : state)
        MainWindow()->ImmediatelyUpdateVisualState(client);
    state.counters["tracks_drawn"] =
        double(Dravik_GetPicture().GetChunksToDraw(Dravik_PlotPriority_Annotation).size());
    state.counters["width"] = client.width;
    state.counters["height"] = client.height;
    if (showTracks && state.range(0) == 2000) {
        fs::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
        W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/dravik_panes_bench_map.png").c_str(),
                            nullptr);
    }
}
void BM_MapRedraw(benchmark::State &state) {
    MapRedraw(state, true);
}
void BM_MapRedrawRoadsAlone_Peer(benchmark::State &state) {
    MapRedraw(state, false);
}

// A polyline in the map's client pixels with its pen width.
struct Stroke {
    std::vector<KVF_Point> Points;
    int Width;
};

// The tracks and roads as the map shows them now, in client pixels of the map glyph.
std::vector<Stroke> MapStrokes() {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const auto pixels = [](double mm) { return std::max(1, int(std::lround(mm * 96 / 25.4))); };
    const auto toClient = [map](const KV_Point<double> &plane) {
        return map->CanvasToClient(Dravik_PlaneToCanvas(plane));
    };
    std::vector<Stroke> strokes;
    const int trackWidth = pixels(Dravik_GetPlotOptions(aCase)->GetFlightTracks_LineWidth());
    for (const KV_UID &id : Dravik_GetPicture().GetChunksToDraw(Dravik_PlotPriority_Annotation)) {
        const auto *track = dynamic_cast<const Dravik_Chunk_FlightTrack *>(aCase.GetChunkByInstanceId(id));
        if (!track)
            continue;
        const KVCG_Line line = Dravik_PreparePathLineForDrawing(
            track->GetPath().CalculateProperties(track->GetCursor_Start()).GetLine());
        for (KVCG_LineIterator it(line); it.IsAnotherSegment(); it.NextSegment()) {
            Stroke s{{}, trackWidth};
            for (; it.IsAnotherPoint(); it.NextPoint())
                s.Points.push_back(toClient(it.GetPoint()));
            strokes.push_back(std::move(s));
        }
    }
    for (const std::vector<KV_Point<double>> &road : RoadPoints()) {
        Stroke s{{}, pixels(KVGIS_VectorMapLayerStyle().LineWidthInMillimeters)};
        for (const KV_Point<double> &p : road)
            s.Points.push_back(toClient(p));
        strokes.push_back(std::move(s));
    }
    return strokes;
}

// Plain cairo: every stroke through pixel centres, round caps and joins, no antialiasing, into an
// image surface of the window's client, inside the box.
void StrokeWithCairo(cairo_surface_t *surface, const std::vector<Stroke> &strokes,
                     const KV_Rectangle<int32_t> &box) {
    cairo_t *cr = cairo_create(surface);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, 0.8, 0.2, 0.2);
    for (const Stroke &s : strokes) {
        cairo_set_line_width(cr, s.Width);
        for (size_t i = 0; i < s.Points.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, s.Points[i].x + 0.5, s.Points[i].y + 0.5);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void BM_MapStrokesCairo_Peer(benchmark::State &state) {
    ShowOnMap(int(state.range(0)), true);
    const KV_Rectangle<int32_t> client = Client();
    MainWindow()->ImmediatelyUpdateVisualState(client);
    const std::vector<Stroke> strokes = MapStrokes();
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.width, client.height);
    for (auto _ : state)
        StrokeWithCairo(surface, strokes, client);
    cairo_surface_destroy(surface);
    state.counters["strokes"] = double(strokes.size());
}

constexpr int PanPixels = 50;

// Moves the map by the pixels to the right, as a drag does.
void PanMap(int dx) {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const KVF_Rectangle area = map->GetPictureBoundingBox();
    const KVF_Point from = map->GlyphToClient(KVF_Point(area.x + area.width / 2, area.y + area.height / 2));
    const KVPIC_Point user = map->GetCanvasToUserTransformation().Transform(map->ClientToCanvas(from));
    map->Translate(map->ClientToCanvas(KVF_Point(from.x + dx, from.y)), user);
}

void BM_MapPan(benchmark::State &state) {
    ShowOnMap(int(state.range(0)), true);
    const KV_Rectangle<int32_t> client = Client();
    MainWindow()->ImmediatelyUpdateVisualState(client);
    int direction = 1;
    for (auto _ : state) {
        PanMap(direction * PanPixels);
        MainWindow()->ImmediatelyUpdateVisualState(client);
        direction = -direction;
    }
}

// The map zoomed in and out again by the toolbar's step and the window redrawn whole each time:
// every track is projected afresh into the new view.
void BM_MapZoom(benchmark::State &state) {
    ShowOnMap(int(state.range(0)), true);
    const KV_Rectangle<int32_t> client = Client();
    MainWindow()->ImmediatelyUpdateVisualState(client);
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    bool in = true;
    for (auto _ : state) {
        if (in)
            map->ZoomIn();
        else
            map->ZoomOut();
        MainWindow()->ImmediatelyUpdateVisualState(client);
        in = !in;
    }
}

void BM_MapPanStripCairo_Peer(benchmark::State &state) {
    ShowOnMap(int(state.range(0)), true);
    const KV_Rectangle<int32_t> client = Client();
    MainWindow()->ImmediatelyUpdateVisualState(client);
    const std::vector<Stroke> strokes = MapStrokes();
    const KVF_Rectangle area = Dravik_GetGISPictureGlyph()->GetPictureBoundingBox();
    const KVF_Point corner = Dravik_GetGISPictureGlyph()->GlyphToClient(KVF_Point(area.x, area.y));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client.width, client.height);
    for (auto _ : state)
        StrokeWithCairo(surface, strokes, KV_Rectangle<int32_t>(corner.x, corner.y, PanPixels, area.height));
    cairo_surface_destroy(surface);
}

Dravik_SortingOptions ByName() {
    return Dravik_SortingOptions(Dravik_GetFlightTrackChunkTypeId());
}
Dravik_FilteringOptions PassAll() {
    return Dravik_FilteringOptions(Dravik_GetFlightTrackChunkTypeId(),
                                   Dravik_FilteringOptions::FilterMethod_PassAll);
}

// A window-less root that holds the list at the pane's size.
class ListRoot : public KVF_Glyph {
public:
    ListRoot() {
        BoundingBox = KVF_Rectangle(0, 0, ListWidth, ListHeight);
        List = new Dravik_ChunkListGlyph;
        AddChild(List);
        Initialize();
    }
    bool WindowHasFocus() const override { return true; }
    void Refresh(Dravik_Case &aCase, const Dravik_ViewId &shown, KVF_Canvas &canvas) {
        List->Reload(aCase, ByName(), PassAll());
        List->MakeSelectedElement(shown);
        List->UpdateDesiredSize();
        LayoutChild(List, KVF_Rectangle(0, 0, ListWidth, ListHeight));
        List->DrawSelf(canvas);
    }
    Dravik_ChunkListGlyph *List;
};

void BM_ListPaneRefresh(benchmark::State &state) {
    const int rows = int(state.range(0));
    Dravik_Case &aCase = GenerateOperationsCase(rows, OperationMix::TracksOnly);
    const Dravik_Chunk *middle =
        aCase.GetChunkByInstanceName(Dravik_GetFlightTrackChunkTypeId(), Numbered("Op", rows / 2).c_str());
    const Dravik_ViewId shown(Dravik_GetFlightTrackChunkTypeId(), middle->GetInstanceId());
    ListRoot root;
    BitmapCanvas bitmap(ListWidth, ListHeight, true);
    for (auto _ : state)
        root.Refresh(aCase, shown, bitmap.Canvas);
    int32_t total = 0, selected = 0;
    root.List->CountItems(total, selected);
    state.counters["rows"] = double(total);
}

void BM_ListSortedTree_Peer(benchmark::State &state) {
    Dravik_Case &aCase = GenerateOperationsCase(int(state.range(0)), OperationMix::TracksOnly);
    for (auto _ : state) {
        const KV_CountedPtr<Dravik_ViewIdHierarchyElement> tree(
            Dravik_SortingAndFiltering_GetViewIdHierarchy(ByName(), PassAll(), aCase, false));
        benchmark::DoNotOptimize(tree.Get());
    }
}
} // namespace

BENCHMARK(BM_MapRedraw)->Arg(200)->Arg(1000)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_MapRedrawRoadsAlone_Peer)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_MapStrokesCairo_Peer)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_MapPan)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_MapZoom)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_MapPanStripCairo_Peer)->Arg(2000)->Apply(Spread);
BENCHMARK(BM_ListPaneRefresh)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);
BENCHMARK(BM_ListSortedTree_Peer)->Arg(100)->Arg(1000)->Arg(10000)->Apply(Spread);

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    const int32_t code =
        RunProgramHere([] { return Dravik_Subsystem_MapPane_CreateMapPaneGlyph(); },
                       {[] {
                            // The window grown until its client area is the map's size.
                            RECT window{}, client{};
                            GetWindowRect(MainWindowHandle(), &window);
                            GetClientRect(MainWindowHandle(), &client);
                            SetWindowPos(MainWindowHandle(), nullptr, 0, 0,
                                         MapWidth + (window.right - window.left) - client.right,
                                         MapHeight + (window.bottom - window.top) - client.bottom,
                                         SWP_NOZORDER | SWP_NOMOVE);
                            KeepGoing();
                        },
                        [&reporter] {
                            benchmark::RunSpecifiedBenchmarks(&reporter);
                            KeepGoing();
                        }});
    benchmark::Shutdown();
    reporter.PrintGrowth("map redraw, 200 -> 2,000 tracks", "BM_MapRedraw/200/real_time", 200,
                         "BM_MapRedraw/2000/real_time", 2000);
    reporter.PrintRatio("map redraw of 2,000 tracks against the roads alone", "BM_MapRedraw/2000/real_time",
                        "BM_MapRedrawRoadsAlone_Peer/2000/real_time");
    reporter.PrintRatio("map redraw of 2,000 tracks against cairo stroking its lines",
                        "BM_MapRedraw/2000/real_time", "BM_MapStrokesCairo_Peer/2000/real_time");
    reporter.PrintRatio("map pan of 50 pixels over 2,000 tracks against cairo stroking the strip",
                        "BM_MapPan/2000/real_time", "BM_MapPanStripCairo_Peer/2000/real_time");
    reporter.PrintGrowth("list pane refresh, 100 -> 10,000 rows", "BM_ListPaneRefresh/100/real_time", 100,
                         "BM_ListPaneRefresh/10000/real_time", 10000);
    reporter.PrintRatio("list pane refresh of 10,000 rows against its sorted tree",
                        "BM_ListPaneRefresh/10000/real_time", "BM_ListSortedTree_Peer/10000/real_time");
    std::filesystem::remove_all(BenchFolder());
    return code;
}
