// Brisan's firing geometry, directivity, the level of one firing point at one receiver, and the grid
// loop's receiver placement, distance cutoff, maximum-level mode and progress report.

#include "GunneryTestSupport.h"
#include "Gunnery_Ground.h"
#include "Gunnery_Loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace gunnery;
using namespace gunnery::test;

namespace {

// Radians per degree. SRCGEOM returns its angles in radians, so the tests divide by this to
// compare in degrees.
constexpr float kDeg = 0.017453292f;

// The header takes the node counts, then the spacings, then the origin, here (0, 0). NI nodes span
// (NI - 1) * spacing, so 11 nodes 100 m apart reach from 0 to 1000 m.
Grid flatGrid(int NI, int NJ, float spacing, float value) {
    Grid g;
    g.hdr = {NI, NJ, spacing, spacing, 0.0f, 0.0f};
    g.values.assign(static_cast<size_t>(NI * NJ), value);
    return g;
}

// The rows fix the angle conventions: gamma is measured off the line of fire, 0 ahead and 180
// behind, and beta tells the side, positive to the left and negative to the right.
TEST(FiringGeometry, AnglesAroundTheLineOfFire) {
    const Grid ground = flatGrid(11, 11, 100.0f, 0.0f);
    GridInterpMemory memory;
    // NAN in betaDeg marks a receiver on the axis of fire, where the roll angle has no defined
    // value and is not compared.
    struct Case {
        const char *where;
        float xr, yr, zk, heading, dive;
        float gammaDeg, betaDeg;
    };
    // The firing point stands at (500, 500), level with the receivers (1.5 m), firing north unless
    // said otherwise.
    const Case cases[] = {
        {"ahead", 500.0f, 900.0f, 1.5f, 0.0f, 0.0f, 0.0f, NAN},
        {"behind", 500.0f, 100.0f, 1.5f, 0.0f, 0.0f, 180.0f, NAN},
        {"left", 100.0f, 500.0f, 1.5f, 0.0f, 0.0f, 90.0f, 90.0f},
        {"right", 900.0f, 500.0f, 1.5f, 0.0f, 0.0f, 90.0f, -90.0f},
        {"below", 500.0f, 500.0f, 401.5f, 0.0f, 0.0f, 90.0f, 180.0f},
        {"ahead firing east", 900.0f, 500.0f, 1.5f, 90.0f, 0.0f, 0.0f, NAN},
        {"on a 45 degree dive line", 500.0f, 900.0f, 401.5f, 0.0f, 45.0f, 0.0f, NAN},
    };
    for (const Case &c : cases) {
        // In the dive row the receiver is 400 m ahead and 400 m lower, so a 45 degree dive points
        // straight at it and gamma is 0.
        const FiringGeometry g =
            SRCGEOM(ground, c.xr, c.yr, 500.0f, 500.0f, 1.5f, c.zk, c.heading, c.dive, 0.0f, memory);
        EXPECT_NEAR(g.gamma / kDeg, c.gammaDeg, 0.05f) << c.where;
        // NaN compares unequal even to itself, so the marker has to be found with isnan.
        if (!std::isnan(c.betaDeg)) {
            EXPECT_NEAR(g.beta / kDeg, c.betaDeg, 0.05f) << c.where;
        }
        // R is the slant distance with the height difference included: about 565.7 m in the dive
        // row and 400 m in the others.
        EXPECT_NEAR(g.R,
                    std::sqrt((c.xr - 500.0f) * (c.xr - 500.0f) + (c.yr - 500.0f) * (c.yr - 500.0f) +
                              (c.zk - 1.5f) * (c.zk - 1.5f)),
                    0.01f)
            << c.where;
    }
}

// The offset is added before wrapping: 180 + 30 = 210, and 210 - 360 = -150. The sign matters
// because DIRECTIV reads it as the side of the roll.
TEST(FiringGeometry, RollAngleWrapsIntoHalfTurns) {
    const Grid ground = flatGrid(11, 11, 100.0f, 0.0f);
    GridInterpMemory memory;
    // "below" is 180 degrees; an offset of 30 degrees carries it past 180 and back to -150.
    const FiringGeometry g =
        SRCGEOM(ground, 500.0f, 500.0f, 500.0f, 500.0f, 1.5f, 401.5f, 0.0f, 0.0f, 30.0f, memory);
    EXPECT_NEAR(g.beta / kDeg, -150.0f, 0.05f);
}

// At zero distance there is no direction to measure, and dividing by R would give NaN, which would
// spread into the level. Only finiteness is asked of the angles, since no particular value is
// right here.
TEST(FiringGeometry, ReceiverAtTheFiringPointHasDefinedAngles) {
    const Grid ground = flatGrid(3, 3, 100.0f, 0.0f);
    GridInterpMemory memory;
    const FiringGeometry g =
        SRCGEOM(ground, 100.0f, 100.0f, 100.0f, 100.0f, 1.5f, 1.5f, 0.0f, 0.0f, 0.0f, memory);
    EXPECT_EQ(g.R, 0.0f);
    EXPECT_TRUE(std::isfinite(g.gamma));
    EXPECT_TRUE(std::isfinite(g.beta));
}

// The a terms multiply cosines of gamma and the b terms sines. A negative roll turns the sign of
// gamma, which leaves the cosines alone and flips the sines, so only the b part differs between
// left and right.
TEST(Directivity, CosineAndSineTermsWithTheSideOfTheRoll) {
    Directivity d;
    d.a[0] = 1.0f;
    d.a[1] = 2.0f;
    d.a[2] = 0.5f;
    d.b[1] = 3.0f;
    const float g = 0.6f;
    // With gamma = 0.6 rad the cosine part is about 2.83 and the sine part 1.69, giving roughly
    // 4.53 on the left and 1.14 on the right.
    const float left = 1.0f + 2.0f * std::cos(g) + 0.5f * std::cos(2 * g) + 3.0f * std::sin(g);
    const float right = 1.0f + 2.0f * std::cos(g) + 0.5f * std::cos(2 * g) - 3.0f * std::sin(g);
    EXPECT_FLOAT_EQ(DIRECTIV(d, g, 1.2f), left);
    EXPECT_FLOAT_EQ(DIRECTIV(d, g, -1.2f), right);
    EXPECT_FLOAT_EQ(DIRECTIV(d, g, 0.0f), left); // no roll: the angle keeps its sign
}

// One firing point over flat hard ground with one band.
BrisanRun simpleRun(float probability) {
    BrisanRun run;
    run.elevation = flatGrid(11, 11, 100.0f, 0.0f);
    run.flow = flatGrid(11, 11, 100.0f, 200.0f);
    // With a[0] alone the directivity is 2 dB in each direction, so the expected levels below do
    // not depend on heading or dive.
    run.directivity.a[0] = 2.0f;
    // A band holds its frequency, its source level in dB and its absorption in dB per metre of
    // slant distance.
    run.bands = {{500.0f, 120.0f, 0.004f}};
    run.firingPoints = {{500.0f, 0.0f, 300.0f, 0.0f, 30.0f, probability}};
    return run;
}

// The level is rebuilt term by term in dB. R is about 853.9 m, so spreading takes 58.6 dB, the
// probability of one half 3.0 dB and absorption 3.4 dB; with the 2 dB of directivity that leaves
// about 56.9 dB before the ground term.
TEST(PairLevel, SpreadingDirectivityProbabilityGroundAndAbsorption) {
    BrisanRun run = simpleRun(0.5f);
    LoopWork work;
    // pairEnergy works in buffers that the caller provides, sized here for the single band of
    // simpleRun.
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    const float E = pairEnergy(run, run.firingPoints[0], 500.0f, 800.0f, work);
    const float R = std::sqrt(800.0f * 800.0f + 298.5f * 298.5f);
    // The ground term takes the horizontal distance, 800 m, while spreading and absorption take
    // the slant distance R. Mixing the two up would shift the level.
    const float expected = 120.0f + 20.0f * std::log10(1.0f / R) + 2.0f + 10.0f * std::log10(0.5f) +
                           FLATLEV(800.0f, 300.0f, 1.5f, 200.0f, 500.0f) - 0.004f * R;
    EXPECT_NEAR(10.0f * std::log10(E), expected, 1e-3f);
}

TEST(PairLevel, GroundAndTerrainTakeTheHeightAboveTheGround) {
    // The same attack over the same range lifted to other heights above sea level: the firing
    // point's altitude rises with the ground, and the level at a receiver stays what it was.
    BrisanRun level = simpleRun(0.5f);
    LoopWork work;
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    const float reference =
        10.0f * std::log10(pairEnergy(level, level.firingPoints[0], 500.0f, 800.0f, work));
    for (const float ground : {-430.0f, -3.0f, 250.0f, 1500.0f, 3000.0f}) {
        BrisanRun lifted = simpleRun(0.5f);
        lifted.elevation = flatGrid(11, 11, 100.0f, ground);
        // Raising the altitude with the ground keeps the firing point 300 m above it. Without this
        // step the geometry would change and the levels could not be compared.
        lifted.firingPoints[0].z += ground;
        const float E = pairEnergy(lifted, lifted.firingPoints[0], 500.0f, 800.0f, work);
        // A failed ASSERT leaves the test at once, so the logarithm below is not taken of a value
        // that is already not finite.
        ASSERT_TRUE(std::isfinite(E)) << ground;
        EXPECT_NEAR(10.0f * std::log10(E), reference, 1e-3f) << ground;
    }
}

// As a level, a probability of 0 would be 10 log10(0), minus infinity. As an energy it must be
// exactly 0, so that adding it to a sum changes nothing.
TEST(PairLevel, ZeroProbabilityContributesNothing) {
    BrisanRun run = simpleRun(0.0f);
    LoopWork work;
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    EXPECT_EQ(pairEnergy(run, run.firingPoints[0], 500.0f, 800.0f, work), 0.0f);
}

// The fixed 1 dB stands in place of both directivity and probability, here 2 - 3.01 = -1.01 dB, so
// switching the mode on raises the level by about 2.01 dB.
TEST(PairLevel, MaximumLevelModeUsesAFixedOneDecibelWeight) {
    BrisanRun off = simpleRun(0.5f);
    BrisanRun on = simpleRun(0.5f);
    on.maximumLevel = true;
    LoopWork work;
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    const float Eoff = pairEnergy(off, off.firingPoints[0], 500.0f, 800.0f, work);
    const float Eon = pairEnergy(on, on.firingPoints[0], 500.0f, 800.0f, work);
    EXPECT_NEAR(10.0f * std::log10(Eon) - 10.0f * std::log10(Eoff), 1.0f - (2.0f + 10.0f * std::log10(0.5f)),
                1e-3f);
}

// Receiver and firing point coincide at 1.5 m, so R is 0 and 1/R has no finite value. The energy
// still has to come out finite and positive.
TEST(PairLevel, ReceiverAtTheFiringPointGetsTheSourceLevel) {
    BrisanRun run = simpleRun(1.0f);
    run.firingPoints[0].z = 1.5f;
    run.bands[0].absorption = 0.0f;
    LoopWork work;
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    const float E = pairEnergy(run, run.firingPoints[0], 500.0f, 0.0f, work);
    EXPECT_TRUE(std::isfinite(E));
    EXPECT_GT(E, 0.0f);
}

// Three nodes over the 1000 m elevation grid give a spacing of 1000 / 2 = 500 m. Node (2,2) is
// about 707 m from the firing point's foot, just past the 700 m cutoff. A node that receives no
// energy shows 10 log10(0), minus infinity.
TEST(GridLoop, ReceiversSpanTheElevationGridAndTheCutoffLeavesMinusInfinity) {
    ScratchDir dir;
    BrisanRun run = simpleRun(1.0f);
    run.firingPoints = {{0.0f, 0.0f, 300.0f, 45.0f, 20.0f, 1.0f}};
    std::vector<float> G;
    testing::internal::CaptureStdout();
    GUNLOOP(run, 700.0f, G, 3, 3, dir.file("g.grd"));
    const std::string console = testing::internal::GetCapturedStdout();
    const GridFile f(dir.file("g.grd"));
    EXPECT_FLOAT_EQ(f.gridSpacingX(), 500.0f);
    EXPECT_FLOAT_EQ(f.gridSpacingY(), 500.0f);
    // Node (1,1) lies at the firing point's foot, (2,1) 500 m away, inside the cutoff; the others
    // lie beyond 700 m.
    EXPECT_TRUE(std::isfinite(f.gridValue(1, 1)));
    EXPECT_TRUE(std::isfinite(f.gridValue(2, 1)));
    EXPECT_TRUE(std::isfinite(f.gridValue(1, 2)));
    EXPECT_EQ(f.gridValue(2, 2), -INFINITY);
    EXPECT_EQ(f.gridValue(3, 3), -INFINITY);
    EXPECT_EQ(f.gridValue(3, 1), -INFINITY);
    EXPECT_EQ(f.countOf("PNTS"), 2); // the target and the firing point
    // With a 3 by 3 grid the report advances in thirds.
    EXPECT_NE(console.find("Grid Analysis  33.3% complete."), std::string::npos) << console;
    EXPECT_NE(console.find("Grid Analysis  66.7% complete."), std::string::npos);
    EXPECT_NE(console.find("Grid Analysis 100.0% complete."), std::string::npos);
}

// The point of interest shares its position with node (3,3), more than 1100 m from the firing
// point. Under a 10 m cutoff the node stays at minus infinity while the point still gets a level.
TEST(GridLoop, PointsIgnoreTheCutoff) {
    ScratchDir dir;
    BrisanRun run = simpleRun(1.0f);
    PointOfInterest far;
    far.x = 1000.0f;
    far.y = 1000.0f;
    run.points = {far};
    std::vector<float> G;
    testing::internal::CaptureStdout();
    GUNLOOP(run, 10.0f, G, 3, 3, dir.file("g.grd"));
    testing::internal::GetCapturedStdout();
    const GridFile f(dir.file("g.grd"));
    EXPECT_EQ(f.gridValue(3, 3), -INFINITY);
    // The value follows a 4-byte length and the 12-character label, hence the 16 bytes.
    const float level = f.f32(f.find("ATRF", 0)->offset + 16);
    EXPECT_TRUE(std::isfinite(level));
    EXPECT_GT(level, 0.0f);
}

// Here the grid holds running maxima that start at 0, so an unreached node reads 0 rather than
// minus infinity. Node (1,3) is about 1118 m and 1000 m from the two firing points, both past 800
// m; node (2,2) is 500 m and 707 m away and is reached by both.
TEST(GridLoop, MaximumLevelModeStartsAtZeroAndWritesNoFiringPoints) {
    ScratchDir dir;
    BrisanRun run = simpleRun(1.0f);
    run.maximumLevel = true;
    run.firingPoints.push_back({1000.0f, 1000.0f, 300.0f, 180.0f, 20.0f, 1.0f});
    std::vector<float> G;
    testing::internal::CaptureStdout();
    GUNLOOP(run, 800.0f, G, 3, 3, dir.file("g.grd"));
    testing::internal::GetCapturedStdout();
    const GridFile f(dir.file("g.grd"));
    EXPECT_EQ(f.countOf("PNTS"), 1);
    EXPECT_EQ(f.gridValue(1, 3), 0.0f); // out of reach of both
    // A node reached by both firing points holds the louder single event, not their sum.
    BrisanRun one = simpleRun(1.0f);
    one.maximumLevel = true;
    LoopWork work;
    work.excess.assign(1, 0.0f);
    work.frequencies = {500.0f};
    const float first = 10.0f * std::log10(pairEnergy(one, run.firingPoints[0], 500.0f, 500.0f, work));
    const float second = 10.0f * std::log10(pairEnergy(one, run.firingPoints[1], 500.0f, 500.0f, work));
    EXPECT_FLOAT_EQ(f.gridValue(2, 2), std::max(first, second));
}

} // namespace

