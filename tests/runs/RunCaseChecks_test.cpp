// Cases that runcase refuses before any model runs, warns of, or runs although they lack a part:
// an airfield case (the runs tests' small airfield, moved to a site of the test's choosing, Tessam
// alone) saved into a suite tree of the test's own and run by the built runcase as a user would;
// and the example case whose route model stops on its own.

#include "AirfieldCaseFile.h"
#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "RunCaseProgram.h"

#include "Dravik_CaseModifier.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_RequiredChunks.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

void WriteContoursInUTMZone(Dravik_Case &aCase, int32_t zone) {
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    KVGIS_CoordinateSystemOptions_UTM utm;
    utm.SetZone(zone);
    utm.SetZoneFixed(true);
    token.SetOptions_UTM(utm);
    Dravik_GetContours(aCase)->SetContourCoordinateSystem(token);
}

// A case without points of interest runs whole: the models write no point report for it, so there
// is none to combine, and the grid and contours are written.
TEST(RunCaseChecks, ACaseWithoutPointsOfInterestRunsToItsGridAndContours) {
    const AirfieldCaseFile field;
    std::vector<KV_UID> points;
    for (auto it = Dravik_GetPointsOfInterest(field.Case()); it.IsValid(); it.Increment())
        points.push_back(it.Value()->GetInstanceId());
    for (const KV_UID &id : points)
        field.Case().DeleteChunk(id);
    ASSERT_TRUE(Dravik_GetRun(field.Case())->GetPointOfInterest_Compute());
    const Outcome outcome = field.Run();
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_EQ(outcome.Errors, "");
    for (const char *tail :
         {" - Tessam.grd", ".grd", " - Contours.shp", " - Contours.dbf", " - Contours.prj"})
        EXPECT_TRUE(fs::exists(field.File("Baseline", tail))) << tail;
    EXPECT_FALSE(fs::exists(field.File("Baseline", ".poi")));
}

// A fixed UTM zone for the contours, for a grid at the site: refused before any model runs when
// the grid lies beyond the zone's reach of its central meridian (naming the zone and the grid's),
// a warning when the zone holds the grid but lies beyond the neighbours of the grid's zone, and a
// plain run in a neighbouring zone.
TEST(RunCaseChecks, AFixedUTMZoneForTheContoursMustHoldTheGrid) {
    const struct {
        const char *What;
        KV_Point<double> Site;
        int32_t Zone;
        int ExitCode;
        const char *Said; // in the run's messages; none: no word of the zone
    } cases[] = {
        {"107 degrees away",
         {10, 45},
         50,
         1,
         "The contours are to be written in UTM zone 50, but the grid lies in UTM zone 32"},
        {"the western neighbour", {10, 45}, 31, 0, nullptr},
        {"the eastern neighbour", {10, 45}, 33, 0, nullptr},
        {"two zones away, within reach",
         {11.5, 45},
         34,
         0,
         "The contours are written in UTM zone 34, 2 zones from UTM zone 32 where the grid lies."},
        {"two zones away, beyond reach",
         {10, 45},
         30,
         1,
         "The contours are to be written in UTM zone 30, but the grid lies in UTM zone 32"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const AirfieldCaseFile field(c.Site);
        WriteContoursInUTMZone(field.Case(), c.Zone);
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, c.ExitCode) << outcome.Errors;
        if (c.Said) {
            EXPECT_TRUE(Holds(outcome.Output, c.Said)) << outcome.Output;
        } else {
            EXPECT_FALSE(Holds(outcome.Output, "UTM zone")) << outcome.Output;
        }
        // A refused case runs no model; the others are written in the zone chosen.
        EXPECT_EQ(fs::exists(field.File("Baseline", " - Tessam.ops")), c.ExitCode == 0);
        if (c.ExitCode == 0) {
            EXPECT_TRUE(Holds(ReadFileBytes(field.File("Baseline", " - Contours.prj")),
                              "UTM zone " + std::to_string(c.Zone)));
        }
    }
}

// A runway whose ends lie at the same point has no heading: the case check names it and nothing
// runs.
TEST(RunCaseChecks, ARunwayWhoseEndsCoincideIsRefusedByName) {
    const AirfieldCaseFile field;
    Dravik_Chunk_Runway *runway = Dravik_GetRunways(field.Case()).Value();
    runway->SetInstanceName("R00");
    runway->SetLocation_End2(runway->GetLocation_End1());
    const Outcome outcome = field.Run();
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(Holds(outcome.Errors, "The ends of runway R00 lie at the same point")) << outcome.Errors;
    EXPECT_FALSE(fs::exists(field.File("Baseline", " - Tessam.ops")));
}

