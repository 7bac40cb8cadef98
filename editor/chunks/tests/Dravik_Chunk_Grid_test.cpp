// The grid chunk: the primary grid's area, the subgrid areas of nested lists (well nested or
// not), the Orvat subgrid rules, the case-file form and the checksums.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Origins count parent points from 1: {1, 1} puts the subgrid's first point on its parent's first
// point, as the first test below shows.
Dravik_Subgrid Subgrid(int32_t level, KV_Point<int32_t> origin, KV_Point<int32_t> n) {
    Dravik_Subgrid s;
    s.SetNestLevel(level);
    s.SetOriginInParent(origin);
    s.SetNumPoints(n);
    return s;
}

KV_Array<Dravik_Subgrid> List(std::initializer_list<Dravik_Subgrid> subgrids) {
    KV_Array<Dravik_Subgrid> list;
    // The array is brought to its full length first, since the loop below assigns by index and
    // appends nothing.
    list.SetLength(static_cast<int32_t>(subgrids.size()), Dravik_Subgrid());
    int32_t i = 0;
    for (const Dravik_Subgrid &s : subgrids)
        list[i++] = s;
    return list;
}

// EXPECT_DOUBLE_EQ allows the few last-bit differences that sums and products such as -15240 +
// 304.8 can leave. All four are non-fatal, so one run reports each side that is off.
void ExpectBox(const Dravik_BBox &box, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(box.x, x);
    EXPECT_DOUBLE_EQ(box.y, y);
    EXPECT_DOUBLE_EQ(box.width, w);
    EXPECT_DOUBLE_EQ(box.height, h);
}

// Runs the grid chunk's own CheckCase, not that of the other chunks, and returns the message texts
// in order. The severity is dropped, so the tests below compare wording alone.
std::vector<std::string> Check(Dravik_Case &aCase) {
    Dravik_MessageSetGenerator generator;
    Dravik_GetGrid(aCase)->CheckCase(generator);
    std::vector<std::string> texts;
    // Kept in a local so that the set lives as long as the iterator walking it.
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.emplace_back(it.Value().Description.GetCharPtr());
    return texts;
}

// Compared in full and by equality in the Orvat test, so a change of wording in the check must be
// made here too.
const std::string Extent = "At least one subgrid extends beyond the geographic area of its parent grid.";
const std::string Odd =
    "At least one subgrid has an NI or NJ parameter that is even. The NI and NJ parameters of "
    "each subgrid must be odd.";
} // namespace

TEST(Grid, TheDefaultGridAndAFirstSubgridCoverTheirAreas) {
    Dravik_Case aCase;
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    ASSERT_NE(grid, nullptr);
    // The default grid has 101 x 101 points. 100 intervals of 304.8 m make 30480 m, and centring
    // that on the plane's origin puts the first point at -15240.
    ExpectBox(grid->GetGridBBoxInPlaneCoords(), -15240, -15240, 30480, 30480);
    ExpectBox(grid->GetDefaultHomeView(), -15240, -15240, 30480, 30480);
    grid->SetSubgrids(List({Subgrid(1, {1, 1}, {3, 3})}));
    const auto &areas = grid->GetSubgridGeographicAreas();
    ASSERT_EQ(areas.GetLength(), 1);
    // Each nesting level halves the spacing of its parent: 152.4 m at level 1. Three points span
    // two intervals, so the side is 2 * 152.4 = 304.8 m.
    ExpectBox(areas[0].SubgridArea, -15240, -15240, 304.8, 304.8);
    ExpectBox(areas[0].ParentArea, -15240, -15240, 30480, 30480);
}

