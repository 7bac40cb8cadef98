// The main routine of Tessam: the command line, the fixed order of the stages with the conditions
// that skip them, the consistency checks between stages, and the log's header and end lines. The
// program `tessam` is this routine; tests call it with their own console stream.
#pragma once

#include <iosfwd>

namespace tessam {

struct TESSAM_Program;

// Runs one case from the command line (argv[1] is the run file name); returns the exit status.
// Console lines go to the run-time's console, or to `console` when one is given.
int TESSAM_main(int argc, const char *const *argv, std::ostream *console = nullptr);

// Steps of the main routine that tests drive one by one on a program already filled.
void TESSAM_MetricChecks(TESSAM_Program &p);
void TESSAM_ReadInputs(TESSAM_Program &p);
// The flight and run-up stages, then the grid file and the point-of-interest report.
void TESSAM_Compute(TESSAM_Program &p);
void TESSAM_Outputs(TESSAM_Program &p, const int start[6]);

// Duration of a run from its start and end time of day, as hours, minutes and seconds.
struct TESSAM_Duration {
    int hours, minutes, seconds;
};
TESSAM_Duration TESSAM_RunDuration(int h1, int m1, int s1, int h2, int m2, int s2);

} // namespace tessam
