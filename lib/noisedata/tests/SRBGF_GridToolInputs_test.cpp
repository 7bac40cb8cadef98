// What the grid tools combine and merge: the file a tool names (not a changed copy of it open in
// memory, unless the user picks that copy), differences that keep their sign, the nodes a decibel
// difference leaves missing, empty grids refused by name, and merges that keep one value per node.
// The grids are model-like: a valid range of 0 to 9.999E9, as the noise models write.
#include "NoiseDataTransformTestSupport.h"

#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeTransformation_MergeGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include "KV_Exception.h"

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace srbgf_test;
using namespace noisedata_test;

namespace {
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;
using Merge = SRBGF_SectionTreeTransformation_MergeGrids;

constexpr double ModelHigh = 9.999e9;
constexpr int32_t N = 9;

Combine::DataPointCombinationMethodType Method(int32_t function) {
    Combine::DataPointCombinationMethodType m;
    m.Name = Combine::GetFunctionName(function);
    m.CombinationFunctionCode = static_cast<Combine::DataPointCombinationFunctionCodeType>(function);
    return m;
}

// A 9 x 9 grid of 100 m whose levels fall away from a corner, as a model's grid does, with the
// models' valid range; the node (0, 0) is missing data (-1) when asked.
SRBGF_SectionTree ModelGrid(double peak, double fall, bool missingCorner = false,
                            KV_Point<double> origin = KV_Point<double>(0, 0)) {
    KV_Array2D<double> v(N, N);
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j)
            v(i, j) = peak - fall * std::hypot(i, j);
    if (missingCorner)
        v(0, 0) = -1;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, ModelHigh));
    tree.AddBeforeENDFSection(Grid("G", N, N, 100, origin, v));
    return tree;
}

KV_FileName Write(const SRBGF_SectionTree &tree, const std::string &name) {
    const fs::path file = fs::path(::testing::TempDir()) / name;
    const KV_FileName programName(sondrel_test::ProgramPath(file).c_str());
    SRGF_WriteToSRGFFormatFile(programName, tree, SRGF_StreamWriter_Binary);
    sondrel_test::RemoveAtExit(file);
    return programName;
}

bool Valid(const SRBGF_SectionTree &tree, double v) {
    const SRBGF_Section_GTSH *g = SRBGF_SectionTreeUtil_FindSection_GTSH(tree);
    return !g || (v >= g->MinimumValidValue && v <= g->MaximumValidValue);
}

// Night is quieter than the baseline away from the corner and louder near it, so the difference
// changes sign across the grid.
const SRBGF_SectionTree &BaselineGrid() {
    static const SRBGF_SectionTree tree = ModelGrid(80, 3);
    return tree;
}
const SRBGF_SectionTree &NightGrid() {
    static const SRBGF_SectionTree tree = ModelGrid(84, 4);
    return tree;
}

// Night - Baseline, Baseline - Night and Night - Baseline - Baseline, by the file-named combination
// of the grid menu and by the tree form the combining tool uses: every node equals the difference of
// the files' values, negatives kept.
TEST(SRBGF_GridToolInputs, ArithmeticDifferencesKeepTheirSign) {
    const SRBGF_SectionTree &Baseline = BaselineGrid(), &Night = NightGrid();
    const KV_FileName baselineFile = Write(Baseline, "diff_baseline.grd");
    const std::vector<double> b = GridValues(Baseline), n = GridValues(Night);
    struct Case {
        const char *Name;
        const SRBGF_SectionTree &Target;
        int32_t Times;
        std::vector<double> Expected;
    };
    std::vector<double> nb, bn, nbb;
    for (size_t k = 0; k < b.size(); ++k) {
        nb.push_back(n[k] - b[k]);
        bn.push_back(b[k] - n[k]);
        nbb.push_back(n[k] - 2 * b[k]);
    }
    const Case cases[] = {{"Night - Baseline", Night, 1, nb},
                          {"Baseline - Night", Baseline, 1, bn},
                          {"Night - Baseline - Baseline", Night, 2, nbb}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        for (bool byFile : {true, false}) {
            SCOPED_TRACE(byFile ? "by file" : "by tree");
            SRBGF_SectionTree result = c.Target;
            const SRBGF_SectionTree &second = c.Target == Baseline ? Night : Baseline;
            const KV_FileName secondFile =
                c.Target == Baseline ? Write(Night, "diff_night.grd") : baselineFile;
            for (int32_t t = 0; t < c.Times; ++t) {
                if (byFile)
                    Combine(secondFile, Method(Combine::DataPointCombinationFunctionCode_Subtract))
                        .Transform(result);
                else
                    Combine(second, Method(Combine::DataPointCombinationFunctionCode_Subtract), secondFile)
                        .Transform(result);
            }
            const std::vector<double> got = GridValues(result);
            ASSERT_EQ(got.size(), c.Expected.size());
            int32_t negatives = 0;
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_NEAR(got[k], c.Expected[k], 0.01) << "node " << k;
                EXPECT_TRUE(Valid(result, got[k])) << "node " << k << " is missing: " << got[k];
                negatives += got[k] < 0;
            }
            EXPECT_GT(negatives, 0);
            EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(result), N * N);
        }
    }
}

