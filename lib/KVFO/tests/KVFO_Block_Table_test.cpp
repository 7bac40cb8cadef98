// Tables: column widths shared between the columns' limits, given cell widths, spanning cells,
// row heights, cell areas with their ids, backgrounds and centred borders, and splitting between
// areas with at least three rows in each part.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFO_Block_Table.h"
#include "KVFO_RenderObject.h"

#include <vector>

using namespace kvfo_layout_test;
using CellSize = KVFO_Block_Table_CellSizeType;

namespace {

// A block with fixed width and height limits.
class SizedBlock : public KVFO_Block {
public:
    SizedBlock(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options, SizeLimitsType width,
               SizeLimitsType height)
        : KVFO_Block(context, options), Width(width), Height(height) {}

protected:
    SizeLimitsType Imp_ComputeDistributionAreaWidthLimits() const override { return Width; }
    SizeLimitsType Imp_ComputeDistributionAreaHeightLimits() const override { return Height; }
    void Imp_Distribute(KVFO_ContentArea *) const override {}

private:
    SizeLimitsType Width, Height;
};

struct CellSpec {
    KVFO_Block::SizeLimitsType Width;
    KVFO_Block::SizeLimitsType Height{5, 5};
    int32_t Span = 1;
    CellSize Size{};
};

class TableTest : public ::testing::Test {
protected:
    // Cells without margins unless a test sets them.
    Options CellOptions(const std::function<void(Factory &)> &change = {}) {
        return run.MakeOptions([&](Factory &f) {
            f.SetCellLeftMargin(0, true);
            f.SetCellRightMargin(0, true);
            f.SetCellTopMargin(0, true);
            f.SetCellBottomMargin(0, true);
            if (change)
                change(f);
        });
    }
    KVFO_BlockStream Content(KVFO_Block::SizeLimitsType width, KVFO_Block::SizeLimitsType height) {
        KVFO_BlockStream stream(run.Context);
        stream.AddBlock(new SizedBlock(run.Context, run.MakeOptions([](Factory &f) {
            f.SetBlockSpaceBefore(0, true);
            f.SetBlockSpaceAfter(0, true);
        }),
                                       width, height));
        return stream;
    }
    KVFO_Block_Table *Table(const std::vector<std::vector<CellSpec>> &rows, const Options &cellOptions) {
        auto *table = new KVFO_Block_Table(run.Context, run.MakeOptions());
        for (const auto &row : rows) {
            table->BeginAddingRow(run.MakeOptions());
            for (const CellSpec &cell : row)
                table->AddCell(Content(cell.Width, cell.Height), cell.Span, cellOptions, cell.Size);
            table->FinishAddingRow();
        }
        table->AllRowsAdded();
        return table;
    }
    KVFO_Block_Table *Table(const std::vector<std::vector<CellSpec>> &rows) {
        return Table(rows, CellOptions());
    }

