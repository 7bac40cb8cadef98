// Combining a second grid into a target: the five functions, shared and free-standing points, the
// action table, the defined area, the recorded texts, and the inputs that are refused with the target
// left as it was. The models' own grids show the "Create Grid" sum and the scattered path.
#include "NoiseDataTransformTestSupport.h"

#include "SRBGF_SectionTreeTransformation_CombineGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_SectionUtil.h"

#include "KV_DebugLog.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace srbgf_test;
using namespace noisedata_test;

namespace {
using Combine = SRBGF_SectionTreeTransformation_CombineGrids;

Combine::DataPointCombinationMethodType Method(int32_t function, const char *name = "Test method") {
    Combine::DataPointCombinationMethodType m;
    m.Name = name;
    m.CombinationFunctionCode = static_cast<Combine::DataPointCombinationFunctionCodeType>(function);
    return m;
}

// A 3 x 3 grid of one value in the metric test system.
SRBGF_SectionTree Flat(double value, KV_Point<double> origin = KV_Point<double>(0, 0)) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("G", 3, 3, 100, origin, Values(3, 3, value, 0)));
    return tree;
}

TEST(SRBGF_CombineGrids, FunctionsOnTwinPoints) {
    const bool saved = KV_Debug_CustomMathErrorHandling;
    KV_Debug_CustomMathErrorHandling = true;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int32_t Function;
        double P1, P2, Expected;
    } const cases[] = {
        {Combine::DataPointCombinationFunctionCode_Add, 60, 15, 75},
        {Combine::DataPointCombinationFunctionCode_Subtract, 60, 15, 45},
        {Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels, 60, 60, 60 + 10 * std::log10(2.0)},
        {Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels, 70, 60, 70.413926851582},
        // Two points without energy sum to none: minus infinity, never the logarithm's math error.
        {Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels, -9999, -9999, -inf},
        {Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels, 60, 60, -9999},
        {Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels, 63.0103, 60, 60},
        {Combine::DataPointCombinationFunctionCode_Maximum, 60, 61, 61},
        {Combine::DataPointCombinationFunctionCode_Maximum, 62, 61, 62},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Combine::GetFunctionName(c.Function).GetCharPtr());
        SCOPED_TRACE(c.P1);
        SRBGF_SectionTree target = Flat(c.P1), second = Flat(c.P2);
        target.AddAfterTITLSection(new SRBGF_Section_GTSH(-1e5, 1e5));
        second.AddAfterTITLSection(new SRBGF_Section_GTSH(-1e5, 1e5));
        Combine(second, Method(c.Function), "second.grd").Transform(target);
        for (double v : GridValues(target)) {
            if (std::isinf(c.Expected))
                EXPECT_EQ(v, c.Expected);
            else
                EXPECT_NEAR(v, c.Expected, 1e-4);
        }
        EXPECT_TRUE(DPALs(target).empty());
    }
    KV_Debug_CustomMathErrorHandling = saved;
}

// The noise-level sum and difference, taken relative to the higher level, against the energies
// summed in extended precision: within 1e-9 dB for levels near and far apart, of either sign and
// near the ends of the relative form's range; beyond it, and for the markers of missing data, the
// energies' own results.
TEST(SRBGF_CombineGrids, NoiseLevelSumsAndDifferencesKeepTheEnergiesValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const auto reference = [](double p1, double p2, int sign) {
        const long double e = std::pow(10.0L, p1 / 10.0L) + sign * std::pow(10.0L, p2 / 10.0L);
        return double(10 * std::log10(e));
    };
    const Combine::DataPointCombinationFunctionType add =
        Method(Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels)
            .GetDataPointCombinationFunction();
    const Combine::DataPointCombinationFunctionType subtract =
        Method(Combine::DataPointCombinationFunctionCode_SubtractAsNoiseDecibels)
            .GetDataPointCombinationFunction();
    const double pairs[][2] = {{60, 60},     {70, 60},   {60, 70},        {95.5, 12.25},
                               {-40, -41},   {0, -300},  {2990, 2989.5},  {-2990, -2995},
                               {60, 59.989}, {60, 59.9}, {120.5, 120.49}, {35, -9999}};
    for (const auto &p : pairs) {
        SCOPED_TRACE(::testing::Message() << p[0] << ", " << p[1]);
        EXPECT_NEAR(add(p[0], p[1]), reference(p[0], p[1], 1), 1e-9);
        if (p[0] > p[1]) {
            EXPECT_NEAR(subtract(p[0], p[1]), reference(p[0], p[1], -1), 1e-9);
        }
    }
    // The markers and the ends, as the energies give them.
    EXPECT_EQ(add(-9999, -9999), -inf);
    EXPECT_EQ(add(-inf, -inf), -inf);
    EXPECT_EQ(add(60, -inf), 60);
    EXPECT_EQ(add(inf, 60), inf);
    // A sum that is not a number has no energy to take the logarithm of.
    EXPECT_EQ(add(std::nan(""), 60), -inf);
    EXPECT_EQ(add(60, std::nan("")), -inf);
    EXPECT_EQ(subtract(60, 60), -9999);
    EXPECT_EQ(subtract(59, 60), -9999);
    EXPECT_EQ(subtract(60, -inf), 60);
    EXPECT_EQ(subtract(-9999, -9999), -9999);
}

