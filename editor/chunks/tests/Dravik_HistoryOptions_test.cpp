// The history options: event kinds and their stored numbers, the options' store at start-up and
// shut-down, and recording events in the current case on a virtual clock.

#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_SubsystemManager.h"

#include "KVLOW_WIN_Core.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_CommandLine.h"
#include "KV_InitializationService.h"
#include "SondrelOwnProcess.h"
#include "w32_kernel.h"
#include "w32_user_api.h"

#include <gtest/gtest.h>

namespace {
using IS = KV_InitializationService;

// The headless display's virtual clock; days pass in steps the clock takes at once.
void AdvanceHours(int hours) {
    for (int i = 0; i < hours; ++i)
        W32SI_AdvanceVirtualClock(3600 * 1000);
}

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

int EventsOfType(Dravik_HistoryEventTypeType type) {
    int n = 0;
    for (auto it = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        n += it.Value()->GetEventType() == type;
    return n;
}
} // namespace

TEST(HistoryEventType, PersistentIdsMapBothWaysAndUnknownIdsAreUserDefined) {
    const struct {
        Dravik_HistoryEventTypeType Type;
        int32_t Id;
        const char *Name;
    } kinds[] = {{Dravik_HistoryEvent_UserDefined, 0, "User-Defined Event"},
                 {Dravik_HistoryEvent_CreateCase, 7, "Create Case"},
                 {Dravik_HistoryEvent_RunCase, 1, "Run Case"},
                 {Dravik_HistoryEvent_ImportINM, 6, "Import from INM"},
                 {Dravik_HistoryEvent_ImportAirspaceOps, 12, "Import Airspace Ops from Spreadsheet"}};
    for (const auto &k : kinds) {
        EXPECT_EQ(Dravik_HistoryEventTypeToPersistentId(k.Type), k.Id);
        EXPECT_EQ(std::string(Dravik_HistoryEventTypeToUserName(k.Type).GetCharPtr()), k.Name);
        EXPECT_EQ(Dravik_HistoryEventPersistentIdToType(k.Id), k.Type);
    }
    for (int32_t id : {13, -1})
        EXPECT_EQ(Dravik_HistoryEventPersistentIdToType(id), Dravik_HistoryEvent_UserDefined);
    EXPECT_THROW(Dravik_HistoryEventTypeToUserName(static_cast<Dravik_HistoryEventTypeType>(13)),
                 KV_Exception);
}

TEST(HistoryOptions, DefaultsRecordRunCaseOncePerDayAndTheSwitchSilencesAll) {
    Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
    // The options are the program's: the next test finds them as they were.
    const struct Restore {
        Dravik_HistoryOptions Saved;
        ~Restore() { Dravik_GetHistoryOptions() = Saved; }
    } restore{options};
    EXPECT_EQ(Dravik_GetHistoryEventAction(Dravik_HistoryEvent_RunCase),
              Dravik_HistoryEventAction_RecordOncePerDay);
    EXPECT_EQ(Dravik_GetHistoryEventAction(Dravik_HistoryEvent_CreateCase),
              Dravik_HistoryEventAction_AlwaysRecord);
    options.EventActions.AddOrUpdate(Dravik_HistoryEvent_CreateCase, Dravik_HistoryEventAction_NeverRecord);
    options.HistoryRecordingActive = false;
    EXPECT_EQ(Dravik_GetHistoryEventAction(Dravik_HistoryEvent_RunCase),
              Dravik_HistoryEventAction_NeverRecord);
    options.HistoryRecordingActive = true;
    EXPECT_EQ(Dravik_GetHistoryEventAction(Dravik_HistoryEvent_RunCase),
              Dravik_HistoryEventAction_RecordOncePerDay);
    EXPECT_EQ(Dravik_GetHistoryEventAction(Dravik_HistoryEvent_CreateCase),
              Dravik_HistoryEventAction_NeverRecord);
}

// Each field of the list changed alone is written and read back, and the topic holds no key the
// list does not carry: one key per kind of event besides the switch.
TEST(HistoryOptions, EveryFieldRoundTripsThroughTheTopicFolder) {
    const KV_FieldList<Dravik_HistoryOptions> &fields = Dravik_HistoryOptions::GetFieldList();
    ASSERT_NE(fields.FindField("EventAction_7"), nullptr); // Create Case
    for (int32_t i = 0; i < fields.GetNumFields(); ++i) {
        const KV_Field<Dravik_HistoryOptions> &field = fields.GetField(i);
        Dravik_HistoryOptions options;
        ASSERT_TRUE(field.ChangeToOther(options)) << field.GetKey().GetCharPtr();
        EXPECT_FALSE(fields.Equal(options, Dravik_HistoryOptions())) << field.GetKey().GetCharPtr();
        KV_RegistryFolder topic;
        Dravik_SaveHistoryOptions(&topic, options);
        int32_t keys = 0;
        for (auto it = topic.GetKeys(); it.IsValid(); it.Increment(), ++keys)
            EXPECT_NE(fields.FindField(it.Value()), nullptr) << it.Value().GetCharPtr();
        EXPECT_EQ(keys, fields.GetNumFields());
        Dravik_HistoryOptions back;
        Dravik_LoadHistoryOptions(&topic, back);
        EXPECT_TRUE(fields.Equal(back, options)) << field.GetKey().GetCharPtr();
    }
}

TEST(HistoryOptions, AreReadAtStageThreeAndWrittenAtStageEleven) {
    // The stages run once in a process, and the options they read stay the program's.
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    IS::PerformStage(IS::Stage_InitializeDefinition);
    // The test runner's own options are none of the program's.
    KV_CommandLineParser::ParseCommandLineText("editor_tests");
    IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    KV_RegistryFolder *topic = KV_AppConfigRegistry_GetNamedTopicConfigFolder("Dravik_HistoryOptions");
    KV_SetBool(topic, "HistoryRecordingActive", false);
    KV_SetInt32(topic, "EventAction_1", Dravik_HistoryEventAction_AlwaysRecord);
    KV_SetInt32(topic, "EventAction_7", 9); // out of the table: kept as stored
    IS::PerformStage(IS::Stage_InitializePackage);
    const Dravik_HistoryOptions &options = Dravik_GetHistoryOptions();
    EXPECT_FALSE(options.HistoryRecordingActive);
    EXPECT_EQ(options.GetStoredAction(Dravik_HistoryEvent_RunCase), Dravik_HistoryEventAction_AlwaysRecord);
    EXPECT_EQ(options.GetStoredAction(Dravik_HistoryEvent_CreateCase), 9);

    Dravik_GetHistoryOptions().HistoryRecordingActive = true;
    Dravik_GetHistoryOptions().EventActions.AddOrUpdate(Dravik_HistoryEvent_ImportINM,
                                                        Dravik_HistoryEventAction_NeverRecord);
    topic->DeleteAll();
    for (int s = IS::Stage_InitializeGlobal; s <= IS::Stage_DeinitializePackage; ++s)
        IS::PerformStage(static_cast<IS::StageType>(s));
    const KV_RegistryFolder *written =
        KV_AppConfigRegistry_GetNamedTopicConfigFolder("Dravik_HistoryOptions");
    EXPECT_TRUE(KV_GetBool(written, "HistoryRecordingActive", false));
    EXPECT_EQ(KV_GetInt32(written, "EventAction_6", -1), Dravik_HistoryEventAction_NeverRecord);
    EXPECT_EQ(KV_GetInt32(written, "EventAction_1", -1), Dravik_HistoryEventAction_AlwaysRecord);
    EXPECT_EQ(KV_GetInt32(written, "EventAction_7", -1), 9);
    EXPECT_EQ(KV_GetInt32(written, "EventAction_0", -1), Dravik_HistoryEventAction_AlwaysRecord);
    for (int s = IS::Stage_DeinitializeTranslationUnit; s <= IS::Stage_DeinitializeDefinition; ++s)
        IS::PerformStage(static_cast<IS::StageType>(s));
}

TEST(RecordHistoryEvent, RunCaseIsRecordedAtMostOncePerDay) {
    Dravik_Case empty;
    Dravik_GetCurrentCase()->Copy(empty);
    // Early in the morning of some day: the clock moves on to just past the next midnight.
    const KV_Time now = KV_PointInTime::GetCurrentLocal().GetTime();
    W32SI_AdvanceVirtualClock(DWORD(24 * 3600 * 1000 - now.GetMillisecondsSinceMidnight() + 60 * 1000));

    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RunCase, "first");
    AdvanceHours(2);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RunCase, "second");
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase, "created");
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_CreateCase, "created again");
    EXPECT_EQ(EventsOfType(Dravik_HistoryEvent_RunCase), 1);
    EXPECT_EQ(EventsOfType(Dravik_HistoryEvent_CreateCase), 2);
    auto runs = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase());
    for (; runs.IsValid() && runs.Value()->GetEventType() != Dravik_HistoryEvent_RunCase; runs.Increment()) {
    }
    ASSERT_TRUE(runs.IsValid());
    EXPECT_EQ(std::string(runs.Value()->GetNotes().GetCharPtr()), "second");

    AdvanceHours(24);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_RunCase, "next day");
    EXPECT_EQ(EventsOfType(Dravik_HistoryEvent_RunCase), 2);
}

