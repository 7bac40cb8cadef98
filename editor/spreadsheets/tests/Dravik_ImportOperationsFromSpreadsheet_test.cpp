#include "Dravik_ImportOperationsFromSpreadsheet.h"

#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_ExportOperationsToSpreadsheet.h"
#include "Dravik_SpreadsheetFile.h"

#include "DravikCaseUserInterfaceTestSupport.h"
#include "DravikFlightSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Exception.h"
#include "KV_StringStream.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

using Counts3 = std::array<double, 3>;

const char *const ColumnKeys[] = {"ColumnNumber_FlightProfileName", "ColumnNumber_NumDayOps",
                                  "ColumnNumber_NumEveningOps", "ColumnNumber_NumNightOps",
                                  "ColumnNumber_FlightTrackName"};

class FlightImportTest : public ::testing::Test, public FlightSpreadsheetCase {
protected:
    Dravik_Chunk &Options() {
        return *Current.GetChunkByInstanceId(Dravik_GetSpreadsheetImportOptionsChunkTypeId());
    }
    void Store(const std::function<void(KV_RegistryFolder *)> &edit) {
        StoreOptions(Dravik_GetSpreadsheetImportOptionsChunkTypeId(), edit);
    }
    std::vector<int32_t> StoredColumns() {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        std::vector<int32_t> columns;
        for (const char *key : ColumnKeys)
            columns.push_back(KV_GetInt32(&folder, key, -99));
        return columns;
    }
    // Reads the sheet written from the rows, with profiles in column 1, day 2, night 3, track 4.
    void ReadRows(const std::vector<std::vector<std::string>> &rows,
                  const std::function<void(KV_RegistryFolder *)> &more = {}) {
        const std::filesystem::path file = Scratch.Path() / "edited.xml";
        WriteSpreadsheetRows(file, rows);
        Store([&](KV_RegistryFolder *f) {
            KV_SetInt32(f, "ImportFilenameMethod", 1);
            KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(file).c_str()));
            const int32_t columns[] = {1, 2, -1, 3, 4};
            for (size_t i = 0; i < 5; ++i)
                KV_SetInt32(f, ColumnKeys[i], columns[i]);
            if (more)
                more(f);
        });
    }
    // Runs the import with its report answered as given; answers the report's text as recorded,
    // or as asked about followed by "cancelled" when the import ended by the user's cancel.
    std::string ImportAnswering(Dravik_Answer answer) {
        DravikAnsweringCaseUserInterface ui(answer);
        std::string report;
        try {
            Dravik_ImportOperationsFromSpreadsheet_Read();
        } catch (const KV_CancelCurrentOperationException &) {
            report = ui.LastReportText() + "cancelled";
        }
        // The history event holds the report as written.
        std::string recorded;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            if (it.Value()->GetEventType() == Dravik_HistoryEvent_ImportFlightOps)
                recorded = Str(it.Value()->GetNotes());
        return recorded.empty() ? report : recorded;
    }
    int ImportEvents() {
        int n = 0;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            n += it.Value()->GetEventType() == Dravik_HistoryEvent_ImportFlightOps;
        return n;
    }
    std::string TrackOf(const char *profile) {
        const Dravik_Chunk_FlightProfile *p = Dravik_GetFlightProfile(KV_String(profile), Current);
        const Dravik_Chunk_FlightTrack *t = p ? Dravik_GetFlightTrack(p->GetFlightTrack(), Current) : nullptr;
        return t ? Str(t->GetInstanceName()) : "undefined";
    }
    int NumTracks() {
        int n = 0;
        for (auto it = Current.GetChunksByTypeId(Dravik_GetFlightTrackChunkTypeId()); it.IsValid();
             it.Increment())
            ++n;
        return n;
    }
};

// The case's flight profiles and tracks as hashed; history events are left out.
std::pair<KV_UID, KV_UID> ProfilesAndTracks(Dravik_Case &aCase) {
    return {aCase.GetFullChecksumForTypeInstances(Dravik_GetFlightProfileChunkTypeId()),
            aCase.GetFullChecksumForTypeInstances(Dravik_GetFlightTrackChunkTypeId())};
}

const std::string BothList =
    "The following flight profiles appear in both the Dravik case and the\n"
    "spreadsheet file.\n\n"
    "The daily flight profile operation counts in the Dravik case will be updated to\n"
    "match the values in the spreadsheet file.\n\n";

} // namespace

