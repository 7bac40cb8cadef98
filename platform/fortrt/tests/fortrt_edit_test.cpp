// Edit descriptors in and out, through internal files.

#include "fortrt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using fortrt::Format;

struct RealOut {
    const char *fmt;
    double value;
    const char *expected;
};

TEST(FortrtEditOut, RealDescriptors) {
    const RealOut cases[] = {
        {"(F8.2)", 123.456, "  123.46"},
        {"(F8.2)", -123.456, " -123.46"},
        {"(F6.1)", 0.05, "   0.1"}, // 0.05 is a little above the half in binary
        {"(F5.2)", 0.125, " 0.13"}, // an exact tie goes away from zero
        {"(F5.2)", -0.125, "-0.13"},
        {"(F4.1)", 2.25, " 2.3"},
        {"(F4.1)", 2.35, " 2.4"}, // 2.35 is above the half in binary
        {"(F3.2)", 0.5, ".50"},   // the optional zero is dropped when the field is narrow
        {"(F4.2)", 0.5, "0.50"},
        {"(F5.0)", 12.5, "  13."},
        {"(F5.1)", 9999.0, "*****"},
        {"(F5.1)", 999.94, "999.9"},
        {"(F5.1)", 999.96, "*****"},
        {"(F6.2)", -0.001, " -0.00"},
        {"(F6.2)", 0.0, "  0.00"},
        {"(F10.3)", 1.0e9, "**********"},
        {"(E12.4)", 1234.5678, "  0.1235E+04"},
        {"(E12.4)", -0.00012346, " -0.1235E-03"},
        {"(E12.4)", 12345.0, "  0.1235E+05"}, // an exact tie at the fourth digit goes up
        {"(E10.3)", 0.0, " 0.000E+00"},
        {"(E9.3)", 1.0e100, "0.100+101"},
        {"(E11.4E3)", 1.0e100, "0.1000E+101"},
        {"(E8.4)", 1.0, "********"}, // needs 9 columns even without the optional zero
        {"(E9.4)", 1.0, ".1000E+01"},
        {"(E13.4)", 38.5, "   0.3850E+02"},
        {"(D19.12)", 38.5, " 0.385000000000D+02"},
        {"(D19.12)", -104.25, "-0.104250000000D+03"},
        {"(1PE12.4)", 1234.5678, "  1.2346E+03"},
        {"(ES12.4)", 1234.5678, "  1.2346E+03"},
        {"(G12.4)", 123.456, "   123.5    "},
        {"(G12.4)", 0.01234, "  0.1234E-01"},
        {"(G12.4)", 12344.0, "  0.1234E+05"},
        {"(G12.4)", 9999.4, "   9999.    "},
        {"(G12.4)", 0.0, "   0.000    "},
        {"(2PF8.2)", 1.5, "  150.00"},
    };
    for (const auto &c : cases) {
        std::string out;
        ASSERT_EQ(fortrt::write(fortrt::iostat, out, c.fmt, c.value), fortrt::OK) << c.fmt;
        EXPECT_EQ(out, c.expected) << c.fmt << " of " << c.value;
    }
}

TEST(FortrtEditOut, SinglePrecisionItemsPrintTheirOwnValue) {
    EXPECT_EQ(fortrt::format("(F12.9)", 0.1f), " 0.100000001");
    EXPECT_EQ(fortrt::format("(F12.9)", 0.1), " 0.100000000");
    EXPECT_EQ(fortrt::format("(F6.1)", 9999.0f), "9999.0");
}

