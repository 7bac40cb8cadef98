#pragma once
// The programs' text is Windows-1252 (the code page of every text they show and keep); the
// system's text (file names, the environment, the command line, X11 text and selections) is
// UTF-8. Every text that crosses between the two is converted by these functions, and by no
// other code. Windows-1252 to UTF-8 always succeeds; the way back refuses a character that the
// code page cannot hold (a CJK letter in a file name, say) or bytes that are not UTF-8, and says
// which, so that nothing is ever replaced silently and a name never comes to name another file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "w32_cp1252.h"

// Where a text of the system cannot be said in the code page.
struct W32SI_TextProblem {
    size_t offset = 0;      // of the character (or the stray byte) in the system's text
    uint32_t codePoint = 0; // the character the code page lacks; 0 when the bytes are not UTF-8
    unsigned char byte = 0; // the first byte that is not UTF-8, when codePoint is 0
};

// The Windows-1252 byte of a Unicode code point, or -1 when the code page has none: the inverse
// of W32SI_Cp1252ToUnicode for every byte but the two that hold a system name's letters
// (W32SI_NameLetters, 0x81 and 0x8D), whose C1 controls U+0081 and U+008D have no byte: a text of
// the system holding them would otherwise come back as a double quote or a backslash. The other
// three unassigned bytes (0x8F, 0x90, 0x9D) come back from the C1 controls they stand for, and no
// other C1 control has a byte (0x80 to 0x9F are the euro sign, quotes, dashes and letters here).
int W32SI_UnicodeToCp1252(uint32_t codePoint);

// The next character of a UTF-8 text from *offset, which is moved past it; false (offset kept)
// when the bytes there are not the shortest UTF-8 form of a code point (a surrogate, an overlong
// form, a byte out of place, a sequence cut short).
bool W32SI_DecodeUtf8(std::string_view utf8, size_t *offset, uint32_t *codePoint);
// Appends the UTF-8 form of a code point (up to U+10FFFF, surrogates excluded by the caller).
void W32SI_AppendUtf8(std::string &out, uint32_t codePoint);

// A code-page text as UTF-8: a name, argument or message for the system, or a text shown to a
// person. The bytes that hold a system name's letters are those letters.
std::string W32SI_CodePageToUtf8(std::string_view text);
// A UTF-8 text in the code page: true with *text set, or false with *text untouched and *problem
// (when given) saying what stands in the way. A double quote and a backslash are themselves: a
// text typed, pasted or set in the environment means them as the programs do.
bool W32SI_Utf8ToCodePage(std::string_view utf8, std::string *text, W32SI_TextProblem *problem = nullptr);
// A name of the system (a path the system gave: a folder's entry, the current folder, the
// program's own path) in the code page: as W32SI_Utf8ToCodePage, but each double quote and
// backslash is a letter of the name, held as its byte of W32SI_NameLetters. W32SI_CodePageToUtf8
// gives back the system's name.
bool W32SI_SystemNameToCodePage(std::string_view utf8, std::string *text,
                                W32SI_TextProblem *problem = nullptr);

// A path a person typed or pasted (a file dialog's name field) in the program's code page, read
// as W32SI_ProgramArguments reads an argument: each double quote is a letter of a name, and its
// backslashes are letters where the path names an entry with them so, or lies in an existing
// folder whose name holds them; otherwise they separate folders. Answers the path with those
// letters held as the bytes of W32SI_NameLetters. A relative path is read from the current folder:
// give the folder it lies in first.
std::string W32SI_TypedPathToProgramPath(const std::string &typed);

// A UTF-8 text for a message in the code page only, never for use as a name: each character that
// the code page lacks as "<U+4E2D>", each byte that is not UTF-8 as "<0xD6>".
std::string W32SI_Utf8ForMessage(std::string_view utf8);
// What stands in the way of a text, for a message in the code page: `the character U+4E2D, which
// Windows-1252 cannot hold` or `the byte 0xD6, which is not UTF-8`.
std::string W32SI_DescribeTextProblem(const W32SI_TextProblem &problem);

// The same for a message in the system's text (standard error, a console), where the character
// itself can be shown as the user typed or gave it.
//
// How one character is shown to a person, as UTF-8: itself beside its code, "Ä (U+0101)"; a
// combining mark on a dotted circle, so that it marks nothing around it; and a character that
// shows nothing or would change how the text around it reads (a control, a space or separator, a
// format, joining or direction mark, a variation selector, a private or non-character code) by
// its code alone, "U+200E".
std::string W32SI_CharacterForMessage(uint32_t codePoint);
// Which of the three a character is, for whatever else shows one (a notice's sample of it).
enum class W32SI_CharacterShowing { Itself, OnDottedCircle, CodeOnly };
W32SI_CharacterShowing W32SI_HowCharacterShows(uint32_t codePoint);
// The dotted circle a combining mark is shown on.
inline constexpr uint32_t W32SI_DottedCircle = 0x25CC;
// A UTF-8 text for a message in the system's text: the characters that show as themselves are
// kept, every other one is "<U+200E>", every byte that is not UTF-8 "<0xD6>".
std::string W32SI_Utf8ForSystemMessage(std::string_view utf8);
// `the character Ä (U+0101), which Windows-1252 cannot hold` or `the byte 0xD6, which is not
// UTF-8`, in UTF-8.
std::string W32SI_DescribeTextProblemForSystem(const W32SI_TextProblem &problem);
