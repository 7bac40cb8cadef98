// Keysym tables of the X11 back end.

#include "x11_keys.h"

// The publishing keysyms hold the typographic characters of Windows-1252's high half.
#define XK_PUBLISHING
#include <X11/keysym.h>

#include "x11_text.h"

namespace x11 {
namespace {

struct KeyName {
    KeySym keysym;
    UINT virtualKey;
};

// Keys other than letters, digits and function keys. AltGr (ISO_Level3_Shift, Mode_switch) is
// none of them: it only chooses the level of the next key, whose character then arrives with it.
// As Alt it would turn "@" (AltGr+Q on a German keyboard) into the menu key Alt+Q.
constexpr KeyName kKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Select, VK_SELECT},
    {XK_Print, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Help, VK_HELP},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
    // The keypad, with Num Lock on, and its keys that do not depend on it.
    {XK_KP_0, VK_NUMPAD0},
    {XK_KP_1, VK_NUMPAD1},
    {XK_KP_2, VK_NUMPAD2},
    {XK_KP_3, VK_NUMPAD3},
    {XK_KP_4, VK_NUMPAD4},
    {XK_KP_5, VK_NUMPAD5},
    {XK_KP_6, VK_NUMPAD6},
    {XK_KP_7, VK_NUMPAD7},
    {XK_KP_8, VK_NUMPAD8},
    {XK_KP_9, VK_NUMPAD9},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Enter, VK_RETURN},
    // The keypad with Num Lock off.
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_End, VK_END},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Up, VK_UP},
    {XK_KP_Prior, VK_PRIOR},
};

// Keysyms outside ISO 8859-1 whose characters Windows-1252 has in 0x80-0x9F. Unicode keysyms
// (0x01000000 plus the code point) are mapped through the code point.
struct KeyCharacter {
    KeySym keysym;
    unsigned char character;
};
constexpr KeyCharacter kCharacters[] = {
    {XK_EuroSign, 0x80},
    {XK_singlelowquotemark, 0x82},
    {XK_doublelowquotemark, 0x84},
    {XK_ellipsis, 0x85},
    {XK_dagger, 0x86},
    {XK_doubledagger, 0x87},
    {XK_permille, 0x89},
    {XK_Scaron, 0x8A},
    {XK_OE, 0x8C},
    {XK_Zcaron, 0x8E},
    {XK_leftsinglequotemark, 0x91},
    {XK_rightsinglequotemark, 0x92},
    {XK_leftdoublequotemark, 0x93},
    {XK_rightdoublequotemark, 0x94},
    {XK_enfilledcircbullet, 0x95},
    {XK_endash, 0x96},
    {XK_emdash, 0x97},
    {XK_trademark, 0x99},
    {XK_scaron, 0x9A},
    {XK_oe, 0x9C},
    {XK_zcaron, 0x9E},
    {XK_Ydiaeresis, 0x9F},
};

bool OnKeypad(KeySym keysym) {
    return keysym >= XK_KP_Space && keysym <= XK_KP_9;
}

UINT Lookup(KeySym keysym) {
    for (const KeyName &k : kKeys)
        if (k.keysym == keysym)
            return k.virtualKey;
    return 0;
}

} // namespace

UINT VirtualKeyOf(KeySym unshifted, KeySym actual) {
    if (OnKeypad(actual))
        return Lookup(actual);
    const KeySym k = unshifted != NoSymbol ? unshifted : actual;
    if (k >= XK_a && k <= XK_z)
        return UINT('A' + (k - XK_a));
    if (k >= XK_A && k <= XK_Z)
        return UINT(k);
    if (k >= XK_0 && k <= XK_9)
        return UINT(k);
    if (k >= XK_F1 && k <= XK_F24)
        return UINT(VK_F1 + (k - XK_F1));
    return Lookup(k);
}

unsigned char CharacterOf(KeySym actual, const char *lookup, int lookupLength, UINT virtualKey) {
    // Delete gives DEL through XLookupString; a PC keyboard gives no character for it.
    if (virtualKey == VK_DELETE)
        return 0;
    if (lookupLength == 1) {
        const unsigned char c = static_cast<unsigned char>(lookup[0]);
        return (c >= 0x80 && c < 0xA0) ? 0 : c;
    }
    if (lookupLength > 1)
        return 0;
    if ((actual & 0xFF000000) == 0x01000000) {
        const int mapped = W32SI_UnicodeToCp1252(uint32_t(actual & 0x00FFFFFF));
        return mapped > 0 ? static_cast<unsigned char>(mapped) : 0;
    }
    for (const KeyCharacter &k : kCharacters)
        if (k.keysym == actual)
            return k.character;
    return 0;
}

} // namespace x11
