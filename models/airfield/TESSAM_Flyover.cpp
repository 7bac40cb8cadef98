#include "TESSAM_Flyover.h"

#include "TESSAM_Accumulate.h"
#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_Flight.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Lengths.h>
#include <ModelCommon_Threads.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tessam {

namespace {

// The values of a flight grid pass's nodes computed ahead, whole columns at a time, on the program
// and its pass helpers side by side, for a pass whose values depend on nothing computed before them
// (no terrain cut, so that a node's value is that of any evaluation of it). The scan takes them in
// its own order, so that the nodes it computes and what it adds are those of computing each batch
// as it goes. The helpers are given the profile's flight path, source and energy first. Used by
// one scan on one thread; the columns are shared among the threads within fill() and, while the
// scan takes the values of one block of columns, the helpers compute the next block beyond it.
class ColumnCache {
public:
    ColumnCache(TESSAM_Program &p, int mode, int profile)
        : p_(p), mode_(mode), profile_(profile), ny_(p.grid.ny), height_(p.grid.heights().data()),
          values_(std::make_unique_for_overwrite<double[]>(p.grid.nodes())),
          filled_(static_cast<size_t>(p.grid.nx) + 1, 0) {
        for (TESSAM_Program *h : p.passHelpers) {
            h->fw = p.fw;
            h->src = p.src;
            h->rwy = p.rwy;
            TESSAM_TakeEnergy(h->energy, p.energy);
        }
    }
    ~ColumnCache() { ahead_.join(); }

    // Whether a pass of `mode` on `p` may take its values from here.
    static bool usable(const TESSAM_Program &p, int mode) {
        // A start of roll without a static noise entry stops the run at its first receptor.
        return !p.passHelpers.empty() && !p.switches.terrain && mode % 2 == 1 &&
               !(p.fw.takeoffRoll && p.src.irdeck <= 0);
    }

    // The value of node k in column ix, its column computed first if it is not yet, with the next
    // columns in direction `step` (where the scan goes on), and with `ahead` the block beyond them
    // handed to the helpers.
    double value(int ix, size_t k, int step, bool ahead = true) {
        if (!filled_[static_cast<size_t>(ix)])
            fill(ix, step, ahead);
        return values_[k];
    }

    // Waits for the block of columns computed ahead, if any: its columns count as computed from
    // then on, and the helpers are free for the caller's own loops.
    void settle() {
        if (!ahead_.started())
            return;
        ahead_.join();
        for (const int c : aheadColumns_)
            filled_[static_cast<size_t>(c)] = 1;
        aheadColumns_.clear();
        if (aheadError_) {
            const std::exception_ptr error = std::exchange(aheadError_, nullptr);
            std::rethrow_exception(error);
        }
    }

private:
    // A block is kColumnsAThread columns for each thread. The threads sleep between blocks, and
    // waking them took a loaded machine milliseconds: a block of two columns a thread left most of
    // them idle (8 threads were no faster than 1 on a 2001 x 1001 grid), one of 32 columns a
    // thread took x0.4 the pass's time, at the cost of the columns past where the scan goes.
    static constexpr int kColumnsAThread = 32;

    // The columns from ix in direction `step` not yet computed, up to one block.
    std::vector<int> block(int ix, int step) const {
        const int threads = static_cast<int>(p_.passHelpers.size()) + 1;
        std::vector<int> columns;
        for (int c = ix;
             c >= 1 && c <= p_.grid.nx && static_cast<int>(columns.size()) < kColumnsAThread * threads;
             c += step)
            if (!filled_[static_cast<size_t>(c)])
                columns.push_back(c);
        return columns;
    }

