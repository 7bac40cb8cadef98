/*
 * Builds the pages on which a report section's title, fields, sorting, filtering and map options
 * are edited. A page holds a reference to the caller's value, which has to outlive the page, and a
 * copy taken in its constructor. AddClientControls creates the controls, so it has to run before
 * LoadControls, which fills them from the value, and before SaveControls, which writes them back.
 * RestoreData puts the copy into the value and leaves the controls alone. The fields page
 * translates between symbols and descriptions with two maps, while the sorting and filtering pages
 * pass their whole value through an editing glyph.
 */
#include "Dravik_ReportGenerator_SharedOptionsDialogBox.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingOptionsEditingGlyph.h"
#include "Dravik_SymbolInfo.h"
#include "Dravik_Symbols.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PropertyListGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"

namespace {
constexpr const char *SourceFile = "editor/reports/Dravik_ReportGenerator";

// Puts the topics common to the pages ahead of the page's own one.
void AddSharedHelpTopics(KVF_PLUGIN_OptionsHierarchyDialogBoxPage &page, const char *ownTopic) {
    page.AddHelpTopic("Dravik_ReportChunk_id", 0);
    page.AddHelpTopic("Dravik_ReportChunk_SectionOptionsDialogBox_id", 0);
    page.AddHelpTopic(ownTopic, 0);
}

// The type's symbol records, in the type's order.
template <class Each> void ForEachSymbol(const KV_UID &chunkTypeId, Each each) {
    const Dravik_ChunkType *type = Dravik_ChunkType::GetTypeFromId(chunkTypeId);
    // An id without a type visits nothing, so callers see an empty list and need no check of their
    // own.
    if (!type)
        return;
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    type->AddTypeSpecificSymbols(symbols);
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        each(it.Value());
}
} // namespace

SharedOptionsDialogBox::SharedOptionsDialogBox(const KV_String &title)
    : KVF_PLUGIN_OptionsHierarchyDialogBox(title) {
    // The folder name is fixed because the title contains the section's name; a folder named after
    // the title would split the remembered settings section by section.
    SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("DravikReportGeneratorSharedOptionsDialogBox"));
}

// ---- Section Title ----

SharedOptionsDialogBoxPage_SectionName::SharedOptionsDialogBoxPage_SectionName(KV_String &name)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Section Title", nullptr), Name(name), Copy(name) {
    AddSharedHelpTopics(*this, "Dravik_ReportChunk_SectionOptions_SectionTitle_id");
}

SharedOptionsDialogBoxPage_SectionName::~SharedOptionsDialogBoxPage_SectionName() = default;

