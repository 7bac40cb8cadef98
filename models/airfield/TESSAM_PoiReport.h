// The point-of-interest report: per point the flight, static and total value of the metric, the
// legends and footnotes, and the ranked flight and run-up events behind each value; in a
// probability-of-awakening run the indoor probability of awakening per point and event (PACALC).
#pragma once

#include <string>

namespace tessam {

struct TESSAM_Program;

// Probability of awakening of each point and event, windows open and closed.
void PACALC(TESSAM_Program &p);
// `start` is the run's start date and time (day, month, year, hour, minute, second).
void POIOUT(TESSAM_Program &p, const int start[6]);
inline void TESSAM_PoiReport(TESSAM_Program &p, const int start[6]) {
    POIOUT(p, start);
}

// The text right-aligned in 9 characters (its leading blanks kept).
std::string RJUST9(const std::string &text9);

// The indoor probability that one event at indoor level `level` (dB) does not awaken.
double TESSAM_NoAwakening(double level);

} // namespace tessam
