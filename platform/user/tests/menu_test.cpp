// The modal menu loop of the menu bar and of TrackPopupMenu, driven by injected input from an
// idle driver: what opens it, the owner's messages in Windows' order, arrows, Enter, Escape,
// mnemonics and clicks, grayed items, the WM_COMMAND posted after the loop has closed, and the
// timers and painting that go on while a menu is open.

#include "UserTestSupport.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "w32_gdi_functions.h"

namespace {

using namespace usertest;

constexpr UINT kOpen = 101, kSave = 102, kExit = 103, kCopy = 201;

bool IsMenuMessage(UINT m) {
    switch (m) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_COMMAND:
        return true;
    default:
        return false;
    }
}

class Menus : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, kOpen, "&Open\tCtrl+O");
        AppendMenuA(file, MF_STRING | MF_GRAYED, kSave, "&Save");
        AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(file, MF_STRING | MF_CHECKED, kExit, "E&xit");
        edit = CreatePopupMenu();
        AppendMenuA(edit, MF_STRING, kCopy, "&Copy");
        bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, UINT_PTR(file), "&File");
        AppendMenuA(bar, MF_POPUP, UINT_PTR(edit), "&Edit");
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "MenuOwner";
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "MenuOwner", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                nullptr, bar, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        Run(); // the first paint
        Log().clear();
    }

    POINT BarItem(int index) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(owner, bar, UINT(index), &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    static POINT PopupItem(HMENU menu, int index) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(nullptr, menu, UINT(index), &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Runs the program's message loop until nothing more can come.
    static void Run() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }

    // The menu messages the owner received, as (message, wParam, lParam).
    std::vector<Received> MenuMessages() const {
        std::vector<Received> out;
        for (const Received &r : Log())
            if (r.hwnd == owner && IsMenuMessage(r.message))
                out.push_back(r);
        return out;
    }

    static std::vector<UINT> Kinds(const std::vector<Received> &messages) {
        std::vector<UINT> out;
        for (const Received &r : messages)
            out.push_back(r.message);
        return out;
    }

    HMENU file = nullptr, edit = nullptr, bar = nullptr;
    HWND owner = nullptr;
};

TEST_F(Menus, AClickOnTheBarThenArrowsAndEnterChooseAnItem) {
    ScriptedDriver driver({
        [] { W32SI_TypeKey(VK_DOWN); },   // Open
        [] { W32SI_TypeKey(VK_DOWN); },   // Save (grayed, but it can be highlighted)
        [] { W32SI_TypeKey(VK_RETURN); }, // nothing: a grayed item cannot be chosen
        [&] {
            const RECT shot = {90, 90, 520, 420};
            W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/menu_open.png").c_str(), &shot);
            W32SI_TypeKey(VK_UP); // Open
        },
        [] { W32SI_TypeKey(VK_RETURN); },
    });
    const POINT p = BarItem(0);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    Run();
    const std::vector<Received> got = MenuMessages();
    EXPECT_EQ(Kinds(got), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP,
                                             WM_MENUSELECT, WM_MENUSELECT, WM_MENUSELECT, WM_MENUSELECT,
                                             WM_EXITMENULOOP, WM_COMMAND}));
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(got[1].wParam, WPARAM(bar));
    EXPECT_EQ(LOWORD(got[2].wParam), 0) << "the bar item by its position";
    EXPECT_TRUE(HIWORD(got[2].wParam) & MF_POPUP);
    EXPECT_EQ(got[3].wParam, WPARAM(file));
    EXPECT_EQ(LOWORD(got[4].wParam), kOpen);
    EXPECT_EQ(LOWORD(got[5].wParam), kSave);
    EXPECT_TRUE(HIWORD(got[5].wParam) & MF_GRAYED);
    EXPECT_EQ(LOWORD(got[6].wParam), kOpen);
    EXPECT_EQ(got[7].wParam, MAKEWPARAM(0, 0xFFFF)) << "the closing select";
    EXPECT_EQ(got[7].lParam, 0);
    EXPECT_EQ(LOWORD(got[9].wParam), kOpen);
    EXPECT_EQ(driver.StepsRun(), 5u);
}

