/*
 * Shows a client through a viewport frame that two scroll bars move. The sliders hold the scroll
 * position and the frame's ClientPosition holds its negation, so every path that moves one has to
 * bring the other along. A layout saves the old slider positions, divides the space, sets the
 * bars' state without notifying, and then places the client from the sliders. When the user moves
 * a bar, its change notification comes back to the container, which shifts the origins of the
 * client's subtree by the difference and dispatches a scroll notification of its own. ScrollToShow
 * goes the other way: it moves the client first and then the sliders.
 */
#include "KVF_ScrollingContainerGlyph.h"

#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_ScrollingContainerGlyph";

// Every wheel message scrolls this many lines.
constexpr int32_t WheelLines = 6;
// The bars' state before the first layout.
constexpr int32_t InitialTotal = 100, InitialPage = 10, InitialStep = 1;

// A bar that is not shown comes back from KVF_DetermineScrollBarLayouts as an empty rectangle, so
// a positive width is the test for the vertical bar and a positive height for the horizontal one.
bool HasWidth(const KVF_Rectangle &r) {
    return r.width > 0;
}
bool HasHeight(const KVF_Rectangle &r) {
    return r.height > 0;
}
} // namespace

// ---- Viewport ----

KVF_ContaineeFrameGlyph::KVF_ContaineeFrameGlyph(KVF_Glyph *client) {
    if (client)
        AddChild(client);
}

KVF_ContaineeFrameGlyph::~KVF_ContaineeFrameGlyph() = default;

// The frame passes on its client's request unchanged; without a client DesiredSize is left as it
// was.
void KVF_ContaineeFrameGlyph::UpdateMyDesiredSize() {
    if (FirstChild)
        DesiredSize = FirstChild->GetDesiredSize();
}

// The container must set ClientPosition and ClientSize before it lays the frame out. The client
// may be larger than the frame and start before it: scrolled down by 40, it is laid out at y =
// -40.
void KVF_ContaineeFrameGlyph::AcceptLayout() {
    if (FirstChild)
        LayoutChild(FirstChild, ClientPosition, ClientSize);
}

void KVF_ContaineeFrameGlyph::DrawSelf(KVF_Canvas &canvas) {
    // The push and pop stay paired even when Clip returns false and nothing is filled.
    canvas.PushClippingRegion();
    if (Clip(canvas, Clip_Self))
        canvas.Fill(GetBorderRect(), BackgroundColor.GetColor());
    canvas.PopClippingRegion();
}

// The glyph itself stays put and only its descendants move. Each level is moved explicitly because
// moving a child's origin does not carry its own children along.
void ScrollChildren(KVF_Glyph *glyph, KVF_Point offset) {
    for (KVF_Glyph *child = glyph->GetFirstChild(); child; child = glyph->GetNextChild(child)) {
        child->MoveOrigin(offset);
        ScrollChildren(child, offset);
    }
}

// ---- Container ----

KVF_ScrollingContainerGlyph::KVF_ScrollingContainerGlyph(KVF_Glyph *client, KVF_Point scrollStep,
                                                         KVF_ScrollBarVisibilityType vertical,
                                                         KVF_ScrollBarVisibilityType horizontal,
                                                         KVF_Canvas::BorderType border,
                                                         KVF_Point scrollBarMargin)
    : ViewportGlyph(new KVF_ContaineeFrameGlyph(client)), ScrollStep(scrollStep),
      VerticalScrollBarVisibility(vertical), HorizontalScrollBarVisibility(horizontal), BorderType(border),
      ScrollBarMargin(scrollBarMargin) {
    const KV_Point<int32_t> defaultStep = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    // The axes are defaulted separately, so a caller can fix one step and leave the other at zero.
    if (ScrollStep.x == 0)
        ScrollStep.x = defaultStep.x;
    if (ScrollStep.y == 0)
        ScrollStep.y = defaultStep.y;
    VerticalScrollBar = new KVF_VerticalScrollBarGlyph(InitialTotal, InitialPage, InitialStep, 0, false);
    HorizontalScrollBar = new KVF_HorizontalScrollBarGlyph(InitialTotal, InitialPage, InitialStep, 0, false);
    AddChild(ViewportGlyph, Position_Beginning);
    AddChild(VerticalScrollBar, Position_Beginning);
    AddChild(HorizontalScrollBar, Position_Beginning);
}

