/*
 * Arranges clients in a grid whose row heights and column widths come from the cells' size
 * requests plus margins. Cells come into use through TouchCell, and the format of a cell is merged
 * from its layers at each use, so no merged copy is stored. UpdateMyDesiredSize and AcceptLayout
 * both run ComputeRowAndColumnSizes, one to sum up a request, the other to share out the real
 * space. A two-column table can stack its cells when narrow; the two methods settle this through
 * BoundingBox, SideBySideMinimum and RequestedStacked. SortClientGlyphs brings the child list back
 * into cell order after rows were swapped.
 */
#include "KVF_TableLayoutGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"
#include "KV_Assert.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_TableLayoutGlyph";

// Caps every partial sum, in 64 bits: two columns of KVF_UnlimitedSize give KVF_UnlimitedSize
// instead of an overflow, and a third leaves it there.
int32_t SaturatedSum(const KV_Array<KVF_Coordinate> &values, int32_t count) {
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum = std::min<int64_t>(sum + values[i], KVF_UnlimitedSize);
    return static_cast<int32_t>(sum);
}

void RaiseTo(KVF_Coordinate &value, KVF_Coordinate candidate) {
    value = std::max(value, candidate);
}

// One line of a cell's text as a label: with colours a non-stretching attribute label, without
// an inline label.
KVF_Glyph *MakeTextLabel(const KV_String &text, const KVF_Color &textColor,
                         const KVF_Color &backgroundColor) {
    // The text colour alone decides, since SetClient asserts that both colours are defined or
    // neither is.
    if (textColor.IsUndefined())
        return new KVF_InlineStoredLabelGlyph(text);
    auto *label = new KVF_StoredAttributeLabelGlyph(text);
    label->SetLabelBackgroundColor(backgroundColor);
    label->SetLabelTextColor(textColor);
    label->SetVerticalJustification(KVF_Canvas::VJustify_Center);
    label->SetIsHorizontallyStretchable(false);
    label->SetIsVerticallyStretchable(false);
    return label;
}

KVF_ColumnGlyph::JustificationType ColumnJustificationFor(KVF_Rectangle::HorizontalJustificationType h) {
    switch (h) {
    case KVF_Rectangle::HorizontalJustification_Left:
        return KVF_ColumnGlyph::ColumnJustify_Left;
    case KVF_Rectangle::HorizontalJustification_Center:
        return KVF_ColumnGlyph::ColumnJustify_Center;
    // Everything but left and center ends up at the right, None included.
    default:
        return KVF_ColumnGlyph::ColumnJustify_Right;
    }
}
} // namespace

// An undefined member of the other record leaves the one here alone, so a layer can set just a
// part: a record with only a TopMargin of 2 turns margins of 4 and 8 into 2 and 8.
void KVF_TableLayoutGlyph::FormatInfoStruct::AssignDefinedMembers(const FormatInfoStruct &other) {
    if (other.HorizontalJustification != KVF_Rectangle::HorizontalJustification_None)
        HorizontalJustification = other.HorizontalJustification;
    if (other.VerticalJustification != KVF_Rectangle::VerticalJustification_None)
        VerticalJustification = other.VerticalJustification;
    for (auto [mine, theirs] :
         {std::pair{&TopMargin, other.TopMargin}, std::pair{&BottomMargin, other.BottomMargin},
          std::pair{&LeftMargin, other.LeftMargin}, std::pair{&RightMargin, other.RightMargin}})
        if (theirs != UndefinedMargin)
            *mine = theirs;
}

// Negative counts become 0. The counts size the storage only; it is TouchCell that raises NumRows
// and NumColumns, the limits of the layout loops.
KVF_TableLayoutGlyph::KVF_TableLayoutGlyph(int32_t rows, int32_t columns, uint32_t options)
    : HiddenRowsKeepWidths((options & HiddenRowsKeepColumnWidths) != 0) {
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    ColumnInfo.SetLength(columns, ColumnInfoStruct());
    RowInfo.SetLength(rows, RowInfoStruct());
    Cells.SetDimensions(rows, columns);
    if (options & CenteredRowsWithoutLeftMargin) {
        GridFormatInfo.VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
        GridFormatInfo.LeftMargin = 0;
    }
}

