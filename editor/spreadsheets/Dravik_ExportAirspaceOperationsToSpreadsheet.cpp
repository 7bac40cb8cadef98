/*
 * Writes the current case's airspace training profiles as a spreadsheet, one row for each profile
 * that passes the filter. An options chunk, described by a layout table, holds the user's choices;
 * DecideColumns turns them and the case into one list of columns. That list drives the column
 * elements, the header row and the data cells, which keeps the three in step. Everything goes into
 * a single text stream, so the order is fixed: prologue, table tag with column elements, headers,
 * sorted rows, then the finishing call with the file name and history entry.
 */
#include "Dravik_ExportAirspaceOperationsToSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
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
#include "KV_UnitFactors.h"

#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ExportAirspaceOperationsToSpreadsheet";

// Built on first call, so the chunk type object below can use it during static initialization.
const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("93d5-a022-fdcb-2bbe-8020-d30a-33bc-18a4"));
    return id;
}

// The keys chosen as further columns in a new case: the profile type, the engine and the long name.
const KV_Set<KV_UID> &GetDefaultValue_ExtraColumns() {
    static const KV_Set<KV_UID> keys = [] {
        KV_Set<KV_UID> set;
        set.Add(Dravik_GetSortingAndFilteringKey_TrainingProfileType());
        set.Add(Dravik_GetSortingAndFilteringKey_EngineName());
        set.Add(Dravik_GetSortingAndFilteringKey_LongName());
        return set;
    }();
    return keys;
}

using Options = Dravik_AirspaceOperationsExportOptions;

// Pairs each option's name with the member it sets, and supplies the default extra columns. It is
// a function because the chunk template takes it as a template argument.
const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix,
        "ExportFilenameMethod",
        {{"IncludeAirtimeColumn", nullptr, &Options::IncludeAirtimeColumn},
         {"IncludeAirspeedColumn", nullptr, &Options::IncludeAirspeedColumn},
         {"IncludeStandoffColumn", nullptr, &Options::IncludeStandoffColumn},
         {"IncludeNotesColumn", nullptr, &Options::IncludeNotesColumn},
         {"IncludeNoiseModelColumn", nullptr, &Options::IncludeNoiseModelColumn},
         {"IncludeSubtotals", nullptr, &Options::IncludeSubtotals}},
        Dravik_GetTrainingProfileChunkTypeId,
        GetDefaultValue_ExtraColumns()};
    return layout;
}

using Dravik_Chunk_SpreadsheetExportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

// A global made at program start; the three public functions at the end reach the options through
// it.
const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetExportOptions>
    ChunkType_SpreadsheetExportOptions(OptionsTypeId(), "Spreadsheet Airspace Op Export Options", SourceFile);

// One column of the sheet: its column element, header and data cell.
struct ColumnInfo {
    // A whole line of markup without its line break, which the export adds. The pointer is not
    // owned, so it must refer to text that lives on, such as a literal.
    const char *Element;
    KV_String Header;
    // Must write exactly one cell, an empty one if there is nothing to show; otherwise the rest of
    // the row slides under the wrong headings.
    std::function<void(Dravik_ExportToSpreadsheet_CellWriter &, const Dravik_Chunk_TrainingProfile &)> Cell;
};

// Returns literals because ColumnInfo keeps only the pointer. A width without a case of its own
// falls to 500: Width(130) would give a 500 wide column, so a new width needs a new case.
const char *Width(int32_t width) {
    switch (width) {
    case 100:
        return "   <Column ss:Width=\"100\"/>";
    case 110:
        return "   <Column ss:Width=\"110\"/>";
    case 120:
        return "   <Column ss:Width=\"120\"/>";
    case 150:
        return "   <Column ss:Width=\"150\"/>";
    case 200:
        return "   <Column ss:Width=\"200\"/>";
    default:
        return "   <Column ss:Width=\"500\"/>";
    }
}

