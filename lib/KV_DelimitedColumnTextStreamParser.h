#pragma once
// KV_DelimitedColumnTextStreamParser reads rows of cells separated by one delimiter character
// (tab, comma or blank), with optional quoting, merging of delimiter runs and trimming. Each row
// ends at a line feed, a carriage return or either pair of them. Errors are plain KV_Exceptions
// naming the row and the column being read.

#include "KV_AbstractTextStreamParser.h"

struct KV_DelimitedColumnTextStreamParserOptions {
    // The values of the fixed-column parser's stripping type; only blanks are stripped.
    enum StringStrippingType : int32_t {
        StringStripping_Leading = 0,
        StringStripping_Trailing = 1,
        StringStripping_Both = 2,
        StringStripping_None = 3,
        StringStripping_Unspecified = 4,
    };

    KV_String DataSourceName;
    bool ShowProgress;
    char Delimiter;
    char QuoteChar;
    // A run of delimiters counts as one.
    bool MergeAdjacentDelimiters;
    bool StripDoubleQuotes;
    bool StripSingleQuotes;
    bool TrimWhiteSpace;
    // A cell that starts with the quote character runs to the next one before its delimiter is
    // looked for.
    bool AllowQuotedCells;
    StringStrippingType DefaultStringStripping;
};

class KV_DelimitedColumnTextStreamParser : public KV_AbstractTextStreamParser {
public:
    using Options = KV_DelimitedColumnTextStreamParserOptions;

    // Each reads the first row.
    KV_DelimitedColumnTextStreamParser(const KV_SeekableStreamSource &source, const Options &options);
    KV_DelimitedColumnTextStreamParser(const KV_FileName &fileName, const Options &options);
    KV_DelimitedColumnTextStreamParser(const KV_AbsoluteURI &uri, const Options &options);

    void AdvanceToNextRow();
    // Unread text remains, or the current row has a cell.
    bool RowAvailable() const;
    int32_t GetNumColumnsInCurrentRow() const { return NumCells; }
    int32_t GetRowNumber() const { return RowNumber; }
    // Row number back to 0, then reads the next row.
    void Initialize();
    void Rewind();

    // Columns count from 1. A missing cell is an error.
    const KV_String &GetCellText(int32_t ColumnNumber);
    // A missing cell answers the empty string.
    KV_String GetCellTextOrNull(int32_t ColumnNumber);
    KV_String GetString(int32_t ColumnNumber,
                        Options::StringStrippingType stripping = Options::StringStripping_Unspecified);
    int32_t GetInt32(int32_t ColumnNumber, int32_t minimum, int32_t maximum);
    double GetDouble(int32_t ColumnNumber, double minimum, double maximum);
    bool IsColumnNumeric(int32_t ColumnNumber);
    bool DoesCurrentRowContainAnyNumericColumns();
    // The first column whose cell, stripped, equals the name ignoring case; 0 when there is none
    // and no error is asked for.
    int32_t FindColumnNumber(const KV_String &name, bool raiseIfMissing);

    [[noreturn]] void RaiseError(const KV_String &message);

private:
    Options TheOptions;
    int32_t RowNumber = 0;
    int32_t CurrentColumn = 0;
    int32_t NumCells = 0;
    KV_Vector<KV_String> Cells;

    void StoreCell(const char *text, int32_t length);
    bool IsCellNumeric(const KV_String &cell) const;
};
