/*
 * Exercises a tree of glyphs through its public calls: linking and reordering children, focus, hit
 * tests, measuring and layout. The small trees give each child a one-letter name, so that an order
 * of children can be compared as a string. The layout tests count calls in the glyphs themselves:
 * sizes are measured with UpdateDesiredSize, the root is placed, and later changes arrive through
 * Resize or RequestResize. A requested layout waits in state shared by the trees, so a query or
 * flush on one tree also runs what another has pending. The last part replays scripted list
 * operations on real glyphs and on vectors, and compares the two after each step.
 */
#include "KVF_Glyph.h"

#include "KVFTestSupport.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Carries a single letter as its identity. The helpers below cast children to this type without a
// check, so a tree they read may hold nothing else.
class Named : public KVF_Glyph {
public:
    explicit Named(char name) : Name(name) {}
    char Name;
};

// A root with children named by the letters of `names`.
struct Tree {
    // The first letter goes into an empty Root and so becomes the focus child; Tree("ABCD") starts
    // with its focus on A.
    explicit Tree(const std::string &names) {
        for (char n : names)
            Root.AddChild(new Named(n));
    }
    // Searches the direct children from the front, so a letter used twice finds the earlier child.
    // An unknown letter gives null.
    KVF_Glyph *Child(char name) {
        for (KVF_Glyph *c = Root.GetFirstChild(); c; c = Root.GetNextChild(c))
            if (static_cast<Named *>(c)->Name == name)
                return c;
        // Reached when the loop ran off the end of the list, or when there were no children to
        // begin with.
        return nullptr;
    }
    std::string Order() {
        std::string s;
        // Each step goes through the child's own parent link instead of Root, so the string comes
        // out right only if both the parent links and the next links are right.
        for (KVF_Glyph *c = Root.GetFirstChild(); c; c = c->GetParent()->GetNextChild(c))
            s += static_cast<Named *>(c)->Name;
        return s;
    }
    // '-' stands for no focus child, so it can't serve as a child's name.
    char Focus() { return Root.GetFocusChild() ? static_cast<Named *>(Root.GetFocusChild())->Name : '-'; }
    Named Root{'R'};
};

// The list grows B, AB, ABD, ABCD, 0ABCD. Indexes count from zero, which puts C at 3 and D at 4. B
// keeps the focus because it was added while Root was empty.
TEST(KVF_Glyph, FirstChildBecomesFocusChildAndLaterAddsKeepIt) {
    Tree t("B");
    t.Root.AddChild(new Named('A'), KVF_Glyph::Position_Beginning);
    t.Root.AddChild(new Named('D'), KVF_Glyph::Position_End);
    t.Root.AddAfterChild(new Named('C'), t.Child('B'));
    t.Root.AddBeforeChild(new Named('0'), t.Child('A'));
    EXPECT_EQ(t.Order(), "0ABCD");
    EXPECT_EQ(t.Focus(), 'B');
    EXPECT_EQ(t.Root.GetChildIndex(t.Child('C')), 3);
    EXPECT_EQ(t.Root.GetChildByIndex(4), t.Child('D'));
    // The first child has nothing before it, so the lookup ends in null.
    EXPECT_EQ(t.Root.GetPreviousChild(t.Child('0')), nullptr);
    EXPECT_EQ(t.Child('C')->GetPreviousSibling(), t.Child('B'));
}

// Rotation turns the whole list until the child is at the wanted end; removal and adding moves
// that one child and leaves the rest in order. For ABCD with C to the front, the first gives CDAB
// and the second CABD.
TEST(KVF_Glyph, ReorderingByRemoveAndAddOrByRotation) {
    struct Case {
        // Selects the call: true moves the child to the front, false to the back.
        bool front;
        KVF_Glyph::ReorderMethodType method;
        char child;
        const char *order;
        // The expected focus after the move, with '-' for none. The focus starts on A in each row.
        char focus;
    };
    // The last two rows rotate a child that is at the wanted end already, and the order has to
    // stay as it is.
    const Case cases[] = {
        {true, KVF_Glyph::Reorder_Rotate, 'C', "CDAB", 'A'},
        {false, KVF_Glyph::Reorder_Rotate, 'B', "CDAB", 'A'},
        {true, KVF_Glyph::Reorder_RemoveAndAdd, 'C', "CABD", 'A'},
        {false, KVF_Glyph::Reorder_RemoveAndAdd, 'B', "ACDB", 'A'},
        // Moving the focus child by removal takes its focus away.
        {false, KVF_Glyph::Reorder_RemoveAndAdd, 'A', "BCDA", '-'},
        {true, KVF_Glyph::Reorder_Rotate, 'A', "ABCD", 'A'},
        {false, KVF_Glyph::Reorder_Rotate, 'D', "ABCD", 'A'},
    };
    for (const Case &c : cases) {
        // A new tree for each row, so that no row starts from the order or focus the previous one
        // left.
        Tree t("ABCD");
        if (c.front)
            t.Root.MoveChildToFront(t.Child(c.child), c.method);
        else
            t.Root.MoveChildToBack(t.Child(c.child), c.method);
        EXPECT_EQ(t.Order(), c.order) << c.child << (c.front ? " front" : " back") << " method " << c.method;
        EXPECT_EQ(t.Focus(), c.focus) << c.child;
    }
}

TEST(KVF_Glyph, RemovingTheFocusChildClearsItAndTheChildIsFree) {
    Tree t("AB");
    // RemoveChild only unlinks, so the test has to free A itself. The pointer is looked up before
    // the removal, since Child finds linked children only.
    std::unique_ptr<KVF_Glyph> a(t.Child('A'));
    t.Root.RemoveChild(a.get());
    EXPECT_EQ(t.Order(), "B");
    EXPECT_EQ(t.Focus(), '-');
    EXPECT_EQ(a->GetParent(), nullptr);
}

