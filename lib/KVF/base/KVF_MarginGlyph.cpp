#include "KVF_MarginGlyph.h"

#include <algorithm>

KVF_MarginGlyph::KVF_MarginGlyph(KVF_Glyph *client, uint32_t options)
    : KVF_MarginGlyph(client, DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin, options) {}

KVF_MarginGlyph::KVF_MarginGlyph(KVF_Glyph *client, int32_t margin, uint32_t options)
    : KVF_MarginGlyph(client, margin, margin, margin, margin, options) {}

KVF_MarginGlyph::KVF_MarginGlyph(KVF_Glyph *client, KVF_Point margins, uint32_t options)
    : KVF_MarginGlyph(client, margins.y, margins.y, margins.x, margins.x, options) {}

KVF_MarginGlyph::KVF_MarginGlyph(KVF_Glyph *client, int32_t vertical, int32_t horizontal, uint32_t options)
    : KVF_MarginGlyph(client, vertical, vertical, horizontal, horizontal, options) {}

KVF_MarginGlyph::KVF_MarginGlyph(KVF_Glyph *client, int32_t top, int32_t bottom, int32_t left, int32_t right,
                                 uint32_t options)
    : TopMargin(top), BottomMargin(bottom), LeftMargin(left), RightMargin(right), Options(options) {
    AddChild(client, Position_Beginning);
}

KVF_MarginGlyph::~KVF_MarginGlyph() = default;

void KVF_MarginGlyph::SetTopMargin(int32_t m) {
    TopMargin = m;
    QueueVisualStateUpdate();
}
void KVF_MarginGlyph::SetBottomMargin(int32_t m) {
    BottomMargin = m;
    QueueVisualStateUpdate();
}
void KVF_MarginGlyph::SetLeftMargin(int32_t m) {
    LeftMargin = m;
    QueueVisualStateUpdate();
}
void KVF_MarginGlyph::SetRightMargin(int32_t m) {
    RightMargin = m;
    QueueVisualStateUpdate();
}
void KVF_MarginGlyph::SetVerticalMargin(int32_t m) {
    TopMargin = BottomMargin = m;
    QueueVisualStateUpdate();
}
void KVF_MarginGlyph::SetHorizontalMargin(int32_t m) {
    LeftMargin = RightMargin = m;
    QueueVisualStateUpdate();
}

void KVF_MarginGlyph::UpdateMyDesiredSize() {
    if (!FirstChild)
        return;
    const GlyphSizeRequest &client = FirstChild->GetDesiredSize();
    if (MarginsOmitted()) {
        DesiredSize = client;
        return;
    }
    const KVF_Point d(LeftMargin + RightMargin, TopMargin + BottomMargin);
    DesiredSize.Natural = client.Natural + d;
    DesiredSize.Minimum = client.Minimum + d;
    DesiredSize.Maximum = client.Maximum + d;
}

void KVF_MarginGlyph::AcceptLayout() {
    if (MarginsOmitted()) {
        LayoutChild(FirstChild, KVF_Point(0, 0), KVF_Point(BoundingBox.width, BoundingBox.height));
        return;
    }
    const KVF_Point extent(std::max(BoundingBox.width - LeftMargin - RightMargin, 0),
                           std::max(BoundingBox.height - TopMargin - BottomMargin, 0));
    LayoutChild(FirstChild, KVF_Point(LeftMargin, TopMargin), extent);
}
