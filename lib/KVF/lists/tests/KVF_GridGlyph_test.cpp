// The grid glyph's model and geometry: focus bookkeeping as rows come and go, ownership of rows
// and cell glyphs, the layout rectangles and scroll bars for a few boxes, scrolling a cell into
// view with clamping, parked cells of rows scrolled out, the size request, fitting and the
// automatic column sizing; then drawing (two-colour separators, header borders, the focus
// indicator single or double) read back from a memory bitmap, and the hit test as a table of
// points.

#include "KVF_GridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Metrics.h"
#include "KVF_ScrollBarGlyph.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using G = KVF_GridGlyph;

// A column whose header asks for a given size.
class TestColumn : public KVF_GridColumn {
public:
    explicit TestColumn(KVF_Point header = {30, 15}) : Header(header) {}
    KVF_Point GetHeaderNaturalSize() const override { return Header; }
    KVF_Point Header;
};

// A cell glyph with a fixed request.
class CellGlyph : public KVF_ControlGlyph {
public:
    explicit CellGlyph(KVF_Point natural = {30, 15}) : Natural(natural) {}
    ~CellGlyph() override { ++Deleted; }
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(Natural.x, Natural.x / 2, Natural.x * 4);
        DesiredSize.SetVertical(Natural.y, Natural.y, Natural.y);
    }
    KVF_Point Natural;
    static inline int Deleted = 0;
};

// The rectangle a parked cell is moved to.
const KVF_Rectangle Parked(KVF_InvalidOrigin, KVF_InvalidOrigin, 1, 1);

// A row named by a number, with optional cell glyphs; visible cells are laid out, the others
// parked out of sight.
class TestRow : public KVF_GridRow {
public:
    TestRow(int id, std::vector<KVF_Glyph *> cells = {}, KVF_Point header = {30, 15})
        : Id(id), Cells(std::move(cells)), Header(header) {}
    ~TestRow() override { ++Deleted; }
    KVF_Point GetHeaderNaturalSize() const override { return Header; }
    KVF_Glyph *GetElementGlyphIfItExists(int32_t column) const override {
        return column >= 0 && size_t(column) < Cells.size() ? Cells[size_t(column)] : nullptr;
    }
    void PositionElement(int32_t column, const KVF_Rectangle &cell, KVF_GridGlyph *grid,
                         bool visible) override {
        if (KVF_Glyph *g = GetElementGlyphIfItExists(column))
            grid->LayoutGridElementGlyph(g, visible ? cell : Parked);
    }
    int Id;
    std::vector<KVF_Glyph *> Cells;
    KVF_Point Header;
    static inline int Deleted = 0;
};

// A grid that makes its own rows (numbered from 100), with an optional model row.
class TestGrid : public KVF_GridGlyph {
public:
    bool CanAddRowToSelf() const override { return true; }
    void AddRow(AddRowLocationType location, int32_t index) override {
        KVF_GridGlyph::AddRow(new TestRow(NextId++), location, index);
    }
    using KVF_GridGlyph::AddRow;
    KVF_GridRow *GetModelRow() override { return Model.get(); }
    KVF_Point Cust_GetCellSeparatorThickness() const override {
        return Separator.x < 0 ? KVF_GridGlyph::Cust_GetCellSeparatorThickness() : Separator;
    }
    KVF_Point Cust_GetHeaderBorderThickness() const override {
        if (HeaderBorder.x >= 0)
            return HeaderBorder;
        return Separator.x < 0 ? KVF_GridGlyph::Cust_GetHeaderBorderThickness() : Separator;
    }
    bool Cust_ShowFocusIndicatorOverride() const override { return ShowIndicatorAlways; }

    std::unique_ptr<TestRow> Model;
    KVF_Point Separator{-1, -1};
    KVF_Point HeaderBorder{-1, -1};
    bool ShowIndicatorAlways = false;
    int NextId = 100;
};

int IdOf(const KVF_GridRow *row) {
    return row ? static_cast<const TestRow *>(row)->Id : -1;
}

std::vector<int> RowIds(const G &grid) {
    std::vector<int> ids;
    for (int32_t i = 0; i < grid.GetNumRows(); ++i)
        ids.push_back(IdOf(grid.GetRow(i)));
    return ids;
}

// A grid of `columns` columns and rows numbered 0, 1, ..., placed in a root at (0, 0) with the
// given size.
struct Placed {
    FocusRoot Root;
    TestGrid *Grid = new TestGrid;
    Placed(int columns, int rows, KVF_Point size = {200, 150}, bool cells = false, bool place = true) {
        EnsureFrameworkInitialized();
        for (int c = 0; c < columns; ++c)
            Grid->AddColumn(new TestColumn, G::AtEnd, 0);
        for (int r = 0; r < rows; ++r)
            AddRow(r, cells);
        Root.AddChild(Grid);
        if (place)
            Place(size);
    }
    void AddRow(int id, bool cells) {
        std::vector<KVF_Glyph *> glyphs;
        if (cells)
            for (int c = 0; c < Grid->GetNumColumns(); ++c) {
                glyphs.push_back(new CellGlyph);
                Grid->AddGridElementGlyph(glyphs.back());
            }
        Grid->AddRow(new TestRow(id, glyphs), G::AtEnd, 0);
    }
    void Place(KVF_Point size) {
        Grid->UpdateDesiredSize();
        Root.LayoutChild(Grid, KVF_Rectangle(KVF_Point(0, 0), size));
        Grid->InsureAllParametersCalculated();
    }
};

TEST(KVF_GridGlyph, ConstructionChildrenAndAnEmptyGridHasNoFocusCell) {
    EnsureFrameworkInitialized();
    TestGrid grid;
    EXPECT_EQ(grid.GetFirstChild(), grid.GetElementHolder());
    EXPECT_EQ(grid.GetNextChild(grid.GetElementHolder()),
              static_cast<KVF_Glyph *>(grid.GetHorizontalScrollBar()));
    EXPECT_EQ(grid.GetLastChild(), static_cast<KVF_Glyph *>(grid.GetVerticalScrollBar()));
    EXPECT_TRUE(grid.IsAutoSized());
    EXPECT_TRUE(grid.IsFocusable());
    EXPECT_EQ(grid.GetBorder(), KVF_Canvas::Border_Sunken);
    EXPECT_EQ(grid.GetVerticalScrollBar()->GetDocumentSize(), 1);
    EXPECT_EQ(grid.GetRowHeaderWidth(), -1);
    EXPECT_EQ(grid.GetColumnHeaderHeight(), -1);

    grid.AddColumn(new TestColumn, G::AtEnd, 0);
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.GetFocusRow(), nullptr);
    EXPECT_EQ(grid.GetFocusRowIndex(), -1);
    EXPECT_EQ(grid.GetFocusCellIfItExists(), nullptr);
    EXPECT_EQ(grid.GetFocusColumnIndex(), 0);

    // Clearing parks the focus outside an empty grid again.
    grid.AddRow(new TestRow(1), G::AtEnd, 0);
    EXPECT_EQ(grid.GetFocusRowIndex(), 0);
    grid.ClearRows();
    EXPECT_EQ(grid.GetFocusRowIndex(), -1);
    EXPECT_EQ(grid.GetFocusRow(), nullptr);
}

