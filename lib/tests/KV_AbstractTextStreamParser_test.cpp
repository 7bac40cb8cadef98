#include "KV_AbstractTextStreamParser.h"

#include "KVTestSupport.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_StringStreamSource.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using Parser = KV_AbstractTextStreamParser;

// Reads every character that remains.
std::string ReadAll(Parser &p) {
    std::string s;
    while (p.DataAvailable()) {
        s += p.GetCurrentChar();
        p.AdvanceChar();
    }
    return s;
}

struct ErrorPlace {
    int32_t Line, Column;
    std::string Name, Description;
};

template <class F> ErrorPlace CatchParseError(F f) {
    try {
        f();
    } catch (const KV_AbstractTextStreamParserException &e) {
        return {e.GetSourceLine(), e.GetSourceColumn(), Str(e.GetName()), Str(e.GetDescription())};
    }
    ADD_FAILURE() << "no parse error";
    return {};
}

} // namespace

TEST(KV_AbstractTextStreamParser, LineAndColumnOfMarks) {
    Parser p(KV_String("ab\ncd"), KV_String(), 0);
    for (int i = 0; i < 4; ++i)
        p.AdvanceChar();
    int32_t line, column;
    p.ComputeLineAndColumn(p.GetCurrentPosition(), line, column);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 2);
    Parser cr(KV_String("a\rb\rc"), KV_String(), 0);
    for (int i = 0; i < 4; ++i)
        cr.AdvanceChar();
    cr.ComputeLineAndColumn(cr.GetCurrentPosition(), line, column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 5);
}

TEST(KV_AbstractTextStreamParser, ErrorsNameSourceLineAndColumn) {
    Parser p(KV_String("x\ny"), KV_String(), 0);
    ErrorPlace e = CatchParseError([&] { p.RaiseError("Bad thing"); });
    EXPECT_EQ(e.Line, 1);
    EXPECT_EQ(e.Column, 1);
    EXPECT_EQ(e.Name, "Error reading internal data");
    EXPECT_EQ(e.Description,
              "Bad thing\n\nThis error occurred at line 1 and column 1 while reading internal data.");
    p.AdvanceChar();
    p.AdvanceChar();
    p.AdvanceChar();
    p.SetAdditionalInformation("Section 4");
    e = CatchParseError([&] { p.AdvanceChar(); });
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.Column, 2);
    EXPECT_EQ(
        e.Description,
        "Unexpected end of file\n\nThis error occurred at line 2 and column 2 while reading internal data.\n"
        "Section 4\n");
    Parser named(KV_String("abc"), "reading the airfield table", 0);
    try {
        named.RaiseError("x");
    } catch (const KV_AbstractTextStreamParserException &ex) {
        EXPECT_EQ(ex.GetName(), "Error reading the airfield table");
        EXPECT_EQ(ex.GetSourceBuffer(), "abc");
        EXPECT_TRUE(ex.GetSourceFileName().IsNull());
    }
}

TEST(KV_AbstractTextStreamParser, EmptyTextAndFraction) {
    Parser p(KV_String(), KV_String(), 0);
    EXPECT_FALSE(p.DataAvailable());
    EXPECT_EQ(p.GetCurrentChar(), '\0');
    EXPECT_EQ(p.GetFractionOfCurrentDataSourceParsed(), 1.0);
    const ErrorPlace e = CatchParseError([&] { p.AdvanceChar(); });
    EXPECT_EQ(e.Description.substr(0, 22), "Unexpected end of file");
    Parser ten(KV_String("0123456789"), KV_String(), 0);
    for (int i = 0; i < 5; ++i)
        ten.AdvanceChar();
    EXPECT_DOUBLE_EQ(ten.GetFractionOfCurrentDataSourceParsed(), 0.5);
    EXPECT_EQ(ten.GetDataSourceNestingLevel(), 2);
}

