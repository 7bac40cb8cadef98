// Table layout: row and column sizes from the cells, the four levels of cell formats, hidden rows
// and columns, growing the table, row swaps and deletions with the focus they keep, and the
// Enter-key navigation between rows in a whole program.

#include "KVF_TableLayoutGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using T = KVF_TableLayoutGlyph;
using R = KVF_Rectangle;
constexpr int32_t Stretch = 0x10000000;

// A glyph with a given natural, minimum and maximum size.
class SizedGlyph : public KVF_Glyph {
public:
    SizedGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum, bool *deleted = nullptr)
        : Natural(natural), Min(minimum), Max(maximum), Deleted(deleted) {}
    explicit SizedGlyph(KVF_Point rigid, bool *deleted = nullptr)
        : SizedGlyph(rigid, rigid, rigid, deleted) {}
    ~SizedGlyph() override {
        if (Deleted)
            *Deleted = true;
    }
    void UpdateMyDesiredSize() override {
        DesiredSize.Natural = Natural;
        DesiredSize.Minimum = Min;
        DesiredSize.Maximum = Max;
    }
    KVF_Point Natural, Min, Max;
    bool *Deleted;
};

// A table under a focus root, sized and laid out at a rectangle of the root.
struct TableFixture {
    explicit TableFixture(uint32_t options = 0) {
        EnsureFrameworkInitialized();
        table = new T(0, 0, options);
        root.AddChild(table);
    }
    SizedGlyph *Put(int32_t row, int32_t column, KVF_Point size) {
        auto *g = new SizedGlyph(size);
        table->SetClient(row, column, g);
        return g;
    }
    void Layout(const R &r) {
        table->UpdateDesiredSize();
        root.LayoutChild(table, r);
    }
    // Lays the table out at its natural size at (10, 20).
    void LayoutNatural() {
        table->UpdateDesiredSize();
        const KVF_Point n = table->GetDesiredSize().Natural;
        root.LayoutChild(table, R(10, 20, n.x, n.y));
    }
    FocusRoot root;
    T *table = nullptr;
};

TEST(KVF_TableLayoutGlyph, RowsAndColumnsTakeTheirTallestAndWidestCells) {
    TableFixture f;
    // Default margins: 4 above and below, 8 left and right.
    SizedGlyph *a = f.Put(0, 0, {30, 10});
    SizedGlyph *b = f.Put(0, 1, {20, 16});
    SizedGlyph *c = f.Put(1, 0, {50, 12});
    f.LayoutNatural();
    EXPECT_EQ(f.table->GetDesiredSize().Natural, KVF_Point(66 + 36, 24 + 20));
    EXPECT_EQ(f.table->GetDesiredSize().Maximum, KVF_Point(102, 44));

    struct Case {
        KVF_Glyph *client;
        int32_t row, column;
        R cell, client_rect;
    };
    const Case cases[] = {
        {a, 0, 0, R(0, 0, 66, 24), R(18, 24, 30, 10)},
        {b, 0, 1, R(66, 0, 36, 24), R(84, 24, 20, 16)},
        {c, 1, 0, R(0, 24, 66, 20), R(18, 48, 50, 12)},
        {nullptr, 1, 1, R(-20000, -20000, 0, 0), R()},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::to_string(k.row) + "," + std::to_string(k.column));
        EXPECT_EQ(f.table->GetCellRect(k.row, k.column), k.cell);
        if (k.client) {
            EXPECT_EQ(k.client->GetBoundingBox(), k.client_rect);
        }
    }
    // The empty cell is never found; a point in the first cell is.
    int32_t row = 0, column = 0;
    EXPECT_FALSE(f.table->FindEnclosingCell(KVF_Point(10 + 70, 20 + 30), row, column));
    EXPECT_EQ(row, -1);
    EXPECT_TRUE(f.table->FindEnclosingCell(KVF_Point(10 + 70, 20 + 5), row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 1);
}

