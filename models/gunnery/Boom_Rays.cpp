/*
 * Steps along the straight line from the firing point towards the target and, at each supersonic
 * point, sends out a fan of rays whose ground arrivals and overpressures go into a RayTable.
 * BOOMRAYS takes the azimuths from LOGSPACE and the Mach number from TABINTERP by distance flown,
 * and calls RAYBOOM for each ray that passes the cutoff test. At the end it notes which rows hold
 * rays and how many columns they share, so that a rectangular mesh can be cut from the table.
 */
#include "Boom_Rays.h"

#include <ModelCommon_Angles.h>
#include <ModelCommon_Lengths.h>
#include <algorithm>
#include <cmath>

namespace gunnery {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kAmbientPressure = 101325.0f;
constexpr float kGroundReflection = 1.0f;

// H is in feet, as in the two fits below; callers convert from metres first.
float cutoffMach(float H) {
    return (2.98335e-11f * H + 3.082293e-6f) * H + 1.001545f;
}

float atmosphereG(float H) {
    const float k = H / 1000.0f;
    return 1.999086f + 0.002915534f * k + 3.1345e-5f * k * k;
}

float pressureAmplification(float H) {
    return (2.716447e-12f * H + 1.08878e-6f) * H + 1.0f;
}

} // namespace

// The exponents are evenly spaced, so a = 0, b = 2, n = 3 gives 1, 10, 100. The last value is
// computed from b directly and carries no rounding from the steps.
void LOGSPACE(float *out, float a, float b, int n) {
    for (int k = 1; k < n; ++k) {
        out[k - 1] = std::pow(10.0f, a + static_cast<float>(k - 1) * (b - a) / static_cast<float>(n - 1));
    }
    out[n - 1] = std::pow(10.0f, b);
}

// k is the 1-based upper end of the segment used. With X = 0, 100, 200, x = 150 gives k = 3, and x
// = 250 also keeps k = n = 3, so values outside the table are extrapolated from the end segments.
// X must ascend and n be at least 2.
float TABINTERP(const float *X, const float *Y, float x, int n) {
    int k = 2;
    if (!(x <= X[0] || x < X[1])) {
        k = n;
        for (int m = 2; m <= n; ++m) {
            if (X[m - 1] > x) {
                k = m;
                break;
            }
        }
    }
    return Y[k - 2] + (x - X[k - 2]) * (Y[k - 1] - Y[k - 2]) / (X[k - 1] - X[k - 2]);
}

// Me must be greater than Mc, since E1 divides by their difference; BOOMRAYS leaves its ray loop
// before calling when it is not.
RayArrival RAYBOOM(float theta, float phi, float M, float z, float h, float l, float Kr, float Ks, float Mc,
                   float Me, float B, float secant2) {
    RayArrival r;
    const float H = model::kFeetPerMetre5Single * h;
    const float G = atmosphereG(H);
    const float E1 = std::pow((Me - 1.0f) / (Me - Mc), 1.631854e-6f * H);
    const float E3 = std::pow((Me - Mc) / (Me - 1.0f), 0.22f + 1.3855e-6f * H);
    const float F = G + ((7.815701e-12f * H + 1.8106e-6f) * H + 1.0f - G) * E3;
    const float R = z * F / std::sqrt(Me * Me - 1.0f);
    const float t = std::tan(theta);
    const float psi = std::atan(std::tan(phi) * std::cos(theta) * secant2 / (t + B));
    // With phi at zero psi is zero too and carries no sign, so the dive and Mach angles decide
    // between ahead and behind: 60 degrees of dive at Mach 1.5 adds 41.8 degrees, passes 90 and
    // gives -R.
    if (phi < 0.0001f) {
        r.dx = (std::fabs(theta) + std::asin(1.0f / M) > kPi / 2.0f) ? -R : R;
        r.dy = 0.0f;
    } else {
        // The sign keeps dy from going negative for a positive R, matching the mesh's half plane;
        // a negative psi shows up as a negative dx instead.
        const float s = psi >= 0.0f ? 1.0f : -1.0f;
        r.dx = s * R * std::cos(psi);
        r.dy = s * R * std::sin(psi);
    }
    const float along = z * std::cos(theta) + r.dx * std::sin(theta);
    const float re = std::sqrt(r.dy * r.dy + along * along);
    r.DP = pressureAmplification(H) * E1 * Kr * std::sqrt(kAmbientPressure * kAmbientPressure) *
           std::pow(M * M - 1.0f, 0.125f) * std::pow(re, -0.75f) * std::pow(l, 0.75f) * Ks;
    return r;
}

