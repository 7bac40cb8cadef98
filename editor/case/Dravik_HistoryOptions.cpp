/*
 * Keeps the user's history settings in one shared object and applies them when an event is
 * recorded. A stage callback registered at static initialization loads the settings from the
 * registry when the package is initialized and saves them when it is deinitialized. Recording asks
 * for the effective action of the event type, which the master switch can override, and then adds
 * an event to the current case, first removing today's earlier one if the action asks for that.
 */
#include "Dravik_HistoryOptions.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

#include <string>

namespace {
// The key is built from the persistent id, not from the number the load and save loops count with,
// so a type whose id is 7 is stored under "EventAction_7".
KV_String ActionKey(Dravik_HistoryEventTypeType type) {
    return KV_String(("EventAction_" + std::to_string(Dravik_HistoryEventTypeToPersistentId(type))).c_str());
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

// The comma operator turns the registration into an initializer, so it runs during static
// initialization without any explicit call.
const bool Registered = (KV_InitializationService::Register(OnStage), true);
} // namespace

int32_t Dravik_HistoryOptions::GetStoredAction(Dravik_HistoryEventTypeType type) const {
    // The default goes in first because the result of GetValue is not checked: a type without an
    // entry has to leave it standing.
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
    // Switching recording off hides the stored actions without changing them, so they apply again
    // once it is back on.
    return options.HistoryRecordingActive ? options.GetStoredAction(type)
                                          : Dravik_HistoryEventAction_NeverRecord;
}

const char *Dravik_GetHistoryOptionsTopicName() {
    return "Dravik_HistoryOptions";
}

void Dravik_LoadHistoryOptions(const KV_RegistryFolder *folder, Dravik_HistoryOptions &options) {
    options.HistoryRecordingActive =
        KV_GetBool(folder, "HistoryRecordingActive", options.HistoryRecordingActive);
    for (int32_t t = 0; t < Dravik_HistoryEventType_Num; ++t) {
        const auto type = static_cast<Dravik_HistoryEventTypeType>(t);
        // A missing key gives the built-in default, not the action the options held before; only
        // the master switch above falls back to its current value.
        options.EventActions.AddOrUpdate(
            t, KV_GetInt32(folder, ActionKey(type), Dravik_GetDefaultHistoryEventAction(type)));
    }
}

void Dravik_SaveHistoryOptions(KV_RegistryFolder *folder, const Dravik_HistoryOptions &options) {
    KV_SetBool(folder, "HistoryRecordingActive", options.HistoryRecordingActive);
    for (int32_t t = 0; t < Dravik_HistoryEventType_Num; ++t) {
        const auto type = static_cast<Dravik_HistoryEventTypeType>(t);
        // Every type is written, even one still at its default, so a later change of that default
        // does not reach settings already saved.
        KV_SetInt32(folder, ActionKey(type), options.GetStoredAction(type));
    }
}

void Dravik_RecordHistoryEvent(Dravik_HistoryEventTypeType type, const KV_String &text) {
    const int32_t action = Dravik_GetHistoryEventAction(type);
    if (action == Dravik_HistoryEventAction_NeverRecord)
        return;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    if (action == Dravik_HistoryEventAction_RecordOncePerDay) {
        const KV_Date today = KV_PointInTime::GetCurrentLocal().GetDate();
        for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment()) {
            const Dravik_Chunk_HistoryEvent *event = it.Value();
            if (event->GetEventType() == type && event->GetEventTime().GetDate() == today) {
                // With one event per day, a second event of the type today replaces the first, so
                // the case keeps the latest text. The loop ends at once because the iterator
                // stands on the chunk just deleted.
                aCase.DeleteChunk(event->GetInstanceId());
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
