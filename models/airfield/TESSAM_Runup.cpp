#include "TESSAM_Runup.h"

#include "TESSAM_Accumulate.h"
#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Propagation.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Angles.h>
#include <ModelCommon_Threads.h>

#include <Metric_Support.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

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

namespace {

// The energy of the run-up source `src` at receptor (x, y, z) over flat ground, leaving the
// receptor's slant distance and angle in `src`; false when the source has no noise entry. Reads
// the program only, so that the receptors of one grid pass may be computed on several threads.
bool flatEnergy(const TESSAM_Program &p, TESSAM_Source &src, double x, double y, double z, double &energy) {
    const double u = src.c * (x - src.x0) + src.s * (y - src.y0);
    const double v = src.c * (y - src.y0) - src.s * (x - src.x0);
    src.slant = std::sqrt((z - src.z0) * (z - src.z0) + u * u + v * v);
    const double phi = std::atan2(v, u);
    src.angleDeg = phi * 180.0 / std::numbers::pi;
    const double thetaR = std::fabs(phi);
    if (src.irdeck <= 0)
        return false;
    const TESSAM_StaticEnergy &e = p.energy.statics[static_cast<size_t>(src.irdeck)];
    const std::array<double, kAngles> &angle = p.energy.angle;
    energy = 0;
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
    return true;
}

// The weighted value of a source's energy, which the grid and the points take.
double weighted(const TESSAM_Program &p, const TESSAM_Source &src) {
    return src.energy * src.weight / p.metric.runup.normaliser;
}

} // namespace

