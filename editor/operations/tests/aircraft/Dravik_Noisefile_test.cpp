// The aircraft noise databases: reading a hand-made database, every message a damaged record
// gives (with the file, line and column), the aircraft ID conflicts, the indexes and queries, the
// closest record's code order and ties, the appearance of descriptions and the record dump.

#include "AircraftTestSupport.h"
#include "Dravik_Noisefile.h"
#include "SondrelOwnProcess.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// Read from and not written to: the damaged databases below are built in the suite's own files.
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;

// Has to run before a Dravik_Noisefile is built, since the constructor reads the files. It also
// puts back any file that an earlier test replaced.
void InstallFixtureDatabases() {
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
}

// Walks its own copy of the iterator and copies each text, so the result can be compared as a
// whole. The order is kept, which makes a comparison with a written list a check of the sorting
// too.
std::vector<std::string> Texts(KV_ReadOnlyIterator<KV_String> it) {
    std::vector<std::string> out;
    for (; it.IsValid(); it.Increment())
        out.emplace_back(it.Value().GetCharPtr());
    return out;
}

// Does the same for records, reduced to their descriptions, which are enough to tell the records
// of one aircraft apart in the hand-made database.
std::vector<std::string> Descriptions(Dravik_NoisefileRecordIterator it) {
    std::vector<std::string> out;
    for (; it.IsValid(); it.Increment())
        out.emplace_back(it.Value().OperationPowerDescription.GetCharPtr());
    return out;
}

// The exception reading the Tessam database raises, or a failure when it raises none.
KV_Exception ReadFailure() {
    // The constructor does the whole read, so building the object is enough to raise the error.
    // Both files of the flavor must be written beforehand, because a missing one raises an error
    // of its own.
    try {
        Dravik_Noisefile database(Dravik_NoisefileFlavor_Tessam);
    } catch (const KV_Exception &e) {
        return e;
    }
    // FAIL cannot be used here, as it returns without a value. The empty exception then fails the
    // caller's text comparisons as well, and the loop goes on to its next case.
    ADD_FAILURE() << "the database was read without an error";
    return KV_Exception("", "");
}

std::string ParserError(const std::string &source, const std::string &message, int line, int column) {
    return message + "\n\nThis error occurred at line " + std::to_string(line) + " and column " +
           std::to_string(column) + " while " + source + ".";
}

// The database is read anew for each test, so no test depends on what another did with its object.
class NoisefileTest : public ::testing::Test {
protected:
    // The function returns nothing, so the comma operator supplies the value for the member.
    const bool Installed = (InstallFixtureDatabases(), true);
    // Must stay declared after Installed. Members are initialized in the order of their
    // declaration, and this one reads the files that the other has just written.
    Dravik_Noisefile Tessam{Dravik_NoisefileFlavor_Tessam};
};
} // namespace

// --- damaged files ---

struct FlyoverDamage {
    const char *Name;
    // Changes one part of a spec that is otherwise at its defaults, so the reported error can only
    // come from that part.
    std::function<void(FlyoverRecordSpec &)> Damage;
    std::string Message;
    int Line, Column; // in the second record, lines 6 to 8 of the file
};

