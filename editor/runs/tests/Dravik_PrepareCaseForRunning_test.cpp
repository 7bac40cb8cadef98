/*
 * Checks what Dravik_PrepareCaseForRunning does to a case according to its noise models and
 * settings: it shortens names that are too long, deletes profiles and segments that contribute no
 * operations, and swaps the grid for the points of interest when the metric has no grid. The tests
 * build a fresh current case with CaseWithModels, fill it, run the preparation once and then look
 * at the case itself and at the messages. Only the renaming is expected to leave a message; the
 * deletions are silent.
 */
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Message.h"
#include "Dravik_PrepareCaseForRunning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Copies the messages out, so they stay usable after the local set is gone.
std::vector<Dravik_Message> Messages(const Dravik_MessageSetGenerator &generator) {
    std::vector<Dravik_Message> messages;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        messages.push_back(it.Value());
    return messages;
}

// Keeps the order of the ids in the message, which the test of the renaming order compares.
std::vector<KV_UID> Ids(const Dravik_Message &message) {
    std::vector<KV_UID> ids;
    for (auto it = message.ChunkIds.GetIterator(); it.IsValid(); it.Increment())
        ids.push_back(it.Value());
    return ids;
}

// The argument is a bit mask of Dravik_NoiseModelId values, so several models can be joined with a
// bitwise or.
Dravik_Case &CaseWithModels(uint32_t models) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    return aCase;
}

Dravik_Chunk_PointOfInterest *AddPoint(Dravik_Case &aCase, const char *name) {
    Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(aCase);
    point->SetInstanceName(name);
    return point;
}

// The limit is ten characters including the suffix: "Departur~1" keeps eight letters, and
// "Departu~10" only seven because its number has two digits. Names are compared without regard to
// case, so an existing "DEPARTUR~1" makes the next one "Departur~2". A name of exactly ten
// characters stays as it is.
TEST(PrepareCaseForRunning, ShortensLongNamesUniquelyWithinTheirType) {
    struct Case {
        const char *What;
        std::vector<const char *> Names;
        std::vector<const char *> Expected;
    } cases[] = {
        {"one long name", {"Departure Runway 32"}, {"Departur~1"}},
        {"ten sharing their start",
         {"Departure 01", "Departure 02", "Departure 03", "Departure 04", "Departure 05", "Departure 06",
          "Departure 07", "Departure 08", "Departure 09", "Departure 10"},
         {"Departur~1", "Departur~2", "Departur~3", "Departur~4", "Departur~5", "Departur~6", "Departur~7",
          "Departur~8", "Departur~9", "Departu~10"}},
        {"a short name taken apart from case",
         {"DEPARTUR~1", "Departure Runway 32"},
         {"DEPARTUR~1", "Departur~2"}},
        {"exactly the limit", {"ABCDEFGHIJ", "ABCDEFGHIJK"}, {"ABCDEFGHIJ", "ABCDEFGH~1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Dravik_Case &aCase = CaseWithModels(Dravik_NoiseModelId_Tessam);
        std::vector<Dravik_Chunk_PointOfInterest *> points;
        for (const char *name : c.Names)
            points.push_back(AddPoint(aCase, name));
        Dravik_MessageSetGenerator messages;
        Dravik_PrepareCaseForRunning(aCase, messages);
        // The points are still reached through the pointers taken before the call, since
        // preparation renames them in place.
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(Str(points[i]->GetInstanceName()), c.Expected[i]);
    }
}

TEST(PrepareCaseForRunning, LimitsTargetsOnlyForTheGunneryModel) {
    // The first mask adds Brisan to Tessam and the second is Tessam alone, so a difference between
    // the two rounds can come only from Brisan.
    for (const uint32_t models : {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Brisan,
                                  static_cast<uint32_t>(Dravik_NoiseModelId_Tessam)}) {
        Dravik_Case &aCase = CaseWithModels(models);
        Dravik_Chunk_Target *target = Dravik_AddTarget(aCase);
        target->SetInstanceName("Target Alpha");
        Dravik_MessageSetGenerator messages;
        Dravik_PrepareCaseForRunning(aCase, messages);
        // The limit here is tighter than for points of interest: six letters and a two-character
        // suffix make eight.
        EXPECT_EQ(Str(target->GetInstanceName()),
                  (models & Dravik_NoiseModelId_Brisan) ? "Target~1" : "Target Alpha");
    }
}

// With Rivvel as the only model no limit applies, so a 19-character name stays and no warning is
// given.
TEST(PrepareCaseForRunning, RenamesNothingForTheRouteModelAlone) {
    Dravik_Case &aCase = CaseWithModels(Dravik_NoiseModelId_Rivvel);
    Dravik_Chunk_PointOfInterest *point = AddPoint(aCase, "Departure Runway 32");
    Dravik_MessageSetGenerator messages;
    Dravik_PrepareCaseForRunning(aCase, messages);
    EXPECT_EQ(Str(point->GetInstanceName()), "Departure Runway 32");
    EXPECT_TRUE(Messages(messages).empty());
}

TEST(PrepareCaseForRunning, OneWarningListsTheRenamingsInTypeAndCaseOrder) {
    Dravik_Case &aCase = CaseWithModels(Dravik_NoiseModelId_Tessam);
    // The track is added first and "School Building B" before "School Building A", the reverse of
    // the expected list. The result therefore cannot simply follow the order of adding.
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Departure, "Departure Track West");
    Dravik_Chunk_PointOfInterest *second = AddPoint(aCase, "School Building B");
    Dravik_Chunk_PointOfInterest *first = AddPoint(aCase, "School Building A");
    Dravik_MessageSetGenerator messages;
    Dravik_PrepareCaseForRunning(aCase, messages);
    const std::vector<Dravik_Message> found = Messages(messages);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Category, Dravik_MessageCategory_Warning);
    // The numbers follow the listed order too: A gets ~1 although B was added earlier. The track
    // also gets ~1, because names need to be unique only within their type.
    EXPECT_EQ(
        Str(found[0].Description),
        "The noise model(s) you are running limit the maximum length of names for some types of objects.  "
        "In order to run your case, the following objects have been renamed to meet this limitation.\n"
        "Point of Interest \"School Building A\" was renamed to \"School B~1\"\n"
        "Point of Interest \"School Building B\" was renamed to \"School B~2\"\n"
        "Flight Track \"Departure Track West\" was renamed to \"Departur~1\"");
    // The ids stand in the same order as the lines of the text.
    EXPECT_EQ(Ids(found[0]),
              (std::vector<KV_UID>{first->GetInstanceId(), second->GetInstanceId(), track->GetInstanceId()}));
}

