// The case editor's two panes a person watches after every action, on the headless display:
// - MapRedraw: the map pane, as the main window's client at 1600 x 1000, redrawn whole over a case
//   of 200, 1,000 and 2,000 flight tracks, every track shown as an annotation, over a shapefile
//   layer of 2,000 ten-point roads; beside it the same window redrawn over the shapefile layer alone.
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
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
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
#include "KV_CountedPtr.h"

#include <filesystem>
#include <memory>
#include <string>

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

// Roads of ten points wandering over a 30 km square of the site's plane, in storage coordinates.
fs::path WriteRoads(Dravik_Case &aCase) {
    const KVGIS_CoordinateSystemTransformation toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> roads(NumRoads);
    for (int i = 0; i < NumRoads; ++i) {
        KVCG_Line line(10);
        line.BeginSegment();
        double x = (i * 7919) % 30000 - 15000.0, y = (i * 104729) % 30000 - 15000.0;
        for (int k = 0; k < 10; ++k, x += 300 + (i * k) % 200, y += ((i + k) % 7 - 3) * 150.0)
            line.AddPoint(toStoreage.Transform(KV_Point<double>(x, y)));
        line.EndSegment();
        roads[i] = {line, KVADT_Record()};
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
        fs::create_directories(SONDREL_BINARY_DIR "/demo");
        W32SI_SaveScreenPng(SONDREL_BINARY_DIR "/demo/dravik_panes_bench_map.png", nullptr);
    }
}
void BM_MapRedraw(benchmark::State &state) {
    MapRedraw(state, true);
}
void BM_MapRedrawRoadsAlone_Peer(benchmark::State &state) {
    MapRedraw(state, false);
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
    reporter.PrintGrowth("list pane refresh, 100 -> 10,000 rows", "BM_ListPaneRefresh/100/real_time", 100,
                         "BM_ListPaneRefresh/10000/real_time", 10000);
    reporter.PrintRatio("list pane refresh of 10,000 rows against its sorted tree",
                        "BM_ListPaneRefresh/10000/real_time", "BM_ListSortedTree_Peer/10000/real_time");
    std::filesystem::remove_all(BenchFolder());
    return code;
}
