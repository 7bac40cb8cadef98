/*
 * Writes a name beside each usable piece of a curve around a centre. The main function measures
 * the name, clips the curve so that room for the text remains, and passes over pieces that are too
 * short or share an end with an earlier one. For the others DrawLabel walks a turtle from the
 * piece's first point to the middle of the text. The caller's canvas keeps the changed font, text
 * colour and centred justification afterwards.
 */
#include "Dravik_DrawLabelsAroundCenter.h"

#include "KVCG_Clipper.h"
#include "KVCG_TurtleCursor.h"
#include "KVGIS_Canvas.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {
// The gap between the curve and the name, and the margin added to the name's height when the
// canvas is shrunk for placing it.
constexpr double GapMillimeters = 1.0;
constexpr double ShrinkMarginMillimeters = 2.0;
// The least radius used for the turn along the circle, so a piece starting on the centre divides
// by no zero.
constexpr double MinimumRadiusMillimeters = 0.01;

void DrawLabel(KVGIS_Canvas &canvas, const Dravik_Point &first, const Dravik_Point &center,
               const KV_String &name, const KVR_AbstractFont &font, double width, double height) {
    KVCG_TurtleCursor turtle(first, 0, false);
    turtle.TurnToFacePoint(center, 0);
    turtle.TurnLeft(90, 0);
    const double r = std::max(KV_Distance(first, center), MinimumRadiusMillimeters);
    // Follows the circle with the centre on the right, over an arc as long as the name less its
    // height and the gap. A name 20 mm wide and 3 mm high at radius 50 mm gives 16 mm, or 16 / 50
    // = 0.32 radians, about 18.3 degrees.
    turtle.TurnRight((width - GapMillimeters - height) / r / KV_RadiansPerDegree, r);
    turtle.TurnLeft(90, 0);
    turtle.GoForward(GapMillimeters);
    // Facing the centre and then turning left gives the tangent at the new place, which serves as
    // the text's baseline.
    turtle.TurnToFacePoint(center, 0);
    turtle.TurnLeft(90, 0);
    KVR_AbstractFont rotated = font;
    rotated.SetBestFontAngleGivenBaselineAngle(turtle.GetHeading());
    canvas.SetFont(rotated);
    const double rotatedHeight = canvas.GetTextSizeInMillimeters(name).y;
    turtle.TurnLeft(90, 0);
    turtle.GoForward(rotatedHeight * 0.5);
    canvas.CanvasDraw(name, turtle.GetLocation());
}
} // namespace

void Dravik_DrawLabelsAroundCenter(KVGIS_Canvas &canvas, const KVCG_Line &curve, const Dravik_Point &center,
                                   const KV_String &name, const KVR_AbstractFont &font,
                                   const KVR_Color &color) {
    canvas.SetFont(font);
    const KVPIC_Size size = canvas.GetTextSizeInMillimeters(name);
    const double w = size.x, h = size.y;
    const double inset = h + ShrinkMarginMillimeters;
    const KVPIC_BBox box = canvas.GetCanvasBoundingBoxInCanvasCoords();
    // Without this the clipping rectangle would have no size or a negative one. A name 3 mm high
    // has an inset of 5 mm, so the canvas must exceed 10 mm each way.
    if (box.width <= 2 * inset || box.height <= 2 * inset)
        return;
    const KVCG_Line clipped =
        KVCG_Clipper(KVCG_Rect(box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset))
            .Clip(curve);
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Center);
    canvas.SetTextColor(color);
    std::set<std::pair<double, double>> used;
    for (KVCG_LineIterator it = clipped.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        std::vector<Dravik_Point> points;
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
        if (points.empty())
            continue;
        const Dravik_Point first = points.front(), last = points.back();
        // The straight distance between the ends counts, not the length along the curve; a closed
        // piece passes whatever its size.
        if (!(first == last) && KV_Distance(first, last) < w)
            continue;
        if (!used.insert({first.x, first.y}).second)
            continue;
        // A closed piece has a single end point, entered just above; entering it a second time
        // would fail and drop the piece.
        if (!(first == last) && !used.insert({last.x, last.y}).second)
            continue;
        DrawLabel(canvas, first, center, name, font, w, h);
    }
}
