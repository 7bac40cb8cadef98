// The models' tables and limits through the whole chain: every table and limit the airfield and the
// route model declare, at its size and one beyond, in a case run by the built runcase as a user would;
// and the agreement sweep, which draws cases of the airfield, route and gunnery models near every
// limit and choice they declare and holds the case check to what the models then do.

#include "AirfieldCaseFile.h"
#include "GunneryCaseFile.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_CheckRouteModelLimits.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Model.h"
#include "Dravik_PointChunk.h"

#include "KV_DateAndTime.h"
#include "KV_UnitFactors.h"

#include <Gunnery_DeckGrid.h>
#include <Gunnery_ReceiverFile.h>
#include <OPS_RunFileColumns.h>
#include <OPS_TableSizes.h>
#include <OPS_TrackLayout.h>
#include <RIV_TableSizes.h>
#include <Zephal_NoiseDeckKeywords.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// Duplicates the case's first object of the kind until it holds n of them, each named prefix and
// its number; the first object of a kind the case lacks is made by add at the site.
template <class Chunk>
void Fill(Dravik_Case &c, KV_ReadOnlyIterator<Chunk *> (*all)(Dravik_Case &), Chunk *(*add)(Dravik_Case &),
          int32_t n, const char *prefix) {
    int32_t have = 0;
    for (auto it = all(c); it.IsValid(); it.Increment())
        ++have;
    if (have == 0 && n > 0) {
        Chunk *first = add(c);
        first->SetInstanceName((std::string(prefix) + "1").c_str());
        if constexpr (std::is_base_of_v<Dravik_PointChunk, Chunk>)
            first->SetLocation(Dravik_GetSite(c)->GetReferencePointLocation());
        have = 1;
    }
    const KV_UID first = all(c).Value()->GetInstanceId();
    for (int32_t k = have + 1; k <= n; ++k)
        c.DuplicateChunk(first)->SetInstanceName((std::string(prefix) + std::to_string(k)).c_str());
}

Dravik_Chunk_FlightProfile *Profile(Dravik_Case &c, const char *name) {
    for (auto it = Dravik_GetFlightProfiles(c); it.IsValid(); it.Increment())
        if (it.Value()->GetInstanceName() == KV_String(name))
            return it.Value();
    return nullptr;
}

// The departure DEP16 given n points: its start of roll, then points evenly to 9,000 m along its
// track, climbing to 1,000 m, each at the power of its second point.
void SetProfilePoints(Dravik_Case &c, int32_t n) {
    Dravik_Chunk_FlightProfile *departure = Profile(c, "DEP16");
    const auto given = departure->GetSegments();
    Dravik_Chunk_FlightProfile::SegmentArray points;
    points.Append(given[0]);
    for (int32_t i = 1; i < n; ++i) {
        Dravik_FlightProfileSegment point = given[1];
        const double share = n > 2 ? double(i - 1) / (n - 2) : 1.0;
        point.SetDistance(1500 + 7500 * share);
        point.SetAltitude(Dravik_Altitude(1000 * share, Dravik_AltitudeReference_AGL));
        points.Append(point);
    }
    departure->SetSegments(points);
}

// The departure's track D09 made of n straight segments of 200 m.
void SetTrackSegments(Dravik_Case &c, int32_t n) {
    Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(Profile(c, "DEP16")->GetFlightTrack(), c);
    Dravik_Path path(n);
    for (int32_t i = 0; i < n; ++i)
        path.SetSegment(i, Dravik_PathSegment(200, 0));
    track->SetPath(path);
}

// The departure's track D09 laid out by Tessam as n points: under a metric of maximum levels (the
// number of events above 65 dB ALM), a straight segment of 200 m, turns of 45 degrees (4 chords
// each) on a radius of 1,000 m, then straight segments of 200 m for the points the turns leave.
void SetTrackPoints(Dravik_Case &c, int32_t n) {
    Dravik_Chunk_Run *run = Dravik_GetRun(c);
    run->SetNoiseMetric(TESSAM_NoiseMetric_NAALM);
    run->SetNoiseMetric_AdditionalIntegerParameter(65);
    const int32_t turns = std::min<int32_t>(24, (n - 2) / 4), straight = n - 2 - 4 * turns;
    Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(Profile(c, "DEP16")->GetFlightTrack(), c);
    Dravik_Path path(1 + turns + straight);
    path.SetSegment(0, Dravik_PathSegment(200, 0));
    for (int32_t i = 1; i < path.GetNumSegments(); ++i)
        path.SetSegment(i, i <= turns ? Dravik_PathSegment(1000, 45) : Dravik_PathSegment(200, 0));
    track->SetPath(path);
    ASSERT_EQ(track->GetTessamTrackPoints(OPS_TurnLayout::Chords), n);
}

// The departure DEP16's merged flight path made n points long under a metric that keeps arcs (the
// day-night level): its track D09 a straight segment of 10 km, full circles of 1 km radius (seven
// arc pieces each), then straight segments of 500 m for the points the circles leave.
void SetMergedPathPoints(Dravik_Case &c, int32_t n) {
    Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_DNL);
    Dravik_Chunk_FlightProfile *departure = Profile(c, "DEP16");
    Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(departure->GetFlightTrack(), c);
    std::vector<Dravik_PathSegment> segments{Dravik_PathSegment(10000, 0)};
    const auto count = [&] {
        Dravik_Path path(static_cast<int32_t>(segments.size()));
        for (size_t i = 0; i < segments.size(); ++i)
            path.SetSegment(static_cast<int32_t>(i), segments[i]);
        track->SetPath(path);
        return departure->GetTessamMergedPathPoints(OPS_TurnLayout::Arcs);
    };
    while (count() + 10 < n)
        segments.push_back(Dravik_PathSegment(1000, 360));
    while (count() < n)
        segments.push_back(Dravik_PathSegment(500, 0));
    ASSERT_EQ(count(), n);
}

void SetRunupSegments(Dravik_Case &c, int32_t n) {
    Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfiles(c).Value();
    KV_Array<Dravik_StaticProfileSegment> segments(n);
    for (int32_t i = 0; i < n; ++i)
        segments[i] = runup->GetSegments()[0];
    runup->SetSegments(segments);
}

// What a case beyond a table meets before any model runs: the check refuses it naming the table
// and its size. A table no case can reach is named with the reason.
enum class Beyond { Refused, Unreachable };
struct TableSweep {
    // The case made to hold n of the table's records.
    std::function<void(Dravik_Case &, int32_t n)> Set;
    Beyond Outcome;
    // What the refusal says, with the table's size.
    std::function<std::string(int32_t size)> Said;
};

std::string CountRefused(int32_t size) {
    return "more than the " + std::to_string(size) + " the Tessam noise model holds";
}

// How each table of the airfield model is set on a case. Every table the model declares must be
// here, so a table added later is swept (or named as unreachable) before it lands.
const std::map<OPS_Table, TableSweep> &TableSweeps() {
    using T = OPS_Table;
    static const std::map<OPS_Table, TableSweep> sweeps = {
        {T::Points,
         {[](Dravik_Case &c, int32_t n) {
              Fill(c, Dravik_GetPointsOfInterest, Dravik_AddPointOfInterest, n, "POI");
          },
          Beyond::Refused, CountRefused}},
        {T::NavAids,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetNavAids, Dravik_AddNavAid, n, "NAV"); },
          Beyond::Refused, CountRefused}},
        {T::Runways,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetRunways, Dravik_AddRunway, n, "RW"); },
          Beyond::Refused, CountRefused}},
        {T::VTOLPads,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetVTOLPads, Dravik_AddVTOLPad, n, "VP"); },
          Beyond::Refused, CountRefused}},
        {T::StaticPads,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetStaticPads, Dravik_AddStaticPad, n, "PAD"); },
          Beyond::Refused, CountRefused}},
        {T::Tracks,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetFlightTracks, Dravik_AddFlightTrack, n, "T"); },
          Beyond::Refused, CountRefused}},
        {T::TrackSegments,
         {SetTrackSegments, Beyond::Refused,
          [](int32_t size) {
              return "upper limit of " + std::to_string(size) + " segments per flight track";
          }}},
        {T::TrackPoints,
         {SetTrackPoints, Beyond::Refused,
          [](int32_t size) {
              return "upper limit of " + std::to_string(size) + " points per flight track";
          }}},
        {T::FlightAircraft,
         {nullptr, Beyond::Unreachable,
          [](int32_t) { return "the aircraft data holds fewer flight aircraft than the table"; }}},
        {T::FlightProfiles,
         {[](Dravik_Case &c, int32_t n) {
              Fill(c, Dravik_GetFlightProfiles, Dravik_AddFlightProfile, n, "F");
          },
          Beyond::Refused, CountRefused}},
        {T::FlightProfileSegments,
         {SetProfilePoints, Beyond::Refused,
          [](int32_t size) {
              return "upper limit of " + std::to_string(size) + " segments per flight profile";
          }}},
        {T::StaticAircraft,
         {nullptr, Beyond::Unreachable,
          [](int32_t) { return "the aircraft data holds fewer static aircraft than the table"; }}},
        {T::StaticProfiles,
         {[](Dravik_Case &c, int32_t n) {
              Fill(c, Dravik_GetStaticProfiles, Dravik_AddStaticProfile, n, "S");
          },
          Beyond::Refused, CountRefused}},
        {T::StaticProfileSegments,
         {SetRunupSegments, Beyond::Refused,
          [](int32_t size) {
              return "upper limit of " + std::to_string(size) + " segments per static profile";
          }}},
        {T::MergedPathPoints,
         {SetMergedPathPoints, Beyond::Refused,
          [](int32_t size) {
              return "upper limit of " + std::to_string(size) + " points per merged flight path";
          }}},
    };
    return sweeps;
}