// A node missing in the target stays missing when the valid range widens to that of a difference (the
// second grid's node there has no twin, and comes over as a free point).
TEST(SRBGF_GridToolInputs, MissingNodesStayMissingInADifference) {
    const SRBGF_SectionTree &Baseline = BaselineGrid();
    SRBGF_SectionTree result = ModelGrid(84, 4, true);
    Combine(Baseline, Method(Combine::DataPointCombinationFunctionCode_Subtract), "baseline.grd")
        .Transform(result);
    const std::vector<double> got = GridValues(result);
    EXPECT_FALSE(Valid(result, got[0])) << got[0];
    int32_t valid = 0;
    for (double v : got)
        valid += Valid(result, v);
    EXPECT_EQ(valid, N * N - 1);
}

// A decibel difference where the second level is as loud or louder has no level: -9999, missing
// data, and the transformation says how many nodes it left so.
TEST(SRBGF_GridToolInputs, DecibelDifferenceCountsTheNodesItLeavesMissing) {
    const SRBGF_SectionTree &Baseline = BaselineGrid(), &Night = NightGrid();
    SRBGF_SectionTree result = Night;
    Combine combine(Baseline, Method(Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels),
                    "baseline.grd");
    combine.Transform(result);
    const std::vector<double> b = GridValues(Baseline), n = GridValues(Night), got = GridValues(result);
    int32_t louder = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        if (b[k] >= n[k]) {
            ++louder;
            EXPECT_EQ(got[k], -9999.0);
        } else {
            EXPECT_NEAR(got[k], 10 * std::log10(std::pow(10, n[k] / 10) - std::pow(10, b[k] / 10)), 0.01);
        }
    }
    ASSERT_GT(louder, 0);
    EXPECT_EQ(combine.GetNumPointsLeftMissing(), louder);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(result), N * N - louder);

    // The arithmetic difference leaves none.
    SRBGF_SectionTree arithmetic = Night;
    Combine difference(Baseline, Method(Combine::DataPointCombinationFunctionCode_Subtract), "baseline.grd");
    difference.Transform(arithmetic);
    EXPECT_EQ(difference.GetNumPointsLeftMissing(), 0);
}

// An empty or all-missing grid, on either side, is refused by name; no assertion is reached and the
// target stays as it was.
TEST(SRBGF_GridToolInputs, EmptyGridsAreRefusedByName) {
    const SRBGF_SectionTree &Night = NightGrid();
    AssertionsThrow strict;
    SRBGF_SectionTree allMissing = ModelGrid(-5, 1);
    SRBGF_SectionTree noPoints;
    noPoints.AddBeforeENDFSection(MetricCART());
    const KV_FileName emptyFile = Write(allMissing, "all_missing.grd");
    for (const SRBGF_SectionTree *empty : {&allMissing, &noPoints}) {
        SRBGF_SectionTree target = Night;
        const KV_UID before = target.GetChecksum();
        try {
            Combine(*empty, Method(Combine::DataPointCombinationFunctionCode_Add), emptyFile)
                .Transform(target);
            ADD_FAILURE() << "no refusal";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetName(), "Grid has no data points");
            EXPECT_TRUE(e.GetDescription().Contains(emptyFile.GetAbsolutePathName().GetCharPtr()))
                << e.GetDescription().GetCharPtr();
        }
        EXPECT_EQ(target.GetChecksum(), before);

        SRBGF_SectionTree emptyTarget = *empty;
        try {
            Combine(Night, Method(Combine::DataPointCombinationFunctionCode_Add), "night.grd")
                .Transform(emptyTarget);
            ADD_FAILURE() << "no refusal";
        } catch (const KV_Exception &e) {
            EXPECT_TRUE(e.GetDescription().BeginsWith("This grid has no valid data points"));
        }
    }
}

