#pragma once
// The exact unit factors every program of the suite converts with, each the double nearest the
// exact value: the framework's conversions and the models' exact factors are these same numbers.
// The checks below keep their bits, which the projections', the grid files' and the models' results
// depend on. The rounded factors some models have always computed with stay beside those models.

#include <numbers>

namespace units {

// pi / 180 and 180 / pi.
inline constexpr double RadiansPerDegree = std::numbers::pi / 180.0;
inline constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;
// The international foot of 1959, exactly 0.3048 m.
inline constexpr double MetresPerFoot = 0.3048;
inline constexpr double FeetPerMetre = 1.0 / MetresPerFoot;
// The international nautical mile, exactly 1852 m.
inline constexpr double MetresPerNauticalMile = 1852.0;

static_assert(RadiansPerDegree == 0.017453292519943295);
static_assert(DegreesPerRadian == 57.29577951308232);
static_assert(FeetPerMetre == 3.280839895013123);

} // namespace units
