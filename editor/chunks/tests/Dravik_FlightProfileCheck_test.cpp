// The flight profile's case check: each rule on a small case with its exact text, the limits on
// either side (segment count, spacing, first distance, track end, run-up duration, distinct
// powers), the merged messages of texts that name no profile, and roll angles on arrivals against
// departures along the same path.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {
using Segment = Dravik_FlightProfileSegment;

const char NoTrack[] = "E: The flight track hasn't been set for the following flight profiles.";
const char NotOrdered[] =
    "E: The segments of the following flight profiles are not ordered by increasing track distance.";
const char ShortSegments[] =
    "W: Some of the segments in the following flight profiles are 100 feet or less in length.  This can "
    "sometimes "
    "cause the Tessam noise model to crash.  Consider increasing the length of these short flight segments.";
const char FirstNotAtZero[] = "E: The first segment of each of the following flight profiles has a non-zero "
                              "track distance. All non-arrival "
                              "flight profiles must begin with a segment that has a track distance of zero.";
const char FirstAirspeed[] = "E: The first segment of each of the following flight profiles has a non-zero "
                             "airspeed. All Tessam departure "
                             "flight profiles must begin with a segment that has an airspeed of zero.";

// The texts of the messages, "E: " for errors and "W: " for warnings, in the order first raised.
std::vector<std::string> Messages(const Dravik_MessageSetGenerator &generator) {
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back((it.Value().Category == Dravik_MessageCategory_Error ? "E: " : "W: ") +
                        std::string(it.Value().Description.GetCharPtr()));
    return texts;
}

std::vector<std::string> Check(const Dravik_Chunk_FlightProfile *profile) {
    Dravik_MessageSetGenerator generator;
    profile->CheckCase(generator);
    return Messages(generator);
}

// Points every 1000 m from 0, the first standing still.
std::vector<Segment> Points(int n, double step = 1000) {
    std::vector<Segment> points;
    for (int i = 0; i < n; ++i)
        points.push_back(Point({i * step, i * 100.0, i == 0 ? 0.0 : 200.0}));
    return points;
}

// A case running every model, with a straight departure track of 10 km.
struct CheckField {
    Dravik_Case &Case = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *Departure;
    CheckField() {
        Dravik_GetSite(Case)->SetNoiseModels(Dravik_NoiseModelIdSet(31));
        // The grid far south, so that only the boundary test's profiles end near it.
        Dravik_GetGrid(Case)->SetCenterLocation(KV_Point<double>(0, -150000));
        Departure = AddTrack(Case, Dravik_FlightTrackType_Departure, "D1", {{10000, 0}});
    }
    Dravik_Chunk_FlightTrack *Track(Dravik_FlightTrackTypeType type,
                                    std::initializer_list<Dravik_PathSegment> path) {
        return AddTrack(Case, type, "T", path);
    }
};
} // namespace

TEST(FlightProfileCheck, WellFormedProfilesOfEveryModelPass) {
    CheckField field;
    for (const char *aircraft : {example::TessamFixedWing, example::TessamHelicopter, example::Kaldo,
                                 example::OrvatHelicopter, example::OrvatFixedWing}) {
        Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, aircraft, Points(3), field.Departure);
        p->SetRunupDuration(30);
        EXPECT_EQ(Check(p), std::vector<std::string>()) << aircraft;
    }
}

TEST(FlightProfileCheck, TheAircraftMustBeKnownToASelectedModelWithItsEngineAndUnits) {
    CheckField field;
    struct Case {
        const char *What;
        const char *Aircraft;
        uint32_t Models;
        std::function<void(Dravik_Chunk_FlightProfile &)> Change;
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        {"unknown",
         example::Unknown,
         31,
         nullptr,
         {"E: NO-SUCH is not in the library of recognized flyover aircraft."}},
        {"Kaldo not selected",
         example::Kaldo,
         1 | 8,
         nullptr,
         {"E: Aircraft KR-47 is not supported by the selected noise model(s).  Either go to the \"Case\" "
          "window and "
          "select the Kaldo noise model, or else go to the flight profile and select another aircraft."}},
        {"Orvat not selected",
         example::OrvatHelicopter,
         1 | 4,
         nullptr,
         {"E: Aircraft RW-20 ORVAT is not supported by the selected noise model(s).  Either go to the "
          "\"Case\" "
          "window and select the Orvat noise model, or else go to the flight profile and select another "
          "aircraft."}},
        {"Tessam not selected",
         example::TessamHelicopter,
         2,
         nullptr,
         {"E: Aircraft HX-60 is not supported by the selected noise model(s).  Either go to the \"Case\" "
          "window and "
          "select the Tessam noise model, or else go to the flight profile and select another aircraft."}},
        {"engine",
         example::TessamHelicopter,
         31,
         [](Dravik_Chunk_FlightProfile &p) { p.SetEngine("NO ENGINE"); },
         {"E: NO ENGINE is not in the library of recognized engines for aircraft HX-60."}},
        // The database takes an empty engine for any engine; the records of a run need one.
        {"no engine",
         example::TessamHelicopter,
         31,
         [](Dravik_Chunk_FlightProfile &p) { p.SetEngine(""); },
         {"E: The following flight profiles have no engine."}},
        {"power units",
         example::TessamHelicopter,
         31,
         [](Dravik_Chunk_FlightProfile &p) { p.SetPowerUnits("XPU"); },
         {"E: XPU is not in the library of recognized power units for aircraft HX-60 and engine " +
          std::string(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "HX-60").GetCharPtr()) +
          "."}},
    };
    for (const Case &c : cases) {
        Dravik_GetSite(field.Case)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, c.Aircraft, Points(2), field.Departure);
        if (c.Change)
            c.Change(*p);
        EXPECT_EQ(Check(p), c.Messages) << c.What;
    }
    // The model errors name the site and the profile.
    Dravik_GetSite(field.Case)->SetNoiseModels(Dravik_NoiseModelIdSet(1));
    Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, example::Kaldo, Points(2), field.Departure);
    Dravik_MessageSetGenerator generator;
    p->CheckCase(generator);
    const Dravik_Message message = generator.GetMessageSet().GetMessages().Value();
    std::vector<KV_UID> ids;
    for (auto it = message.ChunkIds.GetIterator(); it.IsValid(); it.Increment())
        ids.push_back(it.Value());
    EXPECT_EQ(ids, (std::vector<KV_UID>{Dravik_GetSiteChunkTypeId(), p->GetInstanceId()}));
}

