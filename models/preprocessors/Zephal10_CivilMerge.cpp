/*
 * Fills the SEL and EPNL tables of an aircraft's datasets from a fixed-column text file instead of
 * from spectra. The merge finds the aircraft's section, checks its units, pairs its level lines
 * with the datasets by operation power code, and gives up with a message at the first
 * disagreement. Only when the lines matched for both metrics equal the number of datasets are the
 * ten file distances interpolated to the 22 standard ones and corrected for airspeed and ground
 * path. The datasets must already have been read from the flight noise database, since their
 * codes, types and reference speeds steer the work.
 */
#include "Zephal10_CivilMerge.h"

#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <Zephal_DeckWeather.h>
#include <cmath>
#include <fortrt.h>

namespace {

// The distance and level formats of the merge each read ten numbers, seven narrow and three wide,
// so this size and those formats have to change together.
constexpr int kFileDistances = 10;

// Ground-to-ground less air-to-ground of the integrated levels, dB, per standard distance.
constexpr float kGroundToGround[Zephal_NumDistances + 1] = {
    0,      2.32f,  2.86f,  3.5f,   4.27f,  5.16f,  6.18f,  7.32f,  8.54f,  9.82f,  11.07f, 12.24f,
    13.24f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f, 13.86f};

// Frees the database unit on whichever return the merge takes. It is created only after the open
// has succeeded, so a failed open closes nothing.
struct Closer {
    ~Closer() { fortrt::close(fortrt::iostat, Zephal_DatabaseUnit); }
};

void closing(Zephal_Report &report) {
    report.Line("    ALL DATA FOR THIS AIRCRAFT ARE DELETED FROM THIS JOB AND");
    report.ErrorLine("    THE ERRFLG IS SET TO <TRUE>.");
}

// Also serves an aircraft with no section in the file: nothing was matched then, and the number
// found is shown as 0.
void countMismatch(const std::string &file, const Zephal10_Group &g, int found, int expected,
                   Zephal_Report &report) {
    report.Line("\f THE POWER SETTINGS FOUND IN THE FAA INM DATABASE FOR AIRCRAFT CODE: " + g.code);
    report.Line(" DO NOT MATCH THE POWER SETTINGS READ FROM THE FLIGHT NOISE DATABASE.");
    report.Line(" NUMBER IN THE INM DATABASE IS: " + Zephal_I(found, 2) + ".");
    report.Line(" NUMBER IN THE FLIGHT NOISE DATABASE IS: " + Zephal_I(expected, 2) + ".");
    report.Line(" THE NUMBER ABOVE MAY BE THE SAME BUT THE OPC CODES MAY BE DIFFERENT.");
    report.Line(" NO DATA ARE PROCESSED FOR THIS AIRCRAFT.");
    report.Line(" THE FAA INM DATABASE FILENAME IS: " + Zephal_A(file, 30));
    report.ErrorLine(" SET ERRFLG TO <TRUE> AND PROCEED WITH THE NEXT AIRCRAFT!");
}

void weatherNotice(const Zephal10_Group &g, const Zephal10_Aircraft &a) {
    static bool opened = false; // one notice file per run; later notices follow the first
    // The flag is set only after a successful open. If the open fails, this notice is dropped, the
    // merge carries on, and the next aircraft tries the open again.
    if (!opened) {
        // The notice file grows notice by notice and stays open to the end of the run, so it is
        // written in place rather than as a replacement.
        fortrt::OpenSpec spec;
        spec.file = Zephal10_NoticeFile;
        spec.status = fortrt::FileStatus::Replace;
        spec.action = fortrt::Action::Write;
        spec.shown = true;
        if (fortrt::open(fortrt::iostat, Zephal10_NoticeUnit, spec) != fortrt::OK)
            return;
        opened = true;
    }
    const std::string stars = " " + std::string(79, '*');
    fortrt::write_record(Zephal10_NoticeUnit, stars);
    fortrt::write_record(Zephal10_NoticeUnit, " AIRCRAFT CODE: " + g.code + std::string(12, ' ') +
                                                  "AIRCRAFT NAME: " + Zephal_A(a.name, 20));
    fortrt::write_record(Zephal10_NoticeUnit, " AIRCRAFT NAME/ENGINE INFORMATION: " + Zephal_A(a.engine, 20));
    fortrt::write_record(Zephal10_NoticeUnit,
                         " PROFILE DATA FOR THIS INM AIRCRAFT ARE AT STANDARD DAY (59 F, 70 %) CONDITIONS.");
    fortrt::write_record(Zephal10_NoticeUnit,
                         " THE OUTPUT WEATHER CONDITIONS FOR THIS JOB ARE:" + Zephal_I(g.temperature, 4) +
                             " DEG F AND " + Zephal_I(g.humidity, 3) + " % REL HUMID.");
    fortrt::write_record(Zephal10_NoticeUnit,
                         " FAA INM PROFILE DATA CAN NOT BE ADJUSTED TO NONSTANDARD WEATHER CONDITIONS.");
    fortrt::write_record(Zephal10_NoticeUnit, stars);
    // The unit is not closed here, so each notice is flushed as soon as it is complete.
    fortrt::flush(fortrt::iostat, Zephal10_NoticeUnit);
}

} // namespace

