// Receptor accumulation: folds each profile's event values into the receptor grid (sums, maxima,
// or per-profile events for the number-above and time-above metrics, evaluated after the pass),
// and into the totals and ranked contributor lists of the points of interest.
#pragma once

#include <cstddef>

namespace tessam {

struct TESSAM_Program;

// Mode 1 for flight passes, which mark the node for the rest of the profile's pass.
void GRIDUPD(TESSAM_Program &p, int mode, int ix, int iy, double value);
bool TESSAM_NodeMarked(const TESSAM_Program &p, int ix, int iy);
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
