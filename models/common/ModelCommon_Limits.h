#pragma once
// The ranges of input values the console models compute with. A value read from a deck outside its
// range (or not finite) is refused by the reader with a message naming the file, the line and the
// field, rather than computed into a meaningless level. The ranges are those the case editor keeps
// its values within, so every deck the editor writes is read.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace model {

// A closed range of accepted values; NaN lies in none.
struct Range {
    double lo, hi;
    constexpr bool holds(double v) const { return v >= lo && v <= hi; }
    // "lo to hi", each as Shown.
    std::string text() const;
};

// A number as a message shows it: at most ten significant digits ("1e+308", "-3.4e+38", "nan").
std::string Shown(double v);

// Any finite number, for values the models compute with at any size (a cutoff level).
inline constexpr Range kFinite{-1.7976931348623157e308, 1.7976931348623157e308};
// The levels a noise curve may hold, in dB.
inline constexpr Range kLevelDb{-1000.0, 1000.0};
// Heights, altitudes and ground elevations in feet (the editor's 30480 m either way).
inline constexpr Range kHeightFeet{-100000.0, 100000.0};
// A place's X or Y in feet from the reference point: no place on the earth lies farther along the
// ground than half its circumference (20037.5 km).
inline constexpr Range kPlaneFeet{-65739829.0, 65739829.0};
// The slant distance of a row of a noise curve, in feet: above 0, and no farther than a place may lie
// (kPlaneFeet).
inline constexpr Range kNoiseDistanceFeet{1.0, 65739829.0};
// An engine power setting in the units of the aircraft's noise data.
inline constexpr Range kPower{0.0, 9999999.0};
// A heading in degrees, either way round.
inline constexpr Range kHeadingDegrees{-360.0, 360.0};
// The airspeed of a route or operating-area mission, in knots: above 0, since it divides the speed
// correction of every level.
inline constexpr Range kRouteAirspeedKnots{1.0, 9999999.0};
// The airspeed at a flight profile's point, in knots: 0 where a departure starts from rest, never
// below (a negative speed stretches every event instead of being refused).
inline constexpr Range kFlightSpeedKnots{0.0, 9999999.0};
// A magnetic declination in degrees, east positive (the editor's site limits).
inline constexpr Range kDeclinationDegrees{-180.0, 180.0};
// The number of daily periods an airfield's operations are given in: day and night, or day, evening
// and night.
inline constexpr Range kDailyPeriods{2.0, 3.0};
// A flight track segment's length, or a turn's radius, in feet (the editor's limit of 3048 km).
inline constexpr Range kTrackSegmentFeet{0.0, 10000000.0};
// A flight track turn's angle in degrees, either way round (the editor's ten full turns).
inline constexpr Range kTurnAngleDegrees{-3600.0, 3600.0};
// Numbers of operations of a period (day, evening or night).
inline constexpr Range kOperations{0.0, 9999999.0};
// Relative humidity in percent.
inline constexpr Range kHumidityPercent{0.0, 100.0};
// Air temperature in degrees Fahrenheit (the editor's -72 to 100 degrees Celsius, -97.6 to 212,
// with room for a whole-degree rounding).
inline constexpr Range kTemperatureFahrenheit{-98.0, 212.0};
// Air pressure in inches of mercury (the editor's 100 to 1500 millibars).
inline constexpr Range kPressureInHg{2.95, 44.3};
// A count of the records that follow in a deck: none or more. A count below 0 is a damaged deck, not
// an empty section.
inline constexpr Range kCount{0.0, 2147483647.0};
// A probability (a weight of 1 is certainty).
inline constexpr Range kProbability{0.0, 1.0};
// The duration of an engine run-up in seconds (the editor's run-up times).
inline constexpr Range kRunupSeconds{0.0, 99999.0};
// A building's noise reduction at a point of interest, in whole dB.
inline constexpr Range kNoiseReductionDb{0.0, 99.0};
// The number of engines an aircraft runs up.
inline constexpr Range kEngines{1.0, 99.0};

// The first value of a grid about to be written that is not a level: NaN or +infinity (-infinity is
// the level of no sound energy at all, which the grid readers take as a node without a level). The
// number of values when every value is one.
template <class Real> std::size_t FirstNotALevel(const std::vector<Real> &values) {
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!(values[k] <= std::numeric_limits<Real>::max()))
            return k;
    return values.size();
}

} // namespace model
