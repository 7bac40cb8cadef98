/*
 * Pins how a point of interest ranks its events, accumulates their levels, totals its flight and
 * static levels and merges with another point. Most tests fill a point through its setters, call
 * Combine where two points are involved, then call ComputeCalculatedValues and read back the
 * order, the running values and the total. Combine leaves the events unranked and the visible
 * total unchanged until that computation. The sort key is a global flag set by the latest
 * computation, so it outlives the point that set it. In decibels a level of 0.0 counts as absent
 * and minus infinity as no energy, and several tests guard these two cases.
 */
#include "TESSAM_PointOfInterest.h"

#include "NoiseDataTestSupport.h"

#include "KV_Math.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;

constexpr auto None = TESSAM_NoiseMetricGridCombiningMethod_None;
constexpr auto DB = TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels;
constexpr auto Sum = TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically;
constexpr auto Max = TESSAM_NoiseMetricGridCombiningMethod_Maximum;
constexpr double Inf = std::numeric_limits<double>::infinity();

TESSAM_PointOfInterest_FlightEvent Flight(const char *aircraft, double level, double extra = 0) {
    TESSAM_PointOfInterest_FlightEvent e;
    e.AircraftName = aircraft;
    e.PrimaryMetricValue = level;
    e.ExtraColumn1Value = extra;
    return e;
}

// The array is indexed by int32_t and sized on construction, hence the casts. The order of the
// vector is kept, which matters because the order of events takes part in ranking ties and in
// equality.
KV_Array<TESSAM_PointOfInterest_FlightEvent>
Flights(const std::vector<TESSAM_PointOfInterest_FlightEvent> &v) {
    KV_Array<TESSAM_PointOfInterest_FlightEvent> a(static_cast<int32_t>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        a[static_cast<int32_t>(i)] = v[i];
    return a;
}

// Joins the aircraft names in list order, so with one-letter names a ranking reads as a short
// string such as "bca".
std::string Order(const TESSAM_PointOfInterest &p) {
    std::string s;
    for (int32_t i = 0; i < p.GetNumFlightEvents(); ++i)
        s += S(p.GetFlightEvents()[i].AircraftName);
    return s;
}

class PointOfInterestTest : public NoiseDataTest {};

// The levels start at 1.0, not at the absent level 0.0. A test that wants no static contribution
// must therefore set 0 itself.
TEST_F(PointOfInterestTest, NewPointHasUnitLevelsAndNothingUndefined) {
    TESSAM_PointOfInterest p;
    EXPECT_EQ(p.GetFlightValue(), 1.0);
    EXPECT_EQ(p.GetStaticValue(), 1.0);
    EXPECT_EQ(p.GetTotalValue(), 0.0);
    EXPECT_EQ(TESSAM_PointOfInterest_FlightEvent().CumulativeValue, 0.0);
    EXPECT_EQ(TESSAM_PointOfInterest_StaticEvent().CumulativeValue, 0.0);
    EXPECT_EQ(p.GetNumFlightEvents(), 0);
}

TEST_F(PointOfInterestTest, TotalValueByMethod) {
    struct Case {
        double flight, statics;
        TESSAM_NoiseMetricGridCombiningMethodType method;
        double total;
    };
    // In decibels, levels add as energies: 60 and 60 give 63.0103, and 60 and 55 give 10 *
    // log10(1000000 + 316228), about 61.19. The two default levels of 1 give 4.0103.
    const Case cases[] = {
        {1, 1, DB, 1 + 10 * std::log10(2.0)},
        {1, 1, Sum, 2},
        {1, 1, Max, 1},
        {60, 60, DB, 63.0103},
        {60, 55, DB, 10 * std::log10(1e6 + std::pow(10, 5.5))},
        {60, 55, Max, 60},
        {50, 55, Max, 55},
        {60, 55, Sum, 115},
    };
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p;
        p.SetFlightValue(c.flight);
        p.SetStaticValue(c.statics);
        p.ComputeCalculatedValues(c.method, true);
        EXPECT_NEAR(p.GetTotalValue(), c.total, 5e-5) << c.flight << " " << c.statics << " " << c.method;
    }
}

