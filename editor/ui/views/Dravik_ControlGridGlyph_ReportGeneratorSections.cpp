/*
 * Edits the list of sections of a report, as a grid with one edit control per row. The add menu is
 * built as a vector of lines, each holding its text together with the section type, chunk type and
 * show method it stands for. The dialog shows the lines' texts in the same order, so the chosen
 * index leads straight back to the line and from there to the new section. Map lines depend on a
 * replaceable creator function shared by all grids. Sections are stored by copying the report's
 * generator, changing it and setting it back.
 */
#include "Dravik_ControlGridGlyph_ReportGeneratorSections.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Picture.h"
#include "Dravik_WholeItemColumn.h"

#include "KVF_SimpleListSelectionDialogBox.h"
#include "KV_Assert.h"
#include "KV_Exception.h"

namespace {
constexpr char SourceFile[] = "editor/ui/views/Dravik_ControlGridGlyph_ReportGeneratorSections";
using Section = Dravik_ReportGeneratorSection;
using Line = Dravik_ControlGridGlyph_ReportGeneratorSections::SectionCreatorHelperStruct;

// Read both when the menu is built and when a chosen map line is turned into a section; null
// removes the map lines.
Dravik_ReportSectionCreator_ObjectMaps ObjectMapsCreator = Dravik_CreateReportSection_ObjectMaps;

// The user's multiple-instance types that are listed in tables: all but those that describe other
// objects or the case's own outputs.
bool CanDisplayChunkInTable(const Dravik_ChunkType &type) {
    // A single-instance type stops here, so the most it can get in the add menu from the general
    // rules is a map line.
    if (type.GetInstanceNumber() != Dravik_ChunkType::InstanceNumber_Multiple ||
        type.GetCategory() != Dravik_ChunkType::Category_User)
        return false;
    const KV_UID id = type.GetId();
    return id != Dravik_GetGroupChunkTypeId() && id != Dravik_GetRadialChunkTypeId() &&
           id != Dravik_GetArcChunkTypeId() && id != Dravik_GetReportChunkTypeId() &&
           id != Dravik_GetScenarioChunkTypeId();
}
} // namespace

// Acts on the whole program, not on one grid, and takes effect the next time a menu is built.
// Whoever installs another creator must put the former one back if later code relies on it.
void Dravik_SetReportSectionCreator_ObjectMaps(Dravik_ReportSectionCreator_ObjectMaps creator) {
    ObjectMapsCreator = creator;
}

// --- the edit control ---

Dravik_ReportGeneratorSectionEditControl::Dravik_ReportGeneratorSectionEditControl()
    : KVF_TextRepresentedClientWithPopupButtonControlGlyph(30, 1) {
    SetLabelText(Section.GetDescription());
}

void Dravik_ReportGeneratorSectionEditControl::SetValue(const Dravik_ReportGeneratorSection &section) {
    Section = section;
    SetLabelText(Section.GetDescription());
}

void Dravik_ReportGeneratorSectionEditControl::ProcessPopupButtonPressed() {
    Dravik_ReportGeneratorSection copy = Section;
    try {
        copy.RWAccessImp()->DisplayEditDialogBox();
    } catch (const KV_CancelCurrentOperationException &) {
        // A cancelled dialog drops the copy, so neither the section nor the label changes.
        return;
    }
    SetValue(copy);
}

// --- the grid ---

Dravik_ControlGridGlyph_ReportGeneratorSections::Dravik_ControlGridGlyph_ReportGeneratorSections(
    Dravik_View *view, const KV_UID &reportId)
    : Dravik_ColumnGridGlyph(view, "Section", ControlGrid_UseAddButton, KV_String()), ReportId(reportId) {
    Dravik_AddWholeItemColumn<Dravik_ReportGeneratorSectionEditControl>(Columns, "Report Sections");
}

// Null when no case is current; AddItems then returns without opening the dialog.
Dravik_Chunk_Report *Dravik_ControlGridGlyph_ReportGeneratorSections::EditedChunk() const {
    Dravik_Case *current = Dravik_GetCurrentCase();
    return current ? Dravik_GetReport(ReportId, *current) : nullptr;
}

void Dravik_ControlGridGlyph_ReportGeneratorSections::SetItems(Dravik_Chunk_Report &report,
                                                               const KV_Array<Section> &sections) const {
    // Only the sections are replaced; the copy carries over the generator's other settings.
    Dravik_ReportGenerator generator = report.GetReportGenerator();
    generator.SetSections(sections);
    report.SetReportGenerator(generator);
}

