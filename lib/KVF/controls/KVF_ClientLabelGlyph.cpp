/*
 * Measures, places and draws a caption, its optional picture and one client, and answers mnemonic
 * and tooltip messages for the caption. UpdateMyDesiredSize adds the caption and margins to the
 * client's sizes; AcceptLayout later gives the client its part of the border rectangle.
 * CalculateLayoutRectangles supplies the geometry for layout, drawing and tooltips and stores
 * nothing, so each caller gets it afresh from the virtual getters. The space requested in the
 * first method and the space divided in the last follow the same sums and have to be changed
 * together.
 */
#include "KVF_ClientLabelGlyph.h"

#include "KVF_Tooltips.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "lib/KVF/KVF_ClientLabelGlyph";
} // namespace

KVF_ClientLabelGlyph::KVF_ClientLabelGlyph(KVF_Glyph *client, LabelPositionType position)
    : LabelPosition(position) {
    if (client)
        AddChild(client);
}

KVF_ClientLabelGlyph::~KVF_ClientLabelGlyph() = default;

void KVF_ClientLabelGlyph::SetClient(KVF_Glyph *client) {
    // The first client stays: when there is one already, the new glyph is not added, even if the
    // program goes on after the assertion.
    KV_AssertText(FirstChild == nullptr, "Child == nullptr", SourceFile);
    if (!FirstChild && client)
        AddChild(client);
}

int32_t KVF_ClientLabelGlyph::DefaultHorizontalMargin(LabelPositionType position) {
    // Relies on consecutive enumerators: 2 to 4 lie beside the client and use the margin as a gap,
    // while the indented positions use the other metric as their indent.
    const bool left = position >= LabelPosition_LeftTop && position <= LabelPosition_LeftBottom;
    return KVF_GetSizeMetric(left ? KVF_SizeMetric_Space12 : KVF_SizeMetric_Space24).x;
}

int32_t KVF_ClientLabelGlyph::GetHorizontalMargin() const {
    return DefaultHorizontalMargin(LabelPosition);
}

int32_t KVF_ClientLabelGlyph::GetVerticalMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
}

int32_t KVF_ClientLabelGlyph::GetBitmapLabelMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
}

KVR_Color KVF_ClientLabelGlyph::Cust_GetBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}

KVR_Color KVF_ClientLabelGlyph::Cust_GetTextColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogText);
}

KVR_ConcreteFont KVF_ClientLabelGlyph::Cust_GetLabelFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_Label);
}

bool KVF_ClientLabelGlyph::IsAboveOrBelow() const {
    return LabelPosition <= LabelPosition_AboveCentered || LabelPosition >= LabelPosition_BelowIndented;
}

KVF_Point KVF_ClientLabelGlyph::TextSize() const {
    // The mnemonic marks are removed first, because they are not part of the visible text and
    // would make it measure too wide.
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return Cust_GetLabelFont().GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(GetLabelText()), dc.GetDC());
}

KVF_Point KVF_ClientLabelGlyph::LabelSize() const {
    KVF_Point L = TextSize();
    if (ShowBitmap()) {
        const KV_Point<int32_t> b = GetBitmap().GetSize();
        // Picture and text stand side by side, so widths add up and the larger height counts: a
        // 60x14 text, a 16x16 picture and a gap of 8 give 84x16.
        L.x += b.x + GetBitmapLabelMargin();
        L.y = std::max(L.y, b.y);
    }
    return L;
}

void KVF_ClientLabelGlyph::UpdateMyDesiredSize() {
    KV_AssertText(FirstChild != nullptr, "Child", SourceFile);
    if (!FirstChild)
        return;
    const KVF_Point L = LabelSize();
    const int32_t H = GetHorizontalMargin(), V = GetVerticalMargin();
    const GlyphSizeRequest &client = FirstChild->GetDesiredSize();
    auto sized = [&](KVF_Point c) {
        // A 100x20 client with a 140x16 caption, H = 24 and V = 4 needs max(124, 140) = 140 by 20
        // + 16 + 4 = 40 here. Beside each other with H = 12 they need 252 by 20.
        if (IsAboveOrBelow())
            return KVF_Point(std::max(c.x + H, L.x), c.y + L.y + V);
        return KVF_Point(c.x + L.x + H, std::max(c.y, L.y));
    };
    // A position outside the enumeration leaves DesiredSize as it was, as does a missing client.
    if (LabelPosition < LabelPosition_AboveIndented || LabelPosition > LabelPosition_BelowCentered) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    DesiredSize.Natural = sized(client.GetNatural());
    DesiredSize.Minimum = sized(client.GetMinimum());
    DesiredSize.Maximum = sized(client.GetMaximum());
}

