// The case modifier: a scenario's actions applied to a copy of the current case (scaled counts,
// filtered deletions, weather, terrain use, the notes and name of the modified case, its one
// baseline scenario), the actions' descriptions, their stored form and copy on write.

#include "DravikTestSupport.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Message.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_Exception.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using Action = Dravik_CaseModifierAction;

std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

// RWAccessImp gives the action an implementation of its own before it is edited, so other handles
// to the same action keep their values. The cast gives null when Imp is not the class behind the
// action's kind; the callers use the result unchecked, so kind and Imp must match.
template <class Imp> Imp *Edit(Action &action) {
    return dynamic_cast<Imp *>(action.RWAccessImp());
}

// The kind must be one of the scaling kinds, or Edit gives null. The filter is left as the action
// creates it, which covers every item of the kind.
Action Scaling(Action::TypeIdType kind, double day, double evening, double night) {
    Action action(kind);
    auto *imp = Edit<Dravik_CaseModifierActionImp_ScaleItemOperations>(action);
    imp->DayFactor = day;
    imp->EveningFactor = evening;
    imp->NightFactor = night;
    return action;
}

// Passes the items whose name matches the pattern. Matching ignores case and takes * as a
// wildcard: DEL* finds both "Delete me" and "delete too".
Dravik_FilteringOptions NameFilter(const KV_UID &type, const char *test) {
    Dravik_FilteringOptions filter(type, Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> pairs;
    pairs.SetLength(1, Dravik_FilteringOptions_KeyTestPair());
    pairs[0] = {Dravik_GetSortingAndFilteringKey_Name(), test};
    filter.SetKeyTestPairs(pairs);
    return filter;
}

Dravik_CaseModifier ModifierOf(std::vector<Action> actions) {
    KV_Array<Action> array;
    // The array gets its full length first and is then filled by index. The order is kept, and it
    // matters: Modify applies the actions one after the other.
    array.SetLength(static_cast<int32_t>(actions.size()), Action());
    for (size_t i = 0; i < actions.size(); ++i)
        array[static_cast<int32_t>(i)] = actions[i];
    Dravik_CaseModifier modifier;
    modifier.SetActions(array);
    return modifier;
}

struct Counts {
    double Day, Evening, Night;
    // Exact comparison of doubles is enough here, because the tests use products that binary
    // numbers hold exactly, such as 2 * 1.5 = 3 and 2 * 0.5 = 1.
    bool operator==(const Counts &o) const {
        return Day == o.Day && Evening == o.Evening && Night == o.Night;
    }
};
// Works for whatever has the three getters. Static profiles are read through their segments, where
// their counts are stored.
template <class T> Counts CountsOf(const T &t) {
    return {t.GetNumOperations_Day(), t.GetNumOperations_Evening(), t.GetNumOperations_Night()};
}
template <class T> void SetCounts(T &t, Counts c) {
    t.SetNumOperations_Day(c.Day);
    t.SetNumOperations_Evening(c.Evening);
    t.SetNumOperations_Night(c.Night);
}

// The current case, made afresh for each test: the descriptions and the evening rule read it.
class CaseModifierTest : public ::testing::Test {
protected:
    CaseModifierTest() {
        // The current case is shared by the whole program, so what an earlier test left in it is
        // overwritten before the test body runs.
        Dravik_Case fresh;
        Current.Copy(fresh);
    }
    // Bound before the constructor's body runs, although it is declared below it: members are
    // initialised first.
    Dravik_Case &Current = *Dravik_GetCurrentCase();

    // Three flight profiles (two named for deletion), a static profile of one segment and an
    // airspace profile, each with counts of its own.
    void FillProfiles() {
        // The third name starts in lower case, so a DEL* filter that minded case would leave it
        // behind.
        const char *names[] = {"Keep 1", "Delete me", "delete too"};
        for (int i = 0; i < 3; ++i) {
            Dravik_Chunk_FlightProfile *f = Dravik_AddFlightProfile(Current);
            f->SetInstanceName(names[i]);
            // The day counts 10, 11 and 12 differ, so a count also tells which profile it came
            // from.
            SetCounts(*f, {10.0 + i, 4, 2});
        }
        Dravik_Chunk_StaticProfile *s = Dravik_AddStaticProfile(Current);
        s->SetInstanceName("Run-up");
        KV_Array<Dravik_StaticProfileSegment> segments;
        segments.SetLength(1, Dravik_StaticProfileSegment());
        SetCounts(segments[0], {2, 2, 2});
        s->SetSegments(segments);
        Dravik_Chunk_TrainingProfile *t = Dravik_AddTrainingProfile(Current);
        t->SetInstanceName("Range");
        SetCounts(*t, {3, 3, 3});
    }

    // One action of several sorts, in an order the tests rely on: the deletion comes first, so the
    // scaling meets one flight profile, and the descriptions in the expected notes follow the same
    // order.
    Dravik_CaseModifier FullModifier() {
        Action deletion(Action::TypeId_DeleteFlightProfiles);
        Edit<Dravik_CaseModifierActionImp_DeleteItems>(deletion)->FilteringOptions =
            NameFilter(Dravik_GetFlightProfileChunkTypeId(), "DEL*");
        Action weather(Action::TypeId_ChangeWeather);
        auto *w = Edit<Dravik_CaseModifierActionImp_ChangeWeather>(weather);
        // Stored units differ from those described: 20 degrees Celsius reads as 20 * 9 / 5 + 32 =
        // 68 F in the notes, and a pressure of 1000 as 29.53 in Hg.
        w->Temperature = 20;
        w->Humidity = 50;
        w->Pressure = 1000;
        return ModifierOf({deletion, Scaling(Action::TypeId_ScaleFlightProfileOperations, 2, 3, 0.5),
                           Scaling(Action::TypeId_ScaleStaticProfileOperations, 1.5, 1.5, 1.5),
                           Scaling(Action::TypeId_ScaleTrainingProfileOperations, 0, 1, 1), weather,
                           Action(Action::TypeId_UseElevationAndImpedance)});
    }
};

// What the notes become with FullModifier and three daily periods. Equal factors are joined as
// "all ops", and a factor of 1 is left out, so the airspace line names the day alone. The case
// name and the old notes appear without the blanks around them, while the tab inside the notes
// stays.
const char *const NotesWithThreePeriods =
    "Dravik case \"Base\"\nmodified according to the Growth scenario.\n\n"
    " - Delete all flight profiles where Flight Profile Name matches DEL*\n"
    " - Multiply day ops by 2 and evening ops by 3 and night ops by 0.5 for all flight profiles\n"
    " - Multiply all ops by 1.5 for all static profiles\n"
    " - Multiply day ops by 0 for all airspace profiles\n"
    " - Set temperature to 68 F, relative humidity to 50.0 %, and pressure to 29.53 in Hg\n"
    " - Use elevation and ground impedance when running case\n"
    "\n\nScenario Notes\n\nMore jets\n\n\nOriginal Case Notes\n\nOld\tnotes";
} // namespace

