// The point-wise grid transformations: their rules and round trips, the texts they record, the GTSH
// filter, the inhibit flag, and a cancel part-way that leaves the tree as it was.
#include "NoiseDataTransformTestSupport.h"

#include "SRBGF_SectionTreeTransformation.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_GridAnalyses.h"
#include "SRBGF_SectionUtil.h"

#include "KV_DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace srbgf_test;
using namespace noisedata_test;

namespace {
// The pointer is shared because the cases are copied out of a braced list, which a unique pointer
// would not allow. LongLines holds just the opening of the long text; the line with the time and
// the program's name is checked separately.
struct TextCase {
    std::shared_ptr<SRBGF_SectionTreeTransformation_PointWise> Transformation;
    const char *Name, *Short, *LongLines;
};

// The constants also pin down how numbers are written: 3 has no decimals and 2.5 has one.
std::vector<TextCase> TextCases() {
    using namespace std;
    return {
        {make_shared<SRBGF_SectionTreeTransformation_AddConstantToGrid>(3),
         "Add the constant 3 to all grid points", "The value 3 was added to all grid points",
         "This grid was modified by adding 3 to the value of \nevery grid point.\n"},
        {make_shared<SRBGF_SectionTreeTransformation_MultiplyGridByConstant>(2.5),
         "Multiply the value of all grid points by 2.5", "All grid points were multiplied by 2.5",
         "This grid was modified by multiplying every grid point by 2.5.\n"},
        {make_shared<SRBGF_SectionTreeTransformation_EnergyToDecibelDomain>(),
         "Convert from noise energy to noise decibel domain (10*Log10(x))",
         "The grid was converted from the noise energy to the noise decibel domain",
         "This grid was modified by converting each point from the noise energy\nto the noise decibel domain "
         "by "
         "applying the function 10*Log10(x).\n"},
        {make_shared<SRBGF_SectionTreeTransformation_DecibelToEnergyDomain>(),
         "Convert from noise decibel to noise energy domain (10^(x/10))",
         "The grid was converted from the noise decibel to the noise energy domain",
         "This grid was modified by converting each point from the noise decibel\nto the noise energy domain "
         "by "
         "applying the function 10^(x/10).\n"},
    };
}

// The record stays the same through the grid writer and reader.
TEST(SRBGF_PointWiseTransformations, RecordTheirOwnTextsInTheTree) {
    // The closing line of each long text, "by Dravik 7.2.", comes from these values, so they must
    // be set before a transformation records anything.
    SRBGF_RegisterAppMetrics("Dravik", "7.2", 7.2f, "/suite/dravik/dravik");
    for (const TextCase &c : TextCases()) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Transformation->GetName(), c.Name);
        EXPECT_EQ(c.Transformation->GetDescription(), c.Name);
        SRBGF_SectionTree tree = SmallGridTree();
        // An earlier record is put in so that the test can see it move inside the new one.
        tree.AddAfterTITLSection(new SRBGF_Section_SORC("Tessam"));
        c.Transformation->Transform(tree);
        const SRBGF_SectionTree back = WriteAndRead(tree, fs::path(::testing::TempDir()) / "pointwise.grd");
        // The same checks run on the tree in memory and on the one read back; the pointer's
        // identity tells them apart where the expected ending differs.
        for (const SRBGF_SectionTree *t : std::vector<const SRBGF_SectionTree *>{&tree, &back}) {
            const SRBGF_Section_SORC *sorc = SRBGF_SectionTreeUtil_FindSection_SORC(*t);
            ASSERT_NE(sorc, nullptr);
            EXPECT_EQ(sorc->Category, "Modified");
            EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(*t), c.Short);
            const KV_String longText = SRBGF_SectionTreeUtil_GetGridLongDescription(*t);
            // The time of the operation changes from run to run, so the text is matched from both
            // ends around it.
            EXPECT_TRUE(longText.BeginsWith(KV_String(c.LongLines) + "\nThe operation was performed at "))
                << longText.GetCharPtr();
            // The binary reader drops a string's trailing white space.
            EXPECT_TRUE(longText.EndsWith(t == &tree ? "\nby Dravik 7.2.\n" : "\nby Dravik 7.2."));
            // The earlier record is expected as the third child of the new one. The order counts
            // here: any other kind of section in that place makes the cast null.
            const auto *nested = dynamic_cast<const SRBGF_Section_SORC *>(static_cast<const SRBGF_Section *>(
                sorc->GetFirstChild()->GetNextSibling()->GetNextSibling()));
            ASSERT_NE(nested, nullptr);
            EXPECT_EQ(nested->Category, "Tessam");
        }
    }
}

