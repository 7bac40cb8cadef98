// The flight-noise driver FLYOVER and its two receptor passes: the grid pass, which computes the
// event only at the grid nodes inside the profile's noise footprint, by scanning outwards from the
// flight path until a nautical mile of negligible nodes and then closing the footprint around every
// node above the cut-off that the scans left open, and the point-of-interest pass.
#pragma once

namespace tessam {

struct TESSAM_Program;

void FLYOVER(TESSAM_Program &p, int aircraft, int profile);
void GRIDPASS(TESSAM_Program &p, int mode, int profile);
void POIPASS(TESSAM_Program &p, int profile);

} // namespace tessam
