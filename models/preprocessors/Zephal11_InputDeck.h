#pragma once
// The static preprocessor's input deck: the header record with the run date and the three job
// options, and the profiles (aircraft, weather, level adjustment) with their requested power
// settings, read with the defaults the program applies.

#include "Zephal11_Data.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Report.h"

#include <cstddef>
#include <string>

struct Zephal11_Header {
    std::string date;   // 11 characters
    char option1 = 'N'; // listing detail
    char option2 = 'Y'; // deck output
    char option3 = ' '; // "N": only attenuation case 1
    int cases() const { return option3 == 'N' ? 1 : 2; }
};

// Reads the header record; false at the end of the deck.
bool Zephal11_ReadHeader(Zephal11_Header &header);

// Reads one profile and its settings into the profile; at the end of the deck, after a profile
// requesting more than 8 settings (message written), or after an unreadable record (message
// written), the code becomes "*".
// Where the last field of a power-setting line (the interpolation letter, one column) ends: the
// deck's last line, when it has no line end, must reach it (Zephal_DeckWhole).
inline constexpr size_t Zephal11_LastFieldEnd = Zephal_StaticSettingRecord.Interpolation.First;

// The numbers of a profile line, "(A6,I4,I5,F6.0,3X,A1,3X,I2,F5.0)", and of a power-setting line,
// "(A9,1X,F9.2,1X,A10,1X,A1)"; the count is that of the power-setting lines that follow. A pressure
// of 0 or less asks for the standard day.
struct Zephal11_ProfileFields {
    Zephal_DeckField temperature =
        Zephal_Field(Zephal_StaticProfileRecord.Temperature, Zephal_TemperatureF, "TEMPERATURE (F)");
    Zephal_DeckField humidity =
        Zephal_Field(Zephal_StaticProfileRecord.Humidity, Zephal_Humidity, "RELATIVE HUMIDITY (%)");
    Zephal_DeckField pressure = Zephal_Field(Zephal_StaticProfileRecord.Pressure,
                                             {-3.4e38, model::kPressureInHg.hi}, "PRESSURE (INHG)");
    Zephal_DeckField count =
        Zephal_Field(Zephal_StaticProfileRecord.Count, Zephal_SettingCount, "NUMBER OF POWER SETTINGS");
    Zephal_DeckField deln =
        Zephal_Field(Zephal_StaticProfileRecord.Deln, Zephal_NoiseAdjustmentDb, "NOISE ADJUSTMENT (DB)");
};
inline constexpr Zephal11_ProfileFields Zephal11_ProfileLine{};
inline constexpr Zephal_DeckField Zephal11_SettingPower =
    Zephal_Field(Zephal_StaticSettingRecord.Power, Zephal_PowerSetting, "POWER SETTING");
inline Zephal_DeckDeclaration Zephal11_Declaration() {
    const Zephal11_ProfileFields &a = Zephal11_ProfileLine;
    return {{a.temperature, a.humidity, a.pressure, a.deln}, a.count, {Zephal11_SettingPower}, {}};
}
// Whether a line holds a profile line's count and noise adjustment in their columns, where a
// power-setting line holds its units and interpolation flag.
bool Zephal11_ReadsAsProfileLine(const std::string &line);

void Zephal11_RDPROF(Zephal11_Profile &profile, Zephal_Report &report);

// The weather values of a profile: impedance ratio and absorption.
void Zephal11_SetWeather(Zephal11_Profile &profile);