// Misuse is reported, and whatever the assertion action lets happen next, the tree stays as it was.
TEST(KVF_Glyph, FailedPreconditionsLeaveTheTreeUnchanged) {
    // With failed assertions ignored, the calls below run on past them, and the test sees what
    // they do to the tree afterwards.
    ScopedBadAssertAction ignore(KV_BadAssertAction_Ignore);
    Tree t("ABC");
    Tree other("X");
    // X is a proper child, but of the other tree. This makes it a wrong argument for the calls on
    // t that follow, and both trees are checked at the end.
    KVF_Glyph *x = other.Child('X');
    t.Root.RemoveChild(x);
    t.Root.DeleteChild(x);
    t.Root.MoveChildToFront(x, KVF_Glyph::Reorder_Rotate);
    // The child is a right one here; the method value is what is wrong.
    t.Root.MoveChildToBack(t.Child('A'), static_cast<KVF_Glyph::ReorderMethodType>(7));
    t.Root.SetFocusChild(x);
    // ABC has the indexes 0 to 2, so 3 is the first one past the end and -1 the first one before
    // the start. Both give null.
    EXPECT_EQ(t.Root.GetChildByIndex(3), nullptr);
    EXPECT_EQ(t.Root.GetChildByIndex(-1), nullptr);
    EXPECT_EQ(t.Root.GetNextChild(x), nullptr);
    EXPECT_EQ(t.Order(), "ABC");
    EXPECT_EQ(t.Focus(), 'A');
    EXPECT_EQ(other.Order(), "X");
    EXPECT_EQ(x->GetParent(), &other.Root);

    // Removing from a parent with no children at all is a case of its own, as there is no list to
    // search. The loose glyph stays with its unique_ptr.
    Named empty('E');
    std::unique_ptr<KVF_Glyph> loose(new Named('L'));
    empty.RemoveChild(loose.get());
    EXPECT_EQ(empty.GetFirstChild(), nullptr);
}

TEST(KVF_Glyph, FailedPreconditionsReportTheirTexts) {
    Tree t("AB");
    Tree other("X");
    // The text is searched for letter by letter, so it has to keep the spelling used in the
    // assertion.
    EXPECT_NE(ReportedAssertions([&] { t.Root.RemoveChild(other.Child('X')); }).find("PreceedingSibling"),
              std::string::npos);
    // AB has two children, which makes 2 the smallest index that is too large.
    EXPECT_NE(
        ReportedAssertions([&] { t.Root.GetChildByIndex(2); }).find("Index < CountNumberOfDirectChildren()"),
        std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  t.Root.MoveChildToFront(other.Child('X'), KVF_Glyph::Reorder_Rotate);
              }).find("aChild->Parent == this"),
              std::string::npos);
    EXPECT_EQ(t.Order(), "AB");
}

// S takes B's place in the list, ABC to ASC, and gets B as its own child. The focus follows on
// both levels: Root's goes from B to S, and that of S is B. Splicing out undoes each of these.
TEST(KVF_Glyph, SpliceInAndOutRestoreOrderAndFocus) {
    Tree t("ABC");
    // Moves the focus off A, where it starts, so that the spliced child is the one that has it.
    t.Root.SetFocusChild(t.Child('B'));
    // Done before the splice, because the box is expected to take over the disabled state as it
    // goes in.
    t.Root.SetEnabled(false);
    KVF_Glyph *b = t.Child('B');
    auto *box = new Named('S');
    box->SpliceInToContain(b);
    EXPECT_EQ(t.Order(), "ASC");
    EXPECT_EQ(t.Root.GetFocusChild(), box);
    EXPECT_EQ(box->GetFirstChild(), b);
    EXPECT_EQ(box->GetFocusChild(), b);
    EXPECT_FALSE(box->IsEnabled());
    box->SpliceOut();
    // After SpliceOut the box is out of the tree and B hangs under Root again, so deleting the box
    // frees it alone. B is read further down and must outlive it.
    delete box;
    EXPECT_EQ(t.Order(), "ABC");
    EXPECT_EQ(t.Focus(), 'B');
    EXPECT_EQ(t.Child('B')->GetParent(), &t.Root);
}

// The adopted children go behind those already there, X followed by ABC, and take on the disabled
// state of their new parent. The old parent ends up with no children and no focus child.
TEST(KVF_Glyph, AdoptionMovesChildrenInOrderAndDisablesThem) {
    Tree from("ABC");
    Tree to("X");
    // Has to come before the adoption, which is the step that passes the state on to the children.
    to.Root.SetEnabled(false);
    to.Root.AdoptChildren(&from.Root);
    EXPECT_EQ(to.Order(), "XABC");
    EXPECT_EQ(from.Root.GetFirstChild(), nullptr);
    EXPECT_EQ(from.Focus(), '-');
    EXPECT_FALSE(to.Child('B')->IsEnabled());
    EXPECT_EQ(to.Root.CountNumberOfDirectChildren(), 4);
    Tree third("Q");
    // AdoptChild is called without a RemoveChild first: it takes A out of its old parent by
    // itself, which leaves XBC behind.
    third.Root.AdoptChild(to.Child('A'));
    EXPECT_EQ(to.Order(), "XBC");
    EXPECT_EQ(third.Order(), "QA");
}

