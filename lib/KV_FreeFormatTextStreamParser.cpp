#include "KV_FreeFormatTextStreamParser.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_Format.h"
#include "KV_ToString.h"

namespace {
constexpr char SourceFile[] = "lib/KV_FreeFormatTextStreamParser";
} // namespace

bool KV_FreeFormatTextStreamParser::IsFrameworkWhitespace(char c) {
    return KVLOW_Char::IsWhitespace(c);
}

void KV_FreeFormatTextStreamParser::SetWhitespaceTestFun(WhitespaceTestFunType aWhitespaceTestFun) {
    KV_Assert(aWhitespaceTestFun, SourceFile);
    if (aWhitespaceTestFun)
        WhitespaceTest = aWhitespaceTestFun;
}

void KV_FreeFormatTextStreamParser::SkipWhitespace() {
    for (;;) {
        ClearErrorMark();
        while (DataAvailable() && WhitespaceTest(GetCurrentChar()))
            AdvanceChar();
        if (!DataAvailable() || CommentStartText.IsEmpty() || GetCurrentChar() != CommentStartText[0])
            return;
        if (CommentStartText.GetLength() > 1) {
            const MarkType remembered = CurrentPosition;
            AdvanceChar();
            for (int32_t i = 1; i < CommentStartText.GetLength(); ++i) {
                if (!DataAvailable())
                    RaiseEndOfFileError();
                if (GetCurrentChar() != CommentStartText[i]) {
                    GotoMark(remembered);
                    return;
                }
                AdvanceChar();
            }
        }
        SkipRestOfLine();
    }
}

void KV_FreeFormatTextStreamParser::SkipRestOfLine() {
    ClearErrorMark();
    while (DataAvailable()) {
        const char c = GetCurrentChar();
        AdvanceChar();
        if (c == '\n')
            return;
    }
}

void KV_FreeFormatTextStreamParser::ScanSymbol() {
    SkipWhitespace();
    if (!DataAvailable())
        RaiseEndOfFileError();
    SetErrorMark();
    while (DataAvailable() && !WhitespaceTest(GetCurrentChar()))
        AdvanceChar();
}

KV_String KV_FreeFormatTextStreamParser::GetSymbol() {
    ScanSymbol();
    return GetText(ErrorMark, CurrentPosition);
}

void KV_FreeFormatTextStreamParser::SkipSymbol() {
    ClearErrorMark();
    ScanSymbol();
}

void KV_FreeFormatTextStreamParser::SkipText(const KV_String &expectedText) {
    SkipWhitespace();
    if (expectedText.IsEmpty())
        return;
    if (!DataAvailable())
        RaiseEndOfFileError();
    SetErrorMark();
    for (int32_t i = 0; i < expectedText.GetLength(); ++i) {
        if (!DataAvailable())
            RaiseEndOfFileError();
        if (GetCurrentChar() != expectedText[i])
            RaiseError(KV_Format("The text \"{$1}\" was expected.", expectedText));
        AdvanceChar();
    }
}

KV_String KV_FreeFormatTextStreamParser::GetRestOfLine() {
    SetErrorMark();
    const MarkType start = CurrentPosition;
    while (DataAvailable() && GetCurrentChar() != '\n')
        AdvanceChar();
    const MarkType end = CurrentPosition;
    if (!DataAvailable())
        return GetText(start, end);
    AdvanceChar();
    KV_String line = GetText(start, end);
    if (line.GetLength() > 0 && line.GetLastChar() == '\r')
        line.SetLength(line.GetLength() - 1);
    return line;
}

void KV_FreeFormatTextStreamParser::RaiseStringDelimiterExpectedError() {
    RaiseError(KV_Format("A text string, delimited with the {$1} character, was expected.", DelimiterChar));
}

KV_String KV_FreeFormatTextStreamParser::GetString() {
    if (DelimiterType == StringDelimiter_None)
        return GetSymbol();
    if (DelimiterType != StringDelimiter_Required && DelimiterType != StringDelimiter_Optional) {
        KV_AssertFailed("false", SourceFile);
        return KV_String();
    }
    SkipWhitespace();
    if (!DataAvailable())
        RaiseStringDelimiterExpectedError();
    if (GetCurrentChar() != DelimiterChar) {
        if (DelimiterType == StringDelimiter_Required)
            RaiseStringDelimiterExpectedError();
        return GetSymbol();
    }
    SetErrorMark();
    AdvanceChar();
    const MarkType start = CurrentPosition;
    while (DataAvailable()) {
        const char c = GetCurrentChar();
        if (c == DelimiterChar) {
            KV_String text = GetText(start, CurrentPosition);
            AdvanceChar();
            return text;
        }
        if (!StringsCanSpanLines && (c == '\r' || c == '\n'))
            break;
        AdvanceChar();
    }
    KV_String message =
        KV_Format("The {$1} character indicating the end of a text string was not found.", DelimiterChar);
    if (!StringsCanSpanLines)
        message += "  Note that text strings cannot span lines.";
    RaiseError(message);
}

template <class T> T KV_FreeFormatTextStreamParser::GetNumber(T minimum, T maximum) {
    ScanSymbol();
    const char *text;
    int32_t length;
    GetTextAsCharSequence(ErrorMark, CurrentPosition, text, length);
    return ConvertNumberInRange(text, length, minimum, maximum,
                                [this](const KV_String &m) { RaiseError(m); });
}

double KV_FreeFormatTextStreamParser::GetDouble(double minimum, double maximum) {
    return GetNumber(minimum, maximum);
}

int32_t KV_FreeFormatTextStreamParser::GetInt32(int32_t minimum, int32_t maximum) {
    return GetNumber(minimum, maximum);
}
