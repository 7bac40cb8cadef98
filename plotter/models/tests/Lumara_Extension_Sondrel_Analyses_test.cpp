// The noise-model link's analyses run for real: the airfield example's case is prepared as the
// case editor's run leaves it beside a grid (the OPX file joined from the preprocessors' decks, a
// run file "base - Tessam.run" naming it by full name, a grid with PROG "TESSAM" and the run file's
// metric code first in MTRC), the suite's Tessam runs from a copy of its folder, and the point and
// grid results equal what Tessam itself reports for the same point and area when run directly. Each
// model runs in a folder of its own outside the model's folder, which the analyses only read.

#include "LumaraSondrelCaseTestSupport.h"
#include "SondrelProgramText.h"

#include "KV_DesktopFolders.h"
#include "KV_FileUtils.h"
#include "KV_Process.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "Lumara_Extension_Sondrel.h"
#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionUtil.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RivvelLogFile.h"
#include "TESSAM_RunDatasetFile.h"
#include <w32_kernel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>

namespace {

using namespace lumara_sondrel_test;

TEST(Lumara_Extension_SondrelAnalyses, PointOfInterestEqualsTessamsOwnReport) {
    AirfieldCase c;
    const RunsFolderScope runs(c.Folder.Path("runs"));
    const KV_Point<double> point(2500, 1500);
    const std::string before = Str(KV_FileUtils::GetCurrentDirectoryA());
    std::optional<TESSAM_PointOfInterestDataset> analysed;
    {
        const KeepRunFilesScope keep;
        analysed = Lumara_Sondrel_ComputePointOfInterest(c.Plot, point);
    }
    const TESSAM_PointOfInterestDataset &dataset = *analysed;
    EXPECT_EQ(Str(KV_FileUtils::GetCurrentDirectoryA()), before);
    ASSERT_NE(dataset.GetPoints().GetHead(), nullptr);
    const TESSAM_PointOfInterest &p = dataset.GetPoints().GetHead()->Value;
    EXPECT_EQ(Str(p.GetID()), "P1");
    // The temporary files are in the run's own folder, which was kept, and none in the model's.
    const std::string runFolder = RunsFolderScope::RunFolderOf(c.Folder.Path("tessam"));
    for (const char *f : {"templmra.run", "templmra.opx", "templmra.poi", "templmra.log"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(runFolder + f))) << f;
        EXPECT_FALSE(fs::exists(c.Folder.Path(std::string("tessam/") + f))) << f;
    }

    c.DirectRun([&](TESSAM::RunDataset &rd) {
        rd.ClearAlternativePointsOfInterest();
        TESSAM::AlternativePointOfInterest alt;
        alt.ID = "P1";
        alt.Description = "P1";
        alt.X = point.x;
        alt.Y = point.y;
        alt.Z = 5;
        rd.AddToAlternativePointsOfInterest(alt);
        rd.SetComputeGrid(false);
    });
    TESSAM_PointOfInterestDataset direct = TESSAM_ReadPointOfInterestDataset(c.CaseFile("direct.poi"));
    direct.ComputeCalculatedValues();
    const TESSAM_PointOfInterest *own = nullptr;
    for (auto *n = direct.GetPoints().GetHead(); n; n = n->Next)
        if (Str(n->Value.GetID()) == "P1")
            own = &n->Value;
    ASSERT_NE(own, nullptr);
    EXPECT_GT(own->GetFlightValue() + own->GetStaticValue(), 0.0);
    EXPECT_DOUBLE_EQ(p.GetFlightValue(), own->GetFlightValue());
    EXPECT_DOUBLE_EQ(p.GetStaticValue(), own->GetStaticValue());

    // The feature the analysis adds carries the report.
    SRBGF_SectionTree tree;
    SRBGF_Section_PNTS *feature = Lumara_Sondrel_AddPointFeature(tree, point, dataset);
    EXPECT_EQ(Str(feature->Category), "Point of Interest");
    EXPECT_FALSE(SRBGF_SectionUtil_GetStringAttribute(*feature, "Report", "").IsEmpty());
}

