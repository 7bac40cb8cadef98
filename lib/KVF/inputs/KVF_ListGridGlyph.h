#pragma once
// A simple grid that edits a list of items (display rules, colour points), one row per item, the
// list a KV_List, a KV_Array or a std::vector. Each column is declared once with the item's field
// it shows: the column list makes and owns the columns, adds them to a grid in their order, fills
// the grid from a list and reads it back. The
// glyph shows and takes the whole list through SetValue and GetValue, so a form row can edit a
// record's list as it edits any other field:
//
//     KVF_ListGridColumns<Rule> Columns;
//     Columns.Add<KVF_StandardGridColumn_Boolean>(&Rule::Show, "Show", true);
//     Columns.Add<KVF_StandardGridColumn_Color>(&Rule::Color, "Color", KVR_Black);
//
// Reading the grid back starts every item from its default value, so a field that no column
// shows takes its default. A column may show a value that the item's field maps to (a style's name
// for the style's id) through a pair of functions (AddMapped). Rows of items the list keeps
// (KeepRowsWhere) cannot be removed, and their text cells in the locked columns cannot be typed
// in. The columns must outlive the grids they are added to.

#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_List.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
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
        using Shown = ShownBy<Column>;
        return AddMapped<Column>(
            [member](const Item &item) { return std::optional<Shown>(Shown(item.*member)); },
            [member](Item &item, const Shown &value) { item.*member = T(value); },
            std::forward<Arguments>(arguments)...);
    }
    // Makes a column of the type from the arguments, showing what show gives for the item (nothing
    // leaves the cell as a new row has it); take stores a cell's value into the item.
    template <class Column, class Show, class Take, class... Arguments>
    Column &AddMapped(Show show, Take take, Arguments &&...arguments) {
        auto column = std::make_unique<Column>(std::forward<Arguments>(arguments)...);
        Column &made = *column;
        Columns.push_back(
            {std::move(column),
             [&made, show](const Item &item, KVF_Glyph *cell) {
                 if (const std::optional<ShownBy<Column>> value = show(item))
                     made.SetValue(cell, *value);
             },
             [&made, take](const KVF_Glyph *cell, Item &item) { take(item, made.GetValue(cell)); }});
        return made;
    }

    // The rows of the items kept cannot be removed.
    void KeepRowsWhere(std::function<bool(const Item &)> kept) { Kept = std::move(kept); }
    // The column's cells on kept rows are read-only texts.
    void LockOnKeptRows(const KVF_StandardGridColumnBase &column) { Locked.push_back(&column); }
    bool KeepsRows() const { return bool(Kept); }
    // Whether the row holds an item the list keeps.
    bool IsKept(const KVF_StandardGridGlyph &grid, const KVF_StandardGridRow *row) const {
        return Kept && Kept(Read(grid, row));
    }

    // Adds every column to the grid, in the order they were declared.
    void AddTo(KVF_StandardGridGlyph &grid) const {
        for (const Bound &column : Columns)
            grid.AddColumn(*column.Column);
    }
    // Replaces the grid's rows by one row per item, in the list's order.
    template <class List> void Load(KVF_StandardGridGlyph &grid, const List &items) const {
        grid.ClearRows();
        ForEach(items, [&](const Item &item) {
            KVF_StandardGridRow *row = grid.AddRow(KV_String(), KVF_GridGlyph::AtEnd, 0);
            const bool kept = Kept && Kept(item);
            for (const Bound &column : Columns) {
                KVF_Glyph *cell = grid.GetElementGlyph(row, column.Column.get());
                column.Show(item, cell);
                if (kept && std::find(Locked.begin(), Locked.end(), column.Column.get()) != Locked.end())
                    Lock(cell);
            }
        });
    }
    // One item per row, from the top.
    template <class List = KV_List<Item>> List Save(const KVF_StandardGridGlyph &grid) const {
        const int32_t n = grid.GetNumRows();
        if constexpr (std::is_same_v<List, KV_Array<Item>>) {
            List items(n);
            for (int32_t i = 0; i < n; ++i)
                items[i] = Read(grid, grid.GetRow(i));
            return items;
        } else {
            List items;
            for (int32_t i = 0; i < n; ++i) {
                if constexpr (std::is_same_v<List, KV_List<Item>>)
                    items.AddToTail(Read(grid, grid.GetRow(i)));
                else
                    items.push_back(Read(grid, grid.GetRow(i)));
            }
            return items;
        }
    }

