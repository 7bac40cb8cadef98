#pragma once
// Map display schemes as documents of a document-view program: scheme files ("MapFormattingScheme")
// open, are edited rule by rule and are saved through the document manager. A document holds a
// handle on the loaded scheme of its file, shared with every digital line graph layer that draws
// by the same file, so those layers see an edit as soon as the editor closes, before it is saved.
// The view offers three buttons, each opening a grid editor of the point, line or area rules.

#include "KVF_PLUGIN_DocumentFilters.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_PLUGIN_DocumentViewType.h"
#include "KVF_ValidatedTextEditGlyph.h"
#include "KVGIS_MapDisplayScheme.h"

class KVF_DialogBox;
class KVF_SimpleGridGlyph;
class KVF_StandardTextButtonGlyph;

class MapDisplaySchemeDocumentType : public KVF_PLUGIN_DocumentType {
public:
    KV_String GetName() const override { return "Map Formatting Scheme"; }
    KV_String GetShortDescription() const override { return "Map Formatting Scheme"; }
    KV_String GetLongDescription() const override { return "Map Formatting Scheme"; }
    KVF_PLUGIN_DocumentInstance *CreateNew() override;
    void Init_AddViewTypes() override;
    void Init_AddWriteFilters() override;
    void Init_AddReadFilters() override;
};

class MapDisplaySchemeDocumentInstance : public KVF_PLUGIN_DocumentInstance {
public:
    explicit MapDisplaySchemeDocumentInstance(KVF_PLUGIN_DocumentType *documentType);
    // New and Load take the loaded scheme of the name (read from the file when it exists);
    // Rename keeps the scheme in memory under the new name.
    void SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) override;

    const KVGIS_MapDisplayScheme &AccessMapDisplayScheme_ReadOnly() const;
    KVGIS_MapDisplayScheme &AccessMapDisplayScheme_ReadWrite_Begin();
    void AccessMapDisplayScheme_ReadWrite_End();
    KVGIS_MapDisplaySchemeHandle &AccessMapDisplaySchemeHandle() { return SchemeHandle; }
    const KVGIS_MapDisplaySchemeHandle &AccessMapDisplaySchemeHandle() const { return SchemeHandle; }

private:
    void DataChangedCallback();

    KVGIS_MapDisplaySchemeHandle SchemeHandle;
};

class MapDisplaySchemeDocumentViewType : public KVF_PLUGIN_DocumentViewType {
public:
    KVF_PLUGIN_DocumentViewGlyph *CreateNew() override;
};

class MapDisplaySchemeDocumentViewGlyph : public KVF_PLUGIN_DocumentViewGlyph {
public:
    enum RuleSetType : int32_t {
        RuleSet_Point = 0,
        RuleSet_Line = 1,
        RuleSet_Area = 2,
    };

    using KVF_PLUGIN_DocumentViewGlyph::KVF_PLUGIN_DocumentViewGlyph;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    KVF_Glyph *Init_CreateClient() override;

    // Edits a copy of the scheme's rules of that kind in a modal grid dialog; the document's
    // scheme is replaced only when the copy differs from it.
    void EditRuleSet(RuleSetType ruleSet);
    MapDisplaySchemeDocumentInstance *GetMapDisplaySchemeDocumentInstance() const;

    KVF_StandardTextButtonGlyph *GetButton(RuleSetType ruleSet) const;

private:
    KVF_StandardTextButtonGlyph *PointRulesButton = nullptr;
    KVF_StandardTextButtonGlyph *LineRulesButton = nullptr;
    KVF_StandardTextButtonGlyph *AreaRulesButton = nullptr;
};

class MapDisplaySchemeDocumentWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    // The scheme's own writer saves beside the file and renames, so a failed save keeps the old one.
    void WriteToFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance) override;
};

class MapDisplaySchemeDocumentReadFilter : public KVF_PLUGIN_DocumentReadFilter {
public:
    using KVF_PLUGIN_DocumentReadFilter::KVF_PLUGIN_DocumentReadFilter;
    KV_ReadOnlyIterator<InformationType> GetInformation() const override;
    bool FileHasThisFormat(const KV_FileName &fileName) override;
    // The scheme is loaded when the document gets its name.
    void ReadFile(const KV_FileName &, KVF_PLUGIN_DocumentInstance *) override {}
};

// The attribute-code cells' check: a condition the scheme cannot read is an error.
void ValidatorCallback(const KV_String &text, KVF_ParseResultType &result);
// The rule editor's grid: its four button texts, no row headers.
void InitRulesGrid(KVF_SimpleGridGlyph *grid);
// True when the dialog ends with OK, false on cancel.
bool RunDialogBox(KVF_DialogBox &dialog);
