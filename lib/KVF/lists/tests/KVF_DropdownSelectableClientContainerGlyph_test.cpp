// The dropdown-selectable container: the assembly with and without the group box, choosing a label
// showing its client while the change notification still reaches the dialog, the selection set by
// label and by index, constant clients with their gaps, the caption, help naming the shown page,
// and a repeated label refused.

#include "KVF_DropdownSelectableClientContainerGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_BorderGlyph.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MessageRouter.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Container = KVF_DropdownSelectableClientContainerGlyph;
using Selectable = KVF_SelectableClientNullContainerGlyph;

// A container of three pages under a recorder of the notifications that reach the dialog.
struct Tree {
    explicit Tree(uint32_t options) {
        EnsureFrameworkInitialized();
        recorder = new PlacingRecorder;
        container = new Container(options);
        // The loop variable is a reference to the pointer, so each new glyph is stored in the
        // pages array itself; with a plain copy the array would stay unset.
        for (auto *&page : pages)
            page = new KVF_NullDrawableGlyph(KVF_Point(80, 40));
        // The optional third argument is a help topic with an optional priority after a comma:
        // "GridHelp" is later reported with priority 0 and "ContourHelp,3" with priority 3. Points
        // has none, which the help test relies on.
        container->AddClient("Grid", pages[0], "GridHelp");
        container->AddClient("Points", pages[1]);
        container->AddClient("Contours", pages[2], "ContourHelp,3");
        container->SetSelection("Grid");
        recorder->Add(container, KVF_Rectangle(10, 10, 300, 200));
        root.AddChild(recorder);
        // Sizes are computed before the layout, and the layout is needed because some tests read
        // bounding boxes.
        recorder->UpdateDesiredSize();
        root.LayoutChild(recorder, KVF_Point(0, 0), KVF_Point(400, 300));
    }
    // "shown page | what the dialog heard".
    std::string State() {
        // The page is found by comparing pointers, separately from the selected label, so a label
        // that changed without its page shows up as a mismatch such as "0 Contours |". If no page
        // matches, the string starts with the space.
        std::string s;
        for (int i = 0; i < 3; ++i)
            if (container->GetSelectableContainer()->GetSelectedClient() == pages[i])
                s += std::to_string(i);
        s += " " + std::string(container->GetSelection().GetCharPtr()) + " |";
        for (const std::string &heard : recorder->Log)
            s += " " + heard;
        // Emptying the log makes each state report only what was heard since the previous call.
        recorder->Log.clear();
        return s;
    }
    // The user's choice: the dropdown takes the label and announces the change from itself.
    void Choose(const char *label) {
        // The label is set before the message goes out, so whoever handles the message finds the
        // new value in the dropdown. The single "change" per choice in the expected states shows
        // that SetValue adds none of its own.
        container->GetDropdown()->SetValue(label);
        KVF_DropdownControlChangeNotificationMessage change(container->GetDropdown());
        container->GetDropdown()->Dispatch(change, &KVF_StandardMessageRouterInstance);
    }
    // The root is held by value; the pointers below are handles to glyphs passed into its tree,
    // and Tree itself never deletes them.
    FocusRoot root;
    PlacingRecorder *recorder;
    Container *container;
    KVF_NullDrawableGlyph *pages[3];
};

TEST(KVF_DropdownSelectableClientContainerGlyph, ChoosingALabelShowsItsClientAndTheDialogHearsOfIt) {
    Tree t(0);
    std::vector<std::string> states{t.State()};
    t.Choose("Contours");
    states.push_back(t.State());
    t.Choose("Points");
    states.push_back(t.State());
    // Program code switches without a notification.
    t.container->SetSelectionByIndex(0);
    states.push_back(t.State());
    // This last switch also leaves Contours shown, which the bounding box checks at the end depend
    // on.
    t.container->SetSelection("Contours");
    states.push_back(t.State());
    EXPECT_EQ(t.container->GetSelectionByIndex(), 2);
    EXPECT_TRUE(t.container->ContainsClientWithLabel("Points"));
    // Labels are matched with case.
    EXPECT_FALSE(t.container->ContainsClientWithLabel("points"));
    const std::vector<std::string> expected = {"0 Grid |", "2 Contours | change", "1 Points | change",
                                               "0 Grid |", "2 Contours |"};
    EXPECT_EQ(states, expected);
    // The shown page is laid out, the others parked.
    EXPECT_GT(t.pages[2]->GetBoundingBox().x, 0);
    // The parked page sits at -20000 relative to its parent, and the parent's own x is added to
    // compare bounding boxes: a parent at x 20 would give -19980.
    EXPECT_EQ(t.pages[0]->GetBoundingBox().x, -20000 + t.pages[0]->GetParent()->GetBoundingBox().x);
}

