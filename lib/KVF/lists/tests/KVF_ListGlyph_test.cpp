// The list and tree model: filling, visible indexing, opening and closing (lazily made children
// included), the incremental bookkeeping of rows, focus, top and widest row, searches that keep
// the indent level, selection, the bulk-change lock, row scrolling, and the delayed keyboard
// notification in a whole program on the virtual clock.

#include "KVF_ListGlyph.h"

#include "KVFControlTestSupport.h"
#include "KV_MD4.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using L = KVF_ListGlyph;

constexpr KVF_Coordinate RowHeight = 16;

// A row of text, 6 pixels per character, identified by its text; the height can be set to show
// the height rule.
class TextElement : public KVF_ListGlyphElement {
public:
    explicit TextElement(std::string text, KVF_Coordinate height = RowHeight)
        : Text(std::move(text)), Height(height) {}
    KV_UID GetId() const override {
        KV_Hasher h;
        h << KV_String(Text.c_str());
        return h.GetHash();
    }
    void DrawSelf(KVF_Canvas &, const KV_Rectangle<long> &,
                  const KVF_ListGlyphElementDrawState &) const override {}
    KVF_Coordinate GetWidth() const override { return static_cast<KVF_Coordinate>(6 * Text.size()); }
    KVF_Coordinate GetHeight() const override { return Height; }

    std::string Text;
    KVF_Coordinate Height;
};

// An element that makes its children only when first opened.
class LazyElement : public TextElement {
public:
    LazyElement(std::string text, std::vector<std::string> children, int *made)
        : TextElement(std::move(text)), Children(std::move(children)), Made(made) {}
    bool HasChildren() const override { return true; }
    void CreateVirtualChildren() const override {
        ++*Made;
        for (const std::string &c : Children)
            AddVirtualChild(new TextElement(c));
    }
    std::vector<std::string> Children;
    int *Made;
};

std::string TextOf(const KVF_ListGlyphElement *e) {
    return e ? static_cast<const TextElement *>(e)->Text : "-";
}

// A list in a tree whose window has the focus, laid out to a height of `rows` whole rows.
struct ListFixture {
    explicit ListFixture(L::ListModeType mode = L::ListMode_Hierarchical) {
        EnsureFrameworkInitialized();
        list = new L(mode);
        root.AddChild(list);
    }
    ~ListFixture() { root.DeleteChildren(); }

    // A: A1, A2 (A2a, A2b), A3; B: B1; C made lazily (C1, C2); D. All closed.
    void FillTree() {
        auto *a = Add(nullptr, "A");
        Add(a, "A1");
        auto *a2 = Add(a, "A2");
        Add(a2, "A2a");
        Add(a2, "A2b");
        Add(a, "A3");
        auto *b = Add(nullptr, "B");
        Add(b, "B1");
        auto *c = new LazyElement("C", {"C1", "C2"}, &lazyMade);
        list->InsertAsLastRoot(c);
        Add(nullptr, "D");
    }
    // Ten roots R0 ... R9.
    void FillFlat(int count = 10) {
        for (int i = 0; i < count; ++i)
            Add(nullptr, "R" + std::to_string(i));
    }
    TextElement *Add(KVF_ListGlyphElement *parent, const std::string &text) {
        auto *e = new TextElement(text);
        if (parent)
            list->InsertAsLastChild(parent, e);
        else
            list->InsertAsLastRoot(e);
        return e;
    }
    void LayOut(int rows) {
        const KVF_Coordinate t = list->GetBorderThickness();
        root.LayoutChild(list, KVF_Rectangle(0, 0, 300, rows * RowHeight + 2 * t));
    }
    // Lazily made children are found by walking the whole forest.
    KVF_ListGlyphElement *operator[](const std::string &text) {
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
            if (TextOf(e) == text)
                return e;
        return nullptr;
    }

    std::string Visible() const { return Walk(L::Subset_Visible); }
    std::string All() const { return Walk(L::Subset_All); }
    std::string Walk(L::SubsetType subset) const {
        std::string out;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, subset))
            out += (out.empty() ? "" : " ") + TextOf(e);
        return out;
    }
    std::string Selected() const {
        std::string out;
        for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, L::Subset_All))
            if (e->IsSelected())
                out += (out.empty() ? "" : " ") + TextOf(e);
        return out;
    }
    // The rows, the focus element and the top index, with what AssertState reports.
    std::string State() const {
        std::string problems = ReportedAssertions([this] { list->AssertState(); });
        return "NE " + std::to_string(list->GetNumVisibleElements()) + " focus " +
               TextOf(list->GetFocusElement()) + " top " + std::to_string(list->GetTopVisibleIndex()) +
               (problems.empty() ? "" : " !" + problems);
    }

    FocusRoot root;
    L *list = nullptr;
    int lazyMade = 0;
};