TEST_F(PointOfInterestTest, EventsRankLargestFirstWithCumulativeValues) {
    struct Case {
        TESSAM_NoiseMetricGridCombiningMethodType method;
        double cumulative[3];
    };
    // In decibels the energies 1e7, 1e6 and 1e5 add up in rank order: 1.1e7 is 70.4139 dB and
    // 1.11e7 is 70.4532 dB. The flight level stays at its default of 1.0, too far from these sums
    // to shift them.
    const Case cases[] = {
        {DB, {70, 70.4139, 70.4532}},
        {Sum, {70, 130, 180}},
        // The maximum combines levels, and so do the running values: the list ends at the point's level.
        {Max, {70, 70, 70}},
    };
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p;
        p.SetFlightEvents(Flights({Flight("a", 50), Flight("b", 70), Flight("c", 60)}));
        p.ComputeCalculatedValues(c.method, true);
        EXPECT_EQ(Order(p), "bca");
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_NEAR(p.GetFlightEvents()[i].CumulativeValue, c.cumulative[i], 5e-5)
                << c.method << " " << i;
    }
}

// A level of 0.0 is where a model found no energy (below its floor, or nothing reaching the
// point): it adds nothing to the running sum, as it adds nothing to the point's own total.
TEST_F(PointOfInterestTest, AbsentLevelsAddNoEnergyToTheRunningSum) {
    struct Case {
        const char *What;
        std::vector<double> Levels;
        std::vector<double> Cumulative;
    };
    // Two absent events tell the rule apart most clearly: adding them as real levels of 0 dB would
    // give 3.0103 instead of 0. In the other rows the absent events rank last, so the running
    // value just repeats after the real ones.
    const Case cases[] = {
        {"two absent events", {0, 0}, {0, 0}},
        {"an absent event after a real one", {0, 50}, {50, 50}},
        {"real events around absent ones", {0, 50, 0, 50}, {50, 53.0103, 53.0103, 53.0103}},
    };
    for (const Case &c : cases) {
        std::vector<TESSAM_PointOfInterest_FlightEvent> events;
        for (size_t i = 0; i < c.Levels.size(); ++i)
            events.push_back(Flight(std::string(1, static_cast<char>('a' + i)).c_str(), c.Levels[i]));
        TESSAM_PointOfInterest p;
        p.SetFlightEvents(Flights(events));
        // Setting the flight level to the list's own end keeps the running values from being
        // shifted towards a different summary. With the static level absent, the total must then
        // equal that same value.
        p.SetFlightValue(c.Cumulative.back());
        p.SetStaticValue(0);
        p.ComputeCalculatedValues(DB, true);
        for (size_t i = 0; i < c.Cumulative.size(); ++i)
            EXPECT_NEAR(p.GetFlightEvents()[static_cast<int32_t>(i)].CumulativeValue, c.Cumulative[i], 5e-5)
                << c.What << " " << i;
        EXPECT_NEAR(p.GetTotalValue(), c.Cumulative.back(), 5e-5) << c.What;
    }
}

TEST_F(PointOfInterestTest, OneEventKeepsItsLevelAsCumulativeValue) {
    for (auto method : {DB, Sum, Max}) {
        TESSAM_PointOfInterest p;
        p.SetFlightEvents(Flights({Flight("a", 42.25)}));
        p.ComputeCalculatedValues(method, true);
        // The comparison is exact: a single level must come through unchanged, without the
        // last-digit error that a trip through a power and a logarithm could leave.
        EXPECT_EQ(p.GetFlightEvents()[0].CumulativeValue, 42.25);
    }
}

