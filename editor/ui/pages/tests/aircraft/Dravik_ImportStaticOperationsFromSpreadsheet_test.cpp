// The static import: a workbook the static export wrote reads back onto the same profiles; rows
// are taken by their fixed columns (continuation rows, header rows, rows without day operations,
// the evening column only with three daily periods); the first bad value stops the import naming
// its row before anything changes; the report lists the profiles on each side and OK applies it,
// Cancel leaves the case as it was.
#include "Dravik_ImportStaticOperationsFromSpreadsheet.h"

#include "AircraftTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikSpreadsheetTestSupport.h"
#include "SondrelProgramText.h"
#include "StaticProfileTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace dravik_dialog_test;

namespace {

using Row = std::vector<std::string>;
using Token = Dravik_NoisefilePowerSettingToken;

// The columns of a site with two daily periods: aircraft, engine, suppressor, profile, long name,
// pad, heading, power, units, configuration, angle, day, night, duration, engines, notes.
const Row Header{"Aircraft",    "Engine", "Noise Suppressor", "Profile", "Long Name", "Pad",       "Heading",
                 "Power",       "Units",  "Configuration",    "Angle",   "Num Day",   "Num Night", "Duration",
                 "Num Engines", "Notes"};

Row Data(const char *aircraft, const char *profile, const char *heading, const char *power,
         const char *config, const char *day, const char *night, const char *duration, const char *engines,
         const char *pad = "North pad") {
    return {aircraft,
            "E1",
            "",
            profile,
            profile[0] ? std::string(profile) + " long" : "",
            profile[0] ? pad : "",
            heading,
            power,
            "%RPM",
            config,
            "",
            day,
            night,
            duration,
            engines,
            "note"};
}

// The report as the import wrote it: the dialog shows it with a line before and after and a
// margin of two blanks on each side of every line.
std::string ReportText(const std::string &shown) {
    std::string out, line;
    std::istringstream in(shown);
    bool first = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first && line.empty()) {
            first = false;
            continue;
        }
        first = false;
        if (line.rfind("  ", 0) == 0)
            line.erase(0, 2);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "  ") == 0)
            line.erase(line.size() - 2);
        out += line + "\n";
    }
    return out;
}

class StaticImportTest : public ::testing::Test {
protected:
    StaticImportTest() {
        InstallStaticProfileAircraft();
        // The program's start-up, which the report dialog runs under, reads every model's list.
        WriteSuiteFile("brisan/sources/Aircraft.csv", "");
        WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "");
        WriteSuiteFile("rivvel/Flight02.dat",
                       ReadTextFile(std::string(AIRCRAFT_FIXTURE_DIR) + "/Flight02.dat"));
        Dravik_Case fresh;
        Current.Copy(fresh);
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            KV_FileName(sondrel_test::ProgramPath(Scratch / "Base.dvk").c_str()));
        North = Dravik_AddStaticPad(Current);
        North->SetInstanceName("North pad");
        South = Dravik_AddStaticPad(Current);
        South->SetInstanceName("South pad");
        Dravik_Chunk_StaticProfile *keep = Dravik_AddStaticProfile(Current);
        keep->SetInstanceName("Keep");
        keep->SetAircraft("SH-6");
        keep->SetStaticPad(South->GetInstanceId());
    }

    Dravik_Chunk &Options() {
        return *Current.GetChunkByInstanceId(Dravik_GetStaticSpreadsheetImportOptionsChunkTypeId());
    }
    void StoreOptions(const std::function<void(KV_RegistryFolder *)> &edit) {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        edit(&folder);
        Options().LoadFromFolder(&folder);
    }
    void ReadFrom(const std::filesystem::path &file) {
        StoreOptions([&](KV_RegistryFolder *f) {
            KV_SetInt32(f, "ImportFilenameMethod", 1);
            KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(file).c_str()));
        });
    }
    std::filesystem::path Sheet(const std::vector<Row> &rows) {
        const std::filesystem::path file = Scratch.Path() / "static.xml";
        WriteSpreadsheetRows(file, rows);
        ReadFrom(file);
        return file;
    }

    // Runs the import on the headless display and answers its report with the button; answers
    // the report's text.
    std::string ImportAnswering(const std::string &button, const char *screenshot = nullptr) {
        std::string report;
        RunProgramHere([] { return new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left); },
                       {[] { RunLater([] { Dravik_ImportStaticOperationsFromSpreadsheet_Read(); }); },
                        [&] {
                            if (auto *d = dynamic_cast<KVF_SimpleTextReportDialogBox *>(FrontDialog()))
                                report = ReportText(Text(d->GetTextEdit()->GetText()));
                            if (screenshot)
                                Screenshot(screenshot);
                            KeepGoing();
                        },
                        [&] { ClickDialogButton(button); }});
        return report;
    }
    // The import's error text, or "(none)".
    std::string ErrorOfImport() {
        try {
            Dravik_ImportStaticOperationsFromSpreadsheet_Read();
        } catch (const KV_Exception &e) {
            return Text(e.GetName()) + ": " + Text(e.GetDescription());
        }
        return "(none)";
    }
    int ImportEvents() {
        int n = 0;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            n += it.Value()->GetEventType() == Dravik_HistoryEvent_ImportStaticOps;
        return n;
    }
    Dravik_Chunk_StaticProfile *Profile(const char *name) {
        return Dravik_GetStaticProfile(KV_String(name), Current);
    }

    SpreadsheetScratchFolder Scratch;
    Dravik_Case &Current = *Dravik_GetCurrentCase();
    Dravik_Chunk_StaticPad *North = nullptr;
    Dravik_Chunk_StaticPad *South = nullptr;
};

} // namespace

