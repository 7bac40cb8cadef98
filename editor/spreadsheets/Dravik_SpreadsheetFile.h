#pragma once
// The XML Spreadsheet 2003 workbooks that the spreadsheet commands write and read. Writing: the
// fixed prologue and styles, the worksheet framing, and the row-and-cell writer that every export
// uses, with the one escaping of cell text and the one number form. The finished text is saved
// through a temporary file beside the target, so a failed export leaves the earlier workbook as it
// was. Reading: the rows and cells of the first table of the first worksheet, numbered as the
// format defines, with the workbook's text turned into the Windows-1252 bytes the case holds.

#include "KV_FileName.h"
#include "KV_String.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_UID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The namespace of the spreadsheet elements and of their attributes.
inline constexpr const char *Dravik_SpreadsheetNamespaceURI = "urn:schemas-microsoft-com:office:spreadsheet";

// Cell text escaped for a workbook: markup characters and DEL as character references, every
// byte from 128 up as the reference of its Windows-1252 character; the control characters XML
// does not allow are left out. Tab, line feed and carriage return stay as they are.
KV_String Dravik_EncodeSpreadsheetText(const KV_String &text);

// A number as the workbooks write it: eight significant digits, no trailing zeros, exponent
// form only where the value needs it.
KV_String Dravik_FormatSpreadsheetNumber(double value);

enum class Dravik_SpreadsheetStyleSet : int32_t {
    Basic,              // PercentCols, HdrLblRow, SubTtlLbl, SubTtlRow
    WithMultilineStyles // the basic set and Multiline, DataRow
};

// Everything before the table's start tag: the declaration, the workbook start tag, the styles
// and the worksheet line.
void Dravik_WriteSpreadsheetPrologue(KV_TextStreamFormatter &f, Dravik_SpreadsheetStyleSet styles);
// The closing lines of the table, the worksheet and the workbook.
void Dravik_WriteSpreadsheetEpilogue(KV_TextStreamFormatter &f);
// Saves a finished workbook text: a temporary file in the target's folder, renamed over the
// target once complete.
void Dravik_SaveSpreadsheetFile(const KV_String &text, const KV_FileName &fileName);
// Ends an export: the epilogue, the file saved as above, and the history event of the type, whose
// text names the file and then what was exported.
void Dravik_FinishSpreadsheetExport(KV_StringStream &text, const KV_FileName &fileName,
                                    int32_t historyEventType, const KV_String &exported);

// The workbook a command reads or writes, as its options say: method 0 the default workbook, 1 the
// file the user named; another method is a programming error and names no file.
KV_FileName Dravik_SpreadsheetFileNameToUse(int32_t method, const KV_FileName &manualFileName,
                                            const std::function<KV_FileName()> &defaultFileName);

class Dravik_ExportToSpreadsheet_CellWriter {
public:
    enum CellTypeType : int32_t { CellType_Text = 0, CellType_Number = 1, CellType_Formula = 2 };

    explicit Dravik_ExportToSpreadsheet_CellWriter(KV_TextStreamFormatter &stream) : Stream(stream) {}

    void StartRow(const KV_String &styleId = KV_String(), const KV_String &rowAttributes = KV_String());
    void EndRow();
    void SkipRow();
    // A row of column labels in the header style.
    void PutHeaderRow(const std::vector<KV_String> &labels, const KV_String &rowAttributes = KV_String());
    // A text or number cell; a formula cell given this way holds no value until the spreadsheet
    // program computes it.
    void PutCell(const KV_String &value, CellTypeType type, const KV_String &styleId);
    void PutTextCell(const KV_String &value, const KV_String &styleId = KV_String());
    void PutFloatCell(double value, const KV_String &styleId = KV_String());
    // The formula in R1C1 notation, without its leading "=", and the value it gives: the value a
    // reader sees before (or without) computing the sheet, so it must be the formula's own.
    void PutFormulaCell(const KV_String &formula, double value, const KV_String &styleId = KV_String());
    void PutMultilineTextCell(const KV_String &text);
    void SkipCell();

private:
    KV_TextStreamFormatter &Stream;
    int32_t CurrentColumn = 0;
    bool ColumnsSkipped = false;

    void WriteCellStart();
    // The rest of a cell after its start: the formula (none when empty), the style and the data
    // (none when the type is empty).
    void WriteCellRest(const KV_String &formula, const KV_String &styleId, const char *dataType,
                       const KV_String &data);
};

// One cell as read: its column (64 bits, so that a damaged index cannot overflow; a column
// outside the 32-bit range matches no field) and its text as the workbook holds it, in UTF-8.
struct Dravik_SpreadsheetCell {
    int64_t Column = 0;
    KV_String Text;
};

