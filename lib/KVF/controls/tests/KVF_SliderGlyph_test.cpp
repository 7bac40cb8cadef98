// The slider: its size, the areas and the thumb's place on the nearest step, the value from a
// mouse position and a drag in a whole program with notifications that are not final until the
// release, the Up and Down keys, Increment, the drawing (the track chequered while focused) and a
// disabled slider drawn flat in the disabled colours.

#include "KVF_SliderGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_KeyCodes.h"
#include "KVF_Metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At 96 dots per inch: a thumb of 7, track borders of 2 and spaces of 4 pixels, so a slider of
// the standard width 192 has its track interior at x = 3 ... 188 and is 16 high.
constexpr int32_t StandardWidth = 192, Height = 16, InteriorLeft = 3, InteriorWidth = 186;

// Turns a notification into a short note: "5.4" while the value is still changing, "5.4f" once it
// is final. %g drops trailing zeros, so 10.0 gives "10", and its short output fits easily into the
// 32 characters.
std::string Describe(const KVF_SliderChangeNotificationMessage &m) {
    char text[32];
    std::snprintf(text, sizeof text, "%g%s", m.GetValue(), m.GetIsFinal() ? "f" : "");
    return text;
}

// A slider laid out at (0, 0) in a focused root, with the notifications reaching its parent.
struct SliderFixture {
    // Builds the tree first and lays it out last, with the desired size computed in between. The
    // recorder already exists when the body runs, because its member initializer creates it.
    SliderFixture(double minimum, double maximum, double resolution, double value) {
        EnsureFrameworkInitialized();
        root.AddChild(recorder);
        slider = new KVF_SliderGlyph(minimum, maximum, resolution, value);
        recorder->Add(slider, KVF_Rectangle(0, 0, StandardWidth, Height));
        // The handler holds the address of this fixture, so a copied fixture would still write its
        // notes into the original one. The cast lets other kinds of notification pass without a
        // note.
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (auto *s = dynamic_cast<KVF_SliderChangeNotificationMessage *>(&m))
                notes.push_back(Describe(*s));
        };
        root.Initialize();
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
    }
    // Hands the slider a key message directly and returns whether it was handled. The press and
    // the release go to different handlers, and a test must send both to see the final
    // notification.
    bool Key(char key, bool down = true, bool control = false) {
        if (down) {
            KVF_DownKeyMessage m(key, false, control, false);
            slider->HandleKey(m, false);
            return m.IsHandled();
        }
        KVF_UpKeyMessage m(key, false, control, false);
        slider->HandleKeyUp(m, false);
        return m.IsHandled();
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_SliderGlyph *slider;
    std::vector<std::string> notes;
};

TEST(KVF_SliderGlyph, SizeAndAreas) {
    SliderFixture f(0, 10, 1, 0);
    // Equal minimum, natural and maximum sizes make the slider rigid in both directions.
    const KVF_Glyph::GlyphSizeRequest &request = f.slider->GetDesiredSize();
    EXPECT_EQ(request.Natural, KVF_Point(StandardWidth, Height));
    EXPECT_EQ(request.Minimum, request.Natural);
    EXPECT_EQ(request.Maximum, request.Natural);
    // Across, 1 + 190 + 1 pixels make up the 192, and the frame's 190 less two borders of 2 leave
    // the 186 of the interior. Down, 4 + 8 + 4 make up the height of 16.
    const KVF_SliderGlyph::LayoutRectsType r = f.slider->CalculateLayoutRects();
    EXPECT_EQ(r.LeftEnd, KVF_Rectangle(0, 0, 1, Height));
    EXPECT_EQ(r.RightEnd, KVF_Rectangle(StandardWidth - 1, 0, 1, Height));
    EXPECT_EQ(r.AboveTrack, KVF_Rectangle(1, 0, StandardWidth - 2, 4));
    EXPECT_EQ(r.TrackFrame, KVF_Rectangle(1, 4, StandardWidth - 2, 8));
    EXPECT_EQ(r.TrackInterior, KVF_Rectangle(InteriorLeft, 6, InteriorWidth, 4));
    EXPECT_EQ(r.BelowTrack, KVF_Rectangle(1, 12, StandardWidth - 2, 4));
    EXPECT_EQ(r.Thumb, KVF_Rectangle(0, 0, 7, Height)) << "centred on the minimum";

    // A rigid width of 0 stands for no fixed width: the natural width falls to 0 and the slider
    // may stretch.
    f.slider->SetRigidWidth(0);
    f.slider->UpdateDesiredSize();
    EXPECT_EQ(f.slider->GetDesiredSize().Natural.x, 0);
    EXPECT_GE(f.slider->GetDesiredSize().Maximum.x, KVF_Glyph::GlyphSizeRequest::StretchableSize);
}

