// The text edit buffer: line tables of texts with empty lines and trailing line feeds, the
// conversion between character index and line and column across line ends, replacements that
// split and join lines, and queries outside the text that report and read nothing.

#include "KVF_TextEditBuffer.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pos = KVF_TextEditLineColumnIndexType;

// Sets texts in a buffer and checks its lines, the index at which each line starts and the mapping
// between an index and a line and column. Lines reads the whole line table back through the public
// queries, so the tests can compare it with a plain list after SetText or Replace. The tests of
// queries outside the text switch the assertion action, which is shared state, first to throwing
// and then to ignoring, and have to put the old one back.
std::vector<std::string> Lines(const KVF_TextEditBuffer &b) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < b.GetNumLines(); ++i)
        out.emplace_back(b.GetLine(i).GetCharPtr(), size_t(b.GetLineLength(i)));
    return out;
}

TEST(KVF_TextEditBuffer, LineTablesOfTexts) {
    struct Case {
        const char *text;
        std::vector<std::string> lines;
        // A text has one line more than it has line feeds, and a line starts one past the feed
        // before it: in "one\ntwo\n\nfour" the feeds are at 3, 7 and 8, so the lines start at 0,
        // 4, 8 and 9.
        std::vector<int32_t> firstIndices;
    } cases[] = {
        {"", {""}, {0}},
        {"ab", {"ab"}, {0}},
        {"ab\n", {"ab", ""}, {0, 3}},
        {"\n\n", {"", "", ""}, {0, 1, 2}},
        {"one\ntwo\n\nfour", {"one", "two", "", "four"}, {0, 4, 8, 9}},
    };
    for (const Case &c : cases) {
        KVF_TextEditBuffer b;
        b.SetText(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lines(b), c.lines);
        // The loop indexes firstIndices by line number, so a wrong count has to end the test here.
        ASSERT_EQ(b.GetNumLines(), int32_t(c.firstIndices.size()));
        for (int32_t i = 0; i < b.GetNumLines(); ++i) {
            EXPECT_EQ(b.GetFirstCharacterIndex(i), c.firstIndices[size_t(i)]);
            // The pointer leads into the buffer's own text; for the empty last line of "ab\n" it
            // is the position just past the final line feed.
            EXPECT_EQ(b.GetFirstCharacterPointer(i), b.GetText().GetCharPtr() + c.firstIndices[size_t(i)]);
        }
    }
}

TEST(KVF_TextEditBuffer, NewBufferHoldsOneEmptyLine) {
    KVF_TextEditBuffer b;
    EXPECT_EQ(b.GetNumLines(), 1);
    EXPECT_EQ(b.GetLineLength(0), 0);
    EXPECT_EQ(b.GetLineColumnIndex(0), (Pos{0, 0}));
    EXPECT_FALSE(b.Modified);
}

TEST(KVF_TextEditBuffer, IndexToLineColumnAndBack) {
    KVF_TextEditBuffer b;
    b.SetText("ab\n\ncde\nf");
    // index: line, column
    struct Case {
        int32_t index;
        Pos pos;
    } cases[] = {
        {0, {0, 0}}, {2, {0, 2}}, // the line feed ends the line before it
        {3, {1, 0}}, {4, {2, 0}}, {6, {2, 2}}, {7, {2, 3}}, {8, {3, 0}}, {9, {3, 1}}, // the text's end
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(b.GetLineColumnIndex(c.index), c.pos);
        EXPECT_EQ(b.GetCharacterIndex(c.pos), c.index);
    }
    EXPECT_EQ(b.GetCharacter(2, 1), 'd');
}

TEST(KVF_TextEditBuffer, ReplaceSplitsAndJoinsLines) {
    struct Case {
        const char *text;
        int32_t start, length;
        const char *newText;
        std::vector<std::string> lines;
    } cases[] = {
        {"abc", 1, 1, "x\ny", {"ax", "yc"}},      {"ab\ncd", 2, 1, "", {"abcd"}},
        {"ab\ncd", 0, 0, "\n", {"", "ab", "cd"}}, {"a\nb\nc", 0, 5, "z", {"z"}},
        {"ab", 2, 0, "\n\n", {"ab", "", ""}},
    };
    for (const Case &c : cases) {
        KVF_TextEditBuffer b;
        b.SetText(c.text);
        // Cleared after SetText so that the flag checked below can come only from Replace.
        b.Modified = false;
        b.Replace(c.start, c.length, c.newText);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Lines(b), c.lines);
        EXPECT_TRUE(b.Modified);
    }
}

