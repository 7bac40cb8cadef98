/*
 * Checks affine transformations built from point pairs, from origins with scales and a rotation,
 * from rectangles and from six plain coefficients. The results are compared through the
 * coefficients or through the images of points, boxes, lines and polygons, with a tolerance where
 * rounding may enter. Input that fixes no usable mapping is expected to throw.
 */
#include "KVCG_AffineTransformation.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A point maps to x' = cx + cxx * x + cxy * y and y' = cy + cyx * x + cyy * y.
struct Coefficients {
    double cx, cxx, cxy, cy, cyx, cyy;
};

Coefficients Get(const KVCG_AffineTransformation &t) {
    Coefficients c;
    t.GetCoefficients(c.cx, c.cxx, c.cxy, c.cy, c.cyx, c.cyy);
    return c;
}

void ExpectNear(const KVCG_Point &a, const KVCG_Point &b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// Both hold the same value, so only their addresses tell the two infos apart.
const char InfoA = 0, InfoB = 0;

} // namespace

TEST(KVCG_AffineTransformation, IdentityAndItsInverse) {
    const KVCG_AffineTransformation t;
    EXPECT_EQ(t.Transform(KVCG_Point(3.5, -2)), KVCG_Point(3.5, -2));
    EXPECT_EQ(t.GetRotation(), 0);
    const Coefficients c = Get(t.GetInverse());
    EXPECT_NEAR(c.cx, 0, 1e-12);
    EXPECT_NEAR(c.cxx, 1, 1e-12);
    EXPECT_NEAR(c.cxy, 0, 1e-12);
    EXPECT_NEAR(c.cy, 0, 1e-12);
    EXPECT_NEAR(c.cyx, 0, 1e-12);
    EXPECT_NEAR(c.cyy, 1, 1e-12);
}

TEST(KVCG_AffineTransformation, ThreePointPairs) {
    // One step in x moves the image from 10 to 12 and one step in y from 20 to 23, hence the
    // factors 2 and 3 with the offset (10, 20).
    const KVCG_AffineTransformation t(KVCG_Point(0, 0), KVCG_Point(10, 20), KVCG_Point(1, 0),
                                      KVCG_Point(12, 20), KVCG_Point(0, 1), KVCG_Point(10, 23));
    const Coefficients c = Get(t);
    EXPECT_DOUBLE_EQ(c.cx, 10);
    EXPECT_DOUBLE_EQ(c.cxx, 2);
    EXPECT_DOUBLE_EQ(c.cxy, 0);
    EXPECT_DOUBLE_EQ(c.cy, 20);
    EXPECT_DOUBLE_EQ(c.cyx, 0);
    EXPECT_DOUBLE_EQ(c.cyy, 3);

    // The first two From points share x: the third pair is swapped in.
    const KVCG_AffineTransformation s(KVCG_Point(0, 0), KVCG_Point(10, 20), KVCG_Point(0, 1),
                                      KVCG_Point(10, 23), KVCG_Point(1, 0), KVCG_Point(12, 20));
    // Both must give (14, 26), as the order of the pairs does not change the mapping.
    ExpectNear(s.Transform(KVCG_Point(2, 2)), t.Transform(KVCG_Point(2, 2)));

    // All three on one vertical line.
    EXPECT_THROW(KVCG_AffineTransformation(KVCG_Point(1, 0), KVCG_Point(0, 0), KVCG_Point(1, 1),
                                           KVCG_Point(0, 0), KVCG_Point(1, 2), KVCG_Point(0, 0)),
                 KV_Exception);
}

TEST(KVCG_AffineTransformation, OriginsScalesAndRotation) {
    const KVCG_AffineTransformation t(KVCG_Point(100, 200), 1, 1, 1, 1, 90, KVCG_Point(0, 0));
    // The rotation by 90 takes (1, 0) to (0, 1), and the origin (100, 200) is added afterwards.
    ExpectNear(t.Transform(KVCG_Point(1, 0)), KVCG_Point(100, 201));
    EXPECT_NEAR(t.GetRotation(), 90, 1e-12);
    // A single zero among the four scales is enough to be refused.
    EXPECT_THROW(KVCG_AffineTransformation(KVCG_Point(0, 0), 1, 0, 1, 1, 0, KVCG_Point(0, 0)), KV_Exception);
}

