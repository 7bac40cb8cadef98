/*
 * Makes waypoints known to the editor as a chunk type and gives callers typed access to those in a
 * case. One constant type object supplies the id under which waypoints are added, looked up by
 * name and listed. The adders and finders keep no state; they pass ids and the case to shared
 * operation-chunk templates.
 */
#include "Dravik_Chunk_Waypoint.h"

namespace {
// GetPointSymbols hands out a reference to this object, so it has to live as long as the program
// does.
const Dravik_PointSymbols Symbols{Dravik_Symbol_Waypoint_Name, Dravik_Symbol_Waypoint_LongName,
                                  Dravik_Symbol_Waypoint_Names, Dravik_Symbol_Waypoint_Notes,
                                  Dravik_Symbol_Waypoint_Location};
class Dravik_ChunkType_Waypoint : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_Waypoint()
        : Dravik_OperationChunkType("0012-f958-0000-d328-035f-4b1c-7bdc-5458", "Waypoint", "Waypoints", ~0u,
                                    42, "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Waypoint; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::Waypoint, *this, symbols);
    }
};

// Callers receive the address of this single object, so pointers to the waypoint type can be
// compared.
const Dravik_ChunkType_Waypoint ChunkType_Waypoint;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Waypoint::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const Dravik_PointSymbols &Dravik_Chunk_Waypoint::GetPointSymbols() const {
    return Symbols;
}

KV_UID Dravik_GetWaypointChunkTypeId() {
    return ChunkType_Waypoint.GetId();
}
const Dravik_ChunkType *Dravik_GetWaypointChunkType() {
    return &ChunkType_Waypoint;
}

Dravik_Chunk_Waypoint *Dravik_AddWaypoint(Dravik_Case &aCase) {
    return Dravik_AddWaypoint(KV_UID(), aCase);
}

Dravik_Chunk_Waypoint *Dravik_AddWaypoint(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Waypoint>(ChunkType_Waypoint.GetId(), instanceId, aCase,
                                                           "NewWaypoint");
}

Dravik_Chunk_Waypoint *Dravik_GetWaypoint(const KV_UID &instanceId, Dravik_Case &aCase) {
    // No type id is passed here, only the template argument says which class is wanted.
    return Dravik_FindOperationChunk<Dravik_Chunk_Waypoint>(instanceId, aCase);
}

Dravik_Chunk_Waypoint *Dravik_GetWaypoint(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Waypoint>(ChunkType_Waypoint.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_Waypoint *> Dravik_GetWaypoints(Dravik_Case &aCase) {
    // The cast relies on chunks under this type id being Dravik_Chunk_Waypoint objects, as
    // CreateNewInstance makes them.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Waypoint>(
        aCase.GetChunksByTypeId(ChunkType_Waypoint.GetId()));
}

KV_UID Dravik_GetDefaultWaypointInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_Waypoint.GetId(), aCase);
}
