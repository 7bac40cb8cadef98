// MessageBoxA on the X display: a small modal window of the back end's own, drawn with the GDI
// stand-in in the classic colours: a title bar with the caption and a close button, the text, then
// a row of buttons. The box draws its title bar itself, as the programs' own dialogs do, and asks
// the X window manager for no frame: a window manager's frame brings the minimize and maximize
// buttons of its own whatever the box's hints say, and a message box offers neither. Dragging the
// title bar moves the box. Tab and the arrow keys move the focus between the buttons, Enter and
// Space choose the focused one, Escape and the close button cancel when the box has a Cancel
// button (or is a plain OK box), a click chooses a button. While the box is open the program's
// other windows take no input; what they are sent meanwhile (exposures, moves) is kept for the
// next wait.

#include "x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "w32_gdi_functions.h"

namespace x11 {
namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kCaption = RGB(0, 0, 128);
constexpr COLORREF kCaptionText = RGB(255, 255, 255);
// Sizes at 96 dots per inch; the box scales them to the screen's.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextWidthLimit = 480;
constexpr int kCaptionHeight = 18;
constexpr int kCloseButtonWidth = 16, kCloseButtonHeight = 14;
// The font of the programs' own dialogs and labels.
constexpr const char *kFontFace = "Lucida Sans Unicode";
constexpr int kFontPoints = 9;

// _MOTIF_WM_HINTS of the box: the functions field names what the X window manager offers (move
// and close: a message box is neither minimized, maximized nor resized), the decorations field
// its frame: none, the box draws its own title bar.
constexpr long kMotifFunctionsFlag = 1L << 0, kMotifDecorationsFlag = 1L << 1;
constexpr long kMotifFunctionMove = 1L << 2, kMotifFunctionClose = 1L << 5;
constexpr int kMotifHintCount = 5;

// A size at 96 dots per inch at the screen's, rounded.
int Scaled(int value, int dpi) {
    return (value * dpi + 48) / 96;
}

struct ButtonLabel {
    int id;
    const char *label;
};
constexpr ButtonLabel kLabels[] = {
    {IDOK, "OK"},       {IDCANCEL, "Cancel"},      {IDABORT, "Abort"},
    {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"},      {IDYES, "Yes"},
    {IDNO, "No"},       {IDTRYAGAIN, "Try Again"}, {IDCONTINUE, "Continue"},
};

const char *LabelOf(int id) {
    for (const ButtonLabel &b : kLabels)
        if (b.id == id)
            return b.label;
    return "?";
}

// The handle under which the box's own window is kept among the native windows; the window
// manager never hands out handles this high.
HWND BoxHandle() {
    return reinterpret_cast<HWND>(~uintptr_t(0) - 0xFFFF);
}

void Offset(RECT *r, int dx, int dy) {
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

void Shrink(RECT *r, int by) {
    r->left += by;
    r->top += by;
    r->right -= by;
    r->bottom -= by;
}

void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The box's picture and layout, drawn into a DIB section.
class BoxPicture {
public:
    BoxPicture(const char *text, const char *caption, const int *ids, int count, int dpi)
        : text_(text ? text : ""), caption_(caption), ids_(ids, ids + count), dpi_(dpi > 0 ? dpi : 96) {
        dc_ = CreateCompatibleDC(nullptr);
        LOGFONTA font{};
        font.lfHeight = -((kFontPoints * dpi_ + 36) / 72);
        font.lfWeight = 400;
        std::strcpy(font.lfFaceName, kFontFace);
        font_ = CreateFontIndirectA(&font);
        SelectObject(dc_, font_);
        const int margin = Px(kMargin), buttonWidth = Px(kButtonWidth), buttonHeight = Px(kButtonHeight),
                  gap = Px(kButtonGap);
        textRect_ = RECT{0, 0, Px(kTextWidthLimit), 0};
        DrawTextA(dc_, text_.c_str(), int(text_.size()), &textRect_,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        const int buttonsWidth = count * buttonWidth + (count - 1) * gap;
        // The title bar: the caption at its left, the close button at its right, inside a
        // raised border of 2 pixels.
        const int border = 2, captionHeight = Px(kCaptionHeight);
        RECT captionText{0, 0, 0, 0};
        DrawTextA(dc_, caption_.c_str(), int(caption_.size()), &captionText,
                  DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int closeWidth = Px(kCloseButtonWidth), closeHeight = Px(kCloseButtonHeight);
        const int captionWidth = int(captionText.right) + Px(4) + Px(8) + closeWidth + 2;
        width_ = std::max({int(textRect_.right) + 2 * margin, buttonsWidth + 2 * margin, captionWidth}) +
                 2 * border;
        captionRect_ = RECT{border, border, width_ - border, border + captionHeight};
        const int closeTop = border + (captionHeight - closeHeight) / 2;
        closeRect_ =
            RECT{width_ - border - 2 - closeWidth, closeTop, width_ - border - 2, closeTop + closeHeight};
        const int titleBottom = int(captionRect_.bottom);
        height_ = titleBottom + margin + int(textRect_.bottom) + margin + buttonHeight + margin + border;
        Offset(&textRect_, border + margin, titleBottom + margin);
        const int left = (width_ - buttonsWidth) / 2, top = height_ - border - margin - buttonHeight;
        for (int i = 0; i < count; ++i) {
            const int x = left + i * (buttonWidth + gap);
            buttons_.push_back(RECT{x, top, x + buttonWidth, top + buttonHeight});
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void *bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels_ = static_cast<uint32_t *>(bits);
        if (bitmap_)
            SelectObject(dc_, bitmap_);
    }
    ~BoxPicture() {
        DeleteDC(dc_);
        if (bitmap_)
            DeleteObject(bitmap_);
        if (font_)
            DeleteObject(font_);
    }
    BoxPicture(const BoxPicture &) = delete;
    BoxPicture &operator=(const BoxPicture &) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Ready() const { return pixels_ != nullptr; }
    const RECT &Button(int i) const { return buttons_[size_t(i)]; }
    // The button at a point of the box, or -1.
    int ButtonAt(int x, int y) const {
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (Inside(buttons_[i], x, y))
                return int(i);
        return -1;
    }
    bool OnCloseButton(int x, int y) const { return Inside(closeRect_, x, y); }
    // On the title bar, off its close button: where a drag moves the box.
    bool OnTitleBar(int x, int y) const { return Inside(captionRect_, x, y) && !OnCloseButton(x, y); }

    void Draw(int focused, int pressed, bool closePressed) {
        Fill(dc_, 0, 0, width_, height_, kDark);
        Fill(dc_, 0, 0, width_ - 1, height_ - 1, kLight);
        Fill(dc_, 1, 1, width_ - 1, height_ - 1, kShadow);
        Fill(dc_, 1, 1, width_ - 2, height_ - 2, kFace);
        DrawTitleBar(closePressed);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kDark);
        RECT text = textRect_;
        DrawTextA(dc_, text_.c_str(), int(text_.size()), &text, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        for (size_t i = 0; i < buttons_.size(); ++i)
            DrawButton(int(i), int(i) == focused, int(i) == pressed);
    }

    w32u::SurfacePixels Pixels() const { return w32u::SurfacePixels{pixels_, width_, height_, width_}; }

private:
    int Px(int at96) const { return Scaled(at96, dpi_); }
    static bool Inside(const RECT &r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    }

    void DrawRaised(RECT r, bool pressed) {
        const COLORREF topLeft = pressed ? kShadow : kLight, bottomRight = pressed ? kLight : kDark;
        Fill(dc_, r.left, r.top, r.right, r.bottom, bottomRight);
        Fill(dc_, r.left, r.top, r.right - 1, r.bottom - 1, topLeft);
        Fill(dc_, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, pressed ? kFace : kShadow);
        Fill(dc_, r.left + 1, r.top + 1, r.right - 2, r.bottom - 2, kFace);
    }

    void DrawTitleBar(bool closePressed) {
        const RECT &bar = captionRect_;
        Fill(dc_, bar.left, bar.top, bar.right, bar.bottom, kCaption);
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, kCaptionText);
        RECT text{bar.left + Px(4), bar.top, closeRect_.left - Px(4), bar.bottom};
        DrawTextA(dc_, caption_.c_str(), int(caption_.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        DrawRaised(closeRect_, closePressed);
        // The cross of the close button: two diagonals two pixels thick.
        const int size = std::min(closeRect_.right - closeRect_.left, closeRect_.bottom - closeRect_.top) / 2;
        const int shift = closePressed ? 1 : 0;
        const int left = (closeRect_.left + closeRect_.right - size) / 2 + shift;
        const int top = (closeRect_.top + closeRect_.bottom - size) / 2 + shift;
        for (int k = 0; k < size; ++k) {
            Fill(dc_, left + k, top + k, left + k + 2, top + k + 1, kDark);
            Fill(dc_, left + size - 1 - k, top + k, left + size + 1 - k, top + k + 1, kDark);
        }
    }

    void DrawButton(int i, bool focused, bool pressed) {
        RECT r = buttons_[size_t(i)];
        if (focused) {
            // The focused button, which Enter chooses, has a black outline.
            Fill(dc_, r.left, r.top, r.right, r.bottom, kDark);
            Shrink(&r, 1);
        }
        DrawRaised(r, pressed);
        const char *label = LabelOf(ids_[size_t(i)]);
        RECT text = r;
        if (pressed)
            Offset(&text, 1, 1);
        DrawTextA(dc_, label, int(std::strlen(label)), &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (focused) {
            RECT focus = r;
            Shrink(&focus, 4);
            DrawFocusRect(dc_, &focus);
        }
    }

    std::string text_;
    std::string caption_;
    std::vector<int> ids_;
    int dpi_;
    std::vector<RECT> buttons_;
    RECT textRect_{};
    RECT captionRect_{};
    RECT closeRect_{};
    int width_ = 0, height_ = 0;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    uint32_t *pixels_ = nullptr;
};

bool IsInput(int type) {
    return type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease ||
           type == MotionNotify || type == EnterNotify || type == LeaveNotify;
}

} // namespace

// The X window manager is told that the box is a dialog of a fixed size which can be moved and
// closed only, and that it draws its own frame: no minimize or maximize button, no sizing border.
void X11Backend::MarkAsDialog(Window xid, int width, int height) {
    const Atom type = atoms_.netWmWindowTypeDialog;
    XChangeProperty(display_, xid, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&type), 1);
    const long hints[kMotifHintCount] = {kMotifFunctionsFlag | kMotifDecorationsFlag,
                                         kMotifFunctionMove | kMotifFunctionClose, 0, 0, 0};
    XChangeProperty(display_, xid, atoms_.motifHints, atoms_.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(hints), kMotifHintCount);
    // The position stays the content's own, as for the other windows.
    XSizeHints size{};
    size.flags = USPosition | PPosition | PWinGravity | PMinSize | PMaxSize;
    size.win_gravity = StaticGravity;
    size.min_width = size.max_width = width;
    size.min_height = size.max_height = height;
    XSetWMNormalHints(display_, xid, &size);
}

int X11Backend::ShowMessageBox(HWND owner, const char *text, const char *caption, UINT, const int *buttons,
                               int buttonCount, int defaultIndex) {
    if (buttonCount <= 0 || !buttons)
        return 0;
    std::string ignored;
    if (!Open(&ignored))
        return 0;
    int width, height, dpi;
    ScreenGeometry(&width, &height, &dpi);
    const char *title = caption ? caption : "Error";
    BoxPicture picture(text, title, buttons, buttonCount, dpi);
    if (!picture.Ready())
        return 0;
    // Escape and the close button answer Cancel, or OK in a box that has only OK.
    int cancel = 0;
    for (int i = 0; i < buttonCount; ++i)
        if (buttons[i] == IDCANCEL)
            cancel = IDCANCEL;
    if (buttonCount == 1 && buttons[0] == IDOK)
        cancel = IDOK;

    // Centred on the owner's window, or on the screen.
    RECT area{0, 0, width, height};
    if (XWindow *o = owner ? FindByHandle(owner) : nullptr)
        area = o->windowRect;
    const int left = std::clamp(int(area.left + area.right - picture.Width()) / 2, 0,
                                std::max(0, width - picture.Width()));
    const int top = std::clamp(int(area.top + area.bottom - picture.Height()) / 2, 0,
                               std::max(0, height - picture.Height()));
    const RECT box{left, top, left + picture.Width(), top + picture.Height()};
    const HWND handle = BoxHandle();
    w32u::NativeWindow native;
    native.hwnd = handle;
    native.owner = owner;
    native.windowRect = native.contentRect = box;
    // Its own frame: the X window manager draws none, and without one the box still has its title.
    native.decorated = false;
    native.title = title;
    if (!CreateNativeWindow(native))
        return 0;
    XWindow *w = FindByHandle(handle);
    const Window xid = w->xid;
    MarkAsDialog(xid, picture.Width(), picture.Height());
    int focused = std::clamp(defaultIndex, 0, buttonCount - 1), pressed = -1, answer = 0;
    // The close button held down, and a drag of the title bar: where it started on the screen and
    // where the box was then.
    bool closePressed = false, dragging = false;
    int dragX = 0, dragY = 0, boxX = left, boxY = top;
    auto redraw = [&] {
        picture.Draw(focused, pressed, closePressed);
        const RECT all{0, 0, picture.Width(), picture.Height()};
        Present(handle, all, picture.Pixels());
        XFlush(display_);
    };
    ShowNativeWindow(handle, SW_SHOWNORMAL);
    RestackNativeWindows({handle});
    redraw();
    std::vector<XEvent> kept;
    // The box takes the keyboard for a while; afterwards it goes back where it was.
    Window focusBefore = None;
    int revertBefore = 0;
    XGetInputFocus(display_, &focusBefore, &revertBefore);
    // Keys pressed while the box is up (their presses are the box's or go nowhere); a key let go
    // that is not among them was held as the box opened, and the program, which saw it pressed,
    // is told of its release once the box has gone, or it would take it as held still.
    std::set<unsigned> pressedInBox;
    std::vector<XKeyEvent> letGo;
    while (!answer) {
        if (XPending(display_) == 0) {
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, -1);
            continue;
        }
        XEvent event;
        XNextEvent(display_, &event);
        // The clipboard keeps serving other programs.
        if (ServeClipboard(event))
            continue;
        if (event.type == KeyPress)
            pressedInBox.insert(event.xkey.keycode);
        else if (event.type == KeyRelease && !pressedInBox.erase(event.xkey.keycode))
            letGo.push_back(event.xkey);
        if (event.xany.window != xid) {
            if (!IsInput(event.type))
                // Exposures and moves of the other windows, for later; their focus changes are
                // the box's own doing and are undone below.
                if (event.type != FocusIn && event.type != FocusOut)
                    kept.push_back(event);
            continue;
        }
        switch (event.type) {
        case Expose:
            if (event.xexpose.count == 0)
                redraw();
            break;
        case MapNotify:
            XSetInputFocus(display_, xid, RevertToParent, CurrentTime);
            break;
        case ClientMessage:
            if (Atom(event.xclient.data.l[0]) == atoms_.wmDeleteWindow && cancel)
                answer = cancel;
            break;
        case KeyPress: {
            const KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Tab || key == XK_ISO_Left_Tab || key == XK_Right || key == XK_Left ||
                key == XK_Down || key == XK_Up) {
                const bool back = key == XK_Left || key == XK_Up || key == XK_ISO_Left_Tab ||
                                  (key == XK_Tab && (event.xkey.state & ShiftMask));
                focused = (focused + (back ? buttonCount - 1 : 1)) % buttonCount;
                redraw();
            } else if (key == XK_Return || key == XK_KP_Enter || key == XK_space) {
                answer = buttons[focused];
            } else if (key == XK_Escape && cancel) {
                answer = cancel;
            }
            break;
        }
        case ButtonPress:
            if (event.xbutton.button != Button1)
                break;
            if ((pressed = picture.ButtonAt(event.xbutton.x, event.xbutton.y)) >= 0) {
                focused = pressed;
                redraw();
            } else if (picture.OnCloseButton(event.xbutton.x, event.xbutton.y)) {
                closePressed = true;
                redraw();
            } else if (picture.OnTitleBar(event.xbutton.x, event.xbutton.y)) {
                Window child = None;
                XTranslateCoordinates(display_, xid, root_, 0, 0, &boxX, &boxY, &child);
                dragging = true;
                dragX = event.xbutton.x_root;
                dragY = event.xbutton.y_root;
            }
            break;
        case MotionNotify:
            if (dragging) {
                // Only the last of a run of motions counts.
                XEvent later;
                while (XCheckTypedWindowEvent(display_, xid, MotionNotify, &later))
                    event = later;
                XMoveWindow(display_, xid, boxX + event.xmotion.x_root - dragX,
                            boxY + event.xmotion.y_root - dragY);
                XFlush(display_);
            }
            break;
        case ButtonRelease:
            if (event.xbutton.button != Button1)
                break;
            dragging = false;
            if (pressed >= 0) {
                if (picture.ButtonAt(event.xbutton.x, event.xbutton.y) == pressed)
                    answer = buttons[pressed];
                pressed = -1;
                redraw();
            } else if (closePressed) {
                closePressed = false;
                // The close button is the title bar's Escape.
                if (picture.OnCloseButton(event.xbutton.x, event.xbutton.y) && cancel)
                    answer = cancel;
                redraw();
            }
            break;
        default:
            break;
        }
    }
    DestroyNativeWindow(handle);
    XWindow *keyboardOwner = FindByX(focusBefore);
    if (keyboardOwner)
        XSetInputFocus(display_, focusBefore, RevertToParent, CurrentTime);
    else if (owner)
        keyboardOwner = FindByHandle(owner);
    if (keyboardOwner)
        for (XKeyEvent release : letGo) {
            release.window = keyboardOwner->xid;
            XEvent e{};
            e.xkey = release;
            kept.push_back(e);
        }
    deferred_.insert(deferred_.end(), kept.begin(), kept.end());
    return answer;
}

} // namespace x11
