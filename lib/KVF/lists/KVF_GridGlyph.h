#pragma once
// KVF_GridGlyph is the framework's editable table: rows and columns of cells, every cell an
// ordinary glyph that the grid lays out, scrolls and clips, with optional row and column headers,
// two scroll bars, two-colour separators and one focus cell. Rows (KVF_GridRow) and columns
// (KVF_GridColumn) are small abstract objects that measure and draw their headers and, for rows,
// hand out a cell's glyph; the grid knows nothing of what the cells hold. Geometry is computed
// lazily in four stages (column parameters, row parameters, layout rectangles, scroll parameters),
// each with a validity flag, so that a change recomputes only what depends on it.
//
// The grid's questions to the glyph in a cell: before the grid acts on a key or a press in a
// cell it asks the cell's glyph whether the grid should act, leave the message to the cell, or
// swallow it; controls answer from whether they hold the focus (KVF_ControlGlyph), buttons always
// take presses. A glyph that ignores the question leaves the answer at "let the cell act".

#include "KVF_ControlGlyph.h"
#include "KVF_Message.h"
#include "KVF_MessageRouter.h"
#include "KVF_StandardCommands.h"
#include "KVR_Color.h"
#include "KV_Array.h"
#include "KV_UID.h"

#include <cstdint>

class KVF_GridGlyph;
class KVF_VerticalScrollBarGlyph;
class KVF_HorizontalScrollBarGlyph;

// One row of a grid. The grid writes Position and Size: position.x is the left edge of the row
// header area, position.y the top of the row, size.x the row header width, size.y the row height.
class KVF_GridRow {
public:
    KVF_GridRow() = default;
    KVF_GridRow(const KVF_GridRow &) = delete;
    KVF_GridRow &operator=(const KVF_GridRow &) = delete;
    virtual ~KVF_GridRow();

    virtual KVF_Point GetHeaderNaturalSize() const { return KVF_Point(30, 15); }
    virtual void DrawHeader(KVF_Canvas &, bool /*enabled*/) const {}
    // The size request of the column's cell glyph; without a glyph an empty, unlimited request.
    virtual KVF_Point GetElementNaturalSize(int32_t column) const;
    virtual KVF_Point GetElementMinimumSize(int32_t column) const;
    virtual KVF_Point GetElementMaximumSize(int32_t column) const;
    // Places (or, when not visible, parks) the column's cell; cell is in grid coordinates.
    virtual void PositionElement(int32_t /*column*/, const KVF_Rectangle & /*cell*/, KVF_GridGlyph *,
                                 bool /*visible*/) {}
    // Cells drawn by the row itself rather than by a glyph.
    virtual void DrawElement(KVF_Canvas &, int32_t /*column*/, const KVF_Rectangle & /*cell*/) const {}
    virtual KVF_Glyph *GetElementGlyphIfItExists(int32_t /*column*/) const { return nullptr; }

    KVF_Point Position;
    KVF_Point Size;

private:
    // The element glyph's request, checked; null without a glyph.
    const KVF_Glyph::GlyphSizeRequest *GetCheckedRequest(int32_t column) const;
};

// One column of a grid: position.x is the column's left edge, position.y the top of the column
// header area, size.x the column width, size.y the column header height.
class KVF_GridColumn {
public:
    KVF_GridColumn() = default;
    KVF_GridColumn(const KVF_GridColumn &) = delete;
    KVF_GridColumn &operator=(const KVF_GridColumn &) = delete;
    virtual ~KVF_GridColumn();

    virtual KVF_Point GetHeaderNaturalSize() const { return KVF_Point(30, 15); }
    virtual void DrawHeader(KVF_Canvas &, bool /*enabled*/) const {}

    KVF_Point Position;
    KVF_Point Size;
};

