/*
 * Measures, lays out, draws and operates a check box whose label may wrap, a variant with a
 * picture before the text, and a column that moves the focus with the arrow keys.
 * UpdateMyDesiredSize requests a height for a number of label lines, AcceptLayout asks again if
 * the width received changes that number, and GetLayoutRectangles places box and label for drawing
 * and hit testing alike. All three must allow the same spaces around the label, or their line
 * counts disagree. Toggling is left to KVF_ButtonGlyph, which receives only the left presses and
 * keys that the handlers here let through.
 */
#include "KVF_CheckBoxGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "lib/KVF/KVF_CheckBoxGlyph";

constexpr char EnterKey = 13;
// Metric offsets of the pressed and disabled looks from the normal one.
constexpr int32_t PressedLook = 3, DisabledLook = 6;

// Takes the horizontal metric, which the layout below uses for vertical spaces too.
KVF_Coordinate Space(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).x;
}

KVF_Point ToPixels(KV_Point<int32_t> p) {
    return KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                     KVPORT_PseudoPixelScaling_IntegerFactor, p);
}

// Grows the rectangle on all four sides, so 10, 10, 20, 20 enlarged by 2 becomes 8, 8, 24, 24.
KVF_Rectangle Enlarged(const KVF_Rectangle &r, KVF_Coordinate by) {
    return KVF_Rectangle(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by);
}

// The smallest rectangle around both, including any gap between them: 0, 4, 13, 13 and 21, 2, 50,
// 17 give 0, 2, 71, 17.
KVF_Rectangle Union(const KVF_Rectangle &a, const KVF_Rectangle &b) {
    const KVF_Coordinate left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const KVF_Coordinate right = std::max(a.x + a.width, b.x + b.width);
    const KVF_Coordinate bottom = std::max(a.y + a.height, b.y + b.height);
    return KVF_Rectangle(left, top, right - left, bottom - top);
}

// Mnemonic marks are removed first so that they add no width. The font must be the one DrawSelf
// selects, or the text would not fit its rectangle.
KVF_Point MeasureLabel(const KV_String &label) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_Button)
        .GetSize(KVF_MnemonicQueryMessage::RemoveMenomics(label), dc.GetDC());
}

// The label's words: its runs between blanks, each with its mnemonic marks.
std::vector<KV_String> Words(const KV_String &label) {
    std::vector<KV_String> words;
    const char *chars = label.GetCharPtr();
    const int32_t length = label.GetLength();
    int32_t start = 0;
    // The loop runs one step past the last character so that the final word is stored too. Runs of
    // blanks yield no empty words: "a  bc" gives "a" at 0 and "bc" at 3.
    for (int32_t i = 0; i <= length; ++i) {
        if (i < length && chars[i] != ' ')
            continue;
        if (i > start)
            words.emplace_back(chars + start, i - start);
        start = i + 1;
    }
    return words;
}
} // namespace

int32_t KVF_GetArrowKeyStep(char key) {
    switch (key) {
    case 11: // Left
    case 15: // Up
        return -1;
    case 14: // Right
    case 16: // Down
        return 1;
    default:
        return 0;
    }
}

KVF_CheckBoxGlyph::KVF_CheckBoxGlyph(const KV_String &label, bool threeState, StateType initialState)
    : KVF_ButtonGlyph(threeState ? ToggleMode_ThreeState : ToggleMode_TwoState, initialState,
                      MouseAutorepeatMode_None),
      Label(label) {}

KVF_CheckBoxGlyph::~KVF_CheckBoxGlyph() = default;

// The metrics must lie in three runs of three states. A state of value 1 on a disabled glyph gives
// firstMetric + 1 + 6. The disabled look wins over the pressed one.
KVR_Bitmap KVF_CheckBoxGlyph::GetBitmapFrom(int32_t firstMetric) {
    int32_t metric = firstMetric + GetState();
    if (!IsEnabled())
        metric += DisabledLook;
    else if (IsPressed())
        metric += PressedLook;
    return KVF_GetBitmapMetric(static_cast<KVF_BitmapMetricType>(metric));
}

KVR_Bitmap KVF_CheckBoxGlyph::GetBitmap() {
    return GetBitmapFrom(KVF_BitmapMetric_CheckBoxUp);
}

// Goes through the virtual GetBitmap, so a subclass with another picture gets a layout that fits
// it.
KVF_Point KVF_CheckBoxGlyph::GetBitmapSize() {
    return ToPixels(GetBitmap().GetSize());
}

KVF_Point KVF_CheckBoxGlyph::Cust_ComputeLabelSize() const {
    return MeasureLabel(Label);
}

