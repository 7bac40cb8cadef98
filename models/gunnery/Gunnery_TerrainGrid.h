#pragma once
// Readers of the terrain grids in the suite's older (1.x) grid form: tagged sections of 4-byte
// little-endian words. Brisan reads the elevation grid (data tag ZALT) and the ground-impedance grid
// (FLOW) whole; Felmark reads only the elevation grid's header to learn its output grid's extent.
// The header's sections (unit, spacing, reference node, counts, reference and USER points, zone)
// are read by the terrain header's reader that the airfield model calls too (SRGF_TerrainHeader.h),
// which holds a file to one unit section before its first length. Every count in a file is checked
// against what remains of it: a damaged file ends the run with a read error naming the file and the
// byte position, never with a crash or a huge allocation.

#include "Gunnery_Types.h"

#include <fortrt.h>

#include <string>

namespace gunnery {

// Searches the open stream unit from its start for the grid's dimensions (NI, NJ) only.
void RDGRIDHDR(fortrt::Unit u, GridHeader &hdr);

// Reads the whole grid of the open, rewound stream unit into grid (header and values) and the
// shared reference values; unitFactor is the caller's metres-per-unit variable, which the unit
// sections set. RDZALT takes the data tag ZALT, RDFLOW the tag FLOW; both accept GRID.
void RDZALT(fortrt::Unit u, float &unitFactor, Grid &grid, GridReference &ref);
void RDFLOW(fortrt::Unit u, float &unitFactor, Grid &grid, GridReference &ref);

// Felmark: opens the named file, reads the header sections into hdr and ref by the rules Brisan's
// readers follow (the reference node's indices as integers or as reals), skips the values.
void RDGRID(const std::string &name, GridHeader &hdr, GridReference &ref);

// Brisan's calling order for one grid file: open, find the dimensions, create the array, rewind,
// read the whole grid, close. dataTag is "ZALT" or "FLOW".
void readTerrainGrid(const std::string &name, const char *dataTag, float &unitFactor, Grid &grid,
                     GridReference &ref);

} // namespace gunnery
