#pragma once
// KVF_Window is the framework's only kind of Win32 window: it hosts one top-level glyph, the root
// of the glyph tree that draws the whole client area and receives all input. One window procedure
// serves every window; it finds the window object in a process-wide table and turns each Win32
// message into a virtual handler whose default speaks to the glyph tree in framework messages.
// The unit also keeps the process's mouse capture and the record of which keys and mouse buttons
// are down, and paints windows double-buffered and safe against re-entry.

#include "KVF_Glyph.h"
#include "KV_Iterator.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"

#include <w32_user.h>

#include <cstdint>

class KVF_TopLevelGlyph;
class KVF_DownKeyMessage;
class KVF_UpKeyMessage;

// Framework show codes; other values given to Show are Win32 show commands.
enum KVF_ShowType : int32_t {
    KVF_Show_Normal = -8499,
    KVF_Show_Minimized = -8498,
    KVF_Show_Maximized = -8497,
    KVF_Show_Restored = -8496,
    KVF_Show_Hidden = -8495,
    KVF_Show_Visible = -8494,
};

inline constexpr const char *KVF_DefaultWindowClassName = "KVFWIN";
inline constexpr const char *KVF_MainApplicationWindowClassName = "KVFMAINAPPWIN";
inline constexpr const char *KVF_TransientWindowClassName = "KVFTRANSWIN";

// One wheel notch.
inline constexpr int32_t KVF_WheelDelta = 120;

class KVF_Window {
public:
    explicit KVF_Window(KVF_TopLevelGlyph *topLevelGlyph);
    KVF_Window(const KVF_Window &) = delete;
    KVF_Window &operator=(const KVF_Window &) = delete;
    virtual ~KVF_Window();

    virtual bool HasFocus();

