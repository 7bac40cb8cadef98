#pragma once
// Text between the window manager and other X programs: the window manager's text is
// Windows-1252 with CR LF line ends, X selections and window titles carry UTF-8 (UTF8_STRING)
// or ISO 8859-1 (STRING) with LF line ends. Characters that Windows-1252 lacks become "?".

#include <cstdint>
#include <string>

namespace x11 {

inline constexpr char kUnmappable = '?';

// The Unicode code point of a Windows-1252 byte (the five unassigned bytes map to themselves,
// as C1 controls).
uint32_t Cp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point, or -1 when it has none.
int UnicodeToCp1252(uint32_t codePoint);

std::string Cp1252ToUtf8(const std::string &text);
// Each byte of a malformed sequence (overlong form, surrogate, byte out of place) becomes "?".
std::string Utf8ToCp1252(const std::string &text);
// ISO 8859-1 and Windows-1252 share every byte but 0x80-0x9F (C1 controls in one, letters and
// punctuation in the other): the text with those bytes replaced by "?", for either direction.
std::string SharedLatin1(const std::string &text);

// Line ends: CR LF to LF for other X programs, LF (and a lone CR LF kept) to CR LF back.
std::string ToUnixLineEnds(const std::string &text);
std::string ToWindowsLineEnds(const std::string &text);

} // namespace x11
