// End-to-end runs of the built preprocessors from the suite tree on the example decks and on
// small decks written here, with the shipped example databases beside them.

#include "ZephalShared_Files.h"
#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

namespace {

const std::string kZephal10 = SuiteProgram("tessam", "Zephal10");
const std::string kZephal11 = SuiteProgram("tessam", "Zephal11");

// A scratch folder holding the example databases, as the program's own folder does.
struct RunDir : ScratchDir {
    explicit RunDir(const std::string &name) : ScratchDir(name) {
        for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
            CopyIn(SourcePath(std::string("data/aircraft/") + db));
    }
};

size_t CountIf(const std::vector<std::string> &lines, const std::function<bool(const std::string &)> &pred) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), pred));
}

bool Holds(const std::vector<std::string> &lines, const std::string &text) {
    return CountIf(lines, [&](const std::string &l) { return l.find(text) != std::string::npos; }) > 0;
}

TEST(Zephal10Program, ExampleDeck) {
    RunDir run("z10-example");
    run.CopyIn(SourcePath("examples/preprocessors/flight.i10"));
    ASSERT_EQ(RunIn(run.path(), kZephal10, {"flight.i10", "flight.l10", "flight.o10"}), 0)
        << ReadText(run / "flight.l10");
    const auto deck = ReadLines(run / "flight.o10");
    ASSERT_FALSE(deck.empty());
    EXPECT_EQ(deck[0], "FLIGHTNOISE");
    // Five aircraft blocks; twelve power settings of 22 distance rows each.
    EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.rfind("PROFILE ID", 0) == 0; }), 5u);
    EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.size() == 71; }), 12u * 22u);
    // The two consecutive groups of the fighter share one header.
    EXPECT_TRUE(Holds(deck, " NUMBER OF POWER SETTINGS REQUESTED:  4"));
    const auto listing = ReadLines(run / "flight.l10");
    EXPECT_TRUE(Holds(listing, " < POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB."));
    EXPECT_TRUE(Holds(listing, "* INTEGRATED NOISE MEASURES TAKEN FROM THE FAA INM DATABASE."));
    EXPECT_FALSE(Holds(listing, "ERROR"));
    // The civil aircraft's maximum levels are not available: -1.0 in its ALM columns.
    const auto civil = std::find_if(deck.begin(), deck.end(),
                                    [](const std::string &l) { return l.rfind("CJ7APP", 0) == 0; });
    ASSERT_NE(civil, deck.end());
    EXPECT_EQ((civil + 12)->substr(39, 16), "     -1.0   -1.0");
    // Its weather is not the standard day: the notice file says so.
    EXPECT_NE(ReadText(run / "INM10SEL.ERR").find("CAN NOT BE ADJUSTED TO NONSTANDARD WEATHER"),
              std::string::npos);
    EXPECT_NE(ReadText(run / "console.txt").find(" Flight data job complete!"), std::string::npos);
}

