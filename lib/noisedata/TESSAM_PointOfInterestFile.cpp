#include "TESSAM_PointOfInterestFile.h"

#include "TESSAM_FixedColumnText.h"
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

template <class Event> struct Column {
    const char *Name;
    int32_t WriteFirst, WriteLast;
    ColumnKind Kind;
    const char *Format;          // for numbers
    int32_t ReadFirst, ReadLast; // 0 when the column is not read back
    KV_String Event::*Text = nullptr;
    double Event::*Number = nullptr;
    int32_t Event::*Integer = nullptr;
};

using FlightEvent = TESSAM_PointOfInterest_FlightEvent;
using StaticEvent = TESSAM_PointOfInterest_StaticEvent;

const Column<FlightEvent> FlightColumns[] = {
    {"point ID", TESSAM_PoiLocation.ID.First, TESSAM_PoiLocation.ID.Last, ColumnKind::PointID, "",
     TESSAM_PoiLocation.ID.First, TESSAM_PoiLocation.ID.Last},
    {"rank", 12, 16, ColumnKind::Rank, "w5R", 0, 0},
    {"aircraft name", 18, 38, ColumnKind::Text, "", 18, 37, &FlightEvent::AircraftName},
    {"engine name", 39, 59, ColumnKind::Text, "", 39, 58, &FlightEvent::EngineName},
    {"profile ID", 60, 70, ColumnKind::Text, "", 60, 69, &FlightEvent::ProfileID},
    {"track type", 71, 75, ColumnKind::Text, "", 71, 73, &FlightEvent::TrackType},
    {"track ID", 76, 86, ColumnKind::Text, "", 76, 85, &FlightEvent::TrackID},
    {"power", 87, 95, ColumnKind::TextRight, "", 87, 95, &FlightEvent::Power},
    {"power units", 97, 107, ColumnKind::Text, "", 97, 106, &FlightEvent::PowerUnits},
    {"speed", 108, 113, ColumnKind::Whole, "Rw6", 111, 113, nullptr, &FlightEvent::Speed},
    {"altitude", 115, 122, ColumnKind::Whole, "Rw8", 118, 122, nullptr, &FlightEvent::Altitude},
    {"slant distance", 124, 128, ColumnKind::Whole, "Rw5", 124, 129, nullptr, &FlightEvent::SlantDistance},
    {"daytime events", 130, 137, ColumnKind::Decimal, "3Rw8", 131, 138, nullptr,
     &FlightEvent::NumDaytimeEvents},
    {"evening events", 139, 146, ColumnKind::Decimal, "3Rw8", 140, 147, nullptr,
     &FlightEvent::NumEveningEvents},
    {"nighttime events", 148, 156, ColumnKind::Decimal, "3Rw9", 150, 157, nullptr,
     &FlightEvent::NumNighttimeEvents},
    // The extra value ends and the level begins in column 170: the airfield model writes a
    // number-above metric's count of events with three decimals in 170-177.
    {"extra value", 158, 169, ColumnKind::Decimal, "1Rw12", 158, 169, nullptr,
     &FlightEvent::ExtraColumn1Value},
    {"level", 171, 176, ColumnKind::Decimal, "1Rw6", 170, 177, nullptr, &FlightEvent::PrimaryMetricValue},
    {"cumulative level", 178, 183, ColumnKind::Decimal, "1Rw6", 0, 0, nullptr, &FlightEvent::CumulativeValue},
};

