// A user's scenario on the map of the installed case editor: on the sample case the user drags a
// runway end, a flight profile's label and point, a flight track's turn end and its table of
// segments (to another corner), an operating-area corner and a training route's point and label,
// undoes and redoes each drag, and exits; started again, the case holds every dragged object as it
// was left and the map shows them there. Undoing every drag before the exit
// leaves those objects exactly as the sample holds them. The sample, hand-damaged in its XML form,
// opens and draws without a failed assertion, its broken objects' handles change nothing, and the
// damaged values stay as stored; so do a damaged run object, subgrid list and contour level count,
// while a run metric that names no metric is refused on open.
#include "DravikScenarioSupport.h"
#include "DravikSuiteCopy.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_ViewState.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_UID.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace dravik_session;
using dravik_scenario::FileBytes;

namespace {

// The kinds the scenario drags, as the reader names them.
const std::vector<std::pair<std::string, KV_UID (*)()>> &DraggedKinds() {
    static const std::vector<std::pair<std::string, KV_UID (*)()>> kinds = {
        {"runway", Dravik_GetRunwayChunkTypeId},
        {"flight track", Dravik_GetFlightTrackChunkTypeId},
        {"flight profile", Dravik_GetFlightProfileChunkTypeId},
        {"operating area", Dravik_GetMilitaryOperatingAreaChunkTypeId},
        {"training route", Dravik_GetMilitaryTrainingRouteChunkTypeId},
    };
    return kinds;
}

// The case as the reader printed it: "kind: name" to the hash of that object's stored state, and
// the first runway's first end.
struct ReadCase {
    explicit ReadCase(const std::string &text) {
        for (const std::string &line : Lines(text)) {
            const size_t hash = line.rfind(" #");
            if (line.rfind("end1 ", 0) == 0)
                RunwayEnd1 = line.substr(5);
            else if (line.rfind("routepoint ", 0) == 0)
                RoutePoint = line.substr(11);
            else if (line.rfind("turn ", 0) == 0)
                Turn = line.substr(5);
            else if (line.rfind("tracktable ", 0) == 0)
                TrackTable = line.substr(11);
            else if (hash != std::string::npos)
                Objects[line.substr(0, hash)] = line.substr(hash + 2);
        }
    }
    std::map<std::string, std::string> Objects;
    std::string RunwayEnd1;
    std::string RoutePoint;
    // DEP09's turn: its angle and radius; and where its table of segments goes.
    std::string Turn;
    std::string TrackTable;
};

ReadCase ReadSample(const SuiteCopy &suite, const std::string &file) {
    return ReadCase(suite.Read("MapScenarioReader.*", {{"DRAVIK_SESSION_CASE", file}}));
}

// DEP09 chosen in the list of flight tracks and shown on its home view.
std::vector<std::string> TrackShown(const std::string &shot) {
    return {"click \"Dravik*\" 100 127", "idle", "wait 1000", "idle", "shot " + shot};
}

// From the sample case's first view to the runways, then each drag as the demo's walk-through does
// it, with Ctrl+Z after each group and, when redone, Ctrl+Shift+Z.
std::vector<std::string> Drags(bool redo) {
    std::vector<std::string> s = ListType('R', 2);
    const auto undoRedo = [&s, redo](int count) {
        for (int i = 0; i < count; ++i)
            s.insert(s.end(), {"key Ctrl+Z", "idle"});
        for (int i = 0; redo && i < count; ++i)
            s.insert(s.end(), {"key Ctrl+Shift+Z", "idle"});
    };
    // The runway's first end to the south-west.
    s.insert(s.end(), {"drag \"Dravik*\" 1160 259 1080 340", "idle"});
    undoRedo(1);
    // The flight profile TX38DEP (F twice: the flight tracks, the flight profiles): a label moved, a
    // point dragged back.
    s = Then(s, ListType('F', 2));
    s.insert(s.end(), {"click \"Dravik*\" 60 127", "idle", "drag \"Dravik*\" 783 206 900 348", "idle",
                       "drag \"Dravik*\" 1615 151 1400 153", "idle"});
    undoRedo(2);
    // Its track DEP09 (F once more, round to the first), with the track tables shown on the screen too (the
    // case options' "Flight Track Table" page): the end of the turn dragged back, so that it turns 45 degrees
    // in place of 90, and the table from the corner it went to by itself to the upper-left quadrant. The
    // track lies where the runway was left: turned with the runway's end when that drag was redone (the table
    // then in the lower-right corner), else as the sample has it (the table in the lower-left corner).
    s.insert(s.end(), {"key Alt+L", "key Shift+Tab", "key F", "idle", "click \"Dravik*\" 100 127", "idle",
                       "key Ctrl+O", "expect window \"Dravik Case Options\"", "idle",
                       "click \"Dravik Case Options\" 100 84", "idle", "key Tab", "key Tab", "key Down",
                       "idle", "key Enter", "idle"});
    if (redo)
        s.insert(s.end(),
                 {"drag \"Dravik*\" 1896 319 1763 158", "idle", "drag \"Dravik*\" 1811 507 700 150"});
    else
        s.insert(s.end(), {"drag \"Dravik*\" 1895 430 1814 233", "idle", "drag \"Dravik*\" 589 507 700 150"});
    s.push_back("idle");
    undoRedo(2);
    // The operating area (M): a corner.
    s.insert(s.end(),
             {"key Alt+L", "key Shift+Tab", "key M", "idle", "drag \"Dravik*\" 1389 121 1460 190", "idle"});
    undoRedo(1);
    // The training route (M once more): its middle point and a label.
    s.insert(s.end(), {"key Alt+L", "key Shift+Tab", "key M", "idle", "drag \"Dravik*\" 1169 277 1169 340",
                       "idle", "drag \"Dravik*\" 1169 216 1320 150", "idle"});
    undoRedo(2);
    // Away from the route to the operating area (M twice: the messages, then round to the area) and
    // back (M), so that the map shows the route on its home view as a new start does; then the track
    // with its table (F), where the case is left.
    s = Then(s, ListType('M', 2));
    s = Then(s, ListType('M'));
    s.insert(s.end(), {"wait 1000", "idle", "shot left"});
    s = Then(s, ListType('F'));
    const std::vector<std::string> track = TrackShown("left-track");
    s.insert(s.end(), track.begin(), track.end());
    return s;
}

// The share of pixels of the map's area that differ between two screenshots.
double DifferingShare(const walktest::Picture &a, const walktest::Picture &b) {
    if (a.width != b.width || a.height != b.height || a.width == 0)
        return 1.0;
    // The map pane: right of the list pane, left of the text pane, below the toolbar and above
    // the status bar.
    const int x0 = a.width / 4 + 10, x1 = a.width * 3 / 4, y0 = 80, y1 = a.height - 60;
    int differ = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            differ += a.At(x, y) != b.At(x, y);
    return all ? double(differ) / all : 1.0;
}

} // namespace

