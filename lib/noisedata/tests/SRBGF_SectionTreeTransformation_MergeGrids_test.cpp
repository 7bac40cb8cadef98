// Merging the grids of a second file: widened limits and remapped values with their warning, names
// made unique, subgrids under their parents' new names, the record, and the cases that change nothing.
#include "NoiseDataTransformTestSupport.h"

#include "SRBGF_SectionTreeDataHandle.h"
#include "SRBGF_SectionTreeTransformation_MergeGrids.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"

#include "KV_Exception.h"

#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include <vector>

using namespace srbgf_test;
using namespace noisedata_test;

namespace {
using Merge = SRBGF_SectionTreeTransformation_MergeGrids;

// Each case writes its own file: the grid data type keeps a file once read.
KV_FileName WriteSecond(const SRBGF_SectionTree &tree, const std::string &name) {
    // The name is taken relative to the test's temporary folder and may hold a folder of its own,
    // as "merge_names/B.grd" does; that folder must exist before the call.
    const fs::path file = fs::path(::testing::TempDir()) / name;
    SRGF_WriteToSRGFFormatFile(KV_FileName(KV_String(sondrel_test::ProgramPath(file).c_str())), tree,
                               SRGF_StreamWriter_Binary);
    // Removal waits for the end of the program because the caller's merge reads the file after
    // this function has returned.
    sondrel_test::RemoveAtExit(file);
    return KV_FileName(KV_String(sondrel_test::ProgramPath(file).c_str()));
}

// Gathers the sections with the given tag in tree order, so index 0 is the first one in the tree.
// The pointers lead into the tree itself, so gather them after the transformation and use them
// while the tree lives.
std::vector<const SRBGF_Section *> Primary(const SRBGF_SectionTree &tree, const char *tag) {
    std::vector<const SRBGF_Section *> s;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (it.Value()->GetSectionName() == tag)
            s.push_back(it.Value());
    return s;
}

// One row of 100 m; a second grid's row lies 1 km beside the first's, so that no node meets another.
SRBGF_SectionTree Row(const KV_String &name, std::vector<double> values, double low, double high, bool gtsh,
                      KV_Point<double> origin = KV_Point<double>(0, 0)) {
    // One row and as many columns as there are values: values[k] is read back later as Values(0,
    // k).
    KV_Array2D<double> v(1, static_cast<int32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k)
        v(0, static_cast<int32_t>(k)) = values[k];
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    // Without this section the tree has no limits at all, and low and high go unused; such callers
    // pass 0 for both.
    if (gtsh)
        tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(low, high));
    tree.AddBeforeENDFSection(Grid(name, 1, static_cast<int32_t>(values.size()), 100, origin, v));
    return tree;
}

// Ten times the node spacing, so it also clears the 3 by 3 grids of the names test, which reach
// 200 from their origin.
const KV_Point<double> Beside(0, 1000);

// A merge's warning is looked for as the last child of its record. The result is null when the
// tree has no record and also when the record ends in another kind of section, so a test for "no
// warning" must first make sure that there is a record.
const SRBGF_Section_WARN *LastWarning(const SRBGF_SectionTree &tree) {
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    return sorc ? dynamic_cast<const SRBGF_Section_WARN *>(
                      static_cast<const SRBGF_Section *>(sorc->GetLastChild()))
                : nullptr;
}