// The title of an import's refusals where the import gives none of its own.
inline constexpr const char *Dravik_SpreadsheetRefusalTitle = "Error Reading Spreadsheet";

// Refuses a row of a workbook, as every import refuses one: under the import's title, the message
// (what the row gives and what it must give), then "This error occurred on row N of the file
// "name"." with the file's name without its folder.
[[noreturn]] void Dravik_RefuseSpreadsheetRow(const KV_String &title, const KV_String &message,
                                              int64_t rowNumber, const KV_FileName &fileName);

// A profile's kind ("flight profile") with its indefinite article: "a flight profile", "an
// airspace profile".
KV_String Dravik_SpreadsheetProfileKindWithArticle(const KV_String &profileKind);

// What a refused value's message says after the rule it breaks: the rule ("Power must be a
// number"), then "; the static profile "A" gives "abc"."
KV_String Dravik_SpreadsheetValueRefusal(const KV_String &rule, const KV_String &profileKind,
                                         const KV_String &profileName, const KV_String &text);

class Dravik_SpreadsheetRow {
public:
    Dravik_SpreadsheetRow(const KV_FileName &fileName, int64_t rowNumber,
                          const KV_String &refusalTitle = Dravik_SpreadsheetRefusalTitle)
        : File(fileName), Number(rowNumber), RefusalTitle(refusalTitle) {}

    int64_t GetRowNumber() const { return Number; }
    const KV_FileName &GetFileName() const { return File; }
    // Refuses the row under its import's title (Dravik_RefuseSpreadsheetRow).
    [[noreturn]] void Refuse(const KV_String &message) const;
    const std::vector<Dravik_SpreadsheetCell> &GetCells() const { return Cells; }
    void AddCell(int64_t column, const KV_String &text) { Cells.push_back({column, text}); }

    // Whether a cell of the row lies in the column.
    bool HasCell(int32_t column) const;
    // The text of the last cell in the column (empty when there is none) in Windows-1252; a
    // character that Windows-1252 lacks refuses the row, naming the column and the character's
    // code point.
    KV_String GetCellText(int32_t column) const;

private:
    KV_FileName File;
    int64_t Number;
    KV_String RefusalTitle;
    std::vector<Dravik_SpreadsheetCell> Cells;
};

// Reads a whole workbook on construction and checks its workbook, worksheet and table elements;
// the rows are then handed out in document order. A workbook saved in a zipped format (.xlsx,
// .ods) is refused as such, and every refusal names the file. The rows refuse themselves under
// the import's title.
class Dravik_SpreadsheetReader {
public:
    explicit Dravik_SpreadsheetReader(const KV_FileName &fileName,
                                      const KV_String &refusalTitle = Dravik_SpreadsheetRefusalTitle);

    const std::vector<Dravik_SpreadsheetRow> &GetRows() const { return Rows; }
    const KV_FileName &GetFileName() const { return File; }

private:
    KV_FileName File;
    std::vector<Dravik_SpreadsheetRow> Rows;
};

// Whether a cell text is a number: not empty, shorter than 256 characters, read whole by the C
// library's decimal conversion, and finite ("nan" and "inf" are not numbers of a case).
bool Dravik_ReadSpreadsheetNumber(const KV_String &text, double &value);

// One row of an operations import: a profile's name, the aircraft the row gives it (empty when
// the sheet has no aircraft column), its counts (evening -1 with two daily periods) and the name
// of the object the profile is flown on. The row's number names it
// in a refusal; the profile it updates is found once the case is compared (null for a new one).
struct Dravik_SpreadsheetOperationsRecord {
    int64_t RowNumber = 0;
    KV_String ProfileName;
    KV_String Aircraft;
    double NumDay = 0;
    double NumEvening = -1;
    double NumNight = 0;
    KV_String LinkedName; // empty when the sheet gives none, or the import reads none
    KV_UID ProfileId;
};

// A column an import reads, known by the heading the export writes above it: the heading, what
// the import reads from the column (the refusals' words, "the night operations"; empty where the
// heading says it) and whether the import needs it.
struct Dravik_SpreadsheetHeading {
    KV_String Label;
    KV_String Holds;
    bool Required = true;
};

// Whether the row heads the columns below it: two or more of its cells hold a heading of the list
// (letters compared without their case), whatever its other cells hold.
bool Dravik_IsSpreadsheetHeadingRow(const Dravik_SpreadsheetRow &row,
                                    const std::vector<Dravik_SpreadsheetHeading> &headings);
// The index of the first row of headings among the rows, wherever it stands; none in a sheet that
// heads no columns.
std::optional<size_t>
Dravik_FirstSpreadsheetHeadingRow(const std::vector<Dravik_SpreadsheetRow> &rows,
                                  const std::vector<Dravik_SpreadsheetHeading> &headings);