TEST(DravikMapScenario, DragsUndoRedoAndTheNextStartKeepEveryMovedObject) {
    SuiteCopy suite;
    const std::string file = suite.SampleCaseFile().string();
    const ReadCase original = ReadSample(suite, file);
    ASSERT_FALSE(original.Objects.empty());

    const walktest::Outcome first = suite.Run(Then(FirstStart, Drags(true)));
    ASSERT_EQ(first.status, 0) << first.errors;
    const ReadCase left = ReadSample(suite, file);
    const std::vector<std::string> dragged = {"runway: RW09", "flight track: DEP09",
                                              "flight profile: TX38DEP", "operating area: EAST MOA",
                                              "training route: VR-101"};
    for (const std::string &moved : dragged) {
        ASSERT_TRUE(left.Objects.count(moved)) << moved;
        EXPECT_NE(left.Objects.at(moved), original.Objects.at(moved)) << moved << " was not moved";
    }
    // The runway's first end went south-west on the screen.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(original.RunwayEnd1.c_str(), "%lf %lf", &x0, &y0), 2) << original.RunwayEnd1;
    ASSERT_EQ(std::sscanf(left.RunwayEnd1.c_str(), "%lf %lf", &x1, &y1), 2) << left.RunwayEnd1;
    EXPECT_LT(x1, x0);
    EXPECT_LT(y1, y0);
    // The route's middle point went south.
    ASSERT_EQ(std::sscanf(original.RoutePoint.c_str(), "%lf %lf", &x0, &y0), 2) << original.RoutePoint;
    ASSERT_EQ(std::sscanf(left.RoutePoint.c_str(), "%lf %lf", &x1, &y1), 2) << left.RoutePoint;
    EXPECT_LT(y1, y0);
    // The turn's end dragged back to 45 degrees (a pixel is about a fifth of a degree there), its
    // radius kept; the table dropped in the upper-left quadrant is fixed to that corner, whether
    // it shows left to the case's options.
    double angle0 = 0, radius0 = 0, angle1 = 0, radius1 = 0;
    ASSERT_EQ(std::sscanf(original.Turn.c_str(), "%lf %lf", &angle0, &radius0), 2) << original.Turn;
    ASSERT_EQ(std::sscanf(left.Turn.c_str(), "%lf %lf", &angle1, &radius1), 2) << left.Turn;
    EXPECT_EQ(angle0, 90);
    EXPECT_NEAR(angle1, 45, 0.5);
    EXPECT_EQ(radius1, radius0);
    EXPECT_EQ(original.TrackTable, "0 5");
    EXPECT_EQ(left.TrackTable, "0 2");
    // Nothing else of those kinds changed.
    for (const auto &[object, hash] : original.Objects) {
        if (std::find(dragged.begin(), dragged.end(), object) == dragged.end()) {
            EXPECT_TRUE(left.Objects.count(object) && left.Objects.at(object) == hash)
                << object << " changed";
        }
    }

    // Started again on the case (on the track, where it was left): nothing to read differently,
    // and the map shows the track with its table and the route where they were left.
    std::vector<std::string> again = Then(LaterStart, TrackShown("again-track"));
    // The route (M twice: the operating area, the route).
    again = Then(again, ListType('M', 2));
    again.insert(again.end(), {"wait 1000", "idle", "shot again"});
    const walktest::Outcome second = suite.Run(again);
    ASSERT_EQ(second.status, 0) << second.errors;
    const ReadCase reread = ReadSample(suite, file);
    EXPECT_EQ(reread.Objects, left.Objects);
    EXPECT_EQ(reread.Turn, left.Turn);
    EXPECT_EQ(reread.TrackTable, left.TrackTable);
    // The screenshots, for a person to compare.
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const std::string shot : {"left", "again", "left-track", "again-track"})
        fs::copy_file(suite.Shots() / (shot + ".png"),
                      fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-map-scenario-" + shot + ".png"),
                      fs::copy_options::overwrite_existing);
    for (const auto &[leftShot, againShot] :
         {std::pair<std::string, std::string>{"left", "again"}, {"left-track", "again-track"}}) {
        const walktest::Picture before = walktest::ReadPng((suite.Shots() / (leftShot + ".png")).string());
        const walktest::Picture after = walktest::ReadPng((suite.Shots() / (againShot + ".png")).string());
        EXPECT_LT(DifferingShare(before, after), 0.01) << againShot;
    }

    // Each drag undone whole: the objects are the sample's again.
    SuiteCopy undone;
    const walktest::Outcome undoing = undone.Run(Then(FirstStart, Drags(false)));
    ASSERT_EQ(undoing.status, 0) << undoing.errors;
    const ReadCase back = ReadSample(undone, undone.SampleCaseFile().string());
    EXPECT_EQ(back.Objects, original.Objects);
    EXPECT_EQ(back.Turn, original.Turn);
    EXPECT_EQ(back.TrackTable, original.TrackTable);
}

