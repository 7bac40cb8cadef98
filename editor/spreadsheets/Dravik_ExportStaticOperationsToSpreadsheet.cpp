/*
 * Writes the static profiles of the current case to an XML workbook as small blocks: a header row,
 * one row per segment of the profile and an empty row. The options chunk provides the file name
 * and the filter, and a tree sorted by aircraft and pad gives the order of the blocks. One column
 * list drives both the headings and the cells, so the two cannot get out of step. What a power,
 * configuration or angle cell shows depends on a set of field flags found once per aircraft. The
 * finished text is then handed on with the file name and a history entry.
 */
#include "Dravik_ExportStaticOperationsToSpreadsheet.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_HistoryOptions.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"
#include "Dravik_SpreadsheetCommand.h"
#include "Dravik_SpreadsheetFile.h"
#include "Dravik_SpreadsheetOptions.h"
#include "Dravik_StaticProfileSegment.h"
#include "Dravik_SubsystemManager.h"

#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <memory>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_ExportStaticOperationsToSpreadsheet";

// Built on first use, so that the chunk type object below can ask for it during static
// initialization.
const KV_UID &OptionsTypeId() {
    static const KV_UID id(KV_String("0014-f48c-0000-e053-042f-1b34-cfa3-c67e"));
    return id;
}

using Options = Dravik_StaticOperationsExportOptions;

const Dravik_SpreadsheetOptionsLayout<Options> &Layout() {
    // The empty braces mean that this export adds no entries of its own there, unlike the flight
    // export with its subtotal switch.
    static const Dravik_SpreadsheetOptionsLayout<Options> layout{
        Dravik_GetDefaultStaticOperationsSpreadsheetSuffix,
        "ExportFilenameMethod",
        {},
        Dravik_GetStaticProfileChunkTypeId,
        {}};
    return layout;
}

using Dravik_Chunk_SpreadsheetExportOptions = Dravik_SpreadsheetOptionsChunk<Options, Layout>;

// The menu command, the direct export and the file name query all reach the current options
// through this object, so they work on the same settings.
const Dravik_SpreadsheetOptionsChunkType<Dravik_Chunk_SpreadsheetExportOptions>
    ChunkType_SpreadsheetExportOptions(OptionsTypeId(), "Spreadsheet Static Op Export Options", SourceFile);

using ColumnType = Dravik_StaticSheetColumn;
using ColumnInfo = Dravik_StaticSheetColumnInfo;

// Turns the codes 0 to 3 into words for the Configuration column. Another value trips the
// assertion; where execution goes on after that, the cell gets an empty text.
const char *InterpolationCodeName(int32_t code) {
    switch (code) {
    case 0:
        return "Variable";
    case 1:
        return "Parallel";
    case 2:
        return "Fixed";
    case 3:
        return "Unknown";
    default:
        KV_AssertText(false, "false", SourceFile);
        return "";
    }
}

