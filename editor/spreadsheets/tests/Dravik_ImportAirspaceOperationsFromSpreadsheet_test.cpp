/*
 * Runs the airspace operations import on sheets that the tests write by hand, that the export
 * writes, or that a spreadsheet program saves again, and checks the case, the report and the
 * history afterwards. The fixture resets the current case to three training profiles and gives it
 * a file name in a scratch folder. An import takes its file and columns from the options chunk,
 * shows a report through a case user interface and changes the case once that is answered OK.
 * Tests of a refused or cancelled import compare the case's checksums from before and after.
 */
#include "Dravik_ImportAirspaceOperationsFromSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikSpreadsheetTestSupport.h"

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <set>

#include <map>

namespace {

std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

// The current case outlives a test, whereas this fixture is built anew for each one, so the
// constructor has to put the case into a known state.
class AirspaceImportTest : public ::testing::Test {
protected:
    AirspaceImportTest() {
        // Copying a fresh case over the current one clears what an earlier test left. The object
        // stays the same, so the reference in Current remains valid.
        Dravik_Case fresh;
        Current.Copy(fresh);
        // Automatic workbook names are made from the case's file name, so this puts "Base -
        // Airspace Operations.xml" into the scratch folder.
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            KV_FileName(sondrel_test::ProgramPath(Scratch.Path() / "Base.dvk").c_str()));
        Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(Current);
        // The accented letter is one byte, as the program stores text. The escape ends at the "p",
        // which is no hex digit; a letter from a to f there would be read as part of it.
        area->SetInstanceName("Z\xE9phyr MOA");
        // Alpha is linked to the area, while the other two get a null id and so have none. The
        // counts are exact in binary, 0.25 included, so tests can compare doubles with == after a
        // round trip through a sheet.
        Add("Alpha", area->GetInstanceId(), 12, 0.25);
        Add("Caf\xE9", KV_UID(), 3, 1);
        Add("Keep", KV_UID(), 7, 7);
    }

    void Add(const char *name, const KV_UID &link, double day, double night) {
        Dravik_Chunk_TrainingProfile *p = Dravik_AddTrainingProfile(Current);
        p->SetInstanceName(name);
        p->SetAreaOrRoute(link);
        p->SetNumOperations_Day(day);
        p->SetNumOperations_Night(night);
    }

    Dravik_Chunk &Options() {
        return *Current.GetChunkByInstanceId(Dravik_GetAirspaceSpreadsheetImportOptionsChunkTypeId());
    }
    // Saves the options, edits the folder and loads it back, so keys the edit does not touch keep
    // their values and a deleted key shows what loading does without it.
    void StoreOptions(const std::function<void(KV_RegistryFolder *)> &edit) {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        edit(&folder);
        Options().LoadFromFolder(&folder);
    }
    // Reads the columns as the chunk saves them, after loading has brought them into range. The
    // fallback of -99 marks a key that was not written, since -1 is a real value here: it means no
    // evening column.
    std::map<std::string, int32_t> StoredColumns() {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        std::map<std::string, int32_t> columns;
        for (const char *key :
             {"ColumnNumber_TrainingProfileName", "ColumnNumber_NumDayOps", "ColumnNumber_NumEveningOps",
              "ColumnNumber_NumNightOps", "ColumnNumber_AreaOrRouteName"})
            columns[key] = KV_GetInt32(&folder, key, -99);
        return columns;
    }
    // Method 1 makes the import read the named file. Tests that skip this call read the automatic
    // name, which is where the export writes.
    void ReadFrom(const std::filesystem::path &file) {
        StoreOptions([&](KV_RegistryFolder *f) {
            KV_SetInt32(f, "ImportFilenameMethod", 1);
            KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(file).c_str()));
        });
    }

    // Runs the import with its report answered as given; answers the report's text.
    std::string ImportAnswering(Dravik_Answer answer) {
        // The interface object must live until the report has been answered and its text fetched.
        // When the import throws, it is destroyed on the way out to the test's catch.
        DravikAnsweringCaseUserInterface ui(answer);
        Dravik_ImportAirspaceOperationsFromSpreadsheet_Read();
        return ui.LastReportText();
    }

    // The map is compared as a whole, so a profile that was added or deleted by mistake fails a
    // test just as a wrong count does.
    std::map<std::string, std::vector<double>> Counts() {
        std::map<std::string, std::vector<double>> counts;
        for (auto it = Dravik_GetTrainingProfiles(Current); it.IsValid(); it.Increment())
            counts[Text(it.Value()->GetInstanceName())] = {it.Value()->GetNumOperations_Day(),
                                                           it.Value()->GetNumOperations_Night()};
        return counts;
    }
    int ImportEvents() {
        int n = 0;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            n += it.Value()->GetEventType() == Dravik_HistoryEvent_ImportAirspaceOps;
        return n;
    }

    // Both members are initialised before the constructor's body runs, which already uses them,
    // although they are declared down here.
    SpreadsheetScratchFolder Scratch;
    Dravik_Case &Current = *Dravik_GetCurrentCase();
};

} // namespace

