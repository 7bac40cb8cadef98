/*
 * Builds the player's control bar and keeps it in step with the video. Buttons and slider act
 * directly on one shared KVSAF_VideoImageDisplayGlyph, setting its time, playing state or speed,
 * and do not tell the other controls. Instead the player calls UpdateTickCallback on its ticks,
 * which reads the state back and refreshes the play/pause image, the slider and the time label.
 * The fast buttons and the slider save the playing state when pressed and restore it on release.
 * AddPlayer must set Player before the controls are made, since those that drive the player keep a
 * pointer to it.
 */
#include "KVSAF_VideoDisplayGlyph.h"

#include "KVF_ButtonImage.h"
#include "KVF_Canvas.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_Tooltips.h"
#include "KVR_Color.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

static const char SourceFile[] = "KVSAF_VideoDisplayGlyph.cpp";

namespace {

// Limited video times are 0 or more, so none equals this value and the first comparison with it
// differs, which gets the first time shown.
constexpr int32_t NeverDrawn = -9999999;
// At this speed a 20 ms tick moves the video 80 ms, forward or, with the sign turned, backward.
constexpr double FastPlayingSpeed = 4.0;
// The width of each spacer between the controls.
constexpr KVF_SizeMetricType ControlSpacerMetric = KVF_SizeMetric_Space6;

// The image is built on the first call and then kept, so swapping images later builds nothing.
const KVF_ButtonImage &PlayImage() {
    static const KVF_ButtonImage image("KVSAF_VideoControlButtonBitmap_Play", KVR_Transparent, KVR_Opaque);
    return image;
}

const KVF_ButtonImage &PauseImage() {
    static const KVF_ButtonImage image("KVSAF_VideoControlButtonBitmap_Pause", KVR_Transparent, KVR_Opaque);
    return image;
}

// A control button bound to the player it drives.
class PlayerButton : public KVF_StandardBitmapButtonGlyph {
public:
    PlayerButton(KVSAF_VideoImageDisplayGlyph *player, const KVF_ButtonImage &image, const KV_String &tooltip)
        : KVF_StandardBitmapButtonGlyph(image), Player(player) {
        MakeFocusable();
        SetTooltipMessageText(tooltip);
    }

protected:
    KVSAF_VideoImageDisplayGlyph *Player;
};

class KVSAF_VideoDisplayGlyph_PlayPauseButton : public PlayerButton {
public:
    explicit KVSAF_VideoDisplayGlyph_PlayPauseButton(KVSAF_VideoImageDisplayGlyph *player)
        : PlayerButton(player, PauseImage(), "Pause") {}
    ~KVSAF_VideoDisplayGlyph_PlayPauseButton() override = default;

    void DispatchButtonUpNotification() override {
        // Reaching the end does not clear the player's playing state, so a plain toggle here would
        // pause a video that already stands still. Going back to 0 and setting the state to
        // playing replays it instead.
        if (Player->IsAtEndOfVideo()) {
            Player->SetCurrentVideoTimeInMilliseconds(0);
            Player->SetPlaying(true);
        } else {
            Player->SetPlaying(!Player->GetPlaying());
        }
        // Shows the new image at once rather than at the next tick.
        RefreshImage();
        PlayerButton::DispatchButtonUpNotification();
    }

    // Pause while the video plays before its end, play otherwise.
    void RefreshImage() {
        if (Player->GetPlaying() && !Player->IsAtEndOfVideo()) {
            // This runs on the player's ticks, so the image and tooltip are set only when they
            // have to change.
            if (!PauseImageShown) {
                SetButtonImage(PauseImage());
                SetTooltipMessageText("Pause");
                PauseImageShown = true;
            }
        } else if (PauseImageShown) {
            SetButtonImage(PlayImage());
            SetTooltipMessageText("Play");
            PauseImageShown = false;
        }
    }

private:
    // Has to agree with the image and tooltip given to the constructor, which are those for Pause.
    bool PauseImageShown = true;
};

class KVSAF_VideoDisplayGlyph_RewindButton : public PlayerButton {
public:
    explicit KVSAF_VideoDisplayGlyph_RewindButton(KVSAF_VideoImageDisplayGlyph *player)
        : PlayerButton(player, KVF_MakeStandardButtonImage("KVSAF_VideoControlButtonBitmap_Rewind"),
                       "Rewind video to beginning") {}
    ~KVSAF_VideoDisplayGlyph_RewindButton() override = default;

