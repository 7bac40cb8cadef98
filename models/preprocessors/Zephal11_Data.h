#pragma once
// The data of one static preprocessor run held between its units: the profile read from the
// input deck, the run-up datasets of its aircraft (levels at 19 angles in 31 bands, normalized
// to 250 ft and standard weather), the pairing of requested power settings with datasets, and
// the level tables over angle and distance of the datasets being propagated.

#include "ZephalShared_Acoustics.h"

#include <Zephal_InputDeckColumns.h>

#include <array>
#include <string>

inline constexpr int Zephal11_MaxSettings = Zephal_StaticProfileMaxSettings;
inline constexpr int Zephal11_MaxDatasets = 8;
inline constexpr int Zephal11_NumAngles = 19;
inline constexpr float Zephal11_ReferenceDistance = 250.0f;

// Levels of one dataset: [angle 1..19][band 1..31].
using Zephal11_Levels = std::array<Zephal_Bands, Zephal11_NumAngles + 1>;
// A result table: [angle 1..19][distance 1..22].
using Zephal11_Grid = std::array<Zephal_Distances, Zephal11_NumAngles + 1>;

struct Zephal11_Dataset {
    std::string name; // aircraft code, operation power code, flag (9 characters)
    std::string opc;  // 2 characters
    char flag = 'V';  // 'F' fixed (afterburner, wet or with jets), anything else variable
    std::string aircraftName, engine, suppressor, source, date, powerDesc;
    float value[3] = {};
    std::string units[3];
    Zephal11_Levels L{};
    float appliedDeln = 0.0f; // level adjustment already added to L
};

struct Zephal11_Aircraft {
    std::string code = "      ";
    int engines = 0;
    int nopc = 0;                                                // datasets loaded
    int nfixdb = 0;                                              // of them fixed
    int jfirst = 8;                                              // lowest band with data
    std::array<Zephal11_Dataset, Zephal11_MaxDatasets + 1> ds{}; // 1-based
};

struct Zephal11_Setting {
    std::string id; // 9 characters
    float value = 0.0f;
    char flag = 'V';
};

struct Zephal11_Profile {
    std::string code = "      ";
    int temperature = 59;
    int humidity = 70;
    float pressure = 29.92f;
    char version = 'W';
    int nps = 0;
    int nfix = 0;
    float deln = 0.0f;
    std::string units = std::string(10, ' ');
    std::array<Zephal11_Setting, Zephal11_MaxSettings + 1> s{}; // 1-based
    Zephal_Bands absorption{};
    float impedanceRatio = 1.0f;
};

// Pairing of the settings: order[p] is the setting at position p; first/second the datasets of
// that position (0 for none); ps[k] the power setting of dataset k in the profile's units.
struct Zephal11_Pairs {
    int n = 0;
    std::array<int, Zephal11_MaxSettings + 1> order{};
    std::array<int, Zephal11_MaxSettings + 1> first{};
    std::array<int, Zephal11_MaxSettings + 1> second{};
    std::array<float, Zephal11_MaxDatasets + 1> ps{};
};

// Four metrics of one dataset (slot) or of a setting's interpolated result.
struct Zephal11_Tables {
    Zephal11_Grid PNL{}, PNLT{}, AL{}, ALT{};
    std::array<float, Zephal11_NumAngles + 1> C{};
};
