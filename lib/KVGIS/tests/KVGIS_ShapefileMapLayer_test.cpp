// The shapefile map layer: its options and their stored forms, the dataset it shares through the
// cache, what it draws in each stage on a recording canvas, its scale limit, and a map of three
// shapefile layers drawn onto an image whose pixels are checked.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISMapLayerTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_Picture.h"
#include "KVGIS_ShapefileMapLayer.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace KVGISShapefileTest;

namespace {

const KVGIS_CoordinateSystem &LongLat() {
    return KVGIS_GetWGS84LongLatCoordinateSystem();
}

// Takes two opposite corners and hands KVGIS_BBox an origin plus a size, so Ring(2.2, -0.3, 2.8,
// 0.3) becomes a box at (2.2, -0.3) that is 0.6 wide and 0.6 high. Pass the lower corner first, or
// the size turns negative.
KVCG_Polygon Ring(double x0, double y0, double x1, double y1) {
    return KVCG_Polygon(KVGIS_BBox(x0, y0, x1 - x0, y1 - y0));
}

// Fixtures written by the shapefile writer: a square with a square hole, a north-south line, and
// two points, in long-lat.
// The folder is named in the programs' form.
void WriteFixtures(const std::string &folder) {
    KVGIS_ShapefileFileDataset areas, lines, points;
    KV_Array<KVGIS_ShapefileFileDataset_AreaInfoStruct> a(1);
    KVCG_Polygon square = Ring(2.2, -0.3, 2.8, 0.3);
    // The inner square joins the same polygon as a second ring, which makes it a hole. The image
    // test relies on these numbers: (2.3, 0) lies between the outer edge at 2.2 and the hole's
    // edge at 2.4, and (2.5, 0) lies in the hole.
    square.AddPoints(Ring(2.4, -0.1, 2.6, 0.1));
    a[0] = {square, KVADT_Record()};
    areas.SetAreaInfo(a);
    KV_Array<KVGIS_ShapefileFileDataset_LineInfoStruct> l(1);
    l[0] = {KVCG_Line(KVCG_Point(3.2, -0.3), KVCG_Point(3.2, 0.3)), KVADT_Record()};
    lines.SetLineInfo(l);
    KV_Array<KVGIS_ShapefileFileDataset_PointInfoStruct> p(2);
    p[0] = {KV_Point<double>(3.6, 0), KVADT_Record()};
    p[1] = {KV_Point<double>(3.7, 0.2), KVADT_Record()};
    points.SetPointInfo(p);
    // The first element spells out std::pair and the braced ones after it take their type from it,
    // so the three datasets must be of one type. The second half of each pair becomes the file
    // name, for example folder/areas.shp.
    for (auto [dataset, kind] : {std::pair{&areas, "areas"}, {&lines, "lines"}, {&points, "points"}})
        dataset->SaveToFile(KV_FileName((folder + "/" + kind + ".shp").c_str()), LongLat());
}

// Options not set here keep their defaults, notably FillPolys off and ShowAtAllScales on. The
// coordinate system is set explicitly because the default comes from a process-wide token that one
// of the tests changes for a while.
ShapefileMapLayerOptions OptionsFor(const std::string &path) {
    ShapefileMapLayerOptions o;
    o.ShapefileFilename = KV_FileName(path.c_str());
    o.CoordinateSystemInputToken = KVGIS_CoordinateSystemInputToken(); // long-lat
    return o;
}

// The cast is unchecked, so pass a layer made by KVGIS_GetShapefileMapLayer. The result refers
// into the layer and must not outlive it; after an edit, call this again instead of keeping the
// old reference.
const KVGIS_ShapefileMapLayerRef &RefOf(const KVGIS_MapLayer &layer) {
    return *static_cast<const KVGIS_ShapefileMapLayerRef *>(layer.GetRef());
}

class ShapefileLayerTest : public ShapefileTest {
protected:
    // The edit callback is a global shared by the tests. It is cleared before and after each one
    // so that a lambda set in one test cannot answer a dialog in the next, and because the dialog
    // test needs it null to see the exception.
    void SetUp() override {
        ShapefileTest::SetUp();
        KVGISLayerTest::RegisterLayerTypes();
        ShapefileMapLayerEditOptionsCallback = nullptr;
    }
    void TearDown() override {
        ShapefileMapLayerEditOptionsCallback = nullptr;
        ShapefileTest::TearDown();
    }
};

TEST_F(ShapefileLayerTest, TheOptionsDefaultsAreStoredUnderTheirKeysAndReadBack) {
    const ShapefileMapLayerOptions d;
    EXPECT_EQ(StdString(d.ShapefileFilename.GetPathName()), "MyShapeFile.shp");
    EXPECT_TRUE(d.ShowAtAllScales);
    EXPECT_EQ(d.MinimumScaleToShow.GetScaleRatio(), 100000);
    EXPECT_TRUE(d.DrawColor == KVR_Black);
    EXPECT_TRUE(d.FillColor == KVR_LightGray);
    EXPECT_EQ(d.FillOpacity, 100);
    EXPECT_TRUE(d.OutlinePolys);
    EXPECT_FALSE(d.FillPolys);
    EXPECT_TRUE(d.PointSymbol == KVPIC_Symbol());
    EXPECT_EQ(d.LineWidthInMillimeters, 1.0);
    EXPECT_TRUE(d.LineDashPattern == KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPatternType(0)));
    // The default is whatever the shared token holds when the options are constructed, so this
    // compares with the accessor and not with a fixed system.
    EXPECT_TRUE(d.CoordinateSystemInputToken ==
                KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem());

