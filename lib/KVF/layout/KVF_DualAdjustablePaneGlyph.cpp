/*
 * Arranges two panes and a content area between them along one axis, with a draggable bar beside
 * each open pane. ComputeLayoutSizes splits the length, and UtilImp_ComputeLayoutRects turns the
 * lengths into rectangles that layout, drawing and mouse handling share. A click on a bar runs a
 * drag: a Begin method records the glyph's screen rectangle in OrigDragBorderR and works out the
 * start and limit, and the callback turns the bar's position into a pane width through an Apply
 * method. The setter called there resizes the glyph. The horizontal and vertical classes differ
 * here only in the axis and the kind of drag.
 */
#include "KVF_DualAdjustablePaneGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_PaneLayout.h"
#include "KVF_StandardDragOperations.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_DualAdjustablePaneGlyph";

// The glyph's screen rectangle when the running drag began; one drag runs at a time.
KV_Rectangle<int32_t> OrigDragBorderR;

// A filler stands in for a null glyph, so the constructor can add all three as children and the
// layout needs no null checks for them.
KVF_Glyph *OrFiller(KVF_Glyph *glyph) {
    return glyph ? glyph : new KVF_NullDrawableGlyph;
}

// Where a drag may move the bar's leading edge, from `from` on along the axis for `length`
// pixels, the other axis taken from the glyph's rectangle on the virtual screen.
KV_Rectangle<int32_t> DragLimit(bool horizontal, KVF_Coordinate from, KVF_Coordinate length) {
    // The intersection matters only for the other axis, since position and length along the drag
    // axis are overwritten below.
    KV_Rectangle<int32_t> limit = KV_Intersection(OrigDragBorderR, KVF_GetVirtualScreenArea());
    if (horizontal) {
        limit.x = from;
        limit.width = length;
    } else {
        limit.y = from;
        limit.height = length;
    }
    return limit;
}

KVF_Coordinate Clamped(KVF_Coordinate v, KVF_Coordinate minimum, KVF_Coordinate maximum) {
    return std::max(minimum, std::min(maximum, v));
}

} // namespace

// Pane one is served first, pane two from what is left, and the content gets the remainder. A
// total of 500 with panes of 100 and 150 and bars of 4 gives 100, 4, 242, 4 and 150. The width
// limits play no part here.
KVF_DualAdjustablePaneLayoutSizes ComputeLayoutSizes(KVF_Coordinate total, KVF_Coordinate paneOneWidth,
                                                     KVF_Coordinate paneTwoWidth, KVF_Coordinate thickness,
                                                     bool paneOneOpen, bool paneTwoOpen) {
    KVF_DualAdjustablePaneLayoutSizes s;
    KVF_Coordinate rest = total;
    if (paneOneOpen) {
        s.PaneOne = std::min(paneOneWidth, total);
        // If no full bar fits beside the pane, the pane takes the whole length and the bar is
        // dropped. With a total of 102, a pane of 100 and a bar of 4, the pane becomes 102 and
        // nothing is left for the others.
        if (total - s.PaneOne < thickness) {
            s.PaneOne = total;
            rest = 0;
        } else {
            s.SplitterOne = thickness;
            rest = total - s.PaneOne - thickness;
        }
    }
    if (paneTwoOpen) {
        s.PaneTwo = std::min(paneTwoWidth, rest);
        // The same rule for pane two, applied to the rest: where its bar does not fit, it takes
        // all that pane one left and the content gets no share.
        if (rest - s.PaneTwo < thickness) {
            s.PaneTwo = rest;
        } else {
            s.SplitterTwo = thickness;
            s.Content = rest - s.PaneTwo - thickness;
        }
    } else {
        // A closed pane two takes neither width nor bar, so the content runs to the end.
        s.Content = rest;
    }
    return s;
}

