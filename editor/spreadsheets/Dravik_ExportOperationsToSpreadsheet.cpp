/*
 * Turns the flight profiles of the current case into the text of an XML workbook, built in memory
 * and passed on together with the file name and a history entry. The options chunk supplies the
 * file name, the filter and the chosen extra columns; from these come one column layout and a tree
 * of aircraft, track types and profiles, which is walked once to write the rows. Totals, shares
 * and subtotals are relative formulas stored next to values computed here, so the column order,
 * the row order within a group and the offsets in the formulas depend on each other and must be
 * changed together.
 */
#include "Dravik_ExportOperationsToSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_Set.h"
#include "KV_StringStream.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ExportOperationsToSpreadsheet";

// A function-local static is built on first use, so the id is ready even when another static
// object asks for it during program start-up, as the chunk type object below does.
const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0012-fc34-0000-ce19-0422-5384-3b8f-3ace"));
    return id;
}

using Options = Dravik_FlightOperationsExportOptions;

const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    // The suffix and the profile type are handed over as functions, not as their results, so
    // neither is called while this layout is being built.
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultFlightOperationsSpreadsheetSuffix,
        "ExportFilenameMethod",
        {{"IncludeSubtotals", nullptr, &Options::IncludeSubtotals}},
        Dravik_GetFlightProfileChunkTypeId,
        {}};
    return layout;
}

using Dravik_Chunk_SpreadsheetExportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

// Ties the type id, the display name and the options chunk together. The public functions at the
// end of the file reach the options of the current case through this one object.
const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetExportOptions>
    ChunkType_SpreadsheetExportOptions(OptionsTypeId(), "Spreadsheet Export Options", SourceFile);

// What a column of the sheet holds: a profile's value for a key, or one of the counts and
// percentages, which exist only in the sheet.
enum class ComputedColumn {
    None,
    NumDay,
    NumEvening,
    NumNight,
    NumTotal,
    PctDay,
    PctEvening,
    PctNight,
    PctTotal
};

// A column is one of two kinds: with Computed at None, Key says which profile value to show; with
// another Computed value, Key is a default UID and is not used.
struct ColumnKind {
    KV_UID Key;
    ComputedColumn Computed = ComputedColumn::None;
};

// The key columns come first and the computed ones after them without a gap. LastKeyColumn
// therefore serves both as the one-based number of the last key column and as the zero-based index
// of the first computed one.
struct ColumnLayout {
    std::vector<ColumnKind> Columns; // column 1 first
    int32_t LastKeyColumn = 0;       // the subtotal label's column
    int32_t NumPeriods = 2;

    // Gives a one-based column number, or 0 when the sheet has no such column, as for NumEvening
    // in a case with two periods. Asking for None finds the first key column.
    int32_t ColumnOf(ComputedColumn kind) const {
        for (size_t i = 0; i < Columns.size(); ++i)
            if (Columns[i].Computed == kind)
                return static_cast<int32_t>(i) + 1;
        return 0;
    }
};