TEST_F(FlightImportTest, AnExportReadBackSetsTheWrittenCountsAndNothingElse) {
    Dravik_ExportOperationsToSpreadsheet_Write();
    Dravik_Case expected;
    expected.Copy(Current);
    Dravik_GetFlightProfile(KV_String("Bravo"), expected)->SetNumOperations_Day(0.33333333);
    for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment()) {
        it.Value()->SetNumOperations_Day(77);
        it.Value()->SetNumOperations_Night(88);
    }
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_EQ(report, "Importing flight profiles from spreadsheet file Base - Flight Operations.xml\n\n\n" +
                          BothList + "    Bravo\n    Alpha\n    Caf\xE9 & \"Co\"\n    Zero\n\n");
    EXPECT_EQ(ProfilesAndTracks(Current), ProfilesAndTracks(expected));
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(FlightImportTest, AFileFromAThreePeriodCaseReadsAfterTheColumnAdjustment) {
    SetPeriods(3);
    Dravik_ExportOperationsToSpreadsheet_Write();
    const auto written = Counts();
    for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
        it.Value()->SetNumOperations_Evening(55);
    Dravik_ImportOperationsFromSpreadsheet_FixUpColumns();
    EXPECT_EQ(StoredColumns(), (std::vector<int32_t>{2, 5, 6, 7, 3}));
    ImportAnswering(Dravik_Answer::OK);
    EXPECT_EQ(Counts().at("Alpha"), (Counts3{12, 2, 4.25}));
    EXPECT_EQ(Counts().at("Zero"), written.at("Zero"));
}

TEST_F(FlightImportTest, TheSpreadsheetProgramsWriteBackImportsOntoTheSameProfiles) {
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    const std::filesystem::path exported = Scratch.Path() / "Base - Flight Operations.xml";
    Dravik_ExportOperationsToSpreadsheet_Write();
    const std::filesystem::path back =
        ConvertWithSpreadsheetProgram(exported, "xml:MS Excel 2003 XML", Scratch.Path() / "back");
    ASSERT_FALSE(back.empty());
    Store([&](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ImportFilenameMethod", 1);
        KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(back).c_str()));
    });
    const auto before = Counts();
    for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
        it.Value()->SetNumOperations_Day(99);
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find(BothList + "    Bravo\n    Alpha\n    Caf\xE9 & \"Co\"\n    Zero\n"),
              std::string::npos)
        << report;
    for (const auto &[name, counts] : before)
        EXPECT_NEAR(Counts().at(name)[0], counts[0], 1e-7) << name;
}

TEST_F(FlightImportTest, NamesMatchExactly) {
    ReadRows({{"Profile", "Num Day", "Num Night"}, {"ALPHA", "5", "9999999"}, {"Bravo", "1.5", "2"}});
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(
        report.find("but not in the\nspreadsheet file.\n\nThe daily flight profile operation counts for "
                    "these existing profiles will not\nbe changed.\n\n    Alpha\n    Caf\xE9 & \"Co\"\n"
                    "    Zero\n\n"),
        std::string::npos)
        << report;
    EXPECT_NE(report.find("aircraft.\n\n    ALPHA\n\n"), std::string::npos) << report;
    const auto counts = Counts();
    EXPECT_EQ(counts.at("ALPHA")[0], 5);
    EXPECT_EQ(counts.at("ALPHA")[2], 9999999);
    EXPECT_EQ(counts.at("Alpha"), (Counts3{12, 2, 4.25}));
    EXPECT_EQ(counts.at("Bravo")[0], 1.5);
}

TEST_F(FlightImportTest, TwoRowsNamingOneProfileChangeNothing) {
    ReadRows({{"Alpha", "1", "2"}, {" Alpha ", "3", "4"}});
    const KV_UID before = Current.GetFullChecksum();
    try {
        Dravik_ImportOperationsFromSpreadsheet_Read();
        ADD_FAILURE() << "no error";
    } catch (const KV_CancelCurrentOperationException &) {
        ADD_FAILURE() << "cancelled";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Error Reading Spreadsheet");
        EXPECT_EQ(Str(e.GetDescription()),
                  "More than one row has a flight profile named \"Alpha\".\nThis error "
                  "occurred on row 2 of\nthe file \"edited.xml\".");
    }
    EXPECT_EQ(Current.GetFullChecksum(), before);
}

