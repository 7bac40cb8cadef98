// Cases that runcase refuses before any model runs, warns of, or runs although they lack a part:
// an airfield case (the runs tests' small airfield, moved to a site of the test's choosing, Tessam
// alone) saved into a suite tree of the test's own and run by the built runcase as a user would;
// and the example case whose route model stops on its own.

#include "AirfieldCaseFile.h"
#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "FlightProfileTestSupport.h"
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
#include "Dravik_RunSteps.h"

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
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

// A flight point's power given FIXED at a level that none of the aircraft's fixed settings has went
// into the airfield deck as the afterburner's 104. FIXED at every point, with no word: the FX-16
// departure at 100, 100, 90 and 90 %NC ran some 10 dB louder. runcase refuses it naming the
// profile, the point and the settings, before any model runs; at the fixed setting's own power it
// runs, and the deck holds that power FIXED at each point.
TEST(RunCaseChecks, AFlightPowerFixedAtNoFixedSettingIsRefusedAndOneAtASettingRunsAsGiven) {
    using Token = Dravik_NoisefilePowerSettingToken;
    const struct {
        double Level;
        int ExitCode;
        const char *Error; // empty: none
    } cases[] = {
        {100, 1,
         "In point 2 of the flight profile \"DEP16\", the power 100 %NC FIXED is no fixed setting of the "
         "noise "
         "data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or "
         "VARIABLE to run at 100 %NC."},
        {104, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Level);
        const AirfieldCaseFile field;
        Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile(KV_String("DEP16"), field.Case());
        ASSERT_NE(departure, nullptr);
        Dravik_Chunk_FlightProfile::SegmentArray points = departure->GetSegments();
        for (int32_t i = 1; i < points.GetNumElements(); ++i)
            points[i].SetNoisefilePowerSetting(
                Token(c.Level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
        departure->SetSegments(points);
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, c.ExitCode) << outcome.Errors;
        const fs::path deck = field.File("Baseline", " - Tessam.ops");
        if (c.ExitCode != 0) {
            EXPECT_TRUE(Holds(outcome.Errors, c.Error)) << outcome.Errors;
            EXPECT_FALSE(fs::exists(deck));
            continue;
        }
        const std::string text = ReadFileBytes(deck);
        int fixed = 0;
        for (size_t at = text.find("FIXED"); at != std::string::npos; at = text.find("FIXED", at + 1)) {
            const size_t begin = text.rfind('\n', at) + 1;
            EXPECT_NE(text.substr(begin, at - begin).find("104."), std::string::npos)
                << text.substr(begin, text.find('\n', at) - begin);
            ++fixed;
        }
        EXPECT_EQ(fixed, points.GetNumElements() - 1) << text;
    }
}

// Two scenarios whose file ids differ only in letter case would write one set of files, the later
// run over the earlier one's results; runcase refuses the case naming both ids before any model
// runs.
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

// What a run leaves beside the case: every file and folder of the case's folder but the case file.
std::map<std::string, std::string> ResultsBeside(const ExampleCaseCopy &example) {
    std::map<std::string, std::string> files = TreeFiles(example.Folder);
    files.erase(example.CaseFile.filename().string());
    return files;
}

// A program of the suite tree stood in by one that refuses its input, as a model or preprocessor
// does: it says why and ends with status 1.
void RefusingProgram(const fs::path &program) {
    fs::remove(program);
    WriteFileBytes(program, "#!/bin/sh\necho 'the stand-in refuses its input'\nexit 1\n");
    fs::permissions(program, fs::perms::owner_all);
}

// The example case ran whole once; then a run of it fails, at the check or at a program of either
// chain, under either error response. Every result of the first run (model grids and logs, the
// combined grid and points, the contours with their projection file, the cache) is still there byte
// for byte, and nothing of the failed run stands beside them: no new grid of the models before the
// one that failed, no file set aside.
TEST(RunCaseChecks, AFailedRunLeavesTheResultsOfTheRunBeforeAsTheyWere) {
    const struct {
        const char *What;
        std::function<void(const ExampleCaseCopy &, Dravik_Case &)> Damage;
    } damages[] = {
        {"the check refuses a grid too small for the operating area",
         [](const ExampleCaseCopy &, Dravik_Case &aCase) {
             Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(11, 11));
         }},
        {"the airfield model's preprocessor refuses",
         [](const ExampleCaseCopy &example, Dravik_Case &) {
             RefusingProgram(example.Tree.Tessam() / "Zephal11");
         }},
        {"the airfield model refuses",
         [](const ExampleCaseCopy &example, Dravik_Case &) {
             RefusingProgram(example.Tree.Tessam() / "tessam");
         }},
        {"the route model refuses after the airfield model wrote its grid",
         [](const ExampleCaseCopy &example, Dravik_Case &) {
             RefusingProgram(example.Tree.Rivvel() / "rivvel");
         }},
    };
    for (const auto response :
         {Dravik_Chunk_Run::ErrorResponse_HaltRun, Dravik_Chunk_Run::ErrorResponse_RunOtherScenarios})
        for (const auto &damage : damages) {
            SCOPED_TRACE(damage.What);
            SCOPED_TRACE(response);
            const ExampleCaseCopy example;
            const Outcome first = example.Run({});
            ASSERT_EQ(first.ExitCode, 0) << first.Errors;
            const std::map<std::string, std::string> before = ResultsBeside(example);
            ASSERT_TRUE(
                before.count(fs::path(example.RunFile("Baseline", " - Tessam.grd")).filename().string()));
            ASSERT_TRUE(before.count(fs::path(example.RunFile("Baseline", ".grd")).filename().string()));
            Dravik_Case aCase;
            Dravik_LoadCase(Name(example.CaseFile), aCase);
            Dravik_GetRun(aCase)->SetErrorResponse(response);
            damage.Damage(example, aCase);
            Dravik_SaveCase(Name(example.CaseFile), aCase, Dravik_CaseFileFormat_XML);

            const Outcome failed = example.Run({});
            EXPECT_EQ(failed.ExitCode, 1) << failed.Output;
            EXPECT_EQ(TreeDifferences(before, ResultsBeside(example)), std::vector<std::string>{});
        }
}