TEST(KV_AbstractTextStreamParser, SpliceOutAndSpliceIn) {
    Parser p(KV_String("abcdef"), KV_String(), 0);
    const Parser::MarkType start = p.GetCurrentPosition();
    p.SpliceOut(start, start);
    EXPECT_EQ(ReadAll(p), "abcdef");
    p.Rewind();
    Parser::MarkType three = p.GetCurrentPosition();
    three += 3;
    p.SpliceOut(p.GetCurrentPosition(), three);
    EXPECT_EQ(ReadAll(p), "def");
    p.Rewind();
    EXPECT_EQ(ReadAll(p), "def");

    for (uint32_t option : {0u, 0x100u}) {
        Parser q(KV_String("x INCLUDE y"), KV_String(), 0);
        Parser::MarkType a = q.GetCurrentPosition();
        a += 2;
        Parser::MarkType b = a;
        b += 7;
        EXPECT_EQ(q.Splice(a, b, KV_String("abc"), "reading inc", option), 3);
        EXPECT_EQ(ReadAll(q), option ? " y" : "abc y");
        q.Rewind();
        EXPECT_EQ(ReadAll(q), "x abc y");
    }
}

TEST(KV_AbstractTextStreamParser, TextAcrossSplicesAndNesting) {
    Parser p(KV_String("12345"), KV_String(), 0);
    Parser::MarkType a = p.GetCurrentPosition();
    a += 2;
    p.Splice(a, a, KV_String("ab\ncd"), "reading inner", 0);
    EXPECT_EQ(p.GetCurrentDataSourceName(), "reading inner");
    EXPECT_EQ(p.GetDataSourceNestingLevel(), 3);
    KV_AutosizeArray<Parser::DataSourceType *> chain;
    EXPECT_EQ(p.GetDataSourceNestingChain(chain), 3);
    EXPECT_EQ(chain[0], nullptr);
    EXPECT_EQ(chain[1]->Name, "reading internal data");
    EXPECT_EQ(chain[2]->Name, "reading inner");
    // An error inside the inserted text counts in that text's own lines.
    p.AdvanceChar();
    p.AdvanceChar();
    p.AdvanceChar();
    ErrorPlace e = CatchParseError([&] { p.RaiseError("x", p.GetCurrentPosition()); });
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.Column, 1);
    EXPECT_EQ(e.Name, "Error reading inner");
    p.Rewind();
    Parser::MarkType start = p.GetCurrentPosition();
    start += 1;
    Parser::MarkType end = start;
    end += 4; // "2ab\n" spans two sections
    EXPECT_EQ(p.GetText(start, end), "2ab\n");
    EXPECT_EQ(end - start, 4);
    EXPECT_EQ(start - end, -4);
    const char *text;
    int32_t length;
    p.GetTextAsCharSequence(start, end, text, length);
    EXPECT_EQ(std::string(text, length), "2ab\n");
    end -= 4;
    EXPECT_TRUE(end == start);
    // Stepping back over a section boundary.
    p.Rewind();
    for (int i = 0; i < 3; ++i)
        p.AdvanceChar();
    EXPECT_EQ(p.GetCurrentChar(), 'b');
    p.PushBackChar();
    p.PushBackChar();
    EXPECT_EQ(p.GetCurrentChar(), '2');
    EXPECT_EQ(ReadAll(p), "2ab\ncd345");
}

TEST(KV_AbstractTextStreamParser, MisusedMarksAreAssertedAndStayInside) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    Parser p(KV_String("abc"), KV_String(), 0);
    Parser::MarkType m = p.GetCurrentPosition();
    m -= 5;
    EXPECT_EQ(*m, 'a');
    m += 10;
    EXPECT_FALSE(m.DataAvailable());
    EXPECT_EQ(*m, '\0');
    p.PushBackChar();
    EXPECT_EQ(p.GetCurrentChar(), 'a');
    Parser::MarkType end = p.GetCurrentPosition();
    end += 2;
    // A splice whose end lies before its start changes nothing.
    p.Splice(end, p.GetCurrentPosition(), KV_String("zz"), KV_String(), 0);
    EXPECT_EQ(ReadAll(p), "abc");
    EXPECT_NE(log.Text().find("SectionP"), std::string::npos);
}

