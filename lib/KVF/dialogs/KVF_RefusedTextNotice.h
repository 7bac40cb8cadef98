#pragma once
// The notice of text the program could not take: a letter typed, or another program's clipboard
// text, holding a character that Windows-1252 lacks is dropped by the display back end, and the
// user is told so in a notice naming the character. A notice is modal, so it opens only once the
// user has paused: no key or mouse input for KVF_RefusedTextNoticePause. Until then the keys typed
// after the refused letter go on into the field they were typed in, and every refusal of that
// burst joins the one notice, each named once. A letter typed at the open notice closes it and goes
// on into the field too; Enter, Escape and the notice's own keys close it. The application
// installs it at start.

#include <cstdint>

// How long the user's input must have rested before the notice opens, in milliseconds.
inline constexpr uint32_t KVF_RefusedTextNoticePause = 1000;

void KVF_InstallRefusedTextNotice();
