#pragma once
// The step operations a scenario run hands whole steps to: "Run Brisan", "Create Grid" (the combined
// grid, then the combined point-of-interest report) and "Export Contours". Every failure of them is
// a KV_Exception; a cancel while a child program runs arrives as KV_CancelCurrentOperationException.
// None catches either; files written before a failure stay.

#include "Dravik_ExportContours.h"
#include "Dravik_RunBrisan.h"

#include "KV_FileName.h"

class Dravik_Case;
class Dravik_Chunk_Scenario;
class Dravik_MessageSetGenerator;

// Deletes the older combined grid and, when the run settings compute a grid, writes the scenario's
// grid combined from the grids of the models whose flag is set (order Tessam, Kaldo, Orvat, Rivvel,
// Brisan) with the case's metadata.
void Dravik_CreateCombinedGrid(Dravik_Case &scenarioCase, Dravik_Case &userCase, const Dravik_Chunk_Scenario *scenario,
                               Dravik_MessageSetGenerator &messages, bool tessam, bool kaldo, bool orvat,
                               bool rivvel, bool brisan, const KV_FileName &tessamGrid,
                               const KV_FileName &kaldoGrid, const KV_FileName &orvatGrid,
                               const KV_FileName &rivvelGrid, const KV_FileName &brisanGrid,
                               const KV_FileName &combinedGrid);

// Deletes the older combined point-of-interest file and writes a new one from the files of the
// models whose flag is set (order Tessam, Kaldo, Orvat, Rivvel) when their results can be combined.
void Dravik_CreateCombinedPointOfInterestReport(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                                                const Dravik_Chunk_Scenario *scenario,
                                                Dravik_MessageSetGenerator &messages, bool tessam, bool kaldo,
                                                bool orvat, bool rivvel, const KV_FileName &tessamPointsOfInterest,
                                                const KV_FileName &kaldoPointsOfInterest,
                                                const KV_FileName &orvatPointsOfInterest,
                                                const KV_FileName &rivvelPointsOfInterest,
                                                const KV_FileName &combinedPointsOfInterest);
