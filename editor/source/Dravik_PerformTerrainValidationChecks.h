#pragma once
// The terrain checks of a case before it runs: whether the terrain grids cover what Orvat and
// Brisan need. The run chunk's check calls them whatever the metric.

class Dravik_Case;
class Dravik_MessageSetGenerator;

// Adds the terrain errors of the case; changes nothing in the case.
void Dravik_PerformTerrainValidationChecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
