/*
 * Checks the functions of crt.h against fixed results: integers to text and back, doubles to digit
 * strings, and the floating-point control and status words. Tables hold most conversion cases, and
 * small wrappers gather the out-parameters of the digit functions into one value. The control word
 * outlives a test, so a fixture saves and restores it, while the trap test runs in a child
 * process.
 */
#include "crt.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <csignal>
#include <string>

namespace {

TEST(IntegerToText, MatchesTheRunTimeForEachWidthAndBase) {
    char b[72];
    struct Case {
        std::string got;
        const char *want;
    };
    // Each result is copied into a std::string as the table is built, because the calls share b.
    // Only base 10 gives a minus sign; elsewhere the bits read as unsigned, so -1 in base 16 is
    // ffffffff.
    const Case cases[] = {
        {_itoa(0, b, 10), "0"},
        {_itoa(-123, b, 10), "-123"},
        {_itoa(255, b, 16), "ff"},
        {_itoa(-1, b, 16), "ffffffff"},
        {_itoa(-2147483647 - 1, b, 10), "-2147483648"},
        {_itoa(5, b, 2), "101"},
        {_itoa(35, b, 36), "z"},
        {_ltoa(-1, b, 2), "11111111111111111111111111111111"},
        {_i64toa(-1, b, 16), "ffffffffffffffff"},
        {_i64toa(INT64_MIN, b, 10), "-9223372036854775808"},
        {_ultoa(4294967295u, b, 10), "4294967295"},
        {_ui64toa(UINT64_MAX, b, 16), "ffffffffffffffff"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(IntegerToText, ABadRadixGivesAnEmptyText) {
    char b[8] = "x";
    EXPECT_STREQ(_itoa(12, b, 1), "");
    EXPECT_STREQ(_itoa(12, b, 37), "");
}

TEST(TextToInteger, SkipsBlanksStopsAtJunkAndSaturates) {
    EXPECT_EQ(_atoi64("  -42xyz"), -42);
    EXPECT_EQ(_atoi64("+7"), 7);
    EXPECT_EQ(_atoi64("abc"), 0);
    EXPECT_EQ(_atoi64("99999999999999999999"), INT64_MAX);
    EXPECT_EQ(_atoi64("-99999999999999999999"), INT64_MIN);
    EXPECT_EQ(_atoi64(nullptr), 0);
}

// The magnitude is 0.digits times ten to the power point: 314159 with point 1 is 3.14159. A sign
// of 1 means negative.
struct Digits {
    std::string digits;
    int point;
    int sign;
};

Digits Ecvt(double v, int n) {
    int d = 0, s = 0;
    std::string r = _ecvt(v, n, &d, &s);
    return {r, d, s};
}

Digits Fcvt(double v, int n) {
    int d = 0, s = 0;
    std::string r = _fcvt(v, n, &d, &s);
    return {r, d, s};
}

TEST(DoubleToDigits, SignificantDigitsRoundToNearest) {
    struct Case {
        double v;
        int n;
        const char *digits;
        int point;
        int sign;
    };
    // Rounding can carry into a new leading digit: 9.99 at two digits becomes 10, and point goes
    // from 1 to 2.
    const Case cases[] = {
        {3.14159265, 6, "314159", 1, 0}, {1234567, 6, "123457", 7, 0},
        {-0.0001, 3, "100", -3, 1},      {0.5, 1, "5", 0, 0},
        {9.99, 2, "10", 2, 0},           {0, 4, "0000", 0, 0},
        {12345.678, 6, "123457", 5, 0},  {1e300, 2, "10", 301, 0},
    };
    for (const auto &c : cases) {
        Digits r = Ecvt(c.v, c.n);
        EXPECT_EQ(r.digits, c.digits) << c.v;
        EXPECT_EQ(r.point, c.point) << c.v;
        EXPECT_EQ(r.sign, c.sign) << c.v;
    }
}

TEST(DoubleToDigits, FixedPlacesAfterThePoint) {
    struct Case {
        double v;
        int n;
        const char *digits;
        int point;
    };
    // Here n counts decimal places: 0.001 at four places leaves 10 with point -2, but at two
    // places no digit is left.
    const Case cases[] = {
        {2, 2, "200", 1},     {3.14159, 2, "314", 1}, {1234.5, 2, "123450", 4}, {0.05, 1, "1", 0},
        {0.001, 4, "10", -2}, {0.001, 2, "", -2},     {0, 2, "00", 0},          {123.0, 0, "123", 3},
    };
    for (const auto &c : cases) {
        Digits r = Fcvt(c.v, c.n);
        EXPECT_EQ(r.digits, c.digits) << c.v << " " << c.n;
        EXPECT_EQ(r.point, c.point) << c.v << " " << c.n;
    }
}

TEST(DoubleToDigits, NonFiniteValuesAndHugeCountsAreSafe) {
    EXPECT_EQ(Ecvt(NAN, 5).digits, "NAN");
    EXPECT_EQ(Fcvt(-INFINITY, 5).digits, "INF");
    EXPECT_EQ(Fcvt(-INFINITY, 5).sign, 1);
    EXPECT_EQ(Ecvt(1.0 / 3.0, 100000).digits.size(), 340u);
    EXPECT_FALSE(Fcvt(1e308, 100000).digits.empty());
}

class FloatingPointControl : public ::testing::Test {
protected:
    // A zero mask changes no bits, so this only reads the word.
    void SetUp() override { saved_ = _control87(0, 0); }
    void TearDown() override {
        // Flags go first: on the x87, a pending flag that the restored word unmasks would trap at
        // a later floating-point instruction.
        _clearfp();
        _control87(saved_, 0xFFFFFFFFu);
    }
    unsigned int saved_ = 0;
};

TEST_F(FloatingPointControl, AWordSetIsTheWordReadBack) {
    const unsigned int kMask = 0xF031F;
    unsigned int word = _control87(0xC0003, kMask);
    EXPECT_EQ(word & kMask, 0xC0003u);
    EXPECT_EQ(_control87(0, 0) & kMask, 0xC0003u);
    _control87(_RC_CHOP | _PC_53 | _MCW_EM, kMask);
    EXPECT_EQ(_control87(0, 0) & kMask, _RC_CHOP | _PC_53 | _MCW_EM);
    EXPECT_EQ(fegetround(), FE_TOWARDZERO);
}

TEST_F(FloatingPointControl, StatusReportsAndClearsPendingFlags) {
    _control87(_MCW_EM, _MCW_EM); // all masked: no trap
    _clearfp();
    // volatile keeps the division at run time, where it sets the flag.
    volatile double zero = 0.0;
    volatile double r = 1.0 / zero;
    (void)r;
    EXPECT_TRUE(_statusfp() & _SW_ZERODIVIDE);
    // _clearfp returns the status from before the clearing, so the flag still shows here and is
    // gone on the next line.
    EXPECT_TRUE(_clearfp() & _SW_ZERODIVIDE);
    EXPECT_EQ(_statusfp() & _SW_ZERODIVIDE, 0u);
}

// The trap is caught by a handler of our own (the sanitizers install theirs for SIGFPE).
void ExitOnFpe(int) {
    std::_Exit(42);
}

TEST(FloatingPointTrap, AnUnmaskedDivisionByZeroRaisesSigfpe) {
    // Exit code 42 proves the handler ran; 0 would mean the division passed without a trap.
    EXPECT_EXIT(
        {
            std::signal(SIGFPE, ExitOnFpe);
            _control87(_MCW_EM & ~_EM_ZERODIVIDE, _MCW_EM);
            volatile double zero = 0.0;
            volatile double r = 1.0 / zero;
            (void)r;
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(42), "");
}

} // namespace