TEST(KVCG_AffineTransformation, RectanglesBoxesAndDistances) {
    const KVCG_AffineTransformation r = KVCG_AffineTransformation::CreateAxisAlignedRectangleTransformation(
        KVCG_Point(0, 0), KVCG_Point(10, 10), KVCG_Point(2, 1), KVCG_Point(14, 12));
    // The middle of the source rectangle must land in the middle of the target, which spans (10,
    // 10) to (14, 12).
    ExpectNear(r.Transform(KVCG_Point(1, 0.5)), KVCG_Point(12, 11));

    const KVCG_AffineTransformation rot(KVCG_Point(0, 0), 1, 1, 1, 1, 45, KVCG_Point(0, 0));
    // The box encloses the turned square, so each side grows to the unit square's diagonal.
    const KVCG_BBox box = rot.TransformBoundingBox(KVCG_BBox(0, 0, 1, 1));
    EXPECT_NEAR(box.width, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(box.height, std::sqrt(2.0), 1e-12);

    KVCG_AffineTransformation scaled;
    scaled.Scale(2);
    // Distances come back as lengths without a sign: -3 scaled by 2 gives 6.
    EXPECT_EQ(scaled.TransformXDistance(-3), 6);
    EXPECT_EQ(scaled.TransformYDistance(-3), 6);

    KVCG_AffineTransformation moved;
    // Carries the first point to the second, a shift of 5 - 1 = 4 on both axes.
    moved.Translate(KVCG_Point(1, 1), KVCG_Point(5, 5));
    EXPECT_EQ(Get(moved).cx, 4);
    EXPECT_EQ(Get(moved).cy, 4);
}

TEST(KVCG_AffineTransformation, LinesAndPolygons) {
    const KVCG_AffineTransformation t(1, 2, 0, -1, 0, 2);
    KVCG_Polygon square(KVCG_BBox(0, 0, 1, 1));
    square.SetInteriorReversed(true);
    const KVCG_Polygon image = t.Transform(square);
    EXPECT_TRUE(image.GetInteriorReversed());
    // The corners (0, 0) and (1, 1) map to (1, -1) and (3, 1); the last two numbers of the box are
    // its width and height, 2 and 2.
    EXPECT_EQ(image.GetBoundingBox(), KVCG_BBox(1, -1, 2, 2));

    KVCG_Line line;
    line.AddUninitializedInfo();
    line.BeginSegment();
    line.AddPoint(KVCG_Point(0, 0), &InfoA);
    line.AddPoint(KVCG_Point(1, 1), &InfoB);
    line.EndSegment();
    const KVCG_Line mapped = t.Transform(line);
    KVCG_LineIterator it(mapped);
    // ASSERT ends the test here if the segment is absent, so the iterator is not read without one.
    ASSERT_TRUE(it.IsAnotherSegment());
    EXPECT_EQ(it.GetPoint(), KVCG_Point(1, -1));
    EXPECT_EQ(it.GetInfo(), &InfoA);
    it.NextPoint();
    EXPECT_EQ(it.GetPoint(), KVCG_Point(3, 1));
    EXPECT_EQ(it.GetInfo(), &InfoB);
}

TEST(KVCG_AffineTransformation, TextForm) {
    KV_StringStream s(0);
    s << KVCG_AffineTransformation();
    // The whole text is compared, so a change in spacing, order or the final newline fails the
    // test.
    EXPECT_EQ(KV_String(s),
              KV_String("Affine Transformation\n    CX, CXX, CXY = 0, 1, 0\n    CY, CYX, CYY = 0, 0, 1\n"));
}
