/*
 * Derives new strings from old ones, mostly through three shared tools: a table with one entry per
 * byte value that Transform applies, Filter, which copies runs of kept characters, and JoinLines,
 * which rebuilds a text line by line. A table is filled by Add calls before Transform, and the
 * last call for a byte wins. The tools differ on NUL bytes: Filter stops at the first one, while
 * Transform covers the whole counted length.
 */
#include "KV_StringSubroutines.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_StackTrace.h"
#include "KV_Vector.h"

#include <cstring>

namespace {

// Lies outside -128 to 127, the range of the character entries, so no replacement character can be
// mistaken for a deletion.
constexpr int16_t DeleteEntry = 257;
// Stripping, white space removal and the word search of Capitalize all depend on this mask through
// IsWhite.
constexpr uint32_t WhiteSpaceMask = 0x2E0;

bool IsWhite(char c) {
    return KVLOW_Char::HasClass(c, WhiteSpaceMask);
}

// The length of a text read as a NUL-terminated string: up to its first NUL.
int32_t TerminatedLength(const KV_String &text) {
    const void *nul = std::memchr(text.GetCharPtr(), 0, text.GetLength());
    return nul ? static_cast<int32_t>(static_cast<const char *>(nul) - text.GetCharPtr()) : text.GetLength();
}

// Keeps the characters of the NUL-terminated prefix of text for which keep answers true.
template <class Keep> KV_String Filter(const KV_String &text, Keep keep) {
    const int32_t n = TerminatedLength(text);
    KV_String result(n);
    const char *p = text.GetCharPtr();
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        // A dropped character ends the current run, which is appended in one piece. With '\r'
        // dropped, "a\rb" appends "a" here and "b" after the loop; neighbouring dropped characters
        // append empty runs.
        if (!keep(p[i])) {
            result.Append(p + start, i - start);
            start = i + 1;
        }
    }
    result.Append(p + start, n - start);
    return result;
}

// A word of title capitalization that stays in lower case.
bool IsSmallWord(const char *word, int32_t length) {
    static const char *const SmallWords[] = {"a",    "an",   "and", "as",   "at",   "but", "by",   "for",
                                             "from", "if",   "in",  "into", "near", "nor", "of",   "off",
                                             "on",   "onto", "or",  "out",  "over", "so",  "than", "that",
                                             "the",  "till", "to",  "when", "with", "yet"};
    // No listed word is longer than four letters, so adding a longer one means raising this limit.
    // The comparison is case-sensitive.
    if (length > 4)
        return false;
    for (const char *small : SmallWords)
        if (static_cast<int32_t>(std::strlen(small)) == length && std::memcmp(small, word, length) == 0)
            return true;
    return false;
}

// Trims the end first and then lets begin run no further than end, so a text of nothing but white
// space ends with both equal, whichever sides are asked for.
KV_String StripSingleLine(const KV_String &text, KV_StripType sides) {
    const int32_t n = text.GetLength();
    const char *p = text.GetCharPtr();
    int32_t end = n;
    if (sides != Strip_Leading)
        while (end > 0 && IsWhite(p[end - 1]))
            --end;
    int32_t begin = 0;
    if (sides != Strip_Trailing)
        while (begin < end && IsWhite(p[begin]))
            ++begin;
    // Nothing was trimmed, so the same body is shared instead of copied.
    if (begin == 0 && end == n)
        return text;
    if (begin == end)
        return KV_String();
    return KV_String(p + begin, end - begin);
}

template <class PerLine> KV_String JoinLines(const KV_String &text, uint32_t flags, PerLine perLine) {
    KV_String result;
    bool first = true;
    for (KV_ReadOnlyIterator<KV_String> it = KV_GetStringLineIterator(text, '\n', flags); it.IsValid();
         it.Increment()) {
        // The line feed goes in front of each line but the first, so none is added after the last.
        if (!first)
            result += "\n";
        first = false;
        result += perLine(it.Value());
    }
    return result;
}

} // namespace

// --- KV_StringCharTransformation ---

KV_StringCharTransformation::KV_StringCharTransformation() {
    // Starts as the identity. Byte 200 is stored as -56, and the cast back to char in Transform
    // gives the same byte again.
    for (int i = 0; i < 256; ++i)
        Table[i] = static_cast<int16_t>(static_cast<signed char>(i));
}

