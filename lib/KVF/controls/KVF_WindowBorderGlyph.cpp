/*
 * Draws and operates a window's frame around a client glyph: border, margins, title bar and size
 * grip, governed by an options set the frame owns. The client is the first child and the title bar
 * row, if there is one, the second. CalculateLayoutRectangles splits the frame into rectangles,
 * and layout, drawing and mouse handling each call it afresh, so they agree on what lies where.
 * Title text and picture are painted by the frame itself, over placeholder glue in the row.
 * Moving, sizing, closing and maximizing are sent on as request messages. A separator line glyph
 * stands at the end.
 */
#include "KVF_WindowBorderGlyph.h"

#include "KVF_Application.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Help.h"
#include "KVF_Message.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StandardCommands.h"
#include "KVF_StandardDragOperations.h"
#include "KVF_Tooltips.h"
#include "KVF_Window.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const SourceFile = "KVF_WindowBorderGlyph";

const char *const RestoreButtonBitmap = "KVF_RestoreButtonBitmap";
const char *const MinimizeButtonBitmap = "KVF_MinimizeButtonBitmap";
const char *const MaximizeButtonBitmap = "KVF_MaximizeButtonBitmap";
const char *const HelpButtonBitmap = "KVF_HelpButtonBitmap";
const char *const CloseButtonBitmap = "KVF_CloseButtonBitmap";

KVF_Coordinate TitleBarGap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
}

KVF_StandardBitmapButtonGlyph *NewTitleBarButton(const char *bitmapName) {
    return new KVF_StandardBitmapButtonGlyph(bitmapName, KVF_ButtonGlyph::ToggleMode_OneState,
                                             KVF_ButtonGlyph::State_Up);
}

KVF_Rectangle Inset(KVF_Rectangle r, KVF_Point d) {
    r.Inset(d);
    return r;
}

// The pixel scale the canvas draws its border rings with.
int32_t BorderPixelScale() {
    return KVF_GetPseudoPixelScalingFactors().X.IntegerFactor;
}
} // namespace

// ---- Options ----

KVF_WindowBorderGlyphOptionsSet::KVF_WindowBorderGlyphOptionsSet() {
    ResetToDefault();
}

KVF_WindowBorderGlyphOptionsSet::~KVF_WindowBorderGlyphOptionsSet() = default;

// The metrics are read here once, so a set keeps its thicknesses when the system's metrics change
// later, until it is reset. Whether the help button shows is likewise settled at this moment by
// KVF_Help_HelpAvailable.
void KVF_WindowBorderGlyphOptionsSet::ResetToDefault() {
    ShowTitleBar = true;
    TitleBarText = KV_String();
    TitleBarBitmap = KVF_ButtonImage();
    ShowTitleBarText = true;
    ShowTitleBarBitmap = false;
    // Zero asks ComputeTitleBarHeightToUse to work the height out from the row, the fonts and the
    // margin; any other value is used as it stands.
    TitleBarHeight = 0;
    BorderType = KVF_Canvas::Border_Raised;
    TitleBarMarginThickness =
        KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space2).x, KVF_GetSizeMetric(KVF_SizeMetric_Space1).y);
    OuterMarginThickness = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    InnerMarginThickness = KVF_GetSizeMetric(KVF_SizeMetric_Space1);
    ClientMarginThickness = KVF_GetSizeMetric(KVF_SizeMetric_Space6);
    TitleBarMarginHeight = KVF_GetSizeMetric(KVF_SizeMetric_Space8).y;
    CornerThreshold = KVF_GetSizeMetric(KVF_SizeMetric_ResizeBorderWidth);
    HorizontalTitleBarTextJustification = KVF_Canvas::HJustify_Left;
    VerticalTitleBarTextJustification = KVF_Canvas::VJustify_Center;
    ShowCloseTitleBarButton = true;
    ShowHelpTitleBarButton = KVF_Help_HelpAvailable();
    ShowMinimizeTitleBarButton = false;
    ShowMaximizeTitleBarButton = false;
    ShowSizeDragHandle = true;
    ShowMinimizeTitleBarButtonAsRestore = false;
    ShowMaximizeTitleBarButtonAsRestore = false;
    AllowWindowPositionDrag = true;
    AllowWindowSizeDrag = true;
    ActiveTitleBarBackgroundColor = KVF_ColorMetric_ActiveTitleBar;
    ActiveTitleBarTextColor = KVF_ColorMetric_ActiveTitleBarText;
    InactiveTitleBarBackgroundColor = KVF_ColorMetric_InactiveTitleBar;
    InactiveTitleBarTextColor = KVF_ColorMetric_InactiveTitleBarText;
    NullBorderInFullScreenMode = false;
}

