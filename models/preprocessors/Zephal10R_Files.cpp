/*
 * Turns the flight input deck and the flight noise database into the group and aircraft records
 * that the route build works on. The date has to be read first, because it is the deck's first
 * record; each later call for an aircraft line also takes the power-setting lines below it and
 * finds a reference power code for each of them. The database is a sequential file of five-record
 * datasets, and both of its readers rewind it before they search, so neither depends on where the
 * other stopped. Failures go to the listing and come back as a status, except an aircraft missing
 * from the lookup, which is thrown.
 */
#include "Zephal10R_Files.h"

#include "Zephal10_Database.h"

#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <Zephal_DeckWeather.h>
#include <fortrt.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kDb = Zephal_DatabaseUnit;

// Stops at the first record that cannot be skipped. The callers below ignore the result: at the
// end of the database their next header read fails too, and that is what ends their loops.
bool skip(int unit, int n) {
    for (int i = 0; i < n; ++i)
        if (fortrt::skip_record(fortrt::iostat, unit) != fortrt::OK)
            return false;
    return true;
}

// Text that does not read as a number gives 0, the same as a written zero, so a caller that must
// tell the two apart has to check the text itself.
float freeFormat(const std::string &text) {
    float v = 0.0f;
    if (fortrt::read_list(fortrt::iostat, text, v) != fortrt::OK)
        return 0.0f;
    return v;
}

} // namespace