SRBGF_UnsavedGridChoiceType ChooseOpenGrid(const KV_FileName &) {
    return SRBGF_UnsavedGridChoice_UseOpenGrid;
}
int32_t QuestionsAsked = 0;
SRBGF_UnsavedGridChoiceType ChooseFile(const KV_FileName &) {
    ++QuestionsAsked;
    return SRBGF_UnsavedGridChoice_UseFile;
}

// The baseline's file is open and changed in memory (every node raised by 100 dB) but not saved: a
// combination or merge naming the file reads the file, unless the user picks the open grid; an
// open grid without changes is the file, and nobody is asked.
TEST(SRBGF_GridToolInputs, ToolsReadTheFileTheyNameNotAChangedOpenCopy) {
    const SRBGF_SectionTree &Baseline = BaselineGrid(), &Night = NightGrid();
    const KV_FileName file = Write(Baseline, "open_baseline.grd");
    SRBGF_SectionTreeHandle open = SRBGF_GetSectionTreeHandle(file, 2);
    QuestionsAsked = 0;
    SRBGF_SetUnsavedGridChoiceHook(&ChooseFile);
    SRBGF_SectionTree unchanged = Night;
    Combine(file, Method(Combine::DataPointCombinationFunctionCode_Subtract)).Transform(unchanged);
    EXPECT_EQ(QuestionsAsked, 0);

    SRBGF_AddConstantToGrid(open.AccessData_ReadWrite_Begin(), 100, true);
    open.Imp_AccessData_ReadWrite_End();
    ASSERT_TRUE(SRBGF_IsSectionTreeChangedInMemory(file));

    const std::vector<double> b = GridValues(Baseline), n = GridValues(Night);
    struct Case {
        SRBGF_UnsavedGridChoiceHook Hook;
        double Raise;
    } const cases[] = {{nullptr, 0}, {&ChooseFile, 0}, {&ChooseOpenGrid, 100}};
    for (const Case &c : cases) {
        SRBGF_SetUnsavedGridChoiceHook(c.Hook);
        SRBGF_SectionTree result = Night;
        Combine(file, Method(Combine::DataPointCombinationFunctionCode_Subtract)).Transform(result);
        const std::vector<double> got = GridValues(result);
        for (size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], n[k] - b[k] - c.Raise, 0.01) << "node " << k;

        SRBGF_SectionTree merged = ModelGrid(84, 4, false, KV_Point<double>(5000, 0));
        Merge(file).Transform(merged);
        ASSERT_EQ(DPALs(merged).size(), 0u);
        const std::vector<double> all = GridValues(merged);
        ASSERT_EQ(all.size(), 2u * N * N);
        EXPECT_NEAR(all[N * N], b[0] + c.Raise, 1e-9);
    }
    SRBGF_SetUnsavedGridChoiceHook(nullptr);
}

// Two grids on one lattice merge into one value per node, the first grid's; a second grid that
// overlaps by some rows gives only its other nodes, as free points; a grid beside the first is
// copied whole, as before.
TEST(SRBGF_GridToolInputs, MergesKeepOneValuePerNode) {
    const SRBGF_SectionTree &Night = NightGrid();
    struct Case {
        const char *Name;
        KV_Point<double> SecondOrigin;
        int32_t ExpectedPoints;
        int32_t ExpectedFreePoints;
        int32_t ExpectedGrids;
    } const cases[] = {
        {"one lattice", KV_Point<double>(0, 0), N * N, 0, 1},
        {"three rows shared", KV_Point<double>(600, 0), N * N + 6 * N, 6 * N, 1},
        {"side by side", KV_Point<double>(5000, 0), 2 * N * N, 0, 2},
        // Half a metre off the lattice is the same place.
        {"half a metre off", KV_Point<double>(0.5, 0), N * N, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree = Night;
        const KV_FileName file =
            Write(ModelGrid(80, 3, false, c.SecondOrigin), std::string("merge_lattice_") + c.Name + ".grd");
        Merge(file).Transform(tree);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), c.ExpectedPoints);
        int32_t free = 0;
        for (const SRBGF_Section_DPAL *d : DPALs(tree))
            free += d->NumberOfPoints;
        EXPECT_EQ(free, c.ExpectedFreePoints);
        EXPECT_EQ(GridValues(tree).size(), static_cast<size_t>(c.ExpectedGrids * N * N));
        // The first grid's values are kept where the nodes meet.
        const std::vector<double> got = GridValues(tree), n = GridValues(Night);
        for (size_t k = 0; k < n.size(); ++k)
            EXPECT_EQ(got[k], n[k]);
    }
}
} // namespace
