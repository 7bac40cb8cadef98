// List-directed ("free-format") input and output, on internal files.

#include "fortrt.h"

#include <gtest/gtest.h>

namespace {

TEST(FortrtListIn, SeparatorsBlanksCommasAndLineEnds) {
    int a = 0, b = 0, c = 0;
    double x = 0;
    ASSERT_EQ(fortrt::read_list("1 2,3\t4.5", a, b, c, x), fortrt::OK);
    EXPECT_EQ(a + b + c, 6);
    EXPECT_DOUBLE_EQ(x, 4.5);
    ASSERT_EQ(fortrt::read_list("  7 ,  8 ,9 , 1.0+05", a, b, c, x), fortrt::OK);
    EXPECT_EQ(a * 100 + b * 10 + c, 789);
    EXPECT_DOUBLE_EQ(x, 1.0e5);
    // A read goes on across lines until its items are filled; a comma before the line end is
    // just a separator.
    ASSERT_EQ(fortrt::read_list("1,\n\n  2\n3 4.0D0 99 extra", a, b, c, x), fortrt::OK);
    EXPECT_EQ(a * 100 + b * 10 + c, 123);
    EXPECT_DOUBLE_EQ(x, 4.0);
    // Forms of reals: integers, exponents with E, D or only a sign.
    float f[5];
    ASSERT_EQ(fortrt::read_list("3 -2.5 1e3 .5 7.5d-1", f), fortrt::OK);
    EXPECT_FLOAT_EQ(f[0], 3.0f);
    EXPECT_FLOAT_EQ(f[1], -2.5f);
    EXPECT_FLOAT_EQ(f[2], 1000.0f);
    EXPECT_FLOAT_EQ(f[3], 0.5f);
    EXPECT_FLOAT_EQ(f[4], 0.75f);
}

TEST(FortrtListIn, QuotedAndUnquotedTexts) {
    std::string name, other;
    double x = 0;
    ASSERT_EQ(fortrt::read_list("'AREA ONE' 12.5 \"it\"\"s\"", name, x, other), fortrt::OK);
    EXPECT_EQ(name, "AREA ONE");
    EXPECT_DOUBLE_EQ(x, 12.5);
    EXPECT_EQ(other, "it\"s");
    ASSERT_EQ(fortrt::read_list("'don''t',F16", name, other), fortrt::OK);
    EXPECT_EQ(name, "don't");
    EXPECT_EQ(other, "F16");
    // A quoted value may run across a line end, which is not part of it.
    ASSERT_EQ(fortrt::read_list("'ab\ncd' 1", name, x), fortrt::OK);
    EXPECT_EQ(name, "abcd");
    // Into a CHARACTER*n item: padded or cut to n.
    ASSERT_EQ(fortrt::read_list("'FIXED' LONGERNAME", fortrt::chars(name, 8), fortrt::chars(other, 4)),
              fortrt::OK);
    EXPECT_EQ(name, "FIXED   ");
    EXPECT_EQ(other, "LONG");
    // A quoted text for a number is an error.
    int n = 0;
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "'12'", n), fortrt::ERR_BAD_INTEGER);
}

TEST(FortrtListIn, RepeatsNullsAndSlash) {
    int v[6] = {0, 0, 0, 0, 0, 0};
    ASSERT_EQ(fortrt::read_list("3*7 2*-1 5", v), fortrt::OK);
    EXPECT_EQ(v[0] + v[1] + v[2], 21);
    EXPECT_EQ(v[3], -1);
    EXPECT_EQ(v[4], -1);
    EXPECT_EQ(v[5], 5);
    // Null values leave their items unchanged: two commas, a leading comma, r*.
    int a = 1, b = 2, c = 3, d = 4;
    ASSERT_EQ(fortrt::read_list(",20,,40", a, b, c, d), fortrt::OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(d, 40);
    a = 1, b = 2, c = 3, d = 4;
    ASSERT_EQ(fortrt::read_list("2*  , 9 , ,", a, b, c, d), fortrt::OK);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 9);
    EXPECT_EQ(d, 4); // ", ," after the 9 is a null value for d
    // A slash ends the read: the rest keep their values.
    a = 1, b = 2, c = 3;
    ASSERT_EQ(fortrt::read_list("10 / 20 30", a, b, c), fortrt::OK);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    std::string s = "keep";
    ASSERT_EQ(fortrt::read_list("2*4 3*'x'", std::span(v, 2), s), fortrt::OK);
    EXPECT_EQ(s, "x");
    EXPECT_EQ(v[0], 4);
}

TEST(FortrtListIn, LogicalsAndEnd) {
    bool p = false, q = true, r = false;
    ASSERT_EQ(fortrt::read_list(".TRUE. f T", p, q, r), fortrt::OK);
    EXPECT_TRUE(p);
    EXPECT_FALSE(q);
    EXPECT_TRUE(r);
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "maybe", p), fortrt::ERR_BAD_LOGICAL);
    // Running out of text before the items are filled is END; the items read keep their values.
    int a = 0, b = 0;
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "5", a, b), fortrt::END);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "", a), fortrt::END);
    EXPECT_EQ(fortrt::read_list(fortrt::on_end, "", a), fortrt::END);
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "1.5", a), fortrt::ERR_BAD_INTEGER);
    EXPECT_EQ(fortrt::read_list(fortrt::iostat, "0*3", a), fortrt::ERR_LIST_INPUT);
}

TEST(FortrtListOut, Forms) {
    std::string out;
    fortrt::write_list(out, "ERROR: FIRE POINT IS DEFINED AS (X,Y,Z) = (", -150.0f, ",0,", 10.0f, ")");
    EXPECT_EQ(out, " ERROR: FIRE POINT IS DEFINED AS (X,Y,Z) = ( -150.0 ,0, 10.0 )");
    fortrt::write_list(out, 1, -2, 0.1f, 0.1, 1.0e-5f, 1.5e20, true);
    EXPECT_EQ(out, " 1 -2 0.1 0.1 1.0E-05 1.5E+20 T");
    fortrt::write_list(out, "A", "B", 3, "C");
    EXPECT_EQ(out, " AB 3 C");
    fortrt::write_list(out, fortrt::chars("PATH", 8), "|");
    EXPECT_EQ(out, " PATH    |");
    fortrt::write_list(out);
    EXPECT_EQ(out, " ");
    // What write_list writes, read_list reads back.
    float x = 0;
    double y = 0;
    fortrt::write_list(out, 123.456f, 1.0 / 3.0);
    ASSERT_EQ(fortrt::read_list(out, x, y), fortrt::OK);
    EXPECT_EQ(x, 123.456f);
    EXPECT_EQ(y, 1.0 / 3.0);
}

} // namespace
