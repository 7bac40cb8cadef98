// The grid glyph's reactions to the user: the movement table of the keys, the mouse on cells,
// headers and separators, separator drags, the row commands with their enabled states and the
// grid's one change notification. Before acting on a key or a press in a cell the grid asks the
// cell's glyph (the containing-grid query); the answer decides whether the grid acts, the cell
// acts, or the message is swallowed.

#include "KVF_GridGlyph.h"

#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_StandardDragOperations.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

constexpr const char *SourceFile = "lib/KVF/KVF_GridGlyphInteraction";

using Query = KVF_GridGlyph_ContainingGridInteractionQueryMessage;

// The keys that alone never reach the movement table.
constexpr char ShiftKey = 7, ControlKey = 10, AltKey = 12;

// The focus movements in the order of their virtual slots; the table refers to them by index so
// that a subclass overriding one movement changes every key bound to it.
using Movement = bool (KVF_GridGlyph::*)();
// Each entry stands at the position of its name in MovementIndex, so the two lists have to be
// changed together. Calling through a pointer to a virtual member function picks the override of
// the actual object, which is how a subclass's version is reached from here.
constexpr Movement Movements[] = {
    &KVF_GridGlyph::Util_MoveFocusOneCellUp,
    &KVF_GridGlyph::Util_MoveFocusOneCellDown,
    &KVF_GridGlyph::Util_MoveFocusOneCellLeft,
    &KVF_GridGlyph::Util_MoveFocusOneCellRight,
    &KVF_GridGlyph::Util_MoveFocusOnePageUp,
    &KVF_GridGlyph::Util_MoveFocusOnePageDown,
    &KVF_GridGlyph::Util_MoveFocusOnePageLeft,
    &KVF_GridGlyph::Util_MoveFocusOnePageRight,
    &KVF_GridGlyph::Util_MoveFocusToTopOfColumn,
    &KVF_GridGlyph::Util_MoveFocusToBottomOfColumn,
    &KVF_GridGlyph::Util_MoveFocusToBeginningOfRow,
    &KVF_GridGlyph::Util_MoveFocusToEndOfRow,
    &KVF_GridGlyph::Util_MoveFocusToBeginningOfGrid,
    &KVF_GridGlyph::Util_MoveFocusToEndOfGrid,
    &KVF_GridGlyph::Util_MoveFocusToNextCellHorizontal,
    &KVF_GridGlyph::Util_MoveFocusToPreviousCellHorizontal,
    &KVF_GridGlyph::Util_MoveFocusToNextCellVertical,
    &KVF_GridGlyph::Util_MoveFocusToPreviousCellVertical,
};
// These values index Movements directly. Moving an enumerator without moving its pointer still
// compiles, but binds the keys to the wrong movement.
enum MovementIndex : int8_t {
    CellUp,
    CellDown,
    CellLeft,
    CellRight,
    PageUp,
    PageDown,
    PageLeft,
    PageRight,
    TopOfColumn,
    BottomOfColumn,
    BeginningOfRow,
    EndOfRow,
    BeginningOfGrid,
    EndOfGrid,
    NextHorizontal,
    PreviousHorizontal,
    NextVertical,
    PreviousVertical,
    // Last on purpose: its value, 18, is both the number of movements and the mark for "this
    // combination does nothing". It is one past the end of Movements, so it must be tested for
    // before indexing.
    NoMovement,
};
// Catches a movement added to only one of the two lists. It compares counts, not order.
static_assert(sizeof Movements / sizeof Movements[0] == NoMovement);

// A key and its movement for no modifier, Shift, Control and Shift+Control (Alt up).
struct MovementRow {
    char Key;
    // Indexed by 1 for Shift plus 2 for Control, so the four entries must keep exactly this order.
    MovementIndex ByModifiers[4];
};

// In the first eight rows Shift makes no difference: entries 0 and 1 agree, as do 2 and 3. In the
// last two rows Shift reverses the direction and Control has no movement, so the key stays
// unhandled. Each key has one row, and the search stops at the first row that yields a movement.
constexpr MovementRow KVF_GridGlyphMovementTable[] = {
    {15, {CellUp, CellUp, PageUp, PageUp}},
    {16, {CellDown, CellDown, PageDown, PageDown}},
    {11, {CellLeft, CellLeft, PageLeft, PageLeft}},
    {14, {CellRight, CellRight, PageRight, PageRight}},
    {1, {PageUp, PageUp, TopOfColumn, TopOfColumn}},
    {2, {PageDown, PageDown, BottomOfColumn, BottomOfColumn}},
    {3, {BeginningOfRow, BeginningOfRow, BeginningOfGrid, BeginningOfGrid}},
    {4, {EndOfRow, EndOfRow, EndOfGrid, EndOfGrid}},
    {9, {NextHorizontal, PreviousHorizontal, NoMovement, NoMovement}},
    {13, {NextVertical, PreviousVertical, NoMovement, NoMovement}},
};

