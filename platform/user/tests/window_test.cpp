// Windows and the message queue: the message loop with its quit message, filters, sent and posted
// messages, creation and destruction messages, the window list the child-process code walks,
// window longs and properties, and the errors of handles that name no window.

#include "UserTestSupport.h"

#include <functional>
#include <thread>

namespace {

using namespace usertest;

// Drives the message queue and the window functions directly, in one process, and checks results,
// last errors and the messages that window procedures receive. MakeWindow gives windows whose
// procedure is RecordingProc; what it receives is read back through Log(), or through Only() for a
// single message. Creating a window logs messages too, so a test that counts later ones clears the
// log after its setup. Two procedures defined here answer some messages themselves and pass the
// rest to RecordingProc. The last error is set to 0 before a call whose error code matters, so
// that a stale code cannot pass for its result.
class Windows : public UserTest {};

TEST_F(Windows, TheLoopTakesPostedMessagesInOrderThenTheQuitMessage) {
    HWND hwnd = MakeWindow();
    // Drops the messages of the window's creation; the count of two further down holds only for an
    // empty log.
    Log().clear();
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 1, 10, 20));
    // The quit request is kept apart from the posted messages and is given out once none of them
    // is left, so its place between the posts does not matter. The 3 comes back as the wParam of
    // WM_QUIT.
    PostQuitMessage(3);
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER + 2, 0, 0)); // posted after the quit, still delivered first
    ASSERT_TRUE(PostMessageA(nullptr, WM_APP, 1, 0));   // a message for the thread, not a window

    MSG m;
    std::vector<UINT> seen;
    BOOL r;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error. Testing for > 0 ends the loop on
    // both, where a plain truth test would go on for ever on -1; the checks after the loop tell
    // which it was.
    while ((r = GetMessageA(&m, nullptr, 0, 0)) > 0) {
        seen.push_back(m.message);
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    EXPECT_EQ(r, FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_APP}));
    ASSERT_EQ(Log().size(), 2u); // the thread message reached no window procedure
    EXPECT_EQ(Log()[0].wParam, 10u);
    EXPECT_EQ(Log()[0].lParam, 20);

    // The quit message is given once; afterwards an empty queue with no timer cannot wait forever.
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_POSSIBLE_DEADLOCK);
}

TEST_F(Windows, PeekHonoursWindowAndRangeFiltersAndLeavesWhatItDoesNotRemove) {
    HWND a = MakeWindow();
    HWND b = MakeWindow();
    ASSERT_TRUE(PostMessageA(a, WM_USER + 5, 0, 0));
    ASSERT_TRUE(PostMessageA(b, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 2, 0, 0));

    MSG m;
    // The message for a is older, yet the filter passes over it. PM_NOREMOVE leaves b's message in
    // place, and the last successful peek of this test depends on that.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)); // thread messages only
    EXPECT_EQ(m.message, WM_USER + 2);
    // What is left is WM_USER + 5 for a and WM_USER + 1 for b. The range 6 to 9 matches neither; 3
    // to 9 matches a's alone, although it reaches past it.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER + 6, WM_USER + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    // Without filters the one message left is b's, the one that was looked at first and not
    // removed.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

// Answers WM_USER with a value computed from wParam, 20 giving 41, so that the sender can see the
// result is the procedure's own. WM_CREATE is refused with -1 when the creator passed any
// parameter: the pointer decides, not what it points to. Neither message gets to RecordingProc, so
// neither is logged.
LRESULT CALLBACK AnswersProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return LRESULT(wParam * 2 + 1);
    if (message == WM_CREATE)
        return reinterpret_cast<const CREATESTRUCTA *>(lParam)->lpCreateParams ? -1 : 0;
    return RecordingProc(hwnd, message, wParam, lParam);
}

