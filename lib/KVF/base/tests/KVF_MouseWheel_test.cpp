// The wheel message of this system, and wheel scrolling through whole programs on the virtual
// clock: a wheel-button press starts the scroll drag, whose callback receives whole steps at the
// speed the mouse's distance from the mark gives; nothing scrolls inside the dead zone.

#include "KVF_MouseWheel.h"

#include "KVFTestSupport.h"
#include "KVF_DragOperation.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KVF_MouseWheel, NewSystemsUseTheStandardWheelMessage) {
    EnsureFrameworkInitialized();
    EXPECT_EQ(KVF_MouseWheel_GetWheelMessageID(), 522u);
    EXPECT_EQ(KVF_MouseWheel_GetWheelMessageID(), 522u);
}

DWORD PressTime = 0;

// A text edit's use of the drag: vertical, whole lines, from 4 lines a second.
class ScrolledGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        m.SetHandled();
        PressTime = W32SI_GetTickCount64();
        KVF_MouseWheel_BeginWheelScrollDragOperation(
            this,
            [](KV_Point<double> step) {
                const auto ms = W32SI_GetTickCount64() - PressTime;
                // To the nearest 50 ms tick: the program clock moves a little with each read.
                Note("step:" + std::to_string(int(step.x)) + "," + std::to_string(int(step.y)) + "@" +
                     std::to_string((ms + 25) / 50 * 50));
            },
            WheelScrollDirection_Vertical, WheelScrollResolution_Integral, 4, 99999);
        Note("ended");
    }
};

[[noreturn]] void RunScrollProgram(int offset) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new ScrolledGlyph); };
    script.Steps = {[] {
                        const POINT c = MainClientCentre();
                        W32SI_MovePointer(c.x, c.y);
                        W32SI_PressButton(VK_MBUTTON, TRUE);
                    },
                    [=] {
                        const POINT c = MainClientCentre();
                        W32SI_MovePointer(c.x, c.y + offset);
                    }};
    // One second of display time in ticks of the drag's timer.
    for (int i = 0; i < 20; ++i)
        script.Steps.push_back([] {
            W32SI_AdvanceVirtualClock(50);
            KeepGoing();
        });
    script.Steps.push_back([] { W32SI_PressButton(VK_MBUTTON, FALSE); });
    script.Steps.push_back(CloseMainWindowFromTheCloseBox);
    RunProgram(script);
}

TEST(KVF_MouseWheelScroll, AtTheDeadZoneEdgeTheMinimumSpeedGivesWholeStepsEveryQuarterSecond) {
    RUN_IN_A_FRESH_PROCESS();
    // The dead zone is 12 pixels: 12 below the mark scrolls at the minimum, 4 lines a second.
    EXPECT_EXIT(RunScrollProgram(12), ::testing::ExitedWithCode(0),
                "stage7;step:0,1@250;step:0,1@500;step:0,1@750;step:0,1@1000;ended;stage8;");
}

TEST(KVF_MouseWheelScroll, InsideTheDeadZoneNothingScrolls) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunScrollProgram(11), ::testing::ExitedWithCode(0), "stage7;ended;stage8;");
}

} // namespace
