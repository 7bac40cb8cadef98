#pragma once
// The two boundary lines of a flight profile's dispersion about its track: per profile point the
// flights spread by a width to the left and one to the right of the displaced track, and between
// two points the width changes linearly with the distance along the track. The lines lie in the
// plane coordinates of the track's path; the map pane draws them and the grid writer stores them.
// Also which of a profile's two displacements applies to its track.

#include "Dravik_Chunk_FlightTrack.h"

#include "KVCG_Line.h"

#include <cstdint>
#include <vector>

// Any value but Left is taken as the right side.
enum Dravik_FlightDispersionSideType : int32_t {
    Dravik_FlightDispersionSide_Left = -1,
    Dravik_FlightDispersionSide_Right = 1,
};

// One profile point as the boundary sees it: metres along the track and the two widths.
struct Dravik_FlightDispersionPoint {
    double Distance = 0;
    double LeftWidth = 0;
    double RightWidth = 0;
};

// An Orvat flyover aircraft with two points or more, some width above 0.
bool Dravik_UsesFlightDispersion(bool orvatFlyoverAircraft,
                                 const std::vector<Dravik_FlightDispersionPoint> &points);

// One line of one part along the track's displaced path (the profile's stored displacements),
// two points per straight stretch and up to m + 1 per turn of m steps; an empty line without two
// points, a track with its runway or pad, or a path.
KVCG_Line Dravik_ComputeFlightDispersionBoundaryLine(const Dravik_Chunk_FlightTrack *track, double takeoff,
                                                     double landing,
                                                     const std::vector<Dravik_FlightDispersionPoint> &points,
                                                     int32_t side);

// The take-off displacement except on arrivals, the landing one only on arrivals; 0 without a track.
double Dravik_GetDisplacementToUse_Takeoff(const Dravik_Chunk_FlightTrack *track, double takeoff);
double Dravik_GetDisplacementToUse_Landing(const Dravik_Chunk_FlightTrack *track, double landing);