// Every table the airfield model declares, at its size and one beyond, through runcase: a case at the
// size runs through Tessam to its grid; one beyond is refused before any model runs, naming the
// table and its size, and never stops the model. The
// sweep walks the model's own declaration of its tables, so a table added to it is swept here.
TEST(RunCaseModelTables, EveryTableOfTheAirfieldModelRunsAtItsSizeAndIsNamedOneBeyond) {
    const auto started = std::chrono::steady_clock::now();
    for (const OPS_TableSize &table : OPS_TableSizes::All) {
        SCOPED_TRACE(table.Holds);
        const auto sweep = TableSweeps().find(table.Table);
        ASSERT_NE(sweep, TableSweeps().end()) << "no way to set the table on a case";
        if (sweep->second.Outcome == Beyond::Unreachable)
            continue;
        for (const int32_t n : {table.Size, table.Size + 1}) {
            SCOPED_TRACE(n);
            AirfieldCaseFile field;
            Dravik_Chunk_Grid *grid = Dravik_GetGrid(field.Case());
            grid->SetNumPoints(KV_Point<int32_t>(11, 11));
            sweep->second.Set(field.Case(), n);
            const Outcome outcome = field.Run();
            const std::string said = outcome.Errors + outcome.Output;
            EXPECT_FALSE(Holds(said, "FROM TESSAM")) << said;
            if (n == table.Size) {
                EXPECT_EQ(outcome.ExitCode, 0) << said;
                EXPECT_TRUE(fs::exists(field.File("Baseline", " - Tessam.grd")));
                EXPECT_FALSE(Holds(said, sweep->second.Said(table.Size))) << said;
            } else {
                EXPECT_EQ(outcome.ExitCode, 1) << said;
                EXPECT_TRUE(Holds(said, sweep->second.Said(table.Size))) << said;
                EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam.grd")));
            }
        }
    }
    std::printf("the tables' sweep took %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// The operating area MOA1 given n boundary points on an ellipse within its box, and the closing copy
// of the first, which the route model is not given.
void SetBoundaryPoints(Dravik_Case &c, int32_t n) {
    KV_Array<KV_Point<double>> ring(n + 1);
    for (int32_t i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        ring[i] = KV_Point<double>(-90.0 + 0.09 * std::cos(angle), 40.15 + 0.045 * std::sin(angle));
    }
    ring[n] = ring[0];
    Dravik_GetMilitaryOperatingAreas(c).Value()->SetPoints(ring);
}

// The route MTR1 as n points along its first leg, without turns.
void SetRoutePoints(Dravik_Case &c, int32_t n) {
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_GetMilitaryTrainingRoutes(c).Value();
    const Dravik_MilitaryTrainingRouteSegment first = route->GetSegments()[0];
    KV_Array<Dravik_MilitaryTrainingRouteSegment> points(n);
    for (int32_t i = 0; i < n; ++i) {
        points[i] = first;
        points[i].SetTurnRadius(0);
        points[i].SetLocation(KV_Point<double>(-90.2 + 0.2 * i / (n - 1), 39.9));
    }
    route->SetSegments(points);
    ASSERT_EQ(route->GetExpandedSegments().GetLength(), n);
}

// The area's airspace profile MOAP given n altitude bands of 50 ft from 300 ft up.
void SetAltitudePairs(Dravik_Case &c, int32_t n) {
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(n);
    for (int32_t i = 0; i < n; ++i)
        bands[i] = AGLAltitudeBand(300 + 50 * i, 350 + 50 * i, 1);
    Dravik_GetTrainingProfiles(c).Value()->SetAltitudeBands(bands);
}

// How each table of the route model is set on a case; every table the model declares must be here.
// Beyond a table, the check refuses the case naming the objects, or the one object, and the table.
struct RouteTableSweep {
    std::function<void(Dravik_Case &, int32_t n)> Set;
    // Why a table no case can reach past is not run one beyond; empty for the others.
    const char *Unreachable = "";
};

const std::map<RIV_Table, RouteTableSweep> &RouteTableSweeps() {
    using T = RIV_Table;
    static const std::map<RIV_Table, RouteTableSweep> sweeps = {
        {T::OperatingAreas, {[](Dravik_Case &c, int32_t n) {
             Fill(c, Dravik_GetMilitaryOperatingAreas, Dravik_AddMilitaryOperatingArea, n, "MOA");
         }}},
        {T::BoundaryPoints, {SetBoundaryPoints}},
        {T::Routes, {[](Dravik_Case &c, int32_t n) {
             Fill(c, Dravik_GetMilitaryTrainingRoutes, Dravik_AddMilitaryTrainingRoute, n, "MTR");
         }}},
        {T::RoutePoints, {SetRoutePoints}},
        {T::AvoidanceAreas, {[](Dravik_Case &c, int32_t n) {
             Fill(c, Dravik_GetAvoidanceAreas, Dravik_AddAvoidanceArea, n, "AV");
         }}},
        {T::SpecificPoints, {[](Dravik_Case &c, int32_t n) {
             Fill(c, Dravik_GetPointsOfInterest, Dravik_AddPointOfInterest, n, "POI");
         }}},
        // Copies of the area's profile: each is a mission and an operation set of its own.
        {T::Missions, {[](Dravik_Case &c, int32_t n) {
             Fill(c, Dravik_GetTrainingProfiles, Dravik_AddTrainingProfile, n, "P");
         }}},
        {T::AltitudePairs, {SetAltitudePairs}},
        {T::OperationSets,
         {nullptr, "each operation set is an airspace profile on an area, and the missions hold no more"}},
    };
    return sweeps;
}

// Every table the route model declares, at its size and one beyond, through runcase: at its size the
// case runs through Rivvel to its grid; one beyond, the check refuses it before any model runs,
// naming the table's size and what it holds. The sweep walks the model's own declaration.
TEST(RunCaseModelTables, EveryTableOfTheRouteModelRunsAtItsSizeAndIsRefusedOneBeyond) {
    const auto started = std::chrono::steady_clock::now();
    for (const RIV_TableSize &table : RIV_TableSizes::All) {
        SCOPED_TRACE(table.Holds);
        const auto sweep = RouteTableSweeps().find(table.Table);
        ASSERT_NE(sweep, RouteTableSweeps().end()) << "no way to set the table on a case";
        if (!sweep->second.Set)
            continue;
        const std::string said = "more than the " + std::to_string(table.Size) + " " + table.Holds +
                                 " the Rivvel noise model holds";
        for (const int32_t n : {table.Size, table.Size + 1}) {
            SCOPED_TRACE(n);
            const RouteCaseFile route;
            sweep->second.Set(route.Case(), n);
            const Outcome outcome = route.Run();
            const std::string text = outcome.Errors + outcome.Output;
            EXPECT_FALSE(Holds(text, "RIVVEL")) << text;
            EXPECT_EQ(outcome.ExitCode, n > table.Size ? 1 : 0) << text;
            EXPECT_EQ(Holds(text, said), n > table.Size) << text;
            EXPECT_EQ(fs::exists(route.File("Baseline", " - Rivvel.grd")), n == table.Size) << text;
        }
    }
    std::printf("the route tables' sweep took %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

// The operating area MOA1 made a box of 7 by 6 km in a grid of 7 by 7 points.
void SetSmallArea(Dravik_Case &c) {
    KV_Array<KV_Point<double>> ring(4);
    ring[0] = KV_Point<double>(-90.041, 40.123);
    ring[1] = KV_Point<double>(-89.959, 40.123);
    ring[2] = KV_Point<double>(-89.959, 40.177);
    ring[3] = KV_Point<double>(-90.041, 40.177);
    Dravik_GetMilitaryOperatingAreas(c).Value()->SetPoints(ring);
    Dravik_GetGrid(c)->SetNumPoints(KV_Point<int32_t>(7, 7));
}

// The grid's spacing set to the given feet each way.
void SetSpacingFeet(Dravik_Case &c, double feet) {
    Dravik_GetGrid(c)->SetSpacing(KV_Point<double>(feet * KV_MetersPerFoot, feet * KV_MetersPerFoot));
}

// Whether the grid catches the area MOA1 as the route model's input gives both (whole feet).
bool DeckGridCatchesTheArea(Dravik_Case &c) {
    const KVGIS_CoordinateSystemTransformation toDeck = Dravik_GetStoreageToINSFileXYTransformation(c);
    const KV_Array<KV_Point<double>> &ring = Dravik_GetMilitaryOperatingAreas(c).Value()->GetPoints();
    const int32_t n = ring.GetLength();
    double twice = 0;
    for (int32_t i = 0; i < n; ++i) {
        const KV_Point<double> a = Dravik_GetRivvelDeckXY(toDeck, ring[i]),
                               b = Dravik_GetRivvelDeckXY(toDeck, ring[(i + 1) % n]);
        twice += a.x * b.y - b.x * a.y;
    }
    const Dravik_RivvelDeckGrid grid = Dravik_GetRivvelDeckGrid(*Dravik_GetGrid(c));
    return RIV_DeckLimits::GridCatchesArea(0.5 * std::fabs(twice), grid.SpacingX(), grid.SpacingY());
}

// The largest spacing (ft), in steps of a hundredth of a foot from a guess beyond it, at which the
// grid catches the area MOA1 as the route model's input gives both; the case is left at it.
double SetLargestCatchingSpacing(Dravik_Case &c, double beyondGuess) {
    double feet = beyondGuess;
    for (SetSpacingFeet(c, feet); !DeckGridCatchesTheArea(c); SetSpacingFeet(c, feet))
        feet -= 0.01;
    return feet;
}

// The route model's other limits, at the limit and just beyond: the widest side of a route and the
// longest air time are their pages' limits, named by the check with the field; a grid spacing too
// large for an operating area is named with the area.
TEST(RunCaseModelTables, TheRouteModelsLimitsRunAtTheLimitAndAreRefusedJustBeyond) {
    const double widest = RIV_DeckLimits::MaxRouteSideWidthFeet * KV_MetersPerFoot;
    const double longest = RIV_DeckLimits::MaxAirTimeMinutes * KV_SecondsPerMinute;
    const struct {
        const char *What;
        std::function<void(const RouteCaseFile &, bool beyond)> Set;
        const char *Said;
    } limits[] = {
        {"the widest side of a route",
         [widest](const RouteCaseFile &c, bool beyond) {
             KV_Array<Dravik_MilitaryTrainingRouteSegment> points = c.Route().GetSegments();
             points[1].SetLeftWidth(beyond ? widest + KV_MetersPerFoot : widest);
             points[2].SetRightWidth(widest);
             c.Route().SetSegments(points);
         },
         "The field \"Left Width\" of row 2 of \"Segment Points\" on the page of the military training route "
         "\"MTR1\""},
        {"the longest air time",
         [longest](const RouteCaseFile &c, bool beyond) {
             c.AreaProfile().SetAirTime(beyond ? longest + KV_SecondsPerMinute : longest);
         },
         "The field \"Air Time\" on the page of the airspace profile \"MOAP\""},
        // An area of 7 by 6 km, in a grid of 7 by 7 points whose cell is just below, or just beyond,
        // what the area must cover.
        {"the grid spacing for an operating area",
         [](const RouteCaseFile &c, bool beyond) {
             SetSmallArea(c.Case());
             const double cell = c.Area().CalculateArea() / RIV_DeckLimits::SmallestAreaInGridCells;
             const double spacing = std::sqrt(cell * (beyond ? 1.02 : 0.98));
             Dravik_GetGrid(c.Case())->SetSpacing(KV_Point<double>(spacing, spacing));
         },
         "Rivvel stops its run when the grid spacing is too large to catch every military operations area"},
        // The same at the limit, where the input's whole feet decide: the largest spacing, in steps of
        // a hundredth of a foot, whose cell the area catches as the input gives both, and the next.
        {"the grid spacing for an operating area at the limit in whole feet",
         [](const RouteCaseFile &c, bool beyond) {
             SetSmallArea(c.Case());
             const double cell = c.Area().CalculateArea() / RIV_DeckLimits::SmallestAreaInGridCells;
             const double largest =
                 SetLargestCatchingSpacing(c.Case(), 1.01 * std::sqrt(cell) * KV_FeetPerMeter);
             double feet = largest;
             while (beyond && DeckGridCatchesTheArea(c.Case()))
                 SetSpacingFeet(c.Case(), feet += 0.01);
         },
         "Rivvel stops its run when the grid spacing is too large to catch every military operations area"},
    };
    for (const auto &limit : limits) {
        SCOPED_TRACE(limit.What);
        for (const bool beyond : {false, true}) {
            SCOPED_TRACE(beyond);
            const RouteCaseFile route;
            limit.Set(route, beyond);
            const Outcome outcome = route.Run();
            const std::string text = outcome.Errors + outcome.Output;
            EXPECT_FALSE(Holds(text, "RIVVEL")) << text;
            EXPECT_EQ(outcome.ExitCode, beyond ? 1 : 0) << text;
            EXPECT_EQ(Holds(text, limit.Said), beyond) << text;
            EXPECT_EQ(fs::exists(route.File("Baseline", " - Rivvel.grd")), !beyond) << text;
        }
    }
}

Dravik_Chunk_TrainingProfile &AirspaceProfile(Dravik_Case &c, const char *name) {
    for (auto it = Dravik_GetTrainingProfiles(c); it.IsValid(); it.Increment())
        if (it.Value()->GetInstanceName() == KV_String(name))
            return *it.Value();
    throw std::runtime_error(name);
}

// An airspace profile given altitude bands (ft above ground): along the route, bands that meet once
// taken to the route model's step run through Rivvel to its grid, and bands that leave a gap or
// overlap are refused by the check naming the profile and the two bands, before any model runs, as
// is a band that the model takes as one altitude below another (the model would stop on its shares);
// as the profile's highest such a band runs. In the area the model takes each band as it stands, in
// any order.
TEST(RunCaseModelTables, AltitudeBandsThatDoNotMeetAsTheRouteModelTakesThemAreRefusedByTheCheck) {
    const int step = RIV_DeckLimits::AltitudeStepFeet;
    const std::string meet = "The altitude bands 1 and 2 of the airspace profile \"MTRP\" ";
    const struct {
        const char *What;
        const char *Profile;
        std::vector<std::pair<int, int>> Bands;
        std::string Said; // empty: the case runs
    } cases[] = {
        {"bands that meet", "MTRP", {{300, 500}, {500, 1000}}, ""},
        {"bands apart by less than half a step", "MTRP", {{300, 500}, {500 + step / 2 - 1, 1000}}, ""},
        {"bands that leave a gap", "MTRP", {{300, 500}, {500 + step, 1000}}, meet + "leave a gap"},
        {"bands that overlap", "MTRP", {{300, 500}, {500 - step, 1000}}, meet + "overlap"},
        {"bands out of order", "MTRP", {{500, 1000}, {300, 500}}, meet + "overlap"},
        {"bands out of order in an area", "MOAP", {{500, 1000}, {300, 400}}, ""},
        {"a band of no thickness at the floor below another",
         "MTRP",
         {{500, 510}, {510, 1000}},
         "The altitude band 1 of the airspace profile \"MTRP\" is taken by Rivvel as the one altitude 500 "
         "ft"},
        {"a band of no thickness between two",
         "MTRP",
         {{500, 1000}, {1000, 1010}, {1010, 1200}},
         "The altitude band 2 of the airspace profile \"MTRP\" is taken by Rivvel as the one altitude 1000 "
         "ft"},
        {"a band of no thickness as the highest", "MTRP", {{500, 1000}, {1000, 1010}}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const RouteCaseFile route;
        KV_Array<Dravik_TrainingProfileAltitudeBand> bands(static_cast<int32_t>(c.Bands.size()));
        for (size_t i = 0; i < c.Bands.size(); ++i)
            bands[static_cast<int32_t>(i)] =
                AGLAltitudeBand(c.Bands[i].first * KV_MetersPerFoot, c.Bands[i].second * KV_MetersPerFoot, 1);
        AirspaceProfile(route.Case(), c.Profile).SetAltitudeBands(bands);
        const Outcome outcome = route.Run();
        const std::string text = outcome.Errors + outcome.Output;
        const bool refused = !c.Said.empty();
        EXPECT_FALSE(Holds(text, "RIVVEL")) << text;
        EXPECT_FALSE(Holds(text, "Process stopped")) << text;
        EXPECT_EQ(outcome.ExitCode, refused ? 1 : 0) << text;
        EXPECT_EQ(Holds(text, "of the airspace profile \"" + std::string(c.Profile) + "\""), refused) << text;
        EXPECT_TRUE(!refused || Holds(text, c.Said)) << text;
        EXPECT_EQ(fs::exists(route.File("Baseline", " - Rivvel.grd")), !refused) << text;
    }
}

// The gunnery models' deck carries at most so many grid points a side: in a case that runs Brisan
// beside the airfield model, a grid one point beyond is refused by the check naming the limit before
// any model runs (before, Tessam ran and the run stopped at Brisan's step); a grid at the limit is
// not named.
TEST(RunCaseModelTables, AGridBeyondTheGunneryDecksPointsASideIsRefusedBeforeAnyModelRuns) {
    const std::string said = "Brisan and Felmark can compute at most " +
                             std::to_string(Gunnery_DeckGrid::MaxPointsASide) + " points a side";
    for (const int32_t n : {Gunnery_DeckGrid::MaxPointsASide, Gunnery_DeckGrid::MaxPointsASide + 1}) {
        SCOPED_TRACE(n);
        AirfieldCaseFile field;
        Dravik_GetSite(field.Case())
            ->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Brisan));
        Dravik_GetGrid(field.Case())->SetNumPoints(KV_Point<int32_t>(n, 3));
        const Outcome outcome = field.Run();
        const std::string text = outcome.Errors + outcome.Output;
        EXPECT_EQ(Holds(text, said), n > Gunnery_DeckGrid::MaxPointsASide) << text;
        if (n > Gunnery_DeckGrid::MaxPointsASide) {
            EXPECT_EQ(outcome.ExitCode, 1) << text;
            EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam.ops")));
        }
    }
}

// The metric's parameter on the Run page, at the model's limits and just beyond: a number-above
// metric's threshold and an LEQ metric's hours. Beyond, the check names the run's field and the
// limits before any model runs: the page's for the hours, Tessam's for a threshold that the page
// takes but Tessam does not; at the limit the case runs through Tessam to its grid.
TEST(RunCaseModelTables, TheMetricsThresholdAndHoursRunAtTheModelsLimitsAndAreRefusedJustBeyond) {
    namespace L = OPS_MetricParameterLimits;
    const std::string tessams = "which Tessam cannot compute: its threshold must be between " +
                                std::to_string(L::ThresholdAboveDecibels + 1) + " and " +
                                std::to_string(L::MaxThresholdDecibels);
    // The page's limits, with the field named by the label the page shows before it.
    const auto page = [](const char *label, const std::string &value, int32_t lowest, int32_t highest) {
        return "The field \"" + std::string(label) + "\" on the \"Run\" page holds the value " + value +
               ", outside the limits of its page: the value must be between " + std::to_string(lowest) +
               " and " + std::to_string(highest);
    };
    const std::string hoursPage =
        page("Time", std::to_string(L::MaxLEQHours + 1), L::LEQHoursAbove + 1, L::MaxLEQHours);
    const std::string noHours =
        page("Time", std::to_string(L::LEQHoursAbove), L::LEQHoursAbove + 1, L::MaxLEQHours);
    const struct {
        TESSAM_NoiseMetricType Metric;
        int32_t Threshold, Hours;
        std::string Said; // empty: the case runs
    } cases[] = {
        {TESSAM_NoiseMetric_NASEL, L::ThresholdAboveDecibels + 1, 1, ""},
        {TESSAM_NoiseMetric_NASEL, L::ThresholdAboveDecibels, 1, tessams},
        {TESSAM_NoiseMetric_NASEL, L::MaxThresholdDecibels, 1, ""},
        {TESSAM_NoiseMetric_NASEL, L::MaxThresholdDecibels + 1, 1,
         page("Threshold value", std::to_string(L::MaxThresholdDecibels + 1),
              static_cast<int32_t>(Dravik_GetMinNoiseMetricLevel()), L::MaxThresholdDecibels)},
        {TESSAM_NoiseMetric_TAALM, L::ThresholdAboveDecibels, 1, tessams},
        {TESSAM_NoiseMetric_LEQ, 65, L::MaxLEQHours, ""},
        {TESSAM_NoiseMetric_LEQ, 65, L::MaxLEQHours + 1, hoursPage},
        {TESSAM_NoiseMetric_LEQ, 65, L::LEQHoursAbove, noHours},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(TESSAM_GetNoiseMetricRunFileCode(c.Metric, c.Threshold, c.Hours).GetCharPtr());
        AirfieldCaseFile field;
        Dravik_Chunk_Run *run = Dravik_GetRun(field.Case());
        run->SetNoiseMetric(c.Metric);
        run->SetNoiseMetric_AdditionalIntegerParameter(c.Threshold);
        run->SetNoiseMetric_AdditionalHourParameter(c.Hours);
        const Outcome outcome = field.Run();
        const std::string said = outcome.Errors + outcome.Output;
        const bool refused = !c.Said.empty();
        EXPECT_FALSE(Holds(said, "ERROR FROM TESSAM")) << said;
        EXPECT_EQ(outcome.ExitCode, refused ? 1 : 0) << said;
        EXPECT_TRUE(!refused || Holds(said, c.Said)) << said;
        EXPECT_EQ(fs::exists(field.File("Baseline", " - Tessam.grd")), !refused) << said;
    }
}

// A case the airfield model would stop on for want of what the case must name: the check refuses
// it naming the object, and no model runs.
TEST(RunCaseModelTables, AProfileOrTrackTheAirfieldModelCannotPlaceIsRefusedBeforeAnyModelRuns) {
    const struct {
        const char *What;
        std::function<void(Dravik_Case &)> Spoil;
        const char *Said;
    } cases[] = {
        {"a profile without points",
         [](Dravik_Case &c) { Profile(c, "DEP16")->SetSegments(Dravik_Chunk_FlightProfile::SegmentArray()); },
         "The following flight profiles have no flight profile segments"},
        {"a track on no runway",
         [](Dravik_Case &c) {
             Dravik_GetFlightTrack(Profile(c, "DEP16")->GetFlightTrack(), c)->SetRunwayOrPad(KV_UID());
         },
         "The runway or VTOL pad hasn't been set for the following flight tracks"},
        {"a track whose runway is gone",
         [](Dravik_Case &c) {
             c.DeleteChunk(Dravik_GetFlightTrack(Profile(c, "DEP16")->GetFlightTrack(), c)->GetRunwayOrPad());
         },
         "The runway or VTOL pad hasn't been set for the following flight tracks"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        AirfieldCaseFile field;
        c.Spoil(field.Case());
        const Outcome outcome = field.Run();
        const std::string said = outcome.Errors + outcome.Output;
        EXPECT_EQ(outcome.ExitCode, 1) << said;
        EXPECT_TRUE(Holds(said, c.Said)) << said;
        EXPECT_FALSE(Holds(said, "ERROR FROM TESSAM")) << said;
        EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam.ops")));
    }
}

std::string Lines(const std::string &head, int32_t n) {
    std::string text;
    for (int32_t i = 1; i <= n; ++i)
        text += (i > 1 ? "\n" : "") + head + " line " + std::to_string(i);
    return text;
}

// Descriptions longer than the deck's records carry: the writer writes their first lines, as many as
// the model holds, the run's messages warn of each object cut so, and the case runs through Tessam
// to its grid.
TEST(RunCaseModelTables, DescriptionsLongerThanTheModelHoldsRunWithTheirFirstLines) {
    AirfieldCaseFile field;
    Dravik_Case &c = field.Case();
    const int32_t many = OPS_TableSizes::DescriptionLines + 3;
    Dravik_GetSite(c)->SetCaseNotes(Lines("case", OPS_TableSizes::CaseDescriptionLines + 3).c_str());
    Dravik_GetSite(c)->SetSiteNotes(Lines("site", many).c_str());
    Dravik_GetFlightTrack(Profile(c, "DEP16")->GetFlightTrack(), c)->SetNotes(Lines("track", many).c_str());
    Profile(c, "DEP16")->SetNotes(Lines("profile", many).c_str());
    Dravik_GetStaticProfiles(c).Value()->SetNotes(Lines("runup", many).c_str());
    const Outcome outcome = field.Run();
    const std::string said = outcome.Errors + outcome.Output;
    EXPECT_EQ(outcome.ExitCode, 0) << said;
    EXPECT_TRUE(fs::exists(field.File("Baseline", " - Tessam.grd"))) << said;
    std::ifstream in(field.File("Baseline", " - Tessam.ops"), std::ios::binary);
    std::stringstream deck;
    deck << in.rdbuf();
    const std::string ops = deck.str();
    for (const char *head : {"track", "profile", "runup"}) {
        SCOPED_TRACE(head);
        const std::string last =
            std::string(head) + " line " + std::to_string(OPS_TableSizes::DescriptionLines);
        EXPECT_NE(ops.find(last), std::string::npos) << ops;
        EXPECT_EQ(
            ops.find(std::string(head) + " line " + std::to_string(OPS_TableSizes::DescriptionLines + 1)),
            std::string::npos);
    }
    const std::string lastCase = "case line " + std::to_string(OPS_TableSizes::CaseDescriptionLines);
    EXPECT_NE(ops.find(lastCase), std::string::npos) << ops;
    EXPECT_EQ(ops.find("case line " + std::to_string(OPS_TableSizes::CaseDescriptionLines + 1)),
              std::string::npos);
    const auto warned = [](int32_t held, int32_t carried) {
        return " takes " + std::to_string(held) + " lines, of which the operations file carries the first " +
               std::to_string(carried) + ": the last " + std::to_string(held - carried) + " are left out";
    };
    const int32_t lines = OPS_TableSizes::DescriptionLines;
    for (const std::string &object :
         {"The case notes" +
              warned(OPS_TableSizes::CaseDescriptionLines + 3, OPS_TableSizes::CaseDescriptionLines),
          "The airfield's description (its operating days and the site notes)" + warned(many + 1, lines),
          "The description of the flight track \"D09\" (its long name and notes)" + warned(many, lines),
          "The description of the flight profile \"DEP16\" (its long name and notes)" + warned(many, lines),
          "(its long name and notes)" + warned(many, lines)})
        EXPECT_TRUE(Holds(outcome.Output, object)) << object << "\n" << said;
}

// The run-up RUN16 and copies of it running the aircraft up at n different power settings in all,
// each run-up of at most as many segments as a static profile holds; the departure DEP16, which
// starts with a run-up of the same aircraft, is taken out.
void SetRunupPowers(Dravik_Case &c, int32_t n) {
    c.DeleteChunk(Profile(c, "DEP16")->GetInstanceId());
    const int32_t each = OPS_TableSizes::SizeOf(OPS_Table::StaticProfileSegments);
    const int32_t profiles = (n + each - 1) / each;
    Fill(c, Dravik_GetStaticProfiles, Dravik_AddStaticProfile, profiles, "RUN");
    int32_t k = 0;
    for (auto it = Dravik_GetStaticProfiles(c); it.IsValid(); it.Increment()) {
        Dravik_Chunk_StaticProfile *runup = it.Value();
        const int32_t here = std::min(each, n - k);
        KV_Array<Dravik_StaticProfileSegment> segments(here);
        for (int32_t i = 0; i < here; ++i, ++k) {
            segments[i] = runup->GetSegments()[0];
            Dravik_NoisefilePowerSettingToken power = segments[i].GetNoisefilePowerSetting();
            segments[i].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                80 + 0.125 * k, power.GetOperationPowerCode(), power.GetInterpolationCode()));
        }
        runup->SetSegments(segments);
    }
}

// An aircraft run up at as many power settings as a noise deck carries for one aircraft runs through
// the preprocessor and Tessam; at one more the check names the aircraft and the limit before any
// program runs.
TEST(RunCaseModelTables, AnAircraftAtMorePowerSettingsThanTheNoiseDeckCarriesIsRefusedByTheCheck) {
    const int32_t most = Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft;
    const std::string refused = "is flown at more than " + std::to_string(most) + " different power settings";
    for (const int32_t n : {most, most + 1}) {
        SCOPED_TRACE(n);
        AirfieldCaseFile field;
        SetRunupPowers(field.Case(), n);
        const Outcome outcome = field.Run();
        const std::string said = outcome.Errors + outcome.Output;
        EXPECT_FALSE(Holds(said, "ERROR FROM TESSAM")) << said;
        EXPECT_EQ(outcome.ExitCode, n > most ? 1 : 0) << said;
        EXPECT_EQ(Holds(said, refused), n > most) << said;
        // The check's own advice, which a refusal while the run collects its requests lacks.
        EXPECT_EQ(Holds(said, "Use fewer power settings of it, or run the case without Tessam"), n > most)
            << said;
        EXPECT_EQ(fs::exists(field.File("Baseline", " - Tessam.grd")), n <= most) << said;
    }
}

// The case families the agreement sweep draws from: each is the fixture of one model's operations,
// run by that model alone, with the grid its run must leave.
enum class Family { Airfield, Route, Gunnery };

const char *FamilyName(Family family) {
    switch (family) {
    case Family::Airfield:
        return "airfield";
    case Family::Route:
        return "route";
    case Family::Gunnery:
        return "gunnery";
    }
    return "";
}

// A limit or choice the agreement sweep sets on its family's case: the value it is set to is its
// limit plus an offset. Knobs whose groups (bits) meet change the same objects, so a case takes one
// of them.
struct Knob {
    Knob(std::string what, Family of, uint32_t groups, int32_t limit,
         std::function<void(Dravik_Case &, int32_t value)> set, int32_t beyond = 1,
         std::vector<std::string> said = {})
        : What(std::move(what)), Of(of), Groups(groups), Limit(limit), Set(std::move(set)), Beyond(beyond),
          Said(std::move(said)) {}
    std::string What;
    Family Of;
    uint32_t Groups;
    int32_t Limit;
    std::function<void(Dravik_Case &, int32_t value)> Set;
    // 1 for a highest value, -1 for a lowest: the side beyond which the case is refused.
    int32_t Beyond = 1;
    // What the check says beyond the knob: the object, the field and the limit, each a part of it.
    std::vector<std::string> Said;
    // How far within the limit and how far beyond it the generator draws.
    int32_t Within = 2, Past = 1;
    // Whether its check runs only on a case that every other check passes, so that beside another
    // knob beyond its limit it is not named.
    bool AfterOtherChecks = false;
    // The value as the sweep prints it; the number unless given.
    std::function<std::string(int32_t value)> Shown;
    bool IsBeyond(int32_t offset) const { return offset * Beyond > 0; }
};

// One choice of a choice knob: what it is called and how it is set on the case.
struct Choice {
    std::string Name;
    std::function<void(Dravik_Case &)> Set;
};

// A knob over choices: the values 0, -1, -2 ... take the choices the models accept, 1, 2 ... those
// one of them refuses, so "beyond" is a refused choice and the generator draws each of them.
Knob ChoiceKnob(std::string what, Family of, uint32_t groups, std::vector<Choice> accepted,
                std::vector<Choice> refused, std::vector<std::string> said) {
    const auto at = [accepted, refused](int32_t value) -> const Choice & {
        return value > 0 ? refused.at(static_cast<size_t>(value - 1))
                         : accepted.at(static_cast<size_t>(-value));
    };
    Knob knob{std::move(what), of, groups, 0, [at](Dravik_Case &c, int32_t value) { at(value).Set(c); }};
    knob.Said = std::move(said);
    knob.Within = static_cast<int32_t>(accepted.size()) - 1;
    knob.Past = static_cast<int32_t>(refused.size());
    knob.Shown = [at](int32_t value) { return at(value).Name; };
    return knob;
}

// The metrics the models the family runs compute, or one of them does not, as the check reads them.
std::vector<TESSAM_NoiseMetricType> Metrics(Dravik_NoiseModelIdType model, bool computed) {
    std::vector<TESSAM_NoiseMetricType> metrics;
    for (int32_t m = 0; m < TESSAM_NoiseMetric_Num; ++m) {
        const auto metric = static_cast<TESSAM_NoiseMetricType>(m);
        if (Dravik_GetNoiseModelsSupportingNoiseMetric(metric).Contains(model) == computed)
            metrics.push_back(metric);
    }
    return metrics;
}

// The metric set on the case's run, with a threshold and hours every model takes and, for a metric
// of one profile's events, the profile (none for the route and gunnery families, which have no
// flight profile, and none when the knob leaves it out).
void SetMetric(Dravik_Case &c, TESSAM_NoiseMetricType metric, bool withProfile) {
    Dravik_Chunk_Run *run = Dravik_GetRun(c);
    run->SetNoiseMetric(metric);
    run->SetNoiseMetric_AdditionalIntegerParameter(65);
    run->SetNoiseMetric_AdditionalHourParameter(8);
    const Dravik_Chunk_FlightProfile *departure = withProfile ? Profile(c, "DEP16") : nullptr;
    const KV_UID profile = departure ? departure->GetInstanceId() : KV_UID();
    run->SetNoiseMetric_AdditionalFlightProfileParameter(profile);
    run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(profile);
}

bool NamesAProfile(TESSAM_NoiseMetricType metric) {
    return TESSAM_DoesNoiseMetricHaveAdditionalFlightProfileParameter(metric) ||
           TESSAM_DoesNoiseMetricHaveAdditionalFlightOrStaticProfileParameter(metric);
}

// The metric knob of a family's model: each metric it computes, and each it does not.
Knob MetricKnob(Family of, uint32_t groups, Dravik_NoiseModelIdType model) {
    std::vector<Choice> accepted, refused;
    for (const bool computed : {true, false})
        for (const TESSAM_NoiseMetricType metric : Metrics(model, computed))
            (computed ? accepted : refused)
                .push_back({TESSAM_NoiseMetricTypeToName(metric).GetCharPtr(),
                            [metric](Dravik_Case &c) { SetMetric(c, metric, true); }});
    return ChoiceKnob("the metric", of, groups, accepted, refused, {"You selected noise metric"});
}

// Every limit the airfield model declares that a case can pass: its tables, the metric's threshold
// and hours, and the power settings of one aircraft; and its choices: the metric, and the profile
// of a metric of one profile's events. Drawn from the declarations, so a table or metric added to
// them is swept too.
std::vector<Knob> AirfieldKnobs() {
    std::vector<Knob> knobs;
    // The tables that lay out the departure DEP16 and its track and the metric share one group, the
    // run-ups' tables another; the power settings, set on the run-ups with DEP16 taken out, both.
    const uint32_t departure = 1, runups = 2;
    uint32_t next = 4;
    for (const OPS_TableSize &table : OPS_TableSizes::All) {
        const auto sweep = TableSweeps().find(table.Table);
        if (sweep == TableSweeps().end() || sweep->second.Outcome == Beyond::Unreachable)
            continue;
        const bool laysOutTheDeparture =
            table.Table == OPS_Table::TrackSegments || table.Table == OPS_Table::TrackPoints ||
            table.Table == OPS_Table::FlightProfileSegments || table.Table == OPS_Table::MergedPathPoints;
        const bool runsUp =
            table.Table == OPS_Table::StaticProfiles || table.Table == OPS_Table::StaticProfileSegments;
        const uint32_t groups = laysOutTheDeparture ? departure : runsUp ? runups : next;
        if (groups == next)
            next <<= 1;
        Knob knob{table.Holds, Family::Airfield, groups, table.Size, sweep->second.Set};
        knob.Said = {sweep->second.Said(table.Size)};
        knobs.push_back(knob);
    }
    namespace L = OPS_MetricParameterLimits;
    const auto threshold = [](Dravik_Case &c, int32_t value) {
        Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_NASEL);
        Dravik_GetRun(c)->SetNoiseMetric_AdditionalIntegerParameter(value);
    };
    const auto hours = [](Dravik_Case &c, int32_t value) {
        Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_LEQ);
        Dravik_GetRun(c)->SetNoiseMetric_AdditionalHourParameter(value);
    };
    const std::string thresholds = "which Tessam cannot compute: its threshold must be between " +
                                   std::to_string(L::ThresholdAboveDecibels + 1) + " and " +
                                   std::to_string(L::MaxThresholdDecibels);
    // The page's limits, naming the field by the label the page shows before it.
    const auto page = [](const char *label, int32_t lowest, int32_t highest) {
        return std::vector<std::string>{"The field \"" + std::string(label) + "\" on the \"Run\" page",
                                        "outside the limits of its page: the value must be between " +
                                            std::to_string(lowest) + " and " + std::to_string(highest)};
    };
    const int32_t lowest = static_cast<int32_t>(Dravik_GetMinNoiseMetricLevel());
    knobs.push_back({"the lowest number-above threshold",
                     Family::Airfield,
                     departure,
                     L::ThresholdAboveDecibels + 1,
                     threshold,
                     -1,
                     {thresholds}});
    knobs.push_back({"the highest number-above threshold", Family::Airfield, departure,
                     L::MaxThresholdDecibels, threshold, 1,
                     page("Threshold value", lowest, L::MaxThresholdDecibels)});
    knobs.push_back({"the fewest LEQ hours", Family::Airfield, departure, L::LEQHoursAbove + 1, hours, -1,
                     page("Time", L::LEQHoursAbove + 1, L::MaxLEQHours)});
    knobs.push_back({"the most LEQ hours", Family::Airfield, departure, L::MaxLEQHours, hours, 1,
                     page("Time", L::LEQHoursAbove + 1, L::MaxLEQHours)});
    const int32_t most = Zephal_NoiseDeckLimits::MaxPowerSettingsPerAircraft;
    knobs.push_back({"the power settings of one aircraft",
                     Family::Airfield,
                     departure | runups,
                     most,
                     SetRunupPowers,
                     1,
                     {"is flown at more than " + std::to_string(most) + " different power settings"}});
    knobs.back().AfterOtherChecks = true;
    knobs.push_back(MetricKnob(Family::Airfield, departure, Dravik_NoiseModelId_Tessam));
    std::vector<Choice> named, unnamed;
    for (const TESSAM_NoiseMetricType metric : Metrics(Dravik_NoiseModelId_Tessam, true))
        if (NamesAProfile(metric))
            for (const bool withProfile : {true, false})
                (withProfile ? named : unnamed)
                    .push_back(
                        {std::string(TESSAM_NoiseMetricTypeToName(metric).GetCharPtr()) +
                             (withProfile ? " of DEP16" : " of no profile"),
                         [metric, withProfile](Dravik_Case &c) { SetMetric(c, metric, withProfile); }});
    knobs.push_back(ChoiceKnob("the profile of a metric of one profile's events", Family::Airfield, departure,
                               named, unnamed, {"which is computed for the events of one"}));
    return knobs;
}