// The sample case with a hand-damaged link, in its XML form: the flight profile TX38DEP names a
// track that does not exist, which opens as stored (a table corner or a label choice beyond its
// list is a damaged field offered at its default, not opened as stored). Opened and closed, the
// case keeps its file's bytes; the profile's view draws without a failed assertion (which would
// end the editor) and its handles change nothing, so the file still keeps its bytes.
TEST(DravikMapScenario, HandDamagedValuesOpenAndDrawAndAreKept) {
    SuiteCopy suite;
    const std::string file = suite.SampleCaseFile().string();
    ASSERT_EQ(suite.Read("MapScenarioDamager.*", {{"DRAVIK_SESSION_CASE", file}}), "damaged\n");
    const std::string bytes = walktest::ReadText(file);
    ASSERT_NE(bytes.find("0012-1a48-0000-cd6f-03fa-1a08-d1eb-0969"), std::string::npos) << "not in XML form";
    const std::string damaged = suite.Read("MapScenarioDamageReader.*", {{"DRAVIK_SESSION_CASE", file}});
    EXPECT_EQ(damaged, "track missing\n");

    const FileBytes handEdited(file);
    const walktest::Outcome opened = suite.Run(Then(FirstStart, {"idle", "shot damaged-opened"}));
    ASSERT_EQ(opened.status, 0) << opened.errors;
    EXPECT_TRUE(handEdited.Kept());
    EXPECT_EQ(suite.Read("MapScenarioDamageReader.*", {{"DRAVIK_SESSION_CASE", file}}), damaged);

    // The runways (R twice: the radials, the runways).
    std::vector<std::string> script = ListType('R', 2);
    script.insert(script.end(), {"shot damaged-runways"});
    // The flight profiles (F twice): the profile on the missing track draws nothing, and a drag
    // where its label and point were moves nothing.
    script = Then(script, ListType('F', 2));
    script.insert(script.end(), {"click \"Dravik*\" 60 127", "idle", "shot damaged-profile",
                                 "drag \"Dravik*\" 783 206 900 348", "idle",
                                 "drag \"Dravik*\" 1615 151 1400 153", "idle", "key Escape", "idle"});
    const walktest::Outcome viewed = suite.Run(Then(LaterStart, script));
    EXPECT_EQ(viewed.status, 0) << viewed.errors;
    EXPECT_TRUE(handEdited.Kept());
    EXPECT_EQ(suite.Read("MapScenarioDamageReader.*", {{"DRAVIK_SESSION_CASE", file}}), damaged);
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const std::string shot : {"damaged-profile"})
        if (fs::exists(suite.Shots() / (shot + ".png")))
            fs::copy_file(suite.Shots() / (shot + ".png"),
                          fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + shot + ".png"),
                          fs::copy_options::overwrite_existing);
}

