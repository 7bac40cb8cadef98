/*
 * Builds small datasets of points in memory and checks how they copy, combine, compare and compute
 * their totals. Point and Dataset make the input; Points and IDs walk the linked list so that
 * order and values can be checked. Copies share one body until one of them is changed, so several
 * tests keep a copy from before a change and check that it stays as it was. Failed preconditions
 * are expected as exceptions, except where a test sets the action to ignore to see how the call
 * goes on.
 */
#include "TESSAM_PointOfInterestDataset.h"

#include "NoiseDataTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;

TESSAM_PointOfInterest Point(const char *id, double flight, double statics = 0, const char *aircraft = "") {
    TESSAM_PointOfInterest p;
    p.SetID(id);
    p.SetFlightValue(flight);
    p.SetStaticValue(statics);
    // An empty aircraft name means a point without events. Otherwise the point gets one flight
    // event at the point's own flight level, so that the two agree.
    if (*aircraft) {
        KV_Array<TESSAM_PointOfInterest_FlightEvent> events(1);
        events[0].AircraftName = aircraft;
        events[0].PrimaryMetricValue = flight;
        p.SetFlightEvents(events);
    }
    return p;
}

TESSAM_PointOfInterestDataset Dataset(const char *metric, std::vector<TESSAM_PointOfInterest> points) {
    TESSAM_PointOfInterestDataset d;
    d.SetMetric(metric);
    for (const TESSAM_PointOfInterest &p : points)
        d.AddPoint(p);
    return d;
}

// The pointers lead into the dataset's own list. Fetch them again after the dataset is changed,
// and keep the dataset alive while they are used.
std::vector<const TESSAM_PointOfInterest *> Points(const TESSAM_PointOfInterestDataset &d) {
    std::vector<const TESSAM_PointOfInterest *> v;
    for (auto *link = d.GetPoints().GetHead(); link; link = link->Next)
        v.push_back(&link->Value);
    return v;
}

std::string IDs(const TESSAM_PointOfInterestDataset &d) {
    std::string s;
    for (const TESSAM_PointOfInterest *p : Points(d))
        s += S(p->GetID()) + " ";
    return s;
}

class PointOfInterestDatasetTest : public NoiseDataTest {};

// A new dataset starts with DNL in dB, but Clear empties these texts too and does not bring the
// defaults back.
TEST_F(PointOfInterestDatasetTest, NewAndClearedDatasets) {
    TESSAM_PointOfInterestDataset d;
    EXPECT_EQ(S(d.GetMetric()), "DNL");
    EXPECT_EQ(S(d.GetMetricUnits()), "dB");
    EXPECT_TRUE(d.GetFlightEventsExtraColumn1ValueName().IsEmpty());
    EXPECT_TRUE(d.GetPoints().IsEmpty());
    d.SetStaticEventsExtraColumn1ValueUnits("dB");
    d.AddPoint(Point("P1", 1));
    d.Clear();
    EXPECT_TRUE(d.GetMetric().IsEmpty());
    EXPECT_TRUE(d.GetMetricUnits().IsEmpty());
    EXPECT_TRUE(d.GetStaticEventsExtraColumn1ValueUnits().IsEmpty());
    EXPECT_TRUE(d.GetPoints().IsEmpty());
}

TEST_F(PointOfInterestDatasetTest, CopiesAreIndependent) {
    TESSAM_PointOfInterestDataset a = Dataset("DNL", {Point("P1", 60)});
    TESSAM_PointOfInterestDataset b = a;
    // Equal addresses show that copying does not duplicate the points; the first change to b must
    // then give b a body of its own.
    EXPECT_EQ(&a.GetPoints(), &b.GetPoints()) << "a copy shares the body";
    b.AddPoint(Point("P2", 50));
    EXPECT_EQ(IDs(a), "P1 ");
    EXPECT_EQ(IDs(b), "P1 P2 ");
    b.SetMetric("CNEL");
    EXPECT_EQ(S(a.GetMetric()), "DNL");

    TESSAM_PointOfInterestDataset c = a;
    // Assigning an object to itself, or to one that already shares its body, must not release the
    // body while it is still in use.
    c = c;
    c = a;
    a = a;
    EXPECT_EQ(IDs(a), "P1 ");
    EXPECT_EQ(a, c);
}

TEST_F(PointOfInterestDatasetTest, CombineMatchesByIDAndAppendsTheRest) {
    TESSAM_PointOfInterestDataset a = Dataset("DNL", {Point("P1", 50), Point("P2", 60, 0, "a2")});
    TESSAM_PointOfInterestDataset b = Dataset("DNL", {Point("P2", 60, 0, "b2"), Point("P3", 40, 0, "b3")});
    const TESSAM_PointOfInterestDataset bBefore = b;
    // This copy shares its body with a, so Combine has to separate the two before it alters a
    // point.
    const TESSAM_PointOfInterestDataset aCopy = a;
    const KV_UID bChecksum = b.GetChecksum();

    a.Combine(b);
    EXPECT_EQ(IDs(a), "P1 P2 P3 ");
    const auto points = Points(a);
    // Two equal levels add up to 60 + 10 log10(2) = 63.0103 dB. The events of the argument follow
    // those already there, which puts "b2" second.
    EXPECT_NEAR(points[1]->GetFlightValue(), 63.0103, 5e-5);
    EXPECT_EQ(points[1]->GetNumFlightEvents(), 2);
    EXPECT_EQ(S(points[1]->GetFlightEvents()[1].AircraftName), "b2");
    EXPECT_EQ(points[2]->GetFlightValue(), 40);

    EXPECT_EQ(b.GetChecksum(), bChecksum);
    EXPECT_EQ(b, bBefore);
    EXPECT_EQ(IDs(aCopy), "P1 P2 ") << "a copy taken before the combination keeps the old points";
    EXPECT_NE(a, aCopy);

    // With the maximum the common point keeps 60.
    TESSAM_PointOfInterestDataset m = Dataset("Peak", {Point("P2", 60)});
    m.Combine(Dataset("Peak", {Point("P2", 60)}));
    EXPECT_EQ(Points(m)[0]->GetFlightValue(), 60);
}