// Every limit the route model declares that a case can pass: its tables, the widest side of a
// route, the longest air time and the grid spacing an operating area asks; and its metric. A knob
// that sets the shape of the first area, route or airspace profile shares its group with the table
// that copies it, so no case multiplies one by the other.
std::vector<Knob> RouteKnobs() {
    std::vector<Knob> knobs;
    const uint32_t areas = 1, routes = 2, profiles = 4, run = 8;
    uint32_t next = 16;
    const auto groupOf = [&](RIV_Table table) {
        switch (table) {
        case RIV_Table::OperatingAreas:
        case RIV_Table::BoundaryPoints:
            return areas;
        case RIV_Table::Routes:
        case RIV_Table::RoutePoints:
            return routes;
        case RIV_Table::Missions:
        case RIV_Table::AltitudePairs:
            return profiles;
        default: {
            const uint32_t own = next;
            next <<= 1;
            return own;
        }
        }
    };
    for (const RIV_TableSize &table : RIV_TableSizes::All) {
        const auto sweep = RouteTableSweeps().find(table.Table);
        if (sweep == RouteTableSweeps().end() || !sweep->second.Set)
            continue;
        Knob knob{table.Holds, Family::Route, groupOf(table.Table), table.Size, sweep->second.Set};
        knob.Said = {"more than the " + std::to_string(table.Size) + " " + table.Holds +
                     " the Rivvel noise model holds"};
        knobs.push_back(knob);
    }
    Knob width{"the widest side of a route (ft)", Family::Route, routes,
               RIV_DeckLimits::MaxRouteSideWidthFeet, [](Dravik_Case &c, int32_t feet) {
                   Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_GetMilitaryTrainingRoutes(c).Value();
                   KV_Array<Dravik_MilitaryTrainingRouteSegment> points = route->GetSegments();
                   points[1].SetLeftWidth(feet * KV_MetersPerFoot);
                   route->SetSegments(points);
               }};
    width.Said = {
        "The field \"Left Width\" of row 2 of \"Segment Points\" on the page of the military training "
        "route \"MTR1\"",
        "must be between"};
    knobs.push_back(width);
    Knob airTime{"the longest air time (min)", Family::Route, profiles,
                 static_cast<int32_t>(RIV_DeckLimits::MaxAirTimeMinutes),
                 [](Dravik_Case &c, int32_t minutes) {
                     Dravik_GetTrainingProfiles(c).Value()->SetAirTime(double(minutes) * KV_SecondsPerMinute);
                 }};
    airTime.Said = {"The field \"Air Time\" on the page of the airspace profile \"MOAP\"", "must be between"};
    knobs.push_back(airTime);
    // The area MOA1 of 7 by 6 km in a grid of 7 by 7 points whose cell is the value's percentage of
    // the largest cell the area catches, as the route model's input gives both; at 100, the largest
    // in steps of a hundredth of a foot.
    Knob spacing{"the grid cell for an operating area (% of the largest)", Family::Route, areas, 100,
                 [](Dravik_Case &c, int32_t percent) {
                     SetSmallArea(c);
                     const double cell = Dravik_GetMilitaryOperatingAreas(c).Value()->CalculateArea() /
                                         RIV_DeckLimits::SmallestAreaInGridCells;
                     const double largest =
                         SetLargestCatchingSpacing(c, 1.01 * std::sqrt(cell) * KV_FeetPerMeter);
                     if (percent != 100)
                         SetSpacingFeet(c, largest * std::sqrt(percent / 100.0));
                 }};
    spacing.Said = {
        "The military operations area MOA1 covers",
        "Rivvel stops its run when the grid spacing is too large to catch every military operations "
        "area"};
    knobs.push_back(spacing);
    knobs.push_back(MetricKnob(Family::Route, run, Dravik_NoiseModelId_Rivvel));
    return knobs;
}

