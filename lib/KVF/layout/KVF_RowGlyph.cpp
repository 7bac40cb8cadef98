#include "KVF_RowGlyph.h"

#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"

#include <algorithm>

KVF_RowGlyph::~KVF_RowGlyph() = default;

KVF_RowGlyph::Flow KVF_RowGlyph::FlowInto(KVF_Coordinate width) const {
    Flow flow;
    const KVF_Coordinate margin = std::max(GetInterglyphMargin(), 0);
    const KVF_Coordinate lineGap = KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
    KVF_Coordinate x = 0, y = 0, lineHeight = 0;
    size_t lineStart = 0;
    std::vector<const KVF_Glyph *> children;
    // Each line's children share its height as the row's justification says.
    const auto endLine = [&] {
        for (size_t i = lineStart; i < flow.Places.size(); ++i) {
            KVF_Rectangle &r = flow.Places[i];
            r.height = std::min(lineHeight, children[i]->GetDesiredSize().Maximum.y);
            const KVF_Coordinate slack = lineHeight - r.height;
            r.y = y + (Justification == RowJustify_Center   ? slack / 2
                       : Justification == RowJustify_Bottom ? slack
                                                            : 0);
        }
        flow.Height = y + lineHeight;
        ++flow.Lines;
    };
    for (const KVF_Glyph *c = FirstChild; c; c = GetNextChild(const_cast<KVF_Glyph *>(c))) {
        const GlyphSizeRequest &r = c->GetDesiredSize();
        children.push_back(c);
        KVF_Coordinate w = std::max(std::min(r.Natural.x, width), r.Minimum.x);
        const KVF_Coordinate gap = x > 0 && w > 0 ? margin : 0;
        if (x > 0 && x + gap + w > width) {
            endLine();
            y += lineHeight + lineGap;
            x = lineHeight = 0;
            lineStart = flow.Places.size();
        }
        if (x == 0 && flow.Lines > 0 && dynamic_cast<const KVF_GlueGlyph *>(c))
            w = 0;
        const KVF_Coordinate at = x > 0 && w > 0 ? x + margin : x;
        flow.Places.emplace_back(at, y, w, r.Natural.y);
        x = at + w;
        if (w > 0)
            lineHeight = std::max(lineHeight, r.Natural.y);
    }
    endLine();
    return flow;
}

void KVF_RowGlyph::UpdateMyDesiredSize() {
    UtilImp_UpdateDesiredSize(Axis::Horizontal, VerticallyStretchable);
    RequestedLines = 1;
    OrdinaryMinimum = DesiredSize.Minimum.x;
    if (!Wrapping || !FirstChild)
        return;
    KVF_Coordinate widest = 0;
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c))
        widest = std::max(widest, c->GetDesiredSize().Minimum.x);
    DesiredSize.Minimum.x = std::min(DesiredSize.Minimum.x, widest);
    // The width of the last layout survives the invalidation that asked for this request.
    const KVF_Coordinate width = BoundingBox.width;
    if (width <= 0 || width >= OrdinaryMinimum)
        return;
    const Flow flow = FlowInto(width);
    if (flow.Lines < 2)
        return;
    RequestedLines = flow.Lines;
    const KVF_Coordinate maximum =
        VerticallyStretchable ? std::max(DesiredSize.Maximum.y, flow.Height) : flow.Height;
    DesiredSize.SetVertical(flow.Height, flow.Height, maximum);
}

void KVF_RowGlyph::AcceptLayout() {
    int32_t lines = 1;
    // A row laid out with no width (in a hidden row of a table) is not shown: it keeps one line.
    if (!Wrapping || BoundingBox.width <= 0 || BoundingBox.width >= OrdinaryMinimum) {
        UtilImp_AcceptLayout(Axis::Horizontal, Justification);
    } else {
        const Flow flow = FlowInto(BoundingBox.width);
        size_t i = 0;
        for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c), ++i)
            LayoutChild(c, flow.Places[i]);
        lines = flow.Lines;
    }
    // A row that took another number of lines than it asked for asks again, for the next layout.
    if (Wrapping && lines != RequestedLines)
        RequestResize();
}
