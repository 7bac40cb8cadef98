// Drawing glyph trees on a memory bitmap: glyphs outside the clipping region are skipped with
// their children, containers that clip their children never paint over drawable children or
// grandchildren, clipping regions left by DrawSelf are undone, the focus-path flag follows the
// focus children, and a column draws only the children it shows.

#include "KVFTestSupport.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Blue is used for containers and first children, red mostly for nested glyphs, so a wrong pixel's
// colour tells which of them painted it. White stands for a pixel nobody touched.
const KVR_Color White(255, 255, 255), Blue(0, 0, 255), Red(255, 0, 0);

// What DrawSelf saw: who, and whether the canvas said it was on the focus path.
struct Painted {
    std::string Name;
    bool OnFocusPath;
    // Lets EXPECT_EQ compare whole logs, so a test checks the set of painted glyphs, their order
    // and their focus flags in one go.
    bool operator==(const Painted &o) const { return Name == o.Name && OnFocusPath == o.OnFocusPath; }
};

// gtest prints failing logs through this operator; a star marks a glyph painted on the focus path,
// as in "c*".
std::ostream &operator<<(std::ostream &os, const Painted &p) {
    return os << p.Name << (p.OnFocusPath ? "*" : "");
}

// Fills its whole rectangle (or, as a container, what its children leave) and logs each paint.
template <class Base> class PaintingGlyph : public Base {
public:
    // The box goes straight into BoundingBox with no layout pass, so the rectangles in the tests
    // are final canvas positions, for children too: they are not relative to the parent. The
    // this-> is needed because Base is a template parameter.
    PaintingGlyph(std::string name, std::vector<Painted> *log, KVR_Color color, KVF_Rectangle box)
        : Name(std::move(name)), Log(log), Color(color) {
        this->BoundingBox = box;
    }

    // The log entry comes before any clipping or painting, so a glyph with Paints off still proves
    // it was visited. The region pushed by Clip and those from ExtraPushes are deliberately not
    // popped here: taking them off again is left to Draw.
    void DrawSelf(KVF_Canvas &canvas) override {
        Log->push_back({Name, canvas.IsOnFocusPath()});
        if (ClipChildren)
            this->Clip(canvas, KVF_Glyph::Clip_Children);
        for (int i = 0; i < ExtraPushes; ++i)
            canvas.PushClippingRegion();
        if (Paints)
            canvas.Fill(this->GetBorderRect(), Color);
    }

    std::string Name;
    std::vector<Painted> *Log;
    KVR_Color Color;
    bool Paints = true;
    bool ClipChildren = false;
    int ExtraPushes = 0;
};

using Drawable = PaintingGlyph<KVF_DrawableGlyph>;
using Organizational = PaintingGlyph<KVF_OrganizationalGlyph>;

// The root covers 25 to 34 on both axes and misses the visible 0 to 19, while its child covers 0
// to 29 and overlaps it. An empty log therefore shows that the parent's rectangle alone decides
// for the whole subtree.
TEST(KVF_GlyphDraw, GlyphOutsideTheRegionIsSkippedWithItsChildren) {
    std::vector<Painted> log;
    BitmapCanvas b(40, 40);
    b.Canvas.PushClippingRegion();
    b.Canvas.IntersectClippingRegion(KVF_Rectangle(0, 0, 20, 20), KVF_Canvas::CoordSystem_Client);
    b.Canvas.UseClippingRegion();
    Organizational root("root", &log, Blue, KVF_Rectangle(25, 25, 10, 10));
    // The child sticks out of its parent into the visible part.
    root.AddChild(new Drawable("child", &log, Red, KVF_Rectangle(0, 0, 30, 30)));
    root.Draw(b.Canvas);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(b.Ink().IsNull());
    b.Canvas.PopClippingRegion();
}

