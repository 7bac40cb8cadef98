/*
 * Writes the point-of-interest report: a header, one summary line for each point, the legends,
 * then the ranked flight and static events. POIOUT runs it through a Report, which reads the
 * program data and writes to one file unit, opened at the start and closed at the end.
 * Contributions that are summed stay energies until they are printed as decibels, while event
 * counts and minutes are printed as they are. When the awakening report is chosen, PACALC must run
 * first, since it fills the probabilities and loud-event flags that the tables print.
 */
#include "TESSAM_PoiReport.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_PoiRankedColumns.h"
#include "TESSAM_PoiSummaryColumns.h"
#include "TESSAM_Text.h"

#include <fortrt.h>

#include <Metric_Support.h>
#include <cmath>
#include <string>
#include <vector>

namespace tessam {

namespace {

// A text shorter than the word does not match, since compare takes only the letters that are
// there: "SE" does not begin with "SEL".
bool textBegins(const std::string &m, std::string_view w) {
    return m.compare(0, w.size(), w) == 0;
}
// A report line built by columns.
class Line {
public:
    // Columns count from 1. The line grows with blanks just far enough to hold the text, and what
    // already stood in those columns is overwritten: putting "ab" at column 5 of an empty line
    // gives four blanks and then "ab", six letters in all. Fields may therefore be put in whatever
    // order suits, but where two overlap the later one wins.
    Line &put(int col, const std::string &text) {
        const size_t start = static_cast<size_t>(col - 1);
        if (s.size() < start + text.size())
            s.resize(start + text.size(), ' ');
        s.replace(start, text.size(), text);
        return *this;
    }
    // A number ending in its field's last column.
    Line &putEnd(const TESSAM_PoiRankedField &field, const std::string &text) {
        // A text of 8 letters in a field whose last column is 20 starts at column 13. The start
        // comes from the text's length and not from the field's first column, so a text wider than
        // its field runs over the columns to its left.
        return put(field.Write.Last - static_cast<int>(text.size()) + 1, text);
    }
    std::string s;
};

std::string f(const char *format, double v) {
    return fortrt::format(format, v);
}
std::string i(const char *format, double v) {
    // Integer fields hold the value cut towards zero; out of range it fills the field with asterisks.
    const double t = std::trunc(v);
    // The test is negated so that a NaN, for which every comparison is false, also takes this
    // branch. The ten-digit number returned here cannot fit a field narrower than ten, which
    // Fortran formatting then fills with asterisks; it also keeps the cast below from overflowing.
    if (!(std::fabs(t) < 2.0e9))
        return fortrt::format(format, static_cast<int32_t>(2000000000));
    // The cut is towards zero and not a rounding: 249.9 prints as 249 and -0.7 as 0.
    return fortrt::format(format, static_cast<int32_t>(t));
}
// A value in its summary field: fixed-point, the field's width and decimals.
std::string field(const TESSAM_PoiValueField &f, double v) {
    // A field 8 columns wide with 1 decimal gives the format "(F8.1)".
    const std::string format = "(F" + std::to_string(f.Width()) + "." + std::to_string(f.Decimals) + ")";
    return fortrt::format(format.c_str(), v);
}
// Turns an energy into its level: 1000 gives 30.0. Zero, which has no logarithm, gives 0.0, so a
// point without noise shows 0.0; an energy between 0 and 1 gives a negative level.
double dB(double v) {
    return v > 0 ? 10.0 * std::log10(v) : 0.0;
}

// One report in the making. It keeps a reference to the program data and the bare pointer to the
// six start values, so both must outlive it. The values at 0 and 1 are the two short parts of the
// date, the one at 2 its four-digit part, and those at 3 to 5 the time.
class Report {
public:
    Report(TESSAM_Program &p, const int start[6]) : p_(p), start_(start) {}

