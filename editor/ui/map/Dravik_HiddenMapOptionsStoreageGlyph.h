#pragma once
// Keeps one point's map label options (which the map edits by dragging labels, not the grid) in
// its grid row, so that saving the rows keeps them. Draws nothing and takes no room. Segment is the
// point's segment type, whose SetMapOptions copies only those options.

#include "KVF_NullDrawableGlyph.h"

template <class Segment> class Dravik_HiddenMapOptionsStoreageGlyph : public KVF_NullDrawableGlyph {
public:
    explicit Dravik_HiddenMapOptionsStoreageGlyph(const Segment &segment) : KVF_NullDrawableGlyph(0) {
        Storeage.SetMapOptions(segment);
    }

    // Copies the kept options into the segment.
    void CopyMapOptionsTo(Segment &segment) const { segment.SetMapOptions(Storeage); }
    // A segment holding the kept options (its other fields are defaults).
    const Segment &GetSegment() const { return Storeage; }

private:
    Segment Storeage;
};
