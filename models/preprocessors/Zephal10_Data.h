#pragma once
// The data of one flight preprocessor run held between its units: the aircraft group read from
// the input deck, the datasets of its aircraft read from the flight noise database, the
// level-versus-distance tables of each dataset and the per-power-setting results. Every table
// is a fixed array sized for the largest aircraft the program handles.

#include "ZephalShared_Acoustics.h"

#include <array>
#include <string>

inline constexpr int Zephal10_MaxDatasets = 15;
inline constexpr int Zephal10_MaxPowerSettings = 15;

// Metric numbers of the result tables: time-integrated 1 to 3, maxima 4 to 7.
enum Zephal10_Metric {
    Zephal10_EPNL = 1,
    Zephal10_SELT,
    Zephal10_SEL,
    Zephal10_PNLT,
    Zephal10_PNL,
    Zephal10_ALT,
    Zephal10_AL
};
inline constexpr int Zephal10_NumMetrics = 7;

// Paths of the tables.
inline constexpr int Zephal10_AirToGround = 0;
inline constexpr int Zephal10_GroundToGround = 1;

// The route build tabulates on 25 distances from 100 ft; the airfield build on the 22 from 200 ft.
inline constexpr int Zephal10_MaxDistances = 25;
using Zephal10_Row = std::array<float, Zephal10_MaxDistances + 1>;

// Metric tables of one path: [metric 1..7][distance 1..n].
using Zephal10_Table = std::array<Zephal10_Row, Zephal10_NumMetrics + 1>;

// One-third-octave band levels of one path: [distance 1..n][band 1..31].
using Zephal10_Levels = std::array<Zephal_Bands, Zephal10_MaxDistances + 1>;

// The distance grid of a build and what depends on it: the distances, the number of leading
// distances below 200 ft (which have no excess ground attenuation), the helicopter numbers whose
// data may stand at 250 ft, the extrapolation limit, the metrics computed and the message texts.
struct Zephal10_Grid {
    int n = 22;
    int offset = 0;
    Zephal10_Row D{};
    int heliLow = 60000, heliHigh = 69900;
    float limitDb = 5.0f;
    bool allMetrics = true; // false: only SEL, EPNL and AL
    bool route = false;     // the route build's message texts
    int Index1000() const { return 8 + offset; }
    int Index250() const { return 2 + offset; }
    // The standard distance index of the airfield grid at the same distance.
    int Airfield(int i) const { return i - offset; }
};
const Zephal10_Grid &Zephal10_AirfieldGrid();
const Zephal10_Grid &Zephal10_RouteGrid();

struct Zephal10_Dataset {
    std::string opc;       // operation power code, 2 characters
    char prefix = ' ';     // shown before the OPC in the listing
    char type = 'V';       // interpolation type code P, F or V
    std::string name;      // aircraft code, OPC, prefix and type (10 characters)
    std::string drag;      // drag configuration (25 characters)
    std::string powerDesc; // power description (20 characters)
    float rps = 0.0f;      // reference power setting in the group's units
    std::string units;     // units of that power setting (10 characters)
    std::string unitsAll[3];
    std::string rpsText; // route build: the reference power setting as written (9 characters)
    char cls = 'I';      // route build: interpolation class P, N (fixed) or I (variable)
    int dref = 0;        // reference distance, ft
    int vref = 0;        // reference airspeed, knots
    int nrec = 0;        // number of records behind the dataset
    // Reference values as read, THETA first; AL, C, ALT, PNL and PNLT are recomputed.
    float theta = 0, pnl = 0, pnlt = 0, al = 0, alt = 0, epnl = 0, sel = 0, selt = 0, c = 0;
    Zephal_Bands spl{};
    bool needed = false;
    Zephal10_Table table[2]{};
    Zephal10_Levels levels[2]{}; // the band levels the tables were computed from
};

struct Zephal10_Aircraft {
    std::string code; // the aircraft code these datasets were read for
    std::string name, engine, source, date;
    int engines = 0;
    int nds = 0;
    int firstBand = 8;
    std::array<Zephal10_Dataset, Zephal10_MaxDatasets + 1> ds{}; // 1-based
};

struct Zephal10_PowerSetting {
    std::string profileId; // 9 characters
    float ps = 0.0f;
    std::string units; // 10 characters
    char type = 'V';
    float airspeed = 0.0f;
    std::string psText;       // route build: the requested power setting as written (9 characters)
    std::string referenceOpc; // route build: the reference power code found in the database
    std::string outputOpc;    // route build: the output power code ("01" to "15")
};

struct Zephal10_Group {
    std::string code; // 6 characters
    int aircraftNumber = -1;
    int temperature = 59;
    int humidity = 70;
    bool standardDay = true; // the standard-day absorption table is used
    char version = 'W';
    int nps = 0;
    float deln = 0.0f;
    std::string units; // 10 characters
    Zephal_Bands alpha{};
    std::array<Zephal10_PowerSetting, Zephal10_MaxPowerSettings + 1> ps{}; // 1-based
    // Switches of the metric set: off for the civil special-case data, which carry only the
    // integrated SEL and EPNL.
    bool toneMetrics = true;
    bool civil = false;
    const Zephal10_Grid *grid = &Zephal10_AirfieldGrid();
    bool allDatasets() const { return nps <= 0; }
};

// Reference record and result of one requested power setting.
struct Zephal10_Result {
    std::string opc = "  ";
    std::string powerDesc = std::string(20, ' ');
    int k = 0;                 // dataset of the operation power code
    int c = 0, d = 0, e = 0;   // the pair and the signed anchor (negative: limit applies)
    int cp = 0, dp = 0, p = 0; // parallel scheme: pair around the parallel dataset, and it
    int g = 0;                 // third variable dataset of the extrapolation limit
    int status = -1;           // 0 computed, 1 extrapolation limited, -1 no data
    float ps = 0.0f;           // the power setting used (moved when limited)
    float airspeed = 0.0f;
    Zephal10_Table table[2]{};
};
