#pragma once
// The track stage: the noise of the missions flown along the training routes. Walks every MTR
// operation set and entry, turns the counts into the metric's time weight, finds the effective
// altitudes at the track points, hands each segment to its segment routine, merges the result into
// the output grid and fills the per-segment tables (and, for a specific point, its contributor list).

#include "RIV_State.h"

namespace rivvel {

// grid: the output grid (nx x ny levels in dB); pointIndex 0 for the grid pass, k for specific point k
// (then grid is 1 x 1).
void TRKMAP(Run &run, LevelGrid &grid, int pointIndex);

} // namespace rivvel