TEST_F(Windows, SentMessagesAnswerAtOnceAndACreationRefusedLeavesNoWindow) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = AnswersProc;
    wc.lpszClassName = "Answers";
    ATOM atom = RegisterClassA(&wc);
    ASSERT_NE(atom, 0);
    HWND hwnd =
        CreateWindowExA(0, MAKEINTATOM(atom), "By atom", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 20, 0), 41);
    char name[32];
    // The length returned leaves out the terminating NUL: "Answers" has 7 letters.
    EXPECT_EQ(GetClassNameA(hwnd, name, sizeof name), 7);
    EXPECT_STREQ(name, "Answers");

    int refuse = 1;
    Log().clear();
    // The class is found under "answers" as well, since class names ignore case. The address of
    // refuse makes WM_CREATE return -1; the window, which exists by then, has to be taken down
    // again, and the caller gets null.
    EXPECT_EQ(CreateWindowExA(0, "answers", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &refuse), nullptr);
    EXPECT_EQ(Only(WM_NCDESTROY).size(), 1u);
    // WM_NCDESTROY is the last message a window gets, for a refused one as well.
    EXPECT_EQ(Log().back().message, WM_NCDESTROY);
    int windows = 0;
    // The comma expression counts the window and then yields TRUE, which keeps the enumeration
    // going. The first window is the one expected to remain.
    EnumWindows([](HWND, LPARAM count) { return ++*reinterpret_cast<int *>(count), TRUE; },
                reinterpret_cast<LPARAM>(&windows));
    EXPECT_EQ(windows, 1);
}

TEST_F(Windows, ClassesAreNamedOnceIgnoringCase) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "KVTIMWNC";
    ASSERT_NE(RegisterClassA(&wc), 0);
    // The structure is used again with just the name changed, so case is the one difference
    // between the two registrations.
    wc.lpszClassName = "kvtimwnc";
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(Windows, CreationAndDestructionMessagesComeInTreeOrder) {
    HWND owner = MakeWindow("Tree", 0, nullptr, "Owner");
    HWND parent = MakeWindow("Tree", WS_VISIBLE, nullptr, "Parent");
    HWND child = MakeWindow("Tree", WS_CHILD | WS_VISIBLE, parent);
    HWND grandchild = MakeWindow("Tree", WS_CHILD, child);
    // An owner is a top-level window. Given a child as its parent, the popup is owned by the
    // top-level window that child lies in, here going from grandchild through child to parent.
    HWND owned = MakeWindow("Tree", WS_POPUP, grandchild); // owned by the top-level window above it
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), child);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(owner, child));
    // A window counts as visible when it and all its parents have WS_VISIBLE. The child and its
    // parent have it; the grandchild was made without it.
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowVisible(grandchild));

    // One for each of the five windows made above, owned popup included.
    EXPECT_EQ(Only(WM_NCCREATE).size(), 5u);
    EXPECT_EQ(Only(WM_CREATE).size(), 5u);

    Log().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received &r : Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.hwnd, r.message);
    // The owned popup goes first and completely. Then WM_DESTROY runs down the tree from the
    // parent, while its children still exist, and WM_NCDESTROY runs back up from the grandchild,
    // so that a parent is finished last.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {parent, WM_DESTROY},  {child, WM_DESTROY},
        {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_TRUE(IsWindow(owner));
}

