/*
 * Each instance rebuilds the process's one current case: the constructor copies a fresh case over
 * it, names its file in the scratch folder and fills it through Track and Profile. Tests then
 * change it with SetPeriods and StoreOptions and read the operations back with Counts. All of
 * these work on the same case that the program's own code sees as current, so two instances alive
 * at once would share it.
 */
#pragma once
// The case the flight-operations spreadsheet tests share: two aircraft on three kinds of track,
// two kinds under the first aircraft; names with an accented letter, an ampersand and quotes; a
// profile without operations; a runway; and a group that applies to flight profiles. The case
// file lies in a scratch folder of its own, so the default workbook does too.

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "DravikSpreadsheetTestSupport.h"

#include "KV_Map.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <array>
#include <functional>
#include <map>
#include <string>

class FlightSpreadsheetCase {
public:
    FlightSpreadsheetCase() {
        Dravik_Case fresh;
        Current.Copy(fresh);
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            KV_FileName(sondrel_test::ProgramPath(Scratch.Path() / "Base.dvk").c_str()));
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(Current);
        runway->SetInstanceName("RW 09");
        Dravik_Chunk_FlightTrack *departure = Track("D1", Dravik_FlightTrackType_Departure);
        // Only the departure gets the runway; the arrival and the closed pattern are left without
        // one set here.
        departure->SetRunwayOrPad(runway->GetInstanceId());
        Dravik_Chunk_FlightTrack *arrival = Track("A1", Dravik_FlightTrackType_Arrival);
        Dravik_Chunk_FlightTrack *pattern = Track("C1", Dravik_FlightTrackType_ClosedPattern);

        // The group and its items have fixed ids, so they are the same in each run.
        Squadron = Dravik_AddGroup(KV_UID(KV_String("0000-0000-0000-0000-0000-0000-0000-0a01")), Current);
        Squadron->SetInstanceName("Squadron");
        KV_Array<Dravik_GroupItem> items;
        items.SetLength(2, Dravik_GroupItem());
        items[0].SetName("VF-1");
        items[0].SetId(KV_UID(KV_String("0000-0000-0000-0000-0000-0000-0000-0a02")));
        items[1].SetName("VF-2");
        items[1].SetId(KV_UID(KV_String("0000-0000-0000-0000-0000-0000-0000-0a03")));
        Squadron->SetItems(items);
        KV_Set<KV_UID> applies;
        applies.Add(Dravik_GetFlightProfileChunkTypeId());
        Squadron->SetApplicableChunkTypes(applies);

        // The accented letter is the single byte E9, not UTF-8, and the space after it ends the
        // hex escape. The profiles are added out of alphabetical order.
        Profile("Caf\xE9 & \"Co\"", "F-16C", "F110", departure, {3, 0.5, 1});
        Profile("Zero", "F-16C", "F110", departure, {0, 0, 0});
        Dravik_Chunk_FlightProfile *alpha = Profile("Alpha", "F-16C", "F110", arrival, {12, 2, 4.25});
        KV_Map<KV_UID, KV_UID> choice;
        // Alpha alone has a group choice: it maps the group's id to the id of the second item,
        // VF-2.
        choice.AddOrUpdate(Squadron->GetInstanceId(), items[1].GetId());
        alpha->SetGroupSettings(choice);
        // A third has no finite decimal form, so this count shows how a value is rounded on its
        // way through text.
        Profile("Bravo", "A-10A", "TF34", pattern, {1.0 / 3.0, 0, 2});
    }

    Dravik_Chunk_FlightTrack *Track(const char *name, Dravik_FlightTrackTypeType type) {
        Dravik_Chunk_FlightTrack *t = Dravik_AddFlightTrack(Current);
        t->SetInstanceName(name);
        t->SetFlightTrackType(type);
        return t;
    }

    // The counts are day, evening and night, in that order. A null track leaves the profile's
    // track as the new chunk has it.
    Dravik_Chunk_FlightProfile *Profile(const char *name, const char *aircraft, const char *engine,
                                        const Dravik_Chunk_FlightTrack *track, std::array<double, 3> counts) {
        Dravik_Chunk_FlightProfile *p = Dravik_AddFlightProfile(Current);
        p->SetInstanceName(name);
        p->SetLongName(KV_String(name) + " long");
        p->SetAircraft(aircraft);
        p->SetEngine(engine);
        if (track)
            p->SetFlightTrack(track->GetInstanceId());
        p->SetNumOperations_Day(counts[0]);
        p->SetNumOperations_Evening(counts[1]);
        p->SetNumOperations_Night(counts[2]);
        return p;
    }

    // Exactly 3 gives three periods; any other number gives two.
    void SetPeriods(int periods) {
        Dravik_GetSite(Current)->SetNumDailyPeriods(periods == 3 ? Dravik_Chunk_Site::NumDailyPeriods_3
                                                                 : Dravik_Chunk_Site::NumDailyPeriods_2);
    }

    // Replaces stored keys of an options chunk, as a case file holding them would.
    void StoreOptions(const KV_UID &optionsId, const std::function<void(KV_RegistryFolder *)> &edit) {
        // The chunk is saved, edited and loaded back, so keys the edit leaves alone return with
        // their present values. The id must be that of a chunk in the case.
        Dravik_Chunk &options = *Current.GetChunkByInstanceId(optionsId);
        KV_RegistryFolder folder;
        options.SaveToFolder(&folder);
        edit(&folder);
        options.LoadFromFolder(&folder);
    }

    // Profile name to day, evening, night.
    std::map<std::string, std::array<double, 3>> Counts() {
        // Keys are the names' raw bytes in sorted order, and a repeated name keeps only the last
        // profile's counts. After construction "Alpha" gives {12, 2, 4.25}.
        std::map<std::string, std::array<double, 3>> counts;
        for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
            counts[it.Value()->GetInstanceName().GetCharPtr()] = {it.Value()->GetNumOperations_Day(),
                                                                  it.Value()->GetNumOperations_Evening(),
                                                                  it.Value()->GetNumOperations_Night()};
        return counts;
    }

    // Members are initialised before the constructor's body runs, so the folder and the case are
    // ready when it names the file.
    SpreadsheetScratchFolder Scratch;
    Dravik_Case &Current = *Dravik_GetCurrentCase();
    Dravik_Chunk_Group *Squadron = nullptr;
};
