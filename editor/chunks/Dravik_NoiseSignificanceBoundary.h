#pragma once
// The noise significance boundary: the region within 30,000 feet of the case's noise grid and of
// every point of interest, beyond which arrivals and departures add less than 10 dB to the noise
// there. The flight-profile checks ask whether a profile ends inside it and the map draws its
// outline, both often, so the boundary of the current case is kept until the grid box, the plane
// coordinate system or a point of interest changes.

#include "KVCG_Line.h"

#include <cstdint>

// The boundary of the current case in plane coordinates (metres): the grid box grown by the radius
// with quarter-circle corners, united with a circle around every point of interest outside the
// box. Arcs are the turtle cursor's chords (3 degrees, under 3.2 m from the true circle). Empty for
// a case without a grid.
KVCG_Polygon Dravik_GetNoiseSignificanceBoundary();

// 30,000 feet, for messages.
int32_t GetNoiseSignificanceBoundaryRadius_Feet();
