/*
 * Exercises the direction tables, axis ids, variables and scales through their public calls. The
 * scale limits are table driven: a row holds a setup function, the data limits it should lead to
 * and pairs of data and body positions, and one loop builds a new scale per row and maps each pair
 * both ways. The other tests look at handles: which copies still share a body, when a change parts
 * them, and when a change made through one handle must show through the other.
 */
#include "KVGRAPH_Core.h"
#include "KVGRAPH_Scale.h"
#include "KVGRAPH_Variable.h"
#include "KV_Array.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// An empty variable has to report this as its minimum and the negative as its maximum, an inverted
// range that marks that no point has been added.
constexpr double MaxDouble = std::numeric_limits<double>::max();

TEST(KVGRAPH_Core, DirectionTables) {
    const struct {
        KVGRAPH_DirectionType Direction;
        KVGRAPH_DirectionType Opposite;
        KVGRAPH_OrientationType Orientation;
    } cases[] = {
        {KVGRAPH_Direction_Left, KVGRAPH_Direction_Right, KVGRAPH_Orientation_Horizontal},
        {KVGRAPH_Direction_Right, KVGRAPH_Direction_Left, KVGRAPH_Orientation_Horizontal},
        {KVGRAPH_Direction_Below, KVGRAPH_Direction_Above, KVGRAPH_Orientation_Vertical},
        {KVGRAPH_Direction_Above, KVGRAPH_Direction_Below, KVGRAPH_Orientation_Vertical},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KVGRAPH_GetOppositeDirection(c.Direction), c.Opposite) << c.Direction;
        EXPECT_EQ(KVGRAPH_GetDirectionOrientation(c.Direction), c.Orientation) << c.Direction;
    }
}

// The ids come from state that outlives a call, so the literal 2 and 3 hold only while nothing
// else in the same process has taken an id before this test.
TEST(KVGRAPH_Core, UniqueAxisIdsStartAfterTheTwoReservedIds) {
    EXPECT_EQ(KVGRAPH_GetUniqueAxisId(), 2);
    EXPECT_EQ(KVGRAPH_GetUniqueAxisId(), 3);
}

TEST(KVGRAPH_Variable, CopiesAreIndependentAndUnchangedNamesStayShared) {
    KVGRAPH_Variable fresh("Height");
    EXPECT_EQ(fresh.GetNumPoints(), 0);
    EXPECT_EQ(fresh.GetMinValue(), MaxDouble);
    EXPECT_EQ(fresh.GetMaxValue(), -MaxDouble);

    KVGRAPH_Variable a("Profiles", "Height");
    EXPECT_EQ(a.GetCategory(), "Profiles");
    EXPECT_EQ(a.GetName(), "Height");
    a.AddPoint(3);
    a.AddPoint(-1);
    KVGRAPH_Variable b = a;
    // Setting the name it already has must not part the copy from its source.
    b.SetName("Height");
    EXPECT_TRUE(b.SharesBodyWith(a));
    // The first real change gives b its own body: b then has three points and maximum 10, while a
    // keeps two points and maximum 3.
    b.AddPoint(10);
    EXPECT_FALSE(b.SharesBodyWith(a));
    EXPECT_EQ(a.GetNumPoints(), 2);
    EXPECT_EQ(a.GetMaxValue(), 3);
    EXPECT_EQ(b.GetNumPoints(), 3);
    EXPECT_EQ(b.GetMaxValue(), 10);
    EXPECT_EQ(b.GetMinValue(), -1);
    b.SetCategory("Other");
    EXPECT_EQ(a.GetCategory(), "Profiles");
}

TEST(KVGRAPH_Variable, FromIteratorsAndPointsInTime) {
    std::vector<double> values{4, 2, 8};
    KVGRAPH_Variable v(KV_ReadOnlyIterator<double>(new KV_ArrayIteratorReference<double>(values.data(), 3)),
                       "Cat", "Name");
    ASSERT_EQ(v.GetNumPoints(), 3);
    EXPECT_EQ(v.GetPoint(2), 8);
    EXPECT_EQ(v.GetCategory(), "Cat");
    EXPECT_EQ(v.GetMinValue(), 2);

    KVGRAPH_PointInTimeVariable t("Times");
    const KV_PointInTime noon(KV_Date(1, 1, 2000), KV_Time(12, 0, 0, 0));
    t.AddPoint(noon);
    ASSERT_EQ(t.GetNumPoints(), 1);
    // The point is stored as a day number with the time as its fraction, so noon adds 0.5 to
    // 51544.
    EXPECT_DOUBLE_EQ(t.GetPoint(0), 51544.5);
}

// One scale set up by a function, then mapped at data points.
struct ScaleCase {
    const char *Name;
    std::function<void(KVGRAPH_Scale &)> Setup;
    // Expected results, read back after Setup has run; they are not fed into the scale.
    double MinData, MaxData;
    std::vector<std::pair<double, double>> DataToBody;
};

