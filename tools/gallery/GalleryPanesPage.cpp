// The gallery's panes page: a side-by-side adjustable pane whose first pane is a stacked one and
// whose second is a dual pane, its content a column of LED bars at empty, half and full.

#include "GalleryApplication.h"

#include "KVF_AdjustablePaneGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DualAdjustablePaneGlyph.h"
#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"

namespace {

KVF_Glyph *Filler(KVF_ColorMetricType metric) {
    auto *filler = new KVF_NullDrawableGlyph;
    filler->SetColor(metric);
    return filler;
}

KVF_Glyph *Bars() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    for (double value : {0.0, 0.5, 1.0}) {
        auto *bar = new KVF_LEDBarGraphGlyph;
        bar->SetDisplayedValue(value);
        column->AddChild(new KVF_MarginGlyph(bar, KVF_GetSizeMetric(KVF_SizeMetric_Space8).x, 0));
    }
    return column;
}

} // namespace

KVF_Glyph *GalleryPanesPage() {
    auto *stacked = new KVF_VerticalAdjustablePaneGlyph(Filler(KVF_ColorMetric_WindowBackground),
                                                        Filler(KVF_ColorMetric_ShadedWindowBackground), 0.4);
    auto *dual = new KVF_HorizontalDualAdjustablePaneGlyph(Filler(KVF_ColorMetric_TooltipBackground), Bars(),
                                                           Filler(KVF_ColorMetric_WindowBackground), 100, 80);
    return new KVF_HorizontalAdjustablePaneGlyph(stacked, dual, 0.3);
}