KVF_ClientLabelGlyph::LayoutRectangles KVF_ClientLabelGlyph::CalculateLayoutRectangles() const {
    const KVF_Rectangle border = GetBorderRect();
    const KVF_Point L = LabelSize();
    const int32_t H = GetHorizontalMargin(), V = GetVerticalMargin();
    LayoutRectangles r{border, KVF_Rectangle(), border};
    // Without a client the border's own width is the limit, so a lone caption can still be laid
    // out and drawn.
    const int32_t clientMaximumWidth = FirstChild ? FirstChild->GetDesiredSize().Maximum.x : border.width;
    auto limitClientWidth = [&] {
        if (r.Client.width > clientMaximumWidth)
            r.Client.width = clientMaximumWidth;
    };
    auto indent = [&] {
        r.Client.x += H;
        r.Client.width -= H;
    };
    switch (LabelPosition) {
    case LabelPosition_AboveIndented:
    case LabelPosition_AboveCentered:
        // In a 200x60 border at 0,0 with L = 80x16, H = 24 and V = 4, the label gets 200x16 at 0,0
        // and an indented client 176x40 at 24,20. The width limit comes last because it applies to
        // what the indent has left.
        r.Label.height = L.y;
        if (LabelPosition == LabelPosition_AboveIndented)
            indent();
        r.Client.y += L.y + V;
        r.Client.height -= L.y + V;
        limitClientWidth();
        break;
    case LabelPosition_BelowIndented:
    case LabelPosition_BelowCentered:
        // The label hangs from the bottom edge but does not rise above the top: in a border 10
        // high, a label 16 high starts at border.y, not 6 above it.
        r.Label.y = std::max(border.y, border.y + border.height - L.y);
        r.Label.height = L.y;
        if (LabelPosition == LabelPosition_BelowIndented)
            indent();
        r.Client.height -= L.y + V;
        limitClientWidth();
        break;
    default:
        // Beside the client the label keeps the full height, which gives DrawSelf room to justify
        // the text at the top, centre or bottom.
        r.Label.width = std::min(border.width, L.x);
        r.Client.x += L.x + H;
        r.Client.width -= L.x + H;
        break;
    }
    if (ShowBitmap()) {
        const KV_Point<int32_t> b = GetBitmap().GetSize();
        // The picture is placed before the label is moved right and narrowed, or it would land on
        // the text. A picture 16 high in a label 30 high is lowered by 7.
        r.Bitmap = KVF_Rectangle(r.Label.x, r.Label.y + (r.Label.height - b.y) / 2, b.x, b.y);
        r.Label.x += b.x + GetBitmapLabelMargin();
        r.Label.width -= b.x + GetBitmapLabelMargin();
    }
    return r;
}

void KVF_ClientLabelGlyph::AcceptLayout() {
    // The client moves only here, while label and picture are recalculated at each drawing. After
    // a changed text or margin the client therefore keeps its old place until the next layout.
    if (FirstChild)
        LayoutChild(FirstChild, CalculateLayoutRectangles().Client);
}

void KVF_ClientLabelGlyph::DrawSelf(KVF_Canvas &canvas) {
    const LayoutRectangles r = CalculateLayoutRectangles();
    canvas.SetTextColor(Cust_GetTextColor());
    canvas.SetBackgroundColor(Cust_GetBackgroundColor());
    canvas.SetFont(Cust_GetLabelFont());
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    canvas.Fill(GetBorderRect(), Cust_GetBackgroundColor());
    const bool centred =
        LabelPosition == LabelPosition_AboveCentered || LabelPosition == LabelPosition_BelowCentered;
    const auto h = centred ? KVF_Canvas::HJustify_Center : KVF_Canvas::HJustify_Left;
    const auto v = LabelPosition == LabelPosition_LeftTop      ? KVF_Canvas::VJustify_Top
                   : LabelPosition == LabelPosition_LeftBottom ? KVF_Canvas::VJustify_Bottom
                                                               : KVF_Canvas::VJustify_Center;
    if (IsEnabled())
        canvas.DrawLabel(GetLabelText(), r.Label, h, v, true);
    else
        canvas.DrawLabelDisabled(GetLabelText(), r.Label, h, v, true);
    if (ShowBitmap()) {
        const KVR_Bitmap bitmap = GetBitmap();
        canvas.Draw(bitmap, r.Bitmap.GetP1(), bitmap.GetSize());
    }
    // The mode is set to opaque, not back to a saved value, so a caller can't count on its own
    // mode surviving.
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}

