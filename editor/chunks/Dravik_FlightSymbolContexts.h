#pragma once
// The symbol contexts of the flight tracks and flight profiles, which the map's tables and the
// label options offer: the object context of one track or profile, with its type's list for the
// pickers. They stand beside the chunk types they answer for.

#include "Dravik_Symbols.h"

class Dravik_Chunk_FlightProfile;
class Dravik_Chunk_FlightTrack;

class Dravik_DocumentStreamContentCompiler_FlightTrackContext
    : public Dravik_DocumentStreamContentCompiler_ObjectContext {
public:
    Dravik_DocumentStreamContentCompiler_FlightTrackContext(const Dravik_Chunk_FlightTrack *track,
                                                            bool includeUnits);
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbols();
};

class Dravik_DocumentStreamContentCompiler_FlightProfileContext
    : public Dravik_DocumentStreamContentCompiler_ObjectContext {
public:
    Dravik_DocumentStreamContentCompiler_FlightProfileContext(const Dravik_Chunk_FlightProfile *profile,
                                                              bool includeUnits);
    static KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbols();
};