    // Message handlers: true when the message was handled, false to let the system's default
    // processing run.
    virtual bool OnActivate(bool active);
    virtual bool OnActivateApp(bool active);
    virtual bool OnCancelMode();
    virtual bool OnChar(uint32_t character, uint32_t keyData);
    virtual bool OnClose();
    virtual bool OnCommand(uint32_t code, uint32_t identifier, LPARAM lParam);
    virtual bool OnCreate(const CREATESTRUCTA *createStruct);
    virtual bool OnDestroy();
    virtual void OnEndSession();
    virtual bool OnGetMinMaxInfo(MINMAXINFO *info);
    virtual bool OnInitMenu(HMENU menu);
    virtual bool OnInitMenuPopup(HMENU menu, bool systemMenu);
    virtual bool OnKeyDown(uint32_t virtualKey, uint32_t keyData);
    virtual bool OnKeyUp(uint32_t virtualKey, uint32_t keyData);
    virtual bool OnKillFocus();
    virtual bool OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnMButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnMButtonDown(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnMButtonUp(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnMenuSelect(uint32_t item, HMENU menu, uint32_t flags);
    virtual bool OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnMouseWheel(int32_t x, int32_t y, int32_t delta);
    virtual bool OnPaint();
    virtual bool OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags);
    virtual bool OnSetCursor(uint32_t hitTest);
    virtual bool OnSetFocus();
    virtual bool OnSettingChange();
    virtual bool OnSize(int32_t width, int32_t height, uint32_t state);
    virtual bool OnSysChar(uint32_t character, uint32_t keyData);
    virtual bool OnSysColorChange();
    virtual bool OnSysKeyDown(uint32_t virtualKey, uint32_t keyData);
    virtual bool OnSysKeyUp(uint32_t virtualKey, uint32_t keyData);

    // Customization hooks.
    virtual void Cust_RegisterWindowClass();
    virtual const char *Cust_GetClassName();
    virtual DWORD Cust_GetWindowStyle();
    virtual DWORD Cust_GetExtendedWindowStyle();
    virtual HWND Cust_GetParentWindowHandle();
    virtual HMENU Cust_GetInitialMenuHandle();
    virtual int32_t Cust_GetInitialWindowSizeX();
    virtual int32_t Cust_GetInitialWindowSizeY();
    virtual int32_t Cust_GetInitialWindowPositionX();
    virtual int32_t Cust_GetInitialWindowPositionY();
    virtual bool Cust_IsMainApplicationWindow();
    virtual bool Cust_DoubleBufferPaintOperations();

    // Creates the Win32 window; a position of width 0 takes the class's initial place and size.
    void Construct(const KV_Rectangle<int32_t> &position);
    // Destroys the Win32 window; its destroy handler deletes this object.
    void Destroy();
    void PostCloseMessage();

    HWND GetWindowHandle() const { return WindowHandle; }
    KVF_TopLevelGlyph *GetTopLevelGlyph() const { return TopLevelGlyph; }
    int32_t GetConstructionTime() const { return ConstructionTime; }

    void SetTitleText(const KV_String &text);
    void Show(int32_t showCode);
    void Update();
    void SetFocus();
    void BringWindowToTop();

    // Geometry and z-order, in screen pixels.
    KV_Rectangle<int32_t> GetWindowRectangle() const;
    void SetWindowRectangle(const KV_Rectangle<int32_t> &rect);
    void Move(const KV_Rectangle<int32_t> &rect, bool repaint);
    // The outer size whose client area has the given size.
    KV_Point<int32_t> GetRequiredWindowSize(KV_Point<int32_t> clientSize);
    void MakeTopTopmost();
    void MakeTopNormal();
    void MakeBottomNormal();
    bool HasMenu();

    // Nested disabling: the window is disabled while more pushes than pops have been made.
    void DisablePush();
    void DisablePop();

    // Full-screen mode spreads the client area over the whole monitor; leaving it restores the
    // placement the window had, maximized or not.
    bool InFullScreenMode() const { return FullScreenPreviousPlacement != nullptr; }
    void ToggleFullScreenMode();

    // Moving and resizing the window by a framework drag; each returns when the drag has ended.
    KV_Rectangle<int32_t> GetAllowableDragBoundingRect();
    void BeginWindowPositionDrag();
    void BeginWindowSizeDrag();
    void WindowDragCallback(const KV_Rectangle<int32_t> &rect, bool canceled);

    // Painting, in client coordinates.
    void InvalidateRect(const KV_Rectangle<int32_t> &rect);
    void ValidateRect(const KV_Rectangle<int32_t> &rect);
    void ImmediatelyUpdateVisualState(const KV_Rectangle<int32_t> &box);
    void AddToUpdateAfterPaintMessageRegion(HRGN region);
    void AddToUpdateAfterPaintMessageRegion(const KV_Rectangle<int32_t> &rect);
    bool IsProcessingPaintMessage() const { return ProcessingPaintMessageFlag; }

    // Input.
    KVF_Glyph *GetTargetGlyphForMouseEvent();
    bool SetCursorViaSetMouseCursorMessage();
    static bool InitializeOnKeyDownMessage(uint32_t virtualKey, KVF_DownKeyMessage &message);
    static bool InitializeOnKeyUpMessage(uint32_t virtualKey, KVF_UpKeyMessage &message);
    static bool InitializeOnCharMessage(uint32_t character, KVF_DownKeyMessage &message);

    // The process's mouse capture by a glyph.
    static void CaptureMouse(KVF_Glyph *glyph);
    static void ReleaseMouse();
    static void AbortMouseCapture();
    static KVF_Glyph *GetMouseCapturer();
    static KV_Point<int32_t> GetMouseCaptureLocation();

    static bool IsAnyKeyDown();
    static bool IsAnyMouseButtonDown();
    static bool IsAnyKeyOrMouseButtonDown();
    static bool IsAnyNonModifierKeyDown();
    static bool IsAnyNonModifierKeyOrMouseButtonDown();
    static bool IsLeftMouseButtonDown();
    static bool IsMiddleMouseButtonDown();
    static bool IsRightMouseButtonDown();

    static KVF_Window *GetFocusWindow();
    static KV_ReadOnlyIterator<KVF_Window *> GetWindowIterator();

    // The one window procedure of every framework window class.
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // The class defaults every registration starts from.
    static void FillWithDefaultValues(WNDCLASSA &windowClass, const char *className);
    // Registers the class once per process.
    static void RegisterOnce(WNDCLASSA &windowClass, bool &registered);

private:
    bool DispatchMouseMessage(KVF_Message &message);
    bool DispatchKeyMessage(KVF_Message &message);
    void PaintArea(const RECT &area, HRGN clip);
    void PaintReentered();
    void FinishPaint();
    void RemoveFromWindowTable();

    KVF_TopLevelGlyph *TopLevelGlyph;
    HWND WindowHandle = nullptr;
    int32_t ConstructionTime = 0;
    int32_t DisableLevel = 0;
    bool ProcessingPaintMessageFlag = false;
    HRGN UpdateAfterPaintRegion = nullptr;
    WINDOWPLACEMENT *FullScreenPreviousPlacement = nullptr;
    KV_Point<int32_t> FullScreenMaximumSize;
    // A drawing fault is reported once until a paint succeeds; repeats only go to the log.
    bool DrawingFaultReported = false;
    // The Win32 window was destroyed: the object and its tree are deleted when the outermost of
    // the window's messages being handled has unwound (a paint whose glyph ran a nested loop, a
    // click on a button that closed the window).
    bool DeleteAfterPaint = false;
    // How many of the window's messages are being handled, nested.
    int32_t MessageDepth = 0;
    class MessageScope {
    public:
        explicit MessageScope(KVF_Window *window);
        ~MessageScope();
        MessageScope(const MessageScope &) = delete;
        MessageScope &operator=(const MessageScope &) = delete;

    private:
        KVF_Window *Window;
    };
};

// The window object of a handle, or null.
KVF_Window *KVF_Window_GetDestWindow(HWND hwnd);

class KVF_MainApplicationWindow : public KVF_Window {
public:
    explicit KVF_MainApplicationWindow(KVF_TopLevelGlyph *topLevelGlyph) : KVF_Window(topLevelGlyph) {}
    bool OnDestroy() override;
    void Cust_RegisterWindowClass() override;
    const char *Cust_GetClassName() override { return KVF_MainApplicationWindowClassName; }
    DWORD Cust_GetWindowStyle() override { return WS_OVERLAPPEDWINDOW; }
    HWND Cust_GetParentWindowHandle() override { return nullptr; }
    int32_t Cust_GetInitialWindowSizeX() override { return CW_USEDEFAULT; }
    int32_t Cust_GetInitialWindowSizeY() override { return CW_USEDEFAULT; }
    int32_t Cust_GetInitialWindowPositionX() override { return CW_USEDEFAULT; }
    int32_t Cust_GetInitialWindowPositionY() override { return CW_USEDEFAULT; }
    bool Cust_IsMainApplicationWindow() override { return true; }
};

class KVF_SecondaryWindow : public KVF_Window {
public:
    explicit KVF_SecondaryWindow(KVF_TopLevelGlyph *topLevelGlyph) : KVF_Window(topLevelGlyph) {}
    void SetRequestedParentWindow(KVF_Window *parent) { RequestedParentWindow = parent; }
    HWND Cust_GetParentWindowHandle() override;

private:
    KVF_Window *RequestedParentWindow = nullptr;
};

class KVF_TransientWindow : public KVF_Window {
public:
    explicit KVF_TransientWindow(KVF_TopLevelGlyph *topLevelGlyph) : KVF_Window(topLevelGlyph) {}
    void SetParentWindowHandle(HWND parent) { ParentWindowHandle = parent; }
    void Cust_RegisterWindowClass() override;
    const char *Cust_GetClassName() override { return KVF_TransientWindowClassName; }
    DWORD Cust_GetWindowStyle() override { return WS_CHILD; }
    DWORD Cust_GetExtendedWindowStyle() override { return WS_EX_TOPMOST | WS_EX_TOOLWINDOW; }
    HWND Cust_GetParentWindowHandle() override;

private:
    HWND ParentWindowHandle = nullptr;
};
