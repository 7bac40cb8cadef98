// Polygon utilities, the area mask, segment geometry and the dispersion probabilities.

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RIV_AreaMask.h"
#include "RIV_Io.h"
#include "RIV_Polygon.h"
#include "RIV_SegmentGeometry.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

const double SqX[] = {0, 10, 10, 0};
const double SqY[] = {0, 0, 10, 10};

TEST(PNPOLY, ClassifiesBySquareCrossingRule) {
    struct Case {
        double x, y;
        int want;
    } cases[] = {{5, 5, 1}, {15, 5, -1}, {10, 5, 1}, {5, 0, -1}, {-1, 5, -1}, {5, 11, -1}};
    for (const Case &c : cases) {
        int r = 99;
        PNPOLY(c.x, c.y, SqX, SqY, 4, r);
        EXPECT_EQ(r, c.want) << c.x << "," << c.y;
    }
    const double tx[] = {0, 10, 0}, ty[] = {0, 0, 10};
    int r = 99;
    PNPOLY(5, 5, tx, ty, 3, r);
    EXPECT_EQ(r, 0) << "point on the slanted edge";
}

TEST(PNPOLY, ClosedListGivesSameResults) {
    const double cx[] = {0, 10, 10, 0, 0}, cy[] = {0, 0, 10, 10, 0};
    for (double px : {-2.0, 3.0, 10.0, 12.0})
        for (double py : {-1.0, 4.0, 9.0}) {
            int a = 7, b = 7;
            PNPOLY(px, py, SqX, SqY, 4, a);
            PNPOLY(px, py, cx, cy, 5, b);
            EXPECT_EQ(a, b);
        }
}

TEST(POLYDIST, DistanceToBoundary) {
    double d;
    POLYDIST(SqX, SqY, 4, 5, 5, d);
    EXPECT_DOUBLE_EQ(d, 5);
    POLYDIST(SqX, SqY, 4, 15, 5, d);
    EXPECT_DOUBLE_EQ(d, 5);
    POLYDIST(SqX, SqY, 4, 15, 15, d);
    EXPECT_DOUBLE_EQ(d, std::sqrt(50.0));
    POLYDIST(SqX, SqY, 0, 1, 1, d);
    EXPECT_FLOAT_EQ(d, 3.4028235e38f);
}

// The distance is the smallest over every edge, the closing one included, of the distance to the
// edge's nearest point (its parameter clamped to the edge): compared bit for bit with that rule
// written out plainly, on polygons with repeated vertices, from points on vertices, on edges, on
// an edge's line beyond its ends, inside and far outside.
TEST(POLYDIST, EqualsTheSmallestDistanceToAnyEdgeBitForBit) {
    auto plain = [](const std::vector<double> &x, const std::vector<double> &y, double px, double py) {
        const int n = static_cast<int>(x.size());
        double dist = 3.4028235e38;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const double ex = x[j] - x[i], ey = y[j] - y[i], len2 = ex * ex + ey * ey;
            const double t =
                len2 > 0.0 ? std::clamp(((px - x[i]) * ex + (py - y[i]) * ey) / len2, 0.0, 1.0) : 0.0;
            const double qx = x[i] + t * ex - px, qy = y[i] + t * ey - py;
            dist = std::min(dist, std::sqrt(qx * qx + qy * qy));
        }
        return dist;
    };
    const std::vector<std::vector<double>> xs = {
        {0, 10, 10, 0}, {0.1, 7.3, 7.3, 3.3, 0.1}, {-5e4, 3e4, 2.2e4, -1.7e3, -5e4, 8e3}};
    const std::vector<std::vector<double>> ys = {
        {0, 0, 10, 10}, {0.2, 0.2, 9.9, 12.1, 0.2}, {-1e4, -2e4, 3.1e4, 4.4e4, -1e4, 1e3}};
    unsigned state = 12345;
    auto random = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    for (size_t k = 0; k < xs.size(); ++k) {
        const std::vector<double> &x = xs[k], &y = ys[k];
        const int n = static_cast<int>(x.size());
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            points.push_back({x[i], y[i]});
            points.push_back({0.5 * (x[i] + x[j]), 0.5 * (y[i] + y[j])});
            points.push_back({x[j] + 0.37 * (x[j] - x[i]), y[j] + 0.37 * (y[j] - y[i])});
        }
        for (int r = 0; r < 300; ++r)
            points.push_back(
                {(random() - 0.5) * 3 * std::fabs(x[1] - x[0]) + x[0], (random() - 0.5) * 3e4 * random()});
        for (const auto &[px, py] : points) {
            double d;
            POLYDIST(x.data(), y.data(), n, px, py, d);
            ASSERT_EQ(d, plain(x, y, px, py)) << "polygon " << k << " at " << px << ", " << py;
        }
    }
}

