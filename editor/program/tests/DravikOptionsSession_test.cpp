// A user's session with the option dialogs in the installed case editor, run on the headless
// display from a copy of the suite tree: on the sample case the short distance is set to m, the
// flight profile labels are switched off, every waypoint is shown on all maps, and the first point
// of a profile gets a label 12.5 mm from it at 45 degrees; after the program has ended, the case
// file it left holds every change.
#include "WalkthroughTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Waypoint.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> Session = {
    "expect window \"Welcome to Dravik\"",
    "key Enter",
    "expect window \"Starting Dravik\"",
    "key Enter",
    "idle",
    "key Ctrl+O",
    "idle",
    "key Down",
    "wait 500",
    "idle",
    "key Tab",
    "key Tab",
    "key Up",
    "idle",
    // The page tree (Alt+O) from "Units" down to "Flight Profile Style"; the tree lists a page for
    // each kind of the case's noise models, so the rows counted are the sample case's.
    "key Alt+O",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "wait 500",
    "idle",
    "key Tab",
    "key Space",
    "idle",
    // and on to "Show Waypoints"
    "key Alt+O",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "key Down",
    "wait 500",
    "idle",
    "key Tab",
    "key Down",
    "idle",
    "key Enter",
    "idle",
    "key Alt+L",
    "key Shift+Tab",
    "key F",
    "key F",
    "idle",
    "key Tab",
    "key Down",
    "idle",
    "key Ctrl+N",
    "idle",
    "key Down",
    "wait 500",
    "idle",
    "key Tab",
    "idle",
    "key Alt+Space",
    "idle",
    "key Down",
    "key Tab",
    "type \"12.5\"",
    "key Tab",
    "type \"45\"",
    "idle",
    "key Enter",
    "idle",
    "key Alt+O",
    "key Enter",
    "idle",
};

// The user's copy of the sample case, which the first start makes in the run's own data folder
// and opens.
std::string SampleCaseFile(const fs::path &data) {
    return (data / "sondrel" / "Sample Case - Kestrel Field" / "Kestrel Field.dravik").string();
}

} // namespace

TEST(DravikOptionsSession, TheCaseFileKeepsEveryChangeOfTheDialogs) {
    walktest::TempFolder folder;
    const fs::path suite = fs::path(folder.Path()) / "suite";
    fs::copy(SONDREL_SUITE_DIR, suite, fs::copy_options::recursive);
    std::string script;
    for (const std::string &line : Session)
        script += line + "\n";
    walktest::WriteText(folder / "script.txt", script);
    const fs::path before = fs::current_path();
    fs::current_path(suite / "dravik");
    const walktest::Outcome run =
        walktest::RunProgram((suite / "dravik" / "dravik").string(),
                             {{"SONDREL_DISPLAY", "headless"},
                              {"SONDREL_WALKTHROUGH", folder / "script.txt"},
                              // Settings of the run's own, so that it starts as a first start.
                              {"XDG_CONFIG_HOME", folder / "config"},
                              {"XDG_STATE_HOME", folder / "state"},
                              {"XDG_DATA_HOME", folder / "data"}},
                             folder);
    fs::current_path(before);
    ASSERT_EQ(run.status, 0) << run.errors;

    // The case model finds the suite's aircraft data beside the program that reads: a copy of this
    // test program inside the suite copy reads the case (the test "OptionsCaseReader" below).
    const fs::path reader = suite / "dravik" / "options-case-reader";
    fs::copy_file(fs::read_symlink("/proc/self/exe"), reader);
    const std::string out = folder / "case.txt";
    const walktest::Outcome read =
        walktest::RunProgram(reader.string(),
                             {{"DRAVIK_OPTIONS_READ_CASE", SampleCaseFile(folder / "data")},
                              {"DRAVIK_OPTIONS_READ_CASE_OUTPUT", out},
                              {"GTEST_FILTER", "OptionsCaseReader.*"}},
                             folder);
    ASSERT_EQ(read.status, 0) << read.output << read.errors;
    EXPECT_EQ(walktest::ReadText(out), "short distance m\n"
                                       "profile labels false\n"
                                       "waypoints method 0\n"
                                       "TX38ARR last point 1 12.5 45\n");
}

// Run by the test above from a copy of this program inside a suite copy: prints what it read.
TEST(OptionsCaseReader, PrintsTheFieldsTheSessionChanged) {
    const char *file = std::getenv("DRAVIK_OPTIONS_READ_CASE");
    const char *output = std::getenv("DRAVIK_OPTIONS_READ_CASE_OUTPUT");
    if (!file || !output)
        GTEST_SKIP() << "run by the session test on the case it names";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    std::ostringstream text;
    text << "short distance "
         << Dravik_GetMetrics(aCase)->GetUnits_ShortDistance().GetDefaultUnitsName().GetCharPtr() << "\n";
    const Dravik_Chunk_PlotOptions &plot = *Dravik_GetPlotOptions(aCase);
    text << "profile labels " << (plot.GetFlightProfiles_ShowLabels() ? "true" : "false") << "\n";
    text << "waypoints method "
         << plot.GetMapAnnotationsFilterOptions(Dravik_GetWaypointChunkTypeId()).GetFilterMethod() << "\n";
    for (auto it = aCase.GetChunksByTypeId(Dravik_GetFlightProfileChunkTypeId()); it.IsValid();
         it.Increment()) {
        const auto *profile = static_cast<const Dravik_Chunk_FlightProfile *>(it.Value().Chunk);
        if (profile->GetInstanceName() != "TX38ARR" || profile->GetSegments().GetNumElements() == 0)
            continue;
        const Dravik_FlightProfileSegment &last =
            profile->GetSegments()[profile->GetSegments().GetNumElements() - 1];
        text << "TX38ARR last point " << last.GetLabelLocation() << " "
             << last.GetManualLabelLocation_Distance() << " " << last.GetManualLabelLocation_Direction()
             << "\n";
    }
    walktest::WriteText(output, text.str());
}
