// Aircraft recognition, the "N/A" answers of aircraft without database records, the name lists of
// sets of models, substitutions that follow the current case, the start-up stages (the shipped
// files read without a message, a name two models claim, a damaged database reaching the
// fatal-error report) and the old aircraft code table.

#include "AircraftTestSupport.h"
#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "Dravik_Noisefile.h"
#include "Dravik_RunUtils.h"
#include "Dravik_UsedAircraft.h"
#include "SondrelOwnProcess.h"
#include "SondrelTestProcess.h"

#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_InitializationService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
using IS = KV_InitializationService;
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;

// The hand-made databases with small lists of the three outside models: an Orvat aircraft that
// shares its name with a static-only airfield aircraft (ST-1).
void InstallFixtureSuite() {
    ResetSuiteFolder("orvat");
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
    WriteSuiteFile("orvat/Test Orvat Aircraft.txt", "\"OV-1\" \"OV001\" FixedWing \"%NC\"\n"
                                                    "\"ST-1\" \"ST001\" Helicopter \"%Q\"\n");
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\n");
    WriteSuiteFile("brisan/sources/Aircraft.csv", "BR-1,1\nGUN,GUN.SRC\n");
}

// Copies the built suite tree's model files into the temporary tree.
void InstallBuiltSuiteFiles() {
    for (const char *folder : {"tessam", "rivvel", "orvat", "kaldo", "brisan/sources"}) {
        ResetSuiteFolder(folder);
        for (const auto &entry : fs::directory_iterator(fs::path(SONDREL_SUITE_DIR) / folder))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), fs::path(AircraftSuiteTree()) / folder / entry.path().filename());
    }
}

std::string RunStartUpStages() {
    for (int32_t stage = IS::Stage_InitializeDefinition; stage <= IS::Stage_InitializeGlobal; ++stage)
        IS::PerformStage(static_cast<IS::StageType>(stage));
    return "started";
}

std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}

class AircraftTest : public ::testing::Test {
protected:
    const bool Installed = (InstallFixtureSuite(), true);
};
} // namespace

TEST_F(AircraftTest, RecognitionTellsWhichModelsKnowAName) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name;
        uint32_t FlyoverModels;
        bool TessamStatic, Helicopter;
    } const cases[] = {
        {"AC-A", 1, true, false},   {"HX-1", 1, false, true},  {"RV-1", 2, false, false},
        {"BR-1", 16, false, false}, {"KR-1", 4, false, false}, {"OV-1", 8, false, false},
        {"ST-1", 8, true, false},   {"NOPE", 0, false, false}, {"ac-a", 0, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Dravik_GetSupportingNoiseModels_Flyover(c.Name).GetBits(), c.FlyoverModels);
        EXPECT_EQ(Dravik_IsRecognizedAircraft_Flyover(c.Name), c.FlyoverModels != 0);
        EXPECT_EQ(Dravik_IsTessamAircraft_Static(c.Name), c.TessamStatic);
        EXPECT_EQ(Dravik_IsTessamHelicopter_Flyover(c.Name), c.Helicopter);
    }
    EXPECT_TRUE(Dravik_IsOrvatAircraft_Static("OV-1"));
}

TEST_F(AircraftTest, AnAircraftWithoutDatabaseRecordsHasNotApplicableEnginesSuppressorsAndUnits) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const auto T = Dravik_NoisefileFlavor_Tessam;
    EXPECT_EQ(Text(Dravik_GetDefaultEngine_Flyover(T, "OV-1")), "N/A");
    EXPECT_TRUE(Dravik_IsEngine_Flyover(T, "OV-1", "N/A"));
    EXPECT_FALSE(Dravik_IsEngine_Flyover(T, "OV-1", "E1"));
    EXPECT_EQ(Joined(Dravik_GetAvailableEngines_Flyover(T, "OV-1")), "N/A");
    EXPECT_EQ(Text(Dravik_GetDefaultPowerUnits_Flyover(T, "OV-1", "N/A")), "N/A");
    EXPECT_TRUE(Dravik_IsPowerUnits_Flyover(T, "OV-1", "N/A", "N/A"));
    EXPECT_EQ(Text(Dravik_GetDefaultNoiseSuppressor_Static("OV-1", "N/A")), "N/A");
    // An aircraft of the database answers from its records.
    EXPECT_EQ(Text(Dravik_GetDefaultEngine_Flyover(T, "AC-A")), "E1");
    EXPECT_FALSE(Dravik_IsEngine_Flyover(T, "AC-A", "N/A"));
    // The record search takes an empty engine for any engine; it is no engine of the aircraft.
    EXPECT_TRUE(Dravik_IsEngine_Flyover(T, "AC-A", "E1"));
    EXPECT_FALSE(Dravik_IsEngine_Flyover(T, "AC-A", ""));
    EXPECT_TRUE(Dravik_IsEngine_Static("ST-1", "S1"));
    EXPECT_FALSE(Dravik_IsEngine_Static("ST-1", ""));
    EXPECT_EQ(Joined(Dravik_GetAvailablePowerUnits_Flyover(T, "AC-A", "E1")), "%NC|LBS");
    EXPECT_EQ(Joined(Dravik_GetAvailableNoiseSuppressors_Static("ST-1", "S1")), "HUSH HOUSE|NOZZLE PLUG");
    EXPECT_EQ(Text(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, "AC-A")), "N/A");
}