// A choice a model of the run cannot take, on the small airfield whose operations the airfield
// model computes: the check refuses it naming the choice and its page, and no program starts, so
// nothing is written beside the case.
TEST(RunCaseChecks, AChoiceAModelOfTheRunCannotTakeIsRefusedBeforeAnyProgramStarts) {
    const struct {
        const char *What;
        std::function<void(Dravik_Case &)> Choose;
        std::vector<std::string> Said;
    } choices[] = {
        {"a metric of one profile's events with no profile",
         [](Dravik_Case &aCase) { Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_SEL); },
         {"You selected noise metric SEL on the \"Run\" page, which is computed for the events of one flight "
          "profile, but no profile of the case is selected for it there."}},
        {"a metric the airfield model does not compute, beside a model that does",
         [](Dravik_Case &aCase) {
             Dravik_NoiseModelIdSet models(Dravik_NoiseModelId_Tessam);
             models.Add(Dravik_NoiseModelId_Rivvel);
             Dravik_GetSite(aCase)->SetNoiseModels(models);
             Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_LEQ24);
         },
         {"You selected noise metric LEQ24 on the \"Run\" page, which these noise models of the case cannot "
          "compute, though the case has operations for them: Tessam."}},
        {"terrain files that are not there",
         [](Dravik_Case &aCase) {
             Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
             run->SetElevationAndImpedance_Use(true);
             run->SetElevation_File(KV_FileName("Absent.elv"));
             run->SetImpedance_File(KV_FileName("Absent.imp"));
         },
         {"Absent.elv\" that the run reads cannot be found.  Press the \"Create Elevation Grid\" button of "
          "the \"Elevation\" page to create it, copy it beside the case, or name the file on the \"Run\" "
          "page.  The run of Tessam reads it.",
          "Absent.imp\" that the run reads cannot be found.  Press the \"Create Ground Impedance Grid\" "
          "button of the \"Ground Impedance\" page"}},
        {"the airfield model's program skipped with no earlier grid to combine",
         [](Dravik_Case &aCase) {
             Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
             run->SetStepsToRunSelectionMethod(Dravik_Chunk_Run::StepsToRunSelectionMethod_Manual);
             run->SetManualStepsToSkip(Dravik_RunStepTypeToId(Dravik_RunStep_RunTessam));
         },
         {"The \"Run Tessam\" step is skipped on the \"Run\" page, so the \"Create Grid\" step combines the "
          "Tessam grid an earlier run left for scenario",
          "Field - Baseline - Tessam.grd\" is not there."}},
    };
    for (const auto &choice : choices) {
        SCOPED_TRACE(choice.What);
        const AirfieldCaseFile field;
        choice.Choose(field.Case());
        field.Save();
        const std::map<std::string, std::string> before = TreeFiles(field.Tree.Cases());
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, 1);
        for (const std::string &said : choice.Said)
            EXPECT_TRUE(Holds(outcome.Errors, said)) << outcome.Errors;
        EXPECT_FALSE(Holds(outcome.Errors, "An error occurred while attempting to run")) << outcome.Errors;
        EXPECT_EQ(TreeDifferences(before, TreeFiles(field.Tree.Cases())), std::vector<std::string>{});
    }
}

