#pragma once
// KVF_TextEditBuffer holds the text of one text edit and a table of where its lines start, so that
// the edit can go from a line and column to a character index and back without scanning the text.
// The text is one 8-bit string whose lines are separated by single line feeds; the line feed
// belongs to no line. Every change rebuilds the table with one scan of the text; in return every
// line query is a table lookup and every index-to-line conversion a binary search.

#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

// A position in an edit's text: the line and the column on it.
struct KVF_TextEditLineColumnIndexType {
    int32_t Line = 0;
    int32_t Column = 0;
    bool operator==(const KVF_TextEditLineColumnIndexType &) const = default;
};

class KVF_TextEditBuffer {
public:
    struct LineInfoStruct {
        int32_t FirstCharacterIndex = 0;
        const char *FirstCharacterPointer = nullptr;
    };

    KVF_TextEditBuffer();
    KVF_TextEditBuffer(const KVF_TextEditBuffer &) = delete;
    KVF_TextEditBuffer &operator=(const KVF_TextEditBuffer &) = delete;

    const KV_String &GetText() const { return Text; }
    int32_t GetNumLines() const { return NumLines; }
    int32_t GetTextLength() const { return Text.GetLength(); }

    // The line's characters without its line feed.
    KV_String GetLine(int32_t line) const;
    int32_t GetLineLength(int32_t line) const;
    char GetCharacter(int32_t line, int32_t column) const;
    // A line feed's index maps to the end of the line before it, the text length to the end of the
    // last line.
    KVF_TextEditLineColumnIndexType GetLineColumnIndex(int32_t characterIndex) const;
    // The column is not checked against the line.
    int32_t GetCharacterIndex(const KVF_TextEditLineColumnIndexType &position) const;
    int32_t GetFirstCharacterIndex(int32_t line) const;
    // Valid until the next change of the text.
    const char *GetFirstCharacterPointer(int32_t line) const;

    // Replaces length characters from start: an empty newText deletes, a length of 0 inserts.
    void Replace(int32_t start, int32_t length, const KV_String &newText);
    void SetText(const KV_String &text);
    void RecalculateParameters();

    // Set by every change; cleared by whoever records what an operation changed.
    bool Modified = false;

private:
    void AssertLine(int32_t line) const;

    KV_String Text;
    int32_t NumLines = 1;
    const char *TextPointer;
    KV_Array<LineInfoStruct> LineTable;
};
