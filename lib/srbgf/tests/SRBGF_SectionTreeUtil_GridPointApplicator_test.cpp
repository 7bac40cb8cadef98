// The grid point walk: its visiting order, the valid-range filter of GTSH sections, where subgrid
// points land, what the writable form writes and invalidates, and the grid checksum.
#include "SRBGFTestSupport.h"

#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"

#include "KVGIS_CoordinateSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace srbgf_test;

namespace {
// Entry k of Locations and of Values describes the k-th point of the walk, so the two lists must
// be equally long. Make is a function pointer, so a tree is built only when its case runs.
struct OrderCase {
    const char *Name;
    SRBGF_SectionTree (*Make)();
    std::vector<KV_Point<double>> Locations;
    std::vector<double> Values;
};

SRBGF_SectionTree GridWithSubgrid() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    // The GRID's values start at 10 and the SUBG's at 0, so a recorded value shows which of the
    // two it came from.
    tree.AddBeforeENDFSection(Grid("G", 3, 2, 100, KV_Point<double>(0, 0), Values(3, 2, 10)));
    tree.AddBeforeENDFSection(Subgrid("S", "G", 2, 1));
    return tree;
}

TEST(SRBGF_GridPointApplicator, VisitsPointsInRowOrder) {
    // Locations are (i, j) in each grid's own indices, with j running fastest. Of the SUBG's nine
    // nodes the walk visits five: the corners (0, 0), (0, 2), (2, 0) and (2, 2) fall on nodes of
    // the parent and are passed over.
    const OrderCase cases[] = {
        {"3 x 2 GRID", SmallGridTree, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {0, 1, 2, 3, 4, 5}},
        {"GRID then 3 x 3 SUBG",
         GridWithSubgrid,
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}},
         {10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4}},
    };
    for (const OrderCase &c : cases) {
        SCOPED_TRACE(c.Name);
        WalkRecorder r;
        // The tree is a temporary that is gone after this line, so what the recorder keeps must
        // not refer back to it.
        r.Walk(c.Make());
        ASSERT_EQ(r.Points.size(), c.Locations.size());
        for (size_t k = 0; k < c.Locations.size(); ++k) {
            EXPECT_EQ(r.Points[k].Location.x, c.Locations[k].x) << k;
            EXPECT_EQ(r.Points[k].Location.y, c.Locations[k].y) << k;
            EXPECT_EQ(r.Points[k].Value, c.Values[k]) << k;
        }
    }
}

// Subgrid point (i, j) of a SUBG at (I, J) lies at parent indices (I - 1 + i/2, J - 1 + j/2); a SUBG of a
// SUBG has level 2 and a quarter of the GRID's spacing.
TEST(SRBGF_GridPointApplicator, PlacesSubgridPointsBetweenTheirParents) {
    SRBGF_SectionTree tree = GridWithSubgrid();
    // SS hangs on S. Its node (0, 0) is at (2 - 1, 2 - 1) = (1, 1) of S, which is (1 + 1/2, 0 +
    // 1/2) = (1.5, 0.5) of the GRID. One step of SS is a quarter of the GRID's, so its node (1, 0)
    // lands at (1.75, 0.5).
    tree.AddBeforeENDFSection(Subgrid("SS", "S", 2, 2));
    WalkRecorder r;
    r.Walk(tree);
    ASSERT_EQ(r.Grids.size(), 3u);
    const int32_t expectedLevel[] = {0, 1, 2};
    const int32_t expectedKind[] = {SRBGF_GridKind_GRID, SRBGF_GridKind_SUBG, SRBGF_GridKind_SUBG};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(r.Grids[k].Level, expectedLevel[k]);
        EXPECT_EQ(r.Grids[k].Kind, expectedKind[k]);
    }
    const KVGIS_CoordinateSystem &grid = r.Grids[0].CoordinateSystem;
    struct Case {
        int32_t Grid;
        KV_Point<double> Point, InGrid;
    } const cases[] = {
        {1, {0, 0}, {1, 0}},     {1, {1, 1}, {1.5, 0.5}},  {1, {2, 1}, {2, 0.5}},
        {2, {0, 0}, {1.5, 0.5}}, {2, {1, 0}, {1.75, 0.5}}, {2, {2, 2}, {2, 1}},
    };
    for (const Case &c : cases) {
        // Each grid's coordinate system counts in its own indices, so transforming from one to the
        // other turns subgrid indices into fractional indices of the GRID.
        const KV_Point<double> p = KVGIS_Transform(c.Point, r.Grids[c.Grid].CoordinateSystem, grid);
        EXPECT_NEAR(p.x, c.InGrid.x, 1e-6) << c.Grid << " " << c.Point.x << "," << c.Point.y;
        EXPECT_NEAR(p.y, c.InGrid.y, 1e-6) << c.Grid << " " << c.Point.x << "," << c.Point.y;
    }
}

