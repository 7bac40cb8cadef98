/*
 * Exports a case's flight operations to an XML spreadsheet in a scratch folder and checks the
 * workbook from several sides: its bytes, its headings, its formula texts and its computed values.
 * A test typically sets the daily periods, edits the options chunk through a registry folder,
 * calls Export() and reads back the path that call returns. Two tests share one routine that
 * compares rows with the case's counts, one feeding it the values stored in the cells and the
 * other those a spreadsheet program computes. The last tests leave the workbook aside and check
 * the options themselves, namely their defaults and their effect on the case's checksums.
 */
#include "Dravik_ExportOperationsToSpreadsheet.h"

#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SpreadsheetFile.h"

#include "DravikFlightSpreadsheetTestSupport.h"
#include "DravikSpreadsheetTestSupport.h"
#include "DravikTestSupport.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Exception.h"
#include "KV_RegistrySequence.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// Copies by length and keeps the bytes as the program holds them, so an accented letter stays one
// byte until SystemText converts it.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

const std::filesystem::path Fixtures = std::filesystem::path(SONDREL_TEST_DATA_DIR) / "spreadsheets";

// Line ends are dropped, and a text ending in a line break gives no extra empty line, so rejoining
// the lines means adding "\n" to each.
std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class FlightExportTest : public ::testing::Test, public FlightSpreadsheetCase {
protected:
    // Looks the chunk up on each call, so no reference is held while Current is overwritten by a
    // Copy. The result is dereferenced unchecked, so the case must hold the chunk.
    Dravik_Chunk &Options() {
        return *Current.GetChunkByInstanceId(Dravik_GetSpreadsheetExportOptionsChunkTypeId());
    }
    void Store(const std::function<void(KV_RegistryFolder *)> &edit) {
        StoreOptions(Dravik_GetSpreadsheetExportOptionsChunkTypeId(), edit);
    }
    // Every workbook written is also checked to be well-formed XML, where xmllint is installed.
    std::filesystem::path Export() {
        // The name is asked for with the same options the write used, so the path is that of the
        // workbook just written, whether the name is automatic or manual.
        Dravik_ExportOperationsToSpreadsheet_Write();
        const std::filesystem::path file = sondrel_test::SystemPath(
            Dravik_ExportOperationsToSpreadsheet_GetFileName().GetPathName().GetCharPtr());
        if (access("/usr/bin/xmllint", X_OK) == 0) {
            // EXPECT and not ASSERT, because an ASSERT returns without a value and so does not
            // compile in a function that returns a path.
            EXPECT_EQ(RunProgram("/usr/bin/xmllint", {"--noout", file.string()}).ExitCode, 0) << file;
        }
        return file;
    }
    // Each matching event overwrites the text, so the last one in iteration order wins. With no
    // export event the answer is empty. The text is converted so that it can be compared with
    // paths from the file system.
    std::string LastHistoryText() {
        std::string text;
        for (auto it = Dravik_GetHistoryEvents(Current); it.IsValid(); it.Increment())
            if (it.Value()->GetEventType() == Dravik_HistoryEvent_ExportFlightOps)
                text = sondrel_test::SystemText(Str(it.Value()->GetNotes()));
        return text;
    }
    // The header texts of the sheet's first row, joined by "|".
    std::string Headers(const std::filesystem::path &file) {
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(file).c_str()));
        std::string headers;
        // at(0) throws when the sheet has no row, which fails the test instead of reading past the
        // end. The last header gets its "|" too, so the expected strings end with one.
        for (const Dravik_SpreadsheetCell &cell : reader.GetRows().at(0).GetCells())
            headers += Str(cell.Text) + "|";
        return headers;
    }
    // Checks the counts, totals and shares of a sheet read cell by cell (an empty text where a row
    // skips a column, names in UTF-8) against the case's counts as the workbook holds them; the
    // shares to within the tolerance.
    void ExpectTheFormulasValues(const std::vector<std::vector<std::string>> &rows, int periods,
                                 double shareTolerance) {
        const int n = periods;
        // Column numbers count from 1, hence the "- 1" in the row indices below. With two periods
        // the counts are in 5 and 6, the total in 7 and the shares in 8 to 10; with three the
        // total is in 8 and the shares in 9 to 12.
        const int day = 5, total = day + n, pct = total + 1;
        const auto counts = Counts();
        // The groups in sheet order with their profiles.
        const std::vector<std::vector<std::string>> groups{
            {"Bravo"}, {"Alpha"}, {"Caf\xC3\xA9 & \"Co\"", "Zero"}};
        // Counts() is keyed by the one-byte spelling of the accented name, while the groups above
        // spell it in UTF-8. A name that is not in this map is looked up as it stands.
        const std::map<std::string, std::string> caseName{{"Caf\xC3\xA9 & \"Co\"", "Caf\xE9 & \"Co\""}};
        // The whole text must be a number, so "12x" fails. Empty text needs its own check, because
        // strtod then stops at the terminator and would pass as 0.
        auto number = [](const std::string &s) {
            char *end = nullptr;
            const double v = std::strtod(s.c_str(), &end);
            EXPECT_TRUE(!s.empty() && *end == 0) << "not a number: " << s;
            return v;
        };
        // The counts as the workbook holds them, to eight significant digits.
        auto written = [](double v) {
            // For example 1234.56789 becomes 1234.5679. Totals and shares are worked out from
            // these rounded values, since a formula sees the cells and not the case's full
            // doubles.
            char text[32];
            std::snprintf(text, sizeof text, "%.8g", v);
            return std::strtod(text, nullptr);
        };
        // The row index only moves forward through the groups, so a group out of sheet order is
        // not found and fails the check below.
        size_t r = 0;
        for (const auto &group : groups) {
            while (r < rows.size() && (rows[r].size() < 2 || rows[r][1] != group[0]))
                ++r;
            // r + group.size() is the index of the subtotal row, so this covers both a missing
            // name and a sheet that ends before the subtotal. A failure leaves this routine only;
            // the calling test goes on with its next period count.
            ASSERT_LT(r + group.size(), rows.size()) << group[0];
            // One sum for each period, then the sum of the row totals in the last place.
            std::vector<double> sums(static_cast<size_t>(n + 1), 0.0);
            for (size_t i = 0; i < group.size(); ++i) {
                const auto &row = rows[r + i];
                // The exact width is needed before indexing: the share of the group total is the
                // last cell, at index pct - 1 + n, which is 9 in a row of 10 for two periods.
                ASSERT_EQ(row.size(), static_cast<size_t>(pct + n)) << group[i];
                EXPECT_EQ(row[1], group[i]);
                const std::string name = caseName.count(group[i]) ? caseName.at(group[i]) : group[i];
                const auto &c = counts.at(name);
                // Counts are held as day, evening, night. With two periods the evening is left
                // out, so values[1] is then the night count.
                std::vector<double> values{written(c[0])};
                if (n == 3)
                    values.push_back(written(c[1]));
                values.push_back(written(c[2]));
                double rowTotal = 0;
                for (double v : values)
                    rowTotal += v;
                EXPECT_NEAR(number(row[total - 1]), rowTotal, 1e-6) << group[i];
                for (int p = 0; p < n; ++p) {
                    EXPECT_NEAR(number(row[day - 1 + p]), values[p], 1e-6);
                    // Counts of 3 and 1 give shares of 0.75 and 0.25. A profile without operations
                    // has a total of 0, and its shares must be 0 and not a division error.
                    EXPECT_NEAR(number(row[pct - 1 + p]), rowTotal == 0 ? 0 : values[p] / rowTotal,
                                shareTolerance)
                        << group[i] << " period " << p;
                    sums[p] += values[p];
                }
                sums[n] += rowTotal;
            }
            // A group of one profile has a subtotal row as well. The loop below runs to p == n to
            // take in the total column.
            const auto &subtotal = rows[r + group.size()];
            EXPECT_EQ(subtotal[3], "Subtotal");
            for (int p = 0; p <= n; ++p)
                EXPECT_NEAR(number(subtotal[day - 1 + p]), sums[p], 1e-6) << group[0];
            // The share of the group total needs a second pass, because sums[n] is complete only
            // after every profile of the group has been added.
            for (size_t i = 0; i < group.size(); ++i) {
                const double rowTotal = number(rows[r + i][total - 1]);
                EXPECT_NEAR(number(rows[r + i][pct - 1 + n]), sums[n] == 0 ? 0 : rowTotal / sums[n],
                            shareTolerance);
            }
            // Leaves r on the subtotal row, which the search for the next group's name then steps
            // over.
            r += group.size();
        }
    }
};

} // namespace

