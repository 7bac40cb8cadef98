#pragma once
// Scattered-point gridding by minimum curvature. ZGRID interpolates irregularly spaced (x, y, z)
// points onto a regular grid with the smoothest surface (least total squared curvature, optionally
// under tension) that honours the data: the fit to the data is weighted far above the curvature,
// so the surface meets each point to a small fraction of the local relief. Nodes farther than a
// search range from every data point are set to the undefined marker. Data taken from a plane
// give that plane at every node, to the rounding of the float result.

#include <cstdint>

// Value given to grid nodes that lie beyond the search range of every data point.
inline constexpr float ZGRID_UNDEFINED = 1.0e35f;

enum ZGRID_Status {
    ZGRID_OK = 0,         // every node holds a value or ZGRID_UNDEFINED
    ZGRID_TOO_SMALL,      // fewer than 3 nodes in a direction: grid left untouched
    ZGRID_BAD_ARGUMENT,   // inconsistent sizes, frame or parameters: grid left untouched
    ZGRID_NO_DATA,        // no usable point inside the frame: every node undefined
    ZGRID_NO_CONVERGENCE, // the iteration did not converge: every node undefined
};

// Grids the points (xp[k], yp[k], zp[k]), k < npts, onto z, a column-major array with leading
// dimensions ldx >= nx and ldy >= ny (node (i, j) at z[i + j*ldx], i along x). Node (i, j) lies at
// (xmin + i*(xmax-xmin)/(nx-1), ymin + j*(ymax-ymin)/(ny-1)). Points outside the frame are ignored.
//
// cay is the tension: 0 gives the pure minimum-curvature surface; larger values pull the surface
// toward a stretched membrane between the data (less overshoot, sharper corners at data points).
// nrng is the search range in grid nodes: a node more than nrng nodes away along x or y from the
// nearest node of every data point gets ZGRID_UNDEFINED. work1 and work2 hold npts entries each.
// A refusal or failure is also reported on standard output, in one line starting "ZGRID:".
ZGRID_Status ZGRID(float *z, int32_t ldx, int32_t ldy, int32_t nx, int32_t ny, float xmin, float ymin,
                   float xmax, float ymax, const float *xp, const float *yp, const float *zp, int32_t npts,
                   float cay, int32_t nrng, float *work1, int32_t *work2);