// Only drawable glyphs are cut out of the container's paint. The organizational group covers x 10
// to 39 but is not cut out itself; the search goes on to its drawable grandchild.
TEST(KVF_GlyphDraw, ClippingContainerLeavesDrawableChildrenAndGrandchildrenAlone) {
    std::vector<Painted> log;
    BitmapCanvas b(40, 30);
    Organizational container("container", &log, Blue, KVF_Rectangle(0, 0, 40, 30));
    container.ClipChildren = true;
    auto *child = new Drawable("child", &log, Red, KVF_Rectangle(2, 2, 6, 6));
    auto *group = new Organizational("group", &log, Red, KVF_Rectangle(10, 0, 30, 30));
    auto *grandchild = new Drawable("grandchild", &log, Red, KVF_Rectangle(20, 10, 5, 5));
    group->AddChild(grandchild);
    // With the group silent, blue found inside its rectangle can only come from the container.
    group->Paints = false;
    container.AddChild(child);
    container.AddChild(group);
    // The children do not paint, so whatever is not white in their rectangles the container put there.
    child->Paints = false;
    grandchild->Paints = false;
    container.Draw(b.Canvas);
    EXPECT_EQ(log, (std::vector<Painted>{
                       {"container", false}, {"child", false}, {"group", false}, {"grandchild", false}}));
    // ASSERT_EQ ends the test at the first wrong pixel rather than reporting every one of the
    // rectangle.
    for (const KVF_Rectangle &r : {child->GetBoundingBox(), grandchild->GetBoundingBox()})
        for (int y = r.y; y < r.GetY2(); ++y)
            for (int x = r.x; x < r.GetX2(); ++x)
                ASSERT_EQ(b.At(x, y), White) << x << "," << y;
    // The child ends at x 7 and the group starts at x 10, so this pixel belongs to the container
    // alone.
    EXPECT_EQ(b.At(9, 9), Blue);  // between the children
    EXPECT_EQ(b.At(15, 5), Blue); // inside the organizational child, beside the grandchild
    EXPECT_EQ(b.Canvas.GetClippingRegionStackHeight(), 0);
}

// The first child leaves four regions on the stack, one from Clip and three from ExtraPushes. Draw
// has to bring the stack back to its earlier height before the second child paints, or that child
// would work under its sibling's clipping.
TEST(KVF_GlyphDraw, ClipsLeftByDrawSelfAreUndone) {
    std::vector<Painted> log;
    BitmapCanvas b(30, 10);
    Organizational root("root", &log, Blue, KVF_Rectangle(0, 0, 30, 10));
    root.Paints = false;
    auto *first = new Drawable("first", &log, Blue, KVF_Rectangle(0, 0, 10, 10));
    first->ExtraPushes = 3;
    first->ClipChildren = true;
    root.AddChild(first);
    root.AddChild(new Drawable("second", &log, Red, KVF_Rectangle(10, 0, 20, 10)));
    root.Draw(b.Canvas);
    EXPECT_EQ(b.Canvas.GetClippingRegionStackHeight(), 0);
    // A correct stack height does not prove that the region itself is back, so its extent is
    // compared with the full bitmap as well.
    EXPECT_EQ(b.Canvas.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Client),
              KVF_Rectangle(0, 0, 30, 10));
    EXPECT_EQ(b.At(5, 5), Blue);
    EXPECT_EQ(b.At(20, 5), Red); // the second child drew in its whole rectangle
    EXPECT_EQ(b.At(29, 9), Red);
}

// Clip pushes a region even when it returns false, so each call needs its own pop whatever the
// answer. The height of 0 at the end checks that balance.
TEST(KVF_GlyphDraw, ClipReportsWhenNothingIsLeft) {
    std::vector<Painted> log;
    BitmapCanvas b(20, 20);
    Organizational outside("outside", &log, Blue, KVF_Rectangle(30, 30, 5, 5));
    EXPECT_FALSE(outside.Clip(b.Canvas, KVF_Glyph::Clip_Self));
    b.Canvas.PopClippingRegion();
    Organizational covered("covered", &log, Blue, KVF_Rectangle(0, 0, 20, 20));
    covered.AddChild(new Drawable("cover", &log, Red, KVF_Rectangle(0, 0, 20, 20)));
    // Clip_Self ignores the child and leaves all 20 by 20 pixels; the two modes after it take the
    // covering child away and leave nothing.
    EXPECT_TRUE(covered.Clip(b.Canvas, KVF_Glyph::Clip_Self));
    b.Canvas.PopClippingRegion();
    EXPECT_FALSE(covered.Clip(b.Canvas, KVF_Glyph::Clip_SelfAndChildren));
    b.Canvas.PopClippingRegion();
    EXPECT_FALSE(covered.Clip(b.Canvas, KVF_Glyph::Clip_Children));
    b.Canvas.PopClippingRegion();
    b.Canvas.UseClippingRegion();
    EXPECT_EQ(b.Canvas.GetClippingRegionStackHeight(), 0);
}

TEST(KVF_GlyphDraw, OnlyTheFocusChildOfAFocusPathIsOnIt) {
    std::vector<Painted> log;
    // The third argument starts the canvas on the focus path, which is why the root is logged as
    // on it without any window.
    BitmapCanvas b(30, 10, true);
    Organizational root("root", &log, Blue, KVF_Rectangle(0, 0, 30, 10));
    auto *a = new Drawable("a", &log, Blue, KVF_Rectangle(0, 0, 10, 10));
    auto *c = new Organizational("c", &log, Blue, KVF_Rectangle(10, 0, 20, 10));
    auto *d = new Drawable("d", &log, Blue, KVF_Rectangle(10, 0, 10, 10));
    auto *e = new Drawable("e", &log, Blue, KVF_Rectangle(20, 0, 10, 10));
    root.AddChild(a);
    root.AddChild(c);
    c->AddChild(d);
    c->AddChild(e);
    root.SetFocusChild(c);
    c->SetFocusChild(e);
    root.Draw(b.Canvas);
    // Both links must hold: d sits under the focused c but is not its focus child, so it is off
    // the path, while e is on it.
    EXPECT_EQ(log,
              (std::vector<Painted>{{"root", true}, {"a", false}, {"c", true}, {"d", false}, {"e", true}}));
    EXPECT_TRUE(b.Canvas.IsOnFocusPath());
}

