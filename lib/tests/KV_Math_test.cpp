/*
 * Checks the floating-point helpers and the angle conversions by comparing results for fixed
 * inputs with values worked out by hand. Two pieces of state outlive a call: the flag
 * KV_Debug_CustomMathErrorHandling, which decides whether a raised math error returns or ends the
 * process, and the floating-point control word, which KV_FloatingPointContext changes for the
 * length of a scope. Fatal errors are run as death tests, so the flag they set stays in a child
 * process.
 */
#include "KV_Math.h"

#include "KVTestSupport.h"
#include "KV_Angles.h"
#include "KV_DebugLog.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(KV_Math, IEEEClassification) {
    EXPECT_EQ(KV_IEEEFloatCheck(KV_GetNAN()), 1);
    // The class codes are 0 for finite, 1 for NaN, 2 for positive and 3 for negative infinity; a
    // cast to float must keep the class.
    EXPECT_EQ(KV_IEEEFloatCheck(KV_GetINF()), 2);
    EXPECT_EQ(KV_IEEEFloatCheck(-KV_GetINF()), 3);
    EXPECT_EQ(KV_IEEEFloatCheck(0.0), 0);
    EXPECT_EQ(KV_IEEEFloatCheck(-1e308), 0);
    EXPECT_EQ(KV_IEEEFloatCheck(static_cast<float>(KV_GetNAN())), 1);
    EXPECT_EQ(KV_IEEEFloatCheck(-static_cast<float>(KV_GetINF())), 3);
    EXPECT_EQ(KV_IEEEFloatCheck(1.5f), 0);
}

TEST(KV_Math, Rounding) {
    EXPECT_EQ(KV_RoundOut(-1.2), -2);
    EXPECT_EQ(KV_RoundOut(1.2), 2);
    EXPECT_EQ(KV_RoundIn(-1.8), -1);
    EXPECT_EQ(KV_RoundIn(1.8), 1);
    EXPECT_EQ(KV_MulDiv(7, 10, 4), 18); // 17.5 rounds away from zero
    EXPECT_DOUBLE_EQ(KV_Mod(7.5, 2), 1.5);
    double s, c;
    SinCos(M_PI / 2, s, c);
    EXPECT_DOUBLE_EQ(s, 1);
    // M_PI is a rounded pi, so the cosine comes out near 6e-17 and not exactly 0.
    EXPECT_NEAR(c, 0, 1e-15);
}

TEST(KV_Math, MathErrorsReturnUnlessEscalated) {
    KV_Debug_CustomMathErrorHandling = false;
    KV_Math_RaiseSqrtError();
    KV_Math_RaiseLogError();
    KV_Math_RaiseArcSinError();
    KV_Math_RaiseArcCosError();
    KV_Math_RaiseArcTan2Error();
    EXPECT_TRUE(std::isnan(KV_Mod(1, 0)));
}

TEST(KV_MathDeathTest, EscalatedMathErrorIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, which must exit with code 1 and print text matching the
    // pattern; the parent's flag is untouched.
    EXPECT_EXIT(
        {
            KV_Debug_CustomMathErrorHandling = true;
            KV_Mod(1, 0);
        },
        testing::ExitedWithCode(1), "Math Error - fmod with zero denominator");
    EXPECT_EXIT(
        {
            KV_Debug_CustomMathErrorHandling = true;
            KV_Math_RaiseArcTan2Error();
        },
        testing::ExitedWithCode(1), "Math Error - atan2\\(y,x\\) where x = 0 and y = 0");
}

TEST(KV_Math, ControlWordMessage) {
    // In these words the bits 0x1F and 0x80000 list the masked exceptions, 0x300 holds the
    // rounding, 0x30000 the precision and 0x40000 the infinity mode. So 0x10204 splits into
    // 0x10000 for PC = 53, 0x200 for UP and 0x4 for OVERFLOW.
    EXPECT_EQ(KV_GetFloatingPointControlWordMessage(0x8001F),
              "PC = 64   RC = NEAR   IC = PROJECTIVE   EM = INVALID DENORMAL ZERODIVIDE OVERFLOW UNDERFLOW "
              "INEXACT ");
    EXPECT_EQ(KV_GetFloatingPointControlWordMessage(0x70300), "PC = 24   RC = CHOP   IC = AFFINE   EM = ");
    EXPECT_EQ(KV_GetFloatingPointControlWordMessage(0x10204),
              "PC = 53   RC = UP   IC = PROJECTIVE   EM = OVERFLOW ");
    EXPECT_EQ(KV_GetFloatingPointControlWordMessage(0x100), "PC = 64   RC = DOWN   IC = PROJECTIVE   EM = ");
}

