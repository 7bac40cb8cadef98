#pragma once
// The older route model inputs (version 2). Their missions name aircraft by old numeric codes,
// which the shipped old-to-new aircraft code table in the route model's folder maps to an
// aircraft, engine, operational power code, interpolation code and power units of the route
// model's noise database. The table is read afresh for every import, each entry checked against
// the database; the first bad line ends the read with a message naming the table, line and column.

#include "Dravik_Noisefile.h"

#include "KV_FileName.h"
#include "KV_Map.h"
#include "KV_String.h"

#include <cstdint>

struct OldToNewAircraftTableEntryType {
    int32_t OldCode = 0;
    KV_String Aircraft;
    KV_String Engine;
    int32_t OperationalPowerCode = 0;
    Dravik_Noisefile_InterpolationCodeType InterpolationCode = Dravik_Noisefile_InterpolationCode_Variable;
    // As written in the table.
    KV_String PowerUnits;
};
using Dravik_RivvelOldToNewAircraftCodeTable = KV_Map<int32_t, OldToNewAircraftTableEntryType>;

// The route model's folder and "Rivvel Old-to-New Aircraft Code Table.txt".
KV_FileName GetRivvelOldToNewAircraftCodeTableFileName();
// Reads the shipped table into the map; throws KV_Exception at the first bad line.
void LoadRivvelOldToNewAircraftCodeTable(Dravik_RivvelOldToNewAircraftCodeTable &table);
// The same for a table of the given name.
void LoadRivvelOldToNewAircraftCodeTable(const KV_FileName &fileName,
                                         Dravik_RivvelOldToNewAircraftCodeTable &table);
