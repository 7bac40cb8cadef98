#include "KVCG_PolygonClip.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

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
