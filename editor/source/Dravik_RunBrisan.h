#pragma once
// The "Run Brisan" step of a scenario run: the gunnery noise of the scenario's attack runs, computed
// attack run by attack run with the gunnery models and combined into the scenario's Brisan grid.

#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;
class Dravik_MessageSetGenerator;

// Writes the scenario's Brisan grid under the name given. The gunnery models are not run by this
// build yet: every call throws a KV_Exception saying so, which the scenario runner reports like the
// failure of any step.
void Dravik_RunBrisan(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages,
                      const KV_String &scenarioSuffix, const KV_FileName &brisanGridFile);
