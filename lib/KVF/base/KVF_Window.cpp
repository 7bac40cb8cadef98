#include "KVF_Window.h"

#include "KVF_ActionQueue.h"
#include "KVF_Application.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_Caret.h"
#include "KVF_MenuElement.h"
#include "KVF_MessageHooks.h"
#include "KVF_MessageRouter.h"
#include "KVF_Metrics.h"
#include "KVF_StandardCommands.h"
#include "KVF_TopLevelGlyph.h"
#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_InitializationService.h"

#include <w32_gdi_functions.h>
#include <w32_user_api.h>

#include <algorithm>
#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_Window";

// The live window objects in order of construction.
std::vector<KVF_Window *> CurrentWindowTable;

bool DefaultClassRegistered = false;
bool MainApplicationClassRegistered = false;
bool TransientClassRegistered = false;

// The message number of the setting-change broadcast (the old name of the same message).
constexpr UINT SettingChangeMessage = 0x001A;

// The metric DC is shared by the measurements of one message only.
struct MetricDCRelease {
    ~MetricDCRelease() { KVF_ReleaseMetricDC(); }
};

int32_t LowWord(uintptr_t v) {
    return static_cast<int32_t>(v & 0xFFFF);
}
int32_t HighWord(uintptr_t v) {
    return static_cast<int32_t>((v >> 16) & 0xFFFF);
}
int32_t SignedLowWord(uintptr_t v) {
    return static_cast<int16_t>(v & 0xFFFF);
}
int32_t SignedHighWord(uintptr_t v) {
    return static_cast<int16_t>((v >> 16) & 0xFFFF);
}

int32_t Win32ShowCommand(int32_t showCode) {
    switch (showCode) {
    case KVF_Show_Normal:
        return SW_SHOWNORMAL;
    case KVF_Show_Minimized:
        return SW_MINIMIZE;
    case KVF_Show_Maximized:
        return SW_SHOWMAXIMIZED;
    case KVF_Show_Restored:
        return SW_RESTORE;
    case KVF_Show_Hidden:
        return SW_HIDE;
    case KVF_Show_Visible:
        return SW_SHOW;
    default:
        return showCode;
    }
}

