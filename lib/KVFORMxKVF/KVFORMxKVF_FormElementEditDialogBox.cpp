#include "KVFORMxKVF_FormElementEditDialogBox.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"

#include <memory>

namespace {

using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
using Alternatives = KVF_ExclusiveAlternativeControlGroupGlyph;
using D = KVFORM_FormElementDimension;
using E = KVFORM_FormElement;

// The size inputs show centimetres; cells keep millimetres.
constexpr double MillimetresPerCentimetre = 10;

// The label above, the control below it and indented, at the end of the page's column.
void AddStandardControl(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label) {
    column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
        control, label, KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
}

// The entry index is the modifier's value.
void AddSizeModifierElements(Dropdown *dropdown) {
    dropdown->AddElement(D::SizeModifierToSizeModifierName(D::Exactly));
    dropdown->AddElement(D::SizeModifierToSizeModifierName(D::AtLeast));
}

Dropdown *NewDropdown(std::initializer_list<const char *> entries) {
    auto *dropdown = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (const char *entry : entries)
        dropdown->AddElement(entry);
    return dropdown;
}

// A plain label in a table cell: both colours left to the label's defaults.
void SetTableLabel(KVF_TableLayoutGlyph *table, int32_t row, int32_t column, const KV_String &text) {
    table->SetClient(row, column, text, KVF_Color(KVF_ColorMetric_Undefined),
                     KVF_Color(KVF_ColorMetric_Undefined));
}

// Labels right-aligned against their controls, rows centred.
KVF_TableLayoutGlyph *NewLabelledTable() {
    auto *table = new KVF_TableLayoutGlyph(2, 2, 0);
    KVF_TableLayoutGlyph::AccessDefaultFormatInfo().VerticalJustification =
        KVF_Rectangle::VerticalJustification_Center;
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(1).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    return table;
}

// The texts that tell the width's controls from the height's.
struct DimensionTexts {
    const char *Label;
    const char *Automatic;
    const char *AbsoluteUnit;
    const char *ContentRelative;
};
constexpr DimensionTexts WidthTexts{"Cell Width:", "Determine cell width automatically", " cm wide",
                                    "wide enough for contents"};
constexpr DimensionTexts HeightTexts{"Cell Height:", "Determine cell Height automatically", " cm high",
                                     "high enough for contents"};

KVF_RowGlyph *NewClientRow() {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space12).x);
    return row;
}

void AddDimensionControls(KVF_ColumnGlyph *column, FormElementOptionsDialogBoxPage_Size::DimensionControls &c,
                          const DimensionTexts &texts) {
    c.Method = new Alternatives;
    c.AbsoluteModifier = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    AddSizeModifierElements(c.AbsoluteModifier);
    c.AbsoluteSize = new KVF_FloatInputGlyph(1.0, 6, 0.1, 1000, 0);
    KVF_RowGlyph *absolute = NewClientRow();
    absolute->AddToEnd(c.AbsoluteModifier);
    absolute->AddToEnd(c.AbsoluteSize);
    absolute->AddToEnd(new KVF_InlineStoredLabelGlyph(texts.AbsoluteUnit));
    c.ContentRelativeModifier = new Dropdown(KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    AddSizeModifierElements(c.ContentRelativeModifier);
    KVF_RowGlyph *relative = NewClientRow();
    relative->AddToEnd(c.ContentRelativeModifier);
    relative->AddToEnd(new KVF_InlineStoredLabelGlyph(texts.ContentRelative));
    c.Method->AddToBottom(texts.Automatic, nullptr, Alternatives::ClientPlacement_Below);
    c.Method->AddToBottom("Cell should be...", absolute, Alternatives::ClientPlacement_Below);
    c.Method->AddToBottom("Cell should be...", relative, Alternatives::ClientPlacement_Below);
    c.Method->AddToBottom("As large as possible", nullptr, Alternatives::ClientPlacement_Below);
    AddStandardControl(column, c.Method, texts.Label);
}

void LoadDimension(const FormElementOptionsDialogBoxPage_Size::DimensionControls &c, const D &dimension) {
    c.Method->SetValue(dimension.Method);
    c.AbsoluteModifier->SetValueByIndex(dimension.AbsoluteSizeModifier);
    c.ContentRelativeModifier->SetValueByIndex(dimension.ContentRelativeSizeModifier);
    c.AbsoluteSize->SetValue(dimension.AbsoluteSize / MillimetresPerCentimetre);
}

// Every field is written whatever the method, so the settings of the other methods survive.
D SavedDimension(const FormElementOptionsDialogBoxPage_Size::DimensionControls &c) {
    D dimension;
    dimension.Method = static_cast<D::MethodType>(c.Method->GetValue());
    dimension.AbsoluteSizeModifier = static_cast<D::SizeModifierType>(c.AbsoluteModifier->GetValueByIndex());
    dimension.ContentRelativeSizeModifier =
        static_cast<D::SizeModifierType>(c.ContentRelativeModifier->GetValueByIndex());
    dimension.AbsoluteSize = c.AbsoluteSize->GetValue() * MillimetresPerCentimetre;
    return dimension;
}

} // namespace