// Every limit the gunnery models declare that a case can pass: the deck's points a side, the
// receiver file's points of interest, the firing heights and the cease-fire range of an attack run;
// and the metric.
std::vector<Knob> GunneryKnobs() {
    std::vector<Knob> knobs;
    const int32_t side = Gunnery_DeckGrid::MaxPointsASide;
    Knob grid{"the grid's points a side", Family::Gunnery, 1, side, [](Dravik_Case &c, int32_t n) {
                  Dravik_GetGrid(c)->SetSpacing(KV_Point<double>(10, 10));
                  Dravik_GetGrid(c)->SetNumPoints(KV_Point<int32_t>(n, 3));
              }};
    grid.Said = {"Brisan and Felmark can compute at most " + std::to_string(side) + " points a side"};
    knobs.push_back(grid);
    const int32_t points = Gunnery_ReceiverFile::MaxPointsOfInterest;
    Knob receivers{"the points of interest", Family::Gunnery, 2, points, [](Dravik_Case &c, int32_t n) {
                       Fill(c, Dravik_GetPointsOfInterest, Dravik_AddPointOfInterest, n, "POI");
                   }};
    receivers.Said = {"more than the " + std::to_string(points) + " the Brisan noise model holds"};
    knobs.push_back(receivers);
    // The attack run PASS1's highest firing height the value's metres above its lowest.
    Knob heights{"the firing heights' span (m)",
                 Family::Gunnery,
                 4,
                 1,
                 [](Dravik_Case &c, int32_t metres) {
                     Dravik_Chunk_AttackRun *pass = Dravik_GetAttackRuns(c).Value();
                     pass->SetMaxFiringHeight(pass->GetMinFiringHeight() + metres);
                 },
                 -1};
    heights.Said = {"The minimum firing height must be less than the maximum firing height"};
    knobs.push_back(heights);
    Knob cease{
        "the cease-fire range (m)",
        Family::Gunnery,
        8,
        151,
        [](Dravik_Case &c, int32_t metres) { Dravik_GetAttackRuns(c).Value()->SetCeaseFireRange(metres); },
        -1};
    cease.Said = {"The cease fire range to target must be greater than"};
    knobs.push_back(cease);
    knobs.push_back(MetricKnob(Family::Gunnery, 16, Dravik_NoiseModelId_Brisan));
    // Another model beside Brisan, which has nothing of the case to compute, under the first metric
    // both compute, or the first the other computes and Brisan lacks.
    std::vector<Choice> both, without;
    for (const Dravik_NoiseModelIdType other : {Dravik_NoiseModelId_Tessam, Dravik_NoiseModelId_Rivvel})
        for (const bool brisans : {true, false})
            for (const TESSAM_NoiseMetricType metric : Metrics(other, true))
                if (Dravik_GetNoiseModelsSupportingNoiseMetric(metric).Contains(Dravik_NoiseModelId_Brisan) ==
                    brisans) {
                    (brisans ? both : without)
                        .push_back({Dravik_NoiseModelIdToName(other).GetCharPtr() + std::string(" beside, ") +
                                        TESSAM_NoiseMetricTypeToName(metric).GetCharPtr(),
                                    [other, metric](Dravik_Case &c) {
                                        Dravik_NoiseModelIdSet models(Dravik_NoiseModelId_Brisan);
                                        models.Add(other);
                                        Dravik_GetSite(c)->SetNoiseModels(models);
                                        SetMetric(c, metric, false);
                                    }});
                    break;
                }
    knobs.push_back(
        ChoiceKnob("the models", Family::Gunnery, 16, both, without,
                   {"You selected noise metric", "though the case has operations for them: Brisan"}));
    return knobs;
}

