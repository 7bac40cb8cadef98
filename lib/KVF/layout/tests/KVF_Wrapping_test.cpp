// What wraps when a pane is narrower than its form: a check box whose label wraps and a wrapping
// row, each laid out in a pane of a given width as a page's scroller lays out its client, with the
// layouts they then ask for run. At their natural width or more they are what they always were;
// narrower they take the pane's width and grow by the lines they take; wider again they shrink back.
// A field that narrows instead keeps a least width.

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A resize anchor that gives its one child its width, up to the child's maximum, and the height
// the child asks for, as a page's column does.
class Pane : public KVF_Glyph {
public:
    explicit Pane(KVF_Glyph *child) { AddChild(child); }
    bool IsResizeAnchor() const override { return true; }
    void AcceptLayout() override {
        const KVF_Glyph::GlyphSizeRequest &request = FirstChild->GetDesiredSize();
        LayoutChild(FirstChild, KVF_Point(0, 0),
                    KVF_Point(std::min(BoundingBox.width, request.Maximum.x), request.Natural.y));
    }
    // Lays the pane out at the width, then runs every layout the tree asked for meanwhile; the
    // number of layouts that took, up to a limit that a tree asking for ever more cannot pass.
    int LayOut(KVF_Coordinate width) {
        BoundingBox = KVF_Rectangle(0, 0, width, 2000);
        ProcessResize();
        int passes = 1;
        for (; KVF_Glyph::HasPendingLayout() && passes < 10; ++passes)
            KVF_Glyph::FlushPendingLayout();
        return passes;
    }
};

KVF_Point LabelSize(const char *text) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_GetFontMetric(KVF_FontMetric_Button).GetSize(text, dc.GetDC());
}

constexpr const char *Caption = "Tessam - airfield noise around a base, by flight and run-up profile";
// The box picture (14), the space after it (8) and the space at the end (3).
constexpr KVF_Coordinate Surround = 14 + 8 + 3;

// A part that takes any width from 30 up, as a text field does.
class Stretchy : public KVF_Glyph {
public:
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(KVF_UnlimitedSize, 30, KVF_UnlimitedSize);
        DesiredSize.SetVertical(10, 10, 10);
    }
};

} // namespace

TEST(KVF_Wrapping, ACheckBoxLabelWrapsToThePaneAndComesBack) {
    EnsureFrameworkInitialized();
    const KVF_Point line = LabelSize(Caption);
    const KVF_Coordinate natural = line.x + Surround;
    KVF_Coordinate widestWord = 0;
    std::istringstream words(Caption);
    for (std::string word; words >> word;)
        widestWord = std::max(widestWord, LabelSize(word.c_str()).x);
    auto *box = new KVF_CheckBoxGlyph(Caption);
    box->SetWrapsLabel(true);
    Pane pane(box);
    struct Case {
        KVF_Coordinate width;
        int lines;
    } cases[] = {{natural + 100, 1},
                 {natural, 1},
                 {natural - 1, 2},
                 // A pane with no width (a hidden row) settles at once.
                 {0, 1},
                 {3 * line.x / 4 + Surround, 2},
                 {natural + 40, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.width));
        EXPECT_LE(pane.LayOut(c.width), 3);
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        if (c.width == 0)
            continue;
        const KVF_Glyph::GlyphSizeRequest &request = box->GetDesiredSize();
        EXPECT_EQ(request.Natural.x, natural);
        EXPECT_EQ(request.Maximum.x, natural);
        // Room for the widest word.
        EXPECT_EQ(request.Minimum.x, widestWord + Surround);
        EXPECT_EQ(request.Natural.y, c.lines * line.y + 6);
        EXPECT_EQ(box->GetBoundingBox().width, std::min(c.width, natural));
        const KVF_CheckBoxGlyph::LayoutRectangles r = box->GetLayoutRectangles();
        EXPECT_LE(r.Label.x + r.Label.width, box->GetBoundingBox().width - 3);
        EXPECT_EQ(r.Label.height, c.lines * line.y);
        // The box stands beside the first line.
        EXPECT_LE(r.Box.y, r.Label.y + line.y / 2);

        // What is drawn stays inside the box's rectangle, on as many lines.
        const KVF_Rectangle own = box->GetBorderRect();
        BitmapCanvas canvas(own.width + 40, own.height + 10, false, RGB(255, 0, 255));
        box->DrawSelf(canvas.Canvas);
        const KVF_Rectangle ink = canvas.Ink();
        EXPECT_LE(ink.x + ink.width, own.width);
        EXPECT_LE(ink.y + ink.height, own.height);
    }
}

