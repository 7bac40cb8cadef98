#include "RIV_AreaNoise.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <utility>

#include "RIV_AreaMask.h"
#include "RIV_Io.h"
#include "RIV_SpecificPoints.h"
#include <ModelCommon_Metrics.h>
#include <ModelCommon_Threads.h>

namespace rivvel {

namespace {

constexpr double FeetPerSecondPerKnot = 1.68781;
constexpr double SubBandRatio = 1.1220185; // 10^(1/20)

// hypot(a, b) < r and hypot(a, b) <= r. The hypotenuse is never shorter than the longer side, so a
// side beyond r settles the answer without the (slow) hypot call; a NaN still reaches hypot.
bool Within(double a, double b, double r) {
    if (std::max(std::fabs(a), std::fabs(b)) >= r)
        return false;
    return std::hypot(a, b) < r;
}
bool WithinOrOn(double a, double b, double r) {
    if (std::max(std::fabs(a), std::fabs(b)) > r)
        return false;
    return std::hypot(a, b) <= r;
}

const OperatingArea &Area(const Run &run, int k) {
    return run.areas[k - 1];
}

// Runs cell(i, j) for every cell of rows j0..j1 and columns i0..i1, the rows shared among the run's
// threads unless the window is too small to be worth it.
template <class Cell> void EveryCell(const Run &run, int i0, int i1, int j0, int j1, const Cell &cell) {
    if (i1 < i0 || j1 < j0)
        return;
    const std::size_t rows = static_cast<std::size_t>(j1 - j0 + 1);
    const long long cells = static_cast<long long>(rows) * (i1 - i0 + 1);
    model::ParallelFor(cells < SharedLoopReceivers ? 1 : run.threads, rows, [&](int, std::size_t r) {
        const int j = j0 + static_cast<int>(r);
        for (int i = i0; i <= i1; ++i)
            cell(i, j);
    });
}

// Runs row(j) for every row j of the run's grid, the rows shared among the run's threads unless the
// grid is too small to be worth it.
template <class Row> void EveryGridRow(const Run &run, const Row &row) {
    const CaseValues &cv = run.cv;
    const long long cells = static_cast<long long>(cv.nx) * cv.ny;
    model::ParallelFor(cells < SharedLoopReceivers ? 1 : run.threads,
                       static_cast<std::size_t>(std::max(cv.ny, 0)),
                       [&](int, std::size_t r) { row(static_cast<int>(r) + 1); });
}

// An allocator whose vectors leave the elements they add unset, so that a grid is first written (and
// its memory first touched) by the threads that fill it rather than by the calling thread alone.
template <class T> struct UnsetElements : std::allocator<T> {
    UnsetElements() = default;
    template <class U> UnsetElements(const UnsetElements<U> &) noexcept {}
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... Args> void construct(U *p, Args &&...args) {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};
// A grid of the operating-area stage, one value a cell, filled on the threads.
using Grid = std::vector<double, UnsetElements<double>>;

// Runs cell(q) for every cell q of the run's grid, its rows shared among the run's threads.
template <class Cell> void EveryRow(const Run &run, const Cell &cell) {
    const CaseValues &cv = run.cv;
    EveryCell(run, 1, cv.nx, 1, cv.ny, [&](int i, int j) {
        cell(static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(cv.nx) +
             static_cast<std::size_t>(i - 1));
    });
}

// Adds w, scaled by the share of the area's flown cells within g of each place, to the places' events.
// The cells' shares are computed side by side and then added in cell order, row by row.
void PlaceEvents(const Run &run, std::vector<PlaceResult> &places, const Mask &mask, double A, double g,
                 double s, double w, int k) {
    const CaseValues &cv = run.cv;
    const OperatingArea &area = Area(run, k);
    const double pi = 3.1415;
    double Ae = A - 2.0 * s * std::sqrt(pi * A) + pi * s * s;
    Grid share;
    for (PlaceResult &p : places) {
        // The cell window in 64 bits: a place far off the grid saturates Trunc, and one more must not wrap.
        int i0 = std::max(Trunc((p.x - g - cv.leftX) / cv.dx), 1);
        int i1 = static_cast<int>(std::min<long long>(Trunc((p.x + g - cv.leftX) / cv.dx) + 1LL, cv.nx));
        int j0 = std::max(Trunc((p.y - g - cv.lowerY) / cv.dy), 1);
        int j1 = static_cast<int>(std::min<long long>(Trunc((p.y + g - cv.lowerY) / cv.dy) + 1LL, cv.ny));
        const std::size_t width = i1 >= i0 ? static_cast<std::size_t>(i1 - i0 + 1) : 0;
        // Every cell's share is written on the threads. A cell that does not count gets zero, which
        // adds nothing: the sum starts at zero and every share is at least zero.
        share.resize(j1 >= j0 ? width * static_cast<std::size_t>(j1 - j0 + 1) : 0);
        EveryCell(run, i0, i1, j0, j1, [&](int i, int j) {
            double &out = share[static_cast<std::size_t>(j - j0) * width + static_cast<std::size_t>(i - i0)];
            out = 0.0;
            if (mask.at(i, j) <= 0)
                return;
            double x = cv.leftX + (i - 1) * cv.dx, y = cv.lowerY + (j - 1) * cv.dy;
            if (!WithinOrOn(x - p.x, y - p.y, g))
                return;
            double d;
            POLYDIST(area.x.data(), area.y.data(), area.PolygonSize(), x, y, d);
            out = (d > s || s <= 0.0) ? 1.0 : d / s;
        });
        double sum = 0.0;
        for (double v : share)
            sum += v;
        // The area less its standoff band is a square (sqrt(A) - s sqrt(pi))^2, never negative; when it
        // vanishes every flown cell near the place counts fully.
        double fraction = Ae > 0.0 ? sum * cv.dx * cv.dy / Ae : (sum > 0.0 ? 1.0 : 0.0);
        p.events += std::min(1.0, fraction) * w;
    }
}

// A mask of the operating-area stage with the layers it was drawn from and the first altitude it
// serves.
struct LayeredMask {
    std::vector<char> layers;
    double altitude = 0.0;
    Mask mask;
};

double ThresholdDistance(const Run &run, const Mission &m, double z, double T, bool lmax) {
    double g;
    DISTTHRESH(run.datasets[m.dataset - 1], z, g, T, m.airspeed, lmax ? ModeMaximum : ModeExposure);
    return g;
}

} // namespace

void AREAWINDOW(const Run &run, int k, int &ilo, int &ihi, int &jlo, int &jhi) {
    const CaseValues &cv = run.cv;
    const OperatingArea &a = Area(run, k);
    double xmin = 3.4e38, xmax = -3.4e38, ymin = 3.4e38, ymax = -3.4e38;
    for (int v = 0; v < a.PolygonSize(); ++v) {
        xmin = std::min(xmin, a.x[v]);
        xmax = std::max(xmax, a.x[v]);
        ymin = std::min(ymin, a.y[v]);
        ymax = std::max(ymax, a.y[v]);
    }
    // Offsets added in 64 bits to a rounded value that may have saturated.
    auto window = [](int rounded, long long offset, int n) {
        return static_cast<int>(std::clamp<long long>(rounded + offset, 1, n));
    };
    ilo = window(Nint((xmin - 50000.0 - cv.leftX) / cv.dx), -1, cv.nx);
    ihi = window(Nint((xmax + 50000.0 - cv.leftX) / cv.dx), 2, cv.nx);
    jlo = window(Nint((ymin - 50000.0 - cv.lowerY) / cv.dy), -1, cv.ny);
    jhi = window(Nint((ymax + 50000.0 - cv.lowerY) / cv.dy), 2, cv.ny);
}

namespace {

// AREASUM, with beforeRow(j) run for every row j of the grid just before the row's levels are written
// (on the thread that writes them).
void SubBandLevels(const Run &run, double *relative, double &A, const Mask &mask, double s, int k, double z,
                   const Table201 &R1, const Table201 &R2, const std::function<void(int)> &beforeRow) {
    const CaseValues &cv = run.cv;
    const OperatingArea &area = Area(run, k);
    double count = 0.0;
    A = 0.0;
    if (area.PolygonSize() == 0) {
        if (beforeRow)
            for (int j = 1; j <= cv.ny; ++j)
                beforeRow(j);
        std::fill(relative, relative + static_cast<std::size_t>(cv.nx) * static_cast<std::size_t>(cv.ny),
                  1.0e-34);
        return;
    }
    int ilo, ihi, jlo, jhi;
    AREAWINDOW(run, k, ilo, ihi, jlo, jhi);
    const double *px = area.x.data();
    const double *py = area.y.data();
    int n = area.PolygonSize();
    // Each row's flown cells are counted apart and the rows added in order.
    std::vector<double> rowCount(static_cast<std::size_t>(std::max(jhi - jlo + 1, 0)), 0.0);
    // Row j of the grid: the cells of the window get their relative level, the others the floor.
    const auto row = [&](int j) {
        if (beforeRow)
            beforeRow(j);
        double *out = relative + static_cast<std::size_t>(j - 1) * cv.nx;
        if (j < jlo || j > jhi || ihi < ilo) {
            std::fill(out, out + cv.nx, 1.0e-34);
            return;
        }
        std::fill(out, out + (ilo - 1), 1.0e-34);
        std::fill(out + ihi, out + cv.nx, 1.0e-34);
        double y = cv.lowerY + (j - 1) * cv.dy;
        // Counted in a local: neighbouring rows' counts share cache lines, and other threads count them.
        double rc = 0.0;
        for (int i = ilo; i <= ihi; ++i) {
            double x = cv.leftX + (i - 1) * cv.dx;
            double d;
            POLYDIST(px, py, n, x, y, d);
            double rel;
            if (mask.at(i, j) > 0) {
                rel = RELLEV(-d, R1);
                rc += d <= s ? 0.5 : 1.0;
            } else {
                const AvoidanceArea *hole = nullptr;
                for (const AvoidanceArea &av : run.avoidance)
                    if (Within(av.x - x, av.y - y, av.radius + 1.5 * cv.dx) && av.ceiling >= z) {
                        hole = &av;
                        break;
                    }
                if (hole != nullptr) {
                    double dm;
                    MASKDIST(mask, cv.dx, i, j, dm);
                    if (d < 25000.0) {
                        int p = -1;
                        PNPOLY(x, y, px, py, n, p);
                        double I = s > 0.0 ? RELLEV(-p * d, R1) : 1.0;
                        rel = std::min(RELLEV(dm, R2), I);
                    } else {
                        rel = RELLEV(dm, R2);
                    }
                } else {
                    rel = RELLEV(d, R1);
                }
            }
            out[i - 1] = rel;
        }
        rowCount[static_cast<std::size_t>(j - jlo)] = rc;
    };
    // The rows are shared among the run's threads, except for a small window and for a polygon too
    // large for the inside test, whose warning lines must come out in their order.
    const long long cells = static_cast<long long>(rowCount.size()) * std::max(ihi - ilo + 1, 0);
    const int threads = n > PnpolyVertexLimit || cells < SharedLoopReceivers ? 1 : run.threads;
    model::ParallelFor(threads, static_cast<std::size_t>(std::max(cv.ny, 0)),
                       [&](int, std::size_t r) { row(static_cast<int>(r) + 1); });
    for (double rc : rowCount)
        count += rc;
    A = count * cv.dx * cv.dy;
}

} // namespace

void AREASUM(const Run &run, std::vector<double> &relative, double &A, const Mask &mask, double s, int k,
             double z, const Table201 &R1, const Table201 &R2) {
    SubBandLevels(run, relative.data(), A, mask, s, k, z, R1, R2, {});
}

void AREAEVENTS(Run &run, const Mask &mask, double A, double N, double z, double T, const Mission &m, int k,
                double D, bool lmax) {
    double g = ThresholdDistance(run, m, z, T, lmax);
    if (g <= 0.0)
        return;
    double root = std::sqrt(A);
    double w = D * N * std::min(1.0, 2.0 * g / root) / root;
    run.areaResults[k - 1].events += w;
    PlaceEvents(run, run.pointResults, mask, A, g, m.standoff, w, k);
}

void AVOIDEVENTS(Run &run, const Mask &mask, double A, double N, double z, double T, const Mission &m, int k,
                 double D, bool lmax) {
    double g = ThresholdDistance(run, m, z, T, lmax);
    if (g <= 0.0)
        return;
    // The width of the area less the standoff; an area no wider than the standoff has no flown width
    // across which aircraft could pass the avoidance area.
    double width = std::sqrt(A) - m.standoff;
    if (width <= 0.0)
        return;
    double w = D * N * std::min(1.0, 2.0 * g / width) / width;
    PlaceEvents(run, run.avoidResults, mask, A, g, m.standoff, w, k);
}

namespace {

// Maps the operating-area sets onto the grid: every mission row of a set, band by band of its
// altitude distribution, sub-band by sub-band of each band, into the set grid and the run's energy
// grid. The masks drawn for a band and the last sub-band's levels carry over from step to step.
class MoaMapper {
public:
    MoaMapper(Run &run, offbitmap::Kit &kit);
    void MapSet(int si);
    // The run's level grid from the summed energy, and the avoidance areas' totals over the sets.
    void Finish(LevelGrid &level);

private:
    // One mission row of a set as flown in its area.
    struct RowFlight {
        int si = 0;
        int k = 0; // the area's number
        OperatingArea *area = nullptr;
        const Mission *m = nullptr;
        double P = 0.0;        // operations
        double Q = 0.0;        // operations weighted for the metric
        double time = 0.0;     // seconds in the area
        std::vector<double> U; // the bands' utilisation, with skipped bands' shares moved up
    };
    // An altitude band from floor M to top H, flown in n sub-bands.
    struct Band {
        double M, H;
        int n;
        double FloorOf(int c) const { return M * std::pow(SubBandRatio, c - 1); }
        // The top sub-band of a band of some depth is not computed.
        bool Skipped(double z) const { return z >= 0.999109 * H && M != H; }
    };
    // The last sub-band's levels still to be added to the energy and set grids: each row is added
    // while the next sub-band's levels are computed, just before they overwrite it (the grids then
    // cross memory once a sub-band, not twice), and what is left at the set's end. Each cell gets
    // its sub-bands in the same order as when every sub-band was added at once.
    struct PendingLevels {
        enum class Kind { None, Peak, Sum } kind = Kind::None;
        double factor = 0.0; // the energy a relative level of one stands for
    };
    struct LevelTables {
        Table201 R1, R2;
        double E1 = 0.0, E2 = 0.0;
    };

