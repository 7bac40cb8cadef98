/*
 * Builds the report as one string by appending lines to a Report that the section functions share
 * by reference. TESSAM_CreatePointOfInterestReport first stores the metric name and units there,
 * because the headings and value lines read them, then runs the sections in print order. Both
 * summary tables come before both detail lists, and a kind of event with no entries gets neither.
 * Table cells pass through FormatText or FormatNumber, which hold them to a fixed width; the
 * detail lists share one template and print their values uncut. Nothing is sorted here: an event's
 * rank is its place in the array.
 */
#include "TESSAM_PointOfInterestReport.h"

#include "TESSAM_FixedColumnText.h"

#include "KV_ToString.h"

namespace {

constexpr auto Left = KV_String::Justify_Left;
constexpr auto Right = KV_String::Justify_Right;
constexpr auto Center = KV_String::Justify_Center;
// Names for FormatText's `cut` argument, so that each call shows whether a long text loses its
// tail or turns into asterisks.
constexpr bool Cut = true, NoCut = false;

const KV_String Rule32('-', 32);

// A text in exactly `width` columns: padded when it fits, else its first characters when it may be
// cut, else asterisks.
KV_String FormatText(const KV_String &text, int32_t width, bool cut, KV_String::JustifyType justify) {
    // With width 5, "ABC" is padded to five columns, while "ABCDEFG" becomes "ABCDE" when it may
    // be cut and "*****" when not. The justification matters only for a text that fits.
    if (text.GetLength() <= width)
        return KV_Pad(text, width, justify, ' ');
    return cut ? KV_Truncate(text, width) : KV_String('*', width);
}

// Numbers are never cut, because the leading digits of a longer number would read as a different
// value: 123456 in 5 columns shows as ***** and not as 12345. The width covers the whole formatted
// text, including any sign and decimals.
KV_String FormatNumber(int32_t value, int32_t width, const KV_String &spec) {
    return FormatText(KV_ToString(value, spec), width, NoCut, Right);
}

KV_String FormatNumber(double value, int32_t width, const KV_String &spec) {
    return FormatText(KV_ToString(value, spec), width, NoCut, Right);
}

KV_String Parenthesized(const KV_String &units) {
    return "(" + units + ")";
}

// A detail line: the label right-justified in 15 columns, ": " and the value.
KV_String Detail(const KV_String &label, const KV_String &value) {
    // The 15 columns equal the width of the labels typed out in the detail sections, such as "
    // Rank", so the colons stay in one column. "Cumulative" gets five leading blanks. A metric or
    // extra column name longer than 15 characters turns into 15 asterisks, but the value after it
    // is still printed in full.
    return FormatText(label, 15, NoCut, Right) + ": " + value;
}

// The report under construction. Text only ever grows, so the order of the calls is the order on
// the page. M is the metric and U its units; both must be set before a section runs.
struct Report {
    KV_String Text;
    KV_String M, U;

