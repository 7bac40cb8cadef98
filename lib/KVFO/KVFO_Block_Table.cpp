/*
 * Lays out a table by sharing its width among columns and its height among rows. Rows are built
 * cell by cell, and AllRowsAdded must follow the last one, since it fixes the column count that
 * layout relies on. Cell contents and given sizes yield the column limits; a noted width then sets
 * the column widths and, from these, the row height limits. Distribution turns the area's height
 * into row heights and fills the cells. A split makes two tables that point to the same cells,
 * which the whole table goes on owning.
 */
#include "KVFO_Block_Table.h"

#include "KVFO_ContentArea.h"
#include "KVFO_DistributeBlockStream.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_RenderObject.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "KVFO_Block_Table";

// Limits closer than this count as equal when width or height is shared out.
constexpr KVFO_Dist ShareTolerance = 0.000005;
// Added to a cell's content width so that rounding never wraps its widest line.
constexpr KVFO_Dist CellWidthSlack = 0.00000001;
// Thinner borders are not drawn.
constexpr KVFO_Dist MinBorderThickness = 0.000001;

using CellSize = KVFO_Block_Table_CellSizeType;

// A cell's limit on one axis: from its content plus margins, or as the markup gives it.
KVFO_Dist CellLimit(CellSize::MethodType method, KVFO_Dist fromContent, KVFO_Dist given) {
    switch (method) {
    case CellSize::Method_FromContent:
        return fromContent;
    case CellSize::Method_Given:
        return given;
    }
    KV_Assert(false, SourceFile);
    return fromContent;
}

// The share of the room above the minimum that an item with these limits gets, for columns and
// rows alike: every item its minimum when there is no room to share, its maximum when there is
// room for all, else its minimum plus the same fraction of its range as every other item.
template <typename Item, typename MinOf, typename MaxOf, typename Assign>
void ShareOut(std::vector<Item> &items, KVFO_Block::SizeLimitsType total, KVFO_Dist room,
              const char *extraText, MinOf minOf, MaxOf maxOf, Assign assign) {
    // This case comes first because it also catches a range too small to divide by. If the room is
    // below the total minimum, the items still get their minimums and together exceed it.
    if (total.Max - total.Min < ShareTolerance || total.Min + ShareTolerance >= room) {
        for (Item &item : items)
            assign(item, minOf(item));
    } else if (room <= total.Max - ShareTolerance) {
        const KVFO_Dist extra = room - total.Min;
        KV_AssertText(0 < extra, extraText, SourceFile);
        // For columns {50, 100} and {50, 250} with room 200, the extra is 100 out of a range of
        // 250, so the fraction is 0.4 and the widths are 70 and 130.
        const double fraction = extra / (total.Max - total.Min);
        for (Item &item : items)
            assign(item, minOf(item) + (maxOf(item) - minOf(item)) * fraction);
    } else {
        // Room above the total maximum stays unused: the same two columns get 100 and 250 from a
        // room of 500.
        for (Item &item : items)
            assign(item, maxOf(item));
    }
}

} // namespace

KVFO_Block_Table::KVFO_Block_Table(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options)
    : KVFO_Block(context, options) {}

// The row records are copied, but of the cells only the pointers, so the whole table must outlive
// the part.
KVFO_Block_Table::KVFO_Block_Table(const KVFO_Block_Table &whole, int32_t firstRow, int32_t endRow)
    : KVFO_Block(whole), MaxNumColumns(whole.MaxNumColumns),
      Rows(whole.Rows.begin() + firstRow, whole.Rows.begin() + endRow), Columns(whole.Columns),
      IsSplitPart(true) {
    // The rows keep the heights worked out for the width the whole table was noted with.
    HeightLimits = {0, 0};
    for (const RowInfoStruct &row : Rows) {
        HeightLimits.Min += row.MinHeight;
        HeightLimits.Max += row.MaxHeight;
    }
}

