#pragma once
// KVCG_Smooth turns a polyline or polygon into a smooth curve through the same points: each segment
// is fitted with a parametric spline under tension (Cline's method, end slopes estimated from the
// first and last three points, or matched across the closing point of a ring), and points are
// inserted on the spline wherever the outline turns by more than MaxAngle, down to a minimum
// parameter step. Input points stay; points are only added. With a flag meaning other than
// SmoothFlag_Ignore, the infos of the edges select which stretches are smoothed. A part is never
// made to cross or touch itself: where the curve between two input points would meet another
// edge of the part (a narrow notch, a contour beside the straight stretch along a grid's edge),
// that stretch keeps its straight input edge, so a simple input gives a simple result.

#include "KVCG_Line.h"

enum KVCG_SmoothFlagMeaningType : int32_t {
    SmoothFlag_Ignore = 0,
    SmoothFlag_SmoothWhereEqual = 1,
    SmoothFlag_SmoothWhereDifferent = 2,
};

struct KVCG_SmoothingParametersType {
    KVCG_SmoothingParametersType(double aMinSegmentLength, double aMaxAngle, double aTension,
                                 KVCG_SmoothFlagMeaningType aFlagMeaning, KVCG_Info aInfo)
        : MinSegmentLength(aMinSegmentLength), MaxAngle(aMaxAngle), Tension(aTension),
          FlagMeaning(aFlagMeaning), Info(aInfo) {}

    double MinSegmentLength; // the smallest parameter interval that may still be halved; > 0
    double MaxAngle;         // degrees, in (0, 30]
    double Tension;          // > 0; above 49 nothing is smoothed
    KVCG_SmoothFlagMeaningType FlagMeaning;
    KVCG_Info Info;
};

KVCG_Line KVCG_Smooth(const KVCG_Line &aLine, const KVCG_SmoothingParametersType &SmoothingParameters);
KVCG_Polygon KVCG_Smooth(const KVCG_Polygon &aPolygon,
                         const KVCG_SmoothingParametersType &SmoothingParameters);
