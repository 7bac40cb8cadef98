// Menus: menu bars and popup menus as handles of this process, and the one modal menu loop that
// serves the bar and TrackPopupMenu. The loop runs on the owner's thread: it takes the input
// messages itself (the pointer over the bar or a popup, arrows, Enter, Escape, mnemonics) and
// dispatches every other message, so timers and painting go on while a menu is open. Popups are
// topmost tool windows of the window manager's own class, drawn in the menu colours. The owner
// receives WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP before each popup opens, WM_MENUSELECT
// as the highlight moves and once more (closing) at the end, WM_EXITMENULOOP, and then the
// WM_COMMAND of the chosen item, posted after the loop has closed.

#include <algorithm>
#include <map>
#include <mutex>

#include "w32_gdi_functions.h"
#include "w32u_internal.h"
#include "w32u_menu_record.h"

using namespace w32u;

namespace {

// Keeps the menus in one locked table keyed by handle, and runs popup windows and a modal loop on
// top of it. The API functions read or edit the table under its lock. TrackMenuBar and
// TrackPopupMenu set up a Loop and pass it to Run, which feeds messages to OnMouse, OnKey and
// OnChar; these move the highlight through SelectBar and SelectInLevel, and open a submenu or end
// the loop through Choose. The table's lock is released before the owner gets a message, since its
// handlers may edit the same menus. Where both locks are needed, the window manager's is taken
// first.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU popup = nullptr;
    std::string text;
};

struct Menu {
    bool popup = false;
    // A position in the API is an index into this vector, so an insertion moves the later
    // positions up by one.
    std::vector<MenuItem> items;
};

// The mutex is not recursive: code that holds it must not call a function that takes it. The
// helpers with a MenuTable parameter expect it to be held already, and so does MakeItem.
struct MenuTable {
    std::mutex lock;
    std::map<HMENU, Menu> menus;
    uintptr_t next = 0x20010; // handles are never reused
    // A memory device context made at the first measurement and then kept; used under the lock.
    HDC measure = nullptr;
};

// Allocated once and not destroyed, so the table is still there for calls made while static
// objects are torn down at exit.
MenuTable &M() {
    static auto *table = new MenuTable;
    return *table;
}

// The menus' lengths at 96 dots per inch; each is used at the screen's resolution (Px).
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
constexpr int kPopupBorder = 3;
constexpr int kCheckSpace = 18;
constexpr int kBarItemPadding = 7;
constexpr int kAcceleratorGap = 16;

int Px(int pixelsAt96) {
    return ScaledToScreen(pixelsAt96);
}

// Handles go up in steps of 4: 0x20010, 0x20014 and so on. Indexing the map with the new handle is
// what creates the empty menu.
HMENU NewMenu(bool popup) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    HMENU h = reinterpret_cast<HMENU>(t.next);
    t.next += 4;
    t.menus[h].popup = popup;
    return h;
}

// Under the menu lock: the width of a text in the menu font, "&" prefixes not counted.
SIZE Measure(MenuTable &t, const std::string &text) {
    if (!t.measure)
        t.measure = CreateCompatibleDC(nullptr);
    // Selected anew at each call, so the widths follow the font that MenuFont answers now.
    SelectObject(t.measure, MenuFont());
    std::string shown;
    // "Save &As" is measured as "Save As" and "A && B" as "A & B". A lone "&" at the very end has
    // nothing to prefix and is counted.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    SIZE size{};
    GetTextExtentPoint32A(t.measure, shown.c_str(), int(shown.size()), &size);
    return size;
}

// The mnemonic of an item's text: the character after a single "&", lower-cased.
unsigned char Mnemonic(const std::string &text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            // A doubled "&" is a literal one, and both characters are passed over: "R&&D &Plan"
            // gives 'p', not 'd'.
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            unsigned char c = (unsigned char)text[i + 1];
            return (c >= 'A' && c <= 'Z') ? c + 32 : c;
        }
    }
    // 0 stands for no mnemonic, also for a text whose only "&" is its last character.
    return 0;
}

// Folds ASCII letters alone, in the same way as Mnemonic, so that the two results can be compared;
// other bytes stay as they are.
unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// Searches depth first, going into a submenu where it stands among the items, so the first match
// in that order wins. An item that opens a submenu is not matched itself, nor is a separator.
// owner and index are written only on a match and name the menu that directly holds the item. The
// pointer is good while the lock is held and that menu's items are not changed.
MenuItem *FindByCommand(MenuTable &t, HMENU menu, UINT_PTR id, HMENU *owner, size_t *index) {
    auto it = t.menus.find(menu);
    if (it == t.menus.end())
        return nullptr;
    for (size_t i = 0; i < it->second.items.size(); ++i) {
        MenuItem &item = it->second.items[i];
        if (item.popup) {
            if (MenuItem *inner = FindByCommand(t, item.popup, id, owner, index))
                return inner;
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            *owner = menu;
            *index = i;
            return &item;
        }
    }
    return nullptr;
}

// Without MF_BYPOSITION the number is a command, sought in the submenus too; with it, it is an
// index into this menu alone. Items that open submenus can therefore be reached by position only.
MenuItem *FindItem(MenuTable &t, HMENU menu, UINT position, UINT flags) {
    if (flags & MF_BYPOSITION) {
        auto it = t.menus.find(menu);
        if (it == t.menus.end() || position >= it->second.items.size())
            return nullptr;
        return &it->second.items[position];
    }
    HMENU owner;
    size_t index;
    return FindByCommand(t, menu, position, &owner, &index);
}

