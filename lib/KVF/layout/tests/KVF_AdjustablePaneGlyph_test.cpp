// Adjustable panes: the rectangles of both forms for each visibility and split, the split kept
// as a fraction when the glyph is resized, the clamping of the position and its limits, the size
// request over both panes, Ctrl+F6 and Ctrl+Shift+F6 through the leaves of a nest, and the
// pane commands with their updates. A whole program drags the splitter with the mouse.

#include "KVF_AdjustablePaneGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_AlignmentGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_PaneLayout.h"
#include "KVF_UnlimitedSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pane = KVF_AdjustablePaneGlyph;
using R = KVF_Rectangle;

// The root of a test tree, standing for a window that holds the keyboard focus.
class Host : public KVF_Glyph {
public:
    explicit Host(KVF_Glyph *client) {
        EnsureFrameworkInitialized();
        AddChild(client);
        // Without a focus child no focus path would lead from the root to the leaves, and the
        // focus tests rely on one.
        SetFocusChild(client);
    }
    // There is no real window behind the tree, so the host answers for it.
    bool WindowHasFocus() const override { return true; }
    // Sizes the tree and gives the client the whole of a w x h rectangle at the origin.
    void Place(KVF_Coordinate w, KVF_Coordinate h) {
        // The requests are brought up to date before the rectangles are handed out.
        UpdateDesiredSize();
        BoundingBox = R(0, 0, w, h);
        // Tests place the same size again after changing a visibility and expect a fresh layout,
        // so the old box must not count as current.
        GetFirstChild()->InvalidateBoundingBox();
        LayoutChild(GetFirstChild(), R(0, 0, w, h));
    }
};

// A named leaf pane that notes the commands and updates reaching it.
class Leaf : public KVF_NullDrawableGlyph {
public:
    explicit Leaf(std::string name) : Name(std::move(name)) {}
    // The message is not marked as handled, so it goes on to the panes above. The log tells the
    // first try from the second.
    void HandleCommand(KVF_CommandMessage &, bool secondTry) override { Log.push_back({Name, secondTry}); }
    void HandleUpdate(KVF_UpdateMessage &, bool secondTry) override { Log.push_back({Name, secondTry}); }
    std::string Name;
    std::vector<HandlerCall> Log;
};

// The panes' metrics must be there before the first pane is made.
class KVF_AdjustablePanes : public ::testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

// One split and the rectangles expected of it. An empty R() in the last three fields means that
// the part gets no area.
struct LayoutCase {
    const char *Name;
    bool Horizontal;
    KVF_Coordinate W, H;
    double Position;
    Pane::PaneVisibilityType Visibility;
    R First, Splitter, Second;
};

// GoogleTest prints a failing parameter with this operator; without it the output would be the raw
// bytes of the struct.
std::ostream &operator<<(std::ostream &os, const LayoutCase &c) {
    return os << c.Name;
}

// Horizontal panes lie side by side and divide the width; vertical ones are stacked and divide the
// height.
Pane *MakePane(bool horizontal, KVF_Glyph *a, KVF_Glyph *b, double position) {
    if (horizontal)
        return new KVF_HorizontalAdjustablePaneGlyph(a, b, position);
    return new KVF_VerticalAdjustablePaneGlyph(a, b, position);
}

class KVF_AdjustablePaneLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_P(KVF_AdjustablePaneLayout, PanesAndSplitterGetTheirRectangles) {
    const LayoutCase c = GetParam();
    auto *first = new Leaf("a"), *second = new Leaf("b");
    Pane *pane = MakePane(c.Horizontal, first, second, c.Position);
    Host host(pane);
    // Set before Place, since the visibility takes effect on the panes' rectangles at the layout.
    pane->SetPaneVisibility(c.Visibility);
    host.Place(c.W, c.H);
    const KVF_AdjustablePaneGlyphLayoutRects r = pane->ComputeLayoutRects();
    // A rectangle without area may still carry a position, so every null one is turned into R()
    // before it is compared.
    EXPECT_EQ(r.FirstPane.IsNull() ? R() : r.FirstPane, c.First);
    EXPECT_EQ(r.Splitter.IsNull() ? R() : r.Splitter, c.Splitter);
    EXPECT_EQ(r.SecondPane.IsNull() ? R() : r.SecondPane, c.Second);
    // The panes are laid out in them (a hidden one with no extent).
    EXPECT_EQ(first->GetBoundingBox().IsNull() ? R() : first->GetBoundingBox(), c.First);
    EXPECT_EQ(second->GetBoundingBox().IsNull() ? R() : second->GetBoundingBox(), c.Second);
}

