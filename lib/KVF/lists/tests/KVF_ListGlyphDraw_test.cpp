// The list's drawing and geometry read back from pixels: rows indented by level with their node
// pictures and the tree's lines, flat rows without either, the horizontal bar of a wide row and
// its 8-pixel step, the corner between the bars, element rectangles, the size request, and the
// picture width rule.

#include "KVF_ListGlyph.h"

#include "KVFControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using L = KVF_ListGlyph;

constexpr KVF_Coordinate RowHeight = 16;
constexpr int ListWidth = 160;

// A row that fills its rectangle with the background the colour rules give, as the stock kinds do.
class FilledElement : public KVF_ListGlyphElement {
public:
    explicit FilledElement(KVF_Coordinate width = 30) : Width(width) {}
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override {
        SetStandardColors(canvas, state);
        canvas.Fill(KVF_Rectangle(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height)));
        Drawn = KVF_Rectangle(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height));
    }
    KVF_Coordinate GetWidth() const override { return Width; }
    KVF_Coordinate GetHeight() const override { return RowHeight; }
    KVF_Coordinate Width;
    mutable KVF_Rectangle Drawn;
};

struct DrawnList {
    explicit DrawnList(L::ListModeType mode = L::ListMode_Hierarchical, int rows = 6) {
        EnsureFrameworkInitialized();
        list = new L(mode);
        root.AddChild(list);
        Rows = rows;
    }
    ~DrawnList() { root.DeleteChildren(); }

    FilledElement *Add(KVF_ListGlyphElement *parent, KVF_Coordinate width = 30) {
        auto *e = new FilledElement(width);
        if (parent)
            list->InsertAsLastChild(parent, e);
        else
            list->InsertAsLastRoot(e);
        return e;
    }
    // Lays the list out and draws it with its scroll bars on a white bitmap.
    BitmapCanvas &Draw(bool onFocusPath = false) {
        const KVF_Coordinate t = list->GetBorderThickness();
        const int height = Rows * RowHeight + 2 * t;
        root.LayoutChild(list, KVF_Rectangle(0, 0, ListWidth, height));
        list->UpdateScrollBarStates();
        canvas = std::make_unique<BitmapCanvas>(ListWidth, height, onFocusPath);
        list->Draw(canvas->Canvas);
        return *canvas;
    }
    bool Ink(int x, int y) const {
        return canvas->At(x, y) == KVF_GetColorMetric(KVF_ColorMetric_ControlText);
    }
    // The pixels of one row of the bitmap between two columns: '#' text colour, '.' list
    // background, 'S' selection, '?' anything else.
    std::string Line(int y, int from, int to) const {
        std::string out;
        for (int x = from; x < to; ++x) {
            const KVR_Color c = canvas->At(x, y);
            out += c == KVF_GetColorMetric(KVF_ColorMetric_ControlText)           ? '#'
                   : c == KVF_GetColorMetric(KVF_ColorMetric_ControlBackground)   ? '.'
                   : c == KVF_GetColorMetric(KVF_ColorMetric_SelectionBackground) ? 'S'
                                                                                  : '?';
        }
        return out;
    }

    FocusRoot root;
    L *list = nullptr;
    int Rows;
    std::unique_ptr<BitmapCanvas> canvas;
};

TEST(KVF_ListGlyphDraw, RowsAreIndentedByLevelBehindTheirNodePictures) {
    DrawnList d;
    FilledElement *r = d.Add(nullptr);
    FilledElement *c = d.Add(r);
    FilledElement *g = d.Add(c);
    d.list->OpenAll();
    const KVF_Coordinate t = 2, m = d.list->GetHorizontalMargin(), step = d.list->GetIndentationDeltaX();
    ASSERT_EQ(m, 4);
    ASSERT_EQ(step, 16);
    d.Draw();
    // The row starts after two margins and one step per level, the picture's column included.
    EXPECT_EQ(r->Drawn.x, t + 2 * m + step);
    EXPECT_EQ(c->Drawn.x, t + 2 * m + 2 * step);
    EXPECT_EQ(g->Drawn.x, t + 2 * m + 3 * step);
    EXPECT_EQ(c->Drawn.y, t + RowHeight);
    // ... and is one pixel short of the list area's right edge.
    const KVF_Rectangle area = d.list->GetListArea();
    EXPECT_EQ(r->Drawn.x + r->Drawn.width, area.x + area.width - 1);
    EXPECT_EQ(d.list->GetElementRect(c),
              KVF_Rectangle(c->Drawn.x, c->Drawn.y, c->Drawn.width + 1, RowHeight));

    // The Win95 box of the open root, 9 pixels, centred in the 16-pixel column that ends a
    // margin before the row: from x 10 to 18, rows 3 to 11 of the row.
    EXPECT_EQ(d.Line(t + 3, 8, 21), "..#########..");
    EXPECT_EQ(d.Line(t + 7, 8, 21), "..#.#####.#..");
    EXPECT_EQ(d.Line(t + 2, 8, 21), ".............");
    EXPECT_EQ(d.Line(t + 12, 8, 21), ".............");
    // The open child's box is one step further right; the leaf has an empty picture.
    EXPECT_EQ(d.Line(t + RowHeight + 7, 24, 37), "..#.#####.#..");
    EXPECT_EQ(d.Line(t + 2 * RowHeight + 7, 40, 53), ".............");
}

