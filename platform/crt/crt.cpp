/*
 * Turns integers and doubles into digit strings and presents the floating-point environment as
 * control and status words. The integer functions share one digit loop and write to the caller's
 * buffer, while _ecvt and _fcvt let snprintf do the rounding, then strip the point and report its
 * position separately. Their result lives in one per-thread string, so a later call of either on
 * that thread replaces it. The control word is rebuilt from the environment at each read, except
 * for a few bits that are only remembered here.
 */
#include "crt.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Digits come out lowest first, so they are collected in a scratch array and then copied
// backwards. A radix outside 2 to 36 gives an empty string.
char *ConvertUnsigned(uint64_t value, char *buffer, int radix, bool negative) {
    if (radix < 2 || radix > 36) {
        buffer[0] = '\0';
        return buffer;
    }
    // A 64-bit value in base 2 needs 64 digits, which is the longest case.
    char digits[65];
    int n = 0;
    // The test comes after the first digit so that 0 is written as "0" and not as an empty string.
    do {
        int d = static_cast<int>(value % static_cast<unsigned>(radix));
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= static_cast<unsigned>(radix);
    } while (value != 0);
    char *out = buffer;
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    *out = '\0';
    return buffer;
}

// Signed values are written with a minus sign in base 10; in any other base they are the
// two's complement at the type's width.
template <typename Signed, typename Unsigned> char *ConvertSigned(Signed value, char *buffer, int radix) {
    if (radix == 10 && value < 0) {
        // Subtracting in unsigned arithmetic also works for the smallest value, whose magnitude
        // does not fit the signed type: the lowest int64_t gives 2 to the power 63.
        uint64_t magnitude = static_cast<uint64_t>(0) - static_cast<uint64_t>(static_cast<int64_t>(value));
        return ConvertUnsigned(magnitude, buffer, radix, true);
    }
    // The cast to the type's own width must come before the widening to 64 bits: an int of -1 in
    // base 16 gives "ffffffff", not sixteen digits.
    return ConvertUnsigned(static_cast<Unsigned>(value), buffer, radix, false);
}

// Holds the result of _ecvt, _fcvt and SpecialValue; the pointers they return are into this
// string.
thread_local std::string tConvertBuffer;

char *SpecialValue(double value, int *decimalPoint, int *sign) {
    *sign = std::signbit(value) ? 1 : 0;
    *decimalPoint = 0;
    tConvertBuffer = std::isnan(value) ? "NAN" : "INF";
    return tConvertBuffer.data();
}

// The longest digit string asked of either conversion; far beyond the 17 digits a double holds.
constexpr int kMaxDigits = 340;

} // namespace

char *_itoa(int value, char *buffer, int radix) {
    return ConvertSigned<int, uint32_t>(value, buffer, radix);
}
char *_ltoa(int32_t value, char *buffer, int radix) {
    return ConvertSigned<int32_t, uint32_t>(value, buffer, radix);
}
char *_i64toa(int64_t value, char *buffer, int radix) {
    return ConvertSigned<int64_t, uint64_t>(value, buffer, radix);
}
char *_ultoa(uint32_t value, char *buffer, int radix) {
    return ConvertUnsigned(value, buffer, radix, false);
}
char *_ui64toa(uint64_t value, char *buffer, int radix) {
    return ConvertUnsigned(value, buffer, radix, false);
}

int64_t _atoi64(const char *text) {
    if (text == nullptr)
        return 0;
    // strtoll sets errno on overflow. Restoring it hides that from the caller, who sees only the
    // saturated value.
    int saved = errno;
    long long v = std::strtoll(text, nullptr, 10);
    errno = saved;
    return static_cast<int64_t>(v);
}

char *_ecvt(double value, int count, int *decimalPoint, int *sign) {
    if (!std::isfinite(value))
        return SpecialValue(value, decimalPoint, sign);
    *sign = std::signbit(value) ? 1 : 0;
    if (count > kMaxDigits)
        count = kMaxDigits;
    double a = std::fabs(value);
    if (count <= 0) {
        // No digits asked: only the position of the rounded value is meaningful.
        tConvertBuffer.clear();
        *decimalPoint = a == 0 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        return tConvertBuffer.data();
    }
    // Zero is handled apart because the exponent route below would report position 1 for it
    // instead of 0.
    if (a == 0) {
        tConvertBuffer.assign(static_cast<size_t>(count), '0');
        *decimalPoint = 0;
        return tConvertBuffer.data();
    }
    char text[kMaxDigits + 32];
    // "%e" puts one digit before the point, hence count - 1. 1234.5 with count 3 prints as
    // "1.23e+03", giving "123" and position 4. A carry is settled by the print as well: 9.99 with
    // count 2 becomes "1.0e+01", so "10" and position 2.
    std::snprintf(text, sizeof text, "%.*e", count - 1, a);
    // text is "d.ddde+XX" (or "de+XX" for one digit)
    std::string digits;
    const char *p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    int exponent = std::atoi(p + 1);
    tConvertBuffer = digits;
    *decimalPoint = exponent + 1;
    return tConvertBuffer.data();
}