TEST(POLYLABEL, FallsBackWhenCentroidIsOutside) {
    double lx, ly;
    POLYLABEL(4, SqX, SqY, lx, ly);
    EXPECT_DOUBLE_EQ(lx, 5);
    EXPECT_DOUBLE_EQ(ly, 5);
    // A thin U: centroid and vertex mean both fall in the gap, so a vertex is taken.
    const double ux[] = {0, 30, 30, 29, 29, 1, 1, 0}, uy[] = {0, 0, 30, 30, 1, 1, 30, 30};
    POLYLABEL(8, ux, uy, lx, ly);
    int in = -1;
    PNPOLY(lx, ly, ux, uy, 8, in);
    EXPECT_NE(in, -1);
    // No area at all (two vertices): no division by zero, the result is a vertex or the mean.
    const double lnx[] = {0, 10}, lny[] = {0, 0};
    POLYLABEL(2, lnx, lny, lx, ly);
    EXPECT_TRUE(std::isfinite(lx) && std::isfinite(ly));
}

TEST(MASKDIST, RingSearch) {
    Mask m;
    m.nx = 7;
    m.ny = 7;
    m.v.assign(49, 0);
    double d;
    MASKDIST(m, 100.0, 4, 4, d);
    EXPECT_EQ(d, -1.0);
    m.v[(4 - 1) * 7 + (5 - 1)] = 255; // cell (5, 4), next to (4, 4)
    MASKDIST(m, 100.0, 4, 4, d);
    EXPECT_DOUBLE_EQ(d, 100.0);
    m.v.assign(49, 0);
    m.v[(5 - 1) * 7 + (5 - 1)] = 255; // diagonal
    MASKDIST(m, 100.0, 4, 4, d);
    EXPECT_DOUBLE_EQ(d, 100.0 * std::sqrt(2.0));
}

TEST(MOAMASK, LowerLeftSquareMarksRowsAndColumnsOneToFive) {
    rivvel::Run run = test::MakeRun(10, 10, 18000);
    test::AddArea(run, {0, 9000, 9000, 0}, {0, 0, 9000, 9000}, 0, 18000);
    MoaSet set;
    set.areaNames = {run.areas[0].name};
    set.areaNums = {1};
    run.moaSets.push_back(set);
    offbitmap::Kit kit;
    kit.Start();
    Mask mask;
    std::vector<int32_t> scratch;
    int nx = 0, ny = 0;
    MOAMASK(run, kit, mask, nx, ny, 1, 1000.0, scratch);
    EXPECT_EQ(nx, 10);
    EXPECT_EQ(ny, 10);
    for (int j = 1; j <= 10; ++j)
        for (int i = 1; i <= 10; ++i)
            EXPECT_EQ(mask.at(i, j), (i <= 5 && j <= 5) ? 255 : 0) << i << "," << j;
}