TEST(FortrtEditOut, IntegerLogicalCharacter) {
    EXPECT_EQ(fortrt::format("(I5)", 42), "   42");
    EXPECT_EQ(fortrt::format("(I5)", -42), "  -42");
    EXPECT_EQ(fortrt::format("(I5.3)", 7), "  007");
    EXPECT_EQ(fortrt::format("(I3.0)", 0), "   ");
    EXPECT_EQ(fortrt::format("(I4)", 12000), "****");
    EXPECT_EQ(fortrt::format("(I3)", -100), "***");
    EXPECT_EQ(fortrt::format("(SP,I4)", 5), "  +5");
    EXPECT_EQ(fortrt::format("(I0)", -1234), "-1234");
    EXPECT_EQ(fortrt::format("(I20)", int64_t{-9223372036854775807LL - 1}), "-9223372036854775808");
    EXPECT_EQ(fortrt::format("(I6)", uint32_t{4000000000u}), "******");
    EXPECT_EQ(fortrt::format("(L3,L2)", true, false), "  T F");
    // Aw: longer values are cut; shorter ones get blanks on the left (the Fortran rule) ...
    EXPECT_EQ(fortrt::format("(A3,'|')", std::string("ABCDEF")), "ABC|");
    EXPECT_EQ(fortrt::format("(A6,'|')", std::string("AB")), "    AB|");
    // ... unless the value is given its declared length with chars().
    EXPECT_EQ(fortrt::format("(A6,'|')", fortrt::chars("AB", 6)), "AB    |");
    EXPECT_EQ(fortrt::format("(A,'|')", fortrt::chars("ABCDEFGH", 4)), "ABCD|");
    std::string s = "XY";
    EXPECT_EQ(fortrt::format("(A4,'|')", fortrt::chars(s, 4)), "XY  |");
    EXPECT_EQ(fortrt::format("(A1,A)", '\f', "PAGE"), "\fPAGE");
    EXPECT_EQ(fortrt::format("(G5,G3,G4)", 12, true, "ab"), "   12  T  ab");
}

TEST(FortrtEditOut, PositioningLiteralsSlashGroupsAndReversion) {
    EXPECT_EQ(fortrt::format("(A8,2X,F6.1,I3)", fortrt::chars("F16", 8), 59.0, 7), "F16         59.0  7");
    EXPECT_EQ(fortrt::format("(I2,3X,I2)", 1, 2), " 1    2");
    EXPECT_EQ(fortrt::format("(T5,A,T1,A)", "five", "one"), "one five");
    EXPECT_EQ(fortrt::format("(A,TL2,A)", "abcd", "XY"), "abXY");
    EXPECT_EQ(fortrt::format("(A,TR3,A)", "a", "b"), "a   b");
    EXPECT_EQ(fortrt::format("('IT''S',1X,\"say \"\"hi\"\"\")"), "IT'S say \"hi\"");
    EXPECT_EQ(fortrt::format("(5HHELLO,I2)", 3), "HELLO 3");
    EXPECT_EQ(fortrt::format("(I2/I2)", 1, 2), " 1\n 2");
    EXPECT_EQ(fortrt::format("(I2//I2)", 1, 2), " 1\n\n 2");
    EXPECT_EQ(fortrt::format("(3(I2,F5.1))", 1, 1.5, 2, 2.5, 3, 3.5), " 1  1.5 2  2.5 3  3.5");
    EXPECT_EQ(fortrt::format("(2(I1,2(A1)))", 1, "a", "b", 2, "c", "d"), "1ab2cd");
    // Items run out: the record ends at the next data descriptor; literals before it are written.
    EXPECT_EQ(fortrt::format("(' N=',I3,' X=',F5.1)", 5), " N=  5 X=");
    EXPECT_EQ(fortrt::format("(' N=',I3,:,' X=',F5.1)", 5), " N=  5");
    // Reversion: back to the last top-level group, with its repeat count, on a new record.
    int v[7] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(fortrt::format("(3I2)", v), " 1 2 3\n 4 5 6\n 7");
    EXPECT_EQ(fortrt::format("('H',2(I2))", v), "H 1 2\n 3 4\n 5 6\n 7");
    EXPECT_EQ(fortrt::format("(1X,19F5.1)", std::vector<float>(3, 1.5f)), "   1.5  1.5  1.5");
    EXPECT_EQ(fortrt::format("(' ')"), " ");
    EXPECT_EQ(fortrt::format("()"), "");
}