// Writes exactly one cell for every column type, an empty one where there is nothing to show. This
// must stay so: a branch that wrote none would move the rest of the row one column to the left
// under the wrong headings.
void PutSegmentCell(Dravik_ExportToSpreadsheet_CellWriter &w, ColumnType type,
                    const Dravik_Chunk_StaticProfile &p, const Dravik_StaticProfileSegment &s,
                    uint32_t fields, bool first, Dravik_Case &aCase) {
    using S = Dravik_StaticProfileSegment;
    // Values that belong to the whole profile appear only in the row of its first segment; the
    // rows below get empty cells, which makes the block readable as one profile.
    auto key = [&](const KV_UID &k) {
        w.PutTextCell(first ? Dravik_GetSortingAndFilteringKeyValue(k, p, aCase, false) : KV_String());
    };
    switch (type) {
    case ColumnType::Aircraft:
        return key(Dravik_GetSortingAndFilteringKey_AircraftName());
    case ColumnType::Engine:
        return key(Dravik_GetSortingAndFilteringKey_EngineName());
    case ColumnType::NoiseSuppressor:
        return key(Dravik_GetSortingAndFilteringKey_NoiseSuppressorName());
    case ColumnType::Profile:
        return key(Dravik_GetSortingAndFilteringKey_Name());
    case ColumnType::LongName:
        return w.PutTextCell(first ? p.GetLongName() : KV_String());
    case ColumnType::Pad: {
        // The pad is looked up in the case first, so a profile that refers to a pad the case does
        // not hold gets an empty cell.
        const bool padExists = aCase.GetChunkByInstanceId(p.GetStaticPad()) != nullptr;
        return w.PutTextCell(first && padExists
                                 ? Dravik_GetSortingAndFilteringKeyValue(
                                       Dravik_GetSortingAndFilteringKey_StaticPadName(), p, aCase, false)
                                 : KV_String());
    }
    case ColumnType::Heading:
        // A number cell cannot be blank, so later rows get an empty text; a 0 there would read as
        // a real heading.
        return first ? w.PutFloatCell(p.GetHeading()) : w.PutTextCell("");
    // The three sources are tried in a fixed order and the first one that applies to the
    // aircraft's class wins: noisefile power level, then the Orvat setting, then speed.
    case ColumnType::Power:
        if (fields & S::Field_PowerSetting)
            return w.PutFloatCell(s.GetNoisefilePowerSetting().GetPowerLevel());
        if (fields & S::Field_OrvatPowerSetting)
            return w.PutFloatCell(s.GetOrvatPowerSetting());
        if (fields & S::Field_Speed)
            return w.PutFloatCell(s.GetSpeed());
        return w.PutTextCell("");
    case ColumnType::Units:
        // Unlike the other values taken from the profile, the units are repeated in every row,
        // next to the power they belong to.
        return w.PutTextCell(p.GetPowerUnits());
    case ColumnType::Configuration:
        if (fields & S::Field_PowerSetting) {
            const Dravik_NoisefilePowerSettingToken &token = s.GetNoisefilePowerSetting();
            // A known operation power code is written as a number. When it is unknown, the
            // interpolation code is shown as a word instead: code 1, for example, gives Parallel.
            // The column can therefore hold both numbers and text.
            if (token.GetOperationPowerCode() ==
                Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown)
                return w.PutTextCell(
                    InterpolationCodeName(static_cast<int32_t>(token.GetInterpolationCode())));
            return w.PutFloatCell(token.GetOperationPowerCode());
        }
        // The setting is converted to an unsigned integer and then to the number type of the cell,
        // so the sheet shows its numeric value and not a name.
        if (fields & S::Field_OrvatAircraftConfiguration)
            return w.PutFloatCell(
                static_cast<double>(static_cast<uint32_t>(s.GetOrvatAircraftConfiguration())));
        return w.PutTextCell("");
    case ColumnType::Angle:
        // If both angle flags were set, the nacelle angle would be the one shown.
        if (fields & S::Field_NacelleAngle)
            return w.PutFloatCell(s.GetNacelleAngle());
        if (fields & S::Field_ThrustVectorAngle)
            return w.PutFloatCell(s.GetThrustVectorAngle());
        return w.PutTextCell("");
    case ColumnType::NumDay:
        return w.PutFloatCell(s.GetNumOperations_Day());
    // Reached only when the column list was made for three periods, as the list has no evening
    // column otherwise.
    case ColumnType::NumEvening:
        return w.PutFloatCell(s.GetNumOperations_Evening());
    case ColumnType::NumNight:
        return w.PutFloatCell(s.GetNumOperations_Night());
    case ColumnType::Duration:
        return w.PutFloatCell(s.GetDuration());
    case ColumnType::NumEngines:
        return w.PutFloatCell(s.GetNumEngines());
    case ColumnType::Notes:
        return w.PutTextCell(s.GetNotes());
    }
}

const Dravik_ViewIdHierarchyElement *FirstChild(const Dravik_ViewIdHierarchyElement *e) {
    return static_cast<const Dravik_ViewIdHierarchyElement *>(e->GetFirstChild());
}
const Dravik_ViewIdHierarchyElement *Next(const Dravik_ViewIdHierarchyElement *e) {
    return static_cast<const Dravik_ViewIdHierarchyElement *>(e->GetNextSibling());
}