TEST_F(FlightExportTest, DefaultOptionsWriteTheCommittedWorkbook) {
    const std::filesystem::path file = Export();
    EXPECT_EQ(file, Scratch.Path() / "Base - Flight Operations.xml");
    // Compares byte for byte, so a change to a style, the column order or the number format calls
    // for a new committed workbook.
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile(Fixtures / "flight_two_periods.xml"));
    EXPECT_EQ(LastHistoryText(), "Spreadsheet = \"" + file.string() + "\"\n\nExported all flight profiles");
}

TEST_F(FlightExportTest, ColumnsFollowTheDailyPeriodsAndTheExtraColumns) {
    const KV_UID engine = Dravik_GetSortingAndFilteringKey_EngineName();
    const KV_UID longName = Dravik_GetSortingAndFilteringKey_LongName();
    const KV_UID runway = Dravik_GetSortingAndFilteringKey_RunwayOrPadName();
    // PercentColumns are the numbers, counted from 1, of the share columns. The first is 6 +
    // periods + extra columns: 8 for two periods without extras, 11 for three periods with two.
    // The extras are listed in another order than they appear in, since a column's place does not
    // depend on its place in the list.
    const struct {
        int Periods;
        std::vector<KV_UID> Extra;
        std::string Headers;
        std::vector<int> PercentColumns;
    } cases[] = {
        {2,
         {},
         "Aircraft|Profile|Track|Track Type|Num Day|Num Night|Num Total|% Day|% Night|% Total|",
         {8, 9, 10}},
        {3,
         {},
         "Aircraft|Profile|Track|Track Type|Num Day|Num Evening|Num Night|Num Total|% Day|% Evening|% Night|"
         "% Total|",
         {9, 10, 11, 12}},
        {2,
         {engine},
         "Aircraft|Engine|Profile|Track|Track Type|Num Day|Num Night|Num Total|% Day|% Night|% Total|",
         {9, 10, 11}},
        {2,
         {runway, longName},
         "Aircraft|Profile|Long Name|Track|Track Type|Runway|Num Day|Num Night|Num Total|% Day|% Night|"
         "% Total|",
         {10, 11, 12}},
        {3,
         {Squadron->GetInstanceId(), engine},
         "Aircraft|Engine|Profile|Track|Track Type|Squadron|Num Day|Num Evening|Num Night|Num Total|% Day|"
         "% Evening|% Night|% Total|",
         {11, 12, 13, 14}},
    };
    for (const auto &c : cases) {
        SetPeriods(c.Periods);
        // Stored for each case, an empty list included, so the columns of the case before do not
        // carry over.
        Store([&](KV_RegistryFolder *f) { SetExtraColumns(f, c.Extra); });
        const std::filesystem::path file = Export();
        EXPECT_EQ(Headers(file), c.Headers);
        // Serves as a counter: its size tells how many column lines were seen, and the zeros put
        // in are not read.
        std::vector<int> percent;
        for (const std::string &line : Lines(ReadWholeFile(file)))
            if (line.rfind("   <Column ", 0) == 0) {
                // A column line beyond the expected ones is compared with index 0, so it fails the
                // check without reading past the end of PercentColumns.
                const std::string expected =
                    "   <Column ss:Index=\"" +
                    std::to_string(percent.size() < c.PercentColumns.size() ? c.PercentColumns[percent.size()]
                                                                            : 0) +
                    "\" ss:StyleID=\"PercentCols\"/>";
                EXPECT_EQ(line, expected) << c.Headers;
                percent.push_back(0);
            }
        EXPECT_EQ(percent.size(), c.PercentColumns.size()) << c.Headers;
    }
}

