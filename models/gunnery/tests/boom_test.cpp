// The sonic boom chain: ray azimuths and the Mach table, the ray table of one firing point, the
// arrival mesh and its cells, the cell lookup and bilinear interpolation, and the levels at ground
// points.

#include "Boom_Geometry.h"
#include "Boom_Levels.h"
#include "Boom_Lookup.h"
#include "Boom_Rays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace gunnery;

namespace {

constexpr float kPi = 3.14159265f;

// The two vectors run in parallel, a Mach number for each distance along the trajectory, so they
// need equal lengths.
ProjectileData projectile(std::vector<float> mach, std::vector<float> distance) {
    ProjectileData p;
    p.Ks = 0.1f;
    p.length = 0.15f;
    p.mach = std::move(mach);
    p.distance = std::move(distance);
    return p;
}

// The exponent falls evenly from 1.92 to 0, so q runs from 10^1.92 = 83.176 down to 1. Taken from
// 90 degrees, that gives azimuths from 6.824 to 89, with gaps shrinking from about 4.6 degrees to
// 0.06.
TEST(RayAzimuths, LogarithmicSpacingTowardsEightyNineDegrees) {
    float q[79];
    LOGSPACE(q, 1.92f, 0.0f, 79);
    EXPECT_EQ(q[78], 1.0f);
    const float expected[] = {6.824f, 11.407f, 15.738f, 19.830f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(std::fabs(q[k] - 90.0f), expected[k], 0.001f) << k;
    }
    EXPECT_NEAR(std::fabs(q[75] - 90.0f), 88.815f, 0.001f);
    EXPECT_NEAR(std::fabs(q[76] - 90.0f), 88.880f, 0.001f);
    EXPECT_NEAR(std::fabs(q[77] - 90.0f), 88.942f, 0.001f);
}

TEST(MachTable, InterpolatesAndExtendsTheEndSegments) {
    const float X[] = {0.0f, 100.0f, 300.0f, 600.0f};
    const float Y[] = {3.0f, 2.8f, 2.4f, 1.8f};
    struct Case {
        float x, y;
    };
    for (const Case c : {Case{0.0f, 3.0f}, Case{50.0f, 2.9f}, Case{100.0f, 2.8f}, Case{200.0f, 2.6f},
                         Case{450.0f, 2.1f}, Case{600.0f, 1.8f}, Case{900.0f, 1.2f}, Case{-100.0f, 3.2f}}) {
        EXPECT_NEAR(TABINTERP(X, Y, c.x, 4), c.y, 1e-5f) << c.x;
    }
}

// The path to the target is about 2062 m long, over which the Mach number only falls to about 2.8,
// so all 20 trajectory points send rays. Point and ray numbers count from 1, while nr is a plain
// array counted from 0.
TEST(BoomRays, SupersonicAllTheWay) {
    RayTable t;
    const float mach[] = {3.0f, 2.5f};
    const float dist[] = {0.0f, 5000.0f};
    BOOMRAYS(-2000.0f, 500.0f, 15.24f, 0.1f, 0.15f, mach, dist, 2, t);
    EXPECT_FALSE(t.subsonic);
    EXPECT_EQ(t.first, 1);
    EXPECT_EQ(t.last, 20);
    int smallest = kRaysPerPoint;
    for (int i = 1; i <= kTrajectoryPoints; ++i) {
        smallest = std::min(smallest, t.nr[i - 1]);
        // Along one point's rays the overpressure may stay level or fall, but never rise.
        for (int j = 2; j <= t.nr[i - 1]; ++j) {
            EXPECT_LE(t.DP[RayTable::index(i, j)], t.DP[RayTable::index(i, j - 1)]) << i << ", " << j;
        }
        // Rays are traced to one side of the trajectory only; the lookup supplies the other side
        // by mirroring.
        for (int j = 1; j <= t.nr[i - 1]; ++j) {
            EXPECT_GE(t.Y[RayTable::index(i, j)], 0.0f);
        }
    }
    // N2 is the ray count that all the trajectory points can supply, which lets their arrivals
    // form a rectangular mesh.
    EXPECT_EQ(t.N2, smallest);
    // Onset: where the lower edge of the Mach cone of the first point meets the ground.
    const float theta = std::atan(500.0f / -2000.0f);
    const float mu = std::asin(1.0f / 3.0f);
    // Theta is negative for a descending path, so subtracting it steepens the cone's lower edge:
    // 19.47 + 14.04 = 33.51 degrees, which meets the ground about 755 m from the firing point.
    EXPECT_NEAR(t.D, 500.0f / std::tan(mu - theta), 0.01f);
}

TEST(BoomRays, SlowingBelowMachOneKeepsOnlyTheEarlierPoints) {
    RayTable t;
    const float mach[] = {2.0f, 0.5f};
    const float dist[] = {0.0f, 2000.0f}; // Mach 1 at 1333 m along the trajectory
    BOOMRAYS(-2000.0f, 300.0f, 15.24f, 0.1f, 0.15f, mach, dist, 2, t);
    EXPECT_TRUE(t.subsonic);
    EXPECT_EQ(t.first, 1);
    EXPECT_LT(t.last, 20);
    // Points after the last supersonic one must report no rays, not leftover counts.
    for (int i = t.last + 1; i <= kTrajectoryPoints; ++i) {
        EXPECT_EQ(t.nr[i - 1], 0) << i;
    }
}

// The Mach angle is about 72 degrees at Mach 1.05 against 19.5 at Mach 3, so the slow projectile's
// rays leave only some 18 degrees off its flight line.
TEST(BoomRays, BarelySupersonicSendsFewerRaysToTheGround) {
    RayTable slow, fast;
    const float dist[] = {0.0f, 5000.0f};
    const float machSlow[] = {1.05f, 1.05f};
    const float machFast[] = {3.0f, 3.0f};
    BOOMRAYS(-1000.0f, 10.0f, 15.24f, 0.1f, 0.15f, machSlow, dist, 2, slow);
    BOOMRAYS(-1000.0f, 10.0f, 15.24f, 0.1f, 0.15f, machFast, dist, 2, fast);
    EXPECT_LT(slow.nr[0], fast.nr[0]);
}

TEST(BoomRays, RaysFarToTheSideCarryNoBoom) {
    RayTable t;
    const float mach[] = {3.0f, 3.0f};
    const float dist[] = {0.0f, 5000.0f};
    BOOMRAYS(-3000.0f, 200.0f, 15.24f, 0.1f, 0.15f, mach, dist, 2, t);
    for (int i = 1; i <= kTrajectoryPoints; ++i) {
        // The flag is reset for each trajectory point but stays set along its rays: once one lands
        // too far aside, all later rays of that point must carry no boom too.
        bool cut = false;
        for (int j = 1; j <= t.nr[i - 1]; ++j) {
            const int at = RayTable::index(i, j);
            // Height falls in 19 equal steps from 200 m to 0.333 m, since the path ends 5 m short
            // of the target. The sideways limit of 15 heights therefore shrinks from 3000 m to 5
            // m.
            const float height = 200.0f - (200.0f + 5.0f * (200.0f / -3000.0f)) * (i - 1) / 19.0f;
            if (t.Y[at] >= 15.0f * height) {
                cut = true;
            }
            if (cut) {
                EXPECT_LE(t.DP[at], kNoBoom) << i << ", " << j;
            }
        }
    }
}

// The limit itself is allowed: -149.9 stops the run and -150.0 does not. The explanation goes to
// the console, separately from the exception, so the output is captured around the call.
TEST(FiringGeometry150, FiringPointTooNearTheTargetStopsTheRun) {
    const ProjectileData p = projectile({3.0f, 2.5f}, {0.0f, 5000.0f});
    ArrivalMesh mesh;
    testing::internal::CaptureStdout();
    EXPECT_THROW(FIREGEOM(-149.9f, 100.0f, 15.24f, p, mesh), RunStop);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("ERROR: FIRE POINT IS DEFINED AS (X,Y,Z) = (-x,0,z)"), std::string::npos)
        << console;
    EXPECT_NE(console.find("WHERE THE TARGET POINT (X,Y,Z) = (0,0,0)"), std::string::npos);
    EXPECT_NE(console.find("X FIRE POINT MUST BE NEGATIVE AND GREATER THAN"), std::string::npos);
    EXPECT_NE(console.find("150.0m"), std::string::npos);
    EXPECT_NO_THROW(FIREGEOM(-150.0f, 100.0f, 15.24f, p, mesh));
    // Two rows and two columns are the least that enclose a cell.
    EXPECT_GT(mesh.N1, 1);
    EXPECT_GT(mesh.N2, 1);
}

