#include "KVF_ListGlyphElements.h"

#include "KVF_Metrics.h"
#include "KVF_Tooltips.h"
#include "KVIMG_Image.h"
#include "KVPORT_PseudoPixelScaling.h"
#include "KV_Assert.h"
#include "KV_MD4.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ListGlyphElements";

// Rectangles are worked on in the framework's 32-bit coordinates: the element interface hands
// them over as KV_Rectangle<long>, whose arithmetic wraps through 32 bits.
using Rect = KVF_Rectangle;

Rect FromLong(const KV_Rectangle<long> &r) {
    return Rect(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height));
}

KVF_Point FromLong(KV_Point<long> p) {
    return KVF_Point(int32_t(p.x), int32_t(p.y));
}

KVF_Coordinate SizeX(KVF_SizeMetricType key) {
    return KVF_GetSizeMetric(key).x;
}
KVF_Coordinate SizeY(KVF_SizeMetricType key) {
    return KVF_GetSizeMetric(key).y;
}

const KVR_ConcreteFont &ListFont() {
    return KVF_GetFontMetric(KVF_FontMetric_Control);
}

KV_Point<int32_t> TextSize(const KVR_ConcreteFont &font, const KV_String &text) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return font.GetSize(text, dc.GetDC());
}

KVF_Coordinate TextWidth(const KVR_ConcreteFont &font, const KV_String &text) {
    return TextSize(font, text).x;
}

// The height of one line of the font: every row of one kind measures the same.
KVF_Coordinate LineHeight(const KVR_ConcreteFont &font) {
    return TextSize(font, "M").y;
}

KV_UID DigestOf(const KV_String &text) {
    KV_Hasher hasher;
    hasher << text;
    return hasher.GetHash();
}

KV_Point<long> PictureSize(KV_Point<int32_t> size, bool inPseudoPixels) {
    if (inPseudoPixels)
        size = KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                         KVPORT_PseudoPixelScaling_IntegerFactor, size);
    return KV_Point<long>(size.x, size.y);
}

bool ShowsFocusIndicator(const KVF_ListGlyphElement &element, const KVF_ListGlyphElementDrawState &state) {
    return state.FocusState == KVF_ListGlyphElementDrawState::FocusState_FocusElement &&
           element.DrawFocusIndicator();
}

// Fills the tooltip with the whole text over the rectangle where the row shows it.
void OfferTooltip(KVF_TooltipsMessage &message, const KV_String &text, const KVR_ConcreteFont &font,
                  const Rect &shown, KVF_ListGlyph *list) {
    message.SetMessageText(KVF_TooltipsMessageTextFilter(text));
    message.SetMessageFont(font);
    message.SetDelayTime(KVF_GetTimeMetric(KVF_TimeMetric_ShortTooltipDelay));
    message.SetMessagePosition(list->GlyphToScreen(KVF_Point(int32_t(shown.x), int32_t(shown.y))));
    message.SetHandled();
}

// A text cut off by the list's left edge or by its room.
bool IsCutOff(const Rect &r, KVF_Coordinate textWidth) {
    return r.x < 0 || r.width < textWidth;
}

// r moved down to centre a line of the given height in it, and that high.
Rect CentredOnLine(Rect r, int32_t lineHeight) {
    r.y += std::max(0, (r.height - lineHeight) / 2);
    r.height = lineHeight;
    return r;
}

// What the two picture-and-text kinds share: the numbers of one element, and how a picture is
// drawn in front of the text.
struct PictureRow {
    KVF_Coordinate LeftMargin;
    KVF_Coordinate RightMargin;
    KVF_Coordinate VerticalSpacing;
    bool SelectPicture;
    KV_Point<long> PictureSize;
    KVR_ConcreteFont Font;
    KV_String Text;

    KVF_Coordinate Width() const {
        return LeftMargin + KVF_Coordinate(PictureSize.x) + RightMargin + TextWidth(Font, Text);
    }
    KVF_Coordinate Height() const {
        return VerticalSpacing + std::max<KVF_Coordinate>(SizeY(KVF_SizeMetric_Space2) + LineHeight(Font),
                                                          KVF_Coordinate(PictureSize.y));
    }