// On one lattice, an action table that asks the same of every node (every node ignored, or every
// node kept) gives what the point passes give.
TEST(SRBGF_CombineGrids, AlignedLatticesTakeOneActionEverywhereAsThePointPassesDo) {
    const auto make = [](double first, double step) {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(MetricCART());
        tree.AddBeforeENDFSection(
            Grid("G", 13, 9, 250, KV_Point<double>(-1500, 500), Values(13, 9, first, step)));
        return tree;
    };
    const SRBGF_SectionTree second = make(85, -0.5);
    SRBGF_SectionTree scattered = second;
    scattered.AddBeforeENDFSection(
        new SRBGF_Section_DPAL(0, KV_Array<KV_Point<double>>(), KV_Array<double>()));
    for (const Combine::DataPointActionType action :
         {Combine::DataPointAction_Ignore, Combine::DataPointAction_IncludeUnchanged}) {
        SCOPED_TRACE(action);
        Combine::DataPointCombinationMethodType m =
            Method(Combine::DataPointCombinationFunctionCode_AddAsNoiseDecibels);
        for (int32_t g1 = 0; g1 < 2; ++g1)
            for (int32_t g2 = 0; g2 < 2; ++g2)
                for (int32_t owner = 0; owner < 3; ++owner)
                    m.AccessDataPointActionTable(g1, g2, owner) = action;
        SRBGF_SectionTree direct = make(60, 0.25), passes = make(60, 0.25);
        Combine(second, m, "second.grd").Transform(direct);
        Combine(scattered, m, "second.grd").Transform(passes);
        EXPECT_EQ(GridValues(direct), GridValues(passes));
        EXPECT_EQ(GridValues(direct), action == Combine::DataPointAction_IncludeUnchanged
                                          ? GridValues(make(60, 0.25))
                                          : std::vector<double>(13 * 9, GridValues(direct).front()));
        EXPECT_TRUE(DPALs(direct).empty());
    }
}

TEST(SRBGF_CombineGrids, FunctionNamesAndCodes) {
    EXPECT_EQ(Combine::GetFunctionName(2), "Add Noise Decibels (10 Log10 (10^(P1/10) + 10^(P2/10)))");
    EXPECT_EQ(Combine::GetFunctionCode("Maximum (max (P1, P2))"), 4);
    EXPECT_EQ(Combine::GetFunctionCode("Subtract Noise Decibels (10 Log10 (10^(P1/10) - 10^(P2/10)))"), 3);
    EXPECT_EQ(Combine::GetFunctionCode("maximum (max (P1, P2))"),
              Combine::DataPointCombinationFunctionCode_Num);
    const SRBGF_SectionTree second = Flat(1);
    EXPECT_EQ(
        Combine(second, Method(0, "Sum"), KV_FileName("/cases/b.grd")).GetName(),
        "Combine this grid's data points with the data points from '/cases/b.grd' using the method named "
        "'Sum'");
    EXPECT_EQ(
        Combine(second, Method(0, "Sum"), KV_FileName()).GetDescription(),
        "Combine this grid's data points with the data points from another grid file using the method named "
        "'Sum'");
}

// Identical grids: every point has its twin, the values double, nothing is carried over and the
// defined area is the intersection of two equal areas.
TEST(SRBGF_CombineGrids, IdenticalGridsCombineEveryPointInPlace) {
    SRBGF_SectionTree target = SmallGridTree();
    const SRBGF_SectionTree second = SmallGridTree();
    const KVCG_Polygon area = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target);
    Combine(second, Method(Combine::DataPointCombinationFunctionCode_Add), "twin.grd").Transform(target);
    EXPECT_EQ(GridValues(target), (std::vector<double>{0, 2, 4, 6, 8, 10}));
    EXPECT_TRUE(DPALs(target).empty());
    const KVCG_Polygon combined = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target);
    EXPECT_NEAR(std::fabs(combined.ComputeArea()), std::fabs(area.ComputeArea()), 1e-3);
}

