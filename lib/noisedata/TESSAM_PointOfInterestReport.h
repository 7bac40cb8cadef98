#pragma once
// The plain-text report of one point of interest, as the plotter stores it with a point it has
// analysed: the point's flight, static and total level in the dataset's metric, summary tables of
// its ranked flight and static events, then every event in detail. The point is printed as it
// stands: the caller ranks and totals it (ComputeCalculatedValues) first.

#include "TESSAM_PointOfInterestDataset.h"

#include "KV_String.h"

// Lines ended by line feeds. A value too wide for its summary column shows as asterisks (the cut
// texts, aircraft name, profile and track or pad, show their first characters instead).
KV_String TESSAM_CreatePointOfInterestReport(TESSAM_PointOfInterest point,
                                             TESSAM_PointOfInterestDataset dataset);
