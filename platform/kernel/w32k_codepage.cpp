// Windows-1252 and UTF-8: the one conversion between the programs' text and the system's.

#include "w32si_codepage.h"

#include <cstdio>

int W32SI_UnicodeToCp1252(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (W32SI_Cp1252HighHalf[i] == codePoint)
            return W32SI_NameLetterOfByte(static_cast<unsigned char>(0x80 + i)) ? -1 : 0x80 + i;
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

namespace {
constexpr bool NameLettersLieAboveAscii() {
    for (const W32SI_NameLetter &letter : W32SI_NameLetters)
        if (letter.Program < 0x80)
            return false;
    return true;
}
static_assert(NameLettersLieAboveAscii(),
              "an ASCII byte of the programs' text is the same letter in the system's");
} // namespace

std::string W32SI_CodePageToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // ASCII is itself in both, so a run of it is copied whole; each other byte is converted.
    for (size_t i = 0; i < text.size();) {
        size_t ascii = i;
        while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80)
            ++ascii;
        out.append(text.data() + i, ascii - i);
        if (ascii == text.size())
            break;
        W32SI_AppendUtf8(out, W32SI_Cp1252ToShownUnicode(static_cast<unsigned char>(text[ascii])));
        i = ascii + 1;
    }
    return out;
}