// What an import that changed nothing says of the sheet's headed columns it does not read: each
// cell of a row of headings that names none of the headings read ("2027", an export's "Total"),
// by its column ("The import does not read column 4 (D) "2027", so a change made there is not
// taken."), so that a user who edited only such a column learns why nothing changed. The empty
// text when the sheet heads no column the import leaves unread.
KV_String Dravik_SpreadsheetColumnsNotReadText(const std::vector<Dravik_SpreadsheetRow> &rows,
                                               const std::vector<Dravik_SpreadsheetHeading> &headings);
// The refusal of a row of a profile's operations that stands above every row of headings of a
// sheet that heads its columns (its headings removed, or the sheet sorted as a whole).
KV_String Dravik_SpreadsheetRowAboveHeadingsRefusal(const KV_String &profileKind,
                                                    const KV_String &profileName,
                                                    const KV_String &nameHeading);

// The column of each heading of the list in a row of headings, in the list's order (0 for a
// heading the import does without that the row lacks). A row that lacks a needed heading, or
// heads two columns alike, is refused naming the heading and, for one given twice, both columns.
std::vector<int32_t> Dravik_SpreadsheetHeadingColumns(const Dravik_SpreadsheetRow &row,
                                                      const std::vector<Dravik_SpreadsheetHeading> &headings);

// The heading of the evening counts as an import looks for it: needed in a case of three daily
// periods; in one of two it is looked for only so that a count under it is not dropped without a
// word (Dravik_SpreadsheetEveningRefusal).
Dravik_SpreadsheetHeading Dravik_SpreadsheetEveningHeading(const KV_String &label, bool threePeriods);

// The message that refuses a count under the evening heading in a case of two daily periods,
// which holds no evening operations; empty when the text is no such count (empty, or 0).
KV_String Dravik_SpreadsheetEveningRefusal(const KV_String &label, const KV_String &profileKind,
                                           const KV_String &profileName, const KV_String &text);

// The headings of the columns an operations import reads, as its export writes them.
struct Dravik_SpreadsheetOperationsHeadings {
    KV_String ProfileName, NumDay, NumEvening, NumNight, LinkedName;
};

// Where an operations import finds its values, and how long its names may be. A row of headings
// (one that gives two of the headings) names the columns of the rows below it; the column numbers
// hold for rows above any such row, as in a sheet typed by hand without headings.
struct Dravik_SpreadsheetOperationsLayout {
    int32_t ProfileNameColumn = 0;
    int32_t NumDayColumn = 0;
    int32_t NumEveningColumn = 0; // read only with three daily periods
    int32_t NumNightColumn = 0;
    int32_t LinkedNameColumn = 0; // read only when the linked objects are imported
    bool ThreePeriods = false;
    bool ReadLinkedNames = false;
    int32_t MaxProfileNameLength = 0;
    int32_t MaxLinkedNameLength = 0;
    KV_String ProfileKind; // "airspace profile", "flight profile": the refusals' words
    Dravik_SpreadsheetOperationsHeadings Headings;
    // Whether the case holds a profile of the name: a row naming one is a row of counts even where
    // none of its counts reads.
    std::function<bool(const KV_String &)> NamedInCase;
};

// The label of the column that gives a row's aircraft, as every export writes it in its header
// row; a row above the counts that holds it in a cell tells the rows below where their aircraft is.
inline constexpr const char *Dravik_SpreadsheetAircraftLabel = "Aircraft";

// The rows that give a profile's counts, in row order. A row is one when it names a profile and
// one of its counts reads as a number, or when it names a profile the case holds; other rows
// (headers, subtotals, notes, empty rows) are passed over, as are rows without an asked-for linked
// name. A row of counts whose count is not one (empty, text, "nan", negative, beyond the largest
// count) is refused naming the period, the profile and the text; so is an evening count in a case
// of two daily periods. The linked name is read where the linked objects are imported or a row of
// headings names its column (a profile the import adds takes it). Names are cut to their length
// and stripped. In a sheet that heads its columns, a profile's row above every row of headings is
// refused naming the row.
std::vector<Dravik_SpreadsheetOperationsRecord>
Dravik_ReadSpreadsheetOperationsRecords(const Dravik_SpreadsheetReader &reader,
                                        const Dravik_SpreadsheetOperationsLayout &layout);
// The headings an operations import reads of its layout's sheet.
std::vector<Dravik_SpreadsheetHeading>
Dravik_SpreadsheetOperationsHeadingsRead(const Dravik_SpreadsheetOperationsLayout &layout);

// The workbook text turned into UTF-8 without character references above 127, from the
// encoding its declaration names (UTF-8 when it names none). Exposed for the tests.
KV_String Dravik_NormalizeSpreadsheetText(const KV_String &text, const KV_FileName &fileName);
