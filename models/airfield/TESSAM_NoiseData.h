// Noise-data reading: the index that counts the flight and static entries of the noise-data decks
// in the OPX file, and the two readers that fill the flight and static noise tables and link each
// aircraft to its run of entries. Which levels are read depends on the run's metric and on whether
// terrain is computed.
#pragma once

#include <ModelCommon_Limits.h>
#include <OPS_DeckKeywords.h>
#include <Zephal_NoiseDeckKeywords.h>

#include <string>

namespace tessam {

struct TESSAM_Program;

// The keyword lines of the noise data: the flight deck's first line, the static deck's, and the
// line that ends both.
inline constexpr const char *TESSAM_NoiseKeywords[] = {
    OPS_DeckKeywords::FlightNoise, OPS_DeckKeywords::StaticNoise, OPS_DeckKeywords::EndNoise};

// A number of a noise-data row: its columns, the range it must lie within, its name and unit in a
// report. Every row read is held to these, so a level beyond any noise or a row out of step with its
// distances ends the run naming the line instead of entering the levels.
struct TESSAM_NoiseField {
    int c1, c2;
    model::Range range;
    const char *name;
    const char *unit;
};

// The lines of a flight deck's aircraft header, and of a power setting before its distance rows.
inline constexpr int TESSAM_FlightHeaderLines = 9;
inline constexpr int TESSAM_FlightEntryLines = 5;
// The lines of a static deck's aircraft header, and of a table before its distance rows (its blank
// line, its title line and its two heading lines).
inline constexpr int TESSAM_StaticHeaderLines = 11;
inline constexpr int TESSAM_StaticTableLines = 4;

// The distance that begins each row of both decks, a whole number of feet.
inline constexpr TESSAM_NoiseField TESSAM_RowDistance{1, 7, model::kNoiseDistanceFeet, "distance", " ft"};
// The count of an aircraft's power settings on its header's count line, a whole number where the
// noise decks put it; the columns either side of it are blank.
inline constexpr TESSAM_NoiseField TESSAM_SettingsCount{Zephal_NoiseDeckCountLine::FirstColumn,
                                                        Zephal_NoiseDeckCountLine::LastColumn, model::kCount,
                                                        "number of power settings requested", ""};
// The air-to-ground and ground-to-ground levels of a flight row, by family (1 SEL, 2 EPNL, 3 ALM,
// 4 PNLT): 5 columns with one implied decimal. The preprocessor writes them 7 wide, so a number that
// does not fit the 5 columns reaches into the blanks around them. A number typed without its point
// takes the implied decimal, as the format has it: "9999" in a level's columns is 999.9 dB.
inline constexpr TESSAM_NoiseField TESSAM_FlightLevels[5][2] = {
    {{0, 0, model::kLevelDb, "level", " dB"}, {0, 0, model::kLevelDb, "level", " dB"}},
    {{12, 16, model::kLevelDb, "level", " dB"}, {19, 23, model::kLevelDb, "level", " dB"}},
    {{28, 32, model::kLevelDb, "level", " dB"}, {35, 39, model::kLevelDb, "level", " dB"}},
    {{44, 48, model::kLevelDb, "level", " dB"}, {51, 55, model::kLevelDb, "level", " dB"}},
    {{60, 64, model::kLevelDb, "level", " dB"}, {67, 71, model::kLevelDb, "level", " dB"}},
};
// The static row's level at the a-th directivity angle (from 1): 6 columns each from column 10, side
// by side, with one implied decimal.
inline constexpr TESSAM_NoiseField TESSAM_StaticLevel(int a) {
    return {10 + 6 * (a - 1), 15 + 6 * (a - 1), model::kLevelDb, "level", " dB"};
}

// Level family of the flight deck for a metric text: 1 SEL, 2 EPNL, 3 ALM, 4 PNLT, 0 none.
int TESSAM_FlightFamily(const std::string &metric9);
// Table group of the static deck: 1 ALM, 2 PNLT, 0 none.
int TESSAM_StaticGroup(const std::string &metric9);

// Sets p.noise.nFlight and p.noise.nStatic from the decks' announced counts.
void TESSAM_NoiseIndex(TESSAM_Program &p);
// Fill the flight and static noise tables (created with the index's counts).
void TESSAM_ReadFlightNoise(TESSAM_Program &p);
void TESSAM_ReadStaticNoise(TESSAM_Program &p);

} // namespace tessam
