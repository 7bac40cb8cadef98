/*
 * Draws a border around one client glyph, with an optional caption set into the border line.
 * UpdateMyDesiredSize adds border, margin and caption to the client's request, and
 * CalculateLayoutRectangles divides the granted BoundingBox by the same sums. AcceptLayout and
 * DrawSelf both take their rectangles from that method, so the painted frame and the placed
 * children agree. BorderOmitted is asked anew in sizing, layout and drawing; while it holds, the
 * client gets the whole area and no frame is drawn.
 */
#include "KVF_BorderGlyph.h"

#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_BorderGlyph";

KVF_Coordinate CaptionSpace() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
}
KVF_Coordinate CaptionIndent() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}
// The narrowest border: room for the caption's indents on both sides.
KVF_Coordinate MinimumBorderWidth() {
    return 2 * (CaptionSpace() + CaptionIndent());
}

} // namespace

KVF_BorderGlyph::KVF_BorderGlyph(KVF_Glyph *client, KVF_Canvas::BorderType borderType, uint32_t options)
    : KVF_BorderGlyph(client, KV_String(), LabelPosition_TopLeft, KVF_Point(0, 0), borderType, options) {}

KVF_BorderGlyph::KVF_BorderGlyph(KVF_Glyph *client, const KV_String &label, LabelPositionType position,
                                 KVF_Point insideMargin, KVF_Canvas::BorderType borderType, uint32_t options)
    : Label(label), Client(client), LabelPosition(position), InsideMargin(insideMargin),
      BorderType(borderType), Options(options) {
    AddChild(client, Position_Beginning);
}

KVF_BorderGlyph::KVF_BorderGlyph(KVF_Glyph *client, KVF_Glyph *labelGlyph, LabelPositionType position,
                                 KVF_Point insideMargin, KVF_Canvas::BorderType borderType, uint32_t options)
    : Client(client), LabelGlyph(labelGlyph), LabelPosition(position), InsideMargin(insideMargin),
      BorderType(borderType), Options(options) {
    KV_AssertText(labelGlyph != nullptr, "aLabelGlyph", SourceFile);
    // The caption glyph stands before the client in child order; SetLabelGlyph adds it at the same
    // end.
    AddChild(labelGlyph, Position_Beginning);
    AddChild(client, Position_End);
}

KVF_BorderGlyph::~KVF_BorderGlyph() = default;

void KVF_BorderGlyph::SetLabelGlyph(KVF_Glyph *labelGlyph) {
    KV_AssertText(labelGlyph != nullptr, "aLabelGlyph", SourceFile);
    // The caption glyph may be set only while there is no caption yet, neither a glyph nor a text.
    KV_AssertText(LabelGlyph == nullptr && Label.IsEmpty(),
                  "(KVF_LabelGlyph == nullptr) and (Label.IsNull())", SourceFile);
    if (!labelGlyph)
        return;
    LabelGlyph = labelGlyph;
    AddChild(labelGlyph, Position_Beginning);
}

void KVF_BorderGlyph::SetBorderTypeToThinLine(KVF_ColorMetricType color) {
    BorderType = KVF_Canvas::Border_ThinLine;
    ThinLineColor = color;
}

// A caption glyph decides the size even if a label text is set too. Without either the result is
// (0, 0).
KVF_Point KVF_BorderGlyph::GetCaptionSize() const {
    if (LabelGlyph)
        return LabelGlyph->GetDesiredSize().GetNatural();
    if (Label.IsEmpty())
        return KVF_Point(0, 0);
    KVR_DeviceContext dc = KVF_GetMetricDC();
    // The mnemonic markers are removed before measuring; counted in, they would make the caption
    // band wider than the shown text.
    return KVF_GetFontMetric(KVF_FontMetric_Label)
        .GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(Label), dc.GetDC());
}

bool KVF_BorderGlyph::BorderOmitted() const {
    return (Options & Option_OmitInFullScreenWindow) && IsInFullScreenWindow();
}

void KVF_BorderGlyph::UpdateMyDesiredSize() {
    const GlyphSizeRequest &client = Client->GetDesiredSize();
    client.AssertValid();
    // Without the frame the client's request passes through unchanged, and the minimum border
    // width does not apply either.
    if (BorderOmitted()) {
        DesiredSize = client;
        return;
    }
    const KVF_Point t = KVF_Canvas::GetBorderThickness(BorderType);
    const KVF_Point m = InsideMargin;
    KVF_Coordinate minimumWidth = MinimumBorderWidth();
    if (!HasCaption()) {
        DesiredSize = client + KVF_Point(2 * (t.x + m.x), 2 * (t.y + m.y));
    } else {
        const KVF_Point c = GetCaptionSize();
        // A caption lower than the border's thickness would make the offsets d0 and d1 in
        // CalculateLayoutRectangles negative.
        KV_AssertText(c.y >= t.y, "LabelSize.Y >= BorderThickness.Y", SourceFile);
        // On its edge the caption takes the place of the border's thickness, as the line runs
        // inside the caption's height. A caption 16 high, a border of 2 and a margin of 3 add 16 +
        // 2 + 6 = 24 to the client's height.
        DesiredSize = client + KVF_Point(2 * (t.x + m.x), c.y + t.y + 2 * m.y);
        minimumWidth += c.x;
    }
    // All three widths are raised to the same floor, so raising the minimum cannot push it above
    // the natural or maximum width.
    DesiredSize.Natural.x = std::max(DesiredSize.Natural.x, minimumWidth);
    DesiredSize.Minimum.x = std::max(DesiredSize.Minimum.x, minimumWidth);
    DesiredSize.Maximum.x = std::max(DesiredSize.Maximum.x, minimumWidth);
}