TEST(KVF_GridGlyph, FocusRowFollowsInsertionsAndRemovals) {
    // Each case starts from rows 0, 1, 2, 3 with the focus on row `focus`.
    struct Case {
        const char *what;
        int focus;
        std::function<void(TestGrid &)> change;
        std::vector<int> rows;
        int focusId;
    } cases[] = {
        {"before the focus: the new row takes the focus index",
         1,
         [](TestGrid &g) { g.AddRow(new TestRow(9), G::BeforeFocus, 0); },
         {0, 9, 1, 2, 3},
         9},
        {"after the focus: the old focus row stays",
         1,
         [](TestGrid &g) { g.AddRow(new TestRow(9), G::AfterFocus, 0); },
         {0, 1, 9, 2, 3},
         1},
        {"at the beginning: the focus index stays",
         1,
         [](TestGrid &g) { g.AddRow(new TestRow(9), G::AtBeginning, 0); },
         {9, 0, 1, 2, 3},
         0},
        {"at an index", 3, [](TestGrid &g) { g.AddRow(new TestRow(9), G::AtIndex, 2); }, {0, 1, 9, 2, 3}, 2},
        {"insert command in the middle focuses the new row",
         1,
         [](TestGrid &g) { g.StandardAddRow(); },
         {0, 1, 100, 2, 3},
         100},
        {"insert command on the last row appends and focuses",
         3,
         [](TestGrid &g) { g.StandardAddRow(); },
         {0, 1, 2, 3, 100},
         100},
        {"removing the focus row elsewhere focuses the next",
         1,
         [](TestGrid &g) { g.RemoveFocusRow(); },
         {0, 2, 3},
         2},
        {"removing the last focus row focuses the new last",
         3,
         [](TestGrid &g) { g.RemoveFocusRow(); },
         {0, 1, 2},
         2},
        {"removing a row above keeps the focus row", 2, [](TestGrid &g) { g.RemoveRow(0); }, {1, 2, 3}, 2},
        {"removing a row below keeps the focus row", 1, [](TestGrid &g) { g.RemoveRow(3); }, {0, 1, 2}, 1},
        {"move up", 2, [](TestGrid &g) { g.MoveFocusRow(G::FocusRowUp); }, {0, 2, 1, 3}, 2},
        {"move down", 2, [](TestGrid &g) { g.MoveFocusRow(G::FocusRowDown); }, {0, 1, 3, 2}, 2},
        {"first row up stays", 0, [](TestGrid &g) { g.MoveFocusRow(G::FocusRowUp); }, {0, 1, 2, 3}, 0},
        {"last row down stays", 3, [](TestGrid &g) { g.MoveFocusRow(G::FocusRowDown); }, {0, 1, 2, 3}, 3},
    };
    for (const Case &c : cases) {
        Placed p(2, 4);
        p.Grid->SetFocusCell(c.focus, 1, false);
        c.change(*p.Grid);
        EXPECT_EQ(RowIds(*p.Grid), c.rows) << c.what;
        EXPECT_EQ(IdOf(p.Grid->GetFocusRow()), c.focusId) << c.what;
        EXPECT_EQ(p.Grid->GetFocusColumnIndex(), 1) << c.what;
    }
}

TEST(KVF_GridGlyph, InsertCommandOnAnEmptyGridAddsRowZeroAndListsGrowPastSixteen) {
    Placed p(1, 0);
    p.Grid->StandardAddRow();
    EXPECT_EQ(p.Grid->GetFocusRowIndex(), 0);
    EXPECT_EQ(IdOf(p.Grid->GetFocusRow()), 100);
    for (int i = 1; i < 40; ++i)
        p.Grid->AddRow(new TestRow(i), G::AtBeginning, 0);
    EXPECT_EQ(p.Grid->GetNumRows(), 40);
    EXPECT_EQ(IdOf(p.Grid->GetRow(0)), 39);
    EXPECT_EQ(IdOf(p.Grid->GetRow(39)), 100);
    EXPECT_EQ(p.Grid->GetFocusRowIndex(), 0);
    // Columns added later never move the focus column.
    p.Grid->AddColumn(new TestColumn, G::AtBeginning, 0);
    EXPECT_EQ(p.Grid->GetFocusColumnIndex(), 0);
}

TEST(KVF_GridGlyph, RemovalDeletesCellGlyphsAndOwnedRowsAndEndsEditingFirst) {
    for (bool owns : {true, false}) {
        Placed p(2, 3, {200, 150}, true);
        p.Grid->SetOwnsRows(owns);
        std::vector<KVF_GridRow *> rows{p.Grid->GetRow(0), p.Grid->GetRow(1), p.Grid->GetRow(2)};
        auto *first = static_cast<TestRow *>(rows[0]);
        auto *second = static_cast<TestRow *>(rows[1]);
        // The cell of the focus row is being edited when its row goes.
        p.Grid->SetFocusCell(0, 1, false);
        ASSERT_TRUE(first->Cells[1]->PutOnFocusPath());
        const int cellsBefore = CellGlyph::Deleted, rowsBefore = TestRow::Deleted;
        p.Grid->RemoveFocusRow();
        EXPECT_EQ(CellGlyph::Deleted - cellsBefore, 2) << owns;
        EXPECT_EQ(TestRow::Deleted - rowsBefore, owns ? 1 : 0) << owns;
        EXPECT_EQ(p.Grid->GetElementHolder()->GetFocusChild(), nullptr);
        EXPECT_EQ(p.Grid->GetElementHolder()->CountNumberOfDirectChildren(), 4);
        EXPECT_EQ(p.Grid->GetFocusRow(), second);

        ASSERT_TRUE(second->Cells[0]->PutOnFocusPath());
        p.Grid->ClearRows();
        EXPECT_EQ(CellGlyph::Deleted - cellsBefore, 6) << owns;
        EXPECT_EQ(TestRow::Deleted - rowsBefore, owns ? 3 : 0) << owns;
        EXPECT_EQ(p.Grid->GetElementHolder()->GetFirstChild(), nullptr);
        EXPECT_EQ(p.Grid->GetFocusChild(), nullptr);
        // Rows the grid does not own stay the caller's.
        if (!owns)
            for (KVF_GridRow *row : rows)
                delete row;
    }
}

