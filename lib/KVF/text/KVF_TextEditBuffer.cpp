/*
 * Keeps a text together with the start of each of its lines, as an index and as a pointer into the
 * text. Replace and SetText change the string, mark it modified and rebuild the table through
 * RecalculateParameters, so the pointers match the string when they return. There is at least one
 * line, even in an empty text.
 */
#include "KVF_TextEditBuffer.h"

#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "KVF_TextEditBuffer.cpp";
}

// Text is declared before TextPointer, so its characters can already be asked for here.
KVF_TextEditBuffer::KVF_TextEditBuffer() : TextPointer(Text.GetCharPtr()) {
    LineTable.SetLength(1, LineInfoStruct{0, TextPointer});
}

void KVF_TextEditBuffer::AssertLine(int32_t line) const {
    KV_AssertText(0 <= line && line < NumLines, "(0 <= LineIndex) and (LineIndex < NumLines)", SourceFile);
}

KV_String KVF_TextEditBuffer::GetLine(int32_t line) const {
    AssertLine(line);
    if (line < 0 || line >= NumLines)
        return KV_String();
    return KV_String(LineTable[line].FirstCharacterPointer, GetLineLength(line));
}

int32_t KVF_TextEditBuffer::GetLineLength(int32_t line) const {
    AssertLine(line);
    if (line < 0 || line >= NumLines)
        return 0;
    if (line == NumLines - 1)
        return Text.GetLength() - LineTable[line].FirstCharacterIndex;
    return LineTable[line + 1].FirstCharacterIndex - LineTable[line].FirstCharacterIndex - 1;
}

char KVF_TextEditBuffer::GetCharacter(int32_t line, int32_t column) const {
    const int32_t length = GetLineLength(line);
    KV_AssertText(column < length, "ColumnIndex < GetLineLength (LineIndex)", SourceFile);
    // Whatever the assertion action, never read outside the line.
    if (column < 0 || column >= length)
        return '\0';
    return LineTable[line].FirstCharacterPointer[column];
}

KVF_TextEditLineColumnIndexType KVF_TextEditBuffer::GetLineColumnIndex(int32_t characterIndex) const {
    KV_AssertText(0 <= characterIndex && characterIndex <= Text.GetLength(),
                  "(0 <= CharacterIndex) and (CharacterIndex <= Text.GetLength())", SourceFile);
    characterIndex = std::clamp(characterIndex, 0, Text.GetLength());
    int32_t lo = 0, hi = NumLines;
    while (lo + 1 != hi) {
        const int32_t mid = (lo + hi) / 2;
        if (LineTable[mid].FirstCharacterIndex <= characterIndex)
            lo = mid;
        else
            hi = mid;
    }
    return {lo, characterIndex - LineTable[lo].FirstCharacterIndex};
}

int32_t KVF_TextEditBuffer::GetCharacterIndex(const KVF_TextEditLineColumnIndexType &position) const {
    KV_AssertText(position.Line < NumLines, "LineColumnIndex.Line < NumLines", SourceFile);
    return LineTable[std::clamp(position.Line, 0, NumLines - 1)].FirstCharacterIndex + position.Column;
}

int32_t KVF_TextEditBuffer::GetFirstCharacterIndex(int32_t line) const {
    KV_AssertText(line < NumLines, "LineIndex < NumLines", SourceFile);
    return LineTable[std::clamp(line, 0, NumLines - 1)].FirstCharacterIndex;
}

const char *KVF_TextEditBuffer::GetFirstCharacterPointer(int32_t line) const {
    KV_AssertText(line < NumLines, "LineIndex < NumLines", SourceFile);
    return LineTable[std::clamp(line, 0, NumLines - 1)].FirstCharacterPointer;
}

void KVF_TextEditBuffer::Replace(int32_t start, int32_t length, const KV_String &newText) {
    Text.Replace(start, length, newText.GetCharPtr(), newText.GetLength());
    Modified = true;
    RecalculateParameters();
}

void KVF_TextEditBuffer::SetText(const KV_String &text) {
    Text = text;
    Modified = true;
    RecalculateParameters();
}

// Must follow every change of Text, since the table holds pointers into its characters. The line
// feeds are counted first so that the table has exactly the entries the loop below fills. A text
// that ends in a line feed gets an empty last line starting at the text's length.
void KVF_TextEditBuffer::RecalculateParameters() {
    const char *chars = Text.GetCharPtr();
    const int32_t length = Text.GetLength();
    NumLines = int32_t(std::count(chars, chars + length, '\n')) + 1;
    if (LineTable.GetLength() != NumLines)
        LineTable.SetLength(NumLines, LineInfoStruct{});
    TextPointer = chars;
    LineTable[0] = LineInfoStruct{0, TextPointer};
    int32_t line = 1;
    for (int32_t p = 0; p < length; ++p)
        if (chars[p] == '\n')
            LineTable[line++] = LineInfoStruct{p + 1, TextPointer + p + 1};
}
