// Grid interpolation, profile sampling, the governing-point search and path classes, and the blend
// of soft- and hard-ground levels.

#include "Gunnery_Ground.h"
#include "Gunnery_PathLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace gunnery;

namespace {

// A grid of NI x NJ nodes at spacing 100 m from (X0, Y0) with values f(x, y).
template <class F> Grid makeGrid(int NI, int NJ, float X0, float Y0, F f) {
    Grid g;
    g.hdr = {NI, NJ, 100.0f, 100.0f, X0, Y0};
    g.values.resize(static_cast<size_t>(NI * NJ));
    for (int j = 1; j <= NJ; ++j) {
        for (int i = 1; i <= NI; ++i) {
            // at counts nodes from 1, so node (1, 1) lies at (X0, Y0).
            g.at(i, j) = f(X0 + (i - 1) * 100.0f, Y0 + (j - 1) * 100.0f);
        }
    }
    return g;
}

// The x * y term makes the surface bilinear rather than plane, which bilinear interpolation still
// reproduces up to rounding. The samples include the first corner node, the last one at (300, 700)
// and a spot inside the last cell.
TEST(GridInterp, ReproducesABilinearSurfaceInsideTheGrid) {
    const auto surface = [](float x, float y) { return 10.0f + 0.01f * x - 0.02f * y + 1.0e-5f * x * y; };
    const Grid g = makeGrid(6, 5, -200.0f, 300.0f, surface);
    GridInterpMemory memory;
    for (const Point2 p : {Point2{-200.0f, 300.0f}, Point2{-150.0f, 345.0f}, Point2{123.0f, 456.0f},
                           Point2{300.0f, 700.0f}, Point2{299.0f, 699.0f}}) {
        EXPECT_NEAR(GRIDINTERP(g, p.x, p.y, memory), surface(p.x, p.y), 1e-4f) << p.x << ", " << p.y;
    }
}

// Positions outside are moved to the nearest edge separately in x and y: (325, 50) is read at
// (200, 50), giving 200 + 500 = 700, and (5000, -900) at (200, 0), giving 200.
TEST(GridInterp, LastNodesKeepTheirOwnValuesAndTheEdgeContinuesOutside) {
    const Grid g = makeGrid(3, 3, 0.0f, 0.0f, [](float x, float y) { return x + 10.0f * y; });
    GridInterpMemory memory;
    EXPECT_FLOAT_EQ(GRIDINTERP(g, 200.0f, 200.0f, memory), 2200.0f); // the far corner node
    EXPECT_FLOAT_EQ(GRIDINTERP(g, 200.0f, 50.0f, memory), 700.0f);   // on the last column
    EXPECT_FLOAT_EQ(GRIDINTERP(g, 325.0f, 50.0f, memory), 700.0f);   // beyond it: the edge value
    EXPECT_FLOAT_EQ(GRIDINTERP(g, -50.0f, 150.0f, memory), 1500.0f); // before the first column
    EXPECT_FLOAT_EQ(GRIDINTERP(g, 5000.0f, -900.0f, memory), 200.0f);
}

// The remembered value lives in the memory object and not in the grid, so one memory shared by two
// grids carries 42 from the elevations into the holes. Results therefore depend on the order of
// the calls.
TEST(GridInterp, NoDataTakesThePreviousResultEvenFromAnotherGrid) {
    const Grid elevation = makeGrid(3, 3, 0.0f, 0.0f, [](float, float) { return 42.0f; });
    const Grid holes = makeGrid(3, 3, 0.0f, 0.0f, [](float, float) { return 1.0e20f; });
    GridInterpMemory memory;
    EXPECT_FLOAT_EQ(GRIDINTERP(holes, 50.0f, 50.0f, memory), 0.0f); // nothing valid yet
    EXPECT_FLOAT_EQ(GRIDINTERP(elevation, 50.0f, 50.0f, memory), 42.0f);
    EXPECT_FLOAT_EQ(GRIDINTERP(holes, 150.0f, 150.0f, memory), 42.0f);
}

TEST(GridInterp, SingleNodeAndNonFinitePositionsStayInsideTheArray) {
    Grid one;
    // A single node has no neighbour to interpolate towards, so the lookup must not read past the
    // one value.
    one.hdr = {1, 1, 100.0f, 100.0f, 0.0f, 0.0f};
    one.values = {7.0f};
    GridInterpMemory memory;
    EXPECT_FLOAT_EQ(GRIDINTERP(one, 30.0f, 60.0f, memory), 7.0f);
    const Grid g = makeGrid(3, 3, 0.0f, 0.0f, [](float, float) { return 5.0f; });
    // Converting so large a float to an integer index is undefined in C++, so the position has to
    // be limited before the conversion.
    EXPECT_FLOAT_EQ(GRIDINTERP(g, 1.0e30f, -1.0e30f, memory), 5.0f);
    EXPECT_FLOAT_EQ(GRIDINTERP(g, NAN, 0.0f, memory), 5.0f); // no-data: the remembered value
}

// The path is 500 m long, so five samples lie 125 m apart, each step moving 100 m in x and 75 m in
// y. Height therefore grows by 10 + 15 = 25 m a sample. In gnd the z member holds the flow
// resistivity, not a height.
TEST(ProfileSampling, DistancesAndValuesAlongThePath) {
    const Grid z = makeGrid(11, 11, 0.0f, 0.0f, [](float x, float y) { return 0.1f * x + 0.2f * y; });
    const Grid s = makeGrid(11, 11, 0.0f, 0.0f, [](float x, float) { return x < 500.0f ? 200.0f : 5000.0f; });
    ProfilePoint prof[5], gnd[5];
    GridInterpMemory memory;
    PROFSAMP(z, s, {0.0f, 0.0f}, {400.0f, 300.0f}, prof, gnd, 5, memory);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(prof[i].x, 125.0f * i);
        EXPECT_FLOAT_EQ(gnd[i].x, prof[i].x);
        EXPECT_NEAR(prof[i].z, 0.1f * 100.0f * i + 0.2f * 75.0f * i, 1e-3f);
    }
    EXPECT_FLOAT_EQ(gnd[0].z, 200.0f);
}

