// System colours and their brushes, the rectangle helpers, icons, and the help engine that is
// not there. The colours are a fixed classic palette: each system colour is the one the
// framework's own colour table gives it by default, so the framework looks the same whether it
// reads the system colours or its defaults, with one exception: the active caption is the classic
// dark blue with white text, so that a focused window's caption stands apart from the grey of an
// unfocused one (the framework's defaults give both the same grey).

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "w32_gdi_functions.h"
#include "w32u_internal.h"

namespace {

struct SystemColour {
    int index;
    COLORREF colour;
};

// The classic palette (RGB).
const SystemColour kSystemColours[] = {
    {COLOR_SCROLLBAR, RGB(0xE0, 0xE0, 0xE0)},
    {COLOR_BACKGROUND, RGB(0x00, 0x80, 0x80)},
    {COLOR_ACTIVECAPTION, RGB(0x00, 0x00, 0x80)},
    {COLOR_INACTIVECAPTION, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_MENU, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_WINDOW, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_WINDOWFRAME, RGB(0x00, 0x00, 0x00)},
    {COLOR_MENUTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_WINDOWTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_CAPTIONTEXT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_ACTIVEBORDER, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_INACTIVEBORDER, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_APPWORKSPACE, RGB(0x80, 0x80, 0x80)},
    {COLOR_HIGHLIGHT, RGB(0x00, 0x00, 0x80)},
    {COLOR_HIGHLIGHTTEXT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_BTNFACE, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_BTNSHADOW, RGB(0x80, 0x80, 0x80)},
    {COLOR_GRAYTEXT, RGB(0x80, 0x80, 0x80)},
    {COLOR_BTNTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(0x80, 0x80, 0x80)},
    {COLOR_BTNHIGHLIGHT, RGB(0xFF, 0xFF, 0xFF)},
    {COLOR_3DDKSHADOW, RGB(0x00, 0x00, 0x00)},
    {COLOR_3DLIGHT, RGB(0xE0, 0xE0, 0xE0)},
    {COLOR_INFOTEXT, RGB(0x00, 0x00, 0x00)},
    {COLOR_INFOBK, RGB(0xFF, 0xFD, 0xF3)},
    {COLOR_HOTLIGHT, RGB(0x00, 0x00, 0xFF)},
    {COLOR_GRADIENTACTIVECAPTION, RGB(0x10, 0x84, 0xD0)},
    {COLOR_GRADIENTINACTIVECAPTION, RGB(0xC0, 0xC0, 0xC0)},
    {COLOR_MENUHILIGHT, RGB(0x00, 0x00, 0x80)},
    {COLOR_MENUBAR, RGB(0xC0, 0xC0, 0xC0)},
};

const SystemColour *FindColour(int index) {
    for (const SystemColour &c : kSystemColours)
        if (c.index == index)
            return &c;
    return nullptr;
}

} // namespace

DWORD GetSysColor(int nIndex) {
    const SystemColour *c = FindColour(nIndex);
    return c ? c->colour : 0;
}

HBRUSH GetSysColorBrush(int nIndex) {
    // One brush per colour, made once and never deleted (DeleteObject on it is harmless to callers).
    static std::mutex lock;
    static HBRUSH brushes[COLOR_MENUBAR + 1] = {};
    const SystemColour *c = FindColour(nIndex);
    if (!c)
        return nullptr;
    std::lock_guard guard(lock);
    if (!brushes[nIndex])
        brushes[nIndex] = CreateSolidBrush(c->colour);
    return brushes[nIndex];
}

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc)
        return FALSE;
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT *lprc) {
    return !lprc || lprc->left >= lprc->right || lprc->top >= lprc->bottom;
}

BOOL PtInRect(const RECT *lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT *lprcSrc1, const RECT *lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    RECT r = {std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
              std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

namespace w32u {

int ChromeScalePercent() {
    constexpr int kStepPercent = 25, kStepsAt96 = 100 / kStepPercent;
    const int dpi = W32SI_GetScreenDpi();
    const int steps = (dpi * kStepsAt96 + kStandardDpi / 2) / kStandardDpi;
    return std::max(steps, kStepsAt96) * kStepPercent;
}

int ScaledToScreen(int pixelsAt96) {
    return MulDiv(pixelsAt96, ChromeScalePercent(), 100);
}

HGDIOBJ MenuFont() {
    const int percent = ChromeScalePercent();
    if (percent == 100)
        return GetStockObject(DEFAULT_GUI_FONT);
    // One font for each scale met (a test may change the screen); a process meets one or two.
    static std::mutex lock;
    static std::vector<std::pair<int, HFONT>> fonts;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto &f : fonts)
        if (f.first == percent)
            return f.second;
    LOGFONTA font{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, percent, 100);
    font.lfWidth = MulDiv(font.lfWidth, percent, 100);
    HFONT scaled = CreateFontIndirectA(&font);
    fonts.emplace_back(percent, scaled);
    return scaled;
}

} // namespace w32u

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (!lpIconName)
        return w32u::Fail(ERROR_INVALID_PARAMETER, HICON(nullptr));
    if (hInstance) {
        // An icon resource: the icon group names it.
        if (!FindResourceA(hInstance, lpIconName, RT_GROUP_ICON))
            return nullptr;
        return w32u::SharedIcon(hInstance, lpIconName);
    }
    const uintptr_t id = reinterpret_cast<uintptr_t>(lpIconName);
    if (!IS_INTRESOURCE(lpIconName) || id < 32512 || id > 32517)
        return w32u::Fail(ERROR_RESOURCE_NAME_NOT_FOUND, HICON(nullptr));
    return w32u::SharedIcon(nullptr, lpIconName);
}

BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    (void)hWndMain;
    (void)lpszHelp;
    (void)uCommand;
    (void)dwData;
    // There is no help engine; the framework shows its own help.
    return w32u::Fail(ERROR_NOT_SUPPORTED, FALSE);
}

UINT GetDoubleClickTime() {
    return UINT(w32u::kDoubleClickTime);
}
