/*
 * Keeps a scroll bar's document, page and line sizes and its position, turns them into stretches
 * along the bar, and turns mouse input back into positions. Arrow buttons, presses in the track,
 * timer ticks and slider drags all end in SetState, which stores the values, notifies listeners
 * and then updates the arrow buttons. Drawing, hit testing and button layout share one geometry
 * calculation, so they agree on where each part lies. Paging and dragging use variables common to
 * all bars, which the drawing, move and release code pairs with a check of the mouse capture. A
 * separate function at the end divides an area between content and bars.
 */
#include "KVF_ScrollBarGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_Canvas.h"
#include "KVF_MessageRouter.h"
#include "KVF_Window.h"
#include "KV_Assert.h"
#include "KV_Math.h"

#include <algorithm>

namespace {
const char *const SourceFile = "lib/KVF/KVF_ScrollBarGlyph";

// The one paging timer of the process, and the drag state every scroll bar shares: only one glyph
// holds the mouse at a time.
KVF_ScrollBarAutorepeatTimer *AutorepeatTimer = nullptr;

// Tells what the held mouse button is doing. The direction of paging is fixed at the press and
// does not change until the release.
enum CaptureStateType : int32_t {
    Capture_None = 0,
    Capture_PagingBackward = 1,
    Capture_PagingForward = 2,
    Capture_DraggingSlider = 3,
};
CaptureStateType CurrentCaptureState = Capture_None;
// Both values are taken at the press, the point in client coordinates. Each move is measured from
// them and not from the previous move, so rounding errors do not add up during a drag.
KVF_Point DragStartPoint;
int32_t DragStartPosition = 0;
} // namespace

// --- timer --------------------------------------------------------------------------------------

KVF_ScrollBarAutorepeatTimer::KVF_ScrollBarAutorepeatTimer(KVF_ScrollBarGlyph *scrollBar)
    : KV_Timer(KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatDelay),
               KVF_GetTimeMetric(KVF_TimeMetric_AutorepeatInterval), KV_TimerCallback()),
      ScrollBar(scrollBar) {}

// The timer holds a plain pointer to its bar, which stays valid because the bar's destructor stops
// a timer that points to it.
void KVF_ScrollBarAutorepeatTimer::Tick() {
    ScrollBar->HandleTimerEvent();
}

// --- construction -------------------------------------------------------------------------------

KVF_ScrollBarGlyph::KVF_ScrollBarGlyph(int32_t documentSize, int32_t pageSize, int32_t lineSize,
                                       int32_t sliderPosition, bool trackSlider)
    : DocumentSize(documentSize), PageSize(pageSize), LineSize(lineSize), SliderPosition(sliderPosition),
      TrackSlider(trackSlider), LifeToken(std::make_shared<int>(0)) {
    MakeUnfocusable();
}

KVF_ScrollBarGlyph::~KVF_ScrollBarGlyph() {
    // The timer may belong to another bar, so it is stopped only if it points here. The capture
    // state is likewise reset only by the bar that has the mouse; otherwise the end of one bar
    // would break off the drag of another.
    if (AutorepeatTimer && AutorepeatTimer->GetScrollBar() == this)
        StopTimer();
    if (HaveCapturedMouse())
        CurrentCaptureState = Capture_None;
}

void KVF_ScrollBarGlyph::AddButton(KVF_StandardBitmapButtonGlyph *button) {
    button->SetMouseAutorepeatMode(KVF_ButtonGlyph::MouseAutorepeatMode_Down);
    // Each button goes in front of the earlier ones, so the one added last becomes the first
    // child. The constructors below therefore add the forward button first, and the two getters
    // rely on the resulting order: backward, then forward.
    AddChild(button, Position_Beginning);
}

KVF_StandardBitmapButtonGlyph *KVF_ScrollBarGlyph::GetLineBackwardButton() const {
    return static_cast<KVF_StandardBitmapButtonGlyph *>(GetFirstChild());
}

KVF_StandardBitmapButtonGlyph *KVF_ScrollBarGlyph::GetLineForwardButton() const {
    // This counts on the backward button being the first child and the forward button the second;
    // a child inserted before either would make the static casts wrong.
    return static_cast<KVF_StandardBitmapButtonGlyph *>(GetNextChild(GetFirstChild()));
}

