// Airspace profiles: the Rivvel defaults of a new profile and of a folder without its keys, the
// link to an operations area or training route and what a lost link shows, the checksums, the
// checks, the text symbols and the altitude band table against committed markup. The route model's
// database of these tests holds RV-1 (engine R1, %NC) and RV-2 (engine R2X, %RPM).

#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "OperationsTestSupport.h"
#include "SondrelOwnProcess.h"

#include "KVFO_DocumentStream.h"
#include "KVFO_ExportDocumentToText.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace OperationsTest;

namespace {
using Profile = Dravik_Chunk_TrainingProfile;
using Token = Dravik_NoisefilePowerSettingToken;
using Band = Dravik_TrainingProfileAltitudeBand;
// Holds one committed table per file, named after the table with ".kvfo" added; ExpectTable reads
// from here and never writes here.
const std::string ExpectedDir = std::string(AIRCRAFT_FIXTURE_DIR) + "/airspace-profile-tables";

std::string Str(const KV_String &s) {
    return Text(s);
}

// GoogleTest builds a new fixture for each test, so each test starts with its own Case, while the
// noise data written by the constructor is shared by the tests that run in one process.
class TrainingProfileTest : public ::testing::Test {
protected:
    TrainingProfileTest() {
        // A function-local static is initialised once per process, so the records are written for
        // the first fixture only and later constructions skip the lambda. The Case member is
        // already built when this body runs, but the test bodies start after it and so find the
        // file in place.
        static const bool installed = [] {
            FlyoverRecordSpec one;
            one.Name = "RV-1";
            one.Engine = "R1";
            FlyoverRecordSpec two;
            two.Name = "RV-2";
            two.Engine = "R2X";
            two.Code = "01700";
            two.Powers = {{"85.00", "%RPM", "", ""}};
            // RV-3 (engine R3, %NC) has a fixed setting beside its variable one.
            FlyoverRecordSpec three;
            three.Name = "RV-3";
            three.Engine = "R3";
            three.Code = "01800";
            // The copy keeps the name, engine and code of RV-3, so this record adds a second
            // setting to the same aircraft. Its interpolation "F" and its power of 104.00 %NC are
            // what the checks on FIXED powers match against.
            FlyoverRecordSpec afterburner = three;
            afterburner.Opc = "02";
            afterburner.Interpolation = "F";
            afterburner.Description = "AFTERBURNER";
            afterburner.Powers = {{"104.00", "%NC", "", ""}};
            // All four records go into one file. The aircraft, engines, units and powers expected
            // by the tests below come from them, so a change here changes those expectations too.
            WriteSuiteFile("rivvel/Flight02.dat", FlyoverRecord(one) + FlyoverRecord(two) +
                                                      FlyoverRecord(three) + FlyoverRecord(afterburner));
            return true;
        }();
        (void)installed;
    }
    Dravik_Case Case;
};

// Magnitudes are in metres: the band table shows Agl(304.8) as 1,000 AGL under a heading in ft.
Dravik_Altitude Agl(double m) {
    return Dravik_Altitude(m, Dravik_AltitudeReference_AGL);
}
Dravik_Altitude Msl(double m) {
    return Dravik_Altitude(m, Dravik_AltitudeReference_MSL);
}

// The floor may lie above the ceiling: such a band is still built, and it is the checks of the
// profile that report it. The utilization is a relative weight, so values such as 2 are as valid
// as 0.5.
Band MakeBand(const Dravik_Altitude &floor, const Dravik_Altitude &ceiling, double utilization) {
    Band band;
    band.SetFloor(floor);
    band.SetCeiling(ceiling);
    band.SetRelativeUtilization(utilization);
    return band;
}

// The array gets its full length first and is then filled by index, so an empty list gives an
// array of length zero, which stands for a profile without bands.
KV_Array<Band> Bands(const std::vector<Band> &list) {
    KV_Array<Band> array(int32_t(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        array[int32_t(i)] = list[i];
    return array;
}

// A profile on an area of the case, flown by day, with one band.
Profile *LinkedProfile(Dravik_Case &aCase) {
    // Each call adds a further area and profile to the case. The link goes by instance id and not
    // by name, so repeated calls on one case still give each profile its own area.
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("Range");
    Profile *p = Dravik_AddTrainingProfile(aCase);
    p->SetAreaOrRoute(area->GetInstanceId());
    // With a link, day operations and one default band the profile raises no messages, so a test
    // can change one thing and see just the message that change causes.
    p->SetNumOperations_Day(10);
    p->SetAltitudeBands(Bands({Band()}));
    return p;
}

// The leading "E: " or "W: " is the severity. The tests compare whole strings, so the wording and
// the double spaces between sentences count.
const std::string LinkError =
    "E: The area or route (i.e., the MOA or MTR) hasn't been set for the following airspace profiles.";
const std::string ZeroOps = "W: The following airspace profiles have zero operations.";
const std::string NoBands = "E: The following airspace profiles have no altitude bands.  Every airspace "
                            "profile must have at least one.";
const std::string Inverted = "E: Each of the following airspace profiles has at least one altitude band "
                             "whose floor is higher than its ceiling.";
const std::string Unused = "E: Each of the following airspace profiles has zero utilization.  The relative "
                           "utilization of at least one of the altitude bands must be greater than zero.";
} // namespace

// RV-1, R1 and %NC are not fixed names but come from the records the fixture writes. The other
// defaults leave the profile incomplete, which is why three messages are expected at the end.
TEST_F(TrainingProfileTest, ANewProfileTakesTheRivvelDefaultsAndNeedsALinkOperationsAndBands) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = Dravik_AddTrainingProfile(Case);
    EXPECT_EQ(Str(p->GetAircraft()), "RV-1");
    EXPECT_EQ(Str(p->GetEngine()), "R1");
    EXPECT_EQ(Str(p->GetPowerUnits()), "%NC");
    EXPECT_EQ(p->GetAirspeed(), 200.0);
    EXPECT_EQ(p->GetAirTime(), 3600.0);
    EXPECT_EQ(p->GetStandoffDistance(), 0.0);
    EXPECT_EQ(p->GetAltitudeBands().GetLength(), 0);
    EXPECT_FALSE(p->IsAreaOrRouteSet());
    // The message set lists the errors before the warnings.
    EXPECT_EQ(Messages(*p), (std::vector<std::string>{LinkError, NoBands, ZeroOps}));
}

TEST_F(TrainingProfileTest, MissingKeysTakeDefaultsThatFollowTheAircraftLoaded) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = Dravik_AddTrainingProfile(Case);
    // Values other than the defaults are set first, so that a load which merely left the members
    // alone would fail: the airspeed must go from 1 back to 200 and the two bands must disappear.
    p->SetAirspeed(1);
    p->SetAltitudeBands(Bands({Band(), Band()}));
    KV_RegistryFolder folder;
    // The qualified name calls the base class version directly, so the folder gets what the base
    // saves without the keys of the profile itself.
    p->Dravik_Chunk::SaveToFolder(&folder);
    // Only the aircraft is given. The engine and power units must then come from RV-2 (R2X, %RPM)
    // and not from the defaults of a new profile, which are R1 and %NC.
    KV_SetString(&folder, "Aircraft", "RV-2");
    // The operation counts, which a profile cannot do without, are there.
    for (const char *count : {"NumOperations_Day", "NumOperations_Evening", "NumOperations_Night"})
        KV_SetDouble(&folder, count, 1);
    // A band folder with a single key: the utilization of 0.25 is read from it, while floor and
    // ceiling fall back to those of the band passed as the default, 304.8 m and 609.6 m.
    KV_RegistryFolder onlyUtilization;
    KV_SetDouble(onlyUtilization.GetFolder(KV_String("X")), "RelativeUtilization", 0.25);
    const Band read = Dravik_GetTrainingProfileAltitudeBand(&onlyUtilization, "X", Band());
    EXPECT_EQ(read.GetFloor().GetMagnitude(), 304.8);
    EXPECT_EQ(read.GetCeiling().GetMagnitude(), 609.6);
    EXPECT_EQ(read.GetCeiling().GetReference(), Dravik_AltitudeReference_AGL);
    EXPECT_EQ(read.GetRelativeUtilization(), 0.25);
    p->LoadFromFolder(&folder);
    EXPECT_EQ(Str(p->GetAircraft()), "RV-2");
    EXPECT_EQ(Str(p->GetEngine()), "R2X");
    EXPECT_EQ(Str(p->GetPowerUnits()), "%RPM");
    EXPECT_EQ(p->GetAirspeed(), 200.0);
    EXPECT_EQ(p->GetAltitudeBands().GetLength(), 0);
}