// Spaces the heights evenly from x = 0, so sample n, counted from 1, lies at (n - 1) * step.
std::vector<ProfilePoint> profile(std::initializer_list<float> heights, float step) {
    std::vector<ProfilePoint> p;
    float x = 0.0f;
    for (float z : heights) {
        p.push_back({x, z});
        x += step;
    }
    return p;
}

// IMAX and IMIN count from 1, and EMAX and EMIN are heights relative to the line between the
// raised ends. In the raised case the line is at 10 - 0.02 * 200 = 6 m under the 12 m peak, and
// the lowest value moves to the source end, where the ground is 10 m beneath the line.
TEST(LineOfSight, ExtremesAboveAndBelowTheRaisedChord) {
    const std::vector<ProfilePoint> p = profile({0, 5, 12, 3, -4, 0}, 100.0f);
    // Ends not raised: the line is z = 0.
    const LosExtremes level = LOSEXT(p.data(), 6, 0.0f, 0.0f);
    EXPECT_EQ(level.IMAX, 3);
    EXPECT_FLOAT_EQ(level.EMAX, 12.0f);
    EXPECT_EQ(level.IMIN, 5);
    EXPECT_FLOAT_EQ(level.EMIN, -4.0f);
    // Source end raised 10 m: the line runs from (0, 10) to (500, 0), 10 - 0.02 x.
    const LosExtremes raised = LOSEXT(p.data(), 6, 10.0f, 0.0f);
    EXPECT_EQ(raised.IMAX, 3);
    EXPECT_FLOAT_EQ(raised.EMAX, 12.0f - 6.0f);
    EXPECT_EQ(raised.IMIN, 1);
    EXPECT_FLOAT_EQ(raised.EMIN, -10.0f);
}

// With ends this close the 50 m hump is not searched for: the extremes are set to the two ends and
// EMAX to the source height. A profile of one sample gives both heights negated instead.
TEST(LineOfSight, ShortAndSinglePointProfiles) {
    const std::vector<ProfilePoint> shortPath = profile({0, 50, 0}, 4.0f); // ends 8 m apart
    const LosExtremes s = LOSEXT(shortPath.data(), 3, 2.0f, 1.5f);
    EXPECT_EQ(s.IMAX, 1);
    EXPECT_EQ(s.IMIN, 3);
    EXPECT_FLOAT_EQ(s.EMAX, 2.0f);
    const LosExtremes one = LOSEXT(shortPath.data(), 1, 2.0f, 1.5f);
    EXPECT_FLOAT_EQ(one.EMAX, -2.0f);
    EXPECT_FLOAT_EQ(one.EMIN, -1.5f);
}