TEST_F(AirspaceImportTest, AnExportReadBackUpdatesTheCountsAfterOK) {
    // Written under the automatic name and read back from it, since the import options are left at
    // their defaults.
    Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
    // Overwrites each day count after the export, so the final comparison can only hold if the
    // import put the sheet's values back.
    for (auto it = Dravik_GetTrainingProfiles(Current); it.IsValid(); it.Increment())
        it.Value()->SetNumOperations_Day(1.0 / 3.0);
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find("appear in both the Dravik case and the"), std::string::npos) << report;
    // This wording introduces profiles found on one side only. Its absence shows that each row met
    // its profile, the accented name included.
    EXPECT_EQ(report.find("but not in the"), std::string::npos) << report;
    EXPECT_EQ(Counts(), (std::map<std::string, std::vector<double>>{
                            {"Alpha", {12, 0.25}}, {"Caf\xE9", {3, 1}}, {"Keep", {7, 7}}}));
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(AirspaceImportTest, NamesAreExactAndOtherRowsArePassedOver) {
    const std::filesystem::path sheet = Scratch.Path() / "edited.xml";
    // ALPHA differs from Alpha in case, so it becomes a new profile, with the lowest and the
    // highest count accepted. Alpha and Keep have no row and stay as they are. The subtotal has no
    // profile name and the note row no number in either count, so neither becomes a profile.
    WriteSpreadsheetRows(sheet,
                         {{"", "Area or Route", "", "", "Profile", "", "Annual Num Day", "Annual Num Night"},
                          {"", "", "", "", "ALPHA", "", "0", "9999999"},
                          {"", "", "", "", "Caf\xE9", "", "4", "2"},
                          {"", "", "", "Subtotal", "", "", "", "9"},
                          {},
                          {"", "", "", "", "Notes", "", "", "see below"}});
    ReadFrom(sheet);
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    // Both spellings must be listed, Alpha as missing from the sheet and ALPHA as new to the case.
    EXPECT_NE(report.find("    Alpha\n"), std::string::npos) << report;
    EXPECT_NE(report.find("    ALPHA\n"), std::string::npos) << report;
    EXPECT_EQ(Counts(),
              (std::map<std::string, std::vector<double>>{
                  {"ALPHA", {0, 9999999}}, {"Alpha", {12, 0.25}}, {"Caf\xE9", {4, 2}}, {"Keep", {7, 7}}}));
}

