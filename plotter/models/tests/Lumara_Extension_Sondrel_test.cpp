// The noise-model link's pieces: the area rounded to the grid spacing, the route input rewritten
// for a point and for a grid, the models a grid's PROG section names, Orvat's program moved into its
// "bin" folder, the settings in the configuration store, the check that a program exists, a model
// started from its argument vector in its own folder, and the point reports merged into a grid's
// point features.

#include "LumaraSondrelCaseTestSupport.h"
#include "LumaraTestSupport.h"

#include "KVGISxKVF_GISPictureGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_FileUtils.h"
#include "KV_Registry.h"
#include "Lumara_Extension_Sondrel.h"
#include "Lumara_Picture.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"
#include "TESSAM_ModelRunFolder.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace lumara_test;
namespace fs = std::filesystem;

// Turns the outcome of a call into one string that a test can compare: "name|description" of the
// KV_Exception it throws, or "no error" when it returns normally. Exceptions of other types pass
// through and fail the test. Callers compare the whole string when the text is fixed, or its start
// when the tail may vary.
std::string Failure(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    return "no error";
}

// The rows fix how ties fall. An origin half a spacing past a multiple goes up (1250 to 1500, -750
// to -500), while an extent exactly half way goes down (1250 to 1000) and one foot more goes up
// (1251 to 1500). An extent never ends below two spacings here: 740 and 0 both become 1000. With
// the odd spacing 5, an origin of 7 goes up to 10 and an extent of 12 goes down to 10, which fits
// a half spacing cut to the whole number 2.
TEST(Lumara_Extension_Sondrel, CleanGridDimensionRoundsToTheSpacing) {
    struct Case {
        double Origin, Extent;
        int32_t Spacing;
        double CleanOrigin, CleanExtent;
    };
    const std::vector<Case> cases = {
        {1249, 740, 500, 1000, 1000},
        {1250, 1250, 500, 1500, 1000},
        {-750, 1251, 500, -500, 1500},
        {0, 0, 500, 0, 1000},
        {7, 12, 5, 10, 10},
        {-1, 2600, 500, 0, 2500},
    };
    for (const Case &c : cases) {
        // CleanGridDimension changes both arguments in place, so it gets copies and the row keeps
        // its inputs for the failure message.
        double origin = c.Origin, extent = c.Extent;
        CleanGridDimension(origin, extent, c.Spacing);
        EXPECT_EQ(origin, c.CleanOrigin) << c.Origin << " at " << c.Spacing;
        EXPECT_EQ(extent, c.CleanExtent) << c.Extent << " at " << c.Spacing;
    }
}

// Both "Calculate" switches start as NO so that a rewrite that turns them on can be seen. The grid
// lines agree with each other: 10000 ft at 21 points is a spacing of 500. A comment line stands
// between the count and the three points, so the rewrite has to step over it to find them.
const char RouteInput[] = "Title = Example\n"
                          "Calculate Grid            = NO\n"
                          "Calculate Specific Points = NO\n"
                          "Grid Left X (ft)  = -5000\n"
                          "Grid Right X (ft) = 5000\n"
                          "Grid Lower Y (ft) = -5000\n"
                          "Grid Upper Y (ft) = 5000\n"
                          "Num X Grid Points = 21\n"
                          "Num Y Grid Points = 21\n"
                          "Number of Specific Calculation Points = 3\n"
                          "# name  x  y\n"
                          "  \"A\"    100  200\n"
                          "  \"B\"    300  400\n"
                          "  \"C\"    500  600\n"
                          "End of points\n";

