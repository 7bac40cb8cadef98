// The start of the installed editor as a user meets it: a case named on the command line that
// cannot be opened is told in the ordinary error box and on standard error, and the start goes on
// to "Starting Dravik" as without it; a cancel on the way from "Starting Dravik" comes back to it.
// The runs write nothing beside the program: the settings go to the desktop's configuration
// folder, the log to its state folder, and no fatal-error report is written anywhere.

#include "DravikScenarioSupport.h"
#include "KV_FileName.h"
#include "KV_LockFile.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
using namespace dravik_scenario;

// The start-up dialog comes (again), and its preselected choice, the sample case, is taken.
const Script OpenTheSampleCase = {"expect window \"Starting Dravik\"", "key Enter", "idle"};

struct UnopenableCase {
    const char *What;
    // Writes the file into the cases folder; answers its name.
    std::function<fs::path(const SuiteCopy &)> Make;
    const char *Title; // the box's
    // The error's whole text, with FILE for the file's full name.
    std::string Said;
};

std::string WithFile(std::string text, const fs::path &file) {
    const size_t at = text.find("FILE");
    return at == std::string::npos ? text : text.replace(at, 4, file.string());
}

const UnopenableCase UnopenableCases[] = {
    {"missing", [](const SuiteCopy &suite) { return suite.Root() / "cases" / "no-such.dravik"; },
     "Missing Case File", "The case file \"FILE\" does not exist."},
    // Standard error is UTF-8, as the name on disk and on the command line is.
    {"missing in a folder with an umlaut",
     [](const SuiteCopy &suite) {
         fs::create_directories(fs::path(suite.Folder.Path()) / "F\xC3\xA4lle");
         return fs::path(suite.Folder.Path()) / "F\xC3\xA4lle" / "no-such.dravik";
     },
     "Missing Case File", "The case file \"FILE\" does not exist."},
    {"cut short",
     [](const SuiteCopy &suite) {
         const std::string bytes = walktest::ReadText(SampleCaseFile(suite).string());
         const fs::path file = suite.Root() / "cases" / "cut.dravik";
         walktest::WriteText(file.string(), bytes.substr(0, 400));
         return file;
     },
     "Damaged Case File",
     "The case file \"FILE\" is damaged: its compressed data ends early at byte 400.  Dravik cannot read it; "
     "open "
     "an earlier copy of the case if you have one."},
};

// The framework's error picture, a red disc: some hundred strongly red pixels in the box.
::testing::AssertionResult HoldsTheErrorPicture(const walktest::Picture &shot) {
    int red = 0;
    for (uint32_t pixel : shot.pixels) {
        const uint32_t r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
        red += r > 160 && g < 90 && b < 90;
    }
    if (red >= 100)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the box (" << shot.width << "x" << shot.height << ") holds " << red << " red pixels";
}