    // Runs the sections in the order they stand in the file. The unit stays open from the open
    // call to the close at the end, and every section writes through out, so none may be called
    // outside this span.
    void write() {
        const TESSAM_Run &r = p_.run;
        path_ = trimRight(r.ioPath) + trimRight(r.poiFile);
        // Only the path used for opening has its backslashes turned into slashes; the header
        // prints the file name as the run data holds it.
        for (char &c : path_)
            if (c == '\\')
                c = '/';
        fortrt::OpenSpec spec;
        spec.file = path_;
        spec.status = fortrt::FileStatus::Replace;
        spec.action = fortrt::Action::Write;
        // ERRMSG throws for a compute error, so nothing below runs on a unit that failed to open.
        if (fortrt::open(fortrt::iostat, kUnitPoi, spec) != fortrt::OK)
            ERRMSG(p_, kComputeError, 0, "Cannot create the point-of-interest report " + path_);
        header();
        if (r.paFlag)
            paSummary();
        else
            summary();
        legends();
        if (p_.cs.nFlightProfiles > 0)
            flightEvents();
        const std::string &m = r.metric;
        // Static events are listed for neither the awakening report nor the SEL metric, nor for a
        // number-of-events metric whose level is SEL or EPNL. A number-of-events metric based on
        // another level still gets them.
        if (p_.cs.nStaticProfiles > 0 && !r.paFlag && !textBegins(m, Metric_TessamWords::SEL) &&
            !(textBegins(m, Metric_TessamWords::NA) &&
              (textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelSEL) ||
               textAt(m, Metric_TessamWords::LevelColumn, Metric_TessamWords::LevelEPNL))))
            staticEvents();
        fortrt::close(fortrt::iostat, kUnitPoi);
    }

private:
    void out(const std::string &line) { fortrt::write_record(fortrt::iostat, kUnitPoi, line); }
    void out(const Line &l) { out(l.s); }

    bool na() const { return textBegins(p_.run.metric, Metric_TessamWords::NA); }
    bool ta() const { return textBegins(p_.run.metric, Metric_TessamWords::TA); }
    bool alm() const { return textBegins(p_.run.metric, Metric_TessamWords::ALM); }
    bool sel() const { return textBegins(p_.run.metric, Metric_TessamWords::SEL); }
    // Number-of-events and time-above results are plain counts and minutes and pass through
    // unchanged; the others are energies and become decibels here.
    double value(double v) const { return na() || ta() ? v : dB(v); }

    void header() {
        const TESSAM_Run &r = p_.run;
        const TESSAM_Case &c = p_.cs;
        out(" POI File: " + fixedWidth(r.poiFile, 12));
        out(" OPX File: " + fixedWidth(r.opsfil, 12));
        out(" Airbase Name: " + fixedWidth(c.airfield.name, 60));
        out(" OPX Case: " + fixedWidth(c.header.title, 60));
        // Bounded by the list's own size as well as by the stated count, so a count larger than
        // the list cannot read past its end.
        for (int k = 0; k < c.header.nDescr && k < static_cast<int>(c.header.descr.size()); ++k)
            out(std::string(11, ' ') + fixedWidth(c.header.descr[static_cast<size_t>(k)], 60));
        out(" Date of start of TESSAM run: " + i("(I2)", start_[1]) + "/" + i("(I2)", start_[0]) + "/" +
            i("(I4)", start_[2]));
        out(" Time of start of TESSAM run: " + i("(I2)", start_[3]) + ":" + i("(I2)", start_[4]) + ":" +
            i("(I2)", start_[5]));
        if (sameTrimmed(r.topoSwitch, "COMPUTETOP"))
            out(" CALCULATIONS INCLUDE ATTENUATION DUE TO TOPOGRAPHY");
    }

    // This line and coordinateTitles both end at column 129, so whatever a table appends to them
    // starts at column 130. A change to the length of either shifts the value headings off the
    // numbers below.
    static std::string locationLine() {
        return std::string(55, ' ') + std::string(27, '-') + "  L O C A T I O N  " + std::string(28, '-');
    }
    static std::string coordinateTitles() {
        return std::string(55, ' ') + "----- LATITUDE ----- ---- LONGITUDE ----- --  X  ---" +
               " --  Y  --- --  Z  ---";
    }
    // The line is 131 columns long with its three trailing blanks, which must stay: paSummary
    // appends "(dB)" straight after it, and that heading has to begin at column 132, where the
    // first noise reduction is put.
    static std::string pointTitles() {
        return " POINT-ID" + std::string(3, ' ') + std::string(14, '-') + " DESCRIPTION " +
               std::string(15, '-') + std::string(3, ' ') + "(decimal degrees)" + std::string(4, ' ') +
               "(decimal degrees)" + std::string(4, ' ') + "(ft)" + std::string(7, ' ') + "(ft)" +
               std::string(6, ' ') + "(ft AGL)" + std::string(3, ' ');
    }

