// The batch driver on files the editor imports rather than opens: an operations deck, an old-format
// case and a route model's input. Each is converted into a case file beside it, as File > Open
// does, and that case is run; the editor's notices are lines on standard error, its questions are
// answered there, and no window is ever made. A refused conversion leaves the folder as it was.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_HistoryEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// A suite tree of the test's own with one file to import, named "probe" with its own extension.
struct ImportFolder {
    SuiteTreeScope Tree;
    fs::path Folder;
    fs::path Source;
    fs::path Converted = Folder / "probe.dravik";
    explicit ImportFolder(const fs::path &fixture, const std::string &folderName = "work")
        : Folder(Tree.Root() / folderName), Source(Folder / ("probe" + fixture.extension().string())) {
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model, fs::copy_options::recursive);
        fs::create_directories(Folder);
        fs::copy_file(fixture, Source);
    }
    Outcome Run(const std::vector<std::string> &flags = {}) const {
        std::vector<std::string> arguments{RUNCASE_PROGRAM, "--suite", Tree.Root().string()};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        arguments.push_back(Source.string());
        return StartAndWait(arguments, Tree.Root());
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto &entry : fs::directory_iterator(Folder))
            files.push_back(entry.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }
};

struct ImportCase {
    const char *Name;
    fs::path Fixture;
    const char *FormatName; // as the conversion notice names it
    int FlightProfiles; // in the converted case (the old case's profiles of unknown aircraft are left out)
    bool Warns;         // the old case's unknown aircraft are said; the others convert without a word
};

const ImportCase Imports[] = {
    {"operations deck", fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/example_case/Baseline - Tessam.ops",
     ".ops\\.opx", 2, false},
    {"old-format case", fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/import/airfield.dvk", ".dvk", 2,
     true},
    {"route model input", fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/example_case/Baseline - Rivvel.ins",
     ".ins\\.inx", 0, false},
};

std::string ConversionNotice(const std::string &ext, const std::string &formatName) {
    return "Information: Converting probe" + ext + " to probe.dravik: You are opening the " + formatName +
           " file \"probe" + ext + "\".  The " + formatName +
           " format is no longer used to store Dravik cases.  Therefore, Dravik will convert this file into "
           "a "
           "new-format .dravik file named \"probe.dravik\".";
}

int Count(KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> it) {
    int n = 0;
    for (; it.IsValid(); it.Increment())
        ++n;
    return n;
}

TEST(RunCaseImport, ConvertsTheFileSaysSoOnOneLineAndRunsTheCase) {
    for (const ImportCase &c : Imports) {
        SCOPED_TRACE(c.Name);
        const ImportFolder folder(c.Fixture);
        const std::string source = ReadFileBytes(folder.Source);
        const Outcome outcome = folder.Run();
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
        const std::string ext = folder.Source.extension().string();
        EXPECT_NE(outcome.Errors.find(ConversionNotice(ext, c.FormatName) + " [OK]\n"), std::string::npos)
            << outcome.Errors;
        EXPECT_EQ(outcome.Errors.find("Message box"), std::string::npos) << "no window: " << outcome.Errors;
        EXPECT_EQ(outcome.Errors.find("Report: Warning") != std::string::npos, c.Warns) << outcome.Errors;
        EXPECT_NE(outcome.Output.find("No errors occurred while running this case"), std::string::npos)
            << outcome.Output;
        EXPECT_EQ(ReadFileBytes(folder.Source), source) << "the imported file is left as it was";
        EXPECT_GT(fs::file_size(folder.Folder / "probe - Baseline.grd"), 0u);

        ASSERT_TRUE(fs::exists(folder.Converted));
        Dravik_Case aCase;
        Dravik_LoadCase(Name(folder.Converted), aCase);
        EXPECT_EQ(Count(Dravik_GetFlightProfiles(aCase)), c.FlightProfiles);
        int created = 0, runs = 0;
        for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment()) {
            created += it.Value()->GetEventType() == Dravik_HistoryEvent_CreateCase;
            runs += it.Value()->GetEventType() == Dravik_HistoryEvent_RunCase;
        }
        EXPECT_EQ(created, 1);
        EXPECT_EQ(runs, 1);
    }
}

