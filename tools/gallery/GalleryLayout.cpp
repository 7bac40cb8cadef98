/*
 * Makes a fresh drawable glyph on each call, 1 by 1 in size and coloured through a metric.
 */
#include "GalleryLayout.h"

#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"

namespace GalleryLayout {

KVF_Glyph *PlainBackground() {
    auto *background = new KVF_NullDrawableGlyph(KVF_Point(1, 1));
    background->SetColor(KVF_ColorMetric_AppWorkspace);
    return background;
}

} // namespace GalleryLayout
