/*
 * Describes history events to the editor, stamps new ones with the current local time, and saves
 * and loads their type and time. The stored form of the event type is a persistent id, converted
 * on the way out and back. Adding and finding use the shared operation chunk helpers, as for the
 * other chunk types, but events define no drawing or home view of their own.
 */
#include "Dravik_Chunk_HistoryEvent.h"

#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Registry.h"

namespace {
class Dravik_ChunkType_HistoryEvent : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_HistoryEvent()
        : Dravik_OperationChunkType("00be-f050-0000-cfbc-03f8-3382-da33-581f", "History Event",
                                    "History Events", ~0u, 400, "Dravik_HistoryEventChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_HistoryEventDate,
                                     Dravik_GetSortingAndFilteringKey_HistoryEventType,
                                     Dravik_GetSortingAndFilteringKey_HistoryEventContact}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_HistoryEvent; }
};

const Dravik_ChunkType_HistoryEvent ChunkType_HistoryEvent;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_HistoryEvent::GetChunkLinkFields() const {
    // History events link to no other chunk, so the shared empty sequence is returned.
    return Dravik_NoChunkLinkFields();
}

// The time is taken at construction, so an event keeps its creation time until SetEventTime or a
// load replaces it. Clone uses the copy constructor instead and keeps the time of the original.
Dravik_Chunk_HistoryEvent::Dravik_Chunk_HistoryEvent()
    : EventType(Dravik_HistoryEvent_UserDefined), EventTime(KV_PointInTime::GetCurrentLocal()) {}

// The list hash is left unnamed because nothing is added to it here. The type enters as its
// enumerator value, not as the persistent id used for saving.
void Dravik_Chunk_HistoryEvent::Hash(KV_Hasher &undo, KV_Hasher &, KV_Hasher &full) const {
    undo << static_cast<int32_t>(EventType);
    full << static_cast<int32_t>(EventType);
    undo << EventTime;
    full << EventTime;
}

KV_UID Dravik_GetHistoryEventChunkTypeId() {
    return ChunkType_HistoryEvent.GetId();
}
const Dravik_ChunkType *Dravik_GetHistoryEventChunkType() {
    return &ChunkType_HistoryEvent;
}

Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(Dravik_Case &aCase) {
    return Dravik_AddHistoryEvent(KV_UID(), aCase);
}

Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_HistoryEvent>(ChunkType_HistoryEvent.GetId(), instanceId,
                                                               aCase, "NewHistoryEvent");
}

Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_HistoryEvent>(instanceId, aCase);
}

Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_HistoryEvent>(ChunkType_HistoryEvent.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_HistoryEvent *> Dravik_GetHistoryEvents(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_HistoryEvent>(
        aCase.GetChunksByTypeId(ChunkType_HistoryEvent.GetId()));
}

void Dravik_Chunk_HistoryEvent::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    // The two conversion functions must stay inverse to each other, or an event comes back from a
    // save with a different type.
    KV_SetInt32(folder, "EventType", Dravik_HistoryEventTypeToPersistentId(EventType));
    KV_SetPointInTime(folder, "EventTime", EventTime);
}

void Dravik_Chunk_HistoryEvent::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // Called after the base part is loaded and before the fields of this class are replaced.
    NoteUpdate();
    // A missing entry reads as 0, which is then converted like any stored persistent id.
    EventType = Dravik_HistoryEventPersistentIdToType(KV_GetInt32(folder, "EventType", 0));
    // Without a stored time, two loads of the same folder can give different times, and with them
    // different input to the undo and full hashes.
    EventTime = KV_GetPointInTime(folder, "EventTime", KV_PointInTime::GetCurrentLocal());
}