    // Builds the part of a row that both summaries share, and the caller then puts its own values
    // to the right. Points are numbered from 1 and k indexes the table directly, so k must lie
    // between 1 and nPoints.
    Line pointColumns(int k) const {
        const TESSAM_Point &pt = p_.cs.points[static_cast<size_t>(k)];
        const TESSAM_PoiLocationColumns &c = TESSAM_PoiLocation;
        // The deck's description of 36 letters stands indented in its field.
        constexpr int indent = 6;
        Line l;
        l.put(c.ID.First, fixedWidth(pt.id, static_cast<size_t>(c.ID.Width())));
        l.put(c.Description.First,
              std::string(indent, ' ') +
                  fixedWidth(pt.descr, static_cast<size_t>(c.Description.Width() - indent)));
        // The formats are made from the column table's widths, so a field that is widened there is
        // also printed wider. A width of 20 gives "(D20.12)", which is exponent form with 12
        // decimals.
        const auto degrees = [](const TESSAM_PoiColumns &field) {
            return "(D" + std::to_string(field.Width()) + ".12)";
        };
        const auto feet = [](const TESSAM_PoiColumns &field) {
            return "(I" + std::to_string(field.Width()) + ")";
        };
        l.put(c.Latitude.First, f(degrees(c.Latitude).c_str(), pt.lat));
        l.put(c.Longitude.First, f(degrees(c.Longitude).c_str(), pt.lon));
        l.put(c.X.First, i(feet(c.X).c_str(), pt.x));
        l.put(c.Y.First, i(feet(c.Y).c_str(), pt.y));
        l.put(c.Z.First, i(feet(c.Z).c_str(), pt.z));
        return l;
    }

    // Prints the flight, static and total value of each point. The value columns and their
    // headings both come from the field set chosen by the metric, which keeps them in line with
    // each other.
    void summary() {
        const std::string &m = p_.run.metric;
        out("");
        out(alm() || sel() ? " SUMMARY OF " + m : " SUMMARY OF TOTAL " + m);
        out("");
        out(locationLine());
        out(coordinateTitles() + std::string(6, ' ') + m +
            (na()   ? " (events)"
             : ta() ? "(minutes)"
                    : " (dB)"));
        const TESSAM_PoiSummaryValueFields &fields = TESSAM_PoiSummaryFieldsOf(m);
        std::string titles = pointTitles();
        TESSAM_PutPoiSummaryValueHeadings(titles, fields);
        out(titles);
        for (int k = 1; k <= p_.cs.nPoints; ++k) {
            const double fl = p_.poiFlight[static_cast<size_t>(k)], st = p_.poiStatic[static_cast<size_t>(k)];
            // Energies, counts and minutes add up, but a maximum level does not: the total is then
            // the louder of the two. With 1000 from flights and 1000 from static runs, the sum
            // 2000 prints as 33.0 dB, while under ALM the total stays at 30.0 dB. The choice is
            // made on the energies, before value turns them into decibels.
            const double total = alm() ? std::max(fl, st) : fl + st;
            Line l = pointColumns(k);
            l.put(fields.Flight.First, field(fields.Flight, value(fl)))
                .put(fields.Static.First, field(fields.Static, value(st)))
                .put(fields.Total.First, field(fields.Total, value(total)));
            out(l);
        }
    }

    // Prints what PACALC left for each point, with windows open and closed side by side. Static
    // events have no part in these figures, since PACALC goes through the flight events only.
    void paSummary() {
        out("");
        out(" PROBABILITY OF AWAKENING (PA) FROM NIGHTTIME FLIGHT EVENTS ");
        out(" Per ANSI/ASA S12.9-2008/Part 6: percent of indoor awakening is one hundred times the number of "
            "individuals awakened at least once during the night by noise events");
        out(" divided by the total number of individuals exposed to the sound of those noise events.");
        out("");
        out(locationLine() + "  NLR WINDOWS     PA  WINDOWS  100+ dB EVT");
        out(coordinateTitles() + "  OPEN  CLOSED   OPEN  CLOSED " + " OPEN CLOSED");
        out(pointTitles() + "(dB)   (dB)    (%)    (%)    (T/F)" + " (T/F)");
        for (int k = 1; k <= p_.cs.nPoints; ++k) {
            const TESSAM_Point &pt = p_.cs.points[static_cast<size_t>(k)];
            const size_t at = static_cast<size_t>(k);
            Line l = pointColumns(k);
            // The column numbers here are fixed and match the literal headings above: the
            // reductions start under the two "(dB)" at 132 and 139, the percentages end under the
            // two "(%)", and the flags stand in the middle of the two "(T/F)". Move a heading and
            // its number together.
            l.put(132, i("(I3)", pt.nrOpen)).put(139, i("(I3)", pt.nrClosed));
            // The probabilities are stored as fractions from 0 to 1 and become percentages only
            // here.
            l.put(146, f("(F4.1)", 100.0 * p_.paOpen[at])).put(153, f("(F4.1)", 100.0 * p_.paClosed[at]));
            l.put(163, p_.loudOpen[at] ? "T" : "F").put(169, p_.loudClosed[at] ? "T" : "F");
            out(l);
        }
    }

