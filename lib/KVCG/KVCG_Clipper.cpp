/*
 * Cuts lines and polygons to a clipping area and tests points against it. A KVCG_Clipper handle
 * points to a counted body chosen by the shape of the area: the base body lets everything through,
 * the polygon body uses boolean intersection, and two rectangle bodies clip lines and test points
 * by direct arithmetic. An info belongs to the edge that leaves its point. Edges taken from the
 * area's outline carry ClippedEdgeInfo, which is how the polygon body tells them from pieces of a
 * line.
 */
#include "KVCG_Clipper.h"

#include "KVCG_AffineTransformation.h"
#include "KVCG_PolygonBinOp.h"
#include "KV_Assert.h"

#include <cmath>

// Only the address is used, as an info for the edges of a line that carries none.
const char KVCG_DummyLineInfoTarget1 = 1;
const char KVCG_DummyLineInfoTarget2 = 2;

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_Clipper";

// Clips to a polygon through the boolean intersection.
class KVCG_PolygonClippingAreaClipperImp : public KVCG_Clipper::ClipperImp {
public:
    KVCG_PolygonClippingAreaClipperImp(const KVCG_Polygon &area, uint32_t options)
        : Area(area), Options(options) {
        // Marks the whole outline, so that edges of an intersection that come from the area can be
        // recognised by their info.
        Area.SetAllInfo(ClippedEdgeInfo);
    }
    KVCG_Line Clip(const KVCG_Line &line) override;
    KVCG_Polygon Clip(const KVCG_Polygon &polygon) override {
        return KVCG_Intersection(Area, polygon, Options);
    }
    bool IsInsideClippingArea(const KVCG_Point &p) override { return Area.Contains(p); }
    void SetClippedEdgeInfo(KVCG_Info info) override {
        ClippedEdgeInfo = info;
        Area.SetAllInfo(info);
    }

protected:
    KVCG_Polygon Area;
    uint32_t Options;
};

// Closes each segment of the line into a ring, intersects the ring with Area and keeps only the
// edges not marked E. The edges added to close the ring carry E like the outline of Area, so both
// drop out and pieces of the line remain. The line's own infos must differ from E, or its edges
// are dropped too.
KVCG_Line KVCG_PolygonClippingAreaClipperImp::Clip(const KVCG_Line &line) {
    const KVCG_Info E = ClippedEdgeInfo;
    const bool infos = line.HasInfo();
    KVCG_Line out;
    if (infos)
        out.AddUninitializedInfo();
    for (KVCG_LineIterator LineIter = line.GetIterator(); LineIter.IsAnotherSegment();
         LineIter.NextSegment()) {
        const int32_t n = LineIter.GetNumPointsInCurrentSegment();
        KVCG_Polygon ring(line.GetSize() + 1);
        if (n >= 2) {
            ring.AddUninitializedInfo();
            ring.BeginSegment();
            const KVCG_Point first = LineIter.GetPoint();
            // For points A, B, C, D the loop adds A, B and C with the infos of the edges leaving
            // them. D follows with E, because the edge leaving D only closes the ring.
            for (int32_t k = 0; k < n - 1; ++k, LineIter.NextPoint())
                ring.AddPoint(LineIter.GetPoint(), infos ? LineIter.GetInfo() : &KVCG_DummyLineInfoTarget1);
            KV_AssertText(LineIter.IsAnotherPoint(), "LineIter.IsAnotherPoint()", SourceFile);
            ring.AddPoint(LineIter.GetPoint(), E);
            LineIter.NextPoint();
            KV_AssertText(!LineIter.IsAnotherPoint(), "not LineIter.IsAnotherPoint()", SourceFile);
            // A two-point segment gets a far corner so that its ring is not flat.
            if (n == 2)
                ring.AddPoint(KVCG_Point(342.342532332354, -233.45343245768436), E);
            ring.AddPoint(first, E);
            ring.EndSegment();
        }
        if (ring.IsEmpty())
            continue;
        const KVCG_Polygon R = KVCG_Intersection(Area, ring, Options);
        for (KVCG_PolygonIterator it = R.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
            const int32_t count = it.GetNumPointsInCurrentSegment();
            if (count < 2)
                continue;
            bool open = false;
            for (int32_t k = 0; k < count; ++k, it.NextPoint()) {
                const KVCG_Point p = it.GetPoint();
                const KVCG_Info info = R.HasInfo() ? it.GetInfo() : nullptr;
                const bool last = k == count - 1;
                // A point marked E is still the far end of the line edge before it, so it is added
                // before the segment is closed. Five points marked a, b, E, E, c give one segment
                // of the first three: the fourth finds nothing open, and so does the fifth, which
                // as the last point could only end a run.
                if (info == E || last) {
                    if (open) {
                        if (infos)
                            out.AddPoint(p, info == E ? E : info);
                        else
                            out.AddPoint(p);
                        out.EndSegment();
                        open = false;
                    }
                    continue;
                }
                if (!open) {
                    out.BeginSegment();
                    open = true;
                }
                if (infos)
                    out.AddPoint(p, info);
                else
                    out.AddPoint(p);
            }
            if (open)
                out.EndSegment();
        }
    }
    return out;
}