// MF_BYPOSITION describes the call and not the item, and the highlight belongs to the running
// loop, so neither is stored. The menu lock must be held.
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR text, MenuItem *item) {
    item->flags = flags & ~(MF_BYPOSITION | MF_POPUP | MF_HILITE);
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument carries the submenu's handle, which has to be in the table
        // already. The item's own id then stays 0.
        item->popup = reinterpret_cast<HMENU>(id);
        item->flags |= MF_POPUP;
        if (!M().menus.count(item->popup))
            return false;
    } else {
        item->id = id;
    }
    // For these kinds the text argument need not point to a string, so it is not read.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)))
        item->text = text ? text : "";
    return true;
}

// ---- The popup windows ----

struct PopupLayout {
    std::vector<RECT> rects; // item rectangles in client coordinates
    SIZE size{};             // the window size
};

// Item rectangles start at 0,0 inside the border, which callers add themselves. At 100 % scale, a
// widest label of 60 and a widest accelerator of 40 give an inner width of 18 + 60 + (40 + 16) +
// 18 = 152 and a window width of 158. An item, a separator and an item have their tops at 0, 18
// and 26 and end at 44, so the window is 50 high.
PopupLayout LayOut(MenuTable &t, const Menu &m) {
    PopupLayout l;
    int width = 0, accelerators = 0;
    for (const MenuItem &item : m.items) {
        const size_t tab = item.text.find('\t');
        // Without a tab the position is npos and substr takes the whole text. Labels and
        // accelerators are measured apart so that each gets a column as wide as its own widest
        // entry.
        width = std::max<int>(width, Measure(t, item.text.substr(0, tab)).cx);
        if (tab != std::string::npos)
            accelerators =
                std::max<int>(accelerators, Measure(t, item.text.substr(tab + 1)).cx + Px(kAcceleratorGap));
    }
    const int inner = Px(kCheckSpace) + width + accelerators + Px(kCheckSpace);
    int y = 0;
    for (const MenuItem &item : m.items) {
        const int h = Px((item.flags & MF_SEPARATOR) ? kSeparatorHeight : kItemHeight);
        l.rects.push_back(RECT{0, y, inner, y + h});
        y += h;
    }
    l.size = {inner + 2 * Px(kPopupBorder), y + 2 * Px(kPopupBorder)};
    return l;
}

// A solid triangle pointing right whose left edge stands at x, centred on y.
void DrawSubmenuArrow(HDC dc, int x, int y, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    // With a half height of 4 the columns are 9, 7, 5 and 3 pixels tall, one pixel wide each.
    const int half = Px(4);
    for (int d = 0; d < half; ++d) {
        const RECT column = {x + d, y - (half - d), x + d + 1, y + (half - d) + 1};
        FillRect(dc, &column, brush);
    }
    DeleteObject(brush);
}

