#include "Dravik_FlightDispersionBoundary.h"

#include "Dravik_Model.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Angles.h"
#include "KV_LinearInterpolator.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>

namespace {
// Profile points and stretches closer than this add nothing; points closer than Coincident are
// one point.
constexpr double ShortestStretch = 1.0;
constexpr double EndMargin = 0.5;
constexpr double Coincident = 0.01;
// Turns are cut into steps of at most this many degrees.
constexpr double DegreesPerTurnStep = 3;

// The number of equal steps a turn is cut into, from its whole angle and radius. A turn beyond
// the largest the track page takes (a stored one the case check names) gets that turn's count:
// the count sizes the loop of AddStretch.
int32_t TurnSteps(const Dravik_PathSegment &segment) {
    const double angle = std::min(std::fabs(segment.GetAngleToRight()), Dravik_GetMaxTrackSegmentAngle());
    const double m = std::min(std::ceil(angle / DegreesPerTurnStep),
                              std::ceil(segment.GetDistance() * angle * KV_RadiansPerDegree));
    return m <= 0 ? 1 : static_cast<int32_t>(m);
}

class BoundaryBuilder {
public:
    explicit BoundaryBuilder(const Dravik_PathProperties &path) : Path(path) { Line.BeginSegment(); }

    // The stretch of the path between the two profile points, offset by the interpolated width.
    void AddLeg(double d0, double d1, double w0, double w1) {
        if (std::fabs(d1 - d0) < ShortestStretch)
            return;
        const KV_LinearInterpolator width(d0, d1, w0, w1);
        const int32_t k0 = Path.GetSegmentIndexFromPathDistance(d0);
        const int32_t k1 = Path.GetSegmentIndexFromPathDistance(d1);
        for (int32_t k = k0; k <= k1; ++k)
            AddStretch(Path.GetSegmentProperties(k), d0, d1, width);
    }

    KVCG_Line Finish() {
        Line.EndSegment();
        return HaveLast ? Line : KVCG_Line();
    }

private:
    const Dravik_PathProperties &Path;
    KVCG_Line Line;
    KV_Point<double> Last{0, 0};
    bool HaveLast = false;

    void AddStretch(const Dravik_PathSegmentProperties &segment, double d0, double d1,
                    const KV_LinearInterpolator &width) {
        const double s = std::max(d0, segment.StartPathDistance);
        const double e = std::min(d1, segment.EndPathDistance);
        const double length = e - s;
        if (length < ShortestStretch)
            return;
        const int32_t steps = segment.Segment.IsStraight() ? 1 : TurnSteps(segment.Segment);
        const double step = std::max(ShortestStretch, (length - EndMargin) / steps);
        // The stretch holds at most steps + 1 points. The count also ends the loop where a step is
        // too small to move a distance far along the path (a stored length beyond its page).
        double d = s;
        for (int32_t i = 0; i <= steps && d < e; ++i, d += step)
            AddOffsetPoint(segment.GetCursorFromPathDistance(d), width.Interpolate(d));
    }

    void AddOffsetPoint(const Dravik_PathCursor &cursor, double offset) {
        KVCG_TurtleCursor turtle(cursor.GetLocation(), KV_HeadingToMath(cursor.GetHeading()), false);
        turtle.TurnRight(90, 0);
        turtle.GoForward(offset);
        const KV_Point<double> p = turtle.GetLocation();
        if (HaveLast && std::hypot(p.x - Last.x, p.y - Last.y) <= Coincident)
            return;
        Line.AddPoint(p);
        Last = p;
        HaveLast = true;
    }
};
} // namespace

bool Dravik_UsesFlightDispersion(bool orvatFlyoverAircraft,
                                 const std::vector<Dravik_FlightDispersionPoint> &points) {
    if (!orvatFlyoverAircraft || points.size() < 2)
        return false;
    return std::any_of(points.begin(), points.end(), [](const Dravik_FlightDispersionPoint &p) {
        return p.LeftWidth > 0 || p.RightWidth > 0;
    });
}

KVCG_Line Dravik_ComputeFlightDispersionBoundaryLine(const Dravik_Chunk_FlightTrack *track, double takeoff,
                                                     double landing,
                                                     const std::vector<Dravik_FlightDispersionPoint> &points,
                                                     int32_t side) {
    if (points.size() < 2 || !track || !track->IsRunwayOrPadSet())
        return KVCG_Line();
    Dravik_PathCursor start;
    Dravik_Path path;
    if (!track->GetDisplacedPath(takeoff, landing, start, path))
        return KVCG_Line();
    const Dravik_PathProperties properties = path.CalculateProperties(start);
    if (properties.IsEmpty())
        return KVCG_Line();
    // Widths are to the left or right of the direction of flight, which on an arrival runs
    // against the stored path.
    const double sign = Dravik_PlaneInbound(track->GetFlightTrackType()) ? -1 : 1;
    const bool left = side == Dravik_FlightDispersionSide_Left;
    BoundaryBuilder builder(properties);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Dravik_FlightDispersionPoint &a = points[i], &b = points[i + 1];
        const double w0 = sign * (left ? -a.LeftWidth : a.RightWidth);
        const double w1 = sign * (left ? -b.LeftWidth : b.RightWidth);
        builder.AddLeg(a.Distance, b.Distance, w0, w1);
    }
    return builder.Finish();
}

double Dravik_GetDisplacementToUse_Takeoff(const Dravik_Chunk_FlightTrack *track, double takeoff) {
    return track && !Dravik_PlaneInbound(track->GetFlightTrackType()) ? takeoff : 0;
}

double Dravik_GetDisplacementToUse_Landing(const Dravik_Chunk_FlightTrack *track, double landing) {
    return track && Dravik_PlaneInbound(track->GetFlightTrackType()) ? landing : 0;
}