// Each line is tested first as text, for its layout, and then as numbers, for their ranges. A
// failure returns at once and leaves the group partly filled, so its contents count only when Ok
// is returned. The reference lookup can also leave this function by throwing
// Zephal10R_MissingAircraft, which is not caught here.
Zephal10R_Read Zephal10R_ReadLine(Zephal10R_Line &line, std::string &units, Zephal_Report &report) {
    // Columns: code 1-6, temperature 7-10, humidity 11-15, number of settings 19-20, DELN 21-25.
    // Under F5.0 a decimal point in the field is honoured, and a field without one is a whole
    // number.
    static const fortrt::Format aircraftFmt("(A6,I4,I5,3X,I2,F5.0)");
    // Columns: power code 8-9, setting 11-19, units 21-30, letter 32, airspeed 41-45.
    static const fortrt::Format settingFmt("(7X,A2,1X,A9,1X,A10,1X,A1,8X,F5.0)");
    Zephal10_Group &g = line.group;
    int temperature = 0, humidity = 0, nps = 0;
    float deln = 0.0f;
    std::string text;
    int st = Zephal_NextRecord(text);
    if (st == fortrt::OK)
        st = fortrt::read(fortrt::iostat, text, aircraftFmt, fortrt::chars(g.code, 6), temperature, humidity,
                          nps, deln);
    if (st == fortrt::END)
        return Zephal10R_Read::End;
    if (st != fortrt::OK) {
        report.Line(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": AIRCRAFT LINE (" +
                    Zephal_DeckReadError() + ")");
        return Zephal10R_Read::Failed;
    }
    const std::string record = "AIRCRAFT LINE " + g.code;
    const Zephal10R_AircraftFields &f = Zephal10R_AircraftLine;
    // A temperature below the lowest asks for the standard day, humidity and all.
    const bool weatherGiven = temperature >= Zephal_RouteDeckWeather.LowestTemperatureF;
    static const Zephal_DeckDeclaration declared = Zephal10R_Declaration();
    // The tests run in order and stop at the first that fails, so later ones are not tried on a
    // line already refused. The layout tests come before the ranges because a number moved out of
    // its columns can still convert, to a different value that may lie in range.
    if (!Zephal_RecordWithinField(text, fortrt::inquire_record(Zephal_InputUnit), f.deln, record, report) ||
        !Zephal_RecordLeavesBlanks(text, fortrt::inquire_record(Zephal_InputUnit),
                                   Zephal_FlightAircraftRecord.All(), record, report) ||
        !Zephal_RecordFieldsFilled(text, fortrt::inquire_record(Zephal_InputUnit), declared.aircraft, record,
                                   report) ||
        !Zephal_RecordFieldsFilled(text, fortrt::inquire_record(Zephal_InputUnit), {&declared.count, 1},
                                   record, report) ||
        !Zephal_InRange(temperature, f.temperature, record, report) ||
        !Zephal_InRange(humidity, weatherGiven ? model::kHumidityPercent : f.humidity.range, record,
                        f.humidity.name, report) ||
        !Zephal_InRange(nps, f.count, record, report) || !Zephal_InRange(deln, f.deln, record, report))
        return Zephal10R_Read::Failed;
    g.grid = &Zephal10_RouteGrid();
    g.nps = std::min(nps, Zephal10_MaxPowerSettings);
    // Anything within a millionth of zero, negative zero included, becomes plain 0, so no stray
    // sign is carried into the printed DELN.
    g.deln = std::fabs(deln) < 0.000001f ? 0.0f : deln;
    g.version = 'W';
    g.toneMetrics = true;
    g.civil = false;
    const std::string digits = g.code.substr(1, 5);
    // The number is the last five characters of the code: "013001" gives 13001, while "01A001" or
    // a code with a blank there gives -1.
    g.aircraftNumber = digits.find_first_not_of("0123456789") == std::string::npos ? std::stoi(digits) : -1;
    if (!weatherGiven) {
        g.temperature = Zephal_StandardDayTemperatureF, g.humidity = Zephal_StandardDayHumidityPercent;
        g.standardDay = true;
        g.alpha = Zephal_ALPHASTD();
    } else {
        g.temperature = temperature, g.humidity = humidity, g.standardDay = false;
        g.alpha = Zephal_ALPHA(static_cast<float>(temperature), static_cast<float>(humidity));
    }
    // Settings are numbered from 1. One bad line fails the whole aircraft, including the settings
    // already read.
    for (int i = 1; i <= g.nps; ++i) {
        Zephal10_PowerSetting &ps = g.ps[i];
        char letter = ' ';
        std::string opc;
        const std::string where = "POWER-SETTING LINE " + std::to_string(i) + " OF " + g.code;
        if (!Zephal_NextRecordWithinField(Zephal10R_SettingLine.power, where, report) ||
            !Zephal_NextRecordWithinField(Zephal10R_SettingLine.airspeed, where, report) ||
            !Zephal_NextRecordLeavesBlanks(Zephal_FlightSettingRecord.All(), where, report) ||
            !Zephal_NextRecordFieldsFilled(declared.setting, where, report))
            return Zephal10R_Read::Failed;
        const int s =
            fortrt::read(fortrt::iostat, Zephal_InputUnit, settingFmt, fortrt::chars(opc, 2),
                         fortrt::chars(ps.psText, 9), fortrt::chars(units, 10), letter, ps.airspeed);
        if (s != fortrt::OK) {
            report.Line(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": " +
                        (s == fortrt::END
                             ? "IT ENDS AT LINE " + std::to_string(fortrt::inquire_record(Zephal_InputUnit)) +
                                   " AMONG THE POWER-SETTING LINES OF AN AIRCRAFT"
                             : "POWER-SETTING LINE (" + Zephal_DeckReadError() + ")"));
            return Zephal10R_Read::Failed;
        }
        // The operation's power code names the profile the deck writes: two digits, as the editor
        // writes them ("01"); a sign, a point or a blank would name another profile.
        if (opc.size() != 2 || opc.find_first_not_of("0123456789") != std::string::npos) {
            report.ErrorLine(" ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": " + where + " (LINE " +
                             std::to_string(fortrt::inquire_record(Zephal_InputUnit)) +
                             "): THE OPERATION POWER CODE IN COLUMNS " +
                             std::to_string(Zephal_FlightSettingRecord.PowerCode.First) + " TO " +
                             std::to_string(Zephal_FlightSettingRecord.PowerCode.Last) + " IS \"" + opc +
                             "\"; IT MUST BE TWO DIGITS");
            return Zephal10R_Read::Failed;
        }
        // The setting's text is written to the deck as read: right-aligned in its field, whatever
        // blanks the input deck left around it within its columns.
        {
            const std::size_t first = ps.psText.find_first_not_of(' ');
            const std::size_t last = ps.psText.find_last_not_of(' ');
            const std::string value =
                first == std::string::npos ? std::string() : ps.psText.substr(first, last - first + 1);
            // The field keeps its width: "  85.0   " has the value "85.0", so 9 - 4 = 5 blanks go
            // in front and the result is "     85.0". An all-blank field stays all blank.
            ps.psText = std::string(ps.psText.size() - value.size(), ' ') + value;
        }
        // Code "013001" with power code "01" gives "F01300101", nine characters.
        ps.profileId = "F" + g.code + opc;
        // The setting is held as text; the lookup reads it as a fixed field and the selection as a
        // free-format number, and both must read it as a setting the noise data can give.
        const std::string setting = "POWER-SETTING LINE " + ps.profileId;
        float lookupValue = 0.0f;
        // The two readings differ when the text has no decimal point: F9.2 takes the last two
        // digits as decimals, so "1250" is 12.5 to the lookup but 1250 in free format. With
        // "1250." both give 1250.
        if (fortrt::read(fortrt::iostat, ps.psText, "(F9.2)", lookupValue) != fortrt::OK) {
            report.Line(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": POWER-SETTING LINE (" +
                        Zephal_DeckReadError() + ")");
            return Zephal10R_Read::Failed;
        }
        ps.ps = freeFormat(ps.psText);
        if (!Zephal_InRange(lookupValue, Zephal10R_SettingLine.power, setting, report) ||
            !Zephal_InRange(ps.ps, Zephal10R_SettingLine.power, setting, report) ||
            !Zephal_InRange(ps.airspeed, Zephal10R_SettingLine.airspeed, setting, report))
            return Zephal10R_Read::Failed;
        ps.type = letter;
        // The reference is looked up in the units of this setting's own line, so this has to come
        // after the formatted read has set them.
        ps.referenceOpc = Zephal10R_LookupReference(g.code, lookupValue, letter, units);
        // The output code is the setting's place in the deck, 1 giving "01" and 10 giving "10"; it
        // is not the power code read from the line.
        ps.outputOpc = (i < 10 ? "0" : "") + std::to_string(i);
    }
    // With several settings, the units of the last line read stand for the whole group.
    g.units = units;
    return Zephal10R_Read::Ok;
}

Zephal10R_Read Zephal10R_ReadDate(std::string &date, Zephal_Report &report) {
    std::string record;
    const int st = fortrt::read_record(fortrt::iostat, Zephal_InputUnit, record);
    if (st == fortrt::END)
        return Zephal10R_Read::End;
    // A deck without its date line would have its first aircraft or power-setting line taken for it
    // and the next line for the first aircraft.
    if (st != fortrt::OK || !Zephal_ReadsAsDate(record)) {
        report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() +
                         ": LINE 1 DOES NOT BEGIN WITH THE RUN DATE (19 DEC 2026): \"" + record + "\"");
        return Zephal10R_Read::Failed;
    }
    // The date is exactly the first 11 characters; whatever follows it on the line is dropped.
    date = record.substr(0, 11);
    return Zephal10R_Read::Ok;
}