TEST(Lumara_Extension_SondrelAnalyses, GridEqualsTessamsOwnGrid) {
    AirfieldCase c;
    double x = -3249, w = 4740, y = 1250, h = 2251;
    CleanGridDimension(x, w, 500);
    CleanGridDimension(y, h, 500);
    const KV_Rectangle<double> area(x, y, w, h);
    EXPECT_EQ(area, KV_Rectangle<double>(-3000, 1500, 4500, 2500));
    const SRBGF_SectionTree result = Lumara_Sondrel_ComputeGrid(c.Plot, area);
    const SRBGF_SectionTree direct = c.DirectGrid(area, 500);
    const SRBGF_Section_GRID *a = AirfieldCase::FirstGrid(result), *b = AirfieldCase::FirstGrid(direct);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Values.GetNI(), b->Values.GetNI());
    ASSERT_EQ(a->Values.GetNJ(), b->Values.GetNJ());
    EXPECT_EQ(a->Values.GetNI() * a->Values.GetNJ(), 10 * 6);
    for (int32_t i = 0; i < a->Values.GetNI(); ++i)
        for (int32_t j = 0; j < a->Values.GetNJ(); ++j)
            EXPECT_EQ(a->Values(i, j), b->Values(i, j)) << i << "," << j;

    // Two analyses on one plot append "Grid Added by Lumara 1", then "... 2".
    SRBGF_SectionTree plotGrid;
    SRBGF_ReadGridFromFile(c.CaseFile("base.grd"), plotGrid);
    Lumara_Sondrel_AppendGrids(plotGrid, result);
    Lumara_Sondrel_AppendGrids(plotGrid, result);
    std::vector<std::string> names;
    for (auto it = plotGrid.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            names.push_back(Str(g->Name));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1], "Grid Added by Lumara 1");
    EXPECT_EQ(names[2], "Grid Added by Lumara 2");
}

TEST(Lumara_Extension_SondrelAnalyses, TessamAndOrvatCombineByTheMetric) {
    AirfieldCase c;
    const KV_Point<double> point(2500, 1500);
    const double tessam =
        Lumara_Sondrel_ComputePointOfInterest(c.Plot, point).GetPoints().GetHead()->Value.GetFlightValue();
    // The same case made by both models, with Orvat's stand-in in a copy of its folder.
    fs::create_directories(c.Folder.Path("orvat/bin"));
    fs::copy((std::string(SONDREL_BINARY_DIR) + "/tests/fakes/orvat/bin/orvat").c_str(),
             c.Folder.Path("orvat/bin/orvat"));
    fs::copy(c.Case("base - Tessam.run"), c.Case("both - Tessam.run"));
    fs::copy(c.Case("base - Tessam.run"), c.Case("both - Orvat.run"));
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(c.CaseFile("base.grd"), tree);
    // The tree holds one PROG, the one the fixture set.
    auto *prog = const_cast<SRBGF_Section_PROG *>(SRBGF_SectionTreeUtil_FindSection_SORC_PROG(tree));
    ASSERT_NE(prog, nullptr);
    prog->UserName = "TESSAM\\ORVAT";
    SRGF_WriteToSRGFFormatFile(c.CaseFile("both.grd"), tree, SRGF_StreamWriter_Binary);
    LumaraPlot both;
    both.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(c.CaseFile("both.grd"));
    const KV_FileName savedOrvat = Lumara_Sondrel_OrvatProgram();
    Lumara_Sondrel_OrvatProgram() = c.Folder.File("orvat/bin/orvat");
    const RunsFolderScope runs(c.Folder.Path("runs"));
    std::optional<TESSAM_PointOfInterestDataset> analysed;
    {
        const KeepRunFilesScope keep;
        analysed = Lumara_Sondrel_ComputePointOfInterest(both, point);
    }
    const TESSAM_PointOfInterestDataset &combined = *analysed;
    Lumara_Sondrel_OrvatProgram() = savedOrvat;
    const double orvat = 50.0 + point.x / 3280.84;
    // Decibel addition: louder than either model alone.
    EXPECT_GT(combined.GetPoints().GetHead()->Value.GetFlightValue(), std::max(tessam, orvat) + 0.001);
    EXPECT_NEAR(combined.GetPoints().GetHead()->Value.GetFlightValue(),
                10 * std::log10(std::pow(10.0, tessam / 10) + std::pow(10.0, orvat / 10)), 0.01);
    // Orvat ran from its installed program in its run folder on the bare name of its run file, which
    // names the copied input.
    const std::string runFolder = RunsFolderScope::RunFolderOf(c.Folder.Path("orvat/bin"));
    std::ifstream args(runFolder + "orvat-arguments.txt");
    std::string line;
    std::getline(args, line);
    EXPECT_EQ(line, "[" + c.Folder.Path("orvat/bin/orvat") + "][templmra.run]");
    EXPECT_TRUE(fs::exists(runFolder + "templmra.ops"));
    EXPECT_TRUE(fs::exists(runFolder + "templmra.txt"));
    EXPECT_EQ(TreeListing(c.Folder.Path("orvat")).size(), 2u) << "only bin/ and its program";
}

