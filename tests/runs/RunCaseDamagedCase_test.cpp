// The batch driver on a damaged copy of the example case: a key missing, a choice outside its
// list, an altitude that does not read, a coordinate system out of range, a map colour its reader
// would clamp, a link, an aircraft or a unit that does not read, a number beyond the limits of its
// page. Each run stops before any model runs, says which field of which object is damaged, and
// leaves the case file as it was.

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
std::string Replaced(const std::string &example, const std::string &from, const std::string &to) {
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
        {"Baseline's night factor deleted", "<float name='ScalingFactor_Night' value='0'/>", "",
         "The field \"CaseModifier/Actions/1/ScalingFactor_Night\" is missing"},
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = Replaced(example, c.From, c.To);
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
// January of 150 C, a profile point 99,999 m up) ran the models on it with exit 0: the run now
// ends with exit 1 before any model input is written, naming the object, the field, the value and
// the limits, and the case file keeps its bytes.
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
        {"400 operating days a year", "<int name='AnnualOperatingDays' value='365'/>",
         "<int name='AnnualOperatingDays' value='400'/>",
         "The field \"AnnualOperatingDays\" holds the value 400, which it cannot take: the value must be "
         "between 1 and 366.",
         "case"},
        {"a point 40,000 m up", "<float name='Height' value='1.524'/>",
         "<float name='Height' value='40000'/>",
         "The field \"Height\" holds the value 40000, which it cannot take: the value must be between -30480 "
         "and 30480.",
         "point of interest \"FARM\""},
        {"a January of 150 C", "<float value='4.4444444444444446'/>", "<float value='150'/>",
         "The field \"MonthlyTemperatures/1\" holds the value 150, which it cannot take: the value must be "
         "between -72 and 100.",
         "weather"},
        {"a profile point 99,999 m up", "<text name='Altitude' value='457.20000000000005 AGL'/>",
         "<text name='Altitude' value='99999 AGL'/>",
         "The field \"Segments/3/Altitude\" holds the value 99999, which it cannot take: the value must be "
         "between -30480 and 30480.",
         "flight profile \"FX16DEP\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = Replaced(example, c.From, c.To);
        ASSERT_FALSE(damaged.empty());
        const ExampleRun run(damaged);
        const fs::path &folder = run.Folder, &caseFile = run.CaseFile;
        EXPECT_EQ(run.Result.ExitCode, 1) << run.Said();
        const std::string said = run.Said();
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
// refused before any model runs, naming the field and the value.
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
         "\"CaseModifier/Actions/1/ScalingFactor_Day\" holds the value -1,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string damaged = Replaced(example, c.From, c.To);
        ASSERT_FALSE(damaged.empty());
        const ExampleRun run(damaged);
        EXPECT_EQ(run.Result.ExitCode, 1) << run.Said();
        EXPECT_NE(run.Said().find(c.Field), std::string::npos) << run.Said();
        EXPECT_FALSE(fs::exists(run.Folder / "Example Field - Baseline - Tessam.ops"));
        EXPECT_TRUE(run.CaseUnchanged());
    }
}

} // namespace