KVF_ScrollingContainerGlyph::~KVF_ScrollingContainerGlyph() = default;

// The x component is the vertical bar's width and y the horizontal bar's height, both without the
// margin.
KVF_Point KVF_ScrollingContainerGlyph::ScrollBarThickness() const {
    return KVF_GetSizeMetric(UseNarrowScrollbars ? KVF_SizeMetric_EvenSpace6 : KVF_SizeMetric_ScrollBarWidth);
}

KVF_Point KVF_ScrollingContainerGlyph::Cust_GetSmallestClientView() {
    const KV_Rectangle<int32_t> area = KVF_GetGlyphMonitorWorkspaceArea(this);
    return KVF_Point(area.width / 10, area.height / 10);
}

// Only a bar that is always shown adds its thickness and margin to the natural and maximum size; a
// bar shown as needed is left out, since at its natural size the client is expected to fit.
void KVF_ScrollingContainerGlyph::UpdateMyDesiredSize() {
    const KVF_Point t = KVF_Canvas::GetBorderThickness(BorderType);
    const KVF_Point b = ScrollBarThickness(), g = ScrollBarMargin;
    const GlyphSizeRequest &frame = ViewportGlyph->GetDesiredSize();
    const KVF_Point n = frame.GetNatural(), m = frame.GetMinimum(), x = frame.GetMaximum();
    const int32_t rv = VerticalScrollBarVisibility == ScrollBarVisibility_Always ? b.x + g.x : 0;
    const int32_t rh = HorizontalScrollBarVisibility == ScrollBarVisibility_Always ? b.y + g.y : 0;
    const KVF_Point s = Cust_GetSmallestClientView();
    DesiredSize.Natural = KVF_Point(n.x + rv + 2 * t.x, n.y + rh + 2 * t.y);
    // The smaller of the client's own minimum and the smallest view plus a bar wins. With a
    // smallest view of 192 and a bar of 16, a client minimum of 900 gives 208, while a minimum of
    // 80 stays 80; the border is added to either.
    DesiredSize.Minimum =
        KVF_Point(std::min(m.x, s.x + VerticalScrollBar->GetDesiredSize().GetNatural().x) + 2 * t.x,
                  std::min(m.y, s.y + HorizontalScrollBar->GetDesiredSize().GetNatural().y) + 2 * t.y);
    DesiredSize.Maximum = KVF_Point(x.x + rv + 2 * t.x, x.y + rh + 2 * t.y);
    if (!TakesClientHeight)
        return;
    // The width of the last layout survives the invalidation that asked for this request.
    const int32_t width = BoundingBox.width - 2 * t.x;
    // Before the first layout the width is 0, which would look narrower than nearly any client, so
    // an as-needed bar is requested only once a width is known. AcceptLayout compares this flag
    // with what it really shows.
    RequestedHorizontalBar = HorizontalScrollBarVisibility == ScrollBarVisibility_Always ||
                             (HorizontalScrollBarVisibility == ScrollBarVisibility_AsNeeded &&
                              BoundingBox.width > 0 && width < m.x);
    const int32_t bar = RequestedHorizontalBar ? b.y + g.y : 0;
    // The client's full minimum height replaces the reduced one computed above. With a natural
    // height of 300, a minimum of 280, a bar of 16 and a border of 1, the request is 318 and its
    // minimum 298; the maximum is never below the request.
    const int32_t height = std::max(n.y, m.y) + bar + 2 * t.y;
    DesiredSize.SetVertical(height, m.y + bar + 2 * t.y, std::max(x.y + bar + 2 * t.y, height));
}

