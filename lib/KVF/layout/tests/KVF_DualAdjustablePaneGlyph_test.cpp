// Dual adjustable panes: the five extents for open, closed and crowded panes, the rectangles of
// the stacked form, the request over all three glyphs, the focus leaving a collapsed pane and the
// limits' assertions.

#include "KVF_DualAdjustablePaneGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using R = KVF_Rectangle;

struct SizesCase {
    KVF_Coordinate Total, PaneOne, PaneTwo, Thickness;
    bool OneOpen, TwoOpen;
    std::vector<KVF_Coordinate> Expected; // pane one, splitter, content, splitter, pane two
};

std::vector<KVF_Coordinate> Extents(const KVF_DualAdjustablePaneLayoutSizes &s) {
    return {s.PaneOne, s.SplitterOne, s.Content, s.SplitterTwo, s.PaneTwo};
}

TEST(KVF_DualAdjustablePaneGlyph, SidePanesAreServedFirstAndTheContentGetsTheRest) {
    const SizesCase cases[] = {
        {300, 100, 100, 4, true, true, {100, 4, 92, 4, 100}},
        // No room for pane one's splitter: pane one takes everything.
        {102, 100, 100, 4, true, true, {102, 0, 0, 0, 0}},
        // Room for the splitter exactly; pane two gets nothing and no splitter.
        {104, 100, 100, 4, true, true, {100, 4, 0, 0, 0}},
        // Pane two takes what pane one left when that leaves no room for its splitter.
        {150, 50, 100, 4, true, true, {50, 4, 0, 0, 96}},
        {300, 100, 100, 4, false, true, {0, 0, 196, 4, 100}},
        {300, 100, 100, 4, true, false, {100, 4, 196, 0, 0}},
        {300, 100, 100, 4, false, false, {0, 0, 300, 0, 0}},
    };
    for (const SizesCase &c : cases)
        EXPECT_EQ(
            Extents(ComputeLayoutSizes(c.Total, c.PaneOne, c.PaneTwo, c.Thickness, c.OneOpen, c.TwoOpen)),
            c.Expected)
            << c.Total << " " << c.PaneOne << " " << c.PaneTwo << " " << c.OneOpen << c.TwoOpen;
}

// The root of a test tree, standing for a window that holds the keyboard focus.
class Host : public KVF_Glyph {
public:
    explicit Host(KVF_Glyph *client) {
        AddChild(client);
        SetFocusChild(client);
    }
    bool WindowHasFocus() const override { return true; }
    void Place(KVF_Coordinate w, KVF_Coordinate h) {
        UpdateDesiredSize();
        BoundingBox = R(0, 0, w, h);
        GetFirstChild()->InvalidateBoundingBox();
        LayoutChild(GetFirstChild(), R(0, 0, w, h));
    }
};

class KVF_DualAdjustablePanes : public ::testing::Test {
protected:
    void SetUp() override { EnsureFrameworkInitialized(); }
};

TEST_F(KVF_DualAdjustablePanes, StackedFormLaysTheGlyphsOutTopToBottom) {
    auto *one = new KVF_NullDrawableGlyph, *content = new KVF_NullDrawableGlyph,
         *two = new KVF_NullDrawableGlyph;
    auto *pane = new KVF_VerticalDualAdjustablePaneGlyph(one, content, two, 100, 100);
    Host host(pane);
    host.Place(50, 300);
    const KVF_DualAdjustablePaneGlyphLayoutRects r = pane->ComputeLayoutRects();
    EXPECT_EQ(r.PaneOne, R(0, 0, 50, 100));
    EXPECT_EQ(r.SplitterOne, R(0, 100, 50, 4));
    EXPECT_EQ(r.Content, R(0, 104, 50, 92));
    EXPECT_EQ(r.SplitterTwo, R(0, 196, 50, 4));
    EXPECT_EQ(r.PaneTwo, R(0, 200, 50, 100));
    EXPECT_EQ(content->GetBoundingBox(), R(0, 104, 50, 92));
    EXPECT_EQ(two->GetBoundingBox(), R(0, 200, 50, 100));
    // A closed pane and its splitter take no room.
    pane->SetPaneOneOpen(false);
    host.Place(50, 300);
    EXPECT_EQ(content->GetBoundingBox(), R(0, 0, 50, 196));
    EXPECT_TRUE(one->HasZeroExtent());
}

