// A user's scenario with the contours, scenario, report and history event pages of the installed
// case editor, run on the headless display from a copy of the suite tree: on the sample case the
// contour levels are set, a scenario with two changes writes its modified case beside the case, a
// report is added and a history event recorded. After the program has ended and started again,
// every field reads back through the case model, the modified case holds the scenario's changes
// and the sample case keeps what the scenario deletes.
#include "DravikScenarioSupport.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

Script Tools();

// Coordinates are in the main window's client area (the screen less 38 rows); the menu bar lies
// above it.
Script EventViewsSession() {
    // The contours page (C three times in the type selector), its levels typed over
    Script s = Then(SampleCase(), ListType('C', 3));
    s = Then(s, {"key Alt+V", "key Ctrl+A", "type \"65, 70, 75\"", "key Tab", "idle"});
    // A scenario "Wet" added after the sample's baseline, with the changes "Delete Points of
    // Interest" and "Delete Radials" (the fourth and seventh entries of the change type list, which
    // offers only the kinds of the case's noise models), its modified case written beside the
    // sample case
    s = Then(s, ListType('S', 3));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"Wet\"", "key Tab", "idle"});
    s = Then(s, {"click \"Dravik*\" 612 691", "expect window \"Select the type*\""});
    s = Then(s, Then(Times(3, "key Down"), {"key Enter", "idle"}));
    s = Then(s, {"click \"Dravik*\" 612 691", "expect window \"Select the type*\""});
    s = Then(s, Then(Times(6, "key Down"), {"key Enter", "idle"}));
    s = Then(s, {"answer save \"../cases/Sample Case - Kestrel Field/Wet.dravik\"",
                 "click \"Dravik*\" 682 811", "idle"});
    // A report "Noise Report" added to the empty reports list (R three times: radials, receiver
    // grid, reports) and printed through the virtual printer
    s = Then(s, ListType('R', 3));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"Noise Report\"", "key Tab", "idle",
                 "answer print", "key Alt+P", "idle"});
    // A history event (H), the user-defined kind, with its name and notes
    s = Then(s, ListType('H'));
    s = Then(s, {"key Ctrl+A", "idle", "click \"Dravik*\" 1437 576", "type \"Noise survey\"", "key Alt+O",
                 "type \"Levels checked\"", "key Tab", "idle"});
    return Then(s, Tools());
}

// The flight track ARR09 made a closed pattern; the runway or pad tool run on the selected
// DEP09 (Tools > "Runway or Pad Assignment Tool" > "Run Tool on Selected Flight Tracks"), which
// the dialog moves from RW09 to the helicopter pad preselected in its middle list; then the
// pattern altitude tool on TX38ARR, the profile flown on ARR09, at its first-use 2000 ft.
Script Tools() {
    Script s = ListType('F');
    s = Then(s, {"click \"Dravik*\" 100 103", "idle", "click \"Dravik*\" 672 681", "idle",
                 "click \"Dravik*\" 669 733", "idle"});
    s = Then(s, {"click \"Dravik*\" 100 119", "idle", "click \"Dravik*\" 123 -10", "idle",
                 "click \"Dravik*\" 200 11", "idle", "click \"Dravik*\" 488 11",
                 "expect window \"Runway or Pad*\"", "idle", "click \"Runway or Pad*\" 178 76", "idle",
                 "click \"Runway or Pad*\" 1103 60", "idle", "click \"Runway or Pad*\" 1245 1006", "idle"});
    s = Then(s, ListType('F'));
    s = Then(s, {"click \"Dravik*\" 100 103", "idle", "click \"Dravik*\" 123 -10", "idle",
                 "click \"Dravik*\" 290 65", "expect window \"Pattern Altitude Tool\"", "key Enter", "idle"});
    return s;
}

fs::path ModifiedCaseFile(const SuiteCopy &suite) {
    return suite.Root() / "cases" / SampleFolder / "Wet.dravik";
}

