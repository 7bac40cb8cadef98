// Combining a scenario's model grids: the top-level sections of the result and their order, the
// values for each way a metric combines, the single-model copy, the order of the "not found"
// errors, the refusals, and grid computing switched off.

#include "../../../lib/KVF/tests/KVFTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_CreateCombinedGrid.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Array2D.h"
#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Five nodes 100 m apart make a square 400 m wide, small enough to check every node.
constexpr int32_t Nodes = 5;
constexpr double Spacing = 100;
// Easting 500000 is the central meridian of a UTM zone. For zone 18 that is 6 * 18 - 183 = -75
// degrees, the longitude of the cases' reference point.
const KV_Point<double> Origin(500000, 4400000);

// A model's grid as the models write it: its own title texts, source, metric, a point feature and
// a warning, then one grid of a constant level in UTM zone 18 (and a second, shifted grid when asked).
SRBGF_SectionTree ModelGrid(double level, bool secondGrid = false) {
    // Each section goes in just ahead of the end section, so the order of these calls is the order
    // in the file.
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    tree.AddBeforeENDFSection(new SRBGF_Section_SORC("Model"));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    tree.AddBeforeENDFSection(new SRBGF_Section_PNTS("Point of Interest", Origin));
    tree.AddBeforeENDFSection(new SRBGF_Section_WARN("model warning"));
    KV_Array2D<double> values(Nodes, Nodes);
    for (int32_t i = 0; i < Nodes; ++i)
        for (int32_t j = 0; j < Nodes; ++j)
            values(i, j) = level;
    // Every node holds the same level, so the expected result of combining is one number for the
    // whole grid.
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("First", Nodes, Nodes, Spacing, Spacing,
                                                     SRBGF_Section_GRID::Unit_Meters, Origin, 0, values));
    // The second grid starts ten spacings, or 1,000 m, further east. The first is only 400 m wide,
    // so the two don't overlap.
    if (secondGrid)
        tree.AddBeforeENDFSection(
            new SRBGF_Section_GRID("Second", Nodes, Nodes, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
                                   KV_Point<double>(Origin.x + 10 * Spacing, Origin.y), 0, values));
    return tree;
}

// Lists only the top-level sections, in file order and with the end section included.
std::vector<std::string> TopLevelTags(const SRBGF_SectionTree &tree) {
    std::vector<std::string> tags;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        tags.push_back(it.Value()->GetSectionName().GetCharPtr());
    return tags;
}

// The pointers lead into the tree, so the tree must outlive the list. The tests therefore keep
// what ReadCombined returns in a variable before they call this.
std::vector<const SRBGF_Section_GRID *> Grids(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section_GRID *> grids;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            grids.push_back(grid);
    return grids;
}

// The order here is the combining order. ModelNames and Files are indexed by it, so a model added
// or moved must change in ModelNames and in the calls to Dravik_CreateCombinedGrid as well.
enum Model { Tessam, Kaldo, Orvat, Rivvel, Brisan, NumModels };
const char *const ModelNames[NumModels] = {"Tessam", "Kaldo", "Orvat", "Rivvel", "Brisan"};