class KVF_GridGlyph : public KVF_ControlGlyph {
public:
    enum AddColumnLocationType : int32_t {
        AtEnd = 0,
        AtBeginning = 1,
        BeforeFocus = 2,
        AfterFocus = 3,
        AtIndex = 4,
    };
    using AddRowLocationType = AddColumnLocationType;
    enum FocusRowDestinationType : int32_t {
        FocusRowUp = 0,
        FocusRowDown = 1,
    };
    enum FitType : int32_t {
        FitHeader = 0,
        FitContents = 1,
        FitHeaderAndContents = 2,
    };
    enum AutoUpdateColumnWidthsMethodType : int32_t {
        NoAutoUpdate = 0,
        IntelligentAutoUpdate = 1,
    };
    enum HitKindType : int32_t {
        HitNothing = 0,
        HitCell = 1,
        HitRowHeader = 2,
        HitColumnHeader = 3,
        HitRowHeaderWidthSeparator = 4,
        HitColumnHeaderWidthSeparator = 5,
        HitColumnHeaderHeightSeparator = 6,
        HitRowHeaderHeightSeparator = 7,
    };
    // What lies under a point, with the column and row (-1 when none).
    struct HitTestType {
        HitKindType Kind = HitNothing;
        int32_t ColumnIndex = -1;
        int32_t RowIndex = -1;
        bool operator==(const HitTestType &) const = default;
    };
    // Where a point lies along one axis.
    enum HitTestSubcodeType : int32_t {
        SubcodeOutside = 0,
        SubcodeHeader = 1,
        SubcodeHeaderSeparator = 2,
        SubcodeLeadingEdge = 3,
        SubcodeInside = 4,
        SubcodeTrailingEdge = 5,
        SubcodeTrailingSeparator = 6,
    };

    KVF_GridGlyph();
    ~KVF_GridGlyph() override;

