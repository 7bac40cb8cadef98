/*
 * Keeps the facts about each kind of history event in one constant table and answers questions
 * about a kind by looking up its row. Lookups by kind share one range check, and each has a
 * fallback for a value outside the table; the way back from a stored number searches the rows
 * instead. The table's order must follow the enumeration, while the stored numbers are independent
 * of it.
 */
#include "Dravik_HistoryEventType.h"

#include "KV_Assert.h"

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_HistoryOptions";

// PersistentId is the number that gets stored, so a row may move with its enumeration value but
// must keep its id, and a new row needs an unused one. "Create Case" is value 1 but is stored as
// 7.
struct EventTypeInfo {
    const char *UserName;
    int32_t PersistentId;
    Dravik_HistoryEventActionType DefaultAction;
    Dravik_HistoryEventSubject Subject;
};

constexpr Dravik_HistoryEventSubject Action = Dravik_HistoryEventSubject::Action;
constexpr Dravik_HistoryEventSubject Changes = Dravik_HistoryEventSubject::Changes;

// Indexed by the enumeration value.
constexpr EventTypeInfo EventTypes[Dravik_HistoryEventType_Num] = {
    {"User-Defined Event", 0, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Create Case", 7, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Rename Case", 8, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Run Case", 1, Dravik_HistoryEventAction_RecordOncePerDay, Action},
    {"Export Flight Ops to Spreadsheet", 2, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Import Flight Ops from Spreadsheet", 3, Dravik_HistoryEventAction_AlwaysRecord, Changes},
    {"Export Static Ops to Spreadsheet", 9, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Import Static Ops from Spreadsheet", 10, Dravik_HistoryEventAction_AlwaysRecord, Changes},
    {"Export Airspace Ops to Spreadsheet", 11, Dravik_HistoryEventAction_AlwaysRecord, Action},
    {"Import Airspace Ops from Spreadsheet", 12, Dravik_HistoryEventAction_AlwaysRecord, Changes},
    {"Import Objects from Noise Case File", 4, Dravik_HistoryEventAction_AlwaysRecord, Changes},
    {"Import from DAFIF", 5, Dravik_HistoryEventAction_AlwaysRecord, Changes},
    {"Import from INM", 6, Dravik_HistoryEventAction_AlwaysRecord, Changes},
};

// Indexed by the action value, so the order must match the action enumeration.
constexpr const char *ActionTexts[] = {"never record", "always record", "record once per day at most"};

// A value outside the table trips the assertion and then still gives null, so callers must check
// the result before using it.
const EventTypeInfo *Find(Dravik_HistoryEventTypeType type) {
    const bool known = type >= 0 && type < Dravik_HistoryEventType_Num;
    KV_AssertText(known, "false", SourceFile);
    return known ? &EventTypes[type] : nullptr;
}
} // namespace

KV_String Dravik_HistoryEventTypeToUserName(Dravik_HistoryEventTypeType type) {
    const EventTypeInfo *info = Find(type);
    return info ? KV_String(info->UserName) : KV_String();
}

int32_t Dravik_HistoryEventTypeToPersistentId(Dravik_HistoryEventTypeType type) {
    const EventTypeInfo *info = Find(type);
    return info ? info->PersistentId : 0;
}

Dravik_HistoryEventTypeType Dravik_HistoryEventPersistentIdToType(int32_t id) {
    // Row 0 is left out because its id, 0, gives the user-defined kind through the fallback
    // anyway. Id 1 is found in row 3 and gives the run event, not the enumeration value 1.
    for (int32_t t = 1; t < Dravik_HistoryEventType_Num; ++t)
        if (EventTypes[t].PersistentId == id)
            return static_cast<Dravik_HistoryEventTypeType>(t);
    return Dravik_HistoryEvent_UserDefined;
}

Dravik_HistoryEventActionType Dravik_GetDefaultHistoryEventAction(Dravik_HistoryEventTypeType type) {
    const EventTypeInfo *info = Find(type);
    return info ? info->DefaultAction : Dravik_HistoryEventAction_AlwaysRecord;
}

Dravik_HistoryEventSubject Dravik_GetHistoryEventSubject(Dravik_HistoryEventTypeType type) {
    const EventTypeInfo *info = Find(type);
    return info ? info->Subject : Dravik_HistoryEventSubject::Action;
}

KV_String Dravik_HistoryEventActionToText(int32_t action) {
    // The bounds must grow together with the text table when an action is added. The parameter is
    // a plain number because stored values may name no action: 3 gives the empty text.
    if (action < 0 || action > 2)
        return KV_String();
    return ActionTexts[action];
}