namespace {

// How a double quote and a backslash of the system's text are taken: as the programs' own, or as
// letters of a name (W32SI_NameLetters).
enum class Letters { AsText, OfAName };

// The code-page text of a UTF-8 text, as far as it goes: answers where it stopped (the text's
// size when all of it converted) and what stopped it.
size_t Convert(std::string_view utf8, std::string *out, W32SI_TextProblem *problem,
               Letters letters = Letters::AsText) {
    size_t i = 0;
    while (i < utf8.size()) {
        if (letters == Letters::OfAName) {
            if (const int held = W32SI_ByteOfNameLetter(utf8[i]); held >= 0) {
                *out += char(held);
                ++i;
                continue;
            }
        }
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

namespace {

bool ConvertWhole(std::string_view utf8, std::string *text, W32SI_TextProblem *problem, Letters letters) {
    std::string out;
    out.reserve(utf8.size());
    W32SI_TextProblem found;
    if (Convert(utf8, &out, &found, letters) != utf8.size()) {
        if (problem)
            *problem = found;
        return false;
    }
    *text = std::move(out);
    return true;
}

} // namespace

bool W32SI_Utf8ToCodePage(std::string_view utf8, std::string *text, W32SI_TextProblem *problem) {
    return ConvertWhole(utf8, text, problem, Letters::AsText);
}

bool W32SI_SystemNameToCodePage(std::string_view utf8, std::string *text, W32SI_TextProblem *problem) {
    return ConvertWhole(utf8, text, problem, Letters::OfAName);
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
        std::snprintf(text, sizeof text, "the character U+%04X, which Windows-1252 cannot hold",
                      unsigned(problem.codePoint));
    else
        std::snprintf(text, sizeof text, "the byte 0x%02X, which is not UTF-8", unsigned(problem.byte));
    return text;
}

namespace {

using Showing = W32SI_CharacterShowing;

struct CodeRange {
    uint32_t First, Last;
    Showing How;
};

// The characters that are not shown as themselves; every other one is. Combining marks of the
// blocks that hold nothing else go on a dotted circle; a mark of another block shows on the
// character before it, which its code beside it explains.
constexpr CodeRange NotShownAsThemselves[] = {
    {0x0000, 0x001F, Showing::CodeOnly},       // C0 controls
    {0x007F, 0x00A0, Showing::CodeOnly},       // DEL, C1 controls, no-break space
    {0x00AD, 0x00AD, Showing::CodeOnly},       // soft hyphen
    {0x0300, 0x036F, Showing::OnDottedCircle}, // combining diacritical marks
    {0x034F, 0x034F, Showing::CodeOnly},       // combining grapheme joiner
    {0x061C, 0x061C, Showing::CodeOnly},       // Arabic letter mark
    {0x115F, 0x1160, Showing::CodeOnly},       // Hangul fillers
    {0x1680, 0x1680, Showing::CodeOnly},       // Ogham space mark
    {0x180B, 0x180F, Showing::CodeOnly},       // Mongolian variation selectors, vowel separator
    {0x1AB0, 0x1AFF, Showing::OnDottedCircle}, // combining diacritical marks extended
    {0x1DC0, 0x1DFF, Showing::OnDottedCircle}, // combining diacritical marks supplement
    {0x2000, 0x200F, Showing::CodeOnly},       // spaces, zero-width and direction marks
    {0x2028, 0x202F, Showing::CodeOnly},       // separators, embeddings, narrow no-break space
    {0x205F, 0x206F, Showing::CodeOnly},       // spaces, invisible operators, isolates
    {0x20D0, 0x20FF, Showing::OnDottedCircle}, // combining marks for symbols
    {0x3000, 0x3000, Showing::CodeOnly},       // ideographic space
    {0x3164, 0x3164, Showing::CodeOnly},       // Hangul filler
    {0xD800, 0xF8FF, Showing::CodeOnly},       // surrogates, private use
    {0xFDD0, 0xFDEF, Showing::CodeOnly},       // non-characters
    {0xFE00, 0xFE0F, Showing::CodeOnly},       // variation selectors
    {0xFE20, 0xFE2F, Showing::OnDottedCircle}, // combining half marks
    {0xFEFF, 0xFEFF, Showing::CodeOnly},       // zero-width no-break space
    {0xFFA0, 0xFFA0, Showing::CodeOnly},       // half-width Hangul filler
    {0xFFF0, 0xFFFB, Showing::CodeOnly},       // unassigned, interlinear annotation
    {0x1D173, 0x1D17A, Showing::CodeOnly},     // musical formatting
    {0xE0000, 0xE0FFF, Showing::CodeOnly},     // tags, variation selectors supplement
    {0xF0000, 0x10FFFF, Showing::CodeOnly},    // supplementary private use
};

Showing HowShown(uint32_t cp) {
    // The two non-characters at the end of every plane.
    if ((cp & 0xFFFE) == 0xFFFE)
        return Showing::CodeOnly;
    // Later entries are inside earlier ones or after them: the last range that holds it decides.
    Showing how = Showing::Itself;
    for (const CodeRange &range : NotShownAsThemselves)
        if (cp >= range.First && cp <= range.Last)
            how = range.How;
    return how;
}

std::string CodeOf(uint32_t cp) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(cp));
    return code;
}

} // namespace

W32SI_CharacterShowing W32SI_HowCharacterShows(uint32_t codePoint) {
    return HowShown(codePoint);
}

std::string W32SI_CharacterForMessage(uint32_t codePoint) {
    std::string out;
    switch (HowShown(codePoint)) {
    case Showing::OnDottedCircle:
        W32SI_AppendUtf8(out, W32SI_DottedCircle);
        [[fallthrough]];
    case Showing::Itself:
        W32SI_AppendUtf8(out, codePoint);
        return out + " (" + CodeOf(codePoint) + ")";
    case Showing::CodeOnly:
        break;
    }
    return CodeOf(codePoint);
}

std::string W32SI_Utf8ForSystemMessage(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    // A combining mark shows on the character of the text before it ("Zoe" and U+0308 read
    // "Zoë"), never on a mark of the message around the text.
    bool afterShownCharacter = false;
    while (i < utf8.size()) {
        uint32_t cp = 0;
        if (!W32SI_DecodeUtf8(utf8, &i, &cp)) {
            char mark[8];
            std::snprintf(mark, sizeof mark, "<0x%02X>", unsigned(static_cast<unsigned char>(utf8[i])));
            out += mark;
            ++i;
            afterShownCharacter = false;
            continue;
        }
        const Showing how = HowShown(cp);
        if (how == Showing::Itself || (how == Showing::OnDottedCircle && afterShownCharacter)) {
            W32SI_AppendUtf8(out, cp);
            afterShownCharacter = true;
        } else {
            out += "<" + CodeOf(cp) + ">";
            afterShownCharacter = false;
        }
    }
    return out;
}

std::string W32SI_DescribeTextProblemForSystem(const W32SI_TextProblem &problem) {
    if (!problem.codePoint)
        return W32SI_DescribeTextProblem(problem);
    return "the character " + W32SI_CharacterForMessage(problem.codePoint) +
           ", which Windows-1252 cannot hold";
}
