// Windows-1252 and UTF-8: the one conversion between the programs' text and the system's.

#include "w32si_codepage.h"

#include <cstdio>

int W32SI_UnicodeToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (W32SI_Cp1252HighHalf[i] == codePoint)
            return 0x80 + i;
    return -1;
}

bool W32SI_DecodeUtf8(std::string_view utf8, size_t *offset, uint32_t *codePoint) {
    const size_t i = *offset;
    if (i >= utf8.size())
        return false;
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    if (length == 0 || i + size_t(length) > utf8.size())
        return false;
    uint32_t cp = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    for (int k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(utf8[i + size_t(k)]);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    *codePoint = cp;
    *offset = i + size_t(length);
    return true;
}

void W32SI_AppendUtf8(std::string &out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string W32SI_CodePageToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text)
        W32SI_AppendUtf8(out, W32SI_Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// The code-page text of a UTF-8 text, as far as it goes: answers where it stopped (the text's
// size when all of it converted) and what stopped it.
size_t Convert(std::string_view utf8, std::string *out, W32SI_TextProblem *problem) {
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        size_t next = i;
        if (!W32SI_DecodeUtf8(utf8, &next, &cp)) {
            *problem = W32SI_TextProblem{i, 0, static_cast<unsigned char>(utf8[i])};
            return i;
        }
        const int byte = W32SI_UnicodeToCp1252(cp);
        if (byte < 0) {
            *problem = W32SI_TextProblem{i, cp, 0};
            return i;
        }
        *out += char(byte);
        i = next;
    }
    return i;
}

} // namespace

bool W32SI_Utf8ToCodePage(std::string_view utf8, std::string *text, W32SI_TextProblem *problem) {
    std::string out;
    out.reserve(utf8.size());
    W32SI_TextProblem found;
    if (Convert(utf8, &out, &found) != utf8.size()) {
        if (problem)
            *problem = found;
        return false;
    }
    *text = std::move(out);
    return true;
}

std::string W32SI_Utf8ForMessage(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        W32SI_TextProblem problem;
        i += Convert(utf8.substr(i), &out, &problem);
        if (i >= utf8.size())
            break;
        char mark[16];
        if (problem.codePoint) {
            std::snprintf(mark, sizeof mark, "<U+%04X>", unsigned(problem.codePoint));
            W32SI_DecodeUtf8(utf8, &i, &problem.codePoint);
        } else {
            std::snprintf(mark, sizeof mark, "<0x%02X>", unsigned(problem.byte));
            ++i;
        }
        out += mark;
    }
    return out;
}

std::string W32SI_DescribeTextProblem(const W32SI_TextProblem &problem) {
    char text[96];
    if (problem.codePoint)
        std::snprintf(text, sizeof text, "the character <U+%04X>, which Windows-1252 cannot hold",
                      unsigned(problem.codePoint));
    else
        std::snprintf(text, sizeof text, "the byte 0x%02X, which is not UTF-8", unsigned(problem.byte));
    return text;
}