// A rectangle at 0 of width 10 covers 0 to 9, so A holds (9, 9) but not (9, 10). B starts at 5 and
// covers 5 to 14. The point (7, 7) lies in both and goes to A, (10, 7) lies in B alone, and (15,
// 7) is past both.
TEST(KVF_Glyph, PointsOnTheFarEdgesAreOutsideAndOverlapsGoToTheEarlierChild) {
    std::vector<HandlerCall> log;
    LoggingGlyph root("root", &log);
    auto *a = new LoggingGlyph("A", &log);
    auto *b = new LoggingGlyph("B", &log);
    root.AddChild(a);
    root.AddChild(b);
    a->SetRect(0, 0, 10, 10);
    b->SetRect(5, 5, 10, 10);
    EXPECT_EQ(root.GetContainingChild(KVF_Point(7, 7)), a);
    EXPECT_EQ(root.GetContainingChild(KVF_Point(10, 7)), b);
    EXPECT_EQ(root.GetContainingChild(KVF_Point(15, 7)), nullptr);
    EXPECT_TRUE(a->ContainsPoint(KVF_Point(9, 9)));
    EXPECT_FALSE(a->ContainsPoint(KVF_Point(9, 10)));
    // Subtracts the origin of B: (6, 7) less (5, 5) is (1, 2).
    EXPECT_EQ(b->ClientToGlyph(KVF_Point(6, 7)), KVF_Point(1, 2));
    // Outside a window the screen conversions change nothing.
    EXPECT_EQ(b->GlyphToScreen(KVF_Point(1, 2)), KVF_Point(6, 7));
}

// A column: stacks its children top to bottom at their natural sizes.
class StackGlyph : public FixedGlyph {
public:
    // Being an anchor is chosen per object, so the same class can serve as the root of a layout or
    // as a column within one.
    explicit StackGlyph(bool anchor = false) : Anchor(anchor) {}
    // The width is that of the widest child and the height is the sum: children of 10x10 and 4x4
    // give 10x14, no children give 0x0. It reads the children's natural sizes, so those must have
    // been updated before.
    void UpdateMyDesiredSize() override {
        ++SizeUpdates;
        int32_t w = 0, h = 0;
        for (KVF_Glyph *c = FirstChild; c; c = c->GetParent()->GetNextChild(c)) {
            w = std::max(w, c->GetDesiredSize().GetNatural().x);
            h += c->GetDesiredSize().GetNatural().y;
        }
        DesiredSize.SetHorizontallyRigid(w);
        DesiredSize.SetVerticallyRigid(h);
    }
    // Places each child at the left edge, right below the one before, at its natural size. The
    // column's own rectangle plays no part, so spare room stays empty at the bottom.
    void AcceptLayout() override {
        ++Layouts;
        int32_t y = 0;
        for (KVF_Glyph *c = FirstChild; c; c = c->GetParent()->GetNextChild(c)) {
            const KVF_Point n = c->GetDesiredSize().GetNatural();
            LayoutChild(c, KVF_Point(0, y), n);
            y += n.y;
        }
    }
    // Tells how far up a resize has to go: Resize in a child measures again on the way to the
    // anchor and lays out from there.
    bool IsResizeAnchor() const override { return Anchor; }
    bool Anchor;
};

// The column measures 10x14 from its two glyphs and the side 3x3, so the side starts at y 14. When
// the leaf grows to 20, the column becomes 24 high and the side moves to 24. Moving it takes a new
// layout but no new measuring, which is why its two counters differ.
TEST(KVF_Glyph, ResizeRedoesOnlyThePathToTheAnchor) {
    StackGlyph anchor(true);
    auto *column = new StackGlyph;
    auto *side = new StackGlyph;
    auto *leaf = new FixedGlyph(KVF_Point(10, 10));
    auto *other = new FixedGlyph(KVF_Point(4, 4));
    auto *sideLeaf = new FixedGlyph(KVF_Point(3, 3));
    anchor.AddChild(column);
    anchor.AddChild(side);
    column->AddChild(leaf);
    column->AddChild(other);
    side->AddChild(sideLeaf);
    anchor.UpdateDesiredSize();
    // The rectangle is higher than the 17 the children need. This first placing brings each layout
    // counter to 1.
    anchor.Place(KVF_Rectangle(0, 0, 10, 30));
    EXPECT_EQ(side->GetBoundingBox(), KVF_Rectangle(0, 14, 3, 3));
    EXPECT_EQ(other->GetBoundingBox(), KVF_Rectangle(0, 10, 4, 4));

    leaf->Natural = KVF_Point(10, 20);
    leaf->Resize();
    // The leaf and the column lie on the path to the anchor and are measured a second time. The
    // side branch is off the path and keeps its one measurement.
    EXPECT_EQ(leaf->SizeUpdates, 2);
    EXPECT_EQ(column->SizeUpdates, 2);
    EXPECT_EQ(side->SizeUpdates, 1);
    EXPECT_EQ(sideLeaf->SizeUpdates, 1);
    EXPECT_EQ(leaf->Layouts, 2);
    EXPECT_EQ(column->Layouts, 2);
    // Moved down by the taller leaf, so laid out again.
    EXPECT_EQ(other->Layouts, 2);
    EXPECT_EQ(side->Layouts, 2);
    EXPECT_EQ(sideLeaf->Layouts, 2);
    EXPECT_EQ(other->GetBoundingBox(), KVF_Rectangle(0, 20, 4, 4));
    EXPECT_EQ(side->GetBoundingBox(), KVF_Rectangle(0, 24, 3, 3));

    // A resize of the last glyph of the column reaches neither its unmoved sibling nor the side.
    other->Resize();
    EXPECT_EQ(leaf->Layouts, 2);
    EXPECT_EQ(other->Layouts, 3);
    EXPECT_EQ(side->Layouts, 2);
}