TEST_F(StaticImportTest, AnExportReadBackReplacesTheSegmentsOfTheSameProfiles) {
    RUN_IN_A_FRESH_PROCESS();
    Dravik_Chunk_StaticProfile *keep = Profile("Keep");
    keep->SetLongName("Keep long");
    keep->SetHeading(270);
    keep->SetEngine("E1");
    keep->SetPowerUnits("%RPM");
    KV_Array<Dravik_StaticProfileSegment> segments(2);
    segments[0].SetNoisefilePowerSetting(
        Token(80, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Parallel));
    segments[0].SetNumOperations_Day(2);
    segments[0].SetNumOperations_Night(1);
    segments[0].SetDuration(60);
    segments[0].SetNumEngines(2);
    segments[0].SetNotes("idle");
    segments[1].SetNoisefilePowerSetting(Token(100, 5, Token::InterpolationCode_Unspecified));
    segments[1].SetNumOperations_Day(1);
    segments[1].SetDuration(30.5);
    segments[1].SetNumEngines(2);
    keep->SetSegments(segments);
    Dravik_ExportStaticOperationsToSpreadsheet_Write();
    // The import reads the export's default file; the segments are cleared first so that the
    // import must bring them back.
    keep->SetSegments(KV_Array<Dravik_StaticProfileSegment>());
    const std::string report = ImportAnswering("  &OK  ", "dravik-static-import-report.png");
    EXPECT_EQ(report, "Importing static profiles from the spreadsheet file\n"
                      "\"Base - Static Operations.xml\"\n\n\n"
                      "The following static profiles appear in both the Dravik case and the\n"
                      "spreadsheet file.\n\n"
                      "These existing static profiles will be updated with data read from\n"
                      "the spreadsheet.\n\n"
                      "    Keep\n\n");
    const KV_Array<Dravik_StaticProfileSegment> &back = Profile("Keep")->GetSegments();
    ASSERT_EQ(back.GetLength(), 2);
    EXPECT_EQ(back[0].GetNoisefilePowerSetting().GetPowerLevel(), 80);
    EXPECT_EQ(back[0].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Parallel);
    EXPECT_EQ(back[0].GetNumOperations_Day(), 2);
    EXPECT_EQ(back[0].GetNumOperations_Night(), 1);
    EXPECT_EQ(back[0].GetDuration(), 60);
    EXPECT_EQ(back[0].GetNumEngines(), 2);
    EXPECT_EQ(Text(back[0].GetNotes()), "idle");
    EXPECT_EQ(back[1].GetNoisefilePowerSetting().GetOperationPowerCode(), 5);
    EXPECT_EQ(back[1].GetNoisefilePowerSetting().GetInterpolationCode(),
              Token::InterpolationCode_Unspecified);
    EXPECT_EQ(Profile("Keep")->GetHeading(), 270);
    EXPECT_EQ(Profile("Keep")->GetStaticPad(), South->GetInstanceId());
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(StaticImportTest, RowsAreTakenByTheirFixedColumns) {
    RUN_IN_A_FRESH_PROCESS();
    Sheet({Header, Data("SH-6", "Run", "", "80", "FIXED", "1", "2", "60", "2"), Header,
           Data("", "", "", "90", "7", "3", "0", "30", "1"),
           // No day operations: skipped, so this profile never starts and the next row continues Run.
           Data("SH-6", "Skipped", "", "80", "fixed", "", "0", "1", "1"),
           Data("", "", "", "95", "unknown", "0.5", "0", "5", "1"),
           // An unrecognized aircraft: power, configuration and angle are not read.
           Data("ZZ-9", "Mystery", "-360", "loud", "any", "4", "0", "99999", "99", "Nowhere")});
    ImportAnswering("  &OK  ");
    Dravik_Chunk_StaticProfile *run = Profile("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetHeading(), -9999.0);
    EXPECT_EQ(run->GetStaticPad(), North->GetInstanceId());
    EXPECT_EQ(Text(run->GetLongName()), "Run long");
    const KV_Array<Dravik_StaticProfileSegment> &s = run->GetSegments();
    ASSERT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s[0].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Fixed);
    EXPECT_EQ(s[0].GetNoisefilePowerSetting().GetOperationPowerCode(), Token::OperationPowerCode_Unknown);
    EXPECT_EQ(s[1].GetNoisefilePowerSetting().GetOperationPowerCode(), 7);
    EXPECT_EQ(s[1].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Unspecified);
    EXPECT_EQ(s[2].GetNoisefilePowerSetting().GetPowerLevel(), 95);
    EXPECT_EQ(s[2].GetNumOperations_Day(), 0.5);
    EXPECT_EQ(Profile("Skipped"), nullptr);
    Dravik_Chunk_StaticProfile *mystery = Profile("Mystery");
    ASSERT_NE(mystery, nullptr);
    EXPECT_EQ(mystery->GetHeading(), -360);
    EXPECT_EQ(mystery->GetSegments()[0].GetNumEngines(), 99);
    // A pad name that names no pad leaves a new profile without one.
    EXPECT_TRUE(mystery->GetStaticPad().IsNull());
}

TEST_F(StaticImportTest, TheEveningColumnIsReadOnlyWithThreeDailyPeriods) {
    RUN_IN_A_FRESH_PROCESS();
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    // Day 1, evening 2, night 3, duration 4, one engine.
    Sheet({{"SH-6", "E1", "", "Three", "", "", "", "80", "%RPM", "fixed", "", "1", "2", "3", "4", "1", "n"}});
    ImportAnswering("  &OK  ");
    const Dravik_StaticProfileSegment &s = Profile("Three")->GetSegments()[0];
    EXPECT_EQ(s.GetNumOperations_Day(), 1);
    EXPECT_EQ(s.GetNumOperations_Evening(), 2);
    EXPECT_EQ(s.GetNumOperations_Night(), 3);
    EXPECT_EQ(s.GetDuration(), 4);
    EXPECT_EQ(s.GetNumEngines(), 1);
}

TEST_F(StaticImportTest, TheFirstBadValueStopsTheImportNamingItsRowBeforeAnyChange) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        std::vector<Row> Rows;
        const char *Message;
    };
    const Row good = Data("SH-6", "A", "10", "80", "fixed", "1", "0", "1", "1");
    const Case cases[] = {
        {{Header, Data("SH-6", "", "", "80", "fixed", "1", "0", "1", "1")},
         "Static profile name not specified"},
        {{good, Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1")},
         "More than one row has a static profile named \"A\"."},
        {{Data("SH-6", "A", "north", "80", "fixed", "1", "0", "1", "1")},
         "The heading must be a number; the static profile \"A\" gives \"north\"."},
        {{Data("SH-6", "A", "360.5", "80", "fixed", "1", "0", "1", "1")},
         "Headings must be in the range of -360 to 360; the static profile \"A\" gives \"360.5\"."},
        {{Data("SH-6", "A", "", "0", "fixed", "1", "0", "1", "1")},
         "Power must be in the range of 1E-5 to 999999; the static profile \"A\" gives \"0\"."},
        {{Data("SH-6", "A", "", "80", "", "1", "0", "1", "1")},
         "Configuration must be an integer number; the static profile \"A\" gives \"\"."},
        {{Data("SH-6", "A", "", "80", "2.0", "1", "0", "1", "1")},
         "Configuration must be an integer number; the static profile \"A\" gives \"2.0\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "x", "0", "1", "1")},
         "Number of Day Ops must be a number; the static profile \"A\" gives \"x\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "1", "-1", "1", "1")},
         "Number of Night Ops must be in the range of 0 to 9999999; the static profile \"A\" gives \"-1\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "10000000", "0", "1", "1")},
         "Number of Day Ops must be in the range of 0 to 9999999; the static profile \"A\" gives "
         "\"10000000\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "1", "0", "", "1")},
         "Duration must be a number; the static profile \"A\" gives \"\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "0")},
         "Num Engines must be in the range of 1 to 99; the static profile \"A\" gives \"0\"."},
        {{Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1.5")},
         "Num Engines must be an integer number; the static profile \"A\" gives \"1.5\"."},
        // The refusals the import shares with the flight import come in the same words.
        {{Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1"),
          Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1")},
         "More than one row has a static profile named \"A\"."},
        {{Data("SH-6", "B", "", "80", "fixed", "1", "0", "1", "1"),
          Data("QQ-1", "B", "", "80", "fixed", "1", "0", "1", "1")},
         "More than one row has a static profile named \"B\"."},
        // A power given fixed at a level that none of the aircraft's fixed settings has.
        {{{"AC-A", "E1", "", "A", "A long", "North pad", "", "95", "%NC", "fixed", "", "1", "0", "1", "1",
           "note"}},
         "In the static profile \"A\", the power 95 %NC FIXED is no fixed setting of the noise data of AC-A "
         "E1, "
         "whose fixed settings are 100 %NC Military: give one of them, or VARIABLE to run at 95 %NC."},
        {{Data("QQ-1", "Keep", "", "80", "fixed", "1", "0", "1", "1")},
         "The row names a static profile \"Keep\" with the aircraft \"QQ-1\", but no profile of that name in "
         "the case has that aircraft."},
    };
    for (const Case &c : cases) {
        Sheet(c.Rows);
        const KV_UID undo = Current.GetUndoChecksum();
        const size_t rows = c.Rows.size();
        EXPECT_EQ(ErrorOfImport(), std::string("Error importing static profiles: ") + c.Message +
                                       "\nThis error occurred on row " + std::to_string(rows) +
                                       " of\nthe file \"static.xml\".")
            << c.Message;
        EXPECT_EQ(Current.GetUndoChecksum(), undo) << c.Message;
    }
}

// A row is matched by its profile and its aircraft, as a flight row is: of two profiles of one name
// the row's aircraft picks the one it updates, and a row whose aircraft neither has is refused
// naming the row, nothing changed. The rows were matched by name alone.
TEST_F(StaticImportTest, ARowIsMatchedByItsProfileAndItsAircraft) {
    RUN_IN_A_FRESH_PROCESS();
    Dravik_Chunk_StaticProfile *other = Dravik_AddStaticProfile(Current);
    other->SetInstanceName("Keep");
    other->SetAircraft("ZZ-9");
    Sheet({Data("ZZ-9", "Keep", "", "80", "fixed", "7", "0", "1", "1")});
    ImportAnswering("  &OK  ");
    int32_t updated = 0, kept = 0;
    for (auto it = Current.GetChunksByTypeId(Dravik_GetStaticProfileChunkTypeId()); it.IsValid();
         it.Increment()) {
        const auto *profile = dynamic_cast<const Dravik_Chunk_StaticProfile *>(it.Value().Chunk);
        if (!profile || Text(profile->GetInstanceName()) != "Keep")
            continue;
        const bool seven =
            profile->GetSegments().GetLength() == 1 && profile->GetSegments()[0].GetNumOperations_Day() == 7;
        (Text(profile->GetAircraft()) == "ZZ-9" ? updated : kept) += seven ? 1 : 0;
        if (Text(profile->GetAircraft()) == "SH-6") {
            EXPECT_FALSE(seven);
        }
    }
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(kept, 0);

    Sheet({Data("QQ-1", "Keep", "", "80", "fixed", "7", "0", "1", "1")});
    const KV_UID undo = Current.GetUndoChecksum();
    const std::string error = ErrorOfImport();
    EXPECT_EQ(error,
              "Error importing static profiles: The row names a static profile \"Keep\" with the aircraft "
              "\"QQ-1\", but no profile of that name in the case has that aircraft.\nThis error occurred on "
              "row 1 of\nthe file \"static.xml\".");
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
}

TEST_F(StaticImportTest, TheReportListsEachSideAndTheOptionsDecideWhatChanges) {
    RUN_IN_A_FRESH_PROCESS();
    Sheet({Data("SH-6", "New", "", "80", "fixed", "1", "0", "1", "1")});
    StoreOptions([](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ProfileMissingFromCaseAction", 1);
        KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1);
    });
    const std::string report = ImportAnswering("  &OK  ");
    EXPECT_NE(report.find("These profiles will be deleted from the Dravik case.\n\n"
                          "CAUTION : Make sure that this is what you want to do!"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("These profiles will not be imported from the spreadsheet file.\n\n    New\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(Profile("New"), nullptr);
    EXPECT_EQ(Profile("Keep"), nullptr);
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(StaticImportTest, CancelInTheReportChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    Sheet({Data("SH-6", "New", "", "80", "fixed", "1", "0", "1", "1")});
    const KV_UID undo = Current.GetUndoChecksum();
    const std::string report = ImportAnswering("  Cancel  ", "dravik-static-import-cancel.png");
    EXPECT_NE(report.find("New static profiles with these names will be added to the Dravik case.\n"
                          "These new profiles will be initialized with data read from the spreadsheet.\n\n"
                          "    New\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("These static profiles will be left unchanged.\n\n    Keep\n"), std::string::npos)
        << report;
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_EQ(ImportEvents(), 0);
}

TEST_F(StaticImportTest, OptionsEnterOnlyTheFullChecksumAndLoadTheirDefaults) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const KV_UID undo = Current.GetUndoChecksum(), full = Current.GetFullChecksum();
    StoreOptions([](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromCaseAction", 1); });
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_NE(Current.GetFullChecksum(), full);
    KV_RegistryFolder empty;
    Options().LoadFromFolder(&empty);
    KV_RegistryFolder saved;
    Options().SaveToFolder(&saved);
    for (const char *key :
         {"ImportFilenameMethod", "ProfileMissingFromCaseAction", "ProfileMissingFromSpreadsheetAction"})
        EXPECT_EQ(KV_GetInt32(&saved, key, -1), 0) << key;
}

// A sheet written under three daily periods and read into a case of two is read by the two-period
// columns: "Num Evening" as the night, "Num Night" as the duration, "Duration" as the engines and
// "Num Engines" as the notes.
TEST_F(StaticImportTest, AThreePeriodSheetReadIntoATwoPeriodCaseIsReadShifted) {
    RUN_IN_A_FRESH_PROCESS();
    Sheet(
        {{"SH-6", "E1", "", "Shifted", "", "", "", "80", "%RPM", "fixed", "", "1", "2", "3", "4", "5", "n"}});
    ImportAnswering("  &OK  ");
    const Dravik_StaticProfileSegment &s = Profile("Shifted")->GetSegments()[0];
    EXPECT_EQ(s.GetNumOperations_Day(), 1);
    EXPECT_EQ(s.GetNumOperations_Evening(), 0);
    EXPECT_EQ(s.GetNumOperations_Night(), 2);
    EXPECT_EQ(s.GetDuration(), 3);
    EXPECT_EQ(s.GetNumEngines(), 4);
    EXPECT_EQ(Text(s.GetNotes()), "5");
}

// A sheet exported under three daily periods, its headings above its rows, read into a case of
// two: a row that gives an evening count is refused naming it and the case's periods (the count
// is not dropped without a word), one whose evening is empty or 0 reads by its headings. Into a
// case of three, a sheet of two is refused for the evening column it lacks.
TEST_F(StaticImportTest, TheEveningOfAThreePeriodSheetIsNeverDroppedWithoutAWord) {
    RUN_IN_A_FRESH_PROCESS();
    Row header = Header;
    header.insert(header.begin() + 12, "Num Evening");
    const auto row = [](const char *profile, const char *evening) {
        Row r = Data("SH-6", profile, "", "80", "fixed", "1", "0.5", "60", "2");
        r.insert(r.begin() + 12, evening);
        return r;
    };
    const struct {
        int Periods;
        std::vector<Row> Rows;
        std::string Error;
    } refused[] = {
        {2,
         {header, row("Three", "0"), row("Evening", "2")},
         "Error importing static profiles: The static profile \"Evening\" gives \"2\" under \"Num Evening\", "
         "but "
         "this case has two daily periods, day and night, and holds no evening operations.  Give the case "
         "three daily periods, or empty the column, and import again.\nThis error occurred on row 3 of\nthe "
         "file \"static.xml\"."},
        {3,
         {Header, Data("SH-6", "Two", "", "80", "fixed", "1", "0.5", "60", "2")},
         "Error importing static profiles: The row heads the columns below it, but no column is headed \"Num "
         "Evening\", which gives the evening operations of the case's three daily periods.  Add the column "
         "\"Num Evening\" and import again.\nThis error occurred on row 1 of\nthe file \"static.xml\"."},
    };
    for (const auto &c : refused) {
        Dravik_GetSite(Current)->SetNumDailyPeriods(c.Periods == 3 ? Dravik_Chunk_Site::NumDailyPeriods_3
                                                                   : Dravik_Chunk_Site::NumDailyPeriods_2);
        Sheet(c.Rows);
        const KV_UID undo = Current.GetUndoChecksum();
        EXPECT_EQ(ErrorOfImport(), c.Error);
        EXPECT_EQ(Current.GetUndoChecksum(), undo);
    }
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_2);
    Sheet({header, row("Three", "0"), row("Evening", "")});
    ImportAnswering("  &OK  ");
    // The sheet read: its night, duration and engines by their headings.
    const Dravik_Chunk_StaticProfile *three = Profile("Three");
    ASSERT_NE(three, nullptr);
    const Dravik_StaticProfileSegment &s = three->GetSegments()[0];
    EXPECT_EQ(s.GetNumOperations_Night(), 0.5);
    EXPECT_EQ(s.GetDuration(), 60);
    EXPECT_EQ(s.GetNumEngines(), 2);
}

// The export, written back by the spreadsheet program in the XML spreadsheet format, imports
// onto the same profiles, a name with an accented letter included, and keeps their segments.
TEST_F(StaticImportTest, TheSpreadsheetProgramsSavedCopyImportsOntoTheSameProfiles) {
    RUN_IN_A_FRESH_PROCESS();
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    Dravik_Chunk_StaticProfile *keep = Profile("Keep");
    keep->SetInstanceName("Caf\xE9");
    KV_Array<Dravik_StaticProfileSegment> segments(2);
    for (int32_t i = 0; i < 2; ++i) {
        segments[i].SetNoisefilePowerSetting(
            Token(70 + i, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
        segments[i].SetNumOperations_Day(1.5 + i);
        segments[i].SetDuration(30 + i);
        segments[i].SetNumEngines(2);
    }
    keep->SetSegments(segments);
    Dravik_ExportStaticOperationsToSpreadsheet_Write();
    const std::filesystem::path saved = ConvertWithSpreadsheetProgram(
        Scratch.Path() / "Base - Static Operations.xml", "xml:MS Excel 2003 XML", Scratch.Path() / "saved");
    ASSERT_FALSE(saved.empty());
    ReadFrom(saved);
    keep->SetSegments(KV_Array<Dravik_StaticProfileSegment>());
    const std::string report = ImportAnswering("  &OK  ");
    EXPECT_EQ(report.find("but not in the"), std::string::npos) << report;
    const KV_Array<Dravik_StaticProfileSegment> &back = Profile("Caf\xE9")->GetSegments();
    ASSERT_EQ(back.GetLength(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(back[i].GetNoisefilePowerSetting().GetPowerLevel(), 70 + i);
        EXPECT_EQ(back[i].GetNoisefilePowerSetting().GetInterpolationCode(), Token::InterpolationCode_Fixed);
        EXPECT_EQ(back[i].GetNumOperations_Day(), 1.5 + i);
        EXPECT_EQ(back[i].GetDuration(), 30 + i);
    }
}

// A sheet edited by hand is read by its headings: columns moved, headings in another letter case,
// a column of its own added. One that lacks a column of the export, or gives one twice, is refused
// naming the heading before anything changes. (Without "Num Night" every later column was read
// one place off, and the refusal blamed "Num Engines".)
TEST_F(StaticImportTest, ColumnsAreFoundByTheirHeadingsOrRefusedNamingThem) {
    RUN_IN_A_FRESH_PROCESS();
    // The header and a row of values, reordered alike: the notes first, night before day, and a
    // column the export never writes after them.
    const Row row = Data("SH-6", "Moved", "10", "80", "fixed", "3", "0.5", "60", "2");
    const std::vector<size_t> order{15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 13, 14};
    Row movedHeader, movedRow;
    for (size_t k : order) {
        movedHeader.push_back(k == 3 ? "PROFILE" : Header[k]);
        movedRow.push_back(row[k]);
    }
    movedHeader.push_back("Checked By");
    movedRow.push_back("JS");
    Sheet({movedHeader, movedRow});
    ImportAnswering("  &OK  ");
    ASSERT_NE(Profile("Moved"), nullptr);
    const Dravik_StaticProfileSegment &s = Profile("Moved")->GetSegments()[0];
    EXPECT_EQ(s.GetNumOperations_Day(), 3);
    EXPECT_EQ(s.GetNumOperations_Night(), 0.5);
    EXPECT_EQ(s.GetDuration(), 60);
    EXPECT_EQ(s.GetNumEngines(), 2);
    EXPECT_EQ(Text(s.GetNotes()), "note");
    EXPECT_EQ(Profile("Moved")->GetHeading(), 10);

    const std::string where = "\nThis error occurred on row 1 of\nthe file \"static.xml\".";
    const auto without = [](const Row &r, size_t k) {
        Row out = r;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(k));
        return out;
    };
    Row twice = Header, twiceRow = Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1");
    twice.push_back("Duration");
    twiceRow.push_back("5");
    const struct {
        std::vector<Row> Rows;
        std::string Message;
    } cases[] = {
        {{without(Header, 12), without(Data("SH-6", "A", "", "80", "fixed", "1", "0", "1", "1"), 12)},
         "The row heads the columns below it, but no column is headed \"Num Night\".  Add the column \"Num "
         "Night\" and import again." +
             where},
        {{twice, twiceRow},
         "The row heads both column 14 (N) and column 17 (Q) \"Duration\", so the import cannot tell which "
         "of "
         "them to read.  Remove or rename one of the columns and import again." +
             where},
    };
    for (const auto &c : cases) {
        Sheet(c.Rows);
        const KV_UID undo = Current.GetUndoChecksum();
        EXPECT_EQ(sondrel_test::SystemText(ErrorOfImport()), "Error importing static profiles: " + c.Message);
        EXPECT_EQ(Current.GetUndoChecksum(), undo);
    }
}
