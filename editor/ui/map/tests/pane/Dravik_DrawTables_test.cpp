/*
 * These tests check a table drawn in a corner of the map: which options apply to it, which corner
 * it takes, and the text of its document. The option and text tests call the drawing functions
 * directly and compare what they return. The others draw a flight track into an in-memory image
 * and judge by colour: the fixture paints the table's background yellow and the label lines
 * magenta, so counting pixels tells where each landed. They work on the current case, which is
 * shared state, so the fixture makes it anew before and after a test.
 */
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_DrawTables.h"
#include "Dravik_FlightSymbolContexts.h"
#include "Dravik_Symbols.h"
#include "MapLinesTestSupport.h"

#include "KVFO_DocumentStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

using Location = Dravik_TableDisplayOptions::TableLocationType;

// Each row gives the plot's options and the object's own, then the result expected from combining
// them. The fifth row has the object ask for the table with Show 1 and still expects it hidden, so
// the printing rule has the last word over the object's choice.
TEST(CornerTableOptions, TheObjectsOwnOptionsOverrideThePlotsAndPrintingOnlyHidesOnScreen) {
    const struct {
        const char *what;
        bool printing, plotShow, onlyWhenPrinting;
        // In the rows, Show is 0 to follow the plot, 1 to show and 2 to hide. The next number
        // decides whether the object's title counts: the first row carries "own" with 0 and still
        // expects "plot". A last number of 5 leaves the corner to the plot, while 2 replaces it.
        Dravik_ObjectSpecificTableDisplayOptions object;
        bool show;
        const char *title;
        int32_t location;
    } cases[] = {
        {"the plot's options", true, true, false, {0, 0, "own", 5}, true, "plot", 4},
        {"the object shows", true, false, false, {1, 0, "", 5}, true, "plot", 4},
        {"the object hides", true, true, false, {2, 0, "", 5}, false, "plot", 4},
        {"its own title and corner", true, true, false, {0, 1, "own", 2}, true, "own", 2},
        {"only when printing, on screen, even when the object shows",
         false,
         true,
         true,
         {1, 0, "", 5},
         false,
         "plot",
         4},
        {"only when printing, printed", true, true, true, {0, 0, "", 5}, true, "plot", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The automatic location set here is the 4 that the rows expect whenever the object names
        // no corner.
        Dravik_TableDisplayOptions plot(
            c.plotShow, "plot", Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
        plot.ShowOnlyWhenPrinting = c.onlyWhenPrinting;
        const Dravik_TableDisplayOptions used =
            Dravik_DrawTables_ComputeTableOptionsToUse(c.printing, plot, c.object);
        EXPECT_EQ(used.Show, c.show);
        EXPECT_EQ(Str(used.Title), c.title);
        EXPECT_EQ(used.Location, c.location);
    }
}

struct CornerTableTest : ::testing::Test {
    void SetUp() override {
        FreshLinesCase();
        // Fetched after the case is made anew, because the options belong to the current case.
        plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        plot->SetFlightTracks_LabelLineColor(KVR_Magenta);
        Dravik_TableDisplayOptions table(
            true, "Track {Name}", Dravik_TableDisplayOptions::TableLocation_AutomaticallySelectBestLocation);
        // With this left on, the tests that draw to a screen canvas would find no table.
        table.ShowOnlyWhenPrinting = false;
        table.BackgroundColor = KVR_Yellow;
        plot->SetTableOptions_TrackSegments(table);
    }
    void TearDown() override { FreshLinesCase(); }

    // Edits a copy and writes it back, as the change reaches the plot only through the setter. The
    // parameter is a plain function pointer, so the lambdas passed in can't capture.
    void SetTable(void (*change)(Dravik_TableDisplayOptions &)) {
        Dravik_TableDisplayOptions table = plot->GetTableOptions_TrackSegments();
        change(table);
        plot->SetTableOptions_TrackSegments(table);
    }

    Dravik_Chunk_PlotOptions *plot = nullptr;
    // 40 m a millimetre: the canvas is 200 x 125 mm.
    KVCG_BBox view{-4000, -2500, 8000, 5000};
};

// The corner whose 20 x 12 mm box holds the most table background, or -1 for none.
int TableCorner(const MapImage &image) {
    // At 40 m a millimetre this box covers 800 x 480 m, so the lower left one spans x from -4000
    // to -3200 and y from -2500 to -2020.
    const int w = 20 * MapImage::PixelsPerMillimeter, h = 12 * MapImage::PixelsPerMillimeter;
    const int W = MapImage::Width - 1, H = MapImage::Height - 1;
    // Device y grows downwards: the lower corners are at the bottom rows.
    const int counts[4] = {image.Count(0, H - h, w, H, KVR_Yellow),
                           image.Count(W - w, H - h, W, H, KVR_Yellow), image.Count(0, 0, w, h, KVR_Yellow),
                           image.Count(W - w, 0, W, h, KVR_Yellow)};
    // The index is the corner number: 0 lower left, 1 lower right, 2 upper left, 3 upper right. A
    // table reaching into two boxes counts for the one holding more of it, and equal counts give
    // the lower number.
    const int *best = std::max_element(counts, counts + 4);
    return *best > 0 ? int(best - counts) : -1;
}

// The start point decides which corner the track covers. From (-3800, -2400) it begins inside the
// lower left box, so corner 1 is expected. From (3600, 1000) the 1200 m leg ends at y 2200, inside
// the upper right box, yet corner 3 is still expected because it is fixed. The last row expects
// corner 0 under the very track that moves an automatic table to corner 1, so the fallback there
// is a fixed corner, not the automatic choice.
TEST_F(CornerTableTest, AnAutomaticTableTakesTheLeastCoveredCornerTheFirstOfEqualOnes) {
    const struct {
        const char *what;
        KV_Point<double> start;
        Location plotLocation;
        int32_t objectShow, objectLocation;
        int corner;
    } cases[] = {
        {"nothing under any corner: the first", {0, -500}, Location(4), 0, 5, 0},
        {"a track in the lower left: the next free one", {-3800, -2400}, Location(4), 0, 5, 1},
        {"a track in the lower right: the first", {3600, -2400}, Location(4), 0, 5, 0},
        {"a fixed corner is taken even when covered", {3600, 1000}, Location(3), 0, 5, 3},
        {"the object's own corner", {0, -500}, Location(4), 0, 2, 2},
        {"the object hides it", {0, -500}, Location(4), 2, 5, -1},
        // Damaged files: a stored corner outside the list.
        {"an object's corner out of range is the plot's", {-3800, -2400}, Location(4), 0, 9, 1},
        {"a plot corner out of range is the track table's default", {-3800, -2400}, Location(7), 0, 5, 0},
    };
    // None of these fails an assertion.
    const KV_BadAssertActionType previous = KV_GetBadAssertAction();
    // Makes a failed assertion throw, so that the EXPECT_NO_THROW around the rendering sees it.
    // The setting is global and is put back after the loop.
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from a new case, or the tracks of earlier rows would still be in it.
        // SetUp then restores the colours and the table options that the pixel counts depend on.
        FreshLinesCase();
        SetUp();
        plot = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
        Dravik_TableDisplayOptions table = plot->GetTableOptions_TrackSegments();
        table.Location = c.plotLocation;
        plot->SetTableOptions_TrackSegments(table);
        const Dravik_Chunk_Runway *runway = AddRunwayAt(c.start, {c.start.x, c.start.y + 100});
        // A northbound leg of 1200 m and a full circle of 150 m radius keep the track compact, so
        // it doesn't spread into other corners.
        Dravik_Chunk_FlightTrack *track =
            AddTrackOn(runway, Dravik_FlightTrackType_ClosedPattern, {{1200, 0}, {150, 360}});
        Dravik_ObjectSpecificTableDisplayOptions own;
        own.Show = c.objectShow;
        own.Location = c.objectLocation;
        track->SetLocalTrackTableOptions(own);
        MapImage image(view, KVPIC_Canvas::Destination_Screen);
        EXPECT_NO_THROW(image.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false));
        EXPECT_EQ(TableCorner(image), c.corner);
    }
    KV_SetBadAssertAction(previous);
}