// The limits of pane two are copied from those of pane one. Members are initialised in the order
// of their declaration, so pane one's limits must stay declared before pane two's.
KVF_DualAdjustablePaneGlyph::KVF_DualAdjustablePaneGlyph(KVF_Glyph *paneOne, KVF_Glyph *content,
                                                         KVF_Glyph *paneTwo, KVF_Coordinate paneOneWidth,
                                                         KVF_Coordinate paneTwoWidth)
    : PaneOneGlyph(OrFiller(paneOne)), ContentGlyph(OrFiller(content)), PaneTwoGlyph(OrFiller(paneTwo)),
      PaneOneWidth(paneOneWidth), PaneTwoWidth(paneTwoWidth),
      PaneOneMinWidth(2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x),
      PaneOneMaxWidth(6 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x), PaneTwoMinWidth(PaneOneMinWidth),
      PaneTwoMaxWidth(PaneOneMaxWidth), PaneSplitterThickness(KVF_GetSizeMetric(KVF_SizeMetric_Space4).x) {
    // Each child is put in at the beginning, so the child order is pane two, content, pane one,
    // the reverse of the order of these calls.
    AddChild(PaneOneGlyph, Position_Beginning);
    AddChild(ContentGlyph, Position_Beginning);
    AddChild(PaneTwoGlyph, Position_Beginning);
    // The focus starts in the content, which must already be a child at this point.
    SetFocusChild(ContentGlyph);
}

KVF_DualAdjustablePaneGlyph::~KVF_DualAdjustablePaneGlyph() = default;
KVF_HorizontalDualAdjustablePaneGlyph::~KVF_HorizontalDualAdjustablePaneGlyph() = default;
KVF_VerticalDualAdjustablePaneGlyph::~KVF_VerticalDualAdjustablePaneGlyph() = default;

// --- settings --------------------------------------------------------------------------------------

void KVF_DualAdjustablePaneGlyph::ResizeIfInitialized() {
    // Before initialisation the setters only store their value; afterwards each change leads to a
    // resize at once.
    if (IsInitialized())
        Resize();
}

void KVF_DualAdjustablePaneGlyph::SetPaneOneOpen(bool open) {
    PaneOneOpen = open;
    ResizeIfInitialized();
}

void KVF_DualAdjustablePaneGlyph::SetPaneTwoOpen(bool open) {
    PaneTwoOpen = open;
    ResizeIfInitialized();
}

// The width is stored as given. Only the drag clamps it to the limits, so a caller can set a width
// outside them.
void KVF_DualAdjustablePaneGlyph::SetPaneOneWidth(KVF_Coordinate width) {
    PaneOneWidth = width;
    ResizeIfInitialized();
}

void KVF_DualAdjustablePaneGlyph::SetPaneTwoWidth(KVF_Coordinate width) {
    PaneTwoWidth = width;
    ResizeIfInitialized();
}

void KVF_DualAdjustablePaneGlyph::SetPaneSplitterThickness(KVF_Coordinate thickness) {
    PaneSplitterThickness = thickness;
    ResizeIfInitialized();
}

// New limits do not alter the current width; they take effect with the next drag.
void KVF_DualAdjustablePaneGlyph::SetPaneOneWidthLimits(KVF_Coordinate minimum, KVF_Coordinate maximum) {
    KV_AssertText(minimum <= maximum, "aPaneOneMinWidth <= aPaneOneMaxWidth", SourceFile);
    PaneOneMinWidth = minimum;
    PaneOneMaxWidth = maximum;
    ResizeIfInitialized();
}

void KVF_DualAdjustablePaneGlyph::SetPaneTwoWidthLimits(KVF_Coordinate minimum, KVF_Coordinate maximum) {
    KV_AssertText(minimum <= maximum, "aPaneTwoMinWidth <= aPaneTwoMaxWidth", SourceFile);
    PaneTwoMinWidth = minimum;
    PaneTwoMaxWidth = maximum;
    ResizeIfInitialized();
}

void KVF_DualAdjustablePaneGlyph::SetPaneOneGlyph(KVF_Glyph *glyph, bool deleteOld) {
    KVF_ReplacePaneChild(*this, PaneOneGlyph, glyph, deleteOld);
}