void SharedOptionsDialogBoxPage_SectionName::AddClientControls(KVF_ColumnGlyph *column) {
    Control_Name = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        Control_Name, "Report section title:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

void SharedOptionsDialogBoxPage_SectionName::LoadControls() const {
    Control_Name->SetText(Name);
}

void SharedOptionsDialogBoxPage_SectionName::SaveControls() {
    Name = Control_Name->GetText();
}

// Changes only the caller's string; the text box keeps what was typed until LoadControls runs
// again.
void SharedOptionsDialogBoxPage_SectionName::RestoreData() {
    Name = Copy;
}

// ---- Fields ----

SharedOptionsDialogBoxPage_Fields::SharedOptionsDialogBoxPage_Fields(KV_Vector<KV_String> &fields,
                                                                     const KV_UID &chunkTypeId)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Fields", nullptr), Fields(fields), Copy(fields),
      ChunkTypeId(chunkTypeId), DisplayColumn(new KVF_StandardGridColumn_Boolean("Display", false)) {
    AddSharedHelpTopics(*this, "Dravik_ReportChunk_SectionOptions_Fields_id");
    // An unknown type would leave both maps empty and the grid without rows.
    KV_AssertText(Dravik_ChunkType::GetTypeFromId(chunkTypeId), "ChunkType", SourceFile);
    DisplayColumn->SetBackgroundColor(KVF_StandardGridColumn_Boolean::BackgroundColorType(0));
    // Fields stores symbols, but the user sees descriptions, so both directions are kept.
    // Descriptions have to be distinct within a type: SaveControls knows a row only by its
    // description, and a second symbol with the same one would replace the first in
    // SymbolByDescription.
    ForEachSymbol(ChunkTypeId, [this](const Dravik_SymbolInfo &info) {
        DescriptionBySymbol.AddOrUpdate(info.Symbol, info.Description);
        SymbolByDescription.AddOrUpdate(info.Description, info.Symbol);
    });
}

SharedOptionsDialogBoxPage_Fields::~SharedOptionsDialogBoxPage_Fields() {
    // The page created the column and hands it to the grid by reference, so the page deletes it.
    delete DisplayColumn;
}

void SharedOptionsDialogBoxPage_Fields::AddClientControls(KVF_ColumnGlyph *column) {
    // The move buttons are how the user orders the fields, since SaveControls reads the rows from
    // top to bottom.
    Grid = new KVF_SimpleGridGlyph(KVF_SimpleGrid_MoveRowButtons, KVF_SimpleGridGlyph::ButtonsBelow);
    Grid->Initialize();
    Grid->AccessStandardGrid()->AddColumn(*DisplayColumn);
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        Grid,
        "Display the following fields in the report:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// Rebuilds the rows in two passes: first the chosen fields in their stored order, ticked, then the
// type's other symbols in the type's order, unticked. With type symbols A, B, C, D and Fields
// holding C, A, the rows are C, A, B, D with the first two ticked, and saving them unchanged gives
// C, A again.
void SharedOptionsDialogBoxPage_Fields::LoadControls() const {
    KVF_StandardGridGlyph *grid = Grid->AccessStandardGrid();
    // Loading can happen more than once, and without this the rows of the earlier load would stay
    // above the new ones.
    grid->ClearRows();
    KV_Map<KV_String, bool> shown;
    for (int32_t i = 0; i < Fields.GetNumElements(); ++i) {
        KV_String description;
        // A stored symbol that the type does not offer gets no row, so the next SaveControls
        // leaves it out of Fields.
        if (!DescriptionBySymbol.GetValue(Fields[i], description))
            continue;
        // Remembers the symbol so that the second pass does not list it again as unticked.
        shown.AddOrUpdate(Fields[i], true);
        KVF_StandardGridRow *row = grid->AddRow(description, KVF_GridGlyph::AtEnd, 0);
        DisplayColumn->SetValue(grid->GetElementGlyph(row, DisplayColumn), true);
    }
    ForEachSymbol(ChunkTypeId, [&](const Dravik_SymbolInfo &info) {
        bool isShown = false;
        // Only the presence of the key counts here; the stored value is true for each entry.
        if (shown.GetValue(info.Symbol, isShown))
            return;
        KVF_StandardGridRow *row = grid->AddRow(info.Description, KVF_GridGlyph::AtEnd, 0);
        DisplayColumn->SetValue(grid->GetElementGlyph(row, DisplayColumn), false);
    });
    // Comes after both passes so that the widths take in the text of all rows.
    grid->FitAllColumnWidths(KVF_GridGlyph::FitHeaderAndContents);
}

// Rebuilds Fields from the grid as it stands, so both ticks and row moves take effect. Unticked
// rows lose their place: if B is moved above C but left unticked, the next load puts it back
// behind the ticked rows.
void SharedOptionsDialogBoxPage_Fields::SaveControls() {
    KVF_StandardGridGlyph *grid = Grid->AccessStandardGrid();
    Fields.Clear();
    for (int32_t i = 0; i < grid->GetNumRows(); ++i) {
        if (!DisplayColumn->GetValue(grid->GetElementGlyph(i, DisplayColumn)))
            continue;
        KV_String symbol;
        // The row header holds the description that LoadControls put there; a text that matches no
        // symbol adds nothing.
        if (SymbolByDescription.GetValue(grid->GetRowHeaderText(i), symbol))
            Fields.Append(symbol);
    }
}

// Brings back the original order as well as the selection, including symbols for which
// LoadControls made no row.
void SharedOptionsDialogBoxPage_Fields::RestoreData() {
    Fields = Copy;
}

// ---- Sorting ----

SharedOptionsDialogBoxPage_SortingOptions::SharedOptionsDialogBoxPage_SortingOptions(
    Dravik_SortingOptions &options, const KV_UID &chunkTypeId)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Sorting", nullptr), Options(options), Copy(options),
      ChunkTypeId(chunkTypeId) {
    AddSharedHelpTopics(*this, "Dravik_ReportChunk_SectionOptions_Sorting_id");
}

SharedOptionsDialogBoxPage_SortingOptions::~SharedOptionsDialogBoxPage_SortingOptions() = default;

void SharedOptionsDialogBoxPage_SortingOptions::AddClientControls(KVF_ColumnGlyph *column) {
    // The editor works on the current case, which is dereferenced here, so a case has to exist by
    // the time the controls are made.
    Editor =
        new Dravik_SortingOptionsEditingGlyph(ChunkTypeId, *Dravik_GetCurrentCase(), "display", KV_String());
    column->AddToBottom(Editor);
}

void SharedOptionsDialogBoxPage_SortingOptions::LoadControls() const {
    Editor->SetValue(Options);
}

// Takes the editor's value as a whole, replacing whatever the caller's options held before.
void SharedOptionsDialogBoxPage_SortingOptions::SaveControls() {
    Options = Editor->GetValue();
}

void SharedOptionsDialogBoxPage_SortingOptions::RestoreData() {
    Options = Copy;
}

// ---- Filtering ----

SharedOptionsDialogBoxPage_FilteringOptions::SharedOptionsDialogBoxPage_FilteringOptions(
    Dravik_FilteringOptions &options, const KV_UID &chunkTypeId)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Filtering", nullptr), Options(options), Copy(options),
      ChunkTypeId(chunkTypeId) {
    AddSharedHelpTopics(*this, "Dravik_ReportChunk_SectionOptions_Filtering_id");
}

SharedOptionsDialogBoxPage_FilteringOptions::~SharedOptionsDialogBoxPage_FilteringOptions() = default;

void SharedOptionsDialogBoxPage_FilteringOptions::AddClientControls(KVF_ColumnGlyph *column) {
    // As on the sorting page, a current case is required at this point, not yet when the page is
    // constructed.
    Editor = new Dravik_FilteringOptionsEditingGlyph(ChunkTypeId, *Dravik_GetCurrentCase(),
                                                     DefaultFilter_PassAll, "display", KV_String());
    column->AddToBottom(Editor);
}

void SharedOptionsDialogBoxPage_FilteringOptions::LoadControls() const {
    Editor->SetValue(Options);
}

void SharedOptionsDialogBoxPage_FilteringOptions::SaveControls() {
    Options = Editor->GetValue();
}

// The editor still shows the edited filter after this; a further LoadControls brings it in line
// with the options.
void SharedOptionsDialogBoxPage_FilteringOptions::RestoreData() {
    Options = Copy;
}

// ---- Map Options ----

SharedOptionsDialogBoxPage_MapOptions::SharedOptionsDialogBoxPage_MapOptions(Dravik_ReportMapFields &fields,
                                                                             const Dravik_ChunkType *type)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Map Options", nullptr), Fields(fields), Copy(fields),
      Type(type) {
    AddSharedHelpTopics(*this, "Dravik_ReportChunk_SectionOptions_MapOptions_id");
}

SharedOptionsDialogBoxPage_MapOptions::~SharedOptionsDialogBoxPage_MapOptions() = default;

// Makes two title inputs and two check boxes, then fills the symbol pickers of both titles. The
// pickers are set up here and not in LoadControls, so that loading again does not add the same
// symbols twice.
void SharedOptionsDialogBoxPage_MapOptions::AddClientControls(KVF_ColumnGlyph *column) {
    auto *list = new KVF_PropertyListGlyph;
    column->AddToBottom(list);
    // Four line feeds give the inputs their height; LoadControls puts the titles in.
    Control_PrimaryTitle =
        new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
    list->Add("Primary Map Title", Control_PrimaryTitle);
    Control_SecondaryTitle =
        new KVF_TextWithSymbolsInputGlyph("\n\n\n\n", KVF_TextEditGlyph::LineMode_AutoResizingMultiLine);
    list->Add("Secondary Map Title", Control_SecondaryTitle);
    // The check boxes have no text of their own because the property list shows the caption beside
    // them.
    Control_ShowMapScale = new KVF_CheckBoxGlyph(KV_String());
    list->Add("Show Map Scale", Control_ShowMapScale);
    Control_ShowNorthArrow = new KVF_CheckBoxGlyph(KV_String());
    list->Add("Show North Arrow", Control_ShowNorthArrow);
    // Object symbols need a type to come from. They are added before the case's symbols, which
    // puts them first in the picker; without a type this step is left out.
    if (Type) {
        Control_PrimaryTitle->AddSymbolInfo(
            Dravik_DocumentStreamContentCompiler_ObjectContext::GetSymbols(Type));
        Control_SecondaryTitle->AddSymbolInfo(
            Dravik_DocumentStreamContentCompiler_ObjectContext::GetSymbols(Type));
    }
    Control_PrimaryTitle->AddSymbolInfo(
        Dravik_DocumentStreamContentCompiler_CurrentCaseContext::GetSymbols());
    Control_SecondaryTitle->AddSymbolInfo(
        Dravik_DocumentStreamContentCompiler_CurrentCaseContext::GetSymbols());
}

void SharedOptionsDialogBoxPage_MapOptions::LoadControls() const {
    Control_PrimaryTitle->SetValue(Fields.PrimaryTitle);
    Control_SecondaryTitle->SetValue(Fields.SecondaryTitle);
    Control_ShowMapScale->SetValue(Fields.ShowMapScale);
    Control_ShowNorthArrow->SetValue(Fields.ShowNorthArrow);
}

// Writes just the four members that have a control, so anything else in the caller's structure is
// left as it is.
void SharedOptionsDialogBoxPage_MapOptions::SaveControls() {
    Fields.PrimaryTitle = Control_PrimaryTitle->GetValue();
    Fields.SecondaryTitle = Control_SecondaryTitle->GetValue();
    Fields.ShowMapScale = Control_ShowMapScale->GetValue();
    Fields.ShowNorthArrow = Control_ShowNorthArrow->GetValue();
}

// Restores member by member, matching SaveControls. A new control on this page needs a line in
// LoadControls, SaveControls and here, or Cancel would not bring its old value back.
void SharedOptionsDialogBoxPage_MapOptions::RestoreData() {
    Fields.PrimaryTitle = Copy.PrimaryTitle;
    Fields.SecondaryTitle = Copy.SecondaryTitle;
    Fields.ShowMapScale = Copy.ShowMapScale;
    Fields.ShowNorthArrow = Copy.ShowNorthArrow;
}