// With no anchor above there is nowhere to start a layout. The path up to the root is marked as
// invalid instead, in the natural width and in the origin, until someone updates and places the
// root.
TEST(KVF_Glyph, ResizeWithoutAnAnchorMarksThePathAndLaysOutNothing) {
    StackGlyph root;
    // Width 0 is the edge case of the mark. The mark is the bitwise complement, and ~0 is -1, so
    // even a zero width turns negative.
    auto *leaf = new FixedGlyph(KVF_Point(0, 4));
    root.AddChild(leaf);
    root.UpdateDesiredSize();
    root.Place(KVF_Rectangle(0, 0, 0, 4));
    // Read before the resize, so that the checks below count from here.
    const int layouts = leaf->Layouts;
    leaf->Resize();
    EXPECT_EQ(leaf->GetDesiredSize().Natural.x, -1);
    EXPECT_EQ(root.GetDesiredSize().Natural.x, ~0);
    EXPECT_EQ(leaf->GetBoundingBox().x, KVF_InvalidOrigin);
    EXPECT_EQ(leaf->Layouts, layouts);
    // A second resize finds the mark in place and must leave it: complementing -1 again would give
    // 0 and look valid.
    leaf->Resize();
    EXPECT_EQ(leaf->GetDesiredSize().Natural.x, -1);
    // The next pass from the root finds the marks.
    root.UpdateDesiredSize();
    // The rectangle is the same as in the first placing, yet the leaf is laid out again, since the
    // resize had invalidated its origin.
    root.Place(KVF_Rectangle(0, 0, 0, 4));
    EXPECT_EQ(leaf->GetDesiredSize().Natural.x, 0);
    EXPECT_EQ(leaf->Layouts, layouts + 1);
}

// An anchor holding a column of a leaf and a sibling below it, laid out once.
struct RequestFixture {
    // Once built, the size and layout counters stand at 1, with the leaf at (0, 0) and the glyph
    // below it at (0, 10). The tests count from these values.
    RequestFixture() {
        anchor.AddChild(column);
        column->AddChild(leaf);
        column->AddChild(below);
        anchor.UpdateDesiredSize();
        anchor.Place(KVF_Rectangle(0, 0, 10, 30));
    }
    StackGlyph anchor{true};
    StackGlyph *column = new StackGlyph;
    FixedGlyph *leaf = new FixedGlyph(KVF_Point(10, 10));
    FixedGlyph *below = new FixedGlyph(KVF_Point(4, 4));
};

// Requests collect until a query needs a rectangle. The leaf asks twice, with heights 15 and 20;
// measuring happens late, so just the last height takes effect and the glyph below ends up at y
// 20.
TEST(KVF_Glyph, RequestedResizesRunOneLayoutAtTheNextRectangleQuery) {
    RequestFixture f;
    f.leaf->Natural = KVF_Point(10, 15);
    f.leaf->RequestResize();
    f.leaf->Natural = KVF_Point(10, 20);
    f.leaf->RequestResize();
    f.below->RequestResize();
    // Nothing is laid out yet: the marks wait on the path.
    EXPECT_TRUE(KVF_Glyph::HasPendingLayout());
    EXPECT_EQ(f.anchor.Layouts, 1);
    EXPECT_EQ(f.leaf->SizeUpdates, 1);

    // Each query flavour answers for the changed tree.
    using Query = std::function<void(RequestFixture &)>;
    // The expected values follow from a leaf height of 20: the glyph below covers y 20 to 23, so
    // it holds (1, 21) and (3, 23), and its own point (1, 1) lies at (1, 21).
    const std::vector<std::pair<const char *, Query>> queries = {
        {"GetBoundingBox",
         [](RequestFixture &g) { EXPECT_EQ(g.below->GetBoundingBox(), KVF_Rectangle(0, 20, 4, 4)); }},
        {"GetContainingChild",
         [](RequestFixture &g) { EXPECT_EQ(g.column->GetContainingChild(KVF_Point(1, 21)), g.below); }},
        {"ContainsPoint", [](RequestFixture &g) { EXPECT_TRUE(g.below->ContainsPoint(KVF_Point(3, 23))); }},
        {"GlyphToClient",
         [](RequestFixture &g) { EXPECT_EQ(g.below->GlyphToClient(KVF_Point(1, 1)), KVF_Point(1, 21)); }},
        {"GetBorderRect",
         [](RequestFixture &g) { EXPECT_EQ(g.leaf->GetBorderRect(), KVF_Rectangle(0, 0, 10, 20)); }},
    };
    for (const auto &[name, query] : queries) {
        SCOPED_TRACE(name);
        // A new fixture per query, so that each query finds a layout pending and has to run it
        // itself.
        RequestFixture g;
        g.leaf->Natural = KVF_Point(10, 20);
        g.leaf->RequestResize();
        g.below->RequestResize();
        query(g);
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        // Two glyphs asked, but their shared anchor is laid out once: 1 from the fixture and 1
        // from the query.
        EXPECT_EQ(g.anchor.Layouts, 2);
        EXPECT_EQ(g.leaf->SizeUpdates, 2);
        EXPECT_EQ(g.column->SizeUpdates, 2);
    }
    // The fixture's own requests ran with the first query above.
    EXPECT_EQ(f.anchor.Layouts, 2);
    EXPECT_EQ(f.leaf->SizeUpdates, 2);
    EXPECT_EQ(f.below->GetBoundingBox(), KVF_Rectangle(0, 20, 4, 4));
}

// Covers three ways a request can end without a flush of its own: a Resize that does the work at
// once, a tree that has had no layout yet, and an anchor that is deleted while waiting.
TEST(KVF_Glyph, AResizeOrADeletedAnchorTakesItsRequestAlong) {
    {
        RequestFixture f;
        f.leaf->Natural = KVF_Point(10, 20);
        f.leaf->RequestResize();
        f.leaf->Resize();
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        EXPECT_EQ(f.anchor.Layouts, 2);
        EXPECT_EQ(f.below->GetBoundingBox(), KVF_Rectangle(0, 20, 4, 4));
        // Still 2 after the query in between, so the Resize left nothing pending for it to run.
        EXPECT_EQ(f.anchor.Layouts, 2);
    }
    // A tree never laid out is only marked; its first layout comes as always.
    {
        StackGlyph fresh(true);
        auto *leaf = new FixedGlyph;
        fresh.AddChild(leaf);
        leaf->RequestResize();
        EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
        EXPECT_FALSE(fresh.IsInitialized());
    }
    // A pending anchor that is deleted is forgotten, the others still run.
    RequestFixture kept;
    // Kept on the heap so that it can be destroyed while its request is still waiting.
    auto gone = std::make_unique<RequestFixture>();
    gone->leaf->RequestResize();
    kept.leaf->Natural = KVF_Point(10, 20);
    kept.leaf->RequestResize();
    // From here on the pending state must not refer to this anchor, or the flush below would reach
    // a destroyed glyph.
    gone.reset();
    EXPECT_TRUE(KVF_Glyph::HasPendingLayout());
    KVF_Glyph::FlushPendingLayout();
    EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
    EXPECT_EQ(kept.anchor.Layouts, 2);
}

