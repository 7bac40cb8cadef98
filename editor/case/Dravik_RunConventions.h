#pragma once
// The unit conversions and the rounding that every model input file of a run shares: the decks of
// the preprocessors, the operations files and the run file. The case holds metres, degrees Celsius
// and hectopascals; the models read feet, degrees Fahrenheit and inches of mercury, and integers
// rounded so that an exact half goes to the lower integer.

#include "KV_String.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <cstdint>

// Feet per metre (1 / 0.3048).
inline constexpr double Dravik_RunFeetPerMeter = KV_FeetPerMeter;
// Inches of mercury per hectopascal.
inline constexpr double Dravik_RunInchesOfMercuryPerHectopascal = 0.029529971444517612;

inline double Dravik_RunMetersToFeet(double meters) {
    return meters * Dravik_RunFeetPerMeter;
}

inline double Dravik_RunCelsiusToFahrenheit(double celsius) {
    return celsius * 9.0 / 5.0 + 32.0;
}

inline double Dravik_RunHectopascalsToInchesOfMercury(double hectopascals) {
    return hectopascals * Dravik_RunInchesOfMercuryPerHectopascal;
}

// ceil(x - 0.5): 70.5 gives 70, -2.5 gives -3.
inline double Dravik_RunRound(double x) {
    return std::ceil(x - 0.5);
}

// Where the operations deck places a profile's point (ft) on its track of the given length (ft),
// before the point is rounded to its field. A point on its track, its end included, is written
// where it lies, in whole feet that do not pass the track's end: Tessam leaves out a point beyond
// the track it lays out from the same deck. A point beyond the end is held 0.6 ft short of it.
// The track's length is a sum of whole feet unless it turns; a turn's length is only as exact as
// the deck's angle, so a point rounded to within a thousandth of a foot of its end is held too.
inline double Dravik_RunProfilePointOnTrack(double distance, double trackLengthFeet) {
    const double written = Dravik_RunRound(distance);
    const bool wholeFeet = trackLengthFeet == std::round(trackLengthFeet);
    if (written <= trackLengthFeet - 0.001 || (wholeFeet && written <= trackLengthFeet))
        return written;
    const double limit = trackLengthFeet - 0.6;
    return distance < limit ? distance : limit;
}

// A whole number (already rounded or cut) as the 64-bit integer a model input is written from. A
// value beyond the 64-bit integers, or one that is not finite, is refused with a KV_Exception
// naming the field and the value: no model input ever carries a number the case did not hold.
int64_t Dravik_RunWholeNumberToInteger(double whole, const KV_String &field);

// Dravik_RunRound as a 64-bit integer; the field names the value in the refusal.
inline int64_t Dravik_RunRoundToInteger(double x, const KV_String &field) {
    return Dravik_RunWholeNumberToInteger(Dravik_RunRound(x), field);
}

// A real number as the operations and run files write it, before it is fitted to its field: 16
// significant digits with a trailing point (an exponent where the digits need one). The writer cuts
// it to its field's width, and a model reads the cut text.
KV_String Dravik_RunRealText(double value);

// The number a model reads from Dravik_RunRealText(value) cut to width columns, computed from the
// digits themselves rather than from the text: the same 16 correctly rounded significant digits, the
// same cut, and the kept digits divided by their power of ten, which rounds as the model's reading
// of the decimal text does. For the checks that count what a deck will hold, at every value they
// look at; a width beyond 15 columns, where the kept digits need not fit a double exactly, reads the
// text.
double Dravik_RunRealFieldValue(double value, int32_t width);
