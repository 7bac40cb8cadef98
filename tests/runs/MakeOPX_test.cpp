// The editor's hidden batch flags, through the installed program in a suite tree of the test's own:
// "-makeopx" writes a Tessam case's decks, noise-data decks, OPS and OPX, runs no model, ends with
// 0 and leaves the case file as it was; "-quellanmakeopx", alone or with "-makeopx", also writes the
// grid parameters file; a case that fails its check ends with 1 and a batch error flag file naming
// the case.

#include "DravikRunTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_MakeOPXCommandLineOption.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using run_test::Lines;

// The installed editor inside the tree: its folder's files hard-linked from the built suite, and
// the suite folders the start-up reads linked too.
fs::path InstallEditor(const fs::path &root) {
    const fs::path built(SONDREL_SUITE_DIR);
    for (const fs::directory_entry &entry : fs::directory_iterator(built / "dravik")) {
        if (!entry.is_regular_file() || entry.path().filename() == "Dravik.cfg")
            continue;
        std::error_code ec;
        fs::create_hard_link(entry.path(), root / "dravik" / entry.path().filename(), ec);
        if (ec)
            fs::copy_file(entry.path(), root / "dravik" / entry.path().filename());
    }
    for (const fs::directory_entry &entry : fs::directory_iterator(built))
        if (!fs::exists(root / entry.path().filename()))
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    return root / "dravik" / "dravik";
}