KVF_VerticalScrollBarGlyph::KVF_VerticalScrollBarGlyph(int32_t documentSize, int32_t pageSize,
                                                       int32_t lineSize, int32_t sliderPosition,
                                                       bool trackSlider)
    : KVF_ScrollBarGlyph(documentSize, pageSize, lineSize, sliderPosition, trackSlider) {
    AddButton(new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarDownArrowBitmap")));
    AddButton(new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarUpArrowBitmap")));
    SetFocusChild(nullptr);
}

KVF_VerticalScrollBarGlyph::~KVF_VerticalScrollBarGlyph() = default;

KVF_HorizontalScrollBarGlyph::KVF_HorizontalScrollBarGlyph(int32_t documentSize, int32_t pageSize,
                                                           int32_t lineSize, int32_t sliderPosition,
                                                           bool trackSlider)
    : KVF_ScrollBarGlyph(documentSize, pageSize, lineSize, sliderPosition, trackSlider) {
    AddButton(new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarRightArrowBitmap")));
    AddButton(new KVF_StandardBitmapButtonGlyph(KV_String("KVF_ScrollBarLeftArrowBitmap")));
    SetFocusChild(nullptr);
}

KVF_HorizontalScrollBarGlyph::~KVF_HorizontalScrollBarGlyph() = default;

// --- customization ------------------------------------------------------------------------------

KVF_Color KVF_ScrollBarGlyph::Cust_GetSliderColor() const {
    // A page as large as the document leaves nothing to scroll, which the inactive colour shows.
    return DocumentSize == PageSize ? SliderColor_SliderInactive : SliderColor_SliderActive;
}

KVF_Coordinate KVF_ScrollBarGlyph::Cust_GetWidth() const {
    return KVF_GetSizeMetric(NarrowMode ? KVF_SizeMetric_EvenSpace6 : KVF_SizeMetric_ScrollBarWidth).x;
}

KVF_Coordinate KVF_ScrollBarGlyph::Cust_GetButtonWidth() const {
    // Hidden buttons count as zero wide, so the track takes the whole length and the geometry
    // needs no case of its own for them.
    return HideButtons ? 0 : Cust_GetWidth();
}

// --- state --------------------------------------------------------------------------------------

void KVF_ScrollBarGlyph::SetState(int32_t documentSize, int32_t pageSize, int32_t lineSize,
                                  int32_t sliderPosition, bool notify) {
    // All setters end here, and the new values are stored before they are checked. The rules tie
    // the values together, so setting them one at a time can break a rule on the way: with page
    // 20, SetDocumentSize(10) leaves the page larger than the document. Values that depend on each
    // other should be passed in one SetState call.
    DocumentSize = documentSize;
    PageSize = pageSize;
    LineSize = lineSize;
    SliderPosition = sliderPosition;
    KV_AssertText(1 <= DocumentSize, "1 <= DocumentSize", SourceFile);
    KV_AssertText(1 <= PageSize && PageSize <= DocumentSize, "(1 <= PageSize) and (PageSize <= DocumentSize)",
                  SourceFile);
    KV_AssertText(1 <= LineSize && LineSize <= DocumentSize, "(1 <= LineSize) and (LineSize <= DocumentSize)",
                  SourceFile);
    KV_AssertText(0 <= SliderPosition && SliderPosition <= GetMaxSliderPosition(),
                  "(0 <= SliderPosition) and (SliderPosition <= MaxSliderPosition)", SourceFile);
    if (notify) {
        // A listener may destroy this bar while the message is being dispatched. The weak pointer
        // lives on the stack and expires together with the member token, so it can still be asked
        // afterwards, when no member may be touched any more.
        const std::weak_ptr<int> life = LifeToken;
        const bool tracking =
            CurrentCaptureState == Capture_DraggingSlider && KVF_Window::GetMouseCapturer() != this;
        KVF_ScrollBarChangeNotificationMessage m(this, tracking);
        Dispatch(m, &KVF_StandardMessageRouterInstance);
        if (life.expired())
            return;
    }
    // The members are read again after the dispatch, so if a listener has moved the slider, the
    // buttons follow the newest position. At position 0 the backward button is disabled, at the
    // maximum the forward one.
    if (KVF_Glyph *backward = GetLineBackwardButton())
        backward->SetEnabled(SliderPosition > 0);
    if (KVF_Glyph *forward = GetLineForwardButton())
        forward->SetEnabled(SliderPosition < GetMaxSliderPosition());
    QueueVisualStateUpdate();
}

void KVF_ScrollBarGlyph::SetDocumentSize(int32_t size, bool notify) {
    SetState(size, PageSize, LineSize, SliderPosition, notify);
}

void KVF_ScrollBarGlyph::SetPageSize(int32_t size, bool notify) {
    SetState(DocumentSize, size, LineSize, SliderPosition, notify);
}

void KVF_ScrollBarGlyph::SetLineSize(int32_t size, bool notify) {
    SetState(DocumentSize, PageSize, size, SliderPosition, notify);
}

void KVF_ScrollBarGlyph::SetSliderPosition(int32_t position, bool notify) {
    SetState(DocumentSize, PageSize, LineSize, position, notify);
}

int32_t KVF_ScrollBarGlyph::Clamped(int32_t position) const {
    // With a maximum of 80, 95 becomes 80 and -5 becomes 0. The lower limit is applied last, so
    // the result is not negative even if the maximum were.
    return std::max(0, std::min(position, GetMaxSliderPosition()));
}

void KVF_ScrollBarGlyph::SetSliderPosition_Safe(int32_t position, bool notify) {
    // The step methods below may overshoot, and this clamp stops them at the ends. A step that
    // changes nothing still notifies if asked, since SetState does not compare old and new values.
    SetSliderPosition(Clamped(position), notify);
}

void KVF_ScrollBarGlyph::PerformLineBackward(bool notify) {
    SetSliderPosition_Safe(SliderPosition - LineSize, notify);
}

void KVF_ScrollBarGlyph::PerformLineForward(bool notify) {
    SetSliderPosition_Safe(SliderPosition + LineSize, notify);
}

void KVF_ScrollBarGlyph::PerformMultilineBackward(int32_t count, bool notify) {
    // One clamped move for all the lines, so listeners get one notification instead of one for
    // each line.
    SetSliderPosition_Safe(SliderPosition - count * LineSize, notify);
}

void KVF_ScrollBarGlyph::PerformMultilineForward(int32_t count, bool notify) {
    SetSliderPosition_Safe(SliderPosition + count * LineSize, notify);
}

void KVF_ScrollBarGlyph::PerformPageBackward(bool notify) {
    SetSliderPosition_Safe(SliderPosition - std::max(LineSize, PageSize - LineSize), notify);
}

void KVF_ScrollBarGlyph::PerformPageForward(bool notify) {
    SetSliderPosition_Safe(SliderPosition + std::max(LineSize, PageSize - LineSize), notify);
}

void KVF_ScrollBarGlyph::PerformScrollToStart(bool notify) {
    SetSliderPosition_Safe(0, notify);
}

void KVF_ScrollBarGlyph::PerformScrollToEnd(bool notify) {
    SetSliderPosition_Safe(GetMaxSliderPosition(), notify);
}

// --- geometry -----------------------------------------------------------------------------------

KVF_Coordinate KVF_ScrollBarGlyph::LongLength() const {
    return GetScrollBarOrientation() == Orientation_Vertical ? BoundingBox.height : BoundingBox.width;
}

KVF_Coordinate KVF_ScrollBarGlyph::Along(KVF_Point p) const {
    return GetScrollBarOrientation() == Orientation_Vertical ? p.y : p.x;
}

// Turns a stretch along the bar into a rectangle over its full width. Together with Along and
// LongLength it lets the same sums serve both orientations.
KVF_Rectangle KVF_ScrollBarGlyph::Span(KVF_Coordinate start, KVF_Coordinate length) const {
    if (GetScrollBarOrientation() == Orientation_Vertical)
        return KVF_Rectangle(0, start, BoundingBox.width, length);
    return KVF_Rectangle(start, 0, length, BoundingBox.height);
}

// The five lengths follow each other along the bar: first button, track before the slider, slider,
// track after it, second button. For a bar of non-negative length they add up to that length.
KVF_ScrollBarGlyph::LongAxisCoordinates KVF_ScrollBarGlyph::GetLongAxisCoordinates() const {
    const KVF_Coordinate length = LongLength(), button = Cust_GetButtonWidth();
    LongAxisCoordinates c{};
    // If both buttons do not fit, they share the length and no track is left: a length of 25 with
    // buttons of 16 gives 12 and 13, so the odd pixel is not lost.
    if (length < 2 * button) {
        c.FirstButton = length / 2;
        c.SecondButton = length - c.FirstButton;
    } else {
        c.FirstButton = c.SecondButton = button;
    }
    c.Track = length - c.FirstButton - c.SecondButton;
    if (c.Track > KVF_GetSizeMetric(KVF_SizeMetric_Space8).x) {
        // A proportional slider can become too small to grab, so it gets a minimum length, which
        // is smaller in narrow mode.
        const KVF_Coordinate minimum =
            KVF_GetSizeMetric(NarrowMode ? KVF_SizeMetric_EvenSpace6 : KVF_SizeMetric_ScrollBarWidth).x;
        // The slider never reaches beyond the track, however short the track is.
        c.Slider = std::min(c.Track, std::max(KV_MulDiv(c.Track, PageSize, DocumentSize), minimum));
        // What the slider leaves free is divided in the ratio of the position to its range.
        // Suppose a track of 200, page 10, document 1000 and a minimum of 16: the proportional 2
        // is raised to 16, 184 remain, and position 495 in a range of 990 puts 92 before the
        // slider and 92 after it.
        const KVF_Coordinate remainder = c.Track - c.Slider;
        const int32_t range = GetMaxSliderPosition();
        // A range of 0 would mean a division by zero; the slider then stands at the start. The
        // clamp in the next line keeps both rests from becoming negative if the position lies
        // outside its range.
        c.BeforeSlider = range > 0 ? KV_MulDiv(remainder, SliderPosition, range) : 0;
        c.BeforeSlider = std::max(0, std::min(c.BeforeSlider, remainder));
        c.AfterSlider = remainder - c.BeforeSlider;
    } else {
        // So short a track has no room for paging, so the slider fills it.
        c.Slider = std::max(0, c.Track);
        c.BeforeSlider = c.AfterSlider = 0;
    }
    return c;
}

KVF_ScrollBarGlyph::TrackRectangles KVF_ScrollBarGlyph::GetTrackRectangles() const {
    const LongAxisCoordinates c = GetLongAxisCoordinates();
    TrackRectangles r;
    r.Backward = Span(c.FirstButton, c.BeforeSlider);
    r.Slider = Span(c.FirstButton + c.BeforeSlider, c.Slider);
    r.Forward = Span(c.FirstButton + c.BeforeSlider + c.Slider, c.AfterSlider);
    return r;
}

KVF_ScrollBarGlyph::HitTestType KVF_ScrollBarGlyph::PerformHitTest(KVF_Point p) const {
    const TrackRectangles r = GetTrackRectangles();
    if (r.Backward.Contains(p))
        return Hit_BackwardTrack;
    if (r.Forward.Contains(p))
        return Hit_ForwardTrack;
    if (r.Slider.Contains(p))
        return Hit_Slider;
    const KV_Point<int32_t> screen = KVF_GetMouseLocationMonitorScreenSizeInPixels();
    // The zone around the track is long but narrow: on a 1920 by 1080 screen it reaches 1920 past
    // each end of the track and 128 to each side. A drag can thus run far beyond the ends, but
    // moving too far sideways counts as leaving the bar.
    const KVF_Coordinate along = std::max(screen.x, screen.y), across = along / 15;
    const LongAxisCoordinates c = GetLongAxisCoordinates();
    KVF_Rectangle zone = Span(c.FirstButton, c.Track);
    if (GetScrollBarOrientation() == Orientation_Vertical)
        zone =
            KVF_Rectangle(zone.x - across, zone.y - along, zone.width + 2 * across, zone.height + 2 * along);
    else
        zone =
            KVF_Rectangle(zone.x - along, zone.y - across, zone.width + 2 * along, zone.height + 2 * across);
    return zone.Contains(p) ? Hit_NearTrack : Hit_FarFromTrack;
}

void KVF_ScrollBarGlyph::UpdateBarDesiredSize() {
    const KVF_Coordinate width = Cust_GetWidth();
    if (GetScrollBarOrientation() == Orientation_Vertical) {
        DesiredSize.SetHorizontallyRigid(width);
        DesiredSize.SetVertical(KVF_UnlimitedSize, 3 * width, KVF_UnlimitedSize);
    } else {
        DesiredSize.SetHorizontal(KVF_UnlimitedSize, 3 * width, KVF_UnlimitedSize);
        DesiredSize.SetVerticallyRigid(width);
    }
}

void KVF_ScrollBarGlyph::LayoutButtons() {
    const LongAxisCoordinates c = GetLongAxisCoordinates();
    // The second button is placed from the far end, so it meets the track where
    // GetLongAxisCoordinates ends it. Hidden buttons are laid out with length 0 and remain
    // children, which the child order needs.
    const KVF_Rectangle first = Span(0, c.FirstButton),
                        second = Span(LongLength() - c.SecondButton, c.SecondButton);
    if (KVF_Glyph *backward = GetLineBackwardButton())
        LayoutChild(backward, first);
    if (KVF_Glyph *forward = GetLineForwardButton())
        LayoutChild(forward, second);
}

// --- drawing ------------------------------------------------------------------------------------

void KVF_ScrollBarGlyph::DrawSelf(KVF_Canvas &canvas) {
    const LongAxisCoordinates c = GetLongAxisCoordinates();
    // A disabled bar shows an empty track without a slider, which matches ProcessPress ignoring
    // presses on it.
    if (!IsEnabled()) {
        const KVF_Rectangle track = Span(c.FirstButton, c.Track);
        canvas.Fill(track, KVF_GetColorMetric(KVF_ColorMetric_ButtonFace));
        canvas.DrawBorder(track, KVF_Canvas::Border_SunkenThin, 0);
        return;
    }
    const TrackRectangles r = GetTrackRectangles();
    // The capture state is common to all bars, so without this check every bar on screen would
    // darken its track while one of them pages.
    const bool mine = HaveCapturedMouse();
    auto trackBrush = [&](CaptureStateType paging) {
        return KVF_GetBrushMetric(mine && CurrentCaptureState == paging ? KVF_BrushMetric_ShadowCheckerboard
                                                                        : KVF_BrushMetric_FaceCheckerboard);
    };
    canvas.Fill(r.Backward, trackBrush(Capture_PagingBackward));
    canvas.Fill(r.Forward, trackBrush(Capture_PagingForward));
    KVF_Rectangle slider = r.Slider;
    // The border is left out only if the slider fills a bar without buttons. Otherwise the fill is
    // inset by the border: with a thickness of 2, a slider of 16 by 40 is filled over 12 by 36.
    if (!(c.BeforeSlider == 0 && c.AfterSlider == 0 && HideButtons)) {
        canvas.DrawBorder(slider, KVF_Canvas::Border_Raised, 0);
        const KVF_Point t = KVF_Canvas::GetBorderThickness(KVF_Canvas::Border_Raised);
        slider =
            KVF_Rectangle(slider.x + t.x, slider.y + t.y, slider.width - 2 * t.x, slider.height - 2 * t.y);
    }
    canvas.Fill(slider, Cust_GetSliderColor().GetColor());
}

// --- input --------------------------------------------------------------------------------------

void KVF_ScrollBarGlyph::StartTimer() {
    // There is one timer for all bars, so an earlier one, whichever bar it belongs to, has to go
    // before its pointer is overwritten.
    StopTimer();
    AutorepeatTimer = new KVF_ScrollBarAutorepeatTimer(this);
}

void KVF_ScrollBarGlyph::StopTimer() {
    KVF_ScrollBarAutorepeatTimer *timer = AutorepeatTimer;
    // The shared pointer is cleared before the delete, so it does not point to a timer being
    // destroyed. Without a timer the call does nothing.
    AutorepeatTimer = nullptr;
    delete timer;
}

void KVF_ScrollBarGlyph::HandleTimerEvent() {
    // The test is repeated at each tick with the present mouse location. Paging pauses once the
    // slider arrives under the mouse and goes on if the mouse moves to the track ahead of it; on
    // the other side of the slider nothing happens.
    const HitTestType hit = PerformHitTest(GetCurrentMouseLocation());
    if (hit == Hit_ForwardTrack && CurrentCaptureState == Capture_PagingForward)
        PerformPageForward(true);
    else if (hit == Hit_BackwardTrack && CurrentCaptureState == Capture_PagingBackward)
        PerformPageBackward(true);
}

void KVF_ScrollBarGlyph::ProcessPress(KVF_MouseMessage &message, bool secondTry) {
    if (!secondTry || !IsEnabled())
        return;
    const KVF_Point at = ClientToGlyph(message.Location);
    switch (PerformHitTest(at)) {
    case Hit_BackwardTrack:
    case Hit_ForwardTrack: {
        // Capture, state and timer are set up before the first page step. That step may run a
        // listener that destroys the bar, so no member is used after it, and the destructor can
        // undo what was set up here.
        const bool forward = PerformHitTest(at) == Hit_ForwardTrack;
        message.SetHandled();
        CaptureMouse();
        CurrentCaptureState = forward ? Capture_PagingForward : Capture_PagingBackward;
        StartTimer();
        if (forward)
            PerformPageForward(true);
        else
            PerformPageBackward(true);
        break;
    }
    case Hit_Slider:
        message.SetHandled();
        DragStartPosition = SliderPosition;
        // Stored as it came in the message, not converted with ClientToGlyph, because
        // DraggedPosition subtracts it from another client point.
        DragStartPoint = message.Location;
        CaptureMouse();
        CurrentCaptureState = Capture_DraggingSlider;
        break;
    default:
        break;
    }
}

void KVF_ScrollBarGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    ProcessPress(message, secondTry);
}

void KVF_ScrollBarGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                    bool secondTry) {
    // The second press of a quick pair arrives as a double click; treating it as a press lets fast
    // clicking page each time.
    ProcessPress(message, secondTry);
}

int32_t KVF_ScrollBarGlyph::DraggedPosition(KVF_Point clientPoint) const {
    // Moving far off the bar takes the slider back to where the drag began; releasing the button
    // there leaves the position as it was before. Coming back resumes the drag, as the start
    // values are kept.
    if (PerformHitTest(ClientToGlyph(clientPoint)) == Hit_FarFromTrack)
        return DragStartPosition;
    const KVF_Coordinate track = GetLongAxisCoordinates().Track;
    if (track <= 0)
        return DragStartPosition;
    // The track length stands for the whole document: with a track of 200 and a document of 1000,
    // moving the mouse by 30 changes the position by 150, so a drag begun at 100 arrives at 250 if
    // the maximum allows it.
    const KVF_Coordinate offset = Along(clientPoint) - Along(DragStartPoint);
    return Clamped(KV_MulDiv(offset, DocumentSize, track) + DragStartPosition);
}

void KVF_ScrollBarGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool) {
    if (CurrentCaptureState != Capture_DraggingSlider || !HaveCapturedMouse())
        return;
    message.SetHandled();
    // Without TrackSlider the slider follows the mouse silently, and listeners hear of the new
    // position at the release. The call comes last because a listener may destroy the bar.
    SetSliderPosition(DraggedPosition(message.Location), TrackSlider);
}