// The default splitter is 4 pixels thick at the standard resolution.
INSTANTIATE_TEST_SUITE_P(
    Splits, KVF_AdjustablePaneLayout,
    ::testing::Values(LayoutCase{"half_of_100", true, 100, 30, 0.5, Pane::PaneVisibility_Both,
                                 R(0, 0, 50, 30), R(50, 0, 4, 30), R(54, 0, 46, 30)},
                      // 50.5 rounds down.
                      LayoutCase{"half_of_101", true, 101, 30, 0.5, Pane::PaneVisibility_Both,
                                 R(0, 0, 50, 30), R(50, 0, 4, 30), R(54, 0, 47, 30)},
                      LayoutCase{"stacked_quarter", false, 80, 100, 0.25, Pane::PaneVisibility_Both,
                                 R(0, 0, 80, 25), R(0, 25, 80, 4), R(0, 29, 80, 71)},
                      // The splitter is cut at the edge and the second pane gets nothing.
                      LayoutCase{"near_the_end", true, 100, 30, 0.98, Pane::PaneVisibility_Both,
                                 R(0, 0, 98, 30), R(98, 0, 2, 30), R()},
                      LayoutCase{"first_only", true, 100, 30, 0.5, Pane::PaneVisibility_FirstOnly,
                                 R(0, 0, 100, 30), R(), R()},
                      LayoutCase{"second_only", false, 100, 30, 0.5, Pane::PaneVisibility_SecondOnly, R(),
                                 R(), R(0, 0, 100, 30)}),
    [](const ::testing::TestParamInfo<LayoutCase> &p) { return std::string(p.param.Name); });

// Null children are replaced by filler glyphs, which is why the test can ask both panes for their
// boxes. At a width of 100 the split gives 25 + 4 = 29 for the second pane's start and leaves it
// 71.
TEST_F(KVF_AdjustablePanes, SplitFractionSurvivesResizing) {
    auto *pane = new KVF_HorizontalAdjustablePaneGlyph(nullptr, nullptr, 0.25);
    Host host(pane);
    host.Place(100, 20);
    EXPECT_EQ(pane->GetSecondPaneGlyph()->GetBoundingBox(), R(29, 0, 71, 20));
    // At 400 the same fraction gives 100 for the first pane and 400 - 104 = 296 for the second. A
    // split remembered in pixels would have stayed at 25.
    host.Place(400, 20);
    EXPECT_EQ(pane->GetFirstPaneGlyph()->GetBoundingBox(), R(0, 0, 100, 20));
    EXPECT_EQ(pane->GetSecondPaneGlyph()->GetBoundingBox(), R(104, 0, 296, 20));
    EXPECT_DOUBLE_EQ(pane->GetPaneSplitterPosition(), 0.25);
}

// The limits passed in and those that should come out after correction.
struct LimitCase {
    double Minimum, Maximum;
    double ExpectedMinimum, ExpectedMaximum;
};

