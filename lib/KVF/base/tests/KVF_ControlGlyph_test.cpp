// The control glyph's press focus rule, its fixed-size request and its answers to the grid's
// questions about keys and presses in a cell.

#include "KVF_ControlGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_Caret.h"
#include "KVF_GridGlyph.h"

#include <gtest/gtest.h>

namespace {

// Exercises a minimal control inside small glyph trees, mostly by dispatching messages and then
// looking at who has the focus. A helper tree puts the control next to a plain glyph that starts
// with the focus, so a focus move shows on both sides. Presses go through the root, while key
// questions go straight to the control, and a question's answer is read from the message after the
// dispatch. The last test runs a whole program, because it needs a real window for the caret.
class TestControl : public KVF_ControlGlyph {
public:
    // With automatic sizing the request is a rigid 10 by 10. Otherwise the sizes stored by
    // SetDesiredSize must stay as they are, so this only marks them valid and returns before the
    // rigid sizes could overwrite them.
    void UpdateMyDesiredSize() override {
        if (!IsAutoSized()) {
            ValidateStoredDesiredSize();
            return;
        }
        DesiredSize.SetHorizontallyRigid(10);
        DesiredSize.SetVerticallyRigid(10);
    }
    // Counts the calls, so a test can tell a focus gain caused by a key from one that came through
    // PutOnFocusPath.
    void HandleKeyboardInitiatedDialogFocusGain() override { ++KeyboardFocusGains; }
    int KeyboardFocusGains = 0;
};

// A root holding a control at (0, 0, 20, 20) and a plain glyph beside it that has the focus.
struct ControlTree {
    // The layout must come before any press, since the root finds the child under a point by these
    // rectangles. The focus goes to the other glyph last, once it is part of the tree.
    ControlTree() {
        root.AddChild(control);
        root.AddChild(other);
        root.LayoutChild(control, KVF_Rectangle(0, 0, 20, 20));
        root.LayoutChild(other, KVF_Rectangle(20, 0, 20, 20));
        other->PutOnFocusPath();
    }
    // The right-click flag is global to all controls, so it is set back to true here; otherwise a
    // case that clears it would change the cases and tests that follow.
    ~ControlTree() { KVF_ControlGlyph::SetGlobalFlag_RightClickPutsOnFocusPath(true); }
    FocusRoot root;
    TestControl *control = new TestControl;
    KVF_Glyph *other = new KVF_Glyph;
};

enum class Button { Left, Middle, Right };

// The point (5, 5) lies inside the control's rectangle (0, 0, 20, 20) and outside the other
// glyph's, which begins at x = 20. Each button has its own message class, hence the three
// branches.
void Press(KVF_Glyph *g, Button b) {
    const KVF_Point at(5, 5);
    if (b == Button::Left) {
        KVF_LeftDownMouseMessage m(at);
        g->Dispatch(m);
    } else if (b == Button::Middle) {
        KVF_MiddleDownMouseMessage m(at);
        g->Dispatch(m);
    } else {
        KVF_RightDownMouseMessage m(at);
        g->Dispatch(m);
    }
}

TEST(KVF_ControlGlyph, PressesMoveTheFocusOnlyToAnEnabledFocusableControl) {
    // The flag decides only for the right button: with an enabled, focusable control and the flag
    // off, Right leaves the focus alone while Left and Middle still take it. A disabled or
    // unfocusable control refuses all three buttons even with the flag on.
    struct Case {
        Button button;
        bool enabled, focusable, rightClickFlag;
        bool takesFocus;
    } cases[] = {
        {Button::Left, true, true, true, true},     {Button::Middle, true, true, true, true},
        {Button::Right, true, true, true, true},    {Button::Left, false, true, true, false},
        {Button::Middle, false, true, true, false}, {Button::Right, false, true, true, false},
        {Button::Left, true, false, true, false},   {Button::Middle, true, false, true, false},
        {Button::Right, true, false, true, false},  {Button::Right, true, true, false, false},
        {Button::Left, true, true, false, true},    {Button::Middle, true, true, false, true},
    };
    for (const Case &c : cases) {
        // A new tree for each case puts the focus back on the other glyph, so an earlier case
        // cannot make a later one pass.
        ControlTree t;
        t.control->SetEnabled(c.enabled);
        t.control->SetFocusable(c.focusable);
        KVF_ControlGlyph::SetGlobalFlag_RightClickPutsOnFocusPath(c.rightClickFlag);
        Press(&t.root, c.button);
        EXPECT_EQ(t.control->IsOnFocusPath(), c.takesFocus)
            << "button " << int(c.button) << " enabled " << c.enabled << " focusable " << c.focusable
            << " flag " << c.rightClickFlag;
        // A refused press must also leave the focus where it was, not just keep it off the
        // control.
        EXPECT_EQ(t.other->IsOnFocusPath(), !c.takesFocus);
    }
}

TEST(KVF_ControlGlyph, DefaultsAreAutoSizedFocusableAndSunken) {
    TestControl c;
    EXPECT_TRUE(c.IsAutoSized());
    EXPECT_TRUE(c.IsFocusable());
    EXPECT_EQ(c.GetBorder(), KVF_Canvas::Border_Sunken);
    EXPECT_FALSE(c.GetShowFocusWithBorder());
    c.SetBorder(KVF_Canvas::Border_Thick);
    EXPECT_EQ(c.GetBorder(), KVF_Canvas::Border_Thick);
}

TEST(KVF_ControlGlyph, SetDesiredSizeOnAPendingRequestKeepsItPendingAndTheNextPassUsesIt) {
    FocusRoot root;
    auto *c = new TestControl;
    root.AddChild(c);
    ASSERT_FALSE(c->GetDesiredSize().IsValid());
    c->SetDesiredSize(KVF_Point(40, 12), KVF_Point(30, 10), KVF_Point(50, 14));
    EXPECT_FALSE(c->IsAutoSized());
    EXPECT_FALSE(c->GetDesiredSize().IsValid());
    // This pass reaches the override's branch for stored sizes. If automatic sizing were still on,
    // the natural size would come out as 10 by 10 instead of 40 by 12.
    c->UpdateDesiredSize();
    ASSERT_TRUE(c->GetDesiredSize().IsValid());
    EXPECT_EQ(c->GetDesiredSize().Natural, KVF_Point(40, 12));
    EXPECT_EQ(c->GetDesiredSize().Minimum, KVF_Point(30, 10));
    EXPECT_EQ(c->GetDesiredSize().Maximum, KVF_Point(50, 14));

    // On a valid request the values are stored as given.
    c->SetDesiredRigidSize(KVF_Point(7, 8));
    EXPECT_TRUE(c->GetDesiredSize().IsValid());
    EXPECT_EQ(c->GetDesiredSize().Natural, KVF_Point(7, 8));
    EXPECT_EQ(c->GetDesiredSize().Maximum, KVF_Point(7, 8));
}

// The answer a control gives to a key question, and where the focus is afterwards.
struct KeyAnswer {
    int answer;
    bool controlFocused;
    int keyboardFocusGains;
};

// Builds a new tree for each question, so the count of focus gains starts at 0. The focus has to
// be set before the dispatch, because the answer depends on it.
KeyAnswer AskAboutKey(char key, bool controlFocusedBefore) {
    ControlTree t;
    if (controlFocusedBefore)
        t.control->PutOnFocusPath();
    KVF_DownKeyMessage k(key);
    KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage q(k);
    t.control->Dispatch(q);
    EXPECT_TRUE(q.IsHandled());
    return {q.Answer, t.control->IsOnFocusPath(), t.control->KeyboardFocusGains};
}

TEST(KVF_ControlGlyph, KeyQuestionsLeaveNavigationKeysToTheGridAndTakeTheFocusForOthers) {
    using Q = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    // Not focused: a navigation key stays with the grid and the focus stays where it was.
    for (char nav :
         {char(1), char(2), char(3), char(4), char(9), char(11), char(13), char(14), char(15), char(16)}) {
        const KeyAnswer a = AskAboutKey(nav, false);
        EXPECT_EQ(a.answer, Q::LetGridAct) << int(nav);
        EXPECT_FALSE(a.controlFocused);
        EXPECT_EQ(a.keyboardFocusGains, 0);
    }
    // Not focused: any other key (Delete, a letter) makes the control take the focus with its hook.
    for (char other : {char(6), 'a', char(27)}) {
        const KeyAnswer a = AskAboutKey(other, false);
        EXPECT_EQ(a.answer, Q::LetCellAct) << int(other);
        EXPECT_TRUE(a.controlFocused);
        EXPECT_EQ(a.keyboardFocusGains, 1);
    }
    // Focused: every key is the control's.
    const KeyAnswer focused = AskAboutKey(char(15), true);
    EXPECT_EQ(focused.answer, Q::LetCellAct);
    EXPECT_EQ(focused.keyboardFocusGains, 0);
}

TEST(KVF_ControlGlyph, MouseQuestionsAreAnsweredByWhetherTheControlHasTheFocus) {
    using Q = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    for (bool focused : {false, true}) {
        ControlTree t;
        if (focused)
            t.control->PutOnFocusPath();
        KVF_LeftDownMouseMessage press(KVF_Point(5, 5));
        KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage q(press);
        // The addresses are compared: the question refers to the caller's own press message and
        // does not copy it, so the press must outlive the question.
        EXPECT_EQ(&q.GetMouseMessage(), &press);
        // Sent through the root so that the control is found by the press position, which the
        // handling glyph below confirms.
        t.root.Dispatch(q);
        EXPECT_TRUE(q.IsHandled());
        EXPECT_EQ(q.Answer, focused ? Q::LetCellAct : Q::LetGridAct);
        EXPECT_EQ(q.GetHandlingGlyph(), t.control);
        // The question itself never moves the focus.
        EXPECT_EQ(t.control->IsOnFocusPath(), focused);
    }
}

// The root has no children and does not handle the question itself, so the answer still holds its
// initial value. A caller that reads the answer without asking whether it was handled therefore
// lets the cell act.
TEST(KVF_ControlGlyph, AQuestionIgnoredByEveryGlyphLeavesTheCellToAct) {
    FocusRoot root;
    KVF_DownKeyMessage k('x');
    KVF_GridGlyph_ContainingGridInteractionQueryKeyMessage q(k);
    root.Dispatch(q);
    EXPECT_FALSE(q.IsHandled());
    EXPECT_EQ(q.Answer, KVF_GridGlyph_ContainingGridInteractionQueryMessage::LetCellAct);
}

} // namespace

