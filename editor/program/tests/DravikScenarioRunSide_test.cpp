// A user's scenario with the run side of the installed case editor, on the sample case, run on the
// headless display from a copy of the suite tree: the metric and the steps set on the run page, the
// case run to the messages page, which says it ran clean; then, with Orvat ticked, a subgrid
// added and dragged out on the map and a static profile's segment added by quick add, both undone
// and redone before the exit. Each start's result is read back through the case model, the run's
// files lie beside the case, and a later start that visits the pages leaves the case as it was.
#include "DravikScenarioSupport.h"

#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

// Coordinates are in the main window's client area (the screen less 38 rows).
//
// The run page (R four times: radials, receiver grid, reports, run): the metric CNEL (two entries
// above DNL in the sorted list), "Perform Only The Following Steps" with "Run Kaldo" unticked (the
// page scrolled to its end; the sample selects no gunnery model, so "Run Brisan" is not listed), then "Run
// Case" (Alt+R) to the messages page.
Script RunSession() {
    Script s = Then(SampleCase(), ListType('R', 4));
    s = Then(s, {"key Alt+N", "key Up", "key Up", "idle"});
    s = Then(s, {"wheel \"Dravik*\" 1300 900 -10", "idle", "wheel \"Dravik*\" 1300 900 -10", "idle",
                 "click \"Dravik*\" 627 904", "idle", "key Down", "key Enter", "idle",
                 "wheel \"Dravik*\" 1300 900 -10", "idle", "wheel \"Dravik*\" 1300 900 -10", "idle",
                 "wheel \"Dravik*\" 1300 900 -10", "idle"});
    s = Then(s, {"click \"Dravik*\" 518 871", "idle"});
    return Then(s, {"key Alt+R", "idle", "shot run-messages"});
}

// The site page (C, from the run or the static profile page), where the letters below start from.
Script ToTheSite() {
    return ListType('C');
}

// Orvat ticked on the site page, scrolled to the noise models, which the grid's subgrids need.
Script TickOrvat() {
    return Then(ToTheSite(),
                {"wheel \"Dravik*\" 1300 800 -4", "idle", "wheel \"Dravik*\" 1300 800 -4", "idle",
                 "wheel \"Dravik*\" 1300 800 -4", "idle", "click \"Dravik*\" 687 634", "idle"});
}

// From the site page, the grid page (G twice, after the groups): a subgrid added by the table's add button
// and its north-east corner dragged out on the map; then the static profile TX38RUN90 (S twice) with the
// quick add "d2 n1.2 t60" typed into its segments box. Three user actions.
Script SubgridAndStaticProfile() {
    Script s = Then(ListType('G', 2), {"key Tab", "key Down", "idle", "click \"Dravik*\" 655 729", "idle",
                                       "drag \"Dravik*\" 914 503 1055 358", "idle", "shot subgrid"});
    return Then(Then(s, ListType('S', 2)), {"click \"Dravik*\" 790 884", "idle", "type \"d2 n1.2 t60\"",
                                            "key Enter", "idle", "shot quick-add"});
}

Script Undo(int n) {
    Script s;
    for (int i = 0; i < n; ++i)
        s = Then(s, {"key Ctrl+Z", "idle"});
    return s;
}

Script Redo(int n) {
    Script s;
    for (int i = 0; i < n; ++i)
        s = Then(s, {"key Ctrl+Shift+Z", "idle"});
    return s;
}

// The run, grid and static profile pages, each visited once, from the static profile page where
// the case was left.
Script VisitThePages() {
    return Then(Then(Then(Then(ToTheSite(), ListType('R', 4)), ToTheSite()), ListType('G', 2)),
                ListType('S', 2));
}

std::string Run(const std::string &xml) {
    return Section(xml, "Run");
}

// The run settings the session chose: CNEL (metric 1), only the checked steps (method 1), with the
// bit of "Run Kaldo" (0x4) set in the mask of steps to skip.
std::vector<Field> RunFields(const std::string &xml) {
    return {{"metric", Item(Run(xml), "NoiseMetric"), "1"},
            {"steps method", Item(Run(xml), "StepsToRunSelectionMethod"), "1"},
            {"steps skipped (hexadecimal)", Item(Run(xml), "ManualStepsToSkip"), "4"}};
}

// The type of the page the case was left on: the view state's own view id, after those of its
// type selector's settings.
std::string ShownPageType(const std::string &xml) {
    const std::string state = Section(xml, "ViewState");
    const size_t last = state.rfind("<folder name='ViewId'>");
    return last == std::string::npos ? "(none)" : Item(state.substr(last), "ViewTypeId");
}

std::string XY(const std::string &folder) {
    return Item(folder, "X") + " " + Item(folder, "Y");
}

std::vector<std::string> Subgrids(const std::string &xml) {
    return Children(Section(Section(xml, "Grid"), "Subgrids"));
}

