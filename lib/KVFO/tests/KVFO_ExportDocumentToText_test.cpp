// Text export: the fixture report as committed text, the row and column rules (cells a hair apart
// in y on one row, words never run together), at most two blank lines, the em dash as three
// hyphens, and the empty document.

#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFO_ExportDocumentToText.h"

#include <string>
#include <vector>

using kvfo_test::DocumentOf;
using kvfo_test::Str;

namespace {

TEST(TextExport, TheFixtureReportGivesItsCommittedText) {
    kvfo_test::FixtureDocument fixture;
    const std::string text = Str(KV_ConvertDocumentToText(fixture.Document));
    const std::string expected =
        kvfo_test::ReadTextFile(std::string(SONDREL_TEST_DATA_DIR) + "/RunwayReport.txt");
    EXPECT_EQ(text, expected);
    // The same bytes through the file export.
    KVFO_ExportDocumentToText(fixture.Document, KV_FileName(fixture.Folder.Named("report.txt").c_str()));
    EXPECT_EQ(kvfo_test::ReadTextFile(fixture.Folder.Path("report.txt")), expected);
}

} // namespace

namespace {

using Word = KVFO_ExportDocumentToText_WordInfo;
constexpr double Pitch = KVFO_TextExportLayout::RowPitch;
constexpr double Column = KVFO_TextExportLayout::ColumnWidth;

TEST(TextExport, RowsKeepAtMostTwoBlankLinesAndWordsTakeTheNearestColumn) {
    struct Case {
        const char *Name;
        std::vector<Word> Words; // in reading order
        const char *Text;
    };
    const Case cases[] = {
        {"one pitch", {{"a", {0, 100}}, {"b", {0, 100 - Pitch}}}, "a\nb\n"},
        {"three pitches", {{"a", {0, 100}}, {"b", {0, 100 - 3 * Pitch}}}, "a\n\n\nb\n"},
        {"ten pitches", {{"a", {0, 100}}, {"b", {0, 100 - 10 * Pitch}}}, "a\n\n\nb\n"},
        {"1.4 pitches", {{"a", {0, 100}}, {"b", {0, 100 - 1.4 * Pitch}}}, "a\nb\n"},
        {"1.6 pitches", {{"a", {0, 100}}, {"b", {0, 100 - 1.6 * Pitch}}}, "a\n\nb\n"},
        // 10.6 / 2.11667 = 5.008: five blanks.
        {"column", {{"x", {10.6, 50}}}, "     x\n"},
        // "abc" ends at column 3; "d" at 2 overlaps it (a cell run into by the one before) and
        // stands apart by one blank, as does a word a hair after the end of the one before.
        {"overlap", {{"abc", {0, 50}}, {"d", {4.3, 50}}}, "abc d\n"},
        {"a hair apart", {{"abc", {0, 50}}, {"d", {3 * Column + 0.25, 50}}}, "abc d\n"},
        // A word in two pieces (two type styles) stays one word.
        {"continued", {{"abc", {0, 50}}, {"d", {3 * Column, 50}}}, "abcd\n"},
        // After a word pushed right by its blank, the next keeps its distance from it.
        {"after a pushed word",
         {{"abc", {0, 50}}, {"d", {4.3, 50}}, {"e", {5 * Column + 0.5 * Column, 50}}},
         "abc d e\n"},
        // Cells of one table row a hair apart in y, sorted higher first: one row, by x.
        {"one row a hair apart",
         {{"10", {20, 50 + 1e-9}}, {"2.5", {30, 50 + 1e-9}}, {"LOW", {0, 50}}},
         "LOW      10   2.5\n"},
        {"under half a pitch", {{"a", {10, 50}}, {"b", {0, 50 - 0.49 * Pitch}}}, "b    a\n"},
        {"half a pitch", {{"a", {0, 50}}, {"b", {0, 50 - 0.5 * Pitch}}}, "a\nb\n"},
        {"em dash and no-break space",
         {{"a\xBE"
           "b\xA0"
           "c",
           {0, 50}}},
         "a---b c\n"},
    };
    for (const Case &c : cases) {
        std::vector<Word> words;
        for (const Word &w : c.Words)
            words.push_back(w);
        EXPECT_EQ(Str(KVFO_FormatWordsAsText(words)), c.Text) << c.Name;
    }
}

// A table whose columns at their narrowest are wider than the page: on a page as wide as the
// content, the last column is laid out whole at its place and each of its words stands under its
// heading instead of being pushed into the column before it; the fixed page cuts it.
TEST(TextExport, ATableWiderThanThePageKeepsItsLastColumnWhole) {
    const std::string wide(30, 'w');
    std::string cells, values;
    for (const char *heading : {"First", "Second", "Third"}) {
        cells += "<kvfo_flowcell>" + wide + "<kvfo_linebreak/>" + heading + "</kvfo_flowcell>";
        values += std::string("<kvfo_flowcell>") + heading[0] + "</kvfo_flowcell>";
    }
    const KVFO_Document document =
        DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_table cell_left_margin='2 mm' "
                   "cell_right_margin='2 mm' justification='center'><kvfo_row>" +
                   cells + "</kvfo_row><kvfo_row>" + values +
                   "</kvfo_row></kvfo_table></kvfo_blockstream></kvfo_section></kvfo_document>");
    const std::string text = Str(KV_ConvertDocumentToText(document, KVFO_TextPageWidth::AtLeastTheContent));
    // Each column is 30 letters and two margins of about one letter.
    const std::string expected =
        " " + wide + "  " + wide + "  " + wide + "\n" +
        "             First                          Second                          "
        "Third\n\n" +
        "               F                               S                               T\n";
    EXPECT_EQ(text, expected) << text;
    const std::string fixed = Str(KV_ConvertDocumentToText(document));
    EXPECT_EQ(fixed.substr(0, fixed.find('\n')), " " + wide + "  " + wide + " " + wide);
}

TEST(TextExport, AnEmptyDocumentIsAnEmptyString) {
    KVFO_Document empty;
    empty.SetFormattingObjectsTree(KVXML_Tree());
    EXPECT_EQ(Str(KV_ConvertDocumentToText(empty)), "");
    // The default document's one empty paragraph is one blank.
    EXPECT_EQ(Str(KV_ConvertDocumentToText(KVFO_Document())), " \n");
    EXPECT_EQ(Str(KVFO_FormatWordsAsText({})), "");
}

} // namespace