TEST(KVF_GridGlyph, FocusCellChangeEndsEditingAndMovedRowsCarryTheirGlyphs) {
    Placed p(2, 3, {200, 150}, true);
    KVF_Glyph *cell = p.Grid->GetFocusCellIfItExists();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->PutOnFocusPath());
    p.Grid->SetFocusCell(0, 0, true);
    EXPECT_TRUE(cell->IsOnFocusPath()) << "the same cell keeps editing";
    p.Grid->SetFocusCell(0, 1, true);
    EXPECT_FALSE(cell->IsOnFocusPath());

    KVF_Glyph *moved = p.Grid->GetRow(0)->GetElementGlyphIfItExists(1);
    p.Grid->MoveFocusRow(G::FocusRowDown);
    EXPECT_EQ(p.Grid->GetFocusCellIfItExists(), moved);
    EXPECT_EQ(p.Grid->GetFocusRowIndex(), 1);
    // The glyph was laid out at its row's new place: second row, second column.
    EXPECT_EQ(moved->GetBoundingBox(), KVF_Rectangle(66, 36, 30, 15));
}

TEST(KVF_GridGlyph, AssertionsOfBadIndicesAndLocations) {
    Placed p(2, 2);
    // Rows and columns the grid refused stay the caller's.
    auto refusedRow = std::make_unique<TestRow>(9);
    auto refusedColumn = std::make_unique<TestColumn>();
    struct Case {
        std::function<void()> f;
        const char *text;
    } cases[] = {
        {[&] { p.Grid->AddRow(refusedRow.get(), G::AtIndex, 3); }, "LocationIndex <= NumRows"},
        {[&] { p.Grid->AddColumn(refusedColumn.get(), G::AtIndex, 5); }, "LocationIndex <= NumColumns"},
        {[&] { p.Grid->RemoveRow(2); }, "0 <= RowIndex and RowIndex < NumRows"},
        {[&] { p.Grid->SetFocusCell(2, 0, false); }, "aFocusRowIndex >= 0 and aFocusRowIndex < NumRows"},
        {[&] { p.Grid->SetFocusCell(0, -1, false); },
         "aFocusColumnIndex >= 0 and aFocusColumnIndex < NumColumns"},
        {[&] { p.Grid->ScrollToShowCell(5, 0); }, "aRowIndex >= 0 and aRowIndex < NumRows"},
        {[&] { p.Grid->SetRowHeaderWidth(-1); }, "NewRowHeaderWidth >= 0"},
        {[&] { p.Grid->SetColumnHeaderHeight(-3); }, "NewColumnHeaderHeight >= 0"},
        {[&] { p.Grid->SetColumnWidth(2, 10); }, "ColumnIndex >= 0 and ColumnIndex < NumColumns"},
        {[&] { p.Grid->SetColumnWidth(0, -1); }, "NewColumnWidth >= 0"},
        {[&] { p.Grid->GetRowHeight(-1); }, "RowIndex >= 0 and RowIndex < NumRows"},
        {[&] { p.Grid->SetRowHeight(0, -2); }, "NewRowHeight >= 0"},
        {[&] { p.Grid->GetRow(2); }, "RowIndex < NumRows"},
        {[&] { p.Grid->GetColumn(2); }, "ColumnIndex < NumColumns"},
        {[&] { p.Grid->KVF_GridGlyph::AddRow(G::AtEnd, 0); }, "false"},
    };
    for (const Case &c : cases)
        EXPECT_NE(ReportedAssertions(c.f).find(c.text), std::string::npos) << c.text;
    // Nothing was changed by a refused call.
    EXPECT_EQ(RowIds(*p.Grid), (std::vector<int>{0, 1}));
    EXPECT_EQ(p.Grid->GetColumnWidth(0), 30);
    EXPECT_EQ(p.Grid->GetRowHeaderWidth(), 30);
}

std::string Describe(const KVF_Rectangle &r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + ")";
}

TEST(KVF_GridGlyph, LayoutRectanglesForBoxesWithAndWithoutBars) {
    using R = KVF_Rectangle;
    const R none(0, 0, 0, 0);
    // Two columns of 30 and three rows of 15 with 2-pixel separators and header borders, a
    // 2-pixel sunken border, 14-pixel bars with 4-pixel margins.
    struct Case {
        const char *what;
        KVF_Point size;
        bool showHeaders;
        G::LayoutRects expected;
    } cases[] = {
        {"everything fits",
         {200, 150},
         true,
         {R(0, 0, 200, 150), R(2, 2, 196, 146), R(2, 2, 32, 17), R(34, 2, 164, 15), R(2, 19, 30, 129),
          R(32, 17, 2, 131), R(34, 17, 164, 2), R(34, 19, 164, 129), R(34, 19, 62, 49), R(96, 2, 102, 146),
          R(2, 68, 94, 80), none, none, none, none, none}},
        {"both bars",
         {80, 60},
         true,
         {R(0, 0, 62, 42), R(2, 2, 58, 38), R(2, 2, 32, 17), R(34, 2, 26, 15), R(2, 19, 30, 21),
          R(32, 17, 2, 23), R(34, 17, 26, 2), R(34, 19, 26, 21), R(34, 19, 26, 21), R(96, 2, 0, 38),
          R(2, 68, 58, 0), R(66, 0, 14, 42), R(0, 46, 62, 14), R(62, 0, 4, 42), R(0, 42, 62, 4),
          R(62, 42, 18, 18)}},
        {"headers hidden",
         {200, 150},
         false,
         {R(0, 0, 200, 150), R(2, 2, 196, 146), R(2, 2, 0, 0), R(2, 2, 196, 0), R(2, 2, 0, 146),
          R(2, 2, 0, 146), R(2, 2, 196, 0), R(2, 2, 196, 146), R(2, 2, 62, 49), R(64, 2, 134, 146),
          R(2, 51, 62, 97), none, none, none, none, none}},
    };
    for (const Case &c : cases) {
        Placed p(2, 3);
        p.Grid->SetShowRowHeader(c.showHeaders);
        p.Grid->SetShowColumnHeader(c.showHeaders);
        p.Place(c.size);
        const G::LayoutRects &got = p.Grid->GetLayoutRects();
        const R *g = &got.OuterRect, *e = &c.expected.OuterRect;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Describe(g[i]), Describe(e[i])) << c.what << " rectangle " << i;
        EXPECT_EQ(p.Grid->Util_IsVerticalScrollBarVisible(), c.expected.VerticalScrollBarRect.width > 0);
        EXPECT_EQ(p.Grid->GetHorizontalScrollBar()->GetBoundingBox(), c.expected.HorizontalScrollBarRect);
        EXPECT_EQ(p.Grid->GetElementHolder()->GetBoundingBox(), c.expected.CellsRect) << c.what;
    }
}

