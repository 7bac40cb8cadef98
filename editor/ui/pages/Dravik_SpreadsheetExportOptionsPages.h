#pragma once
// The pages that every spreadsheet export's options dialog shares: "File" (the default file or
// one the user names) and "Filtering" (which objects are written). Each page edits fields of the
// export's options chunk through references, notes the update on the chunk before each store,
// and keeps a snapshot taken when the dialog opens, so that Cancel puts the fields back.

#include "Dravik_FilteringOptions.h"
#include "Dravik_SpreadsheetCommand.h"

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_FileName.h"
#include "KV_StringStream.h"
#include "KV_UID.h"

#include "KVF_StringListDropdownGlyph.h"

#include <cstdint>
#include <functional>
#include <vector>

class Dravik_Chunk;
class Dravik_FilteringOptionsEditingGlyph;
class KVF_CheckBoxContainerGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FileNameInputGlyph;

class Dravik_SpreadsheetFilePage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    struct TextsType {
        KV_String DefaultFileChoice;
        KV_String ManualFileChoice;
        KV_String Explanation;
    };

    Dravik_SpreadsheetFilePage(Dravik_Chunk &options, int32_t &method, KV_FileName &manualFileName,
                               std::function<KV_FileName()> defaultFileName, const TextsType &texts);

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;

private:
    Dravik_Chunk &Options;
    int32_t &Method;
    KV_FileName &ManualFileName;
    std::function<KV_FileName()> DefaultFileName;
    TextsType Texts;
    KVF_ExclusiveAlternativeControlGroupGlyph *Choices = nullptr;
    KVF_FileNameInputGlyph *FileInput = nullptr;
    int32_t SavedMethod = 0;
    KV_FileName SavedManualFileName;
};

class Dravik_SpreadsheetFilteringPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    Dravik_SpreadsheetFilteringPage(Dravik_Chunk &options, Dravik_FilteringOptions &filtering,
                                    const KV_UID &chunkTypeId, const KV_String &verb,
                                    const KV_String &objectName);

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;

private:
    Dravik_Chunk &Options;
    Dravik_FilteringOptions &Filtering;
    KV_UID ChunkTypeId;
    KV_String Verb;
    KV_String ObjectName;
    Dravik_FilteringOptionsEditingGlyph *Editor = nullptr;
    Dravik_FilteringOptions Saved;
};

// The "Missing Data" page of an import: one question per action field, each answered by a
// dropdown whose entry index is the stored action value.
class Dravik_SpreadsheetMissingDataPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    struct ActionType {
        KV_String Label;
        std::vector<KV_String> Entries;
        int32_t *Field;
    };

    Dravik_SpreadsheetMissingDataPage(Dravik_Chunk &options, std::vector<ActionType> actions);

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;

private:
    Dravik_Chunk &Options;
    std::vector<ActionType> Actions;
    std::vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> Controls;
    std::vector<int32_t> Saved;
};

// The text of the column selector's entry for a 1-based column: its letters, then the number.
KV_String Dravik_SpreadsheetColumnSelectorText(int32_t column);
// A new column selector of the import dialogs: one entry per column, A to ZZ.
KVF_ParameterizedStringListDropdownGlyph<KV_String> *Dravik_CreateSpreadsheetColumnSelector();
// Shows the column, taken within 1 to the last column, in the selector.
void Dravik_SelectSpreadsheetColumn(KVF_ParameterizedStringListDropdownGlyph<KV_String> *selector,
                                    int32_t column);

// The "Columns" page of an import: a column selector for each value read from the rows, then the
// column of the objects the profiles name, in a row behind the check box that asks for those
// objects to be imported as well. A column is stored 1-based.
class Dravik_SpreadsheetColumnsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    struct ColumnType {
        KV_String Label;
        int32_t *Field;
    };
    struct LinkedObjectsType {
        KV_String CheckBoxText;
        bool *Import;
        ColumnType Column;
    };

    Dravik_SpreadsheetColumnsPage(Dravik_Chunk &options, std::vector<ColumnType> columns,
                                  const LinkedObjectsType &linkedObjects);

    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void SaveData() override;
    void RestoreData() override;

private:
    Dravik_Chunk &Options;
    std::vector<ColumnType> Columns;
    LinkedObjectsType LinkedObjects;
    std::vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> Controls;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *LinkedColumnControl = nullptr;
    KVF_CheckBoxContainerGlyph *LinkedCheckBox = nullptr;
    std::vector<int32_t> Saved;
    int32_t SavedLinkedColumn = 0;
    bool SavedImport = false;
};
