// The airfield model's tables through the whole chain: every table the model declares, at its size
// and one beyond, in a case run by the built runcase as a user would.

#include "AirfieldCaseFile.h"

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_PointChunk.h"

#include <OPS_TableSizes.h>
#include <OPS_TrackLayout.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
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
// and its size, or (points of interest, navigational aids) the deck's writer keeps the first that
// fit and says so. A table no case can reach is named with the reason.
enum class Beyond { Refused, Kept, Unreachable };
struct TableSweep {
    // The case made to hold n of the table's records.
    std::function<void(Dravik_Case &, int32_t n)> Set;
    Beyond Outcome;
    // What the refusal or the warning says, with the table's size.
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
          Beyond::Kept,
          [](int32_t size) {
              return "Tessam/Orvat/Kaldo allow a maximum of " + std::to_string(size) + " points of interest";
          }}},
        {T::NavAids,
         {[](Dravik_Case &c, int32_t n) { Fill(c, Dravik_GetNavAids, Dravik_AddNavAid, n, "NAV"); },
          Beyond::Kept,
          [](int32_t size) {
              return "Tessam/Orvat/Kaldo allow a maximum of " + std::to_string(size) + " navigational aids";
          }}},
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
// table and its size (or the writer keeps what fits and says so), and never stops the model. The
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
            if (n == table.Size || sweep->second.Outcome == Beyond::Kept) {
                EXPECT_EQ(outcome.ExitCode, 0) << said;
                EXPECT_TRUE(fs::exists(field.File("Baseline", " - Tessam.grd")));
                EXPECT_EQ(Holds(said, sweep->second.Said(table.Size)), n > table.Size) << said;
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

} // namespace
