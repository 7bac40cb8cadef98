// A route leg of no length (two points of the deck at one place) flies no distance: it reaches no
// receiver, whether the route is spread across its width or not and under every metric, and the
// route's grid is the one it gives without that leg. Its row of the segment tables is filled as any
// leg's. A short leg of length is computed as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RIV_Io.h"
#include "RIV_TrackNoise.h"
#include "RouteTestSupport.h"

namespace rivvel {
namespace {

using test::Name;

enum class Metric { Ldn, Sel, Lmax };
enum class Width { Narrow, Wide, WideChanging };

const char *MetricName(Metric m) {
    return m == Metric::Ldn ? "LDN" : m == Metric::Sel ? "SEL" : "LMAX";
}
const char *WidthName(Width w) {
    return w == Width::Narrow ? "narrow" : w == Width::Wide ? "wide" : "wide, width changing";
}

// One track along y = 20000 ft through the given x places, its half-widths at each point, flown
// once a day by a mission in a band 1000-2000 ft above a floor of 0, on a grid of 41 by 41 nodes
// 1000 ft apart.
rivvel::Run LegRun(const std::vector<double> &xs, Width width, Metric metric) {
    rivvel::Run run = test::MakeRun(41, 41, 40000);
    run.opt.sel = metric == Metric::Sel;
    run.opt.lmax = metric == Metric::Lmax;
    test::AddMission(run);
    Track t;
    t.name = Name("T");
    for (std::size_t k = 0; k < xs.size(); ++k) {
        t.x.push_back(xs[k]);
        t.y.push_back(20000);
        // The changing route widens along its second half, so that its legs there are computed
        // with the width changing along them.
        const bool wider = width == Width::WideChanging && xs[k] > 15000;
        const double half = width == Width::Narrow ? 1000 : wider ? 6000 : 4000;
        t.left.push_back(half);
        t.right.push_back(half);
        t.floor.push_back(0);
        t.flag.push_back(width == Width::WideChanging ? "NW" : "LW");
    }
    run.tracks.push_back(t);
    MtrSet s;
    s.name = "SET";
    s.trackNames = {Name("T")};
    s.missionNames = {Name("M")};
    s.day = {20};
    s.evening = {0};
    s.night = {0};
    run.mtrSets.push_back(s);
    return run;
}

struct Computed {
    std::vector<float> grid;
    rivvel::Run run;
};

Computed Compute(const std::vector<double> &xs, Width width, Metric metric) {
    Computed c{{}, LegRun(xs, width, metric)};
    LevelGrid grid;
    grid.nx = grid.ny = 41;
    grid.v.assign(41 * 41, 0.0f);
    TRKMAP(c.run, grid, 0);
    c.grid = grid.v;
    return c;
}

float Node(const std::vector<float> &grid, int i, int j) {
    return grid[static_cast<std::size_t>(j - 1) * 41 + (i - 1)];
}

double LargestDifference(const std::vector<float> &a, const std::vector<float> &b) {
    double d = 0;
    for (std::size_t q = 0; q < a.size(); ++q)
        d = std::max(d, std::fabs(double(a[q]) - double(b[q])));
    return d;
}

const Metric Metrics[] = {Metric::Ldn, Metric::Sel, Metric::Lmax};
const Width Widths[] = {Width::Narrow, Width::Wide, Width::WideChanging};

// The route 0 - 15000 - 30000 ft, and the same route with a leg inserted at 15000 ft: of no length,
// or of one foot. The leg of no length leaves the grid exactly as the route without it gives it, wide
// or narrow, under every metric; on a narrow route, where a leg's exposure grows with its length, the
// leg of one foot changes it by a trifle. The level under the route, halfway along its first leg, is
// pinned for each metric and width.
TEST(RIV_SegmentNoise, ALegOfNoLengthLeavesTheRoutesGridAsWithoutItWideOrNarrowUnderEveryMetric) {
    const struct {
        Metric M;
        Width W;
        double Under; // dB, at node (8, 21)
    } routes[] = {
        {Metric::Ldn, Width::Narrow, 48.406},        {Metric::Ldn, Width::Wide, 46.743},
        {Metric::Ldn, Width::WideChanging, 46.743},  {Metric::Sel, Width::Narrow, 97.771},
        {Metric::Sel, Width::Wide, 96.108},          {Metric::Sel, Width::WideChanging, 96.108},
        {Metric::Lmax, Width::Narrow, 100.461},      {Metric::Lmax, Width::Wide, 90.500},
        {Metric::Lmax, Width::WideChanging, 90.500},
    };
    for (const auto &route : routes) {
        SCOPED_TRACE(std::string(MetricName(route.M)) + ", " + WidthName(route.W));
        Computed without = Compute({0, 15000, 30000}, route.W, route.M);
        EXPECT_NEAR(Node(without.grid, 8, 21), route.Under, 0.005);

        Computed none = Compute({0, 15000, 15000, 30000}, route.W, route.M);
        EXPECT_EQ(LargestDifference(none.grid, without.grid), 0.0);
        // The leg's own row of the segment tables is filled as any leg's.
        EXPECT_EQ(none.run.SegLevel(1, 2), none.run.SegLevel(1, 1));
        EXPECT_EQ(none.run.SegEvents(1, 2), none.run.SegEvents(1, 1));
        EXPECT_EQ(none.run.SegLevel(1, 3), without.run.SegLevel(1, 2));

        if (route.W == Width::Narrow) {
            Computed foot = Compute({0, 15000, 15001, 30000}, route.W, route.M);
            EXPECT_LE(LargestDifference(foot.grid, without.grid), 0.05);
            EXPECT_GT(LargestDifference(foot.grid, without.grid), 0.0) << "a leg of one foot is computed";
        }
    }
}

// A route whose two points lie at one place flies nowhere: every node stays 0 dB, wide or narrow,
// under every metric, at a grid node and at a specific point on the place itself.
TEST(RIV_SegmentNoise, ARouteOfNoLengthReachesNoReceiver) {
    for (const Metric metric : Metrics)
        for (const Width width : Widths) {
            SCOPED_TRACE(std::string(MetricName(metric)) + ", " + WidthName(width));
            Computed c = Compute({15000, 15000}, width, metric);
            EXPECT_EQ(*std::max_element(c.grid.begin(), c.grid.end()), 0.0f);
            EXPECT_GT(c.run.SegLevel(1, 1), 0) << "the centreline level of the leg is reported";

            rivvel::Run run = LegRun({15000, 15000}, width, metric);
            run.points.push_back({Name("P"), 15000, 20000});
            LevelGrid point;
            point.nx = point.ny = 1;
            point.v.assign(1, 0.0f);
            TRKMAP(run, point, 1);
            ASSERT_EQ(run.contributors.size(), 1u);
            EXPECT_EQ(run.contributors[0].level, 0.0);
        }
}

} // namespace
} // namespace rivvel
