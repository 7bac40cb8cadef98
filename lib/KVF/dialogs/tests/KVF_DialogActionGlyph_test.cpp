// Dialog keyboard navigation on a laid-out tree of buttons, check boxes and radio buttons: Tab and
// Shift+Tab wrap over the Tab stops only (the push buttons a control holds among them), mnemonics
// move the focus (two owners of one mnemonic go to the first in tree order), the indicators go on
// and off, and a focused control whose page is hidden hands the focus on at the next idle pass.

#include "KVF_DialogActionGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace {

constexpr char Tab = 9, Alt = 12;

// The root of the tree, standing in for a window that has the focus.
class Root : public KVF_Glyph {
public:
    Root() { BoundingBox = KVF_Rectangle(0, 0, 400, 400); }
    bool WindowHasFocus() const override { return true; }
};

// A page that can be hidden: its one child gets no room then.
class Page : public KVF_Glyph {
public:
    void UpdateMyDesiredSize() override { DesiredSize = FirstChild->GetDesiredSize(); }
    void AcceptLayout() override {
        LayoutChild(FirstChild, KVF_Point(0, 0),
                    Hidden ? KVF_Point(0, 0) : KVF_Point(BoundingBox.width, BoundingBox.height));
    }
    bool Hidden = false;
};

struct Dialog {
    Dialog() {
        EnsureFrameworkInitialized();
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        action = new KVF_DialogActionGlyph(column);
        root.AddChild(action);
        Add(column, "first", new KVF_StandardTextButtonGlyph("&Apply"));
        Add(column, "box", new KVF_CheckBoxGlyph("&Box"));
        Add(column, "disabled", new KVF_StandardTextButtonGlyph("&Disabled"))->SetEnabled(false);
        auto *page = new Page;
        hiddenPage = page;
        page->AddChild(Add(nullptr, "paged", new KVF_StandardTextButtonGlyph("&Paged")));
        column->AddToEnd(page);
        Add(column, "radio-off", new KVF_RadioButtonGlyph("Radio &One"));
        auto *on = new KVF_RadioButtonGlyph("Radio &Two");
        on->SetChecked(true, false);
        Add(column, "radio-on", on);
        Add(column, "second", new KVF_StandardTextButtonGlyph("&Always"));
        Layout();
        root.SetFocusChild(action);
    }
    KVF_ControlGlyph *Add(KVF_ColumnGlyph *column, const std::string &name, KVF_ControlGlyph *control) {
        Names[control] = name;
        Controls[name] = control;
        if (column)
            column->AddToEnd(control);
        return control;
    }
    // Lays the tree out afresh (a layout reaches the children only when a rectangle changes).
    void Layout() {
        action->UpdateDesiredSize();
        root.LayoutChild(action, KVF_Rectangle(0, 0, 0, 0));
        root.LayoutChild(action, KVF_Rectangle(0, 0, 300, 380));
    }
    std::string Focused() const {
        KVF_ControlGlyph *c = action->GetCurrentControl();
        return c ? Names.at(c) : "none";
    }
    void Key(char key, bool shift = false, bool control = false, bool alt = false) {
        KVF_DownKeyMessage m(key, shift, control, alt);
        action->HandleKey(m, false);
        action->HandleKey(m, true);
    }
    std::string TabWalk(int steps, bool shift) {
        std::string out;
        for (int i = 0; i < steps; ++i) {
            Key(Tab, shift);
            out += Focused() + " ";
        }
        return out;
    }

    Root root;
    KVF_DialogActionGlyph *action;
    Page *hiddenPage;
    std::map<const KVF_Glyph *, std::string> Names;
    std::map<std::string, KVF_ControlGlyph *> Controls;
};

} // namespace

TEST(KVF_DialogActionGlyph, TabVisitsTheTabStopsAndWraps) {
    Dialog d;
    // The first control starts with the focus; the disabled button and the unchecked radio
    // button are no Tab stops.
    EXPECT_EQ(d.Focused(), "first");
    EXPECT_EQ(d.TabWalk(6, false), "box paged radio-on second first box ");
    EXPECT_EQ(d.TabWalk(3, true), "first second radio-on ");
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 1u);

    // A hidden page takes its control out of the sequence.
    d.hiddenPage->Hidden = true;
    d.Layout();
    d.action->SelectControl(d.Controls["box"]);
    EXPECT_EQ(d.TabWalk(1, false), "radio-on ");
    EXPECT_EQ(d.action->GetFirstControl(), d.Controls["first"]);
    EXPECT_EQ(d.action->GetLastControl(), d.Controls["second"]);
}

TEST(KVF_DialogActionGlyph, TabSkipsControlsNotLaidOut) {
    EnsureFrameworkInitialized();
    Root root;
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    auto *action = new KVF_DialogActionGlyph(column);
    root.AddChild(action);
    auto *a = new KVF_StandardTextButtonGlyph("A"), *b = new KVF_StandardTextButtonGlyph("B");
    column->AddToEnd(a);
    column->AddToEnd(b);
    // Never laid out: nothing is a Tab stop yet, and Tab leaves the focus where it is.
    EXPECT_EQ(action->GetFirstControl(), nullptr);
    action->SelectNextControl();
    EXPECT_EQ(action->GetCurrentControl(), a);
}

