/*
 * Keeps one double, Value, and turns it into a thumb position for drawing and mouse positions back
 * into values. CalculateLayoutRects is the shared geometry: DrawSelf paints its rectangles, and
 * SetValueFromMousePosition reads the track interior from it, so picture and hit position agree.
 * It relies on metric sizes that UpdateMyDesiredSize refreshes, which are zero until the first
 * size pass. A press captures the mouse, moves are followed only while that capture lasts, and the
 * release ends it with a final notification. Step keys follow the same pattern, with interim
 * messages on key down and a final one on key up.
 */
#include "KVF_SliderGlyph.h"

#include "KVF_KeyCodes.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const SourceFile = "KVF_SliderGlyph.cpp";
constexpr KVF_Canvas::BorderType ThumbBorder = KVF_Canvas::Border_Raised;
constexpr int32_t RigidWidthInSpace32 = 6;

// Shared by HandleKey and HandleKeyUp, so that a key press and its release are judged by the same
// rule. Shift may be in any state, but a combination with Control or Alt is left unhandled for
// others.
bool IsStepKey(const KVF_KeyMessage &message) {
    return (message.Key == KVF_Key_Up || message.Key == KVF_Key_Down) &&
           message.Modifiers(KVF_Shift_Any, KVF_Control_Up, KVF_Alt_Up);
}
} // namespace

KVF_SliderChangeNotificationMessage::KVF_SliderChangeNotificationMessage(KVF_SliderGlyph *slider,
                                                                         double value, bool isFinal)
    : KVF_ControlChangeNotificationMessage(slider), Value(value), IsFinal(isFinal) {}

KVF_SliderChangeNotificationMessage::~KVF_SliderChangeNotificationMessage() = default;

KVF_SliderGlyph *KVF_SliderChangeNotificationMessage::GetSlider() const {
    // The downcast holds because the constructor accepts nothing but a KVF_SliderGlyph as the
    // control.
    return static_cast<KVF_SliderGlyph *>(GetControl());
}

KVF_SliderGlyph::KVF_SliderGlyph(double minValue, double maxValue, double resolution, double initialValue)
    : MinValue(minValue), MaxValue(maxValue), Resolution(resolution),
      InitialValue(std::max(minValue, std::min(maxValue, initialValue))),
      RigidWidth(RigidWidthInSpace32 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x) {
    KV_AssertText(minValue < maxValue, "aMinValue < aMaxValue", SourceFile);
    KV_AssertText(0 < resolution, "0 < aResolution", SourceFile);
    // The range must hold at least two steps: from 0 to 10 the resolution may be 5 but not 6.
    KV_AssertText(resolution <= (maxValue - minValue) / 2, "aResolution <= (aMaxValue - aMinValue)/2",
                  SourceFile);
    // Assigned here and not in the initializer list because Value is declared before InitialValue
    // and would be initialized first, reading the clamped value too early.
    Value = InitialValue;
}

KVF_SliderGlyph::~KVF_SliderGlyph() = default;

void KVF_SliderGlyph::SetValue(double value) {
    Value = value;
    // Before initialization the value is only stored; the first drawing picks it up from there.
    if (IsInitialized())
        QueueVisualStateUpdate();
}

// Takes effect at the next UpdateMyDesiredSize, since nothing is queued here.
void KVF_SliderGlyph::SetRigidWidth(int32_t pixels) {
    RigidWidth = pixels;
}

void KVF_SliderGlyph::Increment(int32_t steps, bool notify) {
    // Negative steps move down. The sum is clamped, not rounded to a step: with limits 0 and 10
    // and resolution 2, one step up from 9 gives 10. A stored value outside the limits is pulled
    // back inside by the same clamp.
    Value = std::max(MinValue, std::min(MaxValue, Value + steps * Resolution));
    QueueVisualStateUpdate();
    if (notify)
        DispatchChangeMessage(false);
}

void KVF_SliderGlyph::DispatchChangeMessage(bool isFinal) {
    // The message carries a copy of Value and lives on the stack, so a receiver must not keep a
    // pointer to it after Dispatch returns.
    KVF_SliderChangeNotificationMessage message(this, Value, isFinal);
    Dispatch(message);
}

