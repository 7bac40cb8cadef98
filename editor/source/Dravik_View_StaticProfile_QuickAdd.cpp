// The add of the static profile grid: one new segment, a copy of the one before the insertion
// point (a default segment at the top).

#include "Dravik_Case.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_View_StaticProfile.h"

KV_String Dravik_ControlGridGlyph_StaticProfile::AddItems(int32_t &insertionIndex, const KV_String &,
                                                          bool &nothingAdded) {
    Dravik_Chunk_StaticProfile *profile = Profile();
    if (!profile) {
        // Nothing to add to: the grid then looks for no new row.
        nothingAdded = true;
        return KV_String();
    }
    KV_Array<Dravik_StaticProfileSegment> segments = profile->GetSegments();
    const int32_t count = segments.GetLength();
    const int32_t index = insertionIndex < 0 ? 0 : insertionIndex > count ? count : insertionIndex;
    const Dravik_StaticProfileSegment segment =
        index > 0 ? segments[index - 1] : Dravik_StaticProfileSegment();
    segments.InsertElement(index, count, 1);
    segments[index] = segment;
    profile->SetSegments(segments);
    return KV_String();
}

KV_String Dravik_ControlGridGlyph_StaticProfile::GetQuickAddHints() const {
    return KV_String();
}
