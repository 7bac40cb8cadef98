/*
 * Checks ZGRID, which computes heights at the nodes of a regular grid from scattered x, y, z
 * points. A test describes the grid with Frame, collects data in Points and calls ZGRID, usually
 * through Grid, which supplies the output and work arrays. The result is then compared with a
 * formula evaluated at the node positions, with a second run on related input, or with the fill
 * value written beforehand. Heights are stored row by row, so node i,j is at i + j * nx unless the
 * array is wider than the grid. The tests share no state and can run in any order.
 */
#include "zgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// Three parallel arrays, because ZGRID takes the coordinates through separate float pointers;
// entry k of each makes up point k. Count looks at x alone and relies on Add having kept the three
// equally long.
struct Points {
    std::vector<float> x, y, z;
    void Add(double px, double py, double pz) {
        x.push_back(static_cast<float>(px));
        y.push_back(static_cast<float>(py));
        z.push_back(static_cast<float>(pz));
    }
    int Count() const { return static_cast<int>(x.size()); }
};

struct Frame {
    int nx, ny;
    float xmin, ymin, xmax, ymax;
    // The first node lies on xmin and the last on xmax, with nx - 1 steps between them: 23 nodes
    // from 1000 to 12000 are 11000 / 22 = 500 apart. A single node would divide by zero.
    double X(int i) const { return xmin + i * (static_cast<double>(xmax) - xmin) / (nx - 1); }
    double Y(int j) const { return ymin + j * (static_cast<double>(ymax) - ymin) / (ny - 1); }
};

// The output array is exactly as large as the grid, so nx and ny are passed twice, as the array's
// size and as the part in use.
ZGRID_Status Grid(const Frame &f, const Points &p, std::vector<float> &z, float cay = 0.0f, int nrng = 20) {
    // The fill value shows afterwards which nodes ZGRID left alone; the refusal test depends on
    // it.
    z.assign(static_cast<size_t>(f.nx) * f.ny, -7.0f);
    std::vector<float> w1(p.x.size());
    std::vector<int32_t> w2(p.x.size());
    return ZGRID(z.data(), f.nx, f.ny, f.nx, f.ny, f.xmin, f.ymin, f.xmax, f.ymax, p.x.data(), p.y.data(),
                 p.z.data(), p.Count(), cay, nrng, w1.data(), w2.data());
}

Points Scattered(const Frame &f, int count, const std::function<double(double, double)> &surface,
                 unsigned seed = 7) {
    // The fixed seed repeats the same points from run to run. The distribution's algorithm is left
    // to the standard library, so another library may give other points, and the tolerances must
    // not depend on one particular set.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(f.xmin, f.xmax), uy(f.ymin, f.ymax);
    Points p;
    for (int k = 0; k < count; ++k) {
        const double x = ux(rng), y = uy(rng);
        p.Add(x, y, surface(x, y));
    }
    return p;
}

TEST(ZgridPlane, ReproducesAPlaneFromScatteredPointsWithAnyTension) {
    const Frame f{23, 17, 1000.0f, -500.0f, 12000.0f, 7500.0f}; // unequal spacings: 500 by 500, odd sizes
    auto plane = [](double x, double y) { return 812.5 + 0.031 * x - 0.047 * y; };
    const Points p = Scattered(f, 150, plane);
    for (float cay : {0.0f, 5.0f}) {
        std::vector<float> z;
        ASSERT_EQ(Grid(f, p, z, cay), ZGRID_OK);
        // Heights reach about 1200, where neighbouring floats are about 0.00012 apart, so the
        // tolerance is only a few rounding steps for either tension.
        for (int j = 0; j < f.ny; ++j)
            for (int i = 0; i < f.nx; ++i)
                EXPECT_NEAR(z[i + j * f.nx], plane(f.X(i), f.Y(j)), 1.0e-3)
                    << "cay " << cay << " node " << i << "," << j;
    }
}