// A row that names a profile and gives it a count that is no count of operations is refused,
// naming the period, the profile, the text, the row and the file, in the words the static import
// refuses its counts in, and nothing changes: never
// held to the limits, nor passed over as if the profile were not in the file. A row of a name
// the case lacks is one of counts when one of its counts reads; rows that hold no count and name
// no profile of the case (headers, notes) are still passed over.
TEST_F(FlightImportTest, ACountThatIsNoCountIsRefusedNamingTheRow) {
    const char *const number = "a number", *const range = "in the range of 0 to 9999999";
    const struct {
        std::vector<std::string> Row;
        const char *Period, *Rule, *Text; // of the refusal; none when the row is passed over
    } cases[] = {
        {{"Alpha", "nan", "2"}, "Day", number, "nan"},
        {{"Alpha", "1", "-inf"}, "Night", number, "-inf"},
        {{"Alpha", "1e999", "2"}, "Day", number, "1e999"},
        {{"Alpha", "-3", "2"}, "Day", range, "-3"},
        {{"Alpha", "1", "1e300"}, "Night", range, "1e300"},
        {{"Alpha", "12345678", "1"}, "Day", range, "12345678"},
        {{"Alpha", "twenty", "2"}, "Day", number, "twenty"},
        {{"Alpha", "many", "few"}, "Day", number, "many"},
        {{"Alpha", "1", ""}, "Night", number, ""},
        {{"Newcomer", "1", "-0.5"}, "Night", range, "-0.5"},
        {{"Newcomer", "many", "few"}, nullptr, nullptr, nullptr},
        {{"Notes", "", ""}, nullptr, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Row[0] + " " + c.Row[1] + " " + c.Row[2]);
        ReadRows({{"Profile", "Num Day", "Num Night"}, c.Row, {"Bravo", "1", "2"}});
        const KV_UID before = Current.GetFullChecksum();
        std::string refusal = "(none)";
        try {
            DravikAnsweringCaseUserInterface ui(Dravik_Answer::Cancel);
            Dravik_ImportOperationsFromSpreadsheet_Read();
        } catch (const KV_CancelCurrentOperationException &) {
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Reading Spreadsheet");
            refusal = sondrel_test::SystemText(Str(e.GetDescription()));
        }
        EXPECT_EQ(refusal, c.Period ? std::string("Number of ") + c.Period + " Ops must be " + c.Rule +
                                          "; the flight profile \"" + c.Row[0] + "\" gives \"" + c.Text +
                                          "\".\nThis error occurred on row 2 of\nthe file \"edited.xml\"."
                                    : "(none)");
        EXPECT_EQ(Current.GetFullChecksum(), before);
    }
}

