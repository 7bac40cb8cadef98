/*
 * These tests build small time series whose fields each hold one constant value on the same five
 * points, so a result depends on time and not on position. They check interpolation between stored
 * times, the limit on realized fields, the independence of copies and integration over time. The
 * bracketing search is tested on its own, with a plain array.
 */
#include "KVCG_ArbitraryPointScalarFieldTimeSeries.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using SP = KVCG_ArbitraryPointScalarFieldTimeSeriesPointType;

const std::vector<std::pair<float, float>> Grid = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {5, 4}};

// A field is opened with its time, filled point by point and then finished; every test adds its
// fields in rising time order.
void AddField(KVCG_ArbitraryPointScalarFieldTimeSeries &s, double time, float value) {
    s.AddField_Begin(time);
    for (const auto &[x, y] : Grid) {
        SP p;
        p.Location = KV_Point<float>(x, y);
        p.Z = value;
        s.AddField_AddPoint(p);
    }
    s.AddField_Finish();
}

// Keying by location makes comparisons independent of point order, and a repeated location would
// show up as a smaller map.
std::map<std::pair<double, double>, double> Values(const KVCG_ArbitraryPointScalarField &f) {
    std::map<std::pair<double, double>, double> out;
    for (auto it = f.GetPointIterator(); it.IsValid(); it.Increment())
        out[{it.Value().Location.x, it.Value().Location.y}] = it.Value().Z;
    return out;
}

TEST(KVBisectionSearch, Hunt) {
    KVBisectionSearch_InterpolatorContainerStruct<double, double> X[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
    auto hunt = [&](double key, int32_t guess) {
        KVBisectionSearch_InterpolatorContainerStruct<double, double> k;
        k.IndependentValue = key;
        return KVBisectionSearch_Hunt(X, 4, k, guess);
    };
    // The guess may lie outside the array, as -1 and 7 do, and must not change the answer. A key
    // of 2.5 lies between X[1] = 2 and X[2] = 3, giving 1; keys up to the first value give -1, and
    // the last value gives the count, 4.
    for (int32_t guess : {-1, 0, 1, 2, 3, 7}) {
        EXPECT_EQ(hunt(0.5, guess), -1);
        EXPECT_EQ(hunt(1, guess), -1);
        EXPECT_EQ(hunt(4, guess), 4);
        EXPECT_EQ(hunt(2.5, guess), 1) << guess;
        // A key equal to an inner value borders two intervals, so either index is accepted.
        const int32_t three = hunt(3, guess);
        EXPECT_TRUE(three == 1 || three == 2);
    }
}

TEST(KVCG_ArbitraryPointScalarFieldTimeSeries, InterpolatesBetweenFields) {
    KVCG_ArbitraryPointScalarFieldTimeSeries s(0);
    AddField(s, 0, 0);
    AddField(s, 10, 10);
    AddField(s, 20, 40);
    ASSERT_EQ(s.GetNumFields(), 3);
    EXPECT_EQ(s.GetFieldTime(1), 10);
    EXPECT_EQ(KV_CountElements(s.GetFieldPoints(2)), 5);
    // Time 15 is halfway between the fields at 10 and 20, so the value is (10 + 40) / 2 = 25.
    for (const auto &[time, want] : std::vector<std::pair<double, double>>{{15, 25}, {10, 10}, {0, 0}}) {
        const auto values = Values(s.Interpolate(time, 0.5));
        ASSERT_EQ(values.size(), Grid.size()) << time;
        for (const auto &[p, v] : values)
            EXPECT_NEAR(v, want, 1e-9) << time;
    }
    // Times outside the stored range give an empty field instead of an extrapolated one.
    EXPECT_EQ(s.Interpolate(25, 0.5).GetNumPoints(), 0);
    EXPECT_EQ(s.Interpolate(-1, 0.5).GetNumPoints(), 0);
}

TEST(KVCG_ArbitraryPointScalarFieldTimeSeries, RealizedFieldsAreBoundedAndDiscardedOnChange) {
    KVCG_ArbitraryPointScalarFieldTimeSeries s(1);
    AddField(s, 0, 1);
    AddField(s, 1, 2);
    const KVCG_ArbitraryPointScalarField first = s.GetField(0);
    s.GetField(1);
    EXPECT_EQ(s.GetNumRealizedFields(), 1);
    EXPECT_EQ(first.GetNumPoints(), 5) << "a handle from before the eviction stays usable";
    EXPECT_EQ(s.GetField(0).GetMaximumFieldValue(), 1);
    KVCG_ArbitraryPointScalarFieldTimeSeries copy = s;
    AddField(copy, 2, 3);
    EXPECT_EQ(copy.GetNumRealizedFields(), 0);
    EXPECT_EQ(s.GetNumFields(), 2);
    EXPECT_EQ(copy.GetField(2).GetMaximumFieldValue(), 3);

    copy.ApplyToPoints(KVCG_ArbitraryPointScalarFieldTimeSeriesApplyToPointCallback(
        [](SP p, double time) { return float(p.Z + time); }));
    // The field at time 2 was already realized with the value 3; reading 3 + 2 = 5 shows that the
    // old one is not reused.
    EXPECT_EQ(copy.GetField(2).GetMaximumFieldValue(), 5);
    copy.ApplyToPointLocations(KVCG_AffineTransformation(100, 1, 0, 0, 0, 1));
    EXPECT_EQ(copy.GetFieldPoints(0).Value().Location.x, 100);
    EXPECT_EQ(s.GetFieldPoints(0).Value().Location.x, 0);
}

TEST(KVCG_ArbitraryPointScalarFieldTimeSeries, TrapezoidIntegral) {
    KVCG_ArbitraryPointScalarFieldTimeSeries s(0);
    AddField(s, 0, 2);
    AddField(s, 1, 2);
    AddField(s, 3, 2);
    const KVCG_ArbitraryPointScalarFieldTimeSeries integral = s.ComputeIntegratedTimeSeries(0, KV_String());
    ASSERT_EQ(integral.GetNumFields(), 3);
    // Running sums of the trapezoids: 0, then 1 * (2 + 2) / 2 = 2, then 2 + 2 * (2 + 2) / 2 = 6.
    const double want[3] = {0, 2, 6};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(KV_CountElements(integral.GetFieldPoints(k)), 5) << k;
        for (auto it = integral.GetFieldPoints(k); it.IsValid(); it.Increment())
            EXPECT_NEAR(it.Value().Z, want[k], 1e-5) << k;
    }
    KVCG_ArbitraryPointScalarFieldTimeSeries single(0);
    AddField(single, 0, 1);
    // One field spans no interval, so the result has no fields.
    EXPECT_EQ(single.ComputeIntegratedTimeSeries(0, KV_String("x")).GetNumFields(), 0);
}

} // namespace