// X with 10 joins the second X, 2 + 10 = 12. Points appended by the combination are not matched in
// turn: the two Y stay apart with 5 and 6 and do not become 11.
TEST_F(PointOfInterestDatasetTest, CombineWithRepeatedIDs) {
    TESSAM_PointOfInterestDataset a = Dataset("NA065SEL", {Point("X", 1), Point("X", 2)});
    a.Combine(Dataset("NA065SEL", {Point("X", 10), Point("Y", 5), Point("Y", 6)}));
    EXPECT_EQ(IDs(a), "X X Y Y ");
    const auto points = Points(a);
    EXPECT_EQ(points[0]->GetFlightValue(), 1) << "only the later of two points with one ID is matched";
    EXPECT_EQ(points[1]->GetFlightValue(), 12);
    EXPECT_EQ(points[2]->GetFlightValue(), 5);
    EXPECT_EQ(points[3]->GetFlightValue(), 6);
}

TEST_F(PointOfInterestDatasetTest, CombiningADatasetWithItselfDoublesEveryPoint) {
    TESSAM_PointOfInterestDataset a = Dataset("NA065SEL", {Point("P1", 3, 4, "e"), Point("P2", 5, 6, "f")});
    // Here the argument is the very object being changed, so the values and events must be taken
    // before they are overwritten: 3 becomes 6, and one event becomes two.
    a.Combine(a);
    const auto points = Points(a);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->GetFlightValue(), 6);
    EXPECT_EQ(points[0]->GetStaticValue(), 8);
    EXPECT_EQ(points[1]->GetNumFlightEvents(), 2);

    TESSAM_PointOfInterestDataset empty;
    empty.Combine(Dataset("DNL", {Point("Q", 1), Point("R", 2)}));
    EXPECT_EQ(IDs(empty), "Q R ");
}

TEST_F(PointOfInterestDatasetTest, CombiningAcrossMetricsOrWithoutAMethodIsReported) {
    TESSAM_PointOfInterestDataset a = Dataset("DNL", {Point("P1", 60)});
    EXPECT_ANY_THROW(a.Combine(Dataset("CNEL", {Point("P1", 60)})));
    TESSAM_PointOfInterestDataset pa = Dataset("PA", {Point("P1", 60)});
    EXPECT_ANY_THROW(pa.Combine(Dataset("PA", {Point("P1", 60)})));

    // When the report returns, the combination goes on in this dataset's metric and texts.
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    a.SetMetricUnits("dB");
    TESSAM_PointOfInterestDataset other = Dataset("CNEL", {Point("P1", 60, 0, "x")});
    other.SetMetricUnits("other");
    a.Combine(other);
    EXPECT_EQ(S(a.GetMetricUnits()), "dB");
    // A level of 63.0103 also shows that the refused call above left the point at 60; had it been
    // added there already, the result would be about 64.77.
    EXPECT_NEAR(Points(a)[0]->GetFlightValue(), 63.0103, 5e-5);
    pa.Combine(Dataset("PA", {Point("P1", 70, 0, "y")}));
    // Without a combining method the value stays at 60 and the 70 is dropped, yet the other
    // point's event is still appended.
    EXPECT_EQ(Points(pa)[0]->GetFlightValue(), 60);
    EXPECT_EQ(Points(pa)[0]->GetNumFlightEvents(), 1);
}

TEST_F(PointOfInterestDatasetTest, ComputeRanksEveryPointInTheMetricsMethod) {
    // TA065 adds arithmetically, so 3 and 4 give 7 and not a sum of decibels.
    TESSAM_PointOfInterestDataset d = Dataset("TA065", {Point("P1", 3, 4)});
    d.ComputeCalculatedValues();
    EXPECT_EQ(Points(d)[0]->GetTotalValue(), 7);
    EXPECT_TRUE(TESSAM_SortByPrimaryMetricValue);
}

TEST_F(PointOfInterestDatasetTest, ChecksumsSeeOrderAndTextBoundariesButNotTotals) {
    const TESSAM_PointOfInterestDataset ab = Dataset("DNL", {Point("A", 1), Point("B", 2)});
    const TESSAM_PointOfInterestDataset ba = Dataset("DNL", {Point("B", 2), Point("A", 1)});
    EXPECT_NE(ab, ba);

    TESSAM_PointOfInterestDataset computed = ab;
    computed.ComputeCalculatedValues();
    EXPECT_EQ(computed, ab);

    // Metric and units run together read "DNLdB" in both datasets. They differ only in where one
    // text ends and the next begins, and that must count.
    TESSAM_PointOfInterestDataset x, y;
    x.SetMetric("DNL");
    x.SetMetricUnits("dB");
    y.SetMetric("DNLd");
    y.SetMetricUnits("B");
    EXPECT_NE(x, y);
}

} // namespace