    template <class DrawPicture>
    void Draw(const KVF_ListGlyphElement &element, KVF_Canvas &canvas, const Rect &row,
              const KVF_ListGlyphElementDrawState &state, DrawPicture drawPicture) const {
        element.SetStandardColors(canvas, state);
        const bool focusIndicator = ShowsFocusIndicator(element, state);
        if (SelectPicture) {
            canvas.Fill((row));
            if (focusIndicator)
                canvas.DrawFocusIndicator((row));
        }
        Rect r = row;
        r.InsetVertically(VerticalSpacing / 2);
        drawPicture(KV_Point<long>(r.x + LeftMargin, r.y + std::max(0L, (r.height - PictureSize.y) / 2)));
        if (SelectPicture) {
            r.InsetLeft(LeftMargin + int32_t(PictureSize.x) + RightMargin);
        } else {
            r.InsetLeft(LeftMargin + int32_t(PictureSize.x) + RightMargin / 2);
            canvas.Fill((r));
            if (focusIndicator)
                canvas.DrawFocusIndicator((r));
            r.InsetLeft(RightMargin - RightMargin / 2);
        }
        canvas.SetFont(Font);
        // A tab splits the text: the part after it is drawn against the right edge.
        KV_String main = Text, second;
        const int32_t tab = Text.FindIndexOfFirstOccurrence('\t');
        if (tab != KV_NoMatch) {
            main = KV_Truncate(Text, tab);
            second = Text.Remainder(tab + 1);
        }
        if (!second.IsEmpty())
            canvas.Draw(second, (r), KVF_Canvas::HJustify_Right, KVF_Canvas::VJustify_Center);
        if (!main.IsEmpty())
            canvas.Draw(main, (r), KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
    }

    void Tooltip(KVF_TooltipsMessage &message, KV_Point<long> point, Rect r, KVF_ListGlyph *list) const {
        r.InsetVertically(VerticalSpacing / 2);
        r.InsetLeft(LeftMargin + int32_t(PictureSize.x) + RightMargin);
        const KV_Point<int32_t> size = TextSize(Font, Text);
        r = CentredOnLine(r, size.y);
        if (r.Contains(FromLong(point)) && IsCutOff(r, size.x))
            OfferTooltip(message, Text, Font, r, list);
    }
};

} // namespace

// ---- String element ----

KVF_StringListGlyphElement::~KVF_StringListGlyphElement() = default;

KV_UID KVF_StringListGlyphElement::GetId() const {
    return DigestOf(GetText());
}

KVF_Coordinate KVF_StringListGlyphElement::GetWidth() const {
    return TextWidth(ListFont(), GetText());
}

KVF_Coordinate KVF_StringListGlyphElement::GetHeight() const {
    return LineHeight(ListFont()) + 2 * SizeY(KVF_SizeMetric_Space1);
}

namespace {
Rect StringTextRect(Rect r) {
    r.InsetVertically(SizeY(KVF_SizeMetric_Space1));
    r.InsetLeft(SizeX(KVF_SizeMetric_Space2));
    return r;
}
} // namespace

void KVF_StringListGlyphElement::DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                                          const KVF_ListGlyphElementDrawState &state) const {
    const Rect row = FromLong(r);
    SetStandardColors(canvas, state);
    canvas.Fill(row);
    if (ShowsFocusIndicator(*this, state))
        canvas.DrawFocusIndicator(row);
    canvas.SetFont(ListFont());
    canvas.Draw(GetText(), StringTextRect(row), KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Top);
}

void KVF_StringListGlyphElement::HandleTooltipsMessage(KVF_TooltipsMessage &message, KV_Point<long>,
                                                       KV_Rectangle<long> r, KVF_ListGlyph *list) {
    const Rect text = StringTextRect(FromLong(r));
    const KV_String shown = GetText();
    if (!IsCutOff(text, TextWidth(ListFont(), shown)))
        return;
    OfferTooltip(message, shown, ListFont(), text, list);
}

KVF_StoredStringListGlyphElement::~KVF_StoredStringListGlyphElement() = default;

// ---- Image and string element ----

namespace {
PictureRow RowOf(const KVF_ImageAndStringListGlyphElement &e) {
    return PictureRow{e.Cust_GetImageLeftMargin(),
                      e.Cust_GetImageRightMargin(),
                      e.Cust_GetVerticalSpacing(),
                      e.Cust_SelectImage(),
                      e.Cust_GetImageSize(),
                      e.Cust_GetFont(),
                      e.GetText()};
}
} // namespace

KVF_ImageAndStringListGlyphElement::~KVF_ImageAndStringListGlyphElement() = default;

KV_UID KVF_ImageAndStringListGlyphElement::GetId() const {
    return DigestOf(GetText());
}

KVF_Coordinate KVF_ImageAndStringListGlyphElement::GetWidth() const {
    return RowOf(*this).Width();
}

KVF_Coordinate KVF_ImageAndStringListGlyphElement::GetHeight() const {
    return RowOf(*this).Height();
}

