// The player with its controls in a whole program on the virtual clock: the frame shown as time
// passes, pause, the slider clicked and dragged past both ends, rewind, fast backward held at 0,
// fast forward, play at the end starting again from 0, the time texts, the recorded pointer drawn
// at its place in a frame scaled down to fit, the real pointer hidden at rest, and a video damaged
// in a frame that playing reaches, which then shows the error frame and stops.

#include "KVSAF_VideoDisplayGlyph.h"

#include "../../KVF/tests/KVFControlTestSupport.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVSAFTestEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kvsaftest;

namespace {

TEST(KVSAF_VideoDisplayGlyph, TimeTextsAreMinutesAndTwoDigitSeconds) {
    struct Case {
        int32_t time;
        const char *text;
    } cases[] = {{0, "0:00"},     {999, "0:00"},   {59999, "0:59"},
                 {60000, "1:00"}, {65000, "1:05"}, {7500000, "125:00"}};
    for (const Case &c : cases)
        EXPECT_EQ(Str(KVSAF_VideoDisplayGlyph::FormatVideoTime(c.time)), c.text) << c.time;
}

// 70 frames of 200 x 150 pixels, one a second, a key frame every 10: key frame k is grey 60 + 10 k,
// difference i sets row i to grey i; the pointer of frame i is at (2 i, i).
Video PlaybackVideo() {
    Video v;
    v.Width = 200;
    v.Height = 150;
    v.Duration = 70000;
    for (int32_t i = 0; i < 70; ++i) {
        if (i % 10 == 0)
            v.AddKeyFrame(i * 1000, v.Filled(uint8_t(60 + i)), 2 * i, i);
        else
            v.AddDifference(i * 1000, {PixelRun(uint16_t(i), 0, std::vector<uint8_t>(200, uint8_t(i)))},
                            2 * i, i);
    }
    return v;
}

struct PlayerProgram {
    explicit PlayerProgram(std::string bytes, KVF_Rectangle place) : Bytes(std::move(bytes)), Place(place) {}

    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        display = new KVSAF_VideoDisplayGlyph(kvsaftest::Bytes(Bytes),
                                              KVSAF_VideoDisplayGlyph::ControlSet_Full, "playback.kvsaf");
        recorder->Add(display, Place);
        return recorder;
    }
    KVSAF_VideoImageDisplayGlyph *Player() const { return display->GetPlayer(); }
    int32_t Time() const { return Player()->GetCurrentVideoTimeInMilliseconds(); }
    int32_t Frame() const { return Player()->GetVideo().GetLastDecodedFrameIndex(); }
    std::string TimeText() const { return Str(display->GetVideoTimeDisplay()->GetLabelText()); }
    std::string PlayTip() const { return Str(display->GetPlayPauseButton()->GetTooltipMessageText()); }

