/*
 * Writes the results of the route build in three places: profile blocks in the held route deck,
 * card images on the comdeck unit and a summary page in the listing. The block and the summary
 * take a setting's identifiers, text and airspeed from the same function and derive the class
 * letter alike, so a comdeck can be found from its summary line. Results refer to datasets by
 * their index from 1 in the aircraft record, with 0 for none, so the aircraft passed in must be
 * the one the results were computed from.
 */
#include "Zephal10R_Output.h"

#include "Zephal10R_Files.h"
#include "ZephalShared_Format.h"

#include <fortrt.h>

#include <cmath>
#include <vector>

namespace {

constexpr char kVersion = 'W';
constexpr char kRevision = '0';
constexpr int kDistances = 25;
// Entry 0 is a filler, so that the labels share the index 1 to 25 with the table rows.
const int kLabels[kDistances + 1] = {0,    100,  125,  160,   200,   250,   315,   400,  500,
                                     630,  800,  1000, 1250,  1600,  2000,  2500,  3150, 4000,
                                     5000, 6300, 8000, 10000, 12500, 16000, 20000, 25000};

// Takes both codings of the letter, the dataset class (I, N) and the type (V, F). Everything else,
// a blank included, is named PARALLEL.
const char *typeName(char letter) {
    if (letter == 'V' || letter == 'I')
        return "VARIABLE";
    if (letter == 'F' || letter == 'N')
        return "FIXED";
    return "PARALLEL";
}

// Dataset key: the last three characters of the aircraft code and the power code, so that "N",
// the first three characters and the key name the dataset in full.
std::string key(const Zephal10_Aircraft &a, int k) {
    return Zephal_A(a.code.substr(3, 3) + a.ds[k].opc, 5);
}

// Code "013001" with power code "02" gives " N01300102": the first three characters, then the key
// "00102". The leading blank separates the groups when they are strung together.
std::string refGroup(const Zephal10_Aircraft &a, int k) {
    return " N" + Zephal_A(a.code, 3) + key(a, k);
}

// Lists the datasets behind a result, the anchor first and none of c, d and the anchor twice. With
// d = 0 a single dataset was used and e is not looked at.
std::vector<int> references(const Zephal10_Result &r) {
    const int anchor = std::abs(r.e);
    if (r.d == 0)
        return {r.c};
    std::vector<int> out;
    out.push_back(anchor);
    // For c = 2, d = 3 and e = -3 the anchor is 3 and the list is {3, 2}; with p = 5 it becomes
    // {3, 2, 5}. An anchor that is neither c nor d gives three entries before p.
    for (int k : {r.c, r.d})
        if (k != anchor)
            out.push_back(k);
    if (r.p > 0)
        out.push_back(r.p);
    return out;
}

// Both ends are included and each value takes eight columns, so 1 to 6 fills 48 columns and 7 to
// 14 fills 64.
std::string values(const Zephal10_Row &row, int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += Zephal_F(row[i], 8, 1);
    return s;
}

} // namespace

// The index i means different things: a dataset of the aircraft when the group asks for all
// datasets, otherwise a power setting of the deck. In the first case the dataset serves as its own
// reference, so both power codes are the same.
Zephal10R_Setting Zephal10R_SettingOf(const Zephal10_Group &g, const Zephal10_Aircraft &a, int i,
                                      const Zephal10_Result &r) {
    Zephal10R_Setting s;
    if (g.allDatasets()) {
        s.text = a.ds[i].rpsText;
        s.outputOpc = s.referenceOpc = a.ds[i].opc;
        s.profileId = "F" + Zephal_A(g.code, 6) + a.ds[i].opc;
        s.letter = a.ds[i].cls;
        s.airspeed = static_cast<float>(a.ds[i].vref);
    } else {
        s.text = g.ps[i].psText;
        s.profileId = g.ps[i].profileId;
        s.outputOpc = g.ps[i].outputOpc;
        s.referenceOpc = g.ps[i].referenceOpc;
        s.letter = g.ps[i].type;
        s.airspeed = g.ps[i].airspeed;
    }
    // Status 1 marks a limited extrapolation, so the power actually used replaces the requested
    // text. The identifiers still name the request.
    if (r.status == 1)
        s.text = Zephal10R_PowerText(r.ps);
    return s;
}