TEST_F(TrainingProfileTest, ALostLinkShowsNoneAndTheNameItHad) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    EXPECT_TRUE(p->AssociatedWithArea());
    EXPECT_EQ(Symbol(*p, "PROFILETYPE", false), "MOA");
    EXPECT_EQ(Symbol(*p, "AREAORROUTENAME", false), "Range");
    EXPECT_EQ(Str(p->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_TrainingProfileType(),
                                                    Case, false)),
              "Military Operations Area Profiles");
    // Saved while the link still points to the area, so this folder keeps both the id and the name
    // "Range" after the profile moves on to the route.
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(Case);
    route->SetInstanceName("Low");
    route->SetLongName("Low level");
    p->SetAreaOrRoute(route->GetInstanceId());
    EXPECT_EQ(Symbol(*p, "PROFILETYPE", false), "MTR");
    // The plural symbol joins the instance name and the long name with a dash, whereas
    // AREAORROUTENAME above gives the instance name alone.
    EXPECT_EQ(Symbol(*p, "AREAORROUTENAMES", false), "Low - Low level");

    // The area is deleted while the file still names it: the name is remembered.
    Case.DeleteChunk(Dravik_GetMilitaryOperatingArea(KV_String("Range"), Case)->GetInstanceId());
    Case.DeleteChunk(route->GetInstanceId());
    // A new profile reads the old folder. The saved id no longer finds a chunk in the case, so the
    // link counts as not set and only the remembered name is left.
    Profile *lost = Dravik_AddTrainingProfile(Case);
    lost->LoadFromFolder(&folder);
    EXPECT_FALSE(lost->IsAreaOrRouteSet());
    EXPECT_EQ(Symbol(*lost, "PROFILETYPE", false), "None");
    EXPECT_EQ(Symbol(*lost, "AREAORROUTENAMES", false), "None");
    const KV_UID nameKey = Dravik_GetSortingAndFilteringKey_AreaOrRouteName();
    // The last argument decides whether the remembered name appears: with true the value is "None
    // (was Range)", with false it is empty. The profile type below still reads "None" with false.
    EXPECT_EQ(Str(lost->GetSortingAndFilteringKeyValue(nameKey, Case, true)), "None (was Range)");
    EXPECT_EQ(Str(lost->GetSortingAndFilteringKeyValue(nameKey, Case, false)), "");
    EXPECT_EQ(Str(lost->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_TrainingProfileType(),
                                                       Case, false)),
              "None");
}