KVF_TableLayoutGlyph::~KVF_TableLayoutGlyph() = default;

// One record serves all tables. It is refilled when the metrics counter changes, which also
// overwrites anything a caller wrote through the returned reference.
KVF_TableLayoutGlyph::FormatInfoStruct &KVF_TableLayoutGlyph::AccessDefaultFormatInfo() {
    static FormatInfoStruct record;
    static bool filled = false;
    static int32_t metricsSeen = 0;
    if (!filled || metricsSeen != KVF_SystemMetricsChangeCounter) {
        filled = true;
        metricsSeen = KVF_SystemMetricsChangeCounter;
        record.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
        record.VerticalJustification = KVF_Rectangle::VerticalJustification_Top;
        record.TopMargin = record.BottomMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
        record.LeftMargin = record.RightMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
    }
    return record;
}

// Touching row 0 makes the column exist, but it also gives a table without rows its first row.
// AccessRowFormatInfo does the same with column 0.
KVF_TableLayoutGlyph::FormatInfoStruct &KVF_TableLayoutGlyph::AccessColumnFormatInfo(int32_t column) {
    TouchCell(0, column);
    return ColumnInfo[column].FormatInfo;
}

KVF_TableLayoutGlyph::FormatInfoStruct &KVF_TableLayoutGlyph::AccessRowFormatInfo(int32_t row) {
    TouchCell(row, 0);
    return RowInfo[row].FormatInfo;
}

KVF_TableLayoutGlyph::FormatInfoStruct &KVF_TableLayoutGlyph::AccessCellFormatInfo(int32_t row,
                                                                                   int32_t column) {
    TouchCell(row, column);
    return Cells(row, column).FormatInfo;
}

// NumRows and NumColumns bound the used part, while Cells may be larger. A dimension that is too
// small grows to twice the need, so rows added one by one do not enlarge it each time: touching
// row 4 in storage for 4 rows makes room for 10.
void KVF_TableLayoutGlyph::TouchCell(int32_t row, int32_t column) {
    const bool inRange = row >= 0 && column >= 0;
    KV_AssertText(inRange, "Index >= 0 and Index < N", SourceFile);
    if (!inRange)
        return;
    RowInfo.AutoResize(row);
    ColumnInfo.AutoResize(column);
    NumRows = std::max(NumRows, row + 1);
    NumColumns = std::max(NumColumns, column + 1);
    const int32_t ni = Cells.GetNI() < row + 1 ? 2 * (row + 1) : Cells.GetNI();
    const int32_t nj = Cells.GetNJ() < column + 1 ? 2 * (column + 1) : Cells.GetNJ();
    Cells.SetDimensions(ni, nj);
}

// The glyph becomes a child of the table and the client before it is deleted, so it must not be
// the glyph already in this cell. A null glyph just empties the cell.
void KVF_TableLayoutGlyph::SetClient(int32_t row, int32_t column, KVF_Glyph *glyph) {
    TouchCell(row, column);
    if (row < 0 || column < 0)
        return;
    CellInfoStruct &cell = Cells(row, column);
    if (cell.Client) {
        // Has to come before the delete, as it is called on the old client itself.
        cell.Client->InvalidateToResizeAnchor();
        DeleteChild(cell.Client);
        cell.Client = nullptr;
    }
    if (glyph) {
        AddChild(glyph, Position_End);
        cell.Client = glyph;
    }
    // A table already laid out is laid out again before it is next drawn or measured.
    RequestResize();
}

