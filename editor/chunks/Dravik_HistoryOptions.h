#pragma once
// Which events the case history records: a per-user option of the editor, not of the case. A
// master switch and, per kind of event, never, always or at most once per day. The options live
// in the configuration store's topic "Dravik_HistoryOptions", read at start-up and written at
// shut-down; Dravik_RecordHistoryEvent consults them when it adds an event to the current case.

#include "Dravik_HistoryEventType.h"

#include "KV_FieldList.h"
#include "KV_Map.h"
#include "KV_String.h"

class KV_RegistryFolder;

struct Dravik_HistoryOptions {
    bool HistoryRecordingActive = true;
    // Kinds without an entry take their default action. A stored number outside the actions is
    // kept as stored.
    KV_Map<int32_t, int32_t> EventActions;

    // The action for the kind, as stored or the kind's default.
    int32_t GetStoredAction(Dravik_HistoryEventTypeType type) const;

    // The switch, then one action per kind of event in the kinds' order; no checksum takes them.
    static const KV_FieldList<Dravik_HistoryOptions> &GetFieldList();
};

// The options in force.
Dravik_HistoryOptions &Dravik_GetHistoryOptions();
// Never when the master switch is off, else the kind's action.
int32_t Dravik_GetHistoryEventAction(Dravik_HistoryEventTypeType type);

// The topic folder's form: "HistoryRecordingActive" and "EventAction_<persistent id>"; a missing
// key gives its default.
void Dravik_LoadHistoryOptions(const KV_RegistryFolder *folder, Dravik_HistoryOptions &options);
void Dravik_SaveHistoryOptions(KV_RegistryFolder *folder, const Dravik_HistoryOptions &options);
const char *Dravik_GetHistoryOptionsTopicName();

// What the user is told of an import that changed nothing.
const char *Dravik_GetUnchangedByImportText();

// Adds an event of the kind with the text as its notes to the current case, as the options say:
// for "at most once per day" the event of that kind recorded earlier today is replaced. An event
// that records an action's changes (an import's) is not added when the command under way left the
// case unchanged, whatever the options: the user is told with a notice under the kind's name that
// the import changed nothing, and the command leaves no undo step.
void Dravik_RecordHistoryEvent(Dravik_HistoryEventTypeType type, const KV_String &text);
// As above; the notice of an import that changed nothing ends with unchangedWhy when it is given
// (what of the file the import did not read).
void Dravik_RecordHistoryEvent(Dravik_HistoryEventTypeType type, const KV_String &text,
                               const KV_String &unchangedWhy);
