/*
 * Turns a list of straight legs and curves into plane geometry, and keeps that list in case files
 * and hashes. A path holds only its segments; the derived properties are computed from them and a
 * start cursor in one walk, and later queries by distance or point read that result, so a changed
 * path needs its properties calculated again. The drawing turtle measures directions
 * counterclockwise from east while cursors use headings clockwise from north, so values are
 * converted wherever the two meet. The construction at the end works apart from stored paths and
 * returns a turn and a leg.
 */
#include "Dravik_Path.h"

#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"

#include "KVCG_TurtleCursor.h"
#include "KVGEO_Arc.h"
#include "KVGEO_LineSegment.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_UnitFactors.h"
#include "KV_Vector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr char SourceFile[] = "editor/case/Dravik_Path";
// In degrees of turn. The three kind tests below share this limit and meet without overlap:
// exactly 1e-12 is a right curve, exactly -1e-12 a left one, anything between is straight.
constexpr double StraightAngleLimit = 1e-12;
// At or below this radius a curve is a turn on the spot.
constexpr double MinCurveRadius = 0.001;

// 90 minus the angle swaps clockwise from north for counterclockwise from east, and is its own
// inverse: heading 0 gives 90, 90 gives 0, and 180 gives -90, brought to 270.
double HeadingToTurtle(double heading) {
    return KV_Mod360(90 - heading);
}

double TurtleToHeading(double direction) {
    return KV_Mod360(90 - direction);
}

// The keys of a stored segment, made once: every segment of every track is read through them.
const KV_String &DistanceKey() {
    static const KV_String key("Distance");
    return key;
}
const KV_String &AngleKey() {
    static const KV_String key("Angle");
    return key;
}

Dravik_PathCursor CursorOf(const KVCG_TurtleCursor &turtle) {
    return Dravik_PathCursor(turtle.GetLocation(), TurtleToHeading(turtle.GetHeading()));
}

KVCG_TurtleCursor TurtleAt(const Dravik_PathCursor &cursor) {
    return KVCG_TurtleCursor(cursor.GetLocation(), HeadingToTurtle(cursor.GetHeading()), false);
}

