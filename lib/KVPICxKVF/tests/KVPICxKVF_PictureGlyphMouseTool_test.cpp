/*
 * Drives a picture glyph with synthesized mouse and keyboard input and checks how its view reacts.
 * Most tests build a list of steps, hand it to RunProgramHere together with the function that
 * makes the program, and compare the recorded values once the run has returned. The steps share
 * local vectors and the program by reference, so these must outlive the run. For each case one
 * step resets the view and records the start, later ones act, and a last one records the result.
 * The final test asks the tools directly, without running a program.
 */
#include "KVPICxKVFTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double MmPerPixel = 25.4 / 96;
using Tool = KVPICxKVF_ZoomAndPanPictureGlyphMouseTool;

// What a step saw: the scale, and where a user point of interest stands in the client area.
struct Seen {
    double scale = 0;
    KVPIC_Point userUnderPoint;
    KVPIC_Point canvasOfCentre;
};

// Wraps an action so that a modifier key is down only while it runs; a vk of 0 means no key. Both
// arguments are captured by value because the returned step runs long after the caller's loop has
// moved on. The key is released before KeepGoing, so it does not stay down into the next step.
std::function<void()> WithKey(UINT vk, std::function<void()> f) {
    return [vk, f] {
        if (vk)
            W32SI_PressKey(vk, TRUE);
        f();
        if (vk)
            W32SI_PressKey(vk, FALSE);
        KeepGoing();
    };
}

// Zooming about a point means that the user point below the mouse is the same before and after,
// whatever the factor. Each case therefore checks the ratio of the scales and that fixed point.
TEST(KVPICxKVF_PictureGlyphMouseTool, WheelZoomsAboutThePointUnderTheMouse) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        int delta;
        UINT modifier;
        double factor;
    };
    // A notch is 120; five notches in one message count as three.
    const Case cases[] = {
        {120, 0, 2.0}, {-120, 0, 0.5}, {120, VK_CONTROL, 1.1}, {-240, VK_CONTROL, 1 / 1.21}, {600, 0, 8.0},
    };
    PictureProgram p;
    const KVF_Point mouse(120, 380);
    std::vector<Seen> before, after;
    std::vector<std::function<void()>> steps = {p.Enlarge()};
    for (const Case &c : cases) {
        steps.push_back(PictureProgram::Do([&] {
            // Going home first keeps the cases independent; otherwise the zoom of one would carry
            // over into the next.
            p.glyph->GotoHomeView();
            MovePointerInClient(mouse.x, mouse.y);
            before.push_back({ViewScale(*p.glyph), ClientToUser(*p.glyph, mouse), {}});
        }));
        steps.push_back(WithKey(c.modifier, [delta = c.delta] { W32SI_TurnWheel(delta); }));
        steps.push_back(PictureProgram::Do([&] {
            after.push_back({ViewScale(*p.glyph), ClientToUser(*p.glyph, mouse), {}});
        }));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    // A step that did not run leaves the vector short, so the test stops here before the loop can
    // index past its end.
    ASSERT_EQ(after.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].scale / before[i].scale, cases[i].factor, 1e-9);
        EXPECT_NEAR(after[i].userUnderPoint.x, before[i].userUnderPoint.x, 1e-9);
        EXPECT_NEAR(after[i].userUnderPoint.y, before[i].userUnderPoint.y, 1e-9);
    }
}

// The factor is the smaller of 450 / 150 = 3 across and 450 / 75 = 6 down, so the whole rectangle
// remains visible after the zoom.
TEST(KVPICxKVF_PictureGlyphMouseTool, DraggedRectangleZoomsByThreeAboutItsCentre) {
    RUN_IN_A_FRESH_PROCESS();
    ScopedMouseTool zoom(Tool::GetTheZoomTool());
    PictureProgram p;
    // 150 x 75 pixels in a 450-pixel picture area: a third of it across, a sixth down.
    const KVF_Point from(100, 150), to(250, 225);
    double scaleBefore = 0, scaleAfter = 0;
    KVPIC_Point rectangleCentre, atControlCentre;
    RunProgramHere(
        [&p] { return p.Make(); },
        {p.Enlarge(), PictureProgram::Do([&] {
             scaleBefore = ViewScale(*p.glyph);
             // The centre has to be converted before the drag, since the zoom changes the mapping
             // to user coordinates. It is averaged in canvas coordinates because in pixels it is
             // (175, 187.5), which is not a whole pixel.
             rectangleCentre = p.glyph->ConvertToUserCoords(
                 KVPIC_Point((p.glyph->ClientToCanvas(from).x + p.glyph->ClientToCanvas(to).x) / 2,
                             (p.glyph->ClientToCanvas(from).y + p.glyph->ClientToCanvas(to).y) / 2),
                 KVPICxKVF_PictureGlyph::CoordSystem_Canvas);
             MovePointerInClient(from.x, from.y);
             W32SI_PressButton(VK_LBUTTON, TRUE);
         }),
         [&] { MovePointerInClient(170, 190); }, [&] { MovePointerInClient(to.x, to.y); },
         [] { W32SI_PressButton(VK_LBUTTON, FALSE); }, PictureProgram::Do([&] {
             scaleAfter = ViewScale(*p.glyph);
             atControlCentre = p.glyph->GetCanvasCenterInUserCoords();
         })});
    EXPECT_NEAR(scaleAfter / scaleBefore, 3.0, 1e-9);
    EXPECT_NEAR(atControlCentre.x, rectangleCentre.x, 1e-9);
    EXPECT_NEAR(atControlCentre.y, rectangleCentre.y, 1e-9);
}

