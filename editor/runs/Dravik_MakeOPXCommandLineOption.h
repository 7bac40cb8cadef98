#pragma once
// Two hidden command-line flags that turn the case editor into a batch tool: "-makeopx" writes
// the model input files of the case named on the command line (the preprocessor decks and their
// noise-data decks, the operations files and the route inputs) without running any noise model,
// then ends the program; "-quellanmakeopx" first writes a small text file with the grid's geometry
// and the reference point. The case file itself is never rewritten by such a run.

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;

// Called once the start-up case has loaded. Returns only when neither flag was given. Otherwise it
// ends by throwing: the user's cancel after a run without errors (the program ends with 0), or a
// "Command Line Error" naming the case, which batch error mode makes fatal (exit code 1, the
// batch error flag file).
void Dravik_HandleMakeOPXCommandLineOptionIfNecessary();

// True when either flag is on the command line: the run is a batch run that no one watches, so the
// start-up asks nothing (the first-start contact query waits for the next interactive start).
bool Dravik_IsMakeOPXCommandLineOptionPresent();

// The grid parameters file beside the current case: "<case base> - Grid Parameters.dat".
KV_FileName Dravik_GetGridParametersFileName();
// Its eight lines, each ended by a line feed: the grid centre's east and north offsets and the
// point spacings in feet, the point counts, then the reference point's longitude and latitude to
// ten significant digits.
KV_String Dravik_FormatGridParameters(Dravik_Case &aCase);
