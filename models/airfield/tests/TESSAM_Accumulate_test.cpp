// A flight pass's additions to the receptor grid: each metric family's layer and rule, the marks
// that keep a node from being computed twice in one pass, the worker's record, and the fold of a
// record into the main program's layer 1.
#include "TESSAM_Accumulate.h"
#include "TESSAM_Data.h"
#include "TESSAM_FlightStage.h"
#include "TESSAM_Output.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace tessam;

namespace {

struct MetricCase {
    const char *name;
    bool counting, keepLargest, exposureCounted;
    bool largest; // the rule the pass's layer takes
};

const MetricCase kMetrics[] = {
    {"DNL: layer 1 sums", false, false, false, false},
    {"ALM: layer 1 keeps the largest", false, true, false, true},
    {"NA...SEL: layer 2 sums", true, false, true, false},
    {"NA...ALM: layer 2 keeps the largest", true, true, false, true},
};

// A 3 x 3 grid whose layers hold 5 everywhere.
std::unique_ptr<TESSAM_Program> gridProgram(const MetricCase &m) {
    auto p = std::make_unique<TESSAM_Program>();
    p->grid.create(3, 3);
    p->grid.layer1.assign(9, 5.0);
    p->grid.layer2.assign(9, 5.0);
    p->switches.counting = m.counting;
    p->switches.keepLargest = m.keepLargest;
    p->switches.exposureCounted = m.exposureCounted;
    return p;
}

} // namespace

TEST(PassLayer, TakesEachMetricsRuleMarksTheNodeAndRecordsLayerOneOnly) {
    for (const MetricCase &m : kMetrics) {
        for (bool keepsGrid : {true, false}) {
            SCOPED_TRACE(std::string(m.name) + (keepsGrid ? ", recording" : ", in place"));
            auto p = gridProgram(m);
            TESSAM_FlightRecord record;
            record.keepsGrid = keepsGrid;
            p->record = &record;
            const size_t below = p->grid.index(2, 1), above = p->grid.index(3, 3);
            TESSAM_PassLayer layer(*p);
            layer.addAndMark(below, 3.0);
            layer.addAndMark(above, 7.0);
            EXPECT_TRUE(layer.marked(below) && layer.marked(above));
            EXPECT_FALSE(layer.marked(p->grid.index(1, 1)));
            const std::vector<double> &used = m.counting ? p->grid.layer2 : p->grid.layer1;
            const std::vector<double> &other = m.counting ? p->grid.layer1 : p->grid.layer2;
            EXPECT_EQ(used[below], m.largest ? -5.0 : -8.0);
            EXPECT_EQ(used[above], m.largest ? -7.0 : -12.0);
            EXPECT_EQ(other, std::vector<double>(9, 5.0));
            EXPECT_EQ(p->marked.nodes(), (std::vector<size_t>{below, above}));
            if (keepsGrid && !m.counting) {
                const std::vector<TESSAM_GridContribution> added = record.grid.contributions();
                ASSERT_EQ(added.size(), 2u);
                EXPECT_EQ(added[0].node, below);
                EXPECT_EQ(added[0].value, 3.0);
                EXPECT_EQ(added[1].node, above);
                EXPECT_EQ(added[1].value, 7.0);
            } else {
                EXPECT_TRUE(record.grid.empty());
            }
            TESSAM_ClearMarks(*p);
            EXPECT_EQ(used[below], m.largest ? 5.0 : 8.0);
            EXPECT_EQ(used[above], m.largest ? 7.0 : 12.0);
            EXPECT_FALSE(layer.marked(below) || layer.marked(above));
            EXPECT_TRUE(p->marked.empty());
        }
    }
}

TEST(PassLayer, AWorkerWithoutLayerOneMarksByItsPassMarksAndRecordsTheSame) {
    // One of several workers has no layer 1 of its own: a pass marks and records exactly the nodes
    // and values that marking by the layer's sign would, and leaves nothing behind.
    for (const MetricCase &m : kMetrics) {
        if (m.counting)
            continue;
        SCOPED_TRACE(m.name);
        auto p = gridProgram(m);
        p->grid.layer1.clear();
        p->grid.passMarks.assign(9, 0);
        TESSAM_FlightRecord record;
        p->record = &record;
        const size_t first = p->grid.index(2, 1), second = p->grid.index(3, 3);
        TESSAM_PassLayer layer(*p);
        layer.addAndMark(first, 3.0);
        layer.addAndMark(second, 0.0);
        EXPECT_TRUE(layer.marked(first) && layer.marked(second));
        EXPECT_FALSE(layer.marked(p->grid.index(1, 1)));
        EXPECT_EQ(p->grid.passMarks, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0, 1}));
        const std::vector<TESSAM_GridContribution> added = record.grid.contributions();
        ASSERT_EQ(added.size(), 2u);
        EXPECT_EQ(added[0].node, first);
        EXPECT_EQ(added[0].value, 3.0);
        EXPECT_EQ(added[1].node, second);
        EXPECT_EQ(added[1].value, 0.0);
        // A run-up's addition is recorded too, with no layer to take it.
        GRIDUPD(*p, 2, 1, 1, 4.0);
        EXPECT_EQ(record.grid.size(), 3u);
        EXPECT_TRUE(p->grid.layer1.empty());
        TESSAM_ClearMarks(*p);
        EXPECT_EQ(p->grid.passMarks, std::vector<uint8_t>(9, 0));
        EXPECT_TRUE(p->marked.empty());
    }
}

