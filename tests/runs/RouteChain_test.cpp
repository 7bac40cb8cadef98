// The route model's chain on the built programs, in a suite tree of the test's own: the editor's
// flight deck of the airspace profiles goes through Zephal10R, its noise-data deck and the editor's
// INS file make the INX file, and Rivvel reads that INX file to the end of its report.

#include "DravikRunTestSupport.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_CreateINSFile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunNoiseModels.h"
#include "Dravik_RunUtils.h"
#include "Dravik_RunZephals.h"
#include "Dravik_ZephalRecords.h"
#include "TESSAM_PointOfInterestFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

std::vector<std::string> NonEmptyLines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \r") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// The airspace case on the programs: the grid Rivvel needs, the flight deck through Zephal10R and
// the INX file; answers the INX file's name.
KV_FileName MakeAirspaceINX(Dravik_Case &aCase) {
    // Rivvel stops when its grid does not cover every operating area.
    Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    grid->SetCenterLocation(KV_Point<double>(0, 0));
    grid->SetSpacing(KV_Point<double>(1000, 1000));
    grid->SetNumPoints(KV_Point<int32_t>(61, 61));

    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
    const KV_FileName i10 = Dravik_GetFilename_Rivvel_Zephal10_Input(""),
                      o10 = Dravik_GetFilename_Rivvel_Zephal10_Output(""),
                      l10 = Dravik_GetFilename_Rivvel_Zephal10_Log("");
    Dravik_CreateZephal10InputFile(requests, Dravik_GetWeather(aCase), i10);
    Dravik_MessageSetGenerator messages;
    Dravik_RunZephal10(Dravik_NoisefileFlavor_Rivvel, i10, o10, l10, messages);

    const KV_FileName ins = Dravik_GetFilename_Rivvel_INS(""), inx = Dravik_GetFilename_Rivvel_INX("");
    Dravik_CreateINSFile(ins, aCase, requests, messages);
    Dravik_CreateINXFile(ins, o10, inx);
    EXPECT_FALSE(messages.ContainsErrorsOrWarnings());
    return inx;
}

TEST(RouteChain, RivvelReadsTheEditorsINXFileToTheEndOfItsReport) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    AddAirspaceOperations(aCase);
    const KV_FileName inx = MakeAirspaceINX(aCase);

    fs::copy_file(Path(inx), tree.Rivvel() / "tempdrvk.inx", fs::copy_options::overwrite_existing);
    const int32_t status = Dravik_RunModelProgram(Dravik_GetRivvelDirectory(), Dravik_GetRivvelProgramName(),
                                                  {"tempdrvk.inx"}, false)
                               .ExitCode;
    const std::string log = ReadFileBytes(tree.Rivvel() / "tempdrvk.txt");
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
    // The names are read from their column: nothing of the key text or its blanks comes with them.
    EXPECT_NE(log.find("     Case Name:Airspace Study "), std::string::npos) << log;
    EXPECT_NE(log.find("     Site Name:Test Range "), std::string::npos) << log;
    const std::vector<std::string> lines = NonEmptyLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find("Stop Time"), std::string::npos) << log;
    EXPECT_NE(lines.back().find("Total Running Time"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(tree.Rivvel() / "tempdrvk.grd"));
}

TEST(RouteChain, EveryEventOfThePointsFileCountsItsProfilesOperations) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    AddAirspaceOperations(aCase);
    struct Counts {
        const char *profile, *written; // the profile's name in the case and in the model's report
        double day, evening, night;
    };
    const Counts counts[] = {{"MOAP", "MOAP", 200, 10, 20}, {"MTRP", "MTRP", 3, 1.5, 0.25}};
    for (const Counts &c : counts) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(c.profile, aCase);
        ASSERT_NE(profile, nullptr) << c.profile;
        profile->SetNumOperations_Day(c.day);
        profile->SetNumOperations_Evening(c.evening);
        profile->SetNumOperations_Night(c.night);
    }
    // Small letters in a name: the model writes it in capitals.
    Dravik_GetTrainingProfile("MTRP", aCase)->SetInstanceName("Mtrp");
    Dravik_GetRun(aCase)->SetGrid_Compute(true);
    Dravik_GetRun(aCase)->SetPointOfInterest_Compute(true);
    const KV_FileName inx = MakeAirspaceINX(aCase);

    const KV_FileName grid = Dravik_GetFilename_Rivvel_Grid(""),
                      poi = Dravik_GetFilename_Rivvel_PointsOfInterest(""),
                      log = Dravik_GetFilename_Rivvel_Log("");
    Dravik_MessageSetGenerator messages;
    Dravik_RunRivvel(aCase, messages, inx, grid, poi, log);
    const TESSAM_PointOfInterestDataset written = TESSAM_ReadPointOfInterestDataset(poi);
    std::set<std::string> seen;
    for (auto it = written.GetPoints().GetIterator(); it.IsValid(); it.Increment()) {
        const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events = it.Value().GetFlightEvents();
        for (int32_t i = 0; i < events.GetLength(); ++i) {
            const TESSAM_PointOfInterest_FlightEvent &e = events[i];
            const Counts *own = nullptr;
            for (const Counts &c : counts)
                if (Str(e.ProfileID) == c.written)
                    own = &c;
            ASSERT_NE(own, nullptr) << Str(e.ProfileID);
            seen.insert(own->written);
            EXPECT_DOUBLE_EQ(e.NumDaytimeEvents, own->day) << own->written;
            EXPECT_DOUBLE_EQ(e.NumEveningEvents, own->evening) << own->written;
            EXPECT_DOUBLE_EQ(e.NumNighttimeEvents, own->night) << own->written;
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"MOAP", "MTRP"}));
}

} // namespace
