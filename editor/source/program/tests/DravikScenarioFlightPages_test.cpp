// A user's scenario with the flight track pages of the installed case editor, run on the
// headless display from a copy of the suite tree: in a new case with a runway, a departure track
// built by quick adds and by "Extend Track" (opened by Enter in the empty quick-add box, with its
// turn changed to the left), and an arrival track by quick adds. The case it leaves is read
// through the case model, with the "Flight Track Editing Options" that the dialog changed; a
// second start that visits both tracks leaves the same case; undo walks back to the new case
// and redo forward again; and the case hand-edited in its XML form to hold a turn radius of
// 0.1 m, a segment of 50,000 km and an "Extend Track" radius of 0 opens, shows them and refuses
// them, keeping them until they are corrected.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// Coordinates are in the main window's client area (the screen less 38 rows).
Script BuildCase() {
    Script s = NewCase();
    // A runway "18" from the list pane's add, from 35.52 N to the default end at the reference
    // point's latitude
    s = Then(s, ListType('R', 2));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"18\"", "key Alt+S", "type \"35.52\"", "key Tab",
                 "idle"});
    // The departure: its type (the second of the dropdown) and runway (listed above the empty
    // choice), then the quick adds 2 NM straight and a right turn of 90 degrees with a radius
    // of 1 NM, then "Extend Track" from the empty box: its turn switched to the left, with 45
    // degrees, and OK
    s = Then(s, ListType('F', 3));
    s = Then(s, {"key Ctrl+A",
                 "idle",
                 "key Alt+N",
                 "type \"DEP18\"",
                 "click \"Dravik*\" 650 681",
                 "idle",
                 "key Down",
                 "key Enter",
                 "idle",
                 "click \"Dravik*\" 616 711",
                 "idle",
                 "key Up",
                 "key Enter",
                 "idle",
                 "key Alt+S",
                 "type \"s2\"",
                 "key Enter",
                 "idle",
                 "type \"tr90r1\"",
                 "key Enter",
                 "idle",
                 "key Enter",
                 "idle",
                 "key Tab",
                 "key Up",
                 "key Tab",
                 "type \"45\"",
                 "key Enter",
                 "idle"});
    // The arrival: a new track (its type is Arrival) on the runway, with the quick adds 3 NM
    // straight and a left turn of 45 degrees with a radius of 2 NM
    s = Then(s, {"key Alt+T", "idle", "key Ctrl+A", "idle", "key Alt+N", "type \"ARR18\"", "key Alt+R",
                 "key Up", "idle", "key Alt+S", "type \"s3\"", "key Enter", "idle", "type \"tl45r2\"",
                 "key Enter", "idle", "key Alt+T", "idle"});
    return s;
}

// From the arrival's page, where the next start opens, round the three types of that letter
// back to the flight tracks, then the departure (listed second), then the case's page.
Script VisitBothTracks() {
    Script s = ListType('F', 3);
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle"});
    return Then(s, ListType('C'));
}

struct Field {
    const char *What;
    std::string Stored, Expected;
};

// A track's segments as "angle/distance" in degrees and metres.
std::vector<std::string> Segments(const std::string &track) {
    std::vector<std::string> segments;
    for (const std::string &segment : Children(Section(track, "Segments")))
        segments.push_back(Rounded(Item(segment, "Angle")) + "/" + Rounded(Item(segment, "Distance")));
    return segments;
}

void ExpectScenarioFields(const std::string &xml) {
    const std::vector<std::string> tracks = Children(Section(xml, "FlightTracks"));
    const std::string departure = Named(tracks, "DEP18"), arrival = Named(tracks, "ARR18");
    const std::string runway = Named(Children(Section(xml, "Runways")), "18");
    const std::string options = Section(xml, "FlightTrackEditingOptions");
    const Field fields[] = {
        // Departure (1) and arrival (0)
        {"departure type", Item(departure, "FlightTrackType"), "1"},
        {"departure runway", Item(departure, "RunwayOrPad"), Item(runway, "Id")},
        {"arrival type", Item(arrival, "FlightTrackType"), "0"},
        {"arrival runway", Item(arrival, "RunwayOrPad"), Item(runway, "Id")},
        // The dialog's last choice (a turn), the last quick adds' straight and turn
        {"options method", Item(options, "ExtensionMethod"), "1"},
        {"options turn", Item(options, "Turn_Angle"), "-45"},
        {"options radius (m)", Item(options, "Radius"), "3704"},
        {"options straight (m)", Item(options, "Straight_Distance"), "5556"},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.Stored, f.Expected) << f.What;
    EXPECT_EQ(Item(runway, "Id").size(), 39u);
    // 2 NM straight, 90 degrees right with 1 NM, then the dialog's 45 degrees left with 1 NM
    EXPECT_EQ(Segments(departure), (std::vector<std::string>{"0/3704", "90/1852", "-45/1852"}));
    EXPECT_EQ(Segments(arrival), (std::vector<std::string>{"0/5556", "-45/3704"}));
}

} // namespace

