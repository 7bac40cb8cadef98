/*
 * Moves settings between the fields of an options chunk and the controls of dialog pages, holding
 * those fields by reference or pointer, so they must outlive the page. AddClientControls has to
 * run first, because LoadControls and SaveControls work on the controls it creates. SaveData and
 * RestoreData bypass the controls and copy the fields to and from a snapshot in the page. The free
 * functions in the middle build the column dropdowns, where entry index 0 stands for column 1, and
 * the columns page converts between the two numberings.
 */
#include "Dravik_SpreadsheetExportOptionsPages.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"

#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KV_Format.h"

#include <algorithm>

// The default name comes as a function, so it is worked out anew whenever the page is built or
// loaded instead of being fixed at construction.
Dravik_SpreadsheetFilePage::Dravik_SpreadsheetFilePage(Dravik_Chunk &options, int32_t &method,
                                                       KV_FileName &manualFileName,
                                                       std::function<KV_FileName()> defaultFileName,
                                                       const TextsType &texts)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("File", nullptr), Options(options), Method(method),
      ManualFileName(manualFileName), DefaultFileName(std::move(defaultFileName)), Texts(texts) {}

void Dravik_SpreadsheetFilePage::AddClientControls(KVF_ColumnGlyph *column) {
    Choices = new KVF_ExclusiveAlternativeControlGroupGlyph;
    // The order of the two choices gives Method its meaning: the default file comes first and the
    // manual file second, which is the 1 that SaveControls tests for.
    Choices->AddToBottom(Texts.DefaultFileChoice,
                         new KVF_StoredLabelGlyph(DefaultFileName().GetAbsolutePathName()),
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    FileInput = new KVF_FileNameInputGlyph(KV_FileName());
    FileInput->AddFilter("XML Spreadsheet", "xml", nullptr, true);
    Choices->AddToBottom(Texts.ManualFileChoice, FileInput,
                         KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
    column->AddToBottom(Choices);
    column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
    column->AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(Texts.Explanation));
}

void Dravik_SpreadsheetFilePage::LoadControls() const {
    Choices->SetValue(Method);
    // With no manual name stored, the input starts from the default name, so a user who switches
    // to the manual choice has a path to edit instead of an empty box.
    FileInput->SetValue(ManualFileName.GetPathName().IsEmpty() ? DefaultFileName() : ManualFileName);
}

void Dravik_SpreadsheetFilePage::SaveControls() {
    Options.NoteUpdate();
    Method = Choices->GetValue();
    // The input's name is stored only while the manual choice is active. Otherwise the earlier
    // ManualFileName stays, and a default path that LoadControls merely displayed does not become
    // a manual one.
    if (Method == 1)
        ManualFileName = FileInput->GetValue();
}

void Dravik_SpreadsheetFilePage::SaveData() {
    SavedMethod = Method;
    SavedManualFileName = ManualFileName;
}

// Needs an earlier SaveData: until then SavedMethod is 0 and the saved name is a
// default-constructed one, and both would overwrite the fields.
void Dravik_SpreadsheetFilePage::RestoreData() {
    Options.NoteUpdate();
    Method = SavedMethod;
    ManualFileName = SavedManualFileName;
}

Dravik_SpreadsheetFilteringPage::Dravik_SpreadsheetFilteringPage(Dravik_Chunk &options,
                                                                 Dravik_FilteringOptions &filtering,
                                                                 const KV_UID &chunkTypeId,
                                                                 const KV_String &verb,
                                                                 const KV_String &objectName)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Filtering", nullptr), Options(options), Filtering(filtering),
      ChunkTypeId(chunkTypeId), Verb(verb), ObjectName(objectName) {}

void Dravik_SpreadsheetFilteringPage::AddClientControls(KVF_ColumnGlyph *column) {
    // The current case is dereferenced here, so the page can be built only while a case is open.
    Editor = new Dravik_FilteringOptionsEditingGlyph(ChunkTypeId, *Dravik_GetCurrentCase(),
                                                     DefaultFilter_PassAll, Verb, ObjectName);
    column->AddToBottom(Editor);
}

void Dravik_SpreadsheetFilteringPage::LoadControls() const {
    Editor->SetValue(Filtering);
}

// The editor's value replaces the whole filter through the reference; nothing is merged with the
// previous settings.
void Dravik_SpreadsheetFilteringPage::SaveControls() {
    Options.NoteUpdate();
    Filtering = Editor->GetValue();
}

void Dravik_SpreadsheetFilteringPage::SaveData() {
    Saved = Filtering;
}

void Dravik_SpreadsheetFilteringPage::RestoreData() {
    Options.NoteUpdate();
    Filtering = Saved;
}

Dravik_SpreadsheetMissingDataPage::Dravik_SpreadsheetMissingDataPage(Dravik_Chunk &options,
                                                                     std::vector<ActionType> actions)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Missing Data", nullptr), Options(options),
      Actions(std::move(actions)) {}

void Dravik_SpreadsheetMissingDataPage::AddClientControls(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    // Emptied so that a second build of the page does not leave old pointers in front of the new
    // ones. Controls[i] must belong to Actions[i].
    Controls.clear();
    for (const ActionType &a : Actions) {
        // As wide as its longest choice, whichever it is.
        auto *control = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
            KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
        // The position in Entries is what gets stored: choosing the third entry writes 2 to the
        // field. Reordering the entries would change the meaning of values already stored.
        for (const KV_String &entry : a.Entries)
            control->AddElement(entry);
        Controls.push_back(control);
        column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            control, a.Label, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
    }
}

void Dravik_SpreadsheetMissingDataPage::LoadControls() const {
    // The bound on Controls makes the loop do nothing as long as no controls have been built.
    for (size_t i = 0; i < Actions.size() && i < Controls.size(); ++i)
        Controls[i]->SetValueByIndex(*Actions[i].Field);
}

void Dravik_SpreadsheetMissingDataPage::SaveControls() {
    Options.NoteUpdate();
    for (size_t i = 0; i < Actions.size() && i < Controls.size(); ++i)
        *Actions[i].Field = static_cast<int32_t>(Controls[i]->GetValueByIndex());
}

void Dravik_SpreadsheetMissingDataPage::SaveData() {
    // Cleared so that repeated snapshots hold one value per action and do not append to the
    // previous ones.
    Saved.clear();
    for (const ActionType &a : Actions)
        Saved.push_back(*a.Field);
}

void Dravik_SpreadsheetMissingDataPage::RestoreData() {
    Options.NoteUpdate();
    // Without a snapshot Saved is empty, and the action fields keep their values.
    for (size_t i = 0; i < Actions.size() && i < Saved.size(); ++i)
        *Actions[i].Field = Saved[i];
}

KVF_ParameterizedStringListDropdownGlyph<KV_String> *Dravik_CreateSpreadsheetColumnSelector() {
    // The text passed here sets the dropdown's width; the last column's entry serves because it
    // has the most letters and digits.
    auto *selector = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        Dravik_SpreadsheetColumnSelectorText(Dravik_SpreadsheetMaxColumn));
    // Starting at 1 puts column n at entry index n - 1, which both the selection below and the
    // columns page's SaveControls depend on.
    for (int32_t column = 1; column <= Dravik_SpreadsheetMaxColumn; ++column)
        selector->AddElement(Dravik_SpreadsheetColumnSelectorText(column));
    return selector;
}

