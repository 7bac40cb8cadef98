#include "TESSAM_Flight.h"

#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Angles.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace tessam {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kSnap = 100.0; // ft: distances this close are one place on the path

[[noreturn]] void computeError(TESSAM_Program &p, const std::string &message) {
    ERRMSG(p, kComputeError, 0, message);
    throw TESSAM_Stop{1};
}

// A table entry placed on the track: its position, heading, the partial angle swept from the start
// of its arc subsegment, the arc centre and radius, and its distance.
struct Located {
    double x = 0, y = 0, heading = 0, angle = 0, cx = 0, cy = 0, radius = 0, dist = 0;
};

struct LocatedList {
    int n = 0;
    Located e[kMaxFlightSegments + 1];
};

void locate(const TESSAM_FlightWork &w, const double *dist, int count, LocatedList &out) {
    out.n = 0;
    for (int j = 1; j <= count; ++j) {
        Located &l = out.e[j];
        l.dist = dist[j];
        if (j == 1) {
            l.x = w.x[1];
            l.y = w.y[1];
            l.heading = w.heading[1];
            l.angle = 0;
            out.n = 1;
            continue;
        }
        int i = 2;
        while (i <= w.ndist && w.dist[static_cast<size_t>(i)] < dist[j])
            ++i;
        if (i > w.ndist)
            return;
        const size_t k = static_cast<size_t>(i);
        l.radius = w.length[k];
        if (w.dist[k] == dist[j]) {
            l.x = w.x[k];
            l.y = w.y[k];
            l.heading = w.heading[k];
            l.angle = w.turn[k];
            l.cx = w.cx[k];
            l.cy = w.cy[k];
        } else {
            const double delta = dist[j] - w.dist[k - 1];
            if (w.turn[k] == 0) {
                l.x = w.x[k - 1] + delta * std::cos(w.heading[k]);
                l.y = w.y[k - 1] + delta * std::sin(w.heading[k]);
                l.heading = w.heading[k];
                l.angle = 0;
            } else {
                const double phi = std::copysign(std::fabs(delta / w.length[k]), w.turn[k]);
                TURNARC(w.x[k - 1], w.y[k - 1], w.heading[k - 1], w.length[k], phi, l.x, l.y, l.heading, l.cx,
                        l.cy);
                l.angle = phi;
            }
        }
        out.n = j;
    }
}

// Builds the merged flight path from the track points and the three located lists.
class Merger {
public:
    Merger(TESSAM_Program &p, const LocatedList &prof, const LocatedList &roll, const LocatedList &spd)
        : p_(p), w_(p.fw), lists_{&prof, &roll, &spd} {}

    void run() {
        TESSAM_FlightWork &w = w_;
        w.ns = 0;
        int it = 1;
        int next[3] = {1, 1, 1};
        bool othersDone = false;
        while (it <= w.ndist && w.ns < kMaxMergedPoints) {
            const double t = w.dist[static_cast<size_t>(it)];
            int which = -1;
            double e = 0;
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
            if (which >= 0 && e > w.dist[static_cast<size_t>(w.ndist)] + kSnap) {
                othersDone = true; // entries beyond the track end
                which = -1;
            }
            if (which < 0 || t <= e + kSnap) {
                appendTrackPoint(it);
                ++it;
                if (!othersDone)
                    for (int l = 0; l < 3; ++l)
                        if (next[l] <= lists_[l]->n && std::fabs(lists_[l]->e[next[l]].dist - t) <= kSnap)
                            ++next[l];
                continue;
            }
            if (all && w.ns > 0 && std::fabs(e - w.ms[static_cast<size_t>(w.ns)]) <= kSnap) {
                ++next[which];
                continue;
            }
            appendEntry(lists_[which]->e[next[which]], next);
            ++next[which];
            for (int l = 0; l < 3; ++l)
                if (l != which && next[l] <= lists_[l]->n &&
                    std::fabs(lists_[l]->e[next[l]].dist - e) <= kSnap)
                    ++next[l];
        }
    }

private:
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

    void appendFirst() {
        TESSAM_FlightWork &w = w_;
        w.ns = 1;
        w.mx[1] = w.x[1];
        w.my[1] = w.y[1];
        w.ms[1] = 0;
        w.mz[1] = w.profAlt[1];
        w.mheading[1] = w.heading[1];
        w.mturn[1] = w.mcx[1] = w.mcy[1] = w.mlength[1] = 0;
        const double speed = w.nAsplc > 0 ? w.asplc[1] : 0;
        w.mweight[1] = w.rollFactor[1] * (speed != 0 ? speed : 1.0);
        previousPartial_ = 0;
    }

