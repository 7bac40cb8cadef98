/*
 * Turns one flight, a profile flown along a track, into the merged path of points, headings, arcs,
 * heights and energy weights that the event evaluation reads. The steps share the work area p.fw
 * and build on one another: FLTTRK lays the track out as a polyline and sets trackEnd, FPRFSTOR
 * uses trackEnd for the subflights and fills the profile, speed and ground-roll tables, and
 * FLYPATH joins track and tables. The work area's tables count from 1, and a point describes the
 * piece that ends at it. For an arc, the length field of a point holds the radius. Headings are in
 * radians, and errors end in a throw.
 */
#include "TESSAM_Flight.h"

#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <Metric_Support.h>
#include <ModelCommon_Angles.h>
#include <OPS_TrackLayout.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace tessam {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSnap = OPS_FlightPath::Snap; // ft: distances this close are one place on the path
// The merge stops one point beyond the table, so that a full path is told from a longer one.
constexpr int kMergeRoom = kMaxMergedPoints + 1;
// The difference of climb (ft per ft flown) within which two straight segments of one heading
// are one line: far above the rounding of a line's points, far below any climb a profile gives.
constexpr double kLineClimbTolerance = 1e-9;

// Reports the message and then throws, so nothing after a failed check runs. The table writes that
// follow such checks rely on this.
[[noreturn]] void computeError(TESSAM_Program &p, const std::string &message) {
    ERRMSG(p, kComputeError, 0, message);
    throw TESSAM_Stop{1};
}

// A table entry placed on the track: its position, heading, the partial angle swept from the start
// of its arc subsegment, the arc centre and radius, and its distance.
struct Located {
    // An angle of 0 marks a straight piece. The centre and radius then have no meaning, as locate
    // may leave a centre from an earlier call and puts the piece's length in radius.
    double x = 0, y = 0, heading = 0, angle = 0, cx = 0, cy = 0, radius = 0, dist = 0;
};

// Entries 1 to n are placed; e[0] is not used. An n smaller than the table's count means that the
// rest lie beyond the end of the track.
struct LocatedList {
    int n = 0;
    Located e[kMaxFlightSegments + 1];
};

// Places the table's distances on the track polyline. The first entry goes to the track's start
// whatever its distance is; each later one is found by searching the polyline from its second
// point. Placing stops at the first entry beyond the track's last point, and out.n then counts the
// entries before it.
void locate(const TESSAM_FlightWork &w, const double *dist, int count, LocatedList &out) {
    out.n = 0;
    for (int j = 1; j <= count; ++j) {
        Located &l = out.e[j];
        l.dist = dist[j];
        if (j == 1) {
            l.x = w.track[1].x;
            l.y = w.track[1].y;
            l.heading = w.track[1].heading;
            l.angle = 0;
            out.n = 1;
            continue;
        }
        int i = 2;
        while (i <= w.ndist && w.track[static_cast<size_t>(i)].dist < dist[j])
            ++i;
        if (i > w.ndist)
            return;
        const size_t k = static_cast<size_t>(i);
        l.radius = w.track[k].length;
        // An entry exactly on a track point copies that point, including the full turn of the arc
        // that ends there. Any other entry is computed from the point before it.
        if (w.track[k].dist == dist[j]) {
            l.x = w.track[k].x;
            l.y = w.track[k].y;
            l.heading = w.track[k].heading;
            l.angle = w.track[k].turn;
            l.cx = w.track[k].cx;
            l.cy = w.track[k].cy;
        } else {
            const double delta = dist[j] - w.track[k - 1].dist;
            if (w.track[k].turn == 0) {
                l.x = w.track[k - 1].x + delta * std::cos(w.track[k].heading);
                l.y = w.track[k - 1].y + delta * std::sin(w.track[k].heading);
                l.heading = w.track[k].heading;
                l.angle = 0;
            } else {
                // Arc length over radius gives the swept angle, with the sign of the track's turn.
                // An entry 2400 ft into an arc of 6000 ft radius has swept 0.4 rad.
                const double phi = std::copysign(std::fabs(delta / w.track[k].length), w.track[k].turn);
                TURNARC(w.track[k - 1].x, w.track[k - 1].y, w.track[k - 1].heading, w.track[k].length, phi,
                        l.x, l.y, l.heading, l.cx, l.cy);
                l.angle = phi;
            }
        }
        out.n = j;
    }
}

// Builds the merged flight path from the track points and the three located lists.
class Merger {
public:
    // The list order matters: when two entries have the same distance, the earlier list is taken
    // first. The lists are held by pointer and must outlive the merger.
    Merger(TESSAM_Program &p, const LocatedList &prof, const LocatedList &roll, const LocatedList &spd)
        : p_(p), w_(p.fw), lists_{&prof, &roll, &spd} {}

