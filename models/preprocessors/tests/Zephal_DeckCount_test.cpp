// The power-setting count of the noise-data decks' aircraft headers. The airfield and route
// models read that many entries after each header, so the count must be the number of blocks
// written beneath it, whatever was requested: the flight decks are read here as those models
// read them.

#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const std::string kZephal10 = SuiteProgram("tessam", "Zephal10");
const std::string kZephal10R = SuiteProgram("rivvel", "Zephal10R");
const std::string kZephal11 = SuiteProgram("tessam", "Zephal11");
const std::string kCountLine = " NUMBER OF POWER SETTINGS REQUESTED:";

int CountOf(const std::string &line) {
    EXPECT_EQ(line.substr(0, kCountLine.size()), kCountLine);
    return line.size() >= 39 ? std::stoi(line.substr(37, 2)) : -1;
}

// A flight deck as a noise model reads it: after "FLIGHTNOISE", aircraft headers of the given
// length with the count on the given line, each followed by that many entries of the given length
// whose identifier (of the given width) stands on idLine and whose distance rows (71 characters)
// run from firstRow to the end of the entry. The identifiers in deck order; none when the deck
// runs out inside a header or an entry, or a row is not a distance row.
struct FlightDeckShape {
    size_t headerLines, countLine, entryLines, idLine, idWidth, firstRow;
};

std::optional<std::vector<std::string>> ReadAsModel(const std::vector<std::string> &deck,
                                                    const FlightDeckShape &f) {
    std::vector<std::string> ids;
    if (deck.empty() || deck[0] != "FLIGHTNOISE")
        return std::nullopt;
    size_t at = 1;
    while (at < deck.size()) {
        if (at + f.headerLines > deck.size())
            return std::nullopt;
        const int n = CountOf(deck[at + f.countLine]);
        at += f.headerLines;
        for (int p = 0; p < n; ++p) {
            if (at + f.entryLines > deck.size())
                return std::nullopt;
            ids.push_back(deck[at + f.idLine].substr(0, f.idWidth));
            for (size_t r = f.firstRow; r < f.entryLines; ++r)
                if (deck[at + r].size() != 71)
                    return std::nullopt;
            at += f.entryLines;
        }
    }
    return ids;
}

// The airfield model: 9 header lines, the count on the seventh; entries of 27 lines, the
// identifier in columns 1-10 of the second, 22 rows from the sixth.
std::optional<std::vector<std::string>> ReadAsAirfieldModel(const std::vector<std::string> &deck) {
    return ReadAsModel(deck, {9, 6, 27, 1, 10, 5});
}

// The route model: 6 header lines and the count line; entries of 3 lines, the profile line
// (identifier in columns 1-9), 3 lines and 25 rows.
std::optional<std::vector<std::string>> ReadAsRouteModel(const std::vector<std::string> &deck) {
    return ReadAsModel(deck, {7, 6, 32, 3, 9, 7});
}

std::vector<int> Counts(const std::vector<std::string> &deck) {
    std::vector<int> counts;
    for (const auto &l : deck)
        if (l.rfind(kCountLine, 0) == 0)
            counts.push_back(CountOf(l));
    return counts;
}

// A deck to make from the given input lines, with the counts of its headers and the identifiers
// a model reads from it.
struct CountCase {
    const char *what;
    std::string lines;
    std::vector<int> counts;
    std::vector<std::string> ids;
};

using DeckReader = std::optional<std::vector<std::string>> (*)(const std::vector<std::string> &);

void ExpectDeck(const std::filesystem::path &file, const CountCase &c, DeckReader read) {
    const auto deck = ReadLines(file);
    EXPECT_EQ(Counts(deck), c.counts) << c.what;
    const auto ids = read(deck);
    ASSERT_TRUE(ids.has_value()) << c.what;
    EXPECT_EQ(*ids, c.ids) << c.what;
}

TEST(Zephal10DeckCount, CountIsTheBlocksWritten) {
    const std::vector<int> flat(31, 800);
    const std::string database = FlightDataset("M09000", 1, 'V', 80.0, "%NC", flat) +
                                 FlightDataset("M09000", 2, 'V', 90.0, "%NC", flat) +
                                 FlightDataset("M09100", 1, 'V', 80.0, "%NC", flat);
    const std::string a = "M09000  59   70 W  1  0.0\n", b = "M09100  59   70 W  1  0.0\n";
    const CountCase cases[] = {
        {"two groups of one aircraft",
         a + Setting("A1", 85.0, "%NC", "VARIABLE", 250) + a + Setting("A2", 88.0, "%NC", "VARIABLE", 250),
         {2},
         {"A1        ", "A2        "}},
        {"all datasets (none requested)", "M09000  59   70 W  0  0.0\n", {2}, {"FM0900001 ", "FM0900002 "}},
        {"a failed setting in a later group of the aircraft",
         a + Setting("A1", 85.0, "%NC", "VARIABLE", 250) + a + Setting("A2", 85.0, "%NC", "FIXED", 250),
         {1},
         {"A1        "}},
        {"a failed setting beside a computed one",
         "M09000  59   70 W  2  0.0\n" + Setting("A1", 85.0, "%NC", "FIXED", 250) +
             Setting("A2", 85.0, "%NC", "VARIABLE", 250),
         {1},
         {"A2        "}},
        {"an aircraft without data between two groups of another",
         a + Setting("A1", 85.0, "%NC", "VARIABLE", 250) + "M09999  59   70 W  1  0.0\n" +
             Setting("X1", 85.0, "%NC", "VARIABLE", 250) + a + Setting("A2", 88.0, "%NC", "VARIABLE", 250) +
             b + Setting("B1", 80.0, "%NC", "VARIABLE", 250),
         {2, 1},
         {"A1        ", "A2        ", "B1        "}},
    };
    for (const auto &c : cases) {
        ScratchDir run("z10-count");
        run.Write("FLIGHT01.DAT", database);
        run.Write("deck.i10", "19 Dec 2026 N Y\n" + c.lines);
        RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"});
        ExpectDeck(run / "deck.o10", c, ReadAsAirfieldModel);
    }
}