void KVF_ScrollBarGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool) {
    // Done before the checks, so that a release ends the repeated paging even if this bar no
    // longer has the mouse.
    StopTimer();
    if (CurrentCaptureState == Capture_None || !HaveCapturedMouse())
        return;
    message.SetHandled();
    const std::weak_ptr<int> life = LifeToken;
    // The final position is always announced at the end of a drag, whether or not the moves were.
    if (CurrentCaptureState == Capture_DraggingSlider)
        SetSliderPosition(DraggedPosition(message.Location), true);
    // The bar is gone, so neither ReleaseMouse nor a redraw may be called on it; the shared state
    // is not a member and can still be reset.
    if (life.expired()) {
        CurrentCaptureState = Capture_None;
        return;
    }
    ReleaseMouse();
    CurrentCaptureState = Capture_None;
    // The redraw takes back the darker track that was shown while paging.
    QueueVisualStateUpdate();
}

void KVF_ScrollBarGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    KVF_Glyph *backward = GetLineBackwardButton(), *forward = GetLineForwardButton();
    if (auto *down = dynamic_cast<KVF_ButtonDownNotificationMessage *>(&message)) {
        if (down->GetButton() == backward || down->GetButton() == forward) {
            // Marked as handled before the step, since the step's listener may destroy the bar.
            // The line step belongs to the press, so the matching release further down is consumed
            // without effect.
            message.SetHandled();
            if (down->GetButton() == backward)
                PerformLineBackward(true);
            else
                PerformLineForward(true);
            return;
        }
    } else if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&message)) {
        if (up->GetButton() == backward || up->GetButton() == forward) {
            message.SetHandled();
            return;
        }
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

KVF_ScrollBarChangeNotificationMessage::~KVF_ScrollBarChangeNotificationMessage() = default;

// --- layout of bars in an area ------------------------------------------------------------------

namespace {
// The middle value stands for content that fits the whole area but not what is left once the other
// bar takes its share.
enum NeedType { Need_None, Need_IfOtherShown, Need_Yes };

NeedType Need(KVF_ScrollBarVisibilityType visibility, KVF_Coordinate content, KVF_Coordinate area,
              KVF_Coordinate otherBar) {
    switch (visibility) {
    case ScrollBarVisibility_Never:
        return Need_None;
    case ScrollBarVisibility_Always:
        return Need_Yes;
    default:
        if (content > area)
            return Need_Yes;
        // With an area of 100 and another bar of 16, content of 101 needs a bar, 95 needs one only
        // if the other bar is shown (95 is more than 84), and 80 needs none.
        return content > area - otherBar ? Need_IfOtherShown : Need_None;
    }
}

bool Shown(NeedType own, NeedType other) {
    // Two conditional needs give no bar at all, since each would exist only because of the other:
    // content of 95 by 95 in an area of 100 by 100 is shown without bars. If the content is 95 by
    // 120, the vertical bar is needed and brings the horizontal one with it.
    return own == Need_Yes || (own == Need_IfOtherShown && other == Need_Yes);
}
} // namespace

void KVF_DetermineScrollBarLayouts(const KVF_Rectangle &area, KVF_Point contentSize, KVF_Point barWidths,
                                   KVF_ScrollBarVisibilityType verticalVisibility,
                                   KVF_ScrollBarVisibilityType horizontalVisibility, KVF_Rectangle &client,
                                   KVF_Rectangle &verticalBar, KVF_Rectangle &horizontalBar,
                                   bool verticalBarOnLeft) {
    // The horizontal bar takes away height, so the vertical need is tested with barWidths.y, and
    // the horizontal need with barWidths.x.
    const NeedType vertical = Need(verticalVisibility, contentSize.y, area.height, barWidths.y);
    const NeedType horizontal = Need(horizontalVisibility, contentSize.x, area.width, barWidths.x);
    const bool showVertical = Shown(vertical, horizontal), showHorizontal = Shown(horizontal, vertical);
    // An area narrower or lower than a bar leaves a client size of 0, not a negative one.
    const KVF_Coordinate width = showVertical ? std::max(0, area.width - barWidths.x) : area.width;
    const KVF_Coordinate height = showHorizontal ? std::max(0, area.height - barWidths.y) : area.height;
    client = KVF_Rectangle(area.x, area.y, width, height);
    verticalBar = KVF_Rectangle(0, 0, 0, 0);
    horizontalBar = KVF_Rectangle(0, 0, 0, 0);
    if (showVertical) {
        const KVF_Coordinate barWidth = std::min(barWidths.x, area.width);
        // The bar is as high as the client, not as the area, so the corner stays free when both
        // are shown. In an area of 100 by 100 at the origin with bars of 16, the vertical bar
        // starts at (84, 0) and is 84 high, the horizontal one starts at (0, 84) and is 84 wide.
        verticalBar = KVF_Rectangle(area.x + area.width - barWidth, area.y, barWidth, height);
    }
    if (showHorizontal)
        horizontalBar = KVF_Rectangle(area.x, area.y + area.height - std::min(barWidths.y, area.height),
                                      width, std::min(barWidths.y, area.height));
    // The sizes stay as computed for the right side and only the x values change: in the same
    // example the bar moves to 0, and the client and the horizontal bar start at 16. A horizontal
    // bar that is not shown is shifted too but keeps its zero size.
    if (verticalBarOnLeft && showVertical) {
        verticalBar.x = area.x;
        client.x += verticalBar.width;
        horizontalBar.x += verticalBar.width;
    }
}
