/*
 * Describes, creates, finds, hashes and draws flight profiles. A single constant type object holds
 * the type id and texts, and the adders, the search by name and the iteration pass that id to
 * shared operation chunk helpers. The link to the flight track lives in the base class, while
 * counts and aircraft are fields here. Home view and drawing go to free functions that receive the
 * chunk itself.
 */
#include "Dravik_Chunk_FlightProfile.h"

#include "Dravik_DrawFlightProfile.h"

#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "TESSAM_Checksum.h"

namespace {
class Dravik_ChunkType_FlightProfile : public Dravik_OperationChunkType {
public:
    // The braces list the key functions themselves, not their results, so the list fetches no key
    // while the type object is being constructed.
    Dravik_ChunkType_FlightProfile()
        : Dravik_OperationChunkType(
              "0012-f2f0-0000-cdec-04e9-50fc-9d8d-a83b", "Flight Profile", "Flight Profiles", 13, 80,
              "Dravik_PrintingSelectedObject_id;Dravik_FlightProfileChunk_id", 99999,
              {Dravik_GetSortingAndFilteringKey_RunwayOrPadName,
               Dravik_GetSortingAndFilteringKey_FlightTrackName,
               Dravik_GetSortingAndFilteringKey_FlightTrackType,
               Dravik_GetSortingAndFilteringKey_AircraftName, Dravik_GetSortingAndFilteringKey_EngineName,
               Dravik_GetSortingAndFilteringKey_NoiseModelName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_FlightProfile; }
};

const Dravik_ChunkType_FlightProfile ChunkType_FlightProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_FlightProfile::GetChunkLinkFields() const {
    // A function-local static is built on the first call, not together with the type object.
    // Dravik_GetFlightTrackChunkTypeId reads a type object from another source file, and C++ sets
    // no order between the constructors of such objects. The last value is a default KV_UID
    // because only one type of link target is named.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Flight Track",
        "Flight Tracks",
        Dravik_GetSortingAndFilteringKey_FlightTrackName(),
        Dravik_GetFlightTrackChunkTypeId(),
        KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

Dravik_Chunk_FlightProfile::Dravik_Chunk_FlightProfile()
    : NumOperations_Day(0.0), NumOperations_Evening(0.0), NumOperations_Night(0.0), Aircraft(KV_String()) {}

// The link goes into all three hashes, the counts and the aircraft into undo and full only.
// Changing the night count from 1 to 2 thus leaves the input to list as it was.
void Dravik_Chunk_FlightProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
    undo << NumOperations_Day;
    full << NumOperations_Day;
    undo << NumOperations_Evening;
    full << NumOperations_Evening;
    undo << NumOperations_Night;
    full << NumOperations_Night;
    TESSAM_HashText(undo, Aircraft);
    TESSAM_HashText(full, Aircraft);
}

KV_UID Dravik_GetFlightProfileChunkTypeId() {
    return ChunkType_FlightProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetFlightProfileChunkType() {
    return &ChunkType_FlightProfile;
}

Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(Dravik_Case &aCase) {
    return Dravik_AddFlightProfile(KV_UID(), aCase);
}

Dravik_Chunk_FlightProfile *Dravik_AddFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), instanceId,
                                                                aCase, "NewFlightProfile");
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(instanceId, aCase);
}

Dravik_Chunk_FlightProfile *Dravik_GetFlightProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_FlightProfile>(ChunkType_FlightProfile.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_FlightProfile *> Dravik_GetFlightProfiles(Dravik_Case &aCase) {
    // The id must belong to the type whose CreateNewInstance builds the class in the template
    // argument, since the iterator hands out pointers of that class.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_FlightProfile>(
        aCase.GetChunksByTypeId(ChunkType_FlightProfile.GetId()));
}

Dravik_BBox Dravik_Chunk_FlightProfile::GetDefaultHomeView() const {
    return Dravik_GetFlightProfileDefaultHomeView(this);
}

void Dravik_Chunk_FlightProfile::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawFlightProfile(this, context);
}