// A scenario that scales every operation to zero leaves no model anything to compute: it is named
// before any model runs; with "immediately halt the run" nothing runs, otherwise the baseline does.
TEST(RunCaseChecks, AScenarioWithoutOperationsIsNamedBeforeAnyModelRuns) {
    using R = Dravik_Chunk_Run;
    const struct {
        const char *What;
        R::ErrorResponseType Response;
        bool BaselineRuns;
    } cases[] = {{"the run halts", R::ErrorResponse_HaltRun, false},
                 {"other scenarios run", R::ErrorResponse_RunOtherScenarios, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const AirfieldCaseFile field;
        Dravik_GetRun(field.Case())->SetErrorResponse(c.Response);
        Dravik_Chunk_Scenario *quiet = Dravik_AddScenario(field.Case());
        quiet->SetInstanceName("Quiet");
        quiet->SetFileIdName("Quiet");
        KV_Array<Dravik_CaseModifierAction> actions(2);
        int32_t k = 0;
        for (const auto type : {Dravik_CaseModifierAction::TypeId_ScaleFlightProfileOperations,
                                Dravik_CaseModifierAction::TypeId_ScaleStaticProfileOperations}) {
            Dravik_CaseModifierAction action(type);
            auto *scale =
                dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(action.RWAccessImp());
            ASSERT_NE(scale, nullptr);
            scale->DayFactor = scale->EveningFactor = scale->NightFactor = 0;
            actions[k++] = action;
        }
        Dravik_CaseModifier modifier;
        modifier.SetActions(actions);
        quiet->SetCaseModifier(modifier);
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_TRUE(Holds(outcome.Errors, "Scenario \"Quiet\" leaves no operations for any noise model"))
            << outcome.Errors;
        EXPECT_EQ(fs::exists(field.File("Baseline", ".grd")), c.BaselineRuns);
        EXPECT_FALSE(fs::exists(field.File("Quiet", " - Tessam.ops")));
    }
}

// Two scenarios whose file ids differ only in letter case would write one set of files, the later
// run over the earlier one's results; runcase refuses the case naming both ids before any model
// runs. Before, the run ended with exit 0 and only one scenario's results.
TEST(RunCaseChecks, ScenarioFileIdsThatDifferOnlyInLetterCaseAreRefusedNamingBoth) {
    const AirfieldCaseFile field;
    for (const auto &[name, id] : {std::pair<const char *, const char *>{"Double small", "Double"},
                                   std::pair<const char *, const char *>{"Double big", "DOUBLE"}}) {
        Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(field.Case());
        scenario->SetInstanceName(name);
        scenario->SetFileIdName(id);
    }
    const Outcome outcome = field.Run();
    EXPECT_EQ(outcome.ExitCode, 1);
    // The two are named in the order the case holds them.
    const auto named = [&outcome](const char *first, const char *second) {
        return Holds(outcome.Errors, "The following scenarios have the file id names \"" +
                                         std::string(first) + "\" and \"" + second +
                                         "\", which differ only in letter case.");
    };
    EXPECT_TRUE(named("Double", "DOUBLE") || named("DOUBLE", "Double")) << outcome.Errors;
    EXPECT_TRUE(Holds(outcome.Errors, "Go to scenario Double big")) << outcome.Errors;
    EXPECT_TRUE(Holds(outcome.Errors, "Go to scenario Double small")) << outcome.Errors;
    for (const char *scenario : {"Baseline", "Double", "DOUBLE"})
        EXPECT_FALSE(fs::exists(field.File(scenario, " - Tessam.ops"))) << scenario;
}

// The case ran the route and gunnery models once and no longer does: the files their steps wrote
// under the scenario's names go, and the run's messages name them; a file of another name beside
// them (the user's notes, another case's grid, a grid the case reads) stays as it was.
TEST(RunCaseChecks, AnEarlierRunsOutputsOfModelsTheCaseNoLongerRunsAreDeletedAndNamed) {
    const AirfieldCaseFile field;
    const char *const outputs[] = {" - Rivvel.grd", " - Rivvel.poi", " - Rivvel.log",
                                   " - Rivvel.ins", " - Rivvel.inx", " - Brisan.grd"};
    for (const char *tail : outputs)
        WriteFileBytes(field.File("Baseline", tail), "from an earlier run\n");
    const fs::path kept[] = {field.File("Baseline", " - Rivvel notes.txt"),
                             field.Tree.Cases() / "Other - Baseline - Rivvel.grd",
                             field.Tree.Cases() / "Field - Rivvel.grd"};
    for (const fs::path &file : kept)
        WriteFileBytes(file, "the user's\n");
    const Outcome outcome = field.Run();
    EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors;
    EXPECT_TRUE(fs::exists(field.File("Baseline", " - Tessam.grd")));
    EXPECT_TRUE(Holds(outcome.Output, "The following files, which an earlier run of this case wrote for "
                                      "noise models the case no longer runs, were deleted:"))
        << outcome.Output;
    for (const char *tail : outputs) {
        EXPECT_FALSE(fs::exists(field.File("Baseline", tail))) << tail;
        EXPECT_TRUE(Holds(outcome.Output, "Field - Baseline" + std::string(tail))) << tail;
    }
    for (const fs::path &file : kept)
        EXPECT_EQ(ReadFileBytes(file), "the user's\n") << file;

    // Nothing of them is left to name on the next run.
    const Outcome again = field.Run();
    EXPECT_EQ(again.ExitCode, 0) << again.Errors;
    EXPECT_FALSE(Holds(again.Output, "no longer runs")) << again.Output;
}

// The example case whose route model stops on its own after the airfield model has written its
// grid: a stand-in for the route model in the tree's "rivvel/" writes a log naming an error it
// stops at, as the model does where its input holds what it cannot compute.
constexpr char RouteModelStop[] = "ERROR: the stand-in route model stops here.";
struct ExampleCaseWithTheRouteModelStopping : ExampleCaseCopy {
    ExampleCaseWithTheRouteModelStopping() {
        Dravik_Case aCase;
        Dravik_LoadCase(Name(CaseFile), aCase);
        Dravik_GetRun(aCase)->SetErrorResponse(Dravik_Chunk_Run::ErrorResponse_HaltRun);
        Dravik_SaveCase(Name(CaseFile), aCase, Dravik_CaseFileFormat_XML);
        const fs::path routeModel = Tree.Rivvel() / "rivvel";
        WriteFileBytes(routeModel, std::string("#!/bin/sh\nprintf '%s\\n' '") + RouteModelStop +
                                       "' > tempdrvk.txt\nexit 1\n");
        fs::permissions(routeModel, fs::perms::owner_all);
    }
};

// The run says why in the model's words, and says no cancel: nobody cancelled.
TEST(RunCaseChecks, ARouteModelThatStopsOnItsOwnIsReportedWithItsReasonAndNoCancel) {
    const ExampleCaseWithTheRouteModelStopping example;
    const Outcome outcome = example.Run({});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(Holds(outcome.Errors, RouteModelStop)) << outcome.Errors;
    EXPECT_FALSE(Holds(outcome.Errors, "canceled by user")) << outcome.Errors;
    EXPECT_FALSE(Holds(outcome.Errors, "Run Canceled")) << outcome.Errors;
}

// The results of an earlier run that this failed one did not make again (the route grid, the
// combined grid and points, the contours with their projection file) are gone, so that none of
// them passes for this run's beside the new airfield grid.
TEST(RunCaseChecks, AFailedRunLeavesNoResultsOfAnEarlierRun) {
    const ExampleCaseWithTheRouteModelStopping example;
    const char *const earlier[] = {" - Rivvel.grd",
                                   " - Rivvel.poi",
                                   ".grd",
                                   ".poi",
                                   " - Contours.shp",
                                   " - Contours.shx",
                                   " - Contours.dbf",
                                   " - Contours.cpg",
                                   " - Contours.prj",
                                   " - Contours.shp.xml"};
    for (const char *tail : earlier)
        WriteFileBytes(example.RunFile("Baseline", tail), "from an earlier run\n");
    const Outcome outcome = example.Run({});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(fs::exists(example.RunFile("Baseline", " - Tessam.grd")));
    for (const char *tail : earlier)
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", tail))) << tail;
}

// A run the case check refuses left every result of the run before under the scenario's names, to
// pass for this one's: the example case with a grid too small for its operating area, refused by
// the check naming the area before any model runs, leaves none of them.
TEST(RunCaseChecks, ARunTheCaseCheckRefusesLeavesNoResultsOfAnEarlierRun) {
    const ExampleCaseCopy example;
    Dravik_Case aCase;
    Dravik_LoadCase(Name(example.CaseFile), aCase);
    Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(11, 11));
    Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_XML);
    const char *const earlier[] = {" - Tessam.ops",
                                   " - Tessam.opx",
                                   " - Tessam.run",
                                   " - Tessam.grd",
                                   " - Tessam.poi",
                                   " - Tessam.log",
                                   " - Rivvel.grd",
                                   " - Rivvel.poi",
                                   ".grd",
                                   ".poi",
                                   " - Contours.shp",
                                   " - Contours.shx",
                                   " - Contours.dbf",
                                   " - Contours.cpg",
                                   " - Contours.shp.xml",
                                   " - Contours.prj"};
    for (const char *tail : earlier)
        WriteFileBytes(example.RunFile("Baseline", tail), "from an earlier run\n");
    const Outcome outcome = example.Run({});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(Holds(outcome.Errors, "lies partly outside the grid.  Rivvel stops its run unless the grid "
                                      "encompasses every military operations area"))
        << outcome.Errors;
    for (const char *tail : earlier)
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", tail))) << tail;
}

