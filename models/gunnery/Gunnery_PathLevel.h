#pragma once
// The excess level of one weapon-noise path between a firing point and a receiver. The terrain and
// the ground's flow resistivity are sampled along the straight line between them (PROFSAMP); the
// governing terrain points classify the path as flat, hill or valley; the model of that class runs
// once for soft and once for hard ground, and the two results are blended by where each kind of
// ground lies along the path (GNDMIX). Single precision throughout.

#include "Gunnery_Diffraction.h"
#include "Gunnery_Ground.h"
#include "Gunnery_Types.h"

#include <vector>

namespace gunnery {

// The value GRIDINTERP returns in place of a no-data value: the last valid interpolation result,
// shared by every grid and every call of a run, 0 at its start.
struct GridInterpMemory {
    float last = 0.0f;
};

// Horizontal position in the frame of the terrain grids, metres.
struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

// Bilinear grid value at (X, Y). Outside the grid the value of the nearest edge is continued; a
// result of 1e20 or more (no data) is replaced by the remembered value.
float GRIDINTERP(const Grid &grid, float X, float Y, GridInterpMemory &memory);

// Samples N points from A to B: PROF gets (distance, elevation) from the elevation grid, GND gets
// (distance, flow resistivity) from the flow-resistivity grid.
void PROFSAMP(const Grid &elevation, const Grid &flow, Point2 A, Point2 B, ProfilePoint *PROF,
              ProfilePoint *GND, int N, GridInterpMemory &memory);

// Largest and smallest height of the terrain P(1..n) above the straight line from the first point
// raised by H1 to the last raised by H2, and their 1-based indices.
struct LosExtremes {
    float EMAX = 0.0f;
    float EMIN = 0.0f;
    int IMAX = 1;
    int IMIN = 1;
};
LosExtremes LOSEXT(const ProfilePoint *P, int n, float H1, float H2);

// Blend of the soft-ground level LSOFT and the hard-ground level LHARD over the M samples at the
// distances DIST, flagged 1 (hard) or 0 (soft), for source and receiver heights HS and HR.
float GNDMIX(const float *DIST, const int *FLAG, int M, float HS, float HR, float LSOFT, float LHARD);

// Path classes as PATHLEV finds them.
enum class PathClass { flat = 1, hill = 2, valley = 3 };

// Reusable work storage of PATHLEV, so that the loop allocates nothing per path.
struct PathWork {
    std::vector<float> dist;
    std::vector<int> flag;
    ImpedanceCache impedance;
};

// Excess level LEVK(1..K) in dB of the path from firing point A to receiver B over the profiles
// PROF(1..N) and GND(1..M); HS and HR are the heights of source and receiver above the terrain at
// each end. Returns the class the path was evaluated as.
PathClass PATHLEV(Point2 A, Point2 B, const ProfilePoint *PROF, int N, const ProfilePoint *GND, int M,
                  float HS, float HR, float *LEVK, int K, const float *FREQ, PathWork &work);

} // namespace gunnery