TEST(FlightProfileCheck, TrackAndSegmentCountRules) {
    CheckField field;
    Dravik_Chunk_FlightProfile *lost = AddProfile(field.Case, example::Kaldo, Points(2));
    EXPECT_EQ(Check(lost), std::vector<std::string>{NoTrack});
    Dravik_Chunk_FlightProfile *empty = AddProfile(field.Case, example::Kaldo, {}, field.Departure);
    EXPECT_EQ(Check(empty),
              std::vector<std::string>{"E: The following flight profiles have no flight profile "
                                       "segments.  Every profile must have at least one segment."});
    // The airfield model's table of a profile's points, which the check holds every profile to.
    const int32_t limit = Dravik_GetTessamLimit_MaxNumFlightProfileSegments();
    EXPECT_EQ(limit, 30);
    const std::string tooMany =
        "E: The following flight profiles have too many flight profile segments.  Tessam "
        "imposes an upper limit of " +
        std::to_string(limit) + " segments per flight profile.";
    // One point beyond, out of order and off zero: only the count is reported, and the track's end.
    std::vector<Segment> points = Points(limit + 1, 50);
    points[0].SetDistance(7);
    points[5].SetDistance(1);
    Dravik_Chunk_FlightProfile *many = AddProfile(field.Case, example::Kaldo, points, field.Departure);
    EXPECT_EQ(Check(many), std::vector<std::string>{tooMany});
    points[limit].SetDistance(10002);
    Dravik_Chunk_FlightProfile *past = AddProfile(field.Case, example::Kaldo, points, field.Departure);
    const std::vector<std::string> messages = Check(past);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], tooMany);
    const std::string prefix = "E: The last segment of flight profile " +
                               std::string(past->GetInstanceName().GetCharPtr()) +
                               " has a track distance of ";
    EXPECT_EQ(messages[1].substr(0, prefix.size()), prefix);
    EXPECT_EQ(Check(AddProfile(field.Case, example::Kaldo, Points(limit, 50), field.Departure)),
              std::vector<std::string>());
}

// A departure track of 3 km straight, full circles of 1 km radius (seven arc pieces each) and
// straight legs of 500 m after them.
Dravik_Path CirclingPath(int32_t circles, int32_t legs) {
    Dravik_Path path(1 + circles + legs);
    path.SetSegment(0, Dravik_PathSegment(3000, 0));
    for (int32_t i = 1; i < path.GetNumSegments(); ++i)
        path.SetSegment(i, i <= circles ? Dravik_PathSegment(1000, 360) : Dravik_PathSegment(500, 0));
    return path;
}

