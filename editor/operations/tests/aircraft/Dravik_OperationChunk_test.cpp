// A case holding the operation types of points, radials and arcs, avoidance areas and attack runs
// with values away from their defaults, beside runways, pads, tracks and profiles and the setting
// chunks: the case file round-trips byte for byte in XML and binary with equal checksums, and the
// XML validates against the registry's DTD.

#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "OperationsAircraftSupport.h"
#include "OperationsTestSupport.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

namespace {
constexpr uint32_t AllModels = Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel |
                               Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat |
                               Dravik_NoiseModelId_Brisan;

void AddAirfield(Dravik_Case &aCase) {
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(aCase);
    runway->SetInstanceName("09L");
    runway->SetWidth(45.5);
    Dravik_AddVTOLPad(aCase)->SetElevation_Manual(12.5);
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
    track->SetRunwayOrPad(runway->GetInstanceId());
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
    profile->SetFlightTrack(track->GetInstanceId());
    profile->SetAircraft("KR-47");
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    Dravik_Chunk_StaticProfile *runUp = Dravik_AddStaticProfile(aCase);
    runUp->SetStaticPad(pad->GetInstanceId());
    runUp->SetHeading(45.5);
}

void AddPointsAndFigures(Dravik_Case &aCase) {
    Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetLocation(KV_Point<double>(-89.99, 40.02));
    poi->SetHeight(4.5);
    poi->SetNoiseReduction_WindowsOpen(18);
    poi->SetNoiseReduction_WindowsClosed(33);
    Dravik_Chunk_NavAid *aid = Dravik_AddNavAid(aCase);
    aid->SetInstanceName("VOR");
    aid->SetLocation(KV_Point<double>(-90.05, 39.97));
    Dravik_AddWaypoint(aCase)->SetLocation(KV_Point<double>(-90.1, 40.1));
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetNavAid(aid->GetInstanceId());
    radial->SetHeading(211.5);
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    arc->SetNavAid(aid->GetInstanceId());
    arc->SetAngle(120.0);
    arc->SetRadius(9260.0);
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
    area->SetRadius(2000.0);
    area->SetCeiling(Dravik_Altitude(600.0, Dravik_AltitudeReference_MSL));
}

void AddGunnery(Dravik_Case &aCase) {
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetHeight(3.0);
    Dravik_Chunk_AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetTarget(target->GetInstanceId());
    run->SetAircraft("GX-20 STRAFER");
    run->SetMunition("CANNON B");
    run->SetNominalHeading(75.0);
    run->SetPercentOfOperations_Night(12.0);
    run->SetNumberOfRoundsFiredPerYear(4200);
}
} // namespace

TEST(OperationChunks, ACaseOfEveryKindOfOperationRoundTripsByteForByte) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallOperationsAircraft();
    Dravik_Case &built = CurrentOperationsCase(AllModels, 3);
    Dravik_Chunk_Site *site = Dravik_GetSite(built);
    site->SetMagneticDeclination(-3.5);
    site->SetReferencePointElevation(150.0);
    AddAirfield(built);
    AddPointsAndFigures(built);
    AddGunnery(built);
    Dravik_Case loaded;
    OperationsTest::ExpectRoundTripByteForByte(built, loaded);
    const Dravik_Chunk_AttackRun *run =
        Dravik_GetAttackRun(Dravik_GetDefaultAttackRunInstanceId(loaded), loaded);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetNumberOfRoundsFiredPerYear(), 4200);
    EXPECT_FALSE(run->GetTarget().IsNull());
}
