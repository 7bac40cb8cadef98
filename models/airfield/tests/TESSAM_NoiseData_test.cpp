// Noise-data reading: the index over the OPX file, the flight and static readers on decks laid
// out as the two preprocessors write them, the metric families and the terrain adjustments.
#include "TESSAM_NoiseData.h"
#include "TESSAM_Operations.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace tessam;
using namespace tessam::test;

namespace {

class NoiseData : public ::testing::Test {
protected:
    void SetUp() override {
        lines = readLines(fixture("demo.opx"));
        setMetric("DNL");
        prog.p->run.topoSwitch = fixedWidth("IGNORETOP", 10);
        prog.p->run.opsfil = fixedWidth("case.opx", 12);
        prog.p->run.ioPath = fixedWidth(dir.ioPath(), 243);
    }

    void setMetric(const std::string &m) { prog.p->run.metric = fixedWidth(m, 9); }

    // Index, operations and both readers, as the main routine runs them.
    void readAll() {
        writeLines(dir.file("case.opx"), lines);
        prog.console.str("");
        stopped = false;
        try {
            TESSAM_NoiseIndex(*prog.p);
            prog.p->noise.create(prog.p->noise.nFlight, prog.p->noise.nStatic);
            TESSAM_ReadOperations(*prog.p);
            if (prog.p->noise.nFlight > 0)
                TESSAM_ReadFlightNoise(*prog.p);
            if (prog.p->noise.nStatic > 0)
                TESSAM_ReadStaticNoise(*prog.p);
        } catch (const TESSAM_Stop &) {
            stopped = true;
        }
    }

    void expectError(const std::string &message) {
        readAll();
        ASSERT_TRUE(stopped) << message;
        EXPECT_NE(prog.text().find("\n     " + message + "\n"), std::string::npos) << prog.text();
    }

    // The level written in the deck at row `row` (1-based distance) of the flight block for
    // setting `id`, columns c1..c2.
    double deckLevel(const std::string &id, int row, int c1, int c2) {
        const size_t entry = lineStarting(lines, id);
        double v = 0;
        EXPECT_TRUE(readReal(lines[entry + 3 + static_cast<size_t>(row)], c1, c2, 1, v));
        return v;
    }

    ScratchDir dir;
    ProgramUnderTest prog;
    std::vector<std::string> lines;
    bool stopped = false;
};

} // namespace

TEST_F(NoiseData, IndexCountsTheAnnouncedEntries) {
    readAll();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->noise.nFlight, 4);
    EXPECT_EQ(prog.p->noise.nStatic, 2);
}

TEST_F(NoiseData, FlightEntriesLinkToTheirAircraft) {
    readAll();
    ASSERT_FALSE(stopped) << prog.text();
    const TESSAM_Case &c = prog.p->cs;
    EXPECT_EQ(c.flightAc[1].firstNoise, 1);
    EXPECT_EQ(c.flightAc[1].lastNoise, 2);
    EXPECT_EQ(c.flightAc[2].firstNoise, 3);
    EXPECT_EQ(c.flightAc[2].lastNoise, 4);
    EXPECT_EQ(c.flightAc[2].nEngines, 2);
    EXPECT_EQ(prog.p->noise.flightIds[3], "EXP2TO    ");
}

TEST_F(NoiseData, MetricFamilySelectsTheColumns) {
    struct Case {
        const char *metric;
        int ag1, ag2, gg1, gg2;
    } cases[] = {
        {"DNL", 12, 16, 19, 23},      {"LEQ08", 12, 16, 19, 23},     {"NA065SEL", 12, 16, 19, 23},
        {"NEF", 28, 32, 35, 39},      {"NA090EPNL", 28, 32, 35, 39}, {"ALM", 44, 48, 51, 55},
        {"TA065ALM", 44, 48, 51, 55}, {"NA090PNLT", 60, 64, 67, 71},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        prog.p = std::make_unique<TESSAM_Program>();
        prog.p->out = &prog.out;
        SetUp();
        setMetric(c.metric);
        readAll();
        ASSERT_FALSE(stopped) << prog.text();
        for (int row : {1, 7, 22}) {
            EXPECT_FLOAT_EQ(prog.p->noise.flightLevel(row, 2, 0), deckLevel("EXJ1AP", row, c.ag1, c.ag2));
            EXPECT_FLOAT_EQ(prog.p->noise.flightLevel(row, 2, 1), deckLevel("EXJ1AP", row, c.gg1, c.gg2));
        }
    }
}