    void Line(const KV_String &line) {
        Text += line;
        Text += '\n';
    }
    // Each blank line is a bare line feed, and an n of 0 adds nothing.
    void Empty(int n) {
        for (int i = 0; i < n; ++i)
            Line("");
    }
};

// A section's heading: blank lines, the title and a rule under it.
void Heading(Report &r, int blankLines, const char *title) {
    r.Empty(blankLines);
    r.Line(title);
    r.Line(Rule32);
}

void SummaryBlock(Report &r, const TESSAM_PointOfInterest &p) {
    r.Empty(2);
    r.Line(" " + r.M + " At This Point");
    // The heading above is 15 characters longer than the metric's name, so the rule runs one dash
    // past it: "DNL" gives a heading of 18 characters and a rule of 19. The 16 is tied to the
    // heading's wording.
    r.Line(KV_String('-', r.M.GetLength() + 16));
    r.Empty(1);
    r.Line(" Flight: " + KV_ToString(p.GetFlightValue()) + " " + r.U);
    r.Line(" Static: " + KV_ToString(p.GetStaticValue()) + " " + r.U);
    r.Line("  Total: " + KV_ToString(p.GetTotalValue()) + " " + r.U);
    r.Empty(1);
}

// One table row per event, in array order. `extra` decides about the extra column in three places,
// both heading lines and the row, and these have to agree or the last columns shift against their
// headings.
void FlightSummary(Report &r, const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events, bool extra,
                   const KV_String &extraName, const KV_String &extraUnits) {
    Heading(r, 4, " Ranked Flight Events - Summary");
    r.Empty(1);
    // A metric name longer than 8 characters or an extra column name longer than 9 appears as
    // asterisks, since a heading may not be cut.
    r.Line("                                      TRACK ----           SPEED  ALTITUDE SLANT "
           "----------EVENTS-----------  " +
           (extra ? FormatText(extraName, 9, NoCut, Center) : KV_String("  ")) +
           FormatText(r.M, 8, NoCut, Center) + "  CUMU");
    // The fixed headings up to NIGHTTIME take 109 characters, the same as the row's fields and
    // separators up to that point, so a field width changed in the loop needs the same change in
    // both heading literals. The parentheses count towards the width: units of 6 characters just
    // fill the 8 columns over the metric value but show as asterisks in the 7 over the cumulative
    // value.
    r.Line(" RANK AIRCRAFT NAME------- PROFILE ID ID-------- POWER---- (KIAS) (ft MSL)  (ft)  DAYTIME  "
           "EVENING NIGHTTIME " +
           (extra ? FormatText(Parenthesized(extraUnits), 10, NoCut, Center) : KV_String("   ")) +
           FormatText(Parenthesized(r.U), 8, NoCut, Center) +
           FormatText(Parenthesized(r.U), 7, NoCut, Center));
    for (int32_t i = 0; i < events.GetLength(); ++i) {
        const TESSAM_PointOfInterest_FlightEvent &e = events[i];
        // Rank, texts and numbers are joined with single blanks, apart from the two after the
        // rank. Only the name and ID texts may be cut; a power text that is too long becomes
        // asterisks, because it carries a value.
        KV_String line = FormatNumber(i + 1, 4, "") + "  " + FormatText(e.AircraftName, 20, Cut, Left) + " " +
                         FormatText(e.ProfileID, 10, Cut, Left) + " " + FormatText(e.TrackID, 10, Cut, Left) +
                         " " + FormatText(e.Power, 9, NoCut, Right) + " " + FormatNumber(e.Speed, 6, "") +
                         " " + FormatNumber(e.Altitude, 8, "") + " " + FormatNumber(e.SlantDistance, 5, "") +
                         " " + FormatNumber(e.NumDaytimeEvents, 8, "3") + " " +
                         FormatNumber(e.NumEveningEvents, 8, "3") + " " +
                         FormatNumber(e.NumNighttimeEvents, 9, "3") + " ";
        if (extra)
            line += FormatNumber(e.ExtraColumn1Value, 7, "1") + " ";
        line +=
            FormatNumber(e.PrimaryMetricValue, 8, "1") + " " + FormatNumber(e.CumulativeValue, 7, "1") + " ";
        r.Line(line);
    }
}

// The static counterpart of FlightSummary, with pad and duration in place of track, speed and
// altitude. It has no `extra` switch: the extra column is always printed, even when its name is
// empty.
void StaticSummary(Report &r, const KV_Array<TESSAM_PointOfInterest_StaticEvent> &events,
                   const KV_String &extraName, const KV_String &extraUnits) {
    Heading(r, 4, " Ranked Static Events - Summary");
    r.Empty(1);
    r.Line("                                      PAD ------           DURATION SLANT "
           "----------EVENTS-----------  " +
           FormatText(extraName, 9, NoCut, Center) + FormatText(r.M, 8, NoCut, Center) + "  CUMU");
    // Here the fixed headings and the row's fields up to NIGHTTIME both take 102 characters. The
    // two blanks after the duration in the row are part of that count.
    r.Line(" RANK AIRCRAFT NAME------- PROFILE ID ID-------- POWER----   (sec)   (ft)  DAYTIME  EVENING "
           "NIGHTTIME " +
           FormatText(Parenthesized(extraUnits), 10, NoCut, Center) +
           FormatText(Parenthesized(r.U), 8, NoCut, Center) +
           FormatText(Parenthesized(r.U), 7, NoCut, Center));
    for (int32_t i = 0; i < events.GetLength(); ++i) {
        const TESSAM_PointOfInterest_StaticEvent &e = events[i];
        r.Line(FormatNumber(i + 1, 4, "") + "  " + FormatText(e.AircraftName, 20, Cut, Left) + " " +
               FormatText(e.ProfileID, 10, Cut, Left) + " " + FormatText(e.PadID, 10, Cut, Left) + " " +
               FormatText(e.Power, 9, NoCut, Right) + " " + FormatNumber(e.Duration, 7, "") + "  " +
               FormatNumber(e.SlantDistance, 5, "") + " " + FormatNumber(e.NumDaytimeEvents, 8, "3") + " " +
               FormatNumber(e.NumEveningEvents, 8, "3") + " " + FormatNumber(e.NumNighttimeEvents, 9, "3") +
               " " + FormatNumber(e.ExtraColumn1Value, 7, "1") + " " +
               FormatNumber(e.PrimaryMetricValue, 8, "1") + " " + FormatNumber(e.CumulativeValue, 7, "1") +
               " ");
    }
}

KV_String EventCounts(double day, double evening, double night) {
    return KV_ToString(day) + " / " + KV_ToString(evening) + " / " + KV_ToString(night);
}

// Every ranked event in detail: its rank, aircraft and engine, then the lines of its own kind, then
// the extra value when it is shown, the event's level and the cumulative level.
template <class Event, class OwnLines>
void EventDetails(Report &r, const char *title, const KV_Array<Event> &events, bool extra,
                  const KV_String &extraName, const KV_String &extraUnits, OwnLines ownLines) {
    // Heading and values come from the same loop for both kinds of event, so Event needs the
    // aircraft, engine, extra, metric and cumulative fields under these names.
    Heading(r, 5, title);
    for (int32_t i = 0; i < events.GetLength(); ++i) {
        const Event &e = events[i];
        r.Empty(1);
        r.Line("           Rank: " + KV_ToString(i + 1));
        r.Line("       Aircraft: " + e.AircraftName);
        r.Line("         Engine: " + e.EngineName);
        // The callback appends to the same Report, so its place in this sequence fixes where the
        // lines of its own kind appear.
        ownLines(e);
        if (extra)
            r.Line(Detail(extraName, KV_ToString(e.ExtraColumn1Value) + " " + extraUnits));
        r.Line(Detail(r.M, KV_ToString(e.PrimaryMetricValue) + " " + r.U));
        r.Line(Detail("Cumulative", KV_ToString(e.CumulativeValue) + " " + r.U));
    }
}

void FlightDetails(Report &r, const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events, bool extra,
                   const KV_String &extraName, const KV_String &extraUnits) {
    // The lambda holds `r` by reference and is used only during this call, so the reference stays
    // valid.
    EventDetails(r, " Ranked Flight Events - Details", events, extra, extraName, extraUnits,
                 [&r](const TESSAM_PointOfInterest_FlightEvent &e) {
                     r.Line("        Profile: " + e.ProfileID);
                     // The track type is put in front only when there is one, which avoids a stray
                     // blank before the ID.
                     r.Line("          Track: " +
                            (e.TrackType.IsEmpty() ? e.TrackID : e.TrackType + " " + e.TrackID));
                     r.Line("          Power: " + e.Power + " " + e.PowerUnits);
                     r.Line("          Speed: " + KV_ToString(e.Speed) + " knots");
                     r.Line("       Altitude: " + KV_ToString(e.Altitude) + " ft");
                     r.Line(" Slant Distance: " + KV_ToString(e.SlantDistance) + " ft");
                     r.Line("  Number Events: " +
                            EventCounts(e.NumDaytimeEvents, e.NumEveningEvents, e.NumNighttimeEvents));
                 });
}

void StaticDetails(Report &r, const KV_Array<TESSAM_PointOfInterest_StaticEvent> &events,
                   const KV_String &extraName, const KV_String &extraUnits) {
    // Passes true for `extra`, in line with the static summary, which also shows the column
    // unconditionally.
    EventDetails(r, " Ranked Static Events - Details", events, true, extraName, extraUnits,
                 [&r](const TESSAM_PointOfInterest_StaticEvent &e) {
                     r.Line("    Suppression: " + e.NoiseSuppression);
                     r.Line("        Profile: " + e.ProfileID);
                     r.Line("            Pad: " + e.PadID);
                     r.Line("        Heading: " + KV_ToString(e.Heading));
                     r.Line("          Power: " + e.Power + " " + e.PowerUnits);
                     r.Line(" Number Engines: " + KV_ToString(e.NumEngines));
                     r.Line(" Slant Distance: " + KV_ToString(e.SlantDistance) + " ft");
                     r.Line("          Angle: " + KV_ToString(e.Angle));
                     r.Line("  Number Events: " +
                            EventCounts(e.NumDaytimeEvents, e.NumEveningEvents, e.NumNighttimeEvents));
                     r.Line("       Duration: " + KV_ToString(e.Duration) + " sec");
                 });
}

} // namespace

