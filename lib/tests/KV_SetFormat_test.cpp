/*
 * Streams a format specification and then a value into a text stream, and checks either the text
 * produced or the attributes left on the stream. Specifications mix single letters, digit counts
 * and bracketed name=value options, and they change the stream's state, so later specifications
 * build on earlier ones.
 */
#include "KV_SetFormat.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

namespace {
template <class T> std::string Written(const char *spec, const T &value) {
    KV_StringStream s(0);
    s << KV_SetFormat(spec) << value;
    return Str(s);
}
} // namespace

// Option names ignore case, and width counts the whole text: "1,234,567" has 9 characters, so
// width 13 adds 4 blanks.
TEST(KV_SetFormat, SpecsShapeValues) {
    EXPECT_EQ(Written("H[PadChar=0][Width=8]", 255), "000000ff");
    EXPECT_EQ(Written("2-e[width=9]", 3.14159), "     3.14");
    EXPECT_EQ(Written(",r[width=13]", 1234567), "    1,234,567");
    EXPECT_EQ(Written("[ShowPlus=Yes]", 5.0), "+5");
    EXPECT_EQ(Written("[ShowPlus=no]", 5.0), "5");
    EXPECT_EQ(Written("[ShowPlus=0]", 5.0), "5");
    // A blank value switches the option on, unlike "no" and "0".
    EXPECT_EQ(Written("[ShowPlus= ]", 5.0), "+5");
    EXPECT_EQ(Written("3E", 1234.5678), "1234.568");
    EXPECT_EQ(Written("W5R", 7), "    7");
    // W without digits leaves the width alone.
    EXPECT_EQ(Written("WR", 7), "7");
    EXPECT_EQ(Written("L[Width=4]", 7), "7   ");
    EXPECT_EQ(Written("C[Width=5]", 7), "  7  ");
    // The character right after the equals sign is the pad character, even when it is a closing
    // bracket.
    EXPECT_EQ(Written("[PadChar=]][Width=3]", 1), "]]1");
    EXPECT_EQ(Written("O", 8), "10");
    EXPECT_EQ(Written("[Base=36]", 35), "z");
    EXPECT_EQ(Written("#3", 1234.5678), "1230");
    EXPECT_EQ(Written("#3", 12345678.9), "1.23E7");
    // An unclosed bracket is ignored without an error, while the 12 digits before it still apply.
    EXPECT_EQ(Written("12[Width=", 1.0), "1.000000000000");
    EXPECT_EQ(Written("12[Width", 1.0), "1.000000000000");
}

TEST(KV_SetFormat, DigitCountIsAppliedLast) {
    KV_StringStream s(0);
    s << KV_SetFormat("#6[ShowExponent=Never]");
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_ShowExponent>(), 2);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_PrecisionOrigin>(), 1);
    KV_StringStream t(0);
    t << KV_SetFormat("8.3");
    // Of the two digit counts the later one stays, counted from the decimal point (origin 0).
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_Precision>(), 3);
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_PrecisionOrigin>(), 0);
}

TEST(KV_SetFormat, OutOfRangeValuesChangeNothing) {
    KV_StringStream s(0);
    // Bases 1 and 37 lie just outside the accepted range. Each refused value leaves the stream's
    // default in place, and unknown words are skipped without throwing.
    s << KV_SetFormat(
        "[BASE=1][Base=37][PRECISION=33][WIDTH=-1][PrecisionOrigin=sideways][ShowExponent=maybe]");
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Base>(), 10);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Precision>(), 6);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Width>(), 0);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_PrecisionOrigin>(), 1);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_ShowExponent>(), 2);
    s << KV_SetFormat("[PrecisionOrigin= decimalpoint ][ShowExponent=always]");
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_PrecisionOrigin>(), 0);
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_ShowExponent>(), 0);
}

TEST(KV_SetFormat, ABadBracketedNumberThrowsAfterEarlierPartsTookEffect) {
    KV_StringStream s(0);
    EXPECT_THROW(s << KV_SetFormat("H[Width=abc]"), KV_Exception);
    // Parts are applied from left to right, so H has already set base 16 when the width fails.
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Base>(), 16);
    // A blank after the number is an error, a blank before it is not.
    EXPECT_THROW(s << KV_SetFormat("[Width=5 ]"), KV_Exception);
    EXPECT_NO_THROW(s << KV_SetFormat("[Width= 5]"));
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Width>(), 5);
}
