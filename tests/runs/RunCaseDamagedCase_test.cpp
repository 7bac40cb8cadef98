// The batch driver on a damaged copy of the example case: a choice outside its list, an altitude
// that does not read, a coordinate system out of range, a map colour its reader would clamp, a
// link, an aircraft or a unit that does not read, a number beyond the limits of its page. Each run
// stops before any model runs, says which field of which object is damaged, and leaves the case
// file as it was. Keys the file lacks take the defaults of their tables: the run goes on, and a
// note among its messages names them.

#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

std::string ExampleCase() {
    return ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik");
}

// The example case as edited, written into a suite tree of its own (with the outside models'
// aircraft lists, which the case check reads) and run by runcase there.
struct ExampleRun {
    explicit ExampleRun(const std::string &edited) : Edited(edited) {
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model, fs::copy_options::recursive);
        fs::create_directories(Folder);
        WriteFileBytes(CaseFile, Edited);
        Result = StartAndWait({RUNCASE_PROGRAM, "--suite", Tree.Root().string(), CaseFile.string()}, Folder);
    }
    std::string Said() const { return Result.Output + Result.Errors; }
    bool CaseUnchanged() const { return ReadFileBytes(CaseFile) == Edited; }
    SuiteTreeScope Tree;
    const fs::path Folder = Tree.Root() / "work";
    const fs::path CaseFile = Folder / "Example Field.dravik";
    const std::string Edited;
    Outcome Result;
};

// The example with one text replaced; empty when the example does not hold it.
std::string ReplacedOrEmpty(const std::string &example, const std::string &from, const std::string &to) {
    const size_t at = example.find(from);
    if (at == std::string::npos)
        return std::string();
    std::string damaged = example;
    return damaged.replace(at, from.size(), to);
}