void KVF_TableLayoutGlyph::SetClient(int32_t row, int32_t column, const KV_String &text,
                                     const KVF_Color &textColor, const KVF_Color &backgroundColor) {
    KV_AssertText(textColor.IsUndefined() == backgroundColor.IsUndefined(),
                  "not KV_Xor (TextColor.IsUndefined(), BackgroundColor.IsUndefined())", SourceFile);
    if (text.FindIndexOfFirstOccurrence('\n') < 0) {
        SetClient(row, column, MakeTextLabel(text, textColor, backgroundColor));
        return;
    }
    // The lines are aligned by the format in force now. A justification set later moves the column
    // of lines as a whole, not the lines within it.
    auto *lines =
        new KVF_ColumnGlyph(ColumnJustificationFor(ComputeFormatInfo(row, column).HorizontalJustification));
    const char *chars = text.GetCharPtr();
    const int32_t length = text.GetLength();
    int32_t start = 0;
    // Runs one step past the last character so that the text after the last newline is added too.
    // The text A, newline, newline, B gives the labels A, empty and B; a newline at the end gives
    // an empty last label.
    for (int32_t i = 0; i <= length; ++i) {
        if (i == length || chars[i] == '\n') {
            lines->AddToBottom(
                MakeTextLabel(KV_String(chars + start, i - start), textColor, backgroundColor));
            start = i + 1;
        }
    }
    SetClient(row, column, lines);
}

// A cell beyond the used range is touched first, so even this query can raise NumRows or
// NumColumns.
KVF_Glyph *KVF_TableLayoutGlyph::GetClient(int32_t row, int32_t column) {
    if (row >= NumRows || column >= NumColumns)
        TouchCell(row, column);
    if (row < 0 || column < 0)
        return nullptr;
    return Cells(row, column).Client;
}

// Later layers win member by member, in the order default, grid, column, row, cell. With a default
// LeftMargin of 8, 0 from the column and 12 from the row, the result is 12 unless the cell sets
// its own. The range checks allow a call for a cell not touched yet, as the text form of SetClient
// makes.
KVF_TableLayoutGlyph::FormatInfoStruct KVF_TableLayoutGlyph::ComputeFormatInfo(int32_t row, int32_t column) {
    FormatInfoStruct f = AccessDefaultFormatInfo();
    f.AssignDefinedMembers(GridFormatInfo);
    if (column >= 0 && column < ColumnInfo.GetLength())
        f.AssignDefinedMembers(ColumnInfo[column].FormatInfo);
    if (row >= 0 && row < RowInfo.GetLength())
        f.AssignDefinedMembers(RowInfo[row].FormatInfo);
    if (row >= 0 && column >= 0 && row < Cells.GetNI() && column < Cells.GetNJ())
        f.AssignDefinedMembers(Cells(row, column).FormatInfo);
    return f;
}

bool KVF_TableLayoutGlyph::FindCellOf(const KVF_Glyph *client, int32_t &row, int32_t &column) const {
    row = column = -1;
    if (!client)
        return false;
    for (int32_t r = 0; r < NumRows; ++r)
        for (int32_t c = 0; c < NumColumns; ++c)
            if (Cells(r, c).Client == client) {
                row = r;
                column = c;
                return true;
            }
    return false;
}

// The focus child can outlast the focus, so a table off the focus path reports -1 and -1, not the
// cell that had it last.
bool KVF_TableLayoutGlyph::GetFocusClientRowAndColumn(int32_t &row, int32_t &column) const {
    row = column = -1;
    if (!IsOnFocusPath())
        return false;
    return FindCellOf(GetFocusChild(), row, column);
}

// Relies on the rectangles of the last layout. A hidden or empty cell has the hidden rectangle
// there instead of its place in the grid, so a point over the gap it leaves is not matched to it.
bool KVF_TableLayoutGlyph::FindEnclosingCell(KVF_Point point, int32_t &row, int32_t &column) const {
    const KVF_Point p = ClientToGlyph(point);
    for (int32_t r = 0; r < NumRows; ++r)
        for (int32_t c = 0; c < NumColumns; ++c)
            if (Cells(r, c).Rect.Contains(p)) {
                row = r;
                column = c;
                return true;
            }
    row = column = -1;
    return false;
}