    void DispatchButtonUpNotification() override {
        Player->SetCurrentVideoTimeInMilliseconds(0);
        PlayerButton::DispatchButtonUpNotification();
    }
};

// Plays at a fixed speed while held; the release restores the playing state from before. A press
// released off the button ends the hold too, so the video never stays at the fast speed.
class KVSAF_VideoDisplayGlyph_FastButton : public PlayerButton {
public:
    KVSAF_VideoDisplayGlyph_FastButton(KVSAF_VideoImageDisplayGlyph *player, const char *bitmapName,
                                       const KV_String &tooltip, double speed)
        : PlayerButton(player, KVF_MakeStandardButtonImage(bitmapName), tooltip), Speed(speed) {}

    void DispatchButtonDownNotification() override {
        // Saved only at the start of a hold. A second down notification would otherwise save the
        // true that this method sets, and the release would leave a paused video playing.
        if (!Held)
            SavedPlaying = Player->GetPlaying();
        Held = true;
        // A paused player does not advance on its ticks, so the hold has to start it as well as
        // set the speed.
        Player->SetPlaying(true);
        Player->SetPlayingSpeed(Speed);
        PlayerButton::DispatchButtonDownNotification();
    }
    void DispatchButtonUpNotification() override {
        EndHold();
        PlayerButton::DispatchButtonUpNotification();
    }
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override {
        // The base class goes first because it may send the up notification, which ends the hold
        // itself. What remains for the check below is a release with the hold still on and the
        // button no longer pressed.
        PlayerButton::HandleMouseLeftUp(message, secondTry);
        if (Held && !IsPressed())
            EndHold();
    }

    bool IsHeld() const { return Held; }

private:
    void EndHold() {
        // Both release paths lead here, so a call without a hold must leave the player alone. A
        // paused video held for one second at speed 4 ends about 4 seconds further on, paused
        // again and back at speed 1.
        if (!Held)
            return;
        Held = false;
        Player->SetPlaying(SavedPlaying);
        Player->SetPlayingSpeed(1.0);
    }

    double Speed;
    bool SavedPlaying = false;
    bool Held = false;
};

class KVSAF_VideoDisplayGlyph_FastForwardButton : public KVSAF_VideoDisplayGlyph_FastButton {
public:
    explicit KVSAF_VideoDisplayGlyph_FastForwardButton(KVSAF_VideoImageDisplayGlyph *player)
        : KVSAF_VideoDisplayGlyph_FastButton(player, "KVSAF_VideoControlButtonBitmap_FastForward",
                                             "Press and hold to fast-forward", FastPlayingSpeed) {}
    ~KVSAF_VideoDisplayGlyph_FastForwardButton() override = default;
};

class KVSAF_VideoDisplayGlyph_FastBackwardButton : public KVSAF_VideoDisplayGlyph_FastButton {
public:
    explicit KVSAF_VideoDisplayGlyph_FastBackwardButton(KVSAF_VideoImageDisplayGlyph *player)
        : KVSAF_VideoDisplayGlyph_FastButton(player, "KVSAF_VideoControlButtonBitmap_FastBackward",
                                             "Press and hold to rewind", -FastPlayingSpeed) {}
    ~KVSAF_VideoDisplayGlyph_FastBackwardButton() override = default;
};

// A bar filled in the light colour up to the current time; a click or a drag seeks, with playing
// stopped while the mouse is held.
class KVSAF_VideoDisplayGlyph_VideoPositionSlider : public KVF_Glyph {
public:
    explicit KVSAF_VideoDisplayGlyph_VideoPositionSlider(KVSAF_VideoImageDisplayGlyph *player)
        : Player(player) {}
    ~KVSAF_VideoDisplayGlyph_VideoPositionSlider() override = default;