TEST_F(Windows, PostedMessagesOfADestroyedWindowAreDropped) {
    HWND hwnd = MakeWindow();
    ASSERT_TRUE(PostMessageA(hwnd, WM_USER, 0, 0));
    ASSERT_TRUE(DestroyWindow(hwnd));
    MSG m;
    // The peek has no filter, so FALSE means that nothing at all is left in the thread's queue.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Windows, MessagesGoToTheQueueOfTheThreadThatMadeTheWindow) {
    HWND hwnd = MakeWindow();
    // Each result starts as the opposite of what is expected, so a value that was not stored fails
    // its check.
    BOOL posted = FALSE, sawOnOtherThread = TRUE;
    UINT_PTR timerOnOtherThread = 1;
    DWORD timerError = 0;
    std::thread other([&] {
        posted = PostMessageA(hwnd, WM_USER + 9, 0, 0);
        MSG m;
        // A peek looks at the calling thread's own queue, so the message just posted must not turn
        // up here.
        sawOnOtherThread = PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        timerOnOtherThread = SetTimer(hwnd, 1, 100, nullptr);
        // The last error is kept per thread and has to be read on the one where SetTimer failed.
        timerError = GetLastError();
    });
    // The join comes before the checks: it makes the other thread's writes visible here and ends
    // its use of the locals it captured by reference.
    other.join();
    EXPECT_TRUE(posted);
    EXPECT_FALSE(sawOnOtherThread);
    EXPECT_EQ(timerOnOtherThread, 0u);
    EXPECT_EQ(timerError, ERROR_ACCESS_DENIED);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 9);
    EXPECT_EQ(m.hwnd, hwnd);
}

// What the child-process code does to end a child gracefully: post WM_CLOSE to each top-level
// window whose process is the child's. Here every window belongs to this process.
struct CloseRequest {
    DWORD process;
    // Windows in the order they were enumerated, from the top down.
    std::vector<HWND> posted;
};

// The lParam carries the CloseRequest through EnumWindows. The close is posted, not sent, so no
// window is destroyed while the enumeration is still walking the list. TRUE is returned for
// windows of other processes as well, because FALSE would stop the walk at the first of them.
BOOL CALLBACK PostCloseToWindowsOf(HWND hwnd, LPARAM lParam) {
    auto *request = reinterpret_cast<CloseRequest *>(lParam);
    DWORD process = 0;
    if (GetWindowThreadProcessId(hwnd, &process) && process == request->process) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        request->posted.push_back(hwnd);
    }
    return TRUE;
}

TEST_F(Windows, EnumerationSeesThisProcessesTopLevelWindowsOnly) {
    HWND first = MakeWindow("Listed", 0, nullptr, "First");
    HWND second = MakeWindow("Listed", 0, nullptr, "Second");
    // A child window of the same class and process; it must be missing from the list below, which
    // holds top-level windows only.
    MakeWindow("Listed", WS_CHILD, second);

    // Any id other than this process's own will do: no window may match it and nothing is posted,
    // which leaves both windows for the second pass.
    CloseRequest otherProcess{GetCurrentProcessId() + 1, {}};
    EXPECT_TRUE(EnumWindows(PostCloseToWindowsOf, reinterpret_cast<LPARAM>(&otherProcess)));
    EXPECT_TRUE(otherProcess.posted.empty());

    CloseRequest ours{GetCurrentProcessId(), {}};
    EXPECT_TRUE(EnumWindows(PostCloseToWindowsOf, reinterpret_cast<LPARAM>(&ours)));
    EXPECT_EQ(ours.posted, (std::vector<HWND>{second, first})); // the newest is on top
    char title[8];
    EXPECT_EQ(GetWindowTextA(second, title, sizeof title), 6);
    EXPECT_STREQ(title, "Second");
    EXPECT_EQ(GetWindowTextA(second, title, 4), 3); // cut to the buffer, with its NUL
    EXPECT_STREQ(title, "Sec");

    // This test has no message loop. Advancing the clock by 0 lets the two posted WM_CLOSE
    // messages be handled without any time passing.
    W32SI_AdvanceVirtualClock(0); // the default procedure closes a window by destroying it
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
}

// Stands in front of RecordingProc: it answers WM_USER with 77 and forwards the rest through
// CallWindowProcA, as a subclass does with the procedure it replaced.
LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return 77;
    return CallWindowProcA(RecordingProc, hwnd, message, wParam, lParam);
}