TEST_F(Menus, AltAndAMnemonicOpenTheDropDownAndEscapeEndsWithoutACommand) {
    ScriptedDriver driver({
        [] { W32SI_TypeKey(VK_ESCAPE); }, // closes the drop-down, the bar stays selected
        [] { W32SI_TypeKey(VK_ESCAPE); }, // ends the loop
    });
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('E');
    W32SI_PressKey(VK_MENU, FALSE);
    Run();
    const std::vector<Received> got = MenuMessages();
    EXPECT_EQ(Kinds(got), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP,
                                             WM_MENUSELECT, WM_MENUSELECT, WM_EXITMENULOOP}));
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(LOWORD(got[2].wParam), 1) << "Edit, by its mnemonic";
    EXPECT_EQ(got[3].wParam, WPARAM(edit));
    EXPECT_EQ(LOWORD(got[4].wParam), kCopy) << "the first item is highlighted";
}

// Alt pressed and let go alone enters the menu bar; with another key between (Alt+Down on a
// drop-down) it does not, even where the window takes that key itself and never hands it to the
// default window procedure.
TEST_F(Menus, AltEntersTheMenuBarOnlyWhenPressedAlone) {
    SetWindowLongPtrA(owner, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                          if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && wParam != VK_MENU)
                              return LRESULT(0); // the drop-down opens its list
                          return RecordingProc(hwnd, message, wParam, lParam);
                      }));
    const struct {
        UINT Between; // a key typed while Alt is held; 0 for none
        bool MenuLoop;
    } cases[] = {{0, true}, {VK_DOWN, false}, {VK_RIGHT, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Between);
        Log().clear();
        // The bar entered waits for a key: Escape leaves it.
        ScriptedDriver driver({[] { W32SI_TypeKey(VK_ESCAPE); }});
        W32SI_PressKey(VK_MENU, TRUE);
        if (c.Between)
            W32SI_TypeKey(c.Between);
        W32SI_PressKey(VK_MENU, FALSE);
        Run();
        const std::vector<UINT> kinds = Kinds(MenuMessages());
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), UINT(WM_ENTERMENULOOP)), c.MenuLoop ? 1 : 0);
        EXPECT_EQ(driver.StepsRun(), c.MenuLoop ? 1u : 0u);
    }
}

// Alt+F, Escape leaves the bar selected; a shortcut then (Ctrl+O) is no menu key: the loop ends
// without a command and the window with the focus receives the key, as without the menu.
TEST_F(Menus, AShortcutWhileTheBarIsSelectedEndsTheMenuAndReachesTheWindow) {
    // The window notes whether Ctrl was down as it processed the O key.
    static bool controlWithO = false;
    controlWithO = false;
    SetWindowLongPtrA(owner, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
                          if (message == WM_KEYDOWN && wParam == 'O')
                              controlWithO = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
                          return RecordingProc(hwnd, message, wParam, lParam);
                      }));
    ScriptedDriver driver({
        [] { W32SI_TypeKey(VK_ESCAPE); },
        [] {
            W32SI_PressKey(VK_CONTROL, TRUE);
            W32SI_TypeKey('O');
            W32SI_PressKey(VK_CONTROL, FALSE);
        },
    });
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('F');
    W32SI_PressKey(VK_MENU, FALSE);
    Run();
    const std::vector<UINT> kinds = Kinds(MenuMessages());
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), WM_EXITMENULOOP) << "no command";
    bool exited = false, shortcut = false;
    for (const Received &r : Log()) {
        exited |= r.hwnd == owner && r.message == WM_EXITMENULOOP;
        shortcut |= exited && r.hwnd == owner && r.message == WM_KEYDOWN && r.wParam == 'O';
    }
    EXPECT_TRUE(shortcut) << "O reached the window after the menu closed";
    EXPECT_TRUE(controlWithO) << "with Ctrl down";
    EXPECT_EQ(driver.StepsRun(), 2u);
}

// Two items of a drop-down that share a mnemonic take turns at its key, each press selecting the
// next of them after the item selected (the drop-down opens on its first item), round again to
// the first; Enter runs the one selected. A mnemonic of one item still runs it at once.
TEST_F(Menus, ItemsSharingAMnemonicTakeTurnsAndEnterRunsTheSelectedOne) {
    constexpr UINT kSound = 201, kOptions = 202, kAbout = 203;
    HMENU tools = CreatePopupMenu();
    AppendMenuA(tools, MF_STRING, kSound, "Sound &Absorption...");
    AppendMenuA(tools, MF_STRING, kOptions, "&Application Options...");
    AppendMenuA(tools, MF_STRING, kAbout, "A&bout");
    AppendMenuA(bar, MF_POPUP, UINT_PTR(tools), "&Tools");
    DrawMenuBar(owner);
    const struct {
        std::vector<UINT> Keys; // typed in the open drop-down
        UINT Command;
    } cases[] = {
        {{'A', VK_RETURN}, kOptions},
        {{'A', 'A', VK_RETURN}, kSound},
        {{'A', 'A', 'A', VK_RETURN}, kOptions},
        {{VK_DOWN, VK_DOWN, 'A', VK_RETURN}, kSound},
        {{'B'}, kAbout},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Keys.size());
        Log().clear();
        std::vector<std::function<void()>> steps;
        for (UINT key : c.Keys)
            steps.push_back([key] { W32SI_TypeKey(key); });
        ScriptedDriver driver(steps);
        W32SI_PressKey(VK_MENU, TRUE);
        W32SI_TypeKey('T');
        W32SI_PressKey(VK_MENU, FALSE);
        Run();
        const std::vector<Received> got = MenuMessages();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().message, UINT(WM_COMMAND));
        EXPECT_EQ(LOWORD(got.back().wParam), c.Command);
        EXPECT_EQ(driver.StepsRun(), c.Keys.size());
    }
}