TEST(Zephal10DeckCount, ExampleDeckReadsAsTheAirfieldModelReadsIt) {
    ScratchDir run("z10-count-example");
    for (const char *f :
         {"data/aircraft/FLIGHT01.DAT", "data/aircraft/INM10SEL.DAT", "examples/preprocessors/flight.i10"})
        run.CopyIn(SourcePath(f));
    ASSERT_EQ(RunIn(run.path(), kZephal10, {"flight.i10", "flight.l10", "flight.o10"}), 0);
    const auto ids = ReadAsAirfieldModel(ReadLines(run / "flight.o10"));
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->size(), 12u);
}

TEST(Zephal10RDeckCount, CountIsTheBlocksWritten) {
    const auto line = [](const char *code) {
        char s[64];
        std::snprintf(s, sizeof s, "%-6s%4d%5d W  1  0.0\n", code, 80, 0);
        return std::string(s);
    };
    const CountCase cases[] = {
        {"a setting above 650 knots after a computed one",
         line("M00380") + Setting("T38LL  01", 85.0, "%RPM", "VARIABLE", 350) + line("M00380") +
             Setting("T38SS  02", 100.0, "%RPM", "VARIABLE", 700),
         {1},
         {"FM0038001"}},
        {"only a setting above 650 knots",
         line("M00380") + Setting("T38SS  01", 100.0, "%RPM", "VARIABLE", 700),
         {0},
         {}},
        {"two lines of one aircraft",
         line("M00380") + Setting("T38LL  01", 85.0, "%RPM", "VARIABLE", 350) + line("M00380") +
             Setting("T38LL  02", 90.0, "%RPM", "VARIABLE", 350),
         {2},
         {"FM0038001", "FM0038002"}},
    };
    for (const auto &c : cases) {
        ScratchDir run("z10r-count");
        run.CopyIn(SourcePath("data/aircraft/Flight02.dat"));
        run.Write("t.i10", "19 Dec 2026 N Y\n" + c.lines);
        EXPECT_EQ(RunIn(run.path(), kZephal10R, {"t.i10"}), 0) << c.what;
        ExpectDeck(run / "t.o10", c, ReadAsRouteModel);
    }
}

TEST(Zephal10RDeckCount, ExampleDeckReadsAsTheRouteModelReadsIt) {
    ScratchDir run("z10r-count-example");
    run.CopyIn(SourcePath("data/aircraft/Flight02.dat"));
    run.CopyIn(SourcePath("examples/preprocessors/route.i10"));
    ASSERT_EQ(RunIn(run.path(), kZephal10R, {"route.i10"}), 0);
    const auto ids = ReadAsRouteModel(ReadLines(run / "route.o10"));
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->size(), 6u); // the setting at 700 knots is left out
}

// Per aircraft header of a static deck: its count and the power settings written under it (one
// "ALM dBA" table each).
std::vector<std::pair<int, int>> StaticCounts(const std::vector<std::string> &deck) {
    std::vector<std::pair<int, int>> counts;
    for (const auto &l : deck)
        if (l.rfind(kCountLine, 0) == 0)
            counts.push_back({CountOf(l), 0});
        else if (l.rfind("ALM dBA ", 0) == 0 && !counts.empty())
            ++counts.back().second;
    return counts;
}

TEST(Zephal11DeckCount, CountIsTheSettingsWritten) {
    struct Case {
        const char *what, *profiles;
        std::vector<std::pair<int, int>> counts;
    };
    const Case cases[] = {
        {"every dataset (none requested)", "M00380  40   85 30.10   W    0  0.0\n", {{4, 4}}},
        {"a failed profile continued by a computed one",
         "M01600  59   70 29.92   W    1  0.0\nS1            50.00 %NC        V\n"
         "***     59   70 29.92   W    1  0.0\nS2            80.00 %NC        V\n",
         {{1, 1}}},
    };
    for (const auto &c : cases) {
        ScratchDir run("z11-count");
        run.CopyIn(SourcePath("data/aircraft/STATIC01.DAT"));
        run.Write("deck.i11", std::string("19 Dec 2026 N Y\n") + c.profiles);
        RunIn(run.path(), kZephal11, {"deck.i11", "deck.l11", "deck.o11"});
        EXPECT_EQ(StaticCounts(ReadLines(run / "deck.o11")), c.counts) << c.what;
    }
}

TEST(Zephal11DeckCount, ExampleDeck) {
    ScratchDir run("z11-count-example");
    run.CopyIn(SourcePath("data/aircraft/STATIC01.DAT"));
    run.CopyIn(SourcePath("examples/preprocessors/static.i11"));
    ASSERT_EQ(RunIn(run.path(), kZephal11, {"static.i11", "static.l11", "static.o11"}), 0);
    const auto counts = StaticCounts(ReadLines(run / "static.o11"));
    ASSERT_EQ(counts.size(), 4u);
    for (const auto &[announced, written] : counts)
        EXPECT_EQ(announced, written);
}

} // namespace