    // Computes the block from column ix in direction `step` on every thread (unless the block
    // computed ahead holds it), then with `ahead` hands the block beyond it to the helpers.
    void fill(int ix, int step, bool ahead) {
        settle();
        if (!filled_[static_cast<size_t>(ix)]) {
            const std::vector<int> columns = block(ix, step);
            const int threads = static_cast<int>(p_.passHelpers.size()) + 1;
            model::ParallelFor(threads, columns.size(),
                               [&](int worker, size_t c) { fillColumn(worker, columns[c]); });
            for (const int c : columns)
                filled_[static_cast<size_t>(c)] = 1;
        }
        if (!ahead)
            return;
        aheadColumns_ = block(ix, step);
        ahead_ = model::Background(static_cast<int>(p_.passHelpers.size()), aheadColumns_.size(),
                                   [this](int worker, size_t c) {
                                       if (aheadFailed_.load(std::memory_order_relaxed))
                                           return;
                                       try {
                                           fillColumn(worker, aheadColumns_[c]);
                                       } catch (...) {
                                           const std::lock_guard<std::mutex> hold(aheadLock_);
                                           if (!aheadError_)
                                               aheadError_ = std::current_exception();
                                           aheadFailed_ = true;
                                       }
                                   });
        if (!ahead_.started())
            aheadColumns_.clear();
    }

    // Computes column ix on worker `worker`'s program (the pass's own for 0, else a helper's) a
    // batch at a time, the lanes past the column's end repeating its last node.
    void fillColumn(int worker, int ix) {
        TESSAM_Program &q = worker == 0 ? p_ : *p_.passHelpers[static_cast<size_t>(worker - 1)];
        const size_t column = p_.grid.index(ix, 1);
        TESSAM_Lanes x, y, z, values;
        x.v.fill(TESSAM_NodeX(p_.run, ix));
        for (int r = 1; r <= ny_; r += kEventLanes) {
            const int n = std::min(kEventLanes, ny_ - r + 1);
            for (size_t l = 0; l < kEventLanes; ++l) {
                const int row = r + std::min(static_cast<int>(l), n - 1);
                y[l] = TESSAM_NodeY(p_.run, row);
                z[l] = height_[column + static_cast<size_t>(row - 1)];
            }
            TESSAM_EventLanes(q, mode_, profile_, x, y, z, n, values);
            for (int l = 0; l < n; ++l)
                values_[column + static_cast<size_t>(r - 1 + l)] = values[static_cast<size_t>(l)];
        }
    }

    TESSAM_Program &p_;
    int mode_, profile_, ny_;
    const float *height_;
    // Left unset: a node is read only once its column is computed. The helpers touch its pages
    // first, each those of its own columns, rather than the scan's thread clearing them all.
    std::unique_ptr<double[]> values_;
    std::vector<uint8_t> filled_;
    // The block computed ahead by the helpers, and the first failure met there.
    std::vector<int> aheadColumns_;
    model::Background ahead_;
    std::mutex aheadLock_;
    std::exception_ptr aheadError_;
    std::atomic<bool> aheadFailed_{false};
};

// Scans of one grid pass: columns outwards from a seed, each column up and down from its start row;
// then the nodes around the footprint that the scans left open.
class Scanner {
public:
    Scanner(TESSAM_Program &p, int mode, int profile, ColumnCache *cache)
        : p_(p), layer_(p), cache_(cache), ny_(p.grid.ny), height_(p.grid.heights().data()), mode_(mode),
          profile_(profile), limit_(static_cast<int>(std::floor(model::kFeetPerNauticalMile / p.run.dx)) + 1),
          cutoff_(p.metric.flightCutoff),
          // Terrain cuts carry the ground lookups' last good value from one receptor to the next and
          // an even mode may stop the run at a receptor, so those take one receptor at a time.
          lanes_(p.switches.terrain || mode % 2 == 0 ? 1 : kEventLanes) {}

    void seed(double x, double y) {
        const TESSAM_ReceptorGrid &g = p_.grid;
        const int c0 = clampIndex(std::floor((x - p_.run.xmin) / p_.run.dx), g.nx);
        const int r0 = clampIndex(std::floor((y - p_.run.ymin) / p_.run.dy), g.ny);
        phase(c0, r0, -1);
        if (c0 < g.nx)
            phase(c0 + 1, r0, +1);
    }