TEST(KVF_GridGlyph, ScrollingIntoViewAddsBothAdjustmentsAndClamps) {
    Placed p(2, 3);
    p.Grid->SetRowHeight(1, 500);
    p.Grid->InsureAllParametersCalculated();
    auto *bar = p.Grid->GetVerticalScrollBar();
    ASSERT_TRUE(p.Grid->Util_IsVerticalScrollBarVisible());
    EXPECT_FALSE(p.Grid->Util_IsHorizontalScrollBarVisible());
    // Rows 15 + 500 + 15 with two separators; the view is 129 high; lines of 16.
    EXPECT_EQ(bar->GetDocumentSize(), 534);
    EXPECT_EQ(bar->GetPageSize(), 129);
    EXPECT_EQ(bar->GetLineSize(), 16);

    struct Step {
        KVF_Rectangle area;
        int32_t offsetBeforeClamp, offset;
    } steps[] = {
        // Taller than the view and reaching past both ends: +152 for the bottom, -119 for the top.
        {{34, -100, 30, 400}, 33, 33},
        // Far below: the offset is clamped to document - page.
        {{34, 600, 30, 10}, 33 + 600 + 10 - 148, 405},
        // Inside the view: nothing moves.
        {{34, 40, 30, 10}, 405, 405},
        // Above: back up by the distance to the top.
        {{34, -5, 30, 10}, 405 - 24, 381},
    };
    for (const Step &s : steps) {
        p.Grid->Util_ScrollToShowArea(s.area);
        EXPECT_EQ(p.Grid->GetVerticalScrollOffset(), s.offsetBeforeClamp) << Describe(s.area);
        p.Grid->InsureAllParametersCalculated();
        EXPECT_EQ(p.Grid->GetVerticalScrollOffset(), s.offset) << Describe(s.area);
        EXPECT_EQ(bar->GetSliderPosition(), s.offset);
        EXPECT_EQ(p.Grid->GetRow(0)->Position.y, 19 - s.offset);
    }
    // The columns fit, so a horizontal request is undone by the calculation.
    p.Grid->Util_ScrollToShowArea({300, 40, 30, 10});
    // The view ends at 180, left of the vertical bar.
    EXPECT_EQ(p.Grid->GetHorizontalScrollOffset(), 300 + 30 - 180);
    p.Grid->InsureAllParametersCalculated();
    EXPECT_EQ(p.Grid->GetHorizontalScrollOffset(), 0);
}

TEST(KVF_GridGlyph, RowsScrolledOutKeepParkedGlyphsAndComeBackLaidOut) {
    Placed p(2, 30, {200, 150}, true);
    // 17 pixels a row: rows 0 to 7 begin inside the 129-pixel view.
    EXPECT_EQ(p.Grid->GetFirstVisibleRowIndex(), 0);
    EXPECT_EQ(p.Grid->GetLastVisibleRowIndex(), 7);
    KVF_Glyph *top = p.Grid->GetRow(0)->GetElementGlyphIfItExists(0);
    KVF_Glyph *far = p.Grid->GetRow(20)->GetElementGlyphIfItExists(1);
    EXPECT_EQ(top->GetBoundingBox(), KVF_Rectangle(34, 19, 30, 15));
    EXPECT_EQ(far->GetBoundingBox(), Parked);

    p.Grid->SetFocusCell(20, 1, true);
    p.Grid->InsureAllParametersCalculated();
    // Row 20 ends at 19 + 20 * 17 + 15 = 374, so the offset is 374 - 148.
    EXPECT_EQ(p.Grid->GetVerticalScrollOffset(), 226);
    EXPECT_EQ(p.Grid->GetFirstVisibleRowIndex(), 13);
    EXPECT_EQ(p.Grid->GetLastVisibleRowIndex(), 20);
    EXPECT_EQ(far->GetBoundingBox(), KVF_Rectangle(66, 19 + 20 * 17 - 226, 30, 15));
    EXPECT_EQ(top->GetParent(), p.Grid->GetElementHolder());
    EXPECT_EQ(top->GetBoundingBox(), Parked);

    p.Grid->SetFocusCell(0, 0, true);
    p.Grid->InsureAllParametersCalculated();
    EXPECT_EQ(p.Grid->GetVerticalScrollOffset(), 0);
    EXPECT_EQ(top->GetBoundingBox(), KVF_Rectangle(34, 19, 30, 15));
}

TEST(KVF_GridGlyph, SizeRequest) {
    // Fixed part: border 2 + 2, header border 2, bars 14 + 4, row header 30 / column header 15.
    struct Case {
        const char *what;
        bool exact;
        int32_t minRows;
        bool model;
        KVF_Point natural, minimum, maximum;
    } cases[] = {
        {"ten model rows asked for",
         false,
         10,
         true,
         {4 + 2 + 18 + 30 + 62, 4 + 2 + 18 + 15 + 10 * 20 + 9 * 2},
         {4 + 2 + 18 + 30 + 30, 4 + 2 + 18 + 15 + 20},
         {0x20000000, 0x20000000}},
        {"no rows wanted: the rows alone",
         false,
         0,
         true,
         {116, 39 + 49},
         {84, 39 + 20},
         {0x20000000, 0x20000000}},
        {"without a model row", false, 10, false, {116, 39 + 49}, {84, 39 + 15}, {0x20000000, 0x20000000}},
        {"exact: rigid, no bars", true, 10, true, {98, 70}, {98, 70}, {98, 70}},
    };
    for (const Case &c : cases) {
        Placed p(2, 3);
        if (c.model)
            p.Grid->Model = std::make_unique<TestRow>(-1, std::vector<KVF_Glyph *>{}, KVF_Point(40, 20));
        p.Grid->SetRequestExactSize(c.exact);
        p.Grid->SetMinNumRowsToDesireSpaceFor(c.minRows);
        p.Grid->UpdateDesiredSize();
        const auto &r = p.Grid->GetDesiredSize();
        EXPECT_EQ(r.GetNatural(), c.natural) << c.what;
        EXPECT_EQ(r.GetMinimum(), c.minimum) << c.what;
        EXPECT_EQ(r.GetMaximum(), c.maximum) << c.what;
    }
    // A fixed-size grid keeps the request its owner set.
    Placed p(2, 3);
    p.Grid->SetDesiredSize({77, 66}, {10, 10}, {500, 500});
    p.Grid->UpdateDesiredSize();
    EXPECT_EQ(p.Grid->GetDesiredSize().GetNatural(), KVF_Point(77, 66));
}