void DrawPopup(HWND hwnd, HDC dc) {
    // OpenPopup stores the handle here before it shows the window.
    HMENU menu = reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    Menu copy;
    PopupLayout l;
    {
        MenuTable &t = M();
        std::lock_guard guard(t.lock);
        auto it = t.menus.find(menu);
        if (it == t.menus.end())
            return;
        // The items and their layout are copied under one lock, so they match each other while the
        // drawing goes on without it.
        copy = it->second;
        l = LayOut(t, copy);
    }
    RECT whole = {0, 0, l.size.cx, l.size.cy};
    FillRect(dc, &whole, GetSysColorBrush(COLOR_MENU));
    RECT edges[] = {{0, 0, whole.right, 1}, {0, 0, 1, whole.bottom}};
    for (const RECT &e : edges)
        FillRect(dc, &e, GetSysColorBrush(COLOR_3DHIGHLIGHT));
    RECT dark[] = {{0, whole.bottom - 1, whole.right, whole.bottom},
                   {whole.right - 1, 0, whole.right, whole.bottom}};
    for (const RECT &e : dark)
        FillRect(dc, &e, GetSysColorBrush(COLOR_3DDKSHADOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    for (size_t i = 0; i < copy.items.size(); ++i) {
        const MenuItem &item = copy.items[i];
        RECT r = l.rects[i];
        OffsetRect(&r, Px(kPopupBorder), Px(kPopupBorder));
        if (item.flags & MF_SEPARATOR) {
            // The groove is two one-pixel lines about the middle of the separator: at 100 % scale
            // the dark one is in row 3 of its 8 rows and the light one in row 4.
            RECT line = {r.left + 1, r.top + Px(kSeparatorHeight) / 2 - 1, r.right - 1,
                         r.top + Px(kSeparatorHeight) / 2};
            FillRect(dc, &line, GetSysColorBrush(COLOR_3DSHADOW));
            OffsetRect(&line, 0, 1);
            FillRect(dc, &line, GetSysColorBrush(COLOR_3DHIGHLIGHT));
            continue;
        }
        const bool lit = (item.flags & MF_HILITE) != 0;
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (lit)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF text = grayed ? GetSysColor(COLOR_GRAYTEXT)
                              : lit  ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                     : GetSysColor(COLOR_MENUTEXT);
        SetTextColor(dc, text);
        if (item.flags & MF_CHECKED) { // a tick in the check space
            HPEN pen = CreatePen(PS_SOLID, 1, text);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            const int x = r.left + Px(5), y = r.top + Px(kItemHeight) / 2;
            // The same stroke is repeated one pixel lower each time, which thickens the tick with
            // the scale.
            for (int d = 0; d < Px(2); ++d) {
                MoveToEx(dc, x, y - Px(1) + d, nullptr);
                LineTo(dc, x + Px(2), y + Px(1) + d);
                LineTo(dc, x + Px(7), y - Px(4) + d);
            }
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        RECT label = r;
        label.left += Px(kCheckSpace);
        label.right -= Px(kCheckSpace);
        const size_t tab = item.text.find('\t');
        // The label goes to the left and the text after the tab to the right of the same
        // rectangle; LayOut has made it wide enough for both.
        const std::string main = item.text.substr(0, tab);
        DrawTextA(dc, main.c_str(), int(main.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (tab != std::string::npos) {
            const std::string acc = item.text.substr(tab + 1);
            DrawTextA(dc, acc.c_str(), int(acc.size()), &label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        if (item.popup) // an arrow pointing right in the space after the label: the item opens a submenu
            DrawSubmenuArrow(dc, r.right - Px(kCheckSpace) / 2 - Px(2), r.top + Px(kItemHeight) / 2, text);
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            DrawPopup(hwnd, dc);
        // Called even when there was nothing to draw, to close the paint cycle that BeginPaint
        // started.
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Reported as erased without drawing, because DrawPopup fills the whole window itself.
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void RegisterPopupClass() {
    static std::once_flag once;
    std::call_once(once, [] {});
    WNDCLASSA wc{};
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupMenuClass;
    wc.style = CS_SAVEBITS;
    RegisterClassA(&wc); // fails harmlessly when it is registered already
}

// ---- The loop ----

struct Level {
    HMENU menu = nullptr;
    HWND window = nullptr;
    // -1 while no item is highlighted, as when the popup has just opened.
    int selected = -1;
    RECT screen{}; // the popup's window rectangle
};

// The state of one menu loop. It lives on the stack of TrackMenuBar or TrackPopupMenu, and the
// input handlers steer Run by changing it.
struct Loop {
    HWND owner = nullptr;
    HMENU bar = nullptr; // the menu bar, or null for TrackPopupMenu
    int barSelected = -1;
    bool barOpen = false; // the selected bar item's popup is open
    // Open popups from the outermost to the innermost; keys act on the last one.
    std::vector<Level> levels;
    // Cleared by TPM_NONOTIFY; Notify then sends the owner nothing.
    bool notify = true;
    bool done = false;
    UINT_PTR chosen = 0;
    // Kept apart from the id, since an item may have the id 0 and still have been chosen.
    bool haveChoice = false;
};

// The loop running on this thread, or null. TrackMenuBar and TrackPopupMenu refuse to start
// another while it is set, and the queries about open popups read it.
thread_local Loop *tLoop = nullptr;

// An index of -1 or a menu that is gone is ignored, so callers can pass an old selection without
// testing it.
void SetHilite(HMENU menu, int index, bool on) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(menu);
    if (it == t.menus.end() || index < 0 || size_t(index) >= it->second.items.size())
        return;
    if (on)
        it->second.items[size_t(index)].flags |= MF_HILITE;
    else
        it->second.items[size_t(index)].flags &= ~MF_HILITE;
}

// Hands out a copy, which stays valid after the lock is released and whatever the owner does to
// the menu meanwhile.
bool ItemAt(HMENU menu, int index, MenuItem *out) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(menu);
    if (it == t.menus.end() || index < 0 || size_t(index) >= it->second.items.size())
        return false;
    *out = it->second.items[size_t(index)];
    return true;
}

int ItemCount(HMENU menu) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(menu);
    return it == t.menus.end() ? 0 : int(it->second.items.size());
}

// Must be called without either lock, as the owner's handler may call back into both. The window
// is tested each time because an earlier message may have led to its destruction.
void Notify(Loop &l, UINT message, WPARAM wParam, LPARAM lParam) {
    if (l.notify && IsWindow(l.owner))
        SendMessageA(l.owner, message, wParam, lParam);
}

void SelectNotify(Loop &l, HMENU menu, int index, bool byMouse) {
    MenuItem item;
    if (!ItemAt(menu, index, &item))
        return;
    const UINT flags = (item.flags & ~MF_HILITE) | MF_HILITE | (byMouse ? MF_MOUSESELECT : 0) |
                       (item.popup ? MF_POPUP : 0) | (menu == l.bar ? 0 : 0);
    // WM_MENUSELECT names a submenu item by its position and any other by its command: the third
    // item, with a submenu, is reported as 2, while a command item with id 40 is reported as 40.
    const UINT idOrIndex = item.popup ? UINT(index) : UINT(item.id);
    Notify(l, WM_MENUSELECT, MAKEWPARAM(WORD(idOrIndex), WORD(flags)), reinterpret_cast<LPARAM>(menu));
}

// Closes from the innermost outwards and keeps the first "from" levels; 0 closes them all. A level
// leaves the list before its window is destroyed, so the list does not name a dying window.
void CloseLevelsFrom(Loop &l, size_t from) {
    while (l.levels.size() > from) {
        Level level = l.levels.back();
        l.levels.pop_back();
        SetHilite(level.menu, level.selected, false);
        if (IsWindow(level.window))
            DestroyWindow(level.window);
    }
}

// The bar belongs to the owner's frame, so a changed highlight is shown by painting that frame
// again. A shortcut menu has no bar to paint.
void RedrawBar(Loop &l) {
    if (l.bar)
        PaintNonClient(l.owner);
}

// A menu's items as the menu record lists them.
std::vector<record::Item> RecordedItems(HMENU menu) {
    std::vector<record::Item> items;
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(menu);
    if (it != t.menus.end())
        for (const MenuItem &item : it->second.items)
            items.push_back(record::Item{item.flags, item.popup != nullptr, item.text});
    return items;
}

// Opens a popup menu at a screen point (its top left), as the next level.
void OpenPopup(Loop &l, HMENU menu, POINT at, int indexInParent) {
    // Sent first and without the lock: the owner may add, check or gray items now, and the layout
    // below has to measure the result.
    Notify(l, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(WORD(indexInParent), FALSE));
    PopupLayout layout;
    {
        MenuTable &t = M();
        std::lock_guard guard(t.lock);
        // Looked up after the message, since the owner's handler may have destroyed the menu; then
        // nothing opens.
        auto it = t.menus.find(menu);
        if (it == t.menus.end())
            return;
        layout = LayOut(t, it->second);
    }
    // Kept on the screen.
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1024 wide, a popup 158 wide asked for at x = 1000 moves to 866. One larger than
    // the screen starts at 0, because the lower bound is applied last.
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, sw - layout.size.cx));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, sh - layout.size.cy));
    RegisterPopupClass();
    HWND w = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, "", WS_POPUP, at.x, at.y,
                             layout.size.cx, layout.size.cy, l.owner, nullptr, nullptr, nullptr);
    if (!w)
        return;
    // Has to come before the window is shown, since painting finds the menu through this value.
    SetWindowLongPtrA(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(menu));
    // Shown without activation, so the owner keeps its activation and focus while the menu is
    // open.
    ShowWindow(w, SW_SHOWNA);
    UpdateWindow(w);
    l.levels.push_back(Level{menu, w, -1, RECT{at.x, at.y, at.x + layout.size.cx, at.y + layout.size.cy}});
    // The level has been added by now, so its number is the size less one: 0 for the first popup.
    if (record::Recording())
        record::PopupOpened(l.levels.size() - 1, RecordedItems(menu));
}

// Painted at once rather than when the queue runs dry, so the highlight keeps up with the input.
void RepaintLevel(const Level &level) {
    InvalidateRect(level.window, nullptr, FALSE);
    UpdateWindow(level.window);
}

void SelectInLevel(Loop &l, size_t levelIndex, int index, bool byMouse) {
    // Closing deeper levels pops elements behind this one only, so the reference stays valid.
    Level &level = l.levels[levelIndex];
    // Without this, each pointer move within an item would close its open submenu and notify the
    // owner again.
    if (level.selected == index)
        return;
    CloseLevelsFrom(l, levelIndex + 1);
    SetHilite(level.menu, level.selected, false);
    level.selected = index;
    // The flag in the menu table is what DrawPopup reads, so it is set before the repaint.
    SetHilite(level.menu, index, true);
    RepaintLevel(l.levels[levelIndex]);
    SelectNotify(l, level.menu, index, byMouse);
}

// The bar item's rectangle on the screen.
bool BarItemScreen(Loop &l, int index, RECT *r) {
    State &s = S();
    // MenuBarLayout takes the menu lock inside this one. Code that holds the menu lock must
    // therefore not ask for the window manager's, or two threads could block each other.
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, l.owner, false);
    if (!w)
        return false;
    std::vector<MenuBarItem> items = MenuBarLayout(s, *w);
    if (index < 0 || size_t(index) >= items.size())
        return false;
    *r = items[size_t(index)].rect;
    // The layout is relative to the window, and a top-level window's rectangle is in screen
    // coordinates.
    OffsetRect(r, w->rect.left, w->rect.top);
    return true;
}