// A hilly range with holes of no data in both grids, several firing points and bands.
BrisanRun hillyRun() {
    // Directivity is kept from simpleRun; the grids, bands and firing points are replaced below.
    BrisanRun run = simpleRun(0.5f);
    run.elevation = flatGrid(21, 21, 50.0f, 0.0f);
    run.flow = flatGrid(21, 21, 50.0f, 200.0f);
    for (int i = 0; i < 21; ++i)
        for (int j = 0; j < 21; ++j) {
            // Values are stored with i varying fastest, both indices counted from 0 here.
            const size_t at = static_cast<size_t>(j * 21 + i);
            run.elevation.values[at] =
                40.0f * std::sin(0.4f * static_cast<float>(i)) * std::cos(0.3f * static_cast<float>(j));
            run.flow.values[at] = (i + j) % 3 == 0 ? 20000.0f : 150.0f + 10.0f * static_cast<float>(i % 4);
        }
    // 1.0e20 marks no data. Index 130 is i = 4, j = 6, the node at (200, 300) right under the
    // first firing point. A lookup in a hole returns the previous result, so levels near one can
    // depend on the order of lookups, which is what the thread comparison needs to exercise.
    for (size_t at : {44u, 45u, 130u, 200u, 301u})
        run.elevation.values[at] = 1.0e20f;
    run.flow.values[150] = 1.0e20f;
    run.bands = {{125.0f, 110.0f, 0.001f}, {500.0f, 120.0f, 0.003f}, {2000.0f, 115.0f, 0.01f}};
    run.firingPoints = {{200.0f, 300.0f, 10.0f, 30.0f, 5.0f, 0.5f},
                        {700.0f, 600.0f, 50.0f, 200.0f, 10.0f, 0.25f},
                        {500.0f, 900.0f, 5.0f, 90.0f, 0.0f, 1.0f}};
    for (float x : {100.0f, 480.0f, 910.0f}) {
        PointOfInterest p;
        p.x = x;
        p.y = 1000.0f - x;
        run.points.push_back(p);
    }
    return run;
}

