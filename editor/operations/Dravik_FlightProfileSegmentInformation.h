#pragma once
// The figures of the leg an aircraft flies from one flight profile point to the next: how long it
// takes at the mean of the two airspeeds, the climb rate and the climb angle between the two
// heights above sea level, each as a number and as the text tables show. Legs run in the order of
// flight, from the last point to the first on an arrival; the last point flown has no leg.

#include "Dravik_FlightProfileSegment.h"

#include "KV_String.h"
#include "KV_Vector.h"

class Dravik_Case;

struct Dravik_FlightProfileSegmentInformation {
    // A number below NotAvailableLimit stands for no figure (no leg, or one that cannot be
    // timed); its text is then empty.
    static constexpr double NotAvailable = -9.9e29;
    static constexpr double NotAvailableLimit = -9e29;

    // Seconds.
    double SegmentDuration = 0.0;
    // Metres per second, positive when climbing.
    double ClimbRate = 0.0;
    // Degrees, positive when climbing.
    double ClimbAngle = 0.0;
    // Whole seconds, an exact half rounding down.
    KV_String SegmentDurationText;
    // Feet per minute to the nearest hundred, an exact half rounding down.
    KV_String ClimbRateText;
    // Degrees with one decimal.
    KV_String ClimbAngleText;
};

// One record per segment. AGL heights stand on the elevation of the case's reference point; the
// case may be null, and AGL heights are then taken as they are.
KV_Vector<Dravik_FlightProfileSegmentInformation>
Dravik_ComputeFlightProfileSegmentInformation(const KV_Vector<Dravik_FlightProfileSegment> &segments,
                                              bool arrival, Dravik_Case *aCase);
