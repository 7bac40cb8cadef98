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

// A grid pass leaves out the nodes where its profile stays below the cut-off energy. The profiles
// with operations of one stage share the metric's cut-off, each taking an equal part, so that what
// all of them leave out at a node stays below it; a stage of one profile takes it whole. The
// events-above counts and the ranked events compare with the metric's threshold, not with this.
double TESSAM_CutoffShare(const TESSAM_Metric &m, int profilesWithOperations);

// The metric code of a metric text (0 when none applies).
int TESSAM_MetricCode(const std::string &metric9);

} // namespace tessam
