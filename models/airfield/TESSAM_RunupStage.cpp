#include "TESSAM_RunupStage.h"

#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Output.h"
#include "TESSAM_Runup.h"
#include "TESSAM_Setup.h"

#include <ModelCommon_Threads.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace tessam {

namespace {

// What a worker leaves for the main program from one item.
struct ItemResult {
    std::unique_ptr<TESSAM_Output> output;
    std::optional<TESSAM_Stop> stop;
    TESSAM_FlightRecord record;
    int worker = 0;
    // The source as the segment leaves it, which the main program keeps after the stage.
    TESSAM_Source src;
    float groundLastGood = 0;
};

// Computes one item on the worker's program `w`. Every item starts from the same state: the
// aircraft's static noise data prepared afresh and the terrain lookups' last good value of the
// stage's start, so that no segment depends on which segments the worker computed before it.
void computeItem(TESSAM_Program &w, const TESSAM_RunupItem &item, bool logOpen, float groundStart,
                 ItemResult &result) {
    result.output = std::make_unique<TESSAM_Output>(TESSAM_Output::Recording{logOpen});
    w.out = result.output.get();
    // A segment adds to each receptor at most once in its grid pass (a counting metric may add once
    // more), so its record is sized once instead of growing (and keeps that size from one item to
    // the next in its ring slot).
    if (item.profile)
        result.record.grid.reserve(w.grid.layer1.size());
    w.record = &result.record;
    w.groundLastGood = groundStart;
    try {
        STATPREP(w, item.aircraft);
        if (item.profile) {
            if (!item.pad)
                ERRMSG(w, kComputeError, 0, "Runup Pad ID not found among runup profiles");
            PADHDG(w, item.profile, item.pad);
            w.out->console(item.consoleLine);
            w.out->log(item.logLine);
            RUNUPSEG(w, item.aircraft, item.profile, item.segment);
        }
    } catch (const TESSAM_Stop &stop) {
        result.stop = stop;
    }
    result.src = w.src;
    result.groundLastGood = w.groundLastGood;
    w.out = nullptr;
    w.record = nullptr;
}

// Folds one computed item into the main program.
void commitItem(TESSAM_Program &p, const TESSAM_RunupItem &item, ItemResult &result) {
    result.output->replay(*p.out);
    if (result.stop)
        throw *result.stop;
    if (!item.profile)
        return;
    TESSAM_FoldGrid(p, result.record);
    // The ranked lists take each point's own source evaluation with the value.
    for (const TESSAM_RunupPoiEvent &e : result.record.runupPoints) {
        p.src.slant = e.slant;
        p.src.angleDeg = e.angleDeg;
        p.src.energy = e.energy;
        UPRUSP(p, e.point, e.value, item.profile, item.segment);
    }
    p.src = result.src;
    p.groundLastGood = result.groundLastGood;
}

} // namespace

void TESSAM_RunupStage(TESSAM_Program &p, const std::vector<TESSAM_RunupItem> &items, int threads) {
    if (items.empty())
        return;
    TESSAM_DecideSwitches(p);
    std::vector<std::unique_ptr<TESSAM_Program>> workers = TESSAM_MakeWorkerCopies(p, items.size(), threads);
    const size_t nWorkers = workers.size();
    const bool logOpen = p.out && p.out->logOpen();
    const float groundStart = p.groundLastGood;
    // Results wait for their turn in a ring; the window keeps the ring from being overtaken. Four
    // items a worker: the calling thread commits between items of its own, and the others go on.
    const size_t window = 4 * nWorkers;
    std::vector<ItemResult> ring(window);
    int lastWorker = -1;
    model::OrderedParallel(
        static_cast<int>(nWorkers), items.size(), window,
        [&](int worker, size_t i) {
            ItemResult &r = ring[i % window];
            TESSAM_ReuseSlot(r);
            r.worker = worker;
            computeItem(*workers[static_cast<size_t>(worker)], items[i], logOpen, groundStart, r);
        },
        [&](size_t i) {
            ItemResult &r = ring[i % window];
            commitItem(p, items[i], r);
            lastWorker = r.worker;
            TESSAM_ReuseSlot(r);
        });
    // The static noise data of the last aircraft stay in place for what follows the stage.
    if (lastWorker >= 0)
        p.energy = workers[static_cast<size_t>(lastWorker)]->energy;
    // The copies are released side by side too: each holds a whole case.
    model::ParallelFor(static_cast<int>(nWorkers), nWorkers, [&](int, size_t w) { workers[w].reset(); });
}

} // namespace tessam