double DistanceBetween(const KV_Point<double> &a, const KV_Point<double> &b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

Dravik_PathCursor::Dravik_PathCursor(const KV_Point<double> &location, double heading)
    : Location(location), Heading(KV_Mod360(heading)) {}

// Applies the same wrapping as the constructor, so -90 is held as 270 and headings of equal
// direction compare alike.
void Dravik_PathCursor::SetHeading(double heading) {
    Heading = KV_Mod360(heading);
}

bool Dravik_PathSegment::IsStraight() const {
    return std::fabs(Angle) < StraightAngleLimit;
}
bool Dravik_PathSegment::IsRightCurve() const {
    return Angle >= StraightAngleLimit;
}
bool Dravik_PathSegment::IsLeftCurve() const {
    return Angle <= -StraightAngleLimit;
}

double Dravik_PathSegment::GetRadius() const {
    // A case file may hold a negative radius; the geometry turns on the spot instead.
    return std::max(Distance, 0.0);
}

// A straight leg's distance is its length as stored. A curve's is the arc: radius 1000 and angle
// 90 or -90 give about 1570.8, and a turn of 450 degrees counts its full circle as well, about
// 7854.
double Dravik_PathSegment::GetLength() const {
    if (IsStraight())
        return Distance;
    return GetRadius() * 2 * M_PI * std::fabs(Angle) / 360;
}

Dravik_PathCursor Dravik_PathSegmentProperties::GetCursorFromSegmentDistance(double distance) const {
    KVCG_TurtleCursor turtle = TurtleAt(StartCursor);
    if (Segment.IsStraight()) {
        turtle.GoForward(distance);
    } else {
        const double radius = Segment.GetRadius();
        // A turn on the spot has no arc to measure along, and the division by the radius below
        // would fail at zero. Whatever the distance, the answer is the start cursor, with the
        // heading from before the turn.
        if (radius <= MinCurveRadius)
            return StartCursor;
        if (distance < 0)
            turtle.TurnRight(180, 0);
        // The distance becomes the angle it spans on the circle, signed because TurnRight takes a
        // left turn as a negative angle: 1570.8 along a radius of 1000 is 90 degrees, passed as
        // -90 for a left curve.
        const double side = Segment.IsRightCurve() ? 1 : -1;
        turtle.TurnRight(side * 360 * distance / (2 * M_PI * radius), radius);
    }
    return CursorOf(turtle);
}

Dravik_PathSegmentProperties::ClosestApproachInfoType
Dravik_PathSegmentProperties::GetClosestApproachInfo(const KV_Point<double> &point) const {
    ClosestApproachInfoType info;
    if (Segment.IsStraight()) {
        const KVGEO_ClosestApproachInfo a = KVGEO_FindClosestApproach(
            KVGEO_LineSegment(StartCursor.GetLocation(), EndCursor.GetLocation()), point);
        info.Distance = a.Distance;
        // The parameter serves as the fraction of the segment covered: 0.25 on a leg of 400
        // starting at 1000 gives the path distance 1100.
        info.PathDistance = StartPathDistance + Length * a.Parameter;
        info.Location = a.Point;
        info.Heading = StartCursor.GetHeading();
        return info;
    }
    // The arc wants the direction from its centre to the start point, which is opposite the side
    // of the turn. Heading north (turtle 90) into a right curve, the centre lies east, so the
    // start is seen from it at 180, that is 90 + 90. The sweep is negated because turtle angles
    // grow to the left.
    const double side = Segment.IsRightCurve() ? 90 : -90;
    const KVGEO_Arc arc(CenterPoint, Segment.GetRadius(),
                        KV_Mod360(HeadingToTurtle(StartCursor.GetHeading()) + side),
                        -Segment.GetAngleToRight());
    const KVGEO_ClosestApproachInfo a = KVGEO_FindClosestApproach(arc, point);
    // The heading changes along a curve, so it is taken from the cursor at the distance found; the
    // location comes from the same cursor, so the two agree.
    const Dravik_PathCursor cursor = GetCursorFromSegmentDistance(Length * a.Parameter);
    info.Distance = a.Distance;
    info.PathDistance = StartPathDistance + Length * a.Parameter;
    info.Location = cursor.GetLocation();
    info.Heading = cursor.GetHeading();
    return info;
}

Dravik_PathProperties::Dravik_PathProperties(const KV_Array<Dravik_PathSegment> &segments,
                                             const Dravik_PathCursor &start) {
    // This turtle walks the whole path and draws the joined line. Each segment's start must be
    // recorded before it moves and the end after, since its position is what links one segment to
    // the next.
    KVCG_LineTurtleCursor main(start.GetLocation(), HeadingToTurtle(start.GetHeading()));
    main.TogglePenDown();
    Segments.resize(segments.GetLength());
    double running = 0;
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        Dravik_PathSegmentProperties &p = Segments[i];
        p.Segment = segments[i];
        p.StartCursor = CursorOf(main);
        p.Length = p.Segment.GetLength();
        p.StartPathDistance = running;
        p.EndPathDistance = running + p.Length;
        running += p.Length;
        // A second turtle starts where the main one stands and repeats the move, giving the
        // segment a line of its own. It has to be made before the main turtle moves.
        KVCG_LineTurtleCursor own(main.GetLocation(), main.GetHeading());
        own.TogglePenDown();
        if (p.Segment.IsStraight()) {
            main.GoForward(p.Segment.GetDistance());
            own.GoForward(p.Segment.GetDistance());
            const KV_Point<double> a = p.StartCursor.GetLocation(), b = main.GetLocation();
            p.Midpoint = KV_Point<double>((a.x + b.x) / 2, (a.y + b.y) / 2);
            p.CenterPoint = p.Midpoint;
        } else {
            const double radius = p.Segment.GetRadius(), angle = p.Segment.GetAngleToRight();
            main.TurnRight(angle, radius);
            own.TurnRight(angle, radius);
            // A third turtle makes half the turn to find the midpoint, then faces the inside of
            // the curve and goes one radius to the centre. From the origin heading north, a right
            // curve of 90 degrees and radius 1000 has its midpoint near (293, 707) and its centre
            // at (1000, 0).
            KVCG_TurtleCursor third = TurtleAt(p.StartCursor);
            third.TurnRight(angle / 2, radius);
            p.Midpoint = third.GetLocation();
            if (p.Segment.IsRightCurve())
                third.TurnRight(90, 0);
            else
                third.TurnLeft(90, 0);
            third.GoForward(radius);
            p.CenterPoint = third.GetLocation();
        }
        p.EndCursor = CursorOf(main);
        p.Line = own.GetLine();
    }
    Line = main.GetLine();
    Length = running;
}

const Dravik_PathSegmentProperties &Dravik_PathProperties::GetSegmentProperties(int32_t index) const {
    // Stands in for an index out of range, such as the -1 found for an empty path, so that the
    // returned reference is valid and outlives the call.
    static const Dravik_PathSegmentProperties none;
    const bool valid = index >= 0 && index < GetNumSegments();
    KV_AssertText(valid, "Index >= 0 and Index < N", SourceFile);
    return valid ? Segments[index] : none;
}