// Moves the highlight if the item is a new one, then opens its popup if asked to. With the same
// index and open set, it just opens the popup that is still closed, which is how Down and Enter
// use it.
void SelectBar(Loop &l, int index, bool open, bool byMouse) {
    if (index != l.barSelected) {
        CloseLevelsFrom(l, 0);
        SetHilite(l.bar, l.barSelected, false);
        l.barSelected = index;
        SetHilite(l.bar, index, true);
        RedrawBar(l);
        SelectNotify(l, l.bar, index, byMouse);
        // The popups of the previous item were closed above, so the new item starts out closed.
        l.barOpen = false;
    }
    MenuItem item;
    if (open && !l.barOpen && ItemAt(l.bar, index, &item) && item.popup) {
        RECT r;
        if (BarItemScreen(l, index, &r)) {
            OpenPopup(l, item.popup, POINT{r.left, r.bottom}, index);
            l.barOpen = true;
        }
    }
}

// Passes over separators but stops at grayed items, which can be highlighted though not chosen.
// The start itself is tried last, so a sole selectable item is found again. An empty menu, or one
// of separators alone, gives -1.
int NextSelectable(HMENU menu, int from, int step) {
    const int n = ItemCount(menu);
    for (int k = 1; k <= n; ++k) {
        // Adding n and taking the remainder again brings a negative one back into range: of 5
        // items, from 0 with step -1 gives -1 and then 4. From -1 with step 1 gives 0, the first.
        const int i = ((from + step * k) % n + n) % n;
        MenuItem item;
        if (ItemAt(menu, i, &item) && !(item.flags & MF_SEPARATOR))
            return i;
    }
    return -1;
}

