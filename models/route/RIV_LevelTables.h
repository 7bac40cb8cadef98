#pragma once
// Level arithmetic of one flight noise dataset: the level at a slant distance (log-linear between the
// 25 standard distances 100 ft to 25119 ft, extrapolated beyond), the lateral attenuation from the
// elevation angle, the onset-rate adjustment, the distance at which a level falls to a threshold, and
// the per-mission table of relative level against the signed distance from an operating area's edge.

#include <array>

#include "RIV_State.h"

namespace rivvel {

// Level modes: exposure (with the speed correction to the 160-knot tables) or maximum level.
constexpr int ModeExposure = 1;
constexpr int ModeMaximum = 2;

constexpr int LevTableSize = 201;
using Table201 = std::array<double, LevTableSize>;

// Level of the dataset at slant distance r (ft); V in knots (used in mode 1 only).
void SLANTLEV(const NoiseDataset &ds, double r, double &level, double V, int mode);
// Lateral attenuation (dB, to be subtracted) for altitude h and slant distance r.
void LATERALATT(double h, double r, const NoiseDataset &ds, double &att, int mode);
// SLANTLEV's speed correction in mode 1, 10 log10(160 / V), for a caller that takes it once.
double SpeedAdjustment(double V);
// SLANTLEV and LATERALATT in mode 1 at one slant distance, with their results to the bit: the
// distance's place among the standard distances and the air-to-ground level there are taken once
// for both. speedAdjustment is SpeedAdjustment(V).
void ExposureAndAttenuation(const NoiseDataset &ds, double h, double r, double speedAdjustment, double &level,
                            double &att);
// Onset-rate adjustment (dB) for airspeed V, altitude h, horizontal distance x and exposure level L.
void ONSETADJ(double V, double h, double x, double L, double &adj);
// Horizontal distance at which SLANTLEV - LATERALATT equals T within 0.1 dB; -1 when the level directly
// below the aircraft is already below T.
void DISTTHRESH(const NoiseDataset &ds, double h, double &dist, double T, double V, int mode);
// Per-mission table at altitude h: relative levels R against offsets X (-50000..50000 ft) and the
// exposure integral (mode 1) or peak energy (mode 2) E.
void LEVTABLE(const NoiseDataset &ds, double h, double standoff, Table201 &R, Table201 &X, double &E,
              double V, const Options &opt);
// Relative level at offset x (negative inside the area) from a relative table.
double RELLEV(double x, const Table201 &R);
// Bilinear interpolation: z11 at (x1, y1), z12 at (x1, y2), z21 at (x2, y1), z22 at (x2, y2).
void BILIN(double x, double y, double x1, double x2, double y1, double y2, double z11, double z12, double z21,
           double z22, double &result);

} // namespace rivvel
