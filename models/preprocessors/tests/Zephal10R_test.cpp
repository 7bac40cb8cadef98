// The route build of the flight preprocessor: its distance grid and power setting texts, and
// end-to-end runs of the built program beside the route database.

#include "Zephal10R_Files.h"
#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

const std::string kZephal10R = SuiteProgram("rivvel", "Zephal10R");

TEST(Zephal10RGrid, TwentyFiveDistancesFrom100Feet) {
    const Zephal10_Grid &route = Zephal10_RouteGrid();
    const Zephal10_Grid &airfield = Zephal10_AirfieldGrid();
    EXPECT_EQ(route.n, 25);
    EXPECT_NEAR(route.D[1], 100.0f, 0.01f);
    EXPECT_NEAR(route.D[route.Index1000()], 1000.0f, 0.01f);
    EXPECT_NEAR(route.D[route.Index250()], 251.19f, 0.01f);
    for (int i = 4; i <= 25; ++i)
        EXPECT_FLOAT_EQ(route.D[i], airfield.D[route.Airfield(i)]) << i;
    EXPECT_EQ(route.limitDb, 10.0f);
    EXPECT_EQ(airfield.limitDb, 5.0f);
}

TEST(Zephal10RGrid, LimitedPowerSettingText) {
    const std::pair<float, const char *> cases[] = {
        {7.256f, " 7.26    "}, {112.54f, "112.5    "}, {999.0f, "999.0    "}, {2345.6f, " 2346    "}};
    for (const auto &[ps, text] : cases)
        EXPECT_EQ(Zephal10R_PowerText(ps), text) << ps;
}

struct RouteDir : ScratchDir {
    explicit RouteDir(const std::string &name, bool withDatabase = true) : ScratchDir(name) {
        if (withDatabase)
            CopyIn(SourcePath("data/aircraft/Flight02.dat"));
    }
};

std::string Line(const char *code, int t, int h) {
    char s[64];
    std::snprintf(s, sizeof s, "%-6s%4d%5d W  1  0.0\n", code, t, h);
    return s;
}

size_t Rows(const std::vector<std::string> &deck) {
    return static_cast<size_t>(
        std::count_if(deck.begin(), deck.end(), [](const std::string &l) { return l.size() == 71; }));
}

bool Holds(const std::vector<std::string> &lines, const std::string &text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string &l) { return l.find(text) != std::string::npos; });
}

TEST(Zephal10RProgram, ExampleDeck) {
    RouteDir run("z10r-example");
    run.CopyIn(SourcePath("examples/preprocessors/route.i10"));
    ASSERT_EQ(RunIn(run.path(), kZephal10R, {"route.i10"}), 0);
    const auto deck = ReadLines(run / "route.o10");
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(deck[0], "FLIGHTNOISE");
    // Six computed power settings of 25 rows; the one at 700 knots is left out.
    EXPECT_EQ(Rows(deck), 6u * 25u);
    EXPECT_TRUE(Holds(deck, "    100 "));
    EXPECT_TRUE(Holds(deck, "FM0160003         PARALLEL"));
    EXPECT_TRUE(Holds(deck, " NUMBER OF POWER SETTINGS REQUESTED:  3"));
    for (const auto &l : deck) {
        if (l.size() == 71) {
            EXPECT_EQ(l.substr(55), "      0.0    0.0"); // PNLT is not computed by this build
        }
    }
    EXPECT_EQ(ReadLines(run / "IN").size(), 6u * 36u);
    const auto listing = ReadLines(run / "route.l10");
    EXPECT_TRUE(Holds(listing, "    WARNING --- DATA WILL BE OMITTED FOR THIS POWER SETTING."));
    EXPECT_TRUE(Holds(listing, " > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES."));
    EXPECT_TRUE(Holds(listing, " PROGRAM:  ZEPHAL 10.8R"));
}

TEST(Zephal10RProgram, NamesComeFromTheFirstArgument) {
    RouteDir run("z10r-names");
    std::filesystem::create_directories(run / "sub");
    run.Write("sub/x.i10", "19 Dec 2026 N Y\n" + Line("M00380", 59, 70) +
                               Setting("T38    01", 90.0, "%RPM", "VARIABLE", 300));
    ASSERT_EQ(RunIn(run.path(), kZephal10R, {"sub/x.i10", "other.l10", "other.o10"}), 0);
    EXPECT_TRUE(std::filesystem::exists(run / "sub" / "x.o10"));
    EXPECT_TRUE(std::filesystem::exists(run / "sub" / "x.l10"));
    EXPECT_TRUE(std::filesystem::exists(run / "IN"));
    EXPECT_FALSE(std::filesystem::exists(run / "other.o10"));
    EXPECT_EQ(Rows(ReadLines(run / "sub" / "x.o10")), 25u);
}

