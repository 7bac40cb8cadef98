#pragma once
// The aircraft of the rotorcraft model Kaldo, read once from "Kaldo Aircraft.txt" in its folder:
// one name a line in columns 1 to 20, "#" in column 1 starting a comment.

#include "KV_Iterator.h"
#include "KV_Set.h"
#include "KV_String.h"
#include "KV_Vector.h"

class KV_FileName;

// The names of a Kaldo aircraft list.
struct Dravik_Kaldo_AircraftTables {
    KV_Set<KV_String> AircraftNameSet;
    // Sorted ascending once the file is read.
    KV_Vector<KV_String> AircraftNameTable;
};
// Reads a Kaldo aircraft list into the tables. A name given twice stops the read with an error
// naming the file and line; the tables keep the names read before it.
void Dravik_Kaldo_ReadAircraftFile(const KV_FileName &file, Dravik_Kaldo_AircraftTables &tables);

bool Dravik_Kaldo_IsKaldoAircraft(const KV_String &name);
KV_ReadOnlyIterator<KV_String> Dravik_Kaldo_GetKaldoAircraftNames();
// The first name, or the empty text when there is none; fixed at the first call.
KV_String Dravik_Kaldo_GetDefaultAircraft();
