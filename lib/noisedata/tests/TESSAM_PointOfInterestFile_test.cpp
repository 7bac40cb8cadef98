/*
 * Writes point-of-interest datasets as fixed-column text, reads them back and checks both
 * directions, down to single columns. Most tests build a dataset, pass it through Format and Read,
 * and compare the result with what the field widths can hold; others damage, shorten or hand-build
 * the text. A file has a summary table with a row for each point, followed by ranked tables of
 * flight and static events that must list points in the summary's order. Numbers that do not fit
 * give up decimals or widen, while texts that do not fit are refused before the file is touched.
 */
#include "TESSAM_PointOfInterestFile.h"

#include "NoiseDataTestSupport.h"

#include "KV_StringStreamSource.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace noisedata::test;

// Negative infinity is the level of no energy at all, 10 log10(0). Positive infinity is what a
// number field filled with asterisks reads as.
constexpr double Inf = std::numeric_limits<double>::infinity();

// The index goes into the aircraft name, the profile and the level, so an event can be told from
// its neighbours after ranking.
TESSAM_PointOfInterest_FlightEvent FullFlightEvent(int32_t i) {
    TESSAM_PointOfInterest_FlightEvent e;
    // Texts at the widths that read back whole.
    e.AircraftName = K("AIRCRAFT-NAME-" + std::to_string(100000 + i));
    e.EngineName = "ENGINE-NAME-67890123";
    e.ProfileID = K("PROF" + std::to_string(100000 + i));
    e.TrackType = "DEP";
    e.TrackID = "TRACK-0123";
    e.Power = "103.50001";
    e.PowerUnits = "%NC-LONG-1";
    // Speed, altitude and slant distance are written without decimals and lose their fraction:
    // 160.9 reads back as 160, and 12345.7 as 12345.
    e.Speed = 160.9;
    e.Altitude = 12345.7;
    e.SlantDistance = 99999.2;
    // These counts are sums of powers of two with at most three decimals, so they come back
    // exactly and can be compared with ==.
    e.NumDaytimeEvents = 12.25;
    e.NumEveningEvents = 0.5;
    e.NumNighttimeEvents = 123.125;
    e.ExtraColumn1Value = 1234567.5;
    // Distinct levels: equal keys may change places at every ranking.
    e.PrimaryMetricValue = 40 + 1.5 * i;
    return e;
}

// Texts again fill their columns, as with the flight events, and the angle of -15.9 has a fraction
// that the file drops.
TESSAM_PointOfInterest_StaticEvent FullStaticEvent(int32_t i) {
    TESSAM_PointOfInterest_StaticEvent e;
    e.AircraftName = "STATIC-AIRCRAFT-1234";
    e.EngineName = "STATIC-ENGINE-123456";
    e.NoiseSuppression = "HUSH HOUSE 345678901";
    e.ProfileID = K("RUNUP" + std::to_string(10000 + i));
    e.PadID = "PAD-456789";
    e.Heading = 270.25;
    e.Power = "95.000001";
    e.PowerUnits = "%NC-UNITS1";
    e.NumEngines = 12;
    e.SlantDistance = 49240.6;
    e.Angle = -15.9;
    e.NumDaytimeEvents = 1;
    e.NumEveningEvents = 0.5;
    e.NumNighttimeEvents = 0.125;
    e.Duration = 3600.5;
    e.ExtraColumn1Value = 82.5;
    // Static levels start lower and rise in steps of 2, against 1.5 for flight events, so the two
    // tables do not hold the same series.
    e.PrimaryMetricValue = 30 + 2.0 * i;
    return e;
}

// Levels rise with the index, so the array starts with the quietest event, and a table that is not
// ranked on writing would be seen at once.
template <class Event> KV_Array<Event> Events(int32_t n, Event (*make)(int32_t)) {
    KV_Array<Event> a(n);
    for (int32_t i = 0; i < n; ++i)
        a[i] = make(i);
    return a;
}

TESSAM_PointOfInterest Point(const char *id, int32_t flights, int32_t statics, double x = 0) {
    TESSAM_PointOfInterest p;
    p.SetID(id);
    // The filler has 40 characters, so with an ID of two or more the cut at 42 gives a description
    // of exactly that length.
    p.SetDescription(K(std::string(id) + " description to forty-two characters....").Left(42));
    p.SetLatitude(35.5);
    // The twelfth decimal is more than the column holds; the value is expected back as -116.45979.
    p.SetLongitude(-116.459790000001);
    p.SetX(x);
    p.SetY(-2.5);
    p.SetZ(12.4);
    p.SetFlightValue(64.5);
    p.SetStaticValue(-7.5);
    p.SetFlightEvents(Events(flights, FullFlightEvent));
    p.SetStaticEvents(Events(statics, FullStaticEvent));
    return p;
}

// Both ranked tables, points without events before, between and after the groups (four after the
// last flight group), a point with 25 flight events, texts at their full widths.
TESSAM_PointOfInterestDataset FullDataset() {
    TESSAM_PointOfInterestDataset d;
    d.SetMetric("DNL");
    d.SetFlightEventsExtraColumn1ValueName("SEL");
    d.SetFlightEventsExtraColumn1ValueUnits("dB");
    d.SetStaticEventsExtraColumn1ValueName("ALM");
    d.SetStaticEventsExtraColumn1ValueUnits("dBA");
    // X of 2.5 here and of -2.5 in the next point are exact halves, which show the direction of
    // rounding.
    d.AddPoint(Point("NONE-0", 0, 0, 2.5));
    d.AddPoint(Point("BOTH-1", 3, 2, -2.5));
    d.AddPoint(Point("NONE-2", 0, 0));
    // The ID has ten characters, the longest that is accepted. Of the 25 events, five more than
    // the table takes for a point, the quietest five must be left out.
    d.AddPoint(Point("ID-MAX-10C", 25, 0, 123456789));
    d.AddPoint(Point("STATIC-4", 0, 4));
    d.AddPoint(Point("NONE-5", 0, 0));
    d.AddPoint(Point("STATIC-6", 0, 1));
    d.AddPoint(Point("NONE-7", 0, 0));
    return d;
}