TEST(KVF_TableLayoutGlyph, ExtraSpaceIsSharedByTheStretchableRowsAndColumns) {
    TableFixture f;
    SizedGlyph *rigid = f.Put(0, 0, {20, 10});
    auto *wide = new SizedGlyph({30, 10}, {30, 10}, {Stretch, Stretch});
    f.table->SetClient(1, 1, wide);
    f.Layout(R(0, 0, 200, 100));
    // Column 0 and row 0 are rigid (36 and 18); column 1 and row 1 take the rest.
    EXPECT_EQ(f.table->GetCellRect(0, 0), R(0, 0, 36, 18));
    EXPECT_EQ(f.table->GetCellRect(1, 1), R(36, 18, 164, 82));
    EXPECT_EQ(rigid->GetBoundingBox(), R(8, 4, 20, 10));
    // A stretchable client fills its cell less the margins.
    EXPECT_EQ(wide->GetBoundingBox(), R(44, 22, 148, 74));
}

// A rigid 20 x 10 client in a cell of 100 x 50 whose formats the case sets. A hidden row whose
// cell still counts for the widths makes the column 100 wide; a cell of no width beside the
// client makes the row 50 high.
struct FormatCase {
    const char *name;
    uint32_t options;
    std::function<void(T &)> format;
    R expected;
};

struct WideCellFixture : TableFixture {
    explicit WideCellFixture(uint32_t options) : TableFixture(options | T::HiddenRowsKeepColumnWidths) {
        client = Put(0, 0, {20, 10});
        Put(0, 1, {0, 42});
        Put(1, 0, {84, 1});
        table->SetRowHidden(1, true, false);
    }
    void LayoutAtOrigin() {
        table->UpdateDesiredSize();
        const KVF_Point n = table->GetDesiredSize().Natural;
        root.LayoutChild(table, R(0, 0, n.x, n.y));
    }
    SizedGlyph *client;
};

TEST(KVF_TableLayoutGlyph, FourLevelsOfFormatsEachOverrideTheOnesBefore) {
    using H = KVF_Rectangle;
    const FormatCase cases[] = {
        {"default: left and top inside the margins", 0, [](T &) {}, R(8, 4, 20, 10)},
        {"table: right", 0,
         [](T &t) { t.AccessGridFormatInfo().HorizontalJustification = H::HorizontalJustification_Right; },
         R(72, 4, 20, 10)},
        {"column over table: centre", 0,
         [](T &t) {
             t.AccessGridFormatInfo().HorizontalJustification = H::HorizontalJustification_Right;
             t.AccessColumnFormatInfo(0).HorizontalJustification = H::HorizontalJustification_Center;
         },
         R(40, 4, 20, 10)},
        {"row over column: right and bottom", 0,
         [](T &t) {
             t.AccessColumnFormatInfo(0).HorizontalJustification = H::HorizontalJustification_Center;
             t.AccessRowFormatInfo(0).HorizontalJustification = H::HorizontalJustification_Right;
             t.AccessRowFormatInfo(0).VerticalJustification = H::VerticalJustification_Bottom;
         },
         R(72, 36, 20, 10)},
        {"cell over row: left without a left margin", 0,
         [](T &t) {
             t.AccessRowFormatInfo(0).HorizontalJustification = H::HorizontalJustification_Right;
             t.AccessCellFormatInfo(0, 0).HorizontalJustification = H::HorizontalJustification_Left;
             t.AccessCellFormatInfo(0, 0).LeftMargin = 0;
         },
         R(0, 4, 20, 10)},
        {"cell margins: bottom at no bottom margin", 0,
         [](T &t) {
             t.AccessCellFormatInfo(0, 0).BottomMargin = 0;
             t.AccessCellFormatInfo(0, 0).VerticalJustification = H::VerticalJustification_Bottom;
         },
         R(8, 40, 20, 10)},
        {"centred rows without left margin", T::CenteredRowsWithoutLeftMargin, [](T &) {}, R(0, 20, 20, 10)},
    };
    for (const FormatCase &k : cases) {
        SCOPED_TRACE(k.name);
        WideCellFixture f(k.options);
        k.format(*f.table);
        f.LayoutAtOrigin();
        EXPECT_EQ(f.table->GetCellRect(0, 0).height, 50);
        EXPECT_EQ(f.client->GetBoundingBox(), k.expected);
    }
}

