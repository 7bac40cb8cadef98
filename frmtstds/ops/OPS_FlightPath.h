#pragma once
// How many points the airfield model Tessam's merged flight path of a profile has: the profile's
// track laid out as points (`OPS_TrackLayout.h`), the ends of its subflights (a new one wherever
// the noise identifier changes, and at the end of a departure's takeoff roll) put in as points of
// their own, and the profile's points and its ground roll's table placed on the track, every arc
// flown in pieces of at most one radian. A place within 100 ft of a point already on the path is
// that point. Tessam's table holds `MaxPoints`; it counts a profile's path so before it merges it
// and refuses a longer one, and the case editor's check counts each profile from the values its
// deck writes, so that it refuses such a profile before any model runs.
//
// The count follows the distances along the track. Where the path is laid out in chords (under a
// metric of maximum levels) a chord is shorter than the arc it stands for; the path then has no
// arcs, and stays far inside the table (at most the track's points, its subflights' ends and its
// profile's and ground roll's points).

#include <OPS_TableSizes.h>
#include <OPS_TrackLayout.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A profile's kind of flight track, as it lays the track out and cuts it into subflights.
enum class OPS_PathKind {
    Arrival,      // from the landing point, subflights counted back from the far end
    Pattern,      // a closed pattern: from the takeoff point, ending back at it
    Departure,    // from the takeoff point, after a takeoff roll
    Interfacility // from the takeoff point, after a takeoff roll if it starts at rest
};

// A segment of a track as the deck reads it: its length, or a turn's radius (ft), and its turn
// angle (degrees, right positive, 0 for a straight segment).
struct OPS_PathSegment {
    float Value;
    float Angle;
};

// A point of a flight profile as the deck reads it: its distance along the track (ft) and its
// noise identifier.
struct OPS_PathPoint {
    float Distance;
    std::string_view NoiseId;
};

struct OPS_PathProfile {
    OPS_PathKind Kind;
    float TakeoffDisplacement, LandingDisplacement; // ft
    bool TakeoffRoll; // a first subflight ends at the second point (`TakeoffRoll` below)
    bool GroundRoll;  // the takeoff roll's table of excess levels is flown (a based or transient aircraft)
    std::span<const OPS_PathPoint> Points;
};