void Dravik_SelectSpreadsheetColumn(KVF_ParameterizedStringListDropdownGlyph<KV_String> *selector,
                                    int32_t column) {
    // Clamping keeps the index within the list: a stored 0 selects index 0, column A, and a number
    // beyond the last column selects the last entry. Only the control changes here; the field
    // keeps its number until SaveControls runs.
    selector->SetValueByIndex(std::clamp(column, 1, Dravik_SpreadsheetMaxColumn) - 1);
}

KV_String Dravik_SpreadsheetColumnSelectorText(int32_t column) {
    const int32_t i = column - 1;
    KV_String letters;
    if (i < 26) {
        letters += static_cast<char>('A' + i);
    } else {
        // The single letters use up the first 26 values, hence the - 1. Column 28 gives i = 27, so
        // 27 / 26 - 1 = 0 is A and 27 % 26 = 1 is B, making AB. Column 702 gives ZZ, the last one
        // two letters can express.
        letters += static_cast<char>('A' + i / 26 - 1);
        letters += static_cast<char>('A' + i % 26);
    }
    return KV_Format("{$1}        (i.e., column {$2})", letters, column);
}

Dravik_SpreadsheetColumnsPage::Dravik_SpreadsheetColumnsPage(Dravik_Chunk &options,
                                                             std::vector<ColumnType> columns,
                                                             const LinkedObjectsType &linkedObjects)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Columns", nullptr), Options(options),
      Columns(std::move(columns)), LinkedObjects(linkedObjects) {}