// The column being resized by a width drag; drags are modal, so there is one at a time.
struct ColumnWidthDragState {
    // -1 means that no width drag is running; the drag callback then does nothing.
    int32_t Column = -1;
    // The width before the drag. The callback works out each new width from this one and not from
    // the current width, so repeated calls do not add up their distances.
    int32_t StartWidth = 0;
    // The separator's position at the start in screen coordinates, the same system as the drag
    // positions it is subtracted from.
    KVF_Coordinate StartX = 0;
};
// Shared by all grids in the program, which works only as long as no second width drag can begin
// before the first has ended.
ColumnWidthDragState ColumnDrag;

void SetCursorMetric(KVF_CursorMetricType cursor) {
    KVR_Cursor::SetCursor(KVF_GetCursorMetric(cursor));
}

} // namespace

KVF_GridChangeNotificationMessage::~KVF_GridChangeNotificationMessage() = default;

// ---- helpers ----------------------------------------------------------------------------------

int32_t KVF_GridGlyph::QueryCell(KVF_Glyph *cell, KVF_MouseMessage &message) {
    // The query wraps the original mouse message, so the cell can judge by position and kind of
    // event. The cell replies by setting Answer while Dispatch runs, and the value is read once
    // Dispatch has returned.
    KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage query(message);
    cell->Dispatch(query);
    return query.Answer;
}

KVF_GridGlyph::HitTestType KVF_GridGlyph::HitTestAt(const KVF_MouseMessage &message) {
    // The hit test compares against calculated rectangles, so the layout has to be brought up to
    // date first; otherwise a press after a change could be matched with the old cell positions.
    InsureAllParametersCalculated();
    return Util_PerformHitTest(ClientToGlyph(message.Location));
}

KVF_Glyph *KVF_GridGlyph::CellGlyphOf(const HitTestType &hit) const {
    // The range test also covers hits without a row or column and hits that were taken before the
    // grid shrank. HandleMouseLeftDoubleClick relies on this when it looks up the same hit again
    // after a query.
    if (hit.RowIndex < 0 || hit.RowIndex >= NumRows || hit.ColumnIndex < 0 || hit.ColumnIndex >= NumColumns)
        return nullptr;
    // Null here means that the cell has no glyph, so callers have to check the result even for a
    // hit inside the grid.
    return Rows[hit.RowIndex]->GetElementGlyphIfItExists(hit.ColumnIndex);
}

// Asks the cell under the mouse and uses the message up unless the cell wants it. LetGridAct and
// DiscardMessage have the same effect here, because any action of the grid has been done by the
// caller before. Without a cell glyph the message stays as it was.
void KVF_GridGlyph::OfferToHitCell(const HitTestType &hit, KVF_MouseMessage &message) {
    if (hit.Kind != HitCell)
        return;
    if (KVF_Glyph *cell = CellGlyphOf(hit))
        if (QueryCell(cell, message) != Query::LetCellAct)
            message.SetHandled();
}

// ---- keys -------------------------------------------------------------------------------------

void KVF_GridGlyph::HandleKey(KVF_DownKeyMessage &message, bool secondTry) {
    // An empty grid has no cell to move to. Turning it away here also protects the movements
    // below, some of which go to NumRows - 1 or NumColumns - 1 and would ask for index -1.
    if (!IsEnabled() || NumRows == 0 || NumColumns == 0)
        return;
    // On the second try the cell is not asked again; the key goes straight to the movement table.
    if (secondTry) {
        Imp_ActUponDownKeyMessage(message, secondTry);
        return;
    }
    if (message.Key == ShiftKey || message.Key == ControlKey || message.Key == AltKey)
        return;
    KVF_Glyph *cell = GetFocusCellIfItExists();
    if (!cell)
        return;
    KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage query(message);
    cell->Dispatch(query);
    switch (query.Answer) {
    // Whether the key is used up is left to the movement: one that returns false leaves the
    // message unhandled.
    case Query::LetGridAct:
        Imp_ActUponDownKeyMessage(message, secondTry);
        break;
    case Query::DiscardMessage:
        message.SetHandled();
        break;
    case Query::LetCellAct:
        break;
    }
}

