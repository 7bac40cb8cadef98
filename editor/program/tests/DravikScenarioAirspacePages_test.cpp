// A user's scenario with the airspace and gunnery pages of the installed case editor, run on the
// headless display from a copy of the suite tree: a new case with Rivvel and Brisan gets an
// operating area of five points added by its Add button, with its floor and ceiling typed, a
// training route by three quick adds in nautical miles and longitude and latitude, an airspace
// profile on each with altitude bands from the quick add, a target with an attack run (its target,
// aircraft, munition, rounds, night share and sigma chosen), an avoidance area with a ceiling above
// mean sea level and an aircraft substitution. The case it leaves is read through the case model;
// a second start that visits every page leaves the same case; undo walks back to the new case and
// redo forward again; and the case hand-edited in its XML form to hold floors beyond 100,000 ft,
// a route width, a standoff and an avoidance radius of 100,000 km, a share over 100 %, a sigma
// over 10, a width variation of 2 and aircraft no library holds opens without a failed assertion,
// shows them as stored, refuses each value at the next user action and keeps it until it is
// corrected; the aircraft are kept.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// Coordinates are in the main window's client area (the screen less 38 rows).
//
// A type chosen in the list pane's type selector by a click on it in the opened list, where a
// case with Rivvel and Brisan lists them at these heights.
enum ListedType {
    AircraftSubstitutions = 122,
    Targets = 169,
    AvoidanceAreas = 234,
    MilitaryTrainingRoutes = 265,
    AirspaceProfiles = 281,
    AttackRuns = 297,
    CaseType = 73
};
Script PickType(ListedType type) {
    return {"click \"Dravik*\" 240 52", "idle", "click \"Dravik*\" 80 " + std::to_string(int(type)), "idle"};
}

// A choice in a dropdown opened by a click on it, then a click on the entry.
Script Choose(int x, int y, int entryX, int entryY) {
    return {"click \"Dravik*\" " + std::to_string(x) + " " + std::to_string(y), "idle",
            "click \"Dravik*\" " + std::to_string(entryX) + " " + std::to_string(entryY), "idle"};
}

Script BuildCase() {
    Script s = NewCase();
    // Tessam unticked, Rivvel and Brisan ticked on the site page (the noise models after the site
    // notes: Orvat, Tessam, Rivvel, Brisan)
    s = Then(s, {"key Alt+I", "key Tab", "key Tab", "key Space", "key Tab", "key Space", "key Tab",
                 "key Space", "idle"});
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
              "type \"x-98.60 y35.52 f2000\"", "key Enter", "idle", "key Alt+L", "key Shift+Tab", "idle"});
    // The area's airspace profile: the area (first in the list of areas and routes), a standoff of
    // 2 NM, 1200 day and 300 night operations, an air time of 1800 s, the aircraft after the
    // default one, and two bands by quick adds
    s = Then(s, PickType(AirspaceProfiles));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"MOA TRAINING\""});
    s = Then(s, Choose(650, 681, 650, 702));
    s = Then(s, {"key Alt+D",
                 "type \"2\"",
                 "key Alt+U",
                 "type \"1200\"",
                 "key Tab",
                 "type \"300\"",
                 "key Alt+M",
                 "type \"1800\"",
                 "key Alt+A",
                 "key Down",
                 "idle",
                 "key Alt+B",
                 "type \"f500agl c8000msl u2.5\"",
                 "key Enter",
                 "idle",
                 "type \"f1000 c2000 u0.1\"",
                 "key Enter",
                 "idle",
                 "key Alt+L",
                 "key Shift+Tab",
                 "idle"});
    // The route's airspace profile: the route (second in the list), 500 day and 100 night
    // operations, the default band from the empty box, then one that copies it with a ceiling of
    // 9000 ft above mean sea level
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"VR TRAINING\""});
    s = Then(s, Choose(650, 681, 640, 717));
    s = Then(s, {"key Alt+U", "type \"500\"", "key Tab", "type \"100\"", "key Alt+B", "key Enter", "idle",
                 "type \"c9000msl\"", "key Enter", "idle", "key Alt+L", "key Shift+Tab", "idle"});
    // The target at the default location
    s = Then(s, PickType(Targets));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"RANGE 1\"", "key Tab", "idle"});
    // The avoidance area: a radius of 2 NM and a ceiling of 3000 ft above mean sea level
    s = Then(s, PickType(AvoidanceAreas));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"SCHOOL\"", "key Alt+R", "type \"2\"", "key Alt+I",
                 "type \"3000\"", "key Tab", "key Down", "idle"});
    // The substitution of a new name typed with outer blanks for FX-16 (second in its list)
    s = Then(s, PickType(AircraftSubstitutions));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"  MY-JET \""});
    s = Then(s, Choose(708, 607, 675, 644));
    // The attack run on the target, with the library's second aircraft and its second munition,
    // 5000 rounds, 20 % at night (its box after the day share's) and a sigma of 0.5; then the
    // case's page
    s = Then(s, PickType(AttackRuns));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"STRAFE 1\""});
    s = Then(s, Choose(662, 681, 662, 702));
    s = Then(s, Choose(683, 710, 679, 747));
    s = Then(s, Choose(666, 740, 663, 777));
    s = Then(s, {"key Alt+X", "type \"5000\"", "click \"Dravik*\" 1044 770", "key End", "key Backspace",
                 "type \"20\"", "key Alt+S", "type \"0.5\"", "key Tab", "idle"});
    return Then(s, PickType(CaseType));
}

