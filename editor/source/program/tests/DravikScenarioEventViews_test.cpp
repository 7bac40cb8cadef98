// A user's scenario with the contours, scenario, report and history event pages of the installed
// case editor, run on the headless display from a copy of the suite tree: on the sample case the
// contour levels are set, a scenario with two changes writes its modified case beside the case, a
// report is added and a history event recorded. After the program has ended and started again,
// every field reads back through the case model, the modified case holds the scenario's changes
// and the sample case keeps what the scenario deletes.
#include "DravikScenarioSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace dravik_scenario;

namespace {

const char *const SampleFolder = "Sample Case - Kestrel Field";

// The first start opens the sample case, which "Starting Dravik" preselects.
Script SampleCase() {
    return {"expect window \"Welcome to Dravik\"", "key Enter", "expect window \"Starting Dravik\"",
            "key Enter", "idle"};
}

// Coordinates are in the main window's client area (the screen less 38 rows).
Script EventViewsSession() {
    // The contours page (C three times in the type selector), its levels typed over
    Script s = Then(SampleCase(), ListType('C', 3));
    s = Then(s, {"key Alt+V", "key Ctrl+A", "type \"65, 70, 75\"", "key Tab", "idle"});
    // A scenario "Wet" added after the sample's baseline, with the changes "Delete Points of
    // Interest" and "Delete Targets" (the fourth and sixth entries of the change type list), its
    // modified case written beside the sample case
    s = Then(s, ListType('S', 3));
    s = Then(s, {"key Ctrl+A", "idle", "key Alt+N", "type \"Wet\"", "key Tab", "idle"});
    s = Then(s, {"click \"Dravik*\" 612 691", "expect window \"Select the type*\""});
    s = Then(s, Then(Times(3, "key Down"), {"key Enter", "idle"}));
    s = Then(s, {"click \"Dravik*\" 612 691", "expect window \"Select the type*\""});
    s = Then(s, Then(Times(5, "key Down"), {"key Enter", "idle"}));
    s = Then(s, {"answer save \"../cases/Sample Case - Kestrel Field/Wet.dravik\"",
                 "click \"Dravik*\" 682 811", "idle"});
    // A report added to the empty reports list (R three times: radials, receiver grid, reports)
    s = Then(s, ListType('R', 3));
    s = Then(s, {"key Ctrl+A", "idle"});
    // A history event (H), the user-defined kind, with its name and notes
    s = Then(s, ListType('H'));
    s = Then(s, {"key Ctrl+A", "idle", "click \"Dravik*\" 1437 576", "type \"Noise survey\"", "key Alt+O",
                 "type \"Levels checked\"", "key Tab", "idle"});
    return s;
}

fs::path SampleCaseFile(const SuiteCopy &suite) {
    return suite.Root() / "cases" / SampleFolder / "Kestrel Field.dravik";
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

struct Field {
    const char *What;
    std::string Stored, Expected;
};

// The last folder of a sequence: the one the session added.
std::string Last(const std::vector<std::string> &folders) {
    return folders.empty() ? std::string() : folders.back();
}

// The fields the session set, as the case model read them from the sample case's file.
void ExpectSessionFields(const std::string &xml, const fs::path &modifiedFile) {
    const std::string scenario = Named(Children(Section(xml, "Scenarios")), "Wet");
    const std::vector<std::string> actions = Children(Section(scenario, "Actions"));
    const std::vector<std::string> reports = Children(Section(xml, "Reports"));
    const std::string event = Last(Children(Section(xml, "HistoryEvents")));
    const std::vector<Field> fields = {
        {"scenario changes", std::to_string(actions.size()), "2"},
        // "Delete Points of Interest" and "Delete Targets"
        {"first change", actions.size() == 2 ? Item(actions[0], "TypeId") : "?", "3"},
        {"second change", actions.size() == 2 ? Item(actions[1], "TypeId") : "?", "20"},
        {"modified case file", Item(scenario, "ModifiedCaseSaveFileName"), modifiedFile.string()},
        {"reports", std::to_string(reports.size()), "1"},
        {"event type (user-defined)", Item(event, "EventType"), "0"},
        {"user event name", Item(event, "UserEventTypeName"), "Noise survey"},
        {"event notes", Item(event, "Notes"), "Levels checked"},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.Stored, f.Expected) << f.What;
    EXPECT_EQ(Values(Section(xml, "ContourLevels")), (std::vector<std::string>{"65", "70", "75"}));
}

} // namespace

TEST(DravikScenarioEventViews, EveryFieldReadsBackAfterTheNextStart) {
    SuiteCopy suite;
    const std::string original = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(original.empty());
    const walktest::Outcome run = suite.Run(EventViewsSession());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string first = suite.ReadCase(SampleCaseFile(suite));
    ASSERT_FALSE(first.empty());
    ExpectSessionFields(first, ModifiedCaseFile(suite));

    // The modified case holds the scenario's changes; the sample case keeps what they delete.
    const std::string modified = suite.ReadCase(ModifiedCaseFile(suite));
    ASSERT_FALSE(modified.empty());
    EXPECT_TRUE(Children(Section(modified, "PointsofInterest")).empty());
    EXPECT_TRUE(Children(Section(modified, "Targets")).empty());
    EXPECT_EQ(Values(Section(modified, "ContourLevels")), (std::vector<std::string>{"65", "70", "75"}));
    for (const char *kept : {"PointsofInterest", "Targets"}) {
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