TEST_F(AircraftTest, NameListsOfSetsOfModels) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const Dravik_NoiseModelIdSet tessamOrvat(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat);
    const auto exclude = Dravik_Aircraft_Substitutions_Exclude;
    EXPECT_EQ(Joined(Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet(31), exclude)),
              "AC-A|AC-B|BR-1|CJ-1|HX-1|KR-1|MX-1|OV-1|RV-1|ST-1");
    // A name found in two sources is listed twice in the static list.
    EXPECT_EQ(Joined(Dravik_GetAircraftNames_Static(tessamOrvat, exclude)), "AC-A|OV-1|SH-6|ST-1|ST-1");
    EXPECT_EQ(Joined(Dravik_GetEngineNames_Flyover(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Kaldo))),
              "N/A");
    EXPECT_EQ(Joined(Dravik_GetEngineNames_Static(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam))),
              "E1|S1|T6");
    EXPECT_EQ(
        Joined(Dravik_GetNoiseSuppressorNames_Static(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel))),
        "N/A");
}

TEST_F(AircraftTest, SubstitutionsFollowTheCurrentCaseAtTheNextLookUp) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const auto include = Dravik_Aircraft_Substitutions_Include;
    const Dravik_NoiseModelIdSet tessam(Dravik_NoiseModelId_Tessam);
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "NEW-1");

    Dravik_Chunk_AircraftSubstitution *first = Dravik_AddAircraftSubstitution(aCase);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first->GetSubstitutionAircraft()), "AC-A"); // the Tessam default
    first->SetNewAircraftName("NEW-1");
    EXPECT_EQ(Text(first->GetInstanceName()), "NEW-1 / AC-A");
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "AC-A");
    EXPECT_FALSE(Dravik_IsTessamAircraft_Flyover("NEW-1"));
    EXPECT_EQ(Joined(Dravik_GetAircraftNames_Flyover(tessam, include)), "AC-A|AC-B|CJ-1|HX-1|MX-1|NEW-1");
    EXPECT_EQ(Joined(Dravik_GetAircraftNames_Flyover(tessam, Dravik_Aircraft_Substitutions_Exclude)),
              "AC-A|AC-B|CJ-1|HX-1|MX-1");

    first->SetSubstitutionAircraft("AC-B");
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "AC-B");

    // A second chunk of the same new name comes later in the case's order and wins.
    Dravik_Chunk_AircraftSubstitution *second = Dravik_AddAircraftSubstitution(aCase);
    second->SetNewAircraftName("NEW-1");
    second->SetSubstitutionAircraft("HX-1");
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "HX-1");
    EXPECT_EQ(Joined(Dravik_GetAircraftNames_Flyover(tessam, include)), "AC-A|AC-B|CJ-1|HX-1|MX-1|NEW-1");

    aCase.DeleteChunk(second->GetInstanceId());
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "AC-B");
    aCase.DeleteChunk(first->GetInstanceId());
    EXPECT_EQ(Text(Dravik_Aircraft_ResolveSubstitutions("NEW-1")), "NEW-1");
}

