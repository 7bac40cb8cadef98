#pragma once
// Input side of the route build of the flight preprocessor: its reading of the flight input
// deck (aircraft runs counted while reading, power settings kept as text, the power code taken
// from the profile identifier), and of its flight noise database "Flight02.dat" (the lookup of a
// reference power code and the read of an aircraft's datasets).

#include "Zephal10_Data.h"
#include "ZephalShared_Files.h"
#include "ZephalShared_Report.h"

#include <cstddef>
#include <functional>
#include <string>

inline constexpr int Zephal10R_ComdeckUnit = 3;
inline constexpr int Zephal10R_DeckUnit = 4;
inline constexpr const char *Zephal10R_Database = "Flight02.dat";

// Thrown when the database holds no dataset of an aircraft whose power code is looked up: the
// run cannot go on.
struct Zephal10R_MissingAircraft {
    std::string code;
};

struct Zephal10R_Line {
    Zephal10_Group group;
};

enum class Zephal10R_Read { Ok, End, Failed };

// Reads the date of the first record: End when the deck is empty, Failed (message in the listing)
// when the first record does not begin with a date.
Zephal10R_Read Zephal10R_ReadDate(std::string &date, Zephal_Report &report);

// Reads the next aircraft line and its power-setting lines, looking up each reference power
// code. End at the end of
// the deck; Failed (message in the listing) for a record that cannot be read. The units are one
// field for the whole run: a line without power-setting lines keeps them.
// The numbers of an aircraft line, "(A6,I4,I5,3X,I2,F5.0)", and of a power-setting line,
// "(7X,A2,1X,A9,1X,A10,1X,A1,8X,F5.0)". The humidity is held to 0-100 % where a temperature is
// given; with none it asks for the standard day.
using Zephal10R_AircraftFields = Zephal_FlightAircraftFields;
inline constexpr Zephal10R_AircraftFields Zephal10R_AircraftLine{};
using Zephal10R_SettingFields = Zephal_FlightSettingFields;
inline constexpr Zephal10R_SettingFields Zephal10R_SettingLine{};
// Columns 8-9 of a power-setting line are the operation's power code, a text of digits.
inline Zephal_DeckDeclaration Zephal10R_Declaration() {
    const Zephal10R_AircraftFields &a = Zephal10R_AircraftLine;
    return {{a.temperature, a.humidity, a.deln},
            a.count,
            {Zephal10R_SettingLine.power, Zephal10R_SettingLine.airspeed},
            {Zephal_FlightSettingRecord.PowerCode}};
}
// Where the last field of a power-setting line (the airspeed) ends: the deck's last line, when it
// has no line end, must reach it (Zephal_DeckWhole).
inline constexpr size_t Zephal10R_LastFieldEnd = Zephal10R_SettingLine.airspeed.c2;

Zephal10R_Read Zephal10R_ReadLine(Zephal10R_Line &line, std::string &units, Zephal_Report &report);

// The reference power code of a requested power setting, "--" when none.
std::string Zephal10R_LookupReference(const std::string &code, float ps, char letter,
                                      const std::string &units);

// Reads the aircraft's datasets; header(aircraft) is called once the first dataset's
// description is read. False (after its message) when the line produces nothing; notFound is
// set when the database holds no dataset of the aircraft.
bool Zephal10R_ReadAircraft(Zephal10_Group &group, Zephal10_Aircraft &aircraft,
                            const std::function<void(const Zephal10_Aircraft &)> &header, bool &notFound,
                            Zephal_Report &report);

// The limited power setting as the route deck writes it (5 characters at the start of 9).
std::string Zephal10R_PowerText(float ps);