KVF_Rectangle KVF_TableLayoutGlyph::GetCellRect(int32_t row, int32_t column) const {
    return Cells(row, column).Rect;
}

bool KVF_TableLayoutGlyph::GetIsRowHidden(int32_t row) const {
    return static_cast<const KV_Array<RowInfoStruct> &>(RowInfo)[row].Hidden;
}

bool KVF_TableLayoutGlyph::GetIsColumnHidden(int32_t column) const {
    return static_cast<const KV_Array<ColumnInfoStruct> &>(ColumnInfo)[column].Hidden;
}

// Passing false for resizeNow lets several rows change before one layout. An unchanged flag
// returns before resizeNow is looked at, so the last call of such a series may request nothing.
void KVF_TableLayoutGlyph::SetRowHidden(int32_t row, bool hidden, bool resizeNow) {
    RowInfoStruct &info = RowInfo[row];
    if (info.Hidden == hidden)
        return;
    info.Hidden = hidden;
    if (resizeNow)
        RequestResize();
}

void KVF_TableLayoutGlyph::SetColumnHidden(int32_t column, bool hidden, bool resizeNow) {
    ColumnInfoStruct &info = ColumnInfo[column];
    if (info.Hidden == hidden)
        return;
    info.Hidden = hidden;
    if (resizeNow)
        RequestResize();
}

void KVF_TableLayoutGlyph::SortClientGlyphs() {
    // One pass over the cells and one over the children: tables of thousands of rows are sorted
    // after every change of their rows.
    std::unordered_set<const KVF_Glyph *> inCells;
    // Children that sit in no cell go first, in their present order; the cell clients follow row
    // by row.
    for (int32_t r = 0; r < NumRows; ++r)
        for (int32_t c = 0; c < NumColumns; ++c)
            if (const KVF_Glyph *client = Cells(r, c).Client)
                inCells.insert(client);
    std::vector<KVF_Glyph *> order;
    for (KVF_Glyph *c = GetFirstChild(); c; c = GetNextChild(c))
        if (!inCells.count(c))
            order.push_back(c);
    for (int32_t r = 0; r < NumRows; ++r)
        for (int32_t c = 0; c < NumColumns; ++c)
            if (KVF_Glyph *client = Cells(r, c).Client)
                order.push_back(client);
    // Relinked in that order, each child added at the front from the last; the focus child stays
    // the same.
    KVF_Glyph *focus = GetFocusChild();
    // The order must be complete before this loop, which empties the list it was read from. The
    // glyphs are only unlinked, since they are added again below.
    while (KVF_Glyph *first = GetFirstChild())
        RemoveChild(first);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        AddChild(*it, Position_Beginning);
    SetFocusChild(focus);
}

// Exchanges whole cells, so client, cell format and Rect travel together; the row's format moves
// only on request, and its Hidden flag with it. The child list keeps its old order until
// SortClientGlyphs runs, and no layout is requested here.
void KVF_TableLayoutGlyph::SwapRows(int32_t row1, int32_t row2, bool swapRowFormats) {
    const bool first = 0 <= row1 && row1 < NumRows;
    const bool second = 0 <= row2 && row2 < NumRows;
    KV_AssertText(first, "0 <= RowIndex1 and RowIndex1 < NumRows", SourceFile);
    KV_AssertText(second, "0 <= RowIndex2 and RowIndex2 < NumRows", SourceFile);
    if (!first || !second || row1 == row2)
        return;
    for (int32_t c = 0; c < NumColumns; ++c)
        std::swap(Cells(row1, c), Cells(row2, c));
    if (swapRowFormats)
        std::swap(RowInfo[row1], RowInfo[row2]);
}

