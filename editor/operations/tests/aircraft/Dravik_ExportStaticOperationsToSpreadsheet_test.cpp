/*
 * Fills the current case with static profiles, exports them to a spreadsheet and checks the result
 * as raw bytes, through the program's own reader and through an outside spreadsheet program. The
 * exporter takes no arguments: it works on the shared current case and names its output after the
 * case file, so the fixture sets up both before a test calls Export(). Tests change the case first
 * and export afterwards. Text goes in as single-byte characters and is expected back from the CSV
 * as UTF-8.
 */
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"
#include "SondrelOwnProcess.h"

#include "DravikSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelProgramText.h"
#include "StaticProfileTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const std::filesystem::path Fixtures = std::filesystem::path(AIRCRAFT_FIXTURE_DIR) / "spreadsheets";

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

// The power setting is left to the caller, because the Tessam and Orvat profiles set theirs
// through different setters.
Dravik_StaticProfileSegment Segment(double day, double evening, double night, double duration,
                                    int32_t engines, const char *notes) {
    Dravik_StaticProfileSegment s;
    s.SetNumOperations_Day(day);
    s.SetNumOperations_Evening(evening);
    s.SetNumOperations_Night(night);
    s.SetDuration(duration);
    s.SetNumEngines(engines);
    s.SetNotes(notes);
    return s;
}

// Static profiles of a Tessam, an Orvat fixed-wing and an unrecognized aircraft on two pads, one
// of three segments and one without any.
class StaticExportTest : public ::testing::Test {
protected:
    StaticExportTest() {
        InstallStaticProfileAircraft();
        Dravik_Case fresh;
        Current.Copy(fresh);
        // The export's name comes from this one: "Base.dvk" leads to "Base - Static
        // Operations.xml" in the same scratch folder.
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            KV_FileName(sondrel_test::ProgramPath(Scratch / "Base.dvk").c_str()));
        Dravik_Chunk_StaticPad *north = Dravik_AddStaticPad(Current);
        north->SetInstanceName("North pad");
        Dravik_Chunk_StaticPad *south = Dravik_AddStaticPad(Current);
        // The literal is split because a hex escape takes in every hex digit after it, and the "d"
        // of "d pad" would be read as part of \xFC.
        south->SetInstanceName("S\xFC"
                               "d pad");

        Dravik_Chunk_StaticProfile *tessam = Add("Run-up \xE9t\xE9", "SH-6", north->GetInstanceId(), 270);
        // The evening count of 0.5 shows whether evening operations leak into a workbook of two
        // daily periods.
        Dravik_StaticProfileSegment a = Segment(2, 0.5, 1, 60, 2, "idle");
        a.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            80, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
            Dravik_NoisefilePowerSettingToken::InterpolationCode_Parallel));
        Dravik_StaticProfileSegment b = Segment(1, 0, 0, 30.5, 2, "mil");
        b.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            100, 5, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
        Dravik_StaticProfileSegment c = Segment(0.25, 0, 0, 10, 1, "");
        SetSegments(*tessam, {a, b, c});

        Dravik_Chunk_StaticProfile *orvat = Add("Orvat test", "OF-1", south->GetInstanceId(), 90);
        Dravik_StaticProfileSegment o = Segment(4, 0, 2, 120, 1, "");
        o.SetOrvatPowerSetting(85);
        SetSegments(*orvat, {o});

        Dravik_Chunk_StaticProfile *unknown = Add("Mystery", "ZZ-9", north->GetInstanceId(), 0);
        SetSegments(*unknown, {Segment(3, 0, 0, 5, 4, "")});
        Add("Empty", "ZZ-9", south->GetInstanceId(), 10);
    }

    Dravik_Chunk_StaticProfile *Add(const char *name, const char *aircraft, const KV_UID &pad,
                                    double heading) {
        Dravik_Chunk_StaticProfile *p = Dravik_AddStaticProfile(Current);
        p->SetInstanceName(name);
        p->SetLongName(KV_String(name) + " long");
        p->SetAircraft(aircraft);
        p->SetEngine("E1");
        p->SetStaticPad(pad);
        p->SetHeading(heading);
        p->SetPowerUnits("%RPM");
        return p;
    }

    static void SetSegments(Dravik_Chunk_StaticProfile &p,
                            std::initializer_list<Dravik_StaticProfileSegment> list) {
        KV_Array<Dravik_StaticProfileSegment> segments;
        // The array gets its full length first, as the loop below assigns by index and does not
        // append.
        segments.SetLength(static_cast<int32_t>(list.size()), Dravik_StaticProfileSegment());
        int32_t i = 0;
        for (const Dravik_StaticProfileSegment &s : list)
            segments[i++] = s;
        p.SetSegments(segments);
    }

    // Writes the workbook, then turns the name the exporter reports into a system path. Callers
    // that hand the path back to program code convert it with ProgramPath again.
    std::filesystem::path Export() {
        Dravik_ExportStaticOperationsToSpreadsheet_Write();
        return sondrel_test::SystemPath(
            Dravik_ExportStaticOperationsToSpreadsheet_GetFileName().GetPathName().GetCharPtr());
    }

    // Both members are initialized before the constructor's body runs, which already uses them.
    // Current is a reference to the program's current case, not a copy, so what a test changes
    // through it is what the exporter sees.
    SpreadsheetScratchFolder Scratch;
    Dravik_Case &Current = *Dravik_GetCurrentCase();
};

} // namespace

