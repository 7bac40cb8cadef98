#include "Dravik_PerformTerrainValidationChecks.h"

// The grid coverage rules need the terrain grids' areas and the flight tracks' extents; until the
// terrain builders provide them there is nothing to compare, so no message is added.
void Dravik_PerformTerrainValidationChecks(Dravik_Case &, Dravik_MessageSetGenerator &) {}
