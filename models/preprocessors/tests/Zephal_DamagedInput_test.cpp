// The three preprocessors on decks that ask for nothing, on a full disk and on a damaged database:
// none of them may end with "No errors detected" or status 0 when no deck was produced, leave a
// cut deck under its final name, or overflow on a database level.

#include "SondrelProgramText.h"
#include "Zephal10R_Files.h"
#include "Zephal10_InputDeck.h"
#include "Zephal11_InputDeck.h"
#include "ZephalShared_Files.h"
#include "ZephalTestSupport.h"

#include <ModelCommon_DeckSweep.h>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct Preprocessor {
    const char *name;
    std::string program;
    const char *deck; // the example deck
    const char *databases[2];
    // The arguments for the deck; outputs are named after it.
    std::vector<std::string> (*args)(const std::string &deck);
    const char *listing;
    const char *noiseDeck;
    std::size_t lastFieldEnd; // the last column of the last field of the deck's last record
    bool numberLast;          // that field is a number, which a cut would shorten
};

std::vector<std::string> AirfieldArgs(const std::string &deck) {
    const std::string base = deck.substr(0, deck.size() - 3);
    return {deck, base + "lst", base + "out"};
}

std::vector<std::string> RouteArgs(const std::string &deck) {
    return {deck};
}

const Preprocessor kPrograms[] = {
    {"Zephal10",
     SuiteProgram("tessam", "Zephal10"),
     "flight.i10",
     {"FLIGHT01.DAT", "INM10SEL.DAT"},
     AirfieldArgs,
     "flight.lst",
     "flight.out",
     Zephal10_LastFieldEnd,
     true},
    {"Zephal11",
     SuiteProgram("tessam", "Zephal11"),
     "static.i11",
     {"STATIC01.DAT", nullptr},
     AirfieldArgs,
     "static.lst",
     "static.out",
     Zephal11_LastFieldEnd,
     false},
    {"Zephal10R",
     SuiteProgram("rivvel", "Zephal10R"),
     "route.i10",
     {"Flight02.dat", nullptr},
     RouteArgs,
     "route.l10",
     "route.o10",
     Zephal10R_LastFieldEnd,
     true},
};

void CopyDatabases(const Preprocessor &p, const ScratchDir &dir) {
    for (const char *db : p.databases)
        if (db != nullptr)
            dir.CopyIn(SourcePath(std::string("data/aircraft/") + db));
}

class NoAircraft : public ::testing::TestWithParam<Preprocessor> {};

TEST_P(NoAircraft, DeckThatRequestsNothingFails) {
    const Preprocessor &p = GetParam();
    const struct {
        const char *what;
        const char *text;
        bool dateLine;
    } decks[] = {{"dateonly", "19 Dec 2026 N Y\n", true}, {"empty", "", false}};
    for (const auto &d : decks) {
        ScratchDir dir(std::string("noaircraft-") + d.what + "-" + p.name);
        CopyDatabases(p, dir);
        dir.Write(p.deck, d.text);
        const int status = RunIn(dir.path(), p.program, p.args(p.deck));
        const std::string console = ReadText(dir / "console.txt");
        EXPECT_EQ(console.find("No errors detected"), std::string::npos) << d.what << console;
        if (!d.dateLine) {
            EXPECT_NE(status, 0) << d.what;
            continue;
        }
        // No "ERROR" line is written, so the status is the one of a failure the listing does not name.
        EXPECT_EQ(status, 2) << d.what;
        const std::string listing = ReadText(dir / p.listing);
        EXPECT_NE((console + listing).find(Zephal_NoAircraftText), std::string::npos) << console << listing;
    }
}

INSTANTIATE_TEST_SUITE_P(Zephal, NoAircraft, ::testing::ValuesIn(kPrograms),
                         [](const auto &param) { return std::string(param.param.name); });

