#pragma once
// The grid page: the case's receiver grid, its primary grid's centre, spacing and number of
// points, and, when Orvat is among the site's noise models, the table of nested subgrids. The
// table shows each subgrid's nesting by indentation and its spacing in the case's units; the
// add button makes a child of the selected subgrid (with Shift, of the primary grid), and a
// delete takes the subgrid's descendants with it after a confirmation. While the page is shown
// the map draws the grid with its handles, and the table's selected row and the map's selected
// subgrid follow each other.

#include "Dravik_Chunk_Grid.h"
#include "Dravik_ColumnGridGlyph.h"
#include "Dravik_RowsView.h"

#include "KV_UID.h"

#include <array>
#include <cstdint>

class KVF_IntegerInputGlyph;

class Dravik_ControlGridGlyph_Subgrids : public Dravik_ColumnGridGlyph<Dravik_Chunk_Grid, Dravik_Subgrid> {
public:
    enum FieldType : int32_t {
        Field_NestingLevel = 0,
        Field_OriginX = 1,
        Field_OriginY = 2,
        Field_NumPointsX = 3,
        Field_NumPointsY = 4,
        Field_Spacing = 5,
        // Hidden: the nest level as a number, which saves and deletions read.
        Field_NumericNestingLevel = 6,
        NumFields = 7,
    };

    Dravik_ControlGridGlyph_Subgrids(Dravik_View *view, const KV_UID &gridInstanceId);
    ~Dravik_ControlGridGlyph_Subgrids() override;

    // The nesting-level column is as wide as the deepest level asks.
    void CreateAndLoadControls() override;
    KV_String AddItems(int32_t &insertionIndex, const KV_String &requestText, bool &nothingAdded) override;
    KV_String GetAddButtonTooltipMessageText() const override;
    KV_String GetDeleteConfirmationMessage() override;
    int32_t CalculateNumItemsToDelete(int32_t row) override;
    void UpdateDynamicViewState() override;
    KV_String GetSelectedItemMapName() const override;

    // The text of a row's label field (nesting level or spacing).
    KV_String GetLabelFieldText(int32_t row, FieldType field) const;
    // A row's input of the origin, the number of points or the numeric nest level; null otherwise.
    KVF_IntegerInputGlyph *GetInput(int32_t row, FieldType field) const;
    // The width in characters of the nesting-level labels for a list whose deepest level is given.
    static int32_t GetNestingLevelFieldWidth(int32_t deepestLevel);

protected:
    // The current case's grid; its absence is a failed assertion.
    Dravik_Chunk_Grid *EditedChunk() const override;
    KV_Array<Dravik_Subgrid> GetItems(const Dravik_Chunk_Grid &grid) const override {
        return grid.GetSubgrids();
    }
    void SetItems(Dravik_Chunk_Grid &grid, const KV_Array<Dravik_Subgrid> &subgrids) const override {
        grid.SetSubgrids(subgrids);
    }

private:
    using Label = Column<KVF_StoredAttributeLabelGlyph>;
    using Input = Column<KVF_IntegerInputGlyph>;
    // The nest level's numeric input of the row; 0 without one.
    int32_t NestLevelOf(int32_t row) const;

    KV_UID GridInstanceId;
    // Rows, their nest levels and the primary spacing when the spacing column was last filled.
    KV_UID WatchedSpacingChecksum;
    // The width of the nesting-level labels the next load makes.
    int32_t NestingLevelWidth = 0;
    Label *NestingLevel = nullptr;
    Label *Spacing = nullptr;
    // The input columns by field; null for the labels.
    std::array<Input *, NumFields> Inputs{};
};

class Dravik_View_Grid : public Dravik_RowsView<Dravik_Chunk_Grid> {
public:
    explicit Dravik_View_Grid(const Dravik_ViewId &viewId);

    void AddAndLoadControls(KVF_ColumnGlyph *column) override;
    void SaveControls() override;
    // The subgrid table loads only when built: a page with one is built again.
    bool RefreshInPlace() override { return !Control_Subgrids && Dravik_RowsView::RefreshInPlace(); }

    // Null when the site's models have no Orvat: the page then has no subgrid table.
    Dravik_ControlGridGlyph_Subgrids *GetSubgridTable() const { return Control_Subgrids; }

private:
    Dravik_ControlGridGlyph_Subgrids *Control_Subgrids = nullptr;
};
