// Window geometry through whole programs: nested disabling, full-screen mode toggled back to the
// exact placement (also for a maximized window), the outer size for a client area, and the
// framework's window drags, which follow the mouse live, stay where the last move put them when
// cancelled, and always leave a strip of the window inside the allowed area.

#include "KVFTestSupport.h"

#include "KVF_NullDrawableGlyph.h"
#include "KVF_StandardCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The client: a left press asks for a window move, as a window border's title bar does.
class TitleBarGlyph : public KVF_NullDrawableGlyph {
public:
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        m.SetHandled();
        KVF_ContainerPositionDragRequestNotificationMessage request;
        Dispatch(request);
        Note("drag-returned");
    }
};

ProgramScript GeometryProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script;
    script.AtStage4 = [](KVF_Application &app) { app.SetClient(new TitleBarGlyph); };
    steps.push_back(CloseMainWindowFromTheCloseBox);
    script.Steps = std::move(steps);
    return script;
}

[[noreturn]] void RunGeometryProgram(std::vector<std::function<void()>> steps) {
    ProgramScript script = GeometryProgram(std::move(steps));
    RunProgram(script);
}

KVF_Window &MainWindow() {
    return *KVF_ApplicationInstance->GetMainWindow();
}

std::string RectText(const KV_Rectangle<int32_t> &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A normal (not maximized) window at a known place.
void PlaceNormally() {
    ShowWindow(MainWindowHandle(), SW_RESTORE);
    MainWindow().SetWindowRectangle(KV_Rectangle<int32_t>(100, 80, 600, 400));
    KeepGoing();
}

TEST(KVF_WindowGeometry, DisablingNestsAndAnUnmatchedPopIsReported) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunGeometryProgram(std::vector<std::function<void()>>({[] {
                        KVF_Window &w = MainWindow();
                        const auto state = [] {
                            Note(IsWindowEnabled(MainWindowHandle()) ? "enabled" : "disabled");
                        };
                        w.DisablePush();
                        w.DisablePush();
                        w.DisablePop();
                        state();
                        w.DisablePop();
                        state();
                        const std::string reported = ReportedAssertions([&] { w.DisablePop(); });
                        Note(reported.find("DisableLevel > 0") != std::string::npos ? "reported" : "silent");
                        // The unmatched pop did not leave a debt: one push disables again.
                        w.DisablePush();
                        state();
                        w.DisablePop();
                        KeepGoing();
                    }}));
                })(),
                ::testing::ExitedWithCode(0), "stage7;disabled;enabled;reported;disabled;stage8;");
}

TEST(KVF_WindowGeometry, FullScreenToggledTwiceGivesBackThePlacement) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            static WINDOWPLACEMENT before{};
            const auto toggleTwice = [](const char *name) {
                HWND h = MainWindowHandle();
                before.length = sizeof before;
                GetWindowPlacement(h, &before);
                MainWindow().ToggleFullScreenMode();
                // The client area covers the whole screen; the frame lies beyond it.
                RECT client{};
                GetClientRect(h, &client);
                POINT origin{0, 0};
                ClientToScreen(h, &origin);
                const bool covers = client.right == GetSystemMetrics(SM_CXSCREEN) &&
                                    client.bottom == GetSystemMetrics(SM_CYSCREEN) && origin.x == 0 &&
                                    origin.y == 0;
                Note(std::string(name) + (covers && MainWindow().InFullScreenMode() ? ":covers" : ":short"));
                MainWindow().ToggleFullScreenMode();
                WINDOWPLACEMENT after{};
                after.length = sizeof after;
                GetWindowPlacement(h, &after);
                const bool same = after.showCmd == before.showCmd &&
                                  after.rcNormalPosition.left == before.rcNormalPosition.left &&
                                  after.rcNormalPosition.top == before.rcNormalPosition.top &&
                                  after.rcNormalPosition.right == before.rcNormalPosition.right &&
                                  after.rcNormalPosition.bottom == before.rcNormalPosition.bottom;
                Note(std::string(name) + (same ? ":restored" : ":moved") +
                     (IsZoomed(h) ? ":maximized" : ":normal"));
                KeepGoing();
            };
            RunGeometryProgram(
                std::vector<std::function<void()>>({PlaceNormally, [=] { toggleTwice("normal"); },
                                                    [] {
                                                        ShowWindow(MainWindowHandle(), SW_MAXIMIZE);
                                                        KeepGoing();
                                                    },
                                                    [=] { toggleTwice("maximized"); }}));
        })(),
        ::testing::ExitedWithCode(0),
        "stage7;normal:covers;normal:restored:normal;maximized:covers;maximized:restored:maximized;stage8;");
}

