#include "KVF_GlueGlyph.h"

KVF_GlueGlyph::~KVF_GlueGlyph() = default;

void KVF_GlueGlyph::RestoreRequest() {
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

KVF_LinearGlueGlyph::KVF_LinearGlueGlyph(Axis axis, int32_t natural, int32_t minimum, int32_t maximum)
    : GlueAxis(axis) {
    SetSize(natural, minimum, maximum);
}
KVF_LinearGlueGlyph::~KVF_LinearGlueGlyph() = default;
KVF_VerticalGlueGlyph::~KVF_VerticalGlueGlyph() = default;
KVF_HorizontalGlueGlyph::~KVF_HorizontalGlueGlyph() = default;

void KVF_LinearGlueGlyph::SetSize(int32_t natural, int32_t minimum, int32_t maximum) {
    if (GlueAxis == Axis::Horizontal) {
        DesiredSize.SetHorizontal(natural, minimum, maximum);
        DesiredSize.SetVerticallyRigid(0);
    } else {
        DesiredSize.SetHorizontallyRigid(0);
        DesiredSize.SetVertical(natural, minimum, maximum);
    }
}

KVF_TwoDimensionalGlueGlyph::KVF_TwoDimensionalGlueGlyph(KVF_Point natural, KVF_Point minimum,
                                                         KVF_Point maximum) {
    SetSize(natural, minimum, maximum);
}
KVF_TwoDimensionalGlueGlyph::~KVF_TwoDimensionalGlueGlyph() = default;

void KVF_TwoDimensionalGlueGlyph::SetSize(KVF_Point natural, KVF_Point minimum, KVF_Point maximum) {
    DesiredSize.Natural = natural;
    DesiredSize.Minimum = minimum;
    DesiredSize.Maximum = maximum;
}
