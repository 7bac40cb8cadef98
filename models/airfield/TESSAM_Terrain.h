// Terrain grids: the elevation grid and the ground-impedance grid, binary grid files read in two
// passes (node counts first, so the arrays can be sized, then the values and the geometry), and
// GROUND, the bilinear lookup of either grid at a point of the airfield plane.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;
struct TESSAM_TerrainGrid;

// Dimension pass: node counts of both grids (elevation and impedance file of the run).
void TESSAM_TerrainDimensions(TESSAM_Program &p);
// Data pass: values and geometry of both grids; the arrays are sized from the dimension pass.
void TESSAM_TerrainRead(TESSAM_Program &p);

// The grid value at (x, y). Values of 1.0e20 and above stand for missing data (the reader refuses
// values that are not finite numbers):
// the last good value returned by any call is given instead (0 before any). A grid spacing of 0
// is a compute error.
float GROUND(TESSAM_Program &p, const TESSAM_TerrainGrid &grid, float x, float y);

// Where GROUND reads a point: the cell (ii, jj) and the fractions within it. `ok` is false where
// GROUND gives the last good value without reading the grid. The grid spacing must not be 0.
struct TESSAM_GridPlace {
    int ii = 1, jj = 1;
    float fu = 0, fv = 0;
    bool ok = false;
};
TESSAM_GridPlace TESSAM_PlaceOnGrid(const TESSAM_TerrainGrid &grid, float x, float y);
// GROUND's bilinear value at a place (1.0e20 and above: missing data).
float TESSAM_ValueAt(const TESSAM_TerrainGrid &grid, const TESSAM_GridPlace &at);
// Whether two grids have the same nodes, so that a point has one place on both.
bool TESSAM_SameNodes(const TESSAM_TerrainGrid &a, const TESSAM_TerrainGrid &b);

} // namespace tessam
