#pragma once
// The operating-area mask: for one MOA operation set and one flight altitude, the receiver-grid cells
// over which the set's aircraft may fly (the union of the set's areas whose band holds the altitude,
// less the avoidance discs whose ceiling lies above it). The figures are drawn on an off-screen bitmap
// and read back; a failure of the bitmap kit stops the run rather than leave an all-clear mask.

#include "RIV_Polygon.h"
#include "RIV_State.h"
#include "offbitmap.h"

namespace rivvel {

// What the mask of MOA operation set setIndex (1-based) at altitude h is drawn from: one entry per
// area of the set, set when the area is filled, then one per avoidance area, set when its disc is cut
// out. Two altitudes with the same layers have the same mask.
std::vector<char> MaskLayers(const Run &run, int setIndex, double h);

// Fills mask (nx x ny of the run's grid, row 1 at Lower Y) for MOA operation set setIndex (1-based) at
// altitude h. scratch is a reusable buffer for the read-back.
void MOAMASK(const Run &run, offbitmap::Kit &kit, Mask &mask, int &nx, int &ny, int setIndex, double h,
             std::vector<int32_t> &scratch);

} // namespace rivvel
