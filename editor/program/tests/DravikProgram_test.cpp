// The installed case editor, run on the headless display from a copy of the suite tree in a
// temporary folder (the program's files hard-linked, the cases copied, so the build's own sample
// case is never written), driven by walk-through scripts: the demo's walk-through runs through, and
// the pane switches and splitter positions come back at the next start from "PaneOptions", a
// splitter fraction outside 0 to 1 reading as its default; the sample case holds one object of
// every kind the map draws.
#include "DravikMapPixels.h"
#include "DravikSuiteCopy.h"
#include "WalkthroughTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using dravik_session::FirstStart;
using dravik_session::LaterStart;
using dravik_session::SuiteCopy;
using dravik_session::Then;

// From the sample case's first view to the runways in the list pane's type selector (R twice: the
// radials, the runways).
std::vector<std::string> ToRunways() {
    return dravik_session::ListType('R', 2);
}

// Where the value of an option of the folder "PaneOptions" stands in the configuration file's text:
// its first character and its length; npos when it is missing.
std::pair<size_t, size_t> FindPaneOption(const std::string &text, const std::string &key) {
    const size_t folder = text.find("<folder name='PaneOptions'>");
    const size_t end = folder == std::string::npos ? folder : text.find("</folder>", folder);
    const std::string marker = "name='" + key + "' value='";
    const size_t at = folder == std::string::npos ? folder : text.find(marker, folder);
    if (at == std::string::npos || at > end)
        return {std::string::npos, 0};
    const size_t value = at + marker.size();
    return {value, text.find('\'', value) - value};
}

std::string PaneOption(const SuiteCopy &suite, const std::string &key) {
    const std::string text = walktest::ReadText(suite.Configuration().string());
    const auto [at, length] = FindPaneOption(text, key);
    return at == std::string::npos ? "(no " + key + ")" : text.substr(at, length);
}

void SetPaneOption(const SuiteCopy &suite, const std::string &key, const std::string &value) {
    std::string text = walktest::ReadText(suite.Configuration().string());
    const auto [at, length] = FindPaneOption(text, key);
    ASSERT_NE(at, std::string::npos) << key;
    text.replace(at, length, value);
    walktest::WriteText(suite.Configuration().string(), text);
}

// The sample case as the program left it, read back through the case model. The case model finds
// the suite's aircraft data beside the folder of the program that reads, so this test program
// reads it from a copy of itself inside the suite copy (the test "CaseReader" below), which prints
// the runways' names and the current view's type.
struct SampleCase {
    explicit SampleCase(const SuiteCopy &suite) {
        const fs::path reader = suite.Root() / "dravik" / "case-reader";
        if (!fs::exists(reader)) {
            std::error_code ec;
            fs::create_hard_link(fs::read_symlink("/proc/self/exe"), reader, ec);
            if (ec)
                fs::copy_file("/proc/self/exe", reader);
        }
        const std::string file = suite.SampleCaseFile().string();
        const std::string out = suite.Folder / "case.txt";
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("DRAVIK_TEST_READ_CASE", file.c_str(), 1);
            setenv("DRAVIK_TEST_READ_CASE_OUTPUT", out.c_str(), 1);
            execl(reader.c_str(), reader.c_str(), "--gtest_filter=CaseReader.*",
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        std::istringstream in(walktest::ReadText(out));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("runway ", 0) == 0)
                RunwayNames.push_back(line.substr(7));
            else if (line.rfind("view ", 0) == 0)
                ViewType = line.substr(5);
            else if (line.rfind("object ", 0) == 0)
                Objects.push_back(line.substr(7));
            else if (line.rfind("error ", 0) == 0)
                Errors.push_back(line.substr(6));
            else if (line.rfind("weather ", 0) == 0)
                WeatherMethod = line.substr(8);
        }
    }
    std::vector<std::string> RunwayNames;
    std::string ViewType;
    // "Type: name" for the map's point, pad, airspace and operation kinds beyond runways.
    std::vector<std::string> Objects;
    // The objects that the case check's errors name, as "Type: name".
    std::vector<std::string> Errors;
    std::string WeatherMethod;
};

