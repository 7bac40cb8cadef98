// The flight event of a departure: its start of roll belongs to the event under every metric, so
// a number-above count holds a departure's operations wherever its single-event level reaches
// the threshold, behind the start of roll too.
#include "TESSAM_Accumulate.h"
#include "TESSAM_Main.h"
#include "TESSAM_RunFile.h"
#include "TessamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessam;
using namespace tessam::test;

namespace {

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