// Cancels an earlier replacement or deletion of c. The index goes through unsigned char because a
// plain char may be negative, which would index before the table.
void KV_StringCharTransformation::AddPassChar(char c) {
    Table[static_cast<unsigned char>(c)] = static_cast<int16_t>(static_cast<signed char>(c));
}

void KV_StringCharTransformation::AddPassChars(uint32_t mask) {
    for (int i = 0; i < 256; ++i)
        if (KVLOW_Char::ClassTable[i] & mask)
            Table[i] = static_cast<int16_t>(static_cast<signed char>(i));
}

void KV_StringCharTransformation::AddReplaceChar(char c, char r) {
    Table[static_cast<unsigned char>(c)] = static_cast<int16_t>(static_cast<signed char>(r));
}

void KV_StringCharTransformation::AddReplaceChars(uint32_t mask, char r) {
    for (int i = 0; i < 256; ++i)
        if (KVLOW_Char::ClassTable[i] & mask)
            Table[i] = static_cast<int16_t>(static_cast<signed char>(r));
}

void KV_StringCharTransformation::AddDeleteChar(char c) {
    Table[static_cast<unsigned char>(c)] = DeleteEntry;
}

void KV_StringCharTransformation::AddDeleteChars(uint32_t mask) {
    for (int i = 0; i < 256; ++i)
        if (KVLOW_Char::ClassTable[i] & mask)
            Table[i] = DeleteEntry;
}

KV_String KV_StringCharTransformation::Transform(const KV_String &text) const {
    KV_TRACE_FUNCTION();
    KV_String result(text.GetLength());
    // The result never outgrows the text, so the characters are written straight into a buffer of
    // full length. SetLength must follow, as only n of them may have been filled.
    char *out = result.GetBufferWithNoShrinkage(text.GetLength());
    int32_t n = 0;
    const char *p = text.GetCharPtr();
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const int16_t entry = Table[static_cast<unsigned char>(p[i])];
        if (entry != DeleteEntry)
            out[n++] = static_cast<char>(entry);
    }
    result.SetLength(n);
    return result;
}

