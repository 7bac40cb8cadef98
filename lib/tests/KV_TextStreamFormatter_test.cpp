/*
 * Writes values to a string stream under various formats and compares the text exactly. Formats
 * arrive in two ways, as a short specification through KV_SetFormat or as single attributes sent
 * to the stream, and both change state that stays set for later values. The later tests follow
 * that state: what a value must leave unchanged, and what push, pop and reset do to it.
 */
#include "KV_TextStreamFormatter.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"
#include "KV_SetFormat.h"
#include "KV_StringStream.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds a new stream for each value, so no format can carry over from one check to the next.
template <class T> std::string Written(const T &value, const char *spec = "") {
    KV_StringStream s(0);
    s << KV_SetFormat(spec) << value;
    return Str(s);
}

} // namespace

TEST(KV_TextStreamFormatter, StringsAreShapedByWidthAndJustification) {
    KV_StringStream s(0);
    // The width stays in force for the strings that follow but does not touch the "|" written as a
    // C string. When centred, the odd blank goes to the left, and a text longer than the width is
    // written whole.
    s << KV_TextFormatterAttributeType_Width(5) << KV_String("ab") << "|";
    s << KV_TextFormatterAttributeType_Justification(1) << KV_String("ab") << "|";
    s << KV_TextFormatterAttributeType_Justification(2) << KV_String("ab") << "|";
    s << KV_String("1234567") << "|"
      << "ab" << 'a';
    EXPECT_EQ(Str(s), "   ab|ab   |  ab |1234567|aba");
}

TEST(KV_TextStreamFormatter, Integers) {
    // The fill goes in front of the sign, not between sign and digits.
    EXPECT_EQ(Written(-5, "[Width=4][PadChar=0]"), "00-5");
    EXPECT_EQ(Written(255, "H"), "ff");
    // Hexadecimal shows the bits of the value's own type: 8 digits for an int, 16 for a long long.
    EXPECT_EQ(Written(-1, "H"), "ffffffff");
    EXPECT_EQ(Written(-1LL, "H"), "ffffffffffffffff");
    EXPECT_EQ(Written(5, "B"), "101");
    EXPECT_EQ(Written(1234567, ","), "1,234,567");
    EXPECT_EQ(Written(-123456, ","), "-123,456");
    EXPECT_EQ(Written(123, ","), "123");
    // Grouping applies to decimal output and is ignored in hexadecimal.
    EXPECT_EQ(Written(1234567, ",H"), "12d687");
    EXPECT_EQ(Written(4294967295u), "4294967295");
    EXPECT_EQ(Written(static_cast<unsigned char>(200)), "200");
    EXPECT_EQ(Written(static_cast<signed char>(-3)), "-3");
    // Written as a subtraction because the positive number does not fit a long long. For the same
    // reason the formatter cannot get its digits by simply negating the value.
    EXPECT_EQ(Written(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(Written(18446744073709551615ULL), "18446744073709551615");
}

TEST(KV_TextStreamFormatter, DoublesWithDefaults) {
    // Six significant digits by default: 999999 still fits, while 1e6 needs a seventh and switches
    // to an exponent. On the small side 0.001 stays plain and 0.0001 does not. Negative zero loses
    // its sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {{3.14159265, "3.14159"}, {100, "100"},           {0.5, "0.5"},   {0.001, "0.001"},
                 {0.0001, "1E-4"},        {1234567, "1.23457E6"}, {0, "0"},       {-0.0, "0"},
                 {999999, "999999"},      {1e6, "1E6"},           {-2.5, "-2.5"}, {123456, "123456"}};
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.value), c.text) << c.value;
}

TEST(KV_TextStreamFormatter, DoublesWithDigitsPastThePoint) {
    // Here the digits count from the point and zeros are kept. A negative value rounded to zero
    // keeps its sign: -0.001 gives -0.00.
    const struct {
        double value;
        const char *text;
    } cases[] = {{2, "2.00"},     {3.14159, "3.14"}, {1234.5, "1234.50"},
                 {0.001, "0.00"}, {-0.001, "-0.00"}, {0.5, "0.50"}};
    for (const auto &c : cases)
        EXPECT_EQ(Written(c.value, "2"), c.text) << c.value;
    EXPECT_EQ(Written(1234567.891, "2,"), "1,234,567.89");
    EXPECT_EQ(Written(0.004, "0"), "0");
    KV_StringStream s(0);
    // Gives "0" where the specification "2" gives "0.00" for the same value, so that specification
    // is not mere shorthand for these three attributes.
    s << KV_TextFormatterAttributeType_Precision(2) << KV_TextFormatterAttributeType_PrecisionOrigin(0)
      << KV_TextFormatterAttributeType_ShowExponent(1) << 0.001;
    EXPECT_EQ(Str(s), "0");
}