bool Zephal10_UsesCivilData(const Zephal10_Group &g, const Zephal10_Aircraft &a) {
    // An unfilled dataset 1 has nrec 0 and would look like one without level records; the test of
    // nds rules that out.
    return !g.code.empty() && g.code[0] == 'C' && a.nds > 0 && a.ds[1].nrec <= 0;
}

bool Zephal10_FINTP(const float *x, const float *y, int n, Zephal_Distances &out, Zephal_Report &report) {
    const Zephal_Distances &D = Zephal_StandardDistances();
    // The two ends are copied without looking at x, so the first and last file distances must be
    // those of standard distances 1 and 22. Only the distances between them are searched for.
    out[1] = y[0];
    out[Zephal_NumDistances] = y[n - 1];
    for (int i = 2; i < Zephal_NumDistances; ++i) {
        bool done = false;
        // A file distance within 1 % counts as the standard distance itself: x = 1000 serves
        // anything between 990 and 1010. This pass runs over the whole file row before any
        // interpolation, so a near match wins over an interval.
        for (int j = 0; j < n && !done; ++j)
            if (std::fabs(x[j] - D[i]) < 0.01f * x[j]) {
                out[i] = y[j];
                done = true;
            }
        // Linear in distance, not in its logarithm. With 90 dB at 400 ft and 86 dB at 600 ft, a
        // distance of 500 ft gets 90 + (-4) * 100 / 200 = 88 dB.
        for (int j = 0; j + 1 < n && !done; ++j)
            if (x[j] < D[i] && D[i] < x[j + 1]) {
                out[i] = y[j] + (y[j + 1] - y[j]) * (D[i] - x[j]) / (x[j + 1] - x[j]);
                done = true;
            }
        if (!done) {
            const std::string quotes(20, '\'');
            report.ErrorLine("\f " + quotes + " ERROR IN SUB. FINTP---ARRAYS DST OR X ARE INCORRECT. " +
                             quotes);
            return false;
        }
    }
    return true;
}

