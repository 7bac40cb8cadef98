/*
 * Formats results that are already computed into line-printer pages; apart from the band levels it
 * asks Zephal10_SettingSpectra for, it calculates only layout. The summary shows which datasets
 * each result was built from, the cover adds a spectrum page per needed dataset, and the setting
 * pages give band levels, metrics and a chart for each of the two propagation paths. Datasets must
 * already be chosen and results interpolated, because the needed flags, the status and the
 * possibly limited power setting are printed as found. Pages begin with a form feed, and the text
 * goes to the report in reading order.
 */
#include "Zephal10_Listing.h"

#include "Zephal10_Deck.h"
#include "Zephal10_Noise.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Datasets are cited by the four characters of their name from the seventh on, so "ABCDEF0012"
// appears as 0012. An index of 0 or less means no dataset and gives four blanks that keep the
// columns in place. The name must have at least six characters, since substr throws beyond the end
// of a string.
std::string ref4(const Zephal10_Aircraft &a, int k) {
    if (k <= 0)
        return "    ";
    return Zephal_A(a.ds[k].name.substr(6), 4);
}

// The count must not be negative, because the cast would turn it into a huge length.
std::string stars(int n) {
    return std::string(static_cast<size_t>(n), '*');
}

std::string version() {
    return std::string("ZEPHAL 10.") + Zephal10_VersionDigit;
}

// A line of a report table: the frame's "(" in column 11 and ")" in column 118.
std::string framed(const std::string &text) {
    return Zephal_X(10) + "(" + Zephal_A(text, 106) + ")";
}

// The page of a table is named by the table's letter and the number of the dataset or power
// setting it shows ("I-3").
void pageHeader(const Zephal10_Header &h, const Zephal10_Group &g, const std::string &ops,
                const std::string &title, const std::string &ident, char letter, int number,
                Zephal_Report &report) {
    // The form feed starts the new page, so this has to be the first output of a page.
    report.Line("\f" + Zephal_X(114) + version());
    report.Line(Zephal_X(114) + "A/C CODE: " + g.code);
    report.Line(Zephal_X(114) + "OPS CODE: " + ops);
    report.Line(Zephal_X(114) + "PROFILE VER: " + std::string(1, g.version));
    report.Line(Zephal_X(114) + "DATE: " + h.date);
    report.Line(Zephal_X(114) + "PAGE  " + std::string(1, letter) + "-" + std::to_string(number));
    // The frame holds 106 characters. The labels, the title of 59 and the identification of 10 use
    // 99 with the blank after them, which leaves 7 for the date code.
    report.Line(framed(" TABLE:   " + Zephal_A(title, 59) + "IDENTIFICATION:    " + Zephal_A(ident, 10) +
                       " " + Zephal_DateCode(h.date)));
}

