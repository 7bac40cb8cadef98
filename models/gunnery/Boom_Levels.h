#pragma once
// Adds one firing point's sonic boom to Felmark's results at every node of the output grid
// (BOOMGRID) and at every point of interest (BOOMPOI): the probability-weighted C-weighted sound
// exposure (CSEL) energy sum and the running maximum of the peak level. The CSEL of a boom follows
// from its peak level by a linear fit.

#include "Boom_Lookup.h"
#include "Gunnery_Types.h"

#include <ModelCommon_Threads.h>

#include <vector>

namespace gunnery {

// Overpressure at the target itself when the projectile stays supersonic and no cell covers it, Pa.
inline constexpr float kTargetOverpressure = 5023.768f;

// What the boom lookups need besides the mesh: the target and the terrain grid's extent.
struct BoomFrame {
    float targetX = 0.0f;
    float targetY = 0.0f;
    GridHeader terrain;
};

// Peak overpressure at the map position (px, py) for the firing point at xf in the attack frame of
// attack angle a (radians).
float boomOverpressure(const ArrivalMesh &mesh, const BoomFrame &frame, float px, float py, float xf,
                       float a);

// Adds the boom at one ground point to its energy sum E and peak level K, with probability P.
void addBoom(float p, float P, float &E, float &K);

// Every node of the NX x NY output grid (E and K with i varying fastest), the grid's rows shared
// among `threads` threads. Each node takes one boom, so the result is the same for any count.
void BOOMGRID(const ArrivalMesh &mesh, const BoomFrame &frame, std::vector<float> &E, std::vector<float> &K,
              int NX, int NY, float xf, float a, float P, int threads = model::ThreadCount());

// Every point of interest.
void BOOMPOI(const ArrivalMesh &mesh, const BoomFrame &frame, const std::vector<PointOfInterest> &points,
             std::vector<float> &E, std::vector<float> &K, float xf, float a, float P);

} // namespace gunnery