    // A four-way merge by distance. Each round takes the nearest entry of the three lists and
    // compares it with the next track point; the smaller one becomes the next path point. The loop
    // ends with the last track point, so the path closes there and entries beyond it add nothing.
    // It also stops at kMergeRoom points, which FLYPATH then reports as too many.
    void run() {
        TESSAM_FlightWork &w = w_;
        w.ns = 0;
        int it = 1;
        int next[3] = {1, 1, 1};
        bool othersDone = false;
        while (it <= w.ndist && w.ns < kMergeRoom) {
            const double t = w.track[static_cast<size_t>(it)].dist;
            int which = -1;
            double e = 0;
            // Stays true while none of the three lists has run out; the test for repeated entries
            // further down depends on it.
            bool all = true;
            if (!othersDone) {
                for (int l = 0; l < 3; ++l) {
                    if (next[l] > lists_[l]->n) {
                        all = false;
                        continue;
                    }
                    const double d = lists_[l]->e[next[l]].dist;
                    if (which < 0 || d < e) {
                        which = l;
                        e = d;
                    }
                }
            }
            if (which >= 0 && e > w.track[static_cast<size_t>(w.ndist)].dist + kSnap) {
                othersDone = true; // entries beyond the track end
                which = -1;
            }
            // A track point wins a tie, because it carries the exact position and turn. Entries
            // within kSnap of it are stepped over in all three lists, since finishPoint reads the
            // tables at the merged distance anyway and a second point would make a segment of
            // almost no length.
            if (which < 0 || t <= e + kSnap) {
                appendTrackPoint(it);
                ++it;
                if (!othersDone)
                    for (int l = 0; l < 3; ++l)
                        if (next[l] <= lists_[l]->n && std::fabs(lists_[l]->e[next[l]].dist - t) <= kSnap)
                            ++next[l];
                continue;
            }
            // An entry at the place of the last merged point is passed over, so that close entries
            // of the lists do not give two points there. This applies only while all three lists
            // still have entries.
            if (all && w.ns > 0 && std::fabs(e - w.ms[static_cast<size_t>(w.ns)]) <= kSnap) {
                ++next[which];
                continue;
            }
            appendEntry(lists_[which]->e[next[which]], next);
            ++next[which];
            // The other lists may hold an entry at the same distance, as the profile and speed
            // lists share theirs. Those entries are used up together with this one.
            for (int l = 0; l < 3; ++l)
                if (l != which && next[l] <= lists_[l]->n &&
                    std::fabs(lists_[l]->e[next[l]].dist - e) <= kSnap)
                    ++next[l];
        }
    }

private:
    // Completes the point at w.ns from the tables. The distance and turn must be set before the
    // call: the distance is where the tables are read, and the turn decides whether mlength
    // becomes the straight slant length or keeps the radius stored by arcPiece. The weight is
    // multiplied, not assigned, so it relies on FLYPATH having reset the weights to 1.
    void finishPoint() {
        TESSAM_FlightWork &w = w_;
        const size_t i = static_cast<size_t>(w.ns);
        w.mz[i] = TABINTERP(w.ms[i], &w.profDist[0], &w.profAlt[0], w.nProf);
        w.mweight[i] *= TABINTERP(w.ms[i], &w.rollDist[0], &w.rollFactor[0], w.nRoll) *
                        TABINTERP(w.ms[i], &w.profDist[0], &w.asplc[0], w.nAsplc);
        if (w.mturn[i] == 0) {
            const double dxy = std::hypot(w.mx[i] - w.mx[i - 1], w.my[i] - w.my[i - 1]);
            const double dz = w.mz[i] - w.mz[i - 1];
            w.mlength[i] = std::sqrt(dxy * dxy + dz * dz);
        }
    }

    // The first point has no piece before it, so its turn, centre and length are 0 and its values
    // come straight from the first table entries. A missing or zero speed factor counts as 1,
    // which keeps the weight from vanishing.
    void appendFirst() {
        TESSAM_FlightWork &w = w_;
        w.ns = 1;
        w.mx[1] = w.track[1].x;
        w.my[1] = w.track[1].y;
        w.ms[1] = 0;
        w.mz[1] = w.profAlt[1];
        w.mheading[1] = w.track[1].heading;
        w.mturn[1] = w.mcx[1] = w.mcy[1] = w.mlength[1] = 0;
        const double speed = w.nAsplc > 0 ? w.asplc[1] : 0;
        w.mweight[1] = w.rollFactor[1] * (speed != 0 ? speed : 1.0);
        previousPartial_ = 0;
    }

    // Appends a point reached from the previous merged point, straight or along an arc.
    void append(double x, double y, double heading, double angle, double cx, double cy, double radius) {
        // The angle passed in is counted from the start of the arc, while the new piece starts at
        // the last merged point, so the part already covered is taken off. With a track arc of 1.0
        // rad and a table entry at 0.4 rad, the entry adds a piece of 0.4 and the arc's end adds
        // the remaining 0.6.
        TESSAM_FlightWork &w = w_;
        if (w.ns == 0) {
            appendFirst();
            return;
        }
        if (angle == 0) {
            const size_t i = static_cast<size_t>(++w.ns);
            w.mx[i] = x;
            w.my[i] = y;
            // The path distance is measured over the ground; climb enters only the segment's
            // length in finishPoint.
            w.ms[i] = w.ms[i - 1] + std::hypot(x - w.mx[i - 1], y - w.my[i - 1]);
            w.mheading[i] = heading;
            w.mturn[i] = w.mcx[i] = w.mcy[i] = 0;
            finishPoint();
            return;
        }
        const double sweep = angle - previousPartial_;
        // A sweep above the limit is cut into equal pieces of at most 1 rad: 2.5 rad, if over the
        // limit, becomes 3 pieces of about 0.833 rad. Each piece starts from the point and heading
        // that the piece before it left, so the pieces must be added in order.
        const int pieces = std::fabs(sweep) <= OPS_FlightPath::MaxArcPiece
                               ? 1
                               : static_cast<int>(std::ceil(std::fabs(sweep)));
        if (pieces == 1) {
            arcPiece(x, y, heading, sweep, cx, cy, radius);
            return;
        }
        const double piece = sweep / pieces;
        for (int k = 0; k < pieces && w.ns < kMergeRoom; ++k) {
            const size_t i = static_cast<size_t>(w.ns);
            double ex, ey, eh, ecx, ecy;
            TURNARC(w.mx[i], w.my[i], w.mheading[i], radius, piece, ex, ey, eh, ecx, ecy);
            arcPiece(ex, ey, eh, piece, ecx, ecy, radius);
        }
    }

