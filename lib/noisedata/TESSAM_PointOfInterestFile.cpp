#include "TESSAM_PointOfInterestFile.h"

#include "TESSAM_FixedColumnText.h"
#include "TESSAM_PoiRankedColumns.h"
#include "TESSAM_PoiSummaryColumns.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"
#include "KV_Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char FileMarker[] = " POI File:";
constexpr char SummaryMarker[] = "SUMMARY OF TOTAL ";
constexpr char SummaryHeadingMarker[] = " POINT-ID";
constexpr char EventHeadingMarker[] = "POINT ID";
constexpr char FlightTitle[] = "RANKED FLIGHT EVENTS";
constexpr char StaticTitle[] = "RANKED STATIC EVENTS";
constexpr const char *ReadErrorTitle = TESSAM_PointOfInterestReadErrorTitle;
constexpr char WriteErrorTitle[] = "Error writing POI file";
constexpr int32_t MaxRankedEventsWritten = 20;
constexpr char LocationFormat[] =
    "[Precision=12][ShowTrailingZeros=Yes][PrecisionOrigin=FirstSignificantDigit]-Ew19C";

// ---- Columns of the ranked event rows, shared by the writer and the reader ----

enum class ColumnKind {
    PointID,   // the point's ID, text
    Rank,      // the event's place in the ranked list; written only
    Text,      // left-justified text
    TextRight, // right-justified text
    Whole,     // a double written as a whole number cut toward zero
    Count,     // a 32-bit integer
    Decimal,   // a double with fixed decimals
};

// Where a column's field comes from: the row's own declaration, or (the level and its running sum)
// the metric's layout of them.
enum class ColumnRole { Own, Level, Cumulative };

template <class Event> struct Column {
    const char *Name;
    TESSAM_PoiRankedField Field;
    ColumnKind Kind;
    int32_t Decimals = 0; // for Decimal
    KV_String Event::*Text = nullptr;
    double Event::*Number = nullptr;
    int32_t Event::*Integer = nullptr;
    ColumnRole Role = ColumnRole::Own;
};

using FlightEvent = TESSAM_PointOfInterest_FlightEvent;
using StaticEvent = TESSAM_PointOfInterest_StaticEvent;

constexpr TESSAM_PoiRankedField IDField{TESSAM_PoiLocation.ID, TESSAM_PoiLocation.ID};

constexpr const TESSAM_PoiFlightRowColumns &F = TESSAM_PoiFlightColumns;
const Column<FlightEvent> FlightColumns[] = {
    {"point ID", IDField, ColumnKind::PointID},
    {"rank", F.Rank, ColumnKind::Rank},
    {"aircraft name", F.AircraftName, ColumnKind::Text, 0, &FlightEvent::AircraftName},
    {"engine name", F.EngineName, ColumnKind::Text, 0, &FlightEvent::EngineName},
    {"profile ID", F.ProfileID, ColumnKind::Text, 0, &FlightEvent::ProfileID},
    {"track type", F.TrackType, ColumnKind::Text, 0, &FlightEvent::TrackType},
    {"track ID", F.TrackID, ColumnKind::Text, 0, &FlightEvent::TrackID},
    {"power", F.Power, ColumnKind::TextRight, 0, &FlightEvent::Power},
    {"power units", F.PowerUnits, ColumnKind::Text, 0, &FlightEvent::PowerUnits},
    {"speed", F.Speed, ColumnKind::Whole, 0, nullptr, &FlightEvent::Speed},
    {"altitude", F.Altitude, ColumnKind::Whole, 0, nullptr, &FlightEvent::Altitude},
    {"slant distance", F.SlantDistance, ColumnKind::Whole, 0, nullptr, &FlightEvent::SlantDistance},
    {"daytime events", F.Daytime, ColumnKind::Decimal, 3, nullptr, &FlightEvent::NumDaytimeEvents},
    {"evening events", F.Evening, ColumnKind::Decimal, 3, nullptr, &FlightEvent::NumEveningEvents},
    {"nighttime events", F.Nighttime, ColumnKind::Decimal, 3, nullptr, &FlightEvent::NumNighttimeEvents},
    {"extra value", F.Extra, ColumnKind::Decimal, 1, nullptr, &FlightEvent::ExtraColumn1Value},
    {"level", F.Level, ColumnKind::Decimal, 1, nullptr, &FlightEvent::PrimaryMetricValue, nullptr,
     ColumnRole::Level},
    {"cumulative level", F.Cumulative, ColumnKind::Decimal, 1, nullptr, &FlightEvent::CumulativeValue,
     nullptr, ColumnRole::Cumulative},
};