TEST_F(KVF_DualAdjustablePanes, RequestCountsClosedPanesAndBothSplitters) {
    auto *pane = new KVF_HorizontalDualAdjustablePaneGlyph(
        new KVF_NullDrawableGlyph(KVF_Point(30, 20)), new KVF_NullDrawableGlyph(KVF_Point(50, 40)),
        new KVF_NullDrawableGlyph(KVF_Point(20, 10)), 30, 20);
    Host host(pane);
    pane->SetPaneTwoOpen(false);
    host.Place(200, 100);
    const KVF_Glyph::GlyphSizeRequest &r = pane->GetDesiredSize();
    EXPECT_EQ(r.Natural, KVF_Point(108, 40));
    EXPECT_EQ(r.Minimum, KVF_Point(108, 40));
    EXPECT_EQ(r.Maximum, KVF_Point(108, 40));
}

TEST_F(KVF_DualAdjustablePanes, CollapsedPaneHandsTheFocusToTheContent) {
    auto *one = new KVF_NullDrawableGlyph;
    auto *pane = new KVF_HorizontalDualAdjustablePaneGlyph(one, nullptr, nullptr, 100, 100);
    Host host(pane);
    host.Place(300, 50);
    EXPECT_EQ(pane->GetFocusChild(), pane->GetContentGlyph());
    one->PutOnFocusPath();
    EXPECT_EQ(pane->GetFocusChild(), one);
    pane->SetPaneOneWidth(0);
    host.Place(300, 50);
    EXPECT_EQ(pane->GetFocusChild(), pane->GetContentGlyph());
}

TEST_F(KVF_DualAdjustablePanes, DefaultLimitsAndLimitsOutOfOrder) {
    KVF_HorizontalDualAdjustablePaneGlyph pane(nullptr, nullptr, nullptr, 100, 100);
    EXPECT_EQ(pane.GetPaneOneMinWidth(), 64);
    EXPECT_EQ(pane.GetPaneOneMaxWidth(), 192);
    EXPECT_EQ(pane.GetPaneTwoMinWidth(), 64);
    EXPECT_EQ(pane.GetPaneTwoMaxWidth(), 192);
    EXPECT_EQ(pane.GetPaneSplitterThickness(), 4);
    // The widths are not held to the limits.
    pane.SetPaneOneWidth(500);
    EXPECT_EQ(pane.GetPaneOneWidth(), 500);
    EXPECT_NE(ReportedAssertions([&] {
                  pane.SetPaneOneWidthLimits(90, 80);
              }).find("aPaneOneMinWidth <= aPaneOneMaxWidth"),
              std::string::npos);
    EXPECT_NE(ReportedAssertions([&] {
                  pane.SetPaneTwoWidthLimits(9, 8);
              }).find("aPaneTwoMinWidth <= aPaneTwoMaxWidth"),
              std::string::npos);
    EXPECT_EQ(pane.GetPaneOneMinWidth(), 90);
    EXPECT_EQ(pane.GetPaneTwoMaxWidth(), 8);
}

TEST_F(KVF_DualAdjustablePanes, ReplacedGlyphTakesTheFocusOfTheOldOne) {
    auto *pane = new KVF_HorizontalDualAdjustablePaneGlyph(nullptr, nullptr, nullptr, 100, 100);
    Host host(pane);
    host.Place(300, 50);
    auto *kept = pane->GetContentGlyph();
    auto *fresh = new KVF_NullDrawableGlyph;
    pane->SetContentGlyph(fresh, false);
    EXPECT_EQ(pane->GetFocusChild(), fresh);
    EXPECT_EQ(fresh->GetBoundingBox(), R(104, 0, 92, 50));
    EXPECT_EQ(kept->GetParent(), nullptr);
    delete kept;
    // A null glyph becomes a filler rather than a hole in the tree.
    pane->SetPaneTwoGlyph(nullptr, true);
    ASSERT_NE(pane->GetPaneTwoGlyph(), nullptr);
    EXPECT_EQ(pane->GetPaneTwoGlyph()->GetBoundingBox(), R(200, 0, 100, 50));
}