TEST(NoisefileReading, EachDamagedFlyoverFieldGivesItsMessageAtItsLineAndColumn) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The aircraft ID is the record letter, the type letter and the five-character code, starting
    // at column 10. With the code "0160 " it reads as FM0160, six characters where seven are
    // required, and the message leaves out the trailing blank.
    const FlyoverDamage cases[] = {
        {"mixed-case type", [](auto &s) { s.Kind = "Military"; },
         "Expected either \"MILITARY\" or \"CIVILIAN\", but instead read \"Military\"", 6, 1},
        {"static letter", [](auto &s) { s.Letter = "R"; },
         "Expected \"F\" in column 10, but instead read \"R\"", 6, 10},
        {"type letter", [](auto &s) { s.TypeLetter = "C"; },
         "Expected \"M\" in column 11, but instead read \"C\"", 6, 11},
        {"short ID", [](auto &s) { s.Code = "0160 "; },
         "Expected 7-character aircraft ID, but instead read \"FM0160\"", 6, 10},
        {"one-digit OPC", [](auto &s) { s.Opc = " 1"; },
         "Expected 2-digit operation power code (OPC), but instead read \"1\"", 6, 17},
        {"interpolation", [](auto &s) { s.Interpolation = "X"; },
         "Expected either \"V\", \"P\", or \"F\", but instead read \"X\"", 6, 20},
        {"no name", [](auto &s) { s.Name = ""; }, "Expected aircraft name", 7, 1},
        {"engines", [](auto &s) { s.Engines = " x"; }, "Expected number of engines, but instead read \"x\"",
         7, 41},
        {"zero engines", [](auto &s) { s.Engines = "00"; }, "Number of engines cannot be zero", 7, 41},
        {"decimal airspeed", [](auto &s) { s.Airspeed = "300.5"; },
         "Expected airspeed, but instead read \"300.5\"", 7, 110},
        {"airspeed 0", [](auto &s) { s.Airspeed = "0"; },
         "Airspeed of 0 is outside the legal range of 1 to 1000 kts", 7, 110},
        {"airspeed 1001", [](auto &s) { s.Airspeed = "1001"; },
         "Airspeed of 1001 is outside the legal range of 1 to 1000 kts", 7, 110},
        {"no description", [](auto &s) { s.Description = ""; },
         "Expected a description of the operation power setting (for example, \"APPROACH POWER\")", 8, 1},
        {"no units",
         [](auto &s) {
             // A group holds the value, the units, the lower limit and the upper limit. A value
             // without units is an error, placed at the column where the units should start.
             s.Powers = {{"80.00", "", "", ""}};
         },
         "Expected power setting units", 8, 31},
        {"lower limit",
         [](auto &s) {
             // The limit must not exceed the value, and 81.5 is above 80. The column is that of
             // the limit, and the message writes the field "80.00" as 80.
             s.Powers = {{"80.00", "%NC", "81.5", ""}};
         },
         "Lower power setting limit of 81.5 %NC is greater than the power setting value of 80 %NC", 8, 42},
        {"upper limit",
         [](auto &s) {
             // The blank lower limit is accepted as absent. Only the upper limit is compared, and
             // 79 lies below 80.
             s.Powers = {{"80.00", "%NC", "", "79"}};
         },
         "Upper power setting limit of 79 %NC is less than the power setting value of 80 %NC", 8, 51},
        {"blank second group, third without units",
         [](auto &s) {
             // A group that is blank throughout is passed over and does not end the list: the
             // third group is still read, and its missing units are reported.
             s.Powers = {{"80", "%NC", "", ""}, {}, {"5", "", "", ""}};
         },
         "Expected power setting units", 8, 70},
    };
    // The constructor reads this file as well, so it has to hold a good record, or its own error
    // could take the place of the expected one.
    WriteSuiteFile("tessam/Static01.dat", StaticRecord({}));
    // Names the file by the path the reader reports. The same text serves the title, after the
    // word "Error", and the end of the description.
    const std::string source = "Flyover noisefile \"" + SuiteFileName("tessam/Flight01.dat") + "\"";
    for (const FlyoverDamage &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new spec for each case, so that the damages do not add up.
        FlyoverRecordSpec damaged;
        c.Damage(damaged);
        // The good record in front shows that the reader gets through a whole record and still
        // reports the right place in the next.
        WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord({}) + FlyoverRecord(damaged));
        const KV_Exception e = ReadFailure();
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Error " + source);
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  ParserError(source, c.Message, c.Line, c.Column));
    }
}

// The static layout is close to the flyover one but shifted: the interpolation letter is at column
// 19 instead of 20, and the number of engines at 55 instead of 41. The single record starts the
// file, so the lines count from 1.
TEST(NoisefileReading, StaticRecordsUseTheirOwnLettersAndColumns) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name;
        std::function<void(StaticRecordSpec &)> Damage;
        std::string Message;
        int Line, Column;
    } const cases[] = {
        {"flyover letter", [](auto &s) { s.Letter = "F"; },
         "Expected \"R\" in column 10, but instead read \"F\"", 1, 10},
        {"interpolation", [](auto &s) { s.Interpolation = "Q"; },
         "Expected either \"V\", \"P\", or \"F\", but instead read \"Q\"", 1, 19},
        {"zero engines", [](auto &s) { s.Engines = " 0"; }, "Number of engines cannot be zero", 2, 55},
        {"third group without units",
         [](auto &s) {
             // A static group is a value and its units, without limits. As in flyover records, a
             // blank group in the middle is skipped and the one after it is checked.
             s.Powers = {{"70", "%NC"}, {"", ""}, {"9", ""}};
         },
         "Expected power setting units", 3, 51},
    };
    // The flyover file stays good through all the cases, so the static file is the only possible
    // source of an error.
    WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord({}));
    const std::string source = "Static noisefile \"" + SuiteFileName("tessam/Static01.dat") + "\"";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        StaticRecordSpec damaged;
        c.Damage(damaged);
        WriteSuiteFile("tessam/Static01.dat", StaticRecord(damaged));
        const KV_Exception e = ReadFailure();
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  ParserError(source, c.Message, c.Line, c.Column));
    }
}