TEST_F(AircraftTest, TheSubstitutionChecksNameTheirChunks) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    struct Case {
        const char *NewName, *Substitution;
        std::vector<std::string> Errors;
    } const cases[] = {
        {"NEW-1", "AC-A", {}},
        {"AC-A",
         "AC-A",
         {"An aircraft can't be a substitute for itself.",
          "AC-A is in the library of recognized aircraft.  Library aircraft cannot be redefined."}},
        {"   ", "AC-A", {"The new aircraft name hasn't been set for the following aircraft substitutions."}},
        {"NEW-2",
         "UNKNOWN",
         {"The substitution aircraft UNKNOWN is not in the library of recognized aircraft.  Select another "
          "substitution aircraft."}},
        {"NEW-3",
         "RV-1",
         {"The substitution aircraft RV-1 is not supported by the selected noise model(s).  Either go to the "
          "\"Case\" window and select additional noise models, or else go to the aircraft substitution and "
          "select "
          "another substitution aircraft."}},
        {"NEW-4", "SH-6", {}}, // a Tessam static aircraft in a Tessam case
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.NewName);
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(aCase);
        s->SetNewAircraftName(c.NewName);
        s->SetSubstitutionAircraft(c.Substitution);
        Dravik_MessageSetGenerator generator;
        s->CheckCase(generator);
        std::vector<std::string> errors;
        const Dravik_MessageSet set = generator.GetMessageSet();
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            errors.push_back(Text(it.Value().Description));
        std::vector<std::string> expected = c.Errors;
        std::sort(errors.begin(), errors.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(errors, expected);
        aCase.DeleteChunk(s->GetInstanceId());
    }
}

TEST_F(AircraftTest, TheUsedAircraftListsReadTheProfiles) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    for (const char *aircraft : {"HX-1", "AC-A", "HX-1"})
        Dravik_AddFlightProfile(aCase)->SetAircraft(aircraft);
    Dravik_AddStaticProfile(aCase)->SetAircraft("ST-1");
    EXPECT_EQ(Joined(Dravik_GetUsedAircraft_Flyover(aCase)), "AC-A|HX-1");
    EXPECT_EQ(Joined(Dravik_GetUsedAircraft_Static(aCase)), "ST-1");
}

// --- start-up ---

TEST(AircraftStartUp, TheBuiltSuiteTreesFilesAreReadWithoutAMessage) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallBuiltSuiteFiles();
    EXPECT_EQ(InChildProcess([] {
                  std::string out = RunStartUpStages();
                  const Dravik_Noisefile &tessam = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
                  out += " " + Joined(tessam.GetAircraftNames_Flyover()) + " / " +
                         Joined(tessam.GetAircraftNames_Static()) + " / " +
                         Joined(tessam.GetNoiseSuppressorNames());
                  out +=
                      " / " +
                      Joined(Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel).GetAircraftNames_Flyover());
                  return out;
              }),
              "started CJ-700|CX-130|FX-16|HX-60|TX-38 / CX-130|FX-16|HX-60|TX-38 / HUSH HOUSE|NONE / "
              "CX-130|FX-16|HX-60|TX-38");
}

namespace {
// One line a record: type, aircraft, engine, suppressor, operation power code, interpolation
// letter and units, sorted.
std::string ExpectedFromTheGenerator() {
    const std::string script = R"(
import sys
sys.dont_write_bytecode = True  # no __pycache__ beside the generator in the checkout
sys.path.insert(0, sys.argv[1])
import make_aircraft_data as m
lines = []
for route in (False, True):
    for ac in m.FLIGHT_AIRCRAFT:
        if route and ac.get("civil"):
            continue
        for ds in ac["datasets"]:
            units = ds[5] + ("," + ac["units2"] if ac.get("units2") else "")
            lines.append("|".join(["R" if route else "F", ac["name"], ac["engine"], "", str(int(ds[0])), ds[2], units]))
for ac in m.STATIC_AIRCRAFT:
    for ds in ac["datasets"]:
        units = ds[4] + ("," + ac["units2"][0] if ac["units2"] else "")
        lines.append("|".join(["S", ac["name"], ac["engine"], ac["suppressor"] or "NONE", str(int(ds[0])), ds[1], units]))
print("\n".join(sorted(lines)))
)";
    const std::string path = AircraftSuiteTree() + "/expected.py";
    WriteSuiteFile("expected.py", script);
    return sondrel_test::StandardOutput(
        {"python3", path, std::string(SONDREL_SOURCE_DIR) + "/data/generate/aircraft"});
}

std::string RecordsOf(const char *letter, Dravik_NoisefileRecordIterator it) {
    std::vector<std::string> lines;
    for (; it.IsValid(); it.Increment()) {
        const Dravik_Noisefile_Record &r = it.Value();
        std::string units;
        for (int32_t i = 0; i < r.PowerSettings.GetNumElements(); ++i)
            units += (i ? "," : "") + Text(r.PowerSettings[i].Units);
        lines.push_back(std::string(letter) + "|" + Text(r.AircraftName) + "|" + Text(r.EngineName) + "|" +
                        Text(r.NoiseSuppressor) + "|" + std::to_string(r.OperationPowerCode) + "|" +
                        Text(Dravik_Noisefile_InterpolationCodeToOneLetterCode(r.InterpolationCode)) + "|" +
                        units);
    }
    std::string out;
    for (const std::string &line : lines)
        out += line + "\n";
    return out;
}
} // namespace

