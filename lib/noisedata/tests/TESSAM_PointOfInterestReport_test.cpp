/*
 * Checks the text that TESSAM_CreatePointOfInterestReport builds from a point and a dataset, where
 * the dataset supplies column names, units and the metric. A shared builder makes a point with
 * flight and static events and computes it, and one test compares its whole report with a stored
 * text. The others pick out single lines or phrases to pin column widths, a hidden column, values
 * too wide for their fields and a point without events. Most positions are counted from the " RANK
 * AIRCRAFT" heading line, so a change of layout shows up here as changed offsets.
 */
#include "TESSAM_PointOfInterestReport.h"

#include "NoiseDataTestSupport.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;

// Builds a departure event that varies only in aircraft, power text and level. The fractional
// altitude and event counts exercise number formatting, and the extra value 101.25 is searched for
// by a later test, so changing it here breaks that search.
TESSAM_PointOfInterest_FlightEvent FlightEvent(const char *aircraft, const char *power, double level) {
    TESSAM_PointOfInterest_FlightEvent e;
    e.AircraftName = aircraft;
    e.EngineName = "F404";
    e.ProfileID = "DEP-PROFILE-LONG";
    e.TrackType = "DEP";
    e.TrackID = "RWY09-DEP";
    e.Power = power;
    e.PowerUnits = "%NC";
    e.Speed = 160;
    e.Altitude = 1250.5;
    e.SlantDistance = 3000;
    e.NumDaytimeEvents = 1.5;
    e.NumEveningEvents = 0;
    e.NumNighttimeEvents = 12;
    e.ExtraColumn1Value = 101.25;
    e.PrimaryMetricValue = level;
    return e;
}

// A point with flight and static events: a 21-character aircraft name, a power text of 10
// characters, an infinite level (read from a log as "**"), ranked and totalled.
TESSAM_PointOfInterest ReportPoint() {
    TESSAM_PointOfInterest p;
    p.SetID("SCHOOL");
    p.SetFlightValue(64.3);
    p.SetStaticValue(61);
    KV_Array<TESSAM_PointOfInterest_FlightEvent> f(2);
    f[0] = FlightEvent("TX-38 TRAINER AIRPLANE", "1234567890", std::numeric_limits<double>::infinity());
    f[1] = FlightEvent("TX-38", "80.00", 42.7);
    // An empty text field, so the report has to lay out an event with a missing track type.
    f[1].TrackType = "";
    p.SetFlightEvents(f);
    KV_Array<TESSAM_PointOfInterest_StaticEvent> s(1);
    s[0].AircraftName = "FX-16";
    s[0].EngineName = "RT-220 TURBOFAN";
    s[0].NoiseSuppression = "NONE";
    s[0].ProfileID = "RUNUP1";
    s[0].PadID = "PAD1";
    s[0].Heading = 270;
    s[0].Power = "95.00";
    s[0].PowerUnits = "%NC";
    s[0].NumEngines = 2;
    s[0].SlantDistance = 4924;
    s[0].Angle = -115;
    s[0].NumDaytimeEvents = 1;
    s[0].NumEveningEvents = 0.5;
    s[0].NumNighttimeEvents = 0.1;
    s[0].Duration = 300;
    s[0].ExtraColumn1Value = 82.8;
    s[0].PrimaryMetricValue = 58.3;
    p.SetStaticEvents(s);
    // Must follow the setters: it ranks the events the point holds and writes their running values
    // into them. The infinite level ranks first as the largest, and 64.3 and 61 give a total of
    // about 65.97 dB.
    p.ComputeCalculatedValues(TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels, true);
    return p;
}

TESSAM_PointOfInterestDataset ReportDataset(const char *flightExtraName) {
    TESSAM_PointOfInterestDataset d;
    d.SetFlightEventsExtraColumn1ValueName(flightExtraName);
    d.SetFlightEventsExtraColumn1ValueUnits("dB");
    d.SetStaticEventsExtraColumn1ValueName("ALM");
    d.SetStaticEventsExtraColumn1ValueUnits("dB");
    return d;
}

class PointOfInterestReportTest : public NoiseDataTest {};

