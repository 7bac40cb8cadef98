#pragma once
// Glyphs for the framework's glyph tests: a named glyph that logs every handler call it gets and
// can be told to handle a family on either try, or to run an action inside the handler; a canvas
// over a memory bitmap for pixel checks, and a scope that draws at another screen resolution.

#include "../../../platform/gdi/tests/GdiTestSupport.h"
#include "KVF_Canvas.h"
#include "KVF_Glyph.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "tests/KVTestSupport.h"

#include <w32_kernel.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// What the assertions that f fails report, with the action that lets the program go on.
inline std::string ReportedAssertions(const std::function<void()> &f) {
    ScopedBadAssertAction logging(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture capture;
    f();
    return capture.Text();
}

// Runs the initialization stages that register the framework's fixed state (the metrics read
// the program's resources, as a program's start-up makes them available), once per process: each
// of the two that has not run yet (another test may have run the first alone).
inline void EnsureFrameworkInitialized() {
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeDefinition)
        IS::PerformStage(IS::Stage_InitializeDefinition);
    if (IS::GetMostRecentStageStarted() < IS::Stage_InitializeTranslationUnit)
        IS::PerformStage(IS::Stage_InitializeTranslationUnit);
}

// One handler call: who, and on which try.
struct HandlerCall {
    std::string Name;
    bool SecondTry;
    bool operator==(const HandlerCall &o) const { return Name == o.Name && SecondTry == o.SecondTry; }
};

inline std::ostream &operator<<(std::ostream &os, const HandlerCall &c) {
    return os << c.Name << (c.SecondTry ? "(2)" : "(1)");
}

class LoggingGlyph : public KVF_Glyph {
public:
    enum HandleWhen { Never, FirstTry, SecondTry, Both };

    LoggingGlyph(std::string name, std::vector<HandlerCall> *log) : Name(std::move(name)), Log(log) {}

    void SetRect(int32_t x, int32_t y, int32_t w, int32_t h) { BoundingBox = KVF_Rectangle(x, y, w, h); }

    void HandleCommand(KVF_CommandMessage &m, bool s) override { Note(m, s); }
    void HandleNotification(KVF_NotificationMessage &m, bool s) override { Note(m, s); }
    void HandleUpdate(KVF_UpdateMessage &m, bool s) override { Note(m, s); }
    void HandleGenericMessage(KVF_GenericMessage &m, bool s) override { Note(m, s); }
    void HandleKey(KVF_DownKeyMessage &m, bool s) override { Note(m, s); }
    void HandleFocusChange(KVF_FocusChangeMessage &m, bool s) override { Note(m, s); }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool s) override { Note(m, s); }

    std::string Name;
    std::vector<HandlerCall> *Log;
    HandleWhen Handles = Never;
    // Runs inside the handler, before the glyph decides whether it handles.
    std::function<void()> OnCall;

private:
    void Note(KVF_Message &m, bool secondTry) {
        Log->push_back({Name, secondTry});
        if (OnCall)
            OnCall();
        if (Handles == Both || (Handles == FirstTry && !secondTry) || (Handles == SecondTry && secondTry))
            m.SetHandled();
    }
};

// A glyph with a fixed request that records its layout calls.
class FixedGlyph : public KVF_Glyph {
public:
    explicit FixedGlyph(KVF_Point natural = KVF_Point(10, 10)) : Natural(natural) {}
    void UpdateMyDesiredSize() override {
        ++SizeUpdates;
        DesiredSize.SetHorizontal(Natural.x, Natural.x, Natural.x);
        DesiredSize.SetVertical(Natural.y, Natural.y, Natural.y);
    }
    void AcceptLayout() override { ++Layouts; }
    // Gives the glyph a rectangle as its parent's layout would, then lays out its children.
    void Place(const KVF_Rectangle &r) {
        BoundingBox = r;
        AcceptLayout();
    }
    KVF_Point Natural;
    int SizeUpdates = 0;
    int Layouts = 0;
};

// A canvas over a 32-bit memory bitmap of one colour (white unless said), clipped to the whole
// bitmap, for pixel checks.
struct BitmapCanvas {
    BitmapCanvas(int width, int height, bool onFocusPath = false, COLORREF background = RGB(255, 255, 255))
        : Pixels(width, height, 32),
          Canvas((EnsureFrameworkInitialized(), Pixels.dc), CreateRectRgn(0, 0, width, height), onFocusPath),
          Background(background) {
        Pixels.fill(background);
        Canvas.UseClippingRegion();
    }

    // Read from the bitmap's bits: GetPixel would answer nothing outside the clipping region.
    KVR_Color At(int x, int y) const {
        const auto *p =
            static_cast<const uint8_t *>(Pixels.bits) + (size_t(Pixels.h - 1 - y) * Pixels.w + x) * 4;
        return KVR_Color(p[2], p[1], p[0]);
    }
    // The smallest rectangle holding every pixel not of the background, or an empty one.
    KVF_Rectangle Ink() const {
        int left = Pixels.w, top = Pixels.h, right = -1, bottom = -1;
        for (int y = 0; y < Pixels.h; ++y)
            for (int x = 0; x < Pixels.w; ++x)
                if (At(x, y).GetPackedValue() != Background) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return right < 0 ? KVF_Rectangle() : KVF_Rectangle(left, top, right - left + 1, bottom - top + 1);
    }

    DibCanvas Pixels;
    KVF_Canvas Canvas;
    COLORREF Background;
};

