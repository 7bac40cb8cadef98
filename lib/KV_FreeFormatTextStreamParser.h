#pragma once
// KV_FreeFormatTextStreamParser reads text made of tokens separated by white space, with optional
// end-of-line comments and delimited strings; numbers are read with range checks. Every error is
// the base parser's exception, placed at the start of the token being read (line and column).

#include "KV_AbstractTextStreamParser.h"

class KV_FreeFormatTextStreamParser : public KV_AbstractTextStreamParser {
public:
    enum StringDelimiterType : int32_t {
        StringDelimiter_None = 0,     // strings are plain symbols
        StringDelimiter_Required = 1, // a string must be enclosed in the delimiter character
        StringDelimiter_Optional = 2, // a string may be enclosed in it, else it is a symbol
    };
    using WhitespaceTestFunType = bool (*)(char c);

    using KV_AbstractTextStreamParser::KV_AbstractTextStreamParser;

    void SkipWhitespace();
    void SkipRestOfLine();
    void SkipText(const KV_String &expectedText);
    KV_String GetRestOfLine();
    KV_String GetSymbol();
    void SkipSymbol();
    KV_String GetString();
    double GetDouble(double minimum, double maximum);
    int32_t GetInt32(int32_t minimum, int32_t maximum);

    void SetStringDelimiter(StringDelimiterType type) { DelimiterType = type; }
    void SetStringDelimiter(char delimiter, StringDelimiterType type) {
        DelimiterChar = delimiter;
        DelimiterType = type;
    }
    StringDelimiterType GetStringDelimiter() const { return DelimiterType; }
    char GetStringDelimiterChar() const { return DelimiterChar; }
    void SetStringsCanSpanLines(bool flag) { StringsCanSpanLines = flag; }
    bool GetStringsCanSpanLines() const { return StringsCanSpanLines; }
    void SetWhitespaceTestFun(WhitespaceTestFunType aWhitespaceTestFun);
    // Empty: no comments.
    void SetRestOfLineCommentStartText(const KV_String &text) { CommentStartText = text; }

    [[noreturn]] void RaiseStringDelimiterExpectedError();

private:
    WhitespaceTestFunType WhitespaceTest = &IsFrameworkWhitespace;
    KV_String CommentStartText;
    StringDelimiterType DelimiterType = StringDelimiter_None;
    char DelimiterChar = '"';
    bool StringsCanSpanLines = false;

    static bool IsFrameworkWhitespace(char c);
    // Steps over the next symbol, leaving the error mark at its start.
    void ScanSymbol();
    // The next symbol as a number within the range.
    template <class T> T GetNumber(T minimum, T maximum);
};