// The pages of the session, each visited once on the case that holds them.
Script VisitEveryPage() {
    Script s;
    for (const auto &[letter, n] : std::vector<std::pair<char, int>>{{'C', 3}, {'S', 3}, {'R', 3}, {'H', 1}})
        s = Then(s, ListType(letter, n));
    return s;
}

// The last folder of a sequence: the one the session added.
std::string Last(const std::vector<std::string> &folders) {
    return folders.empty() ? std::string() : folders.back();
}

// What the two tools changed, as stored: DEP09's runway or pad, ARR09's track type, TX38ARR's
// heights (m, above ground).
struct ToolFields {
    std::string DepartureRunwayOrPad, ArrivalTrackType;
    std::vector<std::string> ArrivalHeights;
    bool operator==(const ToolFields &) const = default;
};

std::ostream &operator<<(std::ostream &out, const ToolFields &f) {
    out << f.DepartureRunwayOrPad << " / type " << f.ArrivalTrackType << " / heights";
    for (const std::string &h : f.ArrivalHeights)
        out << " " << h;
    return out;
}

ToolFields ReadToolFields(const std::string &xml) {
    const std::vector<std::string> tracks = Children(Section(xml, "FlightTracks"));
    ToolFields f{
        Item(Named(tracks, "DEP09"), "RunwayOrPadName"), Item(Named(tracks, "ARR09"), "FlightTrackType"), {}};
    const std::string profile = Named(Children(Section(xml, "FlightProfiles")), "TX38ARR");
    for (const std::string &segment : Children(Section(profile, "Segments"))) {
        const std::string altitude = Item(segment, "Altitude");
        f.ArrivalHeights.push_back(
            Rounded(altitude.substr(0, altitude.find(' '))) +
            altitude.substr(altitude.find(' ') == std::string::npos ? altitude.size() : altitude.find(' ')));
    }
    return f;
}

// The sample case's fields before the tools ran, with ARR09 made a closed pattern (2), and after.
const ToolFields BeforeTools{"RW09", "2", {"0 AGL", "487.68 AGL"}};
const ToolFields AfterTools{"HELIPAD", "2", {"0 AGL", "609.6 AGL"}};

// The fields the session set, as the case model read them from the sample case's file.
void ExpectSessionFields(const std::string &xml, const fs::path &modifiedFile) {
    const std::string scenario = Named(Children(Section(xml, "Scenarios")), "Wet");
    const std::vector<std::string> actions = Children(Section(scenario, "Actions"));
    const std::vector<std::string> reports = Children(Section(xml, "Reports"));
    const std::string event = Last(Children(Section(xml, "HistoryEvents")));
    const std::vector<Field> fields = {
        {"scenario changes", std::to_string(actions.size()), "2"},
        // "Delete Points of Interest" and "Delete Radials"
        {"first change", actions.size() == 2 ? Item(actions[0], "TypeId") : "?", "3"},
        {"second change", actions.size() == 2 ? Item(actions[1], "TypeId") : "?", "19"},
        {"modified case file", Item(scenario, "ModifiedCaseSaveFileName"), modifiedFile.string()},
        {"reports", std::to_string(reports.size()), "1"},
        {"report name", Item(Last(reports), "Name"), "Noise Report"},
        {"event type (user-defined)", Item(event, "EventType"), "0"},
        {"user event name", Item(event, "UserEventTypeName"), "Noise survey"},
        {"event notes", Item(event, "Notes"), "Levels checked"},
    };
    ExpectFields(fields);
    EXPECT_EQ(Values(Section(xml, "ContourLevels")), (std::vector<std::string>{"65", "70", "75"}));
    EXPECT_EQ(ReadToolFields(xml), AfterTools);
}

// The text of a PDF file as pdftotext reads it.
std::string PdfText(const fs::path &file) {
    return sondrel_test::StandardOutput({"pdftotext", file.string(), "-"});
}

