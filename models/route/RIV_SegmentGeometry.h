#pragma once
// Geometry and statistics shared by the track segment routines: the receivers a segment can reach (its
// rectangle), the inside test, the closest approach of a receiver to a straight segment with heights
// at its ends, interpolation in a lateral profile, and the normal probability over an interval used to
// spread operations across a route in 500-ft bins.

#include "RIV_State.h"

#include <ModelCommon_Threads.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace rivvel {

constexpr double TrackPi = 3.141592;

// The receivers of one call of the track routines: the grid nodes in the grid pass, or one receiver at
// a specific point (node (1, 1)) in the specific-point pass.
struct ReceiverGrid {
    int nx = 1, ny = 1;
    double x0 = 0.0, y0 = 0.0; // receiver (1, 1) in the frame of the track points
    double dx = 1.0, dy = 1.0;
    bool pointPass = false;
    int threads = 1; // threads sharing the rows of a segment's rectangle
    double X(int i) const { return x0 + (i - 1) * dx; }
    double Y(int j) const { return y0 + (j - 1) * dy; }
};

// A segment's rectangle: five corners (the first repeated) and the receiver index ranges it covers.
struct SegmentBox {
    std::array<double, 5> cx{}, cy{};
    int ilo = 1, ihi = 0, jlo = 1, jhi = 0;
};

void SEGBOX(double x1, double y1, double x2, double y2, double M, const ReceiverGrid &rg, SegmentBox &box);
// Inside test over the n listed points (the closed rectangle lists 5); orientation "CLOCKWISE".
bool INSIDEBOX(int n, const double *x, const double *y, double xr, double yr, std::string_view orientation);

// A leg whose two ends lie at one place (as the deck gives them) flies no distance, so no operation
// on it is heard: the segment routines give its centreline energy as for any leg and reach no
// receiver with it, whatever the route's width or the metric. A leg of any length is computed.
constexpr bool LegHasNoLength(double x1, double y1, double x2, double y2) {
    return x1 == x2 && y1 == y2;
}

// Whether the rectangle covers any receiver (in the specific-point pass, the point).
bool AnyReceiver(const ReceiverGrid &rg, const SegmentBox &box);

// Calls f(i, j, xr, yr) for every receiver the rectangle covers (one test of the point in the
// specific-point pass). A large rectangle's rows are shared among rg.threads threads: f must then
// change nothing but receiver (i, j)'s own cell, which no other call touches.
template <class F> void ForEachReceiver(const ReceiverGrid &rg, const SegmentBox &box, F &&f) {
    if (rg.pointPass) {
        if (INSIDEBOX(5, box.cx.data(), box.cy.data(), rg.x0, rg.y0, "CLOCKWISE"))
            f(1, 1, rg.x0, rg.y0);
        return;
    }
    if (box.jhi < box.jlo || box.ihi < box.ilo)
        return;
    const auto row = [&](int j) {
        for (int i = box.ilo; i <= box.ihi; ++i)
            f(i, j, rg.X(i), rg.Y(j));
    };
    const long long rows = box.jhi - box.jlo + 1;
    if (rg.threads <= 1 || rows * (box.ihi - box.ilo + 1) < SharedLoopReceivers) {
        for (int j = box.jlo; j <= box.jhi; ++j)
            row(j);
        return;
    }
    model::ParallelFor(rg.threads, static_cast<std::size_t>(rows),
                       [&](int, std::size_t r) { row(box.jlo + static_cast<int>(r)); });
}

// Closest approach of receiver (xr, yr) to the segment P1 (height h1) - P2 (height h2).
struct Approach {
    double d1 = 0.0, d2 = 0.0; // 3-D distances to the ends
    double c1 = 0.0, c2 = 0.0; // cosines at the ends
    double t = 0.0;            // foot point parameter
    double cx = 0.0, cy = 0.0, ch = 0.0;
    bool outside = false;
    bool rightSide = false;
    double horizontal = 0.0; // horizontal distance from the foot point to the receiver
};
// L3: the length used (3-D, or horizontal for equal heights).
void ClosestApproach(double x1, double y1, double h1, double x2, double y2, double h2, double L3, double xr,
                     double yr, Approach &a);

// Interpolated value of a 201-value profile at index k with fraction u.
double PROFINTERP(const std::array<double, 201> &P, int len, int k, double u);
// Index k and fraction u of a lateral offset D for PROFINTERP; false when beyond the profile.
bool ProfileIndex(double D, int &k, double &u);

// Probability that a normal offset with mean 0 and standard deviation sigma (at least 100) lies in a..b.
double GAUSSFRAC(double a, double b, double sigma);

// Bin count of the lateral dispersion sum for sigma, optionally limited to 201; always odd.
int DispersionBins(double sigma, bool limit);

} // namespace rivvel
