// Property lists: right-justified labels before their values, composite values (a unit after a
// control, two controls with a space or a text between them), extra space before a group, and
// the checks of the step-by-step composite values.

#include "KVF_PropertyListGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using R = KVF_Rectangle;

// Minimum, natural and maximum size are equal, so a layout can move this glyph but not resize it.
// Spare room in a cell then shows up as a change of position, which the tests below compute.
class RigidGlyph : public KVF_Glyph {
public:
    explicit RigidGlyph(KVF_Point size) : Size(size) {}
    void UpdateMyDesiredSize() override {
        DesiredSize.Natural = DesiredSize.Minimum = DesiredSize.Maximum = Size;
    }
    KVF_Point Size;
};

struct ListFixture {
    ListFixture() {
        EnsureFrameworkInitialized();
        list = new KVF_PropertyListGlyph;
        root.AddChild(list);
    }
    // Call this after the properties have been added: it computes the size from the current
    // content. At its natural size the list has no spare room to hand out, so the cell positions
    // follow from the content and margins alone.
    void LayoutNatural() {
        list->UpdateDesiredSize();
        const KVF_Point n = list->GetDesiredSize().Natural;
        root.LayoutChild(list, R(0, 0, n.x, n.y));
    }
    FocusRoot root;
    KVF_PropertyListGlyph *list = nullptr;
};

// A glyph of another type gives a marker text, so a wrong child fails a comparison with a readable
// message instead of crashing on a null pointer.
std::string LabelText(KVF_Glyph *g) {
    auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(g);
    return label ? label->GetLabelText().GetCharPtr() : "(not a label)";
}

TEST(KVF_PropertyListGlyph, ANewListHoldsOneCellWithTheLabelColumnsFormat) {
    ListFixture f;
    EXPECT_EQ(f.list->GetNumRows(), 1);
    // The label column's format touched cell (0, 0) only.
    EXPECT_EQ(f.list->GetNumColumns(), 1);
    EXPECT_EQ(f.list->GetCurrentRowIndex(), 0);
    const auto labels = f.list->ComputeFormatInfo(0, 0);
    EXPECT_EQ(labels.HorizontalJustification, KVF_Rectangle::HorizontalJustification_Right);
    EXPECT_EQ(labels.RightMargin, 24);
    EXPECT_EQ(labels.LeftMargin, 0);
    EXPECT_EQ(labels.VerticalJustification, KVF_Rectangle::VerticalJustification_Center);
    // The format of a cell can be asked for before its column exists; the value column then
    // answers with its own right margin, not the label column's 24.
    EXPECT_EQ(f.list->ComputeFormatInfo(0, 1).RightMargin, 8);
}

