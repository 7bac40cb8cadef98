#pragma once
// What the item grids share whose one column stands for each whole item (a terrain source, a
// report section, a scenario's change): the column, whose cell is a control that shows an item
// and gives it back (the item's description, with a button that opens the item's own dialog), and
// the insertion of a new item into the list at the index the grid asks for.

#include "KVF_FormRows.h"
#include "KVF_GridColumns.h"
#include "KV_Array.h"

#include <algorithm>
#include <cstdint>

// The column of controls made by their default constructor, each holding its row's whole item.
template <class Control, class Item>
typename KVF_GridColumns<Item>::template Column<Control> &
Dravik_AddWholeItemColumn(KVF_GridColumns<Item> &columns, const KV_String &header) {
    return columns.Add(header, KVF_CustomRow<Control>([] { return new Control; }),
                       KVF_RowField<Item, Item>{[](const Item &item) { return item; },
                                                [](Item &item, const Item &value) { item = value; }});
}

// The items with the item inserted at the index, held between the first and the last place;
// the index becomes the place it went to.
template <class Item>
KV_Array<Item> Dravik_WithItemInserted(const KV_Array<Item> &items, int32_t &index, const Item &item) {
    index = std::clamp(index, 0, items.GetLength());
    KV_Array<Item> result(items.GetLength() + 1);
    for (int32_t i = 0, j = 0; i < result.GetLength(); ++i)
        result[i] = i == index ? item : items[j++];
    return result;
}
