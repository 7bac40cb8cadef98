// The standard grid: columns locked once a row or the model row exists, new rows initialized from
// the focus row or with the columns' defaults, cells read and written through their columns,
// header sizes from their texts, rows fitted to header and cells, the model row, and cells parked
// out of sight while scrolled out.

#include "KVF_StandardGridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using SG = KVF_StandardGridGlyph;

// A text column of single-line edits holding a default text.
class TextColumn : public KVF_StandardGridColumn<KV_String> {
public:
    TextColumn(const char *header, const char *defaultText)
        : KVF_StandardGridColumn<KV_String>(header), Default(defaultText) {}
    KVF_Glyph *CreateNewElementGlyph() const override {
        auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        edit->SetText(Default);
        ++Made;
        return edit;
    }
    KV_String GetValue(const KVF_Glyph *glyph) const override {
        return static_cast<const KVF_TextEditGlyph *>(glyph)->GetText();
    }
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override {
        static_cast<KVF_TextEditGlyph *>(glyph)->SetText(value);
    }
    KV_String Default;
    mutable int Made = 0;
};

class CheckColumn : public KVF_StandardGridColumn<bool> {
public:
    using KVF_StandardGridColumn<bool>::KVF_StandardGridColumn;
    KVF_Glyph *CreateNewElementGlyph() const override { return new KVF_CheckBoxGlyph(""); }
    bool GetValue(const KVF_Glyph *glyph) const override {
        return static_cast<const KVF_CheckBoxGlyph *>(glyph)->IsChecked();
    }
    void SetValue(KVF_Glyph *glyph, const bool &value) const override {
        static_cast<KVF_CheckBoxGlyph *>(glyph)->SetChecked(value, false);
    }
};

struct Columns {
    TextColumn name{"Name", "none"};
    CheckColumn on{"On"};
};

KVF_Point HeaderSize(const char *text) {
    const KVF_Point t =
        KVF_Canvas::ComputeSizeWithLineBreaks(text, KVF_GetFontMetric(KVF_FontMetric_Button), 9999);
    return KVF_Point(t.x + 2 * KVF_GetSizeMetric(KVF_SizeMetric_Space12).x,
                     t.y + 2 * KVF_GetSizeMetric(KVF_SizeMetric_Space4).y);
}

TEST(KVF_StandardGridGlyph, CellsAreMadeByTheirColumnsAndReadThroughThem) {
    EnsureFrameworkInitialized();
    Columns cols;
    SG grid(SG::InitializeWithDefaults);
    EXPECT_FALSE(grid.GetOwnsColumns());
    grid.AddColumn(cols.name);
    grid.AddColumn(cols.on);
    EXPECT_EQ(cols.name.GridColumnIndex, 0);
    EXPECT_EQ(cols.on.GridColumnIndex, 1);
    SG::RowHandle alpha = grid.AddRow("Alpha", SG::AtEnd, 0);
    grid.AddRow("Beta", SG::AtEnd, 0);
    EXPECT_EQ(Str(cols.name.GetValue(grid.GetElementGlyph(alpha, &cols.name))), "none");
    cols.on.SetValue(grid.GetElementGlyph(1, &cols.on), true);
    EXPECT_TRUE(cols.on.GetValue(grid.GetElementGlyph(1, &cols.on)));
    EXPECT_FALSE(cols.on.GetValue(grid.GetElementGlyph(0, &cols.on)));
    EXPECT_EQ(Str(grid.GetRowHeaderText(1)), "Beta");
    EXPECT_EQ(grid.GetElementGlyph(alpha, &cols.on)->GetParent(), grid.GetElementHolder());
}

TEST(KVF_StandardGridGlyph, NewRowsCopyTheFocusRowOrKeepTheDefaults) {
    EnsureFrameworkInitialized();
    for (SG::NewRowInitializationMethodType method :
         {SG::InitializeFromFocusRow, SG::InitializeWithDefaults}) {
        Columns cols;
        SG grid(method);
        grid.AddColumn(cols.name);
        grid.AddColumn(cols.on);
        SG::RowHandle first = grid.AddRow("First", SG::AtEnd, 0);
        // The first row has nothing to copy from.
        EXPECT_EQ(Str(cols.name.GetValue(grid.GetElementGlyph(first, &cols.name))), "none");
        cols.name.SetValue(grid.GetElementGlyph(first, &cols.name), "edited");
        cols.on.SetValue(grid.GetElementGlyph(first, &cols.on), true);
        // The insert command: a row with an empty header after the focus row, which it then focuses.
        KVF_GridInsertRowCommandMessage insert;
        grid.HandleCommand(insert, false);
        ASSERT_EQ(grid.GetNumRows(), 2);
        EXPECT_EQ(grid.GetFocusRowIndex(), 1);
        EXPECT_EQ(Str(grid.GetRowHeaderText(1)), "");
        const bool copies = method == SG::InitializeFromFocusRow;
        EXPECT_EQ(Str(cols.name.GetValue(grid.GetElementGlyph(1, &cols.name))), copies ? "edited" : "none");
        EXPECT_EQ(cols.on.GetValue(grid.GetElementGlyph(1, &cols.on)), copies);
    }
}