namespace OPS_FlightPath {

inline constexpr int32_t MaxPoints = OPS_TableSizes::SizeOf(OPS_Table::MergedPathPoints);
// Places this close along the path are one (ft).
inline constexpr double Snap = 100.0;
// The longest arc piece (radians).
inline constexpr double MaxArcPiece = 1.0;

// A departure starts with a takeoff roll, and so does an interfacility flight whose first point
// has no airspeed.
inline bool TakeoffRoll(OPS_PathKind kind, bool startsAtRest) {
    return kind == OPS_PathKind::Departure || (kind == OPS_PathKind::Interfacility && startsAtRest);
}

// A point of the laid-out track: its distance from the start, and for an arc its turn (radians,
// signed) and radius.
struct TrackPoint {
    double Distance = 0, Turn = 0, Radius = 0;
};

// The track's points (from the first), laid out as Tessam lays them out.
inline std::vector<TrackPoint> LayOut(std::span<const OPS_PathSegment> track, OPS_TurnLayout layout,
                                      const OPS_PathProfile &profile) {
    const int n = static_cast<int>(track.size());
    const bool fromTakeoff = profile.Kind != OPS_PathKind::Arrival;
    const double start = n >= 1 ? track[0].Value : 0.0;
    const double first =
        fromTakeoff ? start - profile.TakeoffDisplacement : start + profile.LandingDisplacement;
    std::vector<TrackPoint> points{{0, 0, 0}, {first, 0, first}};
    for (int i = 2; i <= n; ++i) {
        double v = track[static_cast<size_t>(i - 1)].Value;
        if (profile.Kind == OPS_PathKind::Pattern && i == n)
            v += profile.TakeoffDisplacement; // a closed pattern ends back at its takeoff point
        const double a = track[static_cast<size_t>(i - 1)].Angle;
        const double from = points.back().Distance;
        if (a == 0) {
            points.push_back({from + v, 0, v});
        } else if (layout == OPS_TurnLayout::Arcs) {
            const double phi = a * OPS_TrackLayout::ArcRadiansPerDegree;
            points.push_back({from + v * std::fabs(phi), phi, v});
        } else {
            const OPS_TurnChords turn = OPS_TrackLayout::Chords(static_cast<float>(a));
            const double delta = static_cast<double>(turn.Angle) / turn.Count;
            for (int k = 0; k < turn.Count; ++k)
                points.push_back({points.back().Distance + std::fabs(delta) * v, 0, 0});
        }
    }
    return points;
}

// The ends of the profile's subflights in the order they are flown.
inline std::vector<double> SubflightEnds(const OPS_PathProfile &profile, double trackEnd) {
    const std::span<const OPS_PathPoint> p = profile.Points;
    const int n = static_cast<int>(p.size());
    auto d = [&](int j) { return static_cast<double>(p[static_cast<size_t>(j - 1)].Distance); };
    auto id = [&](int j) { return p[static_cast<size_t>(j - 1)].NoiseId; };
    struct Subflight {
        double Start, End;
    };
    std::vector<Subflight> subs;
    if (n < 2) {
        if (n == 1)
            subs.push_back({0, trackEnd});
    } else if (profile.TakeoffRoll || profile.Kind == OPS_PathKind::Pattern ||
               profile.Kind == OPS_PathKind::Interfacility) {
        double start = 0;
        int from = 2;
        if (profile.TakeoffRoll) {
            subs.push_back({0, d(2)});
            start = d(2);
            from = 3;
        }
        for (int j = from; j <= n; ++j)
            if (id(j) != id(j - 1)) {
                subs.push_back({start, d(j)});
                start = d(j);
            }
        subs.push_back({start, trackEnd});
    } else {
        double end = trackEnd;
        for (int j = n; j >= 3; --j)
            if (id(j) != id(j - 1)) {
                subs.push_back({d(j - 1), end});
                end = d(j - 1);
            }
        subs.push_back({0, end});
        std::stable_sort(subs.begin(), subs.end(),
                         [](const Subflight &a, const Subflight &b) { return a.Start < b.Start; });
    }
    std::vector<double> ends;
    for (const Subflight &s : subs)
        ends.push_back(s.End);
    return ends;
}

// Puts each subflight's end into the track as a point of its own, unless a point lies within
// `Snap` of it; an arc is cut in two.
inline void InsertSubflightEnds(std::vector<TrackPoint> &track, std::span<const double> ends) {
    const double total = track.back().Distance;
    const int last = static_cast<int>(track.size()); // points are counted from 1
    int ndist = last;
    int m = 1;
    auto at = [&](int i) -> TrackPoint & { return track[static_cast<size_t>(i - 1)]; };
    for (const double end : ends) {
        const double b = std::min(end, total);
        while (m < ndist && at(m).Distance < b)
            ++m;
        if (m < 2)
            return;
        int mm = m;
        if (std::fabs(at(mm - 1).Distance - b) <= Snap) {
            --m;
            --mm;
        }
        if (std::fabs(at(mm).Distance - b) <= Snap)
            continue;
        const double delta = b - at(mm - 1).Distance;
        const TrackPoint next = at(mm);
        TrackPoint cut{at(mm - 1).Distance + delta, 0, delta};
        TrackPoint rest = next;
        if (next.Turn != 0) {
            const double phi = std::copysign(std::fabs(delta / next.Radius), next.Turn);
            cut.Turn = phi;
            cut.Radius = next.Radius;
            rest.Turn = std::copysign(std::fabs(std::fabs(next.Turn) - std::fabs(phi)), phi);
        }
        at(mm) = rest;
        track.insert(track.begin() + (mm - 1), cut);
        ++ndist;
    }
}

// A table's entry placed on the track: its distance and, part way round an arc, the angle swept
// from the arc's start.
struct Entry {
    double Distance = 0, Angle = 0;
};

// The entries of a table of distances that lie on the track (the first at its start, whatever its
// distance; the table stops at the first beyond the track's end).
inline std::vector<Entry> Locate(std::span<const TrackPoint> track, std::span<const double> distances) {
    std::vector<Entry> out;
    const int ndist = static_cast<int>(track.size());
    for (size_t j = 0; j < distances.size(); ++j) {
        const double dist = distances[j];
        if (j == 0) {
            out.push_back({dist, 0});
            continue;
        }
        int i = 2;
        while (i <= ndist && track[static_cast<size_t>(i - 1)].Distance < dist)
            ++i;
        if (i > ndist)
            break;
        const TrackPoint &k = track[static_cast<size_t>(i - 1)];
        double angle = 0;
        if (k.Distance == dist)
            angle = k.Turn;
        else if (k.Turn != 0)
            angle = std::copysign(std::fabs((dist - track[static_cast<size_t>(i - 2)].Distance) / k.Radius),
                                  k.Turn);
        out.push_back({dist, angle});
    }
    return out;
}

// The points of the path merged from the track's points and the located tables, in the order the
// model takes them: a track point, and with it the next entry of each table within `Snap` of it;
// otherwise the nearest entry, unless (while every table has entries left) it lies within `Snap`
// of the last point taken. An arc reached from the point before it adds one point a piece.
inline int32_t Merge(std::span<const TrackPoint> track, const std::vector<Entry> (&tables)[3]) {
    const int ndist = static_cast<int>(track.size());
    int32_t count = 0;
    double lastDistance = 0, previousPartial = 0;
    auto add = [&](double distance, double angle) {
        if (count > 0 && angle != 0) {
            const double sweep = std::fabs(angle - previousPartial);
            count += sweep <= MaxArcPiece ? 1 : static_cast<int32_t>(std::ceil(sweep));
        } else {
            ++count;
        }
        lastDistance = count == 1 ? 0 : distance;
    };
    int it = 1;
    size_t next[3] = {0, 0, 0};
    bool othersDone = false;
    while (it <= ndist) {
        const double t = track[static_cast<size_t>(it - 1)].Distance;
        int which = -1;
        double e = 0;
        bool all = true;
        if (!othersDone)
            for (int l = 0; l < 3; ++l) {
                if (next[l] >= tables[l].size()) {
                    all = false;
                    continue;
                }
                const double d = tables[l][next[l]].Distance;
                if (which < 0 || d < e) {
                    which = l;
                    e = d;
                }
            }
        if (which >= 0 && e > track.back().Distance + Snap) {
            othersDone = true;
            which = -1;
        }
        if (which < 0 || t <= e + Snap) {
            add(t, track[static_cast<size_t>(it - 1)].Turn);
            previousPartial = 0;
            ++it;
            if (!othersDone)
                for (int l = 0; l < 3; ++l)
                    if (next[l] < tables[l].size() && std::fabs(tables[l][next[l]].Distance - t) <= Snap)
                        ++next[l];
            continue;
        }
        if (all && count > 0 && std::fabs(e - lastDistance) <= Snap) {
            ++next[which];
            continue;
        }
        const Entry entry = tables[which][next[which]];
        add(entry.Distance, entry.Angle);
        previousPartial = entry.Angle;
        ++next[which];
        for (int l = 0; l < 3; ++l)
            if (l != which && next[l] < tables[l].size() &&
                std::fabs(tables[l][next[l]].Distance - e) <= Snap)
                ++next[l];
    }
    return count;
}

// The distances of the profile's points, and of its ground roll's table.
inline std::vector<double> PointDistances(const OPS_PathProfile &profile) {
    std::vector<double> out;
    for (size_t j = 0; j < profile.Points.size(); ++j) {
        const double d = profile.Points[j].Distance;
        out.push_back(j == 0 ? d : std::fabs(d));
    }
    return out;
}
inline std::vector<double> GroundRollDistances(const OPS_PathProfile &profile) {
    if (!(profile.TakeoffRoll && profile.GroundRoll && profile.Points.size() >= 2))
        return {0, 10000000.0};
    const double d1 = profile.Points[0].Distance, d2 = profile.Points[1].Distance;
    return {d1, d2 / 3.0, 2.0 * d2 / 3.0, d2};
}

// The points of the merged flight path of the profile on its track.
inline int32_t Points(std::span<const OPS_PathSegment> track, OPS_TurnLayout layout,
                      const OPS_PathProfile &profile) {
    std::vector<TrackPoint> points = LayOut(track, layout, profile);
    const double total = points.back().Distance;
    const std::vector<double> ends = SubflightEnds(profile, total + 1000.0);
    InsertSubflightEnds(points, ends);
    const std::vector<double> profileDistances = PointDistances(profile);
    const std::vector<Entry> tables[3] = {Locate(points, profileDistances),
                                          Locate(points, GroundRollDistances(profile)),
                                          Locate(points, profileDistances)};
    return Merge(points, tables);
}

} // namespace OPS_FlightPath