ColumnLayout BuildColumnList(const Dravik_Chunk_SpreadsheetExportOptions &options, Dravik_Case &aCase) {
    ColumnLayout layout;
    layout.NumPeriods = Dravik_SpreadsheetNumDailyPeriods(aCase);
    // A working copy: keys are struck from it as they are placed, while the user's stored choice
    // stays as it is.
    KV_Set<KV_UID> extra = options.ExtraColumns;
    auto key = [&](const KV_UID &k) { layout.Columns.push_back({k}); };
    // Places an optional key at a fixed position if it was chosen, then removes it from the set so
    // that the loop over the optional keys below cannot add the same column a second time.
    auto keyIfChosen = [&](const KV_UID &k) {
        if (extra.Contains(k)) {
            key(k);
            extra.RemoveImp(k, false);
        }
    };
    key(Dravik_GetSortingAndFilteringKey_AircraftName());
    keyIfChosen(Dravik_GetSortingAndFilteringKey_EngineName());
    key(Dravik_GetSortingAndFilteringKey_Name());
    keyIfChosen(Dravik_GetSortingAndFilteringKey_LongName());
    key(Dravik_GetSortingAndFilteringKey_FlightTrackName());
    key(Dravik_GetSortingAndFilteringKey_FlightTrackType());
    // The remaining extras follow in the order the case lists its optional keys, not in the order
    // they were chosen. A chosen key that the case does not list gets no column.
    for (const KV_UID &k : Dravik_FlightOperationsExportOptionalKeys(aCase))
        if (extra.Contains(k))
            key(k);
    // Must be taken before the computed columns are added. Four keys are unconditional, so the
    // value is at least 4, and the subtotal row has room for its label.
    layout.LastKeyColumn = static_cast<int32_t>(layout.Columns.size());
    KV_AssertText(layout.LastKeyColumn > 1, "Column_NumDay > 1", SourceFile);
    const bool evening = layout.NumPeriods == 3;
    // This order is what the relative formulas rely on: counts, their total, then the percentages
    // in the same order as the counts. With two periods and four key columns, the counts are in
    // columns 5 and 6, the total in 7 and the percentages in 8 to 10; with three periods the total
    // moves to 8 and the percentages to 9 to 12.
    for (ComputedColumn c : {ComputedColumn::NumDay, ComputedColumn::NumEvening, ComputedColumn::NumNight,
                             ComputedColumn::NumTotal, ComputedColumn::PctDay, ComputedColumn::PctEvening,
                             ComputedColumn::PctNight, ComputedColumn::PctTotal})
        if (evening || (c != ComputedColumn::NumEvening && c != ComputedColumn::PctEvening))
            layout.Columns.push_back({KV_UID(), c});
    return layout;
}

// Decides which columns get the percent style and which formula the subtotal row uses, so a new
// percentage kind has to be added here as well.
bool IsPercentage(ComputedColumn c) {
    return c == ComputedColumn::PctDay || c == ComputedColumn::PctEvening || c == ComputedColumn::PctNight ||
           c == ComputedColumn::PctTotal;
}

// Computed columns are settled by the switch, key columns by the table after it. The count,
// profile and track headings are taken from the shared headings object, because the import looks
// at those columns; a literal here could drift away from it.
KV_String HeaderLabel(const ColumnKind &column, Dravik_Case &aCase) {
    const Dravik_SpreadsheetOperationsHeadings &headings = Dravik_FlightOperationsSheetHeadings();
    switch (column.Computed) {
    case ComputedColumn::NumDay:
        return headings.NumDay;
    case ComputedColumn::NumEvening:
        return headings.NumEvening;
    case ComputedColumn::NumNight:
        return headings.NumNight;
    case ComputedColumn::NumTotal:
        return "Num Total";
    case ComputedColumn::PctDay:
        return "% Day";
    case ComputedColumn::PctEvening:
        return "% Evening";
    case ComputedColumn::PctNight:
        return "% Night";
    case ComputedColumn::PctTotal:
        return "% Total";
    case ComputedColumn::None:
        break;
    }
    const struct {
        KV_UID Key;
        KV_String Label;
    } fixed[] = {
        {Dravik_GetSortingAndFilteringKey_AircraftName(), Dravik_SpreadsheetAircraftLabel},
        {Dravik_GetSortingAndFilteringKey_EngineName(), "Engine"},
        {Dravik_GetSortingAndFilteringKey_Name(), headings.ProfileName},
        {Dravik_GetSortingAndFilteringKey_LongName(), "Long Name"},
        {Dravik_GetSortingAndFilteringKey_FlightTrackName(), headings.LinkedName},
        {Dravik_GetSortingAndFilteringKey_FlightTrackType(), "Track Type"},
        {Dravik_GetSortingAndFilteringKey_RunwayOrPadName(), "Runway"},
    };
    // A key without a fixed label, such as one of the further optional columns, falls back to the
    // name the sorting and filtering keys give it for flight profiles.
    for (const auto &f : fixed)
        if (f.Key == column.Key)
            return f.Label;
    return Dravik_GetSortingAndFilteringKeyName(column.Key, Dravik_GetFlightProfileChunkTypeId(), aCase);
}

// A relative row or column reference's offset. A downward offset is written without a plus sign:
// spreadsheet programs read "R[2]", while some take "R[+2]" for an unknown name.
KV_String Relative(int32_t offset) {
    KV_StringStream s;
    s << "[" << static_cast<int>(offset) << "]";
    return s;
}

