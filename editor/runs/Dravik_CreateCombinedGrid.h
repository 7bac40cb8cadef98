#pragma once
// The "Create Grid" step of a scenario run: the grids the noise models wrote for the scenario
// become the scenario's one grid file, the grid that contour export, the plotter and the user see
// as the scenario's result. The first model grid is read, every further one folded into it point
// by point as the case's noise metric allows, and the tree rebuilt to carry the case's metadata in
// place of the models'.

#include "Dravik_RunSteps.h"

#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_String.h"

class Dravik_Case;
class Dravik_Chunk_Scenario;
class Dravik_MessageSetGenerator;

// The older combined grid is deleted first. Without grid computing in the run settings nothing is
// written. Otherwise each flagged model's grid (flags in the order Tessam, Kaldo, Orvat, Rivvel,
// Brisan) must exist, the first missing one raising its "not found" KV_Exception; no flag raises
// "No Noise Models Were Run", and two grids or more in a metric whose grids cannot be combined
// "Cannot Combine Grids". The message set is not used. The file is written under a temporary name
// and renamed when complete.
void Dravik_CreateCombinedGrid(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                               const Dravik_Chunk_Scenario *scenario, Dravik_MessageSetGenerator &messages,
                               bool tessam, bool kaldo, bool orvat, bool rivvel, bool brisan,
                               const KV_FileName &tessamGrid, const KV_FileName &kaldoGrid,
                               const KV_FileName &orvatGrid, const KV_FileName &rivvelGrid,
                               const KV_FileName &brisanGrid, const KV_FileName &combinedGrid);

// The exception of a model result that a combining step finds missing: "The file "<absolute
// name>" is missing.  Either the "<step>" step has not been performed, or an error occurred while
// running <model>."
KV_Exception Dravik_MakeModelResultNotFoundException(const KV_String &title, const KV_FileName &file,
                                                     Dravik_RunStepType step, const KV_String &modelName);