TEST_F(KVF_AdjustablePanes, LimitsAreKeptInOrderAndClampThePosition) {
    const LimitCase cases[] = {
        {0.2, -1, 0.2, 0.8},     // a negative maximum mirrors the minimum
        {0.99, 0.5, 0.98, 0.99}, // the minimum stops at 0.98, the maximum lies 0.01 above it
        {-0.5, 2.0, 0.0, 1.0},
        {0.3, 0.301, 0.3, 0.31},
    };
    for (const LimitCase &c : cases) {
        // The position starts at 0.5, inside the resulting limits of the first and third cases.
        // The second case must raise it to at least 0.98 and the fourth must lower it to at most
        // 0.31.
        KVF_HorizontalAdjustablePaneGlyph pane(nullptr, nullptr, 0.5);
        pane.SetPaneSplitterPositionLimits(c.Minimum, c.Maximum);
        EXPECT_DOUBLE_EQ(pane.GetMinimumPaneSplitterPosition(), c.ExpectedMinimum) << c.Minimum;
        EXPECT_DOUBLE_EQ(pane.GetMaximumPaneSplitterPosition(), c.ExpectedMaximum) << c.Maximum;
        EXPECT_GE(pane.GetPaneSplitterPosition(), c.ExpectedMinimum);
        EXPECT_LE(pane.GetPaneSplitterPosition(), c.ExpectedMaximum);
    }
    // The constructor's position stands outside the limits until the position or limits are set.
    KVF_VerticalAdjustablePaneGlyph pane(nullptr, nullptr, 0.01);
    EXPECT_DOUBLE_EQ(pane.GetPaneSplitterPosition(), 0.01);
    // The value is cut to 0.95, the upper limit in force when none has been set.
    pane.SetPaneSplitterPosition(0.999);
    EXPECT_DOUBLE_EQ(pane.GetPaneSplitterPosition(), 0.95);
    // Setting limits clamps the stored position as well: the mirrored maximum is 1 - 0.2 = 0.8, so
    // 0.95 comes down to it.
    pane.SetPaneSplitterPositionLimits(0.2, -1);
    EXPECT_DOUBLE_EQ(pane.GetPaneSplitterPosition(), 0.8);
    pane.SetPaneSplitterPosition(0.0);
    EXPECT_DOUBLE_EQ(pane.GetPaneSplitterPosition(), 0.2);
}

TEST_F(KVF_AdjustablePanes, RequestCoversBothPanesAndTheSplitterWhateverIsShown) {
    constexpr KVF_Coordinate Unlimited = KVF_UnlimitedSize;
    // Both passes expect the same numbers, so hiding a pane must not change what the glyph asks
    // for.
    for (auto visibility : {Pane::PaneVisibility_Both, Pane::PaneVisibility_FirstOnly}) {
        // A free filler beside a fixed 40 x 60 pane.
        auto *pane =
            new KVF_HorizontalAdjustablePaneGlyph(nullptr, new KVF_NullDrawableGlyph(KVF_Point(40, 60)), 0.5);
        Host host(pane);
        pane->SetPaneVisibility(visibility);
        host.Place(100, 100);
        const KVF_Glyph::GlyphSizeRequest &r = pane->GetDesiredSize();
        // Along the split the parts add up: the filler brings a natural width of 1 and a minimum
        // of 0, so 1 + 4 + 40 = 45 and 0 + 4 + 40 = 44. Across it the fixed pane sets the height
        // of 60.
        EXPECT_EQ(r.Natural, KVF_Point(45, 60));
        EXPECT_EQ(r.Minimum, KVF_Point(44, 60));
        // One unlimited part makes the whole width unlimited; the other widths are not added on
        // top of that value. The height takes the smaller of the two maxima.
        EXPECT_EQ(r.Maximum, KVF_Point(Unlimited, 60));

        auto *stacked = new KVF_VerticalAdjustablePaneGlyph(
            new KVF_NullDrawableGlyph(KVF_Point(40, 60)), new KVF_NullDrawableGlyph(KVF_Point(30, 10)), 0.5);
        Host other(stacked);
        stacked->SetPaneVisibility(visibility);
        other.Place(100, 100);
        const KVF_Glyph::GlyphSizeRequest &s = stacked->GetDesiredSize();
        // Stacked, the heights add up to 60 + 4 + 10 = 74, and the width is that of the wider
        // pane, 40 rather than 30.
        EXPECT_EQ(s.Natural, KVF_Point(40, 74));
        EXPECT_EQ(s.Minimum, KVF_Point(40, 74));
        // The smallest maximum width is raised to the natural one.
        EXPECT_EQ(s.Maximum, KVF_Point(40, 74));
    }
}

// A nest: the outer pane holds an inner stacked pane (a over b) beside c.
struct Nest {
    // The members are initialized in the order of their declaration, and each line uses those
    // above it, so the leaves must stay before the panes and the panes before the root.
    Leaf *A = new Leaf("a"), *B = new Leaf("b"), *C = new Leaf("c");
    KVF_VerticalAdjustablePaneGlyph *Inner = new KVF_VerticalAdjustablePaneGlyph(A, B, 0.5);
    KVF_HorizontalAdjustablePaneGlyph *Outer = new KVF_HorizontalAdjustablePaneGlyph(Inner, C, 0.5);
    Host Root{Outer};
    // Every test thus starts from a tree that is laid out, with the inner pane 100 wide, the
    // splitter 4 and c the remaining 96.
    Nest() { Root.Place(200, 100); }

