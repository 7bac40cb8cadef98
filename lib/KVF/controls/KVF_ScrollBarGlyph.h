#pragma once
// The framework's own scroll bars: a track with a proportional slider between two autorepeating
// arrow buttons. Owners (scrolling containers, text edits, lists, the grid) set the state
// (document, page and line sizes, slider position) and hear the user's changes as change
// notifications. Pressing the track pages towards the mouse, repeating at the autorepeat rate
// until the slider reaches it; dragging the slider follows the mouse, and a drag pulled far off
// the bar puts the slider back where the drag began. KVF_DetermineScrollBarLayouts decides which
// bars a region needs for a content size and where the bars and the client lie.

#include "KVF_ControlGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KV_String.h"
#include "KV_Timer.h"

#include <cstdint>
#include <memory>

class KVF_ScrollBarGlyph;

class KVF_ScrollBarAutorepeatTimer : public KV_Timer {
public:
    explicit KVF_ScrollBarAutorepeatTimer(KVF_ScrollBarGlyph *scrollBar);
    void Tick() override;
    KVF_ScrollBarGlyph *GetScrollBar() const { return ScrollBar; }

private:
    KVF_ScrollBarGlyph *ScrollBar;
};

class KVF_ScrollBarGlyph : public KVF_ControlGlyph {
public:
    enum OrientationType : int32_t {
        Orientation_Horizontal = 0,
        Orientation_Vertical = 1,
    };
    enum HitTestType : int32_t {
        Hit_BackwardTrack = 0,
        Hit_ForwardTrack = 1,
        Hit_Slider = 2,
        Hit_NearTrack = 3,
        Hit_FarFromTrack = 4,
    };
    // Lengths along the bar, from its start: the two buttons and the three parts of the track.
    struct LongAxisCoordinates {
        KVF_Coordinate FirstButton;
        KVF_Coordinate SecondButton;
        KVF_Coordinate Track;
        KVF_Coordinate BeforeSlider;
        KVF_Coordinate Slider;
        KVF_Coordinate AfterSlider;
    };
    struct TrackRectangles {
        KVF_Rectangle Backward;
        KVF_Rectangle Slider;
        KVF_Rectangle Forward;
    };

    KVF_ScrollBarGlyph(int32_t documentSize, int32_t pageSize, int32_t lineSize, int32_t sliderPosition,
                       bool trackSlider);
    // A scroll bar destroyed while paging stops the timer first.
    ~KVF_ScrollBarGlyph() override;

    virtual OrientationType GetScrollBarOrientation() const = 0;
    virtual KVF_Color Cust_GetSliderColor() const;
    virtual KVF_Coordinate Cust_GetWidth() const;
    virtual KVF_Coordinate Cust_GetButtonWidth() const;

    int32_t GetDocumentSize() const { return DocumentSize; }
    int32_t GetPageSize() const { return PageSize; }
    int32_t GetLineSize() const { return LineSize; }
    int32_t GetSliderPosition() const { return SliderPosition; }
    int32_t GetMaxSliderPosition() const { return DocumentSize - PageSize; }
    bool GetTrackSlider() const { return TrackSlider; }
    void SetTrackSlider(bool track) { TrackSlider = track; }
    void SetHideButtons(bool hide) { HideButtons = hide; }
    void SetNarrowMode(bool narrow) { NarrowMode = narrow; }
    void SetSliderColor_SliderActive(KVF_Color color) { SliderColor_SliderActive = color; }
    void SetSliderColor_SliderInactive(KVF_Color color) { SliderColor_SliderInactive = color; }
    KVF_StandardBitmapButtonGlyph *GetLineBackwardButton() const;
    KVF_StandardBitmapButtonGlyph *GetLineForwardButton() const;

    // The one place where the state changes; the values are checked, not clamped.
    void SetState(int32_t documentSize, int32_t pageSize, int32_t lineSize, int32_t sliderPosition,
                  bool notify);
    void SetDocumentSize(int32_t size, bool notify);
    void SetPageSize(int32_t size, bool notify);
    void SetLineSize(int32_t size, bool notify);
    void SetSliderPosition(int32_t position, bool notify);
    // Clamps to 0 ... DocumentSize - PageSize first.
    void SetSliderPosition_Safe(int32_t position, bool notify);

