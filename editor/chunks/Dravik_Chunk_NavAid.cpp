/*
 * Describes navigational aids to the case and gives the rest of the program typed access to them.
 * One constant type object holds the id and display names; the adders, the finder by name, the
 * iterator and the default-instance query pass its id to shared helpers that do the work. The
 * chunk class supplies its own set of symbols to the point chunk it derives from.
 */
#include "Dravik_Chunk_NavAid.h"

namespace {
const Dravik_PointSymbols Symbols{Dravik_Symbol_NavAid_Name, Dravik_Symbol_NavAid_LongName,
                                  Dravik_Symbol_NavAid_Names, Dravik_Symbol_NavAid_Notes,
                                  Dravik_Symbol_NavAid_Location};
class Dravik_ChunkType_NavAid : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_NavAid()
        : Dravik_OperationChunkType("0012-0e58-0000-cdac-046a-eda3-b158-2067", "Navigational Aid",
                                    "Navigational Aids", ~0u, 40,
                                    "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_NavAid; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::NavAid, *this, symbols);
    }
};

// The id lives inside this object, so Dravik_GetNavAidChunkTypeId gives a usable value only once
// it is constructed; static initializers in other source files must not depend on that order.
const Dravik_ChunkType_NavAid ChunkType_NavAid;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_NavAid::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const Dravik_PointSymbols &Dravik_Chunk_NavAid::GetPointSymbols() const {
    return Symbols;
}

KV_UID Dravik_GetNavAidChunkTypeId() {
    return ChunkType_NavAid.GetId();
}
const Dravik_ChunkType *Dravik_GetNavAidChunkType() {
    return &ChunkType_NavAid;
}

Dravik_Chunk_NavAid *Dravik_AddNavAid(Dravik_Case &aCase) {
    return Dravik_AddNavAid(KV_UID(), aCase);
}

Dravik_Chunk_NavAid *Dravik_AddNavAid(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_NavAid>(ChunkType_NavAid.GetId(), instanceId, aCase,
                                                         "NewNavAid");
}

Dravik_Chunk_NavAid *Dravik_GetNavAid(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_NavAid>(instanceId, aCase);
}

Dravik_Chunk_NavAid *Dravik_GetNavAid(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_NavAid>(ChunkType_NavAid.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_NavAid *> Dravik_GetNavAids(Dravik_Case &aCase) {
    // The case hands out the chunks of this type id as base chunks; presenting them as
    // Dravik_Chunk_NavAid relies on CreateNewInstance making exactly that class for the id.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_NavAid>(aCase.GetChunksByTypeId(ChunkType_NavAid.GetId()));
}

KV_UID Dravik_GetDefaultNavAidInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_NavAid.GetId(), aCase);
}
