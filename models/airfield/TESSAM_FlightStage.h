// The flight stage on every core. Each flight profile is computed by a worker thread on the
// worker's own copy of the program; the worker records what the profile adds to the receptor grid
// and to the points of interest, and the lines it writes. The main program then takes the profiles
// in their order: it replays each one's lines and folds its additions into its own tables, so that
// every receptor sums its profiles in the same order whatever the thread count, and the console
// and log read as in a run on one thread. A worker's copy is never shared with another thread.
// A stage on one worker records no grid additions: that worker adds every profile to its own copy
// of layer 1 in the stage's order, which becomes the program's layer 1 at the end. A stage of fewer
// profiles than threads runs on one worker, with copies of the program (its pass helpers) that
// compute its grid passes' columns beside it: each helper on one thread at a time, the worker's
// grid added to on the worker's thread alone.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessam {

struct TESSAM_Program;
struct TESSAM_FlightRecord;
struct TESSAM_EnergySet;

// One item of the flight stage, in run order: the preparation of an aircraft's noise data
// (profile 0), or one of its profiles with the progress lines written before it is computed.
struct TESSAM_FlightItem {
    int aircraft = 0;
    int profile = 0;
    std::string consoleLine, logLine;
};

// Adds what a worker recorded for layer 1 to the main program's layer 1 in the recorded order
// (the larger value where the grid keeps the largest event).
void TESSAM_FoldGrid(TESSAM_Program &p, const TESSAM_FlightRecord &record);

// The workers' copies of `p` for a stage of `items` items on `threads` threads (at most one a item),
// taken side by side before anything is folded into `p`, with no marked receptors of their own.
// The copies read the profile and track tables, the noise tables, the terrain grids and the
// receptor heights of `p` in place, so `p` must outlive them and keep those unchanged; their energy set holds
// only the entries in use (at least entry 1); their ranked-event lists are empty (the main program ranks the
// events), and so is their layer 2 unless the metric counts events (no other metric reads it), and so is
// their layer 1 when there are several (each records what it adds, marking a pass's nodes apart); `p` has its
// whole tables, lists and layers again when the copies are made. With `layerInPlace` and one copy,
// `p`'s layer 1 itself moves into the copy, which adds to it in place of `p` (the stage moves it
// back when the copy is done); `p`'s layer 1 is empty meanwhile.
std::vector<std::unique_ptr<TESSAM_Program>> TESSAM_MakeWorkerCopies(TESSAM_Program &p, size_t items,
                                                                     int threads, bool layerInPlace = false);

// Makes `to` the energy set `from` left, keeping the room `to` has for entries `from` does not
// hold: what the main program takes from the worker of a stage's last item.
void TESSAM_TakeEnergy(TESSAM_EnergySet &to, const TESSAM_EnergySet &from);

// Computes the items on `threads` threads and folds them into `p` in their order. A profile that
// ends the run (a compute error) does so once the lines of every earlier item are written; the
// receptor grid is then left part-way (on one thread, as it was before the stage), as nothing
// reads it after a stop.
void TESSAM_FlightStage(TESSAM_Program &p, const std::vector<TESSAM_FlightItem> &items, int threads);

} // namespace tessam
