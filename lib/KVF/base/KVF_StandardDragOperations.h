#pragma once
// The framework's standard drags: a separator between panes or grid headers, a rectangle moved
// within limits (a window), a rectangle resized by one edge or corner, a line with optional
// arrowheads (the measuring tool) and a rubber-band rectangle. Each reports to the callback given
// at construction; with a callback the separator, location and size drags let the client redraw
// live instead of drawing dotted feedback. All positions are screen coordinates.

#include "KVF_DragOperation.h"
#include "KV_Functor.h"

#include <cstdint>

using KVF_SeparatorDragCallback = KV_Functor<void, KVF_Coordinate, bool>;
using KVF_RectangleLocationDragCallback = KV_Functor<void, const KV_Rectangle<int32_t> &, bool>;
using KVF_RectangleSizeDragCallback = KV_Functor<void, const KV_Rectangle<int32_t> &, bool>;
using KVF_LineDragCallback = KV_Functor<void, KV_Point<int32_t>, KV_Point<int32_t>, bool>;
// The area, whether it is larger than the minimum, and whether the drag was cancelled.
using KVF_RectangularAreaDragCallback = KV_Functor<void, const KV_Rectangle<int32_t> &, bool, bool>;

// A bar dragged along one axis; the two concrete classes differ only in the axis.
class KVF_SeparatorDragOperation : public KVF_DragOperation {
public:
    KVR_Cursor GetCursor() override;
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override;
    void PerformFinishDragCallback(bool canceled) override;
    KVF_Coordinate GetCurrentDragPosition() const;

protected:
    KVF_SeparatorDragOperation(bool vertical, KVF_Glyph *glyph, KVF_Coordinate position,
                               KVF_Coordinate thickness, const KV_Rectangle<int32_t> &allowed,
                               const KVF_SeparatorDragCallback &callback);

private:
    bool Vertical;
    KVF_Coordinate Thickness;
    KV_Rectangle<int32_t> Allowed;
    KVF_SeparatorDragCallback Callback;
    KVF_Coordinate GrabOffset;
};

// A separator moved left and right, at screen x.
class KVF_VerticalSeparatorDragOperation : public KVF_SeparatorDragOperation {
public:
    KVF_VerticalSeparatorDragOperation(KVF_Glyph *glyph, KVF_Coordinate position, KVF_Coordinate width,
                                       const KV_Rectangle<int32_t> &allowed,
                                       const KVF_SeparatorDragCallback &callback)
        : KVF_SeparatorDragOperation(true, glyph, position, width, allowed, callback) {}
};

// A separator moved up and down, at screen y.
class KVF_HorizontalSeparatorDragOperation : public KVF_SeparatorDragOperation {
public:
    KVF_HorizontalSeparatorDragOperation(KVF_Glyph *glyph, KVF_Coordinate position, KVF_Coordinate height,
                                         const KV_Rectangle<int32_t> &allowed,
                                         const KVF_SeparatorDragCallback &callback)
        : KVF_SeparatorDragOperation(false, glyph, position, height, allowed, callback) {}
};

// A rectangle moved so that it never leaves the limit rectangle.
class KVF_RectangleLocationDragOperation : public KVF_DragOperation {
public:
    KVF_RectangleLocationDragOperation(KVF_Glyph *glyph, const KV_Rectangle<int32_t> &rectangle,
                                       KV_Point<int32_t> frameThickness, const KV_Rectangle<int32_t> &limit,
                                       const KVF_RectangleLocationDragCallback &callback);
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override;
    void PerformFinishDragCallback(bool canceled) override;
    KV_Rectangle<int32_t> GetCurrentRectangle() const;

private:
    KV_Rectangle<int32_t> Rectangle;
    KV_Point<int32_t> FrameThickness;
    KV_Rectangle<int32_t> Limit;
    KVF_RectangleLocationDragCallback Callback;
    KV_Point<int32_t> GrabOffset;
};

// A rectangle resized by one edge or corner, no smaller than a minimum and within a limit.
class KVF_RectangleSizeDragOperation : public KVF_DragOperation {
public:
    // Clockwise from the top-left corner.
    enum RectangleEdgeType : int32_t {
        Edge_TopLeft = 0,
        Edge_Top = 1,
        Edge_TopRight = 2,
        Edge_Right = 3,
        Edge_BottomRight = 4,
        Edge_Bottom = 5,
        Edge_BottomLeft = 6,
        Edge_Left = 7,
    };

