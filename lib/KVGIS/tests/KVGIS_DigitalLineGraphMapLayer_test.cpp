// The line-graph map layer: defaults and stored forms, the rules it compiles for the lakes fixture
// (no outline between two areas of one rule, none along the outside area, point features stored as
// lines), rule scales, stage flags, sharing and recompiling, a missing scheme, and the fixture drawn
// onto an image whose pixels are checked.

#include "../../KVPIC/tests/KVPICDeviceTestSupport.h"
#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISMapLayerTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DigitalLineGraphMapLayer.h"
#include "KVGIS_Picture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"

#include "KVIMGIO_ImageFile.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_RegistryBinaryStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using namespace KVGISShapefileTest;

namespace {

// The scheme and the pixel checks share these colours. Green belongs to the lake outline alone, so
// a green pixel in the drawn image can only come from an outline.
const KVR_Color Blue(0, 0, 255), Red(255, 0, 0), Green(0, 128, 0);

// Reads the whole file in binary mode, so that line ends and fixed columns arrive unchanged. A
// file that can't be opened gives an empty string.
std::string Fixture(const std::string &name) {
    std::ifstream in(std::string(SONDREL_SOURCE_DIR) + "/lib/KVGIS/tests/data/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the array at its full size and then fills it by index, keeping the order of the braces as
// the order of the rules.
template <class Rule> KV_Array<Rule> Rules(std::initializer_list<Rule> rules) {
    KV_Array<Rule> list(static_cast<int32_t>(rules.size()));
    int32_t i = 0;
    for (const Rule &r : rules)
        list[i++] = r;
    return list;
}

// Lakes filled blue and outlined green, the primary road red, springs and trails as symbols.
KVGIS_MapDisplayScheme LakesScheme(double roadScale = 9999999.0) {
    KVGIS_MapDisplaySchemeAreaRule lake;
    lake.SetName("Lakes");
    lake.SetDLGCondition("050 0421");
    lake.SetFill(true);
    lake.SetFillColor(Blue);
    // The outline is switched on here so that its absence in the tests comes from the topology and
    // not from the scheme.
    lake.SetOutline(true);
    lake.SetOutlineColor(Green);
    lake.SetWidthInMillimeters(1.0);
    KVGIS_MapDisplaySchemeLineRule road;
    road.SetDLGCondition("170 0201");
    road.SetColor(Red);
    road.SetWidthInMillimeters(1.0);
    // The default is far above the scales used in these tests, so the rule scale matters only in
    // the test that passes 24000.
    road.SetScale(roadScale);
    KVGIS_MapDisplaySchemePointRule spring;
    spring.SetDLGCondition("050 0300 then 050 0306");
    spring.SetSymbol(KVPIC_Symbol(2, 12, Blue, KVR_White, 1, 0));
    KVGIS_MapDisplaySchemePointRule trail;
    // A point rule for a line's code: the fixture's trail is a line of one point, which is
    // compiled as a point feature.
    trail.SetDLGCondition("170 0210");
    trail.SetSymbol(KVPIC_Symbol(3, 12, Red, KVR_White, 1, 0));
    KVGIS_MapDisplaySchemePointRule hiddenNodes; // bare nodes match the empty condition and stay hidden
    hiddenNodes.SetShow(false);
    KVGIS_MapDisplayScheme s;
    s.SetAreaRules(Rules({lake}));
    s.SetLineRules(Rules({road}));
    s.SetPointRules(Rules({spring, trail, hiddenNodes}));
    return s;
}

class DLGLayerTest : public ShapefileTest {
protected:
    // Every test starts with the layer types registered and with the line-graph file and its
    // scheme already written, before the first layer is made over them.
    void SetUp() override {
        ShapefileTest::SetUp();
        KVGISLayerTest::RegisterLayerTypes();
        WriteFile("lakes.dlg", Fixture("lakes_lf.dlg"));
        KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(Path("Lakes.MapFormattingScheme").c_str()),
                                                    LakesScheme(), 0);
    }
    // Names the files without checking that they exist, so a test can pass the name of a changed
    // copy, of another scheme or of a file it never wrote.
    DigitalLineGraphMapLayerOptions Options(const std::string &dlg = "lakes.dlg",
                                            const std::string &scheme = "Lakes.MapFormattingScheme") {
        DigitalLineGraphMapLayerOptions o;
        o.LayerName = "Hydrography";
        o.MapDisplaySchemeFile = KV_FileName(Path(scheme).c_str());
        // The same datum as the systems the tests ask in, so no datum shift comes between the
        // fixture's coordinates and the expected ones, such as the west edge at -81.0.
        o.Datum = KVGIS_Datum(KVGIS_Datum_WGS84);
        o.DLGFiles.Append(KV_FileName(Path(dlg).c_str()));
        return o;
    }
    static KVGIS_MapLayer LayerWith(const DigitalLineGraphMapLayerOptions &o) {
        KVGIS_MapLayer layer = KVGIS_GetDigitalLineGraphMapLayer();
        // The cast is unchecked and relies on the layer having just been made by the line-graph
        // factory.
        static_cast<KVGIS_DigitalLineGraphMapLayerRef *>(layer.GetMutableRef())->SetOptions(o);
        return layer;
    }
    static const KVGIS_DigitalLineGraphMapLayerRef &RefOf(const KVGIS_MapLayer &layer) {
        return *static_cast<const KVGIS_DigitalLineGraphMapLayerRef *>(layer.GetRef());
    }
    // Brings the compiled rules of one listed file up to date and returns them, so a test can look
    // at them without drawing first. The reference is reached through the layer, so the tests keep
    // the layer alive while they use it.
    static const DLGCompiledFormattingRules &CompiledOf(const KVGIS_MapLayer &layer, int32_t file = 0) {
        const DLGCompiledFormattingRules &rules = RefOf(layer).GetCompiledRules()[file].GetDataset();
        rules.InsureRulesUpToDate();
        return rules;
    }
};

// A recording canvas in UTM zone 17 over the fixture, 1 mm to 25 m.
struct RecordedView {
    RecordedView() {
        picture.Initialize();
        // A point 0.02 degrees west of the fixture's west edge, so the drawn elements don't start
        // right at the edge of the canvas.
        const KVGIS_Point origin =
            KVGIS_Transform(KVGIS_Point(-81.02, 34.98), KVGIS_GetWGS84LongLatCoordinateSystem(), UtmZone(17));
        // Each axis is shifted by the origin and scaled by 0.04 mm a metre: a point 1000 m east of
        // the origin lands at x = 40 mm.
        picture.SetUserToCanvasTransformation(
            KVCG_AffineTransformation(-origin.x * 0.04, 0.04, 0, -origin.y * 0.04, 0, 0.04));
        canvas = std::make_unique<KVGIS_Canvas>(picture, UtmZone(17));
    }
    // Goes through the stages in rising order, so whatever a layer draws in any stage is recorded,
    // and an empty list means that no stage drew that kind.
    void DrawAllStages(const KVGIS_MapLayer &layer) {
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            layer.Draw(*canvas, KVPIC_DrawStageType(stage));
    }
    // At 25 m a millimetre these 230 by 120 mm show 5750 by 3000 m. The picture is declared before
    // the canvas that draws on it, so it is destroyed after it.
    RecordingCanvas picture{KVPIC_Size(230, 120)};
    // Held by pointer because it is made in the constructor's body, once the picture is
    // initialised and has its transformation.
    std::unique_ptr<KVGIS_Canvas> canvas;
};

// With no line-graph file there is nothing to compile or draw, and the default scheme name alone
// leads to no reported error.
TEST_F(DLGLayerTest, ANewLayerHasTheDefaultsAndDrawsNothing) {
    KVGIS_MapLayer layer = KVGIS_GetDigitalLineGraphMapLayer();
    EXPECT_EQ(layer.GetTypeCode(), 2);
    EXPECT_EQ(Str(layer.GetTypeName()), "Digital Line Graph (DLG)");
    EXPECT_EQ(Str(layer.GetName()), "DLG layer 'Unnamed'");
    const DigitalLineGraphMapLayerOptions &o = RefOf(layer).GetOptions();
    EXPECT_TRUE(o.MapDisplaySchemeFile == KV_FileName("Default.MapFormattingScheme"));
    EXPECT_TRUE(o.Datum == KVGIS_Datum(KVGIS_Datum_Default));
    EXPECT_EQ(o.DLGFiles.GetNumElements(), 0);
    EXPECT_TRUE(o.ShowPoints && o.ShowLines && o.ShowAreas);
    RecordedView view;
    view.DrawAllStages(layer);
    EXPECT_TRUE(view.picture.Lines.empty());
    EXPECT_TRUE(view.picture.Fills.empty());
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DLGLayerTest, CompiledRulesFollowTheSchemeAndTheTopology) {
    const KVGIS_MapLayer layer = LayerWith(Options());
    const DLGCompiledFormattingRules &rules = CompiledOf(layer);
    // Stops at a reported error and prints it, as the counts below would say little about rules
    // compiled from a file or scheme that failed to load.
    ASSERT_TRUE(ReportedErrors().empty()) << ReportedErrors()[0];
    // The spring node (its seven codes end with 050 0306 after 050 0300); bare nodes are hidden.
    ASSERT_EQ(rules.GetNodes().GetNumElements(), 1);
    EXPECT_EQ(rules.GetNodes()[0].Index, 8);
    // The one-point trail is a point feature, not a line.
    ASSERT_EQ(rules.GetDegenerateLines().GetNumElements(), 1);
    EXPECT_EQ(rules.GetDegenerateLines()[0].Index, 8);
    ASSERT_EQ(rules.GetLines().GetNumElements(), 1);
    EXPECT_EQ(rules.GetLines()[0].Index, 7);
    // Both lakes filled; their shared shore has one rule on both sides and the rest borders the
    // outside area, so no outline at all.
    ASSERT_EQ(rules.GetAreaFills().GetNumElements(), 2);
    EXPECT_EQ(rules.GetAreaFills()[0].Index, 1);
    EXPECT_EQ(rules.GetAreaOutlines().GetNumElements(), 0);

    // Give the east lake another code: the west lake's rule no longer matches across the shore,
    // which is then its outline.
    std::string text = Fixture("lakes_lf.dlg");
    // The leading newline ties the match to the start of a line, so the same characters inside
    // another record are not taken for the record of area 3.
    const size_t east = text.find("\na    3");
    ASSERT_NE(east, std::string::npos);
    // The search from east + 1 skips the newline that begins the match, so it finds the end of the
    // area's own line. The first 421 after that is the area's code.
    const size_t codes = text.find("   421", text.find('\n', east + 1));
    // Six characters replace six, which keeps the fixed columns of the file in place.
    text.replace(codes, 6, "   422");
    WriteFile("reed.dlg", text);
    // A file name of its own gives the changed text its own dataset, apart from the one already
    // loaded for lakes.dlg.
    const KVGIS_MapLayer reed = LayerWith(Options("reed.dlg"));
    const DLGCompiledFormattingRules &other = CompiledOf(reed);
    // The east lake has lost its rule, so one fill is left. The one outline is the shared shore,
    // since the rest of the west lake's border still runs along the outside area.
    ASSERT_EQ(other.GetAreaFills().GetNumElements(), 1);
    ASSERT_EQ(other.GetAreaOutlines().GetNumElements(), 1);
    EXPECT_EQ(other.GetAreaOutlines()[0].Index, 1);
}

// Each stage is drawn alone first. The area stage leaves no lines behind, so the one line counted
// after the line stage is the road, as its colour confirms.
TEST_F(DLGLayerTest, StagesDrawTheirKindsOnlyWhileTheirFlagIsOn) {
    DigitalLineGraphMapLayerOptions o = Options();
    RecordedView view;
    const KVGIS_MapLayer layer = LayerWith(o);
    layer.Draw(*view.canvas, KVPIC_DrawStage_Areas);
    EXPECT_EQ(view.picture.Fills.size(), 2u);
    EXPECT_TRUE(view.picture.Lines.empty());
    layer.Draw(*view.canvas, KVPIC_DrawStage_Lines);
    ASSERT_EQ(view.picture.Lines.size(), 1u);
    EXPECT_TRUE(view.picture.Lines[0].Color == Red);

    o.ShowLines = false;
    // Recorded lines and fills add up in a picture, so the layer with the flag off needs a view of
    // its own.
    RecordedView second;
    second.DrawAllStages(LayerWith(o));
    EXPECT_TRUE(second.picture.Lines.empty());
    EXPECT_EQ(second.picture.Fills.size(), 2u);
    // The canvas is back in its projection after every draw.
    EXPECT_TRUE(second.canvas->GetCoordinateSystem() == UtmZone(17));
}

// A rule is still drawn slightly beyond its scale: with 24000 stored, 1:24002 draws the road and
// 1:24003 doesn't. Larger scales such as 1:1000 draw it as well.
TEST_F(DLGLayerTest, ARuleScaleOf24000DrawsAt24002AndNotAt24003) {
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(Path("Scaled.MapFormattingScheme").c_str()),
                                                LakesScheme(24000), 0);
    const KVGIS_MapLayer layer = LayerWith(Options("lakes.dlg", "Scaled.MapFormattingScheme"));
    for (auto [ratio, drawn] : {std::pair{24002.0, true}, {24003.0, false}, {1000.0, true}}) {
        RecordedView view;
        // Sets the scale that the rules are compared with while the transformation stays the same,
        // so the road stays on the canvas and its absence can only come from the rule.
        view.canvas->SetLevelOfDetailScale(KVGIS_MapScale(ratio));
        layer.Draw(*view.canvas, KVPIC_DrawStage_Lines);
        EXPECT_EQ(view.picture.Lines.size(), drawn ? 1u : 0u) << ratio;
    }
}

// Sharing is checked by address: two layers with the same file and scheme must reach the very same
// compiled object.
TEST_F(DLGLayerTest, LayersShareCompiledRulesWhichRecompileOnlyWhenTheSchemeChanges) {
    const KVGIS_MapLayer a = LayerWith(Options()), b = LayerWith(Options());
    const DLGCompiledFormattingRules &rules = CompiledOf(a);
    EXPECT_EQ(&CompiledOf(b), &rules);
    RecordedView view;
    view.DrawAllStages(a);
    view.DrawAllStages(b);
    // The rules were asked for twice and drawn by two layers in all stages, yet the count stays at
    // 1, so a check with an unchanged digest compiles nothing.
    EXPECT_EQ(rules.GetNumCompilations(), 1);

    // An edit of the shared scheme document changes its digest; the next use compiles again.
    KVGIS_MapDisplaySchemeHandle scheme =
        KVGIS_MapDisplayScheme_GetSchemeHandle(KV_FileName(Path("Lakes.MapFormattingScheme").c_str()), 3);
    // The edit lies between Begin and End. The reference is not used after End, and the layer is
    // drawn only once the edit is closed.
    KVGIS_MapDisplayScheme &edited = scheme.AccessData_ReadWrite_Begin();
    edited.SetLineRules(KV_Array<KVGIS_MapDisplaySchemeLineRule>());
    scheme.Imp_AccessData_ReadWrite_End();
    RecordedView after;
    after.DrawAllStages(a);
    // The count rises on the object that was reached before the edit, so the rules are compiled
    // again in place and references to them stay usable.
    EXPECT_EQ(rules.GetNumCompilations(), 2);
    EXPECT_TRUE(after.picture.Lines.empty());

    // Another scheme file makes another compiled form over the same dataset.
    KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(Path("Other.MapFormattingScheme").c_str()),
                                                LakesScheme(), 0);
    // The scheme file is part of what tells compiled forms apart, while the dataset depends on the
    // line-graph file and is therefore the same object for both.
    const KVGIS_MapLayer c = LayerWith(Options("lakes.dlg", "Other.MapFormattingScheme"));
    EXPECT_NE(&CompiledOf(c), &rules);
    EXPECT_EQ(&CompiledOf(c).GetDataset(), &rules.GetDataset());
}

