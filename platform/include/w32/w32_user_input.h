/*
 * Gives window procedures and their callers the numbers and records they exchange with the window
 * manager. Input arrives as a WM_ message whose wParam and lParam carry packed words, which the
 * macros at the top build and take apart, along with key codes, key flags or hit-test codes. Other
 * groups go the opposite way, as arguments to calls that place windows, build menus or ask for
 * colours and metrics. Some messages pass a pointer to one of the structures at the end, which the
 * receiver may read or change. Several groups reuse the same small numbers, so a value has meaning
 * only together with the message or call it belongs to.
 */
#pragma once
// The window manager's constants and structures for input, painting, placement, menus, system
// metrics and colours: the remaining WM_ messages, virtual keys (VK_), mouse-key flags (MK_),
// hit-test codes (HT), system commands (SC_), WM_SIZE kinds, activation states, SetWindowPos
// flags and places, menu flags, popup-menu flags, system colours and metrics, system-parameter
// actions, and the system cursor and icon names. Included by w32_user.h; it holds no code.

#include "w32_gdi.h"
#include "w32_resource.h"
#include "w32_types.h"

// Cutting both halves to WORD first keeps a negative low half from spilling into the high one:
// MAKEWPARAM(-1, 2) is 0x0002FFFF. The shift is done on a DWORD, so a high half of 0x8000 or more
// does not overflow a signed int.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)((((DWORD)(WORD)(l)) | ((DWORD)((WORD)(h))) << 16)))
// The outer DWORD cast makes the widening to 64 bits fill with zeros: MAKELPARAM(10, -1) is
// 0x00000000FFFF000A, not a negative number. A reader of signed coordinates must therefore convert
// each half back to a 16-bit signed value.
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)((((DWORD)(WORD)(l)) | ((DWORD)((WORD)(h))) << 16)))
// HIWORD yields an unsigned WORD, and the cast to short brings the sign back. With wParam
// 0xFF880000 the high word is 0xFF88, or 65416 unsigned, and the result is -120, one notch towards
// the user.
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))

// Messages (those not in w32_user.h).
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
// Follows WM_QUERYENDSESSION and says in wParam whether the session really ends, so clean-up that
// cannot be undone belongs here and not in the query.
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
// lParam points to a MINMAXINFO already filled with defaults; the window procedure changes just
// the limits it cares about.
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
// lParam points to a WINDOWPOS that may still be edited to alter the coming move or resize. In
// WM_WINDOWPOSCHANGED the change has been made and the record is only information.
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
// The answer is one of the HT codes below, and it decides whether the mouse event becomes a client
// message or a WM_NC one.
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// The non-client mouse messages run parallel to the client ones, 0x0160 lower: WM_NCLBUTTONDOWN
// 0x00A1 + 0x0160 = 0x0201, WM_LBUTTONDOWN. They carry the hit-test code in wParam instead of the
// MK_ flags, and screen coordinates instead of client ones.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// Shares its value with WM_KEYDOWN. Together with WM_KEYLAST it forms an inclusive range for
// filtering keyboard messages, so it is a bound and not a message of its own.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_DEADCHAR = 0x0103;
// The four system-key messages are their ordinary counterparts plus 4, as in WM_KEYDOWN 0x0100 and
// WM_SYSKEYDOWN 0x0104. They report keys pressed with Alt held, and a procedure that swallows them
// instead of passing them to the default one loses the keyboard access to menus.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
inline constexpr UINT WM_KEYLAST = 0x0109;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
inline constexpr UINT WM_UNINITMENUPOPUP = 0x0125;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
// Replaces the second button-down message of a double click, and only for windows whose class has
// CS_DBLCLKS. Each button owns three consecutive numbers, down, up and double click: left from
// 0x0201, right from 0x0204, middle from 0x0207.
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
// The position in lParam is in screen coordinates, unlike that of the other client mouse messages,
// and the distance sits in the high word of wParam.
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Equal to WM_MOUSEWHEEL, the highest mouse message defined here. A mouse message with a larger
// number would fall outside a filter from WM_MOUSEFIRST to this bound.
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;

