#pragma once
// The framework's one distribution routine, shared by rows, columns, tables and grids: it shares a
// length among items along an axis by their natural, minimum and maximum lengths, and places each
// across the axis up to its cross maximum. KVF_AlignmentGlyph::ProcessAcceptLayout hands its
// parallel arrays to it.

#include "KVF_Glyph.h"

#include <vector>

// One item's part in a layout along an axis: what it asks for, and where the layout puts it.
struct KVF_AxisLayoutItem {
    KVF_Coordinate Natural = 0, Minimum = 0, Maximum = 0;
    // The most the item takes across the axis.
    KVF_Coordinate CrossMaximum = 0;
    // Set by the layout: the item's start and length along the axis, and its offset and length
    // across it.
    KVF_Coordinate Position = 0, Length = 0, CrossOffset = 0, CrossLength = 0;
};

// A negative margin is taken as none, in the request and in the layout alike, so that the length
// a glyph asks for is the length its layout fills.
inline KVF_Coordinate KVF_UsableLayoutMargin(KVF_Coordinate margin) {
    return margin > 0 ? margin : 0;
}

// Shares `length` among the items and places them along the axis: what the naturals leave over or
// lack is spread by each item's range to its maximum or minimum, rounded to whole pixels with the
// error given back first ones first, and items with a positive natural length are `margin` apart
// (a margin below 1 leaves no gaps). Across the axis each item gets `crossLength` up to its cross
// maximum, placed by `justification` (0 start, 1 centre, 2 end).
void KVF_ProcessAxisLayout(KVF_Coordinate length, KVF_Coordinate crossLength, int justification,
                           KVF_Coordinate margin, std::vector<KVF_AxisLayoutItem> &items);
