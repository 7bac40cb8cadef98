// The operating-area stage on a small case of its own: two operation sets over one area with an
// avoidance disc whose ceiling lies inside the missions' second height band, so that a band flies
// over two masks and the second set starts from the first set's masks. The grid, the sets' peaks and
// the places' values are pinned to the bit, for the summed metrics and for the peak metric, and are
// the same on any number of threads (the grid's rows split unevenly among them).

#include <gtest/gtest.h>

#include <cmath>

#include "RIV_AreaNoise.h"
#include "RIV_State.h"
#include "RouteTestSupport.h"
#include "offbitmap.h"

namespace rivvel {
namespace {

MoaSet Set(const std::string &name, double day, double night) {
    MoaSet set;
    set.name = name;
    set.areaNames = {"TEST MOA"};
    set.areaNums = {1};
    set.pct = {100};
    set.missionNames = {"TEST MISSION"};
    set.missionNums = {1};
    set.day = {day};
    set.evening = {0};
    set.night = {night};
    set.timeSec = {1800};
    return set;
}

// 67 x 67 cells over 100000 ft (enough to be shared among threads): 67 rows do not share evenly
// among 2, 3 or 8 threads.
Run Case(bool lmax, int threads) {
    Run run;
    CaseValues &cv = run.cv;
    cv.nx = cv.ny = 67;
    cv.leftX = cv.lowerY = 0.0;
    cv.rightX = cv.upperY = 100000.0;
    cv.dx = cv.dy = cv.spacing = 100000.0 / (cv.nx - 1);
    cv.flyingDays = 20;
    cv.cutoff = 65.0;
    run.opt.lmax = lmax;
    run.opt.ldn = !lmax;
    run.threads = threads;
    run.datasets.push_back(test::MakeDataset());
    Mission m;
    m.name = "TEST MISSION";
    m.airspeed = 450;
    m.standoff = 3000;
    m.dataset = 1;
    m.lo = {500, 2000};
    m.hi = {2000, 5000};
    m.loFt = {500, 2000};
    m.hiFt = {2000, 5000};
    m.util = {60, 40};
    run.missions.push_back(m);
    OperatingArea a;
    a.name = "TEST MOA";
    a.vertexCount = 5;
    a.x = {20000, 80000, 80000, 50000, 20000, 20000};
    a.y = {20000, 20000, 70000, 85000, 70000, 20000};
    a.floor = 500;
    a.ceiling = 18000;
    a.area = 60000.0 * 50000.0 + 0.5 * 60000.0 * 15000.0;
    a.perimeter = 60000 + 50000 + 2 * std::hypot(30000.0, 15000.0) + 50000;
    run.areas.push_back(a);
    run.areaResults.emplace_back();
    AvoidanceArea av;
    av.x = 50000;
    av.y = 45000;
    av.radius = 9000;
    av.ceiling = 3000;
    run.avoidance.push_back(av);
    PlaceResult place;
    place.x = av.x;
    place.y = av.y;
    run.avoidResults.push_back(place);
    place.x = 30000;
    place.y = 60000;
    run.pointResults.push_back(place);
    run.moaSets.push_back(Set("FIRST SET", 50, 2));
    run.moaSets.push_back(Set("SECOND SET", 10, 30));
    return run;
}

struct Outcome {
    LevelGrid grid;
    double levelSum = 0.0; // the grid's levels added in cell order
    double setPeaks = 0.0, areaEnergy = 0.0, placeEvents = 0.0, avoidEvents = 0.0;
    double placeSet1 = 0.0, placeSet2 = 0.0, avoidSet = 0.0;
};

Outcome Compute(bool lmax, int threads) {
    Run run = Case(lmax, threads);
    offbitmap::Kit kit;
    kit.Start();
    Outcome o;
    MOAMAP(run, kit, o.grid);
    for (float v : o.grid.v)
        o.levelSum += v;
    o.setPeaks = run.areaResults[0].setLevelEnergy;
    o.areaEnergy = run.areas[0].energy;
    o.placeEvents = run.pointResults[0].events;
    o.avoidEvents = run.avoidResults[0].events;
    o.placeSet1 = run.pointResults[0].set[1];
    o.placeSet2 = run.pointResults[0].set[2];
    o.avoidSet = run.avoidResults[0].set[1];
    return o;
}

bool Same(const Outcome &a, const Outcome &b) {
    return a.grid.v == b.grid.v && a.setPeaks == b.setPeaks && a.areaEnergy == b.areaEnergy &&
           a.placeEvents == b.placeEvents && a.avoidEvents == b.avoidEvents && a.placeSet1 == b.placeSet1 &&
           a.placeSet2 == b.placeSet2 && a.avoidSet == b.avoidSet;
}

TEST(MOAMAP, GridSetsAndPlacesPinnedAndTheSameOnAnyNumberOfThreads) {
    struct Case {
        const char *metric;
        bool lmax;
        double levelSum, setPeaks, areaEnergy, placeEvents, avoidEvents, placeSet1, placeSet2, avoidSet;
        float corner, hole, inside; // cells (1, 1), (34, 30) in the disc, (21, 41) in the area
    } cases[] = {
        {"day-night sums", false, 0x1.8b96447fep+17, 0x1.ba671f339daeep+19, 0x1.ba85c8c6a48bcp+19,
         0x1.4cf486438db34p+12, 0x1.863ca8eda06eep+12, 0x1.415c9ac0f2978p+17, 0x1.63cb190c7a4c6p+19,
         0x1.85f3de0fe0a01p+5, 0x1.18p+5f, 0x1.862c98p+5f, 0x1.dc20cep+5f},
        {"peak", true, 0x1.4d124239dp+18, 0x1.cc4f5b916cf3ap+31, 0x1.cc508e452782p+31, 0x1.2afe1038fb3aap+11,
         0x1.a378a29b9c2d7p+10, 0x1.cbeb39ac2a207p+31, 0x1.cbeb39ac2a207p+31, 0x1.4f9b5a139019dp+6,
         0x1.9623ccp+5f, 0x1.438fb6p+6f, 0x1.7f7526p+6f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        const Outcome one = Compute(c.lmax, 1);
        ASSERT_EQ(one.grid.v.size(), 67u * 67u);
        EXPECT_EQ(one.levelSum, c.levelSum);
        EXPECT_EQ(one.setPeaks, c.setPeaks);
        EXPECT_EQ(one.areaEnergy, c.areaEnergy);
        EXPECT_EQ(one.placeEvents, c.placeEvents);
        EXPECT_EQ(one.avoidEvents, c.avoidEvents);
        EXPECT_EQ(one.placeSet1, c.placeSet1);
        EXPECT_EQ(one.placeSet2, c.placeSet2);
        EXPECT_EQ(one.avoidSet, c.avoidSet);
        EXPECT_EQ(one.grid.v[0], c.corner);
        EXPECT_EQ(one.grid.v[29 * 67 + 33], c.hole);
        EXPECT_EQ(one.grid.v[40 * 67 + 20], c.inside);
        for (int threads : {2, 3, 8})
            EXPECT_TRUE(Same(Compute(c.lmax, threads), one)) << threads << " threads";
    }
}

} // namespace
} // namespace rivvel