// An airspeed is above 0 (the levels are adjusted by its ratio to the reference speed) and within
// the three digits of the noise-data deck's speed column: one outside is refused naming its line,
// never computed as another speed or written as "***".
TEST(Zephal10Program, AirspeedsOutsideTheirRangeAreRefused) {
    const struct {
        int speed;
        bool refused;
    } cases[] = {{0, true},    {-1, true}, {-100, true}, {1000, true},
                 {9999, true}, {1, false}, {160, false}, {999, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        RunDir run("z10-speed");
        run.Write("deck.i10", "19 Dec 2026 N Y\nM01600  59   70 W  1  0.0\n" +
                                  Setting("X1", 85.0, "%NC", "VARIABLE", c.speed));
        const int status = RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"});
        EXPECT_EQ(status, c.refused ? 1 : 0);
        EXPECT_EQ(Holds(ReadLines(run / "deck.l10"), "(LINE 3): THE AIRSPEED (KNOTS) " +
                                                         std::to_string(c.speed) + " LIES OUTSIDE 1 to 999"),
                  c.refused)
            << ReadText(run / "deck.l10");
        const auto deck = ReadLines(run / "deck.o10");
        EXPECT_FALSE(Holds(deck, "***"));
        if (!c.refused) {
            char speed[8];
            std::snprintf(speed, sizeof speed, "%3d", c.speed);
            const auto block = std::find_if(deck.begin(), deck.end(),
                                            [](const std::string &l) { return l.rfind("X1", 0) == 0; });
            ASSERT_NE(block, deck.end());
            EXPECT_EQ(block->substr(57, 3), speed) << *block;
        }
    }
}

// A number that runs on past its field's last column would be read cut to the field (a power
// setting of 85.005 as 85.00, a noise adjustment of 0.05 as 0.0): it is refused naming the line and
// the field's columns.
TEST(ZephalPrograms, NumbersRunningPastTheirFieldsAreRefused) {
    const std::string kZephal10R = SuiteProgram("rivvel", "Zephal10R");
    const struct {
        const char *what;
        const std::string *program;
        std::string deck;
        const char *message;
    } cases[] = {
        {"flight power setting", &kZephal10,
         "19 Dec 2026 N Y\nM01600  59   70 W  1  0.0\nX1            85.005%NC        VARIABLE  300\n",
         "(LINE 3): THE POWER SETTING RUNS PAST ITS COLUMNS 11 TO 19"},
        {"flight noise adjustment", &kZephal10,
         "19 Dec 2026 N Y\nM01600  59   70 W  1  0.05\n" + Setting("X1", 85.0, "%NC", "VARIABLE", 300),
         "(LINE 2): THE NOISE ADJUSTMENT (DB) RUNS PAST ITS COLUMNS 21 TO 25"},
        {"route power setting", &kZephal10R,
         "19 Dec 2026 N Y\nM00380  59   70 W  1  0.0\nT38    01     90.005%NC        VARIABLE  300\n",
         "(LINE 3): THE POWER SETTING RUNS PAST ITS COLUMNS 11 TO 19"},
        {"static power setting", &kZephal11,
         "19 Dec 2026 N Y N\nM01600  59   70 29.92   W    1  0.0\nS1            80.005%NC        V\n",
         "(LINE 3): THE POWER SETTING RUNS PAST ITS COLUMNS 11 TO 19"},
        {"static noise adjustment", &kZephal11,
         "19 Dec 2026 N Y N\nM01600  59   70 29.92   W    1  0.05\nS1            80.00 %NC        V\n",
         "(LINE 2): THE NOISE ADJUSTMENT (DB) RUNS PAST ITS COLUMNS 31 TO 35"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RunDir run("past-field");
        if (c.program == &kZephal10R)
            run.CopyIn(SourcePath("data/aircraft/Flight02.dat"));
        run.Write("deck.i10", c.deck);
        const std::vector<std::string> args =
            c.program == &kZephal10R ? std::vector<std::string>{"deck.i10"}
                                     : std::vector<std::string>{"deck.i10", "deck.l10", "deck.o10"};
        EXPECT_NE(RunIn(run.path(), *c.program, args), 0);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l10"), c.message)) << ReadText(run / "deck.l10");
    }
}

// A character in a column the deck leaves blank between two fields is refused naming the line and
// the column: read past it, a digit just left of a field was dropped ("VARIABLE1200" ran at 200 kt,
// "No errors detected").
TEST(ZephalPrograms, ACharacterBetweenTwoFieldsIsRefused) {
    const std::string kZephal10R = SuiteProgram("rivvel", "Zephal10R");
    const std::string flightAircraft = "M01600  59   70 W  1  0.0\n";
    const std::string routeAircraft = "M00380  59   70 W  1  0.0\n";
    const std::string staticProfile = "M01600  59   70 29.92   W    1  0.0\n";
    const struct {
        const char *what;
        const std::string *program;
        std::string deck;
        const char *message;
    } cases[] = {
        {"flight airspeed 1200", &kZephal10,
         "19 Dec 2026 N Y\n" + flightAircraft + "X1            85.00 %NC        VARIABLE1200\n",
         "(LINE 3): COLUMN 40 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
        {"route airspeed 9300", &kZephal10R,
         "19 Dec 2026 N Y\n" + routeAircraft + "T38    01     90.00 %NC        VARIABLE9300\n",
         "(LINE 3): COLUMN 40 HOLDS \"9\" WHERE THE DECK LEAVES A BLANK"},
        {"flight count 11", &kZephal10,
         "19 Dec 2026 N Y\nM01600  59   70 W1 1  0.0\n" + Setting("X1", 85.0, "%NC", "VARIABLE", 300),
         "(LINE 2): COLUMN 18 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
        {"flight power 185", &kZephal10,
         "19 Dec 2026 N Y\n" + flightAircraft + "X1       1    85.00 %NC        VARIABLE  300\n",
         "(LINE 3): COLUMN 10 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
        {"static count 11", &kZephal11,
         "19 Dec 2026 N Y N\nM01600  59   70 29.92   W  1 1  0.0\nS1            80.00 %NC        V\n",
         "(LINE 2): COLUMN 28 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
        {"static pressure", &kZephal11,
         "19 Dec 2026 N Y N\nM01600  59   70 29.92 1 W    1  0.0\nS1            80.00 %NC        V\n",
         "(LINE 2): COLUMN 23 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
        {"static power 180", &kZephal11,
         "19 Dec 2026 N Y N\n" + staticProfile + "S1       1    80.00 %NC        V\n",
         "(LINE 3): COLUMN 10 HOLDS \"1\" WHERE THE DECK LEAVES A BLANK"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RunDir run("between-fields");
        if (c.program == &kZephal10R)
            run.CopyIn(SourcePath("data/aircraft/Flight02.dat"));
        run.Write("deck.i10", c.deck);
        const std::vector<std::string> args =
            c.program == &kZephal10R ? std::vector<std::string>{"deck.i10"}
                                     : std::vector<std::string>{"deck.i10", "deck.l10", "deck.o10"};
        EXPECT_NE(RunIn(run.path(), *c.program, args), 0);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l10"), c.message)) << ReadText(run / "deck.l10");
    }
}

// Where the deck asks for every dataset, each goes into the noise-data deck at its own airspeed: a
// dataset whose airspeed the deck's speed column cannot hold is left out, said in the listing, rather
// than written as "***".
TEST(Zephal10Program, ADatasetsAirspeedTheDeckCannotHoldIsLeftOut) {
    const std::vector<int> flat(31, 800);
    for (int vref : {1000, 0}) {
        SCOPED_TRACE(vref);
        RunDir run("z10-vref");
        run.Write("FLIGHT01.DAT", FlightDataset("M09000", 1, 'V', 80.0, "%NC", flat, 95.0, vref) +
                                      FlightDataset("M09000", 2, 'V', 90.0, "%NC", flat, 95.0, 300));
        run.Write("deck.i10", "19 Dec 2026 N Y\nM09000  59   70 W  0  0.0\n");
        EXPECT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), 1);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l10"), "DATASET M0900001AV: THE REFERENCE AIRSPEED (KNOTS) " +
                                                           std::to_string(vref) + " LIES OUTSIDE 1 to 999"))
            << ReadText(run / "deck.l10");
        const auto deck = ReadLines(run / "deck.o10");
        EXPECT_FALSE(Holds(deck, "***"));
        EXPECT_FALSE(Holds(deck, "FM0900001"));
        EXPECT_TRUE(Holds(deck, "FM0900002"));
    }
}

TEST(Zephal10Program, UnknownAircraftFailsButLaterGroupsRun) {
    RunDir run("z10-unknown");
    run.Write("deck.i10", std::string("19 Dec 2026 N Y\n"
                                      "M99999  59   70 W  1  0.0\n") +
                              Setting("X1", 85.0, "%NC", "VARIABLE", 300) + "M01600  59   70 W  1  0.0\n" +
                              Setting("X2", 85.0, "%NC", "VARIABLE", 300));
    const int status = RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"});
    EXPECT_GE(status, 2); // the message holds no "ERROR": the status must show the failure
    EXPECT_TRUE(
        Holds(ReadLines(run / "deck.l10"), "   NO POWER SETTINGS WERE FOUND FOR AIRCRAFT CODE = M99999"));
    const auto deck = ReadLines(run / "deck.o10");
    EXPECT_TRUE(Holds(deck, "FLIGHT AIRCRAFT ID: FM01600"));
    EXPECT_FALSE(Holds(deck, "M99999"));
    const std::string console = ReadText(run / "console.txt");
    EXPECT_NE(console.find(" Flight data job terminated!"), std::string::npos);
    // The listing named on the command line holds the messages; the default listing was never written.
    EXPECT_NE(console.find(" Check file deck.l10 for error messages."), std::string::npos) << console;
    EXPECT_EQ(console.find("ZEPHL109.OUT"), std::string::npos) << console;
}

TEST(Zephal10Program, OmittedPowerSettingIsAnErrorLine) {
    RunDir run("z10-omit");
    run.Write("deck.i10",
              "19 Dec 2026 N Y\nM01600  59   70 W  1  0.0\n" + Setting("X1", 105.0, "%NC", "FIXED", 300));
    EXPECT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), 1);
    const auto listing = ReadLines(run / "deck.l10");
    EXPECT_TRUE(Holds(listing, "ERROR--OMIT OPCC= X1"));
    EXPECT_TRUE(Holds(listing, " > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES."));
    EXPECT_EQ(ReadLines(run / "deck.o10"), std::vector<std::string>{"FLIGHTNOISE"});
}

TEST(Zephal10Program, DecksWithoutBlocks) {
    // A deck that requests no aircraft at all is a failed run (status 2, no "ERROR" line).
    const struct {
        const char *what;
        std::string text;
        int status;
    } cases[] = {
        {"header only", "19 Dec 2026 N Y\n", 2},
        {"deck switch off",
         "19 Dec 2026 N N\nM01600  59   70 W  1  0.0\n" + Setting("X1", 85.0, "%NC", "VARIABLE", 300), 0},
    };
    for (const auto &[what, text, status] : cases) {
        RunDir run("z10-empty");
        run.Write("deck.i10", text);
        EXPECT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), status) << what;
        EXPECT_EQ(ReadText(run / "deck.o10"), "FLIGHTNOISE\n") << what;
    }
}