bool Zephal10_MergeCivilData(const std::string &file, Zephal10_Group &g, Zephal10_Aircraft &a,
                             Zephal_Report &report) {
    static const fortrt::Format sectionFmt("(A8,2X,A6)");
    static const fortrt::Format distanceFmt("(5X,A6,27X,7F6.0,3F7.0)");
    static const fortrt::Format countFmt("(I3)");
    static const fortrt::Format levelFmt("(1X,A2,1X,A5,29X,7F6.1,3F7.1)");

    if (!fortrt::inquire_exists(file) || !Zephal_OpenExisting(Zephal_DatabaseUnit, file)) {
        report.Line("\f FAA INM DATABASE FILE DOES NOT EXIST; FILENAME: " + Zephal_A(file, 30));
        report.Line(" NO DATA ANALYZED FOR AIRCRAFT CODE: " + g.code);
        report.ErrorLine(" SET ERRFLG TO <TRUE> AND PROCEED WITH THE NEXT AIRCRAFT!");
        return false;
    }
    Closer closer;
    float dist[kFileDistances] = {};
    float epnl[Zephal10_MaxDatasets + 1][kFileDistances] = {};
    float sel[Zephal10_MaxDatasets + 1][kFileDistances] = {};
    // Counted apart, because a power code may have its EPNL line and lack its SEL line.
    int matchedEpnl = 0, matchedSel = 0;
    bool found = false;
    for (;;) {
        std::string tag, code;
        const int st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, sectionFmt, fortrt::chars(tag, 8),
                                    fortrt::chars(code, 6));
        if (st == fortrt::END)
            break;
        if (st != fortrt::OK)
            continue;
        if (tag == "CIVILIAN" && code == g.code) {
            found = true;
            break;
        }
    }
    if (found) {
        std::string units;
        int n = 0;
        bool ok = true;
        // Every step depends on ok, so nothing is read after the first failure and the message
        // below reports that failure.
        for (int i = 0; i < 3 && ok; ++i)
            ok = fortrt::skip_record(fortrt::iostat, Zephal_DatabaseUnit) == fortrt::OK;
        ok = ok && fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, distanceFmt, fortrt::chars(units, 6),
                                dist) == fortrt::OK;
        ok = ok && fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, countFmt, n) == fortrt::OK;
        if (!ok) {
            report.ErrorLine(" ERROR READING THE FAA INM DATABASE " + file + ": " +
                             fortrt::last_error().message);
            return false;
        }
        // The file field is six characters wide and the group's is ten, so both are brought to ten
        // before they are compared.
        if (Zephal_A(units, 10) != Zephal_A(g.units, 10)) {
            report.Line("\f    FOR AIRCRAFT= " + Zephal_A(a.name, 20));
            report.Line("    POWER SETTING UNITS READ FROM THE FAA INM SPECIAL CASE PROFILE DATABASE");
            report.Line("    DO NOT MATCH THE UNITS IN THE SETUP FILE OR IN THE FLIGHT NOISE DATABASE.");
            report.Line("    SETUP FILE OR FLIGHT NOISE DATABASE UNITS ARE: " + Zephal_A(g.units, 10));
            report.Line("    FAA INM SPECIAL CASE PROFILE DATABASE UNITS ARE: " + Zephal_A(units, 10));
            closing(report);
            return false;
        }
        // The section holds n EPNL lines, four records that are passed over, then n SEL lines in
        // the same layout.
        for (int block = 0; block < 2; ++block) {
            if (block == 1)
                for (int i = 0; i < 4; ++i)
                    fortrt::skip_record(fortrt::iostat, Zephal_DatabaseUnit);
            for (int line = 0; line < n; ++line) {
                std::string opc, type;
                float v[kFileDistances] = {};
                if (fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, levelFmt, fortrt::chars(opc, 2),
                                 fortrt::chars(type, 5), v) != fortrt::OK) {
                    report.ErrorLine(" ERROR READING THE FAA INM DATABASE " + file + ": " +
                                     fortrt::last_error().message);
                    return false;
                }
                // A line goes to the first dataset with its power code. A line whose code no
                // dataset has is ignored and not counted, so the file may list more power settings
                // than the aircraft uses.
                for (int k = 1; k <= a.nds; ++k) {
                    if (a.ds[k].opc != opc)
                        continue;
                    float(&dest)[kFileDistances] = block == 0 ? epnl[k] : sel[k];
                    for (int j = 0; j < kFileDistances; ++j)
                        dest[j] = v[j];
                    ++(block == 0 ? matchedEpnl : matchedSel);
                    // Only the first letter of the five-character type field is compared with the
                    // dataset's one-letter code.
                    if (type[0] != a.ds[k].type) {
                        report.Line("\f    FOR AIRCRAFT= " + Zephal_A(a.name, 20));
                        report.Line("    THERE IS AN INTERPOLATION TYPE CODE MISMATCH IN THE TWO DATABASES.");
                        report.Line("    THE INTERPOLATION TYPE CODE IN THE FLIGHT NOISE DATABASE IS: " +
                                    std::string(1, a.ds[k].type));
                        report.Line(
                            "    THE CORRESPONDING TYPE CODE IN THE INM SPECIAL CASE CIVIL DATABASE IS: " +
                            std::string(1, type[0]));
                        closing(report);
                        return false;
                    }
                    break;
                }
            }
        }
    }
    // With 4 datasets, 4 EPNL lines and 3 SEL lines matched, the message shows 3 found against 4
    // expected; when both counts are off, the EPNL count is the one shown.
    if (matchedEpnl != a.nds || matchedSel != a.nds) {
        countMismatch(file, g, matchedEpnl != a.nds ? matchedEpnl : matchedSel, a.nds, report);
        return false;
    }
    if (g.temperature != Zephal_StandardDayTemperatureF || g.humidity != Zephal_StandardDayHumidityPercent)
        weatherNotice(g, a);

    // The group is switched to civil only after the file has passed the checks above; the returns
    // before this point leave its switches as they were.
    g.toneMetrics = false;
    g.civil = true;
    for (int k = 1; k <= a.nds; ++k) {
        Zephal10_Dataset &ds = a.ds[k];
        // Both paths are cleared first, so whatever the file does not supply reads -1.0, including
        // the places beyond distance 22.
        for (auto &path : ds.table)
            for (auto &metric : path)
                metric.fill(-1.0f);
        Zephal_Distances e{}, s{};
        if (!Zephal10_FINTP(dist, epnl[k], kFileDistances, e, report) ||
            !Zephal10_FINTP(dist, sel[k], kFileDistances, s, report))
            return false;
        // At 160 knots the term is 10 * log10(1.5625) = 1.94 dB, at 250 knots it is 0, and above
        // that it turns negative and raises the levels. A reference speed of 0 gives no correction
        // and avoids the division by zero.
        const float speedTerm = ds.vref > 0 ? 10.0f * std::log10(250.0f / static_cast<float>(ds.vref)) : 0.0f;
        for (int i = 1; i <= Zephal_NumDistances; ++i) {
            ds.table[0][Zephal10_EPNL][i] = e[i] - speedTerm;
            ds.table[0][Zephal10_SEL][i] = s[i] - speedTerm;
            // The ground path is the air path lowered by the table value. A file SEL of 95.0 dB at
            // distance 1 and 160 knots becomes 93.06 air-to-ground and 93.06 - 2.32 = 90.74
            // ground-to-ground.
            ds.table[1][Zephal10_EPNL][i] = e[i] - speedTerm - kGroundToGround[i];
            ds.table[1][Zephal10_SEL][i] = s[i] - speedTerm - kGroundToGround[i];
        }
    }
    return true;
}
