#pragma once
// Text the system hands over that the program's code page cannot hold (a key typed with a letter
// outside Windows-1252, another program's clipboard text holding one) is not taken. The display
// back end that refuses it says so on standard error and here: the handler, when the program sets
// one, is told the same in the code page, with the character not taken, so that the program can
// show it where the user looks. It runs on the thread that reads the display's input, inside the
// wait for it.

#include <cstdint>

// The message in the code page, and the character that it could not hold (0 when the text was
// not UTF-8 at all).
typedef void (*W32SI_RefusedTextProc)(const char *message, uint32_t codePoint);

// Sets the handler (null for none); answers the one before.
W32SI_RefusedTextProc W32SI_SetRefusedTextHandler(W32SI_RefusedTextProc proc);
// Called by a back end with the message it wrote on standard error, in the code page.
void W32SI_NoteRefusedText(const char *message, uint32_t codePoint);