// Operations count only in the periods the site uses. The evening profile has nothing but evening
// operations, so it survives with three daily periods and is deleted with two.
TEST(PrepareCaseForRunning, DeletesProfilesAndSegmentsWithoutOperations) {
    for (const auto periods : {Dravik_Chunk_Site::NumDailyPeriods_2, Dravik_Chunk_Site::NumDailyPeriods_3}) {
        Dravik_Case &aCase = CaseWithModels(Dravik_NoiseModelId_Tessam);
        Dravik_GetSite(aCase)->SetNumDailyPeriods(periods);
        Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "D1");
        Dravik_Chunk_FlightProfile *evening = AddProfile(aCase, example::TessamFixedWing, {}, track);
        evening->SetNumOperations_Evening(3);
        // Ids are taken before the call, because a pointer to a deleted profile could not be used
        // afterwards.
        const KV_UID eveningId = evening->GetInstanceId();
        const KV_UID idleId = AddProfile(aCase, example::TessamFixedWing, {}, track)->GetInstanceId();

        Dravik_Chunk_StaticProfile *runup = Dravik_AddStaticProfile(aCase);
        runup->SetAircraft(example::TessamFixedWing);
        KV_Array<Dravik_StaticProfileSegment> segments(3);
        for (int32_t i = 0; i < 3; ++i) {
            // Segments 0 and 2 get two operations and segment 1 gets none. The durations of 60,
            // 120 and 180 s mark them, so the test can tell which ones were kept.
            segments[i].SetNumOperations_Day(i == 1 ? 0 : 2);
            segments[i].SetDuration(60.0 * (i + 1));
        }
        runup->SetSegments(segments);
        const KV_UID runupId = runup->GetInstanceId();
        Dravik_Chunk_StaticProfile *timeless = Dravik_AddStaticProfile(aCase);
        timeless->SetAircraft(example::TessamFixedWing);
        // This segment has operations but is never given a duration, and losing its only segment
        // removes the whole profile.
        KV_Array<Dravik_StaticProfileSegment> zero(1);
        zero[0].SetNumOperations_Day(5);
        timeless->SetSegments(zero);
        const KV_UID timelessId = timeless->GetInstanceId();

        Dravik_MessageSetGenerator messages;
        Dravik_PrepareCaseForRunning(aCase, messages);
        EXPECT_EQ(Dravik_GetFlightProfile(eveningId, aCase) != nullptr,
                  periods == Dravik_Chunk_Site::NumDailyPeriods_3);
        EXPECT_EQ(Dravik_GetFlightProfile(idleId, aCase), nullptr);
        EXPECT_EQ(aCase.GetChunkByInstanceId(timelessId), nullptr);
        const auto *kept = dynamic_cast<Dravik_Chunk_StaticProfile *>(aCase.GetChunkByInstanceId(runupId));
        // Stops the test here if the run-up was deleted, since the checks below read through the
        // pointer.
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->GetSegments().GetLength(), 2);
        EXPECT_EQ(kept->GetSegments()[0].GetDuration(), 60.0);
        // The last segment has moved up from index 2 to index 1 and kept its own duration.
        EXPECT_EQ(kept->GetSegments()[1].GetDuration(), 180.0);
        EXPECT_TRUE(Messages(messages).empty());
    }
}

// For the PA metric the grid is switched off and the points of interest are switched on, so the
// run still has something to compute. The other metric leaves both settings as they were.
TEST(PrepareCaseForRunning, AMetricWithoutGridComputesThePointsInstead) {
    for (const auto metric : {TESSAM_NoiseMetric_PA, TESSAM_NoiseMetricType(0)}) {
        Dravik_Case &aCase = CaseWithModels(Dravik_NoiseModelId_Tessam);
        Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
        run->SetNoiseMetric(metric);
        run->SetGrid_Compute(true);
        run->SetPointOfInterest_Compute(false);
        Dravik_MessageSetGenerator messages;
        Dravik_PrepareCaseForRunning(aCase, messages);
        EXPECT_EQ(run->GetGrid_Compute(), metric != TESSAM_NoiseMetric_PA);
        EXPECT_EQ(run->GetPointOfInterest_Compute(), metric == TESSAM_NoiseMetric_PA);
    }
}

} // namespace
