// The workspace's panes: which of the two adjustable panes shows what for each choice of shown
// panes (the placeholder when none is), the toggle keys on the key's second pass, and the text
// pane shown again when something asks for it.
#include "Dravik_Workspace.h"

#include "Dravik_Subsystem_Undo.h"

#include "../../../../lib/KVF/tests/KVFTestSupport.h"

#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_Message.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using V = KVF_AdjustablePaneGlyph;

// What is in front and, when it is the outer pane, the two panes' visibilities.
std::string Shown(Dravik_Workspace &workspace) {
    KVF_Glyph *front = workspace.GetFirstChild();
    auto *outer = dynamic_cast<KVF_HorizontalAdjustablePaneGlyph *>(front);
    if (!outer)
        return dynamic_cast<KVF_NullDrawableGlyph *>(front) ? "placeholder" : "?";
    auto *inner = dynamic_cast<KVF_VerticalAdjustablePaneGlyph *>(outer->GetSecondPaneGlyph());
    const char *names[] = {"first", "second", "both"};
    return std::string("outer ") + names[outer->GetPaneVisibility()] + ", inner " +
           (inner ? names[inner->GetPaneVisibility()] : "?");
}

// The panes' buttons read their pictures from the program's resources.
Dravik_Workspace &Workspace() {
    EnsureFrameworkInitialized();
    return *Dravik_GetPanesWorkspace();
}

} // namespace

TEST(Workspace, EachChoiceOfPanesShowsItsLayout) {
    Workspace();
    struct Case {
        bool List, Map, Text;
        const char *Shown;
    };
    const Case cases[] = {
        {true, true, true, "outer both, inner both"},       {true, true, false, "outer both, inner first"},
        {true, false, true, "outer both, inner second"},    {true, false, false, "outer first, inner second"},
        {false, true, true, "outer second, inner both"},    {false, true, false, "outer second, inner first"},
        {false, false, true, "outer second, inner second"}, {false, false, false, "placeholder"},
    };
    for (const Case &c : cases) {
        Dravik_SetPaneVisibilities(c.List, c.Text, c.Map);
        EXPECT_EQ(Shown(Workspace()), c.Shown) << c.List << c.Map << c.Text;
        const Dravik_PaneOptions &o = Dravik_GetPaneOptions();
        EXPECT_EQ(o.ShowListPane, c.List);
        EXPECT_EQ(o.ShowMapPane, c.Map);
        EXPECT_EQ(o.ShowTextPane, c.Text);
    }
}

TEST(Workspace, ToggleKeysActOnTheSecondPassOnly) {
    Workspace().SetPaneVisibilities(true, true, true);
    // Nothing to undo, whatever a test run before in the same process left on the stacks (an
    // undo without the editor's window threw): switching the system off empties them.
    const bool undo = Dravik_Subsystem_Undo_IsEnabled();
    Dravik_Subsystem_Undo_SetEnabled(false);
    Dravik_Subsystem_Undo_SetEnabled(undo);
    struct Case {
        char Key;
        bool Control, Shift, SecondPass;
        bool Handled;
        const char *Shown;
    };
    const Case cases[] = {
        {'L', true, false, false, false, "outer both, inner both"},
        {'L', true, false, true, true, "outer second, inner both"},
        {'l', true, true, true, true, "outer both, inner both"},
        {'M', true, false, true, true, "outer both, inner second"},
        {'T', true, false, true, true, "outer first, inner second"},
        {'M', false, false, true, false, "outer first, inner second"},
        {'L', true, false, true, true, "placeholder"},
        {'T', true, false, true, true, "outer second, inner second"},
        // Nothing to undo or go back to: the keys are taken all the same.
        {'Z', true, false, true, true, "outer second, inner second"},
        {'B', true, true, true, true, "outer second, inner second"},
    };
    for (const Case &c : cases) {
        KVF_DownKeyMessage key(c.Key, c.Shift, c.Control, false);
        Workspace().HandleKey(key, c.SecondPass);
        EXPECT_EQ(key.IsHandled(), c.Handled) << c.Key;
        EXPECT_EQ(Shown(Workspace()), c.Shown) << c.Key;
    }
}

TEST(Workspace, HiddenPaneIsShownWhenAskedForOrMadeVisible) {
    Workspace().SetPaneVisibilities(true, false, false);
    Dravik_InsureTextPaneVisible();
    EXPECT_EQ(Shown(Workspace()), "outer both, inner second");
    // Only the map shown: making a glyph of the list pane visible shows the list pane too.
    Workspace().SetPaneVisibilities(false, false, true);
    EXPECT_TRUE(Workspace().MakeChildVisible(Workspace().GetListPane()->GetFirstChild()));
    EXPECT_EQ(Shown(Workspace()), "outer both, inner first");
    // A pane already shown, or a glyph outside the panes, changes nothing.
    EXPECT_FALSE(Workspace().MakeChildVisible(Workspace().GetMapPane()));
    KVF_NullDrawableGlyph outside;
    EXPECT_FALSE(Workspace().MakeChildVisible(&outside));
    EXPECT_EQ(Shown(Workspace()), "outer both, inner first");
}
