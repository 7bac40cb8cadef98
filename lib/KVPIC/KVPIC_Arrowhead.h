#pragma once
// Arrowheads at the ends of drawn lines (flight tracks, profiles, line drags): open barbs at a tip
// point, pointing along a heading (degrees counter-clockwise from +x), traced with the canvas's
// current pen but always solid, unsmoothed, unlabelled and with round ends.

#include "KVPIC_Types.h"
#include "KV_Point.h"

#include <cstdint>

class KVPIC_Canvas;

struct KVPIC_ArrowheadOptions {
    enum SideType : int32_t { Side_Right = 0, Side_Left = 1, Side_Both = 2 };

    // Length of each barb from the tip.
    double SizeInMillimeters = 5;
    // Angle at which a barb's return edge meets the shaft; below 90.
    double OuterAngleInDegrees = 35;
    // Angle between a barb and the shaft; above 0 and not above the outer angle.
    double InnerAngleInDegrees = 15;
    SideType Side = Side_Both;

    void SetSize(double aSizeInMillimeters);
    // An inner angle below -99998 means the same as the outer angle: single strokes.
    void SetAngle(double aOuterAngleInDegrees, double aInnerAngleInDegrees = -99999);
    void SetSide(SideType aSide) { Side = aSide; }
};

inline const KVPIC_ArrowheadOptions KVPIC_DefaultArrowheadOptions{};

void KVPIC_CanvasDrawArrowhead(KVPIC_Canvas &aCanvas, KV_Point<double> aTip, double aHeadingInDegrees,
                               const KVPIC_ArrowheadOptions &aOptions);