// An import's entry records what it changed. Within a command that left the case as it found it,
// an import kind leaves no entry, gives up no earlier entry of the day for one, and tells the user
// that nothing changed; the entries of actions (a run, an export, a new case) are kept whatever
// the command changed; outside a command every entry is recorded.
TEST(RecordHistoryEvent, AnImportThatChangedNothingLeavesNoEntry) {
    enum class Around { NoCommand, UnchangedCommand, ChangingCommand };
    const struct {
        Dravik_HistoryEventTypeType Type;
        Around Command;
        int Entries;
    } rows[] = {
        {Dravik_HistoryEvent_ImportFlightOps, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportStaticOps, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportAirspaceOps, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportNoiseCaseFile, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportDAFIF, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportINM, Around::UnchangedCommand, 0},
        {Dravik_HistoryEvent_ImportFlightOps, Around::ChangingCommand, 1},
        {Dravik_HistoryEvent_ImportNoiseCaseFile, Around::ChangingCommand, 1},
        {Dravik_HistoryEvent_ImportFlightOps, Around::NoCommand, 1},
        {Dravik_HistoryEvent_ExportFlightOps, Around::UnchangedCommand, 1},
        {Dravik_HistoryEvent_ExportStaticOps, Around::UnchangedCommand, 1},
        {Dravik_HistoryEvent_RunCase, Around::UnchangedCommand, 1},
        {Dravik_HistoryEvent_CreateCase, Around::UnchangedCommand, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(Str(Dravik_HistoryEventTypeToUserName(row.Type)) + " " +
                     std::to_string(static_cast<int>(row.Command)));
        Dravik_Case empty;
        Dravik_GetCurrentCase()->Copy(empty);
        DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
        if (row.Command == Around::NoCommand) {
            Dravik_RecordHistoryEvent(row.Type, "report");
        } else {
            Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
            if (row.Command == Around::ChangingCommand)
                Dravik_AddRunway(*Dravik_GetCurrentCase())->SetInstanceName("RW 09");
            Dravik_RecordHistoryEvent(row.Type, "report");
            Dravik_NoteUserAction_After(Dravik_UserAction_Command);
        }
        EXPECT_EQ(EventsOfType(row.Type), row.Entries);
        const bool told = ui.GetOutput().find(Dravik_GetUnchangedByImportText()) != std::string::npos;
        EXPECT_EQ(told, row.Entries == 0) << ui.GetOutput();
    }
}

// Recorded at most once a day, an import that changed nothing keeps the day's earlier entry; once
// the command has ended, the next entry is recorded as before.
TEST(RecordHistoryEvent, AnImportThatChangedNothingKeepsTheDaysEarlierEntry) {
    const struct Restore {
        Dravik_HistoryOptions Saved = Dravik_GetHistoryOptions();
        ~Restore() { Dravik_GetHistoryOptions() = Saved; }
    } restore;
    Dravik_GetHistoryOptions().EventActions.AddOrUpdate(Dravik_HistoryEvent_ImportFlightOps,
                                                        Dravik_HistoryEventAction_RecordOncePerDay);
    Dravik_Case empty;
    Dravik_GetCurrentCase()->Copy(empty);
    DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportFlightOps, "earlier");
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportFlightOps, "unchanged");
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
    auto events = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase());
    ASSERT_TRUE(events.IsValid());
    EXPECT_EQ(Str(events.Value()->GetNotes()), "earlier");
    EXPECT_EQ(EventsOfType(Dravik_HistoryEvent_ImportFlightOps), 1);

    Dravik_RecordHistoryEvent(Dravik_HistoryEvent_ImportFlightOps, "later");
    events = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase());
    ASSERT_TRUE(events.IsValid());
    EXPECT_EQ(Str(events.Value()->GetNotes()), "later");
}
