#pragma once
// A simple grid that edits a list of items (display rules, colour points), one row per item. Each
// column is declared once with the item's field it shows: the column list makes and owns the
// columns, adds them to a grid in their order, fills the grid from a list and reads it back. The
// glyph shows and takes the whole list through SetValue and GetValue, so a form row can edit a
// record's list as it edits any other field:
//
//     KVF_ListGridColumns<Rule> Columns;
//     Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", true);
//     Columns.Add<KVF_StandardGridColumn_Color>(&Rule::Color, "Color", KVR_Black);
//
// Reading the grid back starts every item from its default value, so a field that no column
// shows takes its default. The columns must outlive the grids they are added to.

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KV_List.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class Item> class KVF_ListGridColumns {
public:
    KVF_ListGridColumns() = default;
    KVF_ListGridColumns(const KVF_ListGridColumns &) = delete;
    KVF_ListGridColumns &operator=(const KVF_ListGridColumns &) = delete;

    // Makes a column of the type from the arguments, showing the item's member.
    template <class Column, class T, class... Arguments>
    Column &Add(T Item::*member, Arguments &&...arguments) {
        auto column = std::make_unique<Column>(std::forward<Arguments>(arguments)...);
        Column &made = *column;
        using Shown = std::decay_t<decltype(made.GetValue(nullptr))>;
        Columns.push_back(
            {std::move(column),
             [&made, member](const Item &item, KVF_Glyph *cell) { made.SetValue(cell, Shown(item.*member)); },
             [&made, member](const KVF_Glyph *cell, Item &item) { item.*member = T(made.GetValue(cell)); }});
        return made;
    }

    // Adds every column to the grid, in the order they were declared.
    void AddTo(KVF_StandardGridGlyph &grid) const {
        for (const Bound &column : Columns)
            grid.AddColumn(*column.Column);
    }
    // Replaces the grid's rows by one row per item, in the list's order.
    void Load(KVF_StandardGridGlyph &grid, const KV_List<Item> &items) const {
        grid.ClearRows();
        for (auto *l = items.GetHead(); l; l = l->Next) {
            KVF_StandardGridRow *row = grid.AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
            for (const Bound &column : Columns)
                column.Show(l->Value, grid.GetElementGlyph(row, column.Column.get()));
        }
    }
    // One item per row, from the top.
    KV_List<Item> Save(const KVF_StandardGridGlyph &grid) const {
        KV_List<Item> items;
        for (int32_t i = 0; i < grid.GetNumRows(); ++i) {
            Item item{};
            for (const Bound &column : Columns)
                column.Take(grid.GetElementGlyph(i, column.Column.get()), item);
            items.AddToTail(item);
        }
        return items;
    }

private:
    struct Bound {
        std::unique_ptr<KVF_StandardGridColumnBase> Column;
        std::function<void(const Item &, KVF_Glyph *)> Show;
        std::function<void(const KVF_Glyph *, Item &)> Take;
    };
    std::vector<Bound> Columns;
};

// The simple grid over a column list; the caller initializes it and adds the columns
// (KVF_ListGridColumns::AddTo), as for any simple grid. Loading fits the columns to their headers
// and contents.
template <class Item> class KVF_ListGridGlyph : public KVF_SimpleGridGlyph {
public:
    KVF_ListGridGlyph(const KVF_ListGridColumns<Item> &columns, uint32_t buttonFlags,
                      ButtonPositionType position)
        : KVF_SimpleGridGlyph(buttonFlags, position), Columns(columns) {}

    void SetValue(const KV_List<Item> &items) {
        Columns.Load(*AccessStandardGrid(), items);
        AccessStandardGrid()->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    }
    KV_List<Item> GetValue() const { return Columns.Save(*AccessStandardGrid()); }

private:
    const KVF_ListGridColumns<Item> &Columns;
};
