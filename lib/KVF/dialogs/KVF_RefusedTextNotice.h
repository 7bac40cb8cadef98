#pragma once
// The notice of text the program could not take: a letter typed, or another program's clipboard
// text, holding a character that Windows-1252 lacks is dropped by the display back end, and the
// user is told so in a notice naming the character, once the program is idle again (not from
// inside the wait for input). The application installs it at start.

void KVF_InstallRefusedTextNotice();