TEST(KVF_ListGlyph, VisibleAndWholeForestOrderFollowOpening) {
    ListFixture f;
    f.FillTree();
    EXPECT_EQ(f.Visible(), "A B C D");
    EXPECT_EQ(f.All(), "A A1 A2 A2a A2b A3 B B1 C D");
    EXPECT_EQ(f.State(), "NE 4 focus A top 0");

    f.list->Open(f["A"]);
    f.list->Open(f["A2"]);
    EXPECT_EQ(f.Visible(), "A A1 A2 A2a A2b A3 B C D");
    EXPECT_EQ(f.list->ComputeIndex(f["A3"], L::Subset_Visible), 5);
    EXPECT_EQ(TextOf(f.list->FindElementByIndex(6, L::Subset_Visible)), "B");
    EXPECT_EQ(TextOf(f.list->FindElementByIndex(-3, L::Subset_Visible)), "A");
    EXPECT_EQ(TextOf(f.list->GetPrev(f["B"], L::Subset_Visible)), "A3");
    EXPECT_EQ(TextOf(f.list->GetPrev(f["C"], L::Subset_All)), "B1");
    EXPECT_EQ(TextOf(f.list->GetPrevSibling(f["A3"])), "A2");
    EXPECT_EQ(f.list->GetPrevSibling(f["A1"]), nullptr);
    EXPECT_FALSE(f.list->IsMember(f["B1"], L::Subset_Visible));
    EXPECT_TRUE(f.list->IsMember(f["B1"], L::Subset_All));
    EXPECT_FALSE(f.list->IsOpenToRoot(f["B1"]));
    EXPECT_EQ(f.list->GetHierarchicalLevel(f["A2b"]), 2);
    EXPECT_EQ(f.list->CountNumChildren(f["A"]), 5);
    EXPECT_EQ(f.list->CountNumOpenChildren(f["A"]), 5);
    EXPECT_EQ(f.list->CountNumOpenChildren(f["B"]), 0);
    EXPECT_EQ(f.State(), "NE 9 focus A top 0");

    // The identifier is the digest of the text.
    KV_Hasher h;
    h << KV_String("B1");
    EXPECT_EQ(f.list->FindElementById(h.GetHash()), f["B1"]);

    // An index past the end is a precondition violation.
    EXPECT_NE(ReportedAssertions([&] { f.list->FindElementByIndex(9, L::Subset_Visible); }).find("Element"),
              std::string::npos);
}

// One change to the tree and what the rows, the focus and the top index are afterwards.
struct BookkeepingCase {
    const char *What;
    std::function<void(ListFixture &)> Prepare;
    std::function<void(ListFixture &)> Change;
    const char *Visible;
    const char *State;
};

// Every sibling chain below parent (the roots for null): each element names parent as its own,
// and the chain ends at parent's last child. The mismatches found, empty when the links agree.
std::string BrokenLinks(const ListFixture &f, KVF_ListGlyphElement *parent) {
    std::string out;
    KVF_ListGlyphElement *last = nullptr;
    for (KVF_ListGlyphElement *e = parent ? parent->GetFirstChild() : f.list->GetFirst(); e;
         e = e->GetNextSibling()) {
        if (e->GetParent() != parent)
            out += " parent of " + TextOf(e);
        out += BrokenLinks(f, e);
        last = e;
    }
    if (parent && parent->GetLastChild() != last)
        out += " last child of " + TextOf(parent);
    return out;
}