// A test writes the grids of some models under their fixed names, sets the metric if it needs one,
// and combines the flagged models into Base.grd. A model's file and its flag are independent, so a
// grid may be present but not flagged, or flagged but missing.
class CombinedGrid : public ::testing::Test {
protected:
    void SetUp() override {
        // The unit names of the metadata are read from the program's resources.
        EnsureFrameworkInitialized();
        Folder =
            fs::temp_directory_path() / ("combined-grid-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder left by an earlier run that was cut short could
        // still hold grids.
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        // Both cases get the same site. The scenario is added to the user's case, while the metric
        // and the grid switch are set on the scenario's case.
        for (Dravik_Case *aCase : {&UserCase, &ScenarioCase}) {
            Dravik_InsureRequiredChunksPresent(*aCase);
            Dravik_GetSite(*aCase)->SetReferencePointLocation(KV_Point<double>(-75.0, 39.75));
            Dravik_GetSite(*aCase)->SetCaseName("Base");
        }
        Scenario = Dravik_AddScenario(UserCase);
        Scenario->SetInstanceName("Night");
        for (int m = 0; m < NumModels; ++m)
            Files[m] = Name(std::string(ModelNames[m]) + ".grd");
        Combined = Name("Base.grd");
    }
    void TearDown() override { fs::remove_all(Folder); }

    KV_FileName Name(const std::string &file) const {
        return KV_FileName(sondrel_test::ProgramPath(Folder / file).c_str());
    }
    void Write(Model model, const SRBGF_SectionTree &tree) {
        SRGF_WriteToSRGFFormatFile(Files[model], tree, SRGF_StreamWriter_Binary);
    }
    void SetMetric(TESSAM_NoiseMetricType metric) { Dravik_GetRun(ScenarioCase)->SetNoiseMetric(metric); }

    // Flags start out false and are set by model, so the order in which a test lists the models
    // has no effect.
    void Combine(std::initializer_list<Model> flagged) {
        bool flags[NumModels] = {};
        for (Model m : flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        Dravik_CreateCombinedGrid(ScenarioCase, UserCase, Scenario, messages, flags[Tessam], flags[Kaldo],
                                  flags[Orvat], flags[Rivvel], flags[Brisan], Files[Tessam], Files[Kaldo],
                                  Files[Orvat], Files[Rivvel], Files[Brisan], Combined);
    }
    // The failure's title and description; empty when none.
    KV_Exception CombineFailure(std::initializer_list<Model> flagged) {
        // Without a failure an exception with empty texts comes back, so a test that expects a
        // title fails on the comparison and not on a missing throw.
        try {
            Combine(flagged);
        } catch (const KV_Exception &e) {
            return e;
        }
        return KV_Exception("", "");
    }
    // Reads the file back from disk, so the checks cover what was written and not what was held in
    // memory.
    SRBGF_SectionTree ReadCombined() const {
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(Combined, tree);
        return tree;
    }
    bool CombinedExists() const { return fs::exists(Folder / "Base.grd"); }

    fs::path Folder;
    Dravik_Case UserCase;
    Dravik_Case ScenarioCase;
    Dravik_Chunk_Scenario *Scenario = nullptr;
    KV_FileName Files[NumModels];
    KV_FileName Combined;
};

TEST_F(CombinedGrid, TheResultHoldsTitleCoordinatesMetadataDataAndEndInThatOrder) {
    Write(Tessam, ModelGrid(60, true));
    Write(Rivvel, ModelGrid(55));
    Combine({Tessam, Rivvel});
    // No element in the case: the metadata is the source, the metric and the thresholds. The
    // models' own sources, metrics, points and warnings are gone; both grids of the first file stay.
    EXPECT_EQ(TopLevelTags(ReadCombined()),
              (std::vector<std::string>{"TITL", "UTMC", "SORC", "MTRC", "GTSH", "GRID", "GRID", "ENDF"}));
    // The tree is kept in a variable because the grid pointers taken from it are used below.
    const SRBGF_SectionTree tree = ReadCombined();
    const std::vector<const SRBGF_Section_GRID *> grids = Grids(tree);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0]->Name, KV_String("First"));
    EXPECT_EQ(grids[1]->Name, KV_String("Second"));
}

