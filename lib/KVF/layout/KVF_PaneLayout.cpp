#include "KVF_PaneLayout.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_NullDrawableGlyph.h"

#include <algorithm>

namespace {

KVF_Coordinate SaturatedSum(KVF_Coordinate a, KVF_Coordinate b) {
    return static_cast<KVF_Coordinate>(std::min<int64_t>(int64_t(a) + b, KVF_UnlimitedSize));
}
} // namespace

KVF_Glyph::GlyphSizeRequest KVF_PaneLineSizeRequest(std::initializer_list<const KVF_Glyph *> panes,
                                                    bool horizontal, KVF_Coordinate splitters) {
    const bool h = horizontal;
    KVF_Glyph::GlyphSizeRequest r;
    r.Natural = r.Minimum = r.Maximum = KVF_Point(0, 0);
    KVF_Across(r.Maximum, h) = KVF_UnlimitedSize;
    for (const KVF_Glyph *pane : panes) {
        const KVF_Glyph::GlyphSizeRequest &c = pane->GetDesiredSize();
        KVF_Point natural = c.GetNatural(), minimum = c.GetMinimum(), maximum = c.GetMaximum();
        KVF_Along(r.Natural, h) = SaturatedSum(KVF_Along(r.Natural, h), KVF_Along(natural, h));
        KVF_Along(r.Minimum, h) = SaturatedSum(KVF_Along(r.Minimum, h), KVF_Along(minimum, h));
        KVF_Along(r.Maximum, h) = SaturatedSum(KVF_Along(r.Maximum, h), KVF_Along(maximum, h));
        KVF_Across(r.Natural, h) = std::max(KVF_Across(r.Natural, h), KVF_Across(natural, h));
        KVF_Across(r.Minimum, h) = std::max(KVF_Across(r.Minimum, h), KVF_Across(minimum, h));
        KVF_Across(r.Maximum, h) = std::min(KVF_Across(r.Maximum, h), KVF_Across(maximum, h));
    }
    KVF_Along(r.Natural, h) = SaturatedSum(KVF_Along(r.Natural, h), splitters);
    KVF_Along(r.Minimum, h) = SaturatedSum(KVF_Along(r.Minimum, h), splitters);
    KVF_Along(r.Maximum, h) = SaturatedSum(KVF_Along(r.Maximum, h), splitters);
    KVF_Across(r.Maximum, h) = std::max(KVF_Across(r.Maximum, h), KVF_Across(r.Natural, h));
    return r;
}

void KVF_ReplacePaneChild(KVF_Glyph &parent, KVF_Glyph *&slot, KVF_Glyph *pane, bool deleteOld) {
    if (!pane)
        pane = new KVF_NullDrawableGlyph;
    KVF_Glyph *old = slot;
    const bool wasFocusChild = old && parent.GetFocusChild() == old;
    if (old) {
        if (deleteOld)
            parent.DeleteChild(old);
        else
            parent.RemoveChild(old);
    }
    parent.AddChild(pane, KVF_Glyph::Position_Beginning);
    slot = pane;
    if (wasFocusChild)
        parent.SetFocusChild(pane);
    parent.UpdateDesiredSize();
    {
        KVF_LayoutFlushBlocker blocker;
        parent.AcceptLayout();
    }
    pane->QueueVisualStateUpdate();
}