// An item that opens a submenu shows an arrow at its right end; a command item shows none.
TEST_F(Menus, ASubmenuItemShowsItsArrow) {
    HMENU more = CreatePopupMenu();
    AppendMenuA(more, MF_STRING, 301, "&Inner");
    AppendMenuA(file, MF_POPUP, UINT_PTR(more), "&More");
    // The darkest pixels in the right end of each item's row: the arrow is drawn in the menu text.
    std::vector<int> darkest;
    ScriptedDriver driver({
        [&] {
            std::vector<uint32_t> pixels;
            int width = 0, height = 0;
            W32SI_GetScreenPixels(&pixels, &width, &height);
            for (int index : {1, 4}) { // "Save" (not lit), "More"
                RECT r{};
                EXPECT_TRUE(GetMenuItemRect(nullptr, file, UINT(index), &r));
                int dark = 255;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.right - 16; x < r.right; ++x)
                        if (x >= 0 && y >= 0 && x < width && y < height)
                            dark = std::min<int>(dark,
                                                 int(pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFF));
                darkest.push_back(dark);
            }
            W32SI_TypeKey(VK_ESCAPE);
        },
        [] { W32SI_TypeKey(VK_ESCAPE); },
    });
    W32SI_PressKey(VK_MENU, TRUE);
    W32SI_TypeKey('F');
    W32SI_PressKey(VK_MENU, FALSE);
    Run();
    ASSERT_EQ(darkest.size(), 2u);
    EXPECT_GT(darkest[0], 128) << "no arrow beside a command";
    EXPECT_LT(darkest[1], 64) << "the arrow beside the submenu";
}

TEST_F(Menus, AMnemonicInsideTheDropDownChoosesAndAClickOutsideEnds) {
    {
        ScriptedDriver driver({[] { W32SI_TypeKey('O'); }});
        W32SI_PressKey(VK_MENU, TRUE);
        W32SI_TypeKey('F');
        W32SI_PressKey(VK_MENU, FALSE);
        Run();
        const std::vector<Received> got = MenuMessages();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back().message, WM_COMMAND);
        EXPECT_EQ(LOWORD(got.back().wParam), kOpen);
    }
    Log().clear();
    ScriptedDriver driver({[] { W32SI_Click(20, 20, VK_LBUTTON); }});
    const POINT p = BarItem(1);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    Run();
    const std::vector<UINT> kinds = Kinds(MenuMessages());
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), WM_EXITMENULOOP) << "no command";
}

TEST_F(Menus, TrackPopupMenuChoosesByMouseAndPostsTheCommandAfterItCloses) {
    HWND shownDuringCommand = reinterpret_cast<HWND>(1);
    ScriptedDriver driver({
        [&] {
            const POINT p = PopupItem(file, 3); // Exit
            W32SI_MovePointer(p.x, p.y);
        },
        [] { W32SI_PressButton(VK_LBUTTON, TRUE); },
        [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
    });
    W32SI_MovePointer(200, 200);
    EXPECT_TRUE(TrackPopupMenu(file, TPM_LEFTALIGN, 200, 200, 0, owner, nullptr));
    // Nothing of the popup is left on the screen when the command arrives.
    shownDuringCommand = WindowFromPoint(POINT{210, 210});
    Run();
    const std::vector<Received> got = MenuMessages();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front().message, WM_ENTERMENULOOP);
    EXPECT_EQ(got.front().wParam, WPARAM(TRUE));
    EXPECT_EQ(got.back().message, WM_COMMAND);
    EXPECT_EQ(LOWORD(got.back().wParam), kExit);
    EXPECT_EQ(shownDuringCommand, owner);

    // With TPM_RETURNCMD the command is the answer and nothing is posted; grayed Save cannot be
    // chosen, so the loop goes on until Escape.
    Log().clear();
    ScriptedDriver again({
        [&] {
            const POINT p = PopupItem(file, 1);
            W32SI_Click(p.x, p.y, VK_LBUTTON);
        },
        [] { W32SI_TypeKey(VK_ESCAPE); },
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 200, 200, 0, owner, nullptr), 0);
    Run();
    EXPECT_EQ(Kinds(MenuMessages()).back(), WM_EXITMENULOOP);
}