TEST(RunCaseImport, ACancelledConversionWritesNothingAndEndsWithOne) {
    for (const ImportCase &c : Imports) {
        SCOPED_TRACE(c.Name);
        const ImportFolder folder(c.Fixture);
        const std::vector<fs::path> before = folder.Files();
        const Outcome outcome = folder.Run({"--answer", "cancel"});
        EXPECT_EQ(outcome.ExitCode, 1);
        const std::string ext = folder.Source.extension().string();
        EXPECT_NE(outcome.Errors.find(ConversionNotice(ext, c.FormatName) + " [Cancel]\n"), std::string::npos)
            << outcome.Errors;
        EXPECT_NE(outcome.Errors.find("runcase: the run was canceled\n"), std::string::npos)
            << outcome.Errors;
        EXPECT_EQ(folder.Files(), before);
    }
}

// A fixture with one text changed, which its conversion refuses: the message names the value and
// the file, no assertion ends the conversion, no case is written beside the file and the run fails.
struct RefusedChange {
    const ImportCase &Import;
    // The text as the fixture writes it, and as changed.
    std::string From, To;
    std::string Message;
};

void ExpectTheChangedFixtureRefused(const RefusedChange &r) {
    SCOPED_TRACE(r.Import.Name);
    std::string bytes = ReadFileBytes(r.Import.Fixture);
    const size_t at = bytes.find(r.From);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, r.From.size(), r.To);
    const fs::path changed = fs::temp_directory_path() / ("changed-" + std::to_string(::getpid()) +
                                                          r.Import.Fixture.extension().string());
    WriteFileBytes(changed, bytes);
    const ImportFolder folder(changed);
    fs::remove(changed);
    const std::vector<fs::path> before = folder.Files();
    const Outcome outcome = folder.Run();
    EXPECT_NE(outcome.ExitCode, 0);
    EXPECT_NE(outcome.Errors.find(r.Message), std::string::npos) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find("probe" + r.Import.Fixture.extension().string()), std::string::npos)
        << outcome.Errors;
    EXPECT_EQ(outcome.Errors.find("Assert"), std::string::npos) << outcome.Errors;
    EXPECT_EQ(folder.Files(), before);
}

// A file holding a declination its case would be refused with when next opened is refused as it
// is converted: the message names the file, the field, the value and the limits (in degrees, the
// sign in runcase's UTF-8).
TEST(RunCaseImport, ADeclinationBeyondItsPageStopsTheConversionAndWritesNothing) {
    const RefusedChange refusals[] = {
        {Imports[0], "\n       2.W", "\n   200.00W",
         "The magnetic declination 200\xC2\xB0 is out of range: the value must be between -180 and "
         "180\xC2\xB0."},
        {Imports[1], "\nAF x 2000.0 10.5 1 ", "\nAF x 2000.0 190.5 1 ",
         "The magnetic declination 190.5\xC2\xB0 is out of range: the value must be between -180 and "
         "180\xC2\xB0."},
    };
    for (const RefusedChange &r : refusals)
        ExpectTheChangedFixtureRefused(r);
}

// A place no coordinate system of the case holds ended the conversion in an assertion (the old-format
// case's runway at X = 1E308 ft) or became a case at a latitude of 2.7e302 that ran with exit 0 (a
// route input's point at Y = 1E308 ft): the conversion stops at the line, naming the file and the
// field, and writes no case.
TEST(RunCaseImport, APlaceBeyondTheGlobeStopsTheConversionAndWritesNothing) {
    const RefusedChange refusals[] = {
        {Imports[1], "\n09L 100.0 200.0 ", "\n09L 1E308 200.0 ", "The X coordinate 1e+308 is out of range"},
        {Imports[2], "\"FARM\"    14940  -3636", "\"FARM\"    14940  1E308",
         "The Y coordinate 1e+308 is out of range"},
    };
    for (const RefusedChange &r : refusals)
        ExpectTheChangedFixtureRefused(r);
}