TEST(KVF_GridGlyph, HeaderSizesFittingAndBestRowHeaderWidth) {
    Placed p(2, 0, {200, 150}, false, false);
    for (int r = 0; r < 2; ++r) {
        std::vector<KVF_Glyph *> cells{new CellGlyph({50 + 10 * r, 12}), new CellGlyph({20, 40 - 15 * r})};
        for (KVF_Glyph *g : cells)
            p.Grid->AddGridElementGlyph(g);
        p.Grid->AddRow(new TestRow(r, cells, {25 + 20 * r, 18}), G::AtEnd, 0);
    }
    p.Grid->Model =
        std::make_unique<TestRow>(-1, std::vector<KVF_Glyph *>{new CellGlyph({90, 10})}, KVF_Point(70, 10));
    p.Grid->Model->Cells[0]->UpdateDesiredSize();
    p.Place({200, 150});
    // The row header width starts at the widest header; later header changes are not followed.
    EXPECT_EQ(p.Grid->GetRowHeaderWidth(), 45);

    struct Fit {
        G::FitType type;
        int32_t width0, width1, height0, height1;
    } fits[] = {
        {G::FitHeader, 30, 30, 18, 18},
        // Contents: the widest cell of the column, the model row's included (90); heights from
        // the row's cells alone.
        {G::FitContents, 90, 20, 40, 25},
        {G::FitHeaderAndContents, 90, 30, 40, 25},
    };
    for (const Fit &f : fits) {
        p.Grid->FitAllColumnWidthsAndRowHeights(f.type);
        EXPECT_EQ(p.Grid->GetColumnWidth(0), f.width0) << f.type;
        EXPECT_EQ(p.Grid->GetColumnWidth(1), f.width1) << f.type;
        EXPECT_EQ(p.Grid->GetRowHeight(0), f.height0) << f.type;
        EXPECT_EQ(p.Grid->GetRowHeight(1), f.height1) << f.type;
    }
    // Best row header width: the widest header of the rows and the model row, limited to a
    // fraction of the grid's width once the grid is wider than 32 pixels.
    EXPECT_EQ(p.Grid->Util_ComputeBestRowHeaderWidth(0.5), 70);
    EXPECT_EQ(p.Grid->Util_ComputeBestRowHeaderWidth(0.2), 40);
    p.Place({32, 150});
    EXPECT_EQ(p.Grid->Util_ComputeBestRowHeaderWidth(0.01), 70);
    p.Place({33, 150});
    EXPECT_EQ(p.Grid->Util_ComputeBestRowHeaderWidth(0.1), 3);
    p.Grid->FitRowHeaderWidth(0.1);
    EXPECT_EQ(p.Grid->GetRowHeaderWidth(), 3);
    p.Grid->SetShowRowHeader(false);
    p.Grid->FitRowHeaderWidth(0.5);
    EXPECT_EQ(p.Grid->GetRowHeaderWidth(), 0);
    for (KVF_Glyph *g : p.Grid->Model->Cells)
        delete g;
}

// Header widths set while a header is hidden give way to 0 at the next calculation.
TEST(KVF_GridGlyph, HiddenHeadersMeasureZero) {
    Placed p(2, 2);
    p.Grid->SetShowColumnHeader(false);
    p.Grid->SetColumnHeaderHeight(40);
    p.Grid->SetShowRowHeader(false);
    p.Grid->SetRowHeaderWidth(50);
    p.Grid->InsureAllParametersCalculated();
    EXPECT_EQ(p.Grid->GetColumnHeaderHeight(), 0);
    EXPECT_EQ(p.Grid->GetRowHeaderWidth(), 0);
    EXPECT_EQ(p.Grid->GetColumn(0)->Size.y, 0);
    EXPECT_EQ(p.Grid->GetRow(1)->Size.x, 0);
    EXPECT_EQ(p.Grid->Util_GetHeaderBorderThicknessToUse(), KVF_Point(0, 0));
}

// A model row whose cells share the width: natural 40 each, at least 20, at most 160.
std::unique_ptr<TestRow> SharingModel(int columns) {
    std::vector<KVF_Glyph *> cells;
    for (int c = 0; c < columns; ++c) {
        cells.push_back(new CellGlyph({40, 15}));
        cells.back()->UpdateDesiredSize();
    }
    return std::make_unique<TestRow>(-1, cells, KVF_Point(30, 15));
}

TEST(KVF_GridGlyph, AutomaticColumnSizingSettlesAndRunsAgainOnlyWhenItsInputsChange) {
    Placed p(3, 2);
    p.Grid->Model = SharingModel(3);
    p.Grid->SetAutoUpdateColumnWidthsMethod(G::IntelligentAutoUpdate);
    EXPECT_FALSE(p.Grid->GetCanResizeColumnWidthsByDragging());
    EXPECT_FALSE(p.Grid->GetCanResizeRowHeaderWidthByDragging());
    DebugLogCapture log;
    p.Grid->AutoUpdateColumnWidths();
    // The row header and the three columns fill the inner width with 2-pixel gaps between them.
    const int32_t inner = p.Grid->GetLayoutRects().InnerRect.width;
    int32_t sum = p.Grid->GetRowHeaderWidth();
    for (int c = 0; c < 3; ++c)
        sum += p.Grid->GetColumnWidth(c);
    EXPECT_EQ(sum + 3 * 2, inner);
    EXPECT_EQ(p.Grid->GetLayoutRects().EmptyRightRect.width, 0);
    EXPECT_EQ(log.Text().find("Exceeded"), std::string::npos);

    // Same inputs: the widths the user or program sets stay.
    p.Grid->SetColumnWidth(0, 10);
    p.Grid->AutoUpdateColumnWidths();
    EXPECT_EQ(p.Grid->GetColumnWidth(0), 10);
    // A new row changes the digest, and the columns are shared out again.
    p.AddRow(7, false);
    p.Grid->AutoUpdateColumnWidths();
    EXPECT_GT(p.Grid->GetColumnWidth(0), 10);
    for (KVF_Glyph *g : p.Grid->Model->Cells)
        delete g;
}