// A point run turns both switches on, sets the count to 1 and puts one "P1" line where the three
// old point lines were. The grid bounds, the comment line and the text after the points have to
// come through unchanged. The whole text is compared, so a change to any other line fails too.
TEST(Lumara_Extension_Sondrel, RouteInputForAPoint) {
    const std::string out = Str(
        ModifyINXFileForPointOfInterestRun(RouteInput, KV_Point<double>(1250.5, -300), "base - Rivvel.inx"));
    EXPECT_EQ(out, "Title = Example\n"
                   "Calculate Grid            = YES\n"
                   "Calculate Specific Points = YES\n"
                   "Grid Left X (ft)  = -5000\n"
                   "Grid Right X (ft) = 5000\n"
                   "Grid Lower Y (ft) = -5000\n"
                   "Grid Upper Y (ft) = 5000\n"
                   "Num X Grid Points = 21\n"
                   "Num Y Grid Points = 21\n"
                   "Number of Specific Calculation Points = 1\n"
                   "# name  x  y\n"
                   "  \"P1\"    1250.5  -300\n"
                   "End of points\n");

    // No points announced: the new point goes before the first line that is not a comment.
    EXPECT_EQ(Str(ModifyINXFileForPointOfInterestRun("Number of Specific Calculation Points = 0\n\nEnd\n",
                                                     KV_Point<double>(1, 2), "r.inx")),
              "Number of Specific Calculation Points = 1\n\n  \"P1\"    1  2\nEnd\n");

    // A file that ends before its announced points, or right after its count line, is refused.
    for (const char *text :
         {"Number of Specific Calculation Points = 3\n  \"A\" 1 2\n",
          "Number of Specific Calculation Points = 2\n", "Number of Specific Calculation Points = x\n"}) {
        // The third text has a count that is not a number and must fail in the same way as the two
        // short files. The last argument is the file name the message shows the user, which is why
        // a full path is passed here.
        const std::string failure = Failure([&] {
            ModifyINXFileForPointOfInterestRun(text, KV_Point<double>(1, 2), "/cases/base - Rivvel.inx");
        });
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The rest of the message, which may differ between the three texts,
        // is left open.
        EXPECT_EQ(
            failure.rfind("Error in route input file|The route input file \"/cases/base - Rivvel.inx\"", 0),
            0u)
            << failure;
    }
}

TEST(Lumara_Extension_Sondrel, RouteInputForAGrid) {
    // The rectangle is left, lower, width and height, while the file wants edges and point counts.
    // Right is 1000 + 1000 = 2000 and upper is -500 + 1500 = 1000. Points sit on both edges, so
    // the counts are 1000 / 500 + 1 = 3 and 1500 / 500 + 1 = 4.
    const std::string out =
        Str(ModifyINXFileForGridRun(RouteInput, KV_Rectangle<double>(1000, -500, 1000, 1500), 500));
    // Unlike a point run, a grid run keeps the specific points and their count of 3, though it
    // also turns their switch on.
    EXPECT_EQ(out, "Title = Example\n"
                   "Calculate Grid            = YES\n"
                   "Calculate Specific Points = YES\n"
                   "Grid Left X (ft)  = 1000\n"
                   "Grid Right X (ft) = 2000\n"
                   "Grid Lower Y (ft) = -500\n"
                   "Grid Upper Y (ft) = 1000\n"
                   "Num X Grid Points = 3\n"
                   "Num Y Grid Points = 4\n"
                   "Number of Specific Calculation Points = 3\n"
                   "# name  x  y\n"
                   "  \"A\"    100  200\n"
                   "  \"B\"    300  400\n"
                   "  \"C\"    500  600\n"
                   "End of points\n");
}

// Builds the smallest tree that VerifyProgs can look at: a PROG section under a SORC section. A
// null name leaves both out, which lets a test tell a missing section from one whose name is
// blank.
SRBGF_SectionTree TreeWithProg(const char *prog) {
    SRBGF_SectionTree tree;
    if (prog) {
        auto *sorc = new SRBGF_Section_SORC;
        sorc->AddAsLastChild(new SRBGF_Section_PROG(prog, "", 0));
        tree.AddBeforeENDFSection(sorc);
    }
    return tree;
}

