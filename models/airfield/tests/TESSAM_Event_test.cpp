// The flight event of a departure: its start of roll belongs to the event under every metric, so
// a number-above count holds a departure's operations wherever its single-event level reaches
// the threshold, behind the start of roll too. The same departure at an airfield lifted with
// everything on it gives the same levels, but for the noise tables' lowering with the elevation.
#include "TESSAM_Accumulate.h"
#include "TESSAM_Main.h"
#include "TESSAM_RunFile.h"
#include "TESSAM_Setup.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace tessam;
using namespace tessam::test;

namespace {

// Runs the program on the demo's run file and the decks it names in the current folder; returns
// the program with its grid and point totals as the outputs take them.
std::unique_ptr<ProgramUnderTest> RunTheDemoDecks() {
    auto prog = std::make_unique<ProgramUnderTest>();
    TESSAM_Program &p = *prog->p;
    p.run.runfilename = fixedWidth("demo.run", 12);
    try {
        RDRUN(p);
        TESSAM_MetricChecks(p);
        TESSAM_ReadInputs(p);
        TESSAM_Compute(p);
    } catch (const TESSAM_Stop &) {
        ADD_FAILURE() << prog->text();
    }
    return prog;
}

class DepartureEvent : public ::testing::Test {
protected:
    void SetUp() override {
        dir.copyFixture("demo.run");
        // JETDEP alone flies (10 day, 2 evening and 1 night operations), no run-up; a point of interest
        // stands 2000 ft behind the start of roll at the runway's west end.
        std::vector<std::string> opx = readLines(fixture("demo.opx"));
        for (const char *profile : {"JETARR", "PROPDEP"}) {
            const size_t at = lineStarting(opx, profile) + 1;
            opx[at] = put(opx[at], 31, "     0.000     0.000     0.000");
        }
        const size_t runup = lineStarting(opx, "RUNUP1");
        for (size_t segment = runup + 1; segment <= runup + 2; ++segment)
            opx[segment] = put(opx[segment], 35, "     0.000     0.000     0.000");
        const size_t school = lineStarting(opx, "SCHOOL");
        opx[school] = put(opx[school], 11, "   -2000.0       0.0");
        writeLines(dir.file("demo.opx"), opx);
    }

    // Runs the case under the metric (and profile) on a 500 ft grid; returns the program with its
    // grid and point totals as the outputs take them.
    std::unique_ptr<ProgramUnderTest> run(const char *metric, const char *profile) {
        std::vector<std::string> lines = readLines(fixture("demo.run"));
        const size_t grid = lineStarting(lines, "COMPUTEGRD");
        lines[grid] = put(put(lines[grid], 46, fixedWidth(metric, 9)), 55, fixedWidth(profile, 10));
        lines[grid + 2] = put(lines[grid + 2], 1, "     500.0     500.0");
        writeLines(dir.file("demo.run"), lines);
        return RunTheDemoDecks();
    }

    ScratchDir dir;
};

} // namespace

TEST_F(DepartureEvent, NumberAboveCountsTheOperationsWhereverTheEventReachesTheThreshold) {
    // The count of NA...SEL once left out the start of roll; NA...ALM takes its largest level.
    struct Case {
        const char *single, *counted;
        double threshold;
    } cases[] = {{"SEL", "NA085SEL", 85}, {"ALM", "NA080ALM", 80}};
    const double ops = 10 + 2 + 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counted);
        const auto single = run(c.single, "JETDEP");
        const TESSAM_Program &one = *single->p;
        const auto counted = run(c.counted, "");
        const TESSAM_Program &na = *counted->p;
        ASSERT_EQ(na.grid.layer1.size(), one.grid.layer1.size());
        ASSERT_FALSE(na.grid.layer1.empty());
        int behindRoll = 0, compared = 0;
        for (int i = 1; i <= na.grid.nx; ++i)
            for (int j = 1; j <= na.grid.ny; ++j) {
                const size_t k = na.grid.index(i, j);
                const double level = 10 * std::log10(std::max(one.grid.layer1[k], 1.0));
                if (std::fabs(level - c.threshold) < 0.05)
                    continue; // rounding decides at the threshold itself
                SCOPED_TRACE(testing::Message() << "node (" << i << ", " << j << ") at " << level);
                EXPECT_EQ(na.grid.layer1[k], level > c.threshold ? ops : 0.0);
                ++compared;
                behindRoll += level > c.threshold && TESSAM_NodeX(na.run, i) < 0;
            }
        EXPECT_GT(compared, 1000);
        EXPECT_GT(behindRoll, 10); // the start of roll's own loud nodes are among them
        // The point of interest behind the roll.
        const double pointLevel = 10 * std::log10(one.poiFlight[1]);
        ASSERT_GT(pointLevel, c.threshold) << pointLevel;
        EXPECT_EQ(na.poiFlight[1], ops);
    }
}