    // Appends a point reached from the previous merged point, straight or along an arc.
    void append(double x, double y, double heading, double angle, double cx, double cy, double radius) {
        TESSAM_FlightWork &w = w_;
        if (w.ns == 0) {
            appendFirst();
            return;
        }
        if (angle == 0) {
            const size_t i = static_cast<size_t>(++w.ns);
            w.mx[i] = x;
            w.my[i] = y;
            w.ms[i] = w.ms[i - 1] + std::hypot(x - w.mx[i - 1], y - w.my[i - 1]);
            w.mheading[i] = heading;
            w.mturn[i] = w.mcx[i] = w.mcy[i] = 0;
            finishPoint();
            return;
        }
        const double sweep = angle - previousPartial_;
        const int pieces = std::fabs(sweep) <= 1.0 ? 1 : static_cast<int>(std::ceil(std::fabs(sweep)));
        if (pieces == 1) {
            arcPiece(x, y, heading, sweep, cx, cy, radius);
            return;
        }
        const double piece = sweep / pieces;
        for (int k = 0; k < pieces && w.ns < kMaxMergedPoints; ++k) {
            const size_t i = static_cast<size_t>(w.ns);
            double ex, ey, eh, ecx, ecy;
            TURNARC(w.mx[i], w.my[i], w.mheading[i], radius, piece, ex, ey, eh, ecx, ecy);
            arcPiece(ex, ey, eh, piece, ecx, ecy, radius);
        }
    }

    void arcPiece(double x, double y, double heading, double angle, double cx, double cy, double radius) {
        TESSAM_FlightWork &w = w_;
        if (w.ns >= kMaxMergedPoints)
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

    void appendTrackPoint(int it) {
        const TESSAM_FlightWork &w = w_;
        const size_t k = static_cast<size_t>(it);
        append(w.x[k], w.y[k], w.heading[k], w.turn[k], w.cx[k], w.cy[k], w.length[k]);
        previousPartial_ = 0;
    }

    void appendEntry(const Located &e, const int *next) {
        if (e.angle != 0 && (next[0] <= 1 || next[1] <= 1 || next[2] <= 1))
            computeError(p_, "Pointers N1 and/or N2 and/or N4 is 0 in ATRBUT.");
        append(e.x, e.y, e.heading, e.angle, e.cx, e.cy, e.radius);
        previousPartial_ = e.angle;
    }

    TESSAM_Program &p_;
    TESSAM_FlightWork &w_;
    const LocatedList *lists_[3];
    double previousPartial_ = 0;
};

} // namespace

bool TESSAM_IsMaxLevel(const std::string &m) {
    return textAt(m, 1, "TA") || textAt(m, 1, "ALM") || textAt(m, 6, "ALM") || textAt(m, 6, "PNLT");
}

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

void TURNCHORD(double h, double x, double y, double radius, double delta, double &ex, double &ey,
               double &eh) {
    eh = std::fmod(h - delta, kTwoPi);
    const double chord = std::sqrt(2.0 * radius * radius * (1.0 - std::cos(std::fabs(delta))));
    const double hp = std::fmod(h, kTwoPi);
    ex = x + chord * std::cos(hp - delta / 2);
    ey = y + chord * std::sin(hp - delta / 2);
}

bool TESSAM_TakeoffRoll(const TESSAM_Program &p, int profile) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    return f.trackType == kDeparture ||
           (f.trackType == kInterfacility && f.nSegments > 0 && f.seg[0].speed == 0);
}