TEST(KVF_TableLayoutGlyph, AClientIsNeverMadeLargerThanItsMaximum) {
    WideCellFixture f(0);
    f.client->Max = KVF_Point(50, Stretch);
    f.table->AccessCellFormatInfo(0, 0).HorizontalJustification =
        KVF_Rectangle::HorizontalJustification_Right;
    f.LayoutAtOrigin();
    // 50 wide at the right of the 84 inside the margins; as high as the inset row.
    EXPECT_EQ(f.client->GetBoundingBox(), R(42, 4, 50, 42));
}

TEST(KVF_TableLayoutGlyph, TheTableGrowsToTheCellsItIsAskedFor) {
    TableFixture f;
    EXPECT_EQ(f.table->GetNumRows(), 0);
    f.table->UpdateDesiredSize();
    EXPECT_EQ(f.table->GetDesiredSize().Natural, KVF_Point(0, 0));
    EXPECT_EQ(f.table->GetDesiredSize().Maximum, KVF_Point(0, 0));

    f.Put(5, 0, {20, 10});
    EXPECT_EQ(f.table->GetNumRows(), 6);
    EXPECT_EQ(f.table->GetNumColumns(), 1);
    f.table->UpdateDesiredSize();
    // Rows 0 to 4 are empty but ask for their margins.
    EXPECT_EQ(f.table->GetDesiredSize().Natural, KVF_Point(36, 5 * 8 + 18));

    EXPECT_EQ(f.table->GetClient(10, 10), nullptr);
    EXPECT_EQ(f.table->GetNumRows(), 11);
    EXPECT_EQ(f.table->GetNumColumns(), 11);
    // The client keeps its cell when the storage grows.
    EXPECT_NE(f.table->GetClient(5, 0), nullptr);

    bool deleted = false;
    f.table->SetClient(5, 0, new SizedGlyph({1, 1}, &deleted));
    f.table->SetClient(5, 0, new SizedGlyph({2, 2}));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(f.table->CountNumberOfDirectChildren(), 1);
    f.table->DeleteClient(5, 0);
    EXPECT_EQ(f.table->GetClient(5, 0), nullptr);
    EXPECT_EQ(f.table->CountNumberOfDirectChildren(), 0);
}

TEST(KVF_TableLayoutGlyph, HiddenRowsAndColumnsAreLaidOutFarOutsideWithNoSize) {
    struct Case {
        const char *name;
        uint32_t options;
        bool hideRow, hideColumn;
        KVF_Point natural;
    };
    // Row 0: 20 x 10 and 10 x 10; row 1: 60 x 10 and nothing.
    const Case cases[] = {
        {"nothing hidden", 0, false, false, {76 + 26, 36}},
        {"hidden row narrows column 0", 0, true, false, {36 + 26, 18}},
        {"hidden row keeps the widths", T::HiddenRowsKeepColumnWidths, true, false, {76 + 26, 18}},
        {"hidden column", 0, false, true, {76, 36}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TableFixture f(k.options);
        SizedGlyph *a = f.Put(0, 0, {20, 10});
        SizedGlyph *b = f.Put(0, 1, {10, 10});
        SizedGlyph *c = f.Put(1, 0, {60, 10});
        f.table->SetRowHidden(1, k.hideRow, false);
        f.table->SetColumnHidden(1, k.hideColumn, false);
        f.LayoutNatural();
        EXPECT_EQ(f.table->GetDesiredSize().Natural, k.natural);
        EXPECT_EQ(a->GetBoundingBox(), R(18, 24, 20, 10));
        const R outside(-20000 + 10, -20000 + 20, 0, 0);
        EXPECT_EQ(c->GetBoundingBox() == outside, k.hideRow);
        EXPECT_EQ(b->GetBoundingBox() == outside, k.hideColumn);
        int32_t row, column;
        EXPECT_EQ(f.table->FindEnclosingCell(Centre(b->GetBoundingBox()), row, column), !k.hideColumn);
    }
}

TEST(KVF_TableLayoutGlyph, HiddenFlagsAndRowIndexesAreChecked) {
    TableFixture f;
    f.Put(1, 1, {10, 10});
    EXPECT_FALSE(f.table->GetIsRowHidden(1));
    f.table->SetRowHidden(1, true, false);
    EXPECT_TRUE(f.table->GetIsRowHidden(1));
    EXPECT_NE(ReportedAssertions([&] { f.table->GetIsColumnHidden(1000); }).find("Index >= 0 and Index < N"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  f.table->SwapRows(0, 2, false);
              }).find("0 <= RowIndex2 and RowIndex2 < NumRows"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  f.table->DeleteRow(-1, false);
              }).find("0 <= TargetRowIndex and TargetRowIndex < NumRows"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  f.table->SetClient(0, 0, "x", KVF_ColorMetric_DialogText, KVF_ColorMetric_Undefined);
              }).find("not KV_Xor (TextColor.IsUndefined(), BackgroundColor.IsUndefined())"),
              std::string::npos);
}

