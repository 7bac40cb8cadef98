#pragma once
// The second half of the "Create Grid" step: the point-of-interest results of Tessam, Orvat and
// Rivvel for one scenario merged into the scenario's combined point-of-interest file. Kaldo results
// are never combined, and metrics whose grids cannot be combined get no combined file either.

#include "KV_FileName.h"

class Dravik_Case;
class Dravik_Chunk_Scenario;
class Dravik_MessageSetGenerator;

// The older combined file is deleted first; with the Kaldo flag set, a metric whose grids cannot
// be combined, or point-of-interest computing off, nothing else happens. Each flagged model's file
// must exist (tested Tessam, Rivvel, Orvat; the first missing one raises its "not found"
// KV_Exception), except for a scenario's case without points of interest, for which a model
// writes no point report: a missing one is then left out, and with none no combined file is
// written. Each file's points are first named and placed as the scenario's case has its points
// of interest: a point is found by the identifier its model writes (the route model upper-cases
// the letters a to z; every model cuts the name to the report's ten-letter column), and takes the
// case's name in that column and the case's place (Tessam's file holds the coordinates' magnitudes
// only). Two or three are then merged in the order Tessam, Orvat, Rivvel into the first, whose
// points keep their order, after checking that their metric texts agree; each point's total is
// the models' totals combined. A single file whose points already stand as the case has them is
// copied as it is.
// Of the scenario's case, the run settings and points of interest are read; the user's case,
// scenario and message set are not used. The file is written under a temporary name and renamed
// when complete.
void Dravik_CreateCombinedPointOfInterestReport(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                                                const Dravik_Chunk_Scenario *scenario,
                                                Dravik_MessageSetGenerator &messages, bool tessam, bool kaldo,
                                                bool orvat, bool rivvel, const KV_FileName &tessamFile,
                                                const KV_FileName &kaldoFile, const KV_FileName &orvatFile,
                                                const KV_FileName &rivvelFile,
                                                const KV_FileName &combinedFile);
