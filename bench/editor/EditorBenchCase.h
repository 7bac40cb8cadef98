#pragma once
// The generated case of the case editor's interactive benchmarks: eight runways and a number of
// operation chunks in equal shares of flight tracks (three legs from a runway's end), flight
// profiles of ten points flying the track made before them, static pads and points of interest,
// spread over 20 km of the site's plane, each with a name and a long name; or the runways and
// flight tracks alone. Built in the current case (the profiles take their default engines and
// power units from the suite tree's databases).

#include "FlightProfileTestSupport.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor_bench {

constexpr int NumRunways = 8;

// A prefix and a number, as the generated names are made.
inline std::string Numbered(const char *prefix, int64_t n, const char *suffix = "") {
    std::string name(prefix);
    name += std::to_string(n);
    name += suffix;
    return name;
}

// Which kind of operation chunk the i-th generated one is.
enum class OperationKind { Track, Profile, Pad, Point };
inline OperationKind KindOf(int i) {
    return static_cast<OperationKind>(i % 4);
}

// Tracks of three legs from the runways' first ends: straight, a turn, straight again.
inline Dravik_Path TrackPath(int i) {
    Dravik_Path path(3);
    path.SetSegment(0, Dravik_PathSegment(4000.0 + i % 1000, 0));
    path.SetSegment(1, Dravik_PathSegment(1500, 30.0 + i % 150));
    path.SetSegment(2, Dravik_PathSegment(8000, 0));
    return path;
}

// What a generated case holds: every kind of operation in turn, or flight tracks only.
enum class OperationMix { AllKinds, TracksOnly };

// The current case emptied and filled with the runways and `operations` operation chunks.
inline Dravik_Case &GenerateOperationsCase(int operations, OperationMix mix = OperationMix::AllKinds) {
    Dravik_Case &aCase = FreshCurrentCase();
    const KVGIS_CoordinateSystemTransformation toStoreage = Dravik_GetPlaneToStoreageTransformation(aCase);
    std::vector<Dravik_Chunk_Runway *> runways;
    for (int r = 0; r < NumRunways; ++r) {
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
        runway->SetInstanceName(Numbered("R", r).c_str());
        runway->SetLocation_End1(toStoreage.Transform(KV_Point<double>(r * 600.0, 0)));
        runway->SetLocation_End2(toStoreage.Transform(KV_Point<double>(r * 600.0 + 300, 2500)));
        runways.push_back(runway);
    }
    std::vector<Dravik_FlightProfileSegment> points;
    for (int s = 0; s < 10; ++s)
        points.push_back(Point({s * 2000.0, 300.0 + 100.0 * s, 160.0 + s}));
    const Dravik_Chunk_FlightTrack *lastTrack = nullptr;
    for (int i = 0; i < operations; ++i) {
        // Scattered over a 20 km square around the site's reference point.
        const KV_Point<double> at((i * 7919) % 20000 - 10000.0, (i * 104729) % 20000 - 10000.0);
        Dravik_Chunk *chunk = nullptr;
        switch (mix == OperationMix::TracksOnly ? OperationKind::Track : KindOf(i)) {
        case OperationKind::Track: {
            Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
            track->SetRunwayOrPad(runways[size_t(i / 4 + i) % runways.size()]->GetInstanceId());
            track->SetFlightTrackType(i % 8 == 0 ? Dravik_FlightTrackType_Departure
                                                 : Dravik_FlightTrackType_Arrival);
            track->SetPath(TrackPath(i));
            lastTrack = track;
            chunk = track;
            break;
        }
        case OperationKind::Profile:
            chunk = AddProfile(aCase, example::TessamFixedWing, points, lastTrack);
            break;
        case OperationKind::Pad: {
            Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
            pad->SetLocation(toStoreage.Transform(at));
            chunk = pad;
            break;
        }
        case OperationKind::Point: {
            Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
            point->SetLocation(toStoreage.Transform(at));
            point->SetHeight(1.5);
            chunk = point;
            break;
        }
        }
        chunk->SetInstanceName(Numbered("Op", i).c_str());
        chunk->SetLongName(Numbered("Operation ", i, " of the generated case").c_str());
    }
    return aCase;
}

} // namespace editor_bench