// A count that is no count of operations is refused naming the profile, the row and the file, in
// the words of the flight and static imports: the row is no note row to pass over, and nothing
// changes.
TEST_F(AirspaceImportTest, ACountThatIsNoCountIsRefused) {
    const std::filesystem::path sheet = Scratch.Path() / "edited.xml";
    // Each bad count stands beside a good one of "1", unlike the note row in the test above, where
    // neither cell is a number. An empty cell is refused here too and is not read as 0.
    const struct {
        const char *Day, *Night;
        std::string Refused;
    } cases[] = {
        {"nan", "1", "Number of Day Ops must be a number; the airspace profile \"Keep\" gives \"nan\"."},
        {"-5", "1",
         "Number of Day Ops must be in the range of 0 to 9999999; the airspace profile \"Keep\" gives "
         "\"-5\"."},
        {"1", "12345678",
         "Number of Night Ops must be in the range of 0 to 9999999; the airspace profile \"Keep\" gives "
         "\"12345678\"."},
        {"12abc", "1", "Number of Day Ops must be a number; the airspace profile \"Keep\" gives \"12abc\"."},
        {"", "1", "Number of Day Ops must be a number; the airspace profile \"Keep\" gives \"\"."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Refused);
        WriteSpreadsheetRows(
            sheet, {{"", "Area or Route", "", "", "Profile", "", "Annual Num Day", "Annual Num Night"},
                    {"", "", "", "", "Keep", "", c.Day, c.Night}});
        ReadFrom(sheet);
        // Taken after ReadFrom, because storing the file name in the options changes the full
        // checksum by itself.
        const KV_UID before = Current.GetFullChecksum();
        try {
            ImportAnswering(Dravik_Answer::OK);
            // Records the failure without leaving the test, so the checksum is still compared and
            // the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), "Error Reading Spreadsheet");
            // The heading row counts as row 1, so the profile is on row 2. The message gives the
            // file's name without its folder.
            EXPECT_EQ(sondrel_test::SystemText(Text(e.GetDescription())),
                      c.Refused + "\nThis error occurred on row 2 of\nthe file \"edited.xml\".");
        }
        EXPECT_EQ(Current.GetFullChecksum(), before);
    }
}

TEST_F(AirspaceImportTest, CancelInTheReportChangesNothing) {
    Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
    // Value 1 deletes the profiles that the sheet does not name, so OK would empty this case. That
    // makes it a strong check that Cancel stops the import before anything is changed.
    StoreOptions([](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1); });
    const std::filesystem::path sheet = Scratch.Path() / "empty.xml";
    WriteSpreadsheetRows(sheet, {{"nothing to read"}});
    ReadFrom(sheet);
    // The undo checksum leaves the options out, so it stands for the case's own data here.
    const KV_UID undo = Current.GetUndoChecksum();
    const std::string report = ImportAnswering(Dravik_Answer::Cancel);
    EXPECT_NE(report.find("CAUTION"), std::string::npos) << report;
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_EQ(ImportEvents(), 0);
}

// One program runs per process, so OK on the same sheet is a test of its own.
TEST_F(AirspaceImportTest, DeletingCaseOnlyProfilesDeletesAllWhenNoRowIsAccepted) {
    StoreOptions([](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1); });
    const std::filesystem::path sheet = Scratch.Path() / "empty.xml";
    // The single cell is no profile row, so all three profiles count as missing from the sheet.
    WriteSpreadsheetRows(sheet, {{"nothing to read"}});
    ReadFrom(sheet);
    ImportAnswering(Dravik_Answer::OK);
    EXPECT_TRUE(Counts().empty());
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(AirspaceImportTest, TwoRowsNamingOneProfileAreAnErrorBeforeAnyChange) {
    const std::filesystem::path sheet = Scratch.Path() / "twice.xml";
    // There is no heading row, so the cells stand where the default column numbers expect them:
    // the name in 5, day in 7 and night in 8. The trailing blank in the second name does not make
    // it another name, and the error is given for the second of the two rows.
    WriteSpreadsheetRows(sheet,
                         {{"", "", "", "", "Alpha", "", "1", "1"}, {"", "", "", "", "Alpha ", "", "2", "2"}});
    ReadFrom(sheet);
    const KV_UID undo = Current.GetUndoChecksum();
    try {
        // Called without an answering interface, because the error has to come before the report
        // is shown.
        Dravik_ImportAirspaceOperationsFromSpreadsheet_Read();
        FAIL() << "the duplicate was read";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Text(e.GetName()), "Error Reading Spreadsheet");
        EXPECT_EQ(Text(e.GetDescription()),
                  "More than one row has an airspace profile named \"Alpha\".\nThis "
                  "error occurred on row 2 of\nthe file \"twice.xml\".");
    }
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
}