// Runs the handler for one message; false lets DefWindowProcA run.
bool CallHandler(KVF_Window *w, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto lp = static_cast<uintptr_t>(lParam);
    const auto wp = static_cast<uintptr_t>(wParam);
    const int32_t x = SignedLowWord(lp);
    const int32_t y = SignedHighWord(lp);
    const uint32_t keyFlags = static_cast<uint32_t>(LowWord(wp));
    const auto keyData = static_cast<uint32_t>(lParam);
    switch (message) {
    case WM_DESTROY:
        return w->OnDestroy();
    case WM_SIZE:
        return w->OnSize(LowWord(lp), HighWord(lp), static_cast<uint32_t>(LowWord(wp)));
    case WM_ACTIVATE:
        return w->OnActivate(wParam != 0);
    case WM_SETFOCUS:
        return w->OnSetFocus();
    case WM_KILLFOCUS:
        return w->OnKillFocus();
    case WM_PAINT:
        return w->OnPaint();
    case WM_CLOSE:
        return w->OnClose();
    case WM_SYSCOLORCHANGE:
        return w->OnSysColorChange();
    case WM_ENDSESSION:
        // A shut-down that was announced and then cancelled must not run the stages that end
        // the program: they cannot be undone.
        if (wParam != 0)
            w->OnEndSession();
        return false;
    case SettingChangeMessage:
        return w->OnSettingChange();
    case WM_ACTIVATEAPP:
        return w->OnActivateApp(wParam != 0);
    case WM_CANCELMODE:
        return w->OnCancelMode();
    case WM_SETCURSOR:
        return w->OnSetCursor(static_cast<uint32_t>(LowWord(lp)));
    case WM_GETMINMAXINFO:
        return w->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO *>(lParam));
    case WM_KEYDOWN:
        return w->OnKeyDown(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_KEYUP:
        return w->OnKeyUp(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_CHAR:
        return w->OnChar(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_SYSKEYDOWN:
        return w->OnSysKeyDown(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_SYSKEYUP:
        return w->OnSysKeyUp(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_SYSCHAR:
        return w->OnSysChar(static_cast<uint32_t>(LowWord(wp)), keyData);
    case WM_COMMAND:
        return w->OnCommand(static_cast<uint32_t>(HighWord(wp)), static_cast<uint32_t>(LowWord(wp)), lParam);
    case WM_INITMENU:
        return w->OnInitMenu(reinterpret_cast<HMENU>(wParam));
    case WM_INITMENUPOPUP:
        return w->OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), HighWord(lp) != 0);
    case WM_MENUSELECT:
        return w->OnMenuSelect(static_cast<uint32_t>(LowWord(wp)), reinterpret_cast<HMENU>(lParam),
                               static_cast<uint32_t>(HighWord(wp)));
    case WM_MOUSEMOVE:
        return w->OnMouseMove(x, y, keyFlags);
    case WM_LBUTTONDOWN:
        return w->OnLButtonDown(x, y, keyFlags);
    case WM_LBUTTONUP:
        return w->OnLButtonUp(x, y, keyFlags);
    case WM_LBUTTONDBLCLK:
        return w->OnLButtonDblClk(x, y, keyFlags);
    case WM_RBUTTONDOWN:
        return w->OnRButtonDown(x, y, keyFlags);
    case WM_RBUTTONUP:
        return w->OnRButtonUp(x, y, keyFlags);
    case WM_RBUTTONDBLCLK:
        return w->OnRButtonDblClk(x, y, keyFlags);
    case WM_MBUTTONDOWN:
        return w->OnMButtonDown(x, y, keyFlags);
    case WM_MBUTTONUP:
        return w->OnMButtonUp(x, y, keyFlags);
    case WM_MBUTTONDBLCLK:
        return w->OnMButtonDblClk(x, y, keyFlags);
    case WM_MOUSEWHEEL:
        return w->OnMouseWheel(x, y, SignedHighWord(wp));
    default:
        return false;
    }
}

void ReportUncaught(const KV_Exception &e) {
    KV_Log << nl << nl << nl << "Uncaught exception in function WndProc" << nl;
    KV_ReportError(e, KV_ReportErrorLevel_Error);
}
} // namespace

// --- the window table --------------------------------------------------------------------------

KVF_Window *KVF_Window_GetDestWindow(HWND hwnd) {
    for (KVF_Window *w : CurrentWindowTable)
        if (w->GetWindowHandle() == hwnd)
            return w;
    return nullptr;
}

KVF_Window *KVF_Window::GetFocusWindow() {
    HWND focus = KVLOW_WINUSER::GetFocus();
    return focus ? KVF_Window_GetDestWindow(focus) : nullptr;
}

KV_ReadOnlyIterator<KVF_Window *> KVF_Window::GetWindowIterator() {
    return KV_ReadOnlyIterator<KVF_Window *>(new KV_ArrayIteratorReference<KVF_Window *>(
        CurrentWindowTable.data(), static_cast<int32_t>(CurrentWindowTable.size())));
}

// --- construction and destruction -------------------------------------------------------------

KVF_Window::KVF_Window(KVF_TopLevelGlyph *topLevelGlyph) : TopLevelGlyph(topLevelGlyph) {
    CurrentWindowTable.push_back(this);
}

KVF_Window::~KVF_Window() {
    {
        KVF_LayoutFlushBlocker blocker;
        delete TopLevelGlyph;
    }
    if (!DeleteAfterPaint)
        RemoveFromWindowTable();
    delete FullScreenPreviousPlacement;
}

void KVF_Window::RemoveFromWindowTable() {
    const auto i = std::find(CurrentWindowTable.begin(), CurrentWindowTable.end(), this);
    KV_AssertText(i != CurrentWindowTable.end(), "i < NumCurrentWindows", SourceFile);
    if (i != CurrentWindowTable.end())
        CurrentWindowTable.erase(i);
}

void KVF_Window::FillWithDefaultValues(WNDCLASSA &windowClass, const char *className) {
    windowClass = WNDCLASSA{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = &KVF_Window::WndProc;
    windowClass.hInstance = KVLOW_WIN_GetInstanceHandle();
    windowClass.lpszClassName = className;
}

void KVF_Window::RegisterOnce(WNDCLASSA &windowClass, bool &registered) {
    if (registered)
        return;
    KVLOW_WINUSER::RegisterClassA(&windowClass);
    registered = true;
}

void KVF_Window::Cust_RegisterWindowClass() {
    WNDCLASSA wc;
    FillWithDefaultValues(wc, KVF_DefaultWindowClassName);
    RegisterOnce(wc, DefaultClassRegistered);
}

void KVF_MainApplicationWindow::Cust_RegisterWindowClass() {
    if (MainApplicationClassRegistered)
        return;
    WNDCLASSA wc;
    FillWithDefaultValues(wc, KVF_MainApplicationWindowClassName);
    const KV_String iconName = KVF_GetApplicationMetrics()->GetMainIconResourceName();
    wc.hIcon =
        KVLOW_WINUSER::LoadIcon_DoNotThrowException(KVLOW_WIN_GetInstanceHandle(), iconName.GetCharPtr());
    if (!wc.hIcon)
        wc.hIcon = KVLOW_WINUSER::LoadIcon_DoNotThrowException(nullptr, IDI_INFORMATION);
    RegisterOnce(wc, MainApplicationClassRegistered);
}

void KVF_TransientWindow::Cust_RegisterWindowClass() {
    WNDCLASSA wc;
    FillWithDefaultValues(wc, KVF_TransientWindowClassName);
    wc.style |= CS_SAVEBITS;
    RegisterOnce(wc, TransientClassRegistered);
}

const char *KVF_Window::Cust_GetClassName() {
    return KVF_DefaultWindowClassName;
}
DWORD KVF_Window::Cust_GetWindowStyle() {
    return WS_POPUP;
}
DWORD KVF_Window::Cust_GetExtendedWindowStyle() {
    return 0;
}
HWND KVF_Window::Cust_GetParentWindowHandle() {
    return KVLOW_WIN_GetMainWindowHandle();
}
HMENU KVF_Window::Cust_GetInitialMenuHandle() {
    return nullptr;
}
int32_t KVF_Window::Cust_GetInitialWindowSizeX() {
    return KVF_GetApplicationMonitorWorkspaceArea().width / 2;
}
int32_t KVF_Window::Cust_GetInitialWindowSizeY() {
    return KVF_GetApplicationMonitorWorkspaceArea().height / 2;
}
int32_t KVF_Window::Cust_GetInitialWindowPositionX() {
    return 0;
}
int32_t KVF_Window::Cust_GetInitialWindowPositionY() {
    return 0;
}
bool KVF_Window::Cust_IsMainApplicationWindow() {
    return false;
}
bool KVF_Window::Cust_DoubleBufferPaintOperations() {
    return true;
}

HWND KVF_SecondaryWindow::Cust_GetParentWindowHandle() {
    return RequestedParentWindow ? RequestedParentWindow->GetWindowHandle()
                                 : KVF_Window::Cust_GetParentWindowHandle();
}

HWND KVF_TransientWindow::Cust_GetParentWindowHandle() {
    return ParentWindowHandle ? ParentWindowHandle : GetDesktopWindow();
}

void KVF_Window::Construct(const KV_Rectangle<int32_t> &position) {
    KV_Rectangle<int32_t> p = position;
    if (p.width == 0)
        p = KV_Rectangle<int32_t>(Cust_GetInitialWindowPositionX(), Cust_GetInitialWindowPositionY(),
                                  Cust_GetInitialWindowSizeX(), Cust_GetInitialWindowSizeY());
    Cust_RegisterWindowClass();
    WindowHandle = KVLOW_WINUSER::CreateWindowExA(Cust_GetExtendedWindowStyle(), Cust_GetClassName(), "",
                                                  Cust_GetWindowStyle(), p.x, p.y, p.width, p.height,
                                                  Cust_GetParentWindowHandle(), Cust_GetInitialMenuHandle(),
                                                  KVLOW_WIN_GetInstanceHandle(), this);
    if (Cust_IsMainApplicationWindow())
        KVLOW_WIN_SetMainWindowHandle(WindowHandle);
    RECT client{};
    KVLOW_WINUSER::GetClientRect(WindowHandle, &client);
    TopLevelGlyph->ProcessWindowSizeChange(KVF_Rectangle(0, 0, client.right, client.bottom));
    ConstructionTime = KVF_GetEventTime();
}

void KVF_Window::Destroy() {
    delete FullScreenPreviousPlacement;
    FullScreenPreviousPlacement = nullptr;
    KVLOW_WINUSER::DestroyWindow(WindowHandle);
}

void KVF_Window::PostCloseMessage() {
    KVLOW_WINUSER::PostMessageA(WindowHandle, WM_CLOSE, 0, 0);
}

// --- appearance and focus ----------------------------------------------------------------------

void KVF_Window::SetTitleText(const KV_String &text) {
    KVLOW_WINUSER::SetWindowTextA(WindowHandle, text.GetCharPtr());
}

void KVF_Window::Show(int32_t showCode) {
    KVLOW_WINUSER::ShowWindow(WindowHandle, Win32ShowCommand(showCode));
}

void KVF_Window::Update() {
    KVLOW_WINUSER::UpdateWindow(WindowHandle);
}

void KVF_Window::SetFocus() {
    KVLOW_WINUSER::SetFocus(WindowHandle);
}

bool KVF_Window::HasFocus() {
    return WindowHandle && KVLOW_WINUSER::GetFocus() == WindowHandle;
}

void KVF_Window::BringWindowToTop() {
    KVLOW_WINUSER::BringWindowToTop(WindowHandle);
}

// --- the window procedure ----------------------------------------------------------------------

KVF_Window::MessageScope::MessageScope(KVF_Window *window) : Window(window) {
    ++Window->MessageDepth;
}

KVF_Window::MessageScope::~MessageScope() {
    if (--Window->MessageDepth == 0 && Window->DeleteAfterPaint)
        delete Window;
}

LRESULT CALLBACK KVF_Window::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (KV_CurrentlyProcessingFatalError) {
        if (message != WM_PAINT)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        try {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd, &ps);
            FillRect(dc, &ps.rcPaint, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1)));
            EndPaint(hwnd, &ps);
        } catch (...) {
        }
        return 0;
    }
    // Every path below leaves through this guard, the exception paths included.
    MetricDCRelease release;
    try {
        if (KVF_AnyRawHooksInstalled()) {
            MSG msg{};
            msg.hwnd = hwnd;
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            if (KVF_ProcessRawHooks(msg))
                return 0;
        }
        if (message == WM_CREATE) {
            const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
            auto *created = static_cast<KVF_Window *>(cs->lpCreateParams);
            if (created) {
                KVF_ActionQueue::NewMessageReset();
                if (created->OnCreate(cs))
                    return 0;
            }
            return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        KVF_Window *w = KVF_Window_GetDestWindow(hwnd);
        if (!w)
            return DefWindowProcA(hwnd, message, wParam, lParam);
        KVF_ActionQueue::NewMessageReset();
        // The handler may destroy the window (a dialog closes from its own button): the object
        // and its glyphs live on until the outermost of its messages has unwound.
        MessageScope scope(w);
        // What the last message changed is laid out before this one paints or hit-tests.
        KVF_Glyph::FlushPendingLayout();
        if (CallHandler(w, message, wParam, lParam))
            return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    } catch (const KV_CancelCurrentOperationException &) {
        return 0;
    } catch (const KV_Exception &e) {
        // A modal loop inside the handler that found that nothing can ever arrive ends here: the
        // loops outside meet the same and the program ends as a start without input ends, where a
        // report of it would be one more box that no answer can come to.
        if (KVF_NothingCanArrive(e)) {
            // A paint it broke off is not asked for again.
            if (message == WM_PAINT)
                ::ValidateRect(hwnd, nullptr);
            return 0;
        }
        ReportUncaught(e);
        return 0;
    } catch (...) {
        // Nothing may unwind through the system's dispatcher.
        KV_ProcessFatalError("Unknown exception type thrown");
    }
}

