// Writes the example case that runcase and the demo run (examples/case/): the airfield of the
// airfield example (its runway, departure with a start-of-roll run-up, arrival, run-up pad and the
// TX-38 and FX-16 profiles, read through the case library's operations-file import from the
// airfield deck example-airfield.ops beside this file), an operating area and a training route
// with airspace profiles of the route model's aircraft, three points of interest, a receiver grid
// over both, DNL with contours from 55 to 75 dB, and two scenarios: the baseline, all of whose
// operations fly by day, and "Night", which flies the same operations at night. Every profile
// carries its count both by day and by night, and each scenario scales away the other half. The
// FX-16's run-up on the pad runs at the powers its deck states, 95 and 80 %NC, interpolated in the
// static noise data (VARIABLE), as the airfield example's own deck gives them: the data's one fixed
// setting is its afterburner. The case is written in the XML case format.
//
// Usage: dravik-make-example-case AIRFIELD_DECK OUTPUT_CASE
// The case library finds the aircraft data in the suite's folders beside the one that holds the
// running program, so it runs from a copy inside the suite tree (as the sample case's writer).

#include "CaseWriterText.h"
#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_RequiredChunks.h"

#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_UnitFactors.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

double Feet(double feet) {
    return feet / KV_FeetPerMeter;
}

Dravik_Altitude AboveGround(double feet) {
    return Dravik_Altitude(Feet(feet), Dravik_AltitudeReference_AGL);
}

// Operations both by day and by night, so that each scenario keeps one half.
template <class Chunk> void DayAndNight(Chunk *chunk, double count) {
    chunk->SetNumOperations_Day(count);
    chunk->SetNumOperations_Evening(0);
    chunk->SetNumOperations_Night(count);
}

void FlyDayAndNight(Dravik_Case &aCase) {
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        DayAndNight(it.Value(), it.Value()->GetNumOperations_Day() + it.Value()->GetNumOperations_Night());
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        KV_Array<Dravik_StaticProfileSegment> segments = it.Value()->GetSegments();
        for (int32_t i = 0; i < segments.GetLength(); ++i)
            DayAndNight(&segments[i],
                        segments[i].GetNumOperations_Day() + segments[i].GetNumOperations_Night());
        it.Value()->SetSegments(segments);
    }
}

Dravik_FlightProfileSegment PoweredPoint(double distanceFeet, double heightFeet, double airspeed,
                                         double power) {
    Dravik_FlightProfileSegment point;
    point.SetDistance(Feet(distanceFeet));
    point.SetAltitude(AboveGround(heightFeet));
    point.SetAirspeed(airspeed);
    point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    return point;
}

// The deck's departure is flown by the FX-16, whose static data the start-of-roll run-up needs,
// from a standing start and within its track.
void FlyTheDepartureWithTheFX16(Dravik_Case &aCase) {
    Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile(KV_String("TX38DEP"), aCase);
    if (!departure)
        throw KV_Exception("Example Case", "The airfield deck has no profile TX38DEP.");
    const char *aircraft = "FX-16";
    departure->SetInstanceName("FX16DEP");
    departure->SetAircraft(aircraft);
    departure->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
    departure->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, departure->GetEngine()));
    Dravik_Chunk_FlightProfile::SegmentArray points;
    points.Append(PoweredPoint(0, 0, 0, 100));
    points.Append(PoweredPoint(4000, 0, 160, 100));
    points.Append(PoweredPoint(12000, 1500, 250, 90));
    points.Append(PoweredPoint(24000, 3000, 300, 90));
    departure->SetSegments(points);
}

void AddThirdPointOfInterest(Dravik_Case &aCase) {
    Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
    poi->SetInstanceName("RANCH");
    poi->SetLocation(KV_Point<double>(-86.42, 35.27)); // beneath the operating area
    poi->SetHeight(Feet(5));
}

Dravik_TrainingProfileAltitudeBand Band(double floorFeet, double ceilingFeet, double use) {
    Dravik_TrainingProfileAltitudeBand band;
    band.SetFloor(AboveGround(floorFeet));
    band.SetCeiling(AboveGround(ceilingFeet));
    band.SetRelativeUtilization(use);
    return band;
}

Dravik_MilitaryTrainingRouteSegment RoutePoint(double lon, double lat, double widthFeet, double floorFeet) {
    Dravik_MilitaryTrainingRouteSegment segment;
    segment.SetLocation(KV_Point<double>(lon, lat));
    segment.SetLeftWidth(Feet(widthFeet));
    segment.SetRightWidth(Feet(widthFeet));
    segment.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    segment.SetFloor(AboveGround(floorFeet));
    segment.SetTurnExitFloor(AboveGround(floorFeet));
    segment.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant);
    return segment;
}

