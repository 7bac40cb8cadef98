// Case checking on a table of small cases, each checked as the current case: the generic name
// rules, the scenarios' file id names, types left out for the selected noise models, and the
// site's own rules; then Check Case as a whole, which fills the messages chunk and asks the user
// interface for its page.

#include "DravikTestSupport.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Message.h"
#include "Dravik_SubsystemManager.h"
#include "RecordingCaseUserInterface.h"

#include "KV_DateAndTime.h"
#include "w32_user_api.h"

#include <Gunnery_ReceiverFile.h>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace {
KV_UID Id(uint32_t n) {
    return KV_UID(0x3c000000 + n, 7, 7, 7);
}

// One message as a line: category, text and the numbers of the chunks named, in order.
std::string Line(const Dravik_Message &m) {
    std::string line = std::to_string(m.Category) + " " + m.Description.GetCharPtr() + " [";
    for (auto it = m.ChunkIds.GetIterator(); it.IsValid(); it.Increment())
        line +=
            (it.Value() == Dravik_GetSiteChunkTypeId() ? std::string("site")
                                                       : std::to_string(it.Value().GetWord(0) - 0x3c000000)) +
            ";";
    return line + "]";
}

std::vector<std::string> Lines(const Dravik_MessageSet &set) {
    std::vector<std::string> lines;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        lines.push_back(Line(it.Value()));
    return lines;
}

// Checks the case as the current case, which decides what applies to the selected models.
std::vector<std::string> Check(Dravik_Case &prepared) {
    Dravik_GetCurrentCase()->Copy(prepared);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    return Lines(generator.GetMessageSet());
}

void AddRunway(Dravik_Case &c, uint32_t n, const char *name) {
    Dravik_AddRunway(Id(n), c)->SetInstanceName(name);
}

// A square operating area about the site's reference point (90 W, 40 N), half a side of 0.05 degrees
// (4 to 6 km), its east side pushed east by the degrees given; the default grid reaches 15 km out.
void AddOperatingArea(Dravik_Case &c, uint32_t n, const char *name, double eastBy) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(Id(n), c);
    area->SetInstanceName(name);
    KV_Array<KV_Point<double>> points(4);
    points[0] = KV_Point<double>(-90.05, 39.95);
    points[1] = KV_Point<double>(-89.95 + eastBy, 39.95);
    points[2] = KV_Point<double>(-89.95 + eastBy, 40.05);
    points[3] = KV_Point<double>(-90.05, 40.05);
    area->SetPoints(points);
}

void AddScenario(Dravik_Case &c, uint32_t n, const char *fileIdName) {
    Dravik_Chunk_Scenario *s = Dravik_AddScenario(Id(n), c);
    s->SetInstanceName(("S" + std::to_string(n)).c_str());
    s->SetFileIdName(fileIdName);
}

const std::string Illegal =
    "\" contains illegal characters.  Scenario file id names can only contain characters that can be used as "
    "part of a file name.  Legal characters must be printable, and must not be one of the following "
    "characters: '/', '\\', ':', '|', '*', '?', '\"', '>', or '<'. [";
} // namespace