// Reads from memory through the same kind of seekable source that the stream overload takes, so a
// test can alter the text freely beforehand.
TESSAM_PointOfInterestDataset Read(const std::string &text) {
    KV_SeekableStreamSource source = KV_CreateStringStreamSource(K(text));
    return TESSAM_ReadPointOfInterestDataset(source);
}

std::string Format(const TESSAM_PointOfInterestDataset &d) {
    return S(TESSAM_FormatWritePointOfInterestDataset(d));
}

// The pointers belong to the dataset passed in. With a temporary, as in Points(Read(text))[0],
// they may be used only within the same full expression.
std::vector<const TESSAM_PointOfInterest *> Points(const TESSAM_PointOfInterestDataset &d) {
    std::vector<const TESSAM_PointOfInterest *> v;
    for (auto *link = d.GetPoints().GetHead(); link; link = link->Next)
        v.push_back(&link->Value);
    return v;
}

class PointOfInterestFileTest : public NoiseDataTest {};

// The dataset read back need not equal the one written, because rounding and the limit on events
// lose something. The text, however, must not change on a second pass: whatever was written has to
// read back to a value that is written the same way.
TEST_F(PointOfInterestFileTest, WriteReadWriteIsByteIdentical) {
    const std::string first = Format(FullDataset());
    const TESSAM_PointOfInterestDataset back = Read(first);
    EXPECT_EQ(Format(back), first);

    const auto points = Points(back);
    ASSERT_EQ(points.size(), 8u);
    // The fourth point drops from 25 flight events to 20. Points without events must come back
    // with none and must not shift the groups of the points after them.
    const int32_t flights[] = {0, 3, 0, 20, 0, 0, 0, 0}, statics[] = {0, 2, 0, 0, 4, 0, 1, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i]->GetNumFlightEvents(), flights[i]) << i;
        EXPECT_EQ(points[i]->GetNumStaticEvents(), statics[i]) << i;
    }
    EXPECT_EQ(S(back.GetFlightEventsExtraColumn1ValueName()), "SEL");
    EXPECT_EQ(S(back.GetFlightEventsExtraColumn1ValueUnits()), "dB");
    EXPECT_EQ(S(back.GetStaticEventsExtraColumn1ValueName()), "ALM");
    EXPECT_EQ(S(back.GetStaticEventsExtraColumn1ValueUnits()), "dBA");

    // The 20 written events are the point's 20 loudest, ranked, with every field read back.
    const TESSAM_PointOfInterest &p = *points[3];
    const TESSAM_PointOfInterest_FlightEvent &top = p.GetFlightEvents()[0];
    // Event 24 is the loudest, at 40 + 1.5 * 24 = 76, and so ranks first. Its three whole-number
    // fields are set to their truncated values before the comparison.
    TESSAM_PointOfInterest_FlightEvent expected = FullFlightEvent(24);
    expected.Speed = 160;
    expected.Altitude = 12345;
    expected.SlantDistance = 99999;
    EXPECT_TRUE(top == expected) << S(top.AircraftName) << " " << top.PrimaryMetricValue;
    // The last of the 20 is event 5 at 47.5; events 0 to 4 are the ones dropped.
    EXPECT_EQ(p.GetFlightEvents()[19].PrimaryMetricValue, 40 + 1.5 * 5);
    EXPECT_EQ(p.GetX(), 123456789);
    EXPECT_EQ(p.GetStaticValue(), -7.5);
    EXPECT_EQ(points[0]->GetX(), 2) << "halves go down";
    // Coordinates round to the nearest whole number, with halves towards the lower one, so -2.5
    // becomes -3. Event fields cut towards zero instead, as the angle below shows.
    EXPECT_EQ(points[1]->GetX(), -3);
    EXPECT_EQ(points[1]->GetY(), -3);
    EXPECT_EQ(points[1]->GetZ(), 12);
    EXPECT_EQ(points[1]->GetLatitude(), 35.5);
    EXPECT_EQ(points[1]->GetLongitude(), -116.459790000);
    EXPECT_EQ(points[4]->GetStaticEvents()[0].NumEngines, 12);
    EXPECT_EQ(points[4]->GetStaticEvents()[0].Angle, -15);
}

// One event of each table, written and read back alone.
TESSAM_PointOfInterestDataset OneEventEach(const TESSAM_PointOfInterest_FlightEvent &f,
                                           const TESSAM_PointOfInterest_StaticEvent &s) {
    // The point carries its two events and an ID and leaves the rest at its defaults, so a wrong
    // number after the round trip can only come from the event rows.
    TESSAM_PointOfInterestDataset d;
    TESSAM_PointOfInterest p;
    p.SetID("P");
    KV_Array<TESSAM_PointOfInterest_FlightEvent> flights(1);
    flights[0] = f;
    KV_Array<TESSAM_PointOfInterest_StaticEvent> statics(1);
    statics[0] = s;
    p.SetFlightEvents(flights);
    p.SetStaticEvents(statics);
    d.AddPoint(p);
    return d;
}