// The stored value and the drawn place differ on purpose: 4.4 stays 4.4 but is drawn at step 4,
// where 185 x 0.4 - 0.5 = 73.5 rounds up to 74. At step 5, 92.5 - 0.5 gives exactly 92, so a half
// pixel goes to the left. At the maximum the thumb starts at 185 and its 7 pixels end at the
// slider's right edge.
TEST(KVF_SliderGlyph, TheThumbSitsOnTheNearestStepOfTheStoredValue) {
    struct Case {
        double resolution, value;
        int32_t thumbLeft;
    } cases[] = {
        // ceil((w - 1) f - 0.5) + interior left - thumb width / 2, with w - 1 = 185.
        {1, 4.4, 74 + InteriorLeft - 3}, // drawn at 4
        {1, 4.6, 92 + InteriorLeft - 3}, // drawn at 5
        {3, 10, 166 + InteriorLeft - 3}, // the step 9: 0.9 of the track
        {1, 10, 185 + InteriorLeft - 3}, // the maximum
        {1, 12, 185 + InteriorLeft - 3}, // beyond it, clamped
        {1, -3, InteriorLeft - 3},       // below the minimum
    };
    for (const Case &c : cases) {
        SliderFixture f(0, 10, c.resolution, 0);
        f.slider->SetValue(c.value);
        EXPECT_EQ(f.slider->GetValue(), c.value) << "stored as given";
        EXPECT_EQ(f.slider->CalculateLayoutRects().Thumb.x, c.thumbLeft) << c.resolution << " " << c.value;
    }
}

// The constructor brings the initial value into the limits, whereas SetValue keeps a value such as
// 12 or -3 as given.
TEST(KVF_SliderGlyph, ConstructionClampsTheInitialValueAndChecksTheLimits) {
    EnsureFrameworkInitialized();
    EXPECT_EQ(KVF_SliderGlyph(0, 10, 1, -5).GetValue(), 0);
    EXPECT_EQ(KVF_SliderGlyph(0, 10, 1, 50).GetValue(), 10);
    EXPECT_EQ(KVF_SliderGlyph(0, 10, 1, 50).GetInitialValue(), 10);
    struct Case {
        double minimum, maximum, resolution;
        const char *reported;
    } cases[] = {
        {5, 5, 1, "aMinValue < aMaxValue"},
        {0, 10, 0, "0 < aResolution"},
        {0, 10, 5.5, "aResolution <= (aMaxValue - aMinValue)/2"},
    };
    // The search is for a part of the report, since one row can break more than one condition:
    // limits of 5 and 5 also leave no room for a resolution of 1. In the last row 5.5 exceeds half
    // the range, 5.
    for (const Case &c : cases)
        EXPECT_NE(ReportedAssertions([&] {
                      KVF_SliderGlyph bad(c.minimum, c.maximum, c.resolution, 0);
                  }).find(c.reported),
                  std::string::npos)
            << c.reported;
}