TEST(DravikScenarioFlightPages, EveryTrackFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const walktest::Outcome built = suite.Run(BuildCase());
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::string first = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(first.empty());
    ExpectScenarioFields(first);
    // Each track page loads its fields and writes them back at the next user action.
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitBothTracks()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(suite.CaseFile());
    ExpectScenarioFields(second);
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
}

TEST(DravikScenarioFlightPages, UndoWalksBackToTheNewCaseAndRedoForwardAgain) {
    // More undos than the scenario has steps.
    ExpectUndoToTheNewCaseAndRedoBack(BuildCase(), 20, ExpectScenarioFields);
}

namespace {

// The departure's turn given a radius of 0.1 m and its last segment made 50,000 km long; the
// dialog's stored radius 0. (A stored turn angle beyond ten full turns is not among them: the
// path reader takes it as ten turns.)
std::string Damaged(const std::string &xml) {
    const std::string departure = Named(Children(Section(xml, "FlightTracks")), "DEP18");
    std::string changed = Replaced(
        departure,
        {{"<float name='Distance' value='1852'/>", "<float name='Distance' value='0.125'/>"},
         {"<float name='Distance' value='1852'/>\n                </folder>\n            </sequence>",
          "<float name='Distance' value='50000000'/>\n                </folder>\n            </sequence>"}});
    std::string text = Replaced(xml, {{departure, changed}});
    const std::string options = Section(text, "FlightTrackEditingOptions");
    return Replaced(text, {{options, Replaced(options, {{"<float name='Radius' value='3704'/>",
                                                         "<float name='Radius' value='0'/>"}})}});
}

// Cells of the departure's segment grid: the angle and the distance of a row.
std::string Cell(int row, bool distance) {
    return "click \"Dravik*\" " + std::to_string(distance ? 981 : 727) + " " + std::to_string(818 + 24 * row);
}

// From the arrival, where the case opens (a session that only looked wrote nothing), by the case
// page to the departure.
Script CorrectTheDeparture() {
    Script s = Then(ListType('C'), ListType('F', 3));
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle"});
    s = Then(s, {"key Alt+T", "key C"});
    s = Then(s, Refused("damaged-track-turn"));
    s = Then(s, {Cell(1, true), "key End"});
    s = Then(s, Times(12, "key Backspace"));
    s = Then(s, {"type \"1\"", "key Alt+T", "key C"});
    s = Then(s, Refused("damaged-track-distance"));
    s = Then(s, {Cell(2, true), "key End"});
    s = Then(s, Times(12, "key Backspace"));
    s = Then(s, {"type \"1\"", "key Tab", "idle"});
    // "Extend Track" from the empty quick-add box shows the stored radius, refused at OK,
    s = Then(s, {"key Alt+S", "key Enter", "idle", "key Enter"});
    s = Then(s, Refused("damaged-extend-track-radius"));
    // then Cancel: nothing is added and the stored radius stays
    s = Then(s, {"key Escape", "idle"});
    return Then(s, ListType('C'));
}

} // namespace

TEST(DravikScenarioFlightPages, DamagedValuesAreShownRefusedAndKeptUntilCorrected) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const std::string damaged = Damaged(scenario);
    walktest::WriteText(suite.CaseFile().string(), damaged);

    // Opened on the arrival, which holds nothing damaged, and closed: the file keeps its bytes.
    const FileBytes handEdited(suite.CaseFile());
    const walktest::Outcome looked = suite.Run(Then(LastCase(), ListType('C')));
    ASSERT_EQ(looked.status, 0) << looked.errors;
    EXPECT_TRUE(handEdited.Kept());
    EXPECT_TRUE(
        SameLines(WithoutSessionState(suite.ReadCase(suite.CaseFile())), WithoutSessionState(damaged)));
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());

    const walktest::Outcome corrected = suite.Run(Then(LastCase(), CorrectTheDeparture()));
    ASSERT_EQ(corrected.status, 0) << corrected.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    const std::string xml = suite.ReadCase(suite.CaseFile());
    const std::string departure = Named(Children(Section(xml, "FlightTracks")), "DEP18");
    EXPECT_EQ(Segments(departure), (std::vector<std::string>{"0/3704", "90/1852", "-45/1852"}));
    EXPECT_EQ(Item(Section(xml, "FlightTrackEditingOptions"), "Radius"), "0");
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"damaged-track-turn", "damaged-extend-track-radius"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}