// The identification of a power setting's pages.
void settingNotes(const Zephal10_Group &g, const Zephal10_Result &r, const std::string &id,
                  Zephal_Report &report) {
    // The power setting printed here is the one in the result. When Zephal10_Interpolate has
    // limited it, that is the reduced value and not the requested one, and status 1 adds the note
    // that says so.
    report.Line(Zephal_X(10) + "    IDENT: 10." + Zephal10_VersionDigit + " " + id);
    report.Line(Zephal_X(10) + "    DELTA N  =" + Zephal_F(g.deln, 6, 2) + " DB");
    report.Line(Zephal_X(10) + "    AIRSPEED =" + Zephal_I(Zephal_Round(r.airspeed), 5) + " KNOTS");
    report.Line(Zephal_X(10) + "    TEMP =" + Zephal_I(g.temperature, 4) +
                " F    REL HUMID =" + Zephal_I(g.humidity, 4) + " %");
    report.Line(Zephal_X(10) + "    POWER SETTING =" + Zephal_F(r.ps, 9, 2) + " " + g.units);
    if (r.status == 1)
        report.Line(Zephal_X(10) + "NOTE: POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
}

// Indexed by the path number, in the same order as kTables and the tables of a result.
const char *const kPathNames[2] = {"AIR-TO-GROUND PROPAGATION", "GROUND-TO-GROUND PROPAGATION"};

// Letters of a power setting's tables per path: the single-event chart, the two band-level pages
// and the table of the metrics.
struct PathTables {
    char chart, levels[2], metrics;
};
// The cover page lists these letters as literal text, so a change here has to be made there as
// well.
constexpr PathTables kTables[2] = {{'H', {'I', 'J'}, 'K'}, {'L', {'M', 'N'}, 'O'}};

// The two band-level pages start at distances 1 and 12, so together they reach distance 22 at
// most.
constexpr int kDistancesPerPage = 11;

// The band levels of one path at eleven standard distances from the first given: a row per band
// in use, each level an integer marked "<" where its band determines the tone correction.
void bandLevelPage(const Zephal10_Spectra &s, int path, int firstBand, int first, Zephal_Report &report) {
    // The page ends at the last standard distance when fewer than eleven remain. The heading is
    // centred over the columns in use: eleven columns of 9 make 99, and the 23 characters of the
    // heading get (99 - 23) / 2 = 38 blanks before them.
    const auto &nominal = Zephal_NominalDistances();
    const int last = std::min(first + kDistancesPerPage - 1, Zephal_NumDistances);
    const std::string heading = "SLANT DISTANCE (FEET) *";
    const int width = (last - first + 1) * 9;
    report.Line(framed(" FREQ" + Zephal_X((width - static_cast<int>(heading.size())) / 2) + heading));
    // The opening label is 5 wide and each distance takes 7 + 2 = 9 characters. The rows below
    // match this with 4 + 1 for the band number and 4 + 3 + 1 + 1 for a level, its mark and a
    // blank.
    std::string distances = " BAND";
    for (int d = first; d <= last; ++d)
        distances += Zephal_I(nominal[d], 7) + Zephal_X(2);
    report.Line(framed(distances));
    report.Line(framed("  NO."));
    for (int n = firstBand; n <= Zephal_NumBands; ++n) {
        std::string row = Zephal_I(n, 4) + " ";
        for (int d = first; d <= last; ++d)
            row += Zephal_X(4) + Zephal_I(Zephal_Round(s.levels[path][d][n]), 3) +
                   (s.toneBand[path][d] == n ? "<" : " ") + " ";
        report.Line(framed(row));
        // An empty framed line follows bands 15, 20, 25 and so on, to split the rows into groups
        // of five.
        if (n >= 15 && n % 5 == 0)
            report.Line(framed(""));
    }
    report.Line(Zephal_X(10) + "* EXTRAPOLATED FROM MEAN VALUES FOR LEVEL FLIGHTS.");
    report.Line(Zephal_X(10) + "< BAND WHICH DETERMINES THE TONE CORRECTION (C). ");
}

// Line-printer chart of the seven metrics against slant distance: one row per decibel, one
// plot column per standard distance, a legend beside the top rows.
void singleEventChart(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Result &r, int path,
                      const std::string &id, char letter, int number, Zephal_Report &report) {
    // The order of the marks is also their priority. Where several metrics round to the same
    // decibel at one distance, the first in this list takes the cell, so P hides the others. The
    // same order is used for the legend.
    static const struct {
        int metric;
        char symbol;
        const char *legend;
    } kMarks[7] = {{Zephal10_PNLT, 'P', "= PNLT"}, {Zephal10_PNL, '*', "= PNL"},
                   {Zephal10_ALT, '+', "= ALT"},   {Zephal10_AL, 'A', "= AL"},
                   {Zephal10_EPNL, 'E', "= EPNL"}, {Zephal10_SELT, 'T', "= SELT"},
                   {Zephal10_SEL, 'S', "= SEL"}};
    constexpr int kColumnsPerDistance = 4;
    const Zephal10_Table &t = r.table[path];
    // The limits start crossed over, so top stays below bottom when no value qualifies. Entries
    // without data and negative ones are passed over; the latter include the -1 that civil results
    // hold for metrics they lack.
    float top = -1.0e30f, bottom = 1.0e30f;
    for (const auto &m : kMarks)
        for (int d = 1; d <= Zephal_NumDistances; ++d) {
            const float v = t[m.metric][d];
            if (v < Zephal_NoDataLimit && v >= 0.0f)
                top = std::max(top, v), bottom = std::min(bottom, v);
        }
    // Leaving before the page header is written means that an empty chart does not produce a page.
    if (top < bottom)
        return;
    // The scale runs between multiples of ten and its top lies above the highest value: a top that
    // rounds to 98 gives 100, and one of 100 gives 110. A bottom of 43 gives 40. The range is held
    // to 120 dB, or 121 rows, and levels below that are not drawn.
    const long hi = 10 * (Zephal_Round(top) / 10 + 1);
    const long lo = std::max(hi - 120, 10 * (Zephal_Round(bottom) / 10));
    pageHeader(h, g, r.opc, std::string("SINGLE EVENT MEASURES, ") + kPathNames[path], id, letter, number,
               report);
    report.Line(Zephal_X(10) + "NOISE LEVEL IN DB");
    int row = 0;
    for (long level = hi; level >= lo; --level, ++row) {
        std::string plot(static_cast<size_t>(Zephal_NumDistances * kColumnsPerDistance), ' ');
        for (const auto &m : kMarks)
            for (int d = 1; d <= Zephal_NumDistances; ++d) {
                const float v = t[m.metric][d];
                // The same filter as in the search for the limits, so that a value left out of the
                // scale is not plotted either.
                if (v < Zephal_NoDataLimit && v >= 0.0f && Zephal_Round(v) == level) {
                    // The symbol stands in the second of the four columns of its distance:
                    // distance 1 uses plot column 1 and distance 2 uses column 5.
                    char &cell = plot[static_cast<size_t>((d - 1) * kColumnsPerDistance + 1)];
                    if (cell == ' ')
                        cell = m.symbol;
                }
            }
        // Rows are labelled at multiples of ten; the others get five blanks to keep the frame
        // aligned.
        const std::string label = level % 10 == 0 ? Zephal_I(level, 5) : Zephal_X(5);
        // The seven legend entries find room on every chart: lo is at most the multiple of ten
        // below the highest value and hi lies ten above that, so there are at least eleven rows.
        const std::string side =
            row < 7 ? std::string("  ") + kMarks[row].symbol + " " + kMarks[row].legend : std::string();
        report.Line(Zephal_X(10) + label + " (" + plot + ")" + side);
    }
    // The 17 blanks equal the 10 of the margin, the 5 of the label and the 2 of the opening frame,
    // so the axis starts at the first plot column.
    std::string axis = Zephal_X(17);
    const auto &nominal = Zephal_NominalDistances();
    // Every third distance is labelled. A label of 6 and the 6 blanks after it fill the 12 columns
    // that three distances occupy.
    for (int d = 1; d <= Zephal_NumDistances; d += 3)
        axis += Zephal_I(nominal[d], 6) + Zephal_X(3 * kColumnsPerDistance - 6);
    report.Line(axis);
    report.Line(Zephal_X(40) + "SLANT DISTANCE IN FEET");
    settingNotes(g, r, id, report);
}

} // namespace

