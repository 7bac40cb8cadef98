// The shared ranges of input values: closed at both ends, NaN in none, and told in messages with
// at most ten significant digits.
#include "ModelCommon_Limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Range, HoldsItsEndsAndRefusesNaNAndInfinities) {
    EXPECT_TRUE(model::kHeightFeet.holds(-100000));
    EXPECT_TRUE(model::kHeightFeet.holds(100000));
    // Near 100000 adjacent floats are about 0.008 apart, so this value narrowed to float would
    // become 100000 and pass; the check has to compare in double.
    EXPECT_FALSE(model::kHeightFeet.holds(100000.001));
    EXPECT_FALSE(model::kHeightFeet.holds(std::nan("")));
    EXPECT_TRUE(model::kFinite.holds(-1e308));
    EXPECT_FALSE(model::kFinite.holds(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(model::kFinite.holds(-std::numeric_limits<double>::infinity()));
}

TEST(Range, TextAndShownValues) {
    EXPECT_EQ(model::kPlaneFeet.text(), "-65739829 to 65739829");
    EXPECT_EQ(model::kTemperatureFahrenheit.text(), "-98 to 212");
    EXPECT_EQ(model::Shown(1e308), "1e+308");
    // A stream's default six significant digits would turn this into -1e+07.
    EXPECT_EQ(model::Shown(-9999999), "-9999999");
    EXPECT_EQ(model::Shown(std::nan("")), "nan");
}

TEST(FirstNotALevel, FindsNaNAndPlusInfinityButTakesNoEnergyAsALevel) {
    const float inf = std::numeric_limits<float>::infinity();
    // With no bad element the result is the vector's size, here 3; -inf passes.
    EXPECT_EQ(model::FirstNotALevel(std::vector<float>{61.0f, -inf, 0.0f}), 3u);
    EXPECT_EQ(model::FirstNotALevel(std::vector<float>{61.0f, -inf, inf, std::nanf("")}), 2u);
    EXPECT_EQ(model::FirstNotALevel(std::vector<float>{std::nanf(""), 1.0f}), 0u);
    // Zero here means none found, yet above it meant a bad first element, so callers must compare
    // the result with the size.
    EXPECT_EQ(model::FirstNotALevel(std::vector<float>{}), 0u);
    // 1e300 is finite only as a double; narrowed to float it would overflow.
    EXPECT_EQ(model::FirstNotALevel(std::vector<double>{1e300, -std::numeric_limits<double>::infinity()}),
              2u);
}
