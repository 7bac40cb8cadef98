// The standard drags' geometry: where each lets the cursor go, what it draws or reports while
// the mouse moves and at the end, the edge a point grabs and its cursor, the arrowheads of a
// line and the rubber band's minimum.

#include "KVF_StandardDragOperations.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rect = KV_Rectangle<int32_t>;
using Point = KV_Point<int32_t>;

// A drag pressed where the pointer is at construction and moved by the test.
template <class Drag> class Moved : public Drag {
public:
    using Drag::Drag;
    void MoveTo(Point p) { this->CurrentMouseLocation = p; }
};

void PointerAt(Point p) {
    EnsureFrameworkInitialized();
    setenv("SONDREL_DISPLAY", "headless", 1);
    W32SI_MovePointer(p.x, p.y);
}

// The pixels a context draws on a white canvas, in screen coordinates (a glyph outside any
// window has the screen's).
KVF_Rectangle InkOf(KVF_DragOperationDrawingContext &context) {
    BitmapCanvas b(400, 300);
    KVF_Glyph glyph;
    context.RealizeDrawing(b.Canvas, &glyph);
    return b.Ink();
}

template <class Drag> KVF_Rectangle FeedbackInk(Drag &drag) {
    KVF_DragOperationDrawingContext context;
    drag.DrawFeedback(context);
    return InkOf(context);
}

TEST(KVF_StandardDragOperations, SeparatorsKeepTheirGrabOffset) {
    KVF_Glyph glyph;
    PointerAt({302, 120});
    Moved<KVF_VerticalSeparatorDragOperation> vertical(&glyph, 300, 4, Rect(100, 50, 250, 200), {});
    EXPECT_EQ(vertical.GetCursorClipArea(), Rect(102, 50, 247, 200));
    vertical.MoveTo({202, 130});
    EXPECT_EQ(vertical.GetCurrentDragPosition(), 200);
    // Without a callback, a dotted bar of the separator's width over the allowed height.
    EXPECT_EQ(FeedbackInk(vertical), KVF_Rectangle(200, 50, 4, 200));

    PointerAt({60, 203});
    Moved<KVF_HorizontalSeparatorDragOperation> horizontal(&glyph, 200, 6, Rect(10, 100, 300, 150), {});
    EXPECT_EQ(horizontal.GetCursorClipArea(), Rect(10, 103, 300, 145));
    horizontal.MoveTo({70, 153});
    EXPECT_EQ(horizontal.GetCurrentDragPosition(), 150);
    EXPECT_EQ(FeedbackInk(horizontal), KVF_Rectangle(10, 150, 300, 6));
    EXPECT_EQ(horizontal.GetCursor(), KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneNS));
    EXPECT_EQ(vertical.GetCursor(), KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneEW));
}

TEST(KVF_StandardDragOperations, SeparatorWithACallbackReportsLiveAndDrawsNothing) {
    KVF_Glyph glyph;
    PointerAt({300, 120});
    std::vector<std::pair<int32_t, bool>> calls;
    Moved<KVF_VerticalSeparatorDragOperation> drag(&glyph, 300, 4, Rect(100, 50, 250, 200),
                                                   [&](KVF_Coordinate p, bool canceled) {
                                                       calls.push_back({p, canceled});
                                                   });
    drag.MoveTo({250, 120});
    EXPECT_TRUE(FeedbackInk(drag).IsNull());
    drag.MoveTo({260, 120});
    EXPECT_TRUE(FeedbackInk(drag).IsNull());
    drag.PerformFinishDragCallback(true);
    EXPECT_EQ(calls, (std::vector<std::pair<int32_t, bool>>{{250, false}, {260, false}, {260, true}}));
}