TEST(KVF_SliderGlyph, KeysStepByTheResolutionFromTheStoredValue) {
    SliderFixture f(0, 10, 1, 0);
    // SetValue leaves no note, so the notes below come from the keys alone.
    f.slider->SetValue(4.4);
    EXPECT_TRUE(f.Key(KVF_Key_Up));
    EXPECT_DOUBLE_EQ(f.slider->GetValue(), 5.4);
    EXPECT_TRUE(f.Key(KVF_Key_Up, false));
    f.slider->SetValue(10);
    EXPECT_TRUE(f.Key(KVF_Key_Up)) << "at the maximum the key still notifies";
    // The first press would reach -0.5 and stops at 0; the second finds the slider already at the
    // minimum and notifies again. That accounts for the two zeros at the end of the notes.
    f.slider->SetValue(0.5);
    EXPECT_TRUE(f.Key(KVF_Key_Down));
    EXPECT_TRUE(f.Key(KVF_Key_Down));
    EXPECT_EQ(Joined(f.notes), "5.4 5.4f 10 0 0");
    for (char other : {KVF_Key_Left, KVF_Key_Right, KVF_Key_PageUp, KVF_Key_Home})
        EXPECT_FALSE(f.Key(other));
    EXPECT_FALSE(f.Key(KVF_Key_Up, true, true)) << "not with Control";
    f.slider->SetEnabled(false);
    EXPECT_FALSE(f.Key(KVF_Key_Up));
    // The unchanged notes show that the refused keys sent nothing either.
    EXPECT_EQ(Joined(f.notes), "5.4 5.4f 10 0 0");
}

TEST(KVF_SliderGlyph, IncrementStaysWithinTheLimitsAndNotifiesWhenAsked) {
    SliderFixture f(0, 10, 3, 0);
    // The count is in steps of the resolution: 2 x 3 gives 6, without a note. Then 6 + 3 = 9, 9 +
    // 15 is cut to 10, and 10 - 27 is cut to 0.
    f.slider->Increment(2, false);
    EXPECT_EQ(f.slider->GetValue(), 6);
    f.slider->Increment(1, true);
    f.slider->Increment(5, true);
    f.slider->Increment(-9, true);
    EXPECT_EQ(Joined(f.notes), "9 10 0");
}

// A bitmap of the slider's size; the canvas says whether the slider is on the focus path.
struct SliderBitmap : BitmapCanvas {
    // Draws once, at construction, so a later change to the slider needs a new bitmap. The base
    // class comes first and provides the canvas that DrawSelf needs.
    SliderBitmap(KVF_SliderGlyph &slider, bool onFocusPath)
        : BitmapCanvas(StandardWidth, Height, onFocusPath) {
        slider.DrawSelf(Canvas);
    }
};

TEST(KVF_SliderGlyph, DrawingChequersTheTrackOnlyWithTheFocus) {
    SliderFixture f(0, 10, 1, 5);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color shadow = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    SliderBitmap plain(*f.slider, false);
    // Pixels 20 and 21 lie side by side in the track interior, well to the left of the thumb.
    // Equal colours mean a plain track, different ones a chequered track.
    EXPECT_EQ(plain.At(20, 7), face);
    EXPECT_EQ(plain.At(21, 7), face);
    EXPECT_EQ(plain.At(20, 4), shadow) << "the sunken track frame";
    EXPECT_EQ(plain.At(2, 1), face) << "the space above the track";
    SliderBitmap focused(*f.slider, true);
    EXPECT_NE(focused.At(20, 7), focused.At(21, 7)) << "a chequered track";
    // The thumb, raised, at 5: x = 92 ... 98.
    EXPECT_EQ(plain.At(95, 8), face);
    EXPECT_EQ(plain.At(92, 0), KVF_GetColorMetric(KVF_ColorMetric_3DHighlight));
}

TEST(KVF_SliderGlyph, ADisabledSliderIsDrawnFlatInTheDisabledColours) {
    SliderFixture f(0, 10, 1, 5);
    f.slider->SetEnabled(false);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    const KVR_Color frame =
        KVF_Canvas::GetDisabledDrawingColor(KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow), face);
    std::string reported;
    // Drawing inside the capture also proves that the disabled path raises no assertion. The
    // canvas is on the focus path here, so the plain track is due to the disabled state.
    reported = ReportedAssertions([&] {
        SliderBitmap b(*f.slider, true);
        EXPECT_EQ(b.At(20, 7), face) << "never chequered";
        EXPECT_EQ(b.At(21, 7), face);
        EXPECT_EQ(b.At(20, 4), frame);
        // Row 11 is the bottom of the track frame and row 4 its top; the same colour on both is
        // what makes the frame flat.
        EXPECT_EQ(b.At(20, 11), frame);
        EXPECT_EQ(b.At(92, 0), frame) << "the thumb's frame";
        EXPECT_EQ(b.At(95, 8), face);
    });
    EXPECT_EQ(reported, "");
}