void KVF_SliderGlyph::SetValueAndNotify(double value, bool isFinal) {
    // Stored before the dispatch so that a receiver asking GetValue sees the value the message
    // carries. There is no clamping here; the caller has to pass a value within the limits.
    Value = value;
    DispatchChangeMessage(isFinal);
    QueueVisualStateUpdate();
}

// ---------------------------------------------------------------------------------------------
// Size and areas

void KVF_SliderGlyph::RefreshMetricSizes() {
    ThumbWidth = KVF_GetSizeMetric(KVF_SizeMetric_Space6).x + KVF_GetSizeMetric(KVF_SizeMetric_Space1).x;
    SpaceAboveTrack = SpaceBelowTrack = TrackInnerHeight = KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
}

void KVF_SliderGlyph::UpdateMyDesiredSize() {
    // The sizes are read anew at each size pass because the height below and the later layout both
    // depend on them.
    RefreshMetricSizes();
    const KVF_Coordinate height = TrackInnerHeight + 2 * KVF_Canvas::GetBorderThickness(TrackBorder).y +
                                  std::max(0, SpaceAboveTrack) + std::max(0, SpaceBelowTrack);
    DesiredSize.SetHorizontallyRigid(RigidWidth);
    DesiredSize.SetVerticallyRigid(height);
    if (RigidWidth == 0)
        DesiredSize.MakeHorizontallyStretchable();
}

KVF_SliderGlyph::LayoutRectsType KVF_SliderGlyph::CalculateLayoutRects() const {
    const KVF_Rectangle r = GetBorderRect();
    const KVF_Point t = KVF_Canvas::GetBorderThickness(TrackBorder);
    const KVF_Coordinate above = std::max(0, SpaceAboveTrack), below = std::max(0, SpaceBelowTrack);
    // The ends reserve room for the thumb to overhang the track. With a thumb 8 wide and a border
    // 2 thick, e is 2 and the interior starts at r.x + 4, so at the minimum the thumb's left edge
    // is exactly r.x.
    const KVF_Coordinate e = std::max(0, ThumbWidth / 2 - t.x);
    LayoutRectsType rects;
    rects.LeftEnd = KVF_Rectangle(r.x, r.y, e, r.height);
    rects.RightEnd = KVF_Rectangle(r.x + r.width - e, r.y, e, r.height);
    const KVF_Rectangle band(r.x + e, r.y, r.width - 2 * e, r.height);
    const KVF_Coordinate frameHeight = 2 * t.y + TrackInnerHeight;
    rects.TrackFrame = KVF_Rectangle(band.x, band.y + above, band.width, frameHeight);
    rects.TrackInterior = KVF_Rectangle(rects.TrackFrame.x + t.x, rects.TrackFrame.y + t.y,
                                        rects.TrackFrame.width - 2 * t.x, rects.TrackFrame.height - 2 * t.y);
    rects.AboveTrack = KVF_Rectangle(band.x, band.y, band.width, above);
    rects.BelowTrack =
        KVF_Rectangle(band.x, band.y + above + frameHeight, band.width, band.height - above - frameHeight);
    // The thumb is centred on the value's nearest step, whatever value was stored.
    const double f = std::clamp(
        std::ceil((Value - MinValue) / Resolution - 0.5) * Resolution / (MaxValue - MinValue), 0.0, 1.0);
    const KVF_Rectangle &interior = rects.TrackInterior;
    // ceil(x - 0.5) rounds to the nearest pixel, halves going down. The factor is width - 1
    // because the fraction 1 must land on the last interior pixel: for a width of 101, a fraction
    // of 0.25 puts the centre 25 pixels from the interior's left edge.
    const auto left =
        static_cast<KVF_Coordinate>(std::ceil((interior.width - 1) * f - 0.5) + interior.x - ThumbWidth / 2);
    rects.Thumb = KVF_Rectangle(left, band.y, ThumbWidth, above + frameHeight + below);
    return rects;
}

