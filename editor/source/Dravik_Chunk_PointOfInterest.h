#pragma once
// The point of interest chunk type. A place where the noise is reported: a named receptor location.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

#include "KV_Point.h"

class Dravik_Chunk_PointOfInterest : public Dravik_Chunk {
public:
    Dravik_Chunk_PointOfInterest();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_PointOfInterest(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    const KV_Point<double> &GetLocation() const { return Location; }
    void SetLocation(const KV_Point<double> &value) {
        NoteUpdate();
        Location = value;
    }

private:
    KV_Point<double> Location;
};

KV_UID Dravik_GetPointOfInterestChunkTypeId();
const Dravik_ChunkType *Dravik_GetPointOfInterestChunkType();
Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_PointOfInterest *> Dravik_GetPointsOfInterest(Dravik_Case &aCase);