// Runs a test body at another screen resolution, the metrics refilled for it, then restores the
// standard 96 dots per inch.
struct ScopedScreenDpi {
    explicit ScopedScreenDpi(int dpi) {
        EnsureFrameworkInitialized();
        W32SI_SetScreenDevice(1920, 1080, 32, dpi);
        KVF_ResetMetricsByQueryingSystem();
    }
    ~ScopedScreenDpi() {
        W32SI_SetScreenDevice(1920, 1080, 32, 96);
        KVF_ResetMetricsByQueryingSystem();
    }
};

// ---- Whole programs under the headless display ----
//
// A program test runs a framework program through KVF_Application::WinMain in a child process
// (the initialization stages run once per process): the test builds its client glyphs at stage 4
// and scripts the user with an idle driver that runs one step each time the program would wait.
// The child writes what happened as "TRACE:" followed by ";"-separated events to stderr and exits
// with the program's exit code, which the test's death-test assertion matches.

#include "../../../platform/user/tests/UserTestSupport.h"
#include "KVF_Application.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KV_CommandLine.h"
#include "KV_FatalError.h"
#include "SondrelOwnProcess.h"

#include <cstdio>
#include <unistd.h>

// The test and benchmark frameworks' own options (--gtest_filter, --benchmark_repetitions=5)
// reach the program's command line too: the program reads the process's whole command line.
class TestFrameworkOptionsElement : public KV_CommandLineElement {
public:
    int32_t Parse(TokenArrayType &tokens, int32_t, int32_t index) override {
        const KV_String &text = tokens[index].Text;
        return text.BeginsWith("--gtest") || text.BeginsWith("--benchmark") ? 1 : 0;
    }
};

inline std::string &ProgramTrace() {
    static std::string trace;
    return trace;
}

inline void Note(const std::string &event) {
    ProgramTrace() += event + ";";
}

class TestApplication : public KVF_Application {};

struct ProgramScript {
    int32_t ShowCommand = SW_SHOWNORMAL;
    // Runs at stage 4, when plug-ins set the client.
    std::function<void(KVF_Application &)> AtStage4;
    // Called at the start of every stage with its number; may throw to test start-up failures.
    std::function<void(int32_t)> AtStage;
    std::vector<std::function<void()>> Steps;
};

inline ProgramScript *&CurrentProgramScript() {
    static ProgramScript *script = nullptr;
    return script;
}

inline void TraceStage(KV_InitializationService::StageType stage) {
    ProgramScript *script = CurrentProgramScript();
    Note("stage" + std::to_string(stage));
    if (script->AtStage)
        script->AtStage(stage);
    if (stage == KV_InitializationService::Stage_InitializeGlobal && script->AtStage4)
        script->AtStage4(*KVF_ApplicationInstance);
}

// A program ended by a fatal error still shows how far it came.
inline void WriteTraceOnFatalError(const KV_String &, const KV_String &) {
    std::fprintf(stderr, "TRACE:%sfatal;\n", ProgramTrace().c_str());
}

// In the child: runs the program and leaves with its exit code after writing the trace.
[[noreturn]] inline void RunProgram(ProgramScript &script) {
    setenv("SONDREL_DISPLAY", "headless", 1);
    CurrentProgramScript() = &script;
    static TestFrameworkOptionsElement frameworkOptions;
    KV_InitializationService::Register(&TraceStage);
    KV_ProcessFatalError_RegisterCallbackFun(&WriteTraceOnFatalError);
    TestApplication app;
    usertest::ScriptedDriver driver(script.Steps);
    const int32_t code = app.WinMain(GetModuleHandleA(nullptr), KV_String(), script.ShowCommand);
    Note("exit" + std::to_string(code));
    std::fprintf(stderr, "TRACE:%s\n", ProgramTrace().c_str());
    std::fflush(stderr);
    _exit(code);
}

// Begins a test that runs a whole program in its own process (or in a child forked from it): the
// stages run once in a process, so in a run of many tests it runs alone in a fresh copy of the
// test program, and the tests after it find the framework as it was.
#define RUN_IN_A_FRESH_PROCESS()                                                                             \
    do {                                                                                                     \
        RUN_IN_A_PROCESS_OF_ITS_OWN();                                                                       \
        if (KV_InitializationService::GetMostRecentStageStarted() > 0)                                       \
            GTEST_SKIP() << "the initialization stages already ran in this process";                         \
    } while (0)

inline HWND MainWindowHandle() {
    KVF_Window *w = KVF_ApplicationInstance ? KVF_ApplicationInstance->GetMainWindow() : nullptr;
    return w ? w->GetWindowHandle() : nullptr;
}

// A script step must post or inject something, or the program waits as a user's program would.
inline void KeepGoing() {
    PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
}

inline void CloseMainWindowFromTheCloseBox() {
    PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
}

// The centre of the main window's client area on the screen.
inline POINT MainClientCentre() {
    RECT r{};
    GetClientRect(MainWindowHandle(), &r);
    POINT p{r.right / 2, r.bottom / 2};
    ClientToScreen(MainWindowHandle(), &p);
    return p;
}

// The pixel of the main window's client area at (x, y), 0x00RRGGBB.
inline uint32_t ClientPixel(int x, int y) {
    HWND hwnd = MainWindowHandle();
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    W32SI_GetWindowPixels(hwnd, &pixels, &w, &h);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int px = origin.x - window.left + x, py = origin.y - window.top + y;
    if (px < 0 || py < 0 || px >= w || py >= h)
        return 0xFFFFFFFF;
    return pixels[size_t(py) * size_t(w) + size_t(px)];
}