// First grid 50 to 100, second 60 to 120: the new limits are 50 and 120. A first-grid 110 becomes
// T + eT and a second-grid 55 becomes L - eL; 130 and 40 lie outside already and stay.
TEST(SRBGF_MergeGrids, WidensTheLimitsAndMovesUndefinedPointsOutOfThem) {
    // One value for each case above the old limit of 100: 75 is valid and stays, 110 would turn
    // valid under the new limit of 120 and must move, 130 is beyond both limits.
    SRBGF_SectionTree tree = Row("First", {75, 110, 130}, 50, 100, true);
    // The mirror image at the lower end: 80 is valid, 55 lies below 60 but would turn valid under
    // the new limit of 50, and 40 is below both.
    const KV_FileName file =
        WriteSecond(Row("Second", {80, 55, 40}, 60, 120, true, Beside), "merge_limits.grd");
    Merge(file).Transform(tree);
    const SRBGF_Section_GTSH *gtsh = SRBGF_SectionTreeUtil_FindSection_GTSH(tree);
    EXPECT_EQ(gtsh->MinimumValidValue, 50);
    EXPECT_EQ(gtsh->MaximumValidValue, 120);
    // The tree's own grid stays ahead of the merged one, which the indexes below rely on.
    const auto grids = Primary(tree, "GRID");
    ASSERT_EQ(grids.size(), 2u);
    const auto *first = static_cast<const SRBGF_Section_GRID *>(grids[0]);
    const auto *second = static_cast<const SRBGF_Section_GRID *>(grids[1]);
    EXPECT_EQ(first->Values(0, 0), 75);
    // The step past the limit is a ten-thousandth of the limit: 120 + 0.012 here and 50 - 0.005 in
    // the second grid. Computed values are compared with a rounding tolerance, untouched ones
    // exactly.
    EXPECT_DOUBLE_EQ(first->Values(0, 1), 120.012);
    EXPECT_EQ(first->Values(0, 2), 130);
    EXPECT_EQ(second->Values(0, 0), 80);
    EXPECT_DOUBLE_EQ(second->Values(0, 1), 49.995);
    EXPECT_EQ(second->Values(0, 2), 40);
    const SRBGF_Section_WARN *warn = LastWarning(tree);
    ASSERT_NE(warn, nullptr);
    // Which end of each range is included matters. Limits are themselves valid values, so a
    // first-grid 120 has to move while 100 was valid before and stays; likewise a second-grid 50
    // has to move and 60 stays.
    EXPECT_EQ(warn->Text, "Some grid points have had their values changed.\n\n"
                          "One or both of the original grids being merged contained undefined\n"
                          "grid points (ie, grid points with values below or above the limits\n"
                          "specified by a GTSH Grid Threshold section in the grid file).\n"
                          "Some of these grid points have had their values changed so that\n"
                          "they lie outside of the grid threshold of the new grid file.\n\n"
                          "The first grid had a GTSH section that specified limits \n"
                          "of 50 and 100 on the value of valid grid points.\n\n"
                          "The second grid had a GTSH section that specified limits \n"
                          "of 60 and 120 on the value of valid grid points.\n\n"
                          "The new, merged grid has been given a GTSH section that specifies limits \n"
                          "of 50 and 120 on the value of valid grid points.\n\n"
                          "In the first grid, all grid points with values > 100 and \n"
                          "<= 120 have been set to 120.012.\n\n"
                          "In the second grid, all grid points with values >= 50 and \n"
                          "< 60 have been set to 49.995.\n\n");
    // Counts cached before the merge do not go stale: every changed section has a new checksum.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 2);
}

// With no limits in either file there is no undefined point to protect, so the merge makes no GTSH
// section and gives no warning.
TEST(SRBGF_MergeGrids, WithoutLimitsNothingIsRemapped) {
    SRBGF_SectionTree tree = Row("First", {1, 2}, 0, 0, false);
    // Counted before the merge on purpose: a count kept from this call would show below as a
    // missing increase of two.
    const int32_t counted = SRBGF_SectionTreeUtil_GetNumGridPoints(tree);
    SRBGF_SectionTree secondTree = Row("Second", {30, 40}, 0, 0, false, Beside);
    const KV_FileName file = WriteSecond(secondTree, "merge_nolimits.grd");
    Merge(file).Transform(tree);
    EXPECT_TRUE(Primary(tree, "GTSH").empty());
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), counted + 2);
    const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    ASSERT_NE(sorc, nullptr);
    EXPECT_EQ(sorc->Category, "Merge");
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(tree),
              "Merged with grid " + file.GetAbsolutePathName());
    // Just the beginning is compared, since the time of the operation follows.
    EXPECT_TRUE(SRBGF_SectionTreeUtil_GetGridLongDescription(tree).BeginsWith(
        "This grid was modified by merging its grid points with the grid\npoints from the file '" +
        file.GetAbsolutePathName() +
        "'.\nMerging refers to taking the grid points from two sources and creating a\nsingle grid from "
        "them, "
        "consisting of the points from both source grids.\n\nThe operation was performed at "));
    // The record was asserted above, so null here means that it does not end in a warning.
    EXPECT_EQ(LastWarning(tree), nullptr);
    // The defined area covers both rows.
    EXPECT_EQ(Primary(tree, "DAPY").size(), 1u);
    // The name shows the file's shortest path, whereas the recorded texts above use the absolute
    // one.
    EXPECT_EQ(Merge(file).GetName(), "Merge this grid with grid from " + file.GetShortestPathName());
}