TEST(KVF_ListGlyph, EachInsertionLinksTheElementWhereItSays) {
    // After the insertion a last root "END" and, under the given parent, a last child "end" are
    // appended, so the last links are checked too.
    struct Case {
        const char *What;
        bool Filled;
        std::function<void(ListFixture &, KVF_ListGlyphElement *)> Insert;
        const char *EndParent;
        const char *All;
        int32_t Rows; // the elements are closed: children add no row
    } cases[] = {
        {"first root", true, [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsFirstRoot(z); },
         nullptr, "Z A A1 A2 A2a A2b A3 B B1 C D END", 6},
        {"first root of an empty list", false,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsFirstRoot(z); }, nullptr, "Z END", 2},
        {"last root of an empty list", false,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsLastRoot(z); }, nullptr, "Z END", 2},
        {"first child before others", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsFirstChild(f["A"], z); }, "A",
         "A Z A1 A2 A2a A2b A3 end B B1 C D END", 5},
        {"first child of a childless element", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsFirstChild(f["D"], z); }, "D",
         "A A1 A2 A2a A2b A3 B B1 C D Z end END", 5},
        {"last child after others", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsLastChild(f["A2"], z); }, "A2",
         "A A1 A2 A2a A2b Z end A3 B B1 C D END", 5},
        {"next sibling in the middle", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsNextSibling(f["A1"], z); }, "A",
         "A A1 Z A2 A2a A2b A3 end B B1 C D END", 5},
        {"next sibling of a last child", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsNextSibling(f["A2b"], z); }, "A2",
         "A A1 A2 A2a A2b Z end A3 B B1 C D END", 5},
        {"next sibling of the last root", true,
         [](ListFixture &f, KVF_ListGlyphElement *z) { f.list->InsertAsNextSibling(f["D"], z); }, nullptr,
         "A A1 A2 A2a A2b A3 B B1 C D Z END", 6},
    };
    for (const Case &c : cases) {
        ListFixture f;
        if (c.Filled)
            f.FillTree();
        auto *z = new TextElement("Z");
        c.Insert(f, z);
        if (c.EndParent)
            f.Add(f[c.EndParent], "end");
        f.Add(nullptr, "END");
        EXPECT_EQ(f.All(), c.All) << c.What;
        EXPECT_EQ(BrokenLinks(f, nullptr), "") << c.What;
        EXPECT_EQ(f.list->GetNumVisibleElements(), c.Rows) << c.What;
    }

    // Next to or under an element that is not the list's own, the new element is refused and
    // deleted (the sanitizer build would report it leaked otherwise), and nothing changes.
    using Insertion = void (L::*)(KVF_ListGlyphElement *, KVF_ListGlyphElement *);
    for (Insertion insert : {&L::InsertAsFirstChild, &L::InsertAsLastChild, &L::InsertAsNextSibling}) {
        ListFixture f;
        f.FillTree();
        TextElement stranger("X");
        EXPECT_NE(ReportedAssertions([&] {
                      (f.list->*insert)(&stranger, new TextElement("Y"));
                  }).find("IsMember (ExistingElement, Subset_All)"),
                  std::string::npos);
        EXPECT_EQ(stranger.GetFirstChild(), nullptr);
        EXPECT_EQ(stranger.GetNextSibling(), nullptr);
        EXPECT_EQ(f.All(), "A A1 A2 A2a A2b A3 B B1 C D");
    }
}

