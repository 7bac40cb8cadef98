/*
 * Supplies what the flight profile's point label editor must look up: the symbols its label texts
 * may use, the letter that names a row, and whether the rows follow the segments. The functions
 * are static and keep no state, so each answer depends on the arguments and the current data.
 */
#include "Dravik_FlightProfilePointOptionsEditingGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_StringSymbolReplacers.h"

#include "KV_SequenceNameGenerator.h"

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> Dravik_FlightProfilePointLabelTraits::Symbols() {
    return Dravik_StringSymbolReplacers_FlightProfileSegmentContext::GetSymbolInfoIterator();
}

KV_String Dravik_FlightProfilePointLabelTraits::PointName(int32_t row) {
    return KV_GetLowercaseLetterSequence().GenerateName(row);
}

bool Dravik_FlightProfilePointLabelTraits::RowsInSegmentOrder(const Owner *profile) {
    Dravik_Case *aCase = profile ? profile->GetContainingCase() : nullptr;
    const Dravik_Chunk_FlightTrack *track =
        aCase ? Dravik_GetFlightTrack(profile->GetFlightTrack(), *aCase) : nullptr;
    // A null profile, a profile in no case and a track that is not found each leave the track null
    // and give true. Segment order is thus the fallback, and only a found inbound track reverses
    // the rows.
    return !(track && Dravik_PlaneInbound(track->GetFlightTrackType()));
}

Dravik_ProfilePointOptions_LabelLocations_EditingGlyph::
    ~Dravik_ProfilePointOptions_LabelLocations_EditingGlyph() = default;
Dravik_ProfilePointOptions_LabelText_EditingGlyph::~Dravik_ProfilePointOptions_LabelText_EditingGlyph() =
    default;
Dravik_StandardGridColumn_ProfilePointOptions_LabelLocation::
    ~Dravik_StandardGridColumn_ProfilePointOptions_LabelLocation() = default;
Dravik_StandardGridColumn_ProfilePointOptions_LabelText::
    ~Dravik_StandardGridColumn_ProfilePointOptions_LabelText() = default;

Dravik_FlightProfilePointOptionsEditingGlyph::Dravik_FlightProfilePointOptionsEditingGlyph(
    Dravik_Chunk_FlightProfile *profile)
    : PointOptionsGridGlyph(profile) {}

Dravik_FlightProfilePointOptionsEditingGlyph::~Dravik_FlightProfilePointOptionsEditingGlyph() = default;
