// The flight profile page on a profile of 1,000 points of a Tessam fixed-wing aircraft: building
// the page, one idle pass with nothing changed, one idle pass after a point's edit (the profile's
// leg figures recomputed and written into the grid), a quick add in the middle (every row rebuilt),
// a sort of the reversed points and an insert-mode paste of 500 rows; and the flight track page on
// a track of 5,000 segments: the refresh of its read-only columns after one edit. The peers are
// the model's own work that each step must pay at least: the leg figures for the idle pass after
// an edit, and the path's properties for the track refresh.

#include "FlightProfileTestSupport.h"

#include "Dravik_View.h"
#include "Dravik_View_FlightProfile.h"
#include "Dravik_View_FlightTrack.h"

#include "KVF/tests/KVFTestSupport.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int NumPoints = 1000;
constexpr int Middle = NumPoints / 2;
constexpr int NumPastedRows = 500;
constexpr int NumTrackSegments = 5000;

std::vector<Dravik_FlightProfileSegment> MakePoints() {
    std::vector<Dravik_FlightProfileSegment> points;
    for (int s = 0; s < NumPoints; ++s)
        points.push_back(Point({s * 100.0, 30.0 + s, 160.0 + s % 50}));
    return points;
}

Dravik_Chunk_FlightProfile *BuildProfile() {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Departure, "T1", {Dravik_PathSegment(NumPoints * 100.0, 0)});
    return AddProfile(aCase, example::TessamFixedWing, MakePoints(), track);
}

// The page of a chunk, built into a window-less root as the text pane would build it.
template <class View> class Page : public KVF_Glyph {
public:
    explicit Page(const Dravik_Chunk &chunk) {
        EnsureFrameworkInitialized();
        TheView.reset(
            static_cast<View *>(Dravik_CreateView(Dravik_ViewId(chunk.GetTypeId(), chunk.GetInstanceId()))));
        AddChild(TheView->CreateViewLoadControls());
        Initialize();
    }
    // The view goes first: it reads its glyph tree, which the glyph's own destructor frees after.
    ~Page() override { TheView.reset(); }
    View &GetView() { return *TheView; }

private:
    std::unique_ptr<View> TheView;
};

void SetPoints(Dravik_Chunk_FlightProfile &profile, const std::vector<Dravik_FlightProfileSegment> &points) {
    Dravik_Chunk_FlightProfile::SegmentArray segments(static_cast<int32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        segments[static_cast<int32_t>(i)] = points[i];
    profile.SetSegments(segments);
}

void BM_BuildPage(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    for (auto _ : state) {
        Page<Dravik_View_FlightProfile> page(*profile);
        benchmark::DoNotOptimize(page.GetView().GetSegmentGrid()->GetNumItemsInControlGrid());
    }
}

void IdlePass(Dravik_View_FlightProfile &view) {
    view.UpdateDynamicViewState();
    view.GetSegmentGrid()->UpdateDynamicViewState();
}

void BM_IdlePass_Unchanged(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    Page<Dravik_View_FlightProfile> page(*profile);
    IdlePass(page.GetView());
    for (auto _ : state)
        IdlePass(page.GetView());
}

// Each edit changes one point's airspeed, so that the leg figures and the read-only cells change.
void EditMiddlePoint(Dravik_Chunk_FlightProfile &profile, int64_t n) {
    Dravik_Chunk_FlightProfile::SegmentArray segments = profile.GetSegments();
    segments[Middle].SetAirspeed(200.0 + static_cast<double>(n % 2));
    profile.SetSegments(segments);
}

void BM_IdlePass_AfterEdit(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    Page<Dravik_View_FlightProfile> page(*profile);
    IdlePass(page.GetView());
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditMiddlePoint(*profile, n++);
        state.ResumeTiming();
        IdlePass(page.GetView());
    }
}

void BM_LegFigures_Peer(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EditMiddlePoint(*profile, n++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(profile->GetSegmentInformation().GetNumElements());
    }
}

void BM_QuickAddInTheMiddle(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    Page<Dravik_View_FlightProfile> page(*profile);
    Dravik_ControlGridGlyph_FlightProfile *grid = page.GetView().GetSegmentGrid();
    for (auto _ : state) {
        grid->SetSelectedItemIndex(Middle);
        grid->GetQuickAddControlGlyph()->SetText("a250");
        grid->AddAtIndex(Middle + 1);
        state.PauseTiming();
        SetPoints(*profile, MakePoints());
        grid->GetTableLayoutGlyph()->DeleteRow(grid->GetTableLayoutGlyph()->GetNumRows() - 1, false);
        grid->CreateAndLoadControls();
        state.ResumeTiming();
    }
}