// Clips lines by sector codes and a rule table; polygons through the polygon implementation.
class KVCG_AxisAlignedRectangleClippingAreaClipperImp : public KVCG_PolygonClippingAreaClipperImp {
public:
    explicit KVCG_AxisAlignedRectangleClippingAreaClipperImp(const KVCG_Rect &rect)
        : KVCG_PolygonClippingAreaClipperImp(KVCG_Polygon(rect), 0), LoX(rect.x), LoY(rect.y),
          HiX(rect.x + rect.width), HiY(rect.y + rect.height), Rect(rect) {}

    KVCG_Line Clip(const KVCG_Line &line) override {
        // The bounding box settles a line wholly inside or wholly apart. An overlapping box does
        // not prove that the line enters, as it may pass outside a corner; ClipLineToRect then
        // returns an empty line.
        const KVCG_BBox box = line.GetBoundingBox();
        if (Rect.Contains(box))
            return line;
        if (Rect.Overlaps(box))
            return ClipLineToRect(line);
        return KVCG_Line();
    }
    KVCG_Polygon Clip(const KVCG_Polygon &polygon) override {
        const KVCG_BBox box = polygon.GetBoundingBox();
        if (Rect.Contains(box))
            return polygon;
        if (Rect.Overlaps(box))
            return KVCG_PolygonClippingAreaClipperImp::Clip(polygon);
        return KVCG_Polygon();
    }
    bool IsInsideClippingArea(const KVCG_Point &p) override {
        return LoX <= p.x && p.x <= HiX && LoY <= p.y && p.y <= HiY;
    }

private:
    // These values are the numbers written in RuleSchedule, so both must change together. A corner
    // action stands for a diagonal sector, from which the line may enter through either of two
    // sides.
    enum Action : unsigned char {
        Reject = 2,
        Nothing = 3,
        LoYSide = 4,
        HiXSide = 5,
        HiYSide = 6,
        LoXSide = 7,
        LoXLoY = 8,
        HiXLoY = 9,
        HiXHiY = 10,
        LoXHiY = 11
    };
    static const unsigned char RuleSchedule[162];

    // Numbers the sectors 0 to 8, with 4 the rectangle itself. For a rectangle from (0, 0) to (10,
    // 10), the point (15, 5) has column 2 and row 3, which gives 5.
    int GetSectorCode(const KVCG_Point &p) const {
        const int column = p.x < LoX ? 0 : (p.x > HiX ? 2 : 1);
        const int row = p.y > HiY ? 6 : (p.y > LoY ? 3 : 0);
        return column + row;
    }
    // The crossing of the line through P1 and P2 with a horizontal side at y, within [LoX, HiX].
    bool HitHorizontal(const KVCG_Point &P1, const KVCG_Point &P2, double y, double &x) const {
        if (P1.y == P2.y)
            return false;
        x = P1.x + (y - P1.y) * (P2.x - P1.x) / (P2.y - P1.y);
        return LoX <= x && x <= HiX;
    }
    bool HitVertical(const KVCG_Point &P1, const KVCG_Point &P2, double x, double &y) const {
        if (P1.x == P2.x)
            return false;
        y = P1.y + (x - P1.x) * (P2.y - P1.y) / (P2.x - P1.x);
        return LoY <= y && y <= HiY;
    }
    bool HitLoY(const KVCG_Point &P1, const KVCG_Point &P2, double &x) const {
        return HitHorizontal(P1, P2, LoY, x);
    }
    bool HitHiY(const KVCG_Point &P1, const KVCG_Point &P2, double &x) const {
        return HitHorizontal(P1, P2, HiY, x);
    }
    bool HitLoX(const KVCG_Point &P1, const KVCG_Point &P2, double &y) const {
        return HitVertical(P1, P2, LoX, y);
    }
    bool HitHiX(const KVCG_Point &P1, const KVCG_Point &P2, double &y) const {
        return HitVertical(P1, P2, HiX, y);
    }

