// The run's outputs: the grid file read back section by section and field by field, the
// point-of-interest report, the probability of awakening, run-up directivity and the contributor
// ranking, and the complete run of the example case.
#include "TESSAM_Accumulate.h"
#include "TESSAM_PoiReport.h"
#include "TESSAM_Runup.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace tessam;
using namespace tessam::test;

namespace {

// Reads a binary grid file word by word.
class GridReader {
public:
    // The file is split into 32-bit words copied byte for byte, so each word can later be taken as
    // text, integer or float. Bytes after the last whole word are dropped: 10 bytes would give 2
    // words.
    explicit GridReader(const std::string &path) {
        const std::string bytes = readText(path);
        words.resize(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
    }
    bool more() const { return pos < words.size(); }
    // Four characters in file order, without a terminator, which is why the length is passed to
    // the string. Here and in integer() and real(), at() throws std::out_of_range past the last
    // word, so a file cut short fails the test instead of yielding stray values.
    std::string literal() {
        char c[4];
        std::memcpy(c, &words.at(pos++), 4);
        return std::string(c, 4);
    }
    int32_t integer() { return static_cast<int32_t>(words.at(pos++)); }
    float real() {
        float f;
        std::memcpy(&f, &words.at(pos++), 4);
        return f;
    }
    // A text is stored as its length in characters and then the characters, filled up with blanks
    // to a whole word. "Model" has length 5 and takes two words, the last three characters being
    // blanks.
    std::string string() {
        const int32_t n = integer();
        std::string s;
        for (int32_t w = 0; w < (n + 3) / 4; ++w)
            s += literal();
        // The fill must be blanks, so leftover bytes in the last word fail here. As an EXPECT it
        // lets the reading go on, and pos already stands behind the text.
        EXPECT_EQ(s.substr(static_cast<size_t>(n)), std::string(s.size() - static_cast<size_t>(n), ' '));
        return s.substr(0, static_cast<size_t>(n));
    }
    // Section head: tag and count; remembers where the body ends.
    std::string section(int32_t &count) {
        // The count is in words and covers the body only, without these two head words. The body
        // therefore ends at pos + count as pos stands after this call, and a caller that needs the
        // end works it out at once, before reading on.
        const std::string tag = literal();
        count = integer();
        return tag;
    }
    std::vector<uint32_t> words;
    // Index of the next unread word. The tests also set it directly, to step over fields or go
    // back to an earlier section.
    size_t pos = 0;
};

// Each test gets its own scratch directory and its own run of the example, because SetUp is called
// anew for every test. The tests only look at what that run left behind.
class ExampleRun : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *f : {"demo.run", "demo.opx"})
            dir.copyFixture(f);
        status = runInstalled(dir.path(), {"demo.run"}, console);
    }
    ScratchDir dir;
    std::string console;
    // Starts at a value other than 0, so a run that was never made cannot pass for a successful
    // one.
    int status = -1;
};

} // namespace

