// The INM import on synthetic studies: points by category, runways one chunk per end, tracks with
// their names, paths and displacements, flight profiles with the code table's aircraft, their points
// chosen, ordered and trimmed, their numbers held to their limits; the warnings of missing and
// damaged tables and records; and the code table's rows and errors.

#include "../../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "../../../../tests/DravikDialogTestSupport.h"
#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_ImportFromINM.h"
#include "Dravik_Model.h"
#include "Dravik_SubsystemManager.h"
#include "InmStudyGenerator.h"
#include "SondrelProgramText.h"

#include "KVF_FileNameInputGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KV_Exception.h"
#include "KV_FileName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace inm_fixture;

namespace {
// The shipped databases, aircraft lists and code tables where the suite installs them.
void InstallShippedAircraftData() {
    // Each file is read from one flat source folder and written below the folder of the program it
    // belongs to, which is why every entry carries both names. The INM code table is the last
    // entry, and the profile tests depend on it: without it FX16 could not become FX-16 with its
    // engine and power units.
    const struct {
        const char *Folder, *File;
    } files[] = {{"tessam", "FLIGHT01.DAT"},      {"tessam", "STATIC01.DAT"},
                 {"tessam", "INM10SEL.DAT"},      {"tessam", "Old-to-New Aircraft Code Table.txt"},
                 {"rivvel", "Flight02.dat"},      {"orvat", "Example Orvat Aircraft.txt"},
                 {"kaldo", "Kaldo Aircraft.txt"}, {"inm", "INM-to-Tessam Aircraft Code Table.txt"}};
    // The reset stands before the loop because the loop writes the code table into this same
    // folder. The code table tests below replace that file with faulty ones, so every installation
    // starts by putting the folder back.
    ResetSuiteFolder("inm");
    for (const auto &f : files)
        WriteSuiteFile(std::string(f.Folder) + "/" + f.File,
                       ReadTextFile((std::string(SUITE_DATA_DIR) + "/aircraft/") + f.File));
    WriteSuiteFile("brisan/sources/Aircraft.csv",
                   ReadTextFile((std::string(SUITE_DATA_DIR) + "/gunnery/Aircraft.csv").c_str()));
}

// Expected messages quote full path names, so the path is put into the program's form and made
// absolute by KV_FileName. Building the text by hand could differ from the importer's in its
// separators or its root, and the exact comparisons would then fail.
std::string Absolute(const fs::path &p) {
    return Str(KV_FileName(sondrel_test::ProgramPath(p).c_str()).GetAbsolutePathName());
}

// Gives the warnings in the order the importer lists them. Several tests compare the whole vector,
// so one warning too many, one too few or a changed order fails them, while an importer without
// warnings gives an empty vector.
std::vector<std::string> Warnings(const Dravik_Importer_INM &importer) {
    std::vector<std::string> out;
    if (!importer.GetWarnings().AreWarnings())
        return out;
    for (auto it = importer.GetWarnings().GetWarningMessages(); it.IsValid(); it.Increment())
        out.push_back(Str(it.Value()));
    return out;
}

// A fresh current case and a study written below a folder of the test's own.
class INMImport : public ::testing::Test {
protected:
    // The current case is overwritten with an empty one, so that chunks from an earlier test
    // cannot answer a lookup. The folder bears the running test's name and is emptied first. The
    // study is only built in memory here: a test may still change its tables before it calls
    // Write.
    void SetUp() override {
        InstallShippedAircraftData();
        Dravik_Case fresh;
        Case().Copy(fresh);
        Root = fs::path(AircraftSuiteTree()) /
               ("inm-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Root);
        Study = SmallStudy();
    }
    Dravik_Case &Case() { return *Dravik_GetCurrentCase(); }
    // Writes the tables as Study holds them at this moment and remembers where they went. A later
    // change to Study reaches the disk only through another call, and Importer must come after it
    // because it takes its file names from Paths.
    StudyPaths Write() { return Paths = WriteStudy(Root, Study); }
    // Hands over two files, the system's profile points and the case's operations; the importer
    // finds the study's folder from the second. The origin, longitude -90 and latitude 40, is the
    // point to which runway end coordinates are related, so an end at 0, 0 comes out exactly
    // there.
    Dravik_Importer_INM Importer() {
        return Dravik_Importer_INM(Case(), sondrel_test::ProgramPath(Paths.SystemProfPts).c_str(),
                                   sondrel_test::ProgramPath(Paths.CaseOpsCalc).c_str(),
                                   KV_Point<double>(-90.0, 40.0));
    }
    // The order matters: a track is tied to a runway chunk and a profile to a track chunk, so each
    // must be in the case before the step that looks for it. Tests that expect a step to throw
    // call the steps one by one instead.
    void RunSteps(Dravik_Importer_INM &importer) {
        importer.ImportPoints();
        importer.ImportRunways();
        importer.ImportFlightTracks();
        importer.ImportFlightProfiles();
    }
    fs::path Root;
    // The type is written with its namespace because the member has the same name and hides it
    // inside the class. The test bodies below name the type in the same way.
    inm_fixture::Study Study;
    StudyPaths Paths;
};

// Writes each segment as distance/angle, the distance in metres and a left turn negative, with
// blanks between segments. Ten significant digits show 1882.48 in full and still drop the rounding
// left by converting feet and nautical miles. A path without segments gives an empty text.
std::string PathText(const Dravik_Path &path) {
    std::ostringstream out;
    out.precision(10);
    for (int32_t i = 0; i < path.GetNumSegments(); ++i)
        out << (i ? " " : "") << path.GetSegment(i).GetDistance() << "/"
            << path.GetSegment(i).GetAngleToRight();
    return out.str();
}
} // namespace

TEST(INMTrackNames, JoinTheKeyWithTheClosedPatternWrittenC) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The name is the runway, the operation and the first track part, then a hyphen and the second
    // part unless that is exactly "0". The comparison is one of text: "00" is kept, giving
    // 04aA1-00. Operation T is written C, so 22L, T, C1, 2 gives 22LCC1-2, and a lower-case
    // operation stays as it is.
    struct Case {
        const char *Runway, *Op, *Track1, *Track2, *Name;
    } const cases[] = {
        {"04", "D", "D1", "0", "04DD1"},     {"22L", "T", "C1", "2", "22LCC1-2"},
        {"04", "A", "A1", "1", "04AA1-1"},   {"04", "T", "T1", "0", "04CT1"},
        {"04", "a", "A1", "00", "04aA1-00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(CreateDravikFlightTrackName(c.Runway, c.Op, c.Track1, c.Track2)), c.Name);
}

TEST_F(INMImport, FoldersComeFromTheCaseFile) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    Dravik_Importer_INM importer = Importer();
    // The case is named by the folder that holds ops_calc.dbf, the study by the folder above it,
    // and the system folder by the place of the other file. The three directories end in a slash,
    // the case name does not.
    EXPECT_EQ(Str(importer.GetCaseName()), Absolute(Root / "STUDY1" / "CASE1"));
    EXPECT_EQ(Str(importer.GetCaseDirectory()), Absolute(Root / "STUDY1" / "CASE1") + "/");
    EXPECT_EQ(Str(importer.GetStudyDirectory()), Absolute(Root / "STUDY1") + "/");
    EXPECT_EQ(Str(importer.GetSystemDirectory()), Absolute(Root / "sys_data") + "/");
    // No import step has run yet, so the report consists of its heading alone and ends right after
    // the line that introduces the objects. The whole text is compared, which also fixes its blank
    // lines.
    const std::string report = Str(importer.GetImportReport());
    EXPECT_EQ(report, "Importing from INM case " + Absolute(Root / "STUDY1" / "CASE1") +
                          "\n\nSystem Directory = " + Absolute(Root / "sys_data") +
                          "/\nCase Directory = " + Absolute(Root / "STUDY1" / "CASE1") +
                          "/\nStudy Directory = " + Absolute(Root / "STUDY1") +
                          "/\n\nStudy Origin = (-90, 40)\n\n\nThe following objects were imported\n\n");
}

TEST_F(INMImport, PointsByCategory) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    Dravik_Importer_INM importer = Importer();
    importer.ImportPoints();
    // The notes come from the point's category: BLD1 and BRG1 both get "Building", SCH1 gets the
    // school text, and POI1 is left without notes.
    struct Expected {
        const char *Name, *Notes;
        double Height;
    } const pois[] = {{"POI1", "", 30},
                      {"BLD1", "Building", 3},
                      {"BRG1", "Building", 0},
                      {"SCH1", "School, college, university", 10}};
    for (const Expected &e : pois) {
        SCOPED_TRACE(e.Name);
        const Dravik_Chunk_PointOfInterest *p = Dravik_GetPointOfInterest(e.Name, Case());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Str(p->GetNotes()), e.Notes);
        EXPECT_EQ(p->GetHeight(), e.Height);
    }
    EXPECT_NEAR(Dravik_GetPointOfInterest("POI1", Case())->GetLocation().x, -90.1, 1e-9);
    EXPECT_NEAR(Dravik_GetPointOfInterest("POI1", Case())->GetLocation().y, 40.1, 1e-9);
    ASSERT_NE(Dravik_GetWaypoint("FIX1", Case()), nullptr);
    // Both kinds of navigational aid become the same chunk type and differ by a group setting, so
    // finding the chunk by name is not enough and the setting is compared as well.
    struct NavAid {
        const char *Name;
        const KV_UID &Type;
    } const navaids[] = {{"VOR1", Dravik_GetGroupItemId_NavAidType_VOR()},
                         {"TAC1", Dravik_GetGroupItemId_NavAidType_TACAN()}};
    for (const NavAid &n : navaids) {
        const Dravik_Chunk_NavAid *a = Dravik_GetNavAid(n.Name, Case());
        ASSERT_NE(a, nullptr) << n.Name;
        EXPECT_EQ(a->GetGroupSettings().GetExistingValue(Dravik_GetGroupId_NavAidType()), n.Type) << n.Name;
    }
    // RDR1 is looked for under each of the three chunk types a point can become. It is left out
    // without a word: the list of warnings is expected to be empty at the end of this test.
    EXPECT_EQ(Dravik_GetPointOfInterest("RDR1", Case()), nullptr);
    EXPECT_EQ(Dravik_GetNavAid("RDR1", Case()), nullptr);
    EXPECT_EQ(Dravik_GetWaypoint("RDR1", Case()), nullptr);
    const std::string report = Str(importer.GetImportReport());
    // The four lines are searched for as one piece, so they must stand next to each other in this
    // order. A line for RDR1 between them would make the search fail.
    EXPECT_NE(report.find("Point of interest   SCH1\nFix (i.e., waypoint) FIX1\nNavaid VOR1\nNavaid TAC1\n"),
              std::string::npos)
        << report;
    EXPECT_TRUE(Warnings(importer).empty());
}

