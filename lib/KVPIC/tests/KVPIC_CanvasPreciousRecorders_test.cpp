// The precious line and area recorders and the base damage accessor.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_CanvasDamageAccessor.h"
#include "KVPIC_CanvasPreciousRecorders.h"
#include "KVPIC_Symbol.h"

#include "KVR_Bitmap.h"

namespace {
KVCG_Polygon Box(double x, double y, double w, double h) {
    KVCG_Polygon p{KVCG_BBox(x, y, w, h)};
    return p;
}

struct RecorderTest : GdiplusSessionTest {
    void SetUp() override {
        GdiplusSessionTest::SetUp();
        Canvas.Initialize();
        Canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    }
    RecordingCanvas Canvas{KVPIC_Size(200, 100), 10};
};
} // namespace

TEST_F(RecorderTest, InteriorGridLinesHatchEvery2Point95AtMost) {
    KVPIC_CanvasPreciousLineRecorder lines(Canvas);
    struct Case {
        double height;
        size_t hatches;
    };
    for (const Case &c : {Case{5.8, 1}, Case{2.9, 0}, Case{5.9, 2}, Case{30, 10}}) {
        lines.ClearPreciousLine();
        lines.AddInteriorGridLinesToPreciousLine(Box(10, 10, 20, c.height));
        const auto parts = SegmentsOf(lines.GetPreciousLineInCanvasCoords());
        EXPECT_EQ(parts.size(), c.hatches) << c.height;
        if (c.hatches == 1) {
            EXPECT_NEAR(parts[0].front().y, 10 + c.height / 2, 1e-9);
            EXPECT_NEAR(std::abs(parts[0].back().x - parts[0].front().x), 20, 1e-9);
        }
    }
}

TEST_F(RecorderTest, LinesAreasAndSymbolsAreRecordedButBitmapsAreNot) {
    KVPIC_CanvasPreciousLineRecorder lines(Canvas);
    KVPIC_CanvasPreciousAreaRecorder areas(Canvas);
    Canvas.SetLineWidthInMillimeters(1);
    Canvas.Draw(KVCG_Line(KVPIC_Point(10, 10), KVPIC_Point(50, 10)));
    Canvas.KVPIC_Canvas::Fill(Box(20, 20, 10, 10));
    EXPECT_EQ(SegmentsOf(lines.GetPreciousLineInCanvasCoords()).size(), 2u);
    // The default symbol, 26 pseudo pixels square: its outline and its hatching.
    Canvas.Draw(KVPIC_Symbol(), KVPIC_Point(100, 50), KVPIC_SymbolDrawOptions_Default);
    const KVCG_Polygon symbolArea =
        KVPIC_SymbolAreaInCanvasCoords(Canvas, KVPIC_Symbol(), KVPIC_Point(100, 50));
    const KVCG_BBox box = symbolArea.GetBoundingBox();
    EXPECT_NEAR(box.x + box.width / 2, 100, 1e-9);
    const size_t hatches = static_cast<size_t>(std::floor(box.height / 2.95));
    EXPECT_EQ(SegmentsOf(lines.GetPreciousLineInCanvasCoords()).size(), 3u + hatches);
    // A bitmap changes neither recorder.
    const KVCG_Line before = lines.GetPreciousLineInCanvasCoords();
    const KVCG_Polygon area = areas.GetPreciousAreaPolygonInCanvasCoords();
    Canvas.Draw(KVIMG_Image(KVIMG_Size(4, 4), 24), KVPIC_Point(5, 5), KVPIC_Size(2, 2),
                KVIMG_ImageDrawOptions_Default);
    EXPECT_EQ(SegmentsOf(lines.GetPreciousLineInCanvasCoords()), SegmentsOf(before));
    EXPECT_EQ(SegmentsOf(areas.GetPreciousAreaPolygonInCanvasCoords()), SegmentsOf(area));
    // The area covers the line widened by its width, the square and the symbol.
    const KVCG_BBox all = area.GetBoundingBox();
    EXPECT_NEAR(all.x, 9.5, 0.01);
    EXPECT_NEAR(all.y, 9.5, 0.01);
    EXPECT_NEAR(all.x + all.width, box.x + box.width, 1e-4);
}

TEST_F(RecorderTest, TheAreaIsUnitedOnceForEverythingDrawnSinceItWasLastRead) {
    KVPIC_CanvasPreciousAreaRecorder areas(Canvas);
    Canvas.KVPIC_Canvas::Fill(Box(0, 0, 10, 10));
    Canvas.KVPIC_Canvas::Fill(Box(5, 5, 10, 10));
    Canvas.KVPIC_Canvas::Fill(Box(40, 40, 5, 5));
    const KVCG_Polygon first = areas.GetPreciousAreaPolygonInCanvasCoords();
    const KVCG_Polygon second = areas.GetPreciousAreaPolygonInCanvasCoords();
    EXPECT_EQ(areas.GetNumUnions(), 1);
    EXPECT_EQ(SegmentsOf(first), SegmentsOf(second));
    EXPECT_EQ(SegmentsOf(first).size(), 2u); // the two overlapping squares merged, the far one apart
    EXPECT_TRUE(first.Contains(KVCG_Point(12, 12)));
    EXPECT_FALSE(first.Contains(KVCG_Point(12, 2)));
    Canvas.KVPIC_Canvas::Fill(Box(60, 60, 5, 5));
    EXPECT_EQ(SegmentsOf(areas.GetPreciousAreaPolygonInCanvasCoords()).size(), 3u);
    EXPECT_EQ(areas.GetNumUnions(), 2);
    areas.ClearPreciousAreaPolygon();
    EXPECT_TRUE(areas.GetPreciousAreaPolygonInCanvasCoords().IsEmpty());
}

TEST_F(RecorderTest, TheBaseAccessorForbidsOnlyLeavingTheCanvas) {
    const KVPIC_CanvasDamageAccessor accessor(Canvas);
    const KVPIC_BBox c = Canvas.GetCanvasBoundingBoxInCanvasCoords();
    EXPECT_EQ(accessor.ComputeDamageIndex(Box(c.x + 10, c.y + 10, 20, 20)), 0);
    for (const KVCG_Polygon &p :
         {Box(c.x - 1, c.y + 10, 20, 20), Box(c.x + 10, c.y - 1, 20, 20),
          Box(c.x + c.width - 19, c.y + 10, 20, 20), Box(c.x + 10, c.y + c.height - 19, 20, 20)})
        EXPECT_EQ(accessor.ComputeDamageIndex(p), 1e9);
}