TEST(AircraftStartUp, TheShippedDatabasesHoldWhatTheGeneratorWrote) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    if (!sondrel_test::HaveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed; the generator's table cannot be read";
    InstallBuiltSuiteFiles();
    const std::string expected = ExpectedFromTheGenerator();
    ASSERT_FALSE(expected.empty());
    const std::string actual = InChildProcess([] {
        const Dravik_Noisefile &tessam = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
        const Dravik_Noisefile &rivvel = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
        std::string all = RecordsOf("F", tessam.GetAllRecords_Flyover()) +
                          RecordsOf("R", rivvel.GetAllRecords_Flyover()) +
                          RecordsOf("S", tessam.GetAllRecords_Static());
        std::vector<std::string> lines;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string &line : lines)
            out += (out.empty() ? "" : "\n") + line;
        return out + "\n";
    });
    EXPECT_EQ(actual, expected);
}

TEST(AircraftStartUp, AKaldoAircraftNamedLikeAnAirfieldAircraftStopsTheGlobalStage) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallFixtureSuite();
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\nHX-1\n");
    EXPECT_EQ(
        InChildProcess(RunStartUpStages),
        "error: Aircraft Name Redefined\nThe flyover aircraft name \"HX-1\" is defined by both Kaldo and "
        "NOISEFILE.  A flyover aircraft name can be defined by one, and only one, of the noise models "
        "Tessam, "
        "Orvat, and Kaldo.");
}

TEST(AircraftStartUp, ADamagedDatabaseReachesTheFatalErrorReportAndIsReadAgainAfterwards) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallFixtureSuite();
    FlyoverRecordSpec damaged;
    damaged.Airspeed = "0";
    WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord(damaged));
    // The report goes to the desktop's state folder: here one of this test's own.
    const std::string state = AircraftSuiteTree() + "/state";
    EXPECT_EXIT(
        {
            setenv("XDG_STATE_HOME", state.c_str(), 1);
            try {
                RunStartUpStages();
            } catch (const KV_Exception &e) {
                KV_ProcessFatalError(e);
            }
        },
        ::testing::ExitedWithCode(1), "");
    const std::string report = ReadTextFile(state + "/sondrel/editor_aircraft_tests Fatal Error Report.txt");
    EXPECT_NE(report.find("Airspeed of 0 is outside the legal range of 1 to 1000 kts"), std::string::npos)
        << report;

    // No partial database is kept: the next call reads the files again.
    EXPECT_EQ(InChildProcess([] {
                  std::string out;
                  try {
                      Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
                  } catch (const KV_Exception &) {
                      out = "failed once";
                  }
                  WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord({}));
                  return out + ", then " +
                         Joined(
                             Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam).GetAircraftNames_Flyover());
              }),
              "failed once, then FX-16");
}

// --- old aircraft codes ---

TEST(OldAircraftCodes, EveryShippedEntryConvertsToNamesTheExampleDatabaseHolds) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallBuiltSuiteFiles();
    struct Case {
        int32_t Code;
        const char *Flyover, *Static;
    } const cases[] = {
        {16, "FX-16/RT-220 TURBOFAN", "FX-16/RT-220 TURBOFAN/"},
        {130, "CX-130/TP-56 TURBOPROP", "CX-130/TP-56 TURBOPROP/"},
        {38, "TX-38/J-85 TURBOJET", "TX-38/J-85 TURBOJET/HUSH HOUSE"},
        {381, "-", "TX-38/J-85 TURBOJET/HUSH HOUSE"},
        {60, "HX-60/TS-700 TURBINE", "HX-60/TS-700 TURBINE/"},
        {700, "CJ-700/CF-70 TURBOFAN", "-"},
        {999, "-", "-"},
    };
    const std::string answer = InChildProcess([&] {
        std::string out;
        for (const Case &c : cases) {
            KV_String aircraft = "-", engine = "-", suppressor = "-";
            const bool flyover = Dravik_UpdateTessam6xFlyoverAircraftCode(c.Code, aircraft, engine);
            out += std::to_string(c.Code) + ": " +
                   (flyover ? Text(aircraft) + "/" + Text(engine) : Text(aircraft));
            aircraft = "-";
            const bool isStatic =
                Dravik_UpdateTessam6xStaticAircraftCode(c.Code, aircraft, engine, suppressor);
            out +=
                " " +
                (isStatic ? Text(aircraft) + "/" + Text(engine) + "/" + Text(suppressor) : Text(aircraft)) +
                ";";
        }
        return out;
    });
    std::string expected;
    for (const Case &c : cases)
        expected += std::to_string(c.Code) + ": " + c.Flyover + " " + c.Static + ";";
    EXPECT_EQ(answer, expected);
}