void FLTTRK(TESSAM_Program &p, int profile, int track) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    const TESSAM_Track &t = p.cs.tracks[static_cast<size_t>(track)];
    const TESSAM_RunwayGeometry &g = p.rwy;
    TESSAM_FlightWork &w = p.fw;
    const int n = t.nSegments;
    auto value = [&](int i) {
        double v = t.value[static_cast<size_t>(i - 1)];
        if (f.trackType == kPattern && i == n)
            v += f.takeoffDisp; // a closed pattern ends back at its takeoff point
        return v;
    };
    double heading = 0, first = 0;
    if (f.trackType == kDeparture || f.trackType == kPattern || f.trackType == kInterfacility) {
        w.x[1] = g.takeoffX;
        w.y[1] = g.takeoffY;
        heading = g.heading;
        first = (n >= 1 ? t.value[0] : 0.0) - f.takeoffDisp;
    } else {
        w.x[1] = g.landingX;
        w.y[1] = g.landingY;
        heading = g.heading + std::numbers::pi;
        if (heading > kTwoPi)
            heading -= kTwoPi;
        first = (n >= 1 ? t.value[0] : 0.0) + f.landingDisp;
    }
    w.x[2] = w.x[1] + first * std::cos(heading);
    w.y[2] = w.y[1] + first * std::sin(heading);
    w.heading[1] = w.heading[2] = heading;
    w.dist[1] = 0;
    w.dist[2] = first;
    w.length[1] = 0;
    w.length[2] = first;
    w.turn[1] = w.turn[2] = w.cx[2] = w.cy[2] = 0;
    int np = 2;
    auto addPoint = [&]() {
        if (np + 1 > kMaxTrackPoints) {
            char message[96];
            std::snprintf(message, sizeof message, "FLTTRK makes %3d (NDIST) track segments; %3d is max",
                          np + 1, kMaxTrackPoints);
            computeError(p, message);
        }
        return static_cast<size_t>(++np);
    };
    const bool chords = TESSAM_IsMaxLevel(p.run.metric);
    for (int i = 2; i <= n; ++i) {
        const double v = value(i);
        const double a = t.angle[static_cast<size_t>(i - 1)];
        const size_t prev = static_cast<size_t>(np);
        if (a == 0) {
            const size_t k = addPoint();
            w.x[k] = w.x[prev] + v * std::cos(heading);
            w.y[k] = w.y[prev] + v * std::sin(heading);
            w.heading[k] = heading;
            w.length[k] = v;
            w.turn[k] = w.cx[k] = w.cy[k] = 0;
            w.dist[k] = w.dist[prev] + v;
        } else if (!chords) {
            const double phi = a * model::kRadiansPerDegree9;
            const size_t k = addPoint();
            TURNARC(w.x[prev], w.y[prev], heading, v, phi, w.x[k], w.y[k], heading, w.cx[k], w.cy[k]);
            w.heading[k] = heading;
            w.length[k] = v;
            w.turn[k] = phi;
            w.dist[k] = w.dist[prev] + v * std::fabs(phi);
        } else {
            // Single precision, as the part counts of the turns have always been computed.
            const float phi = static_cast<float>(a) * model::kRadiansPerDegreeSingle;
            const int parts = 2 * static_cast<int>(std::floor(std::fabs(phi) / 0.5235988f)) + 2;
            const double delta = static_cast<double>(phi) / parts;
            for (int k2 = 0; k2 < parts; ++k2) {
                const size_t from = static_cast<size_t>(np);
                const size_t k = addPoint();
                TURNCHORD(heading, w.x[from], w.y[from], v, delta, w.x[k], w.y[k], heading);
                w.heading[k] = heading;
                w.length[k] = std::hypot(w.x[k] - w.x[from], w.y[k] - w.y[from]);
                w.turn[k] = w.cx[k] = w.cy[k] = 0;
                w.dist[k] = w.dist[from] + std::fabs(delta) * v;
            }
        }
    }
    w.ndist = np;
    w.trackEnd = w.dist[static_cast<size_t>(np)] + 1000.0;
}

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

void FPRFSTOR(TESSAM_Program &p, int profile) {
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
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
            w.rollFactor = {0, std::pow(10.0, 0.1 * 6.9897003),
                            std::pow(10.0, 0.1 * (-5.0 * std::log10(1.0 / 3.0))),
                            std::pow(10.0, 0.1 * (-5.0 * std::log10(2.0 / 3.0))), 1.0};
        }
    } else {
        w.nRoll = 2;
        w.rollDist = {0, 0, 10000000.0, 0, 0};
        w.rollFactor = {0, 1, 1, 0, 0};
    }
}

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