namespace KV_StringSubs {

// Collects the word positions first, which stay right because changing case keeps the length. The
// first letters of words are raised and nothing is lowered. Unless the type is first word only,
// the first and last words are both raised, and small words in between are skipped unless all
// words are asked for: "the end of the line" becomes "The End of the Line".
KV_String Capitalize(KV_String text, CapitalizationType type) {
    KV_TRACE_FUNCTION();
    const int32_t n = text.GetLength();
    // The double quote separates words too, so in a quoted word the letter after the quote is
    // raised.
    auto separator = [](char c) { return IsWhite(c) || c == '"'; };
    // The words as start and end positions.
    KV_Vector<int32_t> starts;
    KV_Vector<int32_t> ends;
    for (int32_t i = 0; i < n;) {
        while (i < n && separator(text.GetCharPtr()[i]))
            ++i;
        if (i >= n)
            break;
        const int32_t start = i;
        while (i < n && !separator(text.GetCharPtr()[i]))
            ++i;
        starts.Append(start);
        ends.Append(i);
    }
    const int32_t words = starts.GetNumElements();
    if (words == 0)
        return text;
    // Writes to this function's own copy of the handle; copy on write keeps the caller's string as
    // it was.
    auto upperFirst = [&text](int32_t at) { text[at] = KVLOW_Char::ToUpperCase(text.GetCharPtr()[at]); };
    upperFirst(starts[0]);
    if (type == Capitalization_FirstWord || words == 1)
        return text;
    for (int32_t w = 1; w < words - 1; ++w) {
        if (type != Capitalization_AllWords &&
            IsSmallWord(text.GetCharPtr() + starts[w], ends[w] - starts[w]))
            continue;
        upperFirst(starts[w]);
    }
    upperFirst(starts[words - 1]);
    return text;
}

KV_String FormatAsGUITitle(const KV_String &text) {
    KV_TRACE_FUNCTION();
    KV_StringCharTransformation t;
    t.AddReplaceChar('\t', ' ');
    t.AddReplaceChar('\n', ' ');
    t.AddReplaceChar('\r', ' ');
    // The replacements are one for one, so the length left by KV_Truncate is the final one.
    return t.Transform(KV_Truncate(text, 256));
}

KV_String FormatForDisplayAsASCIIText(KV_String text) {
    KV_TRACE_FUNCTION();
    KV_StringCharTransformation t;
    // This must come before the three pass entries; run after them, it could overwrite them.
    t.AddReplaceChars(KVLOW_Char::CharClass_ControlChar, '*');
    t.AddPassChar('\t');
    t.AddPassChar('\n');
    t.AddPassChar('\r');
    return t.Transform(text);
}

KV_String ToSingleLine(const KV_String &text) {
    KV_TRACE_FUNCTION();
    KV_StringCharTransformation t;
    t.AddReplaceChar('\t', ' ');
    t.AddReplaceChar('\n', ' ');
    // Deleting the carriage return turns "a\r\nb" into "a b" with one space, where
    // FormatAsGUITitle gives two.
    t.AddDeleteChar('\r');
    return t.Transform(text);
}

KV_String AddCarriageReturns(const KV_String &text) {
    KV_TRACE_FUNCTION();
    const int32_t n = TerminatedLength(text);
    const char *p = text.GetCharPtr();
    // A first guess that allows one added character in eight: 80 characters reserve 91.
    KV_String result(n + n / 8 + 1);
    for (int32_t i = 0; i < n; ++i) {
        // The test looks at the source, so an existing "\r\n" stays as it is and a second run
        // changes nothing: "a\nb\r\nc" becomes "a\r\nb\r\nc".
        if (p[i] == '\n' && (i == 0 || p[i - 1] != '\r'))
            result.Append('\r', 1);
        result.Append(p[i], 1);
    }
    return result;
}

KV_String RemoveCarriageReturns(const KV_String &text) {
    KV_TRACE_FUNCTION();
    return Filter(text, [](char c) { return c != '\r'; });
}

KV_String Clean(const KV_String &text) {
    KV_TRACE_FUNCTION();
    return KV_Strip(KV_ToLower(text), Strip_Both, ' ');
}

KV_String StripWhiteSpace(const KV_String &text, KV_StripType sides, StripModeType StripMode) {
    KV_TRACE_FUNCTION();
    if (StripMode == StripMode_SingleLine)
        return StripSingleLine(text, sides);
    KV_Assert(StripMode == StripMode_Multiline, "lib/KV_StringSubroutines");
    // Each line is trimmed on its own, so white space beside inner line breaks goes as well.
    return JoinLines(text, 0, [sides](const KV_String &line) { return StripSingleLine(line, sides); });
}

KV_String RemoveWhiteSpace(const KV_String &text) {
    KV_TRACE_FUNCTION();
    return Filter(text, [](char c) { return !IsWhite(c); });
}

KV_String Indent(const KV_String &text, const KV_String &indent) {
    KV_TRACE_FUNCTION();
    return JoinLines(text, 1, [&indent](const KV_String &line) { return indent + line; });
}

// Each tab becomes the same number of spaces, whatever its column: with count 4, "ab\tc" gets four
// spaces and not two. A count of zero or less removes the tabs.
KV_String ExpandTabs(const KV_String &text, int32_t count) {
    KV_TRACE_FUNCTION();
    const KV_String spaces(' ', count > 0 ? count : 0);
    KV_String result(text.GetLength());
    const char *p = text.GetCharPtr();
    int32_t start = 0;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (p[i] == '\t') {
            result.Append(p + start, i - start);
            result.Append(spaces);
            start = i + 1;
        }
    }
    result.Append(p + start, text.GetLength() - start);
    return result;
}

// Only a space calls for quotes; a tab does not. Each end is checked by itself, so a text that
// already has the opening character gets just the closing one.
KV_String AddQuotesIfNecessary(KV_String text, char open, char close) {
    KV_TRACE_FUNCTION();
    if (text.IsEmpty() || text.FindIndexOfFirstOccurrence(' ') == KV_NoMatch)
        return text;
    if (text.GetFirstChar() != open)
        text.Prepend(open, 1);
    if (text.GetLastChar() != close)
        text.Append(close, 1);
    return text;
}

// Deletes both characters wherever they stand, inside the text as well as at its ends. A text with
// neither is returned without building a table.
KV_String StripQuotes(KV_String text, char open, char close) {
    KV_TRACE_FUNCTION();
    if (text.FindIndexOfFirstOccurrence(open) == KV_NoMatch &&
        text.FindIndexOfFirstOccurrence(close) == KV_NoMatch)
        return text;
    KV_StringCharTransformation t;
    t.AddDeleteChar(open);
    t.AddDeleteChar(close);
    return t.Transform(text);
}

