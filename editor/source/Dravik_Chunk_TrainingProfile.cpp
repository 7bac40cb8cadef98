/*
 * Defines the chunk type shown as Airspace Profile, which joins day, evening and night operation
 * counts to one area or route. The linking base class holds the id of that area or route, and the
 * link field description allows either of two chunk types for it. Access functions wrap the shared
 * templates with this type's id, while view and drawing are left to the training profile drawing
 * functions.
 */
#include "Dravik_Chunk_TrainingProfile.h"

#include "Dravik_DrawTrainingProfile.h"

#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
class Dravik_ChunkType_TrainingProfile : public Dravik_OperationChunkType {
public:
    // The display names say Airspace Profile while the class and the new instance name say
    // TrainingProfile; both mean this one type, so search for both when changing it.
    Dravik_ChunkType_TrainingProfile()
        : Dravik_OperationChunkType(
              "0012-93c8-0000-d37a-0403-1df4-43bb-f040", "Airspace Profile", "Airspace Profiles", 2, 92,
              "Dravik_PrintingSelectedObject_id;Dravik_TrainingProfileChunk_id", 40,
              {Dravik_GetSortingAndFilteringKey_TrainingProfileType,
               Dravik_GetSortingAndFilteringKey_AreaOrRouteName,
               Dravik_GetSortingAndFilteringKey_AircraftName, Dravik_GetSortingAndFilteringKey_EngineName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_TrainingProfile; }
};

const Dravik_ChunkType_TrainingProfile ChunkType_TrainingProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_TrainingProfile::GetChunkLinkFields() const {
    // One field with two permitted types: the linked id may be that of a military operating area
    // or of a military training route. Code that follows the link must therefore not assume one
    // class. Being a local static, it is built on the first call, so the type ids from other
    // source files are not read during static initialisation of this one.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Area or Route",
        "Areas or Routes",
        Dravik_GetSortingAndFilteringKey_AreaOrRouteName(),
        Dravik_GetMilitaryOperatingAreaChunkTypeId(),
        Dravik_GetMilitaryTrainingRouteChunkTypeId()};
    return Dravik_OneChunkLinkField(field);
}

// A double member has no value of its own accord, and Hash reads all three, so each needs its zero
// here. A count added later needs the same.
Dravik_Chunk_TrainingProfile::Dravik_Chunk_TrainingProfile()
    : NumOperations_Day(0.0), NumOperations_Evening(0.0), NumOperations_Night(0.0) {}

// All three hashers get the link, but only undo and full get the counts. Raising the day count
// from 2 to 3 changes what undo and full receive and leaves the list input as it was.
void Dravik_Chunk_TrainingProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    undo << GetLinkedChunk();
    list << GetLinkedChunk();
    full << GetLinkedChunk();
    undo << NumOperations_Day;
    full << NumOperations_Day;
    undo << NumOperations_Evening;
    full << NumOperations_Evening;
    undo << NumOperations_Night;
    full << NumOperations_Night;
}

KV_UID Dravik_GetTrainingProfileChunkTypeId() {
    return ChunkType_TrainingProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetTrainingProfileChunkType() {
    return &ChunkType_TrainingProfile;
}

Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(Dravik_Case &aCase) {
    return Dravik_AddTrainingProfile(KV_UID(), aCase);
}

Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_TrainingProfile>(ChunkType_TrainingProfile.GetId(),
                                                                  instanceId, aCase, "NewTrainingProfile");
}

Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_TrainingProfile>(instanceId, aCase);
}

Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_TrainingProfile>(ChunkType_TrainingProfile.GetId(), name,
                                                                   aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_TrainingProfile *> Dravik_GetTrainingProfiles(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_TrainingProfile>(
        aCase.GetChunksByTypeId(ChunkType_TrainingProfile.GetId()));
}

// Returns an instance id, which Dravik_GetTrainingProfile turns into the chunk.
KV_UID Dravik_GetDefaultTrainingProfileInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_TrainingProfile.GetId(), aCase);
}

Dravik_BBox Dravik_Chunk_TrainingProfile::GetDefaultHomeView() const {
    return Dravik_GetTrainingProfileDefaultHomeView(this);
}

void Dravik_Chunk_TrainingProfile::Draw(Dravik_ChunkDrawContext &context) const {
    Dravik_DrawTrainingProfile(this, context);
}
