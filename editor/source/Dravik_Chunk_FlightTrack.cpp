/*
 * Describes flight tracks to the editor and answers whether a track is anchored to a runway or a
 * VTOL pad. A track stores only the id of its anchor, so the anchor questions are settled by
 * looking that id up in the containing case at each call. Adding, finding and iterating go through
 * shared helpers keyed by the id of the one type object defined here.
 */
#include "Dravik_Chunk_FlightTrack.h"

#include "Dravik_DrawFlightTrack.h"

#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
class Dravik_ChunkType_FlightTrack : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_FlightTrack()
        : Dravik_OperationChunkType("0012-2d14-0000-cdb5-0452-af09-1b8d-2740", "Flight Track",
                                    "Flight Tracks", 13, 70,
                                    "Dravik_PrintingSelectedObject_id;Dravik_FlightTrackChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_RunwayOrPadName,
                                     Dravik_GetSortingAndFilteringKey_FlightTrackType}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightTrack; }
};

const Dravik_ChunkType_FlightTrack ChunkType_FlightTrack;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_FlightTrack::GetChunkLinkFields() const {
    // Two type ids are given because the anchor may be a chunk of either type. Both come from
    // other source files, so the static is filled on the first call and does not depend on the
    // order in which global objects are constructed.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Runway or Pad",
        "Runways or Pads",
        Dravik_GetSortingAndFilteringKey_RunwayOrPadName(),
        Dravik_GetRunwayChunkTypeId(),
        Dravik_GetVTOLPadChunkTypeId()};
    return Dravik_OneChunkLinkField(field);
}

// Unlike the counts of a flight profile, the track type also feeds list, so changing an arrival to
// a departure alters the input of all three hashes.
void Dravik_Chunk_FlightTrack::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
    undo << static_cast<int32_t>(FlightTrackType);
    list << static_cast<int32_t>(FlightTrackType);
    full << static_cast<int32_t>(FlightTrackType);
}

KV_String Dravik_FlightTrackTypeToName(Dravik_FlightTrackTypeType type) {
    // The order must match the enumerator values, as the type is used directly as the index. Value
    // 2 gives "Closed Pattern"; -1 and 4 fail the range test and never reach the array. A new
    // enumerator needs a name here and a new upper bound below.
    static const char *const names[] = {"Arrival", "Departure", "Closed Pattern", "Interfacility"};
    return type >= 0 && type <= Dravik_FlightTrackType_Interfacility ? KV_String(names[type]) : KV_String();
}

// False for a track outside any case, and for an id that neither lookup finds. The pad lookup runs
// only when the runway lookup yields nothing.
bool Dravik_Chunk_FlightTrack::IsRunwayOrPadSet() const {
    Dravik_Case *aCase = GetContainingCase();
    return aCase &&
           (Dravik_GetRunway(GetRunwayOrPad(), *aCase) || Dravik_GetVTOLPad(GetRunwayOrPad(), *aCase));
}

// False can mean a runway, an anchor that is not found or no containing case; IsRunwayOrPadSet
// separates the first from the others.
bool Dravik_Chunk_FlightTrack::StartsOnPad() const {
    Dravik_Case *aCase = GetContainingCase();
    return aCase && Dravik_GetVTOLPad(GetRunwayOrPad(), *aCase);
}

Dravik_PathProperties Dravik_Chunk_FlightTrack::GetDisplacedPathProperties(double, double) const {
    return Dravik_PathProperties();
}

// Reads a global object, so it must not be called from the static initialisers of other source
// files, which may run before that object is constructed.
KV_UID Dravik_GetFlightTrackChunkTypeId() {
    return ChunkType_FlightTrack.GetId();
}
const Dravik_ChunkType *Dravik_GetFlightTrackChunkType() {
    return &ChunkType_FlightTrack;
}

Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(Dravik_Case &aCase) {
    return Dravik_AddFlightTrack(KV_UID(), aCase);
}

Dravik_Chunk_FlightTrack *Dravik_AddFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_FlightTrack>(ChunkType_FlightTrack.GetId(), instanceId,
                                                              aCase, "NewFlightTrack");
}

Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightTrack>(instanceId, aCase);
}

Dravik_Chunk_FlightTrack *Dravik_GetFlightTrack(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightTrack>(ChunkType_FlightTrack.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_FlightTrack *> Dravik_GetFlightTracks(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_FlightTrack>(
        aCase.GetChunksByTypeId(ChunkType_FlightTrack.GetId()));
}

KV_UID Dravik_GetDefaultFlightTrackInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_FlightTrack.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_FlightTrack::GetDefaultHomeView() const {
    return Dravik_GetFlightTrackDefaultHomeView(this);
}

void Dravik_Chunk_FlightTrack::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawFlightTrack(this, context);
}