TEST(KVGRAPH_Scale, LimitsHintsAndMargins) {
    const ScaleCase cases[] = {
        {"fresh", [](KVGRAPH_Scale &) {}, 0, 1, {{0, 0}, {1, 1}, {0.5, 0.5}}},
        {"hinted 10 and 30",
         [](KVGRAPH_Scale &s) {
             // The larger value is hinted first, so the limits must not depend on the order of the
             // hints.
             s.Hint_ExtremeDataPoint(30);
             s.Hint_ExtremeDataPoint(10);
         },
         10,
         30,
         {{10, 0}, {30, 1}}},
        {"hinted with a margin of two categories at one half",
         [](KVGRAPH_Scale &s) {
             s.Hint_ExtremeDataPoint(10);
             s.Hint_ExtremeDataPoint(30);
             // The margin is 0.5 / 2 = 0.25 at each end. The data span of 20 then covers half of
             // the body, so the whole body spans 40 and runs from 0 to 40.
             s.Hint_CategoryBodyMargin(2, 0.5);
         },
         0,
         40,
         {{10, 0.25}, {30, 0.75}}},
        {"a margin never reaches in further than 0.4 and 0.6",
         [](KVGRAPH_Scale &s) {
             s.Hint_ExtremeDataPoint(10);
             s.Hint_ExtremeDataPoint(30);
             // The margin would be 1.0 / 1 = 1 and is held at 0.4. The span of 20 covers only 0.2
             // of the body, so the whole is 100 wide: 10 - 40 = -30 and 30 + 40 = 70.
             s.Hint_CategoryBodyMargin(1, 1.0);
         },
         -30,
         70,
         {{10, 0.4}, {30, 0.6}}},
        {"a single hinted point is widened by one each way",
         [](KVGRAPH_Scale &s) { s.Hint_ExtremeDataPoint(5); },
         4,
         6,
         {{4, 0}, {6, 1}}},
        {"equal body limits are widened by 0.01 (the data limits are read at the set limits)",
         [](KVGRAPH_Scale &s) {
             // Data 0 to 1 is mapped onto 0.49 to 0.51, but the limits are read back at body 0.5,
             // the middle, which gives data 0.5 for both.
             s.SetBody1(0.5);
             s.SetBody2(0.5);
         },
         0.5,
         0.5,
         {{0, 0.49}, {1, 0.51}}},
        {"fixed data limits win over hints",
         [](KVGRAPH_Scale &s) {
             s.Hint_ExtremeDataPoint(-100);
             s.SetData1(2);
             s.SetData2(4);
         },
         2,
         4,
         {{2, 0}, {3, 0.5}}},
        {"logarithmic",
         [](KVGRAPH_Scale &s) {
             // Equal ratios take equal lengths: 10 is one of the three decades from 1 to 1000,
             // hence 1/3.
             s.SetLogarithmic(true);
             s.SetData1(1);
             s.SetData2(1000);
         },
         1,
         1000,
         {{1, 0}, {10, 1.0 / 3}, {1000, 1}}},
    };
    for (const ScaleCase &c : cases) {
        KVGRAPH_Scale s = KVGRAPH_Scale::CreateNewInstance();
        c.Setup(s);
        EXPECT_NEAR(s.GetMinDataValue(), c.MinData, 1e-9) << c.Name;
        EXPECT_NEAR(s.GetMaxDataValue(), c.MaxData, 1e-9) << c.Name;
        for (const auto &[data, body] : c.DataToBody) {
            EXPECT_NEAR(s.DataToBody(data), body, 1e-12) << c.Name << " at " << data;
            EXPECT_NEAR(s.BodyToData(body), data, 1e-9) << c.Name << " at " << body;
        }
    }
}

TEST(KVGRAPH_Scale, ReversedCanvasLimitsMapBackExactly) {
    for (bool logarithmic : {false, true}) {
        KVGRAPH_Scale s = KVGRAPH_Scale::CreateNewInstance();
        s.SetLogarithmic(logarithmic);
        s.Hint_ExtremeDataPoint(1);
        s.Hint_ExtremeDataPoint(50);
        // The first canvas limit belongs to the smallest data value even when it is the larger
        // number, so growing data gives falling canvas positions.
        s.SetCanvasLimits(100, 20);
        EXPECT_DOUBLE_EQ(s.DataToCanvas(1), 100);
        EXPECT_DOUBLE_EQ(s.DataToCanvas(50), 20);
        EXPECT_GT(s.DataToCanvas(10), s.DataToCanvas(20));
        for (double x : {1.0, 3.7, 25.0, 50.0})
            EXPECT_NEAR(s.CanvasToData(s.DataToCanvas(x)), x, 1e-12 * x) << logarithmic;
    }
}

TEST(KVGRAPH_Scale, HandlesShareOneBody) {
    KVGRAPH_Scale a = KVGRAPH_Scale::CreateNewInstance();
    KVGRAPH_Scale b = a;
    b.SetData1(-5);
    EXPECT_EQ(a.GetMinDataValue(), -5);
    a.SetAutomaticallyUpdatedByAxis();
    EXPECT_TRUE(b.GetAutomaticallyUpdatedByAxis());
    EXPECT_FALSE(a.IsNull());
    EXPECT_TRUE(KVGRAPH_Scale().IsNull());
    // Changing a mapping through one handle drops the other's cached mapping.
    a.SetCanvasLimits(0, 10);
    EXPECT_DOUBLE_EQ(b.DataToCanvas(-5), 0);
    // The line above has already made b map once. Now -5 to 5 lies on canvas 0 to 10, and a must
    // find data 0 at 5.
    b.SetData2(5);
    EXPECT_DOUBLE_EQ(a.DataToCanvas(0), 5);
}

} // namespace