// From the case's page, where the next start opens, to every page the scenario made, each shot,
// then the case's page again. The profiles open on the route's, the last made; the area's is above it.
Script VisitEveryPage() {
    Script s = Then(ListType('M'), {"shot visit-area"});
    s = Then(s, Then(ListType('M'), {"shot visit-route"}));
    s = Then(s, Then(PickType(AirspaceProfiles), {"shot visit-route-profile", "key Tab", "key Up", "wait 500",
                                                  "idle", "shot visit-area-profile"}));
    for (const auto &[type, shot] : {std::pair{Targets, "visit-target"},
                                     {AvoidanceAreas, "visit-avoidance-area"},
                                     {AircraftSubstitutions, "visit-substitution"},
                                     {AttackRuns, "visit-attack-run"}})
        s = Then(s, Then(PickType(type), {std::string("shot ") + shot}));
    return Then(s, PickType(CaseType));
}

// A stored height ("152.40000000000001 AGL") rounded as the pages show it, with its reference.
std::string Height(const std::string &stored) {
    const size_t blank = stored.find(' ');
    return Rounded(stored.substr(0, blank)) + (blank == std::string::npos ? "" : stored.substr(blank));
}

// A profile's altitude bands as "floor/ceiling/utilization".
std::vector<std::string> Bands(const std::string &profile) {
    std::vector<std::string> bands;
    for (const std::string &band : Children(Section(profile, "AltitudeBands")))
        bands.push_back(Height(Item(band, "Floor")) + "/" + Height(Item(band, "Ceiling")) + "/" +
                        Rounded(Item(band, "RelativeUtilization")));
    return bands;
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

    const std::vector<std::string> profiles = Children(Section(xml, "AirspaceProfiles"));
    const std::string areaProfile = Named(profiles, "MOA TRAINING"),
                      routeProfile = Named(profiles, "VR TRAINING");
    const std::string target = Named(Children(Section(xml, "Targets")), "RANGE 1");
    const std::string run = Named(Children(Section(xml, "AttackRuns")), "STRAFE 1");
    const std::string avoidance = Named(Children(Section(xml, "AvoidanceAreas")), "SCHOOL");
    const std::string substitution = Named(Children(Section(xml, "AircraftSubstitutions")), "MY-JET / FX-16");
    const std::vector<Field> fields = {
        // Rivvel (4) and Brisan (8) alone
        {"noise models", Item(xml, "NoiseModels"), "12"},
        {"area profile's area", Item(areaProfile, "AreaOrRoute"), Item(area, "Id")},
        {"area profile's aircraft", Item(areaProfile, "Aircraft"), "FX-16"},
        {"area profile's engine", Item(areaProfile, "Engine"), "RT-220 TURBOFAN"},
        {"area profile's power units", Item(areaProfile, "PowerUnits"), "%NC"},
        {"area profile's standoff (m)", Item(areaProfile, "StandoffDistance"), "3704"},
        {"area profile's air time (s)", Item(areaProfile, "AirTime"), "1800"},
        {"area profile's day operations", Item(areaProfile, "NumOperations_Day"), "1200"},
        {"area profile's night operations", Item(areaProfile, "NumOperations_Night"), "300"},
        {"route profile's route", Item(routeProfile, "AreaOrRoute"), Item(route, "Id")},
        {"route profile's aircraft", Item(routeProfile, "Aircraft"), "CX-130"},
        {"route profile's day operations", Item(routeProfile, "NumOperations_Day"), "500"},
        {"route profile's night operations", Item(routeProfile, "NumOperations_Night"), "100"},
        {"target's longitude", Rounded(Item(target, "X")), "-89.9875"},
        {"target's latitude", Rounded(Item(target, "Y")), "39.9925"},
        {"attack run's target", Item(run, "Target"), Item(target, "Id")},
        {"attack run's aircraft", Item(run, "Aircraft"), "GX-20 STRAFER"},
        {"attack run's munition", Item(run, "Munition"), "CANNON S"},
        {"attack run's rounds", Item(run, "NumberOfRoundsFiredPerYear"), "5000"},
        {"attack run's night share", Item(run, "PercentOfOperations_Night"), "20"},
        {"attack run's sigma", Item(run, "Sigma"), "0.5"},
        {"avoidance radius (m)", Item(avoidance, "Radius"), "3704"},
        {"avoidance ceiling (m)", Height(Item(avoidance, "Ceiling")), "914.4 MSL"},
        {"substitution's new name", Item(substitution, "NewAircraftName"), "MY-JET"},
        {"substitution's aircraft", Item(substitution, "SubstitutionAircraft"), "FX-16"},
    };
    ExpectFields(fields);
    // 500 ft AGL to 8000 ft MSL and 1000 to 2000 ft AGL; the default band, then one copying it
    // with a ceiling of 9000 ft MSL
    EXPECT_EQ(Bands(areaProfile),
              (std::vector<std::string>{"152.4 AGL/2438.4 MSL/2.5", "304.8 AGL/609.6 AGL/0.1"}));
    EXPECT_EQ(Bands(routeProfile),
              (std::vector<std::string>{"304.8 AGL/609.6 AGL/1", "304.8 AGL/2743.2 MSL/1"}));
}

} // namespace

