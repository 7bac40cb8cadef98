#include "KVCG_PolygonClip.h"

#include "KV_Exception.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KVCG_PolygonClip;

namespace {

// Each test has a sweep state of its own, emptied at the end as an attempt does.
class KVCG_PolygonClipTest : public testing::Test {
protected:
    void TearDown() override { ClearPools(); }
    SweepScope Sweep;

    static PolygonCurveObj *Curve(std::initializer_list<std::pair<double, double>> points) {
        PolygonCurveObj *curve = PolygonObj::NewCurve();
        for (const auto &p : points)
            curve->AddToEnd(p.first, p.second);
        return curve;
    }
    static PolygonCurveObj *Curve(const std::vector<std::pair<double, double>> &points) {
        PolygonCurveObj *curve = PolygonObj::NewCurve();
        for (const auto &p : points)
            curve->AddToEnd(p.first, p.second);
        return curve;
    }
    static int CountNodes(const PolygonCurveObj *curve) {
        int n = 0;
        for (const CurveNode *node = curve->Head; node; node = node->Next)
            ++n;
        return n;
    }
};

} // namespace

TEST_F(KVCG_PolygonClipTest, DeltaRules) {
    EXPECT_TRUE(DeltaEqual(1.0, 1.0 + 5e-12));
    EXPECT_FALSE(DeltaEqual(1.0, 1.0 + 5e-11));
    EXPECT_TRUE(DeltaEqual(0.0, 9e-12));
    EXPECT_FALSE(DeltaEqual(0.0, 2e-11));
    EXPECT_TRUE(DeltaEqual(1e6, 1e6 + 5e-6)); // relative to the first value
    for (int k = 0; k < 20; ++k) {
        const double v = Nudge(3.0);
        EXPECT_TRUE(v == 3.0 * DeltaTweek1 || v == 3.0 * DeltaTweek2);
        const double z = Nudge(0.0);
        EXPECT_TRUE(z == Delta || z == -Delta);
        const double t = Tweak(2.0);
        EXPECT_GE(t, 2.0);
        EXPECT_LE(t, 2.0 * (1 + 1e-8));
    }
}

TEST_F(KVCG_PolygonClipTest, AppendedPointsAreSeparatedInY) {
    PolygonCurveObj *curve = Curve({{0, 1}, {1, 1}, {2, 1}});
    ASSERT_EQ(CountNodes(curve), 3);
    for (const CurveNode *node = curve->Head; node->Next; node = node->Next)
        EXPECT_FALSE(DeltaEqual(node->y, node->Next->y));
}

