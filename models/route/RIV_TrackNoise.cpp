/*
 * Computes route noise mission by mission, either over the whole grid or at one specific point
 * held as a 1 x 1 grid. TrackSegments sends undistributed segments straight into the level grid
 * and distributed ones into a separate entry grid. After each mission the entry grid is merged
 * into the level grid, or on a point pass combined with the point's grid value into a contributor.
 * Effective heights carry over from one segment to the next, so segments must be taken in track
 * order.
 */
#include "RIV_TrackNoise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "RIV_AcousticAltitude.h"
#include "RIV_Io.h"
#include "RIV_SegmentNoise.h"
#include <ModelCommon_Lengths.h>
#include <ModelCommon_Metrics.h>
#include <ModelCommon_Threads.h>
#include <RIV_TableSizes.h>

namespace rivvel {

namespace {

// One nautical mile, in feet.
constexpr double WideRoute = model::kFeetPerNauticalMile;

// Table entries hold hundredths of a decibel in 16 bits; clamping keeps the cast in range, so 400
// dB, or 40000, is stored as 32767.
int16_t ToLevelEntry(double v) {
    int n = Nint(v);
    return static_cast<int16_t>(
        std::clamp(n, int(std::numeric_limits<int16_t>::min()), int(std::numeric_limits<int16_t>::max())));
}

// Events-above standard deviation of a segment end with full width W and left half-width L.
double EventsSigma(bool distributed, double W, double L) {
    if (!distributed)
        return 0.0;
    return 0.17 * W < WideRoute ? WideRoute : L;
}

} // namespace

namespace {

// The grid of one mission's entries, as large as the level grid.
std::vector<float> EntryGrid(int nx, int ny) {
    std::vector<float> entry;
    try {
        // Zero marks a receiver with no noise recorded, which the merge skips.
        entry.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0f);
    } catch (const std::bad_alloc &) {
        Log("*** MEMORY OVERFLOW ERROR FROM TRKMAP ***");
        Log("User specified a grid size of " + Int(2LL * nx * ny, 10) + "Bytes.");
        Log("Increase the grid spacing and try again.");
        Log("Error number F" + IntZero(1, 4));
        StopRun(" Process Stopped.");
    }
    return entry;
}

// The receivers of the pass: the grid nodes, or the one specific point.
ReceiverGrid Receivers(const Run &run, const LevelGrid &grid, int pointIndex) {
    const CaseValues &cv = run.cv;
    ReceiverGrid rg;
    rg.nx = grid.nx;
    rg.ny = grid.ny;
    // A point pass has a single receiver and leaves the grid step and thread count at their
    // defaults. Both passes subtract the reference position, so they share one origin.
    if (pointIndex >= 1) {
        rg.pointPass = true;
        rg.x0 = run.points[pointIndex - 1].x - cv.refX;
        rg.y0 = run.points[pointIndex - 1].y - cv.refY;
    } else {
        rg.x0 = cv.leftX - cv.refX;
        rg.y0 = cv.lowerY - cv.refY;
        rg.dx = cv.dx;
        rg.dy = cv.dy;
        rg.threads = run.threads;
    }
    return rg;
}

// The 1-based number of the named mission; stops the run when there is none.
int MissionNumber(const Run &run, const std::string &missionName) {
    for (int q = 0; q < run.NumMissions(); ++q)
        if (run.missions[q].name == missionName)
            return q + 1;
    Log("*** ERROR IN SUBROUTINE TRKMAP ***");
    Log(Pad(missionName, NameWidth) + " not found in MISSION DATA.");
    Log("If a mission name is used under the operation keyword");
    Log("(ie. TRACK OPS) the MISSION keyword followed by the mission");
    Log(" name must be used to characterize the mission speed,");
    Log("power, and altitude distribution.");
    LogEmpty();
    StopRun(" Process Stopped.");
}

// The 1-based number of the named track; stops the run when there is none.
int TrackNumber(const Run &run, const std::string &trackName) {
    // An operation entry without a track arrives here as a name of blanks, which stops the run
    // unless a track has that name.
    for (int q = 0; q < run.NumTracks(); ++q)
        if (run.tracks[q].name == trackName)
            return q + 1;
    Log("*** ERROR IN SUBROUTINE TRKMAP ***");
    Log(Pad(trackName, NameWidth) + " track IDs not aligned.");
    LogEmpty();
    StopRun(" Process Stopped.");
}

// The weight of a mission's day, evening and night operations under the run's metric; T is the
// seconds of the flying days.
double OperationsWeight(const Options &opt, double d, double e, double n, double T) {
    // This day-night weight is the starting value, and each later test overrides the earlier ones:
    // Lmax beats Leq, and CNEL beats both. Under Leq, 6 day and 2 night operations over 20 flying
    // days give 8 / 1728000, about 4.63e-6 per second.
    double w = (d + model::kNightWeight * n) / T;
    if (opt.sel)
        w = 1.0;
    if (opt.leq)
        w = (d + n) / T;
    if (opt.lmax)
        w = 1.0;
    if (opt.cnel)
        w = opt.selu ? 1.0 : (d + model::kCnelEveningWeight * e + model::kNightWeight * n) / T;
    else if (opt.selu)
        w = 1.0;
    return w;
}

// One mission on a track: the noise of each segment into the entry grid (or the level grid for
// undistributed operations), and the segment level and events tables of the track.
void TrackSegments(Run &run, const SegmentContext &sc, Track &tr, int ti, int mi, double N, double w,
                   LevelGrid &grid, std::vector<float> &entry) {
    const Options &opt = run.opt;
    const double threshold = std::pow(10.0, run.cv.cutoff / 10.0);
    double h1 = 0, h2 = 0, x1 = 0, x2 = 0, prevSigma = 0;
    for (int s = 1; s <= tr.PointCount() - 1 && s < SegmentTableSegments; ++s) {
        if (opt.diagnostics)
            Log("Working on the " + Int(s, 2) + " segment.  iseg(i) = ");
        bool nw = tr.flag[s - 1] == "NW";
        double L1 = tr.left[s - 1], R1 = tr.right[s - 1];
        // Only an NW segment takes its end widths from the next point; otherwise the start widths
        // hold along its whole length.
        double L2 = nw ? tr.left[s] : L1, R2 = nw ? tr.right[s] : R1;
        double W1 = L1 + R1, W2 = L2 + R2;
        // One end at least a nautical mile wide is enough to distribute an NW segment: ends of
        // 4000 ft and 8000 ft do, ends of 4000 ft and 5000 ft do not.
        bool distributed = nw ? !(W1 < WideRoute && W2 < WideRoute) : !(W1 < WideRoute);
        double sigEA1 = EventsSigma(distributed, W1, L1);
        double sigEA2 = EventsSigma(distributed, W2, L2);
        if (opt.diagnostics) {
            Log(distributed ? "Operations on segment are distributed in the horizontal plane."
                            : "Operations on segment are NOT distributed in the horizontal plane.");
            if (nw)
                Log("Standard Deviation (feet) Start Point (1)" + Fixed(sigEA1, 10, 0) + "  End Point (2)" +
                    Fixed(sigEA2, 10, 0));
            else
                Log("Standard deviation in feet =" + Fixed(sigEA1, 10, 0));
        }
        int ceiling = RIV_DeckLimits::EffectiveAltitudeCeilingFeet;
        if (s == 1) {
            EAA(false, run, mi, tr.floor[0], ceiling, h1, opt, N, sigEA1, x1);
            if (tr.floor[1] != tr.floor[0]) {
                ceiling = RIV_DeckLimits::EffectiveAltitudeCeilingFeet;
                EAA(false, run, mi, tr.floor[1], ceiling, h2, opt, N, sigEA1, x2);
            } else {
                h2 = h1;
                x2 = x1;
            }
        } else {
            h1 = h2;
            x1 = x2;
            // The height carried over was found with the previous segment's spread, so a different
            // spread means finding it again.
            if (sigEA1 != prevSigma) {
                EAA(false, run, mi, tr.floor[s - 1], ceiling, h1, opt, N, sigEA1, x1);
                ceiling = RIV_DeckLimits::EffectiveAltitudeCeilingFeet;
            }
            // This must follow the step above: with equal floors the end copies h1 and x1, which
            // have to belong to the current spread.
            if (tr.floor[s] != tr.floor[s - 1]) {
                EAA(false, run, mi, tr.floor[s], ceiling, h2, opt, N, sigEA1, x2);
            } else {
                h2 = h1;
                x2 = x1;
            }
        }
        prevSigma = sigEA1;
        double E = 0.0;
        double px1 = tr.x[s - 1], py1 = tr.y[s - 1], px2 = tr.x[s], py2 = tr.y[s];
        if (!distributed) {
            // This call alone is given the level grid itself; the other routines write to the
            // entry grid, which the caller merges later.
            SELTRK(sc, px1, py1, h1, px2, py2, h2, opt, grid.v, E, w);
        } else if (!nw || (sigEA1 == sigEA2 && h1 == h2)) {
            // Lmax works from the route edges and takes the half-widths themselves; the other
            // metrics take standard deviations of 0.34 times them, 3400 ft for a 10000 ft side.
            if (opt.lmax)
                LmaxTRK(sc, px1, py1, h1, px2, py2, h1, L1, R1, L1, R1, opt, entry, E);
            else
                DISPTRK(sc, px1, py1, px2, py2, h1, 0.34 * L1, 0.34 * R1, opt, entry, E, w);
        } else if (opt.lmax) {
            LmaxTRK(sc, px1, py1, h1, px2, py2, h2, L1, R1, L2, R2, opt, entry, E);
        } else {
            VARTRK(sc, px1, py1, h1, px2, py2, h2, 0.34 * L1, 0.34 * R1, 0.34 * L2, 0.34 * R2, opt, entry, E,
                   w);
        }
        // Tracks numbered past the table still add their noise to the grid but get no segment
        // entries.
        if (ti <= SegmentTableTracks) {
            int16_t &A = run.SegLevel(ti, s);
            float &B = run.SegEvents(ti, s);
            if (!opt.lmax) {
                // A holds 100 times the level, so 10^(A/1000) is its energy. With A = 6000 and E =
                // 1e6 the sum 2e6 gives 6301, or 63.01 dB. An untouched entry of 0 counts as
                // energy 1.
                A = ToLevelEntry(1000.0 * std::log10(std::pow(10.0, A / 1000.0) + E));
                B = static_cast<float>(B + 2.0 * x1);
            } else {
                // The daily operations N count as events only when the centreline energy exceeds
                // the cutoff, which at 65 dB is an energy of about 3.16 million.
                B = static_cast<float>(B + x1 + (E > threshold ? N : 0.0));
                if (E > std::pow(10.0, A / 1000.0))
                    A = ToLevelEntry(1000.0 * std::log10(E));
            }
        }
    }
}

// Adds a mission's entries to the level grid (maximum for Lmax, energy sum otherwise) and empties them;
// the grid's rows are shared among the run's threads.
void AddEntriesToGrid(const Run &run, LevelGrid &grid, std::vector<float> &entry) {
    const Options &opt = run.opt;
    if (opt.noGrid)
        return;
    const auto add = [&](std::size_t q) {
        // An entry of 60 dB on a grid level of 60 dB gives 63.01 dB as an energy sum but stays 60
        // dB under Lmax. Zero entries are skipped because the sum would count each as energy 1.
        if (entry[q] > 0.0f) {
            if (opt.lmax)
                grid.v[q] = std::max(grid.v[q], entry[q]);
            else
                grid.v[q] = static_cast<float>(
                    10.0 * std::log10(std::pow(10.0, grid.v[q] / 10.0) + std::pow(10.0, entry[q] / 10.0)));
        }
        // The same buffer serves the next mission, so anything left here would be counted again.
        entry[q] = 0.0f;
    };
    const std::size_t nx = static_cast<std::size_t>(std::max(grid.nx, 1));
    const std::size_t rows = (entry.size() + nx - 1) / nx;
    const int threads = static_cast<long long>(entry.size()) < SharedLoopReceivers ? 1 : run.threads;
    // Each row belongs to one thread and add touches only its own cell, so no locking is needed.
    model::ParallelFor(threads, rows, [&](int, std::size_t r) {
        for (std::size_t q = r * nx; q < std::min(entry.size(), (r + 1) * nx); ++q)
            add(q);
    });
}

// At a specific point: the mission's level there, added to the point's contributors.
void AddContributor(Run &run, const LevelGrid &grid, std::vector<float> &entry, const Track &tr,
                    const std::string &missionName, const Mission &mission) {
    const Options &opt = run.opt;
    // TRKMAP zeroed this cell before the mission, so it holds only the mission's undistributed
    // segments; entry[0] holds the distributed ones.
    double v = grid.v[0];
    if (entry[0] > 0.0f)
        v = opt.lmax ? std::max(v, double(entry[0]))
                     : 10.0 * std::log10(std::pow(10.0, v / 10.0) + std::pow(10.0, entry[0] / 10.0));
    entry[0] = 0.0f;
    Contributor c;
    c.airspace = tr.name;
    c.mission = missionName;
    c.aircraft = Pad(mission.aircraft, 10);
    c.level = v;
    run.contributors.push_back(std::move(c));
}

} // namespace