    void PerformLineBackward(bool notify);
    void PerformLineForward(bool notify);
    void PerformMultilineBackward(int32_t count, bool notify);
    void PerformMultilineForward(int32_t count, bool notify);
    void PerformPageBackward(bool notify);
    void PerformPageForward(bool notify);
    void PerformScrollToStart(bool notify);
    void PerformScrollToEnd(bool notify);

    LongAxisCoordinates GetLongAxisCoordinates() const;
    TrackRectangles GetTrackRectangles() const;
    // Of a point in the scroll bar's own coordinates.
    HitTestType PerformHitTest(KVF_Point glyphPoint) const;
    // Called by the autorepeat timer.
    void HandleTimerEvent();

    void DrawSelf(KVF_Canvas &canvas) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;

protected:
    // Adds an arrow button as the new first child; it repeats its down notifications.
    void AddButton(KVF_StandardBitmapButtonGlyph *button);
    // The size request of a bar of this orientation, and the layout of its two buttons.
    void UpdateBarDesiredSize();
    void LayoutButtons();

private:
    KVF_Coordinate LongLength() const;
    // Along the long axis, in glyph coordinates.
    KVF_Coordinate Along(KVF_Point p) const;
    KVF_Rectangle Span(KVF_Coordinate start, KVF_Coordinate length) const;
    void ProcessPress(KVF_MouseMessage &message, bool secondTry);
    // The slider position the drag gives at a mouse point (client coordinates).
    int32_t DraggedPosition(KVF_Point clientPoint) const;
    void StartTimer();
    void StopTimer();
    int32_t Clamped(int32_t position) const;

    int32_t DocumentSize;
    int32_t PageSize;
    int32_t LineSize;
    int32_t SliderPosition;
    bool TrackSlider;
    bool HideButtons = false;
    bool NarrowMode = false;
    KVF_Color SliderColor_SliderActive = KVF_ColorMetric_ButtonFace;
    KVF_Color SliderColor_SliderInactive = KVF_ColorMetric_ButtonFace;
    std::shared_ptr<int> LifeToken;
};

class KVF_VerticalScrollBarGlyph : public KVF_ScrollBarGlyph {
public:
    KVF_VerticalScrollBarGlyph(int32_t documentSize, int32_t pageSize, int32_t lineSize,
                               int32_t sliderPosition, bool trackSlider);
    ~KVF_VerticalScrollBarGlyph() override;
    OrientationType GetScrollBarOrientation() const override { return Orientation_Vertical; }
    void UpdateMyDesiredSize() override { UpdateBarDesiredSize(); }
    void AcceptLayout() override { LayoutButtons(); }
};

class KVF_HorizontalScrollBarGlyph : public KVF_ScrollBarGlyph {
public:
    KVF_HorizontalScrollBarGlyph(int32_t documentSize, int32_t pageSize, int32_t lineSize,
                                 int32_t sliderPosition, bool trackSlider);
    ~KVF_HorizontalScrollBarGlyph() override;
    OrientationType GetScrollBarOrientation() const override { return Orientation_Horizontal; }
    void UpdateMyDesiredSize() override { UpdateBarDesiredSize(); }
    void AcceptLayout() override { LayoutButtons(); }
};

class KVF_ScrollBarChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    KVF_ScrollBarChangeNotificationMessage(KVF_ScrollBarGlyph *scrollBar, bool tracking)
        : KVF_ControlChangeNotificationMessage(scrollBar), Tracking(tracking) {}
    ~KVF_ScrollBarChangeNotificationMessage() override;
    KVF_ScrollBarGlyph *GetScrollBar() const { return static_cast<KVF_ScrollBarGlyph *>(GetControl()); }
    bool IsTracking() const { return Tracking; }

private:
    bool Tracking;
};

enum KVF_ScrollBarVisibilityType : int32_t {
    ScrollBarVisibility_Never = 0,
    ScrollBarVisibility_Always = 1,
    ScrollBarVisibility_AsNeeded = 2,
};

// Which bars an area shows for a content size and where they and the client lie. barWidths holds
// the vertical bar's width in x and the horizontal bar's height in y; a bar not shown gets an
// empty rectangle at the origin.
void KVF_DetermineScrollBarLayouts(const KVF_Rectangle &area, KVF_Point contentSize, KVF_Point barWidths,
                                   KVF_ScrollBarVisibilityType verticalVisibility,
                                   KVF_ScrollBarVisibilityType horizontalVisibility, KVF_Rectangle &client,
                                   KVF_Rectangle &verticalBar, KVF_Rectangle &horizontalBar,
                                   bool verticalBarOnLeft = false);