void KVF_ImageAndStringListGlyphElement::DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                                                  const KVF_ListGlyphElementDrawState &state) const {
    const PictureRow row = RowOf(*this);
    row.Draw(*this, canvas, FromLong(r), state,
             [&](KV_Point<long> at) { Cust_DrawImage(GetImage(&state), canvas, at, row.PictureSize); });
}

void KVF_ImageAndStringListGlyphElement::HandleTooltipsMessage(KVF_TooltipsMessage &message,
                                                               KV_Point<long> point, KV_Rectangle<long> r,
                                                               KVF_ListGlyph *list) {
    RowOf(*this).Tooltip(message, point, FromLong(r), list);
}

KVF_Coordinate KVF_ImageAndStringListGlyphElement::Cust_GetImageLeftMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_ImageAndStringListGlyphElement::Cust_GetImageRightMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_ImageAndStringListGlyphElement::Cust_GetVerticalSpacing() const {
    return SizeY(KVF_SizeMetric_Space2);
}
KVR_ConcreteFont KVF_ImageAndStringListGlyphElement::Cust_GetFont() const {
    return ListFont();
}
bool KVF_ImageAndStringListGlyphElement::Cust_SelectImage() const {
    return false;
}
KV_Point<long> KVF_ImageAndStringListGlyphElement::Cust_GetImageSize() const {
    const KVIMG_Image image = GetImage(nullptr);
    return PictureSize(KV_Point<int32_t>(image.GetWidth(), image.GetHeight()), GetImageIsInPseudoPixels());
}
bool KVF_ImageAndStringListGlyphElement::GetImageIsInPseudoPixels() const {
    return true;
}
void KVF_ImageAndStringListGlyphElement::Cust_DrawImage(const KVIMG_Image &image, KVF_Canvas &canvas,
                                                        KV_Point<long> location, KV_Point<long> size) const {
    canvas.Draw(image, KVF_Point(int32_t(location.x), int32_t(location.y)),
                KVF_Point(int32_t(size.x), int32_t(size.y)));
}

// ---- Bitmap and string element ----

namespace {
PictureRow RowOf(const KVF_BitmapAndStringListGlyphElement &e) {
    return PictureRow{e.Cust_GetBitmapLeftMargin(),
                      e.Cust_GetBitmapRightMargin(),
                      e.Cust_GetVerticalSpacing(),
                      e.Cust_SelectBitmap(),
                      e.Cust_GetBitmapSize(),
                      ListFont(),
                      e.GetText()};
}

void DrawPlainBitmap(const KVR_Bitmap &bitmap, KVF_Canvas &canvas, KV_Point<long> location,
                     KV_Point<long> size) {
    canvas.Draw(bitmap, KVF_Point(int32_t(location.x), int32_t(location.y)),
                KVF_Point(int32_t(size.x), int32_t(size.y)));
}
} // namespace

KVF_BitmapAndStringListGlyphElement::~KVF_BitmapAndStringListGlyphElement() = default;

KV_UID KVF_BitmapAndStringListGlyphElement::GetId() const {
    return DigestOf(GetText());
}

KVF_Coordinate KVF_BitmapAndStringListGlyphElement::GetWidth() const {
    return RowOf(*this).Width();
}

KVF_Coordinate KVF_BitmapAndStringListGlyphElement::GetHeight() const {
    return RowOf(*this).Height();
}

void KVF_BitmapAndStringListGlyphElement::DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                                                   const KVF_ListGlyphElementDrawState &state) const {
    const PictureRow row = RowOf(*this);
    row.Draw(*this, canvas, FromLong(r), state,
             [&](KV_Point<long> at) { Cust_DrawBitmap(GetBitmap(&state), canvas, at, row.PictureSize); });
}

void KVF_BitmapAndStringListGlyphElement::HandleTooltipsMessage(KVF_TooltipsMessage &message,
                                                                KV_Point<long> point, KV_Rectangle<long> r,
                                                                KVF_ListGlyph *list) {
    RowOf(*this).Tooltip(message, point, FromLong(r), list);
}