// Prefers a control found within the client, because the client may be a container such as the
// column of text lines.
KVF_Glyph *KVF_TableLayoutGlyph::FocusTargetIn(int32_t row, int32_t column) {
    KVF_Glyph *client = Cells(row, column).Client;
    if (!client)
        return nullptr;
    KVF_Glyph *control = SearchForChildControl(client);
    return control ? control : client;
}

// Returns the new focus target, or null if there is none: the row is out of range, no cell held
// the focus child, the only row was deleted, or the cell that would get the focus is empty.
KVF_Glyph *KVF_TableLayoutGlyph::DeleteRow(int32_t row, bool moveRowFormats) {
    const bool inside = 0 <= row && row < NumRows;
    KV_AssertText(inside, "0 <= TargetRowIndex and TargetRowIndex < NumRows", SourceFile);
    if (!inside)
        return nullptr;
    // The focus child's cell is kept whether or not the table holds the focus now, so that the
    // table still has a focus child for the next time it gets the focus.
    int32_t focusRow = -1, focusColumn = -1;
    const bool hadFocusCell = FindCellOf(GetFocusChild(), focusRow, focusColumn);
    const bool hadTwoRows = NumRows >= 2;
    // Cleared before the clients go, so that the focus child does not point at a deleted glyph.
    SetFocusChild(nullptr);
    for (int32_t c = 0; c < NumColumns; ++c)
        DeleteClient(row, c);
    // Moves the rows below up by one. Cell formats move with their cells, while row formats stay
    // at their index unless moveRowFormats is set.
    for (int32_t r = row; r + 1 < NumRows; ++r) {
        for (int32_t c = 0; c < NumColumns; ++c)
            Cells(r, c) = Cells(r + 1, c);
        if (moveRowFormats)
            RowInfo[r] = RowInfo[r + 1];
    }
    // After the copying, the last row still names clients that now belong to the row above.
    // Without this reset they would come back as soon as TouchCell takes the row into use again.
    for (int32_t c = 0; c < NumColumns; ++c)
        Cells(NumRows - 1, c) = CellInfoStruct();
    if (moveRowFormats)
        RowInfo[NumRows - 1] = RowInfoStruct();
    --NumRows;
    if (!hadTwoRows || !hadFocusCell)
        return nullptr;
    // When the focused row was the last of five, index 4 becomes 3. When it was a middle row, the
    // index stays and now names the row that moved up into its place.
    focusRow = std::min(focusRow, NumRows - 1);
    KVF_Glyph *target = FocusTargetIn(focusRow, focusColumn);
    if (!target)
        return nullptr;
    if (IsOnFocusPath()) {
        target->PutOnFocusPath();
    } else {
        // Down to the table: the cell client and the glyphs between it and the target.
        for (KVF_Glyph *g = target; g && g != this; g = g->GetParent())
            if (g->GetParent())
                g->GetParent()->SetFocusChild(g);
    }
    return target;
}

