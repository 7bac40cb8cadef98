// Tooltips through whole programs on the virtual clock: a tip shows once the mouse has rested on
// its item for the delay, moving to another item replaces it at once, a click hides it until the
// mouse reaches another item, a window without the focus shows none, and the disabled count
// stops the machine.

#include "KVF_Tooltips.h"

#include "KVFTestSupport.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An item that answers the tooltips message with its name.
class TipGlyph : public KVF_NullDrawableGlyph {
public:
    explicit TipGlyph(std::string name) : Name(std::move(name)) {}
    void HandleGenericMessage(KVF_GenericMessage &m, bool secondTry) override {
        if (auto *tip = dynamic_cast<KVF_TooltipsMessage *>(&m); tip && !secondTry) {
            tip->SetMessageText(Name.c_str());
            tip->SetMessageFont(KVF_GetFontMetric(KVF_FontMetric_Label));
            m.SetHandled();
        }
    }
    std::string Name;
};

// Two items side by side over the top half of the client and one in the bottom right quarter,
// which reaches the bottom of the screen; the bottom left quarter answers nothing.
class TipArea : public KVF_NullDrawableGlyph {
public:
    TipArea() {
        AddChild(new TipGlyph("left"));
        AddChild(new TipGlyph("right"));
        AddChild(new TipGlyph("corner"));
    }
    void AcceptLayout() override {
        const int32_t w = BoundingBox.width / 2, h = BoundingBox.height / 2;
        KVF_Glyph *left = GetFirstChild(), *right = GetNextChild(left), *corner = GetLastChild();
        LayoutChild(left, KVF_Point(0, 0), KVF_Point(w, h));
        LayoutChild(right, KVF_Point(w, 0), KVF_Point(BoundingBox.width - w, h));
        LayoutChild(corner, KVF_Point(w, h), KVF_Point(BoundingBox.width - w, BoundingBox.height - h));
    }
};

// The screen point at a fraction of the client area.
POINT At(double fx, double fy) {
    RECT r{};
    GetClientRect(MainWindowHandle(), &r);
    POINT p{LONG(r.right * fx), LONG(r.bottom * fy)};
    ClientToScreen(MainWindowHandle(), &p);
    return p;
}

void MoveTo(double fx, double fy) {
    const POINT p = At(fx, fy);
    W32SI_MovePointer(p.x, p.y);
}

const char *StateName(KVF_TooltipStateType s) {
    static const char *const names[] = {"idle", "waiting", "shown", "dismissed", "lingering"};
    return names[s];
}

// The state, and where the tip window is relative to the mouse when one is shown.
void NoteState() {
    std::string note = StateName(KVF_Tooltips_GetState());
    if (KVF_Window *w = KVF_Tooltips_GetTooltipWindow()) {
        POINT mouse{};
        GetCursorPos(&mouse);
        const KV_Rectangle<int32_t> r = w->GetWindowRectangle();
        note += r.y > mouse.y ? ":below" : ":above";
    }
    Note(note);
    KeepGoing();
}

void Wait(DWORD ms) {
    W32SI_AdvanceVirtualClock(ms);
    KeepGoing();
}

[[noreturn]] void RunTipProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new TipArea); };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    RunProgram(script);
}

TEST(KVF_Tooltips, TipShowsAfterTheDelayAndTheNextItemReplacesItAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunTipProgram({[] { MoveTo(0.25, 0.25); }, NoteState, [] { Wait(300); }, NoteState,
                                   // Moving on the item restarts the wait.
                                   [] { MoveTo(0.26, 0.25); }, [] { Wait(300); }, NoteState,
                                   [] { Wait(300); }, NoteState,
                                   // The next item's tip replaces this one without a wait.
                                   [] { MoveTo(0.75, 0.25); }, NoteState,
                                   // Nothing under the mouse: hidden, and an item reached soon after
                                   // shows its tip at once.
                                   [] { MoveTo(0.25, 0.75); }, NoteState, [] { MoveTo(0.25, 0.25); },
                                   NoteState});
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;waiting;waiting;waiting;shown:below;shown:below;lingering;shown:below;stage8;");
}

TEST(KVF_Tooltips, ClickHidesTheTipUntilTheMouseReachesAnotherItem) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunTipProgram({[] { MoveTo(0.25, 0.25); }, [] { Wait(600); }, NoteState,
                                   [] {
                                       const POINT p = At(0.25, 0.25);
                                       W32SI_Click(p.x, p.y, VK_RBUTTON);
                                   },
                                   NoteState, [] { MoveTo(0.27, 0.25); }, [] { Wait(600); }, NoteState,
                                   [] { MoveTo(0.75, 0.25); }, [] { Wait(600); }, NoteState});
                })(),
                ::testing::ExitedWithCode(0), "stage7;shown:below;dismissed;dismissed;shown:below;stage8;");
}

TEST(KVF_Tooltips, DisabledCountStopsTheMachine) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunTipProgram({[] {
                                       KVF_Tooltips_IncrementTooltipsDisabledCount();
                                       MoveTo(0.25, 0.25);
                                   },
                                   [] { Wait(600); }, NoteState,
                                   [] {
                                       KVF_Tooltips_DecrementTooltipsDisabledCount();
                                       // Below 0 the count stays at 0.
                                       KVF_Tooltips_DecrementTooltipsDisabledCount();
                                       MoveTo(0.75, 0.25);
                                   },
                                   [] { Wait(600); }, NoteState});
                })(),
                ::testing::ExitedWithCode(0), "stage7;idle;shown:below;stage8;");
}

TEST(KVF_Tooltips, TipThatDoesNotFitBelowTheCursorGoesAbove) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunTipProgram({[] {
                                       RECT r{};
                                       GetClientRect(MainWindowHandle(), &r);
                                       MoveTo(0.75, double(r.bottom - 3) / r.bottom);
                                   },
                                   [] { Wait(600); }, NoteState});
                })(),
                ::testing::ExitedWithCode(0), "stage7;shown:above;stage8;");
}

} // namespace