constexpr const TESSAM_PoiStaticRowColumns &S = TESSAM_PoiStaticColumns;
const Column<StaticEvent> StaticColumns[] = {
    {"point ID", IDField, ColumnKind::PointID},
    {"rank", S.Rank, ColumnKind::Rank},
    {"aircraft name", S.AircraftName, ColumnKind::Text, 0, &StaticEvent::AircraftName},
    {"engine name", S.EngineName, ColumnKind::Text, 0, &StaticEvent::EngineName},
    {"noise suppression", S.NoiseSuppression, ColumnKind::Text, 0, &StaticEvent::NoiseSuppression},
    {"profile ID", S.ProfileID, ColumnKind::Text, 0, &StaticEvent::ProfileID},
    {"pad ID", S.PadID, ColumnKind::Text, 0, &StaticEvent::PadID},
    {"heading", S.Heading, ColumnKind::Decimal, 2, nullptr, &StaticEvent::Heading},
    {"power", S.Power, ColumnKind::TextRight, 0, &StaticEvent::Power},
    {"power units", S.PowerUnits, ColumnKind::Text, 0, &StaticEvent::PowerUnits},
    {"number of engines", S.Engines, ColumnKind::Count, 0, nullptr, nullptr, &StaticEvent::NumEngines},
    {"slant distance", S.SlantDistance, ColumnKind::Whole, 0, nullptr, &StaticEvent::SlantDistance},
    // The angle is read over its whole field: a sign and three digits (-115) would lose the sign in
    // a window of the last three columns alone.
    {"angle", S.Angle, ColumnKind::Whole, 0, nullptr, &StaticEvent::Angle},
    {"daytime events", S.Daytime, ColumnKind::Decimal, 3, nullptr, &StaticEvent::NumDaytimeEvents},
    {"evening events", S.Evening, ColumnKind::Decimal, 3, nullptr, &StaticEvent::NumEveningEvents},
    {"nighttime events", S.Nighttime, ColumnKind::Decimal, 3, nullptr, &StaticEvent::NumNighttimeEvents},
    {"duration", S.Duration, ColumnKind::Whole, 0, nullptr, &StaticEvent::Duration},
    {"extra value", S.Extra, ColumnKind::Decimal, 1, nullptr, &StaticEvent::ExtraColumn1Value},
    {"level", S.Level, ColumnKind::Decimal, 1, nullptr, &StaticEvent::PrimaryMetricValue, nullptr,
     ColumnRole::Level},
    {"cumulative level", S.Cumulative, ColumnKind::Decimal, 1, nullptr, &StaticEvent::CumulativeValue,
     nullptr, ColumnRole::Cumulative},
};

// One ranked table: its title, its extra-column heading cells and its rows' columns.
template <class Event> struct TableLayout {
    const char *Title;
    int32_t NameFirst, NameLast;   // extra-column name, in the line before the "POINT ID" line
    int32_t UnitsFirst, UnitsLast; // its units, in the "POINT ID" line
    const Column<Event> *Columns;
    size_t NumColumns;
    TESSAM_PoiRankedValueFields (*ValueFields)(TESSAM_PoiRankedLayout);
};

const TableLayout<FlightEvent> FlightTable = {
    FlightTitle, 158, 168, 158, 171, FlightColumns, std::size(FlightColumns), TESSAM_PoiFlightValueFields};
const TableLayout<StaticEvent> StaticTable = {
    StaticTitle, 181, 190, 181, 190, StaticColumns, std::size(StaticColumns), TESSAM_PoiStaticValueFields};

// A column's field and decimals in the metric's layout.
template <class Event>
TESSAM_PoiRankedField FieldOf(const Column<Event> &c, const TESSAM_PoiRankedValueFields &values,
                              int32_t &decimals) {
    decimals = c.Decimals;
    switch (c.Role) {
    case ColumnRole::Level:
        decimals = values.Decimals;
        return values.Level;
    case ColumnRole::Cumulative:
        decimals = values.Decimals;
        return values.Cumulative;
    case ColumnRole::Own:
        break;
    }
    return c.Field;
}

// ---- Writing ----