// The colours and fonts in these getters are looked up at each call and not stored, so a changed
// metric shows at the next drawing.
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetActiveOuterMarginColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_ActiveWindowBorder);
}
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetInactiveOuterMarginColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_InactiveWindowBorder);
}
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetInnerMarginColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetInnerMarginBevelDarkColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
}
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetInnerMarginBevelWhiteColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DHighlight);
}
KVR_Color KVF_WindowBorderGlyphOptionsSet::GetClientAreaColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}
KVR_ConcreteFont KVF_WindowBorderGlyphOptionsSet::GetActiveTitleBarFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_TitleBar);
}
KVR_ConcreteFont KVF_WindowBorderGlyphOptionsSet::GetInactiveTitleBarFont() const {
    return KVF_GetFontMetric(KVF_FontMetric_TitleBar);
}

// ---- Border ----

KVF_WindowBorderGlyph::KVF_WindowBorderGlyph(KVF_Glyph *client, KVF_WindowBorderGlyphOptionsSet *options)
    : Options(options) {
    // The client has to go in first: GetClient takes the first child and GetTitleBarRow the one
    // after it.
    AddChild(client, Position_Beginning);
    RebuildTitleBar();
}

KVF_WindowBorderGlyph::~KVF_WindowBorderGlyph() {
    delete Options;
}

// Takes ownership of the new set and deletes the old one first, so the set already in use must not
// be passed again. The title bar is rebuilt because its buttons and placeholders are chosen from
// the options when it is made.
void KVF_WindowBorderGlyph::SetOptions(KVF_WindowBorderGlyphOptionsSet *options, bool resize) {
    delete Options;
    Options = options;
    RebuildTitleBar();
    if (resize)
        Resize();
}

// An unchanged title costs no redraw. A new one needs no rebuilding, as the text is not a glyph
// but is painted by DrawSelf. The window is not resized to fit it, so a longer title may be cut
// off.
void KVF_WindowBorderGlyph::SetTitle(const KV_String &title) {
    if (title == Options->GetTitleBarText())
        return;
    Options->SetTitleBarText(title);
    if (KVF_Glyph *row = GetTitleBarRow())
        row->QueueVisualStateUpdate();
}

void KVF_WindowBorderGlyph::SetBitmap(const KVF_ButtonImage &bitmap) {
    if (!(bitmap != Options->GetTitleBarBitmap()))
        return;
    Options->SetTitleBarBitmap(bitmap);
    // The placeholder's size was fixed from the old picture, so the row has to be made anew and
    // the frame laid out again.
    RebuildTitleBar();
    Resize();
}

// Topics gather in the member and not just in the row, because RebuildTitleBar throws the row away
// and hands the whole list to the new one.
void KVF_WindowBorderGlyph::AddTitleBarHelpTopic(const KV_String &topic, int32_t value) {
    KVF_Help_AppendTopic(TitleBarHelpTopics, topic, value);
    RebuildTitleBar();
}

KVF_Glyph *KVF_WindowBorderGlyph::GetClient() const {
    KV_AssertText(FirstChild, "Child", SourceFile);
    return FirstChild;
}

KVF_Glyph *KVF_WindowBorderGlyph::GetTitleBarRow() const {
    return FirstChild ? GetNextChild(FirstChild) : nullptr;
}