// A row naming a profile the case lacks adds it with the row's aircraft, its engine and power units
// the aircraft's defaults, and the row's track where the case has it, tracks imported or not: the
// profile was added under the case's default aircraft and without a track, and the same sheet
// imported again was then refused as naming no profile of that name with that aircraft. Again, the
// row updates the profile added. The report asks the user to set only what the rows did not give
// (it asked for the aircraft and the track whatever the rows gave). A profile the case holds keeps
// its track when tracks are not imported.
TEST_F(FlightImportTest, ARowAddingAProfileTakesTheRowsAircraftAndTrack) {
    const std::string name = "CAF\xC9 D\xC9P";
    const std::vector<std::string> header{"Profile", "Num Day", "Num Night", "Track", "Aircraft"};
    const std::string added =
        "New flight profiles with these names will be added to the Dravik case.  The\n"
        "daily flight profile operation counts for these new flight profiles will be set\n";
    const struct {
        std::vector<std::string> Row;
        const char *Aircraft, *Track;
        const char *Takes; // the report's lines after the two above
    } cases[] = {
        {{name, "3", "1.5", "A1", "FX-16"},
         "FX-16",
         "A1",
         "to match the values in the spreadsheet file, and each takes the aircraft and the\n"
         "flight track its row names.  You may edit each of these new profiles to set\n"
         "their other options.\n"},
        {{name, "3", "1.5", "", "FX-16"},
         "FX-16",
         "undefined",
         "to match the values in the spreadsheet file, and each takes the aircraft its row\n"
         "names.  You will need to edit each of these new profiles and set their other\n"
         "options, such as the flight track.\n"},
        // A track the case lacks, with tracks not imported, gives none.
        {{name, "3", "1.5", "Z9", ""},
         "",
         "undefined",
         "to match the values in the spreadsheet file.  You will need to edit each of\n"
         "these new profiles and set their other options, such as the flight track and the\n"
         "aircraft.\n"},
        {{name, "3", "1.5", "C1", ""},
         "",
         "C1",
         "to match the values in the spreadsheet file, and each takes the flight track its\n"
         "row names.  You will need to edit each of these new profiles and set their other\n"
         "options, such as the aircraft.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Aircraft) + " " + c.Track);
        if (Dravik_Chunk_FlightProfile *old = Dravik_GetFlightProfile(KV_String(name.c_str()), Current))
            Current.DeleteChunk(old->GetInstanceId());
        const std::vector<std::vector<std::string>> rows{header, c.Row, {"Alpha", "1", "2", "D1", "F-16C"}};
        for (const char *import : {"first", "again"}) {
            SCOPED_TRACE(import);
            ReadRows(rows);
            std::string report;
            {
                DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
                Dravik_ImportOperationsFromSpreadsheet_Read();
                report = ui.LastReportText();
            }
            if (std::string(import) == "first") {
                EXPECT_NE(report.find(added + c.Takes + "\n    " + name + "\n"), std::string::npos) << report;
            }
            int32_t named = 0;
            for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
                named += Str(it.Value()->GetInstanceName()) == name ? 1 : 0;
            EXPECT_EQ(named, 1);
            const Dravik_Chunk_FlightProfile *profile =
                Dravik_GetFlightProfile(KV_String(name.c_str()), Current);
            ASSERT_NE(profile, nullptr);
            if (*c.Aircraft) {
                EXPECT_EQ(Str(profile->GetAircraft()), c.Aircraft);
                EXPECT_EQ(Str(profile->GetEngine()), "RT-220 TURBOFAN");
                EXPECT_EQ(Str(profile->GetPowerUnits()), "%NC");
            }
            EXPECT_EQ(TrackOf(name.c_str()), c.Track);
            EXPECT_EQ(TrackOf("Alpha"), "A1");
            EXPECT_EQ(profile->GetNumOperations_Day(), 3);
            EXPECT_EQ(profile->GetNumOperations_Night(), 1.5);
        }
    }
}

// Two flight profiles of one name, as an import can leave them: the row's aircraft tells them
// apart, and the report names each with its aircraft. A row that cannot tell them apart, or whose
// aircraft no profile of its name has, is refused naming the row, and nothing changes.
TEST_F(FlightImportTest, ARowIsMatchedByItsAircraftAndItsProfile) {
    Profile("Alpha", "A-10A", "TF34", nullptr, {5, 0, 6});
    const std::vector<std::string> header{"Profile", "Num Day", "Num Night", "Track", "Aircraft"};
    const std::string file = (Scratch.Path() / "edited.xml").string();
    const struct {
        std::vector<std::vector<std::string>> Rows;
        Counts3 F16, A10;    // Alpha's counts afterwards
        const char *Both;    // the report's list of profiles in both
        const char *Refusal; // after "The row names a flight profile "
    } cases[] = {
        {{header, {"Alpha", "20", "1.25", "", "A-10A"}},
         {12, 2, 4.25},
         {20, 0, 1.25},
         "    Alpha (A-10A)\n",
         nullptr},
        {{header, {"Alpha", "20", "1.25", "", "A-10A"}, {"Alpha", "7", "8", "", "F-16C"}},
         {7, 2, 8},
         {20, 0, 1.25},
         "    Alpha (A-10A)\n    Alpha (F-16C)\n",
         nullptr},
        {{header, {"Alpha", "20", "1.25", "", "FX-16"}},
         {12, 2, 4.25},
         {5, 0, 6},
         nullptr,
         "\"Alpha\" with the aircraft \"FX-16\", but no profile of that name in the case has that "
         "aircraft."},
        {{header, {"Bravo", "20", "1.25", "", "F-16C"}},
         {12, 2, 4.25},
         {5, 0, 6},
         nullptr,
         "\"Bravo\" with the aircraft \"F-16C\", but no profile of that name in the case has that "
         "aircraft."},
        {{{"Profile", "Num Day", "Num Night"}, {"Alpha", "20", "1.25"}},
         {12, 2, 4.25},
         {5, 0, 6},
         nullptr,
         "\"Alpha\", but the case holds 2 profiles of that name and the sheet gives no \"Aircraft\" column "
         "to tell them apart."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rows.back()[0] + " " + c.Rows.back().back());
        ReadRows(c.Rows);
        const KV_UID before = Current.GetFullChecksum();
        std::string report, refusal = "(none)";
        try {
            DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
            Dravik_ImportOperationsFromSpreadsheet_Read();
            report = ui.LastReportText();
        } catch (const KV_Exception &e) {
            refusal = sondrel_test::SystemText(Str(e.GetDescription()));
        }
        if (c.Refusal) {
            EXPECT_EQ(refusal, std::string("The row names a flight profile ") + c.Refusal +
                                   "\nThis error occurred on row " + std::to_string(c.Rows.size()) +
                                   " of\nthe file \"edited.xml\".");
            EXPECT_EQ(Current.GetFullChecksum(), before);
            continue;
        }
        EXPECT_EQ(refusal, "(none)");
        EXPECT_NE(report.find(BothList + c.Both + "\n"), std::string::npos) << report;
        std::map<std::string, Counts3> alphas;
        for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment())
            if (it.Value()->GetInstanceName() == "Alpha")
                alphas[Str(it.Value()->GetAircraft())] = {it.Value()->GetNumOperations_Day(),
                                                          it.Value()->GetNumOperations_Evening(),
                                                          it.Value()->GetNumOperations_Night()};
        EXPECT_EQ(alphas, (std::map<std::string, Counts3>{{"A-10A", c.A10}, {"F-16C", c.F16}}));
    }
}

// The workbook the export writes of such a case reads back onto each profile.
TEST_F(FlightImportTest, AnExportOfTwoProfilesOfOneNameReadsBackOntoEach) {
    Profile("Alpha", "A-10A", "TF34", nullptr, {5, 0, 6});
    Dravik_ExportOperationsToSpreadsheet_Write();
    Dravik_Case expected;
    expected.Copy(Current);
    for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment()) {
        it.Value()->SetNumOperations_Day(77);
        it.Value()->SetNumOperations_Night(88);
    }
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find("    Alpha (A-10A)\n"), std::string::npos) << report;
    EXPECT_NE(report.find("    Alpha (F-16C)\n"), std::string::npos) << report;
    std::map<std::string, Counts3> alphas, expectedAlphas;
    for (auto *counts : {&alphas, &expectedAlphas})
        for (auto it = Dravik_GetFlightProfiles(counts == &alphas ? Current : expected); it.IsValid();
             it.Increment())
            if (it.Value()->GetInstanceName() == "Alpha")
                (*counts)[Str(it.Value()->GetAircraft())] = {it.Value()->GetNumOperations_Day(),
                                                             it.Value()->GetNumOperations_Evening(),
                                                             it.Value()->GetNumOperations_Night()};
    EXPECT_EQ(alphas, expectedAlphas);
    EXPECT_EQ(alphas.at("A-10A"), (Counts3{5, 0, 6}));
}