// ---- Dragging the splitters in a whole program ----

KVF_HorizontalDualAdjustablePaneGlyph *ProgramPane = nullptr;

// Presses on a splitter (one or two), throws the mouse dx pixels along and lets go.
std::vector<std::function<void()>> DragSplitter(bool one, KVF_Coordinate dx) {
    static POINT press{};
    return {[one] {
                const KVF_DualAdjustablePaneGlyphLayoutRects r = ProgramPane->ComputeLayoutRects();
                const KVF_Rectangle bar = one ? r.SplitterOne : r.SplitterTwo;
                const KVF_Point p = ProgramPane->GlyphToScreen(KVF_Point(bar.x + 1, bar.y + 5));
                press = POINT{p.x, p.y};
                W32SI_MovePointer(press.x, press.y);
                W32SI_PressButton(VK_LBUTTON, TRUE);
            },
            [dx] { W32SI_MovePointer(press.x + dx, press.y); }, [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
            [] {
                Note(std::to_string(ProgramPane->GetPaneOneWidth()) + "x" +
                     std::to_string(ProgramPane->GetPaneTwoWidth()));
                KeepGoing();
            }};
}

TEST(KVF_DualAdjustablePaneProgram, SplittersStopAtTheLimitsOfTheirPanes) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        ([] {
            ProgramScript script;
            script.AtStage4 = [](KVF_Application &app) {
                ProgramPane = new KVF_HorizontalDualAdjustablePaneGlyph(nullptr, nullptr, nullptr, 100, 100);
                app.SetClient(ProgramPane);
            };
            // Inside the limits, past the maximum and past the minimum, for each splitter.
            for (auto [one, dx] : {std::pair{true, 30}, std::pair{true, 500}, std::pair{true, -500},
                                   std::pair{false, -20}, std::pair{false, -500}, std::pair{false, 500}})
                for (auto &step : DragSplitter(one, dx))
                    script.Steps.push_back(step);
            script.Steps.push_back(CloseMainWindowFromTheCloseBox);
            RunProgram(script);
        })(),
        ::testing::ExitedWithCode(0), "stage7;130x100;192x100;64x100;64x120;64x192;64x64;stage8;");
}

TEST(KVF_DualAdjustablePaneProgram, StackedFormDragsUpAndDown) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(([] {
                    static KVF_VerticalDualAdjustablePaneGlyph *pane = nullptr;
                    static POINT press{};
                    ProgramScript script;
                    script.AtStage4 = [](KVF_Application &app) {
                        pane = new KVF_VerticalDualAdjustablePaneGlyph(nullptr, nullptr, nullptr, 100, 100);
                        app.SetClient(pane);
                    };
                    script.Steps = {
                        [] {
                            const KVF_Rectangle bar = pane->ComputeLayoutRects().SplitterTwo;
                            const KVF_Point p = pane->GlyphToScreen(KVF_Point(20, bar.y + 1));
                            press = POINT{p.x, p.y};
                            W32SI_MovePointer(press.x, press.y);
                        },
                        [] {
                            Note(GetCursor() ==
                                         KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneNS).GetCursorHandle()
                                     ? "ns-cursor"
                                     : "other-cursor");
                            W32SI_PressButton(VK_LBUTTON, TRUE);
                        },
                        [] { W32SI_MovePointer(press.x, press.y - 50); },
                        [] { W32SI_PressButton(VK_LBUTTON, FALSE); },
                        [] {
                            Note(std::to_string(pane->GetPaneOneWidth()) + "x" +
                                 std::to_string(pane->GetPaneTwoWidth()));
                            KeepGoing();
                        },
                        CloseMainWindowFromTheCloseBox};
                    RunProgram(script);
                })(),
                ::testing::ExitedWithCode(0), "stage7;ns-cursor;100x150;stage8;");
}

} // namespace