void BOOMRAYS(float xf, float z0, float hA, float Ks, float l, const float *mach, const float *distance,
              int M, RayTable &table) {
    // Ray azimuths around the flight direction from straight down, crowded towards 89 degrees.
    float q[kRaysPerPoint - 1];
    // q falls from 10^1.92, about 83.2, to 1, so |q - 90| runs from about 6.8 to 89 degrees in
    // shrinking steps. The ray straight down is put in front, which is why q is one shorter than
    // phi.
    LOGSPACE(q, 1.92f, 0.0f, kRaysPerPoint - 1);
    float phi[kRaysPerPoint];
    phi[0] = 0.0f;
    for (int k = 1; k < kRaysPerPoint; ++k) {
        phi[k] = model::Radians(std::fabs(q[k - 1] - 90.0f));
    }

    const float theta = std::atan(z0 / xf);
    const float t = std::tan(theta);
    const float secant2 = 1.0f + t * t;
    table.subsonic = false;
    table.D = 0.0f;
    bool onsetFound = false;
    const float x1 = xf;
    const float z1 = z0;
    for (int i = 1; i <= kTrajectoryPoints; ++i) {
        table.nr[i - 1] = kRaysPerPoint;
        const float frac = static_cast<float>(i - 1) / static_cast<float>(kTrajectoryPoints - 1);
        // The last point is 5 m short of the target in x, still on the line: xf = -1000 and z0 =
        // 500 give t = -0.5 and end at x = -5, z = 2.5. The height therefore stays above zero.
        const float xi = xf - (xf + 5.0f) * frac;
        const float zi = z0 - (z0 + 5.0f * t) * frac;
        const float si = std::hypot(xi - x1, zi - z1);
        const float Mi = TABINTERP(distance, mach, si, M);
        // This also guards the arcsine and the square root of Mi * Mi - 1 below. The row is marked
        // empty, and later points are still tried.
        if (Mi <= 1.0f) {
            table.nr[i - 1] = 0;
            table.subsonic = true;
            continue;
        }
        // Only the first supersonic point sets D, which boomOverpressure uses to shut out
        // positions at or behind xf + D.
        if (!onsetFound) {
            const float mu = std::asin(1.0f / Mi);
            table.D = -z0 * std::tan(mu - theta - kPi / 2.0f);
            onsetFound = true;
        }
        const float h = zi + hA;
        const float H = model::kFeetPerMetre5Single * h;
        const float Mc = cutoffMach(H);
        const float G = atmosphereG(H);
        const float beta = std::sqrt(Mi * Mi - 1.0f);
        const float A = 1.0f / (beta * std::cos(theta));
        for (int j = 1; j <= kRaysPerPoint; ++j) {
            const float B = 1.0f / (beta * std::cos(phi[j - 1]));
            const float C1 = A * (1.0f - B * t);
            const float C2 = A * (t + B);
            const float C3 = secant2 * std::tan(phi[j - 1]) / beta;
            const float Me = std::sqrt(1.0f + C1 * C1 / (C2 * C2 + C3 * C3));
            // The fan ends at the first ray that fails, so failing at j = 1 leaves the row empty.
            // Entries past nr are not written for this row.
            if (Me <= Mc) {
                table.nr[i - 1] = j - 1;
                break;
            }
            const float L = std::sqrt((Me * Me - Mc * Mc) / (Mc * Mc - 1.0f)) * zi * G / Me;
            const RayArrival ray =
                RAYBOOM(theta, phi[j - 1], Mi, zi, h, l, kGroundReflection, Ks, Mc, Me, B, secant2);
            const int at = RayTable::index(i, j);
            table.X[static_cast<size_t>(at)] = xi + ray.dx;
            table.Y[static_cast<size_t>(at)] = ray.dy;
            float p = ray.DP;
            if (ray.dy >= 15.0f * zi) {
                p = kNoBoom;
            }
            // Fades the pressure from full at dy = 0.6 L to zero at dy = L; at 0.8 L the factor is
            // cos(45 degrees) squared, or 0.5.
            if (ray.dy > 0.6f * L) {
                const float c = std::cos((ray.dy / L - 0.6f) * (kPi / 2.0f) / 0.4f);
                p *= c * c;
            }
            // Caps each ray at its inner neighbour's value, because the squared cosine climbs
            // again once dy is beyond L.
            if (j > 1) {
                p = std::min(p, table.DP[static_cast<size_t>(at - 1)]);
            }
            table.DP[static_cast<size_t>(at)] = p;
        }
    }
    table.first = table.last = 0;
    for (int i = 1; i <= kTrajectoryPoints; ++i) {
        if (table.nr[i - 1] > 0) {
            if (table.first == 0) {
                table.first = i;
            }
            table.last = i;
        }
    }
    table.N2 = 0;
    if (table.first > 0) {
        // The minimum covers every row from first to last: counts 0, 12, 9, 0 give first = 2, last
        // = 3 and N2 = 9. A rayless row in between makes N2 zero.
        table.N2 = *std::min_element(table.nr + (table.first - 1), table.nr + table.last);
    }
}

} // namespace gunnery
