#include "TESSAM_Runup.h"

#include "TESSAM_Accumulate.h"
#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Propagation.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Angles.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessam {

void PADHDG(TESSAM_Program &p, int profile, int pad) {
    const TESSAM_StaticProfile &sp = p.staticProfiles()[static_cast<size_t>(profile)];
    const TESSAM_Site &s = p.cs.staticPads[static_cast<size_t>(pad)];
    double h = sp.heading;
    if (std::fabs(h) > 360.0)
        h = 0;
    p.src.x0 = s.x;
    p.src.y0 = s.y;
    p.src.z0 = s.z;
    const double theta = std::fmod(810.0 - h - p.cs.airfield.declination, 360.0) * model::kRadiansPerDegree9;
    p.src.c = std::cos(theta);
    p.src.s = std::sin(theta);
}

double RUP(TESSAM_Program &p, double x, double y, double z) {
    TESSAM_Source &src = p.src;
    const double u = src.c * (x - src.x0) + src.s * (y - src.y0);
    const double v = src.c * (y - src.y0) - src.s * (x - src.x0);
    src.slant = std::sqrt((z - src.z0) * (z - src.z0) + u * u + v * v);
    const double phi = std::atan2(v, u);
    src.angleDeg = phi * 180.0 / std::numbers::pi;
    const double thetaR = std::fabs(phi);
    if (src.irdeck <= 0) {
        ERRMSG(p, kComputeError, 0, "IRDECK is zero in RUP.");
        return 0;
    }
    const TESSAM_StaticEnergy &e = p.energy.statics[static_cast<size_t>(src.irdeck)];
    const std::array<double, kAngles> &angle = p.energy.angle;
    double energy = 0;
    if (src.slant <= 100.0) {
        for (int a = 0; a < kAngles; ++a)
            energy = std::max(energy, e.v[static_cast<size_t>(a)][0]);
    } else {
        int ia = 19;
        for (int a = 2; a <= 19; ++a) {
            if (angle[static_cast<size_t>(a - 1)] > thetaR) {
                ia = a;
                break;
            }
        }
        const double q = 10.0 * std::log10(std::max(src.slant, 200.0)) - 22.0;
        const int ir = static_cast<int>(q) + 1;
        double ea[2];
        for (int side = 0; side < 2; ++side) {
            const auto &row = e.v[static_cast<size_t>(ia - 2 + side)];
            if (ir <= 22) {
                const double f = q - ir;
                const size_t r = static_cast<size_t>(ir - 1);
                ea[side] = row[r] - f * (row[r - 1] - row[r]);
            } else {
                const double f = q - 22.0;
                ea[side] =
                    std::pow(10.0, std::log10(row[21]) - f * (std::log10(row[20]) - std::log10(row[21])));
            }
        }
        const double a0 = angle[static_cast<size_t>(ia - 2)], a1 = angle[static_cast<size_t>(ia - 1)];
        energy = ea[0] + (thetaR - a0) * (ea[1] - ea[0]) / (a1 - a0);
    }
    if (p.switches.terrain)
        energy *= TERFAC(p, src.x0, src.y0, src.z0, 0, 0, -999.0, 0, 0, -999.0, x, y, z);
    src.energy = energy;
    return energy * src.weight / p.metric.runup.normaliser;
}

namespace {

// Receptors of one run-up segment: hot ones (at or above the cut-off energy) are added.
class RunupGrid {
public:
    explicit RunupGrid(TESSAM_Program &p) : p_(p), cutoff_(p.metric.runupCutoff) {}

    bool visit(int i, int j) {
        double x, y, z;
        GRIDNODE(p_, i, j, x, y, z);
        const double v = RUP(p_, x, y, z);
        if (v < cutoff_)
            return false;
        GRIDUPD(p_, 0, i, j, v);
        return true;
    }
    bool row(int j) {
        bool hot = false;
        for (int i = 1; i <= p_.grid.nx; ++i)
            hot = visit(i, j) || hot;
        return hot;
    }
    bool column(int i) {
        bool hot = false;
        for (int j = 1; j <= p_.grid.ny; ++j)
            hot = visit(i, j) || hot;
        return hot;
    }
    // Rows from `j` in direction `step` while they hold a hot receptor.
    void rows(int j, int step) {
        for (; j >= 1 && j <= p_.grid.ny; j += step)
            if (!row(j))
                return;
    }
    void columns(int i, int step) {
        for (; i >= 1 && i <= p_.grid.nx; i += step)
            if (!column(i))
                return;
    }
    // Rows from the pad's row outwards: a walk left and right along each row while it is hot.
    void phase(int ic, int j, int step) {
        for (; j >= 1 && j <= p_.grid.ny; j += step) {
            if (!visit(ic, j)) {
                rows(j, step);
                return;
            }
            for (int i = ic - 1; i >= 1 && visit(i, j); --i) {
            }
            for (int i = ic + 1; i <= p_.grid.nx && visit(i, j); ++i) {
            }
        }
    }

private:
    TESSAM_Program &p_;
    double cutoff_;
};

int padCell(double f) {
    const double t = std::trunc(f);
    return static_cast<int>(f - t >= 0.5 ? t + 2 : t + 1);
}

} // namespace