TEST_F(ExampleRun, CompletesWithGridReportAndLog) {
    // Ends the test when the run failed, since everything below reads files which that run has to
    // write; the console text then shows the reason.
    ASSERT_EQ(status, 0) << console;
    const auto log = readLines(dir.file("demo.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "TESSAM Completed.");
    EXPECT_NE(readText(dir.file("demo.log")).find(" Grid File created "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.file("demo.grd")));
    const auto poi = readLines(dir.file("demo.poi"));
    ASSERT_GT(poi.size(), 20u);
    EXPECT_EQ(poi[0], " POI File: demo.poi    ");
    EXPECT_EQ(poi[1], " OPX File: demo.opx    ");
    const size_t school = lineStarting(poi, " SCHOOL ");
    double flight = 0, statics = 0, total = 0;
    ASSERT_TRUE(readReal(poi[school], 132, 137, 1, flight));
    ASSERT_TRUE(readReal(poi[school], 139, 144, 1, statics));
    ASSERT_TRUE(readReal(poi[school], 146, 151, 1, total));
    EXPECT_GT(flight, 40);
    EXPECT_GT(statics, 30);
    // The total is the energy sum of the two parts: 60 and 60 dB give 63.01, not 120. An error of
    // up to 0.05 dB in each of the three figures can add up to 0.1 dB, which the tolerance of 0.11
    // still admits.
    EXPECT_NEAR(total, 10 * std::log10(std::pow(10, flight / 10) + std::pow(10, statics / 10)), 0.11);
    EXPECT_NE(readText(dir.file("demo.poi")).find("DNL-RANKED FLIGHT EVENTS"), std::string::npos);
    EXPECT_NE(readText(dir.file("demo.poi")).find("DNL-RANKED STATIC EVENTS"), std::string::npos);
}

TEST_F(ExampleRun, GridFileLayoutFieldByField) {
    ASSERT_EQ(status, 0) << console;
    GridReader g(dir.file("demo.grd"));
    int32_t count = 0;
    ASSERT_EQ(g.section(count), "TITL");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(g.literal(), "Grid");
    EXPECT_EQ(g.literal(), "Vers");
    EXPECT_EQ(g.integer(), 2);
    EXPECT_EQ(g.integer(), 21);

    ASSERT_EQ(g.section(count), "SORC");
    // End of the SORC body, taken right behind its head. The sections read next lie nested inside
    // it, so their words are part of this count; the comparison at the end of the block proves
    // that they fill it exactly.
    const size_t sorcEnd = g.pos + static_cast<size_t>(count);
    EXPECT_EQ(g.string(), "Model");
    ASSERT_EQ(g.section(count), "DESL");
    const std::string run = g.string();
    // The first three lines make up 39 + 39 + 37 = 115 characters, newlines included. The other 61
    // are checked by their number only.
    EXPECT_EQ(run.size(), 115u + 61u);
    EXPECT_EQ(run.substr(0, 39), "RUNF demo.run     19-DEC-2026 00:40:00\n");
    EXPECT_EQ(run.substr(39, 39), "OPSF demo.opx     19-DEC-2026 00:40:00\n");
    EXPECT_EQ(run.substr(78, 37), "IGNORETOP  demo.elv     demo.imp    \n");
    ASSERT_EQ(g.section(count), "PROG");
    EXPECT_EQ(g.string(), "TESSAM");
    EXPECT_EQ(g.string(), "tessam73.exe");
    EXPECT_FLOAT_EQ(g.real(), 7.3f);
    ASSERT_EQ(g.section(count), "DATE");
    // The words under DATE and TIME change with the clock, so they are stepped over; the next
    // section tag shows that there were three of them.
    g.pos += 3;
    ASSERT_EQ(g.section(count), "TIME");
    g.pos += 3;
    ASSERT_EQ(g.section(count), "DESL");
    EXPECT_EQ(g.string().size(), 2u * 61u); // case title and one description line
    ASSERT_EQ(g.section(count), "DESL");
    EXPECT_EQ(g.string().substr(0, 13), "EXAMPLE FIELD");
    EXPECT_EQ(g.pos, sorcEnd);

    ASSERT_EQ(g.section(count), "MTRC");
    EXPECT_EQ(g.string(), "Aircraft Noise");
    EXPECT_EQ(g.string(), "DNL      ");
    ASSERT_EQ(g.section(count), "CART");
    EXPECT_EQ(count, 6);
    EXPECT_FLOAT_EQ(g.real(), -86.5f); // west longitude
    EXPECT_FLOAT_EQ(g.real(), 35.2f);
    EXPECT_FLOAT_EQ(g.real(), 0);
    EXPECT_FLOAT_EQ(g.real(), 0);
    EXPECT_EQ(g.literal(), "FEET");
    EXPECT_FLOAT_EQ(g.real(), 2); // declination 2 W

    // Both points have the same layout, and their order in the file is checked through the
    // identifiers, which are filled with blanks to ten characters. The words skipped or read
    // without a check only keep the position in step.
    for (const char *id : {"SCHOOL    ", "FARM      "}) {
        ASSERT_EQ(g.section(count), "PNTS");
        const size_t end = g.pos + static_cast<size_t>(count);
        EXPECT_EQ(g.string(), "Point of Interest");
        g.pos += 2;
        ASSERT_EQ(g.section(count), "ZCRD");
        g.real();
        EXPECT_EQ(g.literal(), "FAGL");
        ASSERT_EQ(g.section(count), "DESS");
        EXPECT_EQ(g.string(), id);
        ASSERT_EQ(g.section(count), "DESL");
        EXPECT_EQ(g.string().size(), 36u);
        EXPECT_EQ(g.pos, end);
    }
    ASSERT_EQ(g.section(count), "LINS");
    EXPECT_EQ(g.string(), "Runway");
    // Number of points that follow, as x and y pairs: (0, 0) and (8000, 0).
    EXPECT_EQ(g.integer(), 2);
    EXPECT_FLOAT_EQ(g.real(), 0);
    EXPECT_FLOAT_EQ(g.real(), 0);
    EXPECT_FLOAT_EQ(g.real(), 8000);
    EXPECT_FLOAT_EQ(g.real(), 0);
    // The top-level sections, walked by their word counts, end exactly at the end of the file.
    g.pos = 0;
    std::vector<std::string> tags;
    size_t gridAt = 0;
    // Sections nested in a body do not show up in the list, because the count jumps over them. A
    // count that is too large also ends the loop, with pos beyond the last word, and the
    // comparison after it then fails.
    while (g.more()) {
        const std::string tag = g.section(count);
        tags.push_back(tag);
        if (tag == "GRID")
            gridAt = g.pos;
        g.pos += static_cast<size_t>(count);
    }
    EXPECT_EQ(g.pos, g.words.size());
    const std::vector<std::string> expected = {"TITL", "SORC", "MTRC", "CART", "PNTS", "PNTS",
                                               "LINS", "PNTS", "LINC", "LINC", "GRID", "ENDF"};
    EXPECT_EQ(tags, expected);

    g.pos = gridAt;
    EXPECT_EQ(g.string(), "TSAMGRID");
    const int nx = g.integer(), ny = g.integer();
    EXPECT_EQ(nx, 41);
    EXPECT_EQ(ny, 21);
    EXPECT_FLOAT_EQ(g.real(), 1000);
    EXPECT_FLOAT_EQ(g.real(), 1000);
    EXPECT_EQ(g.literal(), "FEET");
    EXPECT_FLOAT_EQ(g.real(), -10000);
    EXPECT_FLOAT_EQ(g.real(), -10000);
    EXPECT_FLOAT_EQ(g.real(), 2);
    // 41 times 21 gives 861 values. The ENDF tag read straight after them shows that the grid
    // holds no more and no fewer.
    std::vector<float> v(static_cast<size_t>(nx * ny));
    for (float &x : v)
        x = g.real();
    EXPECT_EQ(g.literal(), "ENDF");
    // Y runs fastest: node (i, j) is value (i - 1) * ny + (j - 1). The runway lies along y = 0
    // (row 11) from x = 0 to 8000 (columns 11 to 19); its nodes are louder than the grid's corner.
    const auto at = [&](int i, int j) { return v[static_cast<size_t>((i - 1) * ny + (j - 1))]; };
    // Node (15, 11) lies at x = -10000 + 14 * 1000 = 4000 and y = -10000 + 10 * 1000 = 0, halfway
    // along the runway. It is value 14 * 21 + 10 = 304. With the two directions exchanged the
    // index would fall on another node.
    EXPECT_GT(at(15, 11), 70.0f);
    EXPECT_LT(at(1, 1), at(15, 11) - 20);
    for (float x : v)
        EXPECT_GE(x, 0.0f);
    // Levels fall off away from the flight path (rows north of the runway, column 15).
    for (int j = 12; j < 21; ++j)
        EXPECT_LE(at(15, j + 1), at(15, j) + 1e-3f) << j;
}

// Three events cover an ordinary level, one just under the 50 dB indoor limit and a very loud one.
// Indoor levels are the outdoor ones less the reduction, 15 dB with windows open and 25 dB closed.
TEST(ProbabilityOfAwakening, FollowsTheDoseResponseFormula) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    p.cs.nPoints = 1;
    p.cs.points[1].nrOpen = 15;
    p.cs.points[1].nrClosed = 25;
    p.flightEvents.create(3, 11, 5);
    const double sel[3] = {90.0, 64.99, 125.0}; // indoor 75 / 65, 49.99 / skipped, 110 / 100
    const double night[3] = {9.0 / 7.0, 2.0, 1.0};
    for (int e = 1; e <= 3; ++e) {
        p.flightEvents.value(1, e, 7) = sel[e - 1];
        p.flightEvents.value(1, e, 6) = night[e - 1];
    }
    p.flightEvents.count[1] = 3;
    PACALC(p);
    // Chance of sleeping through one event at indoor level l. It is raised to the power of the
    // night count times 7/9: a count of 9/7 gives exponent 1, so r1 needs no power, and a count of
    // 1 gives 7/9. At 75 dB the chance of awakening is about 0.028.
    const auto q = [](double l) { return 1 - 1 / (1 + std::exp(6.8884 - 0.04444 * l)); };
    const double r1 = q(75), r3 = std::pow(q(110), 7.0 / 9.0);
    EXPECT_NEAR(p.flightEvents.value(1, 1, 10), 1 - r1, 1e-12);
    EXPECT_EQ(p.flightEvents.value(1, 2, 10), 0.0); // 49.99 dB indoors does not count
    EXPECT_NEAR(p.flightEvents.value(1, 3, 10), 1 - r3, 1e-12);
    // The chances of not waking are multiplied, and the skipped event contributes a factor of 1.
    // With 0.028 and 0.094 for the two counted events the result is about 0.119, slightly less
    // than their sum.
    EXPECT_NEAR(p.paOpen[1], 1 - r1 * r3, 1e-12);
    EXPECT_TRUE(p.loudOpen[1]);
    const double c1 = q(65), c2 = std::pow(q(100), 7.0 / 9.0);
    EXPECT_NEAR(p.paClosed[1], 1 - c1 * c2, 1e-12); // 100 dB indoors counts and sets the flag
    EXPECT_TRUE(p.loudClosed[1]);
    // Exactly 50 dB still follows the formula, whereas 49.99 dB above gave zero.
    EXPECT_NEAR(TESSAM_NoAwakening(50.0), 1 - 1 / (1 + std::exp(6.8884 - 2.222)), 1e-12);
}

TEST(RunupSource, DirectivityDistanceAndNearField) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    // The table's 19 angles run from 0 to 180 degrees in steps of 10 and are held in radians.
    for (int a = 0; a < 19; ++a)
        p.energy.angle[static_cast<size_t>(a)] = a * 10.0 * std::acos(-1.0) / 180.0;
    TESSAM_StaticEnergy &e = p.energy.statics[1];
    for (int a = 0; a < 19; ++a)
        for (int m = 0; m < 22; ++m) // 1 dB more per 10 degrees towards the rear, 2 dB less per row
            e.v[static_cast<size_t>(a)][static_cast<size_t>(m)] = std::pow(10.0, (80.0 + a - 2.0 * m) / 10.0);
    // With normaliser and weight at 1 the results are the plain table energies, so the expected
    // levels can be read off the formula above. Deck number 1 selects the table just filled.
    p.metric.runup.normaliser = 1;
    p.src.irdeck = 1;
    p.src.weight = 1;
    p.cs.nStaticPads = 1;
    p.cs.staticProf[1].heading = 90; // nose towards magnetic east
    PADHDG(p, 1, 1);
    // Row 6 has index m = 5, which takes 2 * 5 = 10 dB off the 80 dB at angle 0. Straight behind
    // is angle index 18 and to the side index 9, hence the 18 and 9 dB added in the next two
    // checks.
    const double ahead = 10 * std::log10(RUP(p, std::pow(10.0, 2.8), 0, 0)); // row 6, straight ahead
    EXPECT_NEAR(ahead, 80 - 10, 1e-9);
    EXPECT_NEAR(p.src.angleDeg, 0, 1e-9);
    const double behind = 10 * std::log10(RUP(p, -std::pow(10.0, 2.8), 0, 0));
    EXPECT_NEAR(behind, 80 + 18 - 10, 1e-9);
    const double side = RUP(p, 0, std::pow(10.0, 2.8), 0); // 90 degrees to the left
    EXPECT_NEAR(10 * std::log10(side), 80 + 9 - 10, 1e-9);
    EXPECT_NEAR(std::fabs(p.src.angleDeg), 90, 1e-9);
    // Between the table's angles: linear in energy between the two neighbouring angles' rows, on
    // either side of the nose.
    for (const double deg : {5.0, 35.0, -125.0, 175.0, -179.0}) {
        const double r = std::pow(10.0, 2.8), phi = deg * std::acos(-1.0) / 180.0;
        const double value = RUP(p, r * std::cos(phi), r * std::sin(phi), 0);
        const int below = static_cast<int>(std::fabs(deg) / 10);
        // For -125 degrees the neighbours are 120 and 130, with 82 and 83 dB on this row. Halfway
        // between their energies lies 82.53 dB; halfway between the decibels would be 82.5, which
        // the tight relative tolerance tells apart.
        const double e0 = std::pow(10.0, (80.0 + below - 10) / 10.0),
                     e1 = std::pow(10.0, (81.0 + below - 10) / 10.0);
        EXPECT_NEAR(value, e0 + (std::fabs(deg) - 10 * below) / 10 * (e1 - e0), 1e-9 * value) << deg;
    }
    // Within 100 ft: the loudest angle of the first row; between 100 and 200 ft: as at 200 ft.
    EXPECT_NEAR(10 * std::log10(RUP(p, 50, 0, 0)), 98, 1e-9);
    // The 98 dB found at 50 ft are 80 + 18, the value of the rear angle, although that point lies
    // straight ahead.
    EXPECT_NEAR(10 * std::log10(RUP(p, 150, 0, 0)), 10 * std::log10(RUP(p, 200, 0, 0)), 1e-9);
    // A heading above 360 is taken as 0 (north).
    p.cs.staticProf[1].heading = 370;
    // PADHDG is called again after the change of heading, before RUP is used. With the nose to the
    // north, positive y is straight ahead, so the level is again 80 - 10 = 70.
    PADHDG(p, 1, 1);
    EXPECT_NEAR(10 * std::log10(RUP(p, 0, std::pow(10.0, 2.8), 0)), 70, 1e-5);
    p.src.irdeck = 0;
    // Deck 0 stands for no deck chosen: RUP ends with TESSAM_Stop and leaves its message in the
    // program's output.
    EXPECT_THROW(RUP(p, 0, 0, 0), TESSAM_Stop);
    EXPECT_NE(t.text().find("IRDECK is zero in RUP."), std::string::npos);
}

