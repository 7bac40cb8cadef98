#pragma once
// Polygon and mask geometry of the operating-area model: the crossing-number point-in-polygon test,
// the distance from a point to a polygon's boundary, a label point inside a polygon, and the distance
// from a grid cell to the nearest marked cell of an integer mask found by square-ring search.

#include <cstdint>
#include <vector>

namespace rivvel {

// Largest polygon the inside test takes.
inline constexpr int PnpolyVertexLimit = 5000;

// Point-in-polygon: result -1 outside, 0 on an edge crossing the vertical through the point, 1 inside.
// More than PnpolyVertexLimit vertices: a warning on the console and the result is left unchanged.
void PNPOLY(double px, double py, const double *x, const double *y, int n, int &result);
// Smallest distance from (px, py) to any edge (closing edge included); 3.4028235e38 for n <= 0.
void POLYDIST(const double *x, const double *y, int n, double px, double py, double &dist);
// A point inside the polygon: the centroid, else the vertex mean, else the vertex nearest the mean.
void POLYLABEL(int n, const double *x, const double *y, double &lx, double &ly);

// An integer mask of nx x ny cells, cell (i, j) at index (j - 1) * nx + (i - 1); 255 marked, 0 clear.
struct Mask {
    int nx = 0, ny = 0;
    std::vector<int32_t> v;
    int32_t at(int i, int j) const { return v[static_cast<std::size_t>(j - 1) * nx + (i - 1)]; }
};

// Distance in feet from cell (i, j) to the nearest marked cell (square cells of side dx); -1 when none.
void MASKDIST(const Mask &mask, double dx, int i, int j, double &dist);
// First marked cell of the square ring of half-width c around (i, j); offset c + 1 when none.
void RINGHIT(int c, int &offset, const Mask &mask, int i, int j, int &col, int &row);

} // namespace rivvel