[[noreturn]] void ThrowTooLong(const KV_String &owner, const char *field, const KV_String &text,
                               int32_t width) {
    throw KV_Exception(WriteErrorTitle, "The " + KV_String(field) + " of " + owner + ", '" + text +
                                            "', has " + KV_ToString(text.GetLength()) +
                                            " characters, but its column in the point-of-interest file holds "
                                            "at most " +
                                            KV_ToString(width) + ".");
}

// A text in its column: padded, or refused when it does not fit.
void PutText(KV_String &line, const KV_String &text, int32_t width, KV_String::JustifyType justify,
             const KV_String &owner, const char *field) {
    if (text.GetLength() > width)
        ThrowTooLong(owner, field, text, width);
    line += KV_Pad(text, width, justify, ' ');
}

// A number's text in its column, right-justified; a wider text is written whole.
void PutNumberText(KV_String &line, const KV_String &text, int32_t width) {
    if (text.GetLength() < width)
        line.Append(' ', width - text.GetLength());
    line += text;
}

// A whole number already rounded or cut: the 32-bit integer with the column's format, a value that
// is not finite as "+INF", "-INF" or "NAN", one beyond 32 bits as its decimal digits.
void PutWhole(KV_String &line, double whole, const char *format, int32_t width) {
    if (!std::isfinite(whole)) {
        PutNumberText(line, KV_ToString(whole), width);
    } else if (whole >= -2147483648.0 && whole <= 2147483647.0) {
        PutNumberText(line, KV_ToString(static_cast<int32_t>(whole), format), width);
    } else {
        char digits[400];
        std::snprintf(digits, sizeof digits, "%.0f", whole);
        PutNumberText(line, digits, width);
    }
}

void PadTo(KV_String &line, int32_t column) {
    if (line.GetLength() < column - 1)
        line.Append(' ', column - 1 - line.GetLength());
}

KV_String PointOwner(const TESSAM_PointOfInterest &p) {
    return "the point '" + p.GetID() + "'";
}

template <class Event>
void PutEventRow(KV_String &text, const TableLayout<Event> &table, const TESSAM_PoiRankedValueFields &values,
                 const TESSAM_PointOfInterest &p, const Event &e, int32_t rank) {
    KV_String line;
    const KV_String owner = PointOwner(p);
    for (size_t i = 0; i < table.NumColumns; ++i) {
        const Column<Event> &c = table.Columns[i];
        int32_t decimals = 0;
        const TESSAM_PoiColumns field = FieldOf(c, values, decimals).Write;
        PadTo(line, field.First);
        // A number ends in its field's last column, a blank at least before it (one wider than its
        // field is written whole); a text starts in its field's first column.
        const bool isText =
            c.Kind == ColumnKind::PointID || c.Kind == ColumnKind::Text || c.Kind == ColumnKind::TextRight;
        if (!isText && line.GetLength() > 0 && line[line.GetLength() - 1] != ' ')
            line += ' ';
        const int32_t width = std::max<int32_t>(1, field.Last - line.GetLength());
        const KV_String w = KV_ToString(width);
        switch (c.Kind) {
        case ColumnKind::PointID:
            PutText(line, p.GetID(), field.Width(), KV_String::Justify_Left, owner, "ID");
            break;
        case ColumnKind::Rank:
            PutNumberText(line, KV_ToString(rank, ("w" + w + "R").GetCharPtr()), width);
            break;
        case ColumnKind::Text:
        case ColumnKind::TextRight:
            PutText(line, e.*c.Text, field.Width(),
                    c.Kind == ColumnKind::Text ? KV_String::Justify_Left : KV_String::Justify_Right,
                    owner + " (event " + KV_ToString(rank) + ")", c.Name);
            break;
        case ColumnKind::Whole:
            PutWhole(line, std::trunc(e.*c.Number), ("Rw" + w).GetCharPtr(), width);
            break;
        case ColumnKind::Count:
            PutNumberText(line, KV_ToString(e.*c.Integer, ("Rw" + w).GetCharPtr()), width);
            break;
        case ColumnKind::Decimal: {
            // A value too wide for its field gives up decimals, so that the columns after it stay
            // where the reader takes them from.
            KV_String number = KV_ToString(e.*c.Number, (KV_ToString(decimals) + "Rw" + w).GetCharPtr());
            for (int32_t fewer = decimals - 1; fewer >= 0 && number.GetLength() > width; --fewer)
                number = KV_ToString(e.*c.Number, (KV_ToString(fewer) + "Rw" + w).GetCharPtr());
            PutNumberText(line, number, width);
            break;
        }
        }
    }
    text += line;
    text += '\n';
}