TEST(KVF_TableLayoutGlyph, TextClientsAreLabelsOrColumnsOfLabels) {
    TableFixture f;
    f.table->SetClient(0, 0, "one", KVF_ColorMetric_Undefined, KVF_ColorMetric_Undefined);
    EXPECT_NE(dynamic_cast<KVF_InlineStoredLabelGlyph *>(f.table->GetClient(0, 0)), nullptr);
    f.table->SetClient(0, 1, "red", KVF_ColorMetric_DialogText, KVF_ColorMetric_DialogBackground);
    auto *coloured = dynamic_cast<KVF_StoredAttributeLabelGlyph *>(f.table->GetClient(0, 1));
    ASSERT_NE(coloured, nullptr);
    EXPECT_FALSE(coloured->Cust_IsHorizontallyStretchable());
    EXPECT_EQ(coloured->Cust_GetVerticalJustification(), KVF_Canvas::VJustify_Center);
    f.table->SetClient(1, 0, "two\nlines\n", KVF_ColorMetric_Undefined, KVF_ColorMetric_Undefined);
    KVF_Glyph *lines = f.table->GetClient(1, 0);
    ASSERT_EQ(lines->CountNumberOfDirectChildren(), 3);
    EXPECT_EQ(static_cast<KVF_StoredLabelGlyph *>(lines->GetChildByIndex(1))->GetLabelText(),
              KV_String("lines"));
}

// Three rows of two cells; the focus starts on the given cell.
struct RowsFixture : TableFixture {
    RowsFixture() {
        for (int32_t r = 0; r < 3; ++r)
            for (int32_t c = 0; c < 2; ++c)
                cells[r][c] = Put(r, c, {10 + r, 10 + c});
        LayoutNatural();
    }
    KVF_Glyph *cells[3][2];
};