TEST(CheckCase, SmallCasesGiveTheirMessages) {
    struct Row {
        const char *What;
        void (*Fill)(Dravik_Case &);
        std::vector<std::string> Expected;
    };
    const Row rows[] = {
        {"unnamed chunks make one message; blank names count as none",
         [](Dravik_Case &c) {
             AddRunway(c, 1, "");
             AddRunway(c, 2, "   ");
             AddRunway(c, 3, "R1");
         },
         {"0 The following runways don't have names. [1;2;]"}},
        {"names equal but for letter case name both spellings; equal names are named once",
         [](Dravik_Case &c) {
             AddRunway(c, 1, "Alpha");
             AddRunway(c, 2, "ALPHA ");
             AddRunway(c, 3, "alpha");
             AddRunway(c, 4, " Alpha");
         },
         {"0 The following runways are named \"Alpha\" and \"ALPHA\", which differ only in letter case.  "
          "The noise models cannot tell them apart: rename one of them. [1;2;]",
          "0 The following runways are named \"Alpha\" and \"alpha\", which differ only in letter case.  "
          "The noise models cannot tell them apart: rename one of them. [1;3;]",
          "0 The following runways are all named \"Alpha\". [1;4;]"}},
        {"history events may share names",
         [](Dravik_Case &c) {
             Dravik_AddHistoryEvent(c)->SetInstanceName("Run");
             Dravik_AddHistoryEvent(c)->SetInstanceName("Run");
         },
         {}},
        {"file id names of the code page's letters beyond ASCII are legal",
         [](Dravik_Case &c) {
             AddScenario(c, 1, "Twice \xE9");
             AddScenario(c, 2, "\xDF\xF8\x80");
         },
         {}},
        {"file id names: letter case does not tell them apart, a colon is illegal and still counted, "
         "empty ones clash",
         [](Dravik_Case &c) {
             AddScenario(c, 1, "Day");
             AddScenario(c, 2, "day");
             AddScenario(c, 3, " a:b ");
             AddScenario(c, 4, "a:b");
             AddScenario(c, 5, "");
             AddScenario(c, 6, "  ");
         },
         {"0 The following scenarios have the file id names \"Day\" and \"day\", which differ only in "
          "letter case.  Their runs would write the same files, one over the other: give one of them "
          "another file id name. [1;2;]",
          "0 The scenario file id name \"a:b" + Illegal + "3;4;]",
          "0 The following scenarios all have a file id name of \"a:b\".  Every scenario must have a unique "
          "file "
          "id name. [3;4;]",
          "0 The following scenarios all have a file id name of \"\".  Every scenario must have a unique "
          "file id "
          "name. [5;6;]"}},
        {"file id names that differ in the case of a letter beyond ASCII name one file too",
         [](Dravik_Case &c) {
             AddScenario(c, 1, "S\xFC");
             AddScenario(c, 2, "S\xDC");
             AddScenario(c, 3, "\xF7");
             AddScenario(c, 4, "\xD7");
         },
         {"0 The following scenarios have the file id names \"S\xFC\" and \"S\xDC\", which differ only in "
          "letter case.  Their runs would write the same files, one over the other: give one of them "
          "another file id name. [1;2;]"}},
        {"types that do not matter to the selected models are not checked",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
             Dravik_AddTarget(Id(1), c)->SetInstanceName("");
             Dravik_AddTarget(Id(2), c)->SetInstanceName("");
         },
         {}},
        {"the same targets with Brisan selected",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
             // Run options Brisan accepts, so that only the targets are reported.
             Dravik_GetRun(c)->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
             Dravik_GetRun(c)->SetElevationAndImpedance_Use(true);
             Dravik_AddTarget(Id(1), c)->SetInstanceName("");
             Dravik_AddTarget(Id(2), c)->SetInstanceName("");
         },
         {"0 The following targets don't have names. [1;2;]"}},
        {"an operating area reaching beyond the grid is refused by name; one inside it is not",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
             AddOperatingArea(c, 1, "EAST", 0.3);
             AddOperatingArea(c, 2, "NEAR", 0.0);
         },
         {"0 The military operations area EAST lies partly outside the grid.  Rivvel stops its run unless "
          "the "
          "grid encompasses every military operations area; enlarge or move the grid. [1;]"}},
        {"an operating area beyond the grid does not matter without Rivvel",
         [](Dravik_Case &c) {
             Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
             AddOperatingArea(c, 1, "EAST", 0.3);
         },
         {}},
        {"the site's own rules run though it is single",
         [](Dravik_Case &c) { Dravik_GetSite(c)->SetCaseName("  "); },
         {"0 The case doesn't have a name.  Please provide a case name. [site;]"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        row.Fill(aCase);
        EXPECT_EQ(Check(aCase), row.Expected);
    }
}

// An attack run's name, less the characters a file name cannot hold, names the probability file
// its gunnery run keeps: names that come to one file are named together, those that differ only in
// letter case once (by the unique-name check), and a name of its own is not named. The case holds
// its objects in the order of their names.
TEST(CheckCase, AttackRunNamesThatNameOneFileAreNamedTogether) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
    const char *const names[] = {"A:1", "a1", "B", "Cee", "CEE"};
    uint32_t n = 0;
    for (const char *name : names)
        Dravik_AddAttackRun(Id(++n), aCase)->SetInstanceName(name);
    std::vector<std::string> named;
    for (const std::string &line : Check(aCase))
        if (line.find("attack runs are named") != std::string::npos)
            named.push_back(line);
    EXPECT_EQ(named,
              (std::vector<std::string>{
                  "0 The following attack runs are named \"Cee\" and \"CEE\", which differ only in "
                  "letter case.  The noise models cannot tell them apart: rename one of them. [4;5;]",
                  "0 The following attack runs are named \"a1\" and \"A:1\", which name the same file once "
                  "the characters a file name cannot hold are left out and letter case is ignored.  "
                  "Rename one of them. [2;1;]"}));
}

