#include "KV_LinearInterpolator.h"

#include "KV_Assert.h"

KV_LinearInterpolator::KV_LinearInterpolator(double x1, double x2, double y1, double y2) {
    const double DeltaInd = x2 - x1;
    KV_Assert(DeltaInd != 0, "lib/KV_LinearInterpolator");
    // Two equal abscissae give no line; the constant through y1 is kept rather than dividing by
    // zero, which traps under the framework's floating-point context.
    Slope = DeltaInd != 0 ? (y2 - y1) / DeltaInd : 0;
    Intercept = y1 - Slope * x1;
}
