#pragma once
// The older route model inputs (version 2): a fixed-column deck that begins "SETUP PARAMETERS",
// with the grid given by two corners in latitude and longitude and every X-Y pair a UTM easting
// and northing in feet (North American 1927, the zone of the grid's middle), then avoidance
// areas, specific points, operating areas, training routes, missions and their operation sets in
// any order. Their missions name aircraft by old numeric codes, which the shipped old-to-new
// aircraft code table in the route model's folder maps to an aircraft, engine, operational power
// code, interpolation code and power units of the route model's noise database. The table is read
// afresh for every import, each entry checked against the database; the first bad line ends the
// read with a message naming the table, line and column.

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

class Dravik_Case;
class Dravik_WarningSet;

// True when the file's first 16 bytes are "SETUP PARAMETERS" (exact case); a missing, short or
// unreadable file gives false.
bool Dravik_ContainsCase_Rivvel2(const KV_FileName &fileName);
// Reads the file into the case; throws KV_Exception naming the line and column of the first bad
// field. Unknown aircraft codes are warnings, shown in one report when the import ends.
void Dravik_ImportCase_Rivvel2(const KV_FileName &fileName, Dravik_Case &aCase);
// The same without the report: the warnings are added to the set.
void Dravik_ReadCase_Rivvel2(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings);

// What the route model's imports check of the aircraft they name, against its noise database:
// the first flyover record of the aircraft and engine with the operational power code (null when
// there is none), the interpolation code a text names without regard to case (false when none),
// the message for a text that names none, and whether one of a record's power settings is in the
// units (without regard to case).
const Dravik_Noisefile_Record *Dravik_FindRivvelFlyoverRecord(const Dravik_Noisefile &db,
                                                              const KV_String &aircraft,
                                                              const KV_String &engine, int32_t code);
bool Dravik_RivvelInterpolationCodeOfName(const KV_String &text,
                                          Dravik_Noisefile_InterpolationCodeType &code);
KV_String Dravik_RivvelInterpolationCodeNameMessage(const KV_String &text);
bool Dravik_RivvelRecordHasPowerUnits(const Dravik_Noisefile_Record &record, const KV_String &units);

// The route model's folder and "Rivvel Old-to-New Aircraft Code Table.txt".
KV_FileName GetRivvelOldToNewAircraftCodeTableFileName();
// Reads the shipped table into the map; throws KV_Exception at the first bad line.
void LoadRivvelOldToNewAircraftCodeTable(Dravik_RivvelOldToNewAircraftCodeTable &table);
// The same for a table of the given name.
void LoadRivvelOldToNewAircraftCodeTable(const KV_FileName &fileName,
                                         Dravik_RivvelOldToNewAircraftCodeTable &table);