void KVF_WindowBorderGlyph::DeleteTitleBar() {
    if (KVF_Glyph *row = GetTitleBarRow())
        DeleteChild(row);
    // The row takes its buttons and glue with it, so the pointers into it must be cleared. A stale
    // button pointer could otherwise match a later button in HandleNotification, and DrawSelf
    // would measure a deleted placeholder.
    TitleTextPlaceholderGlyph = nullptr;
    BitmapPlaceholderGlyph = nullptr;
    CloseButton = HelpButton = MinimizeButton = MaximizeButton = nullptr;
}

// Builds the row from the options of this moment, left to right: picture, gap, title space, gap,
// minimize, maximize, gap, help, gap, close, leaving out what is switched off. Minimize and
// maximize share one gap in front of the pair.
void KVF_WindowBorderGlyph::RebuildTitleBar() {
    DeleteTitleBar();
    if (!Options->GetShowTitleBar())
        return;
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    // Reserves the part of the bar where DrawSelf paints the title. It is made even when the text
    // is switched off, and the buttons are added to the right of it.
    TitleTextPlaceholderGlyph = new KVF_HorizontalGlueGlyph();
    row->AddToRightEdge(TitleTextPlaceholderGlyph);
    if (Options->GetShowTitleBarBitmap()) {
        // Each AddToLeftEdge goes in front of what is there, so the gap is added before the
        // picture to end up between picture and title.
        row->AddToLeftEdge(new KVF_HorizontalGlueGlyph(TitleBarGap()));
        // The picture's size is in unscaled pixels: with an integer factor of 2, a 16 by 16
        // picture gets a place of 32 by 32, and DrawSelf draws it at that size.
        const KV_Point<int32_t> size = KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                                                 KVPORT_PseudoPixelScaling_IntegerFactor,
                                                                 Options->GetTitleBarBitmap().GetSize());
        BitmapPlaceholderGlyph = new KVF_TwoDimensionalGlueGlyph(size, size, size);
        row->AddToLeftEdge(BitmapPlaceholderGlyph);
    }
    if (Options->GetShowMinimizeTitleBarButton() || Options->GetShowMaximizeTitleBarButton())
        row->AddToRightEdge(new KVF_HorizontalGlueGlyph(TitleBarGap()));
    if (Options->GetShowMinimizeTitleBarButton()) {
        MinimizeButton = NewTitleBarButton(
            Options->GetShowMinimizeTitleBarButtonAsRestore() ? RestoreButtonBitmap : MinimizeButtonBitmap);
        row->AddToRightEdge(MinimizeButton);
    }
    if (Options->GetShowMaximizeTitleBarButton()) {
        MaximizeButton = NewTitleBarButton(
            Options->GetShowMaximizeTitleBarButtonAsRestore() ? RestoreButtonBitmap : MaximizeButtonBitmap);
        row->AddToRightEdge(MaximizeButton);
    }
    if (Options->GetShowHelpTitleBarButton()) {
        row->AddToRightEdge(new KVF_HorizontalGlueGlyph(TitleBarGap()));
        HelpButton = NewTitleBarButton(HelpButtonBitmap);
        row->AddToRightEdge(HelpButton);
    }
    if (Options->GetShowCloseTitleBarButton()) {
        row->AddToRightEdge(new KVF_HorizontalGlueGlyph(TitleBarGap()));
        CloseButton = NewTitleBarButton(CloseButtonBitmap);
        row->AddToRightEdge(CloseButton);
    }
    row->AddHelpTopics(TitleBarHelpTopics);
    AddChild(row, Position_End);
}

// A height set in the options wins and has no margins added. Otherwise the tallest of the row and
// both title fonts counts: a row of 16, fonts of 15 and 18 and a margin of 1 give 18 + 2 = 20.
// Measuring both fonts keeps the height steady when the focus changes.
KVF_Coordinate KVF_WindowBorderGlyph::ComputeTitleBarHeightToUse() const {
    if (Options->GetTitleBarHeight() != 0)
        return Options->GetTitleBarHeight();
    const KVF_Glyph *row = GetTitleBarRow();
    if (!row)
        return 0;
    KVF_Coordinate h = row->GetDesiredSize().GetNatural().y;
    if (Options->GetShowTitleBarText()) {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        h = std::max({h, Options->GetActiveTitleBarFont().GetHeight(dc.GetDC()),
                      Options->GetInactiveTitleBarFont().GetHeight(dc.GetDC())});
    }
    return h + 2 * Options->GetTitleBarMarginThickness().y;
}