    // Moves the pass's point onto one side; false when the line misses it.
    bool CheckLine(int side, const KVCG_Point &P1, const KVCG_Point &P2, KVCG_Point &target) const {
        double v = 0;
        switch (side) {
        case LoYSide:
            if (!HitLoY(P1, P2, v))
                return false;
            target = KVCG_Point(v, LoY);
            return true;
        case HiYSide:
            if (!HitHiY(P1, P2, v))
                return false;
            target = KVCG_Point(v, HiY);
            return true;
        case LoXSide:
            if (!HitLoX(P1, P2, v))
                return false;
            target = KVCG_Point(LoX, v);
            return true;
        case HiXSide:
            if (!HitHiX(P1, P2, v))
                return false;
            target = KVCG_Point(HiX, v);
            return true;
        default:
            return false;
        }
    }
    // A corner tries its horizontal side first, then its vertical side.
    bool CheckCorner(int corner, const KVCG_Point &P1, const KVCG_Point &P2, KVCG_Point &target) const {
        // The order does not matter for a line that enters away from the corner, since only one
        // side is then hit within its range. With a rectangle from (0, 0) to (10, 10), the line
        // from (-5, -2) to (15, 18) meets y = 0 at x = -3, a miss, and then x = 0 at y = 3, a hit.
        const int horizontal = (corner == LoXLoY || corner == HiXLoY) ? LoYSide : HiYSide;
        const int vertical = (corner == LoXLoY || corner == LoXHiY) ? LoXSide : HiXSide;
        return CheckLine(horizontal, P1, P2, target) || CheckLine(vertical, P1, P2, target);
    }

    // Moves the outside ends onto the rectangle. Returns 4 when nothing is left, otherwise 2 if P1
    // was outside plus 1 if P2 was. With a rectangle from (0, 0) to (10, 10), the points (-5, -5)
    // and (15, 5) have codes 0 and 5; table entries 10 and 11 hold 8 and 5, which move P1 to (5,
    // 0) and P2 to (10, 2.5), and the result is 3.
    int Clip(KVCG_Point &P1, KVCG_Point &P2, int c1, int c2) const {
        bool rejected = false;
        for (int pass = 0; pass < 2 && !rejected; ++pass) {
            const unsigned char action = RuleSchedule[c1 * 18 + c2 * 2 + pass];
            KVCG_Point &target = pass == 0 ? P1 : P2;
            // In the second pass a is the P1 already moved, which still lies on the same line
            // apart from rounding.
            const KVCG_Point a = P1, b = P2;
            switch (action) {
            case Reject:
                rejected = true;
                break;
            case Nothing:
                break;
            case LoYSide:
            case HiXSide:
            case HiYSide:
            case LoXSide:
                rejected = !CheckLine(action, a, b, target);
                break;
            case LoXLoY:
            case HiXLoY:
            case HiXHiY:
            case LoXHiY:
                rejected = !CheckCorner(action, a, b, target);
                break;
            default:
                KV_AssertFailed("false", SourceFile);
                rejected = true;
            }
        }
        if (rejected)
            return 4;
        return (c1 != 4 ? 2 : 0) + (c2 != 4 ? 1 : 0);
    }

