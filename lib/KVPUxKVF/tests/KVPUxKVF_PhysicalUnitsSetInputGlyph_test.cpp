// The unit-set input: which categories get a row, the table they are laid out in, the set it
// gives back (hidden categories keep their units), and the user's choice through a drop-down.

#include "KVPUxKVF_PhysicalUnitsSetInputGlyph.h"

#include "KVF_LabelGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVFTestSupport.h"
#include "KVPUxKVF_UnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives "(no label)" for a null glyph or one of another class, so a wrong table cell shows up as a
// failed text comparison, not a crash.
std::string LabelText(KVF_Glyph *glyph) {
    auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(glyph);
    return label ? Str(label->GetLabelText()) : "(no label)";
}

// The town-scale distance, the relative humidity (a single unit, so never shown) and a distance
// whose default is not its first unit.
struct Sets {
    // Declared before Categories, so it is destroyed after the set that was handed its address.
    KVPU_PhysicalUnitsCategory Feet;
    KVPU_PhysicalUnitsCategorySet Categories{"Test Set"};
    Sets() {
        FillDistanceCategory(Feet);
        Feet.SetCategoryName("Feet First");
        // The first unit is "m", so a drop-down left on its first entry would not pass for one
        // showing the default.
        Feet.SetDefaultUnits(KV_String("ft"));
        // The order of these calls fixes the indices the tests use: 0 is the town distance, 1 the
        // humidity, 2 the feet category. The second argument is not what a row shows; its label is
        // the category's own name, "Feet First" and not "Feet".
        Categories.AddCategory(&KVPU_GetCategory_TownScaleDistance_Meters(), "Town");
        Categories.AddCategory(&KVPU_GetCategory_RelativeHumidity_Percent(), "Humidity");
        Categories.AddCategory(&Feet, "Feet");
    }
};

// Relies on the table being the input's first child and gives null otherwise, so callers assert on
// the result before using it.
KVF_TableLayoutGlyph *TableOf(KVPUxKVF_PhysicalUnitsSetInputGlyph &input) {
    return dynamic_cast<KVF_TableLayoutGlyph *>(input.GetFirstChild());
}

} // namespace

TEST(KVPUxKVF_PhysicalUnitsSetInputGlyph, OnlyCategoriesWithAChoiceGetARowAndTheRowsHaveNoGaps) {
    EnsureFrameworkInitialized();
    Sets s;
    KVPUxKVF_PhysicalUnitsSetInputGlyph input(s.Categories);
    EXPECT_TRUE(input.DisplayCategory(0));
    EXPECT_FALSE(input.DisplayCategory(1));
    EXPECT_TRUE(input.DisplayCategory(2));
    // A hidden category has no drop-down at all, so code that walks the indices must expect null
    // here.
    EXPECT_EQ(input.GetUnitsInput(1), nullptr);
    KVF_TableLayoutGlyph *table = TableOf(input);
    ASSERT_NE(table, nullptr);
    // One header row plus two of the three categories. Category 0 is in row 1, and category 2 is
    // in row 2 because the hidden category 1 takes no row.
    ASSERT_EQ(table->GetNumRows(), 3);
    EXPECT_EQ(LabelText(table->GetClient(0, 0)), "Measurement Category");
    EXPECT_EQ(LabelText(table->GetClient(0, 1)), "Physical Unit");
    EXPECT_EQ(LabelText(table->GetClient(1, 0)), "Town-scale distance");
    EXPECT_EQ(table->GetClient(1, 1), input.GetUnitsInput(0));
    EXPECT_EQ(LabelText(table->GetClient(2, 0)), "Feet First");
    EXPECT_EQ(table->GetClient(2, 1), input.GetUnitsInput(2));
}

// Names right-aligned beside their choosers, a centred header with twice the gap below it.
TEST(KVPUxKVF_PhysicalUnitsSetInputGlyph, TheTableIsFormattedAsAHeaderOverNamesAndChoosers) {
    EnsureFrameworkInitialized();
    Sets s;
    KVPUxKVF_PhysicalUnitsSetInputGlyph input(s.Categories);
    KVF_TableLayoutGlyph *table = TableOf(input);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->AccessGridFormatInfo().VerticalJustification,
              KVF_Rectangle::VerticalJustification_Center);
    EXPECT_EQ(table->AccessColumnFormatInfo(0).HorizontalJustification,
              KVF_Rectangle::HorizontalJustification_Right);
    EXPECT_EQ(table->AccessColumnFormatInfo(1).HorizontalJustification,
              KVF_Rectangle::HorizontalJustification_Left);
    // Cell (0, 0) lies in the right-aligned column 0 yet comes out centred, so the header's
    // setting wins over the column's. Cell (1, 0) below shows that neither the centring nor the
    // doubled margin reaches the category rows.
    const KVF_TableLayoutGlyph::FormatInfoStruct header = table->ComputeFormatInfo(0, 0);
    EXPECT_EQ(header.HorizontalJustification, KVF_Rectangle::HorizontalJustification_Center);
    EXPECT_EQ(header.BottomMargin, 2 * KVF_TableLayoutGlyph::AccessDefaultFormatInfo().BottomMargin);
    EXPECT_EQ(table->ComputeFormatInfo(1, 0).HorizontalJustification,
              KVF_Rectangle::HorizontalJustification_Right);
    EXPECT_EQ(table->ComputeFormatInfo(1, 0).BottomMargin,
              KVF_TableLayoutGlyph::AccessDefaultFormatInfo().BottomMargin);
}