TEST(Zephal10RProgram, LimitedExtrapolationRewritesThePowerSetting) {
    RouteDir run("z10r-limit");
    run.Write("t.i10", "19 Dec 2026 N Y\n" + Line("M01600", 59, 70) +
                           Setting("F16    01", 140.0, "%NC", "VARIABLE", 300));
    ASSERT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 0);
    const auto deck = ReadLines(run / "t.o10");
    const auto profile = std::find_if(deck.begin(), deck.end(),
                                      [](const std::string &l) { return l.rfind("FM0160001", 0) == 0; });
    ASSERT_NE(profile, deck.end());
    const std::string text = profile->substr(32, 9);
    EXPECT_EQ(text.substr(5), "    ");
    EXPECT_LT(std::stof(text), 140.0f);
    EXPECT_GT(std::stof(text), 100.0f);
    EXPECT_EQ(ReadLines(run / "IN").size(), 39u); // one extra comment record per metric
    EXPECT_TRUE(
        Holds(ReadLines(run / "t.l10"), " < POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB."));
}

TEST(Zephal10RProgram, Failures) {
    {
        RouteDir run("z10r-nodb", false);
        run.Write("t.i10", "19 Dec 2026 N Y\n");
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 2);
        // A run that stops leaves no deck under the final name, not even its first record.
        EXPECT_FALSE(std::filesystem::exists(run / "t.o10"));
        EXPECT_FALSE(std::filesystem::exists(run / "t.l10"));
        EXPECT_NE(ReadText(run / "console.txt").find("Flight02.dat CANNOT BE OPENED"), std::string::npos);
    }
    {
        RouteDir run("z10r-unknown");
        run.Write("t.i10", "19 Dec 2026 N Y\n" + Line("M99999", 59, 70) +
                               Setting("X      01", 90.0, "%NC", "VARIABLE", 300));
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 2);
        EXPECT_TRUE(Holds(ReadLines(run / "t.l10"),
                          "ERROR: AIRCRAFT CODE M99999 IS NOT IN THE FLIGHT NOISE DATABASE"));
    }
    {
        RouteDir run("z10r-alldata"); // every dataset of a known aircraft, then a missing one
        run.Write("t.i10", "19 Dec 2026 N Y\nM00380  59   70 W  0  0.0\nM99999  59   70 W  0  0.0\n");
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 2);
        EXPECT_EQ(Rows(ReadLines(run / "t.o10")), 5u * 25u);
        EXPECT_TRUE(
            Holds(ReadLines(run / "t.l10"), "   NO POWER SETTINGS WERE FOUND FOR AIRCRAFT CODE = M99"));
    }
    {
        RouteDir run("z10r-header");
        run.Write("t.i10", "19 Dec 2026 N Y\n");
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 2); // no aircraft requested
        EXPECT_EQ(ReadText(run / "t.o10"), "FLIGHTNOISE\n");
        EXPECT_EQ(ReadText(run / "t.l10"), "");
        EXPECT_EQ(ReadText(run / "IN"), "");
    }
    {
        RouteDir run("z10r-noarg");
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {}), 2);
    }
    // A deck refused whole (a tab, a deck cut inside its last field) computes nothing: the deck and
    // the comdeck file of an earlier run stay as they were, and the listing says why.
    for (const char *refused : {"19 Dec 2026\tN Y\n", "19 Dec 2026 N Y\nM00380  59   70 W  1  0.0\n"
                                                      "X      01     90.00 %NC        VARIABLE  3"}) {
        SCOPED_TRACE(refused);
        RouteDir run("z10r-refused");
        const std::filesystem::path folder = run / "Fé ld 'q' $x";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(run / "Flight02.dat", folder / "Flight02.dat");
        ScratchDir::WriteFile(folder / "t.i10", refused);
        const std::string deck = "FLIGHTNOISE\nyesterday's deck\n", comdeck = "yesterday's comdeck\n";
        ScratchDir::WriteFile(folder / "t.o10", deck);
        ScratchDir::WriteFile(folder / "IN", comdeck);
        EXPECT_EQ(RunIn(folder, kZephal10R, {"t.i10"}), 2);
        EXPECT_EQ(ReadText(folder / "t.o10"), deck);
        EXPECT_EQ(ReadText(folder / "IN"), comdeck);
        EXPECT_TRUE(Holds(ReadLines(folder / "t.l10"), " ERROR READING THE INPUT DECK t.i10: "))
            << ReadText(folder / "t.l10");
        EXPECT_NE(ReadText(folder / "console.txt").find("COULD NOT BE READ; SEE THE LISTING t.l10."),
                  std::string::npos);
        size_t entries = 0; // the deck, its listing and outputs, the database and the console's record
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder))
            ++entries;
        EXPECT_EQ(entries, 6u) << "a temporary file was left behind";
    }
}

