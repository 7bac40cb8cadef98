// A user's scenario with the airspace pages of the installed case editor, run on the headless
// display from a copy of the suite tree: a new case with Tessam and Rivvel gets an operating area
// of five points added by its Add button, with its floor and ceiling typed, and a training route
// by three quick adds in nautical miles and longitude and latitude. The case it leaves is read
// through the case model; a second start that visits both pages leaves the same case; undo walks
// back to the new case and redo forward again; and the case hand-edited in its XML form to hold
// a route width of 100,000 km and a width variation of 2 opens, shows them and refuses the width,
// keeping it until it is corrected.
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
    // Rivvel ticked on the site page (the third noise model after the site notes)
    s = Then(s, {"key Alt+I", "key Tab", "key Tab", "key Tab", "key Space", "idle"});
    // The operating area: floor 2000 ft and ceiling 8000 ft (both above ground), five points from
    // its Add button
    s = Then(s, ListType('M'));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"EAST MOA\"", "key Alt+R", "type \"2000\"",
                 "key Alt+I", "type \"8000\"", "key Tab", "idle"});
    for (int i = 0; i < 5; ++i)
        s = Then(s, {"click \"Dravik*\" 605 786", "idle"});
    // The training route by quick adds: widths of 5 NM, a floor of 5000 ft above mean sea level,
    // then one at 2000 ft above ground
    s = Then(s, ListType('M'));
    s = Then(s,
             {"key Ctrl+A", "idle", "key Alt+N", "type \"VR-7\"", "key Alt+S", "type \"x-98.78 y35.43 w5\"",
              "key Enter", "idle", "type \"x-98.70 y35.50 f5000msl\"", "key Enter", "idle",
              "type \"x-98.60 y35.52 f2000\"", "key Enter", "idle", "key Alt+T", "idle"});
    return s;
}

// From the route's page, where the next start opens, to the area's page and back, then the
// case's page.
Script VisitBothPages() {
    return Then(Then(ListType('M'), ListType('M')), ListType('C'));
}

void ExpectScenarioFields(const std::string &xml) {
    const std::string area = Named(Children(Section(xml, "MilitaryOperationsAreas")), "EAST MOA");
    const std::string route = Named(Children(Section(xml, "MilitaryTrainingRoutes")), "VR-7");
    ASSERT_FALSE(area.empty());
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(Item(area, "Floor"), "609.60000000000002 AGL");
    EXPECT_EQ(Item(area, "Ceiling"), "2438.4000000000001 AGL");
    // The first point at the case's default location, the second 0.0125 degrees east of it, and
    // each later one extending the last edge by half its length
    std::vector<std::string> longitudes;
    for (const std::string &point : Children(Section(area, "Points")))
        longitudes.push_back(Rounded(Item(point, "X")));
    EXPECT_EQ(longitudes,
              (std::vector<std::string>{"-89.9875", "-89.975", "-89.9688", "-89.9656", "-89.9641"}));
    // The route's points: where the quick adds put them, with their widths and floors
    std::vector<std::string> located;
    for (size_t at = route.find("name='X' value='"); at != std::string::npos;
         at = route.find("name='X' value='", at + 1)) {
        const size_t y = route.find("name='Y' value='", at);
        located.push_back(Rounded(Item(route.substr(at - 14), "X")) + " " +
                          Rounded(Item(route.substr(y - 14), "Y")));
    }
    EXPECT_EQ(located, (std::vector<std::string>{"-98.78 35.43", "-98.7 35.5", "-98.6 35.52"}));
    EXPECT_NE(route.find("9260"), std::string::npos) << "widths of 5 NM";
    EXPECT_NE(route.find("1524"), std::string::npos) << "a floor of 5000 ft";
    EXPECT_NE(route.find("609.6"), std::string::npos) << "a floor of 2000 ft";
}

} // namespace

TEST(DravikScenarioAirspacePages, EveryFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const walktest::Outcome built = suite.Run(BuildCase());
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::string first = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(first.empty());
    ExpectScenarioFields(first);
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitBothPages()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(suite.CaseFile());
    ExpectScenarioFields(second);
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
}

TEST(DravikScenarioAirspacePages, UndoWalksBackToTheNewCaseAndRedoForwardAgain) {
    // More undos than the scenario has steps.
    ExpectUndoToTheNewCaseAndRedoBack(BuildCase(), 20, ExpectScenarioFields);
}

namespace {

// The route's first left width 100,000 km and its first width variation 2.
std::string Damaged(const std::string &xml) {
    return Replaced(
        xml, {{"<float name='LeftWidth' value='9260'/>", "<float name='LeftWidth' value='100000000'/>"},
              {"<int name='WidthVariation' value='0'/>", "<int name='WidthVariation' value='2'/>"}});
}

// The next start opens on the route: its width is refused, then corrected in its cell (the
// first row's left width) to 5 NM.
Script CorrectTheRoute() {
    Script s = {"key Alt+T", "key M"};
    s = Then(s, Refused("damaged-route-width"));
    s = Then(s, {"click \"Dravik*\" 1128 806", "key End"});
    s = Then(s, Times(12, "key Backspace"));
    return Then(s, {"type \"5\"", "key Alt+T", "key M", "idle"});
}

} // namespace

TEST(DravikScenarioAirspacePages, DamagedValuesAreShownRefusedAndKeptUntilCorrected) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const std::string damaged = Damaged(scenario);
    walktest::WriteText(suite.CaseFile().string(), damaged);

    const walktest::Outcome corrected = suite.Run(Then(LastCase(), CorrectTheRoute()));
    ASSERT_EQ(corrected.status, 0) << corrected.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    const std::string log = walktest::ReadText((suite.Root() / "dravik" / "dravik.log").string());
    EXPECT_NE(log.find("Training route page: a stored variation of 2"), std::string::npos);
    // The corrected values; the variation the page showed as "Constant" saved as such; nothing else
    // changed.
    const std::string expected = Replaced(
        damaged, {{"<float name='LeftWidth' value='100000000'/>", "<float name='LeftWidth' value='9260'/>"},
                  {"<int name='WidthVariation' value='2'/>", "<int name='WidthVariation' value='0'/>"}});
    EXPECT_TRUE(
        SameLines(WithoutSessionState(suite.ReadCase(suite.CaseFile())), WithoutSessionState(expected)));
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"damaged-route-width"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}