TEST(KVF_DialogActionGlyph, MnemonicsMoveTheFocus) {
    Dialog d;
    d.action->SelectControl(d.Controls["radio-on"]);
    d.Key('b');
    EXPECT_EQ(d.Focused(), "box");
    // The disabled owner of a mnemonic is passed over.
    d.Key('d');
    EXPECT_EQ(d.Focused(), "box");
    // With Alt the mnemonic underlines come on as well.
    d.Key('p', false, false, true);
    EXPECT_EQ(d.Focused(), "paged");
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 3u);

    // Two owners of one mnemonic ("&Apply" and "&Always"): from the second the first is chosen,
    // and the first keeps it.
    d.action->SelectControl(d.Controls["second"]);
    d.Key('a');
    EXPECT_EQ(d.Focused(), "first");
    d.Key('a');
    EXPECT_EQ(d.Focused(), "first");
    // From a control between them the next owner after it wins.
    d.action->SelectControl(d.Controls["box"]);
    d.Key('a');
    EXPECT_EQ(d.Focused(), "second");
    // A character nobody answers is left unhandled.
    KVF_DownKeyMessage z('z', false, false, false);
    d.action->HandleKey(z, true);
    EXPECT_FALSE(z.IsHandled());
}

TEST(KVF_DialogActionGlyph, IndicatorsGoOnAndOff) {
    Dialog d;
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 0u);
    d.Key(Alt);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 3u);
    d.Key('K', false, true, true);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 0u);
    d.Key('k', true, true, true);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 3u);

    KVF_SetKeyboardNavigationIndicatorsToDefaultNotificationMessage reset;
    d.Controls["box"]->Dispatch(reset);
    EXPECT_TRUE(reset.IsHandled());
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 0u);
    KVF_ActivateKeyboardNavigationIndicatorsNotificationMessage activate;
    d.Controls["box"]->Dispatch(activate);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 1u);

    // With autodeactivation a mouse press anywhere, or a key, clears them.
    d.action->TurnOnAutodeactivationOfKeyboardNavigationIndicators();
    KVF_LeftDownMouseMessage press(KVF_Point(5, 5));
    d.Controls["box"]->Dispatch(press);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 0u);
    d.Key(Alt);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 3u);
    KVF_DownKeyMessage key('x', false, false, false);
    d.action->HandleKey(key, false);
    EXPECT_EQ(d.action->GetKeyboardNavigationIndicators(), 0u);
}

TEST(KVF_DialogActionGlyph, FocusLeavesAControlWhosePageIsHidden) {
    Dialog d;
    d.action->SelectControl(d.Controls["paged"]);
    d.action->InsureControlHasFocus();
    EXPECT_EQ(d.Focused(), "paged");
    d.hiddenPage->Hidden = true;
    d.Layout();
    d.action->InsureControlHasFocus();
    // A control out of the sequence has no next one: the focus wraps to the first control.
    EXPECT_EQ(d.Focused(), "first");
}

// A control's own push buttons follow it in the Tab order: a file name's "..." after its text, a
// file list's add button after the list; Tab back onto the file name goes to its text, and
// Shift+Tab takes the same way back.
TEST(KVF_DialogActionGlyph, TabReachesTheButtonsAControlHolds) {
    EnsureFrameworkInitialized();
    Root root;
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    auto *action = new KVF_DialogActionGlyph(column);
    root.AddChild(action);
    auto *before = new KVF_StandardTextButtonGlyph("&Before");
    auto *name = new KVF_FileNameInputGlyph(KV_FileName("/cases/site.case"));
    auto *list = new KVF_FilenameListInputGlyph(
        KV_ReadOnlyIterator<KV_FileName>(KV_CreateNullIteratorReference<KV_FileName>()));
    auto *after = new KVF_StandardTextButtonGlyph("&After");
    for (KVF_Glyph *g : std::initializer_list<KVF_Glyph *>{before, name, list, after})
        column->AddToEnd(g);
    root.Initialize();
    action->UpdateDesiredSize();
    root.LayoutChild(action, KVF_Rectangle(0, 0, 600, 500));
    root.SetFocusChild(action);
    action->SelectControl(before);

    KVF_SimpleGridGlyph *rows = list->GetSimpleGrid();
    const std::map<const KVF_Glyph *, std::string> names = {{before, "before"},
                                                            {name->GetTextEditGlyph(), "name"},
                                                            {name->GetPopupButton(), "..."},
                                                            {rows->GetAddButton(), "add"},
                                                            {rows->GetDeleteButton(), "remove"},
                                                            {rows->GetMoveRowUpButton(), "up"},
                                                            {rows->GetMoveRowDownButton(), "down"},
                                                            {after, "after"}};
    // The deepest of the named controls on the focus path.
    const auto focused = [&] {
        std::string deepest = "none";
        for (const KVF_Glyph *g = action->GetFocusChild(); g; g = g->GetFocusChild())
            if (const auto found = names.find(g); found != names.end())
                deepest = found->second;
        return deepest;
    };
    const auto walk = [&](int steps, bool shift) {
        std::string out;
        for (int i = 0; i < steps; ++i) {
            KVF_DownKeyMessage m(9, shift, false, false);
            action->HandleKey(m, false);
            action->HandleKey(m, true);
            out += focused() + " ";
        }
        return out;
    };
    // The empty list hands the focus on to its add button.
    EXPECT_EQ(walk(9, false), "name ... add remove up down after before name ");
    EXPECT_EQ(walk(1, false), "... ");
    EXPECT_EQ(walk(7, true), "name before after down up remove add ");
    EXPECT_EQ(walk(3, true), "... name before ");
}
