#pragma once
// The tests that decide which operations take part in a run: whether a model has operations of its
// own to compute in the case, whether a flight profile begins with a static run-up, and whether a
// profile or a static segment has operations at all. The run manager and the chunks' own checks
// both ask them; they read the aircraft data after the current case's substitutions.

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_NoiseModelId.h"

#include "KV_String.h"

#include <cstdint>

class Dravik_Case;
class Dravik_Chunk_FlightProfile;
class Dravik_Chunk_StaticProfile;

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
// The same for the profile on its linked track, with the airspeed of its first point (0 without
// points); false without a track.
bool Dravik_FirstSegmentIsStaticRunup(const Dravik_Chunk_FlightProfile *profile);

// Whether the case's site counts evening operations (three daily periods).
bool Dravik_ConsiderEveningOperations(Dravik_Case &aCase);
// Whether a flight profile has operations: day or night above 0, or evening above 0 where evening
// operations count.
bool Dravik_RunFlightProfile(const Dravik_Chunk_FlightProfile *profile);
// Whether a static profile of a Tessam or Orvat static aircraft has a segment with operations and
// a duration above 0.
bool Dravik_RunStaticProfile(const Dravik_Chunk_StaticProfile *profile);
// The same test for one segment, by its index.
bool Dravik_RunStaticProfileSegment(const Dravik_Chunk_StaticProfile *profile, int32_t SegmentIndex);
