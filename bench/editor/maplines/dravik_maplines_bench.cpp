// Flight profiles and tracks on the map as the case grows: N profiles (10, 100, 1,000) of four
// labelled points on N tracks of a leg, a turn and a leg, spread over an 8 by 5 km map rendered onto
// a 200 x 125 mm bitmap at 4 pixels a millimetre, every track and profile with its segment table.
// RenderEdited times one interactive render with the first profile edited and every other track
// and profile as annotations (the edited profile's labels placed against what is drawn, its table
// corner chosen); RenderEditedWithoutLabels is its peer, the same render with the labels switched
// off, so the ratio of the two is the cost of label placement. DragMove times one move of a
// dragged profile point (the change while dragging) followed by the repaint.

#include "Dravik_Case.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_SubsystemManager.h"
#include "MapLinesTestSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct MapCase {
    Dravik_PictureOptions Options;
    Dravik_Chunk_FlightProfile *Edited = nullptr;
};

MapCase MakeCase(int n, bool labels) {
    FreshLinesCase();
    Dravik_Chunk_PlotOptions *plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    for (bool profiles : {true, false}) {
        Dravik_TableDisplayOptions table =
            profiles ? plot->GetTableOptions_ProfileSegments() : plot->GetTableOptions_TrackSegments();
        table.Show = true;
        table.ShowOnlyWhenPrinting = false;
        profiles ? plot->SetTableOptions_ProfileSegments(table) : plot->SetTableOptions_TrackSegments(table);
    }
    MapCase made;
    made.Options.Interactive = true;
    const int columns = int(std::ceil(std::sqrt(double(n))));
    for (int i = 0; i < n; ++i) {
        const double x = -3500 + 7000.0 * (i % columns) / columns,
                     y = -2200 + 4000.0 * (i / columns) / columns;
        const Dravik_Chunk_Runway *runway = AddRunwayAt({x, y}, {x, y + 200});
        const Dravik_Chunk_FlightTrack *track =
            AddTrackOn(runway, Dravik_FlightTrackType_Departure, {{1500, 0}, {300, 90}, {1000, 0}});
        Dravik_Chunk_FlightProfile *profile = AddProfileOn(track, {200, 900, 1700, 2600});
        if (i == 0) {
            made.Edited = profile;
            made.Options.AddElement(profile->GetInstanceId(), Dravik_PlotPriority_SingleInstance);
        } else {
            made.Options.AddElement(profile->GetInstanceId(), Dravik_PlotPriority_Annotation);
        }
        made.Options.AddElement(track->GetInstanceId(), Dravik_PlotPriority_Annotation);
    }
    plot->SetFlightProfiles_ShowLabels(labels);
    return made;
}

const KVCG_BBox View(-4000, -2500, 8000, 5000);

void Render(benchmark::State &state, bool labels) {
    const MapCase made = MakeCase(int(state.range(0)), labels);
    MapImage image(View, KVPIC_Canvas::Destination_Screen);
    for (auto _ : state)
        image.Render(made.Options);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RenderEdited(benchmark::State &state) {
    Render(state, true);
}
void RenderEditedWithoutLabels(benchmark::State &state) {
    Render(state, false);
}

void DragMove(benchmark::State &state) {
    const MapCase made = MakeCase(int(state.range(0)), true);
    MapImage image(View, KVPIC_Canvas::Destination_Screen);
    image.Render(made.Options);
    double distance = 900;
    for (auto _ : state) {
        distance = distance == 900 ? 950 : 900;
        Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeDataWhileDragging);
        Dravik_Chunk_FlightProfile::SegmentArray points = made.Edited->GetSegments();
        points[1].SetDistance(distance);
        made.Edited->SetSegments(points);
        Dravik_NoteUserAction_After(Dravik_UserAction_ChangeDataWhileDragging);
        image.Render(made.Options);
    }
}

} // namespace

BENCHMARK(RenderEdited)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderEditedWithoutLabels)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(DragMove)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