// All stages are drawn twice. Without a memory of the failed read, each stage or each draw could
// report the missing file again.
TEST_F(DLGLayerTest, AMissingSchemeIsReportedOnceAndItsEmptySchemeDrawsNothing) {
    const KVGIS_MapLayer layer = LayerWith(Options("lakes.dlg", "Gone.MapFormattingScheme"));
    RecordedView view;
    view.DrawAllStages(layer);
    view.DrawAllStages(layer);
    EXPECT_TRUE(view.picture.Lines.empty());
    EXPECT_TRUE(view.picture.Fills.empty());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    // Finding the text at position 0 with rfind compares the beginning alone, so the path and the
    // reason that follow may differ between machines.
    EXPECT_EQ(ReportedErrors()[0].rfind("Error reading file|The file '", 0), 0u) << ReportedErrors()[0];
    // The file's extent is still known, in the asked system.
    const KVGIS_BBox box = layer.GetBoundingBox(KVGIS_GetWGS84LongLatCoordinateSystem());
    EXPECT_DOUBLE_EQ(box.x, -81.0);
    EXPECT_GT(box.width, 0.03);
}

TEST_F(DLGLayerTest, StoredFormsKeepTheOptionsAndReadTheOlderFileList) {
    DigitalLineGraphMapLayerOptions o = Options();
    // This file is never written. Storing, loading and hashing work with the names, and a compiled
    // entry is made for it all the same.
    o.DLGFiles.Append(KV_FileName(Path("second.dlg").c_str()));
    // Differs from the default, so the comparison below would fail if the flag were not stored.
    o.ShowPoints = false;
    const KVGIS_MapLayer layer = LayerWith(o);

    KV_RegistryFolder folder;
    layer.GetRef()->SaveTo(&folder);
    KVGIS_MapLayer back = KVGIS_GetDigitalLineGraphMapLayer();
    back.GetMutableRef()->LoadFrom(&folder);
    EXPECT_TRUE(RefOf(back).GetOptions() == o);
    EXPECT_EQ(RefOf(back).GetCompiledRules().GetNumElements(), 2);

    KV_Hasher h1, h2;
    layer.GetRef()->Hash(h1);
    back.GetRef()->Hash(h2);
    EXPECT_TRUE(h1.GetHash() == h2.GetHash());

    // The older form: the names as binary data one after another.
    KV_RegistryFolder older;
    KV_SetString(&older, "LayerName", "Hydrography");
    {
        // The block ends the formatter's life before the folder is read. No count is written with
        // the names, so the reader has to go on until the data ends.
        KV_BinaryStreamFormatter f = older.OpenBinaryDataForWriting("DLGFiles");
        for (int32_t i = 0; i < o.DLGFiles.GetNumElements(); ++i)
            f << o.DLGFiles[i];
    }
    KVGIS_MapLayer fromOlder = KVGIS_GetDigitalLineGraphMapLayer();
    fromOlder.GetMutableRef()->LoadFrom(&older);
    ASSERT_EQ(RefOf(fromOlder).GetOptions().DLGFiles.GetNumElements(), 2);
    // Comparing the second name shows that reading continued correctly past the first one.
    EXPECT_TRUE(RefOf(fromOlder).GetOptions().DLGFiles[1] == o.DLGFiles[1]);

    // Nothing is stored here, so each option must fall back to the value a new options object has.
    KV_RegistryFolder empty;
    KVGIS_MapLayer defaults = KVGIS_GetDigitalLineGraphMapLayer();
    defaults.GetMutableRef()->LoadFrom(&empty);
    EXPECT_TRUE(RefOf(defaults).GetOptions() == DigitalLineGraphMapLayerOptions());
}

