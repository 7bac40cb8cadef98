/*
 * Builds document markup from plain text, chiefly a full error document for XML that failed to
 * parse. The source is split into lines, the error position is taken from the caller or read out
 * of the error's description, and the result holds the description, an excerpt around the position
 * and the raw source. Outside text goes through CDATA on its way into the markup, so its own
 * markup characters are shown and not interpreted.
 */
#include "KVFO_Utils_Text.h"

#include "KV_Iterator.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <algorithm>
#include <string>
#include <vector>

// Only line feeds are replaced. Everything else passes through unescaped, so markup in the text
// stays markup.
KV_String KVFO_ReplaceNewlinesWithLinebreaks(KV_String text) {
    std::string out;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text.GetCharPtr()[i] == '\n')
            out += "<kvfo_linebreak/>";
        else
            out += text.GetCharPtr()[i];
    }
    return KV_String(out.data(), int32_t(out.size()));
}

namespace {

// The excerpt keeps the error column inside this many characters of view.
constexpr int32_t ExcerptViewWidth = 75;
// Lines shown before and after the error line.
constexpr int32_t ExcerptContextLines = 5;
// The raw source is shown in pieces of at most this many characters.
constexpr int32_t RawPieceLength = 110;
const char ErrorLabel[] = "  Error Location  ";
// The array's size counts the closing NUL, which takes no room on the line, so the label is 18
// characters long.
constexpr int32_t ErrorLabelLength = sizeof(ErrorLabel) - 1;

const char HeadingPara[] =
    "<kvfo_para block_space_before='24 pt' block_space_after='12 pt' font_height='14 pt'>";
// Ends without the closing bracket of the tag, so that each user can add attributes first and must
// then close it.
const char PreformattedGroup[] = "<kvfo_blockgroup line_preformatted='true' block_space_before='0 mm' "
                                 "block_space_after='0 mm' font_height='10 pt'";
const char MarkerPara[] = "<kvfo_para text_color='red' font_weight='bold'>";

std::string Std(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// XML allows tab, line feed and carriage return among the control characters, and no NUL.
bool IsForbiddenInXML(unsigned char c) {
    return c < 32 && c != '\t' && c != '\n' && c != '\r';
}

// The text as one or more CDATA sections that read back as the text, forbidden characters
// replaced by "?": a "]]>" inside would end the section, so it is split after its "]]".
std::string CDATA(const std::string &text) {
    std::string out = "<![CDATA[";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Looks back in the input, not in the output, so the characters added by an earlier split
        // cannot cause another.
        if (c == '>' && i >= 2 && text.compare(i - 2, 2, "]]") == 0)
            out += "]]><![CDATA[";
        out += IsForbiddenInXML(c) ? '?' : char(c);
    }
    return out + "]]>";
}

std::string StripTrailingSpaces(std::string text) {
    // For a text of spaces alone the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The number after the first occurrence of the phrase, up to the next space; 0 when missing.
int32_t NumberAfter(const std::string &description, const std::string &phrase) {
    const size_t at = description.find(phrase);
    if (at == std::string::npos)
        return 0;
    const size_t start = at + phrase.size();
    const size_t end = std::min(description.find(' ', start), description.size());
    if (end == start)
        return 0;
    bool failed = false;
    const int32_t value =
        KV_StringSubs::StringToInt32(description.data() + start, int32_t(end - start), failed);
    return failed ? 0 : value;
}

void WriteExcerpt(KV_StringStream &f, const std::vector<std::string> &lines, int32_t line, int32_t column) {
    const int32_t n = int32_t(lines.size());
    const int32_t first = std::max(line, ExcerptContextLines + 1) - (ExcerptContextLines + 1);
    const int32_t last = std::min(line + ExcerptContextLines - 1, n - 1);
    if (first > last)
        return;
    int32_t longest = 0;
    for (int32_t i = first; i <= last; ++i)
        longest = std::max(longest, int32_t(StripTrailingSpaces(lines[i]).size()));
    // Up to 25 characters after the error column stay in view. With column 100 and a longest line
    // of 200, the view ends at 125, cut is 50 and marker is 49, the column's place in the
    // shortened line counted from 0.
    const int32_t lastInView = std::min(longest, column + 25);
    const int32_t window = std::max(lastInView, ExcerptViewWidth);
    const int32_t cut = window - ExcerptViewWidth;
    const bool cutLines = lastInView > ExcerptViewWidth;
    // Six characters of line number and five spaces make 11; the three dots of a shortened line
    // make 14. This must agree with the text built in the loop.
    const int32_t prefix = cutLines ? 14 : 11;
    const int32_t marker = column + ExcerptViewWidth - 1 - window;
    const std::string bar(std::max(0, prefix + marker), ' ');

    f << HeadingPara << nl << "Location Of Error" << nl << "</kvfo_para>" << nl;
    f << PreformattedGroup << " font_family='monospace'>" << nl;
    for (int32_t i = first; i <= last; ++i) {
        const bool errorLine = i == line - 1;
        if (errorLine) {
            f << MarkerPara;
            // From the middle of the view onwards the label goes to the left of the bar, otherwise
            // to its right. With marker 49 and prefix 14, 45 spaces and 18 label characters put
            // the bar after 63 characters, the same place as in the line below the error.
            if (marker >= 37)
                f << std::string(std::max(0, marker - ErrorLabelLength + prefix), ' ').c_str() << ErrorLabel
                  << "|";
            else
                f << bar.c_str() << "|" << ErrorLabel;
            f << "</kvfo_para>" << nl;
        }
        // The start is held to the line's length because substr throws when it begins past the
        // end; lines shorter than the cut come out empty.
        const std::string shown =
            StripTrailingSpaces(lines[i].substr(std::min(size_t(cut), lines[i].size())));
        f << "<kvfo_para "
          << (errorLine ? " text_color='black' font_weight='bold' " : " text_color='dark gray' ") << ">";
        const std::string text = Std(KV_ToString(i + 1, "[Width=6]")) + "     " +
                                 (cutLines && !shown.empty() ? "..." : "") + shown;
        // CDATA has turned any NUL into a question mark, so passing a C string loses nothing.
        f << CDATA(text).c_str() << "</kvfo_para>" << nl;
        if (errorLine)
            f << MarkerPara << bar.c_str() << "|</kvfo_para>" << nl;
    }
    f << "</kvfo_blockgroup>" << nl;
}

} // namespace

KV_String KVFO_FormatXMLParsingErrorForDisplay(const KV_String &source, const KV_Exception &error,
                                               const KV_String &note, int32_t line, int32_t column) {
    std::vector<std::string> lines;
    for (KV_ReadOnlyIterator<KV_String> i = KV_GetStringLineIterator(source, '\n', 0); i.IsValid();
         i.Increment())
        lines.push_back(Std(i.Value()));
    // An empty source still gets one empty line, so the raw section has a paragraph to show.
    if (lines.empty())
        lines.emplace_back();
    const std::string description = Std(error.GetDescription());
    // A position of 1 or more from the caller wins; the description is searched only for what is
    // missing.
    if (line < 1)
        line = NumberAfter(description, "at line ");
    if (column < 1)
        column = NumberAfter(description, "and column ");

    KV_StringStream f;
    f << "<?xml version='1.0'?>" << nl << "<kvfo_document>" << nl << "<kvfo_section>" << nl
      << "<kvfo_blockstream>" << nl;
    f << "<kvfo_para justification='center' block_space_before='24 pt' block_space_after='36 pt' "
         "font_height='18 pt'>"
      << nl << CDATA(Std(error.GetName())).c_str() << nl << "</kvfo_para>" << nl;
    if (!note.IsEmpty())
        f << "<kvfo_para>" << nl << CDATA(Std(note)).c_str() << nl << "</kvfo_para>" << nl;
    f << HeadingPara << nl << "Description Of Error" << nl << "</kvfo_para>" << nl;
    f << "<kvfo_para>" << nl << CDATA(description).c_str() << nl << "</kvfo_para>" << nl;
    WriteExcerpt(f, lines, line, column);
    f << HeadingPara << nl << "Raw XML Document" << nl << "</kvfo_para>" << nl;
    f << PreformattedGroup << ">" << nl;
    for (const std::string &text : lines) {
        size_t at = 0;
        // The body runs before the test, so a blank line keeps its own empty paragraph. A line of
        // 250 characters gives pieces of 110, 110 and 30, and one of exactly 110 gives a single
        // piece.
        do {
            f << "<kvfo_para>" << CDATA(text.substr(at, RawPieceLength)).c_str() << "</kvfo_para>" << nl;
            at += RawPieceLength;
        } while (at < text.size());
    }
    f << "</kvfo_blockgroup>" << nl;
    f << "</kvfo_blockstream>" << nl << "</kvfo_section>" << nl << "</kvfo_document>" << nl;
    return f;
}