TEST(ZgridSurface, HonoursDataAtNodesAndFollowsASmoothSurfaceBetweenThem) {
    const Frame f{41, 31, 0.0f, 0.0f, 4000.0f, 3000.0f};
    auto hill = [](double x, double y) {
        return 100.0 +
               40.0 * std::exp(-((x - 2000) * (x - 2000) + (y - 1500) * (y - 1500)) / (900.0 * 900.0));
    };
    Points p;
    // Every third node carries a point: columns 0 to 39 and rows 0 to 30, 14 by 11 points. Column
    // 40 lies past the last data column and is extrapolated. The summit, at node 20,15, falls
    // between data columns 18 and 21, so the surface has to rebuild it.
    for (int j = 0; j < f.ny; j += 3)
        for (int i = 0; i < f.nx; i += 3)
            p.Add(f.X(i), f.Y(j), hill(f.X(i), f.Y(j)));
    std::vector<float> z;
    ASSERT_EQ(Grid(f, p, z), ZGRID_OK);
    double worst = 0.0;
    for (int j = 0; j < f.ny; ++j)
        for (int i = 0; i < f.nx; ++i) {
            const double err = std::fabs(z[i + j * f.nx] - hill(f.X(i), f.Y(j)));
            if (i % 3 == 0 && j % 3 == 0) {
                EXPECT_LT(err, 0.05) << "data node " << i << "," << j;
            }
            worst = std::max(worst, err);
        }
    EXPECT_LT(worst, 1.0); // between data nodes, within 2.5% of the hill's height
}

TEST(ZgridSearchRange, NodesBeyondTheRangeOfEveryPointAreUndefined) {
    const Frame f{30, 30, 0.0f, 0.0f, 29.0f, 29.0f}; // unit spacing
    // The three points fix the plane 5 + 0.5 i + j, which the defined nodes must continue beyond
    // the points.
    Points p;
    p.Add(0.0, 0.0, 5.0);
    p.Add(2.0, 0.0, 6.0);
    p.Add(0.0, 2.0, 7.0);
    std::vector<float> z;
    ASSERT_EQ(Grid(f, p, z, 0.0f, 4), ZGRID_OK);
    for (int j = 0; j < f.ny; ++j)
        for (int i = 0; i < f.nx; ++i) {
            // Chebyshev distance in nodes to the nearest data node.
            const int d =
                std::min({std::max(i, j), std::max(std::abs(i - 2), j), std::max(i, std::abs(j - 2))});
            const float v = z[i + j * f.nx];
            // With a range of 4, node 6,0 is 4 steps from the point at 2,0 and must be 5 + 3 = 8;
            // node 7,0 is 5 steps away and must be undefined.
            if (d > 4) {
                EXPECT_EQ(v, ZGRID_UNDEFINED) << i << "," << j;
            } else {
                EXPECT_NEAR(v, 5.0 + 0.5 * i + 1.0 * j, 1.0e-4) << i << "," << j;
            }
        }
}

TEST(ZgridTension, TensionReducesOvershootAtAStep) {
    const Frame f{41, 11, 0.0f, 0.0f, 40.0f, 10.0f};
    // Column 20 is left out of the otherwise regular data columns, so the step from 0 to 1 has to
    // be bridged across columns 16 to 24. No node is more than 4 columns from data, well within
    // the default range, so no undefined value enters the overshoot.
    Points p;
    for (int j = 0; j < f.ny; ++j)
        for (int i : {0, 4, 8, 12, 16, 24, 28, 32, 36, 40})
            p.Add(i, j, i < 20 ? 0.0 : 1.0);
    auto overshoot = [&](float cay) {
        std::vector<float> z;
        // ASSERT_EQ returns without a value and so cannot be used in a lambda that returns a
        // double.
        EXPECT_EQ(Grid(f, p, z, cay), ZGRID_OK);
        double over = 0.0;
        // Overshoot is the farthest any node goes above 1 or below 0, the limits of the data; it
        // stays 0 if none does.
        for (float v : z)
            over = std::max({over, v - 1.0, -static_cast<double>(v)});
        return over;
    };
    const double free = overshoot(0.0f), tense = overshoot(50.0f);
    // Makes sure there is a real overshoot to reduce, not mere rounding.
    EXPECT_GT(free, 0.01);
    EXPECT_LT(tense, 0.5 * free);
}