// Fills each line with as many words as fit. With words 30, 25 and 40 wide, blanks of 5 and a
// width of 60, the first two share a line (30 + 5 + 25 = 60) and the third starts another. A word
// wider than the width still gets its own line and sticks out.
std::vector<KV_String> KVF_CheckBoxGlyph::LabelLines(KVF_Coordinate width) const {
    if (!GetWrapsLabel() || MeasureLabel(Label).x <= width)
        return {Label};
    std::vector<KV_String> lines;
    for (const KV_String &word : Words(Label)) {
        if (!lines.empty()) {
            // Words are joined by one blank, so a run of blanks shrinks to one in a wrapped label.
            const KV_String joined = lines.back() + " " + word;
            if (MeasureLabel(joined).x <= width) {
                lines.back() = joined;
                continue;
            }
        }
        lines.push_back(word);
    }
    // A label of blanks has no words; returning it whole keeps the result from being empty.
    if (lines.empty())
        lines.push_back(Label);
    return lines;
}

// Must equal what UpdateMyDesiredSize adds to the label's width, since callers subtract it from
// the glyph's width to get the room for text.
KVF_Coordinate KVF_CheckBoxGlyph::LabelSurround() {
    return GetBitmapSize().x + Space(KVF_SizeMetric_Space8) + Space(KVF_SizeMetric_Space3);
}

void KVF_CheckBoxGlyph::Cust_DrawLabel(KVF_Canvas &canvas, const KVF_Rectangle &r) const {
    const std::vector<KV_String> lines = LabelLines(r.width);
    // A single line is drawn at the top of the rectangle, so its height is not needed.
    const KVF_Coordinate lineHeight = lines.size() > 1 ? MeasureLabel(Label).y : 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const KVF_Coordinate y = r.y + KVF_Coordinate(i) * lineHeight;
        if (IsEnabled())
            canvas.DrawLabel(lines[i], r.x, y);
        else
            canvas.DrawLabelDisabled(lines[i], r.x, y);
    }
    if (canvas.IsOnFocusPath())
        canvas.DrawFocusIndicator(Enlarged(r, Space(KVF_SizeMetric_Space2)));
}

void KVF_CheckBoxGlyph::UpdateMyDesiredSize() {
    // A size set from outside is kept; the label is not measured for it.
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const KVF_Point b = GetBitmapSize();
    const KVF_Coordinate s1 = Space(KVF_SizeMetric_Space2), s2 = Space(KVF_SizeMetric_Space3),
                         s5 = Space(KVF_SizeMetric_Space8);
    RequestedLines = 1;
    if (!Label.IsEmpty() && GetWrapsLabel()) {
        const KVF_Point L = Cust_ComputeLabelSize();
        KVF_Coordinate widestWord = 0;
        for (const KV_String &word : Words(Label))
            widestWord = std::max(widestWord, MeasureLabel(word).x);
        // With a label 200 wide, a widest word of 60, a box of 13 and spaces of 8 and 3, the
        // natural width is 224 and the least 84.
        const KVF_Coordinate natural = L.x + b.x + s5 + s2;
        DesiredSize.SetHorizontal(natural, std::min(natural, widestWord + b.x + s5 + s2), natural);
        // The width of the last layout survives the invalidation that asked for this request.
        const KVF_Coordinate width = BoundingBox.width > 0 ? BoundingBox.width : natural;
        // Stored so that AcceptLayout can tell whether the width finally given leads to another
        // number of lines.
        RequestedLines = int32_t(LabelLines(width - LabelSurround()).size());
        DesiredSize.SetVerticallyRigid(std::max(RequestedLines * L.y + 2 * s2, b.y));
    } else if (!Label.IsEmpty()) {
        const KVF_Point L = Cust_ComputeLabelSize();
        DesiredSize.SetHorizontallyRigid(L.x + b.x + s5 + s2);
        DesiredSize.SetVerticallyRigid(std::max(L.y + 2 * s2, b.y));
    } else if (AlternativeNullLabelLayout) {
        // GetLayoutRectangles puts the box s1 from the left in this layout, which leaves s5 free
        // on its right.
        DesiredSize.SetHorizontallyRigid(s1 + s5 + b.x);
        DesiredSize.SetVerticallyRigid(b.y + 2 * s1);
    } else {
        DesiredSize.SetHorizontallyRigid(b.x + 2 * s2);
        DesiredSize.SetVerticallyRigid(b.y + 2 * s2);
    }
}

void KVF_CheckBoxGlyph::AcceptLayout() {
    // For an auto-sized box the repeated requests end once the width stays the same, because
    // UpdateMyDesiredSize then counts the lines from that same width.
    KVF_ButtonGlyph::AcceptLayout();
    // A label that takes another number of lines at this width than it asked for asks again, for
    // the next layout. A box laid out with no width (in a hidden row) is not shown at all.
    if (!Label.IsEmpty() && GetWrapsLabel() && BoundingBox.width > 0 &&
        int32_t(LabelLines(BoundingBox.width - LabelSurround()).size()) != RequestedLines)
        RequestResize();
}