// The title is measured apart because the row only holds a placeholder for it. A row of 60, a
// margin of 2 and titles 100 and 110 wide in the two fonts give 60 + 4 + 110 = 174, plus the
// Space8 metric.
KVF_Coordinate KVF_WindowBorderGlyph::ComputeTitleBarNaturalWidth() const {
    const KVF_Glyph *row = GetTitleBarRow();
    if (!row || !Options->GetShowTitleBar())
        return 0;
    KVF_Coordinate w = row->GetDesiredSize().GetNatural().x + 2 * Options->GetTitleBarMarginThickness().x;
    if (Options->GetShowTitleBarText()) {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        const KV_String title = Options->GetTitleBarText();
        w += std::max(Options->GetActiveTitleBarFont().GetSize(title, dc.GetDC()).x,
                      Options->GetInactiveTitleBarFont().GetSize(title, dc.GetDC()).x) +
             KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
    }
    return w;
}

// While this is true the frame vanishes: the client gets the whole area, and the mouse, button and
// tooltip handlers do nothing of their own.
bool KVF_WindowBorderGlyph::BorderIsNull() const {
    return Options->GetNullBorderInFullScreenMode() && IsInFullScreenWindow();
}

// With border 2, outer and inner margins 1, client margin 6, title bar 20 and title margin 4, the
// frame adds 8 + 12 = 20 across and 8 + 6 + 20 + 4 = 38 down, so a client of 180 by 62 asks for
// 200 by 100. The client margin counts once vertically, since there is none above the client.
void KVF_WindowBorderGlyph::UpdateMyDesiredSize() {
    const GlyphSizeRequest &client = GetClient()->GetDesiredSize();
    client.AssertValid();
    client.AssertLegal();
    if (BorderIsNull()) {
        DesiredSize = client;
        return;
    }
    const KVF_Point b = KVF_Canvas::GetBorderThickness(Options->GetBorderType());
    const KVF_Point o = Options->GetOuterMarginThickness(), i = Options->GetInnerMarginThickness(),
                    c = Options->GetClientMarginThickness();
    KVF_Coordinate vertical = 2 * (o.y + b.y + i.y) + c.y;
    if (Options->GetShowTitleBar())
        vertical += ComputeTitleBarHeightToUse() + Options->GetTitleBarMarginHeight();
    const KVF_Coordinate frameWidth = 2 * (o.x + b.x + i.x);
    const KVF_Coordinate horizontal = frameWidth + 2 * c.x;
    const KVF_Coordinate titleWidth = ComputeTitleBarNaturalWidth() + frameWidth;
    DesiredSize = client;
    DesiredSize.Natural =
        KVF_Point(std::max(client.Natural.x + horizontal, titleWidth), client.Natural.y + vertical);
    // The title's width is a lower bound for the minimum too, so the request does not go narrower
    // than the title; raising the maximum alike keeps it from falling below the minimum.
    DesiredSize.Minimum =
        KVF_Point(std::max(client.Minimum.x + horizontal, titleWidth), client.Minimum.y + vertical);
    DesiredSize.Maximum =
        KVF_Point(std::max(client.Maximum.x + horizontal, titleWidth), client.Maximum.y + vertical);
}

