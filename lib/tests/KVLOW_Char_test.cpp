/*
 * Pins the character class table, the character predicates and conversions, and the numeric limits
 * with their type names against literal values. The tests share no state and need no setup.
 */
#include "KVLOW_Char.h"

#include "KVLOW_NumericLimits.h"
#include "KV_Exception.h"
#include "KV_String.h"

#include <gtest/gtest.h>

TEST(KVLOW_Char, ClassWords) {
    const struct {
        // An int rather than a char, because code 200 would turn negative as a signed char and
        // index before the table.
        int code;
        uint32_t word;
    } cases[] = {{'E', 0x8009}, {'-', 0xA800}, {'_', 0x2400}, {0, 0x110},   {9, 0x120},
                 {200, 0x4000}, {'+', 0xA000}, {' ', 0x200},  {'a', 0xA},   {'g', 0x2},
                 {'5', 0x800C}, {127, 0x100},  {11, 0x100},   {'.', 0xB000}};
    for (const auto &c : cases)
        EXPECT_EQ(KVLOW_Char::ClassTable[c.code], c.word) << c.code;
    for (int i = 0; i < 256; ++i)
        EXPECT_NE(KVLOW_Char::ClassTable[i], 0u) << i;
}

TEST(KVLOW_Char, Predicates) {
    EXPECT_FALSE(KVLOW_Char::IsWhitespace(11));
    EXPECT_FALSE(KVLOW_Char::IsWhitespace(12));
    EXPECT_TRUE(KVLOW_Char::IsWhitespace(13));
    EXPECT_TRUE(KVLOW_Char::IsHexDigit('f'));
    EXPECT_FALSE(KVLOW_Char::IsHexDigit('g'));
}

TEST(KVLOW_Char, Conversions) {
    EXPECT_EQ(KVLOW_Char::ToUpperCase('\xE9'), '\xE9');
    // '[' is the code right after 'Z', so it catches a range test that runs one too far.
    EXPECT_EQ(KVLOW_Char::ToLowerCase('['), '[');
    EXPECT_EQ(KVLOW_Char::ToLowerCase('Q'), 'q');
    EXPECT_EQ(KVLOW_Char::GetCharName(16), "DLE");
    EXPECT_EQ(KVLOW_Char::GetCharName(9), "TAB");
    EXPECT_EQ(KVLOW_Char::GetCharName(13), "CR");
    EXPECT_EQ(KVLOW_Char::GetCharName(127), KV_String('\x7f'));
    EXPECT_EQ(KVLOW_Char::GetCharName(' '), " ");
    // A character that is no hex digit gives 0, the same as '0', so a caller has to ask IsHexDigit
    // to tell the two apart.
    EXPECT_EQ(KVLOW_Char::GetNumericValueOfHexDigitChar('g'), 0);
    EXPECT_EQ(KVLOW_Char::GetNumericValueOfHexDigitChar('0'), 0);
    EXPECT_EQ(KVLOW_Char::GetNumericValueOfHexDigitChar('B'), 11);
    EXPECT_EQ(KVLOW_Char::GetHexDigitFromNumericValue(10), 'A');
    EXPECT_THROW(KVLOW_Char::GetHexDigitFromNumericValue(16), KV_Exception);
    EXPECT_EQ(KVLOW_Char::CharToASCIICodeNumber('\xFF'), 255);
    // Only the low byte counts: 0x141 is 321, and 321 - 256 = 65, the code of 'A'.
    EXPECT_EQ(KVLOW_Char::ASCIICodeNumberToChar(0x141), 'A');
}

TEST(KVLOW_NumericLimits, ValuesAndNames) {
    // MinValue is the most negative value, unlike min() of std::numeric_limits, whose counterpart
    // here is TinyValue.
    EXPECT_LT(KVLOW_NumericLimits<float>::MinValue(), 0);
    EXPECT_EQ(KVLOW_NumericLimits<float>::MaxValue(), 3.4028235e38f);
    EXPECT_EQ(KVLOW_NumericLimits<float>::TinyValue(), 1.1754944e-38f);
    EXPECT_EQ(KVLOW_NumericLimits<double>::MinValue(), -1.7976931348623157e308);
    EXPECT_EQ(KVLOW_NumericLimits<double>::Epsilon(), 2.220446049250313e-16);
    EXPECT_STREQ(KVLOW_NumericLimits<short>::Name(), "short int");
    EXPECT_STREQ(KVLOW_NumericLimits<KVLOW_UnsignedLong>::Name(), "unsigned long int");
}
