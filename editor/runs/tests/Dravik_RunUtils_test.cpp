/*
 * Checks the helpers that a run relies on before, during and after it starts the noise models.
 * Most tests build a small case with the shared support functions, change one property at a time
 * and ask whether a profile, a metric or a model still qualifies. The folder and terrain tests
 * work in a SuiteTreeScope, whose case is named Base, and compare the resulting paths with that
 * tree. The last tests feed made-up logs and console output to the functions that cut out excerpts
 * for messages. FreshCurrentCase works on the shared current case, so each case is checked before
 * the next one is requested.
 */
#include "Dravik_RunUtils.h"

#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "Dravik_TerrainGrid.h"
#include "Dravik_ZephalRecords.h"

#include "KV_Exception.h"

#include <OPS_TableSizes.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program's text as the system's, to compare with the paths of std::filesystem.
std::string Str(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// Arrivals of the aircraft on a track and runway of its own flying it at n different powers in all
// (from 85 % on, in steps of 0.0625), each of at most as many points as a flight profile holds, from
// the runway out to 3000 m along the track.
void ArriveAtPowers(Dravik_Case &aCase, const char *aircraft, int32_t n) {
    // The limit on points per profile is read from the table sizes, so the helper keeps building
    // valid profiles if that limit changes.
    const int32_t each = OPS_TableSizes::SizeOf(OPS_Table::FlightProfileSegments);
    const std::string name = std::string("A-") + aircraft;
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Arrival, name.c_str(), {Dravik_PathSegment(10000.0, 0.0)});
    Dravik_GetRunway(track->GetRunwayOrPad(), aCase)->SetInstanceName(("R-" + name).c_str());
    // The inner loop advances k and the outer one only the profile number. With n one above the
    // limit, the first profile is filled and a second one gets the single remaining point.
    for (int32_t k = 0, profile = 0; k < n; ++profile) {
        const int32_t here = std::min(each, n - k);
        std::vector<Dravik_FlightProfileSegment> points;
        for (int32_t i = 0; i < here; ++i, ++k) {
            // Spreads the points evenly, with the last at 3000: four points lie at 0, 1000, 2000
            // and 3000. The max keeps a profile of one point from dividing by zero and puts that
            // point at 0.
            const double distance = 3000.0 * i / std::max(1, here - 1);
            Dravik_FlightProfileSegment point = Point({distance, distance / 10, 150});
            // k runs on from one profile to the next, so no power repeats for the aircraft. The
            // step is 1/16, which a double holds exactly, so the values stay distinct without
            // rounding: k = 0 gives 85 and k = 16 gives 86.
            point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                85 + 0.0625 * k, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
            points.push_back(point);
        }
        Dravik_Chunk_FlightProfile *arrival = AddProfile(aCase, aircraft, points, track);
        arrival->SetInstanceName((name + "-" + std::to_string(profile)).c_str());
        // A profile without operations does not run, so each one gets a single day operation to
        // make its powers count.
        arrival->SetNumOperations_Day(1);
    }
}

// The errors of the case check that name power settings.
std::vector<std::string> PowerSettingErrors(Dravik_Case &aCase) {
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(aCase, generator);
    std::vector<std::string> errors;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        if (it.Value().Category == Dravik_MessageCategory_Error)
            errors.push_back(it.Value().Description.GetCharPtr());
    return errors;
}