    // Records a value at this point of the script.
    std::function<void()> Record(std::function<void()> what) {
        return [what] {
            what();
            KeepGoing();
        };
    }
    static std::function<void()> Wait(DWORD ms) {
        return [ms] { LetTimePass(ms); };
    }
    static KVF_Point ClientCentre(KVF_Glyph *g) { return g->GlyphToClient(Centre(g->GetBorderRect())); }
    static std::function<void()> ClickOn(std::function<KVF_Glyph *()> glyph) {
        return [glyph] {
            const KVF_Point c = ClientCentre(glyph());
            const POINT p = ClientToScreenPoint(c.x, c.y);
            W32SI_Click(p.x, p.y, VK_LBUTTON);
        };
    }
    static std::function<void()> PressOn(std::function<KVF_Glyph *()> glyph) {
        return [glyph] {
            const KVF_Point c = ClientCentre(glyph());
            MovePointerInClient(c.x, c.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        };
    }
    // A press, move or release at a fraction along the slider's width (below 0 or above 1 lies
    // outside it), at its middle height.
    std::function<void()> OnSlider(double fraction, int button) {
        return [this, fraction, button] {
            KVF_Glyph *s = display->GetVideoPositionSlider();
            const KVF_Rectangle r = s->GlyphToClient(s->GetBorderRect());
            MovePointerInClient(r.x + int(std::lround(fraction * r.width)), r.y + r.height / 2);
            if (button != 0)
                W32SI_PressButton(VK_LBUTTON, button > 0 ? TRUE : FALSE);
            else
                KeepGoing();
        };
    }
    static std::function<void()> Release() {
        return [] { W32SI_PressButton(VK_LBUTTON, FALSE); };
    }

    std::string Bytes;
    KVF_Rectangle Place;
    PlacingRecorder *recorder = nullptr;
    KVSAF_VideoDisplayGlyph *display = nullptr;
};

constexpr int Press = 1, Move = 0, Up = -1;

TEST(KVSAF_VideoDisplayGlyph, PlaysOnTheVirtualClockAndTheControlsSeek) {
    RUN_IN_A_FRESH_PROCESS();
    Video v = PlaybackVideo();
    PlayerProgram p(v.Encode(), KVF_Rectangle(0, 0, 400, 300));
    struct Seen {
        int32_t time = -1, frame = -1;
        std::string text, tip;
        bool playing = false;
        double speed = 0;
        bool modelMatches = false;
    };
    std::vector<Seen> seen;
    const auto note = [&] {
        return p.Record([&] {
            Seen s;
            s.time = p.Time();
            s.frame = p.Frame();
            s.text = p.TimeText();
            s.tip = p.PlayTip();
            s.playing = p.Player()->GetPlaying();
            s.speed = p.Player()->GetPlayingSpeed();
            s.modelMatches = PixelsOf(p.Player()->GetVideo().GetFrameBufferImage()) == v.Model(s.frame);
            seen.push_back(s);
        });
    };
    const auto play = [&] { return p.display->GetPlayPauseButton(); };
    RunProgramHere([&] { return p.Make(); },
                   {
                       // 0: plays in real time from 0.
                       PlayerProgram::Wait(2500),
                       note(),
                       // 1: paused, the time stands.
                       PlayerProgram::ClickOn(play),
                       PlayerProgram::Wait(1000),
                       note(),
                       // 2, 3: pressed on the slider, dragged left past its start, then right past
                       // its end.
                       p.OnSlider(0.5, Press),
                       p.OnSlider(-0.3, Move),
                       note(),
                       p.OnSlider(1.3, Move),
                       note(),
                       // 4: released there: the duration, still paused.
                       p.OnSlider(1.3, Up),
                       PlayerProgram::Wait(100),
                       note(),
                       // 5: a click at a quarter, backwards into the second key frame's run.
                       p.OnSlider(0.25, Press),
                       p.OnSlider(0.25, Up),
                       note(),
                       // 6: rewind, still paused.
                       PlayerProgram::ClickOn([&] { return p.display->GetRewindButton(); }),
                       note(),
                       // 7, 8: fast backward held at 0 plays backwards and stays there; released.
                       PlayerProgram::PressOn([&] { return p.display->GetFastBackwardButton(); }),
                       PlayerProgram::Wait(500),
                       note(),
                       PlayerProgram::Release(),
                       PlayerProgram::Wait(40),
                       note(),
                       // 9: fast forward held for 1 s runs 4 s of video, then pauses again.
                       PlayerProgram::PressOn([&] { return p.display->GetFastForwardButton(); }),
                       PlayerProgram::Wait(1000),
                       PlayerProgram::Release(),
                       note(),
                       // 10: at the end the play button offers play; 11: pressed, it starts from 0.
                       [&] {
                           p.Player()->SetCurrentVideoTimeInMilliseconds(70000);
                           p.Player()->SetPlaying(true);
                           LetTimePass(100);
                       },
                       note(),
                       PlayerProgram::ClickOn(play),
                       PlayerProgram::Wait(1000),
                       note(),
                       // 12, 13: the time texts.
                       [&] {
                           p.Player()->SetPlaying(false);
                           p.Player()->SetCurrentVideoTimeInMilliseconds(59999);
                           LetTimePass(40);
                       },
                       note(),
                       [&] {
                           p.Player()->SetCurrentVideoTimeInMilliseconds(65000);
                           LetTimePass(40);
                       },
                       note(),
                       // 14: fast forward released off the button ends the hold too.
                       PlayerProgram::PressOn([&] { return p.display->GetFastForwardButton(); }),
                       PlayerProgram::Wait(200),
                       p.OnSlider(0.5, Move),
                       PlayerProgram::Release(),
                       PlayerProgram::Wait(200),
                       note(),
                   });
    ASSERT_EQ(seen.size(), 15u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].modelMatches) << "step " << i;
        EXPECT_EQ(seen[i].frame, std::min(69, seen[i].time / 1000)) << "step " << i;
    }
    // Played for about 2.5 s of the virtual clock (the steps between add a few ticks).
    EXPECT_GE(seen[0].time, 2500);
    EXPECT_LT(seen[0].time, 2600);
    EXPECT_EQ(seen[0].text, "0:02");
    EXPECT_EQ(seen[0].tip, "Pause");
    EXPECT_FALSE(seen[1].playing);
    EXPECT_LT(seen[1].time - seen[0].time, 100);
    EXPECT_EQ(seen[1].tip, "Play");
    EXPECT_EQ(seen[2].time, 0);
    EXPECT_EQ(seen[3].time, 70000);
    EXPECT_EQ(seen[4].time, 70000);
    EXPECT_FALSE(seen[4].playing);
    EXPECT_EQ(seen[4].text, "1:10");
    EXPECT_GE(seen[5].time, 17000);
    EXPECT_LE(seen[5].time, 18000);
    EXPECT_EQ(seen[6].time, 0);
    EXPECT_FALSE(seen[6].playing);
    EXPECT_EQ(seen[7].time, 0);
    EXPECT_EQ(seen[7].frame, 0);
    EXPECT_TRUE(seen[7].playing);
    EXPECT_EQ(seen[7].speed, -4.0);
    EXPECT_FALSE(seen[8].playing);
    EXPECT_EQ(seen[8].speed, 1.0);
    EXPECT_GE(seen[9].time, 4000);
    EXPECT_LE(seen[9].time, 4200);
    EXPECT_FALSE(seen[9].playing);
    EXPECT_EQ(seen[10].time, 70000);
    EXPECT_EQ(seen[10].tip, "Play");
    EXPECT_TRUE(seen[11].playing);
    EXPECT_GE(seen[11].time, 1000);
    EXPECT_LT(seen[11].time, 1100);
    EXPECT_EQ(seen[11].tip, "Pause");
    EXPECT_EQ(seen[12].text, "0:59");
    EXPECT_EQ(seen[13].text, "1:05");
    EXPECT_FALSE(seen[14].playing);
    EXPECT_EQ(seen[14].speed, 1.0);
    EXPECT_GE(seen[14].time, 65800);
    EXPECT_LE(seen[14].time, 66000);
}

