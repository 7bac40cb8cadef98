/*
 * Turns the fixed-column records of Zephal_InputUnit into a header and then, one call at a time,
 * into aircraft groups with their defaults applied. The header has to be read first, because the
 * records are taken in sequence. Within a group the raw text of a record is checked before its
 * parsed numbers are tested, then the weather is settled, and last the power-setting lines are
 * read in order. A failure is reported where it is found and ends the group, which may then be
 * partly filled.
 */
#include "Zephal10_InputDeck.h"

#include "ZephalShared_Files.h"

#include <Zephal_DeckWeather.h>

#include <cmath>
#include <fortrt.h>

namespace {

void readFailure(const char *what, Zephal_Report &report) {
    report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": " + what + " (" +
                     Zephal_DeckReadError() + ")");
}

} // namespace

// A blank means different things for the two switches: it leaves the full listing off but still
// asks for the deck, so only a character other than "Y" or blank turns the deck off. When the read
// fails, both switches keep the values they came in with.
bool Zephal10_ReadHeader(Zephal10_Header &header, Zephal_Report &report) {
    static const fortrt::Format fmt("(A11,1X,A1,1X,A1)");
    char listing = ' ', deck = ' ';
    const int st =
        fortrt::read(fortrt::iostat, Zephal_InputUnit, fmt, fortrt::chars(header.date, 11), listing, deck);
    if (st != fortrt::OK) {
        readFailure(st == fortrt::END ? "THE DECK HAS NO HEADER RECORD" : "HEADER RECORD", report);
        return false;
    }
    header.fullListing = listing == 'Y';
    header.writeDeck = deck == 'Y' || deck == ' ';
    return true;
}

// Two zeros give the sum 0 and select the standard-day table. With a sum above 0 a field under its
// lowest given value is replaced on its own: a temperature of 80 stays 80 even when the humidity
// beside it is too low and takes the standard value.
void Zephal10_SetWeather(Zephal10_Group &g, int temperature, int humidity) {
    const Zephal_DeckWeatherLimits &given = Zephal_FlightDeckWeather;
    if (temperature + humidity > 0) {
        g.temperature = temperature < given.LowestTemperatureF ? Zephal_StandardDayTemperatureF : temperature;
        g.humidity = humidity < given.LowestHumidityPercent ? Zephal_StandardDayHumidityPercent : humidity;
        g.standardDay = false;
        // The absorption is computed from the stored values, so it must follow the two
        // substitutions above.
        g.alpha = Zephal_ALPHA(static_cast<float>(g.temperature), static_cast<float>(g.humidity));
    } else {
        g.temperature = Zephal_StandardDayTemperatureF;
        g.humidity = Zephal_StandardDayHumidityPercent;
        g.standardDay = true;
        g.alpha = Zephal_ALPHASTD();
    }
}

