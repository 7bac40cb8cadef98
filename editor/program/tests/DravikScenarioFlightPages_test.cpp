// A user's scenario with the flight track pages of the installed case editor, run on the
// headless display from a copy of the suite tree: in a new case with a runway, a departure track
// built by quick adds and by "Extend Track" (opened by Enter in the empty quick-add box, with its
// turn changed to the left), and an arrival track by quick adds. The case it leaves is read
// through the case model, with the "Flight Track Editing Options" that the dialog changed; a
// second start that visits both tracks leaves the same case; undo walks back to the new case
// and redo forward again; and the case hand-edited in its XML form to hold a turn radius of
// 0.1 m, a segment of 50,000 km and an "Extend Track" radius of 0 opens, shows them and refuses
// them, keeping them until they are corrected. Then a flight profile on each track, with points
// typed into cells, quick-added and pasted from the other profile, its aircraft, power units and
// day, evening and night operations: read back the same ways.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
    s = Then(s, {"key Alt+L", "key Shift+Tab",  "idle",      "key Ctrl+A",    "idle",
                 "key Alt+N", "type \"ARR18\"", "key Alt+R", "key Up",        "idle",
                 "key Alt+S", "type \"s3\"",    "key Enter", "idle",          "type \"tl45r2\"",
                 "key Enter", "idle",           "key Alt+L", "key Shift+Tab", "idle"});
    return s;
}