KV_String InParentheses(const KV_String &units) {
    return units.IsEmpty() ? KV_String() : "(" + units + ")";
}

const KV_String DatasetOwner = "the dataset";

void PutSummaryHeadings(KV_String &text, const TESSAM_PointOfInterestDataset &d) {
    text += KV_String(' ', 55) + KV_String('-', 27) + "  L O C A T I O N  " + KV_String('-', 28) + "\n";
    KV_String line =
        KV_String(' ', 55) + "----- LATITUDE ----- ---- LONGITUDE ----- --  X  --- --  Y  --- --  Z  ---  ";
    PutText(line, d.GetMetric(), 13, KV_String::Justify_Center, DatasetOwner, "metric");
    line += " " + InParentheses(d.GetMetricUnits());
    text += line + "\n";
    std::string titles = " POINT-ID   -------------- DESCRIPTION ---------------   (decimal degrees)    "
                         "(decimal degrees)    (ft)       (ft)      (ft AGL)";
    TESSAM_PutPoiSummaryValueHeadings(titles, TESSAM_PoiSummaryFieldsOf(d.GetMetric().GetCharPtr()));
    text += KV_String(titles.c_str()) + "\n";
}

// The value in its summary field: blanks up to the field's first column, then the value with the
// field's decimals, right-justified in its width.
void PutValueField(KV_String &line, const TESSAM_PoiValueField &field, double value) {
    if (line.GetLength() < field.First - 1)
        line.Append(' ', field.First - 1 - line.GetLength());
    const KV_String format = KV_ToString(field.Decimals) + "w" + KV_ToString(field.Width()) + "R";
    PutNumberText(line, KV_ToString(value, format), field.Width());
}

void PutSummaryRow(KV_String &text, const TESSAM_PointOfInterest &p,
                   const TESSAM_PoiSummaryValueFields &fields) {
    const KV_String owner = PointOwner(p);
    const TESSAM_PoiLocationColumns &c = TESSAM_PoiLocation;
    KV_String line;
    PadTo(line, c.ID.First);
    PutText(line, p.GetID(), c.ID.Width(), KV_String::Justify_Left, owner, "ID");
    PadTo(line, c.Description.First);
    PutText(line, p.GetDescription(), c.Description.Width(), KV_String::Justify_Left, owner, "description");
    for (const auto &[field, value] :
         {std::pair{c.Latitude, p.GetLatitude()}, std::pair{c.Longitude, p.GetLongitude()}}) {
        PadTo(line, field.First);
        PutNumberText(line, KV_ToString(value, LocationFormat), field.Width());
    }
    // Whole feet, exact halves going down, each right-justified to its field's last column (a
    // number wider than its field takes the blanks before it).
    for (const auto &[field, value] :
         {std::pair{c.X, p.GetX()}, std::pair{c.Y, p.GetY()}, std::pair{c.Z, p.GetZ()}}) {
        const int32_t width = std::max<int32_t>(1, field.Last - line.GetLength());
        PutWhole(line, std::ceil(value - 0.5), ("-Ew" + std::to_string(width) + "R").c_str(), width);
    }
    PutValueField(line, fields.Flight, p.GetFlightValue());
    PutValueField(line, fields.Static, p.GetStaticValue());
    PutValueField(line, fields.Total, p.GetTotalValue());
    text += line + "\n";
}

// A heading cell ending in a field's last column; a text over `limit` letters is refused.
void PutEndingAt(KV_String &line, const KV_String &cell, const TESSAM_PoiColumns &field, int32_t limit,
                 const char *what) {
    if (cell.GetLength() > limit)
        ThrowTooLong(DatasetOwner, what, cell, limit);
    PadTo(line, field.Last - cell.GetLength() + 1);
    line += cell;
}