TEST(Zephal10Program, AllDatasetsModeAndFullListing) {
    RunDir run("z10-all");
    run.Write("deck.i10", "19 Dec 2026 Y Y\nM00380  59   70 W  0  0.0\n");
    ASSERT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), 0);
    const auto deck = ReadLines(run / "deck.o10");
    for (const char *id : {"FM0038001", "FM0038005"})
        EXPECT_TRUE(Holds(deck, id)) << id;
    EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.size() == 71; }), 5u * 22u);
    const auto listing = ReadLines(run / "deck.l10");
    EXPECT_TRUE(Holds(listing, "NOISE PRODUCED ON THE GROUND BY"));
    EXPECT_TRUE(Holds(listing, "MEAN VALUE OF NORMALIZED 1/3 OB SPL IN DB"));
    EXPECT_TRUE(Holds(listing, "  S = SEL"));
    EXPECT_TRUE(Holds(listing, "SUMMARY OF I/O FOR AIRCRAFT: TX-38"));
}

TEST(Zephal10Program, SetUpFailures) {
    {
        RunDir run("z10-longname");
        run.Write("deck.i10", "19 Dec 2026 N Y\n");
        const std::string longName = std::string(31, 'l') + ".l10";
        EXPECT_NE(RunIn(run.path(), kZephal10, {"deck.i10", longName, "deck.o10"}), 0);
        EXPECT_FALSE(std::filesystem::exists(run / longName));
        EXPECT_FALSE(std::filesystem::exists(run / longName.substr(0, 30)));
        EXPECT_NE(ReadText(run / "console.txt").find("LISTING FILE NAME IS LONGER THAN 30 CHARACTERS"),
                  std::string::npos);
        EXPECT_NE(ReadText(run / "console.txt").find(" ERROR SETTING UP FILES FROM THE COMMAND LINE."),
                  std::string::npos);
    }
    {
        RunDir run("z10-nodb");
        run.Write("deck.i10", "19 Dec 2026 N Y\n");
        EXPECT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10", "NONE.DAT"}), 1);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l10"), " UNABLE TO OPEN ONE OR MORE FILES."));
    }
    {
        RunDir run("z10-default"); // no arguments and no ..\TEMP\FLIGHT.INP
        std::filesystem::create_directories(run / "work");
        std::filesystem::create_directories(run / "TEMP");
        EXPECT_NE(RunIn(run / "work", kZephal10, {}), 0);
        EXPECT_TRUE(
            Holds(ReadLines(run / "TEMP" / "ZEPHL109.OUT"), " SETUP FILE DOES NOT EXIST; FILENAME: "));
        EXPECT_NE(ReadText(run / "work" / "console.txt").find(" Check file ZEPHL109.OUT for error messages."),
                  std::string::npos);
    }
}

