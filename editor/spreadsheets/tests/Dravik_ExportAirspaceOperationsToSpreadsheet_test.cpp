/*
 * Runs the airspace export on a small case and checks the workbook it writes, as raw bytes,
 * through the program's own reader and through an outside spreadsheet program. The export takes no
 * arguments and works on the current case, so the fixture fills that case and names its file
 * inside a scratch folder. Tests change the options by saving them to a registry folder, editing
 * its keys and loading it back, and have to do so before they call Export. The history event left
 * by the export is checked along with the file.
 */
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "DravikSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <unistd.h>

namespace {

// Gives the bytes as the program holds them, without conversion; LastHistoryText adds that step
// for text compared with system paths.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

const std::filesystem::path Fixtures = std::filesystem::path(SONDREL_TEST_DATA_DIR) / "spreadsheets";

// A case with an airspace profile on an area, one on a route and one on neither; accented
// names, notes of several lines, and the case file in a scratch folder of its own.
class AirspaceExportTest : public ::testing::Test {
protected:
    // The current case outlives a single test, so it is first overwritten with an empty one;
    // otherwise profiles from an earlier test would appear as extra rows.
    AirspaceExportTest() {
        Dravik_Case fresh;
        Current.Copy(fresh);
        // The default workbook is named after the case file: Base.dvk gives "Base - Airspace
        // Operations.xml" in the same folder. Without this name the export would not land in the
        // scratch folder.
        Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
            KV_FileName(sondrel_test::ProgramPath(Scratch.Path() / "Base.dvk").c_str()));
        Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(Current);
        // Byte E9 is the accented e in the program's single-byte text. The converted file is
        // expected to hold it in UTF-8, as the two bytes C3 A9.
        area->SetInstanceName("Z\xE9phyr MOA");
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(Current);
        route->SetInstanceName("IR-101");
        // Counts are given as day, evening, night. The evening's 1.5 does not show while the case
        // has two daily periods: the row then reads 12 and 0.25.
        Add("Alpha", area->GetInstanceId(), {12, 1.5, 0.25}, "First line\nsecond line");
        Add("Route run", route->GetInstanceId(), {3, 0, 1}, "");
        // A null id links the profile to neither an area nor a route, which should leave its type
        // cell empty.
        Add("Caf\xE9 orphan", KV_UID(), {0, 0, 0}, "");
    }

    Dravik_Chunk_TrainingProfile *Add(const char *name, const KV_UID &link, std::array<double, 3> counts,
                                      const char *notes) {
        Dravik_Chunk_TrainingProfile *p = Dravik_AddTrainingProfile(Current);
        p->SetInstanceName(name);
        p->SetLongName(KV_String(name) + " long");
        p->SetAreaOrRoute(link);
        p->SetAircraft("F-16C");
        p->SetEngine("F110");
        p->SetNumOperations_Day(counts[0]);
        p->SetNumOperations_Evening(counts[1]);
        p->SetNumOperations_Night(counts[2]);
        p->SetAirspeed(450);
        p->SetAirTime(120);
        // 1852 metres is one nautical mile, so the column headed "Standoff, NM" should read 1.
        p->SetStandoffDistance(1852);
        p->SetNotes(notes);
        return p;
    }

    // The options chunk is the only one of its type and is found by using the type id as its
    // instance id.
    Dravik_Chunk &Options() {
        return *Current.GetChunkByInstanceId(Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId());
    }

    // Replaces stored keys of the options, as a case file holding them would.
    void StoreOptions(const std::function<void(KV_RegistryFolder *)> &edit) {
        KV_RegistryFolder folder;
        // Saving first fills the folder with the present values, so an edit changes the keys it
        // names and the rest load back as they were.
        Options().SaveToFolder(&folder);
        edit(&folder);
        Options().LoadFromFolder(&folder);
    }

    // Writes the workbook anew on every call, then asks the export for the file name that follows
    // from the stored options.
    std::filesystem::path Export() {
        Dravik_ExportAirspaceOperationsToSpreadsheet_Write();
        return sondrel_test::SystemPath(
            Dravik_ExportAirspaceOperationsToSpreadsheet_GetFileName().GetPathName().GetCharPtr());
    }

    SpreadsheetScratchFolder Scratch;
    Dravik_Case &Current = *Dravik_GetCurrentCase();
};

// Each matching event overwrites the text, so the last one in the iterator's order wins; with no
// export event the answer is empty.
std::string LastHistoryText(Dravik_Case &aCase) {
    std::string text;
    for (auto it = Dravik_GetHistoryEvents(aCase); it.IsValid(); it.Increment())
        if (it.Value()->GetEventType() == Dravik_HistoryEvent_ExportAirspaceOps)
            text = sondrel_test::SystemText(Str(it.Value()->GetNotes()));
    return text;
}

} // namespace

