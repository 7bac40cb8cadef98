// The grid pass computes the event only inside the profile's footprint: every node above the
// cut-off energy must carry exactly the event computed there directly, nodes never reached keep
// their starting value, and no node stays marked after the pass.
#include "TESSAM_Event.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Flyover.h"
#include "TESSAM_Runway.h"
#include "TESSAM_Setup.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessam;
using namespace tessam::test;

namespace {

void departureCase(TESSAM_Program &p, int n, float spacing) {
    TESSAM_Run &r = p.run;
    r.metric = fixedWidth("DNL", 9);
    r.gridSwitch = fixedWidth("COMPUTEGRD", 10);
    r.topoSwitch = fixedWidth("IGNORETOP", 10);
    r.poiSwitch = fixedWidth("IGNOREPOI", 10);
    r.xmin = r.ymin = -spacing * (n - 1) / 2;
    r.dx = r.dy = spacing;
    p.grid.create(n, n);
    p.cs.nRunways = 1;
    p.cs.runways[1].x2 = 8000;
    p.cs.nTracks = 1;
    TESSAM_Track &t = p.cs.tracks[1];
    t.type = kDeparture;
    t.nSegments = 3;
    t.value = {10000, 5000, 15000};
    t.angle = {0, 60, 0};
    p.cs.nFlightAircraft = 1;
    p.cs.flightAc[1] = {};
    p.cs.flightAc[1].firstProfile = p.cs.flightAc[1].lastProfile = 1;
    p.cs.flightAc[1].firstNoise = p.cs.flightAc[1].lastNoise = 1;
    p.cs.nFlightProfiles = 1;
    TESSAM_FlightProfile &f = p.cs.flightProf[1];
    f.trackType = kDeparture;
    f.type = kCivilian;
    f.day = 20;
    f.nSegments = 3;
    const float dist[3] = {0, 5000, 30000}, alt[3] = {0, 0, 5000};
    for (size_t j = 0; j < 3; ++j) {
        f.seg[j].dist = dist[j];
        f.seg[j].alt = alt[j];
        f.seg[j].speed = j == 0 ? 0.0f : 160.0f;
        f.seg[j].noiseId = fixedWidth("TO", 10);
    }
    p.noise.create(1, 0);
    p.noise.flightIds[1] = fixedWidth("TO", 10);
    for (int m = 1; m <= kDistances; ++m) {
        const double d = std::pow(10.0, (22.0 + m) / 10.0);
        p.noise.flightLevel(m, 1, 0) = static_cast<float>(110 - 20 * std::log10(d / 200) - 2e-3 * d);
        p.noise.flightLevel(m, 1, 1) = p.noise.flightLevel(m, 1, 0) - 4;
    }
    INTLZE(p);
    FLTPREP(p, 1);
    RWYGEOM(p, 1, 1);
    FLTTRK(p, 1, 1);
    FPRFSTOR(p, 1);
}

} // namespace

TEST(GridPass, FootprintMatchesTheDirectComputation) {
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    departureCase(p, 61, 500);
    FLYOVER(p, 1, 1);
    int computed = 0, footprint = 0;
    for (int i = 1; i <= p.grid.nx; ++i) {
        for (int j = 1; j <= p.grid.ny; ++j) {
            const double stored = p.grid.layer1[p.grid.index(i, j)];
            ASSERT_GT(stored, 0) << "node left marked";
            const double x = p.run.xmin + (i - 1) * p.run.dx, y = p.run.ymin + (j - 1) * p.run.dy;
            const double direct = FLTEVENT(p, 1, 1, x, y, p.grid.height[p.grid.index(i, j)]);
            if (stored != 1.0)
                ++computed;
            if (direct >= p.metric.flightCutoff) {
                ++footprint;
                EXPECT_NEAR(stored - 1.0, direct, 1e-9 * direct) << i << " " << j;
            }
        }
    }
    EXPECT_GT(footprint, 100);
    EXPECT_LT(computed, p.grid.nx * p.grid.ny); // the pass stays near the footprint
    EXPECT_GE(computed, footprint);
}

TEST(GridPass, StopsAfterANauticalMileOfNegligibleNodes) {
    // 500 ft spacing: 13 negligible nodes in a row are recorded, the 14th ends the scan.
    ProgramUnderTest t;
    TESSAM_Program &p = *t.p;
    departureCase(p, 201, 500);
    p.metric.flightCutoff = 1e30; // every node negligible
    FLYOVER(p, 1, 1);
    const auto computed = [&](int i, int j) { return p.grid.layer1[p.grid.index(i, j)] != 1.0; };
    // The takeoff point (0, 0) is node (101, 101); only seeds on the runway line lie within 13
    // columns of it.
    EXPECT_TRUE(computed(101, 101 + 13));
    EXPECT_FALSE(computed(101, 101 + 14));
    EXPECT_TRUE(computed(101, 101 - 13));
    EXPECT_FALSE(computed(101, 101 - 14));
    // West of the takeoff point the columns stop 13 columns out.
    EXPECT_TRUE(computed(101 - 12, 101));
    EXPECT_FALSE(computed(101 - 13, 101));
}