// Run by the test above: prints the damaged values of the case it names.
TEST(MapScenarioDamageReader, PrintsTheDamagedValues) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    const Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(KV_String("TX38DEP"), aCase);
    ASSERT_TRUE(profile);
    const std::string text = std::string("track ") +
                             (Dravik_GetFlightTrack(profile->GetFlightTrack(), aCase) ? "found" : "missing") +
                             "\n";
    walktest::WriteText(output, text);
}

namespace {

// The damages the run and grid scenarios below plant in the sample case, each by its name.
const std::map<std::string, std::function<void(Dravik_Case &)>> &RunGridDamages() {
    static const std::map<std::string, std::function<void(Dravik_Case &)>> damages = {
        // A metric number that names no metric.
        {"metric",
         [](Dravik_Case &aCase) {
             Dravik_GetRun(aCase)->SetNoiseMetric(static_cast<TESSAM_NoiseMetricType>(40));
         }},
        // The skip mark of a scenario the case does not have.
        {"skipped",
         [](Dravik_Case &aCase) {
             Dravik_Chunk_Run &run = *Dravik_GetRun(aCase);
             KV_Set<KV_UID> skipped;
             skipped.Add(KV_UID::GenerateUnique());
             run.SetManualScenariosToSkip(skipped);
             run.SetScenariosToRunSelectionMethod(Dravik_Chunk_Run::ScenariosToRunSelectionMethod_Manual);
         }},
        // A subgrid list that breaks the nesting rule (levels 1, 3, 1), with Orvat among the site's
        // models, without which subgrids are neither shown nor drawn.
        {"subgrids",
         [](Dravik_Case &aCase) {
             KV_Array<Dravik_Subgrid> subgrids;
             const int32_t levels[] = {1, 3, 1};
             subgrids.SetLength(3, Dravik_Subgrid());
             for (int32_t i = 0; i < 3; ++i) {
                 subgrids[i].SetNestLevelAsStored(levels[i]);
                 subgrids[i].SetOriginInParent(KV_Point<int32_t>(2, 2));
                 subgrids[i].SetNumPoints(KV_Point<int32_t>(5, 5));
             }
             Dravik_GetGrid(aCase)->SetSubgrids(subgrids);
             Dravik_NoiseModelIdSet models = Dravik_GetSite(aCase)->GetNoiseModels();
             models.Add(Dravik_NoiseModelId_Orvat);
             Dravik_GetSite(aCase)->SetNoiseModels(models);
         }},
        // A static profile facing 725 degrees.
        {"heading",
         [](Dravik_Case &aCase) { Dravik_GetStaticProfile(KV_String("TX38RUN90"), aCase)->SetHeading(725); }},
        // An elevation contour count of 0.
        {"levels",
         [](Dravik_Case &aCase) { Dravik_GetPlotOptions(aCase)->SetElevation_NumPrimaryContourLevels(0); }},
    };
    return damages;
}

// The sample case with the damages named, in its XML form.
void DamageRunOrGrid(const SuiteCopy &suite, const std::vector<std::string> &damages) {
    std::string names;
    for (const std::string &damage : damages)
        names += (names.empty() ? "" : " ") + damage;
    ASSERT_EQ(suite.Read("RunGridDamager.*", {{"DRAVIK_SESSION_CASE", suite.SampleCaseFile().string()},
                                              {"DRAVIK_SESSION_DAMAGE", names}}),
              "damaged\n");
}

} // namespace