TEST(KVF_StandardDragOperations, MovedRectangleStaysInsideTheLimit) {
    KVF_Glyph glyph;
    PointerAt({150, 120});
    std::vector<Rect> reported;
    Moved<KVF_RectangleLocationDragOperation> drag(&glyph, Rect(100, 100, 200, 150), Point(2, 2),
                                                   Rect(0, 0, 1000, 800),
                                                   [&](const Rect &r, bool) { reported.push_back(r); });
    // The grab offset (50, 20) moves the limit; the far side of the clip puts the rectangle on
    // the limit's far side.
    const Rect clip = drag.GetCursorClipArea();
    EXPECT_EQ(clip, Rect(50, 20, 801, 651));
    drag.MoveTo({clip.x + clip.width - 1, clip.y + clip.height - 1});
    EXPECT_EQ(drag.GetCurrentRectangle(), Rect(800, 650, 200, 150));
    drag.MoveTo({400, 300});
    drag.PerformFinishDragCallback(false);
    EXPECT_EQ(reported, (std::vector<Rect>{Rect(350, 280, 200, 150)}));

    // Without a callback, a dotted frame of the given thickness.
    PointerAt({150, 120});
    Moved<KVF_RectangleLocationDragOperation> dotted(&glyph, Rect(100, 100, 200, 150), Point(3, 3),
                                                     Rect(0, 0, 1000, 800), {});
    dotted.MoveTo({100, 90});
    EXPECT_EQ(FeedbackInk(dotted), KVF_Rectangle(50, 70, 200, 150));
}

TEST(KVF_StandardDragOperations, ResizedRectangleFollowsItsEdge) {
    KVF_Glyph glyph;
    using S = KVF_RectangleSizeDragOperation;
    struct Case {
        const char *name;
        S::RectangleEdgeType edge;
        Point press, move;
        Rect resized, clip;
    };
    const Rect start(100, 100, 200, 150), limit(0, 0, 1000, 800);
    const Case cases[] = {
        {"bottom right",
         S::Edge_BottomRight,
         {300, 250},
         {350, 280},
         {100, 100, 250, 180},
         {150, 140, 850, 660}},
        {"top left", S::Edge_TopLeft, {100, 100}, {60, 70}, {60, 70, 240, 180}, {0, 0, 251, 211}},
        // The top edge alone: the x range is the whole screen, cut to the limit.
        {"top", S::Edge_Top, {200, 100}, {260, 130}, {100, 130, 200, 120}, {0, 0, 1000, 211}},
        {"left", S::Edge_Left, {100, 150}, {120, 10}, {120, 100, 180, 150}, {0, 0, 251, 800}},
    };
    for (const Case &c : cases) {
        PointerAt(c.press);
        Moved<S> drag(&glyph, start, c.edge, Point(2, 2), Point(50, 40), limit, {});
        EXPECT_EQ(drag.GetCursorClipArea(), c.clip) << c.name;
        drag.MoveTo(c.move);
        EXPECT_EQ(drag.GetCurrentRectangle(), c.resized) << c.name;
    }
    // A minimum larger than the rectangle is cut to its size: the clip starts at the press.
    PointerAt({300, 250});
    Moved<S> noShrink(&glyph, start, S::Edge_BottomRight, Point(2, 2), Point(500, 500), limit, {});
    EXPECT_EQ(noShrink.GetCursorClipArea().GetP1(), Point(300, 250));
}

TEST(KVF_StandardDragOperations, PointOnTheFrameGrabsAnEdgeWithItsCursor) {
    EnsureFrameworkInitialized();
    using S = KVF_RectangleSizeDragOperation;
    struct Case {
        Point p;
        S::RectangleEdgeType edge;
        KVF_CursorMetricType cursor;
    };
    const Case cases[] = {
        {{2, 2}, S::Edge_TopLeft, KVF_CursorMetric_ResizeNWSE},
        {{50, 2}, S::Edge_Top, KVF_CursorMetric_ResizeNS},
        {{95, 2}, S::Edge_TopRight, KVF_CursorMetric_ResizeNESW},
        {{95, 40}, S::Edge_Right, KVF_CursorMetric_ResizeEW},
        {{95, 78}, S::Edge_BottomRight, KVF_CursorMetric_ResizeNWSE},
        {{50, 78}, S::Edge_Bottom, KVF_CursorMetric_ResizeNS},
        {{2, 78}, S::Edge_BottomLeft, KVF_CursorMetric_ResizeNESW},
        {{2, 40}, S::Edge_Left, KVF_CursorMetric_ResizeEW},
        // The inner part counts as the top-left corner.
        {{50, 40}, S::Edge_TopLeft, KVF_CursorMetric_ResizeNWSE},
    };
    for (const Case &c : cases) {
        const S::RectangleEdgeType edge = S::ClassifyCursorLocation(Rect(0, 0, 100, 80), Point(8, 8), c.p);
        EXPECT_EQ(edge, c.edge) << c.p.x << "," << c.p.y;
        EXPECT_EQ(S::GetCursor(edge), KVF_GetCursorMetric(c.cursor)) << c.p.x << "," << c.p.y;
    }
}