// Runs the program with the arguments on the headless display with no one to answer a dialog;
// answers the exit status, -1 when it did not end normally. Each run is a user's first start, whose
// welcome question a batch run must not ask (it would wait for an answer that never comes).
// The desktop's folders are the folder's own, the configuration emptied before each run.
int RunEditor(const fs::path &program, const std::vector<std::string> &arguments, const fs::path &folder) {
    fs::remove_all(folder / "config");
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("SONDREL_DISPLAY", "headless", 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        unsetenv("SONDREL_WALKTHROUGH");
        const int out = open((folder / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        if (chdir(program.parent_path().c_str()) != 0)
            _exit(126);
        std::vector<char *> argv{const_cast<char *>(program.c_str())};
        for (const std::string &a : arguments)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MakeOPXOption : public ::testing::Test {
protected:
    void SetUp() override {
        Program = InstallEditor(Tree.Root());
        Dravik_Case &aCase = MakeAirfieldCase();
        // The departure and the run-up, with the runway named and the track long enough for its
        // profile, so that the case passes the check.
        std::vector<KV_UID> arrival;
        for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
            if (it.Value()->GetInstanceName() == KV_String("ARR38"))
                arrival.push_back(it.Value()->GetInstanceId());
        for (auto it = Dravik_GetFlightTracks(aCase); it.IsValid(); it.Increment()) {
            Dravik_Chunk_FlightTrack *track = it.Value();
            if (track->GetInstanceName() == KV_String("A09")) {
                arrival.push_back(track->GetInstanceId());
                arrival.push_back(track->GetRunwayOrPad());
                continue;
            }
            Dravik_GetRunway(track->GetRunwayOrPad(), aCase)->SetInstanceName("09");
            Dravik_Path path = track->GetPath();
            path.SetSegment(path.GetNumSegments() - 1, Dravik_PathSegment(20000.0, 0.0));
            track->SetPath(path);
        }
        for (const KV_UID &id : arrival)
            aCase.DeleteChunk(id);
        Dravik_Chunk_Grid &grid = *Dravik_GetGrid(aCase);
        grid.SetCenterLocation(KV_Point<double>(1000, 500));
        grid.SetSpacing(KV_Point<double>(152.4, 152.4));
        grid.SetNumPoints(KV_Point<int32_t>(101, 81));
        Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-84.04938271604, 39.82345678912));
    }
    void Save() {
        Dravik_SaveCase(run_test::Name(CaseFile()), *Dravik_GetCurrentCase(), Dravik_CaseFileFormat_XML);
        Saved = ReadFileBytes(CaseFile());
    }
    fs::path CaseFile() const { return Tree.Cases() / "Base.dravik"; }
    fs::path Out(const char *name) const { return Tree.Cases() / name; }
    int Run(const std::vector<std::string> &flags) {
        std::vector<std::string> arguments{"-hidden"};
        arguments.insert(arguments.end(), flags.begin(), flags.end());
        arguments.push_back(CaseFile().string());
        return RunEditor(Program, arguments, Tree.Root());
    }
    // What the program wrote to standard output and error.
    std::string Written() const { return ReadFileBytes(Tree.Root() / "output.txt"); }
    // Whether a fatal-error report was written to the desktop's state folder.
    bool FatalErrorReported() const {
        return fs::exists(Tree.Root() / "state" / "sondrel" / "dravik Fatal Error Report.txt");
    }
    // The program's output and the batch error flag file, for a failure's report.
    std::string Output() const {
        return ReadFileBytes(Tree.Root() / "output.txt") +
               ReadFileBytes(Tree.Root() / "dravik" / "dravikBatchErrorFlagFile.txt");
    }

    SuiteTreeScope Tree;
    fs::path Program;
    std::string Saved;
};

TEST_F(MakeOPXOption, TheFlagsWriteTheModelInputsAndTheQuellanFlagTheGridParameters) {
    struct Case {
        std::vector<std::string> Flags;
        bool GridParameters;
    };
    const Case cases[] = {
        {{"-makeopx"}, false},
        {{"-quellanmakeopx"}, true},
        {{"-makeopx", "-QuellanMakeOPX"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Flags.back());
        for (const fs::directory_entry &entry : fs::directory_iterator(Tree.Cases()))
            fs::remove(entry.path());
        Save();
        ASSERT_EQ(Run(c.Flags), 0) << Output();
        for (const char *written :
             {"Base - Baseline - Tessam - Zephal10.i10", "Base - Baseline - Tessam - Zephal11.i11",
              "Base - Baseline - Tessam - Zephal10.o10", "Base - Baseline - Tessam - Zephal11.o11",
              "Base - Baseline - Tessam.ops", "Base - Baseline - Tessam.opx"})
            EXPECT_TRUE(fs::exists(Out(written))) << written;
        for (const char *skipped : {"Base - Baseline - Tessam.grd", "Base - Baseline - Tessam.log",
                                    "Base - Baseline.grd", "Base - Baseline - Contours.shp"})
            EXPECT_FALSE(fs::exists(Out(skipped))) << skipped;
        EXPECT_EQ(ReadFileBytes(CaseFile()), Saved) << "the case file is not rewritten";
        EXPECT_EQ(fs::exists(Out("Base - Grid Parameters.dat")), c.GridParameters);
        if (c.GridParameters) {
            EXPECT_EQ(ReadFileBytes(Out("Base - Grid Parameters.dat")),
                      "3280.84\n1640.42\n500\n500\n101\n81\n-84.04938272\n39.82345679\n");
        }
    }
}

TEST_F(MakeOPXOption, ACaseFailingItsCheckEndsWithOneAndAFlagFileNamingTheCase) {
    for (const char *name : {"A", "B"})
        Dravik_AddScenario(*Dravik_GetCurrentCase())->SetInstanceName(name);
    for (auto it = Dravik_GetScenarios(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        it.Value()->SetFileIdName("Same");
    Save();
    EXPECT_EQ(Run({"-makeopx"}), 1) << Output();
    const std::string flagFile = ReadFileBytes(Tree.Root() / "dravik" / "dravikBatchErrorFlagFile.txt");
    // The flag file holds the program's text.
    EXPECT_NE(flagFile.find("This error occurred while processing the following Dravik case:\n" +
                            sondrel_test::ProgramPath(CaseFile())),
              std::string::npos)
        << flagFile;
    EXPECT_FALSE(fs::exists(Out("Base - Same - Tessam.ops")));
    EXPECT_EQ(ReadFileBytes(CaseFile()), Saved);
    // A failed batch run, not a fault of the editor: its line on standard error, no report.
    EXPECT_EQ(Written().rfind("dravik: Command Line Error: ", 0), 0u) << Written();
    EXPECT_FALSE(FatalErrorReported());
}

// A case file without a key that changes the inputs is written from the key's default; the flag
// run named nothing of it, where a run names it among its messages. The note is on standard output
// before the inputs are written, one line a key, and says what the flag does: it writes the inputs
// and leaves the file as it is (it said the case "is shown and run", which the flag does neither).
TEST_F(MakeOPXOption, AKeyTheCaseFileLacksIsNamedWithItsDefault) {
    Save();
    std::string bytes = Saved;
    const std::string key = "<int name='AnnualOperatingDays' value='365'/>";
    const size_t at = bytes.find(key);
    ASSERT_NE(at, std::string::npos);
    bytes.erase(at, key.size());
    { std::ofstream(CaseFile(), std::ios::binary) << bytes; }
    ASSERT_EQ(Run({"-makeopx"}), 0) << Output();
    EXPECT_NE(
        Written().find("Note: The case file \"" + CaseFile().string() +
                       "\" lacks keys that Dravik reads with their defaults; the model inputs are "
                       "written with those defaults, and the case file is left as it is.\n"
                       "Note: the key \"AnnualOperatingDays\" of the case, which takes the default 365\n"),
        std::string::npos)
        << Written();
    EXPECT_EQ(Written().find("shown and run"), std::string::npos) << Written();
    EXPECT_TRUE(fs::exists(Out("Base - Baseline - Tessam.opx")));
    EXPECT_EQ(ReadFileBytes(CaseFile()), bytes);
}

// A part of the file that the case does not use (here the long-lat options of contours drawn in
// another system) is named in a notice when the case opens. The flag run showed it in a dialog,
// which without a display ended the run with exit 1; the notice is a line on standard error and
// the inputs are written.
TEST_F(MakeOPXOption, ANoticeOfTheOpenIsALineAndTheInputsAreWritten) {
    Save();
    std::string bytes = Saved;
    const std::string from = "<int name='CoordinateSystemCode' value='0'/>";
    const size_t contours = bytes.find("<folder name='ContourCoordinateSystem'>");
    ASSERT_NE(contours, std::string::npos);
    const size_t at = bytes.find(from, contours);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), "<int name='CoordinateSystemCode' value='2'/>");
    { std::ofstream(CaseFile(), std::ios::binary) << bytes; }
    ASSERT_EQ(Run({"-makeopx"}), 0) << Output();
    EXPECT_EQ(Written().rfind("Warning: Unknown Parts in Case: The case file \"" + CaseFile().string() +
                                  "\" holds parts",
                              0),
              0u)
        << Written();
    EXPECT_TRUE(fs::exists(Out("Base - Baseline - Tessam.opx")));
    EXPECT_EQ(ReadFileBytes(CaseFile()), bytes);
}

// A batch run needs its case: one that is missing or damaged ends the run with exit code 1, the
// reason as one line on standard error and in the flag file, and no fatal-error report.
TEST_F(MakeOPXOption, ACaseThatCannotBeOpenedEndsTheRunWithItsLineAndNoReport) {
    Save();
    const fs::path damaged = Tree.Cases() / "Damaged.dravik";
    Dravik_SaveCase(run_test::Name(damaged), *Dravik_GetCurrentCase(), Dravik_CaseFileFormat_Binary);
    const std::string bytes = ReadFileBytes(damaged);
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
    const struct {
        const char *What;
        fs::path File;
        std::string Said;
    } cases[] = {
        {"missing", Tree.Cases() / "Missing.dravik", "Missing.dravik"},
        {"cut short", damaged,
         "The case file \"" + damaged.string() + "\" is damaged: its compressed data ends early at byte " +
             std::to_string(bytes.size() / 2) + "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(Tree.Root() / "state");
        EXPECT_EQ(RunEditor(Program, {"-hidden", "-makeopx", c.File.string()}, Tree.Root()), 1) << Output();
        const std::string written = Written();
        EXPECT_EQ(written.rfind("dravik: ", 0), 0u) << written;
        EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
        EXPECT_NE(written.find(c.Said), std::string::npos) << written;
        // Standard error is the system's text, the flag file the program's.
        EXPECT_NE(ReadFileBytes(Tree.Root() / "dravik" / "dravikBatchErrorFlagFile.txt")
                      .find(sondrel_test::ProgramText(c.Said)),
                  std::string::npos);
        EXPECT_FALSE(FatalErrorReported());
        EXPECT_FALSE(fs::exists(Out("Base - Baseline - Tessam.ops")));
    }
}

} // namespace

// The grid parameters' lines from the case's grid and site, without the program.
TEST(GridParameters, FeetDefaultNumbersAndTenDigitReferencePoint) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_GetGrid(aCase)->SetCenterLocation(KV_Point<double>(-250, 0));
    Dravik_GetGrid(aCase)->SetSpacing(KV_Point<double>(0.3048, 1000000));
    Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(1, 2));
    Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90, 40.5));
    EXPECT_EQ(Lines(run_test::Str(Dravik_FormatGridParameters(aCase))),
              (std::vector<std::string>{"-820.21", "0", "1", "3.28084E6", "1", "2", "-90", "40.5"}));
    EXPECT_EQ(run_test::Path(Dravik_GetGridParametersFileName()),
              tree.Cases() / "Base - Grid Parameters.dat");
}