// An aircraft flown at as many power settings as a noise deck carries passes the check; at one more
// it is named with the limit and the check's advice, each such aircraft in its own error, before any
// run collects its requests.
TEST(RunUtils, EachAircraftFlownAtMorePowerSettingsThanTheNoiseDeckCarriesIsNamed) {
    const int32_t most = Dravik_MaxZephalRecordsPerGroup;
    Dravik_Case &within = FreshCurrentCase();
    ArriveAtPowers(within, "TX-38", most);
    ArriveAtPowers(within, "FX-16", most);
    // Two aircraft at the limit use twice that many settings between them and still pass, so the
    // count is kept for each aircraft and not for the case.
    EXPECT_EQ(PowerSettingErrors(within), std::vector<std::string>{});

    Dravik_Case &beyond = FreshCurrentCase();
    ArriveAtPowers(beyond, "TX-38", most + 1);
    ArriveAtPowers(beyond, "FX-16", most + 1);
    const std::vector<std::string> errors = PowerSettingErrors(beyond);
    ASSERT_EQ(errors.size(), 2u) << testing::PrintToString(errors);
    for (const char *aircraft : {"TX-38", "FX-16"}) {
        SCOPED_TRACE(aircraft);
        // The match must be at position 0, so the message has to open with the aircraft it
        // concerns.
        const auto found = std::find_if(errors.begin(), errors.end(), [&](const std::string &e) {
            return e.find(std::string("The aircraft \"") + aircraft + "\"") == 0;
        });
        // Stops here if nothing was found, because the checks below dereference the iterator.
        ASSERT_NE(found, errors.end());
        EXPECT_NE(found->find("is flown at more than " + std::to_string(most) + " different power settings"),
                  std::string::npos)
            << *found;
        EXPECT_NE(found->find("Use fewer power settings of it, or run the case without Tessam."),
                  std::string::npos)
            << *found;
    }
}

TEST(RunUtils, FlightProfilesRunOnOperationsAndEveningCountsOnlyWithThreePeriods) {
    struct Row {
        double Day, Evening, Night;
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        bool Runs;
    };
    // The first two rows differ only in the number of daily periods: one evening operation makes
    // the profile run with three periods and is ignored with two. The third row shows that a
    // fraction of an operation, here 0.5 at night, is enough.
    const Row rows[] = {
        {0, 1, 0, Dravik_Chunk_Site::NumDailyPeriods_3, true},
        {0, 1, 0, Dravik_Chunk_Site::NumDailyPeriods_2, false},
        {0, 0, 0.5, Dravik_Chunk_Site::NumDailyPeriods_2, true},
        {2, 0, 0, Dravik_Chunk_Site::NumDailyPeriods_2, true},
        {0, 0, 0, Dravik_Chunk_Site::NumDailyPeriods_3, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Evening);
        Dravik_Case &aCase = FreshCurrentCase();
        Dravik_GetSite(aCase)->SetNumDailyPeriods(row.Periods);
        Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, "TX-38", {Point({})});
        profile->SetNumOperations_Day(row.Day);
        profile->SetNumOperations_Evening(row.Evening);
        profile->SetNumOperations_Night(row.Night);
        EXPECT_EQ(Dravik_RunFlightProfile(profile), row.Runs);
    }
}

TEST(RunUtils, StaticProfilesRunOnASegmentWithOperationsAndDuration) {
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfile(KV_String("RUN16"), aCase);
    ASSERT_NE(runup, nullptr);
    EXPECT_TRUE(Dravik_RunStaticProfile(runup));
    // The segments are edited in a local array and take effect on the profile through SetSegments,
    // which is why each change is followed by that call.
    KV_Array<Dravik_StaticProfileSegment> segments = runup->GetSegments();
    segments[0].SetDuration(0);
    segments[1].SetNumOperations_Day(0);
    runup->SetSegments(segments);
    // Segment 0 fails for lack of duration and segment 1 for lack of operations. Either zero is
    // enough to rule a segment out, and with both ruled out the profile does not run.
    EXPECT_FALSE(Dravik_RunStaticProfileSegment(runup, 0));
    EXPECT_FALSE(Dravik_RunStaticProfileSegment(runup, 1));
    EXPECT_FALSE(Dravik_RunStaticProfile(runup));
    // Segment 0 still has no duration, so one running segment is enough for the whole profile.
    segments[1].SetNumOperations_Day(1);
    runup->SetSegments(segments);
    EXPECT_TRUE(Dravik_RunStaticProfile(runup));
    // The segments still qualify at this point, so the refusal comes from the aircraft alone.
    runup->SetAircraft(example::Kaldo);
    EXPECT_FALSE(Dravik_RunStaticProfile(runup)) << "not a static aircraft of the airfield models";
    AssertActionScope throwing(KV_BadAssertAction_ThrowException);
    // The run-up has segments 0 and 1. Index 2 is past them and asserts instead of answering
    // false.
    EXPECT_THROW(Dravik_RunStaticProfileSegment(runup, 2), KV_Exception);
}