// ---- The mouse, in a whole program ----

struct SliderProgram {
    SliderProgram(double resolution) : Resolution(resolution) {}
    // The program calls this when it starts, so the slider pointer is still null while the list of
    // steps is being built. A step must therefore read it through the program object when it runs.
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        slider = new KVF_SliderGlyph(0, 10, Resolution, 0);
        recorder->Add(slider, KVF_Rectangle(20, 20, StandardWidth, Height));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (auto *s = dynamic_cast<KVF_SliderChangeNotificationMessage *>(&m))
                notes.push_back(Describe(*s));
        };
        return recorder;
    }
    // x along the track interior from its left pixel, in client coordinates.
    static std::function<void()> PressAt(int x) {
        // x is copied, as the step runs after this function has returned. The height 28 is the
        // middle of a slider that starts at 20 and is 16 high.
        return [x] {
            MovePointerInClient(20 + InteriorLeft + x, 28);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        };
    }
    static std::function<void()> MoveTo(int x) {
        return [x] { MovePointerInClient(20 + InteriorLeft + x, 28); };
    }
    static std::function<void()> Release() {
        return [] { W32SI_PressButton(VK_LBUTTON, FALSE); };
    }
    double Resolution;
    PlacingRecorder *recorder = nullptr;
    KVF_SliderGlyph *slider = nullptr;
    std::vector<std::string> notes;
};

TEST(KVF_SliderGlyph, DragToTheMiddleThenTheRightEnd) {
    RUN_IN_A_FRESH_PROCESS();
    SliderProgram p(1);
    bool focused = false;
    double value = -1;
    RunProgramHere([&p] { return p.Make(); }, {p.PressAt(93), p.MoveTo(40), p.MoveTo(400),
                                               [&] {
                                                   // Read while the button is still down. A step that
                                                   // merely reads state has to call KeepGoing itself,
                                                   // unlike the mouse steps.
                                                   focused = p.slider->IsOnFocusPath();
                                                   KeepGoing();
                                               },
                                               p.Release(), p.MoveTo(0),
                                               [&] {
                                                   // Runs after a move to the left end with the button
                                                   // up; a drag still in progress would have brought
                                                   // the value down to 0.
                                                   value = p.slider->GetValue();
                                                   KeepGoing();
                                               }});
    // 93 of 185: the middle, 5; 40 of 185: 2.16, the step 2; beyond the end: 10.
    EXPECT_EQ(Joined(p.notes), "5 2 10 10f") << "no moves after the release";
    EXPECT_TRUE(focused);
    EXPECT_EQ(value, 10);
}

TEST(KVF_SliderGlyph, ResolutionThreeStopsAtNine) {
    RUN_IN_A_FRESH_PROCESS();
    SliderProgram p(3);
    // The right end stands for 10, which is 1 away from the step 9 and 2 away from 12, so the
    // mouse cannot reach the maximum at this resolution.
    RunProgramHere([&p] { return p.Make(); }, {p.PressAt(185), p.Release()});
    EXPECT_EQ(Joined(p.notes), "9 9f");
}

TEST(KVF_SliderGlyph, ResolutionThreePointNineReachesTheMaximum) {
    RUN_IN_A_FRESH_PROCESS();
    SliderProgram p(3.9);
    // Here 10 / 3.9 is about 2.56, which rounds to 3 steps; 7.8 would be further away than 11.7.
    RunProgramHere([&p] { return p.Make(); }, {p.PressAt(185), p.Release()});
    EXPECT_EQ(Joined(p.notes), "10 10f") << "the nearest step 11.7 is clamped";
}

} // namespace
