#pragma once
// The unit factors the libraries convert with, each defined once: degrees and radians, feet and
// meters. Each is the double nearest the exact value; the checks below keep their bits, which the
// projections' and the grid files' results depend on.

#include <numbers>

// pi / 180 and 180 / pi.
inline constexpr double KV_RadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double KV_DegreesPerRadian = 180.0 / std::numbers::pi;
// The international foot of 1959, exactly 0.3048 m.
inline constexpr double KV_MetersPerFoot = 0.3048;
inline constexpr double KV_FeetPerMeter = 1.0 / KV_MetersPerFoot;
// The international nautical mile, exactly 1852 m.
inline constexpr double KV_MetersPerNauticalMile = 1852.0;

static_assert(KV_RadiansPerDegree == 0.017453292519943295);
static_assert(KV_DegreesPerRadian == 57.29577951308232);
static_assert(KV_FeetPerMeter == 3.280839895013123);
