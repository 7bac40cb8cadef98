/*
 * Fits a straight line through two points after taking the base 10 logarithm of x, with slope and
 * intercept settled once in the constructor: points (1, 0) and (100, 10) give 5 and 0, so x = 10
 * yields 5.
 */
#include "KV_LogarithmicInterpolator.h"

#include "KV_Assert.h"
#include "KV_Math.h"

#include <cmath>

namespace {

constexpr char SourceFile[] = "lib/KV_LogarithmicInterpolator";

double CheckedLog10(double x) {
    if (x <= 0)
        KV_Math_RaiseLogError();
    // Also reached for x <= 0 when the report returns; log10 then yields minus infinity or NaN.
    return std::log10(x);
}

} // namespace

KV_LogarithmicInterpolator::KV_LogarithmicInterpolator(double x1, double x2, double y1, double y2) {
    const double IndependentVariable_Low = x1;
    const double IndependentVariable_High = x2;
    KV_Assert(IndependentVariable_Low > 0, SourceFile);
    KV_Assert(IndependentVariable_High > 0, SourceFile);
    const double L = CheckedLog10(x1);
    const double DeltaInd = CheckedLog10(x2) - L;
    KV_Assert(DeltaInd != 0, SourceFile);
    // Without a usable span the constant through y1 is kept rather than dividing by zero.
    Slope = (DeltaInd != 0 && std::isfinite(DeltaInd)) ? (y2 - y1) / DeltaInd : 0;
    Intercept = y1 - (std::isfinite(L) ? L : 0) * Slope;
}

double KV_LogarithmicInterpolator::Interpolate(double x) const {
    return Intercept + Slope * CheckedLog10(x);
}

double KV_LogarithmicInterpolator::InverseInterpolate(double y) const {
    // The factor is the natural logarithm of 10, so exp yields 10 raised to the quotient.
    return std::exp((y - Intercept) / Slope * 2.302585092994046);
}