TEST(KVF_TextEditBuffer, EmptyReplacementStillCountsAsAChange) {
    KVF_TextEditBuffer b;
    b.SetText("a\nb");
    b.Modified = false;
    b.Replace(1, 0, "");
    EXPECT_TRUE(b.Modified);
    EXPECT_EQ(Lines(b), (std::vector<std::string>{"a", "b"}));
    // The line table still fits the text: "b" follows the feed at index 1.
    EXPECT_EQ(b.GetFirstCharacterPointer(1), b.GetText().GetCharPtr() + 2);
}

// The buffer keeps its own copy: changing the caller's string afterwards leaves it alone.
TEST(KVF_TextEditBuffer, TextIsACopy) {
    KV_String text("ab\ncd");
    KVF_TextEditBuffer b;
    b.SetText(text);
    text.Replace(0, 5, "z", 1);
    EXPECT_EQ(Lines(b), (std::vector<std::string>{"ab", "cd"}));
}

class KVF_TextEditBufferChecks : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before it is changed, since TearDown puts this value back for the tests that
        // follow.
        Saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        Buffer.SetText("ab\ncd");
    }
    void TearDown() override { KV_SetBadAssertAction(Saved); }
    KV_BadAssertActionType Saved{};
    KVF_TextEditBuffer Buffer;
};

TEST_F(KVF_TextEditBufferChecks, QueriesOutsideTheTextReportTheirCondition) {
    // Returns the exception's text, or an empty string if nothing was thrown; the search then
    // finds nothing and the expectation fails.
    auto message = [](auto &&f) -> std::string {
        try {
            f();
        } catch (const KV_Exception &e) {
            return e.GetNameAndDescription().GetCharPtr();
        }
        return "";
    };
    EXPECT_NE(message([&] { Buffer.GetLine(2); }).find("(0 <= LineIndex) and (LineIndex < NumLines)"),
              std::string::npos);
    EXPECT_NE(message([&] { Buffer.GetLineLength(-1); }).find("(0 <= LineIndex) and (LineIndex < NumLines)"),
              std::string::npos);
    // Column 2 of "ab" is its line feed, a valid place for the index conversions but not a
    // character of the line.
    EXPECT_NE(message([&] { Buffer.GetCharacter(0, 2); }).find("ColumnIndex < GetLineLength (LineIndex)"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  // The text has five characters, so index 5 is its end and still allowed, and 6
                  // is the first one outside.
                  Buffer.GetLineColumnIndex(6);
              }).find("(0 <= CharacterIndex) and (CharacterIndex <= Text.GetLength())"),
              std::string::npos);
    EXPECT_NE(message([&] {
                  Buffer.GetCharacterIndex(Pos{2, 0});
              }).find("LineColumnIndex.Line < NumLines"),
              std::string::npos);
    EXPECT_NE(message([&] { Buffer.GetFirstCharacterIndex(2); }).find("LineIndex < NumLines"),
              std::string::npos);
}

// With an assertion action that continues, queries outside the text read nothing outside it.
TEST(KVF_TextEditBuffer, QueriesOutsideTheTextReadNothing) {
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    // The checks below are EXPECTs, which carry on after a failure, so the restoring call at the
    // end is still reached.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    KVF_TextEditBuffer b;
    b.SetText("ab\ncd");
    EXPECT_EQ(b.GetCharacter(0, 2), '\0');
    EXPECT_EQ(b.GetCharacter(1, 7), '\0');
    EXPECT_EQ(b.GetLineColumnIndex(99), (Pos{1, 2}));
    EXPECT_EQ(b.GetLineLength(5), 0);
    EXPECT_EQ(b.GetLineLength(-1), 0);
    EXPECT_EQ(b.GetLine(2).GetLength(), 0);
    EXPECT_EQ(b.GetFirstCharacterIndex(-4), 0);
    // A line number past the end gives the start of the last line, and a negative one the start of
    // the first.
    EXPECT_EQ(b.GetFirstCharacterIndex(9), 3);
    EXPECT_EQ(b.GetCharacterIndex(Pos{7, 1}), 4);
    KV_SetBadAssertAction(saved);
}

} // namespace