TEST(KVF_ListGlyph, BookkeepingKeepsFocusAndTopOnTheirElements) {
    auto focus = [](const char *text) {
        return [text](ListFixture &f) { f.list->SetFocus(f[text], false); };
    };
    const BookkeepingCase cases[] = {
        {"insert before the focus row", focus("C"),
         [](ListFixture &f) { f.list->InsertAsFirstRoot(new TextElement("Z")); }, "Z A B C D",
         "NE 5 focus C top 0"},
        {"insert an open subtree before the focus row", focus("B"),
         [](ListFixture &f) {
             auto *z = new TextElement("Z");
             z->AddVirtualChild(new TextElement("Z1"));
             f.list->InsertAsFirstRoot(z);
             f.list->Open(z);
         },
         "Z Z1 A B C D", "NE 6 focus B top 0"},
        {"insert a child below a closed element", focus("C"), [](ListFixture &f) { f.Add(f["B"], "B2"); },
         "A B C D", "NE 4 focus C top 0"},
        {"remove the focus row", focus("C"), [](ListFixture &f) { f.list->Delete(f["C"]); }, "A B D",
         "NE 3 focus B top 0"},
        {"remove row 0 while focused", focus("A"), [](ListFixture &f) { f.list->Delete(f["A"]); }, "B C D",
         "NE 3 focus B top 0"},
        {"remove an open subtree above the focus",
         [](ListFixture &f) {
             f.list->Open(f["A"]);
             f.list->SetFocus(f["D"], false);
         },
         [](ListFixture &f) { f.list->Delete(f["A"]); }, "B C D", "NE 3 focus D top 0"},
        {"close with a descendant focused",
         [](ListFixture &f) {
             f.list->Open(f["A"]);
             f.list->Open(f["A2"]);
             f.list->SetFocus(f["A2b"], false);
         },
         [](ListFixture &f) { f.list->Close(f["A"]); }, "A B C D", "NE 4 focus A top 0"},
        {"close below the focus", focus("A"),
         [](ListFixture &f) {
             f.list->Open(f["B"]);
             f.list->Close(f["B"]);
         },
         "A B C D", "NE 4 focus A top 0"},
        {"open above the focus", focus("D"), [](ListFixture &f) { f.list->Open(f["A"]); }, "A A1 A2 A3 B C D",
         "NE 7 focus D top 0"},
        {"open a hidden element", focus("B"), [](ListFixture &f) { f.list->Open(f["A2"]); }, "A B C D",
         "NE 4 focus B top 0"},
        {"toggle twice", focus("D"),
         [](ListFixture &f) {
             f.list->ToggleOpen(f["B"]);
             f.list->ToggleOpen(f["B"]);
             f.list->ToggleOpen(f["D"]); // no children: never opened
         },
         "A B C D", "NE 4 focus D top 0"},
    };
    for (const BookkeepingCase &c : cases) {
        SCOPED_TRACE(c.What);
        ListFixture f;
        f.FillTree();
        f.LayOut(10);
        c.Prepare(f);
        c.Change(f);
        EXPECT_EQ(f.Visible(), c.Visible);
        EXPECT_EQ(f.State(), c.State);
    }
}

TEST(KVF_ListGlyph, RemovalsAtTheEdges) {
    // The only element: no rows, focus 0.
    ListFixture one;
    one.FillFlat(1);
    one.list->Delete(one["R0"]);
    EXPECT_EQ(one.State(), "NE 0 focus - top 0");
    EXPECT_EQ(one.list->GetFocusVisibleIndex(), 0);
    EXPECT_FALSE(one.list->IsFocusElementSelected());
    one.list->SelectFocusElement(true); // harmless on an empty list
    one.list->SetFocusToTopElement();

    // The last child of an open element: the element closes and has no children any more.
    ListFixture f;
    f.FillTree();
    f.list->Open(f["B"]);
    f.list->SetFocus(f["B1"], false);
    KVF_ListGlyphElement *b1 = f["B1"];
    f.list->Remove(b1);
    EXPECT_TRUE(f["B"]->IsClosed());
    EXPECT_FALSE(f["B"]->HasChildren());
    EXPECT_EQ(f["B"]->GetLastChild(), nullptr);
    EXPECT_EQ(b1->GetParent(), nullptr);
    EXPECT_FALSE(f.list->IsMember(b1, L::Subset_All));
    EXPECT_EQ(f.State(), "NE 4 focus B top 0");

    // An element that is not in the list is refused, and nothing of either changes.
    TextElement stranger("X");
    EXPECT_NE(ReportedAssertions([&] {
                  f.list->InsertAsLastChild(&stranger, new TextElement("Y"));
              }).find("IsMember (ExistingElement, Subset_All)"),
              std::string::npos);
    EXPECT_EQ(stranger.GetFirstChild(), nullptr);
    for (KVF_ListGlyphElement *outside : {static_cast<KVF_ListGlyphElement *>(&stranger), b1}) {
        EXPECT_NE(ReportedAssertions([&] {
                      f.list->Remove(outside);
                  }).find("IsMember (RemovedElement, Subset_All)"),
                  std::string::npos);
    }
    EXPECT_EQ(f.State(), "NE 4 focus B top 0");
    delete b1;
}

TEST(KVF_ListGlyph, TheFirstElementFixesTheRowHeightAlsoWhileLocked) {
    ListFixture f;
    EXPECT_EQ(f.list->GetElementHeight(), 1);
    f.list->InsertAsLastRoot(new TextElement("A", 20));
    EXPECT_EQ(f.list->GetElementHeight(), 20);
    EXPECT_NE(ReportedAssertions([&] {
                  f.list->InsertAsLastRoot(new TextElement("B", 18));
              }).find("ElementHeight == NewElement->GetHeight()"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  KVF_ListGlyphExtensiveElementModificationLock lock(f.list);
                  f.list->InsertAsLastRoot(new TextElement("C", 18));
              }).find("ElementHeight == NewElement->GetHeight()"),
              std::string::npos);
    f.list->Clear();
    EXPECT_EQ(f.list->GetElementHeight(), 1);
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), 1);
}