// Twin grids of some kilometres in each coordinate system a grid file names: every node meets its
// twin, however far the system's plane is from the standard Cartesian one, so each value doubles
// and nothing is carried over. The far UTM grid lies where the meridians converge most.
TEST(SRBGF_CombineGrids, TwinGridsMeetNodeByNodeInEveryCoordinateSystem) {
    struct Case {
        const char *Name;
        SRBGF_Section *System;
        KV_Point<double> Origin;
    } const cases[] = {
        {"metric CART", MetricCART(), KV_Point<double>(-6000, 2000)},
        {"UTM on the central meridian", new SRBGF_Section_UTMC(18, 500000.0, 0.0),
         KV_Point<double>(500000, 4400000)},
        {"UTM 200 km east", new SRBGF_Section_UTMC(18, 500000.0, 0.0), KV_Point<double>(700000, 5200000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree target;
        target.AddBeforeENDFSection(c.System);
        target.AddBeforeENDFSection(Grid("G", 41, 31, 500, c.Origin, Values(41, 31, 10, 0.01)));
        const SRBGF_SectionTree second = target;
        const std::vector<double> before = GridValues(target);
        Combine::DataPointCombinationMethodType m = Method(Combine::DataPointCombinationFunctionCode_Add);
        // The table of the batch combine: a point outside the other grid's area keeps its value, so
        // a node that missed its twin would show as a value not doubled.
        for (int32_t owner : {Combine::PointOwnerCode_GridOne, Combine::PointOwnerCode_GridTwo})
            for (int32_t g1 = 0; g1 < 2; ++g1)
                m.AccessDataPointActionTable(g1, Combine::GridTwoContainmentCode_Outside, owner) =
                    Combine::DataPointAction_IncludeUnchanged;
        Combine(second, m, "twin.grd").Transform(target);
        const std::vector<double> after = GridValues(target);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k)
            EXPECT_NEAR(after[k], 2 * before[k], 1e-9) << k;
        EXPECT_TRUE(DPALs(target).empty());
    }
}

// A second grid on another lattice is read where its file puts its nodes: a plane sampled at the
// nodes of a grid shifted by half a cell is added to the same plane on the target's nodes, in UTM
// zones on and off their meridians, north and south. Each node the second grid covers gains the
// plane's value there (a plane interpolates exactly); a grid turned by the meridian convergence
// about its origin would give values metres away.
TEST(SRBGF_CombineGrids, AShiftedGridIsResampledWhereItsFilePutsItsNodes) {
    struct Case {
        const char *Name;
        int32_t Zone;
        double FalseNorthing;
        KV_Point<double> Origin;
    } const cases[] = {
        {"45 N on the meridian", 18, 0, KV_Point<double>(490000, 4973000)},
        {"45 N 170 km west", 18, 0, KV_Point<double>(320000, 4973000)},
        {"45 N 150 km east", 18, 0, KV_Point<double>(640000, 4973000)},
        {"34 S 170 km west", 56, 10000000, KV_Point<double>(320000, 6227000)},
    };
    constexpr int32_t N = 41;
    constexpr double Step = 500;
    // Rises 1 per 100 m east and 2 per 100 m north of the origin, in the file's own plane.
    const auto plane = [](double e, double n) { return 1000 + 0.01 * e + 0.02 * n; };
    const auto grid = [&](const Case &c, double shift) {
        KV_Array2D<double> v(N, N);
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j)
                v(i, j) = plane((i + shift) * Step, (j + shift) * Step);
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(c.Zone, 500000.0, c.FalseNorthing));
        tree.AddBeforeENDFSection(
            Grid("G", N, N, Step, KV_Point<double>(c.Origin.x + shift * Step, c.Origin.y + shift * Step), v));
        return tree;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree target = grid(c, 0);
        const SRBGF_SectionTree second = grid(c, 0.5);
        Combine::DataPointCombinationMethodType m = Method(Combine::DataPointCombinationFunctionCode_Add);
        for (int32_t owner : {Combine::PointOwnerCode_GridOne, Combine::PointOwnerCode_GridTwo})
            for (int32_t g1 = 0; g1 < 2; ++g1)
                m.AccessDataPointActionTable(g1, Combine::GridTwoContainmentCode_Outside, owner) =
                    Combine::DataPointAction_IncludeUnchanged;
        Combine(second, m, "shifted.grd").Transform(target);
        const SRBGF_Section_GRID *g = FirstGrid(target);
        ASSERT_NE(g, nullptr);
        int32_t off = 0;
        // The nodes inside the second grid, away from its border.
        for (int32_t i = 2; i < N - 1; ++i)
            for (int32_t j = 2; j < N - 1; ++j)
                if (std::abs(g->Values(i, j) - 2 * plane(i * Step, j * Step)) > 0.01 && ++off <= 3)
                    ADD_FAILURE() << "node (" << i << ", " << j << "): " << g->Values(i, j) << ", expected "
                                  << 2 * plane(i * Step, j * Step);
        EXPECT_EQ(off, 0);
    }
}

// Grids on one lattice are combined node by node; the same second grid with an empty DPAL beside
// its GRID is a scattered field, combined by the point passes. Both give the same values with every
// function, also where the action table asks where each node lies (a defined area covering part of
// the second grid, nodes outside it ignored).
TEST(SRBGF_CombineGrids, AlignedLatticesCombineAsThePointPassesDo) {
    struct Case {
        const char *Name;
        bool Utm;
        bool PartArea;
    } const cases[] = {
        {"metric CART", false, false},
        {"UTM", true, false},
        {"metric CART, part area", false, true},
        {"UTM, part area", true, true},
    };
    for (const Case &c : cases) {
        const KV_Point<double> origin =
            c.Utm ? KV_Point<double>(700000, 5200000) : KV_Point<double>(-6000, 2000);
        auto make = [&](double first, double step) {
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(
                c.Utm ? static_cast<SRBGF_Section *>(new SRBGF_Section_UTMC(18, 500000.0, 0.0))
                      : MetricCART());
            tree.AddBeforeENDFSection(Grid("G", 41, 31, 500, origin, Values(41, 31, first, step)));
            return tree;
        };
        SRBGF_SectionTree second = make(85, -0.015);
        if (c.PartArea) {
            KVCG_Polygon triangle;
            triangle.BeginSegment();
            triangle.AddPoint(KVCG_Point(origin.x, origin.y));
            triangle.AddPoint(KVCG_Point(origin.x + 20000, origin.y));
            triangle.AddPoint(KVCG_Point(origin.x, origin.y + 15000));
            triangle.InsureLastPointEqualsFirst();
            triangle.EndSegment();
            SRBGF_SectionTreeUtil_SetDefinedAreaPolygon(second, triangle);
        }
        SRBGF_SectionTree scattered = second;
        scattered.AddBeforeENDFSection(
            new SRBGF_Section_DPAL(0, KV_Array<KV_Point<double>>(), KV_Array<double>()));
        for (int32_t function = 0; function < Combine::DataPointCombinationFunctionCode_Num; ++function) {
            SCOPED_TRACE(c.Name);
            SCOPED_TRACE(Combine::GetFunctionName(function).GetCharPtr());
            Combine::DataPointCombinationMethodType m = Method(function);
            if (c.PartArea)
                for (int32_t g1 = 0; g1 < 2; ++g1)
                    m.AccessDataPointActionTable(g1, Combine::GridTwoContainmentCode_Outside,
                                                 Combine::PointOwnerCode_Both) =
                        Combine::DataPointAction_Ignore;
            SRBGF_SectionTree direct = make(60, 0.02), passes = make(60, 0.02);
            Combine(second, m, "second.grd").Transform(direct);
            Combine(scattered, m, "second.grd").Transform(passes);
            const std::vector<double> a = GridValues(direct), b = GridValues(passes);
            ASSERT_EQ(a.size(), b.size());
            int32_t ignored = 0;
            for (size_t k = 0; k < a.size(); ++k) {
                EXPECT_NEAR(a[k], b[k], 1e-9 * std::max(1.0, std::fabs(b[k]))) << k;
                ignored += a[k] < -1e38;
            }
            // The triangle's hypotenuse leaves a little under half the nodes outside.
            if (c.PartArea) {
                EXPECT_GT(ignored, 500);
                EXPECT_LT(ignored, 700);
            }
            EXPECT_TRUE(DPALs(direct).empty());
            EXPECT_TRUE(DPALs(passes).empty());
        }
    }
}