// The lakes drawn on a map over UTM zone 17.
struct LakesMap : KVGIS_Picture {
    KVGIS_MapLayer Layer;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return UtmZone(17); }
    // The same box is given to the adaptor in the test below, and the two must change together.
    void ComputeAreaOfInterest(KVCG_Polygon &area, KVGIS_CoordinateSystem &cs) const override {
        area = KVCG_Polygon(KVGIS_BBox(499500, 3872000, 4500, 3000));
        cs = UtmZone(17);
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            Layer.Draw(canvas, KVPIC_DrawStageType(stage));
        canvas.SetCoordinateSystem(UtmZone(17));
        // The two lake points lie 500 m on either side of the shared shore at x = 501000, well
        // away from it. Their canvas positions are taken while drawing, so the test need not
        // repeat how the adaptor lays out the map.
        for (auto [name, p] : {std::pair{"west lake", KVGIS_Point(500500, 3873500)},
                               {"east lake", KVGIS_Point(501500, 3873500)},
                               {"shared shore", KVGIS_Point(501000, 3873500)},
                               {"road", KVGIS_Point(501500, 3872500)},
                               {"outside", KVGIS_Point(502500, 3873500)},
                               {"spring", KVGIS_Point(503500, 3874500)}})
            At[name] = canvas.GeographicToCanvas(p);
        canvas.SetCoordinateSystem(canvas.GetProjectionCoordinateSystem());
    }
    // Filled by the const drawing method, hence mutable. It is empty until the image has been
    // drawn, and the pixel checks must come after that.
    mutable std::map<std::string, KVGIS_Point> At;
};