// The pointer of the frame shown, in a frame scaled down to 128 x 96: found from the pixels.
TEST(KVSAF_VideoDisplayGlyph, PointerIsDrawnAtItsScaledPlaceAndTheRealOneHidesAtRest) {
    RUN_IN_A_FRESH_PROCESS();
    Video v = PlaybackVideo();
    v.Frames[0].PointerX = 150; // three quarters across, a fifth down
    v.Frames[0].PointerY = 30;
    PlayerProgram p(v.Encode(), KVF_Rectangle(10, 10, 200, 160));
    KVF_Rectangle image;
    int playerHeight = 0;
    uint32_t outline = 0, inside = 0, beside = 0;
    bool hiddenAtRest = true, hiddenAfterMove = true;
    RunProgramHere([&] { return p.Make(); },
                   {[&] {
                        p.Player()->SetPlaying(false);
                        p.Player()->SetCurrentVideoTimeInMilliseconds(0);
                        p.Player()->QueueVisualStateUpdate();
                        LetTimePass(40);
                    },
                    p.Record([&] {
                        // The frame is the grey area inside the black: scan the player's middle row and
                        // column.
                        const KVF_Rectangle r = p.Player()->GlyphToClient(p.Player()->GetBorderRect());
                        playerHeight = r.height;
                        const int midY = r.y + r.height / 2, midX = r.x + r.width / 2;
                        int left = -1, right = -1, top = -1, bottom = -1;
                        for (int x = r.x; x < r.x + r.width; ++x)
                            if (ClientPixel(x, midY) != 0) {
                                if (left < 0)
                                    left = x;
                                right = x;
                            }
                        for (int y = r.y; y < r.y + r.height; ++y)
                            if (ClientPixel(midX, y) != 0) {
                                if (top < 0)
                                    top = y;
                                bottom = y;
                            }
                        image = KVF_Rectangle(left, top, right - left + 1, bottom - top + 1);
                        const int px = int(std::floor(150.0 / 200 * image.width)) + image.x;
                        const int py = int(std::floor(30.0 / 150 * image.height)) + image.y;
                        outline = ClientPixel(px, py);
                        inside = ClientPixel(px + 1, py + 2);
                        beside = ClientPixel(px + 5, py + 1);
                    }),
                    [&] {
                        const KVF_Point c = PlayerProgram::ClientCentre(p.Player());
                        MovePointerInClient(c.x, c.y);
                        LetTimePass(1100);
                    },
                    p.Record([&] { hiddenAtRest = p.Player()->IsMouseCursorHidden(); }),
                    [&] {
                        const KVF_Point c = PlayerProgram::ClientCentre(p.Player());
                        MovePointerInClient(c.x + 3, c.y + 2);
                        LetTimePass(40);
                    },
                    p.Record([&] { hiddenAfterMove = p.Player()->IsMouseCursorHidden(); })});
    // Inside the 16-pixel margin the frame fills the player's height at its aspect ratio.
    EXPECT_EQ(image.height, playerHeight - 32);
    EXPECT_EQ(image.width, image.height * 200 / 150);
    EXPECT_LT(image.width, 200 - 32);
    EXPECT_EQ(outline, 0x000000u);
    EXPECT_EQ(inside, 0xFFFFFFu);
    EXPECT_EQ(beside, 0x3C3C3Cu); // grey 60 of the frame, seen through the transparent part
    EXPECT_TRUE(hiddenAtRest);
    EXPECT_FALSE(hiddenAfterMove);
}