// An aircraft ID must stand for one aircraft name, one engine and, in static records, one
// suppressor. The conflict lies between two records that are each well formed, so it shows only
// when they are compared.
TEST(NoisefileReading, OneAircraftIdWithTwoNamesEnginesOrSuppressorsStopsTheRead) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Both specs keep the default ID FM01600 and differ from the default record in one name, plus
    // another operation power code.
    FlyoverRecordSpec otherName, otherEngine;
    otherName.Name = "FX-17";
    otherName.Opc = "02";
    otherEngine.Engine = "RT-230";
    otherEngine.Opc = "02";
    StaticRecordSpec hushed, plugged;
    // Both static specs set a suppressor, so the conflict is between two real names and not
    // between a name and a blank.
    hushed.Suppressor = "HUSH HOUSE";
    plugged.Suppressor = "PLUG";
    plugged.Opc = "02";
    struct Case {
        std::string Flyover, Static, Title, Lines;
    } const cases[] = {
        {FlyoverRecord({}) + FlyoverRecord(otherName), StaticRecord({}), "Error in Flyover NOISEFILE",
         "Aircraft ID FM01600 matches more than one aircraft name\n\nAircraft Name 1  = FX-16\nAircraft Name "
         "2  = FX-17\n"},
        {FlyoverRecord({}) + FlyoverRecord(otherEngine), StaticRecord({}), "Error in Flyover NOISEFILE",
         "Aircraft ID FM01600 matches more than one engine name\n\nEngine Name 1  = RT-220\nEngine Name 2  = "
         "RT-230\n"},
        {FlyoverRecord({}), StaticRecord(hushed) + StaticRecord(plugged), "Error in Static NOISEFILE",
         "Aircraft ID RM01600 matches more than one noise suppressor name\n\nNoise Suppressor Name 1  = HUSH "
         "HOUSE\nNoise Suppressor Name 2  = PLUG\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Lines);
        // Both files are written for each case. The flyover conflict of the second case has to be
        // gone before the static one of the third can be the error raised.
        WriteSuiteFile("tessam/Flight01.dat", c.Flyover);
        WriteSuiteFile("tessam/Static01.dat", c.Static);
        const KV_Exception e = ReadFailure();
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), c.Title);
        // The description repeats the title and lists the two values in file order. It gives no
        // line or column, unlike the errors of a single field.
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()), c.Title + "\n\n" + c.Lines);
    }
}

TEST(NoisefileReading, ABlankLineEndsTheRecordsAndAMissingFileIsAnError) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    FlyoverRecordSpec second;
    // The second record has a name and ID of its own, so it would show up in the list of names if
    // the reader went past the blank line.
    second.Name = "ZZ-9";
    second.Code = "09900";
    // A line of spaces alone already counts as blank, and the good record after it is not read.
    WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord({}) + "   \n" + FlyoverRecord(second));
    // A blank first line gives a database with no static records at all, which is not an error.
    WriteSuiteFile("tessam/Static01.dat", "\n" + StaticRecord({}));
    {
        Dravik_Noisefile db(Dravik_NoisefileFlavor_Tessam);
        EXPECT_EQ(Texts(db.GetAircraftNames_Flyover()), std::vector<std::string>{"FX-16"});
        EXPECT_TRUE(Texts(db.GetAircraftNames_Static()).empty());
        EXPECT_FALSE(db.GetAllRecords_Static().IsValid());
    }
    // An empty set of records is accepted but an absent file is not: the flyover file is still
    // good, so the error comes from the removed one.
    RemoveSuiteFile("tessam/Static01.dat");
    EXPECT_THROW(Dravik_Noisefile{Dravik_NoisefileFlavor_Tessam}, KV_Exception);
}

