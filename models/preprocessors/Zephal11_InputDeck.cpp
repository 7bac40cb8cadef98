/*
 * Reads the static input deck in order: the header record once, then one profile with its power
 * settings for each call of Zephal11_RDPROF. Profile and setting records are taken as text first,
 * so that the column checks and the formatted read see the same characters. Each early return of
 * Zephal11_RDPROF leaves the end mark in the code, so a caller needs only that one test. Weather
 * defaults are filled in before the impedance ratio and absorption are worked out from them.
 */
#include "Zephal11_InputDeck.h"

#include "Zephal11_Propagation.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <Zephal_DeckWeather.h>

#include <cmath>
#include <fortrt.h>

namespace {
// The standard day's pressure, taken for a profile whose pressure is left blank or 0.
constexpr double kStandardPressureInHg = 29.92;
// Six characters wide, like the A6 code field it replaces.
const std::string kEnd = "*     ";

// Reports and also ends the reading: with the end mark in the code, the profile looks the same as
// at the end of the deck, and only the error line tells the two apart.
void unreadable(Zephal11_Profile &p, Zephal_Report &report, const char *what) {
    report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": " + what + " (" +
                     Zephal_DeckReadError() + ")");
    p.code = kEnd;
}
} // namespace

bool Zephal11_ReadHeader(Zephal11_Header &h) {
    static const fortrt::Format fmt("(A11,1X,A1,1X,A1,1X,A1)");
    char o1 = ' ', o2 = ' ', o3 = ' ';
    // A status other than OK gives false, whether the deck has ended or the record cannot be read.
    if (fortrt::read(fortrt::iostat, Zephal_InputUnit, fmt, fortrt::chars(h.date, 11), o1, o2, o3) !=
        fortrt::OK)
        return false;
    h.option1 = o1 == ' ' ? 'N' : o1;
    h.option2 = o2 == ' ' ? 'Y' : o2;
    // A blank needs no default here: cases() tests for N alone, so a blank gives both attenuation
    // cases.
    h.option3 = o3;
    return true;
}

// Needs the final weather values, after blanks have been replaced. Pressure enters only through
// the impedance ratio; the ready standard-day absorption is used only when temperature and
// humidity both match that day.
void Zephal11_SetWeather(Zephal11_Profile &p) {
    p.impedanceRatio = Zephal11_ImpedanceRatio(p.temperature, p.pressure);
    if (p.temperature == Zephal_StandardDayTemperatureF && p.humidity == Zephal_StandardDayHumidityPercent)
        p.absorption = Zephal_ALPHASTD();
    else
        p.absorption = Zephal_ALPHA(static_cast<float>(p.temperature), static_cast<float>(p.humidity));
}

// By the two formats, columns 29-30 hold the count on a profile line but the end of the units on a
// setting line, and columns 31-35 hold the adjustment where a setting line has a blank and its
// flag letter. Units of LBS with flag V leave the count columns blank, so the answer is false.
bool Zephal11_ReadsAsProfileLine(const std::string &line) {
    const auto field = [&](const Zephal_DeckField &f) {
        // Columns count from 1, string positions from 0. A line too short for the field gives an
        // empty text, where substr would throw.
        const std::size_t from = static_cast<std::size_t>(f.c1 - 1);
        return from < line.size() ? line.substr(from, static_cast<std::size_t>(f.c2 - f.c1 + 1))
                                  : std::string();
    };
    // Tests characters, not syntax: 1.2.3 passes as a decimal, while an empty or blank field does
    // not.
    const auto number = [](const std::string &text, bool whole) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos)
            return false;
        const std::string body = text.substr(first, text.find_last_not_of(' ') - first + 1);
        return body.find_first_not_of(whole ? "0123456789" : "0123456789.+-") == std::string::npos &&
               body.find_first_of("0123456789") != std::string::npos;
    };
    return number(field(Zephal11_ProfileLine.count), true) && number(field(Zephal11_ProfileLine.deln), false);
}

