// A case whose waypoint is stored where its page's fields cannot take it: the sample case shown in
// a fixed UTM zone of the northern hemisphere, its waypoint ALPHA hand-edited to the same longitude
// south of the equator, so that its northing lies below the zone's range. The waypoint's page shows
// the northing as stored and marks its field with a red line, the labels where the page without
// the mark puts them. The user is not held there: the page is left without a box, an edit made on it
// is undone, the case options are opened and taken, the case is saved under another name, and in a
// later start the waypoint is deleted, each start ended from the File menu, all by keys. The walk
// goes on the headless display and under a private X server, whose page shows the same pixels below
// the caption (that half is skipped, saying so, without Xvfb). The shots go to the build's demo
// folder.
#include "DravikScenarioSupport.h"

#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// The first start on the case named on the command line.
const Script NamedCase = {"expect window \"Welcome to Dravik\"", "key Enter", "idle"};

// From the main window to the page of the waypoint ALPHA, the sample's one waypoint: the waypoints
// are the second type of their letter.
Script ToTheWaypoint(Script start, const std::string &shot) {
    return Then(Then(std::move(start), ListType('W', 2)), {"wait 500", "idle", "shot " + shot});
}

// The sample's waypoint's stored location: its folder and its longitude and latitude.
struct StoredPlace {
    std::string Folder;
    double Longitude = 0, Latitude = 0;
};

StoredPlace WaypointPlace(const std::string &xml) {
    StoredPlace place;
    place.Folder = Section(Named(Children(Section(xml, "Waypoints")), "ALPHA"), "Location");
    place.Longitude = std::stod(Item(place.Folder, "X"));
    place.Latitude = std::stod(Item(place.Folder, "Y"));
    return place;
}

// The text of a stored number as the case file writes it: every digit, so that it reads back
// exactly.
std::string Exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The sample case's XML form shown in the fixed UTM zone of its waypoint (northern hemisphere),
// with the waypoint moved to the latitude as far south of the equator as the sample puts it north.
std::string WithTheWaypointSouthOfItsZone(const std::string &xml) {
    const StoredPlace place = WaypointPlace(xml);
    EXPECT_GT(place.Latitude, 1) << "the sample lies north of the equator";
    const int zone = int(std::floor((place.Longitude + 180) / 6)) + 1;
    const std::string south = Replaced(place.Folder, {{"name='Y' value='" + Item(place.Folder, "Y") + "'",
                                                       "name='Y' value='" + Exact(-place.Latitude) + "'"}});
    return Replaced(InAFixedZone(xml, zone), {{place.Folder, south}});
}

// The mark's colour in a shot.
constexpr uint32_t MarkRed = 0xFF0000;

// The rows of a shot that hold a run of at least this many red pixels: a field's mark, not a
// symbol of the map.
constexpr int MarkRunLength = 40;

std::vector<int> RowsWithARedRun(const walktest::Picture &p) {
    std::vector<int> rows;
    for (int y = 0; y < p.height; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < p.width; ++x) {
            run = (p.At(x, y) & 0xFFFFFF) == MarkRed ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= MarkRunLength)
            rows.push_back(y);
    }
    return rows;
}

// The page's labels, from its left edge to the controls, over its rows from the name to the
// location: the part of a 1920 x 1080 shot that a widened or lengthened page would move.
constexpr walktest::PictureArea Labels{490, 560, 580, 760};

// On the waypoint's page: its long name edited (Alt+G) and the page left for the runways, the
// edit undone (Ctrl+Z), back on the page, the case options opened and taken (Ctrl+O, Enter), the
// case saved as "Saved Beyond.dravik" (File > Save As) and the program ended (File > Exit).
Script NotHeldThere() {
    Script s = {"key Alt+G", "key End", "type \" edited\"", "idle"};
    s = Then(s, ListType('R'));
    s = Then(s, {"wait 500", "idle", "shot left", "key Ctrl+Z", "idle"});
    s = ToTheWaypoint(s, "back-on-the-page");
    return Then(s, {"key Ctrl+O", "expect window \"Dravik Case Options\"", "key Enter", "idle",
                    "answer save \"../cases/Saved Beyond.dravik\"", "key Alt+F", "key A", "idle", "key Alt+F",
                    "key X"});
}

// A later start on the case saved last: the waypoint deleted from its list (Ctrl+Delete, Yes) and
// the program ended (File > Exit).
Script DeletedThere() {
    return Then(ToTheWaypoint(LastCase(), "deleting"),
                {"key Alt+L", "key Ctrl+Delete", "idle", "key Enter", "idle", "key Alt+F", "key X"});
}

// The walk on a suite copy of its own, on the display the environment names: the hand-edited case
// opened, the page shot, the user not held there, the case saved under its new name read back
// before and after its waypoint's deletion in a later start.
struct Walked {
    walktest::Outcome Edited, Deleted;
    std::string Saved, AfterTheDelete;
};