TEST_F(TrainingProfileTest, OnlyTheLinkAircraftAndEngineReachTheListChecksum) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    // One row per setter; List tells whether the change must also alter the list checksum. The
    // undo and full checksums must change for every row.
    struct Change {
        const char *Name;
        std::function<void()> Apply;
        bool List;
    };
    // The changes add up, because all rows act on the same profile without a reset. Each row must
    // therefore set a value that differs from what the earlier rows left: the engine row works
    // only because setting the aircraft to RV-2 leaves the engine at R1.
    const Change changes[] = {
        {"aircraft", [&] { p->SetAircraft("RV-2"); }, true},
        {"engine", [&] { p->SetEngine("R2X"); }, true},
        {"link", [&] { p->SetAreaOrRoute(KV_UID(1, 2, 3, 4)); }, true},
        {"power units", [&] { p->SetPowerUnits("%RPM"); }, false},
        {"airspeed", [&] { p->SetAirspeed(250); }, false},
        {"evening", [&] { p->SetNumOperations_Evening(1); }, false},
        {"air time", [&] { p->SetAirTime(60); }, false},
        {"bands", [&] { p->SetAltitudeBands(Bands({MakeBand(Agl(1), Agl(2), 1)})); }, false},
    };
    for (const Change &c : changes) {
        // Taken afresh before each change, so that a row is compared with the state just before it
        // and not with the original profile.
        const KV_UID list = p->GetListChecksum(), undo = p->GetUndoChecksum(), full = p->GetFullChecksum();
        c.Apply();
        EXPECT_EQ(!(p->GetListChecksum() == list), c.List) << c.Name;
        EXPECT_FALSE(p->GetUndoChecksum() == undo) << c.Name;
        EXPECT_FALSE(p->GetFullChecksum() == full) << c.Name;
    }
}

