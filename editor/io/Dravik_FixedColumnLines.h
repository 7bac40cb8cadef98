#pragma once
// The lines of a model input file composed in fixed 1-based columns, as the operations and run file
// writers build them: fields replace the blanks of the line under construction, and each ended line
// joins the text without its trailing blanks and with one line feed. The writers decide what a
// field that does not fit means; nothing here writes outside the line.

#include "KV_String.h"

#include <cstdint>

class Dravik_FixedColumnLines {
public:
    // Lines of this many columns, of which the last is never written.
    explicit Dravik_FixedColumnLines(int32_t maxLineLength)
        : MaxLineLength(maxLineLength), CurrentLine(' ', maxLineLength) {}

    // Whether the columns lie in a line and the text fits them.
    bool Fits(const KV_String &text, int32_t first, int32_t last) const {
        return 0 < first && first <= last && last < MaxLineLength && text.GetLength() <= last - first + 1;
    }
    // The text from the first column on, or ending in the last one; the caller checked Fits.
    void PutLeft(const KV_String &text, int32_t first) {
        CurrentLine.Replace(first - 1, text.GetLength(), text.GetCharPtr(), text.GetLength());
    }
    void PutRight(const KV_String &text, int32_t last) { PutLeft(text, last - text.GetLength() + 1); }

    // Ends the line under construction and begins a blank one; the first call only begins the first.
    void StartNewLine() {
        if (NoLineStarted) {
            NoLineStarted = false;
        } else {
            const char *line = CurrentLine.GetCharPtr();
            int32_t length = CurrentLine.GetLength();
            while (length > 0 && line[length - 1] == ' ')
                --length;
            Text.Append(line, length);
            Text.Append("\n", 1);
        }
        CurrentLine = KV_String(' ', MaxLineLength);
    }

    // Ends the line under construction, if any, and adds a whole composed line as it is, trailing
    // blanks included, for layouts whose lines are read by position up to their last character.
    void AppendLine(const KV_String &line) {
        if (!NoLineStarted)
            StartNewLine();
        NoLineStarted = true;
        Text.Append(line);
        Text.Append("\n", 1);
    }

    // The lines ended so far.
    const KV_String &GetText() const { return Text; }

private:
    int32_t MaxLineLength;
    KV_String CurrentLine;
    KV_String Text;
    bool NoLineStarted = true;
};