// A value of a list beyond its page (a track's turn, a profile point's altitude, a route point's
// width, a month of the weather) saved into the example case: runcase opens it as stored, and the
// case check names it with its object and its place in the list, so nothing runs (exit 1) and the
// file keeps its bytes. Before, the open refused the case as damaged.
TEST(RunCaseChecks, AListValueBeyondItsPageIsNamedByTheCheckAndNothingRuns) {
    const struct {
        const char *What;
        std::function<void(Dravik_Case &)> Set;
        const char *Said;
    } cases[] = {
        {"a track turn of 5000 degrees",
         [](Dravik_Case &c) {
             Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTracks(c).Value();
             Dravik_Path path = track->GetPath();
             path.SetSegment(0, Dravik_PathSegment(path.GetSegment(0).GetDistance(), 5000));
             track->SetPath(path);
         },
         "The field \"Segments/1/Angle\" of the flight track"},
        {"a profile point 40,000 m up",
         [](Dravik_Case &c) {
             Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfiles(c).Value();
             auto points = profile->GetSegments();
             points[0].SetAltitude(Dravik_Altitude(40000, Dravik_AltitudeReference_AGL));
             profile->SetSegments(points);
         },
         "The field \"Segments/1/Altitude\" of the flight profile"},
        {"a January of 150 C",
         [](Dravik_Case &c) {
             Dravik_Chunk_Weather *weather = Dravik_GetWeather(c);
             KV_Array<double> months = weather->GetMonthlyTemperatures();
             months[0] = 150;
             weather->SetMonthlyTemperatures(months);
         },
         "The field \"MonthlyTemperatures/1\" of the weather holds the value 302 F, outside the limits of "
         "its page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const ExampleCaseCopy example;
        Dravik_Case aCase;
        Dravik_LoadCase(Name(example.CaseFile), aCase);
        c.Set(aCase);
        Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_Binary);
        const std::string before = ReadFileBytes(example.CaseFile);
        const Outcome outcome = example.Run({});
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_TRUE(Holds(outcome.Errors + outcome.Output, c.Said)) << outcome.Errors << outcome.Output;
        EXPECT_FALSE(Holds(outcome.Errors + outcome.Output, "Damaged Dravik case")) << outcome.Errors;
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", " - Tessam.ops")));
        EXPECT_EQ(ReadFileBytes(example.CaseFile), before);
    }
}

