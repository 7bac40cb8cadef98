// The DXF map layer: its defaults and stored forms, the dataset it shares through the cache, what
// each stage draws on a recording canvas with fills and outlines, the scale limit, and a missing file
// reported once.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGISMapLayerTestSupport.h"
#include "KVGISShapefileTestSupport.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_DXFMapLayer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace KVGISShapefileTest;

namespace {

// A square on layer Lakes, a north-south line and a point, in long/lat.
const char Drawing[] = "  0\nSECTION\n  2\nENTITIES\n"
                       "  0\nPOINT\n 10\n3.6\n 20\n0\n"
                       "  0\nLINE\n 10\n3.2\n 20\n-0.3\n 11\n3.2\n 21\n0.3\n"
                       "  0\nPOLYLINE\n 70\n1\n"
                       "  0\nVERTEX\n 10\n2.2\n 20\n-0.3\n  0\nVERTEX\n 10\n2.8\n 20\n-0.3\n"
                       "  0\nVERTEX\n 10\n2.8\n 20\n0.3\n  0\nVERTEX\n 10\n2.2\n 20\n0.3\n  0\nSEQEND\n"
                       "  0\nENDSEC\n  0\nEOF\n";

// Whatever is not set here keeps its default, and the tests rely on that: areas outlined but not
// filled, a scale limit of 100000, and drawing at all scales.
DXFMapLayerOptions OptionsFor(const std::string &path) {
    DXFMapLayerOptions o;
    o.DXFFilename = KV_FileName(path.c_str());
    o.CoordinateSystemInputToken = KVGIS_CoordinateSystemInputToken(); // long-lat
    return o;
}

// The unchecked cast holds because KVGIS_GetDXFMapLayer gives a layer whose ref is a
// KVGIS_DXFMapLayerRef.
KVGIS_MapLayer LayerWith(const DXFMapLayerOptions &o) {
    KVGIS_MapLayer layer = KVGIS_GetDXFMapLayer();
    static_cast<KVGIS_DXFMapLayerRef *>(layer.GetMutableRef())->SetOptions(o);
    return layer;
}

const KVGIS_DXFMapLayerRef &RefOf(const KVGIS_MapLayer &layer) {
    return *static_cast<const KVGIS_DXFMapLayerRef *>(layer.GetRef());
}

// A recording canvas whose UTM view covers the drawing (2 to 4 degrees east, 1 mm to 1 km).
struct RecordedView {
    RecordedView() {
        picture.Initialize();
        const KVGIS_Point origin =
            KVGIS_Transform(KVGIS_Point(2, -0.5), KVGIS_GetWGS84LongLatCoordinateSystem(), UtmZone(31));
        // Metres are scaled by 0.001, so one kilometre is one canvas unit, and the corner at 2 E,
        // 0.5 S lands on the origin. Two degrees of longitude near the equator are about 222 km
        // and one degree of latitude about 111 km, which fits the 230 by 120 picture.
        picture.SetUserToCanvasTransformation(
            KVCG_AffineTransformation(-origin.x * 0.001, 0.001, 0, -origin.y * 0.001, 0, 0.001));
        canvas = std::make_unique<KVGIS_Canvas>(picture, UtmZone(31));
    }
    // Declared before the canvas, so it is built first and destroyed last; the canvas draws into
    // it and the tests read what it recorded.
    RecordingCanvas picture{KVPIC_Size(230, 120)};
    std::unique_ptr<KVGIS_Canvas> canvas;
};

class DXFLayerTest : public ShapefileTest {
protected:
    void SetUp() override {
        ShapefileTest::SetUp();
        KVGISLayerTest::RegisterLayerTypes();
        WriteFile("drawing.dxf", Drawing);
    }
};

TEST_F(DXFLayerTest, ANewLayerNamesItsDefaultFileAndReportsItMissingOnce) {
    KVGIS_MapLayer layer = KVGIS_GetDXFMapLayer();
    EXPECT_EQ(layer.GetTypeCode(), 5);
    EXPECT_EQ(StdString(layer.GetTypeName()), "AutoCAD Drawing Exchange Format (DXF)");
    EXPECT_EQ(StdString(layer.GetName()), "DXF layer 'MyDXF.dxf'");
    const DXFMapLayerOptions d;
    EXPECT_TRUE(d.ShowAtAllScales && d.OutlinePolys && !d.FillPolys);
    EXPECT_EQ(d.MinimumScaleToShow.GetScaleRatio(), 100000);
    EXPECT_TRUE(d.FillColor == KVR_LightGray);
    EXPECT_EQ(d.LineWidthInMillimeters, 1.0);

    // MyDXF.dxf is not written by this test, so each draw stage and the bounding box meet a file
    // that cannot be opened. One report after all of them shows that the failure is remembered and
    // not reported again.
    KVGIS_MapLayer missing = LayerWith(OptionsFor(Path("MyDXF.dxf")));
    RecordedView view;
    for (int stage = 0; stage < KVPIC_NumDrawStages; ++stage)
        missing.Draw(*view.canvas, KVPIC_DrawStageType(stage));
    const KVGIS_BBox box = missing.GetBoundingBox(UtmZone(31));
    EXPECT_EQ(box.x + box.y + box.width + box.height, 0);
    EXPECT_TRUE(view.picture.Lines.empty());
    ASSERT_EQ(ReportedErrors().size(), 1u);
    EXPECT_EQ(ReportedErrors()[0].rfind("Cannot open file|", 0), 0u);
}

TEST_F(DXFLayerTest, StagesDrawFillsLinesAndOutlinesAsTheOptionsSay) {
    struct Case {
        bool Fill, Outline;
        size_t FillsStage0;
        size_t LinesStage1;
    };
    // Without a fill, the outline is drawn as a line of its own at the lines stage; with a fill,
    // it travels as the fill's Outline flag at the areas stage. Fill and outline together
    // therefore give one fill and one line, not two lines.
    const Case cases[] = {
        {false, true, 0, 2}, // the line, then the unfilled area's outline
        {true, false, 1, 1}, // filled without outline: stage 1 draws only the line
        {true, true, 1, 1},  // the outline goes with the fill
        {false, false, 0, 1},
    };
    for (const Case &c : cases) {
        DXFMapLayerOptions o = OptionsFor(Path("drawing.dxf"));
        o.FillPolys = c.Fill;
        o.OutlinePolys = c.Outline;
        // The fraction tells cutting off from rounding: the brush is expected with 50, where
        // rounding would give 51.
        o.FillOpacity = 50.9;
        o.DrawColor = KVR_Red;
        const KVGIS_MapLayer layer = LayerWith(o);
        RecordedView view;
        layer.Draw(*view.canvas, KVPIC_DrawStage_Areas);
        ASSERT_EQ(view.picture.Fills.size(), c.FillsStage0) << c.Fill << c.Outline;
        if (c.Fill) {
            EXPECT_EQ(view.picture.Fills[0].Outline, c.Outline);
            EXPECT_TRUE(view.picture.Fills[0].Brush == KVPIC_Brush(KVR_LightGray, 50));
        }
        // Both stages record into the same picture, so the count would also include a line drawn
        // by the areas stage.
        layer.Draw(*view.canvas, KVPIC_DrawStage_Lines);
        EXPECT_EQ(view.picture.Lines.size(), c.LinesStage1) << c.Fill << c.Outline;
        EXPECT_TRUE(view.picture.Lines[0].Color == KVR_Red);
    }
    EXPECT_TRUE(ReportedErrors().empty());
}

TEST_F(DXFLayerTest, TheScaleLimitAllowsARoundingMargin) {
    // The limit is the default 100000: a ratio 0.01% over it still draws, one 0.02% over it does
    // not. The two lines expected are the LINE and the outline of the unfilled area.
    for (auto [ratio, drawn] : {std::pair{100010.0, true}, {100020.0, false}}) {
        DXFMapLayerOptions o = OptionsFor(Path("drawing.dxf"));
        o.ShowAtAllScales = false;
        RecordedView view;
        view.canvas->SetLevelOfDetailScale(KVGIS_MapScale(ratio));
        LayerWith(o).Draw(*view.canvas, KVPIC_DrawStage_Lines);
        EXPECT_EQ(view.picture.Lines.size(), drawn ? 2u : 0u) << ratio;
    }
}

TEST_F(DXFLayerTest, LayersShareTheDatasetOfOneFileAndSystem) {
    const KVGIS_MapLayer a = LayerWith(OptionsFor(Path("drawing.dxf")));
    const KVGIS_MapLayer b = LayerWith(OptionsFor(Path("drawing.dxf")));
    // Equal addresses mean one shared object. The layers stay alive through the comparisons, so an
    // address cannot be reused by a later dataset.
    EXPECT_EQ(&RefOf(a).GetDataset(), &RefOf(b).GetDataset());
    DXFMapLayerOptions utm = OptionsFor(Path("drawing.dxf"));
    utm.CoordinateSystemInputToken.SetCoordinateSystemCode(1);
    const KVGIS_MapLayer c = LayerWith(utm);
    EXPECT_NE(&RefOf(c).GetDataset(), &RefOf(a).GetDataset());
    const KVGIS_BBox box = a.GetBoundingBox(KVGIS_GetWGS84LongLatCoordinateSystem());
    // The box runs from the west edge of the square at 2.2 to the point at 3.6, hence the width of
    // 1.4.
    EXPECT_NEAR(box.x, 2.2, 1e-12);
    EXPECT_NEAR(box.width, 1.4, 1e-12);
}

TEST_F(DXFLayerTest, StoredFormsKeepTheOptionsAndAnEmptyFolderGivesTheDefaults) {
    DXFMapLayerOptions o = OptionsFor(Path("drawing.dxf"));
    // This and the line width differ from the defaults, false and 1.0, so a load that skipped them
    // would be noticed.
    o.FillPolys = true;
    o.LineWidthInMillimeters = 0.35;
    const KVGIS_MapLayer layer = LayerWith(o);
    KV_RegistryFolder folder;
    layer.GetRef()->SaveTo(&folder);
    EXPECT_TRUE(KV_GetFileName(&folder, "DXFFilename", KV_FileName()) == o.DXFFilename);
    KVGIS_MapLayer back = KVGIS_GetDXFMapLayer();
    back.GetMutableRef()->LoadFrom(&folder);
    EXPECT_TRUE(RefOf(back).GetOptions() == o);

    KV_RegistryFolder empty;
    // The same layer is loaded again, so the values read before must be replaced by defaults, not
    // left in place.
    back.GetMutableRef()->LoadFrom(&empty);
    EXPECT_TRUE(RefOf(back).GetOptions() == DXFMapLayerOptions());
}

} // namespace