// The answer comes from the bar's last layout, not from the visibility setting. AcceptLayout
// depends on this: before it lays the bars out it still learns about the previous layout,
// afterwards about the new one.
bool KVF_ScrollingContainerGlyph::VerticalScrollBarVisible() const {
    return VerticalScrollBar->GetBoundingBox().height > 0;
}

bool KVF_ScrollingContainerGlyph::HorizontalScrollBarVisible() const {
    return HorizontalScrollBar->GetBoundingBox().width > 0;
}

// A hidden bar keeps its old slider position, so its axis counts as 0 here instead of shifting the
// client by a stale amount.
KVF_Point KVF_ScrollingContainerGlyph::PositionFromSliders() const {
    return KVF_Point(HorizontalScrollBarVisible() ? -HorizontalScrollBar->GetSliderPosition() : 0,
                     VerticalScrollBarVisible() ? -VerticalScrollBar->GetSliderPosition() : 0);
}

// Call this only after both bars have been laid out and given their state, because the position is
// read from their visibility and sliders. ClientPosition and ClientSize come before LayoutChild,
// as the frame's AcceptLayout uses them.
void KVF_ScrollingContainerGlyph::SetContaineeLayout(KVF_Point clientSize, const KVF_Rectangle &viewport) {
    ViewportGlyph->ClientPosition = PositionFromSliders();
    ViewportGlyph->ClientSize = clientSize;
    LayoutChild(ViewportGlyph, viewport);
}

