// Writes the case editor's shipped sample case: the fictitious airfield "Kestrel Field" with its
// reference point, one runway, a departure and an arrival track, a flight profile on each for the
// example aircraft of the suite's aircraft data (data/aircraft/), two points of interest and a
// receiver grid over the field. The places, tracks and profiles are read through the case library's
// operations-file import from the deck below; the grid is added to the case afterwards, and so is
// one object of every other kind the map draws (a navigational aid with a radial and an arc, a
// target with an attack run, a waypoint, a VTOL pad, a static pad with two run-up profiles, an
// avoidance area, an operating area and a training route each flown by a training profile), all
// within the home view about the reference point. The case is computed by the airfield, route,
// helicopter and gunnery models, so that every one of these kinds is in use, and its weather is the monthly
// table. It runs as shipped: the run uses flat elevation and ground impedance grids written beside
// the case, and its baseline scenario leaves out the strafing run, whose model does not compute the
// case's metric. The build runs it and installs the case into the suite tree's cases folder as "Sample Case -
// Kestrel Field/Kestrel Field.dravik". The case library finds the aircraft data in the suite's folders beside
// the one that holds the running program, so the build runs it from a copy inside the suite tree.
//
// Usage: dravik-make-sample-case SUITE_TREE (a suite tree: a folder holding the cases folder)

#include "CaseWriterText.h"
#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunUtils.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_TerrainGrid.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_UnitFactors.h"
#include "w32_kernel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

namespace {

const char *const SiteName = "Kestrel Field";

const char *const ProgramName = "dravik-make-sample-case";

// The deck, column by column as the airfield model reads it: feet, degrees and the aircraft of the
// example noise database.
const char *const Deck = R"(CASE
kestrel.opx               7.0 19-DEC-2026 00:40:00         1
          KESTREL FIELD SAMPLE CASE
          One runway, a departure and an arrival
AIRFIELD
          Kestrel Field
                 0.0       0.0     250.0    86.500000000000W    35.200000000000N
          TOWER
     2.00W         2         1
          A fictitious airfield for the case editor's sample case
data.dat            19-DEC-2026 00:40:00
               59.0F   70.0%   29.92inHg
               40.0    65.0    29.92
               43.0    65.0    29.92
               46.0    65.0    29.92
               49.0    65.0    29.92
               52.0    65.0    29.92
               55.0    65.0    29.92
               58.0    65.0    29.92
               61.0    65.0    29.92
               64.0    65.0    29.92
               67.0    65.0    29.92
               70.0    65.0    29.92
               73.0    65.0    29.92
POINT              2
SCHOOL        4000.0    3000.0      10.0    86.490000000000W    35.210000000000N Kestrel village school               15 25
FARM         12000.0   -2000.0       5.0    86.450000000000W    35.190000000000N Mill farm                            15 25
RUNWAY             1
RW09             0.0       0.0     250.0    8000.0       0.0     250.0
    86.500000000000W    35.200000000000N    86.470000000000W    35.200000000000N150
TRACK              2
DEP09            DEPRW09                      0.00         1         2
          Straight out, then a right turn
             20000.0      0.0
              5000.0     90.0R
ARR09            ARRRW09      RW09                         0         1
             30000.0      0.0
FLIGHTAC           1
FM00380   TX-38
FLIGHTPROF         2
TX38DEP   BASED     FM00380                     30          %RPM
DEP09            0.0    1000.0    12.000     2.000     0.500         0         4
                 0.0     250.0    103.00  VARIABLE       160          T38AB
              5000.0     250.0    103.00  VARIABLE       160          T38AB
             20000.0    3250.0    103.00  VARIABLE       300          T38AB
             40000.0    6250.0    103.00  VARIABLE       300          T38AB
TX38ARR   BASED     FM00380                     30          %RPM
ARR09            0.0    1000.0    12.000     2.000     0.500         0         2
                 0.0     250.0     80.00  VARIABLE       200          T38APP
             30000.0    1850.0     80.00  VARIABLE       200          T38APP
ENDOPS
)";

// A receiver grid of 41 by 31 points, 1000 ft apart, centred between the runway and the turn.
void AddReceiverGrid(Dravik_Case &aCase) {
    // The grid is one of the chunks every case holds once, under its type's id.
    auto *grid = static_cast<Dravik_Chunk_Grid *>(aCase.GetChunkByInstanceId(Dravik_GetGridChunkTypeId()));
    const double foot = KV_MetersPerFoot;
    grid->SetCenterLocation(KV_Point<double>(10000 * foot, 0));
    grid->SetSpacing(KV_Point<double>(1000 * foot, 1000 * foot));
    grid->SetNumPoints(KV_Point<int32_t>(41, 31));
}

