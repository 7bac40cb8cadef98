#include "GalleryLayout.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"

namespace GalleryLayout {

KVF_Coordinate Gap() {
    return KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
}

KVF_Glyph *Spaced(KVF_Glyph *g) {
    return new KVF_MarginGlyph(g, Gap(), 0);
}

KVF_Glyph *Rigid(KVF_Glyph *g) {
    using DSM = KVF_DesiredSizeModificationGlyph;
    return new DSM(g, DSM::MaximumWidthIsNatural | DSM::MaximumHeightIsNatural);
}

KVF_Glyph *Labelled(const char *label, KVF_Glyph *control) {
    return Rigid(
        new KVF_StoredTextClientLabelGlyph(control, label, KVF_ClientLabelGlyph::LabelPosition_LeftCentered));
}

KVF_Glyph *LabelledAbove(const char *label, KVF_Glyph *control) {
    return Rigid(new KVF_StoredTextClientLabelGlyph(control, label,
                                                    KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

KVF_Glyph *Group(const char *caption, KVF_Glyph *content) {
    return Spaced(new KVF_BorderGlyph(content, caption, KVF_BorderGlyph::LabelPosition_TopLeft,
                                      KVF_GetSizeMetric(KVF_SizeMetric_Space6), KVF_Canvas::Border_Etched,
                                      0));
}

KVF_ColumnGlyph *Column() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->SetInterglyphMargin(Gap());
    return column;
}

KVF_RowGlyph *Row(KVF_RowGlyph::JustificationType justify) {
    auto *row = new KVF_RowGlyph(justify);
    row->SetInterglyphMargin(Gap());
    return row;
}

KVF_Glyph *PlainBackground() {
    auto *background = new KVF_NullDrawableGlyph(KVF_Point(1, 1));
    background->SetColor(KVF_ColorMetric_AppWorkspace);
    return background;
}

} // namespace GalleryLayout