TEST(RunCaseDamagedCase, IsRefusedNamingTheFieldBeforeAnyModelRuns) {
    const std::string example = ExampleCase();
    ASSERT_FALSE(example.empty());
    const struct {
        const char *Name;
        std::string From;
        std::string To;
        std::string Says;
    } cases[] = {
        {"an action of kind 99", "<int name='TypeId' value='1'/>", "<int name='TypeId' value='99'/>",
         "The field \"CaseModifier/Actions/1/TypeId\" holds the value 99"},
        {"a band floor that does not read", "<text name='Floor' value='152.40000000000001 AGL'/>",
         "<text name='Floor' value='152.40000000000001 AGLxyz'/>",
         "holds the value \"152.40000000000001 AGLxyz\""},
        {"the contours' system out of range", "<int name='CoordinateSystemCode' value='0'/>",
         "<int name='CoordinateSystemCode' value='2147483647'/>",
         "CoordinateSystemCode\" holds the value 2147483647"},
        {"a map colour part beyond a byte", "<int name='Blue' value='0'/>",
         "<int name='Blue' value='2147483647'/>",
         "The field \"Arcs_Color_Background/Blue\" holds the value 2147483647, which it cannot take: it "
         "would be read as 255."},
        {"a track's runway whose identifier does not read",
         "<text name='RunwayOrPad' value='cf41-ef77-7346-a51d-0b83-e017-cc6b-cae4'/>",
         "<text name='RunwayOrPad' value='cf41-ef77-7346-a51d-0b83-e017-cc6b-cae4xyz'/>",
         "The field \"RunwayOrPad\" holds the value \"cf41-ef77-7346-a51d-0b83-e017-cc6b-cae4xyz\""},
        {"an aircraft no library knows", "<text name='Aircraft' value='TX-38'/>",
         "<text name='Aircraft' value='TX-38xyz'/>",
         "The field \"Aircraft\" holds the value \"TX-38xyz\", which it cannot take: no aircraft library "
         "knows it"},
        {"a unit that does not read", "<text name='Units_LongDistance' value='NM'/>",
         "<text name='Units_LongDistance' value='NMxyz'/>",
         "The field \"Units_LongDistance\" holds the value \"NMxyz\""},
        // Choices their readers took as they stood, drawn or filtered as no choice says.
        {"a route floor's variation of 2^31-1", "<int name='FloorVariation' value='0'/>",
         "<int name='FloorVariation' value='2147483647'/>",
         "The field \"Segments/1/FloorVariation\" holds the value 2147483647, which it cannot take: its "
         "choices are 0 to 1."},
        {"a filter's method of 7", "<int name='FilterMethod' value='0'/>",
         "<int name='FilterMethod' value='7'/>",
         "FilterMethod\" holds the value 7, which it cannot take: its choices are 0 to 2."},
        // Bytes that are not UTF-8 in a case that declares UTF-8, named with the field they stand in
        // rather than taken as other letters.
        {"a scenario name holding the byte FF", "<text name='Name' value='Baseline'/>",
         "<text name='Name' value='B\xFF"
         "aseline'/>",
         "The value of the key \"Name\" at line 1772 holds the byte 0xFF, which is not UTF-8."},
        {"a file id holding an overlong slash", "<text name='FileIdName' value='Night'/>",
         "<text name='FileIdName' value='N\xC0\xAFight'/>",
         "The value of the key \"FileIdName\" at line 1824 holds the byte 0xC0, which is not UTF-8."},
        {"a case name holding E9 alone", "<text name='CaseName' value='Example Field day and night'/>",
         "<text name='CaseName' value='Caf\xE9'/>", "The value of the key \"CaseName\" at line "},
        // The XML form's unreadable number, refused as a damaged field like the binary form's.
        {"a grid spacing that does not read", "<float name='X' value='304.80000000000001'/>",
         "<float name='X' value='wide'/>",
         "The field \"Spacing/X\" holds the value \"wide\", which it cannot take: the value must be a "
         "number."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = ReplacedOrEmpty(example, c.From, c.To);
        ASSERT_FALSE(damaged.empty());
        const ExampleRun run(damaged);
        EXPECT_NE(run.Result.ExitCode, 0);
        EXPECT_NE(run.Said().find(c.Says), std::string::npos) << run.Said();
        EXPECT_EQ(run.Result.Errors.find("Assert"), std::string::npos) << run.Result.Errors;
        EXPECT_FALSE(fs::exists(run.Folder / "Example Field - Baseline - Tessam.ops"));
        EXPECT_TRUE(run.CaseUnchanged());
    }
}

// A number beyond the limits its page enforces (a year of 400 operating days, a point 40,000 m up, a
// declination of 200 degrees, a January of 150 C, a profile point 99,999 m up) ran the models on it
// with exit 0: the run now ends with exit 1 before any model input is written, naming the object,
// the field, the value and the limits, and the case file keeps its bytes. Each is read as stored and
// named by the case check, a value inside a list of the object by its place in the list.
TEST(RunCaseDamagedCase, ANumberBeyondItsPageIsRefusedBeforeAnyModelRuns) {
    const std::string example = ExampleCase();
    ASSERT_FALSE(example.empty());
    const struct {
        const char *Name;
        std::string From;
        std::string To;
        std::string Says;
        std::string Object;
    } cases[] = {
        // runcase writes its messages in UTF-8: the degree sign is two bytes there.
        {"400 operating days a year", "<int name='AnnualOperatingDays' value='365'/>",
         "<int name='AnnualOperatingDays' value='400'/>",
         "The field \"Annual Operating Days\" on the \"Case\" page holds the value 400, outside the limits "
         "of its page: "
         "the value must be between 1 and 366.",
         ""},
        {"a point 40,000 m up", "<float name='Height' value='1.524'/>",
         "<float name='Height' value='40000'/>",
         "The field \"Height\" on the page of the point of interest \"FARM\" holds the value 131234 ft, "
         "outside the limits of its page: the value must be between 0 and 100000 ft.",
         ""},
        // runcase writes its messages in UTF-8, where the degree sign is two bytes.
        {"a declination of 200 degrees", "<float name='MagneticDeclination' value='-2'/>",
         "<float name='MagneticDeclination' value='200'/>",
         "The field \"Magnetic Declination\" on the \"Case\" page holds the value 200\xC2\xB0"
         ", outside the limits of its page: the value must be between -180 and 180\xC2\xB0"
         ".",
         ""},
        {"a January of 150 C", "<float value='4.4444444444444446'/>", "<float value='150'/>",
         "The field \"Temperature\" of row 1 of \"Monthly Weather\" on the \"Weather\" page holds the value "
         "302 F, outside the limits of "
         "its page: the value must be between -97.6 and 212 F.",
         ""},
        {"a profile point 99,999 m up", "<text name='Altitude' value='457.20000000000005 AGL'/>",
         "<text name='Altitude' value='99999 AGL'/>",
         "The field \"Height\" of row 3 of \"Profile Points\" on the page of the flight profile "
         "\"FX16DEP\" holds the value "
         "328080.7 ft, outside the limits of its page: the value must be between 0 and 100000 ft.",
         ""},
        // Drawn point by point by the track's own check, the turn took gigabytes before the run
        // was refused; it is named before any geometry is built.
        {"a contour level of 1e9", "<float value='65'/>", "<float value='1000000000'/>",
         "The field \"Contour Levels\" (item 3) on the \"Contours\" page holds the value 1000000000 dB, "
         "outside the limits "
         "of its page: the value must be between -100000000 and 100000000 dB.",
         ""},
        {"a grid of 12000 points a row", "<int name='X' value='81'/>", "<int name='X' value='12000'/>",
         "The field \"Number of Points\" (X) on the \"Grid\" page holds the value 12000, outside the limits "
         "of its page: the "
         "value must be between 3 and 10000.",
         ""},
        {"a grid centred 200 km out", "<float name='X' value='1524.0000000000002'/>",
         "<float name='X' value='200000'/>",
         "The field \"Location of Center\" (X) on the \"Grid\" page holds the value 107.9914 NM, outside the "
         "limits "
         "of its page: the value must be between -86.89762 and 86.89762 NM.",
         ""},
        {"a turn of a billion degrees", "<float name='Angle' value='90'/>",
         "<float name='Angle' value='1000000000'/>",
         "The field \"Angle\" of row 2 of \"Segments\" on the page of the flight track \"DEP09\" holds the "
         "value 1000000000\xC2\xB0, "
         "outside the limits of its page: the value must be between -3600 and 3600\xC2\xB0.",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = ReplacedOrEmpty(example, c.From, c.To);
        ASSERT_FALSE(damaged.empty());
        const ExampleRun run(damaged);
        const fs::path &folder = run.Folder, &caseFile = run.CaseFile;
        EXPECT_EQ(run.Result.ExitCode, 1) << run.Said();
        const std::string said = run.Said();
        if (c.Object.empty())
            EXPECT_NE(OneLine(run.Result.Output).find(OneLine(c.Says)), std::string::npos) << said;
        else
            EXPECT_NE(said.find(c.Says + "\n\nThis error occurred while reading the " + c.Object +
                                " of the Dravik case file \"" + caseFile.string() + "\"."),
                      std::string::npos)
                << said;
        // Beside the case only what the run said: no model input was written.
        for (const auto &entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == caseFile.filename().string() || name == "runcase.out" ||
                        name == "runcase.err")
                << name;
        }
        EXPECT_TRUE(ReadFileBytes(caseFile) == damaged);
    }
}

// Keys the reader knows that the object as read does not hold (a library symbol's keys beside a
// geometric symbol) change nothing a run computes: the batch run goes on and the notice calls them
// unused. A key no reader knows stops the run before any model runs, and the file is left as it was.
TEST(RunCaseDamagedCase, UnusedKeysRunAndUnknownKeysStopTheRun) {
    const std::string example = ExampleCase();
    const std::string symbol = "<folder name='AttackRuns_FiringVolumeCenterSymbol'>\n";
    const struct {
        const char *Name;
        std::string Added;
        bool Runs;
        std::string Says;
    } cases[] = {
        {"a library symbol's keys beside a geometric symbol",
         "<text name='LibraryId' value='Beacon'/><int name='LibrarySize' value='24'/>", true,
         "AttackRuns_FiringVolumeCenterSymbol/LibraryId\" of the plot options, which it does not use"},
        {"a key no reader knows", "<int name='Frobnicate' value='1'/>", false,
         "holds parts this version of Dravik does not know"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t at = example.find(symbol);
        ASSERT_NE(at, std::string::npos);
        std::string edited = example;
        edited.insert(at + symbol.size(), c.Added + "\n");
        const ExampleRun run(edited);
        EXPECT_EQ(run.Result.ExitCode == 0, c.Runs) << run.Said();
        EXPECT_NE(run.Said().find(c.Says), std::string::npos) << run.Said();
        EXPECT_EQ(fs::exists(run.Folder / "Example Field - Baseline - Tessam.ops"), c.Runs);
        if (!c.Runs) {
            EXPECT_TRUE(run.CaseUnchanged());
        }
    }
}
// A power of -1 on a flight profile's point was taken as no power and the lowest of the aircraft's
// data flown, and a scenario's factor of -1 took its flights away, both with exit 0: each is
// refused before any model runs, naming the field and the value (the power as a damaged field, the
// factor, read as stored, by the case check).
TEST(RunCaseDamagedCase, APowerOrAScenarioFactorOfMinusOneIsRefusedBeforeAnyModelRuns) {
    const std::string example = ExampleCase();
    ASSERT_FALSE(example.empty());
    const struct {
        const char *Name;
        std::string From, To;
        std::string Field;
    } cases[] = {
        {"FX16DEP's third point at a power of -1", "<float name='Power' value='90'/>",
         "<float name='Power' value='-1'/>", "\"Segments/3/Power/Power\" holds the value -1,"},
        {"the baseline's day factor -1", "<float name='ScalingFactor_Day' value='1'/>",
         "<float name='ScalingFactor_Day' value='-1'/>",
         "\"Changes\" (Actions/1/ScalingFactor_Day) on the page of the scenario \"Baseline\" holds the value "
         "-1, "
         "outside the limits of its page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = ReplacedOrEmpty(example, c.From, c.To);
        ASSERT_FALSE(damaged.empty());
        const ExampleRun run(damaged);
        EXPECT_EQ(run.Result.ExitCode, 1) << run.Said();
        // The check's messages come wrapped to the console's width.
        EXPECT_NE(OneLine(run.Said()).find(OneLine(c.Field)), std::string::npos) << run.Said();
        EXPECT_FALSE(fs::exists(run.Folder / "Example Field - Baseline - Tessam.ops"));
        EXPECT_TRUE(run.CaseUnchanged());
    }
}

// The combined points of interest of the Baseline run in the folder: the lines of the summary
// table, each point with its totals.
std::string PointTotals(const fs::path &folder) {
    const std::string poi = ReadFileBytes(folder / "Example Field - Baseline.poi");
    const size_t head = poi.find(" POINT-ID");
    if (head == std::string::npos)
        return std::string();
    const size_t start = poi.find('\n', head);
    const size_t end = poi.find("\n\n", start);
    return poi.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Keys the file lacks take the defaults of their tables, as a case a script or a converter wrote
// with only the keys it needs: the run goes on with exit 0 and the totals of the case that held
// them, and the note on standard output names each key with its object and default.
// Last round each stopped the run as a damaged file.
TEST(RunCaseDamagedCase, KeysTheFileLacksTakeTheirDefaultsAndAreNamedInANote) {
    const std::string example = ExampleCase();
    const ExampleRun whole(example);
    ASSERT_EQ(whole.Result.ExitCode, 0) << whole.Said();
    const std::string totals = PointTotals(whole.Folder);
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(whole.Result.Output.find("which takes the default"), std::string::npos) << whole.Result.Output;
    std::string lacking = example;
    for (const char *key : {"Contact_Fax", "Contact_Email", "CaseNotes", "SiteNotes"}) {
        const size_t at = lacking.find("<text name='" + std::string(key) + "'");
        ASSERT_NE(at, std::string::npos) << key;
        lacking.erase(at, lacking.find('\n', at) + 1 - at);
    }
    const ExampleRun run(lacking);
    EXPECT_EQ(run.Result.ExitCode, 0) << run.Said();
    EXPECT_EQ(PointTotals(run.Folder), totals);
    // Standard error holds the batch result alone: the note is among the run's messages.
    EXPECT_EQ(run.Result.Errors, "");
    const std::string out = OneLine(run.Result.Output);
    EXPECT_NE(out.find("Note"), std::string::npos) << out;
    EXPECT_NE(out.find("the key \"Contact_Fax\" of the case, which takes the default \"\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the key \"SiteNotes\" of the case, which takes the default \"\""), std::string::npos)
        << out;
    // The note opens the output, before any model writes to it, one line a key, and says what the
    // run does with the defaults.
    const std::string &lines = run.Result.Output;
    EXPECT_EQ(lines.rfind("Note: The case file \"", 0), 0u) << lines;
    EXPECT_NE(lines.find(" lacks keys that Dravik reads with their defaults; the case is run with those "
                         "defaults, and written with them when it is saved.\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("\nNote: the key \"Contact_Fax\" of the case, which takes the default \"\"\n"),
              std::string::npos)
        << lines;
    {
        SCOPED_TRACE("Baseline's night factor deleted");
        const ExampleRun night(ReplacedOrEmpty(example, "<float name='ScalingFactor_Night' value='0'/>", ""));
        EXPECT_EQ(night.Result.ExitCode, 0) << night.Said();
        EXPECT_NE(OneLine(night.Result.Output)
                      .find("the key \"CaseModifier/Actions/1/ScalingFactor_Night\" of the "
                            "scenario \"Baseline\", which takes the default "),
                  std::string::npos)
            << night.Result.Output;
    }
}

// A small case written by hand with only the keys it needs, every other key at its table's
// default: one runway, one arrival track and one profile of one aircraft on a small grid, run by
// Tessam alone. It runs end to end, and the note names the keys it lacks.
TEST(RunCaseDamagedCase, ACaseWrittenWithOnlyTheKeysItNeedsRunsEndToEnd) {
    const std::string small = R"(<?xml version="1.0" encoding="UTF-8"?>
<registry type='Dravik Case' type_id='0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969'>
    <folder name='Case'>
        <text name='CaseName' value='Small field'/>
        <text name='SiteName' value='SMALL FIELD'/>
        <uint name='NoiseModels' value='1'/>
        <folder name='ReferencePointLocation'>
            <float name='X' value='-86.5'/>
            <float name='Y' value='35.2'/>
        </folder>
    </folder>
    <folder name='Grid'>
        <folder name='NumPoints'>
            <int name='X' value='21'/>
            <int name='Y' value='21'/>
        </folder>
        <folder name='Spacing'>
            <float name='X' value='304.8'/>
            <float name='Y' value='304.8'/>
        </folder>
    </folder>
    <sequence name='Runways'>
        <folder>
            <text name='Id' value='cf41-ef77-7346-a51d-0b83-e017-cc6b-cae4'/>
            <text name='Name' value='RW09'/>
            <folder name='Location_End1'>
                <float name='X' value='-86.5'/>
                <float name='Y' value='35.2'/>
            </folder>
            <folder name='Location_End2'>
                <float name='X' value='-86.47'/>
                <float name='Y' value='35.2'/>
            </folder>
        </folder>
    </sequence>
    <sequence name='FlightTracks'>
        <folder>
            <text name='Id' value='7bb7-458a-2264-c046-90cd-0a2b-7d32-032a'/>
            <text name='Name' value='ARR09'/>
            <text name='RunwayOrPad' value='cf41-ef77-7346-a51d-0b83-e017-cc6b-cae4'/>
            <sequence name='Segments'>
                <folder>
                    <float name='Distance' value='9144'/>
                </folder>
            </sequence>
        </folder>
    </sequence>
    <sequence name='FlightProfiles'>
        <folder>
            <text name='Id' value='cf27-8d5a-2b5a-48ea-5592-127d-8cf9-3aa6'/>
            <text name='Name' value='TX38ARR'/>
            <text name='Aircraft' value='TX-38'/>
            <text name='Engine' value='J-85 TURBOJET'/>
            <text name='PowerUnits' value='%RPM'/>
            <text name='FlightTrack' value='7bb7-458a-2264-c046-90cd-0a2b-7d32-032a'/>
            <float name='NumOperations_Day' value='10'/>
            <sequence name='Segments'>
                <folder>
                    <float name='Airspeed' value='200'/>
                    <text name='Altitude' value='0 AGL'/>
                    <float name='Distance' value='0'/>
                    <folder name='Power'>
                        <float name='Power' value='80'/>
                    </folder>
                </folder>
                <folder>
                    <float name='Airspeed' value='200'/>
                    <text name='Altitude' value='487.68 AGL'/>
                    <float name='Distance' value='9144'/>
                    <folder name='Power'>
                        <float name='Power' value='80'/>
                    </folder>
                </folder>
            </sequence>
        </folder>
    </sequence>
</registry>
)";
    const ExampleRun run(small);
    EXPECT_EQ(run.Result.ExitCode, 0) << run.Said();
    EXPECT_TRUE(fs::exists(run.Folder / "Example Field - Baseline - Tessam.ops")) << run.Said();
    // The notice names a screenful of keys, the case's own first, and counts the others by where
    // they lie: the flight profile's among them.
    EXPECT_NE(OneLine(run.Result.Output).find("1 more element of \"FlightProfiles\""), std::string::npos)
        << run.Result.Output;
    EXPECT_NE(OneLine(run.Result.Output)
                  .find("the key \"MagneticDeclination\" of the case, which takes the default 0"),
              std::string::npos)
        << run.Result.Output;
}
} // namespace
