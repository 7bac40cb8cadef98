// The report section of object tables: for one chunk type, either one summary table (a row per
// object, a column per field) or detail property lists nested in group subsections that follow
// the sorting keys. Fields are text symbols each object expands through its content compiler.

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_ReportUserInterface.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_Symbols.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_Map.h"
#include "KV_RegistrySequence.h"

#include <memory>

namespace {
// Turns a list of field symbols into report tables for the objects of one type. Initialize picks
// the starting fields, which the edit dialog or LoadState can replace. AddSection gathers headings
// and units for the type's symbols, adapts the stored fields to the current case through
// ShownFields, and passes both on as SymbolTexts to the single table or the recursive property
// lists. Both writers skip a field that has no heading. Group fields hold ids that may be unknown
// in another case, so SaveState writes the group names beside them for LoadState to match.
constexpr const char *SourceFile = "editor/reports/Dravik_ReportGenerator";

// The group a field "GROUP <uid>" names in the case, or null.
const Dravik_Chunk_Group *GroupOfField(const KV_String &field, Dravik_Case &aCase) {
    const KV_String prefix = Dravik_GetGroupSymbolPrefix() + " ";
    // The field must be longer than the prefix and its space, so that some id text is left to
    // parse. With the prefix "GROUP", the six characters "GROUP " alone give null.
    if (field.GetLength() <= prefix.GetLength() || !(field.Left(prefix.GetLength()) == prefix))
        return nullptr;
    const KV_UID none;
    const KV_UID id = KV_UID::ParseTextRepresentation(
        KV_String(field.GetCharPtr() + prefix.GetLength(), field.GetLength() - prefix.GetLength()), &none);
    return Dravik_GetGroup(id, aCase);
}

// Tests the form of the field and not whether the group exists. LoadState pairs it with
// GroupOfField to tell a group field with an unknown id from an ordinary symbol.
bool IsGroupField(const KV_String &field) {
    const KV_String prefix = Dravik_GetGroupSymbolPrefix() + " ";
    return field.GetLength() > prefix.GetLength() && field.Left(prefix.GetLength()) == prefix;
}

// The symbols of a profile's daily counts, in the order the periods fall in a day.
constexpr const char *DailyCountSymbols[] = {"DayOps", "EveningOps", "NightOps"};

// The array's positions matter elsewhere: AddSection looks up the first entry to see whether a
// type has counts, and ShownFields treats the second as the evening.
bool IsDailyCountSymbol(const KV_String &field) {
    for (const char *symbol : DailyCountSymbols)
        if (field == symbol)
            return true;
    return false;
}

// The fields a section writes in the case: where the stored fields show a daily count (a section
// made in a case of two periods has no evening count), the counts of every period the case has
// stand together at the first of them, and the evening stands only in a case of three periods.
// typeHasCounts tells whether the symbols are a profile's own, with its counts among them.
KV_Vector<KV_String> ShownFields(const KV_Vector<KV_String> &fields, bool typeHasCounts, Dravik_Case &aCase) {
    // A case without a site is treated as having no evening period.
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const bool evening = site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
    KV_Vector<KV_String> shown;
    bool countsShown = false;
    for (int32_t i = 0; i < fields.GetNumElements(); ++i) {
        // For a type without counts of its own the list passes through unchanged, even if a symbol
        // has the same text as a count.
        if (!typeHasCounts || !IsDailyCountSymbol(fields[i])) {
            shown.Append(fields[i]);
            continue;
        }
        // The first count met has already written the whole set, so later ones are dropped. Stored
        // fields Name, NightOps, Notes, DayOps become Name, DayOps, EveningOps, NightOps, Notes
        // with three periods, and the same without EveningOps otherwise.
        if (countsShown)
            continue;
        countsShown = true;
        for (const char *symbol : DailyCountSymbols)
            if (evening || KV_String(symbol) != DailyCountSymbols[1])
                shown.Append(symbol);
    }
    return shown;
}

class Dravik_ReportGeneratorSectionImp_ObjectTables : public Dravik_ReportGeneratorSectionImp {
public:
    // Begins with a filter that passes every object. Initialize runs last because it needs the
    // type and show method already in place.
    Dravik_ReportGeneratorSectionImp_ObjectTables(const KV_UID &chunkTypeId, ShowMethodType showMethod)
        : Dravik_ReportGeneratorSectionImp(Dravik_ReportGeneratorSection::TypeId_ObjectTables),
          ChunkTypeId(chunkTypeId), ShowMethod(showMethod),
          FilteringOptions(chunkTypeId, Dravik_FilteringOptions::FilterMethod_PassAll),
          SortingOptions(chunkTypeId) {
        Initialize();
    }