// Tessam merges a profile's path into a table of 300 points; under a metric that keeps arcs, a
// circling departure fills it, and one point more is refused naming the profile, the count and the
// table. Under a metric of maximum levels the turns are chords: a track the check lets through
// stays far inside.
TEST(FlightProfileCheck, TessamsMergedFlightPathMustFitItsTable) {
    CheckField field;
    Dravik_Chunk_FlightTrack *track = field.Track(Dravik_FlightTrackType_Departure, {{3000, 0}});
    Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, example::TessamFixedWing, Points(3), track);
    p->SetInstanceName("CIRCLES");
    const std::string refused =
        "E: The flight profile CIRCLES has too many points in its merged flight path: 301 under the noise "
        "metric DNL, where Tessam flies its track's turns in pieces of at most one radian and adds a point "
        "wherever the power setting changes.  Tessam imposes an upper limit of 300 points per merged flight "
        "path.  Use fewer or smaller turns on its track, fewer changes of power setting, or another noise "
        "metric.";
    struct Case {
        int32_t Circles, Legs, Models;
        double Operations;
        TESSAM_NoiseMetricType Metric;
        int32_t Points; // 0: under chords, far inside
        bool Refused;
    };
    const Case cases[] = {
        {42, 0, 31, 1, TESSAM_NoiseMetric_DNL, 300, false},
        {42, 1, 31, 1, TESSAM_NoiseMetric_DNL, 301, true},
        // A profile without operations is left out of the model's deck.
        {42, 1, 31, 0, TESSAM_NoiseMetric_DNL, 301, false},
        // Without Tessam among the case's models, no model merges the path.
        {42, 1, 30, 1, TESSAM_NoiseMetric_DNL, 301, false},
        // Three circles in chords (26 each) and 20 legs are 100 track points, as many as a track
        // may hold.
        {3, 20, 31, 1, TESSAM_NoiseMetric_ALM, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.Circles << " circles, " << c.Legs << " legs, models " << c.Models
                                        << ", metric " << c.Metric);
        track->SetPath(CirclingPath(c.Circles, c.Legs));
        p->SetNumOperations_Day(c.Operations);
        Dravik_GetSite(field.Case)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        Dravik_GetRun(field.Case)->SetNoiseMetric(c.Metric);
        const OPS_TurnLayout layout =
            c.Metric == TESSAM_NoiseMetric_ALM ? OPS_TurnLayout::Chords : OPS_TurnLayout::Arcs;
        if (c.Points > 0) {
            EXPECT_EQ(p->GetTessamMergedPathPoints(layout), c.Points);
        } else {
            EXPECT_EQ(track->GetTessamTrackPoints(layout), 100);
            EXPECT_LT(p->GetTessamMergedPathPoints(layout), 150);
        }
        Dravik_MessageSetGenerator generator;
        p->CheckCase(generator);
        const std::vector<std::string> said = Messages(generator);
        const auto at = std::find(said.begin(), said.end(), refused);
        EXPECT_EQ(at != said.end(), c.Refused) << testing::PrintToString(said);
        if (c.Models == 31) {
            EXPECT_EQ(said.size(), c.Refused ? 1u : 0u) << testing::PrintToString(said);
        }
        if (c.Refused && said.size() == 1) {
            EXPECT_EQ(generator.GetMessageSet().GetMessages().Value().FieldKey, KV_String("Segments"));
        }
    }
}

TEST(FlightProfileCheck, DistancesMustIncreaseAndTessamSegmentsBeLongerThan100Feet) {
    CheckField field;
    struct Case {
        const char *Aircraft;
        double Step;
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        {example::TessamFixedWing, 0, {NotOrdered}},
        {example::Unknown,
         0,
         {"E: NO-SUCH is not in the library of "
          "recognized flyover aircraft.",
          NotOrdered}},
        {example::Kaldo, 0, {}},
        {example::OrvatHelicopter, 0, {}},
        {example::TessamFixedWing, 30.6, {ShortSegments}},
        {example::TessamFixedWing, 30.7, {}},
        {example::Kaldo, 30.6, {}},
    };
    for (const Case &c : cases) {
        std::vector<Segment> points = Points(3);
        points[2].SetDistance(points[1].GetDistance() + c.Step);
        EXPECT_EQ(Check(AddProfile(field.Case, c.Aircraft, points, field.Departure)), c.Messages)
            << c.Aircraft << " " << c.Step;
    }
    // Going backwards is an error for every model.
    std::vector<Segment> back = Points(3);
    back[2].SetDistance(999);
    EXPECT_EQ(Check(AddProfile(field.Case, example::Kaldo, back, field.Departure)),
              std::vector<std::string>{NotOrdered});

    // One message lists every profile with short segments.
    std::vector<Segment> shortPoints = Points(3);
    shortPoints[2].SetDistance(1030);
    Dravik_MessageSetGenerator generator;
    Dravik_Chunk_FlightProfile *a =
        AddProfile(field.Case, example::TessamFixedWing, shortPoints, field.Departure);
    Dravik_Chunk_FlightProfile *b =
        AddProfile(field.Case, example::TessamFixedWing, shortPoints, field.Departure);
    a->CheckCase(generator);
    b->CheckCase(generator);
    EXPECT_EQ(Messages(generator), std::vector<std::string>{ShortSegments});
    int listed = 0;
    const Dravik_MessageSet set = generator.GetMessageSet();
    const Dravik_Message message = set.GetMessages().Value();
    for (auto it = message.ChunkIds.GetIterator(); it.IsValid(); it.Increment())
        ++listed;
    EXPECT_EQ(listed, 2);
}