struct MissingTrackCase {
    int Action;
    std::string Track; // of the three profiles naming the missing track; "keep" for their own
    int Tracks;
    std::string Explanation;
};

class FlightImportMissingTrackTest : public FlightImportTest,
                                     public ::testing::WithParamInterface<MissingTrackCase> {};

TEST_P(FlightImportMissingTrackTest, ThreeRowsNamingOneMissingTrack) {
    const MissingTrackCase &c = GetParam();
    ReadRows({{"Alpha", "1", "1", ""},
              {"Bravo", "1", "1", "Brand New"},
              {"Zero", "1", "1", "Brand New"},
              {"Caf\xE9 & \"Co\"", "1", "1", "Brand New"},
              {"Mover", "1", "1", "A1"}},
             [&](KV_RegistryFolder *f) {
                 KV_SetBool(f, "ImportFlightTracks", true);
                 KV_SetInt32(f, "TrackMissingFromCaseAction", c.Action);
             });
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find(c.Explanation + "\n    Brand New\n\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Brand New"), report.rfind("Brand New")) << "the track is listed once";
    const std::map<std::string, std::string> own{{"Bravo", "C1"}, {"Zero", "D1"}, {"Caf\xE9 & \"Co\"", "D1"}};
    for (const auto &[profile, track] : own)
        EXPECT_EQ(TrackOf(profile.c_str()), c.Track == "keep" ? track : c.Track) << profile;
    EXPECT_EQ(TrackOf("Alpha"), "A1") << "a row without a track name is passed over";
    EXPECT_EQ(Counts().at("Alpha")[0], 12);
    EXPECT_EQ(TrackOf("Mover"), "A1");
    EXPECT_EQ(NumTracks(), c.Tracks);
}

INSTANTIATE_TEST_SUITE_P(
    ByAction, FlightImportMissingTrackTest,
    ::testing::Values(
        MissingTrackCase{0, "keep", 3,
                         "Any profiles that are associated with these tracks in the spreadsheet will\n"
                         "have their tracks in the Dravik case left unchanged.\n"},
        MissingTrackCase{1, "undefined", 3,
                         "Any profiles that are associated with these tracks in the spreadsheet will\n"
                         "have their tracks in the Dravik case set to \"undefined\".  You will need\n"
                         "to visit each of these profiles and set their flight tracks.\n"},
        MissingTrackCase{2, "Brand New", 4,
                         "New flight tracks with these names will be added to the Dravik case.  You\n"
                         "will need to edit each of these new tracks and set their options, such as\n"
                         "the runway and the track segments.\n"}));

TEST_F(FlightImportTest, CancelInTheReportLeavesTheCaseAndTheHistory) {
    ReadRows({{"Alpha", "1", "1"}, {"New one", "2", "2"}},
             [](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1); });
    const KV_UID before = Current.GetFullChecksum();
    EXPECT_NE(ImportAnswering(Dravik_Answer::Cancel).find("cancelled"), std::string::npos);
    EXPECT_EQ(Current.GetFullChecksum(), before);
    EXPECT_EQ(ImportEvents(), 0);
}

TEST_F(FlightImportTest, DeletingCaseOnlyProfiles) {
    ReadRows({{"alpha", "1", "1"}, {"Bravo", "2", "3"}, {"Added", "4", "5"}},
             [](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1); });
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find("These profiles will be deleted from the Dravik case.\n\nCAUTION : Make sure"),
              std::string::npos);
    std::set<std::string> names;
    for (const auto &[name, counts] : Counts())
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"Added", "Bravo", "alpha"}));
    EXPECT_EQ(Counts().at("Bravo"), (Counts3{2, 0, 3}));
    EXPECT_EQ(ImportEvents(), 1);
}

TEST_F(FlightImportTest, DeletingCaseOnlyProfilesWithNoAcceptedRowDeletesThemAll) {
    ReadRows({{"Profile", "Num Day", "Num Night"}, {"", "1", "1"}},
             [](KV_RegistryFolder *f) { KV_SetInt32(f, "ProfileMissingFromSpreadsheetAction", 1); });
    ImportAnswering(Dravik_Answer::OK);
    EXPECT_TRUE(Counts().empty());
}