TEST(CheckCase, ACallbackRegisteredAtStartUpAddsItsFindings) {
    // Callbacks stay registered for the process's life; this one speaks only during the test.
    static int calls = 0;
    static bool active = true;
    RegisterCheckCasecallback(Dravik_CheckCaseCallback([](Dravik_Case &, Dravik_MessageSetGenerator &g) {
        if (!active)
            return;
        ++calls;
        g.AddTip("From a callback");
    }));
    Dravik_Case aCase;
    EXPECT_EQ(Check(aCase), std::vector<std::string>{"5 From a callback []"});
    EXPECT_EQ(calls, 1);
    active = false;
}

TEST(CheckCase, CheckCurrentCaseFillsTheMessagesAsOneCommandThenAsksForTheirPage) {
    Dravik_Case clean;
    Dravik_GetCurrentCase()->Copy(clean);
    Dravik_Chunk_Messages *messages = Dravik_GetMessages(*Dravik_GetCurrentCase());
    ASSERT_NE(messages, nullptr);
    messages->SetScrollAmountInMillimeters(KV_Point<double>(3, 40));
    std::vector<Dravik_UserActionType> announced;
    Dravik_SetUserActionTestHook([&announced](bool before, Dravik_UserActionType action) {
        if (before)
            announced.push_back(action);
    });
    RecordingCaseUserInterface ui;
    W32SI_AdvanceVirtualClock(3 * 3600 * 1000 + 25 * 60 * 1000 + 7000);
    const KV_String expectedNote = KV_PointInTime::GetCurrentLocal().Format(
        "This check was performed at {12Hour}:{Minute}:{Second} {AMPM} on {DayOfWeek}, {MDYDate}.");
    Dravik_CheckCurrentCase();
    EXPECT_EQ(announced, std::vector<Dravik_UserActionType>{Dravik_UserAction_Command});

    const Dravik_MessageSet &set = messages->GetMessageSet();
    EXPECT_STREQ(set.GetTitle().GetCharPtr(), "Results of Error Check");
    EXPECT_STREQ(set.GetRegenerationInstructions().GetCharPtr(),
                 "To update this report, choose Check Case from the Case menu.");
    EXPECT_EQ(Lines(set), (std::vector<std::string>{"2 No errors or warnings were found in this case []",
                                                    "4 " + std::string(expectedNote.GetCharPtr()) + " []"}));
    EXPECT_EQ(std::string(expectedNote.GetCharPtr()).rfind("This check was performed at ", 0), 0u);
    EXPECT_EQ(messages->GetScrollAmountInMillimeters(), KV_Point<double>(0, 0));

    // The page is the user interface's to show, after the check's own user action.
    const Dravik_Chunk_ViewState *state = Dravik_GetViewState(*Dravik_GetCurrentCase());
    EXPECT_FALSE(state->GetViewId().GetViewTypeId() == Dravik_GetMessagesChunkTypeId());
    ASSERT_EQ(ui.ViewsAskedFor.size(), 1u);
    EXPECT_TRUE(ui.ViewsAskedFor[0] ==
                Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), Dravik_GetMessagesChunkTypeId()));
    Dravik_SetUserActionTestHook(nullptr);
}

TEST(CheckCase, AWarningLeavesOutTheSuccessMessage) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetReferencePointName("");
    Dravik_GetCurrentCase()->Copy(aCase);
    RecordingCaseUserInterface ui;
    Dravik_CheckCurrentCase();
    const std::vector<std::string> lines =
        Lines(Dravik_GetMessages(*Dravik_GetCurrentCase())->GetMessageSet());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("1 The case reference point doesn't have a name.", 0), 0u);
    EXPECT_EQ(lines[1].rfind("4 This check was performed at ", 0), 0u);
}