// A value of a list beyond its page (a track's turn, a profile point's altitude, a route point's
// width, a month of the weather) saved into the example case: runcase opens it as stored, and the
// case check names it with its object and its place in the list, so nothing runs (exit 1) and the
// file keeps its bytes.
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
         "The field \"Angle\" of row 1 of \"Segments\" on the page of the flight track"},
        {"a profile point 40,000 m up",
         [](Dravik_Case &c) {
             Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfiles(c).Value();
             auto points = profile->GetSegments();
             points[0].SetAltitude(Dravik_Altitude(40000, Dravik_AltitudeReference_AGL));
             profile->SetSegments(points);
         },
         "The field \"Height\" of row 1 of \"Profile Points\" on the page of the flight profile"},
        {"a January of 150 C",
         [](Dravik_Case &c) {
             Dravik_Chunk_Weather *weather = Dravik_GetWeather(c);
             KV_Array<double> months = weather->GetMonthlyTemperatures();
             months[0] = 150;
             weather->SetMonthlyTemperatures(months);
         },
         "The field \"Temperature\" of row 1 of \"Monthly Weather\" on the \"Weather\" page holds the value "
         "302 F, outside the limits of "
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
// nothing, within seconds and a small memory.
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
        const std::string field = "The field \"Angle\" of row " + std::to_string(turn + 1) +
                                  " of \"Segments\" on the page of the flight track";
        EXPECT_TRUE(Holds(outcome.Errors + outcome.Output, field)) << outcome.Errors << outcome.Output;
        EXPECT_FALSE(fs::exists(example.RunFile("Baseline", " - Tessam.ops")));
        EXPECT_EQ(ReadFileBytes(example.CaseFile), before);
    }
}

} // namespace

// A point above ground at the track distance (m), with the speed (knots) and engine power given.
Dravik_FlightProfileSegment PoweredPoint(double distance, double height, double airspeed, double power) {
    Dravik_FlightProfileSegment point = Point({distance, height, airspeed, Dravik_AltitudeReference_AGL});
    point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    return point;
}

