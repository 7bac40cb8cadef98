/*
 * Checks the spreadsheet file layer in both directions: numbers and text are formatted, cells are
 * written into a string stream, the result is saved, and a reader turns a workbook back into
 * numbered rows and cells. One sample workbook, built in memory, links these steps: it is compared
 * with a committed file, saved, handed to outside programs when they are installed, and read back.
 * Case text is Windows-1252 throughout, so the expected strings spell high characters as single
 * bytes, while the CSV that the spreadsheet program exports is compared as UTF-8. The reader's
 * refusals are checked by title and description, which makes the wording of its messages part of
 * what these tests hold fixed.
 */
#include "Dravik_SpreadsheetFile.h"

#include "DravikSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(SONDREL_TEST_DATA_DIR) / "spreadsheets";

// The length is passed explicitly, so a zero byte inside the text does not cut the copy short and
// a comparison sees the whole string.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

// Takes the size from the std::string instead of looking for a terminator; the escaping test
// depends on this, as one of its inputs has a zero byte in the middle.
KV_String Kv(const std::string &s) {
    return KV_String(s.data(), static_cast<int32_t>(s.size()));
}

// The workbook of writer_expected.xml: every kind of cell, a skipped cell, an empty row and a
// text with markup characters, Windows-1252 bytes and a form feed.
KV_String WriteSampleWorkbook() {
    KV_StringStream text;
    // The writer and the direct insertions share one stream, so the order of calls is the order in
    // the file: prologue, opening Table tag, rows, epilogue. The closing Table tag is not written
    // here but left to the epilogue.
    Dravik_WriteSpreadsheetPrologue(text, Dravik_SpreadsheetStyleSet::WithMultilineStyles);
    text << "  <Table>\n";
    Dravik_ExportToSpreadsheet_CellWriter w(text);
    w.StartRow("HdrLblRow", "ss:Height=\"36\"");
    for (const char *label : {"Profile", "Count", "Total", "Share", "Notes"})
        w.PutTextCell(label);
    w.EndRow();
    w.StartRow("DataRow");
    // The literal is split before the 5 because a hex escape takes as many hex digits as follow:
    // "\x805" would be one out-of-range escape instead of the byte 0x80 and the digit 5.
    w.PutTextCell(Kv("Caf\xE9 <A&B> \x80"
                     "5"));
    w.PutFloatCell(1);
    w.PutFloatCell(4);
    // A formula cell carries its result along with the formula. Here RC[-1] is the total 4 and
    // RC[-2] the count 1, so the stored result must be 1/4 = 0.25; a reader that doesn't calculate
    // sees just this number.
    w.PutFormulaCell("IF(RC[-1]=0,0,RC[-2]/RC[-1])", 0.25, "PercentCols");
    w.PutMultilineTextCell(Kv("first line\nsecond \f\"line\""));
    // A skip with no cell after it has nothing to position, so it leaves no trace in the row.
    w.SkipCell();
    w.EndRow();
    // The skipped row still takes a place: the reading tests find it as the third of four rows.
    w.SkipRow();
    w.StartRow();
    w.PutTextCell("Zero total");
    // Leaves column 2 empty, which puts the 0 in column 3 and the formula in column 4, under the
    // same labels as in the row above. With RC[-1] equal to 0 the formula takes its guarded
    // branch, hence the result 0 and no division.
    w.SkipCell();
    w.PutFloatCell(0);
    w.PutFormulaCell("IF(RC[-1]=0,0,RC[-2]/RC[-1])", 0);
    w.EndRow();
    Dravik_WriteSpreadsheetEpilogue(text);
    return text;
}

// The constructor is expected to throw, so the reader is never used. Both strings must match
// exactly; the description goes through SystemText first because it can contain a path, which
// ProgramPath had converted for the program. An exception of another type is not caught here and
// fails the calling test.
void ExpectReadError(const std::string &fixture, const std::string &title, const std::string &description) {
    try {
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Fixtures / fixture).c_str()));
        FAIL() << fixture << " was read";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), title) << fixture;
        EXPECT_EQ(sondrel_test::SystemText(Str(e.GetDescription())), description) << fixture;
    }
}

} // namespace