TEST(KVF_Wrapping, ABoxThatDoesNotWrapKeepsItsWidthAndAPictureLabelNeverWraps) {
    EnsureFrameworkInitialized();
    const KVF_Coordinate natural = LabelSize(Caption).x + Surround;
    auto *plain = new KVF_CheckBoxGlyph(Caption);
    Pane pane(plain);
    pane.LayOut(natural / 2);
    EXPECT_EQ(plain->GetDesiredSize().Minimum.x, natural);
    EXPECT_EQ(plain->GetDesiredSize().Natural.y, LabelSize(Caption).y + 6);

    KVF_BitmapAndTextCheckBoxGlyph picture(Caption,
                                           KVF_MakeStandardButtonImage("KVF_ScrollBarUpArrowBitmap"));
    picture.SetWrapsLabel(true);
    EXPECT_FALSE(picture.GetWrapsLabel());
    picture.UpdateDesiredSize();
    EXPECT_EQ(picture.GetDesiredSize().Minimum.x, picture.GetDesiredSize().Natural.x);
}

// A row of a 40-wide part, a 16-wide glue, a 30-wide part 20 high and a 50-wide part, the parts
// 10 high unless said; the lines 4 apart, each centred on its own height.
TEST(KVF_Wrapping, ARowBreaksIntoLinesAndSkipsGlueAtALineStart) {
    EnsureFrameworkInitialized();
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetWrapping(true);
    auto *a = new FixedGlyph(KVF_Point(40, 10));
    auto *glue = new KVF_HorizontalGlueGlyph(16);
    auto *b = new FixedGlyph(KVF_Point(30, 20));
    auto *c = new FixedGlyph(KVF_Point(50, 10));
    for (KVF_Glyph *g : std::vector<KVF_Glyph *>{a, glue, b, c})
        row->AddToRightEdge(g);
    Pane pane(row);
    struct Case {
        KVF_Coordinate width;
        KVF_Coordinate height;
        KVF_Rectangle a, glue, b, c;
    } cases[] = {
        // An ordinary row: every part on one line, centred on the highest.
        {200, 20, {0, 5, 40, 10}, {40, 10, 16, 0}, {56, 0, 30, 20}, {86, 5, 50, 10}},
        {136, 20, {0, 5, 40, 10}, {40, 10, 16, 0}, {56, 0, 30, 20}, {86, 5, 50, 10}},
        // B does not fit after the glue: a second line of B and C.
        {80, 34, {0, 0, 40, 10}, {40, 5, 16, 0}, {0, 14, 30, 20}, {30, 19, 50, 10}},
        // The glue does not fit after A and takes no room at the start of the second line.
        {50, 48, {0, 0, 40, 10}, {0, 14, 0, 0}, {0, 14, 30, 20}, {0, 38, 50, 10}},
        // A pane with no width (a hidden row) settles at once.
        {0, 0, {}, {}, {}, {}},
        // Wide again: one line.
        {300, 20, {0, 5, 40, 10}, {40, 10, 16, 0}, {56, 0, 30, 20}, {86, 5, 50, 10}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("pane " + std::to_string(k.width));
        EXPECT_LE(pane.LayOut(k.width), 3);
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        if (k.width == 0)
            continue;
        EXPECT_EQ(row->GetDesiredSize().Minimum.x, 50) << "the widest part";
        EXPECT_EQ(row->GetDesiredSize().Natural.x, 136);
        EXPECT_EQ(row->GetBoundingBox().height, k.height);
        EXPECT_EQ(a->GetBoundingBox(), k.a);
        EXPECT_EQ(b->GetBoundingBox(), k.b);
        EXPECT_EQ(c->GetBoundingBox(), k.c);
        if (k.glue.width > 0)
            EXPECT_EQ(glue->GetBoundingBox(), k.glue);
        else
            EXPECT_EQ(glue->GetBoundingBox().width, 0);
    }
}

// With room for every part's minimum a wrapping row is an ordinary row: a part that stretches
// narrows, and only below the minimums together do the parts go onto lines.
TEST(KVF_Wrapping, ARowWrapsOnlyBelowItsPartsMinimums) {
    EnsureFrameworkInitialized();
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetWrapping(true);
    auto *field = new Stretchy;
    auto *unit = new FixedGlyph(KVF_Point(50, 10));
    row->AddToRightEdge(field);
    row->AddToRightEdge(unit);
    Pane pane(row);
    struct Case {
        KVF_Coordinate width;
        KVF_Rectangle field, unit;
    } cases[] = {
        {1000, {0, 0, 950, 10}, {950, 0, 50, 10}},
        {80, {0, 0, 30, 10}, {30, 0, 50, 10}},
        {79, {0, 0, 79, 10}, {0, 14, 50, 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.width));
        EXPECT_LE(pane.LayOut(c.width), 3);
        EXPECT_EQ(field->GetBoundingBox(), c.field);
        EXPECT_EQ(unit->GetBoundingBox(), c.unit);
    }
}

// A row that does not wrap is the ordinary row however narrow: it asks for all its parts.
TEST(KVF_Wrapping, ARowThatDoesNotWrapAsksForAllItsParts) {
    EnsureFrameworkInitialized();
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(new FixedGlyph(KVF_Point(40, 10)));
    row->AddToRightEdge(new FixedGlyph(KVF_Point(50, 10)));
    Pane pane(row);
    pane.LayOut(50);
    EXPECT_EQ(row->GetDesiredSize().Minimum.x, 90);
    EXPECT_EQ(row->GetDesiredSize().Natural.y, 10);
}

// A file name field that narrows keeps its set width where there is room and, in a narrower pane,
// narrows with it (the path scrolls in the field) down to ten characters, the least width it asks
// for; one that does not asks for its set width at the least.
TEST(KVF_Wrapping, AFileNameFieldNarrowsWithThePaneDownToTenCharacters) {
    EnsureFrameworkInitialized();
    auto *field = new KVF_FileNameInputGlyph(KV_FileName());
    field->SetDesiredWidth(40);
    field->SetNarrowsInNarrowPane(true);
    Pane pane(field);
    pane.Initialize();
    pane.LayOut(2000);
    KVF_TextEditGlyph *edit = field->GetTextEditGlyph();
    ASSERT_NE(edit, nullptr);
    const KVF_Coordinate popup = field->GetBoundingBox().width - edit->GetBoundingBox().width;
    const KVF_Coordinate set = edit->ComputeWidthToHoldNChars(40);
    const KVF_Coordinate least = edit->ComputeWidthToHoldNChars(10);
    ASSERT_GT(popup, 0);
    ASSERT_LT(least, set);
    struct Case {
        KVF_Coordinate pane;
        KVF_Coordinate edit;
    } cases[] = {
        {2000, 2000 - popup},           {set + popup, set},     {set + popup - 1, set - 1},
        {least + popup + 7, least + 7}, {least + popup, least}, {set + popup + 5, set + 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.pane));
        pane.LayOut(c.pane);
        EXPECT_EQ(field->GetDesiredSize().Minimum.x, least + popup);
        EXPECT_EQ(field->GetDesiredSize().Natural.x, set + popup);
        EXPECT_EQ(edit->GetBoundingBox().width, c.edit);
    }

    auto *fixed = new KVF_FileNameInputGlyph(KV_FileName());
    fixed->SetDesiredWidth(40);
    Pane other(fixed);
    other.Initialize();
    other.LayOut(least);
    EXPECT_EQ(fixed->GetDesiredSize().Minimum.x, set + popup);
}

