// Scroll bars: the layout of bars in an area, the state and its checks, steps, the geometry of
// the track and slider, and in a whole program paging that repeats until the slider reaches the
// mouse, autorepeating arrows, slider drags (one notification at the release when the slider is
// not tracked, back to the start when pulled far off the bar) and a bar destroyed while paging.

#include "KVF_ScrollBarGlyph.h"

#include "KVFControlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using SB = KVF_ScrollBarGlyph;

TEST(KVF_ScrollBarGlyph, DetermineScrollBarLayouts) {
    constexpr auto Never = ScrollBarVisibility_Never, Always = ScrollBarVisibility_Always,
                   AsNeeded = ScrollBarVisibility_AsNeeded;
    const KVF_Rectangle none(0, 0, 0, 0);
    struct Case {
        const char *what;
        KVF_Rectangle area;
        KVF_Point content;
        KVF_ScrollBarVisibilityType vertical, horizontal;
        bool onLeft;
        KVF_Rectangle client, verticalBar, horizontalBar;
    } cases[] = {
        {"exactly the area's size",
         {10, 5, 100, 80},
         {100, 80},
         AsNeeded,
         AsNeeded,
         false,
         {10, 5, 100, 80},
         none,
         none},
        {"smaller", {10, 5, 100, 80}, {50, 50}, AsNeeded, AsNeeded, false, {10, 5, 100, 80}, none, none},
        {"wider, as tall",
         {10, 5, 100, 80},
         {101, 80},
         AsNeeded,
         AsNeeded,
         false,
         {10, 5, 87, 67},
         {97, 5, 13, 67},
         {10, 72, 87, 13}},
        {"taller only",
         {10, 5, 100, 80},
         {50, 200},
         AsNeeded,
         AsNeeded,
         false,
         {10, 5, 87, 80},
         {97, 5, 13, 80},
         none},
        {"taller, nearly as wide",
         {10, 5, 100, 80},
         {95, 200},
         AsNeeded,
         AsNeeded,
         false,
         {10, 5, 87, 67},
         {97, 5, 13, 67},
         {10, 72, 87, 13}},
        // Each would need the other: neither is shown.
        {"two conditional needs",
         {10, 5, 100, 80},
         {95, 70},
         AsNeeded,
         AsNeeded,
         false,
         {10, 5, 100, 80},
         none,
         none},
        {"always and never",
         {10, 5, 100, 80},
         {500, 500},
         Always,
         Never,
         false,
         {10, 5, 87, 80},
         {97, 5, 13, 80},
         none},
        {"on the left",
         {10, 5, 100, 80},
         {101, 80},
         AsNeeded,
         AsNeeded,
         true,
         {23, 5, 87, 67},
         {10, 5, 13, 67},
         {23, 72, 87, 13}},
        {"area narrower than the bar",
         {0, 0, 10, 40},
         {5, 5},
         Always,
         Never,
         false,
         {0, 0, 0, 40},
         {0, 0, 10, 40},
         none},
    };
    for (const Case &c : cases) {
        KVF_Rectangle client, vertical, horizontal;
        KVF_DetermineScrollBarLayouts(c.area, c.content, KVF_Point(13, 13), c.vertical, c.horizontal, client,
                                      vertical, horizontal, c.onLeft);
        EXPECT_EQ(client, c.client) << c.what;
        EXPECT_EQ(vertical, c.verticalBar) << c.what;
        EXPECT_EQ(horizontal, c.horizontalBar) << c.what;
    }
}

// A vertical bar of 14 x 200 pixels in a plain tree (the scroll bar width is 13 pseudo-pixels,
// made even).
struct PlainBar {
    PlainBar(int32_t doc, int32_t page, int32_t line, int32_t pos) {
        EnsureFrameworkInitialized();
        bar = new KVF_VerticalScrollBarGlyph(doc, page, line, pos, false);
        root.AddChild(recorder);
        recorder->AddChild(bar);
        root.LayoutChild(recorder, KVF_Rectangle(0, 0, 400, 300));
        recorder->LayoutChild(bar, KVF_Rectangle(0, 0, 14, length));
    }
    FocusRoot root;
    PlacingRecorder *recorder = new PlacingRecorder;
    KVF_VerticalScrollBarGlyph *bar;
    int32_t length = 200;
};