// Lists the input datasets whether needed or not, then one line per result with the datasets it
// was derived from. It reads the results after interpolation, so a limited power setting appears
// with its reduced value and the mark "<".
void Zephal10_WriteSummary(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Aircraft &a,
                           const Zephal10_GroupResults &res, Zephal_Report &report) {
    report.Line("\fSUMMARY OF I/O FOR AIRCRAFT: " + Zephal_A(a.name, 20));
    report.Line("");
    report.Line(" PROGRAM:  " + version());
    report.Line(" AIRCRAFT CODE: " + g.code);
    report.Line(" PROFILE VERSION CODE: " + std::string(1, g.version));
    report.Line(" DATE: " + h.date);
    report.Line(" DELTA N (OR DELN)=" + Zephal_F(g.deln, 6, 2) + " DB");
    report.Line("");
    report.Line("");
    report.Line(stars(35) + " INPUT DATA " + stars(35));
    report.Line("  DATASET           POWER              AIRSPEED POWER DESCRIPTION     DATE OF");
    report.Line("    NAME     OPC       SETTING           KNOTS                        NORM. RUN");
    for (int k = 1; k <= a.nds; ++k) {
        const Zephal10_Dataset &ds = a.ds[k];
        report.Line(" F" + Zephal_A(ds.name, 10) + " " + Zephal_A(ds.opc, 2) + " " + Zephal_F(ds.rps, 9, 2) +
                    " " + Zephal_A(ds.units, 10) + " " + Zephal_I(ds.vref, 4) + "    " +
                    Zephal_A(ds.powerDesc, 20) + "  " + Zephal_A(a.date, 11));
    }
    report.Line("");
    report.Line("");
    report.Line(stars(34) + " OUTPUT DATA " + stars(35));
    report.Line(std::string(" IS PROFILE DATA WRITTEN ON FILE *UNIT 3*?--") + (h.writeDeck ? "YES" : "NO "));
    // The 5.00 is a literal, separate from the limitDb of the grid that Zephal10_Interpolate
    // applies; changing one does not change the other.
    report.Line(" MAXIMUM PERMITTED PROFILE DATA EXTRAPOLATION IS:" + Zephal_F(5.0, 5, 2) + " DB");
    report.Line(" ENGINE TYPE FOR ALL PROFILE DATA: " + Zephal_A(a.engine, 20));
    report.Line(" METEOROLOGY:  TEMP      =" + Zephal_I(g.temperature, 6) +
                " F    REL HUMID =" + Zephal_I(g.humidity, 6) + " %");
    if (g.civil)
        report.Line(" * INTEGRATED NOISE MEASURES TAKEN FROM THE FAA INM DATABASE.");
    report.Line("");
    report.Line(
        "  PROFILE    POWER                      AIRSPEED  POWER DESCRIPTION     NORMALIZED DATASETS");
    report.Line("    ID       OPC       SETTING           KNOTS                        REFERENCE  SLOPE PTS");
    bool anyLimited = false, anyFailed = false;
    for (int i = 1; i <= res.count; ++i) {
        const Zephal10_Result &r = res.r[i];
        const char mark = r.status == 1 ? '<' : (r.status < 0 ? '>' : ' ');
        anyLimited = anyLimited || r.status == 1;
        anyFailed = anyFailed || r.status < 0;
        // The sign of e tells Zephal10_Interpolate whether to apply the limit; here only the
        // dataset number matters. A failed result names no anchor, and its reference column stays
        // blank.
        const int anchor = r.status < 0 ? 0 : std::abs(r.e);
        // The anchor goes under the reference heading and is left out of the slope columns, so it
        // is named once. With c = 2, d = 3 and e = -3 the columns read 3, 2 and blank; with a
        // parallel dataset 5 as anchor they read 5, 2 and 3.
        report.Line(" " + Zephal_A(Zephal10_ProfileId(g, i), 9) + "  " + Zephal_A(r.opc, 2) + " " +
                    std::string(1, mark) + Zephal_F(r.ps, 9, 2) + " " + Zephal_A(g.units, 10) + " " +
                    Zephal_I(Zephal_Round(r.airspeed), 4) + "    " + Zephal_A(r.powerDesc, 20) + "  " +
                    ref4(a, anchor) + "  " + ref4(a, r.c == anchor ? 0 : r.c) + " " +
                    ref4(a, r.d == anchor ? 0 : r.d));
        // A second line appears for results that still use the parallel scheme. It names the
        // parallel dataset, the variable pair around it and the further variable dataset, if there
        // is one.
        if (r.p > 0 || r.g > 0)
            report.Line(Zephal_X(83) + ref4(a, r.p) + "  " + ref4(a, r.cp) + " " + ref4(a, r.dp) + " " +
                        ref4(a, r.g));
    }
    report.Line("");
    report.Line("");
    report.Line(stars(30) + " GENERAL INFORMATION " + stars(31));
    report.Line(" OPC --- OPERATION POWER CODE.");
    report.Line(" THE ENGINE TYPE GIVEN ABOVE IS TAKEN FROM THE LAST REFERENCE FILE DATASET;");
    report.Line(" IT IS ASSUMED TO BE THE SAME FOR ALL DATASETS.");
    report.Line("");
    // The two footnotes explain the marks ">" and "<" and are printed only when a line above
    // carries them.
    if (anyFailed)
        report.Line(" > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES.");
    if (anyLimited)
        report.Line(" < POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
}

// Writes the title page and then a spectrum page for each dataset marked as needed, so
// Zephal10_ChooseReference must have run for all settings of the group.
void Zephal10_WriteCover(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Aircraft &a,
                         Zephal_Report &report) {
    const std::string border = "  XX ";
    const auto centred = [&](const std::string &text) {
        // The subtraction is unsigned and wraps for a text longer than 110. The cast made before
        // the division turns that into a negative number, which max replaces by 0. A text of 4
        // characters gets 53 blanks.
        const int pad = std::max(0, static_cast<int>(110 - text.size()) / 2);
        report.Line(border + Zephal_A(Zephal_X(pad) + text, 110) + " XX");
    };
    report.Line("\f" + border + std::string(110, '-') + " XX");
    for (int i = 0; i < 3; ++i)
        centred(a.name + "  AIRCRAFT");
    centred("");
    centred("NOISE PRODUCED ON THE GROUND BY");
    centred(a.name + " AIRCRAFT ");
    centred("DURING FLIGHT OPERATIONS");
    centred("FLYOVER MEASUREMENTS");
    centred("");
    centred("AIRCRAFT CODE: " + g.code);
    centred("PROFILE VERSION: " + std::string(1, g.version));
    centred("COMPUTER PROGRAM " + version());
    centred("");
    centred("PAGE");
    centred("NOISE LEVELS AS A FUNCTION OF SLANT DISTANCE FROM AIRCRAFT");
    centred("AIR-TO-GROUND PROPAGATION");
    centred("SINGLE EVENT MEASURES ............................ H");
    centred("SOUND PRESSURE LEVEL SPECTRA ..................... I,J,K");
    centred("GROUND-TO-GROUND PROPAGATION");
    centred("SINGLE EVENT MEASURES ............................ L");
    centred("SOUND PRESSURE LEVEL SPECTRA ..................... M,N,O");
    centred("NORMALIZED SPL SPECTRUM .......................... G");
    centred("");
    centred(h.date);
    centred("S O N D R E L   N O I S E   L A B O R A T O R Y");
    centred("A I R F I E L D   N O I S E   S E C T I O N");
    report.Line(border + std::string(110, '-') + " XX");

    for (int k = 1; k <= a.nds; ++k) {
        const Zephal10_Dataset &ds = a.ds[k];
        if (!ds.needed)
            continue;
        // Pages are numbered by dataset index, so numbers can be skipped: with datasets 1 and 3
        // needed the pages are G-1 and G-3.
        pageHeader(h, g, std::string(1, ds.prefix) + ds.opc, "NORMALIZED 1/3 OCTAVE BAND SPECTRUM", ds.name,
                   'G', k, report);
        report.Line(framed(" FREQUENCY IN HZ    MEAN VALUE OF NORMALIZED 1/3 OB SPL IN DB"));
        for (int n = a.firstBand; n <= Zephal_NumBands; ++n) {
            std::string plot(75, ' ');
            // The 75 plot columns stand for 50 to 124 dB, so a level of 98 falls in column 48. A
            // level outside that range gets no star, but its number is still printed at the end of
            // the row.
            const long col = Zephal_Round(ds.spl[n]) - 50;
            if (col >= 0 && col < 75)
                plot[static_cast<size_t>(col)] = '*';
            // The frequency is computed from the band number and not taken from a list of nominal
            // values: band 21 gives 10^3 = 1000 Hz, and band 20 gives 794 where the customary name
            // is 800.
            const float f = std::pow(10.0f, static_cast<float>(n + 9) / 10.0f);
            report.Line(
                framed(Zephal_I(Zephal_Round(f), 8) + "  (" + plot + ")" + Zephal_F(ds.spl[n], 7, 1)));
        }
        report.Line(Zephal_X(12) + Zephal_A(a.name, 20) + "  " + Zephal_A(ds.powerDesc, 20) +
                    Zephal_F(ds.rps, 9, 2) + " " + ds.units);
        // The 59 F here and the 70 % on the next line are fixed text. They do not follow the
        // weather of the group, which the setting pages print.
        report.Line(Zephal_X(12) + "AIRSPEED = " + Zephal_I(ds.vref, 4) +
                    " KNOTS   TEMP =  59 F    PNLT =" + Zephal_F(ds.pnlt, 6, 1) + " PNDB");
        report.Line(Zephal_X(12) + "SLANT DISTANCE =" + Zephal_I(ds.dref, 6) +
                    " FEET   REL HUMID =  70 %   PNL  =" + Zephal_F(ds.pnl, 6, 1) + " PNDB");
        report.Line(Zephal_X(64) + "ALT  =" + Zephal_F(ds.alt, 6, 1) + " DBA");
        report.Line(Zephal_X(64) + "C    =" + Zephal_F(ds.c, 6, 1) + " DB");
        report.Line(Zephal_X(12) + "DATA FROM " + a.source + " JOB COMPUTED ON " + a.date +
                    "  EPNL =" + Zephal_F(ds.epnl, 6, 1) + " EPNDB");
        report.Line(Zephal_X(12) + "ENGINE TYPE: " + Zephal_A(a.engine, 20) + Zephal_X(19) +
                    "SEL  =" + Zephal_F(ds.sel, 6, 1) + " DB");
        report.Line(Zephal_X(12) + "DRAG CONFIGURATION: " + Zephal_A(ds.drag, 25) + Zephal_X(7) +
                    "SELT =" + Zephal_F(ds.selt, 6, 1) + " DB");
        report.Line(Zephal_X(64) + "THETA=" + Zephal_F(ds.theta, 6, 1) + " DEG");
        report.Line(Zephal_X(12) + "NO. OF RECORDS =" + Zephal_I(ds.nrec, 4) + "   IDENT: 10." +
                    Zephal10_VersionDigit + " " + ds.name + Zephal_X(9) + "AL   =" + Zephal_F(ds.al, 6, 1) +
                    " DBA");
    }
}

// Works through both paths in the order band levels, metrics, chart. The tables come from the
// result, while the band levels are derived again from the datasets, so the aircraft must still
// hold the levels that Zephal10_ComputeTables filled.
void Zephal10_WriteSettingPages(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Aircraft &a,
                                int i, const Zephal10_Result &r, Zephal_Report &report) {
    const auto &nominal = Zephal_NominalDistances();
    const std::string id = Zephal10_ProfileId(g, i);
    // The civil special-case data carry no spectra: their pages hold the metrics only.
    std::unique_ptr<Zephal10_Spectra> spectra;
    // The pointer stays null for civil data, and the loop over the two halves uses it as its
    // condition, so those pages drop out without a separate branch.
    if (!g.civil) {
        spectra = std::make_unique<Zephal10_Spectra>();
        Zephal10_SettingSpectra(g, a, r, *spectra);
    }
    for (int path = 0; path < 2; ++path) {
        const Zephal10_Table &t = r.table[path];
        const PathTables &letters = kTables[path];
        const std::string title = std::string("SOUND PRESSURE LEVEL SPECTRA, ") + kPathNames[path];
        for (int half = 0; spectra && half < 2; ++half) {
            pageHeader(h, g, r.opc, title, id, letters.levels[half], i, report);
            bandLevelPage(*spectra, path, a.firstBand, 1 + half * kDistancesPerPage, report);
            if (r.status == 1)
                report.Line(Zephal_X(10) + "NOTE: POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
        }
        pageHeader(h, g, r.opc, title, id, letters.metrics, i, report);
        // Column headings right-aligned over their values; "**" marks the smoothed tone terms of
        // the ground-to-ground path.
        const std::string tone = path == 1 ? "**" : "";
        // The text must not be longer than the width, or the blank count turns negative. The
        // longest heading used here has 7 characters in a field of 8.
        const auto over = [](const std::string &text, int width) {
            return Zephal_X(width - static_cast<int>(text.size())) + text;
        };
        report.Line(framed(Zephal_A(" SLANT DISTANCE", 17) + over("AL", 8) + over("ALT" + tone, 8) +
                           over("PNL", 8) + over("PNLT" + tone, 8) + over("SEL", 8) + over("SELT" + tone, 8) +
                           over("EPNL" + tone, 8)));
        report.Line(framed(Zephal_A("     (FEET)", 17) + over("(DBA)", 8) + over("(DBA)", 8) +
                           over("(PNDB)", 8) + over("(PNDB)", 8) + over("(DB)", 8) + over("(DB)", 8) +
                           over("(EPNDB)", 8)));
        // Each row starts with 12 + 5 = 17 characters and continues in fields of 8, the same
        // widths as the two heading lines.
        for (int d = 1; d <= Zephal_NumDistances; ++d)
            report.Line(framed(Zephal_I(nominal[d], 12) + Zephal_X(5) + Zephal_F(t[Zephal10_AL][d], 8, 1) +
                               Zephal_F(t[Zephal10_ALT][d], 8, 1) + Zephal_F(t[Zephal10_PNL][d], 8, 1) +
                               Zephal_F(t[Zephal10_PNLT][d], 8, 1) + Zephal_F(t[Zephal10_SEL][d], 8, 1) +
                               Zephal_F(t[Zephal10_SELT][d], 8, 1) + Zephal_F(t[Zephal10_EPNL][d], 8, 1)));
        report.Line(Zephal_X(10) + "* EXTRAPOLATED FROM MEAN VALUES FOR LEVEL FLIGHTS.");
        if (path == 1)
            report.Line(Zephal_X(10) + "** BASED ON SMOOTHED TONE CORRECTION FUNCTION.");
        settingNotes(g, r, id, report);
        // The chart is written after the metrics although its letter, H or L, comes before theirs.
        singleEventChart(h, g, r, path, id, letters.chart, i, report);
    }
}
