// The leg figures of flight profile points: a departure and its arrival twin, the legs that
// cannot be timed, the rounding of the texts, climb rates too large for 32 bits, and the cache,
// which follows the profile, the track's kind and the site's reference-point elevation.

#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_Site.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using Information = Dravik_FlightProfileSegmentInformation;

// One line per point, as duration, climb rate and climb angle with bars between them. A point
// without figures gives "||", since its three texts are empty.
std::vector<std::string> Texts(const KV_Vector<Information> &records) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < records.GetNumElements(); ++i)
        texts.push_back(std::string(records[i].SegmentDurationText.GetCharPtr()) + "|" +
                        records[i].ClimbRateText.GetCharPtr() + "|" + records[i].ClimbAngleText.GetCharPtr());
    return texts;
}

// The three points of the worked departure: 0, 1000 and 5000 m along the track, 0, 100 and 400 m
// above sea level, at 150, 160 and 200 knots.
std::vector<Dravik_FlightProfileSegment> WorkedPoints() {
    return {Point({0, 0, 150}), Point({1000, 100, 160}), Point({5000, 400, 200})};
}
} // namespace

// The first leg is flown at the mean of 150 and 160 knots, 155 × 0.514444 = 79.73882 m/s, so 1000
// m take 12.54 s. Climbing 100 m in that time is 7.97 m/s, about 1570 feet per minute, shown as
// 1600. The second leg takes 4000 m at 180 knots: 43.2 s, and 300 m of climb give about 1367,
// shown as 1400.
TEST(FlightProfileSegmentInformation, TheWorkedDepartureAndItsArrivalTwin) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightProfile *departure = AddProfile(aCase, example::OrvatHelicopter, WorkedPoints(),
                                                       AddTrack(aCase, Dravik_FlightTrackType_Departure));
    const KV_Vector<Information> &out = departure->GetSegmentInformation();
    ASSERT_EQ(out.GetNumElements(), 3);
    EXPECT_NEAR(out[0].SegmentDuration, 1000 / 79.73882, 1e-9);
    EXPECT_NEAR(out[0].ClimbRate, 100 / (1000 / 79.73882), 1e-9);
    EXPECT_NEAR(out[0].ClimbAngle, std::atan(0.1) * 180 / M_PI, 1e-12);
    // A departure's figures stand at the point where the leg starts, so the last point has none.
    EXPECT_EQ(out[2].SegmentDuration, Information::NotAvailable);
    EXPECT_EQ(Texts(out), (std::vector<std::string>{"13|1600|5.7", "43|1400|4.3", "||"}));

    // The same points on an arrival are flown from the last to the first: each leg's figures move
    // to its other end, leaving the first point blank, and climbs become descents with equal
    // durations.
    Dravik_Chunk_FlightProfile *arrival = AddProfile(aCase, example::OrvatHelicopter, WorkedPoints(),
                                                     AddTrack(aCase, Dravik_FlightTrackType_Arrival));
    EXPECT_EQ(Texts(arrival->GetSegmentInformation()),
              (std::vector<std::string>{"||", "13|-1600|-5.7", "43|-1400|-4.3"}));
    // Interfacility and closed-pattern profiles, and a profile without a track, fly forwards.
    for (Dravik_Chunk_FlightTrack *track : {AddTrack(aCase, Dravik_FlightTrackType_ClosedPattern),
                                            AddTrack(aCase, Dravik_FlightTrackType_Interfacility)}) {
        // The same profile object is moved from track to track, so its figures also have to be
        // worked out anew for each.
        arrival->SetFlightTrack(track->GetInstanceId());
        EXPECT_EQ(Texts(arrival->GetSegmentInformation())[0], "13|1600|5.7");
    }
    arrival->SetFlightTrack(KV_UID());
    EXPECT_EQ(Texts(arrival->GetSegmentInformation())[0], "13|1600|5.7");
}

TEST(FlightProfileSegmentInformation, LegsTooShortOrTooSlowHaveNoFigures) {
    Dravik_Case &aCase = FreshCurrentCase();
    struct Case {
        const char *What;
        std::vector<Dravik_FlightProfileSegment> Points;
        std::vector<std::string> Texts;
    };
    // The limit lies at half a metre: 0.5 m gives no figures, 0.51 m does. At 1 knot, 0.51 m take
    // 0.99 s, which shows as "1". Standing still is a leg long enough but with a mean speed of 0,
    // which would give no finite duration.
    const Case cases[] = {
        {"equal distances", {Point({100, 0}), Point({100, 50})}, {"||", "||"}},
        {"half a metre apart", {Point({100, 0}), Point({100.5, 50})}, {"||", "||"}},
        {"just over half a metre", {Point({100, 0, 1}), Point({100.51, 0, 1})}, {"1|0|0.0", "||"}},
        {"standing still", {Point({0, 0, 0}), Point({1000, 50, 0})}, {"||", "||"}},
        {"one point", {Point({0})}, {"||"}},
        {"no points", {}, {}},
    };
    for (const Case &c : cases) {
        Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, c.Points);
        const KV_Vector<Information> &out = p->GetSegmentInformation();
        EXPECT_EQ(Texts(out), c.Texts) << c.What;
        // The loop ends at the first point that has figures, so the numbers are compared just for
        // the cases whose points are all blank.
        for (int32_t i = 0; i < out.GetNumElements() && c.Texts[i] == "||"; ++i) {
            EXPECT_EQ(out[i].SegmentDuration, Information::NotAvailable) << c.What;
            EXPECT_EQ(out[i].ClimbRate, Information::NotAvailable) << c.What;
            EXPECT_EQ(out[i].ClimbAngle, Information::NotAvailable) << c.What;
        }
    }
}