// Computed anew on each call from the current size and label, so drawing and hit testing cannot
// drift apart.
KVF_CheckBoxGlyph::LayoutRectangles KVF_CheckBoxGlyph::GetLayoutRectangles() {
    const KVF_Point b = GetBitmapSize();
    const KVF_Rectangle own = GetBorderRect();
    const KVF_Coordinate s1 = Space(KVF_SizeMetric_Space2);
    LayoutRectangles r;
    const std::vector<KV_String> lines =
        Label.IsEmpty() ? std::vector<KV_String>() : LabelLines(own.width - LabelSurround());
    if (lines.size() > 1) {
        // The box stands beside the first line.
        const KVF_Coordinate lineHeight = MeasureLabel(Label).y;
        KVF_Coordinate widest = 0;
        for (const KV_String &line : lines)
            widest = std::max(widest, MeasureLabel(line).x);
        const KVF_Coordinate height = KVF_Coordinate(lines.size()) * lineHeight;
        const KVF_Coordinate top = std::max(0, (own.height - height) / 2);
        // In a glyph 36 high, two lines of 15 start at 3, and a box 13 high stands at 3 + (15 -
        // 13) / 2 = 4. The lower limit of 0 keeps the top visible when the glyph is too short.
        r.Box = KVF_Rectangle(0, std::max(0, top + (lineHeight - b.y) / 2), b.x, b.y);
        r.Label = KVF_Rectangle(b.x + Space(KVF_SizeMetric_Space8), top, widest, height);
    } else if (!Label.IsEmpty()) {
        const KVF_Point L = Cust_ComputeLabelSize();
        r.Box = KVF_Rectangle(0, std::max(0, (own.height - b.y) / 2), b.x, b.y);
        r.Label =
            KVF_Rectangle(b.x + Space(KVF_SizeMetric_Space8), std::max(0, (own.height - L.y) / 2), L.x, L.y);
    } else {
        const KVF_Coordinate x = AlternativeNullLabelLayout ? s1 : (own.width - b.x) / 2;
        r.Box = KVF_Rectangle(x, (own.height - b.y) / 2, b.x, b.y);
        // Without a label the union below must cover the box alone.
        r.Label = r.Box;
    }
    // The gap between box and label counts as a hit as well, and so does a small border around
    // both.
    r.Hit = Enlarged(Union(r.Box, r.Label), s1);
    return r;
}

void KVF_CheckBoxGlyph::DrawSelf(KVF_Canvas &canvas) {
    const LayoutRectangles r = GetLayoutRectangles();
    canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Button));
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_DialogText));
    canvas.SetBackgroundColor(KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    // A disabled box falls back to the dialog background even when the window colour was chosen.
    const bool windowColor = BackgroundColor == BackgroundColor_Window && IsEnabled();
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(windowColor ? KVF_ColorMetric_ControlBackground
                                                                : KVF_ColorMetric_DialogBackground));
    canvas.Draw(GetBitmap(), r.Box.GetP1(), KVF_Point(r.Box.width, r.Box.height));
    if (!Label.IsEmpty()) {
        // The text background colour is the dialog's, which would show as a patch behind the label
        // on a window-coloured fill if the text were drawn opaque.
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        Cust_DrawLabel(canvas, r.Label);
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
    } else if (canvas.IsOnFocusPath()) {
        canvas.DrawFocusIndicator(Enlarged(r.Box, Space(KVF_SizeMetric_Space2)));
    }
}

bool KVF_CheckBoxGlyph::HitsLabelOrBox(KVF_Point clientPoint) {
    // The rectangles are relative to the glyph, so the point has to be converted first.
    return GetLayoutRectangles().Hit.Contains(ClientToGlyph(clientPoint));
}

void KVF_CheckBoxGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    // A press elsewhere in the glyph's bounds does not reach the button and is not marked handled
    // here.
    if (HitsLabelOrBox(message.Location))
        KVF_ButtonGlyph::HandleMouseLeftDown(message, secondTry);
}

void KVF_CheckBoxGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    if (HitsLabelOrBox(message.Location))
        KVF_ButtonGlyph::HandleMouseLeftDoubleClick(message, secondTry);
}

void KVF_CheckBoxGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // Enter belongs to the dialog's default button.
    if (message.Key != EnterKey)
        KVF_ButtonGlyph::HandleKey(message, secondTry);
}

void KVF_CheckBoxGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    // The release is withheld like the press, so the button does not see one without the other.
    if (message.Key != EnterKey)
        KVF_ButtonGlyph::HandleKeyUp(message, secondTry);
}

