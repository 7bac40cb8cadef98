#pragma once
// The aircraft of the rotorcraft model Kaldo, read once from "Kaldo Aircraft.txt" in its folder:
// one name a line in columns 1 to 20, "#" in column 1 starting a comment.

#include "KV_Iterator.h"
#include "KV_String.h"

bool Dravik_Kaldo_IsKaldoAircraft(const KV_String &name);
KV_ReadOnlyIterator<KV_String> Dravik_Kaldo_GetKaldoAircraftNames();
// The first name, or the empty text when there is none; fixed at the first call.
KV_String Dravik_Kaldo_GetDefaultAircraft();