// The flight extra column hidden (its name "???", as read back from an empty heading), the static
// one shown.
TEST_F(PointOfInterestReportTest, MatchesTheExpectedText) {
    // The whole text is compared, so any change to the values in the builders above or to the
    // layout needs a matching change in the fixture.
    EXPECT_EQ(S(TESSAM_CreatePointOfInterestReport(ReportPoint(), ReportDataset("???"))),
              ReadFile(Fixture("report_expected.txt")));
}

TEST_F(PointOfInterestReportTest, FlightExtraColumnIsShownForARealName) {
    struct Case {
        const char *name;
        bool shown;
    };
    // An empty name, a blank one and one that starts with a question mark hide the column. The
    // name " ?" shows it, because its question mark isn't the first character and it isn't all
    // blanks.
    const Case cases[] = {{"SEL", true}, {" ?", true}, {"", false}, {"   ", false}, {"?x", false}};
    for (const Case &c : cases) {
        const std::string report =
            S(TESSAM_CreatePointOfInterestReport(ReportPoint(), ReportDataset(c.name)));
        const std::vector<std::string> lines = Lines(report);
        size_t heading = 0;
        // The bound lets a report without the heading end in the assertion below instead of
        // reading past the last line.
        while (heading < lines.size() && !lines[heading].starts_with(" RANK AIRCRAFT"))
            ++heading;
        ASSERT_LT(heading, lines.size());
        EXPECT_EQ(lines[heading].size(), c.shown ? 134u : 127u) << c.name;
        // Two lines below the heading is the second ranked event, the one with the finite level of
        // 42.7.
        EXPECT_EQ(lines[heading + 2].size(), c.shown ? 134u : 126u) << c.name;
        // The static event's extra value is 82.8, so this text can come only from the flight
        // events' details.
        EXPECT_EQ(report.find(": 101.25 dB") != std::string::npos, c.shown) << c.name;
    }
}

TEST_F(PointOfInterestReportTest, FieldsThatDoNotFit) {
    TESSAM_PointOfInterest p;
    // Default events are enough here, since the ranks follow the position in the list. With 10000
    // of them the last rank has five digits, one more than its field holds.
    KV_Array<TESSAM_PointOfInterest_FlightEvent> f(10000);
    p.SetFlightEvents(f);
    TESSAM_PointOfInterestDataset d = ReportDataset("SEL");
    d.SetMetric("SELALL");
    const std::vector<std::string> lines = Lines(S(TESSAM_CreatePointOfInterestReport(p, d)));
    size_t row = 0;
    while (!lines[row].starts_with(" RANK AIRCRAFT"))
        ++row;
    EXPECT_EQ(lines[row - 1].substr(110), "   SEL    SELALL   CUMU") << "centred, the odd blank on the left";
    EXPECT_EQ(lines[row].substr(109), "   (dB)     (dB)    (dB) ");
    EXPECT_EQ(lines[row + 1].substr(0, 4), "   1");
    EXPECT_EQ(lines[row + 9999].substr(0, 4), "9999");
    // Rank 9999 still fills the four characters exactly; rank 10000 is replaced by asterisks
    // rather than cut or allowed to push the row to the right.
    EXPECT_EQ(lines[row + 10000].substr(0, 4), "****");

    // Sixteen characters are too many both for the eight-character column heading and for the
    // label in the event details, so each turns into asterisks.
    d.SetMetric("A-METRIC-OF-16-C");
    const std::string report = S(TESSAM_CreatePointOfInterestReport(p, d));
    EXPECT_NE(report.find("********  CUMU"), std::string::npos);
    EXPECT_NE(report.find("\n***************: 0 dB"), std::string::npos);
}

TEST_F(PointOfInterestReportTest, PointWithoutEventsIsTheSummaryAlone) {
    TESSAM_PointOfInterest p;
    p.SetFlightValue(60);
    p.SetStaticValue(-std::numeric_limits<double>::infinity());
    p.ComputeCalculatedValues(TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels, true);
    // Minus infinity stands for no energy, so the total stays at 60 dB, while the static line
    // prints it as -INF.
    EXPECT_EQ(S(TESSAM_CreatePointOfInterestReport(p, TESSAM_PointOfInterestDataset())),
              "\n\n DNL At This Point\n-------------------\n\n Flight: 60 dB\n Static: -INF dB\n  Total: 60 "
              "dB\n\n");
}

} // namespace
