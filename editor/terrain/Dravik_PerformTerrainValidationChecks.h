#pragma once
// The checks a case's terrain grids must pass before the models that are strict about their extent
// (Orvat and Brisan) run: the grid areas' equality and containment, and Orvat's flight profiles
// inside the elevation grid area. They compare areas only and never read the grid files. The run
// chunk's check performs them: this unit installs them there at start-up.

#include <vector>

class Dravik_Case;
class Dravik_MessageSetGenerator;

// The path distances at which a curved path segment is checked: at least one per 5 degrees of turn,
// both ends included, only those before the profile's end. A turn beyond whole circles is sampled
// over one circle and its rest, which pass every place the turn reaches.
std::vector<double> Dravik_TerrainCheck_TurnSampleDistances(double startDistance, double length,
                                                            double angleDegrees, double profileEnd);

void Dravik_PerformTerrainValidationChecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
