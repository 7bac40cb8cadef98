// The route model's chain on the built programs, in a suite tree of the test's own: the editor's
// flight deck of the airspace profiles goes through Zephal10R, its noise-data deck and the editor's
// INS file make the INX file, and Rivvel reads that INX file to the end of its report.

#include "DravikRunTestSupport.h"

#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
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
#include <map>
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
    // The yearly operations, and the operations of one of the 21.5 flying days of each month that
    // the rows list, as the airfield model's rows list an average day's.
    struct Counts {
        const char *profile, *written; // the profile's name in the case and in the model's report
        double day, evening, night;
        double dailyDay, dailyEvening, dailyNight;
    };
    const Counts counts[] = {{"MOAP", "MOAP", 516, 25.8, 64.5, 2, 0.1, 0.25},
                             {"MTRP", "MTRP", 38.7, 6.45, 1.29, 0.15, 0.025, 0.005}};
    Dravik_GetSite(aCase)->SetAverageFlyingDaysPerMonth(21.5);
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
            EXPECT_DOUBLE_EQ(e.NumDaytimeEvents, own->dailyDay) << own->written;
            EXPECT_DOUBLE_EQ(e.NumEveningEvents, own->dailyEvening) << own->written;
            EXPECT_DOUBLE_EQ(e.NumNighttimeEvents, own->dailyNight) << own->written;
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"MOAP", "MTRP"}));
}

// The SEL column of a route's event in the points file is the exposure of one pass: under every
// metric that weighs the exposures by the counts (their months' flying days, the periods' weights),
// the event's level less that weight, which is the level the same route gives under the A-weighted
// SEL metric, where each pass counts once. Both levels come from logs that print a tenth, so they
// agree within one. An operating area's event has none: the model spreads its sorties over the
// area and their time in it, and calls SEL invalid there.
TEST(RouteChain, ARouteEventsSelIsTheExposureOfOnePass) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = MakeAirfieldCase();
    AddAirspaceOperations(aCase);
    for (const char *name : {"MOAP", "MTRP"}) {
        Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(name, aCase);
        ASSERT_NE(profile, nullptr) << name;
        profile->SetNumOperations_Day(900);
        profile->SetNumOperations_Evening(300);
        profile->SetNumOperations_Night(120);
    }
    Dravik_GetSite(aCase)->SetAverageFlyingDaysPerMonth(20);
    // Levels at the points below the default cut-off would read "< 35.0".
    Dravik_GetRun(aCase)->SetRivvelNoiseCalculationCutoff(35);
    // A point under the route's first leg, beside the case's own points far off it.
    Dravik_Chunk_PointOfInterest *under = Dravik_AddPointOfInterest(aCase);
    under->SetInstanceName("UNDER");
    under->SetLocation(KV_Point<double>(-90.1, 39.905));
    under->SetHeight(1.2);
    Dravik_GetRun(aCase)->SetGrid_Compute(true);
    Dravik_GetRun(aCase)->SetPointOfInterest_Compute(true);
    struct Event {
        double Level = 0, Sel = 0;
    };
    struct Run {
        std::string SelName;
        std::map<std::string, Event> Route, Area; // by point
    };
    const auto run = [&aCase](TESSAM_NoiseMetricType metric) {
        Dravik_GetRun(aCase)->SetNoiseMetric(metric);
        const KV_FileName inx = MakeAirspaceINX(aCase);
        const KV_FileName grid = Dravik_GetFilename_Rivvel_Grid(""),
                          poi = Dravik_GetFilename_Rivvel_PointsOfInterest(""),
                          log = Dravik_GetFilename_Rivvel_Log("");
        Dravik_MessageSetGenerator messages;
        Dravik_RunRivvel(aCase, messages, inx, grid, poi, log);
        const TESSAM_PointOfInterestDataset written = TESSAM_ReadPointOfInterestDataset(poi);
        Run result;
        result.SelName = Str(written.GetFlightEventsExtraColumn1ValueName());
        for (auto it = written.GetPoints().GetIterator(); it.IsValid(); it.Increment()) {
            const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events = it.Value().GetFlightEvents();
            for (int32_t i = 0; i < events.GetLength(); ++i) {
                const Event event{events[i].PrimaryMetricValue, events[i].ExtraColumn1Value};
                (Str(events[i].TrackID) == "MTR1" ? result.Route : result.Area)[Str(it.Value().GetID())] =
                    event;
            }
        }
        return result;
    };
    const Run passes = run(TESSAM_NoiseMetric_SELALL);
    EXPECT_EQ(passes.SelName, "SEL");
    // One pass at the point under the route (a C-130 at 150 to 600 ft), and its levels under the
    // weighing metrics: 900 day, 300 evening and 120 night passes a year over 20 flying days a month
    // weigh 10 log10(200 / 1728000) = -39.4 dB in DNL, -38.4 dB in CNEL, -42.0 dB in Leq.
    ASSERT_EQ(passes.Route.count("UNDER"), 1u);
    EXPECT_NEAR(passes.Route.at("UNDER").Level, 80.6, 0.05);
    const struct {
        TESSAM_NoiseMetricType Metric;
        double LevelUnder;
    } weighing[] = {
        {TESSAM_NoiseMetric_DNL, 41.2}, {TESSAM_NoiseMetric_CNEL, 42.2}, {TESSAM_NoiseMetric_LEQ24, 38.6}};
    for (const auto &w : weighing) {
        SCOPED_TRACE(Str(TESSAM_GetNoiseMetricRunFileCode(w.Metric, 0, 0)));
        const Run weighed = run(w.Metric);
        EXPECT_EQ(weighed.SelName, "SEL");
        ASSERT_EQ(weighed.Route.size(), passes.Route.size());
        EXPECT_NEAR(weighed.Route.at("UNDER").Level, w.LevelUnder, 0.05);
        EXPECT_NEAR(weighed.Route.at("UNDER").Sel, 80.6, 0.05);
        for (const auto &[point, event] : weighed.Route) {
            // A level below the log's floor reads 0 and gives no exposure.
            if (event.Level == 0) {
                EXPECT_EQ(event.Sel, 0) << point;
                continue;
            }
            EXPECT_NEAR(event.Sel, passes.Route.at(point).Level, 0.1) << point;
        }
        EXPECT_FALSE(weighed.Area.empty());
        for (const auto &[point, event] : weighed.Area)
            EXPECT_EQ(event.Sel, 0) << point;
    }
}

} // namespace
