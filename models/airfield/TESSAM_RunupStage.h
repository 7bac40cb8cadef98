// The run-up stage on every core. Each run-up segment is computed by a worker thread on the
// worker's own copy of the program, which records what the segment adds to the receptor grid and
// to the points of interest, and the lines it writes. The main program takes the segments in run
// order: it replays each one's lines and folds its additions into its own tables and ranked lists,
// so that every receptor sums its segments in the same order whatever the thread count. A worker's
// copy is never shared with another thread. A stage of fewer segments than threads runs on one
// worker, whose grid passes share their rows among the threads (each row computed on its own copy of
// the source, the worker's grid added to on the worker's thread alone).
#pragma once

#include <string>
#include <vector>

namespace tessam {

struct TESSAM_Program;

// One item of the run-up stage, in run order: the preparation of an aircraft's static noise data
// (profile 0), or one segment of a run-up profile on its pad (pad 0 when the profile's pad is not
// found, which ends the run) with the progress lines written before it is computed. A profile
// whose pad is not found has one item of segment 0.
struct TESSAM_RunupItem {
    int aircraft = 0;
    int profile = 0;
    int pad = 0;
    int segment = 0;
    std::string consoleLine, logLine;
};

// Computes the items on `threads` threads and folds them into `p` in their order. An item that
// ends the run does so once the lines of every earlier item are written.
void TESSAM_RunupStage(TESSAM_Program &p, const std::vector<TESSAM_RunupItem> &items, int threads);

} // namespace tessam
