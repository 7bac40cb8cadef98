/*
 * Checks arrowhead settings and traces the barbs as one turtle line, which the canvas strokes in a
 * single call. The drawing code turns the side option into signs, finds two points for each barb
 * by trigonometry and lets the turtle visit them. It leans on the limits that the setters check:
 * an outer angle above 0 and below 90 keeps the divisor of the return edge's length above zero.
 */
#include "KVPIC_Arrowhead.h"

#include "KVCG_TurtleCursor.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"
#include "KV_UnitFactors.h"

#include <cmath>

namespace {
const char *const SourceFile = "KVPIC_Arrowhead.cpp";

KVCG_Point Along(const KVCG_Point &from, double headingInDegrees, double distance) {
    const double a = headingInDegrees * KV_RadiansPerDegree;
    return KVCG_Point(from.x + distance * std::cos(a), from.y + distance * std::sin(a));
}
} // namespace

void KVPIC_ArrowheadOptions::SetSize(double aSizeInMillimeters) {
    KV_AssertText(aSizeInMillimeters > 0, "SizeInMillimeters > 0", SourceFile);
    SizeInMillimeters = aSizeInMillimeters;
}

void KVPIC_ArrowheadOptions::SetAngle(double aOuterAngleInDegrees, double aInnerAngleInDegrees) {
    // The default -99999 is replaced before the checks, since it would fail the last of them.
    // Together they ask for 0 < inner <= outer < 90.
    if (aInnerAngleInDegrees < -99998)
        aInnerAngleInDegrees = aOuterAngleInDegrees;
    KV_AssertText(aInnerAngleInDegrees <= aOuterAngleInDegrees,
                  "aInnerAngleInDegrees <= aOuterAngleInDegrees", SourceFile);
    KV_AssertText(aOuterAngleInDegrees < 90, "aOuterAngleInDegrees < 90", SourceFile);
    KV_AssertText(0 < aInnerAngleInDegrees, "0 < aInnerAngleInDegrees", SourceFile);
    OuterAngleInDegrees = aOuterAngleInDegrees;
    InnerAngleInDegrees = aInnerAngleInDegrees;
}

void KVPIC_CanvasDrawArrowhead(KVPIC_Canvas &aCanvas, KV_Point<double> aTip, double aHeadingInDegrees,
                               const KVPIC_ArrowheadOptions &aOptions) {
    int32_t sides[2] = {0, 0};
    int32_t numSides = 0;
    switch (aOptions.Side) {
    case KVPIC_ArrowheadOptions::Side_Right:
        sides[numSides++] = +1;
        break;
    case KVPIC_ArrowheadOptions::Side_Left:
        sides[numSides++] = -1;
        break;
    case KVPIC_ArrowheadOptions::Side_Both:
        sides[numSides++] = +1;
        sides[numSides++] = -1;
        break;
    // An unknown side draws nothing and leaves the canvas state untouched.
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    const double a = aOptions.SizeInMillimeters, i = aOptions.InnerAngleInDegrees,
                 o = aOptions.OuterAngleInDegrees;
    const double h = aHeadingInDegrees;
    // This length puts P2 on the shaft: P1 lies a * sin(i) off it, and the return edge at angle o
    // has to cover just that. Sizes 5, 15 and 35 give 1.294 / 0.574 = 2.26, with P2 about 2.98
    // behind the tip. With equal angles f equals a, so P2 is the tip.
    const double f = a * std::sin(i * KV_RadiansPerDegree) / std::sin((180 - o) * KV_RadiansPerDegree);

    // Each barb is a pen-down run; the turtle goes back, pen up, to the tip and its heading after it.
    KVCG_LineTurtleCursor turtle(aTip, h);
    for (int32_t k = 0; k < numSides; ++k) {
        const double s = sides[k];
        const KVCG_Point P1 = Along(aTip, h + 180 + s * i, a);
        const KVCG_Point P2 = Along(P1, h + s * o, f);
        turtle.TogglePenDown();
        turtle.GoToLocation(P1);
        turtle.GoToLocation(P2);
        turtle.TogglePenDown();
        turtle.GoToLocation(aTip);
        turtle.TurnToHeading(h, 0);
    }

    aCanvas.PushGraphicsState();
    aCanvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Round);
    aCanvas.TurnSmoothingOff();
    aCanvas.SetSolidDashPattern();
    aCanvas.TurnLineLabelingOff();
    aCanvas.CanvasDraw(turtle.GetLine());
    aCanvas.PopGraphicsState();
}