TEST_F(FlightExportTest, ExtraColumnsHoldTheProfilesValues) {
    Store([&](KV_RegistryFolder *f) {
        SetExtraColumns(f, {Dravik_GetSortingAndFilteringKey_RunwayOrPadName(), Squadron->GetInstanceId(),
                            Dravik_GetSortingAndFilteringKey_LongName()});
    });
    Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Export()).c_str()));
    std::map<std::string, std::string> byProfile;
    // Takes the profile rows only: the heading row is left out by its text and the subtotal rows
    // by their missing name. Column 3 is the long name, 6 the runway and 7 the squadron; a profile
    // without a runway gives an empty text there.
    for (const Dravik_SpreadsheetRow &row : reader.GetRows())
        if (row.HasCell(2) && Str(row.GetCellText(2)) != "Profile")
            byProfile[Str(row.GetCellText(2))] =
                Str(row.GetCellText(3)) + "|" + Str(row.GetCellText(6)) + "|" + Str(row.GetCellText(7));
    EXPECT_EQ(byProfile,
              (std::map<std::string, std::string>{{"Alpha", "Alpha long||VF-2"},
                                                  {"Bravo", "Bravo long||VF-1"},
                                                  {"Caf\xE9 & \"Co\"", "Caf\xE9 & \"Co\" long|RW 09|VF-1"},
                                                  {"Zero", "Zero long|RW 09|VF-1"}}));
}