// A backslash separates the models in a PROG name. The result keeps their order and their repeats,
// so "TESSAM\TESSAM" gives Tessam twice.
TEST(Lumara_Extension_Sondrel, ModelsNamedByTheGrid) {
    using T = std::vector<NoiseModelProgramType>;
    struct Case {
        const char *Prog;
        T Types;
    };
    // Letter case does not matter, and neither do blanks around the whole name, as " ORVAT "
    // shows.
    const std::vector<Case> known = {
        {"TESSAM", {NoiseModelProgram_Tessam}},
        {"RIVVEL", {NoiseModelProgram_Rivvel}},
        {" ORVAT ", {NoiseModelProgram_Orvat}},
        {"TESSAM\\RIVVEL", {NoiseModelProgram_Tessam, NoiseModelProgram_Rivvel}},
        {"tessam\\rivvel", {NoiseModelProgram_Tessam, NoiseModelProgram_Rivvel}},
        {"TESSAM\\TESSAM", {NoiseModelProgram_Tessam, NoiseModelProgram_Tessam}},
    };
    for (const Case &c : known)
        EXPECT_EQ(VerifyProgs(TreeWithProg(c.Prog), "Grid Computation"), c.Types) << c.Prog;

    struct Refused {
        const char *Prog;
        std::string Start;
    };
    const std::vector<Refused> refused = {
        {nullptr,
         "Error using Grid Computation mouse tool|The source of the grid currently being displayed cannot "
         "be determined.\n\nIn order for the Grid Computation mouse tool to function"},
        {"   ",
         "Error using Grid Computation mouse tool|The source of the grid currently being displayed cannot be "
         "determined."},
        {"TESSAM \\ RIVVEL",
         "Error using Grid Computation mouse tool|The grid currently being displayed was created "
         "by TESSAM \\ RIVVEL."},
        {"TESSAM\\INM",
         "Error using Grid Computation mouse tool|The grid currently being displayed was created by "
         "TESSAM\\INM."},
    };
    for (const Refused &r : refused) {
        const std::string failure = Failure([&] { VerifyProgs(TreeWithProg(r.Prog), "Grid Computation"); });
        EXPECT_EQ(failure.rfind(r.Start, 0), 0u) << failure;
        // Every refusal must also carry the list of supported sources, whose entries start with
        // this indent and dash.
        EXPECT_NE(failure.find("\n\n    - SONDREL"), std::string::npos) << failure;
    }
}

