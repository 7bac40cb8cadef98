#include "KVF_StandardDragOperations.h"

#include "KVF_Metrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Rect = KV_Rectangle<int32_t>;
using Point = KV_Point<int32_t>;

Rect OnVirtualScreen(const Rect &r) {
    return KV_Intersection(r, KVF_GetVirtualScreenArea());
}

// The rectangle of the closed range [lo, hi] on both axes.
Rect FromRanges(int32_t xLo, int32_t xHi, int32_t yLo, int32_t yHi) {
    return Rect(xLo, yLo, xHi - xLo + 1, yHi - yLo + 1);
}

int32_t Round(double v) {
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

// A moved or resized rectangle: reported live to the callback, or outlined when there is none.
template <class Callback>
void ReportOrOutline(const Callback &callback, const Rect &r, Point thickness,
                     KVF_DragOperationDrawingContext &context) {
    if (!callback.IsEmpty())
        callback(r, false);
    else
        context.DrawDottedRectangle(r, thickness);
}

} // namespace

// --- separators --------------------------------------------------------------------------------

KVF_SeparatorDragOperation::KVF_SeparatorDragOperation(bool vertical, KVF_Glyph *glyph,
                                                       KVF_Coordinate position, KVF_Coordinate thickness,
                                                       const Rect &allowed,
                                                       const KVF_SeparatorDragCallback &callback)
    : KVF_DragOperation(glyph), Vertical(vertical), Thickness(thickness), Allowed(allowed),
      Callback(callback),
      GrabOffset((vertical ? InitialMouseLocation.x : InitialMouseLocation.y) - position) {}

KVR_Cursor KVF_SeparatorDragOperation::GetCursor() {
    return KVF_GetCursorMetric(Vertical ? KVF_CursorMetric_ResizePaneEW : KVF_CursorMetric_ResizePaneNS);
}

Rect KVF_SeparatorDragOperation::GetCursorClipArea() {
    Rect r = Allowed;
    if (Vertical) {
        r.x += GrabOffset;
        r.width -= Thickness - 1;
    } else {
        r.y += GrabOffset;
        r.height -= Thickness - 1;
    }
    return OnVirtualScreen(r);
}

KVF_Coordinate KVF_SeparatorDragOperation::GetCurrentDragPosition() const {
    return (Vertical ? CurrentMouseLocation.x : CurrentMouseLocation.y) - GrabOffset;
}

void KVF_SeparatorDragOperation::DrawFeedback(KVF_DragOperationDrawingContext &context) {
    const KVF_Coordinate position = GetCurrentDragPosition();
    if (!Callback.IsEmpty()) {
        Callback(position, false);
        return;
    }
    const Rect clip = GetCursorClipArea();
    context.FillDottedArea(Vertical ? Rect(position, clip.y, Thickness, clip.height)
                                    : Rect(clip.x, position, clip.width, Thickness));
}

void KVF_SeparatorDragOperation::PerformFinishDragCallback(bool canceled) {
    if (!Callback.IsEmpty())
        Callback(GetCurrentDragPosition(), canceled);
}

// --- moving a rectangle ------------------------------------------------------------------------

KVF_RectangleLocationDragOperation::KVF_RectangleLocationDragOperation(
    KVF_Glyph *glyph, const Rect &rectangle, Point frameThickness, const Rect &limit,
    const KVF_RectangleLocationDragCallback &callback)
    : KVF_DragOperation(glyph), Rectangle(rectangle), FrameThickness(frameThickness), Limit(limit),
      Callback(callback), GrabOffset(InitialMouseLocation - rectangle.GetP1()) {}

Rect KVF_RectangleLocationDragOperation::GetCursorClipArea() {
    return OnVirtualScreen(Rect(Limit.x + GrabOffset.x, Limit.y + GrabOffset.y,
                                Limit.width - Rectangle.width + 1, Limit.height - Rectangle.height + 1));
}

Rect KVF_RectangleLocationDragOperation::GetCurrentRectangle() const {
    return Rect(CurrentMouseLocation - GrabOffset, Point(Rectangle.width, Rectangle.height));
}

void KVF_RectangleLocationDragOperation::DrawFeedback(KVF_DragOperationDrawingContext &context) {
    ReportOrOutline(Callback, GetCurrentRectangle(), FrameThickness, context);
}

void KVF_RectangleLocationDragOperation::PerformFinishDragCallback(bool canceled) {
    if (!Callback.IsEmpty())
        Callback(GetCurrentRectangle(), canceled);
}

// --- resizing a rectangle ----------------------------------------------------------------------