// --- default handlers --------------------------------------------------------------------------

bool KVF_Window::OnCreate(const CREATESTRUCTA *) {
    TopLevelGlyph->SetContainingWindow(this);
    return true;
}

bool KVF_Window::OnDestroy() {
    KVF_Glyph *capturer = GetMouseCapturer();
    if (capturer && capturer->GetParentWindowHandle() == WindowHandle)
        ReleaseMouse();
    // The message being handled (a paint, a click on the window's own close button) may still
    // use the tree: no message reaches this object any more, and the outermost of its messages
    // deletes it as it unwinds.
    RemoveFromWindowTable();
    WindowHandle = nullptr;
    DeleteAfterPaint = true;
    return false;
}

bool KVF_MainApplicationWindow::OnDestroy() {
    if (KVF_ApplicationInstance && KVF_ApplicationInstance->GetMainWindow() == this)
        KVF_ApplicationInstance->NoteMainWindowDestroyed();
    KVF_Window::OnDestroy();
    KVLOW_WINUSER::PostQuitMessage(0);
    return false;
}

bool KVF_Window::OnClose() {
    KVF_CloseWindowCommandMessage close;
    TopLevelGlyph->Dispatch(close);
    return true;
}

// Menu commands (code 0) go to the element that owns the identifier.
bool KVF_Window::OnCommand(uint32_t code, uint32_t identifier, LPARAM) {
    if (code != 0 || identifier == 0)
        return false;
    return KVF_HandleWMCommandMessage(identifier);
}
bool KVF_Window::OnInitMenu(HMENU menu) {
    KVF_HandleWMInitMenuMessage(reinterpret_cast<uint64_t>(menu));
    return false;
}
bool KVF_Window::OnInitMenuPopup(HMENU menu, bool systemMenu) {
    if (!systemMenu)
        KVF_HandleWMInitMenuPopupMessage(reinterpret_cast<uint64_t>(menu));
    return false;
}
bool KVF_Window::OnMenuSelect(uint32_t item, HMENU menu, uint32_t flags) {
    KVF_HandleWMMenuSelectMessage(item, reinterpret_cast<uint64_t>(menu), static_cast<uint16_t>(flags));
    return false;
}