// The "bin" folder is put in with the kind of slash the stored path already uses, with or without
// ".exe". A path that already has it stays as it is, so applying the move again does no harm. The
// match respects letter case: the path in capitals comes back unchanged.
TEST(Lumara_Extension_Sondrel, OrvatMovesIntoItsBinFolder) {
    struct Case {
        const char *Stored, *Used;
    };
    const std::vector<Case> cases = {
        {"d:\\models\\orvat\\orvat.exe", "d:\\models\\orvat\\bin\\orvat.exe"},
        {"c:/sondrel/orvat/orvat.exe", "c:/sondrel/orvat/bin/orvat.exe"},
        {"/opt/sondrel/orvat/orvat", "/opt/sondrel/orvat/bin/orvat"},
        {"D:\\MODELS\\ORVAT\\ORVAT.EXE", "D:\\MODELS\\ORVAT\\ORVAT.EXE"},
        {"d:\\models\\orvat\\bin\\orvat.exe", "d:\\models\\orvat\\bin\\orvat.exe"},
        {"/opt/sondrel/orvat/bin/orvat", "/opt/sondrel/orvat/bin/orvat"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(Lumara_Sondrel_MoveOrvatIntoBinFolder(c.Stored)), c.Used) << c.Stored;
}

TEST(Lumara_Extension_Sondrel, SettingsAndTheProgramCheck) {
    EnsureFrameworkInitialized();
    KV_RegistryFolder *folder = Lumara_Sondrel_GetConfigurationFolder();
    // The store is emptied first so that the load below finds no saved values and has to fall back
    // on the defaults.
    folder->DeleteAll();
    // The defaults are the suite tree's programs beside the plotter's folder.
    const std::string tessam = Str(Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Tessam).GetPathName());
    // 14 is the length of "/tessam/tessam", so this compares the end of the path whatever folder
    // the suite tree is in.
    EXPECT_EQ(tessam.substr(tessam.size() - 14), "/tessam/tessam") << tessam;
    EXPECT_NE(
        Str(Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Orvat).GetPathName()).find("/orvat/bin/orvat"),
        std::string::npos);
    Lumara_Sondrel_LoadOptionsFromAppRegistry();
    EXPECT_EQ(Lumara_Sondrel_GridSpacingInFeet(), 500);
    // These values go straight into the store, past the settings in memory. They count only after
    // the next load, which is what the following check relies on.
    KV_SetInt32(folder, "GridSpacingInFeet", 250);
    KV_SetFileName(folder, "SondrelProgram", KV_FileName("/nowhere/tessam"));
    Lumara_Sondrel_LoadOptionsFromAppRegistry();
    EXPECT_EQ(Lumara_Sondrel_GridSpacingInFeet(), 250);
    // The whole message is compared, because it has to name the path that was looked for and tell
    // the user where to set it.
    EXPECT_EQ(
        Failure([] { VerifyProgramExists(NoiseModelProgram_Tessam); }),
        "Error running Tessam|An error occurred while running Tessam.  The Tessam executable file "
        "'/nowhere/tessam' could not be found.\n\nPlease set the location of the Tessam program.  Choose "
        "\"Application Options\" from the \"Options\" menu, go to the \"Extensions\" page of the \"Lumara "
        "Application Options\" dialog box, and press the \"Properties\" button next to the SONDREL "
        "extension.");
    // The accessor returns a reference, so this assignment changes the setting in memory. The
    // store still holds 250 until the save.
    Lumara_Sondrel_GridSpacingInFeet() = 750;
    Lumara_Sondrel_SaveOptionsToAppRegistry();
    EXPECT_EQ(KV_GetInt32(folder, "GridSpacingInFeet", 0), 750);
    EXPECT_EQ(Str(KV_GetFileName(folder, "SondrelProgram", KV_FileName()).GetPathName()), "/nowhere/tessam");
    // The store was emptied and this test wrote neither of these keys, so their presence shows
    // that a save writes all three programs and not just the changed one.
    EXPECT_TRUE(folder->DoesExist("RivvelProgram"));
    EXPECT_TRUE(folder->DoesExist("OrvatProgram"));
    // The store and the settings in memory outlive this test. Both are put back so that later
    // tests do not meet the path "/nowhere/tessam" or a spacing of 750.
    folder->DeleteAll();
    Lumara_Sondrel_TessamProgram() = Lumara_Sondrel_DefaultProgram(NoiseModelProgram_Tessam);
    Lumara_Sondrel_GridSpacingInFeet() = 500;
}

