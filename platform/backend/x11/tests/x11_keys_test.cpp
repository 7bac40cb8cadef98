// The keysym tables: virtual keys name keys, characters follow the modifiers.

#include <gtest/gtest.h>

#define XK_PUBLISHING
#include <X11/keysym.h>

#include "x11_keys.h"

namespace x11 {
namespace {

struct KeyCase {
    const char *name;
    // The key's keysym without modifiers and the one the modifiers in force give. Both are needed:
    // Shift+1 arrives as XK_1 and XK_exclam and must stay '1', while on the keypad XK_KP_Home with
    // XK_KP_7 is VK_NUMPAD7, but XK_KP_Home twice is VK_HOME.
    KeySym unshifted, actual;
    // 0 where no virtual key is expected, as for the level choosers and XK_VoidSymbol.
    UINT virtualKey;
};

TEST(X11Keys, VirtualKeys) {
    const KeyCase cases[] = {
        {"a", XK_a, XK_a, 'A'},
        {"shifted A keeps the key", XK_a, XK_A, 'A'},
        {"shifted 1 is the 1 key", XK_1, XK_exclam, '1'},
        {"F10", XK_F10, XK_F10, VK_F10},
        {"F24", XK_F24, XK_F24, VK_F1 + 23},
        {"return", XK_Return, XK_Return, VK_RETURN},
        {"keypad enter", XK_KP_Enter, XK_KP_Enter, VK_RETURN},
        {"left shift", XK_Shift_L, XK_Shift_L, VK_SHIFT},
        {"right control", XK_Control_R, XK_Control_R, VK_CONTROL},
        {"alt", XK_Alt_L, XK_Alt_L, VK_MENU},
        {"alt gr only chooses a level", XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, 0},
        {"mode switch only chooses a level", XK_Mode_switch, XK_Mode_switch, 0},
        {"alt gr q is the q key", XK_q, XK_at, 'Q'},
        {"shift tab", XK_Tab, XK_ISO_Left_Tab, VK_TAB},
        {"escape", XK_Escape, XK_Escape, VK_ESCAPE},
        {"delete", XK_Delete, XK_Delete, VK_DELETE},
        {"page down", XK_Next, XK_Next, VK_NEXT},
        {"semicolon", XK_semicolon, XK_colon, VK_OEM_1},
        {"minus", XK_minus, XK_underscore, VK_OEM_MINUS},
        {"keypad 7 with num lock", XK_KP_Home, XK_KP_7, VK_NUMPAD7},
        {"keypad 7 without num lock", XK_KP_Home, XK_KP_Home, VK_HOME},
        {"keypad decimal without num lock", XK_KP_Delete, XK_KP_Delete, VK_DELETE},
        {"keypad plus", XK_KP_Add, XK_KP_Add, VK_ADD},
        {"unknown key", XK_VoidSymbol, XK_VoidSymbol, 0},
    };
    for (const KeyCase &c : cases)
        EXPECT_EQ(VirtualKeyOf(c.unshifted, c.actual), c.virtualKey) << c.name;
}

struct CharacterCase {
    const char *name;
    KeySym actual;
    // The bytes the key press gave, passed with their length. A single byte can override the
    // keysym: XK_a with 0x01 expects 0x01, not 'a'. When empty, the keysym has to supply the
    // character.
    std::string lookup;
    UINT virtualKey;
    // A Windows-1252 byte, or 0 for no character. It is unsigned so that 0xE9 compares as 233, not
    // as a negative number.
    unsigned char character;
};

TEST(X11Keys, Characters) {
    // A Unicode keysym is 0x01000000 plus the code point: 0x01000160 is U+0160, byte 0x8A in
    // Windows-1252, while U+221E has no byte there and expects 0.
    const CharacterCase cases[] = {
        {"a", XK_a, "a", 'A', 'a'},
        {"Ctrl+A is the control character", XK_a, "\x01", 'A', 0x01},
        {"e acute", XK_eacute, "\xE9", 'E', 0xE9},
        {"return", XK_Return, "\r", VK_RETURN, '\r'},
        {"escape", XK_Escape, "\x1B", VK_ESCAPE, 0x1B},
        {"delete gives no character", XK_Delete, "\x7F", VK_DELETE, 0},
        {"keypad delete neither", XK_KP_Delete, "\x7F", VK_DELETE, 0},
        {"cursor key", XK_Left, "", VK_LEFT, 0},
        {"euro sign, outside ISO 8859-1", XK_EuroSign, "", VK_OEM_5, 0x80},
        {"left double quote", XK_leftdoublequotemark, "", 0, 0x93},
        {"unicode keysym of S caron", 0x01000160, "", 0, 0x8A},
        {"unicode keysym without a byte", 0x0100221E, "", 0, 0},
        {"several bytes are no one character", XK_a, "ab", 'A', 0},
    };
    // The casts to int make a failure print numbers instead of raw, perhaps unprintable,
    // characters.
    for (const CharacterCase &c : cases)
        EXPECT_EQ(int(CharacterOf(c.actual, c.lookup.data(), int(c.lookup.size()), c.virtualKey)),
                  int(c.character))
            << c.name;
}

} // namespace
} // namespace x11