    // Adds one arc piece, or nothing once the table is full. The distance grows by radius times
    // angle, without sign, while mlength takes the radius itself; segmentAttributes reads it back
    // as such.
    void arcPiece(double x, double y, double heading, double angle, double cx, double cy, double radius) {
        TESSAM_FlightWork &w = w_;
        if (w.ns >= kMergeRoom)
            return;
        const size_t i = static_cast<size_t>(++w.ns);
        w.mx[i] = x;
        w.my[i] = y;
        w.ms[i] = w.ms[i - 1] + std::fabs(radius * angle);
        w.mheading[i] = heading;
        w.mturn[i] = angle;
        w.mcx[i] = cx;
        w.mcy[i] = cy;
        w.mlength[i] = radius;
        finishPoint();
    }

    // A track point ends its arc, so the next arc starts with no part covered. This also holds for
    // the subflight ends put into the track, where the rest of the arc has its own, smaller turn.
    void appendTrackPoint(int it) {
        const TESSAM_FlightWork &w = w_;
        const size_t k = static_cast<size_t>(it);
        append(w.track[k].x, w.track[k].y, w.track[k].heading, w.track[k].turn, w.track[k].cx, w.track[k].cy,
               w.track[k].length);
        previousPartial_ = 0;
    }

    // A table entry part way round an arc leaves its angle behind as the part covered, for the
    // next point on the same arc. Such an entry is accepted only after all three lists have moved
    // past their first entry, which belongs to the track's start.
    void appendEntry(const Located &e, const int *next) {
        if (e.angle != 0 && (next[0] <= 1 || next[1] <= 1 || next[2] <= 1))
            computeError(p_, "Pointers N1 and/or N2 and/or N4 is 0 in ATRBUT.");
        append(e.x, e.y, e.heading, e.angle, e.cx, e.cy, e.radius);
        previousPartial_ = e.angle;
    }

    TESSAM_Program &p_;
    TESSAM_FlightWork &w_;
    const LocatedList *lists_[3];
    // The angle of the current track arc already covered by merged points, signed like the turn; 0
    // on straight pieces and after a track point.
    double previousPartial_ = 0;
};

} // namespace

bool TESSAM_IsMaxLevel(const std::string &m) {
    return OPS_TrackLayout::IsMaxLevelMetric(m);
}

// Moves a point along an arc. A positive angle turns right, which lowers the heading because
// headings run counterclockwise from the x axis. From (0, 0) with heading 0, radius 1000 and angle
// pi/2, the centre is (0, -1000), the end (1000, -1000) and the new heading 3pi/2. The start
// values are passed by value, so a caller may give the same heading variable as input and output.
// For a start heading of 0 or more the new heading is not negative.
void TURNARC(double x, double y, double h, double radius, double angle, double &ex, double &ey, double &eh,
             double &cx, double &cy) {
    const double r = angle >= 0 ? -std::fabs(radius) : std::fabs(radius);
    cx = x - r * std::sin(h);
    cy = y + r * std::cos(h);
    const double phi = -std::fmod(angle, kTwoPi);
    const double u = x - cx, v = y - cy;
    ex = cx + u * std::cos(phi) - v * std::sin(phi);
    ey = cy + u * std::sin(phi) + v * std::cos(phi);
    eh = std::fmod(h + kTwoPi + phi, kTwoPi);
}

// Moves a point along the chord of an arc, in the direction halfway between the start and end
// headings. With heading 0, radius 1000 and delta pi/2, the chord is 1414.2 long and ends at
// (1000, -1000), the same place as the arc. The new heading is -pi/2 here: unlike TURNARC's, it
// can be negative.
void TURNCHORD(double h, double x, double y, double radius, double delta, double &ex, double &ey,
               double &eh) {
    eh = std::fmod(h - delta, kTwoPi);
    const double chord = std::sqrt(2.0 * radius * radius * (1.0 - std::cos(std::fabs(delta))));
    const double hp = std::fmod(h, kTwoPi);
    ex = x + chord * std::cos(hp - delta / 2);
    ey = y + chord * std::sin(hp - delta / 2);
}

namespace {
// Track types not listed count as arrivals, in line with FLTTRK, which lays out every type but
// these three from the landing point.
OPS_PathKind pathKind(int trackType) {
    switch (trackType) {
    case kPattern:
        return OPS_PathKind::Pattern;
    case kDeparture:
        return OPS_PathKind::Departure;
    case kInterfacility:
        return OPS_PathKind::Interfacility;
    default:
        return OPS_PathKind::Arrival;
    }
}
} // namespace