// The two heading lines over the ranked rows: the words of the rows' fields, each ending in its
// field's last column as the airfield model writes them, with the extra column's and the metric's
// names and units.
void PutFlightHeadings(KV_String &text, const TESSAM_PointOfInterestDataset &d) {
    const TESSAM_PoiFlightRowColumns &f = TESSAM_PoiFlightColumns;
    const TESSAM_PoiRankedValueFields values =
        TESSAM_PoiFlightValueFields(TESSAM_PoiRankedLayoutOf(d.GetMetric().GetCharPtr()));
    KV_String line = KV_String(' ', 70) + "---- TRACK ----" + KV_String(' ', 23) + "SPEED ALTITUDE  SLANT " +
                     KV_String('-', 10) + "EVENTS" + KV_String('-', 11);
    PutEndingAt(line, d.GetFlightEventsExtraColumn1ValueName(), f.Extra.Write, 9,
                "flight events' extra column name");
    PutEndingAt(line, d.GetMetric(), values.Level.Write, 9, "metric");
    PutEndingAt(line, "CUMU", values.Cumulative.Write, 4, "heading");
    text += line + "\n";
    line = " POINT ID-- RANK AIRCRAFT NAME------- ENGINE NAME--------- PROFILE ID TYPE ID-------- POWER---- "
           "UNITS----- (KIAS) (ft MSL)   (ft)  DAYTIME  EVENING NIGHTTIME";
    PutEndingAt(line, InParentheses(d.GetFlightEventsExtraColumn1ValueUnits()), f.Extra.Write, 9,
                "flight events' extra column units");
    const KV_String units = InParentheses(d.GetMetricUnits());
    PutEndingAt(line, units, values.Level.Write, 7, "metric units");
    PutEndingAt(line, units, values.Cumulative.Write, 7, "metric units");
    text += line + "\n";
}

void PutStaticHeadings(KV_String &text, const TESSAM_PointOfInterestDataset &d) {
    const TESSAM_PoiStaticRowColumns &s = TESSAM_PoiStaticColumns;
    const TESSAM_PoiRankedValueFields values =
        TESSAM_PoiStaticValueFields(TESSAM_PoiRankedLayoutOf(d.GetMetric().GetCharPtr()));
    KV_String line = KV_String(' ', 104) + "HEAD" + KV_String(' ', 27) + "SLANT ANGLE  " + KV_String('-', 9) +
                     "EVENTS" + KV_String('-', 11) + "   DUR";
    PutEndingAt(line, d.GetStaticEventsExtraColumn1ValueName(), s.Extra.Write, 9,
                "static events' extra column name");
    PutEndingAt(line, d.GetMetric(), values.Level.Write, 9, "metric");
    PutEndingAt(line, "CUMU", values.Cumulative.Write, 4, "heading");
    text += line + "\n";
    line = " POINT ID   RANK AIRCRAFT NAME------- ENGINE NAME--------- NOISE SUPPRESSION--- PROFILE ID PAD "
           "ID----  (deg) POWER---- UNITS----- ENG   (ft) (deg)  DAYTIME  EVENING NIGHTTIME (sec)";
    PutEndingAt(line, InParentheses(d.GetStaticEventsExtraColumn1ValueUnits()), s.Extra.Write, 9,
                "static events' extra column units");
    const KV_String units = InParentheses(d.GetMetricUnits());
    PutEndingAt(line, units, values.Level.Write, 8, "metric units");
    PutEndingAt(line, units, values.Cumulative.Write, 8, "metric units");
    text += line + "\n";
}

template <class Event>
void PutRankedTable(KV_String &text, const TESSAM_PointOfInterestDataset &d, const TableLayout<Event> &table,
                    const KV_Array<Event> &(TESSAM_PointOfInterest::*events)() const,
                    void (*putHeadings)(KV_String &, const TESSAM_PointOfInterestDataset &)) {
    const TESSAM_PoiRankedValueFields values =
        table.ValueFields(TESSAM_PoiRankedLayoutOf(d.GetMetric().GetCharPtr()));
    bool any = false;
    for (auto *link = d.GetPoints().GetHead(); link && !any; link = link->Next)
        any = (link->Value.*events)().GetLength() > 0;
    if (!any)
        return;
    text += "\n\n" + KV_String(' ', 7) + d.GetMetric() + "-" + table.Title + "\n\n";
    putHeadings(text, d);
    for (auto *link = d.GetPoints().GetHead(); link; link = link->Next) {
        const KV_Array<Event> &list = (link->Value.*events)();
        if (list.GetLength() == 0)
            continue;
        const int32_t n =
            list.GetLength() < MaxRankedEventsWritten ? list.GetLength() : MaxRankedEventsWritten;
        for (int32_t i = 0; i < n; ++i)
            PutEventRow(text, table, values, link->Value, list[i], i + 1);
        text += '\n';
    }
}

// ---- Reading ----