// A grid whose scroll bar margin changes at every layout, so the viewport never settles.
class RestlessGrid : public TestGrid {
public:
    KVF_Point Cust_GetScrollBarMarginThickness() const override { return KVF_Point(++Calls % 2 ? 4 : 30, 4); }
    mutable int32_t Calls = 0;
};

TEST(KVF_GridGlyph, AutomaticColumnSizingGivesUpAfterSixPasses) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *grid = new RestlessGrid;
    for (int c = 0; c < 2; ++c)
        grid->AddColumn(new TestColumn, G::AtEnd, 0);
    for (int r = 0; r < 30; ++r)
        grid->AddRow(new TestRow(r), G::AtEnd, 0);
    grid->Model = SharingModel(2);
    grid->SetAutoUpdateColumnWidthsMethod(G::IntelligentAutoUpdate);
    grid->SetShowRowHeader(false);
    root.AddChild(grid);
    grid->UpdateDesiredSize();
    root.LayoutChild(grid, KVF_Rectangle(0, 0, 200, 150));
    DebugLogCapture log;
    const int32_t layoutsBefore = grid->Calls;
    grid->AutoUpdateColumnWidths();
    // One layout calculation a pass.
    EXPECT_EQ(grid->Calls - layoutsBefore, 6);
    EXPECT_NE(log.Text().find("Exceeded max iterations autosizing columns"), std::string::npos);
    // The widths of the last pass are kept: they fill the viewport as it was then.
    EXPECT_GT(grid->GetColumnWidth(0), 30);
    for (KVF_Glyph *g : grid->Model->Cells)
        delete g;
}

TEST(KVF_GridGlyph, IntelligentSizingNeedsAModelRowAndRoom) {
    for (int32_t width : {0, 1, 200}) {
        Placed p(2, 2, {width, 150});
        const bool model = width != 200;
        if (model)
            p.Grid->Model = SharingModel(2);
        p.Grid->SetShowRowHeader(false);
        p.Place({width, 150});
        p.Grid->IntelligentlySizeColumnWidths();
        EXPECT_EQ(p.Grid->GetColumnWidth(0), 30) << width;
        EXPECT_EQ(p.Grid->GetColumnWidth(1), 30) << width;
        if (model)
            for (KVF_Glyph *g : p.Grid->Model->Cells)
                delete g;
    }
}

// ---- drawing ----------------------------------------------------------------------------------

const KVR_Color Shadow(0x80, 0x80, 0x80), Light(0xE0, 0xE0, 0xE0), Dark(0, 0, 0), Face(0xC0, 0xC0, 0xC0),
    White(0xFF, 0xFF, 0xFF);

TEST(KVF_GridGlyph, SeparatorsHeaderBordersAndEmptyAreas) {
    // Columns at 34 and 66 (30 wide), rows at 19, 36 and 53 (15 high), with 2-pixel separators.
    Placed p(2, 3);
    EXPECT_EQ(KVF_GetColorMetric(KVF_ColorMetric_3DShadow), Shadow);
    EXPECT_EQ(KVF_GetColorMetric(KVF_ColorMetric_3DLight), Light);
    BitmapCanvas b(200, 150);
    p.Grid->Draw(b.Canvas);
    struct Pixel {
        int x, y;
        KVR_Color color;
        const char *what;
    } pixels[] = {
        {64, 10, Shadow, "column separator, first colour, in the header"},
        {65, 10, Light, "column separator, second colour, in the header"},
        {64, 25, Shadow, "column separator through the cells"},
        {65, 69, Light, "column separator down to the last row's separator"},
        {64, 70, Face, "below the rows: empty bottom area"},
        {96, 40, Shadow, "last column's separator"},
        {10, 34, Shadow, "row separator, first colour, in the row header"},
        {10, 35, Light, "row separator, second colour"},
        {97, 35, Light, "row separator reaches across the last column separator"},
        {98, 35, Face, "right of the columns: empty right area"},
        {32, 60, Dark, "row header border"},
        {33, 100, Dark, "row header border down the whole height"},
        {50, 17, Dark, "column header border"},
        {150, 18, Dark, "column header border across the whole width"},
        {20, 17, Dark, "bottom of the corner"},
        {32, 5, Dark, "right of the corner"},
        {10, 5, Face, "corner"},
        {50, 10, Face, "column header"},
        {10, 25, Face, "row header"},
        {50, 25, White, "cells are left to their glyphs"},
    };
    for (const Pixel &px : pixels)
        EXPECT_EQ(b.At(px.x, px.y), px.color) << px.what;
    // The sunken border around the outer rectangle.
    EXPECT_NE(b.At(0, 75), Face);
    EXPECT_NE(b.At(199, 75), Face);
}

TEST(KVF_GridGlyph, OnePixelSeparatorsTakeTheSecondColourWhole) {
    Placed p(2, 3);
    p.Grid->Separator = KVF_Point(1, 1);
    p.Grid->SetShowRowHeader(true);
    p.Place({200, 150});
    BitmapCanvas b(200, 150);
    p.Grid->Draw(b.Canvas);
    // Row header 30 + border 1: column 0 at 33..62, separator at 63, column 1 from 64.
    EXPECT_EQ(b.At(63, 10), Light);
    EXPECT_EQ(b.At(62, 10), Face);
    EXPECT_EQ(b.At(64, 10), Face);
    // Column header 15 + border 1: row 0 at 18..32, separator at 33.
    EXPECT_EQ(b.At(10, 33), Light);
    EXPECT_EQ(b.At(10, 32), Face);
    EXPECT_EQ(b.At(32, 40), Dark);
    EXPECT_EQ(b.At(31, 40), Face);
    EXPECT_EQ(b.At(50, 17), Dark);
    EXPECT_EQ(b.At(50, 16), Face);
}

