#pragma once
// The flight preprocessor's input deck: the header record with the date and the two listing and
// deck switches, and the aircraft groups (an aircraft line with its weather, level adjustment
// and units, followed by its power-setting lines), with the defaults the program applies.

#include "Zephal10_Data.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Report.h"

#include <cstddef>
#include <string>

struct Zephal10_Header {
    std::string date;         // 11 characters
    bool fullListing = false; // "Y" in column 13
    bool writeDeck = true;    // "Y" or blank in column 15
};

// Reads record 1. Returns false (with a message) when the deck has none.
bool Zephal10_ReadHeader(Zephal10_Header &header, Zephal_Report &report);

enum class Zephal10_GroupRead { Ok, End, Failed };

// The numbers of an aircraft line, "(A6,I4,I5,1X,A1,1X,I2,F5.0,A10)", and of a power-setting line,
// "(A9,1X,F9.2,1X,A10,1X,A1,8X,F5.0)".
using Zephal10_AircraftFields = Zephal_FlightAircraftFields;
inline constexpr Zephal10_AircraftFields Zephal10_AircraftLine{};
using Zephal10_SettingFields = Zephal_FlightSettingFields;
inline constexpr Zephal10_SettingFields Zephal10_SettingLine{};
inline Zephal_DeckDeclaration Zephal10_Declaration() {
    const Zephal10_AircraftFields &a = Zephal10_AircraftLine;
    return {{a.temperature, a.humidity, a.deln},
            a.count,
            {Zephal10_SettingLine.power, Zephal10_SettingLine.airspeed},
            {}};
}

// Where the last field of a power-setting line (the airspeed) ends: the deck's last line, when it
// has no line end, must reach it (Zephal_DeckWhole).
inline constexpr size_t Zephal10_LastFieldEnd = Zephal10_SettingLine.airspeed.c2;

// Reads the next aircraft group and applies its defaults and weather rule (absorption included).
// End: the deck has ended where an aircraft line was expected. Failed: a record could not be
// read (the message is in the listing and the error flag set).
Zephal10_GroupRead Zephal10_ReadGroup(Zephal10_Group &group, Zephal_Report &report);

// Applies the weather rule: chooses the standard-day table or computes the absorption.
void Zephal10_SetWeather(Zephal10_Group &group, int temperature, int humidity);