TEST_F(AirspaceExportTest, DefaultOptionsWriteTheCommittedWorkbook) {
    const std::filesystem::path file = Export();
    EXPECT_EQ(file, Scratch.Path() / "Base - Airspace Operations.xml");
    // Compared byte for byte, so a change in spacing or attribute order fails here even if the
    // workbook still opens the same.
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(Fixtures / "airspace_two_periods.xml"));
    EXPECT_EQ(LastHistoryText(Current),
              "Spreadsheet = \"" + file.string() + "\"\n\nExported all airspace profiles");
    // An extra check that the file is well-formed XML, left out on machines without the tool.
    if (access("/usr/bin/xmllint", X_OK) == 0) {
        EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", file.string()}).ExitCode, 0);
    }
}

TEST_F(AirspaceExportTest, ColumnsFollowTheOptionsAndTheDailyPeriods) {
    // Five columns are always written. The five flags and the three default extra columns add
    // eight, which makes 13; a third daily period adds the evening, which makes 14, or 6 without
    // the optional columns.
    const struct {
        bool ThreePeriods;
        bool Optional;
        int Columns;
        std::string Headers;
    } cases[] = {
        {false, true, 13,
         "Type|Area or Route|Aircraft|Engine|Profile|Profile Long Name|Annual Num Day|Annual Num Night|"
         "Airtime, sec/op|Airspeed, kts|Standoff, NM|Noise Model|Notes|"},
        {true, true, 14,
         "Type|Area or Route|Aircraft|Engine|Profile|Profile Long Name|Annual Num Day|Annual Num Evening|"
         "Annual Num Night|Airtime, sec/op|Airspeed, kts|Standoff, NM|Noise Model|Notes|"},
        {false, false, 5, "Area or Route|Aircraft|Profile|Annual Num Day|Annual Num Night|"},
        {true, false, 6,
         "Area or Route|Aircraft|Profile|Annual Num Day|Annual Num Evening|Annual Num Night|"},
    };
    for (const auto &c : cases) {
        Dravik_GetSite(Current)->SetNumDailyPeriods(c.ThreePeriods ? Dravik_Chunk_Site::NumDailyPeriods_3
                                                                   : Dravik_Chunk_Site::NumDailyPeriods_2);
        StoreOptions([&](KV_RegistryFolder *f) {
            for (const char *flag : {"IncludeAirtimeColumn", "IncludeAirspeedColumn", "IncludeStandoffColumn",
                                     "IncludeNotesColumn", "IncludeNoiseModelColumn"})
                KV_SetBool(f, flag, c.Optional);
            // A missing key and an empty list mean different things: deleting the key brings back
            // the default extra columns on loading, while a stored empty sequence asks for none.
            // The element writer does nothing because there is no element to write.
            if (c.Optional)
                f->Delete("ExtraColumns");
            else
                KV_SetSequence<KV_UID>(
                    f, "ExtraColumns", [](KV_RegistryFolder *, const KV_String &, const KV_UID &) {},
                    KV_ReadOnlyIterator<KV_UID>(
                        new KV_AccumulatingIteratorReference<KV_UID>(KV_Vector<KV_UID>())));
        });
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Export()).c_str()));
        std::string headers;
        // A bar follows every heading, the last one included, which is why the expected strings
        // end in one.
        for (const Dravik_SpreadsheetCell &cell : reader.GetRows()[0].GetCells())
            headers += Str(cell.Text) + "|";
        EXPECT_EQ(headers, c.Headers);
        // The column count is also declared in the table tag and has to agree with the cells. The
        // search text includes the two blanks after Table, exactly as written in the file.
        EXPECT_NE(ReadWholeFile(Export()).find("<Table  ss:ExpandedColumnCount=\"" +
                                               std::to_string(c.Columns) + "\">"),
                  std::string::npos);
        // Holds for every row, so an empty value still takes up a cell and later values do not
        // slide to the left.
        for (const Dravik_SpreadsheetRow &row : reader.GetRows())
            EXPECT_EQ(row.GetCells().size(), static_cast<size_t>(c.Columns));
    }
}