TEST_F(AirspaceImportTest, ColumnsFollowTheDailyPeriodsAndStayInRange) {
    using Columns = std::map<std::string, int32_t>;
    // With two periods the evening has no column, which is stored as -1.
    const Columns defaults{{"ColumnNumber_TrainingProfileName", 5},
                           {"ColumnNumber_NumDayOps", 7},
                           {"ColumnNumber_NumEveningOps", -1},
                           {"ColumnNumber_NumNightOps", 8},
                           {"ColumnNumber_AreaOrRouteName", 2}};
    EXPECT_EQ(StoredColumns(), defaults);
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
    Columns three = defaults;
    // The evening takes the column right behind the day, 7 + 1 = 8, and pushes the night from 8 to
    // 9. Name and area are in front of the day column and stay.
    three["ColumnNumber_NumEveningOps"] = 8;
    three["ColumnNumber_NumNightOps"] = 9;
    EXPECT_EQ(StoredColumns(), three);
    // A second call with the same number of periods must change nothing, or the night column would
    // move on with each call.
    Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
    EXPECT_EQ(StoredColumns(), three);
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_2);
    Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
    // Going back to two periods undoes the shift: the evening becomes -1 again and the night
    // returns from 9 to 8.
    EXPECT_EQ(StoredColumns(), defaults);

    StoreOptions([](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ColumnNumber_NumDayOps", 900);
        KV_SetInt32(f, "ColumnNumber_NumNightOps", 0);
        f->Delete("ColumnNumber_TrainingProfileName");
    });
    // 900 is cut to 702, the highest column, while 0 is within the range and kept. The deleted key
    // loads as its default of 5.
    EXPECT_EQ(StoredColumns()["ColumnNumber_NumDayOps"], 702);
    EXPECT_EQ(StoredColumns()["ColumnNumber_NumNightOps"], 0);
    EXPECT_EQ(StoredColumns()["ColumnNumber_TrainingProfileName"], 5);

    // A column behind the day column moved right for the evening stays within the selectable
    // columns, as the flight import's does.
    StoreOptions([](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ColumnNumber_NumDayOps", 7);
        KV_SetInt32(f, "ColumnNumber_NumNightOps", 8);
        KV_SetInt32(f, "ColumnNumber_AreaOrRouteName", 702);
    });
    // The site is still at two periods here, so this is a real change and the columns behind the
    // day move. The night goes from 8 to 9, but the area column, already at 702, has no room and
    // stays.
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
    EXPECT_EQ(StoredColumns()["ColumnNumber_NumEveningOps"], 8);
    EXPECT_EQ(StoredColumns()["ColumnNumber_NumNightOps"], 9);
    EXPECT_EQ(StoredColumns()["ColumnNumber_AreaOrRouteName"], 702);
}

