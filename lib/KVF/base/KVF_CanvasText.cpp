// The canvas's text, labels, wrapped text, borders and separators: the framework's look of
// captions and frames is fixed here.

#include "KVF_Canvas.h"

#include "KVF_CanvasImp.h"
#include "KVF_Metrics.h"
#include "KVF_TopLevelGlyph.h"
#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

#include <w32_gdi_functions.h>

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_Canvas";

// Thicknesses in units of the border pixel scale.
constexpr int32_t BorderWidths[KVF_Canvas::Border_Num] = {0, 1, 1, 1, 2, 1, 2, 2, 2, 10};
// Indexed by SeparatorType. Each entry must equal the total of rows DrawHorizontalSeparatorLine
// paints for that type, such as 2 for the sunken one with its shadow row and highlight row;
// otherwise layout and drawing disagree.
constexpr int32_t SeparatorHeights[KVF_Canvas::Separator_Num] = {0, 1, 2, 2, 2, 10};
// The rings of the thick border and the rows of the thick separator.
constexpr int32_t ThickGroups = 10;

// The rectangle a one-line label is placed in when only its corner is given.
constexpr KVF_Coordinate UnboundedLabelExtent = 30000;
// A width wide enough that only the text's own line breaks count.
constexpr KVF_Coordinate UnlimitedLineWidth = 9999;

constexpr UINT LineBreakFormat = DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX;

int32_t Unit() {
    // The vertical factor serves both directions, so the upright edges of a border come out as
    // thick as the level ones.
    return KVF_GetPseudoPixelScalingFactors().Y.IntegerFactor;
}

// Measures with the font currently selected in the context and treats the text as one line, since
// GetTextExtentPoint32A gives line breaks no effect.
KVF_Point TextExtent(HDC dc, const KV_String &text) {
    SIZE size{};
    KVLOW_WINGDI::GetTextExtentPoint32A(dc, text.GetCharPtr(), text.GetLength(), &size);
    return KVF_Point(size.cx, size.cy);
}

UINT HorizontalFormat(KVF_Canvas::HorizontalJustificationType h) {
    return h == KVF_Canvas::HJustify_Center  ? DT_CENTER
           : h == KVF_Canvas::HJustify_Right ? DT_RIGHT
                                             : DT_LEFT;
}

// Takes either justification enumeration, as both number the near edge 0, the centre 1 and the far
// edge 2. An extent of 40 in a space of 100 gives 0, 30 or 60. An extent larger than the space
// gives 0, so the start of the text stays in view and its end is lost.
KVF_Coordinate JustifiedOffset(int32_t justification, KVF_Coordinate space, KVF_Coordinate extent) {
    if (justification == 1)
        return std::max(0, (space - extent) / 2);
    if (justification == 2)
        return std::max(0, space - extent);
    return 0;
}

// The two halves of one bevel of a border and the colour of a ring of height 1.
enum BevelKind { Bevel_None, Bevel_Sunken, Bevel_Raised };

// The initializers below list their colours by position, so the order of the fields matters.
struct BevelColors {
    KVF_ColorMetricType BottomRight, TopLeft, Flat;
};

// Light is taken to fall from the top left: a sunken bevel is dark there and bright at the bottom
// right, a raised one the other way round.
BevelColors OuterColors(BevelKind kind) {
    return kind == Bevel_Sunken
               ? BevelColors{KVF_ColorMetric_3DHighlight, KVF_ColorMetric_3DShadow, KVF_ColorMetric_3DLight}
               : BevelColors{KVF_ColorMetric_3DDarkShadow, KVF_ColorMetric_3DHighlight,
                             KVF_ColorMetric_3DLight};
}

BevelColors InnerColors(BevelKind kind, bool focus) {
    // Focus recolours only the inner bevel, so the outer one goes on showing whether the border is
    // sunken or raised.
    if (focus)
        return BevelColors{KVF_ColorMetric_DialogText, KVF_ColorMetric_DialogText,
                           KVF_ColorMetric_DialogText};
    return kind == Bevel_Sunken
               ? BevelColors{KVF_ColorMetric_3DLight, KVF_ColorMetric_3DDarkShadow, KVF_ColorMetric_3DLight}
               : BevelColors{KVF_ColorMetric_3DShadow, KVF_ColorMetric_3DLight, KVF_ColorMetric_3DLight};
}