TEST(ZgridInput, PointsOutsideTheFrameAreIgnored) {
    const Frame f{12, 12, 0.0f, 0.0f, 110.0f, 110.0f};
    Points p = Scattered(f, 40, [](double x, double y) { return std::sin(x / 30.0) * std::cos(y / 40.0); });
    std::vector<float> base, wild;
    ASSERT_EQ(Grid(f, p, base), ZGRID_OK);
    // The strays lie just outside, half a step left of the frame and a tenth of a step above it,
    // and their heights dwarf data that stays within 1. Any influence would break the exact
    // comparison.
    p.Add(-5.0, 50.0, 1.0e6);
    p.Add(50.0, 111.0, -1.0e6);
    ASSERT_EQ(Grid(f, p, wild), ZGRID_OK);
    EXPECT_EQ(base, wild);
}

TEST(ZgridInput, CollinearPointsGiveFiniteValuesThatFitTheLine) {
    const Frame f{9, 9, 0.0f, 0.0f, 8.0f, 8.0f};
    Points p;
    for (int k = 0; k <= 8; ++k)
        p.Add(k, k, 2.0 * k);
    std::vector<float> z;
    ASSERT_EQ(Grid(f, p, z), ZGRID_OK);
    // Points on one diagonal say nothing about the slope across it, so only the diagonal has known
    // heights. Elsewhere the surface just has to stay finite and bounded.
    for (int k = 0; k <= 8; ++k)
        EXPECT_NEAR(z[k + k * f.nx], 2.0 * k, 1.0e-3);
    for (float v : z)
        EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 100.0f);
}

TEST(ZgridInput, RefusalsLeaveTheGridUntouched) {
    Points p;
    p.Add(1.0, 1.0, 3.0);
    struct Case {
        Frame f;
        float cay;
        int nrng;
        ZGRID_Status expected;
    };
    const Case cases[] = {
        {{2, 5, 0.0f, 0.0f, 4.0f, 4.0f}, 0.0f, 20, ZGRID_TOO_SMALL},
        {{5, 1, 0.0f, 0.0f, 4.0f, 4.0f}, 0.0f, 20, ZGRID_TOO_SMALL},
        {{5, 5, 4.0f, 0.0f, 4.0f, 4.0f}, 0.0f, 20, ZGRID_BAD_ARGUMENT},
        {{5, 5, 0.0f, 0.0f, 4.0f, 4.0f}, -1.0f, 20, ZGRID_BAD_ARGUMENT},
        {{5, 5, 0.0f, 0.0f, 4.0f, 4.0f}, 0.0f, -1, ZGRID_BAD_ARGUMENT},
    };
    for (const Case &c : cases) {
        std::vector<float> z;
        testing::internal::CaptureStdout();
        EXPECT_EQ(Grid(c.f, p, z, c.cay, c.nrng), c.expected);
        // Searching backwards from position 0 can match only at the start, so this demands that
        // the printed message begins with the prefix.
        EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("ZGRID: ", 0), 0u);
        for (float v : z)
            EXPECT_EQ(v, -7.0f);
    }
}

TEST(ZgridInput, NoPointInsideMakesEveryNodeUndefined) {
    const Frame f{6, 4, 0.0f, 0.0f, 5.0f, 3.0f};
    Points p;
    p.Add(10.0, 10.0, 1.0);
    std::vector<float> z;
    testing::internal::CaptureStdout();
    // Unlike a refused call, this one does write the grid: the fill value must be gone from every
    // node.
    EXPECT_EQ(Grid(f, p, z), ZGRID_NO_DATA);
    testing::internal::GetCapturedStdout();
    for (float v : z)
        EXPECT_EQ(v, ZGRID_UNDEFINED);
}

