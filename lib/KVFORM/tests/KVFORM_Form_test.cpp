// The form model: the defaults of a new cell and of the form of a text, equality by checksum
// (every stored field of every cell counts, ids do not), the checksum's byte order, sharing and
// copy on write, and symbol replacement in the cell texts.

#include <gtest/gtest.h>

#include "KVFORMTestForms.h"
#include "KVFORM_Form.h"
#include "KV_Exception.h"
#include "KV_StringSymbolReplacer.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace kvform_test;
using D = KVFORM_FormElementDimension;
using E = KVFORM_FormElement;

namespace {

// Shared by the test of a new cell and that of a text's cell. Element type, tile direction and
// content are left to the callers, because a text's cell is a content cell with a text while a new
// cell is an empty organizer.
void ExpectDefaultCellFields(const E &e) {
    EXPECT_EQ(e.Width.Method, D::Automatic);
    EXPECT_EQ(e.Width.AbsoluteSizeModifier, D::Exactly);
    EXPECT_EQ(e.Width.AbsoluteSize, 10.0);
    EXPECT_EQ(e.Height.Method, D::Automatic);
    EXPECT_EQ(e.Height.AbsoluteSizeModifier, D::Exactly);
    EXPECT_EQ(e.Height.AbsoluteSize, 10.0);
    // Widths may grow past their contents, heights fit them exactly.
    EXPECT_EQ(e.Width.ContentRelativeSizeModifier, D::AtLeast);
    EXPECT_EQ(e.Height.ContentRelativeSizeModifier, D::Exactly);
    EXPECT_EQ(e.HorizontalJustification, E::JustifyLeft);
    EXPECT_EQ(e.VerticalJustification, E::JustifyTop);
    EXPECT_EQ(e.Font.GetTypeface(), KV_String("Times New Roman"));
    EXPECT_EQ(e.Font.GetHeightInPoints(), 12);
    EXPECT_EQ(e.Font.GetWeight(), 400);
    EXPECT_EQ(e.Font.GetItalicStyle(), KVR_AbstractFont::ItalicStyle_Normal);
    EXPECT_EQ(e.TextColor, KVR_Black);
    EXPECT_EQ(e.BackgroundColor, KVR_White);
    EXPECT_EQ(e.LeftMargin, 5.0);
    EXPECT_EQ(e.RightMargin, 5.0);
    EXPECT_EQ(e.TopMargin, 2.0);
    EXPECT_EQ(e.BottomMargin, 2.0);
    // The comparison is exact, so a default computed by arithmetic rather than written as 0.1
    // could fail by its last bit.
    for (double t :
         {e.LeftBorderThickness, e.RightBorderThickness, e.TopBorderThickness, e.BottomBorderThickness})
        EXPECT_EQ(t, 0.1);
    for (KVR_Color c : {e.LeftBorderColor, e.RightBorderColor, e.TopBorderColor, e.BottomBorderColor})
        EXPECT_EQ(c, KVR_Black);
    EXPECT_EQ(e.Id.GetLength(), 0);
}

} // namespace

TEST(KVFORM_FormElement, NewCellIsAVerticalOrganizerWithTheDefaults) {
    const E e;
    EXPECT_EQ(e.ElementType, E::OrganizerElement);
    EXPECT_EQ(e.TileDirection, E::TileVertically);
    EXPECT_EQ(e.Content.GetLength(), 0);
    ExpectDefaultCellFields(e);
}