    void legend(const std::vector<std::string> &lines) {
        for (const std::string &l : lines)
            out(" " + l);
    }

    // Explains just the columns that the chosen metric prints, so the branches here go with the
    // column choices in flightEvents and staticEvents. A column added to one of those tables needs
    // its line here too.
    void legends() {
        const std::string &m = p_.run.metric;
        const bool pa = p_.run.paFlag;
        if (p_.cs.nFlightProfiles > 0) {
            out("");
            out("");
            legend({"COLUMN HEADER LEGEND (U.S.) FOR FLIGHT EVENTS", "Heading      Description",
                    "POINT ID     identification of the point of interest",
                    "RANK         rank of profile DNL/CNEL to all other profiles",
                    "PROFILE ID   identification of the profile",
                    "TRACK TYPE   type of flight track (arrival, departure, etc.)",
                    "TRACK ID     identification of the track", "POWER        power setting value (1)",
                    "UNITS        power units", "SPEED        indicated airspeed (knots) (2)",
                    "ALTITUDE     altitude (ft MSL) (3)", "SLANT        slant range (ft) (3)"});
            if (pa) {
                legend({"NIGHTTIME    number of nighttime (2200-0700) events",
                        "SEL          effective OUTDOOR air-ground Sound Exposure Level (dB) due to this "
                        "profile (4, 5)",
                        "PA           INDOOR Probability of Awakening (%) for the nighttime events of this "
                        "profile; "
                        "rounded to 4 decimal places;"});
            } else {
                legend({"DAYTIME      number of daytime (0700-2200 or 0700-1900) events",
                        "EVENING      number of evening (1900-2200) events",
                        "NIGHTTIME    number of nighttime (2200-0700) events"});
                // For these three metrics the level in the events' single dB column is described
                // as ALM; the branches for the other metrics describe it as SEL.
                if (alm() || na() || ta())
                    legend({"ALM          Maximum A-weighted Sound Level (dB) due to this profile/segment "
                            "(4, 5)"});
                if (na())
                    legend({"NAxxxYYY     Number of Events At or Above xxx dB of YYY metric",
                            "CUMU         cumulative NAxxxYYY of this and all higher ranking profiles"});
                else if (ta())
                    legend({"TAxxxALM     Time in minutes At or Above xxx dB ALM",
                            "CUMU         cumulative TAxxxALM of this and all higher ranking profiles"});
                else if (textBegins(m, Metric_TessamWords::LEQ))
                    legend({"SEL          effective air-ground Sound Exposure Level (dB) due to this profile "
                            "(4, 5)",
                            "LEQxx        XX-hour Equivalent Sound Level due to this profile (5)",
                            "CUMU         cumulative LEQxx of this and all higher ranking profiles (5)"});
                else if (!alm())
                    legend(
                        {"SEL          effective air-ground Sound Exposure Level (dB) due to this profile "
                         "(4, 5)",
                         "DNL or CNEL  Day-Night Average Sound Level or Community Noise Equivalent Level "
                         "(dB) "
                         "due to this profile (5)",
                         "CUMU         cumulative DNL or CNEL of this and all higher ranking profiles (5)"});
            }
        }
        // In an awakening report the static legend gives way to the flight legend whenever the
        // case has flight profiles.
        if (p_.cs.nStaticProfiles > 0 && !(pa && p_.cs.nFlightProfiles > 0)) {
            out("");
            out("");
            legend(
                {"COLUMN HEADER LEGEND (U.S.) FOR STATIC EVENTS", "Heading           Description",
                 "POINT ID          identification of the point of interest",
                 "RANK              rank of profile DNL/CNEL to all other profiles",
                 "NOISE SUPPRESSION type of noise suppression equipment installed",
                 "PAD ID            identification of the run-up pad",
                 "HEAD              magnetic heading of noise source during static event",
                 "POWER             power setting value", "UNITS             power units",
                 "ENG               number of engines running during event",
                 "SLANT             slant range (ft)",
                 "ANGLE             azimuthal angle (degrees) of receiver relative to aircraft/engine "
                 "heading",
                 "DAYTIME           number of daytime (0700-2200 or 0700-1900) events",
                 "EVENING           number of evening (1900-2200) events",
                 "NIGHTTIME         number of nighttime (2200-0700) events",
                 "DUR               duration of static event (seconds)",
                 "ALM               Maximum A-weighted Sound Level (dB) due to this profile/segment (4, 5)"});
            // Under ALM the list above already ends with the ALM line, and the table has neither a
            // second level nor a cumulative column, so nothing is added.
            if (!alm()) {
                if (na())
                    legend({"NAxxxALM          Number of Events At or Above xxx dB ALM",
                            "CUMU              cumulative NAxxxALM of this and all higher ranking profiles"});
                else if (ta())
                    legend({"TAxxxALM          Time in minutes At or Above xxx dB ALM",
                            "CUMU              cumulative TAxxxALM of this and all higher ranking profiles"});
                else if (textBegins(m, Metric_TessamWords::DNL) || textBegins(m, Metric_TessamWords::CNEL))
                    legend({"DNL or CNEL       Day-Night Average Sound Level or Community Noise Equivalent "
                            "Level "
                            "(dB) due to this profile/segment (5)",
                            "CUMU              cumulative DNL or CNEL of this and all higher ranking "
                            "profiles (5)"});
                else if (textBegins(m, Metric_TessamWords::LEQ))
                    legend(
                        {"LEQxx             XX-hour Equivalent Sound Level (dB) due to this profile/segment "
                         "(5)",
                         "CUMU              cumulative LEQxx of this and all higher ranking profiles (5)"});
            }
        }
        legend({"(1) power setting prior to or of the point of closest approach (PCA);"});
        out(std::string(5, ' ') + " if the pre-flight run-up is the contributor, the power setting is not "
                                  "that of the run-up but that of "
                                  "rotation;");
        out(std::string(5, ' ') + " the noise exposure includes the pre-flight run-up;");
        legend({"(2) airspeed prior to or of the PCA"});
        if (!alm())
            legend({"(3) interpolated value at the PCA"});
        legend({"(4) includes lateral or topographical attentuation and number of engines running; not "
                "necessarily "
                "at the PCA;",
                "(5) decibels re: 20 micropascals; negative values are possible;"});
    }