// ---- the page base ----

FormElementOptionsDialogBoxPage_Abstract::FormElementOptionsDialogBoxPage_Abstract(
    const KV_String &pageName, KVFORM_FormElement *element, KVFORM_FormElement *savedElement,
    KVFORMxKVF_FormEditConfiguration &configuration)
    : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(pageName, nullptr), Element(element),
      SavedElement(savedElement), Configuration(configuration) {}

FormElementOptionsDialogBoxPage_Abstract::~FormElementOptionsDialogBoxPage_Abstract() = default;

// ---- Text ----

void FormElementOptionsDialogBoxPage_Content::AddClientControls(KVF_ColumnGlyph *column) {
    TextInput = new KVF_TextWithSymbolsInputGlyph(KV_String(), KVF_TextEditGlyph::LineMode_MultiLine);
    AddStandardControl(column, TextInput, "Cell Text:");
    // The symbols the form's user replaces, for the user to insert.
    TextInput->AddSymbolInfo(Configuration.SampleContentCompiler.GetSymbolInfoIterator());
}

void FormElementOptionsDialogBoxPage_Content::LoadControls() const {
    TextInput->SetValue(Element->Content);
}

void FormElementOptionsDialogBoxPage_Content::SaveControls() {
    Element->Content = TextInput->GetValue();
}

void FormElementOptionsDialogBoxPage_Content::CopyPageOptions(const KVFORM_FormElement &source,
                                                              KVFORM_FormElement &target) {
    target.Content = source.Content;
}

// ---- Size ----

void FormElementOptionsDialogBoxPage_Size::AddClientControls(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    AddDimensionControls(column, Width, WidthTexts);
    AddDimensionControls(column, Height, HeightTexts);
}

void FormElementOptionsDialogBoxPage_Size::LoadControls() const {
    LoadDimension(Width, Element->Width);
    LoadDimension(Height, Element->Height);
}

void FormElementOptionsDialogBoxPage_Size::SaveControls() {
    Element->Width = SavedDimension(Width);
    Element->Height = SavedDimension(Height);
}

void FormElementOptionsDialogBoxPage_Size::CopyPageOptions(const KVFORM_FormElement &source,
                                                           KVFORM_FormElement &target) {
    target.Width = source.Width;
    target.Height = source.Height;
}

// ---- Orientation ----

void FormElementOptionsDialogBoxPage_TileDirection::AddClientControls(KVF_ColumnGlyph *column) {
    Direction = new Alternatives;
    AddStandardControl(column, Direction, "Orientation of Cell:");
    Direction->AddToBottom("Horizontal", nullptr, Alternatives::ClientPlacement_Below);
    Direction->AddToBottom("Vertical", nullptr, Alternatives::ClientPlacement_Below);
}

void FormElementOptionsDialogBoxPage_TileDirection::LoadControls() const {
    Direction->SetValue(Element->TileDirection);
}

void FormElementOptionsDialogBoxPage_TileDirection::SaveControls() {
    Element->TileDirection = static_cast<E::TileDirectionType>(Direction->GetValue());
}

void FormElementOptionsDialogBoxPage_TileDirection::CopyPageOptions(const KVFORM_FormElement &source,
                                                                    KVFORM_FormElement &target) {
    target.TileDirection = source.TileDirection;
}

// ---- Style ----