TEST(KVF_StandardGridGlyph, ColumnsAreLockedOnceARowOrTheModelRowExists) {
    EnsureFrameworkInitialized();
    Columns cols;
    CheckColumn late("Late");
    {
        SG grid(SG::InitializeFromFocusRow);
        grid.AddColumn(cols.name);
        grid.AddRow("r", SG::AtEnd, 0);
        EXPECT_NE(ReportedAssertions([&] { grid.AddColumn(late); }).find("not NewColumnLock"),
                  std::string::npos);
        EXPECT_EQ(grid.GetNumColumns(), 1) << "refused, so no row lacks a cell";
        EXPECT_EQ(late.GridColumnIndex, -1);
    }
    {
        SG grid(SG::InitializeFromFocusRow);
        grid.AddColumn(cols.name);
        grid.UpdateDesiredSize();
        EXPECT_NE(ReportedAssertions([&] { grid.AddColumn(late); }).find("not NewColumnLock"),
                  std::string::npos);
        EXPECT_EQ(grid.GetNumColumns(), 1);
    }
}

TEST(KVF_StandardGridGlyph, HeaderSizesAndRowHeightsFollowTextsAndCells) {
    EnsureFrameworkInitialized();
    Columns cols;
    SG grid(SG::InitializeWithDefaults);
    grid.AddColumn(cols.name);
    EXPECT_EQ(cols.name.GetHeaderNaturalSize(), HeaderSize("Name"));
    grid.AddRow("One", SG::AtEnd, 0);
    grid.AddRow("Two\nlines", SG::AtEnd, 0);
    EXPECT_EQ(grid.GetRow(1)->GetHeaderNaturalSize(), HeaderSize("Two\nlines"));
    EXPECT_GT(HeaderSize("Two\nlines").y, HeaderSize("One").y);
    // A row is as high as the larger of its header and its tallest cell.
    const int32_t cell = grid.GetElementGlyph(0, &cols.name)->GetDesiredSize().GetNatural().y;
    EXPECT_EQ(grid.GetRowHeight(0), std::max(cell, HeaderSize("One").y));
    EXPECT_EQ(grid.GetRowHeight(1), std::max(cell, HeaderSize("Two\nlines").y));
    // The model row measures as seven letters X, and its cells are no children of the grid.
    KVF_GridRow *model = grid.GetModelRow();
    EXPECT_EQ(model->GetHeaderNaturalSize(), HeaderSize("XXXXXXX"));
    EXPECT_EQ(model->GetElementGlyphIfItExists(0)->GetParent(), nullptr);
    EXPECT_EQ(grid.GetModelRow(), model);
    EXPECT_EQ(cols.name.Made, 3);
}

TEST(KVF_StandardGridGlyph, FocusRowQueriesOnAnEmptyGrid) {
    EnsureFrameworkInitialized();
    Columns cols;
    SG grid(SG::InitializeFromFocusRow);
    grid.AddColumn(cols.name);
    EXPECT_EQ(Str(grid.GetFocusRowRowHeaderText()), "");
    EXPECT_EQ(grid.GetFocusRow(), nullptr);
    grid.AddRow("Only", SG::AtEnd, 0);
    EXPECT_EQ(Str(grid.GetFocusRowRowHeaderText()), "Only");
    EXPECT_NE(ReportedAssertions([&] { grid.Cust_GetHeaderText(nullptr); }).find("Row"), std::string::npos);
}

TEST(KVF_StandardGridGlyph, CellsScrolledOutAreParkedAndComeBackLaidOut) {
    EnsureFrameworkInitialized();
    Columns cols;
    FocusRoot root;
    auto *grid = new SG(SG::InitializeWithDefaults);
    grid->AddColumn(cols.name);
    for (int r = 0; r < 30; ++r)
        grid->AddRow(("r" + std::to_string(r)).c_str(), SG::AtEnd, 0);
    root.AddChild(grid);
    root.Initialize();
    grid->UpdateDesiredSize();
    root.LayoutChild(grid, KVF_Rectangle(0, 0, 300, 160));
    grid->InsureAllParametersCalculated();
    KVF_Glyph *last = grid->GetElementGlyph(29, &cols.name);
    EXPECT_EQ(last->GetBoundingBox().x, KVF_StandardGridRow::ParkedX);
    EXPECT_EQ(last->GetParent(), grid->GetElementHolder()) << "parked, not removed";
    grid->SetFocusCell(29, 0, true);
    grid->InsureAllParametersCalculated();
    const KVF_Rectangle cells = grid->GetLayoutRects().CellsRect;
    EXPECT_LT(last->GetBoundingBox().x, cells.x + cells.width);
    EXPECT_GE(last->GetBoundingBox().y, 0);
    EXPECT_EQ(grid->GetElementGlyph(0, &cols.name)->GetBoundingBox().x, KVF_StandardGridRow::ParkedX);
}

TEST(KVF_StandardGridGlyph, RowsOfAnotherClassAreRefused) {
    EnsureFrameworkInitialized();
    SG grid(SG::InitializeFromFocusRow);
    grid.KVF_GridGlyph::AddRow(new KVF_GridRow, SG::AtEnd, 0);
    EXPECT_NE(ReportedAssertions([&] { EXPECT_EQ(grid.GetRow(0), nullptr); }).find("SGR"), std::string::npos);
}

} // namespace
