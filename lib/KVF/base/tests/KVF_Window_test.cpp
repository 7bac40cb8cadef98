// The window procedure and the window's input, driven through whole programs: messages for
// unknown handles, exceptions from handlers, minimized sizes, vetoed closes, the metric DC, the
// translation of keys and the wheel into framework messages, and the mouse capture.

#include "KVFTestSupport.h"

#include "KVF_NullDrawableGlyph.h"
#include "KVF_StandardCommands.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

// A client that notes the framework messages it receives and can be told to fail.
class ProbeGlyph : public KVF_NullDrawableGlyph {
public:
    enum Fault { None, ThrowKVException, ThrowOther, GrabMetricDC };

    void HandleKey(KVF_DownKeyMessage &m, bool secondTry) override {
        if (secondTry || IsModifier(m.Key))
            return;
        Note("down:" + std::to_string(static_cast<unsigned char>(m.Key)) + (m.Control ? "c" : ""));
        Fail();
        if (CloseOwnWindowOnKey)
            static_cast<KVF_TopLevelGlyph *>(GetRootGlyph())->DestroyContainingWindow();
    }
    void HandleKeyUp(KVF_UpKeyMessage &m, bool secondTry) override {
        if (!secondTry && !IsModifier(m.Key))
            Note("up:" + std::to_string(static_cast<unsigned char>(m.Key)) + (m.Control ? "c" : ""));
    }
    void HandleMouseWheel(KVF_WheelMouseMessage &m, bool secondTry) override {
        if (!secondTry)
            Note("wheel:" + std::to_string(m.NumLines) + (m.Down ? "d" : "u"));
    }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (CaptureOnPress)
            CaptureMouse();
        m.SetHandled();
    }
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        Note("left-up:" + std::to_string(m.Location.x) + "," + std::to_string(m.Location.y));
        ReleaseMouse();
    }
    void HandleMouseMove(KVF_MoveMouseMessage &m, bool secondTry) override {
        if (!secondTry && HaveCapturedMouse())
            Note("captured-move:" + std::to_string(m.Location.x) + "," + std::to_string(m.Location.y));
    }
    void HandleCommand(KVF_CommandMessage &m, bool secondTry) override {
        if (!secondTry && VetoClose && dynamic_cast<KVF_CloseWindowCommandMessage *>(&m)) {
            Note("close-vetoed");
            m.SetHandled();
        }
    }

    Fault KeyFault = None;
    bool CaptureOnPress = false;
    bool VetoClose = false;
    bool CloseOwnWindowOnKey = false;
    static HDC GrabbedDC;

private:
    static bool IsModifier(char key) { return key == 7 || key == 10 || key == 12; }
    void Fail() {
        switch (KeyFault) {
        case ThrowKVException:
            throw KV_Exception("Key Failed", "The key could not be handled.");
        case ThrowOther:
            throw 42;
        case GrabMetricDC:
            GrabbedDC = KVF_GetMetricDC().GetDC();
            throw KV_Exception("Key Failed", "The key could not be handled.");
        case None:
            break;
        }
    }
};
HDC ProbeGlyph::GrabbedDC = nullptr;

ProbeGlyph *TheProbe = nullptr;

void CountReport(const KV_Exception &e, KV_ReportErrorLevelType) {
    Note(std::string("report:") + e.GetName().GetCharPtr());
}