// Each pair applies a transformation and its inverse. SmallGridTree must give the same values at
// every call, since the originals are taken from a different tree than the one transformed.
TEST(SRBGF_PointWiseTransformations, RoundTripsRestoreTheValues) {
    const std::vector<double> original = GridValues(SmallGridTree());
    struct Case {
        const char *Name;
        // Plain function pointers are enough because none of the lambdas below captures anything.
        void (*There)(SRBGF_SectionTree &);
        void (*Back)(SRBGF_SectionTree &);
    } const cases[] = {
        {"add", [](SRBGF_SectionTree &t) { SRBGF_AddConstantToGrid(t, 17.25, false); },
         [](SRBGF_SectionTree &t) { SRBGF_AddConstantToGrid(t, -17.25, false); }},
        {"multiply", [](SRBGF_SectionTree &t) { SRBGF_MultiplyGridByConstant(t, 3.7, false); },
         [](SRBGF_SectionTree &t) { SRBGF_MultiplyGridByConstant(t, 1 / 3.7, false); }},
        {"decibels", [](SRBGF_SectionTree &t) { SRBGF_ConvertFromDecibelToEnergyDomain(t, true); },
         [](SRBGF_SectionTree &t) { SRBGF_ConvertFromEnergyToDecibelDomain(t, true); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        SRBGF_SectionTree tree = SmallGridTree();
        c.There(tree);
        // Without this check, a transformation that did nothing in both directions would pass as a
        // perfect round trip.
        EXPECT_NE(GridValues(tree), original);
        c.Back(tree);
        const std::vector<double> back = GridValues(tree);
        // A fatal check, as the loop indexes both lists by the length of one.
        ASSERT_EQ(back.size(), original.size());
        // The tolerance grows with the value but not below that for 1: an original 5 may be off by
        // 5e-12, an original 0 by 1e-12.
        for (size_t k = 0; k < back.size(); ++k)
            EXPECT_NEAR(back[k], original[k], 1e-12 * std::max(1.0, std::fabs(original[k])));
    }
    // The single-value functions at points known by hand: 10^(0/10) = 1, 10^(10/10) = 10,
    // 10*log10(10) = 10 and 10*log10(1) = 0.
    EXPECT_DOUBLE_EQ(SRBGF_DecibelsToEnergy(0), 1);
    EXPECT_DOUBLE_EQ(SRBGF_DecibelsToEnergy(10), 10);
    EXPECT_DOUBLE_EQ(SRBGF_EnergyToDecibels(10), 10);
    EXPECT_DOUBLE_EQ(SRBGF_EnergyToDecibels(1), 0);
}

// A point without energy (a gunnery cell with no events) becomes minus infinity without the
// logarithm's math error, which would end the program while the framework's math checks are on.
TEST(SRBGF_PointWiseTransformations, ZeroEnergyBecomesMissingData) {
    // The flag is global, so its former value is kept and put back after the conversion for the
    // tests that follow.
    const bool saved = KV_Debug_CustomMathErrorHandling;
    KV_Debug_CustomMathErrorHandling = true;
    KV_Array2D<double> energy(1, 3);
    // Zero and a negative energy have no finite decibel value and both end as minus infinity; 100
    // gives 10*log10(100) = 20.
    energy(0, 0) = 0, energy(0, 1) = 100, energy(0, 2) = -1;
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    // The limits are wide enough for all three energies to count as valid, so the filter lets them
    // be converted. Minus infinity then falls below the lower limit, which is why the count at the
    // end is 1.
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(-1e30, 1e30));
    tree.AddBeforeENDFSection(Grid("E", 1, 3, 100, KV_Point<double>(0, 0), energy));
    SRBGF_ConvertFromEnergyToDecibelDomain(tree, true);
    KV_Debug_CustomMathErrorHandling = saved;
    // Exact comparison works here because minus infinity equals itself, unlike a NaN.
    EXPECT_EQ(GridValues(tree), (std::vector<double>{-std::numeric_limits<double>::infinity(), 20,
                                                     -std::numeric_limits<double>::infinity()}));
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetNumGridPoints(tree), 1);
}