// Used both for the image and for finding its pixels. If the two differed, the checks would look
// at the wrong places.
constexpr double PixelsPerInch = 96;

// Turns canvas millimetres into a pixel, counting rows back from the edge at heightMillimeters.
// For 300 rows, 79.375 mm high, y = 59.375 is 20 mm from that edge, or 75.59 pixels, which gives
// row 300 - 1 - 75 = 224.
KVR_Color PixelAt(const KVIMG_Image &image, const KVGIS_Point &mm, double heightMillimeters) {
    const double perMillimeter = PixelsPerInch / 25.4;
    return image.GetPixelColor(int(mm.x * perMillimeter),
                               image.GetHeight() - 1 - int((heightMillimeters - mm.y) * perMillimeter));
}

// A test has one fixture class, so this one derives from the GDI+ session and holds the file
// fixture as a member. That member's set-up and tear-down must be called by hand, inside the life
// of the session.
class DLGLayerOnImage : public GdiplusSessionTest {
protected:
    void SetUp() override {
        GdiplusSessionTest::SetUp();
        Files.SetUp();
    }
    void TearDown() override {
        Files.TearDown();
        GdiplusSessionTest::TearDown();
    }
    // The using declarations make the protected members of the file fixture public, so that the
    // outer fixture and its tests can call them.
    struct FileFixture : DLGLayerTest {
        // An empty body makes the class concrete. Without it the member could not be created,
        // because the test body is pure virtual in GoogleTest.
        void TestBody() override {}
        using DLGLayerTest::LayerWith;
        using DLGLayerTest::Options;
        using DLGLayerTest::SetUp;
        using DLGLayerTest::TearDown;
    } Files;
};

