#pragma once
// Text routines beside the string class: title capitalization for menu and dialog texts, cleaning
// for one-line display, white-space and quote handling, line and column arithmetic, filtering by
// character class, and list formatting. Each returns a new string (or its input unchanged, shared)
// and never changes its argument. KV_StringCharTransformation is the table-driven character mapper
// several of them use.

#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KV_StringCharTransformation {
public:
    KV_StringCharTransformation();
    void AddPassChar(char c);
    void AddPassChars(uint32_t mask);
    void AddReplaceChar(char c, char r);
    void AddReplaceChars(uint32_t mask, char r);
    void AddDeleteChar(char c);
    void AddDeleteChars(uint32_t mask);
    KV_String Transform(const KV_String &text) const;

private:
    // The character replacing each byte, sign-extended, or 257 to delete it.
    int16_t Table[256];
};

namespace KV_StringSubs {

enum CapitalizationType : int32_t {
    Capitalization_FirstWord = 0,
    Capitalization_Title = 1,
    Capitalization_AllWords = 2,
};

enum StripModeType : int32_t {
    StripMode_SingleLine = 0,
    StripMode_Multiline = 1,
};

struct LineColumnType {
    int32_t Line;
    int32_t Column;
};

KV_String Capitalize(KV_String text, CapitalizationType type);
KV_String FormatAsGUITitle(const KV_String &text);
KV_String FormatForDisplayAsASCIIText(KV_String text);
KV_String ToSingleLine(const KV_String &text);
KV_String AddCarriageReturns(const KV_String &text);
KV_String RemoveCarriageReturns(const KV_String &text);
KV_String Clean(const KV_String &text);

KV_String StripWhiteSpace(const KV_String &text, KV_StripType sides,
                          StripModeType mode = StripMode_SingleLine);
KV_String RemoveWhiteSpace(const KV_String &text);
KV_String Indent(const KV_String &text, const KV_String &indent);
KV_String ExpandTabs(const KV_String &text, int32_t count);

KV_String AddQuotesIfNecessary(KV_String text, char open, char close);
KV_String StripQuotes(KV_String text, char open, char close);

bool ContainsAny(const KV_String &text, uint32_t mask);
bool ContainsOnly(const KV_String &text, uint32_t mask);
KV_String PassChars(const KV_String &text, uint32_t mask);
KV_String RemoveChars(const KV_String &text, uint32_t mask);
KV_String RemoveChars(const KV_String &text, const KV_String &chars);

int32_t CountChars(KV_String text, char c);
int32_t CountLines(KV_String text);
KV_String GetFirstLine(KV_String text);
int32_t LineColumnToIndexTextCoordinates(const KV_String &text, LineColumnType position);
LineColumnType IndexToLineColumnTextCoordinates(const KV_String &text, int32_t index);

// Flag bit 1: an empty sequence gives "none".
KV_String FormatAsCommaSeparatedList(KV_ReadOnlyIterator<KV_String> elements, uint32_t flags);

} // namespace KV_StringSubs