// Natural, minimum and maximum of a line are each the largest among its cells, margins included. A
// hidden column adds neither width nor height. A hidden row adds its widths only with
// HiddenRowsKeepWidths, so that columns need not shift when rows are shown or hidden.
void KVF_TableLayoutGlyph::ComputeRowAndColumnSizes(LineSizes &rows, LineSizes &columns) {
    for (int32_t r = 0; r < NumRows; ++r) {
        const bool rowHidden = RowInfo[r].Hidden;
        if (rowHidden && !HiddenRowsKeepWidths)
            continue;
        for (int32_t c = 0; c < NumColumns; ++c) {
            if (ColumnInfo[c].Hidden)
                continue;
            const FormatInfoStruct f = ComputeFormatInfo(r, c);
            const KVF_Point m(f.LeftMargin + f.RightMargin, f.TopMargin + f.BottomMargin);
            GlyphSizeRequest request;
            if (KVF_Glyph *client = Cells(r, c).Client) {
                request = client->GetDesiredSize() + m;
            } else {
                // An empty cell still asks for its margins, so an unused row or column can take up
                // space.
                request.Natural = request.Minimum = request.Maximum = m;
            }
            if (!rowHidden) {
                RaiseTo(rows.Naturals[r], request.Natural.y);
                RaiseTo(rows.Minimums[r], request.Minimum.y);
                RaiseTo(rows.Maximums[r], request.Maximum.y);
            }
            RaiseTo(columns.Naturals[c], request.Natural.x);
            RaiseTo(columns.Minimums[c], request.Minimum.x);
            RaiseTo(columns.Maximums[c], request.Maximum.x);
        }
    }
    // Guards against clients whose maximum is below their natural size: a single one with natural
    // 50 and maximum 30, margins included, gives a line with 50 for both.
    for (LineSizes *lines : {&rows, &columns})
        for (int32_t i = 0; i < lines->Naturals.GetLength(); ++i)
            RaiseTo(lines->Maximums[i], lines->Naturals[i]);
}

void KVF_TableLayoutGlyph::UpdateMyDesiredSize() {
    if (NumRows == 0 || NumColumns == 0) {
        DesiredSize.Natural = DesiredSize.Minimum = DesiredSize.Maximum = KVF_Point(0, 0);
        return;
    }
    LineSizes rows(NumRows), columns(NumColumns);
    ComputeRowAndColumnSizes(rows, columns);
    DesiredSize.Natural =
        KVF_Point(SaturatedSum(columns.Naturals, NumColumns), SaturatedSum(rows.Naturals, NumRows));
    DesiredSize.Minimum =
        KVF_Point(SaturatedSum(columns.Minimums, NumColumns), SaturatedSum(rows.Minimums, NumRows));
    DesiredSize.Maximum =
        KVF_Point(SaturatedSum(columns.Maximums, NumColumns), SaturatedSum(rows.Maximums, NumRows));
    RequestedStacked = false;
    // Stored before the minimum is lowered, because StacksAt compares the width with the
    // side-by-side value.
    SideBySideMinimum = DesiredSize.Minimum.x;
    if (!StacksWhenNarrow || NumColumns != 2)
        return;
    // Lets the table become narrow enough to stack at all. Column minimums of 80 and 120 report
    // 120 instead of 200; a width of 150 then stacks, and a width of 200 does not.
    DesiredSize.Minimum.x = std::max(columns.Minimums[0], columns.Minimums[1]);
    // The width of the last layout survives the invalidation that asked for this request.
    if (!StacksAt(BoundingBox.width))
        return;
    RequestedStacked = true;
    const KVF_Coordinate height = StackedHeight();
    DesiredSize.SetVertical(height, height, std::max(height, DesiredSize.Maximum.y));
}

bool KVF_TableLayoutGlyph::StacksAt(KVF_Coordinate width) const {
    // A table laid out with no width (in a hidden row) is not shown: it stays side by side.
    return StacksWhenNarrow && NumColumns == 2 && width > 0 && width < SideBySideMinimum;
}

namespace {
// A label cell without text takes no line of its own when the columns stack.
bool TakesAStackedLine(const KVF_Glyph *client, int32_t column) {
    return client && (column > 0 || client->GetDesiredSize().Natural.x > 0);
}
} // namespace

// Has to skip the same cells and add the same heights as LayOutStacked, or the height asked for
// would not fit the lines placed.
KVF_Coordinate KVF_TableLayoutGlyph::StackedHeight() {
    KVF_Coordinate height = 0;
    for (int32_t r = 0; r < NumRows; ++r) {
        if (RowInfo[r].Hidden)
            continue;
        for (int32_t c = 0; c < NumColumns; ++c) {
            const KVF_Glyph *client = Cells(r, c).Client;
            if (ColumnInfo[c].Hidden || !TakesAStackedLine(client, c))
                continue;
            const FormatInfoStruct f = ComputeFormatInfo(r, c);
            height += client->GetDesiredSize().Natural.y + f.TopMargin + f.BottomMargin;
        }
    }
    return height;
}