TEST_F(NoiseData, TerrainLowersOnlyAirToGroundFlightLevels) {
    prog.p->run.topoSwitch = fixedWidth("COMPUTETOP", 10);
    readAll();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_NEAR(prog.p->noise.flightLevel(1, 1, 0), deckLevel("EXJ1TO", 1, 12, 16) - 1.9, 1e-4);
    EXPECT_FLOAT_EQ(prog.p->noise.flightLevel(1, 1, 1), deckLevel("EXJ1TO", 1, 19, 23));
}

TEST_F(NoiseData, StaticReaderTakesTheTableOfTheGroup) {
    // The wanted table of setting RIDL01 (the aircraft's last) and of RMIL01 (its first).
    struct Case {
        const char *metric;
        const char *topo;
        const char *title;
    } cases[] = {
        {"DNL", "IGNORETOP", "ALM dBA"},
        {"DNL", "COMPUTETOP", "ALMX dBA"},
        {"NEF", "IGNORETOP", "PNLT PNdB"},
        {"NEF", "COMPUTETOP", "PNLTX PNdB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.metric) + " " + c.topo);
        prog.p = std::make_unique<TESSAM_Program>();
        prog.p->out = &prog.out;
        SetUp();
        setMetric(c.metric);
        prog.p->run.topoSwitch = fixedWidth(c.topo, 10);
        readAll();
        ASSERT_FALSE(stopped) << prog.text();
        EXPECT_EQ(prog.p->noise.staticIds[1], "RMIL01    ");
        EXPECT_EQ(prog.p->noise.staticIds[2], "RIDL01    ");
        EXPECT_EQ(prog.p->cs.staticAc[1].firstNoise, 1);
        EXPECT_EQ(prog.p->cs.staticAc[1].lastNoise, 2);
        for (int k : {1, 2}) {
            const size_t setting = lineStarting(lines, k == 1 ? "RMIL01" : "RIDL01");
            const size_t title = lineStarting(lines, c.title, setting);
            for (int row : {1, 22}) {
                const std::string &deckRow = lines[title + 2 + static_cast<size_t>(row)];
                for (int a : {1, 10, 19}) {
                    double v = 0;
                    ASSERT_TRUE(readReal(deckRow, 10 + 6 * (a - 1), 15 + 6 * (a - 1), 1, v));
                    EXPECT_FLOAT_EQ(prog.p->noise.staticLevel(a, row, k), v)
                        << "row " << row << " angle " << a;
                }
            }
        }
    }
}

TEST_F(NoiseData, StaticDeckWithoutTheSecondAttenuationCase) {
    // A deck written with only the tables with excess attenuation: two tables per setting.
    std::vector<std::string> cut;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size() &&
            (lines[i + 1].rfind("ALMX", 0) == 0 || lines[i + 1].rfind("PNLTX", 0) == 0)) {
            i += 25;
            continue;
        }
        cut.push_back(lines[i]);
    }
    lines = cut;
    readAll();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->noise.staticIds[2], "RIDL01    ");
    const size_t title = lineStarting(lines, "ALM dBA", lineStarting(lines, "RIDL01"));
    double v = 0;
    ASSERT_TRUE(readReal(lines[title + 3], 10, 15, 1, v));
    EXPECT_FLOAT_EQ(prog.p->noise.staticLevel(1, 1, 2), v);
    // With terrain such a deck lacks the wanted table: the run stops instead of reading on.
    prog.p = std::make_unique<TESSAM_Program>();
    prog.p->out = &prog.out;
    SetUp();
    lines = cut;
    prog.p->run.topoSwitch = fixedWidth("COMPUTETOP", 10);
    expectError("Input format problem detected in STATICNOISE");
}