TEST_F(PointOfInterestTest, RankingByTheExtraColumnAccumulatesLevelsAndStaysSelected) {
    TESSAM_PointOfInterest p;
    p.SetFlightEvents(Flights({Flight("a", 60, 1), Flight("b", 50, 3), Flight("c", 70, 2)}));
    // With false the extra values 1, 3 and 2 decide the order, giving b, c, a. The running values
    // still add the primary levels: 50, 120, 180.
    p.ComputeCalculatedValues(Sum, false);
    EXPECT_EQ(Order(p), "bca");
    EXPECT_EQ(p.GetFlightEvents()[2].CumulativeValue, 180);
    EXPECT_FALSE(TESSAM_SortByPrimaryMetricValue);
    // Until the next computation, events compare by their extra values.
    EXPECT_TRUE(Flight("x", 90, 1) < Flight("y", 10, 2));
    // Computing by the primary level switches the global flag back, so the same two events now
    // compare the other way round. It also leaves the flag at true for whatever compares events
    // next.
    p.ComputeCalculatedValues(Sum, true);
    EXPECT_TRUE(TESSAM_SortByPrimaryMetricValue);
    EXPECT_TRUE(Flight("y", 10, 2) < Flight("x", 90, 1));
}

// The heap sort is not stable: events with equal keys come out in the order its steps give, and
// ranking the same events again may change that order.
TEST_F(PointOfInterestTest, EqualKeysTakeTheHeapSortsOrder) {
    TESSAM_PointOfInterest p;
    p.SetFlightEvents(Flights({Flight("A", 5), Flight("B", 5), Flight("C", 5)}));
    p.ComputeCalculatedValues(Sum, true);
    // Each ranking here moves the first of the three equal events to the end: ABC becomes BCA,
    // then CAB. A different sorting algorithm would change the order of ties and fail this test.
    EXPECT_EQ(Order(p), "BCA");
    p.ComputeCalculatedValues(Sum, true);
    EXPECT_EQ(Order(p), "CAB");
}

TEST_F(PointOfInterestTest, NoEnergyGivesMinusInfinityWithoutTheLogarithm) {
    // The trapping floating-point context turns a logarithm of zero into a crash.
    KV_FloatingPointContext trapping;
    // Minus infinity has zero energy by definition. At -4000 dB the energy would be 10 to the
    // power -400, below the smallest double, so it underflows to zero; a check for infinite input
    // alone would still reach the logarithm.
    for (double level : {-Inf, -4000.0}) {
        TESSAM_PointOfInterest p;
        p.SetFlightValue(level);
        p.SetStaticValue(level);
        p.SetFlightEvents(Flights({Flight("a", level), Flight("b", level)}));
        p.ComputeCalculatedValues(DB, true);
        EXPECT_EQ(p.GetTotalValue(), -Inf) << level;
        EXPECT_EQ(p.GetFlightEvents()[1].CumulativeValue, -Inf) << level;

        // Combine does its own decibel sums for the two levels, so it needs the same guard as the
        // computation.
        TESSAM_PointOfInterest q = p;
        q.Combine(p, DB);
        EXPECT_EQ(q.GetFlightValue(), -Inf) << level;
        EXPECT_EQ(q.GetStaticValue(), -Inf) << level;
    }
    // With one side empty the sum is the other side's level, so minus infinity must not spread to
    // the total.
    TESSAM_PointOfInterest p;
    p.SetFlightValue(-Inf);
    p.SetStaticValue(60);
    p.ComputeCalculatedValues(DB, true);
    EXPECT_NEAR(p.GetTotalValue(), 60, 1e-12);
}

TEST_F(PointOfInterestTest, MethodNoneIsReportedAndLeavesTheTotal) {
    TESSAM_PointOfInterest p;
    // By default the failed check throws. The same call is repeated below with such failures
    // ignored, to show what it does when it carries on.
    EXPECT_ANY_THROW(p.ComputeCalculatedValues(None, true));

    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    p.SetFlightEvents(Flights({Flight("a", 50), Flight("b", 70)}));
    p.ComputeCalculatedValues(None, true);
    EXPECT_EQ(p.GetTotalValue(), 0.0);
    EXPECT_EQ(Order(p), "ba");
    // The events are still ranked, and their levels are added arithmetically: 70, then 70 + 50 =
    // 120. Only the total is left at its initial 0.0.
    EXPECT_EQ(p.GetFlightEvents()[1].CumulativeValue, 120);
}