TEST(KVFORM_FormElement, CloneCopiesEveryFieldAndTheSubtreeButNotTheLinks) {
    std::unique_ptr<E> tree(NewLegendTree());
    Child(tree.get(), 1)->Id = "row";
    std::unique_ptr<E> copy(tree->CloneTree());
    EXPECT_EQ(copy->GetParent(), nullptr);
    ASSERT_EQ(copy->CountChildren(), 3);
    EXPECT_EQ(Child(copy.get(), 1)->Id, KV_String("row"));
    EXPECT_EQ(Child(Child(copy.get(), 1), 3)->Content, KV_String("< 65 & more"));
    // Different addresses show that the row was cloned too and is not shared between the trees.
    EXPECT_NE(Child(copy.get(), 1), Child(tree.get(), 1));
    // release() hands each tree to its form, which owns it from then on, and forms compare by
    // checksum. Both pointers are null after this line, so the rest of the test needs a new tree.
    EXPECT_EQ(KVFORM_Form(copy.release()), KVFORM_Form(tree.release()));

    // CloneSelf leaves the children behind.
    std::unique_ptr<E> root(NewLegendTree());
    std::unique_ptr<KV_HierarchyElement> alone(root->CloneSelf());
    EXPECT_EQ(alone->CountChildren(), 0);
}

TEST(KVFORM_Form, FormOfATextIsAnOrganizerWithoutMarginsHoldingOneTextCell) {
    const KVFORM_Form form("X");
    const E *root = form.GetRootElement();
    EXPECT_EQ(root->ElementType, E::OrganizerElement);
    EXPECT_EQ(root->TileDirection, E::TileVertically);
    EXPECT_EQ(root->LeftMargin, 0.0);
    EXPECT_EQ(root->RightMargin, 0.0);
    EXPECT_EQ(root->TopMargin, 0.0);
    EXPECT_EQ(root->BottomMargin, 0.0);
    // Only the margins of this root are zeroed. Its borders keep the default 0.1, and the cell
    // inside keeps margins of 5 and 2.
    EXPECT_EQ(root->LeftBorderThickness, 0.1);
    ASSERT_EQ(root->CountChildren(), 1);
    const E *cell = Child(root, 0);
    EXPECT_EQ(cell->ElementType, E::ContentElement);
    EXPECT_EQ(cell->Content, KV_String("X"));
    EXPECT_EQ(cell->CountChildren(), 0);
    ExpectDefaultCellFields(*cell);
    EXPECT_EQ(KVFORM_GetDefaultFormFileExtension(), KV_String("kvform"));
}

TEST(KVFORM_FormElementDimension, SizeModifierNames) {
    EXPECT_EQ(D::SizeModifierToSizeModifierName(D::Exactly), KV_String("Exactly"));
    EXPECT_EQ(D::SizeModifierToSizeModifierName(D::AtLeast), KV_String("At Least"));
    AssertAction action(KV_BadAssertAction_ThrowException);
    // 2 lies just past the two named values, 0 and 1. The outcome depends on the assert action in
    // force: with throwing set the call throws, with ignoring set it returns an empty name.
    EXPECT_THROW(D::SizeModifierToSizeModifierName(D::SizeModifierType(2)), KV_Exception);
    AssertAction quiet(KV_BadAssertAction_Ignore);
    EXPECT_EQ(D::SizeModifierToSizeModifierName(D::SizeModifierType(2)).GetLength(), 0);
}