// Chooses an item of the innermost level (or opens its submenu).
void Choose(Loop &l, size_t levelIndex, int index) {
    MenuItem item;
    if (!ItemAt(l.levels[levelIndex].menu, index, &item) || (item.flags & MF_SEPARATOR))
        return;
    if (item.flags & (MF_GRAYED | MF_DISABLED))
        return; // grayed items cannot be chosen
    if (item.popup) {
        const RECT &r = l.levels[levelIndex].screen;
        RECT ir{};
        {
            MenuTable &t = M();
            std::lock_guard guard(t.lock);
            ir = LayOut(t, t.menus[l.levels[levelIndex].menu]).rects[size_t(index)];
        }
        // The submenu overlaps its parent's right border, and its first item lines up with the
        // item that opens it. At 100 % scale, with the parent's top at 100 and the item at 26, the
        // submenu's window starts at 126 and its first item at 129, the same as 100 + 3 + 26. The
        // point is computed before the call, since adding a level may move the vector that r
        // refers to.
        OpenPopup(l, item.popup, POINT{r.right - Px(kPopupBorder), r.top + ir.top}, index);
        return;
    }
    // Only noted here: Run sees done, closes the popups and tells the owner before the command
    // goes out.
    l.chosen = item.id;
    l.haveChoice = true;
    l.done = true;
}

// Where a screen point is: a popup level and item, the bar and its item, or nowhere.
struct Spot {
    int level = -1;
    int item = -1;
    bool onBar = false;
};

Spot SpotAt(Loop &l, POINT p) {
    Spot spot;
    // Innermost first, because a submenu lies over part of its parent.
    for (int i = int(l.levels.size()) - 1; i >= 0; --i) {
        const Level &level = l.levels[size_t(i)];
        if (PtInRect(&level.screen, p)) {
            spot.level = i;
            PopupLayout layout;
            {
                MenuTable &t = M();
                std::lock_guard guard(t.lock);
                layout = LayOut(t, t.menus[level.menu]);
            }
            for (size_t k = 0; k < layout.rects.size(); ++k) {
                RECT r = layout.rects[k];
                OffsetRect(&r, level.screen.left + Px(kPopupBorder), level.screen.top + Px(kPopupBorder));
                if (PtInRect(&r, p))
                    spot.item = int(k);
            }
            // A point on a popup's border gives the level with item -1, so it still counts as
            // inside the menu.
            return spot;
        }
    }
    if (l.bar) {
        for (int i = 0; i < ItemCount(l.bar); ++i) {
            RECT r;
            if (BarItemScreen(l, i, &r) && PtInRect(&r, p)) {
                spot.onBar = true;
                spot.item = i;
                return spot;
            }
        }
    }
    return spot;
}

void OnMouse(Loop &l, const MSG &m) {
    const Spot spot = SpotAt(l, m.pt);
    // The bar lies outside the client area, so its messages are the WM_NC ones. They are shifted
    // to their client twins: WM_NCLBUTTONDOWN, 0xA1, becomes 0x201, WM_LBUTTONDOWN.
    const UINT kind = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCRBUTTONUP
                          ? m.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE
                          : m.message;
    const bool press = kind == WM_LBUTTONDOWN || kind == WM_RBUTTONDOWN || kind == WM_LBUTTONDBLCLK ||
                       kind == WM_RBUTTONDBLCLK;
    const bool release = kind == WM_LBUTTONUP || kind == WM_RBUTTONUP;
    if (spot.onBar) {
        // Once an item is selected, moving along the bar switches to the next, and its popup opens
        // if the previous one was open.
        if (kind == WM_MOUSEMOVE && l.barSelected >= 0 && spot.item != l.barSelected)
            SelectBar(l, spot.item, l.barOpen, true);
        else if (press && spot.item == l.barSelected && l.barOpen) {
            l.done = true; // a second click on the open item closes the menu
        } else if (press)
            SelectBar(l, spot.item, true, true);
        return;
    }
    if (spot.level >= 0) {
        // Selecting comes before choosing, and a release chooses. A press on one item that is
        // dragged to another thus picks the one under the pointer at the release.
        if (spot.item >= 0 && (kind == WM_MOUSEMOVE || press))
            SelectInLevel(l, size_t(spot.level), spot.item, true);
        if (spot.item >= 0 && release)
            Choose(l, size_t(spot.level), spot.item);
        // A border or a separator swallows the click, and the menu stays open.
        return;
    }
    if (press)
        l.done = true; // a click outside every menu ends the loop without a command
}