    // Glyph operations.
    void DrawSelf(KVF_Canvas &canvas) override;
    void DrawChildren(KVF_Canvas &canvas) override;
    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    bool MakeChildVisible(KVF_Glyph *glyph) override;
    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseRightDown(KVF_RightDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMiddleDown(KVF_MiddleDownMouseMessage &message, bool secondTry) override;
    void HandleMouseMove(KVF_MoveMouseMessage &message, bool secondTry) override;
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // The grid's own operations.
    virtual KVF_GridRow *GetModelRow() { return nullptr; }
    virtual int32_t AddColumn(KVF_GridColumn *column, AddColumnLocationType location, int32_t index);
    virtual int32_t AddRow(KVF_GridRow *row, AddRowLocationType location, int32_t index);
    virtual bool CanAddRowToSelf() const { return false; }
    // A grid that makes its own rows; this one cannot.
    virtual void AddRow(AddRowLocationType location, int32_t index);
    virtual bool Cust_CanDeleteFocusRow() const { return true; }
    virtual bool Cust_ShowFocusIndicatorOverride() const { return false; }
    virtual KVF_Point Cust_GetCellSeparatorThickness() const;
    virtual KVF_Point Cust_GetHeaderBorderThickness() const;
    virtual KVF_Point Cust_GetScrollBarMarginThickness() const;
    virtual KVF_Point Cust_GetHitTestMargin() const;
    virtual KVR_Color Cust_GetCellBorderColor() const;
    virtual KVR_Color Cust_GetFocusCellBorderColor() const;
    virtual KVR_Color Cust_GetBackgroundColor() const;
    virtual KVR_Color Cust_CellSeparatorFirstColor() const;
    virtual KVR_Color Cust_CellSeparatorSecondColor() const;
    // Tells the grid's owner that the user changed the grid.
    virtual void Util_DispatchChangeNotification();
    // The focus movements of the keys; each answers whether the key is used up.
    virtual bool Util_MoveFocusOneCellUp();
    virtual bool Util_MoveFocusOneCellDown();
    virtual bool Util_MoveFocusOneCellLeft();
    virtual bool Util_MoveFocusOneCellRight();
    virtual bool Util_MoveFocusOnePageUp();
    virtual bool Util_MoveFocusOnePageDown();
    virtual bool Util_MoveFocusOnePageLeft();
    virtual bool Util_MoveFocusOnePageRight();
    virtual bool Util_MoveFocusToTopOfColumn();
    virtual bool Util_MoveFocusToBottomOfColumn();
    virtual bool Util_MoveFocusToBeginningOfRow();
    virtual bool Util_MoveFocusToEndOfRow();
    virtual bool Util_MoveFocusToBeginningOfGrid();
    virtual bool Util_MoveFocusToEndOfGrid();
    virtual bool Util_MoveFocusToNextCellHorizontal();
    virtual bool Util_MoveFocusToPreviousCellHorizontal();
    virtual bool Util_MoveFocusToNextCellVertical();
    virtual bool Util_MoveFocusToPreviousCellVertical();
    // Moving past either end of the table ends the editing of a cell; the horizontal pair leaves
    // Tab to the dialog, the vertical pair uses Enter up.
    virtual bool Util_ProcessHorizontalMovePastEndOfTable();
    virtual bool Util_ProcessVerticalMovePastEndOfTable();
    virtual bool Util_ProcessHorizontalMovePastBeginningOfTable();
    virtual bool Util_ProcessVerticalMovePastBeginningOfTable();
    // Presses on the parts of the grid; points are in the grid's coordinates.
    virtual void Util_HandleClickOnCell(KVF_Point point, int32_t RowIndex, int32_t ColumnIndex);
    virtual void Util_HandleClickOnRowHeader(KVF_Point point, int32_t RowIndex);
    virtual void Util_HandleClickOnColumnHeader(KVF_Point point, int32_t ColumnIndex);
    virtual void Util_HandleClickOnRowHeaderWidthSeparator();
    virtual void Util_HandleClickOnColumnHeaderHeightSeparator();
    virtual void Util_HandleClickOnRowHeaderHeightSeparator(int32_t RowIndex);
    virtual void Util_HandleClickOnColumnHeaderWidthSeparator(int32_t ColumnIndex);
    virtual void CalculateColumnParameters();
    virtual void CalculateRowParameters();
    virtual void CalculateLayoutRects();
    virtual void CalculateScrollParameters();

    // Queries.
    int32_t GetNumColumns() const { return NumColumns; }
    int32_t GetNumRows() const { return NumRows; }
    bool IsEmpty() const { return NumRows == 0; }
    KVF_GridColumn *GetColumn(int32_t ColumnIndex) const;
    KVF_GridRow *GetRow(int32_t RowIndex) const;
    KVF_GridRow *GetFocusRow() const;
    int32_t GetFocusRowIndex() const;
    // The focus column as stored, whether or not a focus cell exists.
    int32_t GetFocusColumnIndex() const { return FocusColumnIndex; }
    KVF_Glyph *GetFocusCellIfItExists() const;
    bool Util_IsVerticalScrollBarVisible() const { return VerticalScrollBarRect.width > 0; }
    bool Util_IsHorizontalScrollBarVisible() const { return HorizontalScrollBarRect.height > 0; }
    KVF_Point Util_GetHeaderBorderThicknessToUse() const;
    int32_t GetHorizontalScrollOffset() const { return HorizontalScrollOffset; }
    int32_t GetVerticalScrollOffset() const { return VerticalScrollOffset; }
    int32_t GetFirstVisibleColumnIndex() const { return FirstVisibleColumn; }
    int32_t GetLastVisibleColumnIndex() const { return LastVisibleColumn; }
    int32_t GetFirstVisibleRowIndex() const { return FirstVisibleRow; }
    int32_t GetLastVisibleRowIndex() const { return LastVisibleRow; }
    int32_t GetTotalColumnWidth() const { return TotalColumnWidth; }
    int32_t GetTotalRowHeight() const { return TotalRowHeight; }
    KVF_VerticalScrollBarGlyph *GetVerticalScrollBar() const { return VerticalScrollBar; }
    KVF_HorizontalScrollBarGlyph *GetHorizontalScrollBar() const { return HorizontalScrollBar; }
    KVF_Glyph *GetElementHolder() const { return ElementHolder; }

    // The layout rectangles of the last layout calculation, in the grid's own coordinates.
    struct LayoutRects {
        KVF_Rectangle OuterRect, InnerRect, CornerRect, ColumnHeaderRect, RowHeaderRect, RowHeaderBorderRect,
            ColumnHeaderBorderRect, ViewportRect, CellsRect, EmptyRightRect, EmptyBottomRect,
            VerticalScrollBarRect, HorizontalScrollBarRect, VerticalScrollBarMarginRect,
            HorizontalScrollBarMarginRect, ScrollBarCornerRect;
    };
    const LayoutRects &GetLayoutRects() const { return Rects; }

    // Options.
    bool GetOwnsRows() const { return OwnsRows; }
    void SetOwnsRows(bool b) { OwnsRows = b; }
    bool GetOwnsColumns() const { return OwnsColumns; }
    void SetOwnsColumns(bool b) { OwnsColumns = b; }
    bool GetCanResizeRowHeightsByDragging() const { return CanResizeRowHeightsByDragging; }
    void SetCanResizeRowHeightsByDragging(bool b) { CanResizeRowHeightsByDragging = b; }
    bool GetCanResizeColumnWidthsByDragging() const { return CanResizeColumnWidthsByDragging; }
    void SetCanResizeColumnWidthsByDragging(bool b) { CanResizeColumnWidthsByDragging = b; }
    bool GetCanResizeRowHeaderWidthByDragging() const { return CanResizeRowHeaderWidthByDragging; }
    void SetCanResizeRowHeaderWidthByDragging(bool b) { CanResizeRowHeaderWidthByDragging = b; }
    bool GetCanResizeColumnHeaderHeightByDragging() const { return CanResizeColumnHeaderHeightByDragging; }
    void SetCanResizeColumnHeaderHeightByDragging(bool b) { CanResizeColumnHeaderHeightByDragging = b; }
    bool GetShowRowHeader() const { return ShowRowHeader; }
    void SetShowRowHeader(bool b);
    bool GetShowColumnHeader() const { return ShowColumnHeader; }
    void SetShowColumnHeader(bool b);
    bool GetRequestExactSize() const { return RequestExactSize; }
    void SetRequestExactSize(bool b) { RequestExactSize = b; }
    bool GetExtraBoldFocusIndicator() const { return ExtraBoldFocusIndicator; }
    void SetExtraBoldFocusIndicator(bool b) { ExtraBoldFocusIndicator = b; }
    bool GetAllowDeleteLastElement() const { return AllowDeleteLastElement; }
    void SetAllowDeleteLastElement(bool b) { AllowDeleteLastElement = b; }
    int32_t GetMinNumRowsToDesireSpaceFor() const { return MinNumRowsToDesireSpaceFor; }
    void SetMinNumRowsToDesireSpaceFor(int32_t n) { MinNumRowsToDesireSpaceFor = n; }
    // Automatic sizing takes the column widths over, so the user's width drags are switched off.
    void SetAutoUpdateColumnWidthsMethod(AutoUpdateColumnWidthsMethodType method);
    AutoUpdateColumnWidthsMethodType GetAutoUpdateColumnWidthsMethod() const {
        return AutoUpdateColumnWidthsMethod;
    }

    // Model changes.
    void StandardAddRow();
    void RemoveRow(int32_t RowIndex);
    void RemoveFocusRow();
    void ClearRows();
    void MoveFocusRow(FocusRowDestinationType destination);
    void SetFocusCell(int32_t aFocusRowIndex, int32_t aFocusColumnIndex, bool scroll);

    // Cell glyphs, for rows and subclasses.
    void AddGridElementGlyph(KVF_Glyph *glyph);
    void RemoveGridElementGlyph(KVF_Glyph *glyph);
    // Lays the glyph out at the cell, given in grid coordinates.
    void LayoutGridElementGlyph(KVF_Glyph *glyph, const KVF_Rectangle &cell);

    // Sizes in pixels.
    int32_t GetRowHeaderWidth() const { return RowHeaderWidth; }
    void SetRowHeaderWidth(int32_t NewRowHeaderWidth);
    int32_t GetColumnHeaderHeight() const { return ColumnHeaderHeight; }
    void SetColumnHeaderHeight(int32_t NewColumnHeaderHeight);
    int32_t GetColumnWidth(int32_t ColumnIndex) const;
    void SetColumnWidth(int32_t ColumnIndex, int32_t NewColumnWidth);
    int32_t GetRowHeight(int32_t RowIndex) const;
    void SetRowHeight(int32_t RowIndex, int32_t NewRowHeight);

    // Fitting.
    void FitColumnWidth(int32_t column, FitType type);
    void FitFocusColumnWidth(FitType type);
    void FitAllColumnWidths(FitType type);
    void FitRowHeight(int32_t row, FitType type);
    void FitFocusRowHeight(FitType type);
    void FitAllRowHeights(FitType type);
    void FitAllColumnWidthsAndRowHeights(FitType type);
    void FitRowHeaderWidth(double fraction);
    int32_t Util_ComputeBestRowHeaderWidth(double fraction) const;
    void IntelligentlySizeColumnWidths();
    void AutoUpdateColumnWidths();
    KV_UID Util_ComputeAutoUpdateHash() const;

    // Staged geometry.
    void InsureAllParametersCalculated();
    void Util_CalculateModelRowParameters(int32_t &height);

    // Scrolling into view.
    void ScrollToShowFocusCell();
    void ScrollToShowCell(int32_t aRowIndex, int32_t aColumnIndex);
    void Util_ScrollToShowArea(const KVF_Rectangle &area);

    // Interaction.
    void Imp_ActUponDownKeyMessage(KVF_DownKeyMessage &message, bool secondTry);
    void Imp_ActUponMouseLeftDoubleClickOverCell(KVF_Glyph *cell);
    // Follows a column width drag as it moves.
    void ColumnHeaderWidthSeparatorDragCallback(KVF_Coordinate position, bool);
    void DispatchChangeNotification() { Util_DispatchChangeNotification(); }

    // Hit testing, in the grid's glyph coordinates.
    HitTestType Util_PerformHitTest(KVF_Point p);
    void Util_GetHorizontalHitTestSubcode(KVF_Point p, HitTestSubcodeType &subcode, int32_t &column);
    void Util_GetVerticalHitTestSubcode(KVF_Point p, HitTestSubcodeType &subcode, int32_t &row);

protected:
    // Marks a stage stale; later stages follow when it is recomputed.
    void MarkColumnAndRowParametersStale();
    void MarkScrollParametersStale() { ScrollParametersValid = false; }

private:
    // Inserts into a list of count entries at the index, doubling a full list first.
    template <class T>
    static void InsertIntoList(KV_Array<T *> &list, int32_t &count, int32_t index, T *item);
    int32_t ResolveLocation(AddColumnLocationType location, int32_t index, int32_t count,
                            int32_t focus) const;
    // Removes and deletes the row's cell glyphs, then the row when the grid owns it.
    void DiscardRow(KVF_GridRow *row);
    KVF_Rectangle GetCellRect(int32_t row, int32_t column) const;
    // The separators' two strips at an edge: first strip in the first colour, the rest in the second.
    void DrawSeparators(KVF_Canvas &canvas);
    // Asks the glyph in a cell about a message; the answer it gave.
    int32_t QueryCell(KVF_Glyph *cell, KVF_MouseMessage &message);
    // The hit test at a mouse message's point.
    HitTestType HitTestAt(const KVF_MouseMessage &message);
    // The glyph of the hit cell, or null.
    KVF_Glyph *CellGlyphOf(const HitTestType &hit) const;
    // Asks the glyph of a hit cell about a mouse message; the message is handled unless the
    // glyph answers that it acts on it itself. Other hits leave the message alone.
    void OfferToHitCell(const HitTestType &hit, KVF_MouseMessage &message);
    // The drag limit: the inner rectangle on the screen, within the virtual screen.
    KV_Rectangle<int32_t> Util_GetDragLimit(const KVF_Rectangle &area) const;
    // The row or column whose leading edge is at least a view length beyond the focus one.
    int32_t PageTarget(bool forward, bool rows) const;

    int32_t NumColumns = 0;
    int32_t NumRows = 0;
    KV_Array<KVF_GridColumn *> Columns;
    KV_Array<KVF_GridRow *> Rows;
    int32_t FocusColumnIndex = 1;
    int32_t FocusRowIndex = 1;
    int32_t ColumnHeaderHeight = -1;
    int32_t RowHeaderWidth = -1;
    int32_t HorizontalScrollOffset = 0;
    int32_t VerticalScrollOffset = 0;

    bool OwnsRows = true;
    bool OwnsColumns = true;
    bool CanResizeRowHeightsByDragging = false;
    bool CanResizeColumnWidthsByDragging = true;
    bool CanResizeRowHeaderWidthByDragging = true;
    bool CanResizeColumnHeaderHeightByDragging = false;
    bool ShowRowHeader = true;
    bool ShowColumnHeader = true;
    bool RequestExactSize = false;
    bool ExtraBoldFocusIndicator = false;
    bool AllowDeleteLastElement = true;
    int32_t MinNumRowsToDesireSpaceFor = 10;
    AutoUpdateColumnWidthsMethodType AutoUpdateColumnWidthsMethod = NoAutoUpdate;
    KV_UID AutoUpdateHash;

    int32_t TotalColumnWidth = 0;
    int32_t TotalRowHeight = 0;
    int32_t WidestColumnHeader = 0;
    int32_t TallestRowHeader = 0;
    int32_t FirstVisibleColumn = 0;
    int32_t LastVisibleColumn = -1;
    int32_t FirstVisibleRow = 0;
    int32_t LastVisibleRow = -1;

    KVF_VerticalScrollBarGlyph *VerticalScrollBar = nullptr;
    KVF_HorizontalScrollBarGlyph *HorizontalScrollBar = nullptr;
    KVF_Glyph *ElementHolder = nullptr;

    LayoutRects Rects;
    // Shorthands used throughout.
    KVF_Rectangle &OuterRect = Rects.OuterRect, &InnerRect = Rects.InnerRect, &CornerRect = Rects.CornerRect,
                  &ColumnHeaderRect = Rects.ColumnHeaderRect, &RowHeaderRect = Rects.RowHeaderRect,
                  &RowHeaderBorderRect = Rects.RowHeaderBorderRect,
                  &ColumnHeaderBorderRect = Rects.ColumnHeaderBorderRect, &ViewportRect = Rects.ViewportRect,
                  &CellsRect = Rects.CellsRect, &EmptyRightRect = Rects.EmptyRightRect,
                  &EmptyBottomRect = Rects.EmptyBottomRect,
                  &VerticalScrollBarRect = Rects.VerticalScrollBarRect,
                  &HorizontalScrollBarRect = Rects.HorizontalScrollBarRect,
                  &VerticalScrollBarMarginRect = Rects.VerticalScrollBarMarginRect,
                  &HorizontalScrollBarMarginRect = Rects.HorizontalScrollBarMarginRect,
                  &ScrollBarCornerRect = Rects.ScrollBarCornerRect;

    bool ColumnParametersValid = false;
    bool RowParametersValid = false;
    bool LayoutRectsValid = false;
    bool ScrollParametersValid = false;
};

// The one notification by which a grid tells its owner that the user changed it: a cell's value,
// a row deleted or moved.
class KVF_GridChangeNotificationMessage : public KVF_ControlChangeNotificationMessage {
public:
    explicit KVF_GridChangeNotificationMessage(KVF_GridGlyph *grid)
        : KVF_ControlChangeNotificationMessage(grid) {}
    ~KVF_GridChangeNotificationMessage() override;
    KVF_GridGlyph *GetGrid() const { return static_cast<KVF_GridGlyph *>(GetControl()); }
};

// The four row commands and their update messages; the grid answers them for its focus row.
#define KVF_DECLARE_GRID_COMMAND(Name)                                                                       \
    class Name##CommandMessage : public KVF_StandardCommandMessage {};                                       \
    class Name##CommandUpdateMessage : public KVF_StandardCommandUpdateMessage {}

KVF_DECLARE_GRID_COMMAND(KVF_GridInsertRow);
KVF_DECLARE_GRID_COMMAND(KVF_GridDeleteRow);
KVF_DECLARE_GRID_COMMAND(KVF_GridMoveRowUp);
KVF_DECLARE_GRID_COMMAND(KVF_GridMoveRowDown);

#undef KVF_DECLARE_GRID_COMMAND