TEST(FlightProfileCheck, TheFirstPointStartsTheTrackAndATessamDepartureStandsStill) {
    CheckField field;
    struct Case {
        const char *Aircraft;
        Dravik_FlightTrackTypeType Type;
        double FirstDistance, FirstAirspeed;
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        {example::Kaldo, Dravik_FlightTrackType_ClosedPattern, 0.0005, 200, {}},
        {example::Kaldo, Dravik_FlightTrackType_ClosedPattern, 0.002, 200, {FirstNotAtZero}},
        {example::Kaldo, Dravik_FlightTrackType_Arrival, 500, 200, {}},
        {example::TessamFixedWing, Dravik_FlightTrackType_Departure, 0, 0.0009, {}},
        {example::TessamFixedWing, Dravik_FlightTrackType_Departure, 0, 120, {FirstAirspeed}},
        {example::TessamHelicopter, Dravik_FlightTrackType_Departure, 0, 120, {}},
        {example::TessamFixedWing, Dravik_FlightTrackType_Interfacility, 0, 120, {}},
        {example::Kaldo, Dravik_FlightTrackType_Departure, 0, 120, {}},
    };
    for (const Case &c : cases) {
        std::vector<Segment> points = Points(3);
        points[0].SetDistance(c.FirstDistance);
        points[0].SetAirspeed(c.FirstAirspeed);
        EXPECT_EQ(Check(AddProfile(field.Case, c.Aircraft, points, field.Track(c.Type, {{10000, 0}}))),
                  c.Messages)
            << c.Aircraft << " " << c.FirstDistance << " " << c.FirstAirspeed;
    }
}

// The track ends 1 m past its length, or past that length as the case's long-distance unit shows it
// when the shown length is the longer: a last point typed as the length is shown lies within it.
TEST(FlightProfileCheck, TheLastPointMayLieOneMetrePastTheDisplacedTrackAsShown) {
    struct Case {
        const char *Units;
        double Track; // metres before the 300 m take-off displacement
        double Last;  // metres
        double Limit; // the metres the refusal names as the maximum; 0 when the point is taken
    };
    const Case cases[] = {
        {"m", 2000, 1701.0, 0},
        {"m", 2000, 1701.01, 1700},
        // 38.4978 km shows as 38.50 km.
        {"km", 38797.8, 38500.0, 0},
        {"km", 38797.8, 38501.0, 0},
        {"km", 38797.8, 38501.01, 38500},
        // 2796.4 m shows as 1.51 NM, 2796.52 m.
        {"NM", 3096.4, 2797.5, 0},
        {"NM", 3096.4, 2797.53, 1.51 * 1852},
        // Shown shorter than it is (1.50 NM for 2779.5 m), the track keeps its own length.
        {"NM", 3079.5, 2780.5, 0},
        {"NM", 3079.5, 2780.51, 2779.5},
    };
    for (const Case &c : cases) {
        CheckField field;
        KVPU_PhysicalUnitsCategory units;
        units = Dravik_GetMetrics(field.Case)->GetUnits_LongDistance();
        units.SetDefaultUnits(c.Units);
        Dravik_GetMetrics(field.Case)->SetUnits_LongDistance(units);
        Dravik_Chunk_FlightTrack *track = field.Track(Dravik_FlightTrackType_Departure, {{c.Track, 0}});
        Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, example::Kaldo, Points(2), track);
        p->SetDisplacement_Takeoff(300);
        Dravik_Chunk_FlightProfile::SegmentArray points = p->GetSegments();
        points[1].SetDistance(c.Last);
        p->SetSegments(points);
        p->SetInstanceName("P");
        track->SetInstanceName("T9");
        const std::string at = std::string(c.Units) + " " + KV_ToString(c.Last).GetCharPtr();
        if (c.Limit == 0) {
            EXPECT_EQ(Check(p), std::vector<std::string>()) << at;
            continue;
        }
        EXPECT_EQ(Check(p),
                  std::vector<std::string>{
                      "E: The last segment of flight profile P has a track distance of " +
                      std::string(KV_ToString(units.BaseToDefault(c.Last), "#7-e").GetCharPtr()) + " " +
                      c.Units +
                      ", which extends beyond the end of flight track T9.  The maximum allowable "
                      "flight track distance is " +
                      KV_ToString(units.BaseToDefault(c.Limit), "#7-e").GetCharPtr() + " " + c.Units + "."})
            << at;
    }
}

