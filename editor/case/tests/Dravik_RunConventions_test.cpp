#include "Dravik_RunConventions.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

namespace {

// The number a model reads from a real written to a field of the given width: the writer's text cut.
double ReadFromText(double value, int32_t width) {
    return std::strtod(Dravik_RunRealText(value).Left(width).GetCharPtr(), nullptr);
}

// Every value a six-column field holds (a turn's angle, 0 to 3600 degrees, at each of its decimal
// lengths), and each one a little above and below it, as the checks' arithmetic and as the model
// reads the writer's text: the two must agree to the bit, or a check counts another deck than the
// one written.
TEST(RunConventions, AFieldsValueFromItsDigitsIsTheOneReadFromTheWritersText) {
    constexpr int32_t Width = 6;
    struct Form {
        int64_t Steps;  // values of the form from 0 up
        double Spacing; // between two of them
    };
    const Form forms[] = {{36001, 0.1}, {100000, 0.001}, {100000, 0.0001}, {3601, 1.0}, {36001, 0.01}};
    int64_t disagreements = 0;
    for (const Form &form : forms)
        for (int64_t step = 0; step < form.Steps; ++step) {
            const double exact = static_cast<double>(step) * form.Spacing;
            for (double value : {exact, std::nextafter(exact, 0.0), std::nextafter(exact, 1e9),
                                 exact + form.Spacing * 0.4999, exact - form.Spacing * 0.5001}) {
                const double fromDigits = Dravik_RunRealFieldValue(value, Width);
                const double fromText = ReadFromText(value, Width);
                if (fromDigits != fromText && ++disagreements <= 5)
                    ADD_FAILURE() << "value " << value << ": digits give " << fromDigits << ", the text "
                                  << fromText;
            }
        }
    EXPECT_EQ(disagreements, 0);
}

// Other widths, signs and magnitudes: tiny values that the fixed text writes with leading zeros,
// values whose integer part fills the field or runs past it, the 16th digit's rounding.
TEST(RunConventions, AFieldsValueFromItsDigitsAgreesAtEveryWidthAndMagnitude) {
    const double values[] = {1e-12,
                             3.7e-7,
                             0.000123456,
                             0.5,
                             0.99999999999999999,
                             1.0,
                             9.99995,
                             9.999999,
                             99.99999,
                             359.9999,
                             3599.99999,
                             3600.0,
                             12345.6,
                             123456.7,
                             1234567.0,
                             1e15,
                             9.999999999999999e15,
                             1e17,
                             123.45e20,
                             2.0 / 3.0,
                             M_PI,
                             45.0000000000000071};
    for (int32_t width = 0; width <= 15; ++width)
        for (double magnitude : values)
            for (double value : {magnitude, -magnitude}) {
                SCOPED_TRACE(testing::Message() << "width " << width << ", value " << value);
                EXPECT_EQ(Dravik_RunRealFieldValue(value, width), ReadFromText(value, width));
            }
}

} // namespace
