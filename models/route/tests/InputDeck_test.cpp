// The deck's whole-number fields: an integer reads as itself and a number with decimals as the
// nearest whole number, in the field's columns only; a field that is no number is refused and
// leaves the value alone.

#include <gtest/gtest.h>

#include <string>

#include "RIV_InputDeck.h"

namespace rivvel {
namespace {

struct WholeCase {
    const char *line;
    int col, width;
    bool ok;
    int value;
};

TEST(DeckFields, WholeNumbers) {
    const WholeCase cases[] = {
        {"      12", 1, 8, true, 12},
        {"   -7   ", 1, 8, true, -7},
        {"     3.6", 1, 8, true, 4},
        {"    -2.5", 1, 8, true, -3},
        {"     2.5", 1, 8, true, 3},
        {"     0.4", 1, 8, true, 0},
        {"NAME  42 rest", 5, 4, true, 42},
        {"12345678", 3, 3, true, 345},
        {"  2147483647", 1, 12, true, 2147483647},
        {"      ab", 1, 8, false, -99},
        {"   1.2.3", 1, 8, false, -99},
    };
    for (const WholeCase &c : cases) {
        int value = -99;
        EXPECT_EQ(ReadWhole(c.line, c.col, value, c.width), c.ok) << '"' << c.line << '"';
        EXPECT_EQ(value, c.value) << '"' << c.line << '"';
    }
}

} // namespace
} // namespace rivvel
