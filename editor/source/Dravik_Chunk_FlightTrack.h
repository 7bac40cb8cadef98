#pragma once
// The flight track chunk type. A ground track flown from or to a runway or pad.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"

class Dravik_Chunk_FlightTrack : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_FlightTrack(*this); }
    const char *GetLinkKey() const override { return "RunwayOrPad"; }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    KV_UID GetRunwayOrPad() const { return GetLinkedChunk(); }
    void SetRunwayOrPad(const KV_UID &id) { SetLinkedChunk(id); }
};

KV_UID Dravik_GetFlightTrackChunkTypeId();
const Dravik_ChunkType *Dravik_GetFlightTrackChunkType();
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_FlightTrack *> Dravik_GetFlightTracks(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultFlightTrackInstanceId(Dravik_Case &aCase);