// Virtual keys.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_RBUTTON = 0x02;
inline constexpr UINT VK_CANCEL = 0x03;
inline constexpr UINT VK_MBUTTON = 0x04;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_CLEAR = 0x0C;
inline constexpr UINT VK_RETURN = 0x0D;
// Shift, Control and Alt each have a code that does not tell left from right; the codes from
// VK_LSHIFT on name one side.
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
// The Alt key, not the key that opens a context menu, which is VK_APPS.
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_PAUSE = 0x13;
inline constexpr UINT VK_CAPITAL = 0x14;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr UINT VK_PRIOR = 0x21;
inline constexpr UINT VK_NEXT = 0x22;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
// Key codes are not characters, even where the numbers agree: 0x25 is also '%' in ASCII. Compare
// these with wParam of WM_KEYDOWN, and characters with wParam of WM_CHAR.
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_SELECT = 0x29;
inline constexpr UINT VK_PRINT = 0x2A;
inline constexpr UINT VK_EXECUTE = 0x2B;
inline constexpr UINT VK_SNAPSHOT = 0x2C;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their own virtual keys.
inline constexpr UINT VK_LWIN = 0x5B;
inline constexpr UINT VK_RWIN = 0x5C;
inline constexpr UINT VK_APPS = 0x5D;
// The keypad digits are separate from the top-row ones: digit d is VK_NUMPAD0 + d here and '0' + d
// there, so 5 is either 0x65 or 0x35.
inline constexpr UINT VK_NUMPAD0 = 0x60;
inline constexpr UINT VK_NUMPAD1 = 0x61;
inline constexpr UINT VK_NUMPAD2 = 0x62;
inline constexpr UINT VK_NUMPAD3 = 0x63;
inline constexpr UINT VK_NUMPAD4 = 0x64;
inline constexpr UINT VK_NUMPAD5 = 0x65;
inline constexpr UINT VK_NUMPAD6 = 0x66;
inline constexpr UINT VK_NUMPAD7 = 0x67;
inline constexpr UINT VK_NUMPAD8 = 0x68;
inline constexpr UINT VK_NUMPAD9 = 0x69;
inline constexpr UINT VK_MULTIPLY = 0x6A;
inline constexpr UINT VK_ADD = 0x6B;
inline constexpr UINT VK_SEPARATOR = 0x6C;
inline constexpr UINT VK_SUBTRACT = 0x6D;
inline constexpr UINT VK_DECIMAL = 0x6E;
inline constexpr UINT VK_DIVIDE = 0x6F;
inline constexpr UINT VK_F1 = 0x70; // VK_F1 + n - 1 is Fn, up to F24
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
// The codes go on without a gap, so F13 is 0x7C and F24 is 0x70 + 23 = 0x87, still below
// VK_NUMLOCK.
inline constexpr UINT VK_F12 = 0x7B;
inline constexpr UINT VK_NUMLOCK = 0x90;
inline constexpr UINT VK_SCROLL = 0x91;
inline constexpr UINT VK_LSHIFT = 0xA0;
inline constexpr UINT VK_RSHIFT = 0xA1;
inline constexpr UINT VK_LCONTROL = 0xA2;
inline constexpr UINT VK_RCONTROL = 0xA3;
inline constexpr UINT VK_LMENU = 0xA4;
inline constexpr UINT VK_RMENU = 0xA5;
// The character on a numbered OEM key depends on the keyboard layout; on a US one this is the
// semicolon key. The plus, comma, minus and period codes that follow stand for the same character
// in every layout.
inline constexpr UINT VK_OEM_1 = 0xBA;
inline constexpr UINT VK_OEM_PLUS = 0xBB;
inline constexpr UINT VK_OEM_COMMA = 0xBC;
inline constexpr UINT VK_OEM_MINUS = 0xBD;
inline constexpr UINT VK_OEM_PERIOD = 0xBE;
inline constexpr UINT VK_OEM_2 = 0xBF;
inline constexpr UINT VK_OEM_3 = 0xC0;
inline constexpr UINT VK_OEM_4 = 0xDB;
inline constexpr UINT VK_OEM_5 = 0xDC;
inline constexpr UINT VK_OEM_6 = 0xDD;
inline constexpr UINT VK_OEM_7 = 0xDE;
inline constexpr UINT VK_OEM_102 = 0xE2;
// A character typed without a key of its own (another layout's letter, composed text).
inline constexpr UINT VK_PACKET = 0xE7;