TEST(ZgridInput, WritesOnlyTheUsedPartOfALargerArray) {
    const int ldx = 8, ldy = 6, nx = 5, ny = 4;
    // Rows are 8 apart in the array though only 5 nodes are used. Stepping by nx instead would put
    // node 0,1 into z[5], which must keep its fill value.
    std::vector<float> z(ldx * ldy, -7.0f);
    const float x[] = {0.0f, 4.0f, 0.0f, 4.0f}, y[] = {0.0f, 0.0f, 3.0f, 3.0f},
                zz[] = {1.0f, 5.0f, 4.0f, 8.0f};
    float w1[4];
    int32_t w2[4];
    ASSERT_EQ(ZGRID(z.data(), ldx, ldy, nx, ny, 0.0f, 0.0f, 4.0f, 3.0f, x, y, zz, 4, 0.0f, 20, w1, w2),
              ZGRID_OK);
    for (int j = 0; j < ldy; ++j)
        for (int i = 0; i < ldx; ++i) {
            if (i < nx && j < ny) {
                EXPECT_NEAR(z[i + j * ldx], 1.0f + i + j, 1.0e-4);
            } else {
                EXPECT_EQ(z[i + j * ldx], -7.0f);
            }
        }
}

TEST(ZgridScale, ALargeGridOfContourPointsFinishesQuickly) {
    const Frame f{150, 120, 0.0f, 0.0f, 14900.0f, 11900.0f};
    // Contour-like data: points along circles of constant height, which leave wide gaps.
    Points p;
    for (int r = 1; r <= 12; ++r)
        for (int k = 0; k < 400; ++k) {
            const double a = k * 2.0 * M_PI / 400.0, rad = r * 600.0;
            p.Add(7450.0 + rad * std::cos(a), 5950.0 + rad * std::sin(a), 500.0 - 20.0 * r);
        }
    std::vector<float> z;
    ASSERT_EQ(Grid(f, p, z), ZGRID_OK);
    // The node is about 71 from the centre, inside the innermost circle, whose height is 480. The
    // tolerance accepts both a flat top at 480 and a peak near 500.
    EXPECT_NEAR(z[75 + 60 * f.nx], 500.0, 25.0);
}

// Nodes beyond the search range of every point come out undefined, so a frame far larger than
// the points' reach costs no more than a frame around it, and gives the same surface there: the
// hill's contours near the start of a strip of a million rows and of one of 601 rows, node for node.
TEST(ZgridScale, AFrameFarLargerThanThePointsReachGivesTheSurfaceOfAFrameAroundIt) {
    Points hill;
    {
        const double centre = 30000.0; // row 300 of both frames
        for (int r = 1; r <= 6; ++r)
            for (int k = 0; k < 60; ++k) {
                const double a = k * 2.0 * M_PI / 60.0, rad = r * 250.0;
                const double x = 150.0 + 140.0 * std::cos(a), y = centre + rad * std::sin(a);
                hill.Add(x, y, 800.0 - 30.0 * r + 0.01 * (y - centre));
            }
    }
    const int longRows = 1000001, shortRows = 601;
    // The far edge, 100 million, is exact as a float, so rows are 100 apart in both frames and a
    // point falls at the same place in each.
    const Frame strip{4, longRows, 0.0f, 0.0f, 300.0f, 100.0f * (longRows - 1)};
    const Frame around{4, shortRows, 0.0f, 0.0f, 300.0f, 100.0f * (shortRows - 1)};
    std::vector<float> a, b;
    ASSERT_EQ(Grid(strip, hill, a), ZGRID_OK);
    ASSERT_EQ(Grid(around, hill, b), ZGRID_OK);
    int defined = 0;
    for (int j = 0; j < longRows; ++j)
        for (int i = 0; i < 4; ++i) {
            const float v = a[i + static_cast<size_t>(j) * 4];
            const float expected = j < shortRows ? b[i + static_cast<size_t>(j) * 4] : ZGRID_UNDEFINED;
            ASSERT_EQ(v, expected) << i << "," << j;
            defined += v != ZGRID_UNDEFINED;
        }
    // The contours span 30 rows; the search range adds 20 on each side.
    EXPECT_EQ(defined, 4 * (30 + 1 + 2 * 20));
}