// AddItems uses a line's position as its identity, so the order here is both the order on screen
// and the key to the chosen section. The first two lines, at index 0 and 1, do not depend on the
// noise models.
std::vector<Line> Dravik_ControlGridGlyph_ReportGeneratorSections::GetAddMenuLines() {
    std::vector<Line> lines;
    for (Section::TypeIdType type : {Section::TypeId_TitlePage, Section::TypeId_CaseInformation})
        lines.push_back({Section::SectionTypeIdToName(type), type, KV_UID(), ShowMethod_Details});
    for (auto it = Dravik_ChunkType::GetRegisteredTypes(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType &type = *it.Value();
        if (!type.ApplicableToCurrentlySelectedNoiseModels())
            continue;
        const bool table = CanDisplayChunkInTable(type);
        const bool map = ObjectMapsCreator && Dravik_IsMappableChunkType(type.GetId());
        // The empty text makes a separator ahead of the type's group, added only if table or map
        // lines follow. A mappable multiple-instance type that also has tables gives 1 separator,
        // 2 table lines and 2 map lines, 5 in all; a mappable single-instance type gives 1
        // separator and 1 map line.
        if (table || map)
            lines.push_back({KV_String(), Section::TypeId_EmptySection, KV_UID(), ShowMethod_Details});
        // This extra line depends on the type alone, not on whether it has tables or maps, and it
        // comes after the group's separator.
        if (type.GetId() == Dravik_GetFlightProfileChunkTypeId())
            lines.push_back({"Flight Profile Operations Summary Tables",
                             Section::TypeId_FlightOperationsSummary, KV_UID(), ShowMethod_Details});
        if (table) {
            lines.push_back({type.GetPluralName() + " on Single Table Showing Summary",
                             Section::TypeId_ObjectTables, type.GetId(), ShowMethod_Summary});
            lines.push_back({type.GetPluralName() + " on Multiple Tables Showing Details",
                             Section::TypeId_ObjectTables, type.GetId(), ShowMethod_Details});
        }
        // One instance leaves nothing to choose between summary and details, so a single line with
        // the singular name is enough.
        if (map && type.GetInstanceNumber() == Dravik_ChunkType::InstanceNumber_Single) {
            lines.push_back(
                {type.GetName() + " Map", Section::TypeId_ObjectMaps, type.GetId(), ShowMethod_Summary});
        } else if (map) {
            lines.push_back({type.GetPluralName() + " on Single Map Showing Summary",
                             Section::TypeId_ObjectMaps, type.GetId(), ShowMethod_Summary});
            lines.push_back({type.GetPluralName() + " on Multiple Maps Showing Details",
                             Section::TypeId_ObjectMaps, type.GetId(), ShowMethod_Details});
        }
    }
    return lines;
}

KV_String Dravik_ControlGridGlyph_ReportGeneratorSections::AddItems(int32_t &insertionIndex,
                                                                    const KV_String &, bool &nothingAdded) {
    Dravik_Chunk_Report *report = EditedChunk();
    if (!report)
        return KV_String();
    const std::vector<Line> lines = GetAddMenuLines();
    KVF_SimpleStringSelectionDialogBox dialog("Select the type of section to add to this report",
                                              KV_String());
    for (const Line &line : lines)
        dialog.AddPossibleValue(line.Text);
    dialog.Run();
    // Separators have empty text, so choosing one ends here, as does closing the dialog with no
    // value.
    if (dialog.GetValue().IsEmpty()) {
        nothingAdded = true;
        return KV_String();
    }
    // The index is used and not the text because the line also carries the chunk type and show
    // method, which the text would have to be searched for. It fits only because separators were
    // added to the dialog too.
    const long index = dialog.GetValueByIndex();
    // With 7 lines the valid indexes are 0 to 6; a negative index is rejected before the cast to
    // size_t could turn it into a huge one.
    const bool known = index >= 0 && index < static_cast<long>(lines.size());
    KV_AssertText(known, "DB.GetValueByIndex() < NumCreators", SourceFile);
    if (!known) {
        nothingAdded = true;
        return KV_String();
    }
    const Line &line = lines[static_cast<size_t>(index)];
    Section section;
    // Map and table sections need the chunk type and show method, so functions build their bodies;
    // the remaining types are made from the type id alone. The creator is tested again because
    // calling a null function pointer would crash.
    if (line.TypeId == Section::TypeId_ObjectMaps && ObjectMapsCreator)
        section = Section(ObjectMapsCreator(line.ChunkTypeId, line.ShowMethod));
    else if (line.TypeId == Section::TypeId_ObjectTables)
        section = Section(Dravik_CreateReportSection_ObjectTables(line.ChunkTypeId, line.ShowMethod));
    else
        section = Section(line.TypeId);
    SetItems(*report, Dravik_WithItemInserted(GetItems(*report), insertionIndex, section));
    return KV_String();
}
