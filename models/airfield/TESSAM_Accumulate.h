// Receptor accumulation: folds each profile's event values into the receptor grid (sums, maxima,
// or per-profile events for the number-above and time-above metrics, evaluated after the pass),
// and into the totals and ranked contributor lists of the points of interest.
#pragma once

#include "TESSAM_Data.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tessam {

// How a receptor's layer takes a new value: added to it, or the larger of the two kept.
enum class TESSAM_GridRule { Sum, Largest };

inline double TESSAM_Combine(TESSAM_GridRule rule, double held, double value) {
    return rule == TESSAM_GridRule::Largest ? std::max(held, value) : held + value;
}

// The rule by which layer 1 takes a profile's values (and a worker's recorded additions).
inline TESSAM_GridRule TESSAM_Layer1Rule(const TESSAM_Switches &s) {
    return !s.counting && s.keepLargest ? TESSAM_GridRule::Largest : TESSAM_GridRule::Sum;
}

// The layer a flight pass adds to and marks: layer 2 for the counting metrics, else layer 1.
inline std::vector<double> &TESSAM_PassValues(TESSAM_Program &p) {
    return p.switches.counting ? p.grid.layer2 : p.grid.layer1;
}

// Where a flight pass adds its values, decided once for the pass from the metric: layer 1 with
// the metric's rule (and the worker's record of what it adds), or for the counting metrics layer
// 2, which sums the event's exposure or keeps its largest value. A node the pass has computed is
// marked by the sign of its layer's value until TESSAM_ClearMarks, or, in a worker without layer 1,
// by its pass mark.
class TESSAM_PassLayer {
public:
    explicit TESSAM_PassLayer(TESSAM_Program &p)
        : layer_(TESSAM_PassValues(p).data()),
          passMarks_(p.switches.counting || p.grid.passMarks.empty() ? nullptr : p.grid.passMarks.data()),
          rule_(!p.switches.counting         ? TESSAM_Layer1Rule(p.switches)
                : p.switches.exposureCounted ? TESSAM_GridRule::Sum
                                             : TESSAM_GridRule::Largest),
          record_(p.switches.counting || !p.record || !p.record->keepsGrid ? nullptr : &p.record->grid),
          marked_(p.marked) {}

    bool marked(size_t k) const { return passMarks_ ? passMarks_[k] != 0 : layer_[k] < 0; }

    // Adds the value of node k (index in the receptor grid) and marks the node.
    void addAndMark(size_t k, double value) {
        if (passMarks_) {
            passMarks_[k] = 1;
        } else {
            double &held = layer_[k];
            held = -TESSAM_Combine(rule_, held, value);
        }
        if (record_)
            record_->push_back({k, value});
        marked_.push_back(k);
    }

private:
    double *layer_;
    uint8_t *passMarks_;
    TESSAM_GridRule rule_;
    TESSAM_GridAdditions *record_;
    TESSAM_NodeRuns &marked_;
};

// Coordinates of the receptor grid's nodes (1-based column and row).
inline double TESSAM_NodeX(const TESSAM_Run &run, int ix) {
    return run.xmin + (ix - 1) * static_cast<double>(run.dx);
}
inline double TESSAM_NodeY(const TESSAM_Run &run, int iy) {
    return run.ymin + (iy - 1) * static_cast<double>(run.dy);
}

// Mode 1 for flight passes, which mark the node for the rest of the profile's pass.
void GRIDUPD(TESSAM_Program &p, int mode, int ix, int iy, double value);
void TESSAM_ClearMarks(TESSAM_Program &p);
void GRIDNODE(const TESSAM_Program &p, int ix, int iy, double &x, double &y, double &z);
// Source 0: the flight profile `profile`; otherwise a run-up segment with its operations.
void NACOMPL(TESSAM_Program &p, int profile, int source, double day = 0, double evening = 0,
             double night = 0);
void TACOMPL(TESSAM_Program &p, int profile, int source, double day = 0, double evening = 0, double night = 0,
             double duration = 0);
void UPFLSP(TESSAM_Program &p, int point, double value, int profile, double power, double speed);
void LOADEM(TESSAM_Program &p, int point, double value, int profile, double power, double speed);

} // namespace tessam