TEST(FortrtEditOut, FormatErrorsAreReported) {
    Format bad("(I5,Q3)");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("column 5"), std::string::npos) << bad.error();
    std::string out;
    EXPECT_EQ(fortrt::write(fortrt::iostat, out, bad, 1), fortrt::ERR_FORMAT);
    EXPECT_FALSE(Format("(I5").ok());
    EXPECT_FALSE(Format("(F)").ok());
    EXPECT_FALSE(Format("('abc)").ok());
    EXPECT_TRUE(Format("I5,2X,A").ok()); // outer parentheses may be left out
    EXPECT_TRUE(Format("(1PE12.4,1X,-1P,G10.3)").ok());
    // Items remain but the format has no data descriptor.
    EXPECT_EQ(fortrt::write(fortrt::iostat, out, "('x')", 1), fortrt::ERR_FORMAT);
    // The descriptor does not suit the item.
    EXPECT_EQ(fortrt::write(fortrt::iostat, out, "(I5)", 1.5), fortrt::ERR_ITEM_TYPE);
    EXPECT_EQ(fortrt::write(fortrt::iostat, out, "(F5.1)", 1), fortrt::ERR_ITEM_TYPE);
    EXPECT_EQ(fortrt::last_error().status, fortrt::ERR_ITEM_TYPE);
}

// ---- input ------------------------------------------------------------------------------------

struct RealIn {
    const char *fmt;
    const char *text;
    double expected;
};

TEST(FortrtEditIn, RealFieldsWithImpliedDecimalsAndExponents) {
    const RealIn cases[] = {
        {"(F5.2)", "12345", 123.45},        {"(F5.2)", "123.4", 123.4}, // a written point wins
        {"(F5.2)", "  1 2", 0.12},          {"(F5.2)", "     ", 0.0},   // blanks ignored; all blank is 0
        {"(F5.1)", "  590", 59.0},          {"(F6.1)", "  65.5", 65.5},
        {"(F9.2)", "  1234567", 12345.67},  {"(F6.4)", "  1234", 0.1234},
        {"(F10.5)", "      1234", 0.01234}, {"(F8.2)", "1.0E+05", 1.0e5},
        {"(F8.2)", "1.0+05", 1.0e5},        {"(F8.2)", "1.0D5", 1.0e5},
        {"(F8.2)", "1.0d-5", 1.0e-5},       {"(F8.2)", "1.0e-5", 1.0e-5},
        {"(F8.2)", "  -1.5", -1.5},         {"(F8.2)", "+.5", 0.5},
        {"(F8.2)", "125E1", 12.5}, // implied decimals also apply before an exponent
        {"(E12.4)", "   0.385E+02", 38.5},  {"(D19.12)", " 0.385000000000D+02", 38.5},
        {"(G10.3)", "  1.5", 1.5},          {"(F3.0)", "12", 12.0}, // record shorter than the field
        {"(BZ,F5.2)", "1 2  ", 102.0}, // BZ: blanks are zeros: 10200 with 2 decimals
        {"(BZ,F5.0)", "  1 2", 102.0},      {"(F8.3)", "-", -0.0},
        {"(2X,F4.1)", "xx12.5", 12.5}, // 2X skips columns whatever they hold
        {"(T3,F2.0)", "ab12", 12.0},
    };
    for (const auto &c : cases) {
        double v = -999;
        ASSERT_EQ(fortrt::read(fortrt::iostat, c.text, c.fmt, v), fortrt::OK)
            << c.fmt << " on '" << c.text << "': " << fortrt::last_error().message;
        EXPECT_DOUBLE_EQ(v, c.expected) << c.fmt << " on '" << c.text << "'";
    }
}

TEST(FortrtEditIn, SinglePrecisionItemsAreCorrectlyRounded) {
    float f = 0;
    ASSERT_EQ(fortrt::read("0.1", "(F3.1)", f), fortrt::OK);
    EXPECT_EQ(f, 0.1f);
    ASSERT_EQ(fortrt::read("16777217", "(F8.0)", f), fortrt::OK);
    EXPECT_EQ(f, 16777216.0f);
}