// Mouse-message key flags (wParam).
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// These are bits that combine, and they do not match the VK_ codes: 0x0004 is MK_SHIFT here but
// VK_MBUTTON there. A drag with the left button and Control held gives 0x0001 | 0x0008 = 0x0009.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
// One notch of the wheel. Finer wheels report smaller steps, so keep the remainder between
// messages: four deltas of 30 add up to one notch, while dividing each by 120 alone gives 0 every
// time.
inline constexpr int WHEEL_DELTA = 120;

// Hit-test codes (WM_NCHITTEST).
inline constexpr LRESULT HTERROR = -2;
// Negative, so the answer has to stay a signed LRESULT. It passes the search on to the windows
// underneath that belong to the same thread.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
// Answering this for a point in the client area lets the user drag the window by that point.
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
// The eight codes from here to HTBOTTOMRIGHT are consecutive and stand for the sizing edges and
// corners, so a range check from 10 to 17 finds them all.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTCLOSE = 20;

// System commands (WM_SYSCOMMAND).
inline constexpr WPARAM SC_SIZE = 0xF000;
// The low four bits of wParam in WM_SYSCOMMAND are used by the system, so mask them before
// comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_RESTORE = 0xF120;

// WM_SIZE kinds.
inline constexpr WPARAM SIZE_RESTORED = 0;
// Not the numbering of the show commands: 1 means minimised here but SW_SHOWNORMAL there, and
// maximised is 2 here and 3 there.
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
inline constexpr WPARAM WA_INACTIVE = 0;
// The state is only the low word of wParam; the high word tells whether the window is minimised.
// Take LOWORD before comparing.
inline constexpr WPARAM WA_ACTIVE = 1;
inline constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_MOUSEACTIVATE answers.
inline constexpr LRESULT MA_ACTIVATE = 1;
// The EAT answers also discard the mouse message, so the click that activates the window does not
// press anything in it.
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// SetWindowPos.
inline constexpr UINT SWP_NOSIZE = 0x0001;
// The NO flags switch parts of the call off, so a call with flags 0 moves, resizes, restacks and
// activates the window. To change the size alone, pass SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE
// = 0x0016.
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
// These four are markers for the insert-after argument and name no real window. They are macros
// because a cast from an integer to a pointer is not allowed in a constexpr value. HWND_TOP is the
// null handle, so leaving the argument null asks for the top.
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

// Redrawing and window placement.
inline constexpr UINT WPF_SETMINPOSITION = 0x0001;
// Matters for a minimised window: its next restore makes it maximised instead of giving it its
// normal size.
inline constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

// Menu item flags (AppendMenuA, InsertMenuA, EnableMenuItem, CheckMenuItem).
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
// The flags with value 0 cannot be tested with &, which would always give 0. An item is enabled
// when neither MF_GRAYED nor MF_DISABLED is set, and is addressed by command id when MF_BYPOSITION
// is absent.
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_CHECKED = 0x0008;
// Changes the meaning of the item's id argument when it is added: it then carries the handle of
// the submenu.
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;

// TrackPopupMenu.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
// Horizontal and vertical alignment use separate bits and combine, with left and top as the zero
// defaults. A menu centred above a point takes 0x0004 | 0x0020 = 0x0024.
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
// Makes the call return the chosen item's id in place of posting WM_COMMAND; 0 then means that
// nothing was chosen.
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// System colours (GetSysColor).
inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_DESKTOP = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
// When a window class names a system colour as its background, Win32 expects the index plus one
// cast to a brush, because index 0 would look like a null brush. For this colour that is 6.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
// Several indices have two or three names. A switch cannot list two names of one index, as
// duplicate case values do not compile.
inline constexpr int COLOR_3DFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_3DSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DHILIGHT = 20;
inline constexpr int COLOR_3DHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_HOTLIGHT = 26;
inline constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
inline constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
inline constexpr int COLOR_MENUHILIGHT = 29;
inline constexpr int COLOR_MENUBAR = 30;

