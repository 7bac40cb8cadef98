/*
 * Exercises a parser that walks a text line by line and reads fields from it by column range. Each
 * read looks at the current line only and does not consume it, so the same columns can be read
 * again with other stripping or as another type until AdvanceToNextLine is called. Defaults for
 * missing numbers and for stripping belong to the parser and affect the reads that follow.
 */
#include "KV_FortranStyleTextStreamParser.h"

#include "KVTestSupport.h"
#include "KV_StringStreamSource.h"

#include <gtest/gtest.h>

namespace {

using Parser = KV_FortranStyleTextStreamParser;

// Collects each line unstripped, so that blanks and stray carriage returns show up in the
// comparison. The guard stops after 100 lines, which turns a parser that never reports its end
// into a failed comparison instead of a hang.
std::vector<std::string> Lines(const char *text) {
    Parser p(KV_CreateStringStreamSource(text), KV_String(), 0);
    std::vector<std::string> lines;
    for (int guard = 0; p.DataAvailable() && guard < 100; ++guard) {
        lines.push_back(Str(p.GetString(1, 1000, Parser::StringStripping_None)));
        p.AdvanceToNextLine();
    }
    return lines;
}

} // namespace

TEST(KV_FortranStyleTextStreamParser, LinesAndTheirEnds) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Lines("ab\ncd"), (V{"ab", "cd"}));
    EXPECT_EQ(Lines("ab\ncd\n"), (V{"ab", "cd"}));
    EXPECT_EQ(Lines("ab\r\ncd\r\n\r\n"), (V{"ab", "cd"}));
    // An empty line between others is kept, but the empty one at the very end is not reported.
    EXPECT_EQ(Lines("ab\n\ncd\n\n"), (V{"ab", "", "cd"}));
    // A carriage return without a newline after it is ordinary data and does not end the line.
    EXPECT_EQ(Lines("a\rb\n"), (V{"a\rb"}));
    EXPECT_EQ(Lines(""), V{});
}

TEST(KV_FortranStyleTextStreamParser, FieldsByColumn) {
    Parser p(KV_CreateStringStreamSource("1234 6\nabc\n  42   7.5\n    \t \n"), KV_String(), 0);
    EXPECT_EQ(p.GetLineNumber(), 1);
    // Columns count from 1 and both ends are included. Columns 5 to 8 of "1234 6" hold " 6"; the
    // range may run past the end of the line, and default stripping removes the blank.
    EXPECT_EQ(p.GetString(5, 8), "6");
    EXPECT_EQ(p.GetString(5, 8, Parser::StringStripping_None), " 6");
    EXPECT_EQ(p.GetString(1, 2, Parser::StringStripping_Leading), "12");
    p.AdvanceToNextLine();
    EXPECT_EQ(p.GetString(5, 8), "");
    // A field beyond the end of the line counts as missing, not as malformed, and gives 0 until
    // another default is set.
    EXPECT_EQ(p.GetInt32(5, 8, 0, 10), 0);
    p.SetDefaultMissingInt32Value(-1);
    p.SetDefaultMissingDoubleValue(-2.5);
    EXPECT_EQ(p.GetInt32(4, 8, 0, 10), -1);
    EXPECT_FALSE(p.CurrentLineEmpty());
    p.AdvanceToNextLine();
    EXPECT_EQ(p.GetInt32(1, 4, 0, 100), 42);
    EXPECT_DOUBLE_EQ(p.GetDouble(5, 10, 0, 10), 7.5);
    // The line is 10 characters long, so columns 11 to 20 are missing. The default -2.5 is
    // returned although it lies outside the permitted 0 to 10: the range check does not apply to
    // it.
    EXPECT_DOUBLE_EQ(p.GetDouble(11, 20, 0, 10), -2.5);
    p.AdvanceToNextLine();
    // A line of blanks and tabs counts as empty, yet its characters can still be read unstripped.
    EXPECT_TRUE(p.CurrentLineEmpty());
    p.SetDefaultStringStripping(Parser::StringStripping_None);
    EXPECT_EQ(p.GetString(1, 3), "   ");
    p.Rewind();
    EXPECT_EQ(p.GetLineNumber(), 1);
    EXPECT_EQ(p.GetString(1, 4), "1234");
}

TEST(KV_FortranStyleTextStreamParser, ErrorsNameLineAndColumn) {
    Parser p(KV_CreateStringStreamSource("ok\n   x12\n  99"), "reading the code table", 0);
    p.AdvanceToNextLine();
    // Columns 3 to 6 hold " x12". The message gives column 3, where the field starts, not column
    // 4, where the offending letter stands.
    std::string failure = DescribeFailure([&] { p.GetInt32(3, 6, 0, 100); });
    EXPECT_EQ(failure.substr(0, failure.find('|')), "Error reading the code table");
    EXPECT_NE(failure.find("\n\nThis error occurred at line 2 and column 3 while reading the code table."),
              std::string::npos)
        << failure;
    p.AdvanceToNextLine();
    p.SetAdditionalInformation("Aircraft AC1");
    failure = DescribeFailure([&] { p.GetDouble(1, 4, 0, 50); });
    EXPECT_NE(
        failure.find("|The number 99 is out of range.  The value must be between 0 and 50.\n\nThis error "
                     "occurred at line 3 and column 1 while reading the code table.\nAircraft AC1\n"),
        std::string::npos)
        << failure;
    // Same field as before, but the integer read words its range differently from the
    // floating-point one.
    failure = DescribeFailure([&] { p.GetInt32(1, 4, 0, 50); });
    EXPECT_NE(failure.find("The number 99 is out of range.  The value must be an integer between 0 and 50."),
              std::string::npos);
}

TEST(KV_FortranStyleTextStreamParser, MisuseIsAsserted) {
    // With this action a failed assertion is logged and execution goes on, so the fallback results
    // below can be checked as well.
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    Parser p(KV_CreateStringStreamSource("abcdef"), KV_String(), 0);
    EXPECT_EQ(p.GetString(4, 2), "");
    // A first column below 1 is treated as column 1.
    EXPECT_EQ(p.GetString(-3, 2), "ab");
    p.SetDefaultStringStripping(Parser::StringStripping_Unspecified);
    EXPECT_NE(log.Text().find("FirstColumn <= LastColumn"), std::string::npos);
    EXPECT_NE(log.Text().find("aDefaultStringStripping != StringStripping_Unspecified"), std::string::npos);
}
