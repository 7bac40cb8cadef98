#pragma once
// The text symbols of static profiles, in the order the type offers them: the profile's names and
// notes, then (after the symbols of the case's groups) its aircraft, the symbols it forwards to its
// static pad, its heading and its segment table.

#include "Dravik_SymbolInfo.h"

extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Engine;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_NoiseSuppressor;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadName;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_PadNames;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Location;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_Heading;
extern const Dravik_SymbolInfo Dravik_Symbol_StaticProfile_ProfileSegmentTable;