    // Every field changed on its own must survive the registry and make a different layer.
    using Change = void (*)(ShapefileMapLayerOptions &);
    // Each entry pairs a registry key with a change to the option stored under it. The lambdas
    // capture nothing, which lets them convert to the plain function pointer. A new option needs a
    // row here, with a value that differs from its default.
    const std::pair<const char *, Change> changes[] = {
        {"ShapefileFilename", [](ShapefileMapLayerOptions &o) { o.ShapefileFilename = "other.shp"; }},
        {"CoordinateSystemInputToken",
         [](ShapefileMapLayerOptions &o) { o.CoordinateSystemInputToken.SetCoordinateSystemCode(1); }},
        {"ShowAtAllScales", [](ShapefileMapLayerOptions &o) { o.ShowAtAllScales = false; }},
        {"MinimumScaleToShow",
         [](ShapefileMapLayerOptions &o) { o.MinimumScaleToShow = KVGIS_MapScale(25000); }},
        {"DrawColor", [](ShapefileMapLayerOptions &o) { o.DrawColor = KVR_Color(1, 2, 3); }},
        {"FillColor", [](ShapefileMapLayerOptions &o) { o.FillColor = KVR_Color(4, 5, 6); }},
        {"FillOpacity", [](ShapefileMapLayerOptions &o) { o.FillOpacity = 40.5; }},
        {"OutlinePolys", [](ShapefileMapLayerOptions &o) { o.OutlinePolys = false; }},
        {"FillPolys", [](ShapefileMapLayerOptions &o) { o.FillPolys = true; }},
        {"PointSymbol",
         [](ShapefileMapLayerOptions &o) {
             o.PointSymbol = KVPIC_Symbol(2, 12, KVR_Color(9, 9, 9), KVR_White, 1, 0);
         }},
        {"LineWidthInMillimeters", [](ShapefileMapLayerOptions &o) { o.LineWidthInMillimeters = 0.35; }},
        {"LineDashPattern",
         [](ShapefileMapLayerOptions &o) {
             o.LineDashPattern = KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPatternType(2));
         }},
    };
    for (const auto &[key, change] : changes) {
        SCOPED_TRACE(key);
        ShapefileMapLayerOptions o;
        change(o);
        // Stops the test if a change happens to equal the default, since the comparisons below
        // would then prove nothing.
        ASSERT_TRUE(o != d);
        KV_RegistryFolder root;
        SetShapefileMapLayerOptions(&root, "Layer", o);
        EXPECT_TRUE(root.GetFolder("Layer")->DoesExist(key));
        // The defaults are passed as the fallback, so an option that was not written comes back
        // with its default and the result differs from o. With MinimumScaleToShow, a lost key
        // would give 100000 where 25000 is expected.
        EXPECT_TRUE(GetShapefileMapLayerOptions(&root, "Layer", d) == o);
        EXPECT_FALSE(KVGIS_GetShapefileMapLayer(o) == KVGIS_GetShapefileMapLayer(d));
    }
    KV_RegistryFolder root;
    // The fallback names x.shp and not the default file, which shows that the caller's fallback is
    // returned when the folder is missing.
    EXPECT_TRUE(GetShapefileMapLayerOptions(&root, "Missing", OptionsFor("x.shp")) == OptionsFor("x.shp"));
    SetShapefileMapLayerOptions(&root, "", OptionsFor("own.shp"));
    EXPECT_TRUE(root.DoesExist("ShapefileFilename")) << "an empty key writes into the folder itself";
}