    bool IsDrawable() const override { return true; }

    // The height stays at two border thicknesses plus Space16 and Space1 for the inside. The width
    // starts from the same small measure but may stretch to fill the bar.
    void UpdateMyDesiredSize() override {
        const KVF_Point size =
            KVF_Canvas::GetBorderThickness(BorderType) + KVF_Canvas::GetBorderThickness(BorderType) +
            KVF_GetSizeMetric(KVF_SizeMetric_Space16) + KVF_GetSizeMetric(KVF_SizeMetric_Space1);
        DesiredSize.SetHorizontal(size.x, size.x, size.x);
        DesiredSize.SetVertical(size.y, size.y, size.y);
        DesiredSize.MakeHorizontallyStretchable();
    }

    void DrawSelf(KVF_Canvas &canvas) override {
        const int32_t position = Player->GetLimitedVideoTimeInMilliseconds();
        // Noted before the early return below, so a bar too small to fill does not make the ticks
        // queue a redraw for the same time again and again.
        LastDrawnPosition = position;
        canvas.DrawBorder(GetBorderRect(), BorderType, 0);
        const KVF_Rectangle inner = InnerRect();
        if (inner.width < 1 || inner.height < 1)
            return;
        const int32_t duration = Player->GetVideoDurationInMilliseconds();
        // Rounds to the nearest pixel, with an exact half going down: 2500 of 10000 ms on 201
        // pixels is 50.25, less 0.5 is 49.75, and the ceiling is 50. The product is taken in
        // double, so a long video on a wide bar does not overflow. Without a duration the whole
        // bar is dark.
        const KVF_Coordinate split =
            duration > 0
                ? std::clamp(KVF_Coordinate(std::ceil(double(position) * inner.width / duration - 0.5)), 0,
                             inner.width)
                : 0;
        if (split > 0)
            canvas.Fill(KVF_Rectangle(inner.x, inner.y, split, inner.height),
                        KVF_GetColorMetric(KVF_ColorMetric_3DLight));
        if (split < inner.width)
            canvas.Fill(KVF_Rectangle(inner.x + split, inner.y, inner.width - split, inner.height),
                        KVF_GetColorMetric(KVF_ColorMetric_3DShadow));
    }

    void HandleGenericMessage(KVF_GenericMessage &message, bool secondTry) override {
        // The tooltip is offered only when the message comes round a second time unhandled; other
        // generic messages pass untouched.
        if (secondTry && !message.IsHandled())
            if (auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&message)) {
                tip->SetMessageText(KVF_TooltipsMessageTextFilter("Seek"));
                message.SetHandled();
            }
    }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool) override { Press(message); }
    // A second quick click arrives as a double click and has to seek like the first.
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool) override {
        Press(message);
    }
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool) override {
        // Moves seek only during a drag; without the capture they are just marked handled.
        if (HaveCapturedMouse())
            SetTimeToPoint(message.Location);
        message.SetHandled();
    }
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool) override {
        // Without the capture, this release does not belong to a press on the bar and the player
        // is left alone. With it, the playing state comes back and the release point sets the
        // final time.
        if (HaveCapturedMouse()) {
            Player->SetPlaying(SavedPlaying);
            ReleaseMouse();
            SetTimeToPoint(message.Location);
        }
        message.SetHandled();
    }

    int32_t GetLastDrawnPosition() const { return LastDrawnPosition; }

