// GRIDOUT: the run's result grid in the binary grid file form, version 2.21, together with the
// description of the run and the geometry of the case (points, navaids, runways, pads, tracks and,
// for single-event runs, the flight path) that the editor and the plotter draw under the contours.
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// Writes the grid file `I/O path` + grid file name; `start` is the run's start date and time
// (day, month, year, hour, minute, second).
void GRIDOUT(TESSAM_Program &p, const int start[6]);

// The bytes of the grid file as GRIDOUT writes them (used by GRIDOUT and by tests).
std::string TESSAM_GridBytes(TESSAM_Program &p, const int start[6]);

} // namespace tessam