    void Initialize();
    Dravik_ReportGeneratorSectionImp *Clone() const override {
        // Copies the chosen fields and options as they stand, where a newly built section would go
        // back to the type's default fields.
        return new Dravik_ReportGeneratorSectionImp_ObjectTables(*this);
    }
    KV_String GetDescription() const override { return SectionName; }
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void DisplayEditDialogBox() override;
    void AddSection(KVFO_DocumentStream &stream, const Dravik_ReportOptions &options) const override;

private:
    struct SymbolTexts {
        // Also decides which fields can be written: a symbol missing from this map gets neither a
        // column nor a property row.
        KV_Map<KV_String, KV_String> HeadingBySymbol;
        KV_Map<KV_String, KV_String> UnitsBySymbol;
        KV_Vector<KV_String> Fields; // the fields written, as ShownFields gives them
    };
    void AddSection_SingleTable(KVFO_DocumentStream &stream, const SymbolTexts &texts,
                                Dravik_DocumentStreamContentCompiler_CurrentCaseContext &caseCompiler) const;
    void AddSection_MultipleTables(KVFO_DocumentStream &stream, const SymbolTexts &texts) const;
    void AddSection_MultipleTables_ProcessViewIdElement(KVFO_DocumentStream &stream,
                                                        const Dravik_ViewIdHierarchyElement *element,
                                                        const SymbolTexts &texts) const;

