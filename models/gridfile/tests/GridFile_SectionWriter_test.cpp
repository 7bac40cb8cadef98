// The section writer's framing: text fields padded to whole words, word counts of nested sections
// counted on close, sections with a count the readers fix, and the misuses it refuses.

#include "GridFile_SectionWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>

using gridfile::SectionWriter;

namespace {

std::string le(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

TEST(SectionWriter, TextFieldsArePaddedWithBlanksToWholeWords) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", le(0)},
        {"A", le(1) + "A   "},
        {"ABC", le(3) + "ABC "},
        {"ABCD", le(4) + "ABCD"},
        {"ABCDE", le(5) + "ABCDE   "},
    };
    for (const auto &c : cases) {
        SectionWriter w;
        w.text(c.text);
        EXPECT_EQ(w.bytes(), c.expected) << '"' << c.text << '"';
    }
}

// A row of values stores each as one real() would, in little-endian single precision, and counts
// in its section like them.
TEST(SectionWriter, ARowOfRealsIsStoredAsEachAlone) {
    const double values[] = {0.0, -0.0, 1.0, 65.4321, -1e-30, 3.4028235677973366e38, 1e300, 0.1};
    SectionWriter one, row;
    one.open("GRID");
    row.open("GRID");
    for (const double v : values)
        one.real(v);
    row.reals(values, std::size(values));
    one.close();
    row.close();
    EXPECT_EQ(row.bytes(), one.bytes());
    EXPECT_EQ(row.bytes().substr(8, 8), le(0) + le(0x80000000u));
    EXPECT_EQ(row.bytes().substr(4, 4), le(static_cast<uint32_t>(std::size(values))));
}

TEST(SectionWriter, NestedSectionsCountTheirOwnWords) {
    SectionWriter w;
    w.open("PNTS");
    w.text("Target  "); // 3 words
    w.real(1.5);        // 1
    w.open("DESS");     // 2 words of framing
    w.text("Name");     // 2
    w.close();
    w.empty("FEET"); // 2
    w.close();
    w.literal("EN");
    const std::string &b = w.bytes();
    EXPECT_EQ(b.substr(0, 8), "PNTS" + le(10));
    EXPECT_EQ(b.substr(24, 8), "DESS" + le(2));
    EXPECT_EQ(b.substr(40, 8), "FEET" + le(0));
    EXPECT_EQ(b.substr(48), "EN  ");
    float value;
    std::memcpy(&value, b.data() + 20, 4);
    EXPECT_EQ(value, 1.5f);
}

TEST(SectionWriter, TitleAndDeclaredCounts) {
    SectionWriter w;
    w.title(4, 954);
    w.declared("PNTS", 23);
    w.integer(-1);
    EXPECT_EQ(w.bytes(), "TITL" + le(4) + "GridVers" + le(4) + le(954) + "PNTS" + le(23) + le(0xFFFFFFFFu));
}

TEST(SectionWriter, RefusesUnbalancedSections) {
    SectionWriter unopened;
    EXPECT_THROW(unopened.close(), std::logic_error);
    SectionWriter unclosed;
    unclosed.open("GRID");
    EXPECT_THROW(unclosed.bytes(), std::logic_error);
}

} // namespace
