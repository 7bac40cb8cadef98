#include "Dravik_RunConventions.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RunConventions, RoundingSendsExactHalvesDown) {
    struct Row {
        double Value;
        int64_t Rounded;
    };
    const Row rows[] = {{70.5, 70}, {-2.5, -3}, {2.5, 2},   {70.50001, 71},
                        {0.49, 0},  {-0.5, -1}, {85.0, 85}, {-7.6, -8}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Dravik_RunRoundToInteger(row.Value, "value"), row.Rounded);
    }
}

// A number beyond the 64-bit integers once rounded has no integer to be written as: the conversion
// would be undefined and wrote the lowest integer into the model input.
TEST(RunConventions, NumbersNoIntegerHoldsAreRefusedNamingTheField) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double refused[] = {1e308,    -1e308,    9223372036854775808.0,
                              infinity, -infinity, std::numeric_limits<double>::quiet_NaN()};
    for (double value : refused) {
        SCOPED_TRACE(value);
        try {
            Dravik_RunRoundToInteger(value, "grid spacing x");
            ADD_FAILURE() << "not refused";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetName(), "Value Out of Range");
            EXPECT_TRUE(e.GetDescription().BeginsWith("The grid spacing x "))
                << e.GetDescription().GetCharPtr();
        }
    }
    // The ends of the 64-bit integers are still integers.
    EXPECT_EQ(Dravik_RunRoundToInteger(-9223372036854775808.0, "x"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Dravik_RunWholeNumberToInteger(9223372036854774784.0, "x"), 9223372036854774784);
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
