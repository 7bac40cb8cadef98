/*
 * Writes records to the log unit through fortrt and supplies the fixed-column text helpers used to
 * build them. Number formatting is done by composing Fortran edit descriptors, and columns are
 * counted from 1 as in Fortran. The rounding helpers clamp to the int range instead of
 * overflowing.
 */
#include "RIV_Io.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace rivvel {

void LogRaw(std::string_view text) {
    fortrt::write_record(LogUnit, text);
}

void Log(std::string_view text) {
    std::string line = "     ";
    line += text;
    fortrt::write_record(LogUnit, line);
}

void LogEmpty() {
    fortrt::write_record(LogUnit, "");
}

// The result is exactly n characters: longer text is cut, shorter text filled with blanks.
std::string Pad(std::string_view s, std::size_t n) {
    std::string r(s.substr(0, std::min(s.size(), n)));
    r.resize(n, ' ');
    return r;
}

std::string TrimRight(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string TrimLeft(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string Upper(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

// Cuts to n before trimming, so leading blanks use up width: with n = 4, two blanks and "abcd"
// give "AB" and two blanks.
std::string NormaliseName(std::string_view s, std::size_t n) {
    return Pad(Upper(TrimLeft(Pad(s, n))), n);
}

// Both ends are inclusive, and positions outside the line read as blanks: columns 2 to 5 of "ABC"
// give "BC" and two blanks.
std::string Columns(std::string_view line, int a, int b) {
    std::string r;
    for (int c = a; c <= b; ++c)
        r += (c >= 1 && static_cast<std::size_t>(c) <= line.size()) ? line[c - 1] : ' ';
    return r;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. NaN gives 0.
int Nint(double v) {
    if (!(v == v))
        return 0;
    double r = v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Drops the fraction toward zero, so -2.7 gives -2, with the same NaN and range handling as Nint.
int Trunc(double v) {
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string Fixed(double v, int w, int d) {
    std::string f = "(F" + std::to_string(w) + "." + std::to_string(d) + ")";
    return fortrt::format(f, v);
}

std::string Int(long long v, int w) {
    return fortrt::format("(I" + std::to_string(w) + ")", v);
}

// The second number in the descriptor is the minimum digit count, so 7 at width 3 becomes 007.
std::string IntZero(long long v, int w) {
    return fortrt::format("(I" + std::to_string(w) + "." + std::to_string(w) + ")", v);
}

// Overwrites rather than inserts, and extends the line when the text runs past its end. col must
// be at least 1, since the offset is unsigned.
void PutAt(std::string &line, int col, std::string_view text) {
    std::size_t at = static_cast<std::size_t>(col - 1);
    if (line.size() < at)
        line.resize(at, ' ');
    line.replace(at, std::min(text.size(), line.size() - at), text);
}

std::string Minimal(double v) {
    if (v == 0.0)
        return "0.0";
    char buf[64];
    double a = std::fabs(v);
    if (a >= 1.0e-3 && a < 1.0e7) {
        // Fixed form with up to seven significant digits, trailing zeros removed but one decimal kept.
        int intDigits = a >= 1.0 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 0;
        // Digits before the point reduce the decimals: 12.5 has two, so it prints as 12.50000 and
        // is trimmed to 12.5.
        int decimals = std::max(1, 7 - intDigits);
        std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
        std::string s(buf);
        while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.')
            s.pop_back();
        return s;
    }
    // The mantissa is trimmed apart from the exponent, so 1.500000E+08 becomes 1.5E+08 with the
    // exponent's zeros untouched.
    std::snprintf(buf, sizeof buf, "%.6E", v);
    std::string s(buf);
    std::size_t e = s.find('E');
    std::string mant = s.substr(0, e);
    while (mant.size() > 2 && mant.back() == '0' && mant[mant.size() - 2] != '.')
        mant.pop_back();
    return mant + s.substr(e);
}

} // namespace rivvel