// Samples 2 and 3 are equally high, so a later sample has to be strictly higher to take over.
TEST(LineOfSight, TiesKeepTheFirstIndex) {
    const std::vector<ProfilePoint> p = profile({0, 7, 7, 0}, 100.0f);
    EXPECT_EQ(LOSEXT(p.data(), 4, 0.0f, 0.0f).IMAX, 2);
}

// PATHLEV over a profile of N samples with uniform ground sigma everywhere.
struct PathRun {
    PathClass cls;
    std::vector<float> levels;
};

// Lays the path along the x axis, from 0 to the last sample's distance, and pairs each sample with
// its own resistivity. prof must not be empty, and sigma needs at least as many entries.
PathRun runPath(const std::vector<ProfilePoint> &prof, const std::vector<float> &sigma, float HS, float HR,
                const std::vector<float> &freq) {
    std::vector<ProfilePoint> gnd(prof.size());
    for (size_t i = 0; i < prof.size(); ++i) {
        gnd[i] = {prof[i].x, sigma[i]};
    }
    PathRun r;
    r.levels.assign(freq.size(), 0.0f);
    PathWork work;
    const float D = prof.back().x;
    r.cls = PATHLEV({0.0f, 0.0f}, {D, 0.0f}, prof.data(), static_cast<int>(prof.size()), gnd.data(),
                    static_cast<int>(gnd.size()), HS, HR, r.levels.data(), static_cast<int>(freq.size()),
                    freq.data(), work);
    return r;
}

// Swapping source and receiver heights must not change the class, and the level has to match
// FLATLEV over the same 900 m with the heights in the order given.
TEST(PathLevel, FlatTerrainIsFlatGroundForEitherHeightOrder) {
    std::vector<ProfilePoint> prof;
    for (int i = 0; i < 10; ++i) {
        prof.push_back({100.0f * i, 5.0f});
    }
    const std::vector<float> soft(10, 200.0f);
    const std::vector<float> freq = {125.0f, 1000.0f};
    for (const auto &[HS, HR] : {std::pair{300.0f, 1.5f}, std::pair{1.5f, 300.0f}}) {
        const PathRun r = runPath(prof, soft, HS, HR, freq);
        EXPECT_EQ(r.cls, PathClass::flat);
        for (size_t b = 0; b < freq.size(); ++b) {
            EXPECT_FLOAT_EQ(r.levels[b], FLATLEV(900.0f, HS, HR, 200.0f, freq[b]));
        }
    }
}

// The class depends on how the terrain lies against the sight line as well as on its shape. With a
// 3 m source the line stays at 3 m, 1 m over the low ridge, which still counts as a hill. With a
// 10 m source the line passes the middle at 6.5 m, 4.5 m clear, and the same ridge is flat.
TEST(PathLevel, ClassesOfTerrainShapes) {
    struct Case {
        const char *what;
        std::vector<float> z;
        float HS;
        PathClass expected;
    };
    const Case cases[] = {
        {"ridge", {0, 0, 10, 30, 10, 0, 0}, 10.0f, PathClass::hill},
        {"low ridge below the sight line", {0, 0, 1, 2, 1, 0, 0}, 3.0f, PathClass::hill},
        {"low ridge under a high source", {0, 0, 1, 2, 1, 0, 0}, 10.0f, PathClass::flat},
        {"trough", {30, 20, 10, 0, 10, 20, 30}, 10.0f, PathClass::valley},
        {"two ridges", {0, 20, 0, 0, 0, 25, 0}, 3.0f, PathClass::hill},
    };
    const std::vector<float> soft(7, 200.0f);
    for (const Case &c : cases) {
        std::vector<ProfilePoint> prof;
        for (size_t i = 0; i < c.z.size(); ++i) {
            prof.push_back({150.0f * static_cast<float>(i), c.z[i]});
        }
        const PathRun r = runPath(prof, soft, c.HS, 3.0f, {500.0f});
        EXPECT_EQ(r.cls, c.expected) << c.what;
        EXPECT_TRUE(std::isfinite(r.levels[0])) << c.what;
    }
}

// The samples end 8 m apart, so the 40 m spike in the middle does not make the path a hill.
TEST(PathLevel, EndsCloserThanTenMetresAreFlat) {
    std::vector<ProfilePoint> prof;
    for (int i = 0; i < 5; ++i) {
        prof.push_back({2.0f * i, i == 2 ? 40.0f : 0.0f});
    }
    EXPECT_EQ(runPath(prof, std::vector<float>(5, 200.0f), 10.0f, 1.5f, {500.0f}).cls, PathClass::flat);
}