// The profile's first point tells a roll from a flight already moving: its speed must be exactly
// 0, and a profile without points has no roll.
bool TESSAM_TakeoffRoll(const TESSAM_Program &p, int profile) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    return OPS_FlightPath::TakeoffRoll(pathKind(f.trackType), f.nSegments > 0 && f.seg[0].speed == 0);
}

// Counts the merged path's points without laying anything out or touching the work area. The
// profile is described to the shared counting code by its distances, noise identifiers,
// displacements and roll, so a change in how FPRFSTOR or Merger makes points has to agree with
// that count.
int TESSAM_MergedPathPoints(const TESSAM_Program &p, int profile, int track) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const TESSAM_Track &t = p.tracks()[static_cast<size_t>(track)];
    std::vector<OPS_PathSegment> segments;
    for (int i = 0; i < t.nSegments; ++i)
        segments.push_back({t.value[static_cast<size_t>(i)], t.angle[static_cast<size_t>(i)]});
    std::vector<OPS_PathPoint> points;
    for (int j = 0; j < f.nSegments; ++j)
        points.push_back({f.seg[static_cast<size_t>(j)].dist, f.seg[static_cast<size_t>(j)].noiseId});
    const OPS_PathProfile path{pathKind(f.trackType),
                               f.takeoffDisp,
                               f.landingDisp,
                               TESSAM_TakeoffRoll(p, profile),
                               f.type == kBased || f.type == kTransient,
                               points};
    return OPS_FlightPath::Points(segments, OPS_TrackLayout::TurnLayoutOf(p.run.metric), path);
}

// Lays the track out from the runway into w.track. Point 1 is the runway end and point 2 the end
// of the first segment, which is taken as straight; each later segment adds one point, or several
// when a turn is made of chords. The turn layout follows the run's metric.
void FLTTRK(TESSAM_Program &p, int profile, int track) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    const TESSAM_Track &t = p.tracks()[static_cast<size_t>(track)];
    const TESSAM_RunwayGeometry &g = p.rwy;
    TESSAM_FlightWork &w = p.fw;
    w.trackNo = track;
    const int n = t.nSegments;
    auto value = [&](int i) {
        double v = t.value[static_cast<size_t>(i - 1)];
        if (f.trackType == kPattern && i == n)
            v += f.takeoffDisp; // a closed pattern ends back at its takeoff point
        return v;
    };
    double heading = 0, first = 0;
    if (f.trackType == kDeparture || f.trackType == kPattern || f.trackType == kInterfacility) {
        w.track[1].x = g.takeoffX;
        w.track[1].y = g.takeoffY;
        heading = g.heading;
        // The displacement moves the start point along the runway, so the first segment is
        // shortened to end where it did before: 10000 ft with a displacement of 500 ft leaves 9500
        // ft.
        first = (n >= 1 ? t.value[0] : 0.0) - f.takeoffDisp;
    } else {
        w.track[1].x = g.landingX;
        w.track[1].y = g.landingY;
        // The other types are laid out backwards from the landing point, against the runway
        // heading, so their distances grow away from the runway.
        heading = g.heading + std::numbers::pi;
        if (heading > kTwoPi)
            heading -= kTwoPi;
        first = (n >= 1 ? t.value[0] : 0.0) + f.landingDisp;
    }
    w.track[2].x = w.track[1].x + first * std::cos(heading);
    w.track[2].y = w.track[1].y + first * std::sin(heading);
    w.track[1].heading = w.track[2].heading = heading;
    w.track[1].dist = 0;
    w.track[2].dist = first;
    w.track[1].length = 0;
    w.track[2].length = first;
    w.track[1].turn = w.track[2].turn = w.track[2].cx = w.track[2].cy = 0;
    // The whole track is counted before it is laid out, as the case editor's check counts it.
    const OPS_TurnLayout layout = OPS_TrackLayout::TurnLayoutOf(p.run.metric);
    const int points = OPS_TrackLayout::Points({t.angle.data(), static_cast<size_t>(std::max(n, 0))}, layout);
    if (points > kMaxTrackPoints) {
        char message[96];
        std::snprintf(message, sizeof message, "FLTTRK makes %3d (NDIST) track segments; %3d is max", points,
                      kMaxTrackPoints);
        computeError(p, message);
    }
    int np = 2;
    auto addPoint = [&]() { return static_cast<size_t>(++np); };
    const bool chords = layout == OPS_TurnLayout::Chords;
    for (int i = 2; i <= n; ++i) {
        const double v = value(i);
        const double a = t.angle[static_cast<size_t>(i - 1)];
        const size_t prev = static_cast<size_t>(np);
        if (a == 0) {
            const size_t k = addPoint();
            w.track[k].x = w.track[prev].x + v * std::cos(heading);
            w.track[k].y = w.track[prev].y + v * std::sin(heading);
            w.track[k].heading = heading;
            w.track[k].length = v;
            w.track[k].turn = w.track[k].cx = w.track[k].cy = 0;
            w.track[k].dist = w.track[prev].dist + v;
        } else if (!chords) {
            // For a turn, the segment's value is the radius and not a length. The distance grows
            // by the arc length: a radius of 6000 ft and a turn of 0.5 rad add 3000 ft.
            const double phi = a * OPS_TrackLayout::ArcRadiansPerDegree;
            const size_t k = addPoint();
            TURNARC(w.track[prev].x, w.track[prev].y, heading, v, phi, w.track[k].x, w.track[k].y, heading,
                    w.track[k].cx, w.track[k].cy);
            w.track[k].heading = heading;
            w.track[k].length = v;
            w.track[k].turn = phi;
            w.track[k].dist = w.track[prev].dist + v * std::fabs(phi);
        } else {
            const OPS_TurnChords turn = OPS_TrackLayout::Chords(static_cast<float>(a));
            const double delta = static_cast<double>(turn.Angle) / turn.Count;
            for (int k2 = 0; k2 < turn.Count; ++k2) {
                const size_t from = static_cast<size_t>(np);
                const size_t k = addPoint();
                TURNCHORD(heading, w.track[from].x, w.track[from].y, v, delta, w.track[k].x, w.track[k].y,
                          heading);
                w.track[k].heading = heading;
                w.track[k].length =
                    std::hypot(w.track[k].x - w.track[from].x, w.track[k].y - w.track[from].y);
                w.track[k].turn = w.track[k].cx = w.track[k].cy = 0;
                // The distance grows by the arc length although the point lies at the chord's end.
                // With a radius of 10000 ft and 0.1 rad per chord, the distance gains 1000 ft
                // while the chord is about 999.6 ft long.
                w.track[k].dist = w.track[from].dist + std::fabs(delta) * v;
            }
        }
    }
    w.ndist = np;
    // Reaches 1000 ft past the last point. FPRFSTOR ends the outermost subflight here so that it
    // covers the whole track, and FLYPATH cuts it back to the true length.
    w.trackEnd = w.track[static_cast<size_t>(np)].dist + 1000.0;
}