TEST(Zephal11Program, ExampleDeck) {
    RunDir run("z11-example");
    run.CopyIn(SourcePath("examples/preprocessors/static.i11"));
    ASSERT_EQ(RunIn(run.path(), kZephal11, {"static.i11", "static.l11", "static.o11"}), 0)
        << ReadText(run / "static.l11");
    const auto deck = ReadLines(run / "static.o11");
    ASSERT_GE(deck.size(), 2u);
    EXPECT_EQ(deck.front(), "STATICNOISE");
    EXPECT_EQ(deck.back(), "ENDNOISE");
    // The fighter's profile and its "***" continuation share one header of 4 settings.
    EXPECT_TRUE(Holds(deck, "NUMBER OF POWER SETTINGS REQUESTED:  4"));
    EXPECT_EQ(CountIf(deck,
                      [](const std::string &l) {
                          return l.find("STATIC AIRCRAFT ID: RM01600") != std::string::npos;
                      }),
              1u);
    // 4 + 1 + 4 (every dataset of the trainer) + 1 settings, each with and without attenuation.
    EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.rfind("ALM dBA", 0) == 0; }), 10u);
    EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.rfind("PNLTX PNdB", 0) == 0; }), 10u);
    EXPECT_TRUE(Holds(deck, "RM0038001")); // default identifiers of the all-datasets profile
    EXPECT_TRUE(Holds(deck, "RM6060001")); // and of a blank identifier
    EXPECT_NE(ReadText(run / "console.txt").find(" Static data job complete!"), std::string::npos);
}