// Shifted by half a cell, no second point has a twin: each target point takes the second field's value
// at its place, and every second point goes, in order, into one DPAL just before ENDF.
TEST(SRBGF_CombineGrids, ShiftedPointsAreCarriedOverIntoOneDataPointList) {
    SRBGF_SectionTree target = Flat(10);
    const SRBGF_SectionTree second = Flat(5, KV_Point<double>(50, 50));
    Combine::DataPointCombinationMethodType m = Method(Combine::DataPointCombinationFunctionCode_Add);
    m.DefinedAreaCombinationMethod = Combine::DefinedAreaCombinationMethod_Union;
    Combine(second, m, "shifted.grd").Transform(target);
    EXPECT_EQ(GridValues(target), std::vector<double>(9, 15));
    const auto dpals = DPALs(target);
    ASSERT_EQ(dpals.size(), 1u);
    EXPECT_EQ(static_cast<const SRBGF_Section *>(dpals[0]->GetNextSibling()), &target.GetENDFSection());
    ASSERT_EQ(dpals[0]->NumberOfPoints, 9);
    for (int32_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(dpals[0]->Locations[k].x, 50 + 100 * (k / 3), 1e-6);
        EXPECT_NEAR(dpals[0]->Locations[k].y, 50 + 100 * (k % 3), 1e-6);
        EXPECT_NEAR(dpals[0]->Values[k], 15, 1e-9);
    }
    // The union of the two squares: 200 x 200 each, overlapping 150 x 150.
    EXPECT_NEAR(std::fabs(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target).ComputeArea()),
                2 * 200.0 * 200 - 150.0 * 150, 1e-2);
}

// Target points outside the second grid's area: ignored ones get the illegal value and drop out.
TEST(SRBGF_CombineGrids, ActionTableDecidesPerPoint) {
    struct Case {
        Combine::DataPointActionType OutsideAction;
        int32_t ValidAfter;
    } const cases[] = {{Combine::DataPointAction_Ignore, 4}, {Combine::DataPointAction_IncludeUnchanged, 9}};
    for (const Case &c : cases) {
        SRBGF_SectionTree target = Flat(10);
        const SRBGF_SectionTree second = Flat(5, KV_Point<double>(100, 100));
        Combine::DataPointCombinationMethodType m = Method(Combine::DataPointCombinationFunctionCode_Add);
        m.AccessDataPointActionTable(Combine::GridOneContainmentCode_Inside,
                                     Combine::GridTwoContainmentCode_Outside,
                                     Combine::PointOwnerCode_GridOne) = c.OutsideAction;
        m.AccessDataPointActionTable(Combine::GridOneContainmentCode_Outside,
                                     Combine::GridTwoContainmentCode_Inside,
                                     Combine::PointOwnerCode_GridTwo) = Combine::DataPointAction_Ignore;
        Combine(second, m, "second.grd").Transform(target);
        // Points on the second grid's outline count as inside; they and the shared ones are summed.
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(target), c.ValidAfter);
        const std::vector<double> v = GridValues(target);
        EXPECT_EQ(v[4], 15);
        // The illegal value below the GTSH the combination gave the target.
        EXPECT_DOUBLE_EQ(v[0],
                         c.OutsideAction == Combine::DataPointAction_Ignore ? -3.402483115982181e38 : 10);
        EXPECT_TRUE(DPALs(target).empty());
    }
}