TEST_F(FlightImportTest, NoAcceptedRowWithLeaveChangesNoCount) {
    ReadRows({{"Notes", "many", ""}});
    const auto before = Counts();
    const std::string report = ImportAnswering(Dravik_Answer::OK);
    EXPECT_NE(report.find("    Alpha\n    Bravo\n    Caf\xE9 & \"Co\"\n    Zero\n"), std::string::npos)
        << report;
    EXPECT_EQ(Counts(), before);
}

TEST_F(FlightImportTest, NewCasesHoldTheDefaultsAndMissingKeysLoadThem) {
    auto check = [&](const char *when) {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        EXPECT_EQ(StoredColumns(), (std::vector<int32_t>{2, 5, -1, 6, 3})) << when;
        EXPECT_FALSE(KV_GetBool(&folder, "ImportFlightTracks", true)) << when;
        for (const char *key : {"ImportFilenameMethod", "ProfileMissingFromCaseAction",
                                "ProfileMissingFromSpreadsheetAction", "TrackMissingFromCaseAction"})
            EXPECT_EQ(KV_GetInt32(&folder, key, -1), 0) << when << " " << key;
    };
    check("new case");
    Store([](KV_RegistryFolder *f) {
        for (const char *key : ColumnKeys)
            KV_SetInt32(f, key, 9);
        KV_SetBool(f, "ImportFlightTracks", true);
        KV_SetInt32(f, "TrackMissingFromCaseAction", 2);
    });
    Store([](KV_RegistryFolder *f) {
        for (const char *key : ColumnKeys)
            f->Delete(key);
        for (const char *key : {"ImportFlightTracks", "TrackMissingFromCaseAction"})
            f->Delete(key);
    });
    check("keys missing");
    Store([](KV_RegistryFolder *f) { KV_SetInt32(f, "ColumnNumber_NumNightOps", 1000); });
    EXPECT_EQ(StoredColumns()[3], 702);
}

TEST_F(FlightImportTest, OptionsChangeOnlyTheFullChecksum) {
    const KV_UID undo = Current.GetUndoChecksum(), full = Current.GetFullChecksum();
    Store([](KV_RegistryFolder *f) { KV_SetInt32(f, "ColumnNumber_NumDayOps", 9); });
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_NE(Current.GetFullChecksum(), full);
}

TEST_F(FlightImportTest, ColumnAdjustmentToTheDailyPeriods) {
    const struct {
        int Periods;
        std::vector<int32_t> Before, After;
    } cases[] = {
        {3, {2, 5, -1, 6, 3}, {2, 5, 6, 7, 3}},     {2, {2, 5, 6, 7, 3}, {2, 5, -1, 6, 3}},
        {3, {8, 5, -1, 6, 6}, {9, 5, 6, 7, 7}},     // columns behind the day column move right
        {2, {9, 5, 6, 7, 7}, {8, 5, -1, 6, 6}},     // and back
        {3, {2, 5, 6, 7, 3}, {2, 5, 6, 7, 3}},      // already three periods
        {2, {2, 5, -1, 6, 3}, {2, 5, -1, 6, 3}},    // already two
        {3, {702, 5, -1, 6, 3}, {702, 5, 6, 7, 3}}, // the last column stays the last
    };
    for (const auto &c : cases) {
        SetPeriods(c.Periods);
        Store([&](KV_RegistryFolder *f) {
            for (size_t i = 0; i < 5; ++i)
                KV_SetInt32(f, ColumnKeys[i], c.Before[i]);
        });
        Dravik_ImportOperationsFromSpreadsheet_FixUpColumns();
        EXPECT_EQ(StoredColumns(), c.After) << c.Periods << " periods from " << c.Before[0];
    }
}

// A sheet the export wrote with any of its column options, in either number of daily periods,
// reads back onto the case exactly: the import finds its columns by their headings, wherever the
// extra columns put them. (It kept columns 2, 5, 6 and 3, and read the Engine column as the
// profiles' names.)
TEST_F(FlightImportTest, ASheetExportedWithEachColumnOptionImportsBackUnchanged) {
    std::vector<KV_UID> optional = Dravik_FlightOperationsExportOptionalKeys(Current);
    std::vector<std::vector<KV_UID>> choices{{}};
    for (const KV_UID &key : optional)
        choices.push_back({key});
    choices.push_back(optional);
    ASSERT_GE(optional.size(), 5u);
    for (int periods : {2, 3})
        for (const std::vector<KV_UID> &extra : choices) {
            SCOPED_TRACE(std::to_string(periods) + " periods, " + std::to_string(extra.size()) +
                         " extra columns");
            SetPeriods(periods);
            StoreOptions(Dravik_GetSpreadsheetExportOptionsChunkTypeId(),
                         [&](KV_RegistryFolder *f) { SetExtraColumns(f, extra); });
            Dravik_ExportOperationsToSpreadsheet_Write();
            Dravik_Case expected;
            expected.Copy(Current);
            Dravik_GetFlightProfile(KV_String("Bravo"), expected)->SetNumOperations_Day(0.33333333);
            for (auto it = Dravik_GetFlightProfiles(Current); it.IsValid(); it.Increment()) {
                it.Value()->SetNumOperations_Day(77);
                it.Value()->SetNumOperations_Night(88);
                if (periods == 3)
                    it.Value()->SetNumOperations_Evening(66);
            }
            Dravik_ImportOperationsFromSpreadsheet_FixUpColumns();
            const std::string report = ImportAnswering(Dravik_Answer::OK);
            EXPECT_NE(report.find(BothList + "    Bravo\n    Alpha\n    Caf\xE9 & \"Co\"\n    Zero\n"),
                      std::string::npos)
                << report;
            EXPECT_EQ(ProfilesAndTracks(Current), ProfilesAndTracks(expected));
            Dravik_GetFlightProfile(KV_String("Bravo"), Current)->SetNumOperations_Day(1.0 / 3.0);
        }
}