TEST(KVF_GridGlyph, SeparatorsWithoutRowsOrColumnsAndUnderTheRowHeaders) {
    {
        // Without rows the row header width is 0: column 0 at 4..33, its separator at 34.
        Placed p(2, 0);
        BitmapCanvas b(200, 150);
        p.Grid->Draw(b.Canvas);
        EXPECT_EQ(b.At(34, 10), Shadow);
        EXPECT_EQ(b.At(34, 25), Face) << "without rows only as tall as the header row";
    }
    {
        // Without columns the column header height is 0: row 0 at 4..18, its separator at 19.
        Placed p(0, 3);
        BitmapCanvas b(200, 150);
        p.Grid->Draw(b.Canvas);
        EXPECT_EQ(b.At(10, 19), Shadow);
        EXPECT_EQ(b.At(40, 19), Face) << "without columns only as wide as the row headers";
    }
    {
        // 4-pixel separators and no header border: the row header border and the column
        // headers both begin at 32. Scrolled by 32, column 0 ends at 30: the first strip of its
        // separator (30..31) lies under the row headers and is not drawn, the second (32..33) is.
        Placed p(8, 3, {120, 150}, false, false);
        p.Grid->Separator = KVF_Point(4, 4);
        p.Grid->HeaderBorder = KVF_Point(0, 0);
        p.Place({120, 150});
        p.Grid->Util_ScrollToShowArea({120, 19, 30, 15});
        p.Grid->InsureAllParametersCalculated();
        ASSERT_EQ(p.Grid->GetHorizontalScrollOffset(), 32);
        ASSERT_EQ(p.Grid->GetFirstVisibleColumnIndex(), 0);
        BitmapCanvas b(120, 150);
        p.Grid->Draw(b.Canvas);
        EXPECT_EQ(b.At(30, 40), Face);
        EXPECT_EQ(b.At(31, 40), Face);
        EXPECT_EQ(b.At(32, 40), Light);
        EXPECT_EQ(b.At(33, 40), Light);
        EXPECT_EQ(b.At(64, 40), Shadow) << "column 1's separator drawn whole";
        EXPECT_EQ(b.At(66, 40), Light);
    }
}