KV_String TESSAM_CreatePointOfInterestReport(TESSAM_PointOfInterest point,
                                             TESSAM_PointOfInterestDataset dataset) {
    Report r;
    r.M = dataset.GetMetric();
    r.U = dataset.GetMetricUnits();
    const KV_String flightName = dataset.GetFlightEventsExtraColumn1ValueName();
    const KV_String shownName = TESSAM_StripTrailingBlanks(flightName);
    // The flight events' extra column is hidden when its name is empty, holds only blanks or
    // begins with '?'. The emptiness test has to come first, since it guards the access to the
    // first character. The stripped name serves this test alone; the sections receive the name as
    // the dataset holds it.
    const bool flightExtra = !shownName.IsEmpty() && shownName[0] != '?';
    SummaryBlock(r, point);
    if (point.GetNumFlightEvents() > 0)
        FlightSummary(r, point.GetFlightEvents(), flightExtra, flightName,
                      dataset.GetFlightEventsExtraColumn1ValueUnits());
    if (point.GetNumStaticEvents() > 0)
        StaticSummary(r, point.GetStaticEvents(), dataset.GetStaticEventsExtraColumn1ValueName(),
                      dataset.GetStaticEventsExtraColumn1ValueUnits());
    // The flag and name are the ones given to the flight summary, so table and details agree on
    // whether the extra value appears.
    if (point.GetNumFlightEvents() > 0)
        FlightDetails(r, point.GetFlightEvents(), flightExtra, flightName,
                      dataset.GetFlightEventsExtraColumn1ValueUnits());
    if (point.GetNumStaticEvents() > 0)
        StaticDetails(r, point.GetStaticEvents(), dataset.GetStaticEventsExtraColumn1ValueName(),
                      dataset.GetStaticEventsExtraColumn1ValueUnits());
    return r.Text;
}
