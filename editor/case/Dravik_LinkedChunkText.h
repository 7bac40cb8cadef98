#pragma once
// The texts a chunk shows for its link to another chunk: the value it sorts and filters by, and
// the symbols that the linked chunk answers under its own records.

#include "Dravik_Chunk.h"
#include "Dravik_SymbolInfo.h"

#include "KV_String.h"

// The linked chunk's instance name; for a link that finds nothing, "None (was X)" when asked for
// lost links and a previous name X is known, else the empty text.
KV_String Dravik_LinkedChunkSortingValue(const Dravik_Chunk *linked, const KV_String &previousName,
                                         bool showLostLinks);

// Asks the linked chunk for its own record's value, with the argument and units flag; a link that
// finds nothing gives "None" and still answers.
bool Dravik_ProcessLinkedChunkSymbol(const Dravik_Chunk *linked, const Dravik_SymbolInfo &linkedRecord,
                                     KV_String &symbolText, const KV_String &argument, bool units);