// An anchor whose every layout requests another one.
class RestlessAnchor : public StackGlyph {
public:
    RestlessAnchor() : StackGlyph(true) {}
    // The children are laid out first, so the new request comes after the layout that would have
    // answered it.
    void AcceptLayout() override {
        StackGlyph::AcceptLayout();
        // Restless is off while the tree is set up, so the first placing leaves no request. The
        // child test covers an anchor whose children have been deleted; such a layout makes no new
        // request.
        if (!Restless || !FirstChild)
            return;
        FirstChild->RequestResize();
        // A query inside the layout does not start another layout.
        (void)FirstChild->GetBoundingBox();
    }
    // Switched on by the test after the first layout.
    bool Restless = false;
};

// A request made during a layout waits for the next flush or query, which keeps a flush from
// looping. The counter goes from 1 to 2 with the flush and to 3 with the query, one layout for
// each.
TEST(KVF_Glyph, ALayoutThatRequestsItselfAgainRunsOncePerFlush) {
    RestlessAnchor anchor;
    anchor.AddChild(new FixedGlyph(KVF_Point(5, 5)));
    anchor.UpdateDesiredSize();
    anchor.Place(KVF_Rectangle(0, 0, 5, 5));
    anchor.Restless = true;
    anchor.GetFirstChild()->RequestResize();
    EXPECT_EQ(anchor.Layouts, 1);
    KVF_Glyph::FlushPendingLayout();
    EXPECT_EQ(anchor.Layouts, 2);
    // This is the request the layout itself made while the flush was running.
    EXPECT_TRUE(KVF_Glyph::HasPendingLayout());
    (void)anchor.GetBoundingBox();
    EXPECT_EQ(anchor.Layouts, 3);
    // Deleting the tree forgets the request it left.
    anchor.DeleteChildren();
    // With the child gone, a layout of the anchor would return before requesting anything, so
    // nothing can be pending afterwards.
    KVF_Glyph::FlushPendingLayout();
    EXPECT_FALSE(KVF_Glyph::HasPendingLayout());
}

// A leaf that paints its rectangle in one colour.
class FillGlyph : public FixedGlyph {
public:
    explicit FillGlyph(KVR_Color colour) : Colour(colour) {}
    bool IsDrawable() const override { return true; }
    // Fills exactly its own rectangle, so a pixel's colour tells which glyph was drawn there.
    void DrawSelf(KVF_Canvas &canvas) override { canvas.Fill(GetBorderRect(), Colour); }
    KVR_Color Colour;
};

// Three glyphs of 10x10 are stacked: red at y 0 to 9, green at 10 to 19, blue at 20 to 29. The
// sample points at y 5, 15 and 25 lie in the middle of each.
TEST(KVF_Glyph, AHiddenGlyphKeepsItsPlaceAndIsNeitherDrawnNorHit) {
    const KVR_Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);
    StackGlyph root(true);
    auto *top = new FillGlyph(red);
    auto *middle = new FillGlyph(green);
    auto *bottom = new FillGlyph(blue);
    for (KVF_Glyph *g :
         {static_cast<KVF_Glyph *>(top), static_cast<KVF_Glyph *>(middle), static_cast<KVF_Glyph *>(bottom)})
        root.AddChild(g);
    root.UpdateDesiredSize();
    root.Place(KVF_Rectangle(0, 0, 10, 30));

    middle->SetHidden(true);
    // Measures and lays out again with the glyph hidden. If hidden glyphs didn't count, the root
    // would shrink to 20 and blue would move up to y 10.
    middle->Resize();
    EXPECT_TRUE(middle->IsHidden());
    EXPECT_EQ(root.GetDesiredSize().Natural, KVF_Point(10, 30));
    EXPECT_EQ(bottom->GetBoundingBox(), KVF_Rectangle(0, 20, 10, 10));
    // The point lies in the place the hidden glyph keeps, so it hits no child instead of going to
    // a neighbour.
    EXPECT_EQ(root.GetContainingChild(KVF_Point(5, 15)), nullptr);
    EXPECT_EQ(root.GetContainingChild(KVF_Point(5, 25)), bottom);
    {
        // The canvas starts out white, so white at y 15 shows that nothing was painted there.
        BitmapCanvas b(10, 30);
        root.Draw(b.Canvas);
        EXPECT_EQ(b.At(5, 5), red);
        EXPECT_EQ(b.At(5, 15), white);
        EXPECT_EQ(b.At(5, 25), blue);
    }

    // No resize is needed to bring it back, because its rectangle was kept while it was hidden.
    middle->SetHidden(false);
    EXPECT_EQ(root.GetContainingChild(KVF_Point(5, 15)), middle);
    BitmapCanvas b(10, 30);
    root.Draw(b.Canvas);
    EXPECT_EQ(b.At(5, 15), green);
}