TEST(SpreadsheetNumberForm, EightSignificantDigitsWithExponentOnlyWhereNeeded) {
    const struct {
        double Value;
        const char *Text;
    } cases[] = {
        {0, "0"},
        {1500, "1500"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {1.0 / 3.0, "0.33333333"},
        {1234.5678901, "1234.5679"},
        {12345678, "12345678"},
        {123456789, "1.2345679E8"},
        {0.00012, "0.00012"},
        {0.00009, "9E-5"},
        {0.00001, "1E-5"},
        {99999999, "99999999"},
        {1000000000, "1E9"},
        {1852.0 / 1852.0, "1"},
        {-0.000123456789, "-0.00012345679"},
    };
    // The pairs sit on both sides of the switch to an exponent: 99999999 has eight digits and
    // stays plain, while 123456789 needs nine and becomes 1.2345679E8. At the small end 0.00012
    // stays plain and 0.00009 becomes 9E-5. Trailing zeros are dropped, and the exponent has
    // neither a plus sign nor padding.
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dravik_FormatSpreadsheetNumber(c.Value)), c.Text) << c.Value;
}

// References use the Unicode number of the character, not its Windows-1252 byte: 0xE9 is 233 in
// both, but 0x80 is the euro sign and must come out as 8364. The bytes 0x81 and 0x8D, which have
// no character in that code page, keep their own values 129 and 141. Tab, carriage return and line
// feed pass unchanged.
TEST(SpreadsheetCellText, EscapesMarkupAndWritesHighBytesAsTheirCharacters) {
    const struct {
        std::string Text;
        std::string Written;
    } cases[] = {
        {"Plain text 123", "Plain text 123"},
        {"<a & \"b\" 'c'>", "&#60;a &#38; &#34;b&#34; &#39;c&#39;&#62;"},
        {"[x]-y", "[x]-y"},
        {"tab\there\r\nline", "tab\there\r\nline"},
        {"Caf\xE9", "Caf&#233;"},
        {"\xA0\xFF", "&#160;&#255;"},
        {"\x80 \x93q\x94 \x96", "&#8364; &#8220;q&#8221; &#8211;"},
        {"\x81\x8D", "&#129;&#141;"},
        {"del\x7F", "del&#127;"},
        // Controls that no XML document may hold are left out.
        {std::string("a\x01\x08\x0B\x0C\x1F", 6) + "b" + std::string(1, '\0') + "c", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(Dravik_EncodeSpreadsheetText(Kv(c.Text))), c.Written) << c.Text;
}

TEST(SpreadsheetCellWriter, WritesTheCommittedWorkbook) {
    // Compares byte for byte, so a change in indentation, attribute order or the prologue's styles
    // also fails here and calls for a new expected file.
    EXPECT_EQ(Str(WriteSampleWorkbook()), ReadWholeFile(Fixtures / "writer_expected.xml"));
}

TEST(SpreadsheetCellWriter, RowAndCellForms) {
    KV_StringStream text;
    Dravik_ExportToSpreadsheet_CellWriter w(text);
    // With an empty style name the row gets no StyleID attribute at all, and the extra attribute
    // text is copied in as it stands.
    w.StartRow("", "ss:Height=\"72\"");
    w.PutTextCell("");
    // After the cell in column 1 these two skips pass columns 2 and 3, so the next cell must state
    // ss:Index="4". The cell after that follows directly and needs no index.
    w.SkipCell();
    w.SkipCell();
    w.PutFormulaCell("R1C1<2", 1E-5, "PercentCols");
    w.PutTextCell("next");
    // This skip is still pending when the row ends and must not produce an empty cell or carry
    // over into the next row, whose first cell is expected without an index.
    w.SkipCell();
    w.EndRow();
    w.StartRow("SubTtlRow");
    w.PutTextCell("first", "SubTtlLbl");
    // A multiline cell writes its line feeds as &#10;, whereas the plain encoding leaves them raw.
    // The carriage return is passed through in front of it.
    w.PutMultilineTextCell(Kv("one\r\ntwo\n"));
    w.EndRow();
    EXPECT_EQ(Str(text), "   <Row ss:Height=\"72\">\n"
                         "    <Cell><Data ss:Type=\"String\"></Data></Cell>\n"
                         "    <Cell ss:Index=\"4\" ss:Formula=\"=R1C1&#60;2\" ss:StyleID=\"PercentCols\">"
                         "<Data ss:Type=\"Number\">1E-5</Data></Cell>\n"
                         "    <Cell><Data ss:Type=\"String\">next</Data></Cell>\n"
                         "   </Row>\n"
                         "   <Row ss:StyleID=\"SubTtlRow\">\n"
                         "    <Cell ss:StyleID=\"SubTtlLbl\"><Data ss:Type=\"String\">first</Data></Cell>\n"
                         "    <Cell ss:StyleID=\"Multiline\"><Data ss:Type=\"String\">one\r&#10;two&#10;"
                         "</Data></Cell>\n"
                         "   </Row>\n");
}

TEST(SpreadsheetFileSave, ReplacesTheOldWorkbookOnlyWhenComplete) {
    SpreadsheetScratchFolder scratch;
    const std::filesystem::path target = scratch.Path() / "ops.xml";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the save is tried.
    std::ofstream(target) << "the analyst's edited workbook";
    // A target whose folder is missing cannot be written: the error names the file.
    const std::filesystem::path missing = scratch.Path() / "gone" / "ops.xml";
    EXPECT_THROW(Dravik_SaveSpreadsheetFile(WriteSampleWorkbook(),
                                            KV_FileName(sondrel_test::ProgramPath(missing).c_str())),
                 KV_Exception);
    EXPECT_EQ(ReadWholeFile(target), "the analyst's edited workbook");
    Dravik_SaveSpreadsheetFile(WriteSampleWorkbook(), KV_FileName(sondrel_test::ProgramPath(target).c_str()));
    EXPECT_EQ(ReadWholeFile(target), Str(WriteSampleWorkbook()));
    // Exactly one entry may remain in the folder: neither the failed save nor the successful one
    // leaves a helper file beside the workbook.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SpreadsheetCellWriter, WorkbookIsWellFormedForAConformingReader) {
    // Skipping keeps the suite usable on machines without the tool; the byte comparison with the
    // committed workbook runs regardless.
    if (access("/usr/bin/xmllint", X_OK) != 0)
        GTEST_SKIP() << "xmllint is not installed";
    SpreadsheetScratchFolder scratch;
    const std::filesystem::path file = scratch.Path() / "sample.xml";
    Dravik_SaveSpreadsheetFile(WriteSampleWorkbook(), KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    // With --noout the tool parses the file without printing it, so the exit code is the whole
    // result.
    EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", file.string()}).ExitCode, 0);
}

TEST(SpreadsheetCellWriter, SpreadsheetProgramShowsTheValuesInTheirColumns) {
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    SpreadsheetScratchFolder scratch;
    const std::filesystem::path file = scratch.Path() / "sample.xml";
    Dravik_SaveSpreadsheetFile(WriteSampleWorkbook(), KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    // 44 and 34 are the character codes of the comma and the double quote, which separate and
    // enclose the fields.
    const std::filesystem::path csv = ConvertWithSpreadsheetProgram(
        file, "csv:Text - txt - csv (StarCalc):44,34,76", scratch.Path() / "out");
    ASSERT_FALSE(csv.empty());
    const auto rows = ReadCsvRows(csv);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Profile", "Count", "Total", "Share", "Notes"}));
    ASSERT_EQ(rows[1].size(), 5u);
    // The same text as in the sample, now in UTF-8: 0xE9 has become C3 A9 and the euro byte 0x80
    // has become E2 82 AC.
    EXPECT_EQ(rows[1][0], "Caf\xC3\xA9 <A&B> \xE2\x82\xAC"
                          "5");
    EXPECT_EQ(rows[1][1], "1");
    EXPECT_EQ(rows[1][2], "4");
    // The PercentCols style turns 0.25 into 25.00% on display. The formula in the last row was
    // written without a style and therefore shows a plain 0.
    EXPECT_EQ(rows[1][3], "25.00%");
    EXPECT_EQ(rows[1][4], "first line\nsecond \"line\"");
    // The CSV fills a row up to the width of the table, so the skipped column 2 and the unused
    // column 5 both appear as empty fields.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Zero total", "", "0", "0", ""}));
}

TEST(SpreadsheetReader, NumbersRowsAndColumnsAsTheFormatDefines) {
    Dravik_SpreadsheetReader reader(
        KV_FileName(sondrel_test::ProgramPath(Fixtures / "numbering.xml").c_str()));
    const auto &rows = reader.GetRows();
    struct Expected {
        int64_t Row;
        std::vector<std::pair<int64_t, std::string>> Cells;
    };
    // Row and column numbers are kept in 64 bits because a file can state values past the 32-bit
    // limit, such as row 2147483648 or column 4294967295, or a negative column. Rows are listed
    // with their own numbers, so the fourth entry is row 10, and a row without cells still has an
    // entry.
    const Expected expected[] = {
        {1, {{1, "a"}, {2, "b"}, {3, "c"}}},
        {2, {{3, "3"}, {4, "4"}}},
        {3, {{1, "one"}, {2, "two"}, {5, "five"}}},
        {10, {{1, "12"}, {2, "rich text"}, {3, ""}, {4, "after"}}},
        {11, {{2147483647, "far"}, {4294967295, "beyond"}}},
        {2147483647, {}},
        {2147483648, {{-4, "negative"}}},
    };
    // Has to stop the test on a mismatch, since the loop and the checks after it index both lists
    // by position.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].GetRowNumber(), expected[r].Row) << r;
        std::vector<std::pair<int64_t, std::string>> cells;
        for (const Dravik_SpreadsheetCell &c : rows[r].GetCells())
            cells.emplace_back(c.Column, Str(c.Text));
        EXPECT_EQ(cells, expected[r].Cells) << "row " << expected[r].Row;
    }
    // A column beyond the 32-bit range matches no field.
    EXPECT_EQ(Str(rows[4].GetCellText(2147483647)), "far");
    // The cast makes 4294967295 into -1. If the stored column were narrowed to 32 bits before
    // comparing, the cell "beyond" would be found under -1; the comparison must be made in the
    // wide type.
    EXPECT_FALSE(rows[4].HasCell(static_cast<int32_t>(4294967295u)));
    // Asking for a column the row does not have gives an empty text instead of an error.
    EXPECT_EQ(Str(rows[4].GetCellText(-1)), "");
}

TEST(SpreadsheetReader, RefusesFilesThatAreNotSpreadsheets) {
    // Two titles separate the failures: "Not an XML Spreadsheet File" when the document as a whole
    // is something else, and "Improper XML Spreadsheet File" when an expected element is missing.
    // A Worksheet in another namespace counts as missing. The zipped workbook and the absent file
    // have messages of their own, so the user learns what to do about them.
    const struct {
        const char *Fixture;
        std::string Title;
        std::string Description;
    } cases[] = {
        {"registry.xml", "Not an XML Spreadsheet File",
         "The file \"" + (Fixtures / "registry.xml").string() +
             "\" does not appear to be a spreadsheet in XML Spreadsheet format."},
        {"prefixed_workbook.xml", "Not an XML Spreadsheet File",
         "The file \"" + (Fixtures / "prefixed_workbook.xml").string() +
             "\" does not appear to be a spreadsheet in XML Spreadsheet format."},
        {"no_worksheet.xml", "Improper XML Spreadsheet File",
         "The \"Worksheet\" element is missing from the file \"" + (Fixtures / "no_worksheet.xml").string() +
             "\"."},
        {"no_table.xml", "Improper XML Spreadsheet File",
         "The \"Table\" element is missing from the file \"" + (Fixtures / "no_table.xml").string() + "\"."},
        {"other_namespace.xml", "Improper XML Spreadsheet File",
         "The \"Worksheet\" element is missing from the file \"" +
             (Fixtures / "other_namespace.xml").string() + "\"."},
        {"saved_as.xlsx", "Not an XML Spreadsheet File",
         "The file \"" + (Fixtures / "saved_as.xlsx").string() +
             "\" is a workbook in a zipped format (an Excel .xlsx or an OpenDocument .ods file), not a "
             "spreadsheet in XML Spreadsheet format.  Save it from the spreadsheet program as an \"XML "
             "Spreadsheet 2003\" file and import that file."},
        {"no such workbook.xml", "Missing Spreadsheet File",
         "The spreadsheet file \"" + (Fixtures / "no such workbook.xml").string() + "\" does not exist."},
    };
    for (const auto &c : cases)
        ExpectReadError(c.Fixture, c.Title, c.Description);
}

// A workbook in a folder of its own whose parameter entity names an existing file outside that
// folder, by a relative or an absolute name or through a link, and one inside it by its absolute
// name. The files lie in the test's temporary tree, under a folder named outside ASCII whose name
// the workbook spells in UTF-8, so the test does not depend on where the checkout is.
TEST(SpreadsheetReader, RefusesAnEntityFromOutsideTheWorkbooksFolder) {
    SpreadsheetScratchFolder scratch;
    const std::filesystem::path root = scratch / "F\xC3\xA4lle";
    const std::filesystem::path books = root / "books";
    std::filesystem::create_directories(books);
    std::ofstream(root / "outside.ent", std::ios::binary) << "<!ENTITY cell \"outside\">";
    // The file inside declares what the workbook holds, so that the document it completes is valid.
    std::ofstream(books / "inside.ent", std::ios::binary)
        << "<!ENTITY cell \"inside\">\n<!ELEMENT Workbook ANY>\n"
           "<!ATTLIST Workbook xmlns CDATA #IMPLIED>\n<!ELEMENT Worksheet ANY>\n<!ELEMENT Table ANY>\n"
           "<!ELEMENT Row ANY>\n<!ELEMENT Cell ANY>\n<!ELEMENT Data ANY>\n";
    // Writes book.xml anew on each call, so a returned name stands for the latest content and must
    // be read before the next call. The parameter entity %decl; pulls in the named file, which in
    // turn defines &cell; the text of the single cell therefore shows whether that file was
    // loaded.
    const auto workbook = [&](const std::string &entityFile) {
        const std::filesystem::path book = books / "book.xml";
        std::ofstream(book, std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE Workbook [\n <!ENTITY % decl SYSTEM \"" << entityFile
            << "\">\n %decl;\n]>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
               " <Worksheet><Table><Row><Cell><Data>&cell;</Data></Cell></Row></Table></Worksheet>\n"
               "</Workbook>\n";
        return KV_FileName(sondrel_test::ProgramPath(book).c_str());
    };

    // A link beside the workbook to the outside file is no way out either.
    std::filesystem::create_symlink(root / "outside.ent", books / "link.ent");
    // The link is refused with a different message than the two direct names: it is reported as
    // not found, not as lying outside the folder.
    const struct {
        std::string Entity;
        const char *Refusal;
    } cases[] = {
        {"../outside.ent", "outside the folder of the document"},
        {(root / "outside.ent").string(), "outside the folder of the document"},
        {"link.ent", "could not be found"},
    };
    for (const auto &c : cases) {
        try {
            Dravik_SpreadsheetReader reader(workbook(c.Entity));
            ADD_FAILURE() << c.Entity << " was read";
        } catch (const KV_Exception &e) {
            const std::string description = sondrel_test::SystemText(Str(e.GetDescription()));
            EXPECT_NE(description.find(c.Refusal), std::string::npos) << c.Entity << ": " << description;
        }
    }
    // The counterpart to the refusals: the same workbook with an absolute name inside the folder
    // must load, which shows that the location decides and not the use of an entity or of an
    // absolute path.
    try {
        Dravik_SpreadsheetReader reader(workbook((books / "inside.ent").string()));
        ASSERT_EQ(reader.GetRows().size(), 1u);
        EXPECT_EQ(Str(reader.GetRows()[0].GetCellText(1)), "inside");
    } catch (const KV_Exception &e) {
        ADD_FAILURE() << "the entity inside the folder was refused: "
                      << sondrel_test::SystemText(Str(e.GetDescription()));
    }
}

TEST(SpreadsheetReader, ReadsAWorksheetElementWrittenWithThePrefix) {
    Dravik_SpreadsheetReader reader(
        KV_FileName(sondrel_test::ProgramPath(Fixtures / "prefixed_worksheet.xml").c_str()));
    ASSERT_EQ(reader.GetRows().size(), 1u);
    // The expected bytes are Windows-1252, 0xE9 and 0xC4, one per accented letter.
    EXPECT_EQ(Str(reader.GetRows()[0].GetCellText(1)), "Caf\xE9 \xC4");
    EXPECT_EQ(Str(reader.GetRows()[0].GetCellText(2)), "0.25");
}

TEST(SpreadsheetReader, TurnsTheWorkbooksCharactersIntoWindows1252) {
    const struct {
        const char *Fixture;
        std::string First;
        int32_t BadColumn;
    } cases[] = {
        {"utf8.xml", "Caf\xE9 \x80 \x93q\x94", 2},
        {"windows1252.xml", "Caf\xE9 \x80 \x80 \xE9", 2},
    };
    for (const auto &c : cases) {
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Fixtures / c.Fixture).c_str()));
        ASSERT_EQ(reader.GetRows().size(), 1u) << c.Fixture;
        // A reference into the reader's own list, so the reader has to stay alive while the row is
        // used.
        const Dravik_SpreadsheetRow &row = reader.GetRows()[0];
        EXPECT_EQ(Str(row.GetCellText(1)), c.First) << c.Fixture;
        // The reader was built and column 1 was read without complaint; the unsuitable character
        // is reported when its own cell is asked for. A bad cell that no one reads does not block
        // an import.
        try {
            row.GetCellText(c.BadColumn);
            ADD_FAILURE() << c.Fixture << ": a character Windows-1252 lacks was read";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Reading Spreadsheet");
            // These messages give the column as number and letter, the row, and the bare file
            // name, unlike the errors on opening a file, which give the full path.
            EXPECT_EQ(
                sondrel_test::SystemText(Str(e.GetDescription())),
                "The cell in column 2 (B) holds the character U+263A, which a case cannot hold.\nThis error "
                "occurred on row 1 of\nthe file \"" +
                    std::string(c.Fixture) + "\".");
        }
    }
    // A byte that is not UTF-8 in a workbook that names no encoding is refused the same way.
    Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Fixtures / "utf8.xml").c_str()));
    // Here the message names the raw byte, since a byte that does not decode has no character
    // number to report.
    try {
        reader.GetRows()[0].GetCellText(3);
        ADD_FAILURE() << "a byte that is not UTF-8 was read";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(
            sondrel_test::SystemText(Str(e.GetDescription())),
            "The cell in column 3 (C) holds the byte 0xE9 (no UTF-8 text), which a case cannot hold.\nThis "
            "error occurred on row 1 of\nthe file \"utf8.xml\".");
    }
}