// With segments of 100 and 50, a distance of 100 belongs to segment 0, 120 to segment 1, and 200
// also to segment 1 as the last. A negative distance falls to segment 0.
int32_t Dravik_PathProperties::GetSegmentIndexFromPathDistance(double pathDistance) const {
    for (int32_t i = 0; i < GetNumSegments(); ++i)
        if (Segments[i].EndPathDistance >= pathDistance)
            return i;
    return GetNumSegments() - 1;
}

// Distances off the path carry on from the chosen segment: 200 on straight legs of 100 and 50 lies
// 50 beyond the end. At a joint the earlier segment answers, so the heading is the one before any
// turn on the spot that follows.
Dravik_PathCursor Dravik_PathProperties::GetCursorFromPathDistance(double pathDistance) const {
    return GetSegmentProperties(GetSegmentIndexFromPathDistance(pathDistance))
        .GetCursorFromPathDistance(pathDistance);
}

Dravik_PathProperties::ClosestApproachInfoType
Dravik_PathProperties::GetClosestApproachInfo(const KV_Point<double> &point) const {
    ClosestApproachInfoType best;
    // Starting from the largest double lets the first real distance win. An empty path returns
    // this value with segment index -1, so callers must check the index before using the rest.
    best.Distance = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < GetNumSegments(); ++i) {
        const auto info = Segments[i].GetClosestApproachInfo(point);
        if (info.Distance < best.Distance)
            best = {i, info.Distance, info.PathDistance, info.Location, info.Heading};
    }
    return best;
}

Dravik_Path::Dravik_Path(int32_t numSegments) {
    Segments.SetLength(std::max(numSegments, 0), Dravik_PathSegment());
}

void Dravik_Path::SetNumSegments(int32_t count) {
    Segments.SetLength(std::max(count, 0), Dravik_PathSegment());
}

void Dravik_Path::Insert(int32_t index, const Dravik_Path &other) {
    KV_Array<Dravik_PathSegment> joined;
    // Out-of-range positions are pulled to the nearest end: in a path of 3 segments, -1 inserts at
    // the front and 10 appends.
    const int32_t at = std::clamp(index, 0, Segments.GetLength());
    joined.SetLength(Segments.GetLength() + other.Segments.GetLength(), Dravik_PathSegment());
    int32_t n = 0;
    for (int32_t i = 0; i < at; ++i)
        joined[n++] = Segments[i];
    for (int32_t i = 0; i < other.Segments.GetLength(); ++i)
        joined[n++] = other.Segments[i];
    for (int32_t i = at; i < Segments.GetLength(); ++i)
        joined[n++] = Segments[i];
    // Replaced only after both sources are read, so a path can be inserted into itself.
    Segments = joined;
}

void Dravik_Path::RemoveLastSegment() {
    const bool any = Segments.GetLength() > 0;
    KV_AssertText(any, "Segments.GetLength() > 0", SourceFile);
    if (any)
        Segments.SetLength(Segments.GetLength() - 1, Dravik_PathSegment());
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Path &path) {
    // The count marks where this path's numbers end, which keeps them distinct from whatever is
    // hashed next.
    h << path.GetNumSegments();
    for (int32_t i = 0; i < path.GetNumSegments(); ++i)
        h << path.GetSegment(i).GetDistance() << path.GetSegment(i).GetAngleToRight();
    return h;
}

void Dravik_SetPathSegment(KV_RegistryFolder *folder, const KV_String &key,
                           const Dravik_PathSegment &segment) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetDouble(sub, DistanceKey(), segment.GetDistance());
    KV_SetDouble(sub, AngleKey(), segment.GetAngleToRight());
}

Dravik_PathSegment Dravik_GetPathSegment(const KV_RegistryFolder *folder, const KV_String &key,
                                         const Dravik_PathSegment &defaultSegment) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultSegment;
    // A length or turn the track page would refuse is read as stored and named by the case check.
    const Dravik_PathSegment standard;
    // A missing member takes the standard segment's 3048 or 0, not the caller's default, which
    // applies only when the whole folder is absent.
    return Dravik_PathSegment(Dravik_GetFiniteDouble(sub, DistanceKey(), standard.GetDistance()),
                              Dravik_GetFiniteDouble(sub, AngleKey(), standard.GetAngleToRight()));
}