void KVF_DualAdjustablePaneGlyph::SetContentGlyph(KVF_Glyph *glyph, bool deleteOld) {
    KVF_ReplacePaneChild(*this, ContentGlyph, glyph, deleteOld);
}

void KVF_DualAdjustablePaneGlyph::SetPaneTwoGlyph(KVF_Glyph *glyph, bool deleteOld) {
    KVF_ReplacePaneChild(*this, PaneTwoGlyph, glyph, deleteOld);
}

// --- layout ----------------------------------------------------------------------------------------

KVF_DualAdjustablePaneGlyphLayoutRects
KVF_DualAdjustablePaneGlyph::UtilImp_ComputeLayoutRects(bool horizontal) const {
    KVF_Point extent(BoundingBox.width, BoundingBox.height);
    // Only the extent along the axis is divided; each part spans the other axis in full.
    const KVF_DualAdjustablePaneLayoutSizes s =
        ComputeLayoutSizes(KVF_Along(extent, horizontal), PaneOneWidth, PaneTwoWidth, PaneSplitterThickness,
                           PaneOneOpen, PaneTwoOpen);
    const KVF_Coordinate across = KVF_Across(extent, horizontal);
    KVF_Coordinate at = 0;
    // Each part follows the one before along the axis, over the whole other axis.
    const auto next = [&](KVF_Coordinate length) {
        const KVF_Rectangle r =
            horizontal ? KVF_Rectangle(at, 0, length, across) : KVF_Rectangle(0, at, across, length);
        at += length;
        return r;
    };
    KVF_DualAdjustablePaneGlyphLayoutRects r;
    // The order of these calls fixes the positions, because each one advances the running offset.
    // With the lengths 100, 4, 242, 4 and 150 the parts begin at 0, 100, 104, 346 and 350.
    r.PaneOne = next(s.PaneOne);
    r.SplitterOne = next(s.SplitterOne);
    r.Content = next(s.Content);
    r.SplitterTwo = next(s.SplitterTwo);
    r.PaneTwo = next(s.PaneTwo);
    return r;
}

void KVF_DualAdjustablePaneGlyph::UtilImp_UpdateDesiredSize(bool horizontal) {
    // The request counts all three children and both bars, whether the panes are open or closed.
    DesiredSize = KVF_PaneLineSizeRequest({PaneOneGlyph, ContentGlyph, PaneTwoGlyph}, horizontal,
                                          2 * PaneSplitterThickness);
}

void KVF_DualAdjustablePaneGlyph::AcceptLayout() {
    const KVF_DualAdjustablePaneGlyphLayoutRects r = ComputeLayoutRects();
    LayoutChild(PaneOneGlyph, r.PaneOne);
    LayoutChild(ContentGlyph, r.Content);
    LayoutChild(PaneTwoGlyph, r.PaneTwo);
    // A pane without extent must not keep the focus, so the content takes it over. This has to
    // follow the LayoutChild calls, as the extent tested is the one they have just set.
    for (KVF_Glyph *pane : {PaneOneGlyph, PaneTwoGlyph})
        if (pane->HasZeroExtent() && FocusChild == pane)
            SetFocusChild(ContentGlyph);
}

void KVF_DualAdjustablePaneGlyph::DrawSelf(KVF_Canvas &canvas) {
    Clip(canvas, Clip_Self);
    // The background is filled first and the bars painted over it.
    canvas.Fill(GetBorderRect(), Cust_GetPaneBackgroundColor().GetColor());
    const KVF_DualAdjustablePaneGlyphLayoutRects r = ComputeLayoutRects();
    const KVR_Color bar = Cust_GetSplitterBarColor().GetColor();
    canvas.Fill(r.SplitterOne, bar);
    canvas.Fill(r.SplitterTwo, bar);
}

// --- mouse -----------------------------------------------------------------------------------------

