/*
 * Draws the children from the first that reaches into the visible rectangle to the last that
 * starts above its lower edge.
 */
#include "KVF_ColumnGlyph.h"

#include "KVF_Canvas.h"

KVF_ColumnGlyph::~KVF_ColumnGlyph() = default;

void KVF_ColumnGlyph::DrawChildren(KVF_Canvas &canvas) {
    if (!FirstChild)
        return;
    const KVF_Rectangle visible =
        canvas.GetSmallestRectEnclosingClippingRegion(KVF_Canvas::CoordSystem_Client);
    const bool onFocusPath = canvas.IsOnFocusPath();
    KVF_Glyph *c = FirstChild;
    while (c && c->GetBoundingBox().GetY2() <= visible.y)
        c = GetNextChild(c);
    for (; c && c->GetBoundingBox().y < visible.GetY2(); c = GetNextChild(c)) {
        // Only the focus child inherits the focus path; the canvas gets its own state back after
        // the loop.
        canvas.SetOnFocusPath(onFocusPath && c == FocusChild);
        c->Draw(canvas);
    }
    canvas.SetOnFocusPath(onFocusPath);
}