TEST(KVF_DropdownSelectableClientContainerGlyph, TheDropdownIsTheGroupBoxCaptionUnlessAskedOtherwise) {
    {
        Tree boxed(0);
        ASSERT_EQ(boxed.container->CountNumberOfDirectChildren(), 1);
        EXPECT_NE(dynamic_cast<KVF_BorderGlyph *>(boxed.container->GetFirstChild()), nullptr);
        // Sized for the largest page, the container is an anchor of its own.
        EXPECT_TRUE(boxed.container->GetSelectableContainer()->IsResizeAnchor());
    }
    // Without the border the row and the clients become two direct children; sizing for the
    // selected client is what makes the anchor check below come out false.
    Tree open(Container::Option_NoGroupBorder | Container::Option_SizeForSelectedClient);
    ASSERT_EQ(open.container->CountNumberOfDirectChildren(), 2);
    auto *row = dynamic_cast<KVF_RowGlyph *>(open.container->GetFirstChild());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetFirstChild(), open.container->GetDropdown());
    EXPECT_EQ(open.container->GetInterglyphMargin(), 8);
    EXPECT_FALSE(open.container->GetSelectableContainer()->IsResizeAnchor());
    // The row lies above the clients.
    EXPECT_LT(row->GetBoundingBox().y, open.container->GetSelectableContainer()->GetBoundingBox().y);

    open.container->SetSelectionControlLabel("Show:");
    // The caption goes in front of the dropdown, so the row's first child is now the label and no
    // longer the dropdown checked above.
    auto *caption = dynamic_cast<KVF_StoredLabelGlyph *>(row->GetFirstChild());
    ASSERT_NE(caption, nullptr);
    // Three spaces are appended to the text passed in.
    EXPECT_EQ(caption->GetLabelText(), KV_String("Show:   "));
}

TEST(KVF_DropdownSelectableClientContainerGlyph, ConstantClientsLieOutsideTheSwitchingPartWithTheirGaps) {
    EnsureFrameworkInitialized();
    Container container(Container::Option_NoGroupBorder);
    container.AddClient("A", nullptr);
    auto *top = new KVF_NullDrawableGlyph(KVF_Point(10, 10)),
         *bottom = new KVF_NullDrawableGlyph(KVF_Point(10, 10));
    auto *farTop = new KVF_NullDrawableGlyph(KVF_Point(10, 10));
    container.AddConstantTopClient(top, Container::StandardSpacing);
    container.AddConstantBottomClient(bottom, 5);
    // Added after top, this one lands above it: later top clients lie further out from the pages.
    // Its gap of 0 produces no glue glyph, so the expected shape has no "gap0".
    container.AddConstantTopClient(farTop, 0);
    // Constant clients are siblings of the selectable container, so they are looked for in its
    // parent.
    KVF_Glyph *column = container.GetSelectableContainer()->GetParent();
    std::vector<std::string> shape;
    for (KVF_Glyph *c = column->GetFirstChild(); c; c = column->GetNextChild(c)) {
        if (auto *glue = dynamic_cast<KVF_VerticalGlueGlyph *>(c)) {
            // No layout has run in this test, so the glue must compute its size before it is read.
            glue->UpdateDesiredSize();
            shape.push_back("gap" + std::to_string(glue->GetDesiredSize().Natural.y));
        } else if (c == top) {
            shape.push_back("top");
        } else if (c == bottom) {
            shape.push_back("bottom");
        } else if (c == farTop) {
            shape.push_back("farTop");
        } else if (c == container.GetSelectableContainer()) {
            // A child of some other kind adds no entry, so the shape would not reveal it.
            shape.push_back("pages");
        }
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"farTop", "top", "gap16", "pages", "gap5", "bottom"}));
    // A null client is an empty page of no size.
    container.SetSelection("A");
    container.GetSelectableContainer()->UpdateDesiredSize();
    EXPECT_EQ(container.GetSelectableContainer()->GetDesiredSize().Natural, KVF_Point(0, 0));
}

TEST(KVF_DropdownSelectableClientContainerGlyph, HelpNamesThePageShown) {
    Tree t(0);
    auto topicsOf = [&t] {
        // A fresh message per call keeps topics from an earlier page out of the result, and
        // calling the handler directly leaves the routing out.
        KVF_KeyHelpMessage help;
        t.container->HandleHelp(help, false);
        std::string topics;
        for (auto it = help.GetTopics(); it.IsValid(); it.Increment())
            topics +=
                std::string(it.Value().Topic.GetCharPtr()) + "/" + std::to_string(it.Value().Priority) + " ";
        return topics;
    };
    EXPECT_EQ(topicsOf(), "GridHelp/0 ");
    t.Choose("Points");
    // A page without help adds no topic at all; an empty one would have shown as "/0 ".
    EXPECT_EQ(topicsOf(), "");
    t.Choose("Contours");
    EXPECT_EQ(topicsOf(), "ContourHelp/3 ");
}

TEST(KVF_DropdownSelectableClientContainerGlyph, ARepeatedLabelIsRefused) {
    Tree t(0);
    // The reported text is collected and the test goes on, so the state after the refusal can be
    // checked.
    const std::string reported =
        ReportedAssertions([&] { t.container->AddClient("Grid", new KVF_NullDrawableGlyph); });
    EXPECT_NE(reported.find("not LabelToClientMap.ContainsKey (aLabel)"), std::string::npos);
    // The refused glyph was not added as a fourth page.
    EXPECT_EQ(t.container->GetSelectableContainer()->CountNumberOfDirectChildren(), 3);
    // The label still leads to the original page 0. Grid was already selected, yet "change" is
    // heard because Choose dispatches its message regardless.
    t.Choose("Grid");
    EXPECT_EQ(t.State(), "0 Grid | change");
}

} // namespace