TEST_F(KVCG_PolygonClipTest, CheckEndpoints) {
    EXPECT_FALSE(Curve({{0, 0}})->CheckEndpoints());
    EXPECT_THROW(Curve({{0, 0}, {1, 1}})->CheckEndpoints(), KV_Exception);
    // Without the random tweak a closing point equal to the first is dropped.
    CurrentState().TweekMagnitude = 0;
    EXPECT_FALSE(Curve({{0, 0}, {1, 1}, {0, 0}})->CheckEndpoints());
    PolygonCurveObj *square = Curve({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    ASSERT_TRUE(square->CheckEndpoints());
    EXPECT_EQ(CountNodes(square), 4);
    EXPECT_FALSE(DeltaEqual(square->Head->y, square->Tail->y));
}

TEST_F(KVCG_PolygonClipTest, BoundsAndTheirChecks) {
    PolygonObj subject;
    subject.Add(Curve({{0, 0}, {2, 1}, {4, 0}, {4, 3}, {0, 3}}));
    LocalMinimaTableObj minima;
    subject.ComputeBounds(minima, Polygon_Subject);
    minima.Finish();
    EXPECT_TRUE(minima.Check());
    // Two minima (the corners at y 0), one maximum pair between them and one at the top.
    int count = 0;
    for (LMTNode *node = minima.First(); node != minima.GetTail(); node = node->Next)
        for (EdgeType *bound = node->Head; bound; bound = bound->Next)
            ++count;
    EXPECT_EQ(count, 4);
    minima.First()->Y = 1e300; // out of order now
    EXPECT_THROW(minima.Check(), KV_Exception);

    ActiveEdgeTableObj active;
    EXPECT_TRUE(active.Check());
    IntersectionTableObj crossings;
    crossings.Add(nullptr, nullptr, 0, 2);
    crossings.Add(nullptr, nullptr, 0, 1);
    crossings.Add(nullptr, nullptr, 5, 1); // an equal y is kept, after the first
    const ITNode *first = crossings.Head->Next, *second = first->Next, *third = second->Next;
    EXPECT_EQ(first->Y, 1);
    EXPECT_EQ(first->X, 0);
    EXPECT_EQ(second->Y, 1);
    EXPECT_EQ(second->X, 5);
    EXPECT_EQ(third->Y, 2);
    EXPECT_EQ(third->Next, crossings.Tail);

    ScanBeamTableObj beams;
    for (double y : {3.0, 1.0, 2.0, 1.0})
        beams.Mark(y);
    EXPECT_TRUE(beams.Check());
    EXPECT_EQ(beams.TakeLowest(), 1);
    EXPECT_EQ(beams.TakeLowest(), 2);
    EXPECT_EQ(beams.PeekLowest(), 3);
}

namespace {

using Points = std::vector<std::pair<double, double>>;

Extent Box(double xMin, double yMin, double xMax, double yMax) {
    Extent e;
    e.Include(xMin, yMin);
    e.Include(xMax, yMax);
    return e;
}

Points NodesOf(const PolygonCurveObj *curve) {
    Points points;
    for (const CurveNode *node = curve->Head; node; node = node->Next)
        points.push_back({node->x, node->y});
    return points;
}

} // namespace

TEST_F(KVCG_PolygonClipTest, RunsBeyondABoxKeepTheirEnds) {
    // The points stay as given, so that the kept nodes can be named.
    CurrentState().TweekMagnitude = 0;
    const Extent box = Box(0, 0, 10, 10);
    struct Case {
        const char *name;
        Points curve;
        bool kept;
        Points left;                 // the nodes that remain
        std::vector<double> dropped; // the heights handed back, in curve order
    };
    const Case cases[] = {
        {"a run of four beyond the left side keeps its ends",
         {{5, 1}, {-1, 2}, {-3, 3}, {-2, 5}, {-1, 7}, {5, 8}},
         true,
         {{5, 1}, {-1, 2}, {-1, 7}, {5, 8}},
         {3, 5}},
        {"a run of two has nothing between its ends",
         {{5, 1}, {-1, 2}, {-1, 7}, {5, 8}},
         true,
         {{5, 1}, {-1, 2}, {-1, 7}, {5, 8}},
         {}},
        {"nodes inside the box are all kept",
         {{1, 1}, {9, 2}, {8, 9}, {2, 8}},
         true,
         {{1, 1}, {9, 2}, {8, 9}, {2, 8}},
         {}},
        // Beyond the left side, then the left and the lower, then the lower alone: the run that
        // shares the left side ends where the lower side alone begins.
        {"a run round a corner ends where the shared side ends",
         {{5, 5}, {-1, 6}, {-2, 4}, {-3, -1}, {-1, -2}, {2, -3}, {4, -2}, {6, -1}, {5, 3}},
         true,
         {{5, 5}, {-1, 6}, {-1, -2}, {2, -3}, {6, -1}, {5, 3}},
         {4, -1, -2}},
        // The chord between the run's ends would be level: the run is kept whole.
        {"a run whose ends are level is kept",
         {{5, 1}, {-1, 4}, {-3, 2}, {-1, 4.00000000000001}, {5, 8}},
         true,
         {{5, 1}, {-1, 4}, {-3, 2}, {-1, 4.00000000000001}, {5, 8}},
         {}},
        // The closing edge from the tail to the head is never replaced.
        {"the head and the tail stay",
         {{-1, 1}, {-2, 2}, {-3, 3}, {5, 5}, {-3, 6}, {-2, 7}, {-1, 8}},
         true,
         {{-1, 1}, {-3, 3}, {5, 5}, {-3, 6}, {-1, 8}},
         {2, 7}},
        {"a curve wholly beyond one side adds nothing", {{11, 1}, {15, 2}, {12, 9}}, false, {}, {1, 2, 9}},
        // Beyond the box everywhere, but never beyond one side alone: it surrounds the box.
        {"a curve round the box stays",
         {{-5, -5},
          {0, -7},
          {5, -6},
          {15, -4},
          {17, 0},
          {16, 5},
          {14, 15},
          {5, 16},
          {0, 17},
          {-5, 14},
          {-7, 10},
          {-6, 5}},
         true,
         {{-5, -5}, {15, -4}, {17, 0}, {14, 15}, {5, 16}, {-5, 14}, {-7, 10}, {-6, 5}},
         {-7, -6, 5, 17}},
    };
    for (const Case &c : cases) {
        PolygonCurveObj *curve = Curve(c.curve);
        std::vector<double> dropped;
        EXPECT_EQ(curve->DropRunsBeyond(box, dropped), c.kept) << c.name;
        EXPECT_EQ(dropped, c.dropped) << c.name;
        if (c.kept) {
            EXPECT_EQ(NodesOf(curve), c.left) << c.name;
        }
    }
}

TEST_F(KVCG_PolygonClipTest, WidenedExtentHasAMargin) {
    Extent e;
    EXPECT_TRUE(e.IsEmpty());
    e.Include(2, 3);
    e.Include(-1, 7);
    EXPECT_FALSE(e.IsEmpty());
    const Extent w = e.Widened();
    // A thousandth of the larger side (4) and a millionth of the largest coordinate (7).
    const double margin = 4e-3 + 7e-6;
    EXPECT_DOUBLE_EQ(w.XMin, -1 - margin);
    EXPECT_DOUBLE_EQ(w.XMax, 2 + margin);
    EXPECT_DOUBLE_EQ(w.YMin, 3 - margin);
    EXPECT_DOUBLE_EQ(w.YMax, 7 + margin);
}

TEST_F(KVCG_PolygonClipTest, ScanBeamsMergeMarkedAndListedHeights) {
    ScanBeamTableObj beams;
    beams.Mark(2);
    beams.MarkAll({5, 1, 2, 3, 1});
    beams.Mark(4);
    EXPECT_TRUE(beams.Check());
    std::vector<double> taken;
    while (beams.HasValue()) {
        if (taken.size() == 2)
            beams.Mark(3.5); // marked as the sweep goes, between listed values
        taken.push_back(beams.TakeLowest());
    }
    EXPECT_EQ(taken, (std::vector<double>{1, 2, 3, 3.5, 4, 5}));
    EXPECT_EQ(beams.TakeLowest(), DistanceTypeMax);
    EXPECT_EQ(beams.PeekLowest(), DistanceTypeMax);
}

namespace {

// A ring of n vertices round a centre, its radius rippling so that it is far from convex.
Points Ripple(double cx, double cy, double r, int n, double phase = 0) {
    Points points;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        const double radius = r * (1 + 0.08 * std::sin(9 * a + phase) + 0.03 * std::sin(31 * a));
        points.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return points;
}

Points Rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

enum class Operation { Intersection, Union, SubjectMinusClip, ClipMinusSubject };

struct SweepCase {
    const char *name;
    std::vector<Points> subject;
    std::vector<Points> clip;
    Operation operation;
    bool subjectTrimmed; // whether vertices of each operand are left out of the sweep
    bool clipTrimmed;
};

struct SweepOutcome {
    bool failed = false;
    std::vector<uint64_t> bits; // every output coordinate, curve by curve, and the curve lengths
    int subjectNodes = 0;       // the operands' nodes after the sweep
    int clipNodes = 0;
};

int CountAllNodes(const PolygonObj &polygon) {
    int n = 0;
    for (const PolygonCurveObj *c = polygon.Head; c; c = c->Next)
        for (const CurveNode *node = c->Head; node; node = node->Next)
            ++n;
    return n;
}

// One sweep in a state of its own, seeded as a binary operation seeds it.
SweepOutcome RunSweep(const SweepCase &c, bool trim) {
    SweepOutcome outcome;
    SweepScope scope;
    SweepState &state = CurrentState();
    state.RandomNumberGenerator.SetSeed(2870170285u);
    state.TrimToOverlap = trim;
    state.ReverseSubjectInside = c.operation == Operation::ClipMinusSubject;
    state.ReverseClipInside = c.operation == Operation::SubjectMinusClip;
    const PolygonOperationCodeType code =
        c.operation == Operation::Union ? Operation_Union : Operation_Intersection;
    // Turned and shifted as an attempt's working frame is, so that no edge is level.
    const double cosine = std::cos(0.388), sine = std::sin(0.388);
    auto add = [&](const std::vector<Points> &rings, PolygonObj &polygon) {
        for (const Points &ring : rings) {
            PolygonCurveObj *curve = PolygonObj::NewCurve();
            for (const auto &[x, y] : ring)
                curve->AddToEnd(cosine * x - sine * y + 1.6, sine * x + cosine * y + 2.4);
            polygon.Add(curve);
        }
    };
    PolygonObj subject, clip, output;
    add(c.subject, subject);
    add(c.clip, clip);
    try {
        PerformPolygonBinaryOperation(subject, clip, code, output);
    } catch (const KVCG_PolygonBinopAttemptFailureException &) {
        outcome.failed = true;
    }
    outcome.subjectNodes = CountAllNodes(subject);
    outcome.clipNodes = CountAllNodes(clip);
    for (const PolygonCurveObj *curve = output.Head; curve; curve = curve->Next) {
        uint64_t length = 0;
        for (const CurveNode *node = curve->Head; node; node = node->Next, ++length)
            for (const double v : {node->x, node->y}) {
                uint64_t b;
                std::memcpy(&b, &v, sizeof b);
                outcome.bits.push_back(b);
            }
        outcome.bits.push_back(length);
    }
    ClearPools();
    return outcome;
}

} // namespace

// Leaving out what lies beyond the other operand's extent must not change one bit of a result,
// and must happen only where the operation allows it.
TEST_F(KVCG_PolygonClipTest, TrimmingToTheOverlapKeepsResults) {
    const Points a = Ripple(0, 0, 10, 400), b = Ripple(6, 1.5, 10, 360, 1.3);
    const Points inner = Ripple(1, -1, 2, 90, 0.4);
    const Points outer = Ripple(0, 0, 20, 300), hole = Rectangle(-4, -4, 4, 4);
    const SweepCase cases[] = {
        {"crossing rings, intersection", {a}, {b}, Operation::Intersection, true, true},
        {"crossing rings, union", {a}, {b}, Operation::Union, false, false},
        {"crossing rings, subject minus clip", {a}, {b}, Operation::SubjectMinusClip, false, true},
        {"crossing rings, clip minus subject", {a}, {b}, Operation::ClipMinusSubject, true, false},
        {"one inside the other", {a}, {inner}, Operation::Intersection, true, false},
        {"one inside the other, outer minus inner", {a}, {inner}, Operation::SubjectMinusClip, false, false},
        {"disjoint extents", {a}, {Ripple(40, 3, 5, 120)}, Operation::Intersection, true, true},
        // Extents that touch along a side, the shapes apart: the clip's vertex at the touching side stays,
        // and only its far corner goes.
        {"touching extents",
         {Rectangle(0, 0, 1, 1)},
         {{{1, 1.1}, {2, 0.5}, {3, 1.1}, {2, 1.6}}},
         Operation::Intersection,
         false,
         true},
        {"ring with a hole, crossing ring",
         {outer, hole},
         {Ripple(3, 2, 6, 200)},
         Operation::Intersection,
         true,
         false},
        {"ring within the hole", {outer, hole}, {inner}, Operation::Intersection, true, false},
        // The far curve widens the subject's extent over the whole clip, which keeps every vertex.
        {"a subject curve far away is dropped",
         {a, Ripple(60, 60, 3, 50)},
         {b},
         Operation::Intersection,
         true,
         false},
    };
    for (const SweepCase &c : cases) {
        const SweepOutcome all = RunSweep(c, false), trimmed = RunSweep(c, true);
        EXPECT_FALSE(all.failed) << c.name;
        EXPECT_EQ(trimmed.failed, all.failed) << c.name;
        EXPECT_EQ(trimmed.bits, all.bits) << c.name;
        EXPECT_EQ(trimmed.subjectNodes < all.subjectNodes, c.subjectTrimmed) << c.name;
        EXPECT_EQ(trimmed.clipNodes < all.clipNodes, c.clipTrimmed) << c.name;
        EXPECT_LE(trimmed.subjectNodes, all.subjectNodes) << c.name;
        EXPECT_LE(trimmed.clipNodes, all.clipNodes) << c.name;
    }
}
