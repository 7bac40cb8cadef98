#pragma once
// The history event chunk type. An entry of the case's history: what happened and when.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_HistoryEventType.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_SymbolInfo.h"
#include "Dravik_Symbols.h"

#include "KV_DateAndTime.h"
#include "KV_FieldList.h"

// The date and time of events as their names and lists show them: 2024-03-05 and 14:07:09.
const KV_String &Dravik_GetHistoryEventDateFormat();
const KV_String &Dravik_GetHistoryEventTimeFormat();

// The user's default contact as one line: name, position and organization, those given joined by " - ".
KV_String Dravik_GetDefaultHistoryEventContact();

// An event's name is made from its time and type, and follows them.
class Dravik_Chunk_HistoryEvent : public Dravik_Chunk {
public:
    Dravik_Chunk_HistoryEvent();
    static const KV_FieldList<Dravik_Chunk_HistoryEvent> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_HistoryEvent(*this); }
    // The type by its persistent id; the user's type name only for a user-defined event.
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    // A missing time is the time of loading; the name is made afresh whatever the file held.
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;

    const Dravik_HistoryEventTypeType &GetEventType() const { return EventType; }
    void SetEventType(const Dravik_HistoryEventTypeType &value);
    const KV_String &GetUserEventTypeName() const { return UserEventTypeName; }
    void SetUserEventTypeName(const KV_String &value);
    const KV_PointInTime &GetEventTime() const { return EventTime; }
    void SetEventTime(const KV_PointInTime &value);
    const KV_String &GetEventContact() const { return EventContact; }
    void SetEventContact(const KV_String &value) {
        NoteUpdate();
        EventContact = value;
    }

    // The user's name for a named user-defined event, else the type's own name.
    KV_String Util_GetEventTypeNameToUse() const;
    KV_String GetSynthesizedInstanceName() const;

private:
    Dravik_HistoryEventTypeType EventType;
    // The stored type id that names no known type (a newer program's type or a hand-edited file):
    // the event reads as user-defined, and the id is written back unchanged until the type is set.
    int32_t UnknownStoredEventTypeId = 0;
    KV_String UserEventTypeName;
    KV_PointInTime EventTime;
    KV_String EventContact;
};

KV_UID Dravik_GetHistoryEventChunkTypeId();
const Dravik_ChunkType *Dravik_GetHistoryEventChunkType();
Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_AddHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_HistoryEvent *> Dravik_GetHistoryEvents(Dravik_Case &aCase);