TEST_F(PointOfInterestFileTest, StaticAngleReadsBackOverItsWholeField) {
    // Angles from straight down one side to the other; a sign and three digits fill four of the
    // field's five columns.
    const struct {
        double Written, Read;
    } cases[] = {{-180, -180}, {-115, -115}, {-115.9, -115}, {-15, -15}, {0, 0},
                 {5, 5},       {115, 115},   {179.9, 179},   {180, 180}};
    // The fraction is cut and not rounded: -115.9 reads as -115 and 179.9 as 179.
    for (const auto &c : cases) {
        TESSAM_PointOfInterest_StaticEvent s;
        s.Angle = c.Written;
        const TESSAM_PointOfInterestDataset back = Read(Format(OneEventEach({}, s)));
        EXPECT_EQ(Points(back)[0]->GetStaticEvents()[0].Angle, c.Read) << c.Written;
    }
    // A file whose angles take three columns reads as it always did.
    const TESSAM_PointOfInterestDataset small =
        TESSAM_ReadPointOfInterestDataset(KV_FileName(K(Fixture("poi_small.poi"))));
    EXPECT_EQ(Points(small)[1]->GetStaticEvents()[0].Angle, 175);
    EXPECT_EQ(Points(small)[1]->GetStaticEvents()[0].SlantDistance, 10012);
}

TEST_F(PointOfInterestFileTest, NumericEventFieldsRoundTripAtTheirExtremes) {
    // Each field at the widest value that still reads back whole, negative where a sign fits.
    using F = TESSAM_PointOfInterest_FlightEvent;
    using St = TESSAM_PointOfInterest_StaticEvent;
    // Each row names a member of one of the two event types and leaves the other pointer null; the
    // loop picks the event to set and to check by that null.
    const struct {
        const char *Name;
        double F::*Flight;
        double St::*Static;
        double Value;
    } cases[] = {
        {"flight speed", &F::Speed, nullptr, 999},
        {"flight altitude", &F::Altitude, nullptr, -9999},
        {"flight slant distance", &F::SlantDistance, nullptr, 99999},
        {"flight daytime events", &F::NumDaytimeEvents, nullptr, -99.999},
        {"flight evening events", &F::NumEveningEvents, nullptr, 999.999},
        {"flight nighttime events", &F::NumNighttimeEvents, nullptr, -99.999},
        {"flight extra value", &F::ExtraColumn1Value, nullptr, -999999.5},
        {"flight level", &F::PrimaryMetricValue, nullptr, -999.5},
        {"static heading", nullptr, &St::Heading, -99.75},
        {"static heading", nullptr, &St::Heading, 359.75},
        {"static slant distance", nullptr, &St::SlantDistance, -9999},
        {"static daytime events", nullptr, &St::NumDaytimeEvents, 999.125},
        {"static evening events", nullptr, &St::NumEveningEvents, -99.125},
        {"static nighttime events", nullptr, &St::NumNighttimeEvents, 999.125},
        {"static duration", nullptr, &St::Duration, 9999},
        {"static extra value", nullptr, &St::ExtraColumn1Value, -99.5},
        {"static level", nullptr, &St::PrimaryMetricValue, -9999.5},
    };
    for (const auto &c : cases) {
        // Both events start fresh in each round, so a single field at a time stands at its
        // extreme.
        F f;
        St s;
        if (c.Flight)
            f.*c.Flight = c.Value;
        else
            s.*c.Static = c.Value;
        const TESSAM_PointOfInterestDataset back = Read(Format(OneEventEach(f, s)));
        const TESSAM_PointOfInterest &p = *Points(back)[0];
        EXPECT_EQ(c.Flight ? p.GetFlightEvents()[0].*c.Flight : p.GetStaticEvents()[0].*c.Static, c.Value)
            << c.Name;
    }
    // The number of engines is no double and does not fit the table above. Its field holds two
    // characters, thus -9 to 99.
    St s;
    s.NumEngines = -9;
    EXPECT_EQ(Points(Read(Format(OneEventEach({}, s))))[0]->GetStaticEvents()[0].NumEngines, -9);
    s.NumEngines = 99;
    EXPECT_EQ(Points(Read(Format(OneEventEach({}, s))))[0]->GetStaticEvents()[0].NumEngines, 99);
}

