/*
 * Reads one aircraft's datasets from the flight noise database into 1-based slots, passing over
 * other aircraft until the code is met and stopping at the next code after it. Each dataset offers
 * three power settings in different units, and the one in the group's units becomes its reference
 * power setting. An unreadable record or a units mismatch sets the dataset count back to 0, so
 * callers never see part of an aircraft as usable. The file is opened afresh and searched from its
 * start on every call.
 */
#include "Zephal10_Database.h"

#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <fortrt.h>

namespace {

struct Closer {
    ~Closer() { fortrt::close(fortrt::iostat, Zephal_DatabaseUnit); }
};

bool blankText(const std::string &s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// The first exact match wins, and trailing blanks count, so the group's units must be padded to
// the same ten characters as the file's. With firstGroup nothing is compared.
int Zephal10_UnitsGroup(const std::string (&units)[3], const std::string &groupUnits, bool firstGroup) {
    if (firstGroup)
        return 0;
    for (int j = 0; j < 3; ++j)
        if (units[j] == groupUnits)
            return j;
    return -1;
}

void Zephal10_UnitsMessage(const Zephal10_Group &g, const std::string &opc, const std::string (&units)[3],
                           int unitsWidth, bool setsError, Zephal_Report &report) {
    report.Line("\f    FOR ACC= " + g.code + " AND OPC= " + opc);
    report.Line("    POWER SETTING UNITS READ FROM NORMALIZED DATASET DO NOT MATCH UNITS ON CODE SHEET");
    report.Line("    PSU=" + Zephal_A(g.units, 6));
    std::string text = "    NORMALIZED DATASET UNITS ARE: ";
    // At width 10 two blanks follow all three units; at other widths they only stand between them,
    // leaving no trailing blanks on the line.
    for (int j = 0; j < 3; ++j)
        text += Zephal_A(units[j], unitsWidth) + (unitsWidth == 10 || j < 2 ? "  " : "");
    report.Line(text);
    const char *last = "    ALL DATA FOR THIS ACC DELETED FROM THIS JOB.";
    if (setsError)
        report.ErrorLine(last);
    else
        report.Line(last);
}

bool Zephal10_ReadAircraft(const std::string &database, Zephal10_Group &g, Zephal10_Aircraft &a,
                           Zephal_Report &report) {
    static const fortrt::Format headerFmt("(9X,A1,A6,A2,A1,A1)");
    static const fortrt::Format line2Fmt("(A20,A20,I2,1X,A20,A5,10X,A12,A11,I5,3X,I5)");
    static const fortrt::Format line3Fmt("(A20,3(F9.2,1X,A10,1X,2F9.2))");
    static const fortrt::Format line4Fmt("(I4,9F6.1)");
    static const fortrt::Format line5Fmt("(31F4.1)");

    a.nds = 0;
    a.code = g.code;
    if (!Zephal_OpenExisting(Zephal_DatabaseUnit, database)) {
        report.ErrorLine(" ERROR: THE FLIGHT NOISE DATABASE " + database + " CANNOT BE OPENED.");
        return false;
    }
    Closer closer;
    // Blank units alone are not enough: when power settings were requested, the units still have
    // to match one of the three.
    const bool firstGroup = blankText(g.units) && g.allDatasets();
    std::string text;
    for (;;) {
        char type = ' ', prefix = ' ', interp = ' ';
        std::string code, opc;
        int st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, headerFmt, type, fortrt::chars(code, 6),
                              fortrt::chars(opc, 2), prefix, interp);
        if (st == fortrt::END)
            break;
        if (st != fortrt::OK)
            goto unreadable;
        // Only one record is passed here, so the search falls back into step at the next record
        // with F in column 10.
        if (type != 'F')
            continue;
        if (code != g.code) {
            // Datasets of one aircraft stand together, so another code after the first match ends
            // the reading. Before a match, the other four lines of the foreign dataset are skipped
            // to reach the next header.
            if (a.nds > 0)
                break;
            for (int i = 0; i < 4; ++i)
                if (fortrt::skip_record(fortrt::iostat, Zephal_DatabaseUnit) != fortrt::OK)
                    break;
            continue;
        }
        // Tested before the slot is taken, so slot 15 is the last one filled. The error is
        // reported, yet the call still succeeds with the 15 datasets kept.
        if (a.nds == Zephal10_MaxDatasets) {
            report.Line("\f   NOT ALL REFERENCE DATA WERE READ FOR AIRCRAFT CODE=" + code);
            report.ErrorLine(
                "   THERE ARE MORE THAN THE MAXIMUM NUMBER (15) OF REFERENCE DATASETS IN THE FILE.");
            break;
        }
        Zephal10_Dataset &ds = a.ds[++a.nds];
        // The aircraft may still hold an earlier group's data, so the slot is reset before it is
        // filled.
        ds = Zephal10_Dataset{};
        ds.opc = opc;
        ds.prefix = prefix;
        ds.type = interp;
        ds.name = code + opc + prefix + interp;
        std::string drag1, drag2;
        float values[3] = {}, spare[6] = {};
        std::string units[3];
        float ref[9] = {};
        // Name, engine, source and date belong to the aircraft, not the dataset, so those of the
        // last dataset read remain. The reads that follow run only while st is OK, which keeps the
        // first failure for the test after them.
        st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, line2Fmt, fortrt::chars(a.name, 20),
                          fortrt::chars(a.engine, 20), a.engines, fortrt::chars(drag1, 20),
                          fortrt::chars(drag2, 5), fortrt::chars(a.source, 12), fortrt::chars(a.date, 11),
                          ds.dref, ds.vref);
        if (st == fortrt::OK)
            st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, line3Fmt, fortrt::chars(ds.powerDesc, 20),
                              values[0], fortrt::chars(units[0], 10), spare[0], spare[1], values[1],
                              fortrt::chars(units[1], 10), spare[2], spare[3], values[2],
                              fortrt::chars(units[2], 10), spare[4], spare[5]);
        if (st == fortrt::OK)
            st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, line4Fmt, ds.nrec, ref);
        if (st == fortrt::OK) {
            float spl[Zephal_NumBands];
            st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, line5Fmt, spl);
            // The file row counts from 0, the band array from 1.
            for (int n = 1; n <= Zephal_NumBands; ++n)
                ds.spl[n] = spl[n - 1];
        }
        if (st != fortrt::OK)
            goto unreadable;
        ds.drag = drag1 + drag2;
        ds.theta = ref[0], ds.pnl = ref[1], ds.pnlt = ref[2], ds.al = ref[3], ds.alt = ref[4];
        ds.epnl = ref[5], ds.sel = ref[6], ds.selt = ref[7], ds.c = ref[8];
        for (int j = 0; j < 3; ++j)
            ds.unitsAll[j] = units[j];
        const int group = Zephal10_UnitsGroup(units, g.units, firstGroup);
        if (group < 0) {
            Zephal10_UnitsMessage(g, opc, units, 10, true, report);
            a.nds = 0;
            return false;
        }
        // If only the second of the three units matches, group is 1 and values[1] becomes the
        // reference power setting.
        ds.rps = values[group];
        ds.units = units[group];
    }
    if (a.nds == 0) {
        report.ErrorLine("\f   NO POWER SETTINGS WERE FOUND FOR AIRCRAFT CODE = " + g.code);
        return false;
    }
    if (firstGroup)
        g.units = a.ds[1].units;
    return true;

// Reached by goto from inside the loop. An initialized variable declared at function level between
// the loop and this label would keep those jumps from compiling.
unreadable:
    report.ErrorLine(" ERROR READING THE FLIGHT NOISE DATABASE " + database + ": " +
                     fortrt::last_error().message);
    a.nds = 0;
    return false;
}
