#pragma once
// The check, before any noise is computed, that the receiver grid holds every operating-area vertex and
// that its cells are small enough for the smallest area to cover at least half a cell.

#include "RIV_State.h"

namespace rivvel {

// Writes the failure blocks and stops the run when a test fails.
void GridCheck(const Run &run);

} // namespace rivvel
