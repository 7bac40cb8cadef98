// The track stage's per-segment tables and contributor lines, and the distributed-route decision.

#include <gtest/gtest.h>

#include <cmath>

#include "RIV_Io.h"
#include "RIV_LevelTables.h"
#include "RIV_TrackNoise.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

using test::Name;

// Two straight tracks of one segment and a mission flying 1000-2000 ft above a floor of 0.
rivvel::Run TrackRun(double halfWidth) {
    rivvel::Run run = test::MakeRun(21, 21, 40000);
    run.opt.noGrid = true; // the segment tables are filled without computing receivers
    test::AddMission(run);
    for (const char *n : {"T1", "T2"}) {
        Track t;
        t.name = Name(n);
        // Both tracks lie on one centreline, y = 20000 from x = 0 to 30000, so only their names
        // and their places in the table tell them apart.
        t.x = {0, 30000};
        t.y = {20000, 20000};
        // The route's full width is twice this value: 4000 gives a route 8000 ft wide.
        t.left = {halfWidth, halfWidth};
        t.right = {halfWidth, halfWidth};
        t.floor = {0, 0};
        t.flag = {"LW", "LW"};
        run.tracks.push_back(t);
    }
    return run;
}

// Pairs each track with mission M and takes day[k] as its only nonzero count, so day needs at
// least as many values as there are tracks.
MtrSet Set(std::vector<std::string> tracks, std::vector<double> day) {
    MtrSet s;
    s.name = "SET";
    s.trackNames = tracks;
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        s.missionNames.push_back(Name("M"));
        s.day.push_back(day[k]);
        s.evening.push_back(0);
        s.night.push_back(0);
    }
    return s;
}

TEST(TRKMAP, LmaxSegmentLevelIsTheCentrelineMaximumAndZeroCountsEndTheSet) {
    rivvel::Run run = TrackRun(4000); // distributed: the maximum-level routine
    run.opt.lmax = true;
    // T1's zero count ends this set before T2 is reached. The level checked for T1 comes from the
    // second set, which shows that the later set is still worked through.
    run.mtrSets.push_back(Set({Name("T1"), Name("T2")}, {0.0, 5.0}));
    run.mtrSets.push_back(Set({Name("T1")}, {5.0}));
    LevelGrid grid;
    grid.nx = grid.ny = 21;
    grid.v.assign(441, 0.0f);
    TRKMAP(run, grid, 0);
    double Lmax;
    SLANTLEV(run.datasets[0], 1000.0, Lmax, 160.0, ModeMaximum);
    // Segment levels are whole hundredths of a decibel: 80 dB gives 1000 * log10(10^8) = 8000.
    EXPECT_EQ(run.SegLevel(1, 1), Nint(1000.0 * std::log10(std::pow(10.0, Lmax / 10.0))));
    EXPECT_EQ(run.SegLevel(2, 1), 0) << "the entry after a zero-count entry is not computed";
}

TEST(TRKMAP, EnergySumStartsFromOneUnit) {
    rivvel::Run run = TrackRun(1000);
    run.opt.sel = true; // time weight 1
    run.mtrSets.push_back(Set({Name("T1")}, {5.0}));
    run.mtrSets.push_back(Set({Name("T1")}, {5.0}));
    LevelGrid grid;
    grid.nx = grid.ny = 21;
    grid.v.assign(441, 0.0f);
    TRKMAP(run, grid, 0);
    // The effective altitude of a 1000-2000 ft band; both entries add the same centreline energy E.
    int once = run.SegLevel(1, 1);
    rivvel::Run single = TrackRun(1000);
    single.opt.sel = true;
    single.mtrSets.push_back(Set({Name("T1")}, {5.0}));
    TRKMAP(single, grid, 0);
    // Undoes level = 1000 * log10(1 + E) to recover one entry's energy. With E = 9 a single entry
    // gives 1000 and two give 1000 * log10(19), about 1279; counting the starting unit twice would
    // give 1301. The tolerance of 1 is for levels stored as integers.
    double E = std::pow(10.0, single.SegLevel(1, 1) / 1000.0) - 1.0;
    EXPECT_NEAR(once, 1000.0 * std::log10(1.0 + 2.0 * E), 1.0);
}

TEST(TRKMAP, PointPassListsEveryEntryWithZeroWithoutReceivers) {
    rivvel::Run run = TrackRun(1000);
    // P is level with the segment's midpoint and 1000 ft from the centreline, just on the edge of
    // the route.
    run.points.push_back({Name("P"), 15000, 21000});
    run.mtrSets.push_back(Set({Name("T1"), Name("T2")}, {5.0, 5.0}));
    LevelGrid point;
    point.nx = point.ny = 1;
    point.v.assign(1, 0.0f);
    TRKMAP(run, point, 1);
    ASSERT_EQ(run.contributors.size(), 2u);
    EXPECT_EQ(run.contributors[0].airspace, Name("T1"));
    EXPECT_EQ(run.contributors[0].aircraft, Pad("RV-20", 10));
    EXPECT_EQ(run.contributors[0].level, 0.0);

    run.opt.noGrid = false;
    // Emptied so that the two lines counted below are those of the second pass alone.
    run.contributors.clear();
    TRKMAP(run, point, 1);
    ASSERT_EQ(run.contributors.size(), 2u);
    EXPECT_GT(run.contributors[0].level, 35.0) << "the point lies 1000 ft beside the route";
}

TEST(TRKMAP, MissingMissionOrTrackStops) {
    rivvel::Run run = TrackRun(1000);
    run.mtrSets.push_back(Set({Name("NO SUCH TRACK")}, {5.0}));
    LevelGrid grid;
    grid.nx = grid.ny = 21;
    grid.v.assign(441, 0.0f);
    EXPECT_THROW(TRKMAP(run, grid, 0), Stop);
    // A fresh run, because the first still holds the set with the unknown track and would stop on
    // that again. Here the track exists and only the mission is unknown.
    rivvel::Run run2 = TrackRun(1000);
    MtrSet s = Set({Name("T1")}, {5.0});
    s.missionNames[0] = Name("NOBODY");
    run2.mtrSets.push_back(s);
    EXPECT_THROW(TRKMAP(run2, grid, 0), Stop);
}

TEST(TRKMAP, RouteOf6076FeetIsDistributed) {
    // A distributed segment counts its events with the wider standard deviation: more events.
    auto events = [](double halfWidth) {
        rivvel::Run run = TrackRun(halfWidth);
        run.mtrSets.push_back(Set({Name("T1")}, {5.0}));
        LevelGrid grid;
        grid.nx = grid.ny = 21;
        grid.v.assign(441, 0.0f);
        TRKMAP(run, grid, 0);
        return run.SegEvents(1, 1);
    };
    // Exact equality holds because the width does not enter the count below the limit. The two
    // half widths, 3037.5 and 3038, put the switch above 6075 ft and no higher than 6076 ft.
    EXPECT_EQ(events(3037.5), events(1000.0)) << "6075 ft wide: not distributed";
    EXPECT_NE(events(3038.0), events(1000.0)) << "6076 ft wide: distributed";
}

} // namespace
} // namespace rivvel
