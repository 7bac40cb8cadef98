/*
 * Implements an entry of a case's history, made of an event type, an optional type name from the
 * user, a time and a contact. One static field list describes how these are defaulted, hashed,
 * saved and loaded, and the chunk's own methods mostly delegate to it. The instance name is
 * derived from the time and the type, so the constructor, the setters of those values and
 * LoadFromFolder rebuild it as their last step. The field list's load, copy and default operations
 * write members directly and leave the name alone. The same formats and type name also serve the
 * text symbols and the sorting keys.
 */
#include "Dravik_Chunk_HistoryEvent.h"

#include "Dravik_Symbols.h"

#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
class Dravik_ChunkType_HistoryEvent : public Dravik_OperationChunkType {
public:
    // The sorting keys are passed as functions, not as ids. They are the three that
    // GetSortingAndFilteringKeyValue answers itself, so a key added here needs a branch there too.
    Dravik_ChunkType_HistoryEvent()
        : Dravik_OperationChunkType("00be-f050-0000-cfbc-03f8-3382-da33-581f", "History Event",
                                    "History Events", ~0u, 400, "Dravik_HistoryEventChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_HistoryEventDate,
                                     Dravik_GetSortingAndFilteringKey_HistoryEventType,
                                     Dravik_GetSortingAndFilteringKey_HistoryEventContact}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_HistoryEvent; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::HistoryEvent, *this, symbols);
    }
    // History entries only record what happened, so editing one does not count as a change to the
    // results of a run.
    bool ChangesRunResults() const override { return false; }
};

// Joins the two formats with a space, so the combined text always agrees with the separate date
// and time texts.
const KV_String &CombinedDateTimeFormat() {
    static const KV_String format =
        Dravik_GetHistoryEventDateFormat() + " " + Dravik_GetHistoryEventTimeFormat();
    return format;
}

const Dravik_ChunkType_HistoryEvent ChunkType_HistoryEvent;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_HistoryEvent::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const KV_String &Dravik_GetHistoryEventDateFormat() {
    static const KV_String format("{Year}-{MonthIndex2Digit}-{Day2Digit}");
    return format;
}

const KV_String &Dravik_GetHistoryEventTimeFormat() {
    static const KV_String format("{24Hour2Digit}:{Minute}:{Second}");
    return format;
}

// A separator is added only when some text already stands before the part. An empty name with
// position "Analyst" and organization "Airport" gives "Analyst - Airport", and if all three are
// empty the result is empty.
KV_String Dravik_GetDefaultHistoryEventContact() {
    const Dravik_ContactInfo &info = Dravik_GetDefaultContactInfo();
    KV_String contact = info.GetName();
    for (const KV_String *part : {&info.GetPosition(), &info.GetOrganization()}) {
        if (part->IsEmpty())
            continue;
        if (!contact.IsEmpty())
            contact.Append(" - ");
        contact.Append(*part);
    }
    return contact;
}