// Works inwards ring by ring, then cuts the title bar and its margin off the top and the client's
// margins off the sides and bottom. With the sizes traced in UpdateMyDesiredSize, a frame of 200
// by 100 has its inside at (4, 4), 192 by 92; the title bar takes y 4 to 24, its margin 24 to 28,
// and the client lies at (10, 28), 180 by 62.
void KVF_WindowBorderGlyph::CalculateLayoutRectangles(KVF_WindowBorderLayoutRectsStruct &r) const {
    r = KVF_WindowBorderLayoutRectsStruct();
    const KVF_Point b = KVF_Canvas::GetBorderThickness(Options->GetBorderType());
    const KVF_Point i = Options->GetInnerMarginThickness(), c = Options->GetClientMarginThickness();
    r.BorderRect = GetBorderRect();
    r.InsideBorderRect = Inset(r.BorderRect, b);
    r.InsideOuterMarginRect = Inset(r.InsideBorderRect, Options->GetOuterMarginThickness());
    r.InsideInnerMarginRect = Inset(r.InsideOuterMarginRect, i);
    KVF_Rectangle rest = r.InsideInnerMarginRect;
    if (Options->GetShowTitleBar()) {
        // Capped by what is left, so in a window too short for the title bar the remaining height
        // ends at zero and not below.
        const KVF_Coordinate h = std::min(ComputeTitleBarHeightToUse(), rest.height);
        r.TitleBarRect = KVF_Rectangle(rest.x, rest.y, rest.width, h);
        rest.InsetTop_YDown(h);
        r.TitleBarContentRect = Inset(r.TitleBarRect, Options->GetTitleBarMarginThickness());
        const KVF_Coordinate m = std::min(Options->GetTitleBarMarginHeight(), rest.height);
        r.TitleBarMarginRect = KVF_Rectangle(rest.x, rest.y, rest.width, m);
        rest.InsetTop_YDown(m);
    }
    const KVF_Rectangle r0 = rest;
    r.ClientRect = rest;
    r.ClientRect.InsetHorizontally(c.x);
    r.ClientRect.InsetBottom_YDown(c.y);
    const KVF_Rectangle &cr = r.ClientRect;
    r.LeftClientMarginRect = KVF_Rectangle(r0.x, r0.y, cr.x - r0.x, cr.height);
    const KVF_Coordinate rightX = cr.x + cr.width;
    r.RightClientMarginRect = KVF_Rectangle(rightX, r0.y, r0.x + r0.width - rightX, cr.height);
    const KVF_Coordinate bottomY = cr.y + cr.height;
    r.BottomClientMarginRect = KVF_Rectangle(r0.x, bottomY, r0.width, r0.y + r0.height - bottomY);
    // The grip covers the corner of the client margins and of the inner margin: in the example
    // above it lies at (190, 90), 7 by 7, and ends at 197, where the outer margin begins.
    if (Options->GetShowSizeDragHandle())
        r.SizeDragHandleRect = KVF_Rectangle(rightX, bottomY, i.x + c.x, i.y + c.y);
}