TEST(KVF_ListGlyph, LazyChildrenAreMadeOnceAndOpenAllMakesThemAll) {
    ListFixture f;
    f.FillTree();
    EXPECT_TRUE(f["C"]->HasChildren());
    EXPECT_EQ(f.lazyMade, 0);
    f.list->OpenAll();
    EXPECT_EQ(f.lazyMade, 1);
    EXPECT_EQ(f.Visible(), "A A1 A2 A2a A2b A3 B B1 C C1 C2 D");
    EXPECT_EQ(f.State(), "NE 12 focus A top 0");
    f.list->CloseAll();
    EXPECT_EQ(f.Visible(), "A B C D");
    EXPECT_EQ(f.list->CountNumChildren(f["C"]), 2); // kept in memory
    f.list->Open(f["C"]);
    EXPECT_EQ(f.lazyMade, 1);
    EXPECT_EQ(f.State(), "NE 6 focus A top 0");
}

TEST(KVF_ListGlyph, FocusMovesWithAndWithoutTheIndentLevel) {
    struct Move {
        const char *From;
        std::function<void(L &)> Do;
        const char *To;
    };
    // Rows: A A1 A2 A2a A2b A3 B B1 C C1 C2 D, a page of four rows.
    const Move moves[] = {
        {"A", [](L &l) { l.FocusLineDown(false); }, "A1"},
        {"A", [](L &l) { l.FocusLineUp(false); }, "A"},
        {"A2", [](L &l) { l.FocusLineDown(true); }, "A3"}, // skips A2a and A2b
        {"A3", [](L &l) { l.FocusLineDown(true); }, "B1"}, // the next row of its level, under B
        {"C2", [](L &l) { l.FocusLineDown(true); }, "C2"}, // no later row of its level
        {"A2b", [](L &l) { l.FocusLineUp(true); }, "A2a"},
        {"A", [](L &l) { l.FocusLineDown(true); }, "B"},
        {"D", [](L &l) { l.FocusLineDown(false); }, "D"},
        {"A", [](L &l) { l.FocusPageDown(false); }, "A2a"}, // three rows
        {"A", [](L &l) { l.FocusPageDown(true); }, "B"},    // back from A2a to A itself, then forward
        {"A1", [](L &l) { l.FocusPageDown(true); }, "A2"},  // from A2b back to A2
        {"D", [](L &l) { l.FocusPageUp(false); }, "C"},
        {"C2", [](L &l) { l.FocusPageUp(true); }, "B1"}, // B1, three rows up, is of its level
        {"C", [](L &l) { l.FocusPageUp(true); }, "B"},   // from A2b forward to B
        {"B", [](L &l) { l.FocusToBottom(true); }, "D"},
        {"C1", [](L &l) { l.FocusToTop(true); }, "A1"},
        {"C1", [](L &l) { l.FocusToTop(false); }, "A"},
        {"A2b", [](L &l) { l.FocusToParent(); }, "A2"},
        {"A", [](L &l) { l.FocusToParent(); }, "A"},
        {"B1", [](L &l) { l.FocusToFirstChild(); }, "B1"},
    };
    for (const Move &m : moves) {
        SCOPED_TRACE(m.From);
        ListFixture f;
        f.FillTree();
        f.list->OpenAll();
        f.LayOut(4);
        f.list->SetFocus(f[m.From], true);
        f.list->ClearSelectionChanged();
        m.Do(*f.list);
        EXPECT_EQ(TextOf(f.list->GetFocusElement()), m.To);
        EXPECT_TRUE(f.list->IsScrolledSoThatVisible(f.list->GetFocusVisibleIndex()));
        EXPECT_FALSE(f.list->GetSelectionChanged());
    }
    // The first child of a closed element: it opens.
    ListFixture f;
    f.FillTree();
    f.LayOut(10);
    f.list->SetFocus(f["B"], false);
    f.list->FocusToFirstChild();
    EXPECT_EQ(f.State(), "NE 5 focus B1 top 0");
}

