#pragma once
// What the run manager tells the rest of the editor about a case before running it.

#include "Dravik_NoiseModelId.h"

class Dravik_Case;

// Whether the site runs the model and the case holds an operation that the model computes: a flight
// or static profile, or for the gunnery model an attack run, whose aircraft, after the current case's
// substitutions, the model knows.
bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model);