TEST(Zephal11Program, FailuresOfProfiles) {
    struct Case {
        const char *what, *deck, *message;
    };
    const Case cases[] = {
        {"unknown aircraft", "M99999  59   70 29.92   W    1  0.0\nS1            80.00 %NC        V\n",
         "   NO NORMALIZED DATASETS WERE FOUND FOR AIRCRAFT CODE= M99999"},
        {"outside the data", "M01600  59   70 29.92   W    1  0.0\nS1            50.00 %NC        V\n",
         "    SEE SUB. RANK --- IERR= 2    DATA FOR ACC= M01600 DELETED FROM THIS JOB."},
        {"no fixed data", "M01300  59   70 29.92   W    1  0.0\nS1          4000.00 ESHP       F\n",
         "   NO DATA FOR AFTERBURNER, WET OR WITH JETS (IFC>0) FOUND IN THE NORMALIZED REFERENCE FILE."},
    };
    for (const auto &c : cases) {
        RunDir run("z11-fail");
        run.Write("deck.i11", std::string("19 Dec 2026 N Y N\n") + c.deck +
                                  "M60600  59   70 29.92   W    1  0.0\nS2            50.00 %Q         V\n");
        EXPECT_GE(RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"}), 1) << c.what;
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l11"), c.message)) << c.what;
        const auto deck = ReadLines(run / "deck.o11");
        EXPECT_TRUE(Holds(deck, "STATIC AIRCRAFT ID: RM60600")) << c.what; // the next profile still runs
        EXPECT_EQ(CountIf(deck, [](const std::string &l) { return l.rfind("ALMX", 0) == 0; }), 0u) << c.what;
        EXPECT_EQ(deck.back(), "ENDNOISE") << c.what;
    }
}

TEST(Zephal11Program, DeckLimits) {
    {
        RunDir run("z11-header");
        run.Write("deck.i11", "19 Dec 2026 N Y\n");
        EXPECT_EQ(RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"}), 2); // no aircraft
        EXPECT_EQ(ReadText(run / "deck.o11"), "STATICNOISE\nENDNOISE\n");
    }
    {
        RunDir run("z11-empty");
        run.Write("deck.i11", "");
        EXPECT_NE(RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"}), 0);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l11"), " ZEPHAL11 INPUT FILE EMPTY"));
        EXPECT_EQ(ReadText(run / "deck.o11"), "STATICNOISE\nENDNOISE\n");
    }
    {
        RunDir run("z11-nine");
        std::string text = "19 Dec 2026 N Y\nM01600  59   70 29.92   W    9  0.0\n";
        for (int i = 0; i < 9; ++i)
            text += "S             80.00 %NC        V\n";
        run.Write("deck.i11", text);
        EXPECT_NE(RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"}), 0);
        EXPECT_TRUE(Holds(ReadLines(run / "deck.l11"), "CONDITIONS WAS EXCEEDED.  NUMBER REQUESTED IS:  9"));
    }
    {
        RunDir run("z11-fulllisting");
        run.Write("deck.i11",
                  "19 Dec 2026 Y Y\nM01300  59   70 29.92   W    1  0.0\nS1          3000.00 ESHP       V\n");
        EXPECT_EQ(RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"}), 0);
        const auto listing = ReadLines(run / "deck.l11");
        for (const char *text :
             {"DURING GROUND RUN-UP OPERATIONS", "NORMALIZED SOUND PRESSURE LEVEL (DB)",
              "TONE-CORRECTED, PERCEIVED NOISE LEVEL (PNDB)", "NOISE LEVEL IN PNDB OR DBA"})
            EXPECT_TRUE(Holds(listing, text)) << text;
    }
}

} // namespace

// A run that computes nothing (its input deck or database missing, or its deck refused whole)
// ends with its error flag and leaves a noise-data deck already there under the asked name as it
// was, in a folder whose name holds the letters a user's may.
namespace {
// A flight deck whose first aircraft computes and whose second is refused at its setting line.
const std::string kFlightRefusedLater = "19 Dec 2026 N Y\n"
                                        "M01600  59   70 W  1  0.0\n" +
                                        Setting("X1", 85.0, "%NC", "VARIABLE", 300) +
                                        "M01600  59   70 W  1  0.0\n" +
                                        Setting("X2", 85.0, "%NC", "VARIABLE", 0);
} // namespace

TEST(ZephalPrograms, FailedRunKeepsTheDeckAlreadyThere) {
    struct Case {
        const char *name;
        const std::string *program;
        const char *deckText; // written as the input deck, unless null (then it is missing)
        const char *database; // argument 4, when not null
        const char *expected; // in the listing
        int status = 1;       // 2 where the listing's message holds no "ERROR"
    };
    const Case cases[] = {
        {"flight, no input deck", &kZephal10, nullptr, nullptr, " THE INPUT DECK in.dat CANNOT BE OPENED."},
        {"flight, no database", &kZephal10, "19 Dec 2026 N Y\n", "NONE.DAT", " THE DATABASE NONE.DAT"},
        {"flight, tab in the deck", &kZephal10, "19 Dec 2026\tN Y\n", nullptr, " HOLDS A TAB"},
        {"static, no input deck", &kZephal11, nullptr, nullptr, " THE INPUT DECK in.dat CANNOT BE OPENED."},
        {"static, tab in the deck", &kZephal11, "19 Dec 2026\t\n", nullptr, " HOLDS A TAB"},
        // Runs that start and then fail: the deck they would write is empty or partial.
        {"flight, empty deck", &kZephal10, "", nullptr, " THE DECK HAS NO HEADER RECORD"},
        {"flight, only its date line", &kZephal10, "19 Dec 2026 N Y\n", nullptr, Zephal_NoAircraftText, 2},
        {"flight, refused at a later record", &kZephal10, kFlightRefusedLater.c_str(), nullptr,
         "(LINE 5): THE AIRSPEED (KNOTS) 0 LIES OUTSIDE 1 to 999"},
        {"static, empty deck", &kZephal11, "", nullptr, " ZEPHAL11 INPUT FILE EMPTY", 2},
        {"static, only its date line", &kZephal11, "19 Dec 2026 N Y\n", nullptr, Zephal_NoAircraftText, 2},
        {"static, refused at a later record", &kZephal11,
         "19 Dec 2026 N Y N\nM01600  59   70 29.92   W    1  0.0\nS1            80.00 %NC        V\n"
         "M01600  59  170 29.92   W    1  0.0\nS2            80.00 %NC        V\n",
         nullptr, "THE RELATIVE HUMIDITY (%) 170 IS ABOVE 100"},
    };
    const std::string previous = "FLIGHTNOISE\nthe analyst's deck of yesterday\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunDir run("keep-deck");
        const std::filesystem::path folder = run / "Fé ld 'q' $x";
        std::filesystem::create_directories(folder);
        for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
            std::filesystem::copy_file(run / db, folder / db);
        if (c.deckText)
            ScratchDir::WriteFile(folder / "in.dat", c.deckText);
        ScratchDir::WriteFile(folder / "out.dat", previous);
        std::vector<std::string> args{"in.dat", "out.lst", "out.dat"};
        if (c.database)
            args.push_back(c.database);
        EXPECT_EQ(RunIn(folder, *c.program, args), c.status);
        EXPECT_EQ(ReadText(folder / "out.dat"), previous);
        EXPECT_TRUE(Holds(ReadLines(folder / "out.lst"), c.expected)) << ReadText(folder / "out.lst");
        EXPECT_NE(ReadText(folder / "console.txt").find(" Error flag was set."), std::string::npos);
        // Nothing of the run is left beside the deck but the listing and the console's record.
        size_t entries = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(folder))
            ++entries;
        EXPECT_EQ(entries, 3u + 3u + (c.deckText ? 1u : 0u)) << "a temporary file was left behind";
    }
}

