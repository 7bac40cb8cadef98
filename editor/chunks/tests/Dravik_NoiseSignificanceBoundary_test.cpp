// The noise significance boundary of the current case: the grown grid box with its rounded
// corners, the circles of points of interest outside the box united with it, the half-open box
// test, the 9144 m radius at the edge, and the cache that follows the grid and the points.

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_NoiseSignificanceBoundary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double R = 9144;

int RingCount(const KVCG_Polygon &poly) {
    int n = 0;
    for (KVCG_PolygonIterator it = poly.GetIterator(); it.IsAnotherSegment(); it.NextSegment())
        ++n;
    return n;
}

// The turtle draws a full turn as 120 chords of 3 degrees whose ends lie on the circle.
double ChordCircleArea() {
    return 60 * R * R * std::sin(3 * M_PI / 180);
}

double GrownBoxArea(const Dravik_BBox &box) {
    return box.width * box.height + 2 * R * (box.width + box.height) + ChordCircleArea();
}

Dravik_Case &FreshCurrentCase() {
    Dravik_Case empty;
    Dravik_GetCurrentCase()->Copy(empty);
    return *Dravik_GetCurrentCase();
}

Dravik_BBox GridBox() {
    return Dravik_GetGrid(*Dravik_GetCurrentCase())->GetGridBBoxInPlaneCoords();
}

void AddPointAt(double x, double y) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_AddPointOfInterest(aCase)->SetLocation(
        Dravik_GetPlaneToStoreageTransformation(aCase).Transform(KV_Point<double>(x, y)));
}
} // namespace

TEST(NoiseSignificanceBoundary, WithoutPointsItIsTheGridBoxGrownWithRoundedCorners) {
    FreshCurrentCase();
    const Dravik_BBox box = GridBox();
    ASSERT_EQ(box.width, 30480);
    const KVCG_Polygon boundary = Dravik_GetNoiseSignificanceBoundary();
    EXPECT_EQ(RingCount(boundary), 1);
    // Within the chords' error of (W + 2r)(H + 2r) - (4 - pi) r^2.
    const double exact = (box.width + 2 * R) * (box.height + 2 * R) - (4 - M_PI) * R * R;
    EXPECT_NEAR(boundary.ComputeArea(), exact, 0.0015 * R * R);
    EXPECT_NEAR(boundary.ComputeArea(), GrownBoxArea(box), 1);
    const KVCG_BBox extent = boundary.GetBoundingBox();
    EXPECT_NEAR(extent.x, box.x - R, 1e-6);
    EXPECT_NEAR(extent.y + extent.height, box.y + box.height + R, 1e-6);
    EXPECT_EQ(GetNoiseSignificanceBoundaryRadius_Feet(), 30000);
}

TEST(NoiseSignificanceBoundary, PointsOutsideTheBoxAddCircles) {
    const struct {
        const char *name;
        double dx, dy; // from the box's lower left corner, in box widths and heights, plus metres
        double mx, my;
        int rings;
        double addedArea;
    } cases[] = {
        {"inside the box", 0.5, 0.5, 0, 0, 1, 0},
        {"on the right edge: outside, absorbed", 1, 0.5, 0, 0, 1, 0},
        {"on the upper edge: outside, absorbed", 0.5, 1, 0, 0, 1, 0},
        {"2r and more out: a second ring", 1, 0.5, 2 * R + 500, 0, 2, ChordCircleArea()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCurrentCase();
        const Dravik_BBox box = GridBox();
        AddPointAt(box.x + c.dx * box.width + c.mx, box.y + c.dy * box.height + c.my);
        const KVCG_Polygon boundary = Dravik_GetNoiseSignificanceBoundary();
        EXPECT_EQ(RingCount(boundary), c.rings);
        // The union moves points by up to 1e-8 relative.
        const double expected = GrownBoxArea(box) + c.addedArea;
        EXPECT_NEAR(boundary.ComputeArea(), expected, 1e-7 * expected);
    }
}

TEST(NoiseSignificanceBoundary, TheRadiusHoldsStraightOutFromAnEdge) {
    FreshCurrentCase();
    const Dravik_BBox box = GridBox();
    const KVCG_Polygon boundary = Dravik_GetNoiseSignificanceBoundary();
    const double midY = box.y + box.height / 2, midX = box.x + box.width / 2;
    EXPECT_TRUE(boundary.Contains(KVCG_Point(box.x + box.width + 9143, midY)));
    EXPECT_FALSE(boundary.Contains(KVCG_Point(box.x + box.width + 9145, midY)));
    EXPECT_TRUE(boundary.Contains(KVCG_Point(box.x - 9143, midY)));
    EXPECT_FALSE(boundary.Contains(KVCG_Point(box.x - 9145, midY)));
    EXPECT_TRUE(boundary.Contains(KVCG_Point(midX, box.y - 9143)));
    EXPECT_FALSE(boundary.Contains(KVCG_Point(midX, box.y + box.height + 9145)));
}

TEST(NoiseSignificanceBoundary, AGridOfOnePointGivesACircleAroundIt) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(1, 1));
    const KVCG_Polygon boundary = Dravik_GetNoiseSignificanceBoundary();
    EXPECT_EQ(RingCount(boundary), 1);
    EXPECT_NEAR(boundary.ComputeArea(), ChordCircleArea(), 1);
}

TEST(NoiseSignificanceBoundary, TheCacheFollowsTheGridAndThePoints) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Dravik_BBox box = GridBox();
    AddPointAt(box.x + box.width + 3 * R, box.y);
    const KVCG_Polygon first = Dravik_GetNoiseSignificanceBoundary();
    const KVCG_Polygon second = Dravik_GetNoiseSignificanceBoundary();
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.GetFirstSlot(), second.GetFirstSlot()) << "a copy of the cached polygon, not rebuilt";

    // Another case with the same grid and points is served from the cache.
    Dravik_Case copy;
    copy.Copy(aCase);
    aCase.Copy(copy);
    EXPECT_EQ(Dravik_GetNoiseSignificanceBoundary().GetFirstSlot(), first.GetFirstSlot());

    Dravik_Chunk_PointOfInterest *point = Dravik_GetPointsOfInterest(aCase).Value();
    point->SetLocation(Dravik_GetPlaneToStoreageTransformation(aCase).Transform(
        KV_Point<double>(box.x + box.width + 4 * R, box.y)));
    const KVCG_Polygon moved = Dravik_GetNoiseSignificanceBoundary();
    EXPECT_FALSE(moved == first);
    EXPECT_GT(moved.GetBoundingBox().x + moved.GetBoundingBox().width,
              first.GetBoundingBox().x + first.GetBoundingBox().width + R / 2);

    Dravik_GetGrid(aCase)->SetSpacing(KV_Point<double>(200, 200));
    const KVCG_Polygon regridded = Dravik_GetNoiseSignificanceBoundary();
    EXPECT_FALSE(regridded == moved);
    EXPECT_NEAR(regridded.GetBoundingBox().x, GridBox().x - R, 1e-3);
}
