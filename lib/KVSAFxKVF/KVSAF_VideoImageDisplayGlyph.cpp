/*
 * Plays a screen video against the real clock and draws it centred on black, with the video's own
 * mouse pointer on top. InitializeSelf reads the data and starts a timer; a tick turns the real
 * time elapsed into video time, ShowTime finds the frame for it, and ShowFrameAndRedraw decodes
 * that frame and queues the drawing. After that the tick calls the owner, so its controls see the
 * new time, and decides whether the real pointer should be hidden. Video data that is or becomes
 * invalid ends the ticking, while DrawSelf still draws the frame buffer.
 */
#include "KVSAF_VideoImageDisplayGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_Window.h"
#include "KVPORT_PseudoPixelScaling.h"
#include "KVR_Color.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"

#include <algorithm>
#include <cmath>

static const char SourceFile[] = "KVSAF_VideoImageDisplayGlyph.cpp";

namespace {

const char MouseCursorBitmapResourceName[] = "KVSAF_FrameMouseCursorBitmap";
// This sets only how often the video is looked at. The advance comes from measured time, so late
// ticks do not slow the playing down.
constexpr int64_t UpdateTickIntervalInMilliseconds = 20;
// The real pointer hides after more than this long at rest over the video.
constexpr int64_t MouseRestBeforeHidingInMilliseconds = 1000;
// An image rectangle narrower or lower than this is not drawn.
constexpr KVF_Coordinate MinimumImageExtent = 4;

KVF_Point PseudoPixelsToPixels(KVF_Point size) {
    return KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                     KVPORT_PseudoPixelScaling_IntegerFactor, size);
}

// Clamps before narrowing: a sum of 3000000000 becomes 2147483647 instead of wrapping to a
// negative time.
int32_t LimitedToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

KVSAF_VideoImageDisplayGlyph::KVSAF_VideoImageDisplayGlyph(const KV_FileName &fileName)
    : Video(KVSAF_LoadVideoFile(fileName), fileName.GetPathName()) {}

KVSAF_VideoImageDisplayGlyph::KVSAF_VideoImageDisplayGlyph(const KV_String &videoData,
                                                           const KV_String &sourceName)
    : Video(videoData, sourceName) {}

KVSAF_VideoImageDisplayGlyph::~KVSAF_VideoImageDisplayGlyph() {
    // The timer calls back into this object, so it goes before the other members are destroyed.
    StopUpdateTickTimer();
}

void KVSAF_VideoImageDisplayGlyph::InitializeSelf() {
    KVF_Glyph::InitializeSelf();
    KVR_DeviceContext dc = KVF_GetMetricDC();
    MouseCursorBitmap = KVR_TransparentBitmap(MouseCursorBitmapResourceName, KVR_Transparent, dc.GetDC());
    Video.Read();
    // Without valid data no timer is made, so the owner's tick callback is not called either.
    if (Video.IsVideoDataValid())
        StartUpdateTickTimer();
    Playing = true;
    PlayingSpeed = 1.0;
    CurrentVideoTimeInMilliseconds = 0;
    MouseCursorHidden = false;
    // Taken after Read, so the time spent reading does not count as playing time and the first
    // tick does not jump ahead.
    LastTickTime = LastMouseActivityTime = KV_GetPreciseTickCountInMilliseconds();
}

// ---- Time ----

int32_t KVSAF_VideoImageDisplayGlyph::GetLimitedVideoTimeInMilliseconds() const {
    return std::max(0, std::min(CurrentVideoTimeInMilliseconds, GetVideoDurationInMilliseconds()));
}

void KVSAF_VideoImageDisplayGlyph::ShowTime(int32_t videoTimeInMilliseconds) {
    if (!Video.IsVideoDataValid())
        return;
    // A duration below 0 (it is not checked) leaves the time at 0.
    CurrentVideoTimeInMilliseconds =
        std::max(0, std::min(videoTimeInMilliseconds, GetVideoDurationInMilliseconds()));
    const int32_t frameIndex = Video.GetFrameIndexFromVideoTime(CurrentVideoTimeInMilliseconds);
    // Several ticks may fall within one frame, and only a change of frame is worth decoding. The
    // time was stored above in any case, so 20 ms steps still add up to the next frame.
    if (frameIndex != Video.GetLastDecodedFrameIndex())
        ShowFrameAndRedraw(frameIndex);
    // Decoding may just have found damage, and then the last decoded frame need not be the one
    // asked for.
    if (Video.IsVideoDataValid())
        KV_Assert(Video.GetLastDecodedFrameIndex() == frameIndex, SourceFile);
}

