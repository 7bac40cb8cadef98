#include "KV_Angles.h"

#include "KV_Assert.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>

namespace {
constexpr char SourceFile[] = "lib/KV_Angles";
// Quotients beyond this cannot be truncated to 32 bits.
constexpr double MaxTruncatableTurns = 2147483647.0;
} // namespace

double KV_MathToHeading(double angle) {
    return 90 - angle;
}

double KV_HeadingToMath(double heading) {
    return 90 - heading;
}

double KV_Mod360(double x) {
    if (!std::isfinite(x))
        return x;
    if (std::fabs(x / 360) >= MaxTruncatableTurns) {
        const double r = std::fmod(x, 360.0);
        return r < 0 ? (r + 360 >= 360 ? 0 : r + 360) : r;
    }
    for (;;) {
        if (x >= 0) {
            if (x < 360)
                return x;
            if (x < 720)
                return x - 360;
            x -= static_cast<int32_t>(x / 360) * 360.0;
        } else {
            if (x >= -360)
                return x + 360 >= 360 ? 0 : x + 360;
            x += (static_cast<int32_t>(x / -360) + 1) * 360.0;
        }
    }
}

double KV_GetAngleBetweenHeadings(double a, double b) {
    const double d = std::fabs(KV_Mod360(a) - KV_Mod360(b));
    return d < 360 - d ? d : 360 - d;
}

double KV_CalculateAngleBetweenTwoVectors(double x1, double y1, double x0, double y0, double x2, double y2) {
    const double ux = x1 - x0, uy = y1 - y0;
    const double vx = x2 - x0, vy = y2 - y0;
    const double lu = std::sqrt(ux * ux + uy * uy);
    const double lv = std::sqrt(vx * vx + vy * vy);
    if (lu == 0 || lv == 0)
        return 0;
    double cosine = (ux * vx + uy * vy) / (lu * lv);
    if (cosine > 1)
        cosine = 1;
    else if (cosine < -1)
        cosine = -1;
    return std::acos(cosine) * KV_DegreesPerRadian;
}

double KV_MagneticHeadingToTrueHeading(double magnetic, double variation) {
    return KV_Mod360(magnetic + variation);
}

double KV_TrueHeadingToMagneticHeading(double trueHeading, double variation) {
    return KV_Mod360(trueHeading - variation);
}

KV_DegMinSecType KV_DecimalToDegMinSec(double x) {
    KV_DegMinSecType result;
    result.IsNegative = x < 0;
    const double a = std::fabs(x);
    result.Deg = static_cast<int32_t>(a);
    const double m = (a - result.Deg) * 60;
    result.Min = static_cast<int32_t>(m);
    result.Sec = (m - result.Min) * 60;
    return result;
}

double KV_DegMinSecToDecimal(const KV_DegMinSecType &AngleInDegMinSec) {
    KV_Assert((AngleInDegMinSec.Deg >= 0) and (AngleInDegMinSec.Min >= 0) and (AngleInDegMinSec.Sec >= 0),
              SourceFile);
    const double value = (AngleInDegMinSec.Min / 60.0 + AngleInDegMinSec.Deg) + AngleInDegMinSec.Sec / 3600;
    return AngleInDegMinSec.IsNegative ? -value : value;
}

KV_DegMinType KV_DecimalToDegMin(double x) {
    KV_DegMinType result;
    result.IsNegative = x < 0;
    const double a = std::fabs(x);
    result.Deg = static_cast<int32_t>(a);
    result.Min = (a - result.Deg) * 60;
    return result;
}

double KV_DegMinToDecimal(const KV_DegMinType &AngleInDegMin) {
    KV_Assert((AngleInDegMin.Deg >= 0) and (AngleInDegMin.Min >= 0), SourceFile);
    const double value = AngleInDegMin.Min / 60 + AngleInDegMin.Deg;
    return AngleInDegMin.IsNegative ? -value : value;
}

KV_String KV_FormatAngleAsDegMinSec(double angle, KV_AngleFormatType format, int32_t numDigits,
                                    const KV_String &degSymbol, const KV_String &minSymbol,
                                    const KV_String &secSymbol) {
    KV_TRACE("KV_String KV_FormatAngleAsDegMinSec(const double, const KV_AngleFormatType, const int32, "
             "const KV_String, const KV_String, const KV_String)");
    const double a = std::fabs(angle);
    const int32_t d = static_cast<int32_t>(a);
    KV_String text = KV_ToString(d) + degSymbol;
    const double m = (a - d) * 60;
    const int32_t wholeMinutes = static_cast<int32_t>(m);
    text += " ";
    text += KV_ToString(wholeMinutes) + minSymbol + " ";
    const double s = (m - wholeMinutes) * 60;
    if (numDigits != 0)
        text += KV_ToString(s, KV_ToString(numDigits));
    else
        text += KV_ToString(static_cast<int32_t>(std::ceil(s - 0.5)));
    text += secSymbol;
    if (format == AngleFormat_Latitude)
        text += angle < 0 ? " S" : " N";
    else if (format == AngleFormat_Longitude)
        text += angle < 0 ? " W" : " E";
    return text;
}