TEST(KVF_StandardDragOperations, LineCarriesArrowheadsWhereAsked) {
    KVF_Glyph glyph;
    using L = KVF_LineDragOperation;
    struct Case {
        L::ArrowheadsOptionType arrowheads;
        bool atBeginning, atEnd;
    };
    const Case cases[] = {
        {L::Arrowheads_None, false, false},
        {L::Arrowheads_AtEnd, false, true},
        {L::Arrowheads_AtBeginning, true, false},
        {L::Arrowheads_AtBoth, true, true},
    };
    for (const Case &c : cases) {
        PointerAt({100, 100});
        std::vector<std::string> calls;
        Moved<L> drag(
            &glyph, 1, Rect(0, 0, 400, 300), c.arrowheads, 30.0, [&](Point a, Point b, bool canceled) {
                calls.push_back(std::to_string(a.x) + "," + std::to_string(b.x) + (canceled ? "c" : ""));
            });
        drag.MoveTo({200, 100});
        KVF_DragOperationDrawingContext context;
        drag.DrawFeedback(context);
        BitmapCanvas b(400, 300);
        context.RealizeDrawing(b.Canvas, &glyph);
        // A 16-pixel head at 30 degrees reaches 14 back along the line and 8 to each side.
        const auto inkAbove = [&](int x) {
            bool ink = false;
            for (int y = 90; y < 100; ++y)
                ink = ink || b.At(x, y) != KVR_Color(255, 255, 255);
            return ink;
        };
        EXPECT_EQ(inkAbove(110), c.atBeginning) << c.arrowheads;
        EXPECT_EQ(inkAbove(190), c.atEnd) << c.arrowheads;
        EXPECT_FALSE(inkAbove(150)) << c.arrowheads;
        EXPECT_EQ(b.Ink().y, c.atBeginning || c.atEnd ? 93 : 100) << c.arrowheads;
        drag.PerformFinishDragCallback(false);
        EXPECT_EQ(calls, (std::vector<std::string>{"100,200"}));
    }
    // A line of zero length has no arrowheads.
    PointerAt({100, 100});
    Moved<L> still(&glyph, 1, Rect(0, 0, 400, 300), L::Arrowheads_AtBoth, 30.0, {});
    EXPECT_TRUE(FeedbackInk(still).IsNull());
}

TEST(KVF_StandardDragOperations, RubberBandBelowTheMinimumShowsNothing) {
    KVF_Glyph glyph;
    PointerAt({100, 100});
    std::vector<std::string> calls;
    Moved<KVF_RectangularAreaDragOperation> drag(
        &glyph, Point(0, 0), Point(10, 10), Rect(0, 0, 0, 0), [&](const Rect &r, bool larger, bool canceled) {
            calls.push_back(std::to_string(r.width) + "x" + std::to_string(r.height) + (larger ? "+" : "-") +
                            (canceled ? "c" : ""));
        });
    const KVR_Cursor closeIn = KVF_GetCursorMetric(KVF_CursorMetric_Magnify);
    drag.SetCloseInCursor(closeIn);
    // A clip rectangle without width lets the cursor go anywhere on the screen.
    EXPECT_EQ(drag.GetCursorClipArea(), KVF_GetVirtualScreenArea());
    drag.MoveTo({95, 105});
    EXPECT_EQ(drag.GetFinalRectangularArea(), Rect(95, 100, 5, 5));
    EXPECT_FALSE(drag.FinalExtentLargerThanMin());
    EXPECT_EQ(drag.GetCursor(), closeIn);
    EXPECT_TRUE(FeedbackInk(drag).IsNull());
    drag.PerformFinishDragCallback(false);
    // Spanned the other way, as large as the minimum: a one-pixel frame (the default thickness).
    drag.MoveTo({110, 90});
    EXPECT_TRUE(drag.FinalExtentLargerThanMin());
    EXPECT_EQ(drag.GetCursor(), KVF_GetCursorMetric(KVF_CursorMetric_Default));
    EXPECT_EQ(FeedbackInk(drag), KVF_Rectangle(100, 90, 10, 10));
    drag.PerformFinishDragCallback(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"5x5-", "10x10+c"}));
}

} // namespace