void FLYPATH(TESSAM_Program &p, int aircraft, int profile) {
    (void)aircraft;
    TESSAM_FlightWork &w = p.fw;
    const TESSAM_FlightProfile &f = p.cs.flightProf[static_cast<size_t>(profile)];
    std::fill(w.mweight.begin(), w.mweight.end(), 1.0);
    std::fill(w.subLast.begin(), w.subLast.end(), 0);
    if (w.nSub < 1)
        computeError(p, "Flight profile has no profile points");
    if (p.energy.nFlight < 1)
        computeError(p, "No flight noise data for the aircraft of profile " + trimRight(f.id));

    // Coverage of the track by the subflights.
    const double total = w.dist[static_cast<size_t>(w.ndist)];
    int reach = 0;
    for (int k = 1; k <= w.nSub && !reach; ++k)
        if (w.subEnd[static_cast<size_t>(k)] >= total)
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

    // Energy entries and boundaries of the subflights, inserted into the polyline.
    int m = 1;
    for (int k = 1; k <= w.nSub; ++k) {
        const size_t ks = static_cast<size_t>(k);
        w.subEnergy[ks] = p.energy.nFlight;
        for (int e = 1; e <= p.energy.nFlight; ++e) {
            if (p.energy.flight[static_cast<size_t>(e)].id == w.subId[ks]) {
                w.subEnergy[ks] = e;
                break;
            }
        }
        const double b = std::min(w.subEnd[ks], total);
        while (m < w.ndist && w.dist[static_cast<size_t>(m)] < b)
            ++m;
        if (m < 2)
            computeError(p, "NDIST less than 2 in FLYOVER.");
        size_t mm = static_cast<size_t>(m);
        if (std::fabs(w.dist[mm - 1] - b) <= kSnap) {
            --m;
            --mm;
        }
        w.subBoundary[ks] = b;
        if (std::fabs(w.dist[mm] - b) > kSnap) {
            if (w.ndist + 1 > kMaxPolyline)
                computeError(p, "FLYPATH makes more track points than the track table holds");
            const double delta = b - w.dist[mm - 1];
            for (size_t j = static_cast<size_t>(w.ndist); j >= mm; --j) {
                w.x[j + 1] = w.x[j];
                w.y[j + 1] = w.y[j];
                w.dist[j + 1] = w.dist[j];
                w.heading[j + 1] = w.heading[j];
                w.length[j + 1] = w.length[j];
                w.turn[j + 1] = w.turn[j];
                w.cx[j + 1] = w.cx[j];
                w.cy[j + 1] = w.cy[j];
            }
            ++w.ndist;
            if (w.turn[mm + 1] == 0) {
                w.x[mm] = w.x[mm - 1] + delta * std::cos(w.heading[mm + 1]);
                w.y[mm] = w.y[mm - 1] + delta * std::sin(w.heading[mm + 1]);
                w.heading[mm] = w.heading[mm + 1];
                w.turn[mm] = w.cx[mm] = w.cy[mm] = 0;
                w.length[mm] = delta;
                w.dist[mm] = w.dist[mm - 1] + delta;
                w.length[mm + 1] = w.dist[mm + 1] - w.dist[mm];
            } else {
                const double radius = w.length[mm + 1];
                const double oldTurn = w.turn[mm + 1];
                const double phi = std::copysign(std::fabs(delta / radius), oldTurn);
                TURNARC(w.x[mm - 1], w.y[mm - 1], w.heading[mm - 1], radius, phi, w.x[mm], w.y[mm],
                        w.heading[mm], w.cx[mm], w.cy[mm]);
                w.turn[mm] = phi;
                w.length[mm] = radius;
                w.dist[mm] = w.dist[mm - 1] + delta;
                w.turn[mm + 1] = std::copysign(std::fabs(std::fabs(oldTurn) - std::fabs(phi)), phi);
            }
            w.subBoundary[ks] = w.dist[mm];
        }
    }

    // Place the table entries on the track and merge everything into the flight path.
    static LocatedList prof, roll, spd;
    locate(w, &w.profDist[0], w.nProf, prof);
    locate(w, &w.rollDist[0], w.nRoll, roll);
    locate(w, &w.profDist[0], w.nAsplc, spd);
    Merger(p, prof, roll, spd).run();
    if (w.ns >= kMaxMergedPoints) {
        char message[96];
        std::snprintf(message, sizeof message, "No. of points in merged flight path is %3d; nmfp is maximum",
                      w.ns);
        computeError(p, message);
    }

    // Segment attributes.
    for (int k = 1; k < w.ns; ++k) {
        const size_t a = static_cast<size_t>(k), b = a + 1;
        w.segSin[a] = std::sin(w.mheading[b]);
        w.segCos[a] = std::cos(w.mheading[b]);
        if (w.mturn[b] == 0) {
            w.segL2[a] = w.mlength[b] * w.mlength[b];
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

    // Subflight map: the segments of each subflight take its energy entry.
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

    // Operations multiplier.
    const std::string &metric = p.run.metric;
    if (textAt(metric, 1, "NA") || textAt(metric, 1, "TA") || textAt(metric, 1, "ALM"))
        w.opsMultiplier = 1;
    else if (p.run.singleEvent)
        w.opsMultiplier = 86400;
    else
        w.opsMultiplier = p.metric.flightCumulative * f.day + p.metric.flight.evening * f.evening +
                          p.metric.flight.night * f.night;

    // Altitude weight: 0.2 dB less per 1000 ft above 1000 ft over the airfield.
    for (int i = 1; i <= w.ns; ++i) {
        const double h = std::max(w.mz[static_cast<size_t>(i)] - p.cs.airfield.elevation - 1000.0, 0.0);
        w.mweight[static_cast<size_t>(i)] *= std::pow(10.0, -0.00002 * h);
    }
}

} // namespace tessam