// Sorts the subflights by start distance with neighbour swaps, stopping after a pass without any.
// The end and noise identifier move with the start; the energy entries need no move, as FLYPATH
// fills them later.
void SORTSUB(TESSAM_Program &p) {
    TESSAM_FlightWork &w = p.fw;
    for (int pass = 1; pass < w.nSub; ++pass) {
        bool swapped = false;
        for (int k = 1; k < w.nSub; ++k) {
            const size_t a = static_cast<size_t>(k), b = a + 1;
            if (w.subStart[b] < w.subStart[a]) {
                std::swap(w.subStart[a], w.subStart[b]);
                std::swap(w.subEnd[a], w.subEnd[b]);
                std::swap(w.subId[a], w.subId[b]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// Fills the tables of height, speed factor and ground-roll factor over distance, and the list of
// subflights. It reads w.trackEnd, so FLTTRK must have run for this flight first. With no profile
// points it leaves no subflight, which FLYPATH reports as an error.
void FPRFSTOR(TESSAM_Program &p, int profile) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    TESSAM_FlightWork &w = p.fw;
    const int n = std::max(f.nSegments, 0);
    auto d = [&](int j) { return static_cast<double>(f.seg[static_cast<size_t>(j - 1)].dist); };
    auto id = [&](int j) -> const std::string & { return f.seg[static_cast<size_t>(j - 1)].noiseId; };
    w.takeoffRoll = TESSAM_TakeoffRoll(p, profile);

    w.nProf = w.nAsplc = n;
    for (int j = 1; j <= n; ++j) {
        w.profDist[static_cast<size_t>(j)] = j == 1 ? d(1) : std::fabs(d(j));
        w.profAlt[static_cast<size_t>(j)] = f.seg[static_cast<size_t>(j - 1)].alt;
    }

    // Subflights: a new one wherever the noise identifier changes between points.
    w.nSub = 0;
    auto add = [&](double start, double end, const std::string &noise) {
        const size_t k = static_cast<size_t>(++w.nSub);
        w.subStart[k] = start;
        w.subEnd[k] = end;
        w.subId[k] = noise;
    };
    if (n < 2) {
        if (n == 1)
            add(0, w.trackEnd, id(1));
    } else if (w.takeoffRoll || f.trackType == kPattern || f.trackType == kInterfacility) {
        // Here a point's identifier holds from that point onward, except that a takeoff roll takes
        // the identifier of point 2. With a roll, points at 0, 5000, 20000 and 40000 ft and
        // identifiers A, A, B, B give A from 0 to 5000, A from 5000 to 20000, and B from 20000 to
        // the end.
        double start = 0;
        int from = 2;
        if (w.takeoffRoll) {
            add(0, d(2), id(2));
            start = d(2);
            from = 3;
        }
        for (int j = from; j <= n; ++j) {
            if (id(j) != id(j - 1)) {
                add(start, d(j), id(j - 1));
                start = d(j);
            }
        }
        add(start, w.trackEnd, id(n));
    } else {
        // Distances count outward from the landing point, so the aircraft meets the farther point
        // first and the piece between two points takes the farther one's identifier. Points at 0,
        // 10000 and 30000 ft with A, A, B give B from 10000 to the end and A from 0 to 10000. The
        // list is made from the far end inward, which is why it is sorted afterwards.
        double end = w.trackEnd;
        for (int j = n; j >= 3; --j) {
            if (id(j) != id(j - 1)) {
                add(d(j - 1), end, id(j));
                end = d(j - 1);
            }
        }
        add(0, end, id(2));
        SORTSUB(p);
    }

    // Speed corrections to the reference speed of 160 knots.
    const bool maxLevel = TESSAM_IsMaxLevel(p.run.metric);
    bool waiting = false;
    for (int j = 1; j <= n; ++j) {
        const double speed = f.seg[static_cast<size_t>(j - 1)].speed;
        double factor = 1.0;
        if (!maxLevel) {
            if (speed == 0) {
                waiting = true;
            } else {
                factor = 160.0 / speed;
                // A point at speed 0 has no factor of its own, so the point just before the first
                // moving one takes that one's factor. Speeds 0, 200 and 160 give 0.8, 0.8 and 1.0.
                // After several zeros in a row, only the last one changes; the others keep 1.
                if (waiting && j > 1)
                    w.asplc[static_cast<size_t>(j - 1)] = factor;
                waiting = false;
            }
        }
        w.asplc[static_cast<size_t>(j)] = factor;
    }

    // Ground-roll excess of departures.
    if (w.takeoffRoll && (f.type == kBased || f.type == kTransient) && n >= 2) {
        w.nRoll = 4;
        const double d2 = d(2);
        w.rollDist = {0, d(1), d2 / 3.0, 2.0 * d2 / 3.0, d2};
        if (maxLevel) {
            w.rollFactor = {0, std::pow(10.0, 0.1), std::pow(10.0, 0.1), std::pow(10.0, 0.1),
                            std::pow(10.0, 0.1)};
        } else {
            // The factors are about 5 at the start of the roll, 1.73 at one third of it, 1.22 at
            // two thirds and 1 at its end. The last three are one over the square root of the
            // fraction of the roll covered. TABINTERP holds the last value, so nothing is added
            // after the roll.
            w.rollFactor = {0, std::pow(10.0, 0.1 * 6.9897003),
                            std::pow(10.0, 0.1 * (-5.0 * std::log10(1.0 / 3.0))),
                            std::pow(10.0, 0.1 * (-5.0 * std::log10(2.0 / 3.0))), 1.0};
        }
    } else {
        // A flat table of 1, so that the other flights pass through the same merge and
        // multiplication unchanged.
        w.nRoll = 2;
        w.rollDist = {0, 0, 10000000.0, 0, 0};
        w.rollFactor = {0, 1, 1, 0, 0};
    }
}

// Linear interpolation in a table whose entries start at index 1 and rise in distance. Outside the
// table the nearest end value holds, and an empty table gives 0. With heights of 0 at 5000 ft and
// 1000 at 15000 ft, 10000 ft reads 500.
double TABINTERP(double x, const double *d, const double *v, int n) {
    if (n < 1)
        return 0;
    if (n == 1 || x <= d[1])
        return v[1];
    for (int j = 2; j <= n; ++j) {
        if (x == d[j])
            return v[j];
        if (x < d[j]) {
            const double span = d[j] - d[j - 1];
            return span == 0 ? v[j] : v[j - 1] + (v[j] - v[j - 1]) * (x - d[j - 1]) / span;
        }
    }
    return v[n];
}

namespace {

// Whether the subflights cover the whole track, and no more than it. A subflight that ends at the
// track's end leaves the rest of the profile none of the track: the next starts where the track ends
// and is dropped from the path's map, as one starting a foot short of the end is. Only a subflight that
// ends beyond the end while others follow it stands for a profile longer than its track. A profile
// point's distance is read in whole feet while a turn's length is not, so a point within half a foot
// of the end lies at it.
void checkSubflightCoverage(TESSAM_Program &p, double total) {
    TESSAM_FlightWork &w = p.fw;
    constexpr double kEndWithin = 0.5; // ft
    // The first subflight that ends beyond the track, or 0 when none does. On a track of 50000.3
    // ft, a second of three subflights ending at 50000 ft passes, while one ending at 50001 ft is
    // an error.
    int reach = 0;
    for (int k = 1; k <= w.nSub && !reach; ++k)
        if (w.subEnd[static_cast<size_t>(k)] > total + kEndWithin)
            reach = k;
    if (reach && reach != w.nSub) {
        char message[96];
        std::snprintf(message, sizeof message,
                      "Short flight track. The effective number of subflights is %2d out of %2d", reach,
                      w.nSub);
        computeError(p, message);
    }
    if (!reach && total - w.subEnd[static_cast<size_t>(w.nSub)] >= kSnap)
        computeError(p, "Distance covered by subflights is less than the total flight track");
}

// The energy entry of each subflight, and its end inserted into the track polyline as a point of its own
// (shifting the points after it), on a straight piece or part way round an arc.
void insertSubflightBoundaries(TESSAM_Program &p, double total) {
    // Subflight ends rise, so the search index m carries on from one subflight to the next. The
    // points put in stay in w.track: a later profile would find them there unless FLTTRK lays the
    // track out again.
    TESSAM_FlightWork &w = p.fw;
    int m = 1;
    for (int k = 1; k <= w.nSub; ++k) {
        const size_t ks = static_cast<size_t>(k);
        // A subflight whose entry is not found takes the last one.
        const int e = TESSAM_FindById(p.energy.flight, p.energy.nFlight, w.subId[ks]);
        w.subEnergy[ks] = e ? e : p.energy.nFlight;
        const double b = std::min(w.subEnd[ks], total);
        while (m < w.ndist && w.track[static_cast<size_t>(m)].dist < b)
            ++m;
        if (m < 2)
            computeError(p, "NDIST less than 2 in FLYOVER.");
        size_t mm = static_cast<size_t>(m);
        // An end just past a track point uses that point instead of adding another almost on top
        // of it.
        if (std::fabs(w.track[mm - 1].dist - b) <= kSnap) {
            --m;
            --mm;
        }
        w.subBoundary[ks] = b;
        if (std::fabs(w.track[mm].dist - b) > kSnap) {
            if (w.ndist + 1 > kMaxPolyline)
                computeError(p, "FLYPATH makes more track points than the track table holds");
            const double delta = b - w.track[mm - 1].dist;
            // Moves the points up from the back, so that none is overwritten before it is copied.
            // Entry mm + 1 then describes the rest of the cut piece.
            for (size_t j = static_cast<size_t>(w.ndist); j >= mm; --j) {
                w.track[j + 1] = w.track[j];
            }
            ++w.ndist;
            if (w.track[mm + 1].turn == 0) {
                w.track[mm].x = w.track[mm - 1].x + delta * std::cos(w.track[mm + 1].heading);
                w.track[mm].y = w.track[mm - 1].y + delta * std::sin(w.track[mm + 1].heading);
                w.track[mm].heading = w.track[mm + 1].heading;
                w.track[mm].turn = w.track[mm].cx = w.track[mm].cy = 0;
                w.track[mm].length = delta;
                w.track[mm].dist = w.track[mm - 1].dist + delta;
                w.track[mm + 1].length = w.track[mm + 1].dist - w.track[mm].dist;
            } else {
                const double radius = w.track[mm + 1].length;
                const double oldTurn = w.track[mm + 1].turn;
                const double phi = std::copysign(std::fabs(delta / radius), oldTurn);
                TURNARC(w.track[mm - 1].x, w.track[mm - 1].y, w.track[mm - 1].heading, radius, phi,
                        w.track[mm].x, w.track[mm].y, w.track[mm].heading, w.track[mm].cx, w.track[mm].cy);
                w.track[mm].turn = phi;
                w.track[mm].length = radius;
                w.track[mm].dist = w.track[mm - 1].dist + delta;
                // The rest of the arc keeps its radius and centre, and only its turn shrinks. An
                // arc of 1.0 rad and 6000 ft radius, cut 2400 ft from its start, becomes arcs of
                // 0.4 and 0.6 rad.
                w.track[mm + 1].turn = std::copysign(std::fabs(std::fabs(oldTurn) - std::fabs(phi)), phi);
            }
            // mapSubflights looks for this distance among the merged points, so it is taken from
            // the point actually stored.
            w.subBoundary[ks] = w.track[mm].dist;
        }
    }
}

[[noreturn]] void tooManyMergedPoints(TESSAM_Program &p, int points) {
    char message[96];
    std::snprintf(message, sizeof message, "No. of points in merged flight path is %3d; nmfp is maximum",
                  points);
    computeError(p, message);
}

// Whether the straight segments ending at points b - 1 and b lie on one line: one heading and
// one climb. A line cut into pieces keeps its heading exactly; its climb is equal to the last few
// places.
bool continuesLine(const TESSAM_FlightWork &w, size_t b) {
    const size_t a = b - 1;
    // The piece ending at a needs a start point of its own, so a must be at least 2. Arcs never
    // continue a line.
    if (a < 2 || w.mturn[a] != 0 || w.mturn[b] != 0 || w.mheading[a] != w.mheading[b])
        return false;
    const double runA = w.ms[a] - w.ms[a - 1], runB = w.ms[b] - w.ms[a];
    if (!(runA > 0 && runB > 0))
        return false;
    const double climbA = (w.mz[a] - w.mz[a - 1]) / runA, climbB = (w.mz[b] - w.mz[a]) / runB;
    return std::fabs(climbA - climbB) <= kLineClimbTolerance * (1.0 + std::fabs(climbA));
}

// The attributes of the merged path's segments that each event evaluation reads.
void segmentAttributes(TESSAM_FlightWork &w) {
    for (int k = 2; k <= w.ns; ++k) {
        const size_t b = static_cast<size_t>(k);
        // Each segment gets the number of the first segment of its line, counted by end point. If
        // points 2, 3 and 4 end pieces of one line and 5 starts another, the values are 2, 2, 2,
        // 5. The loop must go upward because it copies the value before.
        w.segLine[b] = continuesLine(w, b) ? w.segLine[b - 1] : k;
    }
    for (int k = 1; k < w.ns; ++k) {
        // Most attributes below are indexed by the segment's start point a, while heading, turn
        // and length are stored at its end point b; segLine above is indexed by the end point.
        const size_t a = static_cast<size_t>(k), b = a + 1;
        w.segSin[a] = std::sin(w.mheading[b]);
        w.segCos[a] = std::cos(w.mheading[b]);
        if (w.mturn[b] == 0) {
            w.segL2[a] = w.mlength[b] * w.mlength[b];
            // A level arc also gets 0 here, so this value does not tell a straight segment from an
            // arc. The arc-only fields are not written for a straight segment and may hold values
            // of an earlier flight.
            w.segRg[a] = 0;
        } else {
            const double r = w.mlength[b];
            const double ds = w.ms[b] - w.ms[a];
            const double g = ds != 0 ? (w.mz[b] - w.mz[a]) / ds : 0.0;
            w.segL2[a] = r * r;
            w.segRg[a] = r * g;
            w.seg2R[a] = 2.0 * r;
            w.segRg2[a] = (r * g) * (r * g);
            w.segSqrt[a] = std::sqrt(1.0 + g * g);
            w.segStartSin[a] = std::sin(w.mheading[a]);
            w.segStartCos[a] = std::cos(w.mheading[a]);
        }
    }
}

// The subflight map: the segments of each subflight take its energy entry.
void mapSubflights(TESSAM_Program &p) {
    TESSAM_FlightWork &w = p.fw;
    int sub = 1, mapped = 1;
    for (int i = 1; i <= w.ns && sub <= w.nSub; ++i) {
        const size_t ks = static_cast<size_t>(sub);
        if (std::fabs(w.ms[static_cast<size_t>(i)] - w.subBoundary[ks]) <= kSnap) {
            for (int k = mapped; k < i; ++k)
                w.segEnergy[static_cast<size_t>(k)] = w.subEnergy[ks];
            w.subLast[ks] = i;
            mapped = i;
            ++sub;
        }
    }
    // The last subflight must close on the last point. If it starts where the track ends, its
    // boundary is the same as the previous one's, no point is left for it, and its subLast stays
    // 0. It is then dropped and the one before runs to the path's end. A lone subflight has none
    // before it, so that case is an error.
    if (w.subLast[static_cast<size_t>(w.nSub)] != w.ns) {
        if (w.nSub == 1) {
            char message[128];
            std::snprintf(message, sizeof message,
                          "Subflights not decremented.  Nsfptr(2) = %3d whereas flpntr = %3d", w.subLast[1],
                          w.ns);
            computeError(p, message);
        }
        --w.nSub;
        // The segments beyond the last mapped subflight belong to it.
        const size_t last = static_cast<size_t>(w.nSub);
        for (int k = w.subLast[last]; k < w.ns; ++k)
            w.segEnergy[static_cast<size_t>(k)] = w.subEnergy[last];
        w.subLast[last] = w.ns;
    }
}

// The operations multiplier of the profile under the run's metric.
double operationsMultiplier(const TESSAM_Program &p, const TESSAM_FlightProfile &f) {
    const std::string &metric = p.run.metric;
    // These metrics are tested first, so they give 1 even in a single-event run.
    if (textAt(metric, 1, Metric_TessamWords::NA) || textAt(metric, 1, Metric_TessamWords::TA) ||
        textAt(metric, 1, Metric_TessamWords::ALM))
        return 1;
    if (p.run.singleEvent)
        return 86400;
    return p.metric.flightCumulative * f.day + p.metric.flight.evening * f.evening +
           p.metric.flight.night * f.night;
}

// Altitude weight: 0.2 dB less per 1000 ft above 1000 ft over the airfield.
void altitudeWeights(TESSAM_Program &p) {
    TESSAM_FlightWork &w = p.fw;
    for (int i = 1; i <= w.ns; ++i) {
        // Below 1000 ft over the airfield the weight is unchanged. At 6000 ft, h is 5000 and the
        // factor is 10 to the power -0.1, about 0.79, which is 1 dB less.
        const double h = std::max(w.mz[static_cast<size_t>(i)] - p.cs.airfield.elevation - 1000.0, 0.0);
        w.mweight[static_cast<size_t>(i)] *= std::pow(10.0, -0.00002 * h);
    }
}

} // namespace

// Builds the merged path from the track of FLTTRK and the tables of FPRFSTOR, both of which must
// belong to this profile. The order of the steps matters: subflight ends enter the track before
// the tables are placed on it, and segment attributes, subflight map and altitude weights need the
// finished path.
void FLYPATH(TESSAM_Program &p, int aircraft, int profile) {
    (void)aircraft;
    TESSAM_FlightWork &w = p.fw;
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    // The merge and the altitude weights multiply into mweight, and mapSubflights takes a 0 in
    // subLast as not closed. Without this reset, values of the previous flight would carry over.
    std::fill(w.mweight.begin(), w.mweight.end(), 1.0);
    std::fill(w.subLast.begin(), w.subLast.end(), 0);
    if (w.nSub < 1)
        computeError(p, "Flight profile has no profile points");
    if (p.energy.nFlight < 1)
        computeError(p, "No flight noise data for the aircraft of profile " + trimRight(f.id));

    const double total = w.track[static_cast<size_t>(w.ndist)].dist;
    checkSubflightCoverage(p, total);
    insertSubflightBoundaries(p, total);
    // Place the table entries on the track and merge everything into the flight path.
    // Kept between calls so that their storage is reused; one set per thread computing profiles.
    static thread_local LocatedList prof, roll, spd;
    // Placing must follow the insertion of the subflight ends, because an entry's partial angle
    // counts from the start of the track piece that holds it, and the insertion cuts pieces in
    // two.
    locate(w, &w.profDist[0], w.nProf, prof);
    locate(w, &w.rollDist[0], w.nRoll, roll);
    locate(w, &w.profDist[0], w.nAsplc, spd);
    // The whole path is counted before it is merged, as the case editor's check counts it.
    const int points = TESSAM_MergedPathPoints(p, profile, w.trackNo);
    if (points > kMaxMergedPoints)
        tooManyMergedPoints(p, points);
    Merger(p, prof, roll, spd).run();
    // Checks the merge's own result as well, in case it makes more points than were counted. The
    // merger stops at one point over the maximum, so the number reported here is at most that.
    if (w.ns > kMaxMergedPoints)
        tooManyMergedPoints(p, w.ns);

    segmentAttributes(w);
    mapSubflights(p);
    w.opsMultiplier = operationsMultiplier(p, f);
    altitudeWeights(p);
}
} // namespace tessam
