/*
 * Draws the arrow by walking turtle cursors along it, with lengths given as fractions of half the
 * side of a centred square, so the drawing scales with its frame. One cursor runs from the centre
 * to the true-north tip, back along the shaft, round the circle and down the tail. Each part
 * starts where the previous one stopped, so the order of the moves matters. The cursor's final
 * place and heading start the magnetic line, if a declination is known.
 */
#include "KVGIS_NorthArrowPicture.h"

#include "KVCG_TurtleCursor.h"

#include "KVPIC_Canvas.h"

#include "KVR_AbstractFont.h"

#include "KV_Angles.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char SourceFile[] = "lib/KVGIS_NorthArrowPicture";
constexpr double MinimumSide = 3.0;
constexpr double PointsPerMillimeter = 2834.645669291339 * 0.001;
// The circle is 0.8 radii across, which leaves room around the letter.
constexpr double LetterHeightInRadii = 0.64;
constexpr int32_t BoldWeight = 700;
const char *const Letter = "N";

// Proportions of the arrow, in radii of its square.
constexpr double HeadStart = 0.7;
constexpr double HeadLength = 0.3;
// The tip lies at 0.7 + 0.3 = 1 radius, and 1 - 0.6 puts the shaft's end at 0.4, on the circle.
// These proportions must change together.
constexpr double ShaftLength = 0.6;
constexpr double CircleRadius = 0.4;
constexpr double TailLength = 0.5;
// The line starts at the tail's end, 0.4 + 0.5 = 0.9 radii behind the centre, so at zero
// declination it ends level with the true-north tip.
constexpr double MagneticLineLength = 1.9;
constexpr double BarbAngle = 30;

struct StyleConstants {
    double ThinLineWidth;   // in radii
    double CircleLineWidth; // in radii
    double Sweep;           // degrees
};
constexpr StyleConstants ThinStyle = {0.01, 0.04, 0};
constexpr StyleConstants BoldStyle = {0.06, 0.08, 15};

} // namespace

int32_t KVGIS_NorthArrowPicture::ComputeLetterHeightInPoints(double radius) {
    // Taking off 0.5 before the ceiling rounds to the nearest point, halves down: radius 10 gives
    // 18.14 and so 18. The lower bound matters for tiny radii, which would round to 0.
    return std::max(
        1, static_cast<int32_t>(std::ceil(LetterHeightInRadii * radius * PointsPerMillimeter - 0.5)));
}

void KVGIS_NorthArrowPicture::RenderPicture(KVPIC_Canvas &canvas) const {
    canvas.SetBrush(canvas.GetBackgroundColor(), 100);
    canvas.Clear();

    const KVPIC_BBox frame = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const double side = std::min(frame.width, frame.height);
    // The background is already cleared here, so a frame that is too small shows just that.
    if (side < MinimumSide)
        return;
    KVPIC_BBox square(frame.x, frame.y, side, side);
    square.TranslateUntilCenteredIn(frame);
    const KVCG_Point c(square.x + side / 2, square.y + side / 2);
    const double r = side / 2;

    StyleConstants style;
    switch (Style) {
    case Thin:
        style = ThinStyle;
        break;
    case Bold:
        style = BoldStyle;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    const double thinWidth = style.ThinLineWidth * r;
    const double circleWidth = style.CircleLineWidth * r;
    const double sweep = style.Sweep;

    const double north = KV_HeadingToMath(TrueNorthHeading);
    KVCG_LineTurtleCursor line(c, north);
    line.GoForward(HeadStart * r);
    const KVCG_Point headStart = line.GetLocation();

    // The true-north head: two curved barbs, one on each side of the point.
    KVCG_PolygonTurtleCursor head(headStart, north);
    head.TogglePenDown();
    head.GoForward(HeadLength * r);
    // Without sweep the barb leaves the tip straight back along the shaft, and its arc ends about
    // 0.13 r to the side. A sweep of 15 degrees moves that end to about 0.26 r.
    head.TurnLeft(180 - sweep, 0);
    head.TurnRight(BarbAngle, r);
    head.Lift();
    head.GoToLocation(headStart);
    head.TurnToHeading(north, 0);
    head.TogglePenDown();
    head.GoForward(HeadLength * r);
    head.TurnRight(180 - sweep, 0);
    head.TurnLeft(BarbAngle, r);
    head.Lift();
    canvas.SetBrush(canvas.GetDrawingColor(), 100);
    canvas.CanvasFill(head.GetPolygon());

    // The shaft, from the tip back to the circle.
    line.GoForward(HeadLength * r);
    line.TurnLeft(180, 0);
    line.TogglePenDown();
    line.GoForward(ShaftLength * r);
    canvas.SetLineWidthInMillimeters(thinWidth);
    canvas.CanvasDraw(line.GetLine());
    line.Clear();

    // The circle around the centre.
    line.TurnRight(90, 0);
    KVCG_PolygonTurtleCursor circle(line.GetLocation(), line.GetHeading());
    circle.TogglePenDown();
    circle.TurnLeft(360, CircleRadius * r);
    circle.Lift();
    const KVCG_Polygon circlePolygon = circle.GetPolygon();
    canvas.SetLineWidthInMillimeters(circleWidth);
    canvas.CanvasDraw(circlePolygon);

    // The tail, from the far side of the circle.
    line.TurnLeft(180, CircleRadius * r);
    line.TurnRight(90, 0);
    line.TogglePenDown();
    line.GoForward(TailLength * r);
    // Facing true north again lets the declination be applied as a plain right turn, which a
    // negative value makes a left turn.
    line.TurnLeft(180, 0);
    KVCG_LineTurtleCursor magnetic(line.GetLocation(), line.GetHeading());
    canvas.SetLineWidthInMillimeters(thinWidth);
    canvas.CanvasDraw(line.GetLine());

    if (MagneticDeclinationSpecified()) {
        magnetic.TurnRight(MagneticDeclination, 0);
        magnetic.TogglePenDown();
        magnetic.GoForward(MagneticLineLength * r);
        magnetic.Lift();
        // The reversed copy clips away the circle's inside, so the line does not cross the letter.
        // The clip is removed before the half head is drawn.
        KVCG_Polygon outside = circlePolygon;
        outside.ReverseInterior();
        canvas.CanvasPushClippingRegion(outside);
        canvas.CanvasDraw(magnetic.GetLine());
        canvas.PopClippingRegion();

        // The pen is up, so backing off leaves no trace; the half head then runs forward to the
        // same tip.
        magnetic.GoForward(-HeadLength * r);
        KVCG_PolygonTurtleCursor halfHead(magnetic.GetLocation(), magnetic.GetHeading());
        halfHead.TogglePenDown();
        halfHead.GoForward(HeadLength * r);
        // The barb lies on the side away from true north: west for a negative declination,
        // otherwise east, zero included.
        if (MagneticDeclination < 0) {
            halfHead.TurnLeft(180, 0);
            halfHead.TurnRight(BarbAngle, r);
        } else {
            halfHead.TurnRight(180, 0);
            halfHead.TurnLeft(BarbAngle, r);
        }
        halfHead.Lift();
        canvas.CanvasDraw(halfHead.GetPolygon());
    }

    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
    canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman,
                                    ComputeLetterHeightInPoints(r), BoldWeight,
                                    KVR_AbstractFont::ItalicStyle_Normal, 0));
    canvas.CanvasDraw(Letter, c);
}