TEST(FlightProfileCheck, TessamAircraftNeedRunwaysAndStaticDataForTheirRunup) {
    CheckField field;
    Dravik_Chunk_FlightTrack *padTrack = field.Track(Dravik_FlightTrackType_Departure, {{10000, 0}});
    padTrack->SetRunwayOrPad(Dravik_AddVTOLPad(field.Case)->GetInstanceId());
    EXPECT_EQ(
        Check(AddProfile(field.Case, example::TessamHelicopter, Points(2), padTrack)),
        std::vector<std::string>{
            "E: The Tessam noise model does not currently support VTOL pads.  Therefore, any flight tracks "
            "used by Tessam aircraft must be anchored by runways.  The following flight profiles violate "
            "this "
            "restriction: they have Tessam aircraft but their flight tracks are anchored by VTOL pads."});
    EXPECT_EQ(Check(AddProfile(field.Case, example::Kaldo, Points(2), padTrack)), std::vector<std::string>());

    Dravik_Chunk_FlightProfile *p =
        AddProfile(field.Case, example::TessamFixedWing, Points(2), field.Departure);
    const std::string engine = p->GetEngine().GetCharPtr();
    p->SetPowerUnits("XPU");
    // A run-up of 0 s (the default) needs the static data all the same, and the message says so.
    ASSERT_EQ(p->GetRunupDuration(), 0);
    const std::string tail =
        ", and noise suppressor NONE.  Static data for this aircraft/engine pair is needed "
        "for the pre-flight runup calculations.  Tessam starts every departure of this aircraft with its "
        "static runup, also one of 0 seconds.";
    EXPECT_EQ(
        Check(p),
        (std::vector<std::string>{
            "E: XPU is not in the library of recognized power units for aircraft FX-16 and engine " + engine +
                ".",
            "E: \"XPU\" are not recognized static power units for aircraft FX-16, engine " + engine + tail}));
    // The civil aircraft has no run-up; an unknown engine has neither flyover nor static records.
    EXPECT_EQ(Check(AddProfile(field.Case, example::TessamCivil, Points(2), field.Departure)),
              std::vector<std::string>());
    p->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, "FX-16", engine.c_str()));
    p->SetEngine("J9");
    const std::vector<std::string> messages = Check(p);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "E: J9 is not in the library of recognized engines for aircraft FX-16.");
    EXPECT_EQ(messages[1],
              "E: Noisefile does not contain any static records for aircraft FX-16, engine J9" + tail);
    const std::string units =
        "E: \"" + std::string(p->GetPowerUnits().GetCharPtr()) + "\" are not recognized";
    EXPECT_EQ(messages[2].substr(0, units.size()), units);
}

TEST(FlightProfileCheck, AnOrvatRunupLastsAtLeastOneSecond) {
    CheckField field;
    const std::string error =
        "E: Orvat does not allow a value of zero for the runup duration.  The runup duration "
        "must be at least 1 second.";
    struct Case {
        const char *Aircraft;
        double Duration;
        std::vector<std::string> Messages;
    };
    for (const Case &c : {Case{example::OrvatFixedWing, 0.5, {error}}, Case{example::OrvatFixedWing, 1.0, {}},
                          Case{example::OrvatVectoredThrust, 0, {error}},
                          Case{example::OrvatHelicopter, 0, {}}, Case{example::OrvatTiltRotor, 0, {}}}) {
        Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, c.Aircraft, Points(2), field.Departure);
        p->SetRunupDuration(c.Duration);
        EXPECT_EQ(Check(p), c.Messages) << c.Aircraft << " " << c.Duration;
    }
}

// The model holds each aircraft's flyover records in a table of its own, far beyond a profile's
// points: a profile of as many distinct powers as points is no fault.
TEST(FlightProfileCheck, AProfileOfTenDistinctFlyoverPowersPasses) {
    CheckField field;
    Dravik_Chunk_FlightTrack *arrival = field.Track(Dravik_FlightTrackType_Arrival, {{20000, 0}});
    // Powers 1 %NC apart inside the range of the aircraft's variable records, which the model keeps apart.
    auto profile = [&](int distinct, const Dravik_Chunk_FlightTrack *track) {
        std::vector<Segment> points = Points(10);
        for (int i = 0; i < 10; ++i)
            points[i].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                80 + std::min(i, distinct - 1), -1,
                Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
        Dravik_Chunk_FlightProfile *p = AddProfile(field.Case, example::TessamFixedWing, points, track);
        std::set<double> used;
        for (const Segment &s : points)
            used.insert(s.GetNoisefilePowerSetting()
                            .GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Tessam, p->GetAircraft(),
                                                         p->GetEngine(), p->GetPowerUnits())
                            .Value);
        EXPECT_EQ(used.size(), size_t(distinct));
        return p;
    };
    EXPECT_EQ(Check(profile(10, arrival)), std::vector<std::string>());
    EXPECT_EQ(Check(profile(9, arrival)), std::vector<std::string>());
    EXPECT_EQ(Check(profile(10, field.Departure)), std::vector<std::string>());
}