void KVSAF_VideoImageDisplayGlyph::ShowFrameAndRedraw(int32_t frameIndex) {
    if (Video.ShowFrame(frameIndex))
        QueueVisualStateUpdate();
    // Damage found while decoding: the error frame stays, and nothing ticks any more.
    if (!Video.IsVideoDataValid())
        StopUpdateTickTimer();
}

void KVSAF_VideoImageDisplayGlyph::StartUpdateTickTimer() {
    if (!UpdateTickTimer)
        UpdateTickTimer = std::make_unique<KV_Timer>(
            KV_ElapsedTime(UpdateTickIntervalInMilliseconds),
            KV_TimerCallback(this, &KVSAF_VideoImageDisplayGlyph::UpdateTickCallback));
}

void KVSAF_VideoImageDisplayGlyph::StopUpdateTickTimer() {
    UpdateTickTimer.reset();
}

void KVSAF_VideoImageDisplayGlyph::UpdateTickCallback() {
    if (!Video.IsVideoDataValid())
        return;
    const int64_t now = KV_GetPreciseTickCountInMilliseconds();
    const int64_t elapsed = now - LastTickTime;
    // Updated while paused as well; otherwise the first tick after a pause would add the whole
    // pause to the video time.
    LastTickTime = now;
    // With 20 ms elapsed, speed 1 adds 20, speed 4 adds 80 and speed -4 takes 80 away. The sum is
    // made in 64 bits and limited before ShowTime clamps it to the video.
    if (Playing)
        ShowTime(LimitedToInt32(int64_t(CurrentVideoTimeInMilliseconds) +
                                int64_t(std::trunc(double(elapsed) * PlayingSpeed))));
    // Called after ShowTime so that the owner reads the new time, and while paused too, so that a
    // seek or a pause reaches the controls.
    if (!OwnerUpdateTickCallback.IsEmpty())
        OwnerUpdateTickCallback();
    UpdateMouseCursorHiding(now);
}

// ---- The real mouse pointer ----

void KVSAF_VideoImageDisplayGlyph::UpdateMouseCursorHiding(int64_t now) {
    // The pointer hides only over this glyph in a focused window. A mouse capture, such as a drag
    // on the position slider, keeps it visible.
    const bool hide = now - LastMouseActivityTime > MouseRestBeforeHidingInMilliseconds &&
                      GetBorderRect().Contains(GetCurrentMouseLocation()) && WindowHasFocus() &&
                      KVF_Window::GetMouseCapturer() == nullptr;
    // The cursor is set only on a change, so the ticks do not keep overriding the cursor in use.
    if (hide == MouseCursorHidden)
        return;
    MouseCursorHidden = hide;
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(hide ? KVF_CursorMetric_Invisible : KVF_CursorMetric_Default));
    KVR_Cursor::UseCursor();
}

void KVSAF_VideoImageDisplayGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    // Counted on the first pass only. A hidden pointer comes back at the next tick, which sees the
    // new activity time.
    if (!secondTry)
        LastMouseActivityTime = KV_GetPreciseTickCountInMilliseconds();
    KVF_Glyph::HandleMouseMove(message, secondTry);
}

void KVSAF_VideoImageDisplayGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    KVF_Glyph::HandleMouseSetCursor(message, secondTry);
    // Comes after the base class so that its choice of cursor does not bring back a hidden
    // pointer.
    if (!secondTry && MouseCursorHidden)
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(KVF_CursorMetric_Invisible));
}

// ---- Layout and drawing ----

KVF_Point KVSAF_VideoImageDisplayGlyph::GetVideoMargin() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space16);
}

// Asks for the video at its scaled size plus a margin on each side. It may get less, which shrinks
// the image, or more, which becomes black surround.
void KVSAF_VideoImageDisplayGlyph::UpdateMyDesiredSize() {
    const KVF_Point size =
        PseudoPixelsToPixels(Video.GetVideoSizeInPixels()) + GetVideoMargin() + GetVideoMargin();
    DesiredSize.SetHorizontal(size.x, size.x, size.x);
    DesiredSize.SetVertical(size.y, size.y, size.y);
    DesiredSize.MakeHorizontallyCompressable();
    DesiredSize.MakeVerticallyCompressable();
    DesiredSize.MakeHorizontallyStretchable();
    DesiredSize.MakeVerticallyStretchable();
}