    // Closes the footprint once every seed has been scanned. A column's scan ends after a run of
    // negligible nodes and a phase ends at a start node another phase computed, so the scans alone
    // can leave out a loud stretch that lies beyond a quiet one, or the part of a column that no
    // phase went on into. Each of the eight neighbours of a recorded node above the cut-off that
    // no scan computed is computed here: above the cut-off it is recorded and its own neighbours
    // follow; below it, it is left as it was, like the node that ends a scan. The nodes the scans
    // recorded keep their values, and a footprint that the scans closed gains no node.
    void complete() {
        if (cache_)
            cache_->settle();
        const std::vector<uint8_t> closed = closedNodes();
        std::vector<uint8_t> queued; // nodes taken up here, sized only when the scans left one
        std::vector<size_t> queue;
        size_t head = 0, next = 0;
        while (true) {
            while (queue.size() - head < static_cast<size_t>(lanes_) && next < loud_.size()) {
                const bool open = next >= closed.size() || !closed[next];
                const size_t k = loud_[next++];
                if (open)
                    queueNeighbours(k, queued, queue);
            }
            const int n = static_cast<int>(std::min(queue.size() - head, static_cast<size_t>(lanes_)));
            if (n == 0)
                return;
            TESSAM_Lanes values;
            evaluateNodes(&queue[head], n, values);
            for (int l = 0; l < n; ++l) {
                take(l);
                const double value = values[static_cast<size_t>(l)];
                if (value >= cutoff_)
                    record(queue[head + static_cast<size_t>(l)], value);
            }
            head += static_cast<size_t>(n);
        }
    }

private:
    static int clampIndex(double v, int n) {
        if (!(v >= 0))
            return 1;
        return static_cast<int>(std::min(v, static_cast<double>(n - 1))) + 1;
    }

    // Adds the value of node k and marks the node; a node above the cut-off is kept for
    // complete().
    void record(size_t k, double value) {
        layer_.addAndMark(k, value);
        if (value >= cutoff_)
            loud_.push_back(k);
    }

    // Whether every neighbour of node k within the grid is marked.
    bool neighboursMarked(size_t k) const {
        const int ix = static_cast<int>(k / static_cast<size_t>(ny_)) + 1;
        const int iy = static_cast<int>(k % static_cast<size_t>(ny_)) + 1;
        for (int i = std::max(ix - 1, 1); i <= std::min(ix + 1, p_.grid.nx); ++i)
            for (int j = std::max(iy - 1, 1); j <= std::min(iy + 1, ny_); ++j)
                if (!layer_.marked(node(i, j)))
                    return false;
        return true;
    }

    // With pass helpers: for each node the scans recorded above the cut-off, whether all its
    // neighbours are marked, tested on every thread at once (empty on one thread). Marks are only
    // added, so such a node queues nothing whenever complete() comes to it; a footprint the scans
    // closed is thus passed over at the threads' pace.
    std::vector<uint8_t> closedNodes() const {
        const int threads = static_cast<int>(p_.passHelpers.size()) + 1;
        if (threads == 1 || loud_.empty())
            return {};
        constexpr size_t kBlock = 16384;
        std::vector<uint8_t> closed(loud_.size());
        model::ParallelFor(threads, (loud_.size() + kBlock - 1) / kBlock, [&](int, size_t b) {
            for (size_t i = b * kBlock, end = std::min(i + kBlock, loud_.size()); i < end; ++i)
                closed[i] = neighboursMarked(loud_[i]);
        });
        return closed;
    }