TEST(SRBGF_CombineGrids, RecordsTheCombinationUnlessInhibited) {
    SRBGF_RegisterAppMetrics("Dravik", "7.2", 7.2f, "/suite/dravik/dravik");
    SRBGF_SectionTree second = SmallGridTree();
    second.AddAfterTITLSection(new SRBGF_Section_MTRC("SEL", "dB"));
    second.AddAfterTITLSection(new SRBGF_Section_SORC("Second model"));
    for (bool inhibit : {false, true}) {
        SCOPED_TRACE(inhibit);
        SRBGF_SectionTree target = SmallGridTree();
        target.AddAfterTITLSection(new SRBGF_Section_MTRC("DNL", "dB"));
        Combine c(second, Method(2, "Decibel sum"), KV_FileName("/cases/second.grd"));
        c.SetInhibitMetadataModifications(inhibit);
        c.Transform(target);
        const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(target);
        // The metric warning is given either way: in the record, or after TITL when there is none.
        if (inhibit) {
            EXPECT_EQ(sorc, nullptr);
            const SRBGF_Section_WARN *warn = nullptr;
            for (auto it = target.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                if (!warn)
                    warn = dynamic_cast<const SRBGF_Section_WARN *>(it.Value());
            ASSERT_NE(warn, nullptr);
            EXPECT_TRUE(warn->Text.BeginsWith("Grids have different metrics\n"));
            continue;
        }
        ASSERT_NE(sorc, nullptr);
        EXPECT_EQ(sorc->Category, "Combined");
        {
            EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(target),
                      "Combined with data points from grid file '/cases/second.grd' using the method "
                      "'Decibel sum'");
            EXPECT_TRUE(SRBGF_SectionTreeUtil_GetGridLongDescription(target).BeginsWith(
                "This grid file was modified by combining its data points with the data\npoints from the "
                "file "
                "'/cases/second.grd'.\nThe method used to combine the data points is 'Decibel sum'.\n\nThe "
                "operation "
                "was performed at "));
            // The second grid's own source record travels along.
            bool secondSource = false;
            for (auto it = sorc->GetDirectChildIterator(); it.IsValid(); it.Increment())
                if (auto *s = dynamic_cast<const SRBGF_Section_SORC *>(
                        static_cast<const SRBGF_Section *>(it.Value())))
                    secondSource |= s->Category == "Second model";
            EXPECT_TRUE(secondSource);
        }
        const auto *warn = dynamic_cast<const SRBGF_Section_WARN *>(
            static_cast<const SRBGF_Section *>(sorc->GetLastChild()));
        ASSERT_NE(warn, nullptr);
        EXPECT_TRUE(warn->Text.BeginsWith("Grids have different metrics\n"));
    }
}

