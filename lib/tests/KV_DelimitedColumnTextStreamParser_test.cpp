/*
 * Feeds short texts to the parser and checks how it cuts them into rows and cells, converts cells
 * to numbers and words its failures. The parser stands on one current row at a time: cells are
 * read from that row, AdvanceToNextRow moves on and Rewind goes back to the first. Rows and
 * columns are both counted from 1, in the calls as in the messages.
 */
#include "KV_DelimitedColumnTextStreamParser.h"

#include "KVTestSupport.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

namespace {

using Parser = KV_DelimitedColumnTextStreamParser;
using Options = KV_DelimitedColumnTextStreamParserOptions;

// The initialisers are positional and must follow the order in which the options type declares its
// members. The leading text turns up in failure messages, as in "while reading the table".
Options Csv() {
    return {"reading the table",          false, ',', '"', false, true, false, true, true,
            Options::StringStripping_Both};
}
Options Blank() {
    return {KV_String(), false, ' ', '"', true, true, false, true, false, Options::StringStripping_Both};
}
Options Tab() {
    return {KV_String(), true, '\t', '"', false, true, false, true, false, Options::StringStripping_Both};
}

// Collects the cells of all rows. The guard stops after 100 rows, so a parser that fails to reach
// its end gives a failed comparison instead of a test that hangs. A row without columns becomes an
// empty vector.
std::vector<std::vector<std::string>> Rows(const char *text, const Options &options) {
    Parser p(KV_CreateStringStreamSource(text), options);
    std::vector<std::vector<std::string>> rows;
    for (int guard = 0; p.RowAvailable() && guard < 100; ++guard) {
        std::vector<std::string> row;
        for (int32_t c = 1; c <= p.GetNumColumnsInCurrentRow(); ++c)
            row.push_back(Str(p.GetCellText(c)));
        rows.push_back(row);
        p.AdvanceToNextRow();
    }
    return rows;
}

using R = std::vector<std::vector<std::string>>;

} // namespace

TEST(KV_DelimitedColumnTextStreamParser, SplittingTable) {
    Options noQuotes = Csv();
    noQuotes.AllowQuotedCells = false;
    Options keepQuotes = Csv();
    keepQuotes.StripDoubleQuotes = false;
    // With commas or tabs a trailing separator opens one more, empty cell, while with Blank() a
    // run of spaces is one separator and a trailing one adds nothing. A carriage return and a line
    // feed next to each other, in either order, end one row, but two line feeds enclose an empty
    // row. A quote left open runs to the end of the text.
    const struct {
        const char *Text;
        Options Opts;
        R Expected;
    } cases[] = {
        {"a,b,", Csv(), {{"a", "b", ""}}},
        {"a,b,,", Csv(), {{"a", "b", "", ""}}},
        {"1 2 ", Blank(), {{"1", "2"}}},
        {",a", Csv(), {{"", "a"}}},
        {"1   2", Blank(), {{"1", "2"}}},
        {"1   2", Csv(), {{"1   2"}}},
        {"\"a,b\",c", Csv(), {{"a,b", "c"}}},
        {"\"a,b\",c", keepQuotes, {{"\"a,b\"", "c"}}},
        {"\"a,b\",c", noQuotes, {{"a", "b", "c"}}},
        {"\"open,x", Csv(), {{"open,x"}}},
        {"a\nb\rc\r\nd\n\re", Csv(), {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}},
        {"a\n\nb\n", Csv(), {{"a"}, {}, {"b"}}},
        {" x \t 'y' \t", Tab(), {{"x", "'y'", ""}}},
        {"", Csv(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Rows(c.Text, c.Opts), c.Expected) << c.Text;
}

TEST(KV_DelimitedColumnTextStreamParser, TypedCellsAndHeaders) {
    Parser p(KV_CreateStringStreamSource(" Name ,Count,Level\nAC1, 12 ,-3.5e1\n"), Csv());
    // Header names match without regard to case or surrounding blanks. With false as second
    // argument a missing column gives 0, which is no valid column number; with true it is a
    // failure.
    EXPECT_EQ(p.FindColumnNumber("NAME", true), 1);
    EXPECT_EQ(p.FindColumnNumber("level", true), 3);
    EXPECT_EQ(p.FindColumnNumber("Missing", false), 0);
    EXPECT_FALSE(p.DoesCurrentRowContainAnyNumericColumns());
    p.AdvanceToNextRow();
    EXPECT_EQ(p.GetRowNumber(), 2);
    EXPECT_EQ(p.GetString(1), "AC1");
    EXPECT_EQ(p.GetInt32(2, 0, 100), 12);
    EXPECT_DOUBLE_EQ(p.GetDouble(3, -100, 0), -35);
    EXPECT_FALSE(p.IsColumnNumeric(1));
    EXPECT_TRUE(p.IsColumnNumeric(3));
    // Asking about a column past the end of the row is allowed here and in GetCellTextOrNull,
    // unlike in GetCellText.
    EXPECT_FALSE(p.IsColumnNumeric(9));
    EXPECT_TRUE(p.DoesCurrentRowContainAnyNumericColumns());
    EXPECT_EQ(p.GetCellTextOrNull(3), "-3.5e1");
    EXPECT_EQ(p.GetCellTextOrNull(4), "");
    p.Rewind();
    EXPECT_EQ(p.GetRowNumber(), 1);
    EXPECT_EQ(p.GetCellText(2), "Count");
}

TEST(KV_DelimitedColumnTextStreamParser, ErrorsNameRowAndColumn) {
    Parser p(KV_CreateStringStreamSource("a,b\n5,x\n"), Csv());
    std::string failure = DescribeFailure([&] { p.GetCellText(3); });
    EXPECT_EQ(failure,
              "Error reading the table|Not enough columns in current row.  The current row only contains 2 "
              "columns, but an attempt was made to read column number 3.\n\nThis error occurred at row 1 "
              "while reading the table");
    failure = DescribeFailure([&] { p.FindColumnNumber("Speed", true); });
    EXPECT_NE(failure.find("|The column \"Speed\" could not be found."), std::string::npos);
    p.AdvanceToNextRow();
    // The text set here is appended to the failures that follow, after the place of the error.
    p.SetAdditionalInformation("Check the export.");
    failure = DescribeFailure([&] { p.GetInt32(1, 6, 9); });
    EXPECT_NE(
        failure.find("|The number 5 is out of range.  The value must be an integer between 6 and 9\n\nThis "
                     "error occurred at row 2 and column 1 while reading the table\nCheck the export.\n"),
        std::string::npos)
        << failure;
    failure = DescribeFailure([&] { p.GetDouble(1, 6, 9); });
    EXPECT_NE(failure.find("The value must be between 6 and 9\n"), std::string::npos) << failure;
    failure = DescribeFailure([&] { p.GetInt32(2, 0, 9); });
    EXPECT_NE(failure.find("at row 2 and column 2 while"), std::string::npos) << failure;
}
