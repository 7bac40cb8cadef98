// Point symbols through the canvas pipeline: placement with the hotspot on the point, the hook, the
// rough clipping of far points and the point recording of the vector export.
#include "KVPICDeviceTestSupport.h"
#include "KVPICTestSupport.h"
#include "KVPIC_Symbol.h"

#include <vector>

namespace {
using CanvasSymbol = GdiplusSessionTest;

struct PointRecordingCanvas : RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    void Imp_DrawPoint(KVPIC_Point point) override { Points.push_back(point); }
    std::vector<KVPIC_Point> Points;
};

struct SymbolHook : KVPIC_CanvasHook {
    explicit SymbolHook(KVPIC_Canvas &c) : KVPIC_CanvasHook(c) {}
    void CanvasSymbolDrawn(const KVPIC_Symbol &symbol, const KVPIC_Point &point,
                           const KVPIC_SymbolDrawOptions &) override {
        Seen.push_back({symbol, point});
    }
    std::vector<std::pair<KVPIC_Symbol, KVPIC_Point>> Seen;
};
} // namespace

TEST_F(CanvasSymbol, TheImageIsPlacedWithItsHotspotOnThePoint) {
    PointRecordingCanvas canvas(KVPIC_Size(200, 100), 10);
    canvas.Initialize();
    SymbolHook hook(canvas);
    const KVPIC_Symbol square; // 26 x 26, hotspot at its centre
    canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Right);
    canvas.Draw(square, KVPIC_Point(50, 40), KVPIC_SymbolDrawOptions_Default);
    ASSERT_EQ(canvas.Pictures.size(), 1u);
    const double f = canvas.GetPseudoPixelHybridFactor();
    const KVPIC_Point device = canvas.GetCanvasToDeviceTransformation().Transform(KVPIC_Point(50, 40));
    EXPECT_NEAR(canvas.Pictures[0].Anchor.x, device.x - 13 * f, 1e-9);
    EXPECT_NEAR(canvas.Pictures[0].Anchor.y, device.y - 13 * f, 1e-9);
    EXPECT_NEAR(canvas.Pictures[0].Size.x, 26 * f, 1e-9);
    // The justification set before is back.
    EXPECT_EQ(canvas.GetHorizontalJustification(), KVPIC_Canvas::HorizontalJustification_Right);
    ASSERT_EQ(hook.Seen.size(), 1u);
    EXPECT_EQ(hook.Seen[0].first, square);
    EXPECT_EQ(hook.Seen[0].second, KVPIC_Point(50, 40));
    // A point far outside the drawing area draws nothing and tells no hook.
    canvas.Draw(square, KVPIC_Point(5000, 40), KVPIC_SymbolDrawOptions_Default);
    EXPECT_EQ(canvas.Pictures.size(), 1u);
    EXPECT_EQ(hook.Seen.size(), 1u);
    EXPECT_TRUE(canvas.Points.empty());
}

TEST_F(CanvasSymbol, TheVectorExportRecordsThePointInstead) {
    PointRecordingCanvas canvas(KVPIC_Size(200, 100), 10, KVPIC_Canvas::Destination_VectorExport);
    canvas.Initialize();
    canvas.SetCoordinateSystem(KVPIC_Canvas::CoordinateSystem_Canvas);
    canvas.Draw(KVPIC_Symbol(), KVPIC_Point(20, 30), KVPIC_SymbolDrawOptions_Default);
    EXPECT_TRUE(canvas.Pictures.empty());
    ASSERT_EQ(canvas.Points.size(), 1u);
    const KVPIC_Point device = canvas.GetCanvasToDeviceTransformation().Transform(KVPIC_Point(20, 30));
    EXPECT_NEAR(canvas.Points[0].x, device.x, 1e-9);
    EXPECT_NEAR(canvas.Points[0].y, device.y, 1e-9);
}