// A percentage of a profile or subtotal row: the count n columns before the Num Total divided by
// that total, or 0 for a zero total. The percentages follow the totals in the counts' order, so
// each count sits NumPeriods + 1 columns to the left of its percentage.
KV_String PercentageFormula(int32_t columnsAfterTotal, int32_t numPeriods) {
    // With two periods, % Night is two columns after the total: the total is RC[-2] and the night
    // count RC[-3], giving IF(RC[-2]=0,0,RC[-3]/RC[-2]). The column distance to the total changes
    // from one percentage to the next, while the distance to the count stays the same.
    const KV_String total = "RC" + Relative(-columnsAfterTotal);
    return "IF(" + total + "=0,0,RC" + Relative(-(numPeriods + 1)) + "/" + total + ")";
}

// The counts of a row, each as the sheet holds it (to the digits a number cell keeps), so that a
// formula's cached value is what the spreadsheet program computes from the cells.
struct RowCounts {
    double Day = 0, Evening = 0, Night = 0;

    double Total() const { return Day + Evening + Night; }
    // A percentage column maps to the count it is a share of, so callers can use the same column
    // kind for the numerator. Whatever is not a single period, including both total columns,
    // yields the row's total.
    double Of(ComputedColumn c) const {
        switch (c) {
        case ComputedColumn::NumDay:
        case ComputedColumn::PctDay:
            return Day;
        case ComputedColumn::NumEvening:
        case ComputedColumn::PctEvening:
            return Evening;
        case ComputedColumn::NumNight:
        case ComputedColumn::PctNight:
            return Night;
        default:
            return Total();
        }
    }
    RowCounts &operator+=(const RowCounts &other) {
        Day += other.Day;
        Evening += other.Evening;
        Night += other.Night;
        return *this;
    }
};

// Formats the number and reads it back. A count such as 1/3 has no finite decimal form, so the
// cell holds a slightly different number; adding the unrounded counts could give a cached total
// that differs from the sum of the cells.
double AsWritten(double value) {
    return std::strtod(Dravik_FormatSpreadsheetNumber(value).GetCharPtr(), nullptr);
}

// Evening operations count only where the case has an evening period: the sheet has no such column
// otherwise.
RowCounts CountsOf(const Dravik_Chunk_FlightProfile &profile, const ColumnLayout &layout) {
    RowCounts counts;
    counts.Day = AsWritten(profile.GetNumOperations_Day());
    if (layout.NumPeriods == 3)
        counts.Evening = AsWritten(profile.GetNumOperations_Evening());
    counts.Night = AsWritten(profile.GetNumOperations_Night());
    return counts;
}

// A share as the sheet's formulas give it: 0 of a zero total.
double Share(double part, double total) {
    // Without the test, a row with no operations would compute 0 / 0, and the cached value would
    // be NaN where the formula gives 0.
    return total == 0 ? 0 : part / total;
}

// Writes one profile's row; rowsToSubtotal is the distance down to its group's subtotal row, whose
// counts are the group's.
void PutProfileRow(Dravik_ExportToSpreadsheet_CellWriter &writer, const ColumnLayout &layout,
                   const Dravik_Chunk_FlightProfile &profile, int32_t rowsToSubtotal, const RowCounts &group,
                   Dravik_Case &aCase) {
    const int32_t n = layout.NumPeriods;
    const int32_t totalColumn = layout.ColumnOf(ComputedColumn::NumTotal);
    const RowCounts counts = CountsOf(profile, layout);
    writer.StartRow();
    for (size_t i = 0; i < layout.Columns.size(); ++i) {
        const ColumnKind &column = layout.Columns[i];
        switch (column.Computed) {
        case ComputedColumn::None:
            writer.PutTextCell(Dravik_GetSortingAndFilteringKeyValue(column.Key, profile, aCase, false));
            break;
        case ComputedColumn::NumDay:
            writer.PutFloatCell(profile.GetNumOperations_Day());
            break;
        case ComputedColumn::NumEvening:
            writer.PutFloatCell(profile.GetNumOperations_Evening());
            break;
        case ComputedColumn::NumNight:
            writer.PutFloatCell(profile.GetNumOperations_Night());
            break;
        case ComputedColumn::NumTotal:
            // Adds the n cells directly to the left, which are this row's counts: RC[-2]:RC[-1]
            // with two periods, RC[-3]:RC[-1] with three.
            writer.PutFormulaCell("SUM(RC" + Relative(-n) + ":RC[-1])", counts.Total());
            break;
        // The profile's share of its group. Num Total lies n + 1 columns to the left, in this row
        // and in the subtotal row alike. For the first of three profiles and two periods the
        // divisor is R[3]C[-3]; for the last it is R[1]C[-3], the same cell.
        case ComputedColumn::PctTotal: {
            const KV_String offset = "C" + Relative(-(n + 1));
            const KV_String subtotal = "R" + Relative(rowsToSubtotal) + offset;
            writer.PutFormulaCell("IF(" + subtotal + "=0,0,R" + offset + "/" + subtotal + ")",
                                  Share(counts.Total(), group.Total()));
            break;
        }
        // Day, evening and night percentages, which divide by the total of their own row and not
        // by that of the group. The difference of the one-based columns is 1 for % Day.
        default:
            writer.PutFormulaCell(PercentageFormula(static_cast<int32_t>(i) + 1 - totalColumn, n),
                                  Share(counts.Of(column.Computed), counts.Total()));
            break;
        }
    }
    writer.EndRow();
}