// The leading blanks differ so that the colons of all six lines fall in column 36, for example 17
// + 19 for the aircraft ID and 24 + 12 for the engine name.
void Zephal10R_WriteHeader(Zephal_DeckHold &deck, const Zephal10_Aircraft &a, const std::string &code) {
    deck.StartBlock({Zephal_X(17) + "FLIGHT AIRCRAFT ID: F" + Zephal_A(code, 6),
                     Zephal_X(15) + "FLIGHT AIRCRAFT NAME: " + Zephal_A(a.name, 10),
                     Zephal_X(24) + "ENGINE NAME: " + Zephal_A(a.engine, 15),
                     Zephal_X(18) + "NUMBER OF ENGINES: " + Zephal_I(a.engines, 1),
                     " MEASURED FLIGHT NOISE DATA UPDATED: " + Zephal_A(a.date, 10),
                     Zephal_X(8) + "SOURCE OF FLIGHT NOISE DATA: " + Zephal_A(a.source, 10)},
                    {});
}

// Writes three comdecks straight to their unit and then adds one entry to the held deck. The
// status is not tested for failure here, and the tables and references are used as they stand, so
// the result must be one that was computed.
void Zephal10R_WriteBlock(Zephal_DeckHold &deck, const std::string &date, const Zephal10_Group &g,
                          const Zephal10_Aircraft &a, int i, const Zephal10_Result &r) {
    static const fortrt::Format row("(2X,I5,4(4X,F5.1,2X,F5.1))");
    const Zephal10R_Setting s = Zephal10R_SettingOf(g, a, i, r);
    const std::string code = Zephal_A(g.code, 6);
    // The class letter in the names is that of the anchor dataset, not the letter requested in the
    // deck.
    const int anchor = r.d == 0 ? r.c : std::abs(r.e);
    const char cls = anchor > 0 ? a.ds[anchor].cls : ' ';
    // Eleven characters, such as "01300101NW0": code, output power code, class, version and
    // revision. The metric's symbol goes in front, so the three comdecks have different names.
    const std::string id = code + Zephal_A(s.outputOpc, 2) + cls + kVersion + kRevision;
    const std::string name = Zephal_A(a.name, 10);
    const Zephal10_Table &ag = r.table[Zephal10_AirToGround];
    const Zephal10_Table &gg = r.table[Zephal10_GroundToGround];

    // Comdeck records, EPNL, ALM and SEL in that order.
    const struct {
        char symbol;
        const char *label;
        int metric;
    } metrics[3] = {{'E', "EPNL", Zephal10_EPNL}, {'A', "ALM ", Zephal10_AL}, {'L', "SEL ", Zephal10_SEL}};
    const int c = Zephal10R_ComdeckUnit;
    const std::string short3 = Zephal_A(g.code, 3) + Zephal_A(s.outputOpc, 2) + cls;
    for (const auto &m : metrics) {
        fortrt::write_record(c, std::string("*COMDECK ") + m.symbol + id);
        // The numbered cards are 80 columns wide: here 22 columns of labels, 48 of values, 9 of
        // the name and the sequence digit. The 25 distances are spread over four cards as 6 + 8 +
        // 8 + 3, first air-to-ground and then ground-to-ground.
        fortrt::write_record(c, std::string(m.label) + Zephal_X(4) + short3 + Zephal_X(7) + "2" +
                                    values(ag[m.metric], 1, 6) + name.substr(0, 9) + "1");
        fortrt::write_record(c, "COMMENT " + id + " ZEPHL108R " + Zephal_A(date, 11) + name.substr(0, 7) +
                                    Zephal_X(10) + Zephal_I(Zephal_Round(s.airspeed), 3) + " KTS  " +
                                    Zephal_I(g.temperature, 3) + " F  " + Zephal_I(g.humidity, 3) + " PCT");
        std::string refs;
        for (int k : references(r))
            refs += refGroup(a, k);
        fortrt::write_record(c, "COMMENT " + id + " " + Zephal_A(a.engine, 15) + " " + refs);
        fortrt::write_record(c, "COMMENT " + id + " " + Zephal_A(r.powerDesc, 20) + " " +
                                    Zephal_A(s.text, 9) + " " + Zephal_A(g.units, 10));
        if (r.status == 1)
            fortrt::write_record(c,
                                 "COMMENT " + id + " POWER SETTING EXTRAPOLATION LIMITEDBY XR/PLDT, K-RNTB.");
        fortrt::write_record(c, Zephal_X(6) + values(ag[m.metric], 7, 14) + name.substr(0, 9) + "2");
        fortrt::write_record(c, Zephal_X(6) + values(ag[m.metric], 15, 22) + name.substr(0, 9) + "3");
        // The three values left take 24 columns; 40 blanks bring the name to the same column as on
        // the full cards, 6 + 24 + 40 = 70.
        fortrt::write_record(c, Zephal_X(6) + values(ag[m.metric], 23, 25) + Zephal_X(40) +
                                    name.substr(0, 7) + "  4");
        fortrt::write_record(c, Zephal_X(8) + short3 + Zephal_X(7) + "1" + values(gg[m.metric], 1, 6) +
                                    name.substr(0, 9) + "5");
        fortrt::write_record(c, Zephal_X(6) + values(gg[m.metric], 7, 14) + name.substr(0, 9) + "6");
        fortrt::write_record(c, Zephal_X(6) + values(gg[m.metric], 15, 22) + name.substr(0, 9) + "7");
        fortrt::write_record(c,
                             Zephal_X(6) + values(gg[m.metric], 23, 25) + Zephal_X(40) + name.substr(0, 7));
    }

    std::string block =
        "\nPROFILE ID   INTERPOLATION TYPE    POWER SETTING    SPEED (KNOTS)   POWER DESCRIPTION\n\n";
    // The airspeed is cut to whole knots here but rounded in the comdeck comment, so 160.7 shows
    // as 160 in the block and 161 in the comdeck.
    block += Zephal_A(s.profileId, 9) + Zephal_X(9) + Zephal_A(typeName(s.letter), 8) + Zephal_X(6) +
             Zephal_A(s.text, 9) + " " + Zephal_A(g.units, 10) + Zephal_X(4) +
             Zephal_I(static_cast<long>(s.airspeed), 4) + Zephal_X(8) + Zephal_A(r.powerDesc, 20);
    block += "\n\n Distance    SEL (dB)      EPNL (EPNdB)      ALM (dBA)     PNLT (PNdB)";
    block += "\n   (ft)     A-G    G-G      A-G    G-G      A-G    G-G      A-G    G-G";
    // The metrics run SEL, EPNL, ALM, unlike the comdeck order; the arguments have to follow the
    // column headings above. Each row starts with its line break, so the entry ends without one.
    for (int d = 1; d <= kDistances; ++d)
        block += '\n' + fortrt::format(row, kLabels[d], ag[Zephal10_SEL][d], gg[Zephal10_SEL][d],
                                       ag[Zephal10_EPNL][d], gg[Zephal10_EPNL][d], ag[Zephal10_AL][d],
                                       gg[Zephal10_AL][d], 0.0f, 0.0f);
    deck.AddEntry(block);
}