TEST(MessagesChunk, ScrollingAndReportsReachOnlyTheFullChecksumAndTheStampSurvivesTheFolder) {
    Dravik_Case aCase;
    Dravik_Chunk_Messages *messages = Dravik_GetMessages(aCase);
    const KV_UID undo = aCase.GetUndoChecksum(), list = aCase.GetListChecksum(),
                 full = aCase.GetFullChecksum();
    messages->SetScrollAmountInMillimeters(KV_Point<double>(0, 12.5));
    EXPECT_EQ(aCase.GetUndoChecksum(), undo);
    EXPECT_EQ(aCase.GetListChecksum(), list);
    EXPECT_NE(aCase.GetFullChecksum(), full);

    Dravik_MessageSet set;
    set.SetTitle("Run");
    Dravik_Message m;
    m.Category = Dravik_MessageCategory_Error;
    m.Description = "Broken";
    set.AddMessage(m);
    // A check's or run's report is saved with the case but is no edit to undo.
    const KV_UID fullBeforeSet = aCase.GetFullChecksum();
    messages->SetMessageSet(set);
    EXPECT_EQ(aCase.GetUndoChecksum(), undo);
    EXPECT_NE(aCase.GetFullChecksum(), fullBeforeSet);
    const KV_UID undoWithSet = aCase.GetUndoChecksum();
    messages->GetMessageSet().SetCaseStateChecksum(Id(77));
    messages->SetScrollAmountInMillimeters(KV_Point<double>(1, 2));
    EXPECT_EQ(aCase.GetUndoChecksum(), undoWithSet);

    KV_RegistryFolder folder;
    messages->SaveToFolder(&folder);
    Dravik_Case other;
    Dravik_Chunk_Messages *back = Dravik_GetMessages(other);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(back->GetMessageSet().GetCaseStateChecksum(), Id(77));
    EXPECT_EQ(back->GetScrollAmountInMillimeters(), KV_Point<double>(1, 2));
    EXPECT_EQ(Lines(back->GetMessageSet()), std::vector<std::string>{"0 Broken []"});
    EXPECT_EQ(back->GetFullChecksum(), messages->GetFullChecksum());

    KV_RegistryFolder bare;
    back->LoadFromFolder(&bare);
    EXPECT_FALSE(back->GetMessageSet().AreAnyMessages());
}

// A runway entered at 50.87 N, 6.65 to 6.70 W in a case whose reference point stayed at 40 N 90 W
// lies 6,000 km out, where the plane is no map of the ground: the check names it (and every other
// object so far out) as an error before a run, while objects inside the plane's reach pass.
TEST(CheckCase, ObjectsFartherThanThePlaneCoordinatesHoldAreNamed) {
    const std::string start = "0 The following objects lie farther from the case reference point (";
    const std::string middle = ") than the case's plane coordinates hold (about ";
    const struct {
        const char *What;
        KV_Point<double> Reference;
        KV_Point<double> End1, End2, Point;
        std::vector<std::string> Named;
    } rows[] = {
        {"the runway far from the default reference point, a point near it",
         {-90, 40},
         {-6.65, 50.87},
         {-6.70, 50.87},
         {-89.9, 40.1},
         {"1;"}},
        {"the reference point moved to the site, the point now far",
         {-6.675, 50.87},
         {-6.65, 50.87},
         {-6.70, 50.87},
         {-89.9, 40.1},
         {"2;"}},
        {"one runway end out of reach is enough; a point 300 km away is still inside",
         {-90, 40},
         {-90, 40},
         {-90, 48},
         {-86.5, 40},
         {"1;"}},
        // A UTM easting typed with a digit slipped (7486000 for 748600, zone 26) came back from the
        // projection as no place at all: its distance was not a number and passed.
        {"a point at a latitude of 236.78 S",
         {-33, 38},
         {-33, 38},
         {-33.01, 38},
         {-11.2, -236.7780745257937},
         {"2;"}},
        {"a point at a longitude of no number",
         {-33, 38},
         {-33, 38},
         {-33.01, 38},
         {std::nan(""), 38},
         {"2;"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetReferencePointLocation(row.Reference);
        Dravik_Chunk_Runway *runway = Dravik_AddRunway(Id(1), aCase);
        runway->SetInstanceName("RW09");
        runway->SetLocation_End1(row.End1);
        runway->SetLocation_End2(row.End2);
        Dravik_Chunk_Target *point = Dravik_AddTarget(Id(2), aCase);
        point->SetInstanceName("SCHOOL");
        point->SetLocation(row.Point);
        Dravik_GetSite(aCase)->SetNoiseModels(
            Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan | Dravik_NoiseModelId_Tessam));
        Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        Dravik_GetRun(aCase)->SetElevationAndImpedance_Use(true);
        std::vector<std::string> named;
        for (const std::string &line : Check(aCase))
            if (line.rfind(start, 0) == 0) {
                EXPECT_NE(line.find(middle), std::string::npos) << line;
                EXPECT_NE(line.find("Set the reference point to the site on the Case page"),
                          std::string::npos)
                    << line;
                named.push_back(line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2));
            }
        EXPECT_EQ(named, row.Named);
    }
}

