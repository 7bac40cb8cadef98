/*
 * Checks conversion in both directions: values to text under a format specification, and text back
 * to numbers and pointers. Failures are reported in two ways, by an exception whose name and
 * message are compared, or by an error flag with a fixed return value. Numbers that are too large
 * are a separate case, either clamped to the nearest value or refused. The last tests convert
 * thousands of doubles to text and back and compare the parser with strtod.
 */
#include "KV_ToString.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace KV_StringSubs;

namespace {} // namespace

TEST(KV_ToString, ValuesOfEveryType) {
    EXPECT_EQ(KV_ToString('x'), "x");
    EXPECT_EQ(KV_ToString(static_cast<short>(-12)), "-12");
    EXPECT_EQ(KV_ToString(int32_t(255), "H[PadChar=0][Width=8]"), "000000ff");
    EXPECT_EQ(KV_ToString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(KV_ToString(12345678901LL, ","), "12,345,678,901");
    EXPECT_EQ(KV_ToString(true), "True");
    EXPECT_EQ(KV_ToString(KV_String("ab"), "[Width=4]"), "  ab");
    EXPECT_EQ(KV_ToString(2.5, "3"), "2.500");
    // Widening 0.1f to double does not give the double 0.1, so the expected text comes from the
    // same widened value. 1.25 below is exact in both types.
    EXPECT_EQ(KV_ToString(0.1f, "#6"), KV_ToString(static_cast<double>(0.1f), "#6"));
    EXPECT_EQ(KV_ToString(1.25f), KV_ToString(1.25));
}

TEST(KV_StringSubs, StringToInt32) {
    // A blank in front is accepted; one behind, as in "12 " below, is an error.
    EXPECT_EQ(StringToInt32(KV_String(" 12")), 12);
    EXPECT_EQ(StringToInt32(KV_String("-7")), -7);
    EXPECT_EQ(StringToInt32(KV_String("0x1A"), 16), 26);
    EXPECT_EQ(StringToInt32(KV_String("ff"), 16), 255);
    // The length ends the number, so the digits after the third are not read.
    EXPECT_EQ(StringToInt32("123456", 3), 123);
    for (const char *bad : {"12 ", "", "1A", "abc", "1.5"})
        EXPECT_THROW(StringToInt32(KV_String(bad)), KV_Exception) << bad;
    EXPECT_EQ(DescribeFailure([] { StringToInt32(KV_String("1A")); }),
              "Cannot recognize number|The text '1A' cannot be recognized as an integer.");
    // The message quotes the two characters that were passed, not the rest of the buffer.
    EXPECT_EQ(DescribeFailure([] { StringToInt32("1x345", 2, 10); }),
              "Cannot recognize number|The text '1x' cannot be recognized as an integer.");
    bool error = false;
    // -9999 is also a valid number, so only the flag tells a failure from a result.
    EXPECT_EQ(StringToInt32(KV_String("abc"), error), -9999);
    EXPECT_TRUE(error);
    // The flag is still true from the call before, and success has to clear it.
    EXPECT_EQ(StringToInt32(KV_String("42"), error), 42);
    EXPECT_FALSE(error);
    // Too large for 32 bits: the nearest 32-bit value, or an error where saturation is refused.
    const struct {
        const char *Text;
        int32_t Base, Saturated;
    } big[] = {{"2147483648", 10, INT32_MAX},
               {"-2147483649", 10, INT32_MIN},
               {"99999999999999999999", 10, INT32_MAX},
               {"0x80000000", 16, INT32_MAX}};
    // The first two texts lie one step outside the range. The last is 2147483648 in hexadecimal
    // and must give INT32_MAX, not wrap to a negative number.
    for (const auto &c : big) {
        const int32_t n = static_cast<int32_t>(std::strlen(c.Text));
        EXPECT_EQ(StringToInt32(KV_String(c.Text), c.Base), c.Saturated) << c.Text;
        EXPECT_EQ(StringToInt32(c.Text, n, error, c.Base), c.Saturated) << c.Text;
        // Clamping to the limit does not count as an error here.
        EXPECT_FALSE(error) << c.Text;
        const std::string outOfRange = "Number out of range|The number '" + std::string(c.Text) +
                                       "' does not fit in a 32-bit integer: the value must be between "
                                       "-2147483648 and 2147483647.";
        EXPECT_EQ(DescribeFailure([&] { StringToInt32WithoutSaturation(c.Text, n, c.Base); }), outOfRange);
        EXPECT_EQ(DescribeFailure([&] { StringToInt32WithoutSaturation(KV_String(c.Text), c.Base); }),
                  outOfRange);
    }
    // The limits themselves fit and must not be refused. The lengths 10 and 11 cover all the
    // characters, including the minus sign.
    EXPECT_EQ(StringToInt32WithoutSaturation("2147483647", 10), INT32_MAX);
    EXPECT_EQ(StringToInt32WithoutSaturation("-2147483648", 11), INT32_MIN);
    // Malformed text keeps its own error even where clamping is refused.
    EXPECT_EQ(DescribeFailure([] { StringToInt32WithoutSaturation("1A", 2); }),
              "Cannot recognize number|The text '1A' cannot be recognized as an integer.");
    // Twenty nines are clamped above, but 300 digits count as unrecognizable: very long texts are
    // refused whatever their value.
    const KV_String longText('1', 300);
    EXPECT_EQ(StringToInt32(longText, error), -9999);
    EXPECT_TRUE(error);
}

TEST(KV_StringSubs, StringToDouble) {
    EXPECT_EQ(StringToDouble(KV_String("1.5e3")), 1500.0);
    EXPECT_EQ(StringToDouble(KV_String(" -0.25")), -0.25);
    EXPECT_THROW(StringToDouble(KV_String("1.5 ")), KV_Exception);
    EXPECT_EQ(DescribeFailure([] { StringToDouble(KV_String("x")); }),
              "Cannot recognize number|The text 'x' cannot be recognized as a floating-point number.");
    bool error = false;
    // An exponent without digits spoils the whole text; the 1 before it is not returned. As with
    // integers, the flag is what to test, not the value.
    EXPECT_EQ(StringToDouble(KV_String("1e"), error), -9.9e29);
    EXPECT_TRUE(error);
    EXPECT_EQ(StringToDouble("2.5xyz", 3, error), 2.5);
    EXPECT_FALSE(error);
}

TEST(KV_StringSubs, StringToInt64) {
    EXPECT_EQ(StringToInt64(KV_String("-42")), -42);
    EXPECT_EQ(StringToInt64(KV_String("9223372036854775807")), INT64_MAX);
    // Stricter than StringToInt32(), which takes a leading blank: here " 1" and "+42" are refused.
    for (const char *bad : {"-", "+42", "", " 1", "12a"}) {
        EXPECT_THROW(StringToInt64(KV_String(bad)), KV_Exception) << bad;
        EXPECT_THROW(StringToInt64WithoutSaturation(KV_String(bad)), KV_Exception) << bad;
    }
    // Beyond 64 bits: the nearest value, or an error where saturation is refused.
    EXPECT_EQ(StringToInt64(KV_String("9223372036854775808")), INT64_MAX);
    // The lowest value is one step further from zero than the highest, so it cannot be read as a
    // positive 64-bit number and then negated.
    EXPECT_EQ(StringToInt64WithoutSaturation(KV_String("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(DescribeFailure([] { StringToInt64WithoutSaturation(KV_String("-9223372036854775809")); }),
              "Number out of range|The number '-9223372036854775809' does not fit in a 64-bit integer: the "
              "value must be between -9223372036854775808 and 9223372036854775807.");
}

TEST(KV_StringSubs, HexConversions) {
    EXPECT_EQ(HexStringToUInt32(KV_String("FFFFFFFF")), 4294967295u);
    EXPECT_EQ(HexStringToUInt32(KV_String("00aB")), 0xABu);
    // Nine digits exceed 32 bits. Hexadecimal input is refused there, not clamped as decimal input
    // is.
    EXPECT_THROW(HexStringToUInt32(KV_String("123456789")), KV_Exception);
    EXPECT_THROW(HexStringToUInt32(KV_String("")), KV_Exception);
    bool error = false;
    // 0 is an ordinary result as well, so the flag must be checked.
    EXPECT_EQ(HexStringToUInt32("0g", 2, error), 0u);
    EXPECT_TRUE(error);
    EXPECT_EQ(
        DescribeFailure([] { HexStringToUInt32(KV_String("0g")); }),
        "Cannot recognize number|The text '0g' cannot be recognized as an unsigned integer specified in "
        "hexadecimal notation.");
    EXPECT_EQ(HexStringToUInt64(KV_String("ffffffffffffffff")), UINT64_MAX);
    // This is 2^64, one more than the largest value, which the line above accepts.
    EXPECT_THROW(HexStringToUInt64(KV_String("10000000000000000")), KV_Exception);
}

TEST(KV_StringSubs, Pointers) {
    int object = 0;
    const KV_String text = PointerToString(&object);
    EXPECT_EQ(StringToPointer(text), &object);
    EXPECT_EQ(DescribeFailure([] { StringToPointer(KV_String()); }),
              "Cannot recognize pointer|The text '' cannot be recognized as pointer.");
    EXPECT_THROW(StringToPointer(KV_String("12z")), KV_Exception);
}

// Every file format of the system writes doubles as text and reads them back: seventeen
// significant digits must bring back the very same double.
TEST(KV_ToString, DoublesRoundTripAtFullPrecision) {
    // A fixed seed gives the same numbers on every run, so a failure can be repeated.
    std::mt19937_64 random(20261219);
    std::uniform_int_distribution<uint64_t> bits;
    int checked = 0;
    while (checked < 20000) {
        // Random bit patterns reach every exponent, including the tiny subnormal values that a
        // random decimal number would hardly hit.
        const uint64_t b = bits(random);
        double value;
        std::memcpy(&value, &b, sizeof value);
        // Patterns that stand for infinity or NaN are passed over without being counted, so 20000
        // finite values are really checked.
        if (!std::isfinite(value))
            continue;
        const KV_String text = KV_ToString(value, "#17");
        const double back = StringToDouble(text);
        // Compares the bytes because == treats 0.0 and -0.0 as equal. ASSERT stops at the first
        // failure instead of reporting thousands.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << Str(text);
        ++checked;
    }
    // Adds values of everyday size, which are rare among random bit patterns.
    std::uniform_real_distribution<double> ordinary(-1e7, 1e7);
    for (int i = 0; i < 20000; ++i) {
        const double value = ordinary(random);
        const KV_String text = KV_ToString(value, "#17");
        ASSERT_EQ(StringToDouble(text), value) << Str(text);
    }
    for (const double value :
         {0.1, 1.0 / 3, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, -0.0, 1e22})
        EXPECT_EQ(StringToDouble(KV_ToString(value, "#17")), value);
}

// Plain decimal texts are read without the C library's strtod where they can be; every text still
// gives strtod's value to the last bit, or the same refusal.
TEST(KV_StringSubs, StringToDoubleGivesStrtodsValueToTheLastBit) {
    // Many of these sit where rounding is decided. 9007199254740993 is 2^53 + 1, exactly between
    // two doubles, and goes to the even one, 9007199254740992. 2.4703282292062328e-324 is just
    // over half the smallest double and rounds up to it. 1.7976931348623159e308 is just too large
    // and becomes infinity.
    const char *const texts[] = {"0",
                                 "-0",
                                 "1.5",
                                 "-.5",
                                 "5.",
                                 "123456789012345678901234567890",
                                 "0.1",
                                 "2.2250738585072011e-308",
                                 "4.9406564584124654e-324",
                                 "2.4703282292062328e-324",
                                 "1e-400",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "1e309",
                                 "-1E+5",
                                 "3.0000000000000004",
                                 "9007199254740993",
                                 "+1",
                                 " 1",
                                 "1e",
                                 "1e+",
                                 "--1",
                                 "1-",
                                 ".",
                                 "-",
                                 "0x10",
                                 "inf",
                                 "nan"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        char *end = nullptr;
        const double expected = std::strtod(text, &end);
        // strtod stops at the first character it cannot use: in "1e" it reads the 1 and leaves the
        // e, so the text is not whole and must be refused. An empty text would also end at its
        // terminator, hence the first condition.
        const bool whole = *text != '\0' && *end == '\0';
        if (!whole) {
            EXPECT_THROW(StringToDouble(KV_String(text)), KV_Exception);
            continue;
        }
        const double got = StringToDouble(KV_String(text));
        // NaN is unequal even to itself and can have many bit patterns, so it is enough that both
        // results are NaN.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << got << " " << expected;
        }
        // Starts as true so that the check below proves the call cleared it.
        bool error = true;
        const double fromRange = StringToDouble(text, int32_t(std::strlen(text)), error);
        EXPECT_FALSE(error);
        if (!std::isnan(expected)) {
            EXPECT_EQ(std::memcmp(&fromRange, &expected, sizeof fromRange), 0);
        }
    }
}