// From the arrival's page, where the next start opens, round the three types of that letter
// back to the flight tracks, then the departure (listed second), then the case's page.
Script VisitBothTracks() {
    Script s = ListType('F', 3);
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle"});
    return Then(s, ListType('C'));
}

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
    const std::vector<Field> fields = {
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
    ExpectFields(fields);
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

// The "Extend Track" dialog's stored radius made 0. (The departure's turn radius of 0.125 m and its
// last segment of 50,000 km, beyond what a track can have, are refused on open: see below.)
std::string Damaged(const std::string &xml) {
    const std::string options = Section(xml, "FlightTrackEditingOptions");
    return Replaced(xml, {{options, Replaced(options, {{"<float name='Radius' value='3704'/>",
                                                        "<float name='Radius' value='0'/>"}})}});
}

// The departure with its first segment of 1852 m (the turn's radius) or its last made another
// length.
std::string DepartureSegment(const std::string &xml, bool last, const std::string &distance) {
    const std::string departure = Named(Children(Section(xml, "FlightTracks")), "DEP18");
    const std::string stored = "<float name='Distance' value='1852'/>";
    const std::string tail = "\n                </folder>\n            </sequence>";
    const std::string changed =
        last ? Replaced(departure,
                        {{stored + tail, "<float name='Distance' value='" + distance + "'/>" + tail}})
             : Replaced(departure, {{stored, "<float name='Distance' value='" + distance + "'/>"}});
    return Replaced(xml, {{departure, changed}});
}

// Cells of the departure's segment grid: the angle and the distance of a row.
std::string Cell(int row, bool distance) {
    return "click \"Dravik*\" " + std::to_string(distance ? 727 : 646) + " " + std::to_string(818 + 24 * row);
}

// From the arrival, where the case opens (a session that only looked wrote nothing), by the case
// page to the departure.
Script CorrectTheDeparture() {
    Script s = Then(ListType('C'), ListType('F', 3));
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle"});
    // The last segment chosen, which the turn extends.
    s = Then(s, {Cell(2, true), "key Tab", "idle"});
    // "Extend Track" from the empty quick-add box shows the stored radius, refused at OK; the
    // radius, which has the focus then, corrected to 1 NM and OK again adds the turn
    s = Then(s, {"key Alt+S", "key Enter", "idle", "key Enter"});
    s = Then(s, Refused("damaged-extend-track-radius"));
    s = Then(s, {"key End", "key Backspace", "key Backspace", "type \"1\"", "key Enter", "idle"});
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
    EXPECT_EQ(Segments(departure), (std::vector<std::string>{"0/3704", "90/1852", "-45/1852", "-45/1852"}));
    EXPECT_EQ(Item(Section(xml, "FlightTrackEditingOptions"), "Radius"), "1852");
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"damaged-extend-track-radius"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}

namespace {

// Cells of a profile's segment grid (row 0 of an arrival's profile; a departure's page has the
// run-up row more, which moves the grid one row down).
std::string ProfileCell(bool departure, int row, int x) {
    return "click \"Dravik*\" " + std::to_string(x) + " " +
           std::to_string((departure ? 1012 : 981) + 24 * row);
}
constexpr int AirspeedColumn = 982;

// Replaces the text of the clicked cell.
Script TypeIntoCell(const std::string &click, const std::string &text) {
    return Then(Then({click, "key End"}, Times(4, "key Backspace")),
                {"type \"" + text + "\"", "key Tab", "idle"});
}

// The profiles' half of the scenario, from the arrival's page where the tracks' half ends: three
// daily periods on the case's page; a departure profile DEPPROF flying DEP18 (the flight-track
// dropdown lists ARR18, DEP18 and the empty choice) with an FX-16 in %NC, its first point from
// the empty quick-add box with the airspeed typed into its cell, two points quick-added with
// powers from the noise database, and all its segments copied; an arrival profile ARRPROF flying
// ARR18 with a TX-38, its points pasted into the empty grid, the first point's airspeed typed,
// and one point quick-added after it.
Script ProfileSteps() {
    Script s = ListType('C');
    s = Then(s, {"key Alt+U", "key Down", "key Tab", "idle"});
    s = Then(s, ListType('F', 2));
    const auto profile = [](const char *name, const char *day, const char *evening, const char *night,
                            int trackUps, const char *aircraft) {
        Script p = {"key Alt+L",
                    "key Shift+Tab",
                    "idle",
                    "key Ctrl+A",
                    "idle",
                    "key Alt+N",
                    std::string("type \"") + name + "\"",
                    "key Alt+P",
                    std::string("type \"") + day + "\"",
                    "key Tab",
                    std::string("type \"") + evening + "\"",
                    "key Tab",
                    std::string("type \"") + night + "\"",
                    "key Tab",
                    "idle",
                    "click \"Dravik*\" 640 710",
                    "idle"};
        p = Then(p, Times(trackUps, "key Up"));
        return Then(p, {"key Enter", "idle", "key Alt+A", std::string("type \"") + aircraft + "\"", "idle"});
    };
    s = Then(s, profile("DEPPROF", "10", "2", "1", 1, "FX"));
    s = Then(s, {"key Alt+U", "key Up", "idle", "key Alt+S", "key Enter", "idle"});
    s = Then(s, TypeIntoCell(ProfileCell(true, 0, AirspeedColumn), "160"));
    s = Then(s, {"key Alt+S", "type \"d1 h1000 a250 p95'mil'\"", "key Enter", "idle",
                 "type \"d5 h5000msl a300 p'cr'\"", "key Enter", "idle"});
    // "Copy Segments" with all segments and columns
    s = Then(s, {"click \"Dravik*\" 1114 933", "expect window \"Copy Segments\"", "key Enter", "idle"});
    s = Then(s, profile("ARRPROF", "4", "0.5", "0.25", 2, "TX"));
    // Paste (replacing) into the empty grid
    s = Then(s, {"click \"Dravik*\" 1147 902", "idle"});
    s = Then(s, TypeIntoCell(ProfileCell(false, 0, AirspeedColumn), "140"));
    return Then(s, {"key Alt+S", "type \"d8 h3000msl a180 p80'app'\"", "key Enter", "idle"});
}

Script BuildCaseWithProfiles() {
    return Then(BuildCase(), ProfileSteps());
}

// From the arrival profile's page, where the next start opens (shot), round the two types of that
// letter back to the flight profiles, then the departure's (listed second, shot), then the case's
// page.
Script VisitBothProfiles() {
    Script s = {"shot scenario-arrival-profile"};
    s = Then(s, ListType('F', 2));
    s = Then(s, {"key Tab", "key Down", "wait 500", "idle", "shot scenario-departure-profile"});
    return Then(s, ListType('C'));
}

// A profile's points as "distance m/height/power level:code:interpolation/airspeed", each
// number rounded as the pages show them.
std::vector<std::string> Points(const std::string &profile) {
    std::vector<std::string> points;
    for (const std::string &point : Children(Section(profile, "Segments"))) {
        const std::string altitude = Item(point, "Altitude");
        const size_t blank = altitude.find(' ');
        const std::string power = Section(point, "Power");
        points.push_back(Rounded(Item(point, "Distance")) + "/" + Rounded(altitude.substr(0, blank)) +
                         altitude.substr(blank) + "/" + Item(power, "Power") + ":" + Item(power, "OPC") +
                         ":" + Item(power, "Interpolation") + "/" + Rounded(Item(point, "Airspeed")));
    }
    return points;
}

void ExpectProfileFields(const std::string &xml) {
    ExpectScenarioFields(xml);
    const std::vector<std::string> tracks = Children(Section(xml, "FlightTracks"));
    const std::vector<std::string> profiles = Children(Section(xml, "FlightProfiles"));
    const std::string departure = Named(profiles, "DEPPROF"), arrival = Named(profiles, "ARRPROF");
    ASSERT_FALSE(departure.empty());
    ASSERT_FALSE(arrival.empty());
    const std::vector<Field> fields = {
        {"site periods", Item(Section(xml, "Case"), "NumDailyPeriods"), "3"},
        {"departure day", Item(departure, "NumOperations_Day"), "10"},
        {"departure evening", Item(departure, "NumOperations_Evening"), "2"},
        {"departure night", Item(departure, "NumOperations_Night"), "1"},
        {"departure track", Item(departure, "FlightTrack"), Item(Named(tracks, "DEP18"), "Id")},
        {"departure aircraft", Item(departure, "Aircraft"), "FX-16"},
        {"departure engine", Item(departure, "Engine"), "RT-220 TURBOFAN"},
        {"departure power units", Item(departure, "PowerUnits"), "%NC"},
        {"arrival day", Item(arrival, "NumOperations_Day"), "4"},
        {"arrival evening", Item(arrival, "NumOperations_Evening"), "0.5"},
        {"arrival night", Item(arrival, "NumOperations_Night"), "0.25"},
        {"arrival track", Item(arrival, "FlightTrack"), Item(Named(tracks, "ARR18"), "Id")},
        {"arrival aircraft", Item(arrival, "Aircraft"), "TX-38"},
        {"arrival engine", Item(arrival, "Engine"), "J-85 TURBOJET"},
        {"arrival power units", Item(arrival, "PowerUnits"), "%RPM"},
    };
    ExpectFields(fields);
    // The first point from the empty box (no power record: a variable level not given) with the
    // airspeed typed; 1 NM at 1000 ft AGL, 250 knots, military power at 95; 5 NM at 5000 ft MSL,
    // 300 knots, cruise at its record's 90.
    const std::vector<std::string> departurePoints = {
        "0/0 AGL/(none):(none):0/160", "1852/304.8 AGL/95:3:0/250", "9260/1524 MSL/90:2:0/300"};
    EXPECT_EQ(Points(departure), departurePoints);
    // The departure's points pasted, the first one's airspeed typed, and 8 NM at 3000 ft MSL,
    // 180 knots, approach at 80 quick-added after it.
    EXPECT_EQ(Points(arrival),
              (std::vector<std::string>{"0/0 AGL/(none):(none):0/140", "14816/914.4 MSL/80:1:0/180",
                                        departurePoints[1], departurePoints[2]}));
}

} // namespace

TEST(DravikScenarioFlightPages, EveryProfileFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const walktest::Outcome built = suite.Run(BuildCaseWithProfiles());
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::string first = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(first.empty());
    ExpectProfileFields(first);
    // Each profile page loads its fields and writes them back at the next user action.
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitBothProfiles()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(suite.CaseFile());
    ExpectProfileFields(second);
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"scenario-departure-profile", "scenario-arrival-profile"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}

TEST(DravikScenarioFlightPages, UndoWalksBackThroughTheProfilesToTheNewCaseAndRedoForwardAgain) {
    // More undos than the scenario has steps.
    ExpectUndoToTheNewCaseAndRedoBack(BuildCaseWithProfiles(), 60, ExpectProfileFields);
}

// A profile's aircraft renamed by hand to one that no library knows, its points holding only the
// fields of the known aircraft's class, makes a damaged file: an unknown aircraft's points hold
// every field. The open from "Starting Dravik" asks whether to open the case with the profile's
// aircraft at its default ("Damaged Dravik case"); declined, the program goes on without the case
// and the file keeps its bytes.
TEST(DravikScenarioFlightPages, AProfileRenamedToAnUnknownAircraftIsOfferedTheDefaultOnOpen) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCaseWithProfiles()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const std::string arrival = Named(Children(Section(scenario, "FlightProfiles")), "ARRPROF");
    walktest::WriteText(
        suite.CaseFile().string(),
        Replaced(scenario, {{arrival, Replaced(arrival, {{"<text name='Aircraft' value='TX-38'/>",
                                                          "<text name='Aircraft' value='NO-SUCH'/>"}})}}));
    const FileBytes handEdited(suite.CaseFile());
    ExpectRepairDeclinedAtTheStart(suite.Run(RepairDeclinedAtTheStart({})), handEdited);
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}