// Each row's label on a line of its own, at the left where the controls begin, and its control
// below it, each as high as it asks and as wide as the table lets it be.
void KVF_TableLayoutGlyph::LayOutStacked() {
    const KVF_Rectangle hiddenRect(HiddenCellOrigin, HiddenCellOrigin, 0, 0);
    KVF_Coordinate y = 0;
    for (int32_t r = 0; r < NumRows; ++r) {
        // Column 1's left margin serves both cells of the row, so label and control start at the
        // same x; the label's own left margin is not used.
        const KVF_Coordinate indent = ComputeFormatInfo(r, 1).LeftMargin;
        for (int32_t c = 0; c < NumColumns; ++c) {
            CellInfoStruct &cell = Cells(r, c);
            if (!cell.Client) {
                cell.Rect = hiddenRect;
                continue;
            }
            if (RowInfo[r].Hidden || ColumnInfo[c].Hidden || !TakesAStackedLine(cell.Client, c)) {
                cell.Rect = hiddenRect;
                LayoutChild(cell.Client, hiddenRect);
                continue;
            }
            const FormatInfoStruct f = ComputeFormatInfo(r, c);
            const GlyphSizeRequest &request = cell.Client->GetDesiredSize();
            const KVF_Coordinate height = request.Natural.y + f.TopMargin + f.BottomMargin;
            // The cell covers the full width and its margins, so FindEnclosingCell finds it
            // anywhere along its line.
            cell.Rect = KVF_Rectangle(0, y, BoundingBox.width, height);
            const KVF_Rectangle inset(indent, y + f.TopMargin,
                                      std::max(BoundingBox.width - indent - f.RightMargin, 0),
                                      request.Natural.y);
            // Starts at the client's maximum size and is shrunk to fit: in an inset 100 wide, a
            // client with a maximum of 60 stays 60, and an unlimited one gets 100.
            KVF_Rectangle placed(KVF_Point(0, 0), request.Maximum);
            placed.TranslateUntilJustifiedIn_YDown(
                inset, c == 0 ? KVF_Rectangle::HorizontalJustification_Left : f.HorizontalJustification,
                KVF_Rectangle::VerticalJustification_Top, KVF_Rectangle::ActionIfTooLarge_Shrink);
            LayoutChild(cell.Client, placed);
            y += height;
        }
    }
}