// The gunnery models stop on a receiver file of more points of interest than their table holds; the
// check names such a case, and a case of as many as the table holds passes it.
TEST(CheckCase, TheGunneryModelsPointsOfInterestAreHeldToTheirTable) {
    const int32_t size = Gunnery_ReceiverFile::MaxPointsOfInterest;
    const std::string named = "0 The case holds " + std::to_string(size + 1) +
                              " points of interest, more than the " + std::to_string(size) +
                              " the Brisan noise model holds.";
    for (const int32_t n : {size, size + 1}) {
        SCOPED_TRACE(n);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
        for (int32_t i = 0; i < n; ++i) {
            Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(Id(100 + i), aCase);
            point->SetInstanceName(("P" + std::to_string(i)).c_str());
            point->SetLocation(Dravik_GetSite(aCase)->GetReferencePointLocation());
        }
        int32_t found = 0;
        for (const std::string &line : Check(aCase))
            found += line.rfind(named, 0) == 0 ? 1 : 0;
        EXPECT_EQ(found, n > size ? 1 : 0);
    }
}

// The reach is said in whole tens of the long-distance unit; under ten NM (a reference point near
// the pole) it read "about 0.00 NM". Below ten it is said by its first digit.
TEST(CheckCase, TheReachUnderTenUnitsIsSaidByItsFirstDigit) {
    const std::string middle = "than the case's plane coordinates hold (about ";
    const struct {
        double Latitude; // the reach: 21.97 km at 88 N, 10.99 km at 89 N, 610 m at 89.9 N
        std::string Says;
    } rows[] = {{88, "10.00 NM"}, {89, "5.00 NM"}, {89.9, "0.30 NM"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Latitude);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(20, row.Latitude));
        Dravik_Chunk_Target *point = Dravik_AddTarget(Id(2), aCase);
        point->SetInstanceName("SCHOOL");
        point->SetLocation(KV_Point<double>(20, row.Latitude - 1));
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
        Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        std::string says;
        for (const std::string &line : Check(aCase))
            if (line.find(middle) != std::string::npos) {
                const size_t at = line.find(middle) + middle.size();
                says = line.substr(at, line.find(" at its latitude", at) - at);
            }
        EXPECT_EQ(says, row.Says);
    }
}

// A training route is a located object too: one point moved 900 km out (to 79.5 W) was given to
// the route model at 2.97E6 ft from the reference point, with no word; a route inside the reach
// passes, and one point out of reach is enough.
TEST(CheckCase, ATrainingRoutePointOutOfReachIsNamed) {
    const std::string start = "0 The following objects lie farther from the case reference point (";
    const struct {
        const char *What;
        std::vector<KV_Point<double>> Points;
        std::vector<std::string> Named;
    } rows[] = {
        {"a route near the reference point", {{-90, 40}, {-89.9, 40}, {-89.8, 40.1}}, {}},
        {"its last point 900 km east", {{-90, 40}, {-89.9, 40}, {-79.5, 40}}, {"5;"}},
        {"its first point 900 km east", {{-79.5, 40}, {-89.9, 40}, {-89.8, 40.1}}, {"5;"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90, 40));
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(Id(5), aCase);
        route->SetInstanceName("IR-1");
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(static_cast<int32_t>(row.Points.size()));
        for (size_t i = 0; i < row.Points.size(); ++i)
            segments[static_cast<int32_t>(i)].SetLocation(row.Points[i]);
        route->SetSegments(segments);
        std::vector<std::string> named;
        for (const std::string &line : Check(aCase))
            if (line.rfind(start, 0) == 0)
                named.push_back(line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2));
        EXPECT_EQ(named, row.Named);
    }
}