TEST(SRBGF_PointWiseTransformations, OnlyValidPointsChange) {
    SRBGF_SectionTree tree = SmallGridTree();
    // Both limits are inclusive: of the values 0 to 5, the points 1 and 4 are changed along with
    // those between, while 0 and 5 stay.
    tree.AddAfterTITLSection(new SRBGF_Section_GTSH(1, 4));
    SRBGF_AddConstantToGrid(tree, 10, true);
    EXPECT_EQ(GridValues(tree), (std::vector<double>{0, 11, 12, 13, 14, 5}));
}

// The last argument of these functions is the inhibit flag: true changes the values but leaves no
// record.
TEST(SRBGF_PointWiseTransformations, InhibitedTransformationsAddNoSections) {
    SRBGF_SectionTree tree = SmallGridTree();
    const int32_t before = [&] {
        int32_t n = 0;
        for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
            ++n;
        return n;
    }();
    SRBGF_MultiplyGridByConstant(tree, 2, true);
    int32_t after = 0;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        ++after;
    EXPECT_EQ(after, before);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC(static_cast<const SRBGF_SectionTree &>(tree)), nullptr);
    // Without grids the record is still made, unless inhibited.
    SRBGF_SectionTree empty;
    // Called twice so that the second record has to take in the first. Adding 0 to a tree without
    // grids changes no value, which leaves the records as the sole effect.
    SRBGF_AddConstantToGrid(empty, 0, false);
    SRBGF_AddConstantToGrid(empty, 0, false);
    const SRBGF_Section_SORC *outer = SRBGF_SectionTreeUtil_FindSection_SORC(empty);
    ASSERT_NE(outer, nullptr);
    int32_t nested = 0;
    // Counts direct children only. Exactly one shows that the first record was moved inside the
    // second rather than lost or copied.
    for (auto it = outer->GetDirectChildIterator(); it.IsValid(); it.Increment())
        nested += dynamic_cast<const SRBGF_Section_SORC *>(static_cast<const SRBGF_Section *>(it.Value())) !=
                  nullptr;
    EXPECT_EQ(nested, 1);
}

// A cancel raised by the progress display half-way leaves the caller's tree exactly as it was.
TEST(SRBGF_PointWiseTransformations, ACancelPartWayLeavesTheTreeUnchanged) {
    // A hundred points instead of the few of SmallGridTree.
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("G", 10, 10, 100, KV_Point<double>(0, 0), Values(10, 10)));
    const KV_UID before = tree.GetChecksum();
    // Values are kept beside the checksum, so a changed point would show even if its section's
    // checksum had not been renewed.
    const std::vector<double> values = GridValues(tree);
    {
        CancellingDisplay display(0.5);
        // The record is not inhibited here, so finding none afterwards shows that the cancel also
        // kept it out of the tree.
        EXPECT_THROW(SRBGF_AddConstantToGrid(tree, 1, false), KV_CancelCurrentOperationException);
    }
    EXPECT_EQ(tree.GetChecksum(), before);
    EXPECT_EQ(GridValues(tree), values);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC(static_cast<const SRBGF_SectionTree &>(tree)), nullptr);
}
} // namespace
