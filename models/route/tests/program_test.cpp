// End-to-end runs of the installed program on the decks of tests/data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "RIV_Io.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

using test::ReadFile;
using test::ReadLines;
using test::RunProgram;

const std::string Data = SONDREL_TEST_DATA_DIR;

bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// A folder holding a copy of one of the decks under the given name.
std::string Prepare(const std::string &folder, const std::string &deck, const std::string &as) {
    std::string dir = test::ScratchDir(folder);
    std::filesystem::path target = std::filesystem::path(dir) / as;
    std::filesystem::create_directories(target.parent_path());
    test::CopyFile(Data + "/" + deck, target.string());
    return dir;
}

// A point's contributors are listed as its total takes them: one below the 35 dB floor counts in a
// total above it and is listed with its value, one too faint for the column's five characters
// (the operating area flown 1e-15 times a year, below -100 dB) as below the floor, never as
// asterisks.
TEST(Program, ContributorsBelowTheFloorAreListedAsTheTotalTakesThem) {
    std::string deck = ReadFile(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx");
    const std::string busy = "  \"Alpha Low\"  600       60     24     30";
    ASSERT_NE(deck.find(busy), std::string::npos);
    deck.replace(deck.find(busy), busy.size(), "  \"Alpha Low\"  1e-15      0      0     30");
    const std::string dir = test::ScratchDir("faint_area");
    test::WriteFile(dir + "/case.inx", deck);
    const test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> log = ReadLines(dir + "/case.txt");
    const auto block = std::find_if(log.begin(), log.end(), [](const std::string &l) {
        return Contains(l, "Specific Point:  TOWN NORTH");
    });
    ASSERT_NE(block, log.end());
    std::vector<std::string> listed;
    std::string total;
    for (auto it = block; it != log.end() && total.empty(); ++it) {
        if (it->size() > 100 && (Contains(*it, "ALPHA MOA") || Contains(*it, "IR-101")))
            listed.push_back(it->substr(92, 17));
        if (Contains(*it, "Total Level ........"))
            total = it->substr(103, 6);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"TX-38        38.9", "FX-16      < 35.0"}));
    EXPECT_EQ(total, "  38.9");
}

