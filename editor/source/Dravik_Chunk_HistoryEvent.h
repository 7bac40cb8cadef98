#pragma once
// The history event chunk type. An entry of the case's history: what happened and when.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_HistoryEventType.h"
#include "Dravik_OperationChunk.h"

#include "KV_DateAndTime.h"

class Dravik_Chunk_HistoryEvent : public Dravik_Chunk {
public:
    Dravik_Chunk_HistoryEvent();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_HistoryEvent(*this); }
    // The type by its persistent id and the time; a missing time is the time of loading.
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    const Dravik_HistoryEventTypeType &GetEventType() const { return EventType; }
    void SetEventType(const Dravik_HistoryEventTypeType &value) {
        NoteUpdate();
        EventType = value;
    }
    const KV_PointInTime &GetEventTime() const { return EventTime; }
    void SetEventTime(const KV_PointInTime &value) {
        NoteUpdate();
        EventTime = value;
    }

private:
    Dravik_HistoryEventTypeType EventType;
    KV_PointInTime EventTime;
};

KV_UID Dravik_GetHistoryEventChunkTypeId();
const Dravik_ChunkType *Dravik_GetHistoryEventChunkType();
Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_HistoryEvent *> Dravik_GetHistoryEvents(Dravik_Case &aCase);
