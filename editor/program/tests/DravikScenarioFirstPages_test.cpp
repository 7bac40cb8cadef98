// A user's scenario with the first edit pages of the installed case editor, run on the headless
// display from a copy of the suite tree: a new case gets its names, reference point and the models
// Tessam and Rivvel on the site page, a runway added from the list pane, typed in and reversed, a
// point of interest with its noise reductions, a navigational aid with a radial and an arc, monthly
// weather, and a group of two choices that applies to runways, whose second choice the runway
// takes. The case it leaves is read through the case model; a second start that visits every page
// leaves the same case; undo walks back to the new case and redo forward again; and the case
// hand-edited in its XML form to hold values the pages cannot take opens, shows them and refuses
// them, keeping them until they are corrected.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// The runway chunk type's UID, as a group's applicable types store it.
const char RunwayTypeId[] = "0012-fc64-0000-cd6a-0420-7975-e092-c86a";

// Coordinates are in the main window's client area (the screen less 38 rows).
Script BuildCase() {
    Script s = NewCase();
    const Script site = {
        // The site page is the new case's first page: the names, Rivvel ticked (the third of the
        // noise models after the site notes), the reference point's name and place
        "key Alt+N",
        "type \"Scenario Field\"",
        "key Alt+S",
        "type \"Scenario Site\"",
        "key Alt+I",
        "key Tab",
        "key Tab",
        "key Tab",
        "key Space",
        "idle",
        "key Alt+R",
        "type \"Tower\"",
        "key Alt+G",
        "type \"35.5\"",
        "key Tab",
        "key Tab",
        "type \"97.25\"",
        "key Tab",
        "idle"};
    s = Then(s, site);
    // A runway from the list pane's add: named 18L, its start moved north, 150 ft wide, then
    // "Reverse" (the ends exchanged, the name turned to 36R)
    s = Then(s, ListType('R', 2));
    s = Then(s,
             {"key Ctrl+A", "idle", "key Alt+N", "type \"18L\"", "key Alt+S", "type \"35.52\"", "key Alt+W",
              "type \"150\"", "key Tab", "idle", "click \"Dravik*\" 638 919", "idle", "idle"});
    // A point of interest 20 ft high with reductions of 12 and 30 dB
    s = Then(s, ListType('P'));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"School\"", "key Alt+I", "type \"20\"", "key Tab",
                 "type \"12\"", "key Tab", "type \"30\"", "key Tab", "idle"});
    // A navigational aid, then a radial and an arc on it (each chosen in its NavAid dropdown,
    // where the aid is listed above the empty choice)
    s = Then(s, ListType('N'));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"SCN\"", "key Tab", "idle"});
    s = Then(s, ListType('R'));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"SCN R045\"", "click \"Dravik*\" 600 650", "idle",
                 "key Up", "key Enter", "idle", "click \"Dravik*\" 614 688", "key End", "key Backspace",
                 "type \"45\"", "key Tab", "idle"});
    s = Then(s, ListType('A', 2));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"SCN ARC\"", "click \"Dravik*\" 659 650", "idle",
                 "key Up", "key Enter", "idle", "click \"Dravik*\" 671 688", "key End", "key Backspace",
                 "type \"90\"", "key Alt+A", "type \"180\"", "key Alt+R", "type \"3\"", "key Tab", "idle"});
    // Monthly weather: January at 41 F, July at 88 F
    s = Then(s, ListType('W'));
    s = Then(s, {"click \"Dravik*\" 665 755", "key End", "key Backspace", "key Backspace", "type \"41\"",
                 "key Tab", "idle", "click \"Dravik*\" 665 898", "key End", "key Backspace", "key Backspace",
                 "type \"88\"", "key Tab", "idle"});
    // A group that applies to runways (the eighth of its types), with the choices Alpha and
    // Bravo added in its quick-add box
    s = Then(s, ListType('G'));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"Squadron\"", "key Alt+P", "type \"Squadrons\"",
                 "key Alt+A"});
    s = Then(s, Times(7, "key Tab"));
    // The quick-add box clicked with the page scrolled to its foot (Alt+H opens the Help menu); the
    // focus stays there after each add.
    s = Then(s, {"key Space", "idle"});
    s = Then(s, Times(3, "wheel \"Dravik*\" 1300 900 -40"));
    s = Then(s, {"idle", "click \"Dravik*\" 771 984", "type \"Alpha\"", "key Enter", "idle", "type \"Bravo\"",
                 "key Enter", "idle"});
    // The runway takes the group's second choice
    s = Then(s, ListType('R', 2));
    s = Then(s, {"click \"Dravik*\" 640 852", "idle", "key Down", "key Enter", "idle", "key Alt+L",
                 "key Shift+Tab", "idle"});
    return s;
}