TEST(KVF_GridGlyph, FocusIndicatorSingleWhileEditingDoubleWithTheGridFocused) {
    // The focus cell (0, 0) spans 34..63 x 19..33; the indicator covers the separators around it
    // and is clipped to the cells: a single one reaches 64..65 on the right and 34..35 below, a
    // double one also 62..63 and 32..33, and 19..20 at the top.
    struct Case {
        const char *what;
        bool gridFocused, editing, enabled, override, extraBold;
        bool drawn, doubled;
    } cases[] = {
        {"grid focused", true, false, true, false, false, true, true},
        {"cell being edited", true, true, true, false, false, true, false},
        {"extra bold while editing", true, true, true, false, true, true, true},
        {"not focused", false, false, true, false, false, false, false},
        {"shown without the focus by its override", false, false, true, true, false, true, false},
        {"disabled", true, false, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        Placed p(2, 3, {200, 150}, true);
        p.Grid->ShowIndicatorAlways = c.override;
        p.Grid->SetExtraBoldFocusIndicator(c.extraBold);
        if (c.editing) {
            ASSERT_TRUE(p.Grid->GetFocusCellIfItExists()->PutOnFocusPath());
        } else if (c.gridFocused) {
            ASSERT_TRUE(p.Grid->PutOnFocusPath());
        }
        p.Grid->SetSelfEnabled(c.enabled);
        BitmapCanvas b(200, 150, c.gridFocused);
        p.Grid->Draw(b.Canvas);
        EXPECT_EQ(b.At(64, 25) == Dark, c.drawn) << c.what;
        EXPECT_EQ(b.At(40, 35) == Dark, c.drawn) << c.what;
        EXPECT_EQ(b.At(62, 25) == Dark, c.doubled) << c.what;
        EXPECT_EQ(b.At(40, 20) == Dark, c.doubled) << c.what;
        EXPECT_EQ(b.At(40, 32) == Dark, c.doubled) << c.what;
        EXPECT_NE(b.At(40, 21), Dark) << c.what;
        EXPECT_NE(b.At(60, 25), Dark) << c.what;
        EXPECT_NE(b.At(10, 25), Dark) << "clipped to the cells: " << c.what;
    }
}

// ---- hit testing ------------------------------------------------------------------------------

TEST(KVF_GridGlyph, HitTestZones) {
    using H = G::HitTestType;
    constexpr auto Nothing = G::HitNothing, Cell = G::HitCell, RowHeader = G::HitRowHeader,
                   ColumnHeader = G::HitColumnHeader, RowHeaderWidth = G::HitRowHeaderWidthSeparator,
                   ColumnWidth = G::HitColumnHeaderWidthSeparator,
                   ColumnHeaderHeight = G::HitColumnHeaderHeightSeparator,
                   RowHeight = G::HitRowHeaderHeightSeparator;
    // Columns 34..63 and 66..95 with separators at 64..65 and 96..97; rows 19..33, 36..50 and
    // 53..67; the row header border at 32..33, the column header border at 17..18; margins of 4.
    enum Setup { Standard, NarrowColumn, NoColumnDrags, RowDrags, HeaderHeightDrag, NoRows, NoColumns };
    struct Case {
        Setup setup;
        int x, y;
        H expected;
        const char *what;
    } cases[] = {
        {Standard, 1, 10, {Nothing}, "on the border, outside the inner rectangle"},
        {Standard, 50, 25, {Cell, 0, 0}, "inside a cell"},
        {Standard, 80, 60, {Cell, 1, 2}, "last cell"},
        {Standard, 62, 25, {Cell, 0, 0}, "trailing edge of a cell is still the cell"},
        {Standard, 65, 40, {Cell, 0, 1}, "a separator inside the cells belongs to the cell before it"},
        {Standard, 35, 40, {Cell, 0, 1}, "the row header border's zone inside the cells is column 0"},
        {Standard, 50, 69, {Nothing}, "the last row's separator lies below the cells"},
        {Standard, 50, 10, {ColumnHeader, 0}, "column header"},
        {Standard, 62, 10, {ColumnWidth, 0}, "trailing edge of column 0"},
        {Standard, 65, 10, {ColumnWidth, 0}, "column 0's separator"},
        {Standard, 68, 10, {ColumnWidth, 0}, "leading edge of column 1 drags column 0"},
        {Standard, 75, 10, {ColumnHeader, 1}, "column header 1"},
        {Standard, 97, 10, {ColumnWidth, 1}, "last column's separator"},
        {Standard, 101, 10, {ColumnWidth, 1}, "within the margin right of the last separator"},
        {Standard, 102, 10, {Nothing}, "past that margin"},
        {Standard, 36, 10, {RowHeaderWidth}, "left part of column 0's leading edge: the row header border"},
        {Standard, 30, 25, {RowHeaderWidth}, "left of the row header border, within the margin"},
        {Standard, 27, 25, {RowHeader, -1, 0}, "row header"},
        {Standard, 10, 55, {RowHeader, -1, 2}, "last row header"},
        {Standard, 10, 10, {Nothing}, "corner"},
        {Standard, 10, 75, {Nothing}, "below the last row: no margin zone"},
        {NarrowColumn, 35, 10, {RowHeaderWidth}, "narrow column: the border's zone is only as wide as it"},
        {NarrowColumn, 36, 10, {ColumnWidth, 0}, "narrow column's separator"},
        {NarrowColumn, 39, 10, {ColumnWidth, 0}, "leading edge of the next column"},
        {NarrowColumn, 45, 10, {ColumnHeader, 1}, "next column header"},
        {NoColumnDrags, 62, 10, {ColumnHeader, 0}, "no drags: the trailing edge is inside"},
        {NoColumnDrags, 65, 10, {ColumnHeader, 0}, "no drags: the separator is inside"},
        {NoColumnDrags, 68, 10, {ColumnHeader, 1}, "no drags: no leading edge"},
        {NoColumnDrags, 101, 10, {Nothing}, "no drags: no handle right of the last column"},
        {NoColumnDrags, 30, 25, {RowHeaderWidth}, "no column drags: the row header border still hit"},
        {RowDrags, 10, 21, {RowHeader, -1, 0}, "leading edge of row 0 is its header"},
        {RowDrags, 10, 32, {RowHeight, -1, 0}, "trailing edge of row 0"},
        {RowDrags, 10, 35, {RowHeight, -1, 0}, "row 0's separator"},
        {RowDrags, 10, 38, {RowHeight, -1, 0}, "leading edge of row 1"},
        {RowDrags, 10, 45, {RowHeader, -1, 1}, "row header 1"},
        {RowDrags, 10, 69, {RowHeight, -1, 2}, "last row's separator"},
        {RowDrags, 10, 70, {Nothing}, "nothing below the last row's separator"},
        {HeaderHeightDrag, 50, 12, {ColumnHeader, 0}, "above the header border's zone"},
        {HeaderHeightDrag, 50, 13, {ColumnHeaderHeight}, "the border below the column headers"},
        {HeaderHeightDrag, 50, 21, {Cell, 0, 0}, "the border's zone inside the cells is row 0"},
        {HeaderHeightDrag, 36, 21, {Cell, 0, 0}, "both borders' zones inside the cells"},
        {NoRows, 20, 10, {ColumnHeader, 0}, "without rows the column headers are hit"},
        {NoRows, 50, 15, {ColumnHeaderHeight}, "without rows the header border is hit"},
        {NoRows, 50, 30, {Nothing}, "without rows nothing below"},
        {NoColumns, 10, 25, {Nothing}, "without columns the row headers are not hit"},
        {NoColumns, 30, 25, {Nothing}, "without columns the row header border is not hit"},
    };
    for (const Case &c : cases) {
        Placed p(c.setup == NoColumns ? 0 : 2, c.setup == NoRows ? 0 : 3);
        switch (c.setup) {
        case NarrowColumn:
            p.Grid->SetColumnWidth(0, 2);
            break;
        case NoColumnDrags:
            p.Grid->SetCanResizeColumnWidthsByDragging(false);
            break;
        case RowDrags:
            p.Grid->SetCanResizeRowHeightsByDragging(true);
            break;
        case HeaderHeightDrag:
        case NoRows:
            p.Grid->SetCanResizeColumnHeaderHeightByDragging(true);
            break;
        default:
            break;
        }
        p.Grid->InsureAllParametersCalculated();
        const H got = p.Grid->Util_PerformHitTest(KVF_Point(c.x, c.y));
        EXPECT_EQ(got.Kind, c.expected.Kind) << c.what;
        EXPECT_EQ(got.ColumnIndex, c.expected.ColumnIndex) << c.what;
        EXPECT_EQ(got.RowIndex, c.expected.RowIndex) << c.what;
    }
}

TEST(KVF_GridGlyph, LowRowsHaveAFullLeadingEdge) {
    Placed p(2, 3);
    p.Grid->SetCanResizeRowHeightsByDragging(true);
    p.Grid->SetRowHeight(1, 3);
    p.Grid->InsureAllParametersCalculated();
    // Row 1 spans 36..38: its leading edge of 4 covers the whole row and its separator.
    G::HitTestSubcodeType subcode;
    int32_t row;
    for (int y : {36, 38, 39}) {
        p.Grid->Util_GetVerticalHitTestSubcode(KVF_Point(10, y), subcode, row);
        EXPECT_EQ(subcode, G::SubcodeLeadingEdge) << y;
        EXPECT_EQ(row, 1) << y;
        EXPECT_EQ(p.Grid->Util_PerformHitTest(KVF_Point(10, y)).Kind, G::HitRowHeaderHeightSeparator) << y;
    }
}

// In a program: the grid, the window's only focusable control, holds the keyboard focus and
// shows the double indicator; while the focus cell's glyph holds the focus the indicator is
// single; a disabled grid shows none.
TEST(KVF_GridGlyph, FocusIndicatorInAProgram) {
    RUN_IN_A_FRESH_PROCESS();
    static TestGrid *grid = nullptr;
    static std::vector<std::string> seen;
    // The indicator's pixels right of the focus cell (0, 0): the separator (64) and the inner
    // strip of a double indicator (62), in client coordinates.
    auto look = [] {
        const KVF_Point o = grid->GetBoundingBox().GetP1();
        seen.push_back(std::string(ClientPixel(o.x + 64, o.y + 25) == 0 ? "outer" : "-") + "/" +
                       (ClientPixel(o.x + 62, o.y + 25) == 0 ? "inner" : "-"));
        KeepGoing();
    };
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            grid = new TestGrid;
            for (int c = 0; c < 2; ++c)
                grid->AddColumn(new TestColumn, G::AtEnd, 0);
            for (int r = 0; r < 3; ++r) {
                std::vector<KVF_Glyph *> cells{new CellGlyph, new CellGlyph};
                for (KVF_Glyph *g : cells)
                    grid->AddGridElementGlyph(g);
                grid->AddRow(new TestRow(r, cells), G::AtEnd, 0);
            }
            recorder->Add(grid, KVF_Rectangle(10, 10, 200, 150));
            return recorder;
        },
        {
            look,
            [] {
                grid->GetFocusCellIfItExists()->PutOnFocusPath();
                grid->QueueVisualStateUpdate();
                KeepGoing();
            },
            look,
            [] {
                grid->SetEnabled(false);
                grid->QueueVisualStateUpdate();
                KeepGoing();
            },
            look,
        });
    EXPECT_EQ(Joined(seen), "outer/inner outer/- -/-");
}

} // namespace