void OnKey(Loop &l, const MSG &m) {
    // Key releases and translated characters do nothing here; characters go to OnChar.
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)
        return;
    const size_t depth = l.levels.size();
    switch (m.wParam) {
    case VK_ESCAPE:
        // Escape goes back one step at a time. A submenu closes alone, and a shortcut menu's only
        // popup ends the loop. A drop-down closes but leaves its bar item highlighted, and the
        // next Escape ends the loop.
        if (depth > 1 || (depth == 1 && !l.bar)) {
            if (depth == 1)
                l.done = true;
            else
                CloseLevelsFrom(l, depth - 1);
        } else if (depth == 1) {
            CloseLevelsFrom(l, 0);
            // Without this, SelectBar would take the popup for still open and Down could not open
            // it again.
            l.barOpen = false;
        } else {
            l.done = true;
        }
        return;
    case VK_MENU:
    case VK_F10:
        l.done = true;
        return;
    case VK_LEFT:
    case VK_RIGHT: {
        const int step = m.wParam == VK_RIGHT ? 1 : -1;
        // In a submenu, Left goes back to its parent; in the first popup it goes on to the bar's
        // previous item.
        if (depth > 1 && step < 0) {
            CloseLevelsFrom(l, depth - 1);
            return;
        }
        if (depth >= 1 && step > 0) {
            MenuItem item;
            const Level &inner = l.levels.back();
            // Right opens a submenu if the highlighted item has one; otherwise it moves on along
            // the bar.
            if (ItemAt(inner.menu, inner.selected, &item) && item.popup) {
                Choose(l, depth - 1, inner.selected);
                return;
            }
        }
        if (l.bar) {
            const int next = NextSelectable(l.bar, l.barSelected, step);
            // Read before SelectBar closes the levels, so that walking along the bar with a
            // drop-down open opens the neighbour's as well.
            const bool open = depth > 0;
            SelectBar(l, next, open, false);
            if (open && !l.levels.empty())
                SelectInLevel(l, 0, NextSelectable(l.levels[0].menu, -1, 1), false);
        }
        return;
    }
    case VK_UP:
    case VK_DOWN: {
        const int step = m.wParam == VK_DOWN ? 1 : -1;
        // With just the bar active, either arrow opens the drop-down and highlights its first
        // selectable item. The list stays empty if the item has no submenu.
        if (depth == 0 && l.bar) {
            SelectBar(l, l.barSelected, true, false);
            if (!l.levels.empty())
                SelectInLevel(l, 0, NextSelectable(l.levels[0].menu, -1, 1), false);
            return;
        }
        if (depth > 0) {
            Level &inner = l.levels.back();
            // With nothing highlighted, Up starts from 0 and so wraps to the last item; from -1 it
            // would land on the one before it. Down starts from -1 and reaches the first.
            SelectInLevel(
                l, depth - 1,
                NextSelectable(inner.menu, inner.selected < 0 && step < 0 ? 0 : inner.selected, step), false);
        }
        return;
    }
    case VK_RETURN:
        if (depth > 0 && l.levels.back().selected >= 0)
            Choose(l, depth - 1, l.levels.back().selected);
        else if (depth == 0 && l.bar && l.barSelected >= 0) {
            SelectBar(l, l.barSelected, true, false);
            if (!l.levels.empty())
                SelectInLevel(l, 0, NextSelectable(l.levels[0].menu, -1, 1), false);
        }
        return;
    default:
        break;
    }
}

// The items of a menu whose mnemonic is the character, in order.
std::vector<int> ItemsWithMnemonic(HMENU menu, unsigned char c) {
    std::vector<int> found;
    for (int i = 0; i < ItemCount(menu); ++i) {
        MenuItem item;
        if (ItemAt(menu, i, &item) && Mnemonic(item.text) == c)
            found.push_back(i);
    }
    return found;
}

// Of the items that share a mnemonic, the first after the selected one, round to the first.
int NextOf(const std::vector<int> &items, int selected) {
    for (int i : items)
        if (i > selected)
            return i;
    return items.front();
}

// A mnemonic of one item chooses it (opens a bar item's drop-down); a mnemonic that several
// items share selects them in turn, and Enter then chooses the one selected.
void OnChar(Loop &l, unsigned char c) {
    c = Lower(c);
    // An open popup takes the character before the bar does, and only the innermost one is
    // searched.
    if (!l.levels.empty()) {
        const size_t depth = l.levels.size();
        HMENU menu = l.levels.back().menu;
        const std::vector<int> items = ItemsWithMnemonic(menu, c);
        if (items.empty())
            return;
        const int i = NextOf(items, l.levels.back().selected);
        SelectInLevel(l, depth - 1, i, false);
        // The item is highlighted first even when it is chosen at once, so the owner gets its
        // WM_MENUSELECT. A grayed item stays highlighted, because Choose turns it down.
        if (items.size() == 1)
            Choose(l, depth - 1, i);
        return;
    }
    if (!l.bar)
        return;
    const std::vector<int> items = ItemsWithMnemonic(l.bar, c);
    if (items.empty())
        return;
    const int i = NextOf(items, l.barSelected);
    SelectBar(l, i, items.size() == 1, false);
    if (items.size() == 1 && !l.levels.empty())
        SelectInLevel(l, 0, NextSelectable(l.levels[0].menu, -1, 1), false);
}

bool IsMouse(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
}

// Runs the loop until it is done; answers the command chosen (0 for none).
UINT_PTR Run(Loop &l) {
    Loop *outer = tLoop;
    tLoop = &l;
    // With the pointer grabbed for the owner, clicks outside the menus reach this loop too and can
    // end it.
    TheBackend().GrabPointer(l.owner);
    // The owner is tested on each round, since a message dispatched below may destroy it.
    while (!l.done && IsWindow(l.owner)) {
        MSG m;
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == -1)
            break;
        if (got == 0) {
            // GetMessageA has consumed the quit request, so it is posted again with its exit code;
            // otherwise the program's outer loop would not see it.
            PostQuitMessage(int(m.wParam)); // for the program's own loop
            break;
        }
        if (IsMouse(m.message)) {
            OnMouse(l, m);
        } else if ((m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam != VK_CONTROL &&
                   (GetKeyState(VK_CONTROL) & 0x8000)) {
            // Ctrl and a key is a shortcut, never a menu key: the menu closes and the key goes on
            // to the window with the focus as though no menu had been open (Alt+F, Escape, then
            // Ctrl+O opens a file).
            l.done = true;
            PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
        } else if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) {
            if (m.message == WM_CHAR || m.message == WM_SYSCHAR)
                OnChar(l, (unsigned char)m.wParam);
            else {
                // Posts the character message for the key, which a later round hands to OnChar;
                // without it mnemonics would not work.
                TranslateMessage(&m);
                OnKey(l, m);
            }
        } else {
            DispatchMessageA(&m);
        }
    }
    TheBackend().UngrabPointer();
    // Cleaned up here for each way out of the loop, so no popup window or highlight outlives it,
    // and before the owner is told that the menu has closed.
    CloseLevelsFrom(l, 0);
    if (l.bar) {
        SetHilite(l.bar, l.barSelected, false);
        RedrawBar(l);
    }
    tLoop = outer;
    // Flags of 0xFFFF with a null menu are the Win32 form of "the menu has closed", by which a
    // status bar, for example, clears its help text.
    Notify(l, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    Notify(l, WM_EXITMENULOOP, l.bar ? FALSE : TRUE, 0);
    record::LoopEnded(l.haveChoice, l.chosen);
    return l.haveChoice ? l.chosen : 0;
}

} // namespace