    // Clips each edge from P to Q separately, carrying the sector c and info a of P along. The
    // steps rely on out having an open segment whenever c is 4: entering the rectangle begins one,
    // leaving ends it, and a segment that finishes inside is closed after the loop.
    KVCG_Line ClipLineToRect(const KVCG_Line &line) const {
        const bool infos = line.HasInfo();
        KVCG_Line out(static_cast<int32_t>(line.GetSize() * 1.1));
        if (infos)
            out.AddUninitializedInfo();
        auto add = [&](const KVCG_Point &p, KVCG_Info info) {
            if (infos)
                out.AddPoint(p, info);
            else
                out.AddPoint(p);
        };
        for (KVCG_LineIterator LineIter = line.GetIterator(); LineIter.IsAnotherSegment();
             LineIter.NextSegment()) {
            if (LineIter.GetNumPointsInCurrentSegment() < 2)
                continue;
            KVCG_Point P = LineIter.GetPoint();
            KVCG_Info a = infos ? LineIter.GetInfo() : nullptr;
            int c = GetSectorCode(P);
            if (c == 4) {
                out.BeginSegment();
                add(P, a);
            }
            LineIter.NextPoint();
            KV_AssertText(LineIter.IsAnotherPoint(), "LineIter.IsAnotherPoint()", SourceFile);
            for (; LineIter.IsAnotherPoint(); LineIter.NextPoint()) {
                const KVCG_Point Q = LineIter.GetPoint();
                const KVCG_Info d = infos ? LineIter.GetInfo() : nullptr;
                const int q = GetSectorCode(Q);
                // Sectors are convex, so an edge with both ends in one sector stays there: it is
                // kept whole in sector 4 and dropped elsewhere.
                if (q == c) {
                    if (c == 4)
                        add(Q, d);
                } else {
                    KVCG_Point P1 = P, Q1 = Q;
                    switch (Clip(P1, Q1, c, q)) {
                    case 0:
                        add(Q1, d);
                        break;
                    // Leaving the rectangle: the exit point takes a, the info of the edge being
                    // cut, because d belongs to the edge after Q.
                    case 1:
                        add(Q1, a);
                        out.EndSegment();
                        break;
                    // Entering: the stretch from P1 to Q is part of the edge leaving P, so P1
                    // takes a.
                    case 2:
                        out.BeginSegment();
                        add(P1, a);
                        add(Q1, d);
                        break;
                    case 3:
                        out.BeginSegment();
                        add(P1, a);
                        add(Q1, a);
                        out.EndSegment();
                        break;
                    case 4:
                        break;
                    default:
                        KV_AssertFailed("false", SourceFile);
                    }
                }
                // Carries on from the unclipped Q; starting from Q1 would change the direction of
                // the next edge.
                P = Q;
                c = q;
                a = d;
            }
            if (c == 4)
                out.EndSegment();
        }
        return out;
    }

    double LoX, LoY, HiX, HiY;
    KVCG_Rect Rect;
};

// First sector x 18 + second sector x 2 + pass.
const unsigned char KVCG_AxisAlignedRectangleClippingAreaClipperImp::RuleSchedule[162] = {
    2,  2, 2,  2, 2,  2, 2,  2, 8,  3, 8,  5, 2, 2,  8, 6, 8, 10, // 0
    2,  2, 2,  2, 2,  2, 4,  7, 4,  3, 4,  5, 4, 11, 4, 6, 4, 10, // 1
    2,  2, 2,  2, 2,  2, 9,  7, 9,  3, 2,  2, 9, 11, 9, 6, 2, 2,  // 2
    2,  2, 7,  4, 7,  9, 2,  2, 7,  3, 7,  5, 2, 2,  7, 6, 7, 10, // 3
    3,  8, 3,  4, 3,  9, 3,  7, 3,  3, 3,  5, 3, 11, 3, 6, 3, 10, // 4
    5,  8, 5,  4, 2,  2, 5,  7, 5,  3, 2,  2, 5, 11, 5, 6, 2, 2,  // 5
    2,  2, 11, 4, 11, 9, 2,  2, 11, 3, 11, 5, 2, 2,  2, 2, 2, 2,  // 6
    6,  8, 6,  4, 6,  9, 6,  7, 6,  3, 6,  5, 2, 2,  2, 2, 2, 2,  // 7
    10, 8, 10, 4, 2,  2, 10, 7, 10, 3, 2,  2, 2, 2,  2, 2, 2, 2,  // 8
};

// Clips lines in the rectangle's own frame, where it is the axis-aligned rectangle (0, 0, w, h).
class KVCG_RotatedRectangleClippingAreaClipperImp : public KVCG_PolygonClippingAreaClipperImp {
public:
    // The two transformations undo each other: Corner and the origin trade places and the angle
    // changes sign. The base gets the polygon in outer coordinates, for clipping polygons.
    explicit KVCG_RotatedRectangleClippingAreaClipperImp(const KVCG_RotatedRectangle &r)
        : KVCG_PolygonClippingAreaClipperImp(r.ToPolygon(), 0), Frame(KVCG_Rect(0, 0, r.Size.x, r.Size.y)),
          Width(r.Size.x), Height(r.Size.y), IntoFrame(KVCG_Point(0, 0), 1, 1, 1, 1, -r.Angle, r.Corner),
          OutOfFrame(r.Corner, 1, 1, 1, 1, r.Angle, KVCG_Point(0, 0)) {}