void KVF_CheckBoxGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_ButtonGlyph::HandleGenericMessage(message, secondTry);
    if (secondTry || message.IsHandled())
        return;
    auto *query = dynamic_cast<KVF_MnemonicQueryMessage *>(&message);
    if (!query || !query->ContainsMnemonic(Label))
        return;
    // The box claims its mnemonic even while disabled or when the query only asks; it toggles only
    // if Perform is set and it is enabled.
    message.SetHandled();
    if (query->Perform && IsEnabled())
        ProcessUpOverButtonEvent();
}

// --- picture and text ---------------------------------------------------------------------------

KVF_BitmapAndTextCheckBoxGlyph::KVF_BitmapAndTextCheckBoxGlyph(const KV_String &label,
                                                               const KVF_ButtonImage &image, bool threeState,
                                                               StateType initialState)
    : KVF_CheckBoxGlyph(label, threeState, initialState), Image(image) {}

KVF_BitmapAndTextCheckBoxGlyph::~KVF_BitmapAndTextCheckBoxGlyph() = default;

KVF_Coordinate KVF_BitmapAndTextCheckBoxGlyph::Cust_GetBitmapTextSpacingWidth() const {
    return Space(KVF_SizeMetric_Space8);
}

KVF_Point KVF_BitmapAndTextCheckBoxGlyph::ImagePixelSize() const {
    return ToPixels(Image.GetSize());
}

// The qualified call is essential: a virtual one would reach the override below, which calls
// TextSize, and recurse without end.
KVF_Point KVF_BitmapAndTextCheckBoxGlyph::TextSize() const {
    return KVF_CheckBoxGlyph::Cust_ComputeLabelSize();
}

// The base class lays out the label by this size, so the picture needs no layout code of its own.
// Text of 80 by 15, a picture of 16 by 16 and a space of 8 give 104 by 16.
KVF_Point KVF_BitmapAndTextCheckBoxGlyph::Cust_ComputeLabelSize() const {
    const KVF_Point text = TextSize(), image = ImagePixelSize();
    return KVF_Point(text.x + image.x + Cust_GetBitmapTextSpacingWidth(), std::max(text.y, image.y));
}

void KVF_BitmapAndTextCheckBoxGlyph::Cust_DrawLabel(KVF_Canvas &canvas, const KVF_Rectangle &r) const {
    const KVF_Point image = ImagePixelSize(), text = TextSize();
    const KVR_Color back = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color fore = KVF_GetColorMetric(KVF_ColorMetric_DialogText);
    const KVIMG_Image &shown =
        IsEnabled() ? Image.GetNormalImage(back, fore, false) : Image.GetDisabledImage(back, fore, false);
    // Picture and text are each centred vertically, so either may be the taller one.
    canvas.Draw(shown, KVF_Point(r.x, r.y + (r.height - image.y) / 2), image);
    const KVF_Coordinate indent = Cust_GetBitmapTextSpacingWidth() + image.x;
    // The base class gets only the text's part of the rectangle, so the focus indicator surrounds
    // the text and not the picture.
    KVF_CheckBoxGlyph::Cust_DrawLabel(
        canvas, KVF_Rectangle(r.x + indent, r.y + (r.height - text.y) / 2, r.width - indent, text.y));
}

// --- group --------------------------------------------------------------------------------------

KVF_CheckBoxGroupGlyph::KVF_CheckBoxGroupGlyph() : KVF_ColumnGlyph(ColumnJustify_Left) {}

KVF_CheckBoxGroupGlyph::~KVF_CheckBoxGroupGlyph() = default;

void KVF_CheckBoxGroupGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    const int32_t step = KVF_GetArrowKeyStep(message.Key);
    KVF_Glyph *focus = GetFocusChild();
    // Other keys, the first try and a column without a focused child leave the message unhandled.
    if (!secondTry || step == 0 || !focus)
        return;
    const bool isBox = dynamic_cast<KVF_CheckBoxGlyph *>(focus) != nullptr;
    KV_AssertText(isBox, "CG", SourceFile);
    if (isBox) {
        // Down from the first of three boxes skips a disabled second one and reaches the third;
        // Down from there gives null and the focus stays.
        KVF_Glyph *next = KVF_StepToEnabledSibling(
            focus, step, [](KVF_Glyph *g) { return dynamic_cast<KVF_CheckBoxGlyph *>(g) != nullptr; });
        if (next)
            next->PutOnFocusPath();
    }
    KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage indicators;
    Dispatch(indicators, &KVF_StandardMessageRouterInstance);
    // An arrow key counts as handled even at the end of the column, where the focus could not
    // move.
    message.SetHandled();
}