// The kinds the reader lists, in the order it lists them.
const std::vector<KV_UID> &ListedTypes() {
    static const std::vector<KV_UID> types = {
        Dravik_GetNavAidChunkTypeId(),
        Dravik_GetRadialChunkTypeId(),
        Dravik_GetArcChunkTypeId(),
        Dravik_GetTargetChunkTypeId(),
        Dravik_GetAttackRunChunkTypeId(),
        Dravik_GetWaypointChunkTypeId(),
        Dravik_GetVTOLPadChunkTypeId(),
        Dravik_GetStaticPadChunkTypeId(),
        Dravik_GetStaticProfileChunkTypeId(),
        Dravik_GetAvoidanceAreaChunkTypeId(),
        Dravik_GetMilitaryOperatingAreaChunkTypeId(),
        Dravik_GetMilitaryTrainingRouteChunkTypeId(),
        Dravik_GetTrainingProfileChunkTypeId(),
    };
    return types;
}

std::string RunwayType() {
    return Dravik_GetRunwayChunkTypeId().GetTextRepresentation().GetCharPtr();
}

} // namespace

TEST(DravikProgram, DemoWalkthroughRunsThroughOnTheSampleCase) {
    SuiteCopy suite;
    // As in the demo's folder, the operations file lies beside the suite copy.
    fs::copy_file(fs::path(SONDREL_SOURCE_DIR) / "examples" / "airfield" / "demo.ops",
                  suite.Folder / "demo.ops");
    std::vector<std::string> script;
    std::istringstream in(
        walktest::ReadText(std::string(SONDREL_SOURCE_DIR) + "/examples/dravik/walkthrough.txt"));
    for (std::string line; std::getline(in, line);)
        script.push_back(line);
    const auto installedCases = walktest::FilesWithSizeAndTime(suite.Root() / "cases");
    const walktest::Outcome o = suite.Run(script);
    ASSERT_EQ(o.status, 0) << o.errors;
    // The walk-through works on the user's copy of the sample case: the suite's cases are only read.
    EXPECT_EQ(walktest::FilesWithSizeAndTime(suite.Root() / "cases"), installedCases);
    for (const char *shot : {"welcome",
                             "starting-dravik",
                             "main-window",
                             "list-pane-hidden",
                             "list-pane-shown",
                             "runways",
                             "runway-added",
                             "runway-duplicated",
                             "delete-question",
                             "runway-deleted",
                             "delete-undone",
                             "delete-redone",
                             "site-page",
                             "site-models-unticked",
                             "weather-monthly-change",
                             "point-of-interest-page",
                             "radial-navaid-dropdown",
                             "runway-reversed",
                             "conversion-notice",
                             "imported-ops",
                             "about",
                             "map-print-preview"})
        EXPECT_GT(walktest::ReadPng((suite.Shots() / (std::string(shot) + ".png")).string()).width, 0)
            << shot;
    // The main window on the sample case and after the import, for a person to look at.
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const std::string shot : {"main-window", "delete-redone", "imported-ops", "site-page",
                                   "site-models-unticked", "weather-monthly-change", "point-of-interest-page",
                                   "radial-navaid-dropdown", "runway-reversed", "map-print-preview"})
        fs::copy_file(suite.Shots() / (shot + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + shot + ".png"),
                      fs::copy_options::overwrite_existing);
    // The import wrote its case beside the operations file.
    EXPECT_TRUE(fs::exists(suite.Folder / "demo.dravik")) << o.output << o.errors;
    // What a step must show, not only that its shot differs from the one before: the elevation
    // grid's build (its button's mnemonic, not a menu's) leaves the map showing its contours.
    const dravik_session::MapShows contours =
        dravik_session::MapOf(walktest::ReadPng((suite.Shots() / "elevation-contours.png").string()));
    EXPECT_GT(contours.ContourPixels, 1000);
    EXPECT_EQ(contours.MessageBoxPixels, 0);
}

