/*
 * Lays out, draws and hit-tests a scrolling grid of rows and columns with optional headers, whose
 * cell glyphs hang under one holder child. Geometry is worked out in stages: column and row
 * totals, then the rectangles of the areas, then scroll offsets and positions. Each stage has a
 * validity flag and clears the flag of the stage after it. Changes to the model mark a stage stale
 * and queue an update, and DrawSelf brings everything up to date before it paints. Scrolling to a
 * cell and hit testing read the positions last calculated, so those must be current first.
 */
#include "KVF_GridGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_MD4.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_GridGlyph";
// The largest size a request or an unlimited cell asks for.
constexpr int32_t InitialListLength = 16;
// Bounds the loop in AutoUpdateColumnWidths, where setting widths can change the very viewport
// width they were computed from.
constexpr int32_t MaxAutoSizePasses = 6;

// Sums are formed in 64 bits and cut to the unlimited size here, so many wide columns cannot
// overflow a 32-bit coordinate. Only the upper end is limited; a negative value passes through.
int32_t Capped(int64_t v) {
    return static_cast<int32_t>(std::min<int64_t>(v, KVF_UnlimitedSize));
}
} // namespace

// ---- rows and columns -------------------------------------------------------------------------

KVF_GridRow::~KVF_GridRow() = default;
KVF_GridColumn::~KVF_GridColumn() = default;

// Returns null for a cell without a glyph, and each size getter below puts its own default in that
// place. The request must already be legal and valid, which is why AddGridElementGlyph updates the
// desired size as soon as it adds a glyph.
const KVF_Glyph::GlyphSizeRequest *KVF_GridRow::GetCheckedRequest(int32_t column) const {
    KVF_Glyph *glyph = GetElementGlyphIfItExists(column);
    if (!glyph)
        return nullptr;
    const KVF_Glyph::GlyphSizeRequest &request = glyph->GetDesiredSize();
    request.AssertLegal();
    request.AssertValid();
    return &request;
}

// An empty cell counts as 0 by 0, so it never widens a column or raises a row when the largest
// size is sought.
KVF_Point KVF_GridRow::GetElementNaturalSize(int32_t column) const {
    const KVF_Glyph::GlyphSizeRequest *r = GetCheckedRequest(column);
    return r ? r->GetNatural() : KVF_Point(0, 0);
}

KVF_Point KVF_GridRow::GetElementMinimumSize(int32_t column) const {
    const KVF_Glyph::GlyphSizeRequest *r = GetCheckedRequest(column);
    return r ? r->GetMinimum() : KVF_Point(0, 0);
}

// An empty cell sets no upper limit, so it does not keep its column from being stretched.
KVF_Point KVF_GridRow::GetElementMaximumSize(int32_t column) const {
    const KVF_Glyph::GlyphSizeRequest *r = GetCheckedRequest(column);
    return r ? r->GetMaximum() : KVF_Point(KVF_UnlimitedSize, KVF_UnlimitedSize);
}

// ---- construction -----------------------------------------------------------------------------

KVF_GridGlyph::KVF_GridGlyph() : Columns(InitialListLength), Rows(InitialListLength) {
    SetAutoSize(true);
    SetFocusable(true);
    SetBorder(KVF_Canvas::Border_Sunken);
    SetShowFocusWithBorder(false);
    // Both bars start with a document, page and line size of 1 at position 0. The real values come
    // from CalculateScrollParameters once a bar has been given room.
    VerticalScrollBar = new KVF_VerticalScrollBarGlyph(1, 1, 1, 0, false);
    HorizontalScrollBar = new KVF_HorizontalScrollBarGlyph(1, 1, 1, 0, false);
    // Cell glyphs become children of this holder and not of the grid. The holder is laid out on
    // CellsRect, so cell positions have to be made relative to that rectangle.
    ElementHolder = new KVF_OrganizationalGlyph;
    AddChild(VerticalScrollBar, Position_Beginning);
    AddChild(HorizontalScrollBar, Position_Beginning);
    AddChild(ElementHolder, Position_Beginning);
}

// Row and column objects are deleted only when the ownership flags say so; otherwise whoever
// supplied them keeps them. The loops stop at the counts because the arrays are usually longer
// than the part in use.
KVF_GridGlyph::~KVF_GridGlyph() {
    if (OwnsRows)
        for (int32_t i = 0; i < NumRows; ++i)
            delete Rows[i];
    if (OwnsColumns)
        for (int32_t i = 0; i < NumColumns; ++i)
            delete Columns[i];
}

// ---- customisation defaults -------------------------------------------------------------------

KVF_Point KVF_GridGlyph::Cust_GetCellSeparatorThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}
// IntelligentlySizeColumnWidths asserts that the x value equals that of the cell separator, so a
// grid that changes one has to change the other when it uses automatic widths.
KVF_Point KVF_GridGlyph::Cust_GetHeaderBorderThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space2);
}
// This is the strip between the grid and a scroll bar. It is added to the bar's own width both in
// the layout and in the desired size, so the two agree.
KVF_Point KVF_GridGlyph::Cust_GetScrollBarMarginThickness() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4);
}
// Tells how far a drag handle reaches to either side of a cell or header edge.
KVF_Point KVF_GridGlyph::Cust_GetHitTestMargin() const {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space4);
}
KVR_Color KVF_GridGlyph::Cust_GetCellBorderColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
}
KVR_Color KVF_GridGlyph::Cust_GetFocusCellBorderColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
}
KVR_Color KVF_GridGlyph::Cust_GetBackgroundColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
}
// The first colour takes the left or upper part of a separator and the second colour the rest;
// DrawSeparators splits the thickness.
KVR_Color KVF_GridGlyph::Cust_CellSeparatorFirstColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
}
KVR_Color KVF_GridGlyph::Cust_CellSeparatorSecondColor() const {
    return KVF_GetColorMetric(KVF_ColorMetric_3DLight);
}

// ---- queries ----------------------------------------------------------------------------------

KVF_GridColumn *KVF_GridGlyph::GetColumn(int32_t ColumnIndex) const {
    // The assertion covers the upper end only: a negative index returns null without one.
    KV_AssertText(ColumnIndex < NumColumns, "ColumnIndex < NumColumns", SourceFile);
    return ColumnIndex >= 0 && ColumnIndex < NumColumns ? Columns[ColumnIndex] : nullptr;
}

KVF_GridRow *KVF_GridGlyph::GetRow(int32_t RowIndex) const {
    KV_AssertText(RowIndex < NumRows, "RowIndex < NumRows", SourceFile);
    return RowIndex >= 0 && RowIndex < NumRows ? Rows[RowIndex] : nullptr;
}

// The focus index can lie outside the list, for instance while there are no rows, so it is checked
// here on each use and null means no focus row.
KVF_GridRow *KVF_GridGlyph::GetFocusRow() const {
    return NumRows >= 1 && FocusRowIndex >= 0 && FocusRowIndex < NumRows ? Rows[FocusRowIndex] : nullptr;
}

int32_t KVF_GridGlyph::GetFocusRowIndex() const {
    return GetFocusRow() ? FocusRowIndex : -1;
}

KVF_Glyph *KVF_GridGlyph::GetFocusCellIfItExists() const {
    KVF_GridRow *row = GetFocusRow();
    if (!row || FocusColumnIndex < 0 || FocusColumnIndex >= NumColumns)
        return nullptr;
    return row->GetElementGlyphIfItExists(FocusColumnIndex);
}

// A hidden header has no border either. The row header stands at the left, so its border counts in
// x, and that of the column header in y.
KVF_Point KVF_GridGlyph::Util_GetHeaderBorderThicknessToUse() const {
    KVF_Point hb = Cust_GetHeaderBorderThickness();
    if (!ShowRowHeader)
        hb.x = 0;
    if (!ShowColumnHeader)
        hb.y = 0;
    return hb;
}

// ---- options ----------------------------------------------------------------------------------

void KVF_GridGlyph::MarkColumnAndRowParametersStale() {
    // Two flags are enough: calculating either stage clears LayoutRectsValid, and calculating the
    // rectangles clears ScrollParametersValid.
    ColumnParametersValid = false;
    RowParametersValid = false;
}