std::vector<Knob> KnobsOf(Family family) {
    switch (family) {
    case Family::Airfield:
        return AirfieldKnobs();
    case Family::Route:
        return RouteKnobs();
    case Family::Gunnery:
        return GunneryKnobs();
    }
    return {};
}

// A generated case: knobs by their index, each with its offset from its limit.
using Setting = std::vector<std::pair<size_t, int32_t>>;

std::string Describe(const std::vector<Knob> &knobs, const Setting &setting) {
    std::string text;
    for (const auto &[k, offset] : setting) {
        const Knob &knob = knobs[k];
        const int32_t value = knob.Limit + offset;
        text += (text.empty() ? std::string(FamilyName(knob.Of)) + " case: " : ", ") + knob.What + " " +
                (knob.Shown ? knob.Shown(value)
                            : "at " + std::to_string(value) + " (limit " + std::to_string(knob.Limit) + ")");
    }
    return text;
}

// What a run said, whether its model's grid was written, and whether its metric makes one.
struct Ran {
    Outcome Result;
    bool Grid;
    bool MakesAGrid;
};

bool MetricMakesAGrid(Dravik_Case &c) {
    return !TESSAM_DoesNoiseMetricInhibitCreationOfGridFile(Dravik_GetRun(c)->GetNoiseMetric());
}

