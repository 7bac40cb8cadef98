#include "KVF_GlueGlyph.h"

KVF_GlueGlyph::~KVF_GlueGlyph() = default;

void KVF_GlueGlyph::RestoreRequest() {
    if (DesiredSize.Natural.x < 0)
        DesiredSize.Natural.x = ~DesiredSize.Natural.x;
}

KVF_VerticalGlueGlyph::KVF_VerticalGlueGlyph(int32_t natural, int32_t minimum, int32_t maximum) {
    SetSize(natural, minimum, maximum);
}
KVF_VerticalGlueGlyph::~KVF_VerticalGlueGlyph() = default;

void KVF_VerticalGlueGlyph::SetSize(int32_t natural, int32_t minimum, int32_t maximum) {
    DesiredSize.SetHorizontallyRigid(0);
    DesiredSize.SetVertical(natural, minimum, maximum);
}

KVF_HorizontalGlueGlyph::KVF_HorizontalGlueGlyph(int32_t natural, int32_t minimum, int32_t maximum) {
    SetSize(natural, minimum, maximum);
}
KVF_HorizontalGlueGlyph::~KVF_HorizontalGlueGlyph() = default;

void KVF_HorizontalGlueGlyph::SetSize(int32_t natural, int32_t minimum, int32_t maximum) {
    DesiredSize.SetHorizontal(natural, minimum, maximum);
    DesiredSize.SetVerticallyRigid(0);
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