walktest::Outcome RunPrinting(const SuiteCopy &suite, const Script &script) {
    fs::create_directories(fs::path(suite.Folder.Path()) / "printed");
    return suite.Run(script,
                     {{"SONDREL_DISPLAY", "headless"},
                      {"SONDREL_PRINT_FOLDER", (fs::path(suite.Folder.Path()) / "printed").string()}});
}

} // namespace

TEST(DravikScenarioEventViews, EveryFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const std::string original = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(original.empty());
    const walktest::Outcome run = RunPrinting(suite, EventViewsSession());
    ASSERT_EQ(run.status, 0) << run.errors;
    // The report printed to a PDF page of its own.
    std::vector<fs::path> printed;
    for (const auto &entry : fs::directory_iterator(fs::path(suite.Folder.Path()) / "printed"))
        printed.push_back(entry.path());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_NE(PdfText(printed[0]).find("Noise Report"), std::string::npos) << PdfText(printed[0]);
    const std::string first = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(first.empty());
    ExpectSessionFields(first, ModifiedCaseFile(suite));

    // The modified case holds the scenario's changes; the sample case keeps what they delete.
    const std::string modified = suite.ReadCase(ModifiedCaseFile(suite));
    ASSERT_FALSE(modified.empty());
    EXPECT_TRUE(Children(Section(modified, "PointsofInterest")).empty());
    EXPECT_TRUE(Children(Section(modified, "Radials")).empty());
    EXPECT_EQ(Values(Section(modified, "ContourLevels")), (std::vector<std::string>{"65", "70", "75"}));
    for (const char *kept : {"PointsofInterest", "Radials"}) {
        EXPECT_FALSE(Children(Section(first, kept)).empty()) << kept;
        EXPECT_EQ(Section(first, kept), Section(original, kept)) << kept;
    }

    // Each page loads its fields and writes them back at the next user action: a field a page
    // did not read back would change the case.
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitEveryPage()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(SampleCaseFile(suite));
    ExpectSessionFields(second, ModifiedCaseFile(suite));
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
    EXPECT_TRUE(suite.FailedAssertions().empty());
}

namespace {

// The session's case as a user hand-edited its XML form: a contour level of 200000000 (outside
// the levels' range), a report section of a kind this editor does not know and a history event of
// an unknown type.
std::string Damaged(const std::string &xml) {
    return Replaced(xml, {
                             {"<float value='75'/>", "<float value='200000000'/>"},
                             {"<sequence name='Sections'>\n                </sequence>",
                              "<sequence name='Sections'>\n                    <folder>\n"
                              "                        <float name='Scale' value='25000'/>\n"
                              "                        <int name='TypeId' value='77'/>\n"
                              "                    </folder>\n                </sequence>"},
                             {"<int name='EventType' value='0'/>", "<int name='EventType' value='99'/>"},
                         });
}

// The scenario, report and history event pages (from the flight profiles, where the session
// ended), each shot.
Script LookAtDamagedPages() {
    Script s = LastCase();
    for (const auto &[letter, n] : std::vector<std::pair<char, int>>{{'S', 3}, {'R', 3}, {'H', 1}}) {
        s = Then(s, ListType(letter, n));
        s.push_back(std::string("shot damaged-") + letter);
    }
    return s;
}

} // namespace

