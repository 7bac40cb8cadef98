#pragma once
// The route model's own input (version 3, the file every route-model run writes) opened as a case:
// the metric, reference point, grid, weather and run switches, points of interest, avoidance areas,
// operating areas, training routes, and the airspace profiles that the file's missions and
// operation sets make. Every problem ends the import with the parser's message naming the file,
// line and column; the caller discards the half-read case. A case flies the route model's noise
// database: a mission whose power, interpolation or noise record the run cannot write as the file
// gives them is a warning saying what the run writes instead.

#include "KV_FileName.h"

class Dravik_Case;
class Dravik_WarningSet;

// True when the file begins with "RIVVEL INPUT FILE" (exact case); a missing, short or unreadable
// file gives false.
bool Dravik_ContainsCase_Rivvel3(const KV_FileName &fileName);

// Reads the file into the case, adding chunks and setting its single-instance chunks; the
// warnings are added to the set.
void Dravik_ReadCase_Rivvel3(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings);
// The same, then the warnings shown in one report.
void Dravik_ImportCase_Rivvel3(const KV_FileName &fileName, Dravik_Case &aCase);
