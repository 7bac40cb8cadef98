#pragma once
// Degrees and radians as the console models convert them. `Radians` and `Degrees` multiply before
// they divide, so they give exactly what the models' own "x * pi / 180" did. The rounded factors
// below are the ones some models' results have always been computed with: their outputs (in places
// single-precision arithmetic) depend on the rounding, so each value stays as it is, named once here.

#include "OPS_TrackLayout.h"
#include "Units_Factors.h"

#include <cmath>
#include <numbers>

namespace model {

template <class T> constexpr T Radians(T degrees) {
    return degrees * std::numbers::pi_v<T> / T(180);
}
template <class T> constexpr T Degrees(T radians) {
    return radians * T(180) / std::numbers::pi_v<T>;
}

// A longitude brought into -180 to 180 degrees, as every report of the suite writes it: 180.00284
// is the meridian -179.99716. A longitude in range is returned as it is.
inline double LongitudeInRange(double degrees) {
    if (!(degrees < -180.0 || degrees > 180.0))
        return degrees;
    return degrees - 360.0 * std::round(degrees / 360.0);
}

// pi / 180 to double precision (0.017453292519943295).
inline constexpr double kRadiansPerDegree = units::RadiansPerDegree;
// pi / 180 cut to nine digits: Tessam's run-up directions and flight-path angles (declared with
// the track layout, whose arcs the case editor's check counts in pieces with it).
inline constexpr double kRadiansPerDegree9 = OPS_TrackLayout::ArcRadiansPerDegree;
// The same nine digits in single precision: the gunnery models, and Tessam's turn chords, which
// the case editor's check counts with the same factor (declared with the track layout below both).
inline constexpr float kRadiansPerDegreeSingle = OPS_TrackLayout::RadiansPerDegree;
// 180 / pi cut to seven digits: Tessam's runway headings, Rivvel's elevation angles.
inline constexpr double kDegreesPerRadian7 = 57.29578;
// 180 / pi as Tessam's lateral attenuation has it, a value of single-precision width.
inline constexpr double kDegreesPerRadianSingle = 57.2957763671875;
// 180 / pi as Zephal10 divides the slant angle by it, off in the sixth digit.
inline constexpr float kDegreesPerRadianZephal = 57.29583f;

} // namespace model