// Outer and inner bevels of the bevelled border types 3 to 8.
constexpr BevelKind OuterBevels[] = {Bevel_Sunken, Bevel_Sunken, Bevel_Raised,
                                     Bevel_Raised, Bevel_Sunken, Bevel_Raised};
// Bevel_None marks the two thin types, which have an outer bevel only. The last two columns are
// the etched border, sunken outside and raised inside, and the bump border, its opposite.
constexpr BevelKind InnerBevels[] = {Bevel_None,   Bevel_Sunken, Bevel_None,
                                     Bevel_Raised, Bevel_Raised, Bevel_Sunken};

} // namespace

// The disabled colour is mixed from the text colour in force, so the callable must draw with the
// plain methods: a nested disabled one would mix a second time and fade the text further. The
// template is defined in this source, so it can be instantiated only here.
template <class F> void KVF_Canvas::WithDisabledText(F draw) {
    const KVR_Color text = GetTextColor();
    const DrawModeType mode = GetDrawMode();
    SetTextColor(GetDisabledTextColor());
    draw();
    SetTextColor(text);
    SetDrawMode(mode);
}

// --- plain text ------------------------------------------------------------------------------------------

void KVF_Canvas::Draw(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y) {
    Draw(text.GetCharPtr(), text.GetLength(), x, y);
}

void KVF_Canvas::Draw(const char *text, int32_t count, KVF_Coordinate x, KVF_Coordinate y) {
    if (count <= 0)
        return;
    // The count sets the length, so the text needs no terminating null. It is in bytes, as the A
    // functions take them.
    KVLOW_WINGDI::TextOutA(Imp->DC, x + Imp->Origin.x, y + Imp->Origin.y, text, count);
}

bool KVF_Canvas::DrawCharacter(uint32_t codePoint, KVF_Coordinate x, KVF_Coordinate y) {
    return W32SI_DrawCharacter(Imp->DC, x + Imp->Origin.x, y + Imp->Origin.y, codePoint) != FALSE;
}

void KVF_Canvas::Draw(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                      VerticalJustificationType v) {
    if (text.GetLength() == 0)
        return;
    const KVF_Point extent = TextExtent(Imp->DC, text);
    const KVF_Rectangle m = Imp->Moved(r);
    const RECT clip = KVF_CanvasImp::ToRECT(m);
    // ETO_CLIPPED cuts off what sticks out of the rectangle. Without ETO_OPAQUE the rectangle
    // itself isn't filled, and in opaque draw mode only the background behind the characters is
    // painted.
    KVLOW_WINGDI::ExtTextOutA(Imp->DC, m.x + JustifiedOffset(h, m.width, extent.x),
                              m.y + JustifiedOffset(v, m.height, extent.y), ETO_CLIPPED, &clip,
                              text.GetCharPtr(), UINT(text.GetLength()), nullptr);
}

void KVF_Canvas::DrawDisabled(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y) {
    WithDisabledText([&] { Draw(text, x, y); });
}

void KVF_Canvas::DrawDisabled(const char *text, int32_t count, KVF_Coordinate x, KVF_Coordinate y) {
    WithDisabledText([&] { Draw(text, count, x, y); });
}

void KVF_Canvas::DrawDisabled(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                              VerticalJustificationType v) {
    WithDisabledText([&] { Draw(text, r, h, v); });
}

// --- labels ------------------------------------------------------------------------------------------------