TEST_F(AirspaceExportTest, OptionsStoredWithoutKeysLoadTheirDefaults) {
    // Values other than the defaults are loaded first, so the defaults seen later must come from
    // loading without the keys and not from options that were never changed.
    StoreOptions([](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ExportFilenameMethod", 1);
        KV_SetBool(f, "IncludeNotesColumn", false);
    });
    KV_RegistryFolder stripped;
    Options().SaveToFolder(&stripped);
    for (const char *key :
         {"ExportFilenameMethod", "ManualFilename", "FilteringOptions", "IncludeNotesColumn", "ExtraColumns"})
        stripped.Delete(key);
    Options().LoadFromFolder(&stripped);
    KV_RegistryFolder loaded;
    Options().SaveToFolder(&loaded);
    // The fallback of -1 differs from the expected 0, as false does from true on the next check,
    // so a key missing from the saved folder fails the test.
    EXPECT_EQ(KV_GetInt32(&loaded, "ExportFilenameMethod", -1), 0);
    EXPECT_TRUE(KV_GetBool(&loaded, "IncludeNotesColumn", false));
    KV_Vector<KV_UID> keys;
    ASSERT_TRUE(KV_GetSequence<KV_UID>(
        &loaded, "ExtraColumns",
        [](const KV_RegistryFolder *f, const KV_String &k, const KV_UID &d) { return KV_GetUID(f, k, d); },
        KV_UID(), keys));
    // Collected into a set because the order in which the keys are stored does not matter here.
    std::set<std::string> got;
    for (int32_t i = 0; i < keys.GetNumElements(); ++i)
        got.insert(Str(keys[i].GetTextRepresentation()));
    EXPECT_EQ(got, (std::set<std::string>{
                       Str(Dravik_GetSortingAndFilteringKey_TrainingProfileType().GetTextRepresentation()),
                       Str(Dravik_GetSortingAndFilteringKey_EngineName().GetTextRepresentation()),
                       Str(Dravik_GetSortingAndFilteringKey_LongName().GetTextRepresentation())}));
}

TEST_F(AirspaceExportTest, OptionsEnterOnlyTheFullChecksum) {
    // Both checksums are taken before the edit. IncludeSubtotals is true by default, so storing
    // false is a real change that the full checksum has to show.
    const KV_UID undo = Current.GetUndoChecksum(), full = Current.GetFullChecksum();
    StoreOptions([](KV_RegistryFolder *f) { KV_SetBool(f, "IncludeSubtotals", false); });
    EXPECT_EQ(Current.GetUndoChecksum(), undo);
    EXPECT_NE(Current.GetFullChecksum(), full);
}

TEST_F(AirspaceExportTest, AManualFileAndAFilterThatPassesNothing) {
    const std::filesystem::path manual = Scratch.Path() / "chosen.xml";
    StoreOptions([&](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ExportFilenameMethod", 1);
        KV_SetFileName(f, "ManualFilename", KV_FileName(sondrel_test::ProgramPath(manual).c_str()));
        // The filtering options are a folder within the options; it is edited in place and so is
        // loaded back with the rest.
        KV_RegistryFolder *filter = f->GetFolder("FilteringOptions");
        KV_SetInt32(filter, "FilterMethod", 2);
    });
    EXPECT_EQ(Export(), manual);
    Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(manual).c_str()));
    // The one row left is the headings: a filter that passes no profile still gives a valid
    // workbook, and the history text says what was filtered.
    EXPECT_EQ(reader.GetRows().size(), 1u);
    EXPECT_EQ(LastHistoryText(Current), "Spreadsheet = \"" + manual.string() +
                                            "\"\n\nExported all airspace profiles where Name = none");
}

TEST_F(AirspaceExportTest, SpreadsheetProgramShowsTheSameValues) {
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    const std::filesystem::path csv = ConvertWithSpreadsheetProgram(
        Export(), "csv:Text - txt - csv (StarCalc):44,34,76", Scratch.Path() / "out");
    ASSERT_FALSE(csv.empty());
    const auto rows = ReadCsvRows(csv);
    // The headings and the three profiles. This is an assertion that ends the test, since the
    // checks below index into the rows.
    ASSERT_EQ(rows.size(), 4u);
    // The line break in the notes must stay inside one cell; if it split the row, both the row
    // count and this comparison would fail.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"MOA", "Z\xC3\xA9phyr MOA", "F-16C", "F110", "Alpha",
                                                 "Alpha long", "12", "0.25", "120", "450", "1", "Rivvel",
                                                 "First line\nsecond line"}));
    EXPECT_EQ(rows[2][0], "MTR");
    // Cells 8 and 10 are the airtime and the standoff. Add sets both on every profile, yet they
    // are expected blank for one flown on a route.
    EXPECT_EQ(rows[2][8], "");
    EXPECT_EQ(rows[2][10], "");
    EXPECT_EQ(rows[3][0], "");
    EXPECT_EQ(rows[3][4], "Caf\xC3\xA9 orphan");
}
