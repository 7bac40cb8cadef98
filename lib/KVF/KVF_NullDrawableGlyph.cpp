#include "KVF_NullDrawableGlyph.h"

#include "KVF_Canvas.h"

namespace {
constexpr int32_t FreeMaximum = 0x20000000;
}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph() {
    DesiredSize.SetHorizontal(1, 0, FreeMaximum);
    DesiredSize.SetVertical(1, 0, FreeMaximum);
    DesiredSize.Invalidate();
}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph(int32_t n) : KVF_NullDrawableGlyph(KVF_Point(n, n)) {}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph(KVF_Point size) {
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
    DesiredSize.Invalidate();
}

void KVF_NullDrawableGlyph::UpdateMyDesiredSize() {
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

void KVF_NullDrawableGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), Color.GetColor());
}
