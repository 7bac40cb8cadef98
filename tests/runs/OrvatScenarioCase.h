#pragma once
// A case of two scenarios, A and B, whose operations the outside model Orvat computes, and a
// stand-in of Orvat in a suite tree that fails in scenario A as the test asks; with the helpers
// that read a run's messages back.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_RunSteps.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvat_case {
namespace fs = std::filesystem;
using namespace run_test;

inline const char *const OrvatAircraft = "FW-35 ORVAT";

inline std::vector<std::string> Texts(const Dravik_MessageSet &set, Dravik_MessageCategoryType category) {
    std::vector<std::string> texts;
    for (const Dravik_Message &m : Messages(set))
        if (m.Category == category)
            texts.push_back(Str(m.Description));
    return texts;
}

inline std::vector<std::string> Texts(const Dravik_MessageSetGenerator &generator,
                                      Dravik_MessageCategoryType category) {
    return Texts(generator.GetMessageSet(), category);
}

// The stand-in of Orvat: complete results in every scenario but A, where "mode" in its folder
// chooses the failure: "nolog" ends without a log, "error" writes a log that reports an error.
// The aircraft lists of the outside models come along from the built tree; they are read on first
// use, which may fall into this tree.
inline void InstallOrvat(const fs::path &folder) {
    const fs::path root = folder.parent_path().parent_path();
    for (const char *model : {"orvat", "kaldo"})
        fs::copy(fs::path(SONDREL_SUITE_DIR) / model, root / model,
                 fs::copy_options::recursive | fs::copy_options::skip_existing);
    fs::create_directories(folder);
    WriteFileBytes(folder / "orvat",
                   "#!/bin/sh\n"
                   "mode=ok\n"
                   "grep -q ' - A - Orvat' tempdrvk.run && mode=$(cat mode 2>/dev/null)\n"
                   "[ \"$mode\" = nolog ] && exit 0\n"
                   "[ \"$mode\" = error ] && echo 'ERROR 12 in the operations' > tempdrvk.txt\n"
                   "printf 'Orvat\\nStop Date: 12/29/2026\\nStop Time: 01:00:00\\n' >> tempdrvk.txt\n"
                   "echo \"$(pwd)\" >> runs.txt\n"
                   "exit 0\n");
    fs::permissions(folder / "orvat", fs::perms::owner_all);
}

inline Dravik_Chunk_Scenario *Scenario(Dravik_Chunk_Scenario *scenario, const char *name) {
    scenario->SetInstanceName(name);
    scenario->SetFileIdName(name);
    return scenario;
}

// A case of Orvat operations only, with the scenarios A and B, computing neither grid nor points
// of interest, and with the grid steps skipped: what is left are the Orvat steps.
inline Dravik_Case &MakeOrvatCase(Dravik_Chunk_Run::ErrorResponseType response) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetCaseName("Two scenarios");
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Departure, "D09", {Dravik_PathSegment(5000.0, 0.0)});
    Dravik_Chunk_FlightProfile *profile =
        AddProfile(aCase, OrvatAircraft, {Point({0, 0, 160}), Point({5000, 1000, 250})}, track);
    profile->SetInstanceName("DEP35");
    profile->SetNumOperations_Day(4);
    profile->SetRunupDuration(20);
    Scenario(Dravik_GetScenarios(aCase).Value(), "A");
    Scenario(Dravik_AddScenario(aCase), "B");
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetGrid_Compute(false);
    run->SetPointOfInterest_Compute(false);
    run->SetErrorResponse(response);
    run->SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
    run->SetManualStepsToSkip(Dravik_RunStepTypeToId(Dravik_RunStep_CreateGrid) |
                              Dravik_RunStepTypeToId(Dravik_RunStep_ExportContours));
    return aCase;
}

} // namespace orvat_case