// The departure is flown by the fighter: a departure starts with a run-up on the runway, which
// needs the aircraft's static data without a suppressor, and the example database holds the
// trainer's static data only with its hush house. The profile keeps its name and the places and
// heights of the deck's first three points (so that it looks as imported on the map), starts from a
// standstill and ends where its track ends.
void FlyTheDepartureWithTheFX16(Dravik_Case &aCase) {
    Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile(KV_String("TX38DEP"), aCase);
    if (!departure)
        throw KV_Exception("Sample Case", "The deck has no profile TX38DEP.");
    const char *aircraft = "FX-16";
    departure->SetAircraft(aircraft);
    departure->SetEngine(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft));
    departure->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, aircraft, departure->GetEngine()));
    struct Point {
        double DistanceFeet, HeightFeet, Airspeed, Power;
    };
    Dravik_Chunk_FlightProfile::SegmentArray points;
    for (const Point &p : {Point{0, 0, 0, 100}, Point{5000, 0, 160, 100}, Point{20000, 3000, 300, 90},
                           Point{25000, 3500, 300, 90}}) {
        Dravik_FlightProfileSegment point;
        point.SetDistance(p.DistanceFeet / KV_FeetPerMeter);
        point.SetAltitude(Dravik_Altitude(p.HeightFeet / KV_FeetPerMeter, Dravik_AltitudeReference_AGL));
        point.SetAirspeed(p.Airspeed);
        point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            p.Power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
        points.Append(point);
    }
    departure->SetSegments(points);
}

// Kilometres east and north of the reference point, in the case's stored coordinates.
class PlaceOnMap {
public:
    explicit PlaceOnMap(Dravik_Case &aCase) : ToStorage(Dravik_GetPlaneToStoreageTransformation(aCase)) {}
    KV_Point<double> operator()(double eastKm, double northKm) const {
        return ToStorage.Transform(KV_Point<double>(eastKm * 1000, northKm * 1000));
    }

private:
    KVGIS_CoordinateSystemTransformation ToStorage;
};

void AddNavAidWithRadialAndArc(Dravik_Case &aCase, const PlaceOnMap &at) {
    Dravik_Chunk_NavAid *navAid = Dravik_AddNavAid(aCase);
    navAid->SetInstanceName("KES");
    navAid->SetLongName("Kestrel VOR");
    navAid->SetLocation(at(-3.0, 3.0));
    Dravik_Chunk_Radial *radial = Dravik_AddRadial(aCase);
    radial->SetInstanceName("KES R045");
    radial->SetNavAid(navAid->GetInstanceId());
    radial->SetHeading(45.0);
    Dravik_Chunk_Arc *arc = Dravik_AddArc(aCase);
    arc->SetInstanceName("KES 3KM ARC");
    arc->SetNavAid(navAid->GetInstanceId());
    arc->SetHeading(180.0);
    arc->SetAngle(90.0);
    arc->SetRadius(3000.0);
}

void AddTargetWithAttackRun(Dravik_Case &aCase, const PlaceOnMap &at) {
    Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
    target->SetInstanceName("RANGE 1");
    target->SetLongName("Strafing range target");
    target->SetLocation(at(5.0, -5.0));
    Dravik_Chunk_AttackRun *run = Dravik_AddAttackRun(aCase);
    run->SetInstanceName("STRAFE 1");
    run->SetTarget(target->GetInstanceId());
    run->SetNumberOfRoundsFiredPerYear(20000);
}

void AddWaypointAndPads(Dravik_Case &aCase, const PlaceOnMap &at) {
    Dravik_Chunk_Waypoint *waypoint = Dravik_AddWaypoint(aCase);
    waypoint->SetInstanceName("ALPHA");
    waypoint->SetLocation(at(-5.0, -2.0));
    Dravik_Chunk_VTOLPad *helipad = Dravik_AddVTOLPad(aCase);
    helipad->SetInstanceName("HELIPAD");
    helipad->SetLongName("Helicopter pad by the tower");
    helipad->SetLocation(at(-1.5, -1.0));
    Dravik_Chunk_StaticPad *runup = Dravik_AddStaticPad(aCase);
    runup->SetInstanceName("RUNUP");
    runup->SetLongName("Engine run-up pad");
    runup->SetLocation(at(1.5, -0.8));
    runup->SetElevationMethod(Dravik_PadChunk::ElevationMethod_Manual);
    runup->SetElevation_Manual(250 * KV_MetersPerFoot);
    // Two run-ups of the trainer in its hush house, facing east and south.
    struct RunUp {
        const char *Name;
        double Heading, Power, Day;
    };
    for (const RunUp &r : {RunUp{"TX38RUN90", 90.0, 60.0, 2.0}, RunUp{"TX38RUN180", 180.0, 80.0, 1.0}}) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(aCase);
        profile->SetInstanceName(r.Name);
        profile->SetStaticPad(runup->GetInstanceId());
        profile->SetHeading(r.Heading);
        profile->SetAircraft("TX-38");
        profile->SetEngine("J-85 TURBOJET");
        profile->SetNoiseSuppressor("HUSH HOUSE");
        profile->SetPowerUnits("%RPM");
        KV_Array<Dravik_StaticProfileSegment> steps(1);
        steps[0].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            r.Power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
        steps[0].SetNumEngines(2);
        steps[0].SetNumOperations_Day(r.Day);
        steps[0].SetDuration(300.0);
        profile->SetSegments(steps);
    }
}