KVF_Rectangle KVSAF_VideoImageDisplayGlyph::GetImageRect(const KVF_Rectangle &borderRect) const {
    const KVF_Point margin = GetVideoMargin();
    const KVF_Rectangle videoBorder(borderRect.x + margin.x, borderRect.y + margin.y,
                                    std::max(0, borderRect.width - 2 * margin.x),
                                    std::max(0, borderRect.height - 2 * margin.y));
    const KVF_Point videoSize = PseudoPixelsToPixels(Video.GetVideoSizeInPixels());
    KVF_Point imageSize = videoSize;
    // The image shrinks to fit but is not enlarged, and its proportions are kept. An 800 by 400
    // video in a 600 by 200 space (ratio 3, above 2) is limited by height and becomes 400 by 200;
    // in a 400 by 300 space it is limited by width and becomes 400 by 200 as well.
    if (videoBorder.width < videoSize.x || videoBorder.height < videoSize.y) {
        if (videoBorder.width >= MinimumImageExtent && videoBorder.height >= MinimumImageExtent) {
            const double videoRatio = double(videoSize.x) / double(videoSize.y);
            if (double(videoBorder.width) / double(videoBorder.height) > videoRatio) {
                imageSize.y = videoBorder.height;
                imageSize.x =
                    std::min(videoBorder.width, KVF_Coordinate(double(videoBorder.height) * videoRatio));
            } else {
                imageSize.x = videoBorder.width;
                imageSize.y =
                    std::min(videoBorder.height, KVF_Coordinate(double(videoBorder.width) / videoRatio));
            }
        } else {
            imageSize = KVF_Point(0, 0);
        }
    }
    // A place outside the glyph stands for "no image". In DrawSelf it clamps top and bottom to 0,
    // so the band below covers the whole area in black.
    if (imageSize.x < MinimumImageExtent || imageSize.y < MinimumImageExtent)
        return KVF_Rectangle(-100, -100, 1, 1);
    return KVF_Rectangle(videoBorder.x + (videoBorder.width - imageSize.x) / 2,
                         videoBorder.y + (videoBorder.height - imageSize.y) / 2, imageSize.x, imageSize.y);
}

void KVSAF_VideoImageDisplayGlyph::DrawSelf(KVF_Canvas &canvas) {
    const KVF_Rectangle border = GetBorderRect();
    if (border.width < 1 || border.height < 1)
        return;
    const KVF_Rectangle image = GetImageRect(border);
    if (image != border) {
        // The border rectangle minus the image: the bands above and below, then left and right.
        const KVF_Coordinate top = std::clamp(image.y, 0, border.height);
        // The lower bound is top, so no band gets a negative height. An image of 400 by 300 at
        // (100, 50) in a 600 by 400 border gives bands of 600 by 50 above and below and 100 by 300
        // at the sides.
        const KVF_Coordinate bottom = std::clamp(image.y + image.height, top, border.height);
        const KVF_Coordinate left = std::clamp(image.x, 0, border.width);
        const KVF_Coordinate right = std::clamp(image.x + image.width, left, border.width);
        const KVF_Rectangle bands[] = {{0, 0, border.width, top},
                                       {0, bottom, border.width, border.height - bottom},
                                       {0, top, left, bottom - top},
                                       {right, top, border.width - right, bottom - top}};
        for (const KVF_Rectangle &band : bands)
            if (band.width > 0 && band.height > 0)
                canvas.Fill(band, KVR_Black);
    }
    canvas.Draw(Video.GetFrameBufferImage(), KVF_Point(image.x, image.y),
                KVF_Point(image.width, image.height));
    if (!Video.IsMouseCursorLocationDefined())
        return;
    const KV_Point<int32_t> pointer = Video.GetMouseCursorLocation();
    const KV_Point<int32_t> videoSize = Video.GetVideoSizeInPixels();
    // Maps video pixels to the image as drawn: x 400 of 800, in an image 400 wide starting at 100,
    // lands on 300. The floor keeps a pointer just left of the video outside: -0.5 becomes -1, not
    // 0.
    const KVF_Point place(KVF_Coordinate(std::floor(double(pointer.x) / videoSize.x * image.width)) + image.x,
                          KVF_Coordinate(std::floor(double(pointer.y) / videoSize.y * image.height)) +
                              image.y);
    canvas.PushClippingRegion();
    // Clipping to the image keeps a pointer near its edge from painting over the black surround.
    if (canvas.IntersectClippingRegion(image, KVF_Canvas::CoordSystem_Canvas)) {
        canvas.UseClippingRegion();
        // The pointer gets only the pseudo-pixel scaling, so it keeps its size when the image is
        // shrunk.
        canvas.Draw(MouseCursorBitmap, place, PseudoPixelsToPixels(MouseCursorBitmap.GetSize()));
    }
    canvas.PopClippingRegion();
    // The popped region has to be put into use again, or later drawing would still be cut to the
    // image.
    canvas.UseClippingRegion();
}