char *_fcvt(double value, int count, int *decimalPoint, int *sign) {
    if (!std::isfinite(value))
        return SpecialValue(value, decimalPoint, sign);
    *sign = std::signbit(value) ? 1 : 0;
    if (count < 0)
        count = 0;
    if (count > kMaxDigits)
        count = kMaxDigits;
    double a = std::fabs(value);
    if (a == 0) {
        tConvertBuffer.assign(static_cast<size_t>(count), '0');
        *decimalPoint = 0;
        return tConvertBuffer.data();
    }
    // The largest double has 309 digits before the point; with the point, 340 places and the NUL
    // that makes 651 characters, which fit in 660.
    std::string text(static_cast<size_t>(kMaxDigits) + 320, '\0');
    int n = std::snprintf(text.data(), text.size(), "%.*f", count, a);
    text.resize(static_cast<size_t>(n));
    std::string::size_type point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    // Tested on the rounded text, not on the value: 0.999 with count 2 prints as "1.00" and so
    // gives "100" with position 1.
    if (integer != "0") {
        tConvertBuffer = integer + fraction;
        *decimalPoint = static_cast<int>(integer.size());
        return tConvertBuffer.data();
    }
    // Below one: leading zeros after the point move into the position.
    std::string::size_type first = fraction.find_first_not_of('0');
    // Nothing but zeros is left, or no fraction at all when count is 0. 0.0001 with count 2 gives
    // an empty string and position -2.
    if (first == std::string::npos) {
        tConvertBuffer.clear();
        *decimalPoint = -count;
    } else {
        tConvertBuffer = fraction.substr(first);
        *decimalPoint = -static_cast<int>(first);
    }
    return tConvertBuffer.data();
}

namespace {

struct ExceptionBit {
    unsigned int abstractBit;
    int fenvBit;
};

// Used in both directions, for reading and for setting the word. _EM_DENORMAL has no entry and is
// kept in gKeptBits instead.
constexpr ExceptionBit kExceptionBits[] = {
    {_EM_INVALID, FE_INVALID},     {_EM_ZERODIVIDE, FE_DIVBYZERO}, {_EM_OVERFLOW, FE_OVERFLOW},
    {_EM_UNDERFLOW, FE_UNDERFLOW}, {_EM_INEXACT, FE_INEXACT},
};

// Bits the unit itself does not hold; kept so that a word set is the word read back.
unsigned int gKeptBits = _EM_DENORMAL | _PC_64 | _IC_AFFINE;
constexpr unsigned int kKeptMask = _EM_DENORMAL | _MCW_PC | _MCW_IC;

// The two sides have opposite sense: a set bit in the word means masked, while fegetexcept reports
// the exceptions that trap.
unsigned int ReadControlWord() {
    unsigned int word = gKeptBits & kKeptMask;
    int enabled = fegetexcept();
    for (const auto &b : kExceptionBits)
        if ((enabled & b.fenvBit) == 0)
            word |= b.abstractBit; // masked
    switch (fegetround()) {
    case FE_DOWNWARD:
        word |= _RC_DOWN;
        break;
    case FE_UPWARD:
        word |= _RC_UP;
        break;
    case FE_TOWARDZERO:
        word |= _RC_CHOP;
        break;
    default:
        word |= _RC_NEAR;
        break;
    }
    return word;
}

// Translated flag by flag, since the FE_ values belong to the platform. _SW_DENORMAL is never
// reported.
unsigned int StatusFromFlags(int flags) {
    unsigned int status = 0;
    if (flags & FE_INEXACT)
        status |= _SW_INEXACT;
    if (flags & FE_UNDERFLOW)
        status |= _SW_UNDERFLOW;
    if (flags & FE_OVERFLOW)
        status |= _SW_OVERFLOW;
    if (flags & FE_DIVBYZERO)
        status |= _SW_ZERODIVIDE;
    if (flags & FE_INVALID)
        status |= _SW_INVALID;
    return status;
}

} // namespace

unsigned int _control87(unsigned int newValue, unsigned int mask) {
    if (mask == 0)
        return ReadControlWord();
    // Bits outside the mask keep their present state, so passing _RC_CHOP with mask _MCW_RC
    // changes the rounding alone.
    unsigned int word = (ReadControlWord() & ~mask) | (newValue & mask);
    gKeptBits = word & kKeptMask;
    int enable = 0;
    int disable = 0;
    // Puts each exception in exactly one of the two sets. Clearing only _EM_ZERODIVIDE under mask
    // _MCW_EM enables FE_DIVBYZERO and disables the other four.
    for (const auto &b : kExceptionBits)
        ((word & b.abstractBit) ? disable : enable) |= b.fenvBit;
    // Clear pending flags of exceptions about to be unmasked, so that unmasking does not trap on
    // an old flag at the next operation.
    feclearexcept(enable);
    fedisableexcept(disable);
    feenableexcept(enable);
    switch (word & _MCW_RC) {
    case _RC_DOWN:
        fesetround(FE_DOWNWARD);
        break;
    case _RC_UP:
        fesetround(FE_UPWARD);
        break;
    case _RC_CHOP:
        fesetround(FE_TOWARDZERO);
        break;
    default:
        fesetround(FE_TONEAREST);
        break;
    }
    // Read back from the environment, so the caller gets the state in force rather than an echo of
    // the argument.
    return ReadControlWord();
}

unsigned int _statusfp() {
    return StatusFromFlags(fetestexcept(FE_ALL_EXCEPT));
}

unsigned int _clearfp() {
    // Must be read before the clear, which would otherwise leave nothing to return.
    unsigned int status = _statusfp();
    feclearexcept(FE_ALL_EXCEPT);
    return status;
}
