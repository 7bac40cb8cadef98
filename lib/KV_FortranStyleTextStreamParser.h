#pragma once
// KV_FortranStyleTextStreamParser reads line-oriented records whose fields sit in fixed, 1-based
// column ranges, as the suite's console models read and write them. Empty fields give
// configurable missing values. Errors are plain KV_Exceptions naming the parser's own line number
// and the first column of the field being read.

#include "KV_AbstractTextStreamParser.h"

class KV_FortranStyleTextStreamParser : public KV_AbstractTextStreamParser {
public:
    // Only blanks are stripped.
    enum StringStrippingType : int32_t {
        StringStripping_Leading = 0,
        StringStripping_Trailing = 1,
        StringStripping_Both = 2,
        StringStripping_None = 3,
        StringStripping_Unspecified = 4, // the parser's default
    };

    // Of the options only bit 1 (no progress task) is passed on. Line 1 is current afterwards.
    KV_FortranStyleTextStreamParser(const KV_SeekableStreamSource &source, const KV_String &dataSourceName,
                                    uint32_t options);
    KV_FortranStyleTextStreamParser(const KV_FileName &fileName, const KV_String &dataSourceName,
                                    uint32_t options);
    KV_FortranStyleTextStreamParser(const KV_AbsoluteURI &uri, const KV_String &dataSourceName,
                                    uint32_t options);

    // Answers the new line's length, not counting its line end.
    int32_t AdvanceToNextLine();
    // Unread text remains, or the current line is not empty.
    bool DataAvailable() const;
    bool CurrentLineEmpty() const;
    void Rewind();
    int32_t GetLineNumber() const { return LineNumber; }
    int32_t GetCurrentLineLength() const { return LineLength; }

    KV_String GetString(int32_t FirstColumn, int32_t LastColumn,
                        StringStrippingType stripping = StringStripping_Unspecified);
    int32_t GetInt32(int32_t FirstColumn, int32_t LastColumn, int32_t minimum, int32_t maximum);
    double GetDouble(int32_t FirstColumn, int32_t LastColumn, double minimum, double maximum);

    void SetDefaultStringStripping(StringStrippingType aDefaultStringStripping);
    void SetDefaultMissingInt32Value(int32_t value) { DefaultMissingInt32Value = value; }
    void SetDefaultMissingDoubleValue(double value) { DefaultMissingDoubleValue = value; }
    // A blank number field reads as the missing value; with this set, a blank field whose missing
    // value lies outside the field's range is refused instead (RaiseError naming the columns and the
    // range), as a number written there would be.
    void SetBlankNumbersRefused(bool refused) { BlankNumbersRefused = refused; }

    [[noreturn]] void RaiseError(const KV_String &message);
    using KV_AbstractTextStreamParser::GetFractionOfCurrentDataSourceParsed;

private:
    MarkType StartMark;
    MarkType LineStartMark;
    int32_t LineLength = 0;
    int32_t LineNumber = 0;
    int32_t CurrentColumn = 0;
    int32_t DefaultMissingInt32Value = 0;
    double DefaultMissingDoubleValue = 0.0;
    bool BlankNumbersRefused = false;
    StringStrippingType DefaultStringStripping = StringStripping_Both;
    // The current line's characters.
    KV_String LineText;

    void Start();
    // The field's text stripped at both ends.
    KV_String GetNumberField(int32_t FirstColumn, int32_t LastColumn);
    // The field as a number within the range; an empty field gives the missing value.
    template <class T>
    T GetNumber(int32_t FirstColumn, int32_t LastColumn, T minimum, T maximum, T missingValue);
};

// Strips blanks (32) as the stripping type says; used by the delimited-column parser as well.
KV_String KV_StripBlanks(const KV_String &text, int32_t stripping);