void KVF_ScrollingContainerGlyph::AcceptLayout() {
    int32_t vertical = 0, horizontal = 0;
    // The old positions must be read before the bars are laid out again. A pending initial amount
    // takes precedence and is used once; -1 means none, so a pending 0 is a real request for the
    // start. An axis whose bar was hidden starts from 0.
    if (PendingVerticalAmount >= 0) {
        vertical = PendingVerticalAmount;
        PendingVerticalAmount = -1;
    } else if (VerticalScrollBarVisible()) {
        vertical = VerticalScrollBar->GetSliderPosition();
    }
    if (PendingHorizontalAmount >= 0) {
        horizontal = PendingHorizontalAmount;
        PendingHorizontalAmount = -1;
    } else if (HorizontalScrollBarVisible()) {
        horizontal = HorizontalScrollBar->GetSliderPosition();
    }
    const KVF_Point t = KVF_Canvas::GetBorderThickness(BorderType);
    const KVF_Point b = ScrollBarThickness(), g = ScrollBarMargin;
    KVF_Rectangle area = GetBorderRect();
    area.Inset(t);
    // A client whose last layout asked for another request (a form that stacked or a row that
    // wrapped at its new width) has marked its request invalid; this layout takes the new one.
    if (!ViewportGlyph->GetDesiredSize().IsValid())
        ViewportGlyph->UpdateDesiredSize();
    const KVF_Point m = ViewportGlyph->GetDesiredSize().GetMinimum();
    KVF_Rectangle viewport, vbar, hbar;
    // The margin is counted as part of the bar's width, so the returned strips hold both and are
    // split below.
    KVF_DetermineScrollBarLayouts(area, m, KVF_Point(b.x + g.x, b.y + g.y), VerticalScrollBarVisibility,
                                  HorizontalScrollBarVisibility, viewport, vbar, hbar,
                                  VerticalScrollBarOnLeft);
    const bool showVertical = HasWidth(vbar), showHorizontal = HasHeight(hbar);
    // The bars lie outside the border, which surrounds only the viewport. In a glyph 200 by 100
    // with a border of 1, a bar of 16 and a margin of 2, a right-hand strip at x = 181 and 18 wide
    // becomes a bar at 184, 16 wide, ending flush at 200; its y goes from 1 to 0.
    if (showVertical) {
        if (VerticalScrollBarOnLeft) {
            vbar.x -= t.x;
            vbar.width -= g.x;
        } else {
            vbar.x += t.x + g.x;
            vbar.width -= g.x;
        }
        // With both bars shown, each is lengthened over the other's margin, so that only a corner
        // of bar width by bar height stays free.
        if (showHorizontal)
            vbar.height += g.y;
        vbar.y -= t.y;
        vbar.height += 2 * t.y;
    }
    if (showHorizontal) {
        hbar.y += t.y + g.y;
        hbar.height -= g.y;
        if (showVertical) {
            if (VerticalScrollBarOnLeft)
                hbar.x -= g.x;
            hbar.width += g.x;
        }
        hbar.x -= t.x;
        hbar.width += 2 * t.x;
    }
    // The client fills the viewport when it fits and keeps its minimum when it does not: in a
    // viewport 300 wide, a minimum of 200 gives 300 and a minimum of 500 gives 500.
    const KVF_Point clientSize(std::max(viewport.width, m.x), std::max(viewport.height, m.y));
    LayoutChild(VerticalScrollBar, vbar);
    LayoutChild(HorizontalScrollBar, hbar);
    if (showVertical) {
        // SetState checks its values instead of clamping them, so they are brought into range
        // here, with at least 1 even for an empty client. With a total of 500 and a page of 300,
        // an old position of 250 becomes 200. No notification is sent, since the client is placed
        // right afterwards.
        const int32_t total = std::max(1, m.y);
        const int32_t page = std::max(1, std::min(total, viewport.height));
        const int32_t step = std::max(1, std::min(total, ScrollStep.y));
        VerticalScrollBar->SetState(total, page, step, std::max(0, std::min(total - page, vertical)), false);
    }
    if (showHorizontal) {
        const int32_t total = std::max(1, m.x);
        const int32_t page = std::max(1, std::min(total, viewport.width));
        const int32_t step = std::max(1, std::min(total, ScrollStep.x));
        HorizontalScrollBar->SetState(total, page, step, std::max(0, std::min(total - page, horizontal)),
                                      false);
    }
    SetContaineeLayout(clientSize, viewport);
    // A layout that shows or hides the bar of a scroller that takes its client's height asks for
    // the height with or without the bar, for the next layout.
    if (TakesClientHeight && BoundingBox.width > 0 && showHorizontal != RequestedHorizontalBar)
        RequestResize();
}

void KVF_ScrollingContainerGlyph::HandleNotification(KVF_NotificationMessage &message, bool) {
    auto *change = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&message);
    if (!change)
        return;
    KVF_ScrollBarGlyph *bar = change->GetScrollBar();
    // Notifications from other scroll bars, such as one inside the client, are left unhandled.
    if (bar != VerticalScrollBar && bar != HorizontalScrollBar)
        return;
    // The slider has already moved while ClientPosition still holds the old place, so the
    // difference is the distance to shift. A slider going from 40 to 100 gives -100 - (-40) = -60,
    // and the subtree moves up by 60.
    const KVF_Point before = ViewportGlyph->ClientPosition;
    ViewportGlyph->ClientPosition = PositionFromSliders();
    const KVF_Point after = ViewportGlyph->ClientPosition;
    ScrollChildren(ViewportGlyph, KVF_Point(after.x - before.x, after.y - before.y));
    ViewportGlyph->QueueVisualStateUpdate();
    KVF_ScrollingContainerScrollNotificationMessage scrolled(this);
    Dispatch(scrolled);
    message.SetHandled();
}

void KVF_ScrollingContainerGlyph::HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) {
    if (secondTry || !MouseWheelSupport || !IsEnabled())
        return;
    // The wheel drives only the vertical bar. Asking it to notify is what moves the client,
    // through HandleNotification; with a line size of 16, six lines make 96.
    if (message.Down)
        VerticalScrollBar->PerformMultilineForward(WheelLines, true);
    else
        VerticalScrollBar->PerformMultilineBackward(WheelLines, true);
    message.SetHandled();
}