void Dravik_SpreadsheetColumnsPage::AddClientControls(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    Controls.clear();
    for (const ColumnType &c : Columns) {
        Controls.push_back(Dravik_CreateSpreadsheetColumnSelector());
        column->AddToBottom(new KVF_InlineStoredTextClientLabelGlyph(c.Label, Controls.back()));
    }
    // Kept out of Controls so that the index pairing of Controls with Columns holds.
    LinkedColumnControl = Dravik_CreateSpreadsheetColumnSelector();
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(
        new KVF_InlineStoredTextClientLabelGlyph(LinkedObjects.Column.Label, LinkedColumnControl));
    LinkedCheckBox = new KVF_CheckBoxContainerGlyph(LinkedObjects.CheckBoxText, row);
    column->AddToBottom(LinkedCheckBox);
}

void Dravik_SpreadsheetColumnsPage::LoadControls() const {
    for (size_t i = 0; i < Columns.size() && i < Controls.size(); ++i)
        Dravik_SelectSpreadsheetColumn(Controls[i], *Columns[i].Field);
    Dravik_SelectSpreadsheetColumn(LinkedColumnControl, *LinkedObjects.Column.Field);
    LinkedCheckBox->SetValue(*LinkedObjects.Import, 0);
}

void Dravik_SpreadsheetColumnsPage::SaveControls() {
    Options.NoteUpdate();
    // The dropdown's index is 0-based and the field 1-based: the first entry, index 0, is stored
    // as column 1.
    for (size_t i = 0; i < Columns.size() && i < Controls.size(); ++i)
        *Columns[i].Field = static_cast<int32_t>(Controls[i]->GetValueByIndex()) + 1;
    *LinkedObjects.Column.Field = static_cast<int32_t>(LinkedColumnControl->GetValueByIndex()) + 1;
    *LinkedObjects.Import = LinkedCheckBox->GetValue(0);
}

void Dravik_SpreadsheetColumnsPage::SaveData() {
    Saved.clear();
    for (const ColumnType &c : Columns)
        Saved.push_back(*c.Field);
    // The linked column and its check box value are not part of Columns, so they need their own
    // snapshot members.
    SavedLinkedColumn = *LinkedObjects.Column.Field;
    SavedImport = *LinkedObjects.Import;
}

// SaveData must have run before. The loop skips an empty snapshot, but the two linked fields are
// written in any case, with 0 and false if nothing was saved.
void Dravik_SpreadsheetColumnsPage::RestoreData() {
    Options.NoteUpdate();
    for (size_t i = 0; i < Columns.size() && i < Saved.size(); ++i)
        *Columns[i].Field = Saved[i];
    *LinkedObjects.Column.Field = SavedLinkedColumn;
    *LinkedObjects.Import = SavedImport;
}