// A projectile that is never supersonic is a valid case, not an error: the mesh is flagged and has
// no rows, and a lookup in it simply finds nothing.
TEST(FiringGeometry150, AllSubsonicLeavesAnEmptyMesh) {
    const ProjectileData p = projectile({0.8f, 0.7f}, {0.0f, 5000.0f});
    ArrivalMesh mesh;
    FIREGEOM(-1000.0f, 100.0f, 15.24f, p, mesh);
    EXPECT_TRUE(mesh.subsonic);
    EXPECT_EQ(mesh.N1, 0);
    CellCorners c;
    EXPECT_FALSE(FINDCELL(mesh, -500.0f, 0.0f, c));
}

// A mesh of 3 x 3 nodes on the square 0..20 x 0..20 (rows along x, columns along y); the
// overpressure at a node is 1 + x + 2y.
ArrivalMesh squareMesh() {
    ArrivalMesh m;
    m.N1 = 3;
    m.N2 = 3;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) {
            const float x = 10.0f * (r - 1);
            const float y = 10.0f * (c - 1);
            m.X.push_back(x);
            m.Y.push_back(y);
            // A value linear in x and y is reproduced exactly by bilinear interpolation, so the
            // tests can work out expected results by hand.
            m.DP.push_back(1.0f + x + 2.0f * y);
        }
    }
    // The boxes are derived from the node coordinates, so this has to come after X and Y are
    // filled and before any FINDCELL.
    CELLBOXES(m);
    return m;
}

