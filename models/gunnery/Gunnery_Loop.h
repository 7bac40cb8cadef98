#pragma once
// Brisan's calculation loop: at every receiver of the output grid and at every point of interest it
// sums over the firing points the band energy that reaches the receiver, each burst weighted by its
// probability and shaped by the weapon's directivity, the path's terrain and ground, spherical
// spreading and air absorption (GUNLOOP, POILEV). With the maximum-level switch it keeps the highest
// single-event level instead. The firing geometry is SRCGEOM, the directivity DIRECTIV.

#include "Gunnery_OutputGrid.h"
#include "Gunnery_PathLevel.h"
#include "Gunnery_Types.h"

#include <ModelCommon_Threads.h>
#include <string>
#include <vector>

namespace gunnery {

// Receiver height above the terrain, for grid nodes and points of interest alike, metres.
inline constexpr float kReceiverHeight = 1.5f;
// Samples of each path profile.
inline constexpr int kProfileSamples = 100;

// Everything one Brisan run has read and prepared before the loop. The loop's threads share it and
// only read it; what they change lives in each thread's LoopWork.
struct BrisanRun {
    bool maximumLevel = false;
    Grid elevation;
    Grid flow;
    GridReference reference;
    Target target;
    std::vector<FiringPoint> firingPoints;
    std::vector<PointOfInterest> points;
    Directivity directivity;
    std::vector<Band> bands;
    GridInterpMemory interp;
};

// Firing geometry of a receiver at (xr, yr), hr above the terrain, seen from a firing point at
// (xk, yk) and altitude zk firing along heading and dive (degrees) with an azimuth offset (degrees):
// the off-axis angle gamma and roll angle beta (radians) and the slant range R (metres).
struct FiringGeometry {
    float gamma = 0.0f;
    float beta = 0.0f;
    float R = 0.0f;
};
FiringGeometry SRCGEOM(const Grid &elevation, float xr, float yr, float xk, float yk, float hr, float zk,
                       float heading, float dive, float offset, GridInterpMemory &memory);

// Directivity in dB at off-axis angle gamma and roll angle beta.
float DIRECTIV(const Directivity &d, float gamma, float beta);

// Per-path work storage, allocated once per loop.
struct LoopWork {
    std::vector<ProfilePoint> prof = std::vector<ProfilePoint>(kProfileSamples);
    std::vector<ProfilePoint> gnd = std::vector<ProfilePoint>(kProfileSamples);
    std::vector<float> excess;
    std::vector<float> frequencies;
    PathWork path;
    // The no-data memory of the terrain lookups; every receiver starts from the run's `interp`, so
    // that its value does not depend on which receivers were computed before it.
    GridInterpMemory interp;
};

// One work area per thread, sized for the run's bands.
LoopWork PrepareLoopWork(const BrisanRun &run);

// Band energy of firing point fp at the receiver (x, y): the sum over bands of
// 10^((level + spreading + weight + excess - absorption * R)/10).
float pairEnergy(const BrisanRun &run, const FiringPoint &fp, float x, float y, LoopWork &work);

// Levels at the points of interest, without a distance cutoff, on `threads` threads.
std::vector<float> POILEV(const BrisanRun &run, int threads = model::ThreadCount());

// Fills the NX x NY grid G (i varying fastest) over the elevation grid's extent, skipping firing
// points farther than RMAX from a node, computes the point levels and writes the output file.
// The receivers are shared among `threads` threads, a column at a time; each receiver sums its
// firing points in their order, so G is the same for every thread count. The progress line of each
// column is written once the columns before it are done.
void GUNLOOP(const BrisanRun &run, float RMAX, std::vector<float> &G, int NX, int NY,
             const std::string &outputName, int threads = model::ThreadCount());

} // namespace gunnery
