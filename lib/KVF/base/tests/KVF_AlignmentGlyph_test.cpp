#include "KVF_AlignmentGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_UnlimitedSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Coords = std::vector<KVF_Coordinate>;
constexpr KVF_Coordinate Stretch = 0x10000000;

KV_Array<KVF_Coordinate> ToArray(const Coords &v) {
    KV_Array<KVF_Coordinate> a(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a[static_cast<int32_t>(i)] = v[i];
    return a;
}

Coords ToVector(const KV_Array<KVF_Coordinate> &a) {
    Coords v;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        v.push_back(a[i]);
    return v;
}

struct DistributionCase {
    const char *name;
    KVF_Coordinate length;
    KVF_Coordinate margin;
    Coords naturals, minimums, maximums;
    Coords lengths, positions;
};

TEST(KVF_AlignmentGlyph, DistributionShareAndPlacement) {
    const DistributionCase cases[] = {
        {"exact fit keeps the naturals", 30, 0, {10, 20}, {0, 5}, {50, Stretch}, {10, 20}, {0, 10}},
        {"surplus of 5 over equal ranges", 25, 0, {10, 10}, {10, 10}, {20, 20}, {13, 12}, {0, 13}},
        {"two glues share one pixel, the first gets it",
         1,
         0,
         {0, 0},
         {0, 0},
         {Stretch, Stretch},
         {1, 0},
         {0, 1}},
        {"below the minima every child at its minimum", 10, 0, {10, 10}, {8, 6}, {10, 10}, {8, 6}, {0, 8}},
        {"above the maxima the rest stays empty", 100, 0, {10, 10}, {10, 10}, {15, 20}, {15, 20}, {0, 15}},
        {"rigid children keep the naturals", 100, 0, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {0, 10}},
        {"a stretchable child takes nearly all",
         120,
         0,
         {10, 10},
         {10, 10},
         {20, Stretch},
         {10, 110},
         {0, 10}},
        {"shrinking by ranges", 20, 0, {10, 20}, {5, 5}, {10, 20}, {7, 13}, {0, 7}},
        {"margins only before positive naturals",
         40,
         5,
         {10, 0, 10},
         {10, 0, 10},
         {10, Stretch, 10},
         {10, 15, 10},
         {0, 10, 30}},
        {"margin of a leading glue",
         30,
         5,
         {0, 10, 10},
         {0, 10, 10},
         {Stretch, 10, 10},
         {5, 10, 10},
         {0, 5, 20}},
        {"negative margin counts as none", 20, -4, {10, 10}, {10, 10}, {10, 10}, {10, 10}, {0, 10}},
    };
    for (const DistributionCase &c : cases) {
        const int32_t n = static_cast<int32_t>(c.naturals.size());
        KV_Array<KVF_Coordinate> positions(n), lengths(n), crossOffsets(n), crossLengths(n);
        KVF_AlignmentGlyph::ProcessAcceptLayout(
            c.length, 10, n, 0, c.margin, ToArray(c.naturals), ToArray(c.minimums), ToArray(c.maximums),
            ToArray(Coords(n, 10)), positions, lengths, crossOffsets, crossLengths);
        EXPECT_EQ(ToVector(lengths), c.lengths) << c.name;
        EXPECT_EQ(ToVector(positions), c.positions) << c.name;
    }
}

TEST(KVF_AlignmentGlyph, CentringAcrossTheAxis) {
    struct Case {
        int justification;
        KVF_Coordinate crossMaximum;
        KVF_Coordinate offset, crossLength;
    };
    for (const Case &c : {Case{1, 19, 5, 19}, Case{0, 19, 0, 19}, Case{2, 19, 11, 19}, Case{1, 50, 0, 30}}) {
        KV_Array<KVF_Coordinate> positions(1), lengths(1), crossOffsets(1), crossLengths(1);
        KVF_AlignmentGlyph::ProcessAcceptLayout(10, 30, 1, c.justification, 0, ToArray({10}), ToArray({10}),
                                                ToArray({10}), ToArray({c.crossMaximum}), positions, lengths,
                                                crossOffsets, crossLengths);
        EXPECT_EQ(crossOffsets[0], c.offset) << c.justification << " " << c.crossMaximum;
        EXPECT_EQ(crossLengths[0], c.crossLength) << c.justification << " " << c.crossMaximum;
    }
}

TEST(KVF_AlignmentGlyph, ShortArraysAreRefusedWithoutWritingPastThem) {
    KV_Array<KVF_Coordinate> positions(1), lengths(1), crossOffsets(1), crossLengths(1);
    positions[0] = 77;
    const std::string reported = ReportedAssertions([&] {
        KVF_AlignmentGlyph::ProcessAcceptLayout(20, 10, 2, 0, 0, ToArray({10, 10}), ToArray({10, 10}),
                                                ToArray({10, 10}), ToArray({10, 10}), positions, lengths,
                                                crossOffsets, crossLengths);
    });
    EXPECT_FALSE(reported.empty());
    EXPECT_EQ(positions[0], 77);
}

// A leaf with a settable request.
class Box : public KVF_Glyph {
public:
    Box(KVF_Point natural, KVF_Point minimum, KVF_Point maximum) {
        DesiredSize.Natural = natural;
        DesiredSize.Minimum = minimum;
        DesiredSize.Maximum = maximum;
    }
};

TEST(KVF_AlignmentGlyph, RowRequestSumsAlongAndTakesTheLargestAcross) {
    KVF_RowGlyph row(KVF_RowGlyph::RowJustify_Center);
    row.SetInterglyphMargin(3);
    row.AddToRightEdge(new Box({10, 5}, {4, 2}, {Stretch, 8}));
    row.AddToRightEdge(new Box({0, 0}, {0, 0}, {Stretch, 0}));
    row.AddToRightEdge(new Box({20, 9}, {20, 9}, {Stretch, 12}));
    row.UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest &r = row.GetDesiredSize();
    // One gap: the glue between them has no natural width.
    EXPECT_EQ(r.Natural, KVF_Point(33, 9));
    EXPECT_EQ(r.Minimum, KVF_Point(27, 9));
    // Three stretchable maxima saturate instead of overflowing.
    EXPECT_EQ(r.Maximum, KVF_Point(KVF_UnlimitedSize, 12));

    row.SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum);
    row.Resize();
    row.UpdateDesiredSize();
    EXPECT_EQ(row.GetDesiredSize().Maximum.y, 9);
    row.SetVerticallyStretchable(false);
    row.SetLayoutMethod(KVF_AlignmentGlyph::LayoutMethod_LargestMaximum);
    row.Resize();
    row.UpdateDesiredSize();
    EXPECT_EQ(row.GetDesiredSize().Maximum.y, 9);
}