namespace {

using Edge = KVF_RectangleSizeDragOperation::RectangleEdgeType;

bool MovesRight(Edge e) {
    return e == Edge::Edge_TopRight || e == Edge::Edge_Right || e == Edge::Edge_BottomRight;
}
bool MovesLeft(Edge e) {
    return e == Edge::Edge_TopLeft || e == Edge::Edge_BottomLeft || e == Edge::Edge_Left;
}
bool MovesBottom(Edge e) {
    return e == Edge::Edge_BottomRight || e == Edge::Edge_Bottom || e == Edge::Edge_BottomLeft;
}
bool MovesTop(Edge e) {
    return e == Edge::Edge_TopLeft || e == Edge::Edge_Top || e == Edge::Edge_TopRight;
}

// The mouse range along one axis: from the position giving the minimum length to the one putting
// the moving side on the limit's side. `start` and `length` are the rectangle's, `initial` the
// press, `limitStart` and `limitLength` the limit's.
struct AxisRange {
    int32_t Lo, Hi;
};
AxisRange EndMovingRange(int32_t start, int32_t length, int32_t initial, int32_t minimum, int32_t limitEnd) {
    // length' = mouse + (length - initial)
    return {minimum - length + initial, limitEnd - start - length + initial};
}
AxisRange StartMovingRange(int32_t start, int32_t length, int32_t initial, int32_t minimum,
                           int32_t limitStart) {
    // start' = mouse + (start - initial), length' = (initial + length) - mouse
    return {limitStart - start + initial, initial + length - minimum};
}

} // namespace

KVF_RectangleSizeDragOperation::KVF_RectangleSizeDragOperation(KVF_Glyph *glyph, const Rect &rectangle,
                                                               RectangleEdgeType edge, Point frameThickness,
                                                               Point minimumSize, const Rect &limit,
                                                               const KVF_RectangleSizeDragCallback &callback)
    : KVF_DragOperation(glyph), Rectangle(rectangle), Edge(edge), FrameThickness(frameThickness),
      MinimumSize(std::min(minimumSize.x, rectangle.width), std::min(minimumSize.y, rectangle.height)),
      Limit(limit), Callback(callback) {}

KVF_RectangleSizeDragOperation::RectangleEdgeType
KVF_RectangleSizeDragOperation::ClassifyCursorLocation(const Rect &r, Point cornerThreshold, Point p) {
    const int column = p.x < r.x + cornerThreshold.x ? 0 : p.x < r.x + r.width - cornerThreshold.x ? 1 : 2;
    const int row = p.y < r.y + cornerThreshold.y ? 0 : p.y < r.y + r.height - cornerThreshold.y ? 1 : 2;
    static constexpr RectangleEdgeType Table[3][3] = {
        {Edge_TopLeft, Edge_Top, Edge_TopRight},
        {Edge_Left, Edge_TopLeft, Edge_Right},
        {Edge_BottomLeft, Edge_Bottom, Edge_BottomRight},
    };
    return Table[row][column];
}

KVR_Cursor KVF_RectangleSizeDragOperation::GetCursor(RectangleEdgeType edge) {
    switch (edge) {
    case Edge_Top:
    case Edge_Bottom:
        return KVF_GetCursorMetric(KVF_CursorMetric_ResizeNS);
    case Edge_Right:
    case Edge_Left:
        return KVF_GetCursorMetric(KVF_CursorMetric_ResizeEW);
    case Edge_TopRight:
    case Edge_BottomLeft:
        return KVF_GetCursorMetric(KVF_CursorMetric_ResizeNESW);
    default:
        return KVF_GetCursorMetric(KVF_CursorMetric_ResizeNWSE);
    }
}

Rect KVF_RectangleSizeDragOperation::GetCurrentRectangle() const {
    Rect r = Rectangle;
    const Point m = CurrentMouseLocation, i = InitialMouseLocation;
    if (MovesRight(Edge))
        r.width = m.x + (Rectangle.width - i.x);
    if (MovesLeft(Edge)) {
        r.x = m.x + (Rectangle.x - i.x);
        r.width = (i.x + Rectangle.width) - m.x;
    }
    if (MovesBottom(Edge))
        r.height = m.y + (Rectangle.height - i.y);
    if (MovesTop(Edge)) {
        r.y = m.y + (Rectangle.y - i.y);
        r.height = (i.y + Rectangle.height) - m.y;
    }
    return r;
}

Rect KVF_RectangleSizeDragOperation::GetCursorClipArea() {
    const Rect screen = KVF_GetVirtualScreenArea();
    const Point i = InitialMouseLocation;
    AxisRange x{screen.x, screen.x + screen.width - 1}, y{screen.y, screen.y + screen.height - 1};
    if (MovesRight(Edge))
        x = EndMovingRange(Rectangle.x, Rectangle.width, i.x, MinimumSize.x, Limit.x + Limit.width);
    else if (MovesLeft(Edge))
        x = StartMovingRange(Rectangle.x, Rectangle.width, i.x, MinimumSize.x, Limit.x);
    if (MovesBottom(Edge))
        y = EndMovingRange(Rectangle.y, Rectangle.height, i.y, MinimumSize.y, Limit.y + Limit.height);
    else if (MovesTop(Edge))
        y = StartMovingRange(Rectangle.y, Rectangle.height, i.y, MinimumSize.y, Limit.y);
    return KV_Intersection(OnVirtualScreen(FromRanges(x.Lo, x.Hi, y.Lo, y.Hi)), Limit);
}