    // Queues the neighbours of node k that no scan computed and that are not queued yet.
    void queueNeighbours(size_t k, std::vector<uint8_t> &queued, std::vector<size_t> &queue) {
        const int ix = static_cast<int>(k / static_cast<size_t>(ny_)) + 1;
        const int iy = static_cast<int>(k % static_cast<size_t>(ny_)) + 1;
        for (int i = std::max(ix - 1, 1); i <= std::min(ix + 1, p_.grid.nx); ++i)
            for (int j = std::max(iy - 1, 1); j <= std::min(iy + 1, ny_); ++j) {
                const size_t q = node(i, j);
                if (layer_.marked(q) || (!queued.empty() && queued[q]))
                    continue;
                if (queued.empty())
                    queued.assign(p_.grid.nodes(), 0);
                queued[q] = 1;
                queue.push_back(q);
            }
    }

    // Computes the n nodes listed (1 to the lanes of one evaluation, anywhere in the grid); lanes
    // past them repeat the last. The cache computes no columns ahead for them: no scan follows.
    void evaluateNodes(const size_t *nodes, int n, TESSAM_Lanes &values) {
        if (cache_) {
            for (int l = 0; l < n; ++l) {
                const size_t k = nodes[l];
                values[static_cast<size_t>(l)] =
                    cache_->value(static_cast<int>(k / static_cast<size_t>(ny_)) + 1, k, +1, false);
            }
            keepLast(n, [&](size_t l) { return nodes[l]; });
            return;
        }
        TESSAM_Lanes x, y, z;
        nodeLanes(
            n, [&](size_t l) { return nodes[l]; }, x, y, z);
        TESSAM_EventLanes(p_, mode_, profile_, x, y, z, n, values);
    }

    // The coordinates of the nodes of a batch of n, node(l) giving lane l's; lanes past them
    // repeat the last.
    template <class Node>
    void nodeLanes(int n, Node node, TESSAM_Lanes &x, TESSAM_Lanes &y, TESSAM_Lanes &z) const {
        for (size_t l = 0; l < kEventLanes; ++l) {
            const size_t k = node(std::min(l, static_cast<size_t>(n - 1)));
            x[l] = TESSAM_NodeX(p_.run, static_cast<int>(k / static_cast<size_t>(ny_)) + 1);
            y[l] = TESSAM_NodeY(p_.run, static_cast<int>(k % static_cast<size_t>(ny_)) + 1);
            z[l] = height_[k];
        }
    }

    // With the cache: keeps the nodes of the batch whose values were taken from it, for finish().
    template <class Node> void keepLast(int n, Node node) {
        last_.n = std::clamp(n, 0, kEventLanes);
        for (size_t l = 0; l < static_cast<size_t>(last_.n); ++l)
            last_.nodes[l] = node(l);
        last_.taken = 0;
    }

    // Nodes of one column computed at once: lanes `first` to n - 1 hold the nodes not yet taken.
    struct Batch {
        int rows[kEventLanes];
        int n = 0, first = 0;
        TESSAM_Lanes values;
    };

    // Computes the column's unmarked nodes from row `from` in direction `step`, at most `most` of
    // them, stopping at the edge or a marked node (none if `from` is one). Lanes past the nodes
    // found repeat the last node.
    void evaluate(int ix, int from, int step, int most, Batch &b) {
        const size_t column = node(ix, 1);
        b.n = b.first = 0;
        for (int q = from; b.n < most && q >= 1 && q <= ny_ && !layer_.marked(column + q - 1); q += step)
            b.rows[b.n++] = q;
        if (b.n == 0)
            return;
        const auto rowNode = [&](size_t l) { return column + static_cast<size_t>(b.rows[l] - 1); };
        if (cache_) {
            for (size_t l = 0; l < static_cast<size_t>(b.n); ++l)
                b.values[l] = cache_->value(ix, rowNode(l), step_);
            keepLast(b.n, rowNode);
            return;
        }
        TESSAM_Lanes x, y, z;
        nodeLanes(b.n, rowNode, x, y, z);
        TESSAM_EventLanes(p_, mode_, profile_, x, y, z, b.n, b.values);
    }

