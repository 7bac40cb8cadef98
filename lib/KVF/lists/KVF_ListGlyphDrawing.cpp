// The list's rows drawn from the top index down to the bottom of the list area, each indented by
// its level with its node picture and the tree's lines in front of it.

#include "KVF_ListGlyph.h"

#include "KVF_ListGlyphNodeBitmapSet.h"
#include "KVF_Metrics.h"
#include "KVPORT_PseudoPixelScaling.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

const char *const SourceFile = "lib/KVF/KVF_ListGlyphDrawing";

KVF_Point ToPixels(KV_Point<int32_t> p) {
    return KVPORT_PseudoPixelToPixel(KVF_GetPseudoPixelScalingFactors(),
                                     KVPORT_PseudoPixelScaling_IntegerFactor, p);
}

} // namespace

void KVF_ListGlyph::ScrollLineLeft() {
    GetHorizontalScrollBar()->PerformLineBackward(true);
}

void KVF_ListGlyph::ScrollLineRight() {
    GetHorizontalScrollBar()->PerformLineForward(true);
}

KVF_Rectangle KVF_ListGlyph::GetElementRect(KVF_ListGlyphElement *element) const {
    const KVF_Rectangle area = GetListArea();
    if (area.height <= 0 || IsEmpty())
        return KVF_Rectangle(0, 0, 0, 0);
    const KVF_Coordinate t = GetBorderThickness();
    const KVF_Coordinate hs = GetHorizontalScrollBar()->GetSliderPosition();
    KVF_Coordinate offset = 0;
    for (KVF_ListGlyphElement *e = FindElementByIndex(TopIndex, Subset_Visible); e;
         e = GetNext(e, Subset_Visible)) {
        if (e == element) {
            const KVF_Coordinate indentation = GetIndentationX(e);
            return KVF_Rectangle(t - hs + indentation, t + offset, area.width + hs - indentation,
                                 ElementHeight);
        }
        offset += ElementHeight;
        if (offset >= area.height)
            break;
    }
    return KVF_Rectangle(0, 0, 0, 0);
}

void KVF_ListGlyph::DrawSelf(KVF_Canvas &canvas) {
    DrawBorder(canvas, GetBorderRect());
    const KVF_Coordinate t = GetBorderThickness();
    const KVF_Coordinate hs = GetHorizontalScrollBar()->GetSliderPosition();
    const KVF_Rectangle area = GetListArea();
    canvas.PushClippingRegion();
    canvas.IntersectClippingRegion(area, KVF_Canvas::CoordSystem_Canvas);
    canvas.UseClippingRegion();
    const KVR_Color background = Cust_GetBackgroundColor();
    canvas.Fill(area, background);

    const bool onFocusPath = canvas.IsOnFocusPath();
    const bool pictures = Mode == ListMode_Hierarchical && NodeBitmapSet;
    KVF_ListGlyphElement *e = IsEmpty() ? nullptr : FindElementByIndex(TopIndex, Subset_Visible);
    for (int32_t row = TopIndex, offset = 0; e && offset < area.height;
         ++row, offset += ElementHeight, e = GetNext(e, Subset_Visible)) {
        const KVF_Coordinate indentation = GetIndentationX(e);
        const KVF_Rectangle r(t + indentation - hs, t + offset,
                              std::max(0, area.width + hs - indentation - 1), ElementHeight);
        KVF_ListGlyphElementDrawState state;
        state.FocusState = !onFocusPath        ? KVF_ListGlyphElementDrawState::FocusState_ListNotFocused
                           : row == FocusIndex ? KVF_ListGlyphElementDrawState::FocusState_FocusElement
                                               : KVF_ListGlyphElementDrawState::FocusState_OtherElement;
        state.NodeState = !e->HasChildren() ? KVF_ListGlyphElementDrawState::NodeState_NoChildren
                          : e->IsOpen()     ? KVF_ListGlyphElementDrawState::NodeState_Open
                                            : KVF_ListGlyphElementDrawState::NodeState_Closed;
        state.Selected = e->IsSelected();
        state.Enabled = IsEnabled();
        if (pictures) {
            const KVR_TransparentBitmap &bitmap = e->GetListNodeBitmap(*this, state);
            const KVF_Point size = ToPixels(bitmap.GetSize());
            KV_AssertText(IndentationDeltaX >= size.x, "IndentationDeltaX >= BitmapSize.X", SourceFile);
            if (ShowHierarchicalLines) {
                canvas.SetPenColor(Cust_GetHierarchicalLinesColor());
                DrawHierarchicalLines(canvas, e, KV_Rectangle<long>(0, r.y, r.x, ElementHeight));
            }
            const KVF_Point at(r.x - HorizontalMargin - size.x - (IndentationDeltaX - size.x) / 2,
                               r.y + (ElementHeight - size.y) / 2);
            canvas.Draw(bitmap, at, size);
        }
        canvas.SetBackgroundColor(background);
        e->DrawSelf(canvas, KV_Rectangle<long>(r.x, r.y, r.width, r.height), state);
    }
    canvas.PopClippingRegion();
    canvas.UseClippingRegion();

    if (VerticalScrollBarVisible() && HorizontalScrollBarVisible())
        canvas.Fill(KVF_Rectangle(area.width + t, area.height + t, BoundingBox.width - 2 * t - area.width,
                                  BoundingBox.height - 2 * t - area.height),
                    KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
}

void KVF_ListGlyph::DrawHierarchicalLines(KVF_Canvas &canvas, KVF_ListGlyphElement *element,
                                          KV_Rectangle<long> r) const {
    const KVF_Coordinate half = IndentationDeltaX / 2;
    const KVF_Coordinate top = static_cast<KVF_Coordinate>(r.y);
    const KVF_Coordinate bottom = static_cast<KVF_Coordinate>(r.y + r.height);
    const KVF_Coordinate middle = (top + bottom) / 2;
    KVF_Coordinate cx = static_cast<KVF_Coordinate>(r.x + r.width) - (HorizontalMargin + half);
    if (element->GetParent() == nullptr) {
        if (element->HasChildren())
            canvas.DrawLine(cx, middle, cx + half, middle);
        return;
    }
    if (element->GetNextSibling()) {
        canvas.DrawLine(cx, top, cx, bottom);
        canvas.DrawLine(cx, middle, cx + half, middle);
    } else {
        // The last child: an L from the top to the middle and on to the right.
        canvas.DrawLine(cx, top, cx, middle);
        canvas.DrawLine(cx, middle, cx + half, middle);
    }
    // Each ancestor below the roots continues its own line through this row while it has later
    // siblings.
    for (KVF_ListGlyphElement *a = element->GetParent(); a->GetParent(); a = a->GetParent()) {
        cx -= IndentationDeltaX;
        if (a->GetNextSibling())
            canvas.DrawLine(cx, top, cx, bottom);
    }
}