private:
    // DrawSelf and SetTimeToPoint share this rectangle, so the fill ends where the mouse seeks to.
    KVF_Rectangle InnerRect() const {
        const KVF_Point t = KVF_Canvas::GetBorderThickness(BorderType);
        const KVF_Rectangle r = GetBorderRect();
        return KVF_Rectangle(r.x + t.x, r.y + t.y, r.width - 2 * t.x, r.height - 2 * t.y);
    }

    void Press(KVF_MouseMessage &message) {
        if (!IsEnabled())
            return;
        // Another press during a drag must not save the state again: it would read the false set
        // here, and the video would stay stopped after the release. Stopping keeps the ticks from
        // moving the time away from a mouse held still.
        if (!HaveCapturedMouse()) {
            SavedPlaying = Player->GetPlaying();
            Player->SetPlaying(false);
        }
        CaptureMouse();
        SetTimeToPoint(message.Location);
        message.SetHandled();
    }

    // The time at a point of the client area, from its place along the bar.
    void SetTimeToPoint(KVF_Point clientPoint) {
        const KVF_Rectangle inner = InnerRect();
        // Kept at 0 or above because std::clamp needs an upper bound that is not below the lower
        // one.
        const int32_t duration = std::max(0, Player->GetVideoDurationInMilliseconds());
        const KVF_Coordinate x = ClientToGlyph(clientPoint).x;
        // The reverse of the sum in DrawSelf: 50 pixels into a bar 200 wide, with 10000 ms, gives
        // 2500 ms. A bar without width gives 0.
        const double time =
            inner.width > 0 ? std::ceil(double(x - inner.x) * duration / inner.width - 0.5) : 0.0;
        // A drag may leave the bar on either side, which gives 0 or the full duration. The clamp
        // comes before the cast so that the value fits the integer.
        Player->SetCurrentVideoTimeInMilliseconds(int32_t(std::clamp(time, 0.0, double(duration))));
        QueueVisualStateUpdate();
        // Started at the root rather than at the bar, so that updates queued elsewhere in the tree
        // also show during the drag.
        GetRootGlyph()->ImmediatelyUpdateVisualState();
    }

    KVSAF_VideoImageDisplayGlyph *Player;
    int32_t LastDrawnPosition = NeverDrawn;
    KVF_Canvas::BorderType BorderType = KVF_Canvas::Border_Sunken;
    bool SavedPlaying = true;
};

class KVSAF_VideoDisplayGlyph_VideoTimeDisplay : public KVF_InlineStoredLabelGlyph {
public:
    KVSAF_VideoDisplayGlyph_VideoTimeDisplay() : KVF_InlineStoredLabelGlyph("1000:00") {}
    ~KVSAF_VideoDisplayGlyph_VideoTimeDisplay() override = default;

    // With the right edge held, the seconds stay in place when the minutes gain a digit, as from
    // 9:59 to 10:00.
    KVF_Canvas::HorizontalJustificationType Cust_GetHorizontalJustification() const override {
        return KVF_Canvas::HJustify_Right;
    }

    // Shows the time when it differs from the one shown.
    void ShowTime(int32_t videoTimeInMilliseconds) {
        // Ticks go on while the video is paused; the time is then the same and the label is left
        // alone.
        if (videoTimeInMilliseconds == LastShownTime)
            return;
        LastShownTime = videoTimeInMilliseconds;
        SetLabelText(KVSAF_VideoDisplayGlyph::FormatVideoTime(videoTimeInMilliseconds));
    }

private:
    int32_t LastShownTime = NeverDrawn;
};

} // namespace

// ---- The glyph ----

KVSAF_VideoDisplayGlyph::KVSAF_VideoDisplayGlyph(const KV_FileName &fileName, ControlSetType controlSet)
    : KVF_ColumnGlyph(ColumnJustify_Center) {
    AddPlayer(new KVSAF_VideoImageDisplayGlyph(fileName), controlSet);
}

KVSAF_VideoDisplayGlyph::KVSAF_VideoDisplayGlyph(const KV_String &videoData, ControlSetType controlSet,
                                                 const KV_String &sourceName)
    : KVF_ColumnGlyph(ColumnJustify_Center) {
    AddPlayer(new KVSAF_VideoImageDisplayGlyph(videoData, sourceName), controlSet);
}

KVSAF_VideoDisplayGlyph::~KVSAF_VideoDisplayGlyph() = default;

void KVSAF_VideoDisplayGlyph::AddPlayer(KVSAF_VideoImageDisplayGlyph *player, ControlSetType controlSet) {
    Player = player;
    // Added before the controls, so the video stands above the bar.
    AddToBottom(Player);
    Player->SetUpdateTickCallback(KV_Functor<void>(this, &KVSAF_VideoDisplayGlyph::UpdateTickCallback));
    AddControls(controlSet);
}