    LayoutRun run;
};

TEST_F(TableTest, ColumnWidthsShareTheAreaBetweenTheColumnLimits) {
    struct Case {
        double AreaWidth;
        double First, Second;
    };
    // Limits (10, 30) and (20, 20): Lmin 30, Lmax 50.
    const Case cases[] = {
        {40, 20, 20},               // halfway: the first column gets half its range
        {25, 10, 20},               // narrower than the minimum: minima
        {30, 10, 20},               // exactly the minimum
        {45, 25, 20}, {80, 30, 20}, // wider than the maximum: maxima, the rest of the area stays empty
    };
    for (const Case &c : cases) {
        std::unique_ptr<KVFO_Block_Table> table(Table({{{{10, 30}}, {{20, 20}}}}));
        const KVFO_Block::SizeLimitsType limits = table->ComputeDistributionAreaWidthLimits();
        EXPECT_NEAR(limits.Min, 30, 1e-6);
        EXPECT_NEAR(limits.Max, 50, 1e-6);
        table->ComputeDistributionAreaHeightLimits(c.AreaWidth);
        EXPECT_NEAR(table->GetColumn(0).Width, c.First, 1e-6) << c.AreaWidth;
        EXPECT_NEAR(table->GetColumn(1).Width, c.Second, 1e-6) << c.AreaWidth;
    }
}

TEST_F(TableTest, CellMarginsWidenTheColumnAndAGivenWidthReplacesTheContent) {
    CellSize given;
    given.MinWidth = given.MaxWidth = 25;
    given.MinWidthMethod = given.MaxWidthMethod = CellSize::Method_Given;
    const Options margins = CellOptions([](Factory &f) {
        f.SetCellLeftMargin(2, true);
        f.SetCellRightMargin(3, true);
    });
    std::unique_ptr<KVFO_Block_Table> table(Table({{{{10, 12}}, {{10, 12}, {5, 5}, 1, given}}}, margins));
    const KVFO_Block::SizeLimitsType limits = table->ComputeDistributionAreaWidthLimits();
    // Content plus 5 mm of margins; the given width without margins.
    EXPECT_NEAR(table->GetColumn(0).MinWidth, 15, 1e-6);
    EXPECT_NEAR(table->GetColumn(0).MaxWidth, 17, 1e-6);
    EXPECT_DOUBLE_EQ(table->GetColumn(1).MinWidth, 25);
    EXPECT_DOUBLE_EQ(table->GetColumn(1).MaxWidth, 25);
    EXPECT_NEAR(limits.Min, 40, 1e-6);
}

TEST_F(TableTest, ASpanningCellContributesItsShareToEachColumn) {
    std::unique_ptr<KVFO_Block_Table> table(
        Table({{{{30, 60}, {5, 5}, 3}}, {{{4, 4}}, {{12, 12}}, {{1, 1}}}}));
    table->ComputeDistributionAreaWidthLimits();
    ASSERT_EQ(table->GetMaxNumColumns(), 3);
    const double third = (30 + 1e-8) / 3, thirdMax = (60 + 1e-8) / 3;
    EXPECT_NEAR(table->GetColumn(0).MinWidth, third, 1e-9);
    EXPECT_NEAR(table->GetColumn(1).MinWidth, 12 + 1e-8, 1e-9);
    EXPECT_NEAR(table->GetColumn(2).MaxWidth, thirdMax, 1e-9);
    // The spanning cell stands in all three slots of its row.
    EXPECT_EQ(table->GetCellInfo(0, 0), table->GetCellInfo(0, 2));
    EXPECT_EQ(table->GetCellInfo(0, 3), nullptr);
}

TEST_F(TableTest, RowHeightsTakeTheTallestMinimumAndTheLowestCap) {
    std::unique_ptr<KVFO_Block_Table> table(
        Table({{{{10, 10}, {4, 20}}, {{10, 10}, {6, 9}}}, {{{10, 10}, {3, 3}}, {{10, 10}, {2, 8}}}}));
    const KVFO_Block::SizeLimitsType limits = table->ComputeDistributionAreaHeightLimits(20);
    EXPECT_DOUBLE_EQ(table->GetRow(0).MinHeight, 6);
    EXPECT_DOUBLE_EQ(table->GetRow(0).MaxHeight, 9);
    // A cap below the minimum gives way to the minimum.
    EXPECT_DOUBLE_EQ(table->GetRow(1).MinHeight, 3);
    EXPECT_DOUBLE_EQ(table->GetRow(1).MaxHeight, 3);
    EXPECT_DOUBLE_EQ(limits.Min, 9);
    EXPECT_DOUBLE_EQ(limits.Max, 12);
}

TEST_F(TableTest, SplitsLeaveAtLeastThreeRowsInEachPart) {
    struct Case {
        int Rows;
        double Height; // rows are 5 mm high
        int FirstRows; // 0: no split
    };
    const Case cases[] = {
        {5, 21, 0},              // four fit, but five rows are never split
        {10, 41, 7},             // eight fit: the last three go together
        {10, 26, 5}, {6, 11, 0}, // two fit: too few for a first part
        {6, 21, 3},              // four fit: three and three
        {10, 4, 0},              // none fits
        {10, 5, 0},              // a row fits only with room to spare
    };
    for (const Case &c : cases) {
        std::vector<std::vector<CellSpec>> rows(size_t(c.Rows), std::vector<CellSpec>{{{10, 10}}});
        std::unique_ptr<KVFO_Block_Table> table(Table(rows));
        table->ComputeDistributionAreaHeightLimits(50);
        KVFO_Block *first = nullptr, *rest = nullptr;
        const bool split = table->Split(KVFO_Point(50, c.Height), first, rest);
        std::unique_ptr<KVFO_Block> a(first), b(rest);
        EXPECT_EQ(split, c.FirstRows > 0) << c.Rows << " rows in " << c.Height;
        if (!split)
            continue;
        const auto *one = static_cast<KVFO_Block_Table *>(first),
                   *two = static_cast<KVFO_Block_Table *>(rest);
        EXPECT_EQ(one->GetNumRows(), c.FirstRows);
        EXPECT_EQ(two->GetNumRows(), c.Rows - c.FirstRows);
        // The parts share the cells and keep the columns.
        EXPECT_EQ(two->GetCellInfo(0, 0), table->GetCellInfo(c.FirstRows, 0));
        EXPECT_NEAR(two->ComputeDistributionAreaWidthLimits().Min, 10 + 1e-8, 1e-9);
        EXPECT_NEAR(two->ComputeDistributionAreaHeightLimits(50).Min, 5.0 * (c.Rows - c.FirstRows), 1e-9);
    }
}

// The line render objects of an area's border stage in the order added, as the corners of each
// line's bounding box and its thickness.
std::vector<std::vector<double>> BordersOf(const KVFO_ContentArea &area) {
    std::vector<std::vector<double>> borders;
    for (const KVFO_RenderObject *r = area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Border); r;
         r = r->NextSibling) {
        const auto *line = dynamic_cast<const KVFO_RenderObject_Line *>(r);
        if (!line)
            continue;
        const KVCG_BBox box = line->GetLine().GetBoundingBox();
        // The area's list holds the newest first.
        borders.insert(borders.begin(), std::vector<double>{box.x, box.y, box.x + box.width,
                                                            box.y + box.height, line->GetLineWidth()});
    }
    return borders;
}

