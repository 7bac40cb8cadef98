#pragma once
// The records of the noise-data preprocessors' input decks, column by column. The case editor
// writes the decks and Zephal10, Zephal10R and Zephal11 read them; both take the columns from here,
// so that a value is read from the columns it was written in. Columns count from 1, both ends
// included. The readers hold each number to its range beside these columns; the writer gives each
// number the decimals named here, so that no number is read with implied decimals. The columns
// between a record's fields (`All` lists them) are blank: the readers refuse a record that holds a
// character there, a digit the field beside it would leave out.

#include <array>

struct Zephal_DeckColumns {
    int First, Last;
    constexpr int Width() const { return Last - First + 1; }
};

// The first record: the run date ("19 Dec 2026"), the full-listing switch and the deck switch.
struct Zephal_HeaderColumns {
    Zephal_DeckColumns Date{1, 11};
    Zephal_DeckColumns FullListing{13, 13};
    Zephal_DeckColumns WriteDeck{15, 15};
};
inline constexpr Zephal_HeaderColumns Zephal_HeaderRecord{};

// An aircraft line of the flight decks (Zephal10 and its route build, which passes over the profile
// version and the units): the aircraft code, the weather, the profile version, the number of
// power-setting lines that follow, the noise adjustment in dB and the power-setting units.
struct Zephal_FlightAircraftColumns {
    Zephal_DeckColumns Code{1, 6};
    Zephal_DeckColumns Temperature{7, 10};
    Zephal_DeckColumns Humidity{11, 15};
    Zephal_DeckColumns Version{17, 17};
    Zephal_DeckColumns Count{19, 20};
    Zephal_DeckColumns Deln{21, 25};
    Zephal_DeckColumns Units{26, 35};
    constexpr auto All() const {
        return std::array{Code, Temperature, Humidity, Version, Count, Deln, Units};
    }
};
inline constexpr Zephal_FlightAircraftColumns Zephal_FlightAircraftRecord{};

// A power-setting line of the flight decks: the profile id (the route build takes its columns 8-9
// as the operation's power code), the power setting, its units, the interpolation (its name; the
// readers take its first letter) and the airspeed in knots.
struct Zephal_FlightSettingColumns {
    Zephal_DeckColumns Id{1, 9};
    Zephal_DeckColumns PowerCode{8, 9};
    Zephal_DeckColumns Power{11, 19};
    Zephal_DeckColumns Units{21, 30};
    Zephal_DeckColumns Interpolation{32, 39};
    Zephal_DeckColumns Airspeed{41, 45};
    constexpr auto All() const { return std::array{Id, PowerCode, Power, Units, Interpolation, Airspeed}; }
};
inline constexpr Zephal_FlightSettingColumns Zephal_FlightSettingRecord{};

// A profile line of the static deck: the aircraft code, the weather (temperature, humidity,
// pressure in inches of mercury), the profile version, the number of power-setting lines that
// follow and the noise adjustment in dB.
struct Zephal_StaticProfileColumns {
    Zephal_DeckColumns Code{1, 6};
    Zephal_DeckColumns Temperature{7, 10};
    Zephal_DeckColumns Humidity{11, 15};
    Zephal_DeckColumns Pressure{16, 21};
    Zephal_DeckColumns Version{25, 25};
    Zephal_DeckColumns Count{29, 30};
    Zephal_DeckColumns Deln{31, 35};
    constexpr auto All() const {
        return std::array{Code, Temperature, Humidity, Pressure, Version, Count, Deln};
    }
};
inline constexpr Zephal_StaticProfileColumns Zephal_StaticProfileRecord{};
// The most power-setting lines a profile line of the static deck may announce: Zephal11 holds no
// more, and the case editor writes one for each profile line.
inline constexpr int Zephal_StaticProfileMaxSettings = 8;

// A power-setting line of the static deck: as the flight decks' without the airspeed.
struct Zephal_StaticSettingColumns {
    Zephal_DeckColumns Id{1, 9};
    Zephal_DeckColumns Power{11, 19};
    Zephal_DeckColumns Units{21, 30};
    Zephal_DeckColumns Interpolation{32, 39};
    constexpr auto All() const { return std::array{Id, Power, Units, Interpolation}; }
};
inline constexpr Zephal_StaticSettingColumns Zephal_StaticSettingRecord{};

// The decimals the writer gives its numbers (the readers' formats read a written point as written).
inline constexpr int Zephal_PowerDecimals = 2;
inline constexpr int Zephal_PressureDecimals = 2;
inline constexpr int Zephal_DelnDecimals = 1;