TEST(KVF_ListGlyphDraw, HierarchicalLinesJoinChildrenButNeverTheRoots) {
    DrawnList d;
    d.list->SetShowHierarchicalLines(true);
    d.list->SetNodeBitmapSet(L::ListNodeBitmapSet_None);
    // Without a picture set no lines are drawn either.
    FilledElement *r = d.Add(nullptr);
    FilledElement *c1 = d.Add(r);
    d.Add(c1);      // g: the last child two levels down
    d.Add(r);       // c2
    d.Add(nullptr); // a second root without children
    d.list->OpenAll();
    d.Draw();
    EXPECT_EQ(d.Line(2 + 2 * RowHeight + 8, 2, 60), std::string(58, '.'));

    // With a picture set whose pictures are empty (subtle leaves), the lines show.
    d.list->SetNodeBitmapSet(L::ListNodeBitmapSet_Win95);
    d.Draw();
    const int t = 2, top = t + 2 * RowHeight, middle = top + RowHeight / 2;
    // Root column centre 14, level 1 column 30, level 2 column 46 (the row starts at 58).
    // Row of g: C1's line passes through (C1 has a later sibling), then g's L connector.
    for (int y = top; y < top + RowHeight; ++y) {
        EXPECT_TRUE(d.Ink(30, y)) << y;
        EXPECT_FALSE(d.Ink(14, y)) << y;
        EXPECT_EQ(d.Ink(46, y), y <= middle) << y;
    }
    EXPECT_EQ(d.Line(middle, 44, 58), "..########....");
    // Row of c2, the last child of the root: an L, and nothing in the root column.
    const int c2Top = t + 3 * RowHeight;
    EXPECT_TRUE(d.Ink(30, c2Top));
    EXPECT_FALSE(d.Ink(30, c2Top + RowHeight - 1));
    // The open root's stub from its column centre (14) to x 21, covered by its box up to x 18;
    // the childless root has none.
    EXPECT_EQ(d.Line(t + RowHeight / 2, 8, 24), "..#.......####..");
    EXPECT_TRUE(d.Ink(21, t + RowHeight / 2));
    EXPECT_FALSE(d.Ink(22, t + RowHeight / 2));
    EXPECT_FALSE(d.Ink(21, t + 4 * RowHeight + RowHeight / 2));
}

TEST(KVF_ListGlyphDraw, FlatRowsStartAtTheMarginWithoutPicturesOrLines) {
    DrawnList d(L::ListMode_Flat);
    d.list->SetShowHierarchicalLines(true);
    FilledElement *r = d.Add(nullptr);
    FilledElement *c = d.Add(r);
    d.list->Open(r);
    d.list->Select(c, true);
    d.Draw(true);
    EXPECT_EQ(r->Drawn.x, 2 + 4);
    EXPECT_EQ(c->Drawn.x, 2 + 4);
    // Selected while on the focus path: the highlight from the margin on; nothing before it.
    EXPECT_EQ(d.Line(2 + RowHeight + 5, 2, 12), "....SSSSSS");
    EXPECT_EQ(d.Line(2 + 5, 2, 12), "..........");
}