namespace {

// The example case with JETDEP alone, climbing from the ground to 1500 ft at 6000 ft and to 4500 ft
// at 20000 ft, and the school 6000 ft behind the runway: from there the climb's closest point lies
// on its line produced back beyond its start, about 1000 ft below the ground, far off its end.
class LiftedSite : public ::testing::Test {
protected:
    // Runs the case with the airfield, the runway, the pad and the profile's altitudes raised by
    // `lift` feet (the points of interest stand at their heights above the ground); returns the
    // program with its grid and point totals.
    std::unique_ptr<ProgramUnderTest> run(double lift) {
        ScratchDir dir;
        dir.copyFixture("demo.run");
        std::vector<std::string> run = readLines(fixture("demo.run"));
        const size_t grid = lineStarting(run, "COMPUTEGRD");
        run[grid] = put(put(run[grid], 46, fixedWidth("SEL", 9)), 55, fixedWidth("JETDEP", 10));
        writeLines(dir.file("demo.run"), run);

        std::vector<std::string> opx = readLines(fixture("demo.opx"));
        const auto raise = [&](size_t line, int col, double feet) {
            char text[16];
            std::snprintf(text, sizeof text, "%10.1f", feet + lift);
            opx[line] = put(opx[line], col, text);
        };
        raise(lineStarting(opx, "AIRFIELD") + 2, 31, 100);
        const size_t runway = lineStarting(opx, "RW09");
        raise(runway, 31, 100);
        raise(runway, 61, 100);
        raise(lineStarting(opx, "PAD1"), 31, 100);
        const size_t school = lineStarting(opx, "SCHOOL");
        opx[school] = put(opx[school], 11, "   -6000.0    2000.0");
        const size_t jet = lineStarting(opx, "JETDEP") + 2;
        const double altitudes[] = {100, 1600, 4600, 6100};
        for (size_t k = 0; k < 4; ++k)
            raise(jet + k, 21, altitudes[k]);
        for (const char *other : {"JETARR", "PROPDEP"}) {
            const size_t at = lineStarting(opx, other) + 1;
            opx[at] = put(opx[at], 31, "     0.000     0.000     0.000");
        }
        const size_t runup = lineStarting(opx, "RUNUP1");
        for (size_t segment = runup + 1; segment <= runup + 2; ++segment)
            opx[segment] = put(opx[segment], 35, "     0.000     0.000     0.000");
        writeLines(dir.file("demo.opx"), opx);

        return RunTheDemoDecks();
    }
};

double Db(double energy) {
    return 10 * std::log10(energy);
}

} // namespace

TEST_F(LiftedSite, GivesTheSameLevelsLessTheElevationAdjustment) {
    const auto ground = run(0);
    const TESSAM_Program &one = *ground->p;
    // The school's event: the start of roll 6000 ft ahead of it, the climb far off its start.
    EXPECT_NEAR(Db(one.poiFlight[1]), 92.098, 0.001);
    // Lifted, the climb's line produced below the ground lies as deep below it, and the end
    // correction far behind the runway stays what it is.
    for (const double lift : {984.0, 4921.0, -1411.0}) {
        SCOPED_TRACE(testing::Message() << "lifted " << lift << " ft");
        const auto lifted = run(lift);
        const TESSAM_Program &two = *lifted->p;
        const double adjustment = -kElevationAdjustmentDbPerFoot * lift;
        for (int r = 1; r <= one.cs.nPoints; ++r)
            EXPECT_NEAR(Db(two.poiFlight[static_cast<size_t>(r)]) - Db(one.poiFlight[static_cast<size_t>(r)]),
                        adjustment, 0.001)
                << "point " << r;
        // Every node both reach moves by the adjustment alone; a node only one reaches lies at the
        // cut-off, within the adjustment of it. A level metric's grid starts at 1 (0 dB).
        ASSERT_EQ(two.grid.layer1.size(), one.grid.layer1.size());
        const double cutoff = Db(one.metric.flightCutoff);
        int compared = 0, edge = 0;
        for (size_t k = 0; k < one.grid.layer1.size(); ++k) {
            const double a = one.grid.layer1[k] - 1, b = two.grid.layer1[k] - 1;
            if (a > 0 && b > 0) {
                EXPECT_NEAR(Db(b) - Db(a), adjustment, 0.001) << "node " << k;
                ++compared;
            } else if (a > 0 || b > 0) {
                EXPECT_NEAR(Db(std::max(a, b)), cutoff, std::fabs(adjustment) + 0.001) << "node " << k;
                ++edge;
            }
        }
        EXPECT_GT(compared, 200);
        EXPECT_LT(edge, compared / 10);
    }
}