    // Even a line wholly inside is transformed both ways, so its coordinates can come back
    // slightly rounded. Frame's line clipping does not read ClippedEdgeInfo, so a new info need
    // not be passed on to Frame.
    KVCG_Line Clip(const KVCG_Line &line) override {
        return OutOfFrame.Transform(Frame.Clip(IntoFrame.Transform(line)));
    }
    KVCG_Polygon Clip(const KVCG_Polygon &polygon) override {
        return KVCG_PolygonClippingAreaClipperImp::Clip(polygon);
    }
    bool IsInsideClippingArea(const KVCG_Point &p) override {
        const KVCG_Point q = IntoFrame.Transform(p);
        return 0 <= q.x && q.x <= Width && 0 <= q.y && q.y <= Height;
    }

private:
    KVCG_AxisAlignedRectangleClippingAreaClipperImp Frame;
    double Width, Height;
    KVCG_AffineTransformation IntoFrame, OutOfFrame;
};

// The axis-aligned test comes first, which spares such a rectangle the two transformations. The
// options reach only the general polygon body; both rectangle bodies use 0. No count is added
// here, so the caller must pass the result to Take.
KVCG_Clipper::ClipperImp *CreateClipperImpFromPolygon(const KVCG_Polygon &area, uint32_t options) {
    if (KVCG_PolygonClassifier::IsAxisAlignedRectangle(area))
        return new KVCG_AxisAlignedRectangleClippingAreaClipperImp(
            KVCG_PolygonClassifier::ConvertToAxisAlignedRectangle(area));
    if (KVCG_PolygonClassifier::IsRotatedRectangle(area))
        return new KVCG_RotatedRectangleClippingAreaClipperImp(
            KVCG_PolygonClassifier::ConvertToRotatedRectangle(area));
    return new KVCG_PolygonClippingAreaClipperImp(area, options);
}

} // namespace

KVCG_Line KVCG_Clipper::ClipperImp::Clip(const KVCG_Line &line) {
    return line;
}
KVCG_Polygon KVCG_Clipper::ClipperImp::Clip(const KVCG_Polygon &polygon) {
    return polygon;
}
bool KVCG_Clipper::ClipperImp::IsInsideClippingArea(const KVCG_Point &) {
    return true;
}

// Does not release an earlier body, so a handle that already holds one must call Release first.
void KVCG_Clipper::Take(ClipperImp *imp) {
    Imp = imp;
    ++Imp->ReferenceCount;
}

// Deletes the body when its last handle lets go. Imp is left null, so a new body must follow
// unless the handle is being destroyed.
void KVCG_Clipper::Release() {
    KV_AssertText(Imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--Imp->ReferenceCount <= 0)
        delete Imp;
    Imp = nullptr;
}

KVCG_Clipper::KVCG_Clipper() {
    Take(new ClipperImp);
}
KVCG_Clipper::KVCG_Clipper(const KVCG_Clipper &other) {
    Take(other.Imp);
}
KVCG_Clipper &KVCG_Clipper::operator=(const KVCG_Clipper &other) {
    ClipperImp *imp = other.Imp;
    // Counted before the release, because on self-assignment of a sole handle releasing first
    // would delete the body about to be kept.
    ++imp->ReferenceCount;
    Release();
    Imp = imp;
    return *this;
}
KVCG_Clipper::KVCG_Clipper(const KVCG_Polygon &area, uint32_t options) {
    Take(CreateClipperImpFromPolygon(area, options));
}
KVCG_Clipper::KVCG_Clipper(const KVCG_Rect &rect) {
    Take(new KVCG_AxisAlignedRectangleClippingAreaClipperImp(rect));
}
KVCG_Clipper::KVCG_Clipper(const KVCG_RotatedRectangle &rect) {
    Take(new KVCG_RotatedRectangleClippingAreaClipperImp(rect));
}
KVCG_Clipper::~KVCG_Clipper() {
    Release();
}

// Other handles on the old body keep the old area. The clipped-edge info is held by the body and
// not carried over here, so set it after the area.
void KVCG_Clipper::SetClippingArea(const KVCG_Polygon &area) {
    Release();
    Take(CreateClipperImpFromPolygon(area, 0));
}
void KVCG_Clipper::SetClippingArea(const KVCG_Rect &rect) {
    Release();
    Take(new KVCG_AxisAlignedRectangleClippingAreaClipperImp(rect));
}
void KVCG_Clipper::SetClippingArea(const KVCG_RotatedRectangle &rect) {
    Release();
    Take(new KVCG_RotatedRectangleClippingAreaClipperImp(rect));
}