TEST(RunUtils, RunupsStartOnlyStillDeparturesOfFixedWingAircraftWithStaticData) {
    struct Row {
        Dravik_FlightTrackTypeType Type;
        const char *Aircraft;
        double Airspeed;
        bool Runup;
    };
    // A departure counts whatever its airspeed, as the row with 250 shows. An interfacility track
    // counts up to and including 0.0001, so 0.00011 is already too fast. Arrivals and closed
    // patterns do not count even at 0, and the remaining rows vary the aircraft on a departure at
    // 0.
    const Row rows[] = {
        {Dravik_FlightTrackType_Departure, "FX-16", 250, true},
        {Dravik_FlightTrackType_Interfacility, "FX-16", 0.0001, true},
        {Dravik_FlightTrackType_Interfacility, "FX-16", 0.00011, false},
        {Dravik_FlightTrackType_Arrival, "FX-16", 0, false},
        {Dravik_FlightTrackType_ClosedPattern, "FX-16", 0, false},
        {Dravik_FlightTrackType_Departure, example::TessamHelicopter, 0, false},
        {Dravik_FlightTrackType_Departure, example::TessamCivil, 0, false},
        {Dravik_FlightTrackType_Departure, example::OrvatFixedWing, 0, true},
        {Dravik_FlightTrackType_Departure, example::OrvatHelicopter, 0, false},
    };
    FreshCurrentCase();
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.Aircraft) + " " + std::to_string(row.Airspeed));
        EXPECT_EQ(Dravik_FirstSegmentIsStaticRunup(row.Type, row.Aircraft, row.Airspeed), row.Runup);
    }
    // Without points an interfacility profile starts at airspeed 0.
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Interfacility);
    Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, "FX-16", {}, track);
    EXPECT_TRUE(Dravik_FirstSegmentIsStaticRunup(profile));
    // A default identifier refers to no track, so there is no track type to judge by and the
    // answer turns to false.
    profile->SetFlightTrack(KV_UID());
    EXPECT_FALSE(Dravik_FirstSegmentIsStaticRunup(profile));
}

TEST(RunUtils, EachModelLooksAtItsOwnKindsOfOperation) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
    // Having the model enabled on the site is not enough while the case has no profiles.
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Tessam));
    Dravik_Chunk_StaticProfile *runup = Dravik_AddStaticProfile(aCase);
    runup->SetAircraft("FX-16");
    EXPECT_TRUE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Tessam));
    // The route model computes airspace profiles only.
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Rivvel));
    // The run-up is still in the case, but Tessam is no longer among the site's models, and that
    // alone makes the answer false.
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Kaldo));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Tessam));
}

TEST(RunUtils, TheCaseMetricMustBeOneTheModelComputes) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    run->SetNoiseMetric(TESSAM_NoiseMetric_DNL);
    EXPECT_NO_THROW(Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelId_Tessam, aCase));
    // This line is what fails if nothing is thrown. The try block below repeats the call to read
    // the texts and would pass silently without an exception.
    EXPECT_THROW(Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelId_Brisan, aCase), KV_Exception);
    try {
        Dravik_InsureNoiseMetricSupported(Dravik_NoiseModelId_Brisan, aCase);
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Unsupported Noise Metric");
        EXPECT_EQ(Str(e.GetDescription()), "The Brisan noise model does not support the DNL noise metric.");
    }
}

TEST(RunUtils, CacheFoldersLieBesideTheCaseAndStayInsideIt) {
    SuiteTreeScope tree;
    // The folder is named after the case file, and the slash at the end is part of the expected
    // value, so a scenario name can be appended directly.
    const std::string cache = (tree.Cases() / "Base - Cache/").string();
    EXPECT_EQ(Str(Dravik_GetCaseCacheDirectory()), cache);
    EXPECT_EQ(Str(Dravik_GetCaseScenarioCacheDirectory("Night")), cache + "Night/");
    // Returns the same path as the call above and also creates the folder, which the next line
    // confirms on disk.
    EXPECT_EQ(Str(Dravik_InsureCaseScenarioCacheDirectoryExists("Night")), cache + "Night/");
    EXPECT_TRUE(std::filesystem::is_directory(cache + "Night"));
    EXPECT_EQ(Str(Dravik_GetRavenmillFilePrefix()), "Ravenmill_");
    // A scenario name must be a single folder name. The two dot names, a climb to the parent and
    // both kinds of slash would lead elsewhere than to a subfolder of the cache, so each is
    // refused with an exception that quotes the name.
    for (const char *suffix : {".", "..", "../x", "a/b", "a\\b"}) {
        SCOPED_TRACE(suffix);
        try {
            Dravik_GetCaseScenarioCacheDirectory(suffix);
            ADD_FAILURE() << "accepted";
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetDescription()).find(std::string("\"") + suffix + "\""), std::string::npos);
        }
    }
}

