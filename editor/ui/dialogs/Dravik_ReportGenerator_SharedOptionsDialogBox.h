#pragma once
// The options dialog that the table, map and operations summary sections of a report share, and
// its pages. Each page edits one value of the section in place and keeps a copy from when it was
// made: Cancel and "Undo Page" write the copy back.

#include "Dravik_FilteringOptions.h"
#include "Dravik_ReportUserInterface.h"
#include "Dravik_SortingOptions.h"

#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVGIS_MapScale.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "KV_Vector.h"

class Dravik_ChunkType;
class Dravik_FilteringOptionsEditingGlyph;
class Dravik_SortingOptionsEditingGlyph;
class KVF_SimpleGridGlyph;
class KVF_StandardGridColumn_Boolean;
class KVF_CheckBoxGlyph;
class KVF_TextEditGlyph;
class KVF_TextWithSymbolsInputGlyph;

class SharedOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    // Its layout and page list are remembered for all section types together.
    explicit SharedOptionsDialogBox(const KV_String &title);
    bool Cust_ShowApplyButton() const override { return false; }
};

class SharedOptionsDialogBoxPage_SectionName : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    explicit SharedOptionsDialogBoxPage_SectionName(KV_String &name);
    ~SharedOptionsDialogBoxPage_SectionName() override;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void RestoreData() override;

private:
    KV_String &Name;
    const KV_String Copy;
    KVF_TextEditGlyph *Control_Name = nullptr;
};

// The fields as a list of symbol descriptions with a "Display" box each; the ticked ones, top to
// bottom, are the fields in order.
class SharedOptionsDialogBoxPage_Fields : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    SharedOptionsDialogBoxPage_Fields(KV_Vector<KV_String> &fields, const KV_UID &chunkTypeId);
    ~SharedOptionsDialogBoxPage_Fields() override;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void RestoreData() override;

    KVF_SimpleGridGlyph *GetGrid() const { return Grid; }
    const KVF_StandardGridColumn_Boolean &GetDisplayColumn() const { return *DisplayColumn; }

private:
    KV_Vector<KV_String> &Fields;
    const KV_Vector<KV_String> Copy;
    KV_UID ChunkTypeId;
    KVF_StandardGridColumn_Boolean *DisplayColumn;
    KV_Map<KV_String, KV_String> DescriptionBySymbol;
    KV_Map<KV_String, KV_String> SymbolByDescription;
    KVF_SimpleGridGlyph *Grid = nullptr;
};

class SharedOptionsDialogBoxPage_SortingOptions : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    SharedOptionsDialogBoxPage_SortingOptions(Dravik_SortingOptions &options, const KV_UID &chunkTypeId);
    ~SharedOptionsDialogBoxPage_SortingOptions() override;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void RestoreData() override;

private:
    Dravik_SortingOptions &Options;
    const Dravik_SortingOptions Copy;
    KV_UID ChunkTypeId;
    Dravik_SortingOptionsEditingGlyph *Editor = nullptr;
};

class SharedOptionsDialogBoxPage_FilteringOptions : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    SharedOptionsDialogBoxPage_FilteringOptions(Dravik_FilteringOptions &options, const KV_UID &chunkTypeId);
    ~SharedOptionsDialogBoxPage_FilteringOptions() override;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void RestoreData() override;

private:
    Dravik_FilteringOptions &Options;
    const Dravik_FilteringOptions Copy;
    KV_UID ChunkTypeId;
    Dravik_FilteringOptionsEditingGlyph *Editor = nullptr;
};

// The map titles, whose symbol pickers offer the type's object symbols (when a type is given)
// and then the case's, and whether the scale bar and the north arrow are shown.
class SharedOptionsDialogBoxPage_MapOptions : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    // The type may be null: the titles then offer the case's symbols alone.
    SharedOptionsDialogBoxPage_MapOptions(Dravik_ReportMapFields &fields, const Dravik_ChunkType *type);
    ~SharedOptionsDialogBoxPage_MapOptions() override;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void RestoreData() override;

private:
    Dravik_ReportMapFields &Fields;
    const Dravik_ReportMapFields Copy;
    const Dravik_ChunkType *Type;
    KVF_TextWithSymbolsInputGlyph *Control_PrimaryTitle = nullptr;
    KVF_TextWithSymbolsInputGlyph *Control_SecondaryTitle = nullptr;
    KVF_CheckBoxGlyph *Control_ShowMapScale = nullptr;
    KVF_CheckBoxGlyph *Control_ShowNorthArrow = nullptr;
};