// A track turn of many circles in the example case (its page takes ten): runcase names it and runs
// nothing, within seconds and a small memory. Before, the case check drew the turn chord by chord,
// 333 million chords for 1e9 degrees, and ran out of memory (std::bad_alloc, exit 134, or 7 to 10
// GB without a limit).
TEST(RunCaseChecks, ATrackTurnOfManyCirclesIsNamedWithinSecondsAndASmallMemory) {
    for (const double angle : {1e9, 1e8, -1e9}) {
        SCOPED_TRACE(angle);
        const ExampleCaseCopy example;
        Dravik_Case aCase;
        Dravik_LoadCase(Name(example.CaseFile), aCase);
        int32_t turn = -1;
        Dravik_Chunk_FlightTrack *track = nullptr;
        for (auto it = Dravik_GetFlightTracks(aCase); it.IsValid() && turn < 0; it.Increment())
            for (int32_t i = 0; i < it.Value()->GetPath().GetNumSegments() && turn < 0; ++i)
                if (!it.Value()->GetPath().GetSegment(i).IsStraight()) {
                    track = it.Value();
                    turn = i;
                }
        ASSERT_GE(turn, 0) << "the example case has a turn";
        Dravik_Path path = track->GetPath();
        path.SetSegment(turn, Dravik_PathSegment(path.GetSegment(turn).GetDistance(), angle));
        track->SetPath(path);
        Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_XML);
        const std::string before = ReadFileBytes(example.CaseFile);
        const Outcome outcome = StartAndWaitWithin(
            {RUNCASE_PROGRAM, "--suite", example.Tree.Root().string(), example.CaseFile.string()},
            example.Tree.Root(), example.Tree.Root(), 1500, 120);
        EXPECT_EQ(outcome.ExitCode, 1) << outcome.Errors;
        const std::string field =
            "The field \"Segments/" + std::to_string(turn + 1) + "/Angle\" of the flight track";
        EXPECT_TRUE(Holds(outcome.Errors + outcome.Output, field)) << outcome.Errors << outcome.Output;
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", " - Tessam.ops")));
        EXPECT_EQ(ReadFileBytes(example.CaseFile), before);
    }
}

} // namespace