TEST(KVF_ListGlyph, SelectionIsExclusiveOnlyWhenAsked) {
    ListFixture f;
    f.FillTree();
    f.list->Select(f["A"], false);
    f.list->Select(f["B1"], false);
    EXPECT_EQ(f.Selected(), "A B1");
    EXPECT_TRUE(f.list->GetSelectionChanged());
    f.list->ToggleSelect(f["A"], false);
    EXPECT_EQ(f.Selected(), "B1");
    // An exclusive toggle of a selected element leaves it alone selected.
    f.list->Select(f["C"], false);
    f.list->ToggleSelect(f["B1"], true);
    EXPECT_EQ(f.Selected(), "B1");
    f.list->SelectAll();
    EXPECT_EQ(f.Selected(), "A A1 A2 A2a A2b A3 B B1 C D");
    f.list->Unselect(f["D"], true);
    EXPECT_EQ(f.Selected(), "");

    // By identifier: the ancestors open, the element is focused and alone selected.
    KV_Hasher h;
    h << KV_String("A2b");
    f.LayOut(3);
    EXPECT_TRUE(f.list->SelectElementById(h.GetHash()));
    EXPECT_EQ(f.Selected(), "A2b");
    EXPECT_EQ(f.State(), "NE 9 focus A2b top 2");
    EXPECT_FALSE(f.list->SelectElementById(KV_UID(1, 2, 3, 4)));

    f.list->SelectFirstElement();
    EXPECT_EQ(f.Selected(), "A");
    EXPECT_EQ(f.State(), "NE 9 focus A top 0");
}

TEST(KVF_ListGlyph, TheLockDefersBookkeepingUntilTheLastUnlock) {
    ListFixture f;
    f.FillFlat(10);
    f.LayOut(4);
    f.list->SetFocus(f["R8"], true);
    EXPECT_EQ(f.State(), "NE 10 focus R8 top 5");
    {
        KVF_ListGlyphExtensiveElementModificationLock outer(f.list);
        {
            KVF_ListGlyphExtensiveElementModificationLock inner(f.list);
            auto *wide = f.Add(nullptr, "a much wider row");
            f.Add(wide, "child");
            f.list->Open(wide);
        }
        // Still locked: the count is stale.
        EXPECT_EQ(f.list->GetNumVisibleElements(), 10);
        f.list->Delete(f["R0"]);
    }
    EXPECT_EQ(f.State(), "NE 11 focus R1 top 0");
    // Level 1 with the node bitmap column: 2 margins + 2 steps + 16 characters + the border.
    const KVF_Coordinate m = f.list->GetHorizontalMargin(), d = f.list->GetIndentationDeltaX();
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), 2 * m + d + 6 * 16 + f.list->GetBorderThickness());
    EXPECT_NE(ReportedAssertions([&] {
                  f.list->ExtensiveElementModificationUnlock();
              }).find("ExtensiveOperationsLockCount > 0"),
              std::string::npos);
}

TEST(KVF_ListGlyph, TheWidestRowIsRecomputedOnlyWhenItGoes) {
    ListFixture f(L::ListMode_Flat);
    f.FillFlat(3);
    const KVF_Coordinate m = f.list->GetHorizontalMargin(), t = f.list->GetBorderThickness();
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), m + 12 + t);
    auto *wide = f.Add(f["R1"], "wide child");
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), m + 12 + t); // hidden
    f.list->Open(f["R1"]);
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), m + 60 + t); // flat: no indentation by level
    EXPECT_EQ(f.list->GetRequiredWidthToShowAllElements(),
              m + 60 + t + 2 * (m + t) + KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x);
    f.list->Close(f["R1"]);
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), m + 12 + t);
    f.list->Open(f["R1"]);
    f.list->Delete(wide);
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), m + 12 + t);
    f.list->Delete(f["R0"]);
    f.list->Delete(f["R1"]);
    f.list->Delete(f["R2"]);
    EXPECT_EQ(f.list->GetMaxIndentedWidth(), 0);
}

