// The time-of-day weights of Rivvel's metrics, end to end: the test deck is run with its operations all
// in one period of the day, once under LEQ (every operation counts once) and once under each weighted
// metric. The weights are the only difference, so the totals at the specific points differ by
// 10 log10 of the weight: 10 dB for night operations in Ldn and CNEL, 10 log10 3 = 4.77 dB for evening
// operations in CNEL; Ldn counts the evening as day. SEL weighs no period.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RouteTestSupport.h"

namespace rivvel {
namespace {

const std::string Data = SONDREL_TEST_DATA_DIR;

struct Ops {
    int day, evening, night;
};

// The operation rows of the deck's MOA and MTR sets, with the air time of the MOA row.
std::string WithOps(std::string deck, Ops ops) {
    auto replaceRow = [&](const std::string &row, const std::string &name, const std::string &tail) {
        const size_t at = deck.find(row);
        EXPECT_NE(at, std::string::npos) << row;
        if (at == std::string::npos)
            return;
        char text[128];
        std::snprintf(text, sizeof text, "  \"%s\"  %d  %d  %d%s", name.c_str(), ops.day, ops.evening,
                      ops.night, tail.c_str());
        deck.replace(at, row.size(), text);
    };
    replaceRow("  \"Alpha Low\"  600       60     24     30", "Alpha Low", "  30");
    replaceRow("  \"Route Run\"  240       24     12", "Route Run", "");
    return deck;
}

// The "Total Level" of each specific point in the run log.
std::vector<double> PointTotals(const std::string &dir, Ops ops, const std::string &metric) {
    test::WriteFile(dir + "/case.inx", WithOps(test::ReadFile(Data + "/basic.inx"), ops));
    const test::ProgramResult r = test::RunProgram(dir, {"case.inx", metric});
    EXPECT_EQ(r.status, 0) << r.output;
    std::vector<double> totals;
    for (const std::string &line : test::ReadLines(dir + "/case_" + metric + ".txt"))
        if (line.size() > 100 && line.compare(80, 20, "Total Level ........") == 0) {
            // A level under the 35 dB floor is printed "< 35.0" and would hide the weights.
            EXPECT_EQ(line.find('<'), std::string::npos) << line;
            totals.push_back(line.find('<') == std::string::npos ? std::stod(line.substr(100)) : 0.0);
        }
    return totals;
}

TEST(MetricWeights, TotalsOfEachPeriodAgainstLeq) {
    const struct Case {
        const char *what;
        Ops ops;
        const char *metric;
        double aboveLeq; // dB, hand-computed
    } cases[] = {
        {"day in Ldn", {10000, 0, 0}, "LDN", 0.0},    {"day in CNEL", {10000, 0, 0}, "CNEL", 0.0},
        {"evening in Ldn", {0, 6000, 0}, "LDN", 0.0}, {"evening in CNEL", {0, 6000, 0}, "CNEL", 4.771},
        {"night in Ldn", {0, 0, 2400}, "LDN", 10.0},  {"night in CNEL", {0, 0, 2400}, "CNEL", 10.0},
    };
    const std::string dir = test::ScratchDir("metric_weights");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> leq = PointTotals(dir, c.ops, "LEQ");
        const std::vector<double> weighted = PointTotals(dir, c.ops, c.metric);
        ASSERT_EQ(leq.size(), 2u);
        ASSERT_EQ(weighted.size(), leq.size());
        for (size_t k = 0; k < leq.size(); ++k) {
            // The levels are printed to 0.1 dB, so their difference is good to a little over that.
            EXPECT_NEAR(weighted[k] - leq[k], c.aboveLeq, 0.11) << "point " << k + 1;
        }
    }
}

TEST(MetricWeights, SelDoesNotWeighThePeriods) {
    const std::string dir = test::ScratchDir("metric_sel");
    const std::vector<double> day = PointTotals(dir, {3000, 0, 0}, "SEL");
    const std::vector<double> evening = PointTotals(dir, {0, 3000, 0}, "SEL");
    const std::vector<double> night = PointTotals(dir, {0, 0, 3000}, "SEL");
    ASSERT_EQ(day.size(), 2u);
    EXPECT_EQ(day, evening);
    EXPECT_EQ(day, night);
}

} // namespace
} // namespace rivvel
