/*
 * Prints the listing of a run-up job: title page, input and output summary, spectrum pages, result
 * tables and the angle plot. The tables and plots share PAGEHD, which draws the boxed heading and
 * picks its texts by page kind, while the title and summary pages lay out their own. Positions
 * count the entries of the pairs, and pairs.order turns a position into the index of its power
 * setting. Pages open with a form feed, except the title page when it is the first of the job.
 */
#include "Zephal11_Listing.h"

#include "Zephal11_Deck.h"
#include "ZephalShared_Format.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const kOrganisation = "SONDREL NOISE LABORATORY, AIRFIELD NOISE SECTION";
const char *const kAbbreviation = "SNL";
// Indexed by band number from 1, so entry 0 is only a filler: band 1 is 10 Hz, band 11 is 100 Hz
// and band 21 is 1000 Hz.
const char *const kNominalFrequency[Zephal_NumBands + 1] = {
    "",     "10",   "12.5", "16",   "20",   "25",   "31.5", "40",   "50",   "63",   "80",
    "100",  "125",  "160",  "200",  "250",  "315",  "400",  "500",  "630",  "800",  "1000",
    "1250", "1600", "2000", "2500", "3150", "4000", "5000", "6300", "8000", "10000"};

std::string starred(const std::string &title) {
    return Zephal_X(10) + std::string(30, '*') + title + std::string(30, '*');
}

// The number is held between 1 and 16 and filled to two columns, so letter C with page 3 gives
// "PAGE C3 " and with page 20 gives "PAGE C16".
std::string pageLabel(char letter, int page) {
    std::string n = std::to_string(std::clamp(page, 1, 16));
    n.resize(2, ' ');
    return std::string("PAGE ") + letter + n;
}

// PAGEHD: kind 1 spectra (110 wide, indent 12), 2..5 result tables, 6 angle plot (124 wide,
// indent 5).
void PAGEHD(int kind, const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a, int k,
            int pos, const Zephal11_Pairs *pairs, int attenuationCase, int page, Zephal_Report &report) {
    // Titles and letters are indexed by kind, with entry 0 as a filler, so kind must lie between 1
    // and 6. Kind 1 describes dataset k and does not touch pos or pairs; the other kinds describe
    // the setting at pos, ignore k and need pairs to be set.
    static const char *const kTitles[7] = {"",
                                           "NORMALIZED SOUND PRESSURE LEVEL (DB)",
                                           "PERCEIVED NOISE LEVEL (PNDB)",
                                           "TONE-CORRECTED, PERCEIVED NOISE LEVEL (PNDB)",
                                           "A-WEIGHTED OVERALL SOUND LEVEL (    DBA)",
                                           "TONE-CORRECTED, A-WEIGHTED OVERALL SOUND LEVEL (    DBA)",
                                           "NOISE LEVEL AS A FUNCTION OF ANGLE AROUND SOURCE"};
    static const char kLetters[7] = {' ', 'C', 'D', 'E', 'F', 'G', 'J'};
    // The width counts the characters between the parentheses. Table rows printed under the
    // heading must fill the same width, or the right edge of the box breaks: a result row has 7 +
    // 2 + 19 * 6 + 1 = 124.
    const int width = kind == 1 ? 110 : 124;
    const std::string indent = Zephal_X(kind == 1 ? 12 : 5);
    const auto boxed = [&](const std::string &text) {
        report.Line(indent + "(" + Zephal_A(text, width) + ")");
    };
    const std::string rule = indent + "(" + std::string(static_cast<size_t>(width), '-') + ")";
    // Spectrum pages name the aircraft and engine from their own dataset; the other kinds take
    // dataset 1 for the whole aircraft.
    const Zephal11_Dataset &d1 = a.ds[kind == 1 ? k : 1];
    std::string ident, desc, setting, opc;
    // A spectrum page prints these values whatever weather the profile has; the other kinds
    // replace them with the profile's below. Delta N comes from the profile for both.
    int temp = 59, hum = 70;
    float press = 29.92f, deln = p.deln;
    if (kind == 1) {
        ident = a.ds[k].name;
        desc = a.ds[k].powerDesc;
        setting = Zephal_F(a.ds[k].value[0], 9, 2) + " " + a.ds[k].units[0];
        opc = a.ds[k].opc;
    } else {
        const int i = pairs->order[pos];
        ident = p.s[i].id;
        desc = Zephal11_PowerDescription(a, *pairs, pos);
        setting = Zephal_F(p.s[i].value, 9, 2) + " " + p.units;
        // Gives the index of the only dataset in use, or 0 when there are two or none: 3 and 0
        // give 3, 0 and 5 give 5, 3 and 5 give 0. With 0 the operation code is left blank, as no
        // single dataset stands for the setting.
        const int single =
            pairs->second[pos] == 0 ? pairs->first[pos] : (pairs->first[pos] == 0 ? pairs->second[pos] : 0);
        opc = single > 0 ? a.ds[single].opc : "  ";
        temp = p.temperature, hum = p.humidity, press = p.pressure;
    }
    report.Line("\f" + rule);
    boxed(" " + Zephal_A(kTitles[kind], 70) + "IDENTIFICATION: " + ident);
    const char *caseText = kind == 1 ? "1/3 OCTAVE BAND"
                                     : (attenuationCase == 1 ? "WITH EXCESS SOUND ATTENUATION"
                                                             : "WITHOUT EXCESS SOUND ATTENUATION");
    boxed(" " + Zephal_A(caseText, 70) + "ZEPHAL 11." + std::to_string(Zephal11_VersionDigit));
    // Kinds 1 and 6 hold for one distance, so they name it in place of the line about angle and
    // distance.
    if (kind >= 2 && kind <= 5)
        boxed(" AS A FUNCTION OF ANGLE AND DISTANCE FROM SOURCE");
    else
        boxed(" DISTANCE =" + Zephal_I(250, 6) + " FEET");
    report.Line(rule);
    boxed(" NOISE SOURCE/SUBJECT: " + Zephal_A(d1.aircraftName, 20) + " " + d1.engine);
    boxed(" OPERATION: " + Zephal_A(desc, 20) + " " + setting);
    boxed(" METEOROLOGY: TEMP      =" + Zephal_I(temp, 6) + " F   BAR PRESS =" + Zephal_F(press, 6, 2) +
          " IN HG   REL HUMID =" + Zephal_I(hum, 6) + " %");
    boxed(" AIRCRAFT CODE " + p.code + "   OPERATION CODE " + opc + "   PROFILE VERSION " +
          std::string(1, p.version) + "   DATE: " + h.date + "   DELTA N =" + Zephal_F(deln, 6, 2) +
          " DB   " + pageLabel(kLetters[kind], page));
    report.Line(rule);
}

} // namespace

