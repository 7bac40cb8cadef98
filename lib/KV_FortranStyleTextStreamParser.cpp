#include "KV_FortranStyleTextStreamParser.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_ProgressReportService.h"
#include "KV_ToString.h"

#include <cmath>
#include <string>

namespace {
constexpr char SourceFile[] = "lib/KV_FortranStyleTextStreamParser";
constexpr uint32_t PassedOptions = KV_AbstractTextStreamParser::Option_NoProgressTask;

// A limit as a reader of the message takes it in: a whole number in digits grouped by thousands
// (1,000,000, not 1E6), any other exact to 15 digits.
KV_String LimitText(double value) {
    if (!(std::fabs(value) < 1e15) || value != std::floor(value))
        return KV_FieldNumberText(value);
    const std::string digits = std::to_string(static_cast<long long>(std::fabs(value)));
    std::string grouped = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return KV_String(grouped.c_str());
}
} // namespace

KV_String KV_StripBlanks(const KV_String &text, int32_t stripping) {
    switch (stripping) {
    case 0:
        return KV_Strip(text, Strip_Leading, ' ');
    case 1:
        return KV_Strip(text, Strip_Trailing, ' ');
    case 2:
        return KV_Strip(text, Strip_Both, ' ');
    default:
        return text;
    }
}

KV_FortranStyleTextStreamParser::KV_FortranStyleTextStreamParser(const KV_SeekableStreamSource &source,
                                                                 const KV_String &name, uint32_t options)
    : KV_AbstractTextStreamParser(source, name, options & PassedOptions) {
    Start();
}

KV_FortranStyleTextStreamParser::KV_FortranStyleTextStreamParser(const KV_FileName &fileName,
                                                                 const KV_String &name, uint32_t options)
    : KV_AbstractTextStreamParser(fileName, name, options & PassedOptions) {
    Start();
}

KV_FortranStyleTextStreamParser::KV_FortranStyleTextStreamParser(const KV_AbsoluteURI &uri,
                                                                 const KV_String &name, uint32_t options)
    : KV_AbstractTextStreamParser(uri, name, options & PassedOptions) {
    Start();
}

void KV_FortranStyleTextStreamParser::Start() {
    StartMark = CurrentPosition;
    AdvanceToNextLine();
}

int32_t KV_FortranStyleTextStreamParser::AdvanceToNextLine() {
    KV_ProgressReportService_Update();
    ++LineNumber;
    CurrentColumn = 1;
    LineStartMark = CurrentPosition;
    MarkType end;
    bool endedAtLineFeed = false;
    for (;;) {
        if (!KV_AbstractTextStreamParser::DataAvailable()) {
            end = CurrentPosition;
            break;
        }
        if (GetCurrentChar() == '\n') {
            end = CurrentPosition;
            endedAtLineFeed = true;
            AdvanceChar();
            break;
        }
        AdvanceChar();
    }
    const char *text;
    int32_t length;
    GetTextAsCharSequence(LineStartMark, end, text, length);
    if (length > 0 && text[length - 1] == '\r' && endedAtLineFeed)
        --length;
    LineText.Replace(0, LineText.GetLength(), text, length);
    LineLength = length;
    return LineLength;
}

bool KV_FortranStyleTextStreamParser::DataAvailable() const {
    return KV_AbstractTextStreamParser::DataAvailable() || LineLength > 0;
}

bool KV_FortranStyleTextStreamParser::CurrentLineEmpty() const {
    for (int32_t i = 0; i < LineLength; ++i)
        if (!KVLOW_Char::IsWhitespace(LineText[i]))
            return false;
    return true;
}

void KV_FortranStyleTextStreamParser::Rewind() {
    GotoMark(StartMark);
    LineNumber = 0;
    AdvanceToNextLine();
}

KV_String KV_FortranStyleTextStreamParser::GetString(int32_t FirstColumn, int32_t LastColumn,
                                                     StringStrippingType stripping) {
    KV_Assert(FirstColumn <= LastColumn, SourceFile);
    CurrentColumn = FirstColumn;
    const int32_t first = FirstColumn < 1 ? 1 : FirstColumn;
    const int32_t last = LastColumn < LineLength ? LastColumn : LineLength;
    if (LineLength < first || last < first)
        return KV_String();
    const KV_String field(LineText.GetCharPtr() + first - 1, last - first + 1);
    return KV_StripBlanks(field,
                          stripping == StringStripping_Unspecified ? DefaultStringStripping : stripping);
}

KV_String KV_FortranStyleTextStreamParser::GetNumberField(int32_t FirstColumn, int32_t LastColumn) {
    return GetString(FirstColumn, LastColumn, StringStripping_Both);
}

template <class T>
T KV_FortranStyleTextStreamParser::GetNumber(int32_t FirstColumn, int32_t LastColumn, T minimum, T maximum,
                                             T missingValue) {
    const KV_String field = GetNumberField(FirstColumn, LastColumn);
    if (field.IsEmpty()) {
        if (BlankNumbersRefused && !(missingValue >= minimum && missingValue <= maximum))
            RaiseError(
                KV_Format("Columns {$1} to {$2} are blank: a number from {$3} to {$4} is expected there.",
                          FirstColumn, LastColumn, LimitText(double(minimum)), LimitText(double(maximum))));
        return missingValue;
    }
    return ConvertNumberInRange(field.GetCharPtr(), field.GetLength(), minimum, maximum,
                                [this](const KV_String &m) { RaiseError(m); });
}

int32_t KV_FortranStyleTextStreamParser::GetInt32(int32_t FirstColumn, int32_t LastColumn, int32_t minimum,
                                                  int32_t maximum) {
    return GetNumber(FirstColumn, LastColumn, minimum, maximum, DefaultMissingInt32Value);
}

double KV_FortranStyleTextStreamParser::GetDouble(int32_t FirstColumn, int32_t LastColumn, double minimum,
                                                  double maximum) {
    return GetNumber(FirstColumn, LastColumn, minimum, maximum, DefaultMissingDoubleValue);
}

void KV_FortranStyleTextStreamParser::SetDefaultStringStripping(StringStrippingType aDefaultStringStripping) {
    KV_Assert(aDefaultStringStripping != StringStripping_Unspecified, SourceFile);
    if (aDefaultStringStripping != StringStripping_Unspecified)
        DefaultStringStripping = aDefaultStringStripping;
}

void KV_FortranStyleTextStreamParser::RaiseError(const KV_String &message) {
    const KV_String &name = GetCurrentDataSourceName();
    throw KV_Exception("Error " + name, FormatErrorDescription(message, LineNumber, CurrentColumn, name));
}