void BM_Sort(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    std::vector<Dravik_FlightProfileSegment> reversed = MakePoints();
    std::reverse(reversed.begin(), reversed.end());
    SetPoints(*profile, reversed);
    Page<Dravik_View_FlightProfile> page(*profile);
    Dravik_ControlGridGlyph_FlightProfile *grid = page.GetView().GetSegmentGrid();
    for (auto _ : state) {
        grid->SetSelectedItemIndex(0);
        grid->RespondToSortRequest();
        state.PauseTiming();
        SetPoints(*profile, reversed);
        grid->CreateAndLoadControls();
        state.ResumeTiming();
    }
}

// A copy of the profile's first 500 points, all fields, on the clipboard.
void PutCopyOfFirstRows(const Dravik_Chunk_FlightProfile &profile) {
    KV_RegistryFolder root;
    profile.SaveToFolder(root.AddFolder("CopiedChunk"));
    KV_SetUID(&root, "CopiedChunkTypeId", profile.GetTypeId());
    KV_SetInt32(&root, "FirstRowIndexCopied", 0);
    KV_SetInt32(&root, "NumRowsCopied", NumPastedRows);
    KV_RegistryItemSequence *fields = root.AddSequence("FieldIndexesCopied");
    for (int32_t f = 0; f < Dravik_ControlGridGlyph_FlightProfile::NumFields; ++f)
        fields->AddItem(new KV_RegInt32(f));
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), root, "MulticellClipboardSupport",
                                         KV_UID(KV_String("4478-8969-0961-0c6f-e6b3-eb1f-b0ee-2ac2")));
    KVR_Clipboard::SetContents(text);
}

void BM_PasteInsert500(benchmark::State &state) {
    Dravik_Chunk_FlightProfile *profile = BuildProfile();
    PutCopyOfFirstRows(*profile);
    Page<Dravik_View_FlightProfile> page(*profile);
    Dravik_ControlGridGlyph_FlightProfile *grid = page.GetView().GetSegmentGrid();
    for (auto _ : state) {
        grid->SetSelectedItemIndex(Middle);
        grid->MulticellPaste_InsertMode();
        state.PauseTiming();
        SetPoints(*profile, MakePoints());
        KVF_TableLayoutGlyph *table = grid->GetTableLayoutGlyph();
        while (table->GetNumRows() - 1 > NumPoints)
            table->DeleteRow(table->GetNumRows() - 1, false);
        grid->CreateAndLoadControls();
        state.ResumeTiming();
    }
    state.counters["rows_after"] = static_cast<double>(NumPoints + NumPastedRows);
}

Dravik_Chunk_FlightTrack *BuildTrack() {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    Dravik_Path path(NumTrackSegments);
    for (int32_t i = 0; i < NumTrackSegments; ++i)
        path.SetSegment(i, Dravik_PathSegment(300.0 + i % 7, i % 3 == 0 ? 10.0 : 0.0));
    track->SetPath(path);
    return track;
}

void BM_TrackReadOnlyColumnsAfterEdit(benchmark::State &state) {
    Dravik_Chunk_FlightTrack *track = BuildTrack();
    Page<Dravik_View_FlightTrack> page(*track);
    Dravik_ControlGridGlyph_FlightTrack *grid = page.GetView().GetSegmentGrid();
    grid->UpdateDynamicViewState();
    KVPUxKVF_ValueWithUnitsInputGlyph *edited =
        grid->GetInput(NumTrackSegments / 2, Dravik_ControlGridGlyph_FlightTrack::Field_Distance);
    int64_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edited->SetValue(400.0 + static_cast<double>(n++ % 2));
        state.ResumeTiming();
        grid->UpdateDynamicViewState();
    }
}

void BM_TrackPathProperties_Peer(benchmark::State &state) {
    Dravik_Chunk_FlightTrack *track = BuildTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(track->GetPath().CalculateProperties(track->GetCursor_Start()).GetLength());
}
} // namespace

BENCHMARK(BM_BuildPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePass_Unchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdlePass_AfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegFigures_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickAddInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteInsert500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackReadOnlyColumnsAfterEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackPathProperties_Peer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