TEST(MOAMASK, BandsAndAvoidanceHoles) {
    rivvel::Run run = test::MakeRun(10, 10, 18000);
    test::AddArea(run, {0, 18000, 18000, 0}, {0, 0, 18000, 18000}, 500, 5000);
    test::AddArea(run, {0, 9000, 9000, 0}, {0, 0, 9000, 9000}, 0, 18000); // overlaps the first
    MoaSet set;
    set.areaNames = std::vector<std::string>{run.areas[0].name, run.areas[1].name};
    set.areaNums = {1, 2};
    run.moaSets.push_back(set);
    AvoidanceArea av;
    av.x = 17100;
    av.y = 17100;
    av.radius = 1000;
    av.ceiling = 3000;
    run.avoidance.push_back(av);
    offbitmap::Kit kit;
    kit.Start();
    Mask mask;
    std::vector<int32_t> scratch;
    int nx, ny;
    auto count = [&]() {
        int n = 0;
        for (int32_t v : mask.v) {
            EXPECT_TRUE(v == 0 || v == 255);
            n += v == 255;
        }
        return n;
    };
    MOAMASK(run, kit, mask, nx, ny, 1, 500.0, scratch); // the floor of area 1 is included
    EXPECT_EQ(count(), 99) << "union marked once, the disc clears the top-right cell";
    EXPECT_EQ(mask.at(10, 10), 0);
    MOAMASK(run, kit, mask, nx, ny, 1, 3000.0, scratch); // disc ceiling equal to the altitude: no hole
    EXPECT_EQ(count(), 100);
    MOAMASK(run, kit, mask, nx, ny, 1, 6000.0, scratch); // above area 1: only area 2
    EXPECT_EQ(count(), 25);

    // The layers say what each mask above was drawn from; the stage draws a mask again only when
    // they change, so two altitudes with the same layers must give the same mask.
    using Layers = std::vector<char>;
    EXPECT_EQ(MaskLayers(run, 1, 500.0), (Layers{1, 1, 1}));
    EXPECT_EQ(MaskLayers(run, 1, 3000.0), (Layers{1, 1, 0}));
    EXPECT_EQ(MaskLayers(run, 1, 6000.0), (Layers{0, 1, 0}));
    EXPECT_EQ(MaskLayers(run, 1, 5000.0), MaskLayers(run, 1, 3000.0)) << "the ceiling is in the band";
    EXPECT_EQ(MaskLayers(run, 1, 2999.0), MaskLayers(run, 1, 500.0));
    MOAMASK(run, kit, mask, nx, ny, 1, 500.0, scratch);
    const std::vector<int32_t> at500 = mask.v;
    MOAMASK(run, kit, mask, nx, ny, 1, 2999.0, scratch);
    EXPECT_EQ(mask.v, at500);
}

TEST(MOAMASK, KitFailureStopsTheRun) {
    rivvel::Run run = test::MakeRun(10, 10, 18000);
    test::AddArea(run, {0, 9000, 9000, 0}, {0, 0, 9000, 9000}, 0, 18000);
    MoaSet set;
    set.areaNums = {1};
    set.areaNames = {run.areas[0].name};
    run.moaSets.push_back(set);
    offbitmap::Kit kit; // never started: the bitmap cannot be created
    Mask mask;
    std::vector<int32_t> scratch;
    int nx, ny;
    EXPECT_THROW(MOAMASK(run, kit, mask, nx, ny, 1, 1000.0, scratch), Stop);
}

