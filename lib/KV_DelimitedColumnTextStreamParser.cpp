/*
 * Splits text into rows and cells and hands the cells out by column number as text, integers or
 * doubles. AdvanceToNextRow finds the end of a row in the base parser's stream, cuts the row at
 * the delimiters and passes the pieces to StoreCell, which strips them as the options ask and puts
 * them in Cells. The getters read only that current row, so a caller loops while RowAvailable
 * holds, reads its cells and then advances. GetCellText and GetCellTextOrNull note the column they
 * serve in CurrentColumn, from which RaiseError, together with RowNumber, tells where the reading
 * failed.
 */
#include "KV_DelimitedColumnTextStreamParser.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"

#include <cstring>

namespace {

constexpr char SourceFile[] = "lib/KV_DelimitedColumnTextStreamParser";

// The base parser's flag is a negative one, so ShowProgress is turned round: true passes no flag
// at all.
uint32_t BaseOptions(const KV_DelimitedColumnTextStreamParserOptions &options) {
    return options.ShowProgress ? 0u : uint32_t{KV_AbstractTextStreamParser::Option_NoProgressTask};
}

} // namespace

KV_DelimitedColumnTextStreamParser::KV_DelimitedColumnTextStreamParser(const KV_SeekableStreamSource &source,
                                                                       const Options &options)
    : KV_AbstractTextStreamParser(source, options.DataSourceName, BaseOptions(options)), TheOptions(options) {
    // TheOptions is already set when the body runs, which the splitting needs; RowNumber goes from
    // 0 to 1 here.
    AdvanceToNextRow();
}

KV_DelimitedColumnTextStreamParser::KV_DelimitedColumnTextStreamParser(const KV_FileName &fileName,
                                                                       const Options &options)
    : KV_AbstractTextStreamParser(fileName, options.DataSourceName, BaseOptions(options)),
      TheOptions(options) {
    AdvanceToNextRow();
}

KV_DelimitedColumnTextStreamParser::KV_DelimitedColumnTextStreamParser(const KV_AbsoluteURI &uri,
                                                                       const Options &options)
    : KV_AbstractTextStreamParser(uri, options.DataSourceName, BaseOptions(options)), TheOptions(options) {
    AdvanceToNextRow();
}

// The order of the steps decides the result: with trimming and double-quote stripping both on,
// white space around the quotes goes first, so that the quotes stand at the ends and can be
// stripped, while blanks inside them stay.
void KV_DelimitedColumnTextStreamParser::StoreCell(const char *text, int32_t length) {
    KV_String cell(text, length);
    if (TheOptions.TrimWhiteSpace)
        cell = KV_StringSubs::StripWhiteSpace(cell, Strip_Both);
    if (TheOptions.StripDoubleQuotes)
        cell = KV_Strip(cell, Strip_Both, '"');
    if (TheOptions.StripSingleQuotes)
        cell = KV_Strip(cell, Strip_Both, '\'');
    // Cells keeps its elements from row to row, and NumCells alone says how many belong to the
    // current one. After a row of five cells, a row of two overwrites the first two and leaves
    // three old ones behind, so loops must stop at NumCells.
    if (NumCells < Cells.GetNumElements())
        Cells[NumCells] = cell;
    else
        Cells.Append(cell);
    ++NumCells;
}

