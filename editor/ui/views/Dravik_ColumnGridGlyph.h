#pragma once
// An item grid whose columns are declared once (KVF_GridColumns): a concrete grid declares its
// columns in its constructor, in field order, and says where its chunk and the chunk's items are;
// the grid then sets the headers, builds and loads every row's cells, saves them in row order,
// hides the columns whose rules say so, copies chosen fields of a row from another chunk of the
// same type, and reaches a cell as its own control:
//
//     class Dravik_ControlGridGlyph_Legs : public Dravik_ColumnGridGlyph<Dravik_Chunk_Track, Dravik_Leg> {
//     public:
//         Dravik_ControlGridGlyph_Legs(Dravik_View *view, const KV_UID &trackId)
//             : Dravik_ColumnGridGlyph(view, "Leg", 0, KV_String()), TrackId(trackId) {
//             Columns.Add("Angle", Dravik_UnitsRow<Dravik_ValueWithUnitsInputGlyph_Angle>(-360, 360),
//                         &Dravik_Leg::GetAngle, &Dravik_Leg::SetAngle);
//             Length = &Columns.Label("Length", 10, KVF_Canvas::HJustify_Right).NotCopyable();
//         }
//     protected:
//         Dravik_Chunk_Track *EditedChunk() const override;   // looked up afresh in the current case
//         KV_Array<Dravik_Leg> GetItems(const Dravik_Chunk_Track &track) const override;
//         void SetItems(Dravik_Chunk_Track &track, const KV_Array<Dravik_Leg> &legs) const override;
//     };
//
// Saving builds every item afresh from a default one and its row's cells, so a field no column
// edits is not kept; rows a move or a delete changed are saved as the table shows them.

#include "Dravik_Chunk.h"
#include "Dravik_ControlGridGlyph.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"

#include "KVF_GridColumns.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Set.h"

#include <cstdint>
#include <functional>

// The name of the case's unit of the quantity when the headers are set, as a column's unit.
inline std::function<KV_String()> Dravik_UnitNameOf(Dravik_UnitsQuantity quantity) {
    return [quantity] { return Dravik_GetCurrentUnitsCategory(quantity).GetDefaultUnitsName(); };
}

template <class Chunk, class Item>
class Dravik_ColumnGridGlyph : public Dravik_ControlGridGlyph, public KVF_GridCells {
public:
    template <class Control> using Column = typename KVF_GridColumns<Item>::template Column<Control>;

    using Dravik_ControlGridGlyph::Dravik_ControlGridGlyph;

    // ---- the cells, for the columns ----
    int32_t GetNumCellRows() const override { return GetNumItemsInControlGrid(); }
    KVF_Glyph *GetCell(int32_t row, int32_t column) const override { return GetFieldGlyph(row, column); }
    void SetCell(int32_t row, int32_t column, KVF_Glyph *cell) override { SetFieldGlyph(row, column, cell); }
    // The row's cell in the column, as its control.
    template <class Control> Control *Cell(const Column<Control> &column, int32_t row) const {
        return column.Cell(*this, row);
    }

    // ---- the grid, from the columns ----
    bool IsFieldCopyable(int32_t field) const override {
        return field >= 0 && field < Columns.GetNumColumns() && Columns.GetColumn(field).IsCopyable() &&
               Dravik_ControlGridGlyph::IsFieldCopyable(field);
    }
    int32_t GetNumFields() const override { return Columns.GetNumColumns(); }
    void SetFieldHeaders() override {
        for (int32_t c = 0; c < Columns.GetNumColumns(); ++c)
            SetFieldHeaderText(c, Columns.GetColumn(c).GetHeaderText());
    }
    int32_t GetNumItemsInChunk() const override {
        const Chunk *chunk = EditedChunk();
        return chunk ? GetItems(*chunk).GetLength() : 0;
    }
    void CreateAndLoadControls() override {
        const Chunk *chunk = EditedChunk();
        if (!chunk)
            return;
        const KV_Array<Item> items = GetItems(*chunk);
        for (int32_t i = 0; i < items.GetLength(); ++i)
            Columns.LoadRow(*this, i, items[i]);
        ApplyColumnRules();
    }
    void SaveControls() override {
        Chunk *chunk = EditedChunk();
        if (!chunk)
            return;
        KV_Array<Item> items(GetNumItemsInControlGrid());
        for (int32_t i = 0; i < items.GetLength(); ++i)
            Columns.SaveRow(*this, i, items[i]);
        SetItems(*chunk, items);
    }
    void CopyFieldsInRow(const Dravik_Chunk *sourceChunk, int32_t sourceRow, int32_t destinationRow,
                         const KV_Set<int32_t> &fields) override {
        Chunk *chunk = EditedChunk();
        if (!chunk)
            return;
        const auto *source = dynamic_cast<const Chunk *>(sourceChunk);
        if (!source) {
            KV_AssertFailed("SubclassedSrcChunk", "editor/ui/views/Dravik_ColumnGridGlyph");
            return;
        }
        KV_Array<Item> items = GetItems(*chunk);
        const KV_Array<Item> from = GetItems(*source);
        if (sourceRow < 0 || sourceRow >= from.GetLength() || destinationRow < 0 ||
            destinationRow >= items.GetLength())
            return;
        Columns.CopyFields(from[sourceRow], items[destinationRow], fields);
        SetItems(*chunk, items);
    }
    int32_t GetNumItemsInCopiedChunk(const Dravik_Chunk &chunk) const override {
        const auto *copied = dynamic_cast<const Chunk *>(&chunk);
        return copied ? GetItems(*copied).GetLength() : 0;
    }

    // Hides and shows the columns that have a hiding rule, as their rules now say.
    void ApplyColumnRules() {
        for (int32_t c = 0; c < Columns.GetNumColumns(); ++c)
            if (Columns.GetColumn(c).HasHidingRule())
                SetFieldHidden(c, Columns.GetColumn(c).IsHiddenByRule());
    }

protected:
    // The grid's chunk, looked up afresh in the current case; null when it is gone.
    virtual Chunk *EditedChunk() const = 0;
    virtual KV_Array<Item> GetItems(const Chunk &chunk) const = 0;
    virtual void SetItems(Chunk &chunk, const KV_Array<Item> &items) const = 0;

    // Declared by the concrete grid's constructor, in field order.
    KVF_GridColumns<Item> Columns;
};