// --- the hand-made database ---

TEST_F(NoisefileTest, RecordsAreSortedAndTheFieldsReadAsTheColumnsSay) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // ST-1 and SH-6 are absent here and appear in the static list below, as the two kinds of
    // record are indexed apart.
    EXPECT_EQ(Texts(Tessam.GetAircraftNames_Flyover()),
              (std::vector<std::string>{"AC-A", "AC-B", "CJ-1", "HX-1", "MX-1"}));
    EXPECT_EQ(Texts(Tessam.GetAircraftNames_Static()), (std::vector<std::string>{"AC-A", "SH-6", "ST-1"}));
    // CJ-1 appears among the engines because that aircraft's engine field is blank and takes the
    // aircraft's name.
    EXPECT_EQ(Texts(Tessam.GetEngineNames_Flyover()),
              (std::vector<std::string>{"CJ-1", "E1", "E2", "M1", "T1"}));
    EXPECT_EQ(Texts(Tessam.GetNoiseSuppressorNames()),
              (std::vector<std::string>{"HUSH HOUSE", "NONE", "NOZZLE PLUG"}));
    // The order matters beyond display: Approach comes before Cruise, and that decides between
    // them when a level lies equally far from both.
    EXPECT_EQ(Descriptions(Tessam.GetMatchingRecords_Flyover("AC-A", "")),
              (std::vector<std::string>{"Afterburner", "Approach", "Cruise", "Pattern", "Zoom"}));

    // The level 90 is exactly the Cruise setting in %NC, so the distance is 0 and no other
    // Variable record can come before it.
    const Dravik_Noisefile_Record &cruise =
        Tessam.GetClosestMatchingRecord(Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "",
                                        Dravik_Noisefile_InterpolationCode_Variable, 90, "%NC");
    // The key follows the columns of the record's first line: the ID FMA0001 from column 10, the
    // operation power code 02 from column 17, and the interpolation letter V at column 20.
    EXPECT_EQ(std::string(cruise.RecordKey.GetCharPtr()), "FMA000102CV");
    EXPECT_EQ(cruise.Airspeed, 300);
    EXPECT_EQ(std::string(cruise.DragConfiguration.GetCharPtr()), "Clean");
    // Ends the test on a wrong count, because the lines below index the second setting.
    ASSERT_EQ(cruise.NumPowerSettings, 2);
    EXPECT_EQ(cruise.PowerSettings[0].LowerLimit, 70);
    EXPECT_EQ(cruise.PowerSettings[0].UpperLimit, 100);
    // One record can give its power in several units. This second setting is the one a query in
    // LBS is measured against.
    EXPECT_EQ(cruise.PowerSettings[1].Value, 10800);
    EXPECT_EQ(std::string(cruise.PowerSettings[1].Units.GetCharPtr()), "LBS");

    // A blank engine reads as the aircraft name; a blank suppressor as "NONE".
    EXPECT_TRUE(Tessam.ContainsRecords_Flyover("CJ-1", "CJ-1"));
    EXPECT_TRUE(Tessam.ContainsRecords_Static("AC-A", "E1", "NONE"));
    EXPECT_TRUE(Tessam.IsAircraftCivilian("CJ-1"));
}

