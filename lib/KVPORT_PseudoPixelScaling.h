#pragma once
// Layout sizes are given in pseudo-pixels, the pixels of a 96 dots-per-inch screen; these factors
// scale them to the real screen. The integer factor is the nearest whole factor, the exact factor
// the plain ratio (a multiple of 96 gives a factor just below the whole number), and the snapped
// factor the integer one below 2.2 and the exact one from there on.

#include "KV_Point.h"

#include <cstdint>

struct KVPORT_OneAxisPseudoPixelScalingFactorsType {
    int32_t IntegerFactor;
    double ExactFactor;
    double SnappedFactor;
    int32_t DotsPerInch;
};

struct KVPORT_PseudoPixelScalingFactorsType {
    KVPORT_OneAxisPseudoPixelScalingFactorsType X;
    KVPORT_OneAxisPseudoPixelScalingFactorsType Y;
};

enum KVPORT_PseudoPixelScalingMethodType : int32_t {
    KVPORT_PseudoPixelScaling_IntegerFactor = 0,
    KVPORT_PseudoPixelScaling_ExactFactor = 1,
    // The exact factor, rounded up to an even length.
    KVPORT_PseudoPixelScaling_ExactFactorEven = 2,
    KVPORT_PseudoPixelScaling_SnappedFactor = 3,
};

KVPORT_OneAxisPseudoPixelScalingFactorsType KVPORT_CalculatePseudoPixelScalingFactors(int32_t dotsPerInch);
KVPORT_PseudoPixelScalingFactorsType KVPORT_CalculatePseudoPixelScalingFactors(int32_t horizontalDotsPerInch,
                                                                               int32_t verticalDotsPerInch);
int32_t KVPORT_PseudoPixelToPixel(const KVPORT_OneAxisPseudoPixelScalingFactorsType &factors,
                                  KVPORT_PseudoPixelScalingMethodType method, int32_t length);
KV_Point<int32_t> KVPORT_PseudoPixelToPixel(const KVPORT_PseudoPixelScalingFactorsType &factors,
                                            KVPORT_PseudoPixelScalingMethodType method,
                                            const KV_Point<int32_t> &p);
