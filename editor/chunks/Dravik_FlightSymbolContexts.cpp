/*
 * Binds the shared object context to two chunk types. Each constructor passes its track or profile
 * and the units flag to the base class, and each static GetSymbols, which needs no object, asks
 * the base for the symbols of its one chunk type.
 */
#include "Dravik_FlightSymbolContexts.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"

Dravik_DocumentStreamContentCompiler_FlightTrackContext::
    Dravik_DocumentStreamContentCompiler_FlightTrackContext(const Dravik_Chunk_FlightTrack *track,
                                                            bool includeUnits)
    : Dravik_DocumentStreamContentCompiler_ObjectContext(track, includeUnits) {}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_FlightTrackContext::GetSymbols() {
    // The base's name must be spelled out: this class's own GetSymbols, without parameters, hides
    // the base's overload that takes a chunk type.
    return Dravik_DocumentStreamContentCompiler_ObjectContext::GetSymbols(Dravik_GetFlightTrackChunkType());
}

Dravik_DocumentStreamContentCompiler_FlightProfileContext::
    Dravik_DocumentStreamContentCompiler_FlightProfileContext(const Dravik_Chunk_FlightProfile *profile,
                                                              bool includeUnits)
    : Dravik_DocumentStreamContentCompiler_ObjectContext(profile, includeUnits) {}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
Dravik_DocumentStreamContentCompiler_FlightProfileContext::GetSymbols() {
    return Dravik_DocumentStreamContentCompiler_ObjectContext::GetSymbols(Dravik_GetFlightProfileChunkType());
}