void KVF_WindowBorderGlyph::AcceptLayout() {
    KVF_Glyph *row = GetTitleBarRow();
    if (BorderIsNull()) {
        LayoutChild(GetClient(), KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
        // The row remains a child with no border to sit in, so it is laid out with no size and its
        // buttons take no room.
        if (row)
            LayoutChild(row, KVF_Point(0, 0), KVF_Point(0, 0));
        return;
    }
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    LayoutChild(GetClient(), r.ClientRect);
    if (row)
        LayoutChild(row, r.TitleBarContentRect);
}

KVF_Rectangle KVF_WindowBorderGlyph::FrameOf(const KVF_Glyph *descendant) const {
    return ClientToGlyph(descendant->GlyphToClient(descendant->GetBorderRect()));
}

// Left and width come from the placeholder, top and height from the title bar's content, so the
// text is justified in the bar's full content height whatever height the glue was given.
KVF_Rectangle KVF_WindowBorderGlyph::TitleTextRect(const KVF_WindowBorderLayoutRectsStruct &r) const {
    if (!TitleTextPlaceholderGlyph)
        return KVF_Rectangle();
    const KVF_Rectangle placeholder = FrameOf(TitleTextPlaceholderGlyph);
    return KVF_Rectangle(placeholder.x, r.TitleBarContentRect.y, placeholder.width,
                         r.TitleBarContentRect.height);
}

namespace {
// Diagonals from the bottom edge to the right edge of the grip, each one pixel further from the
// corner: groups of face, dark and white lines.
void DrawSizeDragHandle(KVF_Canvas &canvas, const KVF_Rectangle &handle,
                        const KVF_WindowBorderGlyphOptionsSet &o) {
    if (handle.width <= 0 || handle.height <= 0)
        return;
    canvas.Fill(handle, o.GetInnerMarginColor());
    const int32_t s = BorderPixelScale();
    if (s <= 0)
        return;
    KVF_Point p(handle.x + handle.width - 1, handle.y + handle.height - 1);
    KVF_Point q(handle.x + handle.width, handle.y + handle.height - 2);
    auto drawLine = [&](KVR_Color color) {
        canvas.SetPenColor(color);
        canvas.DrawLine(p.x, p.y, q.x, q.y);
        p.x -= 1;
        q.y -= 1;
    };
    // A rectangle of w by h has w + h - 1 diagonals and a group takes 4 * s of them, so a 7 by 7
    // grip at scale 1 gets trunc(13 / 4) = 3 groups.
    const int32_t groups =
        static_cast<int32_t>(std::trunc(std::max(0, handle.width + handle.height - 1) / (4.0 * s)));
    for (int32_t g = 0; g < groups; ++g) {
        for (int32_t k = 0; k < s; ++k)
            drawLine(o.GetInnerMarginColor());
        for (int32_t k = 0; k < 2 * s; ++k)
            drawLine(o.GetInnerMarginBevelDarkColor());
        for (int32_t k = 0; k < s; ++k)
            drawLine(o.GetInnerMarginBevelWhiteColor());
    }
}
} // namespace

void KVF_WindowBorderGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    // Clipping away the children leaves only the background the client does not cover. The pushed
    // region must be popped again, or the drawing that follows would stay clipped.
    auto fillClientArea = [&](const KVF_Rectangle &area) {
        canvas.PushClippingRegion();
        if (Clip(canvas, Clip_Children))
            canvas.Fill(area, Options->GetClientAreaColor());
        canvas.PopClippingRegion();
    };
    if (BorderIsNull()) {
        fillClientArea(GetBorderRect());
        return;
    }
    const bool active = canvas.IsOnFocusPath();
    const KVR_Color outerMargin =
        active ? Options->GetActiveOuterMarginColor() : Options->GetInactiveOuterMarginColor();
    const KVR_Color titleBackground = active ? Options->GetActiveTitleBarBackgroundColor().GetColor()
                                             : Options->GetInactiveTitleBarBackgroundColor().GetColor();
    const KVR_Color titleText = active ? Options->GetActiveTitleBarTextColor().GetColor()
                                       : Options->GetInactiveTitleBarTextColor().GetColor();
    const KVR_ConcreteFont titleFont =
        active ? Options->GetActiveTitleBarFont() : Options->GetInactiveTitleBarFont();
    const KVR_Color innerMargin = Options->GetInnerMarginColor();

    canvas.DrawBorder(r.BorderRect, Options->GetBorderType(), 0);
    canvas.DrawBorder(r.InsideBorderRect, outerMargin, Options->GetOuterMarginThickness());
    canvas.DrawBorder(r.InsideOuterMarginRect, innerMargin, Options->GetInnerMarginThickness());
    canvas.Fill(r.TitleBarMarginRect, innerMargin);
    canvas.Fill(r.LeftClientMarginRect, innerMargin);
    canvas.Fill(r.RightClientMarginRect, innerMargin);
    canvas.Fill(r.BottomClientMarginRect, innerMargin);
    canvas.Fill(r.TitleBarRect, titleBackground);
    DrawSizeDragHandle(canvas, r.SizeDragHandleRect, *Options);
    fillClientArea(r.ClientRect);

    if (Options->GetShowTitleBarBitmap()) {
        KV_AssertText(BitmapPlaceholderGlyph, "BitmapPlaceholderGlyph", SourceFile);
        if (BitmapPlaceholderGlyph) {
            const KVF_Rectangle place = FrameOf(BitmapPlaceholderGlyph);
            canvas.Draw(Options->GetTitleBarBitmap().GetNormalImage(titleBackground, titleText, false),
                        KVF_Point(place.x, place.y), KVF_Point(place.width, place.height));
        }
    }
    if (Options->GetShowTitleBar() && Options->GetShowTitleBarText()) {
        canvas.SetFont(titleFont);
        canvas.SetTextColor(titleText);
        canvas.SetBackgroundColor(titleBackground);
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        const KVF_Rectangle text = TitleTextRect(r);
        if (IsEnabled())
            canvas.Draw(Options->GetTitleBarText(), text, Options->GetHorizontalTitleBarTextJustification(),
                        Options->GetVerticalTitleBarTextJustification());
        else
            canvas.DrawDisabled(Options->GetTitleBarText(), text,
                                Options->GetHorizontalTitleBarTextJustification(),
                                Options->GetVerticalTitleBarTextJustification());
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
    }
}