void KVF_Window::OnEndSession() {
    KV_InitializationService::PerformDeinitializeStagesInResponseToOperatingSystemShutdown();
}

bool KVF_Window::OnGetMinMaxInfo(MINMAXINFO *info) {
    if (FullScreenPreviousPlacement && info) {
        info->ptMaxSize.x = FullScreenMaximumSize.x;
        info->ptMaxSize.y = FullScreenMaximumSize.y;
        info->ptMaxTrackSize.x = FullScreenMaximumSize.x;
        info->ptMaxTrackSize.y = FullScreenMaximumSize.y;
    }
    return false;
}

bool KVF_Window::OnSize(int32_t width, int32_t height, uint32_t state) {
    if (state != SIZE_MINIMIZED)
        TopLevelGlyph->ProcessWindowSizeChange(KVF_Rectangle(0, 0, width, height));
    return false;
}

bool KVF_Window::OnSetFocus() {
    TopLevelGlyph->ProcessWindowGainFocus();
    return false;
}

bool KVF_Window::OnKillFocus() {
    KVF_Caret::TurnOff();
    TopLevelGlyph->ProcessWindowLoseFocus();
    return false;
}

bool KVF_Window::OnSettingChange() {
    KVF_NoteSystemMetricsChange(true);
    return false;
}