// Needs a current case, which is dereferenced without a test. The prologue and the table start
// must be in the text before the writer adds its first row.
void ExportOperations(const Dravik_Chunk_SpreadsheetExportOptions &options) {
    const KV_FileName fileName = options.GetFileNameToUse();
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The same list is used for the headings and, in the loop below, for the cells, which keeps
    // each value under its heading.
    const std::vector<ColumnInfo> columns =
        Dravik_StaticSheetColumns(Dravik_SpreadsheetNumDailyPeriods(aCase) == 3);
    std::vector<KV_String> headers;
    for (const ColumnInfo &column : columns)
        headers.push_back(column.Header);
    KV_StringStream text;
    Dravik_WriteSpreadsheetPrologue(text, Dravik_SpreadsheetStyleSet::Basic);
    text << "  <Table>\n";
    Dravik_ExportToSpreadsheet_CellWriter writer(text);
    // The keys give two levels of synthesized elements, aircraft and then pad, above the profiles.
    // Aircraft has to stay the first key, because the name of that element is used below to find
    // the class of the profiles.
    Dravik_SortingOptions sorting(Dravik_GetStaticProfileChunkTypeId());
    KV_Array<KV_UID> keys;
    keys.SetLength(2, KV_UID());
    keys[0] = Dravik_GetSortingAndFilteringKey_AircraftName();
    keys[1] = Dravik_GetSortingAndFilteringKey_StaticPadName();
    sorting.SetSortingKeys(keys);
    const std::unique_ptr<Dravik_ViewIdHierarchyElement> tree(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, options.FilteringOptions, aCase, false));
    bool firstAircraft = true;
    for (const auto *aircraft = FirstChild(tree.get()); aircraft;
         aircraft = Next(aircraft), firstAircraft = false) {
        KV_AssertText(aircraft->IsSynthesized, "AircraftElement->Synthesized", SourceFile);
        // Worked out once per aircraft from its name, and then used for all segments of the
        // profiles below it.
        const uint32_t fields =
            Dravik_StaticProfileSegment::GetFields(GetDravik_Chunk_StaticProfileClass(aircraft->Name));
        for (const auto *pad = FirstChild(aircraft); pad; pad = Next(pad)) {
            KV_AssertText(pad->IsSynthesized, "StaticPadElement->Synthesized", SourceFile);
            for (const auto *element = FirstChild(pad); element; element = Next(element)) {
                KV_AssertText(!element->IsSynthesized, "not ProfileElement->Synthesized", SourceFile);
                const Dravik_Chunk_StaticProfile *profile =
                    Dravik_GetStaticProfile(element->ViewId.GetInstanceId(), aCase);
                KV_AssertText(profile != nullptr, "StaticProfile", SourceFile);
                // Tested before the header row is written, so a profile that is not found leaves
                // neither headings nor an empty row behind.
                if (!profile)
                    continue;
                // Each profile gets its own headings. The rows are 36 points high from the second
                // aircraft on; all the profiles of the first aircraft keep the default height.
                writer.PutHeaderRow(headers, firstAircraft ? KV_String() : KV_String("ss:Height=\"36\""));
                const KV_Array<Dravik_StaticProfileSegment> &segments = profile->GetSegments();
                // A profile without segments still gets its header row and the empty row, with
                // nothing in between. The test i == 0 marks the row that carries the values of the
                // whole profile.
                for (int32_t i = 0; i < segments.GetLength(); ++i) {
                    writer.StartRow();
                    for (const ColumnInfo &column : columns)
                        PutSegmentCell(writer, column.Type, *profile, segments[i], fields, i == 0, aCase);
                    writer.EndRow();
                }
                writer.SkipRow();
            }
        }
    }
    Dravik_FinishSpreadsheetExport(text, fileName, Dravik_HistoryEvent_ExportStaticOps,
                                   "Exported the static profiles" +
                                       options.FilteringOptions.GetDescription(aCase));
}

} // namespace

// Fixes the order and the headings of the sheet: 16 columns, or 17 with an evening period. A type
// added here also needs a branch in PutSegmentCell.
std::vector<Dravik_StaticSheetColumnInfo> Dravik_StaticSheetColumns(bool threePeriods) {
    using C = Dravik_StaticSheetColumn;
    std::vector<Dravik_StaticSheetColumnInfo> columns{
        {C::Aircraft, Dravik_SpreadsheetAircraftLabel},
        {C::Engine, "Engine"},
        {C::NoiseSuppressor, "Noise Suppressor"},
        {C::Profile, "Profile"},
        {C::LongName, "Long Name"},
        {C::Pad, "Pad"},
        {C::Heading, "Heading"},
        {C::Power, "Power"},
        {C::Units, "Units"},
        {C::Configuration, "Configuration"},
        {C::Angle, "Angle"},
        {C::NumDay, "Num Day"},
    };
    // Inserted at this point so that the counts read day, evening, night. The columns after it are
    // appended separately for this reason, and their positions shift by one with three periods.
    if (threePeriods)
        columns.push_back({C::NumEvening, "Num Evening"});
    // The element type is spelled out because a loop over a braced list cannot deduce it from bare
    // inner braces.
    for (const Dravik_StaticSheetColumnInfo &c : {Dravik_StaticSheetColumnInfo{C::NumNight, "Num Night"},
                                                  Dravik_StaticSheetColumnInfo{C::Duration, "Duration"},
                                                  Dravik_StaticSheetColumnInfo{C::NumEngines, "Num Engines"},
                                                  Dravik_StaticSheetColumnInfo{C::Notes, "Notes"}})
        columns.push_back(c);
    return columns;
}

KV_UID Dravik_GetStaticSpreadsheetExportOptionsChunkTypeId() {
    return OptionsTypeId();
}

// The export function is passed as a callback, to be run with the options the command obtains.
void Dravik_ExportStaticOperationsToSpreadsheet() {
    Dravik_RunSpreadsheetOptionsCommand(ChunkType_SpreadsheetExportOptions, ExportOperations);
}

// Takes the options as they stand in the current case, without asking the user.
void Dravik_ExportStaticOperationsToSpreadsheet_Write() {
    ExportOperations(ChunkType_SpreadsheetExportOptions.GetCurrent());
}

// Uses the same call as the export itself, so the name matches the file written as long as the
// options do not change in between.
KV_FileName Dravik_ExportStaticOperationsToSpreadsheet_GetFileName() {
    return ChunkType_SpreadsheetExportOptions.GetCurrent().GetFileNameToUse();
}
