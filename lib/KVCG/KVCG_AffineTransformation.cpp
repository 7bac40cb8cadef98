/*
 * Solves for the six coefficients of a plane map and carries geometry through them. Both solving
 * paths end by fixing CX and CY from one known point pair, once the four linear coefficients are
 * known. Everything else goes through the single-point Transform: shapes are rebuilt point by
 * point, boxes and distances come from transformed points, and the inverse is solved again from
 * transformed sample points.
 */
#include "KVCG_AffineTransformation.h"

#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_UnitFactors.h"

#include <cmath>

namespace {
const char *const SourceFile = "lib/KVCG/KVCG_AffineTransformation";
}

// Scales source offsets by c and d, rotates them, then divides by a and b, so each ratio is source
// size over target size. With no rotation, c = 1 and a = 2, an x offset of 10 becomes 5.
KVCG_AffineTransformation::KVCG_AffineTransformation(const KVCG_Point &toOrigin,
                                                     KVCG_Dist RelativeSizeOfToXAxisCoordinate,
                                                     KVCG_Dist RelativeSizeOfToYAxisCoordinate,
                                                     KVCG_Dist RelativeSizeOfFromXAxisCoordinate,
                                                     KVCG_Dist RelativeSizeOfFromYAxisCoordinate,
                                                     double rotationDegrees, const KVCG_Point &fromOrigin) {
    // The target sizes are divisors; a zero source size would flatten an axis and leave a map with
    // no inverse.
    KV_Assert(RelativeSizeOfToXAxisCoordinate != 0, SourceFile);
    KV_Assert(RelativeSizeOfToYAxisCoordinate != 0, SourceFile);
    KV_Assert(RelativeSizeOfFromXAxisCoordinate != 0, SourceFile);
    KV_Assert(RelativeSizeOfFromYAxisCoordinate != 0, SourceFile);
    const double a = RelativeSizeOfToXAxisCoordinate, b = RelativeSizeOfToYAxisCoordinate;
    const double c = RelativeSizeOfFromXAxisCoordinate, d = RelativeSizeOfFromYAxisCoordinate;
    const double theta = rotationDegrees * KV_RadiansPerDegree;
    const double s = std::sin(theta), co = std::cos(theta);
    CXX = c * co / a;
    CXY = -d * s / a;
    CYX = c * s / b;
    CYY = d * co / b;
    // The offset is solved last, from the finished linear part, so that fromOrigin lands on
    // toOrigin.
    CX = toOrigin.x - (CXX * fromOrigin.x + CXY * fromOrigin.y);
    CY = toOrigin.y - (CYX * fromOrigin.x + CYY * fromOrigin.y);
}

// Takes differences from the first pair to remove the offset, then eliminates x to solve the y
// coefficients first. The from points must not be collinear.
void KVCG_AffineTransformation::ComputeTransformationBasedOnThreeReferencePoints(
    const KVCG_Point &from1, const KVCG_Point &to1, const KVCG_Point &from2, const KVCG_Point &to2,
    const KVCG_Point &from3, const KVCG_Point &to3) {
    const KVCG_Point *f1 = &from1, *t1 = &to1, *f2 = &from2, *t2 = &to2, *f3 = &from3, *t3 = &to3;
    double D0 = f2->x - f1->x;
    // D0 is a divisor, so when points 1 and 2 share an x the third takes the second's place. Each
    // target moves with its source, which keeps the pairs matched. From (0,0), (0,1), (1,0) to
    // (5,5), (5,7), (8,5), the swap gives D0 = 1, then CXX = 3 and CYY = 2.
    if (D0 == 0.0) {
        std::swap(f2, f3);
        std::swap(t2, t3);
        D0 = f2->x - f1->x;
    }
    KV_Assert(D0 != 0.0, SourceFile);
    const double r = (f3->x - f1->x) / D0;
    // D1 is the determinant of the two source differences divided by D0, so it vanishes for
    // collinear points.
    const double D1 = (f3->y - f1->y) - r * (f2->y - f1->y);
    CXY = ((t3->x - t1->x) - r * (t2->x - t1->x)) / D1;
    CYY = ((t3->y - t1->y) - r * (t2->y - t1->y)) / D1;
    // Uses CXY, and the next line CYY, so both must already be solved.
    CXX = ((t2->x - t1->x) - CXY * (f2->y - f1->y)) / D0;
    CYX = ((t2->y - t1->y) - CYY * (f2->y - f1->y)) / D0;
    CX = t1->x - CXX * f1->x - CXY * f1->y;
    CY = t1->y - CYX * f1->x - CYY * f1->y;
}

// The third pair is the corner sharing x with point 1 and y with point 2, which rules out shear
// and rotation. The source corners must differ in both x and y; target corners in the opposite
// order give a mirrored axis.
KVCG_AffineTransformation KVCG_AffineTransformation::CreateAxisAlignedRectangleTransformation(
    const KVCG_Point &from1, const KVCG_Point &to1, const KVCG_Point &from2, const KVCG_Point &to2) {
    return KVCG_AffineTransformation(from1, to1, from2, to2, KVCG_Point(from1.x, from2.y),
                                     KVCG_Point(to1.x, to2.y));
}