// Lists the datasets read, then one line for each result, failed ones included. g.grid is
// dereferenced for the extrapolation limit, so it must be set, as Zephal10R_ReadLine does.
void Zephal10R_WriteSummary(const std::string &date, const Zephal10_Group &g, const Zephal10_Aircraft &a,
                            const Zephal10_GroupResults &res, Zephal_Report &report) {
    const std::string stars35(35, '*');
    report.Line("\f SUMMARY OF I/O FOR AIRCRAFT: " + Zephal_A(a.name, 10));
    report.Line("");
    report.Line(" PROGRAM:  ZEPHAL 10.8R");
    report.Line(" AIRCRAFT CODE: " + Zephal_A(g.code, 3));
    report.Line(" PROFILE VERSION CODE: W");
    report.Line(" COMDECK REVISION IDENTIFIER: 0");
    report.Line(" DATE: " + date);
    report.Line(" DELTA N (OR DELN)=" + Zephal_F(g.deln, 6, 2) + " DB");
    report.Line("");
    report.Line("");
    report.Line(" " + stars35 + " INPUT DATA " + stars35);
    report.Line("  COMDECK" + Zephal_X(9) + "POWER" + Zephal_X(4) + "AIRSPEED POWER DESCRIPTION" +
                Zephal_X(5) + "DATE OF");
    report.Line(Zephal_X(4) + "NAME   OPC   SETTING" + Zephal_X(5) + "KNOTS" + Zephal_X(24) + "NORM. RUN");
    for (int k = 1; k <= a.nds; ++k) {
        const Zephal10_Dataset &ds = a.ds[k];
        report.Line(" N" + Zephal_A(g.code, 6) + key(a, k) + "  " + ds.opc + " " + Zephal_A(ds.rpsText, 10) +
                    " " + Zephal_A(ds.units, 10) + Zephal_I(ds.vref, 6) + "   " + Zephal_A(ds.powerDesc, 20) +
                    "  " + Zephal_A(a.date, 10));
    }
    report.Line("");
    report.Line("");
    report.Line(" " + std::string(34, '*') + " OUTPUT DATA " + stars35);
    report.Line(" IS PROFILE DATA WRITTEN ON FILE *TAPE3*?--YES");
    report.Line(" MAXIMUM PERMITTED PROFILE DATA EXTRAPOLATION IS:" + Zephal_F(g.grid->limitDb, 6, 2) +
                " DB");
    report.Line(" ENGINE TYPE FOR ALL PROFILE DATA: " + Zephal_A(a.engine, 15));
    report.Line(" METEOROLOGY:  TEMP      =" + Zephal_I(g.temperature, 6) +
                " F    REL HUMID =" + Zephal_I(g.humidity, 6) + " %");
    report.Line("");
    report.Line(" PROFILE" + Zephal_X(8) + "POWER" + Zephal_X(3) + "AIRSPEED POWER DESCRIPTION" +
                Zephal_X(9) + "NORMALIZED COMDECKS");
    report.Line(Zephal_X(3) + "ID" + Zephal_X(4) + "OPC" + Zephal_X(3) + "SETTING" + Zephal_X(4) + "KNOTS" +
                Zephal_X(23) + "REFERENCE   SLOPE REF. POINTS");
    bool anyLimited = false, anyFailed = false;
    for (int i = 1; i <= res.count; ++i) {
        const Zephal10_Result &r = res.r[i];
        const Zephal10R_Setting s = Zephal10R_SettingOf(g, a, i, r);
        // The mark refers to the notes at the foot of the page, which are printed only if some
        // line carries it.
        const char mark = r.status == 1 ? '<' : (r.status < 0 ? '>' : ' ');
        anyLimited = anyLimited || r.status == 1;
        anyFailed = anyFailed || r.status < 0;
        // A failed result counts as having no anchor, so its dataset indices are not used and the
        // class is left blank.
        const int anchor = r.status < 0 ? 0 : (r.d == 0 ? r.c : std::abs(r.e));
        const char cls = anchor > 0 ? a.ds[anchor].cls : ' ';
        std::string line = " " + Zephal_A(g.code, 6) + Zephal_A(s.outputOpc, 2) + cls + kVersion + kRevision +
                           " " + Zephal_A(s.outputOpc, 2) + mark + Zephal_A(s.text, 9) + " " +
                           Zephal_A(g.units, 10) + Zephal_F(s.airspeed, 6, 1) + "  " +
                           Zephal_A(r.powerDesc, 20);
        if (r.status >= 0) {
            const std::vector<int> refs = references(r);
            // The list can hold four entries when the anchor differs from c and d and p is set;
            // the line has room under its headings for a reference and two slope points, so it
            // stops at three.
            for (size_t j = 0; j < refs.size() && j < 3; ++j)
                line += refGroup(a, refs[j]);
        }
        report.Line(line);
        // A positive p brings a second set of datasets, p with cp and dp, which gets a line of its
        // own.
        if (r.status >= 0 && r.p > 0)
            report.Line(Zephal_X(53) + refGroup(a, r.p) + refGroup(a, r.cp) + refGroup(a, r.dp));
    }
    report.Line("");
    report.Line("");
    report.Line(" " + std::string(30, '*') + " GENERAL INFORMATION " + std::string(31, '*'));
    report.Line(" OPC --- OPERATION POWER CODE.");
    report.Line(" THE ENGINE TYPE GIVEN ABOVE IS TAKEN FROM THE LAST REFERENCEFILE DATASET;");
    report.Line(" IT IS ASSUMED TO BE THE SAME FOR ALL DATASETS.");
    report.Line(" PROFILE COMDECK NAME = SYMBOL E, S OR L + PROFILE ID LISTEDABOVE");
    report.Line("");
    if (anyFailed)
        report.Line(" > NO PROFILE DATA COMPUTED FOR THIS OPC; SEE PROGRAM ERROR MESSAGES.");
    if (anyLimited)
        report.Line(" < POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.");
}