// The checksum feeds each field at its own width in a fixed order; stored forms and caches rely
// on it, so it is spelt out here byte by byte for one default organizer.
TEST(KVFORM_Form, ChecksumFeedsTheFieldsInTheirOrderAndWidths) {
    // A separate hasher is fed by hand with the raw bytes expected of the form. Enums and colour
    // components go in as 4 bytes and sizes as 8, so a field stored at another width changes the
    // hash even if its value stays the same.
    KV_Hasher h;
    auto i32 = [&](int32_t v) { h.Update(&v, 4); };
    auto f64 = [&](double v) { h.Update(&v, 8); };
    auto rgb = [&](int32_t r, int32_t g, int32_t b) { i32(r), i32(g), i32(b); };
    i32(1);                            // organizer
    // The third integer is the content-relative modifier: AtLeast, 1, for a width and Exactly, 0,
    // for a height. It is the one place where the two default dimensions differ.
    i32(0), i32(0), i32(1), f64(10.0); // width
    i32(0), i32(0), i32(0), f64(10.0); // height
    i32(1);                            // vertical
    h.Update("ab", 2);                 // content, no length
    // Left is 0 and bottom is 2. The root below is set to bottom, so the two values differ and
    // swapping them would change the hash.
    i32(0), i32(2);                    // justifications
    h << KVR_AbstractFont();
    rgb(0, 0, 0), rgb(255, 255, 255);
    for (double v : {5.0, 5.0, 2.0, 2.0, 0.1, 0.1, 0.1, 0.1})
        f64(v);
    for (int n = 0; n < 4; ++n)
        rgb(0, 0, 0);
    // Nothing follows the border colours: a cell without children adds no child count or end mark,
    // and the id has no bytes at all.
    const KV_UID expected = h.GetHash();

    auto *root = new E;
    root->Content = "ab";
    root->VerticalJustification = E::JustifyBottom;
    root->Id = "ignored";
    EXPECT_EQ(KVFORM_Form(root).GetChecksum(), expected);
}

TEST(KVFORM_Form, EveryStoredFieldOfEveryCellCountsButIdsDoNot) {
    struct Case {
        const char *name;
        std::function<void(E *root)> change;
    };
    // The row is the root's second child and the label is the row's second child. A change made
    // through label therefore sits two levels down and counts only if the checksum descends
    // through the whole tree.
    auto row = [](E *root) { return Child(root, 1); };
    auto label = [&](E *root) { return Child(row(root), 1); };
    // Each change must differ from what NewLegendTree builds, or its case fails for want of a
    // difference. The lambdas capture row and label by reference, so the table must not outlive
    // them.
    const Case cases[] = {
        {"element type", [](E *r) { Child(r, 2)->ElementType = E::OrganizerElement; }},
        {"width method", [&](E *r) { label(r)->Width.Method = D::AsLargeAsPossible; }},
        {"width modifier", [&](E *r) { label(r)->Width.ContentRelativeSizeModifier = D::Exactly; }},
        {"unused absolute modifier", [&](E *r) { label(r)->Width.AbsoluteSizeModifier = D::AtLeast; }},
        {"height size", [&](E *r) { Child(row(r), 0)->Height.AbsoluteSize = 6.5; }},
        {"tile direction", [&](E *r) { row(r)->TileDirection = E::TileVertically; }},
        {"content", [&](E *r) { label(r)->Content = "{LEVEL} dB and up "; }},
        {"organizer content", [&](E *r) { row(r)->Content = "x"; }},
        {"horizontal justification", [&](E *r) { label(r)->HorizontalJustification = E::JustifyLeft; }},
        {"vertical justification", [&](E *r) { label(r)->VerticalJustification = E::JustifyTop; }},
        {"font height", [](E *r) { Child(r, 0)->Font.SetHeightInPoints(13); }},
        {"font typeface",
         [](E *r) { Child(r, 0)->Font.SetTypeface(KVR_AbstractFont::StandardTypeface_Tahoma); }},
        {"text colour", [&](E *r) { label(r)->TextColor = KVR_Black; }},
        {"background colour", [](E *r) { Child(r, 0)->BackgroundColor = KVR_White; }},
        {"left margin", [&](E *r) { label(r)->LeftMargin = 5.01; }},
        {"right margin", [&](E *r) { label(r)->RightMargin = 0; }},
        {"top margin", [](E *r) { r->TopMargin = 0.5; }},
        {"bottom margin", [&](E *r) { row(r)->BottomMargin = 2; }},
        {"left border", [&](E *r) { Child(row(r), 2)->LeftBorderThickness = 0.6; }},
        {"right border", [](E *r) { r->RightBorderThickness = 0.1; }},
        {"top border", [&](E *r) { label(r)->TopBorderThickness = 0; }},
        {"bottom border", [](E *r) { r->BottomBorderThickness = 1.4; }},
        {"deep left border colour", [&](E *r) { Child(row(r), 3)->LeftBorderColor = KVR_Navy; }},
        {"deep right border colour", [&](E *r) { Child(row(r), 3)->RightBorderColor = KVR_Navy; }},
        {"deep top border colour", [&](E *r) { Child(row(r), 3)->TopBorderColor = KVR_Navy; }},
        {"deep bottom border colour", [&](E *r) { Child(row(r), 3)->BottomBorderColor = KVR_Navy; }},
        {"child order",
         [&](E *r) {
             // Rotates the row: a clone of the first child goes to the end, then the first child
             // is deleted, so cells 0 1 2 3 become 1 2 3 0. The cells stay alike and only their
             // order differs. The comma operator guarantees that the clone is made before the
             // deletion.
             row(r)->AddAsLastChild(row(r)->GetFirstChild()->Clone()),
                 row(r)->DeleteChild(row(r)->GetFirstChild());
         }},
        {"extra child", [&](E *r) { row(r)->AddAsLastChild(new E); }},
    };
    const KVFORM_Form reference = LegendForm();
    // The two forms were built separately and share no body, so they can be equal only by their
    // contents.
    EXPECT_EQ(reference, LegendForm()) << "built apart";
    for (const Case &c : cases) {
        // A new tree for each case keeps the changes from adding up, and the unique_ptr frees it
        // if the change throws before release().
        std::unique_ptr<E> tree(NewLegendTree());
        c.change(tree.get());
        const KVFORM_Form changed(tree.release());
        EXPECT_NE(changed, reference) << c.name;
        EXPECT_FALSE(changed == reference) << c.name;
    }

    // Ids on the root and on a deep cell leave the form equal to one without them.
    // KVFORMxKVF_FormEditGlyph depends on this: it writes ids of its own into the cells, and an
    // unedited form still compares equal to the one it was given.
    std::unique_ptr<E> tree(NewLegendTree());
    tree->Id = "root";
    Child(Child(tree.get(), 1), 2)->Id = "{12}";
    EXPECT_EQ(KVFORM_Form(tree.release()), reference);
}