// An unchanged rectangle is skipped, which saves laying out the whole branch below. Invalidating
// the bounding box makes the next call count again, even with the same numbers.
TEST(KVF_Glyph, LayingOutTheSameRectangleAgainDoesNotReachTheChild) {
    KVF_Glyph root;
    auto *child = new FixedGlyph;
    root.AddChild(child);
    root.LayoutChild(child, KVF_Rectangle(1, 2, 3, 4));
    root.LayoutChild(child, KVF_Rectangle(1, 2, 3, 4));
    EXPECT_EQ(child->Layouts, 1);
    child->InvalidateBoundingBox();
    root.LayoutChild(child, KVF_Rectangle(1, 2, 3, 4));
    EXPECT_EQ(child->Layouts, 2);
}

// A request starts out invalid. The horizontal values are natural 5, minimum 2 and maximum 8; the
// vertical ones are rigid at 3. Stretching raises the maximum and compressing lowers the minimum
// to 0, while the natural size stays.
TEST(KVF_Glyph, SizeRequestRules) {
    KVF_Glyph::GlyphSizeRequest r;
    EXPECT_FALSE(r.IsValid());
    r.SetHorizontal(5, 2, 8);
    r.SetVerticallyRigid(3);
    r.MakeHorizontallyStretchable();
    EXPECT_EQ(r.Maximum.x, 0x10000000);
    r.MakeVerticallyCompressable();
    EXPECT_EQ(r.Minimum.y, 0);
    // The point is added to both natural and minimum size: (5, 3) becomes (7, 4) and (2, 0)
    // becomes (4, 1). r itself is unchanged.
    const KVF_Glyph::GlyphSizeRequest wider = r + KVF_Point(2, 1);
    EXPECT_EQ(wider.Natural, KVF_Point(7, 4));
    EXPECT_EQ(wider.Minimum, KVF_Point(4, 1));
    r.Invalidate();
    // The complement of 5 is -6. Invalidating twice must not turn it back into 5.
    EXPECT_EQ(r.Natural.x, -6);
    r.Invalidate();
    EXPECT_EQ(r.Natural.x, -6);
    // Reading an invalid size trips the range check, since the minimum 2 is greater than -6.
    EXPECT_NE(ReportedAssertions([&] { r.GetNatural(); }).find("Minimum.X <= Natural.X"), std::string::npos);
}

TEST(KVF_Glyph, InitializationRunsTopDownOnceOnTheFirstSizeUpdate) {
    std::vector<std::string> order;
    class Init : public FixedGlyph {
    public:
        // Keeps the pointer to the list, which must therefore outlive the glyph; the test declares
        // the list before the root for this.
        Init(std::string n, std::vector<std::string> *o) : Name(std::move(n)), Order(o) {}
        void InitializeSelf() override {
            // Runs the base initialization before the name is recorded.
            FixedGlyph::InitializeSelf();
            Order->push_back(Name);
        }
        std::string Name;
        std::vector<std::string> *Order;
    };
    Init root("root", &order);
    auto *a = new Init("a", &order);
    root.AddChild(a);
    a->AddChild(new Init("a1", &order));
    root.AddChild(new Init("b", &order));
    root.UpdateDesiredSize();
    // The second update must add no names: the expected list has each glyph once, parents before
    // their children and siblings in list order.
    root.UpdateDesiredSize();
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));
}

TEST(KVF_Glyph, DebugDescriptionNamesTypeAndSizes) {
    FixedGlyph g(KVF_Point(3, 4));
    // Gives the description a valid size to print; the text is expected to show it as (3, 4).
    g.UpdateDesiredSize();
    KV_StringStream out;
    g.WriteDebugDescription(out);
    const std::string text = Str(static_cast<const KV_String &>(out));
    EXPECT_NE(text.find("Type = "), std::string::npos);
    EXPECT_NE(text.find("FixedGlyph"), std::string::npos);
    EXPECT_NE(text.find("Desired Size: Natural = (3, 4)"), std::string::npos);
    EXPECT_NE(text.find("Children = \n"), std::string::npos);
}

// The child list against a plain vector per parent: after every step each list reads the same
// forwards (next links) and backwards (last child, previous links), each child names its parent,
// and index lookups agree. Ends of the list (first, last, only child) are where links go stale.
enum class ListOp {
    Append,       // new a at the end of b
    Prepend,      // new a at the front of b
    InsertBefore, // new a before b
    InsertAfter,  // new a after b
    Remove,       // a out of its parent, kept
    Delete,       // a out of its parent, destroyed
    RotateToFront,
    RotateToBack,
    MoveToFront, // by removal and adding
    MoveToBack,
    Adopt,     // a into b, at the end
    AdoptAll,  // every child of a into b, at the end
    SpliceIn,  // new a takes b's place and contains it
    SpliceOut, // a's children take its place
    DeleteAll, // every child of a destroyed
};

// For operations that add or splice in, a is a letter not yet in use; for the others it names a
// glyph of the tree. Steps that leave out b work on the root R, or don't read b.
struct ListStep {
    ListOp op;
    char a;
    char b = 'R';
};

// Keeps real glyphs and plain vectors side by side. Apply makes the same change to both, and
// ExpectMatches compares them. Letters are the keys that tie the two together, so a letter may
// stand for one live glyph at a time, and R and O are taken by the two roots.
class ChildListModel {
public:
    // Fills the lists through Apply, so the glyphs and the model start out equal. Both roots must
    // be in Glyphs before that.
    ChildListModel(const std::string &root, const std::string &other) {
        Glyphs['R'] = &Root;
        Glyphs['O'] = &Other;
        for (char c : root)
            Apply({ListOp::Append, c, 'R'});
        for (char c : other)
            Apply({ListOp::Append, c, 'O'});
    }

