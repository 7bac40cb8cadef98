/*
 * Supplies what sets a radial apart from other figures based on a navigational aid: its symbols,
 * its text for a missing aid and its type object. Fields, hashing, saving and checks are left to
 * the base class, which gets the radial's data through two overrides. The adders and finders hand
 * the type's id or the chunk class to shared templates that work on the case.
 */
#include "Dravik_Chunk_Radial.h"

#include "Dravik_LocatedChunkSupport.h"

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
const Dravik_NavAidFigureSymbols Symbols{Dravik_Symbol_Radial_Name, Dravik_Symbol_Radial_Notes,
                                         Dravik_Symbol_Radial_NavAidName, Dravik_Symbol_Radial_NavAidNames,
                                         Dravik_Symbol_Radial_Heading};

class Dravik_ChunkType_Radial : public Dravik_OperationChunkType {
public:
    // The braces hold the key function itself and not its result, so this constructor, which runs
    // with the program's statics, does not call it. GetChunkLinkFields does call it.
    Dravik_ChunkType_Radial()
        : Dravik_OperationChunkType("0012-bbcc-0000-ce56-040a-eb35-7f8e-b345", "Radial", "Radials", ~0u, 44,
                                    "Dravik_PrintingSelectedObject_id;Dravik_RadialAndArcChunks_id", 40,
                                    {Dravik_GetSortingAndFilteringKey_NavAidName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Radial; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::Radial, *this, symbols);
    }
};

const Dravik_ChunkType_Radial ChunkType_Radial;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Radial::GetChunkLinkFields() const {
    // Made on the first call and not with this unit's statics, because the NavAid key and type id
    // come from other units, whose statics may be built later. Being static, it also outlives the
    // iterator returned over it.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{0,
                                                               "NavAid",
                                                               "NavAids",
                                                               Dravik_GetSortingAndFilteringKey_NavAidName(),
                                                               Dravik_GetNavAidChunkTypeId(),
                                                               KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

const Dravik_NavAidFigureSymbols &Dravik_Chunk_Radial::GetFigureSymbols() const {
    return Symbols;
}

const char *Dravik_Chunk_Radial::GetMissingNavAidText() const {
    // Worded in the plural, since it introduces the radials concerned and does not name one.
    return "The navigational aid hasn't been set for the following radials.";
}

KV_UID Dravik_GetRadialChunkTypeId() {
    return ChunkType_Radial.GetId();
}
const Dravik_ChunkType *Dravik_GetRadialChunkType() {
    return &ChunkType_Radial;
}

Dravik_Chunk_Radial *Dravik_AddRadial(Dravik_Case &aCase) {
    return Dravik_AddRadial(KV_UID(), aCase);
}

Dravik_Chunk_Radial *Dravik_AddRadial(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Radial>(ChunkType_Radial.GetId(), instanceId, aCase,
                                                         "NewRadial");
}

Dravik_Chunk_Radial *Dravik_GetRadial(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Radial>(instanceId, aCase);
}

Dravik_Chunk_Radial *Dravik_GetRadial(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Radial>(ChunkType_Radial.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Radial *> Dravik_GetRadials(Dravik_Case &aCase) {
    // Relies on this type id standing only for Dravik_Chunk_Radial objects, as CreateNewInstance
    // makes them.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Radial>(aCase.GetChunksByTypeId(ChunkType_Radial.GetId()));
}
