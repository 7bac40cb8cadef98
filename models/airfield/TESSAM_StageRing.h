// The machinery the flight stage and the run-up stage share: each item is computed by a worker on
// its own copy of the program into a slot of a ring of results, and the main program takes the
// results in item order, replaying each one's lines and folding what it added to the receptor grid.
// What a stage adds of its own (the routines an item runs, the fields it hands over) it passes in.
#pragma once

#include "TESSAM_Data.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Output.h"

#include <ModelCommon_Threads.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tessam {

// What a worker leaves for the main program from one item, whatever the stage; a stage's own result
// derives from it.
struct TESSAM_ItemResult {
    std::unique_ptr<TESSAM_Output> output;
    std::optional<TESSAM_Stop> stop;
    TESSAM_FlightRecord record;
    int worker = 0;
    // The source and the terrain lookups' last good value as the item leaves them, which the main
    // program keeps after the stage.
    TESSAM_Source src;
    float groundLastGood = 0;
};

// The storage of the records of a stage's items, handed from a committed item to the next item
// computed: a record grows to about as many entries as the last one's, and growing it afresh for
// every item cost the workers page faults and copies. Only as many records are kept as were ever
// waiting at once, rather than one in every slot of the stage's ring, each nearly as long as the
// receptor grid. Shared by the stage's threads.
class TESSAM_RecordPool {
public:
    // An empty record, with the storage of a returned one when there is one.
    TESSAM_FlightRecord take() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (free_.empty())
            return {};
        TESSAM_FlightRecord record = std::move(free_.back());
        free_.pop_back();
        return record;
    }
    // Takes back the storage of a record that is done with.
    void give(TESSAM_FlightRecord &&record) {
        record.clear();
        const std::lock_guard<std::mutex> hold(lock_);
        free_.push_back(std::move(record));
    }

private:
    std::mutex lock_;
    std::vector<TESSAM_FlightRecord> free_;
};

// Where every item of a stage starts, taken from the main program before anything is folded into it.
struct TESSAM_StageStart {
    bool logOpen = false;  // what the workers' recorders report as the log's state
    float groundStart = 0; // the terrain lookups' last good value
    explicit TESSAM_StageStart(const TESSAM_Program &p)
        : logOpen(p.out && p.out->logOpen()), groundStart(p.groundLastGood) {}
};

// Computes one item on the worker's program `w`: compute() runs with the worker's lines going to
// the result's recorder and its additions to the result's record, from the terrain lookups' value
// of the stage's start, so that no item depends on which items the worker computed before it. A
// stop that ends the run is kept for the item's commit.
template <class Compute>
void TESSAM_ComputeItem(TESSAM_Program &w, const TESSAM_StageStart &start, TESSAM_ItemResult &result,
                        Compute compute) {
    result.output = std::make_unique<TESSAM_Output>(TESSAM_Output::Recording{start.logOpen});
    w.out = result.output.get();
    w.record = &result.record;
    w.groundLastGood = start.groundStart;
    try {
        compute();
    } catch (const TESSAM_Stop &stop) {
        result.stop = stop;
    }
    result.src = w.src;
    result.groundLastGood = w.groundLastGood;
    w.out = nullptr;
    w.record = nullptr;
}

// Folds one computed item into the main program: its lines are replayed, a stop it met ends the run
// here, and an item that computed something (`computed`, false for a preparation of noise data)
// has its grid additions folded, then fold() takes the stage's own results, and the main program
// keeps the item's source and terrain value.
template <class Fold>
void TESSAM_CommitItem(TESSAM_Program &p, bool computed, TESSAM_ItemResult &result, Fold fold) {
    result.output->replay(*p.out);
    if (result.stop)
        throw *result.stop;
    if (!computed)
        return;
    TESSAM_FoldGrid(p, result.record);
    fold();
    p.src = result.src;
    p.groundLastGood = result.groundLastGood;
}

// Runs the items on the workers, compute(worker program, item, result) on any thread and
// commit(item, result) on the calling thread in item order. Results wait for their turn in a ring;
// the window keeps the ring from being overtaken. An item a worker and half as many again, but at
// least four more (or two a worker where that is less): the calling thread commits between items of
// its own, and computes one only while the window has room beyond an item for each of the others,
// so a window of fewer than four more kept it from computing and seemed to slow a stage of four
// workers; every result waiting holds a record nearly as long as the receptor grid, and a deeper
// ring cost each added thread more memory for no time (two items a worker cost 0.7 MiB more an
// added thread at eight threads on a grid of 401 x 401). The noise data of the last item's aircraft
// stay in place in the main program for what follows the stage.
template <class Result, class Item, class Compute, class Commit>
void TESSAM_RunStageItems(TESSAM_Program &p, std::vector<std::unique_ptr<TESSAM_Program>> &workers,
                          const std::vector<Item> &items, Compute compute, Commit commit) {
    const size_t nWorkers = workers.size();
    const size_t window = std::min(2 * nWorkers, nWorkers + std::max<size_t>(4, nWorkers / 2));
    std::vector<Result> ring(window);
    TESSAM_RecordPool records;
    int lastWorker = -1;
    model::OrderedParallel(
        static_cast<int>(nWorkers), items.size(), window,
        [&](int worker, size_t i) {
            Result &r = ring[i % window];
            r = Result{};
            r.record = records.take();
            r.worker = worker;
            compute(*workers[static_cast<size_t>(worker)], items[i], r);
        },
        [&](size_t i) {
            Result &r = ring[i % window];
            commit(items[i], r);
            lastWorker = r.worker;
            records.give(std::move(r.record));
            r = Result{};
        });
    if (lastWorker >= 0)
        TESSAM_TakeEnergy(p.energy, workers[static_cast<size_t>(lastWorker)]->energy);
}

// The program's layer 1 lent to a stage's one worker (TESSAM_MakeWorkerCopies with layerInPlace),
// taken back at takeBack() or however the stage is left.
class TESSAM_LentLayer {
public:
    TESSAM_LentLayer(TESSAM_Program &p, TESSAM_Program *worker) : p_(p), worker_(worker) {}
    TESSAM_LentLayer(const TESSAM_LentLayer &) = delete;
    TESSAM_LentLayer &operator=(const TESSAM_LentLayer &) = delete;
    ~TESSAM_LentLayer() { takeBack(); }
    void takeBack() {
        if (worker_)
            p_.grid.layer1 = std::move(worker_->grid.layer1);
        worker_ = nullptr;
    }

private:
    TESSAM_Program &p_;
    TESSAM_Program *worker_;
};

// Releases the workers' copies side by side: each holds a whole case.
inline void TESSAM_ReleaseWorkers(std::vector<std::unique_ptr<TESSAM_Program>> &workers) {
    model::ParallelFor(static_cast<int>(workers.size()), workers.size(),
                       [&](int, size_t w) { workers[w].reset(); });
}

} // namespace tessam
