/*
 * Tests points against polygons, measures distances to their edges, picks label points, and finds
 * how far a grid cell lies from marked cells. Polygons are parallel x and y arrays whose last
 * vertex joins back to the first. The label search accepts its candidates through the point test.
 * The mask search widens square rings around a cell until one holds a mark, then measures on that
 * ring and some beyond it.
 */
#include "RIV_Polygon.h"

#include <algorithm>
#include <cmath>

#include "RIV_Io.h"

namespace rivvel {

// Counts edges crossed by a ray going up from the point, flipping the sign each time: 1 is inside,
// -1 outside, 0 when a crossing falls exactly on the point.
void PNPOLY(double px, double py, const double *x, const double *y, int n, int &result) {
    if (n > PnpolyVertexLimit) {
        fortrt::write_record(fortrt::star, "0WARNING:" + Int(n, 5) +
                                               " TOO GREAT FOR THIS VERSION OF PNPOLY.RESULTS INVALID");
        // The result keeps the caller's value here, so it must be set before the call; POLYLABEL
        // presets -1 and thus treats such a polygon as a miss.
        return;
    }
    result = -1;
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        double xi = x[i] - px, yi = y[i] - py, xj = x[j] - px, yj = y[j] - py;
        bool mx = xi >= 0.0, nx = xj >= 0.0, my = yi >= 0.0, ny = yj >= 0.0;
        if (!((my || ny) && (mx || nx)) || (mx && nx))
            continue;
        if (my && ny && (mx || nx) && !(mx && nx)) {
            result = -result;
            continue;
        }
        // Height at which the edge passes the point's vertical line; the ends lie on opposite
        // sides of it, so the divisor is not zero.
        double c = (yi * xj - xi * yj) / (xj - xi);
        if (c < 0.0)
            continue;
        if (c == 0.0) {
            result = 0;
            return;
        }
        result = -result;
    }
}

// The distance is unsigned, so a point inside also gets a positive value. A single vertex works as
// an edge of zero length.
void POLYDIST(const double *x, const double *y, int n, double px, double py, double &dist) {
    // The smallest squared distance over the edges, then one square root: the root is monotonic, so
    // this is the smallest of the edges' distances. The foot's parameter is divided out only when it
    // lies inside the edge; otherwise the clamped end is taken as it is.
    double best = 3.4028235e38 * 3.4028235e38;
    const auto edge = [&](int i, int j) {
        double ex = x[j] - x[i], ey = y[j] - y[i];
        double len2 = ex * ex + ey * ey;
        double t = 0.0;
        if (len2 > 0.0) {
            const double along = (px - x[i]) * ex + (py - y[i]) * ey;
            t = along <= 0.0 ? 0.0 : along >= len2 ? 1.0 : along / len2;
        }
        double qx = x[i] + t * ex - px, qy = y[i] + t * ey - py;
        best = std::min(best, qx * qx + qy * qy);
    };
    for (int i = 0; i + 1 < n; ++i)
        edge(i, i + 1);
    if (n > 0)
        edge(n - 1, 0);
    dist = n > 0 ? std::sqrt(best) : 3.4028235e38;
}

void POLYLABEL(int n, const double *x, const double *y, double &lx, double &ly) {
    lx = 0.0;
    ly = 0.0;
    if (n <= 0)
        return;
    double a = 0.0, cx = 0.0, cy = 0.0;
    for (int k = 0; k < n; ++k) {
        int k1 = (k + 1) % n;
        double cross = x[k] * y[k1] - x[k1] * y[k];
        a += cross;
        cx += (x[k] + x[k1]) * cross;
        cy += (y[k] + y[k1]) * cross;
    }
    a *= 0.5;
    int in = -1;
    // A polygon without area has no centroid; the vertex mean serves.
    if (a != 0.0) {
        // The area is signed, so either vertex order gives the same centroid: a square of side 4
        // from the origin has a = 16 and cx = 192 / 96 = 2.
        cx /= 6.0 * a;
        cy /= 6.0 * a;
        PNPOLY(cx, cy, x, y, n, in);
        if (in != -1) {
            lx = cx;
            ly = cy;
            return;
        }
    }
    double mx = 0.0, my = 0.0;
    for (int k = 0; k < n; ++k) {
        mx += x[k];
        my += y[k];
    }
    mx /= n;
    my /= n;
    in = -1;
    PNPOLY(mx, my, x, y, n, in);
    if (in != -1) {
        lx = mx;
        ly = my;
        return;
    }
    // Last resort when centroid and mean both fall outside, as in a crescent: the vertex nearest
    // the mean.
    double best = 10000000.0;
    lx = x[0];
    ly = y[0];
    for (int k = 0; k < n; ++k) {
        double d = std::hypot(x[k] - mx, y[k] - my);
        if (d < best) {
            best = d;
            lx = x[k];
            ly = y[k];
        }
    }
}

namespace {

// True when any cell of the square ring of half-width c around (i, j), indices clamped, is marked.
bool RingHasMark(const Mask &m, int i, int j, int c) {
    int top = std::min(j + c, m.ny), bottom = std::max(j - c, 1);
    int right = std::min(i + c, m.nx), left = std::max(i - c, 1);
    for (int col = left; col <= right; ++col)
        if (m.at(col, top) > 0 || m.at(col, bottom) > 0)
            return true;
    for (int row = bottom; row <= top; ++row)
        if (m.at(left, row) > 0 || m.at(right, row) > 0)
            return true;
    return false;
}

} // namespace

// Searches from the middle of each side towards the corners, so the first hit has the ring's
// smallest offset.
void RINGHIT(int c, int &offset, const Mask &m, int i, int j, int &col, int &row) {
    int top = std::min(j + c, m.ny), bottom = std::max(j - c, 1);
    int right = std::min(i + c, m.nx), left = std::max(i - c, 1);
    auto hit = [&](int cc, int rr) {
        if (m.at(cc, rr) & 1) {
            col = cc;
            row = rr;
            return true;
        }
        return false;
    };
    for (int k = 0; k <= c; ++k) {
        int c1 = std::min(i + k, m.nx), c2 = std::max(std::min(i - k, m.nx), 1);
        int r1 = std::min(j + k, m.ny), r2 = std::max(j - k, 1);
        if (hit(c1, top) || hit(c2, top) || hit(c1, bottom) || hit(c2, bottom) || hit(right, r1) ||
            hit(right, r2) || hit(left, r1) || hit(left, r2)) {
            offset = k;
            return;
        }
    }
    // No hit: one past the corner, with col and row left unchanged.
    offset = c + 1;
}

void MASKDIST(const Mask &m, double dx, int i, int j, double &dist) {
    dist = -1.0;
    // Enough rings to cover the grid from any cell in it; if none holds a mark, dist stays -1.
    int reach = std::max(m.nx, m.ny);
    for (int c = 1; c <= reach; ++c) {
        if (!RingHasMark(m, i, j, c))
            continue;
        int k, col, row;
        RINGHIT(c, k, m, i, j, col, row);
        dist = dx * std::sqrt(double(k) * k + double(c) * c);
        // A marked cell on a later ring can lie nearer than the one found on this ring's side.
        int last = static_cast<int>(1.4 * c) + 1;
        // With c = 5, a corner hit lies 7.07 cells away but ring 6 may hold one at 6, so rings 6
        // to 8 are searched.
        for (int c2 = c + 1; c2 <= last; ++c2) {
            int k2;
            RINGHIT(c2, k2, m, i, j, col, row);
            dist = std::min(dist, dx * std::sqrt(double(k2) * k2 + double(c2) * c2));
        }
        return;
    }
}

} // namespace rivvel