// Must directly follow the numProfiles rows it sums: the formulas reach up exactly that many rows,
// and those rows reach down to this one for their % Total.
void PutSubtotalRow(Dravik_ExportToSpreadsheet_CellWriter &writer, const ColumnLayout &layout,
                    int32_t numProfiles, const RowCounts &group) {
    const int32_t totalColumn = layout.ColumnOf(ComputedColumn::NumTotal);
    writer.StartRow();
    // Leaves the key columns before the last one empty, so that the label stands right beside the
    // sums.
    for (int32_t i = 1; i < layout.LastKeyColumn; ++i)
        writer.SkipCell();
    writer.PutTextCell("Subtotal", "SubTtlLbl");
    for (size_t i = static_cast<size_t>(layout.LastKeyColumn); i < layout.Columns.size(); ++i) {
        const ComputedColumn c = layout.Columns[i].Computed;
        // A group has no larger total to be a share of. As this is the last column, leaving the
        // cell out shifts nothing.
        if (c == ComputedColumn::PctTotal)
            continue;
        // Percentages are worked out again from the summed counts, since adding or averaging the
        // percentages above would ignore how many operations each row has. The counts and Num
        // Total are summed down their own column, for three profiles as SUM(R[-3]C:R[-1]C).
        if (IsPercentage(c))
            writer.PutFormulaCell(
                PercentageFormula(static_cast<int32_t>(i) + 1 - totalColumn, layout.NumPeriods),
                Share(group.Of(c), group.Total()));
        else
            writer.PutFormulaCell("SUM(R" + Relative(-numProfiles) + "C:R[-1]C)", group.Of(c));
    }
    writer.EndRow();
}

const Dravik_ViewIdHierarchyElement *FirstChild(const Dravik_ViewIdHierarchyElement *e) {
    return static_cast<const Dravik_ViewIdHierarchyElement *>(e->GetFirstChild());
}
const Dravik_ViewIdHierarchyElement *Next(const Dravik_ViewIdHierarchyElement *e) {
    return static_cast<const Dravik_ViewIdHierarchyElement *>(e->GetNextSibling());
}