TEST(DravikScenarioAirspacePages, EveryFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const walktest::Outcome built = suite.Run(BuildCase());
    ASSERT_EQ(built.status, 0) << built.errors;
    const std::string first = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(first.empty());
    ExpectScenarioFields(first);
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitEveryPage()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string second = suite.ReadCase(suite.CaseFile());
    ExpectScenarioFields(second);
    EXPECT_TRUE(SameLines(WithoutSessionState(second), WithoutSessionState(first)));
}

TEST(DravikScenarioAirspacePages, UndoWalksBackToTheNewCaseAndRedoForwardAgain) {
    // More undos than the scenario has steps.
    ExpectUndoToTheNewCaseAndRedoBack(BuildCase(), 60, ExpectScenarioFields);
}

namespace {

// A stored value hand-edited to one its page shows and saves in its own way: an aircraft that no
// library holds; each a piece of the case's XML form as stored and as damaged (the first of its kind
// in the form). A width variation outside its choices is no such value: it cannot be read as stored
// and is offered its default on open (below, among the values no route can have).
struct Damage {
    const char *What;
    std::string Stored, Damaged;
    // Whether the scenario corrects it: a name the library lacks is kept.
    bool Corrected;
};

const Damage Damages[] = {
    {"route profile's aircraft", "<text name='Aircraft' value='CX-130'/>",
     "<text name='Aircraft' value='NOSUCH-2'/>", false},
    {"attack run's aircraft", "<text name='Aircraft' value='GX-20 STRAFER'/>",
     "<text name='Aircraft' value='NOSUCH-1'/>", false},
};

std::string Damaged(const std::string &xml) {
    std::vector<std::pair<std::string, std::string>> pieces;
    for (const Damage &d : Damages)
        pieces.push_back({d.Stored, d.Damaged});
    return Replaced(xml, pieces);
}

// The damaged form with what the scenario corrects put back.
std::string Corrected(const std::string &damaged) {
    std::vector<std::pair<std::string, std::string>> pieces;
    for (const Damage &d : Damages)
        if (d.Corrected)
            pieces.push_back({d.Damaged, d.Stored});
    return Replaced(damaged, pieces);
}

// The next start opens on the case's page. Each damaged page is shown (and shot) as stored, and the
// next user action, a choice of another type, saves it: the two aircraft no library holds with their
// notes, kept.
Script CorrectEveryPage() {
    Script s = Then(LastCase(), ListType('M'));
    s = Then(s, Then(PickType(MilitaryTrainingRoutes), {"shot damaged-route"}));
    s = Then(s, Then(PickType(AirspaceProfiles), {"shot damaged-route-profile"}));
    s = Then(s, Then(PickType(AttackRuns), {"shot damaged-attack-run"}));
    return Then(s, PickType(CaseType));
}

} // namespace

