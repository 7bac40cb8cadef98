/*
 * Turns a screen's dots per inch into scaling factors and applies them to lengths and points. The
 * factors are worked out once per axis, and the caller then picks a rounding method for each
 * conversion. A point takes its x from the horizontal factors and its y from the vertical ones.
 */
#include "KVPORT_PseudoPixelScaling.h"

#include "KV_Assert.h"

#include <cmath>

namespace {

// An exact half goes to the lower number: 1.5 gives ceil(1.0) = 1, while 1.51 gives 2.
int32_t RoundHalfDown(double x) {
    return static_cast<int32_t>(std::ceil(x - 0.5));
}

} // namespace

KVPORT_OneAxisPseudoPixelScalingFactorsType KVPORT_CalculatePseudoPixelScalingFactors(int32_t dotsPerInch) {
    KVPORT_OneAxisPseudoPixelScalingFactorsType f;
    // At 144 dots per inch this is 143.999 / 96, just under 1.5, so IntegerFactor and
    // SnappedFactor become 1; at 216 the snapped factor stays near 2.25.
    const double ratio = (dotsPerInch - 0.001) / 96.0;
    f.ExactFactor = ratio > 1.0 ? ratio : 1.0;
    f.IntegerFactor = RoundHalfDown(f.ExactFactor);
    f.SnappedFactor = f.ExactFactor < 2.2 ? static_cast<double>(f.IntegerFactor) : f.ExactFactor;
    f.DotsPerInch = dotsPerInch;
    return f;
}

KVPORT_PseudoPixelScalingFactorsType KVPORT_CalculatePseudoPixelScalingFactors(int32_t horizontalDotsPerInch,
                                                                               int32_t verticalDotsPerInch) {
    KVPORT_PseudoPixelScalingFactorsType f;
    f.X = KVPORT_CalculatePseudoPixelScalingFactors(horizontalDotsPerInch);
    f.Y = verticalDotsPerInch != horizontalDotsPerInch
              ? KVPORT_CalculatePseudoPixelScalingFactors(verticalDotsPerInch)
              : f.X;
    return f;
}

int32_t KVPORT_PseudoPixelToPixel(const KVPORT_OneAxisPseudoPixelScalingFactorsType &factors,
                                  KVPORT_PseudoPixelScalingMethodType method, int32_t length) {
    switch (method) {
    case KVPORT_PseudoPixelScaling_IntegerFactor:
        return length * factors.IntegerFactor;
    case KVPORT_PseudoPixelScaling_ExactFactor:
        return RoundHalfDown(length * factors.ExactFactor);
    case KVPORT_PseudoPixelScaling_ExactFactorEven: {
        const int32_t r = RoundHalfDown(length * factors.ExactFactor);
        // For example, 5 at a factor just under 1.5 rounds to 7 and becomes 8.
        return (r % 2 != 0) ? r + 1 : r;
    }
    case KVPORT_PseudoPixelScaling_SnappedFactor:
        return RoundHalfDown(length * factors.SnappedFactor);
    }
    // Reached for a value outside the enumeration; if the assertion returns, the length goes back
    // unscaled.
    KV_AssertFailed("false", "lib/KVPORT_PseudoPixelScaling");
    return length;
}

KV_Point<int32_t> KVPORT_PseudoPixelToPixel(const KVPORT_PseudoPixelScalingFactorsType &factors,
                                            KVPORT_PseudoPixelScalingMethodType method,
                                            const KV_Point<int32_t> &p) {
    return KV_Point<int32_t>(KVPORT_PseudoPixelToPixel(factors.X, method, p.x),
                             KVPORT_PseudoPixelToPixel(factors.Y, method, p.y));
}
