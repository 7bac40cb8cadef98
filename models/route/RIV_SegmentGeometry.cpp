#include "RIV_SegmentGeometry.h"

#include <algorithm>
#include <cmath>

#include "RIV_Io.h"

namespace rivvel {

void SEGBOX(double x1, double y1, double x2, double y2, double M, const ReceiverGrid &rg, SegmentBox &box) {
    double theta = std::atan2(y2 - y1, x2 - x1);
    if (theta < 0.0)
        theta += 2.0 * TrackPi;
    double c = std::cos(theta), s = std::sin(theta);
    box.cx = {x1 + M * (s - c), x1 - M * (c + s), x2 + M * (c - s), x2 + M * (s + c), 0.0};
    box.cy = {y1 - M * (s + c), y1 + M * (c - s), y2 + M * (s + c), y2 + M * (s - c), 0.0};
    box.cx[4] = box.cx[0];
    box.cy[4] = box.cy[0];
    if (rg.pointPass) {
        box.ilo = box.ihi = box.jlo = box.jhi = 1;
        return;
    }
    int imin = 0, imax = 0, jmin = 0, jmax = 0;
    for (int k = 0; k < 4; ++k) {
        int ci = Nint((box.cx[k] - rg.x0) / rg.dx + 1.0);
        int cj = Nint((box.cy[k] - rg.y0) / rg.dy + 1.0);
        imin = k == 0 ? ci : std::min(imin, ci);
        imax = k == 0 ? ci : std::max(imax, ci);
        jmin = k == 0 ? cj : std::min(jmin, cj);
        jmax = k == 0 ? cj : std::max(jmax, cj);
    }
    box.ilo = std::clamp(imin, 1, rg.nx);
    box.ihi = std::clamp(imax, 1, rg.nx);
    box.jlo = std::clamp(jmin, 1, rg.ny);
    box.jhi = std::clamp(jmax, 1, rg.ny);
    // A rectangle wholly beyond one side of the grid covers no receiver.
    if (imax < 1 || imin > rg.nx || jmax < 1 || jmin > rg.ny) {
        box.ilo = 1;
        box.ihi = 0;
    }
}

bool AnyReceiver(const ReceiverGrid &rg, const SegmentBox &box) {
    if (rg.pointPass)
        return INSIDEBOX(5, box.cx.data(), box.cy.data(), rg.x0, rg.y0, "CLOCKWISE");
    return box.jlo <= box.jhi && box.ilo <= box.ihi;
}

bool INSIDEBOX(int n, const double *x, const double *y, double xr, double yr, std::string_view orientation) {
    if (n < 2)
        return false;
    std::string word = Pad(orientation, 7);
    double dir = word > std::string("COUNTER") ? -1.0 : 1.0;
    int count = 0;
    bool hit = false;
    for (int k = 1; k < n; ++k) {
        double dx = x[k] - x[k - 1];
        if (dx == 0.0)
            continue;
        double t = (xr - x[k - 1]) / dx;
        if (t < 0.0 || t > 1.0)
            continue;
        double ye = y[k - 1] + t * (y[k] - y[k - 1]);
        double sd = dir * dx;
        hit = true;
        if ((yr > ye && sd > 0.0) || (yr < ye && sd < 0.0))
            --count;
        if ((yr <= ye && sd > 0.0) || (yr >= ye && sd < 0.0))
            ++count;
    }
    return hit && count > 1;
}

void ClosestApproach(double x1, double y1, double h1, double x2, double y2, double h2, double L3, double xr,
                     double yr, Approach &a) {
    a.d1 = std::sqrt((xr - x1) * (xr - x1) + (yr - y1) * (yr - y1) + h1 * h1);
    a.d2 = std::sqrt((xr - x2) * (xr - x2) + (yr - y2) * (yr - y2) + h2 * h2);
    // A receiver at an end with no height, or a segment of no length, leaves a cosine undefined: the
    // foot point is then taken at that end.
    if (L3 > 0.0 && a.d1 > 0.0)
        a.c1 = std::clamp((L3 * L3 + a.d1 * a.d1 - a.d2 * a.d2) / (2.0 * a.d1 * L3), -1.0, 1.0);
    else
        a.c1 = 1.0;
    if (L3 > 0.0 && a.d2 > 0.0)
        a.c2 = std::clamp((L3 * L3 - a.d1 * a.d1 + a.d2 * a.d2) / (2.0 * a.d2 * L3), -1.0, 1.0);
    else
        a.c2 = 1.0;
    a.t = L3 > 0.0 ? a.d1 * a.c1 / L3 : 0.0;
    a.cx = x1 + a.t * (x2 - x1);
    a.cy = y1 + a.t * (y2 - y1);
    a.ch = h1 + a.t * (h2 - h1);
    a.outside = (a.cx - x1) * (x2 - a.cx) < 0.0 || (a.cy - y1) * (y2 - a.cy) < 0.0;
    a.rightSide = (yr - y1) * (x2 - x1) - (xr - x1) * (y2 - y1) < 0.0;
    a.horizontal = std::hypot(a.cx - xr, a.cy - yr);
}

bool ProfileIndex(double D, int &k, double &u) {
    double q = D / 500.0;
    double iq = std::floor(q);
    if (!(iq >= 0.0 && iq <= 1.0e6))
        return false;
    k = static_cast<int>(iq) + 1;
    u = q - iq;
    if (u > 0.5) {
        u -= 1.0;
        k += 1;
    }
    return k <= 201;
}

double PROFINTERP(const std::array<double, 201> &P, int len, int k, double u) {
    auto p = [&](int i) { return P[i - 1]; };
    if (k <= 1)
        return p(1) + u * ((p(2) - p(1)) + 0.5 * (u - 1.0) * (p(3) - 2.0 * p(2) + p(1)));
    if (k >= len)
        return p(len) +
               u * ((p(len) - p(len - 1)) + 0.5 * (u - 1.0) * (p(len) - 2.0 * p(len - 1) + p(len - 2)));
    return p(k) + 0.5 * u * (p(k + 1) - p(k - 1)) + 0.5 * u * u * (p(k + 1) - 2.0 * p(k) + p(k - 1));
}

namespace {
// Beyond this many standard deviations exp(-z^2 / 2) is below the smallest double: an interval
// reaching further adds nothing to the fraction.
constexpr double NegligibleZ = 40.0;
// The rule takes two steps per standard deviation, so an interval wider than this (in standard
// deviations) is cut to where the integrand is not zero. No flight geometry comes near it; only a
// cutoff level far below any noise does (a half-width of millions of miles).
constexpr double WidestIntegratedInterval = 10000.0;
} // namespace

double GAUSSFRAC(double a, double b, double sigma) {
    double sg = std::max(sigma, 100.0);
    double za = a / sg, zb = b / sg;
    if (!(zb - za <= WidestIntegratedInterval)) {
        za = std::clamp(za, -NegligibleZ, NegligibleZ);
        zb = std::clamp(zb, -NegligibleZ, NegligibleZ);
    }
    if ((za < -3.0 && zb < -3.0) || (za > 3.0 && zb > 3.0))
        return 0.0;
    int m = std::max(Nint(2.0 * (zb - za)), 4);
    double hz = (zb - za) / m;
    double sum = 0.0;
    for (int k = 0; k <= m; ++k) {
        double z = za + k * hz;
        double f = std::exp(-z * z / 2.0);
        double wgt = (k == 0 || k == m) ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0);
        sum += wgt * f;
    }
    return hz / 3.0 * (1.0 / std::sqrt(2.0 * TrackPi)) * sum;
}

int DispersionBins(double sigma, bool limit) {
    int B = Trunc(std::trunc(sigma) / 125.0) + 41;
    if (limit)
        B = std::min(B, 201);
    if (B % 2 == 0)
        ++B;
    return B;
}

} // namespace rivvel