void KVF_Canvas::DrawLabel(const KV_String &text, const KVF_Rectangle &r, HorizontalJustificationType h,
                           VerticalJustificationType v, bool underlineMnemonics) {
    if (text.GetLength() == 0)
        return;
    // Placed by the whole text, "&" included; the place stays when the marks are dropped.
    const KVF_Point extent = TextExtent(Imp->DC, text);
    KVF_Rectangle placed(0, 0, extent.x, extent.y);
    placed.TranslateUntilJustifiedIn_YDown(r, KVF_Rectangle::HorizontalJustificationType(h),
                                           KVF_Rectangle::VerticalJustificationType(v),
                                           KVF_Rectangle::ActionIfTooLarge_Shrink);
    RECT rect = KVF_CanvasImp::ToRECT(Imp->Moved(placed));
    // The rectangle is already justified, so the text simply starts at its top left corner.
    // DrawTextA clips to it because DT_NOCLIP isn't given.
    const UINT format = DT_SINGLELINE | DT_LEFT | DT_TOP;
    // Taking "&Open" as the text: without underlineMnemonics it appears as written, "&" included;
    // with it and the cue bit set, as "Open" with the O underlined; with the cue bit clear, as
    // plain "Open".
    if (!underlineMnemonics) {
        KVLOW_WINUSER::DrawTextA(Imp->DC, text.GetCharPtr(), text.GetLength(), &rect, format | DT_NOPREFIX);
    } else if (Imp->KeyboardNavigationIndicators & ShowMnemonicUnderlines) {
        KVLOW_WINUSER::DrawTextA(Imp->DC, text.GetCharPtr(), text.GetLength(), &rect, format);
    } else {
        const KV_String shown = KVF_MnemonicQueryMessage::RemoveMenomics(text);
        // DT_NOPREFIX keeps any "&" still in the stripped text from being read as a mark.
        KVLOW_WINUSER::DrawTextA(Imp->DC, shown.GetCharPtr(), shown.GetLength(), &rect, format | DT_NOPREFIX);
    }
}

void KVF_Canvas::DrawLabel(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y) {
    // Left and top justification put the text's corner at x, y, so the huge extent serves only to
    // keep the text from counting as too large. With centre or right justification it would push
    // the text far away.
    DrawLabel(text, KVF_Rectangle(x, y, UnboundedLabelExtent, UnboundedLabelExtent), HJustify_Left,
              VJustify_Top, true);
}

void KVF_Canvas::DrawLabelDisabled(const KV_String &text, const KVF_Rectangle &r,
                                   HorizontalJustificationType h, VerticalJustificationType v,
                                   bool underlineMnemonics) {
    WithDisabledText([&] { DrawLabel(text, r, h, v, underlineMnemonics); });
}

void KVF_Canvas::DrawLabelDisabled(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y) {
    WithDisabledText([&] { DrawLabel(text, x, y); });
}

// --- wrapped text
// --------------------------------------------------------------------------------------------

KVF_Point KVF_Canvas::ComputeSizeWithLineBreaks(const KV_String &text, const KVR_ConcreteFont &font,
                                                KVF_Coordinate maxWidth) {
    // The method is static and has no canvas to measure on, so it borrows the metric device
    // context. The local object has to outlive the call that uses its handle.
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return font.ComputeSizeWithLineBreaks(text, maxWidth, dc.GetDC());
}

void KVF_Canvas::DrawWithLineBreaks(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                                    VerticalJustificationType v) {
    // DrawTextA centres or bottom-aligns vertically only for single-line text, so the top edge is
    // moved down instead. Text 40 high in a rectangle 100 high leaves 60: a shift of 60 for the
    // bottom and 30 for the centre. Text taller than the rectangle gets no shift and starts at the
    // top.
    if (v != VJustify_Top) {
        const KVF_Coordinate height = ComputeSizeWithLineBreaks(text, Imp->Font, UnlimitedLineWidth).y;
        KVF_Coordinate shift = std::max(0, r.height - height);
        if (v == VJustify_Center)
            shift >>= 1;
        r.InsetTop_YDown(shift);
    }
    RECT rect = KVF_CanvasImp::ToRECT(Imp->Moved(r));
    KVLOW_WINUSER::DrawTextA(Imp->DC, text.GetCharPtr(), text.GetLength(), &rect,
                             LineBreakFormat | HorizontalFormat(h));
}

void KVF_Canvas::DrawWithLineBreaksDisabled(const KV_String &text, KVF_Rectangle r,
                                            HorizontalJustificationType h, VerticalJustificationType v) {
    WithDisabledText([&] { DrawWithLineBreaks(text, r, h, v); });
}