TEST(SpreadsheetReader, ReadsBackWhatTheWriterWrote) {
    SpreadsheetScratchFolder scratch;
    const std::filesystem::path file = scratch.Path() / "sample.xml";
    Dravik_SaveSpreadsheetFile(WriteSampleWorkbook(), KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    // The spreadsheet program keeps the line breaks of a cell when it shows it but not when it
    // saves the workbook again, and it writes empty cells of its own into an empty row.
    auto check = [](const std::filesystem::path &workbook, const std::string &share,
                    const std::string &notes) {
        // A failed ASSERT leaves just this lambda, so the checks on the program's copy would still
        // run after a failure on the first file.
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(workbook).c_str()));
        const auto &rows = reader.GetRows();
        ASSERT_EQ(rows.size(), 4u) << workbook;
        EXPECT_EQ(Str(rows[1].GetCellText(1)), "Caf\xE9 <A&B> \x80"
                                               "5");
        EXPECT_EQ(Str(rows[1].GetCellText(2)), "1");
        // The reader returns the stored number, 0.25, and not the 25.00% that the style would
        // display.
        EXPECT_EQ(Str(rows[1].GetCellText(4)), share);
        EXPECT_EQ(Str(rows[1].GetCellText(5)), notes);
        // Accepts both forms of the empty row: no cells, as the writer leaves it, or cells with
        // empty text.
        for (const Dravik_SpreadsheetCell &cell : rows[2].GetCells())
            EXPECT_EQ(Str(cell.Text), "");
        EXPECT_EQ(Str(rows[3].GetCellText(3)), "0");
    };
    check(file, "0.25", "first line\nsecond \"line\"");
    // Comes after the first check, so the writer and reader are tested against each other even
    // where the program is not installed.
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    const std::filesystem::path saved =
        ConvertWithSpreadsheetProgram(file, "xml:MS Excel 2003 XML", scratch.Path() / "saved");
    ASSERT_FALSE(saved.empty());
    // The lost line feed joins the two lines without a space. The form feed is absent in both
    // versions because the writer had already dropped it.
    check(saved, "0.25", "first linesecond \"line\"");
}