void FormElementOptionsDialogBoxPage_Style::AddClientControls(KVF_ColumnGlyph *column) {
    KVF_TableLayoutGlyph *table = NewLabelledTable();
    column->AddToBottom(table);
    if (Element->ElementType != E::ContentElement) {
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
        column->AddToBottom(new KVF_StoredLabelGlyph("Note: The background color of a container cell will be "
                                                     "visible only if the cell has non-zero margins."));
        return;
    }
    FontInput = new KVF_FontInputGlyph(E().Font);
    HorizontalJustification = NewDropdown({"Left", "Center", "Right"});
    VerticalJustification = NewDropdown({"Top", "Center", "Bottom"});
    SetTableLabel(table, 2, 0, "Text Font:");
    table->SetClient(2, 1, FontInput);
    SetTableLabel(table, 3, 0, "Horizontal Justification:");
    table->SetClient(3, 1, HorizontalJustification);
    SetTableLabel(table, 4, 0, "Vertical Justification:");
    table->SetClient(4, 1, VerticalJustification);
}

void FormElementOptionsDialogBoxPage_Style::LoadControls() const {
    if (FontInput)
        FontInput->SetFont(Element->Font);
    if (HorizontalJustification)
        HorizontalJustification->SetValueByIndex(Element->HorizontalJustification);
    if (VerticalJustification)
        VerticalJustification->SetValueByIndex(Element->VerticalJustification);
}

void FormElementOptionsDialogBoxPage_Style::SaveControls() {
    if (FontInput)
        Element->Font = FontInput->GetFont();
    if (HorizontalJustification)
        Element->HorizontalJustification =
            static_cast<E::HorizontalJustificationType>(HorizontalJustification->GetValueByIndex());
    if (VerticalJustification)
        Element->VerticalJustification =
            static_cast<E::VerticalJustificationType>(VerticalJustification->GetValueByIndex());
}

void FormElementOptionsDialogBoxPage_Style::CopyPageOptions(const KVFORM_FormElement &source,
                                                            KVFORM_FormElement &target) {
    target.HorizontalJustification = source.HorizontalJustification;
    target.VerticalJustification = source.VerticalJustification;
    target.Font = source.Font;
    target.TextColor = source.TextColor;
    target.BackgroundColor = source.BackgroundColor;
}

// ---- the dialog ----

FormElementEditDialogBox::FormElementEditDialogBox(KVFORM_FormElement *element,
                                                   KVFORMxKVF_FormEditConfiguration &configuration)
    : KVF_PLUGIN_OptionsHierarchyDialogBox("Edit " + configuration.ItemName + " Cell"), Element(element),
      SavedElement(element->CloneTree()), Configuration(configuration) {
    SetUserConfigurationFolder(
        KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("KVFORMxKVF_FormElementEditDialogBox"));
    AddHelpTopic("KVFORM_EditingForms_id", 0);
    AddHelpTopic("KVFORM_EditDialogBox_CellPropertiesDialogBox_id", 0);
    const bool content = Element->ElementType == E::ContentElement;
    const bool organizer = Element->ElementType == E::OrganizerElement;
    auto add = [&](FormElementOptionsDialogBoxPage_Abstract *page, const char *helpTopic) {
        if (helpTopic)
            page->AddHelpTopic(helpTopic, 0);
        AddPage(page);
    };
    if (content)
        add(new FormElementOptionsDialogBoxPage_Content("Text", Element, SavedElement, Configuration),
            "KVFORM_EditDialogBox_CellPropertiesDialogBox_Text_id");
    add(new FormElementOptionsDialogBoxPage_Size("Size", Element, SavedElement, Configuration),
        "KVFORM_EditDialogBox_CellPropertiesDialogBox_Size_id");
    if (organizer)
        add(new FormElementOptionsDialogBoxPage_TileDirection("Orientation", Element, SavedElement,
                                                              Configuration),
            nullptr);
    add(new FormElementOptionsDialogBoxPage_Style("Style", Element, SavedElement, Configuration),
        "KVFORM_EditDialogBox_CellPropertiesDialogBox_Style_id");
}

FormElementEditDialogBox::~FormElementEditDialogBox() {
    delete SavedElement;
}

void KVFORMxKVF_DisplayFormElementEditDialogBox(KVFORM_FormElement *element,
                                                KVFORMxKVF_FormEditConfiguration &configuration) {
    // Destroyed on the way out, also while the user's cancel passes.
    const auto dialog = std::make_unique<FormElementEditDialogBox>(element, configuration);
    dialog->Run();
}