TEST(DravikStartUp, ACommandLineCaseThatCannotBeOpenedIsToldAndTheStartGoesOn) {
    for (const UnopenableCase &c : UnopenableCases) {
        SCOPED_TRACE(c.What);
        SuiteCopy suite;
        const fs::path file = c.Make(suite);
        const std::string said = WithFile(c.Said, file);
        const std::string box = "\"" + std::string(c.Title) + "\"";
        const walktest::Outcome o = suite.Run(Then({"expect window \"Welcome to Dravik\"", "key Enter",
                                                    "expect window " + box, "shot error " + box, "key Enter"},
                                                   OpenTheSampleCase),
                                              {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
        ASSERT_EQ(o.status, 0) << o.errors << o.output;
        // Standard error: the error as one line, written once (the box shown on the headless
        // display is not echoed beside it). The box is the framework's error box with its picture,
        // as File Open reports the error.
        const std::string line = "dravik: " + std::string(c.Title) + ": " + said;
        EXPECT_EQ(o.errors, line + "\n");
        EXPECT_TRUE(HoldsTheErrorPicture(walktest::ReadPng((suite.Shots() / "error.png").string())));
        const std::string log = walktest::ReadText(suite.Desktop().Log().string());
        EXPECT_EQ(log.find("F A T A L"), std::string::npos) << log;
        EXPECT_EQ(walktest::FatalErrorReports(suite.Folder.Path()), std::vector<std::string>());
        // The start went on: the sample case was opened and is the last case at the exit.
        EXPECT_NE(walktest::ReadText(suite.Desktop().Configuration().string()).find("Kestrel Field.dravik"),
                  std::string::npos);
    }
}

// A command-line case that another copy holds open: "Case already open" is told, its OK is no
// exit, standard error names the case, and the start goes on to "Starting Dravik".
TEST(DravikStartUp, ACommandLineCaseOpenElsewhereIsToldAndTheStartGoesOn) {
    SuiteCopy suite;
    const fs::path file = suite.Root() / "cases" / "held.dravik";
    fs::copy_file(SampleCaseFile(suite), file);
    KV_LockFile held;
    ASSERT_TRUE(held.Lock(
        KV_FileName(sondrel_test::ProgramPath(suite.Root() / "cases" / "held.lock").c_str()), "A. Analyst"));
    const walktest::Outcome o = suite.Run(Then({"expect window \"Welcome to Dravik\"", "key Enter",
                                                "expect window \"Case already open\"", "key Enter"},
                                               OpenTheSampleCase),
                                          {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    ASSERT_EQ(o.status, 0) << o.errors << o.output;
    EXPECT_EQ(o.errors, "dravik: Case Not Opened: The case file \"" + file.string() + "\" was not opened.\n");
    EXPECT_NE(walktest::ReadText(suite.Desktop().Configuration().string()).find("Kestrel Field.dravik"),
              std::string::npos);
    EXPECT_EQ(walktest::FatalErrorReports(suite.Folder.Path()), std::vector<std::string>());
}

// An option the editor does not take ends the program before any window: it is named on standard
// error with the usage, and the exit code is 2; nothing is written to the desktop's folders.
TEST(DravikStartUp, AnUnknownOptionIsRefusedWithTheUsage) {
    for (const char *option : {"-h", "--version", "--bogus"}) {
        SCOPED_TRACE(option);
        SuiteCopy suite;
        // No step: the program must end before it would wait for the first.
        const walktest::Outcome o = suite.Run({}, {{"SONDREL_DISPLAY", "headless"}}, {option});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.output, "");
        const std::string said =
            "dravik: unknown option '" + std::string(option) + "'\n\nUsage: dravik [OPTION]...";
        EXPECT_EQ(o.errors.rfind(said, 0), 0u) << o.errors;
        EXPECT_NE(o.errors.find("  -makeopx"), std::string::npos) << o.errors;
        EXPECT_FALSE(fs::exists(suite.Desktop().Configuration()));
        EXPECT_FALSE(fs::exists(suite.Desktop().Log()));
    }
}

// Cancel in the file dialog of "Create a new case" or "Open another case" goes back to "Starting
// Dravik", which offers the same choices again; only its own Cancel ends the program, and without
// an error.
TEST(DravikStartUp, ACancelOnTheWayFromStartingDravikComesBackToIt) {
    const struct {
        const char *What;
        Script Cancelled;
    } cases[] = {
        {"new case", {"key Down", "key Down", "answer save cancel", "key Enter", "idle"}},
        {"another case", {"key Down", "answer open cancel", "key Enter", "idle"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        SuiteCopy suite;
        const walktest::Outcome o = suite.Run(Then(
            Then({"expect window \"Welcome to Dravik\"", "key Enter", "expect window \"Starting Dravik\""},
                 c.Cancelled),
            OpenTheSampleCase));
        ASSERT_EQ(o.status, 0) << o.errors << o.output;
        EXPECT_EQ(o.errors, "");
        EXPECT_NE(walktest::ReadText(suite.Desktop().Configuration().string()).find("Kestrel Field.dravik"),
                  std::string::npos);
        EXPECT_EQ(walktest::FatalErrorReports(suite.Folder.Path()), std::vector<std::string>());
    }

    SuiteCopy suite;
    const walktest::Outcome o = suite.Run({"expect window \"Welcome to Dravik\"", "key Enter",
                                           "expect window \"Starting Dravik\"", "key Escape"});
    EXPECT_EQ(o.status, 0) << o.errors << o.output;
    EXPECT_EQ(o.errors, "");
}

// The suite tree's files but the cases, which a run opens and saves.
std::map<std::string, std::string> ProgramFiles(const SuiteCopy &suite) {
    std::map<std::string, std::string> files = walktest::FilesWithSizeAndTime(suite.Root());
    std::erase_if(files, [](const auto &file) { return file.first.rfind("cases/", 0) == 0; });
    return files;
}

// A run leaves the suite tree's program folders as they were: the settings, with the contact
// record the first start asks for, go to the desktop's configuration folder, and a log (when
// anything is logged) to its state folder.
TEST(DravikStartUp, ARunWritesNothingBesideTheProgram) {
    SuiteCopy suite;
    const std::map<std::string, std::string> before = ProgramFiles(suite);
    const walktest::Outcome o =
        suite.Run({"expect window \"Welcome to Dravik\"", "type \"Jane Roe\"", "key Enter",
                   "expect window \"Starting Dravik\"", "key Enter", "idle"});
    ASSERT_EQ(o.status, 0) << o.errors << o.output;
    EXPECT_EQ(ProgramFiles(suite), before);
    const std::string configuration = walktest::ReadText(suite.Desktop().Configuration().string());
    EXPECT_NE(configuration.find("Jane Roe"), std::string::npos) << configuration;
    // A run that logs nothing leaves no log file.
    EXPECT_FALSE(fs::exists(suite.Desktop().Log()));
}

// The first start copies the suite's sample cases into the user's cases folder and opens the
// user's copy, also where the desktop's data folder lies below a folder named outside ASCII;
// without the copy the start would ask for a case with a file dialog.
TEST(DravikStartUp, TheFirstStartCopiesTheSampleCasesBelowAFolderNamedOutsideASCII) {
    SuiteCopy suite;
    const fs::path data = fs::path(suite.Folder.Path()) / "F\xC3\xA4lle" / "data";
    std::string script;
    for (const std::string &line : dravik_session::FirstStart)
        script += line + "\n";
    walktest::WriteText(suite.Folder / "script.txt", script);
    const fs::path before = fs::current_path();
    fs::current_path(suite.Program().parent_path());
    const walktest::Outcome o = walktest::RunProgram(suite.Program().string(),
                                                     {{"SONDREL_DISPLAY", "headless"},
                                                      {"SONDREL_WALKTHROUGH", suite.Folder / "script.txt"},
                                                      {"XDG_CONFIG_HOME", suite.Desktop().Config().string()},
                                                      {"XDG_STATE_HOME", suite.Desktop().State().string()},
                                                      {"XDG_DATA_HOME", data.string()}},
                                                     suite.Folder);
    fs::current_path(before);
    ASSERT_EQ(o.status, 0) << o.errors << o.output;
    const fs::path copy = data / "sondrel" / SampleFolder / "Kestrel Field.dravik";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(walktest::ReadText(copy.string()),
              walktest::ReadText((suite.Root() / "cases" / SampleFolder / "Kestrel Field.dravik").string()));
}

} // namespace