    KVF_RectangleSizeDragOperation(KVF_Glyph *glyph, const KV_Rectangle<int32_t> &rectangle,
                                   RectangleEdgeType edge, KV_Point<int32_t> frameThickness,
                                   KV_Point<int32_t> minimumSize, const KV_Rectangle<int32_t> &limit,
                                   const KVF_RectangleSizeDragCallback &callback);

    // Which edge or corner a point near the rectangle's frame grabs; the inner part counts as the
    // top-left corner.
    static RectangleEdgeType ClassifyCursorLocation(const KV_Rectangle<int32_t> &r,
                                                    KV_Point<int32_t> cornerThreshold, KV_Point<int32_t> p);
    static KVR_Cursor GetCursor(RectangleEdgeType edge);

    KVR_Cursor GetCursor() override { return GetCursor(Edge); }
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override;
    void PerformFinishDragCallback(bool canceled) override;
    KV_Rectangle<int32_t> GetCurrentRectangle() const;

private:
    KV_Rectangle<int32_t> Rectangle;
    RectangleEdgeType Edge;
    KV_Point<int32_t> FrameThickness;
    KV_Point<int32_t> MinimumSize;
    KV_Rectangle<int32_t> Limit;
    KVF_RectangleSizeDragCallback Callback;
};

// A line from the press to the mouse, with arrowheads where asked; a release at the start leaves
// the line to be ended by the next press.
class KVF_LineDragOperation : public KVF_DragOperation {
public:
    enum ArrowheadsOptionType : int32_t {
        Arrowheads_None = 0,
        Arrowheads_AtBeginning = 1,
        Arrowheads_AtEnd = 2,
        Arrowheads_AtBoth = 3,
    };

    KVF_LineDragOperation(KVF_Glyph *glyph, KVF_Coordinate lineWidth, const KV_Rectangle<int32_t> &clip,
                          ArrowheadsOptionType arrowheads, double arrowheadHalfAngleDegrees,
                          const KVF_LineDragCallback &callback);
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override;
    void PerformFinishDragCallback(bool canceled) override;
    KV_Point<int32_t> GetBeginningLineLocation() const { return InitialMouseLocation; }
    KV_Point<int32_t> GetEndingLineLocation() const { return CurrentMouseLocation; }

private:
    void AddArrowhead(KVF_DragOperationDrawingContext &context, KV_Point<int32_t> from,
                      KV_Point<int32_t> tip) const;

    KVF_Coordinate LineWidth;
    KV_Rectangle<int32_t> Clip;
    ArrowheadsOptionType Arrowheads;
    double ArrowheadHalfAngle;
    KVF_LineDragCallback Callback;
};

// A rubber-band rectangle spanned from the press to the mouse.
class KVF_RectangularAreaDragOperation : public KVF_DragOperation {
public:
    // A thickness or minimum whose x is 0 takes the framework's default.
    KVF_RectangularAreaDragOperation(KVF_Glyph *glyph, KV_Point<int32_t> frameThickness,
                                     KV_Point<int32_t> minimumExtent, const KV_Rectangle<int32_t> &clip,
                                     const KVF_RectangularAreaDragCallback &callback);
    KVR_Cursor GetCursor() override;
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void DrawFeedback(KVF_DragOperationDrawingContext &context) override;
    void PerformFinishDragCallback(bool canceled) override;

    KV_Rectangle<int32_t> GetFinalRectangularArea() const;
    bool FinalExtentLargerThanMin() const;
    void SetDraggingCursor(const KVR_Cursor &cursor) { DraggingCursor = cursor; }
    void SetCloseInCursor(const KVR_Cursor &cursor) { CloseInCursor = cursor; }

private:
    KV_Point<int32_t> FrameThickness;
    KV_Point<int32_t> MinimumExtent;
    KV_Rectangle<int32_t> Clip;
    KVF_RectangularAreaDragCallback Callback;
    KVR_Cursor DraggingCursor;
    KVR_Cursor CloseInCursor;
};