    // Each case finds the parent in the model before changing the model, because afterwards the
    // letter may be gone or sit in another list.
    void Apply(const ListStep &s) {
        switch (s.op) {
        case ListOp::Append:
            Glyphs[s.b]->AddChild(Make(s.a));
            Model[s.b].push_back(s.a);
            break;
        case ListOp::Prepend:
            Glyphs[s.b]->AddChild(Make(s.a), KVF_Glyph::Position_Beginning);
            Model[s.b].insert(Model[s.b].begin(), s.a);
            break;
        case ListOp::InsertBefore:
        case ListOp::InsertAfter: {
            const char p = ParentOf(s.b);
            if (s.op == ListOp::InsertBefore)
                Glyphs[p]->AddBeforeChild(Make(s.a), Glyphs[s.b]);
            else
                Glyphs[p]->AddAfterChild(Make(s.a), Glyphs[s.b]);
            auto &v = Model[p];
            // Inserting goes in front of the position given, so placing a glyph after b needs one
            // more. For b at the end of the list this is end(), which is allowed.
            v.insert(Find(p, s.b) + (s.op == ListOp::InsertAfter ? 1 : 0), s.a);
            break;
        }
        case ListOp::Remove: {
            const char p = ParentOf(s.a);
            Glyphs[p]->RemoveChild(Glyphs[s.a]);
            // RemoveChild leaves the glyph to its caller, so Loose takes it over and frees it with
            // the model.
            Loose.emplace_back(Glyphs[s.a]);
            Model[p].erase(Find(p, s.a));
            break;
        }
        case ListOp::Delete: {
            const char p = ParentOf(s.a);
            Glyphs[p]->DeleteChild(Glyphs[s.a]);
            Model[p].erase(Find(p, s.a));
            // The glyph is destroyed by now. Its pointer, and those of the glyphs below it, must
            // leave the maps before the next comparison.
            Forget(s.a);
            break;
        }
        case ListOp::RotateToFront:
        case ListOp::RotateToBack: {
            const char p = ParentOf(s.a);
            auto &v = Model[p];
            if (s.op == ListOp::RotateToFront) {
                Glyphs[p]->MoveChildToFront(Glyphs[s.a], KVF_Glyph::Reorder_Rotate);
                // std::rotate makes the given element the first one: ABCDE with C becomes CDEAB.
                std::rotate(v.begin(), Find(p, s.a), v.end());
            } else {
                Glyphs[p]->MoveChildToBack(Glyphs[s.a], KVF_Glyph::Reorder_Rotate);
                // The element after the child becomes the first, which leaves the child last:
                // CDEABF with D becomes EABFCD.
                std::rotate(v.begin(), Find(p, s.a) + 1, v.end());
            }
            break;
        }
        case ListOp::MoveToFront:
        case ListOp::MoveToBack: {
            const char p = ParentOf(s.a);
            auto &v = Model[p];
            // Takes the letter out here; the branches below put it back at the end it was moved
            // to.
            v.erase(Find(p, s.a));
            if (s.op == ListOp::MoveToFront) {
                Glyphs[p]->MoveChildToFront(Glyphs[s.a], KVF_Glyph::Reorder_RemoveAndAdd);
                v.insert(v.begin(), s.a);
            } else {
                Glyphs[p]->MoveChildToBack(Glyphs[s.a], KVF_Glyph::Reorder_RemoveAndAdd);
                v.push_back(s.a);
            }
            break;
        }
        case ListOp::Adopt: {
            const char p = ParentOf(s.a);
            Glyphs[s.b]->AdoptChild(Glyphs[s.a]);
            Model[p].erase(Find(p, s.a));
            Model[s.b].push_back(s.a);
            break;
        }
        case ListOp::AdoptAll:
            Glyphs[s.b]->AdoptChildren(Glyphs[s.a]);
            // a and b must differ: a vector can't take in a range of itself, and the clear below
            // would empty the result. The order of a's children is kept behind those b already
            // has.
            Model[s.b].insert(Model[s.b].end(), Model[s.a].begin(), Model[s.a].end());
            Model[s.a].clear();
            break;
        case ListOp::SpliceIn: {
            // Looked up now, because after the splice the parent of b is a.
            const char p = ParentOf(s.b);
            Make(s.a)->SpliceInToContain(Glyphs[s.b]);
            *Find(p, s.b) = s.a;
            Model[s.a] = {s.b};
            break;
        }
        case ListOp::SpliceOut: {
            const char p = ParentOf(s.a);
            Glyphs[s.a]->SpliceOut();
            // The spliced-out glyph has no children left, so Loose can free it later without
            // touching those that moved up.
            Loose.emplace_back(Glyphs[s.a]);
            auto &v = Model[p];
            // erase returns the position that followed a, and inserting there puts the children
            // exactly where a was. With S holding A and E, SBTD becomes AEBTD. An empty S just
            // disappears.
            const auto at = v.erase(Find(p, s.a));
            v.insert(at, Model[s.a].begin(), Model[s.a].end());
            Model[s.a].clear();
            break;
        }
        case ListOp::DeleteAll:
            Glyphs[s.a]->DeleteChildren();
            for (char c : std::vector<char>(Model[s.a]))
                Forget(c);
            Model[s.a].clear();
            break;
        }
    }

