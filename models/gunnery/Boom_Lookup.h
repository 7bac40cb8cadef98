#pragma once
// Lookup of a ground point in the arrival mesh and interpolation of the peak overpressure there.
// The mesh cells are irregular quadrilaterals (their corners are ray arrivals), so FINDCELL searches
// the cells' bounding boxes, and MATINV fits the bilinear form p = c1 + c2 x + c3 y + c4 x y through
// the cell's four corners by inverting the 4 x 4 corner matrix with LAPACK.

#include "Boom_Geometry.h"

namespace gunnery {

// The four corner nodes of a cell, in the order (k,l), (k+1,l), (k+1,l+1), (k,l+1).
struct CellCorners {
    size_t node[4] = {0, 0, 0, 0};
};

// Finds the cell whose box holds (x, y), bounds included: the nearest cell by box-normalised
// distance to its centre, else the first of its eight neighbours (and itself) that holds the point.
bool FINDCELL(const ArrivalMesh &mesh, float x, float y, CellCorners &corners);

// Bilinear interpolation of the overpressure at (x, y) over the corners; a result outside the
// corners' range (or not a number) is replaced by their mean. A singular corner matrix stops the run
// with "error with matrix inversion".
float MATINV(const ArrivalMesh &mesh, float x, float y, const CellCorners &corners);

} // namespace gunnery