Walked Walk(const SuiteCopy &suite, const std::string &beyondXml, const walktest::Environment &display) {
    const fs::path file = suite.Root() / "cases" / "Beyond.dravik";
    walktest::WriteText(file.string(), beyondXml);
    const fs::path saved = suite.Root() / "cases" / "Saved Beyond.dravik";
    Walked w;
    w.Edited = suite.Run(Then(ToTheWaypoint(NamedCase, "waypoint-beyond"), NotHeldThere()), display,
                         {file.string()});
    w.Saved = suite.ReadCase(saved);
    w.Deleted = suite.Run(DeletedThere(), display);
    w.AfterTheDelete = suite.ReadCase(saved);
    return w;
}

walktest::Picture Shot(const SuiteCopy &suite, const char *name) {
    return walktest::ReadPng((suite.Shots() / (std::string(name) + ".png")).string());
}

// What a walk must have left: both runs ended well, the northing's field marked on the page each
// time it was shown and nowhere else; saved after the edit's undo, the waypoint's place as stored,
// every digit, and its long name as it was; after the delete no waypoint, the rest of the case kept.
void ExpectNotHeld(const SuiteCopy &suite, const Walked &w, const std::string &sampleXml,
                   const StoredPlace &stored) {
    ASSERT_EQ(w.Edited.status, 0) << w.Edited.errors;
    ASSERT_EQ(w.Deleted.status, 0) << w.Deleted.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    const std::vector<int> marked = RowsWithARedRun(Shot(suite, "waypoint-beyond"));
    EXPECT_GE(marked.size(), 2u);
    EXPECT_EQ(RowsWithARedRun(Shot(suite, "left")), std::vector<int>());
    EXPECT_EQ(RowsWithARedRun(Shot(suite, "back-on-the-page")), marked);
    EXPECT_EQ(RowsWithARedRun(Shot(suite, "deleting")), marked);

    ASSERT_FALSE(w.Saved.empty());
    const StoredPlace kept = WaypointPlace(w.Saved);
    ExpectFields({{"longitude", Exact(kept.Longitude), Exact(stored.Longitude)},
                  {"latitude", Exact(kept.Latitude), Exact(stored.Latitude)},
                  {"long name", Item(Named(Children(Section(w.Saved, "Waypoints")), "ALPHA"), "LongName"),
                   Item(Named(Children(Section(sampleXml, "Waypoints")), "ALPHA"), "LongName")}});
    EXPECT_EQ(Named(Children(Section(w.AfterTheDelete, "Waypoints")), "ALPHA"), "");
    EXPECT_NE(Named(Children(Section(w.AfterTheDelete, "NavigationalAids")), "KES"), "");
}

} // namespace

TEST(DravikScenarioStoredBeyondFieldX11, ANorthingBeyondItsZoneIsMarkedAndTheUserIsNotHeld) {
    SuiteCopy plain, beyond;
    const std::string xml = beyond.ReadCase(SampleCaseFile(beyond));
    ASSERT_FALSE(xml.empty());
    const std::string beyondXml = WithTheWaypointSouthOfItsZone(xml);
    const fs::path probe = beyond.Folder / "Probe.dravik";
    walktest::WriteText(probe.string(), beyondXml);
    const StoredPlace stored = WaypointPlace(beyond.ReadCase(probe));
    ASSERT_EQ(stored.Latitude, -WaypointPlace(xml).Latitude) << "the hand edit reads as written";

    const walktest::Outcome without = plain.Run(ToTheWaypoint(SampleCase(), "waypoint-plain"));
    ASSERT_EQ(without.status, 0) << without.errors;
    const Walked headless = Walk(beyond, beyondXml, {{"SONDREL_DISPLAY", "headless"}});
    ExpectNotHeld(beyond, headless, xml, stored);
    KeepForALook(beyond.Shots() / "waypoint-beyond.png", "dravik-waypoint-beyond.png");
    // The sample's page has no mark, and the mark moves none of the page's labels.
    const walktest::Picture h = Shot(beyond, "waypoint-beyond");
    EXPECT_EQ(RowsWithARedRun(Shot(plain, "waypoint-plain")), std::vector<int>());
    EXPECT_EQ(walktest::DifferingPixelsIn(Shot(plain, "waypoint-plain"), h, Labels), 0);

    std::string why;
    auto server = x11test::XvfbServer::Start(&why, 1920, 1080);
    if (!server)
        GTEST_SKIP() << "no X server for the marked page's display test: " << why;
    SuiteCopy x11Copy;
    const Walked x11 = Walk(x11Copy, beyondXml, {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}});
    ExpectNotHeld(x11Copy, x11, xml, stored);
    KeepForALook(x11Copy.Shots() / "waypoint-beyond.png", "dravik-x11-waypoint-beyond.png");
    EXPECT_EQ(walktest::DifferingPixels(h, Shot(x11Copy, "waypoint-beyond"), walktest::CaptionRows), 0);
}
