#pragma once
// The key wait: code that needs the user's next key press waits for it in a nested message loop,
// with windows still painting. Meanwhile no glyph sees keys or mouse input: presses of the left
// and right buttons and menu and window commands are refused with a beep. One wait runs at a time.

// The character of the next key press (a framework key code for a key without one); the key that
// ends the wait reaches no glyph. A call while a wait runs is refused and answers 0.
char KVF_Inkey_GetNextChar();