TEST(SEGBOX, DueEastCorners) {
    ReceiverGrid rg;
    rg.nx = 100;
    rg.ny = 100;
    rg.dx = rg.dy = 100;
    SegmentBox box;
    SEGBOX(1000, 2000, 5000, 2000, 500, rg, box);
    EXPECT_NEAR(box.cx[0], 500, 1e-6);
    EXPECT_NEAR(box.cy[0], 1500, 1e-6);
    EXPECT_NEAR(box.cx[1], 500, 1e-6);
    EXPECT_NEAR(box.cy[1], 2500, 1e-6);
    EXPECT_NEAR(box.cx[2], 5500, 1e-6);
    EXPECT_NEAR(box.cy[2], 2500, 1e-6);
    EXPECT_NEAR(box.cx[3], 5500, 1e-6);
    EXPECT_NEAR(box.cy[3], 1500, 1e-6);
    EXPECT_EQ(box.ilo, 6);
    EXPECT_EQ(box.ihi, 56);
    EXPECT_EQ(box.jlo, 16);
    EXPECT_EQ(box.jhi, 26);
    EXPECT_TRUE(INSIDEBOX(5, box.cx.data(), box.cy.data(), 3000, 2000, "CLOCKWISE"));
    EXPECT_FALSE(INSIDEBOX(5, box.cx.data(), box.cy.data(), 3000, 2600, "CLOCKWISE"));
    EXPECT_FALSE(INSIDEBOX(5, box.cx.data(), box.cy.data(), 6000, 2000, "CLOCKWISE"));
}

TEST(GAUSSFRAC, SimpsonOverTheCutDistribution) {
    // -2.49..2.5 standard deviations: nearly the whole distribution.
    EXPECT_NEAR(GAUSSFRAC(-249, 250, 100), 0.98740, 2e-4);
    EXPECT_DOUBLE_EQ(GAUSSFRAC(-249, 250, 50), GAUSSFRAC(-249, 250, 100));
    EXPECT_EQ(GAUSSFRAC(350, 400, 100), 0.0);
    EXPECT_GT(GAUSSFRAC(290, 350, 100), 0.0);
    EXPECT_NEAR(GAUSSFRAC(0, 100000, 1000), 0.5, 1e-3);
}

TEST(GAUSSFRAC, HalfWidthsBeyondAnyGeometryGiveTheWholeTailAtOnce) {
    // The half-width a far-too-low cutoff gives: the rule would need a step count past the int
    // range; what lies beyond 40 standard deviations is exactly zero in doubles.
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double A, B, Fraction;
    } cases[] = {
        {0, 1e12, 0.5},       {0, 1e300, 0.5}, {0, inf, 0.5},
        {-1e300, 1e300, 1.0}, {-inf, 0, 0.5},  {1e12, inf, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(GAUSSFRAC(c.A, c.B, 100), c.Fraction, 1e-4) << c.A << ".." << c.B;
    // Just inside the widest interval the rule still runs over the whole of it.
    EXPECT_NEAR(GAUSSFRAC(0, 999999, 100), GAUSSFRAC(0, 4000, 100), 1e-12);
}

TEST(PROFINTERP, ExactAtNodesAndBeyondTheProfile) {
    std::array<double, 201> P;
    for (int k = 0; k < 201; ++k)
        P[k] = 3.0 * k + 7.0;
    int k;
    double u;
    ASSERT_TRUE(ProfileIndex(1000.0, k, u));
    EXPECT_EQ(k, 3);
    EXPECT_DOUBLE_EQ(PROFINTERP(P, 201, k, u), P[2]);
    ASSERT_TRUE(ProfileIndex(1250.0, k, u));
    EXPECT_NEAR(PROFINTERP(P, 201, k, u), 7.0 + 3.0 * 2.5, 1e-9);
    ASSERT_TRUE(ProfileIndex(100000.0, k, u));
    EXPECT_NEAR(PROFINTERP(P, 201, k, u), P[200], 1e-9);
    EXPECT_FALSE(ProfileIndex(100251.0, k, u));
}

TEST(DispersionBins, OddAndLimited) {
    EXPECT_EQ(DispersionBins(100, true), 41);
    EXPECT_EQ(DispersionBins(250, true), 43);
    EXPECT_EQ(DispersionBins(125, true), 43); // 42 raised to odd
    EXPECT_EQ(DispersionBins(40000, true), 201);
    EXPECT_EQ(DispersionBins(40000, false), 361);
}

} // namespace
} // namespace rivvel
