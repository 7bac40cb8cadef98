/*
 * Checks a flight profile before its height graph is shown: a null pointer is reported as a failed
 * assertion, and a profile with too few segments is answered with an information box.
 */
#include "Dravik_FlightProfileHeightGraph.h"

#include "Dravik_Chunk_FlightProfile.h"

#include "KVF_MessageDialogBox.h"
#include "KV_Assert.h"
#include "KV_ToString.h"

namespace {
const char *const SourceFile = "editor/source/Dravik_FlightProfileHeightGraph";
constexpr int32_t MinNumPoints = 2;
} // namespace

void Dravik_ShowFlightProfileHeightGraphDialogBox(const Dravik_Chunk_FlightProfile *flightProfile) {
    if (!flightProfile) {
        KV_AssertFailed("FlightProfile", SourceFile);
        // Leaves before the profile is dereferenced below.
        return;
    }
    const KV_String name = flightProfile->GetInstanceName();
    const int32_t n = flightProfile->GetSegments().GetNumElements();
    // The count is of segments, so a profile with 1 is refused with "has 1 segment(s)" in the
    // text, while one with 2 passes.
    if (n < MinNumPoints) {
        KVF_MessageDialogBox box("Flight profile " + name + " has " + KV_ToString(n) +
                                     " segment(s).  In order to display a flight profile height graph, the "
                                     "flight profile must have at least " +
                                     KV_ToString(MinNumPoints) + " segments.",
                                 "Cannot Display Height Graph",
                                 KVF_SimpleMessageDialogBox::PredefinedBitmap_Information,
                                 KVF_MessageDialogBox::SelectedButton_OK, false);
        box.Run();
        return;
    }
}