// A form of three rows without margins: a 40-wide label over a 60-wide, 12-high control, a row
// whose label has no text over a 50-wide control, and a 30-wide label over a field that takes any
// width from 30 up. Side by side it needs 100; narrower each control goes below its label.
TEST(KVF_Wrapping, AFormTableStacksItsControlsBelowTheirLabelsOnlyBelowItsColumnsMinimums) {
    EnsureFrameworkInitialized();
    auto *table = new KVF_TableLayoutGlyph(3, 2);
    KVF_TableLayoutGlyph::FormatInfoStruct &grid = table->AccessGridFormatInfo();
    grid.LeftMargin = grid.RightMargin = grid.TopMargin = grid.BottomMargin = 0;
    grid.HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    grid.VerticalJustification = KVF_Rectangle::VerticalJustification_Top;
    table->SetStacksColumnsWhenNarrow(true);
    auto *field = new Stretchy;
    KVF_Glyph *cells[3][2] = {{new FixedGlyph(KVF_Point(40, 10)), new FixedGlyph(KVF_Point(60, 12))},
                              {new FixedGlyph(KVF_Point(0, 10)), new FixedGlyph(KVF_Point(50, 10))},
                              {new FixedGlyph(KVF_Point(30, 10)), field}};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 2; ++c)
            table->SetClient(r, c, cells[r][c]);
    Pane pane(table);
    struct Case {
        KVF_Coordinate width;
        KVF_Coordinate height;
        // Where the controls and the last label are, and how wide the field is.
        KVF_Point first, second, third, lastLabel;
        KVF_Coordinate fieldWidth;
    } cases[] = {
        // Side by side: the labels' column as wide as its widest label, the field taking the rest.
        {200, 32, {40, 0}, {40, 12}, {40, 22}, {0, 22}, 160},
        {100, 32, {40, 0}, {40, 12}, {40, 22}, {0, 22}, 60},
        // Stacked: the label without text takes no line.
        {99, 52, {0, 10}, {0, 22}, {0, 42}, {0, 32}, 99},
        {60, 52, {0, 10}, {0, 22}, {0, 42}, {0, 32}, 60},
        // Wide again: side by side.
        {300, 32, {40, 0}, {40, 12}, {40, 22}, {0, 22}, 260},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE("pane " + std::to_string(k.width));
        EXPECT_LE(pane.LayOut(k.width), 3);
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        EXPECT_EQ(table->GetDesiredSize().Minimum.x, 60) << "the wider column";
        EXPECT_EQ(table->GetBoundingBox().height, k.height);
        EXPECT_EQ(cells[0][1]->GetBoundingBox().GetP1(), k.first);
        EXPECT_EQ(cells[1][1]->GetBoundingBox().GetP1(), k.second);
        EXPECT_EQ(cells[2][1]->GetBoundingBox().GetP1(), k.third);
        EXPECT_EQ(cells[2][0]->GetBoundingBox().GetP1(), k.lastLabel);
        EXPECT_EQ(field->GetBoundingBox().width, k.fieldWidth);
    }
    // A table that does not stack asks for both columns however narrow.
    auto *plain = new KVF_TableLayoutGlyph(1, 2);
    plain->SetClient(0, 0, new FixedGlyph(KVF_Point(40, 10)));
    plain->SetClient(0, 1, new FixedGlyph(KVF_Point(60, 10)));
    Pane other(plain);
    other.LayOut(50);
    EXPECT_GE(plain->GetDesiredSize().Minimum.x, 100);
}