    KV_UID ChunkTypeId;
    ShowMethodType ShowMethod;
    KV_String SectionName;
    // The fields as chosen or loaded. ShownFields works from them without changing them, so the
    // same section can be written for a case with another number of daily periods.
    KV_Vector<KV_String> Fields;
    Dravik_FilteringOptions FilteringOptions;
    Dravik_SortingOptions SortingOptions;
};

void Dravik_ReportGeneratorSectionImp_ObjectTables::Initialize() {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(ChunkTypeId);
    // The suffix is added for an unknown type as well, giving "Unknown Object Details"; a type
    // named Track gives "Track Summary".
    SectionName = type ? type->GetName() : KV_String("Unknown Object");
    if (ShowMethod == ShowMethod_Summary)
        SectionName += " Summary";
    else if (ShowMethod == ShowMethod_Details)
        SectionName += " Details";
    else
        KV_AssertFailed("false", SourceFile);
    // Cleared before the early return, so an unknown type ends with an empty list.
    Fields.Clear();
    if (!type)
        return;
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    type->AddTypeSpecificSymbols(symbols);
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_SymbolInfo &info = it.Value();
        // Each symbol carries separate flags for the two layouts, so the starting fields of a
        // summary and of details can differ. They keep the order in which the type lists its
        // symbols.
        if (ShowMethod == ShowMethod_Summary ? info.IncludeInSummaryTable() : info.IncludeInDetailTable())
            Fields.Append(info.Symbol);
    }
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::Hash(KV_Hasher &h) const {
    // The leading tag differs from the one object maps use, which keeps the two kinds apart. The
    // field count marks where the list ends and the options begin. The stored Fields are hashed,
    // not the list ShownFields derives from them.
    h << uint32_t(0x13A927F3) << ChunkTypeId << int32_t(ShowMethod) << SectionName
      << int32_t(Fields.GetNumElements());
    for (int32_t i = 0; i < Fields.GetNumElements(); ++i)
        h << Fields[i];
    h << FilteringOptions << SortingOptions;
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::SaveState(KV_RegistryFolder *folder,
                                                              Dravik_Case *aCase) const {
    KV_SetUID(folder, "ChunkTypeId", ChunkTypeId);
    KV_SetInt32(folder, "ShowMethod", int32_t(ShowMethod));
    KV_SetString(folder, "SectionName", SectionName);
    Dravik_SetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    Dravik_SetSortingOptions(folder, "SortingOptions", SortingOptions, aCase);
    KV_Vector<KV_String> fields = Fields;
    KV_SetSequence<KV_String>(folder, "Fields", KV_SetString, fields.GetIterator());
    // Group names can be looked up only in a case. Without one the ids are stored alone.
    if (!aCase)
        return;
    KV_Vector<KV_String> names;
    for (int32_t i = 0; i < Fields.GetNumElements(); ++i) {
        const Dravik_Chunk_Group *group = GroupOfField(Fields[i], *aCase);
        // A field that names no known group adds an empty string, which keeps both lists the same
        // length. Fields "Name" and "GROUP" plus an id, for a group called North, are saved with
        // the names "" and "North".
        names.Append(group ? group->GetInstanceName() : KV_String());
    }
    KV_SetSequence<KV_String>(folder, "FieldNames", KV_SetString, names.GetIterator());
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::LoadState(const KV_RegistryFolder *folder,
                                                              Dravik_Case *aCase) {
    ChunkTypeId = KV_GetUID(folder, "ChunkTypeId", ChunkTypeId);
    ShowMethod = ShowMethodType(KV_GetInt32(folder, "ShowMethod", int32_t(ShowMethod)));
    SectionName = KV_GetString(folder, "SectionName", SectionName);
    FilteringOptions = Dravik_GetFilteringOptions(folder, "FilteringOptions", FilteringOptions, aCase);
    SortingOptions = Dravik_GetSortingOptions(folder, "SortingOptions", SortingOptions, aCase);
    KV_Vector<KV_String> stored, names;
    KV_GetSequence<KV_String>(folder, "Fields", KV_GetString, KV_String(), stored);
    KV_GetSequence<KV_String>(folder, "FieldNames", KV_GetString, KV_String(), names);
    // The list is replaced and not merged, so the fields Initialize chose do not survive a load.
    Fields.Clear();
    int32_t cursor = 0;
    for (int32_t i = 0; i < stored.GetNumElements(); ++i) {
        KV_String field = stored[i];
        // Runs while there are saved names left; beyond them, or without a case, a field is taken
        // as stored.
        if (aCase && cursor < names.GetNumElements()) {
            // A report copied from another case finds its group columns by the groups' names.
            if (IsGroupField(field) && !GroupOfField(field, *aCase))
                if (const Dravik_Chunk_Group *group = Dravik_GetGroup(names[cursor], *aCase))
                    field =
                        Dravik_GetGroupSymbolPrefix() + " " + group->GetInstanceId().GetTextRepresentation();
            // Advances for ordinary fields too, since SaveState wrote one name per field. Moving
            // it only for group fields would pair a group with the name of an earlier field. An id
            // the case knows wins over the name, and a field whose name finds no group either
            // keeps its old id.
            ++cursor;
        }
        Fields.Append(field);
    }
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::DisplayEditDialogBox() {
    if (!Dravik_ChunkType::GetTypeFromId(ChunkTypeId))
        return;
    // Fields, name, sorting and filtering are edited in place through these pointers. The dialog
    // works on the stored fields, so the adjustment for daily periods is made afresh whenever the
    // section is written.
    Dravik_ReportSectionEdit edit;
    edit.TypeId = GetTypeId();
    edit.ChunkTypeId = ChunkTypeId;
    edit.SectionName = &SectionName;
    edit.Fields = &Fields;
    edit.Sorting = &SortingOptions;
    edit.Filtering = &FilteringOptions;
    Dravik_EditReportSection(edit);
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::AddSection(KVFO_DocumentStream &stream,
                                                               const Dravik_ReportOptions &) const {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(ChunkTypeId);
    if (!type)
        return;
    SymbolTexts texts;
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    type->AddTypeSpecificSymbols(symbols);
    // Headings and units are read from the type at each writing and are not saved with the
    // section, so a stored report follows the type's present wording.
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment()) {
        texts.HeadingBySymbol.AddOrUpdate(it.Value().Symbol, it.Value().ColumnHeading);
        texts.UnitsBySymbol.AddOrUpdate(it.Value().Symbol, it.Value().Units);
    }
    KV_String dayHeading;
    // Only the result of this lookup matters: it tells whether the type has the day count among
    // its own symbols. The heading it fills in is not used.
    texts.Fields = ShownFields(Fields, texts.HeadingBySymbol.GetValue(DailyCountSymbols[0], dayHeading),
                               *Dravik_GetCurrentCase());
    // Compiles against the current case and no single object, which suits the units in the table
    // header.
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext caseCompiler;
    if (ShowMethod == ShowMethod_Summary)
        AddSection_SingleTable(stream, texts, caseCompiler);
    else if (ShowMethod == ShowMethod_Details)
        AddSection_MultipleTables(stream, texts);
    else
        KV_AssertFailed("false", SourceFile);
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::AddSection_SingleTable(
    KVFO_DocumentStream &stream, const SymbolTexts &texts,
    Dravik_DocumentStreamContentCompiler_CurrentCaseContext &caseCompiler) const {
    StartSection(stream, SectionName, 0);
    stream << "<kvfo_table"
           << " local_block_left_indent='" << 0.0 << " in'"
           << " local_block_space_before='18 pt'"
           << " cell_top_margin='0.5 mm'"
           << " cell_bottom_margin='0.5 mm'"
           << " cell_right_margin='2 mm'"
           << " cell_left_margin='2 mm'"
           << ">" << nl;
    stream
        << "<kvfo_row font_weight='bold'"
        << " background_color='standard color - subtle highlighted background' text_color='standard color - "
           "subtle highlighted text' cell_bottom_border_thickness='2 pt' cell_bottom_border_color='standard "
           "color - default text' justification='center' vertical_justification='bottom'"
        << ">";
    // The header loop and the row loop must skip the same fields. If one of them wrote a cell the
    // other left out, the values would stand under the wrong headings.
    for (int32_t i = 0; i < texts.Fields.GetNumElements(); ++i) {
        KV_String heading, units;
        if (!texts.HeadingBySymbol.GetValue(texts.Fields[i], heading))
            continue;
        // The encoding comes first, so that the line breaks put in last are not escaped as text.
        // Nonbreaking spaces leave the heading to wrap at its own newlines.
        stream << "<kvfo_flowcell>"
               << ReplaceNewlinesWithLineBreaks(KVXML_MakeSpacesNonbreaking(Dravik_ReportEncode(heading)));
        // Units take a line of their own under the heading, and an empty text adds no blank line.
        // They are compiled and not just encoded, so symbols inside them can follow the case.
        if (texts.UnitsBySymbol.GetValue(texts.Fields[i], units) && units.GetLength() > 0) {
            stream << "<kvfo_linebreak/>";
            caseCompiler.Compile(units, stream);
        }
        stream << "</kvfo_flowcell>";
    }
    stream << "</kvfo_row>" << nl;
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    for (auto ids = Dravik_SortingAndFiltering_GetInstanceIdIterator(SortingOptions, FilteringOptions, aCase);
         ids.IsValid(); ids.Increment()) {
        const Dravik_Chunk *chunk = aCase.GetChunkByInstanceId(ids.Value());
        // Skipped before the row is opened, so an id without an object leaves no empty row.
        if (!chunk)
            continue;
        Dravik_DocumentStreamContentCompiler_ObjectContext compiler(chunk, false);
        stream << "<kvfo_row justification='center'>";
        bool first = true;
        for (int32_t i = 0; i < texts.Fields.GetNumElements(); ++i) {
            KV_String heading;
            if (!texts.HeadingBySymbol.GetValue(texts.Fields[i], heading))
                continue;
            stream << "<kvfo_flowcell" << (first ? " justification='left'" : "") << ">";
            // Cleared after a cell is written and not by the field's index. If the first field has
            // no heading and is skipped, the second one still gets the left alignment in a row
            // that is otherwise centered.
            first = false;
            // The braces turn the bare symbol into a template: the field Name is compiled as
            // "{Name}".
            compiler.Compile("{" + texts.Fields[i] + "}", stream);
            stream << "</kvfo_flowcell>";
        }
        stream << "</kvfo_row>" << nl;
    }
    stream << "</kvfo_table>" << nl;
    EndSection(stream);
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::AddSection_MultipleTables(
    KVFO_DocumentStream &stream, const SymbolTexts &texts) const {
    StartSection(stream, SectionName, 0);
    // The smart pointer owns the tree and has to outlive the walk, because the children are
    // reached through the root. The root itself prints nothing, and a null root gives a section
    // without content.
    const std::unique_ptr<Dravik_ViewIdHierarchyElement> root(Dravik_SortingAndFiltering_GetViewIdHierarchy(
        SortingOptions, FilteringOptions, *Dravik_GetCurrentCase(), false));
    if (root)
        for (auto it = root->GetDirectChildIterator(); it.IsValid(); it.Increment())
            AddSection_MultipleTables_ProcessViewIdElement(stream, it.Value(), texts);
    EndSection(stream);
}

void Dravik_ReportGeneratorSectionImp_ObjectTables::AddSection_MultipleTables_ProcessViewIdElement(
    KVFO_DocumentStream &stream, const Dravik_ViewIdHierarchyElement *element,
    const SymbolTexts &texts) const {
    // A synthesized element stands for a group made by the sorting, not for an object, so it
    // becomes a subsection around its children. Groups A with two objects and B with one give two
    // outer subsections holding two and one property lists; an object without a group sits
    // directly in the section.
    if (element->IsSynthesized) {
        StartSubsection(stream, Dravik_CreateCompositeObjectName(element->Name, element->LongName), 0);
        for (auto it = element->GetDirectChildIterator(); it.IsValid(); it.Increment())
            AddSection_MultipleTables_ProcessViewIdElement(stream, it.Value(), texts);
        // Closed after the recursion, so that the children's subsections nest inside this one.
        EndSubsection(stream);
        return;
    }
    const Dravik_Chunk *chunk =
        Dravik_GetCurrentCase()->GetChunkByInstanceId(element->ViewId.GetInstanceId());
    // Leaves before the subsection starts, which keeps each start matched by its end.
    if (!chunk)
        return;
    Dravik_DocumentStreamContentCompiler_ObjectContext compiler(chunk, true);
    StartSubsection(stream, Dravik_CreateCompositeObjectName(chunk->GetInstanceName(), chunk->GetLongName()),
                    0);
    StartPropertyList(stream);
    for (int32_t i = 0; i < texts.Fields.GetNumElements(); ++i) {
        // The same test as in the summary table: a stored symbol the type no longer lists is
        // passed over without a row.
        KV_String heading;
        if (!texts.HeadingBySymbol.GetValue(texts.Fields[i], heading))
            continue;
        // AddProperty_ExpandValueSymbol: the value is the object's own content for the symbol.
        // A heading of two lines ("Takeoff", "Displacement") wraps where the column is narrow;
        // its value then stands on the heading's last line. A value of several lines (notes, a
        // segment table) is the taller cell, so it still starts beside the heading.
        stream << "<kvfo_row>"
               << "<kvfo_flowcell font_weight='bold'"
               << " cell_right_margin='0.1 in'"
               << ">" << KVXML_MakeSpacesNonbreaking(Dravik_ReportEncode(heading)) << "</kvfo_flowcell>"
               << "<kvfo_flowcell vertical_justification='bottom'>";
        compiler.Compile("{" + texts.Fields[i] + "}", stream);
        stream << "</kvfo_flowcell>"
               << "</kvfo_row>" << nl;
    }
    // The list ends before the subsection that contains it, the reverse of the order in which they
    // were opened.
    EndPropertyList(stream);
    EndSubsection(stream);
}
} // namespace

Dravik_ReportGeneratorSectionImp *Dravik_CreateReportSection_ObjectTables(const KV_UID &chunkTypeId,
                                                                          ShowMethodType showMethod) {
    // The constructor has already set the default name and fields when this returns; loading a
    // saved section then replaces them. The caller owns the object.
    return new Dravik_ReportGeneratorSectionImp_ObjectTables(chunkTypeId, showMethod);
}
