// The shipped example databases against the case editor's stricter reading of the same files:
// every record starts where the previous one ends, with the fields and ranges the editor
// checks, so that the editor and the preprocessors see the same aircraft.

#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

// Columns count from 1 and both ends are included, so `first` must be at least 1. A line that
// stops before `first` gives an empty string, and one that stops inside the field gives what is
// there. Only blanks are trimmed: columns 1 to 6 of "  AB  " give b = 2, e = 3 and so "AB".
std::string Field(const std::string &line, size_t first, size_t last) {
    if (line.size() < first)
        return "";
    std::string s = line.substr(first - 1, last - first + 1);
    const size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// An empty field, a sign, a point or an inner blank all fail, so a short field that passes can go
// to std::stoi without an exception.
bool Digits(const std::string &s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

void CheckPowerSettings(const std::string &line, const size_t (&starts)[3], bool limits,
                        const std::string &where) {
    // The last filled setting decides the count, so a gap is not skipped: with the third filled
    // and the second blank, n is 3 and std::stod throws on the blank one, which fails the test.
    const bool third = !Field(line, starts[2], starts[2] + 8).empty();
    const bool second = !Field(line, starts[1], starts[1] + 8).empty();
    const int n = third ? 3 : (second ? 2 : 1);
    for (int i = 0; i < n; ++i) {
        const size_t c = starts[i];
        const double value = std::stod(Field(line, c, c + 8));
        EXPECT_GE(value, 0.01) << where;
        EXPECT_LE(value, 1000000.0) << where;
        EXPECT_FALSE(Field(line, c + 10, c + 19).empty()) << where << ": power setting units";
        if (limits) {
            const std::string lo = Field(line, c + 21, c + 29), hi = Field(line, c + 30, c + 38);
            // A limit that is blank or zero counts as not given and is not compared.
            if (!lo.empty() && std::stod(lo) != 0.0) {
                EXPECT_LE(std::stod(lo), value) << where;
            }
            if (!hi.empty() && std::stod(hi) != 0.0) {
                EXPECT_GE(std::stod(hi), value) << where;
            }
        }
    }
}

void CheckFile(const std::string &name, char recordLetter, size_t recordLines) {
    const auto lines = ReadLines(SourcePath("data/aircraft/" + name));
    ASSERT_FALSE(lines.empty()) << name;
    // The loop below steps by whole records; a leftover line would shift the later ones or be read
    // past the end.
    ASSERT_EQ(lines.size() % recordLines, 0u) << name;
    const bool flyover = recordLetter == 'F';
    for (size_t r = 0; r < lines.size(); r += recordLines) {
        const std::string where = name + " line " + std::to_string(r + 1);
        for (size_t k = 0; k < recordLines; ++k)
            EXPECT_FALSE(Field(lines[r + k], 1, 200).empty()) << where << ": blank line inside the file";
        const std::string &l1 = lines[r], &l2 = lines[r + 1], &l3 = lines[r + 2];
        const std::string type = Field(l1, 1, 8);
        ASSERT_TRUE(type == "MILITARY" || type == "CIVILIAN") << where;
        EXPECT_EQ(l1[9], recordLetter) << where;
        EXPECT_EQ(l1[10], type == "MILITARY" ? 'M' : 'C') << where;
        // Field trims blanks, so a length of 7 means that neither column 10 nor column 16 is
        // blank.
        EXPECT_EQ(Field(l1, 10, 16).size(), 7u) << where;
        EXPECT_TRUE(Digits(Field(l1, 17, 18)) && Field(l1, 17, 18).size() == 2) << where;
        const char interp = flyover ? l1[19] : l1[18];
        EXPECT_NE(std::string("VPF").find(interp), std::string::npos) << where;
        EXPECT_FALSE(Field(l2, 1, 20).empty()) << where;
        const std::string engines = flyover ? Field(l2, 41, 42) : Field(l2, 55, 56);
        EXPECT_TRUE(Digits(engines) && std::stoi(engines) > 0) << where;
        if (flyover) {
            const std::string speed = Field(l2, 110, 114);
            ASSERT_TRUE(Digits(speed)) << where;
            EXPECT_GE(std::stoi(speed), 1) << where;
            EXPECT_LE(std::stoi(speed), 1000) << where;
        }
        EXPECT_FALSE(Field(l3, 1, 20).empty()) << where;
        if (flyover) {
            // With limits a setting takes 39 columns (21 to 59, then 60 to 98); without them it
            // takes 20, hence the closer starts below.
            CheckPowerSettings(l3, {21, 60, 99}, true, where);
        } else {
            CheckPowerSettings(l3, {21, 41, 61}, false, where);
        }
    }
}

TEST(ZephalData, ShippedDatabasesMeetTheEditorsReading) {
    CheckFile("FLIGHT01.DAT", 'F', 5);
    CheckFile("Flight02.dat", 'F', 5);
    CheckFile("STATIC01.DAT", 'R', 35);
}

TEST(ZephalData, StaticBandRecordsAreNumbered) {
    const auto lines = ReadLines(SourcePath("data/aircraft/STATIC01.DAT"));
    for (size_t r = 0; r < lines.size(); r += 35)
        for (int j = 0; j < 31; ++j)
            EXPECT_EQ(Field(lines[r + 4 + j], 3, 4), std::to_string(10 + j)) << "line " << r + 5 + j;
}

} // namespace
