#pragma once
// What the control tests share: a root glyph whose window has the focus (for trees outside a
// window), a container that places its children at given rectangles and records the
// notifications that reach it, and a runner that plays a whole program in the test's own process
// (one of its own) so that its results are checked with ordinary assertions.

#include "KVFTestSupport.h"
#include "KVF_ButtonGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The root of a tree whose window has the keyboard focus, at the client area's origin.
class FocusRoot : public KVF_Glyph {
public:
    FocusRoot() { BoundingBox = KVF_Rectangle(0, 0, 400, 300); }
    bool WindowHasFocus() const override { return true; }
};

// A short name of a notification, with the name of the glyph it came from.
inline std::string DescribeNotification(KVF_NotificationMessage &m) {
    if (auto *up = dynamic_cast<KVF_ButtonUpNotificationMessage *>(&m))
        return "up" + std::to_string(up->GetButton()->GetState());
    if (dynamic_cast<KVF_ButtonDownNotificationMessage *>(&m))
        return "down";
    if (dynamic_cast<KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage *>(&m))
        return "indicators";
    if (dynamic_cast<KVF_ControlChangeNotificationMessage *>(&m))
        return "change";
    return "";
}

// Places child i at Places[i] and records, in Log, the notifications that reach it on their way
// up (first try), with the time on the display clock.
class PlacingRecorder : public KVF_DrawableGlyph {
public:
    void Add(KVF_Glyph *child, const KVF_Rectangle &place) {
        AddChild(child);
        Places.push_back(place);
    }
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(400, 10, 0x20000000);
        DesiredSize.SetVertical(300, 10, 0x20000000);
    }
    void AcceptLayout() override {
        size_t i = 0;
        for (KVF_Glyph *c = GetFirstChild(); c && i < Places.size(); c = GetNextChild(c), ++i)
            LayoutChild(c, Places[i]);
    }
    void DrawSelf(KVF_Canvas &canvas) override {
        canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    }
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        const std::string what = DescribeNotification(m);
        if (what.empty())
            return;
        Log.push_back(what);
        Times.push_back(W32SI_GetTickCount());
        if (OnNotification)
            OnNotification(m);
    }

    std::vector<KVF_Rectangle> Places;
    std::vector<std::string> Log;
    std::vector<DWORD> Times;
    std::function<void(KVF_NotificationMessage &)> OnNotification;
};

inline std::string Joined(const std::vector<std::string> &items) {
    std::string out;
    for (const std::string &s : items)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

// Runs a program whose client the factory makes, with one step per idle wait, and answers its
// exit code; the window is closed after the last step. The program's shut-down leaves nothing a
// later test could use, so it runs only in a process of the test's own (RUN_IN_A_FRESH_PROCESS) or
// in a child forked from the test program.
inline int32_t RunProgramHere(std::function<KVF_Glyph *()> makeClient,
                              std::vector<std::function<void()>> steps) {
    if (!sondrel_test::RunsAloneInItsProcess() && getpid() == sondrel_test::TestProgramProcess) {
        ADD_FAILURE() << "a whole program shares its process with other tests: begin the test with "
                         "RUN_IN_A_FRESH_PROCESS()";
        return -1;
    }
    setenv("SONDREL_DISPLAY", "headless", 1);
    static ProgramScript script;
    script.AtStage4 = [makeClient](KVF_Application &app) { app.SetClient(makeClient()); };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    CurrentProgramScript() = &script;
    static TestFrameworkOptionsElement frameworkOptions;
    KV_InitializationService::Register(&TraceStage);
    TestApplication app;
    usertest::ScriptedDriver driver(script.Steps);
    return app.WinMain(GetModuleHandleA(nullptr), KV_String(), script.ShowCommand);
}

// A point of the main window's client area on the screen.
inline POINT ClientToScreenPoint(int x, int y) {
    POINT p{x, y};
    ClientToScreen(MainWindowHandle(), &p);
    return p;
}

inline void MovePointerInClient(int x, int y) {
    const POINT p = ClientToScreenPoint(x, y);
    W32SI_MovePointer(p.x, p.y);
}

// The centre of a rectangle of the client area.
inline KVF_Point Centre(const KVF_Rectangle &r) {
    return KVF_Point(r.x + r.width / 2, r.y + r.height / 2);
}

inline void LetTimePass(DWORD ms) {
    W32SI_AdvanceVirtualClock(ms);
    KeepGoing();
}