KVF_RowGlyph *KVSAF_VideoDisplayGlyph::GetControlToolbar() {
    // With ControlSet_None neither the gap nor the row exists until a caller adds a control or
    // asks for the bar.
    if (!ControlToolbar) {
        AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
        ControlToolbar = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        AddToBottom(ControlToolbar);
    }
    return ControlToolbar;
}

void KVSAF_VideoDisplayGlyph::AddControl(KVF_Glyph *control) {
    GetControlToolbar()->AddToEnd(control);
}

void KVSAF_VideoDisplayGlyph::AddSpacer(int32_t width) {
    // The spacers become one glue glyph: a width of 2 makes a single gap of 12 pseudo-pixels.
    AddControl(new KVF_HorizontalGlueGlyph(width * KVF_GetSizeMetric(ControlSpacerMetric).x));
}

void KVSAF_VideoDisplayGlyph::AddControls(ControlSetType controlSet) {
    if (controlSet == ControlSet_None)
        return;
    // Both full sets build the same controls here; another value asserts and adds nothing.
    if (controlSet != ControlSet_Full && controlSet != ControlSet_FullInDialog) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    RewindButton = new KVSAF_VideoDisplayGlyph_RewindButton(Player);
    FastBackwardButton = new KVSAF_VideoDisplayGlyph_FastBackwardButton(Player);
    PlayPauseButton = new KVSAF_VideoDisplayGlyph_PlayPauseButton(Player);
    FastForwardButton = new KVSAF_VideoDisplayGlyph_FastForwardButton(Player);
    VideoTimeDisplay = new KVSAF_VideoDisplayGlyph_VideoTimeDisplay;
    VideoPositionSlider = new KVSAF_VideoDisplayGlyph_VideoPositionSlider(Player);
    // The order of these calls is the order in the bar from left to right. A control that a caller
    // adds later follows the slider.
    AddControl(RewindButton);
    AddControl(FastBackwardButton);
    AddSpacer();
    AddControl(PlayPauseButton);
    AddSpacer();
    AddControl(FastForwardButton);
    AddSpacer();
    AddControl(VideoTimeDisplay);
    AddSpacer();
    AddControl(VideoPositionSlider);
}

void KVSAF_VideoDisplayGlyph::UpdateTickCallback() {
    // The control pointers are null with ControlSet_None, hence the checks. The static casts rely
    // on AddControls being the one place that sets these members, so a change of class there has
    // to be made here too.
    if (PlayPauseButton)
        static_cast<KVSAF_VideoDisplayGlyph_PlayPauseButton *>(PlayPauseButton)->RefreshImage();
    const int32_t time = Player->GetLimitedVideoTimeInMilliseconds();
    // Compared with the time last drawn, not the time of the last tick, so the redraw is asked for
    // until it has happened.
    if (auto *slider = static_cast<KVSAF_VideoDisplayGlyph_VideoPositionSlider *>(VideoPositionSlider))
        if (slider->GetLastDrawnPosition() != time)
            slider->QueueVisualStateUpdate();
    if (VideoTimeDisplay)
        static_cast<KVSAF_VideoDisplayGlyph_VideoTimeDisplay *>(VideoTimeDisplay)->ShowTime(time);
}

KV_String KVSAF_VideoDisplayGlyph::FormatVideoTime(int32_t videoTimeInMilliseconds) {
    // The floor drops part seconds: 65999 ms is 65 seconds, so "1:05". Minutes do not roll over
    // into hours, and 3600000 ms is "60:00". For -65000 ms the division gives -1 and the remainder
    // -5, whose sign is dropped below, so the text is "-1:05".
    const int32_t seconds = int32_t(std::floor(videoTimeInMilliseconds / 1000.0));
    const int32_t minutes = seconds / 60;
    const int32_t shown = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, shown < 0 ? -shown : shown);
    return text;
}