    // Scans a column from the row after `start` in direction `step` until the edge, a node already
    // computed for this profile, or more than the limit of negligible nodes in a row; returns the
    // row where the scan ended (0 or ny + 1 at an edge). The unmarked nodes ahead, up to one
    // evaluation's lanes and never past where the scan would end, are computed at once and taken
    // in order; `ahead` may hold the first of them, computed with the column's start.
    int scan(int ix, int start, int step, const Batch *ahead = nullptr) {
        const size_t column = node(ix, 1);
        int counter = 0, r = start + step;
        Batch b;
        if (ahead)
            b = *ahead;
        while (r >= 1 && r <= ny_) {
            if (b.first == b.n) {
                // No more nodes than the scan can still take: after `room` negligible nodes in a
                // row it ends.
                const int room = limit_ + 1 - counter;
                evaluate(ix, r, step, std::min(lanes_, room), b);
                if (b.n == 0)
                    return r - step;
            }
            for (int l = b.first; l < b.n; ++l) {
                take(l);
                const double value = b.values[static_cast<size_t>(l)];
                counter = value < cutoff_ ? counter + 1 : 0;
                if (counter > limit_)
                    return b.rows[l];
                record(column + b.rows[l] - 1, value);
            }
            r = b.rows[b.n - 1] + step;
            b.first = b.n;
        }
        return r;
    }

    // Scans one column from `start` (already computed with value `v0`, and with `ahead` the nodes
    // above it) upwards and downwards; returns the end rows of the two scans, an edge counting as
    // row ny above and 0 below.
    void column(int ix, int start, double v0, const Batch &ahead, int &upEnd, int &downEnd) {
        record(node(ix, start), v0);
        upEnd = std::min(scan(ix, start, +1, &ahead), ny_);
        downEnd = std::max(scan(ix, start, -1), 0);
    }

    void phase(int c, int r0, int step) {
        const TESSAM_ReceptorGrid &g = p_.grid;
        step_ = step;
        int start = r0, counter = 0;
        for (int ix = c; ix >= 1 && ix <= g.nx; ix += step) {
            if (layer_.marked(node(ix, start)))
                return;
            // The column's start and the first nodes of its upward scan, computed at once; those
            // are left unused if the phase ends here.
            Batch b;
            evaluate(ix, start, +1, std::min(lanes_, limit_ + 2), b);
            take(0);
            const double v0 = b.values[0];
            counter = v0 < cutoff_ ? counter + 1 : 0;
            if (counter > limit_)
                return;
            b.first = 1;
            int upEnd = start, downEnd = start;
            column(ix, start, v0, b, upEnd, downEnd);
            start = std::min(std::max((upEnd + downEnd) / 2, 1), g.ny);
        }
    }

    // Takes lane l of the last batch as the last event (FLTEVENT's results), counting it.
    void take(int l) {
        if (cache_) {
            ++p_.fw.evaluations;
            last_.taken = l;
        } else {
            TESSAM_TakeEventLane(p_.fw, l);
        }
    }

public:
    // With the cache: evaluates the scan's last batch on the program, so that its work area and
    // the last event are as the scan would have left them computing every batch.
    void finish() {
        if (!cache_ || last_.n == 0)
            return;
        TESSAM_Lanes x, y, z, values;
        nodeLanes(
            last_.n, [&](size_t l) { return last_.nodes[l]; }, x, y, z);
        TESSAM_EventLanes(p_, mode_, profile_, x, y, z, last_.n, values);
        const long long evaluations = p_.fw.evaluations;
        TESSAM_TakeEventLane(p_.fw, last_.taken);
        p_.fw.evaluations = evaluations;
    }

private:
    // Index of the node in column ix, row iy (both within the grid).
    size_t node(int ix, int iy) const { return p_.grid.index(ix, iy); }