TEST_F(StaticExportTest, DefaultOptionsWriteTheCommittedWorkbook) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const std::filesystem::path file = Export();
    EXPECT_EQ(file, Scratch.Path() / "Base - Static Operations.xml");
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(Fixtures / "static_two_periods.xml"));
    // Stays empty if the export logged no event, which fails the comparison below; with several
    // such events the last one counts.
    std::string history;
    for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_ExportStaticOps)
            history = Str(it.Value()->GetNotes());
    EXPECT_EQ(history,
              "Spreadsheet = \"" + sondrel_test::ProgramPath(file) + "\"\n\nExported the static profiles");
    // The check for well-formed XML runs only where xmllint is installed; elsewhere the test
    // passes without it.
    if (access("/usr/bin/xmllint", X_OK) == 0) {
        EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", file.string()}).ExitCode, 0);
    }
}

TEST_F(StaticExportTest, ThreeDailyPeriodsAddTheEveningColumn) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // Has to come before Export(), which runs inside the reader's construction below.
    Dravik_GetSite(Current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
    Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Export()).c_str()));
    // Rows are indexed from 0 but GetCellText counts columns from 1, so 17 is the last of the 17
    // cells.
    const Dravik_SpreadsheetRow &header = reader.GetRows()[0];
    ASSERT_EQ(header.GetCells().size(), 17u);
    EXPECT_EQ(Str(header.GetCellText(12)), "Num Day");
    EXPECT_EQ(Str(header.GetCellText(13)), "Num Evening");
    EXPECT_EQ(Str(header.GetCellText(14)), "Num Night");
    EXPECT_EQ(Str(header.GetCellText(17)), "Notes");
}

TEST_F(StaticExportTest, SpreadsheetProgramShowsTheSameValues) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    // In the filter options 44 and 34 are the character codes of the comma and the double quote.
    const std::filesystem::path csv = ConvertWithSpreadsheetProgram(
        Export(), "csv:Text - txt - csv (StarCalc):44,34,76", Scratch.Path() / "out");
    ASSERT_FALSE(csv.empty());
    const auto rows = ReadCsvRows(csv);
    // Stops the test here if rows are missing, since rows[4] is read below.
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[1][0], "OF-1");
    EXPECT_EQ(rows[1][5], "S\xC3\xBC"
                          "d pad");
    // This is the SH-6 profile's first segment: 2 day and 1 night operations, 60 long, 2 engines.
    // The 0.5 evening operations appear nowhere. SH-6 comes after OF-1 although it was added
    // first, so rows don't follow the order of adding.
    EXPECT_EQ(rows[4], (std::vector<std::string>{"SH-6", "E1", "NONE", "Run-up \xC3\xA9t\xC3\xA9",
                                                 "Run-up \xC3\xA9t\xC3\xA9 long", "North pad", "270", "80",
                                                 "%RPM", "Parallel", "", "2", "1", "60", "2", "idle"}));
}
