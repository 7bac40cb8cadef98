#include "Dravik_CanvasDamageAccessor.h"
#include "MapTestSupport.h"

#include "KVPIC_CanvasPreciousRecorders.h"

#include <gtest/gtest.h>

namespace {

KVCG_Line Segment(double x1, double y1, double x2, double y2) {
    return KVCG_Line(KV_Point<double>(x1, y1), KV_Point<double>(x2, y2));
}

KVCG_Polygon Box(double x, double y, double width, double height) {
    return KVCG_Polygon(KVCG_BBox(x, y, width, height));
}

// A 200 x 100 mm canvas; the single-instance pass drew a horizontal line through (50, 50), the
// multiple-instance pass one through (100, 50) and the annotation pass a diagonal near (150, 50).
struct DamageFixture : ::testing::Test {
    MapRecordingCanvas canvas;
    KVPIC_CanvasPreciousLineRecorder recorder{canvas};
    Dravik_CanvasDamageAccessor accessor{canvas, &recorder, Segment(90, 50, 110, 50),
                                         Segment(140, 40, 160, 60)};
    void SetUp() override { canvas.CanvasDraw(Segment(40, 50, 60, 50)); }
};

TEST_F(DamageFixture, EachPassWeighsTheLengthItsLinesRunInsideTheOutline) {
    const struct {
        const char *what;
        KVCG_Polygon outline;
        double damage;
    } cases[] = {
        {"over nothing", Box(10, 10, 20, 20), 0},
        {"3 mm of the shown object's line", Box(48, 45, 3, 10), 30},
        {"2 mm of another object's line", Box(99, 45, 2, 10), 10},
        {"1 mm by 1 mm of an annotation line", Box(150, 50, 1, 1), 2},
        {"crossing the canvas edge, whatever it covers", Box(-5, 45, 60, 10), 1e9},
        {"beyond the top", Box(48, 95, 3, 10), 1e9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(accessor.ComputeDamageIndex(c.outline), c.damage, 1e-9);
    }
}

TEST_F(DamageFixture, ThreeMillimetresOfTheObjectAndAnAnnotationStretchCostThirtyTwo) {
    // The shown object's line runs along y = 20 from 10 to 13; the annotation line crosses the
    // outline diagonally over 1 mm in x and 1 mm in y.
    canvas.CanvasDraw(Segment(10, 20, 13, 20));
    Dravik_CanvasDamageAccessor mixed(canvas, &recorder, KVCG_Line(), Segment(12, 19, 14, 21));
    EXPECT_NEAR(mixed.ComputeDamageIndex(Box(10, 19.5, 3, 1)), 30 + 1, 1e-9);
    EXPECT_NEAR(mixed.ComputeDamageIndex(Box(10, 19, 3, 2)), 30 + 2, 1e-9);
}

TEST_F(DamageFixture, LinesDrawnLaterInTheSamePassCountForLaterLabels) {
    const KVCG_Polygon outline = Box(120, 10, 10, 10);
    EXPECT_EQ(accessor.ComputeDamageIndex(outline), 0);
    canvas.CanvasDraw(Segment(120, 15, 124, 15));
    EXPECT_NEAR(accessor.ComputeDamageIndex(outline), 40, 1e-9);
}

} // namespace
