#pragma once
// KVF_TableLayoutGlyph arranges its clients in a grid: every row is as high as its tallest cell
// asks, every column as wide as its widest cell, and the table's height and width are shared
// among them by the rows' and columns' requests. Cell margins and justifications come from four
// levels of format records over a shared default: the table, the column, the row and the cell,
// each defined member overriding the levels before it. Rows and columns can be hidden; rows can
// be swapped, moved and deleted; an optional Enter-key navigation moves the focus between rows.

#include "KVF_Glyph.h"
#include "KVF_Metrics.h"
#include "KV_Array.h"
#include "KV_Array2D.h"
#include "KV_String.h"

#include <cstdint>

class KVF_TableLayoutGlyph : public KVF_OrganizationalGlyph {
public:
    enum OptionType : uint32_t {
        // The table's own format centres the rows vertically and drops the left margin.
        CenteredRowsWithoutLeftMargin = 1,
        // Cells of hidden rows still count for the column widths.
        HiddenRowsKeepColumnWidths = 2,
    };

    // A margin member that a format record leaves to the levels below it.
    static constexpr int32_t UndefinedMargin = -9999999;
    // Where the clients of hidden cells are laid out, with no extent.
    static constexpr KVF_Coordinate HiddenCellOrigin = -20000;

    struct FormatInfoStruct {
        KVF_Rectangle::HorizontalJustificationType HorizontalJustification =
            KVF_Rectangle::HorizontalJustification_None;
        KVF_Rectangle::VerticalJustificationType VerticalJustification =
            KVF_Rectangle::VerticalJustification_None;
        int32_t TopMargin = UndefinedMargin;
        int32_t BottomMargin = UndefinedMargin;
        int32_t LeftMargin = UndefinedMargin;
        int32_t RightMargin = UndefinedMargin;

        // Copies each member of the other record that it defines.
        void AssignDefinedMembers(const FormatInfoStruct &other);
    };

    struct ColumnInfoStruct {
        FormatInfoStruct FormatInfo;
        bool Hidden = false;
    };

    struct RowInfoStruct {
        FormatInfoStruct FormatInfo;
        bool Hidden = false;
    };

    struct CellInfoStruct {
        KVF_Glyph *Client = nullptr;
        FormatInfoStruct FormatInfo;
        // Relative to the table's origin, from the last layout.
        KVF_Rectangle Rect;
    };

    KVF_TableLayoutGlyph(int32_t rows, int32_t columns, uint32_t options = 0);
    ~KVF_TableLayoutGlyph() override;

    // The record shared by all tables; filled again whenever the size metrics have changed.
    static FormatInfoStruct &AccessDefaultFormatInfo();
    FormatInfoStruct &AccessGridFormatInfo() { return GridFormatInfo; }
    FormatInfoStruct &AccessColumnFormatInfo(int32_t column);
    FormatInfoStruct &AccessRowFormatInfo(int32_t row);
    FormatInfoStruct &AccessCellFormatInfo(int32_t row, int32_t column);

    void TouchCell(int32_t row, int32_t column);
    void SetClient(int32_t row, int32_t column, KVF_Glyph *glyph);
    // A label of the text, or a column of labels for a text with line feeds; the colours are
    // both defined or both undefined.
    void SetClient(int32_t row, int32_t column, const KV_String &text, const KVF_Color &textColor,
                   const KVF_Color &backgroundColor);
    // A new row holding the glyph in its first column.
    void AddToEnd(KVF_Glyph *glyph) { SetClient(NumRows, 0, glyph); }
    void DeleteClient(int32_t row, int32_t column) { SetClient(row, column, nullptr); }
    KVF_Glyph *GetClient(int32_t row, int32_t column);
    int32_t GetNumRows() const { return NumRows; }
    int32_t GetNumColumns() const { return NumColumns; }

    FormatInfoStruct ComputeFormatInfo(int32_t row, int32_t column);
    // The cell holding the table's focus child, while the table is on the focus path.
    bool GetFocusClientRowAndColumn(int32_t &row, int32_t &column) const;
    // The first cell whose last rectangle holds the point (client coordinates).
    bool FindEnclosingCell(KVF_Point point, int32_t &row, int32_t &column) const;
    // The last layout's rectangle of a cell, relative to the table's origin.
    KVF_Rectangle GetCellRect(int32_t row, int32_t column) const;

    // A form of labels and controls: a two-column table that stacks, given less than its columns'
    // minimums together, asks for no more width than its wider column and puts each row's control
    // below its label (a label without text takes no line), both at the table's width; given
    // enough it is an ordinary table.
    void SetStacksColumnsWhenNarrow(bool stacks) { StacksWhenNarrow = stacks; }

    void SetSupportExtendedNavigationKeys(bool support) { SupportExtendedNavigationKeys = support; }
    bool GetSupportExtendedNavigationKeys() const { return SupportExtendedNavigationKeys; }

    bool GetIsRowHidden(int32_t row) const;
    bool GetIsColumnHidden(int32_t column) const;
    void SetRowHidden(int32_t row, bool hidden, bool resizeNow);
    void SetColumnHidden(int32_t column, bool hidden, bool resizeNow);

    // Children in no cell first, in their order, then the cell clients row by row.
    void SortClientGlyphs();
    void SwapRows(int32_t row1, int32_t row2, bool swapRowFormats);
    void MoveRowUp(int32_t row, bool swapRowFormats) { SwapRows(row, row - 1, swapRowFormats); }
    void MoveRowDown(int32_t row, bool swapRowFormats) { SwapRows(row, row + 1, swapRowFormats); }
    // Answers the glyph that received the focus, or null.
    KVF_Glyph *DeleteRow(int32_t row, bool moveRowFormats);

    void UpdateMyDesiredSize() override;
    void AcceptLayout() override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    // Natural, minimum and maximum length per row or column.
    struct LineSizes {
        KV_Array<KVF_Coordinate> Naturals, Minimums, Maximums;
        explicit LineSizes(int32_t n) : Naturals(n), Minimums(n), Maximums(n) {}
    };
    void ComputeRowAndColumnSizes(LineSizes &rows, LineSizes &columns);
    // Whether a layout at the width stacks the columns, and the height the stacked rows take.
    bool StacksAt(KVF_Coordinate width) const;
    KVF_Coordinate StackedHeight();
    void LayOutStacked();
    bool FindCellOf(const KVF_Glyph *client, int32_t &row, int32_t &column) const;
    // The first control in the cell's client, or the client itself; null for an empty cell.
    KVF_Glyph *FocusTargetIn(int32_t row, int32_t column);
    void MoveFocusToRow(int32_t row, int32_t column);
    void FocusDown();
    void FocusUp();

    int32_t NumRows = 0;
    int32_t NumColumns = 0;
    FormatInfoStruct GridFormatInfo;
    bool SupportExtendedNavigationKeys = false;
    bool HiddenRowsKeepWidths;
    bool StacksWhenNarrow = false;
    // The layout the request was made for, and the least width of the side-by-side columns.
    bool RequestedStacked = false;
    KVF_Coordinate SideBySideMinimum = 0;
    KV_AutosizeArray<ColumnInfoStruct> ColumnInfo;
    KV_AutosizeArray<RowInfoStruct> RowInfo;
    KV_Array2D<CellInfoStruct> Cells;
};