// The receiver grid is a located object too: its centre, kept in the plane about the reference
// point, was left out of the reach check, so a grid centred 900 km out went to the models with no
// word. A centre beyond the grid page's limits is named with them, before any check builds the
// grid's places; one within them lies within the reach.
TEST(CheckCase, AGridCentreOutOfReachIsNamed) {
    const std::string start = "0 The field \"Location of Center\" (";
    const struct {
        const char *What;
        KV_Point<double> Center; // plane metres from the reference point
        size_t Named;
    } rows[] = {
        {"the grid at the reference point", {0, 0}, 0}, {"the grid 20 km east", {20000, 0}, 0},
        {"the grid 160 km east", {160000, 0}, 0},       {"the grid 900 km east", {900000, 0}, 1},
        {"the grid 900 km south", {0, -900000}, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90, 40));
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
        Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_CDNL);
        Dravik_GetGrid(aCase)->SetCenterLocation(row.Center);
        std::vector<std::string> named;
        for (const std::string &line : Check(aCase))
            if (line.rfind(start, 0) == 0)
                named.push_back(line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2));
        // The case holds no other located object.
        EXPECT_EQ(named.size(), row.Named);
    }
}

// A line end in the case name was written raw into the model inputs: an uncommented line in the
// route input, and the scenario's description pushed out of the airfield deck's title. Every name
// the inputs carry is checked, and the message names its field.
TEST(CheckCase, AControlCharacterInANameTheModelInputsCarryIsAnError) {
    const std::string tail = " holds a control character (a line end or a tab), which the model input files "
                             "cannot hold in a name.  Remove it.";
    const struct {
        const char *What;
        const char *CaseName, *RunwayName, *Address;
        std::vector<std::string> Says;
    } rows[] = {
        {"plain names", "Kestrel Field", "RW09", "1 Main St", {}},
        {"a line end in the case name",
         "Kestrel\nField",
         "RW09",
         "",
         {"0 The case name" + tail + " [site;]"}},
        {"a carriage return in a runway's name",
         "Kestrel Field",
         "RW\r09",
         "",
         {"0 The name of each of the following runways" + tail + " [1;]"}},
        {"a tab in the contact's address",
         "Kestrel Field",
         "RW09",
         "1\tMain St",
         {"0 The contact's address" + tail + " [site;]"}},
        {"a delete character in the case name",
         "Kestrel\x7f",
         "RW09",
         "",
         {"0 The case name" + tail + " [site;]"}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetCaseName(row.CaseName);
        Dravik_GetSite(aCase)->SetContact_Address(row.Address);
        AddRunway(aCase, 1, row.RunwayName);
        std::vector<std::string> says;
        for (const std::string &line : Check(aCase))
            if (line.find(tail) != std::string::npos)
                says.push_back(line);
        EXPECT_EQ(says, row.Says);
    }
}

// The route model's input quotes the names of its objects and ends a name at the next double quote;
// a run with such a name stopped at the input writer after the airfield model had run. The check
// names each one when the case runs the route model, and only then; the case name carries the
// quote (the grid file escapes it) and a relative utilization is held to a finite bound.
TEST(CheckCase, ANameTheRouteInputCannotQuoteIsAnError) {
    const std::string says = " holds the character '\"' (a double quote), which the Rivvel input file cannot "
                             "hold in a name.  Rename it to run Rivvel.";
    const struct {
        const char *What;
        Dravik_NoiseModelIdType Model;
        const char *CaseName, *AreaName;
        std::vector<std::string> Says;
    } rows[] = {
        {"plain names", Dravik_NoiseModelId_Rivvel, "Kestrel Field", "EAST MOA", {}},
        {"quotes, braces and others in the case name",
         Dravik_NoiseModelId_Rivvel,
         "Say \"{Hi}\" & <it's> \\ \xC4",
         "EAST MOA",
         {}},
        {"a quote in an area's name",
         Dravik_NoiseModelId_Rivvel,
         "Kestrel Field",
         "EAST \"A\"",
         {"0 The name of each of the following military operations areas" + says + " [2;]"}},
        {"a quote in an area's name, without the route model",
         Dravik_NoiseModelId_Tessam,
         "Kestrel Field",
         "EAST \"A\"",
         {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(row.Model));
        Dravik_GetSite(aCase)->SetCaseName(row.CaseName);
        AddOperatingArea(aCase, 2, row.AreaName, 0);
        std::vector<std::string> lines;
        for (const std::string &line : Check(aCase))
            if (line.find(says) != std::string::npos || line.find(row.CaseName) != std::string::npos)
                lines.push_back(line);
        EXPECT_EQ(lines, row.Says);
    }
}

// The grid as the model inputs carry it: a spacing of 0, 1e-300 or below gave only "Tessam Failed",
// and a 5000 by 5000 grid was computed by Tessam (780 MB) before the route model refused its own
// input. Each is an error of the check, in the user's terms, before any file is written.
TEST(CheckCase, AGridTheModelInputsCannotCarryIsAnError) {
    const double spacing = 304.8;
    struct Row {
        const char *What;
        KV_Point<double> Spacing;
        KV_Point<int32_t> Points;
        Dravik_NoiseModelIdType Model;
        std::string Says; // empty: no grid message
    };
    const Row rows[] = {
        {"the default grid", {spacing, spacing}, {101, 101}, Dravik_NoiseModelId_Rivvel, ""},
        {"a spacing of 0",
         {0, spacing},
         {101, 101},
         Dravik_NoiseModelId_Tessam,
         "The field \"Point Spacing\" (X) on the \"Grid\" page holds the value 0 ft, outside the limits of "
         "its "
         "page: the value must be between 10 and 50000 ft."},
        {"a spacing of 1e-300",
         {spacing, 1e-300},
         {101, 101},
         Dravik_NoiseModelId_Tessam,
         "The field \"Point Spacing\" (Y) on the \"Grid\" page holds the value 3.28084E-300 ft, outside the "
         "limits of its page"},
        {"a spacing of -304.8",
         {-304.8, spacing},
         {101, 101},
         Dravik_NoiseModelId_Tessam,
         "The field \"Point Spacing\" (X) on the \"Grid\" page holds the value -1000 ft, outside the limits "
         "of "
         "its page"},
        {"more points than any model takes",
         {3.048, 3.048},
         {5001, 5000},
         Dravik_NoiseModelId_Tessam,
         "The grid of 5001 by 5000 points cannot be computed: the noise models take at least 3 points in "
         "each "
         "direction and at most 25000000 points in all (5000 by 5000)."},
        {"5000 by 5000 at 1000 ft: Rivvel cannot hold its edges",
         {spacing, spacing},
         {5000, 5000},
         Dravik_NoiseModelId_Rivvel,
         "The grid reaches 2499500 ft from the reference point, which Rivvel cannot compute: its input holds "
         "each edge of the grid within 999999 ft of the reference point."},
        {"the same grid without Rivvel", {spacing, spacing}, {5000, 5000}, Dravik_NoiseModelId_Tessam, ""},
        {"just inside the route model's edges",
         {spacing, spacing},
         {1999, 1999},
         Dravik_NoiseModelId_Rivvel,
         ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(row.Model));
        Dravik_GetRun(aCase)->SetGrid_Compute(true);
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        grid->SetCenterLocation(KV_Point<double>(0, 0));
        grid->SetSpacing(row.Spacing);
        grid->SetNumPoints(row.Points);
        std::vector<std::string> grids;
        for (const std::string &line : Check(aCase))
            if ((line.find("grid") != std::string::npos || line.find("\"Grid\" page") != std::string::npos) &&
                line.find("military") == std::string::npos)
                grids.push_back(line);
        if (row.Says.empty()) {
            EXPECT_EQ(grids, std::vector<std::string>());
            continue;
        }
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(grids[0].rfind("0 " + row.Says, 0), 0u) << grids[0];
    }
}

// A point of interest or a target stands on the ground or above it: one stored below is named by
// the check with its field and the ground floor, one on the ground passes.
TEST(CheckCase, APointBelowTheGroundIsNamed) {
    const struct {
        const char *What;
        bool Target;
        double Height;
        std::string Says; // empty: no height message
    } rows[] = {
        {"a point of interest on the ground", false, 0.0, ""},
        {"a point of interest 5 m below it", false, -5.0,
         "The field \"Height\" on the page of the point of interest \"SCHOOL\" holds the value -16.4042 ft, "
         "outside the limits of its page: the value must be between 0 and 100000 ft."},
        {"a target on the ground", true, 0.0, ""},
        {"a target 1 cm below it", true, -0.01,
         "The field \"Height\" on the page of the target \"HILL\" holds the value -0.0328084 ft, outside the "
         "limits of its page: the value must be between 0 and 100000 ft."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetNoiseModels(
            Dravik_NoiseModelIdSet(row.Target ? Dravik_NoiseModelId_Brisan : Dravik_NoiseModelId_Tessam));
        if (row.Target) {
            Dravik_Chunk_Target *target = Dravik_AddTarget(Id(300), aCase);
            target->SetInstanceName("HILL");
            target->SetHeight(row.Height);
        } else {
            Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(Id(300), aCase);
            point->SetInstanceName("SCHOOL");
            point->SetHeight(row.Height);
        }
        std::vector<std::string> heights;
        for (const std::string &line : Check(aCase))
            if (line.find("\"Height\"") != std::string::npos)
                heights.push_back(line);
        if (row.Says.empty()) {
            EXPECT_EQ(heights, std::vector<std::string>());
            continue;
        }
        ASSERT_EQ(heights.size(), 1u);
        EXPECT_NE(heights[0].find(row.Says), std::string::npos) << heights[0];
    }
}

// A height above ground that its page takes is read by the models above sea level, over the site's
// elevation: 30,470 m above a site 30.48 m high went into the deck as 100,067 ft, which Tessam refused
// at its line while the check said nothing. The check names it with the height the models would read.
TEST(CheckCase, AHeightAboveGroundTheModelsCannotReadAboveSeaLevelIsNamed) {
    const struct {
        const char *What;
        double Elevation;
        Dravik_Altitude Floor;
        bool Named;
    } rows[] = {
        {"30470 m above a site at sea level", 0.0, Dravik_Altitude(30470, Dravik_AltitudeReference_AGL),
         false},
        {"30470 m above a site 30.48 m high", 30.48, Dravik_Altitude(30470, Dravik_AltitudeReference_AGL),
         true},
        {"30470 m above sea level over the same site", 30.48,
         Dravik_Altitude(30470, Dravik_AltitudeReference_MSL), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case aCase;
        Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90, 40));
        Dravik_GetSite(aCase)->SetReferencePointElevation(row.Elevation);
        AddOperatingArea(aCase, 1, "HIGH", 0);
        Dravik_GetMilitaryOperatingArea(Id(1), aCase)->SetFloor(row.Floor);
        std::vector<std::string> named;
        for (const std::string &line : Check(aCase))
            if (line.find("\"Floor\"") != std::string::npos)
                named.push_back(line);
        if (!row.Named) {
            EXPECT_EQ(named, std::vector<std::string>());
            continue;
        }
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].rfind(
                      "0 The field \"Floor\" on the page of the military operations area \"HIGH\" holds the "
                      "height "
                      "99967.19 ft above ground, which over the site's elevation is "
                      "100067.2 ft above sea level, beyond the heights the models read: a height "
                      "above sea level must be between -100000 and 100000 ft.",
                      0),
                  0u)
            << named[0];
    }
}