// The type is stored by its persistent id, the user's type name only for a named user-defined event
// and after the other fields; the hashing order is the list's.
const KV_FieldList<Dravik_Chunk_HistoryEvent> &Dravik_Chunk_HistoryEvent::GetFieldList() {
    using Event = Dravik_Chunk_HistoryEvent;
    // Built once, on the first call, and shared by all events. The lambdas may reach private
    // members because they are written inside a member function.
    static const Dravik_ChunkFieldList<Event> list([](KV_FieldList<Event> &l) {
        KV_RecordFieldOperations<Event> type;
        // A kept unknown id takes precedence over the event type. An event loaded with an unknown
        // id of 77 reads as user-defined but is saved as 77 again.
        type.Save = [](const Event &e, KV_RegistryFolder *folder, const KV_String &key) {
            KV_SetInt32(folder, key,
                        e.UnknownStoredEventTypeId != 0 ? e.UnknownStoredEventTypeId
                                                        : Dravik_HistoryEventTypeToPersistentId(e.EventType));
        };
        type.Load = [](Event &e, const KV_RegistryFolder *folder, const KV_String &key) {
            e.NoteUpdate();
            // A missing key reads as 0, which is never kept as an unknown id; 0 in
            // UnknownStoredEventTypeId means that there is none.
            const int32_t storedTypeId = KV_GetInt32(folder, key, 0);
            e.EventType = Dravik_HistoryEventPersistentIdToType(storedTypeId);
            e.UnknownStoredEventTypeId =
                e.EventType == Dravik_HistoryEvent_UserDefined && storedTypeId != 0 ? storedTypeId : 0;
        };
        type.Hash = [](const Event &e, KV_Hasher &h) { h << static_cast<int32_t>(e.EventType); };
        // The kept id counts in the comparison: two events that both read as user-defined but came
        // from the unknown ids 77 and 78 are not equal.
        type.Equal = [](const Event &a, const Event &b) {
            return a.EventType == b.EventType && a.UnknownStoredEventTypeId == b.UnknownStoredEventTypeId;
        };
        // Both members must be copied together, or the copy would save a different type id from
        // its source.
        type.Copy = [](Event &to, const Event &from) {
            to.NoteUpdate();
            to.EventType = from.EventType;
            to.UnknownStoredEventTypeId = from.UnknownStoredEventTypeId;
        };
        type.SetToDefault = [](Event &e) {
            e.NoteUpdate();
            e.EventType = Dravik_HistoryEvent_UserDefined;
            e.UnknownStoredEventTypeId = 0;
        };
        // Must give a type different from the present one: CreateCase becomes RunCase, and
        // everything else becomes CreateCase. Going through the setter also drops a kept unknown
        // id and renames the event.
        type.ChangeToOther = [](Event &e) {
            e.SetEventType(e.EventType == Dravik_HistoryEvent_CreateCase ? Dravik_HistoryEvent_RunCase
                                                                         : Dravik_HistoryEvent_CreateCase);
        };
        l.AddRecordField("EventType", type, KV_FieldChecksum_All).Label("Event Type");

        KV_RecordFieldOperations<Event> userName;
        // For other types, or an empty name, no key is written, and loading then gives an empty
        // string. A name left over from a time when the event was user-defined therefore does not
        // survive saving and loading.
        userName.Save = [](const Event &e, KV_RegistryFolder *folder, const KV_String &key) {
            if (e.EventType == Dravik_HistoryEvent_UserDefined && !e.UserEventTypeName.IsEmpty())
                KV_SetString(folder, key, e.UserEventTypeName);
        };
        userName.Load = [](Event &e, const KV_RegistryFolder *folder, const KV_String &key) {
            e.NoteUpdate();
            e.UserEventTypeName = KV_GetString(folder, key, KV_String());
        };
        userName.Hash = [](const Event &e, KV_Hasher &h) { TESSAM_HashText(h, e.UserEventTypeName); };
        userName.Equal = [](const Event &a, const Event &b) {
            return a.UserEventTypeName == b.UserEventTypeName;
        };
        userName.Copy = [](Event &to, const Event &from) {
            to.NoteUpdate();
            to.UserEventTypeName = from.UserEventTypeName;
        };
        userName.SetToDefault = [](Event &e) {
            e.NoteUpdate();
            e.UserEventTypeName = KV_String();
        };
        // Appending a character gives a different text whatever the name was, even an empty one.
        userName.ChangeToOther = [](Event &e) { e.SetUserEventTypeName(e.UserEventTypeName + "x"); };
        l.AddRecordField("UserEventTypeName", userName, KV_FieldChecksum_All)
            .Label("Event T&ype")
            .SavedInStage(1);

        // A missing time is the time of loading.
        l.Add(
             "EventTime", &Event::EventTime, KV_FieldKind_PointInTime,
             [](const Event &) { return KV_PointInTime::GetCurrentLocal(); }, KV_FieldChecksum_All)
            .Label("&Date/Time");
        // The default is a function, as for the time, so the contact is worked out when a default
        // is needed and not frozen when the list is built.
        l.Add(
             "EventContact", &Event::EventContact, KV_FieldKind_Text,
             [](const Event &) { return Dravik_GetDefaultHistoryEventContact(); }, KV_FieldChecksum_All)
            .Label("Cont&act");
    });
    return list;
}

// The defaults must be set first: EventType has no initializer of its own, and the synthesized
// name reads both the type and the time.
Dravik_Chunk_HistoryEvent::Dravik_Chunk_HistoryEvent() {
    GetFieldList().SetToDefaults(*this);
    ConstructorSetInitialInstanceName(GetSynthesizedInstanceName());
}

void Dravik_Chunk_HistoryEvent::SetEventType(const Dravik_HistoryEventTypeType &value) {
    NoteUpdate();
    // A page saving the type it shows keeps an unknown stored id; a chosen other type replaces it.
    if (value != EventType)
        UnknownStoredEventTypeId = 0;
    // Assigned only after the comparison above, which needs the old type to tell a real change
    // from a repeat.
    EventType = value;
    SetInstanceName(GetSynthesizedInstanceName());
}