TEST(CellBoxes, CentresAndBoxesOfTheCells) {
    const ArrivalMesh m = squareMesh();
    ASSERT_EQ(m.Xc.size(), 4u);
    // Cells are numbered from 1 by their lowest row and column: cell (2, 1) spans rows 2 to 3, x
    // from 10 to 20, and columns 1 to 2, y from 0 to 10.
    const size_t at = m.cell(2, 1);
    EXPECT_FLOAT_EQ(m.Xc[at], 15.0f);
    EXPECT_FLOAT_EQ(m.Yc[at], 5.0f);
    EXPECT_FLOAT_EQ(m.Xmin[at], 10.0f);
    EXPECT_FLOAT_EQ(m.Xmax[at], 20.0f);
    EXPECT_FLOAT_EQ(m.Ymin[at], 0.0f);
    EXPECT_FLOAT_EQ(m.Ymax[at], 10.0f);
}

TEST(CellLookup, InsideOnTheEdgeAndOutside) {
    const ArrivalMesh m = squareMesh();
    CellCorners c;
    ASSERT_TRUE(FINDCELL(m, 14.0f, 3.0f, c));
    // Corners go round the cell, starting at its own node (2, 1), so the third entry is the
    // diagonally opposite node (3, 2).
    EXPECT_EQ(c.node[0], m.node(2, 1));
    EXPECT_EQ(c.node[2], m.node(3, 2));
    EXPECT_TRUE(FINDCELL(m, 20.0f, 20.0f, c)); // the mesh's far corner, on the box edge
    EXPECT_TRUE(FINDCELL(m, 0.0f, 7.0f, c));
    EXPECT_FALSE(FINDCELL(m, 20.5f, 5.0f, c));
    EXPECT_FALSE(FINDCELL(m, 5.0f, -0.1f, c));
}

// The point asked for lies exactly on the middle node, yet a single row encloses no area and the
// lookup must refuse it.
TEST(CellLookup, AMeshOfOneRowHasNoCells) {
    ArrivalMesh m;
    m.N1 = 1;
    m.N2 = 3;
    m.X = {0, 0, 0};
    m.Y = {0, 10, 20};
    m.DP = {1, 1, 1};
    CELLBOXES(m);
    CellCorners c;
    EXPECT_FALSE(FINDCELL(m, 0.0f, 10.0f, c));
}

TEST(Interpolation, CornersAndBilinearValuesAreExact) {
    const ArrivalMesh m = squareMesh();
    CellCorners c;
    ASSERT_TRUE(FINDCELL(m, 14.0f, 3.0f, c));
    EXPECT_NEAR(MATINV(m, 14.0f, 3.0f, c), 1.0f + 14.0f + 6.0f, 1e-4f);
    // The corners found for (14, 3) are used again, since (10, 0) and (20, 10) are two corners of
    // that same cell.
    EXPECT_NEAR(MATINV(m, 10.0f, 0.0f, c), 11.0f, 1e-4f);
    EXPECT_NEAR(MATINV(m, 20.0f, 10.0f, c), 41.0f, 1e-4f);
}

