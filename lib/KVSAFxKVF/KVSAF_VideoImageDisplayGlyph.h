#pragma once
// KVSAF_VideoImageDisplayGlyph plays a screen video: it reads the video when the glyph tree is
// initialized, then a 20 ms window timer advances the current time by the precise tick count
// times the playing speed and shows the frame for it, scaled down to fit the glyph with its
// aspect ratio kept (never enlarged), black around it, with the recorded mouse pointer drawn at
// its scaled place. While the real mouse rests over the video for more than a second in the
// focused window it is hidden. A video that cannot be read shows the error frame and never ticks.

#include "KVF_Glyph.h"
#include "KVR_Bitmap.h"
#include "KVSAF_VideoReader.h"
#include "KV_FileName.h"
#include "KV_Functor.h"
#include "KV_String.h"
#include "KV_Timer.h"

#include <cstdint>
#include <memory>

class KVSAF_VideoImageDisplayGlyph : public KVF_Glyph {
public:
    explicit KVSAF_VideoImageDisplayGlyph(const KV_FileName &fileName);
    // The video's bytes; the source name only appears in the debug log.
    explicit KVSAF_VideoImageDisplayGlyph(const KV_String &videoData,
                                          const KV_String &sourceName = KV_String());
    ~KVSAF_VideoImageDisplayGlyph() override;

    void InitializeSelf() override;
    // The frame and the black around it cover the whole glyph.
    bool IsDrawable() const override { return true; }
    void DrawSelf(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;

    bool GetPlaying() const { return Playing; }
    void SetPlaying(bool playing) { Playing = playing; }
    double GetPlayingSpeed() const { return PlayingSpeed; }
    void SetPlayingSpeed(double speed) { PlayingSpeed = speed; }
    int32_t GetCurrentVideoTimeInMilliseconds() const { return CurrentVideoTimeInMilliseconds; }
    void SetCurrentVideoTimeInMilliseconds(int32_t time) { ShowTime(time); }
    // Moves to the time, limited to the video, and shows its frame.
    void ShowTime(int32_t videoTimeInMilliseconds);

    int32_t GetVideoDurationInMilliseconds() const { return Video.GetVideoDurationInMilliseconds(); }
    // The current time limited to 0 ... the duration, as the controls show it.
    int32_t GetLimitedVideoTimeInMilliseconds() const;
    bool IsAtBeginningOfVideo() const { return CurrentVideoTimeInMilliseconds < 1; }
    bool IsAtEndOfVideo() const { return CurrentVideoTimeInMilliseconds >= GetVideoDurationInMilliseconds(); }
    const KVSAF_VideoReader &GetVideo() const { return Video; }
    bool IsMouseCursorHidden() const { return MouseCursorHidden; }

    void StartUpdateTickTimer();
    void StopUpdateTickTimer();
    bool IsUpdateTickTimerRunning() const { return UpdateTickTimer != nullptr; }
    // What the timer calls every 20 ms.
    void UpdateTickCallback();
    // Called on every tick, after the time has moved on.
    void SetUpdateTickCallback(const KV_Functor<void> &callback) { OwnerUpdateTickCallback = callback; }

    // The black margin around the video: 16 pseudo-pixels.
    static KVF_Point GetVideoMargin();
    // Where the frame is drawn inside a glyph of this size.
    KVF_Rectangle GetImageRect(const KVF_Rectangle &borderRect) const;

private:
    void ShowFrameAndRedraw(int32_t frameIndex);
    void UpdateMouseCursorHiding(int64_t now);

    KVSAF_VideoReader Video;
    KVR_TransparentBitmap MouseCursorBitmap;
    std::unique_ptr<KV_Timer> UpdateTickTimer;
    int64_t LastTickTime = 0;
    int64_t LastMouseActivityTime = 0;
    bool Playing = false;
    double PlayingSpeed = 1.0;
    int32_t CurrentVideoTimeInMilliseconds = 0;
    KV_Functor<void> OwnerUpdateTickCallback;
    bool MouseCursorHidden = false;
};
