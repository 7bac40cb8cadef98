/*
 * Carries a transformation that is defined for single points over to lines, polygons and bounding
 * boxes, and manages the shared bodies behind transformation values. The shape overloads rebuild
 * their input through MapShape, which calls the virtual point Transform for each point, so a body
 * that supplies only the point version gets the rest from here. A bounding box is grown in stages
 * around one result: corners first, then points along the edges, then a recursive probe of the
 * area. Handles share a body through a count inside it: constructors add one, the destructor gives
 * one up, and the last release deletes the body.
 */
#include "KVGIS_CoordinateSystemTransformation.h"

#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

static const char *const SourceFile = "KVGIS_CoordinateSystemTransformation.cpp";

// May delete the object, so the caller must not touch the body afterwards unless it holds another
// count.
void KVGIS_CoordinateSystemTransformationReference::DecrementReferenceCount() const {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--ReferenceCount <= 0)
        delete this;
}

namespace {
// Equal coordinates, a NaN the same as a NaN.
bool SamePoint(const KVGIS_Point &a, const KVGIS_Point &b) {
    // A NaN compares unequal to itself, so the plain test alone would take a closed ring with an
    // unplaceable end point for an open one.
    const auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
    return same(a.x, b.x) && same(a.y, b.y);
}

// Rebuilds a line or polygon segment by segment with every point mapped; closeRings appends the
// first point of a ring whose mapped last point differs from it. A ring closed as given stays as it
// is: a point the map cannot place (NaN) equals nothing, not even itself, and closing such a ring
// again would take more room than the shape has.
template <class Shape, class Map> Shape MapShape(const Shape &in, int32_t extra, bool closeRings, Map map) {
    // The capacity is fixed here from the input's size, plus the slots the caller wants for
    // closing points.
    Shape out(in.GetSize() + extra);
    bool hasInfo = in.HasInfo();
    if (hasInfo)
        out.AddUninitializedInfo();
    KVCG_LineIterator it(in);
    while (it.IsAnotherSegment()) {
        out.BeginSegment();
        bool first = true;
        KVGIS_Point firstIn, lastIn;
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            // The ends are remembered as given, before mapping, because closure is judged on the
            // input.
            lastIn = it.GetPoint();
            if (first)
                firstIn = lastIn;
            first = false;
            if (hasInfo)
                out.AddPoint(map(it.GetPoint()), it.GetInfo());
            else
                out.AddPoint(map(it.GetPoint()));
        }
        if constexpr (std::is_same_v<Shape, KVCG_Polygon>) {
            if (closeRings && !SamePoint(firstIn, lastIn))
                out.InsureLastPointEqualsFirst();
        }
        out.EndSegment();
        it.NextSegment();
    }
    return out;
}
} // namespace

KVCG_Line KVGIS_CoordinateSystemTransformationReference::Transform(const KVCG_Line &line) const {
    KVCG_Line result = MapShape(line, 0, false, [this](const KVGIS_Point &p) { return Transform(p); });
    KV_AssertText(result.GetRemainingCapacity() == 0, "NewLine.GetRemainingCapacity() == 0", SourceFile);
    KV_AssertText(result.GetSize() == line.GetSize(), "NewLine.GetSize() == aLine.GetSize()", SourceFile);
    KV_AssertText(result.HasInfo() == line.HasInfo(), "NewLine.HasInfo() == aLine.HasInfo()", SourceFile);
    return result;
}

// The one extra slot is room for a closing point. The asserts expect it to be still free at the
// end, which holds when the rings arrive closed.
KVCG_Polygon KVGIS_CoordinateSystemTransformationReference::Transform(const KVCG_Polygon &polygon) const {
    KVCG_Polygon result = MapShape(polygon, 1, true, [this](const KVGIS_Point &p) { return Transform(p); });
    // MapShape carries over points and their information only, so the flag has to be copied
    // separately.
    result.SetInteriorReversed(polygon.GetInteriorReversed());
    KV_AssertText(result.GetRemainingCapacity() == 1, "NewPolygon.GetRemainingCapacity() == 1", SourceFile);
    KV_AssertText(result.GetSize() == polygon.GetSize(), "NewPolygon.GetSize() == aPolygon.GetSize()",
                  SourceFile);
    KV_AssertText(result.HasInfo() == polygon.HasInfo(), "NewPolygon.HasInfo() == aPolygon.HasInfo()",
                  SourceFile);
    return result;
}

namespace {
// The box comes first in each min and max, so a NaN coordinate in p fails the comparison and
// leaves that side of the box as it was.
void Include(KVGIS_BBox &box, const KVGIS_Point &p) {
    double x1 = std::min(box.x, p.x), y1 = std::min(box.y, p.y);
    double x2 = std::max(box.x + box.width, p.x), y2 = std::max(box.y + box.height, p.y);
    box = KVGIS_BBox(x1, y1, x2 - x1, y2 - y1);
}
} // namespace

