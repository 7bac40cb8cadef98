// Flight geometry and event metrics on small hand-made cases: tracks, profile tables, the
// segment integrals, the noise curve lookup and lateral attenuation, and the event at a receptor.
#include "TESSAM_Event.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Runway.h"
#include "TessamTestSupport.h"

#include <OPS_TrackLayout.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

using namespace tessam;
using namespace tessam::test;

namespace {

constexpr double kPi = std::numbers::pi;

// A runway along +X from the origin and one profile on one track.
struct TrackCase {
    explicit TrackCase(int type, const std::string &metric = "DNL") {
        TESSAM_Program &p = *prog.p;
        p.run.metric = fixedWidth(metric, 9);
        p.cs.nRunways = 1;
        p.cs.runways[1].x2 = 8000;
        p.cs.nTracks = 1;
        p.cs.tracks[1].type = type;
        p.cs.flightProf[1].trackType = type;
    }
    void segments(std::initializer_list<std::pair<float, float>> segs) {
        TESSAM_Track &t = prog.p->cs.tracks[1];
        t.nSegments = 0;
        for (auto [value, angle] : segs) {
            t.value[static_cast<size_t>(t.nSegments)] = value;
            t.angle[static_cast<size_t>(t.nSegments++)] = angle;
        }
    }
    void build() {
        RWYGEOM(*prog.p, 1, 1);
        FLTTRK(*prog.p, 1, 1);
    }
    TESSAM_FlightWork &w() { return prog.p->fw; }
    ProgramUnderTest prog;
};

} // namespace

TEST(FlightTrack, OneSegmentDeparture) {
    TrackCase c(kDeparture);
    c.prog.p->cs.flightProf[1].takeoffDisp = 500;
    c.segments({{10000, 0}});
    c.build();
    EXPECT_EQ(c.w().ndist, 2);
    EXPECT_DOUBLE_EQ(c.w().track[1].x, 500);
    EXPECT_DOUBLE_EQ(c.w().track[2].x, 10000);
    EXPECT_DOUBLE_EQ(c.w().trackEnd, 9500 + 1000);
}

TEST(FlightTrack, ArrivalTurnAsOneArcOrAsChords) {
    TrackCase arc(kArrival);
    arc.segments({{5000, 0}, {3000, 90}});
    arc.build();
    ASSERT_EQ(arc.w().ndist, 3);
    EXPECT_NEAR(arc.w().track[1].heading, kPi, 1e-12);
    EXPECT_NEAR(arc.w().track[3].turn, kPi / 2, 1e-6);
    EXPECT_DOUBLE_EQ(arc.w().track[3].length, 3000);
    // Flying west and turning right ends heading north, 3000 ft north and west of the turn's start.
    EXPECT_NEAR(arc.w().track[3].x, -5000 - 3000, 1e-3);
    EXPECT_NEAR(arc.w().track[3].y, 3000, 1e-3);

    TrackCase chords(kArrival, "ALM");
    chords.segments({{5000, 0}, {3000, 90}});
    chords.build();
    ASSERT_EQ(chords.w().ndist, 2 + 8);
    EXPECT_NEAR(chords.w().track[10].dist, arc.w().track[3].dist, 1e-3);
    EXPECT_NEAR(chords.w().track[10].x, arc.w().track[3].x, 1e-2);
    EXPECT_NEAR(chords.w().track[10].y, arc.w().track[3].y, 1e-2);
}

TEST(FlightTrack, ChordCountsOfTurns) {
    struct Case {
        float angle;
        int parts;
    } cases[] = {{10, 2}, {29.9f, 2}, {30, 4}, {45, 4}, {60, 6}, {90, 8}, {180, 14}, {360, 26}};
    for (const Case &k : cases) {
        TrackCase c(kDeparture, "TA085");
        c.segments({{5000, 0}, {2000, k.angle}});
        c.build();
        EXPECT_EQ(c.w().ndist - 2, k.parts) << k.angle;
    }
}