TEST(FortrtEditIn, BadFieldsAreTestableErrors) {
    struct Bad {
        const char *fmt;
        const char *text;
        fortrt::Status st;
    };
    const Bad cases[] = {
        {"(I5)", " 1.5 ", fortrt::ERR_BAD_INTEGER},   {"(I5)", "12A4 ", fortrt::ERR_BAD_INTEGER},
        {"(I5)", "1-2", fortrt::ERR_BAD_INTEGER},     {"(F6.2)", "1.2.3", fortrt::ERR_BAD_REAL},
        {"(F6.2)", "ABC", fortrt::ERR_BAD_REAL},      {"(F6.2)", "1.0E", fortrt::ERR_BAD_REAL},
        {"(F6.2)", "1.0E+X", fortrt::ERR_BAD_REAL},   {"(F6.2)", "--1", fortrt::ERR_BAD_REAL},
        {"(I12)", "  9999999999", fortrt::ERR_RANGE}, {"(F10.0)", "1.0E+99999", fortrt::ERR_RANGE},
    };
    for (const auto &c : cases) {
        if (std::string(c.fmt) == "(I5)" || std::string(c.fmt) == "(I12)") {
            int v = 77;
            EXPECT_EQ(fortrt::read(fortrt::iostat, c.text, c.fmt, v), c.st) << c.fmt << " '" << c.text << "'";
        } else {
            double v = 77;
            EXPECT_EQ(fortrt::read(fortrt::iostat, c.text, c.fmt, v), c.st) << c.fmt << " '" << c.text << "'";
        }
    }
    int n = 0;
    ASSERT_EQ(fortrt::read(fortrt::iostat, "F16AB", "(1X,I4)", n), fortrt::ERR_BAD_INTEGER);
    EXPECT_EQ(fortrt::last_error().field, "16AB");
    EXPECT_EQ(fortrt::last_error().record_text, "F16AB");
    // Catch::end does not catch errors: that would stop; Catch::err does.
    EXPECT_EQ(fortrt::read(fortrt::on_err, "x", "(I1)", n), fortrt::ERR_BAD_INTEGER);
}

TEST(FortrtEditIn, IntegersLogicalsAndCharacters) {
    int a = 0, b = 0, c = 0;
    ASSERT_EQ(fortrt::read("1 2     -3 ", "(I3,I3,I5)", a, b, c), fortrt::OK);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, -3);
    ASSERT_EQ(fortrt::read("     ", "(I5)", a), fortrt::OK);
    EXPECT_EQ(a, 0);
    ASSERT_EQ(fortrt::read("1 0", "(BZ,I3)", a), fortrt::OK);
    EXPECT_EQ(a, 100);
    int16_t s16 = 0;
    EXPECT_EQ(fortrt::read(fortrt::iostat, "40000", "(I5)", s16), fortrt::ERR_RANGE);

    bool t = false, f = true;
    ASSERT_EQ(fortrt::read(" .TRUE.  F", "(L7,L3)", t, f), fortrt::OK);
    EXPECT_TRUE(t);
    EXPECT_FALSE(f);
    EXPECT_EQ(fortrt::read(fortrt::iostat, "  X", "(L3)", t), fortrt::ERR_BAD_LOGICAL);

    // Aw into a std::string gives w characters, padded past the record's end; A takes the rest.
    std::string code, rest, units;
    ASSERT_EQ(fortrt::read("F16    59", "(A6,A)", code, rest), fortrt::OK);
    EXPECT_EQ(code, "F16   ");
    EXPECT_EQ(rest, " 59");
    ASSERT_EQ(fortrt::read("AB", "(A5)", code), fortrt::OK);
    EXPECT_EQ(code, "AB   ");
    // CHARACTER*n rules: w >= n takes the rightmost n characters; w < n pads on the right.
    ASSERT_EQ(fortrt::read("ABCDEFGH", "(A8)", fortrt::chars(units, 3)), fortrt::OK);
    EXPECT_EQ(units, "FGH");
    ASSERT_EQ(fortrt::read("ABCDEFGH", "(A2)", fortrt::chars(units, 4)), fortrt::OK);
    EXPECT_EQ(units, "AB  ");
    char buf[4];
    char one = 0;
    ASSERT_EQ(fortrt::read("WXYZ Q", "(A4,1X,A1)", buf, one), fortrt::OK);
    EXPECT_EQ(std::string(buf, 4), "WXYZ");
    EXPECT_EQ(one, 'Q');
    ASSERT_EQ(fortrt::read("", "(A1)", one), fortrt::OK);
    EXPECT_EQ(one, ' ');
}