TEST(SRBGF_GridPointApplicator, FiltersByTheGTSHMetBefore) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KV_Array2D<double> before(1, 3), after(1, 4);
    before(0, 0) = -1000, before(0, 1) = nan, before(0, 2) = 1000;
    // 10 and 20 lie on the limits set below and pass, while 9.999 falls just short. NaN fails
    // under any limits, because no ordering comparison with it is true.
    after(0, 0) = 10, after(0, 1) = 9.999, after(0, 2) = 20, after(0, 3) = nan;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("Before", 1, 3, 100, KV_Point<double>(0, 0), before));
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(10, 20));
    tree.AddBeforeENDFSection(Grid("After", 1, 4, 100, KV_Point<double>(0, 0), after));
    WalkRecorder r;
    r.Walk(tree);
    // Before the GTSH the full float range holds (NaN still never passes); the limits are included.
    const std::vector<std::pair<int32_t, double>> expected = {{0, -1000}, {0, 1000}, {1, 10}, {1, 20}};
    ASSERT_EQ(r.Points.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(r.Points[k].Grid, expected[k].first);
        EXPECT_EQ(r.Points[k].Value, expected[k].second);
    }
}

TEST(SRBGF_GridPointApplicator, EmptyPointCallbackStillDescribesEveryGrid) {
    SRBGF_SectionTree tree = GridWithSubgrid();
    KV_Array<KV_Point<double>> loc(2);
    KV_Array<double> val(2);
    tree.AddBeforeENDFSection(new SRBGF_Section_DPAL(2, loc, val));
    std::vector<int32_t> kinds;
    // The cast picks the read-only form, since the tree itself is not const. An empty point
    // callback must not stop the walk from reporting the grids, a DPAL included.
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        static_cast<const SRBGF_SectionTree &>(tree),
        SRBGF_ConstGridInfoStructFunctor(
            [&kinds](const SRBGF_GridInfoStruct &g) { kinds.push_back(g.Kind); }),
        SRBGF_ConstGridPointInfoStructFunctor());
    EXPECT_EQ(kinds, (std::vector<int32_t>{SRBGF_GridKind_GRID, SRBGF_GridKind_SUBG, SRBGF_GridKind_DPAL}));
}

TEST(SRBGF_GridPointApplicator, WritableWalkStoresValuesAndInvalidatesChecksums) {
    SRBGF_SectionTree tree = GridWithSubgrid();
    KV_Array<KV_Point<double>> loc(2);
    KV_Array<double> val(2);
    val[0] = 7, val[1] = -5;
    // Placed here, the GTSH governs the DPAL alone, as the GRID and the SUBG come before it.
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 100));
    tree.AddBeforeENDFSection(new SRBGF_Section_DPAL(2, loc, val));
    // Taken before the walk to compare with the checksum worked out again from the invalidated
    // sections: unchanged content has to give the same checksum.
    const KV_UID before = tree.GetChecksum();
    // A callback that changes nothing still marks every walked section as changed.
    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(),
        SRBGF_GridPointInfoStructFunctor([](SRBGF_GridPointInfoStruct &) {}));
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment()) {
        const SRBGF_Section *s = it.Value();
        const bool walked = dynamic_cast<const SRBGF_Section_GRID *>(s) ||
                            dynamic_cast<const SRBGF_Section_SUBG *>(s) ||
                            dynamic_cast<const SRBGF_Section_DPAL *>(s);
        if (walked) {
            EXPECT_FALSE(s->IsChecksumValid()) << s->GetSectionName().GetCharPtr();
        }
    }
    EXPECT_EQ(tree.GetChecksum(), before);

    SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(),
        SRBGF_GridPointInfoStructFunctor([](SRBGF_GridPointInfoStruct &p) { p.Value += 100; }));
    EXPECT_NE(tree.GetChecksum(), before);
    WalkRecorder r;
    r.Walk(tree);
    // The DPAL's -5 lay outside the limits and kept its value; 7 became 107, outside them now.
    std::vector<double> seen;
    for (const VisitedPoint &p : r.Points)
        seen.push_back(p.Value);
    // GRID and SUBG come before the GTSH and are seen unfiltered; the DPAL after it shows nothing.
    EXPECT_EQ(seen, (std::vector<double>{110, 111, 112, 113, 114, 115, 100, 101, 102, 103, 104}));
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *d = dynamic_cast<const SRBGF_Section_DPAL *>(it.Value())) {
            EXPECT_EQ(d->Values[0], 107);
            EXPECT_EQ(d->Values[1], -5);
        }
}

TEST(SRBGF_GridPointApplicator, ReadOnlyWalkLeavesASharedTreeShared) {
    const SRBGF_SectionTree tree = GridWithSubgrid();
    // Both trees are const, so the walk takes its read-only form. Afterwards the copy must still
    // equal its source and give the checksum taken before.
    const SRBGF_SectionTree copy = tree;
    const KV_UID before = tree.GetChecksum();
    WalkRecorder r;
    r.Walk(copy);
    EXPECT_TRUE(copy == tree);
    EXPECT_EQ(copy.GetChecksum(), before);
}