// The flying days of a month are read with their fraction, as the editor holds and writes them: the
// echo shows them, and each month's operations are spread over them (ALPHA LOW's 55 day sorties a
// month of the example deck).
TEST(Program, FlyingDaysWithAFractionAreReadWhole) {
    const struct {
        const char *written, *echoed, *daily;
    } cases[] = {{"22", " 22", "2.500"},
                 {"21.5", " 21.5", "2.558"},
                 {"0.5", " 0.5", "110.000"},
                 {"1E-1", " 0.1", "550.000"}};
    const std::string example = ReadFile(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx");
    const std::string field = "Average Flying Days per Month = 22";
    ASSERT_NE(example.find(field), std::string::npos);
    for (const auto &c : cases) {
        std::string deck = example;
        deck.replace(deck.find(field), field.size(),
                     std::string("Average Flying Days per Month = ") + c.written);
        const std::string dir = test::ScratchDir(std::string("flying_days_") + c.written);
        test::WriteFile(dir + "/case.inx", deck);
        const test::ProgramResult r = RunProgram(dir, {"case.inx"});
        ASSERT_EQ(r.status, 0) << c.written << r.output;
        const std::string log = ReadFile(dir + "/case.txt");
        EXPECT_TRUE(Contains(log, std::string("Flying days per month =") + c.echoed + "\n")) << c.written;
        const size_t row = log.find("      ALPHA LOW      ");
        ASSERT_NE(row, std::string::npos) << c.written;
        EXPECT_EQ(log.substr(row + 47, 10), std::string(10 - std::strlen(c.daily), ' ') + c.daily)
            << c.written;
    }
}

TEST(Program, CompletedRunWritesLogAndTextGrid) {
    std::string dir = Prepare("basic", "basic.inx", "case.inx");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> log = ReadLines(dir + "/case.txt");
    ASSERT_GT(log.size(), 10u);
    EXPECT_EQ(log[0], "                      ***** MOA RANGE SONDREL *****");
    std::string text = ReadFile(dir + "/case.txt");
    EXPECT_TRUE(Contains(text, "     Case Name:Route test case"));
    EXPECT_TRUE(Contains(text, "     The noise metric is Ldnmr."));
    EXPECT_TRUE(Contains(text, "                              SPECIFIC POINT RESULTS"));
    EXPECT_FALSE(Contains(text, "ERROR"));
    // The case editor reads the contributors and the total from fixed columns.
    auto contributor = std::find_if(log.begin(), log.end(), [](const std::string &l) {
        return l.size() > 100 && l.compare(4, 9, "ALPHA MOA") == 0;
    });
    ASSERT_NE(contributor, log.end());
    EXPECT_EQ(contributor->substr(4, 40), Pad("ALPHA MOA", 40));
    EXPECT_EQ(contributor->substr(50, 40), Pad("ALPHA LOW", 40));
    EXPECT_EQ(contributor->substr(92, 10), Pad("RV-10", 10));
    EXPECT_EQ((*contributor)[107], '.');
    auto total = std::find_if(log.begin(), log.end(), [](const std::string &l) {
        return l.size() > 100 && l.compare(80, 20, "Total Level ........") == 0;
    });
    ASSERT_NE(total, log.end());
    EXPECT_EQ((*total)[107], '.');
    // The run log closes the file: its last lines carry the completion texts the editor looks for.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 1], "");
    EXPECT_EQ(log[log.size() - 2].rfind("     Total Running Time: ", 0), 0u);
    EXPECT_EQ(log[log.size() - 3].rfind("     Stop Time:             ", 0), 0u);

    std::vector<std::string> grd = ReadLines(dir + "/case.grd");
    ASSERT_GT(grd.size(), 441u);
    EXPECT_EQ(grd.front(), "{TITL Grid Vers 2 5}");
    EXPECT_EQ(grd.back(), "{ENDF}");
    EXPECT_EQ(grd[grd.size() - 2], "}");
    // 21 x 21 level lines of five characters after the grid header.
    auto header = std::find(grd.begin(), grd.end(), "{GRID  \"Primary Receiver Grid\"");
    ASSERT_NE(header, grd.end());
    EXPECT_EQ(*(header + 1), "      21    21 2000.0 2000.0");
    EXPECT_EQ(*(header + 2), "FEET");
    EXPECT_EQ(*(header + 3), "(0.0,0.0) 0.0000000");
    // Five columns, one decimal: "  35.0", " 104.2".
    auto isLevel = [](const std::string &s) {
        return s.size() == 5 && s[3] == '.' && std::isdigit(static_cast<unsigned char>(s[2])) &&
               std::isdigit(static_cast<unsigned char>(s[4]));
    };
    int levels = 0;
    for (auto it = header + 4; it != grd.end() - 2; ++it) {
        EXPECT_TRUE(isLevel(*it)) << *it;
        EXPECT_GE(std::stod(*it), 35.0);
        ++levels;
    }
    EXPECT_EQ(levels, 441);
    EXPECT_FALSE(std::filesystem::exists(dir + "/case.map"));
}

TEST(Program, MetricArgumentOverridesTheDeckAndNamesTheOutputs) {
    std::string dir = Prepare("metric", "basic.inx", "case.inx");
    test::ProgramResult r = RunProgram(dir, {"case.inx", "ldn"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string text = ReadFile(dir + "/case_ldn.txt");
    EXPECT_TRUE(Contains(text, "     The noise metric is Ldn.\n"));
    EXPECT_FALSE(Contains(text, "Ldnmr"));
    EXPECT_TRUE(Contains(ReadFile(dir + "/case_ldn.grd"), "{MTRC \"ldn  \" \"dB\"}"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/case.txt"));

    test::ProgramResult sel = RunProgram(dir, {"case.inx", "SELR"});
    ASSERT_EQ(sel.status, 0) << sel.output;
    std::string s = ReadFile(dir + "/case_SELR.txt");
    EXPECT_TRUE(Contains(s, "     The noise metric is rate adjusted SEL."));
    EXPECT_TRUE(Contains(s, "SEL Invalid for MOA Ops"));
}

// Names and the description lines the grid file copies from the input are written in the grid
// strings' escaped form, so that a quote, a brace or a control character in a name the user typed
// leaves the file readable; bytes beyond ASCII stand as they are.
TEST(Program, TheGridFileEscapesTheNamesAndDescriptionItCarries) {
    std::string dir = Prepare("escaped", "basic.inx", "case.inx");
    std::string deck = ReadFile(dir + "/case.inx");
    const auto replace = [&deck](const std::string &from, const std::string &to) {
        ASSERT_NE(deck.find(from), std::string::npos) << from;
        for (std::size_t at = deck.find(from); at != std::string::npos; at = deck.find(from, at + to.size()))
            deck.replace(at, from.size(), to);
    };
    replace("Route test case", "Say \"{Hi}\" & <it's> \\ \xC4\xFC\x1B");
    replace("Alpha MOA", "Alpha {MOA}");
    test::WriteFile(dir + "/case.inx", deck);
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output << ReadFile(dir + "/case.txt");
    const std::string grid = ReadFile(dir + "/case.grd");
    EXPECT_TRUE(Contains(grid, "   #  Dravik Case Name =  Say {\"}{{}Hi{}}{\"} & <it's> \\ \xC4\xFC{1B}\n"))
        << grid.substr(0, 600);
    EXPECT_TRUE(Contains(grid, "{DESS \"ALPHA {{}MOA{}}\"}"));
    // Outside the escapes, the description string holds no double quote but the two that bound it.
    const std::size_t begin = grid.find("{DESL \""), end = grid.find("   \"}", begin);
    ASSERT_NE(end, std::string::npos);
    const std::string description = grid.substr(begin + 7, end - begin - 7);
    std::size_t quotes = 0;
    for (std::size_t i = 0; i < description.size(); ++i)
        if (description[i] == '"' && !(i > 0 && description[i - 1] == '{'))
            ++quotes;
    EXPECT_EQ(quotes, 0u) << description;
}

TEST(Program, OutputNamesCutAtTheLastDotOfTheFileName) {
    struct Case {
        std::string input, log;
    } cases[] = {{"north.base.inx", "north.base.txt"}, {"with.dot/case.inx", "with.dot/case.txt"}};
    for (const Case &c : cases) {
        std::string dir = Prepare("names", "basic.inx", c.input);
        test::ProgramResult r = RunProgram(dir, {c.input});
        ASSERT_EQ(r.status, 0) << c.input << r.output;
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + c.log)) << c.input;
    }
    // A dot only in the folder name: no output name can be formed.
    std::string dir = Prepare("names2", "basic.inx", "with.dot/case");
    test::ProgramResult r = RunProgram(dir, {"with.dot/case"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Contains(r.output, "***  ERROR IN COMMAND-LINE-ARGUMENT  ***"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/with.txt"));
}

// The sentences of the log that say which metric a run computed.
std::vector<std::string> MetricSentences(const std::string &log) {
    std::vector<std::string> found;
    for (const std::string &line : ReadLines(log))
        if (line.rfind("     The noise metric is ", 0) == 0)
            found.push_back(line.substr(25));
    return found;
}

// A metric word and the sentences of the run's log that name the metric it runs as (none: refused).
struct MetricWordRun {
    const char *word;
    std::vector<std::string> sentences;
};

// The words the case editor writes, each in the deck and on the command line alike, and what each runs as.
std::vector<MetricWordRun> EditorsMetricWords() {
    return {
        {"LDN", {"Ldn."}},
        {"CNEL", {"CNEL."}},
        {"LEQ", {"Leq."}},
        {"CNELR", {"CNEL."}},
        {"LDNMR", {"Ldnmr."}},
        {"LMAX", {"Lmax."}},
        {"SEL", {"A-weighted SEL."}},
        {"SELR", {"rate adjusted SEL."}},
        {"SELU", {"un-weighted SEL."}},
    };
}

// The rows, those the editor writes first.
std::vector<MetricWordRun> EditorsMetricWordsAnd(std::initializer_list<MetricWordRun> more) {
    std::vector<MetricWordRun> all = EditorsMetricWords();
    all.insert(all.end(), more);
    return all;
}

// What the deck's metric word runs as, for every word the case editor writes and some it never
// writes. The words are matched by their beginnings, case and all, and a word that matches none
// falls back to Ldnmr: the deck's word is never refused.
TEST(Program, WhatEveryMetricWordOfTheDeckRunsAs) {
    const std::vector<MetricWordRun> cases = EditorsMetricWordsAnd({
        // Words it never writes.
        {"DNL", {"Ldnmr."}},
        {"NEF", {"Ldnmr."}},
        {"ldn", {"Ldnmr."}},
        {"LEQ24", {"Leq."}},
        {"SELAL", {"A-weighted SEL."}},
        {"LDNX", {"Ldn."}},
        {"LMAXX", {"Lmax."}},
    });
    const std::string deck = ReadFile(Data + "/basic.inx");
    const std::string line = "Noise Metric = LDNMR";
    ASSERT_NE(deck.find(line), std::string::npos);
    const std::string dir = test::ScratchDir("deck_metric_words");
    for (const MetricWordRun &c : cases) {
        SCOPED_TRACE(c.word);
        std::string changed = deck;
        changed.replace(changed.find(line), line.size(), "Noise Metric = " + std::string(c.word));
        test::WriteFile(dir + "/case.inx", changed);
        const test::ProgramResult r = RunProgram(dir, {"case.inx"});
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(MetricSentences(dir + "/case.txt"), c.sentences);
    }
}

// The metric argument of the command line: a word that begins with one of the model's metric
// words, all in capitals or all in small letters, runs as that metric; any other is refused.
TEST(Program, WhatEveryMetricArgumentRunsAs) {
    const std::vector<MetricWordRun> cases = EditorsMetricWordsAnd({
        {"ldnmr", {"Ldnmr."}},
        {"selu", {"un-weighted SEL."}},
        {"LEQ24", {"Leq."}},
        {"LDNX", {"Ldn."}},
        {"SELUX", {"un-weighted SEL."}},
        {"DNL", {}},
        {"NEF", {}},
        {"Lmax", {}},
        {"SE", {}},
    });
    for (const MetricWordRun &c : cases) {
        SCOPED_TRACE(c.word);
        // A folder of its own: the outputs' names differ only in case from one word to the next.
        const std::string dir = Prepare(std::string("argument_metric_") + c.word, "basic.inx", "case.inx");
        const test::ProgramResult r = RunProgram(dir, {"case.inx", c.word});
        if (c.sentences.empty()) {
            EXPECT_EQ(r.status, 1) << r.output;
            EXPECT_TRUE(Contains(r.output, "***  ERROR IN COMMAND-LINE-ARGUMENT  ***")) << r.output;
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(MetricSentences(dir + "/case_" + c.word + ".txt"), c.sentences);
    }
}

TEST(Program, CommandLineErrors) {
    std::string dir = Prepare("cmdline", "basic.inx", "case.inx");
    struct Case {
        std::vector<std::string> args;
        std::string message, stop;
    } cases[] = {
        {{}, "***No Noise data available***", "***Process ending!***"},
        {{"case.inx", "SelR"}, "***  ERROR IN COMMAND-LINE-ARGUMENT  ***", " Process Stopped."},
        {{"case.inx", "ldn", "x"}, "***  ERROR IN COMMAND-LINE-ARGUMENT  ***", " Process Stopped."},
        {{"case.inx", "LDNMRX"}, "limited to 5 characters", " Process Stopped."},
    };
    for (const Case &c : cases) {
        test::ProgramResult r = RunProgram(dir, c.args);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(Contains(r.output, c.message)) << r.output;
        EXPECT_TRUE(Contains(r.output, c.stop));
    }
    // A missing input is named, not taken for an input without noise data.
    test::ProgramResult missing = RunProgram(dir, {"nowhere.inx"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(
        Contains(missing.output, "***  READ ERROR FROM RIVVEL  ***\n     File Not Found > nowhere.inx\n"))
        << missing.output;
    EXPECT_FALSE(Contains(missing.output, "No Noise data")) << missing.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere.txt"));
}

TEST(Program, CalculateGridNoGivesTenByTenAndNoGridFile) {
    std::string dir = test::ScratchDir("nogrid");
    std::string deck = ReadFile(Data + "/basic.inx");
    std::size_t at = deck.find("Calculate Grid            = YES");
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, 31, "Calculate Grid            = NO ");
    test::WriteFile(dir + "/case.inx", deck);
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/case.grd"));
    std::string text = ReadFile(dir + "/case.txt");
    EXPECT_TRUE(Contains(text, "    Warning:  Grid points spaced greater than 1000 feet"));
    EXPECT_TRUE(Contains(text, "     Total Running Time: "));
}

TEST(Program, DeckErrorsNameTheLine) {
    std::string dir = test::ScratchDir("deckerr");
    std::string deck = ReadFile(Data + "/basic.inx");
    // A repeated boundary vertex.
    std::size_t at = deck.find("  26000  22000\n");
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, 15, "  26000   6000\n");
    test::WriteFile(dir + "/case.inx", deck);
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.output, " Process Stopped."));
    std::string log = ReadFile(dir + "/case.txt");
    EXPECT_TRUE(Contains(log, "     ***  READ ERROR FROM RIVVEL  ***\n"
                              "     Input format problem detected in MOA SPECIFICATION.\n"
                              "     Problem detected in >ALPHA MOA"))
        << log;
    EXPECT_TRUE(Contains(log, "     Problem detected at line number >   88\n"
                              "     Error located at or above this line >  26000   6000"))
        << log;
}

// A deck an editor saved with a byte-order mark: the mark would leave only "Process Stopped." at the
// deck's last line, the first title hidden behind the mark.
TEST(Program, ADeckBeginningWithAByteOrderMarkIsRefusedAtLineOne) {
    for (const auto &[mark, encoding] :
         {std::pair<std::string, std::string>{"\xEF\xBB\xBF", "UTF-8"}, {"\xFF\xFE", "UTF-16"}}) {
        SCOPED_TRACE(encoding);
        const std::string dir = test::ScratchDir("bom");
        test::WriteFile(dir + "/case.inx", mark + ReadFile(Data + "/basic.inx"));
        const test::ProgramResult r = RunProgram(dir, {"case.inx"});
        EXPECT_EQ(r.status, 1) << r.output;
        const std::string log = ReadFile(dir + "/case.txt");
        EXPECT_TRUE(Contains(log, "     ***  READ ERROR FROM RIVVEL  ***\n"
                                  "     Line 1 of the deck case.inx begins with the byte-order mark of " +
                                      encoding +
                                      "; the deck must be plain text.\n"
                                      "     Problem detected at line number >    1\n"))
            << log;
        // Named by the refusal's own line, the deck is not named again.
        EXPECT_FALSE(Contains(log, "Problem detected in the deck")) << log;
        EXPECT_FALSE(std::filesystem::exists(dir + "/case.grd"));
    }
}

TEST(Program, CountLimitsOfAreasAndTracksGiveTheirLimitAndCountOnLinesOfTheirOwn) {
    const struct {
        const char *count;   // the deck's count line
        const char *tooMany; // the same line over the limit
        const char *heading; // the log line naming the area or track
        const char *limit;   // the two log lines after it
    } cases[] = {
        {"Number of Boundary Points = 4", "Number of Boundary Points = 51",
         "     Number of segments appearing in MOA SPECIFICATION >ALPHA MOA",
         "     exceeds   50\n      You have entered >   51\n"},
        {"Number of Points = 3", "Number of Points = 501",
         "     Number of segments appearing in TRACK SPECIFICATION >IR-101",
         "     exceeds  500\n      You have entered >  501\n"},
        // The limit named is the table's own.
        {"Number of Height Pairs = 2", "Number of Height Pairs = 51",
         "     Number of altitude pairs appearing in MISSION >ALPHA LOW",
         "     exceeds 50. You have entered >   51\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tooMany);
        const std::string dir = test::ScratchDir("countlimit");
        std::string deck = ReadFile(Data + "/basic.inx");
        const std::size_t at = deck.find(c.count);
        ASSERT_NE(at, std::string::npos);
        deck.replace(at, std::strlen(c.count), c.tooMany);
        test::WriteFile(dir + "/case.inx", deck);
        EXPECT_EQ(RunProgram(dir, {"case.inx"}).status, 1);
        const std::string log = ReadFile(dir + "/case.txt");
        const std::size_t heading = log.find(c.heading);
        ASSERT_NE(heading, std::string::npos) << log;
        const std::size_t next = log.find('\n', heading) + 1;
        EXPECT_EQ(log.substr(next, std::strlen(c.limit)), c.limit) << log;
    }
}

TEST(Program, MaskCaseRunsWithLowerLeftArea) {
    std::string dir = Prepare("mask", "mask.inx", "mask.inx");
    test::ProgramResult r = RunProgram(dir, {"mask.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string text = ReadFile(dir + "/mask.txt");
    EXPECT_TRUE(Contains(text, "     The noise metric is Ldn."));
    EXPECT_TRUE(Contains(text, "No operations on this MOA!"));
}

} // namespace
} // namespace rivvel

namespace rivvel {
namespace {

// The basic deck with text put in front of the line that starts with `before`.
std::string DeckWith(const std::string &folder, const std::string &before, const std::string &text) {
    std::string dir = test::ScratchDir(folder);
    std::string deck = ReadFile(Data + "/basic.inx");
    std::size_t at = deck.find("\n" + before);
    EXPECT_NE(at, std::string::npos) << before;
    deck.insert(at + 1, text);
    test::WriteFile(dir + "/case.inx", deck);
    return dir;
}

TEST(ProgramCards, LocationShowsPositionsInDegreesMinutesSeconds) {
    std::string dir = DeckWith("location", "SPECIFIC CALCULATION",
                               "LOCATION\n 35 15 00.0000 N    116 30 00.0000 W\n"
                               " 35 25 00.0000 N    116 20 00.0000 W\n\n");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string log = ReadFile(dir + "/case.txt");
    EXPECT_TRUE(Contains(log, "     Lower Left  Corner of Grid (Lat/Long) =  35 15 00 N  116 30 00 W"))
        << log;
    EXPECT_TRUE(Contains(log, "      Latitude     Longitude\n"));

    std::string far = DeckWith("location2", "SPECIFIC CALCULATION",
                               "LOCATION\n 35 15 00.0000 N    116 30 00.0000 W\n"
                               " 35 25 00.0000 N    100 20 00.0000 W\n\n");
    test::ProgramResult w = RunProgram(far, {"case.inx"});
    EXPECT_EQ(w.status, 1);
    EXPECT_TRUE(Contains(ReadFile(far + "/case.txt"), "     *** WARNING FROM RIVVEL ***\n"
                                                      "     The UTM grid zone is found to be  12"));
}

TEST(ProgramCards, LocationCornerBeyondTheGlobeStops) {
    std::string dir = DeckWith("location3", "SPECIFIC CALCULATION",
                               "LOCATION\n 35 15 00.0000 N    116 30 00.0000 W\n"
                               " 35 25 00.0000 N    999 20 00.0000 W\n\n");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Contains(ReadFile(dir + "/case.txt"),
                         "The corner longitude (deg) in the deck case.inx is -999.3333333; it must lie "
                         "within -180 to 180."))
        << ReadFile(dir + "/case.txt");
}

// A corner beyond the globe is named at its own line: once the locator named the line after the
// corners, and showed that line's text as the one in error.
TEST(ProgramCards, ALocationCornerBeyondTheGlobeIsNamedAtItsLine) {
    const std::string first = " 35 15 00.0000 N    116 30 00.0000 W";
    const std::string second = " 35 25 00.0000 N    116 20 00.0000 W";
    const struct {
        std::string corners;
        int line; // the bad corner's, counted from the LOCATION card
        std::string bad;
    } cases[] = {
        {" 95 15 00.0000 N    116 30 00.0000 W\n" + second + "\n", 1, " 95 15 00.0000 N    116 30 00.0000 W"},
        {first + "\n 35 25 00.0000 N    999 20 00.0000 W\n", 2, " 35 25 00.0000 N    999 20 00.0000 W"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bad);
        const std::string dir =
            DeckWith("location4", "SPECIFIC CALCULATION", "LOCATION\n" + c.corners + "after the corners\n");
        const std::string deck = ReadFile(dir + "/case.inx");
        const int card =
            1 + static_cast<int>(std::count(deck.begin(), deck.begin() + deck.find("LOCATION"), '\n'));
        EXPECT_EQ(RunProgram(dir, {"case.inx"}).status, 1);
        const std::string log = ReadFile(dir + "/case.txt");
        EXPECT_TRUE(Contains(log, "     Problem detected at line number >" + Int(card + c.line, 5) + "\n" +
                                      "     Error located at or above this line >" + Pad(c.bad, 80)))
            << log;
    }
}

TEST(ProgramCards, ImportSelNeedsTheRawProfileNumber) {
    std::string dir = DeckWith("importsel", "MOA OPERATION SETS", "IMPORT SEL\nAlpha Low\n");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(ReadFile(dir + "/case.txt"), "     Mission name >" + Pad("ALPHA LOW", 40) +
                                                          " has a raw SEL dataset. The ID code\n"
                                                          "     should be set to 999 but instead is >    0"));
}

TEST(ProgramCards, AreaSpecAfterACompleteMoasSectionStops) {
    std::string dir = DeckWith("areaspec", "MTRS", "AREA SPEC\nBravo\n1000000\n500 5000\n");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        Contains(ReadFile(dir + "/case.txt"), "     Number of MOAs appearing in SETUP PARAMETERS does not"));
}

TEST(ProgramCards, OnlySpecificPointAndDiagnostics) {
    std::string dir = DeckWith("onlypoint", "SPECIFIC CALCULATION", "ONLY SPECIFIC POINT\nDIAGNOSTICS\n");
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string log = ReadFile(dir + "/case.txt");
    EXPECT_FALSE(std::filesystem::exists(dir + "/case.grd"));
    EXPECT_FALSE(Contains(log, "MOA RESULTS"));
    EXPECT_FALSE(Contains(log, "Noise levels on the MOAs and ranges were successfully calculated."));
    EXPECT_TRUE(Contains(log, "     The noise metric is Ldnmr.\n"));
    EXPECT_TRUE(Contains(log, "    Specific Point:  TOWN NORTH"));
    EXPECT_TRUE(Contains(log, "     Total Running Time: "));

    std::string tracks = DeckWith("onlytrack", "SPECIFIC CALCULATION", "ONLY TRACK\nDIAGNOSTICS\n");
    r = RunProgram(tracks, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    log = ReadFile(tracks + "/case.txt");
    EXPECT_TRUE(Contains(log, "     Noise levels on the tracks were successfully calculated."));
    EXPECT_FALSE(Contains(log, "MOAs and ranges were successfully"));
    EXPECT_TRUE(Contains(log, "     Keyword END was not found."));
}

TEST(ProgramCards, NoReportLeavesOutEchoAndResults) {
    std::string dir = DeckWith("noreport", "SPECIFIC CALCULATION", "NO REPORT\n");
    std::string deck = ReadFile(dir + "/case.inx");
    deck.replace(deck.find("Calculate Specific Points = YES"), 31, "Calculate Specific Points = NO ");
    test::WriteFile(dir + "/case.inx", deck);
    test::ProgramResult r = RunProgram(dir, {"case.inx"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string log = ReadFile(dir + "/case.txt");
    EXPECT_FALSE(Contains(log, "MOA RANGE SONDREL"));
    EXPECT_FALSE(Contains(log, "Run Log"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/case.grd"));
}

} // namespace
} // namespace rivvel

namespace rivvel {
namespace {

// An airspace section may be left out of a deck, its title and body together: the run goes on
// with its tables empty. Each case cuts whole sections out of the example, from a title line to
// the title after the cut.
TEST(ProgramExample, AirspaceSectionsLeftOutWholeRunWithoutThem) {
    struct Cut {
        const char *from, *to; // section titles
    };
    struct Case {
        const char *name;
        std::vector<Cut> cuts;
        const char *kept;    // a line of the log the run still writes
        const char *dropped; // a text of the log that went with the cut
    };
    const Case cases[] = {
        {"avoidance", {{"AVOIDANCE AREAS", "MOAS"}}, "    Specific Point:  FARM EAST", "SCHOOL"},
        {"specific",
         {{"SPECIFIC CALCULATION POINTS", "AVOIDANCE AREAS"}},
         "     Total Running Time: ",
         "FARM EAST"},
        {"moa",
         {{"MOAS", "MTRS"}, {"MOA OPERATION SETS", "MTR OPERATION SETS"}},
         "    Specific Point:  FARM EAST",
         "ALPHA MOA"},
        {"header-case-noise",
         {{"SPECIFIC CALCULATION POINTS", "FLIGHTNOISE"}},
         "     Total Running Time: ",
         "Specific Point:"},
    };
    const std::string example = ReadFile(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string deck = example;
        for (const Cut &cut : c.cuts) {
            const std::size_t from = deck.find(std::string("\n") + cut.from + "\n");
            const std::size_t to = deck.find(std::string("\n") + cut.to + "\n", from + 1);
            ASSERT_NE(from, std::string::npos);
            ASSERT_NE(to, std::string::npos);
            deck.erase(from + 1, to - from);
        }
        const std::string dir = test::ScratchDir(std::string("left-out-") + c.name);
        test::WriteFile(dir + "/example.inx", deck);
        const test::ProgramResult r = RunProgram(dir, {"example.inx"});
        const std::string log = ReadFile(dir + "/example.txt");
        ASSERT_EQ(r.status, 0) << r.output << log;
        EXPECT_TRUE(Contains(log, c.kept)) << log;
        EXPECT_FALSE(Contains(log, c.dropped)) << log;
        EXPECT_FALSE(Contains(log, "ERROR")) << log;
        const std::vector<std::string> grd = ReadLines(dir + "/example.grd");
        ASSERT_FALSE(grd.empty());
        EXPECT_EQ(grd.back(), "{ENDF}");
    }
}

TEST(ProgramExample, BundledExampleCompletes) {
    std::string dir = test::ScratchDir("example");
    test::CopyFile(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx", dir + "/example.inx");
    test::ProgramResult r = RunProgram(dir, {"example.inx", "cnel"});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string log = ReadFile(dir + "/example_cnel.txt");
    EXPECT_TRUE(Contains(log, "     The noise metric is CNEL."));
    EXPECT_TRUE(Contains(log, "    Specific Point:  FARM EAST"));
    EXPECT_TRUE(Contains(log, "     Total Running Time: "));
    std::vector<std::string> grd = ReadLines(dir + "/example_cnel.grd");
    ASSERT_FALSE(grd.empty());
    EXPECT_EQ(grd.back(), "{ENDF}");
}

} // namespace
} // namespace rivvel