TEST(KVF_PropertyListGlyph, LabelsStandRightJustifiedBeforeTheirValues) {
    ListFixture f;
    auto *width = new RigidGlyph({40, 10});
    auto *speed = new RigidGlyph({30, 12});
    auto *from = new RigidGlyph({20, 10});
    auto *to = new RigidGlyph({20, 10});
    f.list->Add("Width", width);
    f.list->Add("Speed of the aircraft", speed, "m");
    // The space applies to the property added next and takes no row of its own, so the current row
    // is 3 after three properties.
    f.list->AddSpace_SingleLine();
    f.list->Add("Range", from, "to", to);
    EXPECT_EQ(f.list->GetCurrentRowIndex(), 3);
    f.LayoutNatural();

    KVF_Glyph *shortLabel = f.list->GetClient(0, 0);
    KVF_Glyph *longLabel = f.list->GetClient(1, 0);
    const R column0 = f.list->GetCellRect(0, 0);
    // Both labels end at the column's right margin; the short one starts further right.
    EXPECT_EQ(shortLabel->GetBoundingBox().GetX2(), column0.GetX2() - 24);
    EXPECT_EQ(longLabel->GetBoundingBox().GetX2(), column0.GetX2() - 24);
    // The longest label sets the width of the column, so it alone starts at the left edge.
    EXPECT_EQ(longLabel->GetBoundingBox().x, 0);
    EXPECT_GT(shortLabel->GetBoundingBox().x, 0);
    // Values start at the value column without a left margin, centred in their rows.
    const R row0 = f.list->GetCellRect(0, 1);
    // The 24 between label and value belongs to the label column, so the value starts right where
    // that column ends.
    EXPECT_EQ(row0.x, column0.width);
    // The row has margins of 4 above and below, and the control is centred in what is left. In a
    // row 21 high that is 4 + (21 - 8 - 10) / 2 = 5 below the row's top.
    EXPECT_EQ(width->GetBoundingBox(), R(column0.width, row0.y + 4 + (row0.height - 8 - 10) / 2, 40, 10));

    // The unit label follows the control, two spaces before its text.
    KVF_Glyph *unitRow = f.list->GetClient(1, 1);
    // A value with a unit is wrapped in a row glyph. ASSERT stops the test here, because the lines
    // below index into its children.
    ASSERT_NE(dynamic_cast<KVF_RowGlyph *>(unitRow), nullptr);
    ASSERT_EQ(unitRow->CountNumberOfDirectChildren(), 2);
    EXPECT_EQ(unitRow->GetChildByIndex(0), speed);
    EXPECT_EQ(LabelText(unitRow->GetChildByIndex(1)), "  m");
    // The two parts touch; the visible distance comes from the blanks inside the label's text.
    EXPECT_EQ(unitRow->GetChildByIndex(1)->GetBoundingBox().x, speed->GetBoundingBox().GetX2());

    // The group's space: 16 above the third property's row instead of 4.
    const R row2 = f.list->GetCellRect(2, 1);
    EXPECT_EQ(f.list->ComputeFormatInfo(2, 1).TopMargin, 16);
    // The rows still adjoin. The extra space lies inside the third row, as its top margin.
    EXPECT_EQ(row2.y, f.list->GetCellRect(1, 1).GetY2());
    // The margins now add up to 16 + 4 = 20, so in a row 33 high the control starts 16 + (33 - 20
    // - 10) / 2 = 17 below the row's top.
    EXPECT_EQ(from->GetBoundingBox().y, row2.y + 16 + (row2.height - 20 - 10) / 2);
    KVF_Glyph *rangeRow = f.list->GetClient(2, 1);
    ASSERT_EQ(rangeRow->CountNumberOfDirectChildren(), 3);
    // A text between two controls gets three blanks on either side, unlike a unit, which gets two
    // in front.
    EXPECT_EQ(LabelText(rangeRow->GetChildByIndex(1)), "   to   ");
    EXPECT_EQ(rangeRow->GetChildByIndex(2), to);
}

TEST(KVF_PropertyListGlyph, CompositeValuesSpaceTheirParts) {
    struct Case {
        const char *name;
        long space;
        // The gap between the two glyphs, and the children of the value row.
        int32_t gap, children;
    };
    const Case cases[] = {
        {"standard space", -1, 8, 3},
        {"no space: the glyphs touch", 0, 0, 2},
        {"given space", 5, 5, 3},
    };
    // A space of -1 asks for the standard 8. A space of 0 adds no glyph at all, hence two children
    // instead of three.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ListFixture f;
        auto *first = new RigidGlyph({20, 10});
        auto *second = new RigidGlyph({20, 10});
        f.list->Add("Pair", first, second, k.space);
        f.LayoutNatural();
        EXPECT_EQ(second->GetBoundingBox().x - first->GetBoundingBox().GetX2(), k.gap);
        EXPECT_EQ(f.list->GetClient(0, 1)->CountNumberOfDirectChildren(), k.children);
    }
    struct UnitCase {
        const char *unit, *shown;
    };
    // A unit that already starts with a blank is shown as given; "m" has none and gains two.
    for (const UnitCase &k : {UnitCase{"m", "  m"}, UnitCase{" km", " km"}}) {
        ListFixture f;
        f.list->Add("Height", new RigidGlyph({20, 10}), k.unit);
        EXPECT_EQ(LabelText(f.list->GetClient(0, 1)->GetChildByIndex(1)), k.shown);
    }
    // An empty unit is still a label, with no text.
    ListFixture f;
    f.list->Add("Height", new RigidGlyph({20, 10}), "");
    EXPECT_EQ(LabelText(f.list->GetClient(0, 1)->GetChildByIndex(1)), "");
}

