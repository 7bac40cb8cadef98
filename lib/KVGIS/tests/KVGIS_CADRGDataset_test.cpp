// CADRG maps: the synthetic map of make_cadrg.py read from its plain and its NITF-wrapped table of
// contents, its frames decoded to the generator's palette indices in both byte orders and both
// wrappings, the colours changed by brightness and contrast, the frames that meet a view decoded
// and drawn, and every check of the table and of the frame files reported once with the frame
// left as a placeholder.

#include "KVGISCADRGTestSupport.h"

#include "KVGIS_ExternalTools.h"
#include "KVIMGPRO_Filters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

using namespace KVGISCADRGTest;

// A report is one string, its title and its text parted by '|'. The tests ask for
// rfind(MapErrorTitle, 0) == 0, which holds only when the report begins with this title. A missing
// table of contents is reported under another title.
constexpr char MapErrorTitle[] = "Error reading CADRG map|";

// The position in Frames() is also the frame's index in the dataset, as the first test checks name
// by name. Callers pass the result straight to GetFrameFile, so the name must be one that Frames()
// holds.
int32_t FrameIndex(const char *name) {
    for (size_t i = 0; i < Frames().size(); ++i)
        if (std::string(Frames()[i].Name) == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Every pixel of a decoded frame against the known picture; the absent subframe reads 216.
void ExpectKnownPicture(const KVIMG_Image &image, const FrameInfo &frame, bool withAbsentSubframe) {
    // Size and depth are settled first because the scan-line reads below rely on them. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(image.GetWidth(), FramePixels);
    ASSERT_EQ(image.GetHeight(), FramePixels);
    ASSERT_EQ(image.GetBitsPerPixel(), 8);
    const int32_t x0 = frame.Column * FramePixels, y0 = (1 - frame.Row) * FramePixels;
    int32_t wrong = 0;
    // The count is tested once per image row, and the inner test caps the messages at five, so a
    // wholly wrong frame gives five failures instead of one for every pixel.
    for (int32_t y = 0; y < FramePixels && wrong < 5; ++y) {
        // Image rows count from the bottom; the picture's from the north.
        const uint8_t *row = image.Get8BPPScanLine_ReadOnly(FramePixels - 1 - y);
        for (int32_t x = 0; x < FramePixels; ++x) {
            // Subframes are 256 pixels square and counted from the north-west here, as x and y
            // are: pixel (300, 10) lies in subframe column 1, row 0.
            const bool absent = withAbsentSubframe && x / 256 == AbsentColumn && y / 256 == AbsentRow;
            const uint8_t expected =
                absent ? KVGIS_CADRGDataset::AbsentSubframePaletteIndex : PictureIndex(x0 + x, y0 + y);
            if (row[x] != expected && ++wrong <= 5)
                ADD_FAILURE() << frame.Name << " pixel (" << x << ", " << y
                              << " from the north): " << int(row[x]) << ", expected " << int(expected);
        }
    }
}

// Adds nothing to the base fixture but a suite name for the tests below.
class CADRGDatasetTest : public CADRGTest {};

TEST_F(CADRGDatasetTest, PlainAndNITFWrappedTablesOfContentsReadTheSameMap) {
    // The plain pass has to come first: the loop switches to the NITF table and has no step that
    // switches back.
    for (const bool nitf : {false, true}) {
        SCOPED_TRACE(nitf ? "NITF, big-endian" : "plain, little-endian");
        if (nitf)
            UseNITFTableOfContents();
        ReportedErrors().clear();
        const KVGIS_CADRGDataset d(Options());
        // The streamed message is evaluated only when the assertion fails, that is when the list
        // has an entry, so [0] does not index an empty list. The same form is used throughout.
        ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];

        ASSERT_EQ(d.GetNumBoundaryRectangles(), 2);
        const auto &r = d.GetBoundaryRectangle(0);
        EXPECT_EQ(Str(r.ProductDataType), "CADRG");
        EXPECT_EQ(Str(r.CompressionRatio), "55:1");
        EXPECT_EQ(Str(r.Scale), "1:250K");
        EXPECT_EQ(Str(r.Producer), "SYNTH");
        EXPECT_EQ(r.Zone, '3');
        EXPECT_TRUE(r.IsUsed);
        EXPECT_NEAR(r.BoundingBox.x, 10, 1e-12);
        EXPECT_NEAR(r.BoundingBox.y, 50, 1e-12);
        EXPECT_NEAR(r.BoundingBox.width, 0.5, 1e-12);
        EXPECT_NEAR(r.BoundingBox.height, 0.4, 1e-12);
        EXPECT_EQ(r.NumColumns, 2);
        EXPECT_EQ(r.NumRows, 2);
        // One pixel in degrees: the box of 0.5 by 0.4 holds 2 by 2 frames, so a frame spans 0.25
        // by 0.2, divided here by its pixels.
        EXPECT_NEAR(r.Interval.x, 0.25 / FramePixels, 1e-15);
        EXPECT_NEAR(r.Interval.y, 0.2 / FramePixels, 1e-15);
        EXPECT_EQ(r.Resolution, KV_Point<double>(150, 150));

        // The polar rectangle is indexed but never drawn and does not widen the map.
        const auto &polar = d.GetBoundaryRectangle(1);
        EXPECT_EQ(polar.Zone, '-');
        EXPECT_FALSE(polar.IsUsed);
        // Compared exactly, not within a tolerance: with one used rectangle the map's box must be
        // that rectangle's own values.
        EXPECT_EQ(d.GetBoundingBox(), r.BoundingBox);

        ASSERT_EQ(d.GetNumFrameFiles(), 4);
        for (size_t i = 0; i < Frames().size(); ++i) {
            const auto &f = d.GetFrameFile(static_cast<int32_t>(i));
            EXPECT_EQ(Str(f.FileName), std::string("FRAMES/") + Frames()[i].Name);
            EXPECT_EQ(f.FrameLocationColumn, Frames()[i].Column);
            EXPECT_EQ(f.FrameLocationRow, Frames()[i].Row);
            // Columns count eastwards and rows northwards from the south-west corner, so the frame
            // at column 1, row 1 starts at 10.25, 50.2.
            EXPECT_NEAR(f.West, MapWest + Frames()[i].Column * FrameWidth, 1e-12);
            EXPECT_NEAR(f.South, MapSouth + Frames()[i].Row * FrameHeight, 1e-12);
            EXPECT_NEAR(f.Width, FrameWidth, 1e-12);
            EXPECT_NEAR(f.Height, FrameHeight, 1e-12);
            // Building the dataset indexes the frames without decoding them; LoadFrameFile or Draw
            // does that later.
            EXPECT_FALSE(f.Loaded);
            // Compared by address: the lookup by column and row must give the dataset's own frame
            // record, not an equal one.
            EXPECT_EQ(d.GetFrameAt(r, Frames()[i].Column, Frames()[i].Row), &f);
        }
    }
}

TEST_F(CADRGDatasetTest, FramesDecodeToTheGeneratorsPaletteIndicesInBothByteOrdersAndWrappings) {
    const KVGIS_CADRGDataset d(Options());
    for (size_t i = 0; i < Frames().size(); ++i) {
        const auto &f = d.GetFrameFile(static_cast<int32_t>(i));
        // Loading works through a const dataset and a const reference: the record is filled in
        // place, so f shows the flag and the image afterwards without being fetched again.
        d.LoadFrameFile(f);
        EXPECT_TRUE(f.Loaded);
        // Only the fourth frame, C1R1NILE.TL1, has a subframe left out; in the others every pixel
        // must match the picture.
        ExpectKnownPicture(f.Image, Frames()[i], i == 3);
    }
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
}

TEST_F(CADRGDatasetTest, ColourTablesTakeTheFirstPrimaryColormapAndTheMapsBrightnessAndContrast) {
    struct Case {
        double Brightness, Contrast;           // as given
        double TableBrightness, TableContrast; // as the table is made
    };
    // Values beyond 100 either way are clamped before the table is made: 150 and -300 must give
    // the same colours as 100 and -100. The huge pair shows that the clamp comes before any
    // narrowing could spoil the value.
    const Case cases[] = {{0, 0, 0, 0}, {30, -70, 30, -70}, {150, -300, 100, -100}, {-1e9, 1e9, -100, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Brightness << ", " << c.Contrast);
        const KVGIS_CADRGDataset d(Options(c.Brightness, c.Contrast));
        const KV_Array<uint8_t> table =
            KVIMG_ChangeBrightnessAndContrast_GetConversionTable(c.TableBrightness, c.TableContrast);
        // The table maps one channel value to another, so a colour is converted by three separate
        // lookups.
        auto converted = [&](KVR_Color k) {
            return KVR_Color(table[k.GetRed()], table[k.GetGreen()], table[k.GetBlue()]);
        };
        // 216 colours after a grey table of another id, the 217-colour table after it unused.
        const auto &first = d.GetFrameFile(FrameIndex("C0R1NIBE.TL1"));
        d.LoadFrameFile(first);
        KVIMG_Palette p = first.Image.GetPalette();
        // The file's table has 216 colours, yet the palette needs a 217th, since absent subframes
        // are written as index 216. The check also guards the indexing below.
        ASSERT_EQ(p.GetNumColors(), 217);
        for (int32_t i = 0; i < 216; ++i)
            ASSERT_EQ(p[i], converted(CubeColor(i))) << i;
        // Compared with plain black and not with converted(black): the entry added for absent
        // subframes does not go through the brightness and contrast table.
        EXPECT_EQ(p[216], KVR_Black);
        // 217 colours: the last is the file's own.
        const auto &last = d.GetFrameFile(FrameIndex("C1R1NILE.TL1"));
        d.LoadFrameFile(last);
        p = last.Image.GetPalette();
        EXPECT_EQ(p[5], converted(CubeColor(5)));
        // Here entry 216 comes from the file, so it is converted like the rest and not replaced by
        // black.
        EXPECT_EQ(p[216], converted(KVR_Color(255, 0, 255)));
        EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    }
}

TEST_F(CADRGDatasetTest, AColormapOfTheWrongSizeIsPassedOverForTheNextPrimaryOne) {
    // The 216-colour table made 215 long: the 217-colour table after it is the primary one.
    Apply(SetInt("FRAMES/C0R1NIBE.TL1", "c135_count_1", 215));
    const KVGIS_CADRGDataset d(Options());
    const auto &f = d.GetFrameFile(FrameIndex("C0R1NIBE.TL1"));
    d.LoadFrameFile(f);
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    // Entry 216 tells which table was taken: the 216-colour one would leave black there, the
    // 217-colour one has its own magenta. Entry 7 is the same cube colour in both, which shows
    // that the rest was read in place.
    EXPECT_EQ(f.Image.GetPalette()[216], KVR_Color(255, 0, 255));
    EXPECT_EQ(f.Image.GetPalette()[7], CubeColor(7));
}

// --- drawing ---

struct DrawnFrames {
    // Placeholders count as well, so a damaged frame that meets the view still adds one.
    int32_t Images = 0;
    // Flags in table order, copied after the drawing. They belong to the dataset and stay set, so
    // a second view of the same dataset also shows the frames loaded by the first.
    std::vector<bool> Loaded;
};

DrawnFrames DrawView(const KVGIS_CADRGDataset &d, const KVGIS_BBox &longLatView) {
    // The view is given in long-lat but the canvas works in the map projection, so the box is
    // converted before the picture is made.
    auto picture = ViewCanvas(ProjectionBox(longLatView));
    KVGIS_Canvas canvas(*picture, MapProjection());
    d.Draw(canvas);
    DrawnFrames drawn;
    for (const auto &p : picture->Pictures)
        drawn.Images += std::string(p.Kind) == "image";
    for (int32_t i = 0; i < d.GetNumFrameFiles(); ++i)
        drawn.Loaded.push_back(d.GetFrameFile(i).Loaded);
    // The canvas is back in the projection when the map is drawn.
    EXPECT_EQ(canvas.GetCoordinateSystem(), MapProjection());
    return drawn;
}

TEST_F(CADRGDatasetTest, OnlyTheFramesThatMeetTheViewAreDecodedAndDrawn) {
    struct Case {
        const char *What;
        KVGIS_BBox View;
        std::vector<bool> Loaded; // in table order: C0R0, C1R0, C0R1, C1R1
    };
    const Case cases[] = {
        {"the whole map", KVGIS_BBox(9.9, 49.9, 0.7, 0.6), {true, true, true, true}},
        {"inside the south-west frame", KVGIS_BBox(10.05, 50.05, 0.1, 0.1), {true, false, false, false}},
        {"across the northern row", KVGIS_BBox(10.2, 50.25, 0.1, 0.1), {false, false, true, true}},
        {"west of the map", KVGIS_BBox(9.0, 50.0, 0.5, 0.4), {false, false, false, false}},
        {"the polar rectangle only", KVGIS_BBox(-9.9, 85.1, 0.5, 0.5), {false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // A new dataset for each case, because Loaded flags are not cleared between drawings.
        // Frames meet at 10.25 east and 50.2 north: the northern view spans 10.2 to 10.3 by 50.25
        // to 50.35, so it touches both upper frames and neither lower one.
        const KVGIS_CADRGDataset d(Options());
        const DrawnFrames drawn = DrawView(d, c.View);
        EXPECT_EQ(drawn.Loaded, c.Loaded);
        EXPECT_EQ(drawn.Images, std::count(c.Loaded.begin(), c.Loaded.end(), true));
    }
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
}

TEST_F(CADRGDatasetTest, AFrameIsDrawnOverItsRectangleWidenedByNineTenthsOfAPixel) {
    const KVGIS_CADRGDataset d(Options());
    // Well inside the south-west frame, so that one picture is drawn and Pictures[0] is known to
    // be that frame.
    const KVGIS_BBox view(10.05, 50.05, 0.1, 0.1);
    auto picture = ViewCanvas(ProjectionBox(view));
    KVGIS_Canvas canvas(*picture, MapProjection());
    d.Draw(canvas);
    ASSERT_EQ(picture->Pictures.size(), 1u);
    const auto &drawn = picture->Pictures[0];
    // The image's corners back in long-lat: the anchor is its lower-left device corner.
    auto toLongLat = [&](KVPIC_Point device) {
        const KVPIC_Point mm = picture->ToCanvas(device);
        const KVGIS_Point projected = picture->GetCanvasToUserTransformation().Transform(mm);
        return KVGIS_Transform(projected, MapProjection(), KVGIS_GetWGS84LongLatCoordinateSystem());
    };
    const KVGIS_Point a = toLongLat(drawn.Anchor);
    // Device y grows downwards, so the corner opposite the lower-left anchor is found by adding
    // the width and subtracting the height.
    const KVGIS_Point b =
        toLongLat(KVPIC_Point(drawn.Anchor.x + drawn.Size.x, drawn.Anchor.y - drawn.Size.y));
    // Nine tenths of a pixel on each side. With six subframes of 256 pixels a frame is 1536
    // across, so dx is 0.9 * 0.25 / 1536, about 0.000146 degrees, and dy about 0.000117. Both are
    // over a hundred times the tolerance below, so a box that was not widened would fail.
    const double dx = 0.9 * FrameWidth / FramePixels, dy = 0.9 * FrameHeight / FramePixels;
    // The projection is not linear in latitude, so the box is checked where it is exact enough.
    EXPECT_NEAR(std::min(a.x, b.x), MapWest - dx, 1e-6);
    EXPECT_NEAR(std::max(a.x, b.x), MapWest + FrameWidth + dx, 1e-6);
    EXPECT_NEAR(std::min(a.y, b.y), MapSouth - dy, 1e-6);
    EXPECT_NEAR(std::max(a.y, b.y), MapSouth + FrameHeight + dy, 1e-6);
}

// --- the table of contents: zones, extents and paths ---

TEST_F(CADRGDatasetTest, RectanglesAreDrawnOnlyInDrawnZonesWithAnExtentInsideTheWorld) {
    struct Case {
        const char *What;
        std::vector<Patch> Patches;
        char Zone;
        bool Used;
    };
    const std::string toc = "A.TOC";
    // Corners are moved in pairs because a single one would trip the corner mismatch check and
    // give a report, where these cases expect none. Moving both eastern corners by -0.5 brings
    // 10.5 back to 10, a width of zero; -191 takes the west edge from 10 to -181, and -190 to
    // -180, which is still accepted.
    const Case cases[] = {
        {"zone 9", {SetText(toc, "c149_zone_0", "9")}, '-', false},
        {"zone J", {SetText(toc, "c149_zone_0", "J")}, '-', false},
        {"a lower-case zone", {SetText(toc, "c149_zone_0", "c")}, 'C', true},
        {"a blank zone", {SetText(toc, "c149_zone_0", " ")}, '-', false},
        {"zone H", {SetText(toc, "c149_zone_0", "H")}, 'H', true},
        {"no width",
         {AddDouble(toc, "c149_ne_lon_0", -0.5), AddDouble(toc, "c149_se_lon_0", -0.5)},
         '3',
         false},
        {"the west edge at -181",
         {AddDouble(toc, "c149_nw_lon_0", -191), AddDouble(toc, "c149_sw_lon_0", -191)},
         '3',
         false},
        {"the west edge at -180",
         {AddDouble(toc, "c149_nw_lon_0", -190), AddDouble(toc, "c149_sw_lon_0", -190)},
         '3',
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Run again for every case so that each starts from unpatched files and an empty list of
        // reports. AddDouble is relative, and its offsets would otherwise add up from case to
        // case.
        SetUp();
        for (const Patch &p : c.Patches)
            Apply(p);
        const KVGIS_CADRGDataset d(Options());
        ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
        const auto &r = d.GetBoundaryRectangle(0);
        EXPECT_EQ(r.Zone, c.Zone);
        EXPECT_EQ(r.IsUsed, c.Used);
        // No rectangle is used otherwise, so the map's box is this one's or empty.
        EXPECT_EQ(d.GetBoundingBox().width, c.Used ? r.BoundingBox.width : 0);
        if (!c.Used) {
            // The view covers nearly the whole world, so an empty drawing comes from the rectangle
            // being unused and not from a view that misses it.
            EXPECT_EQ(DrawView(d, KVGIS_BBox(-180, -89, 360, 178)).Images, 0);
        }
    }
}

TEST_F(CADRGDatasetTest, FramePathsAreMadeRelativeToTheMapAndNeverLeaveItsFolder) {
    struct Case {
        const char *Path;
        const char *FileName; // of the first frame; empty when refused
    };
    // The expected names show what is done to the path: a leading "./" or a single slash goes, a
    // missing separator is added at the end, and backslashes inside stay. "../FRAMES/" comes out
    // as "./FRAMES/", still within the folder, while "../../FRAMES/" and "FRAMES/../../" climb
    // out, and a double slash or a drive letter is absolute.
    const Case cases[] = {
        {"./FRAMES/", "FRAMES/C0R0PLLE.TL1"},
        {"./FRAMES", "FRAMES/C0R0PLLE.TL1"},
        {"\\FRAMES\\", "FRAMES\\C0R0PLLE.TL1"},
        {"FRAMES/", "FRAMES/C0R0PLLE.TL1"},
        {"../FRAMES/", "./FRAMES/C0R0PLLE.TL1"},
        {"../../FRAMES/", ""},
        {"//FRAMES/", ""},
        {"FRAMES/../../", ""},
        {"C:/FRAMES/", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Path);
        SetUp();
        const std::string path = c.Path;
        // The path record is rewritten whole: its length, then its characters.
        std::string b = Bytes("A.TOC");
        const int64_t at = OffsetOf("A.TOC", "c151_path_length");
        ASSERT_GE(at, 0);
        // Everything from the record on is dropped, so nothing the reader needs may follow it.
        b = b.substr(0, static_cast<size_t>(at));
        // The length is two bytes, low byte first as in the plain table: "./FRAMES/" gives 9, then
        // 0. With the high byte fixed at zero the paths must stay under 256 characters.
        b += static_cast<char>(path.size());
        b += '\0';
        b += path;
        SetBytes("A.TOC", b);

        const KVGIS_CADRGDataset d(Options());
        ASSERT_EQ(d.GetNumFrameFiles(), 4);
        // Held across the drawing below, which fills this same record with the decoded image or
        // the placeholder.
        const auto &f = d.GetFrameFile(0);
        const DrawnFrames drawn = DrawView(d, KVGIS_BBox(9.9, 49.9, 0.7, 0.6));
        // An empty expected name marks a path that must be refused.
        if (*c.FileName) {
            EXPECT_EQ(Str(f.FileName), c.FileName);
            EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
            ExpectKnownPicture(f.Image, Frames()[0], false);
        } else {
            // Refused at once, reported once for all four frames, drawn as placeholders.
            ASSERT_EQ(ReportedErrors().size(), 1u);
            EXPECT_EQ(ReportedErrors()[0].rfind(MapErrorTitle, 0), 0u) << ReportedErrors()[0];
            EXPECT_NE(ReportedErrors()[0].find("outside the folder of the map"), std::string::npos);
            // The four frames share the path, and the single report names the first of them.
            EXPECT_NE(ReportedErrors()[0].find(Str(f.FileName)), std::string::npos);
            // The placeholder is known by its shape: 2 pixels wide at 24 bits, where a decoded
            // frame has 8 bits and a palette.
            EXPECT_EQ(f.Image.GetWidth(), 2);
            EXPECT_EQ(f.Image.GetBitsPerPixel(), 24);
            EXPECT_EQ(drawn.Images, 4);
        }
    }
}

// --- damaged tables of contents ---

TEST_F(CADRGDatasetTest, EachCheckOfTheTableOfContentsIsReportedOnceAndLeavesTheMapEmpty) {
    struct Case {
        std::vector<Patch> Patches;
        const char *Says;
        size_t CutTo = 0; // the file cut to this length first, when not 0
    };
    const std::string toc = "A.TOC";
    // An id changed to 999 makes the lookup of that section fail. Two rectangles of 1500 by 2000
    // are 3,000,000 frames each, under the limit of 4,194,304 alone but over it together, so the
    // limit holds for the running total. With 0xFFFFFFFF both ways, a 32-bit product would wrap to
    // 1 and pass. The case with 21-byte records also has an impossible count, yet the length is
    // what gets reported, so it is checked first.
    const Case cases[] = {
        {{SetInt(toc, "header_length", 47)}, "TOC header section length of 47 is too short."},
        {{SetInt(toc, "loc_id_148", 999)}, "Missing boundary rectangle section subheader location."},
        {{SetInt(toc, "loc_id_149", 999)}, "Missing boundary rectangle table location."},
        {{SetInt(toc, "loc_id_150", 999)}, "Frame file index section subheader location."},
        {{SetInt(toc, "loc_id_151", 999)}, "Missing frame file index subsection location."},
        {{AddDouble(toc, "c149_nw_lat_0", 2e-8)}, "Northwest and northeast latitude mismatch."},
        {{AddDouble(toc, "c149_sw_lat_0", 2e-8)}, "Southwest and southeast latitude mismatch."},
        {{AddDouble(toc, "c149_nw_lon_0", 2e-8)}, "Northwest and southwest longitude mismatch."},
        {{AddDouble(toc, "c149_ne_lon_0", 2e-8)}, "Northeast and southeast longitude mismatch."},
        {{SetInt(toc, "c151_rectangle_1", 2)}, "Illegal BoundaryRectangleIndex."},
        // A rectangle of nearly the most cells a map may hold, then a damaged frame record: refused at once,
        // where a grid of every cell was made and filled first (a second, 10 under the sanitizers).
        {{SetInt(toc, "c149_rows_0", 2000), SetInt(toc, "c149_columns_0", 2000),
          SetInt(toc, "c151_rectangle_1", 2)},
         "Illegal BoundaryRectangleIndex."},
        {{SetInt(toc, "c151_column_1", 2)}, "Illegal FF.FrameLocationColumn."},
        {{SetInt(toc, "c151_row_1", 2)}, "Illegal FF.FrameLocationRow."},
        {{SetInt(toc, "c148_count", 60000)},
         "60000 records of 132 bytes, which run past the end of the file."},
        {{SetInt(toc, "c150_count", 0x7FFFFFFF)}, "2147483647 records of 33 bytes, which run past the end"},
        {{SetInt(toc, "c149_rows_0", 0xFFFFFFFF), SetInt(toc, "c149_columns_0", 0xFFFFFFFF)},
         "makes the map larger than the 4194304 frames it may hold."},
        {{SetInt(toc, "c149_rows_0", 2000), SetInt(toc, "c149_columns_0", 1500),
          SetInt(toc, "c149_rows_1", 2000), SetInt(toc, "c149_columns_1", 1500)},
         "A boundary rectangle of 1500 by 2000 frames makes the map larger than the 4194304 frames it may "
         "hold."},
        {{SetInt(toc, "c148_record_length", 0)},
         "The boundary rectangle table records are 0 bytes long, shorter than the 132 bytes of each."},
        {{SetInt(toc, "c150_record_length", 21), SetInt(toc, "c150_count", 0x7FFFFFFF)},
         "The frame file index records are 21 bytes long, shorter than the 22 bytes of each."},
        {{SetInt(toc, "location_section", 1000000)}, "The location 1000000 lies outside the file"},
        {{}, "An attempt was made to read past the end of file", 46},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Says);
        // Restores the files and empties the reports; without it the patches of earlier cases
        // would remain and the count of one report below would not hold.
        SetUp();
        if (c.CutTo)
            Truncate(toc, c.CutTo);
        for (const Patch &p : c.Patches)
            Apply(p);
        const KVGIS_CADRGDataset d(Options());
        ASSERT_EQ(ReportedErrors().size(), 1u);
        const std::string &report = ReportedErrors()[0];
        EXPECT_EQ(report.rfind(MapErrorTitle, 0), 0u) << report;
        EXPECT_NE(report.find(c.Says), std::string::npos) << report;
        // Running off the end of a cut file is the one case here that is not asked for a location
        // line.
        if (!c.CutTo) {
            EXPECT_NE(report.find("This error occurred at location "), std::string::npos) << report;
        }
        EXPECT_NE(report.find("This error occurred while attempting to read the CADRG map \"" +
                              Str(TableOfContents().GetPath()) + "\"."),
                  std::string::npos)
            << report;
        // Nothing read before the fault is kept: a bad second frame record is met after both
        // rectangles have been read, and still neither rectangles nor frames remain.
        EXPECT_EQ(d.GetNumBoundaryRectangles(), 0);
        EXPECT_EQ(d.GetNumFrameFiles(), 0);
        EXPECT_EQ(d.GetBoundingBox().width, 0);
        EXPECT_EQ(DrawView(d, KVGIS_BBox(9.9, 49.9, 0.7, 0.6)).Images, 0);
    }
}

TEST_F(CADRGDatasetTest, SmallCornerDifferencesAndTheShortestHeaderAreAccepted) {
    // 48 is the shortest header accepted, one more than the 47 refused above. The corner
    // differences are 0.5e-8, on the accepted side of a limit that 2e-8 exceeds.
    Apply(SetInt("A.TOC", "header_length", 48));
    Apply(AddDouble("A.TOC", "c149_nw_lat_0", 0.5e-8));
    Apply(AddDouble("A.TOC", "c149_se_lon_0", -0.5e-8));
    const KVGIS_CADRGDataset d(Options());
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    EXPECT_EQ(d.GetNumFrameFiles(), 4);
}

TEST_F(CADRGDatasetTest, AMissingTableOfContentsIsReportedAndTheMapStaysEmpty) {
    std::filesystem::remove(MapFile("A.TOC"));
    const KVGIS_CADRGDataset d(Options());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // The whole text is compared, title included, since this report has no location and no line
    // about reading the map.
    EXPECT_EQ(ReportedErrors()[0],
              "Cannot open CADRG table of contents file|The CADRG table of contents file \"" +
                  MapPath("A.TOC") + "\" does not exist.\n");
    EXPECT_EQ(d.GetNumBoundaryRectangles(), 0);
}

// --- damaged frames ---

TEST_F(CADRGDatasetTest, EachCheckOfAFrameIsReportedOnceAndLeavesOnlyThatFrameAPlaceholder) {
    struct Case {
        std::vector<Patch> Patches;
        const char *Says;
        // Cases that leave out the last members get these defaults: the first frame, and no cut.
        const char *Frame = "C0R0PLLE.TL1";
        int64_t CutBeforeEnd = 0; // bytes cut off the file's end first, when not 0
    };
    const std::string le = "FRAMES/C0R0PLLE.TL1", be = "FRAMES/C1R0PLBE.TL1", nb = "FRAMES/C0R1NIBE.TL1",
                      masked = "FRAMES/C1R1NILE.TL1";
    // Moving both northern corners by 1e-6 keeps them equal to each other, so the corner checks
    // pass and the comparison with the table's box is what fails. A colormap cut to 215 is an
    // error in this frame, while C0R1NIBE.TL1 has a second table to fall back on. 200 by 200
    // subframes make 40,000, far over 256. Cutting a single byte off C1R1NILE.TL1 is enough, so
    // its last subframe must end exactly at the end of the file.
    const Case cases[] = {
        {{SetInt(le, "header_length", 47)}, "Frame header section length of 47 is too short."},
        {{SetInt(be, "header_length", 1)}, "Frame header section length of 1 is too short.", "C1R0PLBE.TL1"},
        {{SetInt(le, "loc_id_130", 999)}, "Missing CoverageSectionLocation."},
        {{SetInt(le, "loc_id_131", 999)}, "Missing CompressionSectionSubheaderLocation."},
        {{SetInt(le, "loc_id_132", 999)}, "Missing CompressionLookupSubsectionLocation."},
        {{SetInt(le, "loc_id_134", 999)}, "Missing ColorGrayscaleSectionSubheaderLocation."},
        {{SetInt(le, "loc_id_135", 999)}, "Missing ColormapSubsectionLocation."},
        {{SetInt(le, "loc_id_136", 999)}, "Missing ImageDescriptionSubheaderLocation."},
        {{SetInt(le, "loc_id_137", 999)}, "Missing ImageDisplayParametersSubheaderLocation."},
        {{SetInt(nb, "loc_id_140", 999)}, "Missing SpatialDataSubsectionLocation.", "C0R1NIBE.TL1"},
        {{AddDouble(le, "c130_nw_lat", 2e-8)}, "Northwest and northeast latitude mismatch."},
        {{AddDouble(le, "c130_sw_lat", 2e-8)}, "Southwest and southeast latitude mismatch."},
        {{AddDouble(le, "c130_nw_lon", 2e-8)}, "Northwest and southwest longitude mismatch."},
        {{AddDouble(le, "c130_ne_lon", 2e-8)}, "Northeast and southeast longitude mismatch."},
        {{AddDouble(be, "c130_nw_lat", 1e-6), AddDouble(be, "c130_ne_lat", 1e-6)},
         "Bounding boxes do not match.",
         "C1R0PLBE.TL1"},
        {{SetInt(le, "c131_algorithm", 2)}, "Illegal Compression Algorithm Id."},
        {{SetInt(le, "c131_lookup_records", 3)}, "Illegal Number of Compression Lookup Offset Records."},
        {{SetInt(le, "c132_records_2", 4095)}, "Illegal NumCompressionLookupRecords."},
        {{SetInt(le, "c132_values_2", 3)}, "Illegal NumValuesPerCompressionLookupRecord."},
        {{SetInt(le, "c132_bits_2", 16)}, "Illegal CompressionLookupValueBitLength."},
        {{SetInt(le, "c132_id_3", 7)}, "Missing compression lookup table 3."},
        {{SetInt(le, "c132_offset_4", 0x7FFFFFF0)}, "The location"},
        {{SetInt(le, "c134_offset_records", 0)}, "Illegal NumColorGrayscaleOffsetRecords."},
        {{SetInt(le, "c135_count_0", 215)}, "Primary colormap not found."},
        {{SetInt(le, "c136_spectral_groups", 2)}, "Illegal NumSpectralGroups."},
        {{SetInt(le, "c136_spectral_band_tables", 2)}, "Illegal NumSpectralBandTables."},
        {{SetInt(le, "c136_spectral_band_lines", 2)}, "Illegal NumSpectralBandLinesPerImageRow."},
        {{SetInt(le, "c136_subframe_tables", 37)}, "Illegal NumSubframeTables."},
        {{SetInt(le, "c136_output_columns", 128)},
         "Illegal NumOutputColumnsPerSubframe of 128; it must be 256."},
        {{SetInt(le, "c136_output_rows", 512)}, "Illegal NumOutputRowsPerSubframe of 512; it must be 256."},
        {{SetInt(le, "c136_subframes_ew", 0), SetInt(le, "c136_subframe_tables", 0)},
         "Illegal number of subframes, 0 east-west by 6 north-south"},
        {{SetInt(le, "c136_subframes_ew", 200), SetInt(le, "c136_subframes_ns", 200)},
         "Illegal number of subframes, 200 east-west by 200 north-south; a frame holds 1 to 256."},
        {{SetInt(le, "c136_mask_table_offset", 6)},
         "names a subframe mask table, but the frame has no "
         "MaskSubsectionLocation."},
        {{SetInt(masked, "c138_sequence_record_length", 3)},
         "Illegal SubframeSequenceRecordLength.",
         "C1R1NILE.TL1"},
        {{SetInt(le, "c137_bit_length", 8)}, "Illegal ImageCodeBitLength."},
        {{SetInt(le, "c137_rows", 32)}, "Illegal NumberOfImageRows."},
        {{SetInt(le, "c137_codes_per_row", 32)}, "Illegal NumberOfImageCodesPerRow."},
        {{}, "The spatial data of subframe 5 of row 5 run past the end of the file.", "C0R0PLLE.TL1", 100},
        {{}, "The spatial data of subframe 5 of row 5 run past the end of the file.", "C1R1NILE.TL1", 1},
        {{SetInt(le, "loc_at_140", 0xFFFFFF00)}, "The location 4294967040 lies outside the file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Says);
        SetUp();
        const std::string rel = std::string("FRAMES/") + c.Frame;
        // The cut is measured from the end, and Truncate takes the length to keep, hence the
        // subtraction.
        if (c.CutBeforeEnd)
            Truncate(rel, Bytes(rel).size() - static_cast<size_t>(c.CutBeforeEnd));
        for (const Patch &p : c.Patches)
            Apply(p);
        const KVGIS_CADRGDataset d(Options());
        const DrawnFrames drawn = DrawView(d, KVGIS_BBox(9.9, 49.9, 0.7, 0.6));
        // Four images although one frame is damaged: its placeholder is drawn in its place.
        EXPECT_EQ(drawn.Images, 4);
        ASSERT_EQ(ReportedErrors().size(), 1u);
        const std::string &report = ReportedErrors()[0];
        EXPECT_EQ(report.rfind(MapErrorTitle, 0), 0u) << report;
        EXPECT_NE(report.find(c.Says), std::string::npos) << report;
        // The report is built in layers: the failed check, the location, the frame file, then the
        // map that was being read.
        EXPECT_NE(report.find("This error occurred at location "), std::string::npos) << report;
        EXPECT_NE(report.find("in the file \"" + MapPath(rel) + "\"."), std::string::npos) << report;
        EXPECT_NE(report.find("This error occurred while attempting to read the CADRG map"),
                  std::string::npos);
        for (size_t i = 0; i < Frames().size(); ++i) {
            const auto &f = d.GetFrameFile(static_cast<int32_t>(i));
            // The damaged frame counts as loaded too. That is what keeps the second drawing below
            // from opening the file and reporting it again.
            EXPECT_TRUE(f.Loaded);
            if (Frames()[i].Name == std::string(c.Frame)) {
                EXPECT_EQ(f.Image.GetWidth(), 2);
                EXPECT_EQ(f.Image.GetHeight(), 2);
                EXPECT_EQ(f.Image.GetBitsPerPixel(), 24);
            } else {
                EXPECT_EQ(f.Image.GetWidth(), FramePixels);
            }
        }
        // Drawn again, nothing is read or reported again.
        DrawView(d, KVGIS_BBox(9.9, 49.9, 0.7, 0.6));
        EXPECT_EQ(ReportedErrors().size(), 1u);
    }
}

TEST_F(CADRGDatasetTest, AFrameWithAnEmptyHeaderIsAPlaceholderWithoutAReport) {
    // A length of 0 is treated apart from other short lengths: 47 and 1 are reported as too short,
    // 0 quietly gives the placeholder.
    Apply(SetInt("FRAMES/C0R0PLLE.TL1", "header_length", 0));
    const KVGIS_CADRGDataset d(Options());
    const auto &f = d.GetFrameFile(0);
    d.LoadFrameFile(f);
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    EXPECT_EQ(f.Image.GetWidth(), 2);
    EXPECT_EQ(f.Image.GetBitsPerPixel(), 24);
}

TEST_F(CADRGDatasetTest, TheCorrectionOffsetShiftsTheTableAndTheFramesAlike) {
    KVGIS_CADRGLoadOptions o = Options();
    o.CorrectionOffsetInLongLat = KV_Point<double>(0.05, -0.03);
    const KVGIS_CADRGDataset d(o);
    EXPECT_NEAR(d.GetBoundingBox().x, 10.05, 1e-12);
    EXPECT_NEAR(d.GetBoundingBox().y, 49.97, 1e-12);
    const auto &f = d.GetFrameFile(1);
    // Frame 1 is column 1, row 0: 10 + 0.25 plus the offset of 0.05.
    EXPECT_NEAR(f.West, 10.30, 1e-12);
    d.LoadFrameFile(f);
    // Loading compares the frame's own corners with the table's box. If only the table were
    // shifted, the 0.05 degrees would be far beyond what that check allows and it would report a
    // mismatch.
    EXPECT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    ExpectKnownPicture(f.Image, Frames()[1], false);
}

TEST_F(CADRGDatasetTest, DatasetsOfEqualOptionsAreSharedThroughTheCache) {
    KVGIS_CADRGDatasetHandle a = KVGIS_CADRGDataset_GetHandle(Options());
    KVGIS_CADRGDatasetHandle b = KVGIS_CADRGDataset_GetHandle(Options());
    KVGIS_CADRGDatasetHandle c = KVGIS_CADRGDataset_GetHandle(Options(10, 0));
    // Compared by reference: equal options must lead to one dataset object, and a different
    // brightness to another.
    EXPECT_EQ(a.GetReference(), b.GetReference());
    EXPECT_NE(a.GetReference(), c.GetReference());
    // Equal options must hash alike even when they are separate objects, or the second request
    // would miss the cached dataset. The unequal pair shows that contrast takes part in the hash.
    EXPECT_EQ(KV_Quick32BitHash(Options()), KV_Quick32BitHash(Options()));
    EXPECT_NE(KV_Quick32BitHash(Options()), KV_Quick32BitHash(Options(0, 1)));
    // A frame decoded through one handle is decoded for the other.
    a.GetDataset().LoadFrameFile(a.GetDataset().GetFrameFile(0));
    EXPECT_TRUE(b.GetDataset().GetFrameFile(0).Loaded);
}

} // namespace

// --- GDAL's reading of the NITF-wrapped, big-endian set ---

namespace {

// The four corners gdalinfo prints, as (x, y) pairs: upper left, lower left, upper right, lower
// right; empty when there are none.
std::vector<KVGIS_Point> GdalCorners(const std::string &info) {
    std::vector<KVGIS_Point> corners;
    // The order of the labels fixes the order of the result, and the expected corners in
    // ExpectCorners follow it.
    for (const char *label : {"Upper Left", "Lower Left", "Upper Right", "Lower Right"}) {
        const size_t at = info.find(label);
        if (at == std::string::npos)
            return {};
        const size_t open = info.find('(', at);
        double x = 0, y = 0;
        // The blank in the format matches any run of spaces, even none, and %lf skips leading
        // ones, so padded columns parse. A malformed pair gives an empty list, which ExpectCorners
        // fails by its size.
        if (open == std::string::npos || std::sscanf(info.c_str() + open + 1, "%lf ,%lf", &x, &y) != 2)
            return {};
        corners.emplace_back(x, y);
    }
    return corners;
}

void ExpectCorners(const std::vector<KVGIS_Point> &corners, double west, double south, double east,
                   double north) {
    ASSERT_EQ(corners.size(), 4u);
    // gdalinfo prints seven decimals.
    const KVGIS_Point expected[] = {{west, north}, {west, south}, {east, north}, {east, south}};
    // Rounding to seven decimals is off by at most half of 1e-7, which the tolerance covers.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-7) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-7) << i;
    }
}

} // namespace

TEST_F(CADRGDatasetTest, GdalReadsTheWrappedSetWithOurCornersAndPixels) {
    if (!KVGIS_TestToolAvailable("gdalinfo") || !KVGIS_TestToolAvailable("gdal_translate"))
        GTEST_SKIP() << "skipped: gdalinfo or gdal_translate (gdal-bin) is not installed";
    // Must come before gdalinfo runs and before the dataset is built, so that both read the same
    // wrapped file.
    UseNITFTableOfContents();
    const std::string tocInfo = KVGIS_TestRunTool("gdalinfo", {MapFile("A.TOC").string()}, "");
    // The tool may be installed without support for this format; then there is nothing to compare
    // with, and the test is skipped instead of failed.
    if (tocInfo.find("Driver: RPFTOC") == std::string::npos)
        GTEST_SKIP() << "skipped: GDAL does not open the NITF-wrapped table of contents:\n" << tocInfo;

    const KVGIS_CADRGDataset d(Options());
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    const KV_Rectangle<double> &box = d.GetBoundingBox();
    ExpectCorners(GdalCorners(tocInfo), box.x, box.y, box.GetX2(), box.GetY2());

    // GDAL reads RPF values as big-endian: the wrapped big-endian frame is the one it decodes.
    const std::string rel = "FRAMES/C0R1NIBE.TL1";
    const std::string frameInfo = KVGIS_TestRunTool("gdalinfo", {MapFile(rel).string()}, "");
    if (frameInfo.find("Driver: NITF") == std::string::npos)
        GTEST_SKIP() << "skipped: GDAL does not open the NITF-wrapped frame:\n" << frameInfo;
    const auto &f = d.GetFrameFile(FrameIndex("C0R1NIBE.TL1"));
    ExpectCorners(GdalCorners(frameInfo), f.West, f.South, f.West + f.Width, f.South + f.Height);

    // ENVI output is bare pixel data with its header in a separate file, so frame.raw holds one
    // byte per pixel, northern row first. The size check below proves this before the bytes are
    // indexed.
    KVGIS_TestRunTool("gdal_translate",
                      {"-q", "-of", "ENVI", MapFile(rel).string(), MapFile("frame.raw").string()}, "");
    const std::string pixels = Bytes("frame.raw");
    ASSERT_EQ(pixels.size(), static_cast<size_t>(FramePixels) * FramePixels);
    d.LoadFrameFile(f);
    // Differences are counted and checked once at the end, which keeps a bad decode from printing
    // a failure for every pixel.
    int32_t differ = 0;
    for (int32_t y = 0; y < FramePixels; ++y) {
        // Our scan lines count from the bottom and the raw file from the top, so row 0 of the file
        // is compared with our last line.
        const uint8_t *ours = f.Image.Get8BPPScanLine_ReadOnly(FramePixels - 1 - y);
        for (int32_t x = 0; x < FramePixels; ++x)
            differ += ours[x] != static_cast<uint8_t>(pixels[static_cast<size_t>(y) * FramePixels + x]);
    }
    EXPECT_EQ(differ, 0);

    // GDAL's colour table: "  i: r,g,b,a" for every entry; ours at brightness and contrast 0.
    const KVIMG_Palette palette = f.Image.GetPalette();
    std::map<int32_t, KVR_Color> gdalColors;
    std::istringstream lines(frameInfo);
    for (std::string line; std::getline(lines, line);) {
        int i = -1, r = -1, g = -1, b = -1, a = -1;
        // Only lines with all five numbers count as colour entries; any other line of the output
        // stops the scan early and is skipped.
        if (std::sscanf(line.c_str(), " %d: %d,%d,%d,%d", &i, &r, &g, &b, &a) == 5)
            gdalColors[i] =
                KVR_Color(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
    // Entry 216 is left out of the comparison, because for this frame it is the black we add
    // ourselves. An index missing from the map would be made by operator[] with a default colour,
    // so the loop itself needs no lookup check.
    ASSERT_GE(gdalColors.size(), 216u);
    for (int32_t i = 0; i < 216; ++i)
        EXPECT_EQ(gdalColors[i], palette[i]) << i;
}

TEST_F(CADRGDatasetTest, TheCommittedMapIsWhatItsGeneratorWrites) {
    if (!KVGIS_TestToolAvailable("python3"))
        GTEST_SKIP() << "skipped: python3 is not installed";
    // Written under the test's own Root, so the committed fixture is only read.
    const std::string again = (Root / "again").string();
    KVGIS_TestRunTool("python3", {std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/make_cadrg.py", again},
                      "");
    int32_t files = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(FixtureFolder())) {
        if (!entry.is_regular_file())
            continue;
        const std::string rel = std::filesystem::relative(entry.path(), FixtureFolder()).string();
        // Opened in binary so that no line ending is translated. A file the generator did not
        // write reads as empty and so differs from its committed counterpart.
        std::ifstream a(entry.path(), std::ios::binary), b(again + "/" + rel, std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        // EXPECT_TRUE on the comparison instead of EXPECT_EQ, which would print both binary files
        // when they differ.
        EXPECT_TRUE(sa.str() == sb.str()) << rel << " differs from what make_cadrg.py writes";
        ++files;
    }
    // Without this count an empty fixture folder would pass, as the loop would compare nothing.
    EXPECT_EQ(files, 7); // two tables of contents, four frames and the layout
}
