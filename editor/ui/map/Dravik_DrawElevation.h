#pragma once
// The map's drawing of the elevation chunk: in data-source mode the grid's area and the sources'
// areas, in grid mode the elevation contours of the built grid (or a box asking for the grid when
// none is up to date). Contour levels are chosen in the case's short-distance units, so one grid
// shows round levels in feet or in metres alike.

#include "Dravik_Chunk_Elevation.h"

#include <cstdint>
#include <vector>

// One contour level of a drawing, in display units.
struct ContourLevelInfoStruct {
    double Value = 0.0;
    bool IsPrimary = false;
};

// The ascending levels strictly between min and max (display units): primary levels at a round
// spacing (1, 2 or 5 times a power of ten) giving about numPrimary of them, and numSecondary evenly
// spaced levels after each primary. A count of primary levels outside 2 to 100 is taken at the
// nearest limit; a range below 1e-6 gives no level.
std::vector<ContourLevelInfoStruct>
Dravik_ComputeElevationContourLevels(double min, double max, int32_t numPrimary, int32_t numSecondary);

void Dravik_DrawElevation(const Dravik_Chunk_Elevation *chunk, Dravik_ChunkDrawContext &context);