TEST(KVF_ListGlyph, RowScrollingInAPageOfFour) {
    struct Scroll {
        long Top;
        std::function<void(L &)> Do;
        long Expected;
    };
    const Scroll scrolls[] = {
        {0, [](L &l) { l.ScrollToBottom(); }, 6},        {0, [](L &l) { l.ScrollToMakeVisible(9L); }, 6},
        {6, [](L &l) { l.ScrollToMakeVisible(2L); }, 2}, {3, [](L &l) { l.ScrollToMakeVisible(5L); }, 3},
        {0, [](L &l) { l.ScrollPageDown(); }, 3},        {5, [](L &l) { l.ScrollPageDown(); }, 6},
        {4, [](L &l) { l.ScrollPageUp(); }, 1},          {2, [](L &l) { l.ScrollLineUp(5); }, 0},
        {2, [](L &l) { l.ScrollLineDown(1); }, 3},       {5, [](L &l) { l.ScrollToTop(); }, 0},
    };
    for (const Scroll &s : scrolls) {
        ListFixture f;
        f.FillFlat(10);
        f.LayOut(4);
        ASSERT_EQ(f.list->GetPageSize(), 4);
        f.list->StateChange_ChangeTopVisibleElement(s.Top);
        s.Do(*f.list);
        EXPECT_EQ(f.list->GetTopVisibleIndex(), s.Expected) << "from " << s.Top;
        EXPECT_EQ(f.list->GetVerticalScrollBar()->GetSliderPosition(), s.Expected);
    }
    // A page of one row still moves by one; the bar's document is the row count.
    ListFixture f;
    f.FillFlat(10);
    f.LayOut(1);
    f.list->ScrollPageDown();
    EXPECT_EQ(f.list->GetTopVisibleIndex(), 1);
    EXPECT_EQ(f.list->GetVerticalScrollBar()->GetDocumentSize(), 10);
    EXPECT_EQ(f.list->GetVerticalScrollBar()->GetPageSize(), 1);
    // The user's moves of the vertical bar set the top row.
    f.list->GetVerticalScrollBar()->SetSliderPosition(4, true);
    EXPECT_EQ(f.list->GetTopVisibleIndex(), 4);
    // Removing rows pulls the top back into range.
    f.list->ScrollToBottom();
    f.list->Delete(f["R9"]);
    f.list->Delete(f["R8"]);
    EXPECT_EQ(f.State(), "NE 8 focus R0 top 7");
}

// ---- The delayed keyboard notification in a whole program ----

// Down moves the focus row and selects it, as a user's key does, and notifies by keyboard.
class KeyedList : public L {
public:
    KeyedList() : L(ListMode_Flat) {}
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override {
        if (secondTry || message.Key != 16) // Down
            return;
        ClearSelectionChanged();
        FocusLineDown(false);
        SelectFocusElement(true);
        if (GetSelectionChanged())
            DispatchListChangeNotification(NotificationStimulus_Keyboard);
        message.SetHandled();
    }
};

struct DelayProgram {
    PlacingRecorder *recorder = nullptr;
    KeyedList *list = nullptr;
    std::vector<std::string> heard;

    KVF_Glyph *Make(bool delay) {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        list = new KeyedList;
        for (int i = 0; i < 12; ++i)
            list->InsertAsLastRoot(new TextElement("R" + std::to_string(i)));
        if (delay)
            list->ActivateChangeNotificationDelay();
        recorder->Add(list, KVF_Rectangle(10, 10, 200, 120));
        // Only the keys' notifications: the click that focuses the list selects a row too.
        recorder->OnNotification = [this](KVF_NotificationMessage &m) {
            auto *s = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&m);
            if (s && s->GetStimulus() == L::NotificationStimulus_Keyboard)
                heard.push_back(TextOf(s->GetList()->GetFocusElement()) + "@" +
                                std::to_string(W32SI_GetTickCount()) + "/" +
                                std::to_string(s->GetStimulus()));
        };
        return recorder;
    }
    void ClickList() {
        const POINT p = ClientToScreenPoint(50, 20);
        W32SI_Click(p.x, p.y, VK_LBUTTON);
    }
};

// Five Down presses 150 ms apart, then the time for the delay to run out.
std::vector<std::function<void()>> FiveDownPresses(DelayProgram &p, DWORD &start) {
    std::vector<std::function<void()>> steps = {[&p] { p.ClickList(); },
                                                [&start] {
                                                    start = W32SI_GetTickCount();
                                                    KeepGoing();
                                                }};
    for (int i = 0; i < 5; ++i) {
        steps.push_back([] { W32SI_PressKey(VK_DOWN, TRUE); });
        steps.push_back([] { W32SI_PressKey(VK_DOWN, FALSE); });
        steps.push_back([] { LetTimePass(150); });
    }
    steps.push_back([] { LetTimePass(100); });
    steps.push_back([] { LetTimePass(300); });
    return steps;
}