TEST(Grid, SubgridAreasFollowTheirParentsThroughTheList) {
    Dravik_Case aCase;
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetSpacing({100, 200});
    grid->SetNumPoints({11, 11});
    // A subgrid's parent is found by position: the nearest earlier entry one level up, or the
    // primary grid for level 1. Reordering this list would change the areas expected below.
    grid->SetSubgrids(List({Subgrid(1, {2, 3}, {5, 5}), Subgrid(2, {2, 2}, {3, 3}),
                            Subgrid(1, {6, 6}, {9, 7}), Subgrid(2, {3, 1}, {5, 5})}));
    // Entry 0 starts 1 step right and 2 steps up from the primary's first point: -500 + 100 = -400
    // and -1000 + 2 * 200 = -600. Its spacing is (50, 100), and 4 intervals give 200 x 400.
    const auto &areas = grid->GetSubgridGeographicAreas();
    ASSERT_EQ(areas.GetLength(), 4);
    // Primary: first point (-500, -1000), spacing (100, 200).
    ExpectBox(areas[0].SubgridArea, -400, -600, 200, 400);
    // The origin {2, 2} is one step in the parent's spacing (50, 100), hence -350 and -500. The
    // subgrid's own spacing is (25, 50), and two intervals of it give 50 x 100.
    ExpectBox(areas[1].SubgridArea, -350, -500, 50, 100);
    ExpectBox(areas[1].ParentArea, -400, -600, 200, 400);
    ExpectBox(areas[2].SubgridArea, 0, 0, 400, 600);
    // The second level-2 subgrid belongs to the second level-1 subgrid.
    ExpectBox(areas[3].ParentArea, 0, 0, 400, 600);
    // Two steps of 50 from the parent's x of 0 give 100, and none in y. Four intervals of (25, 50)
    // give 100 x 200.
    ExpectBox(areas[3].SubgridArea, 100, 0, 100, 200);
    // The cache follows the chunk's state.
    KV_Array<Dravik_Subgrid> moved = grid->GetSubgrids();
    // The edit is made on the test's own array and reaches the grid through SetSubgrids. The areas
    // are then asked for again instead of being read through the earlier reference.
    moved[0].SetOriginInParent({1, 1});
    grid->SetSubgrids(moved);
    ExpectBox(grid->GetSubgridGeographicAreas()[0].SubgridArea, -500, -1000, 200, 400);
}

TEST(Grid, ABadlyNestedListFromACaseFileLeavesOrphansWithoutAreasAndUnchecked) {
    // Set before the folder is written, so an assertion that fails anywhere in writing, loading,
    // computing or checking ends the test run.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    KV_RegistryFolder folder;
    KV_Vector<Dravik_Subgrid> subgrids;
    subgrids.Append(Subgrid(2, {1, 1}, {3, 3})); // a first subgrid above level 1
    subgrids.Append(Subgrid(1, {1, 1}, {3, 3}));
    // 999 is odd, so the odd-count rule has nothing to say here. If the orphan were checked, the
    // extent rule would be the one to speak.
    subgrids.Append(Subgrid(3, {1, 1}, {999, 3})); // a level skipped, far outside any parent
    subgrids.Append(Subgrid(1, {2, 2}, {3, 3}));
    // The list is written straight to a folder and not given to SetSubgrids, so that it reaches
    // the grid by the loading path.
    KV_SetSequence<Dravik_Subgrid>(
        &folder, "Subgrids", Dravik_SetSubgrid,
        KV_ReadOnlyIterator<Dravik_Subgrid>(new KV_AccumulatingIteratorReference<Dravik_Subgrid>(subgrids)));
    Dravik_Case aCase;
    // The subgrid rules apply when Orvat is among the models. Without it the empty result at the
    // end would prove nothing about orphans.
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->LoadFromFolder(&folder);
    const auto &areas = grid->GetSubgridGeographicAreas();
    // Orphans keep their place in the result, so index i of the areas still matches index i of the
    // subgrids.
    ASSERT_EQ(areas.GetLength(), 4);
    ExpectBox(areas[0].SubgridArea, 0, 0, 0, 0);
    ExpectBox(areas[1].SubgridArea, -15240, -15240, 304.8, 304.8);
    // Level 3 directly after level 1 has no level-2 entry to be its parent, so its box stays all
    // zero.
    ExpectBox(areas[2].SubgridArea, 0, 0, 0, 0);
    // The orphan before it does not disturb this one: as a level-1 subgrid it hangs on the primary
    // grid, one step of 304.8 m in.
    ExpectBox(areas[3].SubgridArea, -15240 + 304.8, -15240 + 304.8, 304.8, 304.8);
    EXPECT_TRUE(Check(aCase).empty());
}

