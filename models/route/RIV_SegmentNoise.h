#pragma once
// The noise of one straight route segment flown by one mission, in four variants: operations on the
// centreline (finite-segment exposure), operations spread across a route of constant width (lateral
// profiles), spread across a route whose width changes (dispersion sum per receiver), and the maximum
// level from the nearest route edge. Each returns the segment's centreline energy E as well; a leg of no
// length (LegHasNoLength) gives E and reaches no receiver.

#include <array>

#include "RIV_SegmentGeometry.h"
#include "RIV_State.h"

namespace rivvel {

// What every segment routine needs besides its own arguments.
struct SegmentContext {
    const Run &run;
    const Mission &mission;
    const NoiseDataset &ds;
    const ReceiverGrid &rg;
};

using Profile201 = std::array<double, 201>;

// grid: nx x ny levels (dB), x fastest, matching rg.
void SELTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
            const Options &opt, std::vector<float> &grid, double &E, double w);
void DISPTRK(const SegmentContext &sc, double x1, double y1, double x2, double y2, double h, double sigmaL,
             double sigmaR, const Options &opt, std::vector<float> &grid, double &E, double w);
void VARTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
            double sL1, double sR1, double sL2, double sR2, const Options &opt, std::vector<float> &grid,
            double &E, double w);
void LmaxTRK(const SegmentContext &sc, double x1, double y1, double h1, double x2, double y2, double h2,
             double L1, double R1, double L2, double R2, const Options &opt, std::vector<float> &grid,
             double &E);
void LATPROFILE(const SegmentContext &sc, double h, double sigma, double w, Profile201 &P,
                const Options &opt);

// Onset-rate adjustment of a rate-adjusted metric (0 otherwise) for height h, lateral offset y and the
// exposure level L before lateral attenuation.
double TrackOnset(const SegmentContext &sc, const Options &opt, double h, double y, double L);

} // namespace rivvel
