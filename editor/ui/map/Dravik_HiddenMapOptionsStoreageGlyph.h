#pragma once
// Keeps one point's map label options (which the map edits by dragging labels, not the grid) in
// its grid row, so that saving the rows keeps them. Draws nothing and takes no room. Segment is the
// point's segment type, whose SetMapOptions copies only those options.

#include "KVF_FormRows.h"
#include "KVF_NullDrawableGlyph.h"

template <class Segment> class Dravik_HiddenMapOptionsStoreageGlyph : public KVF_NullDrawableGlyph {
public:
    Dravik_HiddenMapOptionsStoreageGlyph() : KVF_NullDrawableGlyph(0) {}

    // Keeps the segment's map options.
    void SetValue(const Segment &segment) { Storeage.SetMapOptions(segment); }
    // A segment holding the kept options (its other fields are defaults).
    const Segment &GetValue() const { return Storeage; }

private:
    Segment Storeage;
};

// A grid column's kind and field for the kept options: the cell is shown the row's segment, and
// saving copies only the map options back into it.
template <class Segment>
KVF_CustomRow<Dravik_HiddenMapOptionsStoreageGlyph<Segment>> Dravik_MapOptionsCell() {
    return KVF_CustomRow<Dravik_HiddenMapOptionsStoreageGlyph<Segment>>(
        [] { return new Dravik_HiddenMapOptionsStoreageGlyph<Segment>(); });
}
template <class Segment> KVF_RowField<Segment, Segment> Dravik_MapOptionsField() {
    return {[](const Segment &segment) { return segment; },
            [](Segment &segment, const Segment &options) { segment.SetMapOptions(options); }};
}