// The family's case with the knobs set, run through runcase.
Ran RunCase(Family family, const std::function<void(Dravik_Case &)> &set) {
    switch (family) {
    case Family::Airfield: {
        AirfieldCaseFile field;
        Dravik_GetGrid(field.Case())->SetNumPoints(KV_Point<int32_t>(11, 11));
        set(field.Case());
        const Outcome outcome = field.Run();
        return {outcome, fs::exists(field.File("Baseline", " - Tessam.grd")), MetricMakesAGrid(field.Case())};
    }
    case Family::Route: {
        const RouteCaseFile route;
        set(route.Case());
        const Outcome outcome = route.Run();
        return {outcome, fs::exists(route.File("Baseline", " - Rivvel.grd")), MetricMakesAGrid(route.Case())};
    }
    case Family::Gunnery: {
        const GunneryCaseCopy range(false);
        set(range.Case());
        range.Save();
        const Outcome outcome = range.Run();
        const std::vector<std::string> files = FileNames(range.Folder);
        return {outcome,
                std::any_of(files.begin(), files.end(),
                            [](const std::string &f) { return f.ends_with(" - Brisan.grd"); }),
                MetricMakesAGrid(range.Case())};
    }
    }
    return {};
}

// What a model or preprocessor writes when it stops a run.
constexpr const char *ModelStops[] = {"ERROR FROM",
                                      "ERROR IN THE INPUT DECK",
                                      "TERMINATE",
                                      "Process Stopped",
                                      "Process stopped",
                                      "Analysis will be stopped",
                                      "an error occurred while running"};
