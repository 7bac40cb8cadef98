/*
 * Literal fields run through the case normalisers and the fixed-column and free-format number
 * readers, and each result is compared with a known value or an expected refusal. The tests share
 * no state, so their order does not matter.
 */
#include "TESSAM_Text.h"

#include <gtest/gtest.h>

using namespace tessam;

TEST(Normalisers, ShiftLeftAndChangeCaseOverTheWholeField) {
    struct Case {
        const char *in;
        const char *lower;
        const char *upper;
    } cases[] = {
        {"  Demo.RUN  ", "demo.run    ", "DEMO.RUN    "},
        {"RUN", "run", "RUN"},
        {"   ", "   ", "   "},
        {" a-Z9_", "a-z9_ ", "A-Z9_ "},
    };
    for (const Case &c : cases) {
        std::string l = c.in, u = c.in;
        LOWADJ(l);
        UPADJ(u);
        EXPECT_EQ(l, c.lower) << c.in;
        EXPECT_EQ(u, c.upper) << c.in;
    }
}

// A written point overrides the implied decimals: with 2 implied, "12345" gives 123.45 but "123.4"
// stays 123.4. Blanks inside a number are skipped, and "2.5-1" is 2.5 times ten to the -1.
TEST(NumericFields, ImpliedDecimalsBlanksAndExponents) {
    struct Case {
        const char *line;
        int implied;
        double value;
    } cases[] = {
        {"   12345", 2, 123.45}, {" 123.4  ", 2, 123.4}, {"        ", 3, 0.0}, {" 1 2 3 ", 0, 123.0},
        {"  -7.5", 0, -7.5},     {"1.0E+03", 0, 1000.0}, {"1.0D2", 0, 100.0},  {"2.5-1", 0, 0.25},
        {"  70", 1, 7.0},        {"+.5", 0, 0.5},
    };
    for (const Case &c : cases) {
        // Starting from -1 proves that a blank field stores 0 instead of leaving the variable
        // untouched.
        double v = -1;
        EXPECT_TRUE(readReal(c.line, 1, 8, c.implied, v)) << c.line;
        EXPECT_NEAR(v, c.value, 1e-12) << c.line;
    }
    for (const char *bad : {"12A", "1.2.3", "--1", "E5"}) {
        double v = 0;
        EXPECT_FALSE(readReal(bad, 1, 8, 0, v)) << bad;
    }
}

TEST(NumericFields, IntegersRefusePointsAndLetters) {
    int v = -1;
    EXPECT_TRUE(readInt("   42", 1, 5, v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(readInt("     ", 1, 5, v));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(readInt("  -3 ", 1, 5, v));
    EXPECT_EQ(v, -3);
    EXPECT_FALSE(readInt(" 1.5 ", 1, 5, v));
    EXPECT_FALSE(readInt(" 12A ", 1, 5, v));
    // Too large for a 32-bit int, so it must be refused, not wrapped.
    EXPECT_FALSE(readInt("99999999999", 1, 11, v));
}

// Columns are 1-based and inclusive: 2 to 6 of "abc" is "bc" and three blanks.
TEST(NumericFields, ColumnsBeyondTheLineReadAsBlanks) {
    EXPECT_EQ(columns("abc", 2, 6), "bc   ");
    EXPECT_EQ(columns("abc", 10, 12), "   ");
    int v = -1;
    EXPECT_TRUE(readInt("abc", 58, 60, v));
    EXPECT_EQ(v, 0);
}

// Unlike a fixed field, blank text is refused here, and so is a blank between digits.
TEST(NumericFields, FreeFormatNumbers) {
    double v = 0;
    EXPECT_TRUE(readFree("065", v));
    EXPECT_EQ(v, 65);
    EXPECT_TRUE(readFree("-05", v));
    EXPECT_EQ(v, -5);
    EXPECT_FALSE(readFree("   ", v));
    EXPECT_FALSE(readFree("6 5", v));
    EXPECT_FALSE(readFree("ABC", v));
}