// The tool, the button and the modifier together choose the factor, while the clicked point must
// stay where it is in all four cases.
TEST(KVPICxKVF_PictureGlyphMouseTool, ClicksZoomInAndOutAboutTheClickedPointWithEitherTool) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        KVPICxKVF_PictureGlyphMouseTool *tool;
        UINT button;
        UINT modifier;
        double factor;
    };
    // Control turns the pan tool into the zoom tool for a click; right clicks zoom out with both.
    const Case cases[] = {
        {Tool::GetTheZoomTool(), VK_LBUTTON, 0, 2.0},
        {Tool::GetThePanTool(), VK_LBUTTON, VK_CONTROL, 2.0},
        {Tool::GetTheZoomTool(), VK_RBUTTON, 0, 0.5},
        {Tool::GetThePanTool(), VK_RBUTTON, 0, 0.5},
    };
    ScopedMouseTool restore(Tool::GetThePanTool());
    PictureProgram p;
    const KVF_Point click(300, 140);
    std::vector<Seen> before, after;
    std::vector<std::function<void()>> steps = {p.Enlarge()};
    for (const Case &c : cases) {
        steps.push_back(PictureProgram::Do([&, tool = c.tool] {
            // The tool is set inside the step, not while the list is built; otherwise the last
            // case's tool would be in force for the whole run.
            KVPICxKVF_PictureGlyph::SetMouseTool(tool);
            p.glyph->GotoHomeView();
            before.push_back({ViewScale(*p.glyph), ClientToUser(*p.glyph, click), {}});
        }));
        // The click is made inside WithKey, so Control is already down when the button goes down
        // and is released only after the click has been sent.
        steps.push_back(WithKey(c.modifier, [&, button = c.button] {
            const POINT s = ClientToScreenPoint(click.x, click.y);
            W32SI_Click(s.x, s.y, button);
        }));
        steps.push_back(PictureProgram::Do([&] {
            after.push_back({ViewScale(*p.glyph), ClientToUser(*p.glyph, click), {}});
        }));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    ASSERT_EQ(after.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(after[i].scale / before[i].scale, cases[i].factor, 1e-9);
        EXPECT_NEAR(after[i].userUnderPoint.x, before[i].userUnderPoint.x, 1e-9);
        EXPECT_NEAR(after[i].userUnderPoint.y, before[i].userUnderPoint.y, 1e-9);
    }
}

// Panning must move the view without scaling it, both during the drag and after the button is
// released. The pointer passes through a midway point so that the view is also checked while the
// button is still down.
TEST(KVPICxKVF_PictureGlyphMouseTool, PanDragKeepsTheGrabbedPointUnderThePointer) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        KVPICxKVF_PictureGlyphMouseTool *tool;
        UINT modifier;
    };
    // Shift turns the zoom tool into the pan tool for one drag.
    const Case cases[] = {{Tool::GetThePanTool(), 0}, {Tool::GetTheZoomTool(), VK_SHIFT}};
    ScopedMouseTool restore(Tool::GetThePanTool());
    PictureProgram p;
    const KVF_Point grab(200, 260), midway(230, 240), drop(290, 200);
    std::vector<KVPIC_Point> grabbed, underMidway, underDrop;
    std::vector<double> scaleChange;
    std::vector<std::function<void()>> steps = {p.Enlarge()};
    for (const Case &c : cases) {
        const UINT modifier = c.modifier;
        steps.push_back(PictureProgram::Do([&, tool = c.tool, modifier] {
            KVPICxKVF_PictureGlyph::SetMouseTool(tool);
            p.glyph->GotoHomeView();
            // Holds the starting scale for now; the last step of the same case replaces it with
            // the ratio of the final scale to this one. Using back() for that works because a
            // case's steps finish before the next case appends its own entry.
            scaleChange.push_back(ViewScale(*p.glyph));
            grabbed.push_back(ClientToUser(*p.glyph, grab));
            MovePointerInClient(grab.x, grab.y);
            // The modifier is held over several steps, so WithKey cannot be used. It goes down
            // before the button and comes up after it, which keeps it pressed for the whole drag.
            if (modifier)
                W32SI_PressKey(modifier, TRUE);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        }));
        steps.push_back([&] { MovePointerInClient(midway.x, midway.y); });
        steps.push_back(PictureProgram::Do([&] { underMidway.push_back(ClientToUser(*p.glyph, midway)); }));
        steps.push_back([&] { MovePointerInClient(drop.x, drop.y); });
        steps.push_back([&, modifier] {
            W32SI_PressButton(VK_LBUTTON, FALSE);
            if (modifier)
                W32SI_PressKey(modifier, FALSE);
            KeepGoing();
        });
        steps.push_back(PictureProgram::Do([&] {
            underDrop.push_back(ClientToUser(*p.glyph, drop));
            scaleChange.back() = ViewScale(*p.glyph) / scaleChange.back();
        }));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    ASSERT_EQ(underDrop.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(scaleChange[i], 1.0, 1e-12);
        for (const KVPIC_Point &under : {underMidway[i], underDrop[i]}) {
            EXPECT_NEAR(under.x, grabbed[i].x, 1e-9);
            EXPECT_NEAR(under.y, grabbed[i].y, 1e-9);
        }
    }
}