// --- borders and separators
// ----------------------------------------------------------------------------------

KVF_Point KVF_Canvas::GetBorderThickness(BorderType type) {
    const bool known = type >= 0 && type < Border_Num;
    KV_AssertText(known, "false", SourceFile);
    // At a pixel scale of 2, Border_Sunken gives 2 * 2 = 4 on both axes. The check also guards the
    // table index, so an unknown type yields 0 if execution goes on after the assertion.
    const int32_t t = known ? BorderWidths[type] * Unit() : 0;
    return KVF_Point(t, t);
}

// Rings of the rectangle's outline, each one pixel inside the last.
void KVF_Canvas::DrawRing(const KVF_Rectangle &r, KVR_Color color, int32_t rings) {
    SetPenColor(color);
    KVF_Rectangle ring = r;
    // A rectangle too small for all the rings ends the loop early: 5 by 3 gets a ring of 5 by 3
    // and one of 3 by 1, and the next height would be negative. The pen keeps the ring colour
    // afterwards.
    for (int32_t i = 0; i < rings && ring.width > 0 && ring.height > 0; ++i) {
        Draw(ring);
        ring.Inset(1);
    }
}

// The type must lie between Border_SunkenThin and Border_Bump, as it indexes the bevel tables.
// DrawBorder deals with the other types before it calls this.
void KVF_Canvas::DrawBevels(const KVF_Rectangle &r, BorderType type, bool focus) {
    const int32_t u = Unit();
    // Inclusive pixel edges of the next ring.
    KVF_Coordinate left = r.x, top = r.y, right = r.x + r.width - 1, bottom = r.y + r.height - 1;
    for (int bevel = 0; bevel < 2; ++bevel) {
        const BevelKind kind =
            bevel == 0 ? OuterBevels[type - Border_SunkenThin] : InnerBevels[type - Border_SunkenThin];
        if (kind == Bevel_None)
            continue;
        const BevelColors colors = bevel == 0 ? OuterColors(kind) : InnerColors(kind, focus);
        // The edges move inwards after each ring and carry over to the next bevel, so the inner
        // bevel starts where the outer one stopped. For a 10 by 10 rectangle at 0 and a scale of
        // 1, the outer ring lies on 0 and 9 and the inner one on 1 and 8.
        for (int32_t ring = 0; ring < u; ++ring) {
            if (right < left || bottom < top)
                return;
            // With a single row left, the top and bottom edges would fall on the same pixels, so
            // one flat colour is used. The + 1 brings in the last pixel, which a line leaves out.
            if (bottom == top) {
                SetPenColor(KVF_GetColorMetric(colors.Flat));
                DrawLine(left, top, right + 1, top);
                return;
            }
            SetPenColor(KVF_GetColorMetric(colors.BottomRight));
            FirstPt(left, bottom);
            NextPt(right, bottom);
            // Ending at top - 1 makes the line include the top right pixel, so that corner takes
            // the bottom right colour.
            NextPt(right, top - 1);
            SetPenColor(KVF_GetColorMetric(colors.TopLeft));
            // Starts one pixel higher to leave the bottom left corner in the other colour. The run
            // along the top stops short of the right edge, so the top right corner is kept as
            // well.
            FirstPt(left, bottom - 1);
            NextPt(left, top);
            NextPt(right, top);
            ++left;
            ++top;
            --right;
            --bottom;
        }
    }
}

