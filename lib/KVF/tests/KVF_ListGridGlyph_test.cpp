// The list grid on a small rule with a text, a check box and a number column and a field that no
// column shows: a list goes into the rows in order and comes back as it went in, a load replaces
// the rows, and the list read back carries the user's edits and added rows, with the field that no
// column shows at the item's default.

#include "KVF_ListGridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_StandardGridColumns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Rule {
    KV_String Name = "Unnamed";
    bool Show = true;
    double Width = 0.5;
    // Shown by no column.
    int32_t Hidden = 7;
    bool operator==(const Rule &) const = default;
};

struct RuleGrid {
    KVF_ListGridColumns<Rule> Columns;
    KVF_StandardGridColumn_String &Name =
        Columns.Add<KVF_StandardGridColumn_String>(&Rule::Name, "Name", "New", 10, 0u);
    KVF_StandardGridColumn_Boolean &Show =
        Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", false);
    KVF_StandardGridColumn_FloatInput &Width =
        Columns.Add<KVF_StandardGridColumn_FloatInput>(&Rule::Width, "Width", 0.2, 6, 0.0, 100.0);
    std::unique_ptr<KVF_ListGridGlyph<Rule>> Grid;

    RuleGrid() {
        EnsureFrameworkInitialized();
        Grid = std::make_unique<KVF_ListGridGlyph<Rule>>(Columns, KVF_SimpleGrid_AddButton,
                                                         KVF_SimpleGridGlyph::ButtonsBelow);
        Grid->Initialize();
        Grid->AccessStandardGrid()->SetNewRowInitializationMethod(
            KVF_StandardGridGlyph::InitializeWithDefaults);
        Columns.AddTo(*Grid->AccessStandardGrid());
    }
    KVF_StandardGridGlyph &Standard() const { return *Grid->AccessStandardGrid(); }
    // The row's cells as the user sees them.
    std::string Shown(int32_t row) const {
        return std::string(Name.GetValue(Standard().GetElementGlyph(row, &Name)).GetCharPtr()) + " " +
               (Show.GetValue(Standard().GetElementGlyph(row, &Show)) ? "shown" : "hidden") + " " +
               std::to_string(Width.GetValue(Standard().GetElementGlyph(row, &Width)));
    }
};

KV_List<Rule> ListOf(std::initializer_list<Rule> rules) {
    KV_List<Rule> list;
    for (const Rule &r : rules)
        list.AddToTail(r);
    return list;
}

std::vector<Rule> ToVector(const KV_List<Rule> &list) {
    std::vector<Rule> v;
    for (auto *l = list.GetHead(); l; l = l->Next)
        v.push_back(l->Value);
    return v;
}

TEST(KVF_ListGridGlyph, EachItemFillsItsRowInOrderAndComesBackAsItWent) {
    RuleGrid g;
    const KV_List<Rule> rules = ListOf({{"Runways", false, 1.5, 7}, {"Roads", true, 0.25, 7}});
    g.Grid->SetValue(rules);
    ASSERT_EQ(g.Standard().GetNumRows(), 2);
    EXPECT_EQ(g.Shown(0), "Runways hidden 1.500000");
    EXPECT_EQ(g.Shown(1), "Roads shown 0.250000");
    EXPECT_EQ(ToVector(g.Grid->GetValue()), ToVector(rules));

    // A shorter list replaces the rows; an empty one leaves none.
    g.Grid->SetValue(ListOf({{"Rivers", true, 2, 7}}));
    ASSERT_EQ(g.Standard().GetNumRows(), 1);
    EXPECT_EQ(g.Shown(0), "Rivers shown 2.000000");
    g.Grid->SetValue(KV_List<Rule>());
    EXPECT_EQ(g.Standard().GetNumRows(), 0);
    EXPECT_TRUE(g.Grid->GetValue().IsEmpty());
}

TEST(KVF_ListGridGlyph, EditsAndAddedRowsAreReadBackAndAFieldNoColumnShowsTakesItsDefault) {
    RuleGrid g;
    g.Grid->SetValue(ListOf({{"Runways", false, 1.5, 99}}));
    g.Show.SetValue(g.Standard().GetElementGlyph(0, &g.Show), true);
    g.Standard().AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
    EXPECT_EQ(g.Shown(1), "New hidden 0.200000") << "a new row starts from the columns' defaults";
    const std::vector<Rule> read = ToVector(g.Grid->GetValue());
    const std::vector<Rule> expected = {{"Runways", true, 1.5, 7}, {"New", false, 0.2, 7}};
    EXPECT_EQ(read, expected);
}

} // namespace