TEST_F(NoisefileTest, ExistenceMatchingAndAvailableListsFilterAsAsked) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    EXPECT_TRUE(Tessam.ContainsRecords_Flyover("AC-A", ""));
    // E2 is an engine of the database but not one of AC-A, so aircraft and engine have to match in
    // the same record.
    EXPECT_FALSE(Tessam.ContainsRecords_Flyover("AC-A", "E2"));
    EXPECT_FALSE(Tessam.ContainsRecords_Flyover("NOPE", ""));
    EXPECT_TRUE(Tessam.ContainsRecords_Static("ST-1", "", "NOZZLE PLUG"));
    // ST-1 has suppressors in its static records, so "NONE" is not among its choices. It has to be
    // named like any other suppressor and matches only records that were read as "NONE".
    EXPECT_FALSE(Tessam.ContainsRecords_Static("ST-1", "", "NONE"));
    // The flyover dispatchers ignore the suppressor.
    EXPECT_TRUE(Tessam.ContainsRecords(Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "WHATEVER"));
    EXPECT_EQ(Texts(Tessam.GetAvailableNoiseSuppressors_Static("ST-1", "S1")),
              (std::vector<std::string>{"HUSH HOUSE", "NOZZLE PLUG"}));
    // The list gathers the units from all the settings of the matching records, and each unit
    // appears once.
    EXPECT_EQ(Texts(Tessam.GetAvailablePowerUnits_Flyover("AC-A", "E1")),
              (std::vector<std::string>{"%NC", "LBS"}));
    EXPECT_EQ(Texts(Tessam.GetAvailablePowerUnits_Static("AC-A", "E1", "NONE")),
              (std::vector<std::string>{"%NC", "LBS"}));
    // The records of MX-1 use different units, and it is enough that one of them has the units
    // asked for.
    EXPECT_TRUE(Tessam.IsPowerUnits_Flyover("MX-1", "M1", "LBS"));
    EXPECT_FALSE(Tessam.IsPowerUnits_Flyover("MX-1", "M1", "%RPM"));
    EXPECT_EQ(std::string(Tessam.GetDefaultAircraft_Flyover().GetCharPtr()), "AC-A");
    EXPECT_EQ(std::string(Tessam.GetDefaultNoiseSuppressor_Static("ST-1", "").GetCharPtr()), "HUSH HOUSE");
    EXPECT_EQ(std::string(Tessam.GetDefaultPowerUnits_Flyover("CJ-1", "CJ-1").GetCharPtr()), "LBS");
}

// The defaults of a new operation are the first of the lists the user picks from, and an engine
// has records exactly when it is among the available ones: for every flyover aircraft with each
// of the database's engines, its own or not.
TEST_F(NoisefileTest, DefaultsAreTheFirstOfTheAvailableListsForEveryAircraftAndEngine) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The engines of all aircraft, so that each aircraft is also tried with engines that are not
    // its own: five aircraft with five engines make 25 pairs.
    const std::vector<std::string> engines = Texts(Tessam.GetEngineNames_Flyover());
    for (const std::string &aircraft : Texts(Tessam.GetAircraftNames_Flyover())) {
        SCOPED_TRACE(aircraft);
        const std::vector<std::string> own = Texts(Tessam.GetAvailableEngines_Flyover(aircraft.c_str()));
        // An empty list would leave nothing for front() to return, so the test ends here.
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(Tessam.GetDefaultEngine_Flyover(aircraft.c_str()).GetCharPtr(), own.front());
        for (const std::string &engine : engines) {
            SCOPED_TRACE(engine);
            const bool available = std::find(own.begin(), own.end(), engine) != own.end();
            // Checks both directions: an available engine must have records, and an engine left
            // out of the list must have none.
            EXPECT_EQ(Tessam.ContainsRecords_Flyover(aircraft.c_str(), engine.c_str()), available);
            // Units and their default are asked for only where the pair has records.
            if (!available)
                continue;
            const std::vector<std::string> units =
                Texts(Tessam.GetAvailablePowerUnits_Flyover(aircraft.c_str(), engine.c_str()));
            ASSERT_FALSE(units.empty());
            EXPECT_EQ(Tessam.GetDefaultPowerUnits_Flyover(aircraft.c_str(), engine.c_str()).GetCharPtr(),
                      units.front());
        }
    }
}