// The child process first stores xy in the configuration and runs the initialize stage, which must
// load it into the token. It then sets the token to a default one and runs the deinitialize stage,
// which must store that. The last read uses xy as its fallback, so a missing key would give xy and
// fail the comparison. Exit code 0 means both directions worked.
TEST_F(ShapefileLayerTest, NewLayersStartWithTheLastConfirmedCoordinateSystemWhichTheConfigurationKeeps) {
    KVGIS_CoordinateSystemInputToken &token =
        KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem();
    // A copy and not a reference, because the token itself is overwritten three lines below.
    const KVGIS_CoordinateSystemInputToken saved = token;
    KVGIS_CoordinateSystemInputToken xy;
    xy.SetCoordinateSystemCode(1);
    token = xy;
    KVGIS_MapLayer layer = KVGIS_GetShapefileMapLayer();
    // The folder holds no keys, so each option falls back to its default, and the coordinate
    // system among them is read from the token just changed. The temporary folder lives until the
    // end of this statement.
    layer.GetMutableRef()->LoadFrom(KV_RegistryFolder().GetFolder("empty"));
    EXPECT_TRUE(RefOf(layer).GetOptions().CoordinateSystemInputToken == xy)
        << "missing keys take the defaults";

    // Restored before the child starts, so that its token does not already equal xy and the load
    // has something to prove. The check above is an EXPECT and not an ASSERT, so a failure there
    // still reaches this line and later tests see the old default.
    token = saved;

    // The configuration store is usable from the second stage on; a child process runs the stages
    // so that this process's stages stay as the other tests expect them.
    EXPECT_EXIT(
        {
            KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
            KV_RegistryFolder *topic =
                KV_AppConfigRegistry_GetNamedTopicConfigFolder("KVGIS_ShapefileMapLayer");
            KVGIS_SetCoordinateSystemInputToken(topic, "DefaultCoordinateSystem", xy,
                                                KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
            KVGIS_ShapefileMapLayer_InitializationServiceCallback(
                KV_InitializationService::Stage_InitializePackage);
            const bool loaded = token == xy;
            token = KVGIS_CoordinateSystemInputToken();
            KVGIS_ShapefileMapLayer_InitializationServiceCallback(
                KV_InitializationService::Stage_DeinitializePackage);
            const bool stored =
                KVGIS_GetCoordinateSystemInputToken(topic, "DefaultCoordinateSystem", xy) == token;
            std::exit(loaded && stored ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ShapefileLayerTest, TheLayerIsNamedByItsFileAndStreamsAndStoresItsOptions) {
    // This test writes no roads.shp; naming, streaming and storing work from the options without
    // the dataset. The name shows the last part of the path, without its folder.
    KVGIS_MapLayer layer = KVGIS_GetShapefileMapLayer(OptionsFor(Path("roads.shp")));
    // The code is part of the stored form: the older stream below begins with this same 3, so a
    // different number would no longer lead back to this type.
    EXPECT_EQ(layer.GetTypeCode(), 3);
    EXPECT_EQ(StdString(layer.GetTypeName()), "xARC/INFO Shapefile (SHP)");
    EXPECT_EQ(StdString(layer.GetName()), "Shapefile layer 'roads.shp'");
    EXPECT_TRUE(KVGIS_MapLayerType::IsRecognizedMapLayerTypeIndex(3)) << "registered at the first stage";

    KV_String bytes;
    {
        // The inner scope destroys the formatter before the bytes are parsed, so reading starts
        // after writing has ended.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        f << layer;
        // The older form: the code, then the state directly.
        f.PutInt32(3);
        // PutState writes the options without a type code, which is why the code is put in front
        // by hand.
        layer.GetRef()->PutState(f);
    }
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    KVGIS_MapLayer current, older;
    // Both forms are read from one stream, one after the other. The second comes out right only if
    // the first read consumed exactly its own bytes and the parser can tell the two forms apart.
    p >> current >> older;
    EXPECT_TRUE(current == layer);
    EXPECT_TRUE(older == layer);
    EXPECT_TRUE(RefOf(older).GetOptions() == RefOf(layer).GetOptions());

    KV_RegistryFolder root;
    KVGIS_SetMapLayer(&root, "L", layer);
    EXPECT_TRUE(root.GetFolder("L")->DoesExist("ShapefileFilename"))
        << "the options stand beside the type code";
    // The fallback is an empty layer, so equality with the shapefile layer shows that the stored
    // one was read.
    EXPECT_TRUE(KVGIS_GetMapLayer(&root, "L", KVGIS_MapLayer()) == layer);
}

TEST_F(ShapefileLayerTest, TheOptionsDialogEditsACopyAndACancelIsQuiet) {
    KVGIS_MapLayer a = KVGIS_GetShapefileMapLayer(OptionsFor("a.shp"));
    // The copy starts with the same options as a. The edit below goes through b, and the two
    // checks after it show that a does not see the change.
    KVGIS_MapLayer b = a;
    EXPECT_THROW(b.DisplayOptionsDialogBox(), KV_Exception) << "no dialog set";
    ShapefileMapLayerEditOptionsCallback = [](ShapefileMapLayerOptions &o) { o.FillPolys = true; };
    b.DisplayOptionsDialogBox();
    EXPECT_FALSE(RefOf(a).GetOptions().FillPolys);
    EXPECT_TRUE(RefOf(b).GetOptions().FillPolys);
    // A cancel is thrown from inside the callback and must be swallowed by
    // DisplayOptionsDialogBox, while the other exception below has to reach the caller.
    ShapefileMapLayerEditOptionsCallback = [](ShapefileMapLayerOptions &) {
        throw KV_CancelCurrentOperationException();
    };
    EXPECT_NO_THROW(b.DisplayOptionsDialogBox());
    ShapefileMapLayerEditOptionsCallback = [](ShapefileMapLayerOptions &) {
        throw KV_Exception("Other", "x");
    };
    EXPECT_THROW(b.DisplayOptionsDialogBox(), KV_Exception);
}

TEST_F(ShapefileLayerTest, LayersShareTheirDatasetAndOnlyAFileOrSystemChangeReloadsIt) {
    WriteFixtures(sondrel_test::ProgramPath(Root));
    const ShapefileMapLayerOptions o = OptionsFor(Path("lines.shp"));
    KVGIS_MapLayer a = KVGIS_GetShapefileMapLayer(o), b = KVGIS_GetShapefileMapLayer(o);
    // Sharing is tested by address: equal pointers mean one loaded object, not two equal ones. The
    // raw pointer stays usable because layer a goes on holding the dataset.
    const KVGIS_ShapefileFileDataset *shared = &RefOf(a).GetDataset();
    EXPECT_EQ(&RefOf(b).GetDataset(), shared);
    EXPECT_EQ(shared->GetLineInfo().GetLength(), 1);

    ShapefileMapLayerEditOptionsCallback = [](ShapefileMapLayerOptions &x) {
        x.DrawColor = KVR_Color(1, 1, 1);
    };
    b.DisplayOptionsDialogBox();
    EXPECT_EQ(&RefOf(b).GetDataset(), shared) << "a colour does not reload";
    ShapefileMapLayerEditOptionsCallback = [](ShapefileMapLayerOptions &x) {
        x.CoordinateSystemInputToken.SetCoordinateSystemCode(1);
    };
    b.DisplayOptionsDialogBox();
    // The addresses can be compared because a still holds the first dataset, so its memory cannot
    // have been reused for the new one.
    const KVGIS_ShapefileFileDataset *reloaded = &RefOf(b).GetDataset();
    EXPECT_NE(reloaded, shared) << "another coordinate system loads the file again";
    EXPECT_EQ(&RefOf(a).GetDataset(), shared) << "the first stays while held";

    // The line runs from (3.2, -0.3) to (3.2, 0.3), so the box starts at x 3.2 and is 0.6 high.
    // The request is in the file's own system; the small tolerance allows for 0.6 having no exact
    // binary form.
    const KVGIS_BBox box = a.GetBoundingBox(LongLat());
    EXPECT_NEAR(box.x, 3.2, 1e-12);
    EXPECT_NEAR(box.height, 0.6, 1e-12);
}

// A recording canvas whose UTM view covers the fixtures (2 to 4 degrees east, 0.5 either side of
// the equator, 1 mm to 1 km).
struct RecordedView {
    // The south-west corner of the view is projected to UTM metres and moved to canvas (0, 0), and
    // the factor 0.001 turns 1000 m into 1 mm. Two degrees of longitude at the equator are about
    // 223 km and one of latitude about 111 km, so the view fits the 230 by 120 mm canvas.
    RecordedView() {
        picture.Initialize();
        const KVGIS_Point origin = KVGIS_Transform(KVGIS_Point(2, -0.5), LongLat(), UtmZone(31));
        picture.SetUserToCanvasTransformation(
            KVCG_AffineTransformation(-origin.x * 0.001, 0.001, 0, -origin.y * 0.001, 0, 0.001));
        canvas = std::make_unique<KVGIS_Canvas>(picture, UtmZone(31));
    }
    // The canvas draws on the picture by reference, so the picture is declared first: it is
    // constructed before the canvas and destroyed after it.
    RecordingCanvas picture{KVPIC_Size(230, 120)};
    std::unique_ptr<KVGIS_Canvas> canvas;
};

TEST_F(ShapefileLayerTest, AMissingOrDamagedFileIsReportedOnceAndDrawsNothing) {
    WriteFixtures(sondrel_test::ProgramPath(Root));
    // The header of a .shp file takes 100 bytes, so 150 bytes keep it whole and break off inside
    // the first area record. The file therefore opens, and the failure comes while its contents
    // are read.
    WriteFile("damaged.shp", ReadFile("areas.shp").substr(0, 150));
    struct Case {
        const char *file, *title;
    };
    for (const Case &c : {Case{"missing.shp", "Cannot Open Shapefile|"},
                          Case{"damaged.shp", "Error reading ARC/INFO Shapefile|"}}) {
        SCOPED_TRACE(c.file);
        // The error list is shared between cases, and the count below must cover this file alone.
        ReportedErrors().clear();
        ShapefileMapLayerOptions o = OptionsFor(Path(c.file));
        o.FillPolys = true;
        // Two layers with equal options ask for the same dataset. Between them they draw in each
        // stage, which gives the failed load many chances to be reported again.
        KVGIS_MapLayer layer = KVGIS_GetShapefileMapLayer(o), other = KVGIS_GetShapefileMapLayer(o);
        const KVGIS_BBox box = layer.GetBoundingBox(UtmZone(31));
        // Projecting the empty box would show here: longitude 0, latitude 0 has an easting of
        // about 166 km in zone 31, so the sum would not be zero.
        EXPECT_EQ(box.x + box.y + box.width + box.height, 0) << "untransformed zero box";
        RecordedView view;
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
            layer.Draw(*view.canvas, KVPIC_DrawStageType(stage));
            other.Draw(*view.canvas, KVPIC_DrawStageType(stage));
        }
        EXPECT_TRUE(view.picture.Lines.empty());
        EXPECT_TRUE(view.picture.Fills.empty());
        // An ASSERT, because the next line reads element 0. That line uses rfind with position 0
        // as a test that the message starts with the title.
        ASSERT_EQ(ReportedErrors().size(), 1u) << "the failed load is shared, not repeated";
        EXPECT_EQ(ReportedErrors()[0].rfind(c.title, 0), 0u) << ReportedErrors()[0];
    }
}

TEST_F(ShapefileLayerTest, AreasAreFilledInTheFirstStageAndOutlinedInTheSecondOnlyWhenUnfilled) {
    WriteFixtures(sondrel_test::ProgramPath(Root));
    struct Case {
        bool fill, outline;
        size_t fillsStage0;
        bool outlineFlag;
        size_t linesStage1;
    };
    // Outlining takes two routes. With filling on, the outline goes along with the fill as a flag
    // in the areas stage; with filling off, it is drawn as a line in the lines stage. The zero in
    // the last column of the second row makes sure the outline is not drawn twice.
    const Case cases[] = {
        {false, true, 0, false, 1}, // outlines drawn as lines after the lines
        {true, true, 1, true, 0},   // outlined with the fill
        {true, false, 1, false, 0},
        {false, false, 0, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " outline " << c.outline);
        ShapefileMapLayerOptions o = OptionsFor(Path("areas.shp"));
        o.FillPolys = c.fill;
        o.OutlinePolys = c.outline;
        o.FillOpacity = 99.9;
        const KVGIS_MapLayer layer = KVGIS_GetShapefileMapLayer(o);
        RecordedView view;
        layer.Draw(*view.canvas, KVPIC_DrawStage_Areas);
        // One view serves all three stages of a case, so these counts add up from stage to stage,
        // and the later checks expect them unchanged unless that stage draws. The ASSERT protects
        // the access to the first fill.
        ASSERT_EQ(view.picture.Fills.size(), c.fillsStage0);
        if (c.fillsStage0) {
            EXPECT_EQ(view.picture.Fills[0].Outline, c.outlineFlag);
            // 99.9 percent is truncated to 99 (the brush keeps an 8-bit alpha), not rounded to 100.
            EXPECT_EQ(view.picture.Fills[0].Brush.GetOpacityInPercent(),
                      KVPIC_Brush(KVR_LightGray, 99).GetOpacityInPercent());
            // The check above compares with a brush built from 99 and not with the number itself,
            // because 99 percent of 255 is 252.45 and an 8-bit alpha cannot hold it. This line
            // rules out that both brushes came out at full opacity.
            EXPECT_NE(view.picture.Fills[0].Brush.GetOpacityInPercent(), 100);
            EXPECT_TRUE(view.picture.Fills[0].Brush.GetSolidColor() == KVR_LightGray);
        }
        layer.Draw(*view.canvas, KVPIC_DrawStage_Lines);
        EXPECT_EQ(view.picture.Fills.size(), c.fillsStage0) << "no fill in the second stage";
        EXPECT_EQ(view.picture.Lines.size(), c.linesStage1);
        layer.Draw(*view.canvas, KVPIC_DrawStage_Points);
        EXPECT_EQ(view.picture.Lines.size(), c.linesStage1);
        EXPECT_TRUE(view.canvas->GetCoordinateSystem() == UtmZone(31)) << "the projection is set back";
    }
}

// A vector export's canvas that notes the draw and text layer names in force at each point, line
// and fill drawn.
struct LayerNamingCanvas : RecordingCanvas {
    LayerNamingCanvas() : RecordingCanvas(KVPIC_Size(230, 120), 10, Destination_VectorExport) {}
    // Points are noted without calling the base class. Lines and fills go to the base first, so
    // they are recorded there as well.
    void Imp_DrawPoint(KVPIC_Point) override { Note(); }
    void Imp_Draw(KVCG_Line line) override {
        RecordingCanvas::Imp_Draw(line);
        Note();
    }
    void Imp_Fill(KVCG_Polygon polygon, bool outline) override {
        RecordingCanvas::Imp_Fill(polygon, outline);
        Note();
    }
    // The names are read at the moment of drawing, since by the end of the stage the canvas state
    // may have changed. An entry looks like "Fixtures/Fixture labels".
    void Note() { Drawn.push_back(Str(GetDrawLayer()) + "/" + Str(GetTextLayer())); }
    std::vector<std::string> Drawn;
};

TEST_F(ShapefileLayerTest, WhatTheLayerDrawsKeepsTheLayerNamesItsPictureSet) {
    WriteFixtures(sondrel_test::ProgramPath(Root));
    // The layer resets the canvas to its default state before drawing; an export still has to file
    // its features under the names the picture chose.
    for (const char *file : {"areas.shp", "lines.shp", "points.shp"}) {
        SCOPED_TRACE(file);
        ShapefileMapLayerOptions o = OptionsFor(Path(file));
        o.FillPolys = true;
        o.OutlinePolys = true;
        const KVGIS_MapLayer layer = KVGIS_GetShapefileMapLayer(o);
        LayerNamingCanvas picture;
        picture.Initialize();
        const KVGIS_Point origin = KVGIS_Transform(KVGIS_Point(2, -0.5), LongLat(), UtmZone(31));
        picture.SetUserToCanvasTransformation(
            KVCG_AffineTransformation(-origin.x * 0.001, 0.001, 0, -origin.y * 0.001, 0, 0.001));
        KVGIS_Canvas canvas(picture, UtmZone(31));
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage) {
            // The names and the colour are set anew before each stage because the previous Draw
            // has altered the canvas state. Red is there as a marker: the layer's own colour is
            // the default black, so red left at the end would mean the state was not reset.
            canvas.SetDrawLayer("Fixtures");
            canvas.SetTextLayer("Fixture labels");
            canvas.SetDrawingColor(KVR_Red);
            layer.Draw(canvas, KVPIC_DrawStageType(stage));
        }
        // Without this, a layer that drew nothing would pass, as the loop below would have no
        // names to check.
        ASSERT_FALSE(picture.Drawn.empty());
        for (const std::string &names : picture.Drawn)
            EXPECT_EQ(names, "Fixtures/Fixture labels");
        EXPECT_TRUE(picture.GetDrawingColor() == o.DrawColor) << "the rest of the state is reset";
    }
}

TEST_F(ShapefileLayerTest, TheScaleLimitAllowsARoundingMarginAndTheClippingAreaCullsTheLayer) {
    WriteFixtures(sondrel_test::ProgramPath(Root));
    struct Case {
        double levelOfDetail;
        bool drawn;
    };
    // Against a limit of 100000, 100005 is 0.005 percent over and still draws, while 100020 is
    // 0.02 percent over and does not. The margin must lie between the two.
    for (const Case &c : {Case{100005, true}, Case{100020, false}}) {
        ShapefileMapLayerOptions o = OptionsFor(Path("lines.shp"));
        // The limit counts only with this switched off, and it is on by default.
        o.ShowAtAllScales = false;
        o.MinimumScaleToShow = KVGIS_MapScale(100000);
        RecordedView view;
        view.canvas->SetLevelOfDetailScale(KVGIS_MapScale(c.levelOfDetail));
        KVGIS_GetShapefileMapLayer(o).Draw(*view.canvas, KVPIC_DrawStage_Lines);
        EXPECT_EQ(view.picture.Lines.size(), c.drawn ? 1u : 0u) << c.levelOfDetail;
    }
    // A view far from the data draws nothing.
    RecordingCanvas far;
    far.Initialize();
    // The view starts at 40 degrees north while the line lies within 0.3 degrees of the equator,
    // some 4400 km further south. At 1 mm to 1 km that puts it metres below the canvas, so it has
    // to be culled.
    const KVGIS_Point origin = KVGIS_Transform(KVGIS_Point(3, 40), LongLat(), UtmZone(31));
    far.SetUserToCanvasTransformation(
        KVCG_AffineTransformation(-origin.x * 0.001, 0.001, 0, -origin.y * 0.001, 0, 0.001));
    KVGIS_Canvas canvas(far, UtmZone(31));
    KVGIS_GetShapefileMapLayer(OptionsFor(Path("lines.shp"))).Draw(canvas, KVPIC_DrawStage_Lines);
    EXPECT_TRUE(far.Lines.empty());
}

// A map of the three fixture layers over UTM zone 31, drawn in the three stages in turn.
struct ShapefileMap : KVGIS_Picture {
    KVGIS_MapLayer Areas, Lines, Points;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return UtmZone(31); }
    // The result goes out through both references, and they belong together: the ring is in
    // degrees and means nothing without the long-lat system.
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = Ring(2, -0.5, 4, 0.5);
        cs = LongLat();
    }
    // Stages form the outer loop and layers the inner one, so the areas of all layers are down
    // before any lines, and the lines before any points. Swapping the loops would let a later
    // layer's areas cover an earlier layer's points.
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            for (const KVGIS_MapLayer *layer : {&Areas, &Lines, &Points})
                layer->Draw(canvas, KVPIC_DrawStageType(stage));
        // The probe positions below are in degrees, so the canvas is switched from UTM to long-lat
        // before they are converted.
        canvas.SetCoordinateSystem(LongLat());
        for (auto [name, p] : {std::pair{"ring", KVGIS_Point(2.3, 0)},
                               {"hole", KVGIS_Point(2.5, 0)},
                               {"outside", KVGIS_Point(2.1, 0)},
                               {"line", KVGIS_Point(3.2, 0)},
                               {"point", KVGIS_Point(3.6, 0)},
                               {"between", KVGIS_Point(3.4, 0)}})
            At[name] = canvas.GeographicToCanvas(p);
    }
    // Mutable because rendering is const. It is filled during rendering, so read it after the
    // picture has been drawn; asking for an unknown name would insert a new point and not fail.
    mutable std::map<std::string, KVGIS_Point> At;
};

