#pragma once
// Small numeric services shared by the whole framework: IEEE special values and their
// classification, rounding away from and toward zero, a checked floating-point remainder, the
// reporting of math domain errors, the floating-point control word (a description for diagnostics
// and a scope object that sets it), temperature conversions and a human-readable byte count.

#include "KV_String.h"

#include <cstdint>

// The math error functions end the program as a fatal error while debugging support has set
// KV_Debug_CustomMathErrorHandling; otherwise they return quietly and the caller goes on.

double KV_GetNAN();
double KV_GetINF();
// 0 a finite number, 1 NaN, 2 positive infinity, 3 negative infinity.
int KV_IEEEFloatCheck(float value);
int KV_IEEEFloatCheck(double value);

int32_t KV_MulDiv(int32_t a, int32_t b, int32_t c);
// Away from zero.
double KV_RoundOut(double x);
// Toward zero.
double KV_RoundIn(double x);
// fmod(a, b); a zero denominator is first reported as a math error.
double KV_Mod(double a, double b);
void SinCos(double angle, double &s, double &c);

void KV_Math_RaiseSqrtError();
void KV_Math_RaiseLogError();
void KV_Math_RaiseArcSinError();
void KV_Math_RaiseArcCosError();
void KV_Math_RaiseArcTan2Error();

uint32_t KV_GetFloatingPointStatusWord();
uint32_t KV_GetFloatingPointControlWord();
// "PC = 64   RC = NEAR   IC = AFFINE   EM = ..." for the current control word.
KV_String KV_GetFloatingPointControlWordMessage();
// The same description for a given word.
KV_String KV_GetFloatingPointControlWordMessage(uint32_t controlWord);

// While it lives, invalid operation, division by zero and overflow trap; rounding to nearest,
// 64-bit precision, affine infinity. The destructor restores the word it found.
class KV_FloatingPointContext {
public:
    KV_FloatingPointContext();
    ~KV_FloatingPointContext();
    KV_FloatingPointContext(const KV_FloatingPointContext &) = delete;
    KV_FloatingPointContext &operator=(const KV_FloatingPointContext &) = delete;

private:
    uint32_t SavedControlWord;
};

double KV_ConvertDegreesCToF(double c);
double KV_ConvertDegreesFToC(double f);
double KV_ConvertDegreesCToK(double c);
double KV_ConvertDegreesKToC(double k);

// "1,023 bytes", "1.00 KB", "2.50 MB" ... up to TB.
KV_String KV_FormatByteCount(long long n);