namespace w32u {

bool IsMenuHandle(HMENU menu) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    return t.menus.count(menu) != 0;
}

// Called with the window manager's lock held; takes the menu lock itself. The items stand side by
// side from the left frame edge, and the answer is empty when the window has no known menu. At 100
// % scale, texts 20 and 30 wide give items 34 and 44 wide, the second starting 34 to the right of
// the first.
std::vector<MenuBarItem> MenuBarLayout(State &, const Window &w) {
    std::vector<MenuBarItem> out;
    const Frame f = FrameOf(w.style, w.exStyle, true);
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(w.menu);
    if (it == t.menus.end())
        return out;
    int x = f.left;
    // The bar is the lowest part of the top frame, just above the client area.
    const int top = f.top - f.menuBar;
    for (const MenuItem &item : it->second.items) {
        const int width = Measure(t, item.text).cx + 2 * Px(kBarItemPadding);
        out.push_back(MenuBarItem{RECT{x, top, x + width, top + f.menuBar}, item.text, item.flags});
        x += width;
    }
    return out;
}

void TrackMenuBar(HWND hwnd, bool byMouse, POINT screen, unsigned char mnemonic) {
    HMENU bar = GetMenu(hwnd);
    // Also refused while a menu is open on this thread, so a handler called by the loop cannot
    // nest another one.
    if (!bar || tLoop)
        return;
    Loop l;
    l.owner = hwnd;
    l.bar = bar;
    Notify(l, WM_ENTERMENULOOP, FALSE, 0);
    Notify(l, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    // Recorded after WM_INITMENU, in which the owner may have changed the bar's items.
    if (record::Recording())
        record::MenuBarLoop(RecordedItems(bar));
    if (byMouse) {
        const Spot spot = SpotAt(l, screen);
        if (spot.onBar)
            SelectBar(l, spot.item, true, true);
    } else if (mnemonic) {
        OnChar(l, mnemonic);
        if (l.barSelected < 0)
            l.done = true; // no item has that mnemonic
    } else {
        // The first item is highlighted but not opened, as after Alt or F10 alone.
        SelectBar(l, NextSelectable(bar, -1, 1), false, false);
    }
    const UINT_PTR command = Run(l);
    // The test is on the choice and not on the command, so an item with the id 0 still sends its
    // message.
    if (l.haveChoice)
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
}

} // namespace w32u

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU hMenu) {
    std::vector<HMENU> subs;
    {
        MenuTable &t = M();
        std::lock_guard guard(t.lock);
        auto it = t.menus.find(hMenu);
        if (it == t.menus.end())
            return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
        // The handles are gathered here and destroyed after the lock is released, because the
        // recursive call takes it again.
        for (const MenuItem &item : it->second.items)
            if (item.popup)
                subs.push_back(item.popup);
        // Erased before the submenus are visited, so a menu that is reached a second time is
        // simply not found and the recursion ends.
        t.menus.erase(it);
    }
    for (HMENU sub : subs) // a menu takes its submenus with it
        DestroyMenu(sub);
    return TRUE;
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    // The largest unsigned position lies beyond any item, which InsertMenuA takes as the end.
    return InsertMenuA(hMenu, UINT(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

// The new item goes before the one named, or at the end for a position past the last. By command,
// the item named may be in a submenu, and the new one then goes into that submenu.
BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(hMenu);
    if (it == t.menus.end())
        return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    MenuItem item;
    if (!MakeItem(uFlags, uIDNewItem, lpNewItem, &item))
        return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    HMENU target = hMenu;
    size_t index;
    if (uFlags & MF_BYPOSITION) {
        index = std::min<size_t>(uPosition, it->second.items.size()); // -1 and beyond append
    } else {
        if (!FindByCommand(t, hMenu, uPosition, &target, &index))
            return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
    }
    // target differs from hMenu when the command was found in a submenu; index counts within
    // target.
    std::vector<MenuItem> &items = t.menus[target].items;
    items.insert(items.begin() + ptrdiff_t(index), item);
    return TRUE;
}

// Answers the earlier gray and disabled bits, or -1 when there is no such item. uEnable carries
// both the new state and the way to look the item up; MF_ENABLED is 0 and so clears both bits.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    MenuItem *item = FindItem(t, hMenu, uIDEnableItem, uEnable);
    if (!item)
        return -1;
    const UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    MenuItem *item = FindItem(t, hMenu, uIDCheckItem, uCheck);
    if (!item)
        return DWORD(-1);
    const DWORD previous = item->flags & MF_CHECKED;
    // MF_UNCHECKED is 0, so it clears the mark; the other flags stay. The answer is the earlier
    // mark, or -1 without an item.
    item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

int GetMenuItemCount(HMENU hMenu) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    auto it = t.menus.find(hMenu);
    if (it == t.menus.end())
        return Fail(ERROR_INVALID_MENU_HANDLE, -1);
    return int(it->second.items.size());
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    MenuItem *item = FindItem(t, hMenu, uId, uFlags);
    // -1 has every bit set, so a caller must compare with it before it tests single flags.
    if (!item)
        return UINT(-1);
    return item->flags | (item->popup ? MF_POPUP : 0);
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    // A negative position turns into a very large unsigned one and is not found, which gives null.
    MenuItem *item = FindItem(t, hMenu, UINT(nPos), MF_BYPOSITION);
    return item ? item->popup : nullptr;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    MenuTable &t = M();
    std::lock_guard guard(t.lock);
    MenuItem *item = FindItem(t, hMenu, UINT(nPos), MF_BYPOSITION);
    // An item that opens a submenu has no command, so it answers -1 just as a missing item does.
    return item && !item->popup ? UINT(item->id) : UINT(-1);
}

// Gives the text as stored, with its "&" and the accelerator after the tab. Without a buffer it
// answers the full length. Otherwise it copies at most cchMax - 1 characters and a terminator:
// "&Open" with cchMax 4 gives "&Op" and the answer 3.
int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    std::string text;
    {
        MenuTable &t = M();
        std::lock_guard guard(t.lock);
        MenuItem *item = FindItem(t, hMenu, uIDItem, flags);
        if (!item)
            return Fail(ERROR_MENU_ITEM_NOT_FOUND, 0);
        text = item->text;
    }
    if (!lpString || cchMax <= 0)
        return int(text.size());
    const size_t n = std::min(text.size(), size_t(cchMax - 1));
    text.copy(lpString, n);
    lpString[n] = '\0';
    return int(n);
}

