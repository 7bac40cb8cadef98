#pragma once
// The waypoint chunk type. A named point that flight tracks and routes pass.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_PointChunk.h"
#include "Dravik_Symbols.h"

class Dravik_Chunk_Waypoint : public Dravik_PointChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Waypoint(*this); }

protected:
    const Dravik_PointSymbols &GetPointSymbols() const override;
};

KV_UID Dravik_GetWaypointChunkTypeId();
const Dravik_ChunkType *Dravik_GetWaypointChunkType();
Dravik_Chunk_Waypoint *Dravik_AddWaypoint(Dravik_Case &aCase);
Dravik_Chunk_Waypoint *Dravik_AddWaypoint(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Waypoint *Dravik_GetWaypoint(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Waypoint *Dravik_GetWaypoint(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Waypoint *> Dravik_GetWaypoints(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultWaypointInstanceId(Dravik_Case &aCase);
