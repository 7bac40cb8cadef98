// The list grid on a small rule with a text, a check box and a number column and a field that no
// column shows: a list goes into the rows in order and comes back as it went in, a load replaces
// the rows, and the list read back carries the user's edits and added rows, with the field that no
// column shows at the item's default. A column may show what a field maps to and store the cell
// back through the map; rows of kept items cannot be removed and their locked cells are read-only.

#include "KVF_ListGridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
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

template <class Item> std::vector<Item> ToVector(const KV_List<Item> &list) {
    std::vector<Item> v;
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

// The same columns fill the grid from an array or a vector and read it back as either, in order.
TEST(KVF_ListGridGlyph, ArraysAndVectorsGoInAndComeBackInOrder) {
    RuleGrid g;
    const std::vector<Rule> rules = {
        {"Runways", false, 1.5, 7}, {"Roads", true, 0.25, 7}, {"Rivers", true, 2, 7}};
    KV_Array<Rule> array(int32_t(rules.size()));
    for (size_t i = 0; i < rules.size(); ++i)
        array[int32_t(i)] = rules[i];
    g.Columns.Load(g.Standard(), array);
    EXPECT_EQ(g.Shown(2), "Rivers shown 2.000000");
    EXPECT_EQ(g.Columns.Save<std::vector<Rule>>(g.Standard()), rules);

    g.Columns.Load(g.Standard(), std::vector<Rule>(rules.rbegin(), rules.rend()));
    const KV_Array<Rule> back = g.Columns.Save<KV_Array<Rule>>(g.Standard());
    ASSERT_EQ(back.GetLength(), 3);
    EXPECT_EQ(back[0], rules[2]);
    EXPECT_EQ(back[2], rules[0]);
}

// An item that stores a code and shows it by name, as a level stores its style's id and shows the
// style's name; the item coded 1 is kept, with its name locked.
struct Coded {
    KV_String Name;
    int32_t Code = 0;
    bool operator==(const Coded &) const = default;
};
constexpr struct {
    int32_t Code;
    const char *Name;
} CodeNames[] = {{1, "one"}, {2, "two"}, {3, "three"}};

struct CodedGrid {
    KVF_ListGridColumns<Coded> Columns;
    KVF_StandardGridColumn_String &Name =
        Columns.Add<KVF_StandardGridColumn_String>(&Coded::Name, "Name", "New", 10, 0u);
    KVF_StandardGridColumn_String &Code = Columns.AddMapped<KVF_StandardGridColumn_String>(
        [](const Coded &item) -> std::optional<KV_String> {
            for (const auto &c : CodeNames)
                if (c.Code == item.Code)
                    return KV_String(c.Name);
            return std::nullopt;
        },
        [](Coded &item, const KV_String &name) {
            item.Code = -1;
            for (const auto &c : CodeNames)
                if (name == c.Name)
                    item.Code = c.Code;
        },
        "Code", "unknown", 10, 0u);
    std::unique_ptr<KVF_ListGridGlyph<Coded>> Grid;

    explicit CodedGrid(bool keepTheFirstCode) {
        EnsureFrameworkInitialized();
        if (keepTheFirstCode) {
            Columns.KeepRowsWhere([](const Coded &item) { return item.Code == 1; });
            Columns.LockOnKeptRows(Name);
        }
        Grid = std::make_unique<KVF_ListGridGlyph<Coded>>(
            Columns, KVF_SimpleGrid_AddButton | KVF_SimpleGrid_DeleteButton,
            KVF_SimpleGridGlyph::ButtonsBelow);
        Grid->Initialize();
        Grid->AccessStandardGrid()->SetNewRowInitializationMethod(
            KVF_StandardGridGlyph::InitializeWithDefaults);
        Columns.AddTo(*Grid->AccessStandardGrid());
    }
    KVF_StandardGridGlyph &Standard() const { return *Grid->AccessStandardGrid(); }
    std::string Text(int32_t row, const KVF_StandardGridColumn_String &column) const {
        return column.GetValue(Standard().GetElementGlyph(row, &column)).GetCharPtr();
    }
    bool ReadOnly(int32_t row, const KVF_StandardGridColumn_String &column) const {
        return dynamic_cast<KVF_TextEditGlyph *>(Standard().GetElementGlyph(row, &column))->GetReadOnlyMode();
    }
    // Whether each row, taking the focus in turn, could be removed.
    std::string Removable() const {
        std::string removable;
        for (int32_t i = 0; i < Standard().GetNumRows(); ++i) {
            Standard().SetFocusCell(i, 0, false);
            removable += Standard().Cust_CanDeleteFocusRow() ? "y" : "n";
        }
        return removable;
    }
};

TEST(KVF_ListGridGlyph, AMappedColumnShowsWhatTheFieldMapsToAndStoresTheCellBack) {
    CodedGrid g(false);
    KV_List<Coded> items;
    items.AddToTail({"a", 3});
    items.AddToTail({"b", 7});
    g.Grid->SetValue(items);
    EXPECT_EQ(g.Text(0, g.Code), "three");
    EXPECT_EQ(g.Text(1, g.Code), "unknown") << "a code without a name leaves the new row's text";
    g.Code.SetValue(g.Standard().GetElementGlyph(1, &g.Code), "two");
    EXPECT_EQ(ToVector(g.Grid->GetValue()), (std::vector<Coded>{{"a", 3}, {"b", 2}}));
}

TEST(KVF_ListGridGlyph, KeptRowsCannotBeRemovedAndOnlyTheirLockedCellsAreReadOnly) {
    CodedGrid g(true);
    KV_List<Coded> items;
    items.AddToTail({"free", 2});
    items.AddToTail({"fixed", 1});
    items.AddToTail({"other", 3});
    g.Grid->SetValue(items);
    EXPECT_EQ(g.Removable(), "yny");
    EXPECT_FALSE(g.ReadOnly(0, g.Name));
    EXPECT_TRUE(g.ReadOnly(1, g.Name));
    EXPECT_FALSE(g.ReadOnly(1, g.Code)) << "only the locked column";
    EXPECT_FALSE(g.ReadOnly(2, g.Name));

    // The kept row is the item's, wherever a reload puts it; a row edited into a kept item is kept.
    KV_List<Coded> reordered;
    reordered.AddToTail({"fixed", 1});
    reordered.AddToTail({"free", 2});
    g.Grid->SetValue(reordered);
    EXPECT_TRUE(g.ReadOnly(0, g.Name));
    EXPECT_FALSE(g.ReadOnly(1, g.Name));
    g.Code.SetValue(g.Standard().GetElementGlyph(1, &g.Code), "one");
    EXPECT_EQ(g.Removable(), "nn");

    // Without kept items every row goes and nothing is locked.
    CodedGrid open(false);
    open.Grid->SetValue(items);
    EXPECT_EQ(open.Removable(), "yyy");
    EXPECT_FALSE(open.ReadOnly(1, open.Name));
}

} // namespace