const Column<StaticEvent> StaticColumns[] = {
    {"point ID", TESSAM_PoiLocation.ID.First, TESSAM_PoiLocation.ID.Last, ColumnKind::PointID, "",
     TESSAM_PoiLocation.ID.First, TESSAM_PoiLocation.ID.Last},
    {"rank", 12, 16, ColumnKind::Rank, "w5R", 0, 0},
    {"aircraft name", 18, 38, ColumnKind::Text, "", 18, 37, &StaticEvent::AircraftName},
    {"engine name", 39, 59, ColumnKind::Text, "", 39, 58, &StaticEvent::EngineName},
    {"noise suppression", 60, 80, ColumnKind::Text, "", 60, 79, &StaticEvent::NoiseSuppression},
    {"profile ID", 81, 91, ColumnKind::Text, "", 81, 90, &StaticEvent::ProfileID},
    {"pad ID", 92, 102, ColumnKind::Text, "", 92, 101, &StaticEvent::PadID},
    {"heading", 103, 108, ColumnKind::Decimal, "2Rw6", 103, 108, nullptr, &StaticEvent::Heading},
    {"power", 110, 118, ColumnKind::TextRight, "", 110, 118, &StaticEvent::Power},
    {"power units", 120, 130, ColumnKind::Text, "", 120, 129, &StaticEvent::PowerUnits},
    {"number of engines", 131, 133, ColumnKind::Count, "Rw3", 132, 133, nullptr, nullptr,
     &StaticEvent::NumEngines},
    {"slant distance", 134, 139, ColumnKind::Whole, "Rw6", 135, 140, nullptr, &StaticEvent::SlantDistance},
    // The angle is read over its whole written width: a sign and three digits (-115) would lose
    // the sign in a window of the last three columns alone.
    {"angle", 141, 145, ColumnKind::Whole, "Rw5", 141, 146, nullptr, &StaticEvent::Angle},
    {"daytime events", 147, 154, ColumnKind::Decimal, "3Rw8", 148, 155, nullptr,
     &StaticEvent::NumDaytimeEvents},
    {"evening events", 156, 163, ColumnKind::Decimal, "3Rw8", 157, 164, nullptr,
     &StaticEvent::NumEveningEvents},
    {"nighttime events", 165, 173, ColumnKind::Decimal, "3Rw9", 167, 174, nullptr,
     &StaticEvent::NumNighttimeEvents},
    {"duration", 175, 179, ColumnKind::Whole, "Rw5", 176, 180, nullptr, &StaticEvent::Duration},
    {"extra value", 181, 189, ColumnKind::Decimal, "1Rw9", 185, 190, nullptr,
     &StaticEvent::ExtraColumn1Value},
    {"level", 191, 199, ColumnKind::Decimal, "1Rw9", 193, 200, nullptr, &StaticEvent::PrimaryMetricValue},
    {"cumulative level", 201, 207, ColumnKind::Decimal, "1Rw7", 0, 0, nullptr, &StaticEvent::CumulativeValue},
};

// One ranked table: its title, its extra-column heading cells and its rows' columns.
template <class Event> struct TableLayout {
    const char *Title;
    int32_t NameFirst, NameLast;   // extra-column name, in the line before the "POINT ID" line
    int32_t UnitsFirst, UnitsLast; // its units, in the "POINT ID" line
    const Column<Event> *Columns;
    size_t NumColumns;
};

const TableLayout<FlightEvent> FlightTable = {
    FlightTitle, 158, 168, 158, 171, FlightColumns, std::size(FlightColumns)};