TEST_F(PointOfInterestTest, CombineAddsLevelsAndAppendsEventsUnranked) {
    struct Case {
        TESSAM_NoiseMetricGridCombiningMethodType method;
        double flight, statics;
    };
    // In decibels 60 with 60 gives 63.0103, and 50 with 40 gives about 50.41. The method None
    // keeps the point's own 60 and 50, yet the other point's events are still appended.
    const Case cases[] = {{DB, 60 + 10 * std::log10(2.0), 10 * std::log10(1e5 + 1e4)},
                          {Sum, 120, 90},
                          {Max, 60, 50},
                          {None, 60, 50}};
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p, q;
        p.SetFlightValue(60);
        p.SetStaticValue(50);
        p.SetFlightEvents(Flights({Flight("a", 50), Flight("b", 70)}));
        q.SetFlightValue(60);
        q.SetStaticValue(40);
        q.SetFlightEvents(Flights({Flight("c", 80)}));
        // Ranks the two events as "ba" and sets the total to 60 + 50 = 110. The merge then puts c
        // at the end although its level of 80 is the highest, and leaves 110 in place.
        p.ComputeCalculatedValues(Sum, true);
        p.Combine(q, c.method);
        EXPECT_NEAR(p.GetFlightValue(), c.flight, 1e-9) << c.method;
        EXPECT_NEAR(p.GetStaticValue(), c.statics, 1e-9) << c.method;
        EXPECT_EQ(Order(p), "bac") << c.method;
        EXPECT_EQ(p.GetTotalValue(), 110) << "the total waits for the next computation";
    }
}

TEST_F(PointOfInterestTest, ACombinedTotalAgreesWithTheModelsTotalsAndTheLevelsAsPrinted) {
    // Each model's total is its own sum before rounding, its levels rounded to a tenth: the
    // combined total is the sum of the totals, held within 0.05 dB of the sum of the combined
    // flight and static levels, as the exact total lies within 0.05 dB of both.
    const auto sum = [](std::initializer_list<double> levels) {
        double energy = 0;
        for (double l : levels)
            energy += std::pow(10.0, l / 10);
        return 10 * std::log10(energy);
    };
    struct Case {
        const char *What;
        TESSAM_NoiseMetricGridCombiningMethodType method;
        double flight, statics, total, otherFlight, otherStatics, otherTotal;
        double combinedTotal;
    };
    // In the first row the totals sum to 57.83 and the printed levels to 57.93, so the result is
    // raised to 57.88, the lower end of the range. In the third row the totals give 71.60 and the
    // levels 71.53, so it is lowered to 71.58. In the fourth the two sums, 61.50 and 61.51, are
    // close enough for the sum of the totals to stand. The last two rows show counts and maxima
    // following their own methods.
    const Case cases[] = {
        // 57.8 and 36.8 give 57.83, below what 57.6, 46.1 and 36.8 can add up to.
        {"the totals below the levels", DB, 57.6, 46.1, 57.8, 36.8, 0.0, 36.8,
         sum({57.6, 46.1, 36.8}) - 0.05},
        {"the other without a total", DB, 57.6, 46.1, 57.8, 36.8, 0.0, -1, sum({57.6, 46.1, 36.8}) - 0.05},
        // 71.6 and 37.4 give 71.60, above what 71.4, 56.1 and 37.4 can add up to.
        {"the totals above the levels", DB, 71.4, 56.1, 71.6, 37.4, 0.0, 37.4,
         sum({71.4, 56.1, 37.4}) + 0.05},
        {"the totals within the levels' range", DB, 60.0, 50.0, 60.4, 55.0, 0.0, 55.0, sum({60.4, 55.0})},
        {"event counts", Sum, 1.234, 0.5, 1.734, 2.0, 0.25, 2.25, 3.984},
        {"maximum levels", Max, 80.1, 70.2, 80.1, 79.0, 81.3, 81.3, 81.3},
    };
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p, q;
        p.SetFlightValue(c.flight);
        p.SetStaticValue(c.statics);
        p.SetTotalValue(c.total);
        q.SetFlightValue(c.otherFlight);
        q.SetStaticValue(c.otherStatics);
        // A negative value in the table marks a point whose total was never set. The expected
        // result is the same as in the first row, where the total equals the point's one real
        // level.
        if (c.otherTotal >= 0)
            q.SetTotalValue(c.otherTotal);
        // The totals have to be set before the merge, since they go into the combined total, and
        // the computation must follow it before the total is read.
        p.Combine(q, c.method);
        p.ComputeCalculatedValues(c.method, true);
        EXPECT_NEAR(p.GetTotalValue(), c.combinedTotal, 1e-9) << c.What;
    }
}