    // The aircraft of a ranked event, found by its identifier; when none has it, the report is
    // closed and the run ends with `missing`.
    template <class Aircraft>
    const Aircraft &eventAircraft(const std::vector<Aircraft> &table, int count, const std::string &id,
                                  const char *missing) {
        // The tables count from 1, which leaves 0 free to mean that no aircraft has this
        // identifier.
        const int ac = TESSAM_FindById(table, count, id);
        if (!ac) {
            // The close must come before ERRMSG, which throws: the close at the end of write is
            // then never reached.
            fortrt::close(fortrt::iostat, kUnitPoi);
            ERRMSG(p_, kComputeError, 0, missing);
        }
        return table[static_cast<size_t>(ac)];
    }

    // Prints the events of each point in the order the list holds them, with the position as the
    // rank. Nothing is sorted here, so the list must already be ranked when the report is written.
    // The awakening report and the metric reports share the left part of the row and differ in the
    // columns after the slant distance.
    void flightEvents() {
        const TESSAM_Run &r = p_.run;
        const bool pa = r.paFlag;
        const std::string a = RJUST9(r.metric), fe = RJUST9(r.eventLabel);
        // ALM and SEL are themselves the level of a single event, which the dB column after the
        // event counts already shows, so these metrics get no second level and no running total.
        const bool single = alm() || sel();
        out("");
        out("");
        if (pa) {
            out(std::string(10, ' ') + "ALL NON-ZERO NIGHTTIME FLIGHT EVENTS");
            out(std::string(150, ' ') + "----PA WINDOWS---");
            out(std::string(70, ' ') + "---- TRACK ----" + std::string(22, ' ') + "SPEED" +
                std::string(3, ' ') + "ALTITUDE" + " " + "SLANT" + " " + "-EVENTS--" + std::string(6, ' ') +
                "SEL" + std::string(5, ' ') + "Open" + std::string(3, ' ') + "Closed");
        } else {
            // The title names what the events are ranked by: the metric itself in DAILY mode,
            // otherwise the event label. A single-event metric uses the event label in either
            // mode.
            const std::string word = single ? fe : (r.reportMode == "DAILY" ? a : fe);
            out(" " + word + "-RANKED FLIGHT EVENTS");
            out("");
            const std::string speed = (na() || ta() || single)
                                          ? std::string(22, ' ') + "SPEED   ALTITUDE SLANT "
                                          : std::string(23, ' ') + "SPEED ALTITUDE  SLANT ";
            const std::string cols = (na() || ta()) ? " " + fe + " " + a + std::string(7, ' ') + "CUMU"
                                     : single       ? " " + fe
                                                    : " " + fe + " " + a + std::string(3, ' ') + "CUMU";
            out(std::string(70, ' ') + "---- TRACK ----" + speed + std::string(10, '-') + "EVENTS" +
                std::string(11, '-') + cols);
        }
        // The heading is literal text, while most columns of the rows below come from the column
        // tables. The dashes and blanks must therefore be recounted whenever a column in those
        // tables moves.
        std::string columns = " POINT ID-- " + std::string(pa ? "NUMB" : "RANK") + " AIRCRAFT NAME" +
                              std::string(7, '-') + " ENGINE NAME" + std::string(9, '-') +
                              " PROFILE ID TYPE ID-------- ";
        if (pa)
            columns += "POWER---- UNITS----- (KIAS)  (ft MSL)  (ft) NIGHTTIME     (dB)     (%)     (%)";
        else {
            columns += "POWER---- UNITS----- (KIAS) (ft MSL)   (ft)  DAYTIME  EVENING NIGHTTIME      (dB)";
            if (na())
                columns += "  (events)   (events)";
            else if (ta())
                columns += " (minutes)  (minutes)";
            else if (!single)
                columns += "      (dB)   (dB)";
        }
        out(columns);
        const TESSAM_EventList &list = p_.flightEvents;
        for (int k = 1; k <= p_.cs.nPoints; ++k) {
            // A point without events is left out altogether, without even the blank line that
            // closes the block of the others.
            const int n = list.count[static_cast<size_t>(k)];
            if (n == 0)
                continue;
            double running = 0;
            for (int e = 1; e <= n; ++e) {
                TESSAM_EventList &l = p_.flightEvents;
                // The list's labels are reached by number: 1 is the profile, 2 the track type, 3
                // the track, 4 the power units and 5 the aircraft. The static list numbers its
                // labels differently, so the two loops cannot share these numbers.
                const TESSAM_FlightAircraft &air =
                    eventAircraft(p_.cs.flightAc, p_.cs.nFlightAircraft, l.label(k, e, 5),
                                  "Aircraft ID not found in flight aircraft ID list");
                const TESSAM_PoiFlightRowColumns &c = TESSAM_PoiFlightColumns;
                Line row;
                row.put(TESSAM_PoiLocation.ID.First, fixedWidth(p_.cs.points[static_cast<size_t>(k)].id, 10));
                row.putEnd(c.Rank, i("(I4)", e));
                row.put(c.AircraftName.Write.First, fixedWidth(air.name, 20))
                    .put(c.EngineName.Write.First, fixedWidth(air.engine, 20));
                row.put(c.ProfileID.Write.First, fixedWidth(l.label(k, e, 1), 10))
                    .put(c.TrackType.Write.First, l.label(k, e, 2).substr(0, 3));
                row.put(c.TrackID.Write.First, fixedWidth(l.label(k, e, 3), 10));
                row.putEnd(c.Power, f("(F9.2)", l.value(k, e, 1)))
                    .put(c.PowerUnits.Write.First, fixedWidth(l.label(k, e, 4), 10));
                row.putEnd(c.Speed, i("(I3)", l.value(k, e, 9)))
                    .putEnd(c.Altitude, i("(I5)", l.value(k, e, 2)));
                row.putEnd(c.SlantDistance, i("(I6)", l.value(k, e, 3)));
                // Value 8 is the event's contribution to the metric: a count, minutes or an
                // energy. Value 7, by contrast, is already a level in decibels and is printed
                // without conversion.
                const double v = l.value(k, e, 8);
                // The running total adds the contributions before any conversion, since decibels
                // cannot be added: two events of 1000 each print 30.0 as their level, with 30.0
                // and then 33.0 as the cumulative value.
                running += v;
                if (pa) {
                    row.put(132, f("(F8.3)", l.value(k, e, 6))).put(141, f("(F8.1)", l.value(k, e, 7)));
                    // Values 10 and 11 are the ones PACALC writes for open and closed windows.
                    // They are fractions, printed here as percentages.
                    row.put(150, f("(F8.4)", 100.0 * l.value(k, e, 10)))
                        .put(159, f("(F8.4)", 100.0 * l.value(k, e, 11)));
                } else {
                    row.putEnd(c.Daytime, f("(F8.3)", l.value(k, e, 4)))
                        .putEnd(c.Evening, f("(F8.3)", l.value(k, e, 5)));
                    row.putEnd(c.Nighttime, f("(F8.3)", l.value(k, e, 6)))
                        .putEnd(c.Extra, f("(F6.1)", l.value(k, e, 7)));
                    const TESSAM_PoiRankedValueFields values =
                        TESSAM_PoiFlightValueFields(TESSAM_PoiRankedLayoutOf(p_.run.metric));
                    // Counts keep three decimals, because the numbers of operations behind them
                    // may be fractions; minutes and levels keep one.
                    if (na())
                        row.putEnd(values.Level, f("(F8.3)", v))
                            .putEnd(values.Cumulative, f("(F8.3)", running));
                    else if (ta())
                        row.putEnd(values.Level, f("(F6.1)", v))
                            .putEnd(values.Cumulative, f("(F6.1)", running));
                    else if (!single)
                        row.putEnd(values.Level, f("(F6.1)", dB(v)))
                            .putEnd(values.Cumulative, f("(F6.1)", dB(running)));
                }
                out(row);
            }
            out(" ");
        }
    }