constexpr double PixelsPerInch = 96;

// Canvas heights grow upward and the image is read with rows counted from the bottom. At 96 pixels
// per inch a millimetre is about 3.78 pixels: in an image 240 pixels or 63.5 mm high, y = 10 mm
// gives 53.5 * 3.78, cut to 202 from the top, and so row 239 - 202 = 37. The point must lie inside
// the image.
KVR_Color PixelAt(const KVIMG_Image &image, const KVGIS_Point &mm, double heightMillimeters) {
    const double perMillimeter = PixelsPerInch / 25.4;
    const int x = int(mm.x * perMillimeter);
    const int yFromTop = int((heightMillimeters - mm.y) * perMillimeter);
    return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
}

// The pixels of the square of 2r + 1 pixels about a canvas point, row by row.
std::vector<KVR_Color> PixelsAround(const KVIMG_Image &image, const KVGIS_Point &mm, double heightMillimeters,
                                    int r) {
    const double perMillimeter = PixelsPerInch / 25.4;
    // The centre is found just as in PixelAt. With r = 8 the result has 17 * 17 = 289 pixels, and
    // the centre must be at least r pixels from each edge because the loops do not clip.
    const int cx = int(mm.x * perMillimeter);
    const int cy = image.GetHeight() - 1 - int((heightMillimeters - mm.y) * perMillimeter);
    std::vector<KVR_Color> pixels;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            pixels.push_back(image.GetPixelColor(x, y));
    return pixels;
}