// The object asks for the table with Show 1, so its absence on the screen comes from the plot's
// printing rule alone. On paper no corner is covered by the track from the origin, which gives the
// first one, 0.
TEST_F(CornerTableTest, ShownOnlyWhenPrintingTheTableAppearsOnPaperAlone) {
    SetTable([](Dravik_TableDisplayOptions &t) { t.ShowOnlyWhenPrinting = true; });
    const Dravik_Chunk_Runway *runway = AddRunwayAt({0, 0}, {0, 100});
    Dravik_Chunk_FlightTrack *track = AddTrackOn(runway, Dravik_FlightTrackType_Departure, {{1000, 0}});
    Dravik_ObjectSpecificTableDisplayOptions own;
    own.Show = 1;
    track->SetLocalTrackTableOptions(own);
    for (auto destination : {KVPIC_Canvas::Destination_Screen, KVPIC_Canvas::Destination_Printer}) {
        MapImage image(view, destination);
        image.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false);
        EXPECT_EQ(TableCorner(image), destination == KVPIC_Canvas::Destination_Printer ? 0 : -1);
    }
}

// The table's box in device pixels: the extent of its background.
struct PixelBox {
    // The box starts inside out, so the first matching pixel sets all four sides. If none matches,
    // x1 stays -1, which callers can test for.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
// Scans the whole image; the returned sides are inclusive pixel positions.
PixelBox Extent(const MapImage &image, KVR_Color color) {
    PixelBox b;
    for (int y = 0; y < MapImage::Height; ++y)
        for (int x = 0; x < MapImage::Width; ++x)
            if (image.Pixel(x, y) == color) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            }
    return b;
}