TEST(KVF_PropertyListGlyph, StepByStepValuesAndTopJustifiedLabels) {
    ListFixture f;
    f.list->AddLabel_TopJustified("Notes");
    f.list->AddControl_Start();
    // At 40 high this glyph makes the row much taller than the label, so a centred label would be
    // clearly off the top margin.
    auto *a = new RigidGlyph({10, 40});
    auto *b = new RigidGlyph({10, 10});
    f.list->AddControl_AddControl(a);
    f.list->AddControl_AddSpace();
    f.list->AddControl_AddLabel("and");
    f.list->AddControl_AddControl(b);
    // The row index stays put while parts are added; the closing step moves on to the next
    // property.
    EXPECT_EQ(f.list->GetCurrentRowIndex(), 0);
    f.list->AddControl_End();
    EXPECT_EQ(f.list->GetCurrentRowIndex(), 1);
    f.list->Add("Plain", "text value");
    f.LayoutNatural();
    // Child 2 is the label, after the first glyph and the space. Its width depends on the font, so
    // it is read from the layout, which leaves a fixed 16.
    EXPECT_EQ(b->GetBoundingBox().x - a->GetBoundingBox().GetX2(),
              16 + f.list->GetClient(0, 1)->GetChildByIndex(2)->GetBoundingBox().width);
    // The top-justified label sits at the row's top margin, not centred beside the tall value.
    EXPECT_EQ(f.list->GetClient(0, 0)->GetBoundingBox().y, 4);
    // A value given as text becomes a label of its own in the value column.
    EXPECT_EQ(LabelText(f.list->GetClient(1, 1)), "text value");
    EXPECT_EQ(f.list->AccessCellFormatInfo(0, 0).VerticalJustification,
              KVF_Rectangle::VerticalJustification_Top);
}

TEST(KVF_PropertyListGlyph, MisplacedStepsAreReported) {
    struct Case {
        const char *name;
        std::function<void(KVF_PropertyListGlyph &)> step;
        const char *assertion;
    };
    // Each entry pairs a step taken out of order with the condition that must appear in the
    // report. The second of two starts fails because the first row is still open.
    const Case cases[] = {
        {"space before the first property", [](KVF_PropertyListGlyph &l) { l.AddSpace_SingleLine(); },
         "RowIndex > 0"},
        {"double space before the first property", [](KVF_PropertyListGlyph &l) { l.AddSpace_DoubleLine(); },
         "RowIndex > 0"},
        {"a control without a start",
         [](KVF_PropertyListGlyph &l) {
             l.AddControl_AddControl(new RigidGlyph({1, 1}));
         },
         "WorkRow"},
        {"an end without a start", [](KVF_PropertyListGlyph &l) { l.AddControl_End(); }, "WorkRow"},
        {"two starts",
         [](KVF_PropertyListGlyph &l) {
             l.AddControl_Start();
             l.AddControl_Start();
         },
         "WorkRow == nullptr"},
    };
    // Each step gets a fresh list, as a started value would otherwise carry over into the next
    // case.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ListFixture f;
        EXPECT_NE(ReportedAssertions([&] { k.step(*f.list); }).find(k.assertion), std::string::npos);
        // A misplaced step must leave the list on its first row.
        EXPECT_EQ(f.list->GetCurrentRowIndex(), 0);
    }
    // After three properties the double space goes above the fourth.
    ListFixture f;
    for (const char *name : {"a", "b", "c"})
        f.list->Add(name, new RigidGlyph({1, 1}));
    f.list->AddSpace_DoubleLine();
    // The double space is the top margin of row 3, which has no property yet; the row before it
    // keeps the usual 4.
    EXPECT_EQ(f.list->ComputeFormatInfo(3, 1).TopMargin, 32);
    EXPECT_EQ(f.list->ComputeFormatInfo(2, 1).TopMargin, 4);
}

TEST(KVF_PropertyListGlyph, TheLabelMarginIsSettable) {
    ListFixture f;
    // The margin replaces the default 24 and is set before the first property is added.
    f.list->SetLabelControlMargin(3);
    auto *g = new RigidGlyph({10, 10});
    f.list->Add("Label", g);
    f.LayoutNatural();
    // The value has no left margin of its own, so the distance from the label's right edge is
    // exactly the 3 given above.
    EXPECT_EQ(f.list->GetClient(0, 0)->GetBoundingBox().GetX2() + 3, g->GetBoundingBox().x);
}

} // namespace
