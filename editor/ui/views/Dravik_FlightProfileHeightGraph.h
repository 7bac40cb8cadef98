#pragma once
// The height graph of a flight profile: a modal dialog with a chart of each point's height above
// ground against its distance along the track, the ground drawn at height zero. The chart lives
// in a small document shown by a document display, which can print and export it. The ranges
// shown are worked out apart from the dialog, in the case's display units.

#include "KV_String.h"

#include <vector>

class Dravik_Chunk_FlightProfile;

struct Dravik_FlightProfileHeightGraphData {
    // Per point, in segment order: distance along the track and height above ground.
    std::vector<double> Distances;
    std::vector<double> Heights;
    KV_String DistanceTitle;
    KV_String HeightTitle;
    // The distance range is 0 to DistanceMax, at least 1; a departure, arrival or interfacility
    // profile whose last point lies far out is cut to 1.2 times the second-to-last point's distance.
    double DistanceMax = 1;
    // From the lowest point (at most 0) to the next multiple of 1000 at or above the highest (at
    // least 1000).
    double HeightMin = 0;
    double HeightMax = 1000;
};

Dravik_FlightProfileHeightGraphData
Dravik_ComputeFlightProfileHeightGraphData(const Dravik_Chunk_FlightProfile &profile);

// Returns when the dialog is closed; a profile of fewer than two points gets a message instead.
// Changes nothing in the case.
void Dravik_ShowFlightProfileHeightGraphDialogBox(const Dravik_Chunk_FlightProfile *flightProfile);