    std::string Focused() const {
        // The leaves are tried in the order a, b, c, and the dash stands for none of them having
        // the focus.
        for (Leaf *l : {A, B, C})
            if (l->IsOnFocusPath())
                return l->Name;
        return "-";
    }
    // The leaf focused after each Ctrl+F6 (or Ctrl+Shift+F6 when shift) of count.
    std::string Cycle(int count, bool shift) {
        // Gives one letter per key press, with an exclamation mark before the letter if no pane
        // took the key.
        std::string seen;
        for (int i = 0; i < count; ++i) {
            // The flags after the key are Shift, Control and Alt.
            KVF_DownKeyMessage key(22, shift, true, false);
            Root.Dispatch(key);
            seen += (key.IsHandled() ? "" : "!") + Focused();
        }
        return seen;
    }
};

TEST_F(KVF_AdjustablePanes, ControlF6CyclesThroughTheLeavesOfANest) {
    Nest n;
    EXPECT_EQ(n.Focused(), "a");
    // From a, four steps forward visit b, c, a and b, crossing from the inner pane to the outer
    // one and wrapping at the end.
    EXPECT_EQ(n.Cycle(4, false), "bcab");
    // It goes on from b, where the first run stopped, so four steps back visit a, c, b and a.
    EXPECT_EQ(n.Cycle(4, true), "acba");
    // F6 alone, or with Alt, is not the pane key.
    KVF_DownKeyMessage plain(22, false, false, false), alt(22, false, true, true);
    // Both messages go to the root as in Cycle, and neither may be marked as handled. The second
    // one has Control down as well as Alt, so Alt alone is what rules it out.
    n.Root.Dispatch(plain);
    n.Root.Dispatch(alt);
    EXPECT_FALSE(plain.IsHandled());
    EXPECT_FALSE(alt.IsHandled());
}

TEST_F(KVF_AdjustablePanes, HiddenAndUnselectablePanesAreSkipped) {
    Nest n;
    // With b hidden only a and c remain, hence the alternation of c, a, c starting from a.
    n.Inner->SetPaneVisibility(Pane::PaneVisibility_FirstOnly);
    n.Root.Place(200, 100);
    EXPECT_EQ(n.Cycle(3, false), "cac");
    // The focus stands on c at this point. The first press leaves the pane that can no longer be
    // selected, and the second wraps from a to itself; both still count as handled.
    n.Outer->SetSecondPaneSeletable(false);
    EXPECT_EQ(n.Cycle(2, false), "aa");
    // An inner pane whose leaves are all unselectable counts as one leaf itself.
    n.Outer->SetSecondPaneSeletable(true);
    // The inner pane still shows its first pane only, so with a unselectable and b hidden it has
    // no leaf to offer.
    n.Inner->SetFirstPaneSeletable(false);
    KV_List<KVF_Glyph *> list;
    Pane::FindSelectablePanes(list, n.Outer);
    std::vector<KVF_Glyph *> leaves;
    for (KV_Iterator<KVF_Glyph *> i = list.GetIterator(); i.IsValid(); i.Increment())
        leaves.push_back(i.Value());
    // The order matters too, since it is the one in which Ctrl+F6 moves.
    EXPECT_EQ(leaves, (std::vector<KVF_Glyph *>{n.Inner, n.C}));
}