// A fresh input shows the categories' defaults; a hidden category keeps the unit it was given.
TEST(KVPUxKVF_PhysicalUnitsSetInputGlyph, TheValueKeepsTheUnitsOfHiddenCategories) {
    EnsureFrameworkInitialized();
    Sets s;
    KVPUxKVF_PhysicalUnitsSetInputGlyph input(s.Categories);
    EXPECT_EQ(Str(input.GetUnitsInput(2)->GetTextEditGlyph()->GetText()), "ft");
    EXPECT_EQ(input.GetValue(), KVPU_PhysicalUnitsSet(s.Categories));

    KVPU_PhysicalUnitsSet set(s.Categories);
    set.SetUnitsByCategorySetIndex(0, KVPU_PhysicalUnits("km", 999, "")); // stale km: shown as the category's
    set.SetUnitsByCategorySetIndex(1, KVPU_PhysicalUnits("%", 1, "3"));   // hidden: kept as given
    set.SetUnitsByCategorySetIndex(2, s.Feet.GetUnitsByName("m"));
    input.SetValue(set);
    const KVPU_PhysicalUnitsSet back = input.GetValue();
    // Compares addresses: the set handed back must refer to the caller's category set itself, not
    // to an equal one.
    EXPECT_EQ(&back.GetCategorySet(), &s.Categories);
    EXPECT_EQ(back[0], KVPU_GetCategory_TownScaleDistance_Meters().GetUnitsByName("km"));
    // No drop-down holds this unit, so the input has to carry it over from SetValue. It comes back
    // with the coefficient and format it was given, while the stale km above is replaced by the
    // category's own.
    EXPECT_EQ(back[1], KVPU_PhysicalUnits("%", 1, "3"));
    EXPECT_EQ(back[2], s.Feet.GetUnitsByName("m"));
}

TEST(KVPUxKVF_PhysicalUnitsSetInputGlyph, ASetOverAnotherCategorySetAssertsAndChangesNothing) {
    EnsureFrameworkInitialized();
    // Two sets with the same contents at different addresses: the input must tell them apart by
    // identity, since names and units would match.
    Sets s, other;
    KVPUxKVF_PhysicalUnitsSetInputGlyph input(s.Categories);
    KVPU_PhysicalUnitsSet foreign(other.Categories);
    // Differs from the "ft" on show, so a set that was wrongly taken over would be seen in the
    // last check.
    foreign.SetUnitsByCategorySetIndex(2, other.Feet.GetUnitsByName("km"));
    // The reported assertion does not end the test, so the state SetValue leaves behind can be
    // checked afterwards.
    EXPECT_NE(
        ReportedAssertions([&] { input.SetValue(foreign); }).find("&Value.GetCategorySet () == &CategorySet"),
        std::string::npos);
    EXPECT_EQ(&input.GetValue().GetCategorySet(), &s.Categories);
    EXPECT_EQ(Str(input.GetUnitsInput(2)->GetTextEditGlyph()->GetText()), "ft");
}

// The user picks "miles" for the town-scale distance through the drop-down.
TEST(KVPUxKVF_PhysicalUnitsSetInputGlyph, AUnitPickedInADropdownIsInTheValue) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that the steps can reach these without capturing them and the categories outlive
    // the input that was built over them.
    static std::unique_ptr<Sets> s;
    static KVPUxKVF_PhysicalUnitsSetInputGlyph *input = nullptr;
    static std::string picked;
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            s = std::make_unique<Sets>();
            auto *recorder = new PlacingRecorder;
            input = new KVPUxKVF_PhysicalUnitsSetInputGlyph(s->Categories);
            recorder->Add(input, KVF_Rectangle(10, 10, 380, 120));
            return recorder;
        },
        {[] { OpenDropdown(input->GetUnitsInput(0)); }, [] { PickByLetter('M'); },
         [] {
             // Read in a step, while the program still runs and the input exists. Index 2 is noted
             // as well, to show that a pick in one row leaves the other row's unit alone.
             picked = Str(input->GetValue()[0].GetName()) + " " + Str(input->GetValue()[2].GetName());
             KeepGoing();
         }});
    EXPECT_EQ(picked, "miles ft");
}
