// Polling mode and the blocking download: the input filter message by message, Escape, a whole
// program on the headless display whose user clicks, types and closes while a wait polls, and
// blocking downloads that succeed or fail against a loopback server.

#include "../../KVF/tests/KVFTestSupport.h"

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVF_MessageHooks.h"
#include "KVF_NullDrawableGlyph.h"
#include "KV_Exception.h"
#include "KV_Timer.h"

#include <gtest/gtest.h>

using namespace kvdm_test;

namespace {

// Leaves polling mode whatever a test did.
struct PollingModeTest : testing::Test {
    void TearDown() override { KVDM_DownloadManager::ExitPollingMode(); }
};

TEST_F(PollingModeTest, UserInputIsSwallowedAndEverythingElsePasses) {
    const struct {
        UINT Message;
        bool Swallowed;
    } cases[] = {
        {WM_MOUSEMOVE, true},
        {WM_LBUTTONDOWN, true},
        {WM_RBUTTONUP, true},
        {WM_MOUSEWHEEL, true},
        {WM_NCLBUTTONDOWN, true},
        {WM_NCMOUSEMOVE, false},
        {WM_NCMBUTTONDBLCLK, true},
        {0xAA, false},
        {WM_KEYDOWN, true},
        {WM_KEYUP, true},
        {WM_CHAR, true},
        {WM_SYSKEYDOWN, true},
        {WM_SYSKEYUP, true},
        {WM_SYSCHAR, true},
        {WM_DEADCHAR, false},
        {WM_COMMAND, true},
        {WM_SYSCOMMAND, true},
        {WM_PAINT, false},
        {WM_TIMER, false},
        {WM_SIZE, false},
        {WM_MOUSEWHEEL + 1, false},
    };
    for (const auto &c : cases) {
        MSG msg{};
        msg.message = c.Message;
        msg.wParam = 'A';
        EXPECT_FALSE(KVF_ProcessRawHooks(msg)) << std::hex << c.Message;
        KVDM_DownloadManager::EnterPollingMode();
        EXPECT_EQ(KVF_ProcessRawHooks(msg), c.Swallowed) << std::hex << c.Message;
        KVDM_DownloadManager::ExitPollingMode();
    }
}

TEST_F(PollingModeTest, EnteringTwiceInstallsOneHookAndLeavingTwiceIsHarmless) {
    MSG click{};
    click.message = WM_LBUTTONDOWN;
    KVDM_DownloadManager::EnterPollingMode();
    KVDM_DownloadManager::EnterPollingMode();
    EXPECT_TRUE(KVF_ProcessRawHooks(click));
    KVDM_DownloadManager::ExitPollingMode();
    EXPECT_FALSE(KVF_ProcessRawHooks(click));
    KVDM_DownloadManager::ExitPollingMode();
    EXPECT_FALSE(KVF_AnyRawHooksInstalled());
}

TEST_F(PollingModeTest, EscapeLeavesPollingModeAndTheNextUpdateThrowsOperationCanceled) {
    KVDM_DownloadManager::EnterPollingMode();
    MSG escape{};
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    EXPECT_TRUE(KVF_ProcessRawHooks(escape));
    EXPECT_FALSE(KVF_AnyRawHooksInstalled());
    try {
        KVDM_DownloadManager::PollingUpdate();
        ADD_FAILURE() << "no cancel";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Operation Canceled");
        EXPECT_EQ(Str(e.GetDescription()), "Operation Canceled");
    }
    // The cancel is thrown once.
    EXPECT_NO_THROW(KVDM_DownloadManager::PollingUpdate());
}

// ---- A whole program whose user acts while a wait polls ----

class InputProbe : public KVF_NullDrawableGlyph {
public:
    void DrawSelf(KVF_Canvas &) override { ++Paints; }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool secondTry) override {
        if (!secondTry) {
            ++Clicks;
            m.SetHandled();
        }
    }
    void HandleKey(KVF_DownKeyMessage &, bool secondTry) override {
        if (!secondTry)
            ++Keys;
    }
    int Paints = 0, Clicks = 0, Keys = 0;
};

InputProbe *Probe = nullptr;
int Ticks = 0;

void Poll(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        w32hl::ClockAdvanceBy(25);
        KVDM_DownloadManager::PollingUpdate();
    }
}

// Each click a second after the last, so that no two make a double click.
void Click() {
    w32hl::ClockAdvanceBy(1000);
    const POINT c = MainClientCentre();
    W32SI_Click(c.x, c.y, VK_LBUTTON);
}

// What reached the window since the last call.
std::string Reached() {
    const std::string text =
        "clicks=" + std::to_string(Probe->Clicks) + ",keys=" + std::to_string(Probe->Keys > 0) +
        ",painted=" + std::to_string(Probe->Paints > 0) + ",ticked=" + std::to_string(Ticks > 0) +
        ",open=" + std::to_string(IsWindow(MainWindowHandle()) != FALSE);
    Probe->Paints = Probe->Clicks = Probe->Keys = Ticks = 0;
    return text;
}

