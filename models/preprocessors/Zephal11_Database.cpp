/*
 * Finds one aircraft's run-up datasets in the sequential static noise database and loads them into
 * numbered slots. The load routine opens the database unit, lets the reader work through it and
 * closes it again, whatever the outcome. The reader rewinds, scans headers until the aircraft code
 * matches, then alternates dataset bodies with the next header until the code changes or the file
 * ends. All helpers share the unit's position, so each header must be followed by reading or
 * skipping exactly its own records. Success returns 0; a failure returns a positive status,
 * reports an error and leaves the dataset count at 0.
 */
#include "Zephal11_Database.h"

#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <fortrt.h>

namespace {

// Equals what readBody consumes: description, powers, one skipped record and 31 bands, 3 + 31 =
// 34. Change both together, or the next header read lands inside a dataset.
constexpr int kRecordsAfterHeader = 34;
// Has no case of its own in the reader's message switch, so it takes the default text with the
// runtime's last error.
constexpr int kUnreadable = 5;

struct Header {
    std::string code, opc;
    char flag = ' ';
};

// Reads a header record: OK, END, or an error status.
int readHeader(Header &h) {
    static const fortrt::Format fmt("(10X,A6,A2,A1)");
    return fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, fmt, fortrt::chars(h.code, 6),
                        fortrt::chars(h.opc, 2), h.flag);
}

bool skip(int n) {
    for (int i = 0; i < n; ++i)
        if (fortrt::skip_record(fortrt::iostat, Zephal_DatabaseUnit) != fortrt::OK)
            return false;
    return true;
}

// Records 2 to 35 into a slot. Returns the fortrt status; badBand is set on a wrong band number.
int readBody(Zephal11_Dataset &ds, int &engines, bool &badBand) {
    // The engine count goes to the aircraft, not the dataset, so the last dataset read determines
    // it.
    static const fortrt::Format descFmt("(A20,A20,A14,I2,1X,10X,A12,A11)");
    static const fortrt::Format powerFmt("(A20,3(F9.2,1X,A10))");
    static const fortrt::Format bandFmt("(2X,I2,3X,19F5.1)");
    int st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, descFmt, fortrt::chars(ds.aircraftName, 20),
                          fortrt::chars(ds.engine, 20), fortrt::chars(ds.suppressor, 14), engines,
                          fortrt::chars(ds.source, 12), fortrt::chars(ds.date, 11));
    if (st == fortrt::OK)
        st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, powerFmt, fortrt::chars(ds.powerDesc, 20),
                          ds.value[0], fortrt::chars(ds.units[0], 10), ds.value[1],
                          fortrt::chars(ds.units[1], 10), ds.value[2], fortrt::chars(ds.units[2], 10));
    if (st == fortrt::OK)
        st = fortrt::skip_record(fortrt::iostat, Zephal_DatabaseUnit);
    for (int j = 1; j <= Zephal_NumBands && st == fortrt::OK; ++j) {
        int band = 0;
        float levels[Zephal11_NumAngles];
        st = fortrt::read(fortrt::iostat, Zephal_DatabaseUnit, bandFmt, band, levels);
        // Band records must come in order, numbered 10 to 40 for j = 1 to 31. A wrong number only
        // sets the flag; reading goes on, and the caller rejects the aircraft afterwards.
        if (band != j + 9)
            badBand = true;
        for (int i = 1; i <= Zephal11_NumAngles; ++i)
            ds.L[i][j] = levels[i - 1];
    }
    return st;
}

} // namespace