// Every page of the scenario, chosen in the type selector of a case that holds them all.
Script VisitEveryPage() {
    Script s;
    for (const auto &[letter, n] : std::vector<std::pair<char, int>>{
             {'C', 1}, {'W', 1}, {'R', 2}, {'P', 1}, {'N', 1}, {'R', 1}, {'A', 2}, {'G', 1}, {'C', 1}})
        s = Then(s, ListType(letter, n));
    return s;
}

// The fields the scenario set, as the case model read them from the file.
void ExpectScenarioFields(const std::string &xml) {
    const std::string site = Section(xml, "Case");
    const std::string runway = Named(Children(Section(xml, "Runways")), "36R");
    const std::string poi = Named(Children(Section(xml, "PointsofInterest")), "School");
    const std::string aid = Named(Children(Section(xml, "NavigationalAids")), "SCN");
    const std::string radial = Named(Children(Section(xml, "Radials")), "SCN R045");
    const std::string arc = Named(Children(Section(xml, "Arcs")), "SCN ARC");
    const std::string group = Named(Children(Section(xml, "Groups")), "Squadron");
    const std::string weather = Section(xml, "Weather");
    const std::vector<std::string> temperatures = Values(Section(weather, "MonthlyTemperatures"));
    std::vector<std::string> choices;
    for (const std::string &choice : Children(Section(group, "Items")))
        choices.push_back(Item(choice, "Name"));
    ExpectFields({
        {"case name", Item(site, "CaseName"), "Scenario Field"},
        {"site name", Item(site, "SiteName"), "Scenario Site"},
        {"reference point", Item(site, "ReferencePointName"), "Tower"},
        {"reference longitude", Item(Section(site, "ReferencePointLocation"), "X"), "-97.25"},
        {"reference latitude", Item(Section(site, "ReferencePointLocation"), "Y"), "35.5"},
        // Tessam and Rivvel
        {"noise models", Item(site, "NoiseModels"), "3"},
        {"runway start", Rounded(Item(Section(runway, "Location_End1"), "Y")), "35.51"},
        {"runway end", Rounded(Item(Section(runway, "Location_End2"), "Y")), "35.52"},
        {"runway width (m)", Rounded(Item(runway, "Width")), "45.72"},
        {"runway group", Item(runway, "GroupName"), "Squadron"},
        {"runway group choice", Item(runway, "ValueName"), "Bravo"},
        {"point height (m)", Rounded(Item(poi, "Height")), "6.096"},
        {"point windows open", Item(poi, "NoiseReduction_WindowsOpen"), "12"},
        {"point windows closed", Item(poi, "NoiseReduction_WindowsClosed"), "30"},
        {"navaid id", Item(aid, "Id").size() == 39 ? "uid" : Item(aid, "Id"), "uid"},
        {"radial aid", Item(radial, "NavAid"), Item(aid, "Id")},
        {"radial heading", Item(radial, "Heading"), "45"},
        {"arc aid", Item(arc, "NavAid"), Item(aid, "Id")},
        {"arc start heading", Item(arc, "Heading"), "90"},
        {"arc span", Item(arc, "Angle"), "180"},
        // 3 NM
        {"arc radius (m)", Item(arc, "Radius"), "5556"},
        {"weather method (monthly)", Item(weather, "WeatherConditionsMethod"), "1"},
        {"January (C)", temperatures.size() == 12 ? Rounded(temperatures[0]) : "?", "5"},
        {"July (C)", temperatures.size() == 12 ? Rounded(temperatures[6]) : "?", "31.1111"},
        {"group plural", Item(group, "PluralName"), "Squadrons"},
        {"group applies to runways",
         Values(Section(group, "ApplicableChunkTypes")).size() == 1
             ? Values(Section(group, "ApplicableChunkTypes"))[0]
             : "?",
         RunwayTypeId},
    });
    EXPECT_EQ(choices, (std::vector<std::string>{"Alpha", "Bravo"}));
}

} // namespace

