#pragma once
// Reader of the flight noise datasets that follow the input deck in Rivvel's input file, from the
// "FLIGHTNOISE" line on: per aircraft a header, then per power setting a profile line and 25 rows of
// exposure, perceived and maximum levels (air-to-ground and ground-to-ground) at the standard distances.

#include <string>

#include "RIV_State.h"

#include <ModelCommon_Limits.h>
#include <Zephal_NoiseDeckKeywords.h>

namespace rivvel {

// A number of a dataset's fixed-column records: its columns, the range it must lie within and its
// name in a report.
struct NoiseDataField {
    int c1, c2;
    model::Range range;
    const char *name;
};

// The lines of an aircraft's header before its count line, and of a power setting before its
// profile line and between that line and the rows.
inline constexpr int NoiseHeaderLines = 6;
inline constexpr int NoiseLinesBeforeProfile = 3;
inline constexpr int NoiseLinesBeforeRows = 3;
inline constexpr int NoiseRows = 25;

// The aircraft's count of power settings, on the line after its header, with a blank before it and
// nothing after it: the columns the preprocessors write it in.
inline constexpr NoiseDataField NoisePowerSettingCount{Zephal_NoiseDeckCountLine::FirstColumn,
                                                       Zephal_NoiseDeckCountLine::LastColumn, model::kCount,
                                                       "number of power settings"};
// The profile line's power setting, with a blank before and after it.
inline constexpr NoiseDataField NoisePowerSetting{33, 41, model::kPower, "power setting"};
// The distance that begins each row, and the row's six levels: SEL, EPNL and ALM, each air-to-ground
// then ground-to-ground, 5 columns with one implied decimal. The blanks around each level lie between
// fields: a number reaching into them would be read cut to its field.
inline constexpr NoiseDataField NoiseRowDistance{1, 7, model::kNoiseDistanceFeet, "distance (ft)"};
inline constexpr NoiseDataField NoiseRowLevels[6] = {
    {12, 16, model::kLevelDb, "noise level (dB)"}, {19, 23, model::kLevelDb, "noise level (dB)"},
    {28, 32, model::kLevelDb, "noise level (dB)"}, {35, 39, model::kLevelDb, "noise level (dB)"},
    {44, 48, model::kLevelDb, "noise level (dB)"}, {51, 55, model::kLevelDb, "noise level (dB)"},
};

// The row's PNLT levels, air-to-ground then ground-to-ground: no run reads them, but they are held
// to their fields and range as the levels read are, so that a damaged row is refused whatever the
// metric.
inline constexpr NoiseDataField NoiseRowUnreadLevels[2] = {
    {60, 64, model::kLevelDb, "PNLT level (dB)"},
    {67, 71, model::kLevelDb, "PNLT level (dB)"},
};

// Reads the datasets of file (a file that does not exist reads as empty) into run.datasets.
void ReadNoiseData(Run &run, const std::string &file);

} // namespace rivvel