TEST_F(Menus, TimersAndPaintingGoOnWhileAMenuIsOpen) {
    SetTimer(owner, 7, 100, nullptr);
    ScriptedDriver driver({
        [&] { InvalidateRect(owner, nullptr, TRUE); }, // painted inside the loop
        [] {},                                         // the clock jumps to the timer
        [] { W32SI_TypeKey(VK_ESCAPE); },
        [] { W32SI_TypeKey(VK_ESCAPE); },
    });
    const POINT p = BarItem(0);
    W32SI_Click(p.x, p.y, VK_LBUTTON);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_TIMER) {
        TranslateMessage(&m);
        DispatchMessageA(&m); // the loop runs in here
    }
    KillTimer(owner, 7);
    bool inside = false, paint = false, timer = false;
    for (const Received &r : Log()) {
        if (r.hwnd != owner)
            continue;
        inside = r.message == WM_ENTERMENULOOP ? true : r.message == WM_EXITMENULOOP ? false : inside;
        paint = paint || (inside && r.message == WM_PAINT);
        timer = timer || (inside && r.message == WM_TIMER);
    }
    EXPECT_TRUE(paint);
    EXPECT_TRUE(timer);
}

// The menu bar, the caption and the drop-downs follow the screen's resolution in the quarter steps
// of a desktop's display settings: twice as high (their text in a font twice the size, about
// twice as wide) at 192 dpi, as the programs' pages are, and as at 96 dpi on a screen a little off
// it (an X server's 100 dpi), so that a click at an item's 96-dpi place still finds that item.
// Whatever the size, the keyboard walks the same items: Down moves one item and skips separators.
class MenusAtAResolution : public Menus {
protected:
    struct Measured {
        int menuBar = 0, caption = 0;
        RECT barItem{}, popupItem{}, popupSeparator{}, exitItem{};
        UINT byKeys = 0;  // the command Alt+F, Down, Down, Enter chose
        UINT byClick = 0; // the command a click at the point given chose
    };

    // Measures a window of its own with a File menu like the fixture's, at the screen's present
    // resolution, and chooses from it by keys and by a click at `clickAt`.
    Measured Measure(POINT clickAt) {
        Measured m;
        const HWND window = CreateWindowExA(0, "MenuOwner", "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                            100, 800, 600, nullptr, nullptr, nullptr, nullptr);
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, kOpen, "&Open\tCtrl+O");
        AppendMenuA(popup, MF_STRING | MF_GRAYED, kSave, "&Save");
        AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(popup, MF_STRING, kExit, "E&xit");
        HMENU barMenu = CreateMenu();
        AppendMenuA(barMenu, MF_POPUP, UINT_PTR(popup), "&File");
        SetMenu(window, barMenu);
        Run();
        m.menuBar = GetSystemMetrics(SM_CYMENU);
        m.caption = GetSystemMetrics(SM_CYCAPTION);
        EXPECT_TRUE(GetMenuItemRect(window, barMenu, 0, &m.barItem));
        auto chosen = [&] {
            UINT command = 0;
            for (const Received &r : Log())
                if (r.hwnd == window && r.message == WM_COMMAND)
                    command = LOWORD(r.wParam);
            return command;
        };
        auto openFile = [] {
            W32SI_PressKey(VK_MENU, TRUE);
            W32SI_TypeKey('F');
            W32SI_PressKey(VK_MENU, FALSE);
        };
        {
            ScriptedDriver driver({
                [&] {
                    EXPECT_TRUE(GetMenuItemRect(nullptr, popup, 0, &m.popupItem));
                    EXPECT_TRUE(GetMenuItemRect(nullptr, popup, 2, &m.popupSeparator));
                    EXPECT_TRUE(GetMenuItemRect(nullptr, popup, 3, &m.exitItem));
                    W32SI_TypeKey(VK_DOWN); // Save, grayed but highlighted
                },
                [] { W32SI_TypeKey(VK_DOWN); }, // over the separator to Exit
                [] { W32SI_TypeKey(VK_RETURN); },
            });
            Log().clear();
            openFile();
            Run();
            m.byKeys = chosen();
        }
        {
            ScriptedDriver driver({
                [&] { W32SI_Click(clickAt.x, clickAt.y, VK_LBUTTON); },
                [] { W32SI_TypeKey(VK_ESCAPE); }, // in case the click chose nothing
                [] { W32SI_TypeKey(VK_ESCAPE); },
            });
            Log().clear();
            openFile();
            Run();
            m.byClick = chosen();
        }
        DestroyWindow(window);
        Run();
        return m;
    }
};