TEST(KV_Math, FloatingPointContextUnmasksTrapsAndRestores) {
    const uint32_t before = KV_GetFloatingPointControlWord();
    {
        // The constructor changes the control word and the destructor puts it back, so the inner
        // braces mark how long the traps are on.
        KV_FloatingPointContext context;
        const uint32_t inside = KV_GetFloatingPointControlWord();
        EXPECT_EQ(inside & 0x1F, 0x3u); // underflow and inexact masked; the other three trap
        EXPECT_EQ(inside & 0x300, 0u);
        const KV_String message = KV_GetFloatingPointControlWordMessage();
        EXPECT_TRUE(message.Contains("EM = DENORMAL UNDERFLOW INEXACT ")) << Str(message);
    }
    EXPECT_EQ(KV_GetFloatingPointControlWord(), before);
    // Trapping is off again: a division by zero gives infinity.
    volatile double zero = 0;
    // The volatile operand keeps the compiler from folding the division, so it really runs under
    // the restored word.
    EXPECT_EQ(KV_IEEEFloatCheck(1 / zero), 2);
}

TEST(KV_Math, Temperatures) {
    EXPECT_DOUBLE_EQ(KV_ConvertDegreesCToF(100), 212);
    EXPECT_DOUBLE_EQ(KV_ConvertDegreesFToC(-40), -40);
    EXPECT_DOUBLE_EQ(KV_ConvertDegreesCToK(0), 273.15);
    EXPECT_DOUBLE_EQ(KV_ConvertDegreesKToC(273.15), 0);
}

TEST(KV_Math, ByteCounts) {
    // Below 1024 the count is written whole with thousands separators; from there on it is divided
    // by a power of 1024 and given two decimals. 0x38000000000 is 3.5 times 2 to the 40th, hence
    // 3.50 TB.
    const struct {
        long long N;
        const char *Text;
    } cases[] = {{1023, "1,023 bytes"},
                 {0, "0 bytes"},
                 {1024, "1.00 KB"},
                 {1536, "1.50 KB"},
                 {1048576, "1.00 MB"},
                 {0x40000000LL, "1.00 GB"},
                 {0x10000000000LL, "1.00 TB"},
                 {0x38000000000LL, "3.50 TB"}};
    for (const auto &c : cases)
        EXPECT_EQ(KV_FormatByteCount(c.N), c.Text) << c.N;
    EXPECT_TRUE(Str(KV_FormatByteCount(-5)).ends_with(" bytes"));
}