// Without a display and nothing scripted, no input can ever come: whether the wait comes in a
// dialog of the start-up (the first start's welcome, a later start's "Starting Dravik") or in the
// main window on a case given, the editor says why it ends and exits with 1, with no assertion,
// fatal error or report.
TEST(DravikProgram, WithoutADisplayEndsWithItsOneLine) {
    const SuiteCopy suite;
    const std::string sampleCase = suite.SampleCaseFile().string();
    const std::vector<std::vector<std::string>> firstStartups = {{}, {sampleCase}};
    const std::vector<std::vector<std::string>> laterStartups = {{}, {sampleCase}, {"-hidden", sampleCase}};
    for (const bool later : {false, true}) {
        if (later) {
            const walktest::Outcome first = suite.Run(FirstStart);
            ASSERT_EQ(first.status, 0) << first.errors;
        }
        for (const std::vector<std::string> &arguments : later ? laterStartups : firstStartups) {
            walktest::TempFolder folder;
            const fs::path state = fs::path(folder.Path()) / "state";
            walktest::Environment environment = suite.Desktop().Environment();
            environment.push_back({"XDG_STATE_HOME", state.string()});
            environment.push_back({"SONDREL_DISPLAY", "headless"});
            environment.push_back({"SONDREL_WALKTHROUGH", std::nullopt});
            environment.push_back({"DISPLAY", std::nullopt});
            const walktest::Outcome o =
                walktest::RunProgram(suite.Program().string(), environment, folder, arguments);
            const std::string shown = (later ? "a later start, " : "the first start, ") +
                                      (arguments.empty() ? "no arguments" : arguments.back());
            EXPECT_EQ(o.status, 1) << shown << "\n" << o.errors;
            EXPECT_NE(o.errors.find("dravik: No Display: Without a display no input can arrive"),
                      std::string::npos)
                << shown << "\n"
                << o.errors;
            // Nothing but the program's own line: no line of the platform layer before it.
            for (const char *unexpected : {"Assert", "Fatal", "Message box", "GetMessage"})
                EXPECT_EQ(o.errors.find(unexpected), std::string::npos) << shown << "\n" << o.errors;
            EXPECT_FALSE(fs::exists(state / "sondrel" / "dravik Fatal Error Report.txt")) << shown;
        }
    }
}

TEST(DravikProgram, PaneSwitchesComeBackAtTheNextStart) {
    SuiteCopy suite;
    // Ctrl+L, Ctrl+M and Ctrl+T hide all three panes; Ctrl+T shows the text pane again.
    const walktest::Outcome first =
        suite.Run(Then(FirstStart, {"key Ctrl+L", "key Ctrl+M", "key Ctrl+T", "idle", "key Ctrl+T", "idle"}));
    ASSERT_EQ(first.status, 0) << first.errors;
    EXPECT_EQ(PaneOption(suite, "ListPane_Show"), "false");
    EXPECT_EQ(PaneOption(suite, "MapPane_Show"), "false");
    EXPECT_EQ(PaneOption(suite, "TextPane_Show"), "true");
    // A start that changes nothing writes back what it read.
    ASSERT_EQ(suite.Run(LaterStart).status, 0);
    EXPECT_EQ(PaneOption(suite, "ListPane_Show"), "false");
    EXPECT_EQ(PaneOption(suite, "MapPane_Show"), "false");
    EXPECT_EQ(PaneOption(suite, "TextPane_Show"), "true");
    // And the next start shows the list pane again on Ctrl+L.
    ASSERT_EQ(suite.Run(Then(LaterStart, {"key Ctrl+L", "idle"})).status, 0);
    EXPECT_EQ(PaneOption(suite, "ListPane_Show"), "true");
}

