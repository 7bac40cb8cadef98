#pragma once
// The static preprocessor's input deck: the header record with the run date and the three job
// options, and the profiles (aircraft, weather, level adjustment) with their requested power
// settings, read with the defaults the program applies.

#include "Zephal11_Data.h"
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
// Where the last field of a power-setting line (the interpolation letter) begins: the deck's last
// line, when it has no line end, must reach it (Zephal_DeckWhole).
inline constexpr size_t Zephal11_LastFieldColumn = 32;

void Zephal11_RDPROF(Zephal11_Profile &profile, Zephal_Report &report);

// The weather values of a profile: impedance ratio and absorption.
void Zephal11_SetWeather(Zephal11_Profile &profile);