TEST(FortrtEditIn, ArraysGroupsSlashAndReversionAcrossRecords) {
    float lev[19];
    int band = 0;
    std::string rec = "  12   ";
    for (int i = 0; i < 19; ++i)
        rec += fortrt::format("(F5.1)", 60.0 + i);
    ASSERT_EQ(fortrt::read(rec, "(2X,I2,3X,19F5.1)", band, lev), fortrt::OK);
    EXPECT_EQ(band, 12);
    EXPECT_FLOAT_EQ(lev[0], 60.0f);
    EXPECT_FLOAT_EQ(lev[18], 78.0f);

    // Without a point the levels take one implied decimal.
    ASSERT_EQ(fortrt::read("  01   600  601", "(2X,I2,3X,19F5.1)", band, std::span(lev, 2)), fortrt::OK);
    EXPECT_FLOAT_EQ(lev[0], 60.0f);
    EXPECT_FLOAT_EQ(lev[1], 60.1f);

    int a = 0, b = 0;
    ASSERT_EQ(fortrt::read("1\n2", "(I1/I1)", a, b), fortrt::OK);
    EXPECT_EQ(a + 10 * b, 21);
    std::vector<int> v(5);
    ASSERT_EQ(fortrt::read(" 1 2\n 3 4\n 5", "(2I2)", v), fortrt::OK);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5}));
    // Not enough records: end of file.
    EXPECT_EQ(fortrt::read(fortrt::iostat, " 1 2", "(2I2)", v), fortrt::END);
    std::vector<double> xs(3);
    ASSERT_EQ(fortrt::read("1.5 2.5\n3.5", "(2(F3.1,1X))", xs), fortrt::OK);
    EXPECT_DOUBLE_EQ(xs[2], 3.5);
}

TEST(FortrtEditIn, WholeRecordLayoutsFromTheDecks) {
    // A flight input deck aircraft line: (A6,I4,I5,F6.0,3X,A1,3X,I2,F5.0) style with blanks ignored.
    static const Format fmt("(A6,I4,I5,1X,A1,1X,I2,F5.2,A10)");
    std::string code, units;
    int temp = 0, hum = 0, n = 0;
    char ver = 0;
    float deln = 0;
    ASSERT_EQ(fortrt::read("F16     59   70 W  1  0.0PERCENT   ", fmt, code, temp, hum, ver, n, deln, units),
              fortrt::OK);
    EXPECT_EQ(code, "F16   ");
    EXPECT_EQ(temp, 59);
    EXPECT_EQ(hum, 70);
    EXPECT_EQ(ver, 'W');
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(deln, 0.0f);
    EXPECT_EQ(units, "PERCENT   ");
    // Characters 2 to 6 of an aircraft code as a five-digit number.
    int num = 0;
    EXPECT_EQ(fortrt::read(fortrt::iostat, std::string_view("H60000").substr(1), "(I5)", num), fortrt::OK);
    EXPECT_EQ(num, 60000);
    EXPECT_EQ(fortrt::read(fortrt::iostat, std::string_view("F16   ").substr(1), "(I5)", num), fortrt::OK);
    EXPECT_EQ(num, 16);
    EXPECT_EQ(fortrt::read(fortrt::iostat, std::string_view("FA-18 ").substr(1), "(I5)", num),
              fortrt::ERR_BAD_INTEGER);
}

