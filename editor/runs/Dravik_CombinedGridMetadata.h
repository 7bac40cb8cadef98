#pragma once
// The metadata block that a scenario's combined grid carries instead of the models' own: where the
// grid came from (case, scenario, metric, models, date, contact, weather, terrain files, reference
// point), what it measures and its valid range, then the geometry of every element of the
// scenario's case with its name, description and group memberships, in the grid's coordinate
// system. The file so describes its own origin to whoever reads it without the case.

#include "SRBGF_SectionTree.h"

class Dravik_Case;
class Dravik_Chunk_Scenario;

// Adds the block before the tree's ENDF section. The tree already holds TITL, the coordinate
// section the geometry is given in, and ENDF. The case name, abstract, purpose and notes and the
// site's name and notes come from the user's case as edited; everything else, elements included,
// from the scenario's case. Failures of the coordinate transformations propagate.
void AddNewMetadataSections(SRBGF_SectionTree &tree, Dravik_Case &scenarioCase, Dravik_Case &userCase,
                            const Dravik_Chunk_Scenario *scenario, bool tessam, bool kaldo, bool orvat,
                            bool rivvel, bool brisan);