TEST(DravikProgram, DraggedSplitterComesBackAtTheNextStart) {
    SuiteCopy suite;
    // The list pane's splitter lies a quarter of the way across the 1920-pixel window.
    const walktest::Outcome first = suite.Run(Then(FirstStart, {"drag \"Dravik*\" 485 600 960 600", "idle"}));
    ASSERT_EQ(first.status, 0) << first.errors;
    const double dragged = std::stod(PaneOption(suite, "HorizontalSplitterFractionalLocation"));
    EXPECT_NEAR(dragged, 0.5, 0.03);
    ASSERT_EQ(suite.Run(LaterStart).status, 0);
    EXPECT_DOUBLE_EQ(std::stod(PaneOption(suite, "HorizontalSplitterFractionalLocation")), dragged);
}

TEST(DravikProgram, SplitterFractionsOutsideZeroToOneReadAsTheirDefaults) {
    SuiteCopy suite;
    const walktest::Outcome first = suite.Run(FirstStart);
    ASSERT_EQ(first.status, 0) << first.errors;
    struct Case {
        const char *Stored;
        double Read;
    };
    // The pane holds a position within its own limits (0.05 to 0.95); the default is 0.25.
    const Case cases[] = {{"0.4", 0.4}, {"7", 0.25}, {"-0.1", 0.25}, {"nan", 0.25}, {"inf", 0.25}};
    for (const Case &c : cases) {
        SetPaneOption(suite, "HorizontalSplitterFractionalLocation", c.Stored);
        ASSERT_EQ(suite.Run(LaterStart).status, 0) << c.Stored;
        EXPECT_DOUBLE_EQ(std::stod(PaneOption(suite, "HorizontalSplitterFractionalLocation")), c.Read)
            << c.Stored;
    }
}

TEST(DravikProgram, ListPaneEditsUndoRedoAndTheNextStartKeepTheCase) {
    SuiteCopy suite;
    struct Case {
        const char *What;
        std::vector<std::string> Steps;
        std::vector<std::string> Runways;
    };
    const std::vector<std::string> addAndDuplicate = {"key Ctrl+A", "idle", "key Ctrl+D", "idle"};
    const Case cases[] = {
        {"add, duplicate", addAndDuplicate, {"RW09", "unnamed", "unnamed_2"}},
        {"delete the copy", {"key Ctrl+Delete", "idle", "key Enter", "idle"}, {"RW09", "unnamed"}},
        {"undo the delete", {"key Ctrl+Z", "idle"}, {"RW09", "unnamed", "unnamed_2"}},
        {"redo it", {"key Ctrl+Shift+Z", "idle"}, {"RW09", "unnamed"}},
        {"answer No to the delete", {"key Ctrl+Delete", "idle", "key N", "idle"}, {"RW09", "unnamed"}},
    };
    std::vector<std::string> script = Then(FirstStart, ToRunways());
    for (const Case &c : cases) {
        script.insert(script.end(), c.Steps.begin(), c.Steps.end());
        SuiteCopy one;
        const walktest::Outcome o = one.Run(script);
        ASSERT_EQ(o.status, 0) << c.What << o.errors;
        SampleCase written(one);
        EXPECT_EQ(written.RunwayNames, c.Runways) << c.What;
        EXPECT_EQ(written.ViewType, RunwayType()) << c.What;
    }
    // The whole sequence, then a new start: the case opens with the same runways on the same view,
    // and there is nothing to undo.
    ASSERT_EQ(suite.Run(script).status, 0);
    ASSERT_EQ(suite.Run(Then(LaterStart, {"key Ctrl+Z", "idle", "key Ctrl+Z", "idle"})).status, 0);
    SampleCase written(suite);
    EXPECT_EQ(written.RunwayNames, (std::vector<std::string>{"RW09", "unnamed"}));
    EXPECT_EQ(written.ViewType, RunwayType());
}