// A small shell script stands in for Rivvel and records what it was given: its working folder,
// then each argument in brackets on a line of its own. The blank in "models dir" would break a
// start that went through an unquoted command line. The exit code 3 shows that the model's own
// code is returned and does not raise an exception at this level.
TEST(Lumara_Extension_Sondrel, ModelRunsInItsOwnFolderFromItsArguments) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    fs::create_directories(folder.Path("models dir/rivvel"));
    const std::string program = folder.Path("models dir/rivvel/rivvel");
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before it is made executable and started.
    std::ofstream(program) << "#!/bin/sh\n"
                              "pwd > seen.txt\n"
                              "for a in \"$@\"; do echo \"[$a]\" >> seen.txt; done\n"
                              "echo 'Total Running Time 1 s' > templmra.txt\n"
                              "exit 3\n";
    fs::permissions(program, fs::perms::owner_all);
    // The program setting is shared by the whole test program. It is saved here and put back on
    // the last line of the test.
    const KV_FileName saved = Lumara_Sondrel_RivvelProgram();
    Lumara_Sondrel_RivvelProgram() = folder.File("models dir/rivvel/rivvel");
    const std::string before = Str(KV_FileUtils::GetCurrentDirectoryA());
    EXPECT_EQ(Lumara_Sondrel_RunModelProgram(NoiseModelProgram_Rivvel, "templmra.inx"), 3);
    // The model sees its own folder as the current one, yet the caller's current folder must not
    // have moved.
    EXPECT_EQ(Str(KV_FileUtils::GetCurrentDirectoryA()), before);
    std::ifstream seen(folder.Path("models dir/rivvel/seen.txt"));
    std::string cwd, arg, extra;
    std::getline(seen, cwd);
    std::getline(seen, arg);
    // Compared as paths and not as text, since the script's folder comes from "pwd" and the
    // expected one from the test.
    EXPECT_EQ(fs::path(cwd), fs::path(folder.Path("models dir/rivvel")));
    EXPECT_EQ(arg, "[templmra.inx]");
    // A third line would mean a second argument. Its absence shows that the input file name was
    // passed whole and alone.
    EXPECT_FALSE(std::getline(seen, extra));
    // The log holds the completion marker: accepted without a dialog.
    EXPECT_NO_THROW(
        CheckLogFileForErrors(folder.File("models dir/rivvel/templmra.txt"), NoiseModelProgram_Rivvel));
    // The script never writes "none.txt", so this covers a model that ends without leaving a log.
    // The message gives the log's full path.
    EXPECT_EQ(Failure([&] {
                  CheckLogFileForErrors(folder.File("models dir/rivvel/none.txt"), NoiseModelProgram_Rivvel);
              }),
              "Error running Rivvel|An error occurred while running Rivvel.  The log file '" +
                  folder.Program("models dir/rivvel/none.txt") + "' was not created.");

    // While the run holds a run folder of the program's folder, the model runs there instead, and
    // what it writes stays there.
    fs::remove(folder.Path("models dir/rivvel/seen.txt"));
    {
        // Declared before the held folder, and therefore destroyed after it, so the place for run
        // folders is still set up when the held folder goes.
        const lumara_sondrel_test::RunsFolderScope runs(folder.Path("runs"));
        // The run below is not handed this object; that it is alive is what sends the model to the
        // run folder. It has to stay in scope until the checks have read the files there.
        const TESSAM_ModelRunFolder held(Lumara_Sondrel_SuiteFolder(),
                                         KV_String(folder.Program("models dir/rivvel").c_str()), "templmra");
        EXPECT_EQ(Lumara_Sondrel_RunModelProgram(NoiseModelProgram_Rivvel, "templmra.inx"), 3);
        const std::string runFolder = sondrel_test::SystemText(Str(held.GetFolder()));
        std::ifstream seenInRun(runFolder + "seen.txt");
        // If the script had not written here, this read would fail and leave the first run's
        // folder in the string, and the comparison below would still fail.
        std::getline(seenInRun, cwd);
        // The run folder's name ends in a separator, as the file names joined to it show, while
        // "pwd" prints none. Taking the parent path drops the separator: "/a/b/" becomes "/a/b".
        EXPECT_EQ(fs::path(cwd), fs::path(runFolder).parent_path());
        EXPECT_TRUE(fs::exists(runFolder + "templmra.txt"));
    }
    // The first run's copy was deleted before the block, so a file here could only come from the
    // second run. The log "templmra.txt" would prove nothing, as the first run left one in this
    // folder.
    EXPECT_FALSE(fs::exists(folder.Path("models dir/rivvel/seen.txt")));
    Lumara_Sondrel_RivvelProgram() = saved;
}

// Adds a point feature with an optional short name (DESS) and long name (DESL). Null leaves the
// section out, while an empty or blank string adds one with nothing useful in it; the merge has to
// cope with both. All features share the location 1, 2, so position cannot tell them apart. The
// returned pointer is for looking at the feature while the tree lives.
SRBGF_Section_PNTS *AddPoint(SRBGF_SectionTree &tree, const char *category, const char *dess,
                             const char *desl) {
    auto *point = new SRBGF_Section_PNTS(category, KV_Point<double>(1, 2));
    if (dess)
        point->AddAsLastChild(new SRBGF_Section_DESS(dess));
    if (desl)
        point->AddAsLastChild(new SRBGF_Section_DESL(desl));
    tree.AddBeforeENDFSection(point);
    return point;
}

// Sets no location, so a merge can pair these points with features by their names alone. The
// flight value doubles as a mark to search for in the report text.
TESSAM_PointOfInterest MakePoint(const char *id, const char *description, double value) {
    TESSAM_PointOfInterest p;
    p.SetID(id);
    p.SetDescription(description);
    p.SetFlightValue(value);
    return p;
}