TEST(KVF_WindowGeometry, RequiredSizeAddsTheFrameAndCaption) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    RunGeometryProgram(std::vector<std::function<void()>>({[] {
                        KVF_Window &w = MainWindow();
                        RECT expected{0, 0, 300, 200};
                        AdjustWindowRectEx(&expected, w.Cust_GetWindowStyle(), FALSE,
                                           w.Cust_GetExtendedWindowStyle());
                        const KV_Point<int32_t> size = w.GetRequiredWindowSize(KV_Point<int32_t>(300, 200));
                        const bool grown = size.x > 300 && size.y > 200 + (size.x - 300);
                        Note(size == KV_Point<int32_t>(expected.right - expected.left,
                                                       expected.bottom - expected.top) &&
                                     grown && !w.HasMenu()
                                 ? "frame-and-caption"
                                 : "wrong");
                        KeepGoing();
                    }}));
                })(),
                ::testing::ExitedWithCode(0), "stage7;frame-and-caption;stage8;");
}

TEST(KVF_WindowGeometry, PositionDragFollowsTheMouseAndEscapeLeavesTheLastPlace) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            static POINT press{};
            const auto noteRect = [] {
                Note(RectText(MainWindow().GetWindowRectangle()));
                KeepGoing();
            };
            RunGeometryProgram(std::vector<std::function<void()>>(
                {PlaceNormally,
                 [] {
                     press = POINT{400, 300};
                     W32SI_MovePointer(press.x, press.y);
                     W32SI_PressButton(VK_LBUTTON, TRUE);
                 },
                 [] { W32SI_MovePointer(press.x + 40, press.y + 30); }, noteRect,
                 [] { W32SI_MovePointer(press.x + 50, press.y + 50); }, noteRect,
                 [] { W32SI_TypeKey(VK_ESCAPE); }, noteRect, [] { W32SI_PressButton(VK_LBUTTON, FALSE); }}));
        })(),
        ::testing::ExitedWithCode(0),
        "stage7;140,110,600x400;150,130,600x400;drag-returned;150,130,600x400;stage8;");
}

TEST(KVF_WindowGeometry, PositionDragKeepsAStripInsideTheAllowedArea) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    // The window lies at (100, 80), 600 x 400. Grabbed 5 pixels from its bottom right
                    // corner and thrown far past the top left, it stops with a 16-pixel strip on the work
                    // area. Grabbed near its left edge and thrown right, its left 16 pixels stay; the
                    // screen's bottom edge stops the cursor before the window's top could go further.
                    const auto dragTo = [](POINT press, POINT to) {
                        return std::vector<std::function<void()>>{
                            [=] {
                                W32SI_MovePointer(press.x, press.y);
                                W32SI_PressButton(VK_LBUTTON, TRUE);
                            },
                            [=] { W32SI_MovePointer(to.x, to.y); },
                            [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                            [] {
                                const KV_Rectangle<int32_t> r = MainWindow().GetWindowRectangle();
                                Note(r.x < 0 ? RectText(r)
                                             : std::to_string(r.x) + (r.y <= 1080 - 16 ? ",strip" : ",lost"));
                                PlaceNormally();
                            }};
                    };
                    std::vector<std::function<void()>> steps{PlaceNormally};
                    for (auto &s : dragTo(POINT{695, 475}, POINT{-5000, -5000}))
                        steps.push_back(s);
                    for (auto &s : dragTo(POINT{110, 300}, POINT{9000, 9000}))
                        steps.push_back(s);
                    RunGeometryProgram(steps);
                })(),
                ::testing::ExitedWithCode(0),
                "stage7;drag-returned;-584,-384,600x400;drag-returned;1904,strip;stage8;");
}

} // namespace