TEST_F(KVF_AdjustablePanes, HiddenPaneLosesItsPlaceAsFocusChildAtTheNextLayout) {
    Nest n;
    n.Inner->SetPaneVisibility(Pane::PaneVisibility_SecondOnly);
    EXPECT_EQ(n.Inner->GetFocusChild(), n.A) << "only the next layout moves the focus";
    n.Root.Place(200, 100);
    // Nothing takes the place of a as focus child, although the selected pane already reads as the
    // second.
    EXPECT_EQ(n.Inner->GetFocusChild(), nullptr);
    EXPECT_EQ(n.Inner->GetSelectedPane(), Pane::SelectedPane_Second);
    // A hidden pane may be selected as long as it is selectable; the first is still hidden here.
    n.Inner->SetSelectedPane(Pane::SelectedPane_First);
    EXPECT_EQ(n.Inner->GetSelectedPane(), Pane::SelectedPane_First);
    n.Inner->SetFirstPaneSeletable(false);
    // Once the flag is off, the same call has to report an assertion, and its text must contain
    // the name of the flag.
    EXPECT_NE(ReportedAssertions([&] {
                  n.Inner->SetSelectedPane(Pane::SelectedPane_First);
              }).find("FirstPaneSelectable"),
              std::string::npos);
}

// The visibility a command leaves and the states its update reports, for each show command.
template <class Command, class Update> void ExpectShowCommand(Pane::PaneVisibilityType expected) {
    // A new nest for each command, so that no visibility carries over from the one before.
    Nest n;
    Command command;
    n.Root.Dispatch(command);
    EXPECT_TRUE(command.IsHandled());
    EXPECT_EQ(n.Outer->GetPaneVisibility(), expected);
    EXPECT_EQ(n.Inner->GetPaneVisibility(), Pane::PaneVisibility_Both) << "the outermost pane answers";
    KVF_ShowFirstPaneToggleCommandUpdateMessage first;
    KVF_ShowSecondPaneToggleCommandUpdateMessage second;
    KVF_ShowBothPanesToggleCommandUpdateMessage both;
    // All three updates are sent after the one command, since the states of the other two must be
    // reported as off.
    n.Root.Dispatch(first);
    n.Root.Dispatch(second);
    n.Root.Dispatch(both);
    // The list holds pointers to the base type, so the loop checks the very messages that were
    // dispatched and not sliced copies.
    for (KVF_StandardToggleCommandUpdateMessage *u :
         std::vector<KVF_StandardToggleCommandUpdateMessage *>{&first, &second, &both})
        EXPECT_TRUE(u->IsHandled() && u->Enabled);
    EXPECT_EQ(first.ToggleState, expected == Pane::PaneVisibility_FirstOnly);
    EXPECT_EQ(second.ToggleState, expected == Pane::PaneVisibility_SecondOnly);
    EXPECT_EQ(both.ToggleState, expected == Pane::PaneVisibility_Both);
}

TEST_F(KVF_AdjustablePanes, ShowPaneCommandsSetTheVisibilityTheirUpdatesReport) {
    ExpectShowCommand<KVF_ShowFirstPaneToggleCommandMessage, KVF_ShowFirstPaneToggleCommandUpdateMessage>(
        Pane::PaneVisibility_FirstOnly);
    ExpectShowCommand<KVF_ShowSecondPaneToggleCommandMessage, KVF_ShowSecondPaneToggleCommandUpdateMessage>(
        Pane::PaneVisibility_SecondOnly);
    // The nest already shows both panes, so here the visibility stays as it was, and the test
    // rests on the command being handled and the states being right.
    ExpectShowCommand<KVF_ShowBothPanesToggleCommandMessage, KVF_ShowBothPanesToggleCommandUpdateMessage>(
        Pane::PaneVisibility_Both);
}

TEST_F(KVF_AdjustablePanes, WithoutTheResponseFlagShowCommandsPassOnButPaneMovesAreAnswered) {
    auto *leaf = new Leaf("leaf");
    auto *pane = new KVF_HorizontalAdjustablePaneGlyph(leaf, nullptr, 0.5);
    Host host(pane);
    host.Place(100, 100);
    // Turns off the answers to the show commands and their updates only; moves between panes go on
    // working.
    pane->SetPaneVisibilityCommandResponseFlag(false);
    KVF_ShowSecondPaneToggleCommandMessage show;
    KVF_ShowSecondPaneToggleCommandUpdateMessage update;
    host.Dispatch(show);
    host.Dispatch(update);
    EXPECT_FALSE(show.IsHandled());
    EXPECT_FALSE(update.IsHandled());
    EXPECT_EQ(pane->GetPaneVisibility(), Pane::PaneVisibility_Both);
    // The command and its update each reach the leaf on the first and on the second try, as nobody
    // handles them, which makes four entries.
    EXPECT_EQ(leaf->Log,
              (std::vector<HandlerCall>{{"leaf", false}, {"leaf", true}, {"leaf", false}, {"leaf", true}}));

    KVF_NextPaneCommandMessage next;
    KVF_PreviousPaneCommandUpdateMessage previousUpdate;
    host.Dispatch(next);
    host.Dispatch(previousUpdate);
    EXPECT_TRUE(next.IsHandled());
    EXPECT_TRUE(previousUpdate.IsHandled() && previousUpdate.Enabled);
    // The second pane is selected by the move alone: the update for the previous pane asks whether
    // that command is possible and must not carry it out.
    EXPECT_EQ(pane->GetSelectedPane(), Pane::SelectedPane_Second);
}

