#pragma once
// Angles and headings in degrees. A mathematical angle runs counter-clockwise from east (the
// positive x axis); a heading runs clockwise from north. Beside the conversions: normalization to
// [0, 360), the angle between two headings or two vectors, magnetic variation, and the
// degrees-minutes-seconds forms with their text.

#include "KV_String.h"

#include <cstdint>

// The parts are magnitudes; the sign lives in the flag.
struct KV_DegMinSecType {
    bool IsNegative;
    int32_t Deg;
    int32_t Min;
    double Sec;
};

struct KV_DegMinType {
    bool IsNegative;
    int32_t Deg;
    double Min;
};

enum KV_AngleFormatType : int32_t {
    AngleFormat_Plain = 0,     // no hemisphere letter
    AngleFormat_Longitude = 1, // E or W
    AngleFormat_Latitude = 2,  // N or S
};

double KV_MathToHeading(double angle);
double KV_HeadingToMath(double heading);
// Into [0, 360); NaN and infinities come back unchanged.
double KV_Mod360(double x);
// 0 to 180.
double KV_GetAngleBetweenHeadings(double a, double b);
// The angle at (x0, y0) between the vectors to (x1, y1) and to (x2, y2), 0 to 180; 0 when either
// vector has no length.
double KV_CalculateAngleBetweenTwoVectors(double x1, double y1, double x0, double y0, double x2, double y2);
double KV_MagneticHeadingToTrueHeading(double magnetic, double variation);
double KV_TrueHeadingToMagneticHeading(double trueHeading, double variation);

KV_DegMinSecType KV_DecimalToDegMinSec(double x);
double KV_DegMinSecToDecimal(const KV_DegMinSecType &AngleInDegMinSec);
KV_DegMinType KV_DecimalToDegMin(double x);
double KV_DegMinToDecimal(const KV_DegMinType &AngleInDegMin);

// Degrees, minutes and seconds with the given symbols ("12d 30m 0s S"). numDigits 0 writes whole
// seconds, otherwise that many digits past the decimal point.
KV_String KV_FormatAngleAsDegMinSec(double angle, KV_AngleFormatType format, int32_t numDigits,
                                    const KV_String &degSymbol, const KV_String &minSymbol,
                                    const KV_String &secSymbol);