// A profile that ends where its track ends, as dragging a point past the end leaves it, runs for every
// operation: Tessam once stopped departures and touch-and-goes whose power changes at the end ("Short
// flight track. The effective number of subflights is 2 out of 3"), since the deck writes such a
// point at the end itself. A point half a foot short, or just beyond the end within what the check
// takes (held short of the end in the deck), runs as before. The deck's last point is pinned: at its
// whole feet on a straight track (15,000 m is 49,212.6 ft, written at the track's 49,213), held short
// of a turning track's end, whose length the deck's angle and radius only approach.
TEST(RunCaseChecks, AProfileEndingAtItsTracksEndRunsForEveryOperation) {
    const struct {
        const char *Name;
        Dravik_FlightTrackTypeType Type;
        std::initializer_list<Dravik_PathSegment> Path;
        // The last point's distance in the deck with it at the end, half a foot short and beyond.
        const char *AtEnd, *Short, *Beyond;
    } profiles[] = {
        {"DEP4572",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(4572, 0)},
         "15000",
         "14999",
         "14999"},
        {"DEP15000",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(15000, 0)},
         "49213",
         "49212",
         "49212"},
        {"DEPTURN",
         Dravik_FlightTrackType_Departure,
         {Dravik_PathSegment(3000, 0), Dravik_PathSegment(1500, 90), Dravik_PathSegment(5000, 0)},
         "33976",
         "33976",
         "33976"},
        {"ARR4572", Dravik_FlightTrackType_Arrival, {Dravik_PathSegment(4572, 0)}, "15000", "14999", "14999"},
        {"ARRTURN",
         Dravik_FlightTrackType_Arrival,
         {Dravik_PathSegment(3000, 0), Dravik_PathSegment(1500, -90), Dravik_PathSegment(5000, 0)},
         "33976",
         "33976",
         "33976"},
        {"TGO4572",
         Dravik_FlightTrackType_ClosedPattern,
         {Dravik_PathSegment(4572, 0)},
         "15000",
         "14999",
         "14999"},
        {"TGOTURN",
         Dravik_FlightTrackType_ClosedPattern,
         {Dravik_PathSegment(3000, 0), Dravik_PathSegment(1500, 90), Dravik_PathSegment(5000, 0)},
         "33976",
         "33976",
         "33976"},
    };
    const struct {
        const char *What;
        double Beyond; // m past the track's end
    } ends[] = {{"at the end", 0}, {"half a foot short", -0.5 * 0.3048}, {"0.9 m beyond", 0.9}};
    for (size_t e = 0; e < std::size(ends); ++e) {
        SCOPED_TRACE(ends[e].What);
        const AirfieldCaseFile field;
        Dravik_Case &aCase = field.Case();
        const KV_UID runway = Dravik_GetRunways(aCase).Value()->GetInstanceId();
        for (const auto &p : profiles) {
            Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(aCase);
            track->SetInstanceName(p.Name);
            track->SetRunwayOrPad(runway);
            track->SetFlightTrackType(p.Type);
            Dravik_Path path(static_cast<int32_t>(p.Path.size()));
            int32_t i = 0;
            for (const Dravik_PathSegment &segment : p.Path)
                path.SetSegment(i++, segment);
            track->SetPath(path);
            const double end = track->GetDisplacedPathProperties(0, 0).GetLength() + ends[e].Beyond;
            // The power changes at the last point, where Tessam starts a subflight of its own.
            std::vector<Dravik_FlightProfileSegment> points;
            if (p.Type == Dravik_FlightTrackType_Arrival)
                points = {PoweredPoint(0, 0, 140, 90), PoweredPoint(3000, 300, 200, 90),
                          PoweredPoint(end, 900, 250, 100)};
            else if (p.Type == Dravik_FlightTrackType_ClosedPattern)
                points = {PoweredPoint(0, 0, 160, 100), PoweredPoint(1500, 300, 200, 100),
                          PoweredPoint(end, 0, 160, 90)};
            else
                points = {PoweredPoint(0, 0, 0, 100), PoweredPoint(1500, 0, 160, 100),
                          PoweredPoint(end, 1000, 300, 90)};
            Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, "FX-16", points, track);
            profile->SetInstanceName(p.Name);
            profile->SetNumOperations_Day(5);
        }
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, 0) << outcome.Errors << outcome.Output;
        EXPECT_EQ(outcome.Errors, "");
        const std::vector<std::string> deck = Lines(ReadFileBytes(field.File("Baseline", " - Tessam.ops")));
        for (const auto &p : profiles) {
            SCOPED_TRACE(p.Name);
            const auto header = std::find_if(deck.begin(), deck.end(), [&](const std::string &line) {
                return line.starts_with(p.Name) && line.size() > 10 && line[10] != ' ' &&
                       Trimmed(line.substr(0, 10)) == p.Name;
            });
            ASSERT_NE(header, deck.end());
            // The operations line, then one line per point, blank in columns 1-10.
            auto last = header + 1;
            while (last + 1 != deck.end() && (last + 1)->starts_with("          "))
                ++last;
            ASSERT_EQ(last - header, 1 + 3);
            const char *const written[] = {p.AtEnd, p.Short, p.Beyond};
            EXPECT_EQ(Trimmed(last->substr(10, 10)), written[e]);
        }
    }
}