// Refused inputs and interruptions leave the target exactly as it was.
TEST(SRBGF_CombineGrids, RefusedOrInterruptedCombinationsLeaveTheTargetUnchanged) {
    struct Case {
        const char *Name;
        void (*Run)(SRBGF_SectionTree &);
        const char *Title;
        const char *DescriptionStart;
    } const cases[] = {
        {"missing second file",
         [](SRBGF_SectionTree &t) {
             Combine(KV_FileName("/nonexistent/folder/second.grd"), Method(2)).Transform(t);
         },
         "Error reading file", "The file '/nonexistent/folder/second.grd' cannot be found."},
        {"area too large",
         [](SRBGF_SectionTree &t) {
             const SRBGF_SectionTree far = Flat(1, KV_Point<double>(720000, 720000));
             Combine(far, Method(2), "far.grd").Transform(t);
         },
         "Geographic area too large",
         "A request was made to combine the data points of two grid files.  These data points covered a "
         "geographic "
         "area that was too large."},
        {"unknown function",
         [](SRBGF_SectionTree &t) {
             const SRBGF_SectionTree second = Flat(1);
             Combine(second, Method(Combine::DataPointCombinationFunctionCode_Num, "Odd"), "s.grd")
                 .Transform(t);
         },
         "Unknown combination function", "The method 'Odd' names no known way of combining data points."},
        {"unknown area method",
         [](SRBGF_SectionTree &t) {
             const SRBGF_SectionTree second = Flat(1);
             Combine::DataPointCombinationMethodType m = Method(0, "Odd");
             m.DefinedAreaCombinationMethod = 2;
             Combine(second, m, "s.grd").Transform(t);
         },
         "Unknown defined area method", "The method 'Odd' names no known way of combining defined areas."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree target = Flat(10);
        const KV_UID before = target.GetChecksum();
        try {
            c.Run(target);
            ADD_FAILURE() << "no exception";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(e.GetName(), c.Title);
            EXPECT_TRUE(e.GetDescription().BeginsWith(c.DescriptionStart)) << e.GetDescription().GetCharPtr();
        }
        EXPECT_EQ(target.GetChecksum(), before);
    }
    // Just inside the limit the grids are combined.
    SRBGF_SectionTree target = Flat(10);
    const SRBGF_SectionTree near = Flat(1, KV_Point<double>(700000, 700000));
    EXPECT_NO_THROW(Combine(near, Method(0), "near.grd").Transform(target));

    SRBGF_SectionTree big;
    big.AddBeforeENDFSection(MetricCART());
    big.AddBeforeENDFSection(Grid("G", 20, 20, 10, KV_Point<double>(0, 0), Values(20, 20)));
    const SRBGF_SectionTree second = Flat(1, KV_Point<double>(5, 5));
    const KV_UID before = big.GetChecksum();
    {
        CancellingDisplay display(0.3);
        EXPECT_THROW(Combine(second, Method(2), "s.grd").Transform(big), KV_CancelCurrentOperationException);
    }
    EXPECT_EQ(big.GetChecksum(), before);
}

// A cancel that cuts the second grid's triangulation short leaves a partial field, which is not
// combined with: the target stays as it was.
TEST(SRBGF_CombineGrids, StopsWhenACancelCutsATriangulationShort) {
    SRBGF_SectionTree target = Flat(10);
    SRBGF_SectionTree second;
    second.AddBeforeENDFSection(MetricCART());
    second.AddBeforeENDFSection(Grid("G", 20, 20, 10, KV_Point<double>(0, 0), Values(20, 20)));
    KV_Array<KV_Point<double>> loc(1);
    KV_Array<double> val(1);
    loc[0] = KV_Point<double>(55, 55);
    second.AddBeforeENDFSection(new SRBGF_Section_DPAL(1, loc, val));
    const KV_UID before = target.GetChecksum();
    {
        CancellingDisplay display(0.5);
        display.SetCancelFlagOnly();
        EXPECT_THROW(Combine(second, Method(2), "s.grd").Transform(target),
                     KV_CancelCurrentOperationException);
    }
    EXPECT_EQ(target.GetChecksum(), before);
    // The partial field was not kept: asked again, the whole field is built.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridScalarField(second)->GetNumPoints(), 401);
}

struct TessamGrid {
    fs::path Folder;
    SRBGF_SectionTree Tree;
};

TessamGrid RunTessam(const char *scratch) {
    TessamGrid g;
    g.Folder = RunExample("airfield", scratch);
    if (!g.Folder.empty())
        g.Tree = ReadGrid(g.Folder / "demo.grd");
    return g;
}

// The "Create Grid" sum of a model's grid with itself: 3.0103 dB more at every valid point.
TEST(SRBGF_CombineGrids, TessamGridSummedWithItselfGainsThreeDecibels) {
    if (!TessamIsBuilt())
        GTEST_SKIP() << "Tessam is not built";
    TessamGrid g = RunTessam("combine_tessam_sum");
    ASSERT_FALSE(g.Folder.empty());
    SRBGF_SectionTree target = g.Tree;
    const std::vector<double> before = GridValues(target);
    const int32_t valid = SRBGF_SectionTreeUtil_GetNumGridPoints(target);
    const KVCG_Polygon area = SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target);
    ASSERT_GT(valid, 0);
    // The point-wise round trips restore the model's values to within rounding, each recorded.
    SRBGF_AddConstantToGrid(target, 12.5, false);
    SRBGF_AddConstantToGrid(target, -12.5, false);
    SRBGF_MultiplyGridByConstant(target, 0.3, false);
    SRBGF_MultiplyGridByConstant(target, 1 / 0.3, false);
    SRBGF_ConvertFromDecibelToEnergyDomain(target, false);
    SRBGF_ConvertFromEnergyToDecibelDomain(target, false);
    const std::vector<double> roundTrip = GridValues(target);
    ASSERT_EQ(roundTrip.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_NEAR(roundTrip[k], before[k], 1e-9 * std::max(1.0, std::fabs(before[k]))) << k;
    const Combine::DataPointCombinationMethodType m = Method(
        Combine::GetFunctionCode("Add Noise Decibels (10 Log10 (10^(P1/10) + 10^(P2/10)))"), "Create Grid");
    Combine(KV_FileName(KV_String(sondrel_test::ProgramPath(g.Folder / "demo.grd").c_str())), m)
        .Transform(target);
    const std::vector<double> after = GridValues(target);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); ++k)
        EXPECT_NEAR(after[k], before[k] + 3.0103, 1e-4) << k;
    EXPECT_TRUE(DPALs(target).empty());
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(target), valid);
    EXPECT_NEAR(std::fabs(SRBGF_SectionTreeUtil_GetDefinedAreaPolygon(target).ComputeArea()),
                std::fabs(area.ComputeArea()), 1e-6 * std::fabs(area.ComputeArea()));

    // Written and read back: the same values and the record of the combination.
    const SRBGF_SectionTree back = WriteAndRead(target, g.Folder / "combined.grd");
    const std::vector<double> read = GridValues(back);
    ASSERT_EQ(read.size(), after.size());
    for (size_t k = 0; k < read.size(); ++k)
        EXPECT_NEAR(read[k], after[k], 1e-4 * std::max(1.0, std::fabs(after[k])));
    const SRBGF_Section_SORC *combined = SRBGF_SectionTreeUtil_FindSection_SORC(back);
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(combined->Category, "Combined");
    const KV_FileName second(KV_String(sondrel_test::ProgramPath(g.Folder / "demo.grd").c_str()));
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(back),
              "Combined with data points from grid file '" + second.GetAbsolutePathName() +
                  "' using the method 'Create Grid'");
    const SRBGF_Section_SORC *modified = nullptr;
    for (auto it = combined->GetDirectChildIterator(); it.IsValid(); it.Increment())
        if (!modified)
            modified =
                dynamic_cast<const SRBGF_Section_SORC *>(static_cast<const SRBGF_Section *>(it.Value()));
    ASSERT_NE(modified, nullptr);
    EXPECT_EQ(modified->Category, "Modified");
    EXPECT_EQ(SRBGF_SectionUtil_GetChildSection_DESS(*modified)->Text,
              "The grid was converted from the noise energy to the noise decibel domain");
    fs::remove_all(g.Folder);
}