void KVF_Canvas::DrawBorder(const KVF_Rectangle &r, BorderType type, uint32_t options) {
    // Border_None and unknown values draw nothing and, unlike in GetBorderThickness, don't assert.
    if (type <= Border_None || type >= Border_Num)
        return;
    const int32_t u = Unit();
    SetLineStyle(LineStyle_Solid);
    // All three must hold: the caller asks for the focus look, the glyph is on the focus path, and
    // focus cues are being shown.
    const bool focus = (options & BorderOption_Focus) && IsOnFocusPath() &&
                       (Imp->KeyboardNavigationIndicators & ShowFocusIndicators);
    const KVR_Color focusColor = KVF_GetColorMetric(KVF_ColorMetric_DialogText);
    switch (type) {
    case Border_ThinLine:
        // Uses whatever pen colour the caller has set and takes no account of focus.
        DrawRing(r, GetPenColor(), u);
        return;
    case Border_Thick: {
        KVF_Rectangle inner = r;
        // At a scale of 1 this draws nine blue rings, and the tenth, inset by 9, is the one that
        // shows the focus.
        DrawRing(inner, KVR_Blue, (ThickGroups - 1) * u);
        inner.Inset((ThickGroups - 1) * u);
        DrawRing(inner, focus ? focusColor : KVR_Blue, u);
        return;
    }
    case Border_DarkLine:
        DrawRing(r, focus ? focusColor : KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), u);
        return;
    case Border_SunkenThin:
    case Border_RaisedThin:
        // The thin types have no inner bevel to recolour, so focus replaces the whole border with
        // a plain frame.
        if (focus) {
            DrawRing(r, focusColor, u);
            return;
        }
        break;
    default:
        break;
    }
    DrawBevels(r, type, focus);
}

// Ring i is the outline inset by i on the thicker axis and by at most thickness - 1 on the
// thinner one, so the rings past the thinner count redraw its outermost edges instead of
// thickening them.
void KVF_Canvas::DrawBorder(const KVF_Rectangle &r, KVR_Color color, KVF_Point thickness) {
    SetLineStyle(LineStyle_Solid);
    SetPenColor(color);
    const int32_t rings = std::max(thickness.x, thickness.y);
    for (int32_t i = 0; i < rings; ++i) {
        KVF_Rectangle ring = r;
        // With thickness (1, 3) the three rings are inset horizontally by 0, 0, 0 and vertically
        // by 0, 1, 2, giving upright edges 1 pixel wide and level edges 3 pixels thick.
        ring.InsetHorizontally(std::max(0, std::min(i, thickness.x - 1)));
        ring.InsetVertically(std::max(0, std::min(i, thickness.y - 1)));
        if (ring.width <= 0 || ring.height <= 0)
            return;
        Draw(ring);
    }
}

KVF_Coordinate KVF_Canvas::GetHorizontalSeparatorHeight(SeparatorType type) {
    const bool known = type >= 0 && type < Separator_Num;
    KV_AssertText(known, "false", SourceFile);
    return known ? SeparatorHeights[type] * Unit() : 0;
}

void KVF_Canvas::DrawHorizontalSeparatorLine(KVF_Coordinate x1, KVF_Coordinate x2, KVF_Coordinate y,
                                             SeparatorType type) {
    // One colour and the number of rows it fills. A type with a single colour leaves the second
    // band at 0 rows, which draws nothing.
    struct Band {
        KVR_Color Color;
        int32_t Rows;
    };
    const int32_t u = Unit();
    Band bands[2] = {{KVR_Black, 0}, {KVR_Black, 0}};
    switch (type) {
    case Separator_None:
        return;
    case Separator_DarkLine:
        bands[0] = {KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), u};
        break;
    case Separator_DoubleDarkLine:
        bands[0] = {KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), 2 * u};
        break;
    case Separator_Sunken:
        bands[0] = {KVF_GetColorMetric(KVF_ColorMetric_3DShadow), u};
        bands[1] = {KVF_GetColorMetric(KVF_ColorMetric_3DHighlight), u};
        break;
    case Separator_Raised:
        bands[0] = {KVF_GetColorMetric(KVF_ColorMetric_3DLight), u};
        bands[1] = {KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), u};
        break;
    case Separator_Thick:
        bands[0] = {KVR_Blue, ThickGroups * u};
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        return;
    }
    SetLineStyle(LineStyle_Solid);
    // Runs on across the bands, so the second begins right below the first: a sunken separator at
    // y 20 and scale 1 has its shadow on row 20 and its highlight on row 21. Each row covers x1 up
    // to but not including x2.
    KVF_Coordinate row = y;
    for (const Band &band : bands) {
        SetPenColor(band.Color);
        for (int32_t i = 0; i < band.Rows; ++i, ++row)
            DrawLine(x1, row, x2, row);
    }
}