TEST(Contributors, RankedByValueOrLevelAndCappedAtTheListSize) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    p.run.metric = fixedWidth("DNL", 9);
    p.run.reportMode = "DAILY";
    p.flightEvents.create(99, 9, 5);
    p.cs.nFlightProfiles = 120;
    for (int i = 1; i <= 120; ++i) {
        p.cs.flightProf[static_cast<size_t>(i)].id = fixedWidth("P" + std::to_string(i), 10);
        // Level and value run in opposite directions, so the order of the list reveals which one
        // it was ranked by: P1 is the loudest event, P120 has the largest value.
        p.fw.eventEnergy = std::pow(10.0, (200 - i) / 10.0); // louder first
        UPFLSP(p, 1, i, i, 0, 0);                            // value grows with i
    }
    EXPECT_EQ(p.flightEvents.count[1], 99);
    EXPECT_DOUBLE_EQ(p.poiFlight[1], 120.0 * 121.0 / 2.0); // every profile counts in the total
    EXPECT_EQ(trimRight(p.flightEvents.label(1, 1, 1)), "P120");
    // The 99 largest of the values 1 to 120 are kept, so the last place holds 120 - 98 = 22.
    // Entries pushed off the list still count in the total of 7260.
    EXPECT_DOUBLE_EQ(p.flightEvents.value(1, 99, 8), 22);

    // A second program with its own list, so nothing from the DAILY case takes part in the EVENT
    // ranking.
    ProgramUnderTest u;
    TESSAM_Program &q = *u.p;
    q.run.metric = fixedWidth("DNL", 9);
    q.run.reportMode = "EVENT";
    q.flightEvents.create(99, 9, 5);
    for (int i = 1; i <= 3; ++i) {
        // Values are 10, 20, 30 and levels 90, 95, 90. Ranking by value would put 30 first;
        // ranking by level puts the second event first and leaves the tie of 10 and 30 in order of
        // arrival.
        q.fw.eventEnergy = i == 2 ? std::pow(10.0, 9.5) : 1e9; // 95 and 90 dB
        UPFLSP(q, 1, 10.0 * i, i, 0, 0);
    }
    EXPECT_NEAR(q.flightEvents.value(1, 1, 7), 95, 1e-12); // by event level in EVENT mode
    EXPECT_DOUBLE_EQ(q.flightEvents.value(1, 2, 8), 10);   // equal levels keep their order
    EXPECT_DOUBLE_EQ(q.flightEvents.value(1, 3, 8), 30);
}