void Zephal11_IOSUM(const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a,
                    const Zephal11_Pairs &pairs, Zephal_Report &report) {
    const std::string ten = Zephal_X(10);
    report.Line("\f" + ten + "SUMMARY OF I/O FOR THE  " + Zephal_A(a.ds[1].aircraftName, 20));
    report.Line("");
    report.Line(ten + "PROGRAM:  ZEPHAL 11." + std::to_string(Zephal11_VersionDigit));
    report.Line(ten + "AIRCRAFT CODE: " + Zephal_A(p.code, 6));
    report.Line(ten + "PROFILE VERSION CODE: " + std::string(1, p.version));
    report.Line(ten + "DATE: " + Zephal_A(h.date, 11));
    report.Line(ten + "DELTA N (OR DELN)=" + Zephal_F(p.deln, 6, 2) + " DB");
    report.Line("");
    report.Line(starred(" INPUT DATA "));
    report.Line(ten + "DATADECK          INTERP    POWER                 POWER DESCRIPTION");
    report.Line(ten + "  NAME    OPC   FLAG    SETTING");
    // Datasets are stored from index 1 to nopc, in both this list and the next.
    for (int k = 1; k <= a.nopc; ++k) {
        const Zephal11_Dataset &d = a.ds[k];
        report.Line(ten + Zephal_A(d.name, 9) + "   " + Zephal_A(d.opc, 2) + "     " +
                    std::string(1, d.flag) + Zephal_F(d.value[0], 9, 2) + " " + Zephal_A(d.units[0], 10) +
                    "  " + Zephal_A(d.powerDesc, 20));
    }
    report.Line("");
    report.Line(ten + "DATADECK     NOISE SOURCE/SUBJECT                          DATE OF");
    report.Line(ten + "  NAME      PART 1                  PART 2                NORM. RUN");
    for (int k = 1; k <= a.nopc; ++k) {
        const Zephal11_Dataset &d = a.ds[k];
        report.Line(ten + Zephal_A(d.name, 9) + "    " + Zephal_A(d.aircraftName, 20) + "    " +
                    Zephal_A(d.engine, 20) + "  " + Zephal_A(d.date, 11));
    }
    report.Line("");
    report.Line(starred(" OUTPUT DATA "));
    report.Line(ten + "MEASURES COMPUTED:    PNLT(P)--YES    AL(A)--YES    ALT(T)--YES");
    report.Line(ten + (h.option2 == 'Y' ? "PROFILE DATA FOR ALL ANGLES WRITTEN TO FILE *TAPE2*"
                                        : "NO PROFILE DATA WRITTEN TO FILE *TAPE2*"));
    report.Line(ten + (h.cases() == 2 ? "PROFILE DATA COMPUTED WITH AND WITHOUT EXCESS SOUND ATTENUATION."
                                      : "PROFILE DATA COMPUTED ONLY WITH EXCESS SOUND ATTENUATION."));
    report.Line(ten + "METEOROLOGY:  TEMP      =" + Zephal_I(p.temperature, 6) + " F");
    report.Line(Zephal_X(24) + "BAR PRESS =" + Zephal_F(p.pressure, 6, 2) + " IN HG");
    report.Line(Zephal_X(24) + "REL HUMID =" + Zephal_I(p.humidity, 6) + " %");
    report.Line("");
    report.Line(ten + "PROFILE      POWER              NORMALIZED DATADECKS  POWER DESCRIPTION");
    report.Line(ten + "  ID        SETTING             FIRST      SECOND");
    for (int pos = 1; pos <= pairs.n; ++pos) {
        // Rows follow the order of the pairs, which need not be the order of the settings in the
        // input deck.
        const int i = pairs.order[pos];
        const int k1 = pairs.first[pos], k2 = pairs.second[pos];
        std::string names;
        // Two datasets mean an interpolated setting: both names are shown and no description. A
        // single dataset goes in the first column whichever side holds it, with nine blanks for
        // the second, so that its description stays aligned. With no dataset the row ends after
        // the units.
        if (k1 > 0 && k2 > 0)
            names = Zephal_A(a.ds[k1].name, 9) + "  " + Zephal_A(a.ds[k2].name, 9) + "  ";
        else if (k1 > 0 || k2 > 0)
            names = Zephal_A(a.ds[k1 > 0 ? k1 : k2].name, 9) + "  " + Zephal_X(9) + "  " +
                    Zephal_A(a.ds[k1 > 0 ? k1 : k2].powerDesc, 20);
        report.Line(ten + Zephal_A(p.s[i].id, 9) + Zephal_F(p.s[i].value, 9, 2) + " " +
                    Zephal_A(p.units, 10) + " " + names);
    }
    report.Line("");
    report.Line(starred(" GENERAL INFORMATION "));
    report.Line(ten + "OPC --- OPERATION POWER CODE");
    report.Line(ten + "INTERPOLATION FLAG = F FOR FIXED --- AFTERBURNER, WET OR WITH JETS");
    report.Line(ten + "                   = V FOR VARIABLE --- LINEAR INTERPOLATION");
}