// What the run's messages say of an object of the case that a run leaves out.
constexpr const char *Drops[] = {"will be ignored", "are ignored", "is ignored", "left out", "not used"};

// Whether the check and the models disagree on the case: a case within every limit must run to its
// grid (if its metric makes one) and keep every object; one beyond a limit must be refused before
// any model runs, the check naming each knob beyond its limit; no model stops either way. Says what
// happened when they disagree.
std::optional<std::string> Disagreement(const std::vector<Knob> &knobs, const Setting &setting) {
    if (setting.empty())
        return std::nullopt;
    bool beyond = false;
    for (const auto &[k, offset] : setting)
        beyond = beyond || knobs[k].IsBeyond(offset);
    const Ran ran = RunCase(knobs[setting[0].first].Of, [&](Dravik_Case &c) {
        for (const auto &[k, offset] : setting)
            knobs[k].Set(c, knobs[k].Limit + offset);
    });
    const std::string said = ran.Result.Errors + ran.Result.Output;
    std::string wrong;
    for (const char *stop : ModelStops)
        if (Holds(said, stop))
            wrong += ", a model stopped (\"" + std::string(stop) + "\")";
    if (ran.Result.ExitCode != (beyond ? 1 : 0))
        wrong += ", exit " + std::to_string(ran.Result.ExitCode);
    if (ran.Grid != (!beyond && ran.MakesAGrid))
        wrong += ran.Grid ? ", a grid" : ", no grid";
    if (!beyond)
        for (const char *drop : Drops)
            if (Holds(said, drop))
                wrong += ", an object dropped (\"" + std::string(drop) + "\")";
    int32_t knobsBeyond = 0;
    for (const auto &[k, offset] : setting)
        knobsBeyond += knobs[k].IsBeyond(offset) ? 1 : 0;
    for (const auto &[k, offset] : setting)
        if (knobs[k].IsBeyond(offset) && !(knobs[k].AfterOtherChecks && knobsBeyond > 1))
            for (const std::string &part : knobs[k].Said)
                if (!Holds(said, part))
                    wrong += ", " + knobs[k].What + " not named (\"" + part + "\")";
    if (wrong.empty())
        return std::nullopt;
    return std::string(beyond ? "beyond a limit" : "within every limit") + wrong + "\n" + said;
}