void TRKMAP(Run &run, LevelGrid &grid, int pointIndex) {
    const CaseValues &cv = run.cv;
    std::vector<float> entry = EntryGrid(grid.nx, grid.ny);
    // Among point passes, only point 1 of a points-only run keeps diagnostics. The change is made
    // in the run's own options, so once off they stay off for later passes.
    if (pointIndex >= 1 && run.opt.diagnostics)
        run.opt.diagnostics = pointIndex == 1 && run.opt.onlySpecificPoint;
    const Options &opt = run.opt;
    const ReceiverGrid rg = Receivers(run, grid, pointIndex);
    const double T = cv.flyingDays * model::kSecondsPerDay;

    for (const MtrSet &set : run.mtrSets) {
        if (opt.diagnostics) {
            LogEmpty();
            Log("Process noise levels on > " + Pad(set.name, NameWidth));
        }
        for (int k = 1; k <= set.MissionCount(); ++k) {
            const std::string &missionName = set.missionNames[k - 1];
            if (opt.diagnostics)
                Log("Current mission > " + missionName);
            const int mi = MissionNumber(run, missionName);
            // A contributor is one mission's level, so the point's cells restart here, while the
            // grid pass lets the level grid build up over the missions.
            if (pointIndex >= 1) {
                grid.v[0] = 0.0f;
                entry[0] = 0.0f;
            }
            double d = set.day[k - 1], e = set.evening[k - 1], n = set.night[k - 1];
            // The first entry with no operations ends its set; entries after it are not reached.
            if (d + e + n == 0.0)
                break;
            const double w = OperationsWeight(opt, d, e, n, T);
            // Operations per flying day; evening operations enter only under CNEL.
            const double N = (opt.cnel ? d + e + n : d + n) / cv.flyingDays;

            // Mission k of a set is flown on track k of the same set.
            const std::string trackName = k <= set.TrackCount() ? set.trackNames[k - 1] : Pad("", NameWidth);
            const int ti = TrackNumber(run, trackName);
            Track &tr = run.tracks[ti - 1];
            const Mission &mission = run.missions[mi - 1];
            const SegmentContext sc{run, mission, run.datasets[mission.dataset - 1], rg};
            TrackSegments(run, sc, tr, ti, mi, N, w, grid, entry);
            if (pointIndex == 0)
                AddEntriesToGrid(run, grid, entry);
            else
                AddContributor(run, grid, entry, tr, missionName, mission);
        }
    }
}
} // namespace rivvel