// INM writes its tables in either case; the folders and tables are found whatever their case.
TEST_F(INMImport, TablesAreFoundWhateverTheirCase) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    // The two renamed tables belong to different steps, one to the points and one to the tracks,
    // and are spelled differently, all in capitals and with a capital first letter. One chunk from
    // each step is looked up afterwards, so both lookups are covered.
    fs::rename(Paths.StudyFolder / "loc_pts.dbf", Paths.StudyFolder / "LOC_PTS.DBF");
    fs::rename(Paths.StudyFolder / "track.dbf", Paths.StudyFolder / "Track.DBF");
    Dravik_Importer_INM importer = Importer();
    RunSteps(importer);
    EXPECT_NE(Dravik_GetPointOfInterest("POI1", Case()), nullptr);
    EXPECT_NE(Dravik_GetFlightTrack("09DD1", Case()), nullptr);
}

TEST_F(INMImport, RunwaysOneChunkPerEndAndTheMissingEndWarned) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    Dravik_Importer_INM importer = Importer();
    importer.ImportRunways();
    const Dravik_Chunk_Runway *r09 = Dravik_GetRunway("09", Case());
    const Dravik_Chunk_Runway *r27 = Dravik_GetRunway("27", Case());
    ASSERT_TRUE(r09 && r27);
    // The runway table pairs 04 with end 22, for which the endpoints table has no row. Neither
    // direction can be placed, so runway 04 is absent too, although only 22 is named in the
    // warning checked below.
    EXPECT_EQ(Dravik_GetRunway("04", Case()), nullptr);
    // One record gives two chunks lying on the same two points with the ends exchanged: end 1 of a
    // chunk is the end it is named after, so end 1 of 09 is end 2 of 27. The points are compared
    // exactly because both chunks should hold the same numbers.
    EXPECT_EQ(r09->GetLocation_End1(), r27->GetLocation_End2());
    EXPECT_EQ(r09->GetLocation_End2(), r27->GetLocation_End1());
    // End 09 at the origin, end 27 one nautical mile east.
    EXPECT_NEAR(r09->GetLocation_End1().x, -90.0, 1e-12);
    EXPECT_NEAR(r09->GetLocation_End1().y, 40.0, 1e-12);
    // The two ends are 1852 m apart, so dividing by their difference in longitude gives the metres
    // in one degree along the 40th parallel, about 85394. The difference itself is therefore about
    // 0.0217 degrees. The tolerance of 100 m is little more than a thousandth of the result.
    const double metresPerDegreeEast = 1852.0 / (r27->GetLocation_End1().x - r09->GetLocation_End1().x);
    EXPECT_NEAR(metresPerDegreeEast, 85394.0, 100.0);
    // The far end is held to its latitude less tightly than the origin, which is returned as
    // given: a point reached by a distance and a direction may lie slightly off the parallel.
    EXPECT_NEAR(r27->GetLocation_End1().y, 40.0, 1e-4);
    EXPECT_DOUBLE_EQ(r09->GetWidth(), 150 * 0.3048);
    EXPECT_DOUBLE_EQ(r27->GetWidth(), 150 * 0.3048);
    EXPECT_EQ(Warnings(importer),
              std::vector<std::string>{
                  "Local runway endpoints file \"" + Absolute(Paths.StudyFolder / "rwy_end.dbf") +
                  "\"\ndoes not contain runway endpoint \"22\".\nSome runways will not be "
                  "imported."});
}

// A runway's width runs from 1 to 999 ft; a width beyond (a blank cell reads as -9999) gave a
// runway the case file could not keep: it read back cut to the limits.
TEST_F(INMImport, AWidthNoRunwayCanHaveLeavesThatRunwayOutWithAWarning) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const struct {
        int32_t Feet;
        bool Imported;
    } cases[] = {{-9999, false}, {0, false}, {1000, false}, {1, true}, {999, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Feet);
        // The current case is emptied for each width. Otherwise runway 27, once imported by a pass
        // with an allowed width, would still be found by a later pass that expects it to be
        // refused.
        Dravik_Case fresh;
        Case().Copy(fresh);
        // The first record is good in each pass and the second carries the width under test, so
        // runway 04 shows that a refused record does not stop the others. Both records use end 09,
        // which is why runway 27 is the one looked up: it belongs to the second record alone.
        Study.Runway.Rows = {{std::string("04"), std::string("09"), int32_t(100)},
                             {std::string("09"), std::string("27"), c.Feet}};
        Write();
        Dravik_Importer_INM importer = Importer();
        importer.ImportRunways();
        EXPECT_NE(Dravik_GetRunway("04", Case()), nullptr);
        const Dravik_Chunk_Runway *r27 = Dravik_GetRunway("27", Case());
        if (c.Imported) {
            ASSERT_NE(r27, nullptr);
            // The table gives feet and the chunk holds metres: 999 ft is 304.4952 m. Both limits,
            // 1 and 999, are themselves allowed, and an allowed width gives no warning at all.
            EXPECT_DOUBLE_EQ(r27->GetWidth(), c.Feet * 0.3048);
            EXPECT_EQ(Warnings(importer), std::vector<std::string>());
            continue;
        }
        EXPECT_EQ(r27, nullptr);
        EXPECT_EQ(Warnings(importer),
                  std::vector<std::string>{
                      "Record 2 of the local runway file \"" + Absolute(Paths.StudyFolder / "runway.dbf") +
                      "\" gives the width " + std::to_string(c.Feet) +
                      " ft, which a runway cannot have: it must be 1 to 999 ft.\nRunways "
                      "\"09\" and \"27\" will not be imported."});
    }
}

TEST_F(INMImport, TracksNamedTiedAndAdjusted) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    Dravik_Importer_INM importer = Importer();
    importer.ImportPoints();
    importer.ImportRunways();
    importer.ImportFlightTracks();
    // Paths are in metres, with 1852 to the nautical mile. For 09DD1 the first segment is 1852 +
    // 100 x 0.3048 = 1882.48. For 27AA1-1 the last segment of the table comes first and loses the
    // landing displacement: 3 x 1852 - 1000 x 0.3048 = 5251.2, and its right turn of 90 becomes
    // -90.
    struct Expected {
        const char *Name;
        Dravik_FlightTrackTypeType Type;
        const char *Runway;
        const char *Path;
    } const tracks[] = {
        // Departure: displacement 100 ft of take-off threshold added to the first segment.
        {"09DD1", Dravik_FlightTrackType_Departure, "09", "1882.48/0 926/90 5556/0"},
        // Arrival: reversed, turns swapped, first segment shortened by 1000 ft.
        {"27AA1-1", Dravik_FlightTrackType_Arrival, "27", "5251.2/0 926/-90 1852/0"},
        {"09CC1-2", Dravik_FlightTrackType_ClosedPattern, "09", "185.2/0"},
        // No runway 04; the unfilled third segment keeps its default and the later record of 2 wins.
        {"04DD2", Dravik_FlightTrackType_Departure, nullptr, "1852/0 3704/0 3048/0 7408/0"},
    };
    for (const Expected &e : tracks) {
        SCOPED_TRACE(e.Name);
        const Dravik_Chunk_FlightTrack *t = Dravik_GetFlightTrack(e.Name, Case());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetFlightTrackType(), e.Type);
        // A track whose runway is not in the case is still imported, with an empty runway id.
        // Runway 04 is such a one, since its record was left out for want of end 22.
        EXPECT_EQ(t->GetRunwayOrPad(),
                  e.Runway ? Dravik_GetRunway(e.Runway, Case())->GetInstanceId() : KV_UID());
        EXPECT_EQ(PathText(t->GetPath()), e.Path);
    }
    // The five refused tracks give four warnings in the list below, because both overflights share
    // one. A warning of this kind stands for a reason and not for a single track.
    for (const char *refused : {"09VO1", "09VO2", "27DP1", "09aX1", "09DX2"})
        EXPECT_EQ(Dravik_GetFlightTrack(refused, Case()), nullptr) << refused;
    const std::string report = Str(importer.GetImportReport());
    EXPECT_NE(
        report.find("Flight Track 09DD1\nFlight Track 27AA1-1\nFlight Track 09CC1-2\nFlight Track 04DD2\n"),
        std::string::npos);
    const std::vector<std::string> warnings = Warnings(importer);
    const std::vector<std::string> expected = {
        "Overflight tracks are not loaded; they are not supported by Dravik",
        "Tessam does not support points-type tracks (P-tracks).  Some flight tracks not loaded.",
        "Unrecognized operation type code \"a\".  Some flight tracks not loaded.",
        "Unrecognized track type code \"v\".  Some flight tracks not loaded.",
        "Some segments in \"" + Absolute(Paths.StudyFolder / "trk_segs.dbf") +
            "\"\nhave numbers below 1 or beyond the number of records of the table;\nthey were not "
            "imported."};
    // The first warning comes from the runway step, which reports the absent end 22, and is
    // covered by the runway test. It is skipped here, and the size is asserted first because
    // stepping past the start of an empty vector would be undefined.
    ASSERT_GE(warnings.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(warnings.begin() + 1, warnings.end()), expected);
}