// The case made as small as it still disagrees: each knob left out in turn while the rest still
// disagree, then each offset brought towards its limit.
Setting Reduced(const std::vector<Knob> &knobs, Setting setting) {
    for (size_t i = 0; i < setting.size() && setting.size() > 1;) {
        Setting fewer = setting;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        if (Disagreement(knobs, fewer))
            setting = fewer;
        else
            ++i;
    }
    for (auto &[k, offset] : setting)
        while (offset != 0 && offset != knobs[k].Beyond) {
            const int32_t saved = offset;
            offset += offset > 0 ? -1 : 1;
            if (!Disagreement(knobs, setting)) {
                offset = saved;
                break;
            }
        }
    return setting;
}

// A case drawn from the knobs: a family, then one to three knobs of it of distinct groups, each a
// little within its limit, at it, or beyond.
Setting Draw(const std::vector<Knob> &knobs, std::mt19937 &draw) {
    std::vector<Family> families;
    for (const Knob &knob : knobs)
        if (std::find(families.begin(), families.end(), knob.Of) == families.end())
            families.push_back(knob.Of);
    const Family family = families[std::uniform_int_distribution<size_t>(0, families.size() - 1)(draw)];
    Setting setting;
    uint32_t groups = 0;
    const int32_t wanted = std::uniform_int_distribution<int32_t>(1, 3)(draw);
    for (int32_t tries = 0; tries < 20 && static_cast<int32_t>(setting.size()) < wanted; ++tries) {
        const size_t k = std::uniform_int_distribution<size_t>(0, knobs.size() - 1)(draw);
        if (knobs[k].Of != family || (groups & knobs[k].Groups))
            continue;
        groups |= knobs[k].Groups;
        setting.push_back({k, knobs[k].Beyond * std::uniform_int_distribution<int32_t>(-knobs[k].Within,
                                                                                       knobs[k].Past)(draw)});
    }
    return setting;
}

int32_t FromEnvironment(const char *name, int32_t byDefault) {
    const char *text = std::getenv(name);
    return text && *text ? static_cast<int32_t>(std::strtol(text, nullptr, 10)) : byDefault;
}

// Runs the cases drawn with the seed and prints each that disagrees in its smallest form; returns
// how many disagree.
int32_t Sweep(const std::vector<Knob> &knobs, int32_t cases, int32_t seed) {
    const auto started = std::chrono::steady_clock::now();
    std::mt19937 draw(static_cast<std::mt19937::result_type>(seed));
    int32_t disagreements = 0;
    for (int32_t n = 0; n < cases; ++n) {
        const Setting setting = Draw(knobs, draw);
        if (!Disagreement(knobs, setting))
            continue;
        ++disagreements;
        const Setting smallest = Reduced(knobs, setting);
        std::printf("case %d of seed %d: %s\n  smallest: %s\n  %s\n", n + 1, seed,
                    Describe(knobs, setting).c_str(), Describe(knobs, smallest).c_str(),
                    Disagreement(knobs, smallest).value_or("").c_str());
    }
    std::printf("%d of %d cases disagree (%.1f s)\n", disagreements, cases,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return disagreements;
}

// A sample of the sweep for one family in CI: its cases, drawn with a fixed seed.
struct Sample {
    Family Of;
    int32_t Cases;
};
void PrintTo(const Sample &sample, std::ostream *out) {
    *out << sample.Cases << " " << FamilyName(sample.Of) << " cases";
}

// Every case of the sample within every limit runs through its model to its grid and keeps every
// object; every case beyond one is refused by the check, naming it, before any model runs.
class RunCaseAgreement : public ::testing::TestWithParam<Sample> {};

TEST_P(RunCaseAgreement, TheCheckAndTheModelsAgreeOnASampleOfCasesNearTheDeclaredLimits) {
    EXPECT_EQ(Sweep(KnobsOf(GetParam().Of), GetParam().Cases, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, RunCaseAgreement,
                         ::testing::Values(Sample{Family::Airfield, 120}, Sample{Family::Route, 120},
                                           Sample{Family::Gunnery, 60}),
                         [](const auto &p) { return std::string(FamilyName(p.param.Of)); });

// The agreement sweep (scripts/agreement-sweep runs it; not in CI): SONDREL_AGREEMENT_CASES cases
// (2000 unless given) of every family, or of the one SONDREL_AGREEMENT_FAMILY names, drawn with the
// seed SONDREL_AGREEMENT_SEED, run through runcase. Each case where the check and the models
// disagree is printed in its smallest form.
TEST(RunCaseModelTables, DISABLED_TheCheckAndTheModelsAgreeOnCasesNearEveryDeclaredLimit) {
    const char *named = std::getenv("SONDREL_AGREEMENT_FAMILY");
    std::vector<Knob> knobs;
    for (const Family family : {Family::Airfield, Family::Route, Family::Gunnery})
        if (!named || !*named || std::string(named) == FamilyName(family))
            for (Knob &knob : KnobsOf(family))
                knobs.push_back(std::move(knob));
    ASSERT_FALSE(knobs.empty()) << "no family is named " << named;
    EXPECT_EQ(Sweep(knobs, FromEnvironment("SONDREL_AGREEMENT_CASES", 2000),
                    FromEnvironment("SONDREL_AGREEMENT_SEED", 1)),
              0);
}

} // namespace