void Zephal11_TITLE(const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a,
                    bool firstOfJob, Zephal_Report &report) {
    std::string frame;
    // The four-character piece is repeated 33 times to 132 characters, then cut to 131, which
    // drops the last blank. That equals the width of an inner line: 3 + 1 + 123 + 1 + 3.
    while (frame.size() < 131)
        frame += std::string(kAbbreviation) + " ";
    frame.resize(131);
    const auto inner = [&](const std::string &text) {
        // Centres the text in 123 columns: 31 characters get (123 - 31) / 2 = 46 blanks in front.
        // A text longer than 123 makes the unsigned difference wrap; as an int it is negative, and
        // max turns it into no padding.
        const int pad = std::max(0, static_cast<int>(123 - text.size()) / 2);
        report.Line(std::string(kAbbreviation) + " " + Zephal_A(Zephal_X(pad) + text, 123) + " " +
                    kAbbreviation);
    };
    const std::string name = a.ds[1].aircraftName;
    const std::string four = Zephal_A(name, 20) + "   " + Zephal_A(name, 20) + "   " + Zephal_A(name, 20) +
                             "   " + Zephal_A(name, 20);
    // The first page of the job gets no form feed, so the listing does not begin with an empty
    // page.
    report.Line((firstOfJob ? "" : "\f") + frame);
    for (int i = 0; i < 3; ++i)
        inner(four);
    inner("");
    inner("NOISE PRODUCED ON THE GROUND BY");
    inner(name);
    inner("DURING GROUND RUN-UP OPERATIONS");
    inner("");
    inner("AIRCRAFT CODE: " + p.code);
    inner("PROFILE VERSION: " + std::string(1, p.version));
    inner("COMPUTER PROGRAM ZEPHAL 11." + std::to_string(Zephal11_VersionDigit));
    inner("");
    // The letters in this table of contents are those PAGEHD puts into its page labels through
    // kLetters; a change to one must be made in the other.
    inner("PAGE");
    inner("NORMALIZED DATA AS A FUNCTION OF ANGLE AND FREQUENCY");
    inner("NORMALIZED SOUND PRESSURE LEVEL ........................... C");
    inner("NOISE LEVEL AS A FUNCTION OF ANGLE AND DISTANCE FROM SOURCE");
    inner("PERCEIVED NOISE LEVEL ..................................... D");
    inner("TONE-CORRECTED, PERCEIVED NOISE LEVEL ..................... E");
    inner("A-WEIGHTED OVERALL SOUND LEVEL ............................ F");
    inner("TONE-CORRECTED, A-WEIGHTED OVERALL SOUND LEVEL ............ G");
    inner("NOISE LEVEL AS A FUNCTION OF ANGLE AROUND SOURCE .......... J");
    inner("");
    inner(h.date);
    for (int i = 0; i < 3; ++i)
        inner(four);
    inner(kOrganisation);
    inner(std::string("ISSUED BY THE ") + kOrganisation);
    report.Line(frame);
}