// Only trailing blanks move to the front and the width stays 9. A leading blank is kept, so a name
// with one blank on each side ends up with two in front, and a blank field is unchanged.
TEST(Report, RightAlignedTitles) {
    EXPECT_EQ(RJUST9("DNL      "), "      DNL");
    EXPECT_EQ(RJUST9("         "), "         ");
    EXPECT_EQ(RJUST9(" NA65SEL "), "  NA65SEL");
}

TEST(JoinedWithThePreprocessors, ReadsTheDecksThatZephal10AndZephal11Write) {
    // Both preprocessors must be present, as the joined input needs a deck from each; otherwise
    // the test is skipped rather than failed.
    const std::string suite = std::string(SONDREL_SUITE_DIR) + "/tessam/";
    if (!std::filesystem::exists(suite + "Zephal10") || !std::filesystem::exists(suite + "Zephal11"))
        GTEST_SKIP() << "the preprocessors are not built in this tree";
    ScratchDir dir;
    const std::string example = std::string(SONDREL_SOURCE_DIR) + "/examples/airfield/";
    for (const char *f : {"demo.ops", "demo.run", "flight.i10", "static.i11"})
        std::filesystem::copy_file(example + f, dir.file(f));
    for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
        std::filesystem::copy_file(suite + db, dir.file(db));
    std::string console;
    ASSERT_EQ(runProgram(dir.path(), suite + "Zephal10", {"flight.i10", "flight.l10", "flight.o10"}, console),
              0)
        << console;
    ASSERT_EQ(runProgram(dir.path(), suite + "Zephal11", {"static.i11", "static.l11", "static.o11"}, console),
              0)
        << console;
    // The input is the operations file followed by the flight deck and then the static deck. Both
    // preprocessors must have run by now, because their .o10 and .o11 files are appended here.
    std::vector<std::string> opx = readLines(dir.file("demo.ops"));
    for (const char *deck : {"flight.o10", "static.o11"})
        for (const std::string &l : readLines(dir.file(deck)))
            opx.push_back(l);
    writeLines(dir.file("demo.opx"), opx);
    ASSERT_EQ(runInstalled(dir.path(), {"demo.run"}, console), 0) << console;
    EXPECT_EQ(readLines(dir.file("demo.log")).back(), "TESSAM Completed.");
    const std::string poi = readText(dir.file("demo.poi"));
    // One event name from each deck in the report shows that both were read and used, not merely
    // that the run completed.
    EXPECT_NE(poi.find("RUNUP1     PAD1"), std::string::npos) << poi; // run-up events from the static deck
    EXPECT_NE(poi.find("F16DEP     DEP"), std::string::npos);         // flight events from the flight deck
}
