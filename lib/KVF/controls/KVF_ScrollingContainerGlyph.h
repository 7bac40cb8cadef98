#pragma once
// KVF_ScrollingContainerGlyph shows a client that may be larger than its space through a viewport
// with a vertical and a horizontal scroll bar. Scrolling never lays the client out again: it moves
// the origins of the client's whole subtree by the scrolled distance, so a scroll costs the same
// however large the client is. The container asks for the client's natural size but accepts as
// little as a tenth of the screen, and it is a resize anchor, so a size change deep inside the
// client does not resize the window around it.

#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"

class KVF_VerticalScrollBarGlyph;
class KVF_HorizontalScrollBarGlyph;
class KVF_ScrollingContainerGlyph;

// The viewport: it holds the client at a position that is the negated scroll amount.
class KVF_ContaineeFrameGlyph : public KVF_DrawableGlyph {
public:
    explicit KVF_ContaineeFrameGlyph(KVF_Glyph *client);
    ~KVF_ContaineeFrameGlyph() override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void DrawSelf(KVF_Canvas &canvas) override;

    KVF_Glyph *GetClient() const { return FirstChild; }
    KVF_Point ClientPosition = KVF_Point(0, 0);
    KVF_Point ClientSize = KVF_Point(1, 1);
    KVF_Color BackgroundColor = KVF_ColorMetric_DialogBackground;
};

// Sent from the container after every scroll the user makes through a bar.
class KVF_ScrollingContainerScrollNotificationMessage : public KVF_NotificationMessage {
public:
    explicit KVF_ScrollingContainerScrollNotificationMessage(KVF_ScrollingContainerGlyph *container)
        : Container(container) {}
    KVF_ScrollingContainerGlyph *GetScrollingContainer() const { return Container; }

private:
    KVF_ScrollingContainerGlyph *Container;
};

// Adds the offset to the origin of every descendant of the glyph, without laying anything out.
void ScrollChildren(KVF_Glyph *glyph, KVF_Point offset);

class KVF_ScrollingContainerGlyph : public KVF_OrganizationalGlyph {
public:
    // A zero step component becomes 16 pseudo-pixels.
    KVF_ScrollingContainerGlyph(KVF_Glyph *client, KVF_Point scrollStep, KVF_ScrollBarVisibilityType vertical,
                                KVF_ScrollBarVisibilityType horizontal, KVF_Canvas::BorderType border,
                                KVF_Point scrollBarMargin);
    ~KVF_ScrollingContainerGlyph() override;

    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    bool IsResizeAnchor() const override { return ResizeAnchor; }
    bool MakeChildVisible(KVF_Glyph *child) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseWheel(KVF_WheelMouseMessage &message, bool secondTry) override;
    virtual KVF_Point Cust_GetSmallestClientView();

    KVF_Glyph *GetContainee() const { return ViewportGlyph->GetClient(); }
    KVF_ContaineeFrameGlyph *GetViewportGlyph() const { return ViewportGlyph; }
    KVF_Point GetViewportSize() const;
    KVF_Point GetAmountScrolled() const;
    KVF_VerticalScrollBarGlyph *GetVerticalScrollBar() const { return VerticalScrollBar; }
    KVF_HorizontalScrollBarGlyph *GetHorizontalScrollBar() const { return HorizontalScrollBar; }
    // Takes effect at the next layout.
    void SetInitialAmountScrolled(KVF_Point amount);
    // A rectangle in the client's coordinates; its left and top edges win when it does not fit.
    void ScrollToShow(KVF_Rectangle rect);
    void ScrollToShow(KVF_Glyph *descendant, KVF_Point margin);

    void SetScrollTracking(bool track);
    bool GetScrollTracking() const;
    void SetUseNarrowScrollbars(bool narrow);
    void SetHideScrollbarButtons(bool hide);
    void SetBackgroundColor(const KVF_Color &color);
    const KVF_Color &GetBackgroundColor() const { return ViewportGlyph->BackgroundColor; }
    void SetScrollBarMarginColor(const KVF_Color &color);
    const KVF_Color &GetScrollBarMarginColor() const { return ScrollBarMarginColor; }
    void SetVerticalScrollBarVisibility(KVF_ScrollBarVisibilityType v) { VerticalScrollBarVisibility = v; }
    KVF_ScrollBarVisibilityType GetVerticalScrollBarVisibility() const { return VerticalScrollBarVisibility; }
    void SetHorizontalScrollBarVisibility(KVF_ScrollBarVisibilityType v) {
        HorizontalScrollBarVisibility = v;
    }
    KVF_ScrollBarVisibilityType GetHorizontalScrollBarVisibility() const {
        return HorizontalScrollBarVisibility;
    }
    void SetBorderType(KVF_Canvas::BorderType border) { BorderType = border; }
    KVF_Canvas::BorderType GetBorderType() const { return BorderType; }
    void SetScrollBarMargin(KVF_Point margin) { ScrollBarMargin = margin; }
    void SetMouseWheelSupport(bool support) { MouseWheelSupport = support; }
    void SetVerticalScrollBarOnLeft(bool left) { VerticalScrollBarOnLeft = left; }
    void SetIsResizeAnchor(bool anchor) { ResizeAnchor = anchor; }
    bool GetIsResizeAnchor() const { return ResizeAnchor; }
    bool VerticalScrollBarVisible() const;
    bool HorizontalScrollBarVisible() const;
    // A scroller that scrolls only sideways (a wide grid in a page) asks for its client's whole
    // height, and for the horizontal bar's too while the width of its last layout was narrower
    // than the client's minimum; a layout that shows or hides the bar asks for a new request.
    void SetTakesClientHeight(bool take) { TakesClientHeight = take; }

private:
    KVF_Point ScrollBarThickness() const;
    // Places the client from the sliders and lays out the frame in the viewport.
    void SetContaineeLayout(KVF_Point clientSize, const KVF_Rectangle &viewport);
    KVF_Point PositionFromSliders() const;

    KVF_ContaineeFrameGlyph *ViewportGlyph;
    KVF_Point ScrollStep;
    KVF_VerticalScrollBarGlyph *VerticalScrollBar;
    KVF_HorizontalScrollBarGlyph *HorizontalScrollBar;
    KVF_ScrollBarVisibilityType VerticalScrollBarVisibility;
    KVF_ScrollBarVisibilityType HorizontalScrollBarVisibility;
    KVF_Canvas::BorderType BorderType;
    KVF_Point ScrollBarMargin;
    KVF_Color ScrollBarMarginColor = KVF_ColorMetric_DialogBackground;
    bool ResizeAnchor = true;
    bool MouseWheelSupport = false;
    bool UseNarrowScrollbars = false;
    bool VerticalScrollBarOnLeft = false;
    int32_t PendingHorizontalAmount = -1;
    int32_t PendingVerticalAmount = -1;
    bool TakesClientHeight = false;
    // Whether the last request held the horizontal bar's height.
    bool RequestedHorizontalBar = false;
};