// Needs the database unit open. The profile's code, nps and nfix decide which datasets are loaded.
int Zephal11_RDSTAT(const Zephal11_Profile &p, Zephal11_Aircraft &a, Zephal_Report &report) {
    a.nopc = 0;
    a.nfixdb = 0;
    a.code = p.code;
    const std::string acc = Zephal_A(p.code, 6);
    const auto fail = [&](int status) {
        switch (status) {
        case 1:
            report.ErrorLine("\f   ERROR IN NORMALIZED SPL INPUT.  DATA FOR ACC= " + acc +
                             " WILL BE DELETED.");
            break;
        case 2:
            report.ErrorLine("\f   NO NORMALIZED DATASETS WERE FOUND FOR AIRCRAFT CODE= " + acc);
            break;
        case 3:
            report.Line("\f   THE NORMALIZED REFERENCE FILE CONTAINS DATASETS FOR MORE THAN " +
                        Zephal_I(Zephal11_MaxDatasets, 2) +
                        " DIFFERENT OPERATION POWER CODES FOR AIRCRAFT CODE=" + acc);
            report.Line("   THE MAXIMUM NUMBER PERMITTED BY THE PROGRAM ARRAY DIMENSIONS IS " +
                        Zephal_I(Zephal11_MaxDatasets, 2));
            report.ErrorLine("   NO DATA WILL BE PROCESSED FOR THIS AIRCRAFT.");
            break;
        case 4:
            report.Line("\f   NO DATA FOR AFTERBURNER, WET OR WITH JETS (IFC>0) FOUND IN THE NORMALIZED "
                        "REFERENCE FILE.");
            report.ErrorLine("   ALL COMPUTATIONS FOR ACC= " + acc + " WILL BE DELETED FROM THIS JOB.");
            break;
        default:
            report.ErrorLine(" ERROR READING THE STATIC NOISE DATABASE: " + fortrt::last_error().message);
            break;
        }
        // Datasets loaded before the failure are dropped by the count alone; the code and nfixdb
        // keep their values.
        a.nopc = 0;
        return status;
    };

    fortrt::rewind(fortrt::iostat, Zephal_DatabaseUnit);
    Header h;
    for (;;) {
        const int st = readHeader(h);
        if (st == fortrt::END)
            return fail(2);
        if (st != fortrt::OK)
            return fail(kUnreadable);
        if (h.code == p.code)
            break;
        if (!skip(kRecordsAfterHeader))
            return fail(2);
    }
    // h holds the header of a dataset of the aircraft.
    for (;;) {
        int k = 0;
        // A repeated operation power code reuses its slot: the later body overwrites the earlier
        // one, while name and flag stay from the first header, and the repeat doesn't count toward
        // the limit.
        for (int j = 1; j <= a.nopc && k == 0; ++j)
            if (a.ds[j].opc == h.opc)
                k = j;
        bool load = true;
        if (k == 0) {
            // Fixed datasets are passed over only when the profile lists settings and none is
            // fixed; with nps at 0 all are wanted, so they load.
            if (h.flag == 'F' && p.nfix == 0 && p.nps > 0) {
                load = false; // fixed data are not wanted by this profile
                if (!skip(kRecordsAfterHeader))
                    break;
            } else {
                // Tested before the increment, so eight distinct codes fit and a ninth fails the
                // whole aircraft.
                if (a.nopc == Zephal11_MaxDatasets)
                    return fail(3);
                k = ++a.nopc;
                // Clears what an earlier aircraft left in the slot, including the record of an
                // adjustment already added to its levels.
                a.ds[k] = Zephal11_Dataset{};
                a.ds[k].name = h.code + h.opc + h.flag;
                a.ds[k].opc = h.opc;
                a.ds[k].flag = h.flag == 'F' ? 'F' : h.flag;
                if (h.flag == 'F')
                    ++a.nfixdb;
            }
        }
        if (load) {
            bool badBand = false;
            const int st = readBody(a.ds[k], a.engines, badBand);
            if (st != fortrt::OK)
                return fail(kUnreadable);
            if (badBand)
                return fail(1);
        }
        const int st = readHeader(h);
        // The aircraft's datasets must be adjacent: the first header with another code ends the
        // load. End of file is a normal finish here, unlike in the search above.
        if (st == fortrt::END || (st == fortrt::OK && h.code != p.code))
            break;
        if (st != fortrt::OK)
            return fail(kUnreadable);
    }
    if (p.nfix > 0 && a.nfixdb == 0)
        return fail(4);
    // Bands 1 to 7 can only lower this start value. A level of 12.0 in band 5 at one angle of one
    // dataset makes it 5 for the whole aircraft; 0.5 or less doesn't count as data.
    int first = 8;
    for (int k = 1; k <= a.nopc; ++k)
        for (int i = 1; i <= Zephal11_NumAngles; ++i)
            for (int j = 1; j <= Zephal_NumBands; ++j) {
                float &l = a.ds[k].L[i][j];
                // Zeroing comes first, so a 999.0 in band 3 becomes 0 and doesn't lower the first
                // band; exactly 990.0 is kept as a level.
                if (l > 990.0f)
                    l = 0.0f;
                else if (j <= 7 && l > 0.5f && j < first)
                    first = j;
            }
    a.jfirst = first;
    return 0;
}

int Zephal11_LoadAircraft(const std::string &database, const Zephal11_Profile &p, Zephal11_Aircraft &a,
                          Zephal_Report &report) {
    // When the open fails the reader never runs, so only the dataset count is reset here and
    // a.code still names the earlier aircraft.
    if (!Zephal_OpenExisting(Zephal_DatabaseUnit, database)) {
        report.ErrorLine(" ERROR: THE STATIC NOISE DATABASE " + database + " CANNOT BE OPENED.");
        a.nopc = 0;
        return kUnreadable;
    }
    const int status = Zephal11_RDSTAT(p, a, report);
    fortrt::close(fortrt::iostat, Zephal_DatabaseUnit);
    return status;
}