// The order of the push_back calls is the order of the columns in the sheet. With the default
// extra columns, no Include options and three daily periods, the result is nine: Type, Area or
// Route, aircraft, Engine, Profile, Profile Long Name, day, evening and night.
std::vector<ColumnInfo> DecideColumns(const Dravik_Chunk_SpreadsheetExportOptions &options,
                                      Dravik_Case &aCase) {
    const KV_Set<KV_UID> extra = options.ExtraColumns;
    // These three keys have fixed places among the standard columns, so the loop over the
    // remaining keys has to pass over them.
    const KV_UID typeKey = Dravik_GetSortingAndFilteringKey_TrainingProfileType();
    const KV_UID engineKey = Dravik_GetSortingAndFilteringKey_EngineName();
    const KV_UID longNameKey = Dravik_GetSortingAndFilteringKey_LongName();
    using W = Dravik_ExportToSpreadsheet_CellWriter;
    using P = Dravik_Chunk_TrainingProfile;
    // The cell functions keep this pointer, so the case must outlive the returned columns.
    Dravik_Case *c = &aCase;
    const Dravik_SpreadsheetOperationsHeadings &headings = Dravik_AirspaceOperationsSheetHeadings();
    std::vector<ColumnInfo> columns;
    if (extra.Contains(typeKey))
        columns.push_back(
            {"   <Column/>", "Type", [](W &w, const P &p) {
                 w.PutTextCell(p.AssociatedWithArea() ? "MOA" : p.AssociatedWithRoute() ? "MTR" : "");
             }});
    // The name is looked up only when an area or route is set; otherwise the cell is empty.
    columns.push_back({Width(100), headings.LinkedName, [c](W &w, const P &p) {
                           w.PutTextCell(
                               p.IsAreaOrRouteSet()
                                   ? Dravik_GetSortingAndFilteringKeyValue(
                                         Dravik_GetSortingAndFilteringKey_AreaOrRouteName(), p, *c, false)
                                   : KV_String());
                       }});
    columns.push_back({Width(100), Dravik_SpreadsheetAircraftLabel,
                       [](W &w, const P &p) { w.PutTextCell(p.GetAircraft()); }});
    if (extra.Contains(engineKey))
        columns.push_back({Width(100), "Engine", [](W &w, const P &p) { w.PutTextCell(p.GetEngine()); }});
    columns.push_back(
        {Width(150), headings.ProfileName, [](W &w, const P &p) { w.PutTextCell(p.GetInstanceName()); }});
    if (extra.Contains(longNameKey))
        columns.push_back(
            {Width(200), "Profile Long Name", [](W &w, const P &p) { w.PutTextCell(p.GetLongName()); }});
    columns.push_back(
        {Width(100), headings.NumDay, [](W &w, const P &p) { w.PutFloatCell(p.GetNumOperations_Day()); }});
    // Depends on the case, not on an option: with any other number of periods, the heading and the
    // cells both disappear.
    if (Dravik_SpreadsheetNumDailyPeriods(aCase) == 3)
        columns.push_back({Width(120), headings.NumEvening,
                           [](W &w, const P &p) { w.PutFloatCell(p.GetNumOperations_Evening()); }});
    columns.push_back({Width(110), headings.NumNight,
                       [](W &w, const P &p) { w.PutFloatCell(p.GetNumOperations_Night()); }});
    // Only profiles tied to an area have an airtime here; others get an empty text cell rather
    // than a zero that would read as a value.
    if (options.IncludeAirtimeColumn)
        columns.push_back({Width(100), "Airtime, sec/op", [](W &w, const P &p) {
                               if (p.AssociatedWithArea())
                                   w.PutFloatCell(p.GetAirTime());
                               else
                                   w.PutTextCell("");
                           }});
    if (options.IncludeAirspeedColumn)
        columns.push_back(
            {Width(100), "Airspeed, kts", [](W &w, const P &p) { w.PutFloatCell(p.GetAirspeed()); }});
    if (options.IncludeStandoffColumn)
        columns.push_back({Width(100), "Standoff, NM", [](W &w, const P &p) {
                               // The distance is held in metres and shown in nautical miles: 9260
                               // m / 1852 gives 5.
                               if (p.AssociatedWithArea())
                                   w.PutFloatCell(p.GetStandoffDistance() / KV_MetersPerNauticalMile);
                               else
                                   w.PutTextCell("");
                           }});
    // The same word for every row, as the cell does not look at the profile.
    if (options.IncludeNoiseModelColumn)
        columns.push_back({Width(100), "Noise Model", [](W &w, const P &) { w.PutTextCell("Rivvel"); }});
    // Walks the keys the case offers, not the chosen set. A chosen key that the case does not
    // offer therefore makes no column, and the columns follow the order of the offered keys.
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(Dravik_GetTrainingProfileChunkTypeId(), aCase);
         it.IsValid(); it.Increment()) {
        const KV_UID key = it.Value();
        if (!extra.Contains(key) || key == typeKey || key == engineKey || key == longNameKey)
            continue;
        // The key is captured by value, since the loop's variable is gone by the time the cells
        // are written.
        columns.push_back(
            {Width(150),
             Dravik_GetSortingAndFilteringKeyName(key, Dravik_GetTrainingProfileChunkTypeId(), aCase),
             [c, key](W &w, const P &p) {
                 w.PutTextCell(Dravik_GetSortingAndFilteringKeyValue(key, p, *c, false));
             }});
    }
    if (options.IncludeNotesColumn)
        columns.push_back(
            {Width(500), "Notes", [](W &w, const P &p) { w.PutMultilineTextCell(p.GetNotes()); }});
    return columns;
}