// A subgrid listed before its parent, or naming no grid, is skipped without a precondition report.
TEST(SRBGF_GridPointApplicator, SkipsASubgridWhoseParentWasNotWalked) {
    // While this is in scope a precondition report surfaces as an exception, which the
    // ASSERT_NO_THROW lines turn into a test failure.
    AssertionsThrow strict;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Subgrid("Early", "G", 2, 1));
    tree.AddBeforeENDFSection(Grid("G", 3, 2, 100, KV_Point<double>(0, 0), Values(3, 2, 10)));
    tree.AddBeforeENDFSection(Subgrid("Orphan", "", 2, 1));
    // The parent of this one is in the tree but was itself skipped, so skipping passes down the
    // chain. What remains is one grid with 3 * 2 = 6 points.
    tree.AddBeforeENDFSection(Subgrid("OrphanChild", "Orphan", 2, 1));
    WalkRecorder r;
    ASSERT_NO_THROW(r.Walk(tree));
    ASSERT_EQ(r.Grids.size(), 1u);
    EXPECT_EQ(r.Points.size(), 6u);
    ASSERT_NO_THROW(SRBGF_SectionTreeUtil_ApplyToGridPoints(
        tree, SRBGF_ConstGridInfoStructFunctor(),
        SRBGF_GridPointInfoStructFunctor([](SRBGF_GridPointInfoStruct &p) { p.Value = 1; })));
}

// Values arrays shorter than the section's counts are read only as far as they go.
TEST(SRBGF_GridPointApplicator, ReadsNoFurtherThanADamagedSectionHolds) {
    AssertionsThrow strict;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    // The section claims 4 x 4 nodes but its array is 3 x 2, so only 6 points can be read.
    tree.AddBeforeENDFSection(Grid("G", 4, 4, 100, KV_Point<double>(0, 0), Values(3, 2)));
    // The section claims 9 points but has 2 locations and 3 values. A point needs both, so the
    // shorter array decides and 2 are read.
    tree.AddBeforeENDFSection(new SRBGF_Section_DPAL(9, KV_Array<KV_Point<double>>(2), KV_Array<double>(3)));
    WalkRecorder r;
    ASSERT_NO_THROW(r.Walk(tree));
    EXPECT_EQ(r.Points.size(), 6u + 2u);
}

TEST(SRBGF_GridChecksum, FollowsOnlyTheSectionsThatDefineGridData) {
    SRBGF_SectionTree base;
    base.AddBeforeENDFSection(MetricCART());
    base.AddBeforeENDFSection(new SRBGF_Section_DESS("name"));
    base.AddBeforeENDFSection(Grid("A", 3, 2, 100, KV_Point<double>(0, 0), Values(3, 2)));
    // B's values carry on from A's, 6 to 11 after 0 to 5, so the value 4 that an edit below looks
    // for occurs at just one node.
    base.AddBeforeENDFSection(Grid("B", 3, 2, 100, KV_Point<double>(300, 0), Values(3, 2, 6)));
    const KV_UID original = SRBGF_SectionTreeUtil_GetGridChecksum(base);

    struct Edit {
        const char *Name;
        void (*Apply)(SRBGF_SectionTree &);
        bool Changes;
    } const edits[] = {
        {"DESS text",
         [](SRBGF_SectionTree &t) {
             for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                 if (auto *d = dynamic_cast<SRBGF_Section_DESS *>(it.Value()))
                     d->SetText("other");
         },
         false},
        {"WARN added", [](SRBGF_SectionTree &t) { t.AddBeforeENDFSection(new SRBGF_Section_WARN("w")); },
         false},
        {"one value",
         [](SRBGF_SectionTree &t) {
             SRBGF_SectionTreeUtil_ApplyToGridPoints(
                 t, SRBGF_ConstGridInfoStructFunctor(),
                 SRBGF_GridPointInfoStructFunctor([](SRBGF_GridPointInfoStruct &p) {
                     if (p.Value == 4)
                         p.Value = 4.5;
                 }));
         },
         true},
        {"two GRIDs swapped",
         [](SRBGF_SectionTree &t) {
             // Takes the first GRID out and adds the same object again behind the second. No
             // section changes, only their order, and that alone must change the checksum.
             SRBGF_Section *a = nullptr;
             for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
                 if (dynamic_cast<SRBGF_Section_GRID *>(it.Value()) && !a)
                     a = it.Value();
             t.RemovePrimarySection(a);
             t.AddBeforeENDFSection(a);
         },
         true},
        {"GTSH added", [](SRBGF_SectionTree &t) { t.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 1)); },
         true},
    };
    // The GTSH edit puts its limits behind both grids, where they filter neither. The checksum has
    // to change all the same, as it follows the section and not its effect on the points.
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.Name);
        SRBGF_SectionTree t = base;
        e.Apply(t);
        EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridChecksum(t) != original, e.Changes);
    }
    // Every edit worked on a copy, so the base must still give its first checksum: a change to a
    // copy may not reach the tree it came from.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridChecksum(base), original);
}
} // namespace
