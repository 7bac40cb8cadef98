#pragma once
// The results part of the Rivvel log: the metric sentences, the operating-area, avoidance-area and
// per-segment track results of the grid pass, one block per specific point with its ranked
// contributors and total, and the closing run log with the start, stop and running times.

#include "RIV_State.h"

namespace rivvel {

// pointIndex 0: the grid report; k >= 1: the report of specific point k.
void WRREPORT(Run &run, int pointIndex);

// Running time of a run from its start and stop clock times: whole minutes and seconds as reported.
void RunningTime(int startH, int startM, int startS, int stopH, int stopM, int stopS, int &minutes,
                 int &seconds);

} // namespace rivvel