// The name is accepted for any event type, but it shows in the instance name only while the type
// is user-defined.
void Dravik_Chunk_HistoryEvent::SetUserEventTypeName(const KV_String &value) {
    NoteUpdate();
    UserEventTypeName = value;
    SetInstanceName(GetSynthesizedInstanceName());
}

void Dravik_Chunk_HistoryEvent::SetEventTime(const KV_PointInTime &value) {
    NoteUpdate();
    EventTime = value;
    SetInstanceName(GetSynthesizedInstanceName());
}

// A user-defined event without a name of its own falls through to the general name of that type,
// so an empty user name never blanks the label.
KV_String Dravik_Chunk_HistoryEvent::Util_GetEventTypeNameToUse() const {
    if (EventType == Dravik_HistoryEvent_UserDefined && !UserEventTypeName.IsEmpty())
        return UserEventTypeName;
    return Dravik_HistoryEventTypeToUserName(EventType);
}

// For example "2024-03-05 14:07:09 - Inspection" for a user-defined event named Inspection.
// Nothing here makes the text unique: two events of the same type in the same second get the same
// one.
KV_String Dravik_Chunk_HistoryEvent::GetSynthesizedInstanceName() const {
    return EventTime.Format(CombinedDateTimeFormat()) + " - " + Util_GetEventTypeNameToUse();
}

// The order of the hashers must match what the field list expects. The fields are all declared
// with KV_FieldChecksum_All, so a change to the type, user name, time or contact reaches every one
// of the three checksums.
void Dravik_Chunk_HistoryEvent::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

// The text is both input and output: it arrives as the symbol and is replaced by its value, and
// true means that it was handled. The chain of else branches matters, because after a replacement
// the text is no longer a symbol and must not be tested again. Symbols not known here go to the
// base class, whose result is returned.
bool Dravik_Chunk_HistoryEvent::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                       bool units) const {
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_EventType))
        symbolText = Util_GetEventTypeNameToUse();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_EventDate))
        symbolText = EventTime.GetDate().Format(Dravik_GetHistoryEventDateFormat());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_EventTime))
        symbolText = EventTime.GetTime().Format(Dravik_GetHistoryEventTimeFormat());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_EventDateAndTime))
        symbolText = EventTime.Format(CombinedDateTimeFormat());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_HistoryEvent_EventContact))
        symbolText = EventContact;
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_HistoryEvent::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                        const KV_String &argument,
                                                        KVFO_DocumentStream &stream) const {
    // The base class is asked only when the notes symbol did not match, so the stream is not
    // written to by both.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

// The date key leaves out the time, so events of one day share a value. With the year first and
// two-digit months and days, text order is also date order: "2024-03-05" sorts before
// "2024-11-01".
KV_String Dravik_Chunk_HistoryEvent::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                    bool flag) const {
    if (key == Dravik_GetSortingAndFilteringKey_HistoryEventDate())
        return EventTime.GetDate().Format(Dravik_GetHistoryEventDateFormat());
    if (key == Dravik_GetSortingAndFilteringKey_HistoryEventType())
        return Util_GetEventTypeNameToUse();
    if (key == Dravik_GetSortingAndFilteringKey_HistoryEventContact())
        return EventContact;
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

KV_UID Dravik_GetHistoryEventChunkTypeId() {
    return ChunkType_HistoryEvent.GetId();
}
const Dravik_ChunkType *Dravik_GetHistoryEventChunkType() {
    return &ChunkType_HistoryEvent;
}

// Passes a default id, for callers that have no particular instance id to give the new event.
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

// Unlike the search by instance id, this one also passes the type id, as a name alone does not say
// which type of chunk is meant.
Dravik_Chunk_HistoryEvent *Dravik_GetHistoryEvent(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_HistoryEvent>(ChunkType_HistoryEvent.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_HistoryEvent *> Dravik_GetHistoryEvents(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_HistoryEvent>(
        aCase.GetChunksByTypeId(ChunkType_HistoryEvent.GetId()));
}

// The base class writes its part first and the field list adds the event's own keys to the same
// folder; LoadFromFolder reads them back in the same order.
void Dravik_Chunk_HistoryEvent::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_HistoryEvent::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
    // Has to come last, since it reads the type and time just loaded and replaces any name that
    // the base class took from the folder.
    SetInstanceName(GetSynthesizedInstanceName());
}