TEST_F(TrainingProfileTest, TheChecksFollowTheRulesOfTheRouteModel) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Needed by the case that mixes references: 50 m AGL over a site at 80 m is 130 m MSL, which
    // is above the floor of 100 m MSL. Comparing the bare numbers 100 and 50 would wrongly call
    // that band inverted.
    Dravik_GetSite(Case)->SetReferencePointElevation(80.0);
    // Called Case_ because a local type named Case would hide the fixture member that the loop
    // below hands to LinkedProfile.
    struct Case_ {
        const char *Name;
        std::function<void(Profile &)> Change;
        std::vector<std::string> Expected;
    };
    const Case_ cases[] = {
        {"linked, by day, one band", [](Profile &) {}, {}},
        {"evening only, two periods",
         [](Profile &p) {
             // The site has two daily periods at this point, so the 5 evening operations do not
             // count and the profile is reported as having none. The end of the test repeats these
             // counts with three periods and expects no message.
             p.SetNumOperations_Day(0);
             p.SetNumOperations_Evening(5);
         },
         {ZeroOps}},
        {"negative counts", [](Profile &p) { p.SetNumOperations_Day(-1); }, {}},
        {"first band inverted, second used",
         [](Profile &p) {
             // The inverted band (700 m over 600 m) has zero utilization and is reported all the
             // same. The second band has a utilization of 1, which keeps the message about zero
             // utilization away.
             p.SetAltitudeBands(Bands({MakeBand(Agl(700), Agl(600), 0), MakeBand(Agl(1), Agl(2), 1)}));
         },
         {Inverted}},
        {"no band used",
         [](Profile &p) {
             // Both bands are in order, floor below ceiling, so the zero utilization is the only
             // thing left to report.
             p.SetAltitudeBands(Bands({MakeBand(Agl(1), Agl(2), 0), MakeBand(Agl(3), Agl(4), 0)}));
         },
         {Unused}},
        {"100 m MSL under 50 m AGL",
         [](Profile &p) { p.SetAltitudeBands(Bands({MakeBand(Msl(100), Agl(50), 1)})); },
         {}},
        {"an unknown aircraft",
         [](Profile &p) {
             // Aircraft, engine and units are all unknown, yet one message is expected: once the
             // aircraft is not found, the engine and units are not reported as well.
             p.SetAircraft("XX-9");
             p.SetEngine("none");
             p.SetPowerUnits("none");
         },
         {"E: XX-9 is not in the library of recognized Rivvel aircraft."}},
        {"another aircraft's engine",
         [](Profile &p) { p.SetEngine("R2X"); },
         {"E: R2X is not in the library of recognized engines for Rivvel aircraft RV-1."}},
        // The database takes an empty engine for any engine; the route model's records need one.
        {"no engine",
         [](Profile &p) { p.SetEngine(""); },
         {"E: The following airspace profiles have no engine."}},
        {"other power units",
         [](Profile &p) { p.SetPowerUnits("%RPM"); },
         {"E: %RPM is not in the library of recognized power units for Rivvel aircraft RV-1 and engine R1."}},
        // A power given FIXED runs at a fixed setting of the noise data, or is refused naming it.
        {"fixed at the aircraft's fixed setting",
         [](Profile &p) {
             p.SetInstanceName("P");
             p.SetAircraft("RV-3");
             p.SetEngine("R3");
             // 104 %NC matches the afterburner record of RV-3, so the FIXED power is accepted. The
             // power units stay at %NC from the default aircraft, which RV-3 uses too.
             p.SetNoisefilePowerSetting(
                 Token(104, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
         },
         {}},
        {"fixed at a level no fixed setting has",
         [](Profile &p) {
             // RV-3 has a fixed setting, but at 104 and not at 90, so the message lists the one
             // that exists. The name "P" is set because the text quotes it.
             p.SetInstanceName("P");
             p.SetAircraft("RV-3");
             p.SetEngine("R3");
             p.SetNoisefilePowerSetting(
                 Token(90, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
         },
         {"E: In the airspace profile \"P\", the power 90 %NC FIXED is no fixed setting of the noise data of "
          "RV-3 "
          "R3, whose fixed settings are 104 %NC Afterburner: give one of them, or VARIABLE to run at 90 "
          "%NC."}},
        {"fixed on an aircraft without a fixed setting",
         [](Profile &p) {
             // The aircraft stays RV-1, whose only record is not fixed, so the message has no
             // settings to list and takes its other wording.
             p.SetInstanceName("P");
             p.SetNoisefilePowerSetting(
                 Token(80, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
         },
         {"E: In the airspace profile \"P\", the power 80 %NC FIXED is no fixed setting: the noise data of "
          "RV-1 R1 "
          "has no fixed setting; give VARIABLE to run at 80 %NC."}},
        {"interpolated at that level",
         [](Profile &p) {
             // The same level of 80 as in the row before; only the interpolation code differs, and
             // that alone removes the message.
             p.SetNoisefilePowerSetting(
                 Token(80, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Variable));
         },
         {}},
    };
    // Every case gets its own profile in the shared case. Profiles left by earlier rows stay
    // there, but the messages asked for are those of one profile, so they do not mix.
    for (const Case_ &c : cases) {
        Profile *p = LinkedProfile(Case);
        c.Change(*p);
        EXPECT_EQ(Messages(*p), c.Expected) << c.Name;
    }
    // Switched only after the loop, since the evening row above depends on the site having two
    // periods.
    Dravik_GetSite(Case)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    Profile *evening = LinkedProfile(Case);
    evening->SetNumOperations_Day(0);
    evening->SetNumOperations_Evening(5);
    EXPECT_TRUE(Messages(*evening).empty());
}

TEST_F(TrainingProfileTest, SymbolsGiveCountsAircraftAndSpeed) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    p->SetNumOperations_Night(2.5);
    EXPECT_EQ(Symbol(*p, "DAYOPS", false), "10");
    EXPECT_EQ(Symbol(*p, "NIGHTOPS", false), "2.5");
    EXPECT_EQ(Symbol(*p, "ENGINE", false), "R1");
    // The last argument adds the unit to the value; the other symbols here are asked for without
    // it.
    EXPECT_EQ(Symbol(*p, "AIRSPEED", true), "200 kts");
    // The token carries the level 80 and the power code 1 but no units. The symbol takes %NC from
    // the profile and shows the code as "Approach".
    p->SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        80, 1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
    EXPECT_EQ(Symbol(*p, "POWERSETTING", false), "80 %NC Approach");
    std::vector<std::string> names;
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetTrainingProfileChunkType()->AddTypeSpecificSymbols(symbols);
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        names.push_back(Str(it.Value().Symbol));
    // Fatal on purpose, because the indexed reads below would run past the end of a shorter list.
    // Sixteen is twelve names up to index 11 plus the last four, so the two groups cannot overlap.
    ASSERT_GE(names.size(), 16u);
    EXPECT_EQ(names[0], "Name");
    EXPECT_EQ(names[11], "Airspeed");
    // The common symbols stand between the airspeed and the profile type.
    EXPECT_EQ(names[names.size() - 4], "ProfileType");
    EXPECT_EQ(names.back(), "AltitudeBandTable");
    EXPECT_EQ(Str(Dravik_Symbol_TrainingProfile_DayOps.ColumnHeading), "Annual\nDay\nOps");
    EXPECT_EQ(Dravik_Symbol_TrainingProfile_AreaOrRouteNames.Flags, 2u);
}

namespace {
// Binary mode keeps line endings as they are, so tables are compared byte for byte. A file that
// cannot be opened gives an empty string, which then shows up as a differing table.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses the non-fatal EXPECT_TRUE, since a fatal assertion cannot be used in a function that
// returns a value; after a failure the caller still gets whatever the stream holds.
std::string TableOf(const Profile *p) {
    KVFO_DocumentStream stream;
    EXPECT_TRUE(p->ProcessFlowObjectSymbol("ALTITUDEBANDTABLE", KV_String(), stream));
    return Str(stream);
}

// Compares with the committed markup; a differing table is written beside the build for review.
void ExpectTable(const Profile *p, const std::string &name) {
    const std::string actual = TableOf(p);
    const std::string expected = ReadFile(ExpectedDir + "/" + name + ".kvfo");
    // A matching table leaves the disk untouched. Otherwise the actual markup is saved under the
    // same file name in the build directory, and the expectation below still fails the test.
    if (actual != expected) {
        std::filesystem::create_directories(
            (std::string(SONDREL_BINARY_DIR) + "/demo/airspace-profile-tables").c_str());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the comparison is reported.
        std::ofstream((std::string(SONDREL_BINARY_DIR) + "/demo/airspace-profile-tables/").c_str() + name +
                          ".kvfo",
                      std::ios::binary)
            << actual;
    }
    EXPECT_EQ(actual, expected) << name;
}

// The table is only a fragment, so it is wrapped in a document, section, block stream and
// paragraph before it is converted to text. Splitting on whitespace and joining with single spaces
// makes the result independent of column widths and line breaks.
std::string LaidOutWords(const std::string &table) {
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>" << table.c_str()
           << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>";
    std::istringstream in(Str(KV_ConvertDocumentToText(stream.GetDocument())));
    std::string word, words;
    while (in >> word)
        words += (words.empty() ? "" : " ") + word;
    return words;
}
} // namespace

TEST_F(TrainingProfileTest, TheBandTableShowsEachBandInItsOwnReference) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    // The metres are chosen to give round feet: 304.8 is 1,000, 1524 is 5,000, 3048 is 10,000 and
    // 6096 is 20,000. Floor and ceiling use different references within each band, so a table that
    // applied one reference to both would fail.
    p->SetAltitudeBands(Bands({MakeBand(Agl(304.8), Msl(1524), 2), MakeBand(Msl(3048), Agl(6096), 0.5)}));
    ExpectTable(p, "two-bands");
    // The words run across the columns line by line, so the two-line heading "Relative
    // Utilization" is split by the units "ft ft". The utilizations appear as given, 2 and 0.5, and
    // are not scaled to a sum.
    EXPECT_EQ(LaidOutWords(TableOf(p)),
              "Floor Ceiling Relative ft ft Utilization 1,000 AGL 5,000 MSL 2 10,000 MSL 20,000 AGL 0.5");
    // Without bands the table keeps its heading rows and has no others.
    p->SetAltitudeBands(Bands({}));
    ExpectTable(p, "no-bands");
    EXPECT_EQ(LaidOutWords(TableOf(p)), "Floor Ceiling Relative ft ft Utilization");
}

TEST_F(TrainingProfileTest, TheRouteModelHasOperationsWhenAProfileFliesOneOfItsAircraft) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_GetSite(Case)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(Case, Dravik_NoiseModelId_Rivvel));
    Profile *p = Dravik_AddTrainingProfile(Case);
    // A profile now exists, but its aircraft is not in the database, so it does not count as an
    // operation of the model.
    p->SetAircraft("XX-9");
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(Case, Dravik_NoiseModelId_Rivvel));
    // Only the aircraft changes. The profile still has no link, no bands and zero operation
    // counts, so the answer rests on the aircraft being known and not on the profile being
    // complete.
    p->SetAircraft("RV-2");
    EXPECT_TRUE(Dravik_ComputeScenarioHasOperations(Case, Dravik_NoiseModelId_Rivvel));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(Case, Dravik_NoiseModelId_Tessam));
    // The profile with RV-2 is still in the case; taking the model out of the site's set is enough
    // to turn the answer to false.
    Dravik_GetSite(Case)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(Case, Dravik_NoiseModelId_Rivvel));
}

