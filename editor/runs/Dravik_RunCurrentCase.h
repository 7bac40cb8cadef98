#pragma once
// Running the case open in the editor, as one user action: a fresh message set, the case runner,
// the run's messages stored in the case's messages chunk, a "Run Case" history event with a summary
// of the run settings when the run had no errors, and the messages view shown at the end.

#include "KV_String.h"

class Dravik_Case;

// With a result string the run is a batch run (no progress dialog) and the string receives the
// messages as plain text when they hold errors, else the empty text. Answers whether the messages
// hold errors.
bool Dravik_RunCurrentCaseInBatchMode(KV_String *batchResult);
// The Case menu's "Run Case": an interactive run of the current case.
void Dravik_RunCurrentCase();
// The notes of the run's history event: the metric, the terrain files, the grid, the points of
// interest, the cutoffs and any manual choice of scenarios or steps, read from the case's settings.
KV_String Dravik_GetRunCaseSummary(Dravik_Case &aCase);