TEST(RunUtils, TerrainGridsFindTheirFilesBesideTheCase) {
    const Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    // An empty hook would throw when called, so the test ends here if none is installed.
    ASSERT_TRUE(static_cast<bool>(hooks.GetGridFileName));
    SuiteTreeScope tree;
    EXPECT_EQ(run_test::Path(hooks.GetGridFileName(Dravik_TerrainFamily::Elevation)),
              tree.Cases() / "Base.elv");
    EXPECT_EQ(run_test::Path(hooks.GetGridFileName(Dravik_TerrainFamily::Impedance)),
              tree.Cases() / "Base.imp");
    // A case without a file name has no folder to look beside, and the hook then returns a null
    // name instead of a bare extension.
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(KV_FileName());
    EXPECT_TRUE(hooks.GetGridFileName(Dravik_TerrainFamily::Elevation).IsNull());
}

// A run's folder for a model folder: outside the tree, one per process and model folder, shared by
// nested holds, linking the installed files but not the temporary files an older run left, and
// removed with all it holds when the outermost hold ends.
TEST(RunUtils, AModelRunFolderLinksTheInstallAndGoesWithTheRun) {
    SuiteTreeScope tree;
    // The leftover has to exist before the run folder is made, or its absence from the links
    // further down would prove nothing.
    WriteFileBytes(tree.Tessam() / "tempdrvk.opx", "stale");
    const KV_String folder = sondrel_test::ProgramText(tree.Tessam().string() + "/").c_str();
    std::filesystem::path made;
    {
        const Dravik_ModelRunFolder outer(folder);
        const Dravik_ModelRunFolder inner(folder); // the same run nests
        EXPECT_EQ(Str(inner.GetFolder()), Str(outer.GetFolder()));
        EXPECT_EQ(Str(outer.GetFolder()), Str(Dravik_GetModelRunFolder(folder)));
        made = Str(outer.GetFolder());
        // The folder named tessam lies two levels below the runs folder, with one folder in
        // between.
        EXPECT_EQ(made.parent_path().parent_path().parent_path(), tree.RunsFolder());
        EXPECT_EQ(made.parent_path().filename(), "tessam");
        // An assertion and not an expectation, because read_symlink throws on anything that is not
        // a link.
        ASSERT_TRUE(std::filesystem::is_symlink(made / "FLIGHT01.DAT"));
        EXPECT_EQ(std::filesystem::read_symlink(made / "FLIGHT01.DAT"), tree.Tessam() / "FLIGHT01.DAT");
        EXPECT_FALSE(std::filesystem::exists(made / "tempdrvk.opx"));
        // Another model folder gets a folder of its own.
        const Dravik_ModelRunFolder rivvel(sondrel_test::ProgramText(tree.Rivvel().string() + "/").c_str());
        EXPECT_NE(Str(rivvel.GetFolder()), Str(outer.GetFolder()));
        // A real file among the links, so the removal has to cope with a folder that holds more
        // than links.
        WriteFileBytes(made / "tempdrvk.run", "the run's own");
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    // Removing the run folder must delete the links and not what they point to, so both the
    // leftover and the data file are still in the model folder.
    EXPECT_EQ(ReadFileBytes(tree.Tessam() / "tempdrvk.opx"), "stale");
    EXPECT_TRUE(std::filesystem::exists(tree.Tessam() / "FLIGHT01.DAT"));
    EXPECT_EQ(tree.RunFoldersLeft(), std::vector<std::string>{});
}

// Joins the numbers with line feeds and lets the caller decide on the last one: 1 to 3 without it
// gives "1\n2\n3".
std::string NumberedLines(int first, int last, bool endWithLineFeed = true) {
    std::string text;
    for (int i = first; i <= last; ++i)
        text += std::to_string(i) + (i < last || endWithLineFeed ? "\n" : "");
    return text;
}

TEST(RunUtils, ExcerptsHoldTheLineWithNineEachSide) {
    const std::string log = NumberedLines(1, 100);
    // The position of the first character of a line, or of the line feed that ends it.
    const auto lineStart = [&log](int line) {
        return line == 1 ? 0 : static_cast<int32_t>(log.find("\n" + std::to_string(line) + "\n") + 1);
    };
    const auto lineEnd = [&](int line) {
        return lineStart(line) + static_cast<int32_t>(std::to_string(line).size());
    };
    const std::string crlf = "a\r\nb\r\nc\r\n";
    const struct {
        const char *What;
        std::string Text;
        int32_t Position;
        std::string Expected;
    } cases[] = {
        {"empty", "", 5, ""},
        {"no line feed", "one line only", 4, "one line only"},
        {"no line feed, past the end", "one line only", 999999999, "one line only"},
        {"position 0", log, 0, NumberedLines(1, 10, false)},
        {"negative position", log, -7, NumberedLines(1, 10, false)},
        {"past the end keeps the last line feed", log, 999999999, NumberedLines(91, 100)},
        {"past the end without a last line feed", NumberedLines(1, 100, false), 999999999,
         NumberedLines(91, 100, false)},
        {"at the length", log, static_cast<int32_t>(log.size()), NumberedLines(91, 100)},
        {"3rd line of 100", log, lineStart(3) + 1, NumberedLines(1, 12, false)},
        {"50th line of 100", log, lineStart(50), NumberedLines(41, 59, false)},
        {"on the line feed ending the 50th line", log, lineEnd(50), NumberedLines(41, 59, false)},
        {"on the line feed ending the 1st line", log, lineEnd(1), NumberedLines(1, 10, false)},
        {"carriage returns stay", crlf, 3, crlf},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Str(ExtractSurroundingLines(KV_String(c.Text.c_str(), static_cast<int32_t>(c.Text.size())),
                                              c.Position)),
                  c.Expected)
            << c.What;
    // Lines ended by CR LF: a cut after the ninth line keeps that line's carriage return.
    std::string crlfLog;
    for (int i = 1; i <= 30; ++i)
        crlfLog += std::to_string(i) + "\r\n";
    const std::string excerpt = Str(ExtractSurroundingLines(KV_String(crlfLog.c_str()), 0));
    EXPECT_EQ(excerpt.substr(excerpt.size() - 4), "\n10\r") << "the last line's carriage return stays";
    EXPECT_EQ(std::count(excerpt.begin(), excerpt.end(), '\n'), 9);
}

} // namespace