TEST(KVF_ScrollBarGlyph, StepsStayWithinTheDocumentAndPagesOverlapByALine) {
    struct Case {
        int32_t doc, page, line, pos;
        void (*step)(SB &);
        int32_t after;
    } cases[] = {
        {1000, 100, 10, 500, [](SB &b) { b.PerformLineForward(false); }, 510},
        {1000, 100, 10, 500, [](SB &b) { b.PerformLineBackward(false); }, 490},
        {1000, 100, 10, 5, [](SB &b) { b.PerformLineBackward(false); }, 0},
        {1000, 100, 10, 500, [](SB &b) { b.PerformMultilineForward(3, false); }, 530},
        {1000, 100, 10, 500, [](SB &b) { b.PerformMultilineBackward(60, false); }, 0},
        {1000, 100, 10, 500, [](SB &b) { b.PerformPageForward(false); }, 590},
        {1000, 100, 10, 880, [](SB &b) { b.PerformPageForward(false); }, 900},
        {1000, 100, 10, 500, [](SB &b) { b.PerformPageBackward(false); }, 410},
        // A page no longer than two lines moves by one line.
        {1000, 20, 10, 500, [](SB &b) { b.PerformPageForward(false); }, 510},
        {1000, 15, 10, 500, [](SB &b) { b.PerformPageBackward(false); }, 490},
        {1000, 100, 10, 500, [](SB &b) { b.PerformScrollToEnd(false); }, 900},
        {1000, 100, 10, 500, [](SB &b) { b.PerformScrollToStart(false); }, 0},
        {1000, 100, 10, 500, [](SB &b) { b.SetSliderPosition_Safe(2000, false); }, 900},
        {1000, 100, 10, 500, [](SB &b) { b.SetSliderPosition_Safe(-3, false); }, 0},
    };
    for (const Case &c : cases) {
        PlainBar p(c.doc, c.page, c.line, 0);
        p.bar->SetState(c.doc, c.page, c.line, c.pos, false);
        c.step(*p.bar);
        EXPECT_EQ(p.bar->GetSliderPosition(), c.after) << c.pos;
    }
}

TEST(KVF_ScrollBarGlyph, SetStateChecksNotifiesOnRequestAndEnablesTheArrows) {
    PlainBar p(1000, 100, 10, 0);
    // Until the state is first set, both arrows are enabled.
    EXPECT_TRUE(p.bar->GetLineBackwardButton()->IsEnabled());
    EXPECT_TRUE(p.bar->GetLineForwardButton()->IsEnabled());
    p.bar->SetSliderPosition(0, false);
    EXPECT_FALSE(p.bar->GetLineBackwardButton()->IsEnabled());
    EXPECT_TRUE(p.bar->GetLineForwardButton()->IsEnabled());
    p.bar->SetSliderPosition(900, true);
    EXPECT_TRUE(p.bar->GetLineBackwardButton()->IsEnabled());
    EXPECT_FALSE(p.bar->GetLineForwardButton()->IsEnabled());
    EXPECT_EQ(Joined(p.recorder->Log), "change");
    // A whole document on one page: nothing to scroll, both arrows off, the inactive colour.
    p.bar->SetSliderColor_SliderActive(KVR_Color(255, 0, 0));
    p.bar->SetSliderColor_SliderInactive(KVR_Color(0, 255, 0));
    EXPECT_EQ(p.bar->Cust_GetSliderColor().GetColor(), KVR_Color(255, 0, 0));
    p.bar->SetState(100, 100, 10, 0, false);
    EXPECT_FALSE(p.bar->GetLineBackwardButton()->IsEnabled());
    EXPECT_FALSE(p.bar->GetLineForwardButton()->IsEnabled());
    EXPECT_EQ(p.bar->Cust_GetSliderColor().GetColor(), KVR_Color(0, 255, 0));
    const SB::LongAxisCoordinates c = p.bar->GetLongAxisCoordinates();
    EXPECT_EQ(c.Slider, c.Track);

    struct Bad {
        int32_t doc, page, line, pos;
        const char *reported;
    } bad[] = {
        {0, 1, 1, 0, "1 <= DocumentSize"},
        {100, 101, 1, 0, "(1 <= PageSize) and (PageSize <= DocumentSize)"},
        {100, 10, 0, 0, "(1 <= LineSize) and (LineSize <= DocumentSize)"},
        {100, 10, 1, 91, "(0 <= SliderPosition) and (SliderPosition <= MaxSliderPosition)"},
    };
    for (const Bad &b : bad)
        EXPECT_NE(ReportedAssertions([&] {
                      p.bar->SetState(b.doc, b.page, b.line, b.pos, false);
                  }).find(b.reported),
                  std::string::npos)
            << b.reported;
    p.bar->SetState(1000, 100, 10, 850, false);
    EXPECT_NE(ReportedAssertions([&] {
                  p.bar->SetDocumentSize(900, false);
              }).find("(0 <= SliderPosition) and (SliderPosition <= MaxSliderPosition)"),
              std::string::npos);
}