Dravik_Chunk_TrainingProfile *AddAirspaceProfile(Dravik_Case &aCase, const char *name, const char *aircraft,
                                                 const KV_UID &areaOrRoute,
                                                 const Dravik_TrainingProfileAltitudeBand &band) {
    Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
    profile->SetInstanceName(name);
    profile->SetAircraft(aircraft);
    profile->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft));
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, aircraft, profile->GetEngine()));
    profile->SetNoisefilePowerSetting(
        Dravik_NoisefilePowerSettingToken(85, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                                          Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    profile->SetAreaOrRoute(areaOrRoute);
    profile->SetAirspeed(400);
    profile->SetStandoffDistance(Feet(1000));
    profile->SetAirTime(90);
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(1);
    bands[0] = band;
    profile->SetAltitudeBands(bands);
    DayAndNight(profile, 30);
    return profile;
}

void AddAirspace(Dravik_Case &aCase) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("EAST MOA");
    KV_Array<KV_Point<double>> ring(5);
    ring[0] = KV_Point<double>(-86.45, 35.25);
    ring[1] = KV_Point<double>(-86.39, 35.25);
    ring[2] = KV_Point<double>(-86.39, 35.30);
    ring[3] = KV_Point<double>(-86.45, 35.30);
    ring[4] = ring[0];
    area->SetPoints(ring);
    area->SetFloor(AboveGround(500));
    area->SetCeiling(AboveGround(5000));
    AddAirspaceProfile(aCase, "MOA FX16", "FX-16", area->GetInstanceId(), Band(500, 2000, 1));

    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName("SOUTH MTR");
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(3);
    segments[0] = RoutePoint(-86.56, 35.14, 3000, 300);
    segments[1] = RoutePoint(-86.46, 35.14, 3000, 300);
    segments[1].SetTurnRadius(Feet(9000));
    segments[2] = RoutePoint(-86.46, 35.09, 3000, 300);
    route->SetSegments(segments);
    AddAirspaceProfile(aCase, "MTR CX130", "CX-130", route->GetInstanceId(), Band(300, 500, 1));
}

// 81 by 81 points 1000 ft apart over the field, the route and the operating area.
void SetUpRun(Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetCaseName("Example Field day and night");
    site->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel));
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(KV_Point<double>(Feet(5000), Feet(0)));
    grid->SetSpacing(KV_Point<double>(Feet(1000), Feet(1000)));
    grid->SetNumPoints(KV_Point<int32_t>(81, 81));
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetNoiseMetric(TESSAM_NoiseMetric_DNL);
    run->SetGrid_Compute(true);
    run->SetPointOfInterest_Compute(true);
    KV_Array<double> levels(5);
    for (int32_t i = 0; i < 5; ++i)
        levels[i] = 55 + 5 * i;
    Dravik_GetContours(aCase)->SetContourLevels(levels);
}

// The action that keeps one half of every operation: day counts kept and night counts dropped, or
// the other way round.
Dravik_CaseModifierAction KeepHalf(Dravik_CaseModifierAction::TypeIdType type, bool keepDay) {
    Dravik_CaseModifierAction action(type);
    auto *scale = dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(action.RWAccessImp());
    if (!scale)
        throw KV_Exception("Example Case", "A scale action has no scale factors.");
    scale->DayFactor = keepDay ? 1.0 : 0.0;
    scale->EveningFactor = 0.0;
    scale->NightFactor = keepDay ? 0.0 : 1.0;
    return action;
}

void SetScenario(Dravik_Chunk_Scenario *scenario, const char *name, const char *suffix, bool byDay) {
    scenario->SetInstanceName(name);
    scenario->SetFileIdName(suffix);
    KV_Array<Dravik_CaseModifierAction> actions(3);
    actions[0] = KeepHalf(Dravik_CaseModifierAction::TypeId_ScaleFlightProfileOperations, byDay);
    actions[1] = KeepHalf(Dravik_CaseModifierAction::TypeId_ScaleStaticProfileOperations, byDay);
    actions[2] = KeepHalf(Dravik_CaseModifierAction::TypeId_ScaleTrainingProfileOperations, byDay);
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    scenario->SetCaseModifier(modifier);
}

void AddScenarios(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    SetScenario(Dravik_GetScenarios(aCase).Value(), "Baseline", "Baseline", true);
    SetScenario(Dravik_AddScenario(aCase), "Night", "Night", false);
}

const char *const ProgramName = "dravik-make-example-case";

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: dravik-make-example-case AIRFIELD_DECK OUTPUT_CASE\n");
        return 2;
    }
    ReportSystemFailuresAsLibraryErrors();
    try {
        Dravik_Case aCase;
        Dravik_ImportCase_OPS(LibraryFileName(ProgramName, argv[1]), aCase, 0);
        FlyTheDepartureWithTheFX16(aCase);
        FlyDayAndNight(aCase);
        AddThirdPointOfInterest(aCase);
        AddAirspace(aCase);
        SetUpRun(aCase);
        AddScenarios(aCase);
        Dravik_SaveCase(LibraryFileName(ProgramName, argv[2]), aCase, Dravik_CaseFileFormat_XML);
    } catch (const KV_Exception &e) {
        PrintLibraryError(ProgramName, e);
        return 1;
    }
    return 0;
}
