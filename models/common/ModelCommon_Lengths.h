#pragma once
// Feet and metres as the console models convert them. The exact factor is the international foot;
// the rounded ones below are the ones the models' results have always been computed with: their
// outputs (in places single-precision arithmetic) depend on the rounding, so each value stays as it
// is, named once here.

#include "Units_Factors.h"

namespace model {

// The international foot, exactly 0.3048 m.
inline constexpr double kMetresPerFoot = units::MetresPerFoot;
// Feet per nautical mile rounded to the foot (1852 m is 6076.12 ft): the airfield model's knots in
// feet and its flyover reach, the route model's width of a wide route.
inline constexpr double kFeetPerNauticalMile = 6076.0;
// Feet per metre cut to four decimals: Rivvel's local latitudes and longitudes.
inline constexpr double kFeetPerMetre4 = 3.2808;
// The same four decimals in single precision: the gunnery model's point and flight-path heights.
inline constexpr float kFeetPerMetre4Single = 3.2808f;
// Feet per metre to five decimals in single precision: the sonic-boom model's ray heights.
inline constexpr float kFeetPerMetre5Single = 3.28084f;
// Feet per metre as Tessam's terrain files are scaled, off in the sixth digit.
inline constexpr float kFeetPerMetreTessamTerrain = 3.280833f;
// Metres per foot of the gunnery terrain grids' FEET sections, off in the seventh digit.
inline constexpr float kMetresPerFootGunneryTerrain = 0.30480063f;
// Metres per foot of Rivvel's UTM positions, off in the seventh digit.
inline constexpr double kMetresPerFootRivvelUtm = 0.30480064;

} // namespace model