TEST_F(FlightExportTest, FormulasOfAGroupOfTwoByDailyPeriods) {
    // References are relative: RC[-3] is three columns to the left in the same row, R[2]C[-3] the
    // same column two rows down. With two periods the day share in column 8 is column 5 over
    // column 7, and the last share in column 10 divides the row's total by the one in the subtotal
    // row. The subtotal row has no formula for that last share.
    const struct {
        int Periods;
        std::vector<std::string> FirstProfileFormulas, SubtotalFormulas;
    } cases[] = {
        {2,
         {"SUM(RC[-2]:RC[-1])", "IF(RC[-1]=0,0,RC[-3]/RC[-1])", "IF(RC[-2]=0,0,RC[-3]/RC[-2])",
          "IF(R[2]C[-3]=0,0,RC[-3]/R[2]C[-3])"},
         {"SUM(R[-2]C:R[-1]C)", "SUM(R[-2]C:R[-1]C)", "SUM(R[-2]C:R[-1]C)", "IF(RC[-1]=0,0,RC[-3]/RC[-1])",
          "IF(RC[-2]=0,0,RC[-3]/RC[-2])"}},
        {3,
         {"SUM(RC[-3]:RC[-1])", "IF(RC[-1]=0,0,RC[-4]/RC[-1])", "IF(RC[-2]=0,0,RC[-4]/RC[-2])",
          "IF(RC[-3]=0,0,RC[-4]/RC[-3])", "IF(R[2]C[-4]=0,0,RC[-4]/R[2]C[-4])"},
         {"SUM(R[-2]C:R[-1]C)", "SUM(R[-2]C:R[-1]C)", "SUM(R[-2]C:R[-1]C)", "SUM(R[-2]C:R[-1]C)",
          "IF(RC[-1]=0,0,RC[-4]/RC[-1])", "IF(RC[-2]=0,0,RC[-4]/RC[-2])", "IF(RC[-3]=0,0,RC[-4]/RC[-3])"}},
    };
    for (const auto &c : cases) {
        SetPeriods(c.Periods);
        // The rows of the departure group: its two profiles, then its subtotal.
        std::vector<std::vector<std::string>> rows;
        // The name sits inside the first profile's row, whose opening line has already gone by.
        // That row is therefore started at its first formula, and the following ones at their
        // opening lines.
        bool inGroup = false;
        for (const std::string &line : Lines(ReadWholeFile(Export()))) {
            if (line.find("<Data ss:Type=\"String\">Caf&#233; &#38; &#34;Co&#34;</Data>") !=
                std::string::npos)
                inGroup = true;
            // Matches the whole line, so a row tag with attributes starts no row here. A plain row
            // after the subtotal would raise the count above 3 and fail the check below, so this
            // group must come last.
            if (line == "   <Row>" && inGroup)
                rows.emplace_back();
            const size_t at = line.find("ss:Formula=\"=");
            if (inGroup && at != std::string::npos && rows.size() <= 3) {
                if (rows.empty())
                    rows.emplace_back();
                // The searched text is 13 characters long and includes the "=" that starts a
                // formula, so what is kept runs from behind it to the closing quote.
                rows.back().push_back(line.substr(at + 13, line.find('"', at + 13) - at - 13));
            }
        }
        ASSERT_EQ(rows.size(), 3u) << c.Periods;
        EXPECT_EQ(rows[0], c.FirstProfileFormulas);
        // The second profile is one row nearer to the subtotal, so its reference is R[1] where the
        // first profile has R[2].
        EXPECT_EQ(rows[1].back(), c.Periods == 2 ? "IF(R[1]C[-3]=0,0,RC[-3]/R[1]C[-3])"
                                                 : "IF(R[1]C[-4]=0,0,RC[-4]/R[1]C[-4])");
        EXPECT_EQ(rows[2], c.SubtotalFormulas);
    }
}