    // Takes the order from the links in both directions, so a link that went stale on one side
    // shows up even if the other reads well. Glyphs with an entry in the model are compared; an
    // entry appears when an operation first touches that list.
    void ExpectMatches(const std::string &context) {
        for (const auto &[name, children] : Model) {
            KVF_Glyph *g = Glyphs.at(name);
            const std::string expected(children.begin(), children.end());
            std::string forwards, backwards;
            for (KVF_Glyph *c = g->GetFirstChild(); c; c = g->GetNextChild(c)) {
                forwards += NameOf(c);
                EXPECT_EQ(c->GetParent(), g) << context << ": parent of " << NameOf(c);
            }
            for (KVF_Glyph *c = g->GetLastChild(); c; c = g->GetPreviousChild(c))
                backwards.insert(backwards.begin(), NameOf(c));
            EXPECT_EQ(forwards, expected) << context << ": children of " << name;
            EXPECT_EQ(backwards, expected) << context << ": children of " << name << " read backwards";
            EXPECT_EQ(g->CountNumberOfDirectChildren(), int32_t(children.size())) << context;
            // Checks both directions of the index lookup, position to glyph and glyph to position.
            for (size_t i = 0; i < children.size(); ++i) {
                EXPECT_EQ(g->GetChildByIndex(int32_t(i)), Glyphs.at(children[i])) << context;
                EXPECT_EQ(g->GetChildIndex(Glyphs.at(children[i])), int32_t(i)) << context;
            }
        }
        for (const auto &g : Loose)
            EXPECT_EQ(g->GetParent(), nullptr) << context << ": " << NameOf(g.get()) << " is loose";
    }

private:
    // The new glyph has no parent yet, and Glyphs doesn't own it: the caller has to link it into
    // the tree right away.
    KVF_Glyph *Make(char name) {
        auto *g = new Named(name);
        Glyphs[name] = g;
        return g;
    }
    static char NameOf(KVF_Glyph *g) { return static_cast<Named *>(g)->Name; }
    // Searches the lists for the one that holds the letter. It relies on a letter standing in one
    // list at a time. R and O are in no list, so they can't be asked for.
    char ParentOf(char name) const {
        for (const auto &[parent, children] : Model)
            if (std::find(children.begin(), children.end(), name) != children.end())
                return parent;
        ADD_FAILURE() << name << " has no parent in the model";
        return 'R';
    }
    // The letter must be in the parent's list, since callers erase at the position or write to it.
    std::vector<char>::iterator Find(char parent, char name) {
        auto &v = Model[parent];
        return std::find(v.begin(), v.end(), name);
    }
    // Drops a destroyed glyph and, before it, whatever hung below it, as the glyphs below went
    // with it. The lookup may create an empty entry for a leaf, which the erase removes again.
    void Forget(char name) {
        for (char c : std::vector<char>(Model[name]))
            Forget(c);
        Model.erase(name);
        Glyphs.erase(name);
    }

    Named Root{'R'};
    Named Other{'O'};
    // Owns the glyphs that were removed or spliced out. They must have no parent, or they would be
    // freed while still linked.
    std::vector<std::unique_ptr<KVF_Glyph>> Loose;
    // Points to linked and loose glyphs and to both roots, and owns none of them.
    std::map<char, KVF_Glyph *> Glyphs;
    std::map<char, std::vector<char>> Model;
};

TEST(KVF_Glyph, ChildListAgreesWithAVectorAfterEveryOperation) {
    using enum ListOp;
    struct Case {
        const char *name;
        const char *root;
        const char *other;
        std::vector<ListStep> steps;
    };
    // Many rows add a child right after changing an end of the list, because that is when a wrong
    // first or last link shows. In the removal row ABCDE shrinks to BD, takes F and loses it
    // again, runs empty, and ends as HG. In the splice row ABC passes through SBT, AEBTD and
    // AEBCDF to AECDFG.
    const Case cases[] = {
        {"append and prepend from empty",
         "",
         "",
         {{Append, 'A'}, {Prepend, 'B'}, {Append, 'C'}, {Prepend, 'D'}}},
        {"insert at both ends and inside",
         "ABC",
         "",
         {{InsertBefore, 'W', 'A'},
          {InsertAfter, 'X', 'C'},
          {InsertBefore, 'Y', 'B'},
          {InsertAfter, 'Z', 'A'},
          {Append, 'E'}}},
        {"remove first, middle, last, then the only child",
         "ABCDE",
         "",
         {{Remove, 'A'},
          {Remove, 'C'},
          {Remove, 'E'},
          {Append, 'F'},
          {Remove, 'F'},
          {Remove, 'B'},
          {Remove, 'D'},
          {Append, 'G'},
          {Prepend, 'H'}}},
        {"destroy first, last, middle and all",
         "ABCDE",
         "",
         {{Delete, 'E'}, {Append, 'F'}, {Delete, 'A'}, {Delete, 'C'}, {DeleteAll, 'R'}, {Append, 'G'}}},
        {"rotate and move at the ends",
         "ABCDE",
         "",
         {{RotateToFront, 'C'},
          {Append, 'F'},
          {RotateToBack, 'D'},
          {Append, 'G'},
          {RotateToFront, 'G'},
          {RotateToBack, 'F'},
          {MoveToFront, 'B'},
          {MoveToBack, 'B'},
          {MoveToBack, 'C'},
          {Append, 'H'}}},
        {"reparent one by one and all at once",
         "ABC",
         "XY",
         {{Adopt, 'B', 'O'},
          {Adopt, 'C', 'O'},
          {Adopt, 'A', 'O'},
          {Append, 'D', 'R'},
          {AdoptAll, 'O', 'R'},
          {Append, 'E', 'O'},
          {Append, 'F', 'R'}}},
        {"splice in and out at the ends and inside",
         "ABC",
         "",
         {{SpliceIn, 'S', 'A'},
          {SpliceIn, 'T', 'C'},
          {Append, 'D'},
          {Append, 'E', 'S'},
          {SpliceOut, 'S'},
          {SpliceOut, 'T'},
          {Append, 'F'},
          {SpliceIn, 'U', 'B'},
          {DeleteAll, 'U'},
          {SpliceOut, 'U'},
          {Append, 'G'}}},
    };
    for (const Case &c : cases) {
        ChildListModel model(c.root, c.other);
        // Tells a fault in the set-up apart from one in the first step.
        model.ExpectMatches(std::string(c.name) + ", at the start");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            model.Apply(c.steps[i]);
            // Steps are counted from 1 in the message, while the index starts at 0.
            model.ExpectMatches(std::string(c.name) + ", after step " + std::to_string(i + 1));
        }
    }
}

} // namespace