KVCG_Line KVCG_AffineTransformation::Transform(const KVCG_Line &line) const {
    KVCG_Line result(line.GetSize());
    KVCG_LineIterator it(line);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        // Info is added before each segment and once after the last, so two segments make three
        // calls.
        if (line.HasInfo())
            result.AddUninitializedInfo();
        result.BeginSegment_Fast(it.GetNumPointsInCurrentSegment());
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            if (line.HasInfo())
                result.AddPoint(Transform(it.GetPoint()), it.GetInfo());
            else
                result.AddPoint(Transform(it.GetPoint()));
        }
        result.EndSegment();
    }
    if (line.HasInfo())
        result.AddUninitializedInfo();
    KV_AssertText(result.GetRemainingCapacity() == 0, "NewLine.GetRemainingCapacity() == 0", SourceFile);
    KV_AssertText(result.GetSize() == line.GetSize(), "NewLine.GetSize() == L.GetSize()", SourceFile);
    KV_AssertText(result.HasInfo() == line.HasInfo(), "NewLine.HasInfo() == L.HasInfo()", SourceFile);
    return result;
}

KVCG_Polygon KVCG_AffineTransformation::Transform(const KVCG_Polygon &polygon) const {
    // One point of spare capacity is reserved for closing a ring; the checks at the end require it
    // to be still unused.
    KVCG_Polygon result(polygon.GetSize() + 1);
    result.SetInteriorReversed(polygon.GetInteriorReversed());
    if (polygon.HasInfo())
        result.AddUninitializedInfo();
    KVCG_LineIterator it(polygon);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        result.BeginSegment_Fast(polygon.HasInfo() ? n : n + 1);
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            if (polygon.HasInfo())
                result.AddPoint(Transform(it.GetPoint()), it.GetInfo());
            else
                result.AddPoint(Transform(it.GetPoint()));
        }
        // Equal points transform to identical results, so a ring closed in the source is still
        // exactly closed here.
        result.InsureLastPointEqualsFirst();
        result.EndSegment();
    }
    KV_AssertText(result.GetRemainingCapacity() == 1, "NewPolygon.GetRemainingCapacity() == 1", SourceFile);
    KV_AssertText(result.GetSize() == polygon.GetSize(), "NewPolygon.GetSize() == P.GetSize()", SourceFile);
    KV_AssertText(result.HasInfo() == polygon.HasInfo(), "NewPolygon.HasInfo() == P.HasInfo()", SourceFile);
    return result;
}

// All four corners are needed because rotation or shear can make any of them extreme. The result
// encloses the mapped box and may be larger: a unit square turned by 45 degrees gives a box about
// 1.414 wide.
KVCG_BBox KVCG_AffineTransformation::TransformBoundingBox(const KVCG_BBox &box) const {
    const KVCG_Point corners[4] = {Transform(KVCG_Point(box.x, box.y)),
                                   Transform(KVCG_Point(box.x + box.width, box.y)),
                                   Transform(KVCG_Point(box.x, box.y + box.height)),
                                   Transform(KVCG_Point(box.x + box.width, box.y + box.height))};
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const KVCG_Point &p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return KVCG_BBox(minX, minY, maxX - minX, maxY - minY);
}

// Measures the image of a segment from the origin, so the offset cancels and the sign of d is
// lost.
KVCG_Dist KVCG_AffineTransformation::TransformXDistance(KVCG_Dist d) const {
    return KV_Distance(Transform(KVCG_Point(0, 0)), Transform(KVCG_Point(d, 0)));
}

KVCG_Dist KVCG_AffineTransformation::TransformYDistance(KVCG_Dist d) const {
    return KV_Distance(Transform(KVCG_Point(0, 0)), Transform(KVCG_Point(0, d)));
}

// Solves the map from the images of three non-collinear points back to the points themselves. A
// map that flattens the plane makes the images collinear and has no inverse; otherwise the result
// is exact only to rounding.
KVCG_AffineTransformation KVCG_AffineTransformation::GetInverse() const {
    const KVCG_Point p1(0.283479258797, 3.204784928344);
    const KVCG_Point p2(-3.927802974503, 2.392823874349);
    const KVCG_Point p3(1.492786978258, -1.294019811888);
    return KVCG_AffineTransformation(Transform(p1), p1, Transform(p2), p2, Transform(p3), p3);
}

// Shifts in target coordinates until from lands on to, leaving the linear part alone.
void KVCG_AffineTransformation::Translate(const KVCG_Point &from, const KVCG_Point &to) {
    const KVCG_Point image = Transform(from);
    CX += to.x - image.x;
    CY += to.y - image.y;
}

// The offset is not scaled, so the image of the source origin stays put: with CX = 10 and CXX = 2,
// a factor of 3 moves the image of x = 1 from 12 to 16.
void KVCG_AffineTransformation::Scale(double factor) {
    CXX *= factor;
    CXY *= factor;
    CYX *= factor;
    CYY *= factor;
}

// Reads only the x axis's image, so a mirrored y axis goes unnoticed. With unequal target sizes
// the angle differs from the one given to the constructor: 45 degrees with a = 1, b = 2 and equal
// source sizes reads about 26.6.
double KVCG_AffineTransformation::GetRotation() const {
    // An x axis mapped to a single point has no direction.
    if (CXX == 0 && CYX == 0) {
        KV_Math_RaiseArcTan2Error();
        return 0;
    }
    return std::atan2(CYX, CXX) * KV_DegreesPerRadian;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVCG_AffineTransformation &t) {
    double c[6];
    // The hash depends on this coefficient order.
    t.GetCoefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    for (double v : c)
        h << v;
    return h;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVCG_AffineTransformation &t) {
    double cx, cxx, cxy, cy, cyx, cyy;
    t.GetCoefficients(cx, cxx, cxy, cy, cyx, cyy);
    f << "Affine Transformation" << nl;
    f << "    CX, CXX, CXY = " << cx << ", " << cxx << ", " << cxy << nl;
    f << "    CY, CYX, CYY = " << cy << ", " << cyx << ", " << cyy << nl;
    return f;
}
