/*
 * Keeps the user's history options in one object for the whole process and applies them when an
 * event is recorded. A callback registered during static initialization loads them when the
 * package is initialized and saves them when it is deinitialized, both through one field list that
 * is also the source of their defaults and labels. Recording first deals with a command that
 * changed nothing, then looks up the action for the kind of event, and only then touches the case.
 */
#include "Dravik_HistoryOptions.h"

#include "Dravik_Case.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_SubsystemManager.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

#include <optional>
#include <string>

namespace {
// Built on the persistent id, not on the enum value that the field list counts through, so a
// stored action stays with its kind if the enum is reordered while the ids hold.
KV_String ActionKey(Dravik_HistoryEventTypeType type) {
    return KV_String(("EventAction_" + std::to_string(Dravik_HistoryEventTypeToPersistentId(type))).c_str());
}

// Whether the command under way has left the current case's undo checksum as it found it: false
// outside a command, where there is nothing to compare with.
bool CommandLeftCaseUnchanged() {
    // The optional is tested first, so the current case is dereferenced only when a checksum from
    // the command's start exists.
    const std::optional<KV_UID> atStart = Dravik_GetUndoChecksumAtCommandStart();
    return atStart && *atStart == Dravik_GetCurrentCase()->GetUndoChecksum();
}

void OnStage(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializePackage)
        Dravik_LoadHistoryOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(Dravik_GetHistoryOptionsTopicName()),
            Dravik_GetHistoryOptions());
    else if (stage == KV_InitializationService::Stage_DeinitializePackage)
        Dravik_SaveHistoryOptions(
            KV_AppConfigRegistry_GetNamedTopicConfigFolder(Dravik_GetHistoryOptionsTopicName()),
            Dravik_GetHistoryOptions());
}

// The comma expression runs Register while this namespace's variables are initialized and keeps
// just true; the variable exists to give that call a place to run.
const bool Registered = (KV_InitializationService::Register(OnStage), true);
} // namespace

const KV_FieldList<Dravik_HistoryOptions> &Dravik_HistoryOptions::GetFieldList() {
    using Options = Dravik_HistoryOptions;
    // Built on the first call and shared afterwards; the initialization of a local static runs
    // once even when several threads arrive together.
    static const KV_FieldList<Options> list(nullptr, nullptr, [](KV_FieldList<Options> &l) {
        l.Add("HistoryRecordingActive", &Options::HistoryRecordingActive, KV_FieldKind_Bool, true,
              KV_FieldChecksum_None)
            .Label("Record History");
        // Relies on the kinds being numbered from 0 without gaps. The closures below capture type
        // by value because they outlive the pass of the loop that made them.
        for (int32_t t = 0; t < Dravik_HistoryEventType_Num; ++t) {
            const auto type = static_cast<Dravik_HistoryEventTypeType>(t);
            KV_RecordFieldOperations<Options> action;
            action.Save = [type](const Options &o, KV_RegistryFolder *folder, const KV_String &key) {
                KV_SetInt32(folder, key, o.GetStoredAction(type));
            };
            action.Load = [type](Options &o, const KV_RegistryFolder *folder, const KV_String &key) {
                // A missing key puts the default into the map as an explicit entry, which
                // GetStoredAction reads the same as no entry at all.
                o.EventActions.AddOrUpdate(
                    type, KV_GetInt32(folder, key, Dravik_GetDefaultHistoryEventAction(type)));
            };
            action.Hash = [type](const Options &o, KV_Hasher &h) { h << o.GetStoredAction(type); };
            // Hash and Equal both go through GetStoredAction, so a kind without an entry equals,
            // and hashes like, one whose default was stored explicitly.
            action.Equal = [type](const Options &a, const Options &b) {
                return a.GetStoredAction(type) == b.GetStoredAction(type);
            };
            action.Copy = [type](Options &to, const Options &from) {
                to.EventActions.AddOrUpdate(type, from.GetStoredAction(type));
            };
            action.SetToDefault = [type](Options &o) {
                o.EventActions.AddOrUpdate(type, Dravik_GetDefaultHistoryEventAction(type));
            };
            // The result has to differ from the present action: NeverRecord becomes AlwaysRecord,
            // and anything else, once per day or an unknown number included, becomes NeverRecord.
            action.ChangeToOther = [type](Options &o) {
                o.EventActions.AddOrUpdate(type,
                                           o.GetStoredAction(type) == Dravik_HistoryEventAction_NeverRecord
                                               ? Dravik_HistoryEventAction_AlwaysRecord
                                               : Dravik_HistoryEventAction_NeverRecord);
            };
            l.AddRecordField(ActionKey(type).GetCharPtr(), action, KV_FieldChecksum_None)
                .Label(Dravik_HistoryEventTypeToUserName(type));
        }
    });
    return list;
}

