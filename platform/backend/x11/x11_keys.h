#pragma once
// The keyboard as the window manager sees it: an X key event becomes a virtual key (VK_*) and
// the Windows-1252 character the key gives with the current modifiers. The virtual key names
// the key, not the character: it comes from the key's unshifted keysym, except on the keypad,
// where Num Lock decides between digits and cursor keys as on a PC keyboard.

#include <X11/X.h>

#include "w32_user.h"

namespace x11 {

// The virtual key of a key, 0 for a key the window manager does not know. unshifted is the
// keysym of the key's first level, actual the one XLookupString found.
UINT VirtualKeyOf(KeySym unshifted, KeySym actual);

// The character of a key press: the ISO 8859-1 bytes XLookupString gave (it already turns Ctrl
// with a letter into its control character), or for keysyms outside ISO 8859-1 the Windows-1252
// character of the keysym; 0 when the key gives none (Delete, cursor keys, modifiers).
unsigned char CharacterOf(KeySym actual, const char *lookup, int lookupLength, UINT virtualKey);

} // namespace x11