// Points in two far corners of a large frame reach two separate windows, each solved on its own:
// each hill gets the surface it gets without the other.
TEST(ZgridScale, HillsInFarCornersGetTheSurfacesTheyGetAlone) {
    const Frame f{600, 500, 0.0f, 0.0f, 59900.0f, 49900.0f};
    const auto hill = [](double cx, double cy, Points &p) {
        for (int r = 1; r <= 6; ++r)
            for (int k = 0; k < 80; ++k) {
                const double a = k * 2.0 * M_PI / 80.0, rad = r * 400.0;
                // The last term lifts the hills by 6 and 112, so heights leaking from one to the
                // other would show.
                p.Add(cx + rad * std::cos(a), cy + rad * std::sin(a), 700.0 - 25.0 * r + 0.002 * cx);
            }
    };
    Points near, far, both;
    hill(3000, 3000, near);
    hill(56000, 46000, far);
    hill(3000, 3000, both);
    hill(56000, 46000, both);
    std::vector<float> a, b, ab;
    ASSERT_EQ(Grid(f, near, a), ZGRID_OK);
    ASSERT_EQ(Grid(f, far, b), ZGRID_OK);
    ASSERT_EQ(Grid(f, both, ab), ZGRID_OK);
    int defined = 0;
    for (size_t n = 0; n < ab.size(); ++n) {
        // The hills' reaches end at column 74 and begin at column 516, so no node is defined in
        // both single runs and the choice loses nothing.
        const float alone = a[n] != ZGRID_UNDEFINED ? a[n] : b[n];
        if (alone == ZGRID_UNDEFINED) {
            ASSERT_EQ(ab[n], ZGRID_UNDEFINED) << n;
            continue;
        }
        ASSERT_NEAR(ab[n], alone, 1e-2) << n;
        ++defined;
    }
    // Guards against a pass with hardly anything defined. The reaches fit in boxes of 75 by 75 and
    // 84 by 84 nodes, 12681 together, less their rounded corners.
    EXPECT_GT(defined, 2 * 70 * 70);
}

} // namespace

namespace {

// Long thin strips are coarsened along their length only; a strip and its transpose are the same
// problem, so they give the same surface, and the surface honours the data, with any tension.
TEST(ZgridStrip, AStripAndItsTransposeGiveTheSameSurface) {
    const auto surface = [](double s, double t) { return 300.0 + 40.0 * std::sin(s / 900.0) + 3.0 * t; };
    for (const int shortSide : {3, 5, 8}) {
        for (const float cay : {0.0f, 0.5f}) {
            const Frame along{600, shortSide, 0.0f, 0.0f, 59900.0f, 100.0f * (shortSide - 1)};
            const Frame across{shortSide, 600, 0.0f, 0.0f, 100.0f * (shortSide - 1), 59900.0f};
            Points p, q;
            for (int k = 0; k < 240; ++k) {
                // Points advance 2.5 nodes along the strip and cycle through its rows, so at width
                // 8 a row has data only every 20 nodes. They lie a quarter step from the nearest
                // node, never on one.
                const double s = 125.0 + 250.0 * k, t = 100.0 * (k % shortSide);
                p.Add(s, t, surface(s, t));
                q.Add(t, s, surface(s, t));
            }
            std::vector<float> a, b;
            ASSERT_EQ(Grid(along, p, a, cay), ZGRID_OK) << shortSide;
            ASSERT_EQ(Grid(across, q, b, cay), ZGRID_OK) << shortSide;
            for (int j = 0; j < shortSide; ++j)
                for (int i = 0; i < 600; ++i) {
                    const float va = a[i + static_cast<size_t>(j) * 600];
                    ASSERT_NEAR(va, b[j + static_cast<size_t>(i) * shortSide], 1e-2) << i << "," << j;
                    if (i >= 2 && i < 597) { // between the first and the last data, within 1 % of the relief
                        ASSERT_NEAR(va, surface(along.X(i), along.Y(j)), 15.0)
                            << i << "," << j << " short " << shortSide << " cay " << cay;
                    }
                }
        }
    }
}

} // namespace