TEST(Interpolation, OvershootOutsideTheQuadrilateralFallsBackToTheMean) {
    ArrivalMesh m;
    m.N1 = 2;
    m.N2 = 2;
    // Corners (1,1), (2,1), (2,2), (1,2): (0,0) 1, (10,0) 2, (10,1) 3, (0,10) 4.
    m.X = {0.0f, 0.0f, 10.0f, 10.0f};
    m.Y = {0.0f, 10.0f, 0.0f, 1.0f};
    // Stored row by row, the values stand in the order 1, 4, 2, 3, unlike the order round the
    // cell.
    m.DP = {1.0f, 4.0f, 2.0f, 3.0f};
    CELLBOXES(m);
    CellCorners c;
    ASSERT_TRUE(FINDCELL(m, 9.0f, 9.0f, c));
    EXPECT_FLOAT_EQ(MATINV(m, 9.0f, 9.0f, c), 2.5f); // the fit gives 10.27
    EXPECT_NEAR(MATINV(m, 2.0f, 2.0f, c), 2.08f, 1e-4f);
}

TEST(Interpolation, CoincidentCornersStopTheRun) {
    ArrivalMesh m;
    m.N1 = 2;
    m.N2 = 2;
    m.X = {0.0f, 0.0f, 0.0f, 10.0f};
    m.Y = {0.0f, 0.0f, 0.0f, 10.0f};
    m.DP = {1.0f, 2.0f, 3.0f, 4.0f};
    CellCorners c;
    // Three nodes share the origin, so the four equations of the fit have no unique solution. The
    // corners are set by hand, in the order FINDCELL gives them, because no cell boxes were built.
    c.node[0] = 0;
    c.node[1] = 2;
    c.node[2] = 3;
    c.node[3] = 1;
    try {
        MATINV(m, 1.0f, 1.0f, c);
        FAIL() << "no stop";
    } catch (const RunStop &stop) {
        EXPECT_STREQ(stop.what(), "error with matrix inversion");
    }
}

TEST(BoomLevels, PointsNotReachedLeaveTheResultsUnchanged) {
    float E = 1.0e-10f;
    float K = -99.9f;
    addBoom(kNoBoom, 1.0f, E, K);
    EXPECT_EQ(K, -99.9f);
    EXPECT_EQ(E, 1.0e-10f);
    // The starting energy is small but not zero, so a point that no boom reaches still has a
    // finite level, -100 dB.
    EXPECT_NEAR(10.0f * std::log10(E), -100.0f, 1e-4f);
}

TEST(BoomLevels, PeakAndExposureFromTheOverpressure) {
    float E = 1.0e-10f;
    float K = -99.9f;
    addBoom(20.0f, 0.5f, E, K); // 20 Pa: 120 dB peak
    EXPECT_NEAR(K, 120.0f, 1e-3f);
    // The exposure level is 0.8303 * 120 - 6.5773 = 93.06 dB; its energy is weighted by 0.5 and
    // added to E, while the peak K takes no weight.
    EXPECT_NEAR(E, 1.0e-10f + std::pow(10.0f, (0.8303f * 120.0f - 6.5773f) / 10.0f) * 0.5f, 1.0f);
    addBoom(2.0f, 0.5f, E, K);
    EXPECT_NEAR(K, 120.0f, 1e-3f); // a quieter boom leaves the peak
}

// Where no cell covers the target, a fixed overpressure stands in, about 5024 Pa or 168 dB. The
// subsonic flag takes precedence over it: with no boom at all, the target gets none either.
TEST(BoomLevels, TargetItselfWhenNoCellCoversIt) {
    ArrivalMesh none; // no cells
    BoomFrame frame;
    frame.targetX = 100.0f;
    frame.targetY = 200.0f;
    none.D = 300.0f;
    EXPECT_EQ(boomOverpressure(none, frame, 100.0f, 200.0f, -1000.0f, 0.3f), kTargetOverpressure);
    EXPECT_NEAR(20.0f * std::log10(kTargetOverpressure / 2.0e-5f), 168.0f, 0.01f);
    none.subsonic = true;
    EXPECT_EQ(boomOverpressure(none, frame, 100.0f, 200.0f, -1000.0f, 0.3f), kNoBoom);
}