const TableLayout<StaticEvent> StaticTable = {
    StaticTitle, 181, 190, 181, 190, StaticColumns, std::size(StaticColumns)};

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
void PutEventRow(KV_String &text, const TableLayout<Event> &table, const TESSAM_PointOfInterest &p,
                 const Event &e, int32_t rank) {
    KV_String line;
    const KV_String owner = PointOwner(p);
    for (size_t i = 0; i < table.NumColumns; ++i) {
        const Column<Event> &c = table.Columns[i];
        PadTo(line, c.WriteFirst);
        const int32_t width = c.WriteLast - c.WriteFirst + 1;
        switch (c.Kind) {
        case ColumnKind::PointID:
            PutText(line, p.GetID(), width, KV_String::Justify_Left, owner, "ID");
            break;
        case ColumnKind::Rank:
            PutNumberText(line, KV_ToString(rank, c.Format), width);
            break;
        case ColumnKind::Text:
        case ColumnKind::TextRight:
            PutText(line, e.*c.Text, width,
                    c.Kind == ColumnKind::Text ? KV_String::Justify_Left : KV_String::Justify_Right,
                    owner + " (event " + KV_ToString(rank) + ")", c.Name);
            break;
        case ColumnKind::Whole:
            PutWhole(line, std::trunc(e.*c.Number), c.Format, width);
            break;
        case ColumnKind::Count:
            PutNumberText(line, KV_ToString(e.*c.Integer, c.Format), width);
            break;
        case ColumnKind::Decimal:
            PutNumberText(line, KV_ToString(e.*c.Number, c.Format), width);
            break;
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

void PutFlightHeadings(KV_String &text, const TESSAM_PointOfInterestDataset &d) {
    KV_String line = KV_String(' ', 70) + "---- TRACK ----" + KV_String(' ', 22) +
                     "SPEED  ALTITUDE SLANT ----------EVENTS----------- ";
    PutText(line, d.GetFlightEventsExtraColumn1ValueName(), 9, KV_String::Justify_Right, DatasetOwner,
            "flight events' extra column name");
    line += ' ';
    PutText(line, d.GetMetric(), 9, KV_String::Justify_Right, DatasetOwner, "metric");
    text += line + "   CUMU\n";
    line = " POINT ID-- RANK AIRCRAFT NAME------- ENGINE NAME--------- PROFILE ID TYPE ID-------- POWER---- "
           "UNITS----- (KIAS) (ft MSL)  (ft)  DAYTIME  EVENING NIGHTTIME ";
    PutText(line, InParentheses(d.GetFlightEventsExtraColumn1ValueUnits()), 12, KV_String::Justify_Right,
            DatasetOwner, "flight events' extra column units");
    const KV_String units = InParentheses(d.GetMetricUnits());
    for (int i = 0; i < 2; ++i)
        PutText(line, units, 7, KV_String::Justify_Right, DatasetOwner, "metric units");
    text += line + "\n";
}

void PutStaticHeadings(KV_String &text, const TESSAM_PointOfInterestDataset &d) {
    KV_String line =
        KV_String(' ', 104) + "HEAD" + KV_String(' ', 26) + "SLANT ANGLE  ---------EVENTS-----------   DUR ";
    PutText(line, d.GetStaticEventsExtraColumn1ValueName(), 9, KV_String::Justify_Right, DatasetOwner,
            "static events' extra column name");
    line += ' ';
    PutText(line, d.GetMetric(), 9, KV_String::Justify_Right, DatasetOwner, "metric");
    text += line + "    CUMU\n";
    line = " POINT ID   RANK AIRCRAFT NAME------- ENGINE NAME--------- NOISE SUPPRESSION--- PROFILE ID PAD "
           "ID----  "
           "(deg) POWER---- UNITS----- ENG  (ft) (deg)  DAYTIME  EVENING NIGHTTIME (sec) ";
    PutText(line, InParentheses(d.GetStaticEventsExtraColumn1ValueUnits()), 9, KV_String::Justify_Right,
            DatasetOwner, "static events' extra column units");
    line += "  ";
    const KV_String units = InParentheses(d.GetMetricUnits());
    for (int i = 0; i < 2; ++i)
        PutText(line, units, 8, KV_String::Justify_Right, DatasetOwner, "metric units");
    text += line + "\n";
}

template <class Event>
void PutRankedTable(KV_String &text, const TESSAM_PointOfInterestDataset &d, const TableLayout<Event> &table,
                    const KV_Array<Event> &(TESSAM_PointOfInterest::*events)() const,
                    void (*putHeadings)(KV_String &, const TESSAM_PointOfInterestDataset &)) {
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
            PutEventRow(text, table, link->Value, list[i], i + 1);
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

template <class Event> Event ReadEventRow(const KV_String &row, const TableLayout<Event> &table) {
    Event e;
    for (size_t i = 0; i < table.NumColumns; ++i) {
        const Column<Event> &c = table.Columns[i];
        if (c.ReadFirst == 0 || c.Kind == ColumnKind::PointID)
            continue;
        if (c.Text)
            e.*c.Text = TESSAM_AccessString(row, c.ReadFirst, c.ReadLast);
        else if (c.Integer)
            e.*c.Integer = AccessInt32(row, c.ReadFirst, c.ReadLast);
        else
            e.*c.Number = AccessDouble(row, c.ReadFirst, c.ReadLast);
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
                       const TableLayout<Event> &table, TableTexts &texts,
                       void (TESSAM_PointOfInterest::*setEvents)(const KV_Array<Event> &)) {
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
            group.push_back(ReadEventRow(row, table));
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
    // The model's own total, summed before rounding: a combination adds totals, not their rounded
    // parts.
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
    if (!points.empty()) {
        while (i < lines.Size()) {
            if (lines.L[i].Contains(FlightTitle))
                i = ReadRankedTable(lines, i, points, FlightTable, flight,
                                    &TESSAM_PointOfInterest::SetFlightEvents);
            else if (lines.L[i].Contains(StaticTitle))
                i = ReadRankedTable(lines, i, points, StaticTable, statics,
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