// A count that needs more room than its field drops decimals until it fits, because a longer text
// would push the rest of the row out of its columns.
TEST_F(PointOfInterestFileTest, CountsTooWideForTheirFieldsGiveUpDecimalsAndKeepTheRowsColumns) {
    using F = TESSAM_PointOfInterest_FlightEvent;
    using St = TESSAM_PointOfInterest_StaticEvent;
    F f;
    f.NumDaytimeEvents = 500000;
    f.NumEveningEvents = 166666.667;
    f.NumNighttimeEvents = 12345.678;
    f.PrimaryMetricValue = 77.2;
    St s;
    s.NumDaytimeEvents = 2500000.25;
    s.NumNighttimeEvents = 99999.5;
    s.Duration = 120;
    s.PrimaryMetricValue = 61.4;
    const TESSAM_PointOfInterestDataset back = Read(Format(OneEventEach(f, s)));
    const TESSAM_PointOfInterest &p = *Points(back)[0];
    const F &g = p.GetFlightEvents()[0];
    const St &t = p.GetStaticEvents()[0];
    // Within is half a unit of the last decimal that is kept. 12345.678 is expected to two
    // decimals, so 0.005 is allowed; 166666.667 keeps one decimal and may be off by 0.05.
    const struct {
        const char *Name;
        double Read, Written, Within;
    } cases[] = {
        {"flight daytime", g.NumDaytimeEvents, 500000, 0.05},
        {"flight evening", g.NumEveningEvents, 166666.667, 0.05},
        {"flight nighttime", g.NumNighttimeEvents, 12345.678, 0.005},
        {"flight level", g.PrimaryMetricValue, 77.2, 0},
        {"static daytime", t.NumDaytimeEvents, 2500000.25, 0.5},
        {"static nighttime", t.NumNighttimeEvents, 99999.5, 0.05},
        {"static duration", t.Duration, 120, 0},
        {"static level", t.PrimaryMetricValue, 61.4, 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.Read, c.Written, c.Within) << c.Name;
}

TEST_F(PointOfInterestFileTest, HeaderLinesAreLaidOutExactly) {
    // No metric is set, so the headings show the defaults, DNL in dB.
    TESSAM_PointOfInterestDataset d;
    const std::vector<std::string> lines = Lines(Format(d));
    ASSERT_EQ(lines.size(), 7u) << "a dataset without points is the seven header lines";
    EXPECT_EQ(lines[0], " POI File: ");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], " SUMMARY OF TOTAL DNL");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4],
              std::string(55, ' ') + std::string(27, '-') + "  L O C A T I O N  " + std::string(28, '-'));
    EXPECT_EQ(lines[5], std::string(55, ' ') +
                            "----- LATITUDE ----- ---- LONGITUDE ----- --  X  --- --  Y  --- --  Z  ---  " +
                            "     DNL      (dB)");
    EXPECT_EQ(lines[6],
              " POINT-ID   -------------- DESCRIPTION ---------------   (decimal degrees)    (decimal "
              "degrees)    (ft)       (ft)      (ft AGL)   FLIGHT STATIC  TOTAL");
    // The rule line is 55 blanks, 27 dashes, 19 characters of spaced-out title and 28 dashes, 129
    // in all.
    EXPECT_EQ(lines[4].size(), 129u);
    EXPECT_EQ(lines[6].size(), 151u);

    // Without units the metric stands alone, with no empty brackets after it, and the units read
    // back as an empty text.
    d.SetMetric("NA065SEL");
    d.SetMetricUnits("");
    EXPECT_EQ(Lines(Format(d))[5].substr(131), "   NA065SEL   ") << "the odd blank goes left";

    const TESSAM_PointOfInterestDataset back = Read(Format(d));
    EXPECT_EQ(S(back.GetMetric()), "NA065SEL");
    EXPECT_EQ(S(back.GetMetricUnits()), "");
    EXPECT_TRUE(back.GetPoints().IsEmpty());
    // The names of the extra columns stand in the headings of the event tables; with no such table
    // they stay empty.
    EXPECT_TRUE(back.GetFlightEventsExtraColumn1ValueName().IsEmpty());
}

// Positions given to substr count from 0, so index 130 is column 131 of the file. Whoever moves a
// column must change these numbers together with the widths in the reader.
TEST_F(PointOfInterestFileTest, RowsLandInTheirColumns) {
    TESSAM_PointOfInterestDataset d;
    TESSAM_PointOfInterest p;
    p.SetID("P1");
    p.SetLatitude(-7.5);
    p.SetFlightValue(60);
    p.SetStaticValue(60);
    KV_Array<TESSAM_PointOfInterest_FlightEvent> f(1);
    f[0].PrimaryMetricValue = 60;
    KV_Array<TESSAM_PointOfInterest_StaticEvent> s(1);
    s[0].PrimaryMetricValue = 60;
    p.SetFlightEvents(f);
    p.SetStaticEvents(s);
    d.AddPoint(p);
    const std::vector<std::string> lines = Lines(Format(d));
    // The first summary row follows the seven header lines.
    const std::string &row = lines[7];
    EXPECT_EQ(row.substr(0, 12), " P1         ");
    EXPECT_EQ(row.substr(55, 19), "   -7.50000000000  ");
    // The total is never set in this test: 60 and 60 dB add up to 63.0 when the row is written.
    EXPECT_EQ(row.substr(130, 21), "   60.0   60.0   63.0");
    // Two empty lines before the flight title, three between the last flight row and the static
    // title.
    EXPECT_EQ(lines[8], "");
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], "       DNL-RANKED FLIGHT EVENTS");
    // The heading is as long as its rows, whose last number ends at 171 + 13 = 184. The static
    // table below does the same with 190 + 19 = 209.
    EXPECT_EQ(lines[13].size(), 184u);
    EXPECT_EQ(lines[14].substr(0, 17), " P1            1 ");
    EXPECT_EQ(lines[14].substr(171, 13), "  60.0   60.0");
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], "");
    EXPECT_EQ(lines[18], "       DNL-RANKED STATIC EVENTS");
    EXPECT_EQ(lines[21].size(), 209u);
    EXPECT_EQ(lines[22].substr(190, 19), "      60.0     60.0");
    EXPECT_EQ(lines.size(), 24u);
}

// A number-above metric's counts stand in wider fields than levels, with three decimals, further
// right (the static count ends in column 146, where a level's total begins): each is read from its
// own field whole, as the model writes it, and written there again.
TEST_F(PointOfInterestFileTest, CountsOfANumberAboveMetricReadFromTheirOwnFields) {
    std::string row = " SCHOOL     Village school                                35.2100000000        "
                      "86.4900000000          4000       3000         10";
    ASSERT_EQ(row.size(), 128u);
    row += " ";
    row += "  12.345    1.234   13.579"; // F8.3 in 130-137, 139-146 and 148-155
    ASSERT_EQ(row.substr(138, 8), "   1.234");
    ASSERT_EQ(row.size(), 155u);
    // The rules and units lines are left out. The marker, the metric line and the line beginning "
    // POINT-ID" are enough to find the rows. The threshold in NA65SEL has two digits here, and the
    // reader must take it as well as the three-digit form.
    const std::string text = " POI File: x.poi\n\n SUMMARY OF TOTAL NA65SEL\n\n POINT-ID\n" + row + "\n";
    const TESSAM_PointOfInterestDataset read = Read(text);
    ASSERT_EQ(Points(read).size(), 1u);
    const TESSAM_PointOfInterest &p = *Points(read)[0];
    EXPECT_DOUBLE_EQ(p.GetFlightValue(), 12.345);
    EXPECT_DOUBLE_EQ(p.GetStaticValue(), 1.234);
    EXPECT_DOUBLE_EQ(p.GetTotalValue(), 13.579);
    const std::vector<std::string> lines = Lines(Format(read));
    const std::string &written = lines[7];
    // The 26 characters compared are the three values of eight columns each and the two blanks
    // between them.
    EXPECT_EQ(written.substr(129, 26), row.substr(129, 26)) << written;
}