// What a failed run quotes of a model's console: the last ten lines, without the blank end, in the
// suite's folder names; nothing for a console of blanks and line ends.
TEST(RunUtils, AModelsConsoleIsQuotedByItsLastLinesInTheSuitesNames) {
    std::string many;
    for (int i = 1; i <= 30; ++i)
        many += "line " + std::to_string(i) + "\n";
    const struct {
        std::string Console, Excerpt, Said;
    } cases[] = {
        {"", "", ""},
        {"  \n\n \n", "", ""},
        {"Line 15 of Sources\\EXCANNS.SRC is short\n\n", "Line 15 of sources/EXCANNS.SRC is short",
         "\n\nThe program said...\n\n    Line 15 of sources/EXCANNS.SRC is short"},
        {"a\r\nb\r\n", "a\r\nb", "\n\nThe program said...\n\n    a\n    b"},
        {many, many.substr(many.find("line 21"), many.size() - many.find("line 21") - 1), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Console.substr(0, 20));
        const KV_String console(c.Console.c_str());
        EXPECT_EQ(std::string(Dravik_ModelConsoleExcerpt(console).GetCharPtr()), c.Excerpt);
        // A blank console is compared as well: its excerpt is empty, and the quoted form must then
        // be empty too, without the introducing sentence.
        if (!c.Said.empty() || c.Excerpt.empty()) {
            EXPECT_EQ(std::string(Dravik_ModelSaid(console).GetCharPtr()), c.Said);
        }
    }
}