TEST_F(CombinedGrid, EachWayOfCombiningGivesItsValue) {
    struct Case {
        TESSAM_NoiseMetricType Metric;
        double Expected;
    };
    // With 60 and 55: DNL adds energies, 10 * log10(1000000 + 316228), about 61.19; TA adds the
    // numbers, 60 + 55 = 115; Peak keeps the larger, 60. The three results are far enough apart
    // that a wrong way of combining can't pass.
    const Case cases[] = {
        {TESSAM_NoiseMetric_DNL, 10 * std::log10(std::pow(10.0, 6.0) + std::pow(10.0, 5.5))},
        {TESSAM_NoiseMetric_TA, 115},
        {TESSAM_NoiseMetric_Peak, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(TESSAM_NoiseMetricTypeToName(c.Metric).GetCharPtr());
        SetMetric(c.Metric);
        // Both inputs are written again on each pass, and the combined file of the pass before is
        // replaced.
        Write(Tessam, ModelGrid(60));
        Write(Rivvel, ModelGrid(55));
        Combine({Tessam, Rivvel});
        const SRBGF_SectionTree tree = ReadCombined();
        const std::vector<const SRBGF_Section_GRID *> grids = Grids(tree);
        ASSERT_EQ(grids.size(), 1u);
        for (int32_t i = 0; i < Nodes; ++i)
            for (int32_t j = 0; j < Nodes; ++j)
                EXPECT_NEAR(grids[0]->Values(i, j), c.Expected, 1e-4);
    }
}

TEST_F(CombinedGrid, TheFirstFlaggedGridIsTheFirstOperandWhateverItsExtent) {
    // The Rivvel grid is larger: the result keeps the Tessam grid's geometry.
    SRBGF_SectionTree rivvel;
    rivvel.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
    KV_Array2D<double> values(3 * Nodes, 3 * Nodes);
    for (int32_t i = 0; i < 3 * Nodes; ++i)
        for (int32_t j = 0; j < 3 * Nodes; ++j)
            values(i, j) = 50;
    // The wide grid has 15 nodes a side and starts 500 m south-west of the other, so it runs from
    // 499500 to 500900 east and covers the 500000 to 500400 of the Tessam grid completely.
    rivvel.AddBeforeENDFSection(new SRBGF_Section_GRID(
        "Wide", 3 * Nodes, 3 * Nodes, Spacing, Spacing, SRBGF_Section_GRID::Unit_Meters,
        KV_Point<double>(Origin.x - 500, Origin.y - 500), 0, values));
    Write(Tessam, ModelGrid(50));
    Write(Rivvel, rivvel);
    Combine({Tessam, Rivvel});
    const SRBGF_SectionTree tree = ReadCombined();
    const std::vector<const SRBGF_Section_GRID *> grids = Grids(tree);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->Name, KV_String("First"));
    EXPECT_EQ(grids[0]->NI, Nodes);
    // Two equal levels add up to 10 * log10(2), about 3.01, more than one of them: 53.01 here.
    // That shows the wide grid was added in although only the first grid's name and size remain.
    EXPECT_NEAR(grids[0]->Values(2, 2), 50 + 10 * std::log10(2.0), 1e-4);
}

TEST_F(CombinedGrid, OneFlaggedGridIsCopiedWithItsMetadataReplacedEvenWhenTheMetricCannotCombine) {
    // Two grids in this metric are refused, as a later test shows; a single one needs no combining
    // and goes through.
    SetMetric(TESSAM_NoiseMetric_SEL);
    Write(Rivvel, ModelGrid(42));
    Write(Tessam, ModelGrid(99)); // present but not flagged: not looked at
    Combine({Rivvel});
    const SRBGF_SectionTree tree = ReadCombined();
    EXPECT_EQ(TopLevelTags(tree),
              (std::vector<std::string>{"TITL", "UTMC", "SORC", "MTRC", "GTSH", "GRID", "ENDF"}));
    // The value is compared as an exact copy, with no tolerance for arithmetic.
    EXPECT_DOUBLE_EQ(Grids(tree)[0]->Values(0, 0), 42);
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        if (auto *metric = dynamic_cast<const SRBGF_Section_MTRC *>(it.Value())) {
            // The input file says DNL, so SEL can only have come from the case.
            EXPECT_EQ(metric->MetricName, KV_String("SEL"));
        }
    }
}