// A track turn of radius 0.125 m, a track segment of 50,000 km, a profile point 100,000 km along, a power of
// 5,000,000 and a profile point 99,999 m up (a track's segments are 0.3048 m to 3,048 km, a profile's points
// at most 3,048 km along and 30,480 m up) lie inside the lists of segments and points: each opens as stored,
// the file keeping its bytes, and the case check names it with its object, its place in the list, its value
// and the page's limits, so no run starts. A power of 5,000,000 (at most 999,999) opens and is named so too.
TEST(DravikScenarioFlightPages, TrackAndProfileValuesNoFlightCanHaveOpenAndAreNamedByTheCheck) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCaseWithProfiles()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const auto inDeparture = [](const std::string &xml, const std::string &stored,
                                const std::string &damaged) {
        const std::string departure = Named(Children(Section(xml, "FlightProfiles")), "DEPPROF");
        return Replaced(xml, {{departure, Replaced(departure, {{stored, damaged}})}});
    };
    using Open = DamagedOpen;
    const struct {
        const char *What;
        std::string Damaged;
        std::string Stored;
        Open How;
        std::string Said;
    } cases[] = {
        {"turn radius of 0.125 m", DepartureSegment(scenario, false, "0.125"),
         "<float name='Distance' value='0.125'/>", Open::NamedByTheCheck,
         "The field \"Distance\" of row 2 of \"Segments\" on the page of the flight track \"DEP18\" holds "
         "the value "
         "0.0000674946 NM, outside the limits of its page: the value must be between "
         "0.000164578834 and 1645.788 NM."},
        {"segment of 50,000 km", DepartureSegment(scenario, true, "50000000"),
         "<float name='Distance' value='50000000'/>", Open::NamedByTheCheck,
         "The field \"Distance\" of row 3 of \"Segments\" on the page of the flight track \"DEP18\" holds "
         "the value 26997.84 NM"
         ", outside the limits of its page: the value must be between 0.000164578834 and "
         "1645.788 NM."},
        {"profile point 100,000 km along",
         inDeparture(scenario, "<float name='Distance' value='1852'/>",
                     "<float name='Distance' value='100000000'/>"),
         "<float name='Distance' value='100000000'/>", Open::NamedByTheCheck,
         "The field \"Distance\" of row 2 of \"Profile Points\" on the page of the flight profile "
         "\"DEPPROF\" holds the value "
         "53995.68 NM, outside the limits of its page: the value must be between 0 and "
         "1645.788 NM."},
        {"power of 5,000,000",
         inDeparture(scenario, "<float name='Power' value='90'/>", "<float name='Power' value='5000000'/>"),
         "<float name='Power' value='5000000'/>", Open::NamedByTheCheck,
         "The field \"Power\" of row 3 of \"Profile Points\" on the page of the flight profile "
         "\"DEPPROF\" holds the value 5000000, "
         "outside the limits of its page: the value must be between 1e-05 and 999999."},
        {"profile point 99,999 m up",
         inDeparture(scenario, "<text name='Altitude' value='304.80000000000001 AGL'/>",
                     "<text name='Altitude' value='99999 AGL'/>"),
         "<text name='Altitude' value='99999 AGL'/>", Open::NamedByTheCheck,
         "The field \"Height\" of row 2 of \"Profile Points\" on the page of the flight profile "
         "\"DEPPROF\" holds the value "
         "328080.7 ft, outside the limits of its page: the value must be between 0 and 100000 ft."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        ExpectDamagedOpen(suite, c.Damaged, c.Stored, c.How, c.Said);
    }
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}