TEST(KVFORM_Form, CopiesShareTheBodyUntilOneInstallsANewTree) {
    KVFORM_Form a = LegendForm();
    const KV_UID before = a.GetChecksum();
    KVFORM_Form b(a);
    KVFORM_Form c("Y");
    c = a;
    // Equal root addresses prove sharing, which equal checksums would not. c had a body of its own
    // until the assignment.
    EXPECT_EQ(b.GetRootElement(), a.GetRootElement());
    EXPECT_EQ(c.GetRootElement(), a.GetRootElement());

    // The copy belongs to the caller until SetRootElement takes it. It is made from a but
    // installed in b, which thereby leaves the body it shared with a and c; those two keep their
    // text and checksum.
    E *tree = a.GetRootElementCopy();
    Child(tree, 0)->Content = "Changed";
    b.SetRootElement(tree);
    // The very tree that was passed in is installed, not a clone of it.
    EXPECT_EQ(b.GetRootElement(), tree);
    EXPECT_NE(a.GetRootElement(), tree);
    EXPECT_EQ(Child(a.GetRootElement(), 0)->Content, KV_String("{TITLE}"));
    EXPECT_EQ(a.GetChecksum(), before);
    EXPECT_EQ(c.GetChecksum(), before);
    EXPECT_NE(b.GetChecksum(), before);

    // Self-assignment keeps the body alive.
    c = *&c;
    EXPECT_EQ(c.GetChecksum(), before);
}

