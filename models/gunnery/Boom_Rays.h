#pragma once
// The sonic boom of one projectile: its straight trajectory from the firing point to 5 m short of
// the target, sampled at 20 points, the projectile's Mach number at each from its Mach-number table,
// and from every supersonic point 80 rays off the Mach cone between straight down and sideways. A
// ray reaches the ground when its ground-trace Mach number exceeds the standard atmosphere's cutoff
// Mach number; where it lands and its peak overpressure follow Carlson's simplified sonic boom
// prediction, tapered towards the lateral cutoff. Geometry is in the attack frame (origin at the
// target, x from the firing point towards it, heights above the target plane).

#include <vector>

namespace gunnery {

inline constexpr int kTrajectoryPoints = 20;
inline constexpr int kRaysPerPoint = 80;
// Overpressure of a ray that carries no boom, pascals.
inline constexpr float kNoBoom = 1.0e-30f;

// out(k) = 10^(a + (k-1)(b-a)/(n-1)) for k = 1..n-1 and out(n) = 10^b.
void LOGSPACE(float *out, float a, float b, int n);

// Linear interpolation of Y at x in the table (X, Y) of n >= 2 points with X ascending; outside the
// table the first or the last segment is extended.
float TABINTERP(const float *X, const float *Y, float x, int n);

// Ground arrival offset (dx, dy) and peak overpressure DP of one ray.
struct RayArrival {
    float dx = 0.0f;
    float dy = 0.0f;
    float DP = 0.0f;
};
RayArrival RAYBOOM(float theta, float phi, float M, float z, float h, float l, float Kr, float Ks, float Mc,
                   float Me, float B, float secant2);

// The ray table of one firing point: 20 x 80 nodes (trajectory point i, ray j) stored with j
// varying fastest; nr(i) rays of point i reach the ground, the rest are never used.
struct RayTable {
    std::vector<float> X = std::vector<float>(kTrajectoryPoints * kRaysPerPoint, 0.0f);
    std::vector<float> Y = std::vector<float>(kTrajectoryPoints * kRaysPerPoint, 0.0f);
    std::vector<float> DP = std::vector<float>(kTrajectoryPoints * kRaysPerPoint, 0.0f);
    int nr[kTrajectoryPoints] = {};
    int first = 0; // 1-based; 0 when no point sends a ray to the ground
    int last = 0;
    int N2 = 0;
    float D = 0.0f; // onset distance, metres ahead of the firing point
    bool subsonic = false;

    static int index(int i, int j) { return (i - 1) * kRaysPerPoint + (j - 1); }
};

// The ray table of a firing point at (xf, 0, z0) with the atmosphere raised by hA; projectile shape
// factor Ks, length l and the Mach table (mach against ascending distance, M entries).
void BOOMRAYS(float xf, float z0, float hA, float Ks, float l, const float *mach, const float *distance,
              int M, RayTable &table);

} // namespace gunnery