TEST_F(AirspaceImportTest, OptionsEnterOnlyTheFullChecksum) {
    const KV_UID undo = Current.GetUndoChecksum(), full = Current.GetFullChecksum();
    StoreOptions([](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromCaseAction", 1); });
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_NE(Current.GetFullChecksum(), full);
}

TEST_F(AirspaceImportTest, TheSpreadsheetProgramsSavedCopyImportsOntoTheSameProfiles) {
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
    // The saved copy goes into a folder of its own, so it does not replace the export it is made
    // from, and ReadFrom then points the import at the copy.
    const std::filesystem::path saved = ConvertWithSpreadsheetProgram(
        Scratch.Path() / "Base - Airspace Operations.xml", "xml:MS Excel 2003 XML", Scratch.Path() / "saved");
    ASSERT_FALSE(saved.empty());
    ReadFrom(saved);
    // No profile was exported with a night count of 0.5, so a count the import did not restore
    // shows up in the comparison.
    for (auto it = Dravik_GetTrainingProfiles(Current); it.IsValid(); it.Increment())
        it.Value()->SetNumOperations_Night(0.5);
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_EQ(report.find("but not in the"), std::string::npos) << report;
    EXPECT_EQ(Counts(), (std::map<std::string, std::vector<double>>{
                            {"Alpha", {12, 0.25}}, {"Caf\xE9", {3, 1}}, {"Keep", {7, 7}}}));
}

// A sheet the export wrote with each of its column options (and with them all off, and all on,
// with the extra key columns) reads back onto the case: the import finds its columns by their
// headings. (Airtime off, or Engine on, moved the counts away from columns 7 and 8.)
TEST_F(AirspaceImportTest, ASheetExportedWithEachColumnOptionImportsBackUnchanged) {
    const char *const switches[] = {"IncludeAirtimeColumn", "IncludeAirspeedColumn", "IncludeStandoffColumn",
                                    "IncludeNotesColumn", "IncludeNoiseModelColumn"};
    const std::vector<KV_UID> keys{Dravik_GetSortingAndFilteringKey_TrainingProfileType(),
                                   Dravik_GetSortingAndFilteringKey_EngineName(),
                                   Dravik_GetSortingAndFilteringKey_LongName()};
    struct Choice {
        std::set<std::string> Off;
        std::vector<KV_UID> Extra;
    };
    // Eleven choices in the end: everything on, everything on with all extra keys, five with one
    // column off, one with all five off and three with a single extra key. With two period counts
    // that makes 22 round trips.
    std::vector<Choice> choices{{{}, {}}, {{}, keys}};
    std::set<std::string> all;
    for (const char *name : switches) {
        choices.push_back({{name}, {}});
        all.insert(name);
    }
    choices.push_back({all, {}});
    for (const KV_UID &key : keys)
        choices.push_back({{}, {key}});
    for (int periods : {2, 3})
        for (const Choice &c : choices) {
            SCOPED_TRACE(std::to_string(periods) + " periods, " + std::to_string(c.Off.size()) + " off, " +
                         std::to_string(c.Extra.size()) + " extra");
            // The period count is set before the export, because it decides whether the sheet gets
            // an evening column.
            Dravik_GetSite(Current)->SetNumDailyPeriods(periods == 3 ? Dravik_Chunk_Site::NumDailyPeriods_3
                                                                     : Dravik_Chunk_Site::NumDailyPeriods_2);
            Dravik_Chunk &exportOptions =
                *Current.GetChunkByInstanceId(Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId());
            KV_RegistryFolder folder;
            exportOptions.SaveToFolder(&folder);
            // Every switch is written in each round, so a column turned off for the choice before
            // is on again unless this one turns it off too.
            for (const char *name : switches)
                KV_SetBool(&folder, name, !c.Off.count(name));
            SetExtraColumns(&folder, c.Extra);
            exportOptions.LoadFromFolder(&folder);
            Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
            // Taken from the case before its counts are overwritten. Thirds and sevenths are not
            // among the counts, so a value that was not read back cannot match by accident.
            const auto written = Counts();
            for (auto it = Dravik_GetTrainingProfiles(Current); it.IsValid(); it.Increment()) {
                it.Value()->SetNumOperations_Day(1.0 / 3.0);
                it.Value()->SetNumOperations_Night(1.0 / 7.0);
            }
            // Brings the stored column numbers in line with the period count just set. They stay
            // the same for the different column options, for which the import relies on the
            // headings.
            Dravik_ImportAirspaceOperationsFromSpreadsheet_FixUpColumns();
            const std::string report = ImportAnswering(Dravik_Answer::OK);
            EXPECT_EQ(report.find("but not in the"), std::string::npos) << report;
            EXPECT_EQ(Counts(), written);
        }
}

// A sheet whose night column was deleted is refused naming the heading, and nothing changes.
TEST_F(AirspaceImportTest, ASheetWithoutAColumnItNeedsIsRefusedNamingItsHeading) {
    const std::filesystem::path sheet = Scratch.Path() / "edited.xml";
    // Profile and day are not at their default columns 5 and 7, but the first row is recognised as
    // headings and decides where to look. The airtime behind the day must not be taken for the
    // night count, and the error names row 1, where the heading is absent.
    WriteSpreadsheetRows(sheet,
                         {{"Area or Route", "Aircraft", "Profile", "Annual Num Day", "Airtime, sec/op"},
                          {"", "", "Alpha", "5", "600"}});
    ReadFrom(sheet);
    // Taken after the file name has been stored, which changes the full checksum too.
    const KV_UID before = Current.GetFullChecksum();
    try {
        ImportAnswering(Dravik_Answer::OK);
        ADD_FAILURE() << "the sheet was read";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(sondrel_test::SystemText(Text(e.GetDescription())),
                  "The row heads the columns below it, but no column is headed \"Annual Num Night\", which "
                  "gives the night operations.  Add the column \"Annual Num Night\" and import again.\nThis "
                  "error occurred on row 1 of\nthe file \"edited.xml\".");
    }
    EXPECT_EQ(Current.GetFullChecksum(), before);
}

// A row adding an airspace profile gives it the row's aircraft and the area or route the row names,
// areas imported or not, and the report does not ask the user to set them. A profile the case holds
// keeps its area when areas are not imported.
TEST_F(AirspaceImportTest, ARowAddingAProfileTakesTheRowsAircraftAndArea) {
    Dravik_Chunk_TrainingProfile *alpha = Dravik_GetTrainingProfile(KV_String("Alpha"), Current);
    // Copies the name instead of keeping the pointer, because the import changes the profiles.
    // Taking it from Alpha also makes sure that the sheet names an aircraft the case knows.
    const std::string aircraft = Text(alpha->GetAircraft());
    const KV_UID area = alpha->GetAreaOrRoute();
    const std::filesystem::path sheet = Scratch.Path() / "edited.xml";
    // The new profile names its area by text and must end up with that area's id. Alpha's area
    // cell is empty on purpose: if areas were imported, its link would be lost.
    WriteSpreadsheetRows(sheet,
                         {{"Area or Route", "Aircraft", "Profile", "Annual Num Day", "Annual Num Night"},
                          {"Z\xE9phyr MOA", aircraft, "Newcomer", "2", "1"},
                          {"", aircraft, "Alpha", "5", "6"}});
    ReadFrom(sheet);
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    // The list has to start with Newcomer right after this paragraph, so the text also shows under
    // which heading the name is reported.
    EXPECT_NE(
        report.find("New airspace profiles with these names will be added to the Dravik case.  The\n"
                    "daily airspace profile operation counts for these new airspace profiles will be set\n"
                    "to match the values in the spreadsheet file, and each takes the aircraft and the\n"
                    "area or route its row names, the aircraft with its default engine.  You may\n"
                    "edit each of these new profiles to set their other options.\n\n    Newcomer\n"),
        std::string::npos)
        << report;
    // Looked up by name after the import, since the profile did not exist before. The check for
    // null must stop the test, as the lines below dereference the pointer.
    const Dravik_Chunk_TrainingProfile *added = Dravik_GetTrainingProfile(KV_String("Newcomer"), Current);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetAreaOrRoute(), area);
    EXPECT_EQ(Text(added->GetAircraft()), aircraft);
    EXPECT_EQ(Dravik_GetTrainingProfile(KV_String("Alpha"), Current)->GetAreaOrRoute(), area);
    EXPECT_EQ(Counts().at("Alpha"), (std::vector<double>{5, 6}));
}