// Frame 3 is damaged in a way only decoding finds: playing reaches it, shows the error frame and
// stops ticking; the controls go on drawing without a crash.
TEST(KVSAF_VideoDisplayGlyph, DamageReachedWhilePlayingShowsTheErrorFrameAndStops) {
    RUN_IN_A_FRESH_PROCESS();
    Video v = PlaybackVideo();
    v.Frames[3].Runs = {PixelRun(150, 0, {1})};
    PlayerProgram p(v.Encode(), KVF_Rectangle(0, 0, 400, 300));
    bool validBefore = false, validAfter = true, ticking = true;
    int32_t timeAfter = -1;
    uint32_t centre = 0;
    RunProgramHere([&] { return p.Make(); },
                   {PlayerProgram::Wait(2500),
                    p.Record([&] { validBefore = p.Player()->GetVideo().IsVideoDataValid(); }),
                    PlayerProgram::Wait(1000), PlayerProgram::Wait(1000), p.Record([&] {
                        validAfter = p.Player()->GetVideo().IsVideoDataValid();
                        ticking = p.Player()->IsUpdateTickTimerRunning();
                        timeAfter = p.Time();
                        const KVF_Point c = PlayerProgram::ClientCentre(p.Player());
                        centre = ClientPixel(c.x, c.y);
                    }),
                    p.OnSlider(0.5, Press), p.OnSlider(0.5, Up),
                    PlayerProgram::ClickOn([&] { return p.display->GetPlayPauseButton(); }),
                    PlayerProgram::Wait(500)});
    EXPECT_TRUE(validBefore);
    EXPECT_FALSE(validAfter);
    EXPECT_FALSE(ticking);
    EXPECT_GE(timeAfter, 3000);
    EXPECT_LT(timeAfter, 3100);
    EXPECT_EQ(centre, 0xFFFFFFu); // the white bar across the error frame's red disc
}

// A duration of 0 (the format does not check it): the slider neither divides by it nor moves the
// time, and its whole bar is drawn in the shadow colour.
TEST(KVSAF_VideoDisplayGlyph, ZeroDurationKeepsTheTimeAtZeroAndDrawsAnEmptyBar) {
    RUN_IN_A_FRESH_PROCESS();
    Video v = PlaybackVideo();
    v.Duration = 0;
    PlayerProgram p(v.Encode(), KVF_Rectangle(0, 0, 400, 300));
    int32_t time = -1, frame = -1;
    uint32_t bar = 0;
    KVR_Color shadow;
    std::string tip;
    RunProgramHere([&] { return p.Make(); }, {PlayerProgram::Wait(500), p.OnSlider(0.75, Press),
                                              p.OnSlider(0.75, Up), PlayerProgram::Wait(100), p.Record([&] {
                                                  time = p.Time();
                                                  frame = p.Frame();
                                                  tip = p.PlayTip();
                                                  const KVF_Glyph *s = p.display->GetVideoPositionSlider();
                                                  const KVF_Rectangle r =
                                                      s->GlyphToClient(s->GetBorderRect());
                                                  bar = ClientPixel(r.x + r.width / 2, r.y + r.height / 2);
                                                  shadow = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
                                              })});
    EXPECT_EQ(time, 0);
    EXPECT_EQ(frame, 69);
    EXPECT_EQ(tip, "Play");
    EXPECT_EQ(KVR_Color(uint8_t(bar >> 16), uint8_t(bar >> 8), uint8_t(bar)), shadow);
}

} // namespace
