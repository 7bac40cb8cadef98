#include "KVF_LEDBarGraphGlyph.h"

#include "KVF_Metrics.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVF/KVF_LEDBarGraphGlyph";

// The width of a row of n lamps.
KVF_Coordinate RowWidth(int32_t n, KVF_Coordinate lamp, KVF_Coordinate spacing) {
    return n * lamp + (n - 1) * spacing;
}

} // namespace

KVF_LEDBarGraphGlyph::KVF_LEDBarGraphGlyph() {
    SetOptions(StandardOptionsSet_Standard);
}

KVF_LEDBarGraphGlyph::~KVF_LEDBarGraphGlyph() = default;

void KVF_LEDBarGraphGlyph::SetOptions(StandardOptionsSetType options) {
    if (options != StandardOptionsSet_Standard)
        return;
    DesiredNumLEDs = 40;
    MinimumNumLEDs = 10;
    BackgroundColor = KVF_GetColorMetric(KVF_ColorMetric_3DShadow);
    UnilluminatedLEDColor = KVF_GetColorMetric(KVF_ColorMetric_3DDarkShadow);
    IlluminatedLEDColor = KVR_Color(0, 255, 0);
    LEDSize =
        KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space6).x, KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
    InterLEDSpacing = KVF_GetSizeMetric(KVF_SizeMetric_Space2).x;
    MinimumLEDBarMargin = KVF_GetSizeMetric(KVF_SizeMetric_Space2);
    Border = KVF_Canvas::Border_Sunken;
}

void KVF_LEDBarGraphGlyph::SetDisplayedValue(double value) {
    DisplayedValue = value;
    QueueVisualStateUpdate();
}

void KVF_LEDBarGraphGlyph::UpdateMyDesiredSize() {
    const KVF_Point b = KVF_Canvas::GetBorderThickness(Border);
    const KVF_Point &m = MinimumLEDBarMargin;
    const KVF_Coordinate frame = 2 * (m.x + b.x);
    DesiredSize.SetVerticallyRigid(2 * (b.y + m.y) + LEDSize.y);
    const KVF_Coordinate natural = RowWidth(DesiredNumLEDs, LEDSize.x, InterLEDSpacing) + frame;
    DesiredSize.SetHorizontal(natural, RowWidth(MinimumNumLEDs, LEDSize.x, InterLEDSpacing) + frame, natural);
    DesiredSize.MakeHorizontallyStretchable();
}

void KVF_LEDBarGraphGlyph::DrawSelf(KVF_Canvas &canvas) {
    KVF_Rectangle r = GetBorderRect();
    canvas.DrawBorder(r, Border, 0);
    const KVF_Point b = KVF_Canvas::GetBorderThickness(Border);
    r = KVF_Rectangle(r.x + b.x, r.y + b.y, r.width - 2 * b.x, r.height - 2 * b.y);
    canvas.Fill(r, BackgroundColor);
    const KVF_Point &m = MinimumLEDBarMargin;
    r = KVF_Rectangle(r.x + m.x, r.y + m.y, r.width - 2 * m.x, r.height - 2 * m.y);
    const KVF_Coordinate g = InterLEDSpacing, lamp = LEDSize.x;
    // No lamp in a bar too narrow for one (a negative width counts as none).
    const int32_t n = std::max(0, (r.width + g) / std::max(1, lamp + g));
    if (n == 0)
        return;
    const KVF_Coordinate used = RowWidth(n, lamp, g);
    if (used < r.width) {
        // Centred, the odd pixel on the right.
        r.x += (r.width - used) / 2;
        r.width = used;
    }
    KV_AssertText(r.width == used, "R.Extent.X == UsedWidth", SourceFile);
    // The nearest whole number, halves rounded down; kept as a double so that any value compares.
    const double lit = std::ceil(n * DisplayedValue - 0.5);
    if (!IsEnabled())
        return;
    for (int32_t i = 0; i < n; ++i)
        canvas.Fill(KVF_Rectangle(r.x + i * (lamp + g), r.y, lamp, LEDSize.y),
                    i < lit ? IlluminatedLEDColor : UnilluminatedLEDColor);
}
