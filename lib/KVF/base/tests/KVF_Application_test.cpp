// Whole programs through WinMain: the start-up stages around the main window, how the main
// window first appears, its title, closing with and without a refusal, start-up failures and the
// ends of the session.

#include "KVFTestSupport.h"

#include "KVF_ActionQueue.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

namespace {

using IS = KV_InitializationService;

// Where the main window is when each stage starts.
void NoteMainWindowState(int32_t stage) {
    // The window object can be absent, so the pointer is tested before its handle is asked for.
    KVF_Window *w = KVF_ApplicationInstance->GetMainWindow();
    // By stage 4 the window object has to exist while its handle is still null, which gives
    // "object". The handle comes later, before stage 5 starts.
    if (stage == IS::Stage_InitializeGlobal)
        Note(w && !w->GetWindowHandle() ? "object" : "no-object");
    // These are stages 5, 6 and 9. The window is created but not shown at 5, visible at 6, and
    // still visible at 9, so the program has not hidden or destroyed it before the main window's
    // own shut-down stage.
    if (stage == IS::Stage_InitializeMainWindow || stage == IS::Stage_InitializeInteractive ||
        stage == IS::Stage_DeinitializeMainWindow) {
        HWND h = MainWindowHandle();
        Note(h ? (IsWindowVisible(h) ? "visible" : "created") : "gone");
    }
}

TEST(KVF_ApplicationProgram, StagesRunInOrderAroundTheMainWindowAndTheCloseBoxEndsTheProgram) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([&] {
            ProgramScript script;
            script.AtStage = &NoteMainWindowState;
            // Steps run inside the message loop, so "loop" lands between stage7 and stage8.
            // Closing from there has to lead through all the shut-down stages to exit code 0.
            script.Steps = {[] {
                Note("loop");
                CloseMainWindowFromTheCloseBox();
            }};
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0),
        "TRACE:stage1;stage2;stage3;stage4;object;stage5;created;stage6;visible;stage7;loop;stage8;stage9;"
        "visible;stage10;stage11;stage12;stage13;exit0;");
}

struct ShowCase {
    const char *Name;
    // The SW_ value handed to the program as its start-up show command.
    int32_t ShowCommand;
    bool Hidden;  // the "hidden" flag on the command line
    bool Restore; // the program defines the restore object
    // The note NoteAppearance has to leave between stage7 and stage8.
    const char *Expected;
};

// Lets GoogleTest print a case by its name instead of dumping its bytes.
std::ostream &operator<<(std::ostream &os, const ShowCase &c) {
    return os << c.Name;
}

class KVF_ApplicationShow : public ::testing::TestWithParam<ShowCase> {};

// What the window looks like while the loop runs: maximized on the work area, minimized,
// restored or hidden.
void NoteAppearance() {
    HWND h = MainWindowHandle();
    RECT r{};
    GetWindowRect(h, &r);
    const KV_Rectangle<int32_t> work = KVF_GetAreaMetric(KVF_AreaMetric_WorkArea);
    // At least as large, not equal, because a maximized window can reach beyond the work area with
    // its frame.
    const bool onWorkArea = r.right - r.left >= work.width && r.bottom - r.top >= work.height;
    // The order of the tests matters. A hidden window can still carry the maximized or minimized
    // style, so visibility is checked first, and "normal" is what remains.
    if (!IsWindowVisible(h))
        Note("hidden");
    else if (IsIconic(h))
        Note("minimized");
    else if (IsZoomed(h))
        Note(onWorkArea ? "maximized-on-work-area" : "maximized-elsewhere");
    else
        Note("normal");
}

TEST_P(KVF_ApplicationShow, MainWindowAppearsAsTheStartAsks) {
    RUN_IN_A_FRESH_PROCESS();
    const ShowCase c = GetParam();
    EXPECT_EXIT(([&] {
                    // The static is constructed only when control reaches it, so the other cases
                    // run without the object. It also has to be static: a plain local would be
                    // destroyed at the end of the if statement, before RunProgram starts.
                    if (c.Restore)
                        static KVF_Application_InitialAppWindowState_Restore restore;
                    ProgramScript script;
                    script.ShowCommand = c.ShowCommand;
                    if (c.Hidden)
                        script.AtStage = [](int32_t stage) {
                            // After the command line is parsed, as though the user had given the flag.
                            if (stage == IS::Stage_InitializeTranslationUnit)
                                KV_CommandLineParser::ParseCommandLineText("program -hidden");
                        };
                    script.Steps = {[] {
                        NoteAppearance();
                        CloseMainWindowFromTheCloseBox();
                    }};
                    // The appearance is noted from the loop, after the start-up stages have shown
                    // the window, so it is the final state that is compared.
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), std::string("stage7;") + c.Expected + ";stage8;");
}

// The cases show who wins: a normal start still opens maximized, a minimized start is respected,
// the flag hides the window whatever the show command, and the restore object overrides even
// SW_SHOWMAXIMIZED. The names become parts of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StartCases, KVF_ApplicationShow,
    ::testing::Values(ShowCase{"normal_start_opens_maximized", SW_SHOWNORMAL, false, false,
                               "maximized-on-work-area"},
                      ShowCase{"minimized_start_kept", SW_SHOWMINNOACTIVE, false, false, "minimized"},
                      ShowCase{"hidden_flag", SW_SHOWNORMAL, true, false, "hidden"},
                      ShowCase{"restore_object", SW_SHOWMAXIMIZED, false, true, "normal"}),
    [](const auto &p) { return std::string(p.param.Name); });

