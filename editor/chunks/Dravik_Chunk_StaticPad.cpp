/*
 * Defines the static pad's type object, its checks and symbols, and the functions that add pads to
 * a case and find them there. Much of the work is handed to helpers shared with other chunks,
 * which receive the pad's place, its symbol table or its type id. Static profiles link to a pad by
 * instance id and pass their questions about its name and location to ProcessPlainTextSymbol.
 */
#include "Dravik_Chunk_StaticPad.h"

#include "Dravik_Model.h"

namespace {
// The values are matched by position, so their order must follow the members of Dravik_PadSymbols:
// name, long name, names, notes, location, elevation.
const Dravik_PadSymbols Symbols{Dravik_Symbol_StaticPad_Name,     Dravik_Symbol_StaticPad_LongName,
                                Dravik_Symbol_StaticPad_Names,    Dravik_Symbol_StaticPad_Notes,
                                Dravik_Symbol_StaticPad_Location, Dravik_Symbol_StaticPad_Elevation};

class Dravik_ChunkType_StaticPad : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_StaticPad()
        : Dravik_OperationChunkType("0012-1954-0000-cdac-0502-4edf-6395-c3f4", "Static Pad", "Static Pads", 9,
                                    110, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id",
                                    99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_StaticPad; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::StaticPad, *this, symbols);
    }
};

const Dravik_ChunkType_StaticPad ChunkType_StaticPad;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_StaticPad::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_StaticPad::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Util_CheckCase_CheckDistanceFromReferencePoint(generator, Place.Location);
}

bool Dravik_Chunk_StaticPad::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                    bool units) const {
    // The shared helper goes first, and the base class is asked only when it returns false, as ||
    // stops at the first true. The argument reaches the base class alone.
    return Dravik_ProcessPadPlainTextSymbol(*this, Place, Symbols, symbolText, units) ||
           Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
}

bool Dravik_Chunk_StaticPad::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                     KVFO_DocumentStream &stream) const {
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_UID Dravik_GetStaticPadChunkTypeId() {
    return ChunkType_StaticPad.GetId();
}
// The pointer refers to the constant above, which lives until the program ends; callers must not
// delete it.
const Dravik_ChunkType *Dravik_GetStaticPadChunkType() {
    return &ChunkType_StaticPad;
}

// Both adders share one path; this one passes a default-constructed id in place of a chosen one.
Dravik_Chunk_StaticPad *Dravik_AddStaticPad(Dravik_Case &aCase) {
    return Dravik_AddStaticPad(KV_UID(), aCase);
}

Dravik_Chunk_StaticPad *Dravik_AddStaticPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_StaticPad>(ChunkType_StaticPad.GetId(), instanceId, aCase,
                                                            "NewStaticPad");
}

Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticPad>(instanceId, aCase);
}

// A name is looked up together with the type id, whereas the overload above finds a pad by its
// instance id without it.
Dravik_Chunk_StaticPad *Dravik_GetStaticPad(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticPad>(ChunkType_StaticPad.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_StaticPad *> Dravik_GetStaticPads(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_StaticPad>(
        aCase.GetChunksByTypeId(ChunkType_StaticPad.GetId()));
}

KV_UID Dravik_GetDefaultStaticPadInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_StaticPad.GetId(), aCase);
}
