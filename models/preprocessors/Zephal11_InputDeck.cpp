#include "Zephal11_InputDeck.h"

#include "Zephal11_Propagation.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Format.h"

#include <cmath>
#include <fortrt.h>

namespace {
const std::string kEnd = "*     ";

void unreadable(Zephal11_Profile &p, Zephal_Report &report, const char *what) {
    report.ErrorLine(std::string(" ERROR READING THE INPUT DECK: ") + what + " (" +
                     fortrt::last_error().message + ")");
    p.code = kEnd;
}
} // namespace

bool Zephal11_ReadHeader(Zephal11_Header &h) {
    static const fortrt::Format fmt("(A11,1X,A1,1X,A1,1X,A1)");
    char o1 = ' ', o2 = ' ', o3 = ' ';
    if (fortrt::read(fortrt::iostat, Zephal_InputUnit, fmt, fortrt::chars(h.date, 11), o1, o2, o3) !=
        fortrt::OK)
        return false;
    h.option1 = o1 == ' ' ? 'N' : o1;
    h.option2 = o2 == ' ' ? 'Y' : o2;
    h.option3 = o3;
    return true;
}

void Zephal11_SetWeather(Zephal11_Profile &p) {
    p.impedanceRatio = Zephal11_ImpedanceRatio(p.temperature, p.pressure);
    if (p.temperature == 59 && p.humidity == 70)
        p.absorption = Zephal_ALPHASTD();
    else
        p.absorption = Zephal_ALPHA(static_cast<float>(p.temperature), static_cast<float>(p.humidity));
}

void Zephal11_RDPROF(Zephal11_Profile &p, Zephal_Report &report) {
    static const fortrt::Format profileFmt("(A6,I4,I5,F6.0,3X,A1,3X,I2,F5.0)");
    static const fortrt::Format settingFmt("(A9,1X,F9.2,1X,A10,1X,A1)");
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
    if (!Zephal_InRange(p.temperature, Zephal_TemperatureF, record, "TEMPERATURE (F)", report) ||
        !Zephal_InRange(p.humidity, Zephal_Humidity, record, "RELATIVE HUMIDITY (%)", report) ||
        !Zephal_InRange(p.pressure, {-3.4e38, model::kPressureInHg.hi}, record, "PRESSURE (INHG)", report) ||
        !Zephal_InRange(p.deln, model::kFinite, record, "NOISE ADJUSTMENT (DB)", report)) {
        p.code = kEnd;
        return;
    }
    p.version = version == ' ' ? 'W' : version;
    if (p.temperature <= 0)
        p.temperature = 59;
    if (p.humidity <= 0)
        p.humidity = 70;
    if (p.pressure < 0.1f)
        p.pressure = 29.92f;
    if (std::fabs(p.deln) < 0.001f)
        p.deln = 0.0f;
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
        if (fortrt::read(fortrt::iostat, Zephal_InputUnit, settingFmt, fortrt::chars(s.id, 9), s.value,
                         fortrt::chars(p.units, 10), flag) != fortrt::OK)
            return unreadable(p, report, "POWER-SETTING RECORD");
        if (!Zephal_InRange(s.value, model::kFinite, "POWER-SETTING RECORD " + s.id, "POWER SETTING",
                            report)) {
            p.code = kEnd;
            return;
        }
        s.flag = flag;
    }
    for (int i = 1; i <= p.nps; ++i) {
        Zephal11_Setting &s = p.s[i];
        if (s.id.find_first_not_of(' ') == std::string::npos)
            s.id = "R" + Zephal_A(p.code, 6) + "0" + std::to_string(i);
        if (s.flag == 'F')
            ++p.nfix;
    }
    Zephal11_SetWeather(p);
}