TEST(DravikScenarioFirstPages, EveryFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const walktest::Outcome built = suite.Run(BuildCase());
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::string first = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(first.empty());
    ExpectScenarioFields(first);
    // Each page loads its fields and writes them back at the next user action: a field a page
    // did not read back would change the case.
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitEveryPage()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(suite.CaseFile());
    ExpectScenarioFields(second);
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
}

TEST(DravikScenarioFirstPages, UndoWalksBackToTheNewCaseAndRedoForwardAgain) {
    // More undos than the scenario has steps.
    ExpectUndoToTheNewCaseAndRedoBack(BuildCase(), 40, ExpectScenarioFields);
}

namespace {

// Tessam, the second of the site page's noise models after the site notes, ticked or unticked.
Script ToggleTessam() {
    Script s = ListType('C');
    return Then(s, {"key Alt+I", "key Tab", "key Tab", "key Space", "idle"});
}

// The group's notes (or long name) typed in and committed on its page.
Script TypeIntoGroupPage(const std::string &mnemonic, const std::string &text) {
    Script s = ListType('G');
    return Then(s, {"key " + mnemonic, "type \"" + text + "\"", "key Tab", "idle"});
}

// The group's own item of that name, not one of its choices'.
std::string GroupItem(const std::string &xml, const std::string &key) {
    std::string group = Named(Children(Section(xml, "Groups")), "Squadron");
    const std::string choices = Section(group, "Items");
    if (!choices.empty())
        group.erase(group.find(choices), choices.size());
    return Item(group, key);
}

std::vector<std::string> GroupTypes(const std::string &xml) {
    return Values(Section(Named(Children(Section(xml, "Groups")), "Squadron"), "ApplicableChunkTypes"));
}

} // namespace

// The group's box for runways, ticked in the window, is hidden once Tessam (the only model of the
// case that uses runways) is unticked; saves of the group page then keep it ticked, unseen, and
// when Tessam is ticked again after a restart the box shows ticked, which the next save stores.
TEST(DravikScenarioFirstPages, AGroupKeepsTheTypeBoxesItsModelsHideThroughSavesAndRestarts) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    ASSERT_EQ(GroupTypes(suite.ReadCase(suite.CaseFile())), std::vector<std::string>{RunwayTypeId});

    const walktest::Outcome hidden =
        suite.Run(Then(Then(LastCase(), ToggleTessam()), TypeIntoGroupPage("Alt+O", "Unseen runways")));
    ASSERT_EQ(hidden.status, 0) << hidden.errors;
    const std::string unseen = suite.ReadCase(suite.CaseFile());
    // Rivvel alone
    EXPECT_EQ(Item(Section(unseen, "Case"), "NoiseModels"), "2");
    EXPECT_EQ(GroupItem(unseen, "Notes"), "Unseen runways");
    EXPECT_EQ(GroupTypes(unseen), std::vector<std::string>{RunwayTypeId});

    const Script back = Then(Then(LastCase(), ToggleTessam()), TypeIntoGroupPage("Alt+G", "Squadron Long"));
    const walktest::Outcome shown = suite.Run(Then(back, {"shot group-runways-shown-again"}));
    ASSERT_EQ(shown.status, 0) << shown.errors;
    const std::string again = suite.ReadCase(suite.CaseFile());
    EXPECT_EQ(Item(Section(again, "Case"), "NoiseModels"), "3");
    EXPECT_EQ(GroupItem(again, "LongName"), "Squadron Long");
    EXPECT_EQ(GroupItem(again, "Notes"), "Unseen runways");
    EXPECT_EQ(GroupTypes(again), std::vector<std::string>{RunwayTypeId});
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    fs::copy_file(suite.Shots() / "group-runways-shown-again.png",
                  fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik-group-runways-shown-again.png",
                  fs::copy_options::overwrite_existing);
}