// Check Case writes its report into the case but changes nothing of it to undo: the first Ctrl+Z
// after it takes back the edit made before it.
TEST(DravikProgram, CheckCaseLeavesNothingToUndoOfItsOwn) {
    SuiteCopy suite;
    const walktest::Outcome o = suite.Run(Then(
        Then(FirstStart, ToRunways()), {"key Ctrl+A", "idle", "key Ctrl+K", "idle", "key Ctrl+Z", "idle"}));
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(SampleCase(suite).RunwayNames, std::vector<std::string>{"RW09"});
}

// File > Save As from the sample case into an empty folder of another place: the grids the run
// reads go with the case under the new case's name, and the batch driver runs the copy there.
TEST(DravikProgram, ACaseSavedAsIntoAnEmptyFolderRunsThere) {
    SuiteCopy suite;
    const fs::path elsewhere = suite.Folder / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path copy = elsewhere / "Kestrel Copy.dravik";
    const walktest::Outcome saved =
        suite.Run(Then(FirstStart, {"answer save \"" + copy.string() + "\"", "key Alt+F", "key A", "idle"}));
    ASSERT_EQ(saved.status, 0) << saved.errors;
    std::vector<std::string> files;
    for (const auto &entry : fs::directory_iterator(elsewhere))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files,
              (std::vector<std::string>{"Kestrel Copy.dravik", "Kestrel Copy.elv", "Kestrel Copy.imp"}));
    for (const char *extension : {".elv", ".imp"})
        EXPECT_EQ(
            walktest::ReadText((elsewhere / ("Kestrel Copy" + std::string(extension))).string()),
            walktest::ReadText(
                (suite.SampleCaseFile().parent_path() / ("Kestrel Field" + std::string(extension))).string()))
            << extension;

    walktest::TempFolder run;
    const walktest::Outcome ran = walktest::RunProgram(RUNCASE_PROGRAM, suite.Desktop().Environment(), run,
                                                       {"--suite", suite.Root().string(), copy.string()});
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_EQ(ran.errors, "");
}

// File > Save As, then Ctrl+Z, then File > Open of another case: the undo takes nothing of the Save
// As back, so the copy keeps the names of its own grids, and the batch driver runs it.
TEST(DravikProgram, AnUndoAfterSaveAsLeavesTheCopyNamingItsOwnGrids) {
    SuiteCopy suite;
    const fs::path elsewhere = suite.Folder / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path copy = elsewhere / "Kestrel Copy.dravik";
    const walktest::Outcome saved = suite.Run(
        Then(FirstStart,
             {"answer save \"" + copy.string() + "\"", "key Alt+F", "key A", "idle", "key Ctrl+Z", "idle",
              "answer open \"" + suite.SampleCaseFile().string() + "\"", "key Alt+F", "key O", "idle"}));
    ASSERT_EQ(saved.status, 0) << saved.errors;
    for (const char *extension : {".elv", ".imp"})
        EXPECT_TRUE(fs::exists(elsewhere / ("Kestrel Copy" + std::string(extension)))) << extension;

    walktest::TempFolder run;
    const walktest::Outcome ran = walktest::RunProgram(RUNCASE_PROGRAM, suite.Desktop().Environment(), run,
                                                       {"--suite", suite.Root().string(), copy.string()});
    EXPECT_EQ(ran.status, 0) << ran.errors;
    EXPECT_EQ(ran.errors, "");
}