KVF_Coordinate KVF_BitmapAndStringListGlyphElement::Cust_GetBitmapLeftMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_BitmapAndStringListGlyphElement::Cust_GetBitmapRightMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_BitmapAndStringListGlyphElement::Cust_GetVerticalSpacing() const {
    return SizeY(KVF_SizeMetric_Space2);
}
bool KVF_BitmapAndStringListGlyphElement::Cust_SelectBitmap() const {
    return false;
}
KV_Point<long> KVF_BitmapAndStringListGlyphElement::Cust_GetBitmapSize() const {
    return PictureSize(GetBitmap(nullptr).GetSize(), GetBitmapIsInPseudoPixels());
}
bool KVF_BitmapAndStringListGlyphElement::GetBitmapIsInPseudoPixels() const {
    return true;
}
void KVF_BitmapAndStringListGlyphElement::Cust_DrawBitmap(const KVR_Bitmap &bitmap, KVF_Canvas &canvas,
                                                          KV_Point<long> location,
                                                          KV_Point<long> size) const {
    DrawPlainBitmap(bitmap, canvas, location, size);
}

// ---- Bitmap and two strings element ----

KVF_BitmapAndTwoStringsListGlyphElement::~KVF_BitmapAndTwoStringsListGlyphElement() = default;

KV_String KVF_BitmapAndTwoStringsListGlyphElement::GetShownText() const {
    const KV_String first = GetFirstText(), second = GetSecondText();
    if (first.IsEmpty() || second.IsEmpty())
        return first.IsEmpty() ? second : first;
    return first + "\t" + second;
}

KV_UID KVF_BitmapAndTwoStringsListGlyphElement::GetId() const {
    KV_Hasher hasher;
    hasher << GetFirstText() << GetSecondText();
    return hasher.GetHash();
}

KVF_Coordinate KVF_BitmapAndTwoStringsListGlyphElement::GetWidth() const {
    return Cust_GetBitmapLeftMargin() + KVF_Coordinate(Cust_GetBitmapSize().x) + Cust_GetBitmapRightMargin() +
           std::max(TextWidth(ListFont(), GetFirstText()), TextWidth(ListFont(), GetSecondText()));
}

KVF_Coordinate KVF_BitmapAndTwoStringsListGlyphElement::GetHeight() const {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KVR_ConcreteFont &font = ListFont();
    const KVF_Coordinate text =
        SizeY(KVF_SizeMetric_Space2) + 2 * font.GetHeight(dc.GetDC()) + font.GetExternalLeading(dc.GetDC());
    return Cust_GetVerticalSpacing() + std::max(text, KVF_Coordinate(Cust_GetBitmapSize().y));
}

void KVF_BitmapAndTwoStringsListGlyphElement::LineRectangles(const KVF_Rectangle &row, KVF_Rectangle &first,
                                                             KVF_Rectangle &second) const {
    Rect r = row;
    r.InsetVertically(Cust_GetVerticalSpacing() / 2);
    r.InsetLeft(Cust_GetBitmapLeftMargin() + int32_t(Cust_GetBitmapSize().x) + Cust_GetBitmapRightMargin());
    first = second = r;
    if (GetFirstText().IsEmpty() || GetSecondText().IsEmpty())
        return;
    first.height = r.height / 2;
    second.y = r.y + first.height;
    second.height = r.height - first.height;
    first.InsetTop_YDown(SizeY(KVF_SizeMetric_Space1));
    second.InsetBottom_YDown(SizeY(KVF_SizeMetric_Space1));
}