// A listing that cannot be put in place (a folder stands under its name) fails the run, names the
// file, and leaves the deck already there as it was.
TEST(ZephalPrograms, ListingThatCannotBeWrittenKeepsTheDeck) {
    const std::string previous = "FLIGHTNOISE\nthe analyst's deck of yesterday\n";
    for (const std::string *program : {&kZephal10, &kZephal11}) {
        SCOPED_TRACE(*program);
        RunDir run("keep-deck-listing");
        run.CopyIn(SourcePath("examples/preprocessors/flight.i10"));
        run.CopyIn(SourcePath("examples/preprocessors/static.i11"));
        ScratchDir::WriteFile(run / "out.dat", previous);
        std::filesystem::create_directory(run / "out.lst");
        const char *deck = program == &kZephal10 ? "flight.i10" : "static.i11";
        EXPECT_NE(RunIn(run.path(), *program, {deck, "out.lst", "out.dat"}), 0);
        EXPECT_EQ(ReadText(run / "out.dat"), previous);
        const std::string console = ReadText(run / "console.txt");
        EXPECT_NE(console.find(" ERROR: THE FILE out.lst COULD NOT BE WRITTEN"), std::string::npos)
            << console;
        EXPECT_NE(console.find(" Error flag was set."), std::string::npos) << console;
        // The folder is no listing to look into.
        EXPECT_EQ(console.find("Check file out.lst"), std::string::npos) << console;
    }
}