// Keeps the printable characters of a heading cell; "???" when nothing is left.
KV_String FixUpOrvatProblemsWithName(const KV_String &cell) {
    KV_String printable;
    for (int32_t i = 0; i < cell.GetLength(); ++i)
        if (cell[i] >= ' ' && cell[i] <= '~')
            printable += cell[i];
    printable = KV_Strip(printable, Strip_Both, ' ');
    return printable.IsEmpty() ? KV_String("???") : printable;
}

double AccessDouble(const KV_String &line, int32_t first, int32_t last) {
    return TESSAM_AccessDouble(line, first, last, ReadErrorTitle);
}

int32_t AccessInt32(const KV_String &line, int32_t first, int32_t last) {
    const KV_String field = TESSAM_AccessString(line, first, last);
    bool error = false;
    const double value = KV_StringSubs::StringToDouble(field, error);
    // Only a value whose integer part fits 32 bits converts; any other would not be a count.
    if (error || !(value > -2147483649.0 && value < 2147483648.0))
        throw KV_Exception(ReadErrorTitle,
                           TESSAM_FieldConversionErrorText(field, "a integer", first, last, line));
    return static_cast<int32_t>(value);
}

template <class Event>
Event ReadEventRow(const KV_String &row, const TableLayout<Event> &table,
                   const TESSAM_PoiRankedValueFields &values) {
    Event e;
    for (size_t i = 0; i < table.NumColumns; ++i) {
        const Column<Event> &c = table.Columns[i];
        int32_t decimals = 0;
        const TESSAM_PoiColumns window = FieldOf(c, values, decimals).Read;
        if (window.First == 0 || c.Kind == ColumnKind::PointID)
            continue;
        if (c.Text)
            e.*c.Text = TESSAM_AccessString(row, window.First, window.Last);
        else if (c.Integer)
            e.*c.Integer = AccessInt32(row, window.First, window.Last);
        else
            e.*c.Number = AccessDouble(row, window.First, window.Last);
    }
    return e;
}

bool IsTableTitle(const KV_String &line) {
    return line.Contains(FlightTitle) || line.Contains(StaticTitle);
}

// The lines of a file, each without its trailing blanks, and a walk over them.
struct Lines {
    std::vector<KV_String> L;
    size_t Size() const { return L.size(); }
    bool Empty(size_t i) const { return L[i].IsEmpty(); }
};

struct TableTexts {
    KV_String Name, Units;
};

// Reads one ranked table whose title stands at line `at`; answers the line at which the scan for
// titles goes on. Groups of rows are given to the points in list order. The table ends at two empty
// lines in a row, at a line holding a table title, at the end of the text, or when every point has
// been passed; points not reached keep no events.
template <class Event>
size_t ReadRankedTable(const Lines &lines, size_t at, std::vector<TESSAM_PointOfInterest> &points,
                       const TableLayout<Event> &table, TESSAM_PoiRankedLayout layout, TableTexts &texts,
                       void (TESSAM_PointOfInterest::*setEvents)(const KV_Array<Event> &)) {
    const TESSAM_PoiRankedValueFields values = table.ValueFields(layout);
    size_t i = at + 1;
    while (i < lines.Size() && !lines.L[i].Contains(EventHeadingMarker))
        ++i;
    if (i >= lines.Size())
        throw KV_Exception(ReadErrorTitle, "A line containing the text '" + KV_String(EventHeadingMarker) +
                                               "' was expected, but not found.  This line marks the start of "
                                               "the data in the '" +
                                               table.Title + "' table.");
    const KV_String &before = lines.L[i - 1];
    texts.Name = FixUpOrvatProblemsWithName(TESSAM_AccessString(before, table.NameFirst, table.NameLast));
    KV_String units =
        FixUpOrvatProblemsWithName(TESSAM_AccessString(lines.L[i], table.UnitsFirst, table.UnitsLast));
    const int32_t blank = units.FindIndexOfFirstOccurrence(' ');
    if (blank != KV_NoMatch)
        units = units.Left(blank);
    if (units.BeginsWith("("))
        units = units.Remainder(1);
    if (units.EndsWith(")"))
        units = units.Left(units.GetLength() - 1);
    texts.Units = units;
    ++i;

    size_t cursor = 0;
    std::vector<Event> group;
    while (cursor < points.size() && i < lines.Size()) {
        if (lines.Empty(i) && (i + 1 >= lines.Size() || lines.Empty(i + 1)))
            break;
        if (IsTableTitle(lines.L[i]))
            break;
        group.clear();
        for (; i < lines.Size() && !lines.Empty(i); ++i) {
            const KV_String &row = lines.L[i];
            const KV_String id =
                TESSAM_AccessString(row, TESSAM_PoiLocation.ID.First, TESSAM_PoiLocation.ID.Last);
            size_t match = cursor;
            while (match < points.size() && !(points[match].GetID() == id))
                ++match;
            if (match >= points.size())
                throw KV_Exception(
                    ReadErrorTitle,
                    "The points in the '" + KV_String(table.Title) +
                        "' table are not listed in the same order as the points in the 'SUMMARY "
                        "OF TOTAL DNL'  table.  The point '" +
                        points[cursor].GetID() + "' was expected, but the point '" + id + "' was found.");
            cursor = match;
            group.push_back(ReadEventRow(row, table, values));
        }
        if (i < lines.Size())
            ++i; // the empty line that ends the group
        KV_Array<Event> events(static_cast<int32_t>(group.size()));
        for (size_t k = 0; k < group.size(); ++k)
            events[static_cast<int32_t>(k)] = group[k];
        (points[cursor].*setEvents)(events);
        ++cursor;
    }
    return i;
}

