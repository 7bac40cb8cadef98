#pragma once
// Writers of the gunnery models' result files in the suite's tagged grid form (version 4.954): the
// grid of levels over the terrain grid's extent, the target, the points of interest with their
// levels and the firing points with their probability and altitude. Brisan writes one weapon-noise
// grid (WRGUNGRID); Felmark writes a CSEL and a Peak sonic-boom grid (WRBOOMGRID).

#include "Gunnery_Types.h"

#include <string>
#include <vector>

namespace gunnery {

// What a grid file carries besides its values: shared by both writers.
struct GridFileSets {
    GridReference reference; // LRLR and XRYR values for the CART section
    float X0 = 0.0f;         // origin of the terrain grid, metres
    float Y0 = 0.0f;
    const Target *target = nullptr;
    const std::vector<PointOfInterest> *points = nullptr;
    const std::vector<FiringPoint> *firingPoints = nullptr;
};

// Brisan: G holds NX x NY levels with i varying fastest; dxr and dyr are the receiver spacings.
// The firing points are written only when writeFiringPoints is set (the maximum-level switch off).
void WRGUNGRID(const std::string &name, const std::vector<float> &G, int NX, int NY, float dxr, float dyr,
               const std::vector<float> &pointLevels, const GridFileSets &sets, bool writeFiringPoints);

// Felmark: the spacing follows from the terrain grid header so that the grid spans its extent;
// metric is "CSEL" or "Peak".
void WRBOOMGRID(const std::string &name, const std::vector<float> &G, int NX, int NY,
                const std::vector<float> &pointLevels, const std::string &metric, const GridHeader &terrain,
                const GridFileSets &sets);

} // namespace gunnery