void Zephal11_SpectrumPage(const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a,
                           int k, int &page, Zephal_Report &report) {
    // The caller's page counter is raised before printing, so a counter of 0 gives page 1 and
    // keeps counting over the datasets. Kind 1 does not read pairs, which is why a null pointer
    // may be passed.
    PAGEHD(1, h, p, a, k, 0, nullptr, 1, ++page, report);
    const std::string box = Zephal_X(12) + "(";
    // The row label takes 3 + 8 + 2 = 13 columns and each level five more, so the 0 is set in
    // column 18 of the box, above the last digit of the first level.
    std::string heads = box + "  FREQ (HZ) " + Zephal_X(5) + "0";
    for (int ang = 10; ang <= 180; ang += 10)
        heads += Zephal_I(ang, 5);
    report.Line(box + " BAND CENTER" + Zephal_X(41) + "ANGLE (DEGREES)" + Zephal_X(42) + ")");
    report.Line(heads + "  )");
    const Zephal11_Levels &L = a.ds[k].L;
    // Bands below jfirst are left out here and in the overall level, so both must start from the
    // same band.
    for (int j = a.jfirst; j <= Zephal_NumBands; ++j) {
        std::string row = box + Zephal_X(3) + Zephal_A(kNominalFrequency[j], 8) + "  ";
        for (int i = 1; i <= Zephal11_NumAngles; ++i)
            row += Zephal_I(Zephal_Round(L[i][j]), 5);
        report.Line(row + "  )");
    }
    report.Line(box + Zephal_X(108) + ")");
    std::string overall = box + "   OVERALL" + Zephal_X(3);
    for (int i = 1; i <= Zephal11_NumAngles; ++i) {
        // Levels in decibels are added as energies, not as numbers: two bands of 60 dB give 10 *
        // log10(2 * 10^6) = 63.01, printed as 63. The sum takes the unrounded levels, so it can
        // differ by a decibel from one made with the printed rows.
        double sum = 0;
        for (int j = a.jfirst; j <= Zephal_NumBands; ++j)
            sum += std::pow(10.0, L[i][j] / 10.0);
        overall += Zephal_I(Zephal_Round(10.0 * std::log10(sum)), 5);
    }
    report.Line(overall + "  )");
    report.Line(box + std::string(108, '-') + ")");
}

void Zephal11_ResultTables(const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a,
                           const Zephal11_Pairs &pairs, int pos, int attenuationCase,
                           const Zephal11_Tables &t, int page, Zephal_Report &report) {
    // The order must match titles 2 to 5 in PAGEHD, because m + 2 is the page kind. The four pages
    // carry the same page number and differ by their letter, D to G.
    const Zephal11_Grid *grids[4] = {&t.PNL, &t.PNLT, &t.AL, &t.ALT};
    const auto &nominal = Zephal_NominalDistances();
    for (int m = 0; m < 4; ++m) {
        PAGEHD(m + 2, h, p, a, 0, pos, &pairs, attenuationCase, page, report);
        const Zephal11_Grid &g = *grids[m];
        const std::string box = Zephal_X(5) + "(";
        for (int n = 1; n <= Zephal_NumDistances; ++n) {
            // Blank rows split the 22 distances into groups of 7, 10 and 5.
            if (n == 8 || n == 18)
                report.Line(box + Zephal_X(124) + ")");
            std::string row = box + Zephal_I(nominal[n], 7) + "  ";
            for (int i = 1; i <= Zephal11_NumAngles; ++i) {
                const float v = g[i][n];
                // Negative levels and those at or above the no-data limit are left blank, six
                // columns wide so that later angles keep their place. A level of exactly 0 is
                // printed.
                row += (v < 0.0f || v >= Zephal_NoDataLimit) ? Zephal_X(6) : Zephal_F(v, 6, 1);
            }
            report.Line(row + " )");
        }
        report.Line(box + Zephal_X(124) + ")");
        report.Line(box + std::string(124, '-') + ")");
    }
}