TEST(KVF_ListGlyphDraw, AWideRowBringsTheHorizontalBarWithAnEightPixelStep) {
    DrawnList d(L::ListMode_Hierarchical, 4);
    FilledElement *narrow = d.Add(nullptr);
    d.Draw();
    EXPECT_FALSE(d.list->HorizontalScrollBarVisible());
    FilledElement *wide = d.Add(nullptr, 400);
    for (int i = 0; i < 6; ++i)
        d.Add(nullptr);
    d.list->Open(narrow); // no children: nothing happens
    d.Draw();
    KVF_HorizontalScrollBarGlyph *bar = d.list->GetHorizontalScrollBar();
    ASSERT_TRUE(d.list->HorizontalScrollBarVisible());
    ASSERT_TRUE(d.list->VerticalScrollBarVisible());
    EXPECT_EQ(bar->GetLineSize(), 8);
    EXPECT_EQ(bar->GetDocumentSize(), d.list->GetMaxIndentedWidth());
    EXPECT_EQ(d.list->GetMaxIndentedWidth(), 2 * 4 + 16 + 400 + 2);
    const KVF_Rectangle area = d.list->GetListArea();
    EXPECT_EQ(bar->GetPageSize(), area.width);
    // The page shrank to the rows above the bar.
    EXPECT_EQ(d.list->GetPageSize(), (4 * RowHeight - bar->GetBoundingBox().height) / RowHeight);

    // A step right moves every row, and its picture, 8 pixels left.
    const KVF_Coordinate before = wide->Drawn.x;
    d.list->ScrollLineRight();
    d.list->Draw(d.canvas->Canvas);
    EXPECT_EQ(bar->GetSliderPosition(), 8);
    EXPECT_EQ(wide->Drawn.x, before - 8);
    EXPECT_EQ(d.list->GetElementRect(wide).x, before - 8);
    d.list->ScrollLineLeft();
    EXPECT_EQ(bar->GetSliderPosition(), 0);

    // The corner between the bars in the dialog colour.
    const KVF_Coordinate t = 2;
    EXPECT_EQ(d.canvas->At(area.width + t + 2, area.height + t + 2),
              KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    // Rows below the area have no rectangle.
    KVF_ListGlyphElement *last = d.list->FindElementByIndex(7, L::Subset_Visible);
    EXPECT_EQ(d.list->GetElementRect(last), KVF_Rectangle(0, 0, 0, 0));
}

TEST(KVF_ListGlyphDraw, AnEmptyListDrawsItsBackgroundAndAsksForOneRowOfOnePixel) {
    DrawnList d;
    d.list->UpdateMyDesiredSize();
    const KVF_Coordinate t = 2, b = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x;
    EXPECT_EQ(d.list->GetDesiredSize().Natural, KVF_Point(1 + 4 + b + 2 * t, 1 + 2 * t));
    EXPECT_EQ(d.list->GetDesiredSize().Minimum, KVF_Point(4 + b + 2 * t, 1 + 2 * t));
    EXPECT_GE(d.list->GetDesiredSize().Maximum.y, KVF_Glyph::GlyphSizeRequest::StretchableSize);
    d.Draw();
    EXPECT_EQ(d.list->GetVerticalScrollBar()->GetDocumentSize(), 1);
    EXPECT_EQ(d.list->GetHorizontalScrollBar()->GetDocumentSize(), 1);
    EXPECT_EQ(d.Line(20, 2, 60), std::string(58, '.'));

    // Ten rows: the natural height holds them all.
    for (int i = 0; i < 10; ++i)
        d.Add(nullptr);
    d.list->UpdateMyDesiredSize();
    EXPECT_EQ(d.list->GetDesiredSize().Natural.y, 10 * RowHeight + 2 * t);
}

TEST(KVF_ListGlyphDraw, APictureWiderThanTheIndentationStepIsRefused) {
    DrawnList d;
    d.Add(nullptr);
    d.list->SetIndentationDeltaX(8);
    EXPECT_NE(ReportedAssertions([&] { d.Draw(); }).find("IndentationDeltaX >= BitmapSize.X"),
              std::string::npos);
}

TEST(KVF_ListGlyphDraw, PlainSignsFollowAChangedWindowTextColour) {
    DrawnList d;
    d.list->SetNodeBitmapSet(L::ListNodeBitmapSet_Plain);
    FilledElement *r = d.Add(nullptr);
    d.Add(r);
    d.Draw();
    // The plain plus, 10 pixels, from x 9: its top edge on row 3 of the row.
    const int y = 2 + 3;
    EXPECT_EQ(d.Line(y, 9, 19), "...####...");
    KVR_Color &text = KVF_GetColorMetric(KVF_ColorMetric_ControlText);
    const KVR_Color before = text;
    text = KVR_Color(0, 0, 200);
    ++KVF_SystemMetricsChangeCounter;
    d.Draw();
    EXPECT_EQ(d.canvas->At(12, y), KVR_Color(0, 0, 200));
    text = before;
    ++KVF_SystemMetricsChangeCounter;
}

} // namespace

namespace {

// A tree shown in a whole program: the window paints the same rows as a canvas does.
TEST(KVF_ListGlyphDraw, ATreeInAProgramWindow) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<uint32_t> box, leaf;
    RunProgramHere(
        [] {
            EnsureFrameworkInitialized();
            auto *recorder = new PlacingRecorder;
            auto *list = new L(L::ListMode_Hierarchical);
            list->SetShowHierarchicalLines(true);
            auto *root = new FilledElement;
            list->InsertAsLastRoot(root);
            list->InsertAsLastChild(root, new FilledElement);
            list->Open(root);
            recorder->Add(list, KVF_Rectangle(10, 10, 200, 120));
            return recorder;
        },
        {[&box, &leaf] {
            // The root's box from (10, 3) of the list's inside; the child's L from column 30.
            for (int x = 8; x < 21; ++x)
                box.push_back(ClientPixel(10 + x, 10 + 2 + 3));
            for (int y = 0; y < RowHeight; ++y)
                leaf.push_back(ClientPixel(10 + 30, 10 + 2 + RowHeight + y));
            KeepGoing();
        }});
    const uint32_t text = KVF_GetColorMetric(KVF_ColorMetric_ControlText).GetPackedValue();
    const uint32_t ground = KVF_GetColorMetric(KVF_ColorMetric_ControlBackground).GetPackedValue();
    auto rgb = [](uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    std::string boxLine, leafColumn;
    for (uint32_t p : box)
        boxLine += p == rgb(text) ? '#' : p == rgb(ground) ? '.' : '?';
    for (uint32_t p : leaf)
        leafColumn += p == rgb(text) ? '#' : p == rgb(ground) ? '.' : '?';
    EXPECT_EQ(boxLine, "..#########..");
    EXPECT_EQ(leafColumn, "#########.......");
}

} // namespace