KVFO_Block_Table::~KVFO_Block_Table() {
    if (IsSplitPart)
        return;
    // ForEachCell has to visit a spanning cell just once, although it fills several slots, or the
    // cell would be deleted twice.
    for (RowInfoStruct &row : Rows)
        ForEachCell(row, [](CellInfoStruct *cell, int32_t) { delete cell; });
}

void KVFO_Block_Table::BeginAddingRow(const KVFO_FormattingOptions &rowOptions) {
    RowInfoStruct row;
    row.Options = rowOptions;
    Rows.push_back(row);
    CurrentRowOpen = true;
}

void KVFO_Block_Table::AddCell(const KVFO_BlockStream &content, int32_t columnSpan,
                               const KVFO_FormattingOptions &cellOptions, const CellSize &size) {
    KV_AssertText(CurrentRowOpen, "CurrentRow", SourceFile);
    KV_AssertText(columnSpan > 0, "ColumnSpan > 0", SourceFile);
    if (!CurrentRowOpen || columnSpan <= 0)
        return;
    RowInfoStruct &row = Rows.back();
    CellInfoStruct *cell = new CellInfoStruct{content, columnSpan, cellOptions, size};
    // The cell takes one slot per spanned column, so that a slot number is a column number. A cell
    // of span 1 followed by one of span 3 fills slot 0 and slots 1 to 3, giving NumCells 2 and
    // NumColumnSlots 4.
    row.Cells.insert(row.Cells.end(), size_t(columnSpan), cell);
    row.NumCells += 1;
    row.NumColumnSlots += columnSpan;
}

void KVFO_Block_Table::FinishAddingRow() {
    CurrentRowOpen = false;
}

void KVFO_Block_Table::AllRowsAdded() {
    InvalidateWidthLimits();
    InvalidateHeightLimits();
    // Columns is sized from this count, so rows added later need another call.
    MaxNumColumns = ComputeMaxNumColumns();
}

const KVFO_Block_Table::CellInfoStruct *KVFO_Block_Table::GetCellInfo(int32_t row, int32_t column) const {
    if (row < 0 || row >= GetNumRows() || column < 0)
        return nullptr;
    const RowInfoStruct &r = Rows[size_t(row)];
    // Each column under a spanning cell yields that same cell; a row shorter than the table yields
    // null past its end.
    return column < r.NumColumnSlots ? r.Cells[size_t(column)] : nullptr;
}

int32_t KVFO_Block_Table::ComputeMaxNumColumns() const {
    int32_t columns = 0;
    for (const RowInfoStruct &row : Rows)
        columns = std::max(columns, row.NumColumnSlots);
    return columns;
}

void KVFO_Block_Table::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    KVFO_Block::PerformFieldFixups(dictionary);
    for (RowInfoStruct &row : Rows)
        ForEachCell(row,
                    [&](CellInfoStruct *cell, int32_t) { cell->BlockStream.PerformFieldFixups(dictionary); });
}

KVFO_Block::SizeLimitsType KVFO_Block_Table::ComputeColumnWidthLimits(int32_t column) const {
    SizeLimitsType limits{0, 0};
    for (const RowInfoStruct &row : Rows) {
        const CellInfoStruct *cell = GetCellInfo(int32_t(&row - Rows.data()), column);
        if (!cell)
            continue;
        const SizeLimitsType content = cell->BlockStream.ComputeDistributionAreaWidthLimits();
        const KVFO_Dist extra =
            cell->Options.GetCellLeftMargin() + cell->Options.GetCellRightMargin() + CellWidthSlack;
        KVFO_Dist cellMin = CellLimit(cell->Size.MinWidthMethod, content.Min + extra, cell->Size.MinWidth);
        KVFO_Dist cellMax = CellLimit(cell->Size.MaxWidthMethod, content.Max + extra, cell->Size.MaxWidth);
        // A given maximum may lie below the minimum, and then the minimum wins: a maximum of 80
        // with a minimum of 100 becomes 100. The assertion at the end depends on this.
        cellMax = std::max(cellMax, cellMin);
        if (cell->ColumnSpan >= 2) {
            // A spanning cell asks an equal part of each of its columns: {100, 200} over two
            // columns asks {50, 100} of each.
            cellMin /= cell->ColumnSpan;
            cellMax /= cell->ColumnSpan;
        }
        limits.Min = std::max(limits.Min, cellMin);
        limits.Max = std::max(limits.Max, cellMax);
    }
    KV_AssertText(limits.Min <= limits.Max, "ColumnWidthLimits.Min <= ColumnWidthLimits.Max", SourceFile);
    return limits;
}