TEST_F(NoiseData, IndexErrors) {
    const std::vector<std::string> original = lines;
    lines.pop_back();
    expectError("Keyword ENDNOISE was not found");
    lines = readLines(fixture("demo.ops"));
    lines.push_back("ENDNOISE");
    expectError("Noise data expected");
    lines = original;
    const size_t count = lineStarting(lines, " NUMBER OF POWER SETTINGS REQUESTED:");
    lines[count] = put(lines[count], 38, "A0");
    expectError(
        "Input format problem detected in FLIGHTNOISE: the number of power settings requested (columns "
        "38-39) does not read as a whole number");
}

TEST_F(NoiseData, DeckShorterThanItsCountsStops) {
    // The file ends inside the flight deck: the reader stops instead of waiting for lines.
    lines.resize(lineStarting(lines, "EXJ1AP") + 10);
    lines.push_back("ENDNOISE");
    lines.push_back("");
    readAll();
    EXPECT_TRUE(stopped);
    EXPECT_NE(prog.text().find("in FLIGHTNOISE\n"), std::string::npos) << prog.text();
    lines.pop_back();
    lines.pop_back();
    readAll();
    EXPECT_TRUE(stopped);
}

TEST_F(NoiseData, ReaderErrors) {
    const std::vector<std::string> original = lines;
    const size_t id = lineStarting(lines, "                 FLIGHT AIRCRAFT ID:");
    lines[id] = put(lines[id], 38, "FNOSUCH");
    expectError("Noise ac ID not present in Flight ac ID list");
    lines = original;
    const size_t row = lineStarting(lines, "EXJ1TO") + 4;
    lines[row] = put(lines[row], 12, "9X.9 ");
    expectError("Input format problem detected in FLIGHTNOISE");
    lines = original;
    const size_t srow = lineStarting(lines, "ALM dBA") + 3;
    lines[srow] = put(lines[srow], 16, "  ..1 ");
    expectError("Input format problem detected in STATICNOISE");
}

TEST_F(NoiseData, StaticAircraftWithoutRecordIsReadButLinkedToNone) {
    const size_t id = lineStarting(lines, "                 STATIC AIRCRAFT ID:");
    lines[id] = put(lines[id], 38, "RNOSUCH");
    readAll();
    ASSERT_FALSE(stopped) << prog.text();
    EXPECT_EQ(prog.p->noise.staticIds[2], "RIDL01    ");
    EXPECT_EQ(prog.p->cs.staticAc[1].firstNoise, 0);
    EXPECT_EQ(prog.p->cs.staticAc[1].lastNoise, 0);
}