TEST(SRBGF_CombineGrids, TessamGridShiftedByHalfACellTakesTheScatteredPath) {
    if (!TessamIsBuilt())
        GTEST_SKIP() << "Tessam is not built";
    TessamGrid g = RunTessam("combine_tessam_shift");
    ASSERT_FALSE(g.Folder.empty());
    SRBGF_SectionTree second = g.Tree;
    SRBGF_Section_GRID *grid = FirstGrid(second);
    grid->InvalidateChecksum();
    grid->Origin.x += grid->DI / 2;
    grid->Origin.y += grid->DJ / 2;
    const int32_t secondPoints = SRBGF_SectionTreeUtil_GetNumGridPoints(second);
    SRBGF_SectionTree target = g.Tree;
    Combine::DataPointCombinationMethodType m = Method(2, "Create Grid");
    m.DefinedAreaCombinationMethod = Combine::DefinedAreaCombinationMethod_Union;
    Combine(second, m, "shifted.grd").Transform(target);
    const auto dpals = DPALs(target);
    ASSERT_EQ(dpals.size(), 1u);
    EXPECT_EQ(dpals[0]->NumberOfPoints, secondPoints);
    EXPECT_EQ(static_cast<const SRBGF_Section *>(dpals[0]->GetNextSibling()), &target.GetENDFSection());
    fs::remove_all(g.Folder);
}
} // namespace

// A second grid on the target's lattice with missing nodes (not numbers, which keep its field
// regular) is combined node by node; the same grid moved by 1 mm is combined by the point passes,
// each target node still meeting its twin. Both leave the nodes whose twin is missing without a
// level, whatever the function, and count them alike: no not-a-number, no minus infinity and no
// -9999 of a decibel difference is written as a level.
TEST(SRBGF_CombineGrids, AlignedLatticesLeaveAMissingTwinMissingAsThePointPassesDo) {
    constexpr int32_t NI = 7, NJ = 5;
    const auto make = [&](double first, double step, double shift) {
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(MetricCART());
        tree.AddBeforeENDFSection(
            Grid("G", NI, NJ, 100, KV_Point<double>(shift, shift), Values(NI, NJ, first, step)));
        return tree;
    };
    const auto withHoles = [&](double shift) {
        SRBGF_SectionTree tree = make(50, -0.5, shift);
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            if (auto *g = dynamic_cast<SRBGF_Section_GRID *>(it.Value()))
                for (const auto &[i, j] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 4}})
                    g->Values(i, j) = std::numeric_limits<double>::quiet_NaN();
        return tree;
    };
    const SRBGF_SectionTree aligned = withHoles(0), moved = withHoles(0.001);
    for (int32_t function = 0; function < Combine::DataPointCombinationFunctionCode_Num; ++function) {
        SCOPED_TRACE(Combine::GetFunctionName(function).GetCharPtr());
        SRBGF_SectionTree direct = make(60, 0.25, 0), passes = make(60, 0.25, 0);
        Combine byNode(aligned, Method(function), "aligned.grd"),
            byPoint(moved, Method(function), "moved.grd");
        byNode.Transform(direct);
        byPoint.Transform(passes);
        const std::vector<double> a = GridValues(direct), b = GridValues(passes);
        ASSERT_EQ(a.size(), b.size());
        const SRBGF_Section_GTSH *limits = SRBGF_SectionTreeUtil_FindSection_GTSH(direct);
        ASSERT_NE(limits, nullptr);
        int32_t missing = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            const bool valid =
                SRBGF_IsValidDataPointValue(a[k], limits->MinimumValidValue, limits->MaximumValidValue);
            missing += !valid;
            if (valid)
                EXPECT_NEAR(a[k], b[k], 1e-3) << k;
            else
                EXPECT_EQ(a[k], b[k]) << k;
        }
        // The three holes, and with the decibel difference no node else: the second grid is quieter.
        EXPECT_EQ(missing, 3);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(direct), NI * NJ - 3);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(passes), NI * NJ - 3);
        EXPECT_EQ(byNode.GetNumPointsLeftMissing(), byPoint.GetNumPointsLeftMissing());
    }
}