TEST_F(TrainingProfileTest, TheRememberedNameFeedsNoChecksum) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    Case.DeleteChunk(p->GetAreaOrRoute());
    // Makes sure the key is really written under this name; otherwise the loop would add a key of
    // its own instead of replacing the saved one.
    ASSERT_TRUE(folder.DoesExist("AreaOrRouteName"));
    const KV_UID nameKey = Dravik_GetSortingAndFilteringKey_AreaOrRouteName();
    std::vector<KV_UID> sums;
    // The same folder is loaded twice into the same profile with just the remembered name changed,
    // so any difference in the checksums could come only from that name. The key value checked
    // inside the loop proves that each name was in fact read.
    for (const char *name : {"Range", "Other"}) {
        KV_SetString(&folder, "AreaOrRouteName", name);
        p->LoadFromFolder(&folder);
        EXPECT_EQ(Text(p->GetSortingAndFilteringKeyValue(nameKey, Case, true)),
                  std::string("None (was ") + name + ")");
        for (const KV_UID &sum : {p->GetUndoChecksum(), p->GetListChecksum(), p->GetFullChecksum()})
            sums.push_back(sum);
    }
    // Each pass adds the undo, list and full checksums in that order, so indexes 0 to 2 belong to
    // "Range", 3 to 5 to "Other", and each sum is compared with the one three places on.
    EXPECT_EQ(sums[0], sums[3]);
    EXPECT_EQ(sums[1], sums[4]);
    EXPECT_EQ(sums[2], sums[5]);
}

TEST_F(TrainingProfileTest, TheLinkIsWrittenAfterTheBands) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Profile *p = LinkedProfile(Case);
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    KV_String xml;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(xml), folder, "Profile", KV_UID());
    const std::string text = Text(xml);
    // The quotes are part of the search text: without the closing one, 'AreaOrRoute would also
    // match the key AreaOrRouteName and could give the wrong position.
    const size_t bands = text.find("'AltitudeBands'"), link = text.find("'AreaOrRoute'");
    const size_t airTime = text.find("'AirTime'");
    // A key that is not found gives npos, the largest size_t, which would pass as the right-hand
    // side of a less-than check. The air time needs no such assertion, as it stands only on the
    // left, where npos fails.
    ASSERT_NE(bands, std::string::npos);
    ASSERT_NE(link, std::string::npos);
    EXPECT_LT(airTime, bands);
    EXPECT_LT(bands, link);
    EXPECT_NE(text.find("'AreaOrRouteName'"), std::string::npos);
}
