/*
 * Each helper adds one chunk with a fresh unique id to the current case, fills it in and returns a
 * pointer to it, so a current case must be in place before the first call. Chunks refer to one
 * another by instance id: an area or route is made before its training profile, and a target
 * before its attack run. Positions pass through StorageOfPlane before they are stored.
 */
#pragma once
// Small cases of the airspace and gunnery objects, made in plane metres around the reference
// point of the current case.

#include "MapPixelTestSupport.h"

#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"

#include <initializer_list>

namespace airspace_test {

using map_pixels::StorageOfPlane;

// The points are stored in the order given and no closing point is added; a caller wanting a
// closed outline repeats the first point, as the square does with five points for four corners.
inline Dravik_Chunk_MilitaryOperatingArea *AddArea(const char *name,
                                                   std::initializer_list<KV_Point<double>> planePoints) {
    // The cast is unchecked, so the type id and the class must be changed together.
    auto *area = static_cast<Dravik_Chunk_MilitaryOperatingArea *>(Dravik_GetCurrentCase()->AddChunk(
        Dravik_GetMilitaryOperatingAreaChunkTypeId(), KV_UID::GenerateUnique()));
    area->SetInstanceName(name);
    KV_Array<KV_Point<double>> points(int32_t(planePoints.size()));
    int32_t i = 0;
    for (const KV_Point<double> &p : planePoints)
        points[i++] = StorageOfPlane(p);
    area->SetPoints(points);
    return area;
}

// The square of half-side 3,000 m around the reference point, stored closed.
inline Dravik_Chunk_MilitaryOperatingArea *AddSquareArea() {
    using P = KV_Point<double>;
    return AddArea("MOA Square",
                   {P(-3000, -3000), P(3000, -3000), P(3000, 3000), P(-3000, 3000), P(-3000, -3000)});
}

// The same half-width goes to both sides of every segment: the default 1000 makes a corridor 2000
// across.
inline Dravik_Chunk_MilitaryTrainingRoute *
AddRoute(const char *name, std::initializer_list<KV_Point<double>> planePoints, double halfWidth = 1000) {
    auto *route = static_cast<Dravik_Chunk_MilitaryTrainingRoute *>(Dravik_GetCurrentCase()->AddChunk(
        Dravik_GetMilitaryTrainingRouteChunkTypeId(), KV_UID::GenerateUnique()));
    route->SetInstanceName(name);
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(int32_t(planePoints.size()));
    int32_t i = 0;
    for (const KV_Point<double> &p : planePoints) {
        // A reference, so that the setters fill the array's own element and not a copy.
        Dravik_MilitaryTrainingRouteSegment &s = segments[i++];
        s.SetLocation(StorageOfPlane(p));
        s.SetLeftWidth(halfWidth);
        s.SetRightWidth(halfWidth);
        s.SetTurnRadius(0);
    }
    route->SetSegments(segments);
    return route;
}

inline Dravik_Chunk_TrainingProfile *AddTrainingProfile(const KV_UID &areaOrRoute) {
    auto *profile = static_cast<Dravik_Chunk_TrainingProfile *>(
        Dravik_GetCurrentCase()->AddChunk(Dravik_GetTrainingProfileChunkTypeId(), KV_UID::GenerateUnique()));
    profile->SetInstanceName("Profile");
    profile->SetAreaOrRoute(areaOrRoute);
    return profile;
}

inline Dravik_Chunk_Target *AddTarget(const KV_Point<double> &plane) {
    auto *target = static_cast<Dravik_Chunk_Target *>(
        Dravik_GetCurrentCase()->AddChunk(Dravik_GetTargetChunkTypeId(), KV_UID::GenerateUnique()));
    target->SetInstanceName("T1");
    target->SetLocation(StorageOfPlane(plane));
    return target;
}

// An attack run from the east onto the target: the figure lies west of it, the firing volume
// between 1,000 and 3,000 m, 10 degrees to each side.
inline Dravik_Chunk_AttackRun *AddAttackRun(const KV_UID &target) {
    auto *run = static_cast<Dravik_Chunk_AttackRun *>(
        Dravik_GetCurrentCase()->AddChunk(Dravik_GetAttackRunChunkTypeId(), KV_UID::GenerateUnique()));
    run->SetInstanceName("Run");
    run->SetTarget(target);
    // Heading 90 puts the run-in on bearing 270 from the target: with the target at (0, 0), the
    // nominal range of 2000 falls at (-2000, 0), and the offsets of 10 put the side edges on
    // bearings 260 and 280.
    run->SetNominalHeading(90);
    run->SetLeftOffset(10);
    run->SetRightOffset(10);
    run->SetStartFireRange(3000);
    run->SetNominalRange(2000);
    run->SetCeaseFireRange(1000);
    return run;
}

} // namespace airspace_test
