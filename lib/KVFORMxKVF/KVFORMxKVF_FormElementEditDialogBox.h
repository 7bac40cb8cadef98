#pragma once
// The dialog in which the user sets the properties of one cell of a form: its text, its width and
// height rules, an organizer's tiling direction, colours, font and justification, margins and
// borders, each on a page of an options hierarchy dialog. The pages write straight into the cell
// of the caller's tree; each copies exactly the fields it edits into a backup when the dialog
// opens and back when the user cancels or undoes the page, so no page touches another's fields.

#include "KVFORM_Form.h"
#include "KVFORMxKVF_FormEditConfiguration.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KV_String.h"

class KVF_ColorInputGlyph;
class KVF_ColumnGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatInputGlyph;
class KVF_FontInputGlyph;
class KVF_Glyph;
class KVF_TextWithSymbolsInputGlyph;
class KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

// Runs the dialog for the cell. On OK the cell holds the user's edits; on Cancel every page has
// restored its fields and KV_CancelCurrentOperationException leaves this function.
void KVFORMxKVF_DisplayFormElementEditDialogBox(KVFORM_FormElement *element,
                                                KVFORMxKVF_FormEditConfiguration &configuration);

// What every page of the dialog shares: the cell, its backup and the configuration.
class FormElementOptionsDialogBoxPage_Abstract : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    FormElementOptionsDialogBoxPage_Abstract(const KV_String &pageName, KVFORM_FormElement *element,
                                             KVFORM_FormElement *savedElement,
                                             KVFORMxKVF_FormEditConfiguration &configuration);
    ~FormElementOptionsDialogBoxPage_Abstract() override;

    void SaveData() override { CopyPageOptions(*Element, *SavedElement); }
    void RestoreData() override { CopyPageOptions(*SavedElement, *Element); }
    // Copies exactly the fields the page edits.
    virtual void CopyPageOptions(const KVFORM_FormElement &, KVFORM_FormElement &) {}

protected:
    KVFORM_FormElement *Element;
    KVFORM_FormElement *SavedElement;
    KVFORMxKVF_FormEditConfiguration &Configuration;
};

class FormElementOptionsDialogBoxPage_Content : public FormElementOptionsDialogBoxPage_Abstract {
public:
    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    KVF_TextWithSymbolsInputGlyph *TextInput = nullptr;
};

class FormElementOptionsDialogBoxPage_Size : public FormElementOptionsDialogBoxPage_Abstract {
public:
    // The controls of one dimension.
    struct DimensionControls {
        KVF_ExclusiveAlternativeControlGroupGlyph *Method = nullptr;
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *AbsoluteModifier = nullptr;
        KVF_FloatInputGlyph *AbsoluteSize = nullptr; // centimetres
        KVF_ParameterizedStringListDropdownGlyph<KV_String> *ContentRelativeModifier = nullptr;
    };

    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    DimensionControls Width, Height;
};

class FormElementOptionsDialogBoxPage_TileDirection : public FormElementOptionsDialogBoxPage_Abstract {
public:
    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *Direction = nullptr;
};

// For an organizer only the background colour exists: it shows no text.
class FormElementOptionsDialogBoxPage_Style : public FormElementOptionsDialogBoxPage_Abstract {
public:
    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    KVF_ColorInputGlyph *BackgroundColorInput = nullptr;
    KVF_ColorInputGlyph *TextColorInput = nullptr;
    KVF_FontInputGlyph *FontInput = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *HorizontalJustification = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *VerticalJustification = nullptr;
};

// The ways of entering four sides: one value for all, one for the horizontal pair (left and
// right) and one for the vertical pair (top and bottom), or each side on its own.
template <class Control> struct FormElementSideControls {
    Control *All = nullptr;
    Control *Horizontal = nullptr;
    Control *Vertical = nullptr;
    Control *Left = nullptr;
    Control *Right = nullptr;
    Control *Top = nullptr;
    Control *Bottom = nullptr;
};

// Margins in a unit the user chooses and the program remembers for each input.
class FormElementOptionsDialogBoxPage_Margins : public FormElementOptionsDialogBoxPage_Abstract {
public:
    enum ChoiceType : int32_t { Choice_All = 0, Choice_HorizontalAndVertical = 1, Choice_EachSide = 2 };

    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *Choice = nullptr;
    FormElementSideControls<KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph> Inputs;
};

class FormElementOptionsDialogBoxPage_Borders : public FormElementOptionsDialogBoxPage_Abstract {
public:
    enum ChoiceType : int32_t {
        Choice_NoBorder = 0,
        Choice_All = 1,
        Choice_HorizontalAndVertical = 2,
        Choice_EachSide = 3
    };

    using FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract;
    void AddClientControls(KVF_ColumnGlyph *column) override;
    void LoadControls() const override;
    void SaveControls() override;
    void CopyPageOptions(const KVFORM_FormElement &source, KVFORM_FormElement &target) override;

    KVF_ExclusiveAlternativeControlGroupGlyph *Choice = nullptr;
    FormElementSideControls<KVF_FloatInputGlyph> Thicknesses;
    FormElementSideControls<KVF_ColorInputGlyph> Colors;
};

class FormElementEditDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    FormElementEditDialogBox(KVFORM_FormElement *element, KVFORMxKVF_FormEditConfiguration &configuration);
    ~FormElementEditDialogBox() override;
    bool Cust_ShowApplyButton() const override { return false; }

private:
    KVFORM_FormElement *Element;
    KVFORM_FormElement *SavedElement;
    KVFORMxKVF_FormEditConfiguration &Configuration;
};