bool ContainsAny(const KV_String &text, uint32_t mask) {
    KV_TRACE_FUNCTION();
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (KVLOW_Char::HasClass(text.GetCharPtr()[i], mask))
            return true;
    return false;
}

// An empty text answers true here, but false in ContainsAny.
bool ContainsOnly(const KV_String &text, uint32_t mask) {
    KV_TRACE_FUNCTION();
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (!KVLOW_Char::HasClass(text.GetCharPtr()[i], mask))
            return false;
    return true;
}

KV_String PassChars(const KV_String &text, uint32_t mask) {
    KV_TRACE_FUNCTION();
    return Filter(text, [mask](char c) { return KVLOW_Char::HasClass(c, mask); });
}

KV_String RemoveChars(const KV_String &text, uint32_t mask) {
    KV_TRACE_FUNCTION();
    return Filter(text, [mask](char c) { return !KVLOW_Char::HasClass(c, mask); });
}

// Unlike the mask overload, this one reads past a NUL byte and keeps it, unless chars lists it.
KV_String RemoveChars(const KV_String &text, const KV_String &chars) {
    KV_TRACE_FUNCTION();
    KV_StringCharTransformation t;
    for (int32_t i = 0; i < chars.GetLength(); ++i)
        t.AddDeleteChar(chars.GetCharPtr()[i]);
    return t.Transform(text);
}

// Counting ends before the first NUL, so asking for the NUL character gives 0.
int32_t CountChars(KV_String text, char c) {
    KV_TRACE_FUNCTION();
    const int32_t n = TerminatedLength(text);
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i)
        if (text.GetCharPtr()[i] == c)
            ++count;
    return count;
}

// The answer is the number of line feeds: "a\nb" gives 1, and a text without any gives 0.
int32_t CountLines(KV_String text) {
    KV_TRACE_FUNCTION();
    return CountChars(text, '\n');
}

// Cutting at the carriage return and then at the line feed ends the result at whichever comes
// first: "a\nb\r\nc" becomes "a\nb" and then "a".
KV_String GetFirstLine(KV_String text) {
    KV_TRACE_FUNCTION();
    const int32_t cr = text.FindIndexOfFirstOccurrence('\r');
    if (cr != KV_NoMatch)
        text = text.Left(cr);
    const int32_t lf = text.FindIndexOfFirstOccurrence('\n');
    if (lf != KV_NoMatch)
        text = text.Left(lf);
    return text;
}

int32_t LineColumnToIndexTextCoordinates(const KV_String &text, LineColumnType position) {
    KV_TRACE_FUNCTION();
    const int32_t n = text.GetLength();
    const char *p = text.GetCharPtr();
    int32_t lineStart = 0;
    for (int32_t line = 0; line < position.Line; ++line) {
        const void *lf = std::memchr(p + lineStart, '\n', n - lineStart);
        if (lf == nullptr)
            return n;
        lineStart = static_cast<int32_t>(static_cast<const char *>(lf) - p) + 1;
    }
    // Added in 64 bits so that a huge column cannot overflow before the limit is applied.
    const int64_t index = static_cast<int64_t>(lineStart) + (position.Column > 0 ? position.Column : 0);
    return index > n ? n : static_cast<int32_t>(index);
}

LineColumnType IndexToLineColumnTextCoordinates(const KV_String &text, int32_t index) {
    KV_TRACE_FUNCTION();
    KV_Assert(index >= 0, "lib/KV_StringSubroutines");
    // An index past the end counts as the end of the text.
    const int32_t i = index < 0 ? 0 : (index < text.GetLength() ? index : text.GetLength());
    LineColumnType result = {0, 0};
    int32_t afterLastLineFeed = 0;
    const char *p = text.GetCharPtr();
    for (int32_t k = 0; k < i; ++k) {
        if (p[k] == '\n') {
            ++result.Line;
            afterLastLineFeed = k + 1;
        }
    }
    result.Column = i - afterLastLineFeed;
    return result;
}

KV_String FormatAsCommaSeparatedList(KV_ReadOnlyIterator<KV_String> elements, uint32_t flags) {
    KV_TRACE_FUNCTION();
    KV_String result;
    bool first = true;
    for (; elements.IsValid(); elements.Increment()) {
        if (!first)
            result += ", ";
        first = false;
        result += elements.Value();
    }
    // Here first is still true only if there were no elements, so a list holding one empty string
    // gives an empty result and not "none".
    if (first && (flags & 1))
        return KV_String("none");
    return result;
}

} // namespace KV_StringSubs