KVFO_Block::SizeLimitsType KVFO_Block_Table::Imp_ComputeDistributionAreaWidthLimits() const {
    Columns.resize(size_t(MaxNumColumns));
    SizeLimitsType total{0, 0};
    for (int32_t c = 0; c < MaxNumColumns; ++c) {
        ColumnInfoStruct &column = Columns[size_t(c)];
        // A part keeps the limits copied from the whole table. Measuring only its own rows could
        // give other widths, and the columns of the two parts would no longer line up.
        if (!IsSplitPart) {
            const SizeLimitsType limits = ComputeColumnWidthLimits(c);
            column.MinWidth = limits.Min;
            column.MaxWidth = limits.Max;
        }
        total.Min += column.MinWidth;
        total.Max += column.MaxWidth;
    }
    return total;
}

// Asking for the limits also fills Columns, through Imp_ComputeDistributionAreaWidthLimits, unless
// they are still cached. ShareOut starts only after that.
void KVFO_Block_Table::AssignColumnWidths(KVFO_Dist width) const {
    ShareOut(
        Columns, ComputeDistributionAreaWidthLimits(), width, "0 < ExtraWidthAboveMinToAllocate",
        [](const ColumnInfoStruct &c) { return c.MinWidth; },
        [](const ColumnInfoStruct &c) { return c.MaxWidth; },
        [](ColumnInfoStruct &c, KVFO_Dist w) { c.Width = w; });
}

KVFO_Dist KVFO_Block_Table::CellWidth(const RowInfoStruct &, int32_t firstColumn, int32_t span) const {
    KVFO_Dist width = 0;
    for (int32_t c = firstColumn; c < firstColumn + span && c < int32_t(Columns.size()); ++c)
        width += Columns[size_t(c)].Width;
    return width;
}

void KVFO_Block_Table::ComputeRowHeightLimits() const {
    HeightLimits = {0, 0};
    for (RowInfoStruct &row : Rows) {
        // A row without cells keeps a minimum of 0 and has no upper bound.
        KVFO_Dist rowMin = 0, rowCap = NoUpperBound;
        ForEachCell(row, [&](const CellInfoStruct *cell, int32_t column) {
            const KVFO_FormattingOptions &o = cell->Options;
            const KVFO_Dist width =
                CellWidth(row, column, cell->ColumnSpan) - o.GetCellLeftMargin() - o.GetCellRightMargin();
            // Measuring also lays out the cell's blocks at this width. The space before the first
            // block and after the last one is left out; only the cell margins are added.
            const SizeLimitsType content =
                cell->BlockStream.ComputeDistributionAreaHeightLimits(width, false, false);
            const KVFO_Dist vextra = o.GetCellTopMargin() + o.GetCellBottomMargin();
            const KVFO_Dist cellMin =
                CellLimit(cell->Size.MinHeightMethod, content.Min + vextra, cell->Size.MinHeight);
            KVFO_Dist cellMax =
                CellLimit(cell->Size.MaxHeightMethod, content.Max + vextra, cell->Size.MaxHeight);
            cellMax = std::max(cellMax, cellMin);
            rowMin = std::max(rowMin, cellMin);
            rowCap = std::min(rowCap, cellMax);
        });
        row.MinHeight = rowMin;
        // The row may grow only as far as its least stretchable cell allows, but its maximum never
        // drops below its minimum: {20, 60} and {35, 40} give {35, 40}, while {20, 30} and {35,
        // 40} give {35, 35}.
        row.MaxHeight = std::max(rowMin, rowCap);
        HeightLimits.Min += row.MinHeight;
        HeightLimits.Max += row.MaxHeight;
    }
}