void KVF_DualAdjustablePaneGlyph::HandleMouseSetCursor(KVF_SetCursorMouseMessage &message, bool secondTry) {
    // The cursor is set on the first try only, whereas HandleMouseLeftDown acts on the second try
    // only.
    if (secondTry)
        return;
    const KVF_DualAdjustablePaneGlyphLayoutRects r = ComputeLayoutRects();
    const KVF_Point p = ClientToGlyph(message.Location);
    if (r.SplitterOne.Contains(p) || r.SplitterTwo.Contains(p))
        KVR_Cursor::SetCursor(KVF_GetCursorMetric(IsHorizontal() ? KVF_CursorMetric_ResizePaneEW
                                                                 : KVF_CursorMetric_ResizePaneNS));
}

void KVF_DualAdjustablePaneGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (!secondTry)
        return;
    const KVF_DualAdjustablePaneGlyphLayoutRects r = ComputeLayoutRects();
    // The layout rectangles are relative to the glyph, so the mouse position is converted before
    // it is compared with them.
    const KVF_Point p = ClientToGlyph(message.Location);
    if (r.SplitterOne.Contains(p)) {
        message.SetHandled();
        Util_HandleClickOnPaneOneSeparator();
    } else if (r.SplitterTwo.Contains(p)) {
        message.SetHandled();
        Util_HandleClickOnPaneTwoSeparator();
    }
}

// The bar's leading edge is where the pane's width ends (pane one) or where the pane's width and
// the bar's thickness begin (pane two), and the limit spans the bar's full travel, so that the
// mouse can take the pane to its minimum and to its maximum width.
void KVF_DualAdjustablePaneGlyph::UtilImp_BeginPaneOneDrag(bool horizontal, KVF_Coordinate &start,
                                                           KV_Rectangle<int32_t> &limit) {
    // The rectangle has to be recorded first: DragLimit reads it here, and
    // UtilImp_ApplyPaneOneDrag measures from it during the drag.
    OrigDragBorderR = GlyphToScreen(GetBorderRect());
    const KVF_Coordinate origin = horizontal ? OrigDragBorderR.x : OrigDragBorderR.y;
    start = origin + PaneOneWidth;
    // With the origin at 200, a width of 100, limits of 64 and 192 and a bar of 4, the drag starts
    // at 300 and the limit runs from 264 to 396. The bar's leading edge can then reach 392, which
    // is the maximum width.
    limit = DragLimit(horizontal, origin + PaneOneMinWidth,
                      PaneOneMaxWidth - PaneOneMinWidth + PaneSplitterThickness);
}

void KVF_DualAdjustablePaneGlyph::UtilImp_BeginPaneTwoDrag(bool horizontal, KVF_Coordinate &start,
                                                           KV_Rectangle<int32_t> &limit) {
    OrigDragBorderR = GlyphToScreen(GetBorderRect());
    const KVF_Coordinate end =
        horizontal ? OrigDragBorderR.x + OrigDragBorderR.width : OrigDragBorderR.y + OrigDragBorderR.height;
    // Pane two is measured back from the glyph's end, so its bar lies before it. With the end at
    // 700, a width of 150 and a bar of 4 the drag starts at 546.
    start = end - PaneTwoWidth - PaneSplitterThickness;
    // The largest width gives the smallest position. With limits of 64 and 192 the range runs from
    // 504 to 636, so the leading edge ends at 632, where the width is 700 - 632 - 4 = 64.
    limit = DragLimit(horizontal, end - PaneTwoMaxWidth - PaneSplitterThickness,
                      PaneTwoMaxWidth - PaneTwoMinWidth + PaneSplitterThickness);
}

void KVF_DualAdjustablePaneGlyph::UtilImp_ApplyPaneOneDrag(bool horizontal, KVF_Coordinate position) {
    const KVF_Coordinate origin = horizontal ? OrigDragBorderR.x : OrigDragBorderR.y;
    // The position is a screen coordinate, taken relative to the glyph's origin when the drag
    // began. With the origin at 200, a position of 240 would give 40 and is raised to a minimum of
    // 64.
    SetPaneOneWidth(Clamped(position - origin, PaneOneMinWidth, PaneOneMaxWidth));
}

