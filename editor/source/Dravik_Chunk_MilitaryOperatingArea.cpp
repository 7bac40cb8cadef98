/*
 * Makes military operations areas available as a chunk type that can be created, found by id or
 * name, iterated, drawn and given a default home view. The class has no data members, so most of
 * the work is passing the type id or the chunk itself to shared helpers and drawing functions. The
 * type object is private to this source file and is reached through the two accessor functions.
 */
#include "Dravik_Chunk_MilitaryOperatingArea.h"

#include "Dravik_DrawMilitaryOperatingArea.h"

namespace {
class Dravik_ChunkType_MilitaryOperatingArea : public Dravik_OperationChunkType {
public:
    // The display texts say "Operations" while the identifiers and the id text say "Operating", so
    // a search through the code has to try both spellings. No sorting or filtering key functions
    // are passed, unlike for flight tracks.
    Dravik_ChunkType_MilitaryOperatingArea()
        : Dravik_OperationChunkType("034b-1bd4-0000-d339-0489-9338-f3af-5c3f", "Military Operations Area",
                                    "Military Operations Areas", 2, 90,
                                    "Dravik_PrintingSelectedObject_id;Dravik_MilitaryOperatingAreaChunk_id",
                                    40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_MilitaryOperatingArea; }
};

const Dravik_ChunkType_MilitaryOperatingArea ChunkType_MilitaryOperatingArea;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_MilitaryOperatingArea::GetChunkLinkFields() const {
    // An area refers to no runway, track or other chunk through a link field.
    return Dravik_NoChunkLinkFields();
}

// The class has no fields, so none of the hashes receives anything here. A field added to the
// class affects them only once it is fed in at this place.
void Dravik_Chunk_MilitaryOperatingArea::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    (void)undo;
    (void)full;
}

KV_UID Dravik_GetMilitaryOperatingAreaChunkTypeId() {
    return ChunkType_MilitaryOperatingArea.GetId();
}
// The address is that of a global constant, the same at each call; callers must not delete it.
const Dravik_ChunkType *Dravik_GetMilitaryOperatingAreaChunkType() {
    return &ChunkType_MilitaryOperatingArea;
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(Dravik_Case &aCase) {
    // The default KV_UID stands for no particular instance id, and the overload below does the
    // adding.
    return Dravik_AddMilitaryOperatingArea(KV_UID(), aCase);
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(
        ChunkType_MilitaryOperatingArea.GetId(), instanceId, aCase, "NewMilitaryOperatingArea");
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(instanceId, aCase);
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_String &name,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(
        ChunkType_MilitaryOperatingArea.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_MilitaryOperatingArea *>
Dravik_GetMilitaryOperatingAreas(Dravik_Case &aCase) {
    // Selecting by type id comes first because the cast is to this one class; the id and the
    // template argument have to be changed together.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_MilitaryOperatingArea>(
        aCase.GetChunksByTypeId(ChunkType_MilitaryOperatingArea.GetId()));
}

KV_UID Dravik_GetDefaultMilitaryOperatingAreaInstanceId(Dravik_Case &aCase) {
    // The type id limits the request to this kind of chunk.
    return Dravik_GetDefaultOperationInstanceId(ChunkType_MilitaryOperatingArea.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_MilitaryOperatingArea::GetDefaultHomeView() const {
    return Dravik_GetMilitaryOperatingAreaDefaultHomeView(this);
}

void Dravik_Chunk_MilitaryOperatingArea::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawMilitaryOperatingArea(this, context);
}
