#pragma once
// The arrival mesh of one firing point: the part of its ray table in which every trajectory point
// sends rays to the ground, each node a ray's ground arrival point and peak overpressure, each cell
// described by its centre and bounding box for the lookups (FIREGEOM, CELLBOXES). The mesh covers
// the side y >= 0 of the attack axis; the other side is its mirror image.

#include "Boom_Rays.h"
#include "Gunnery_SourceFile.h"

#include <vector>

namespace gunnery {

// Nearest horizontal distance of a firing point to the target, metres.
inline constexpr float kMinimumFiringDistance = 150.0f;

struct ArrivalMesh {
    int N1 = 0; // trajectory points kept (rows)
    int N2 = 0; // rays kept (columns)
    // Node (r, c), 1-based, at index (r-1)*N2 + (c-1).
    std::vector<float> X, Y, DP;
    // Cell (k, l), 1-based over (N1-1) x (N2-1), at index (k-1)*(N2-1) + (l-1).
    std::vector<float> Xc, Yc, Xmin, Ymin, Xmax, Ymax;
    // The box around every cell's box: a point outside it lies in no cell.
    float allXmin = 0.0f, allXmax = -1.0f, allYmin = 0.0f, allYmax = -1.0f;
    float D = 0.0f;
    bool subsonic = false;

    size_t node(int r, int c) const { return static_cast<size_t>((r - 1) * N2 + (c - 1)); }
    size_t cell(int k, int l) const { return static_cast<size_t>((k - 1) * (N2 - 1) + (l - 1)); }
};

// Centre and bounding box of every cell from its four corner nodes.
void CELLBOXES(ArrivalMesh &mesh);

// Builds the mesh of the firing point at (xf, 0, z) in the attack frame. A firing point nearer
// than 150 m to the target writes four lines on the console and stops the run (RunStop).
void FIREGEOM(float xf, float z, float hA, const ProjectileData &projectile, ArrivalMesh &mesh);

} // namespace gunnery