// A reader that goes by the heading takes each value from the columns after the word before it up
// to the end of its own word: in a count metric's wider fields as in a level's.
TEST_F(PointOfInterestFileTest, TheSummaryHeadingStandsOverItsValuesInEveryLayout) {
    const struct {
        const char *Metric;
        double Flight, Static;
        const char *Texts[3]; // the flight, static and total values as written
    } cases[] = {
        {"DNL", 60, 50, {"60.0", "50.0", "60.4"}},
        {"NA090SEL", 11.25, 0.5, {"11.250", "0.500", "11.750"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Metric);
        TESSAM_PointOfInterestDataset d;
        d.SetMetric(c.Metric);
        TESSAM_PointOfInterest p;
        p.SetID("P1");
        p.SetFlightValue(c.Flight);
        p.SetStaticValue(c.Static);
        d.AddPoint(p);
        const std::vector<std::string> lines = Lines(Format(d));
        ASSERT_GE(lines.size(), 8u);
        const std::string &heading = lines[6], &row = lines[7];
        EXPECT_EQ(heading.size(), row.size()) << "the heading ends where the rows end";
        // The search starts behind "(ft AGL)", eight characters long, where the last coordinate
        // has ended; any digit of Z beyond that point would land in the flight cell.
        size_t from = heading.find("(ft AGL)") + 8;
        int i = 0;
        for (const char *word : {"FLIGHT", "STATIC", "TOTAL"}) {
            const size_t at = heading.find(word, from);
            ASSERT_NE(at, std::string::npos) << word;
            const size_t end = at + std::strlen(word);
            // Only leading blanks are removed afterwards, so a value that ends before its word, or
            // runs on past it, fails the comparison.
            const std::string cell = row.substr(from, end - from);
            EXPECT_EQ(cell.substr(cell.find_first_not_of(' ')), c.Texts[i++]) << word << ": '" << cell << "'";
            // The next cell begins right where this word ends, so the three cells leave no column
            // between them unread.
            from = end;
        }
    }
}

// The airfield model's own report of a number-above metric writes each flight event's count with
// three decimals in columns 170-177: a count of a thousand events or more reads whole.
TEST_F(PointOfInterestFileTest, AnEventsCountInTheModelsCountLayoutReadsWhole) {
    // Places a text at a column counted from 1, as the reports are described, filling the line
    // with blanks as far as needed.
    const auto put = [](std::string &line, size_t column, const std::string &text) {
        if (line.size() < column - 1 + text.size())
            line.resize(column - 1 + text.size(), ' ');
        // Replaces just as many characters as it inserts, so what was placed earlier stays in its
        // column and the calls may come in any order.
        line.replace(column - 1, text.size(), text);
    };
    std::string summary;
    put(summary, 2, "SCHOOL");
    put(summary, 56, "      35.2100000000   -86.4900000000      4000       3000         10");
    put(summary, 130, "1234.567    0.000 1234.567");
    std::string row;
    put(row, 2, "SCHOOL");
    put(row, 13, "   1");
    put(row, 18, "EXAMPLE JET 1");
    put(row, 60, "JETDEP");
    put(row, 71, "DEP");
    put(row, 76, "DEP09");
    put(row, 87, "    95.00");
    put(row, 97, "%NC");
    put(row, 111, "160");
    put(row, 118, "12345");
    put(row, 124, " 99999");
    put(row, 131, "  10.000");
    put(row, 140, "   2.000");
    put(row, 150, "   1.000");
    put(row, 162, "  94.1");
    put(row, 170, "1234.567");
    put(row, 181, "1234.567");
    // The reader takes the line with "POINT ID" as the start of the data, so the line saying
    // "heading" stands for whatever else is printed above it.
    const std::string text = " POI File: x.poi\n\n SUMMARY OF TOTAL NA65SEL\n\n POINT-ID\n" + summary +
                             "\n\n\n NA65SEL-RANKED FLIGHT EVENTS\n\n heading\n POINT ID-- RANK\n" + row +
                             "\n";
    TESSAM_PointOfInterestDataset read;
    // The exception is caught in order to print its description, which names the columns that
    // failed to read.
    try {
        read = Read(text);
    } catch (const KV_Exception &x) {
        FAIL() << S(x.GetDescription());
    }
    ASSERT_EQ(Points(read).size(), 1u);
    ASSERT_EQ(Points(read)[0]->GetNumFlightEvents(), 1);
    const TESSAM_PointOfInterest_FlightEvent &e = Points(read)[0]->GetFlightEvents()[0];
    EXPECT_DOUBLE_EQ(e.PrimaryMetricValue, 1234.567);
    // The extra value and the slant distance are checked too, since a field boundary that is off
    // by a column would cut or join neighbouring numbers.
    EXPECT_DOUBLE_EQ(e.ExtraColumn1Value, 94.1);
    EXPECT_DOUBLE_EQ(e.SlantDistance, 99999);
    // Written again, the row's numbers stand where the model put them.
    std::string written;
    // Summary and event rows both begin with the point's ID. The summary row is at most 155
    // columns long, so a length above 160 picks the event row.
    for (const std::string &l : Lines(Format(read)))
        if (l.rfind(" SCHOOL", 0) == 0 && l.size() > 160)
            written = l;
    ASSERT_FALSE(written.empty());
    // Index 107 is column 108, and 81 characters reach column 188, the end of the last number.
    // This covers the numbers from the speed onwards and leaves out the texts before them.
    EXPECT_EQ(written.substr(107, 81), row.substr(107, 81));
}

TEST_F(PointOfInterestFileTest, PointWithoutEnergySurvivesTheFile) {
    TESSAM_PointOfInterestDataset d;
    TESSAM_PointOfInterest p;
    d.SetFlightEventsExtraColumn1ValueName("SEL");
    d.SetFlightEventsExtraColumn1ValueUnits("dB");
    p.SetID("QUIET");
    p.SetFlightValue(-Inf);
    p.SetStaticValue(-Inf);
    KV_Array<TESSAM_PointOfInterest_FlightEvent> f(2);
    // The two events are alike in all fields, so it does not matter which of them the ranking puts
    // first.
    f[0].PrimaryMetricValue = f[1].PrimaryMetricValue = -Inf;
    p.SetFlightEvents(f);
    d.AddPoint(p);
    const std::string text = Format(d);
    // The total of two points without energy is again -INF; adding them must not turn into a NaN
    // or a very low number.
    EXPECT_EQ(Lines(text)[7].substr(128), "     -INF   -INF   -INF");
    const TESSAM_PointOfInterestDataset back = Read(text);
    const TESSAM_PointOfInterest &q = *Points(back)[0];
    EXPECT_EQ(q.GetFlightValue(), -Inf);
    EXPECT_EQ(q.GetStaticValue(), -Inf);
    EXPECT_EQ(q.GetFlightEvents()[1].PrimaryMetricValue, -Inf);
    EXPECT_EQ(Format(back), text);
}

TEST_F(PointOfInterestFileTest, IntegerColumnsWriteNonFiniteAndHugeValuesAsText) {
    TESSAM_PointOfInterestDataset d;
    TESSAM_PointOfInterest p;
    p.SetX(std::nan(""));
    p.SetY(-Inf);
    // This is beyond the range of a 32-bit integer, and converting such a value, an infinity or a
    // NaN to an integer type that cannot hold it is undefined in C++. The text must show the
    // number itself.
    p.SetZ(3e12);
    KV_Array<TESSAM_PointOfInterest_FlightEvent> f(1);
    f[0].Speed = Inf;
    // One less than the smallest 32-bit integer, plus a fraction, which is cut towards zero as in
    // ordinary event fields.
    f[0].Altitude = -2147483649.5;
    p.SetFlightEvents(f);
    d.AddPoint(p);
    const std::vector<std::string> lines = Lines(Format(d));
    // The three coordinates take 11, 11 and 13 characters. The 13 digits of Z leave no blank
    // before them, so this row is checked as text and not read back.
    EXPECT_EQ(lines[7].substr(95, 35), "        NAN       -INF3000000000000");
    EXPECT_EQ(lines[14].substr(107, 19), "  +INF -2147483649 ");
}

TEST_F(PointOfInterestFileTest, TextsThatDoNotFitAreRefusedNamingPointFieldAndLimit) {
    struct Case {
        const char *field;
        // A lambda without captures converts to this plain function pointer, which lets each case
        // damage the point in its own way.
        void (*spoil)(TESSAM_PointOfInterest &);
        const char *expected;
    };
    const Case cases[] = {
        {"ID", [](TESSAM_PointOfInterest &p) { p.SetID("ELEVEN-CHAR"); },
         "The ID of the point 'ELEVEN-CHAR', 'ELEVEN-CHAR', has 11 characters, but its column in the "
         "point-of-interest file holds at most 10."},
        {"description", [](TESSAM_PointOfInterest &p) { p.SetDescription(K(std::string(43, 'd'))); },
         "The description of the point 'P', '"},
        {"aircraft name",
         [](TESSAM_PointOfInterest &p) {
             KV_Array<TESSAM_PointOfInterest_FlightEvent> f(1);
             f[0].AircraftName = K(std::string(22, 'a'));
             p.SetFlightEvents(f);
         },
         "The aircraft name of the point 'P' (event 1), '"},
        {"power",
         [](TESSAM_PointOfInterest &p) {
             KV_Array<TESSAM_PointOfInterest_StaticEvent> s(1);
             s[0].Power = "1234567890";
             p.SetStaticEvents(s);
         },
         "The power of the point 'P' (event 1), '1234567890', has 10 characters, but its column in the "
         "point-of-interest file holds at most 9."},
    };
    for (const Case &c : cases) {
        ScratchDir dir;
        const std::string file = dir.File("bad.poi");
        // An older file lies in place first. It must survive, which requires that all texts are
        // checked before the file is opened for writing.
        WriteFile(file, "old");
        TESSAM_PointOfInterest p;
        // The ID is set before spoil is called, because one of the cases replaces it, and the
        // message then names the point by the new ID.
        p.SetID("P");
        c.spoil(p);
        TESSAM_PointOfInterestDataset d;
        d.AddPoint(p);
        const KV_Exception e = Thrown([&] { TESSAM_WritePointOfInterestDataset(d, K(file)); });
        EXPECT_EQ(S(e.GetName()), "Error writing POI file");
        // Only as many characters as the case spells out are compared, so long texts need to be
        // given only up to the opening quote.
        EXPECT_EQ(S(e.GetDescription()).substr(0, std::string(c.expected).size()), c.expected) << c.field;
        EXPECT_EQ(ReadFile(file), "old") << "nothing is written";
    }
}

TEST_F(PointOfInterestFileTest, FieldAccessConventions) {
    const std::string base = Format(FullDataset());
    std::vector<std::string> lines = Lines(base);
    // The first summary row: flight value as "**", static as a D exponent.
    std::string &row = lines[7];
    // Asterisks are how Fortran marks a number too large for its field; the reader turns them into
    // infinity and does not refuse the line.
    row.replace(130, 7, "   ****");
    // Fortran also writes D for the exponent of a double, so 1.5D+1 is 15. The replacement has as
    // many characters as it removes and leaves the total in its column.
    row.replace(138, 6, "1.5D+1");
    std::string text;
    for (const std::string &l : lines)
        text += l + "\r\n";
    const TESSAM_PointOfInterestDataset d = Read(text);
    EXPECT_EQ(Points(d)[0]->GetFlightValue(), Inf);
    EXPECT_EQ(Points(d)[0]->GetStaticValue(), 15);
    EXPECT_EQ(Points(d)[3]->GetNumFlightEvents(), 20) << "carriage returns read like plain line feeds";
}

TEST_F(PointOfInterestFileTest, HeadingCellsAreCleanedUp) {
    struct Case {
        const char *units, *expected;
    };
    const Case cases[] = {{"", "???"}, {"dB", "dB"}, {"SEL dB", "SEL"}};
    for (const Case &c : cases) {
        TESSAM_PointOfInterestDataset d;
        d.SetFlightEventsExtraColumn1ValueUnits(c.units);
        TESSAM_PointOfInterest p;
        p.SetFlightEvents(Events(1, FullFlightEvent));
        d.AddPoint(p);
        const TESSAM_PointOfInterestDataset back = Read(Format(d));
        EXPECT_EQ(S(back.GetFlightEventsExtraColumn1ValueName()), "???");
        EXPECT_EQ(S(back.GetFlightEventsExtraColumn1ValueUnits()), c.expected) << c.units;
        EXPECT_TRUE(back.GetStaticEventsExtraColumn1ValueName().IsEmpty()) << "no static table";
    }
}

// The marker must stand at the start of the text with its leading blank and its colon; a file name
// after it is optional.
TEST_F(PointOfInterestFileTest, RecognizesOnlyTheMarker) {
    for (const auto &[text, expected] : std::vector<std::pair<std::string, bool>>{{" POI File: x", true},
                                                                                  {" POI File:", true},
                                                                                  {"POI File: x", false},
                                                                                  {" POI", false},
                                                                                  {"", false}}) {
        KV_SeekableStreamSource source = KV_CreateStringStreamSource(K(text));
        EXPECT_EQ(TESSAM_ContainsPointOfInterestDataset(source), expected) << text;
    }
    // A file that cannot be opened is simply not recognized: the question is answered with false
    // and no exception leaves the call.
    EXPECT_FALSE(TESSAM_ContainsPointOfInterestDataset(KV_FileName("/nonexistent/x.poi")));
}

// Hand-made damaged files: each gives its own title and text, with the file's sentence appended.
TEST_F(PointOfInterestFileTest, DamagedFilesAreRefusedWithTheirReasons) {
    struct Case {
        const char *fixture, *title, *description;
    };
    // Each description is given from its start. Those that quote the damaged line may stop early,
    // as the one about the engines does right before the quotation.
    const Case cases[] = {
        {"poi_unknown_metric.poi", "Unrecognized Noise Metric",
         "The noise metric \"XYZ\" is not recognized."},
        {"poi_no_metric.poi", "Unrecognized Noise Metric", "The noise metric \"\" is not recognized."},
        {"poi_no_summary_heading.poi", "Error reading POI file",
         "A line beginning with the text ' POINT-ID' was expected, but not found.  This line marks the start "
         "of "
         "the 'SUMMARY OF TOTAL' table."},
        {"poi_bad_number.poi", "Error reading POI file",
         "The text \"64.x\" cannot be interpreted as a floating point number.\n\nThis error occurred while "
         "attempting to read columns 132 through 137 of the line\n\" SCHOOL     Village school"
         "                                35.2100000000        86.4900000000          4000       3000        "
         " 10"
         "     64.x   61.0   66.0\"."},
        {"poi_truncated_table.poi", "Error reading POI file",
         "A line containing the text 'POINT ID' was expected, but not found.  This line marks the start of "
         "the "
         "data in the 'RANKED FLIGHT EVENTS' table."},
        {"poi_rows_out_of_order.poi", "Error reading POI file",
         "The points in the 'RANKED FLIGHT EVENTS' table are not listed in the same order as the points in "
         "the "
         "'SUMMARY OF TOTAL DNL'  table.  The point 'FARM' was expected, but the point 'SCHOOL' was found."},
        {"poi_bad_engines.poi", "Error reading POI file",
         "The text \"x\" cannot be interpreted as a integer.\n\nThis error occurred while attempting to read "
         "columns 131 through 133 of the line\n"},
    };
    for (const Case &c : cases) {
        const KV_FileName file = K(Fixture(c.fixture));
        const KV_Exception e = Thrown([&] { TESSAM_ReadPointOfInterestDataset(file); });
        EXPECT_EQ(S(e.GetName()), c.title) << c.fixture;
        const std::string description = S(e.GetDescription());
        EXPECT_EQ(description.substr(0, std::string(c.description).size()), c.description) << c.fixture;
        // The overload that takes a file name adds this sentence to the reader's own text, with
        // the absolute path even when a relative one was passed.
        const std::string sentence = "\n\nThis error occurred while attempting to read the SONDREL Point of "
                                     "Interest (POI) file '" +
                                     S(file.GetAbsolutePathName()) + "'";
        EXPECT_TRUE(description.ends_with(sentence)) << description;
    }
}

// Each prefix, from the empty text to the whole file, must either read or throw a KV_Exception.
// Any other exception escapes the handler and fails the test. A text is read once for each of its
// bytes, so the fixtures should stay small.
TEST_F(PointOfInterestFileTest, EveryTruncationReadsOrFailsCleanly) {
    for (const char *name : {"poi_small.poi", "poi_rows_out_of_order.poi"}) {
        const std::string text = ReadFile(Fixture(name));
        ASSERT_FALSE(text.empty()) << name;
        for (size_t n = 0; n <= text.size(); ++n) {
            try {
                Read(text.substr(0, n));
            } catch (const KV_Exception &) {
            }
        }
    }
    // The whole small fixture reads, with its events.
    const TESSAM_PointOfInterestDataset d =
        TESSAM_ReadPointOfInterestDataset(KV_FileName(K(Fixture("poi_small.poi"))));
    // The full text is read once more with its result checked, as the loop would also pass if
    // every prefix were refused.
    EXPECT_EQ(Points(d).size(), 2u);
    EXPECT_EQ(Points(d)[1]->GetNumStaticEvents(), 1);
}

TEST_F(PointOfInterestFileTest, BlankLinesAfterTheSummaryHeadingLoseNoPoint) {
    const std::string text = ReadFile(Fixture("poi_small.poi"));
    // The position just after the line break of the heading, where the first summary row begins
    // and where the gaps are put in.
    const size_t rows = text.find('\n', text.find(" POINT-ID")) + 1;
    // One line of a megabyte of blanks, and a few empty lines, before the first row.
    for (const std::string &gap : {std::string(1 << 20, ' ') + "\n", std::string("\n \n\r\n")}) {
        const TESSAM_PointOfInterestDataset d = Read(text.substr(0, rows) + gap + text.substr(rows));
        ASSERT_EQ(Points(d).size(), 2u) << gap.size();
        EXPECT_EQ(S(Points(d)[0]->GetID()), "SCHOOL");
        EXPECT_EQ(Points(d)[1]->GetNumStaticEvents(), 1);
    }
    // Without any row the ranked tables have no point to belong to: the file is damaged.
    const size_t end = text.find("\n\n", rows);
    const KV_Exception e = Thrown([&] { Read(text.substr(0, rows) + text.substr(end)); });
    EXPECT_EQ(S(e.GetName()), "Error reading POI file");
    EXPECT_EQ(S(e.GetDescription())
                  .rfind("The 'SUMMARY OF TOTAL' table lists no points, but the file holds "
                         "a ranked event table at line 11.",
                         0),
              0u)
        << S(e.GetDescription());
    // A dataset without points, as the writer leaves it, still reads as empty.
    TESSAM_PointOfInterestDataset empty;
    empty.SetMetric("DNL");
    EXPECT_TRUE(Points(Read(Format(empty))).empty());
}

TEST_F(PointOfInterestFileTest, TessamsOwnFileReads) {
    ScratchDir dir;
    // The example needs the built model program; where that is absent, the test is skipped and
    // does not fail.
    if (!RunAirfieldExample(dir.Path().string()))
        GTEST_SKIP() << "the airfield model is not built in this tree";
    const TESSAM_PointOfInterestDataset d =
        TESSAM_ReadPointOfInterestDataset(KV_FileName(K(dir.File("demo.poi"))));
    EXPECT_EQ(S(d.GetMetric()), "DNL");
    const auto points = Points(d);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(S(points[0]->GetID()), "SCHOOL");
    EXPECT_EQ(S(points[1]->GetID()), "FARM");
    EXPECT_EQ(S(points[0]->GetDescription()), "Village school");
    // The report's twelve decimals of the deck's 35.208241237932 N.
    EXPECT_DOUBLE_EQ(points[0]->GetLatitude(), 35.2082412379);
    EXPECT_EQ(points[1]->GetY(), -2000);
    for (const TESSAM_PointOfInterest *p : points) {
        EXPECT_GT(p->GetFlightValue(), 30);
        EXPECT_GT(p->GetStaticValue(), 30);
        // These counts are asserted, not just expected, because the lines below index the first
        // two events of each kind.
        ASSERT_GE(p->GetNumFlightEvents(), 2);
        ASSERT_GE(p->GetNumStaticEvents(), 2);
        EXPECT_GE(p->GetFlightEvents()[0].PrimaryMetricValue, p->GetFlightEvents()[1].PrimaryMetricValue);
        EXPECT_GE(p->GetStaticEvents()[0].PrimaryMetricValue, p->GetStaticEvents()[1].PrimaryMetricValue);
        EXPECT_FALSE(p->GetFlightEvents()[0].ProfileID.IsEmpty());
        EXPECT_FALSE(p->GetStaticEvents()[0].PadID.IsEmpty());
    }
    EXPECT_EQ(S(d.GetFlightEventsExtraColumn1ValueName()), "SEL");
    EXPECT_EQ(S(d.GetStaticEventsExtraColumn1ValueName()), "ALM");
    EXPECT_EQ(S(d.GetStaticEventsExtraColumn1ValueUnits()), "dB");
    // Read back, the flight and static levels give the totals the model printed.
    TESSAM_PointOfInterestDataset computed = d;
    computed.ComputeCalculatedValues();
    const std::vector<std::string> lines = Lines(ReadFile(dir.File("demo.poi")));
    for (const std::string &l : lines) {
        if (l.starts_with(" SCHOOL ")) {
            // The total is the last number of the row, so everything after the last blank is its
            // text.
            const std::string total = l.substr(l.find_last_of(' ') + 1);
            // The printed total has one decimal and so may be off by 0.05 through rounding alone;
            // the last 0.001 leaves room for floating point error.
            EXPECT_NEAR(Points(computed)[0]->GetTotalValue(), std::stod(total), 0.051);
            break; // the summary row comes first
        }
    }
}

} // namespace