int32_t Dravik_HistoryOptions::GetStoredAction(Dravik_HistoryEventTypeType type) const {
    // The default is set first because GetValue's result is not looked at: action must keep this
    // value when the kind has no entry.
    int32_t action = Dravik_GetDefaultHistoryEventAction(type);
    EventActions.GetValue(type, action);
    return action;
}

Dravik_HistoryOptions &Dravik_GetHistoryOptions() {
    static Dravik_HistoryOptions options;
    return options;
}

int32_t Dravik_GetHistoryEventAction(Dravik_HistoryEventTypeType type) {
    const Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
    // The switch masks the stored actions without altering them, so turning it on again brings
    // back the choice made for each kind.
    return options.HistoryRecordingActive ? options.GetStoredAction(type)
                                          : Dravik_HistoryEventAction_NeverRecord;
}

const char *Dravik_GetHistoryOptionsTopicName() {
    return "Dravik_HistoryOptions";
}

void Dravik_LoadHistoryOptions(const KV_RegistryFolder *folder, Dravik_HistoryOptions &options) {
    Dravik_HistoryOptions::GetFieldList().Load(options, folder);
}

void Dravik_SaveHistoryOptions(KV_RegistryFolder *folder, const Dravik_HistoryOptions &options) {
    Dravik_HistoryOptions::GetFieldList().Save(options, folder);
}

const char *Dravik_GetUnchangedByImportText() {
    return "The import changed nothing: nothing was added to the case, and nothing in it was changed "
           "or deleted.";
}

void Dravik_RecordHistoryEvent(Dravik_HistoryEventTypeType type, const KV_String &text) {
    Dravik_RecordHistoryEvent(type, text, KV_String());
}

void Dravik_RecordHistoryEvent(Dravik_HistoryEventTypeType type, const KV_String &text,
                               const KV_String &unchangedWhy) {
    // The entry of an import that changed nothing would be the command's only change, an undo step
    // that takes back nothing: it is left out, whatever the options, and the user is told instead.
    if (Dravik_GetHistoryEventSubject(type) == Dravik_HistoryEventSubject::Changes &&
        CommandLeftCaseUnchanged()) {
        // The parentheses join the blank line and unchangedWhy into a KV_String first; the
        // standard text is a plain char pointer and could not be added to the literal directly.
        Dravik_GetCaseUserInterface().ShowNotice(
            unchangedWhy.IsEmpty() ? KV_String(Dravik_GetUnchangedByImportText())
                                   : Dravik_GetUnchangedByImportText() + ("\n\n" + unchangedWhy),
            Dravik_HistoryEventTypeToUserName(type), Dravik_NoticeType::Information);
        return;
    }
    const int32_t action = Dravik_GetHistoryEventAction(type);
    // A stored number outside the known actions passes this test and the next one, so its event is
    // added like one set to AlwaysRecord.
    if (action == Dravik_HistoryEventAction_NeverRecord)
        return;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    if (action == Dravik_HistoryEventAction_RecordOncePerDay) {
        // Days are calendar dates in local time, not spans of 24 hours: an event of 23:50 stays
        // when the next one comes at 00:10.
        const KV_Date today = KV_PointInTime::GetCurrentLocal().GetDate();
        for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment()) {
            const Dravik_Chunk_HistoryEvent *event = it.Value();
            if (event->GetEventType() == type && event->GetEventTime().GetDate() == today) {
                aCase.DeleteChunk(event->GetInstanceId());
                // Leaving at once keeps the iterator from being advanced after its chunk was
                // deleted. The new event is added only after this search, so it cannot be mistaken
                // for the earlier one.
                break;
            }
        }
    }
    Dravik_Chunk_HistoryEvent *event = Dravik_AddHistoryEvent(aCase);
    if (!event)
        return;
    event->SetEventType(type);
    event->SetNotes(text);
}