void KVF_TableLayoutGlyph::AcceptLayout() {
    if (NumRows == 0 || NumColumns == 0)
        return;
    // Suppose the side-by-side minimum is 200 and a first request, made without a width, is
    // followed by a layout at 150. This layout stacks already; the request it triggers finds 150
    // in BoundingBox and sets RequestedStacked, so another layout at 150 asks for nothing more.
    const bool stacked = StacksAt(BoundingBox.width);
    // A table laid out otherwise than it asked for asks again, for the next layout.
    if (stacked != RequestedStacked)
        RequestResize();
    if (stacked) {
        LayOutStacked();
        return;
    }
    // Computed again because UpdateMyDesiredSize keeps only the sums, not the sizes of the lines.
    LineSizes rows(NumRows), columns(NumColumns);
    ComputeRowAndColumnSizes(rows, columns);

    // Each line is one unit long across the axis.
    auto share = [](KVF_Coordinate length, int32_t count, const LineSizes &sizes) {
        std::vector<KVF_AxisLayoutItem> lines(count);
        for (int32_t i = 0; i < count; ++i) {
            lines[i].Natural = sizes.Naturals[i];
            lines[i].Minimum = sizes.Minimums[i];
            lines[i].Maximum = sizes.Maximums[i];
            lines[i].CrossMaximum = 1;
        }
        // The Position and Length of each line, read by the cell loop below, come from this call.
        KVF_AlignmentGlyph::ProcessAcceptLayout(length, 1, 0, 0, lines);
        return lines;
    };
    const auto rowPlaces = share(BoundingBox.height, NumRows, rows);
    const auto columnPlaces = share(BoundingBox.width, NumColumns, columns);

    const KVF_Rectangle hiddenRect(HiddenCellOrigin, HiddenCellOrigin, 0, 0);
    for (int32_t r = 0; r < NumRows; ++r) {
        for (int32_t c = 0; c < NumColumns; ++c) {
            CellInfoStruct &cell = Cells(r, c);
            if (!cell.Client) {
                cell.Rect = hiddenRect;
                continue;
            }
            if (RowInfo[r].Hidden || ColumnInfo[c].Hidden) {
                cell.Rect = hiddenRect;
                // The client is moved too, as it would otherwise keep its place from an earlier
                // layout.
                LayoutChild(cell.Client, hiddenRect);
                continue;
            }
            cell.Rect = KVF_Rectangle(columnPlaces[c].Position, rowPlaces[r].Position, columnPlaces[c].Length,
                                      rowPlaces[r].Length);
            const FormatInfoStruct f = ComputeFormatInfo(r, c);
            // Held at 0 or more because a cell can be smaller than its margins: a width of 10 with
            // margins of 8 and 8 gives 0, not -6.
            KVF_Rectangle inset(cell.Rect.x + f.LeftMargin, cell.Rect.y + f.TopMargin,
                                std::max(cell.Rect.width - f.LeftMargin - f.RightMargin, 0),
                                std::max(cell.Rect.height - f.TopMargin - f.BottomMargin, 0));
            KVF_Rectangle placed(KVF_Point(0, 0), cell.Client->GetDesiredSize().Maximum);
            placed.TranslateUntilJustifiedIn_YDown(inset, f.HorizontalJustification, f.VerticalJustification,
                                                   KVF_Rectangle::ActionIfTooLarge_Shrink);
            LayoutChild(cell.Client, placed);
        }
    }
}

// With an empty cell the focus stays where it is; no further row is tried. A control is also told
// that the keyboard brought the focus, after it was put on the focus path.
void KVF_TableLayoutGlyph::MoveFocusToRow(int32_t row, int32_t column) {
    KVF_Glyph *target = FocusTargetIn(row, column);
    if (!target)
        return;
    target->PutOnFocusPath();
    if (auto *control = dynamic_cast<KVF_ControlGlyph *>(target))
        control->HandleKeyboardInitiatedDialogFocusGain();
}

// Row 0 takes no part in this navigation. With five rows, FocusDown acts from rows 1 to 3 and
// FocusUp from rows 2 to 4, so neither one leaves or enters row 0.
void KVF_TableLayoutGlyph::FocusDown() {
    int32_t r, c;
    if (GetFocusClientRowAndColumn(r, c) && 1 <= r && r < NumRows - 1)
        MoveFocusToRow(r + 1, c);
}

void KVF_TableLayoutGlyph::FocusUp() {
    int32_t r, c;
    if (GetFocusClientRowAndColumn(r, c) && r >= 2)
        MoveFocusToRow(r - 1, c);
}

// The base class comes first, and key code 13 is used only if it is left unhandled. It is marked
// handled even when the focus cannot move, as FocusDown in the last row.
void KVF_TableLayoutGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    KVF_OrganizationalGlyph::HandleKey(message, secondTry);
    if (!SupportExtendedNavigationKeys || message.IsHandled() || secondTry || !IsEnabled() ||
        message.Key != 13)
        return;
    if (message.Control || message.Alt)
        return;
    if (message.Shift)
        FocusUp();
    else
        FocusDown();
    message.SetHandled();
}