KVF_Point KVF_ScrollingContainerGlyph::GetViewportSize() const {
    return KVF_Point(ViewportGlyph->GetBoundingBox().width, ViewportGlyph->GetBoundingBox().height);
}

// This reads the client's real position and not the sliders, because ScrollToShow can also scroll
// an axis that has no visible bar.
KVF_Point KVF_ScrollingContainerGlyph::GetAmountScrolled() const {
    return KVF_Point(-ViewportGlyph->ClientPosition.x, -ViewportGlyph->ClientPosition.y);
}

void KVF_ScrollingContainerGlyph::SetInitialAmountScrolled(KVF_Point amount) {
    KV_AssertText(amount.x >= 0 && amount.y >= 0,
                  "aInitialAmountScrolled.X >= 0 and aInitialAmountScrolled.Y >= 0", SourceFile);
    // The floor of 0 keeps a negative amount from being mistaken for the -1 that means nothing is
    // pending. The upper limit is applied in AcceptLayout, where the total and page are known.
    PendingHorizontalAmount = std::max(0, amount.x);
    PendingVerticalAmount = std::max(0, amount.y);
}

void KVF_ScrollingContainerGlyph::ScrollToShow(KVF_Rectangle r) {
    KVF_Glyph *client = GetContainee();
    if (!client)
        return;
    const KVF_Rectangle bounds = client->GetBorderRect();
    const int32_t left = std::max(r.x, bounds.x), top = std::max(r.y, bounds.y);
    const int32_t right = std::min(r.x + r.width, bounds.x + bounds.width);
    const int32_t bottom = std::min(r.y + r.height, bounds.y + bounds.height);
    const KVF_Point scrolled = GetAmountScrolled();
    const KVF_Point view = GetViewportSize();
    // The view moves only as far as needed. With a view of 300 at 0, a span of 400 to 450 scrolls
    // to 150, just showing its end; a span already in view changes nothing. The outer minimum is
    // applied last, so an oversized span of 100 to 600 scrolls to 100 and shows its start.
    const int32_t x = std::min(std::max(scrolled.x, right - view.x), left);
    const int32_t y = std::min(std::max(scrolled.y, bottom - view.y), top);
    ScrollChildren(ViewportGlyph, KVF_Point(scrolled.x - x, scrolled.y - y));
    // ClientPosition is set directly and the sliders follow without notifying, so
    // HandleNotification does not run and no scroll notification is sent for a scroll made by the
    // program.
    ViewportGlyph->ClientPosition = KVF_Point(-x, -y);
    if (HorizontalScrollBarVisible())
        HorizontalScrollBar->SetSliderPosition_Safe(x, false);
    if (VerticalScrollBarVisible())
        VerticalScrollBar->SetSliderPosition_Safe(y, false);
    ViewportGlyph->QueueVisualStateUpdate();
}

void KVF_ScrollingContainerGlyph::ScrollToShow(KVF_Glyph *descendant, KVF_Point margin) {
    KV_AssertText(IsIndirectParentOf(this, descendant), "IsIndirectParentOf (this, aChildGlyph)", SourceFile);
    KVF_Glyph *client = GetContainee();
    if (!client || !IsIndirectParentOf(this, descendant))
        return;
    // The descendant may be nested at any depth, so its rectangle goes through the shared client
    // coordinates into those of the containee. The margin may reach past the containee's edges;
    // the other overload trims it.
    KVF_Rectangle r = client->ClientToGlyph(descendant->GlyphToClient(descendant->GetBorderRect()));
    r.x -= margin.x;
    r.y -= margin.y;
    r.width += 2 * margin.x;
    r.height += 2 * margin.y;
    ScrollToShow(r);
}

