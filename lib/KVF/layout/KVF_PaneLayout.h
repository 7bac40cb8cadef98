#pragma once
// What the adjustable panes share: the size request of glyphs laid out in a line with splitter
// bars between them, the axis helpers that let one routine serve the side-by-side and the stacked
// forms, and the rounding of a fraction of a length to whole pixels.

#include "KVF_Glyph.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

// The length along the axis: x when horizontal, y otherwise; Across gives the other one.
inline KVF_Coordinate &KVF_Along(KVF_Point &p, bool horizontal) {
    return horizontal ? p.x : p.y;
}
inline KVF_Coordinate &KVF_Across(KVF_Point &p, bool horizontal) {
    return horizontal ? p.y : p.x;
}

// The nearest whole number, halves rounded down.
inline KVF_Coordinate KVF_RoundHalfDown(double v) {
    return static_cast<KVF_Coordinate>(std::ceil(v - 0.5));
}

// The request of panes laid out along the axis with `splitters` pixels of bars between them,
// whether the panes are shown or not: along the axis the naturals, minimums and maximums add up,
// the bars added last; across it the largest natural and minimum and the smallest maximum, never
// below the natural. Every sum stops at the unlimited size.
KVF_Glyph::GlyphSizeRequest KVF_PaneLineSizeRequest(std::initializer_list<const KVF_Glyph *> panes,
                                                    bool horizontal, KVF_Coordinate splitters);

// Puts pane in the place of the pane in slot: the old one is deleted, or only removed for the
// caller to keep; the new one (an empty filler when null) is added at the front of the children,
// takes the old one's place as focus child, and the parent is sized and laid out again.
void KVF_ReplacePaneChild(KVF_Glyph &parent, KVF_Glyph *&slot, KVF_Glyph *pane, bool deleteOld);