// Three renderings build on each other: the first measures the table, the second draws the leg
// just above it, and the third repeats that with the table hidden. Only the table differs between
// the last two, so it must be what sends the label north.
TEST_F(CornerTableTest, LabelsPlacedAfterTheTableKeepOffIt) {
    SetTable([](Dravik_TableDisplayOptions &t) {
        t.Location = Dravik_TableDisplayOptions::TableLocation_LowerLeftCorner;
    });
    // An eastbound leg; its length label goes to its right (south) while that is free.
    Dravik_Chunk_Runway *runway = AddRunwayAt({-3000, 1000}, {-2900, 1000});
    Dravik_Chunk_FlightTrack *track = AddTrackOn(runway, Dravik_FlightTrackType_ClosedPattern, {{1200, 0}});
    MapImage image(view, KVPIC_Canvas::Destination_Screen);
    image.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false);
    const PixelBox table = Extent(image, KVR_Yellow);
    ASSERT_GE(table.x1, 0) << "the table is drawn";

    // Moved to run 1 mm above the table, over its width: the south side is the table's.
    const double metresPerPixel = 40.0 / MapImage::PixelsPerMillimeter;
    // Device rows count downwards, so Height minus y0 is the height of the table's top above the
    // canvas's lower edge. With a top 10 mm up, the leg runs at 11 mm, which is 440 m above
    // view.y, at y = -2060.
    const double y = view.y + (MapImage::Height - table.y0 + MapImage::PixelsPerMillimeter) * metresPerPixel;
    // Four millimetres are 160 m, so the leg starts at x = -3840 and, being 1200 m long, has its
    // middle at -3240.
    const double x = view.x + 4 * MapImage::PixelsPerMillimeter * metresPerPixel;
    // The runway keeps its ends in storeage coordinates, so the plane points must be converted
    // before they are set.
    const KVGIS_CoordinateSystemTransformation toStoreage =
        Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase());
    runway->SetLocation_End1(toStoreage.Transform(KV_Point<double>(x, y)));
    runway->SetLocation_End2(toStoreage.Transform(KV_Point<double>(x + 100, y)));
    // Looks in a band 120 pixels wide around the leg's middle, from 8 to 24 pixels below it. South
    // is the larger device y; the 8 pixels keep the band clear of the leg.
    const auto south = [&](const MapImage &i) {
        const POINT mid = i.OfPlane({x + 600, y});
        return i.Count(mid.x - 60, mid.y + 8, mid.x + 60, mid.y + 24, KVR_Magenta);
    };
    const auto north = [&](const MapImage &i) {
        const POINT mid = i.OfPlane({x + 600, y});
        return i.Count(mid.x - 60, mid.y - 24, mid.x + 60, mid.y - 8, KVR_Magenta);
    };
    MapImage withTable(view, KVPIC_Canvas::Destination_Screen);
    withTable.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false);
    EXPECT_EQ(south(withTable), 0);
    EXPECT_GT(north(withTable), 0);

    Dravik_ObjectSpecificTableDisplayOptions hidden;
    // 2 hides the table for this track, whatever the plot says.
    hidden.Show = 2;
    track->SetLocalTrackTableOptions(hidden);
    MapImage without(view, KVPIC_Canvas::Destination_Screen);
    without.Render(track->GetInstanceId(), Dravik_PlotPriority_SingleInstance, false);
    EXPECT_GT(south(without), 0);
    EXPECT_EQ(north(without), 0);
}

// The track's name holds markup characters itself, so the first row also proves that text put in
// for {Name} is escaped, not just the title around it. Its expected text ends right at the closing
// tag, which shows that the trailing blanks are gone.
TEST_F(CornerTableTest, TheTitleIsWrittenEscapedAndABlankOneGivesNoTitleParagraph) {
    const Dravik_Chunk_Runway *runway = AddRunwayAt({0, 0}, {0, 100});
    Dravik_Chunk_FlightTrack *track = AddTrackOn(runway, Dravik_FlightTrackType_Departure, {{1000, 0}});
    track->SetInstanceName("T<1>");
    Dravik_DocumentStreamContentCompiler_FlightTrackContext compiler(track, true);
    const struct {
        const char *title;
        bool titleParagraph;
        const char *contains;
    } cases[] = {
        {"  A < B & {Name}  ", true, "A &#60; B &#38; T&#60;1&#62;</kvfo_para>"},
        {"   ", false, ""},
        {"", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Dravik_TableDisplayOptions options(true, c.title, Location(4));
        const std::string text =
            Str(Dravik_DrawTables_GetTableDocumentText(options, "{TrackSegmentTable}", &compiler));
        // The centred justification serves as the sign of a title paragraph.
        EXPECT_EQ(text.find("justification='center'") != std::string::npos, c.titleParagraph);
        EXPECT_NE(text.find(c.contains), std::string::npos) << text;
        EXPECT_EQ(text.find("{TrackSegmentTable}"), std::string::npos) << "the table symbol is replaced";
        // The document reads.
        KVFO_DocumentStream stream;
        // Assigns through the string base, replacing just the stream's text, so that GetDocument
        // parses what was generated.
        static_cast<KV_String &>(stream) = KV_String(text.c_str());
        EXPECT_NO_THROW(stream.GetDocument());
    }
}

} // namespace