void AddAirspace(Dravik_Case &aCase, const PlaceOnMap &at) {
    Dravik_Chunk_AvoidanceArea *avoid = Dravik_AddAvoidanceArea(aCase);
    avoid->SetInstanceName("HOSPITAL");
    avoid->SetLongName("Hospital, not to be overflown");
    avoid->SetLocation(at(-5.0, -5.0));
    avoid->SetRadius(1500.0);

    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("EAST MOA");
    KV_Array<KV_Point<double>> corners(4);
    // Inside the receiver grid: the route model computes only operating areas the grid encloses.
    corners[0] = at(3.5, 0.5);
    corners[1] = at(7.0, 0.5);
    corners[2] = at(7.0, 4.0);
    corners[3] = at(3.5, 4.0);
    area->SetPoints(corners);

    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName("VR-101");
    const KV_Point<double> routePoints[] = {at(-7.0, 6.0), at(-3.0, 6.5), at(1.5, 6.0)};
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(3);
    for (int32_t i = 0; i < 3; ++i) {
        segments[i].SetLocation(routePoints[i]);
        segments[i].SetLeftWidth(500.0);
        segments[i].SetRightWidth(500.0);
        segments[i].SetTurnRadius(1000.0);
    }
    route->SetSegments(segments);

    // One training profile on each, one altitude band apiece.
    struct Flown {
        const char *Name;
        const Dravik_Chunk *AreaOrRoute;
    };
    for (const Flown &f : {Flown{"MOA TRAINING", area}, Flown{"ROUTE TRAINING", route}}) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
        profile->SetInstanceName(f.Name);
        profile->SetAreaOrRoute(f.AreaOrRoute->GetInstanceId());
        profile->SetNumOperations_Day(4.0);
        profile->SetAltitudeBands(KV_Array<Dravik_TrainingProfileAltitudeBand>(1));
    }
}

// The deck gives twelve monthly conditions; the sample uses them rather than the fixed ones. The
// sample's metric is DNL, which the gunnery model does not compute: Brisan is left unselected, so
// that the sample's first run ends without a warning (its target and attack run are there for a
// user who selects it with a gunnery metric).
void UseModelsAndMonthlyWeather(Dravik_Case &aCase) {
    Dravik_NoiseModelIdSet models(Dravik_NoiseModelId_Tessam);
    models.Add(Dravik_NoiseModelId_Rivvel);
    models.Add(Dravik_NoiseModelId_Kaldo);
    Dravik_GetSite(aCase)->SetNoiseModels(models);
    Dravik_GetWeather(aCase)->SetWeatherConditionsMethod(
        Dravik_Chunk_Weather::WeatherConditionsMethod_Monthly);
}

void AddMapObjects(Dravik_Case &aCase) {
    const PlaceOnMap at(aCase);
    AddNavAidWithRadialAndArc(aCase, at);
    AddTargetWithAttackRun(aCase, at);
    AddWaypointAndPads(aCase, at);
    AddAirspace(aCase, at);
}

// The gunnery and airspace pages' examples: the operating area's training profile flown by the
// fighter in two altitude bands, the strafing run split over the evening and the night, and a
// substitution of the trainer.
void AddAirspaceAndGunneryDetails(Dravik_Case &aCase) {
    constexpr double Foot = KV_MetersPerFoot;
    if (Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(KV_String("MOA TRAINING"), aCase)) {
        profile->SetAircraft("FX-16");
        profile->SetEngine("RT-220 TURBOFAN");
        profile->SetPowerUnits("%NC");
        profile->SetNumOperations_Night(1.0);
        KV_Array<Dravik_TrainingProfileAltitudeBand> bands(2);
        bands[0].SetFloor(Dravik_Altitude(500 * Foot, Dravik_AltitudeReference_AGL));
        bands[0].SetCeiling(Dravik_Altitude(8000 * Foot, Dravik_AltitudeReference_MSL));
        bands[0].SetRelativeUtilization(2.5);
        bands[1].SetFloor(Dravik_Altitude(1000 * Foot, Dravik_AltitudeReference_AGL));
        bands[1].SetCeiling(Dravik_Altitude(2000 * Foot, Dravik_AltitudeReference_AGL));
        bands[1].SetRelativeUtilization(0.1);
        profile->SetAltitudeBands(bands);
    }
    if (Dravik_Chunk_AttackRun *run = Dravik_GetAttackRun(KV_String("STRAFE 1"), aCase)) {
        run->SetPercentOfOperations_Evening(10.0);
        run->SetPercentOfOperations_Night(20.0);
    }
    Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
    substitution->SetNewAircraftName("RW-20B");
    substitution->SetSubstitutionAircraft("TX-38");
}

