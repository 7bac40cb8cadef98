/*
 * Checks the number conventions for the model input files: rounding to integers and conversion to
 * feet, degrees Fahrenheit and inches of mercury.
 */
#include "Dravik_RunConventions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The results match the ceiling of the value less one half: 2.5 gives 2 and -2.5 gives -3, unlike
// std::round, which sends halves away from zero.
TEST(RunConventions, RoundingSendsExactHalvesDown) {
    struct Row {
        double Value;
        int64_t Rounded;
    };
    const Row rows[] = {{70.5, 70}, {-2.5, -3}, {2.5, 2},   {70.50001, 71},
                        {0.49, 0},  {-0.5, -1}, {85.0, 85}, {-7.6, -8}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Dravik_RunRoundToInteger(row.Value), row.Rounded);
    }
}

TEST(RunConventions, UnitsOfTheModelInputFiles) {
    EXPECT_DOUBLE_EQ(Dravik_RunMetersToFeet(0.3048), 1.0);
    EXPECT_DOUBLE_EQ(Dravik_RunMetersToFeet(100.0), 328.0839895013123);
    EXPECT_DOUBLE_EQ(Dravik_RunCelsiusToFahrenheit(15.0), 59.0);
    EXPECT_DOUBLE_EQ(Dravik_RunCelsiusToFahrenheit(-40.0), -40.0);
    // 1013.25 hPa is the standard atmosphere's 29.92 inches of mercury.
    EXPECT_EQ(std::round(Dravik_RunHectopascalsToInchesOfMercury(1013.25) * 100.0), 2992.0);
}

} // namespace