// Every receiver's level, the point levels and the console are the same on any number of threads.
TEST(GridLoop, TheSameGridFileAndConsoleOnAnyNumberOfThreads) {
    const BrisanRun run = hillyRun();
    ScratchDir dir;
    // Each call overwrites the same file and returns its bytes, so a run has to be read back
    // before the next one starts.
    auto gridAt = [&](int threads, std::string &console) {
        std::vector<float> G;
        testing::internal::CaptureStdout();
        GUNLOOP(run, 800.0f, G, 13, 9, dir.file("g.grd"), threads);
        console = testing::internal::GetCapturedStdout();
        return readBytes(dir.file("g.grd"));
    };
    std::string oneConsole;
    const std::string one = gridAt(1, oneConsole);
    EXPECT_NE(oneConsole.find("Grid Analysis 100.0% complete."), std::string::npos);
    // 16 threads are more than either grid dimension, 13 or 9, so some may find no row or column
    // of their own.
    for (int threads : {2, 5, 16}) {
        std::string console;
        // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing the binary contents
        // of both files.
        EXPECT_TRUE(gridAt(threads, console) == one) << threads << " threads";
        EXPECT_EQ(console, oneConsole) << threads << " threads";
    }
}

// The comparisons are exact, so a cached impedance must equal a freshly computed one to the last
// bit, including after its entry was replaced and computed again.
TEST(ImpedanceCache, GivesExactlyTheImpedanceOfEachBandAndResistivity) {
    ImpedanceCache cache;
    const float frequencies[] = {63.0f, 500.0f, 4000.0f};
    // More resistivities than a band keeps, met again after they were replaced.
    const float sigmas[] = {150.0f,  20000.0f, 150.0f, 300.0f,   80.0f,
                            1000.0f, 5.0e5f,   150.0f, 20000.0f, 300.0f};
    for (int round = 0; round < 2; ++round)
        for (float sigma : sigmas)
            for (size_t b = 0; b < 3; ++b) {
                const float f = frequencies[b];
                // The reference is used up before the next get, which may replace the entry it
                // refers to.
                const GroundImpedance &z = cache.get(b, f, sigma);
                // flat is checked against DBIMPED called with doubles and wedge against the call
                // with floats. The two can differ in their last digits, so one cannot be filled
                // from the other.
                EXPECT_EQ(z.flat, DBIMPED(static_cast<double>(f), static_cast<double>(sigma)))
                    << f << " " << sigma;
                EXPECT_EQ(z.wedge, DBIMPED(f, sigma)) << f << " " << sigma;
            }
    // A band asked at another frequency is not given the first frequency's value.
    EXPECT_EQ(cache.get(0, 125.0f, 150.0f).wedge, DBIMPED(125.0f, 150.0f));
}
