/*
 * Works out how many blanks each tab of a text stands for, so that the cells of neighbouring lines
 * line up, and expands tabs by these widths. The widths are a string as long as the text, in which
 * a tab's byte holds its width. After a change, Parse checks the ranges and StandardWidthParser
 * widens the changed part to whole lines, up to the nearest white-space-only lines, and recomputes
 * just that part. Parsers can be registered by file extension; without one, the default parser is
 * used.
 */
#include "KVF_DevelopmentSupport_TabWidthParser.h"

#include "KV_Assert.h"
#include "KV_Map.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr char SourceFile[] = "lib/KVF_DevelopmentSupport_TabWidthParser";
// The largest number of blanks a tab can stand for: its width is stored in one byte.
constexpr int32_t MaximumTabWidth = 0xFF;

using ParserMap = KV_Map<KV_String, const KVF_DevelopmentSupport_TabWidthParser *>;

// The map is built on first use, so static initializers elsewhere can register parsers whatever
// the order of initialization.
ParserMap &RegisteredParsers() {
    static ParserMap parsers;
    return parsers;
}

// One leading point is dropped and the rest upper-cased, so ".cpp", "cpp" and "CPP" find the same
// entry.
KV_String CleanFileExtension(const KV_String &extension) {
    KV_String cleaned = extension.GetLength() > 0 && extension[0] == '.' ? extension.Remainder(1) : extension;
    return KV_ToUpper(cleaned);
}