// A name already taken gets the second file's base name added, then a number if that is taken too.
// With the file B.grd, "G" becomes "G - B"; "H" would become "H - B", which the first tree holds,
// so it ends as "H - B - 1". "Free" and "Later" are not taken and stay.
TEST(SRBGF_MergeGrids, CopiesGetFreeNamesAndSubgridsFollowTheirParents) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("G", 3, 3, 100, KV_Point<double>(0, 0), Values(3, 3)));
    tree.AddBeforeENDFSection(Grid("H", 3, 3, 100, KV_Point<double>(0, 0), Values(3, 3)));
    tree.AddBeforeENDFSection(Grid("H - B", 3, 3, 100, KV_Point<double>(0, 0), Values(3, 3)));
    SRBGF_SectionTree second;
    second.AddBeforeENDFSection(MetricCART());
    second.AddBeforeENDFSection(Grid("G", 3, 3, 100, Beside, Values(3, 3)));
    // Listed after its parent, so the parent's new name is known by the time the subgrid is
    // copied.
    second.AddBeforeENDFSection(Subgrid("S", "G", 2, 2));
    second.AddBeforeENDFSection(Grid("H", 3, 3, 100, Beside, Values(3, 3)));
    second.AddBeforeENDFSection(Grid("Free", 3, 3, 100, Beside, Values(3, 3)));
    second.AddBeforeENDFSection(Subgrid("Orphan", "Later", 2, 2));
    second.AddBeforeENDFSection(Grid("Later", 3, 3, 100, Beside, Values(3, 3)));
    // The file's base name goes into the new grid names, so it has to be exactly "B"; a folder of
    // its own keeps so short a name apart from other files.
    const fs::path folder = fs::path(::testing::TempDir()) / "merge_names";
    fs::create_directories(folder);
    sondrel_test::RemoveAtExit(folder);
    const KV_FileName file = WriteSecond(second, "merge_names/B.grd");
    Merge(file).Transform(tree);
    std::vector<KV_String> names;
    for (const SRBGF_Section *g : Primary(tree, "GRID"))
        names.push_back(static_cast<const SRBGF_Section_GRID *>(g)->Name);
    // The tree's own grids come first, then the copies in the order of the second file.
    EXPECT_EQ(names, (std::vector<KV_String>{"G", "H", "H - B", "G - B", "H - B - 1", "Free", "Later"}));
    // The first tree has no subgrids, so both of these come from the second file.
    const auto subgrids = Primary(tree, "SUBG");
    ASSERT_EQ(subgrids.size(), 2u);
    EXPECT_EQ(static_cast<const SRBGF_Section_SUBG *>(subgrids[0])->Parent, "G - B");
    // A subgrid listed before its parent gets an empty parent name, and every walk skips it.
    EXPECT_EQ(static_cast<const SRBGF_Section_SUBG *>(subgrids[1])->Parent, "");
    AssertionsThrow strict;
    // Seven grids of nine nodes make 63, the subgrid of "G - B" adds 5, and the orphan adds
    // nothing. Grids lying on the same nodes, such as "G" and "H", are counted separately.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 7 * 9 + 5);
}

// Neither row has limits, so the threshold warning cannot arise and the last warning has to be the
// one about metrics. The units agree; just the metric names differ.
TEST(SRBGF_MergeGrids, DifferentMetricsAreWarnedAbout) {
    SRBGF_SectionTree tree = Row("First", {1}, 0, 0, false);
    tree.AddAfterTITLSection(new SRBGF_Section_MTRC("DNL", "dB"));
    SRBGF_SectionTree secondTree = Row("Second", {1}, 0, 0, false, Beside);
    secondTree.AddAfterTITLSection(new SRBGF_Section_MTRC("CNEL", "dB"));
    Merge(WriteSecond(secondTree, "merge_metrics.grd")).Transform(tree);
    const SRBGF_Section_WARN *warn = LastWarning(tree);
    ASSERT_NE(warn, nullptr);
    EXPECT_TRUE(warn->Text.BeginsWith("Grids have different metrics\n\n"));
}

TEST(SRBGF_MergeGrids, CasesThatLeaveTheTreeAsItWas) {
    // The very tree the grid data type hands back for the second file.
    const KV_FileName file = WriteSecond(Row("G", {1, 2}, 0, 0, false), "merge_same.grd");
    const SRBGF_SectionTreeHandle handle = SRBGF_GetSectionTreeHandle(file, 2);
    // A copy, because the handle gives read-only access. Had the merge gone ahead, the copy would
    // have gained a second grid and a record, and its checksum would differ.
    SRBGF_SectionTree same = handle.AccessData_ReadOnly();
    const KV_UID sameBefore = same.GetChecksum();
    Merge(file).Transform(same);
    EXPECT_EQ(same.GetChecksum(), sameBefore);
    EXPECT_TRUE(same == handle.AccessData_ReadOnly());

    // The 110 lies between this tree's upper limit and the 120 of the file merged last, so a merge
    // that got part of the way would leave a changed value behind.
    SRBGF_SectionTree tree = Row("First", {75, 110}, 50, 100, true);
    const KV_UID before = tree.GetChecksum();
    try {
        // Construction and transformation both stand inside the try block, so the test holds
        // whichever of them reports the missing file.
        Merge(KV_FileName("/nonexistent/folder/B.grd")).Transform(tree);
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(e.GetName(), "Error reading file");
        EXPECT_TRUE(e.GetDescription().BeginsWith("The file '/nonexistent/folder/B.grd' cannot be found."));
    }
    EXPECT_EQ(tree.GetChecksum(), before);

    // Interrupted at the merge's last progress update, after both passes: nothing reaches the tree.
    const KV_FileName other = WriteSecond(Row("Second", {80, 55}, 60, 120, true, Beside), "merge_cancel.grd");
    {
        // The inner braces end the display before the tree is examined.
        CancellingDisplay display(0);
        display.SetMinimumUpdates("Merging two grids", 8);
        EXPECT_THROW(Merge(other).Transform(tree), KV_CancelCurrentOperationException);
    }
    EXPECT_EQ(tree.GetChecksum(), before);
    // The second grid must not have been added, which this states directly beside the checksum.
    EXPECT_EQ(Primary(tree, "GRID").size(), 1u);
}
} // namespace