namespace {

TEST(KVF_ControlGlyph, LosingTheFocusTurnsTheCaretOffAndGainingItDoesNotTurnItOn) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, because the lambda that builds the window sets these pointers and later steps use
    // them, all without captures.
    static TestControl *first = nullptr, *second = nullptr;
    std::vector<bool> shown;
    auto note = [&shown] {
        shown.push_back(KVF_Caret::IsShown());
        KeepGoing();
    };
    RunProgramHere(
        [] {
            auto *recorder = new PlacingRecorder;
            first = new TestControl;
            second = new TestControl;
            recorder->Add(first, KVF_Rectangle(10, 10, 50, 20));
            recorder->Add(second, KVF_Rectangle(10, 40, 50, 20));
            return recorder;
        },
        {[] {
             // The focus comes first and the caret is turned on explicitly afterwards, since
             // gaining the focus does not show it.
             first->PutOnFocusPath();
             KVF_Caret::TurnOn(MainWindowHandle(), KV_Point<int32_t>(12, 12), KV_Point<int32_t>(1, 12));
             KeepGoing();
         },
         note,
         [] {
             second->PutOnFocusPath();
             KeepGoing();
         },
         note,
         [] {
             first->PutOnFocusPath();
             KeepGoing();
         },
         note});
    // True while the first control has the focus and the caret is on, false once the second takes
    // the focus, and still false after the first gets it back.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
}

} // namespace
