// File > Import from Noise Case File of a point from a case whose point lies far away (the sample
// with its waypoint moved a quarter of the way round the earth) into the sample shown in its own
// fixed UTM zone: before the import stands the editor names the imported object that lies outside
// the zone, and the user keeps the import; then shows the imported point's page, leaves it, undoes
// the import, saves and ends the program from the File menu, all by keys. The walk goes on the
// headless display and under a private X server, whose warning shows the same pixels below the
// caption (that half is skipped, saying so, without Xvfb). The shots go to the build's demo folder.
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// The first start on the case named on the command line.
const Script NamedCase = {"expect window \"Welcome to Dravik\"", "key Enter", "idle"};

// The UTM zone of a longitude, as the case's automatic choice takes it.
int ZoneOf(double longitude) {
    return int(std::floor((longitude + 180) / 6)) + 1;
}

// The sample's waypoint ALPHA's longitude.
double WaypointLongitude(const std::string &xml) {
    return std::stod(Item(Section(Named(Children(Section(xml, "Waypoints")), "ALPHA"), "Location"), "X"));
}

// The text of a stored number as the case file writes it: every digit, so that it reads back
// exactly.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The sample case's XML form with its waypoint ALPHA renamed "FAR" and moved a quarter of the way
// round the earth to the east: a case whose point lies far from the sample's site.
std::string WithAFarWaypoint(const std::string &xml) {
    const std::string alpha = Named(Children(Section(xml, "Waypoints")), "ALPHA");
    const std::string location = Section(alpha, "Location");
    const double longitude = WaypointLongitude(xml);
    const double far = longitude + 90 >= 180 ? longitude - 270 : longitude + 90;
    const std::string moved = Replaced(
        location, {{"name='X' value='" + Item(location, "X") + "'", "name='X' value='" + Exact(far) + "'"}});
    const std::string renamed =
        Replaced(alpha, {{"name='Name' value='ALPHA'", "name='Name' value='FAR'"}, {location, moved}});
    return Replaced(xml, {{alpha, renamed}});
}

// File > Import from Noise Case File (Alt+F, C) of the file: its warning answered, the Waypoints
// page of the options chosen in the page tree (the tenth below the first) and "Import all
// waypoints" (the second choice) taken, OK. The warning that names the objects outside the zone is
// shot and answered with OK, which keeps the import.
Script ImportTheWaypoints(const std::string &file) {
    Script s = {"answer open \"" + file + "\"", "key Alt+F", "key C",
                "expect window \"Importing From Noise Case File*\"", "idle"};
    s = Then(s, Times(10, "key Down"));
    return Then(s, {"wait 500", "idle", "key Tab", "key Down", "idle", "shot import-page", "key Enter",
                    "expect window \"Objects Outside the Coordinate System\"", "idle", "shot outside-zone",
                    "key Enter", "idle"});
}

// After the import: the waypoints listed, the imported one's page (the second in the list) shown
// and shot, the page left for the runways, the import
// undone (Ctrl+Z), the case saved (Ctrl+S) and the program ended (File > Exit).
Script LeaveUndoAndExit() {
    Script s = Then(ListType('W', 2), {"key Tab", "key Down", "wait 500", "idle", "shot imported"});
    s = Then(s, ListType('R'));
    return Then(s, {"wait 500", "idle", "shot left", "key Ctrl+Z", "idle", "shot undone", "key Ctrl+S",
                    "idle", "key Alt+F", "key X"});
}

// A walk on a suite copy of its own, on the display the environment names: the case in its own
// zone opened, the far waypoint imported, the page left, the import undone and the case saved.
struct Walked {
    walktest::Outcome Outcome;
    std::string Saved;
};

Walked Walk(const SuiteCopy &suite, const std::string &ownZoneXml, const std::string &farXml,
            const walktest::Environment &display) {
    const fs::path current = suite.Root() / "cases" / "Own Zone.dravik";
    const fs::path far = suite.Root() / "cases" / "Far Site.dravik";
    walktest::WriteText(current.string(), ownZoneXml);
    walktest::WriteText(far.string(), farXml);
    Walked w;
    w.Outcome = suite.Run(Then(Then(NamedCase, ImportTheWaypoints(far.string())), LeaveUndoAndExit()),
                          display, {current.string()});
    w.Saved = suite.ReadCase(current);
    return w;
}

walktest::Picture Shot(const SuiteCopy &suite, const char *name) {
    return walktest::ReadPng((suite.Shots() / (std::string(name) + ".png")).string());
}

// The names of the case's waypoints, in their order.
std::vector<std::string> WaypointNames(const std::string &xml) {
    std::vector<std::string> names;
    for (const std::string &folder : Children(Section(xml, "Waypoints")))
        for (const char *name : {"ALPHA", "FAR"})
            if (Named({folder}, name) == folder)
                names.push_back(name);
    return names;
}

// What a walk must have left: the run ended well without a failed assertion, the imported waypoint
// shown on its page, and after the undo and the save the case's waypoints as they were.
void ExpectImportWarnedAndUndone(const SuiteCopy &suite, const Walked &w) {
    ASSERT_EQ(w.Outcome.status, 0) << w.Outcome.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    ASSERT_FALSE(w.Saved.empty());
    EXPECT_EQ(WaypointNames(w.Saved), std::vector<std::string>{"ALPHA"});
    EXPECT_NE(Named(Children(Section(w.Saved, "NavigationalAids")), "KES"), "");
    // The import stood until the undo: the list shown after it differs from the one after the undo.
    EXPECT_GT(
        walktest::DifferingPixels(Shot(suite, "imported"), Shot(suite, "undone"), walktest::CaptionRows), 0);
}

} // namespace

TEST(DravikScenarioImportOutsideZoneX11, AnImportFromFarAwayNamesItsObjectsAndCanBeUndone) {
    SuiteCopy headlessCopy;
    const std::string xml = headlessCopy.ReadCase(SampleCaseFile(headlessCopy));
    ASSERT_FALSE(xml.empty());
    ASSERT_EQ(WaypointNames(xml), std::vector<std::string>{"ALPHA"});
    const std::string ownZone = InAFixedZone(xml, ZoneOf(WaypointLongitude(xml)));
    const std::string far = WithAFarWaypoint(xml);
    ASSERT_NE(far, xml);

    const Walked headless = Walk(headlessCopy, ownZone, far, {{"SONDREL_DISPLAY", "headless"}});
    ExpectImportWarnedAndUndone(headlessCopy, headless);
    KeepForALook(headlessCopy.Shots() / "outside-zone.png", "dravik-import-outside-zone.png");
    KeepForALook(headlessCopy.Shots() / "imported.png", "dravik-import-outside-zone-page.png");

    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the import's display test: " << why;
    SuiteCopy x11Copy;
    const Walked x11 =
        Walk(x11Copy, ownZone, far, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ExpectImportWarnedAndUndone(x11Copy, x11);
    KeepForALook(x11Copy.Shots() / "outside-zone.png", "dravik-x11-import-outside-zone.png");
    EXPECT_EQ(walktest::DifferingPixels(Shot(headlessCopy, "outside-zone"), Shot(x11Copy, "outside-zone"),
                                        walktest::CaptionRows),
              0);
}
