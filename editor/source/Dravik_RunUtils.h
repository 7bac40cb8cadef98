#pragma once
// What the run manager tells the rest of the editor about a case before running it.

#include "Dravik_NoiseModelId.h"

class Dravik_Case;

// Whether the site runs the model and the case holds an operation that the model computes. The
// models' aircraft lists are not read yet, so no case holds one.
bool Dravik_ComputeScenarioHasOperations(Dravik_Case &aCase, Dravik_NoiseModelIdType model);
