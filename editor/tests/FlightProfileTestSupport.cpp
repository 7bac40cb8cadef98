/*
 * Builds the data the flight profile tests work on: a reset current case, a runway with a track
 * anchored on it, and profiles with points. Chunks are tied together by instance id, so a track
 * has to be added before a profile that is to fly it.
 */
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_RequiredChunks.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_SeekableStreamSink.h"

#include <algorithm>

namespace {}

Dravik_Case &FreshCurrentCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    // The contents go into the case object that is already current, so the returned reference is
    // not to the local one.
    current.Copy(fresh);
    return current;
}

Dravik_Chunk_FlightTrack *AddTrack(Dravik_Case &aCase, Dravik_FlightTrackTypeType type, const char *name,
                                   std::initializer_list<Dravik_PathSegment> path) {
    Dravik_Chunk *runway = Dravik_AddRunway(aCase);
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetInstanceName(name);
    track->SetRunwayOrPad(runway->GetInstanceId());
    track->SetFlightTrackType(type);
    // Sized up front, since the loop fills it by index; an empty list gives a path of length 0.
    Dravik_Path segments(static_cast<int32_t>(path.size()));
    int32_t i = 0;
    for (const Dravik_PathSegment &segment : path)
        segments.SetSegment(i++, segment);
    track->SetPath(segments);
    return track;
}

Dravik_FlightProfileSegment Point(const PointFields &fields) {
    Dravik_FlightProfileSegment s;
    s.SetDistance(fields.Distance);
    s.SetAltitude(Dravik_Altitude(fields.Height, fields.Reference));
    s.SetAirspeed(fields.Airspeed);
    return s;
}

Dravik_Chunk_FlightProfile *AddProfile(Dravik_Case &aCase, const char *aircraft,
                                       const std::vector<Dravik_FlightProfileSegment> &points,
                                       const Dravik_Chunk_FlightTrack *track) {
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
    profile->SetAircraft(aircraft);
    // Order matters: the engine is looked up from the aircraft, and the power units below from the
    // engine read back from the profile.
    profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, profile->GetEngine()));
    Dravik_Chunk_FlightProfile::SegmentArray segments;
    for (const auto &p : points)
        segments.Append(p);
    profile->SetSegments(segments);
    if (track)
        profile->SetFlightTrack(track->GetInstanceId());
    return profile;
}

std::vector<std::string> Keys(const KV_RegistryFolder &folder) {
    std::vector<std::string> keys;
    for (auto it = folder.GetKeys(); it.IsValid(); it.Increment())
        keys.emplace_back(it.Value().GetCharPtr());
    // Sorted so that expected lists do not depend on the folder's iteration order.
    std::sort(keys.begin(), keys.end());
    return keys;
}
