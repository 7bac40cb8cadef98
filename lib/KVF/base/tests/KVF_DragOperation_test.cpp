// Drags driven through whole programs: a press starts a drag whose feedback is drawn over the
// window while it runs and gone after; the release ends it, and Escape, a second button, a
// cancelled mode and the wheel cancel it; a click-and-click drag waits for the next press; a
// throwing finish still releases the mouse and the hooks; the dotted frame's four strips.

#include "KVF_DragOperation.h"

#include "KVFTestSupport.h"
#include "KVF_NullDrawableGlyph.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

// Runs complete drags inside scripted programs and compares the order of events with an expected
// trace. A left press on the client glyph starts a drag that returns only when it has ended, so
// the script steps after the press run while the drag is in progress. The drag, the observer hook,
// the glyph and the error callback all add to one trace through Note. Each program runs in a child
// process, and its trace is matched against that process's standard error. The final test needs no
// program and draws the dotted frame onto a bitmap.
struct DragSetup {
    bool ClickDragAllowed = false;
    bool ThrowOnFinish = false;
};

class TestDrag : public KVF_DragOperation {
public:
    // The assignment sets the base class's own flag; the field of the same name in Setup has no
    // effect on the drag by itself.
    TestDrag(KVF_Glyph *glyph, const DragSetup &setup) : KVF_DragOperation(glyph), Setup(setup) {
        ClickDragAllowed = setup.ClickDragAllowed;
    }
    void StartDrag() override { Note("start"); }
    // The frame is 40 by 40 around the cursor with strips 4 thick. NoteFeedback looks for its left
    // strip at these offsets, so the two must change together.
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override {
        const KV_Point<int32_t> c = GetCurrentMouseLocation();
        context.DrawDottedRectangle(KV_Rectangle<int32_t>(c.x - 20, c.y - 20, 40, 40),
                                    KV_Point<int32_t>(4, 4));
    }
    // The outcome is noted before the throw, so the trace shows that FinishDrag was reached even
    // when it fails.
    void FinishDrag(bool canceled) override {
        Note(std::string("finish:") + (canceled ? "cancel" : "ok"));
        if (Setup.ThrowOnFinish)
            throw KV_Exception("Drop Failed", "The dragged item could not be dropped.");
    }
    DragSetup Setup;
};

// Notes the start and end of every drag.
class Observer : public KVF_DragOperationHookInterface {
public:
    void BeginDragOperation() override { Note("observer-begin"); }
    void EndDragOperation(bool canceled) override {
        Note(std::string("observer-end:") + (canceled ? "cancel" : "ok"));
    }
};

// The window's client: a left press runs a drag; other presses are noted.
class DragGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        // Marked as handled before the drag begins, because the next call does not return until
        // the drag is over. The drag object can live on the stack for the same reason.
        m.SetHandled();
        TestDrag drag(this, Setup);
        KVF_PerformDraggingOperation(drag);
        Note("returned");
    }
    // After a drag, this note shows that presses reach the client again, which they would not if
    // the mouse were still captured elsewhere.
    void HandleMouseRightDown(KVF_RightDownMouseMessage &m, bool secondTry) override {
        if (!secondTry) {
            Note("right-down");
            m.SetHandled();
        }
    }
    DragSetup Setup;
};

// Install receives its address during start-up and drags use it later, so it must outlive the
// callback that installs it.
Observer TheObserver;

void NoteReport(const KV_Exception &e, KV_ReportErrorLevelType) {
    Note(std::string("report:") + e.GetName().GetCharPtr());
}