TEST(KVF_TableLayoutGlyph, DeletingARowKeepsTheFocusInItsColumn) {
    struct Case {
        const char *name;
        int32_t focusRow, focusColumn, deleted;
        // The original cell that gets the focus; -1 for none.
        int32_t gainRow, gainColumn;
    };
    const Case cases[] = {
        {"the focused last row: the new last row", 2, 1, 2, 1, 1},
        {"the focused middle row: the row that moved up", 1, 0, 1, 2, 0},
        {"another row: the focused cell keeps it", 0, 1, 2, 0, 1},
        {"no focus cell: nothing", -1, -1, 0, -1, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        RowsFixture f;
        if (k.focusRow >= 0)
            ASSERT_TRUE(f.cells[k.focusRow][k.focusColumn]->PutOnFocusPath());
        else
            f.table->SetFocusChild(nullptr);
        KVF_Glyph *gained = f.table->DeleteRow(k.deleted, false);
        EXPECT_EQ(f.table->GetNumRows(), 2);
        if (k.gainRow < 0) {
            EXPECT_EQ(gained, nullptr);
            continue;
        }
        KVF_Glyph *expected = f.cells[k.gainRow][k.gainColumn];
        EXPECT_EQ(gained, expected);
        EXPECT_TRUE(expected->IsOnFocusPath());
        int32_t row, column;
        ASSERT_TRUE(f.table->GetFocusClientRowAndColumn(row, column));
        EXPECT_EQ(row, std::min(k.focusRow, 1));
        EXPECT_EQ(column, k.focusColumn);
    }
}

TEST(KVF_TableLayoutGlyph, DeletingTheOnlyRowAnswersNull) {
    TableFixture f;
    SizedGlyph *g = f.Put(0, 0, {10, 10});
    ASSERT_TRUE(g->PutOnFocusPath());
    EXPECT_EQ(f.table->DeleteRow(0, false), nullptr);
    EXPECT_EQ(f.table->GetNumRows(), 0);
    EXPECT_EQ(f.table->CountNumberOfDirectChildren(), 0);
}

TEST(KVF_TableLayoutGlyph, ATableWithoutTheFocusStillKeepsAFocusChildAfterADeletion) {
    RowsFixture f;
    auto *elsewhere = new SizedGlyph({1, 1});
    f.root.AddChild(elsewhere);
    f.root.SetFocusChild(elsewhere);
    f.table->SetFocusChild(f.cells[2][0]);
    ASSERT_FALSE(f.table->IsOnFocusPath());
    EXPECT_EQ(f.table->DeleteRow(2, false), f.cells[1][0]);
    EXPECT_EQ(f.table->GetFocusChild(), f.cells[1][0]);
}

TEST(KVF_TableLayoutGlyph, RowFormatsMoveWithTheirRowsOnlyWhenAsked) {
    for (bool withFormats : {false, true}) {
        SCOPED_TRACE(withFormats);
        RowsFixture f;
        f.table->AccessRowFormatInfo(2).TopMargin = 20;
        f.table->SetRowHidden(0, true, false);
        f.table->DeleteRow(1, withFormats);
        EXPECT_EQ(f.table->GetClient(1, 0), f.cells[2][0]);
        EXPECT_EQ(f.table->ComputeFormatInfo(1, 0).TopMargin, withFormats ? 20 : 4);
        // The freed last row's information is reset with the formats moved.
        EXPECT_EQ(f.table->ComputeFormatInfo(2, 0).TopMargin, withFormats ? 4 : 20);
        EXPECT_TRUE(f.table->GetIsRowHidden(0));
    }
}

TEST(KVF_TableLayoutGlyph, SwappedRowsShowAfterSortingAndResizing) {
    RowsFixture f;
    f.table->AccessRowFormatInfo(0).TopMargin = 20;
    ASSERT_TRUE(f.cells[0][1]->PutOnFocusPath());
    f.table->MoveRowDown(0, false);
    EXPECT_EQ(f.table->GetClient(0, 0), f.cells[1][0]);
    EXPECT_EQ(f.table->GetClient(1, 1), f.cells[0][1]);
    EXPECT_EQ(f.table->ComputeFormatInfo(0, 0).TopMargin, 20);
    // The children keep their order until sorted; the focus child stays.
    EXPECT_EQ(f.table->GetFirstChild(), f.cells[0][0]);
    f.table->SortClientGlyphs();
    const KVF_Glyph *order[] = {f.cells[1][0], f.cells[1][1], f.cells[0][0],
                                f.cells[0][1], f.cells[2][0], f.cells[2][1]};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(f.table->GetChildByIndex(i), order[i]) << i;
    EXPECT_EQ(f.table->GetFocusChild(), f.cells[0][1]);
    f.table->MoveRowUp(1, true);
    EXPECT_EQ(f.table->GetClient(0, 0), f.cells[0][0]);
    EXPECT_EQ(f.table->ComputeFormatInfo(1, 0).TopMargin, 20);
}

TEST(KVF_TableLayoutGlyph, SortingPutsChildrenInNoCellFirst) {
    TableFixture f;
    SizedGlyph *late = f.Put(1, 0, {10, 10});
    SizedGlyph *early = f.Put(0, 0, {10, 10});
    auto *loose = new SizedGlyph({5, 5});
    f.table->AddChild(loose);
    f.table->SortClientGlyphs();
    EXPECT_EQ(f.table->GetChildByIndex(0), loose);
    EXPECT_EQ(f.table->GetChildByIndex(1), early);
    EXPECT_EQ(f.table->GetChildByIndex(2), late);
}

TEST(KVF_TableLayoutGlyph, TheDefaultFormatFollowsTheSizeMetrics) {
    EnsureFrameworkInitialized();
    EXPECT_EQ(T::AccessDefaultFormatInfo().TopMargin, 4);
    T::AccessDefaultFormatInfo().TopMargin = 99;
    EXPECT_EQ(T::AccessDefaultFormatInfo().TopMargin, 99);
    ++KVF_SystemMetricsChangeCounter;
    EXPECT_EQ(T::AccessDefaultFormatInfo().TopMargin, 4);
    EXPECT_EQ(T::AccessDefaultFormatInfo().LeftMargin, 8);
    --KVF_SystemMetricsChangeCounter;
}

// A header row of a label and a check box above four rows of two check boxes, with Enter navigation; the
// parent notes every Enter that no glyph took.
struct NavigationProgram {
    class Parent : public PlacingRecorder {
    public:
        void HandleKey(KVF_DownKeyMessage &m, bool secondTry) override {
            if (secondTry && m.Key == 13)
                ++UnhandledEnters;
        }
        int UnhandledEnters = 0;
    };
    KVF_Glyph *Make() {
        parent = new Parent;
        table = new T(0, 0);
        table->SetSupportExtendedNavigationKeys(true);
        table->SetClient(0, 0, "Name", KVF_ColorMetric_Undefined, KVF_ColorMetric_Undefined);
        boxes[0][1] = new KVF_CheckBoxGlyph("All");
        table->SetClient(0, 1, boxes[0][1]);
        for (int32_t r = 1; r < 5; ++r)
            for (int32_t c = 0; c < 2; ++c) {
                boxes[r][c] = new KVF_CheckBoxGlyph(KV_String(("Box " + std::to_string(r)).c_str()));
                table->SetClient(r, c, boxes[r][c]);
            }
        parent->Add(table, R(10, 10, 300, 200));
        return parent;
    }
    // The focused box as "row,column", or "-".
    std::string Focus() const {
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 2; ++c)
                if (boxes[r][c] && boxes[r][c]->IsOnFocusPath())
                    return std::to_string(r) + "," + std::to_string(c);
        return "-";
    }
    void Note() {
        notes.push_back(Focus() + " " + std::to_string(parent->UnhandledEnters));
        KeepGoing();
    }
    Parent *parent = nullptr;
    T *table = nullptr;
    KVF_CheckBoxGlyph *boxes[5][2] = {};
    std::vector<std::string> notes;
};