TEST(KV_TextStreamFormatter, ExponentForms) {
    // A fixed exponent width brings a sign and leading zeros, 4 becoming +004; without it the
    // exponent is as short as E0.
    EXPECT_EQ(Written(12345.678, "E[ExponentDigitsWidth=3]"), "1.23457E+004");
    EXPECT_EQ(Written(0.00012345, "E[ExponentDigitsWidth=3]"), "1.2345E-004");
    EXPECT_EQ(Written(5.0, "[ShowPlus=Yes]"), "+5");
    // The plus sign is for floating-point values; integers ignore the setting.
    EXPECT_EQ(Written(5, "[ShowPlus=Yes]"), "5");
    EXPECT_EQ(Written(1e10, "E[ShowPlus=Yes][ExponentSymbol=e]"), "+1e+10");
    EXPECT_EQ(Written(2.0, "E[ShowTrailingPoint=Yes]"), "2.E0");
}

TEST(KV_TextStreamFormatter, SpecialValues) {
    EXPECT_EQ(Written(std::numeric_limits<double>::quiet_NaN(), "5"), "NAN");
    EXPECT_EQ(Written(-std::numeric_limits<double>::infinity()), "-INF");
    // Infinity carries its plus sign without ShowPlus, and the width still applies.
    EXPECT_EQ(Written(std::numeric_limits<double>::infinity(), "[Width=6]"), "  +INF");
}

TEST(KV_TextStreamFormatter, BooleansAndPointers) {
    EXPECT_EQ(Written(true), "True");
    EXPECT_EQ(Written(false), "False");
    EXPECT_EQ(Written(true, "[Width=6]"), "  True");
    KV_StringStream s(0);
    // The pointer is written in hexadecimal and the 10 after it in decimal: a pointer must not
    // leave its base behind in the stream.
    s << reinterpret_cast<const void *>(uintptr_t(0xABCDEF12)) << " " << 10;
    EXPECT_EQ(Str(s), "abcdef12 10");
    EXPECT_EQ(s.Get<KV_TextFormatterAttributeType_Base>(), 10);
}

TEST(KV_TextStreamFormatter, StatesPushAndPop) {
    KV_StringStream s(0);
    // Pop brings back the width from before the push, so "b" is written without padding.
    s << KV_Push << KV_TextFormatterAttributeType_Width(8) << KV_String("a") << KV_Pop << KV_String("b");
    EXPECT_EQ(Str(s), "       ab");
    EXPECT_TRUE(s.StateStackEmpty());

    KV_StringStream t(0);
    t << KV_TextFormatterAttributeType_Width(4) << KV_Push;
    t << KV_TextFormatterAttributeType_Width(9) << KV_TextFormatterAttributeType_Base(16)
      << KV_TextFormatterAttributeType_PadChar('0')
      << KV_TextFormatterAttributeType_TrueSymbol(KV_String("yes"))
      << KV_TextFormatterAttributeType_GroupSize(3);
    // Resets to the built-in defaults, not to the pushed state: the width becomes 0, not 4. The
    // saved state stays on the stack, and the pop below brings the 4 back.
    t << KV_SetStateToDefault;
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_Width>(), 0);
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_Base>(), 10);
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_PadChar>(), ' ');
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_TrueSymbol>(), "True");
    t << KV_Pop;
    EXPECT_EQ(t.Get<KV_TextFormatterAttributeType_Width>(), 4);
}

TEST(KV_TextStreamFormatter, MisuseIsAsserted) {
    KV_StringStream s(0);
    EXPECT_THROW(s.PopState(), KV_Exception);
    s.PushState();
    // The stream still has a pushed state here, and copying it is refused.
    EXPECT_THROW(KV_TextStreamFormatter copy(s), KV_Exception);
}

TEST(KV_TextStreamFormatter, LineEnds) {
    KV_StringStream s(0);
    s << "a" << nl << "b" << crlf;
    EXPECT_EQ(Str(s), "a\nb\r\n");
}