TEST(KVF_ListGlyph, DelayedNotificationComesOnce200msAfterTheLastRelease) {
    RUN_IN_A_FRESH_PROCESS();
    DelayProgram p;
    DWORD start = 0;
    RunProgramHere([&p] { return p.Make(true); }, FiveDownPresses(p, start));
    // The last release came at start + 600; one keyboard notification 200 ms later, on R5.
    ASSERT_EQ(p.heard.size(), 1u) << Joined(p.heard);
    EXPECT_EQ(p.heard[0], "R5@" + std::to_string(start + 800) + "/1");
}

TEST(KVF_ListGlyph, WithoutTheDelayEveryPressNotifiesAtOnce) {
    RUN_IN_A_FRESH_PROCESS();
    DelayProgram p;
    DWORD start = 0;
    RunProgramHere([&p] { return p.Make(false); }, FiveDownPresses(p, start));
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back("R" + std::to_string(i + 1) + "@" + std::to_string(start + 150 * i) + "/1");
    EXPECT_EQ(p.heard, expected);
}

TEST(KVF_ListGlyph, AHeldKeyNotifiesOnlyAfterItsRelease) {
    RUN_IN_A_FRESH_PROCESS();
    DelayProgram p;
    DWORD released = 0;
    RunProgramHere([&p] { return p.Make(true); }, {
                                                      [&p] { p.ClickList(); },
                                                      // Auto-repeat: downs without ups.
                                                      [] { W32SI_PressKey(VK_DOWN, TRUE); },
                                                      [] { LetTimePass(400); },
                                                      [] { W32SI_PressKey(VK_DOWN, TRUE); },
                                                      [] { LetTimePass(400); },
                                                      [] { W32SI_PressKey(VK_DOWN, TRUE); },
                                                      [&p] {
                                                          EXPECT_TRUE(p.heard.empty());
                                                          EXPECT_TRUE(p.list->IsDelayedNotificationPending());
                                                          KeepGoing();
                                                      },
                                                      [&released] {
                                                          released = W32SI_GetTickCount();
                                                          W32SI_PressKey(VK_DOWN, FALSE);
                                                      },
                                                      [] { LetTimePass(199); },
                                                      [&p] {
                                                          EXPECT_TRUE(p.heard.empty());
                                                          LetTimePass(1);
                                                      },
                                                      [] { LetTimePass(500); },
                                                  });
    ASSERT_EQ(p.heard.size(), 1u) << Joined(p.heard);
    EXPECT_EQ(p.heard[0], "R3@" + std::to_string(released + 200) + "/1");
}

TEST(KVF_ListGlyph, ANotificationHandlerMayRemoveAndCloseElements) {
    RUN_IN_A_FRESH_PROCESS();
    DelayProgram p;
    std::string after;
    RunProgramHere(
        [&p, &after] {
            KVF_Glyph *client = p.Make(true);
            auto *parent = new TextElement("P");
            p.list->InsertAsFirstRoot(parent);
            p.list->InsertAsLastChild(parent, new TextElement("P1"));
            p.list->Open(parent);
            p.list->SetFocusToTopElement();
            // Rows: P P1 R0 ... R11. The handler deletes the focused row and closes P.
            p.recorder->OnNotification = [&p, &after, parent](KVF_NotificationMessage &m) {
                auto *s = dynamic_cast<KVF_ListSelectionChangeNotificationMessage *>(&m);
                if (s == nullptr || s->GetStimulus() != L::NotificationStimulus_Keyboard)
                    return;
                L *list = s->GetList();
                list->Delete(list->GetFocusElement());
                list->Close(parent);
                after = TextOf(list->GetFocusElement()) + " " +
                        std::to_string(list->GetNumVisibleElements()) +
                        ReportedAssertions([list] { list->AssertState(); });
            };
            return client;
        },
        {
            [&p] { p.ClickList(); },
            [] { W32SI_TypeKey(VK_DOWN); },
            [] { W32SI_TypeKey(VK_DOWN); },
            [] { LetTimePass(250); },
        });
    // Focus on R0 when notified: it goes, the focus moves up to P1, which P's closing hides.
    EXPECT_EQ(after, "P 12");
}

} // namespace
