#include "KVF_NullDrawableGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_Canvas.h"

namespace {}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum) {
    DesiredSize.Natural = natural;
    DesiredSize.Minimum = minimum;
    DesiredSize.Maximum = maximum;
    // Marked invalid, so that the first layout takes it.
    DesiredSize.Invalidate();
}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph()
    : KVF_NullDrawableGlyph(KVF_Point(1, 1), KVF_Point(0, 0),
                            KVF_Point(KVF_UnlimitedSize, KVF_UnlimitedSize)) {}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph(KVF_Coordinate n)
    : KVF_NullDrawableGlyph(KVF_Point(n, n), KVF_Point(n, n), KVF_Point(n, n)) {}

KVF_NullDrawableGlyph::KVF_NullDrawableGlyph(KVF_Point size) : KVF_NullDrawableGlyph(size, size, size) {}

KVF_NullDrawableGlyph::~KVF_NullDrawableGlyph() = default;

void KVF_NullDrawableGlyph::UpdateMyDesiredSize() {
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

void KVF_NullDrawableGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), Color.GetColor());
}