// The sample case shows one object of every kind the map draws, none of them named by an error of
// the case check, and its weather by month.
TEST(DravikProgram, SampleCaseHoldsEveryMappedKindNoneWithAnError) {
    SuiteCopy suite;
    const SampleCase sample(suite);
    EXPECT_EQ(sample.RunwayNames, (std::vector<std::string>{"RW09"}));
    EXPECT_EQ(sample.Objects,
              (std::vector<std::string>{
                  "Navigational Aid: KES", "Radial: KES R045", "Arc: KES 3KM ARC", "Target: RANGE 1",
                  "Attack Run: STRAFE 1", "Waypoint: ALPHA", "VTOL Pad: HELIPAD", "Static Pad: RUNUP",
                  "Static Profile: TX38RUN90", "Static Profile: TX38RUN180", "Avoidance Area: HOSPITAL",
                  "Military Operations Area: EAST MOA", "Military Training Route: VR-101",
                  "Airspace Profile: MOA TRAINING", "Airspace Profile: ROUTE TRAINING"}));
    for (const std::string &named : sample.Errors)
        EXPECT_EQ(std::count(sample.Objects.begin(), sample.Objects.end(), named), 0) << named;
    EXPECT_EQ(sample.WeatherMethod, "monthly");
}

// Run by the tests above from a copy of this program inside a suite copy: prints what they read.
TEST(CaseReader, PrintsTheCaseNamedInItsEnvironment) {
    const char *file = std::getenv("DRAVIK_TEST_READ_CASE");
    const char *output = std::getenv("DRAVIK_TEST_READ_CASE_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the program tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::string text;
    for (auto it = aCase.GetChunksByTypeId(Dravik_GetRunwayChunkTypeId()); it.IsValid(); it.Increment())
        text += std::string("runway ") + it.Value().Chunk->GetInstanceName().GetCharPtr() + "\n";
    text += std::string("view ") +
            Dravik_GetViewState(aCase)->GetViewId().GetViewTypeId().GetTextRepresentation().GetCharPtr() +
            "\n";
    for (const KV_UID &type : ListedTypes())
        for (auto it = aCase.GetChunksByTypeId(type); it.IsValid(); it.Increment())
            text += std::string("object ") + it.Value().Chunk->GetTypeName().GetCharPtr() + ": " +
                    it.Value().Chunk->GetInstanceName().GetCharPtr() + "\n";
    text += std::string("weather ") +
            (Dravik_GetWeather(aCase)->GetWeatherConditionsMethod() ==
                     Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly
                 ? "monthly"
                 : "fixed") +
            "\n";
    // Checked as the current case, which decides what applies to the case's models.
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    const Dravik_MessageSet messages = generator.GetMessageSet();
    for (auto it = messages.GetMessages(); it.IsValid(); it.Increment()) {
        if (it.Value().Category != Dravik_MessageCategory_Error)
            continue;
        // The objects an error names, as the object lines name them.
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            if (const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(id.Value()))
                text += std::string("error ") + chunk->GetTypeName().GetCharPtr() + ": " +
                        chunk->GetInstanceName().GetCharPtr() + "\n";
    }
    walktest::WriteText(output, text);
}

// A session that ends with the list pane's type selector open: the program closes its windows
// topmost first, the open list among them, and ends without a fault.
TEST(DravikProgram, EndsCleanlyWithADropdownListOpen) {
    SuiteCopy suite;
    const walktest::Outcome o =
        suite.Run(Then(FirstStart, {"key Alt+L", "key Shift+Tab", "key Alt+Down", "idle", "shot open"}));
    EXPECT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(o.errors.find("AddressSanitizer"), std::string::npos) << o.errors;
    EXPECT_GT(walktest::ReadPng((suite.Shots() / "open.png").string()).width, 0);
}

// Alt and a letter of the menu bar opens that menu on every page, also where the list pane's type
// selector has the same letter (on a flight profile, the selector's Alt+T); no label of a page marks
// one (the pages' own test checks every label). Each menu item chosen opens its dialog, which
// Escape closes; an item whose letter another item of its menu shares (Tools' A) is selected by
// it and chosen with Enter.
TEST(DravikProgram, MenuBarLettersOpenTheirMenusOverThoseOfThePages) {
    struct Case {
        char Type;
        int Presses;
        const char *Menu, *Item;
        bool Enter;
        const char *Dialog;
    };
    const Case cases[] = {
        {'R', 1, "key Alt+H", "key A", false, "About Dravik"},
        {'E', 1, "key Alt+C", "key O", false, "Dravik Case Options"},
        {'F', 2, "key Alt+T", "key A", true, "Sound Absorption Coefficient Tool"},
    };
    std::vector<std::string> script = FirstStart;
    for (const Case &c : cases) {
        script = Then(script, dravik_session::ListType(c.Type, c.Presses));
        script = Then(script, {c.Menu, c.Item});
        if (c.Enter)
            script = Then(script, {"key Enter"});
        script = Then(script, {std::string("expect window \"") + c.Dialog + "\"", "key Escape", "idle"});
    }
    SuiteCopy suite;
    const walktest::Outcome o = suite.Run(script);
    EXPECT_EQ(o.status, 0) << o.errors;
}

// Every dialog and tool of the menus used twice in one run, then again in a second run on the
// configuration the first one saved (both after a first start): both runs end, each second use is
// shot, the spreadsheets exported beside the sample case are the ones the imports read back, the
// new case and its saved copy lie in the program's folder, and the map printed twice is one PDF.
TEST(DravikProgram, EveryToolTwiceAndAgainAfterARestart) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(FirstStart).status, 0);
    const std::string text =
        walktest::ReadText(std::string(SONDREL_SOURCE_DIR) + "/examples/dravik/walkthrough-twice.txt");
    std::vector<std::string> script, shots;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        script.push_back(line);
        if (line.rfind("shot ", 0) == 0)
            shots.push_back(line.substr(5));
    }
    ASSERT_GT(shots.size(), 20u);
    // The walk-through opens the suite copy's sample by its name, so its exports land beside it.
    const fs::path sample = suite.Root() / "cases" / "Sample Case - Kestrel Field";
    for (const char *run : {"first", "second"}) {
        SCOPED_TRACE(run);
        fs::remove_all(suite.Shots());
        const walktest::Outcome o = suite.Run(script);
        ASSERT_EQ(o.status, 0) << o.errors << o.output;
        for (const std::string &shot : shots) {
            const walktest::Picture p = walktest::ReadPng((suite.Shots() / (shot + ".png")).string());
            EXPECT_EQ(p.width, 1920) << shot;
            EXPECT_EQ(p.height, 1080) << shot;
        }
        // The second run's shots, for a person to look at.
        const fs::path kept = fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik-twice" / run;
        fs::create_directories(kept);
        for (const std::string &shot : shots)
            fs::copy_file(suite.Shots() / (shot + ".png"), kept / (shot + ".png"),
                          fs::copy_options::overwrite_existing);
        EXPECT_TRUE(fs::exists(suite.Configuration()));
    }
    for (const char *spreadsheet :
         {"Kestrel Field - Flight Operations.xml", "Kestrel Field - Static Operations.xml",
          "Kestrel Field - Airspace Operations.xml"}) {
        const std::string xml = walktest::ReadText((sample / spreadsheet).string());
        EXPECT_NE(xml.find("<Workbook"), std::string::npos) << spreadsheet;
    }
    const std::string flights =
        walktest::ReadText((sample / "Kestrel Field - Flight Operations.xml").string());
    for (const char *profile : {"TX38DEP", "TX38ARR"})
        EXPECT_NE(flights.find(profile), std::string::npos) << profile;
    const fs::path program = suite.Program().parent_path();
    for (const char *made : {"twice-new.dravik", "twice-saved-as.dravik", "Dravik Maps.pdf"})
        EXPECT_TRUE(fs::exists(program / made)) << made;
    EXPECT_FALSE(fs::exists(sample / "Kestrel Field.lock")) << "the case's lock is given up at the end";
}