// The sample case with a damaged run object (the skip mark of a scenario the case does not have),
// a subgrid list that breaks the nesting rule and an elevation contour count of 0: the run page and
// the grid page with its subgrids on the map open and draw without a failed assertion, and the
// values stay as stored.
TEST(DravikMapScenario, HandDamagedRunAndGridOpenAndDrawAndAreKept) {
    SuiteCopy suite;
    const std::string file = suite.SampleCaseFile().string();
    DamageRunOrGrid(suite, {"skipped", "subgrids", "levels"});
    const std::string damaged = suite.Read("RunGridDamageReader.*", {{"DRAVIK_SESSION_CASE", file}});
    EXPECT_EQ(damaged, "skipped 1\nsubgrids 1 3 1\nprimary levels 0\n");
    const FileBytes handEdited(file);
    const walktest::Outcome o =
        suite.Run(Then(FirstStart, {"key Alt+L", "key Shift+Tab", "key R", "key R", "key R", "key R", "idle",
                                    "shot damaged-run-view", "key Alt+L", "key Shift+Tab", "key G", "key G",
                                    "idle", "shot damaged-grid-view"}));
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    for (const std::string shot : {"damaged-run-view", "damaged-grid-view"})
        if (fs::exists(suite.Shots() / (shot + ".png")))
            fs::copy_file(suite.Shots() / (shot + ".png"),
                          fs::path(SONDREL_BINARY_DIR) / "demo" / ("dravik-" + shot + ".png"),
                          fs::copy_options::overwrite_existing);
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_TRUE(handEdited.Kept());
    EXPECT_EQ(suite.Read("RunGridDamageReader.*", {{"DRAVIK_SESSION_CASE", file}}), damaged);
}