// A sheet edited by hand: its columns found by their headings in any order and under the
// headings' letter case; a column the import needs deleted, or given twice, is refused naming its
// heading and nothing changes. (Read by place, a deleted "Num Evening" would take the night as the
// evening and the total as the night; reordered counts would swap day and night.) A sheet of three
// daily periods read into a case of two is refused where it gives an evening count, which the case
// cannot hold, rather than dropping the column without a word; one whose evenings are all empty or
// 0 loses nothing.
TEST_F(FlightImportTest, EditedColumnsAreFoundByTheirHeadingsOrRefusedNamingThem) {
    const std::string where = "\nThis error occurred on row 1 of\nthe file \"edited.xml\".";
    const struct {
        int Periods;
        std::vector<std::vector<std::string>> Rows;
        Counts3 Alpha;       // after the import, when it is not refused
        std::string Refusal; // the refusal's text, empty for none
    } cases[] = {
        {2,
         {{"Num Night", "Aircraft", "Total", "Profile", "Num Day"}, {"0.5", "F-16C", "12.5", "Alpha", "12"}},
         {12, 2, 0.5},
         ""},
        {3,
         {{"num evening", "PROFILE", "Num Night", "Num Day"}, {"1.5", "Alpha", "0.5", "12"}},
         {12, 1.5, 0.5},
         ""},
        {3,
         {{"Aircraft", "Profile", "Track", "Num Day", "Num Night", "Num Total"},
          {"F-16C", "Alpha", "A1", "12", "0.5", "14.5"}},
         {12, 2, 4.25},
         "The row heads the columns below it, but no column is headed \"Num Evening\", which gives the "
         "evening operations of the case's three daily periods.  Add the column \"Num Evening\" and "
         "import again." +
             where},
        {2,
         {{"Profile", "Num Day", "Num Night", "Num Day"}, {"Alpha", "12", "0.5", "12"}},
         {12, 2, 4.25},
         "The row heads both column 2 (B) and column 4 (D) \"Num Day\", so the import cannot tell which of "
         "them gives the day operations.  Remove or rename one of the columns and import again." +
             where},
        {2,
         {{"Profile", "Num Day", "Num Evening", "Num Night"},
          {"Bravo", "1", "0", "2"},
          {"Alpha", "12", "1.5", "0.5"}},
         {12, 2, 4.25},
         "The flight profile \"Alpha\" gives \"1.5\" under \"Num Evening\", but this case has two daily "
         "periods, day and night, and holds no evening operations.  Give the case three daily periods, or "
         "empty the column, and import again.\nThis error occurred on row 3 of\nthe file \"edited.xml\"."},
        {2,
         {{"Profile", "Num Day", "Num Evening", "Num Night"},
          {"Bravo", "1", "0", "2"},
          {"Alpha", "12", "", "0.5"}},
         {12, 2, 0.5},
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Rows[0][0] + ", " + std::to_string(c.Periods) + " periods");
        SetPeriods(c.Periods);
        Dravik_Chunk_FlightProfile *alpha = Dravik_GetFlightProfile(KV_String("Alpha"), Current);
        alpha->SetNumOperations_Day(12);
        alpha->SetNumOperations_Evening(2);
        alpha->SetNumOperations_Night(4.25);
        ReadRows(c.Rows);
        const KV_UID before = Current.GetFullChecksum();
        std::string refusal;
        try {
            ImportAnswering(Dravik_Answer::OK);
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Reading Spreadsheet");
            refusal = sondrel_test::SystemText(Str(e.GetDescription()));
        }
        EXPECT_EQ(refusal, c.Refusal);
        if (!c.Refusal.empty()) {
            EXPECT_EQ(Current.GetFullChecksum(), before);
        }
        EXPECT_EQ(Counts().at("Alpha"), c.Alpha);
    }
}