// Sites below sea level and high run with profile points on the ground (0 above ground), which the
// deck carries above sea level, over the site: the ground's floor holds the height above the
// ground, not above sea level, so a polder field at -3 m runs, as Tessam reads heights down to
// -100,000 ft. A point below the ground is refused by the check, naming it, and nothing runs.
TEST(RunCaseChecks, ProfilePointsOnTheGroundRunAtSitesBelowSeaLevelAndHigh) {
    const struct {
        const char *What;
        double Site;   // m above sea level
        double Lowest; // m above ground of DEP16's first point
        int ExitCode;
        const char *Written; // its height in the deck, ft above sea level
    } rows[] = {
        {"the Dead Sea", -430, 0, 0, "-1411"}, {"30 m below sea level", -30, 0, 0, "-98"},
        {"a polder at -3 m", -3, 0, 0, "-10"}, {"3 m above sea level", 3, 0, 0, "10"},
        {"high ground", 3000, 0, 0, "9843"},   {"a point below the ground of a polder", -3, -1, 1, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        const AirfieldCaseFile field;
        Dravik_Case &aCase = field.Case();
        Dravik_GetSite(aCase)->SetReferencePointElevation(row.Site);
        Dravik_Chunk_FlightProfile *departure = Dravik_GetFlightProfile(KV_String("DEP16"), aCase);
        ASSERT_NE(departure, nullptr);
        auto points = departure->GetSegments();
        ASSERT_EQ(points[0].GetAltitude().GetReference(), Dravik_AltitudeReference_AGL);
        points[0].SetAltitude(Dravik_Altitude(row.Lowest, Dravik_AltitudeReference_AGL));
        departure->SetSegments(points);
        const Outcome outcome = field.Run();
        EXPECT_EQ(outcome.ExitCode, row.ExitCode) << outcome.Errors << outcome.Output;
        const fs::path ops = field.File("Baseline", " - Tessam.ops");
        if (!row.Written) {
            EXPECT_TRUE(Holds(outcome.Errors,
                              "The field \"Height\" of row 1 of \"Profile Points\" on the page of the "
                              "flight profile \"DEP16\" "
                              "holds the value -3.28084 ft, outside the limits of its page: the "
                              "value must be between 0 and 100000 ft."))
                << outcome.Errors;
            EXPECT_FALSE(fs::exists(ops));
            continue;
        }
        EXPECT_EQ(outcome.Errors, "");
        const std::vector<std::string> deck = Lines(ReadFileBytes(ops));
        const auto header = std::find_if(deck.begin(), deck.end(),
                                         [](const std::string &line) { return line.starts_with("DEP16 "); });
        ASSERT_NE(header, deck.end());
        ASSERT_LT(header + 2, deck.end());
        // The operations line, then the first point's line: its height in columns 21-30.
        EXPECT_EQ(Trimmed((header + 2)->substr(20, 10)), row.Written);
    }
}