TEST(FlightProfileCheck, RollAnglesMustBankIntoTheTurnAsFlown) {
    CheckField field;
    // 1000 m straight, a right turn of 90 degrees on 1000 m radius (1570.8 m), then 2000 m straight.
    const std::initializer_list<Dravik_PathSegment> path = {{1000, 0}, {1000, 90}, {2000, 0}};
    const std::string positiveRight = "W: A positive roll angle is used in a right turn.";
    const std::string negativeLeft = "W: A negative roll angle is used in a left turn.";
    struct Case {
        Dravik_FlightTrackTypeType Type;
        double At, Roll;
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        // Just before the curve: departures look 1.6 m ahead into it, arrivals behind onto the straight.
        {Dravik_FlightTrackType_Departure, 999.5, 20, {positiveRight}},
        {Dravik_FlightTrackType_Departure, 999.5, -20, {}},
        {Dravik_FlightTrackType_Arrival, 999.5, 20, {}},
        // Just past it: an arrival flies the curve as a left turn.
        {Dravik_FlightTrackType_Arrival, 2571.5, -20, {negativeLeft}},
        {Dravik_FlightTrackType_Arrival, 2571.5, 20, {}},
        {Dravik_FlightTrackType_Departure, 2571.5, -20, {}},
        {Dravik_FlightTrackType_Departure, 1500, 0.0005, {}},
    };
    for (const Case &c : cases) {
        std::vector<Segment> points = Points(1);
        points.push_back(Point({c.At, 100, 200}));
        points.push_back(Point({4000, 100, 200}));
        points[1].SetRollAngle(c.Roll);
        Dravik_Chunk_FlightTrack *track = field.Track(c.Type, path);
        EXPECT_EQ(Check(AddProfile(field.Case, example::OrvatHelicopter, points, track)), c.Messages)
            << c.Type << " " << c.At << " " << c.Roll;
        EXPECT_EQ(Check(AddProfile(field.Case, example::TessamHelicopter, points, track)).size(), 0u);
    }
}

TEST(FlightProfileCheck, ATrackWithARunwayButNoSegmentsDoesNotEndAProgramThatStopsOnFailedAssertions) {
    CheckField field;
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    Dravik_Chunk_FlightTrack *bare = field.Track(Dravik_FlightTrackType_Departure, {});
    std::vector<Segment> points = Points(3);
    points[1].SetRollAngle(15);
    for (const char *aircraft : {example::OrvatFixedWing, example::Kaldo}) {
        const std::vector<std::string> messages = Check(AddProfile(field.Case, aircraft, points, bare));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].substr(0, 38), "E: The last segment of flight profile ");
    }
}

TEST(FlightProfileCheck, OrvatArrivalsAndDeparturesShouldEndOutsideTheNoiseSignificanceBoundary) {
    CheckField field;
    // A grid 30480 m square about the reference point: the boundary reaches 15240 + 9144 m north of
    // it, where the runway starts.
    Dravik_GetGrid(field.Case)->SetCenterLocation(KV_Point<double>(0, 0));
    ASSERT_EQ(Dravik_GetGrid(field.Case)->GetGridBBoxInPlaneCoords().height, 30480);
    const std::string warning = "W: The following Orvat flight profile(s) terminate within the noise "
                                "significance boundary, a 30,000-foot "
                                "margin (corresponding to a 10 dB noise delta) around the noise grid and all "
                                "points of interest. It is "
                                "recommended that all Orvat arrivals and departures extend beyond this "
                                "boundary to ensure accurate noise "
                                "calculations. See the \"Orvat Noise Significance Boundary\" section of the "
                                "\"Editing Flight Profiles\" "
                                "chapter in the Dravik User's Guide for more information, including how to "
                                "display the boundary on maps.";
    struct Case {
        const char *Aircraft;
        Dravik_FlightTrackTypeType Type;
        std::vector<double> Distances;
        bool Warns;
    };
    const Case cases[] = {
        {example::OrvatFixedWing, Dravik_FlightTrackType_Departure, {0, 24000}, true},
        {example::OrvatHelicopter, Dravik_FlightTrackType_Arrival, {0, 24000}, true},
        {example::OrvatFixedWing, Dravik_FlightTrackType_Departure, {0, 24800}, false},
        {example::OrvatFixedWing, Dravik_FlightTrackType_ClosedPattern, {0, 24000}, false},
        {example::OrvatFixedWing, Dravik_FlightTrackType_Departure, {0}, false},
        {example::Kaldo, Dravik_FlightTrackType_Departure, {0, 24000}, false},
    };
    for (const Case &c : cases) {
        std::vector<Segment> points;
        for (double d : c.Distances)
            points.push_back(Point({d, 300, 200}));
        Dravik_Chunk_FlightProfile *p =
            AddProfile(field.Case, c.Aircraft, points, field.Track(c.Type, {{40000, 0}}));
        p->SetRunupDuration(10);
        EXPECT_EQ(Check(p), c.Warns ? std::vector<std::string>{warning} : std::vector<std::string>())
            << c.Aircraft << " " << c.Type << " " << c.Distances.back();
    }
}