TEST(PollingModeProgram, InputIsShutOutWhileTimersAndPaintingGoOnAndEscapeCancels) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        Probe = new InputProbe;
                        app.SetClient(Probe);
                    };
                    script.Steps = {[] {
                                        KV_Timer timer(KV_ElapsedTime(50), KV_TimerCallback([] { ++Ticks; }));
                                        Reached();
                                        KVDM_DownloadManager::EnterPollingMode();
                                        KVDM_DownloadManager::EnterPollingMode();
                                        Click();
                                        W32SI_TypeKey('A');
                                        PostMessageA(MainWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
                                        InvalidateRect(MainWindowHandle(), nullptr, FALSE);
                                        Poll(8);
                                        Note("polling:" + Reached());
                                        // One hook was installed: leaving once lets the user in.
                                        KVDM_DownloadManager::ExitPollingMode();
                                        Click();
                                        W32SI_TypeKey('A');
                                        Poll(8);
                                        Note("after:" + Reached());
                                        KVDM_DownloadManager::EnterPollingMode();
                                        W32SI_PressKey(VK_ESCAPE, TRUE);
                                        try {
                                            Poll(8);
                                            Note("not-canceled");
                                        } catch (const KV_Exception &e) {
                                            Note("canceled:" + Str(e.GetName()));
                                        }
                                        W32SI_PressKey(VK_ESCAPE, FALSE);
                                        Reached();
                                        Click();
                                        Poll(4);
                                        Note("left:" + Reached());
                                        KeepGoing();
                                    },
                                    CloseMainWindowFromTheCloseBox};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0),
                "polling:clicks=0,keys=0,painted=1,ticked=1,open=1;"
                "after:clicks=1,keys=1,painted=[01],ticked=1,open=1;"
                "canceled:Operation Canceled;"
                "left:clicks=1,");
}

// ---- The blocking download ----

// The process's download manager and its timers live for the whole test program, so the timer
// window is made once; the application object lets the blocking download spin the message loop.
class BlockingDownloadTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool timerWindowMade = false;
        using IS = KV_InitializationService;
        if (!timerWindowMade && IS::GetMostRecentStageCompleted() < IS::Stage_InitializeTranslationUnit) {
            KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
            KV_Timer_InitializationServiceCallback(IS::Stage_InitializeTranslationUnit);
        }
        timerWindowMade = true;
    }

    // The exception the blocking download of the URL throws, or a failure.
    static KV_Exception FailureOf(const KV_String &url) {
        try {
            KVDM_DownloadTarget_Blocking(url);
        } catch (const KV_Exception &e) {
            return e;
        }
        ADD_FAILURE() << "no exception for " << Str(url);
        return KV_Exception("", "");
    }
    // True once the manager holds no download: every handle was closed.
    static bool AllClosed() {
        return PumpUntil([] { return !KVDM_GetDownloadManager().GetDownloadHandleIterator().IsValid(); });
    }

    ApplicationObject App;
    IdleClockFollowsRealTime Clock;
};

TEST_F(BlockingDownloadTest, ReturnsTheResourceAndClosesItsHandle) {
    LoopbackHttpServer server([](const LoopbackRequest &r) {
        return r.Path == "/data" ? Reply(200, std::string("bytes\0and more", 14)) : Reply(404, "");
    });
    EXPECT_EQ(Str(KVDM_DownloadTarget_Blocking(server.URL("/data"))), std::string("bytes\0and more", 14));
    EXPECT_TRUE(AllClosed());
}

TEST_F(BlockingDownloadTest, FailuresThrowThePhraseAndTheURLAndCloseTheHandle) {
    LoopbackHttpServer server(
        [](const LoopbackRequest &r) { return r.Path == "/same" ? Reply(304, "") : Reply(404, "missing"); });
    const struct {
        KV_String URL;
        std::string Name;
    } cases[] = {
        // Nothing listens on port 1 of the loopback address: libcurl's own text.
        {"http://127.0.0.1:1/x", "Couldn't connect to server"},
        {"ftp://127.0.0.1/x", "Error in URL - Transfer scheme \"ftp\" not supported"},
        {server.URL("/gone"), "404 - File not found"},
        // A not-modified answer brings no data: it fails rather than waiting for ever.
        {server.URL("/same"), "304 - Not modified"},
    };
    for (const auto &c : cases) {
        const KV_Exception e = FailureOf(c.URL);
        EXPECT_EQ(Str(e.GetName()), c.Name) << Str(c.URL);
        const std::string description = Str(e.GetDescription());
        EXPECT_EQ(description.substr(description.find("\nTarget URL =\n")), "\nTarget URL =\n" + Str(c.URL));
        EXPECT_TRUE(AllClosed()) << Str(c.URL);
    }
}

TEST_F(BlockingDownloadTest, AMessageLoopThatCannotGoOnThrowsAndClosesTheHandle) {
    LoopbackHttpServer server([](const LoopbackRequest &) { return Reply(200, "late"); });
    PostQuitMessage(3);
    const KV_Exception e = FailureOf(server.URL("/r"));
    EXPECT_EQ(Str(e.GetName()), "Error spinning message loop");
    // The quit is left for the program's own loop, which takes it before anything else runs.
    MSG quit{};
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
    EXPECT_TRUE(AllClosed());
}

} // namespace
