#pragma once
// Results at named places: bilinear sampling of a grid at the specific points or the avoidance area
// centres into one slot of their result records, and the operating-area part of a specific point's
// contributor list, which is then ranked loudest first.

#include <algorithm>
#include <vector>

#include "RIV_Io.h"
#include "RIV_LevelTables.h"
#include "RIV_State.h"

namespace rivvel {

// Samples grid (nx x ny, x fastest, node (i, j) at (Left X + (i-1) dx, Lower Y + (j-1) dy)) at every
// record's place; slot >= 1 writes the record's value for that operation set, slot <= 0 its total.
template <class T, class Alloc>
void SPECPTLEV(const CaseValues &cv, const std::vector<T, Alloc> &grid, int nx, int ny,
               std::vector<PlaceResult> &recs, int slot) {
    for (PlaceResult &p : recs) {
        int i = Trunc((p.x - cv.leftX) / cv.dx) + 1;
        int j = Trunc((p.y - cv.lowerY) / cv.dy) + 1;
        i = std::clamp(i, 1, std::max(nx - 1, 1));
        j = std::clamp(j, 1, std::max(ny - 1, 1));
        int i2 = std::min(i + 1, nx), j2 = std::min(j + 1, ny);
        double x1 = cv.leftX + (i - 1) * cv.dx, x2 = x1 + cv.dx;
        double y1 = cv.lowerY + (j - 1) * cv.dy, y2 = y1 + cv.dy;
        auto g = [&](int a, int b) {
            return static_cast<double>(grid[static_cast<std::size_t>(b - 1) * nx + (a - 1)]);
        };
        double v;
        BILIN(p.x, p.y, x1, x2, y1, y2, g(i, j), g(i, j2), g(i2, j), g(i2, j2), v);
        if (slot >= 1 && slot <= MaxSetSlots)
            p.set[slot] = v;
        else if (slot <= 0)
            p.total = v;
    }
}

// Appends one contributor per MOA operation set for specific point k (1-based) and ranks the list.
void SPECPTRES(Run &run, int k);

} // namespace rivvel