TEST(FlightProfileSegmentInformation, TextsRoundToTheNearestWithExactHalvesGoingDown) {
    Dravik_Case &aCase = FreshCurrentCase();
    // 100 knots each way is 51.4444 m/s; the leg lengths below give the rates and the duration named.
    const double speed = 100 * 0.514444;
    struct Case {
        const char *What;
        double Length, Climb;
        std::string Texts;
    };
    // A climb of rate × 1000 / speed over 1000 m gives exactly the rate named, as the leg takes
    // 1000 / speed = 19.4 s. 6.1 m/s is 1200.8 feet per minute, shown as 1200; 0.2 m/s is 39,
    // which rounds to 0 hundreds. The descent must show "0" and not "-0", while its angle keeps
    // the sign. 12.5 s is the exact half and goes down to 12.
    const Case cases[] = {
        {"6.1 m/s", 1000, 6.1 * 1000 / speed, "19|1200|6.8"},
        {"0.2 m/s", 1000, 0.2 * 1000 / speed, "19|0|0.2"},
        {"12.5 s", 12.5 * speed, 0, "12|0|0.0"},
        {"a descent of 0.2 m/s", 1000, -0.2 * 1000 / speed, "19|0|-0.2"},
    };
    for (const Case &c : cases) {
        // Starting at 10 m keeps the descending case above zero: it loses about 3.9 m.
        Dravik_Chunk_FlightProfile *p =
            AddProfile(aCase, example::Kaldo, {Point({0, 10, 100}), Point({c.Length, 10 + c.Climb, 100})});
        EXPECT_EQ(Texts(p->GetSegmentInformation())[0], c.Texts) << c.What;
    }
}

TEST(FlightProfileSegmentInformation, ClimbRatesBeyond32BitsKeepTheirDecimalText) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::Kaldo, {Point({0, 0, 100}), Point({1000, 1e12, 100})});
    const Information &leg = p->GetSegmentInformation()[0];
    // The expected rounding, in hundreds of feet per minute: ceil(x - 0.5) takes 12.5 to 12 and
    // 12.6 to 13.
    const double hundreds = std::ceil(leg.ClimbRate * 196.85039370078738 / 100 - 0.5);
    // Makes sure the case is as large as intended before the text is compared; 1e12 m in 19.4 s is
    // about 1e13 feet per minute.
    ASSERT_GT(hundreds * 100, 4e9);
    EXPECT_EQ(std::string(leg.ClimbRateText.GetCharPtr()),
              std::to_string(static_cast<long long>(hundreds) * 100));
}

// Each step changes one thing the figures depend on and reads them again through the same profile,
// so figures left over from the step before would fail the comparison.
TEST(FlightProfileSegmentInformation, TheCacheFollowsTheProfileTheTracksKindAndTheReferenceElevation) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    // An AGL point followed by an MSL one: the climb depends on the ground's elevation.
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo,
                                               {Point({0, 0, 150, Dravik_AltitudeReference_AGL}),
                                                Point({1000, 100, 160, Dravik_AltitudeReference_MSL})},
                                               track);
    EXPECT_EQ(Texts(p->GetSegmentInformation())[0], "13|1600|5.7");
    // The ground now lies at 50 m, so the AGL point rises to 50 m above sea level while the MSL
    // point stays at 100 m. Half the climb remains: about 785 feet per minute, shown as 800, and
    // atan(0.05) = 2.9 degrees.
    Dravik_GetSite(aCase)->SetReferencePointElevation(50);
    EXPECT_EQ(Texts(p->GetSegmentInformation())[0], "13|800|2.9");
    // The change is made on the track alone, with no call on the profile.
    track->SetFlightTrackType(Dravik_FlightTrackType_Arrival);
    EXPECT_EQ(Texts(p->GetSegmentInformation()), (std::vector<std::string>{"||", "13|-800|-2.9"}));
    // The points are edited in a local array and reach the profile with SetSegments. With both
    // speeds at 0 the leg cannot be timed.
    Dravik_Chunk_FlightProfile::SegmentArray points = p->GetSegments();
    points[0].SetAirspeed(0);
    points[1].SetAirspeed(0);
    p->SetSegments(points);
    EXPECT_EQ(Texts(p->GetSegmentInformation()), (std::vector<std::string>{"||", "||"}));
    // A copy keeps the figures with their key.
    std::unique_ptr<Dravik_Chunk> copy(p->Clone());
    EXPECT_EQ(Texts(static_cast<Dravik_Chunk_FlightProfile &>(*copy).GetSegmentInformation()),
              (std::vector<std::string>{"||", "||"}));
}