TEST(KVF_AlignmentGlyph, EmptyRowsAndColumns) {
    struct Case {
        KVF_AlignmentGlyph::LayoutMethodType method;
        KVF_Point maximum;
    };
    for (const Case &c : {Case{KVF_AlignmentGlyph::LayoutMethod_LargestMaximum, {0, 0}},
                          Case{KVF_AlignmentGlyph::LayoutMethod_SmallestMaximum, {0, 0x20000000}}}) {
        KVF_RowGlyph row(KVF_RowGlyph::RowJustify_Top);
        row.SetLayoutMethod(c.method);
        row.UpdateDesiredSize();
        EXPECT_EQ(row.GetDesiredSize().Natural, KVF_Point(0, 0));
        EXPECT_EQ(row.GetDesiredSize().Maximum, c.maximum);
        KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
        column.SetLayoutMethod(c.method);
        column.UpdateDesiredSize();
        EXPECT_EQ(column.GetDesiredSize().Maximum, KVF_Point(c.maximum.y, c.maximum.x));
    }
}

// A negative margin must not make the request smaller than what the layout then fills.
TEST(KVF_AlignmentGlyph, ANegativeMarginGivesTheRequestTheLayoutFills) {
    KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Left);
    column.SetInterglyphMargin(-3);
    auto *a = new Box({5, 10}, {5, 10}, {5, 10});
    auto *b = new Box({5, 10}, {5, 10}, {5, 10});
    column.AddToBottom(a);
    column.AddToBottom(b);
    column.UpdateDesiredSize();
    EXPECT_EQ(column.GetDesiredSize().Natural.y, 20);
    FixedGlyph parent;
    parent.Place(KVF_Rectangle(0, 0, 100, 100));
    parent.AddChild(&column);
    parent.LayoutChild(&column, KVF_Rectangle(0, 0, 5, 20));
    EXPECT_EQ(b->GetBoundingBox(), KVF_Rectangle(0, 10, 5, 10));
    parent.RemoveChild(&column);
}

TEST(KVF_AlignmentGlyph, RowsAndColumnsPlaceChildrenInTheirRectangles) {
    KVF_RowGlyph row(KVF_RowGlyph::RowJustify_Center);
    row.SetInterglyphMargin(2);
    auto *left = new Box({10, 10}, {10, 10}, {10, 19});
    auto *glue = new Box({0, 0}, {0, 0}, {Stretch, 0});
    auto *right = new Box({10, 40}, {10, 40}, {10, 50});
    row.AddToRightEdge(left);
    row.AddToRightEdge(right);
    row.AddToLeftOf(glue, right);
    row.AddToLeftEdge(new Box({0, 0}, {0, 0}, {0, 0}));
    FixedGlyph host;
    host.Place(KVF_Rectangle(0, 0, 1000, 1000));
    host.AddChild(&row);
    host.LayoutChild(&row, KVF_Rectangle(100, 200, 40, 30));
    EXPECT_EQ(left->GetBoundingBox(), KVF_Rectangle(100, 205, 10, 19));
    EXPECT_EQ(glue->GetBoundingBox(), KVF_Rectangle(110, 215, 18, 0));
    // Higher than its row: only the row's height, from the top.
    EXPECT_EQ(right->GetBoundingBox(), KVF_Rectangle(130, 200, 10, 30));

    KVF_ColumnGlyph column(KVF_ColumnGlyph::ColumnJustify_Right);
    auto *top = new Box({4, 10}, {4, 10}, {8, 10});
    auto *bottom = new Box({4, 10}, {4, 10}, {4, Stretch});
    column.AddToBottom(bottom);
    column.AddAbove(top, bottom);
    host.AddChild(&column);
    host.LayoutChild(&column, KVF_Rectangle(0, 0, 10, 50));
    EXPECT_EQ(top->GetBoundingBox(), KVF_Rectangle(2, 0, 8, 10));
    EXPECT_EQ(bottom->GetBoundingBox(), KVF_Rectangle(6, 10, 4, 40));
    host.RemoveChild(&row);
    host.RemoveChild(&column);
}

} // namespace