Zephal10_GroupRead Zephal10_ReadGroup(Zephal10_Group &g, Zephal_Report &report) {
    static const fortrt::Format aircraftFmt("(A6,I4,I5,1X,A1,1X,I2,F5.0,A10)");
    static const fortrt::Format settingFmt("(A9,1X,F9.2,1X,A10,1X,A1,8X,F5.0)");
    int temperature = 0, humidity = 0, nps = 0;
    float deln = 0.0f;
    char version = ' ';
    std::string units;
    std::string line;
    // The record is kept as text because the column checks below need it after it has been parsed.
    // The end of the deck is a normal result at this point only; among the setting lines it is a
    // failure.
    int st = Zephal_NextRecord(line);
    if (st == fortrt::OK)
        st = fortrt::read(fortrt::iostat, line, aircraftFmt, fortrt::chars(g.code, 6), temperature, humidity,
                          version, nps, deln, fortrt::chars(units, 10));
    if (st == fortrt::END)
        return Zephal10_GroupRead::End;
    if (st != fortrt::OK) {
        readFailure("AIRCRAFT LINE", report);
        return Zephal10_GroupRead::Failed;
    }
    const std::string record = "AIRCRAFT LINE " + g.code;
    const Zephal10_AircraftFields &f = Zephal10_AircraftLine;
    static const Zephal_DeckDeclaration declared = Zephal10_Declaration();
    // The chain stops at its first failing check. The tests of the raw text come before the range
    // tests of the parsed numbers.
    if (!Zephal_RecordWithinField(line, fortrt::inquire_record(Zephal_InputUnit), f.deln, record, report) ||
        !Zephal_RecordLeavesBlanks(line, fortrt::inquire_record(Zephal_InputUnit),
                                   Zephal_FlightAircraftRecord.All(), record, report) ||
        !Zephal_RecordFieldsFilled(line, fortrt::inquire_record(Zephal_InputUnit), declared.aircraft, record,
                                   report) ||
        !Zephal_RecordFieldsFilled(line, fortrt::inquire_record(Zephal_InputUnit), {&declared.count, 1},
                                   record, report) ||
        !Zephal_InRange(temperature, f.temperature, record, report) ||
        !Zephal_InRange(humidity, f.humidity, record, report) ||
        !Zephal_InRange(nps, f.count, record, report) || !Zephal_InRange(deln, f.deln, record, report))
        return Zephal10_GroupRead::Failed;
    g.version = version == ' ' ? 'W' : version;
    // Anything smaller than 0.000001 in size, negative zero included, is stored as plain 0.
    g.deln = std::fabs(deln) < 0.000001f ? 0.0f : deln;
    g.units = units;
    g.nps = nps;
    g.toneMetrics = true;
    g.civil = false;
    // The first character of the code is skipped: "A00650" gives 650. A letter or blank among the
    // other five gives -1, which lies outside the route grid's helicopter range of 600 to 699.
    int number = -1;
    const std::string digits = g.code.substr(1, 5);
    if (digits.find_first_not_of("0123456789") == std::string::npos)
        number = std::stoi(digits);
    g.aircraftNumber = number;
    Zephal10_SetWeather(g, temperature, humidity);

    const int lines = nps > Zephal10_MaxPowerSettings ? Zephal10_MaxPowerSettings : nps;
    if (nps > Zephal10_MaxPowerSettings)
        g.nps = Zephal10_MaxPowerSettings;
    // Settings are stored from index 1. A count of 0 reads no lines and the group is still
    // returned as Ok.
    for (int i = 1; i <= lines; ++i) {
        Zephal10_PowerSetting &ps = g.ps[i];
        char type = ' ';
        const std::string where = "POWER-SETTING LINE " + std::to_string(i) + " OF " + g.code;
        // These checks concern the record that the read below consumes, so they have to stay ahead
        // of it.
        if (!Zephal_NextRecordWithinField(Zephal10_SettingLine.power, where, report) ||
            !Zephal_NextRecordWithinField(Zephal10_SettingLine.airspeed, where, report) ||
            !Zephal_NextRecordLeavesBlanks(Zephal_FlightSettingRecord.All(), where, report) ||
            !Zephal_NextRecordFieldsFilled(declared.setting, where, report))
            return Zephal10_GroupRead::Failed;
        const int s =
            fortrt::read(fortrt::iostat, Zephal_InputUnit, settingFmt, fortrt::chars(ps.profileId, 9), ps.ps,
                         fortrt::chars(ps.units, 10), type, ps.airspeed);
        if (s != fortrt::OK) {
            readFailure(s == fortrt::END ? "THE DECK ENDS AMONG THE POWER-SETTING LINES OF AN AIRCRAFT"
                                         : "POWER-SETTING LINE",
                        report);
            return Zephal10_GroupRead::Failed;
        }
        const std::string setting = "POWER-SETTING LINE " + ps.profileId;
        if (!Zephal_InRange(ps.ps, Zephal10_SettingLine.power, setting, report) ||
            !Zephal_InRange(ps.airspeed, Zephal10_SettingLine.airspeed, setting, report))
            return Zephal10_GroupRead::Failed;
        ps.type = type;
        // Each line overwrites the group's units, so those of the last setting replace the ones
        // from the aircraft line.
        g.units = ps.units;
    }
    return Zephal10_GroupRead::Ok;
}