// The gunnery model needs elevation and ground impedance, so the run uses them: flat grids over the
// noise grid (the area both terrain grids follow by default), at the reference point's elevation and
// of the default impedance, built by the case library's grid builder from the case's empty source
// lists and written beside the case. They are built last, so that they count as current for the
// case as shipped.
void UseFlatTerrain(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_GetRun(aCase)->SetElevationAndImpedance_Use(true);
}

void WriteFlatTerrainGrids(const std::filesystem::path &caseFile) {
    // The grids take their names from the case file, as the editor's do.
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(LibraryFileName(ProgramName, caseFile));
    Dravik_GetTerrainGridHooks().GetGridFileName = [](Dravik_TerrainFamily family) {
        return family == Dravik_TerrainFamily::Elevation ? Dravik_GetFilename_ElevationGrid()
                                                         : Dravik_GetFilename_ImpedanceGrid();
    };
    for (Dravik_TerrainFamily family : {Dravik_TerrainFamily::Elevation, Dravik_TerrainFamily::Impedance})
        Dravik_TerrainGrid_CreateGrid(family);
}

// The gunnery model computes CDNL and peak levels, not the DNL of the airfield and route models:
// the baseline leaves the strafing run out, so that a run of the case combines the models that
// share its metric.
void LeaveTheGunneryOutOfTheBaseline(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Scenario *baseline = Dravik_GetScenarios(aCase).Value();
    KV_Array<Dravik_CaseModifierAction> actions(1);
    actions[0] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeleteAttackRuns);
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    baseline->SetCaseModifier(modifier);
}

// The operations deck lies in the case's folder only while it is imported; it goes when the import
// fails too.
class TemporaryDeck {
public:
    explicit TemporaryDeck(std::filesystem::path path) : Path(std::move(path)) {
        std::ofstream(Path, std::ios::binary) << Deck;
    }
    ~TemporaryDeck() {
        std::error_code ignored;
        std::filesystem::remove(Path, ignored);
    }
    TemporaryDeck(const TemporaryDeck &) = delete;
    TemporaryDeck &operator=(const TemporaryDeck &) = delete;

    const std::filesystem::path Path;
};

} // namespace

int main(int argc, char **argv) {
    const char *const usage = "usage: dravik-make-sample-case SUITE_TREE\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::filesystem::path suite = argv[1];
    // The sample case goes into the suite tree's cases folder, which the tree has from the start;
    // anything else named here is not the tree, and nothing is written below it.
    std::error_code error;
    if (!std::filesystem::is_directory(suite / "cases", error)) {
        std::fprintf(stderr, "%s: \"%s\" is not a suite tree: it has no cases folder\n", ProgramName,
                     argv[1]);
        return 2;
    }
    const std::filesystem::path folder = suite / "cases" / (std::string("Sample Case - ") + SiteName);
    const std::filesystem::path file = folder / (std::string(SiteName) + ".dravik");
    // The grid builder's progress report asks for the program's instance handle.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    ReportSystemFailuresAsLibraryErrors();
    // A case folder made here and left empty by a failure goes with it.
    bool madeFolder = false;
    try {
        madeFolder = std::filesystem::create_directories(folder);
        // The case is built as the library's current case, which the terrain grid builder reads.
        Dravik_Case &aCase = *Dravik_GetCurrentCase();
        {
            const TemporaryDeck deck(folder / "kestrel.ops.tmp");
            Dravik_ImportCase_OPS(LibraryFileName(ProgramName, deck.Path), aCase, 0);
        }
        FlyTheDepartureWithTheFX16(aCase);
        AddReceiverGrid(aCase);
        AddMapObjects(aCase);
        UseModelsAndMonthlyWeather(aCase);
        AddAirspaceAndGunneryDetails(aCase);
        UseFlatTerrain(aCase);
        LeaveTheGunneryOutOfTheBaseline(aCase);
        WriteFlatTerrainGrids(file);
        Dravik_SaveCase(LibraryFileName(ProgramName, file), aCase, Dravik_CaseFileFormat_Binary);
    } catch (const KV_Exception &e) {
        PrintLibraryError(ProgramName, e);
        if (madeFolder)
            std::filesystem::remove(folder, error);
        return 1;
    }
    return 0;
}