TEST_F(FlightExportTest, NothingToExportGivesTheFramingOnly) {
    // The framing is the first 33 lines of the committed workbook followed by the closing tags, so
    // it changes together with that file. If lines are added above the first group, the 33 must
    // follow.
    const std::string framing = [] {
        const std::vector<std::string> all = Lines(ReadWholeFile(Fixtures / "flight_two_periods.xml"));
        std::string text;
        for (size_t i = 0; i < 33; ++i)
            text += all[i] + "\n";
        return text + "  </Table>\n </Worksheet>\n</Workbook>\n";
    }();
    // With this filter the history text reads "Name = none", so no profile passes although the
    // case still holds them.
    Store([](KV_RegistryFolder *f) { KV_SetInt32(f->GetFolder("FilteringOptions"), "FilterMethod", 2); });
    EXPECT_EQ(ReadWholeFile(Export()), framing);
    EXPECT_EQ(LastHistoryText(), "Spreadsheet = \"" +
                                     (Scratch.Path() / "Base - Flight Operations.xml").string() +
                                     "\"\n\nExported all flight profiles where Name = none");

    // The other way to have nothing to export: a case without flight profiles must give the same
    // bytes as a filter that lets none through.
    Dravik_Case empty;
    Current.Copy(empty);
    EXPECT_EQ(ReadWholeFile(Export()), framing);
}

TEST_F(FlightExportTest, AFailedExportKeepsTheEarlierWorkbookAndRecordsNothing) {
    const std::filesystem::path file = Export();
    const std::string before = ReadWholeFile(file);
    const std::filesystem::path folder = Scratch.Path() / "locked";
    std::filesystem::create_directories(folder);
    // Method 1 takes the manual name. The folder "missing" is not created, so the workbook cannot
    // be opened for writing and the export has to throw.
    Store([&](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ExportFilenameMethod", 1);
        KV_SetFileName(f, "ManualFilename",
                       KV_FileName(sondrel_test::ProgramPath(folder / "missing" / "x.xml").c_str()));
    });
    const std::string history = LastHistoryText();
    EXPECT_THROW(Dravik_ExportOperationsToSpreadsheet_Write(), KV_Exception);
    EXPECT_EQ(LastHistoryText(), history);
    EXPECT_EQ(ReadWholeFile(file), before);
}

// A reader that does not compute the sheet (or computes only on demand) sees the values the
// formula cells carry: they are the formulas' own.
TEST_F(FlightExportTest, FormulaCellsCarryTheValuesTheirFormulasGive) {
    for (int periods : {2, 3}) {
        SetPeriods(periods);
        Dravik_SpreadsheetReader reader(KV_FileName(sondrel_test::ProgramPath(Export()).c_str()));
        std::vector<std::vector<std::string>> rows;
        for (const Dravik_SpreadsheetRow &row : reader.GetRows()) {
            std::vector<std::string> cells;
            for (const Dravik_SpreadsheetCell &cell : row.GetCells()) {
                // Columns count from 1, and a row may skip some. After a cell in column 2, one in
                // column 5 first grows the row to four texts, the new ones empty, and then becomes
                // the fifth.
                cells.resize(static_cast<size_t>(cell.Column) - 1);
                cells.push_back(Str(cell.Text));
            }
            rows.push_back(cells);
        }
        // A number cell keeps eight significant digits.
        ExpectTheFormulasValues(rows, periods, 1e-7);
    }
}