// Needs a current case, which is dereferenced without a test. The text has to be produced in
// sequence: prologue, table start, column styles, then rows.
void ExportOperations(const Dravik_Chunk_SpreadsheetExportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    const ColumnLayout layout = BuildColumnList(options, aCase);
    KV_StringStream text;
    Dravik_WriteSpreadsheetPrologue(text, Dravik_SpreadsheetStyleSet::Basic);
    text << "  <Table>\n";
    // Column elements have to come before the first row in this format. Their index counts from
    // one, and giving it explicitly allows the unstyled columns to be left out.
    for (size_t i = 0; i < layout.Columns.size(); ++i)
        if (IsPercentage(layout.Columns[i].Computed))
            text << "   <Column ss:Index=\"" << static_cast<int>(i + 1)
                 << "\" ss:StyleID=\"PercentCols\"/>\n";

    // Two sorting keys give two levels of synthesized group elements with the profiles below them.
    // The nested loops depend on exactly this depth and order, and the assertions in them check
    // it.
    Dravik_SortingOptions sorting(Dravik_GetFlightProfileChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(2, KV_UID());
    keys[0] = Dravik_GetSortingAndFilteringKey_AircraftName();
    keys[1] = Dravik_GetSortingAndFilteringKey_FlightTrackType();
    sorting.SetSortingKeys(keys);
    // Owns the whole tree; the element pointers used in the loops below are valid only as long as
    // it lives.
    const std::unique_ptr<Dravik_ViewIdHierarchyElement> tree(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, options.FilteringOptions, aCase, false));

    std::vector<KV_String> headers;
    for (const ColumnKind &column : layout.Columns)
        headers.push_back(HeaderLabel(column, aCase));
    Dravik_ExportToSpreadsheet_CellWriter writer(text);
    bool firstAircraft = true;
    for (const auto *aircraft = FirstChild(tree.get()); aircraft;
         aircraft = Next(aircraft), firstAircraft = false) {
        KV_AssertText(aircraft->IsSynthesized, "AircraftElement->Synthesized", SourceFile);
        // The headings are repeated for every aircraft. From the second one on, the row is made 72
        // points high to set the aircraft apart from the one above.
        writer.PutHeaderRow(headers, firstAircraft ? KV_String() : KV_String("ss:Height=\"72\""));
        for (const auto *trackType = FirstChild(aircraft); trackType; trackType = Next(trackType)) {
            KV_AssertText(trackType->IsSynthesized, "TrackTypeElement->Synthesized", SourceFile);
            // An empty row separates the track types of one aircraft; the first type follows its
            // header row directly.
            if (trackType != FirstChild(aircraft))
                writer.SkipRow();
            // The profiles are collected before a row is written, because the first row already
            // needs the size of the group for its reference to the subtotal and the group's counts
            // for its cached share. A profile that is not found is left out of both.
            std::vector<const Dravik_Chunk_FlightProfile *> profiles;
            for (const auto *element = FirstChild(trackType); element; element = Next(element)) {
                KV_AssertText(!element->IsSynthesized, "not ProfileElement->Synthesized", SourceFile);
                const Dravik_Chunk_FlightProfile *profile =
                    Dravik_GetFlightProfile(element->ViewId.GetInstanceId(), aCase);
                KV_AssertText(profile != nullptr, "FlightProfile", SourceFile);
                if (profile)
                    profiles.push_back(profile);
            }
            RowCounts group;
            for (const Dravik_Chunk_FlightProfile *profile : profiles)
                group += CountsOf(*profile, layout);
            const int32_t k = static_cast<int32_t>(profiles.size());
            // The distance to the subtotal shrinks from k on the first row to 1 on the last.
            for (int32_t i = 0; i < k; ++i)
                PutProfileRow(writer, layout, *profiles[i], k - i, group, aCase);
            PutSubtotalRow(writer, layout, k, group);
        }
    }
    Dravik_FinishSpreadsheetExport(text, fileName, Dravik_HistoryEvent_ExportFlightOps,
                                   "Exported all flight profiles" +
                                       options.FilteringOptions.GetDescription(aCase));
}
} // namespace

const Dravik_SpreadsheetOperationsHeadings &Dravik_FlightOperationsSheetHeadings() {
    static const Dravik_SpreadsheetOperationsHeadings headings{"Profile", "Num Day", "Num Evening",
                                                               "Num Night", "Track"};
    return headings;
}

KV_UID Dravik_GetSpreadsheetExportOptionsChunkTypeId() {
    return OptionsTypeId();
}

void Dravik_ExportOperationsToSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetExportOptions, ExportOperations);
}

// Skips the options dialog and uses the chunk's present contents, going through the same export
// function as the menu command.
void Dravik_ExportOperationsToSpreadsheet_Write() {
    ExportOperations(ChunkType_SpreadsheetExportOptions.GetCurrent());
}

// Asks the options in the same way the export does, so both arrive at the same name while the
// options are unchanged.
KV_FileName Dravik_ExportOperationsToSpreadsheet_GetFileName() {
    return ChunkType_SpreadsheetExportOptions.GetCurrent().GetFileNameToUse();
}