// Segments whose track is not in the track table reach a flight track the case held already: a
// departure is adjusted as its type says (by 0), an interfacility track keeps its path as given.
TEST_F(INMImport, SegmentsReachingTracksTheCaseHeldBefore) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Both ids get the same two segments, 1 nautical mile straight on and then a left turn of 30
    // degrees with the number 0.5, but no row in the track table. The rows are added before Write,
    // since the importer reads the files and not Study.
    for (const char *id : {"D7", "D8"}) {
        Study.TrkSegs.Rows.push_back({std::string("04"), std::string("D"), std::string(id), std::string("0"),
                                      int32_t(1), std::string("S"), 1.0, 0.0});
        Study.TrkSegs.Rows.push_back({std::string("04"), std::string("D"), std::string(id), std::string("0"),
                                      int32_t(2), std::string("L"), 30.0, 0.5});
    }
    Write();
    Dravik_Chunk_FlightTrack *interfacility = Dravik_AddFlightTrack(Case());
    // The name must be the one the importer forms from the segment's key: runway 04, operation D,
    // track D7, and nothing for the second part "0". It is by this name that the segments reach a
    // track that was in the case before.
    interfacility->SetInstanceName("04DD7");
    interfacility->SetFlightTrackType(Dravik_FlightTrackType_Interfacility);
    Dravik_Chunk_FlightTrack *arrival = Dravik_AddFlightTrack(Case());
    // No type is set on this one. The path expected at the end is the one an arrival gets, so the
    // chunk's initial type decides the result, not the D in its name.
    arrival->SetInstanceName("04DD8");
    Dravik_Importer_INM importer = Importer();
    importer.ImportRunways();
    importer.ImportFlightTracks();
    EXPECT_EQ(PathText(interfacility->GetPath()), "1852/0 926/-30");
    // An arrival's path is reversed with its turns swapped, and shortened by no displacement.
    EXPECT_EQ(PathText(arrival->GetPath()), "926/30 1852/0");
}