TEST(DravikScenarioAirspacePages, DamagedValuesAreShownAndSavedInTheirPagesWay) {
    SuiteCopy suite;
    ASSERT_EQ(suite.Run(BuildCase()).status, 0);
    const std::string scenario = suite.ReadCase(suite.CaseFile());
    ASSERT_FALSE(scenario.empty());
    const std::string damaged = Damaged(scenario);
    walktest::WriteText(suite.CaseFile().string(), damaged);
    // Read through the case model, the damaged form is the one written: nothing is clamped.
    EXPECT_TRUE(
        SameLines(WithoutSessionState(suite.ReadCase(suite.CaseFile())), WithoutSessionState(damaged)));

    const walktest::Outcome corrected = suite.Run(CorrectEveryPage());
    ASSERT_EQ(corrected.status, 0) << corrected.errors;
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
    // The corrected values, the names no library holds kept, nothing else changed.
    EXPECT_TRUE(SameLines(WithoutSessionState(suite.ReadCase(suite.CaseFile())),
                          WithoutSessionState(Corrected(damaged))));
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const char *shot : {"damaged-route", "damaged-route-profile", "damaged-attack-run"})
        fs::copy_file(suite.Shots() / (std::string(shot) + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + std::string(shot) + ".png"),
                      fs::copy_options::overwrite_existing);
}

// A route width or a standoff that no route or profile can have (100,000 km each, the inputs stop
// at 3,048 km and 9,999 km), an area or band floor above 100,000 ft (above ground: no lower than the
// ground either), an avoidance radius of 100,000
// km, a night share of 150 % and a sigma of 20 (the input stops at 10). A number of an object's own
// field opens as stored, the file keeping its bytes, and the case check names it with its object,
// value and limits, so no run starts. A value inside a list (a route's segment, a profile's band)
// and an altitude beyond every altitude input open and are named so too, a value of a list by its
// place. A route's width variation beyond its choices cannot be read as stored: it is offered its
// default, and declined, the file keeps its bytes.
TEST(DravikScenarioAirspacePages, ValuesNoRouteOrProfileCanHaveOpenAndAreNamedByTheCheck) {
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
        {"route width of 100,000 km",
         {"<float name='LeftWidth' value='9260'/>", "<float name='LeftWidth' value='100000000'/>"},
         Open::NamedByTheCheck,
         "The field \"Left Width\" of row 1 of \"Segment Points\" on the page of the military training route "
         "\"VR-7\" holds the value "
         "53995.68 NM, outside the limits of its page: the value must be between 0 and "
         "16.45788 NM."},
        {"standoff of 100,000 km",
         {"<float name='StandoffDistance' value='3704'/>",
          "<float name='StandoffDistance' value='100000000'/>"},
         Open::NamedByTheCheck,
         "The field \"Standoff\" on the page of the airspace profile \"MOA TRAINING\" holds the value "
         "53995.68 NM, outside the limits of its page: the value must be between 0 and "
         "5399.567 NM."},
        {"area floor beyond 100,000 ft",
         {"<text name='Floor' value='609.60000000000002 AGL'/>", "<text name='Floor' value='40000 AGL'/>"},
         Open::NamedByTheCheck,
         "The field \"Floor\" on the page of the military operations area \"EAST MOA\" holds the value "
         "131233.6 "
         "ft, outside the limits of its page: the value must be between 0 and 100000 ft."},
        {"band floor beyond 100,000 ft",
         {"<text name='Floor' value='152.40000000000001 AGL'/>", "<text name='Floor' value='35000 AGL'/>"},
         Open::NamedByTheCheck,
         "The field \"Floor\" of row 1 of \"Altitude Bands\" on the page of the airspace profile \"MOA "
         "TRAINING\" holds the value "
         "114829.4 ft, outside the limits of its page: the value must be between 0 and 100000 "
         "ft."},
        {"avoidance radius of 100,000 km",
         {"<float name='Radius' value='3704'/>", "<float name='Radius' value='100000000'/>"},
         Open::NamedByTheCheck,
         "The field \"Radius\" on the page of the avoidance area \"SCHOOL\" holds the value 53995.68 NM, "
         "outside "
         "the limits of its page: the value must be between 0.000164578834 and 1645.788 NM."},
        {"night share of 150 %",
         {"<float name='PercentOfOperations_Night' value='20'/>",
          "<float name='PercentOfOperations_Night' value='150'/>"},
         Open::NamedByTheCheck,
         "The field \"Expenditure\" on the page of the attack run \"STRAFE 1\" holds the value 150 %, "
         "outside the limits of its page: the value must be between 0 and 100 %."},
        {"width variation of 2",
         {"<int name='WidthVariation' value='0'/>", "<int name='WidthVariation' value='2'/>"},
         Open::OfferedTheDefault,
         ""},
        {"sigma of 20",
         {"<float name='Sigma' value='0.5'/>", "<float name='Sigma' value='20'/>"},
         Open::NamedByTheCheck,
         "The field \"Sigma\" on the page of the attack run \"STRAFE 1\" holds the value 20, outside the "
         "limits of its "
         "page: the value must be between 0.01 and 10."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        ExpectDamagedOpen(suite, Replaced(scenario, {c.Damage}), c.Damage.second, c.How, c.Said);
    }
    EXPECT_EQ(suite.FailedAssertions(), std::vector<std::string>());
}
