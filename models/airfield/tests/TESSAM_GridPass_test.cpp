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

#include <array>
#include <cmath>
#include <vector>

using namespace tessam;
using namespace tessam::test;

namespace {

// The turn between the track's two straight legs (10000 and 15000 ft): its radius in ft and its
// angle in degrees, right positive.
struct Turn {
    float radius = 5000, angle = 60;
};

// A departure (or an arrival) turning over an n x n grid; its climb starts at 5000 ft flown unless
// the profile is level at `level` ft.
void departureCase(TESSAM_Program &p, int n, float spacing, int type = kCivilian, const char *metric = "DNL",
                   float level = 0, int trackType = kDeparture, Turn turn = {}) {
    TESSAM_Run &r = p.run;
    r.metric = fixedWidth(metric, 9);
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
    t.type = trackType;
    t.nSegments = 3;
    t.value = {10000, turn.radius, 15000};
    t.angle = {0, turn.angle, 0};
    p.cs.nFlightAircraft = 1;
    p.cs.flightAc[1] = {};
    p.cs.flightAc[1].firstProfile = p.cs.flightAc[1].lastProfile = 1;
    p.cs.flightAc[1].firstNoise = p.cs.flightAc[1].lastNoise = 1;
    p.cs.nFlightProfiles = 1;
    TESSAM_FlightProfile &f = p.cs.flightProf[1];
    f.trackType = trackType;
    f.type = type;
    f.day = 20;
    f.nSegments = 3;
    const float dist[3] = {0, 5000, 30000};
    const float alt[3] = {level, level, level > 0 ? level : 5000};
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
    struct Case {
        const char *what;
        int n;
        float spacing;
        Turn turn;
        double cutoffScale; // of the metric's cut-off energy
    } cases[] = {
        {"a 60 degree turn", 61, 500, {5000, 60}, 1},
        // The turn brings the second leg back under the first one's columns. Scanning down from
        // the first leg, a column stops in the quiet stretch between the legs, short of the second
        // leg's footprint; the phases seeded on the second leg start at nodes the first leg's scans
        // computed and end there.
        {"a 120 degree turn", 41, 1000, {2000, 120}, 1},
        // The second leg flies back past the takeoff point, 16000 ft to the side of the first. The
        // columns behind the takeoff point start their scans midway between the second leg's
        // footprint and the start of roll's, and the upward scans end in the quiet stretch below
        // the start of roll's.
        {"a half turn", 121, 500, {8000, 180}, 0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramUnderTest t;
        TESSAM_Program &p = *t.p;
        departureCase(p, c.n, c.spacing, kCivilian, "DNL", 0, kDeparture, c.turn);
        p.metric.flightCutoff *= c.cutoffScale;
        FLYOVER(p, 1, 1);
        int computed = 0, footprint = 0, missed = 0;
        for (int i = 1; i <= p.grid.nx; ++i) {
            for (int j = 1; j <= p.grid.ny; ++j) {
                const double stored = p.grid.layer1[p.grid.index(i, j)];
                ASSERT_GT(stored, 0) << "node left marked";
                const double x = p.run.xmin + (i - 1) * p.run.dx, y = p.run.ymin + (j - 1) * p.run.dy;
                const double direct = FLTEVENT(p, 1, 1, x, y, p.grid.height[p.grid.index(i, j)]);
                if (stored != 1.0) {
                    ++computed;
                    // Whatever reached it, a node takes the profile's event once.
                    EXPECT_NEAR(stored - 1.0, direct, 1e-9 * direct) << i << " " << j;
                }
                if (direct >= p.metric.flightCutoff) {
                    ++footprint;
                    missed += stored == 1.0;
                }
            }
        }
        EXPECT_EQ(missed, 0) << "of " << footprint << " nodes above the cut-off";
        EXPECT_GT(footprint, 100);
        EXPECT_LT(computed, p.grid.nx * p.grid.ny); // the pass stays near the footprint
        EXPECT_GE(computed, footprint);
    }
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

// Receptors evaluated side by side: each lane carries the bits of its receptor computed alone, and
// taking a lane leaves the results FLTEVENT leaves and counts one evaluation. The receptors: beside
// the runway, behind the runway's start (a low segment seen off its end), within 10 ft of a path
// point, beside the turn, at the centre of the turn (of a level arc: where the arc's quadratic has
// no discriminant) and beyond the noise tables' last distance.
TEST(EventLanes, EachLaneIsTheReceptorsOwnEvent) {
    struct Variant {
        int type;
        const char *metric;
        float level;
        int trackType;
    };
    // Civil departures take the start of roll from their own flight data.
    const Variant variants[] = {{kCivilian, "DNL", 0, kDeparture}, {kCivilian, "ALM", 0, kDeparture},
                                {kBased, "DNL", 0, kArrival},      {kBased, "DNL", 800, kArrival},
                                {kCivilian, "DNL", 0, kArrival},   {kBased, "ALM", 0, kArrival}};
    for (const Variant &v : variants) {
        ProgramUnderTest t;
        TESSAM_Program &p = *t.p;
        departureCase(p, 61, 500, v.type, v.metric, v.level, v.trackType);
        FLYPATH(p, 1, 1);
        if (p.fw.takeoffRoll)
            SORSETUP(p, 1, 1);
        const TESSAM_FlightWork &w = p.fw;
        // The turn is an arc, or chords for a maximum-level metric.
        size_t arc = 0;
        for (size_t b = 2; b <= static_cast<size_t>(w.ns) && !arc; ++b)
            if (w.mturn[b] != 0)
                arc = b;
        ASSERT_EQ(arc > 0, !p.switches.maxLevel) << v.metric;
        std::vector<std::array<double, 3>> receptors = {{2000, 1500, 0},
                                                        {-3000, 40, 0},
                                                        {w.mx[3], w.my[3], w.mz[3] + 5},
                                                        {w.mx[4], w.my[4] + 700, 0},
                                                        {90000, -70000, 0}};
        if (arc) {
            const size_t a = arc - 1;
            const double cx = w.mcx[arc], cy = w.mcy[arc];
            receptors.push_back({cx, cy, 0});
            if (v.level > 0) {
                // Every point of the level arc is as far from its centre: the closed form.
                const TESSAM_ArcResult r = SEGARC(w.seg2R[a], w.segL2[a], w.mturn[arc], w.segRg[a],
                                                  w.segRg2[a], w.segSqrt[a], w.mweight[a], w.mweight[arc], cx,
                                                  cy, 0, w.segStartCos[a], w.segStartSin[a], cx, cy, w.mz[a]);
                const double d2 = w.segL2[a] + w.mz[a] * w.mz[a];
                EXPECT_EQ(r.share,
                          w.seg2R[a] * std::fabs(w.mturn[arc] * w.segSqrt[a] *
                                                 (w.mweight[a] + w.mweight[arc]) / (4 * std::pow(d2, 1.5))));
                EXPECT_EQ(r.closest, std::sqrt(d2));
                // The receptors evaluated side by side take the same closed form for that arc.
                FLTEVENT(p, 1, 1, cx, cy, 0);
                EXPECT_EQ(w.evE[arc][0], r.share);
                EXPECT_EQ(w.evD[arc][0], r.closest);
            }
        }
        struct Alone {
            double value, energy, slant, s, alt;
        };
        std::vector<Alone> alone;
        for (const auto &r : receptors) {
            const double value = FLTEVENT(p, 1, 1, r[0], r[1], r[2]);
            alone.push_back({value, w.eventEnergy, w.closestSlant, w.closestS, w.closestAlt});
            EXPECT_GT(value, 0) << v.metric << " " << r[0] << " " << r[1];
        }
        for (int n = 1; n <= kEventLanes; ++n)
            for (size_t first = 0; first + static_cast<size_t>(n) <= receptors.size(); ++first) {
                TESSAM_Lanes x, y, z, values;
                for (size_t l = 0; l < kEventLanes; ++l) {
                    // Lanes past n take the first receptor again.
                    const auto &r = receptors[first + (l < static_cast<size_t>(n) ? l : 0)];
                    x[l] = r[0];
                    y[l] = r[1];
                    z[l] = r[2];
                }
                TESSAM_EventLanes(p, 1, 1, x, y, z, n, values);
                for (int l = 0; l < n; ++l) {
                    const Alone &a = alone[first + static_cast<size_t>(l)];
                    const long long before = w.evaluations;
                    TESSAM_TakeEventLane(p.fw, l);
                    EXPECT_EQ(w.evaluations, before + 1);
                    EXPECT_EQ(values[static_cast<size_t>(l)], a.value)
                        << v.metric << " " << n << " " << first + l;
                    EXPECT_EQ(w.eventEnergy, a.energy);
                    EXPECT_EQ(w.closestSlant, a.slant);
                    EXPECT_EQ(w.closestS, a.s);
                    EXPECT_EQ(w.closestAlt, a.alt);
                }
            }
    }
}

namespace {

// The first leg of 4,000 m and the leg of 8,000 m after the turn, in feet.
constexpr float kFirstLeg = 13123, kCutLeg = 26247;

// The leg after the departure's first leg and a turn (or a straight leg in its place), cut into
// `pieces` collinear segments of equal length: one track written two ways. The profile climbs over
// the whole track unless it is level at `level` ft.
struct CutLeg {
    const char *what;
    float turnRadius, turnAngle;
    float level;
    double toleranceDb;
};

void cutLegCase(TESSAM_Program &p, const CutLeg &c, int pieces) {
    departureCase(p, 11, 1000, kCivilian, "DNL", c.level);
    TESSAM_Track &t = p.cs.tracks[1];
    t.nSegments = 2 + pieces;
    t.value[0] = kFirstLeg;
    t.value[1] = c.turnRadius;
    t.angle[0] = 0;
    t.angle[1] = c.turnAngle;
    for (size_t k = 0; k < static_cast<size_t>(pieces); ++k) {
        t.value[2 + k] = kCutLeg / static_cast<float>(pieces);
        t.angle[2 + k] = 0;
    }
    p.cs.flightProf[1].seg[2].dist = 60000;
    INTLZE(p);
    FLTPREP(p, 1);
    RWYGEOM(p, 1, 1);
    FLTTRK(p, 1, 1);
    FPRFSTOR(p, 1);
    FLYOVER(p, 1, 1);
}

} // namespace

TEST(CollinearPieces, ALegCutIntoPiecesGivesTheWholeLegsEvents) {
    // Receptors 1 to 4 km either side of the leg's middle. Cut into many short pieces, a piece's
    // share falls below the turn's: the pieces of the leg govern together, as the leg does whole.
    // What remains is the formulas' own: a straight segment seen off its end at low height takes
    // an end correction, and each segment is attenuated at its own closest point (a piece's nearer
    // end, higher up a climb than the whole leg's closest point). Level at 3,000 ft neither applies.
    const CutLeg legs[] = {
        {"a 60 degree right turn, climbing", 9843, 60, 0, 0.1},
        {"a 60 degree left turn, climbing", 9843, -60, 0, 0.1},
        {"a 60 degree right turn, level at 1,000 ft", 9843, 60, 1000, 0.2},
        {"a 7,000 m straight, climbing", 22966, 0, 0, 0.25},
        {"a 60 degree right turn, level at 3,000 ft", 9843, 60, 3000, 1e-6},
        {"a 7,000 m straight, level at 3,000 ft", 22966, 0, 3000, 1e-6},
    };
    for (const CutLeg &c : legs) {
        std::vector<double> whole;
        for (int pieces : {1, 2, 5, 10, 25, 50, 97}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << pieces << " pieces");
            ProgramUnderTest t;
            TESSAM_Program &p = *t.p;
            cutLegCase(p, c, pieces);
            const TESSAM_TrackPoint &start = p.fw.track[c.turnAngle == 0 ? 3 : 4];
            const double h = start.heading, half = kCutLeg / 2;
            const double mx = start.x + half * std::cos(h), my = start.y + half * std::sin(h);
            std::vector<double> levels;
            for (double side : {-1.0, 1.0})
                for (double feet : {3281.0, 6562.0, 9843.0, 13123.0}) {
                    const double d = side * feet;
                    levels.push_back(
                        10 * std::log10(FLTEVENT(p, 1, 1, mx + d * std::sin(h), my - d * std::cos(h), 4)));
                }
            if (pieces == 1) {
                whole = levels;
                continue;
            }
            for (size_t k = 0; k < levels.size(); ++k)
                EXPECT_NEAR(levels[k], whole[k], c.toleranceDb) << "receptor " << k;
        }
    }
}