TEST_F(INMImport, ProfilesNamedWithTheirAircraftTracksAndPoints) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Write();
    Dravik_Importer_INM importer = Importer();
    RunSteps(importer);
    // Names are counted for each aircraft and operation letter, as FX16-D01 to FX16-D03 show, and
    // a closed pattern's T becomes C. Displacements and distances are in metres: 30.48 is 100 ft,
    // 304.8 is 1000 ft, and the point at 0.3048 lies 1 ft along. A null track expects an empty
    // track id.
    struct Expected {
        const char *Name, *Track;
        double Day, Displacement;
        const char *Distances;
    } const profiles[] = {
        {"FX16-D01", "09DD1", 2.0, 30.48, "0 0.3048 0.9144"},
        {"FX16-D02", "09DD1", 4.0, 30.48, "0 0.3048 0.9144"},
        {"FX16-C01", "09CC1-2", 1.0, 30.48, "30.48 304.8 609.6"},
        {"CX130-A01", "27AA1-1", 8.0, 304.8, "304.8 609.6 0 1219.2"},
        {"FX16-D03", nullptr, 1.0, 0.0, ""},
        {"FX16-C02", "09CC1-2", 1.0, 30.48, ""},
    };
    for (const Expected &e : profiles) {
        SCOPED_TRACE(e.Name);
        const Dravik_Chunk_FlightProfile *p = Dravik_GetFlightProfile(e.Name, Case());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetFlightTrack(),
                  e.Track ? Dravik_GetFlightTrack(e.Track, Case())->GetInstanceId() : KV_UID());
        EXPECT_EQ(p->GetNumOperations_Day(), e.Day);
        // The study's operations give the evening half and the night a quarter of the day's count,
        // so three different numbers are compared and a mix-up of the periods would show.
        EXPECT_EQ(p->GetNumOperations_Evening(), e.Day / 2);
        EXPECT_EQ(p->GetNumOperations_Night(), e.Day / 4);
        // The take-off and the landing displacement receive the same value, whichever kind of
        // operation the profile has. A profile without a track has 0 in both.
        EXPECT_NEAR(p->GetDisplacement_Takeoff(), e.Displacement, 1e-9);
        EXPECT_NEAR(p->GetDisplacement_Landing(), e.Displacement, 1e-9);
        std::ostringstream d;
        d.precision(10);
        for (int32_t i = 0; i < p->GetSegments().GetNumElements(); ++i)
            d << (i ? " " : "") << p->GetSegments()[i].GetDistance();
        EXPECT_EQ(d.str(), e.Distances);
    }
    const Dravik_Chunk_FlightProfile *fx = Dravik_GetFlightProfile("FX16-D01", Case());
    // The study knows the aircraft as FX16. The name, the engine and the power units come from the
    // code table, which is why the shipped table has to be installed before the import.
    EXPECT_EQ(Str(fx->GetAircraft()), "FX-16");
    EXPECT_EQ(Str(fx->GetEngine()), "RT-220 TURBOFAN");
    EXPECT_EQ(Str(fx->GetPowerUnits()), "%NC");
    EXPECT_EQ(Str(Dravik_GetFlightProfile("CX130-A01", Case())->GetAircraft()), "CX-130");
    // The unknown aircraft's profiles are gone, their names spent.
    for (const char *gone : {"ZZ99-D01", "ZZ99-A01"})
        EXPECT_EQ(Dravik_GetFlightProfile(gone, Case()), nullptr) << gone;

    // Values at their limits and the interpolation codes of the closed pattern's points.
    using Token = Dravik_NoisefilePowerSettingToken;
    const auto &pattern = Dravik_GetFlightProfile("FX16-C01", Case())->GetSegments();
    // The first point sits on its limits: 100000 ft x 0.3048 = 30480 m, and 999 kt. The second has
    // the smallest power allowed, 0.00001. They are compared exactly because a limit must pass
    // without being altered.
    EXPECT_EQ(pattern[0].GetAltitude().GetMagnitude(), 30480.0);
    EXPECT_EQ(pattern[0].GetAltitude().GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_EQ(pattern[0].GetAirspeed(), 999.0);
    EXPECT_EQ(pattern[0].GetNoisefilePowerSetting(),
              Token(104.0, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
    EXPECT_EQ(pattern[1].GetNoisefilePowerSetting(),
              Token(0.00001, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Parallel));
    EXPECT_EQ(pattern[2].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Fixed);
    // The kept first point of the reversed departure was point 3, with CURVE_TYPE A.
    const auto &departure = fx->GetSegments();
    EXPECT_EQ(departure[0].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Fixed);
    EXPECT_EQ(departure[1].GetNoisefilePowerSetting().GetInterpolationCode(),
              Token::InterpolationCode_Variable);
    EXPECT_NEAR(departure[0].GetAltitude().GetMagnitude(), 30 * 0.3048, 1e-9);

    const std::string report = Str(importer.GetImportReport());
    EXPECT_NE(report.find("Flight Profile FX16-D01\nFlight Profile FX16-D02\nFlight Profile FX16-C01\n"
                          "Flight Profile CX130-A01\nFlight Profile FX16-D03\nFlight Profile FX16-C02\n"),
              std::string::npos)
        << report;
    const std::vector<std::string> warnings = Warnings(importer);
    const std::string unknown =
        "Unrecognized INM aircraft id ZZ99\n\nFlight profiles that reference this aircraft will not be "
        "imported."
        "\n\nIf you want these flight profiles to be imported, edit file\n\"" +
        Str(Dravik_GetINMToTessamAircraftCodeTableFileName().GetAbsolutePathName()) +
        "\" and \nadd the unrecognized aircraft id.  Then import the INM case again.\n";
    // Two profiles, ZZ99-D01 and ZZ99-A01, use the unknown aircraft, but the warning is wanted
    // once for the aircraft and not once for each profile. Counting equal texts shows this where a
    // plain search would not.
    int unknownCount = 0;
    for (const std::string &w : warnings)
        unknownCount += w == unknown;
    EXPECT_EQ(unknownCount, 1);
    EXPECT_NE(
        std::find(warnings.begin(), warnings.end(),
                  "Some profile points in \"" + Absolute(Paths.StudyFolder / "prof_pts.dbf") +
                      "\"\nhave numbers below 1 or beyond the number of records of the table;\nthey were "
                      "not imported."),
        warnings.end());
}

// A point given fixed (CURVE_TYPE "A", OP_MODE "X") runs at a fixed setting of the aircraft's noise
// data. At a thrust none of them has it was imported, to run at the setting instead: the profile is
// not imported, with a warning naming it, the point, the record and its table and the settings the
// data holds (an aircraft without any says so); every other profile is imported as before, and the
// report lists only what the case holds.
TEST_F(INMImport, APointFixedAtNoSettingLeavesItsProfileOut) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    using S = std::string;
    // One row of the operations table: one flight a day and none in the evening or at night,
    // arriving on track 27AA1-1, which the small study already has. Together with the profile
    // called HOT it becomes FX16-A01 or CJ700-A01.
    const auto op = [](S aircraft) {
        return std::vector<Cell>{aircraft, S("A"), S("HOT"), S("1"), S("27"), S("A1"), S("1"), 1.0, 0.0, 0.0};
    };
    // One row of a profile points table with a fixed altitude of 100 ft and a speed of 160 kt. The
    // operation, profile name and stage repeat those of the operations row, since these fields tie
    // a point to its operation. The last two cells decide whether the power is fixed.
    const auto pt = [](S aircraft, int32_t n, double distance, double thrust, S curve, S mode) {
        return std::vector<Cell>{aircraft, S("A"), S("HOT"), S("1"), n,   distance,
                                 100.0,    160.0,  thrust,   curve,  mode};
    };
    const S fx16 =
        "of the noise data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: "
        "give one of them, or VARIABLE to run at ";
    const S out = ".\nThe flight profile will not be imported.";
    struct Case {
        const char *Name;
        std::vector<std::vector<Cell>> Operations, StudyPoints, SystemPoints;
        std::vector<std::string> Kept, Gone;
        // STUDY and SYSTEM stand for the paths of the two profile points tables.
        std::vector<std::string> Warnings;
    };
    // The new rows follow those of the small study: their first record is number 10 in the study's
    // table and number 5 in the system's, so the point with 95 is record 11. In the system case
    // the point at 1000 ft comes first in the table and second in the profile, hence point 2 but
    // record 5. Two operations using one faulty point give two warnings, each with its own profile
    // name.
    const Case cases[] = {
        {"fixed at the afterburner",
         {op("FX16")},
         {pt("FX16", 1, 0.0, 104.0, "A", ""), pt("FX16", 2, 1000.0, 95.0, "", "")},
         {},
         {"FX16-A01"},
         {},
         {}},
        {"fixed off every setting, two operations",
         {op("FX16"), op("FX16")},
         {pt("FX16", 1, 0.0, 80.0, "", ""), pt("FX16", 2, 1000.0, 95.0, "", "X")},
         {},
         {},
         {"FX16-A01", "FX16-A02"},
         {"In the flight profile \"FX16-A01\", point 2 (record 11 of the INM table \"STUDY\"): the power 95 "
          "%NC FIXED is no fixed setting " +
              fx16 + "95 %NC" + out,
          "In the flight profile \"FX16-A02\", point 2 (record 11 of the INM table \"STUDY\"): the power 95 "
          "%NC FIXED is no fixed setting " +
              fx16 + "95 %NC" + out}},
        // Points in falling distance are turned round: the record is the point's own.
        {"from the system table",
         {op("FX16")},
         {},
         {pt("FX16", 1, 1000.0, 90.0, "A", ""), pt("FX16", 2, 0.0, 80.0, "", "")},
         {},
         {"FX16-A01"},
         {"In the flight profile \"FX16-A01\", point 2 (record 5 of the INM table \"SYSTEM\"): the power 90 "
          "%NC FIXED is no fixed setting " +
          fx16 + "90 %NC" + out}},
        {"an aircraft without a fixed setting",
         {op("CJ700")},
         {pt("CJ700", 1, 0.0, 14000.0, "A", "")},
         {},
         {},
         {"CJ700-A01"},
         {"In the flight profile \"CJ700-A01\", point 1 (record 10 of the INM table \"STUDY\"): the power "
          "14000 LBS FIXED is no fixed setting: the noise data of CJ-700 CF-70 TURBOFAN has no fixed "
          "setting; give VARIABLE to run at 14000 LBS" +
          out}},
    };
    // Root is changed in each pass so that every case writes to a folder of its own, and the
    // original has to be kept to build the next one from. Without it the folders would nest one
    // inside the other.
    const fs::path base = Root;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Dravik_Case fresh;
        // The member function is called through this because the local struct Case hides its name
        // in this test.
        this->Case().Copy(fresh);
        Study = SmallStudy();
        for (const auto &row : c.Operations)
            Study.OpsCalc.Rows.push_back(row);
        for (const auto &row : c.StudyPoints)
            Study.StudyProfPts.Rows.push_back(row);
        for (const auto &row : c.SystemPoints)
            Study.SystemProfPts.Rows.push_back(row);
        Root = base / c.Name;
        Write();
        Dravik_Importer_INM importer = Importer();
        RunSteps(importer);
        const std::string report = Str(importer.GetImportReport());
        // The study's own profiles come over as before.
        std::vector<std::string> kept = c.Kept;
        // These two profiles come from the small study and must survive in each pass, which shows
        // that a refused profile takes no other with it. They are checked in the case and in the
        // report alike.
        kept.push_back("FX16-D01");
        kept.push_back("FX16-C01");
        for (const std::string &name : kept) {
            EXPECT_NE(Dravik_GetFlightProfile(name.c_str(), this->Case()), nullptr) << name;
            EXPECT_NE(report.find("Flight Profile " + name + "\n"), std::string::npos) << name;
        }
        for (const std::string &name : c.Gone) {
            EXPECT_EQ(Dravik_GetFlightProfile(name.c_str(), this->Case()), nullptr) << name;
            EXPECT_EQ(report.find("Flight Profile " + name + "\n"), std::string::npos) << name;
        }
        // Just the first case lists a profile here. Its first point is fixed at 104, a setting the
        // noise data has, and its second runs variable at 95, which needs no such setting; both
        // points must therefore arrive.
        for (const std::string &name : c.Kept) {
            // What comes over runs as the table gives it.
            const auto &points = Dravik_GetFlightProfile(name.c_str(), this->Case())->GetSegments();
            ASSERT_EQ(points.GetNumElements(), 2);
            using Token = Dravik_NoisefilePowerSettingToken;
            EXPECT_EQ(points[0].GetNoisefilePowerSetting(),
                      Token(104.0, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
        }
        const std::vector<std::string> warnings = Warnings(importer);
        // The small study gives warnings of its own, such as those for end 22 and aircraft ZZ99.
        // Only the texts that begin with the flight profile's words are compared, and they are
        // compared as a whole list, so a case without refusals must give none.
        std::vector<std::string> refusals;
        for (const std::string &w : warnings)
            if (w.rfind("In the flight profile", 0) == 0)
                refusals.push_back(w);
        std::vector<std::string> expected;
        // The text is taken by value because the placeholder in it is overwritten. One replacement
        // is made for each word and no more: the study's path itself contains "STUDY1", so
        // searching again after the replacement would find the word inside the path.
        for (std::string w : c.Warnings) {
            if (const size_t at = w.find("STUDY"); at != std::string::npos)
                w.replace(at, 5, Absolute(Paths.StudyFolder / "prof_pts.dbf"));
            if (const size_t at = w.find("SYSTEM"); at != std::string::npos)
                w.replace(at, 6, Absolute(Paths.SystemProfPts));
            expected.push_back(w);
        }
        EXPECT_EQ(refusals, expected);
    }
}

// A missing table or a column of another type is a warning, and the step that needs it adds nothing.
TEST_F(INMImport, MissingTablesAndColumnsOfAnotherTypeAreWarnings) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Two sorts of damage share one signature: removing a file works on the written study through
    // the paths, changing a column works on the tables in memory. The unused parameter is left
    // without a name. The expected warning is a function because most of the texts contain a path.
    struct Case {
        const char *Name;
        // A table removed from the study folder, or a change to the tables written.
        std::function<void(inm_fixture::Study &, const StudyPaths &)> Damage;
        std::function<std::string(const StudyPaths &)> Warning;
        const char *Gone; // a chunk the step would have made
    };
    auto remove = [](const char *file) {
        return [file](inm_fixture::Study &, const StudyPaths &p) { fs::remove(p.StudyFolder / file); };
    };
    // Changes the column's declared kind and puts a value of that kind into the column in every
    // row, so the written file agrees with itself and is unusual just in its type. The member
    // pointer selects the table, and the captures are copies because the returned function is used
    // after this one has ended.
    auto retype = [](Table inm_fixture::Study::*table, int column, Kind kind) {
        return [table, column, kind](inm_fixture::Study &s, const StudyPaths &) {
            (s.*table).Columns[column].Type = kind;
            for (auto &row : (s.*table).Rows)
                row[column] = kind == Kind::Text    ? Cell(std::string("1"))
                              : kind == Kind::Whole ? Cell(int32_t(1))
                                                    : Cell(1.5);
        };
    };
    // Builds the message for a table that cannot be opened: what the table is, its full path and
    // what the import will leave out. A wrong column type is mostly reported with the bare file
    // name instead, which is why those cases use the fixed text below.
    auto opened = [](const char *opening, const char *file, const char *consequence) {
        return [=](const StudyPaths &p) {
            return std::string(opening) + "\"" + Absolute(p.StudyFolder / file) + "\" cannot be opened." +
                   consequence;
        };
    };
    auto fixed = [](std::string text) { return [text](const StudyPaths &) { return text; }; };
    const char *points = "\nCase points (navaids, points of interest, etc.) will not be loaded.";
    const char *runways = "\nCase runways will not be loaded.";
    const char *tracks = "\nFlight tracks will not be loaded.";
    const char *profiles = "\nFlight profiles will not be loaded.";
    // Each entry names a chunk made by the step that needs the damaged table. The runway endpoints
    // have no chunk of their own, so their loss is shown by runway 09, and the loss of the track
    // segments by track 09DD1.
    const Case cases[] = {
        {"loc_pts missing", remove("loc_pts.dbf"), opened("Local point file ", "loc_pts.dbf", points),
         "POI1"},
        {"runway missing", remove("runway.dbf"), opened("Local runway file ", "runway.dbf", runways), "09"},
        {"rwy_end missing", remove("rwy_end.dbf"),
         opened("Local runway endpoints file ", "rwy_end.dbf", runways), "09"},
        {"track missing", remove("track.dbf"), opened("Track file ", "track.dbf", tracks), "09DD1"},
        {"trk_segs missing", remove("trk_segs.dbf"), opened("Track segments file ", "trk_segs.dbf", tracks),
         "09DD1"},
        {"study prof_pts missing", remove("prof_pts.dbf"),
         opened("Local profile points file ", "prof_pts.dbf", profiles), "FX16-D01"},
        {"HEIGHT real", retype(&inm_fixture::Study::LocPts, 4, Kind::Real),
         fixed(std::string("Unrecognized column types in loc_pts.dbf.") + points), "POI1"},
        {"WIDTH text", retype(&inm_fixture::Study::Runway, 2, Kind::Text),
         fixed(std::string("Unrecognized column types in runway.dbf.") + runways), "09"},
        {"X_COORD whole", retype(&inm_fixture::Study::RwyEnd, 1, Kind::Whole),
         fixed(std::string("Unrecognized column types in rwy_end.dbf.") + runways), "09"},
        {"DISTANCE text", retype(&inm_fixture::Study::Track, 5, Kind::Text),
         fixed(std::string("Unrecognized column types in track.dbf.") + tracks), "09DD1"},
        {"SEG_NUM real", retype(&inm_fixture::Study::TrkSegs, 4, Kind::Real),
         fixed(std::string("Unrecognized column types in trk_segs.dbf.") + tracks), "09DD1"},
        {"PT_NUM real", retype(&inm_fixture::Study::StudyProfPts, 4, Kind::Real),
         [profiles](const StudyPaths &p) {
             // Both profile points tables have the same file name, so this message gives the whole
             // path, and the one for the operations table does so too.
             return "Unrecognized column types in \"" + Absolute(p.StudyFolder / "prof_pts.dbf") + "\"." +
                    profiles;
         },
         "FX16-D01"},
        {"OPS_DAY whole", retype(&inm_fixture::Study::OpsCalc, 7, Kind::Whole),
         [profiles](const StudyPaths &p) {
             return "Unrecognized column types in \"" + Absolute(p.CaseOpsCalc) + "\"." + profiles;
         },
         "FX16-D01"},
        {"CURVE_TYPE only in the study",
         [](inm_fixture::Study &s, const StudyPaths &) {
             // Takes the last two columns, CURVE_TYPE and OP_MODE, from the system's table and
             // cuts its rows to the nine cells that remain, ending with THR_SET. The study's table
             // keeps all eleven, so the same column numbers no longer fit both tables.
             s.SystemProfPts.Columns.pop_back();
             s.SystemProfPts.Columns.pop_back();
             for (auto &row : s.SystemProfPts.Rows)
                 row.resize(9);
         },
         fixed(std::string(
                   "Mismatched column indexes in study and system profile points files. This can occur if "
                   "the INM case being imported was created with a version of INM that is different from "
                   "the version of INM currently installed on your computer.") +
               profiles),
         "FX16-D01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Dravik_Case fresh;
        this->Case().Copy(fresh);
        Study = SmallStudy();
        // The folder is emptied and the whole study written before any damage is done, so a table
        // removed in one pass is there again in the next.
        fs::remove_all(Root);
        Paths = WriteStudy(Root, Study);
        c.Damage(Study, Paths);
        // A change to the tables in memory takes effect only when they are written again. The
        // cases that removed a file must not reach this line, since writing the study would bring
        // the file back; they are told apart by the word "missing" in their names, which a new
        // case has to follow.
        if (std::string(c.Name).find("missing") == std::string::npos)
            Paths = WriteStudy(Root, Study);
        Dravik_Importer_INM importer = Importer();
        RunSteps(importer);
        const std::vector<std::string> warnings = Warnings(importer);
        // The warning is only searched for among the others, because the steps that still work add
        // warnings of their own. The first one is printed on failure, and the check for an empty
        // list keeps that from reading past it.
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.Warning(Paths)), warnings.end())
            << (warnings.empty() ? "" : warnings[0]);
        // The name may belong to a point, a runway, a track or a profile depending on the case, so
        // it is looked up as all four and must be found as none.
        EXPECT_EQ(this->Case().GetChunkByInstanceName(Dravik_GetPointOfInterestChunkTypeId(), c.Gone) ||
                      Dravik_GetRunway(c.Gone, this->Case()) || Dravik_GetFlightTrack(c.Gone, this->Case()) ||
                      Dravik_GetFlightProfile(c.Gone, this->Case()),
                  false);
    }
}