void KVGIS_CoordinateSystemTransformationReference::TransformBoundingBox_ProcessLine(
    const KVGIS_Point &a, const KVGIS_Point &b, KVGIS_BBox &result) const {
    // Takes the points at one, two and three quarters of the edge; from 0 to 8 these are 2, 4 and
    // 6. The ends are left out because the corners are already in the result.
    for (int k = 1; k <= 3; ++k)
        Include(result, Transform(KVGIS_Point(a.x + k * (b.x - a.x) / 4, a.y + k * (b.y - a.y) / 4)));
}

// Maps the centre of each cell and splits a cell in four only where its centre widened the result,
// so the work gathers where the image bulges. Starting with 10 divisions and halving down to depth
// 9, the smallest cell is 1/5120 of the area's side.
void KVGIS_CoordinateSystemTransformationReference::TransformBoundingBox_ProbeArea(KVGIS_BBox &result,
                                                                                   const KVGIS_BBox &area,
                                                                                   int32_t divisions,
                                                                                   int32_t depth) const {
    double cw = area.width / divisions, ch = area.height / divisions;
    bool even = depth % 2 == 0;
    for (int32_t ii = 0; ii < divisions; ++ii) {
        int32_t i = even ? divisions - 1 - ii : ii;
        for (int32_t jj = 0; jj < divisions; ++jj) {
            int32_t j = even ? jj : divisions - 1 - jj;
            KVGIS_BBox cell(area.x + i * cw, area.y + j * ch, cw, ch);
            KVGIS_Point c = Transform(KVGIS_Point(cell.x + cw / 2, cell.y + ch / 2));
            // Recomputed for each cell because the result grows meanwhile. The margin keeps
            // rounding noise from starting a recursion.
            double tol = 1e-10 * std::max(1.0, std::max(result.width, result.height));
            bool outside = c.x < result.x - tol || c.y < result.y - tol ||
                           c.x > result.x + result.width + tol || c.y > result.y + result.height + tol;
            if (outside) {
                Include(result, c);
                if (depth <= 8)
                    TransformBoundingBox_ProbeArea(result, cell, 2, depth + 1);
            }
        }
    }
}

KVGIS_BBox KVGIS_CoordinateSystemTransformationReference::TransformBoundingBox(const KVGIS_BBox &box) const {
    KVGIS_Point p00(box.x, box.y), p01(box.x, box.y + box.height), p10(box.x + box.width, box.y),
        p11(box.x + box.width, box.y + box.height);
    KVGIS_Point c = Transform(p00);
    KVGIS_BBox result(c.x, c.y, 0, 0);
    Include(result, Transform(p01));
    Include(result, Transform(p10));
    Include(result, Transform(p11));
    TransformBoundingBox_ProcessLine(p00, p01, result);
    TransformBoundingBox_ProcessLine(p01, p11, result);
    TransformBoundingBox_ProcessLine(p11, p10, result);
    TransformBoundingBox_ProcessLine(p10, p00, result);
    // The factor is 10/9, which puts the centres of the outer cells on the box's edges. A box from
    // 0 to 9 becomes -0.5 to 9.5, and its ten cells have their centres at 0, 1, up to 9.
    double w = box.width * 1.1111111111111112, h = box.height * 1.1111111111111112;
    KVGIS_BBox enlarged(box.x - (w - box.width) / 2, box.y - (h - box.height) / 2, w, h);
    TransformBoundingBox_ProbeArea(result, enlarged, 10, 0);
    return result;
}

KVCG_Line KVGIS_IdentityCoordinateSystemTransformationReference::Transform(const KVCG_Line &line) const {
    return line;
}

KVCG_Polygon
KVGIS_IdentityCoordinateSystemTransformationReference::Transform(const KVCG_Polygon &polygon) const {
    return polygon;
}

KVGIS_CoordinateSystemTransformation::KVGIS_CoordinateSystemTransformation()
    : Ref(new KVGIS_IdentityCoordinateSystemTransformationReference) {
    Ref->IncrementReferenceCount();
}

// The pointer must not be null, as it is used at once. A fresh body has count 0 and this handle
// makes it 1.
KVGIS_CoordinateSystemTransformation::KVGIS_CoordinateSystemTransformation(
    const KVGIS_CoordinateSystemTransformationReference *ref)
    : Ref(ref) {
    Ref->IncrementReferenceCount();
}

KVGIS_CoordinateSystemTransformation::KVGIS_CoordinateSystemTransformation(
    const KVGIS_CoordinateSystemTransformation &other)
    : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVGIS_CoordinateSystemTransformation &
KVGIS_CoordinateSystemTransformation::operator=(const KVGIS_CoordinateSystemTransformation &other) {
    // The new body is counted before the old one is released; in a self-assignment the reverse
    // order could delete the body still needed.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

KVGIS_CoordinateSystemTransformation::~KVGIS_CoordinateSystemTransformation() {
    Ref->DecrementReferenceCount();
}
