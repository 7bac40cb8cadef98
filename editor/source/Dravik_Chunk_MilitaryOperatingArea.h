/*
 * Declares a chunk class that adds no data members to Dravik_Chunk, only overrides for copying,
 * home view, drawing and hashing. The functions after it expose the type and reach such areas
 * through a case, which is passed as a non-const reference, so a const case is not accepted.
 */
#pragma once
// The military operations area chunk type. An airspace area in which training flights operate.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_MilitaryOperatingArea : public Dravik_Chunk {
public:
    // Copies the base part too, as the copy constructor of Dravik_Chunk defines it. The caller
    // receives a new object and has to manage its lifetime.
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_MilitaryOperatingArea(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
};

KV_UID Dravik_GetMilitaryOperatingAreaChunkTypeId();
const Dravik_ChunkType *Dravik_GetMilitaryOperatingAreaChunkType();
Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_String &name,
                                                                    Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_MilitaryOperatingArea *>
Dravik_GetMilitaryOperatingAreas(Dravik_Case &aCase);
// Gives an id, not a chunk; the id overload of Dravik_GetMilitaryOperatingArea turns it into a
// pointer.
KV_UID Dravik_GetDefaultMilitaryOperatingAreaInstanceId(Dravik_Case &aCase);
