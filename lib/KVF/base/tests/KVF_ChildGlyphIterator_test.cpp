// The child iterators: direct children in order, typed children with their class check, and the
// topmost controls of a subtree, which never enter a control and may pass over disabled ones.

#include "KVF_ChildGlyphIterator.h"

#include "KVFTestSupport.h"
#include "KVF_ControlGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class NamedControl : public KVF_ControlGlyph {
public:
    explicit NamedControl(std::string name) : Name(std::move(name)) {}
    std::string Name;
};

class Panel : public KVF_Glyph {};

std::string Walk(KVF_Glyph *root, bool skipDisabled) {
    std::string out;
    for (KV_Iterator<KVF_ControlGlyph *> it = KVF_GetTopmostChildControlGlyphIterator(root, skipDisabled);
         it.IsValid(); it.Increment())
        out += static_cast<NamedControl *>(it.Value())->Name + " ";
    return out;
}

// root
//   panel
//     a
//     panel (empty)
//     b (disabled)
//       inner (a control inside a control)
//   c
//   panel
//     panel
//       d
struct Fixture {
    Fixture() {
        auto *p1 = new Panel;
        root.AddChild(p1);
        p1->AddChild(new NamedControl("a"));
        p1->AddChild(new Panel);
        b = new NamedControl("b");
        p1->AddChild(b);
        b->AddChild(new NamedControl("inner"));
        b->SetEnabled(false);
        root.AddChild(new NamedControl("c"));
        auto *p2 = new Panel, *p3 = new Panel;
        root.AddChild(p2);
        p2->AddChild(p3);
        p3->AddChild(new NamedControl("d"));
    }
    Panel root;
    NamedControl *b;
};

} // namespace

TEST(KVF_ChildGlyphIterator, TopmostControlsInTreeOrder) {
    Fixture f;
    EXPECT_EQ(Walk(&f.root, false), "a b c d ");
    // Skipping: the disabled control goes, the enabled ones after it stay.
    EXPECT_EQ(Walk(&f.root, true), "a c d ");
    // Reset starts over; the walk below a control's own subtree finds only its inner control.
    KV_Iterator<KVF_ControlGlyph *> it = KVF_GetTopmostChildControlGlyphIterator(&f.root, false);
    it.Increment();
    it.Increment();
    it.Reset();
    EXPECT_EQ(static_cast<NamedControl *>(it.Value())->Name, "a");
    EXPECT_EQ(Walk(f.b, false), "inner ");
}

TEST(KVF_ChildGlyphIterator, SubtreesWithoutControlsYieldNothing) {
    Panel root;
    auto *p = new Panel;
    root.AddChild(p);
    p->AddChild(new Panel);
    root.AddChild(new Panel);
    EXPECT_EQ(Walk(&root, false), "");
    Panel empty;
    EXPECT_EQ(Walk(&empty, false), "");
    // Every control disabled while skipping: nothing either.
    Panel disabledOnly;
    disabledOnly.AddChild(new NamedControl("x"));
    disabledOnly.SetEnabled(false);
    EXPECT_EQ(Walk(&disabledOnly, true), "");
    EXPECT_EQ(Walk(&disabledOnly, false), "x ");
}

TEST(KVF_ChildGlyphIterator, DirectChildrenPlainAndTyped) {
    Fixture f;
    int count = 0;
    for (KV_Iterator<KVF_Glyph *> it = KVF_GetChildGlyphIterator(&f.root); it.IsValid(); it.Increment())
        ++count;
    EXPECT_EQ(count, 3);

    Panel controls;
    controls.AddChild(new NamedControl("x"));
    controls.AddChild(new NamedControl("y"));
    std::string names;
    for (KV_Iterator<NamedControl *> it = KVF_GetTypedChildGlyphIterator<NamedControl>(&controls);
         it.IsValid(); it.Increment())
        names += it.Value()->Name;
    EXPECT_EQ(names, "xy");

    // A child of another class fails the check.
    controls.AddChild(new Panel);
    KV_Iterator<NamedControl *> it = KVF_GetTypedChildGlyphIterator<NamedControl>(&controls);
    it.Increment();
    it.Increment();
    EXPECT_NE(ReportedAssertions([&] { it.Value(); }).find("dynamic_cast <T> (CurrentChild)"),
              std::string::npos);
    it.Increment();
    EXPECT_FALSE(it.IsValid());
    EXPECT_NE(ReportedAssertions([&] { it.Increment(); }).find("IsValid ()"), std::string::npos);
}