// One class of ground needs no blend, so the level equals FLATLEV's with the averaged resistivity:
// (7 * 20000 + 40000) / 8 = 22500.
TEST(PathLevel, SingleGroundClassRunsOnlyItsOwnModel) {
    std::vector<ProfilePoint> prof;
    for (int i = 0; i < 8; ++i) {
        prof.push_back({100.0f * i, 0.0f});
    }
    const std::vector<float> freq = {250.0f};
    // All hard: the average of the hard samples.
    std::vector<float> hard(8, 20000.0f);
    hard[3] = 40000.0f;
    EXPECT_FLOAT_EQ(runPath(prof, hard, 50.0f, 1.5f, freq).levels[0],
                    FLATLEV(700.0f, 50.0f, 1.5f, 22500.0f, 250.0f));
    // All soft with zero resistivity: the default 200.
    EXPECT_FLOAT_EQ(runPath(prof, std::vector<float>(8, 0.0f), 50.0f, 1.5f, freq).levels[0],
                    FLATLEV(700.0f, 50.0f, 1.5f, 200.0f, 250.0f));
}

// The bounds are strict, so a result taken from one model alone fails. The soft samples are at
// 650, 700 and 750 m; moved into an end zone they would carry no weight and the level would be the
// hard one.
TEST(PathLevel, MixedGroundIsBlendedBetweenTheTwoLevels) {
    std::vector<ProfilePoint> prof;
    std::vector<float> sigma;
    for (int i = 0; i < 20; ++i) {
        prof.push_back({50.0f * i, 0.0f});
        // Both kinds of ground inside the weighted stretch, 650 to 900 m.
        sigma.push_back(i >= 13 && i <= 15 ? 200.0f : 50000.0f);
    }
    const float soft = FLATLEV(950.0f, 20.0f, 1.5f, 200.0f, 500.0f);
    const float hard = FLATLEV(950.0f, 20.0f, 1.5f, 50000.0f, 500.0f);
    const float mixed = runPath(prof, sigma, 20.0f, 1.5f, {500.0f}).levels[0];
    EXPECT_GT(mixed, std::min(soft, hard));
    EXPECT_LT(mixed, std::max(soft, hard));
}

TEST(GroundMix, WeightsByHeightAndGroundClassOutsideTheEndZones) {
    // Ten samples 0..900 m, source 30 m, receiver 1.5 m: d_s = 30*900/31.5 = 857.1 m.
    float dist[10];
    // Flag 0 is soft ground and 1 is hard; the last two arguments of GNDMIX are the levels for
    // soft and hard, in that order.
    int flag[10];
    for (int i = 0; i < 10; ++i) {
        dist[i] = 100.0f * i;
        flag[i] = (i >= 5) ? 1 : 0;
    }
    // Source zone: soft ground, 30 m > 3 m: (20*30/3 - 10)*30 = 5700 m, limited to 0.7 d_s = 600 m.
    // Receiver zone: hard ground, 30 * 1.5 = 45 m, limited to 0.7 (900 - d_s) = 30 m. So only the
    // samples at 600, 700 and 800 m count, all before d_s (receiver height) and all hard.
    const float level = GNDMIX(dist, flag, 10, 30.0f, 1.5f, -10.0f, 4.0f);
    EXPECT_FLOAT_EQ(level, 4.0f);
    // The same path with soft samples from 600 m on blends them at twice the hard weight.
    flag[6] = 0;
    // One soft sample weighs 1 and the two remaining hard ones 0.5 each, so the result is (-10 +
    // 4) / 2 = -3.
    EXPECT_FLOAT_EQ(GNDMIX(dist, flag, 10, 30.0f, 1.5f, -10.0f, 4.0f),
                    (1.0f * -10.0f + 2 * 0.5f * 4.0f) / 2.0f);
}

// A source height of 0 puts d_s at 0, so the source side of the path has no length to divide by or
// weight over. The expected blend counts the four samples: (-12 + 3) / 3 = -3.
TEST(GroundMix, SourceOnTheGroundStillGivesAFiniteBlend) {
    float dist[4] = {0.0f, 100.0f, 200.0f, 300.0f};
    int flag[4] = {0, 0, 1, 1};
    const float level = GNDMIX(dist, flag, 4, 0.0f, 1.5f, -6.0f, 3.0f);
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_FLOAT_EQ(level, (2 * -6.0f + 2 * 0.5f * 3.0f) / 3.0f);
}

} // namespace