TEST(KVFORM_Form, InstallingATreeInASoleOwnerReplacesItAndItsChecksum) {
    KVFORM_Form form("X");
    // The checksum is asked for before the install, so a value kept from here would show up below
    // in the comparison with a fresh form of "Y".
    const KV_UID x = form.GetChecksum();
    const E *oldRoot = form.GetRootElement();
    E *tree = form.GetRootElementCopy();
    Child(tree, 0)->Content = "Y";
    form.SetRootElement(tree); // the old tree is freed here (the leak checker sees it otherwise)
    EXPECT_EQ(form.GetRootElement(), tree);
    // oldRoot no longer points at a live cell and may only be compared, not followed. The new tree
    // was made while the old one still existed, so their addresses cannot coincide.
    EXPECT_NE(form.GetRootElement(), oldRoot);
    EXPECT_EQ(form.GetChecksum(), KVFORM_Form("Y").GetChecksum());
    EXPECT_NE(form.GetChecksum(), x);
}

namespace {

// Turns LEVEL into 70 and declines other symbols; with Throw set it fails at the first symbol it
// is asked about.
class LevelReplacer : public KV_AbstractStringSymbolReplacer {
public:
    // The symbol is both input and output and comes without its braces: "{LEVEL} dB and up" asks
    // for LEVEL. After true the changed symbol goes into the text, giving "70 dB and up"; after
    // false the text keeps the symbol with its braces.
    bool ProcessSymbol(KV_String &symbol, const KV_String &) override {
        if (Throw)
            throw KV_Exception("Symbol failed", "Symbol failed");
        if (!(symbol == "LEVEL"))
            return false;
        symbol = "70";
        return true;
    }
    bool Throw = false;
};

} // namespace

TEST(KVFORM_Form, SymbolReplacementReachesEveryCellOfThisHandleOnly) {
    std::unique_ptr<E> tree(NewLegendTree());
    Child(tree.get(), 1)->Content = "{LEVEL}"; // an organizer's text is replaced too
    KVFORM_Form form(tree.release());
    // Shares the body with form, so the replacement has to give form a tree of its own before any
    // text changes.
    const KVFORM_Form shared(form);
    const KV_UID before = form.GetChecksum();

    LevelReplacer replacer;
    form.ApplyToElementText(replacer);
    EXPECT_EQ(Child(form.GetRootElement(), 1)->Content, KV_String("70"));
    EXPECT_EQ(Child(Child(form.GetRootElement(), 1), 1)->Content, KV_String("70 dB and up"));
    EXPECT_EQ(Child(form.GetRootElement(), 0)->Content, KV_String("{TITLE}")); // unknown: kept
    EXPECT_NE(form.GetChecksum(), before);
    EXPECT_EQ(shared.GetChecksum(), before);
    EXPECT_EQ(Child(shared.GetRootElement(), 1)->Content, KV_String("{LEVEL}"));

    // A replacer that finds nothing leaves the form equal.
    KVFORM_Form plain("no symbols");
    const KVFORM_Form plainBefore(plain);
    plain.ApplyToElementText(replacer);
    EXPECT_EQ(plain, plainBefore);

    // A replacer that throws leaves it unchanged.
    replacer.Throw = true;
    KVFORM_Form legend = LegendForm();
    // The address is kept to show that the same tree is still installed after the failure. The
    // comparison with a new legend form then shows that none of its texts was replaced halfway.
    const E *root = legend.GetRootElement();
    EXPECT_THROW(legend.ApplyToElementText(replacer), KV_Exception);
    EXPECT_EQ(legend.GetRootElement(), root);
    EXPECT_EQ(legend, LegendForm());
}

TEST(KVFORM_Form, HashOperatorFeedsTheChecksum) {
    const KVFORM_Form form = LegendForm();
    KV_Hasher a;
    a << form;
    KV_Hasher b;
    // A form fed into a larger hash counts as its checksum alone, so forms that compare equal give
    // the same outer hash, whatever their ids.
    b << form.GetChecksum();
    EXPECT_EQ(a.GetHash(), b.GetHash());
}