void Zephal11_RDPROF(Zephal11_Profile &p, Zephal_Report &report) {
    static const fortrt::Format profileFmt("(A6,I4,I5,F6.0,3X,A1,3X,I2,F5.0)");
    static const fortrt::Format settingFmt("(A9,1X,F9.2,1X,A10,1X,A1)");
    // Counted up at the end of this method, so a profile object used again must start from 0.
    p.nfix = 0;
    char version = ' ';
    std::string line;
    int st = Zephal_NextRecord(line);
    if (st == fortrt::OK)
        st = fortrt::read(fortrt::iostat, line, profileFmt, fortrt::chars(p.code, 6), p.temperature,
                          p.humidity, p.pressure, version, p.nps, p.deln);
    if (st == fortrt::END) {
        p.code = kEnd;
        return;
    }
    if (st != fortrt::OK)
        return unreadable(p, report, "PROFILE RECORD");
    const std::string record = "PROFILE RECORD " + p.code;
    const Zephal11_ProfileFields &f = Zephal11_ProfileLine;
    static const Zephal_DeckDeclaration declared = Zephal11_Declaration();
    // The chain stops at the first failed check, so the ranges are tested only once the columns
    // have passed.
    if (!Zephal_RecordWithinField(line, fortrt::inquire_record(Zephal_InputUnit), f.deln, record, report) ||
        !Zephal_RecordLeavesBlanks(line, fortrt::inquire_record(Zephal_InputUnit),
                                   Zephal_StaticProfileRecord.All(), record, report) ||
        !Zephal_RecordFieldsFilled(line, fortrt::inquire_record(Zephal_InputUnit), {&f.deln, 1}, record,
                                   report) ||
        !Zephal_RecordFieldsFilled(line, fortrt::inquire_record(Zephal_InputUnit), {&declared.count, 1},
                                   record, report) ||
        !Zephal_InRange(p.temperature, f.temperature, record, report) ||
        !Zephal_InRange(p.humidity, f.humidity, record, report) ||
        !Zephal_InRange(p.pressure, f.pressure, record, report) ||
        !Zephal_InRange(p.nps, f.count, record, report) || !Zephal_InRange(p.deln, f.deln, record, report)) {
        p.code = kEnd;
        return;
    }
    p.version = version == ' ' ? 'W' : version;
    // Weather left blank asks for the standard day's: the listing names each value so taken.
    const struct {
        const Zephal_DeckField &field;
        std::string standard;
    } weather[] = {{f.temperature, std::to_string(Zephal_StandardDayTemperatureF)},
                   {f.humidity, std::to_string(Zephal_StandardDayHumidityPercent)},
                   {f.pressure, model::Shown(kStandardPressureInHg)}};
    // A blank numeric field reads as 0, so only the text can tell it from a typed 0. A carriage
    // return counts as blank, for lines that end in one.
    for (const auto &w : weather)
        if (line.size() < static_cast<std::size_t>(w.field.c1) ||
            line.substr(static_cast<std::size_t>(w.field.c1 - 1),
                        static_cast<std::size_t>(w.field.c2 - w.field.c1 + 1))
                    .find_first_not_of(" \r") == std::string::npos)
            report.Line(" NOTE: " + record + " (LINE " +
                        std::to_string(fortrt::inquire_record(Zephal_InputUnit)) + "): THE " + w.field.name +
                        " IS BLANK; THE STANDARD DAY'S " + w.standard + " IS TAKEN");
    if (p.temperature < Zephal_StaticDeckWeather.LowestTemperatureF)
        p.temperature = Zephal_StandardDayTemperatureF;
    if (p.humidity < Zephal_StaticDeckWeather.LowestHumidityPercent)
        p.humidity = Zephal_StandardDayHumidityPercent;
    if (p.pressure < 0.1f)
        p.pressure = static_cast<float>(kStandardPressureInHg);
    // An adjustment of 0.0004 or -0.0004 becomes exactly 0.
    if (std::fabs(p.deln) < 0.001f)
        p.deln = 0.0f;
    // This must come before the loop, which fills p.s[1] up to p.s[nps].
    if (p.nps > Zephal11_MaxSettings) {
        report.Line("\f    TERMINATE ZEPHL115 JOB BECAUSE THE MAXIMUM NUMBER OF PROFILE POWER");
        report.Line("    CONDITIONS WAS EXCEEDED.  NUMBER REQUESTED IS: " + Zephal_I(p.nps, 2));
        report.ErrorLine("    THE MAXIMUM NUMBER PERMITTED IS: " + Zephal_I(Zephal11_MaxSettings, 2));
        p.code = kEnd;
        return;
    }
    for (int i = 1; i <= p.nps; ++i) {
        Zephal11_Setting &s = p.s[i];
        char flag = ' ';
        std::string setting;
        // Units are kept once for the profile, so each setting line overwrites them and the last
        // line's units stand for all settings.
        if (fortrt::read_record(fortrt::iostat, Zephal_InputUnit, setting) != fortrt::OK ||
            fortrt::read(fortrt::iostat, setting, settingFmt, fortrt::chars(s.id, 9), s.value,
                         fortrt::chars(p.units, 10), flag) != fortrt::OK)
            return unreadable(p, report, "POWER-SETTING RECORD");
        // A profile line where a power-setting line should stand: the count above is larger than
        // the profile's power-setting lines, and the next profile would be read as one of them.
        if (Zephal11_ReadsAsProfileLine(setting)) {
            report.ErrorLine(
                " ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": PROFILE RECORD " + p.code +
                ": POWER-SETTING RECORD " + std::to_string(i) + " OF " + std::to_string(p.nps) + " (LINE " +
                std::to_string(fortrt::inquire_record(Zephal_InputUnit)) +
                ") READS AS A PROFILE RECORD; THE NUMBER OF POWER SETTINGS IS LARGER THAN ITS RECORDS");
            p.code = kEnd;
            return;
        }
        if (!Zephal_RecordWithinField(setting, fortrt::inquire_record(Zephal_InputUnit),
                                      Zephal11_SettingPower, "POWER-SETTING RECORD " + s.id, report) ||
            !Zephal_RecordLeavesBlanks(setting, fortrt::inquire_record(Zephal_InputUnit),
                                       Zephal_StaticSettingRecord.All(), "POWER-SETTING RECORD " + s.id,
                                       report) ||
            !Zephal_RecordFieldsFilled(setting, fortrt::inquire_record(Zephal_InputUnit), declared.setting,
                                       "POWER-SETTING RECORD " + s.id, report) ||
            !Zephal_InRange(s.value, Zephal11_SettingPower, "POWER-SETTING RECORD " + s.id, report)) {
            p.code = kEnd;
            return;
        }
        s.flag = flag;
    }
    for (int i = 1; i <= p.nps; ++i) {
        Zephal11_Setting &s = p.s[i];
        // The default identifier fills the nine columns of the field: R, the six-character code, 0
        // and the setting's number. Code ABC123 with a blank third setting gives RABC12303. One
        // digit is enough because the count was limited above.
        if (s.id.find_first_not_of(' ') == std::string::npos)
            s.id = "R" + Zephal_A(p.code, 6) + "0" + std::to_string(i);
        if (s.flag == 'F')
            ++p.nfix;
    }
    Zephal11_SetWeather(p);
}