TEST(Grid, TheOrvatSubgridRules) {
    struct Row {
        const char *What;
        // Model ids joined with a bitwise or, from which the id set is built.
        uint32_t Models;
        // The primary is 1 m wide and the level-1 subgrid covers it exactly with 20 intervals of
        // 0.05 m. A level-2 subgrid starting at point 21 is on the right edge: 3 points reach 2 *
        // 0.025 = 0.05 m out and pass, 9 points reach 8 * 0.025 = 0.2 m out and fail. The rule's
        // tolerance lies between the two.
        std::vector<Dravik_Subgrid> Subgrids;
        // The complete result, so an extra message fails a row as much as a missing one. The last
        // row has an even count and reaches 0.25 m out, and still expects nothing because Orvat is
        // not among its models.
        std::vector<std::string> Expected;
    };
    // A primary grid of 11 x 11 points 0.1 m apart, covered by a level-1 subgrid whose level-2
    // subgrids step by 0.025 m from its right edge.
    const Row rows[] = {
        {"inside", Dravik_NoiseModelId_Orvat, {Subgrid(1, {1, 1}, {21, 21})}, {}},
        {"0.05 m out passes",
         Dravik_NoiseModelId_Orvat,
         {Subgrid(1, {1, 1}, {21, 21}), Subgrid(2, {21, 1}, {3, 3})},
         {}},
        {"0.2 m out fails",
         Dravik_NoiseModelId_Orvat,
         {Subgrid(1, {1, 1}, {21, 21}), Subgrid(2, {21, 1}, {9, 3})},
         {Extent}},
        {"one odd-count error however many are even",
         Dravik_NoiseModelId_Orvat,
         {Subgrid(1, {1, 1}, {4, 5}), Subgrid(1, {1, 1}, {3, 6}), Subgrid(1, {1, 1}, {-2, 3})},
         {Odd}},
        {"not for other models",
         Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo,
         {Subgrid(1, {11, 1}, {6, 3})},
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        // A new case for each row keeps the models and subgrids of one row out of the next.
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(row.Models));
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        grid->SetSpacing({0.1, 0.1});
        grid->SetNumPoints({11, 11});
        KV_Array<Dravik_Subgrid> list;
        // The same filling as in List, which takes an initializer list and so cannot take the
        // row's vector.
        list.SetLength(static_cast<int32_t>(row.Subgrids.size()), Dravik_Subgrid());
        for (size_t i = 0; i < row.Subgrids.size(); ++i)
            list[static_cast<int32_t>(i)] = row.Subgrids[i];
        grid->SetSubgrids(list);
        EXPECT_EQ(Check(aCase), row.Expected);
    }
}

TEST(Grid, ALargeGridPassesWhileNoModelHasOperations) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetNoiseModels(
        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat));
    // Both counts are even, which the odd-count rule holds against subgrids but not against the
    // primary grid.
    Dravik_GetGrid(aCase)->SetNumPoints({500, 10});
    EXPECT_TRUE(Check(aCase).empty());
}

TEST(Grid, FoldersRoundTripWithDefaultsForMissingKeysAndChecksumsSkipTheList) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation({120.5, -33.25});
    grid->SetSubgrids(List({Subgrid(1, {4, 5}, {7, 9}), Subgrid(2, {2, 2}, {3, 5})}));
    // Taken before the edit. Moving one subgrid must change the undo and full checksums and leave
    // the list checksum as it was.
    const KV_UID undo = aCase.GetUndoChecksum(), list = aCase.GetListChecksum(),
                 full = aCase.GetFullChecksum();
    KV_Array<Dravik_Subgrid> moved = grid->GetSubgrids();
    moved[1].SetOriginInParent({3, 2});
    grid->SetSubgrids(moved);
    EXPECT_NE(aCase.GetUndoChecksum(), undo);
    EXPECT_NE(aCase.GetFullChecksum(), full);
    EXPECT_EQ(aCase.GetListChecksum(), list);

    KV_RegistryFolder folder;
    grid->SaveToFolder(&folder);
    Dravik_Chunk_Grid *back = Dravik_GetGrid(other);
    back->LoadFromFolder(&folder);
    // The two grids belong to different cases, so the full checksum stands for the content and not
    // for the case that holds it.
    EXPECT_EQ(back->GetFullChecksum(), grid->GetFullChecksum());
    EXPECT_EQ(back->GetSubgrids()[1].GetOriginInParent(), KV_Point<int32_t>(3, 2));

    KV_RegistryFolder partial;
    KV_RegistryFolder scratch;
    // The item is built under a throwaway name in a scratch folder and then moved into the
    // sequence. It holds nothing but its level, so the point counts must come from the defaults.
    KV_SetInt32(scratch.GetFolder("X"), "NestLevel", 1);
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(&partial, "Subgrids");
    KV_MoveSequenceItem(scratch, sequence);
    back->LoadFromFolder(&partial);
    ASSERT_EQ(back->GetSubgrids().GetLength(), 1);
    EXPECT_EQ(back->GetSubgrids()[0].GetNumPoints(), KV_Point<int32_t>(3, 3));
    EXPECT_EQ(back->GetNumPoints(), KV_Point<int32_t>(101, 101));
    KV_RegistryFolder bare;
    // The grid still holds one subgrid from the load before. A folder without the key must empty
    // the list, not leave it as it was.
    back->LoadFromFolder(&bare);
    EXPECT_EQ(back->GetSubgrids().GetLength(), 0);
}