namespace {
// Turns the outcome of a call into one text, the exception's name and description with a bar
// between them, so that a single comparison checks whether it threw, what it threw and what it
// said. An exception that is not a KV_Exception passes through.
std::string Thrown(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    return "no exception";
}
} // namespace

// A missing column or a table that is no dBase file ends the import; a record numbered beyond
// its table's size is left out without sizing anything by it.
TEST_F(INMImport, MissingColumnsAndDamagedTablesEndTheImport) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // HEIGHT is the last column, so it goes together with the last cell of every row and the rows
    // still fit the columns. The table is then valid in itself and lacks just a required field,
    // which ends the import instead of giving a warning.
    Study.LocPts.Columns.pop_back();
    for (auto &row : Study.LocPts.Rows)
        row.pop_back();
    Write();
    Dravik_Importer_INM importer = Importer();
    EXPECT_EQ(Thrown([&] { importer.ImportPoints(); }),
              "Missing INM Table Field|The INM table \"" + Absolute(Paths.StudyFolder / "loc_pts.dbf") +
                  "\" does not contain the \"HEIGHT\" field.  This field is required.");

    // The file is replaced after the importer was made, and the error is still expected: the track
    // step opens its tables when it runs. The path is made relative because WriteSuiteFile takes
    // names below the suite's folder.
    WriteSuiteFile(fs::relative(Paths.StudyFolder / "track.dbf", AircraftSuiteTree()).string(),
                   "not a table\n");
    EXPECT_EQ(Thrown([&] { importer.ImportFlightTracks(); }),
              "Error opening DBF file|This does not appear to be a valid .dbf file\n\nThe INM table \"" +
                  Absolute(Paths.StudyFolder / "track.dbf") + "\" cannot be read.");

    // A table cut inside its records.
    Write();
    const fs::path segments = Paths.StudyFolder / "trk_segs.dbf";
    // Cutting 40 bytes from the end leaves the header promising more record data than the file
    // holds. Only the fact that the step throws is checked, not the wording.
    fs::resize_file(segments, fs::file_size(segments) - 40);
    EXPECT_NE(Thrown([&] { importer.ImportFlightTracks(); }), "no exception");
}

// A place the case could not hold (a point's longitude beyond a half turn, a runway end 20000
// nautical miles out, farther than any place on the globe) was imported as it came: the import
// stops at the record, naming the table, the field, the value and the limits.
TEST_F(INMImport, APlaceTheCaseCannotHoldStopsTheImportAtItsRecord) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The cells are name, category, latitude, longitude and height. The height of -10 would be
    // refused as well, so the expected message also shows that the longitude is checked first.
    Study.LocPts.Rows[1] = {std::string("BLD1"), std::string("b"), 40.2, -200.0, int32_t(-10)};
    Study.RwyEnd.Rows[1] = {std::string("27"), 20000.0, 0.0, int32_t(0), int32_t(0)};
    Write();
    Dravik_Importer_INM importer = Importer();
    EXPECT_EQ(
        Thrown([&] { importer.ImportPoints(); }),
        "Damaged INM Table|Record 2 of the INM table \"" + Absolute(Paths.StudyFolder / "loc_pts.dbf") +
            "\" cannot be imported.  The LONGITUDE -200\xB0 is out of range: the value must be between -180 "
            "and 180\xB0.");
    const std::string thrown = Thrown([&] { importer.ImportRunways(); });
    // A search from position 0 that returns 0 means that the text starts with these words. The
    // comparison stops after the whole part of the lower limit, so the limit's decimals and the
    // upper limit are left open; the full text is printed on failure.
    EXPECT_EQ(thrown.rfind("Damaged INM Table|Record 2 of the INM table \"" +
                               Absolute(Paths.StudyFolder / "rwy_end.dbf") +
                               "\" cannot be imported.  The X_COORD 20000 is out of range: the value must be "
                               "between -10819.",
                           0),
              0u)
        << thrown;
}

// A point of interest stands no lower than the ground: a height below it stops the import at its
// record, naming the table, the field, the value in the table's feet and the limits.
TEST_F(INMImport, APointOfInterestBelowTheGroundStopsTheImportAtItsRecord) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The latitude and longitude lie within their limits here, so that the height of -10 is the
    // first value to be refused.
    Study.LocPts.Rows[1] = {std::string("BLD1"), std::string("b"), 40.2, -90.2, int32_t(-10)};
    Write();
    Dravik_Importer_INM importer = Importer();
    EXPECT_EQ(Thrown([&] { importer.ImportPoints(); }),
              "Damaged INM Table|Record 2 of the INM table \"" + Absolute(Paths.StudyFolder / "loc_pts.dbf") +
                  "\" cannot be imported.  The HEIGHT -10 is out of range: the value must be between 0 and "
                  "100000.");
}

