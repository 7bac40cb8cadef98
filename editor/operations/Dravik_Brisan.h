#pragma once
// The aircraft of the gunnery model Brisan, with their munitions and each munition's noise source
// file, read once from "Aircraft.csv" in Brisan's sources folder: blocks of an aircraft row (name,
// number of munitions) followed by that many munition rows (name, source file name).

#include "KV_Iterator.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_String.h"

class Dravik_Case;
class KV_FileName;

// The aircraft of a Brisan aircraft file, each with its munitions and their source file names.
struct Dravik_Brisan_AircraftTables {
    KV_Map<KV_String, KV_Map<KV_String, KV_String>> AircraftTable;
    KV_Set<KV_String> MunitionNameSet;
};
// Reads a Brisan aircraft file into the tables. A row that breaks the layout, an aircraft given
// twice or a munition given twice for one aircraft stops the read with an error naming the file
// and row; the tables keep what was read before it.
void Dravik_Brisan_ReadAircraftFile(const KV_FileName &file, Dravik_Brisan_AircraftTables &tables);

bool Dravik_Brisan_IsBrisanAircraft(const KV_String &aircraft);
KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetBrisanAircraftNames();
// The first name, or the empty text when the list is empty; fixed at the first call.
KV_String Dravik_Brisan_GetDefaultAircraft();
// The aircraft must be a Brisan aircraft (callers ask first).
bool Dravik_Brisan_IsBrisanMunition(const KV_String &aircraft, const KV_String &munition);
KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetBrisanMunitionNames(const KV_String &aircraft);
// The aircraft's first munition, or for an aircraft Brisan lacks the default aircraft's.
KV_String Dravik_Brisan_GetDefaultMunition(const KV_String &aircraft);
KV_String Dravik_Brisan_GetDefaultMunition();
KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetAllBrisanMunitionNames();
KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetUsedBrisanMunitionNames(Dravik_Case &aCase);
KV_String Dravik_Brisan_GetBrisanSourceFileName(const KV_String &aircraft, const KV_String &munition);
