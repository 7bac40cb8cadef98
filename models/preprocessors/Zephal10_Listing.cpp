#include "Zephal10_Listing.h"

#include "Zephal10_Deck.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <cmath>

namespace {

std::string ref4(const Zephal10_Aircraft &a, int k) {
    if (k <= 0)
        return "    ";
    return Zephal_A(a.ds[k].name.substr(6), 4);
}

std::string stars(int n) {
    return std::string(static_cast<size_t>(n), '*');
}

std::string version() {
    return std::string("ZEPHAL 10.") + Zephal10_VersionDigit;
}

void pageHeader(const Zephal10_Header &h, const Zephal10_Group &g, const std::string &ops,
                const std::string &title, const std::string &ident, int page, Zephal_Report &report) {
    report.Line("\f" + Zephal_X(114) + version());
    report.Line(Zephal_X(114) + "A/C CODE: " + g.code);
    report.Line(Zephal_X(114) + "OPS CODE: " + ops);
    report.Line(Zephal_X(114) + "PROFILE VER: " + std::string(1, g.version));
    report.Line(Zephal_X(114) + "DATE: " + h.date);
    report.Line(Zephal_X(114) + "PAGE  " + Zephal_I(page, 2));
    report.Line(Zephal_X(10) + "( TABLE:   " + Zephal_A(title, 60) +
                "IDENTIFICATION:    " + Zephal_A(ident, 10) + " " + Zephal_DateCode(h.date) + "   )");
}

// The identification of a power setting's pages.
void settingNotes(const Zephal10_Group &g, const Zephal10_Result &r, const std::string &id,
                  Zephal_Report &report) {
    report.Line(Zephal_X(10) + "    IDENT: 10." + Zephal10_VersionDigit + " " + id);
    report.Line(Zephal_X(10) + "    DELTA N  =" + Zephal_F(g.deln, 6, 2) + " DB");
    report.Line(Zephal_X(10) + "    AIRSPEED =" + Zephal_I(Zephal_Round(r.airspeed), 5) + " KNOTS");
    report.Line(Zephal_X(10) + "    TEMP =" + Zephal_I(g.temperature, 4) +
                " F    REL HUMID =" + Zephal_I(g.humidity, 4) + " %");
    report.Line(Zephal_X(10) + "    POWER SETTING =" + Zephal_F(r.ps, 9, 2) + " " + g.units);
    if (r.status == 1)
        report.Line(Zephal_X(10) + "NOTE: POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
}

// Line-printer chart of the seven metrics against slant distance: one row per decibel, one
// plot column per standard distance, a legend beside the top rows.
void singleEventChart(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Result &r, int path,
                      const std::string &id, int page, Zephal_Report &report) {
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
    float top = -1.0e30f, bottom = 1.0e30f;
    for (const auto &m : kMarks)
        for (int d = 1; d <= Zephal_NumDistances; ++d) {
            const float v = t[m.metric][d];
            if (v < Zephal_NoDataLimit && v >= 0.0f)
                top = std::max(top, v), bottom = std::min(bottom, v);
        }
    if (top < bottom)
        return;
    const long hi = 10 * (Zephal_Round(top) / 10 + 1);
    const long lo = std::max(hi - 120, 10 * (Zephal_Round(bottom) / 10));
    pageHeader(h, g, r.opc, "SINGLE EVENT MEASURES", id, page, report);
    report.Line(Zephal_X(10) + "NOISE LEVEL IN DB");
    int row = 0;
    for (long level = hi; level >= lo; --level, ++row) {
        std::string plot(static_cast<size_t>(Zephal_NumDistances * kColumnsPerDistance), ' ');
        for (const auto &m : kMarks)
            for (int d = 1; d <= Zephal_NumDistances; ++d) {
                const float v = t[m.metric][d];
                if (v < Zephal_NoDataLimit && v >= 0.0f && Zephal_Round(v) == level) {
                    char &cell = plot[static_cast<size_t>((d - 1) * kColumnsPerDistance + 1)];
                    if (cell == ' ')
                        cell = m.symbol;
                }
            }
        const std::string label = level % 10 == 0 ? Zephal_I(level, 5) : Zephal_X(5);
        const std::string side =
            row < 7 ? std::string("  ") + kMarks[row].symbol + " " + kMarks[row].legend : std::string();
        report.Line(Zephal_X(10) + label + " (" + plot + ")" + side);
    }
    std::string axis = Zephal_X(17);
    const auto &nominal = Zephal_NominalDistances();
    for (int d = 1; d <= Zephal_NumDistances; d += 3)
        axis += Zephal_I(nominal[d], 6) + Zephal_X(3 * kColumnsPerDistance - 6);
    report.Line(axis);
    report.Line(Zephal_X(40) + "SLANT DISTANCE IN FEET");
    settingNotes(g, r, id, report);
}

} // namespace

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
        const int anchor = r.status < 0 ? 0 : std::abs(r.e);
        report.Line(" " + Zephal_A(Zephal10_ProfileId(g, i), 9) + "  " + Zephal_A(r.opc, 2) + " " +
                    std::string(1, mark) + Zephal_F(r.ps, 9, 2) + " " + Zephal_A(g.units, 10) + " " +
                    Zephal_I(Zephal_Round(r.airspeed), 4) + "    " + Zephal_A(r.powerDesc, 20) + "  " +
                    ref4(a, anchor) + "  " + ref4(a, r.c == anchor ? 0 : r.c) + " " +
                    ref4(a, r.d == anchor ? 0 : r.d));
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
    if (anyFailed)
        report.Line(" > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES.");
    if (anyLimited)
        report.Line(" < POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
}

void Zephal10_WriteCover(const Zephal10_Header &h, const Zephal10_Group &g, const Zephal10_Aircraft &a,
                         Zephal_Report &report) {
    const std::string border = "  XX ";
    const auto framed = [&](const std::string &text) {
        const int pad = std::max(0, static_cast<int>(110 - text.size()) / 2);
        report.Line(border + Zephal_A(Zephal_X(pad) + text, 110) + " XX");
    };
    report.Line("\f" + border + std::string(110, '-') + " XX");
    for (int i = 0; i < 3; ++i)
        framed(a.name + "  AIRCRAFT");
    framed("");
    framed("NOISE PRODUCED ON THE GROUND BY");
    framed(a.name + " AIRCRAFT ");
    framed("DURING FLIGHT OPERATIONS");
    framed("FLYOVER MEASUREMENTS");
    framed("");
    framed("AIRCRAFT CODE: " + g.code);
    framed("PROFILE VERSION: " + std::string(1, g.version));
    framed("COMPUTER PROGRAM " + version());
    framed("");
    framed("PAGE");
    framed("NOISE LEVELS AS A FUNCTION OF SLANT DISTANCE FROM AIRCRAFT");
    framed("AIR-TO-GROUND PROPAGATION");
    framed("SINGLE EVENT MEASURES ............................ H");
    framed("SOUND PRESSURE LEVEL SPECTRA ..................... I,J,K");
    framed("GROUND-TO-GROUND PROPAGATION");
    framed("SINGLE EVENT MEASURES ............................ L");
    framed("SOUND PRESSURE LEVEL SPECTRA ..................... M,N,O");
    framed("NORMALIZED SPL SPECTRUM .......................... G");
    framed("");
    framed(h.date);
    framed("S O N D R E L   N O I S E   L A B O R A T O R Y");
    framed("A I R F I E L D   N O I S E   S E C T I O N");
    report.Line(border + std::string(110, '-') + " XX");

    int page = 0;
    for (int k = 1; k <= a.nds; ++k) {
        const Zephal10_Dataset &ds = a.ds[k];
        if (!ds.needed)
            continue;
        pageHeader(h, g, std::string(1, ds.prefix) + ds.opc, "NORMALIZED 1/3 OCTAVE BAND SPECTRUM", ds.name,
                   ++page, report);
        report.Line(Zephal_X(10) + "( FREQUENCY IN HZ    MEAN VALUE OF NORMALIZED 1/3 OB SPL IN DB" +
                    Zephal_X(47) + ")");
        for (int n = a.firstBand; n <= Zephal_NumBands; ++n) {
            std::string plot(75, ' ');
            const long col = Zephal_Round(ds.spl[n]) - 50;
            if (col >= 0 && col < 75)
                plot[static_cast<size_t>(col)] = '*';
            const float f = std::pow(10.0f, static_cast<float>(n + 9) / 10.0f);
            report.Line(Zephal_X(10) + "(" + Zephal_I(Zephal_Round(f), 8) + "  (" + plot + ")" +
                        Zephal_F(ds.spl[n], 7, 1) + Zephal_X(11) + ")");
        }
        report.Line(Zephal_X(12) + Zephal_A(a.name, 20) + "  " + Zephal_A(ds.powerDesc, 20) +
                    Zephal_F(ds.rps, 9, 2) + " " + ds.units);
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

void Zephal10_WriteSettingPages(const Zephal10_Header &h, const Zephal10_Group &g, int i,
                                const Zephal10_Result &r, Zephal_Report &report) {
    static const char *const kPaths[2] = {"AIR-TO-GROUND PROPAGATION", "GROUND-TO-GROUND PROPAGATION"};
    const auto &nominal = Zephal_NominalDistances();
    const std::string id = Zephal10_ProfileId(g, i);
    for (int path = 0; path < 2; ++path) {
        const Zephal10_Table &t = r.table[path];
        pageHeader(h, g, r.opc, std::string("SINGLE EVENT MEASURES, ") + kPaths[path], id, path + 1, report);
        const char *tone = path == 1 ? "**" : "  ";
        report.Line(Zephal_X(10) + "( SLANT DISTANCE      AL   ALT" + tone + "   PNL  PNLT" + tone +
                    "   SEL  SELT" + tone + "  EPNL" + tone);
        report.Line(Zephal_X(10) + "(     (FEET)        (DBA) (DBA)  (PNDB) (PNDB)  (DB)  (DB) (EPNDB)");
        for (int d = 1; d <= Zephal_NumDistances; ++d)
            report.Line(Zephal_X(10) + "(" + Zephal_I(nominal[d], 12) + Zephal_X(6) +
                        Zephal_F(t[Zephal10_AL][d], 6, 1) + Zephal_F(t[Zephal10_ALT][d], 6, 1) +
                        Zephal_F(t[Zephal10_PNL][d], 7, 1) + Zephal_F(t[Zephal10_PNLT][d], 7, 1) +
                        Zephal_F(t[Zephal10_SEL][d], 6, 1) + Zephal_F(t[Zephal10_SELT][d], 6, 1) +
                        Zephal_F(t[Zephal10_EPNL][d], 7, 1));
        report.Line(Zephal_X(10) + "* EXTRAPOLATED FROM MEAN VALUES FOR LEVEL FLIGHTS.");
        if (path == 1)
            report.Line(Zephal_X(10) + "** BASED ON SMOOTHED TONE CORRECTION FUNCTION.");
        settingNotes(g, r, id, report);
        singleEventChart(h, g, r, path, id, path + 3, report);
    }
}