// A profile's point flies no lower than the ground and no higher than its page's heights: an
// altitude beyond them, in the study's table or the system's, stops the import at its record,
// naming the table, the profile, the point, the value in the table's feet and the limits.
TEST_F(INMImport, AProfilePointBeyondItsHeightsStopsTheImportAtItsRecord) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Row counts from 0 and the message from 1, so row 5 is record 6. A profile is named in
    // messages by its key, aircraft, operation, name and stage joined by tildes. The cases with an
    // empty text expect no exception: 0 ft is itself allowed, and a system profile that the study
    // replaces may hold a bad altitude without being read.
    const struct {
        bool System;
        size_t Row;
        double Feet;
        std::string Expected; // empty: imported
    } cases[] = {
        {false, 5, -1.0,
         "Record 6 of the INM table \"{study}\" cannot be imported.  In the profile "
         "\"FX16~T~PAT~1\", point 1, the ALTITUDE -1 ft is out of range: the value must be "
         "between 0 and 100000 ft."},
        {false, 5, 100000.5,
         "Record 6 of the INM table \"{study}\" cannot be imported.  In the profile "
         "\"FX16~T~PAT~1\", point 1, the ALTITUDE 100000.5 ft is out of range: the value "
         "must be between 0 and 100000 ft."},
        {true, 1, -0.25,
         "Record 2 of the INM table \"{system}\" cannot be imported.  In the profile "
         "\"CX130~A~STD~1\", point 2, the ALTITUDE -0.25 ft is out of range: the value must "
         "be between 0 and 100000 ft."},
        {false, 0, 0.0, ""},
        // A point of a profile the system table gives and the study's replaces is never read.
        {true, 3, -5.0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Row) + " " + std::to_string(c.Feet));
        // The study is rebuilt in each pass before its one cell is changed, otherwise the bad
        // altitude of the pass before would stop the import first.
        Study = SmallStudy();
        (c.System ? Study.SystemProfPts : Study.StudyProfPts).Rows[c.Row][6] = c.Feet;
        Write();
        Dravik_Importer_INM importer = Importer();
        // The profile step is run alone: the altitude is checked in the table's own record, so
        // neither runways nor tracks are needed to reach the error.
        const std::string thrown = Thrown([&] { importer.ImportFlightProfiles(); });
        std::string expected = c.Expected.empty() ? "no exception" : "Damaged INM Table|" + c.Expected;
        // The cases are set up before Write has given the paths, so their texts carry placeholders
        // that are filled in here. A text without either placeholder is left as it is.
        for (const auto &[key, path] :
             {std::pair<std::string, std::string>("{study}", Absolute(Paths.StudyFolder / "prof_pts.dbf")),
              std::pair<std::string, std::string>("{system}", Absolute(Paths.SystemProfPts))})
            if (const size_t at = expected.find(key); at != std::string::npos)
                expected.replace(at, key.size(), path);
        EXPECT_EQ(thrown, expected);
    }
}

// Every number of a profile's point is taken as the table gives it or stops the import at its
// record: at each limit it is imported as it stands, one beyond it is refused naming the table,
// the profile, the point, the column, the value in the table's unit and the limits. A DISTANCE's
// sign says on which side of the runway's end the point lies: its size is held to the limits.
TEST_F(INMImport, AProfilePointsNumbersAreTakenAsWrittenOrRefusedAtTheirLimits) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    using Segment = Dravik_FlightProfileSegment;
    // Each entry says where a number stands in the table's row, how to read it back from an
    // imported point and by what factor it is converted: 0.3048 from feet to metres, 1 for knots
    // and power. Adding a column to the test takes one more entry.
    const struct {
        const char *Column;
        size_t Field;
        double (*Held)(const Segment &);
        double Unit;         // the case's unit per the table's
        const char *Refused; // the value's words and the limits of a value beyond them
        std::vector<double> AtLimits, Beyond;
    } fields[] = {
        {"DISTANCE",
         5,
         [](const Segment &s) { return s.GetDistance(); },
         0.3048,
         "ft is out of range: the value must be between -10000000 and 10000000 ft.",
         {10000000.0, -10000000.0, 0.0},
         {10000000.5, -10000000.5}},
        {"ALTITUDE",
         6,
         [](const Segment &s) { return s.GetAltitude().GetMagnitude(); },
         0.3048,
         "ft is out of range: the value must be between 0 and 100000 ft.",
         {0.0, 100000.0},
         {-0.5, 100000.5}},
        {"SPEED",
         7,
         [](const Segment &s) { return s.GetAirspeed(); },
         1.0,
         "kt is out of range: the value must be between 0 and 999 kt.",
         {0.0, 999.0},
         {-0.5, 999.5}},
        {"THR_SET",
         8,
         [](const Segment &s) { return s.GetNoisefilePowerSetting().GetPowerLevel(); },
         1.0,
         "is out of range: the value must be between 1e-05 and 999999.",
         {0.00001, 999999.0},
         {0.0, 999999.5}},
    };
    for (const auto &f : fields) {
        // Imports a whole fresh study in which one cell differs. Row 6 is record 7 of the table
        // and point 2 of the closed pattern, which are the numbers the refusal has to name. Any
        // exception leaves through Thrown in the loops below.
        auto import = [&](double value) {
            Dravik_Case fresh;
            Case().Copy(fresh);
            Study = SmallStudy();
            // The closed pattern's point 2, whose power runs parallel to the noise data's.
            Study.StudyProfPts.Rows[6][f.Field] = value;
            Write();
            Dravik_Importer_INM importer = Importer();
            RunSteps(importer);
        };
        for (double value : f.AtLimits) {
            SCOPED_TRACE(std::string(f.Column) + " " + std::to_string(value));
            ASSERT_EQ(Thrown([&] { import(value); }), "no exception");
            const Dravik_Chunk_FlightProfile *pattern = Dravik_GetFlightProfile("FX16-C01", Case());
            ASSERT_NE(pattern, nullptr);
            const auto &points = pattern->GetSegments();
            // The sign of a distance is dropped before the comparison: -10000000 ft must be held
            // as 3048000 m, just as 10000000 ft is. For the other columns the values at the limits
            // are not negative, so this changes nothing.
            const double held = std::fabs(value) * f.Unit;
            bool found = false;
            // All points of the profile are searched, since a changed distance may give the point
            // another place in the order. The values are compared exactly because a number at its
            // limit has to be taken as it stands.
            for (int32_t i = 0; i < points.GetNumElements(); ++i)
                found = found || f.Held(points[i]) == held;
            EXPECT_TRUE(found) << held;
        }
        for (double value : f.Beyond) {
            SCOPED_TRACE(std::string(f.Column) + " " + std::to_string(value));
            std::ostringstream text;
            // With the stream's usual six digits 10000000.5 would be written 1e+07 and could not
            // match the message, which gives the value as the table has it.
            text.precision(15);
            text << value;
            const std::string thrown = Thrown([&] { import(value); });
            EXPECT_EQ(thrown, "Damaged INM Table|Record 7 of the INM table \"" +
                                  Absolute(Paths.StudyFolder / "prof_pts.dbf") +
                                  "\" cannot be imported.  In the profile \"FX16~T~PAT~1\", point 2, the " +
                                  f.Column + " " + text.str() + " " + f.Refused);
        }
    }
}

// A cell that holds no number reads as the reader's marker, -9999, which a distance's size would
// take as 9999 ft and a count of operations as -9999: each number of a profile's point or of its
// operations that the import reads stops it at its record instead.
TEST_F(INMImport, AProfileCellThatHoldsNoNumberStopsTheImportAtItsRecord) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const struct {
        const char *Column;
        bool Operations; // of ops_calc.dbf, else of the study's prof_pts.dbf
        size_t Row, Field;
    } fields[] = {{"DISTANCE", false, 6, 5}, {"ALTITUDE", false, 6, 6}, {"SPEED", false, 6, 7},
                  {"THR_SET", false, 6, 8},  {"OPS_DAY", true, 0, 7},   {"OPS_EVE", true, 0, 8},
                  {"OPS_NIGHT", true, 0, 9}};
    // The text must occur in the written file digit by digit, so a value was taken that a double
    // holds exactly and that is easy to find. It is above the limit for SPEED, which does not
    // matter: it is overwritten before the import reads the table.
    const std::string marker = "12345.25";
    for (const auto &f : fields) {
        SCOPED_TRACE(f.Column);
        Dravik_Case fresh;
        Case().Copy(fresh);
        Study = SmallStudy();
        (f.Operations ? Study.OpsCalc : Study.StudyProfPts).Rows[f.Row][f.Field] = std::stod(marker);
        Write();
        // The cell is damaged in the written file because the tables in memory hold typed values
        // and a number column could not carry a word there.
        const fs::path table = f.Operations ? Paths.CaseOpsCalc : Paths.StudyFolder / "prof_pts.dbf";
        std::string bytes = ReadTextFile(table.string());
        const size_t at = bytes.find(marker);
        ASSERT_NE(at, std::string::npos);
        // The replacement is padded to the same eight characters. Records of a dBase file have a
        // fixed length, so a shorter text would shift every field after it and damage more than
        // the one cell.
        bytes.replace(at, marker.size(), "none    ");
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the importer opens it. Binary mode keeps bytes in the header from being
        // changed as line ends.
        std::ofstream(table, std::ios::binary) << bytes;
        Dravik_Importer_INM importer = Importer();
        // The earlier steps are run outside Thrown, since they do not read the damaged cell; an
        // exception from one of them would not be mistaken for the one expected from the profiles.
        importer.ImportPoints();
        importer.ImportRunways();
        importer.ImportFlightTracks();
        EXPECT_EQ(Thrown([&] { importer.ImportFlightProfiles(); }),
                  "Damaged INM Table|Record " + std::to_string(f.Row + 1) + " of the INM table \"" +
                      Absolute(table) + "\" holds no number in its \"" + f.Column +
                      "\" field, which the import cannot do without.");
    }
}