void KVF_DualAdjustablePaneGlyph::UtilImp_ApplyPaneTwoDrag(bool horizontal, KVF_Coordinate position) {
    const KVF_Coordinate end =
        horizontal ? OrigDragBorderR.x + OrigDragBorderR.width : OrigDragBorderR.y + OrigDragBorderR.height;
    // This reverses the start computed in UtilImp_BeginPaneTwoDrag: with the end at 700 and a bar
    // of 4, position 520 gives a width of 176.
    SetPaneTwoWidth(Clamped(end - position - PaneSplitterThickness, PaneTwoMinWidth, PaneTwoMaxWidth));
}

namespace {
// Each form runs its own kind of separator drag.
template <class Drag, class Form>
void RunDualPaneDrag(Form *form, KVF_Coordinate start, const KV_Rectangle<int32_t> &limit,
                     void (Form::*callback)(KVF_Coordinate, bool)) {
    // The form is a template parameter so that the callback can be a member of the concrete class.
    // The drag object is local and ends with this call.
    Drag drag(form, start, form->GetPaneSplitterThickness(), limit,
              KVF_SeparatorDragCallback(form, callback));
    KVF_PerformDraggingOperation(drag);
}
} // namespace

void KVF_HorizontalDualAdjustablePaneGlyph::Util_HandleClickOnPaneOneSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginPaneOneDrag(true, start, limit);
    // Panes side by side are parted by an upright bar, so the horizontal form runs the vertical
    // separator drag.
    RunDualPaneDrag<KVF_VerticalSeparatorDragOperation>(
        this, start, limit, &KVF_HorizontalDualAdjustablePaneGlyph::PaneOneWindowDragCallback);
}

void KVF_HorizontalDualAdjustablePaneGlyph::Util_HandleClickOnPaneTwoSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginPaneTwoDrag(true, start, limit);
    RunDualPaneDrag<KVF_VerticalSeparatorDragOperation>(
        this, start, limit, &KVF_HorizontalDualAdjustablePaneGlyph::PaneTwoWindowDragCallback);
}

// The flag is ignored, so every call applies its position in the same way.
void KVF_HorizontalDualAdjustablePaneGlyph::PaneOneWindowDragCallback(KVF_Coordinate position, bool) {
    UtilImp_ApplyPaneOneDrag(true, position);
}

void KVF_HorizontalDualAdjustablePaneGlyph::PaneTwoWindowDragCallback(KVF_Coordinate position, bool) {
    UtilImp_ApplyPaneTwoDrag(true, position);
}

void KVF_VerticalDualAdjustablePaneGlyph::Util_HandleClickOnPaneOneSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginPaneOneDrag(false, start, limit);
    // Stacked panes are parted by a level bar, hence the horizontal separator drag; start and
    // limit are vertical positions here.
    RunDualPaneDrag<KVF_HorizontalSeparatorDragOperation>(
        this, start, limit, &KVF_VerticalDualAdjustablePaneGlyph::PaneOneWindowDragCallback);
}

void KVF_VerticalDualAdjustablePaneGlyph::Util_HandleClickOnPaneTwoSeparator() {
    KVF_Coordinate start = 0;
    KV_Rectangle<int32_t> limit;
    UtilImp_BeginPaneTwoDrag(false, start, limit);
    RunDualPaneDrag<KVF_HorizontalSeparatorDragOperation>(
        this, start, limit, &KVF_VerticalDualAdjustablePaneGlyph::PaneTwoWindowDragCallback);
}

void KVF_VerticalDualAdjustablePaneGlyph::PaneOneWindowDragCallback(KVF_Coordinate position, bool) {
    UtilImp_ApplyPaneOneDrag(false, position);
}

void KVF_VerticalDualAdjustablePaneGlyph::PaneTwoWindowDragCallback(KVF_Coordinate position, bool) {
    // The axis flag must match the one given to UtilImp_BeginPaneTwoDrag, or the position would be
    // measured against the wrong side of the recorded rectangle.
    UtilImp_ApplyPaneTwoDrag(false, position);
}