TEST(KVF_ApplicationProgram, TitleJoinsItsPartsInTheOrderOfTheirIds) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([&] {
                    ProgramScript script;
                    // Parts 0 and 2 are added during start-up, which leaves a gap for part 1.
                    script.AtStage4 = [](KVF_Application &app) {
                        app.AddTitleText("A", 0);
                        app.AddTitleText("C", 2);
                    };
                    script.Steps = {[] {
                        KVF_Application &app = *KVF_ApplicationInstance;
                        // B is added last but has id 1, so it has to land between the others: "A -
                        // B - C". Reading the text back from the window shows that the title bar
                        // follows a change made while the program runs.
                        app.AddTitleText("B", 1);
                        char text[64] = {};
                        GetWindowTextA(MainWindowHandle(), text, sizeof text);
                        Note(std::string("bar=") + text);
                        // No part has id 7, so removing it has to leave the title alone.
                        app.RemoveTitleText(7);
                        Note(std::string("same=") + app.GetTitle().GetCharPtr());
                        // Once every part is gone, no separator may be left behind.
                        app.RemoveTitleText(0);
                        app.RemoveTitleText(1);
                        app.RemoveTitleText(2);
                        Note(std::string("empty=") + app.GetTitle().GetCharPtr());
                        CloseMainWindowFromTheCloseBox();
                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "bar=A - B - C;same=A - B - C;empty=;");
}

TEST(KVF_ApplicationProgram, StageEightCancelKeepsTheProgramRunningUntilTheNextClose) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([&] {
                    // Static, so the count lasts over both passes through stage 8 and the lambda
                    // can use it without a capture.
                    static int closes = 0;
                    ProgramScript script;
                    script.AtStage = [](int32_t stage) {
                        // The count rises only at stage 8, because && skips the increment at other
                        // stages. The first close makes it 1 and throws; the second makes it 2 and
                        // goes through.
                        if (stage == IS::Stage_DeinitializeInteractive && ++closes == 1)
                            throw KV_CancelCurrentOperationException();
                    };
                    // The second step can run only if the loop survived the refused close. It
                    // checks that the window still exists before it asks again, and the trace then
                    // shows stage8 a second time.
                    script.Steps = {CloseMainWindowFromTheCloseBox, [] {
                                        Note(MainWindowHandle() && IsWindow(MainWindowHandle()) ? "still-open"
                                                                                                : "closed");
                                        CloseMainWindowFromTheCloseBox();
                                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;stage8;still-open;stage8;stage9;stage10;.*exit0;");
}

TEST(KVF_ApplicationProgram, TwoCloseRequestsBeforeTheIdlePassCloseOnce) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([&] {
                    ProgramScript script;
                    script.Steps = {[] {
                        // Both requests are made before the loop is idle again. The shut-down
                        // stages have to appear once in the trace, so the second request must not
                        // start another pass.
                        KVF_ApplicationInstance->CloseApplication();
                        KVF_ApplicationInstance->CloseApplication();
                        // A message lets the loop reach its idle pass.
                        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;stage8;stage9;stage10;stage11;stage12;stage13;exit0;");
}

struct FailureCase {
    const char *Name;
    bool Cancel;
    // A cancel returns normally from WinMain and exits with 0; a fatal report ends the process
    // with 1.
    int ExitCode;
    // A regular expression searched for in the child's error output. The cancel case ends it with
    // a line break, so nothing may follow exit0 in the trace.
    const char *Trace;
};

std::ostream &operator<<(std::ostream &os, const FailureCase &c) {
    return os << c.Name;
}

class KVF_ApplicationStartUpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(KVF_ApplicationStartUpFailure, StageTwoFailureEndsTheProgram) {
    RUN_IN_A_FRESH_PROCESS();
    const FailureCase c = GetParam();
    EXPECT_EXIT(([&] {
                    ProgramScript script;
                    // Capturing c by reference is fine because RunProgram finishes, or the process
                    // ends, while c is still in scope.
                    script.AtStage = [&c](int32_t stage) {
                        // Only stage 2 fails; stage 1 has to pass so that the trace can show where
                        // the program stopped.
                        if (stage != IS::Stage_InitializeTranslationUnit)
                            return;
                        if (c.Cancel)
                            throw KV_CancelCurrentOperationException();
                        throw KV_Exception("Start Failed", "The package could not start.");
                    };
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(c.ExitCode), c.Trace);
}

INSTANTIATE_TEST_SUITE_P(Failures, KVF_ApplicationStartUpFailure,
                         ::testing::Values(
                             // A cancel is quiet: no later stage, no fatal report.
                             FailureCase{"cancel_exits_0", true, 0, "TRACE:stage1;stage2;exit0;\n"},
                             // A reported failure is fatal and never reaches the code after WinMain.
                             FailureCase{"exception_is_fatal", false, 1, "The package could not start"}),
                         [](const auto &p) { return std::string(p.param.Name); });

TEST(KVF_ApplicationProgram, SessionEndRunsTheShutDownStagesOnlyWhenTheSessionReallyEnds) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([&] {
                    ProgramScript script;
                    script.Steps = {[] {
                        // Windows sends WM_ENDSESSION with FALSE when the session end was called
                        // off, so no stage may run between stage7 and "cancelled-end".
                        SendMessageA(MainWindowHandle(), WM_ENDSESSION, FALSE, 0);
                        Note("cancelled-end");
                        // SendMessage returns only after the window has handled the message. All
                        // stages from 8 to 13 therefore come before "real-end", as Windows may end
                        // the process once the message returns.
                        SendMessageA(MainWindowHandle(), WM_ENDSESSION, TRUE, 0);
                        Note("real-end");
                        // The shut-down stages have already run, so this close must not repeat
                        // them: exit0 follows "real-end" directly.
                        CloseMainWindowFromTheCloseBox();
                    }};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;cancelled-end;stage8;stage9;stage10;stage11;stage12;stage13;real-end;exit0;");
}

} // namespace