bool KVF_ScrollingContainerGlyph::MakeChildVisible(KVF_Glyph *child) {
    // The bars and the viewport itself are children too, but scrolling cannot bring them into
    // view, so only glyphs inside the viewport count. The result is false whether or not anything
    // scrolled.
    if (IsIndirectParentOf(this, child) && child != ViewportGlyph && IsIndirectParentOf(ViewportGlyph, child))
        ScrollToShow(child, KVF_GetSizeMetric(KVF_SizeMetric_Space12));
    return false;
}

void KVF_ScrollingContainerGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_Rectangle r = GetBorderRect();
    const KVF_Point g = ScrollBarMargin;
    const bool vertical = VerticalScrollBarVisible(), horizontal = HorizontalScrollBarVisible();
    const KVF_Rectangle vbar = VerticalScrollBar->GetBoundingBox(),
                        hbar = HorizontalScrollBar->GetBoundingBox();
    const KVR_Color marginColor = ScrollBarMarginColor.GetColor();
    if (vertical) {
        // What remains of r is the bordered viewport. With a width of 200, a bar of 16 and a
        // margin of 2, the border spans 0 to 182 and the margin strip 182 to 184, matching the
        // places AcceptLayout gives the bars.
        r.width -= g.x + vbar.width;
        if (VerticalScrollBarOnLeft) {
            r.x += g.x + vbar.width;
            canvas.Fill(KVF_Rectangle(r.x - g.x, 0, g.x, vbar.height), marginColor);
        } else {
            canvas.Fill(KVF_Rectangle(r.x + r.width, 0, g.x, vbar.height), marginColor);
        }
    }
    if (horizontal) {
        r.height -= g.y + hbar.height;
        // The bar's bounding box and the container's share one coordinate system, while drawing
        // uses the container's own, hence the subtraction.
        canvas.Fill(KVF_Rectangle(hbar.x - BoundingBox.x, r.y + r.height, hbar.width, g.y), marginColor);
    }
    canvas.DrawBorder(r, BorderType, 0);
    // Neither bar covers the corner where they meet, so it is painted here.
    if (vertical && horizontal) {
        const int32_t cornerX = VerticalScrollBarOnLeft ? 0 : BoundingBox.width - vbar.width;
        canvas.Fill(KVF_Rectangle(cornerX, BoundingBox.height - hbar.height, vbar.width, hbar.height),
                    KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    }
}

void KVF_ScrollingContainerGlyph::SetScrollTracking(bool track) {
    VerticalScrollBar->SetTrackSlider(track);
    HorizontalScrollBar->SetTrackSlider(track);
}

// One bar can answer for both because SetScrollTracking sets them alike.
bool KVF_ScrollingContainerGlyph::GetScrollTracking() const {
    return VerticalScrollBar->GetTrackSlider();
}

// ScrollBarThickness takes up the new width at the next size request or layout; nothing here asks
// for one.
void KVF_ScrollingContainerGlyph::SetUseNarrowScrollbars(bool narrow) {
    UseNarrowScrollbars = narrow;
    VerticalScrollBar->SetNarrowMode(narrow);
    HorizontalScrollBar->SetNarrowMode(narrow);
}

void KVF_ScrollingContainerGlyph::SetHideScrollbarButtons(bool hide) {
    VerticalScrollBar->SetHideButtons(hide);
    HorizontalScrollBar->SetHideButtons(hide);
}

// The viewport paints this color, so it alone is redrawn; the margin color below is painted by the
// container itself.
void KVF_ScrollingContainerGlyph::SetBackgroundColor(const KVF_Color &color) {
    ViewportGlyph->BackgroundColor = color;
    ViewportGlyph->QueueVisualStateUpdate();
}

void KVF_ScrollingContainerGlyph::SetScrollBarMarginColor(const KVF_Color &color) {
    ScrollBarMarginColor = color;
    QueueVisualStateUpdate();
}