bool IsWhiteSpace(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

enum class LineType { BlankLine = 0, TabLine = 1, TextLine = 2 };

struct LineInfoType {
    int32_t Start = 0;  // index of the line's first character
    int32_t Length = 0; // characters before the line feed
    int32_t NumTabs = 0;
    int32_t Position = 0; // index of the tab last reached
    int32_t CellWidth = 0;
    LineType Type = LineType::BlankLine;
};

// The computation of one call of the default parser over [Begin, End) of the text.
class StandardWidthParser {
public:
    StandardWidthParser(const KV_String &text, int32_t begin, int32_t tabWidthsBegin, int32_t end,
                        int32_t tabWidthsEnd)
        : Text(text), Begin(begin), TabWidthsBegin(tabWidthsBegin), End(end), TabWidthsEnd(tabWidthsEnd) {}

    void Run(KV_String &tabWidths) {
        BackUpToStartOfAffectedArea();
        GoForwardToEndOfAffectedArea();
        NewTabWidths = KV_String('\0', End - Begin);
        if (End != Begin)
            ComputeNewTabWidths();
        // The widths passed in still describe the old text, so the old range is exchanged for one
        // of the new length. Inserting 3 characters at 4 into a text of 10 gives Begin 4, End 7
        // and an empty width range at 4; the widths grow from 10 to 13.
        tabWidths.Replace(TabWidthsBegin, TabWidthsEnd - TabWidthsBegin, NewTabWidths.GetCharPtr(),
                          NewTabWidths.GetLength());
        KV_AssertText(Text.GetLength() == tabWidths.GetLength(), "Text.GetLength() == TabWidths.GetLength()",
                      SourceFile);
    }

private:
    bool LineIsWhiteSpaceOnly(int32_t start, int32_t end) const {
        for (int32_t i = start; i < end; ++i)
            if (!IsWhiteSpace(Text[i]))
                return false;
        return true;
    }

    // Text and widths agree outside the changed range, so the two positions must move together.
    void StepBack() {
        --Begin;
        --TabWidthsBegin;
    }
    void StepForward() {
        ++End;
        ++TabWidthsEnd;
    }

    // Back to the start of Begin's line, then line by line until a white-space-only line is included.
    void BackUpToStartOfAffectedArea() {
        if (Begin == Text.GetLength() && Begin > 0)
            StepBack();
        while (Begin > 0 && Text[Begin - 1] != '\n')
            StepBack();
        // In "a\n\nb\tc" with Begin at the "c", index 5, the step above has reached 3, the start
        // of that line. This loop then takes in the empty line at 2 and stops there.
        while (Begin > 0) {
            const int32_t lineEnd = Begin - 1; // the line feed ending the line above
            StepBack();
            while (Begin > 0 && Text[Begin - 1] != '\n')
                StepBack();
            if (LineIsWhiteSpaceOnly(Begin, lineEnd))
                break;
        }
    }

    // Forward to the end of End's line, then line by line until a white-space-only line is included
    // (up to, not including, its line feed).
    void GoForwardToEndOfAffectedArea() {
        const int32_t length = Text.GetLength();
        while (End < length && Text[End] != '\n')
            StepForward();
        while (End < length) {
            StepForward(); // over the line feed
            const int32_t lineStart = End;
            while (End < length && Text[End] != '\n')
                StepForward();
            if (LineIsWhiteSpaceOnly(lineStart, End))
                break;
        }
    }

    std::vector<LineInfoType> SplitIntoLines() const {
        std::vector<LineInfoType> lines;
        int32_t start = Begin;
        // Runs up to End itself, so that a last line without a line feed is closed too; End is
        // tested first and the character there is not read.
        for (int32_t i = Begin; i <= End; ++i) {
            if (i == End || Text[i] == '\n') {
                LineInfoType line;
                line.Start = start;
                line.Length = i - start;
                line.Position = start - 1;
                ComputeLineType(line);
                lines.push_back(line);
                start = i + 1;
            }
        }
        return lines;
    }

    void ComputeLineType(LineInfoType &line) const {
        bool hasWord = false;
        for (int32_t i = line.Start; i < line.Start + line.Length; ++i) {
            if (Text[i] == '\t')
                ++line.NumTabs;
            else if (IsWordCharacter(Text[i]))
                hasWord = true;
        }
        line.Type = line.NumTabs > 0 ? LineType::TabLine : hasWord ? LineType::TextLine : LineType::BlankLine;
    }

    // The line must have a further tab, which the caller ensures by comparing NumTabs with the
    // column; otherwise the search would run past the line.
    void AdvanceToNextTab(LineInfoType &line) const {
        int32_t next = line.Position + 1;
        while (Text[next] != '\t')
            ++next;
        line.CellWidth = next - line.Position;
        line.Position = next;
    }

    // Aligns the group column by column: the first pass finds the widest cell, the second gives
    // each tab the blanks missing to it plus one. For "a\tx" and "abc\ty" the cell widths, tab
    // included, are 2 and 4, so the tabs get 4 - 2 + 1 = 3 and 4 - 4 + 1 = 1 blanks. Lines with
    // fewer tabs drop out of the later columns.
    void ProcessTabLineGroup(std::vector<LineInfoType>::iterator first,
                             std::vector<LineInfoType>::iterator last) {
        int32_t numColumns = 0;
        for (auto line = first; line != last; ++line)
            if (line->Type == LineType::TabLine)
                numColumns = std::max(numColumns, line->NumTabs);
        for (int32_t column = 1; column <= numColumns; ++column) {
            int32_t widest = 0;
            for (auto line = first; line != last; ++line) {
                if (line->Type == LineType::TabLine && line->NumTabs >= column) {
                    AdvanceToNextTab(*line);
                    widest = std::max(widest, line->CellWidth);
                }
            }
            for (auto line = first; line != last; ++line) {
                if (line->Type != LineType::TabLine || line->NumTabs < column)
                    continue;
                int32_t WidthOfThisTab = widest - line->CellWidth + 1;
                KV_AssertText(WidthOfThisTab <= MaximumTabWidth, "WidthOfThisTab <= 0xFF", SourceFile);
                // Without the limit the byte would wrap: a width of 300 would be stored as 44.
                WidthOfThisTab = std::min(WidthOfThisTab, MaximumTabWidth);
                NewTabWidths[line->Position - Begin] = static_cast<char>(WidthOfThisTab);
            }
        }
    }

    // Groups are maximal runs of lines that are not blank; a text line belongs to its group but
    // takes no part in the widths.
    void ComputeNewTabWidths() {
        std::vector<LineInfoType> lines = SplitIntoLines();
        auto groupStart = lines.begin();
        while (groupStart != lines.end()) {
            if (groupStart->Type == LineType::BlankLine) {
                ++groupStart;
                continue;
            }
            auto groupEnd = groupStart;
            while (groupEnd != lines.end() && groupEnd->Type != LineType::BlankLine)
                ++groupEnd;
            ProcessTabLineGroup(groupStart, groupEnd);
            groupStart = groupEnd;
        }
    }

    const KV_String &Text;
    int32_t Begin, TabWidthsBegin, End, TabWidthsEnd;
    KV_String NewTabWidths;
};

} // namespace