// A run's metric number that names no metric cannot be read as stored: the sample case's open from
// "Starting Dravik" asks whether to open it with the metric at its default ("Damaged Dravik
// case"). Declined, the program goes on without the case and the file keeps its bytes. Taken, the
// case opens with the default metric and is marked changed, and the exit asks whether to save the
// repaired case over its file: left as it was, the file keeps its bytes; saved, it holds the
// metric's default and the rest of the case as it was.
TEST(DravikMapScenario, ARunMetricThatNamesNoMetricIsOfferedItsDefaultOnOpen) {
    SuiteCopy suite;
    DamageRunOrGrid(suite, {"metric"});
    const FileBytes handEdited(suite.SampleCaseFile());
    dravik_scenario::ExpectRepairDeclinedAtTheStart(
        suite.Run(
            dravik_scenario::RepairDeclinedAtTheStart({"expect window \"Welcome to Dravik\"", "key Enter"})),
        handEdited);

    const auto exitAnswering = [](const std::string &key) {
        return Then(dravik_scenario::RepairTakenAtTheStart({}),
                    {"close \"Dravik*\"", "expect window \"Repaired Case Not Saved\"", "key " + key});
    };
    const walktest::Outcome left = suite.Run(exitAnswering("Alt+L"));
    ASSERT_EQ(left.status, 0) << left.errors;
    EXPECT_TRUE(handEdited.Kept());

    const walktest::Outcome taken = suite.Run(exitAnswering("Alt+S"));
    ASSERT_EQ(taken.status, 0) << taken.errors;
    EXPECT_FALSE(handEdited.Kept());
    const std::string written =
        suite.Read("CheckedCaseReader.*", {{"DRAVIK_SESSION_CASE", suite.SampleCaseFile().string()}});
    EXPECT_NE(written.find("metric " + std::to_string(int(Dravik_Chunk_Run().GetNoiseMetric())) + "\n"),
              std::string::npos)
        << written;
}

// A static profile facing 725 degrees (its page holds headings of -360 to 360) is read as stored:
// the sample case opens from "Starting Dravik" and the file keeps its bytes; the case check names the
// profile, the field, the value and the limits, so no run starts, and the case saved after the check still
// holds the heading.
TEST(DravikMapScenario, AStaticProfileHeadingBeyondItsPageOpensAndIsNamedByTheCheck) {
    SuiteCopy suite;
    DamageRunOrGrid(suite, {"heading"});
    const std::string file = suite.SampleCaseFile().string();
    const FileBytes handEdited(file);
    const walktest::Outcome opened = suite.Run(FirstStart);
    ASSERT_EQ(opened.status, 0) << opened.errors;
    EXPECT_TRUE(handEdited.Kept());

    const walktest::Outcome checked =
        suite.Run(Then(LaterStart, {"key Ctrl+K", "idle", "key Ctrl+S", "idle"}));
    ASSERT_EQ(checked.status, 0) << checked.errors;
    const std::string saved = suite.Read("CheckedCaseReader.*", {{"DRAVIK_SESSION_CASE", file}});
    EXPECT_NE(saved.find("heading 725\n"), std::string::npos) << saved;
    EXPECT_NE(
        saved.find(
            "error The field \"Heading\" on the page of the static profile \"TX38RUN90\" holds the value "
            "725\xB0 east of magnetic north, outside the limits of its page: the value must be "
            "between -360 and 360\xB0 east of magnetic north.  Correct it on the page before "
            "running the case.\n"),
        std::string::npos)
        << saved;
}

