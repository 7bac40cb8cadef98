// Metric set-up and profile preparation. INTLZE turns the metric text into the metric code and its
// settings (labels, cut-off energy, day-evening-night weights and normalisers), creates the
// ranked-event lists, prepares the directivity factors and initialises the receptor grid and the
// receptor heights. FLTPREP and STATPREP convert one aircraft's noise entries from dB to energy
// before its profiles are computed.
#pragma once

#include "TESSAM_Data.h"

#include <array>
#include <string>

namespace tessam {

struct TESSAM_Program;

// The angle table: the directivity angles 0, 10, ..., 180 degrees in radians.
const std::array<double, kAngles> &TESSAM_AngleTable();

void INTLZE(TESSAM_Program &p);
void FLTPREP(TESSAM_Program &p, int aircraft);
void STATPREP(TESSAM_Program &p, int aircraft);

// Every level of the noise tables is lowered by this much for each foot of the airfield's elevation.
inline constexpr float kElevationAdjustmentDbPerFoot = 0.000147f;

// The cut-off energies: of the numbers above an exposure level, of the numbers above a maximum
// level, the times above and the maximum levels, and of every other metric by its level family.
inline constexpr double kCutoffNumberAboveExposure = 100000.0;
inline constexpr double kCutoffMaximumLevels = 10000.0;
inline constexpr std::array<double, 2> kCutoffByFamily = {3162.2776, 1.0};

// A grid pass leaves out the nodes where its profile stays below the cut-off energy. The profiles
// with operations of one stage share the metric's cut-off, each taking an equal part, so that what
// all of them leave out at a node stays below it; a stage of one profile takes it whole. The
// events-above counts and the ranked events compare with the metric's threshold, not with this.
double TESSAM_CutoffShare(const TESSAM_Metric &m, int profilesWithOperations);

// The metric code of a metric text (0 when none applies).
int TESSAM_MetricCode(const std::string &metric9);

} // namespace tessam