    TESSAM_Program &p_;
    TESSAM_PassLayer layer_;
    ColumnCache *cache_;
    // The nodes of the last batch taken from the cache, and its lane taken last.
    struct LastBatch {
        size_t nodes[kEventLanes];
        int n = 0, taken = 0;
    } last_;
    int step_ = 1; // the direction of the phase scanned
    int ny_;
    const float *height_;
    int mode_, profile_, limit_;
    double cutoff_;
    int lanes_;
    std::vector<size_t> loud_; // recorded nodes above the cut-off, in the order recorded
};

// The profile point that governs the closest approach at distance flown s.
int closestPoint(const TESSAM_FlightProfile &f, double s) {
    for (int j = 1; j <= f.nSegments; ++j)
        if (f.seg[static_cast<size_t>(j - 1)].dist + 100.0 >= s)
            return f.trackType == kArrival ? j : std::max(j - 1, 1);
    return std::max(f.nSegments, 1);
}

} // namespace

void GRIDPASS(TESSAM_Program &p, int mode, int profile) {
    const TESSAM_FlightWork &w = p.fw;
    std::optional<ColumnCache> cache;
    if (ColumnCache::usable(p, mode))
        cache.emplace(p, mode, profile);
    Scanner scan(p, mode, profile, cache ? &*cache : nullptr);
    for (int i = 1; i < w.ns; ++i) {
        const size_t a = static_cast<size_t>(i), b = a + 1;
        scan.seed(w.mx[a], w.my[a]);
        scan.seed(0.5 * (w.mx[a] + w.mx[b]), 0.5 * (w.my[a] + w.my[b]));
    }
    scan.complete();
    scan.finish();
    TESSAM_ClearMarks(p);
}

void POIPASS(TESSAM_Program &p, int profile) {
    const TESSAM_FlightProfile &f = p.flightProfiles()[static_cast<size_t>(profile)];
    for (int r = 1; r <= p.cs.nPoints; ++r) {
        const TESSAM_Point &pt = p.cs.points[static_cast<size_t>(r)];
        const double z = p.cs.pointElevation[static_cast<size_t>(r)];
        double e = FLTEVENT(p, 1, profile, pt.x, pt.y, z);
        const int j = closestPoint(f, p.fw.closestS);
        const double speed = f.seg[static_cast<size_t>(j - 1)].speed;
        const double power = f.seg[static_cast<size_t>(j - 1)].power;
        if (p.switches.counting) {
            const double level = e > 0 ? 10.0 * std::log10(e) : 0.0;
            if (level < p.run.threshold)
                continue;
            if (p.switches.timeAbove) {
                const double keepEnergy = p.fw.eventEnergy, keepSlant = p.fw.closestSlant,
                             keepAlt = p.fw.closestAlt;
                e = FLTEVENT(p, 0, profile, pt.x, pt.y, z);
                p.fw.eventEnergy = keepEnergy;
                p.fw.closestSlant = keepSlant;
                p.fw.closestAlt = keepAlt;
            }
        }
        if (p.record)
            p.record->points.push_back(
                {r, e, power, speed, p.fw.eventEnergy, p.fw.closestSlant, p.fw.closestAlt});
        else if (p.run.paFlag)
            LOADEM(p, r, e, profile, power, speed);
        else
            UPFLSP(p, r, e, profile, power, speed);
    }
}

void FLYOVER(TESSAM_Program &p, int aircraft, int profile) {
    FLYPATH(p, aircraft, profile);
    if (p.fw.takeoffRoll)
        SORSETUP(p, aircraft, profile);
    const TESSAM_Switches &s = p.switches;
    if (s.computeGrid) {
        GRIDPASS(p, 1, profile);
        if (s.numberAbove)
            NACOMPL(p, profile, 0);
        if (s.timeAbove)
            TACOMPL(p, profile, 0);
    }
    if (s.computePoints)
        POIPASS(p, profile);
}

} // namespace tessam