void KVF_RectangleSizeDragOperation::DrawFeedback(KVF_DragOperationDrawingContext &context) {
    ReportOrOutline(Callback, GetCurrentRectangle(), FrameThickness, context);
}

void KVF_RectangleSizeDragOperation::PerformFinishDragCallback(bool canceled) {
    if (!Callback.IsEmpty())
        Callback(GetCurrentRectangle(), canceled);
}

// --- lines -------------------------------------------------------------------------------------

KVF_LineDragOperation::KVF_LineDragOperation(KVF_Glyph *glyph, KVF_Coordinate lineWidth, const Rect &clip,
                                             ArrowheadsOptionType arrowheads,
                                             double arrowheadHalfAngleDegrees,
                                             const KVF_LineDragCallback &callback)
    : KVF_DragOperation(glyph), LineWidth(lineWidth), Clip(clip), Arrowheads(arrowheads),
      ArrowheadHalfAngle(arrowheadHalfAngleDegrees * std::numbers::pi / 180), Callback(callback) {
    ClickDragAllowed = true;
}

Rect KVF_LineDragOperation::GetCursorClipArea() {
    return OnVirtualScreen(Clip);
}

void KVF_LineDragOperation::AddArrowhead(KVF_DragOperationDrawingContext &context, Point from,
                                         Point tip) const {
    if (from == tip)
        return;
    const double length = KVF_GetSizeMetric(KVF_SizeMetric_Space16).x;
    const double theta = std::atan2(double(tip.y - from.y), double(tip.x - from.x)) + std::numbers::pi;
    for (double side : {theta + ArrowheadHalfAngle, theta - ArrowheadHalfAngle})
        context.DrawLine(tip, tip + Point(Round(length * std::cos(side)), Round(length * std::sin(side))),
                         LineWidth);
}

void KVF_LineDragOperation::DrawFeedback(KVF_DragOperationDrawingContext &context) {
    const Point begin = InitialMouseLocation, end = CurrentMouseLocation;
    context.DrawLine(begin, end, LineWidth);
    if (Arrowheads == Arrowheads_AtBeginning || Arrowheads == Arrowheads_AtBoth)
        AddArrowhead(context, end, begin);
    if (Arrowheads == Arrowheads_AtEnd || Arrowheads == Arrowheads_AtBoth)
        AddArrowhead(context, begin, end);
}

void KVF_LineDragOperation::PerformFinishDragCallback(bool canceled) {
    if (!Callback.IsEmpty())
        Callback(InitialMouseLocation, CurrentMouseLocation, canceled);
}

// --- rubber bands ------------------------------------------------------------------------------

KVF_RectangularAreaDragOperation::KVF_RectangularAreaDragOperation(
    KVF_Glyph *glyph, Point frameThickness, Point minimumExtent, const Rect &clip,
    const KVF_RectangularAreaDragCallback &callback)
    : KVF_DragOperation(glyph),
      FrameThickness(frameThickness.x == 0 ? KVF_GetSizeMetric(KVF_SizeMetric_Space1) : frameThickness),
      MinimumExtent(minimumExtent.x == 0 ? KVF_GetSizeMetric(KVF_SizeMetric_DragThreshold) : minimumExtent),
      Clip(clip), Callback(callback), DraggingCursor(KVF_GetCursorMetric(KVF_CursorMetric_Default)),
      CloseInCursor(KVF_GetCursorMetric(KVF_CursorMetric_Default)) {}

Rect KVF_RectangularAreaDragOperation::GetFinalRectangularArea() const {
    const Point a = InitialMouseLocation, b = CurrentMouseLocation;
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

bool KVF_RectangularAreaDragOperation::FinalExtentLargerThanMin() const {
    const Rect area = GetFinalRectangularArea();
    return area.width >= MinimumExtent.x && area.height >= MinimumExtent.y;
}

KVR_Cursor KVF_RectangularAreaDragOperation::GetCursor() {
    return FinalExtentLargerThanMin() ? DraggingCursor : CloseInCursor;
}

Rect KVF_RectangularAreaDragOperation::GetCursorClipArea() {
    return Clip.width == 0 ? KVF_GetVirtualScreenArea() : OnVirtualScreen(Clip);
}

void KVF_RectangularAreaDragOperation::DrawFeedback(KVF_DragOperationDrawingContext &context) {
    if (FinalExtentLargerThanMin())
        context.DrawDottedRectangle(GetFinalRectangularArea(), FrameThickness);
}

void KVF_RectangularAreaDragOperation::PerformFinishDragCallback(bool canceled) {
    if (!Callback.IsEmpty())
        Callback(GetFinalRectangularArea(), FinalExtentLargerThanMin(), canceled);
}