void KVF_DevelopmentSupport_TabWidthParser::Parse(KV_String Text, int32_t Begin, int32_t End,
                                                  KV_String &TabWidths, int32_t TabWidthsBegin,
                                                  int32_t TabWidthsEnd) const {
    // Both ranges must begin at the same index, because text and widths agree up to the change;
    // their ends differ by the length added or removed. With invalid ranges TabWidths stays
    // untouched.
    const bool rangesValid = 0 <= Begin && Begin <= End && End <= Text.GetLength() && 0 <= TabWidthsBegin &&
                             TabWidthsBegin <= TabWidthsEnd && TabWidthsEnd <= TabWidths.GetLength() &&
                             Begin == TabWidthsBegin;
    KV_AssertText(rangesValid, "Begin <= End && TabWidthsBegin <= TabWidthsEnd", SourceFile);
    if (!rangesValid)
        return;
    // Text that was only removed has an empty text range but a width range that is not empty, and
    // goes on to the parser, since the remaining lines may align differently.
    if (Text.GetLength() == 0 || (Begin == End && TabWidthsBegin == TabWidthsEnd)) {
        const KV_String ones('\1', End - Begin);
        TabWidths.Replace(TabWidthsBegin, TabWidthsEnd - TabWidthsBegin, ones.GetCharPtr(), ones.GetLength());
        return;
    }
    StandardWidthParser(Text, Begin, TabWidthsBegin, End, TabWidthsEnd).Run(TabWidths);
}

KV_String KVF_DevelopmentSupport_TabWidthParser::ExpandTabs(const KV_String &Text) const {
    KV_String TabWidths;
    Parse(Text, 0, Text.GetLength(), TabWidths, 0, 0);
    KV_String result;
    for (int32_t i = 0; i < Text.GetLength(); ++i) {
        // The cast is needed for widths above 127, which a signed char would return as negative
        // numbers.
        if (Text[i] == '\t')
            result.Append(' ', static_cast<unsigned char>(TabWidths[i]));
        else
            result += Text[i];
    }
    return result;
}

void KVF_DevelopmentSupport_TabWidthParser::RegisterParser(
    const KV_String &extension, const KVF_DevelopmentSupport_TabWidthParser *parser) {
    // Only the pointer is stored, so the parser must live as long as it can be looked up.
    RegisteredParsers().AddNew(CleanFileExtension(extension), parser);
}

const KVF_DevelopmentSupport_TabWidthParser &KVF_DevelopmentSupport_TabWidthParser::GetDefaultParser() {
    static const KVF_DevelopmentSupport_TabWidthParser parser;
    return parser;
}

const KVF_DevelopmentSupport_TabWidthParser &
KVF_DevelopmentSupport_TabWidthParser::GetAssociatedParser(const KV_String &extension) {
    const KVF_DevelopmentSupport_TabWidthParser *parser = nullptr;
    if (RegisteredParsers().GetValue(CleanFileExtension(extension), parser) && parser)
        return *parser;
    return GetDefaultParser();
}