namespace {
// Two GRIDs on one lattice, one of them with a number outside its limits (a field that is not
// regular) in its first, middle or last row, with voids or without, in a local system and in UTM:
// the rows combined before that number shows are put back, and the grids are combined through
// the fields, with every function, as when the fields are told to be regular or not from the whole
// GRIDs before a row is combined (an action table that asks where shared nodes lie, though every
// node lies inside both areas and takes the same action).
TEST(SRBGF_CombineGrids, AlignedLatticesWhoseFieldIsNotRegularCombineAsThePointPassesDo) {
    constexpr int32_t NI = 9, NJ = 7;
    struct Case {
        const char *Name;
        bool Utm;
        bool InTarget; // the number outside the limits is the target's, else the second grid's
        int32_t Row;
        bool Voids;
    } const cases[] = {
        {"second grid, first row", false, false, 0, false},
        {"second grid, middle row, voids", false, false, NI / 2, true},
        {"second grid, last row, UTM", true, false, NI - 1, false},
        {"target, last row, voids", false, true, NI - 1, true},
        {"target, middle row, UTM, voids", true, true, NI / 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const KV_Point<double> origin =
            c.Utm ? KV_Point<double>(700000, 5200000) : KV_Point<double>(-6000, 2000);
        const auto make = [&](double first, double step, bool outside) {
            KV_Array2D<double> values = Values(NI, NJ, first, step);
            if (c.Voids)
                values(1, 2) = values(NI - 2, 5) = std::numeric_limits<double>::quiet_NaN();
            if (outside)
                values(c.Row, 3) = -20;
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(
                c.Utm ? static_cast<SRBGF_Section *>(new SRBGF_Section_UTMC(18, 500000.0, 0.0))
                      : MetricCART());
            tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 150));
            tree.AddBeforeENDFSection(Grid("G", NI, NJ, 500, origin, values));
            return tree;
        };
        const SRBGF_SectionTree second = make(85, -0.5, !c.InTarget);
        for (int32_t function = 0; function < Combine::DataPointCombinationFunctionCode_Num; ++function) {
            SCOPED_TRACE(Combine::GetFunctionName(function).GetCharPtr());
            SRBGF_SectionTree direct = make(60, 0.25, c.InTarget), passes = direct;
            Combine::DataPointCombinationMethodType askingWhere = Method(function);
            askingWhere.AccessDataPointActionTable(
                Combine::GridOneContainmentCode_Outside, Combine::GridTwoContainmentCode_Outside,
                Combine::PointOwnerCode_Both) = Combine::DataPointAction_Ignore;
            Combine byLattice(second, Method(function), "second.grd"),
                byPoint(second, askingWhere, "second.grd");
            byLattice.Transform(direct);
            byPoint.Transform(passes);
            const std::vector<double> a = GridValues(direct), b = GridValues(passes);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k)
                if (std::isnan(b[k]))
                    EXPECT_TRUE(std::isnan(a[k])) << k;
                else
                    EXPECT_EQ(a[k], b[k]) << k;
            EXPECT_EQ(DPALs(direct).size(), DPALs(passes).size());
            EXPECT_EQ(byLattice.GetNumPointsLeftMissing(), byPoint.GetNumPointsLeftMissing());
        }
    }
}
} // namespace

namespace {
// A target expendable on failure is combined in its own values where the grids meet node by node,
// and on a copy elsewhere: either way the values, the limits, the carried-over points and the count
// of points left missing are those of the combination on a copy, in a local system and in UTM, with
// voids and limits, with every function, and with a second grid on another lattice. Another
// holder of the target's tree keeps the values it had.
TEST(SRBGF_CombineGrids, AnExpendableTargetIsCombinedAsACopyIs) {
    constexpr int32_t NI = 8, NJ = 6;
    struct Case {
        const char *Name;
        bool Utm;
        bool Voids;
        double Shift; // of the second grid, in metres
    } const cases[] = {
        {"metric CART", false, false, 0},
        {"UTM, voids", true, true, 0},
        {"metric CART, voids, shifted by half a cell", false, true, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const KV_Point<double> origin =
            c.Utm ? KV_Point<double>(700000, 5200000) : KV_Point<double>(-6000, 2000);
        const auto make = [&](double first, double step, double shift, bool voids) {
            KV_Array2D<double> values = Values(NI, NJ, first, step);
            if (voids)
                values(2, 1) = values(NI - 1, 4) = std::numeric_limits<double>::quiet_NaN();
            SRBGF_SectionTree tree;
            tree.AddBeforeENDFSection(
                c.Utm ? static_cast<SRBGF_Section *>(new SRBGF_Section_UTMC(18, 500000.0, 0.0))
                      : MetricCART());
            tree.AddAfterTITLSection(new SRBGF_Section_GTSH(0, 150));
            tree.AddBeforeENDFSection(
                Grid("G", NI, NJ, 500, KV_Point<double>(origin.x + shift, origin.y), values));
            return tree;
        };
        const SRBGF_SectionTree second = make(85, -0.5, c.Shift, c.Voids);
        for (int32_t function = 0; function < Combine::DataPointCombinationFunctionCode_Num; ++function) {
            SCOPED_TRACE(Combine::GetFunctionName(function).GetCharPtr());
            SRBGF_SectionTree onCopy = make(60, 0.25, 0, false), expendable = make(60, 0.25, 0, false),
                              shared = make(60, 0.25, 0, false);
            const SRBGF_SectionTree kept = shared;
            const std::vector<double> before = GridValues(kept);
            Combine copying(second, Method(function), "second.grd"),
                inPlace(second, Method(function), "second.grd");
            inPlace.SetTargetExpendableOnFailure(true);
            copying.Transform(onCopy);
            inPlace.Transform(expendable);
            inPlace.Transform(shared);
            EXPECT_EQ(GridValues(kept), before);
            EXPECT_EQ(GridValues(shared).size(), before.size());
            const std::vector<double> a = GridValues(expendable), b = GridValues(onCopy);
            ASSERT_EQ(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k)
                if (std::isnan(b[k]))
                    EXPECT_TRUE(std::isnan(a[k])) << k;
                else
                    EXPECT_EQ(a[k], b[k]) << k;
            const SRBGF_Section_GTSH *limitsA = SRBGF_SectionTreeUtil_FindSection_GTSH(expendable),
                                     *limitsB = SRBGF_SectionTreeUtil_FindSection_GTSH(onCopy);
            ASSERT_NE(limitsA, nullptr);
            ASSERT_NE(limitsB, nullptr);
            EXPECT_EQ(limitsA->MinimumValidValue, limitsB->MinimumValidValue);
            EXPECT_EQ(limitsA->MaximumValidValue, limitsB->MaximumValidValue);
            EXPECT_EQ(DPALs(expendable).size(), DPALs(onCopy).size());
            EXPECT_EQ(inPlace.GetNumPointsLeftMissing(), copying.GetNumPointsLeftMissing());
        }
    }
}
} // namespace