// Collects the aircraft's power values in ascending order, one list for each interpolation letter,
// then picks from the list that the requested letter selects. An exact match wins for every
// letter; only P and V fall back on a neighbouring value.
std::string Zephal10R_LookupReference(const std::string &code, float ps, char letter,
                                      const std::string &units) {
    static const fortrt::Format headerFmt("(10X,A6,A2,1X,A1)");
    static const fortrt::Format powerFmt("(20X,F9.2,1X,A10,19X,F9.2,1X,A10,19X,F9.2,1X,A10)");
    fortrt::rewind(fortrt::iostat, kDb);
    std::string c, opc;
    char l = ' ';
    for (;;) {
        if (fortrt::read(fortrt::iostat, kDb, headerFmt, fortrt::chars(c, 6), fortrt::chars(opc, 2), l) !=
            fortrt::OK)
            throw Zephal10R_MissingAircraft{code};
        if (c == code)
            break;
        // The header is the first of a dataset's five records, so four more lead to the next
        // header.
        skip(kDb, 4);
    }
    std::vector<std::pair<float, std::string>> lists[3]; // P, F, V, ascending
    for (;;) {
        float v[3] = {};
        std::string u[3];
        // Of the dataset's records only the header and the third are needed: one is skipped here
        // and two after the read, which leaves the file at the next header.
        skip(kDb, 1);
        fortrt::read(fortrt::iostat, kDb, powerFmt, v[0], fortrt::chars(u[0], 10), v[1],
                     fortrt::chars(u[1], 10), v[2], fortrt::chars(u[2], 10));
        // The third value is taken whenever neither of the first two units equals the requested
        // one; its own units are not compared.
        const float value = u[0] == units ? v[0] : (u[1] == units ? v[1] : v[2]);
        const int which = l == 'P' ? 0 : (l == 'F' ? 1 : (l == 'V' ? 2 : -1));
        if (which >= 0 && lists[which].size() < Zephal10_MaxDatasets) {
            auto &list = lists[which];
            auto at = list.begin();
            // Going past equal values keeps duplicates in file order, so an exact match returns
            // the one that comes first in the database.
            while (at != list.end() && at->first <= value)
                ++at;
            list.insert(at, {value, opc});
        }
        skip(kDb, 2);
        // The search ends at the first header of another aircraft, so only datasets that follow
        // one another directly are seen. Zephal10R_ReadAircraft, in contrast, goes on through the
        // file.
        if (fortrt::read(fortrt::iostat, kDb, headerFmt, fortrt::chars(c, 6), fortrt::chars(opc, 2), l) !=
                fortrt::OK ||
            c != code)
            break;
    }
    // A fixed setting cannot be interpolated, so without an exact match it has no reference.
    if (letter == 'F') {
        for (const auto &[value, code2] : lists[1])
            if (value == ps)
                return code2;
        return "--";
    }
    if (letter != 'P' && letter != 'V')
        return "--";
    const auto &list = lists[letter == 'P' ? 0 : 2];
    if (list.empty())
        return "--";
    // Exact comparison of floats works here because the setting and the database values are both
    // read with F9.2, so equal texts give equal numbers.
    for (const auto &[value, code2] : list)
        if (value == ps)
            return code2;
    if (ps < list.front().first)
        return list.front().second;
    std::string below = list.front().second;
    // The list ascends, so the last value below ps is the nearest one. With 10, 20 and 30 in the
    // list, 25 takes the code of 20, 35 that of 30, and 5 has already taken that of 10 above.
    for (const auto &[value, code2] : list)
        if (value < ps)
            below = code2;
    return below;
}

