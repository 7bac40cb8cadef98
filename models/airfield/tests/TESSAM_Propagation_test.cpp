// Propagation over terrain on small hand-made grids: the flat-ground, valley and ridge models,
// the blend over mixed ground, and the terrain factor of a cut across a hill.
#include "TESSAM_Propagation.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessam;
using namespace tessam::test;

namespace {

// Terrain of 101 by 101 nodes 100 ft apart from (0, 0): a level plain at 100 ft, optionally with
// a ridge along x = 5000, and ground of one impedance.
void terrain(TESSAM_Program &p, double ridgeHeight, float flow) {
    for (TESSAM_TerrainGrid *g : {&p.elevation, &p.impedance}) {
        g->nx = g->ny = 101;
        g->dx = g->dy = 100;
        g->x0 = g->y0 = 0;
        g->values.assign(101 * 101, 0.0f);
    }
    for (int i = 1; i <= 101; ++i) {
        for (int j = 1; j <= 101; ++j) {
            const double x = (i - 1) * 100.0;
            p.elevation.at(i, j) =
                static_cast<float>(100 + ridgeHeight * std::exp(-std::pow((x - 5000) / 400, 2)));
            p.impedance.at(i, j) = flow;
        }
    }
}

} // namespace

TEST(GroundEffect, FlatGroundModel) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    EXPECT_NEAR(LEVEL(p, 1e-6, 1e-6, 1000, 1), 5.0, 1e-6); // hard ground at grazing
    EXPECT_NEAR(LEVEL(p, 0, 2, 500, 0), -16.0, 1e-12);     // soft ground, source on the ground
    EXPECT_DOUBLE_EQ(LEVEL(p, 0, 0, 0, 0), 0.0);
    // Hard ground: the two branches of the model meet with a step at q = 0.1055.
    const double below = LEVEL(p, 10, 10, 10 * 10 / 0.10549, 1),
                 above = LEVEL(p, 10, 10, 10 * 10 / 0.10551, 1);
    EXPECT_GT(above - below, 1.0);
    EXPECT_THROW(LEVEL(p, 1, 1, 100, 2), TESSAM_Stop);
    EXPECT_NE(t.text().find("Error in Gndtyp; Must be 0 or 1"), std::string::npos);
}

TEST(GroundEffect, BlendOverMixedGround) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    double d[11];
    int hard[11];
    for (int i = 1; i <= 10; ++i) {
        d[i] = (i - 1) * 100.0;
        hard[i] = 1;
    }
    EXPECT_NEAR(VARYSURF(p, d, hard, 10, 2, 2, -5, 3), 3, 1e-12); // all hard: the hard value
    for (int i = 1; i <= 10; ++i)
        hard[i] = 0;
    EXPECT_NEAR(VARYSURF(p, d, hard, 10, 2, 2, -5, 3), -5, 1e-12);
    hard[5] = 1;
    const double mixed = VARYSURF(p, d, hard, 10, 2, 2, -5, 3);
    EXPECT_GT(mixed, -5);
    EXPECT_LT(mixed, 3);
}

TEST(GroundEffect, ValleyAddsFocusingOverHardGround) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    const double flat = LEVEL(p, 3, 3, 1000, 1);
    EXPECT_GT(UPVAL(p, 3, 3, 1000, 500, 0.05, 1), flat);
    EXPECT_NEAR(UPVAL(p, 3, 3, 1000, 500, 0.0, 1), flat, 1e-12);
}

TEST(TerrainCut, FlatTerrainIsTheFlatGroundModel) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    terrain(p, 0, 150);
    const double factor = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 105);
    const double expected = LEVEL(p, 10 * 0.3048, 5 * 0.3048, 8000 * 0.3048, 0);
    EXPECT_NEAR(10 * std::log10(factor), expected, 1e-9);
    // A receptor below the terrain counts as 5 ft above it.
    const double buried = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 0);
    EXPECT_NEAR(buried, factor, 1e-12);
}

TEST(TerrainCut, ARidgeBetweenSourceAndReceptorShieldsIt) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    terrain(p, 0, 150);
    const double open = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 105);
    terrain(p, 150, 150);
    const double shielded = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 105);
    EXPECT_LT(10 * std::log10(shielded), 10 * std::log10(open) - 5) << open << " " << shielded;
    // Of several source positions the least shielded one counts: one high above the ridge.
    const double overTop = TERFAC(p, 1000, 5000, 110, 1000, 5000, 3000, 0, 0, -999, 9000, 5000, 105);
    EXPECT_GT(overTop, shielded);
    // A third position is looked at only when the second is present.
    EXPECT_DOUBLE_EQ(TERFAC(p, 1000, 5000, 110, 0, 0, -999, 1000, 5000, 3000, 9000, 5000, 105), shielded);
}

TEST(TerrainCut, HardGroundIsLouderThanSoft) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    terrain(p, 0, 150);
    const double soft = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 105);
    terrain(p, 0, 20000);
    const double hard = TERFAC(p, 1000, 5000, 110, 0, 0, -999, 0, 0, -999, 9000, 5000, 105);
    EXPECT_GT(hard, soft);
}