void Zephal11_ANGPLT(const Zephal11_Header &h, const Zephal11_Profile &p, const Zephal11_Aircraft &a,
                     const Zephal11_Pairs &pairs, int pos, int attenuationCase, const Zephal11_Tables &t,
                     int page, Zephal_Report &report) {
    constexpr int n = 2; // 250 ft
    PAGEHD(6, h, p, a, 0, pos, &pairs, attenuationCase, page, report);
    report.Line(Zephal_X(41) + "P=PNLT" + Zephal_X(23) + "A=AL" + Zephal_X(23) + "T=ALT");
    // The scale follows PNLT alone; the other two measures are drawn on it as far as they fit.
    // Values at or above the no-data limit are passed over, so that they cannot set the scale.
    float lmax = -1.0e30f;
    for (int i = 1; i <= Zephal11_NumAngles; ++i)
        if (t.PNLT[i][n] < Zephal_NoDataLimit)
            lmax = std::max(lmax, t.PNLT[i][n]);
    // Levels come from the database and may be any number: the scale start is rounded from a
    // level kept within a range whose multiples of ten fit the chart's arithmetic.
    const double top = std::clamp(static_cast<double>(lmax), -1.0e9, 1.0e9);
    // The start is 90 below the peak's lower multiple of ten: a peak of 104.6 rounds to 105, gives
    // 100 and starts the scale at 10. If no angle has data, lmax keeps its starting value and the
    // scale starts at 0.
    const long b = lmax > -1.0e29f ? 10 * (Zephal_Round(top) / 10) - 90 : 0;
    const std::string label = "ANGLE IN DEGREES";
    // There are 37 rows: even ones carry the 19 angles, odd ones are spacers. The 16 letters of
    // the side label run down rows 10 to 25, one letter per row.
    const int rows = 2 * Zephal11_NumAngles - 1;
    const int labelStart = (rows - static_cast<int>(label.size())) / 2;
    for (int r = 0; r < rows; ++r) {
        const int li = r - labelStart;
        const char side =
            li >= 0 && li < static_cast<int>(label.size()) ? label[static_cast<size_t>(li)] : ' ';
        std::string plot(105, ' ');
        if (r % 2 == 0) {
            const int i = r / 2 + 1;
            const auto mark = [&](float level, char c) {
                if (level >= Zephal_NoDataLimit)
                    return;
                // One column stands for one unit, and level b falls in column 2. With b = 10, a
                // level of 105 lands in column 97. The 105 columns therefore reach from b - 2 to b
                // + 102.
                const double col = std::round(level) - static_cast<double>(b - 2);
                // Marks outside the chart are dropped instead of moved to its edge. Written as a
                // negated range, the test also turns away a NaN, for which both comparisons are
                // false, before it could become an index.
                if (!(col >= 0.0 && col < 105.0))
                    return;
                char &cell = plot[static_cast<size_t>(col)];
                // Two different letters in one cell become X, and an X stays when the third letter
                // falls there too.
                cell = (cell != ' ' && cell != c) ? 'X' : c;
            };
            mark(t.PNLT[i][n], 'P');
            mark(t.AL[i][n], 'A');
            mark(t.ALT[i][n], 'T');
            report.Line(Zephal_X(11) + side + Zephal_I((i - 1) * 10, 5) + " (" + plot + ")");
        } else {
            report.Line(Zephal_X(11) + side + Zephal_X(6) + "(" + plot + ")");
        }
    }
    // Eleven labels run from b to b + 100, ten columns apart to match one column per unit. The 13
    // leading blanks place the middle digit of a three-digit label in the column of its level;
    // changing the row prefix above means changing them too.
    std::string labels = Zephal_X(13);
    for (int k = 0; k <= 10; ++k)
        labels += Zephal_X(6) + Zephal_I(b + 10 * k, 4);
    report.Line(labels);
    report.Line(Zephal_X(50) + "NOISE LEVEL IN PNDB OR DBA");
}