double ReadValueField(const KV_String &row, const TESSAM_PoiValueField &field) {
    return AccessDouble(row, field.First, field.Last);
}

TESSAM_PointOfInterest ReadSummaryRow(const KV_String &row, const TESSAM_PoiSummaryValueFields &fields) {
    TESSAM_PointOfInterest p;
    const TESSAM_PoiLocationColumns &c = TESSAM_PoiLocation;
    const auto text = [&row](const TESSAM_PoiColumns &field) {
        return TESSAM_AccessString(row, field.First, field.Last);
    };
    const auto number = [&row](const TESSAM_PoiColumns &field) {
        return AccessDouble(row, field.First, field.Last);
    };
    p.SetID(text(c.ID));
    p.SetDescription(text(c.Description));
    p.SetLatitude(number(c.Latitude));
    p.SetLongitude(number(c.Longitude));
    p.SetX(number(c.X));
    p.SetY(number(c.Y));
    p.SetZ(number(c.Z));
    // Each value from the columns the model writes it in for the metric.
    p.SetFlightValue(ReadValueField(row, fields.Flight));
    p.SetStaticValue(ReadValueField(row, fields.Static));
    // The model's own total, summed before rounding: a combination adds totals, held to what the
    // rounded parts allow.
    if (!TESSAM_AccessString(row, fields.Total.First, fields.Total.Last).IsEmpty())
        p.SetTotalValue(ReadValueField(row, fields.Total));
    return p;
}