KVF_BorderGlyph::LayoutRectangles KVF_BorderGlyph::CalculateLayoutRectangles() const {
    const KVF_Point t = KVF_Canvas::GetBorderThickness(BorderType);
    const KVF_Point m = InsideMargin;
    const KVF_Point c = HasCaption() ? GetCaptionSize() : KVF_Point(0, 0);
    const KVF_Coordinate s3 = CaptionSpace(), s5 = CaptionIndent();
    const KVF_Coordinate width = BoundingBox.width, height = BoundingBox.height;
    // The border line runs through the middle of the caption: D0 above it, D1 below.
    const KVF_Coordinate d0 = HasCaption() ? (c.y - t.y) / 2 : 0;
    // D1 takes the odd pixel: a caption 15 high with a border of 2 leaves 13, so d0 is 6 and d1 is
    // 7.
    const KVF_Coordinate d1 = HasCaption() ? (c.y - t.y) - d0 : 0;
    const bool top = IsTopPosition();

    LayoutRectangles r;
    // The frame is computed at least as large as its caption and margins need, even if the granted
    // box is smaller. With a caption the client's height thus shrinks to 0 at the least.
    r.Border =
        KVF_Rectangle(0, 0, std::max(width, MinimumBorderWidth()), std::max(height, t.y + c.y + 2 * m.y));
    if (top)
        r.Border.InsetTop_YDown(d0);
    else
        r.Border.height -= d0;

    // The band is the caption plus a space on both sides, but it leaves the indents free at both
    // corners. With spaces of 4, indents of 8 and a caption 50 wide it is 58; in a border 60 wide
    // it is cut to 44, which leaves 36 for the text.
    const KVF_Coordinate bandWidth = std::min(c.x + 2 * s3, r.Border.width - 2 * s5);
    KVF_Coordinate bandLeft = s5;
    switch (LabelPosition) {
    case LabelPosition_TopCenter:
    case LabelPosition_BottomCenter:
        bandLeft = (width - bandWidth) / 2;
        break;
    case LabelPosition_TopRight:
    case LabelPosition_BottomRight:
        bandLeft = width - s5 - bandWidth;
        break;
    default:
        break;
    }
    r.CaptionBand = KVF_Rectangle(bandLeft, top ? 0 : height - c.y, bandWidth, c.y);
    r.CaptionText = KVF_Rectangle(bandLeft + s3, r.CaptionBand.y, bandWidth - 2 * s3, c.y);

    // Border is already moved in by d0 here, so only d1 is still to be cut from the client on the
    // caption's edge. With a top caption of 16, a border of 2 and a margin of 3 the client begins
    // at 7 + 2 + 3 + 7 = 19, just the caption plus the margin.
    r.Client = KVF_Rectangle(r.Border.x + t.x + m.x, r.Border.y + t.y + m.y, r.Border.width - 2 * (t.x + m.x),
                             r.Border.height - 2 * (t.y + m.y));
    if (top)
        r.Client.InsetTop_YDown(d1);
    else
        r.Client.height -= d1;
    return r;
}

void KVF_BorderGlyph::AcceptLayout() {
    if (BorderOmitted()) {
        LayoutChild(Client, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
        return;
    }
    const LayoutRectangles r = CalculateLayoutRectangles();
    LayoutChild(Client, r.Client);
    // A label text is no child and needs no layout; DrawSelf paints it into the same CaptionText
    // rectangle.
    if (LabelGlyph)
        LayoutChild(LabelGlyph, r.CaptionText);
}

void KVF_BorderGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVR_Color fill = KVF_GetColorMetric(InteriorFillColor);
    if (BorderOmitted()) {
        Clip(canvas, Clip_SelfAndChildren);
        canvas.Fill(GetBorderRect(), fill);
        canvas.PopClippingRegion();
        canvas.UseClippingRegion();
        return;
    }
    const LayoutRectangles r = CalculateLayoutRectangles();
    Clip(canvas, Clip_SelfAndChildren);
    canvas.Fill(GetBorderRect(), fill);
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();

    if (BorderType == KVF_Canvas::Border_ThinLine)
        canvas.SetPenColor(KVF_GetColorMetric(ThinLineColor));
    canvas.DrawBorder(r.Border, BorderType, ShowFocus ? KVF_Canvas::BorderOption_Focus : 0);
    // The order from here on matters: the border first, then the band over its line, then the text
    // over the band.
    if (!HasCaption())
        return;
    // The band erases the border line behind the caption.
    canvas.Fill(r.CaptionBand, fill);
    // A caption glyph is a child and draws itself, so only the band behind it is painted here.
    if (LabelGlyph)
        return;
    canvas.SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Label));
    if (IsEnabled())
        canvas.DrawLabel(Label, r.CaptionText, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top, true);
    else
        canvas.DrawLabelDisabled(Label, r.CaptionText, KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top,
                                 true);
}

void KVF_BorderGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    // The base class sees the message first. The label is compared only on the first try and only
    // while the message is still unhandled.
    KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    if (auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
        query && query->ContainsMnemonic(Label))
        message.SetHandled();
}

KVF_SunkenBorderGlyph::KVF_SunkenBorderGlyph(KVF_Glyph *client)
    : KVF_BorderGlyph(client, KV_String(), LabelPosition_TopLeft, KVF_Point(0, 0), KVF_Canvas::Border_Sunken,
                      0) {}

KVF_SunkenBorderGlyph::~KVF_SunkenBorderGlyph() = default;
