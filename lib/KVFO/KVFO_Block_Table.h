#pragma once
// The block of a kvfo_table (and of the table inside a kvfo_inlinetable): rows of cells, each
// cell a block stream of its own spanning one or more columns. Column widths are shared out
// between the columns' content limits, row heights between the rows' limits; every cell gets a
// content area of its own cut out of its row's area, with its background and centred borders.
// A table of six rows or more splits between areas, never leaving fewer than three rows in a part.

#include "KVFO_Block.h"
#include "KVFO_FormattingOptions.h"
#include "KVFO_ParseDocument_StandardOptions.h"

#include <cstdint>
#include <vector>

class KVFO_Block_Table : public KVFO_Block {
public:
    struct CellInfoStruct {
        KVFO_BlockStream BlockStream;
        int32_t ColumnSpan;
        KVFO_FormattingOptions Options;
        KVFO_Block_Table_CellSizeType Size;
    };
    struct RowInfoStruct {
        int32_t NumCells = 0;
        int32_t NumColumnSlots = 0;
        // One entry per column slot: a cell spanning n columns stands in n consecutive entries.
        std::vector<CellInfoStruct *> Cells;
        KVFO_FormattingOptions Options;
        KVFO_Dist MinHeight = 0;
        KVFO_Dist MaxHeight = NoUpperBound;
        KVFO_Dist Height = 0;
    };
    struct ColumnInfoStruct {
        KVFO_Dist MinWidth = 0;
        KVFO_Dist MaxWidth = 0;
        KVFO_Dist Width = 0;
    };
    // Fewer rows than this are never split off into a part of their own.
    static constexpr int32_t MinRowsPerPart = 3;

    KVFO_Block_Table(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options);
    ~KVFO_Block_Table() override;

    void BeginAddingRow(const KVFO_FormattingOptions &rowOptions);
    void AddCell(const KVFO_BlockStream &content, int32_t columnSpan,
                 const KVFO_FormattingOptions &cellOptions, const KVFO_Block_Table_CellSizeType &size);
    void FinishAddingRow();
    void AllRowsAdded();

    // Null when the row has no such slot.
    const CellInfoStruct *GetCellInfo(int32_t row, int32_t column) const;
    int32_t GetNumRows() const { return int32_t(Rows.size()); }
    int32_t GetMaxNumColumns() const { return MaxNumColumns; }
    const RowInfoStruct &GetRow(int32_t row) const { return Rows[size_t(row)]; }
    const ColumnInfoStruct &GetColumn(int32_t column) const { return Columns[size_t(column)]; }

    void PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) override;

protected:
    SizeLimitsType Imp_ComputeDistributionAreaWidthLimits() const override;
    SizeLimitsType Imp_ComputeDistributionAreaHeightLimits() const override;
    void Imp_Distribute(KVFO_ContentArea *area) const override;
    bool Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const override;
    void Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const override;
    void Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const override;
    void Imp_ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context,
                          KVFO_ExportStageType stage) const override;

private:
    // A part of a split: shares the cells of the table it came from.
    KVFO_Block_Table(const KVFO_Block_Table &whole, int32_t firstRow, int32_t endRow);

    int32_t ComputeMaxNumColumns() const;
    SizeLimitsType ComputeColumnWidthLimits(int32_t column) const;
    void AssignColumnWidths(KVFO_Dist width) const;
    void ComputeRowHeightLimits() const;
    void AssignRowHeights(KVFO_Dist height) const;
    int32_t ComputeNumRowsThatFit(KVFO_Dist height) const;
    KVFO_Dist CellWidth(const RowInfoStruct &row, int32_t firstColumn, int32_t span) const;
    void DistributeRow(const RowInfoStruct &row, KVFO_ContentArea *rowArea) const;
    void DistributeCell(const CellInfoStruct &cell, KVFO_ContentArea *cellArea) const;
    // Calls the function for each cell of the row with its first column.
    template <typename F> static void ForEachCell(const RowInfoStruct &row, F &&f);

    int32_t MaxNumColumns = 0;
    mutable SizeLimitsType HeightLimits{0, NoUpperBound};
    mutable std::vector<RowInfoStruct> Rows;
    mutable std::vector<ColumnInfoStruct> Columns;
    bool CurrentRowOpen = false;
    bool IsSplitPart = false;
};

template <typename F> void KVFO_Block_Table::ForEachCell(const RowInfoStruct &row, F &&f) {
    for (int32_t slot = 0; slot < row.NumColumnSlots;) {
        CellInfoStruct *cell = row.Cells[size_t(slot)];
        // Read before the call, which may delete the cell.
        const int32_t span = cell->ColumnSpan;
        f(cell, slot);
        slot += span;
    }
}
