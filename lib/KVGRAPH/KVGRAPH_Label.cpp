/*
 * Sizes and draws a single text whose reading direction follows from the side on which its body
 * lies. GetAbsoluteOrientation settles that direction, GetRotatedFont turns it into a font angle,
 * and both measuring and drawing go through these two, so the space asked for matches the text
 * drawn. The label asks for space only along the line towards its body.
 */
#include "KVGRAPH_Label.h"

#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

#include <cmath>

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Label";
}

KVGRAPH_Label::KVGRAPH_Label(const KV_String &text)
    : Text(text), Font(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 10, 400,
                       KVR_AbstractFont::ItalicStyle_Normal, 0) {}

KVGRAPH_OrientationType KVGRAPH_Label::GetAbsoluteOrientation() const {
    switch (Orientation) {
    case Orientation_Vertical:
        return KVGRAPH_Orientation_Vertical;
    case Orientation_Horizontal:
        return KVGRAPH_Orientation_Horizontal;
    case Orientation_Automatic:
        // Automatic text runs along the side of the body: with the body to the left or right it is
        // vertical, with the body above or below it is horizontal.
        return KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Horizontal
                   ? KVGRAPH_Orientation_Vertical
                   : KVGRAPH_Orientation_Horizontal;
    }
    KV_AssertFailed("false", SourceFile);
    return KVGRAPH_Orientation_Horizontal;
}

KVR_AbstractFont KVGRAPH_Label::GetRotatedFont() const {
    // Works on a copy, so Font keeps the angle it was given. That angle has no effect on the
    // result: a font set to 30 degrees comes back at 0 or 90.
    KVR_AbstractFont font = Font;
    const double angle = GetAbsoluteOrientation() == KVGRAPH_Orientation_Vertical ? 90.0 : 0.0;
    if (std::fabs(font.GetAngleInDegrees() - angle) > 0.001)
        font.SetAngleInDegrees(static_cast<float>(angle));
    return font;
}

double KVGRAPH_Label::MeasureText(KVPIC_Canvas &canvas, bool alongWidth) {
    canvas.SetFont(GetRotatedFont());
    const KVPIC_Size size = canvas.GetTextSizeInMillimeters(Text);
    const bool vertical = GetAbsoluteOrientation() == KVGRAPH_Orientation_Vertical;
    // The size is taken along the text's own axes, so a vertical label swaps them: text 40 long
    // and 4 high needs a width of 4 and a height of 40.
    return (alongWidth != vertical) ? size.x : size.y;
}

double KVGRAPH_Label::CalculateWidth(KVPIC_Canvas &canvas) {
    // With the body above or below, the label makes no demand on the width and only its height
    // counts.
    if (KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Vertical)
        return 0.0;
    return InsideMargin + MeasureText(canvas, true);
}

double KVGRAPH_Label::CalculateHeight(KVPIC_Canvas &canvas) {
    if (KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Horizontal)
        return 0.0;
    return InsideMargin + MeasureText(canvas, false);
}

void KVGRAPH_Label::Render_Lines(KVPIC_Canvas &canvas) {
    canvas.SetFont(GetRotatedFont());
    canvas.SetTextColor(TextColor);
    canvas.SetLineJustification(KVPIC_Canvas::LineJustification_Center);
    const double x = BoundingBox.x, y = BoundingBox.y, w = BoundingBox.width, h = BoundingBox.height;
    const double m = InsideMargin;
    struct Placement {
        KVPIC_Point Anchor;
        int32_t HorizontalH, VerticalH; // justification of a horizontal label
        int32_t HorizontalV, VerticalV; // justification of a vertical label
    };
    // Turned text needs its two justifications exchanged, hence two pairs for each side. With the
    // body on the left, the pair is 0, 1 for horizontal text and 1, 0 for vertical text, both
    // anchored InsideMargin from the left edge.
    Placement p{KVPIC_Point(0, 0), 1, 1, 1, 1};
    bool known = true;
    switch (DirectionToAssociatedBody) {
    case KVGRAPH_Direction_Left:
        p = {KVPIC_Point(x + m, y + h / 2), 0, 1, 1, 0};
        break;
    case KVGRAPH_Direction_Right:
        p = {KVPIC_Point(x + w - m, y + h / 2), 2, 1, 1, 2};
        break;
    case KVGRAPH_Direction_Below:
        p = {KVPIC_Point(x + w / 2, y + m), 1, 2, 0, 1};
        break;
    case KVGRAPH_Direction_Above:
        p = {KVPIC_Point(x + w / 2, y + h - m), 1, 0, 2, 1};
        break;
    default:
        known = false;
        KV_AssertFailed("false", SourceFile);
    }
    const bool vertical = known && GetAbsoluteOrientation() == KVGRAPH_Orientation_Vertical;
    canvas.SetHorizontalJustification(
        KVPIC_Canvas::HorizontalJustificationType(vertical ? p.HorizontalV : p.HorizontalH));
    canvas.SetVerticalJustification(
        KVPIC_Canvas::VerticalJustificationType(vertical ? p.VerticalV : p.VerticalH));
    canvas.CanvasDraw(Text, p.Anchor);
}