// System metrics (GetSystemMetrics).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
// Another name for SM_CXDLGFRAME, as SM_CXSIZEFRAME is for SM_CXFRAME: the first pair is the frame
// of a window that cannot be resized, the second that of one that can.
inline constexpr int SM_CXFIXEDFRAME = 7;
inline constexpr int SM_CYFIXEDFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
// The client area of a maximised window on the primary monitor, not the whole screen, which is
// SM_CXSCREEN.
inline constexpr int SM_CXFULLSCREEN = 16;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXSIZEFRAME = 32;
inline constexpr int SM_CYSIZEFRAME = 33;
inline constexpr int SM_CXMINTRACK = 34;
inline constexpr int SM_CYMINTRACK = 35;
// The size of the area around the first click within which a second one still counts as a double
// click.
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CYSMCAPTION = 51;
inline constexpr int SM_CXMAXTRACK = 59;
inline constexpr int SM_CYMAXTRACK = 60;
inline constexpr int SM_CXMAXIMIZED = 61;
inline constexpr int SM_CYMAXIMIZED = 62;
inline constexpr int SM_MOUSEPRESENT = 19;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
// The virtual screen spans all monitors, and its origin is negative when one lies left of or above
// the primary. With an origin of -1920 and a width of 3840 the right edge is -1920 + 3840 = 1920,
// so the width alone is not the edge.
inline constexpr int SM_XVIRTUALSCREEN = 76;
inline constexpr int SM_YVIRTUALSCREEN = 77;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;
inline constexpr int SM_CMONITORS = 80;

// System-parameter actions (SystemParametersInfoA).
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
// The action decides what the pointer argument must point to: a BOOL here, a RECT for
// SPI_GETWORKAREA.
inline constexpr UINT SPI_GETKEYBOARDCUES = 0x100A;

// System cursors (LoadCursorA with no instance) and icons (LoadIconA with no instance).
#define IDC_ARROW MAKEINTRESOURCEA(32512)
// A small integer dressed as a string pointer. It can be handed to the loading calls but must not
// be read or copied as text.
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)
// Icons reuse the cursors' numbers: 32512 is also IDC_ARROW. Only the choice of LoadIconA or
// LoadCursorA tells them apart, and the compiler does not notice a mix-up.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// WinHelpA commands.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_FINDER = 0x000B;

// Structures.
typedef struct tagPAINTSTRUCT {
    // BeginPaint fills the record and EndPaint needs the same one back; the device context is
    // valid only between the two calls.
    HDC hdc;
    // Nonzero when the background has not been erased, which leaves that to the painting code.
    BOOL fErase;
    // The part that needs redrawing, in client coordinates; drawing outside the invalid region is
    // clipped.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

// The caller sets length to the size of the record, 44, before reading or setting a placement. The
// normal rectangle is kept while the window is minimised or maximised, which makes this the record
// to save between runs.
typedef struct tagWINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

// The maximised size and position are separate from the track sizes, which limit what the user can
// reach by dragging the frame.
typedef struct tagMINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

// hwndInsertAfter takes a window or one of the HWND_ markers, and flags holds SWP_ bits. Under
// SWP_NOMOVE or SWP_NOSIZE the matching fields are not to be relied on.
typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *PWINDOWPOS, *LPWINDOWPOS;

// PAINTSTRUCT has 68 bytes of fields and WINDOWPOS 36; each is rounded up to a multiple of eight
// because it holds handles. The other two contain only 32-bit fields and have no padding.
static_assert(sizeof(PAINTSTRUCT) == 72 && sizeof(WINDOWPLACEMENT) == 44 && sizeof(MINMAXINFO) == 40 &&
                  sizeof(WINDOWPOS) == 40,
              "window-manager structure layouts");