void KV_DelimitedColumnTextStreamParser::AdvanceToNextRow() {
    // The row is counted even when no text is left; such a call ends with no cells.
    ++RowNumber;
    CurrentColumn = 0;
    NumCells = 0;
    const MarkType start = CurrentPosition;
    while (KV_AbstractTextStreamParser::DataAvailable() && GetCurrentChar() != '\n' &&
           GetCurrentChar() != '\r')
        AdvanceChar();
    const MarkType end = CurrentPosition;
    if (KV_AbstractTextStreamParser::DataAvailable()) {
        // Two different line-end characters side by side make one row end, two equal ones make
        // two: "a\r\nb" is two rows, but "a\n\nb" is three, the middle one empty.
        const char first = GetCurrentChar();
        AdvanceChar();
        if (KV_AbstractTextStreamParser::DataAvailable() && GetCurrentChar() == (first == '\n' ? '\r' : '\n'))
            AdvanceChar();
    }
    const char *row;
    int32_t length;
    GetTextAsCharSequence(start, end, row, length);
    const KV_String kept(row, length); // the cells are cut from a copy of their own
    const char *p = kept.GetCharPtr();
    const char delimiter = TheOptions.Delimiter;
    int32_t cursor = 0;
    // A delimiter that ends a row (without merging) is followed by an empty last cell: a row
    // "a<tab>b<tab>" has three cells, as a spreadsheet that leaves its last column empty writes it.
    bool cellAfterDelimiter = false;
    while (cursor < length) {
        const int32_t cellStart = cursor;
        // The quote must be the very first character of the cell; a blank before it makes the cell
        // an unquoted one. With a comma as delimiter, "a,b" in quotes followed by ,c gives two
        // cells. The quotes stay in the text unless StoreCell strips them. A quote that is not
        // closed takes the rest of the row, but never more, since the row was cut out before.
        if (TheOptions.AllowQuotedCells && p[cursor] == TheOptions.QuoteChar) {
            ++cursor;
            while (cursor < length && p[cursor] != TheOptions.QuoteChar)
                ++cursor;
        }
        while (cursor < length && p[cursor] != delimiter)
            ++cursor;
        const int32_t cellEnd = cursor;
        cellAfterDelimiter = false;
        if (cursor < length) {
            ++cursor;
            // With a comma, "a,,b" gives three cells without merging and two with it. A delimiter
            // at the very start of a row still makes an empty first cell in both cases.
            cellAfterDelimiter = !TheOptions.MergeAdjacentDelimiters;
            if (TheOptions.MergeAdjacentDelimiters)
                while (cursor < length && p[cursor] == delimiter)
                    ++cursor;
        }
        StoreCell(p + cellStart, cellEnd - cellStart);
    }
    if (cellAfterDelimiter)
        StoreCell(p + length, 0);
}

// A last row without a line end counts through its cells, and an empty row in the middle through
// the text after it. For "a\n\n" the second row has neither, so the loop ends after the first.
bool KV_DelimitedColumnTextStreamParser::RowAvailable() const {
    return KV_AbstractTextStreamParser::DataAvailable() || NumCells > 0;
}

// The position in the text is left alone: the row after the current one becomes row 1.
void KV_DelimitedColumnTextStreamParser::Initialize() {
    RowNumber = 0;
    AdvanceToNextRow();
}

void KV_DelimitedColumnTextStreamParser::Rewind() {
    KV_AbstractTextStreamParser::Rewind();
    RowNumber = 0;
    AdvanceToNextRow();
}

// The reference points into Cells, so its text is overwritten when a later row fills the same
// column; copy it to keep it longer.
const KV_String &KV_DelimitedColumnTextStreamParser::GetCellText(int32_t ColumnNumber) {
    KV_Assert(ColumnNumber > 0, SourceFile);
    // Cleared first, so that the error for a missing column names only the row as its place; the
    // message itself holds the column asked for.
    CurrentColumn = 0;
    if (NumCells < ColumnNumber) {
        KV_StringStream message;
        message << "Not enough columns in current row.  The current row only contains " << NumCells
                << " columns, but an attempt was made to read column number " << ColumnNumber << ".";
        RaiseError(message);
    }
    // Keeps column 0 from becoming index -1 should the assertion return.
    if (ColumnNumber < 1) {
        static const KV_String Empty;
        return Empty;
    }
    // Stays set after the return, so that a conversion error raised by GetInt32 or GetDouble names
    // this column.
    CurrentColumn = ColumnNumber;
    return Cells[ColumnNumber - 1];
}

KV_String KV_DelimitedColumnTextStreamParser::GetCellTextOrNull(int32_t ColumnNumber) {
    KV_Assert(ColumnNumber > 0, SourceFile);
    CurrentColumn = 0;
    if (ColumnNumber < 1 || NumCells < ColumnNumber)
        return KV_String();
    CurrentColumn = ColumnNumber;
    return Cells[ColumnNumber - 1];
}