namespace {
// A child process begins with the table its parent may have read: start it empty.
void ForgetCodeTable() {
    // Assigns an empty table to the one the getter returns, and an empty table is read again at
    // the next call. The getter may itself read the file first and throw when that is faulty; this
    // is ignored, because a failed read leaves nothing to forget.
    try {
        Dravik_GetINMToTessamAircraftCodeTable() = Dravik_INMToTessamAircraftCodeTable();
    } catch (const KV_Exception &) {
    }
}
} // namespace

// The code table: comments, empty keys, codes that differ in case, the first faulty row's error at
// the column of its field, and nothing kept of a failed read.
TEST(INMAircraftCodeTable, ShippedTableNamesAircraftOfTheExampleDatabase) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallShippedAircraftData();
    // The table is kept for the life of the process once it is read, so the reading is done in a
    // child that hands back a text. Nothing it reads stays behind for later checks in this
    // process.
    EXPECT_EQ(InChildProcess([] {
                  ForgetCodeTable();
                  const Dravik_INMToTessamAircraftCodeTable &table = Dravik_GetINMToTessamAircraftCodeTable();
                  // The number of rows comes first, so an extra row shows even though only five
                  // codes are looked up. A code that is not found is written as a hyphen instead
                  // of being followed through a null pointer.
                  std::string out = std::to_string(table.GetNumElements());
                  for (const char *code : {"FX16", "CX130", "TX38", "HX60", "CJ700"}) {
                      const auto *e = table.GetPointerToValue(code);
                      out +=
                          e ? " " + Str(e->Aircraft) + "/" + Str(e->Engine) + "/" + Str(e->PowerUnits) : " -";
                  }
                  return out;
              }),
              "5 FX-16/RT-220 TURBOFAN/%NC CX-130/TP-56 TURBOPROP/ESHP TX-38/J-85 TURBOJET/%RPM "
              "HX-60/TS-700 TURBINE/%Q CJ-700/CF-70 TURBOFAN/LBS");
}

TEST(INMAircraftCodeTable, RowsAndTheirErrors) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallShippedAircraftData();
    // Builds one line of the table with its fields at the fixed columns 5, 67, 89 and 111. The
    // same numbers return as the columns in the expected errors, so the two must be changed
    // together.
    auto row = [](const std::string &lead, const std::string &code, const std::string &aircraft,
                  const std::string &engine, const std::string &units) {
        std::string line = lead;
        Place(line, 5, code);
        Place(line, 67, aircraft);
        Place(line, 89, engine);
        Place(line, 111, units);
        return line + "\n";
    };
    const std::string file = "inm/INM-to-Tessam Aircraft Code Table.txt";
    const std::string path = SuiteFileName(file);
    // A "#" beyond column 1 makes no comment; blanks in columns 1-10 make an empty line.
    const std::string good = "# FX16 comment\n" + std::string(10, ' ') + "text beyond column 10\n" +
                             row("", "FX16", "FX-16", "RT-220 TURBOFAN", "%NC") +
                             row(" ###", "fx16", "HX-60", "TS-700 TURBINE", "%Q");
    // Each case adds one faulty row and names the column of the first field that fails. The fields
    // depend on each other: an engine is looked up for its aircraft and the units for both, so
    // ESHP, which suits the CX-130, is refused for the FX-16.
    struct Case {
        const char *Name;
        std::string Extra, Message;
        int Column;
    } const cases[] = {
        {"repeated", row("", "FX16", "TX-38", "J-85 TURBOJET", "%RPM"), "INM Aircraft Code FX16 is repeated",
         5},
        {"aircraft", row("", "ZZ1", "ZZ-1", "RT-220 TURBOFAN", "%NC"),
         "Noisefile does not contain any records for flyover aircraft \"ZZ-1\".", 67},
        {"engine", row("", "ZZ2", "FX-16", "NO ENGINE", "%NC"),
         "Noisefiles does not contain any records for flyover aircraft \"FX-16\" and engine \"NO ENGINE\".",
         89},
        {"units", row("", "ZZ3", "FX-16", "RT-220 TURBOFAN", "ESHP"),
         "\"ESHP\" are not valid power units for Noisefile flyover aircraft \"FX-16\" and engine "
         "\"RT-220 TURBOFAN\".",
         111},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSuiteFile(file, good + c.Extra);
        // The child gives "read" when the table is accepted, so a faulty row that went unnoticed
        // would fail the comparison with that word in place of the error.
        EXPECT_EQ(InChildProcess([] {
                      ForgetCodeTable();
                      Dravik_GetINMToTessamAircraftCodeTable();
                      return std::string("read");
                  }),
                  "error: Error reading " + path + "\n" + c.Message +
                      "\n\nThis error occurred at line 5 and column " + std::to_string(c.Column) +
                      " while reading " + path + ".");
    }
    WriteSuiteFile(file, good + cases[0].Extra);
    // The first read fails at the repeated code after two good rows. Had those been kept, the
    // corrected file would find them again or be passed over; the count of 2 after it shows that
    // reading began afresh.
    EXPECT_EQ(InChildProcess([&] {
                  ForgetCodeTable();
                  std::string out;
                  try {
                      Dravik_GetINMToTessamAircraftCodeTable();
                  } catch (const KV_Exception &) {
                      out = "failed, ";
                  }
                  WriteSuiteFile(file, good);
                  KV_String aircraft, engine, units;
                  // The lower-case code must find its own row, HX-60, and not the FX-16 of the
                  // upper-case one, so the lookup tells the two apart as the reading does.
                  const bool lower = Dravik_ConvertAircraftFromINMToTessam("fx16", aircraft, engine, units);
                  out += std::to_string(Dravik_GetINMToTessamAircraftCodeTable().GetNumElements()) + " " +
                         (lower ? Str(aircraft) : "-");
                  // Read once: a later change of the file is not seen.
                  WriteSuiteFile(file, "");
                  out += " " + std::to_string(Dravik_GetINMToTessamAircraftCodeTable().GetNumElements());
                  return out;
              }),
              "failed, 2 HX-60 2");
    // A file of comments only gives no table, and each call reads it again.
    WriteSuiteFile(file, "# nothing\n");
    // A table without rows counts as not yet read: the first call gives 0 and, once the file has
    // rows, the second gives 2. The function that forgets the table relies on the same rule.
    EXPECT_EQ(InChildProcess([&] {
                  ForgetCodeTable();
                  const int32_t first = Dravik_GetINMToTessamAircraftCodeTable().GetNumElements();
                  WriteSuiteFile(file, good);
                  return std::to_string(first) + " " +
                         std::to_string(Dravik_GetINMToTessamAircraftCodeTable().GetNumElements());
              }),
              "0 2");
}

// --- The command on the headless display ---

namespace {
// The steps of the display tests record here what they see, and the test compares the list after
// the program has ended. These two stand outside the fixture so that plain functions and lambdas
// without captures can reach them; each test clears the notes first.
std::vector<std::string> Notes;
StudyPaths CommandStudy;

void Record(const std::string &note) {
    Notes.push_back(note);
}

void NoteDialog() {
    KVF_DialogBox *d = FrontDialog();
    Record(d ? "dialog " + Str(d->GetTitle()) : "no dialog");
    KeepGoing();
}

void RunTheCommand() {
    // The command does not return before its dialogs are closed, so it is started through RunLater
    // and the following steps work on the dialogs while it waits. That is why "returned" is noted
    // after the titles of both dialogs. An error and a cancelled command leave different notes.
    RunLater([] {
        try {
            Dravik_ImportFromINM();
            Record("returned");
        } catch (const KV_Exception &e) {
            Record("error " + Str(e.GetName()) + "|" + Str(e.GetDescription()));
        } catch (const KV_CancelCurrentOperationException &) {
            Record("cancelled");
        }
    });
}

// Fills the options dialog with the study's files and an origin.
void FillTheOptions() {
    const std::vector<KVF_FileNameInputGlyph *> files =
        dravik_dialog_test::InFrontDialog<KVF_FileNameInputGlyph>();
    const std::vector<KVGISxKVF_CoordinateInputGlyph *> origins =
        dravik_dialog_test::InFrontDialog<KVGISxKVF_CoordinateInputGlyph>();
    // The number of inputs is noted before they are used, so a changed dialog shows in the notes
    // instead of reading past the end of a vector. The step goes on even then, and the first file
    // is the system's table, the second the case's.
    Record("inputs " + std::to_string(files.size()) + " " + std::to_string(origins.size()));
    if (files.size() == 2 && origins.size() == 1) {
        // Notes what the dialog proposes before it is overwritten. In a fresh process these are
        // the bare file names prof_pts.dbf and ops_calc.dbf, which the test of the whole command
        // expects.
        Record("shown " + Str(files[0]->GetValue().GetPathName()) + " " +
               Str(files[1]->GetValue().GetPathName()));
        files[0]->SetValue(sondrel_test::ProgramPath(CommandStudy.SystemProfPts).c_str());
        files[1]->SetValue(sondrel_test::ProgramPath(CommandStudy.CaseOpsCalc).c_str());
        origins[0]->SetValue(KV_Point<double>(-90.0, 40.0));
    }
    KeepGoing();
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    return new KVF_NullDrawableGlyph();
}

int NumHistoryEvents() {
    int n = 0;
    for (auto it = Dravik_GetHistoryEvents(*Dravik_GetCurrentCase()); it.IsValid(); it.Increment())
        ++n;
    return n;
}

// Records every user action while it exists. The hook holds a pointer to this object, so the
// destructor takes it away again: a later action would otherwise write into a log that is gone.
// The object must stay where it was made for the same reason.
struct ActionLog {
    std::vector<std::string> Calls;
    ActionLog() {
        Dravik_SetUserActionTestHook([this](bool before, Dravik_UserActionType action) {
            Calls.push_back(std::string(before ? "before " : "after ") + std::to_string(action));
        });
    }
    ~ActionLog() { Dravik_SetUserActionTestHook(nullptr); }
};
} // namespace