std::string ReportOf(const SRBGF_Section_PNTS *point) {
    return Str(SRBGF_SectionUtil_GetStringAttribute(*point, "Report", "<none>"));
}

// The report on a point the point tool added says when the plot will not draw it, and where in
// the plot's options points of interest are shown, in lines that a narrow screen shows whole.
TEST(Lumara_Extension_Sondrel, TheNewPointsReportSaysWhenThePlotHidesIt) {
    lumara_test::EnsureFrameworkInitialized();
    SRBGF_Section_PNTS point("Point of Interest", KV_Point<double>(100, 200));
    point.AddAsLastChild(new SRBGF_Section_DESS("Lumara Point of Interest"));
    const std::string note = "The plot does not draw this point: its options hide points of interest.";
    // Two settings decide whether the point is drawn: the switch for all point annotations and the
    // rule for its category. Both must be on, so the note is expected in three of the four rows.
    struct Case {
        const char *Name;
        bool ShowPoints, ShowRule, Noted;
    } const cases[] = {
        {"default options", false, false, true},
        {"points shown, rule hidden", true, false, true},
        {"rule shown, points hidden", false, true, true},
        {"both shown", true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        LumaraPlot plot;
        LumaraPlotOptionsSet &o = plot.AccessPlotOptionsSet_ReadWrite();
        o.SetPointAnnotations_Show(c.ShowPoints);
        LumaraPlotOptionsSet::PointAnnotations_RuleListType rules = o.GetPointAnnotations_Rules();
        // Changes just the rules for this category in the local list. The plot gets them when the
        // list is handed back after the loop.
        for (auto *link = rules.GetHead(); link; link = link->Next)
            if (link->Value.CategoryFilter == "Point of Interest")
                link->Value.Show = c.ShowRule;
        o.SetPointAnnotations_Rules(rules);
        const std::string report = Str(Lumara_Sondrel_NewPointOfInterestReport(point, plot));
        EXPECT_EQ(report.rfind(
                      "Point Geographic Feature\n\nCategory = Point of Interest\nLocation = 100, 200\n", 0),
                  0u)
            << report;
        // The note has to appear unbroken on one line. At 71 characters it fits the limit of 80
        // checked below.
        EXPECT_EQ(report.find(note) != std::string::npos, c.Noted) << report;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

// Names and categories are compared without regard to letter case or outer blanks. "  TOWER "
// finds the feature "Tower" by its ID, and "S2" finds "SCHOOL" by its description. The category
// must otherwise be equal, so "Point of interest 2" gets nothing although its name fits.
TEST(Lumara_Extension_Sondrel, PointReportsJoinTheirFeatures) {
    EnsureFrameworkInitialized();
    TESSAM_PointOfInterestDataset dataset;
    // A point with no ID and no description is put first as a trap: if blank names counted as
    // equal, its report would land on the features below that have no usable name.
    dataset.AddPoint(MakePoint("", "", 40));
    dataset.AddPoint(MakePoint("  TOWER ", "Control tower", 61.5));
    dataset.AddPoint(MakePoint("S2", "school", 55));
    dataset.ComputeCalculatedValues();
    SRBGF_SectionTree tree;
    SRBGF_Section_PNTS *byShortName = AddPoint(tree, " POINT OF INTEREST ", "Tower", nullptr);
    SRBGF_Section_PNTS *byLongName = AddPoint(tree, "point of interest", nullptr, "SCHOOL");
    SRBGF_Section_PNTS *otherCategory = AddPoint(tree, "Point of interest 2", "Tower", nullptr);
    SRBGF_Section_PNTS *unnamed = AddPoint(tree, "Point of Interest", nullptr, nullptr);
    SRBGF_Section_PNTS *emptyNames = AddPoint(tree, "Point of Interest", " ", "");
    MergePointOfInterestDataIntoSectionTree(tree, dataset);
    const std::string tower = ReportOf(byShortName);
    EXPECT_NE(tower, "<none>");
    EXPECT_NE(tower.find("61.5"), std::string::npos) << tower;
    const std::string school = ReportOf(byLongName);
    EXPECT_NE(school.find("55"), std::string::npos) << school;
    EXPECT_EQ(ReportOf(otherCategory), "<none>");
    EXPECT_EQ(ReportOf(unnamed), "<none>");
    EXPECT_EQ(ReportOf(emptyNames), "<none>");
}

// The callback gets the name of the grid and looks for a point file with the same base name,
// "base.poi" for "base.grd". The grid files themselves are never written, since the tree is passed
// in already built.
TEST(Lumara_Extension_Sondrel, PointFileBesideTheGridIsMergedAtEveryRead) {
    EnsureFrameworkInitialized();
    TemporaryFolder folder;
    TESSAM_PointOfInterestDataset dataset;
    dataset.SetMetric("DNL");
    dataset.AddPoint(MakePoint("TOWER", "Control tower", 61.5));
    TESSAM_WritePointOfInterestDataset(dataset, folder.File("base.poi"));
    SRBGF_SectionTree tree;
    SRBGF_Section_PNTS *tower = AddPoint(tree, "Point of Interest", "tower", nullptr);
    {
        // Each call has its own collector in its own block, so the errors counted belong to that
        // call.
        ReportedErrors errors;
        SRGFLoadtimeCallback(folder.File("base.grd"), tree);
        EXPECT_TRUE(ReportedErrors::Errors().empty());
    }
    EXPECT_NE(ReportOf(tower).find("61.5"), std::string::npos) << ReportOf(tower);

    // A point file that is recognised but cannot be read: one error report, and the grid is kept.
    std::string damaged = Str(TESSAM_FormatWritePointOfInterestDataset(dataset));
    // Each "DNL" gives way to three other letters, so the length and layout of the file stay the
    // same. The search goes on from the place just changed, where "DNL" no longer stands, so the
    // loop ends.
    for (size_t at = damaged.find("DNL"); at != std::string::npos; at = damaged.find("DNL", at))
        damaged.replace(at, 3, "QQQ");
    std::ofstream(folder.Path("damaged.poi"), std::ios::binary) << damaged;
    SRBGF_SectionTree other;
    SRBGF_Section_PNTS *point = AddPoint(other, "Point of Interest", "tower", nullptr);
    {
        ReportedErrors errors;
        SRGFLoadtimeCallback(folder.File("damaged.grd"), other);
        // Makes sure the file still passes as a point file. Otherwise the error count below would
        // say nothing about one that is recognised and then fails to read.
        ASSERT_TRUE(TESSAM_ContainsPointOfInterestDataset(folder.File("damaged.poi")));
        EXPECT_EQ(ReportedErrors::Errors().size(), 1u) << ::testing::PrintToString(ReportedErrors::Errors());
    }
    // The feature's name matches the point in the damaged file, so a report here would mean that
    // part of that file had been merged.
    EXPECT_EQ(ReportOf(point), "<none>");
    // No point file at all: nothing happens.
    {
        ReportedErrors errors;
        // The tree from the damaged case is used again; a missing point file is an ordinary case
        // and must not be reported.
        SRGFLoadtimeCallback(folder.File("none.grd"), other);
        EXPECT_TRUE(ReportedErrors::Errors().empty());
    }
}

TEST(Lumara_Extension_Sondrel, ToolsLeaveOtherPicturesAlone) {
    EnsureFrameworkInitialized();
    // A map control that shows no plot: neither tool handles its clicks.
    LumaraPlot plot;
    // The plot, the picture and the map control refer to each other in this order. Declaring them
    // so means that each is destroyed before the one it uses.
    LumaraPicture picture(plot);
    KVGISxKVF_GISPictureGlyph map(&picture);
    // False tells the caller that the click was not handled. Each tool has to check what the map
    // shows before it starts any analysis.
    EXPECT_FALSE(Lumara_Sondrel_GetPointOfInterestMouseTool()->HandleMouseLeftDown(
        &map, KV_Point<double>(1, 1), false, false, false));
    EXPECT_FALSE(Lumara_Sondrel_GetGridMouseTool()->HandleMouseLeftDown(&map, KV_Point<double>(1, 1), false,
                                                                        false, false));
}

} // namespace
