/*
 * Gathers independent numeric helpers, most of them free functions without state. Special values
 * are built and classified through their bit patterns rather than by arithmetic. Domain errors go
 * through one function that consults a debugging flag, so callers must be ready for it to return.
 * The floating-point control word can be read, described as text, or changed for the lifetime of a
 * scope object.
 */
#include "KV_Math.h"

#include "KVLOW_WINBASE.h"
#include "KV_DebugLog.h"
#include "KV_FatalError.h"
#include "KV_ToString.h"

#include <cmath>
#include <crt.h>
#include <cstring>

namespace {

// Copying the bytes avoids the undefined behaviour of reading an object through a pointer to an
// unrelated type.
template <class To, class From> To BitCast(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

void RaiseMathError(const char *message) {
    if (KV_Debug_CustomMathErrorHandling)
        KV_ProcessFatalError(message);
}

// The mask limits what the scope object touches: the exception bits, rounding, precision and
// infinity control. In the value, a set exception bit means that exception does not trap.
constexpr uint32_t FloatingPointContextMask = 0xF031F;
constexpr uint32_t FloatingPointContextValue = 0xC0003;

} // namespace

double KV_GetNAN() {
    // The pattern is a float; widening it to double keeps it a NaN.
    static const double value = BitCast<float>(uint32_t{0x7FFFFFFF});
    return value;
}

double KV_GetINF() {
    static const double value = BitCast<float>(uint32_t{0x7F800000});
    return value;
}

// An exponent of all ones marks a special value, and a non-zero fraction then makes it a NaN.
// Otherwise the sign bit picks the infinity: 0xFF800000 has sign 1 and answers 3.
int KV_IEEEFloatCheck(float value) {
    const uint32_t bits = BitCast<uint32_t>(value);
    if ((bits & 0x7F800000u) != 0x7F800000u)
        return 0;
    if ((bits & 0x007FFFFFu) != 0)
        return 1;
    return 2 + static_cast<int>(bits >> 31);
}

int KV_IEEEFloatCheck(double value) {
    const uint64_t bits = BitCast<uint64_t>(value);
    if ((bits & 0x7FF0000000000000ull) != 0x7FF0000000000000ull)
        return 0;
    if ((bits & 0x000FFFFFFFFFFFFFull) != 0)
        return 1;
    return 2 + static_cast<int>(bits >> 63);
}

int32_t KV_MulDiv(int32_t a, int32_t b, int32_t c) {
    return KVLOW_WINBASE::MulDiv(a, b, c);
}

// 2.1 gives 3 and -2.1 gives -3.
double KV_RoundOut(double x) {
    return x < 0 ? std::floor(x) : std::ceil(x);
}

// 2.9 gives 2 and -2.9 gives -2.
double KV_RoundIn(double x) {
    return x < 0 ? std::ceil(x) : std::floor(x);
}

double KV_Mod(double a, double b) {
    if (b == 0)
        RaiseMathError("Math Error - fmod with zero denominator");
    // If the report returned, fmod with a zero denominator yields NaN.
    return std::fmod(a, b);
}

void SinCos(double angle, double &s, double &c) {
    ::sincos(angle, &s, &c);
}

void KV_Math_RaiseSqrtError() {
    RaiseMathError("Math Error - sqrt of negative number");
}
void KV_Math_RaiseLogError() {
    RaiseMathError("Math Error - log(x) where x <= 0");
}
void KV_Math_RaiseArcSinError() {
    RaiseMathError("Math Error - asin(x) where x is outside the range -1.0 to 1.0");
}
void KV_Math_RaiseArcCosError() {
    RaiseMathError("Math Error - acos(x) where x is outside the range -1.0 to 1.0");
}
void KV_Math_RaiseArcTan2Error() {
    RaiseMathError("Math Error - atan2(y,x) where x = 0 and y = 0");
}

uint32_t KV_GetFloatingPointStatusWord() {
    return _statusfp();
}

uint32_t KV_GetFloatingPointControlWord() {
    // A zero mask changes nothing, so the call only reads the word.
    return _control87(0, 0);
}

KV_String KV_GetFloatingPointControlWordMessage() {
    return KV_GetFloatingPointControlWordMessage(KV_GetFloatingPointControlWord());
}

// The exceptions listed after EM are the masked ones, which do not trap. The word 0xC0003 reads as
// PC 64, RC NEAR, IC AFFINE, and EM with DENORMAL, UNDERFLOW and INEXACT.
KV_String KV_GetFloatingPointControlWordMessage(uint32_t word) {
    KV_String text("PC = ");
    text += (word & 0x20000) ? "24" : (word & 0x10000) ? "53" : "64";
    text += "   RC = ";
    static const char *const Rounding[] = {"NEAR", "DOWN", "UP", "CHOP"};
    text += Rounding[(word & 0x300) >> 8];
    text += "   IC = ";
    text += (word & 0x40000) ? "AFFINE" : "PROJECTIVE";
    text += "   EM = ";
    static const struct {
        uint32_t Bit;
        const char *Name;
    } Masks[] = {{0x10, "INVALID "}, {0x80000, "DENORMAL "}, {0x8, "ZERODIVIDE "},
                 {0x4, "OVERFLOW "}, {0x2, "UNDERFLOW "},    {0x1, "INEXACT "}};
    for (const auto &mask : Masks)
        if (word & mask.Bit)
            text += mask.Name;
    return text;
}

KV_FloatingPointContext::KV_FloatingPointContext() {
    // Flags left by earlier code are cleared first, or one could trap as soon as its exception is
    // unmasked.
    _clearfp();
    SavedControlWord = _control87(0, 0);
    _control87(FloatingPointContextValue, FloatingPointContextMask);
}

KV_FloatingPointContext::~KV_FloatingPointContext() {
    // Clears what was raised inside the scope before the former word returns. Nested objects must
    // end in reverse order, since each restores the word it found.
    _clearfp();
    _control87(SavedControlWord, FloatingPointContextMask);
}

double KV_ConvertDegreesCToF(double c) {
    return c * 1.8 + 32;
}
double KV_ConvertDegreesFToC(double f) {
    return (f - 32) / 1.8;
}
double KV_ConvertDegreesCToK(double c) {
    return c + 273.15;
}
double KV_ConvertDegreesKToC(double k) {
    return k - 273.15;
}

KV_String KV_FormatByteCount(long long n) {
    // Negative counts also take this branch.
    if (n <= 1023)
        return KV_ToString(n, ",#4") + " " + "bytes";
    static const struct {
        long long Limit;
        double Unit;
        const char *Name;
    } Units[] = {
        {0xFFFFF, 1024.0, "KB"}, {0x3FFFFFFF, 1048576.0, "MB"}, {0xFFFFFFFFFFLL, 1073741824.0, "GB"}};
    for (const auto &unit : Units)
        if (n <= unit.Limit)
            return KV_ToString(n / unit.Unit, ",2") + " " + unit.Name;
    return KV_ToString(n / 1099511627776.0, ",2") + " " + "TB";
}
