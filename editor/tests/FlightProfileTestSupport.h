#pragma once
// Helpers of the flight profile tests: a fresh current case (the site options, defaults and
// substitutions the profiles consult are the current case's), a runway with a track of a kind,
// profiles with points, and the XML and binary forms a stored case takes.

#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"

#include "KV_Registry.h"

#include <string>
#include <vector>

// Empties the current case and completes it with its required chunks; returns it.
Dravik_Case &FreshCurrentCase();

// A runway from the reference point 0.01 degrees north and a track of the type anchored on it,
// with the path's segments, in the case.
Dravik_Chunk_FlightTrack *AddTrack(Dravik_Case &aCase, Dravik_FlightTrackTypeType type,
                                   const char *name = "T1",
                                   std::initializer_list<Dravik_PathSegment> path = {});

struct PointFields {
    double Distance = 0;
    double Height = 0;
    double Airspeed = 200;
    Dravik_AltitudeReferenceType Reference = Dravik_AltitudeReference_MSL;
};
Dravik_FlightProfileSegment Point(const PointFields &fields);

// A profile of the aircraft, with its default engine and power units and the points, flying the
// track when one is given.
Dravik_Chunk_FlightProfile *AddProfile(Dravik_Case &aCase, const char *aircraft,
                                       const std::vector<Dravik_FlightProfileSegment> &points,
                                       const Dravik_Chunk_FlightTrack *track = nullptr);

// The keys of the folder, sorted.
std::vector<std::string> Keys(const KV_RegistryFolder &folder);

// The example aircraft of the suite tree, one per profile class.
namespace example {
inline constexpr const char *TessamFixedWing = "FX-16";
inline constexpr const char *TessamHelicopter = "HX-60";
inline constexpr const char *TessamCivil = "CJ-700";
inline constexpr const char *Kaldo = "KR-47";
inline constexpr const char *OrvatHelicopter = "RW-20 ORVAT";
inline constexpr const char *OrvatTiltRotor = "TR-22 ORVAT";
inline constexpr const char *OrvatFixedWing = "FW-35 ORVAT";
inline constexpr const char *OrvatVectoredThrust = "VT-08 ORVAT";
inline constexpr const char *Unknown = "NO-SUCH";
} // namespace example