class ShapefileLayerOnImage : public GdiplusSessionTest {
protected:
    void SetUp() override {
        GdiplusSessionTest::SetUp();
        KVGISLayerTest::RegisterLayerTypes();
        // The test framework runs SetUp and TearDown for the fixture class itself, not for a
        // member, so both are forwarded by hand. TearDown goes in the reverse order, which removes
        // the files before the drawing session ends.
        Files.SetUp();
    }
    void TearDown() override {
        Files.TearDown();
        GdiplusSessionTest::TearDown();
    }
    struct FileFixture : ShapefileTest {
        // testing::Test leaves TestBody pure virtual, so an empty one is needed to create the
        // fixture as a plain member. The using lines below make the inherited members reachable
        // from the outer class.
        void TestBody() override {}
        using ShapefileTest::Path;
        using ShapefileTest::Root;
        using ShapefileTest::SetUp;
        using ShapefileTest::TearDown;
    } Files;
};

TEST_F(ShapefileLayerOnImage, PointsLinesFilledAreasAndEmptyHolesLandOnTheirPixels) {
    WriteFixtures(sondrel_test::ProgramPath(Files.Root));
    const KVR_Color blue(0, 0, 255), red(255, 0, 0);
    std::vector<KVR_Color> symbol[2];
    // The two runs differ in one thing, the drawing colour of the point layer, so any difference
    // between the symbol pixels must come from it.
    for (int run = 0; run < 2; ++run) {
        ShapefileMap map;
        ShapefileMapLayerOptions areas = OptionsFor(Files.Path("areas.shp"));
        areas.FillPolys = true;
        // Without an outline the area is drawn in blue alone, and the black default drawing colour
        // cannot get near the probes.
        areas.OutlinePolys = false;
        areas.FillColor = blue;
        map.Areas = KVGIS_GetShapefileMapLayer(areas);
        ShapefileMapLayerOptions lines = OptionsFor(Files.Path("lines.shp"));
        lines.DrawColor = red;
        map.Lines = KVGIS_GetShapefileMapLayer(lines);
        ShapefileMapLayerOptions points = OptionsFor(Files.Path("points.shp"));
        points.DrawColor = run == 0 ? red : blue; // symbols keep their own colours
        map.Points = KVGIS_GetShapefileMapLayer(points);

        KVGIS_StandardGISPictureAdaptor adaptor(map);
        adaptor.SetGISAreaOfInterest(Ring(2, -0.5, 4, 0.5), LongLat());
        KVPIC_PictureUtils_DrawOnImage::OptionsType o;
        // 480 by 240 pixels at 96 per inch are 127 by 63.5 mm, the same 2 to 1 shape as the area
        // of interest. That makes about 240 pixels per degree, so the hole is some 48 pixels wide
        // and its centre is well away from the blue.
        o.SetImageSizeInPixels(KV_Point<int32_t>(480, 240), PixelsPerInch);
        // The white background is what the checks for the hole, the outside and the gap compare
        // with, so the image must be cleared to it first.
        o.SetInitialBackgroundColor(KVR_White);
        o.SetClearCanvas(true);
        const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
        // The first run's picture is also saved for a person to look at; no check depends on it.
        if (run == 0) {
            const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / "shapefile-layers.png";
            fs::create_directories(shown.parent_path());
            const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
            std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
            std::printf("Shapefile layers drawn to %s\n", shown.c_str());
        }
        const double h = o.ImageSizeInMillimeters.y;
        EXPECT_TRUE(PixelAt(image, map.At["ring"], h) == blue);
        EXPECT_TRUE(PixelAt(image, map.At["hole"], h) == KVR_White) << "holes stay empty";
        EXPECT_TRUE(PixelAt(image, map.At["outside"], h) == KVR_White);
        // The default line width of 1 mm is nearly 4 pixels, which leaves room for the pixel
        // position being cut to a whole number.
        EXPECT_TRUE(PixelAt(image, map.At["line"], h) == red);
        EXPECT_TRUE(PixelAt(image, map.At["between"], h) == KVR_White);
        // Eight pixels are about 0.03 degrees here, so the second point, 0.1 degrees east and 0.2
        // north, stays outside the square.
        symbol[run] = PixelsAround(image, map.At["point"], h, 8);
        // Makes sure a symbol was drawn at all; otherwise two blank squares would satisfy the
        // comparison after the loop.
        EXPECT_TRUE(std::any_of(symbol[run].begin(), symbol[run].end(), [](KVR_Color c) {
            return !(c == KVR_White);
        })) << "a symbol at the point";
    }
    EXPECT_TRUE(symbol[0] == symbol[1]) << "the drawing colour does not touch point symbols";
}

} // namespace