// A power beyond what the aircraft's variable records cover is held to their range by the model:
// 100000 %NC went into the airfield deck as the highest power with no word. The check names the
// profile, the segment, the value, the data's range and the power the model uses.
TEST(FlightProfileCheck, APowerTheModelWouldHoldToTheDataIsNamedWithTheRange) {
    CheckField field;
    Dravik_Chunk_FlightTrack *arrival = field.Track(Dravik_FlightTrackType_Arrival, {{20000, 0}});
    const auto variable = Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable;
    std::vector<Segment> points = Points(3);
    for (Segment &s : points)
        s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(85, -1, variable));
    Dravik_Chunk_FlightProfile *inside = AddProfile(field.Case, example::TessamFixedWing, points, arrival);
    EXPECT_EQ(Check(inside), std::vector<std::string>());
    const Dravik_NoisefilePowerSettingToken::PowerRangeType range =
        points[0].GetNoisefilePowerSetting().GetPowerRange(
            Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Flyover, inside->GetAircraft(),
            inside->GetEngine(), KV_String(), inside->GetPowerUnits());
    ASSERT_TRUE(range.Bounded);
    points[1].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(100000, -1, variable));
    Dravik_Chunk_FlightProfile *beyond = AddProfile(field.Case, example::TessamFixedWing, points, arrival);
    beyond->SetInstanceName("HOT");
    const std::string units = beyond->GetPowerUnits().GetCharPtr();
    const std::string highest = Dravik_NumberText(range.Highest).GetCharPtr();
    EXPECT_EQ(Check(beyond),
              std::vector<std::string>{
                  "W: The power 100000 " + units +
                  " of segment 2 of the flight profile \"HOT\" lies outside the " +
                  Dravik_NumberText(range.Lowest).GetCharPtr() + " to " + highest + " " + units +
                  " that the noise data of " +
                  Dravik_Aircraft_SubstituteText(beyond->GetAircraft(), beyond->GetAircraft()).GetCharPtr() +
                  " cover: the model uses " + highest + " " + units + "."});
}