HMENU GetMenu(HWND hWnd) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Window *w = Find(s, hWnd);
    // A child window's menu argument is its identifier, so a window with a parent answers null.
    return w && !w->parent ? w->menu : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    // Checked before the window manager's lock is taken, and that lock is released before
    // SetWindowPos, which needs it itself. A null menu is allowed and takes the bar away.
    if (hMenu && !IsMenuHandle(hMenu))
        return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        if (w->style & WS_CHILD)
            return Fail(ERROR_CHILD_WINDOW_MENU, FALSE);
        w->menu = hMenu;
    }
    // The client area grows or shrinks by the bar.
    return SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL DrawMenuBar(HWND hWnd) {
    if (!IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    PaintNonClient(hWnd);
    return TRUE;
}

BOOL GetMenuItemRect(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
    if (!lprcItem)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // GetMenu takes the window manager's lock, so it has to run before the lock below. The bar is
    // looked at first, then the open popups; both answers are in screen coordinates.
    if (hWnd && GetMenu(hWnd) == hMenu) {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Window *w = Find(s, hWnd);
        if (!w)
            return FALSE;
        std::vector<MenuBarItem> items = MenuBarLayout(s, *w);
        if (uItem >= items.size())
            return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
        *lprcItem = items[uItem].rect;
        OffsetRect(lprcItem, w->rect.left, w->rect.top);
        return TRUE;
    }
    // An open popup of the running menu loop.
    for (Loop *l = tLoop; l; l = nullptr)
        for (const Level &level : l->levels) {
            if (level.menu != hMenu)
                continue;
            MenuTable &t = M();
            std::lock_guard guard(t.lock);
            const PopupLayout layout = LayOut(t, t.menus[hMenu]);
            if (uItem >= layout.rects.size())
                return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
            *lprcItem = layout.rects[uItem];
            OffsetRect(lprcItem, level.screen.left + Px(kPopupBorder), level.screen.top + Px(kPopupBorder));
            return TRUE;
        }
    return Fail(ERROR_MENU_ITEM_NOT_FOUND, FALSE);
}

// Lists the popups from the outermost to the innermost. It sees the calling thread's loop alone,
// and is empty when none runs there.
std::vector<HMENU> W32SI_GetOpenPopupMenus() {
    std::vector<HMENU> out;
    if (tLoop)
        for (const Level &level : tLoop->levels)
            out.push_back(level.menu);
    return out;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT *prcRect) {
    (void)nReserved;
    (void)prcRect;
    if (!IsMenuHandle(hMenu))
        return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
    if (!IsWindow(hWnd))
        return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (tLoop)
        return Fail(ERROR_POPUP_ALREADY_ACTIVE, FALSE);
    // bar stays null, which marks a shortcut menu for the handlers: the left and right arrows have
    // no neighbour to go to, and Escape in the first popup ends the loop.
    Loop l;
    l.owner = hWnd;
    l.notify = !(uFlags & TPM_NONOTIFY);
    Notify(l, WM_ENTERMENULOOP, TRUE, 0);
    Notify(l, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    // Place it by the alignment flags around the point.
    PopupLayout layout;
    {
        MenuTable &t = M();
        std::lock_guard guard(t.lock);
        // Measured after WM_INITMENU, so changes made by the owner there count in the alignment.
        layout = LayOut(t, t.menus[hMenu]);
    }
    // TPM_LEFTALIGN and TPM_TOPALIGN are 0 and leave the point alone. For x = 300 and a width of
    // 158, right alignment gives 142 and centring 221. OpenPopup then moves the popup onto the
    // screen if need be.
    if (uFlags & TPM_RIGHTALIGN)
        x -= layout.size.cx;
    else if (uFlags & TPM_CENTERALIGN)
        x -= layout.size.cx / 2;
    if (uFlags & TPM_BOTTOMALIGN)
        y -= layout.size.cy;
    else if (uFlags & TPM_VCENTERALIGN)
        y -= layout.size.cy / 2;
    OpenPopup(l, hMenu, POINT{x, y}, 0);
    const UINT_PTR command = Run(l);
    // The command is the answer here and no WM_COMMAND is posted; 0 means that nothing was chosen.
    if (uFlags & TPM_RETURNCMD)
        return BOOL(command);
    if (l.haveChoice && l.notify)
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
    return l.haveChoice ? TRUE : FALSE;
}