TEST_F(TableTest, CellsGetAreasWithIdsBackgroundsAndCentredBorders) {
    const Options bordered = CellOptions([](Factory &f) {
        f.SetCellLeftBorderThickness(0.4, true);
        f.SetCellRightBorderThickness(0.2, true);
        f.SetCellTopBorderThickness(1.0, true);
        f.SetCellBottomBorderThickness(0.000001, true); // too thin to draw
        f.SetBackgroundColor(KVR_Color(255, 255, 0), true);
    });
    std::unique_ptr<KVFO_Block_Table> table(Table({{{{10, 10}, {5, 20}}, {{20, 20}, {5, 20}}}}, bordered));
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 30, 8), 0);
    table->ComputeDistributionAreaHeightLimits(30);
    table->Distribute(&area);

    const KVFO_ContentArea *row = area.GetFirstChild();
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->GetRectangle().height, 8, 1e-9); // the row grows to fill the area
    const KVFO_ContentArea *second = nullptr;
    for (const KVFO_ContentArea *cell = row->GetFirstChild(); cell; cell = cell->GetNextSibling())
        if (cell->GetRectangle().x > 5)
            second = cell;
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->GetRectangle().x, 10, 1e-7);
    EXPECT_NEAR(second->GetRectangle().width, 20, 1e-7);
    EXPECT_EQ(second->GetBackgroundColor(), KVR_Color(255, 255, 0));

    const std::vector<std::vector<double>> expected = {
        {0, -0.0000005, 0, 8.5, 0.4},                 // left, reaching half the top border past the corner
        {20 + 1e-8, -0.0000005, 20 + 1e-8, 8.5, 0.2}, // right
        {-0.2, 8, 20.1 + 1e-8, 8, 1.0},               // top
    };
    const auto borders = BordersOf(*second);
    ASSERT_EQ(borders.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        for (size_t k = 0; k < 5; ++k)
            EXPECT_NEAR(borders[i][k], expected[i][k], 1e-7) << "border " << i;
}

TEST_F(TableTest, AnAllTransparentCellLeavesItsAreaBackgroundAlone) {
    using Mode = KVFO_FormattingOptions::BackgroundColorModeType;
    const Options transparent = CellOptions([](Factory &f) {
        f.SetBackgroundColor(KVR_Color(255, 0, 0), true);
        f.SetBackgroundColorMode(Mode::AllTransparent, true);
    });
    std::unique_ptr<KVFO_Block_Table> table(Table({{{{10, 10}}}}, transparent));
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 30, 8), 0);
    table->ComputeDistributionAreaHeightLimits(30);
    table->Distribute(&area);
    const KVFO_ContentArea *cell = area.GetFirstChild()->GetFirstChild();
    EXPECT_FALSE(cell->GetFlags() & KVFO_ContentArea::ContentAreaFlag_BackgroundColorSet);
}

} // namespace

namespace {

TEST_F(TableTest, DrawnBordersMeetAtTheCornersWithoutGaps) {
    const Options bordered = CellOptions([](Factory &f) {
        f.SetCellLeftBorderThickness(1, true);
        f.SetCellRightBorderThickness(1, true);
        f.SetCellTopBorderThickness(1, true);
        f.SetCellBottomBorderThickness(1, true);
        f.SetCellLeftBorderColor(KVR_Color(0, 0, 255), true);
        f.SetCellTopBorderColor(KVR_Color(0, 0, 255), true);
        f.SetCellRightBorderColor(KVR_Color(0, 0, 255), true);
        f.SetCellBottomBorderColor(KVR_Color(0, 0, 255), true);
    });
    std::unique_ptr<KVFO_Block_Table> table(Table({{{{20, 20}, {10, 10}}}}, bordered));
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 20, 10), 0);
    table->ComputeDistributionAreaHeightLimits(20);
    table->Distribute(&area);
    run.Surface.Canvas().Clear(KVR_White);
    area.Render(run.Surface.Canvas(), KV_Point<double>(30, 30), KVFO_ContentArea::RenderStage_Border);
    // The cell covers (30, 30) to (50, 40); its borders are 1 mm wide, centred on its edges.
    const KVR_Color blue(0, 0, 255);
    const KV_Point<double> outerCorners[] = {{29.6, 29.6}, {50.4, 29.6}, {29.6, 40.4}, {50.4, 40.4}};
    for (const KV_Point<double> &p : outerCorners)
        EXPECT_EQ(run.Surface.At(p.x, p.y), blue) << p.x << " " << p.y;
    EXPECT_EQ(run.Surface.At(40, 35), KVR_White);
    EXPECT_EQ(run.Surface.At(28.9, 35), KVR_White);
}

} // namespace