// A power given alone (no code chooses the record) is matched to the nearest record: 100000 %NC
// went into the airfield deck as the afterburner's fixed 104 with no word. Beyond every record of
// the aircraft the check names it with the data's whole range and the power the model uses; inside
// it, or with a code of its own, nothing is said.
TEST(FlightProfileCheck, APowerGivenAloneBeyondEveryRecordIsNamedWithThePowerUsedInstead) {
    CheckField field;
    Dravik_Chunk_FlightTrack *arrival = field.Track(Dravik_FlightTrackType_Arrival, {{20000, 0}});
    using Token = Dravik_NoisefilePowerSettingToken;
    const struct {
        Token Power;
        std::vector<std::string> Expected;
    } cases[] = {
        {Token(100000, -1, Token::InterpolationCode_Unspecified),
         {"W: The power 100000 %NC of segment 2 of the flight profile \"HOT\" lies outside the 80 to 104 %NC "
          "that the noise data of FX-16 cover: the model uses 104 %NC."}},
        {Token(1, -1, Token::InterpolationCode_Unspecified),
         // Matched to a variable record, it is held to the variable records' range.
         {"W: The power 1 %NC of segment 2 of the flight profile \"HOT\" lies outside the 80 to 100 %NC that "
          "the noise data of FX-16 cover: the model uses 80 %NC."}},
        {Token(95, -1, Token::InterpolationCode_Unspecified), {}},
        {Token(104, -1, Token::InterpolationCode_Unspecified), {}},
        // Given FIXED, it is no fixed setting: refused, not run at the afterburner's 104.
        {Token(100000, -1, Token::InterpolationCode_Fixed),
         {"E: In point 2 of the flight profile \"HOT\", the power 100000 %NC FIXED is no fixed setting of "
          "the "
          "noise data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of "
          "them, "
          "or VARIABLE to run at 100000 %NC."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Power.GetPowerLevel());
        std::vector<Segment> points = Points(3);
        for (Segment &s : points)
            s.SetNoisefilePowerSetting(Token(90, -1, Token::InterpolationCode_Unspecified));
        points[1].SetNoisefilePowerSetting(c.Power);
        Dravik_Chunk_FlightProfile *profile =
            AddProfile(field.Case, example::TessamFixedWing, points, arrival);
        profile->SetInstanceName("HOT");
        profile->SetPowerUnits("%NC");
        EXPECT_EQ(Check(profile), c.Expected);
    }
}

// A point's power given FIXED runs at a fixed setting of the noise data: at a level that none of
// them has it would run at the afterburner. It is refused naming the profile, the point
// and the settings the data holds (a departure's run-up point against the run-up's settings; an
// aircraft without any says so), and at a fixed setting's own power it runs as given.
TEST(FlightProfileCheck, AFixedPowerRunsAsGivenOrIsRefusedNamingThePoint) {
    CheckField field;
    Dravik_Chunk_FlightTrack *arrival = field.Track(Dravik_FlightTrackType_Arrival, {{20000, 0}});
    using Token = Dravik_NoisefilePowerSettingToken;
    const auto fixed = [](double level) { return Token(level, -1, Token::InterpolationCode_Fixed); };
    const struct {
        const char *Aircraft;
        bool Departure;
        int Point; // from 0
        Token Power;
        std::vector<std::string> Expected;
    } cases[] = {
        {example::TessamFixedWing, false, 1, fixed(104), {}},
        {example::TessamFixedWing, false, 1, Token(100, -1, Token::InterpolationCode_Variable), {}},
        {example::TessamFixedWing,
         false,
         1,
         fixed(100),
         {"E: In point 2 of the flight profile \"HOT\", the power 100 %NC FIXED is no fixed setting of the "
          "noise "
          "data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or "
          "VARIABLE to run at 100 %NC."}},
        // A departure's first point is its run-up, held to the static records.
        {example::TessamFixedWing, true, 0, fixed(104), {}},
        {example::TessamFixedWing,
         true,
         0,
         fixed(95),
         {"E: In point 1 of the flight profile \"HOT\", the power 95 %NC FIXED is no fixed setting of the "
          "noise "
          "data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or "
          "VARIABLE to run at 95 %NC."}},
        {example::TessamFixedWing,
         true,
         2,
         fixed(90),
         {"E: In point 3 of the flight profile \"HOT\", the power 90 %NC FIXED is no fixed setting of the "
          "noise "
          "data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or "
          "VARIABLE to run at 90 %NC."}},
        {example::TessamCivil,
         false,
         1,
         fixed(14000),
         {"E: In point 2 of the flight profile \"HOT\", the power 14000 LBS FIXED is no fixed setting: the "
          "noise "
          "data of CJ-700 CF-70 TURBOFAN has no fixed setting; give VARIABLE to run at 14000 LBS."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Aircraft) + " " + std::to_string(c.Point) + " " +
                     std::to_string(c.Power.GetPowerLevel()));
        std::vector<Segment> points = Points(3);
        const double usual = std::string(c.Aircraft) == example::TessamCivil ? 14000 : 90;
        for (Segment &s : points)
            s.SetNoisefilePowerSetting(Token(usual, -1, Token::InterpolationCode_Variable));
        points[static_cast<size_t>(c.Point)].SetNoisefilePowerSetting(c.Power);
        Dravik_Chunk_FlightProfile *profile =
            AddProfile(field.Case, c.Aircraft, points, c.Departure ? field.Departure : arrival);
        profile->SetInstanceName("HOT");
        EXPECT_EQ(Check(profile), c.Expected);
        // What the check passes, the airfield deck gets as given.
        if (c.Expected.empty()) {
            const Dravik_NoisefilePowerSetting used = profile->GetTessamPowerSetting(c.Point);
            EXPECT_DOUBLE_EQ(used.Value, c.Power.GetPowerLevel());
        }
    }
}

// A message that names one field of the profile carries the field's key, so that its link leads to
// that field: a point's field by the point's place. A merged text names the same field of every
// profile listed; a message about no one field carries none.
TEST(FlightProfileCheck, AMessageAboutOneFieldNamesItsKey) {
    CheckField field;
    Dravik_Chunk_FlightTrack *shortTrack = field.Track(Dravik_FlightTrackType_Departure, {{2000, 0}});
    Dravik_Chunk_FlightTrack *arrival = field.Track(Dravik_FlightTrackType_Arrival, {{20000, 0}});
    const auto variable = Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable;
    const struct {
        const char *What;
        std::function<Dravik_Chunk_FlightProfile *()> Make;
        std::vector<std::string> Keys;
    } cases[] = {
        {"no track", [&] { return AddProfile(field.Case, example::Kaldo, Points(2)); }, {"FlightTrack"}},
        {"unknown aircraft",
         [&] { return AddProfile(field.Case, example::Unknown, Points(2), field.Departure); },
         {"Aircraft"}},
        {"no engine",
         [&] {
             Dravik_Chunk_FlightProfile *p =
                 AddProfile(field.Case, example::TessamFixedWing, Points(2), field.Departure);
             p->SetEngine(KV_String());
             return p;
         },
         {"Engine"}},
        {"first point off zero",
         [&] {
             std::vector<Segment> points = Points(3);
             points[0].SetDistance(5);
             return AddProfile(field.Case, example::Kaldo, points, field.Departure);
         },
         {"Segments/1/Distance"}},
        {"last point past the track",
         [&] { return AddProfile(field.Case, example::Kaldo, Points(4), shortTrack); },
         {"Segments/4/Distance"}},
        {"Orvat run-up too short",
         [&] {
             Dravik_Chunk_FlightProfile *p =
                 AddProfile(field.Case, example::OrvatFixedWing, Points(2), field.Departure);
             p->SetRunupDuration(0.5);
             return p;
         },
         {"RunupDuration"}},
        {"power beyond the data",
         [&] {
             std::vector<Segment> points = Points(3);
             for (Segment &s : points)
                 s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(85, -1, variable));
             points[2].SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(100000, -1, variable));
             return AddProfile(field.Case, example::TessamFixedWing, points, arrival);
         },
         {"Segments/3/Power"}},
        {"out of order, about no one field",
         [&] {
             std::vector<Segment> points = Points(3);
             points[2].SetDistance(500);
             return AddProfile(field.Case, example::Kaldo, points, field.Departure);
         },
         {""}},
    };
    for (const auto &c : cases) {
        Dravik_MessageSetGenerator generator;
        c.Make()->CheckCase(generator);
        std::vector<std::string> keys;
        const Dravik_MessageSet set = generator.GetMessageSet();
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            keys.push_back(it.Value().FieldKey.GetCharPtr());
        EXPECT_EQ(keys, c.Keys) << c.What << ": " << ::testing::PrintToString(Messages(generator));
    }
}