// A listing in a folder that does not exist is named as a file that cannot be opened, and nothing
// is left in the run's folder: its temporary file once went there, and the run ended renaming it
// to no name ("THE FILE  COULD NOT BE WRITTEN").
TEST(ZephalPrograms, ListingInAMissingFolderIsNamed) {
    for (const std::string *program : {&kZephal10, &kZephal11}) {
        SCOPED_TRACE(*program);
        RunDir run("listing-missing-folder");
        run.CopyIn(SourcePath("examples/preprocessors/flight.i10"));
        run.CopyIn(SourcePath("examples/preprocessors/static.i11"));
        const char *deck = program == &kZephal10 ? "flight.i10" : "static.i11";
        std::set<std::string> before;
        for (const auto &e : std::filesystem::directory_iterator(run.path()))
            before.insert(e.path().filename().string());
        EXPECT_NE(RunIn(run.path(), *program, {deck, "absent/out.lst", "out.dat"}), 0);
        const std::string console = ReadText(run / "console.txt");
        EXPECT_NE(console.find(" THE LISTING absent/out.lst CANNOT BE OPENED."), std::string::npos)
            << console;
        EXPECT_EQ(console.find("COULD NOT BE WRITTEN"), std::string::npos) << console;
        for (const auto &e : std::filesystem::directory_iterator(run.path())) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(before.count(name) || name == "console.txt" || name == "out.dat") << name;
        }
    }
}

// Where no deck was there, the failed run still leaves an empty one, which the case editor copies
// back before it reads the listing's errors.
TEST(ZephalPrograms, FailedRunMakesAnEmptyDeckWhereThereWasNone) {
    RunDir run("empty-deck");
    EXPECT_EQ(RunIn(run.path(), kZephal10, {"missing.i10", "out.l10", "out.o10"}), 1);
    ASSERT_TRUE(std::filesystem::exists(run / "out.o10"));
    EXPECT_EQ(ReadText(run / "out.o10"), "");
}