TEST_F(FlightExportTest, SpreadsheetProgramComputesTheFormulas) {
    if (!SpreadsheetProgramAvailable())
        GTEST_SKIP() << "the spreadsheet program (soffice) is not installed";
    for (int periods : {2, 3}) {
        SetPeriods(periods);
        // Both rounds export to the same workbook name, so each converts into a folder of its own,
        // "out2" or "out3", and cannot pick up the other's result.
        const std::filesystem::path csv = ConvertWithSpreadsheetProgram(
            Export(), "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false",
            Scratch.Path() / ("out" + std::to_string(periods)));
        ASSERT_FALSE(csv.empty());
        // The shares are computed here from the formulas and not read from rounded cells, so the
        // tolerance can be a hundred times tighter.
        ExpectTheFormulasValues(ReadCsvRows(csv), periods, 1e-9);
    }
}

TEST_F(FlightExportTest, NewCasesHoldTheDefaultsAndMissingKeysLoadThem) {
    // The fallback passed to each getter differs from the expected default, so a key that
    // SaveToFolder does not write fails the check instead of passing by chance.
    auto check = [&](const char *when) {
        KV_RegistryFolder folder;
        Options().SaveToFolder(&folder);
        EXPECT_EQ(KV_GetInt32(&folder, "ExportFilenameMethod", -1), 0) << when;
        EXPECT_EQ(Str(KV_GetFileName(&folder, "ManualFilename", KV_FileName("x")).GetPathName()), "") << when;
        EXPECT_EQ(KV_GetInt32(folder.GetFolder("FilteringOptions"), "FilterMethod", -1), 0) << when;
        EXPECT_TRUE(KV_GetBool(&folder, "IncludeSubtotals", false)) << when;
        EXPECT_TRUE(ExtraColumns(Options()).empty()) << when;
    };
    check("new case");
    // Moves every option checked above away from its default, so that the second check can tell a
    // load that resets missing keys from one that leaves the old values in place.
    Store([&](KV_RegistryFolder *f) {
        KV_SetInt32(f, "ExportFilenameMethod", 1);
        KV_SetFileName(f, "ManualFilename", KV_FileName("/tmp/elsewhere.xml"));
        KV_SetBool(f, "IncludeSubtotals", false);
        KV_SetInt32(f->GetFolder("FilteringOptions"), "FilterMethod", 2);
        SetExtraColumns(f, {Dravik_GetSortingAndFilteringKey_EngineName()});
    });
    Store([](KV_RegistryFolder *f) {
        for (const char *key : {"ExportFilenameMethod", "ManualFilename", "FilteringOptions",
                                "IncludeSubtotals", "ExtraColumns"})
            f->Delete(key);
    });
    check("keys missing");
}

TEST_F(FlightExportTest, OptionsChangeOnlyTheFullChecksum) {
    const std::vector<std::function<void(KV_RegistryFolder *)>> edits{
        [](KV_RegistryFolder *f) { KV_SetInt32(f, "ExportFilenameMethod", 1); },
        [](KV_RegistryFolder *f) { KV_SetBool(f, "IncludeSubtotals", false); },
        [](KV_RegistryFolder *f) { SetExtraColumns(f, {Dravik_GetSortingAndFilteringKey_EngineName()}); },
        [](KV_RegistryFolder *f) { KV_SetInt32(f->GetFolder("FilteringOptions"), "FilterMethod", 2); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // Taken anew in each round because the edits add up: each one is compared with the state
        // the edit before it left.
        const KV_UID undo = Current.GetUndoChecksum(), full = Current.GetFullChecksum();
        Store(edits[i]);
        EXPECT_EQ(Current.GetUndoChecksum(), undo) << i;
        EXPECT_NE(Current.GetFullChecksum(), full) << i;
    }
}