TEST_F(CombinedGrid, TheFirstMissingGridInCombiningOrderIsReported) {
    struct Case {
        std::vector<Model> Flagged;
        std::vector<Model> Present;
        Model Reported;
    };
    // Each row gives the flagged models, the files present and the model to be reported. In the
    // third row Tessam is there while Orvat and Rivvel are both missing, and Orvat is named
    // because it comes first in combining order.
    const Case cases[] = {
        {{Tessam, Kaldo, Orvat, Rivvel, Brisan}, {}, Tessam},
        {{Kaldo, Rivvel}, {}, Kaldo},
        {{Tessam, Orvat, Rivvel}, {Tessam}, Orvat},
        {{Rivvel, Brisan}, {}, Rivvel},
        {{Tessam, Brisan}, {Tessam}, Brisan},
    };
    for (const Case &c : cases) {
        // Takes away the grids of the pass before; removing a file that doesn't exist is no error.
        for (const KV_FileName &file : Files)
            fs::remove(sondrel_test::SystemPath(file.GetPathName().GetCharPtr()));
        for (Model m : c.Present)
            Write(m, ModelGrid(50));
        // The flags are set by hand because Combine takes an initializer list, which can't be made
        // from a vector.
        bool flags[NumModels] = {};
        for (Model m : c.Flagged)
            flags[m] = true;
        Dravik_MessageSetGenerator messages;
        try {
            Dravik_CreateCombinedGrid(ScenarioCase, UserCase, Scenario, messages, flags[Tessam], flags[Kaldo],
                                      flags[Orvat], flags[Rivvel], flags[Brisan], Files[Tessam], Files[Kaldo],
                                      Files[Orvat], Files[Rivvel], Files[Brisan], Combined);
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << "no failure for " << ModelNames[c.Reported];
        } catch (const KV_Exception &e) {
            EXPECT_EQ(std::string(e.GetName().GetCharPtr()),
                      std::string(ModelNames[c.Reported]) + " Grid Not Found");
        }
        EXPECT_FALSE(CombinedExists());
    }
}

TEST_F(CombinedGrid, AMissingGridNamesItsFileTheStepAndTheModel) {
    const KV_Exception e = CombineFailure({Kaldo});
    EXPECT_EQ(e.GetName(), KV_String("Kaldo Grid Not Found"));
    // The path is turned back into the system's text before comparing, as the file name was handed
    // over in the program's own encoding.
    EXPECT_EQ(
        sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
        "The file \"" + (Folder / "Kaldo.grd").string() +
            "\" is missing.  Either the \"Run Kaldo\" step has not been performed, or an error occurred "
            "while running Kaldo.");
}

TEST_F(CombinedGrid, RefusalsLeaveNoCombinedGrid) {
    Write(Tessam, ModelGrid(60));
    Write(Orvat, ModelGrid(60));
    {
        SCOPED_TRACE("no model");
        // A valid grid under the combined name stands for the result of an earlier run. The
        // refusal must remove it, or it could be taken for the result of this one.
        fs::copy_file(sondrel_test::SystemPath(Files[Tessam].GetPathName().GetCharPtr()),
                      Folder / "Base.grd");
        const KV_Exception e = CombineFailure({});
        EXPECT_EQ(e.GetName(), KV_String("No Noise Models Were Run"));
        EXPECT_EQ(
            e.GetDescription(),
            KV_String("No noise models were run. This can be caused by having zero operations. Check your "
                      "case, and in particular your scenarios to make sure they aren't deleting all "
                      "operations."));
        EXPECT_FALSE(CombinedExists());
    }
    {
        SCOPED_TRACE("a metric that cannot combine");
        SetMetric(TESSAM_NoiseMetric_SEL);
        // Both grids exist, so the metric is the only reason left to refuse; with a file missing,
        // a "Grid Not Found" error would be possible instead.
        const KV_Exception e = CombineFailure({Tessam, Orvat});
        EXPECT_EQ(e.GetName(), KV_String("Cannot Combine Grids"));
        EXPECT_EQ(
            sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
            "You used multiple noise models to compute grids of the following noise metric: SEL, profile "
            ".  Normally, Dravik would combine these grids into a summed grid that represents the "
            "combined impact from all noise models.  However, Dravik cannot perform such grid combining "
            "on grids in this metric.");
        // The first block has already removed Base.grd, so this shows that the refused run wrote
        // none.
        EXPECT_FALSE(CombinedExists());
    }
}

TEST_F(CombinedGrid, WithoutGridComputingAnOlderCombinedGridIsDeletedAndNoneWritten) {
    Write(Tessam, ModelGrid(60));
    fs::copy_file(sondrel_test::SystemPath(Files[Tessam].GetPathName().GetCharPtr()), Folder / "Base.grd");
    // The model is flagged and its grid is present, so only this switch keeps a result from being
    // written.
    Dravik_GetRun(ScenarioCase)->SetGrid_Compute(false);
    // Called directly and not through CombineFailure: with grids switched off the call must return
    // normally, and an exception would fail the test.
    Combine({Tessam});
    EXPECT_FALSE(CombinedExists());
}

} // namespace