// The models write 0.0 dB where no operation of a kind reaches a point: such a level is absent, so
// it neither turns into 3 dB when two models' absent levels meet nor raises a level or a total.
TEST_F(PointOfInterestTest, AnAbsentDecibelLevelAddsNothing) {
    struct Case {
        const char *What;
        double flight, statics, otherFlight, otherStatics;
        double combinedFlight, combinedStatics, total;
    };
    // The tight tolerance matters: counting an absent level as 0 dB would add one unit of energy
    // and turn 22.4 into about 22.42. The last row would become about 3 dB per level instead of
    // staying at 0.
    const Case cases[] = {
        {"nothing static in either", 22.4, 0.0, 0.0, 0.0, 22.4, 0.0, 22.4},
        {"static in one only", 59.7, 55.9, 0.0, 0.0, 59.7, 55.9,
         10 * std::log10(std::pow(10.0, 5.97) + std::pow(10.0, 5.59))},
        {"flight in the other only", 0.0, 43.3, 43.8, 0.0, 43.8, 43.3,
         10 * std::log10(std::pow(10.0, 4.38) + std::pow(10.0, 4.33))},
        {"nothing at all", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p, q;
        p.SetFlightValue(c.flight);
        p.SetStaticValue(c.statics);
        q.SetFlightValue(c.otherFlight);
        q.SetStaticValue(c.otherStatics);
        p.Combine(q, DB);
        p.ComputeCalculatedValues(DB, true);
        EXPECT_NEAR(p.GetFlightValue(), c.combinedFlight, 1e-9) << c.What;
        EXPECT_NEAR(p.GetStaticValue(), c.combinedStatics, 1e-9) << c.What;
        EXPECT_NEAR(p.GetTotalValue(), c.total, 1e-9) << c.What;
    }
}

TEST_F(PointOfInterestTest, CombiningAPointWithItselfDoublesIt) {
    TESSAM_PointOfInterest p;
    p.SetFlightValue(60);
    p.SetStaticValue(50);
    p.SetFlightEvents(Flights({Flight("a", 50)}));
    // The argument is the object being changed, so a merge has to cope with its source growing
    // while it is read. One event must become exactly two, and each level must be added once.
    p.Combine(p, Sum);
    EXPECT_EQ(p.GetFlightValue(), 120);
    EXPECT_EQ(p.GetStaticValue(), 100);
    EXPECT_EQ(Order(p), "aa");
}

// Each pair below differs only in where one text stops and the next begins: "AB" with "C" and "A"
// with "BC" both join to "ABC". A checksum over the joined characters alone would call them equal.
TEST_F(PointOfInterestTest, ChecksumSeesWhereTextsEnd) {
    TESSAM_PointOfInterest a, b;
    a.SetID("AB");
    a.SetDescription("C");
    b.SetID("A");
    b.SetDescription("BC");
    EXPECT_NE(a, b);

    TESSAM_PointOfInterest_FlightEvent e1, e2;
    e1.AircraftName = "AB";
    e1.EngineName = "C";
    e2.AircraftName = "A";
    e2.EngineName = "BC";
    TESSAM_PointOfInterest c, d;
    c.SetFlightEvents(Flights({e1}));
    d.SetFlightEvents(Flights({e2}));
    EXPECT_NE(c, d);

    TESSAM_PointOfInterest_StaticEvent s1, s2;
    // Both power texts run together as "95 %", the same trap for the static events' fields.
    s1.Power = "9";
    s1.PowerUnits = "5 %";
    s2.Power = "95";
    s2.PowerUnits = " %";
    KV_Array<TESSAM_PointOfInterest_StaticEvent> one(1), two(1);
    one[0] = s1;
    two[0] = s2;
    c.SetStaticEvents(one);
    // Gives both points the same flight events, so that the inequality below can come only from
    // the static ones.
    d.SetFlightEvents(c.GetFlightEvents());
    d.SetStaticEvents(two);
    EXPECT_NE(c, d);
}

TEST_F(PointOfInterestTest, EqualityIgnoresComputedValuesButNotEventOrder) {
    TESSAM_PointOfInterest a;
    a.SetFlightEvents(Flights({Flight("a", 70), Flight("b", 50)}));
    TESSAM_PointOfInterest b = a;
    // The events are already in descending order, 70 then 50, so ranking leaves them in place.
    // Only the total and the running values change, and equality has to overlook both.
    b.ComputeCalculatedValues(DB, true);
    EXPECT_NE(a.GetTotalValue(), b.GetTotalValue());
    EXPECT_EQ(a, b);

    TESSAM_PointOfInterest c;
    c.SetFlightEvents(Flights({Flight("b", 50), Flight("a", 70)}));
    EXPECT_NE(a, c);

    // A changed field after a checksum was taken gives another checksum.
    const KV_UID before = a.GetChecksum();
    a.SetZ(1);
    EXPECT_NE(a.GetChecksum(), before);
    a.SetZ(0);
    EXPECT_EQ(a.GetChecksum(), before);
}

TEST_F(PointOfInterestTest, EventWithNaNIsNotEqualToItself) {
    // The event is compared with itself, so a shortcut that treats the same address as equal would
    // fail once a field is NaN. The comparison must go field by field, where NaN differs from
    // itself.
    TESSAM_PointOfInterest_FlightEvent e = Flight("a", 1);
    EXPECT_TRUE(e == e);
    e.Speed = std::nan("");
    EXPECT_FALSE(e == e);
    TESSAM_PointOfInterest_StaticEvent s;
    s.Angle = std::nan("");
    EXPECT_FALSE(s == s);
    // Cumulative values do not count.
    TESSAM_PointOfInterest_StaticEvent t, u;
    t.CumulativeValue = 5;
    EXPECT_TRUE(t == u);
}

} // namespace