// Run by the tests above: prints the run's metric, the static profile's heading and the case
// check's errors.
TEST(CheckedCaseReader, PrintsTheMetricTheHeadingAndTheCheckErrors) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::ostringstream text;
    text << "metric " << int(Dravik_GetRun(aCase)->GetNoiseMetric()) << "\n";
    text << "heading " << Dravik_GetStaticProfile(KV_String("TX38RUN90"), aCase)->GetHeading() << "\n";
    for (auto m = Dravik_GetMessages(aCase)->GetMessageSet().GetMessages(); m.IsValid(); m.Increment())
        if (m.Value().Category == Dravik_MessageCategory_Error)
            text << "error " << m.Value().Description.GetCharPtr() << "\n";
    walktest::WriteText(output, text.str());
}

// Run by the tests above: damages the case it names with the damages it names.
TEST(RunGridDamager, DamagesTheCaseNamedInItsEnvironment) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *damages = std::getenv("DRAVIK_SESSION_DAMAGE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !damages || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::istringstream names(damages);
    for (std::string damage; names >> damage;)
        RunGridDamages().at(damage)(aCase);
    Dravik_SaveCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase, Dravik_CaseFileFormat_XML);
    walktest::WriteText(output, "damaged\n");
}

// Run by the first test above: prints the damaged run, grid and plot option values.
TEST(RunGridDamageReader, PrintsTheDamagedValues) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    const Dravik_Chunk_Run &run = *Dravik_GetRun(aCase);
    std::string text = "skipped " +
                       std::to_string(KV_CountElements(run.GetManualScenariosToSkip().GetIterator())) +
                       "\nsubgrids";
    const KV_Array<Dravik_Subgrid> &subgrids = Dravik_GetGrid(aCase)->GetSubgrids();
    for (int32_t i = 0; i < subgrids.GetLength(); ++i)
        text += " " + std::to_string(subgrids[i].GetNestLevel());
    text += "\nprimary levels " +
            std::to_string(Dravik_GetPlotOptions(aCase)->GetElevation_NumPrimaryContourLevels()) + "\n";
    walktest::WriteText(output, text);
}

// The sample's contour levels hand-edited, in its XML form, to 65 and 200,000,000 (beyond the
// largest level the page accepts): the contours page shows them, and closing the window from it
// goes ahead with no refusal, the levels kept as stored (a stored value keeps nobody on a page).
// At the next start the levels typed as 65, 70 are taken and the case saved.
TEST(DravikMapScenario, HandDamagedContourLevelsAreShownAndKeptAsTheWindowCloses) {
    SuiteCopy suite;
    const std::string file = suite.SampleCaseFile().string();
    ASSERT_EQ(suite.Read("ContoursDamager.*", {{"DRAVIK_SESSION_CASE", file}}), "damaged\n");
    EXPECT_EQ(suite.Read("ContoursReader.*", {{"DRAVIK_SESSION_CASE", file}}), "levels 65 2e+08\n");
    const std::vector<std::string> toContours = {"key Alt+L", "key Shift+Tab", "key C", "idle"};
    std::vector<std::string> closing = toContours;
    closing.insert(closing.end(), {"shot damaged-contours", "close \"Dravik*\""});
    const walktest::Outcome closed = suite.Run(Then(FirstStart, closing));
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    if (fs::exists(suite.Shots() / "damaged-contours.png"))
        fs::copy_file(suite.Shots() / "damaged-contours.png",
                      fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik-damaged-contours.png",
                      fs::copy_options::overwrite_existing);
    ASSERT_EQ(closed.status, 0) << closed.errors;
    EXPECT_EQ(suite.Read("ContoursReader.*", {{"DRAVIK_SESSION_CASE", file}}), "levels 65 2e+08\n");

    // The next start may show the contours page again: from the scenarios, C twice (the case, then
    // the contours) reaches it whatever page was shown; Alt+V goes to the levels.
    const std::vector<std::string> script = {
        "key Alt+L", "key Shift+Tab", "key S",           "idle",    "key C", "idle", "key C", "idle",
        "key Alt+V", "key Ctrl+A",    "type \"65, 70\"", "key Tab", "idle"};
    const walktest::Outcome o = suite.Run(Then(LaterStart, script));
    ASSERT_EQ(o.status, 0) << o.errors;
    EXPECT_EQ(suite.Read("ContoursReader.*", {{"DRAVIK_SESSION_CASE", file}}), "levels 65 70\n");
}