// The title bar asks for a move; the grip and the rings around the inside of the frame ask for
// sizing. Nothing is dragged here, only the request is sent, and a click that matches neither is
// left unhandled.
void KVF_WindowBorderGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!secondTry || BorderIsNull())
        return;
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    const KVF_Point p = ClientToGlyph(message.Location);
    const bool onFrame = r.BorderRect.Contains(p) && !r.InsideInnerMarginRect.Contains(p);
    if (r.TitleBarRect.Contains(p) && Options->GetAllowWindowPositionDrag()) {
        KVF_ContainerPositionDragRequestNotificationMessage request;
        Dispatch(request);
        message.SetHandled();
    } else if ((r.SizeDragHandleRect.Contains(p) || onFrame) && Options->GetAllowWindowSizeDrag()) {
        KVF_ContainerSizeDragRequestNotificationMessage request;
        Dispatch(request);
        message.SetHandled();
    }
}

void KVF_WindowBorderGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                       bool secondTry) {
    if (!secondTry || BorderIsNull())
        return;
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    if (r.TitleBarRect.Contains(ClientToGlyph(message.Location)) && Options->GetAllowTitleBarDoubleClick()) {
        KVF_ContainerToggleMaximizeRequestNotificationMessage request;
        Dispatch(request);
        message.SetHandled();
    }
}

// The grip is tested before the rings because it overlaps the inner margin's corner: there it
// gives the bottom right cursor, while elsewhere on the rings ClassifyCursorLocation picks the
// edge, using the corner threshold.
void KVF_WindowBorderGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    if (secondTry || BorderIsNull() || !Options->GetAllowWindowSizeDrag())
        return;
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    const KVF_Point p = ClientToGlyph(message.Location);
    if (r.SizeDragHandleRect.Contains(p)) {
        KVR_Cursor::SetCursor(
            KVF_RectangleSizeDragOperation::GetCursor(KVF_RectangleSizeDragOperation::Edge_BottomRight));
    } else if (r.BorderRect.Contains(p) && !r.InsideInnerMarginRect.Contains(p)) {
        KVR_Cursor::SetCursor(
            KVF_RectangleSizeDragOperation::GetCursor(KVF_RectangleSizeDragOperation::ClassifyCursorLocation(
                r.BorderRect, Options->GetCornerThreshold(), p)));
    }
}

void KVF_WindowBorderGlyph::HandleNotification(KVF_NotificationMessage &message, bool) {
    if (BorderIsNull())
        return;
    auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message);
    if (!up)
        return;
    KVF_ButtonGlyph *button = up->GetButton();
    // CloseButton and the other button members are null while not shown, so a null sender has to
    // be turned away here or it would match one of them.
    if (!button)
        return;
    if (button == CloseButton) {
        KVF_ContainerCloseRequestNotificationMessage request;
        Dispatch(request);
    } else if (button == MinimizeButton) {
        if (KVF_ApplicationInstance && KVF_ApplicationInstance->GetMainWindow())
            KVF_ApplicationInstance->GetMainWindow()->Show(KVF_Show_Minimized);
    } else if (button == MaximizeButton) {
        KVF_ContainerToggleMaximizeRequestNotificationMessage request;
        Dispatch(request);
    } else if (button == HelpButton) {
        KVF_Help_WhatsThisCommandMessage command;
        GetRootGlyph()->Dispatch(command);
    } else {
        return;
    }
    message.SetHandled();
}

