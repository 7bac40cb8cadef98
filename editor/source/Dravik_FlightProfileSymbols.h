#pragma once
// The text symbols of flight profiles, written "{Name}" in report and label templates: the
// profile's names, counts, aircraft, displacements and run-up, the symbols of its linked track,
// and the three table-like symbols. The records are the type's list in the order reports offer
// them; the common symbols of every chunk type stand between "PowerUnits" and "RunwayOrPadName".

#include "Dravik_SymbolInfo.h"

#include "KV_AccumulatingIterator.h"

class Dravik_ChunkType;

extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Name;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LongName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Names;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Notes;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_DayOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_EveningOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_NightOps;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Aircraft;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_Engine;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_PowerUnits;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_RunwayOrPadNames;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackName;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackNames;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTime;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffRollRunupTimeDescription;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TakeoffDisplacement;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_LandingDisplacement;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_TrackSegmentTable;
extern const Dravik_SymbolInfo Dravik_Symbol_FlightProfile_ProfileSegmentTable;

// Appends the type's records in order, with the symbols common to every chunk type in their place.
void Dravik_AddFlightProfileSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols,
                                    const Dravik_ChunkType &type);