namespace {

// Levels read from a report are rounded to 0.1 dB; the model summed its summary level before
// rounding. A list whose running sum ends within that rounding of the summary ends at it, each sum
// moved alike; a list further off lacks events and keeps its own sums; a given total is kept.
TEST_F(PointOfInterestTest, RunningSumsEndAtTheSummaryWithinTheRoundingOfThePrintedLevels) {
    struct Case {
        const char *What;
        double Summary;
        double LastSum;
    };
    // The sum of the four printed levels is about 56.0206. Summaries of 56.1 and 55.95 lie 0.0794
    // above and 0.0706 below it, which rounding can explain, while 57.0 is almost 1 dB away and
    // points to missing events.
    const double sum = 10 * std::log10(4 * std::pow(10.0, 5.0)); // four events of 50.0 dB: 56.0206
    const Case cases[] = {
        {"the summary a little above", 56.1, 56.1},
        {"the summary a little below", 55.95, 55.95},
        {"events missing from the list", 57.0, sum},
        {"no summary level (0.0, absent)", 0.0, sum},
    };
    for (const Case &c : cases) {
        TESSAM_PointOfInterest p;
        p.SetFlightEvents(Flights({Flight("a", 50), Flight("b", 50), Flight("c", 50), Flight("d", 50)}));
        p.SetFlightValue(c.Summary);
        p.SetStaticValue(0.0);
        // A total that the flight and static levels here could not produce, so finding it
        // afterwards proves that the computation kept the given value.
        p.SetTotalValue(71.6);
        p.ComputeCalculatedValues(DB, true);
        const auto &events = p.GetFlightEvents();
        EXPECT_NEAR(events[3].CumulativeValue, c.LastSum, 1e-9) << c.What;
        // All sums move by the same amount: with the summary at 56.1 the first becomes 50.0794 and
        // the last 56.1, so their distance stays 6.0206. Moving only the last sum would break
        // this.
        EXPECT_NEAR(events[3].CumulativeValue - events[0].CumulativeValue, sum - 50, 1e-9) << c.What;
        EXPECT_EQ(p.GetTotalValue(), 71.6) << c.What;
    }
}

} // namespace
