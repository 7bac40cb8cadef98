#pragma once
// The question an import asks before it adds objects under names that objects of their type already
// bear: two objects of one name are a fault the case check reports, so the user is told which and
// may import nothing.

#include "KV_String.h"

#include <vector>

class Dravik_ChunkType;

// The names objects of one type would bear once imported, in the order they would be added.
struct Dravik_ImportedNames {
    const Dravik_ChunkType *Type = nullptr;
    std::vector<KV_String> Names;
};

// Those of the names that an object of the type in the current case, or an earlier name of the
// list, already bears, each once, in their byte order.
std::vector<KV_String> Dravik_SameNamedImports(const Dravik_ImportedNames &imported);

// Lists, type by type, the names of the imports that Dravik_SameNamedImports finds and asks whether
// to import them all the same; Cancel throws KV_CancelCurrentOperationException. Nothing is asked
// when there are none. The question closes with howToRename: what follows "Cancel to import
// nothing" (how this import gives the objects names of their own, or only a full stop).
void Dravik_AskAboutSameNamedImports(const std::vector<Dravik_ImportedNames> &imports,
                                     const KV_String &howToRename);