TEST_F(DLGLayerOnImage, WaterRoadsAndPointFeaturesLandOnTheirPixels) {
    LakesMap map;
    map.Layer = Files.LayerWith(Files.Options());
    KVGIS_StandardGISPictureAdaptor adaptor(map);
    adaptor.SetGISAreaOfInterest(KVCG_Polygon(KVGIS_BBox(499500, 3872000, 4500, 3000)), UtmZone(17));
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    // 450 by 300 pixels have the same 3 to 2 shape as the area of 4500 by 3000 m.
    o.SetImageSizeInPixels(KV_Point<int32_t>(450, 300), PixelsPerInch);
    // White is no fill or line colour of the scheme, so a white pixel shows that nothing covered
    // that place.
    o.SetInitialBackgroundColor(KVR_White);
    o.SetClearCanvas(true);
    const KVIMG_Image image = KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
    // The picture is kept in the build folder for a person to look at; the checks below use the
    // image in memory.
    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / "dlg-layer.png";
    fs::create_directories(shown.parent_path());
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(image);
    std::ofstream(shown, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    std::printf("DLG layer drawn to %s\n", shown.c_str());

    const double h = o.ImageSizeInMillimeters.y;
    EXPECT_TRUE(PixelAt(image, map.At["west lake"], h) == Blue);
    EXPECT_TRUE(PixelAt(image, map.At["east lake"], h) == Blue);
    EXPECT_TRUE(PixelAt(image, map.At["shared shore"], h) == Blue) << "no outline between the lakes";
    EXPECT_TRUE(PixelAt(image, map.At["road"], h) == Red);
    EXPECT_TRUE(PixelAt(image, map.At["outside"], h) == KVR_White);
    // The symbol is given white as well as blue, so the check asks for a pixel that isn't white
    // and names no exact colour.
    EXPECT_FALSE(PixelAt(image, map.At["spring"], h) == KVR_White) << "a symbol at the spring";
    // Nowhere an outline colour: every lake border is either shared or along the outside area.
    int green = 0;
    // An outline 1 mm wide would cover nearly 4 pixels at this resolution, so some pixels would
    // carry its full colour and be counted.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            green += image.GetPixelColor(x, y) == Green;
    EXPECT_EQ(green, 0);
}

} // namespace