TESSAM_PointOfInterestDataset Imp_ReadPointOfInterestDataset(const KV_String &whole) {
    Lines lines;
    lines.L = TESSAM_SplitLines(whole);
    for (KV_String &l : lines.L)
        l = TESSAM_StripTrailingBlanks(l);

    KV_String metric;
    for (const KV_String &l : lines.L) {
        const int32_t at = l.Index(SummaryMarker);
        if (at != KV_NoMatch) {
            metric =
                KV_Strip(l.Remainder(at + static_cast<int32_t>(sizeof SummaryMarker - 1)), Strip_Both, ' ');
            break;
        }
    }
    const TESSAM_NoiseMetricType type = TESSAM_NoiseMetricRunFileCodeToType(metric);
    if (type == TESSAM_NoiseMetric_Num)
        throw KV_Exception("Unrecognized Noise Metric",
                           "The noise metric \"" + metric + "\" is not recognized.");

    size_t i = 0;
    while (i < lines.Size() && !lines.L[i].BeginsWith(SummaryHeadingMarker))
        ++i;
    if (i >= lines.Size())
        throw KV_Exception(ReadErrorTitle, "A line beginning with the text '" +
                                               KV_String(SummaryHeadingMarker) +
                                               "' was expected, but not found.  This line marks the start of "
                                               "the 'SUMMARY OF TOTAL' table.");
    // Blank lines between the heading and the first row are passed over: the rows start at the
    // first line with text, unless that is already a ranked table.
    ++i;
    while (i < lines.Size() && lines.Empty(i))
        ++i;
    std::vector<TESSAM_PointOfInterest> points;
    if (i < lines.Size() && !IsTableTitle(lines.L[i]))
        for (; i < lines.Size() && !lines.Empty(i); ++i)
            points.push_back(ReadSummaryRow(lines.L[i], TESSAM_PoiSummaryFieldsOf(metric.GetCharPtr())));
    if (points.empty()) {
        // Ranked events belong to points: a file with events and no listed point is damaged.
        for (size_t k = i; k < lines.Size(); ++k)
            if (IsTableTitle(lines.L[k]))
                throw KV_Exception(ReadErrorTitle, "The 'SUMMARY OF TOTAL' table lists no points, but the "
                                                   "file holds a ranked event table at line " +
                                                       KV_ToString(static_cast<int32_t>(k + 1)) + ".");
    }

    TableTexts flight, statics;
    const TESSAM_PoiRankedLayout layout = TESSAM_PoiRankedLayoutOf(metric.GetCharPtr());
    if (!points.empty()) {
        while (i < lines.Size()) {
            if (lines.L[i].Contains(FlightTitle))
                i = ReadRankedTable(lines, i, points, FlightTable, layout, flight,
                                    &TESSAM_PointOfInterest::SetFlightEvents);
            else if (lines.L[i].Contains(StaticTitle))
                i = ReadRankedTable(lines, i, points, StaticTable, layout, statics,
                                    &TESSAM_PointOfInterest::SetStaticEvents);
            else
                ++i;
        }
    }

    TESSAM_PointOfInterestDataset dataset;
    dataset.SetMetric(metric);
    dataset.SetMetricUnits(TESSAM_GetNoiseMetricUnits(type));
    KV_List<TESSAM_PointOfInterest> list;
    for (const TESSAM_PointOfInterest &p : points)
        list.AddToTail(p);
    dataset.SetPoints(list);
    dataset.SetFlightEventsExtraColumn1ValueName(flight.Name);
    dataset.SetFlightEventsExtraColumn1ValueUnits(flight.Units);
    dataset.SetStaticEventsExtraColumn1ValueName(statics.Name);
    dataset.SetStaticEventsExtraColumn1ValueUnits(statics.Units);
    return dataset;
}

} // namespace

bool TESSAM_ContainsPointOfInterestDataset(KV_SeekableStreamSource &source) {
    return TESSAM_StreamBeginsWith(source, FileMarker);
}

bool TESSAM_ContainsPointOfInterestDataset(const KV_FileName &fileName) {
    return TESSAM_FileBeginsWith(fileName, TESSAM_ContainsPointOfInterestDataset);
}

TESSAM_PointOfInterestDataset TESSAM_ReadPointOfInterestDataset(KV_SeekableStreamSource &source) {
    // The fixed columns count characters: the names are read in the code page, from a file in the
    // code page (as the models and the editor write it) or in UTF-8 (as earlier versions of the
    // editor wrote it).
    return Imp_ReadPointOfInterestDataset(KV_Utf8FileTextToCodePage(KV_LoadStreamIntoString(source)));
}

TESSAM_PointOfInterestDataset TESSAM_ReadPointOfInterestDataset(const KV_FileName &fileName) {
    return TESSAM_ReadFile(
        fileName, "the SONDREL Point of Interest (POI) file",
        [](KV_SeekableStreamSource &source) { return TESSAM_ReadPointOfInterestDataset(source); });
}

KV_String TESSAM_FormatWritePointOfInterestDataset(TESSAM_PointOfInterestDataset dataset) {
    dataset.ComputeCalculatedValues();
    KV_String text = KV_String(FileMarker) + " \n\n" + " " + SummaryMarker + dataset.GetMetric() + "\n\n";
    PutSummaryHeadings(text, dataset);
    for (auto *link = dataset.GetPoints().GetHead(); link; link = link->Next)
        PutSummaryRow(text, link->Value, TESSAM_PoiSummaryFieldsOf(dataset.GetMetric().GetCharPtr()));
    PutRankedTable(text, dataset, FlightTable, &TESSAM_PointOfInterest::GetFlightEvents, PutFlightHeadings);
    PutRankedTable(text, dataset, StaticTable, &TESSAM_PointOfInterest::GetStaticEvents, PutStaticHeadings);
    return text;
}

void TESSAM_WritePointOfInterestDataset(TESSAM_PointOfInterestDataset dataset, const KV_FileName &fileName) {
    // In the code page, as the models write theirs: one byte a letter keeps every column in place.
    KV_SaveStringAsFile(TESSAM_FormatWritePointOfInterestDataset(dataset), fileName);
}