void KVF_GridGlyph::Imp_ActUponDownKeyMessage(KVF_DownKeyMessage &message, bool) {
    // The table has no column for Alt, so every combination with Alt is left to others.
    if (message.Alt)
        return;
    // Gives 0 to 3, the index into ByModifiers. With Shift alone it is 1, so key 9 selects
    // PreviousHorizontal; with Shift and Control it is 3, where the same key has NoMovement.
    const int state = (message.Shift ? 1 : 0) + (message.Control ? 2 : 0);
    for (const MovementRow &row : KVF_GridGlyphMovementTable) {
        // The test for NoMovement has to stay ahead of the call below, since that value lies
        // outside Movements.
        if (row.Key != message.Key || row.ByModifiers[state] == NoMovement)
            continue;
        if ((this->*Movements[row.ByModifiers[state]])())
            message.SetHandled();
        // The key is done with even if the movement declined it; no other row is tried.
        return;
    }
}

// ---- focus movements --------------------------------------------------------------------------

bool KVF_GridGlyph::Util_MoveFocusOneCellUp() {
    if (FocusRowIndex > 0)
        SetFocusCell(FocusRowIndex - 1, FocusColumnIndex, true);
    // True in the first row as well, where nothing moves: the key is used up at the edge and does
    // not reach a glyph outside the grid. The other three one-cell movements do the same.
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOneCellDown() {
    if (FocusRowIndex < NumRows - 1)
        SetFocusCell(FocusRowIndex + 1, FocusColumnIndex, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOneCellLeft() {
    if (FocusColumnIndex > 0)
        SetFocusCell(FocusRowIndex, FocusColumnIndex - 1, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOneCellRight() {
    if (FocusColumnIndex < NumColumns - 1)
        SetFocusCell(FocusRowIndex, FocusColumnIndex + 1, true);
    return true;
}

// Finds the row or column one page away from the focus by measuring laid-out positions, so rows of
// different heights are allowed for. The layout must be current and the focus index valid. If the
// view has no extent, the focus index itself is returned.
int32_t KVF_GridGlyph::PageTarget(bool forward, bool rows) const {
    const int32_t count = rows ? NumRows : NumColumns;
    const int32_t from = rows ? FocusRowIndex : FocusColumnIndex;
    // The page size is the length of the header strip that runs along the rows or along the
    // columns.
    const int32_t view = rows ? RowHeaderRect.height : ColumnHeaderRect.width;
    auto edge = [&](int32_t i) { return rows ? Rows[i]->Position.y : Columns[i]->Position.x; };
    const int32_t start = edge(from);
    if (forward) {
        // Already on the last row or column, so the focus stays.
        if (from >= count - 1)
            return from;
        // Takes the first item whose edge is at least a full view away. With rows at 0, 20, 40, 60
        // and a view of 50, row 0 leads to row 3, because row 2 is only 40 away.
        for (int32_t i = from; i < count; ++i)
            if (edge(i) - start >= view)
                return i;
        // Less than a page is left, so the movement ends on the last item.
        return count - 1;
    }
    // The same measure backwards: from row 5 at 100 with a view of 50, row 3 is 40 away and row 2
    // is 60 away, so the result is 2. Index 0 needs no test because it is the fallback.
    for (int32_t i = from; i >= 1; --i)
        if (start - edge(i) >= view)
            return i;
    return 0;
}

bool KVF_GridGlyph::Util_MoveFocusOnePageUp() {
    // PageTarget reads Position and the header rectangles, so the layout has to be calculated
    // before the call. The other three page movements need the same order.
    InsureAllParametersCalculated();
    SetFocusCell(PageTarget(false, true), FocusColumnIndex, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOnePageDown() {
    InsureAllParametersCalculated();
    SetFocusCell(PageTarget(true, true), FocusColumnIndex, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOnePageLeft() {
    InsureAllParametersCalculated();
    SetFocusCell(FocusRowIndex, PageTarget(false, false), true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusOnePageRight() {
    InsureAllParametersCalculated();
    SetFocusCell(FocusRowIndex, PageTarget(true, false), true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToTopOfColumn() {
    SetFocusCell(0, FocusColumnIndex, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToBottomOfColumn() {
    SetFocusCell(NumRows - 1, FocusColumnIndex, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToBeginningOfRow() {
    SetFocusCell(FocusRowIndex, 0, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToEndOfRow() {
    SetFocusCell(FocusRowIndex, NumColumns - 1, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToBeginningOfGrid() {
    SetFocusCell(0, 0, true);
    return true;
}

bool KVF_GridGlyph::Util_MoveFocusToEndOfGrid() {
    SetFocusCell(NumRows - 1, NumColumns - 1, true);
    return true;
}

// Walks the cells in reading order. In a grid of three columns, row 0 column 2 is followed by row
// 1 column 0. After the very last cell the past-the-end function decides whether the key is used
// up.
bool KVF_GridGlyph::Util_MoveFocusToNextCellHorizontal() {
    if (FocusColumnIndex < NumColumns - 1) {
        SetFocusCell(FocusRowIndex, FocusColumnIndex + 1, true);
        return true;
    }
    if (FocusRowIndex < NumRows - 1) {
        SetFocusCell(FocusRowIndex + 1, 0, true);
        return true;
    }
    return Util_ProcessHorizontalMovePastEndOfTable();
}

bool KVF_GridGlyph::Util_MoveFocusToPreviousCellHorizontal() {
    if (FocusColumnIndex > 0) {
        SetFocusCell(FocusRowIndex, FocusColumnIndex - 1, true);
        return true;
    }
    // From the first column the focus goes to the last column of the row above, so this undoes the
    // wrap of the forward movement.
    if (FocusRowIndex > 0) {
        SetFocusCell(FocusRowIndex - 1, NumColumns - 1, true);
        return true;
    }
    return Util_ProcessHorizontalMovePastBeginningOfTable();
}

// Stays in its column: unlike the horizontal pair it does not wrap, so the last row leads straight
// to the past-the-end function.
bool KVF_GridGlyph::Util_MoveFocusToNextCellVertical() {
    if (FocusRowIndex < NumRows - 1) {
        SetFocusCell(FocusRowIndex + 1, FocusColumnIndex, true);
        return true;
    }
    return Util_ProcessVerticalMovePastEndOfTable();
}

bool KVF_GridGlyph::Util_MoveFocusToPreviousCellVertical() {
    if (FocusRowIndex > 0) {
        SetFocusCell(FocusRowIndex - 1, FocusColumnIndex, true);
        return true;
    }
    return Util_ProcessVerticalMovePastBeginningOfTable();
}

namespace {
// Ends the editing of a cell: the grid keeps the keyboard focus itself.
void EndCellEditing(KVF_Glyph *grid) {
    if (KVF_Glyph *child = grid->GetFocusChild())
        child->RemoveFromFocusPath();
}

// Whether the focus cell's control has the keyboard focus: a cell is being edited.
bool EditingCell(const KVF_GridGlyph *grid) {
    const KVF_Glyph *cell = grid->GetFocusCellIfItExists();
    // The focus cell alone is not enough. A cell can be the grid's focus cell while the grid
    // itself holds the keyboard focus; only a cell on the focus path is being edited.
    return cell && cell->IsOnFocusPath();
}
} // namespace

bool KVF_GridGlyph::Util_ProcessHorizontalMovePastEndOfTable() {
    EndCellEditing(this);
    // False leaves the key unhandled even if an edit was just ended, so it can still act outside
    // the grid. The vertical counterpart differs in this.
    return false;
}

// Enter past the last row (Shift+Enter before the first) ends the editing of a cell, which uses
// it up; with no cell edited the grid has no use for it, and the dialog's default button takes it.
bool KVF_GridGlyph::Util_ProcessVerticalMovePastEndOfTable() {
    // Has to be read before EndCellEditing, which takes the cell off the focus path; asked
    // afterwards, the answer would no longer tell whether an edit was ended.
    const bool editing = EditingCell(this);
    EndCellEditing(this);
    return editing;
}

bool KVF_GridGlyph::Util_ProcessHorizontalMovePastBeginningOfTable() {
    EndCellEditing(this);
    return false;
}

bool KVF_GridGlyph::Util_ProcessVerticalMovePastBeginningOfTable() {
    const bool editing = EditingCell(this);
    EndCellEditing(this);
    return editing;
}

// ---- mouse ------------------------------------------------------------------------------------

void KVF_GridGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDown(message, secondTry);
    if (!IsEnabled())
        return;
    const HitTestType hit = HitTestAt(message);
    const KVF_Point p = ClientToGlyph(message.Location);
    if (hit.Kind == HitNothing)
        return;
    if (hit.Kind == HitCell) {
        // The first try has already moved the focus and asked the cell. A press that comes back is
        // only used up, so neither happens twice.
        if (secondTry) {
            message.SetHandled();
            return;
        }
        // The focus moves before the cell is asked, so the cell answers as the focus cell.
        Util_HandleClickOnCell(p, hit.RowIndex, hit.ColumnIndex);
        OfferToHitCell(hit, message);
        return;
    }
    // Headers and separators react on the first try only; otherwise one press could start a second
    // drag.
    if (secondTry)
        return;
    switch (hit.Kind) {
    case HitRowHeader:
        Util_HandleClickOnRowHeader(p, hit.RowIndex);
        break;
    case HitColumnHeader:
        Util_HandleClickOnColumnHeader(p, hit.ColumnIndex);
        break;
    case HitRowHeaderWidthSeparator:
        Util_HandleClickOnRowHeaderWidthSeparator();
        break;
    case HitColumnHeaderWidthSeparator:
        Util_HandleClickOnColumnHeaderWidthSeparator(hit.ColumnIndex);
        break;
    case HitColumnHeaderHeightSeparator:
        Util_HandleClickOnColumnHeaderHeightSeparator();
        break;
    case HitRowHeaderHeightSeparator:
        Util_HandleClickOnRowHeaderHeightSeparator(hit.RowIndex);
        break;
    default:
        // HitNothing and HitCell have returned above, so only a kind of hit that this switch does
        // not know gets here.
        KV_AssertFailed("false", SourceFile);
        break;
    }
    // For a separator this line is reached after the whole drag, because the drag runs inside the
    // click function.
    message.SetHandled();
}

void KVF_GridGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftDoubleClick(message, secondTry);
    if (!IsEnabled() || message.IsHandled())
        return;
    const HitTestType hit = HitTestAt(message);
    KVF_Glyph *cell = hit.Kind == HitCell ? CellGlyphOf(hit) : nullptr;
    if (!cell)
        return;
    // The cell was asked on the first try, so the grid now acts without another query.
    if (secondTry) {
        Imp_ActUponMouseLeftDoubleClickOverCell(cell);
        return;
    }
    switch (QueryCell(cell, message)) {
    case Query::LetGridAct:
        // The query may have changed the tree; act on the cell that is there now.
        if (KVF_Glyph *now = CellGlyphOf(hit))
            Imp_ActUponMouseLeftDoubleClickOverCell(now);
        message.SetHandled();
        break;
    case Query::DiscardMessage:
        message.SetHandled();
        break;
    default:
        break;
    }
}

void KVF_GridGlyph::Imp_ActUponMouseLeftDoubleClickOverCell(KVF_Glyph *cell) {
    // Being on the focus path is what EditingCell tests for, so this is the step that begins the
    // editing of the cell.
    cell->PutOnFocusPath();
    QueueVisualStateUpdate();
}

void KVF_GridGlyph::HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMiddleDown(message, secondTry);
    if (message.IsHandled())
        return;
    // A disabled grid uses up the middle press, whereas it leaves left and right presses
    // unhandled.
    if (!IsEnabled()) {
        message.SetHandled();
        return;
    }
    const HitTestType hit = HitTestAt(message);
    if (hit.Kind != HitCell)
        return;
    if (secondTry) {
        message.SetHandled();
        return;
    }
    Util_HandleClickOnCell(ClientToGlyph(message.Location), hit.RowIndex, hit.ColumnIndex);
    OfferToHitCell(hit, message);
}

void KVF_GridGlyph::HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseRightDown(message, secondTry);
    if (message.IsHandled() || !IsEnabled() || secondTry)
        return;
    const HitTestType hit = HitTestAt(message);
    if (hit.Kind != HitCell)
        return;
    // The delete and move commands work on the focus row, so the focus has to move first for a
    // menu opened by this click to apply to the clicked row.
    Util_HandleClickOnCell(ClientToGlyph(message.Location), hit.RowIndex, hit.ColumnIndex);
    // Only a cell that asks for it swallows the right click; otherwise the cell's menu still opens.
    if (KVF_Glyph *cell = CellGlyphOf(hit))
        if (QueryCell(cell, message) == Query::DiscardMessage)
            message.SetHandled();
}

void KVF_GridGlyph::HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseMove(message, secondTry);
    if (!IsEnabled() || secondTry || message.IsHandled())
        return;
    // Moving the mouse leaves the focus alone; the cell is merely asked. Hits outside the cells
    // are sorted out by OfferToHitCell.
    OfferToHitCell(HitTestAt(message), message);
}

void KVF_GridGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    KVF_ControlGlyph::HandleMouseLeftUp(message, secondTry);
    if (!IsEnabled() || secondTry || message.IsHandled())
        return;
    OfferToHitCell(HitTestAt(message), message);
}

void KVF_GridGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    if (secondTry || !IsEnabled())
        return;
    const HitTestType hit = HitTestAt(message);
    switch (hit.Kind) {
    case HitNothing:
        break;
    case HitCell:
        if (KVF_Glyph *cell = CellGlyphOf(hit)) {
            // The three answers differ here. LetGridAct sets the default cursor and uses the
            // message up, DiscardMessage uses it up without touching the cursor, and LetCellAct
            // leaves both to the cell.
            const int32_t answer = QueryCell(cell, message);
            if (answer == Query::LetGridAct)
                SetCursorMetric(KVF_CursorMetric_Default);
            if (answer != Query::LetCellAct)
                message.SetHandled();
        }
        break;
    case HitRowHeader:
    case HitColumnHeader:
        SetCursorMetric(KVF_CursorMetric_Default);
        break;
    case HitRowHeaderWidthSeparator:
    case HitColumnHeaderWidthSeparator:
        SetCursorMetric(KVF_CursorMetric_ResizePaneEW);
        break;
    case HitColumnHeaderHeightSeparator:
    case HitRowHeaderHeightSeparator:
        SetCursorMetric(KVF_CursorMetric_ResizePaneNS);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
        break;
    }
}

// ---- clicks -----------------------------------------------------------------------------------

void KVF_GridGlyph::Util_HandleClickOnCell(KVF_Point, int32_t RowIndex, int32_t ColumnIndex) {
    KV_AssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows", SourceFile);
    KV_AssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns,
                  "ColumnIndex >= 0 and ColumnIndex < NumColumns", SourceFile);
    // Repeats the asserted condition, so an index out of range does not reach SetFocusCell even if
    // execution goes on after the assertion.
    if (RowIndex >= 0 && RowIndex < NumRows && ColumnIndex >= 0 && ColumnIndex < NumColumns)
        SetFocusCell(RowIndex, ColumnIndex, true);
}

void KVF_GridGlyph::Util_HandleClickOnRowHeader(KVF_Point, int32_t RowIndex) {
    // A header can be clicked while the grid has no cells. There is nothing to focus then, and
    // this is a normal case, so it has to come before the assertion.
    if (NumRows == 0 || NumColumns == 0)
        return;
    KV_AssertText(RowIndex >= 0 and RowIndex < NumRows, "RowIndex >= 0 and RowIndex < NumRows", SourceFile);
    // Only the row changes; the focus column is kept. A click on a column header does the reverse.
    if (RowIndex >= 0 && RowIndex < NumRows)
        SetFocusCell(RowIndex, FocusColumnIndex, true);
}

void KVF_GridGlyph::Util_HandleClickOnColumnHeader(KVF_Point, int32_t ColumnIndex) {
    if (NumRows == 0 || NumColumns == 0)
        return;
    KV_AssertText(ColumnIndex >= 0 and ColumnIndex < NumColumns,
                  "ColumnIndex >= 0 and ColumnIndex < NumColumns", SourceFile);
    if (ColumnIndex >= 0 && ColumnIndex < NumColumns)
        SetFocusCell(FocusRowIndex, ColumnIndex, true);
}

// ---- separator drags --------------------------------------------------------------------------

KV_Rectangle<int32_t> KVF_GridGlyph::Util_GetDragLimit(const KVF_Rectangle &area) const {
    // In screen coordinates, as the drag operations expect, and cut to the virtual screen so that
    // the separator cannot be dragged out of reach.
    return KV_Intersection(GlyphToScreen(area), KVF_GetVirtualScreenArea());
}

void KVF_GridGlyph::Util_HandleClickOnRowHeaderWidthSeparator() {
    // The start is taken in screen coordinates because the drag reports its position in them; only
    // the difference between the two enters the new width.
    const int32_t start = GlyphToScreen(RowHeaderBorderRect.GetP1()).x;
    const int32_t oldWidth = RowHeaderWidth;
    // The empty callback means that nothing is resized during the drag; the new width is set once,
    // after the drag has returned.
    KVF_VerticalSeparatorDragOperation drag(this, start, RowHeaderBorderRect.width,
                                            Util_GetDragLimit(InnerRect), KVF_SeparatorDragCallback());
    KVF_PerformDraggingOperation(drag);
    // With an old width of 80 and a start of 200, ending at 170 gives 50. Ending at 100 would give
    // -20, which is raised to 0.
    SetRowHeaderWidth(std::max(0, oldWidth + drag.GetCurrentDragPosition() - start));
}

void KVF_GridGlyph::Util_HandleClickOnColumnHeaderHeightSeparator() {
    const int32_t start = GlyphToScreen(ColumnHeaderBorderRect.GetP1()).y;
    const int32_t oldHeight = ColumnHeaderHeight;
    KVF_HorizontalSeparatorDragOperation drag(this, start, ColumnHeaderBorderRect.height,
                                              Util_GetDragLimit(InnerRect), KVF_SeparatorDragCallback());
    KVF_PerformDraggingOperation(drag);
    SetColumnHeaderHeight(std::max(0, oldHeight + drag.GetCurrentDragPosition() - start));
}

void KVF_GridGlyph::Util_HandleClickOnRowHeaderHeightSeparator(int32_t RowIndex) {
    const bool inside = RowIndex >= 0 and RowIndex < NumRows;
    KV_AssertText(inside, "RowIndex >= 0 and RowIndex < NumRows", SourceFile);
    if (!inside)
        return;
    const KVF_GridRow *row = Rows[RowIndex];
    // The separator belongs to the row above it, so the drag starts at that row's bottom edge.
    const int32_t start = GlyphToScreen(KVF_Point(0, row->Position.y + row->Size.y)).y;
    // From the row's top down to the bottom of the virtual screen.
    KV_Rectangle<int32_t> limit = Util_GetDragLimit(InnerRect);
    const int32_t top = GlyphToScreen(KVF_Point(0, row->Position.y)).y;
    const KV_Rectangle<int32_t> screen = KVF_GetVirtualScreenArea();
    // The row's top may lie above the screen when the grid is scrolled, so the lower of the two
    // edges is used.
    limit.y = std::max(top, screen.y);
    // Computed anew because the top has moved: with a screen from 0 to 1080 and a row top at 300,
    // the height is 780. The horizontal extent is still that of the inner rectangle.
    limit.height = std::max(0, screen.y + screen.height - limit.y);
    KVF_HorizontalSeparatorDragOperation drag(this, start, Cust_GetCellSeparatorThickness().y, limit,
                                              KVF_SeparatorDragCallback());
    KVF_PerformDraggingOperation(drag);
    // The row may have gone while the drag ran its own message loop.
    if (RowIndex < NumRows)
        SetRowHeight(RowIndex, std::max(0, GetRowHeight(RowIndex) + drag.GetCurrentDragPosition() - start));
}

void KVF_GridGlyph::Util_HandleClickOnColumnHeaderWidthSeparator(int32_t ColumnIndex) {
    const bool inside = ColumnIndex >= 0 and ColumnIndex < NumColumns;
    KV_AssertText(inside, "ColumnIndex >= 0 and ColumnIndex < NumColumns", SourceFile);
    if (!inside)
        return;
    const KVF_GridColumn *column = Columns[ColumnIndex];
    // The three fields must be filled before the drag starts, since the callback reads them while
    // it runs.
    ColumnDrag.Column = ColumnIndex;
    ColumnDrag.StartWidth = GetColumnWidth(ColumnIndex);
    ColumnDrag.StartX = GlyphToScreen(KVF_Point(column->Position.x + column->Size.x, 0)).x;
    // From the column's left edge right to the edge of the virtual screen.
    KV_Rectangle<int32_t> limit = Util_GetDragLimit(InnerRect);
    const int32_t left = GlyphToScreen(KVF_Point(column->Position.x, 0)).x;
    const KV_Rectangle<int32_t> screen = KVF_GetVirtualScreenArea();
    limit.x = std::max(left, screen.x);
    limit.width = std::max(0, screen.x + screen.width - limit.x);
    // Unlike the other three separators, this one passes a callback, so the column follows the
    // mouse during the drag and no width has to be set afterwards.
    KVF_VerticalSeparatorDragOperation drag(
        this, ColumnDrag.StartX, Cust_GetCellSeparatorThickness().x, limit,
        KVF_SeparatorDragCallback(this, &KVF_GridGlyph::ColumnHeaderWidthSeparatorDragCallback));
    KVF_PerformDraggingOperation(drag);
    // Marks the drag as over, so a later call of the callback would change nothing.
    ColumnDrag.Column = -1;
}

void KVF_GridGlyph::ColumnHeaderWidthSeparatorDragCallback(KVF_Coordinate position, bool) {
    // Checked on each call, because columns may be removed while the drag is running.
    if (ColumnDrag.Column < 0 || ColumnDrag.Column >= NumColumns)
        return;
    // With StartX 300 and StartWidth 120, position 340 gives 160. Position 150 would give -30,
    // which becomes 0.
    SetColumnWidth(ColumnDrag.Column, std::max(0, position - ColumnDrag.StartX + ColumnDrag.StartWidth));
}

// ---- making a cell visible --------------------------------------------------------------------

bool KVF_GridGlyph::MakeChildVisible(KVF_Glyph *glyph) {
    KVF_Glyph *cell = glyph;
    // Climbs from the given glyph, which may lie deep inside a cell, to the ancestor directly
    // below ElementHolder. A glyph outside the holder ends in null.
    while (cell && cell->GetParent() != ElementHolder)
        cell = cell->GetParent();
    KV_AssertText(cell != nullptr, "CellElementGlyph", SourceFile);
    if (!cell)
        return false;
    // Glyphs are compared by identity, as a cell does not have to know its own row and column.
    // Cells without a glyph yield null and cannot match. The search may visit every cell of the
    // grid.
    for (int32_t r = 0; r < NumRows; ++r)
        for (int32_t c = 0; c < NumColumns; ++c)
            if (Rows[r]->GetElementGlyphIfItExists(c) == cell) {
                SetFocusCell(r, c, true);
                // Calculates the layout at once, so the caller finds current positions on return.
                InsureAllParametersCalculated();
                // The same result as when no cell matches, so a caller cannot learn from it
                // whether the cell was found.
                return false;
            }
    return false;
}

// ---- commands, updates and notifications ------------------------------------------------------

void KVF_GridGlyph::HandleCommand(KVF_CommandMessage &message, bool secondTry) {
    // The grid's own commands are told apart by their message type. Each is marked handled before
    // it is carried out, so it is used up even when, as with a refused deletion, nothing happens.
    if (dynamic_cast<KVF_GridInsertRowCommandMessage *>(&message)) {
        message.SetHandled();
        StandardAddRow();
    } else if (dynamic_cast<KVF_GridDeleteRowCommandMessage *>(&message)) {
        message.SetHandled();
        // The row is removed only if the customization allows it and a row exists; the
        // notification goes out only after a real removal.
        if (Cust_CanDeleteFocusRow() && NumRows > 0) {
            RemoveFocusRow();
            Util_DispatchChangeNotification();
        }
    } else if (dynamic_cast<KVF_GridMoveRowUpCommandMessage *>(&message)) {
        message.SetHandled();
        MoveFocusRow(FocusRowUp);
        Util_DispatchChangeNotification();
    } else if (dynamic_cast<KVF_GridMoveRowDownCommandMessage *>(&message)) {
        message.SetHandled();
        MoveFocusRow(FocusRowDown);
        Util_DispatchChangeNotification();
    } else {
        KVF_ControlGlyph::HandleCommand(message, secondTry);
    }
}

void KVF_GridGlyph::HandleUpdate(KVF_UpdateMessage &message, bool secondTry) {
    auto *update = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&message);
    if (!update) {
        KVF_ControlGlyph::HandleUpdate(message, secondTry);
        return;
    }
    const bool enabled = IsEnabled();
    // Without AllowDeleteLastElement, deletion needs two rows, so that one remains. Moving needs a
    // neighbour in that direction: with three rows and the focus on row 0, up is disabled and down
    // is enabled. A disabled grid disables all four commands.
    if (dynamic_cast<KVF_GridInsertRowCommandUpdateMessage *>(update))
        update->Enabled = CanAddRowToSelf() && enabled;
    else if (dynamic_cast<KVF_GridDeleteRowCommandUpdateMessage *>(update))
        update->Enabled =
            (AllowDeleteLastElement ? NumRows > 0 : NumRows > 1) && enabled && Cust_CanDeleteFocusRow();
    else if (dynamic_cast<KVF_GridMoveRowUpCommandUpdateMessage *>(update))
        update->Enabled = NumRows >= 2 && FocusRowIndex >= 1 && enabled;
    else if (dynamic_cast<KVF_GridMoveRowDownCommandUpdateMessage *>(update))
        update->Enabled = NumRows >= 2 && FocusRowIndex < NumRows - 1 && enabled;
    else {
        KVF_ControlGlyph::HandleUpdate(message, secondTry);
        return;
    }
    // Also set when the command comes out disabled, since the state has been decided here either
    // way.
    message.SetHandled();
}

void KVF_GridGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry) {
        // Compared by identity with the grid's own two bars, so a scroll bar inside a cell does
        // not scroll the grid.
        if (auto *bar = dynamic_cast<KVF_ScrollBarChangeNotificationMessage *>(&message);
            bar && (bar->GetScrollBar() == HorizontalScrollBar || bar->GetScrollBar() == VerticalScrollBar)) {
            if (bar->GetScrollBar() == HorizontalScrollBar)
                HorizontalScrollOffset = HorizontalScrollBar->GetSliderPosition();
            else
                VerticalScrollOffset = VerticalScrollBar->GetSliderPosition();
            // The cached scroll values belong to the old offset, so they are invalidated before
            // the update is queued; otherwise the redraw could still use them.
            ScrollParametersValid = false;
            QueueVisualStateUpdate();
            message.SetHandled();
            return;
        }
        // A change in any control inside the grid is replaced by the grid's own notification and
        // used up, so listeners outside deal with one source, not with each cell.
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
            change && change->GetControl() && IsIndirectChildOf(change->GetControl(), this)) {
            Util_DispatchChangeNotification();
            message.SetHandled();
            return;
        }
    }
    KVF_ControlGlyph::HandleNotification(message, secondTry);
}

void KVF_GridGlyph::Util_DispatchChangeNotification() {
    // Lives only for the duration of Dispatch, so a receiver must not keep a pointer to it.
    KVF_GridChangeNotificationMessage notification(this);
    Dispatch(notification);
}