TEST_F(Windows, WindowLongsAndPropertiesKeepTheirValues) {
    HWND hwnd = MakeWindow();
    SetLastError(0);
    // The value needs more than 32 bits, so reading it back whole shows that nothing was cut to a
    // LONG.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0x12345678abcLL), 0);
    EXPECT_EQ(GetLastError(), 0u); // a previous value of 0 is no failure
    EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0x12345678abcLL);
    // A LONG takes four bytes, so offset 12 uses bytes 12 to 15 and is the last that fits in 16.
    // Offset 13 would need byte 16.
    EXPECT_EQ(SetWindowLongA(hwnd, 12, -5), 0); // the class's extra bytes
    EXPECT_EQ(GetWindowLongA(hwnd, 12), -5);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(hwnd, 13), 0); // past the 16 extra bytes
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(hwnd, GWLP_WNDPROC), 0); // an address does not fit in 32 bits
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

    // The call hands back the procedure that was in place. WM_USER is then sent to see that the
    // new one is in effect.
    EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)),
              reinterpret_cast<LONG_PTR>(RecordingProc));
    EXPECT_EQ(SendMessageA(hwnd, WM_USER, 0, 0), 77);

    int value = 0;
    // The property holds the bare pointer, and its name ignores case in all three calls. Removing
    // it returns the pointer, after which the name yields null.
    ASSERT_TRUE(SetPropA(hwnd, "Owner", &value));
    EXPECT_EQ(GetPropA(hwnd, "OWNER"), &value);
    EXPECT_EQ(RemovePropA(hwnd, "owner"), &value);
    EXPECT_EQ(GetPropA(hwnd, "Owner"), nullptr);
}

TEST_F(Windows, AHandleThatNamesNoWindowFailsWithInvalidWindowHandle) {
    HWND destroyed = MakeWindow();
    ASSERT_TRUE(DestroyWindow(destroyed));
    MSG m;
    DWORD process = 1;
    char text[4];
    // Each entry returns true when its function gave its own failure value, mostly 0 or FALSE but
    // -1 for GetMessageA. That leaves the loop below one check for all of them.
    const std::vector<std::pair<const char *, std::function<bool(HWND)>>> calls = {
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h) == FALSE; }},
        {"SetTimer", [](HWND h) { return SetTimer(h, 1, 100, nullptr) == 0; }},
        {"KillTimer", [](HWND h) { return KillTimer(h, 1) == FALSE; }},
        {"PostMessage", [](HWND h) { return PostMessageA(h, WM_USER, 0, 0) == FALSE; }},
        {"SendMessage", [](HWND h) { return SendMessageA(h, WM_USER, 0, 0) == 0; }},
        {"GetMessage", [&](HWND h) { return GetMessageA(&m, h, 0, 0) == -1; }},
        {"PeekMessage", [&](HWND h) { return PeekMessageA(&m, h, 0, 0, PM_REMOVE) == FALSE; }},
        {"GetWindowThreadProcessId",
         [&](HWND h) { return GetWindowThreadProcessId(h, &process) == 0 && process == 0; }},
        {"GetWindowText", [&](HWND h) { return GetWindowTextA(h, text, 4) == 0; }},
        {"SetWindowText", [](HWND h) { return SetWindowTextA(h, "x") == FALSE; }},
        {"SetWindowLongPtr", [](HWND h) { return SetWindowLongPtrA(h, GWLP_USERDATA, 1) == 0; }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) == FALSE; }},
        {"OpenClipboard", [](HWND h) { return OpenClipboard(h) == FALSE; }},
        {"MessageBox", [](HWND h) { return MessageBoxA(h, "text", "caption", MB_OK) == 0; }},
    };
    // Two kinds of bad handle: one that did name a window and one made up from a number.
    for (HWND bad : {destroyed, reinterpret_cast<HWND>(0x4242)}) {
        for (const auto &[name, call] : calls) {
            SetLastError(0);
            EXPECT_TRUE(call(bad)) << name;
            EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE) << name;
        }
    }
    EXPECT_TRUE(W32SI_GetMessageBoxRecords().empty()); // no box was shown for a bad owner
}

} // namespace