// A value beyond its page in one object does not stop the check before the grid, the operating
// areas and the reach of the plane coordinates are looked at: a case whose scenario ids differ only
// in letter case and whose one area flies higher than the models read still names the other area
// lying partly outside the grid. Every fault is named in the one check; only the object beyond its
// page is passed over by the checks that build its places.
TEST(CheckCase, EveryFaultIsNamedPastAValueBeyondItsPage) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetNoiseModels(
        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel));
    Dravik_GetSite(aCase)->SetReferencePointLocation(KV_Point<double>(-90, 40));
    Dravik_GetSite(aCase)->SetReferencePointElevation(30.48);
    Dravik_GetRun(aCase)->SetNoiseMetric(TESSAM_NoiseMetric_NEF);
    AddScenario(aCase, 1, "Day");
    AddScenario(aCase, 2, "DAY");
    AddOperatingArea(aCase, 3, "EAST", 0.3);
    // Far outside the grid too, but passed over: its height is named.
    AddOperatingArea(aCase, 4, "HIGH", 0.3);
    Dravik_GetMilitaryOperatingArea(Id(4), aCase)
        ->SetFloor(Dravik_Altitude(30470, Dravik_AltitudeReference_AGL));
    const std::vector<std::string> lines = Check(aCase);
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    for (const char *fault :
         {"0 The field \"Floor\" on the page of the military operations area \"HIGH\" holds the height",
          "0 The following scenarios have the file id names \"Day\" and \"DAY\", which differ only in letter "
          "case.",
          "0 The military operations area EAST lies partly outside the grid.",
          "1 You selected noise metric NEF.  Some of the noise models you selected (specifically, Rivvel) do "
          "not "
          "support this metric."})
        EXPECT_NE(all.find(fault), std::string::npos) << fault << "\n" << all;
    EXPECT_EQ(all.find("area HIGH lies partly outside"), std::string::npos) << all;
}