// Offers the full title as a tooltip when it does not fit. The text rectangle starts at the
// title's full size and shrinks if its area is too small: a title 150 wide in an area of 100 comes
// out at 100 and gets a tip, while one 80 wide stays at 80 and gets none.
void KVF_WindowBorderGlyph::HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) {
    KVF_DrawableGlyph::HandleGenericMessage(message, secondTry);
    if (!secondTry || message.IsHandled() || BorderIsNull())
        return;
    auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message);
    const KV_String title = Options->GetTitleBarText();
    if (!tip || !Options->GetShowTitleBar() || !Options->GetShowTitleBarText() || title.IsEmpty())
        return;
    KVF_WindowBorderLayoutRectsStruct r;
    CalculateLayoutRectangles(r);
    const KVF_Rectangle area = TitleTextRect(r);
    const KVR_ConcreteFont font =
        IsOnFocusPath() ? Options->GetActiveTitleBarFont() : Options->GetInactiveTitleBarFont();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    const KV_Point<int32_t> extent = font.GetSize(title, dc.GetDC());
    KVF_Rectangle text(0, 0, extent.x, extent.y);
    // The casts need both enumerations to give matching justifications the same values.
    text.TranslateUntilJustifiedIn_YDown(area,
                                         static_cast<KVF_Rectangle::HorizontalJustificationType>(
                                             Options->GetHorizontalTitleBarTextJustification()),
                                         static_cast<KVF_Rectangle::VerticalJustificationType>(
                                             Options->GetVerticalTitleBarTextJustification()),
                                         KVF_Rectangle::ActionIfTooLarge_Shrink);
    if (text.Contains(GetCurrentMouseLocation()) && text.width < extent.x) {
        tip->SetMessageText(KVF_TooltipsMessageTextFilter(title));
        tip->SetDelayTime(KVF_GetTimeMetric(KVF_TimeMetric_TooltipDelay));
        // Placed at the text's top left corner and in the same font, the tip lies over the
        // shortened title and continues it.
        tip->SetMessagePosition(GlyphToScreen(KVF_Point(text.x, text.y)));
        tip->SetMessageFont(font);
        message.SetHandled();
    }
}

// Colours, and possibly the font, depend on the focus, so the frame has to be redrawn; the check
// keeps the second try from queueing it again.
void KVF_WindowBorderGlyph::HandleFocusChange(KVF_FocusChangeMessage &, bool secondTry) {
    if (!secondTry)
        QueueVisualStateUpdate();
}

// ---- Separator line ----

KVF_HorizontalSeparatorLineGlyph::KVF_HorizontalSeparatorLineGlyph(KVF_Canvas::SeparatorType type,
                                                                   int32_t topMargin, int32_t bottomMargin,
                                                                   KVR_Color background)
    : Type(type), TopMargin(topMargin), BottomMargin(bottomMargin), BackgroundColor(background) {}

KVF_HorizontalSeparatorLineGlyph::~KVF_HorizontalSeparatorLineGlyph() = default;

// The height is fixed at the line plus both margins, while the zero width may stretch to what the
// container gives.
void KVF_HorizontalSeparatorLineGlyph::UpdateMyDesiredSize() {
    const KVF_Coordinate h = KVF_Canvas::GetHorizontalSeparatorHeight(Type) + TopMargin + BottomMargin;
    DesiredSize.SetHorizontal(0, 0, 0);
    DesiredSize.SetVertical(h, h, h);
    DesiredSize.MakeHorizontallyStretchable();
}

void KVF_HorizontalSeparatorLineGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Coordinate w = BoundingBox.width, h = BoundingBox.height;
    const KVF_Coordinate lineHeight = KVF_Canvas::GetHorizontalSeparatorHeight(Type);
    // When the height is short, the top margin gives way before the line does. A line of 2 with
    // margins of 5 is 12 high and drawn at y = 5; squeezed to 4, it is drawn at y = 2 with nothing
    // below.
    const KVF_Coordinate y = std::min(h - lineHeight, TopMargin);
    canvas.DrawHorizontalSeparatorLine(0, w, y, Type);
    canvas.Fill(KVF_Rectangle(0, 0, w, y), BackgroundColor);
    canvas.Fill(KVF_Rectangle(0, y + lineHeight, w, h - y - lineHeight), BackgroundColor);
}