// The points the layout makes are the ones the shared count gives, which the case editor's check
// holds a track to: straight and turning tracks, small and big turns, left and right, under a
// metric of maximum levels (chords) and one of exposure (arcs).
TEST(FlightTrack, LaysATrackOutAsTheSharedCountSays) {
    struct Case {
        const char *what;
        const char *metric;
        std::vector<std::pair<float, float>> segments;
        int points;
    } cases[] = {
        {"one straight segment", "DNL", {{10000, 0}}, 2},
        {"one straight segment, max level", "ALM", {{10000, 0}}, 2},
        {"three straight segments, max level", "TA085", {{5000, 0}, {2000, 0}, {3000, 0}}, 4},
        {"a small turn as an arc", "SEL", {{5000, 0}, {3000, 10}, {2000, 0}}, 4},
        {"a small turn in chords", "ALM", {{5000, 0}, {3000, 10}, {2000, 0}}, 2 + 2 + 1},
        {"a big left turn as an arc", "DNL", {{5000, 0}, {3000, -350}}, 3},
        {"a big left turn in chords", "NA085ALM", {{5000, 0}, {3000, -350}}, 2 + 24},
        {"turns of 29.9 and 30 degrees", "NA070PNLT", {{5000, 0}, {3000, 29.9f}, {3000, 30}}, 2 + 2 + 4},
        {"turns of 29.9 and 30 degrees as arcs", "LMAX", {{5000, 0}, {3000, 29.9f}, {3000, 30}}, 4},
        {"a first segment's angle is not read", "ALM", {{5000, 90}, {3000, 0}}, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TrackCase c(kDeparture, k.metric);
        TESSAM_Track &t = c.prog.p->cs.tracks[1];
        t.nSegments = 0;
        for (auto [value, angle] : k.segments) {
            t.value[static_cast<size_t>(t.nSegments)] = value;
            t.angle[static_cast<size_t>(t.nSegments++)] = angle;
        }
        c.build();
        EXPECT_EQ(c.w().ndist, k.points);
        std::vector<float> angles;
        for (auto [value, angle] : k.segments)
            angles.push_back(angle);
        EXPECT_EQ(OPS_TrackLayout::Points(angles, OPS_TrackLayout::TurnLayoutOf(fixedWidth(k.metric, 9))),
                  k.points);
    }
}

// A track of more points than the table holds is refused before it is laid out, with its whole
// count; one at the table's size is laid out.
TEST(FlightTrack, PointLimit) {
    struct Case {
        const char *metric;
        int turns;    // of 45 degrees, 4 chords each under a metric of maximum levels
        int straight; // straight segments after the turns
        int points;
    } cases[] = {
        {"DNL", kMaxTrackSegments - 1, 0, kMaxTrackPoints},
        {"ALM", 24, 2, kMaxTrackPoints},
        {"ALM", 24, 3, kMaxTrackPoints + 1},
        {"NA085ALM", kMaxTrackSegments - 1, 0, 2 + 4 * (kMaxTrackSegments - 1)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(std::string(k.metric) + " " + std::to_string(k.turns));
        TrackCase c(kDeparture, k.metric);
        TESSAM_Track &t = c.prog.p->cs.tracks[1];
        t.nSegments = 1 + k.turns + k.straight;
        for (int i = 0; i < t.nSegments; ++i) {
            t.value[static_cast<size_t>(i)] = 1000;
            t.angle[static_cast<size_t>(i)] = i >= 1 && i <= k.turns ? 45 : 0;
        }
        if (k.points <= kMaxTrackPoints) {
            c.build();
            EXPECT_EQ(c.w().ndist, k.points);
            continue;
        }
        RWYGEOM(*c.prog.p, 1, 1);
        EXPECT_THROW(FLTTRK(*c.prog.p, 1, 1), TESSAM_Stop);
        char said[80];
        std::snprintf(said, sizeof said, "FLTTRK makes %3d (NDIST) track segments; 100 is max", k.points);
        EXPECT_NE(c.prog.text().find(said), std::string::npos) << c.prog.text();
    }
}

TEST(FlightTrack, ClosedPatternEndsFurtherByTheTakeoffDisplacement) {
    TrackCase pat(kPattern), dep(kDeparture);
    for (TrackCase *c : {&pat, &dep}) {
        c->prog.p->cs.flightProf[1].takeoffDisp = 700;
        c->segments({{5000, 0}, {3000, 0}});
        c->build();
    }
    EXPECT_DOUBLE_EQ(pat.w().track[3].dist - dep.w().track[3].dist, 700);
}

TEST(ProfileStorage, SpeedCorrectionsAndSubflights) {
    TrackCase c(kArrival);
    TESSAM_FlightProfile &f = c.prog.p->cs.flightProf[1];
    f.nSegments = 3;
    const float dist[3] = {0, 5000, 20000};
    const float speed[3] = {0, 0, 200};
    const char *ids[3] = {"A", "A", "B"};
    for (size_t j = 0; j < 3; ++j) {
        f.seg[j].dist = dist[j];
        f.seg[j].speed = speed[j];
        f.seg[j].noiseId = fixedWidth(ids[j], 10);
    }
    c.segments({{30000, 0}});
    c.build();
    FPRFSTOR(*c.prog.p, 1);
    const TESSAM_FlightWork &w = c.w();
    EXPECT_DOUBLE_EQ(w.asplc[1], 1);
    EXPECT_DOUBLE_EQ(w.asplc[2], 0.8);
    EXPECT_DOUBLE_EQ(w.asplc[3], 0.8);
    ASSERT_EQ(w.nSub, 2);
    EXPECT_DOUBLE_EQ(w.subStart[1], 0);
    EXPECT_DOUBLE_EQ(w.subEnd[1], 5000);
    EXPECT_EQ(trimRight(w.subId[1]), "A");
    EXPECT_DOUBLE_EQ(w.subStart[2], 5000);
    EXPECT_DOUBLE_EQ(w.subEnd[2], w.trackEnd);
    EXPECT_EQ(trimRight(w.subId[2]), "B");
    EXPECT_EQ(w.nRoll, 2); // arrivals have the neutral ground-roll table
}

TEST(ProfileStorage, DepartureGroundRoll) {
    TrackCase c(kDeparture);
    TESSAM_FlightProfile &f = c.prog.p->cs.flightProf[1];
    f.nSegments = 3;
    const float dist[3] = {0, 6000, 20000};
    for (size_t j = 0; j < 3; ++j) {
        f.seg[j].dist = dist[j];
        f.seg[j].speed = 160;
        f.seg[j].noiseId = fixedWidth("TO", 10);
    }
    c.segments({{30000, 0}});
    c.build();
    FPRFSTOR(*c.prog.p, 1);
    const TESSAM_FlightWork &w = c.w();
    ASSERT_EQ(w.nRoll, 4);
    EXPECT_NEAR(w.rollFactor[1], 5.0, 1e-6);
    EXPECT_NEAR(w.rollFactor[2], 1.7320508, 1e-6);
    EXPECT_NEAR(w.rollFactor[3], 1.2247449, 1e-6);
    EXPECT_DOUBLE_EQ(w.rollDist[3], 4000);
    ASSERT_EQ(w.nSub, 2); // the ground roll is a subflight of its own
    EXPECT_DOUBLE_EQ(w.subEnd[1], 6000);
    f.type = kCivilian;
    FPRFSTOR(*c.prog.p, 1);
    EXPECT_EQ(c.w().nRoll, 2);
}

// A profile whose last point lies at its track's end, where its power changes, covers the track: the
// power set at the end is flown over none of it. Departures and closed patterns once stopped there
// with "Short flight track" (2 out of 3, 1 out of 2), and so did a point half a foot short of the end
// of a turn, which the deck's whole feet cannot place exactly. A point beyond the end still stops
// them; an arrival's last point only ends its first stretch, so it runs however far out it lies.
TEST(FlightPath, AProfileEndingAtItsTracksEndCoversIt) {
    const struct {
        const char *What;
        int Type;
        bool Turning;
    } tracks[] = {
        {"departure", kDeparture, false},
        {"turning departure", kDeparture, true},
        {"arrival", kArrival, false},
        {"turning arrival", kArrival, true},
        {"touch-and-go", kPattern, false},
        {"turning touch-and-go", kPattern, true},
        {"interfacility from rest", kInterfacility, false},
    };
    const struct {
        double Beyond; // ft past the track's end of the profile's last point
        bool Refused;  // for all but arrivals
    } ends[] = {{-0.5, false}, {0, false}, {0.4, false}, {1, true}, {500, true}};
    for (const auto &track : tracks)
        for (const auto &end : ends) {
            SCOPED_TRACE(std::string(track.What) + ", last point " + std::to_string(end.Beyond) +
                         " ft beyond");
            TrackCase c(track.Type);
            TESSAM_Program &p = *c.prog.p;
            if (track.Turning)
                c.segments({{5000, 0}, {3000, 90}});
            else
                c.segments({{10000, 0}});
            c.build();
            const double total = c.w().track[static_cast<size_t>(c.w().ndist)].dist;
            TESSAM_FlightProfile &f = p.cs.flightProf[1];
            f.nSegments = 3;
            const float dist[3] = {0, 2000, static_cast<float>(total + end.Beyond)};
            const float speed[3] = {0, 160, 200};
            const char *ids[3] = {"A", "A", "B"};
            for (size_t j = 0; j < 3; ++j) {
                f.seg[j].dist = dist[j];
                f.seg[j].speed = speed[j];
                f.seg[j].alt = 500.0f * static_cast<float>(j);
                f.seg[j].noiseId = fixedWidth(ids[j], 10);
            }
            p.energy.nFlight = 2;
            p.energy.flight[1].id = fixedWidth("A", 10);
            p.energy.flight[2].id = fixedWidth("B", 10);
            FPRFSTOR(p, 1);
            if (end.Refused && track.Type != kArrival) {
                EXPECT_THROW(FLYPATH(p, 1, 1), TESSAM_Stop);
                EXPECT_NE(c.prog.text().find("Short flight track. The effective number of subflights is"),
                          std::string::npos)
                    << c.prog.text();
                continue;
            }
            ASSERT_NO_THROW(FLYPATH(p, 1, 1)) << c.prog.text();
            const TESSAM_FlightWork &w = c.w();
            EXPECT_NEAR(w.ms[static_cast<size_t>(w.ns)], total, 1e-6 * total) << "the path reaches the end";
            // A departure flies A up to the end; an arrival flies B from its far end in.
            EXPECT_EQ(w.segEnergy[static_cast<size_t>(w.ns - 1)], track.Type == kArrival ? 2 : 1);
            EXPECT_EQ(w.subLast[static_cast<size_t>(w.nSub)], w.ns);
        }
}

// The merged path's points are the ones the shared count gives, which the case editor's check
// holds a profile to: the start, the ground roll's thirds, the subflights' ends put into the
// track, the track's points and every arc in pieces of at most one radian, a profile point taking
// a place of its own only 100 ft or more from the points around it. The path is counted before it
// is merged: one of 300 points fills the table and runs, a longer one is refused with its whole
// count (a merge that stopped at 300 would refuse a path that fills the table).
TEST(FlightPath, MergesAsManyPointsAsTheSharedCountSays) {
    constexpr float kEnd = -1; // the last point at the track's end, in whole feet
    struct Case {
        const char *what;
        int type;
        const char *metric;
        int turns; // after a first straight of 2200 ft, radius 1000 ft
        float angle;
        std::vector<std::pair<float, const char *>> points; // distance, noise identifier
        int merged;
    } cases[] = {
        {"straight", kDeparture, "DNL", 0, 0, {{0, "A"}, {2000, "A"}, {kEnd, "A"}}, 2 + 2 + 1},
        {"straight arrival", kArrival, "DNL", 0, 0, {{0, "A"}, {2000, "A"}, {kEnd, "A"}}, 3},
        {"a point at the first segment's end",
         kDeparture,
         "DNL",
         1,
         90,
         {{0, "A"}, {2000, "A"}, {2200, "A"}, {kEnd, "A"}},
         5 + 2},
        {"points inside a turn cut it into pieces of their own",
         kDeparture,
         "DNL",
         1,
         90,
         {{0, "A"}, {2000, "A"}, {2500, "A"}, {2800, "A"}, {kEnd, "A"}},
         5 + 3},
        {"a point within 100 ft of a track point is that point",
         kDeparture,
         "DNL",
         1,
         90,
         {{0, "A"}, {2000, "A"}, {2290, "A"}, {kEnd, "A"}},
         5 + 2},
        {"an arc of just under one radian is one piece",
         kDeparture,
         "DNL",
         1,
         57.29578f,
         {{0, "A"}, {2000, "A"}, {kEnd, "A"}},
         5 + 1},
        {"one of just over one radian two",
         kDeparture,
         "DNL",
         1,
         57.3f,
         {{0, "A"}, {2000, "A"}, {kEnd, "A"}},
         5 + 2},
        {"a subflight's end cuts a turn",
         kDeparture,
         "DNL",
         1,
         180,
         {{0, "A"}, {2000, "A"}, {3300, "B"}, {kEnd, "B"}},
         5 + 2 + 3},
        {"the same in chords",
         kDeparture,
         "ALM",
         1,
         180,
         {{0, "A"}, {2000, "A"}, {3300, "B"}, {kEnd, "B"}},
         2 + 14 + 3},
        {"a left turn on an arrival",
         kArrival,
         "SEL",
         1,
         -180,
         {{0, "A"}, {2000, "A"}, {3300, "B"}, {kEnd, "B"}},
         3 + 2 + 3},
        {"42 circles", kDeparture, "DNL", 42, 360, {{0, "A"}, {2000, "A"}, {kEnd, "A"}}, 5 + 42 * 7},
        {"42 circles and a point: the table's size",
         kDeparture,
         "DNL",
         42,
         360,
         {{0, "A"}, {1800, "A"}, {2000, "A"}, {kEnd, "A"}},
         kMaxMergedPoints},
        {"43 circles", kDeparture, "DNL", 43, 360, {{0, "A"}, {2000, "A"}, {kEnd, "A"}}, 5 + 43 * 7},
        {"43 circles on an arrival",
         kArrival,
         "DNL",
         43,
         360,
         {{0, "A"}, {2000, "A"}, {kEnd, "A"}},
         3 + 43 * 7},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        TrackCase c(k.type, k.metric);
        TESSAM_Program &p = *c.prog.p;
        TESSAM_Track &t = p.cs.tracks[1];
        t.nSegments = 1 + k.turns;
        t.value[0] = k.turns > 0 ? 2200 : 10000;
        t.angle[0] = 0;
        for (size_t i = 1; i <= static_cast<size_t>(k.turns); ++i) {
            t.value[i] = 1000;
            t.angle[i] = k.angle;
        }
        c.build();
        const double total = c.w().track[static_cast<size_t>(c.w().ndist)].dist;
        TESSAM_FlightProfile &f = p.cs.flightProf[1];
        f.nSegments = static_cast<int>(k.points.size());
        for (size_t j = 0; j < k.points.size(); ++j) {
            const auto [dist, id] = k.points[j];
            f.seg[j].dist = dist == kEnd ? std::floor(static_cast<float>(total)) : dist;
            f.seg[j].speed = j == 0 ? 0 : 160;
            f.seg[j].alt = 100.0f * static_cast<float>(j);
            f.seg[j].noiseId = fixedWidth(id, 10);
        }
        p.energy.nFlight = 2;
        p.energy.flight[1].id = fixedWidth("A", 10);
        p.energy.flight[2].id = fixedWidth("B", 10);
        FPRFSTOR(p, 1);
        EXPECT_EQ(TESSAM_MergedPathPoints(p, 1, 1), k.merged);
        if (k.merged > kMaxMergedPoints) {
            EXPECT_THROW(FLYPATH(p, 1, 1), TESSAM_Stop);
            char said[80];
            std::snprintf(said, sizeof said, "No. of points in merged flight path is %3d; nmfp is maximum",
                          k.merged);
            EXPECT_NE(c.prog.text().find(said), std::string::npos) << c.prog.text();
            continue;
        }
        ASSERT_NO_THROW(FLYPATH(p, 1, 1)) << c.prog.text();
        EXPECT_EQ(c.w().ns, k.merged);
        // Along arcs the path is as long as the track (chords are shorter than their arcs).
        if (OPS_TrackLayout::TurnLayoutOf(fixedWidth(k.metric, 9)) == OPS_TurnLayout::Arcs) {
            EXPECT_NEAR(c.w().ms[static_cast<size_t>(c.w().ns)], total, 1e-6 * total)
                << "the path reaches the end";
        }
    }
}

TEST(TableLookup, InterpolationAndHolding) {
    const double d[4] = {0, 100, 200, 400};
    const double v[4] = {0, 1, 3, 7};
    EXPECT_DOUBLE_EQ(TABINTERP(50, d, v, 3), 1);
    EXPECT_DOUBLE_EQ(TABINTERP(150, d, v, 3), 2);
    EXPECT_DOUBLE_EQ(TABINTERP(300, d, v, 3), 5);
    EXPECT_DOUBLE_EQ(TABINTERP(900, d, v, 3), 7);
    EXPECT_DOUBLE_EQ(TABINTERP(5, d, v, 0), 0);
}

TEST(StandardDistances, LinearInEnergyAndExtrapolatedInLevel) {
    std::array<double, 22> t{};
    for (int j = 0; j < 22; ++j) // a level falling 2 dB per tenth decade
        t[static_cast<size_t>(j)] = std::pow(10.0, (100.0 - 2.0 * j) / 10.0);
    const auto at = [](int j) { return std::pow(10.0, (22.0 + j) / 10.0); };
    EXPECT_NEAR(TESSAM_StandardLookup(t, at(5)), t[4], 1e-6 * t[4]);
    EXPECT_NEAR(TESSAM_StandardLookup(t, 100), t[0], 1e-6 * t[0]); // below the first distance
    const double mid = TESSAM_StandardLookup(t, std::pow(10.0, 2.75));
    EXPECT_NEAR(mid, 0.5 * (t[4] + t[5]), 1e-6 * mid);
    // 30000 ft lies beyond the table: the level goes on falling 2 dB per tenth decade.
    const double far = TESSAM_StandardLookup(t, 30000);
    EXPECT_NEAR(10 * std::log10(far), 100 - 2 * 21 - 2 * (10 * std::log10(30000.0) - 44), 1e-9);
}

TEST(SegmentIntegrals, ReceptorUnderALongStraightSegment) {
    // 1000 ft under the middle of a 400000 ft segment: the share tends to 2/p^2.
    const TESSAM_LineResult r =
        SEGLINE(-200000, 0, 1000, 200000, 0, 1000, 400000, 400000.0 * 400000.0, 1, 1, 1, 0, 0, 0, 0, 0);
    EXPECT_NEAR(r.perpendicular, 1000, 1e-6);
    EXPECT_NEAR(r.share * 1000.0 * 1000.0, 2.0, 1e-4);
    EXPECT_NEAR(r.fx, 0, 1e-6);
    // Near an end the degenerate share applies.
    const TESSAM_LineResult near = SEGLINE(0, 0, 0, 1000, 0, 0, 1000, 1e6, 1, 1, 1, 0, 5, 0, 0, 0);
    EXPECT_DOUBLE_EQ(near.share, 0.02);
    EXPECT_DOUBLE_EQ(near.perpendicular, 12.7);
    // Exposure falls off with the perpendicular distance.
    double last = 1;
    for (double y : {500.0, 1000.0, 2000.0, 4000.0}) {
        const TESSAM_LineResult s = SEGLINE(-1e5, 0, 0, 1e5, 0, 0, 2e5, 4e10, 1, 1, 1, 0, 0, y, 0, 0);
        EXPECT_LT(s.share, last);
        EXPECT_NEAR(s.share * y * y, 2.0, 3e-3);
        last = s.share;
    }
}

TEST(SegmentIntegrals, DegenerateCasesTakeTheirOwnShareAndClosestPoint) {
    struct Case {
        const char *what;
        double x2, xr, yr;
        double share, perpendicular, fx;
    };
    // A segment from the origin along +X at ground level; the airfield at 0.
    const Case cases[] = {
        {"no length, receptor 5 ft away", 0, 3, 4, 0, 12.7, 0},
        {"no length, receptor 500 ft away", 0, 300, 400, 0, 500, 0},
        {"5 ft from the first end", 1000, 3, 4, 0.02, 12.7, 0},
        {"5 ft from the second end", 1000, 1003, 4, 0.02, 12.7, 1000},
        {"5 ft beside the middle", 1000, 500, 5, 0.02, 12.7, 500},
    };
    for (const Case &c : cases) {
        const TESSAM_LineResult r =
            SEGLINE(0, 0, 0, c.x2, 0, 0, c.x2, c.x2 * c.x2, 1, 1, 1, 0, c.xr, c.yr, 0, 0);
        EXPECT_DOUBLE_EQ(r.share, c.share) << c.what;
        EXPECT_DOUBLE_EQ(r.perpendicular, c.perpendicular) << c.what;
        EXPECT_DOUBLE_EQ(r.slant, c.perpendicular) << c.what;
        EXPECT_DOUBLE_EQ(r.fx, c.fx) << c.what;
        EXPECT_EQ(r.c1, 0) << c.what;
        EXPECT_EQ(r.c2, 0) << c.what;
    }
}

TEST(SegmentIntegrals, ReceptorFarOffTheEndOfALowSegmentTakesTheEndCorrection) {
    // A segment 100 ft up, the receptor 19 km beyond its second end: its share is reduced by
    // 1 - exp(-2 p / m) up to 500 ft above the airfield, by a part of that up to 2000 ft, and not
    // at all higher up (the airfield elevation moves the segment's height above it).
    const auto at = [](double elevation) {
        return SEGLINE(0, 0, 100, 1000, 0, 100, 1000, 1e6, 1, 1, 1, 0, 20000, 3000, 0, elevation);
    };
    const TESSAM_LineResult high = at(-5000), low = at(0), middle = at(-1000);
    EXPECT_DOUBLE_EQ(low.fx, 1000);
    EXPECT_DOUBLE_EQ(low.slant, std::sqrt(19000.0 * 19000 + 3000.0 * 3000 + 100.0 * 100));
    const double m = std::min(std::fabs(high.c1) * std::hypot(20000, 3000, 100),
                              std::fabs(high.c2) * std::hypot(19000, 3000, 100));
    const double full = (1 - std::exp(-2 * high.perpendicular / m)) * high.share;
    EXPECT_LT(full, 0.9 * high.share);
    EXPECT_NEAR(low.share, full, 1e-12 * full);
    EXPECT_NEAR(middle.share, full + (high.share - full) * 600 / 1500, 1e-12 * full);
}

TEST(SegmentIntegrals, TheEndCorrectionOfALineProducedBelowTheGroundTakesItsDepthAsAHeight) {
    // A climb from 1000 to 2500 ft above the airfield over 5000 ft, the receptor 6787 ft behind its
    // start: the closest point lies on the line produced backwards, 950 ft below the airfield.
    // That depth counts as a height, so the share is reduced by part of the full correction, the
    // same wherever the airfield lies; the whole case lifted with it gives the same share.
    const double x1 = 0, z1 = 1000, x2 = 5000, z2 = 2500, xr = -6787, yr = 3000, zr = 5;
    const double length2 = (x2 - x1) * (x2 - x1) + (z2 - z1) * (z2 - z1), length = std::sqrt(length2);
    const auto at = [&](double elevation, double lift) {
        return SEGLINE(x1, 0, z1 + lift, x2, 0, z2 + lift, length, length2, 1, 1, 1, 0, xr, yr, zr + lift,
                       elevation + lift);
    };
    // Without the correction: the same segment with the airfield far below it.
    const TESSAM_LineResult free = at(-5000, 0);
    const double d1 = std::sqrt((xr - x1) * (xr - x1) + yr * yr + (zr - z1) * (zr - z1));
    const double d2 = std::sqrt((xr - x2) * (xr - x2) + yr * yr + (zr - z2) * (zr - z2));
    const double t = (length2 + d1 * d1 - d2 * d2) / (2 * length2);
    const double depth = -(z1 + t * (z2 - z1));
    ASSERT_GT(depth, 500.0);
    ASSERT_LT(depth, z1);
    const double m = std::min(std::fabs(free.c1) * d1, std::fabs(free.c2) * d2);
    ASSERT_GT(m, 6000.0);
    const double full = (1 - std::exp(-2 * free.perpendicular / m)) * free.share;
    const double expected = full + (free.share - full) * (depth - 500) / 1500;
    // 1.40 dB below the share without the correction (the full correction would take 2.17 dB).
    EXPECT_NEAR(10 * std::log10(expected / free.share), -1.401, 0.001);
    for (const double lift : {0.0, 1.0, 984.0, 1804.0, -1411.0, 9843.0}) {
        const TESSAM_LineResult r = at(0, lift);
        EXPECT_NEAR(r.share, expected, 1e-9 * expected) << "lifted " << lift << " ft";
        EXPECT_NEAR(r.perpendicular, free.perpendicular, 1e-6) << "lifted " << lift << " ft";
    }
}

TEST(SegmentIntegrals, ArcAgreesWithManyShortStraightPieces) {
    // Arc pieces of up to one radian, high enough for the far-off-the-end correction not to apply.
    for (double theta : {0.8, 0.1, -0.4}) {
        for (double rx : {2000.0, 10000.0, -3000.0}) {
            const double radius = 3000, h = 0.3, z = 3000;
            double ex, ey, eh, cx, cy;
            TURNARC(0, 0, h, radius, theta, ex, ey, eh, cx, cy);
            const double arc = SEGARC(2 * radius, radius * radius, theta, 0, 0, 1, 1, 1, rx, 6000, 0,
                                      std::cos(h), std::sin(h), cx, cy, z)
                                   .share;
            double lines = 0, px = 0, py = 0, ph = h;
            for (int k = 0; k < 400; ++k) {
                double qx, qy, qh, qcx, qcy;
                TURNARC(px, py, ph, radius, theta / 400, qx, qy, qh, qcx, qcy);
                const double len = std::hypot(qx - px, qy - py), dir = std::atan2(qy - py, qx - px);
                lines += SEGLINE(px, py, z, qx, qy, z, len, len * len, 1, 1, std::cos(dir), std::sin(dir), rx,
                                 6000, 0, 0)
                             .share;
                px = qx;
                py = qy;
                ph = qh;
            }
            EXPECT_NEAR(arc / lines, 1.0, 0.01) << theta << " " << rx;
        }
    }
}

TEST(LateralAttenuation, OverheadNoneLowAnglesGroundToGroundRatio) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    p.energy.nFlight = 1;
    p.energy.flight[1].ag.fill(1e8);
    p.energy.flight[1].gg.fill(1e7);                     // ground-to-ground 10 dB lower
    EXPECT_DOUBLE_EQ(LATATTEN(p, 1, 1, 1000, 800), 1.0); // above 45 degrees
    EXPECT_NEAR(LATATTEN(p, 1, 1, 1000, 20), 0.1, 1e-9); // below 2 degrees
    const double mid = LATATTEN(p, 1, 1, 1000, 300);     // in between: blended
    EXPECT_GT(mid, 0.1);
    EXPECT_LT(mid, 1.0);
}

TEST(FlightEvent, LongLevelFlightGivesTheTableValueAtItsDistance) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    p.run.metric = fixedWidth("DNL", 9);
    p.metric.flight.normaliser = 1;
    p.energy.nFlight = 1;
    p.energy.flight[1].ag.fill(1e9);
    p.energy.flight[1].gg.fill(1e9);
    TESSAM_FlightWork &w = p.fw;
    w.ns = 2;
    w.nSub = 1;
    w.subLast[1] = 2;
    w.subEnergy[1] = 1;
    w.segEnergy[1] = 1;
    w.mx[1] = -400000;
    w.mx[2] = 400000;
    w.mz[1] = w.mz[2] = 1000;
    w.mweight[1] = w.mweight[2] = 1;
    w.mlength[2] = 800000;
    w.segL2[1] = 800000.0 * 800000.0;
    w.segCos[1] = 1;
    w.segSin[1] = 0;
    w.opsMultiplier = 1;
    const double v = FLTEVENT(p, 1, 1, 0, 0, 0);
    EXPECT_NEAR(v / 1e9, 1.0, 1e-3);
    EXPECT_NEAR(w.eventLevel(), 90.0, 1e-3);
    EXPECT_NEAR(w.closestSlant, 1000, 1e-6);
}