// Every level of a row is held to its range and must be there, whether the run's metric reads it or
// not: a blank field or a row cut short (which would read as 0 dB) and a level beyond 1000 dB are
// refused naming the line and the columns, in the flight rows and in every static table.
TEST_F(NoiseData, EveryLevelIsHeldToItsRangeReadOrNot) {
    const std::vector<std::string> original = lines;
    const size_t flightRow = lineStarting(lines, "EXJ1TO") + 4;
    const size_t staticTitles[] = {lineStarting(lines, "ALM dBA"), lineStarting(lines, "PNLT PNdB"),
                                   lineStarting(lines, "ALMX"), lineStarting(lines, "PNLTX")};
    struct Case {
        const char *what;
        size_t line;
        int col; // where `text` is written; 0 cuts the line there instead
        const char *text;
        const char *message;
    } cases[] = {
        {"the SEL the run reads, blank", flightRow, 12, "     ", "the level (columns 12-16) is empty"},
        {"an EPNL level, blank", flightRow, 28, "     ", "the level (columns 28-32) is empty"},
        {"a row cut after its ALM levels", flightRow, 56, "", "the level (columns 60-64) is empty"},
        {"an EPNL level beyond 1000 dB", flightRow, 28, "1001.", "(columns 28-32) 1001 dB must lie within"},
        {"a PNLT level beyond 1000 dB", flightRow, 67, "1001.", "(columns 67-71) 1001 dB must lie within"},
        {"the PNLT table, blank", staticTitles[1] + 3, 16, "      ", "the level (columns 16-21) is empty"},
        {"the ALMX table beyond 1000 dB", staticTitles[2] + 3, 16, "1001.0",
         "the level (columns 16-21) 1001 dB must lie within"},
        {"the PNLTX table cut short", staticTitles[3] + 3, 40, "", "the level (columns 40-45) is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        lines = original;
        if (c.col > 0 && *c.text)
            lines[c.line] = put(lines[c.line], c.col, c.text);
        else
            lines[c.line] = lines[c.line].substr(0, static_cast<size_t>(c.col));
        readAll();
        EXPECT_TRUE(stopped) << prog.text();
        EXPECT_NE(prog.text().find(c.message), std::string::npos) << prog.text();
        char number[64];
        std::snprintf(number, sizeof number, "Problem detected at line number >%5zu", c.line + 1);
        EXPECT_NE(prog.text().find(number), std::string::npos) << prog.text();
    }
}

// The index and both readers take an aircraft's count of power settings from the columns the
// noise decks declare, in the line as the deck holds it: a count line moved by a blank was counted
// by the index from its normalised line and by the reader from the deck's columns, so the two
// disagreed on the aircraft's settings. Each damage is refused naming the line and the columns in
// the flight deck and in the static deck alike.
TEST_F(NoiseData, TheCountOfPowerSettingsIsReadWhereTheDeckDeclaresIt) {
    const std::vector<std::string> original = lines;
    const std::string label = Zephal_NoiseDeckCountLine::Label;
    const int c1 = TESSAM_SettingsCount.c1, c2 = TESSAM_SettingsCount.c2;
    const std::string columns = "(columns " + std::to_string(c1) + "-" + std::to_string(c2) + ")";
    struct Case {
        const char *what;
        std::string line; // the count line written in place of the deck's
        std::string message;
    } cases[] = {
        {"moved one to the right", " " + label + "  2", "runs past its columns: column 37 is not blank"},
        {"a count of three digits", label + " 100", "runs past its columns: column 40 is not blank"},
        {"blank", label, "is empty"},
        {"below 0", label + " -1", "must lie within 0 to 2147483647"},
        {"no number", label + " 1x", "does not read as a whole number"},
        {"a tab before the count", label + "\t 2", "the line holds a tab"},
    };
    for (const char *deck : {"FLIGHTNOISE", "STATICNOISE"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(deck) + ": " + c.what);
            lines = original;
            const size_t at = lineStarting(lines, label + "  2", lineStarting(lines, deck));
            lines[at] = c.line;
            readAll();
            EXPECT_TRUE(stopped) << prog.text();
            const std::string tab = "the line holds a tab";
            const std::string expected =
                std::string("Input format problem detected in ") + deck +
                (c.message == tab ? ": " : ": the number of power settings requested " + columns + " ") +
                c.message;
            EXPECT_NE(prog.text().find(expected), std::string::npos) << prog.text();
            char number[64];
            std::snprintf(number, sizeof number, "Problem detected at line number >%5zu", at + 1);
            EXPECT_NE(prog.text().find(number), std::string::npos) << prog.text();
        }
    }
    // Without its leading blank the label still ends before the count's columns: the same counts.
    for (const char *deck : {"FLIGHTNOISE", "STATICNOISE"}) {
        lines = original;
        const size_t at = lineStarting(lines, label + "  2", lineStarting(lines, deck));
        lines[at] = label.substr(1) + std::string(static_cast<size_t>(c1) - label.size(), ' ') + " 2";
        readAll();
        ASSERT_FALSE(stopped) << deck << prog.text();
        EXPECT_EQ(prog.p->noise.nFlight, 4);
        EXPECT_EQ(prog.p->noise.nStatic, 2);
    }
}