TEST(FortrtEditRoundTrip, WriteThenReadGivesTheValue) {
    const double values[] = {0.0, 1.0, -1.0, 123.456, 1.0e-7, -9.87654321e12, 3.0e-300, 1.5e300};
    for (double v : values) {
        double back = 0;
        std::string s = fortrt::format("(E25.16E3)", v);
        ASSERT_EQ(fortrt::read(s, "(E25.16)", back), fortrt::OK) << s;
        EXPECT_DOUBLE_EQ(back, v) << s;
        s = fortrt::format("(ES24.16E3)", v);
        ASSERT_EQ(fortrt::read(s, "(E24.16)", back), fortrt::OK) << s;
        EXPECT_DOUBLE_EQ(back, v) << s;
    }
}

TEST(FortrtEditOut, NonFiniteValues) {
    EXPECT_EQ(fortrt::format("(F5.1)", std::numeric_limits<double>::quiet_NaN()), "  NaN");
    EXPECT_EQ(fortrt::format("(F10.1)", -std::numeric_limits<double>::infinity()), " -Infinity");
    EXPECT_EQ(fortrt::format("(F2.1)", std::numeric_limits<double>::infinity()), "**");
}

// A small deterministic generator for the randomized cross-checks.
struct XorShift {
    uint64_t state;
    uint64_t operator()() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Away from exact ties, F output must equal the correctly rounded digits of the binary value
// (printf's), over magnitudes and decimals.
TEST(FortrtEditOut, FixedAgreesWithCorrectRoundingOffTies) {
    XorShift next{0x9E3779B97F4A7C15ull};
    for (int i = 0; i < 200000; ++i) {
        int d = static_cast<int>(next() % 9);
        double mag = std::ldexp(1.0, static_cast<int>(next() % 80) - 30);
        double v = (static_cast<double>(next() >> 11) / 9007199254740992.0) * mag;
        if (next() & 1)
            v = -v;
        if (i % 7 == 0)
            v = std::round(v * 1000.0) / 1000.0; // values near short decimals, as in the decks
        char ref[512];
        std::snprintf(ref, sizeof ref, "%.*f", d, v);
        std::string expected = ref;
        if (d == 0)
            expected += '.';
        if (v == 0 && expected[0] == '-')
            expected.erase(0, 1); // an exact (negative) zero has no sign
        std::string out = fortrt::format(Format("(F0." + std::to_string(d) + ")"), v);
        // printf rounds exact ties to even; those are checked by the table above.
        char exact[600];
        std::snprintf(exact, sizeof exact, "%.*f", d + 60, std::fabs(v)); // glibc prints exact digits
        std::string tail = std::strchr(exact, '.') + 1 + d;
        if (tail[0] == '5' && tail.find_first_not_of('0', 1) == std::string::npos)
            continue;
        ASSERT_EQ(out, expected) << "value " << v << " d " << d;
    }
}

TEST(FortrtEditOut, ScientificAgreesWithCorrectRoundingOffTies) {
    XorShift next{0x243F6A8885A308D3ull};
    for (int i = 0; i < 100000; ++i) {
        int d = 1 + static_cast<int>(next() % 12);
        double v = (static_cast<double>(next() >> 11) / 9007199254740992.0 + 0.01) *
                   std::pow(10.0, static_cast<int>(next() % 160) - 80);
        if (next() & 1)
            v = -v;
        char ref[128];
        std::snprintf(ref, sizeof ref, "%.*E", d, v);
        char exact[700];
        std::snprintf(exact, sizeof exact, "%.*E", d + 60, std::fabs(v));
        std::string tail = std::strchr(exact, '.') + 1 + d;
        if (tail[0] == '5' && tail.find_first_not_of('0', 1) == tail.find('E'))
            continue; // an exact tie: printf rounds it to even
        std::string out = fortrt::format(Format("(ES0." + std::to_string(d) + ")"), v);
        ASSERT_EQ(out, ref) << "value " << v << " d " << d;
        // E form: 0.ddd with one more digit and the exponent one higher.
        double back = 0;
        ASSERT_EQ(
            fortrt::read(fortrt::format(Format("(E40." + std::to_string(d + 1) + ")"), v), "(E40.1)", back),
            fortrt::OK);
        double ref_back = std::strtod(ref, nullptr);
        ASSERT_EQ(back, ref_back) << v;
    }
}

} // namespace