TEST(GridUpdate, RunupsAddWithoutMarksAndNotToAnExposureCount) {
    // A run-up segment's additions: layer 1 by the metric's rule and recorded, the largest in layer
    // 2 for a number above of levels; no node is marked. A number above of exposures cannot count
    // run-ups.
    for (const MetricCase &m : kMetrics) {
        SCOPED_TRACE(m.name);
        auto p = gridProgram(m);
        std::ostringstream console;
        TESSAM_Output out(&console);
        p->out = &out;
        TESSAM_FlightRecord record;
        p->record = &record;
        if (m.counting && m.exposureCounted) {
            EXPECT_THROW(GRIDUPD(*p, 0, 2, 3, 7.0), TESSAM_Stop);
            EXPECT_NE(console.str().find("NA metric not compatible with run-ups"), std::string::npos);
            EXPECT_EQ(p->grid.layer2, std::vector<double>(9, 5.0));
            continue;
        }
        GRIDUPD(*p, 0, 2, 3, 7.0);
        GRIDUPD(*p, 0, 2, 3, 3.0);
        const size_t k = p->grid.index(2, 3);
        const std::vector<double> &used = m.counting ? p->grid.layer2 : p->grid.layer1;
        EXPECT_EQ(used[k], m.largest ? 7.0 : 15.0);
        EXPECT_TRUE(p->marked.empty());
        EXPECT_EQ(record.grid.size(), m.counting ? 0u : 2u);
    }
}

TEST(FoldGrid, AddsTheRecordInOrderOrKeepsTheLargestForALM) {
    struct Case {
        const char *name;
        bool counting, keepLargest;
        double twice, once; // the node recorded twice (3 then 7) and the node recorded once (2)
    } cases[] = {
        {"sums", false, false, 15.0, 7.0},
        {"ALM keeps the largest", false, true, 7.0, 5.0},
        // The counting metrics fold their number or time above into layer 1 as sums.
        {"counting sums", true, true, 15.0, 7.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = gridProgram({c.name, c.counting, c.keepLargest, false, false});
        TESSAM_FlightRecord record;
        const size_t twice = p->grid.index(1, 2), once = p->grid.index(3, 1);
        record.grid = {{twice, 3.0}, {once, 2.0}, {twice, 7.0}};
        TESSAM_FoldGrid(*p, record);
        EXPECT_EQ(p->grid.layer1[twice], c.twice);
        EXPECT_EQ(p->grid.layer1[once], c.once);
        EXPECT_EQ(p->grid.layer1[p->grid.index(2, 2)], 5.0);
        EXPECT_EQ(p->grid.layer2, std::vector<double>(9, 5.0));
    }
}

// A record keeps every contribution in the order added, whichever way the nodes run: a column
// walked up or down, a row (a stride of the column length), a node added again, jumps and turns.
TEST(GridAdditions, KeepEveryContributionInOrder) {
    const struct {
        const char *name;
        std::vector<size_t> nodes;
    } cases[] = {
        {"empty", {}},
        {"one node", {7}},
        {"a column up then down from its start", {10, 11, 12, 13, 9, 8, 7}},
        {"rows of a 401-node column length", {5, 406, 807, 1208, 4, 405, 806}},
        {"the same node twice", {3, 3, 3, 4}},
        {"jumps and a turn", {100, 0, 1, 2, 1, 0, 50, 60, 70, 65}},
        {"largest indices", {size_t{1} << 40, (size_t{1} << 40) + 1, 2, (size_t{1} << 40) + 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TESSAM_GridAdditions record;
        TESSAM_NodeRuns marked;
        std::vector<TESSAM_GridContribution> added;
        for (size_t k = 0; k < c.nodes.size(); ++k) {
            added.push_back({c.nodes[k], 0.5 + static_cast<double>(k)});
            record.push_back(added.back());
            marked.push_back(c.nodes[k]);
        }
        const std::vector<TESSAM_GridContribution> kept = record.contributions();
        ASSERT_EQ(kept.size(), added.size());
        EXPECT_EQ(record.size(), added.size());
        for (size_t k = 0; k < added.size(); ++k) {
            EXPECT_EQ(kept[k].node, added[k].node) << "contribution " << k;
            EXPECT_EQ(kept[k].value, added[k].value) << "contribution " << k;
        }
        EXPECT_EQ(marked.nodes(), c.nodes);
        EXPECT_EQ(marked.size(), c.nodes.size());
        record.clear();
        marked.clear();
        EXPECT_TRUE(record.empty() && record.contributions().empty());
        EXPECT_TRUE(marked.empty() && marked.nodes().empty());
    }
}
