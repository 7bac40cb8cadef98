#include "KVF_CharacterSampleGlyph.h"

#include "KVF_Canvas.h"
#include "KVF_Metrics.h"

#include <w32si_codepage.h>

#include <algorithm>

namespace {
// Three times the height of a label: a letter's marks read at a glance.
constexpr int32_t SampleHeightInPoints = 24;

KVR_ConcreteFont SampleFont() {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVR_ConcreteFont(dc.GetDC(), KVR_ConcreteFont::Typeface_LucidaSansUnicode, SampleHeightInPoints, 0,
                            0);
}

bool OnDottedCircle(uint32_t codePoint) {
    return W32SI_HowCharacterShows(codePoint) == W32SI_CharacterShowing::OnDottedCircle;
}

// The size of the sample, the dotted circle under a mark included; false when it cannot be drawn.
bool SampleSize(const KVR_ConcreteFont &font, uint32_t codePoint, KV_Point<int32_t> *size) {
    if (W32SI_HowCharacterShows(codePoint) == W32SI_CharacterShowing::CodeOnly)
        return false;
    KVR_DeviceContext dc = KVF_GetMetricDC();
    KV_Point<int32_t> character, circle;
    if (!font.GetCharacterSize(codePoint, dc.GetDC(), &character))
        return false;
    if (OnDottedCircle(codePoint) && !font.GetCharacterSize(W32SI_DottedCircle, dc.GetDC(), &circle))
        return false;
    *size = {std::max(character.x, circle.x), std::max(character.y, circle.y)};
    return true;
}
} // namespace

KVF_CharacterSampleGlyph::KVF_CharacterSampleGlyph(uint32_t codePoint)
    : CodePoint(codePoint), Font(SampleFont()) {}

KVF_CharacterSampleGlyph::~KVF_CharacterSampleGlyph() = default;

bool KVF_CharacterSampleGlyph::CanShow(uint32_t codePoint) {
    KV_Point<int32_t> size;
    return SampleSize(SampleFont(), codePoint, &size);
}

void KVF_CharacterSampleGlyph::UpdateMyDesiredSize() {
    KV_Point<int32_t> size(0, 0);
    SampleSize(Font, CodePoint, &size);
    DesiredSize.SetHorizontallyRigid(size.x);
    DesiredSize.SetVerticallyRigid(size.y);
}

void KVF_CharacterSampleGlyph::DrawSelf(KVF_Canvas &canvas) {
    canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_DialogBackground));
    canvas.SetFont(Font);
    canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText));
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
    // A mark has no advance of its own: drawn after the circle's advance it sits over the circle.
    KVF_Coordinate x = 0;
    if (OnDottedCircle(CodePoint)) {
        KVR_DeviceContext dc = KVF_GetMetricDC();
        KV_Point<int32_t> circle;
        if (Font.GetCharacterSize(W32SI_DottedCircle, dc.GetDC(), &circle) &&
            canvas.DrawCharacter(W32SI_DottedCircle, 0, 0))
            x = circle.x;
    }
    canvas.DrawCharacter(CodePoint, x, 0);
    canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
}