// A column given its rectangle directly, its children placed as its layout stacks them.
struct PlacedColumn : KVF_ColumnGlyph {
    PlacedColumn() : KVF_ColumnGlyph(ColumnJustify_Left) {}
    // Writes BoundingBox directly, so no layout runs and the children keep the rectangles the test
    // gave them.
    void Place(const KVF_Rectangle &r) { BoundingBox = r; }
};

TEST(KVF_GlyphDraw, ColumnDrawsOnlyTheChildrenItShows) {
    std::vector<Painted> log;
    BitmapCanvas b(20, 60);
    PlacedColumn column;
    column.Place(KVF_Rectangle(0, 0, 20, 50));
    // Child i covers rows 10*i to 10*i+9, so the five fill the column's 50 rows without gaps.
    for (int i = 0; i < 5; ++i)
        column.AddToBottom(new Drawable(std::to_string(i), &log, Red, KVF_Rectangle(0, 10 * i, 20, 10)));
    // The cases probe the edges between children. Rows 10 to 29 touch children 1 and 2 but neither
    // row 9 of child 0 nor row 30 of child 3; rows 9 and 10 take the last row of child 0 and the
    // first of child 1. The last region reaches past the column's end at 50.
    struct Case {
        KVF_Rectangle Visible;
        std::vector<Painted> Drawn;
    } cases[] = {
        {KVF_Rectangle(0, 10, 20, 20), {{"1", false}, {"2", false}}},
        {KVF_Rectangle(0, 15, 20, 1), {{"1", false}}},
        {KVF_Rectangle(0, 9, 20, 2), {{"0", false}, {"1", false}}},
        {KVF_Rectangle(0, 0, 20, 60), {{"0", false}, {"1", false}, {"2", false}, {"3", false}, {"4", false}}},
    };
    for (const Case &c : cases) {
        log.clear();
        b.Canvas.PushClippingRegion();
        b.Canvas.IntersectClippingRegion(c.Visible, KVF_Canvas::CoordSystem_Client);
        b.Canvas.UseClippingRegion();
        column.Draw(b.Canvas);
        EXPECT_EQ(log, c.Drawn) << c.Visible.y << " + " << c.Visible.height;
        b.Canvas.PopClippingRegion();
        // Applied again after the pop, so the next case does not start from this one's narrowed
        // region.
        b.Canvas.UseClippingRegion();
    }
    // A column without children has no first or last visible child to find; drawing it just has to
    // return.
    PlacedColumn empty;
    empty.Place(KVF_Rectangle(0, 0, 20, 50));
    empty.Draw(b.Canvas);
}

// Rigid means that minimum, natural and maximum agree along the glue's own axis, 8 for the
// vertical one and 14 for the horizontal one, with 0 across it.
TEST(KVF_GlueGlyph, SizeMetricGlueIsRigid) {
    EnsureFrameworkInitialized();
    KVF_VerticalGlueGlyph vertical(KVF_SizeMetric_Space8);
    vertical.UpdateDesiredSize();
    EXPECT_EQ(vertical.GetDesiredSize().GetNatural(), KVF_Point(0, 8));
    EXPECT_EQ(vertical.GetDesiredSize().GetMinimum(), KVF_Point(0, 8));
    EXPECT_EQ(vertical.GetDesiredSize().GetMaximum(), KVF_Point(0, 8));
    KVF_HorizontalGlueGlyph horizontal(KVF_SizeMetric_ScrollBarWidth);
    horizontal.UpdateDesiredSize();
    EXPECT_EQ(horizontal.GetDesiredSize().GetMinimum(), KVF_Point(14, 0));
    EXPECT_EQ(horizontal.GetDesiredSize().GetMaximum(), KVF_Point(14, 0));
}

TEST(KVF_Glyph, AppNameComesFromTheApplicationMetrics) {
    struct Metrics : KV_ApplicationMetrics {
        KV_String GetAppName() const override { return "Dravik 2"; }
    };
    // The object is not passed to anything: its existence is enough for KVF_GetAppName to find it,
    // so it must still be alive at the call below.
    Metrics metrics;
    EXPECT_EQ(std::string(KVF_GetAppName().GetCharPtr()), "Dravik 2");
}

} // namespace