TEST(DravikScenarioEventViews, DamagedValuesOpenAreShownAndKept) {
    SuiteCopy suite;
    ASSERT_EQ(RunPrinting(suite, EventViewsSession()).status, 0);
    const std::string session = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(session.empty());
    const std::string damaged = Damaged(session);
    walktest::WriteText(SampleCaseFile(suite).string(), damaged);

    // Opened and looked at on the scenario, report and history event pages, the case keeps the
    // unknown section and the event type it does not know (shown as a user-defined event) as
    // stored: the file keeps its bytes.
    const FileBytes handEdited(SampleCaseFile(suite));
    const walktest::Outcome looked = suite.Run(LookAtDamagedPages());
    ASSERT_EQ(looked.status, 0) << looked.errors;
    EXPECT_TRUE(handEdited.Kept());
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    const std::string kept = suite.ReadCase(SampleCaseFile(suite));
    EXPECT_TRUE(SameLines(WithoutSessionState(kept), WithoutSessionState(damaged)));

    // The contours page (C twice from the history events: the case, then the contours) shows the
    // stored level and keeps nobody there: the scenario page is shown at once, no box between.
    // Back on the contours page (C twice from the scenarios), the level typed over is taken.
    Script correct = Then(LastCase(), ListType('C', 2));
    correct.push_back("shot damaged-contours");
    correct = Then(correct, {"key Alt+L", "key Shift+Tab", "key S", "idle", "shot damaged-contours-left"});
    correct = Then(correct, ListType('C', 2));
    correct = Then(correct, {"key Alt+V", "key Ctrl+A", "type \"65, 70, 75\"", "key Tab", "idle"});
    correct = Then(correct, ListType('S'));
    const walktest::Outcome corrected = suite.Run(correct);
    ASSERT_EQ(corrected.status, 0) << corrected.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    const std::string fixed = suite.ReadCase(SampleCaseFile(suite));
    EXPECT_EQ(Values(Section(fixed, "ContourLevels")), (std::vector<std::string>{"65", "70", "75"}));
    EXPECT_TRUE(SameLines(
        WithoutSessionState(fixed),
        WithoutSessionState(Replaced(kept, {{"<float value='200000000'/>", "<float value='75'/>"}}))));

    // The pages as they showed, for a person to look at.
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"damaged-S", "damaged-R", "damaged-contours", "damaged-contours-left"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("event-views-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}

// A scenario change outside the table of changes cannot be read as stored: the open from "Starting
// Dravik" asks whether to open the case with the change at its default ("Damaged Dravik case");
// declined, the program goes on without the case and the file keeps its bytes.
TEST(DravikScenarioEventViews, AScenarioChangeOutsideTheTableIsOfferedItsDefaultOnOpen) {
    SuiteCopy suite;
    ASSERT_EQ(RunPrinting(suite, EventViewsSession()).status, 0);
    const std::string session = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(session.empty());
    walktest::WriteText(
        SampleCaseFile(suite).string(),
        Replaced(session, {{"<int name='TypeId' value='19'/>", "<int name='TypeId' value='99'/>"}}));
    const FileBytes handEdited(SampleCaseFile(suite));
    ExpectRepairDeclinedAtTheStart(suite.Run(RepairDeclinedAtTheStart({})), handEdited);
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}

TEST(DravikScenarioEventViews, UndoTakesBackEachToolWholeAndRedoRepeatsIt) {
    SuiteCopy undone;
    const walktest::Outcome back = RunPrinting(undone, Then(EventViewsSession(), {"key Ctrl+Z", "idle"}));
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_EQ(ReadToolFields(undone.ReadCase(SampleCaseFile(undone))),
              (ToolFields{"HELIPAD", "2", BeforeTools.ArrivalHeights}));

    SuiteCopy both;
    ASSERT_EQ(
        RunPrinting(both, Then(EventViewsSession(), {"key Ctrl+Z", "idle", "key Ctrl+Z", "idle"})).status, 0);
    EXPECT_EQ(ReadToolFields(both.ReadCase(SampleCaseFile(both))), BeforeTools);

    SuiteCopy redone;
    ASSERT_EQ(RunPrinting(redone,
                          Then(EventViewsSession(), {"key Ctrl+Z", "idle", "key Ctrl+Z", "idle",
                                                     "key Ctrl+Shift+Z", "idle", "key Ctrl+Shift+Z", "idle"}))
                  .status,
              0);
    EXPECT_EQ(ReadToolFields(redone.ReadCase(SampleCaseFile(redone))), AfterTools);
}