// A single mouse position is reported per case; the movement that follows comes from time passing
// while the scroller exists. The speed is then worked out from the distance covered.
TEST(KVPICxKVF_PictureGlyphMouseTool, AutoscrollerMovesTheViewFasterTheFartherThePointerIsBeyondTheEdge) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        int beyondRight; // pixels past the box's right edge; negative: inside
        DWORD ms;
        double mmPerSecond;
    };
    // The glyph's box ends at client x = 474.
    const Case cases[] = {{1, 1000, 20.0}, {128, 250, 400.0}, {300, 250, 400.0}, {-10, 1000, 0.0}};
    PictureProgram p;
    // Declared outside the steps because it has to live from the step that creates it, through the
    // waiting step, to the one that destroys it.
    std::unique_ptr<KVPICxKVF_DragOperationAutoscroller> scroller;
    std::vector<double> moved;
    KVPIC_Point fixedUser;
    std::vector<std::function<void()>> steps = {p.Enlarge()};
    for (const Case &c : cases) {
        steps.push_back(PictureProgram::Do([&, beyond = c.beyondRight] {
            p.glyph->GotoHomeView();
            // This user point starts at the centre of the canvas, so its later distance from the
            // centre is how far the view has moved.
            fixedUser = p.glyph->GetCanvasCenterInUserCoords();
            scroller = std::make_unique<KVPICxKVF_DragOperationAutoscroller>(p.glyph);
            const POINT s = ClientToScreenPoint(474 + beyond, 200);
            scroller->ProcessMouseMove(KV_Point<int32_t>(s.x, s.y));
        }));
        steps.push_back([ms = c.ms] { LetTimePass(ms); });
        steps.push_back(PictureProgram::Do([&, ms = c.ms] {
            // The scroller is destroyed before measuring, so that it no longer moves the view
            // while the position is read.
            scroller.reset();
            // The content moves left as the view moves right.
            const double x = p.glyph->GetUserToCanvasTransformation().Transform(fixedUser).x;
            // Distance in millimetres becomes speed: 100 mm covered in 250 ms is 100 * 1000 / 250
            // = 400 mm per second.
            moved.push_back((p.glyph->GetCanvasCenterInCanvasCoords().x - x) * 1000.0 / ms);
        }));
    }
    RunProgramHere([&p] { return p.Make(); }, steps);
    ASSERT_EQ(moved.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(moved[i], cases[i].mmPerSecond, 0.5) << i;
}

// Shift makes the zoom tool pan, even with Control down as well, and Control makes the pan tool
// zoom.
TEST(KVPICxKVF_PictureGlyphMouseTool, ToolFunctionsAndCursorsFollowTheModifiers) {
    EnsureFrameworkInitialized();
    struct Case {
        Tool *tool;
        bool shift, control;
        Tool::PrimaryFunctionType function;
    };
    const Case cases[] = {
        {Tool::GetTheZoomTool(), false, false, Tool::PrimaryFunction_Zoom},
        {Tool::GetTheZoomTool(), true, false, Tool::PrimaryFunction_Pan},
        {Tool::GetTheZoomTool(), true, true, Tool::PrimaryFunction_Pan},
        {Tool::GetThePanTool(), false, false, Tool::PrimaryFunction_Pan},
        {Tool::GetThePanTool(), false, true, Tool::PrimaryFunction_Zoom},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.tool->GetFunction(c.shift, c.control, false), c.function);

    const KVR_Cursor magnifier = Tool::GetTheZoomTool()->GetCursor(false, false, false);
    const KVR_Cursor hand = Tool::GetThePanTool()->GetCursor(false, false, false);
    EXPECT_FALSE(magnifier == hand);
    EXPECT_TRUE(magnifier == KVR_Cursor("KVPICxKVF_MagnifyingGlassCursor"));
    EXPECT_TRUE(hand == KVR_Cursor("KVPICxKVF_GrabbingHandCursor"));
    // The cursor choice is set by a free function and not undone by any scope, so the test
    // switches it back on at the end. The EXPECT in between does not leave the function on
    // failure, so that last call is still reached.
    KVPICxKVF_SetUseGrabbingHandPanCursor(false);
    EXPECT_TRUE(Tool::GetThePanTool()->GetCursor(false, false, false) ==
                KVF_GetCursorMetric(KVF_CursorMetric_Pan));
    KVPICxKVF_SetUseGrabbingHandPanCursor(true);
}

} // namespace