void TypeShiftEnter() {
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_RETURN);
    W32SI_PressKey(VK_SHIFT, FALSE);
}

TEST(KVF_TableLayoutGlyph, EnterAndShiftEnterMoveBetweenRowsOneAndUp) {
    RUN_IN_A_FRESH_PROCESS();
    NavigationProgram p;
    auto note = [&p] { p.Note(); };
    auto enter = [] { W32SI_TypeKey(VK_RETURN); };
    RunProgramHere([&p] { return p.Make(); },
                   {
                       [&p] {
                           const KVF_Point c = Centre(p.boxes[1][1]->GetBoundingBox());
                           const POINT s = ClientToScreenPoint(c.x, c.y);
                           W32SI_Click(s.x, s.y, VK_LBUTTON);
                       },
                       note,
                       enter,
                       note,
                       enter,
                       note,
                       enter,
                       note,
                       // The last row: nothing moves, the key is still taken.
                       enter,
                       note,
                       TypeShiftEnter,
                       note,
                       TypeShiftEnter,
                       note,
                       TypeShiftEnter,
                       note,
                       // Row 1 is the first that Shift+Enter leaves alone; the header is never entered.
                       TypeShiftEnter,
                       note,
                       // Enter in the header row moves nothing but is taken.
                       [&p] {
                           const KVF_Point c = Centre(p.boxes[0][1]->GetBoundingBox());
                           const POINT s = ClientToScreenPoint(c.x, c.y);
                           W32SI_Click(s.x, s.y, VK_LBUTTON);
                       },
                       note,
                       enter,
                       note,
                       [&p] {
                           p.table->SetSupportExtendedNavigationKeys(false);
                           W32SI_TypeKey(VK_RETURN);
                       },
                       note,
                   });
    const std::vector<std::string> expected = {"1,1 0", "2,1 0", "3,1 0", "4,1 0", "4,1 0", "3,1 0",
                                               "2,1 0", "1,1 0", "1,1 0", "0,1 0", "0,1 0", "0,1 1"};
    EXPECT_EQ(p.notes, expected);
}

} // namespace