    // The counterpart of flightEvents for run-ups on pads, with the same rule that the list
    // arrives ranked. Its title takes the metric in DAILY mode and the maximum-level label
    // otherwise, and only ALM goes without the second level and the running total.
    void staticEvents() {
        const TESSAM_Run &r = p_.run;
        const std::string a = RJUST9(r.metric), s = RJUST9(r.maxLabel);
        out("");
        out(" " + (r.reportMode == "DAILY" ? a : s) + "-RANKED STATIC EVENTS");
        out("");
        out(std::string(104, ' ') + "HEAD" + std::string(27, ' ') + "SLANT ANGLE  " + std::string(9, '-') +
            "EVENTS" + std::string(11, '-') + "   DUR" +
            (alm() ? " " + s : " " + s + " " + a + std::string(5, ' ') + "CUMU"));
        std::string columns = " POINT ID   RANK AIRCRAFT NAME" + std::string(7, '-') + " ENGINE NAME" +
                              std::string(9, '-') +
                              " NOISE SUPPRESSION--- PROFILE ID PAD ID----  (deg) POWER---- "
                              "UNITS----- ENG   (ft) (deg)  DAYTIME  EVENING NIGHTTIME (sec)      (dB)";
        if (na())
            columns += "  (events)   (events)";
        else if (ta())
            columns += " (minutes)  (minutes)";
        else if (!alm())
            columns += "      (dB)     (dB)";
        out(columns);
        for (int k = 1; k <= p_.cs.nPoints; ++k) {
            TESSAM_EventList &l = p_.staticEvents;
            const int n = l.count[static_cast<size_t>(k)];
            if (n == 0)
                continue;
            double running = 0;
            for (int e = 1; e <= n; ++e) {
                // In the static list label 3 is the aircraft, label 1 the profile, label 2 the pad
                // and label 4 the power units.
                const TESSAM_StaticAircraft &air =
                    eventAircraft(p_.cs.staticAc, p_.cs.nStaticAircraft, l.label(k, e, 3),
                                  "Aircraft ID not found in static aircraft ID list");
                // Value 11 is the contribution to the metric, an energy unless the metric counts
                // events or minutes. Value 10, printed in the single dB column below, is already
                // in decibels.
                const double v = l.value(k, e, 11);
                running = alm() ? std::max(running, v) : running + v;
                const TESSAM_PoiStaticRowColumns &c = TESSAM_PoiStaticColumns;
                const TESSAM_PoiRankedValueFields values =
                    TESSAM_PoiStaticValueFields(TESSAM_PoiRankedLayoutOf(p_.run.metric));
                Line row;
                row.put(TESSAM_PoiLocation.ID.First, fixedWidth(p_.cs.points[static_cast<size_t>(k)].id, 10))
                    .putEnd(c.Rank, i("(I2)", e));
                row.put(c.AircraftName.Write.First, fixedWidth(air.name, 20))
                    .put(c.EngineName.Write.First, fixedWidth(air.engine, 20));
                row.put(c.NoiseSuppression.Write.First, fixedWidth(air.suppressor, 20));
                row.put(c.ProfileID.Write.First, fixedWidth(l.label(k, e, 1), 10))
                    .put(c.PadID.Write.First, fixedWidth(l.label(k, e, 2), 10));
                row.putEnd(c.Heading, f("(F6.2)", l.value(k, e, 2)))
                    .putEnd(c.Power, f("(F9.2)", l.value(k, e, 1)));
                row.put(c.PowerUnits.Write.First, fixedWidth(l.label(k, e, 4), 10))
                    .putEnd(c.Engines, i("(I2)", l.value(k, e, 5)));
                row.putEnd(c.SlantDistance, i("(I6)", l.value(k, e, 3)))
                    .putEnd(c.Angle, i("(I4)", l.value(k, e, 4)));
                row.putEnd(c.Daytime, f("(F8.3)", l.value(k, e, 6)))
                    .putEnd(c.Evening, f("(F8.3)", l.value(k, e, 7)));
                row.putEnd(c.Nighttime, f("(F8.3)", l.value(k, e, 8)))
                    .putEnd(c.Duration, i("(I5)", l.value(k, e, 9)));
                row.putEnd(c.Extra, f("(F6.1)", l.value(k, e, 10)));
                if (na())
                    row.putEnd(values.Level, f("(F8.3)", v)).putEnd(values.Cumulative, f("(F8.3)", running));
                else if (ta())
                    row.putEnd(values.Level, f("(F6.1)", v)).putEnd(values.Cumulative, f("(F6.1)", running));
                else if (!alm())
                    row.putEnd(values.Level, f("(F6.1)", dB(v)))
                        .putEnd(values.Cumulative, f("(F6.1)", dB(running)));
                out(row);
            }
            out(" ");
        }
    }