TEST(FlightEvent, EverySegmentsAttenuationAgreesWithLATATTEN) {
    // A climbing path of short straight segments; receptors under it, beside it and far off, so
    // that the elevation angles run from overhead to grazing and the distances beyond the table.
    for (const int type : {kCivilian, kBased}) {
        ProgramUnderTest t;
        TESSAM_Program &p = *t.p;
        p.run.metric = fixedWidth("DNL", 9);
        p.metric.flight.normaliser = 1;
        p.cs.airfield.elevation = 50;
        p.cs.flightProf[1].type = type;
        p.energy.nFlight = 2;
        for (int e = 1; e <= 2; ++e)
            for (size_t j = 0; j < 22; ++j) {
                p.energy.flight[static_cast<size_t>(e)].ag[j] = 1e10 / std::pow(1.3 + 0.1 * e, j);
                p.energy.flight[static_cast<size_t>(e)].gg[j] = 0.3e10 / std::pow(1.45 + 0.1 * e, j);
            }
        TESSAM_FlightWork &w = p.fw;
        w.ns = 9;
        w.nSub = 2;
        w.subLast[1] = 4;
        w.subLast[2] = 9;
        w.opsMultiplier = 1;
        for (int k = 1; k <= w.ns; ++k) {
            const size_t i = static_cast<size_t>(k);
            w.mx[i] = -8000 + 2000.0 * k;
            w.my[i] = 300.0 * k;
            w.mz[i] = 60 + 40.0 * k * k;
            w.mweight[i] = 1;
            w.ms[i] = 2000.0 * k;
            if (k > 1) {
                const double dx = w.mx[i] - w.mx[i - 1], dy = w.my[i] - w.my[i - 1];
                w.mlength[i] = std::hypot(dx, dy);
                w.segL2[i - 1] = w.mlength[i] * w.mlength[i];
                w.segCos[i - 1] = dx / w.mlength[i];
                w.segSin[i - 1] = dy / w.mlength[i];
                w.segEnergy[i - 1] = k % 2 + 1;
            }
        }
        int compared = 0, unattenuated = 0;
        for (const double xr : {-5000.0, 0.0, 3000.0, 40000.0})
            for (const double yr : {0.0, 900.0, -2500.0, 30000.0}) {
                FLTEVENT(p, 1, 1, xr, yr, 50);
                for (size_t b = 2; b <= static_cast<size_t>(w.ns); ++b) {
                    const double scalar = LATATTEN(p, 1, w.segEnergy[b - 1], w.evD[b][0], w.evAlt[b][0]);
                    EXPECT_NEAR(w.evFactor[b][0], scalar, 1e-14 * scalar)
                        << type << " " << xr << " " << yr << " " << b;
                    ++compared;
                    unattenuated += scalar == 1.0;
                    if (scalar == 1.0) {
                        EXPECT_EQ(w.evFactor[b][0], 1.0) << "no attenuation is exactly none";
                    }
                }
            }
        EXPECT_EQ(compared, 16 * 8);
        EXPECT_GT(unattenuated, 0) << type;
        EXPECT_LT(unattenuated, compared / 2) << type;
    }
}