void KVF_SliderGlyph::SetValueFromMousePosition(KVF_Point clientPoint, bool isFinal) {
    const KVF_Point p = ClientToGlyph(clientPoint);
    const KVF_Rectangle interior = CalculateLayoutRects().TrackInterior;
    // The inverse of the thumb placement: the first interior pixel gives 0 and the last gives 1.
    // An interior narrower than two pixels would make the divisor zero or negative, hence the 1.
    const double divisor = interior.width < 2 ? 1.0 : double(interior.width - 1);
    const double f = std::clamp((p.x - interior.x) / divisor, 0.0, 1.0);
    const double step = std::ceil((MaxValue - MinValue) * f / Resolution - 0.5);
    // Rounding to a step can overshoot a range that is no multiple of the resolution. From 0 to 11
    // in steps of 4, the right end gives step 3, which is 12, and the clamp brings it back to 11.
    SetValueAndNotify(std::max(MinValue, std::min(MaxValue, step * Resolution + MinValue)), isFinal);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void KVF_SliderGlyph::DrawSelf(KVF_Canvas &canvas) {
    const LayoutRectsType rects = CalculateLayoutRects();
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    // The surroundings come first and the thumb last, because the thumb covers the full height and
    // overlaps the track and, near the limits, the ends.
    for (const KVF_Rectangle *r : {&rects.AboveTrack, &rects.BelowTrack, &rects.LeftEnd, &rects.RightEnd})
        canvas.Fill(*r, face);
    if (!IsEnabled()) {
        DrawDisabled(canvas, rects);
        return;
    }
    if (HaveCapturedMouse() || canvas.IsOnFocusPath())
        canvas.Fill(rects.TrackInterior, KVF_GetBrushMetric(KVF_BrushMetric_ShadowCheckerboard));
    else
        canvas.Fill(rects.TrackInterior, face);
    canvas.DrawBorder(rects.TrackFrame, TrackBorder, 0);
    canvas.Fill(rects.Thumb, face);
    canvas.DrawBorder(rects.Thumb, ThumbBorder, 0);
}

// Containers disable their children (an unselected alternative, a disabled page), so a disabled
// slider is drawn too: flat, its frames in the disabled form of the shadow colour.
void KVF_SliderGlyph::DrawDisabled(KVF_Canvas &canvas, const LayoutRectsType &rects) {
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color frame =
        KVF_Canvas::GetDisabledDrawingColor(KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), face);
    canvas.Fill(rects.TrackInterior, face);
    // The thickness is taken from the border the enabled slider uses, so the frames keep their
    // size when the slider is disabled.
    canvas.DrawBorder(rects.TrackFrame, frame, KVF_Canvas::GetBorderThickness(TrackBorder));
    canvas.Fill(rects.Thumb, face);
    canvas.DrawBorder(rects.Thumb, frame, KVF_Canvas::GetBorderThickness(ThumbBorder));
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void KVF_SliderGlyph::StartDrag(KVF_MouseMessage &message) {
    // The capture comes first: HandleMouseMove ignores moves without it, and DrawSelf shades the
    // track while it is held.
    CaptureMouse();
    SetValueFromMousePosition(message.Location, false);
    message.SetHandled();
}

void KVF_SliderGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!IsEnabled())
        return;
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    if (secondTry)
        StartDrag(message);
}

void KVF_SliderGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    if (IsEnabled() && secondTry)
        StartDrag(message);
}

// Without the capture a move is just the pointer passing over, and must not change the value.
void KVF_SliderGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    if (!IsEnabled() || !secondTry || !HaveCapturedMouse())
        return;
    SetValueFromMousePosition(message.Location, false);
    message.SetHandled();
}

void KVF_SliderGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool) {
    if (HaveCapturedMouse())
        ReleaseMouse();
    // The release position is not read; the final message repeats the value left by the last press
    // or move. The update after it lets the track lose its drag shading.
    DispatchChangeMessage(true);
    QueueVisualStateUpdate();
    message.SetHandled();
}

// Keys are taken on the first try, whereas the mouse starts a drag on the second. The step is
// added to the stored value without rounding, so 3.3 with resolution 1 goes to 4.3. A held key at
// a limit still notifies, with the value unchanged.
void KVF_SliderGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled() || !IsStepKey(message))
        return;
    if (message.Key == KVF_Key_Up)
        Value = std::min(MaxValue, Value + Resolution);
    else
        Value = std::max(MinValue, Value - Resolution);
    QueueVisualStateUpdate();
    DispatchChangeMessage(false);
    message.SetHandled();
}

void KVF_SliderGlyph::HandleKeyUp(KVF_UpKeyMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled() || !IsStepKey(message))
        return;
    // The value was already moved by HandleKey; the release only declares it complete.
    DispatchChangeMessage(true);
    message.SetHandled();
}