// ---- The splitter in a whole program ----

KVF_HorizontalAdjustablePaneGlyph *ProgramPane = nullptr;
// The steps of a program script are lambdas without captures, so the glyphs they share are kept
// here and filled in by AtStage4.
Leaf *ProgramLeaves[2] = {nullptr, nullptr};

// The screen point of a point in the pane's coordinates.
POINT OnPane(KVF_Coordinate x, KVF_Coordinate y) {
    const KVF_Point p = ProgramPane->GlyphToScreen(KVF_Point(x, y));
    return POINT{p.x, p.y};
}

// The left edge of the splitter in the pane's own coordinates, asked for anew on each call so that
// it follows a drag.
KVF_Coordinate Split() {
    return ProgramPane->ComputeLayoutRects().Splitter.x;
}

// What shows at a point of the pane: the splitter's face or a pane's colour.
std::string Colour(KVF_Coordinate x) {
    const KVF_Point c = ProgramPane->GlyphToClient(KVF_Point(x, 10));
    // The pixel compares as red, green, blue from the high byte down, so the metric's colour is
    // put together in that order. A plain COLORREF would have red and blue the other way round.
    const uint32_t rgb = ClientPixel(c.x, c.y);
    const KVR_Color face = KVF_GetColorMetric(KVF_ColorMetric_DialogBackground);
    if (rgb == (uint32_t(face.GetRed()) << 16 | uint32_t(face.GetGreen()) << 8 | face.GetBlue()))
        return "face";
    return rgb == 0xFF0000 ? "red" : rgb == 0x0000FF ? "blue" : "other";
}

void NotePicture() {
    const KVF_Coordinate d = Split();
    // Samples both sides of each edge: the last pixel of the first pane, the first and last of the
    // 4-pixel splitter, and the first of the second pane. A bar off by one pixel would show up as
    // a wrong colour.
    Note(Colour(d - 1) + "," + Colour(d) + "," + Colour(d + 3) + "," + Colour(d + 4));
    // A step that sends no input ends with this call; those that move the pointer or press
    // something do without it.
    KeepGoing();
}

