/*
 * Defines a point chunk with one value of its own, a height above the ground, and the case access
 * to chunks of that type. A single field list, the inherited point fields followed by the height,
 * drives hashing, saving and loading, so those three stay in step when a field changes. The type
 * object in the unnamed namespace supplies the type id that the adders, the name finder and the
 * iterator pass on to the case.
 */
#include "Dravik_Chunk_Target.h"
#include "Dravik_Altitude.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

namespace {
// Only the symbols that point chunks have in common belong here; the height's symbol is answered
// by ProcessOwnSymbol.
const Dravik_PointSymbols Symbols{Dravik_Symbol_Target_Name, Dravik_Symbol_Target_LongName,
                                  Dravik_Symbol_Target_Names, Dravik_Symbol_Target_Notes,
                                  Dravik_Symbol_Target_Location};
class Dravik_ChunkType_Target : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Target()
        : Dravik_OperationChunkType("0010-8600-0000-e357-03df-6d89-452c-d841", "Target", "Targets", 16, 41,
                                    "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Target; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::Target, *this, symbols);
    }
};

const Dravik_ChunkType_Target ChunkType_Target;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Target::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const Dravik_PointSymbols &Dravik_Chunk_Target::GetPointSymbols() const {
    return Symbols;
}

const KV_FieldList<Dravik_Chunk_Target> &Dravik_Chunk_Target::GetFieldList() {
    // Built once, on the first call, and then shared by all targets. The limits are attached to
    // the declaration and leave a stored value unchanged.
    static const Dravik_ChunkFieldList<Dravik_Chunk_Target> list([](KV_FieldList<Dravik_Chunk_Target> &l) {
        l.Inherit(Dravik_PointChunk::GetFieldList());
        // A height the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(l.Add("Height", &Dravik_Chunk_Target::Height, KV_FieldKind_Double,
                                      Dravik_DefaultPointHeight, KV_FieldChecksum_UndoAndFull)
                                    .Label("Height")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
    });
    return list;
}

// The height feeds the undo and full hashes but not the list hash, so changing it alone leaves the
// list hash as it was.
void Dravik_Chunk_Target::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

// The location is written by the inherited part of the field list, so only the plain chunk data is
// saved separately.
void Dravik_Chunk_Target::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Target::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

bool Dravik_Chunk_Target::ProcessOwnSymbol(KV_String &symbolText, bool units) const {
    // Returning false leaves symbolText untouched, so the caller can still try other symbols with
    // it.
    if (!Dravik_IsSymbol(symbolText, Dravik_Symbol_Target_Height))
        return false;
    symbolText = Dravik_FormatShortDistance(*GetContainingCase(), Height, units);
    return true;
}

KV_UID Dravik_GetTargetChunkTypeId() {
    return ChunkType_Target.GetId();
}
const Dravik_ChunkType *Dravik_GetTargetChunkType() {
    return &ChunkType_Target;
}

Dravik_Chunk_Target *Dravik_AddTarget(Dravik_Case &aCase) {
    return Dravik_AddTarget(KV_UID(), aCase);
}

Dravik_Chunk_Target *Dravik_AddTarget(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Target>(ChunkType_Target.GetId(), instanceId, aCase,
                                                         "NewTarget");
}

Dravik_Chunk_Target *Dravik_GetTarget(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Target>(instanceId, aCase);
}

Dravik_Chunk_Target *Dravik_GetTarget(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Target>(ChunkType_Target.GetId(), name, aCase);
}

// The cast relies on CreateNewInstance making a Dravik_Chunk_Target for this type id.
KV_ReadOnlyIterator<Dravik_Chunk_Target *> Dravik_GetTargets(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Target>(aCase.GetChunksByTypeId(ChunkType_Target.GetId()));
}
