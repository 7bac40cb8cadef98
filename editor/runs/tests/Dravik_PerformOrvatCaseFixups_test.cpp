/*
 * Checks how PerformOrvatCaseFixups alters a case: it shortens flight tracks that leave the
 * elevation grid, then cuts flight profiles that run past the end of their track. Each test builds
 * a Fixture, which sets up a fresh current case with one track and a manual grid centred on the
 * track's start, adds a profile with Fly, runs the fixups and compares the track, the profile and
 * the messages. The order of the two steps matters, because a profile is measured against the
 * length its track has after shortening.
 */
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Message.h"
#include "Dravik_Path.h"
#include "Dravik_PerformOrvatCaseFixups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A message: its category, its first 40 characters and its chunks.
struct Found {
    Dravik_MessageCategoryType Category;
    std::string Start;
    std::vector<KV_UID> Ids;
};

// The records keep the order in which the set is walked, which lets a test expect the track's
// message before the profile's.
std::vector<Found> Messages(const Dravik_MessageSetGenerator &generator) {
    std::vector<Found> found;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        Found f{it.Value().Category, std::string(it.Value().Description.GetCharPtr(), 40), {}};
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            f.Ids.push_back(id.Value());
        found.push_back(f);
    }
    return found;
}

// A case whose elevation grid is 4000 m square around the start of a track; terrain is in use.
struct Fixture {
    // Initialized before the constructor body runs, so the track, the grid and the run setting all
    // go into the new case.
    Dravik_Case &Case = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *Track;
    KV_Point<double> Start;

    // The extent is the full side of the square: the default of 4000 m reaches 2000 m from the
    // start along each axis.
    Fixture(Dravik_FlightTrackTypeType type, std::initializer_list<Dravik_PathSegment> path,
            double extent = 4000.0) {
        Track = AddTrack(Case, type, "T1", path);
        Start = Track->GetCursor_Start().GetLocation();
        Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(Case);
        elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
        elevation->SetGridArea_Manual_CenterLocation(Start);
        elevation->SetGridArea_Manual_Extent({extent, extent});
        Dravik_GetRun(Case)->SetElevationAndImpedance_Use(true);
    }

    Dravik_Chunk_FlightProfile *Fly(const char *aircraft,
                                    const std::vector<Dravik_FlightProfileSegment> &points) {
        return AddProfile(Case, aircraft, points, Track);
    }

    // Recalculates the path from the start cursor at each call, so it gives the end the track has
    // now. The path needs at least one segment, since the last index is the count less one.
    KV_Point<double> End() const {
        const Dravik_PathProperties properties =
            Track->GetPath().CalculateProperties(Track->GetCursor_Start());
        return properties.GetSegmentProperties(properties.GetNumSegments() - 1).EndCursor.GetLocation();
    }
};

// Both texts are exactly 40 characters, the length Messages keeps, because Found::Start is
// compared as a whole.
const char *const TrimmedTracks = "The following arrival and departure flig";
const char *const UntrimmableTracks = "The following flight track(s) extend bey";

TEST(OrvatCaseFixups, ShortensADepartureToTheTrimBoxEdge) {
    Fixture f(Dravik_FlightTrackType_Departure, {Dravik_PathSegment(500, 0), Dravik_PathSegment(10000, 0)});
    Dravik_Chunk_FlightProfile *profile =
        f.Fly(example::OrvatFixedWing, {Point({0, 0}), Point({6000, 600}), Point({12000, 1200})});
    Dravik_MessageSetGenerator messages;
    PerformOrvatCaseFixups(f.Case, messages);

    EXPECT_EQ(f.Track->GetPath().GetSegment(0).GetDistance(), 500);
    // The box is square, so the larger of the two offsets is the one that meets an edge, whatever
    // the track's heading. Half of 4000 m less a margin of 1 m gives 1999 m.
    const double reach = std::max(std::fabs(f.End().x - f.Start.x), std::fabs(f.End().y - f.Start.y));
    EXPECT_NEAR(reach, 2000.0 - 1.0, 1e-6) << "the track should end on the trim box's edge";
    const std::vector<Found> found = Messages(messages);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Category, Dravik_MessageCategory_Note);
    EXPECT_EQ(found[0].Start, TrimmedTracks);
    EXPECT_EQ(found[0].Ids, std::vector<KV_UID>{f.Track->GetInstanceId()});
    EXPECT_EQ(found[1].Category, Dravik_MessageCategory_Note);
    EXPECT_EQ(found[1].Ids, std::vector<KV_UID>{profile->GetInstanceId()});
    ASSERT_EQ(profile->GetSegments().GetNumElements(), 2);
    // The profile stops 1 m short of the shortened track. That is well before its point at 6000 m,
    // so both later points give way to one interpolated on the first leg, where the height is a
    // tenth of the distance.
    const double t = 500 + f.Track->GetPath().GetSegment(1).GetDistance() - 1.0;
    EXPECT_NEAR(profile->GetSegments()[1].GetDistance(), t, 1e-9);
    EXPECT_NEAR(profile->GetSegments()[1].GetAltitude().GetMagnitude(), t / 10.0, 1e-9);
}