// The whole command: the options asked for and kept in the configuration store, one user action,
// the warnings report and the history event holding the import report.
TEST_F(INMImport, TheCommandAsksImportsReportsAndRecords) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    CommandStudy = Write();
    ActionLog log;
    RunProgramHere(
        MakeClient,
        {RunTheCommand, NoteDialog, FillTheOptions,
         [] { dravik_dialog_test::Screenshot("dravik-inm-import-options.png"); },
         [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }, NoteDialog,
         [] { dravik_dialog_test::Screenshot("dravik-inm-import-warnings.png"); },
         [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
         [] {
             // The values are read from the configuration store and not from the dialog, which is
             // closed by now. The defaults given here, an empty name and the point 0, 0, differ
             // from what was entered, so a value that was not stored would show.
             const KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
                 "DialogBoxName_ImportFromINM_InitialImportOptionsDialogBox");
             Record(folder
                        ? "stored " + Str(KV_GetFileName(folder, "CaseOpsCalcFile", "").GetPathName()) + " " +
                              std::to_string(Dravik_GetPoint(folder, "StudyOrigin", KV_Point<double>(0, 0)).y)
                        : "no folder");
             KeepGoing();
         }});
    // The notes are joined with blanks and compared as one text, which checks their order too. The
    // latitude appears as 40.000000 because to_string writes six decimals.
    EXPECT_EQ(Joined(Notes),
              "dialog Import INM Case inputs 2 1 shown prof_pts.dbf ops_calc.dbf dialog Warning "
              "returned stored " +
                  sondrel_test::ProgramPath(CommandStudy.CaseOpsCalc) + " 40.000000");
    // One pair of calls with the same number means that the whole import is a single user action,
    // not one for each step or chunk.
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"before 1024", "after 1024"}));
    EXPECT_NE(Dravik_GetFlightProfile("FX16-D01", Case()), nullptr);
    ASSERT_EQ(NumHistoryEvents(), 1);
    const Dravik_Chunk_HistoryEvent *event = Dravik_GetHistoryEvents(Case()).Value();
    EXPECT_EQ(event->GetEventType(), Dravik_HistoryEvent_ImportINM);
    EXPECT_EQ(Str(event->GetNotes()).rfind("Importing from INM case ", 0), 0u);
    // FX16-C02 is the last profile the report lists, so finding it in the notes shows that the
    // event received the report after all the steps and not part way.
    EXPECT_NE(Str(event->GetNotes()).find("Flight Profile FX16-C02\n"), std::string::npos);
}

// A table that ends the import part way leaves the case as the command found it and closes the
// user action; the error names the table.
TEST_F(INMImport, AFailurePartWayPutsTheCaseBackAndClosesTheAction) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    // DISTANCE is the last column of the track table. That table is read in the third step, when
    // points and runways are already in the case, so there is something to be undone when the
    // import ends.
    Study.Track.Columns.pop_back();
    for (auto &row : Study.Track.Rows)
        row.pop_back();
    CommandStudy = Write();
    // A point that was there before the command, together with a copy of the case, tells restoring
    // apart from emptying: KEPT must remain while the imported runway 09 must be gone.
    Dravik_AddPointOfInterest(Case())->SetInstanceName("KEPT");
    Dravik_Case before;
    before.Copy(Case());
    ActionLog log;
    RunProgramHere(MakeClient,
                   {RunTheCommand, FillTheOptions, [] { dravik_dialog_test::ClickDialogButton("  &OK  "); },
                    [] { KeepGoing(); }});
    // The notes are the number of inputs, the proposed files and the error. The count is asserted
    // first because the third is read by its index.
    ASSERT_EQ(Notes.size(), 3u) << Joined(Notes);
    EXPECT_EQ(Notes[2], "error Missing INM Table Field|The INM table \"" +
                            Absolute(CommandStudy.StudyFolder / "track.dbf") +
                            "\" does not contain the \"DISTANCE\" field.  This field is required.");
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"before 1024", "after 1024"}));
    ExpectSameChecksums(before, Case());
    EXPECT_EQ(Dravik_GetRunway("09", Case()), nullptr);
    EXPECT_NE(Dravik_GetPointOfInterest("KEPT", Case()), nullptr);
}

// The options dialog refuses a case file of another name and a system file outside "sys_data".
TEST_F(INMImport, TheOptionsDialogChecksItsFiles) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    CommandStudy = Write();
    // The copy has the right file name and good contents but lies in the study's folder, so that
    // only its place can be the reason for refusing it.
    fs::copy_file(CommandStudy.SystemProfPts, CommandStudy.StudyFolder / "PROF_PTS.DBF");
    static StudyPaths wrong;
    wrong = CommandStudy;
    // The other way round, this is an existing table of the study in a fitting folder whose name
    // is not ops_calc.dbf.
    wrong.CaseOpsCalc = CommandStudy.StudyFolder / "loc_pts.dbf";
    // The paths are captured by copy because the step runs later, after this function has
    // returned. Each attempt passes one good file and one wrong one, so every message has a single
    // cause.
    auto fill = [](const fs::path &system, const fs::path &opsCalc) {
        return [system, opsCalc] {
            const std::vector<KVF_FileNameInputGlyph *> files =
                dravik_dialog_test::InFrontDialog<KVF_FileNameInputGlyph>();
            if (files.size() == 2) {
                files[0]->SetValue(sondrel_test::ProgramPath(system).c_str());
                files[1]->SetValue(sondrel_test::ProgramPath(opsCalc).c_str());
            }
            KeepGoing();
        };
    };
    auto noteMessage = [] {
        KVF_DialogBox *d = FrontDialog();
        Record(d ? Str(d->GetTitle()) : "no dialog");
        KeepGoing();
    };
    // The first Return closes the message and leaves the options dialog open, so the next step can
    // fill in other files without starting the command again. After the second message Escape
    // leaves the dialog, which ends the command as cancelled.
    RunProgramHere(MakeClient,
                   {RunTheCommand, fill(CommandStudy.SystemProfPts, wrong.CaseOpsCalc),
                    [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }, noteMessage,
                    [] { dravik_dialog_test::Screenshot("dravik-inm-import-wrong-case-file.png"); },
                    [] { TypeKeyAndGoOn(VK_RETURN); },
                    fill(CommandStudy.StudyFolder / "PROF_PTS.DBF", CommandStudy.CaseOpsCalc),
                    [] { dravik_dialog_test::ClickDialogButton("  &OK  "); }, noteMessage,
                    [] { TypeKeyAndGoOn(VK_RETURN); }, [] { TypeKeyAndGoOn(VK_ESCAPE); },
                    [] { KeepGoing(); }});
    EXPECT_EQ(Joined(Notes), "Generic Application: Illegal ops_calc.dbf file Generic Application: Illegal "
                             "prof_pts.dbf file cancelled");
    // A cancelled import must leave no trace in the case's history.
    EXPECT_EQ(NumHistoryEvents(), 0);
}

// GDAL reads the generated tables with the column names and types an INM study has.
TEST(INMStudyGenerator, OgrinfoListsTheColumnsWithTheirTypes) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The tool is not part of the suite, so a machine without it skips the test and does not fail
    // it.
    if (!fs::exists("/usr/bin/ogrinfo"))
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const fs::path root = fs::path(AircraftSuiteTree()) / "ogr-study";
    const inm_fixture::Study study = LargeStudy(2, 2);
    const StudyPaths paths = WriteStudy(root, study);
    const struct {
        fs::path File;
        const Table &Columns;
    } tables[] = {{paths.StudyFolder / "loc_pts.dbf", study.LocPts},
                  {paths.StudyFolder / "runway.dbf", study.Runway},
                  {paths.StudyFolder / "rwy_end.dbf", study.RwyEnd},
                  {paths.StudyFolder / "track.dbf", study.Track},
                  {paths.StudyFolder / "trk_segs.dbf", study.TrkSegs},
                  {paths.StudyFolder / "prof_pts.dbf", study.StudyProfPts},
                  {paths.CaseOpsCalc, study.OpsCalc},
                  {paths.SystemProfPts, study.SystemProfPts}};
    for (const auto &t : tables) {
        SCOPED_TRACE(t.File.string());
        // The file is opened read-only and the summary of every layer is asked for, which lists
        // the columns without printing the records.
        const ProgramResult r = RunProgram("/usr/bin/ogrinfo", {"-ro", "-so", "-al", t.File.string()});
        ASSERT_EQ(r.ExitCode, 0) << r.Output;
        for (const Column &c : t.Columns.Columns) {
            const char *type = c.Type == Kind::Text ? "String" : c.Type == Kind::Whole ? "Integer" : "Real";
            // The blank and bracket after the type close the word: without them "Integer" would
            // also be found in "Integer64", which GDAL uses for wider whole numbers.
            EXPECT_NE(r.Output.find(c.Name + ": " + type + " ("), std::string::npos) << c.Name << "\n"
                                                                                     << r.Output;
        }
    }
}