// Reads the whole database and keeps each dataset of the aircraft, numbered from 1. The name,
// engine, source and date are read again with each dataset, so on return they are those of the
// last one. notFound is only ever set to true here, so the caller must clear it beforehand.
bool Zephal10R_ReadAircraft(Zephal10_Group &g, Zephal10_Aircraft &a,
                            const std::function<void(const Zephal10_Aircraft &)> &header, bool &notFound,
                            Zephal_Report &report) {
    static const fortrt::Format headerFmt("(10X,A6,A2,1X,A1)");
    static const fortrt::Format line2Fmt("(A10,10X,A15,6X,I2,A25,10X,A10,4X,A10,I5,3X,I5)");
    // The three value and units pairs lie in the same columns as in the lookup's powerFmt; a
    // change to one format has to be made in both.
    static const fortrt::Format line3Fmt("(A20,A9,1X,A10,19X,A9,1X,A10,19X,A9,1X,A10)");
    static const fortrt::Format line4Fmt("(I4,9F6.1)");
    static const fortrt::Format line5Fmt("(31F4.1)");
    // Decided before the loop, as the group's units stay blank until all datasets are read.
    const bool firstUnits = g.units.find_first_not_of(' ') == std::string::npos && g.allDatasets();
    a.nds = 0;
    a.code = g.code;
    fortrt::rewind(fortrt::iostat, kDb);
    for (;;) {
        std::string code, opc;
        char letter = ' ';
        if (fortrt::read(fortrt::iostat, kDb, headerFmt, fortrt::chars(code, 6), fortrt::chars(opc, 2),
                         letter) != fortrt::OK)
            break;
        if (code != g.code) {
            skip(kDb, 4);
            continue;
        }
        // Too many datasets is not a failure: the message appears only when a further matching
        // header turns up, and those already read are kept and used.
        if (a.nds == Zephal10_MaxDatasets) {
            report.Line("\f  NOT ALL REFERENCE DATA WERE READ FOR AIRCRAFT CODE=" + g.code.substr(0, 3));
            report.Line("   THERE ARE MORE THAN THE MAXIMUM NUMBER (" + Zephal_I(Zephal10_MaxDatasets, 2) +
                        ") OF REFERENCE DATASETS IN THE FILE.");
            break;
        }
        Zephal10_Dataset &ds = a.ds[++a.nds];
        ds = Zephal10_Dataset{};
        ds.opc = opc;
        // The deck letter is held in two codings: P, F and V become class P, N and I, while the
        // type keeps P, F and V. A letter other than P or F counts as V.
        ds.cls = letter == 'P' ? 'P' : (letter == 'F' ? 'N' : 'I');
        ds.type = letter == 'P' ? 'P' : (letter == 'F' ? 'F' : 'V');
        ds.prefix = ' ';
        ds.name = code + opc + "  ";
        std::string texts[3], units[3];
        float ref[9] = {};
        float spl[Zephal_NumBands] = {};
        bool ok = fortrt::read(fortrt::iostat, kDb, line2Fmt, fortrt::chars(a.name, 10),
                               fortrt::chars(a.engine, 15), a.engines, fortrt::chars(ds.drag, 25),
                               fortrt::chars(a.source, 10), fortrt::chars(a.date, 10), ds.dref,
                               ds.vref) == fortrt::OK;
        // The header goes out before the rest of the dataset is read, so it may already have been
        // passed on when this function returns false.
        if (ok && a.nds == 1)
            header(a);
        ok = ok && fortrt::read(fortrt::iostat, kDb, line3Fmt, fortrt::chars(ds.powerDesc, 20),
                                fortrt::chars(texts[0], 9), fortrt::chars(units[0], 10),
                                fortrt::chars(texts[1], 9), fortrt::chars(units[1], 10),
                                fortrt::chars(texts[2], 9), fortrt::chars(units[2], 10)) == fortrt::OK;
        ok = ok && fortrt::read(fortrt::iostat, kDb, line4Fmt, ds.nrec, ref) == fortrt::OK;
        ok = ok && fortrt::read(fortrt::iostat, kDb, line5Fmt, spl) == fortrt::OK;
        if (!ok) {
            report.Line(std::string(" ERROR READING THE FLIGHT NOISE DATABASE ") + Zephal10R_Database + ": " +
                        fortrt::last_error().message);
            return false;
        }
        // The index returned picks the value and its units together; a negative one means that no
        // pair can serve, and clearing nds leaves the caller no half-read aircraft.
        const int group = Zephal10_UnitsGroup(units, g.units, firstUnits);
        if (group < 0) {
            Zephal10_UnitsMessage(g, opc, units, 6, false, report);
            a.nds = 0;
            return false;
        }
        ds.rpsText = texts[group];
        ds.rps = freeFormat(texts[group]);
        ds.units = units[group];
        ds.theta = ref[0], ds.pnl = ref[1], ds.pnlt = ref[2], ds.al = ref[3], ds.alt = ref[4];
        ds.epnl = ref[5], ds.sel = ref[6], ds.selt = ref[7], ds.c = ref[8];
        for (int n = 1; n <= Zephal_NumBands; ++n)
            ds.spl[n] = spl[n - 1];
    }
    if (a.nds == 0) {
        notFound = true;
        report.Line("\f   NO POWER SETTINGS WERE FOUND FOR AIRCRAFT CODE = " + g.code.substr(0, 3));
        return false;
    }
    if (firstUnits)
        g.units = a.ds[1].units;
    return true;
}

std::string Zephal10R_PowerText(float ps) {
    std::string t;
    if (ps < 10.0f)
        t = Zephal_F(ps, 5, 2);
    else if (ps <= 999.0f)
        t = Zephal_F(ps, 5, 1);
    else
        t = Zephal_I(Zephal_Round(ps), 5);
    return Zephal_A(t, 9);
}
