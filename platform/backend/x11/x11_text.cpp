// Windows-1252, ISO 8859-1 and UTF-8 conversions for the X11 back end.

#include "x11_text.h"

#include "w32_cp1252.h"

namespace x11 {
namespace {

void AppendUtf8(std::string &out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool IsC1(unsigned char c) {
    return c >= 0x80 && c < 0xA0;
}

} // namespace

uint32_t Cp1252ToUnicode(unsigned char c) {
    return W32SI_Cp1252ToUnicode(c);
}

int UnicodeToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (W32SI_Cp1252HighHalf[i] == codePoint)
            return 0x80 + i;
    return -1;
}

std::string Cp1252ToUtf8(const std::string &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (unsigned char c : text)
        AppendUtf8(out, Cp1252ToUnicode(c));
    return out;
}

std::string Utf8ToCp1252(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        uint32_t cp = length == 1   ? lead
                      : length == 2 ? lead & 0x1F
                      : length == 3 ? lead & 0x0F
                                    : lead & 0x07;
        bool ok = length > 0 && i + size_t(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kSmallest[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out += kUnmappable;
            ++i; // resynchronise on the next byte
            continue;
        }
        // A C1 control code point has no character here either.
        const int mapped = (cp >= 0x80 && cp < 0xA0) ? -1 : UnicodeToCp1252(cp);
        out += mapped < 0 ? kUnmappable : char(mapped);
        i += size_t(length);
    }
    return out;
}

std::string SharedLatin1(const std::string &text) {
    std::string out = text;
    for (char &c : out)
        if (IsC1(static_cast<unsigned char>(c)))
            c = kUnmappable;
    return out;
}

std::string ToUnixLineEnds(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            out += text[i];
    return out;
}

std::string ToWindowsLineEnds(const std::string &text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace x11