void KVFO_Block_Table::Imp_NoteNewDistributionAreaWidth(KVFO_Dist width) const {
    // Column widths come first, because the cell contents are laid out in them and so decide the
    // row heights.
    AssignColumnWidths(width);
    ComputeRowHeightLimits();
}

KVFO_Block::SizeLimitsType KVFO_Block_Table::Imp_ComputeDistributionAreaHeightLimits() const {
    // Already worked out, by the last width noted or, in a split part, by the constructor.
    return HeightLimits;
}

void KVFO_Block_Table::AssignRowHeights(KVFO_Dist height) const {
    ShareOut(
        Rows, HeightLimits, height, "0 < ExtraHeightAboveMinToAllocate",
        [](const RowInfoStruct &r) { return r.MinHeight; },
        [](const RowInfoStruct &r) { return r.MaxHeight; },
        [](RowInfoStruct &r, KVFO_Dist h) { r.Height = h; });
}

void KVFO_Block_Table::Imp_Distribute(KVFO_ContentArea *area) const {
    AssignRowHeights(area->GetHeight());
    for (const RowInfoStruct &row : Rows) {
        KVFO_ContentArea *rowArea = area->ReserveTop(row.Height);
        rowArea->SetIds(row.Options.GetIds());
        DistributeRow(row, rowArea);
    }
}

void KVFO_Block_Table::DistributeRow(const RowInfoStruct &row, KVFO_ContentArea *rowArea) const {
    ForEachCell(row, [&](const CellInfoStruct *cell, int32_t column) {
        KVFO_ContentArea *cellArea = rowArea->ReserveLeft(CellWidth(row, column, cell->ColumnSpan));
        cellArea->SetIds(cell->Options.GetIds());
        DistributeCell(*cell, cellArea);
    });
}

void KVFO_Block_Table::DistributeCell(const CellInfoStruct &cell, KVFO_ContentArea *cellArea) const {
    using Mode = KVFO_FormattingOptions::BackgroundColorModeType;
    const KVFO_FormattingOptions &o = cell.Options;
    if (o.GetBackgroundColorMode() != Mode::AllTransparent)
        cellArea->SetBackgroundColor(o.GetBackgroundColor());

    // Borders lie centred on the cell's edges and reach half the crossing border's thickness past
    // each corner, so that neighbouring borders meet without a gap.
    const KVFO_Dist w = cellArea->GetWidth(), h = cellArea->GetHeight();
    const KVFO_Dist left = o.GetCellLeftBorderThickness(), right = o.GetCellRightBorderThickness();
    const KVFO_Dist top = o.GetCellTopBorderThickness(), bottom = o.GetCellBottomBorderThickness();
    struct Border {
        KVFO_Dist Thickness;
        KVR_Color Color;
        KVCG_Point From, To;
    };
    // The y axis points up, so the top border lies at y = h. In a cell 100 wide and 40 high with a
    // top border of 2, a left border of 4 and no others, the left line runs from y = 0 to 41 and
    // the top line from x = -2 to 100.
    const Border borders[] = {
        {left, o.GetCellLeftBorderColor(), KVCG_Point(0, -bottom / 2), KVCG_Point(0, h + top / 2)},
        {right, o.GetCellRightBorderColor(), KVCG_Point(w, -bottom / 2), KVCG_Point(w, h + top / 2)},
        {top, o.GetCellTopBorderColor(), KVCG_Point(-left / 2, h), KVCG_Point(w + right / 2, h)},
        {bottom, o.GetCellBottomBorderColor(), KVCG_Point(-left / 2, 0), KVCG_Point(w + right / 2, 0)},
    };
    for (const Border &border : borders) {
        if (border.Thickness > MinBorderThickness)
            cellArea->AddRenderObject(new KVFO_RenderObject_Line(o, KVFO_Rect(0, 0, w, h),
                                                                 KVCG_Line(border.From, border.To),
                                                                 border.Thickness, border.Color),
                                      KVFO_ContentArea::RenderStage_Border);
    }

    // What remains is the width that ComputeRowHeightLimits measured with, so the blocks can keep
    // the layout they already have.
    cellArea->DiscardTop(o.GetCellTopMargin());
    cellArea->DiscardBottom(o.GetCellBottomMargin());
    cellArea->DiscardLeft(o.GetCellLeftMargin());
    cellArea->DiscardRight(o.GetCellRightMargin());

    using Justification = KVFO_DistributeBlockStream_Options::VerticalJustificationType;
    Justification justification = KVFO_DistributeBlockStream_Options::VerticalJustification_Top;
    switch (o.GetBlockVerticalJustification()) {
    case KVFO_FormattingOptions::BlockVerticalJustificationType::Top:
        break;
    case KVFO_FormattingOptions::BlockVerticalJustificationType::Center:
        justification = KVFO_DistributeBlockStream_Options::VerticalJustification_Center;
        break;
    case KVFO_FormattingOptions::BlockVerticalJustificationType::Bottom:
        justification = KVFO_DistributeBlockStream_Options::VerticalJustification_Bottom;
        break;
    default:
        KV_Assert(false, SourceFile);
    }
    KVFO_DistributeBlockStream_Options options;
    options.SetVerticalJustification(justification);
    options.SetVerticalAllocation(KVFO_DistributeBlockStream_Options::VerticalAllocation_Maximize);
    KVFO_DistributeBlockStream(GetDistributionContext(), cell.BlockStream, cellArea, options);
}