// A run that starts and then fails (an empty deck, only its date line, a record refused after one
// aircraft was computed, an aircraft the database lacks) leaves the noise-data deck and the comdeck
// file of an earlier run as they were.
TEST(Zephal10RProgram, FailedRunKeepsTheDeckAndComdeckAlreadyThere) {
    const std::string computed = Line("M00380", 59, 70) + Setting("T38    01", 90.0, "%NC", "VARIABLE", 300);
    const struct {
        const char *what;
        std::string deck;
        const char *listing; // in the listing ("" for none)
    } cases[] = {
        {"empty deck", "", ""},
        {"only its date line", "19 Dec 2026 N Y\n", ""},
        {"refused at a later record",
         "19 Dec 2026 N Y\n" + computed + Line("M00380", 59, 70) +
             Setting("T38    02", 90.0, "%NC", "VARIABLE", 0),
         "(LINE 5): THE AIRSPEED (KNOTS) 0 LIES OUTSIDE 1 to 999"},
        {"an aircraft the database lacks",
         "19 Dec 2026 N Y\n" + computed + Line("M99999", 59, 70) +
             Setting("X      01", 90.0, "%NC", "VARIABLE", 300),
         "ERROR: AIRCRAFT CODE M99999 IS NOT IN THE FLIGHT NOISE DATABASE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RouteDir run("z10r-keep");
        run.Write("t.i10", c.deck);
        const std::string deck = "FLIGHTNOISE\nyesterday's deck\n", comdeck = "yesterday's comdeck\n";
        run.Write("t.o10", deck);
        run.Write("IN", comdeck);
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 2);
        EXPECT_EQ(ReadText(run / "t.o10"), deck);
        EXPECT_EQ(ReadText(run / "IN"), comdeck);
        if (*c.listing) {
            EXPECT_TRUE(Holds(ReadLines(run / "t.l10"), c.listing)) << ReadText(run / "t.l10");
        }
    }
}

// An airspeed is above 0 and within the three digits the decks give it. One outside is refused
// naming its line, not computed as another speed or left out with a warning; one above 650 knots,
// which the program cannot extrapolate to, is still left out with its warning.
TEST(Zephal10RProgram, AirspeedsOutsideTheirRangeAreRefused) {
    const struct {
        int speed;
        int status;
    } cases[] = {{0, 2}, {-1, 2}, {-100, 2}, {1000, 2}, {9999, 2}, {1, 0}, {700, 0}, {999, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        RouteDir run("z10r-speed");
        run.Write("t.i10", "19 Dec 2026 N Y\n" + Line("M00380", 59, 70) +
                               Setting("T38    01", 90.0, "%NC", "VARIABLE", c.speed));
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), c.status);
        const auto listing = ReadLines(run / "t.l10");
        EXPECT_EQ(Holds(listing, "(LINE 3): THE AIRSPEED (KNOTS) " + std::to_string(c.speed) +
                                     " LIES OUTSIDE 1 to 999"),
                  c.status != 0)
            << ReadText(run / "t.l10");
        EXPECT_EQ(Holds(listing, "PROGRAM CANNOT EXTRAPOLATE TO SUPERSONIC AIRSPEEDS."),
                  c.status == 0 && c.speed > 650);
        EXPECT_FALSE(Holds(ReadLines(run / "t.o10"), "***"));
    }
}

} // namespace
