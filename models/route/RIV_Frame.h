#pragma once
// The Rivvel program frame: the order of the stages (noise data, input deck, grid check, operating
// areas, tracks, results, text grid, specific points), the switches that skip them, and the end of a
// run, normal or stopped on an error.

#include <string>

namespace rivvel {

// Runs the program on the command line given to fortrt::init; returns the exit status (0 for a
// completed run, 1 for a run stopped on an error). The stop text is left for the caller to show.
int RunRivvel(std::string *stopText);

} // namespace rivvel