private:
    template <class Column>
    using ShownBy = std::decay_t<decltype(std::declval<Column &>().GetValue(nullptr))>;

    template <class F> static void ForEach(const KV_List<Item> &items, F f) {
        for (auto *l = items.GetHead(); l; l = l->Next)
            f(l->Value);
    }
    template <class F> static void ForEach(const KV_Array<Item> &items, F f) {
        for (int32_t i = 0; i < items.GetLength(); ++i)
            f(items[i]);
    }
    template <class F> static void ForEach(const std::vector<Item> &items, F f) {
        for (const Item &item : items)
            f(item);
    }

    Item Read(const KVF_StandardGridGlyph &grid, const KVF_StandardGridRow *row) const {
        Item item{};
        for (const Bound &column : Columns)
            column.Take(grid.GetElementGlyph(row, column.Column.get()), item);
        return item;
    }
    static void Lock(KVF_Glyph *cell) {
        auto *text = dynamic_cast<KVF_TextEditGlyph *>(cell);
        KV_AssertText(text != nullptr, "only text cells lock", "lib/KVF/KVF_ListGridGlyph");
        if (text)
            text->SetReadOnlyMode(true);
    }

    struct Bound {
        std::unique_ptr<KVF_StandardGridColumnBase> Column;
        std::function<void(const Item &, KVF_Glyph *)> Show;
        std::function<void(const KVF_Glyph *, Item &)> Take;
    };
    std::vector<Bound> Columns;
    std::function<bool(const Item &)> Kept;
    std::vector<const KVF_StandardGridColumnBase *> Locked;
};

// The standard grid of a list grid: whether the focus row (or none) can be removed is the check's.
class KVF_ListGridStandardGridGlyph : public KVF_SimpleGridStandardGridGlyph {
public:
    KVF_ListGridStandardGridGlyph(KVF_SimpleGridGlyph *owner,
                                  std::function<bool(const KVF_StandardGridRow *)> canRemove)
        : KVF_SimpleGridStandardGridGlyph(owner), CanRemove(std::move(canRemove)) {}
    bool Cust_CanDeleteFocusRow() const override { return CanRemove(GetFocusRow()); }

private:
    std::function<bool(const KVF_StandardGridRow *)> CanRemove;
};

// The simple grid over a column list; the caller initializes it and adds the columns
// (KVF_ListGridColumns::AddTo), as for any simple grid. Loading fits the columns to their headers
// and contents, unless the grid sizes its columns to its width itself.
template <class Item, class List = KV_List<Item>> class KVF_ListGridGlyph : public KVF_SimpleGridGlyph {
public:
    KVF_ListGridGlyph(const KVF_ListGridColumns<Item> &columns, uint32_t buttonFlags,
                      ButtonPositionType position)
        : KVF_SimpleGridGlyph(buttonFlags, position), Columns(columns) {}

    void SetValue(const List &items) {
        Columns.Load(*AccessStandardGrid(), items);
        if (AccessStandardGrid()->GetAutoUpdateColumnWidthsMethod() == KVF_GridGlyph::NoAutoUpdate)
            AccessStandardGrid()->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
    }
    List GetValue() const { return Columns.template Save<List>(*AccessStandardGrid()); }

    KVF_SimpleGridStandardGridGlyph *Cust_CreateStandardGrid() override {
        return new KVF_ListGridStandardGridGlyph(this, [this](const KVF_StandardGridRow *row) {
            // Without kept rows any row goes; with them, only a row known not to be kept.
            if (row == nullptr)
                return !Columns.KeepsRows();
            return !Columns.IsKept(*AccessStandardGrid(), row);
        });
    }

private:
    const KVF_ListGridColumns<Item> &Columns;
};
