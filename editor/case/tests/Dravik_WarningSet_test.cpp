// The warnings of an import: each text once, and the report dialog that shows them on the
// headless display.

#include "../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_WarningSet.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
// Both objects sit at namespace scope because the steps handed to RunProgramHere are lambdas that
// capture nothing.
std::vector<std::string> Notes;
Dravik_WarningSet Warnings;
} // namespace

TEST(WarningSet, KeepsEachTextOnceInTheOrderFirstAdded) {
    Dravik_WarningSet set;
    EXPECT_FALSE(set.AreWarnings());
    // Asking an empty set for its messages throws, so a caller has to ask AreWarnings first.
    EXPECT_THROW(set.GetWarningMessages(), KV_Exception);
    // The comparison is case-sensitive: of these three texts the second differs from the first by
    // one letter and is kept, the third repeats the first and is dropped, which leaves 2.
    for (const char *w : {"Runway 9 has no width.", "runway 9 has no width.", "Runway 9 has no width."})
        set.AddWarning(w);
    EXPECT_EQ(KV_CountElements(set.GetWarningMessages()), 2);
    EXPECT_EQ(std::string(set.GetReportText("importing the case").GetCharPtr()),
              "Please note the following warnings that occurred while\nimporting the case.\n\n"
              "\n\nRunway 9 has no width.\n\n\nrunway 9 has no width.\n");
}

TEST(WarningSet, DisplayShowsOneReportAndClosingItIsNoError) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    Warnings.AddWarning("Track T1 refers to an unknown runway; it was linked to none.");
    Warnings.AddWarning("Profile P2 has no segments.");
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            return new PlacingRecorder;
        },
        {[] {
             // DisplayWarnings returns once the report is closed, so it is started through
             // RunLater and the following steps can run while it is open. "closed" is therefore
             // noted after "dialog".
             RunLater([] {
                 Warnings.DisplayWarnings("importing objects from a noise case file");
                 Notes.push_back("closed");
                 KeepGoing();
             });
         },
         [] {
             KVF_DialogBox *front = FrontDialog();
             Notes.push_back(front ? "dialog" : "none");
             std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             W32SI_SaveScreenPng(
                 (std::string(SONDREL_BINARY_DIR) + "/demo/dravik-import-warnings.png").c_str(), nullptr);
             KeepGoing();
         },
         [] { TypeKeyAndGoOn(VK_ESCAPE); },
         [] {
             // An empty set must return without opening a report, since no step follows that would
             // close one.
             Dravik_WarningSet().DisplayWarnings("doing nothing");
             Notes.push_back("nothing shown");
             KeepGoing();
         }});
    EXPECT_EQ(Joined(Notes), "dialog closed nothing shown");
}
