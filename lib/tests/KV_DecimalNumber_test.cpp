/*
 * Holds the recogniser and the converter to the same grammar: a text that IsDecimalNumberText
 * accepts is converted by DecimalStringToDouble to exactly the listed value, and a text it refuses
 * makes the conversion fail with a message that quotes it.
 */
#include "KV_DecimalNumber.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace KV_StringSubs;

TEST(KV_DecimalNumber, TakesOnlyWhatAPersonTypesAsADecimalNumber) {
    const struct {
        const char *Text;
        double Value;
    } numbers[] = {{"12", 12},      {"-0.25", -0.25}, {"+3.", 3},     {".5", 0.5},
                   {"1.5e3", 1500}, {"2E-2", 0.02},   {"1e+30", 1e30}};
    for (const auto &n : numbers) {
        EXPECT_TRUE(IsDecimalNumberText(KV_String(n.Text))) << n.Text;
        EXPECT_EQ(DecimalStringToDouble(KV_String(n.Text)), n.Value) << n.Text;
    }
    // Too large for a double: infinite, so that the field's range check calls it too large.
    EXPECT_EQ(DecimalStringToDouble(KV_String("1e400")), std::numeric_limits<double>::infinity());
    // Special names, hexadecimal forms, surrounding blanks and a missing digit are refused, though
    // strtod would take several of these, reading "0x1A" as 26 for instance.
    for (const char *text : {"nan", "NAN", "-nan", "inf", "-Infinity", "0x1A", "0x1p3", "12abc", "", ".", "-",
                             "1e", "1e+", " 1", "1 ", "1..2", "e5"}) {
        EXPECT_FALSE(IsDecimalNumberText(KV_String(text))) << text;
        EXPECT_EQ(DescribeFailure([&] { DecimalStringToDouble(KV_String(text)); }),
                  "Cannot recognize number|The text '" + std::string(text) +
                      "' cannot be recognized as a floating-point number.")
            << text;
    }
}
