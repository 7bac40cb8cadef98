#include "TESSAM_RunupStage.h"

#include "TESSAM_Data.h"
#include "TESSAM_Event.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Output.h"
#include "TESSAM_Runup.h"
#include "TESSAM_Setup.h"
#include "TESSAM_StageRing.h"

#include <algorithm>

namespace tessam {

namespace {

// Computes one item on the worker's program `w`. Every item starts from the aircraft's static noise
// data prepared afresh, so that no segment depends on which segments the worker computed before it.
void computeItem(TESSAM_Program &w, const TESSAM_RunupItem &item, const TESSAM_StageStart &start,
                 bool gridInPlace, TESSAM_ItemResult &result) {
    result.record.keepsGrid = !gridInPlace;
    // A segment adds to each receptor at most once in its grid pass (a counting metric may add once
    // more), so its record is sized once instead of growing (and its storage goes on to a later
    // item through the stage's record pool).
    if (item.profile && !gridInPlace)
        result.record.grid.reserve(w.grid.nodes());
    TESSAM_ComputeItem(w, start, result, [&] {
        STATPREP(w, item.aircraft);
        if (item.profile) {
            if (!item.pad)
                ERRMSG(w, kComputeError, 0, "Runup Pad ID not found among runup profiles");
            PADHDG(w, item.profile, item.pad);
            w.out->console(item.consoleLine);
            w.out->log(item.logLine);
            RUNUPSEG(w, item.aircraft, item.profile, item.segment);
        }
    });
}

// Folds one computed item into the main program.
void commitItem(TESSAM_Program &p, const TESSAM_RunupItem &item, TESSAM_ItemResult &result) {
    TESSAM_CommitItem(p, item.profile != 0, result, [&] {
        // The ranked lists take each point's own source evaluation with the value.
        for (const TESSAM_RunupPoiEvent &e : result.record.runupPoints) {
            p.src.slant = e.slant;
            p.src.angleDeg = e.angleDeg;
            p.src.energy = e.energy;
            UPRUSP(p, e.point, e.value, item.profile, item.segment);
        }
    });
}

} // namespace

void TESSAM_RunupStage(TESSAM_Program &p, const std::vector<TESSAM_RunupItem> &items, int threads) {
    if (items.empty())
        return;
    TESSAM_DecideSwitches(p);
    // A profile's segments are its items in a row; each segment's pass takes its profile's share.
    int withOperations = 0, last = 0;
    for (const TESSAM_RunupItem &item : items) {
        if (!item.segment || item.profile == last)
            continue;
        const TESSAM_StaticProfile &sp = p.staticProfiles()[static_cast<size_t>(item.profile)];
        bool operates = false;
        for (int s = 0; s < sp.nSegments; ++s) {
            const TESSAM_StaticSegment &seg = sp.seg[static_cast<size_t>(s)];
            operates = operates || seg.day + seg.evening + seg.night > 0;
        }
        withOperations += operates;
        last = item.profile;
    }
    p.metric.runupCutoff = TESSAM_CutoffShare(p.metric, withOperations);
    // Fewer segments than threads: one worker takes the items in turn and shares each segment's
    // grid pass among the threads instead, which keeps every thread busy.
    const size_t segments = static_cast<size_t>(
        std::count_if(items.begin(), items.end(), [](const TESSAM_RunupItem &item) { return item.segment; }));
    const bool nodesShared = segments < static_cast<size_t>(threads);
    std::vector<std::unique_ptr<TESSAM_Program>> workers =
        TESSAM_MakeWorkerCopies(p, items.size(), nodesShared ? 1 : threads, true);
    TESSAM_LentLayer lent(p, workers.size() == 1 ? workers.front().get() : nullptr);
    if (nodesShared)
        workers.front()->nodeThreads = threads;
    // One worker computes every segment in the stage's order, starting from the program's own
    // layer 1 (as the flight stage's one worker does): its layer 1 ends as the folds would leave the
    // program's, so it is taken whole at the end instead of recording and folding every addition.
    const bool gridInPlace = workers.size() == 1;
    const TESSAM_StageStart start(p);
    TESSAM_RunStageItems<TESSAM_ItemResult>(
        p, workers, items,
        [&](TESSAM_Program &w, const TESSAM_RunupItem &item, TESSAM_ItemResult &r) {
            computeItem(w, item, start, gridInPlace, r);
        },
        [&](const TESSAM_RunupItem &item, TESSAM_ItemResult &r) { commitItem(p, item, r); });
    lent.takeBack();
    TESSAM_ReleaseWorkers(workers);
}

} // namespace tessam