bool KVF_Window::OnSysColorChange() {
    KVF_NoteSystemMetricsChange(true);
    return false;
}

bool KVF_Window::OnActivateApp(bool) {
    return false;
}

namespace {

// Whether an item of the window's menu bar has the character as its mnemonic (either case).
bool MenuBarHasMnemonic(HWND window, uint32_t character) {
    if (character <= ' ' || character > 255)
        return false;
    HMENU bar = KVLOW_WINUSER::GetMenu(window);
    if (!bar)
        return false;
    const int count = ::GetMenuItemCount(bar);
    const KVF_MnemonicQueryMessage query(static_cast<char>(character));
    for (int i = 0; i < count; ++i) {
        char text[256];
        if (::GetMenuStringA(bar, UINT(i), text, int(sizeof text), MF_BYPOSITION) > 0 &&
            query.ContainsMnemonic(text))
            return true;
    }
    return false;
}

} // namespace

bool KVF_Window::OnSysChar(uint32_t character, uint32_t keyData) {
    // Alt and a letter of the menu bar opens that menu even where a page's label uses the same
    // letter: a desktop user reaches every menu from the keyboard whatever page is shown. Left
    // unhandled here, the character goes to the system's menu-bar handling.
    if (MenuBarHasMnemonic(WindowHandle, character))
        return false;
    return OnChar(character, keyData);
}

bool KVF_Window::OnSysKeyDown(uint32_t virtualKey, uint32_t keyData) {
    return OnKeyDown(virtualKey, keyData);
}
bool KVF_Window::OnSysKeyUp(uint32_t virtualKey, uint32_t keyData) {
    return OnKeyUp(virtualKey, keyData);
}
