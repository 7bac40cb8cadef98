/*
 * Supplies the symbols for a training route's label texts and the numbers that name its points,
 * and passes the route on to the shared grid. The functions keep no state.
 */
#include "Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph.h"

#include "Dravik_StringSymbolReplacers.h"

#include "KV_ToString.h"

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_MilitaryTrainingRoutePointLabelTraits::Symbols() {
    return Dravik_StringSymbolReplacers_MilitaryTrainingRouteSegmentContext::GetSymbolInfoIterator();
}

KV_String Dravik_MilitaryTrainingRoutePointLabelTraits::PointName(int32_t row) {
    // Rows count from zero and names from one, so row 9 is "10".
    return KV_ToString(row + 1, KV_String());
}

// The destructors are defaulted here and not in the header, so they are generated once, in this
// source.
Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph::
    ~Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph() = default;
Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph::
    ~Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph() = default;
Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelLocation::
    ~Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelLocation() = default;
Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelText::
    ~Dravik_StandardGridColumn_MTRSegmentPointOptions_LabelText() = default;

Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph::Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph(
    Dravik_Chunk_MilitaryTrainingRoute *route)
    : PointOptionsGridGlyph(route) {}

Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph::
    ~Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph() = default;
