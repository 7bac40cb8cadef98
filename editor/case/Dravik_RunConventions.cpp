#include "Dravik_RunConventions.h"

#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>

int64_t Dravik_RunWholeNumberToInteger(double whole, const KV_String &field) {
    // -2^63 is an int64_t, 2^63 is not; a NaN fails both comparisons.
    constexpr double Lowest = -9223372036854775808.0;
    constexpr double BeyondHighest = 9223372036854775808.0;
    if (!(whole >= Lowest && whole < BeyondHighest))
        throw KV_Exception("Value Out of Range",
                           KV_Format("The {$1} {$2} cannot be written to a model input: it is not a number "
                                     "the model input files can hold.",
                                     field, KV_ToString(whole, KV_String())));
    return static_cast<int64_t>(whole);
}

KV_String Dravik_RunRealText(double value) {
    KV_StringStream text;
    text << KV_TextFormatterAttributeType_Precision(16) << KV_TextFormatterAttributeType_PrecisionOrigin(1)
         << KV_TextFormatterAttributeType_ShowExponent(1)
         << KV_TextFormatterAttributeType_ShowTrailingPoint(true) << value;
    return text.Copy();
}

namespace {
constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value the cut text of a (positive, finite) number reads as, found by plain arithmetic where
// that is exact: the kept digits are the number scaled to them and cut. The cut's decimal, of at
// most 15 digits, is its own 16-digit rounding, so a number at or above it (told exactly by the
// residual of the scaling) rounds to 16 digits at or above it too. A number just below the next
// decimal, or so near a power of ten that its 16 digits may gain a place, is left to the digits.
std::optional<double> FieldValueAwayFromADigitsEdge(double magnitude, int32_t columns) {
    if (!(magnitude >= 1e-15 && magnitude < 1e15))
        return std::nullopt;
    int32_t point = 0; // digits before the point; 0 below 1
    while (magnitude >= PowersOfTen[point])
        ++point;
    // 16 digits are good to 5e-16 of the number; the scaling adds an ulp.
    constexpr double Edge = 1e-14;
    if (!(magnitude < PowersOfTen[point] * (1 - Edge)))
        return std::nullopt;
    int32_t decimals = 0;
    double whole = 0;
    double scaled = 0;
    bool atOrAboveTheCut = false;
    if (columns <= point) {
        const double unit = PowersOfTen[point - columns];
        scaled = magnitude / unit;
        whole = std::floor(scaled);
        atOrAboveTheCut = std::fma(-whole, unit, magnitude) >= 0;
    } else {
        decimals = point == 0 ? std::max(0, columns - 2) : columns - point - 1;
        scaled = magnitude * PowersOfTen[decimals];
        whole = std::floor(scaled);
        atOrAboveTheCut = std::fma(magnitude, PowersOfTen[decimals], -whole) >= 0;
    }
    if (!atOrAboveTheCut || !(whole + 1 - scaled > scaled * Edge))
        return std::nullopt;
    return whole / PowersOfTen[decimals];
}
} // namespace

double Dravik_RunRealFieldValue(double value, int32_t width) {
    constexpr int32_t Digits = 16;
    constexpr int32_t ExactWidth = 15;
    if (!std::isfinite(value) || width > ExactWidth)
        return std::strtod(Dravik_RunRealText(value).Left(width).GetCharPtr(), nullptr);
    // The text of 0 is "0."; a field of no column, or of a sign alone, reads as 0.
    const bool negative = value < 0;
    const int32_t columns = width - (negative ? 1 : 0);
    if (value == 0 || columns <= 0)
        return 0.0;
    if (const std::optional<double> read = FieldValueAwayFromADigitsEdge(std::fabs(value), columns))
        return negative ? -*read : *read;
    // "d.ddddddddddddddde+X": the 16 digits and the place of the point after the first d of them.
    char text[48];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, Digits - 1);
    char digits[Digits];
    digits[0] = text[0];
    std::copy(text + 2, text + 1 + Digits, digits + 1);
    int32_t exponent = 0;
    const char *e = std::find(text, written.ptr, 'e') + 1;
    std::from_chars(e + (*e == '+' ? 1 : 0), written.ptr, exponent);
    const int32_t point = exponent + 1;
    // The digit at a place of the fixed text's digit string: zeros before a point at or below 0,
    // zeros beyond the 16 digits.
    const auto digitAt = [&](int32_t place) -> uint64_t {
        const int32_t i = point <= 0 ? place + point : place;
        return i >= 0 && i < Digits ? static_cast<uint64_t>(digits[i] - '0') : 0;
    };
    int32_t kept = 0;     // digits kept by the cut
    int32_t decimals = 0; // of which after the point
    if (point <= 0) {
        // "0." and the fraction's digits.
        decimals = std::max(0, columns - 2);
        kept = decimals;
    } else if (columns <= point) {
        kept = columns; // the cut falls in the integer part: no point left
    } else {
        decimals = columns - point - 1;
        kept = point + decimals;
    }
    uint64_t whole = 0;
    for (int32_t place = 0; place < kept; ++place)
        whole = whole * 10 + digitAt(place);
    const double read = static_cast<double>(whole) / PowersOfTen[decimals];
    return negative ? -read : read;
}