TEST_F(MenusAtAResolution, MenusScaleInStepsAndTheKeysWalkTheSameItems) {
    struct Restore {
        ~Restore() { W32SI_SetScreenDevice(1920, 1080, 32, 96); }
    } restore;
    const Measured at96 = Measure(POINT{0, 0});
    const RECT &exit = at96.exitItem;
    const POINT exitAt96{(exit.left + exit.right) / 2, (exit.top + exit.bottom) / 2};
    ASSERT_GT(exit.bottom, exit.top);

    struct Case {
        int dpi;
        int percent; // the frames' and menus' scale
    } cases[] = {{96, 100}, {100, 100}, {120, 125}, {144, 150}, {192, 200}, {72, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
        ASSERT_TRUE(W32SI_SetScreenDevice(1920, 1080, 32, c.dpi));
        const Measured m = Measure(exitAt96);
        auto height = [](const RECT &r) { return int(r.bottom - r.top); };
        auto scaled = [&](int at96Length) { return (at96Length * c.percent + 50) / 100; }; // rounded
        auto width = [](const RECT &r) { return double(r.right - r.left); };
        EXPECT_EQ(m.menuBar, scaled(at96.menuBar));
        EXPECT_EQ(m.caption, scaled(at96.caption));
        EXPECT_EQ(height(m.barItem), scaled(height(at96.barItem)));
        EXPECT_EQ(height(m.popupItem), scaled(height(at96.popupItem)));
        EXPECT_EQ(height(m.popupSeparator), scaled(height(at96.popupSeparator)));
        EXPECT_NEAR(width(m.barItem) / width(at96.barItem), c.percent / 100.0, 0.15);
        EXPECT_NEAR(width(m.popupItem) / width(at96.popupItem), c.percent / 100.0, 0.15);
        EXPECT_EQ(m.byKeys, kExit) << "Down, Down from the first item lands on Exit";
        if (c.percent == 100) {
            EXPECT_EQ(m.byClick, kExit) << "a click at Exit's 96-dpi place";
        }
    }
}

TEST_F(Menus, ItemStatesAndInsertion) {
    EXPECT_EQ(EnableMenuItem(file, kSave, MF_ENABLED), BOOL(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(file, 999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(file, kExit, MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(bar, kExit, MF_CHECKED), DWORD(MF_UNCHECKED)) << "found through the submenu";
    EXPECT_EQ(GetMenuItemCount(file), 4);
    EXPECT_TRUE(InsertMenuA(file, kExit, MF_BYCOMMAND | MF_STRING, 104, "&Print"));
    EXPECT_TRUE(InsertMenuA(file, 0, MF_BYPOSITION | MF_STRING, 100, "&New"));
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(file, 4), 104u);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemCount(reinterpret_cast<HMENU>(uintptr_t(0x1234))), -1);
    EXPECT_EQ(GetSubMenu(bar, 1), edit);
    // Texts by command or position, "&" kept, cut to the buffer; separators have none.
    char text[8];
    EXPECT_EQ(GetMenuStringA(bar, kOpen, text, sizeof text, MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, "&Open\tC");
    EXPECT_EQ(GetMenuStringA(file, 1, nullptr, 0, MF_BYPOSITION), 12) << "&Open\tCtrl+O's length";
    EXPECT_EQ(GetMenuStringA(bar, 1, text, sizeof text, MF_BYPOSITION), 5);
    EXPECT_STREQ(text, "&Edit");
    EXPECT_EQ(GetMenuStringA(file, 3, text, sizeof text, MF_BYPOSITION), 0);
    EXPECT_EQ(GetMenuStringA(file, 999, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenu(owner), bar);
    // Taking the menu away gives the client area the bar's height.
    RECT before, after;
    GetClientRect(owner, &before);
    EXPECT_TRUE(SetMenu(owner, nullptr));
    GetClientRect(owner, &after);
    EXPECT_EQ(after.bottom - before.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(GetMenuItemCount(file), -1) << "a menu takes its submenus with it";
}

} // namespace