// Run by the test above: stores levels beyond the page's range in the case it names.
TEST(ContoursDamager, DamagesTheCaseNamedInItsEnvironment) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    KV_Array<double> levels;
    levels.SetLength(2, 0.0);
    levels[0] = 65;
    levels[1] = 2e8;
    Dravik_GetContours(aCase)->SetContourLevels(levels);
    Dravik_SaveCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase, Dravik_CaseFileFormat_XML);
    walktest::WriteText(output, "damaged\n");
}

// Run by the test above: prints the contour levels of the case it names.
TEST(ContoursReader, PrintsTheLevels) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::string text = "levels";
    const KV_Array<double> &levels = Dravik_GetContours(aCase)->GetContourLevels();
    for (int32_t i = 0; i < levels.GetLength(); ++i) {
        char number[32];
        std::snprintf(number, sizeof number, " %g", levels[i]);
        text += number;
    }
    walktest::WriteText(output, text + "\n");
}

// Run by the test above from a copy of this program inside a suite copy: damages the case it names
// and writes it back in the XML form.
TEST(MapScenarioDamager, DamagesTheCaseNamedInItsEnvironment) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(KV_String("TX38DEP"), aCase);
    ASSERT_TRUE(profile);
    profile->SetFlightTrack(KV_UID::GenerateUnique());
    Dravik_SaveCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase, Dravik_CaseFileFormat_XML);
    walktest::WriteText(output, "damaged\n");
}

// Run by the test above from a copy of this program inside a suite copy: prints, for each kind
// the scenario drags, every object with the hash of its stored state, and the first runway's end.
TEST(MapScenarioReader, PrintsTheDraggedKinds) {
    const char *file = std::getenv("DRAVIK_SESSION_CASE");
    const char *output = std::getenv("DRAVIK_SESSION_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::string text;
    for (const auto &[kind, type] : DraggedKinds())
        for (auto it = aCase.GetChunksByTypeId(type()); it.IsValid(); it.Increment()) {
            KV_Hasher undo, list, full;
            it.Value().Chunk->Hash(undo, list, full);
            text += kind + ": " + it.Value().Chunk->GetInstanceName().GetCharPtr() + " #" +
                    full.GetHash().GetTextRepresentation().GetCharPtr() + "\n";
        }
    if (const Dravik_Chunk_MilitaryTrainingRoute *route =
            Dravik_GetMilitaryTrainingRoute(KV_String("VR-101"), aCase);
        route && route->GetSegments().GetLength() > 1) {
        char point[96];
        std::snprintf(point, sizeof point, "routepoint %.6f %.6f\n", route->GetSegments()[1].GetLocation().x,
                      route->GetSegments()[1].GetLocation().y);
        text += point;
    }
    if (const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(KV_String("DEP09"), aCase);
        track && track->GetPath().GetNumSegments() > 1) {
        const Dravik_PathSegment &turn = track->GetPath().GetSegment(1);
        char line[128];
        std::snprintf(line, sizeof line, "turn %.6f %.6f\ntracktable %d %d\n", turn.GetAngleToRight(),
                      turn.GetDistance(), int(track->GetLocalTrackTableOptions().Show),
                      int(track->GetLocalTrackTableOptions().Location));
        text += line;
    }
    auto runways = aCase.GetChunksByTypeId(Dravik_GetRunwayChunkTypeId());
    if (runways.IsValid()) {
        const auto *runway = static_cast<const Dravik_Chunk_Runway *>(runways.Value().Chunk);
        char end[96];
        std::snprintf(end, sizeof end, "end1 %.6f %.6f\n", runway->GetLocation_End1().x,
                      runway->GetLocation_End1().y);
        text += end;
    }
    walktest::WriteText(output, text);
}
