#pragma once
// The unit factors the libraries convert with, under the framework's names: degrees and radians,
// feet and meters, the nautical mile. Each is the suite's one exact factor (Units_Factors.h).

#include "Units_Factors.h"

inline constexpr double KV_RadiansPerDegree = units::RadiansPerDegree;
inline constexpr double KV_DegreesPerRadian = units::DegreesPerRadian;
inline constexpr double KV_MetersPerFoot = units::MetresPerFoot;
inline constexpr double KV_FeetPerMeter = units::FeetPerMetre;
inline constexpr double KV_MetersPerNauticalMile = units::MetresPerNauticalMile;