int32_t KVFO_Block_Table::ComputeNumRowsThatFit(KVFO_Dist height) const {
    int32_t fit = 0;
    KVFO_Dist used = 0;
    for (const RowInfoStruct &row : Rows) {
        used += row.MinHeight;
        // A row that fills the height exactly does not count as fitting. Minimum heights of 20, 30
        // and 25 in a height of 60 give 2 rows, since the third would bring the sum to 75; a
        // height of 50 gives only 1.
        if (height - used <= 0)
            break;
        ++fit;
    }
    return fit;
}

bool KVFO_Block_Table::Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const {
    const int32_t numRows = GetNumRows();
    const int32_t fit = ComputeNumRowsThatFit(height);
    if (fit == 0)
        return false;
    const int32_t left = numRows - fit;
    KV_AssertText(left > 0, "NumRows2 > 0", SourceFile);
    if (left <= 0)
        return false;
    // If too few rows are left over, some move from the first part to the rest. Were
    // MinRowsPerPart 2, a table of 6 rows of which 5 fit would split into 4 and 2. This only
    // shrinks the first part, so it still fits.
    const int32_t firstRows = left < MinRowsPerPart ? numRows - MinRowsPerPart : fit;
    // Moving rows may leave the first part too short: 3 rows of which 2 fit, with a minimum of 2,
    // would leave it 1 row, so the split is refused.
    if (firstRows < MinRowsPerPart)
        return false;
    first = new KVFO_Block_Table(*this, 0, firstRows);
    rest = new KVFO_Block_Table(*this, firstRows, numRows);
    return true;
}

void KVFO_Block_Table::Imp_CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const {
    collector.Add(GetFormattingOptions());
    for (const RowInfoStruct &row : Rows) {
        collector.Add(row.Options);
        ForEachCell(row, [&](const CellInfoStruct *cell, int32_t) {
            collector.Add(cell->Options);
            // A table nested in a cell is reached through this call too, so its rows and cells are
            // collected in turn.
            for (int32_t i = 0; i < cell->BlockStream.GetNumBlocks(); ++i)
                cell->BlockStream.GetBlock(i)->CollectFormattingOptions(collector);
        });
    }
}
