/*
 * Checks the default parser's column rule through expanded text, then the widths string itself:
 * its length, its codes, its update after an edit and its one-byte limit, and last the lookup of
 * parsers by extension. Expand goes through ExpandTabs, while the widths tests call Parse with a
 * changed range and the matching old range of the widths. The update after an insertion is judged
 * against a parse of the same text from scratch.
 */
#include "KVF_DevelopmentSupport_TabWidthParser.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Parser = KVF_DevelopmentSupport_TabWidthParser;

std::string Expand(const std::string &text) {
    const KV_String expanded = Parser::GetDefaultParser().ExpandTabs(KV_String(text.c_str()));
    return Str(expanded);
}

TEST(TabWidthParser, TabsLineUpTheCellsOfAParagraphInColumns) {
    struct Case {
        const char *Name;
        std::string Text;
        std::string Expanded;
    };
    // In the first case the longest cell is "abc", so the column is 4 wide: the tab after "a"
    // gives 4 - 1 = 3 blanks and the one after "abc" gives 1. In the case with a line of blanks
    // the column is 5 + 1 = 6 wide, so that line becomes 1 + 5 + 1 = 7 blanks.
    const Case cases[] = {
        {"two lines of one paragraph", "a\tb\nabc\td", "a   b\nabc d"},
        {"a line alone between blank lines", "\nx\ty\n\n", "\nx y\n\n"},
        {"a line of only punctuation breaks the columns", "a\tb\n}\nabc\td", "a b\n}\nabc d"},
        {"a line of words keeps the group", "a\tb\nplain words\nabc\td", "a   b\nplain words\nabc d"},
        {"the second column comes from the line that has it", "a\tbb\tc\nabcd\te", "a    bb c\nabcd e"},
        {"columns after the first", "x\ty\tz\nxx\tyyyy\tz", "x  y    z\nxx yyyy z"},
        {"a tab on a line of blanks takes part in the column", "ab\tc\n \t \nabcde\tf",
         "ab    c\n       \nabcde f"},
        {"carriage returns count as white space", "a\tb\r\n\r\nabc\td", "a b\r\n\r\nabc d"},
        {"a text without tabs", "no tabs here\nat all", "no tabs here\nat all"},
        {"an empty text", "", ""},
        {"a tab at the start of lines", "\tx\n\t\ty", " x\n  y"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Expand(c.Text), c.Expanded) << c.Name;
}

TEST(TabWidthParser, WidthsAreOneCodePerCharacterAndZeroOutsideTabs) {
    KV_String widths;
    const KV_String text("a\tb\nabc\td");
    // The empty widths string and the old range 0 to 0 say that nothing was described before.
    Parser::GetDefaultParser().Parse(text, 0, text.GetLength(), widths, 0, 0);
    ASSERT_EQ(widths.GetLength(), text.GetLength());
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        // Index 1 is the tab after "a" and index 7 the tab after "abc".
        const int expected = i == 1 ? 3 : i == 7 ? 1 : 0;
        EXPECT_EQ(static_cast<unsigned char>(widths[i]), expected) << "index " << i;
    }
}

TEST(TabWidthParser, AChangeReparsesOnlyItsParagraph) {
    const Parser &parser = Parser::GetDefaultParser();
    const KV_String before("a\tb\nab\tc\n\nx\ty\nxyz\tw");
    KV_String widths;
    parser.Parse(before, 0, before.GetLength(), widths, 0, 0);
    // Widen the first cell of the second paragraph: "x" becomes "xxxxx" (4 characters inserted at 11).
    const KV_String after("a\tb\nab\tc\n\nxxxxx\ty\nxyz\tw");
    // The characters from 11 to 15 are new and had no widths, hence the empty old range at 11.
    parser.Parse(after, 11, 15, widths, 11, 11);
    KV_String fresh;
    parser.Parse(after, 0, after.GetLength(), fresh, 0, 0);
    EXPECT_EQ(Str(widths), Str(fresh));
    EXPECT_EQ(static_cast<unsigned char>(widths[15]), 1); // the tab after "xxxxx"
    EXPECT_EQ(static_cast<unsigned char>(widths[21]), 3); // the tab after "xyz"
    EXPECT_EQ(static_cast<unsigned char>(widths[1]), 2);  // the first paragraph is as it was
    // Deleting the last character steps back into the text first.
    const KV_String shorter("a\tb\nab\tc\n\nxxxxx\ty\nxyz\t");
    // The changed part of the new text is empty, while the old range still covers the one width
    // code that has to go.
    parser.Parse(shorter, shorter.GetLength(), shorter.GetLength(), widths, shorter.GetLength(),
                 widths.GetLength());
    EXPECT_EQ(widths.GetLength(), shorter.GetLength());
}

TEST(TabWidthParser, ACellMoreThan254NarrowerThanItsColumnIsReportedAndStaysInOneByte) {
    const std::string wide(300, 'w');
    const KV_String text(("x\ty\n" + wide + "\tz").c_str());
    KV_String widths;
    const std::string reported = ReportedAssertions(
        [&] { Parser::GetDefaultParser().Parse(text, 0, text.GetLength(), widths, 0, 0); });
    EXPECT_NE(reported.find("WidthOfThisTab <= 0xFF"), std::string::npos) << reported;
    // The tab after "x" would need 301 - 1 = 300 blanks, more than a byte can hold, so the code
    // stops at 255.
    EXPECT_EQ(static_cast<unsigned char>(widths[1]), 0xFF);
    EXPECT_EQ(widths.GetLength(), text.GetLength());
}

TEST(TabWidthParser, ParsersAreFoundByTheirCleanedExtensionAndTheDefaultServesTheRest) {
    class Other : public Parser {};
    // Static because the registry keeps this pointer without owning it, beyond the end of the
    // test.
    static const Other other;
    Parser::RegisterParser(".Tabtest", &other);
    EXPECT_EQ(&Parser::GetAssociatedParser("tabtest"), &other);
    EXPECT_EQ(&Parser::GetAssociatedParser(".TABTEST"), &other);
    EXPECT_EQ(&Parser::GetAssociatedParser("cpp"), &Parser::GetDefaultParser());
    EXPECT_EQ(&Parser::GetAssociatedParser(""), &Parser::GetDefaultParser());
    const std::string reported = ReportedAssertions([&] { Parser::RegisterParser("TABTEST", &other); });
    EXPECT_NE(reported.find("not FindMatchingLink (Table [TableIndex], Key)"), std::string::npos) << reported;
}

} // namespace
