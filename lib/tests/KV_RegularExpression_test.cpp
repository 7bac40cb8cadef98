/*
 * Runs wildcard patterns against fixed texts, mostly as tables whose rows each build a pattern and
 * compare one match or search with the expected result. Matching has to cover the whole text or
 * the given section, while searching looks for a stretch inside it and reports position and
 * length. The remaining tests cover quoting, malformed patterns, section bounds and how handles
 * share a compiled pattern.
 */
#include "KV_RegularExpression.h"

#include "KVTestSupport.h"

#include <gtest/gtest.h>

namespace {
constexpr uint32_t I = KV_RegularExpression_IgnoreCase;
constexpr uint32_t E = KV_RegularExpression_AllowEscapes;
} // namespace

// A comma separates alternatives and the blank after it is dropped, yet the blank inside "a b"
// counts. "a," therefore has an empty second alternative and accepts "" as well as "a". In
// brackets, reversed bounds still form a range, so "[z-a]" takes "m", and a hyphen that cannot
// join two bounds is literal: "[a-c-e]" takes "-" and "e" but not "d". "[]" accepts no character,
// "[^]" any single one.
TEST(KV_RegularExpression, MatchTable) {
    const struct {
        const char *Pattern;
        // Without E a backslash is an ordinary character, so "a\b" matches itself. With E it makes
        // the next character literal, and one at the very end adds nothing: "ab\" matches "ab".
        uint32_t Options;
        const char *Text;
        bool Matches;
    } cases[] = {
        {"*.txt", I, "README.TXT", true},
        {"*.txt", I, "a.txt.bak", false},
        {"*.txt", 0, "README.TXT", false},
        {"*", 0, "", true},
        {"*", 0, "anything at all", true},
        {"a?c", 0, "abc", true},
        {"a?c", 0, "ac", false},
        {"a??", 0, "abc", true},
        {"a??", 0, "ab", false},
        {"a??", 0, "abcd", false},
        {"a*b*c", 0, "axxbyyc", true},
        {"a**c", 0, "ac", true},
        {"a*b*c", 0, "axxbyy", false},
        {"*.bak, *.tmp", 0, "x.tmp", true},
        {"*.bak, *.tmp", 0, "x.bak", true},
        {"*.bak, *.tmp", 0, "x.txt", false},
        {"a,", 0, "a", true},
        {"a,", 0, "", true},
        {"a,", 0, "b", false},
        {"a b", 0, "a b", true},
        {"[a-c]x", 0, "bx", true},
        {"[a-c]x", 0, "dx", false},
        {"[A-C]x", I, "bX", true},
        {"[z-a]", 0, "m", true},
        {"[^0-9]", 0, "5", false},
        {"[^0-9]", 0, "x", true},
        {"[]", 0, "a", false},
        {"[]", 0, "", false},
        {"[^]", 0, "\xE9", true},
        {"[^]", 0, "", false},
        {"[-a]", 0, "-", true},
        {"[-a]", 0, "a", true},
        {"[-a]", 0, "b", false},
        {"[a-c-e]", 0, "-", true},
        {"[a-c-e]", 0, "d", false},
        {"[a-c-e]", 0, "e", true},
        {"a]", 0, "a]", true},
        {"a\\b", 0, "a\\b", true},
        {"a\\,b", E, "a,b", true},
        {"a\\,b", E, "a", false},
        {"\\*", E, "*", true},
        {"\\*", E, "x", false},
        {"ab\\", E, "ab", true},
        {"x\\?y*", E, "x?yz", true},
        {"x\\?y*", E, "xzyz", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KV_MakeSimpleRegularExpression(c.Pattern, c.Options).Match(c.Text), c.Matches)
            << "'" << c.Pattern << "' on '" << c.Text << "'";
}

TEST(KV_RegularExpression, LiteralsAndQuoting) {
    EXPECT_TRUE(KV_MakeLiteralRegularExpression("a*b", 0).Match("a*b"));
    EXPECT_FALSE(KV_MakeLiteralRegularExpression("a*b", 0).Match("axb"));
    EXPECT_TRUE(KV_MakeLiteralRegularExpression("AbC", I).Match("aBc"));
    EXPECT_EQ(KV_QuoteSimpleRegularExpressionLiteral("a*b"), "a\\*b");
    EXPECT_EQ(KV_QuoteSimpleRegularExpressionLiteral("abc"), "abc");
    // Each of these characters has a meaning in a pattern: unquoted, "[x]" would be a class and
    // the comma would split the text into two alternatives. The quoted form reads back as the same
    // text only when escapes are allowed.
    const KV_String quoted = KV_QuoteSimpleRegularExpressionLiteral("[x],?\\");
    EXPECT_EQ(quoted, "\\[x\\]\\,\\?\\\\");
    EXPECT_TRUE(KV_MakeSimpleRegularExpression(quoted, E).Match("[x],?\\"));
}

TEST(KV_RegularExpression, UnclosedBracketThrows) {
    EXPECT_EQ(
        DescribeFailure([] { KV_MakeSimpleRegularExpression("ab[", 0); }),
        "No closing square bracket character in regular expression|The regular expression 'ab[' contains an "
        "opening square bracket character [ that does not have a matching closing square bracket character "
        "].");
    // The message quotes just the failing alternative, without the blank before it, not the whole
    // pattern list.
    EXPECT_NE(DescribeFailure([] { KV_MakeSimpleRegularExpression("x, [a", 0); }).find("'[a'"),
              std::string::npos);
}

TEST(KV_RegularExpression, Sections) {
    const KV_RegularExpression r = KV_MakeSimpleRegularExpression("b?d", 0);
    // The numbers are start and length: 1 and 3 select "bcd", while 1 and 4 select "bcde", which
    // has a character too many.
    EXPECT_TRUE(r.Match("abcde", 1, 3));
    EXPECT_FALSE(r.Match("abcde", 1, 4));
    // A start equal to the text length is valid as long as the section is empty.
    EXPECT_TRUE(KV_MakeSimpleRegularExpression("*", 0).Match("abc", 3, 0));
    // Without this action the failed assertion would not simply be logged, and the calls below
    // could not return false. Start 2 plus length 5 is 7, beyond the 3 characters of "abc".
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    EXPECT_FALSE(r.Match("abc", 2, 5));
    EXPECT_FALSE(r.Find("abc", 0, -1, 2).Found);
    EXPECT_NE(log.Text().find("0 <= SectionStart and (SectionStart + SectionLength) <= S.GetLength()"),
              std::string::npos);
}

// A forward search takes the leftmost start and the longest match there: "a*c" in "xxabcabc yy"
// gives start 2, length 6. A backward search takes the last start that matches, even if an earlier
// one gives more text. Empty matches do not count, so "*" skips the empty first line and fails on
// "".
TEST(KV_RegularExpression, FindTable) {
    // Whole-word search treats the underscore as part of a word, which rules out the "cat" in
    // "cat_1". A match may contain a line break only with the across-lines option.
    constexpr uint32_t W = KV_RegularExpression_FindWholeWord, B = KV_RegularExpression_FindBackward,
                       A = KV_RegularExpression_FindAcrossLines;
    const struct {
        const char *Pattern;
        const char *Text;
        uint32_t FindOptions;
        bool Found;
        // Start is zero-based from the beginning of the whole text, not of the line it falls in.
        int32_t Start, Length;
    } cases[] = {
        {"cat", "concat cat", W, true, 7, 3},
        {"cat", "concat cat", 0, true, 3, 3},
        {"cat", "concat cat", B, true, 7, 3},
        {"x?", "ax1\nbx2x3\n", B, true, 7, 2},
        {"x?", "ax1\nbx2x3\n", 0, true, 1, 2},
        {"*", "\nabc\r\nd", 0, true, 1, 3},
        {"*", "", 0, false, 0, 0},
        {"c\nd", "abc\ndef", 0, false, 0, 0},
        {"c\nd", "abc\ndef", A, true, 2, 3},
        {"a*c", "xxabcabc yy", 0, true, 2, 6},
        {"cat", "cat_1 cat", W, true, 6, 3},
        {"c?t", "c t", W, false, 0, 0},
        {"QQ", "aqqa", 0, false, 0, 0},
        {"*b", "ab\r", 0, true, 0, 2},
        {"*b", "ab\r\nxb", B, true, 5, 1}, // the last start position that matches
    };
    for (const auto &c : cases) {
        const KV_RegularExpression::FindResultType r =
            KV_MakeSimpleRegularExpression(c.Pattern, 0).Find(c.Text, c.FindOptions);
        EXPECT_EQ(r.Found, c.Found) << c.Pattern << " in " << c.Text;
        // Rows that expect no match hold zeros here, which are not compared.
        if (r.Found && c.Found) {
            EXPECT_EQ(r.Start, c.Start) << c.Pattern << " in " << c.Text;
            EXPECT_EQ(r.Length, c.Length) << c.Pattern << " in " << c.Text;
        }
    }
    const KV_RegularExpression::FindResultType r = KV_MakeSimpleRegularExpression("QQ", I).Find("aqqa");
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(r.Start, 1);
}

TEST(KV_RegularExpression, HandlesAndDefaults) {
    const KV_RegularExpression none;
    EXPECT_FALSE(none.Match(""));
    EXPECT_FALSE(none.Match("a"));
    EXPECT_FALSE(none.Find("abc").Found);
    const KV_RegularExpression a = KV_MakeSimpleRegularExpression("x*", 0);
    const KV_RegularExpression b = KV_MakeSimpleRegularExpression("x*", 0);
    // Equality is about sharing one reference, not about equal pattern text.
    EXPECT_TRUE(a != b);
    KV_RegularExpression c(a);
    EXPECT_TRUE(c == a);
    c = b;
    EXPECT_TRUE(c == b);
    // Self-assignment must not release the reference that the handle still needs.
    c = c;
    EXPECT_TRUE(c.Match("xyz"));
    // The holders are b and c, since c gave up its share in the other pattern when it was
    // reassigned.
    EXPECT_EQ(b.GetReference()->ReferenceCount, 2);
    // A reference built from null differs from a handle without one: it matches the empty text,
    // which the default handle refuses.
    const KV_RegularExpression empty(new KV_RegularExpressionReference(nullptr));
    EXPECT_TRUE(empty.Match(""));
    EXPECT_FALSE(empty.Match("a"));
}