// The route example carries noise data of its own, which a case does not hold: the conversion says,
// for each mission, what the run writes in place of the file's power and noise record, and the
// route model's input the run writes holds what it said.
TEST(RunCaseImport, ARouteInputsOwnNoiseRecordsAreSaidAsTheRunWritesThem) {
    const ImportFolder folder(fs::path(SONDREL_SOURCE_DIR) / "examples/route/example.inx");
    const Outcome outcome = folder.Run();
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    const size_t said = outcome.Errors.find("Mission \"Route Run\" (aircraft \"TX-38\"");
    ASSERT_NE(said, std::string::npos) << outcome.Errors;
    EXPECT_LT(outcome.Errors.find("Report: Warning"), said);
    // The mission's note, each of its points in a line of its own, up to the next mission's.
    const size_t next = outcome.Errors.find("\nMission ", said);
    const std::string note = outcome.Errors.substr(said, next == std::string::npos ? next : next - said);
    for (const char *part :
         {"\nIts power \"CRUISE\" with PARALLEL interpolation at 90 %RPM becomes \"Approach\" "
          "with VARIABLE interpolation at 90 %RPM",
          "\nIts noise record \"FRV20B101\" is the file's own"})
        EXPECT_NE(note.find(part), std::string::npos) << part << " in\n" << note;

    const std::string ins = ReadFileBytes(folder.Folder / "probe - Baseline - Rivvel.ins");
    const size_t mission = ins.find("Name = Route Run\n");
    ASSERT_NE(mission, std::string::npos) << ins;
    for (const char *line : {"Operational Power Code   = 1\n", "Operational Power Name   = Approach\n",
                             "Noise Interpolation Code = VARIABLE\n", "Engine Power Setting     = 90\n"})
        EXPECT_NE(ins.find(line, mission), std::string::npos) << line;
    EXPECT_EQ(ins.find("FRV20B101"), std::string::npos);
}

// The notices and reports of the editor name the file they concern as the system spells it, in a
// folder whose name holds letters beyond ASCII: the route input's report names the file it read.
TEST(RunCaseImport, TheNoticesNameTheFileAsTheSystemSpellsIt) {
    const ImportFolder folder(fs::path(SONDREL_SOURCE_DIR) / "examples/route/example.inx",
                              "F\xC3\xA9 ld 'q' $x");
    const Outcome outcome = folder.Run();
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find("reading file \"" + folder.Source.string() + "\"."), std::string::npos)
        << outcome.Errors;
    EXPECT_EQ(outcome.Errors.find("F\xE9 ld"), std::string::npos) << "a letter left in the code page";
}

TEST(RunCaseImport, AFileConvertedBeforeOpensItsCaseInstead) {
    const ImportFolder folder(Imports[0].Fixture);
    ASSERT_EQ(folder.Run().ExitCode, 0);
    const Outcome again = folder.Run();
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_NE(
        again.Errors.find("Information: Opening probe.dravik Instead of probe.ops: The Dravik .ops file "
                          "\"probe.ops\" was previously converted into a new-format .dravik file named "
                          "\"probe.dravik\".  Therefore, \"probe.dravik\" will be opened instead. [OK]\n"),
        std::string::npos)
        << again.Errors;
    EXPECT_EQ(again.Errors.find("Converting"), std::string::npos) << "nothing is imported a second time";
}

TEST(RunCaseImport, ProgressLinesNameTheScenariosAndSteps) {
    const ImportFolder folder(Imports[0].Fixture);
    const Outcome outcome = folder.Run({"--progress"});
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    for (const char *line : {"Scenario Baseline\n", "\nStep Run Tessam\n", "\nRun ended\n"})
        EXPECT_NE(outcome.Errors.find(line), std::string::npos) << line << " in\n" << outcome.Errors;
}

} // namespace