// The route example beside its grid, and a copy of the suite's Rivvel folder to run it in.
struct RouteCase {
    RouteCase() {
        EnsureFrameworkInitialized();
        fs::copy((std::string(SONDREL_SUITE_DIR) + "/rivvel").c_str(), Folder.Path("rivvel"),
                 fs::copy_options::recursive);
        fs::create_directory(Folder.Path("case"));
        fs::copy((std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx").c_str(),
                 Folder.Path("case/example.inx"));
        fs::copy((std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx").c_str(),
                 Folder.Path("case/base - Rivvel.inx"));
        EXPECT_EQ(Run({Folder.Path("rivvel/rivvel"), "example.inx"}, Folder.Path("case")), 0);
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Folder.File("case/example.grd"), tree);
        if (SRBGF_Section_MTRC *mtrc = SRBGF_SectionTreeUtil_FindSection_MTRC(tree))
            mtrc->MetricName = "LDNMR";
        SetProg(tree, "rivvel");
        SRGF_WriteToSRGFFormatFile(Folder.File("case/base.grd"), tree, SRGF_StreamWriter_Binary);
        Plot.AccessPlotOptionsSet_ReadWrite().SetPrimaryGridFilename(Folder.File("case/base.grd"));
        Saved = Lumara_Sondrel_RivvelProgram();
        Lumara_Sondrel_RivvelProgram() = Folder.File("rivvel/rivvel");
    }
    ~RouteCase() { Lumara_Sondrel_RivvelProgram() = Saved; }
    TemporaryFolder Folder;
    LumaraPlot Plot;
    KV_FileName Saved;
};

TEST(Lumara_Extension_SondrelAnalyses, RouteModelPointEqualsItsOwnReport) {
    RouteCase c;
    const RunsFolderScope runs(c.Folder.Path("runs"));
    std::optional<TESSAM_PointOfInterestDataset> analysed;
    {
        const KeepRunFilesScope keep;
        analysed = Lumara_Sondrel_ComputePointOfInterest(c.Plot, KV_Point<double>(12000, 14000));
    }
    const TESSAM_PointOfInterestDataset &dataset = *analysed;
    ASSERT_NE(dataset.GetPoints().GetHead(), nullptr);
    const TESSAM_PointOfInterest &p = dataset.GetPoints().GetHead()->Value;
    TESSAM_PointOfInterestDataset own =
        TESSAM_ReadPointOfInterestDatasetFromRivvelLogFile(c.Folder.File("case/example.txt"));
    own.ComputeCalculatedValues();
    const TESSAM_PointOfInterest *ranch = nullptr;
    for (auto *n = own.GetPoints().GetHead(); n; n = n->Next)
        if (Str(KV_StringSubs::Clean(n->Value.GetID())) == "ranch")
            ranch = &n->Value;
    ASSERT_NE(ranch, nullptr);
    EXPECT_DOUBLE_EQ(p.GetFlightValue(), ranch->GetFlightValue());
    // The route input in the run's folder is the rewritten one.
    const std::string inputFile = RunsFolderScope::RunFolderOf(c.Folder.Path("rivvel")) + "templmra.inx";
    ASSERT_TRUE(fs::exists(inputFile));
    const std::string input =
        Str(KV_LoadFileIntoString(KV_String(sondrel_test::ProgramText(inputFile).c_str())));
    EXPECT_FALSE(fs::exists(c.Folder.Path("rivvel/templmra.inx")));
    EXPECT_NE(input.find("Number of Specific Calculation Points = 1\n"), std::string::npos);
    EXPECT_NE(input.find("  \"P1\"    12000  14000\n"), std::string::npos);
}

// The sections of the plot's grid as the plotter holds it, by their descriptions.
std::vector<std::string> PlotGridSections(const AirfieldCase &c) {
    const SRBGF_SectionTreeHandle handle = SRBGF_GetSectionTreeHandle(c.CaseFile("base.grd"), 3);
    std::vector<std::string> sections;
    for (auto it = handle.AccessData_ReadOnly().GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        sections.push_back(Str(it.Value()->GetInstanceDescription()));
    return sections;
}

// Each failure of the whole point analysis is reported with its own text, before anything is added
// to the plot's grid, and the current folder stays where it was. The cases build on each other.
TEST(Lumara_Extension_SondrelAnalyses, FailuresLeaveTheGridAlone) {
    AirfieldCase c;
    const RunsFolderScope runs(c.Folder.Path("runs"));
    const std::vector<std::string> sections = PlotGridSections(c);
    ASSERT_FALSE(sections.empty());
    const std::string folder = Str(KV_FileUtils::GetCurrentDirectoryA());
    struct Case {
        const char *Name;
        std::function<void()> Arrange;
        std::string Failure; // the start of "name|description"
    };
    const Case cases[] = {
        {"a run file for another metric",
         [&] {
             TESSAM::RunDataset rd = TESSAM::ReadRunDataset(c.CaseFile("base - Tessam.run"));
             rd.SetNoiseMetric(c.Metric == "CNEL" ? "DNL" : "CNEL");
             c.WriteSourceRunFile(rd);
         },
         "Metrics cannot be combined|The loaded grid's noise metric is " + c.Metric},
        {"no run file beside the grid", [&] { fs::remove(c.Case("base - Tessam.run")); },
         "RUN File Not Found|The Tessam RUN file \"" +
             sondrel_test::ProgramText(c.Case("base - Tessam.run")) + "\" could not be found."},
        {"a missing model program",
         [&] {
             TESSAM::RunDataset rd = TESSAM::ReadRunDataset(c.CaseFile("demo.run"));
             rd.SetFullOPXFilename(c.CaseFile("demo.opx"));
             c.WriteSourceRunFile(rd);
             Lumara_Sondrel_TessamProgram() = c.Folder.File("tessam/absent");
         },
         "Error running Tessam|"},
        {"a model that exits with 2",
         [&] {
             std::ofstream(c.Folder.Path("tessam/fails")) << "#!/bin/sh\nexit 2\n";
             fs::permissions(c.Folder.Path("tessam/fails"), fs::perms::owner_all);
             Lumara_Sondrel_TessamProgram() = c.Folder.File("tessam/fails");
         },
         "Tessam Failed|Tessam return an exit code of 2.  This indicates that something went wrong while "
         "attempting to run Tessam."},
        // The model's own reason, from its log, comes with the failure.
        {"a model that stops with a read error",
         [&] {
             std::ofstream(c.Folder.Path("tessam/stops"))
                 << "#!/bin/sh\nprintf 'TESSAM 7.0\\n\\n     \\n***  READ ERROR FROM TESSAM  ***\\n"
                    "     Problem in the following file:\\n     templmra.opx\\n     Aircraft XF99 is not in "
                    "the database\\n' > templmra.log\nexit 1\n";
             fs::permissions(c.Folder.Path("tessam/stops"), fs::perms::owner_all);
             Lumara_Sondrel_TessamProgram() = c.Folder.File("tessam/stops");
         },
         "Tessam Failed|Tessam return an exit code of 1.  This indicates that something went wrong while "
         "attempting to run Tessam.  Tessam wrote in its log file, " +
             Str(KV_GetStateDirectory()) + "lumara Tessam run.log" +
             ":\n\n***  READ ERROR FROM TESSAM  ***\n     Problem in the following file:\n     templmra.opx\n"
             "     Aircraft XF99 is not in the database\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.Name);
        k.Arrange();
        std::string failure = "no error";
        try {
            RunPointOfInterestAnalysis(KV_Point<double>(0, 0), c.Plot);
        } catch (const KV_Exception &e) {
            failure = Str(e.GetName()) + "|" + Str(e.GetDescription());
        }
        EXPECT_EQ(failure.rfind(k.Failure, 0), 0u) << failure;
        // The log it names is one the user can still open once the run's folder is gone.
        const std::string::size_type named = failure.find("wrote in its log file, ");
        if (named != std::string::npos) {
            const std::string::size_type start = named + std::string("wrote in its log file, ").size();
            const std::string file = failure.substr(start, failure.find(":\n", start) - start);
            EXPECT_TRUE(fs::is_regular_file(sondrel_test::SystemPath(file))) << file;
        }
        EXPECT_EQ(PlotGridSections(c), sections);
        EXPECT_EQ(Str(KV_FileUtils::GetCurrentDirectoryA()), folder);
        // The run's files went with its folder, and none was written beside the model.
        EXPECT_EQ(runs.Left(), std::vector<std::string>{});
        for (const auto &[name, what] : TreeListing(c.Folder.Path("tessam")))
            EXPECT_NE(name.rfind("templmra", 0), 0u) << name;
    }
}

// An install that no user can write runs both analyses: the model's folder is read-only for all,
// and afterwards it is as it was, file for file, and the analyses' run folders are gone. (As the
// super-user, whose rights would write anything, the listing is what shows a write.)
TEST(Lumara_Extension_SondrelAnalyses, AnInstallNoUserCanWriteRunsTheAnalysesAndStaysAsItWas) {
    AirfieldCase c;
    const RunsFolderScope runs(c.Folder.Path("runs"));
    const fs::path installed = c.Folder.Path("tessam");
    const std::map<std::string, std::string> before = TreeListing(installed);
    std::map<std::string, std::string> after;
    std::optional<TESSAM_PointOfInterestDataset> point;
    std::optional<SRBGF_SectionTree> grid;
    {
        const ReadOnlyTreeScope readOnly(installed);
        try {
            point = Lumara_Sondrel_ComputePointOfInterest(c.Plot, KV_Point<double>(2500, 1500));
            grid = Lumara_Sondrel_ComputeGrid(c.Plot, KV_Rectangle<double>(-3000, 1500, 4500, 2500));
        } catch (const KV_Exception &e) {
            ADD_FAILURE() << Str(e.GetName()) << "|" << Str(e.GetDescription());
        }
        after = TreeListing(installed);
    }
    ASSERT_TRUE(point && grid);
    ASSERT_NE(point->GetPoints().GetHead(), nullptr);
    EXPECT_GT(point->GetPoints().GetHead()->Value.GetFlightValue(), 0.0);
    const SRBGF_Section_GRID *g = AirfieldCase::FirstGrid(*grid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Values.GetNI() * g->Values.GetNJ(), 10 * 6);
    EXPECT_EQ(after, before);
    EXPECT_EQ(runs.Left(), std::vector<std::string>{});
}

} // namespace