void RUPGRID(TESSAM_Program &p) {
    RunupGrid g(p);
    const int ic = padCell((p.src.x0 - p.run.xmin) / p.run.dx);
    const int jc = padCell((p.src.y0 - p.run.ymin) / p.run.dy);
    const int nx = p.grid.nx, ny = p.grid.ny;
    if (ic < 1)
        g.columns(1, +1);
    else if (ic > nx)
        g.columns(nx, -1);
    else if (jc > ny)
        g.rows(ny, -1);
    else if (jc < 1)
        g.rows(1, +1);
    else {
        g.phase(ic, jc, +1);
        g.phase(ic, jc - 1, -1);
    }
}

void UPRUSP(TESSAM_Program &p, int point, double value, int profile, int segment) {
    const TESSAM_StaticProfile &sp = p.staticProfiles()[static_cast<size_t>(profile)];
    const TESSAM_StaticSegment &seg = sp.seg[static_cast<size_t>(segment - 1)];
    const std::string &m = p.run.metric;
    if (textAt(m, 1, "NA"))
        value = seg.day + seg.evening + seg.night;
    if (point < 1)
        ERRMSG(p, kComputeError, 0, "Receptor index is 0 in UPRUSP.");
    double &total = p.poiStatic[static_cast<size_t>(point)];
    total = textAt(m, 1, "ALM") ? std::max(total, value) : total + value;
    const double level = 10.0 * std::log10(std::max(seg.nEngines, 1)) + p.src.level();
    TESSAM_EventList &list = p.staticEvents;
    int &count = list.count[static_cast<size_t>(point)];
    const bool daily = p.run.reportMode == "DAILY";
    const double key = daily ? value : level;
    int place = 0;
    for (int e = 1; e <= count && !place; ++e)
        if (list.value(point, e, daily ? 11 : 10) < key)
            place = e;
    if (!place) {
        if (count >= list.entries)
            return;
        place = count + 1;
    }
    for (int e = std::min(count, list.entries - 1); e >= place; --e) {
        for (int v = 1; v <= list.nValues; ++v)
            list.value(point, e + 1, v) = list.value(point, e, v);
        for (int l = 1; l <= list.nLabels; ++l)
            list.label(point, e + 1, l) = list.label(point, e, l);
    }
    const double values[11] = {
        seg.power, sp.heading,  p.src.slant, p.src.angleDeg, static_cast<double>(seg.nEngines),
        seg.day,   seg.evening, seg.night,   seg.duration,   level,
        value};
    for (int v = 0; v < 11; ++v)
        list.value(point, place, v + 1) = values[v];
    list.label(point, place, 1) = sp.id;
    list.label(point, place, 2) = sp.padId;
    list.label(point, place, 3) = sp.acId;
    list.label(point, place, 4) = sp.powerUnits;
    count = std::min(count + 1, list.entries);
}

void RUPPOI(TESSAM_Program &p, int profile, int segment) {
    const TESSAM_StaticSegment &seg =
        p.staticProfiles()[static_cast<size_t>(profile)].seg[static_cast<size_t>(segment - 1)];
    for (int i = 1; i <= p.cs.nPoints; ++i) {
        const TESSAM_Point &pt = p.cs.points[static_cast<size_t>(i)];
        double value = RUP(p, pt.x, pt.y, p.cs.pointElevation[static_cast<size_t>(i)]);
        if (p.switches.counting) {
            const double level = value > 0 ? 10.0 * std::log10(value) : 0.0;
            if (level < p.run.threshold)
                continue;
            if (p.switches.timeAbove)
                value = (seg.day + seg.evening + seg.night) * seg.duration / 60.0;
        }
        if (p.record)
            p.record->runupPoints.push_back({i, value, p.src.slant, p.src.angleDeg, p.src.energy});
        else
            UPRUSP(p, i, value, profile, segment);
    }
}

void RUNUPSEG(TESSAM_Program &p, int aircraft, int profile, int segment) {
    const TESSAM_StaticProfile &sp = p.staticProfiles()[static_cast<size_t>(profile)];
    const TESSAM_StaticSegment &seg = sp.seg[static_cast<size_t>(segment - 1)];
    const TESSAM_StaticAircraft &ac = p.cs.staticAc[static_cast<size_t>(aircraft)];
    const std::string &m = p.run.metric;
    const double n = seg.nEngines, t = seg.duration;
    const double weighted = seg.day * n * t * p.metric.runupCumulative +
                            seg.evening * n * t * p.metric.runup.evening +
                            seg.night * n * t * p.metric.runup.night;
    const bool maxLevel = textAt(m, 1, "TA") || textAt(m, 1, "ALM") ||
                          (textAt(m, 1, "NA") && (textAt(m, 6, "ALM") || textAt(m, 6, "PNLT")));
    p.src.weight = maxLevel ? n : weighted;
    const int entries =
        ac.firstNoise > 0 && ac.lastNoise >= ac.firstNoise ? ac.lastNoise - ac.firstNoise + 1 : 0;
    p.src.irdeck = TESSAM_FindById(p.energy.statics, entries, seg.noiseId);
    if (!p.src.irdeck)
        ERRMSG(p, kComputeError, 0, "Static noise prof ID in static profile not found in MNLMAP");
    if (p.switches.computeGrid) {
        RUPGRID(p);
        if (p.switches.numberAbove)
            NACOMPL(p, profile, segment, seg.day, seg.evening, seg.night);
        if (p.switches.timeAbove)
            TACOMPL(p, profile, segment, seg.day, seg.evening, seg.night, seg.duration);
    }
    if (p.switches.computePoints)
        RUPPOI(p, profile, segment);
}

} // namespace tessam