std::vector<std::string> Segments(const std::string &xml, const std::string &profile) {
    return Children(Section(Named(Children(Section(xml, "StaticProfiles")), profile), "Segments"));
}

// The site's model bits, in hexadecimal: Orvat (8) with the sample's Tessam, Rivvel and Kaldo
// gives f.
std::string Models(const std::string &xml) {
    return Item(Section(xml, "Case"), "NoiseModels");
}

} // namespace

TEST(DravikScenarioRunSide, RunSettingsSubgridAndStaticProfileReadBackAfterTheNextStart) {
    SuiteCopy suite;
    const fs::path file = SampleCaseFile(suite);
    const std::string original = suite.ReadCase(file);
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(Segments(original, "TX38RUN90").size(), 1u);
    ASSERT_TRUE(Subgrids(original).empty());

    // The run: its settings stored, its results on the messages page (a success without a warning:
    // every model the sample selects computes its metric), and the run's grid and contours beside
    // the case.
    const walktest::Outcome ran = suite.Run(RunSession());
    ASSERT_EQ(ran.status, 0) << ran.errors;
    const std::string afterRun = suite.ReadCase(file);
    ASSERT_FALSE(afterRun.empty());
    ExpectFields(RunFields(afterRun));
    const std::string messages = Section(afterRun, "Messages");
    EXPECT_NE(messages.find("Results of Running Case"), std::string::npos);
    EXPECT_NE(messages.find("No errors occurred while running this case"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("were not run"), std::string::npos) << messages;
    EXPECT_EQ(ShownPageType(afterRun), Dravik_GetMessagesChunkTypeId().GetTextRepresentation().GetCharPtr())
        << "the run did not end on its messages page";
    for (const char *written : {"Kestrel Field - Baseline.grd", "Kestrel Field - Baseline - Contours.shp"})
        EXPECT_TRUE(fs::exists(file.parent_path() / written)) << written;

    // The subgrid and the quick add undone before the exit: the case keeps neither, and keeps Orvat.
    const walktest::Outcome undone =
        suite.Run(Then(Then(Then(LastCase(), TickOrvat()), SubgridAndStaticProfile()), Undo(3)));
    ASSERT_EQ(undone.status, 0) << undone.errors;
    const std::string afterUndo = suite.ReadCase(file);
    ASSERT_FALSE(afterUndo.empty());
    EXPECT_TRUE(Subgrids(afterUndo).empty());
    EXPECT_EQ(Segments(afterUndo, "TX38RUN90").size(), 1u);
    EXPECT_EQ(Models(afterUndo), "f");

    // Both again, undone and redone before the exit: the case keeps both.
    const walktest::Outcome redone = suite.Run(
        Then(Then(Then(Then(LastCase(), ToTheSite()), SubgridAndStaticProfile()), Undo(3)), Redo(3)));
    ASSERT_EQ(redone.status, 0) << redone.errors;
    const std::string afterRedo = suite.ReadCase(file);
    ASSERT_FALSE(afterRedo.empty());
    ExpectFields(RunFields(afterRedo));
    const std::vector<std::string> subgrids = Subgrids(afterRedo);
    ASSERT_EQ(subgrids.size(), 1u);
    ExpectFields({{"subgrid nest level", Item(subgrids[0], "NestLevel"), "1"},
                  {"subgrid origin", XY(Section(subgrids[0], "OriginInParent")), "1 1"},
                  {"subgrid points", XY(Section(subgrids[0], "NumPoints")), "21 23"}});
    const std::vector<std::string> segments = Segments(afterRedo, "TX38RUN90");
    ASSERT_EQ(segments.size(), 2u);
    ExpectFields(
        {{"added segment's day operations", Rounded(Item(segments[1], "NumOperations_Day")), "2"},
         {"added segment's night operations", Rounded(Item(segments[1], "NumOperations_Night")), "1.2"},
         {"added segment's duration", Rounded(Item(segments[1], "Duration")), "60"}});

    // Started again, the pages load and write back what they show: nothing changes.
    const walktest::Outcome again = suite.Run(Then(LastCase(), VisitThePages()));
    ASSERT_EQ(again.status, 0) << again.errors;
    const std::string afterVisit = suite.ReadCase(file);
    EXPECT_TRUE(SameLines(WithoutSessionState(afterVisit), WithoutSessionState(afterRedo)));
    EXPECT_TRUE(suite.FailedAssertions().empty());

    // The shots of the run and the subgrid, for a person to look at.
    const fs::path demo = fs::path(SONDREL_BINARY_DIR) / "demo" / "dravik";
    fs::create_directories(demo);
    for (const std::string shot : {"run-messages", "subgrid", "quick-add"})
        fs::copy_file(suite.Shots() / (shot + ".png"), demo / ("run-side-" + shot + ".png"),
                      fs::copy_options::overwrite_existing);
}