TEST(KVF_ScrollBarGlyph, TrackAndSliderGeometry) {
    struct Case {
        int32_t length, doc, page, pos;
        bool narrow;
        SB::LongAxisCoordinates expected; // buttons, track, before, slider, after
    } cases[] = {
        // 200 - 2 x 14 = 172; the slider is 172 x 100 / 1000 = 17.
        {200, 1000, 100, 0, false, {14, 14, 172, 0, 17, 155}},
        {200, 1000, 100, 900, false, {14, 14, 172, 155, 17, 0}},
        {200, 1000, 100, 450, false, {14, 14, 172, 78, 17, 77}},
        // The slider is never shorter than the bar is wide, or 6 in narrow mode.
        {200, 100000, 100, 0, false, {14, 14, 172, 0, 14, 158}},
        {200, 100000, 100, 0, true, {6, 6, 188, 0, 6, 182}},
        // A track shorter than the shortest slider: the slider fills it and stays off the arrows.
        {38, 1000, 100, 500, false, {14, 14, 10, 0, 10, 0}},
        // A track of at most 8 pixels is all slider.
        {36, 1000, 100, 500, false, {14, 14, 8, 0, 8, 0}},
        // Shorter than two buttons: they share the length and there is no track.
        {21, 1000, 100, 500, false, {10, 11, 0, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        PlainBar p(c.doc, c.page, 1, c.pos);
        p.bar->SetNarrowMode(c.narrow);
        p.recorder->LayoutChild(p.bar, KVF_Rectangle(0, 0, c.narrow ? 6 : 14, c.length));
        const SB::LongAxisCoordinates g = p.bar->GetLongAxisCoordinates();
        const SB::LongAxisCoordinates &e = c.expected;
        EXPECT_EQ(g.FirstButton, e.FirstButton) << c.length << " " << c.pos;
        EXPECT_EQ(g.SecondButton, e.SecondButton) << c.length << " " << c.pos;
        EXPECT_EQ(g.Track, e.Track) << c.length << " " << c.pos;
        EXPECT_EQ(g.BeforeSlider, e.BeforeSlider) << c.length << " " << c.pos;
        EXPECT_EQ(g.Slider, e.Slider) << c.length << " " << c.pos;
        EXPECT_EQ(g.AfterSlider, e.AfterSlider) << c.length << " " << c.pos;
        // The arrows sit at the two ends.
        EXPECT_EQ(p.bar->GetLineBackwardButton()->GetBoundingBox().height, e.FirstButton);
        EXPECT_EQ(p.bar->GetLineForwardButton()->GetBoundingBox().y, c.length - e.SecondButton);
    }
}

TEST(KVF_ScrollBarGlyph, SizeRequestsAndHitZones) {
    PlainBar p(1000, 100, 10, 0);
    p.bar->UpdateDesiredSize();
    EXPECT_EQ(p.bar->GetDesiredSize().Natural, KVF_Point(14, 0x20000000));
    EXPECT_EQ(p.bar->GetDesiredSize().Minimum, KVF_Point(14, 42));
    KVF_HorizontalScrollBarGlyph horizontal(1000, 100, 10, 0, false);
    horizontal.SetNarrowMode(true);
    horizontal.UpdateDesiredSize();
    EXPECT_EQ(horizontal.GetDesiredSize().Maximum, KVF_Point(0x20000000, 6));
    EXPECT_EQ(horizontal.GetDesiredSize().Minimum, KVF_Point(18, 6));

    // Slider at 14 ... 31 of the 200-pixel bar; the far zone starts a fifteenth of the screen's
    // larger dimension beside the bar.
    const int32_t across = std::max(KVF_GetMouseLocationMonitorScreenSizeInPixels().x,
                                    KVF_GetMouseLocationMonitorScreenSizeInPixels().y) /
                           15;
    EXPECT_EQ(p.bar->PerformHitTest(KVF_Point(5, 20)), SB::Hit_Slider);
    EXPECT_EQ(p.bar->PerformHitTest(KVF_Point(5, 100)), SB::Hit_ForwardTrack);
    EXPECT_EQ(p.bar->PerformHitTest(KVF_Point(5 + across, 100)), SB::Hit_NearTrack);
    EXPECT_EQ(p.bar->PerformHitTest(KVF_Point(14 + across, 100)), SB::Hit_FarFromTrack);
    p.bar->SetSliderPosition(900, false);
    EXPECT_EQ(p.bar->PerformHitTest(KVF_Point(5, 100)), SB::Hit_BackwardTrack);
}

// ---- in a whole program ----
//
// A vertical bar at (20, 20), 14 x 200: document 1000, page 100, line 10. Its track runs from
// y = 34 to 206 in the client area; the arrows are at 20 ... 34 and 206 ... 220.

struct BarProgram {
    static BarProgram *&Current() {
        static BarProgram *p = nullptr;
        return p;
    }
    explicit BarProgram(bool track = false) : Track(track) { Current() = this; }
    KVF_Glyph *Make() {
        recorder = new PlacingRecorder;
        bar = new KVF_VerticalScrollBarGlyph(1000, 100, 10, 0, Track);
        recorder->Add(bar, KVF_Rectangle(20, 20, 14, 200));
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            if (auto *change = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&m)) {
                positions.push_back(std::to_string(change->GetScrollBar()->GetSliderPosition()));
                if (OnChange)
                    OnChange();
            }
        };
        return recorder;
    }
    // The positions notified since the last note.
    std::function<void()> Note() {
        return [this] {
            notes.push_back(Joined(positions));
            positions.clear();
            KeepGoing();
        };
    }
    static std::function<void()> PressAt(int x, int y) {
        return [x, y] {
            MovePointerInClient(x, y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        };
    }
    static std::function<void()> MoveTo(int x, int y) {
        return [x, y] { MovePointerInClient(x, y); };
    }
    static std::function<void()> Release() {
        return [] { W32SI_PressButton(VK_LBUTTON, FALSE); };
    }
    static std::function<void()> Wait(DWORD ms) {
        return [ms] { LetTimePass(ms); };
    }

    bool Track;
    PlacingRecorder *recorder = nullptr;
    KVF_VerticalScrollBarGlyph *bar = nullptr;
    std::vector<std::string> positions;
    std::vector<std::string> notes;
    std::function<void()> OnChange;
};

TEST(KVF_ScrollBarGlyph, PagingRepeatsUntilTheSliderReachesTheMouseAndArrowsRepeatLines) {
    RUN_IN_A_FRESH_PROCESS();
    BarProgram p;
    RunProgramHere([&p] { return p.Make(); },
                   {// A click on the track pages once.
                    p.PressAt(26, 200), p.Release(), p.Note(),
                    // Held near the bottom: pages at the press, after 350 ms and every 50 ms until
                    // the slider lies under the mouse (at 900 it covers y = 169 ... 186 of the bar).
                    p.PressAt(26, 203), p.Wait(349), p.Note(), p.Wait(1), p.Note(), p.Wait(300), p.Note(),
                    p.Wait(1000), p.Release(), p.Note(),
                    // The up arrow steps back a line at the press and repeats.
                    p.PressAt(26, 25), p.Wait(400), p.Release(), p.Note(), p.Wait(500), p.Note()});
    const std::vector<std::string> expected = {
        "90", "180", "270", "360 450 540 630 720 810", "900", "890 880 870", "",
    };
    EXPECT_EQ(p.notes, expected);
}

TEST(KVF_ScrollBarGlyph, UntrackedDragNotifiesOnceAtTheReleaseAndSnapsBackWhenPulledFarOff) {
    RUN_IN_A_FRESH_PROCESS();
    BarProgram p;
    int32_t duringDrag = -1, farOff = -1, backOn = -1;
    RunProgramHere([&p] { return p.Make(); },
                   {// The slider lies at y = 34 ... 51 of the client area.
                    p.PressAt(26, 40), p.MoveTo(26, 60), p.MoveTo(26, 80),
                    [&] {
                        duringDrag = p.bar->GetSliderPosition();
                        KeepGoing();
                    },
                    // Far to the right of the bar the slider goes back where the drag began.
                    p.MoveTo(300, 80),
                    [&] {
                        farOff = p.bar->GetSliderPosition();
                        KeepGoing();
                    },
                    p.MoveTo(30, 80),
                    [&] {
                        backOn = p.bar->GetSliderPosition();
                        KeepGoing();
                    },
                    p.Release(), p.Note()});
    // 40 pixels of a 172-pixel track over a 1000-unit document: 233.
    EXPECT_EQ(duringDrag, 233);
    EXPECT_EQ(farOff, 0);
    EXPECT_EQ(backOn, 233);
    EXPECT_EQ(p.notes, (std::vector<std::string>{"233"}));
}

TEST(KVF_ScrollBarGlyph, TrackedDragNotifiesEveryMove) {
    RUN_IN_A_FRESH_PROCESS();
    BarProgram p(true);
    RunProgramHere([&p] { return p.Make(); },
                   {p.PressAt(26, 40), p.MoveTo(26, 60), p.MoveTo(26, 80), p.Release(), p.Note()});
    EXPECT_EQ(p.notes, (std::vector<std::string>{"116 233 233"}));
}

TEST(KVF_ScrollBarGlyph, BarDestroyedByItsOwnNotificationWhilePagingStopsItsTimer) {
    RUN_IN_A_FRESH_PROCESS();
    BarProgram p;
    int changes = 0;
    p.OnChange = [&] {
        if (++changes == 2) {
            p.recorder->DeleteChild(p.bar);
            p.bar = nullptr;
        }
    };
    RunProgramHere([&p] { return p.Make(); }, {p.PressAt(26, 203), p.Wait(2000), p.Release(), p.Note()});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(p.notes, (std::vector<std::string>{"90 180"}));
}

} // namespace