// The walk-through of a value beyond its page (examples/dravik/walkthrough-beyond-page.txt): the
// case with a declination of 200 degrees opens without a question and keeps its bytes (the check's
// naming of it is pinned above), the stored 200 keeps nobody on the page (the check runs at once,
// with no refusal box), and once it is typed as 2 on the site page the check no longer names it;
// the saved case holds 2.
TEST(DravikScenarioFirstPages, TheWalkthroughPutsADeclinationBeyondItsPageRight) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const std::string stored = "<float name='MagneticDeclination' value='0'/>";
    ASSERT_NE(scenario.find(stored), std::string::npos);
    const std::string damaged =
        Replaced(scenario, {{stored, "<float name='MagneticDeclination' value='200'/>"}});
    const fs::path file = suite.Root() / "cases" / "Declination.dravik";
    walktest::WriteText(file.string(), damaged);
    // Opened and looked at only, the file keeps its bytes.
    ASSERT_EQ(suite.Run({"idle"}, {{"SONDREL_DISPLAY", "headless"}}, {file.string()}).status, 0);
    EXPECT_EQ(walktest::ReadText(file.string()), damaged);
    Script script;
    std::istringstream in(
        walktest::ReadText(std::string(SONDREL_SOURCE_DIR) + "/examples/dravik/walkthrough-beyond-page.txt"));
    for (std::string line; std::getline(in, line);)
        script.push_back(line);
    const walktest::Outcome o = suite.Run(script, {{"SONDREL_DISPLAY", "headless"}}, {file.string()});
    // The shots, for a person to look at.
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const auto &entry : fs::directory_iterator(suite.Shots()))
        fs::copy_file(entry.path(),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
    ASSERT_EQ(o.status, 0) << o.errors;
    for (const char *shot :
         {"declination-beyond-page", "declination-named-by-the-check", "declination-kept-for-correction",
          "declination-corrected", "check-after-correction"})
        EXPECT_GT(walktest::ReadPng((suite.Shots() / (std::string(shot) + ".png")).string()).width, 0)
            << shot;
    const std::string saved = WithEntitiesResolved(suite.ReadCase(file));
    EXPECT_NE(saved.find("<float name='MagneticDeclination' value='2'/>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("\"Magnetic Declination\" on the \"Case\" page holds the value"), std::string::npos)
        << saved;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}