// A working folder on a file system too small for the outputs (a tmpfs of 16 KiB); the databases
// stay outside it, reached through links.
class FullDisk : public ::testing::TestWithParam<Preprocessor> {
protected:
    void SetUp() override {
        if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root)";
        mounted = true;
    }
    void TearDown() override {
        if (mounted)
            ::umount2(dir.path().c_str(), MNT_DETACH);
    }
    ScratchDir dir{std::string("fulldisk-") + GetParam().name};
    ScratchDir databases{std::string("fulldisk-db-") + GetParam().name};
    bool mounted = false;
};

TEST_P(FullDisk, FailsAndLeavesNoCutDeck) {
    const Preprocessor &p = GetParam();
    CopyDatabases(p, databases);
    for (const char *db : p.databases)
        if (db != nullptr)
            std::filesystem::create_symlink(databases / db, dir / db);
    dir.CopyIn(SourcePath(std::string("examples/preprocessors/") + p.deck));
    const int status = RunIn(dir.path(), p.program, p.args(p.deck));
    // The console output lives on the full disk too: read what could be written.
    const std::string console = ReadText(dir / "console.txt");
    EXPECT_NE(status, 0) << console;
    EXPECT_EQ(console.find("No errors detected"), std::string::npos) << console;
    // Whatever stands under a final name was written completely: here, nothing does, and no
    // temporary file of an output is left behind either.
    for (const std::string out : {p.listing, p.noiseDeck}) {
        EXPECT_FALSE(std::filesystem::exists(dir / out)) << out;
        for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(entry.path().filename().string().rfind(out + ".", 0), 0u) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Zephal, FullDisk, ::testing::ValuesIn(kPrograms),
                         [](const auto &param) { return std::string(param.param.name); });

class DeckValues : public ::testing::TestWithParam<Preprocessor> {};

TEST_P(DeckValues, WeatherBeyondTheLimitsIsRefusedNamingTheField) {
    // A relative humidity of 9999 % gave the absorption of a wet sponge and a deck of levels.
    const Preprocessor &p = GetParam();
    ScratchDir dir(std::string("deckvalues-") + p.name);
    CopyDatabases(p, dir);
    std::string deck = ReadText(SourcePath(std::string("examples/preprocessors/") + p.deck));
    const std::size_t line = deck.find('\n') + 1;
    const std::size_t weather = line + 6; // the temperature (4 columns), then the humidity (5)
    deck.replace(weather, 9, "  59 9999");
    dir.Write(p.deck, deck);
    const int status = RunIn(dir.path(), p.program, p.args(p.deck));
    const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find(" ERROR IN THE INPUT DECK " + std::string(p.deck) + ": "), std::string::npos)
        << output;
    EXPECT_NE(output.find(deck.substr(line, 6) + " (LINE 2): THE RELATIVE HUMIDITY (%) 9999 "),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("No errors detected"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Zephal, DeckValues, ::testing::ValuesIn(kPrograms),
                         [](const auto &param) { return std::string(param.param.name); });

// A deck is read whole or refused: blank lines after its last record (a hand-edited deck often ends
// so) are passed over, rather than failing the run naming no line; a deck cut short inside a
// record or inside its last field, holding a tab, or beginning with another encoding's byte-order
// mark, would run unchecked with "No errors detected" and a noise-data deck without what was cut
// (an airspeed of 170 read as 17); it is refused naming the line. The verdicts are the same from a
// folder whose name holds a letter beyond ASCII, a double quote or a backslash: the whole-deck
// check opens the deck again by the name the system knows, so it finds the deck and judges it.
class WholeDeck : public ::testing::TestWithParam<Preprocessor> {};

TEST_P(WholeDeck, TrailingBlankLinesArePassedOverACutDeckIsRefused) {
    const Preprocessor &p = GetParam();
    const std::string example = ReadText(SourcePath(std::string("examples/preprocessors/") + p.deck));
    std::string undamaged;
    for (const char *folder : {"plain", "\xC3\xA9t\xC3\xA9", "qu\"ote", "back\\slash"}) {
        SCOPED_TRACE(folder);
        const auto run = [&](const std::string &name, const std::string &deck, std::string &noiseDeck) {
            // The deck and the outputs in the folder, named through it from the folder above, where
            // the databases are: a hand run names its files so.
            ScratchDir dir(std::string("whole-") + name + "-" + p.name);
            CopyDatabases(p, dir);
            const std::filesystem::path in = dir / folder;
            std::filesystem::create_directories(in);
            ScratchDir::WriteFile(in / p.deck, deck);
            const int status = RunIn(dir.path(), p.program, p.args(std::string(folder) + "/" + p.deck));
            noiseDeck =
                std::filesystem::exists(in / p.noiseDeck) ? ReadText(in / p.noiseDeck) : std::string();
            return std::make_pair(status, ReadText(dir / "console.txt") + ReadText(in / p.listing));
        };
        std::string deck;
        ASSERT_EQ(run("undamaged", example, deck).first, 0);
        if (undamaged.empty())
            undamaged = deck;
        EXPECT_TRUE(deck == undamaged);
        for (const char *blanks : {"\n", "\n\n   \n"}) {
            const auto [status, output] = run("blank", example + blanks, deck);
            EXPECT_EQ(status, 0) << output;
            EXPECT_TRUE(deck == undamaged);
        }
        std::size_t line4 = 0;
        for (int k = 0; k < 3; ++k)
            line4 = example.find('\n', line4) + 1;
        // The blanks between line 3's first two fields as a tab.
        const std::size_t line3 = example.find('\n', example.find('\n') + 1) + 1;
        const std::size_t blanks = example.find("  ", line3);
        const std::string withTab =
            example.substr(0, blanks) + "\t" + example.substr(example.find_first_not_of(' ', blanks));
        // The last line's last field filled to its last column, so that the line holds its whole record.
        std::string whole = example.substr(0, example.size() - 1);
        whole.resize(std::max(whole.size() - whole.rfind('\n') - 1, p.lastFieldEnd) + whole.rfind('\n') + 1,
                     ' ');
        const std::string lastLine = std::to_string(std::count(example.begin(), example.end(), '\n'));
        struct Damaged {
            std::string what, deck, message;
        };
        std::vector<Damaged> damaged = {
            {"cut", example.substr(0, line4 + 14), ": THE DECK ENDS INSIDE LINE 4, WHICH HAS NO LINE END"},
            {"utf16", "\xFF\xFE" + example, ": LINE 1 BEGINS WITH THE BYTE-ORDER MARK OF UTF-16"},
            {"utf8", "\xEF\xBB\xBF" + example, ": LINE 1 BEGINS WITH THE BYTE-ORDER MARK OF UTF-8"},
            // Unchecked, every later field moves: Zephal10R leaves the aircraft out for units it reads
            // from the wrong columns.
            {"tab", withTab, ": LINE 3 HOLDS A TAB; THE DECK'S FIELDS STAND IN FIXED COLUMNS"},
        };
        // The line end and the last digit of the airspeed gone: "170" would read as 17.
        if (p.numberLast)
            damaged.push_back({"lastfield", example.substr(0, example.size() - 2),
                               ": THE DECK ENDS INSIDE LINE " + lastLine +
                                   ", WHICH HAS NO LINE END AND STOPS BEFORE COLUMN " +
                                   std::to_string(p.lastFieldEnd)});
        for (const Damaged &d : damaged) {
            const auto [status, output] = run(d.what, d.deck, deck);
            EXPECT_NE(status, 0) << d.what << output;
            // The deck is named as the command line gave it, through its folder, in the listing's
            // code page.
            const std::string refusal = " ERROR READING THE INPUT DECK " +
                                        sondrel_test::ProgramText(std::string(folder) + "/" + p.deck) +
                                        d.message;
            EXPECT_NE(output.find(refusal), std::string::npos) << d.what << output;
            EXPECT_EQ(output.find("No errors detected"), std::string::npos) << d.what << output;
        }
        // A last line without its line end that holds its whole record is read as it is.
        const auto [status, output] = run("nolineend", whole, deck);
        EXPECT_EQ(status, 0) << output;
        EXPECT_TRUE(deck == undamaged);
    }
}

INSTANTIATE_TEST_SUITE_P(Zephal, WholeDeck, ::testing::ValuesIn(kPrograms),
                         [](const auto &param) { return std::string(param.param.name); });

// A flight power setting that no noise data can give: once Zephal10R wrote the deck at the lowest
// curve of the data with every level changed, and said so only in a note of its listing.
class FlightPowerSetting : public ::testing::TestWithParam<Preprocessor> {};

TEST_P(FlightPowerSetting, OutsideTheNoiseDataIsRefusedNamingTheLine) {
    const Preprocessor &p = GetParam();
    for (const char *power : {"   -92.00", "      NaN", "    1E308", "     0.00"}) {
        ScratchDir dir(std::string("power-") + p.name);
        CopyDatabases(p, dir);
        std::string deck = ReadText(SourcePath(std::string("examples/preprocessors/") + p.deck));
        const std::size_t setting = deck.find('\n', deck.find('\n') + 1) + 1; // the first power-setting line
        deck.replace(setting + 10, 9, power);                                 // columns 11 to 19
        dir.Write(p.deck, deck);
        const int status = RunIn(dir.path(), p.program, p.args(p.deck));
        const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
        EXPECT_NE(status, 0) << power << output;
        EXPECT_NE(output.find("INPUT DECK " + std::string(p.deck) + ": POWER-SETTING LINE"),
                  std::string::npos)
            << power << output;
        EXPECT_EQ(output.find("No errors detected"), std::string::npos) << power << output;
    }
}

// An airspeed that runs on past its columns was read cut to them (1700 knots as 170) and computed.
TEST_P(FlightPowerSetting, AnAirspeedPastItsColumnsIsRefusedNamingTheLine) {
    const Preprocessor &p = GetParam();
    ScratchDir dir(std::string("airspeed-past-") + p.name);
    CopyDatabases(p, dir);
    std::string deck = ReadText(SourcePath(std::string("examples/preprocessors/") + p.deck));
    const std::size_t setting = deck.find('\n', deck.find('\n') + 1) + 1; // line 3, the first power setting
    const std::size_t from =
        setting + static_cast<std::size_t>(Zephal_FlightSettingRecord.Airspeed.First) - 1;
    deck.replace(from, deck.find('\n', setting) - from, " 17000"); // one column past the field
    dir.Write(p.deck, deck);
    const int status = RunIn(dir.path(), p.program, p.args(p.deck));
    const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("(LINE 3): THE AIRSPEED (KNOTS) RUNS PAST ITS COLUMNS 41 TO 45"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("No errors detected"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Zephal, FlightPowerSetting, ::testing::Values(kPrograms[0], kPrograms[2]),
                         [](const auto &param) { return std::string(param.param.name); });

// The sweep over each preprocessor's example deck (after its date line), from the readers' own
// field declarations: each count of power-setting lines set to -1 and one off its lines, each
// declared number just beyond its range, each other number set to nan, 1e308 and -1 where it fits
// its columns, each record cut in two and given a tab. A number that cannot be read, or lies outside
// what the noise data can give, is refused with an error; a legal value of another size writes
// another deck.
struct PreprocessorDeckEdit {
    Preprocessor program;
    model::DeckEdit edit;
};

void PrintTo(const PreprocessorDeckEdit &e, std::ostream *out) {
    *out << e.program.name << " " << e.edit.name;
}

// The declared fields of a program's aircraft (or profile) line and of its power-setting lines, as
// its reader holds them.
Zephal_DeckDeclaration FieldsOf(const std::string &program) {
    if (program == "Zephal10")
        return Zephal10_Declaration();
    if (program == "Zephal10R")
        return Zephal10R_Declaration();
    return Zephal11_Declaration();
}

model::DeckSweepDeclaration DeckDeclaration(const Preprocessor &p, const std::string &deck) {
    model::DeckSweepDeclaration d;
    d.firstLine = 2;
    d.cuts = d.tabs = true;
    const Zephal_DeckDeclaration f = FieldsOf(p.name);
    for (const Zephal_DeckColumns &text : f.textColumns)
        d.textColumns.push_back({text.First, text.Last});
    // The columns the deck leaves blank between the fields of each kind of line, from the records'
    // declared columns: a digit put in the one before a field, or after it, must be refused.
    const bool flight = std::string(p.name) != "Zephal11";
    const auto columnsOf = [](const auto &record) {
        const auto all = record.All();
        return std::vector<Zephal_DeckColumns>(all.begin(), all.end());
    };
    const std::vector<Zephal_DeckColumns> aircraftColumns =
        flight ? columnsOf(Zephal_FlightAircraftRecord) : columnsOf(Zephal_StaticProfileRecord);
    const std::vector<Zephal_DeckColumns> settingColumns =
        flight ? columnsOf(Zephal_FlightSettingRecord) : columnsOf(Zephal_StaticSettingRecord);
    const auto leftBlank = [](const std::vector<Zephal_DeckColumns> &record, int column) {
        for (const Zephal_DeckColumns &c : record)
            if (column >= c.First && column <= c.Last)
                return false;
        return column >= 1;
    };
    const auto declare = [&](int line, const Zephal_DeckField &field, bool count,
                             const std::vector<Zephal_DeckColumns> &record) {
        model::DeckNumberRange r{"", line, 1, field.range, line, field.c1, field.c2, count};
        r.beforeField = leftBlank(record, field.c1 - 1);
        r.pastField = leftBlank(record, field.c2 + 1);
        d.ranges.push_back(r);
    };
    // Each aircraft line is followed by as many power-setting lines as its count says.
    const std::vector<std::string> lines = ReadLines(deck);
    for (int line = 2; line <= static_cast<int>(lines.size());) {
        const std::string &text = lines[static_cast<std::size_t>(line - 1)];
        const int n = std::atoi(text.substr(static_cast<std::size_t>(f.count.c1 - 1),
                                            static_cast<std::size_t>(f.count.c2 - f.count.c1 + 1))
                                    .c_str());
        declare(line, f.count, true, aircraftColumns);
        for (const Zephal_DeckField &field : f.aircraft)
            declare(line, field, false, aircraftColumns);
        for (int k = 1; k <= n; ++k)
            for (const Zephal_DeckField &field : f.setting)
                declare(line + k, field, false, settingColumns);
        line += 1 + n;
    }
    return d;
}

std::vector<PreprocessorDeckEdit> PreprocessorDeckSweep() {
    std::vector<PreprocessorDeckEdit> edits;
    for (const Preprocessor &p : kPrograms) {
        const std::string deck = SourcePath(std::string("examples/preprocessors/") + p.deck);
        for (const model::DeckEdit &e : model::DeckSweep(ReadText(deck), DeckDeclaration(p, deck)))
            edits.push_back({p, e});
    }
    return edits;
}

struct PreprocessorDeckRun {
    int status = -1;
    std::string output, deck;
};

PreprocessorDeckRun RunPreprocessorDeck(const Preprocessor &p, const std::string &deck,
                                        const std::string &name) {
    ScratchDir dir(std::string("sweep-") + p.name + "-" + name);
    CopyDatabases(p, dir);
    dir.Write(p.deck, deck);
    PreprocessorDeckRun r;
    r.status = RunIn(dir.path(), p.program, p.args(p.deck));
    r.output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
    if (std::filesystem::exists(dir / p.noiseDeck))
        r.deck = ReadText(dir / p.noiseDeck);
    return r;
}

class PreprocessorDeckSweepTest : public ::testing::TestWithParam<PreprocessorDeckEdit> {};

TEST_P(PreprocessorDeckSweepTest, RefusesOrGivesTheUndamagedDeck) {
    const PreprocessorDeckEdit &e = GetParam();
    const PreprocessorDeckRun undamaged = RunPreprocessorDeck(
        e.program, ReadText(SourcePath(std::string("examples/preprocessors/") + e.program.deck)),
        "undamaged");
    ASSERT_EQ(undamaged.status, 0) << undamaged.output;
    const PreprocessorDeckRun r =
        RunPreprocessorDeck(e.program, e.edit.deck, model::DeckEditIdentifier(e.edit.name));
    model::DeckEditOutcome o;
    // An aircraft a preprocessor cannot compute is left out with its reasons and the error flag.
    o.refused = r.status != 0 &&
                (r.output.find("ERROR") != std::string::npos ||
                 r.output.find("Error flag was set") != std::string::npos) &&
                r.output.find("No errors detected") == std::string::npos;
    // The readers name the deck's line of a refused record ("(LINE 4)", "LINE 4 OF THE INPUT DECK",
    // "LINE 4 HOLDS A TAB", "INSIDE LINE 4").
    o.namesTheLine = model::DeckEditNamed(e.edit, r.output, "LINE ");
    o.namesTheFile = model::DeckEditNamesFile(r.output, e.program.deck);
    o.same = r.status == 0 && r.deck == undamaged.deck;
    o.completed = r.status == 0 && !r.deck.empty();
    // The static deck's weather left blank takes the standard day's, named in a note.
    o.namesTheDefault =
        o.completed && r.output.find("IS BLANK; THE STANDARD DAY'S") != std::string::npos && o.namesTheLine;
    EXPECT_TRUE(model::DeckEditAccepted(e.edit.kind, o)) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Example, PreprocessorDeckSweepTest, ::testing::ValuesIn(PreprocessorDeckSweep()),
                         [](const auto &param) {
                             return std::string(param.param.program.name) + "_" +
                                    model::DeckEditIdentifier(param.param.edit.name);
                         });

// A count that does not read as a number is refused naming the deck's line it stands in: once the
// refusal named "record 1" of an "(internal file)", the text the reader had taken the line into.
TEST_P(DeckValues, AnUnreadableCountIsRefusedNamingItsLineOfTheDeck) {
    const Preprocessor &p = GetParam();
    ScratchDir dir(std::string("unreadable-count-") + p.name);
    CopyDatabases(p, dir);
    std::string deck = ReadText(SourcePath(std::string("examples/preprocessors/") + p.deck));
    const Zephal_DeckField count = FieldsOf(p.name).count;
    const std::size_t line2 = deck.find('\n') + 1;
    deck[line2 + static_cast<std::size_t>(count.c2) - 1] = 'A';
    dir.Write(p.deck, deck);
    const int status = RunIn(dir.path(), p.program, p.args(p.deck));
    const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("LINE 2 OF THE INPUT DECK: bad integer"), std::string::npos) << output;
    EXPECT_EQ(output.find("internal file"), std::string::npos) << output;
    EXPECT_EQ(output.find("No errors detected"), std::string::npos) << output;
}

// A number field left blank read as 0 and ran: a blank airspeed gave a deck at 0 knots with "No errors
// detected". Each is refused naming the line and the field; the static deck's weather, which the
// format lets a profile leave blank for the standard day's, runs and names each value it took. An
// operation power code with a sign or a point named another profile in the route deck's output.
TEST(ZephalBlankFields, ABlankNumberIsRefusedOrItsDefaultNamed) {
    const struct {
        std::size_t program; // of kPrograms
        int line;
        int first, last; // the columns blanked or given `text`
        const char *text;
        bool refused;
        const char *message;
    } cases[] = {
        {0, 3, 41, 45, "     ", true,
         "POWER-SETTING LINE 1 OF M01600 (LINE 3): THE AIRSPEED (KNOTS) IN COLUMNS 41 TO 45 IS EMPTY"},
        {0, 2, 19, 20, "  ", true,
         "AIRCRAFT LINE M01600 (LINE 2): THE NUMBER OF POWER SETTINGS IN COLUMNS 19 TO 20 IS EMPTY"},
        {2, 3, 8, 9, "+1", true,
         "(LINE 3): THE OPERATION POWER CODE IN COLUMNS 8 TO 9 IS \"+1\"; IT MUST BE TWO DIGITS"},
        {1, 2, 31, 35, "     ", true,
         "PROFILE RECORD M01600 (LINE 2): THE NOISE ADJUSTMENT (DB) IN COLUMNS 31 TO 35 IS EMPTY"},
        {1, 2, 7, 10, "    ", false,
         " NOTE: PROFILE RECORD M01600 (LINE 2): THE TEMPERATURE (F) IS BLANK; THE STANDARD DAY'S 59 IS "
         "TAKEN"},
        {1, 2, 16, 21, "      ", false,
         " NOTE: PROFILE RECORD M01600 (LINE 2): THE PRESSURE (INHG) IS BLANK; THE STANDARD DAY'S 29.92 IS "
         "TAKEN"},
    };
    for (const auto &c : cases) {
        const Preprocessor &p = kPrograms[c.program];
        SCOPED_TRACE(std::string(p.name) + " " + c.message);
        ScratchDir dir(std::string("blank-field-") + p.name);
        CopyDatabases(p, dir);
        std::vector<std::string> lines =
            ReadLines(SourcePath(std::string("examples/preprocessors/") + p.deck));
        std::string &line = lines[static_cast<std::size_t>(c.line - 1)];
        line.replace(static_cast<std::size_t>(c.first - 1), static_cast<std::size_t>(c.last - c.first + 1),
                     c.text);
        std::string deck;
        for (const std::string &l : lines)
            deck += l + "\n";
        dir.Write(p.deck, deck);
        const int status = RunIn(dir.path(), p.program, p.args(p.deck));
        const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
        EXPECT_EQ(status != 0, c.refused) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(output.find("No errors detected") == std::string::npos, c.refused) << output;
    }
}

// Without its date line and first aircraft line, the route deck's first power-setting line was read
// as the date and the next aircraft line as the first: the run wrote 5 of its 6 profiles.
TEST(Zephal10RProgram, ADeckWithoutItsDateLineIsRefusedNamingLine1) {
    const Preprocessor &p = kPrograms[2];
    ScratchDir dir("no-date-line");
    CopyDatabases(p, dir);
    const std::string example = ReadText(SourcePath("examples/preprocessors/route.i10"));
    const std::size_t line3 = example.find('\n', example.find('\n') + 1) + 1;
    dir.Write(p.deck, example.substr(line3));
    const int status = RunIn(dir.path(), p.program, p.args(p.deck));
    const std::string output = ReadText(dir / "console.txt") + ReadText(dir / p.listing);
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find(" ERROR READING THE INPUT DECK route.i10: LINE 1 DOES NOT BEGIN WITH THE RUN DATE"),
              std::string::npos)
        << output;
    // Nothing was computed from the deck.
    if (std::filesystem::exists(dir / p.noiseDeck)) {
        EXPECT_EQ(ReadText(dir / p.noiseDeck).find("PROFILE ID"), std::string::npos);
    }
}

TEST(DamagedDatabase, LevelAtTheIntLimitInTheAngleChart) {
    // The listing's angle chart places each level in a column; a level far off the chart is left
    // out instead of overflowing the column arithmetic.
    ScratchDir dir("z11-level");
    std::vector<std::string> lines = ReadLines(SourcePath("data/aircraft/STATIC01.DAT"));
    int changed = 0;
    for (std::string &l : lines)
        if (l.size() > 20 && l.compare(0, 3, "  1") == 0 && ++changed <= 8)
            l.replace(7, 11, "-2147483648");
    ASSERT_GT(changed, 0);
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    dir.Write("STATIC01.DAT", text);
    dir.Write("s.i11", "19 Dec 2026 Y Y\nM01600  59   70 29.92   W    1  0.0\n"
                       "F16MIL        95.00 %NC        VARIABLE\n");
    const int status = RunIn(dir.path(), SuiteProgram("tessam", "Zephal11"), {"s.i11", "s.lst", "s.out"});
    EXPECT_LE(status, 1) << ReadText(dir / "console.txt");
    EXPECT_NE(ReadText(dir / "s.lst").find("NOISE LEVEL IN PNDB OR DBA"), std::string::npos);
}

} // namespace