TEST_F(NoisefileTest, AircraftIdsAndTheHelicopterAndCivilianTests) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The starting texts make it visible whether a lookup wrote to its output arguments.
    KV_String name = "unchanged", engine = "unchanged", supp = "unchanged";
    // The ID belongs to a static record, and ST-1 has no flyover records. The flyover lookup finds
    // it all the same, so it is not limited to the flyover file.
    EXPECT_TRUE(Tessam.FindFlyoverAircraftById("RMS0002", name, engine));
    EXPECT_EQ(std::string(name.GetCharPtr()) + "/" + engine.GetCharPtr(), "ST-1/S1");
    EXPECT_TRUE(Tessam.FindStaticAircraftById("RMS0002", name, engine, supp));
    EXPECT_EQ(std::string(supp.GetCharPtr()), "NOZZLE PLUG");
    // The lookups above have overwritten the name, so it is set again to show that a lookup
    // without a match returns false and leaves the argument alone.
    name = "unchanged";
    EXPECT_FALSE(Tessam.FindFlyoverAircraftById("FXX9999", name, engine));
    EXPECT_EQ(std::string(name.GetCharPtr()), "unchanged");
    // Two IDs of one name and engine: the later record in array order.
    EXPECT_EQ(std::string(Tessam.FindFlyoverAircraftId("AC-A", "E1").GetCharPtr()), "FMA0002");
    // ST-1 with S1 has one ID for each suppressor: RMS0001 for the hush house and RMS0002 for the
    // nozzle plug. The suppressor is therefore needed to pick the ID.
    EXPECT_EQ(std::string(Tessam.FindStaticAircraftId("ST-1", "S1", "HUSH HOUSE").GetCharPtr()), "RMS0001");
    EXPECT_TRUE(Tessam.IsAircraftHelicopter("HX-1"));
    EXPECT_TRUE(Tessam.IsAircraftHelicopter("SH-6")); // static records only
    EXPECT_FALSE(Tessam.IsAircraftHelicopter("AC-A"));
    EXPECT_FALSE(Tessam.IsAircraftCivilian("ST-1"));
    // The short form drops the leading record letter, which is what tells flyover from static.
    EXPECT_EQ(std::string(Dravik_AircraftIdToShortAircraftId("FM60001").GetCharPtr()), "M60001");
}

// The interpolation code is weighed before the distance. Fixed at 80 gives Afterburner at 104, 24
// away, although the Variable record Approach is exactly at 80. Distance decides only among
// records of equal standing, and at 85 both Approach and Cruise are 5 away, so the earlier one
// stays.
TEST_F(NoisefileTest, TheClosestRecordFollowsTheCodeOrderAndKeepsTheFirstOfEqualDistances) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    using IC = Dravik_Noisefile_InterpolationCodeType;
    struct Case {
        const char *Aircraft;
        IC Code;
        // The level is compared only with settings in the units of the case, so the same aircraft
        // can give different records for different units.
        double Level;
        const char *Units;
        const char *Expected;
    } const cases[] = {
        {"AC-A", Dravik_Noisefile_InterpolationCode_Variable, 85, "%NC", "Approach"}, // 80 and 90 tie
        {"AC-A", Dravik_Noisefile_InterpolationCode_Variable, 100, "%NC", "Zoom"},
        {"AC-A", Dravik_Noisefile_InterpolationCode_Parallel, 100, "%NC", "Pattern"},
        {"AC-A", Dravik_Noisefile_InterpolationCode_Fixed, 80, "%NC", "Afterburner"},
        // No Parallel record: the nearest Variable one, though a Fixed one is nearer.
        {"AC-B", Dravik_Noisefile_InterpolationCode_Parallel, 90, "LBS", "Takeoff"},
        // No Fixed record: Variable before Parallel.
        {"CJ-1", Dravik_Noisefile_InterpolationCode_Fixed, 12000, "LBS", "Appr 85 kts"},
        // A record without a setting in the units takes no part.
        {"MX-1", Dravik_Noisefile_InterpolationCode_Variable, 9000, "%NC", "Low"},
        {"MX-1", Dravik_Noisefile_InterpolationCode_Variable, 80, "LBS", "High"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Aircraft) + " " + std::to_string(c.Level));
        const Dravik_Noisefile_Record &r = Tessam.GetClosestMatchingRecord(
            Dravik_Noisefile_RecordType_Flyover, c.Aircraft, "", "", c.Code, c.Level, c.Units);
        EXPECT_EQ(std::string(r.OperationPowerDescription.GetCharPtr()), c.Expected);
    }
}

TEST_F(NoisefileTest, NoFittingRecordRaisesMissingRecords) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // AC-A with E1 has records, but none with a setting in %RPM, which is treated like having no
    // records. The message names the aircraft and engine but neither the units nor the suppressor.
    try {
        Tessam.GetClosestMatchingRecord(Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "ignored",
                                        Dravik_Noisefile_InterpolationCode_Variable, 80, "%RPM");
        // FAIL returns from the test, so the static half below is not run if this call raises
        // nothing.
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Missing Records in NOISEFILE");
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  "There are no flyover NOISEFILE records that match aircraft = AC-A, engine = E1.");
    }
    // The static message also names the suppressor, because it takes part in choosing static
    // records.
    try {
        Tessam.GetClosestMatchingRecord(Dravik_Noisefile_RecordType_Static, "ST-1", "S1", "HUSH HOUSE",
                                        Dravik_Noisefile_InterpolationCode_Fixed, 80, "LBS");
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  "There are no static NOISEFILE records that match aircraft = ST-1, engine = S1, noise "
                  "suppressor = "
                  "HUSH HOUSE.");
    }
}