// Builds the script around one client glyph. The setup is captured by value because the stage
// callback runs after this function has returned, and the closing step is appended last so that
// every script ends its program.
ProgramScript DragProgram(DragSetup setup, std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [setup](KVF_Application &app) {
        auto *glyph = new DragGlyph;
        glyph->Setup = setup;
        app.SetClient(glyph);
        KVF_DragOperationHookInterface::Install(&TheObserver);
        KV_ReportError_RegisterCallbackFun(&NoteReport);
    };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

void PressAtCentre() {
    const POINT c = MainClientCentre();
    W32SI_MovePointer(c.x, c.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
}

// Moves well beyond the drag threshold.
void MoveAway() {
    const POINT c = MainClientCentre();
    W32SI_MovePointer(c.x + 30, c.y + 20);
}

// Whether the left strip of the dotted frame around the cursor shows on the window: the pattern
// inverts some of the pixels below it.
void NoteFeedback() {
    // The cursor position comes in screen coordinates, while ClientPixel is asked for client
    // coordinates.
    POINT c{};
    GetCursorPos(&c);
    ScreenToClient(MainWindowHandle(), &c);
    const uint32_t face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground).GetPackedValue();
    // The packed colour has red in its low byte and the pixel has it in the high one, so the outer
    // bytes are swapped: 0x112233 becomes 0x332211.
    const auto rgb = [](uint32_t bgr) {
        return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    };
    // Samples 4 by 2 pixels of the left strip at cursor height. With the cursor at x = 100 these
    // are columns 80 to 83. The dots leave some pixels unchanged, so one that differs from the
    // background is enough, while "no-feedback" needs all eight to match it.
    bool inverted = false;
    for (int dx = 0; dx < 4; ++dx)
        for (int dy = 0; dy < 2; ++dy)
            inverted = inverted || ClientPixel(c.x - 20 + dx, c.y + dy) != rgb(face);
    Note(inverted ? "feedback" : "no-feedback");
    KeepGoing();
}

struct EndCase {
    const char *Name;
    std::function<void()> End;
    const char *Outcome;
};

// GoogleTest uses this to print the parameter; without it, a failure would show the raw bytes of
// the struct.
std::ostream &operator<<(std::ostream &os, const EndCase &c) {
    return os << c.Name;
}

class KVF_DragOperationEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(KVF_DragOperationEnd, FeedbackWhileRunningAndEndedByTheUser) {
    RUN_IN_A_FRESH_PROCESS();
    const EndCase c = GetParam();
    EXPECT_EXIT(([&] {
                    ProgramScript script =
                        DragProgram({}, {PressAtCentre, MoveAway, NoteFeedback, c.End, NoteFeedback, [] {
                                             // Most endings leave the left button down, and
                                             // second_button leaves the right one down too. Both
                                             // are released first, so that the click that follows
                                             // is a complete press and release and gives exactly
                                             // one right-down.
                                             W32SI_PressButton(VK_LBUTTON, FALSE);
                                             W32SI_PressButton(VK_RBUTTON, FALSE);
                                             const POINT p = MainClientCentre();
                                             W32SI_Click(p.x, p.y, VK_RBUTTON);
                                         }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                std::string("stage7;observer-begin;start;feedback;finish:") + c.Outcome +
                    ";observer-end:" + c.Outcome + ";returned;no-feedback;right-down;stage8;");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, KVF_DragOperationEnd,
    ::testing::Values(EndCase{"release", [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, "ok"},
                      EndCase{"escape", [] { W32SI_TypeKey(VK_ESCAPE); }, "cancel"},
                      EndCase{"second_button", [] { W32SI_PressButton(VK_RBUTTON, TRUE); }, "cancel"},
                      EndCase{"cancel_mode",
                              [] {
                                  // Sending a message generates no input, so like the other steps
                                  // without input this one calls KeepGoing for the next step to
                                  // run.
                                  SendMessageA(MainWindowHandle(), WM_CANCELMODE, 0, 0);
                                  KeepGoing();
                              },
                              "cancel"},
                      EndCase{"alt", [] { W32SI_TypeKey(VK_MENU); }, "cancel"},
                      EndCase{"wheel", [] { W32SI_TurnWheel(120); }, "cancel"}),
    [](const ::testing::TestParamInfo<EndCase> &p) { return std::string(p.param.Name); });

TEST(KVF_DragOperation, ReleaseAtTheStartEndsANormalDragButLeavesAClickDragWaiting) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    DragSetup setup;
                    // With click dragging allowed, a release without movement does not finish the
                    // drag. The trace has "waiting" before "finish:ok", and it is the second press
                    // that ends it.
                    setup.ClickDragAllowed = true;
                    ProgramScript script =
                        DragProgram(setup, {PressAtCentre, [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                                            [] {
                                                KVF_DragOperation *d =
                                                    KVF_DragOperation::GetCurrentDragOperation();
                                                // The current drag is null once none is running, so
                                                // the pointer is tested before it is asked for its
                                                // state.
                                                Note(d && d->IsClickDragActive() ? "waiting" : "gone");
                                                MoveAway();
                                            },
                                            // The next press ends the click-and-click drag successfully.
                                            [] { W32SI_PressButton(VK_LBUTTON, TRUE); },
                                            [] { W32SI_PressButton(VK_LBUTTON, FALSE); }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;observer-begin;start;waiting;finish:ok;observer-end:ok;returned;stage8;");
    // The same press and release without click dragging: the drag ends at once, and as "ok" rather
    // than "cancel", although the mouse never moved.
    EXPECT_EXIT(([] {
                    ProgramScript script =
                        DragProgram({}, {PressAtCentre, [] { W32SI_PressButton(VK_LBUTTON, FALSE); }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;observer-begin;start;finish:ok;observer-end:ok;returned;stage8;");
}

TEST(KVF_DragOperation, ThrowingFinishStillReleasesTheMouseAndTheHooks) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            // The observer still hears "ok", since the drag was not cancelled even though its
            // finish threw. The report comes before "returned", so the exception is caught inside
            // KVF_PerformDraggingOperation and never reaches the glyph.
            DragSetup setup;
            setup.ThrowOnFinish = true;
            ProgramScript script = DragProgram(
                setup, {PressAtCentre, MoveAway, [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                        // The report shows in a message box: OK dismisses it.
                        [] { W32SI_TypeKey(VK_RETURN); },
                        [] {
                            // These checks run after the message box is gone, so what they see is
                            // the state the failed drag left behind.
                            Note(KVF_Window::GetMouseCapturer() ? "captured" : "released");
                            Note(KVF_DragOperation::GetCurrentDragOperation() ? "running" : "cleared");
                            const POINT p = MainClientCentre();
                            W32SI_Click(p.x, p.y, VK_RBUTTON);
                        }});
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0),
        "stage7;observer-begin;start;finish:ok;observer-end:ok;report:Drop Failed;returned;released;cleared;"
        "right-down;stage8;");
}

TEST(KVF_DragOperationDrawingContext, DottedRectangleIsFourStripsThatDoNotOverlap) {
    EnsureFrameworkInitialized();
    // Drawn twice with exclusive or, the strips leave no trace only where nothing overlaps.
    BitmapCanvas b(60, 50);
    KVF_Glyph glyph;
    // The context only records the rectangle; nothing reaches the bitmap until RealizeDrawing.
    KVF_DragOperationDrawingContext context;
    context.DrawDottedRectangle(KV_Rectangle<int32_t>(5, 5, 40, 30), KV_Point<int32_t>(3, 2));
    context.RealizeDrawing(b.Canvas, &glyph);
    const KVF_Rectangle ink = b.Ink();
    // The ink covers columns 5 to 44 and rows 5 to 34. With side strips 3 wide and the others 2
    // high, the interior is columns 8 to 41 and rows 7 to 32; the loop checks it from one pixel
    // further in.
    EXPECT_EQ(ink, KVF_Rectangle(5, 5, 40, 30));
    // Inside the frame nothing is touched.
    for (int y = 8; y < 32; ++y)
        for (int x = 9; x < 41; ++x)
            ASSERT_EQ(b.At(x, y), KVR_Color(255, 255, 255)) << x << "," << y;
    // The recorded drawing can be realized again, and the second exclusive or turns every inverted
    // pixel back to white.
    context.RealizeDrawing(b.Canvas, &glyph);
    EXPECT_TRUE(b.Ink().IsNull());
}

} // namespace