// A row of headings is one holding the export's headings, whatever else it holds and wherever it
// stands: a user's own column headed "2027" leaves it a row of headings, and the columns are read
// by it, not at the Columns page's letters. In a sheet that heads its columns, a profile's row above
// every row of headings (the sheet sorted as a whole, the first table's headings removed) is refused
// naming the row, and nothing changes. (The rows were read at the letters, every one skipped, and
// the import "changed nothing".)
TEST_F(FlightImportTest, ARowOfHeadingsIsFoundWhateverElseItHoldsAndWhereverItStands) {
    const auto above = [](const char *profile) {
        return std::string("The row gives the flight profile \"") + profile +
               "\", but it stands above every row of headings in the sheet, so the import cannot tell which "
               "of its columns gives what.  Put the export's row of headings (\"Profile\" and the counts' "
               "headings) above it, or remove the row, and import again.\nThis error occurred on row 1 of\n"
               "the file \"edited.xml\".";
    };
    const struct {
        const char *What;
        std::vector<std::vector<std::string>> Rows;
        Counts3 Alpha;       // after the import, when it is not refused
        std::string Refusal; // the refusal's text, empty for none
    } cases[] = {
        {"a user's column headed 2027",
         {{"2027", "Profile", "Num Day", "Num Night"}, {"x", "Alpha", "12", "0.5"}},
         {12, 2, 0.5},
         ""},
        {"a number among the headings, after them",
         {{"Profile", "Num Day", "Num Night", "3.5"}, {"Alpha", "11", "0.5", "y"}},
         {11, 2, 0.5},
         ""},
        {"the headings below the data",
         {{"Alpha", "12", "0.5"}, {"Bravo", "1", "2"}, {"Profile", "Num Day", "Num Night"}},
         {12, 2, 4.25},
         above("Alpha")},
        {"the first table's headings removed",
         {{"Alpha", "12", "0.5"}, {}, {"Profile", "Num Day", "Num Night"}, {"Bravo", "1", "2"}},
         {12, 2, 4.25},
         above("Alpha")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        SetPeriods(2);
        Dravik_Chunk_FlightProfile *alpha = Dravik_GetFlightProfile(KV_String("Alpha"), Current);
        alpha->SetNumOperations_Day(12);
        alpha->SetNumOperations_Evening(2);
        alpha->SetNumOperations_Night(4.25);
        if (c.Refusal.empty())
            alpha->SetNumOperations_Day(1);
        ReadRows(c.Rows);
        const KV_UID before = Current.GetFullChecksum();
        std::string refusal;
        try {
            ImportAnswering(Dravik_Answer::OK);
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Error Reading Spreadsheet");
            refusal = sondrel_test::SystemText(Str(e.GetDescription()));
        }
        EXPECT_EQ(refusal, c.Refusal);
        if (!c.Refusal.empty()) {
            EXPECT_EQ(Current.GetFullChecksum(), before);
        }
        EXPECT_EQ(Counts().at("Alpha"), c.Alpha);
    }
}

// A sheet whose only edit is in a column the import does not read (a user's own, an export's
// total) changes nothing, and the notice that says so names those columns; a sheet heading no
// such column says only that nothing changed.
TEST_F(FlightImportTest, AnImportThatChangesNothingNamesTheColumnsItDoesNotRead) {
    SetPeriods(2);
    Dravik_Chunk_FlightProfile *alpha = Dravik_GetFlightProfile(KV_String("Alpha"), Current);
    alpha->SetNumOperations_Day(12);
    alpha->SetNumOperations_Night(0.5);
    const struct {
        std::vector<std::string> Headings;
        std::string Named; // empty: no sentence about unread columns
    } cases[] = {
        {{"Profile", "Num Day", "Num Night", "2027"},
         "The import does not read column 4 (D) \"2027\", so a change made there is not taken."},
        {{"Total", "Profile", "Num Day", "Num Night", "Notes"},
         "The import does not read column 1 (A) \"Total\" or column 5 (E) \"Notes\", so a change made "
         "there is not taken."},
        {{"Profile", "Num Day", "Num Night"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Headings.back());
        std::vector<std::string> values;
        for (const std::string &heading : c.Headings)
            values.push_back(heading == "Profile"     ? "Alpha"
                             : heading == "Num Day"   ? "12"
                             : heading == "Num Night" ? "0.5"
                                                      : "edited");
        ReadRows({c.Headings, values});
        DravikAnsweringCaseUserInterface ui(Dravik_Answer::OK);
        // As the command runs it: the notice belongs to a command that left the case unchanged.
        Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
        Dravik_ImportOperationsFromSpreadsheet_Read();
        Dravik_NoteUserAction_After(Dravik_UserAction_Command);
        const std::string output = ui.GetOutput();
        const std::string unchanged = Dravik_GetUnchangedByImportText();
        const size_t at = output.find(unchanged);
        ASSERT_NE(at, std::string::npos) << output;
        const std::string after = output.substr(at + unchanged.size());
        if (c.Named.empty())
            EXPECT_EQ(after.find("does not read"), std::string::npos) << output;
        else
            EXPECT_NE(after.find(c.Named), std::string::npos) << output;
    }
}
