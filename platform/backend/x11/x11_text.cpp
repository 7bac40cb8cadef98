// ISO 8859-1 and line-end conversions for the X11 back end.

#include "x11_text.h"

namespace x11 {

// The result is built aside and moved into *out only at the end, so a refusal leaves *out as it
// was; *problem is written only then, with the index of the first refused byte.
bool Latin1ToCp1252(const std::string &text, std::string *out, W32SI_TextProblem *problem) {
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int byte = W32SI_UnicodeToCp1252(c);
        if (byte < 0) {
            *problem = W32SI_TextProblem{i, c, 0};
            return false;
        }
        converted += char(byte);
    }
    *out = std::move(converted);
    return true;
}

// Each byte is replaced in place, so the length stays the same.
std::string SharedLatin1(const std::string &text) {
    std::string out = text;
    for (char &c : out)
        if (static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) < 0xA0)
            c = '?';
    return out;
}

std::string ToUnixLineEnds(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    // Only a CR directly before an LF is dropped; a lone CR stays, and "\r\r\n" becomes "\r\n".
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

std::string ToWindowsLineEnds(const std::string &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // The test reads the input, not the output: "a\n\r\n" becomes "a\r\n\r\n", with no CR
        // doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace x11