void Dravik_FindPathOutsideLimits(const KV_String &key, const Dravik_Path &path,
                                  const Dravik_PageLimitsFinder &finder) {
    for (int32_t i = 0; i < path.GetNumSegments(); ++i) {
        const Dravik_PathSegment &segment = path.GetSegment(i);
        const Dravik_PageLimitsFinder element = finder.Element(key, i);
        element.Number(AngleKey(), segment.GetAngleToRight(), Dravik_GetMinTrackSegmentAngle(),
                       Dravik_GetMaxTrackSegmentAngle(), Dravik_ShownUnit::Of("Angle"));
        // One pair of limits covers both a leg's length and a curve's radius, because both are
        // held in the distance.
        element.Number(DistanceKey(), segment.GetDistance(), Dravik_GetMinTrackSegmentDistance(),
                       Dravik_GetMaxTrackSegmentDistance(), Dravik_ShownUnit::Of("LongDistance"));
    }
}

void Dravik_SetPath(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Path &path) {
    KV_Array<Dravik_PathSegment> segments(path.GetSegments());
    KV_SetSequence<Dravik_PathSegment>(folder, key, Dravik_SetPathSegment, segments.GetIterator());
}

Dravik_Path Dravik_GetPath(const KV_RegistryFolder *folder, const KV_String &key,
                           const Dravik_Path &defaultPath) {
    KV_Vector<Dravik_PathSegment> segments;
    // A segment is two numbers read out of its folder, so the folders are read in place.
    // A damaged field is named by the segment's place ("Segments/2/Angle").
    using Getter = decltype(&Dravik_GetPathSegment);
    if (!KV_GetSequenceReadInPlace<Dravik_PathSegment>(
            folder, key, Dravik_PlaceNamingGetter<Getter>(key, Dravik_GetPathSegment), Dravik_PathSegment(),
            segments))
        return defaultPath;
    // SetSegment writes only to existing places, so the path is created at full size before the
    // segments are copied in.
    Dravik_Path path(segments.GetNumElements());
    for (int32_t i = 0; i < segments.GetNumElements(); ++i)
        path.SetSegment(i, segments[i]);
    return path;
}

Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPointResultType
Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(const Dravik_PathCursor &cursor,
                                                                 double radius,
                                                                 const KV_Point<double> &target) {
    struct Candidate {
        double CenterDistance;
        double Angle;
        double Distance;
    };
    // side +1: the left circle, -1: the right one.
    auto candidate = [&](int side) {
        KVCG_TurtleCursor t = TurtleAt(cursor);
        // Kept before the turtle is turned toward the centre, because the turn angle is measured
        // from the cursor's own direction.
        const double start = t.GetHeading();
        if (side > 0)
            t.TurnLeft(90, 0);
        else
            t.TurnRight(90, 0);
        t.GoForward(radius);
        Candidate c{DistanceBetween(t.GetLocation(), target), 0, 0};
        // A target on or inside the circle cannot be reached by leaving it on a tangent; the angle
        // and distance then stay 0.
        if (c.CenterDistance > radius) {
            t.TurnToFacePoint(target, 0);
            // The angle at the centre between the target and the point where the curve ends. With
            // radius 1000 and the target 2000 from the centre it is 60 degrees, leaving a straight
            // leg of about 1732. The curve ends before it faces the target, so the left circle
            // steps back to the right and the right circle to the left.
            const double tangent = std::acos(radius / c.CenterDistance) * KV_DegreesPerRadian;
            if (side > 0)
                t.TurnRight(tangent, 0);
            else
                t.TurnLeft(tangent, 0);
            t.GoForward(radius);
            t.TurnToFacePoint(target, 0);
            c.Distance = DistanceBetween(t.GetLocation(), target);
            // Turtle directions grow to the left, so start minus end is positive to the right. The
            // wrap keeps each circle to its own side: a left turn from 350 to 10 gives 340,
            // corrected to -20, and a right turn from 10 to 350 gives -340, corrected to 20.
            const double difference = start - t.GetHeading();
            c.Angle = side > 0 ? (difference > 0 ? difference - 360 : difference)
                               : (difference < 0 ? difference + 360 : difference);
        }
        return c;
    };
    const Candidate left = candidate(1), right = candidate(-1);
    // The left circle wins when the right one cannot reach the target, or when both can and its
    // turn is strictly smaller. If neither reaches, left is still chosen and the result reports
    // failure with zeros.
    const bool takeLeft = right.CenterDistance <= radius ||
                          (left.CenterDistance > radius && std::fabs(left.Angle) < std::fabs(right.Angle));
    const Candidate &chosen = takeLeft ? left : right;
    return {chosen.CenterDistance > radius, chosen.Angle, chosen.Distance};
}