// Values that the pages' inputs cannot hold, hand-edited into the case's XML form (the first
// occurrence of each item is the scenario's): 400 annual operating days, a declination of 200
// degrees, a January of 150 C, a point 40,000 m high, a noise reduction of 120 dB, a radial heading
// of 400 degrees, an arc spanning 400 degrees, an arc radius of 200,000 m. Each value of an
// object's own field opens as stored, the file keeping its bytes, and the
// case check names it with its object, value and limits, so no run starts; the case saved after
// the check still holds it. A value inside a list (a month's temperature) opens and is named so too,
// by its place in the list.
TEST(DravikScenarioFirstPages, ValuesBeyondThePagesLimitsOpenAndAreNamedByTheCheck) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    using Open = DamagedOpen;
    const struct {
        const char *What;
        std::pair<std::string, std::string> Damage;
        Open How;
        // The check's error (the question's text, which names the field, its value and its default,
        // is the case reader's own, pinned by its tests).
        std::string Said;
    } cases[] = {
        {"400 annual operating days",
         {"<int name='AnnualOperatingDays' value='365'/>", "<int name='AnnualOperatingDays' value='400'/>"},
         Open::NamedByTheCheck,
         "The field \"Annual Operating Days\" on the \"Case\" page holds the value 400, outside the limits "
         "of its page: "
         "the value must be between 1 and 366."},
        {"a declination of 200 degrees",
         {"<float name='MagneticDeclination' value='0'/>", "<float name='MagneticDeclination' value='200'/>"},
         Open::NamedByTheCheck,
         "The field \"Magnetic Declination\" on the \"Case\" page holds the value 200\xB0"
         ", outside the limits of its page: the value must be between -180 and 180\xB0"
         "."},
        {"a January of 150 C",
         {"<sequence name='MonthlyTemperatures'>\n            <float value='5'/>",
          "<sequence name='MonthlyTemperatures'>\n            <float value='150'/>"},
         Open::NamedByTheCheck,
         "The field \"Temperature\" of row 1 of \"Monthly Weather\" on the \"Weather\" page holds the value "
         "302 F, outside the limits of "
         "its page: the value must be between -97.6 and 212 F."},
        {"a point 40,000 m high",
         {"<float name='Height' value='6.0960000000000001'/>", "<float name='Height' value='40000'/>"},
         Open::NamedByTheCheck,
         "The field \"Height\" on the page of the point of interest \"School\" holds the value 131234 ft, "
         "outside the limits of its page: the value must be between 0 and 100000 ft."},
        {"a reduction of 120 dB",
         {"<int name='NoiseReduction_WindowsOpen' value='12'/>",
          "<int name='NoiseReduction_WindowsOpen' value='120'/>"},
         Open::NamedByTheCheck,
         "The field \"Noise Reduction, Windows Open\" on the page of the point of interest \"School\" holds "
         "the value 120 "
         "dB, outside the limits of its page: the value must be between 0 and 99 dB."},
        {"a radial heading of 400 degrees",
         {"<float name='Heading' value='45'/>", "<float name='Heading' value='400'/>"},
         Open::NamedByTheCheck,
         "The field \"Heading\" on the page of the radial \"SCN R045\" holds the value 400\xB0"
         " east of magnetic north, outside the limits of its page: the value must be between -360 and 360\xB0"
         " east of magnetic north."},
        {"an arc spanning 400 degrees",
         {"<float name='Angle' value='180'/>", "<float name='Angle' value='400'/>"},
         Open::NamedByTheCheck,
         "The field \"Arc Span Angle\" on the page of the arc \"SCN ARC\" holds the value 400\xB0"
         ", outside the limits of its page: the value must be between 1 and 360\xB0"
         "."},
        {"an arc radius of 200,000 m",
         {"<float name='Radius' value='5556'/>", "<float name='Radius' value='200000'/>"},
         Open::NamedByTheCheck,
         "The field \"Radius\" on the page of the arc \"SCN ARC\" holds the value 107.9914 NM, outside the "
         "limits of its page: the value must be between 0.0164578834 and 82.2894168 NM."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        ExpectDamagedOpen(suite, Replaced(scenario, {c.Damage}), c.Damage.second, c.How, c.Said);
    }
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}

// A number of daily periods outside its choices (5 where the site has 2 or 3) cannot be read as
// stored: the open from "Starting Dravik" asks whether to open the case with the field at its
// default ("Damaged Dravik case"). Declined, the program goes on without the case and the file
// keeps its bytes.
TEST(DravikScenarioFirstPages, DailyPeriodsOutsideTheirChoicesAreOfferedTheirDefaultOnOpen) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    walktest::WriteText(suite.CaseFile().string(),
                        Replaced(scenario, {{"<int name='NumDailyPeriods' value='2'/>",
                                             "<int name='NumDailyPeriods' value='5'/>"}}));
    const FileBytes handEdited(suite.CaseFile());
    ExpectRepairDeclinedAtTheStart(suite.Run(RepairDeclinedAtTheStart({})), handEdited);
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}
