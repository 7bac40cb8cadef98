#pragma once
// The kinds of events a case's history records, with their names and the numbers under which case
// files and the options store them (which differ from the enumeration values).

#include "KV_String.h"

#include <cstdint>

enum Dravik_HistoryEventTypeType : int32_t {
    Dravik_HistoryEvent_UserDefined = 0,
    Dravik_HistoryEvent_CreateCase = 1,
    Dravik_HistoryEvent_RenameCase = 2,
    Dravik_HistoryEvent_RunCase = 3,
    Dravik_HistoryEvent_ExportFlightOps = 4,
    Dravik_HistoryEvent_ImportFlightOps = 5,
    Dravik_HistoryEvent_ExportStaticOps = 6,
    Dravik_HistoryEvent_ImportStaticOps = 7,
    Dravik_HistoryEvent_ExportAirspaceOps = 8,
    Dravik_HistoryEvent_ImportAirspaceOps = 9,
    Dravik_HistoryEvent_ImportNoiseCaseFile = 10,
    Dravik_HistoryEvent_ImportDAFIF = 11,
    Dravik_HistoryEvent_ImportINM = 12,
};

inline constexpr int32_t Dravik_HistoryEventType_Num = 13;

// A stored number outside 0 to 2 is kept as it is; it names no action.
enum Dravik_HistoryEventActionType : int32_t {
    Dravik_HistoryEventAction_NeverRecord = 0,
    Dravik_HistoryEventAction_AlwaysRecord = 1,
    Dravik_HistoryEventAction_RecordOncePerDay = 2,
};

// What an event of a kind stands for: an action done with the case (a run, an export), recorded
// whatever it changed; or the changes an action made to the case (an import), of which there are
// none to record when the case came out of the action as it went in.
enum class Dravik_HistoryEventSubject : int32_t { Action, Changes };

KV_String Dravik_HistoryEventTypeToUserName(Dravik_HistoryEventTypeType type);
int32_t Dravik_HistoryEventTypeToPersistentId(Dravik_HistoryEventTypeType type);
// Unknown ids give the user-defined kind.
Dravik_HistoryEventTypeType Dravik_HistoryEventPersistentIdToType(int32_t id);
Dravik_HistoryEventActionType Dravik_GetDefaultHistoryEventAction(Dravik_HistoryEventTypeType type);
Dravik_HistoryEventSubject Dravik_GetHistoryEventSubject(Dravik_HistoryEventTypeType type);
// The action's text on the options page, or empty for a number that names no action.
KV_String Dravik_HistoryEventActionToText(int32_t action);