void KVF_ClientLabelGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
    if (message.IsHandled())
        return;
    // The first try answers only mnemonic queries, and it only marks them handled; tooltips wait
    // for the second try.
    if (!secondTry) {
        if (auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
            query && query->ContainsMnemonic(GetLabelText()))
            message.SetHandled();
        return;
    }
    auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    if (!tip)
        return;
    const LayoutRectangles r = CalculateLayoutRectangles();
    const KVF_Point mouse = GetCurrentMouseLocation();
    const KV_ElapsedTime delay = KVF_GetTimeMetric(KVF_TimeMetric_ShortTooltipDelay);
    if (ShowBitmap() && !Cust_GetBitmapTooltipMessage().IsEmpty() && r.Bitmap.Contains(mouse)) {
        tip->SetMessageText(KVF_TooltipsMessageTextFilter(Cust_GetBitmapTooltipMessage()));
        tip->SetDelayTime(delay);
        message.SetHandled();
        return;
    }
    const KV_String S = KVF_MnemonicQueryMessage::RemoveMenomics(GetLabelText());
    const KV_String Q = KVF_MnemonicQueryMessage::RemoveMenomics(Cust_GetLabelTooltipMessage());
    // The caption's tooltip needs cut-off text: a label 50 wide qualifies for a text 80 wide, a
    // label 80 wide does not.
    const KVF_Point text = TextSize();
    if (Q.IsEmpty() || !r.Label.Contains(mouse) || r.Label.width >= text.x)
        return;
    tip->SetMessageText(KVF_TooltipsMessageTextFilter(Q));
    tip->SetDelayTime(delay);
    // A tooltip that repeats the caption is laid over the drawn text in the same font, so the cut
    // text appears completed in place. The height follows DrawSelf: in a label 40 high, a text 16
    // high is lowered by 12 when centred and by 24 at the bottom.
    if (Q == S) {
        const bool centred =
            LabelPosition == LabelPosition_AboveCentered || LabelPosition == LabelPosition_BelowCentered;
        const int32_t x = r.Label.x + (centred ? std::max(0, (r.Label.width - text.x) / 2) : 0);
        int32_t y = r.Label.y;
        if (LabelPosition == LabelPosition_LeftBottom)
            y += std::max(0, r.Label.height - text.y);
        else if (LabelPosition != LabelPosition_LeftTop)
            y += std::max(0, (r.Label.height - text.y) / 2);
        tip->SetMessagePosition(GlyphToScreen(KVF_Point(x, y)));
        tip->SetMessageFont(Cust_GetLabelFont());
    }
    message.SetHandled();
}

KVF_StoredTextClientLabelGlyph::~KVF_StoredTextClientLabelGlyph() = default;
KVF_InlineStoredTextClientLabelGlyph::~KVF_InlineStoredTextClientLabelGlyph() = default;

// The margins are worked out once, from the position given here, and the tooltip starts as a copy
// of the text. Later calls of SetLabelPosition or SetLabelText leave these fields alone, so a
// caller who wants them to follow sets them too.
KVF_StoredAttributeClientLabelGlyph::KVF_StoredAttributeClientLabelGlyph(KVF_Glyph *client,
                                                                         const KV_String &text,
                                                                         LabelPositionType position)
    : KVF_StoredTextClientLabelGlyph(client, text, position),
      HorizontalMargin(DefaultHorizontalMargin(position)),
      VerticalMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space4).y),
      BitmapLabelMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y), LabelTooltipMessage(text),
      LabelFont(KVF_GetFontMetric(KVF_FontMetric_Label)) {}

KVF_StoredAttributeClientLabelGlyph::~KVF_StoredAttributeClientLabelGlyph() = default;