TEST(BoomLevels, OnsetLineAndMirrorImage) {
    const ProjectileData p = projectile({3.0f, 2.7f}, {0.0f, 5000.0f});
    ArrivalMesh mesh;
    FIREGEOM(-1500.0f, 300.0f, 15.24f, p, mesh);
    BoomFrame frame; // target at the origin, attack along +x (a = 0)
    // A point exactly on the onset line counts as not reached.
    EXPECT_EQ(boomOverpressure(mesh, frame, -1500.0f + mesh.D, 0.0f, -1500.0f, 0.0f), kNoBoom);
    int reached = 0;
    for (float x = -1000.0f; x <= 0.0f; x += 100.0f) {
        for (float y = 0.0f; y <= 800.0f; y += 100.0f) {
            const float left = boomOverpressure(mesh, frame, x, y, -1500.0f, 0.0f);
            EXPECT_EQ(left, boomOverpressure(mesh, frame, x, -y, -1500.0f, 0.0f)) << x << ", " << y;
            // Pairs without a boom also match each other, so the points above 1 Pa are counted to
            // show that the mirror comparison covered real booms among its 99 positions.
            reached += left > 1.0f;
        }
    }
    EXPECT_GT(reached, 10);
}

TEST(BoomLevels, GridNodesAndPointsAtTheSamePlaceAgree) {
    const ProjectileData p = projectile({3.0f, 2.7f}, {0.0f, 5000.0f});
    ArrivalMesh mesh;
    FIREGEOM(-1500.0f, 300.0f, 15.24f, p, mesh);
    BoomFrame frame;
    // Five by five nodes 250 m apart from (-1000, -500), so node (3, 2) is at -1000 + 2 * 250 =
    // -500 and -500 + 250 = -250. With x running fastest its index is 2 + 1 * 5 = 7.
    frame.terrain = {5, 5, 250.0f, 250.0f, -1000.0f, -500.0f};
    std::vector<float> E(25, 1.0e-10f), K(25, -99.9f);
    BOOMGRID(mesh, frame, E, K, 5, 5, -1500.0f, 0.0f, 0.5f);
    std::vector<PointOfInterest> points(1);
    points[0].x = -500.0f; // node (3, 2)
    points[0].y = -250.0f;
    std::vector<float> Ep(1, 1.0e-10f), Kp(1, -99.9f);
    BOOMPOI(mesh, frame, points, Ep, Kp, -1500.0f, 0.0f, 0.5f);
    // Exact equality is intended: grid and point results at one place must not differ even by
    // rounding.
    EXPECT_EQ(Ep[0], E[2 + 1 * 5]);
    EXPECT_EQ(Kp[0], K[2 + 1 * 5]);
}

} // namespace

namespace {

// Several firing points' booms summed over a grid whose rows are shared among threads: every node
// keeps its sum in firing-point order, so any thread count gives the same bits.
TEST(BoomLevels, TheSameGridOnAnyNumberOfThreads) {
    const ProjectileData p = projectile({3.0f, 2.7f}, {0.0f, 5000.0f});
    BoomFrame frame;
    frame.terrain = {11, 11, 200.0f, 200.0f, -1000.0f, -1000.0f};
    const auto gridAt = [&](int threads) {
        // E and K are created once per run and carried through all three firing points, so each
        // BOOMGRID call adds to what the earlier ones left.
        std::vector<float> E(23 * 17, 1.0e-10f), K(23 * 17, -99.9f);
        for (const float xf : {-1500.0f, -1800.0f, -2100.0f}) {
            ArrivalMesh mesh;
            FIREGEOM(xf, 300.0f, 15.24f, p, mesh);
            BOOMGRID(mesh, frame, E, K, 23, 17, xf, 0.3f, 0.25f, threads);
        }
        return std::make_pair(E, K);
    };
    const auto one = gridAt(1);
    // More than 20 nodes must have a positive peak, otherwise the comparison could pass on grids
    // still holding their starting values.
    EXPECT_GT(std::count_if(one.second.begin(), one.second.end(), [](float k) { return k > 0; }), 20);
    // Neither 23 nor 17 divides evenly by 2, 3 or 8, so the threads get unequal shares.
    for (int threads : {2, 3, 8})
        EXPECT_TRUE(gridAt(threads) == one) << threads << " threads";
}

} // namespace