void KVF_BitmapAndTwoStringsListGlyphElement::DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &rowRect,
                                                       const KVF_ListGlyphElementDrawState &state) const {
    const Rect row = FromLong(rowRect);
    SetStandardColors(canvas, state);
    canvas.Fill((row));
    if (ShowsFocusIndicator(*this, state))
        canvas.DrawFocusIndicator((row));
    Rect r = row;
    r.InsetVertically(Cust_GetVerticalSpacing() / 2);
    const KV_Point<long> size = Cust_GetBitmapSize();
    Cust_DrawBitmap(
        GetBitmap(&state), canvas,
        KV_Point<long>(r.x + Cust_GetBitmapLeftMargin(), r.y + std::max(0L, (r.height - size.y) / 2)), size);
    canvas.SetFont(ListFont());
    Rect first, second;
    LineRectangles(row, first, second);
    const KV_String firstText = GetFirstText(), secondText = GetSecondText();
    if (!firstText.IsEmpty())
        canvas.Draw(firstText, (first), KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
    if (!secondText.IsEmpty())
        canvas.Draw(secondText, (second), KVF_Canvas::HJustify_Left, KVF_Canvas::VJustify_Center);
}

void KVF_BitmapAndTwoStringsListGlyphElement::HandleTooltipsMessage(KVF_TooltipsMessage &message,
                                                                    KV_Point<long> point,
                                                                    KV_Rectangle<long> r,
                                                                    KVF_ListGlyph *list) {
    Rect first, second;
    LineRectangles(FromLong(r), first, second);
    const struct {
        KV_String Text;
        Rect Line;
    } lines[] = {{GetFirstText(), first}, {GetSecondText(), second}};
    for (const auto &line : lines) {
        if (line.Text.IsEmpty())
            continue;
        const KV_Point<int32_t> size = TextSize(ListFont(), line.Text);
        const Rect shown = CentredOnLine(line.Line, size.y);
        if (shown.Contains(FromLong(point)) && IsCutOff(shown, size.x)) {
            OfferTooltip(message, line.Text, ListFont(), shown, list);
            return;
        }
    }
}

KVF_Coordinate KVF_BitmapAndTwoStringsListGlyphElement::Cust_GetBitmapLeftMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_BitmapAndTwoStringsListGlyphElement::Cust_GetBitmapRightMargin() const {
    return SizeX(KVF_SizeMetric_Space8);
}
KVF_Coordinate KVF_BitmapAndTwoStringsListGlyphElement::Cust_GetVerticalSpacing() const {
    return SizeY(KVF_SizeMetric_Space2);
}
KV_Point<long> KVF_BitmapAndTwoStringsListGlyphElement::Cust_GetBitmapSize() const {
    return PictureSize(GetBitmap(nullptr).GetSize(), GetBitmapIsInPseudoPixels());
}
bool KVF_BitmapAndTwoStringsListGlyphElement::GetBitmapIsInPseudoPixels() const {
    return true;
}
void KVF_BitmapAndTwoStringsListGlyphElement::Cust_DrawBitmap(const KVR_Bitmap &bitmap, KVF_Canvas &canvas,
                                                              KV_Point<long> location,
                                                              KV_Point<long> size) const {
    DrawPlainBitmap(bitmap, canvas, location, size);
}

// ---- Check box element ----

KVF_CheckboxAndStringElement::~KVF_CheckboxAndStringElement() = default;

KVR_Bitmap KVF_CheckboxAndStringElement::GetBitmap(const KVF_ListGlyphElementDrawState *state) const {
    const bool disabled = state && !state->Enabled;
    switch (State) {
    case 1:
        return KVF_GetBitmapMetric(disabled ? KVF_BitmapMetric_CheckBoxDownDisabled
                                            : KVF_BitmapMetric_CheckBoxDown);
    case 0:
        return KVF_GetBitmapMetric(disabled ? KVF_BitmapMetric_CheckBoxUpDisabled
                                            : KVF_BitmapMetric_CheckBoxUp);
    default:
        KV_AssertText(false, "false", SourceFile);
        return KVR_Bitmap();
    }
}

void KVF_CheckboxAndStringElement::SetState(long state) {
    KV_AssertText(state < GetNumStates(), "aState < GetNumStates()", SourceFile);
    State = static_cast<int32_t>(state);
}

bool KVF_CheckboxAndStringElement::ClickHitStateBitmap(KV_Point<long> point) const {
    if (!Cust_MustClickOnCheckBoxToToggle())
        return true;
    return point.x < Cust_GetBitmapLeftMargin() + Cust_GetBitmapSize().x + Cust_GetBitmapRightMargin();
}

void KVF_CheckboxAndStringElement::StepStateByUser(KVF_ListGlyph *list) {
    State = static_cast<int32_t>(ComputeNextState(State));
    RespondToElementStateChangeByUser(list);
}

void KVF_CheckboxAndStringElement::HandleKey(KVF_DownKeyMessage &message, KVF_ListGlyph *list) {
    if (message.Key != ' ' || message.Alt)
        return;
    message.SetHandled();
    StepStateByUser(list);
}

void KVF_CheckboxAndStringElement::HandleMouseLeftDown(KVF_LeftDownMouseMessage &, KV_Point<long> point,
                                                       KVF_ListGlyph *list) {
    if (ClickHitStateBitmap(point))
        StepStateByUser(list);
}

void KVF_CheckboxAndStringElement::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &,
                                                              KV_Point<long> point, KVF_ListGlyph *list) {
    if (ClickHitStateBitmap(point))
        StepStateByUser(list);
}

void KVF_CheckboxAndStringElement::RespondToElementStateChangeByUser(KVF_ListGlyph *list) {
    // A handler may delete this element: nothing of it is used after the dispatch.
    KVF_ListElementStateChangeNotificationMessage notification(list, this);
    list->Dispatch(notification);
    list->QueueVisualStateUpdate();
}

KVF_StoredStringCheckboxAndStringElement::~KVF_StoredStringCheckboxAndStringElement() = default;