TEST_F(CaseModifierTest, AScenarioChangesOnlyTheCopyOfTheCurrentCase) {
    // Expected counts are the counts of FillProfiles times the factors of FullModifier. Flight
    // with three periods: 10 * 2, 4 * 3 and 2 * 0.5 give 20, 12 and 1; static: 2 * 1.5 = 3;
    // training: 3 * 0 = 0 for the day. With two periods the evening keeps its 4 and 2.
    struct Case {
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        Counts Flight, Static, Training;
    } const cases[] = {
        {Dravik_Chunk_Site::NumDailyPeriods_3, {20, 12, 1}, {3, 3, 3}, {0, 3, 3}},
        // With two daily periods the evening counts stay as they were.
        {Dravik_Chunk_Site::NumDailyPeriods_2, {20, 4, 1}, {3, 2, 3}, {0, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Periods);
        // The fixture's constructor runs once per test, not per round. Without this reset the
        // second round would add its profiles and scenario to those of the first.
        Dravik_Case fresh;
        Current.Copy(fresh);
        FillProfiles();
        Dravik_Chunk_Site *site = Dravik_GetSite(Current);
        site->SetNumDailyPeriods(c.Periods);
        // The blanks around the name and the notes are there to be trimmed in the modified case.
        site->SetCaseName("  Base  ");
        site->SetCaseNotes(" Old\tnotes  ");
        Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(Current);
        scenario->SetInstanceName("Growth");
        scenario->SetCaseModifier(FullModifier());
        // Taken after the last edit of the current case and before Modify, so a difference
        // afterwards can come from the modification alone.
        const KV_UID before = Current.GetFullChecksum();

        Dravik_Case copy;
        copy.Copy(Current);
        // The modifier is taken from the scenario in Current, not from its twin in the copy,
        // because Modify replaces the copy's scenarios.
        scenario->GetCaseModifier().Modify(copy, "Growth", "More jets");

        EXPECT_EQ(Current.GetFullChecksum(), before);
        EXPECT_EQ(ChunkNames(copy, Dravik_GetFlightProfileChunkTypeId()), std::vector<std::string>{"Keep 1"});
        // Also shows that the deletion spared the one profile whose name does not match the
        // filter.
        EXPECT_EQ(CountsOf(*Dravik_GetFlightProfile("Keep 1", copy)), c.Flight);
        EXPECT_EQ(CountsOf(Dravik_GetStaticProfile("Run-up", copy)->GetSegments()[0]), c.Static);
        EXPECT_EQ(CountsOf(*Dravik_GetTrainingProfile("Range", copy)), c.Training);

        const Dravik_Chunk_Weather *weather = Dravik_GetWeather(copy);
        EXPECT_EQ(weather->GetWeatherConditionsMethod(),
                  Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
        EXPECT_EQ(weather->GetManualTemperature(), 20);
        EXPECT_EQ(weather->GetManualHumidity(), 50);
        EXPECT_EQ(weather->GetManualPressure(), 1000);
        // The flag must turn on in the copy and stay off in the current case; the checksum above
        // would not say which field had changed.
        EXPECT_TRUE(Dravik_GetRun(copy)->GetElevationAndImpedance_Use());
        EXPECT_FALSE(Dravik_GetRun(Current)->GetElevationAndImpedance_Use());

        const Dravik_Chunk_Site *modified = Dravik_GetSite(copy);
        EXPECT_EQ(Text(modified->GetCaseName()), "Base - Growth Scenario");
        // The full text is compared for three periods. For two, it is enough to find the one line
        // that differs: the evening factor of 3 is not mentioned, though it is still stored in the
        // action.
        if (c.Periods == Dravik_Chunk_Site::NumDailyPeriods_3)
            EXPECT_EQ(Text(modified->GetCaseNotes()), NotesWithThreePeriods);
        else
            EXPECT_NE(Text(modified->GetCaseNotes())
                          .find(" - Multiply day ops by 2 and night ops by 0.5 for all flight profiles\n"),
                      std::string::npos);
        // The Growth scenario is gone from the copy. The Baseline that replaces it has no actions,
        // so running it does not apply the changes a second time.
        EXPECT_EQ(ChunkNames(copy, Dravik_GetScenarioChunkTypeId()), std::vector<std::string>{"Baseline"});
        EXPECT_TRUE(Text(Dravik_GetScenario("Baseline", copy)->GetFileIdName()) == "Baseline");
        EXPECT_TRUE(Dravik_GetScenario("Baseline", copy)->GetCaseModifier().GetActions().GetLength() == 0);
        // The view is set to the site page, whatever page the current case had open.
        EXPECT_TRUE(Dravik_GetViewState(copy)->GetViewId() ==
                    Dravik_ViewId(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId()));
    }
}

// A scenario's run names the case after the scenario once: a case read back from a deck such a run
// wrote holds that name already.
TEST_F(CaseModifierTest, TheScenarioNamesTheCaseOnce) {
    const struct {
        const char *name, *scenario, *modified;
    } cases[] = {{"Base", "Quiet", "Base - Quiet Scenario"},
                 {"Base - Quiet Scenario", "Quiet", "Base - Quiet Scenario"},
                 {"Base - Night Scenario", "Quiet", "Base - Night Scenario - Quiet Scenario"},
                 {"Base - Quiet Scenario ", "Quiet", "Base - Quiet Scenario"},
                 {"Base-Quiet Scenario", "Quiet", "Base-Quiet Scenario - Quiet Scenario"}};
    for (const auto &c : cases) {
        // The ending " - Quiet Scenario" is added unless the name has it already. A trailing blank
        // does not hide it, as the fourth row shows, but "Base-Quiet Scenario" lacks the blanks
        // around the hyphen and gets the ending. The ending of another scenario stays and is
        // followed by the new one.
        Dravik_GetSite(Current)->SetCaseName(c.name);
        Dravik_Case copy;
        copy.Copy(Current);
        // An empty modifier is enough here, since the naming does not depend on there being
        // actions.
        Dravik_CaseModifier().Modify(copy, c.scenario, "");
        EXPECT_EQ(Text(Dravik_GetSite(copy)->GetCaseName()), c.modified) << c.name;
    }
}

TEST_F(CaseModifierTest, WithoutActionsOnlyTheNameTheScenariosAndTheViewChange) {
    Dravik_Chunk_Site *site = Dravik_GetSite(Current);
    // Trimming takes the blanks at both ends but stops at the tab, which is why the expected name
    // is "Base", a tab and then the ending.
    site->SetCaseName(" Base\t ");
    site->SetCaseNotes("Kept as typed ");
    Dravik_AddScenario(Current)->SetInstanceName("Other");
    Dravik_Case copy;
    copy.Copy(Current);
    Dravik_CaseModifier().Modify(copy, "Quiet", "unused");
    EXPECT_EQ(Text(Dravik_GetSite(copy)->GetCaseName()), "Base\t - Quiet Scenario");
    // Without actions the notes are not rewritten: the trailing blank survives, and the scenario's
    // own notes do not appear.
    EXPECT_EQ(Text(Dravik_GetSite(copy)->GetCaseNotes()), "Kept as typed ");
    EXPECT_EQ(ChunkNames(copy, Dravik_GetScenarioChunkTypeId()), std::vector<std::string>{"Baseline"});

    // Notes of blanks only count as none: the original notes section is left out.
    site->SetCaseNotes("   ");
    // Copy replaces the whole content, so the result of the first Modify does not reach the second
    // check.
    copy.Copy(Current);
    // A single action that does nothing already counts as an action, so the notes are rewritten
    // with its description.
    ModifierOf({Action(Action::TypeId_NoAction)}).Modify(copy, "Quiet", "Why");
    EXPECT_EQ(Text(Dravik_GetSite(copy)->GetCaseNotes()),
              "Dravik case \"Base\t\"\nmodified according to the Quiet scenario.\n\n - Do Nothing\n\n\n"
              "Scenario Notes\n\nWhy\n");
}

// Deleting flight tracks keeps their profiles; a deletion before a scaling leaves it less to scale.
TEST_F(CaseModifierTest, ActionsSeeTheCaseTheEarlierOnesLeft) {
    FillProfiles();
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(Current);
    // The profile refers to the track by instance id. When the track is deleted the profile must
    // remain, or the second action would have nothing to delete.
    Dravik_GetFlightProfile("Keep 1", Current)->SetFlightTrack(track->GetInstanceId());
    // The filter matches "Keep 1" alone, and that profile is gone by the time this action runs.
    // The factor 10 therefore reaches no profile.
    Action scaleDeleted = Scaling(Action::TypeId_ScaleFlightProfileOperations, 10, 10, 10);
    Edit<Dravik_CaseModifierActionImp_ScaleItemOperations>(scaleDeleted)->FilteringOptions =
        NameFilter(Dravik_GetFlightProfileChunkTypeId(), "keep*");
    Action deletion(Action::TypeId_DeleteFlightProfiles);
    Edit<Dravik_CaseModifierActionImp_DeleteItems>(deletion)->FilteringOptions =
        NameFilter(Dravik_GetFlightProfileChunkTypeId(), "Keep*");
    Dravik_Case copy;
    copy.Copy(Current);
    ModifierOf({Action(Action::TypeId_DeleteFlightTracks), deletion, scaleDeleted}).Modify(copy, "S", "");
    EXPECT_EQ(ChunkNames(copy, Dravik_GetFlightProfileChunkTypeId()),
              (std::vector<std::string>{"Delete me", "delete too"}));
    // The day count is the 10 + 1 given by FillProfiles, untouched by the scaling.
    EXPECT_EQ(CountsOf(*Dravik_GetFlightProfile("Delete me", copy)), (Counts{11, 4, 2}));
    EXPECT_EQ(ChunkNames(copy, Dravik_GetFlightTrackChunkTypeId()), std::vector<std::string>{});
}

TEST_F(CaseModifierTest, DescriptionsFollowTheCurrentCase) {
    // Set before the table is used, because a description is built when it is asked for and reads
    // the number of periods from the current case.
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    struct Case {
        // The factors 1 + 5e-9 and 1 - 5e-9 are close enough to 1 to go unmentioned, yet differ
        // enough from each other that the "all ops" form is not chosen; the description then names
        // no period.
        Action Value;
        const char *Description;
    } const cases[] = {
        {Scaling(Action::TypeId_ScaleFlightProfileOperations, 1, 1, 1),
         "Multiply all ops by 1 for all flight profiles"},
        {Scaling(Action::TypeId_ScaleStaticProfileOperations, 1 + 5e-9, 1 - 5e-9, 1),
         "Multiply  for all static profiles"},
        {Scaling(Action::TypeId_ScaleTrainingProfileOperations, 1, 0.25, 1),
         "Multiply evening ops by 0.25 for all airspace profiles"},
        {Action(Action::TypeId_DeleteFlightTracks), "Delete all flight tracks"},
        {Action(Action::TypeId_UseElevationAndImpedance),
         "Use elevation and ground impedance when running case"},
        {Action(Action::TypeId_NoAction), "Do Nothing"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text(c.Value.GetDescription()), c.Description);

    // Two periods: the evening factor is neither applied nor described, but still stored and hashed.
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_2);
    // With the evening's 0.25 out of play, the remaining day and night factors are both 1, which
    // gives the "all ops" form.
    EXPECT_EQ(Text(cases[2].Value.GetDescription()), "Multiply all ops by 1 for all airspace profiles");
    // The two actions differ in the evening factor alone and now read the same. Their hashes must
    // still differ, or a change of that factor would go unnoticed until the case had three periods
    // again.
    KV_Hasher a, b;
    a << cases[2].Value;
    b << Scaling(Action::TypeId_ScaleTrainingProfileOperations, 1, 1, 1);
    EXPECT_NE(a.GetHash(), b.GetHash());

    // Display units: the weather reads in the current case's units, whatever it stores.
    Action weather(Action::TypeId_ChangeWeather);
    // The values are those a new weather action starts with; its 59 F are the 15 C expected
    // further down.
    EXPECT_EQ(Text(weather.GetDescription()),
              "Set temperature to 59 F, relative humidity to 70.0 %, and pressure to 29.92 in Hg");
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(Current);
    // The change is made on a copy of the units category, and the copy is then set in the case.
    KVPU_PhysicalUnitsCategory celsius(metrics->GetUnits_Temperature(),
                                       KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    celsius.SetDefaultUnits("C");
    metrics->SetUnits_Temperature(celsius);
    // The first 23 characters end just after the temperature, so the units of humidity and
    // pressure play no part here.
    EXPECT_EQ(Text(weather.GetDescription()).substr(0, 23), "Set temperature to 15 C");
}

TEST_F(CaseModifierTest, ScalingFactorsLoadFromPercentagesOrFactors) {
    struct Case {
        // First row: percentages divided by 100 give the factors, 50 becoming 0.5. Second row:
        // once a day factor is stored the percentages are ignored, so the night's 200 has no
        // effect and its missing factor reads as 1. Last row: nothing stored gives 1 for all
        // three.
        std::vector<std::pair<const char *, double>> Keys;
        double Day, Evening, Night;
    } const cases[] = {
        {{{"ScalingPercent_Day", 50}, {"ScalingPercent_Evening", 100}, {"ScalingPercent_Night", 200}},
         0.5,
         1,
         2},
        {{{"ScalingFactor_Day", 3}, {"ScalingFactor_Evening", 4}, {"ScalingPercent_Night", 200}}, 3, 4, 1},
        {{}, 1, 1, 1},
    };
    for (const Case &c : cases) {
        // A new folder per round keeps the keys of one row from being read in the next.
        KV_RegistryFolder folder;
        KV_RegistryFolder *element = folder.GetFolder("A");
        // The kind decides which implementation class the loader creates, and so what the cast
        // below may expect.
        KV_SetInt32(element, "TypeId", Action::TypeId_ScaleFlightProfileOperations);
        for (const auto &[key, value] : c.Keys)
            KV_SetDouble(element, key, value);
        const Action loaded = Dravik_GetCaseModifierAction(&folder, "A", Action(), &Current);
        const auto *imp =
            dynamic_cast<const Dravik_CaseModifierActionImp_ScaleItemOperations *>(loaded.ROAccessImp());
        // ASSERT rather than EXPECT: it leaves the test before the null pointer would be used.
        ASSERT_NE(imp, nullptr);
        EXPECT_EQ(imp->DayFactor, c.Day);
        EXPECT_EQ(imp->EveningFactor, c.Evening);
        EXPECT_EQ(imp->NightFactor, c.Night);
        // No filter was stored, so the action falls back to one that passes everything, already
        // tied to the chunk type its kind works on.
        EXPECT_TRUE(imp->FilteringOptions.IsPassAllFilter());
        EXPECT_EQ(imp->FilteringOptions.GetChunkTypeId(), Dravik_GetFlightProfileChunkTypeId());
    }
    // Both forms are written.
    KV_RegistryFolder folder;
    Dravik_SetCaseModifierAction(&folder, "A",
                                 Scaling(Action::TypeId_ScaleFlightProfileOperations, 0.5, 1, 2), &Current);
    // The factor 2 is written as 200 percent. The fallback 0 differs from both expected numbers,
    // so a key that was not written fails the check.
    EXPECT_EQ(KV_GetDouble(folder.GetFolder("A"), "ScalingPercent_Night", 0), 200);
    EXPECT_EQ(KV_GetDouble(folder.GetFolder("A"), "ScalingFactor_Day", 0), 0.5);
}

// A filter stored for another chunk type (or for none) reached the filtering's assertion when the
// scenario ran: the action refuses it as it is read, naming the field and the value.
TEST_F(CaseModifierTest, AFilterOfAnotherChunkTypeIsRefusedOnLoad) {
    // An id made up for the test, to stand for a chunk type the program does not have.
    const KV_UID unknown(0x1234, 0x5678, 0x9abc, 0xdef0);
    const struct {
        Action::TypeIdType Kind;
        // When false, the ChunkType key is left out entirely. The refusal then quotes the text of
        // a default KV_UID, which is why that row has one as its Stored value.
        bool StoreType;
        KV_UID Stored;
    } cases[] = {
        {Action::TypeId_ScaleFlightProfileOperations, true, unknown},
        {Action::TypeId_ScaleStaticProfileOperations, true, Dravik_GetFlightProfileChunkTypeId()},
        {Action::TypeId_DeleteRunways, true, Dravik_GetVTOLPadChunkTypeId()},
        {Action::TypeId_DeleteFlightTracks, false, KV_UID()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Kind));
        KV_RegistryFolder folder;
        KV_RegistryFolder *element = folder.GetFolder("A");
        KV_SetInt32(element, "TypeId", c.Kind);
        KV_RegistryFolder *filter = element->GetFolder("FilteringOptions");
        // The filter folder needs some content besides the type, so that it is read as a stored
        // filter in the row without a ChunkType too.
        KV_SetInt32(filter, "FilterMethod", Dravik_FilteringOptions::FilterMethod_PassMatching);
        if (c.StoreType)
            KV_SetUID(filter, "ChunkType", c.Stored);
        try {
            Dravik_GetCaseModifierAction(&folder, "A", Action(), &Current);
            // Reached when the load does not throw; without it an accepted filter would pass the
            // test unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), "Damaged Dravik case");
            const std::string text = Text(e.GetDescription());
            // The field is named by its path within the action, and the value by its text form, so
            // the message points at the exact entry in the file.
            EXPECT_NE(text.find("The field \"FilteringOptions/ChunkType\" holds the value " +
                                Text(c.Stored.GetTextRepresentation()) + ", which it cannot take"),
                      std::string::npos)
                << text;
        }
    }
    // A filter of the action's own type loads.
    KV_RegistryFolder folder;
    KV_RegistryFolder *element = folder.GetFolder("A");
    KV_SetInt32(element, "TypeId", Action::TypeId_DeleteFlightProfiles);
    // Written by the program's own function, so the accepted form is the one real files hold. The
    // description then shows that type, key and pattern all came back.
    Dravik_SetFilteringOptions(element, "FilteringOptions",
                               NameFilter(Dravik_GetFlightProfileChunkTypeId(), "DEL*"), &Current);
    const Action loaded = Dravik_GetCaseModifierAction(&folder, "A", Action(), &Current);
    EXPECT_EQ(Text(loaded.GetDescription()),
              "Delete all flight profiles where Flight Profile Name matches DEL*");
}

TEST_F(CaseModifierTest, EditingACopyLeavesTheStoredActionAlone) {
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(Current);
    scenario->SetCaseModifier(ModifierOf({Scaling(Action::TypeId_ScaleFlightProfileOperations, 2, 2, 2)}));
    const KV_UID before = scenario->GetFullChecksum();
    // Copying an action copies a handle: as the next check shows, both still point to the same
    // implementation.
    Action copy = scenario->GetCaseModifier().GetActions()[0];
    EXPECT_EQ(copy.ROAccessImp(), scenario->GetCaseModifier().GetActions()[0].ROAccessImp());
    // Asking for write access separates the copy first, so the 7 lands in a new implementation
    // while the scenario's action keeps its 2.
    Edit<Dravik_CaseModifierActionImp_ScaleItemOperations>(copy)->DayFactor = 7;
    EXPECT_NE(copy.ROAccessImp(), scenario->GetCaseModifier().GetActions()[0].ROAccessImp());
    EXPECT_EQ(Text(scenario->GetCaseModifier().GetActions()[0].GetDescription()),
              "Multiply all ops by 2 for all flight profiles");
    // The checksum covers the stored form as well, beyond the description compared above.
    EXPECT_EQ(scenario->GetFullChecksum(), before);
    copy = copy; // assigning a handle to itself keeps it
    // The evening factor of 2 is not named, because a fresh case has two daily periods.
    EXPECT_EQ(Text(copy.GetDescription()),
              "Multiply day ops by 7 and night ops by 2 for all flight profiles");
}

// A kind outside the list of changes is a damaged file: skipping it would run another scenario.
// The refusal names the change by its place, and no assertion fails on the way.
TEST_F(CaseModifierTest, AKindOutsideTheListIsRefusedUnderTheFatalAssertionAction) {
    // While this object lives a failed assertion ends the program, so finishing the test shows
    // that the refusal came as an exception and not by way of an assertion.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    for (const int32_t kind : {-1, 23, 40, 99, 2147483647}) {
        SCOPED_TRACE(kind);
        KV_RegistryFolder folder;
        KV_RegistryFolder *modifier = folder.GetFolder("CaseModifier");
        KV_RegistryItemSequence *actions = KV_GetClearedSequence(modifier, "Actions");
        // A valid kind goes in first. The bad one is therefore the second item, and since places
        // are counted from 1 the key below must read Actions/2.
        for (const int32_t stored : {int32_t(Action::TypeId_DeleteArcs), kind}) {
            // An item is built in a folder of its own under KV_SequenceItemKey and then moved to
            // the end of the sequence, so a new scratch folder is needed for every item.
            KV_RegistryFolder scratch;
            KV_RegistryFolder *element = scratch.GetFolder(KV_SequenceItemKey);
            KV_SetInt32(element, "TypeId", stored);
            KV_MoveSequenceItem(scratch, actions);
        }
        try {
            Dravik_GetCaseModifier(&folder, "CaseModifier", Dravik_CaseModifier(), &Current);
            ADD_FAILURE() << "the change was read";
        } catch (const Dravik_DamagedFieldException &e) {
            // The exception carries the path from the folder that was read down to the field,
            // which tells the user which change is damaged.
            EXPECT_EQ(Text(e.Key), "CaseModifier/Actions/2/TypeId");
            EXPECT_EQ(Text(e.Value), Text(KV_ToString(kind)));
        }
    }
}

namespace {
// A sequence of one action under "CaseModifier/Actions" holding the keys, read back as a modifier.
Dravik_CaseModifier LoadOneAction(Action::TypeIdType kind,
                                  const std::vector<std::pair<const char *, double>> &keys,
                                  Dravik_Case &aCase) {
    // Builds the stored form by hand and reads it through the normal loader, so that values no
    // dialog would accept can be tried. Keys that are not given take the loader's defaults.
    KV_RegistryFolder folder;
    KV_RegistryItemSequence *actions = KV_GetClearedSequence(folder.GetFolder("CaseModifier"), "Actions");
    KV_RegistryFolder scratch;
    KV_RegistryFolder *element = scratch.GetFolder(KV_SequenceItemKey);
    KV_SetInt32(element, "TypeId", kind);
    for (const auto &[key, value] : keys)
        KV_SetDouble(element, key, value);
    KV_MoveSequenceItem(scratch, actions);
    return Dravik_GetCaseModifier(&folder, "CaseModifier", Dravik_CaseModifier(), &aCase);
}

// The keys and values of the numbers of the modifier's actions beyond their dialog's limits.
std::vector<std::pair<std::string, double>> ActionValuesOutsideLimits(const Dravik_CaseModifier &modifier) {
    std::vector<std::pair<std::string, double>> found;
    // The callback holds a reference to the list above, so it must not outlive this function; the
    // finder is used within the loop and dropped.
    const Dravik_PageLimitsFinder::Found note = [&](const Dravik_FieldOutsideLimits &f) {
        found.push_back({Text(f.Key), f.Value});
    };
    // The place in the key is i + 1, counted from 1 as in the loader's own refusals, so both kinds
    // of message name a change alike.
    for (int32_t i = 0; i < modifier.GetActions().GetLength(); ++i)
        modifier.GetActions()[i].ROAccessImp()->FindValuesOutsideLimits(
            "CaseModifier/Actions/" + KV_ToString(i + 1), Dravik_PageLimitsFinder(note));
    return found;
}

// Each message as its category and text.
std::vector<std::string> MessageTexts(const Dravik_MessageSetGenerator &generator) {
    std::vector<std::string> texts;
    // Kept in a local for as long as the iterator walks over it.
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back(std::to_string(it.Value().Category) + " " + Text(it.Value().Description));
    return texts;
}
} // namespace

// A factor of -1 was taken, and the scaled operations vanished from the results with no word; the
// weather a scenario sets was read without the limits of its dialog. Each is read as stored and
// handed to the case check by the change's place (a percentage of an older file as the factor it
// gives); the factors at their dialog's limits are not.
TEST_F(CaseModifierTest, AStoredFactorOrWeatherBeyondItsDialogOpensAndIsFoundForTheCheck) {
    const auto scaleFlights = Action::TypeId_ScaleFlightProfileOperations;
    const auto weather = Action::TypeId_ChangeWeather;
    const struct {
        Action::TypeIdType Kind;
        const char *Key;
        double Value;
        // The key expected from the finder. It differs from the stored key for percentages, which
        // are reported as the factor they give: -100 becomes -1, and 2e10 becomes 2e8.
        const char *Found;
        double FoundValue;
    } beyond[] = {
        {scaleFlights, "ScalingFactor_Day", -1, "ScalingFactor_Day", -1},
        {scaleFlights, "ScalingFactor_Night", 100000001, "ScalingFactor_Night", 100000001},
        {Action::TypeId_ScaleStaticProfileOperations, "ScalingPercent_Evening", -100, "ScalingFactor_Evening",
         -1},
        {Action::TypeId_ScaleTrainingProfileOperations, "ScalingPercent_Day", 2e10, "ScalingFactor_Day", 2e8},
        {weather, "Temperature", 500, "Temperature", 500},
        {weather, "Humidity", -50, "Humidity", -50},
        {weather, "Pressure", 0, "Pressure", 0},
    };
    for (const auto &c : beyond) {
        SCOPED_TRACE(c.Key);
        std::vector<std::pair<const char *, double>> keys{{c.Key, c.Value}};
        // The factors are read from the percentages only when no factor is stored.
        if (std::string(c.Key).find("Factor_") != std::string::npos &&
            std::string(c.Key) != "ScalingFactor_Day")
            keys.push_back({"ScalingFactor_Day", 1});
        const Dravik_CaseModifier modifier = LoadOneAction(c.Kind, keys, Current);
        // Exactly one entry is expected, so the values left at their defaults must all lie within
        // their limits.
        const std::vector<std::pair<std::string, double>> expected{
            {"CaseModifier/Actions/1/" + std::string(c.Found), c.FoundValue}};
        EXPECT_EQ(ActionValuesOutsideLimits(modifier), expected);
    }
    // The limits themselves are allowed: 0 and 1e8 pass, while the table above has 100000001, one
    // more than the upper limit, reported.
    EXPECT_TRUE(
        ActionValuesOutsideLimits(
            LoadOneAction(scaleFlights, {{"ScalingFactor_Day", 0}, {"ScalingFactor_Night", 1e8}}, Current))
            .empty());
    EXPECT_TRUE(
        ActionValuesOutsideLimits(
            LoadOneAction(weather, {{"Temperature", -72}, {"Humidity", 100}, {"Pressure", 1500}}, Current))
            .empty());
}

// A scenario that scales operations to 0 computed 0 dB where they flew, with no word: the case check
// says which operations of which scenario make no noise. A period left out alone (the example
// case's day scenario), or factors above 0, say nothing.
TEST_F(CaseModifierTest, AScenarioScalingOperationsToZeroIsNamedByTheCaseCheck) {
    const struct {
        double Day, Evening, Night;
        // The messages wanted, word for word, with the category number in front. An empty list
        // demands that the check stays silent.
        std::vector<std::string> Expected;
    } cases[] = {
        // The evening counts take no part with two daily periods.
        {0,
         1,
         0,
         {"1 The scenario Quiet multiplies every operation of flight profiles by 0, so that they make no "
          "noise in its results."}},
        {1, 0, 0, {}},
        {0, 0, 0.5, {}},
        {0.001, 1, 2, {}},
    };
    for (const auto &c : cases) {
        // A case of its own, not the current one. Being fresh it has two daily periods, which is
        // why the evening factor of 1 in the first row does not hold back the message.
        Dravik_Case aCase;
        Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(KV_UID(9, 0, 0, 0), aCase);
        scenario->SetInstanceName("Quiet");
        scenario->SetCaseModifier(
            ModifierOf({Scaling(Action::TypeId_ScaleFlightProfileOperations, c.Day, c.Evening, c.Night)}));
        Dravik_MessageSetGenerator generator("Check", "Check");
        // The scenario's check is called directly, so messages of other chunks cannot mix with the
        // ones compared.
        scenario->CheckCase(generator);
        EXPECT_EQ(MessageTexts(generator), c.Expected);
    }
}