// A scroller that scrolls only sideways around a 300x50 table: where the pane is as wide as the
// table it is the table's own size with no bar; narrower it takes the pane's width (the page is
// not widened) and grows by the horizontal bar below the table's whole height, and wider again it
// shrinks back.
TEST(KVF_Wrapping, ASidewaysScrollerTakesItsClientsHeightAndItsBarsOnlyWhenNarrower) {
    EnsureFrameworkInitialized();
    auto *table = new FixedGlyph(KVF_Point(300, 50));
    auto *scroller = new KVF_ScrollingContainerGlyph(table, KVF_Point(0, 0), ScrollBarVisibility_Never,
                                                     ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None,
                                                     KVF_Point(0, 0));
    scroller->SetTakesClientHeight(true);
    scroller->SetIsResizeAnchor(false);
    Pane pane(scroller);
    const KVF_Coordinate bar = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).y;
    struct Case {
        KVF_Coordinate width;
        bool bar;
    } cases[] = {{400, false}, {300, false}, {299, true}, {120, true}, {400, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.width));
        EXPECT_LE(pane.LayOut(c.width), 3);
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        EXPECT_LT(scroller->GetDesiredSize().Minimum.x, 300);
        EXPECT_EQ(scroller->HorizontalScrollBarVisible(), c.bar);
        EXPECT_EQ(scroller->GetBoundingBox().width, std::min<KVF_Coordinate>(c.width, 300));
        EXPECT_EQ(scroller->GetBoundingBox().height, 50 + (c.bar ? bar : 0));
        EXPECT_EQ(scroller->GetViewportSize().y, 50);
        EXPECT_EQ(table->GetBoundingBox().width, 300);
        EXPECT_EQ(table->GetBoundingBox().height, 50);
    }
}