TEST(OldAircraftCodes, CommentsBlankLinesAndTheThreeErrors) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    auto entry = [](const std::string &code, const std::string &name, const std::string &engine,
                    const std::string &supp = "", const std::string &staticName = "") {
        std::string line;
        Place(line, 1, code);
        Place(line, 27, name);
        Place(line, 49, engine);
        Place(line, 82, supp);
        Place(line, 104, staticName);
        return line + "\n";
    };
    InstallFixtureSuite();
    const std::string path = SuiteFileName("tessam/Old-to-New Aircraft Code Table.txt");
    const std::string good = "#     1 not read\n" + std::string(10, ' ') + "text beyond column 10\n" +
                             entry("      7", "AC-A", "E1") + entry("       00", "ST-1", "S1", "HUSH HOUSE");
    struct Case {
        const char *Name;
        std::string Extra, Message;
        int Column;
    } const cases[] = {
        {"repeated", entry("7", "AC-B", "E2"), "Old Aircraft Code 7 is repeated", 1},
        {"no aircraft", entry("8", "ZZ-1", "E1", "", "ZZ-2"),
         "Neither the flyover nor static noisefiles contain records for aircraft ZZ-1\\ZZ-2", 104},
        {"no engine", entry("9", "AC-A", "E9"),
         "Neither the flyover nor the static noisefiles contains any records for aircraft AC-A, engine E9, "
         "and "
         "noise suppressor ",
         82},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", good + c.Extra);
        EXPECT_EQ(InChildProcess([] {
                      Dravik_ReadOldToNewAircraftCodeTable();
                      return std::string("read");
                  }),
                  "error: Error reading " + path + "\n" + c.Message +
                      "\n\nThis error occurred at line 5 and column " + std::to_string(c.Column) +
                      " while reading " + path + ".");
    }
    // A failed read keeps no entry: the next conversion reads the mended file.
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", good + cases[0].Extra);
    EXPECT_EQ(InChildProcess([&good] {
                  KV_String aircraft = "-", engine = "-";
                  std::string out;
                  try {
                      Dravik_UpdateTessam6xFlyoverAircraftCode(7, aircraft, engine);
                  } catch (const KV_Exception &) {
                      out = "failed, ";
                  }
                  WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", good);
                  out += Dravik_UpdateTessam6xFlyoverAircraftCode(7, aircraft, engine) ? "7 found"
                                                                                       : "7 not found";
                  return out + " " + Text(aircraft);
              }),
              "failed, 7 found AC-A");
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", good);
    EXPECT_EQ(InChildProcess([] {
                  KV_String aircraft = "-", engine = "-", supp = "-";
                  std::string out =
                      Dravik_UpdateTessam6xFlyoverAircraftCode(7, aircraft, engine) ? "7 flyover" : "7 no";
                  out += Dravik_UpdateTessam6xStaticAircraftCode(7, aircraft, engine, supp) ? " static"
                                                                                            : " no static";
                  out += Dravik_UpdateTessam6xStaticAircraftCode(0, aircraft, engine, supp)
                             ? " 0 static " + Text(aircraft) + "/" + Text(engine) + "/" + Text(supp)
                             : " 0 no";
                  out += Dravik_UpdateTessam6xFlyoverAircraftCode(0, aircraft, engine) ? " 0 flyover"
                                                                                       : " 0 no flyover";
                  return out;
              }),
              "7 flyover static 0 static ST-1/S1/HUSH HOUSE 0 no flyover");
}

// A scenario has operations of a model when the site runs the model and a profile's aircraft,
// after substitutions, is one the model knows.
TEST_F(AircraftTest, AScenarioHasOperationsOfTheModelsThatKnowItsAircraft) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(
        static_cast<uint32_t>(Dravik_NoiseModelId_Kaldo) | static_cast<uint32_t>(Dravik_NoiseModelId_Orvat)));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Kaldo));

    Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
    substitution->SetNewAircraftName("NEW-K");
    substitution->SetSubstitutionAircraft("KR-1");
    Dravik_AddFlightProfile(aCase)->SetAircraft("NEW-K");
    EXPECT_TRUE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Kaldo));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Orvat));

    Dravik_AddStaticProfile(aCase)->SetAircraft("OV-1"); // an Orvat static aircraft
    EXPECT_TRUE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Orvat));

    // A model the site does not run has no operations, whatever the profiles name.
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Orvat));
    EXPECT_FALSE(Dravik_ComputeScenarioHasOperations(aCase, Dravik_NoiseModelId_Kaldo));
}