TEST_F(NoisefileTest, TheRouteModelsDatabaseHasNoStaticRecords) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // A second database next to the fixture's own. Each flavor keeps its records apart, so AC-A,
    // which has static records in the other one, has none here.
    Dravik_Noisefile rivvel(Dravik_NoisefileFlavor_Rivvel);
    EXPECT_EQ(Texts(rivvel.GetAircraftNames_Flyover()), std::vector<std::string>{"RV-1"});
    EXPECT_FALSE(rivvel.ContainsRecords_Static("RV-1", "", ""));
    EXPECT_FALSE(rivvel.ContainsRecords_Static("AC-A", "", ""));
    EXPECT_FALSE(rivvel.GetAllRecords_Static().IsValid());
}

TEST_F(NoisefileTest, TheDumpMatchesTheCommittedText) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    KV_StringStream dump;
    Tessam.Dump(dump);
    // The length is passed along so that the whole dump is compared byte for byte. A change to the
    // dump's form or to the fixture database has to come with a matching change of the committed
    // text.
    EXPECT_EQ(std::string(dump.GetCharPtr(), dump.GetLength()),
              ReadTextFile(FixtureDir + "/Noisefile_dump.txt"));
}

// --- the appearance of descriptions ---

TEST(NoisefileDescriptions, CaseAndWordingImprovements) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        // Both expected texts start from the raw input, not one from the other. "INTERMED PWR 95 %
        // RPM" first changes only its case; the full improvement also writes out Intermediate,
        // drops Pwr and closes the gap before the percent sign.
        const char *Input, *CaseImproved, *Improved;
    } const cases[] = {
        {"95 DB", "95 dB", "95 dB"},
        {"APPROACH POWER 85 KNOTS", "Approach Power 85 Knots", "Approach 85 kts"},
        {"INTERMED PWR 95 % RPM", "Intermed Pwr 95 % RPM", "Intermediate 95% RPM"},
        {"FLPS 30 DEG", "Flps 30 Deg", "Flaps 30\xC2\xB0"},
        {"INTER. THRUST", "Inter. Thrust", "Intermediate Thrust"},
        {"MAX POWERED LIFT", "Max Powered Lift", "Max Powered Lift"}, // "Power" inside a word stays
        {"FAA STOL  AT 80 KTS", "FAA STOL  at 80 kts", "FAA STOL at 80 kts"},
        {"SDB AND 70 DB (LPA)", "SDb and 70 Db (LPA)",
         "SDb and 70 Db (LPA)"}, // the first "Db" follows a letter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(std::string(Dravik_ImproveCaseOfOperationPowerDescription(c.Input).GetCharPtr()),
                  c.CaseImproved);
        // The degree sign is expected as its two UTF-8 bytes, and a doubled blank is reduced to
        // one here, while the case improvement above leaves it in place.
        EXPECT_EQ(std::string(Dravik_ImproveAppearanceOfOperationPowerDescription(c.Input).GetCharPtr()),
                  c.Improved);
    }
}

TEST(NoisefileDescriptions, NamesAndCodesOfTheEnumerations) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    EXPECT_EQ(std::string(Dravik_Noisefile_InterpolationCodeToOneLetterCode(
                              Dravik_Noisefile_InterpolationCode_Parallel)
                              .GetCharPtr()),
              "P");
    // The name is matched without regard to case.
    EXPECT_EQ(Dravik_Noisefile_InterpolationNameToCode("fIxEd"), Dravik_Noisefile_InterpolationCode_Fixed);
    // This is the same letter that static records must carry in column 10.
    EXPECT_EQ(Dravik_Noisefile_RecordTypeToOneLetterCode(Dravik_Noisefile_RecordType_Static), 'R');
    // The same text that a blank suppressor field reads as, so the two have to change together.
    EXPECT_EQ(std::string(Dravik_Noisefile_GetNoiseSuppressorName_None().GetCharPtr()), "NONE");
}
