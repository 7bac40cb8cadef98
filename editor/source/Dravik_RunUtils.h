#pragma once
// What the run manager tells the rest of the editor about a case before running it.

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_NoiseModelId.h"

#include "KV_String.h"

class Dravik_Case;
class Dravik_Chunk_FlightProfile;

// Whether the site runs the model and the case holds an operation that the model computes: a flight
// or static profile, or for the gunnery model an attack run, whose aircraft, after the current case's
// substitutions, the model knows.
bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model);

// Whether a profile flown on a track of the type by the aircraft (after the current case's
// substitutions) begins with a static run-up: departures, and interfacility tracks whose first
// airspeed is at most 0.0001 knots, of a Tessam fixed-wing military aircraft with static data or
// an Orvat fixed-wing aircraft.
bool Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackTypeType trackType, const KV_String &aircraft,
                                      double firstAirspeed);
// The same for the profile on its linked track; false without a track.
bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile);