// Works on the current case, which must exist. If no profile passes the filter, the sheet still
// gets its header row and is finished as usual.
void ExportAirspaceOperations(const Dravik_Chunk_SpreadsheetExportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    KV_StringStream text;
    // The multiline styles are asked for whether or not the Notes column, the one that writes
    // multiline cells, is chosen.
    Dravik_WriteSpreadsheetPrologue(text, Dravik_SpreadsheetStyleSet::WithMultilineStyles);
    const std::vector<ColumnInfo> columns = DecideColumns(options, aCase);
    KV_StringStream elements;
    for (const ColumnInfo &column : columns)
        elements << column.Element << "\n";
    // The declared count is the size of the column list, and a row with more cells than that makes
    // the table invalid. This is a further reason for one cell per column.
    text << "  <Table  ss:ExpandedColumnCount=\"" << static_cast<int>(columns.size()) << "\">\n" << elements;
    // Appends to the same stream, so no row may be written before the table tag and column
    // elements are in it.
    Dravik_ExportToSpreadsheet_CellWriter writer(text);
    std::vector<KV_String> headers;
    for (const ColumnInfo &column : columns)
        headers.push_back(column.Header);
    writer.PutHeaderRow(headers);
    Dravik_SortingOptions sorting(Dravik_GetTrainingProfileChunkTypeId());
    // The rows are sorted by these keys even when the matching column is left out. Adding a key
    // also means changing the two fives below.
    const KV_UID sortingKeys[] = {
        Dravik_GetSortingAndFilteringKey_TrainingProfileType(),
        Dravik_GetSortingAndFilteringKey_AreaOrRouteName(), Dravik_GetSortingAndFilteringKey_AircraftName(),
        Dravik_GetSortingAndFilteringKey_EngineName(), Dravik_GetSortingAndFilteringKey_Name()};
    KV_Array<KV_UID> keys;
    keys.SetLength(5, KV_UID());
    for (int32_t k = 0; k < 5; ++k)
        keys[k] = sortingKeys[k];
    sorting.SetSortingKeys(keys);
    for (auto it = Dravik_SortingAndFiltering_GetInstanceIdIterator(sorting, options.FilteringOptions, aCase);
         it.IsValid(); it.Increment()) {
        const Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(it.Value(), aCase);
        // An id that does not lead to a training profile is passed over before StartRow, so it
        // leaves no empty row behind.
        if (!profile)
            continue;
        writer.StartRow("DataRow");
        for (const ColumnInfo &column : columns)
            column.Cell(writer, *profile);
        writer.EndRow();
    }
    Dravik_FinishSpreadsheetExport(text, fileName, Dravik_HistoryEvent_ExportAirspaceOps,
                                   "Exported all airspace profiles" +
                                       options.FilteringOptions.GetDescription(aCase));
}

} // namespace

// The values fill the struct in the order of its members, not of the sheet: "Area or Route" comes
// last here but goes to LinkedName, which stands ahead of the profile name in the sheet.
const Dravik_SpreadsheetOperationsHeadings &Dravik_AirspaceOperationsSheetHeadings() {
    static const Dravik_SpreadsheetOperationsHeadings headings{
        "Profile", "Annual Num Day", "Annual Num Evening", "Annual Num Night", "Area or Route"};
    return headings;
}

KV_UID Dravik_GetAirspaceSpreadsheetExportOptionsChunkTypeId() {
    return OptionsTypeId();
}

// Hands the export over as a callback that receives the options, instead of calling it here.
void Dravik_ExportAirspaceOperationsToSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetExportOptions, ExportAirspaceOperations);
}

// Exports straight away with the options as they are now, without going through the options
// command.
void Dravik_ExportAirspaceOperationsToSpreadsheet_Write() {
    ExportAirspaceOperations(ChunkType_SpreadsheetExportOptions.GetCurrent());
}

// Asks the same current options as the direct write above, so it names the file that write would
// use as long as the options do not change in between.
KV_FileName Dravik_ExportAirspaceOperationsToSpreadsheet_GetFileName() {
    return ChunkType_SpreadsheetExportOptions.GetCurrent().GetFileNameToUse();
}