double RUP(TESSAM_Program &p, double x, double y, double z) {
    TESSAM_Source &src = p.src;
    double energy = 0;
    if (!flatEnergy(p, src, x, y, z, energy)) {
        ERRMSG(p, kComputeError, 0, "IRDECK is zero in RUP.");
        return 0;
    }
    if (p.switches.terrain)
        energy *= TERFAC(p, src.x0, src.y0, src.z0, 0, 0, -999.0, 0, 0, -999.0, x, y, z);
    src.energy = energy;
    return weighted(p, src);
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

// One line of receptors (a row or a column) of a run-up segment's grid pass, computed apart from
// the other lines: its hot receptors in the order visited, and the source as its last visit left it.
// Lines computed side by side are written on every visit, so each has cache lines of its own.
struct alignas(64) LineVisits {
    struct Hot {
        int i = 0, j = 0;
        double value = 0;
    };
    std::vector<Hot> hot;
    TESSAM_Source last;
    bool startHot = false; // of a walk: the receptor in the pad's column
};

// How a line is visited: a walk from the pad's column left and right along a row while it is hot
// (nothing more when the receptor in the pad's column is quiet), or a whole row or column.
enum class LineKind { Walk, Row, Column };

// The receptors of one run-up segment over flat ground, visited as RunupGrid visits them, with the
// lines (rows or columns) shared among threads: a block of lines is computed side by side, each on
// its own copy of the source, and its lines taken in order on the calling thread up to the one that
// ends the run; the hot receptors of the lines taken are then added side by side, each receptor
// belonging to one line and taking one value. Lines computed past where a run of lines ends
// are dropped, so the grid, its additions and the source the pass leaves are those of visiting one
// receptor at a time. Not shared: one pass at a time, whose threads alone add to the grid.
class RunupLines {
public:
    RunupLines(TESSAM_Program &p, int ic)
        : p_(p), ic_(ic), cutoff_(p.metric.runupCutoff), threads_(p.nodeThreads) {}

    // Lines from `from` in direction `step` within 1 to the lines of `kind`. A walk ends at the
    // row whose receptor in the pad's column is quiet, returned to go on by whole rows from it (0
    // when the walk reached the edge); whole rows or columns end after the first line without a hot
    // receptor.
    int run(LineKind kind, int from, int step) {
        const int n = kind == LineKind::Column ? p_.grid.nx : p_.grid.ny;
        const size_t threads = static_cast<size_t>(threads_);
        size_t block = 2 * threads;
        for (int line = from; line >= 1 && line <= n; block = std::min(2 * block, kMostLines * threads)) {
            const int count = std::min(static_cast<int>(block), step > 0 ? n - line + 1 : line);
            if (lines_.size() < static_cast<size_t>(count))
                lines_.resize(static_cast<size_t>(count));
            model::ParallelFor(threads_, static_cast<size_t>(count), [&](int, size_t b) {
                compute(kind, line + step * static_cast<int>(b), lines_[b]);
            });
            // The lines taken: those up to the first that ends the run, and that one.
            int taken = count;
            bool ends = false;
            for (int b = 0; b < count && !ends; ++b) {
                const LineVisits &v = lines_[static_cast<size_t>(b)];
                ends = kind == LineKind::Walk ? !v.startHot : v.hot.empty();
                taken = b + 1;
            }
            addHot(static_cast<size_t>(taken));
            p_.src = lines_[static_cast<size_t>(taken - 1)].last;
            line += step * taken;
            if (ends)
                return kind == LineKind::Walk ? line - step : 0;
        }
        return 0;
    }

private:
    // Adds the hot receptors of the first `taken` lines. Each line's receptors are its own and a
    // receptor takes one value in a pass, so the lines are added side by side, but for a record
    // that keeps every addition in the order made.
    void addHot(size_t taken) {
        const auto add = [&](size_t b) {
            for (const LineVisits::Hot &h : lines_[b].hot)
                GRIDUPD(p_, 0, h.i, h.j, h.value);
        };
        if (p_.record && p_.record->keepsGrid) {
            for (size_t b = 0; b < taken; ++b)
                add(b);
            return;
        }
        model::ParallelFor(threads_, taken, [&](int, size_t b) { add(b); });
    }

    bool visit(int i, int j, LineVisits &out) const {
        double x, y, z, energy = 0;
        GRIDNODE(p_, i, j, x, y, z);
        flatEnergy(p_, out.last, x, y, z, energy);
        out.last.energy = energy;
        const double v = weighted(p_, out.last);
        if (v < cutoff_)
            return false;
        out.hot.push_back({i, j, v});
        return true;
    }

    void compute(LineKind kind, int line, LineVisits &out) const {
        out.hot.clear();
        out.last = p_.src;
        const int nx = p_.grid.nx, ny = p_.grid.ny;
        switch (kind) {
        case LineKind::Walk:
            out.startHot = visit(ic_, line, out);
            if (!out.startHot)
                return;
            for (int i = ic_ - 1; i >= 1 && visit(i, line, out); --i) {
            }
            for (int i = ic_ + 1; i <= nx && visit(i, line, out); ++i) {
            }
            return;
        case LineKind::Row:
            for (int i = 1; i <= nx; ++i)
                visit(i, line, out);
            return;
        case LineKind::Column:
            for (int j = 1; j <= ny; ++j)
                visit(line, j, out);
            return;
        }
    }

    TESSAM_Program &p_;
    int ic_;
    double cutoff_;
    // The threads sleep between blocks while the lines are taken, and waking them took a loaded
    // machine milliseconds: a block starts at two lines a thread and doubles up to kMostLines a
    // thread, so that the lines computed past where a run ends stay fewer than those it took.
    static constexpr size_t kMostLines = 32;
    int threads_;
    std::vector<LineVisits> lines_;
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
    // Over flat ground a receptor's value depends on nothing computed before it, so the lines can
    // be computed apart; terrain cuts carry the ground lookups' last good value from one receptor
    // to the next, and the exposure-counted metrics stop the run at the first hot receptor.
    const bool shared = p.nodeThreads > 1 && !p.switches.terrain && p.src.irdeck > 0 &&
                        !(p.switches.counting && p.switches.exposureCounted);
    if (shared) {
        RunupLines lines(p, ic);
        if (ic < 1) {
            lines.run(LineKind::Column, 1, +1);
        } else if (ic > nx) {
            lines.run(LineKind::Column, nx, -1);
        } else if (jc > ny) {
            lines.run(LineKind::Row, ny, -1);
        } else if (jc < 1) {
            lines.run(LineKind::Row, 1, +1);
        } else {
            for (const int step : {+1, -1})
                if (const int quiet = lines.run(LineKind::Walk, step > 0 ? jc : jc - 1, step))
                    lines.run(LineKind::Row, quiet, step);
        }
        return;
    }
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
    if (textAt(m, 1, Metric_TessamWords::NA))
        value = seg.day + seg.evening + seg.night;
    if (point < 1)
        ERRMSG(p, kComputeError, 0, "Receptor index is 0 in UPRUSP.");
    double &total = p.poiStatic[static_cast<size_t>(point)];
    total = textAt(m, 1, Metric_TessamWords::ALM) ? std::max(total, value) : total + value;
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
    const bool maxLevel = textAt(m, 1, Metric_TessamWords::TA) || textAt(m, 1, Metric_TessamWords::ALM) ||
                          (textAt(m, 1, Metric_TessamWords::NA) &&
                           (textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelALM) ||
                            textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelPNLT)));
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
