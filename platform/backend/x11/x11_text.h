#pragma once
// Text between the window manager and other X programs: the window manager's text is
// Windows-1252 with CR LF line ends, X selections and window titles carry UTF-8 (UTF8_STRING)
// or ISO 8859-1 (STRING) with LF line ends. The characters themselves cross through the kernel's
// one conversion (w32si_codepage.h); text from X holding a character that Windows-1252 lacks is
// refused, never taken with a character replaced.

#include <string>

#include "w32si_codepage.h"

namespace x11 {

inline std::string Cp1252ToUtf8(const std::string &text) {
    return W32SI_CodePageToUtf8(text);
}
// UTF-8 text from X in Windows-1252: false (out untouched) with *problem set when it holds a
// character the code page lacks or bytes that are not UTF-8.
inline bool Utf8ToCp1252(const std::string &text, std::string *out, W32SI_TextProblem *problem) {
    return W32SI_Utf8ToCodePage(text, out, problem);
}
// ISO 8859-1 text from X in Windows-1252 (every byte is its own code point), refused as above.
bool Latin1ToCp1252(const std::string &text, std::string *out, W32SI_TextProblem *problem);
// Windows-1252 text offered to a program that asks for ISO 8859-1 (the older STRING form, which
// cannot say the euro sign, quotes and dashes of 0x80-0x9F): those bytes become "?". The same text
// is always offered in full as UTF-8 beside it.
std::string SharedLatin1(const std::string &text);

// Line ends: CR LF to LF for other X programs, LF (and a lone CR LF kept) to CR LF back.
std::string ToUnixLineEnds(const std::string &text);
std::string ToWindowsLineEnds(const std::string &text);

} // namespace x11