// Only a straight last segment can be shortened. In the last row the first 5000 m already pass the
// 2000 m reach, so no cut of the second segment would bring the track back inside.
TEST(OrvatCaseFixups, LeavesWhatItNeedNotOrCannotTrim) {
    struct Case {
        const char *What;
        Dravik_FlightTrackTypeType Type;
        std::initializer_list<Dravik_PathSegment> Path;
        const char *Aircraft;
        bool Terrain;
        const char *Message; // the start of the one message expected, or null for none
    } cases[] = {
        {"no terrain",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(10000, 0)},
         example::OrvatFixedWing,
         false,
         nullptr},
        {"not an Orvat aircraft",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(10000, 0)},
         example::TessamFixedWing,
         true,
         nullptr},
        {"closed pattern",
         Dravik_FlightTrackType_ClosedPattern,
         {Dravik_PathSegment(10000, 0)},
         example::OrvatFixedWing,
         true,
         UntrimmableTracks},
        {"last segment a turn",
         Dravik_FlightTrackType_Arrival,
         {Dravik_PathSegment(500, 0), Dravik_PathSegment(8000, 90)},
         example::OrvatFixedWing,
         true,
         UntrimmableTracks},
        {"second-last segment leaves",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(5000, 0), Dravik_PathSegment(5000, 0)},
         example::OrvatFixedWing,
         true,
         UntrimmableTracks},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Fixture f(c.Type, c.Path);
        // The fixture has switched terrain on, so the row's own value has to be set after it and
        // before the fixups.
        Dravik_GetRun(f.Case)->SetElevationAndImpedance_Use(c.Terrain);
        // A profile within the track's length, so that only the tracks can give a message.
        f.Fly(c.Aircraft, {Point({0, 0}), Point({100, 10})});
        const Dravik_Path before = f.Track->GetPath();
        Dravik_MessageSetGenerator messages;
        PerformOrvatCaseFixups(f.Case, messages);
        const std::vector<Found> found = Messages(messages);
        ASSERT_EQ(found.size(), c.Message ? 1u : 0u);
        if (c.Message) {
            // A track that cannot be trimmed is an error, whereas a shortened one is reported as a
            // note.
            EXPECT_EQ(found[0].Category, Dravik_MessageCategory_Error);
            EXPECT_EQ(found[0].Start, c.Message);
            EXPECT_EQ(found[0].Ids, std::vector<KV_UID>{f.Track->GetInstanceId()});
        }
        for (int32_t i = 0; i < before.GetNumSegments(); ++i)
            EXPECT_EQ(f.Track->GetPath().GetSegment(i).GetDistance(), before.GetSegment(i).GetDistance());
    }
}

TEST(OrvatCaseFixups, CutsProfilesAtTheTrackLength) {
    // T = 10001 - 1 = 10000 on a track that lies inside a large grid.
    struct Case {
        std::vector<double> Distances;
        // In the first row the point at 12000 m is replaced by one at 10000 m, with height 900 +
        // 300 * 1000 / 3000 = 1000. In the second, the points at 11000 m and 12000 m both go and
        // one new point ends the profile. In the third a point already stands at 10000 m, so no
        // second one is added there.
        std::vector<double> Expected;
        double LastHeight;
    } cases[] = {
        {{0, 5000, 9000, 12000}, {0, 5000, 9000, 10000}, 900 + (1200 - 900) * 1000.0 / 3000.0},
        {{0, 5000, 11000, 12000}, {0, 5000, 10000}, 500 + (1100 - 500) * 5000.0 / 6000.0},
        {{0, 10000, 12000}, {0, 10000}, 1000},
    };
    for (const Case &c : cases) {
        // An extent of 100000 m reaches 50000 m from the start, so the track keeps its 10001 m and
        // the profile alone gives a message.
        Fixture f(Dravik_FlightTrackType_Departure, {Dravik_PathSegment(10001, 0)}, 100000.0);
        std::vector<Dravik_FlightProfileSegment> points;
        for (double d : c.Distances)
            points.push_back(Point({d, d / 10.0}));
        Dravik_Chunk_FlightProfile *profile = f.Fly(example::OrvatFixedWing, points);
        Dravik_MessageSetGenerator messages;
        PerformOrvatCaseFixups(f.Case, messages);
        const auto &cut = profile->GetSegments();
        ASSERT_EQ(cut.GetNumElements(), static_cast<int32_t>(c.Expected.size()));
        for (int32_t i = 0; i < cut.GetNumElements(); ++i)
            EXPECT_NEAR(cut[i].GetDistance(), c.Expected[i], 1e-9);
        EXPECT_NEAR(cut[cut.GetNumElements() - 1].GetAltitude().GetMagnitude(), c.LastHeight, 1e-9);
        const std::vector<Found> found = Messages(messages);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].Ids, std::vector<KV_UID>{profile->GetInstanceId()});
    }
}

} // namespace