    void AddRow(int j);
    void AddPending();
    double WeightedOperations(double day, double eve, double night) const;
    void MapRow(int si, MoaSet &set, int r);
    void MapBand(const RowFlight &f, int b, const Band &band);
    std::vector<LayeredMask> BandMasks(int si, const Band &band, std::vector<std::size_t> &maskOf) const;
    std::vector<std::size_t> TakeKeptMasks(int si, std::vector<LayeredMask> &bandMasks);
    std::vector<LevelTables> ComputeTablesAndDrawMasks(const RowFlight &f, const Band &band,
                                                       std::vector<LayeredMask> &bandMasks,
                                                       const std::vector<std::size_t> &toDraw);
    void AddSubBand(const RowFlight &f, int b, double share, double z, const Mask &mask, LevelTables &lt);
    void FinishSet(int si, const MoaSet &set);

    Run &run;
    offbitmap::Kit &kit;
    const CaseValues &cv;
    const Options &opt;
    const bool lmax;
    std::size_t cells;
    // The set grid is cleared at each set's start.
    Grid energy, setGrid, relative;
    std::vector<int32_t> scratch;
    // The masks of the current height band, each with the layers it was drawn from, and the set they
    // belong to: a band draws only the masks the previous one did not have.
    std::vector<LayeredMask> masks;
    int maskSet = 0;
    PendingLevels pending;
    const std::function<void(int)> addRow = [this](int j) { AddRow(j); };
};

MoaMapper::MoaMapper(Run &r, offbitmap::Kit &k)
    : run(r), kit(k), cv(r.cv), opt(r.opt), lmax(r.opt.lmax),
      cells(static_cast<std::size_t>(r.cv.nx) * static_cast<std::size_t>(r.cv.ny)), energy(cells),
      setGrid(cells), relative(cells) {
    EveryRow(run, [&](std::size_t q) {
        energy[q] = 1.0e-34;
        relative[q] = 1.0e-34;
    });
}

void MoaMapper::AddRow(int j) {
    if (pending.kind == PendingLevels::Kind::None)
        return;
    const std::size_t q0 = static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(cv.nx);
    const std::size_t q1 = q0 + static_cast<std::size_t>(cv.nx);
    const double factor = pending.factor;
    if (pending.kind == PendingLevels::Kind::Peak) {
        for (std::size_t q = q0; q < q1; ++q) {
            double e = relative[q] * factor;
            setGrid[q] = std::max(setGrid[q], e);
            energy[q] = std::max(energy[q], e);
        }
    } else {
        for (std::size_t q = q0; q < q1; ++q) {
            double e = relative[q] * factor;
            energy[q] += e;
            setGrid[q] += e;
        }
    }
}

void MoaMapper::AddPending() {
    EveryGridRow(run, addRow);
    pending = {};
}

void MoaMapper::MapSet(int si) {
    MoaSet &set = run.moaSets[si - 1];
    EveryRow(run, [&](std::size_t q) { setGrid[q] = 0.0; });
    for (int r = 1; r <= set.MissionCount(); ++r) {
        if (set.AreaCount() == 0)
            break;
        MapRow(si, set, r);
    }
    FinishSet(si, set);
}

double MoaMapper::WeightedOperations(double day, double eve, double night) const {
    if (opt.cnel)
        return day + model::kCnelEveningWeight * eve + model::kNightWeight * night;
    if (opt.sel || opt.leq)
        return day + eve + night;
    return day + eve + model::kNightWeight * night;
}

void MoaMapper::MapRow(int si, MoaSet &set, int r) {
    // Row r flies in the set's r-th area; rows beyond the set's areas fly in its first area.
    int k = set.areaNums[r <= set.AreaCount() ? r - 1 : 0];
    int mi = set.missionNums[r - 1];
    if (k < 1 || mi < 1)
        return;
    OperatingArea &area = run.areas[k - 1];
    const Mission &m = run.missions[mi - 1];
    double day = set.day[r - 1], eve = set.evening[r - 1], night = set.night[r - 1];
    double P = day + eve + night;
    if (P == 0.0)
        return;
    area.opsTotal += P;
    double Q = WeightedOperations(day, eve, night);
    double lowest = 1000000.0, highest = -1000000.0;
    for (int b = 0; b < m.PairCount(); ++b) {
        lowest = std::min(lowest, double(m.loFt[b]));
        highest = std::max(highest, double(m.hiFt[b]));
    }
    if (area.floor > highest || area.ceiling < lowest) {
        set.altitudeFit = false;
        return;
    }
    if (!area.HasBoundary())
        return;
    RowFlight f{si, k, &area, &m, P, Q, set.timeSec[r - 1], m.util};
    for (int b = 0; b < m.PairCount(); ++b) {
        double M = m.loFt[b], H = m.hiFt[b];
        if (area.floor <= H && M <= area.floor) {
            M = area.floor;
        } else if (H < area.floor) {
            if (b + 1 < m.PairCount())
                f.U[b + 1] += f.U[b];
            continue;
        }
        if (M <= 0.0 || H <= 0.0)
            continue;
        int n = static_cast<int>(20.0 * std::log10(H / M)) + 1;
        if (n <= 0)
            continue;
        MapBand(f, b, Band{M, H, n});
    }
}

// The masks the band's sub-bands fly over: sub-band c uses the result's maskOf[c - 1]-th.
std::vector<LayeredMask> MoaMapper::BandMasks(int si, const Band &band,
                                              std::vector<std::size_t> &maskOf) const {
    maskOf.assign(static_cast<std::size_t>(band.n), 0);
    std::vector<LayeredMask> bandMasks;
    for (int c = 1; c <= band.n; ++c) {
        const double z = band.FloorOf(c);
        if (band.Skipped(z))
            continue;
        std::vector<char> layers = MaskLayers(run, si, z);
        std::size_t at = 0;
        while (at < bandMasks.size() && bandMasks[at].layers != layers)
            ++at;
        if (at == bandMasks.size())
            bandMasks.push_back({std::move(layers), z, {}});
        maskOf[static_cast<std::size_t>(c - 1)] = at;
    }
    return bandMasks;
}

// A mask the previous band drew for the same set is kept; returns the others, still to draw.
std::vector<std::size_t> MoaMapper::TakeKeptMasks(int si, std::vector<LayeredMask> &bandMasks) {
    std::vector<std::size_t> toDraw;
    for (std::size_t at = 0; at < bandMasks.size(); ++at) {
        auto kept = std::find_if(masks.begin(), masks.end(), [&](const LayeredMask &lm) {
            return maskSet == si && lm.layers == bandMasks[at].layers;
        });
        if (kept != masks.end())
            bandMasks[at].mask = std::move(kept->mask);
        else
            toDraw.push_back(at);
    }
    return toDraw;
}

// The sub-bands' level tables depend on nothing but their floors: all are computed side by side,
// and the masks to draw (one bitmap kit, so one after the other) as the first item beside them.
std::vector<MoaMapper::LevelTables>
MoaMapper::ComputeTablesAndDrawMasks(const RowFlight &f, const Band &band,
                                     std::vector<LayeredMask> &bandMasks,
                                     const std::vector<std::size_t> &toDraw) {
    const Mission &m = *f.m;
    const NoiseDataset &ds = run.datasets[m.dataset - 1];
    const double s = m.standoff, V = m.airspeed;
    std::vector<LevelTables> tables(static_cast<std::size_t>(band.n));
    model::ParallelFor(run.threads, 1 + 2 * tables.size(), [&](int, std::size_t item) {
        if (item == 0) {
            for (std::size_t at : toDraw) {
                int mnx, mny;
                MOAMASK(run, kit, bandMasks[at].mask, mnx, mny, f.si, bandMasks[at].altitude, scratch);
            }
            return;
        }
        const std::size_t t = item - 1;
        const double z = band.FloorOf(static_cast<int>(t / 2) + 1);
        LevelTables &lt = tables[t / 2];
        Table201 X; // the tables' offsets, not needed here
        if (t % 2 == 0)
            LEVTABLE(ds, z, s, lt.R1, X, lt.E1, V, opt);
        else
            LEVTABLE(ds, z, 0.0, lt.R2, X, lt.E2, V, opt);
    });
    return tables;
}

void MoaMapper::MapBand(const RowFlight &f, int b, const Band &band) {
    std::vector<std::size_t> maskOf;
    std::vector<LayeredMask> bandMasks = BandMasks(f.si, band, maskOf);
    const std::vector<std::size_t> toDraw = TakeKeptMasks(f.si, bandMasks);
    std::vector<LevelTables> tables = ComputeTablesAndDrawMasks(f, band, bandMasks, toDraw);
    masks = std::move(bandMasks);
    maskSet = f.si;
    const double M = band.M, H = band.H;
    double fsum = 0.0;
    for (int c = 1; c <= band.n; ++c) {
        double z = band.FloorOf(c);
        double Z = c == band.n ? H : M * std::pow(SubBandRatio, c);
        if (band.Skipped(z))
            continue;
        double share = M == H ? 1.0 : (Z - M) / (H - M) - fsum;
        fsum += share;
        AddSubBand(f, b, share, z, masks[maskOf[static_cast<std::size_t>(c - 1)]].mask,
                   tables[static_cast<std::size_t>(c - 1)]);
    }
}

// Sub-band z of band b, carrying `share` of the band's operations: its levels, area and events.
void MoaMapper::AddSubBand(const RowFlight &f, int b, double share, double z, const Mask &mask,
                           LevelTables &lt) {
    const Mission &m = *f.m;
    OperatingArea &area = *f.area;
    const double V = m.airspeed, s = m.standoff;
    double O = f.time * FeetPerSecondPerKnot * V * f.Q / (cv.flyingDays * model::kSecondsPerDay) * share *
               f.U[b] / 100.0;
    if (lmax)
        lt.R1 = lt.R2;
    const Table201 &R1 = lt.R1, &R2 = lt.R2;
    const double E1 = lt.E1;
    double A;
    SubBandLevels(run, relative.data(), A, mask, s, f.k, z, R1, R2, addRow);
    pending = {};
    area.rasterArea += A;
    if (A > 0.0)
        A -= cv.dx * 0.5 * area.perimeter;
    double N = share * model::kMonthsPerYear * f.P * f.U[b] / 100.0;
    double D = f.time * FeetPerSecondPerKnot * V;
    if (A > 0.0 && N > 0.0) {
        AREAEVENTS(run, mask, A, N, z, cv.cutoff, m, f.k, D, lmax);
        if (!run.avoidance.empty())
            AVOIDEVENTS(run, mask, A, N, z, cv.cutoff, m, f.k, D, lmax);
    }
    if (lmax) {
        area.energy = std::max(area.energy, E1);
        pending = {PendingLevels::Kind::Peak, E1};
    } else if (A > 0.0) {
        double scale = E1 * O / A;
        pending = {PendingLevels::Kind::Sum, scale};
        area.energy += scale;
    }
}

void MoaMapper::FinishSet(int si, const MoaSet &set) {
    AddPending();
    SPECPTLEV(cv, setGrid, cv.nx, cv.ny, run.pointResults, si);
    SPECPTLEV(cv, setGrid, cv.nx, cv.ny, run.avoidResults, si);
    double peak = cells == 0 ? -3.40282e38 : *std::max_element(setGrid.begin(), setGrid.end());
    if (set.AreaCount() > 0 && set.areaNums[0] >= 1) {
        AreaResult &res = run.areaResults[set.areaNums[0] - 1];
        res.setLevelEnergy = lmax ? std::max(res.setLevelEnergy, peak) : res.setLevelEnergy + peak;
    }
}

void MoaMapper::Finish(LevelGrid &level) {
    level.nx = cv.nx;
    level.ny = cv.ny;
    level.v.resize(cells);
    EveryRow(run, [&](std::size_t q) {
        level.v[q] = static_cast<float>(std::max(10.0 * std::log10(energy[q]), 35.0));
    });
    const int numSets = static_cast<int>(run.moaSets.size());
    for (PlaceResult &av : run.avoidResults) {
        double sum = 0.0;
        for (int si = 1; si <= numSets && si <= MaxSetSlots; ++si)
            sum += av.set[si];
        av.set[1] = 10.0 * std::log10(sum);
    }
}

} // namespace

void MOAMAP(Run &run, offbitmap::Kit &kit, LevelGrid &level) {
    MoaMapper mapper(run, kit);
    const int numSets = static_cast<int>(run.moaSets.size());
    for (int si = 1; si <= numSets; ++si)
        mapper.MapSet(si);
    mapper.Finish(level);
}

} // namespace rivvel