KV_String KV_DelimitedColumnTextStreamParser::GetString(int32_t ColumnNumber,
                                                        Options::StringStrippingType stripping) {
    const KV_String &cell = GetCellText(ColumnNumber);
    return KV_StripBlanks(cell, stripping == Options::StringStripping_Unspecified
                                    ? TheOptions.DefaultStringStripping
                                    : stripping);
}

// Both bounds are allowed values. The conversion's own exception is replaced by one that names the
// row and column.
int32_t KV_DelimitedColumnTextStreamParser::GetInt32(int32_t ColumnNumber, int32_t minimum, int32_t maximum) {
    const KV_String cell = KV_StripBlanks(GetCellText(ColumnNumber), Options::StringStripping_Both);
    int32_t value;
    try {
        value = KV_StringSubs::StringToInt32(cell, 10);
    } catch (const KV_Exception &e) {
        // RaiseError does not return, so value is set whenever the range check is reached.
        RaiseError(e.GetDescription());
    }
    if (value < minimum || value > maximum) {
        KV_StringStream message;
        message << "The number " << value << " is out of range.  The value "
                << "must be an integer between " << minimum << " and " << maximum;
        RaiseError(message);
    }
    return value;
}

double KV_DelimitedColumnTextStreamParser::GetDouble(int32_t ColumnNumber, double minimum, double maximum) {
    const KV_String cell = KV_StripBlanks(GetCellText(ColumnNumber), Options::StringStripping_Both);
    double value;
    try {
        value = KV_StringSubs::StringToDouble(cell);
    } catch (const KV_Exception &e) {
        RaiseError(e.GetDescription());
    }
    if (value < minimum || value > maximum) {
        KV_StringStream message;
        message << "The number " << value << " is out of range.  The value "
                << "must be between " << minimum << " and " << maximum;
        RaiseError(message);
    }
    return value;
}

bool KV_DelimitedColumnTextStreamParser::IsCellNumeric(const KV_String &text) const {
    const KV_String cell = KV_StripBlanks(text, Options::StringStripping_Both);
    if (cell.IsEmpty())
        return false;
    // Only digits, signs, the point and the exponent letter get as far as the conversion, which
    // then judges their order: "abc" is refused here, "1e5" goes on. The test for '\0' is needed
    // because strchr also finds the terminator of its list.
    for (int32_t i = 0; i < cell.GetLength(); ++i)
        if (!KVLOW_Char::IsDigit(cell[i]) && (cell[i] == '\0' || !std::strchr("+-.Ee", cell[i])))
            return false;
    bool error = false;
    KV_StringSubs::StringToDouble(cell, error);
    return !error;
}

bool KV_DelimitedColumnTextStreamParser::IsColumnNumeric(int32_t ColumnNumber) {
    return IsCellNumeric(GetCellTextOrNull(ColumnNumber));
}

bool KV_DelimitedColumnTextStreamParser::DoesCurrentRowContainAnyNumericColumns() {
    for (int32_t i = 0; i < NumCells; ++i)
        if (IsCellNumeric(Cells[i]))
            return true;
    return false;
}

// Searches the current row, so it has to be called while the row with the column names is still
// the current one. Of two equal names the leftmost wins.
int32_t KV_DelimitedColumnTextStreamParser::FindColumnNumber(const KV_String &name, bool raiseIfMissing) {
    for (int32_t i = 0; i < NumCells; ++i)
        if (KV_StripBlanks(Cells[i], Options::StringStripping_Both)
                .CompareTo(name, KV_String::CaseCompare_Ignore) == 0)
            return i + 1;
    if (raiseIfMissing)
        RaiseError("The column \"" + name + "\" could not be found.");
    return 0;
}

// The data source name must read well after both "Error " and "while ": a name like "reading the
// table" gives the title "Error reading the table" and the text "at row 3 and column 2 while
// reading the table".
void KV_DelimitedColumnTextStreamParser::RaiseError(const KV_String &message) {
    const KV_String &name = GetCurrentDataSourceName();
    KV_StringStream description;
    description << message << nl << nl << "This error occurred at row " << RowNumber;
    if (CurrentColumn != 0)
        description << " and column " << CurrentColumn;
    description << " while " << name;
    if (!GetAdditionalInformation().IsEmpty())
        description << nl << GetAdditionalInformation() << nl;
    throw KV_Exception("Error " + name, description);
}