TEST(KV_Angles, Mod360) {
    // The result lies in [0, 360): -725 + 3 * 360 = 355. For -1e-20, adding 360 rounds to exactly
    // 360 in a double, which is outside that range, so 0 is expected.
    const struct {
        double In, Out;
    } cases[] = {{720, 0}, {1000, 280},    {-30, 330}, {-360, 0},   {-725, 355},
                 {360, 0}, {359.5, 359.5}, {0, 0},     {-1e-20, 0}, {1e15 + 90, std::fmod(1e15 + 90, 360.0)}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(KV_Mod360(c.In), c.Out) << c.In;
    EXPECT_TRUE(std::isnan(KV_Mod360(KV_GetNAN())));
    EXPECT_EQ(KV_IEEEFloatCheck(KV_Mod360(KV_GetINF())), 2); // returns at once, no endless loop
}

TEST(KV_Angles, HeadingsAndVectors) {
    EXPECT_EQ(KV_MathToHeading(0), 90);
    EXPECT_EQ(KV_HeadingToMath(180), -90); // not normalized
    EXPECT_EQ(KV_GetAngleBetweenHeadings(350, 10), 20);
    EXPECT_EQ(KV_GetAngleBetweenHeadings(0, 180), 180);
    EXPECT_EQ(KV_GetAngleBetweenHeadings(-90, 630), 0);
    EXPECT_EQ(KV_CalculateAngleBetweenTwoVectors(1, 1, 1, 1, 5, 2), 0);
    // The middle pair is the corner point: the arms run from (0, 0) to (1, 0) and to (0, 1). In
    // the check above the first arm has no length, and the angle is taken as 0.
    EXPECT_DOUBLE_EQ(KV_CalculateAngleBetweenTwoVectors(1, 0, 0, 0, 0, 1), 90);
    EXPECT_DOUBLE_EQ(KV_CalculateAngleBetweenTwoVectors(2, 0, 0, 0, -3, 0), 180);
    EXPECT_EQ(KV_MagneticHeadingToTrueHeading(350, 15), 5);
    EXPECT_EQ(KV_TrueHeadingToMagneticHeading(5, 15), 350);
}

TEST(KV_Angles, DegreesMinutesSeconds) {
    // The sign goes into IsNegative and the parts hold the size, so an angle between -1 and 0 can
    // keep its sign with Deg at 0.
    const KV_DegMinSecType dms = KV_DecimalToDegMinSec(-12.5);
    EXPECT_TRUE(dms.IsNegative);
    EXPECT_EQ(dms.Deg, 12);
    EXPECT_EQ(dms.Min, 30);
    EXPECT_NEAR(dms.Sec, 0, 1e-9);
    EXPECT_DOUBLE_EQ(KV_DegMinSecToDecimal({true, 12, 30, 36}), -12.51);
    const KV_DegMinType dm = KV_DecimalToDegMin(45.25);
    EXPECT_FALSE(dm.IsNegative);
    EXPECT_EQ(dm.Deg, 45);
    EXPECT_DOUBLE_EQ(dm.Min, 15);
    EXPECT_DOUBLE_EQ(KV_DegMinToDecimal({false, 45, 15}), 45.25);
}

TEST(KV_Angles, NegativePartsAreAssertedButStillComputed) {
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    EXPECT_DOUBLE_EQ(KV_DegMinSecToDecimal({false, -1, 0, 0}), -1);
    EXPECT_NE(log.Text().find("(AngleInDegMinSec.Deg >= 0) and (AngleInDegMinSec.Min >= 0) and "
                              "(AngleInDegMinSec.Sec >= 0)"),
              std::string::npos);
    EXPECT_NE(log.Text().find("lib/KV_Angles"), std::string::npos);
    EXPECT_DOUBLE_EQ(KV_DegMinToDecimal({false, 1, -30}), 0.5);
    EXPECT_NE(log.Text().find("(AngleInDegMin.Deg >= 0) and (AngleInDegMin.Min >= 0)"), std::string::npos);
}

TEST(KV_Angles, FormatAsDegMinSec) {
    const struct {
        double Angle;
        KV_AngleFormatType Format;
        int32_t Digits;
        const char *Text;
    } cases[] = {
        {-12.5, AngleFormat_Latitude, 0, "12d 30m 0s S"},
        {12.5, AngleFormat_Latitude, 0, "12d 30m 0s N"},
        {-1.0 / 3, AngleFormat_Longitude, 0, "0d 20m 0s W"},
        {100.2575, AngleFormat_Longitude, 0, "100d 15m 27s E"},
        {100.2575, AngleFormat_Plain, 2, "100d 15m 27.00s"},
        {0.0001250, AngleFormat_Plain, 0, "0d 0m 0s"}, // 0.45 s rounds down
        {0.0001389, AngleFormat_Plain, 0, "0d 0m 1s"},
    };
    // The latitude and longitude formats replace the sign with a letter. For 100.2575 the fraction
    // gives 15.45 minutes, and the 0.45 minutes left give 27 seconds.
    for (const auto &c : cases)
        EXPECT_EQ(KV_FormatAngleAsDegMinSec(c.Angle, c.Format, c.Digits, "d", "m", "s"), c.Text) << c.Angle;
}