TEST(KVF_AdjustablePaneProgram, SplitterIsDrawnShowsItsCursorAndFollowsTheMouse) {
    RUN_IN_A_FRESH_PROCESS();
    // The script runs in a child process, whose notes are matched against the expected text after
    // it exits with code 0. The lambda stands in parentheses because the commas in its body would
    // otherwise split the macro's arguments.
    EXPECT_EXIT(
        ([] {
            // Static for the same reason as the globals above: one step stores the position and
            // later ones read it.
            static KVF_Coordinate start = 0;
            ProgramScript script;
            script.AtStage4 = [](KVF_Application &app) {
                ProgramLeaves[0] = new Leaf("a");
                ProgramLeaves[1] = new Leaf("b");
                // Pure red and pure blue are the two values that Colour knows by name.
                ProgramLeaves[0]->SetColor(KVR_Color(255, 0, 0));
                ProgramLeaves[1]->SetColor(KVR_Color(0, 0, 255));
                ProgramPane = new KVF_HorizontalAdjustablePaneGlyph(ProgramLeaves[0], ProgramLeaves[1], 0.5);
                app.SetClient(ProgramPane);
            };
            script.Steps = {
                NotePicture,
                [] {
                    start = Split();
                    // The bar is gripped one pixel inside its left edge, so that the pointer is
                    // surely over it.
                    const POINT p = OnPane(start + 1, 20);
                    W32SI_MovePointer(p.x, p.y);
                },
                [] {
                    // The cursor is read in the step after the move, once the program has had its
                    // chance to react to the pointer.
                    Note(GetCursor() == KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneEW).GetCursorHandle()
                             ? "ew-cursor"
                             : "other-cursor");
                    W32SI_PressButton(VK_LBUTTON, TRUE);
                },
                [] {
                    // From start + 1 to start + 41 the pointer travels 40 pixels, and the bar must
                    // move by that amount and not jump to the pointer. The 10 pixels downwards
                    // must have no effect on a side by side split.
                    const POINT p = OnPane(start + 41, 30);
                    W32SI_MovePointer(p.x, p.y);
                },
                [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                [] {
                    // The distance is noted relative to the start, which keeps the expected text
                    // independent of the window's size.
                    Note("moved " + std::to_string(Split() - start));
                    NotePicture();
                },
                // Ctrl+F6 moves the focus from the first pane to the second, and back.
                [] {
                    // Control is held while F6 is typed and then let go, so that it does not stay
                    // down for the steps that follow.
                    W32SI_PressKey(VK_CONTROL, TRUE);
                    W32SI_TypeKey(VK_F6);
                    W32SI_PressKey(VK_CONTROL, FALSE);
                },
                [] {
                    // The first press has moved the focus to b. With two leaves the second press
                    // wraps round to a, which the next step notes.
                    Note(ProgramLeaves[1]->IsOnFocusPath() ? "focus b" : "focus not b");
                    W32SI_PressKey(VK_CONTROL, TRUE);
                    W32SI_TypeKey(VK_F6);
                    W32SI_PressKey(VK_CONTROL, FALSE);
                },
                [] {
                    Note(ProgramLeaves[0]->IsOnFocusPath() ? "focus a" : "focus not a");
                    KeepGoing();
                },
                CloseMainWindowFromTheCloseBox};
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0),
        "stage7;red,face,face,blue;ew-cursor;moved 40;red,face,face,blue;focus b;focus a;stage8;");
}

TEST(KVF_AdjustablePaneProgram, StackedSplitterStopsWhereTheSecondPaneKeepsItsShare) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            static KVF_VerticalAdjustablePaneGlyph *pane = nullptr;
            // The grip point in screen coordinates is kept for the drag, which moves straight down
            // from it.
            static POINT press{};
            ProgramScript script;
            script.AtStage4 = [](KVF_Application &app) {
                pane = new KVF_VerticalAdjustablePaneGlyph(nullptr, nullptr, 0.5);
                app.SetClient(pane);
            };
            script.Steps = {
                [] {
                    // The bar's place depends on the window's height, so it is asked for rather
                    // than assumed.
                    const KVF_Rectangle bar = pane->ComputeLayoutRects().Splitter;
                    const KVF_Point p = pane->GlyphToScreen(KVF_Point(20, bar.y + 1));
                    press = POINT{p.x, p.y};
                    W32SI_MovePointer(press.x, press.y);
                },
                [] {
                    // A stacked split must show the vertical resize cursor, where the side by side
                    // one showed the horizontal.
                    Note(GetCursor() == KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneNS).GetCursorHandle()
                             ? "ns-cursor"
                             : "other-cursor");
                    W32SI_PressButton(VK_LBUTTON, TRUE);
                },
                [] { W32SI_MovePointer(press.x, press.y + 5000); },
                [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                [] {
                    // The bar's bottom edge stops 5 % of the height above the bottom.
                    const KVF_Coordinate h = pane->GetBoundingBox().height;
                    // At a height of 400 the share kept is 20 and the bar is 4 thick, so its top
                    // must stand at 376. Limiting the top edge to 0.95 would give 380 instead.
                    const KVF_Coordinate expected =
                        h - KVF_RoundHalfDown(0.05 * h) - pane->GetPaneSplitterThickness();
                    const KVF_Coordinate d = pane->ComputeLayoutRects().Splitter.y;
                    // A mismatch puts both numbers into the note, so the failure message shows
                    // them.
                    Note(d == expected ? "stopped"
                                       : "at " + std::to_string(d) + " not " + std::to_string(expected));
                    KeepGoing();
                },
                CloseMainWindowFromTheCloseBox};
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0), "stage7;ns-cursor;stopped;stage8;");
}

} // namespace