void KVF_GridGlyph::SetShowRowHeader(bool b) {
    ShowRowHeader = b;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

void KVF_GridGlyph::SetShowColumnHeader(bool b) {
    ShowColumnHeader = b;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

// Dragging of column and row header widths is switched off whatever the method, as the next
// automatic pass would overwrite a width set by hand.
void KVF_GridGlyph::SetAutoUpdateColumnWidthsMethod(AutoUpdateColumnWidthsMethodType method) {
    AutoUpdateColumnWidthsMethod = method;
    CanResizeColumnWidthsByDragging = false;
    CanResizeRowHeaderWidthByDragging = false;
}

// ---- model changes ----------------------------------------------------------------------------

template <class T>
void KVF_GridGlyph::InsertIntoList(KV_Array<T *> &list, int32_t &count, int32_t index, T *item) {
    // The length doubles when the array is full, for example from 16 to 32 slots, and the maximum
    // with 1 lets an array of length 0 grow too. The index must lie between 0 and count, which the
    // callers check.
    if (count >= list.GetLength())
        list.SetLength(std::max(1, list.GetLength() * 2), nullptr);
    // Moving starts at the end so that no item is overwritten before it has been copied. With
    // index equal to count nothing moves and the item is appended.
    for (int32_t i = count; i > index; --i)
        list[i] = list[i - 1];
    list[index] = item;
    ++count;
}

int32_t KVF_GridGlyph::ResolveLocation(AddColumnLocationType location, int32_t index, int32_t count,
                                       int32_t focus) const {
    // Turns a place into an insertion index. With focus 2, BeforeFocus gives 2 and AfterFocus
    // gives 3; in an empty list both give 0 whatever the focus index holds. AtIndex is passed on
    // unchecked, so AddColumn and AddRow test the result.
    switch (location) {
    case AtEnd:
        return count;
    case AtBeginning:
        return 0;
    case BeforeFocus:
        return count > 0 ? focus : 0;
    case AfterFocus:
        return count > 0 ? focus + 1 : 0;
    case AtIndex:
        return index;
    }
    KV_AssertFailed("false", SourceFile);
    return index;
}

int32_t KVF_GridGlyph::AddColumn(KVF_GridColumn *column, AddColumnLocationType location, int32_t index) {
    const int32_t at = ResolveLocation(location, index, NumColumns, FocusColumnIndex);
    KV_AssertText(at <= NumColumns, "LocationIndex <= NumColumns", SourceFile);
    // A place outside the list inserts nothing, and the rejected index is returned as it is.
    if (at < 0 || at > NumColumns)
        return at;
    InsertIntoList(Columns, NumColumns, at, column);
    // A new column starts as wide as its header wants to be; its cells count only when one of the
    // fitting methods is called.
    column->Size.x = column->GetHeaderNaturalSize().x;
    // The first column becomes the focus column, so the index is valid as soon as there is
    // something to focus.
    if (NumColumns == 1)
        FocusColumnIndex = 0;
    ColumnParametersValid = false;
    QueueVisualStateUpdate();
    return at;
}

int32_t KVF_GridGlyph::AddRow(KVF_GridRow *row, AddRowLocationType location, int32_t index) {
    const int32_t at = ResolveLocation(location, index, NumRows, FocusRowIndex);
    KV_AssertText(at <= NumRows, "LocationIndex <= NumRows", SourceFile);
    if (at < 0 || at > NumRows)
        return at;
    InsertIntoList(Rows, NumRows, at, row);
    // The starting height comes from the row's header alone; FitRowHeight also takes the cells
    // into account.
    row->Size.y = row->GetHeaderNaturalSize().y;
    if (NumRows == 1)
        FocusRowIndex = 0;
    RowParametersValid = false;
    QueueVisualStateUpdate();
    return at;
}

// StandardAddRow calls this form, and here it only asserts and adds no row.
void KVF_GridGlyph::AddRow(AddRowLocationType, int32_t) {
    KV_AssertFailed("false", SourceFile);
}

void KVF_GridGlyph::StandardAddRow() {
    AddRow(AfterFocus, 0);
    // The focus moves on to the new row: with focus 2 in five rows the row goes in at 3 and the
    // focus becomes 3. In an empty grid AddRow has set the focus to 0, and the limit NumRows - 1
    // keeps it there.
    FocusRowIndex = std::max(0, std::min(FocusRowIndex + 1, NumRows - 1));
    RowParametersValid = false;
    // Scrolling reads the stored position of the row, which a row just added does not have until
    // the parameters are calculated.
    InsureAllParametersCalculated();
    ScrollToShowFocusCell();
    QueueVisualStateUpdate();
}

// Deletes the cell glyphs in any case but the row object only when the grid owns its rows. The
// caller must already have taken the row out of the list, or clear its slot right after.
void KVF_GridGlyph::DiscardRow(KVF_GridRow *row) {
    for (int32_t c = 0; c < NumColumns; ++c)
        if (KVF_Glyph *glyph = row->GetElementGlyphIfItExists(c)) {
            // The holder lets go of the glyph before it is deleted, so it is not left with a
            // pointer to a dead child.
            ElementHolder->RemoveChild(glyph);
            delete glyph;
        }
    if (OwnsRows)
        delete row;
}

void KVF_GridGlyph::RemoveRow(int32_t RowIndex) {
    const bool inside = 0 <= RowIndex and RowIndex < NumRows;
    KV_AssertText(inside, "0 <= RowIndex and RowIndex < NumRows", SourceFile);
    if (!inside)
        return;
    // A cell being edited in this row leaves the focus path before its glyph goes.
    if (FocusRowIndex == RowIndex && GetFocusChild())
        GetFocusChild()->RemoveFromFocusPath();
    // The row is unlinked and the gap closed before DiscardRow runs, so the list no longer names
    // the row while it is being taken apart.
    KVF_GridRow *row = Rows[RowIndex];
    for (int32_t i = RowIndex; i + 1 < NumRows; ++i)
        Rows[i] = Rows[i + 1];
    --NumRows;
    Rows[NumRows] = nullptr;
    DiscardRow(row);
    // NumRows is already the new count here. A focus below the removed row moves up with its row;
    // a removed focus row passes the focus to the one that takes its place. If it was the last,
    // say row 4 of five, the focus goes to 3, and removing the only row leaves -1.
    if (FocusRowIndex > RowIndex || (FocusRowIndex == RowIndex && RowIndex == NumRows))
        --FocusRowIndex;
    RowParametersValid = false;
    QueueVisualStateUpdate();
}

void KVF_GridGlyph::RemoveFocusRow() {
    KV_AssertText(NumRows > 0, "NumRows > 0", SourceFile);
    if (NumRows > 0)
        RemoveRow(FocusRowIndex);
}

// Columns, their widths and the horizontal offset stay as they are. The slots are set to null but
// the array keeps its length for later rows.
void KVF_GridGlyph::ClearRows() {
    if (GetFocusChild())
        GetFocusChild()->RemoveFromFocusPath();
    for (int32_t i = 0; i < NumRows; ++i) {
        DiscardRow(Rows[i]);
        Rows[i] = nullptr;
    }
    NumRows = 0;
    VerticalScrollOffset = 0;
    FocusRowIndex = 1;
    RowParametersValid = false;
    QueueVisualStateUpdate();
}

// Swaps the focus row with its neighbour and lets the focus index follow, so the same row stays in
// focus. At the top or bottom edge nothing is swapped.
void KVF_GridGlyph::MoveFocusRow(FocusRowDestinationType destination) {
    if (NumRows == 0 || NumColumns == 0)
        return;
    switch (destination) {
    case FocusRowUp:
        if (FocusRowIndex > 0 && FocusRowIndex < NumRows) {
            std::swap(Rows[FocusRowIndex], Rows[FocusRowIndex - 1]);
            --FocusRowIndex;
        }
        break;
    case FocusRowDown:
        if (FocusRowIndex >= 0 && FocusRowIndex < NumRows - 1) {
            std::swap(Rows[FocusRowIndex], Rows[FocusRowIndex + 1]);
            ++FocusRowIndex;
        }
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    // A row carries its own position and height, so after a swap the positions have to be worked
    // out again before the scroll below can use them.
    RowParametersValid = false;
    InsureAllParametersCalculated();
    ScrollToShowFocusCell();
    QueueVisualStateUpdate();
}

void KVF_GridGlyph::SetFocusCell(int32_t aFocusRowIndex, int32_t aFocusColumnIndex, bool scroll) {
    const bool rowInside = aFocusRowIndex >= 0 and aFocusRowIndex < NumRows;
    const bool columnInside = aFocusColumnIndex >= 0 and aFocusColumnIndex < NumColumns;
    KV_AssertText(rowInside, "aFocusRowIndex >= 0 and aFocusRowIndex < NumRows", SourceFile);
    KV_AssertText(columnInside, "aFocusColumnIndex >= 0 and aFocusColumnIndex < NumColumns", SourceFile);
    if (!rowInside || !columnInside)
        return;
    // An edited cell leaves the focus path only when the focus really goes to another cell; naming
    // the current cell again does not disturb it.
    if (GetFocusChild() && (aFocusRowIndex != FocusRowIndex || aFocusColumnIndex != FocusColumnIndex))
        GetFocusChild()->RemoveFromFocusPath();
    FocusRowIndex = aFocusRowIndex;
    FocusColumnIndex = aFocusColumnIndex;
    // The scroll works from the positions last calculated. A caller that has just changed rows or
    // columns brings the parameters up to date first, as StandardAddRow does.
    if (scroll)
        ScrollToShowFocusCell();
    QueueVisualStateUpdate();
}

// ---- cell glyphs ------------------------------------------------------------------------------

void KVF_GridGlyph::AddGridElementGlyph(KVF_Glyph *glyph) {
    // The size is computed at once because the size getters of a row assert that the request is
    // valid.
    ElementHolder->AddChild(glyph, Position_Beginning);
    glyph->UpdateDesiredSize();
}

// The glyph is only detached and not deleted; DiscardRow follows the same removal with its own
// delete.
void KVF_GridGlyph::RemoveGridElementGlyph(KVF_Glyph *glyph) {
    ElementHolder->RemoveChild(glyph);
}

void KVF_GridGlyph::LayoutGridElementGlyph(KVF_Glyph *glyph, const KVF_Rectangle &cell) {
    // The cell comes in the grid's coordinates and the holder wants them relative to itself: with
    // CellsRect at x 100 a cell at x 120 is laid out at 20.
    ElementHolder->LayoutChild(
        glyph, KVF_Rectangle(cell.x - CellsRect.x, cell.y - CellsRect.y, cell.width, cell.height));
}

// ---- sizes ------------------------------------------------------------------------------------

void KVF_GridGlyph::SetRowHeaderWidth(int32_t NewRowHeaderWidth) {
    KV_AssertText(NewRowHeaderWidth >= 0, "NewRowHeaderWidth >= 0", SourceFile);
    // Negative widths are refused, as -1 is the mark that makes CalculateRowParameters take the
    // width from the headers. Zero is allowed.
    if (NewRowHeaderWidth < 0)
        return;
    RowHeaderWidth = NewRowHeaderWidth;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

void KVF_GridGlyph::SetColumnHeaderHeight(int32_t NewColumnHeaderHeight) {
    KV_AssertText(NewColumnHeaderHeight >= 0, "NewColumnHeaderHeight >= 0", SourceFile);
    if (NewColumnHeaderHeight < 0)
        return;
    // The value is kept here and copied to the height of each column by CalculateColumnParameters,
    // hence the stale mark.
    ColumnHeaderHeight = NewColumnHeaderHeight;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

int32_t KVF_GridGlyph::GetColumnWidth(int32_t ColumnIndex) const {
    const bool inside = ColumnIndex >= 0 and ColumnIndex < NumColumns;
    KV_AssertText(inside, "ColumnIndex >= 0 and ColumnIndex < NumColumns", SourceFile);
    return inside ? Columns[ColumnIndex]->Size.x : 0;
}

void KVF_GridGlyph::SetColumnWidth(int32_t ColumnIndex, int32_t NewColumnWidth) {
    const bool inside = ColumnIndex >= 0 and ColumnIndex < NumColumns;
    KV_AssertText(inside, "ColumnIndex >= 0 and ColumnIndex < NumColumns", SourceFile);
    KV_AssertText(NewColumnWidth >= 0, "NewColumnWidth >= 0", SourceFile);
    if (!inside || NewColumnWidth < 0)
        return;
    // The width is that of the cells alone; separators are added when the total is formed.
    Columns[ColumnIndex]->Size.x = NewColumnWidth;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

int32_t KVF_GridGlyph::GetRowHeight(int32_t RowIndex) const {
    const bool inside = RowIndex >= 0 and RowIndex < NumRows;
    KV_AssertText(inside, "RowIndex >= 0 and RowIndex < NumRows", SourceFile);
    return inside ? Rows[RowIndex]->Size.y : 0;
}

void KVF_GridGlyph::SetRowHeight(int32_t RowIndex, int32_t NewRowHeight) {
    const bool inside = RowIndex >= 0 and RowIndex < NumRows;
    KV_AssertText(inside, "RowIndex >= 0 and RowIndex < NumRows", SourceFile);
    KV_AssertText(NewRowHeight >= 0, "NewRowHeight >= 0", SourceFile);
    if (!inside || NewRowHeight < 0)
        return;
    Rows[RowIndex]->Size.y = NewRowHeight;
    MarkColumnAndRowParametersStale();
    QueueVisualStateUpdate();
}

// ---- fitting ----------------------------------------------------------------------------------

void KVF_GridGlyph::FitColumnWidth(int32_t column, FitType type) {
    // FitHeader counts the header alone, FitContents the cells alone, and another type counts
    // both. An index outside the columns gives a width of 0 that SetColumnWidth then refuses.
    int32_t w = 0;
    if (type != FitContents)
        w = GetColumn(column) ? GetColumn(column)->GetHeaderNaturalSize().x : 0;
    if (type != FitHeader) {
        for (int32_t r = 0; r < NumRows; ++r)
            w = std::max(w, Rows[r]->GetElementNaturalSize(column).x);
        // The model row counts as content too, so a column gets a useful width even before there
        // are rows.
        if (KVF_GridRow *model = GetModelRow())
            w = std::max(w, model->GetElementNaturalSize(column).x);
    }
    SetColumnWidth(column, w);
}

void KVF_GridGlyph::FitFocusColumnWidth(FitType type) {
    if (NumColumns > 0)
        FitColumnWidth(FocusColumnIndex, type);
}

void KVF_GridGlyph::FitAllColumnWidths(FitType type) {
    for (int32_t c = 0; c < NumColumns; ++c)
        FitColumnWidth(c, type);
}

void KVF_GridGlyph::FitRowHeight(int32_t row, FitType type) {
    int32_t h = 0;
    KVF_GridRow *r = GetRow(row);
    // Leaves early for a bad index, since the header and the cells are both read through the row.
    if (!r)
        return;
    if (type != FitContents)
        h = r->GetHeaderNaturalSize().y;
    // Only the row's own cells count here; the model row, which takes part in column widths, does
    // not.
    if (type != FitHeader)
        for (int32_t c = 0; c < NumColumns; ++c)
            h = std::max(h, r->GetElementNaturalSize(c).y);
    SetRowHeight(row, h);
}

void KVF_GridGlyph::FitFocusRowHeight(FitType type) {
    if (NumRows > 0)
        FitRowHeight(FocusRowIndex, type);
}

void KVF_GridGlyph::FitAllRowHeights(FitType type) {
    for (int32_t r = 0; r < NumRows; ++r)
        FitRowHeight(r, type);
}

void KVF_GridGlyph::FitAllColumnWidthsAndRowHeights(FitType type) {
    FitAllColumnWidths(type);
    FitAllRowHeights(type);
}

// Takes the widest row header, that of the model row included, and limits it to a fraction of the
// grid's width so that long headers leave room for cells.
int32_t KVF_GridGlyph::Util_ComputeBestRowHeaderWidth(double fraction) const {
    int32_t widest = 0;
    for (int32_t r = 0; r < NumRows; ++r)
        widest = std::max(widest, Rows[r]->GetHeaderNaturalSize().x);
    if (KVF_GridRow *model = const_cast<KVF_GridGlyph *>(this)->GetModelRow())
        widest = std::max(widest, model->GetHeaderNaturalSize().x);
    // A grid that has hardly any width yet, as before its first layout, would give a useless
    // limit, so a very large one stands until it is wider than the metric.
    int32_t limit = 1000000;
    // Rounds to the nearest whole number with halves going down: a width of 401 and a fraction of
    // 0.5 give 200.5, less 0.5 is 200, and the limit is 200.
    if (BoundingBox.width > KVF_GetSizeMetric(KVF_SizeMetric_Space32).x)
        limit = static_cast<int32_t>(std::ceil(BoundingBox.width * fraction - 0.5));
    return std::min(widest, limit);
}

void KVF_GridGlyph::FitRowHeaderWidth(double fraction) {
    RowHeaderWidth = ShowRowHeader ? Util_ComputeBestRowHeaderWidth(fraction) : 0;
}

void KVF_GridGlyph::IntelligentlySizeColumnWidths() {
    // The row header and the columns are shared out below with one common gap, so the border
    // beside the row header has to be as wide as a cell separator.
    KV_AssertText(Cust_GetCellSeparatorThickness().x == Cust_GetHeaderBorderThickness().x,
                  "Cust_GetCellSeparatorThickness().X == Cust_GetHeaderBorderThickness().X", SourceFile);
    // Widths are judged by the model row and not by the real rows, so the cost does not grow with
    // the cells. Without a model row the widths stay as they are.
    KVF_GridRow *model = GetModelRow();
    if (!model)
        return;
    const int32_t available = ShowRowHeader ? InnerRect.width : ViewportRect.width;
    if (available < 2)
        return;
    InsureAllParametersCalculated();
    // With a row header slot 0 of the list belongs to it and column c sits in slot c + 1;
    // otherwise column c sits in slot c.
    const int32_t first = ShowRowHeader ? 1 : 0;
    const int32_t n = NumColumns + first;
    // Each column is one cell high across the axis.
    std::vector<KVF_AxisLayoutItem> columns(n);
    for (auto &column : columns)
        column.CrossMaximum = 1;
    if (ShowRowHeader) {
        // The row header may grow but not shrink below its best width, which is held to half of
        // the grid.
        columns[0].Natural = columns[0].Minimum = Util_ComputeBestRowHeaderWidth(0.5);
        columns[0].Maximum = KVF_UnlimitedSize;
    }
    for (int32_t c = 0; c < NumColumns; ++c) {
        // The header is a lower bound for each of the three sizes. With a header of 80 and a model
        // cell of minimum 30, natural 60 and maximum 200 the column gets 80, 80 and 200.
        const int32_t h = ShowColumnHeader ? Columns[c]->GetHeaderNaturalSize().x : 0;
        columns[first + c].Natural = std::max(h, model->GetElementNaturalSize(c).x);
        columns[first + c].Minimum = std::max(h, model->GetElementMinimumSize(c).x);
        columns[first + c].Maximum = std::max(h, model->GetElementMaximumSize(c).x);
    }
    KVF_AlignmentGlyph::ProcessAcceptLayout(available, 1, 0, Cust_GetCellSeparatorThickness().x, columns);
    if (ShowRowHeader)
        SetRowHeaderWidth(columns[0].Length);
    // The lengths go in through the setter, which marks the parameters stale;
    // AutoUpdateColumnWidths then recalculates before it looks at the hash again.
    for (int32_t c = 0; c < NumColumns; ++c)
        SetColumnWidth(c, columns[first + c].Length);
}

// Sums up what triggers a new sizing: the method, the viewport width and the numbers of columns
// and rows. Cell contents are not part of it, so a changed text alone does not resize the columns.
KV_UID KVF_GridGlyph::Util_ComputeAutoUpdateHash() const {
    KV_Hasher hasher;
    hasher << static_cast<int32_t>(AutoUpdateColumnWidthsMethod);
    switch (AutoUpdateColumnWidthsMethod) {
    case NoAutoUpdate:
        break;
    case IntelligentAutoUpdate:
        hasher << ViewportRect.width << NumColumns << NumRows;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    return hasher.GetHash();
}

// Sizes the columns until the hash settles. New widths can change the row header and with it the
// viewport width, which is hashed, so one pass may call for another.
void KVF_GridGlyph::AutoUpdateColumnWidths() {
    for (int32_t pass = 0; pass < MaxAutoSizePasses; ++pass) {
        const KV_UID hash = Util_ComputeAutoUpdateHash();
        if (hash == AutoUpdateHash)
            return;
        // The hash is stored before sizing, so the next pass compares the state after sizing with
        // the one this pass started from.
        AutoUpdateHash = hash;
        if (AutoUpdateColumnWidthsMethod == IntelligentAutoUpdate)
            IntelligentlySizeColumnWidths();
        else
            KV_AssertFailed("false", SourceFile);
        InsureAllParametersCalculated();
    }
    // Reached when the hash was new in each of the six passes; the widths of the last pass are
    // kept.
    KV_Log << "Exceeded max iterations autosizing columns" << nl;
}

// ---- staged geometry --------------------------------------------------------------------------

void KVF_GridGlyph::AcceptLayout() {
    // A new box changes no column or row total, so just the rectangles and the scrolling that
    // follows from them are worked out again.
    LayoutRectsValid = false;
}

// The order of the tests matters: each calculation clears the flag of the next stage, so one stale
// column total is enough to renew the rectangles and the positions in the same call.
void KVF_GridGlyph::InsureAllParametersCalculated() {
    if (!ColumnParametersValid)
        CalculateColumnParameters();
    if (!RowParametersValid)
        CalculateRowParameters();
    if (!LayoutRectsValid)
        CalculateLayoutRects();
    if (!ScrollParametersValid)
        CalculateScrollParameters();
}

void KVF_GridGlyph::CalculateColumnParameters() {
    ColumnParametersValid = true;
    LayoutRectsValid = false;
    int32_t hmax = 0, wmax = 0;
    for (int32_t c = 0; c < NumColumns; ++c) {
        const KVF_Point natural = Columns[c]->GetHeaderNaturalSize();
        hmax = std::max(hmax, natural.y);
        wmax = std::max(wmax, natural.x);
    }
    // The mark -1 is replaced by the tallest header at the first calculation. Later runs find a
    // real height and keep it, even if a taller header has been added since.
    if (ColumnHeaderHeight == -1)
        ColumnHeaderHeight = hmax;
    if (!ShowColumnHeader)
        ColumnHeaderHeight = 0;
    // Kept for UpdateMyDesiredSize, where it sets the smallest useful width.
    WidestColumnHeader = wmax;
    int64_t total = 0;
    for (int32_t c = 0; c < NumColumns; ++c) {
        // A column's Size holds its width in x and the header height in y; a row's holds the
        // header width in x and its own height in y.
        Columns[c]->Size.y = ColumnHeaderHeight;
        total += Columns[c]->Size.x;
    }
    // Separators stand between columns and not after the last: widths 50, 60 and 70 with a
    // separator of 2 give 184. The test keeps an empty grid from counting minus one separator.
    if (NumColumns > 0)
        total += int64_t(NumColumns - 1) * Cust_GetCellSeparatorThickness().x;
    TotalColumnWidth = Capped(total);
}

// Does for rows what CalculateColumnParameters does for columns, with the axes exchanged: the
// shared header size is a width and the total is a height.
void KVF_GridGlyph::CalculateRowParameters() {
    RowParametersValid = true;
    LayoutRectsValid = false;
    int32_t hmax = 0, wmax = 0;
    for (int32_t r = 0; r < NumRows; ++r) {
        const KVF_Point natural = Rows[r]->GetHeaderNaturalSize();
        hmax = std::max(hmax, natural.y);
        wmax = std::max(wmax, natural.x);
    }
    if (RowHeaderWidth == -1)
        RowHeaderWidth = wmax;
    if (!ShowRowHeader)
        RowHeaderWidth = 0;
    // Used with the model row's height to find the smallest height the grid asks for.
    TallestRowHeader = hmax;
    int64_t total = 0;
    for (int32_t r = 0; r < NumRows; ++r) {
        Rows[r]->Size.x = RowHeaderWidth;
        total += Rows[r]->Size.y;
    }
    if (NumRows > 0)
        total += int64_t(NumRows - 1) * Cust_GetCellSeparatorThickness().y;
    TotalRowHeight = Capped(total);
}

// Cuts the grid's box into its areas. Scroll bars come off first, as they decide how much is left
// for headers and cells, and the children can be laid out only at the end.
void KVF_GridGlyph::CalculateLayoutRects() {
    LayoutRectsValid = true;
    ScrollParametersValid = false;
    const KVF_Point sm = Cust_GetScrollBarMarginThickness();
    const KVF_Point hb = Util_GetHeaderBorderThicknessToUse();
    const KVF_Point bt = KVF_Canvas::GetBorderThickness(GetBorder());
    // RW and CH are the header sizes with their borders, that is the offsets from the inner corner
    // to the first cell.
    const int32_t RW = RowHeaderWidth + hb.x, CH = ColumnHeaderHeight + hb.y;

    const KVF_Rectangle box = GetBorderRect();
    // OuterRect keeps the grid's border and InnerRect loses it; both later give up the room of the
    // scroll bars.
    OuterRect = InnerRect = box;
    InnerRect.Inset(bt);

    // This is the room for the whole grid without scrolling. The layout helper compares it with
    // the box to decide which bars are needed.
    const KVF_Point needed(Capped(int64_t(2) * bt.x + hb.x + TotalColumnWidth + RowHeaderWidth),
                           Capped(int64_t(2) * bt.y + hb.y + TotalRowHeight + ColumnHeaderHeight));
    const KVF_Point bars = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth) + sm;
    KVF_Rectangle client, verticalArea, horizontalArea;
    KVF_DetermineScrollBarLayouts(box, needed, bars, ScrollBarVisibility_AsNeeded,
                                  ScrollBarVisibility_AsNeeded, client, verticalArea, horizontalArea, false);

    // The area of a bar is split into the margin next to the grid and the bar itself: an area 20
    // wide with a margin of 4 gives 4 to the margin and 16 to the bar.
    VerticalScrollBarRect = VerticalScrollBarMarginRect = verticalArea;
    if (verticalArea.width > 0) {
        VerticalScrollBarRect.InsetLeft(sm.x);
        // The minimum keeps the margin from being wider than the area it is cut from.
        VerticalScrollBarMarginRect.width = std::min(sm.x, verticalArea.width);
        InnerRect.InsetRight(verticalArea.width);
        OuterRect.InsetRight(verticalArea.width);
    }
    HorizontalScrollBarRect = HorizontalScrollBarMarginRect = horizontalArea;
    if (horizontalArea.height > 0) {
        HorizontalScrollBarRect.InsetTop_YDown(sm.y);
        HorizontalScrollBarMarginRect.height = std::min(sm.y, horizontalArea.height);
        InnerRect.InsetBottom_YDown(horizontalArea.height);
        OuterRect.InsetBottom_YDown(horizontalArea.height);
    }
    // This square between the ends of the bars has a width and a height only when both bars are
    // shown.
    ScrollBarCornerRect =
        KVF_Rectangle(verticalArea.x, horizontalArea.y, verticalArea.width, horizontalArea.height);

    const KVF_Point c = InnerRect.GetP1();
    CornerRect = KVF_Rectangle(c.x, c.y, RW, CH);
    // The maximum with 0 keeps the width from going negative in a grid narrower than its row
    // header.
    ColumnHeaderRect = KVF_Rectangle(c.x + RW, c.y, std::max(0, InnerRect.width - RW), ColumnHeaderHeight);
    RowHeaderRect = KVF_Rectangle(c.x, c.y + CH, RowHeaderWidth, std::max(0, InnerRect.height - CH));

    // Starts one border thickness above the first row, so it also covers the spot where the two
    // header borders cross.
    RowHeaderBorderRect =
        KVF_Rectangle(c.x + RowHeaderWidth, c.y + CH - hb.y, hb.x, RowHeaderRect.height + hb.y);
    ColumnHeaderBorderRect =
        KVF_Rectangle(ColumnHeaderRect.x, c.y + ColumnHeaderHeight, ColumnHeaderRect.width, hb.y);

    // What remains to the right of the last column: with an inner width of 500, an RW of 60 and
    // columns of 300 it starts 360 in and is 140 wide.
    EmptyRightRect = InnerRect;
    EmptyRightRect.InsetLeft(Capped(int64_t(TotalColumnWidth) + RW));
    EmptyBottomRect = InnerRect;
    EmptyBottomRect.InsetTop_YDown(Capped(int64_t(TotalRowHeight) + CH));
    // The lower strip ends where the right one begins, so that the two do not overlap.
    EmptyBottomRect.InsetRight(EmptyRightRect.width);

    // The viewport is all the room for cells; CellsRect is the part of it that rows and columns
    // cover, and cells are clipped to that.
    ViewportRect =
        KVF_Rectangle(ColumnHeaderRect.x, RowHeaderRect.y, ColumnHeaderRect.width, RowHeaderRect.height);
    CellsRect = ViewportRect;
    CellsRect.InsetRight(EmptyRightRect.width);
    CellsRect.InsetBottom_YDown(EmptyBottomRect.height);

    LayoutChild(ElementHolder, CellsRect);
    LayoutChild(VerticalScrollBar, VerticalScrollBarRect);
    LayoutChild(HorizontalScrollBar, HorizontalScrollBarRect);
}

// Brings the offsets into range and then derives from them the positions of columns and rows, the
// visible ranges and the places of the cell glyphs.
void KVF_GridGlyph::CalculateScrollParameters() {
    ScrollParametersValid = true;
    const KVF_Point sep = Cust_GetCellSeparatorThickness();
    const KVF_Point line = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    const int32_t viewHeight = RowHeaderRect.height, viewWidth = ColumnHeaderRect.width;
    // When everything fits there is nothing to scroll, so an offset left from a smaller view or a
    // longer list goes back to 0.
    if (TotalRowHeight <= viewHeight)
        VerticalScrollOffset = 0;
    if (TotalColumnWidth <= viewWidth)
        HorizontalScrollOffset = 0;

    auto fitBar = [](KVF_ScrollBarGlyph *bar, int32_t total, int32_t view, int32_t lineSize,
                     int32_t &offset) {
        // Keeps the values consistent even for an empty grid: the document is at least 1 and the
        // page lies between 1 and the document.
        const int32_t document = std::max(total, 1);
        const int32_t page = std::min(std::max(view, 1), document);
        const int32_t step = std::min(lineSize, document);
        // The last position leaves a full page in view: with a total of 500, a view of 200 and an
        // offset of 400 the offset becomes 300.
        offset = std::min(std::max(offset, 0), document - page);
        // The bar is touched only if one of its values differs, so a recalculation without change
        // leaves it alone.
        if (bar->GetDocumentSize() != document || bar->GetPageSize() != page || bar->GetLineSize() != step ||
            bar->GetSliderPosition() != offset)
            bar->SetState(document, page, step, offset, false);
    };
    if (VerticalScrollBarRect.width > 0)
        fitBar(VerticalScrollBar, TotalRowHeight, viewHeight, line.y, VerticalScrollOffset);
    if (HorizontalScrollBarRect.height > 0)
        fitBar(HorizontalScrollBar, TotalColumnWidth, viewWidth, line.x, HorizontalScrollOffset);

    // A last index of -1 makes the loops over the visible range run zero times when there are no
    // columns.
    FirstVisibleColumn = 0;
    LastVisibleColumn = -1;
    bool firstFound = false;
    // Positions include the scroll offset, so a column scrolled out to the left has an x before
    // the header area.
    int64_t x = int64_t(ColumnHeaderRect.x) - HorizontalScrollOffset;
    for (int32_t c = 0; c < NumColumns; ++c) {
        Columns[c]->Position = KVF_Point(static_cast<int32_t>(x), ColumnHeaderRect.y);
        // The last visible column is the last one that starts before the right edge. With offset
        // 120, widths of 100, separators of 2 and a view of 150 the columns start at -120, -18, 84
        // and 186, which gives column 2.
        if (x < int64_t(ColumnHeaderRect.x) + viewWidth)
            LastVisibleColumn = c;
        x += sep.x + Columns[c]->Size.x;
        // The first visible column is the first whose end, separator included, lies past the left
        // edge. In the same example column 0 ends at -18 and column 1 at 84, which gives column 1.
        if (!firstFound && x > ColumnHeaderRect.x) {
            FirstVisibleColumn = c;
            firstFound = true;
        }
    }
    FirstVisibleRow = 0;
    LastVisibleRow = -1;
    firstFound = false;
    int64_t y = int64_t(RowHeaderRect.y) - VerticalScrollOffset;
    // The same walk in y; the row's x is the header's and does not scroll sideways.
    for (int32_t r = 0; r < NumRows; ++r) {
        Rows[r]->Position = KVF_Point(RowHeaderRect.x, static_cast<int32_t>(y));
        if (y < int64_t(RowHeaderRect.y) + viewHeight)
            LastVisibleRow = r;
        y += sep.y + Rows[r]->Size.y;
        if (!firstFound && y > RowHeaderRect.y) {
            FirstVisibleRow = r;
            firstFound = true;
        }
    }
    // Cells outside the visible range are passed on too, with the flag false, so a row also learns
    // which glyphs have gone out of view. The work grows with rows times columns.
    for (int32_t r = 0; r < NumRows; ++r) {
        const bool rowVisible = r >= FirstVisibleRow && r <= LastVisibleRow;
        for (int32_t c = 0; c < NumColumns; ++c) {
            const bool visible = rowVisible && c >= FirstVisibleColumn && c <= LastVisibleColumn;
            Rows[r]->PositionElement(c, GetCellRect(r, c), this, visible);
        }
    }
}

// Gives the cell in the grid's coordinates with scrolling applied and without separators. The
// indices are not checked here, so callers check them first.
KVF_Rectangle KVF_GridGlyph::GetCellRect(int32_t row, int32_t column) const {
    const KVF_GridRow *r = Rows[row];
    const KVF_GridColumn *c = Columns[column];
    return KVF_Rectangle(c->Position.x, r->Position.y, c->Size.x, r->Size.y);
}

// Finds the height a typical row needs, the largest of the model row's header and cells, or 0 when
// there is no model row.
void KVF_GridGlyph::Util_CalculateModelRowParameters(int32_t &height) {
    height = 0;
    KVF_GridRow *model = GetModelRow();
    if (!model)
        return;
    height = model->GetHeaderNaturalSize().y;
    for (int32_t c = 0; c < NumColumns; ++c)
        height = std::max(height, model->GetElementNaturalSize(c).y);
}

void KVF_GridGlyph::UpdateMyDesiredSize() {
    // A size fixed from outside is only validated and not computed.
    if (!IsAutoSized()) {
        ValidateStoredDesiredSize();
        return;
    }
    const KVF_Point sep = Cust_GetCellSeparatorThickness();
    int32_t mh = 0;
    Util_CalculateModelRowParameters(mh);
    int64_t rowsWanted = 0;
    const int32_t n = MinNumRowsToDesireSpaceFor;
    // Reserves height for a minimum number of model rows: five rows of 20 with separators of 2
    // give 108. An exact request goes by the real rows alone.
    if (n >= 1 && !RequestExactSize)
        rowsWanted = int64_t(mh) * n + int64_t(sep.y) * (n - 1);
    // Both totals are computed regardless of their flags, because header sizes may have changed
    // without a mark. They clear LayoutRectsValid, so the rectangles follow at the next draw.
    CalculateColumnParameters();
    CalculateRowParameters();
    const KVF_Point hb = Util_GetHeaderBorderThicknessToUse();
    const KVF_Point bt = KVF_Canvas::GetBorderThickness(GetBorder());
    KVF_Point bars(0, 0);
    // Room for both bars is included even if neither turns out to be needed; an exact request
    // leaves it out.
    if (!RequestExactSize)
        bars = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth) + Cust_GetScrollBarMarginThickness();
    const int64_t fixedW = int64_t(2) * bt.x + hb.x + bars.x + RowHeaderWidth;
    const int64_t fixedH = int64_t(2) * bt.y + hb.y + bars.y + ColumnHeaderHeight;
    const KVF_Point natural(Capped(fixedW + TotalColumnWidth),
                            Capped(fixedH + std::max<int64_t>(rowsWanted, TotalRowHeight)));
    // A rigid size cannot be stretched or shrunk by the layout around the grid.
    if (RequestExactSize) {
        DesiredSize.SetHorizontallyRigid(natural.x);
        DesiredSize.SetVerticallyRigid(natural.y);
        return;
    }
    // The smallest width shows the widest column header but never exceeds the natural width: with
    // 50 fixed, a widest header of 120 and columns of 90 in total it is the smaller of 170 and
    // 140.
    DesiredSize.SetHorizontal(natural.x, std::min(Capped(fixedW + WidestColumnHeader), natural.x),
                              KVF_UnlimitedSize);
    DesiredSize.SetVertical(natural.y, std::min(Capped(fixedH + std::max(mh, TallestRowHeader)), natural.y),
                            KVF_UnlimitedSize);
}

// ---- scrolling into view ----------------------------------------------------------------------

void KVF_GridGlyph::ScrollToShowFocusCell() {
    // Without a focus cell this does nothing, so callers need not test for one.
    if (FocusRowIndex >= 0 && FocusColumnIndex >= 0)
        ScrollToShowCell(FocusRowIndex, FocusColumnIndex);
}

void KVF_GridGlyph::ScrollToShowCell(int32_t aRowIndex, int32_t aColumnIndex) {
    const bool rowInside = aRowIndex >= 0 and aRowIndex < NumRows;
    const bool columnInside = aColumnIndex >= 0 and aColumnIndex < NumColumns;
    KV_AssertText(rowInside, "aRowIndex >= 0 and aRowIndex < NumRows", SourceFile);
    KV_AssertText(columnInside, "aColumnIndex >= 0 and aColumnIndex < NumColumns", SourceFile);
    if (!rowInside || !columnInside)
        return;
    Util_ScrollToShowArea(GetCellRect(aRowIndex, aColumnIndex));
}

// Changes the offsets by as much as the area sticks out: an area from 180 to 220 in a view from 0
// to 200 adds 20. The result is not limited here; CalculateScrollParameters does that.
void KVF_GridGlyph::Util_ScrollToShowArea(const KVF_Rectangle &area) {
    const int32_t left = ColumnHeaderRect.x, right = left + ColumnHeaderRect.width;
    const int32_t top = RowHeaderRect.y, bottom = top + RowHeaderRect.height;
    const int32_t oldH = HorizontalScrollOffset, oldV = VerticalScrollOffset;
    if (area.x + area.width > right)
        HorizontalScrollOffset += area.x + area.width - right;
    if (area.x < left)
        HorizontalScrollOffset += area.x - left;
    if (area.y + area.height > bottom)
        VerticalScrollOffset += area.y + area.height - bottom;
    if (area.y < top)
        VerticalScrollOffset += area.y - top;
    if (oldH == HorizontalScrollOffset && oldV == VerticalScrollOffset)
        return;
    // Positions are not moved at once, so cell rectangles read before the next calculation still
    // show the old scroll state.
    ScrollParametersValid = false;
    QueueVisualStateUpdate();
}

// ---- drawing ----------------------------------------------------------------------------------

void KVF_GridGlyph::DrawSeparators(KVF_Canvas &canvas) {
    const KVF_Point sep = Cust_GetCellSeparatorThickness();
    const KVF_Point hb = Util_GetHeaderBorderThicknessToUse();
    const KVR_Color colors[2] = {Cust_CellSeparatorFirstColor(), Cust_CellSeparatorSecondColor()};
    // The first sep/2 pixels of a separator take the first colour, the rest the second.
    const KVF_Point firstPart(sep.x / 2, sep.y / 2);
    // Column separators run from the header through its border and down all the cells; without
    // rows they end with the header.
    const int32_t columnStripHeight =
        ColumnHeaderRect.height + (NumRows > 0 ? hb.y + sep.y + CellsRect.height : 0);
    const int32_t rowStripWidth = RowHeaderRect.width + (NumColumns > 0 ? hb.x + sep.x + CellsRect.width : 0);
    // The second colour is painted in a pass of its own after all strips of the first, so it lies
    // on top where row and column separators cross.
    for (int part = 0; part < 2; ++part) {
        const int32_t dx = part == 0 ? 0 : firstPart.x, w = part == 0 ? firstPart.x : sep.x - firstPart.x;
        const int32_t dy = part == 0 ? 0 : firstPart.y, h = part == 0 ? firstPart.y : sep.y - firstPart.y;
        for (int32_t c = FirstVisibleColumn; c <= LastVisibleColumn && c < NumColumns; ++c) {
            const KVF_GridColumn *column = Columns[c];
            const KVF_Rectangle strip(column->Position.x + column->Size.x + dx, ColumnHeaderRect.y, w,
                                      columnStripHeight);
            // Skips strips of columns that have scrolled under the row header. The width test
            // matters for a separator of 1, whose first part is 0 wide.
            if (strip.x >= RowHeaderBorderRect.x && w > 0)
                canvas.Fill(strip, colors[part]);
        }
        for (int32_t r = FirstVisibleRow; r <= LastVisibleRow && r < NumRows; ++r) {
            const KVF_GridRow *row = Rows[r];
            const KVF_Rectangle strip(RowHeaderRect.x, row->Position.y + row->Size.y + dy, rowStripWidth, h);
            if (strip.y >= ColumnHeaderBorderRect.y && h > 0)
                canvas.Fill(strip, colors[part]);
        }
    }
}

void KVF_GridGlyph::DrawSelf(KVF_Canvas &canvas) {
    // Geometry is settled before anything is painted. The automatic widths come second, as their
    // hash needs a current viewport width.
    InsureAllParametersCalculated();
    if (AutoUpdateColumnWidthsMethod != NoAutoUpdate)
        AutoUpdateColumnWidths();
    const KVF_Canvas::DrawModeType oldMode = canvas.GetDrawMode();
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    const KVR_Color background = Cust_GetBackgroundColor();
    // Cells, headers and bars do not cover these areas, so they are filled here.
    for (const KVF_Rectangle *r : {&HorizontalScrollBarMarginRect, &VerticalScrollBarMarginRect,
                                   &ScrollBarCornerRect, &EmptyBottomRect, &EmptyRightRect})
        canvas.Fill(*r, background);

    canvas.PushClippingRegion();
    // Keeps the painting off the scroll bars, which lie outside OuterRect.
    canvas.IntersectClippingRegion(OuterRect, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    canvas.Fill(RowHeaderRect, background);
    canvas.Fill(ColumnHeaderRect, background);
    // Separators go below headers and cells, which are drawn over them afterwards.
    DrawSeparators(canvas);

    const bool enabled = IsEnabled();
    // Headers and cells draw at their positions in the grid's coordinates, clipped to their area.
    auto drawInside = [&](const KVF_Rectangle &area, auto drawOne) {
        canvas.PushClippingRegion();
        canvas.IntersectClippingRegion(area, KVF_Canvas::CoordSystem_Canvas);
        canvas.UseClippingRegion();
        drawOne();
        canvas.PopClippingRegion();
        // Popping restores the outer region, and this call puts it into use again for what is
        // drawn next.
        canvas.UseClippingRegion();
    };
    drawInside(ColumnHeaderRect, [&] {
        for (int32_t c = FirstVisibleColumn; c <= LastVisibleColumn && c < NumColumns; ++c) {
            // Set again for each header, so that a colour changed while one is drawn does not
            // carry over to the next.
            canvas.SetBackgroundColor(background);
            Columns[c]->DrawHeader(canvas, enabled);
        }
    });
    drawInside(RowHeaderRect, [&] {
        for (int32_t r = FirstVisibleRow; r <= LastVisibleRow && r < NumRows; ++r) {
            canvas.SetBackgroundColor(background);
            Rows[r]->DrawHeader(canvas, enabled);
        }
    });
    drawInside(CellsRect, [&] {
        for (int32_t r = FirstVisibleRow; r <= LastVisibleRow && r < NumRows; ++r)
            for (int32_t c = FirstVisibleColumn; c <= LastVisibleColumn && c < NumColumns; ++c)
                Rows[r]->DrawElement(canvas, c, GetCellRect(r, c));
    });

    // The corner and the header borders come after the separators, whose strips run across them.
    canvas.Fill(CornerRect, background);
    const KVR_Color border = Cust_GetCellBorderColor();
    canvas.Fill(RowHeaderBorderRect, border);
    canvas.Fill(ColumnHeaderBorderRect, border);
    const KVF_Point hb = Util_GetHeaderBorderThicknessToUse();
    // The corner rectangle includes both header borders, so these two fills continue the border
    // lines through it along its right and lower edges. The minimum keeps a line within a corner
    // thinner than the border.
    canvas.Fill(KVF_Rectangle(CornerRect.GetX2() - hb.x, CornerRect.y, std::min(hb.x, CornerRect.width),
                              CornerRect.height),
                border);
    canvas.Fill(KVF_Rectangle(CornerRect.x, CornerRect.GetY2() - hb.y, CornerRect.width,
                              std::min(hb.y, CornerRect.height)),
                border);

    canvas.PopClippingRegion();
    canvas.UseClippingRegion();
    // The grid's border is drawn once the inner clipping has been undone, and the caller's draw
    // mode is then restored.
    DrawBorder(canvas, OuterRect);
    canvas.SetDrawMode(oldMode);
}

void KVF_GridGlyph::DrawChildren(KVF_Canvas &canvas) {
    // Children are drawn first so that the focus frame lies on top of the cell glyphs.
    KVF_Glyph::DrawChildren(canvas);
    const bool gridOnFocusPath = canvas.IsOnFocusPath();
    if (NumRows == 0 || NumColumns == 0 || FocusRowIndex < 0 || FocusColumnIndex < 0 ||
        FocusRowIndex >= NumRows || FocusColumnIndex >= NumColumns)
        return;
    if (!(Cust_ShowFocusIndicatorOverride() || gridOnFocusPath) || !IsEnabled())
        return;
    // Cell rectangles are in the grid's coordinates, so the origin is set to the grid's corner
    // before they are used.
    canvas.SetOrigin(BoundingBox.GetP1());
    canvas.PushClippingRegion();
    canvas.IntersectClippingRegion(CellsRect, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    KVF_Glyph *cell = GetFocusCellIfItExists();
    // While the cell itself is being edited the indicator steps back to single thickness.
    const bool thick = gridOnFocusPath && !(cell && cell->IsOnFocusPath());
    const KVF_Point sep = Cust_GetCellSeparatorThickness();
    KVF_Rectangle r = GetCellRect(FocusRowIndex, FocusColumnIndex);
    // The frame grows by one separator on each side: a cell at 100, 50 of 80 by 20 with separators
    // of 2 gives 98, 48 and 84 by 24. What falls outside CellsRect, as at the first column, is
    // clipped.
    r = KVF_Rectangle(r.x - sep.x, r.y - sep.y, r.width + 2 * sep.x, r.height + 2 * sep.y);
    KVF_Point thickness = sep;
    // The extra bold option keeps the double thickness even while the cell is being edited.
    if (thick || ExtraBoldFocusIndicator)
        thickness = KVF_Point(sep.x * 2, sep.y * 2);
    canvas.DrawBorder(r, Cust_GetFocusCellBorderColor(), thickness);
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();
}

// ---- hit testing ------------------------------------------------------------------------------

namespace {
// Relies on the order of the enumerators: the codes for a place in a row or column must stay next
// to each other, with those for headers and for outside beyond the two ends.
bool InCells(KVF_GridGlyph::HitTestSubcodeType s) {
    return s >= KVF_GridGlyph::SubcodeLeadingEdge && s <= KVF_GridGlyph::SubcodeTrailingSeparator;
}
} // namespace

// Classifies the point on each axis separately and then combines the two codes. A point outside
// the inner area, for instance on a scroll bar, gives the default result.
KVF_GridGlyph::HitTestType KVF_GridGlyph::Util_PerformHitTest(KVF_Point p) {
    HitTestType result;
    if (!InnerRect.Contains(p))
        return result;
    HitTestSubcodeType hs, vs;
    int32_t hc, vr;
    Util_GetHorizontalHitTestSubcode(p, hs, hc);
    Util_GetVerticalHitTestSubcode(p, vs, vr);
    auto hit = [](HitKindType kind, int32_t column, int32_t row) { return HitTestType{kind, column, row}; };

    // Inside the cells a cell is always meant, never a drag handle. The zone of a header separator
    // reaches a little way into the cells, and a point there is given to column 0 or row 0.
    if (CellsRect.Contains(p)) {
        if (NumRows == 0 || NumColumns == 0)
            return result;
        const bool hIn = InCells(hs), vIn = InCells(vs);
        const bool hSep = hs == SubcodeHeaderSeparator, vSep = vs == SubcodeHeaderSeparator;
        if (hIn && vIn)
            return hit(HitCell, hc, vr);
        if (hIn && vSep)
            return hit(HitCell, hc, 0);
        if (hSep && vIn)
            return hit(HitCell, 0, vr);
        if (hSep && vSep)
            return hit(HitCell, 0, 0);
        return result;
    }
    // Tested before the column header, so where both zones meet the handle for the row header's
    // width wins.
    if (hs == SubcodeHeaderSeparator)
        return hit(HitRowHeaderWidthSeparator, -1, -1);
    if (vs == SubcodeHeader) {
        switch (hs) {
        case SubcodeInside:
            return hit(HitColumnHeader, hc, -1);
        case SubcodeTrailingEdge:
        case SubcodeTrailingSeparator:
            return hit(HitColumnHeaderWidthSeparator, hc, -1);
        // The left edge of a column drags the column before it: the leading edge of column 3
        // resizes column 2. Column 0 has none before it, so there the point counts as its header.
        case SubcodeLeadingEdge:
            return hc == 0 ? hit(HitColumnHeader, 0, -1) : hit(HitColumnHeaderWidthSeparator, hc - 1, -1);
        default:
            return result;
        }
    }
    if (vs == SubcodeHeaderSeparator)
        return hit(HitColumnHeaderHeightSeparator, -1, -1);
    // Row headers work like column headers, with the upper edge of a row dragging the height of
    // the row above.
    if (hs == SubcodeHeader) {
        switch (vs) {
        case SubcodeInside:
            return hit(HitRowHeader, -1, vr);
        case SubcodeTrailingEdge:
        case SubcodeTrailingSeparator:
            return hit(HitRowHeaderHeightSeparator, -1, vr);
        case SubcodeLeadingEdge:
            return vr == 0 ? hit(HitRowHeader, -1, 0) : hit(HitRowHeaderHeightSeparator, -1, vr - 1);
        default:
            return result;
        }
    }
    return result;
}

// Finds the horizontal zone of a point. The column index stays -1 in the header zones and outside,
// so it has a meaning only with the codes for a place in a column.
void KVF_GridGlyph::Util_GetHorizontalHitTestSubcode(KVF_Point p, HitTestSubcodeType &subcode,
                                                     int32_t &column) {
    subcode = SubcodeOutside;
    column = -1;
    if (NumColumns == 0 || p.x < RowHeaderRect.x)
        return;
    const KVF_Point hm = Cust_GetHitTestMargin(), sep = Cust_GetCellSeparatorThickness();
    const KVF_GridColumn *last = Columns[NumColumns - 1];
    // The separator after the last column still belongs to it, so the outside begins beyond that.
    const int32_t e = last->Position.x + sep.x + last->Size.x;
    if (p.x >= e) {
        // The zone right of the last separator is only a handle when columns may be resized.
        if (CanResizeColumnWidthsByDragging && p.x - e < hm.x) {
            subcode = SubcodeTrailingSeparator;
            column = NumColumns - 1;
        }
        return;
    }
    // When the row header can be dragged, a handle zone around its border is cut out of the header
    // and the first column.
    if (CanResizeRowHeaderWidthByDragging && ShowRowHeader) {
        if (p.x < RowHeaderBorderRect.x - hm.x) {
            subcode = SubcodeHeader;
            return;
        }
        // The zone goes no further than the width of column 0, so it does not spill over a very
        // narrow first column.
        if (p.x < ColumnHeaderRect.x + std::min(hm.x, Columns[0]->Size.x)) {
            subcode = SubcodeHeaderSeparator;
            return;
        }
    } else if (p.x < ColumnHeaderRect.x) {
        // Without dragging there is no separator zone, and the border counts as part of the
        // header.
        subcode = SubcodeHeader;
        return;
    }
    // With a column at 100 of width 80, a margin of 4 and a separator of 2, x 100 to 103 is the
    // leading edge, 104 to 175 inside, 176 to 179 the trailing edge and 180 to 181 the separator.
    // The tests run from left to right, so each needs just its upper limit.
    for (int32_t c = FirstVisibleColumn; c <= LastVisibleColumn && c < NumColumns; ++c) {
        const int32_t x0 = Columns[c]->Position.x, w = Columns[c]->Size.x, end = x0 + w;
        if (CanResizeColumnWidthsByDragging) {
            if (p.x < x0 + std::min(hm.x, w))
                subcode = SubcodeLeadingEdge;
            else if (p.x < end - hm.x)
                subcode = SubcodeInside;
            else if (p.x < end)
                subcode = SubcodeTrailingEdge;
            else if (p.x < end + sep.x)
                subcode = SubcodeTrailingSeparator;
            else
                continue;
        } else if (p.x < end + sep.x) {
            // If widths cannot be dragged there are no edges, and the separator counts as inside
            // the column to its left.
            subcode = SubcodeInside;
        } else {
            continue;
        }
        column = c;
        return;
    }
}

// The vertical counterpart, with the column header as the header zone and rows in place of
// columns.
void KVF_GridGlyph::Util_GetVerticalHitTestSubcode(KVF_Point p, HitTestSubcodeType &subcode, int32_t &row) {
    subcode = SubcodeOutside;
    row = -1;
    if (p.y < ColumnHeaderRect.y)
        return;
    const KVF_Point hm = Cust_GetHitTestMargin(), sep = Cust_GetCellSeparatorThickness();
    if (CanResizeColumnHeaderHeightByDragging && ShowColumnHeader) {
        if (p.y < ColumnHeaderBorderRect.y - hm.y) {
            subcode = SubcodeHeader;
            return;
        }
        if (p.y < RowHeaderRect.y + hm.y) {
            subcode = SubcodeHeaderSeparator;
            return;
        }
    } else if (p.y < RowHeaderRect.y) {
        subcode = SubcodeHeader;
        return;
    }
    // Tested after the header zones, so a grid without rows still reports hits on its column
    // headers.
    if (NumRows == 0)
        return;
    const KVF_GridRow *last = Rows[NumRows - 1];
    // Below the last separator the point is outside; unlike the columns, rows have no extra handle
    // zone there.
    if (p.y >= last->Position.y + last->Size.y + sep.y)
        return;
    // Only visible rows are searched, so the time depends on the view and not on the length of the
    // list.
    for (int32_t r = FirstVisibleRow; r <= LastVisibleRow && r < NumRows; ++r) {
        const int32_t y0 = Rows[r]->Position.y, h = Rows[r]->Size.y, end = y0 + h;
        if (CanResizeRowHeightsByDragging) {
            if (p.y < y0 + hm.y)
                subcode = SubcodeLeadingEdge;
            else if (p.y < end - hm.y)
                subcode = SubcodeInside;
            else if (p.y < end)
                subcode = SubcodeTrailingEdge;
            else if (p.y < end + sep.y)
                subcode = SubcodeTrailingSeparator;
            else
                continue;
        } else if (p.y < end + sep.y) {
            subcode = SubcodeInside;
        } else {
            continue;
        }
        row = r;
        return;
    }
}
