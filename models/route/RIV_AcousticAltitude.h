#pragma once
// The effective acoustic altitude of a mission at one track point: the single height whose pass gives
// the exposure of the mission's altitude distribution (in 50-ft bins between the point's floor and a
// ceiling), and the daily operations that exceed the threshold level near the route centreline.

#include "RIV_State.h"

namespace rivvel {

// Distance at which the mission's exposure table (with the speed correction) reaches level R.
double DISTATLEVEL(const Run &run, const Mission &m, double R);

// mission is 1-based; floor and ceiling are rounded to 50 ft in place; alt and x are returned.
void EAA(bool halfWidthSwitch, Run &run, int mission, int &floor, int &ceiling, double &alt,
         const Options &opt, double N, double sigmaEA, double &x);

} // namespace rivvel