TEST(KV_AbstractTextStreamParser, LargeSourcesAreReadInPlace) {
    KV_String big('x', 9000);
    big[8999] = 'y';
    Parser p(KV_CreateStringStreamSource(big), KV_String(), 0);
    Parser::MarkType m = p.GetCurrentPosition();
    EXPECT_EQ(m.CharP, big.GetCharPtr());
    m += 8999;
    EXPECT_EQ(*m, 'y');
    Parser small(KV_CreateStringStreamSource("ab"), KV_String(), 0);
    EXPECT_EQ(ReadAll(small), "ab");
}

// --- free-format parser ---

namespace {
using FreeParser = KV_FreeFormatTextStreamParser;
}

TEST(KV_FreeFormatTextStreamParser, SymbolsNumbersAndComments) {
    FreeParser p(KV_String("1 // comment\n2"), KV_String(), 0);
    p.SetRestOfLineCommentStartText("//");
    EXPECT_EQ(p.GetInt32(0, 10), 1);
    EXPECT_EQ(p.GetInt32(0, 10), 2);
    FreeParser q(KV_String("1 /2"), KV_String(), 0);
    q.SetRestOfLineCommentStartText("//");
    EXPECT_EQ(q.GetInt32(0, 10), 1);
    EXPECT_EQ(q.GetSymbol(), "/2");
    FreeParser r(KV_String("3 /"), KV_String(), 0);
    r.SetRestOfLineCommentStartText("//");
    EXPECT_EQ(r.GetDouble(0, 10), 3);
    const ErrorPlace e = CatchParseError([&] { r.SkipWhitespace(); });
    EXPECT_EQ(e.Description.substr(0, 22), "Unexpected end of file");
    FreeParser s(KV_String("  alpha\tbeta\r\ngamma  "), KV_String(), 0);
    EXPECT_EQ(s.GetSymbol(), "alpha");
    s.SkipSymbol();
    s.SkipText("gam");
    EXPECT_EQ(s.GetSymbol(), "ma");
    s.SkipWhitespace();
    EXPECT_FALSE(s.DataAvailable());
    EXPECT_EQ(CatchParseError([&] { s.GetSymbol(); }).Description.substr(0, 22), "Unexpected end of file");
}

TEST(KV_FreeFormatTextStreamParser, RestOfLine) {
    FreeParser p(KV_String("head line\r\nnext\nlast"), KV_String(), 0);
    p.SkipSymbol();
    EXPECT_EQ(p.GetRestOfLine(), " line");
    EXPECT_EQ(p.GetRestOfLine(), "next");
    EXPECT_EQ(p.GetRestOfLine(), "last");
    FreeParser q(KV_String("a\nb"), KV_String(), 0);
    q.SkipRestOfLine();
    EXPECT_EQ(q.GetSymbol(), "b");
}

TEST(KV_FreeFormatTextStreamParser, ErrorTable) {
    const struct {
        const char *Text;
        int Op; // 0 GetInt32(1, 10), 1 GetDouble(0, 1), 2 SkipText("END"), 3 GetString type 1
        int32_t Line, Column;
        const char *Message;
    } cases[] = {
        {"5\n  11", 0, 2, 3,
         "The number 11 is out of range.  The value must be an integer between 1 and 10."},
        {"x 1.5", 1, 1, 3, "The number 1.5 is out of range.  The value must be between 0 and 1."},
        {"\n\n  ENX", 2, 3, 3, "The text \"END\" was expected."},
        {"  abc", 3, 1, 3, "A text string, delimited with the \" character, was expected."},
        {"\"abc\ndef\"", 3, 1, 1,
         "The \" character indicating the end of a text string was not found.  Note that text strings cannot "
         "span "
         "lines."},
        {"  12x", 0, 1, 3, nullptr},
        // Neither a "nan" nor a number too large for 32 bits passes for one in range.
        {"x nan", 1, 1, 3, "The number NAN is out of range.  The value must be between 0 and 1."},
        {"  2147483648", 0, 1, 3,
         "The number '2147483648' does not fit in a 32-bit integer: the value must be between -2147483648 "
         "and 2147483647."},
    };
    for (const auto &c : cases) {
        FreeParser p(KV_String(c.Text), KV_String(), 0);
        p.SetStringDelimiter(FreeParser::StringDelimiter_Required);
        const ErrorPlace e = CatchParseError([&] {
            if (c.Op == 0) {
                if (c.Text[0] == '5')
                    p.GetInt32(1, 10);
                p.GetInt32(1, 10);
            } else if (c.Op == 1) {
                p.SkipSymbol();
                p.GetDouble(0, 1);
            } else if (c.Op == 2) {
                p.SkipText("END");
            } else {
                p.GetString();
            }
        });
        EXPECT_EQ(e.Line, c.Line) << c.Text;
        EXPECT_EQ(e.Column, c.Column) << c.Text;
        if (c.Message)
            EXPECT_EQ(e.Description.substr(0, e.Description.find("\n\n")), c.Message) << c.Text;
        else
            EXPECT_FALSE(e.Description.empty());
    }
}