    TESSAM_Program &p_;
    const int *start_;
    std::string path_;
};

} // namespace

// Moves a text to the right end of nine columns so that it stands over right-aligned numbers:
// "DNL" becomes six blanks and "DNL".
std::string RJUST9(const std::string &text9) {
    // The fixed width comes first because the subtraction below is unsigned: a last letter beyond
    // index 8 would make the count of blanks wrap round to a huge number.
    const std::string t = fixedWidth(text9, 9);
    const size_t last = t.find_last_not_of(' ');
    // A blank text has no last letter, and without this case npos would go into the subtraction.
    if (last == std::string::npos)
        return std::string(9, ' ');
    return std::string(8 - last, ' ') + t.substr(0, last + 1);
}

double TESSAM_NoAwakening(double level) {
    return 1.0 - 1.0 / (1.0 + std::exp(6.8884 - 0.04444 * level));
}

// Works out each point's chance of at least one awakening, for open and for closed windows. It
// reads the outdoor level (value 7) and the night count (value 6) of each flight event and writes
// the event's own probability back into the list as value 10 or 11. The point totals are cleared
// first, so a second call starts afresh and does not build on the first.
void PACALC(TESSAM_Program &p) {
    p.paOpen.fill(0);
    p.paClosed.fill(0);
    p.loudOpen.fill(false);
    p.loudClosed.fill(false);
    TESSAM_EventList &list = p.flightEvents;
    for (int window = 0; window < 2; ++window) {
        for (int k = 1; k <= p.cs.nPoints; ++k) {
            const TESSAM_Point &pt = p.cs.points[static_cast<size_t>(k)];
            const double reduction = window == 0 ? pt.nrOpen : pt.nrClosed;
            double product = 1.0;
            for (int e = 1; e <= list.count[static_cast<size_t>(k)]; ++e) {
                // The building's reduction turns the outdoor level into an indoor one, so the same
                // event may count with open windows and not with closed ones: 70 dB less 15 is 55
                // and counts, less 25 is 45 and does not.
                const double level = list.value(k, e, 7) - reduction;
                // Set before the test below, so that an event too quiet to count shows 0 and not a
                // value left from before.
                list.value(k, e, 10 + window) = 0;
                // An event below 50 dB indoors adds no factor to the product; one of exactly 50
                // does.
                if (level < 50.0)
                    continue;
                if (level >= 100.0)
                    (window == 0 ? p.loudOpen : p.loudClosed)[static_cast<size_t>(k)] = true;
                // Sleeping through all of an event's repeats is the chance for one raised to their
                // number, here the night count times 7/9. Nine events at 100 dB give 0.920 to the
                // power 7, about 0.56, and so a probability of awakening of about 0.44. With no
                // night events the power is 0, r is 1 and the event adds nothing.
                const double r = std::pow(TESSAM_NoAwakening(level), 7.0 * list.value(k, e, 6) / 9.0);
                list.value(k, e, 10 + window) = 1.0 - r;
                // The chances of not waking are multiplied, as for independent events, and the
                // complement is taken once after the loop. Factors of 0.9 and 0.8 give 0.72 and so
                // 0.28 for the point, not the 0.30 that adding 0.1 and 0.2 would give. A point
                // where no event counts keeps the product 1 and gets 0.
                product *= r;
            }
            (window == 0 ? p.paOpen : p.paClosed)[static_cast<size_t>(k)] = 1.0 - product;
        }
    }
}

// The Report lives only for this call, so start need not stay valid afterwards. The event lists
// must be complete and ranked by now; a failure to create the file or an unknown aircraft leaves
// through the exception that ERRMSG throws.
void POIOUT(TESSAM_Program &p, const int start[6]) {
    Report(p, start).write();
}

} // namespace tessam