// A program whose client is a probe; `prepare` sets the probe up.
ProgramScript ProbeProgram(std::function<void(ProbeGlyph &)> prepare,
                           std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [prepare](KVF_Application &app) {
        TheProbe = new ProbeGlyph;
        prepare(*TheProbe);
        app.SetClient(TheProbe);
        TheProbe->PutOnFocusPath();
        KV_ReportError_RegisterCallbackFun(&CountReport);
    };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

// The centre of the main window's client area on the screen.
POINT ClientCentre() {
    RECT r{};
    GetClientRect(MainWindowHandle(), &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(MainWindowHandle(), &p);
    return p;
}

void Type(UINT vk) {
    W32SI_TypeKey(vk);
}
void WithControl(UINT vk) {
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey(vk);
    W32SI_PressKey(VK_CONTROL, FALSE);
}
void Wheel(std::vector<int> deltas) {
    const POINT c = ClientCentre();
    W32SI_MovePointer(c.x, c.y);
    for (int d : deltas)
        W32SI_TurnWheel(d);
}

struct InputCase {
    const char *Name;
    std::function<void()> Input;
    const char *Expected; // the probe's notes between the last start-up stage and the close
};

std::ostream &operator<<(std::ostream &os, const InputCase &c) {
    return os << c.Name;
}

class KVF_WindowInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(KVF_WindowInput, ReachesGlyphsAsFrameworkMessages) {
    RUN_IN_A_FRESH_PROCESS();
    const InputCase c = GetParam();
    EXPECT_EXIT(([&] {
                    ProgramScript script = ProbeProgram([](ProbeGlyph &) {}, {c.Input});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), std::string("stage7;") + c.Expected + "stage8;");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KVF_WindowInput,
    ::testing::Values(
        // The key-down of a letter gives nothing; its character and its key-up do.
        InputCase{"letter_a", [] { Type('A'); }, "down:97;up:65;"},
        InputCase{"control_a", [] { WithControl('A'); }, "down:65c;up:65c;"},
        InputCase{"control_plus_main_keyboard", [] { WithControl(VK_OEM_PLUS); }, "down:43c;"},
        InputCase{"control_plus_keypad", [] { WithControl(VK_ADD); }, ""},
        InputCase{"space_bar", [] { Type(VK_SPACE); }, "down:32;up:32;"},
        InputCase{"f11_and_f12", [] { Type(VK_F11), Type(VK_F12); }, "down:28;up:28;down:29;up:29;"},
        InputCase{"escape", [] { Type(VK_ESCAPE); }, "down:27;up:27;"},
        // Wheel movement adds up to whole notches; what is left below a notch is dropped.
        InputCase{"wheel_60_60",
                  [] {
                      Wheel({60, 60});
                  },
                  "wheel:1u;"},
        InputCase{"wheel_360", [] { Wheel({360}); }, "wheel:3u;"},
        InputCase{"wheel_180_drops_60",
                  [] {
                      Wheel({180, 60});
                  },
                  "wheel:1u;"},
        InputCase{"wheel_towards_user", [] { Wheel({-240}); }, "wheel:2d;"},
        InputCase{"wheel_back_and_forth",
                  [] {
                      Wheel({60, -120});
                  },
                  ""}),
    [](const auto &p) { return std::string(p.param.Name); });

TEST(KVF_WindowProcedure, MessageForAnUnknownHandleTouchesNoObject) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ProbeProgram([](ProbeGlyph &p) { p.VetoClose = true; }, {[] {
                                                            HWND stranger = CreateWindowExA(
                                                                0, "STATIC", "", WS_POPUP, 0, 0, 10, 10,
                                                                nullptr, nullptr, nullptr, nullptr);
                                                            KVF_Window::WndProc(stranger, WM_CLOSE, 0, 0);
                                                            Note("survived");
                                                            KeepGoing();
                                                            TheProbe->VetoClose = false;
                                                        }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;survived;stage8;");
}

TEST(KVF_WindowProcedure, ExceptionFromAKeyHandlerIsReportedOnceAndTheNextMessageIsProcessed) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ProbeProgram(
                        [](ProbeGlyph &p) { p.KeyFault = ProbeGlyph::GrabMetricDC; },
                        {[] { Type('X'); },
                         // The report shows in a message box: OK dismisses it.
                         [] { Type(VK_RETURN); },
                         [] {
                             Note("dc-released=" +
                                  std::to_string(GetDeviceCaps(ProbeGlyph::GrabbedDC, LOGPIXELSX) == 0));
                             TheProbe->KeyFault = ProbeGlyph::None;
                             Type('Y');
                         }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;down:120;report:Key Failed;up:88;dc-released=1;down:121;up:89;stage8;");
}

TEST(KVF_WindowProcedure, ExceptionOfAnUnknownTypeEndsThroughFatalProcessing) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script = ProbeProgram(
                        [](ProbeGlyph &p) { p.KeyFault = ProbeGlyph::ThrowOther; }, {[] { Type('X'); }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(1), "Unknown exception type thrown");
}

TEST(KVF_WindowProcedure, MinimizedSizeLeavesTheTreeAndTheRestoreResizesIt) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    auto noteSize = [](const char *when) {
                        const KVF_Rectangle b = TheProbe->GetRootGlyph()->GetBoundingBox();
                        Note(std::string(when) + std::to_string(b.width) + "x" + std::to_string(b.height));
                    };
                    ProgramScript script = ProbeProgram(
                        [](ProbeGlyph &) {}, {[noteSize] {
                            SendMessageA(MainWindowHandle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
                            noteSize("restored=");
                            SendMessageA(MainWindowHandle(), WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
                            noteSize("minimized=");
                            KeepGoing();
                        }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "restored=300x200;minimized=300x200;");
}

TEST(KVF_WindowProcedure, CloseThatAGlyphVetoesLeavesTheWindowOpen) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script =
                        ProbeProgram([](ProbeGlyph &p) { p.VetoClose = true; },
                                     {CloseMainWindowFromTheCloseBox, [] {
                                          Note(IsWindow(MainWindowHandle()) ? "open" : "closed");
                                          KeepGoing();
                                          TheProbe->VetoClose = false;
                                      }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;close-vetoed;open;stage8;");
}

// Windows closed from inside their own handlers: nothing may touch the window objects afterwards
// (the sanitizers watch this). The key-up of S, typed at the second window before it closed on the
// key, is read by the main window, which has the focus by then.
TEST(KVF_WindowProcedure, WindowsClosedFromTheirOwnHandlers) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static KVF_SecondaryWindow *second = nullptr;
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        TheProbe = new ProbeGlyph;
                        app.SetClient(TheProbe);
                        TheProbe->PutOnFocusPath();
                    };
                    script.Steps = {
                        [] {
                            auto *probe = new ProbeGlyph;
                            probe->CloseOwnWindowOnKey = true;
                            second = new KVF_SecondaryWindow(new KVF_SecondaryTopLevelGlyph(probe));
                            second->Construct(KV_Rectangle<int32_t>(10, 10, 100, 80));
                            second->Show(KVF_Show_Visible);
                            second->SetFocus();
                            Type('S');
                        },
                        [] {
                            Note(KVF_Window::GetFocusWindow() == second ? "second-alive" : "second-gone");
                            // The main window closes from its own key handler too.
                            TheProbe->CloseOwnWindowOnKey = true;
                            Type('M');
                        }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;down:115;up:83;second-gone;down:109;"
                "stage8;stage9;stage10;");
}

TEST(KVF_WindowProcedure, ConstructWithoutAWidthTakesTheClassPlaceAndSize) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            ProgramScript script = ProbeProgram(
                [](ProbeGlyph &) {}, {[] {
                    auto placed = [](const KV_Rectangle<int32_t> &position) {
                        auto *w = new KVF_SecondaryWindow(new KVF_SecondaryTopLevelGlyph(new ProbeGlyph));
                        w->Construct(position);
                        RECT r{};
                        GetWindowRect(w->GetWindowHandle(), &r);
                        w->Destroy();
                        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                               std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
                    };
                    // The class's place and size: the origin and half the work area.
                    const KV_Rectangle<int32_t> work = KVF_GetApplicationMonitorWorkspaceArea();
                    const std::string classPlace =
                        "0,0," + std::to_string(work.width / 2) + "," + std::to_string(work.height / 2);
                    const std::string noWidth = placed(KV_Rectangle<int32_t>(5, 5, 0, 50));
                    Note("no-width=" + (noWidth == classPlace ? std::string("class-place") : noWidth));
                    Note("no-height=" + placed(KV_Rectangle<int32_t>(5, 5, 10, 0)));
                    KeepGoing();
                }});
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0), "no-width=class-place;no-height=5,5,10,0;");
}

TEST(KVF_WindowCapture, CapturingGlyphGetsMovesOverAnotherWindowAndCancelModeEndsTheDrag) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static POINT over{450, 350};
                    ProgramScript script = ProbeProgram(
                        [](ProbeGlyph &p) { p.CaptureOnPress = true; },
                        {[] {
                             auto *other =
                                 new KVF_SecondaryWindow(new KVF_SecondaryTopLevelGlyph(new ProbeGlyph));
                             other->Construct(KV_Rectangle<int32_t>(400, 300, 100, 100));
                             other->Show(KVF_Show_Visible);
                             const POINT c = ClientCentre();
                             W32SI_MovePointer(c.x, c.y);
                             W32SI_PressButton(VK_LBUTTON, TRUE);
                         },
                         [] { W32SI_MovePointer(over.x, over.y); },
                         [] {
                             // The move over the other window, in the main window's coordinates.
                             ScreenToClient(MainWindowHandle(), &over);
                             Note("over:" + std::to_string(over.x) + "," + std::to_string(over.y));
                             SendMessageA(MainWindowHandle(), WM_CANCELMODE, 0, 0);
                             Note(KVF_Window::GetMouseCapturer() ? "still-captured" : "released");
                             W32SI_PressButton(VK_LBUTTON, FALSE);
                         }});
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;captured-move:450,331;over:450,331;left-up:-1,-1;released;left-up:50,50;stage8;");
}

} // namespace
