/*
 * Supplies what sets a VTOL pad apart from the shared pad and operation chunk code: a constant
 * type object with its id and display names, a check of the pad's distance from the reference
 * point, and the symbols that expand to its values. Symbol requests try the pad's own symbols
 * first and then fall back to Dravik_Chunk. The type object's id ties the adders and most of the
 * finders to this chunk type.
 */
#include "Dravik_Chunk_VTOLPad.h"

#include "Dravik_Model.h"

namespace {
// The entries are matched by position, so their order must follow the members of
// Dravik_PadSymbols.
const Dravik_PadSymbols Symbols{Dravik_Symbol_VTOLPad_Name,     Dravik_Symbol_VTOLPad_LongName,
                                Dravik_Symbol_VTOLPad_Names,    Dravik_Symbol_VTOLPad_Notes,
                                Dravik_Symbol_VTOLPad_Location, Dravik_Symbol_VTOLPad_Elevation};

class Dravik_ChunkType_VTOLPad : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_VTOLPad()
        : Dravik_OperationChunkType("0012-1954-0000-cdac-0502-4edf-6395-c3f5", "VTOL Pad", "VTOL Pads", 12,
                                    60, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id",
                                    99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_VTOLPad; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::VTOLPad, *this, symbols);
    }
};

// Constructed during static initialization, so the functions below must not be called from another
// file's static initializer, which may run earlier.
const Dravik_ChunkType_VTOLPad ChunkType_VTOLPad;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_VTOLPad::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

void Dravik_Chunk_VTOLPad::CheckCase(Dravik_MessageSetGenerator &generator) const {
    // The qualified call goes straight to Dravik_Chunk, so a check added to Dravik_PadChunk would
    // not run here.
    Dravik_Chunk::CheckCase(generator);
    Util_CheckCase_CheckDistanceFromReferencePoint(generator, Place.Location);
}

bool Dravik_Chunk_VTOLPad::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                  bool units) const {
    // The fallback runs only when the pad helper returns false. The helper is not given the
    // argument, which therefore matters only to the symbols of Dravik_Chunk.
    return Dravik_ProcessPadPlainTextSymbol(*this, Place, Symbols, symbolText, units) ||
           Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
}

bool Dravik_Chunk_VTOLPad::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                   KVFO_DocumentStream &stream) const {
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_UID Dravik_GetVTOLPadChunkTypeId() {
    return ChunkType_VTOLPad.GetId();
}
const Dravik_ChunkType *Dravik_GetVTOLPadChunkType() {
    return &ChunkType_VTOLPad;
}

Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(Dravik_Case &aCase) {
    return Dravik_AddVTOLPad(KV_UID(), aCase);
}

Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_VTOLPad>(ChunkType_VTOLPad.GetId(), instanceId, aCase,
                                                          "NewVTOLPad");
}

Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase) {
    // No type id is passed here, so the template argument alone tells the helper which class is
    // wanted.
    return Dravik_FindOperationChunk<Dravik_Chunk_VTOLPad>(instanceId, aCase);
}

Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_VTOLPad>(ChunkType_VTOLPad.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_VTOLPad *> Dravik_GetVTOLPads(Dravik_Case &aCase) {
    // Restricting the walk to this type id is what lets the chunks be handed out as
    // Dravik_Chunk_VTOLPad, the class CreateNewInstance makes for that id.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_VTOLPad>(
        aCase.GetChunksByTypeId(ChunkType_VTOLPad.GetId()));
}