TEST(KV_FreeFormatTextStreamParser, DelimitedStrings) {
    FreeParser p(KV_String("abc \"two words\" plain"), KV_String(), 0);
    p.SetStringDelimiter(FreeParser::StringDelimiter_Optional);
    EXPECT_EQ(p.GetString(), "abc");
    EXPECT_EQ(p.GetString(), "two words");
    EXPECT_EQ(p.GetString(), "plain");
    FreeParser span(KV_String("'a\nb' 'c"), KV_String(), 0);
    span.SetStringDelimiter('\'', FreeParser::StringDelimiter_Required);
    span.SetStringsCanSpanLines(true);
    EXPECT_EQ(span.GetString(), "a\nb");
    const ErrorPlace e = CatchParseError([&] { span.GetString(); });
    EXPECT_EQ(e.Description.substr(0, e.Description.find("\n\n")),
              "The ' character indicating the end of a text string was not found.");
    EXPECT_EQ(e.Line, 2);
    EXPECT_EQ(e.Column, 4);
    FreeParser none(KV_String("\"x y\""), KV_String(), 0);
    EXPECT_EQ(none.GetString(), "\"x");
}

TEST(KV_FreeFormatTextStreamParser, CustomWhitespace) {
    FreeParser p(KV_String("a,b c"), KV_String(), 0);
    p.SetWhitespaceTestFun([](char c) { return c == ','; });
    EXPECT_EQ(p.GetSymbol(), "a");
    EXPECT_EQ(p.GetSymbol(), "b c");
}

TEST(KV_AbstractTextStreamParser, FilesNameThemselvesInErrors) {
    TemporaryFolder folder;
    const std::string path = folder.ProgramPath("input.txt");
    {
        std::ofstream out(folder.Path("input.txt"), std::ios::binary);
        out << "one\ntwo";
    }
    for (uint32_t options : {0u, uint32_t{Parser::Option_LoadFileIntoString}}) {
        Parser p{KV_FileName(path.c_str()), KV_String(), options};
        EXPECT_EQ(Str(p.GetCurrentDataSourceName()), "reading " + path);
        for (int i = 0; i < 5; ++i)
            p.AdvanceChar();
        try {
            p.RaiseError("Bad word");
            FAIL();
        } catch (const KV_AbstractTextStreamParserException &e) {
            EXPECT_EQ(Str(e.GetName()), "Error reading " + path);
            EXPECT_EQ(e.GetSourceLine(), 2);
            EXPECT_EQ(e.GetSourceColumn(), 2);
            EXPECT_EQ(Str(e.GetSourceFileName().GetPathName()), path);
            EXPECT_EQ(Str(e.GetSourceBuffer()), "one\ntwo");
        }
    }
    EXPECT_FALSE(DescribeFailure([&] {
                     Parser missing(KV_FileName(folder.ProgramPath("none.txt").c_str()), KV_String(), 0);
                 }).empty());
}
