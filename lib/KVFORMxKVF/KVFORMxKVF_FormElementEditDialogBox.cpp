#include "KVFORMxKVF_FormElementEditDialogBox.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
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
#include "KVPU_PhysicalUnits.h"
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"
#include "KV_Assert.h"

#include <memory>

namespace {

const char *const SourceFile = "KVFORMxKVF_FormElementEditDialogBox";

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
    BackgroundColorInput = new KVF_ColorInputGlyph(KVR_Black);
    SetTableLabel(table, 0, 0, "Background Color:");
    table->SetClient(0, 1, BackgroundColorInput);
    if (Element->ElementType != E::ContentElement) {
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));
        column->AddToBottom(new KVF_StoredLabelGlyph("Note: The background color of a container cell will be "
                                                     "visible only if the cell has non-zero margins."));
        return;
    }
    TextColorInput = new KVF_ColorInputGlyph(KVR_Black);
    SetTableLabel(table, 1, 0, "Text Color:");
    table->SetClient(1, 1, TextColorInput);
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
    BackgroundColorInput->SetColor(Element->BackgroundColor);
    if (TextColorInput)
        TextColorInput->SetColor(Element->TextColor);
    if (FontInput)
        FontInput->SetFont(Element->Font);
    if (HorizontalJustification)
        HorizontalJustification->SetValueByIndex(Element->HorizontalJustification);
    if (VerticalJustification)
        VerticalJustification->SetValueByIndex(Element->VerticalJustification);
}

void FormElementOptionsDialogBoxPage_Style::SaveControls() {
    Element->BackgroundColor = BackgroundColorInput->GetColor();
    if (TextColorInput)
        Element->TextColor = TextColorInput->GetColor();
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

// ---- four sides ----

namespace {

// The user-interface element size units: lengths of what the user lays out, in millimetres.
const KVPU_PhysicalUnitsCategory &KVFORMxKVF_GetUserInterfaceElementSizePhysicalUnitsCategory() {
    static KVPU_PhysicalUnitsCategory category;
    if (category.GetCategoryName().IsEmpty()) {
        category.SetCategoryName("User Interface Element Size");
        category.SetBaseUnitsName("mm");
        category.AddStandardUnit("cm", 10, 0, KV_String());
        category.AddStandardUnit("mm", 1, 0, KV_String());
        category.AddStandardUnit("inches", 25.4, 0, KV_String());
    }
    return category;
}

// The four sides of one property of a cell.
template <class T> struct Sides {
    T Left, Right, Top, Bottom;
    bool AllEqual() const { return Left == Right && Left == Top && Left == Bottom; }
    bool PairsEqual() const { return Left == Right && Top == Bottom; }
};

Sides<double> MarginsOf(const E &e) {
    return {e.LeftMargin, e.RightMargin, e.TopMargin, e.BottomMargin};
}
void SetMargins(E &e, const Sides<double> &s) {
    e.LeftMargin = s.Left, e.RightMargin = s.Right, e.TopMargin = s.Top, e.BottomMargin = s.Bottom;
}
Sides<double> ThicknessesOf(const E &e) {
    return {e.LeftBorderThickness, e.RightBorderThickness, e.TopBorderThickness, e.BottomBorderThickness};
}
void SetThicknesses(E &e, const Sides<double> &s) {
    e.LeftBorderThickness = s.Left, e.RightBorderThickness = s.Right, e.TopBorderThickness = s.Top,
    e.BottomBorderThickness = s.Bottom;
}
Sides<KVR_Color> BorderColorsOf(const E &e) {
    return {e.LeftBorderColor, e.RightBorderColor, e.TopBorderColor, e.BottomBorderColor};
}
void SetBorderColors(E &e, const Sides<KVR_Color> &s) {
    e.LeftBorderColor = s.Left, e.RightBorderColor = s.Right, e.TopBorderColor = s.Top,
    e.BottomBorderColor = s.Bottom;
}

// The four sides as the choice of entry says: one value, two pairs or four sides.
template <class T> Sides<T> FromAll(T all) {
    return {all, all, all, all};
}
template <class T> Sides<T> FromPairs(T horizontal, T vertical) {
    return {horizontal, horizontal, vertical, vertical};
}

// One row of a border table: label, "Color:", colour, "Thickness:", thickness, "mm".
KVF_TableLayoutGlyph *CreateBorderKVF_TableLayoutGlyph(int32_t rows) {
    auto *table = new KVF_TableLayoutGlyph(rows, 6, 0);
    KVF_TableLayoutGlyph::AccessDefaultFormatInfo().VerticalJustification =
        KVF_Rectangle::VerticalJustification_Center;
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    // Each label directly against its input, "mm" directly after the thickness.
    table->AccessColumnFormatInfo(1).RightMargin = 0;
    table->AccessColumnFormatInfo(3).RightMargin = 0;
    table->AccessColumnFormatInfo(5).LeftMargin = 0;
    for (int32_t row = 0; row < rows; ++row) {
        SetTableLabel(table, row, 1, "Color:");
        SetTableLabel(table, row, 3, "Thickness:");
        SetTableLabel(table, row, 5, "mm");
    }
    return table;
}

void SetBorderRow(KVF_TableLayoutGlyph *table, int32_t row, const KV_String &label,
                  KVF_ColorInputGlyph *color, KVF_FloatInputGlyph *thickness) {
    SetTableLabel(table, row, 0, label);
    table->SetClient(row, 2, color);
    table->SetClient(row, 4, thickness);
}

} // namespace

// ---- Margins ----

void FormElementOptionsDialogBoxPage_Margins::AddClientControls(KVF_ColumnGlyph *column) {
    const KVPU_PhysicalUnitsCategory &units = KVFORMxKVF_GetUserInterfaceElementSizePhysicalUnitsCategory();
    auto input = [&](const char *key) {
        return new KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph(units, key, 0, 0, 1000, 6);
    };
    Inputs.All = input("KVFORMxKVF_AllCellMargins");
    Inputs.Horizontal = input("KVFORMxKVF_HorizontalCellMargins");
    Inputs.Vertical = input("KVFORMxKVF_VerticalCellMargins");
    Inputs.Left = input("KVFORMxKVF_LeftCellMargin");
    Inputs.Right = input("KVFORMxKVF_RightCellMargin");
    Inputs.Top = input("KVFORMxKVF_TopCellMargin");
    Inputs.Bottom = input("KVFORMxKVF_BottomCellMargin");
    KVF_TableLayoutGlyph *pairs = NewLabelledTable();
    SetTableLabel(pairs, 0, 0, "Horizontal Margins:");
    pairs->SetClient(0, 1, Inputs.Horizontal);
    SetTableLabel(pairs, 1, 0, "Vertical Margins:");
    pairs->SetClient(1, 1, Inputs.Vertical);
    KVF_TableLayoutGlyph *each = NewLabelledTable();
    const std::pair<const char *, KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph *> sides[] = {
        {"Left Margin:", Inputs.Left},
        {"Right Margin:", Inputs.Right},
        {"Top Margin:", Inputs.Top},
        {"Bottom Margin:", Inputs.Bottom}};
    for (int32_t row = 0; row < 4; ++row) {
        SetTableLabel(each, row, 0, sides[row].first);
        each->SetClient(row, 1, sides[row].second);
    }
    Choice = new Alternatives;
    Choice->AddToBottom("Set all cell margins:", Inputs.All, Alternatives::ClientPlacement_Below);
    Choice->AddToBottom("Set horizontal and vertical cell margins individually:", pairs,
                        Alternatives::ClientPlacement_Below);
    Choice->AddToBottom("Set each cell margin individually:", each, Alternatives::ClientPlacement_Below);
    column->AddToBottom(Choice);
}

void FormElementOptionsDialogBoxPage_Margins::LoadControls() const {
    const Sides<double> m = MarginsOf(*Element);
    // The simplest way that represents the cell exactly.
    Choice->SetValue(m.AllEqual()     ? Choice_All
                     : m.PairsEqual() ? Choice_HorizontalAndVertical
                                      : Choice_EachSide);
    Inputs.All->SetValue(m.Left);
    Inputs.Horizontal->SetValue(m.Left);
    Inputs.Vertical->SetValue(m.Top);
    Inputs.Left->SetValue(m.Left);
    Inputs.Right->SetValue(m.Right);
    Inputs.Top->SetValue(m.Top);
    Inputs.Bottom->SetValue(m.Bottom);
}

void FormElementOptionsDialogBoxPage_Margins::SaveControls() {
    switch (Choice->GetValue()) {
    case Choice_All:
        SetMargins(*Element, FromAll(Inputs.All->GetValue()));
        return;
    case Choice_HorizontalAndVertical:
        SetMargins(*Element, FromPairs(Inputs.Horizontal->GetValue(), Inputs.Vertical->GetValue()));
        return;
    case Choice_EachSide:
        SetMargins(*Element, {Inputs.Left->GetValue(), Inputs.Right->GetValue(), Inputs.Top->GetValue(),
                              Inputs.Bottom->GetValue()});
        return;
    }
    KV_AssertFailed("false", SourceFile);
    SetMargins(*Element, FromAll(0.0));
}

void FormElementOptionsDialogBoxPage_Margins::CopyPageOptions(const KVFORM_FormElement &source,
                                                              KVFORM_FormElement &target) {
    SetMargins(target, MarginsOf(source));
}

// ---- Borders ----

void FormElementOptionsDialogBoxPage_Borders::AddClientControls(KVF_ColumnGlyph *column) {
    for (KVF_FloatInputGlyph **t :
         {&Thicknesses.All, &Thicknesses.Horizontal, &Thicknesses.Vertical, &Thicknesses.Left,
          &Thicknesses.Right, &Thicknesses.Top, &Thicknesses.Bottom})
        *t = new KVF_FloatInputGlyph(0, 6, 0, 100, 0);
    for (KVF_ColorInputGlyph **c : {&Colors.All, &Colors.Horizontal, &Colors.Vertical, &Colors.Left,
                                    &Colors.Right, &Colors.Top, &Colors.Bottom})
        *c = new KVF_ColorInputGlyph(KVR_Black);
    KVF_TableLayoutGlyph *all = CreateBorderKVF_TableLayoutGlyph(1);
    SetBorderRow(all, 0, "All Borders:", Colors.All, Thicknesses.All);
    KVF_TableLayoutGlyph *pairs = CreateBorderKVF_TableLayoutGlyph(2);
    SetBorderRow(pairs, 0, "Horizontal Borders:", Colors.Horizontal, Thicknesses.Horizontal);
    SetBorderRow(pairs, 1, "Vertical Borders:", Colors.Vertical, Thicknesses.Vertical);
    KVF_TableLayoutGlyph *each = CreateBorderKVF_TableLayoutGlyph(4);
    SetBorderRow(each, 0, "Left Border:", Colors.Left, Thicknesses.Left);
    SetBorderRow(each, 1, "Right Border:", Colors.Right, Thicknesses.Right);
    SetBorderRow(each, 2, "Top Border:", Colors.Top, Thicknesses.Top);
    SetBorderRow(each, 3, "Bottom Border:", Colors.Bottom, Thicknesses.Bottom);
    Choice = new Alternatives;
    Choice->AddToBottom("Do not draw a border around this cell", nullptr,
                        Alternatives::ClientPlacement_Below);
    Choice->AddToBottom("Set all cell borders:", all, Alternatives::ClientPlacement_Below);
    Choice->AddToBottom("Set horizontal and vertical cell borders individually:", pairs,
                        Alternatives::ClientPlacement_Below);
    Choice->AddToBottom("Set each cell border individually:", each, Alternatives::ClientPlacement_Below);
    column->AddToBottom(Choice);
}

void FormElementOptionsDialogBoxPage_Borders::LoadControls() const {
    const Sides<double> t = ThicknessesOf(*Element);
    const Sides<KVR_Color> c = BorderColorsOf(*Element);
    // The simplest way that represents the cell exactly; no thickness means no border, whatever
    // the colours.
    if (t.Left == 0 && t.AllEqual())
        Choice->SetValue(Choice_NoBorder);
    else if (t.AllEqual() && c.AllEqual())
        Choice->SetValue(Choice_All);
    else if (t.PairsEqual() && c.PairsEqual())
        Choice->SetValue(Choice_HorizontalAndVertical);
    else
        Choice->SetValue(Choice_EachSide);
    auto show = [](KVF_FloatInputGlyph *thickness, KVF_ColorInputGlyph *color, double value,
                   KVR_Color colour) {
        thickness->SetValue(value);
        color->SetColor(colour);
    };
    show(Thicknesses.All, Colors.All, t.Left, c.Left);
    show(Thicknesses.Horizontal, Colors.Horizontal, t.Left, c.Left);
    show(Thicknesses.Vertical, Colors.Vertical, t.Top, c.Top);
    show(Thicknesses.Left, Colors.Left, t.Left, c.Left);
    show(Thicknesses.Right, Colors.Right, t.Right, c.Right);
    show(Thicknesses.Top, Colors.Top, t.Top, c.Top);
    show(Thicknesses.Bottom, Colors.Bottom, t.Bottom, c.Bottom);
}

void FormElementOptionsDialogBoxPage_Borders::SaveControls() {
    const Sides<KVR_Color> eachColor = {Colors.Left->GetColor(), Colors.Right->GetColor(),
                                        Colors.Top->GetColor(), Colors.Bottom->GetColor()};
    switch (Choice->GetValue()) {
    case Choice_NoBorder:
        // A cell without borders keeps the colours shown in the rows of each side.
        SetThicknesses(*Element, FromAll(0.0));
        SetBorderColors(*Element, eachColor);
        return;
    case Choice_All:
        SetThicknesses(*Element, FromAll(Thicknesses.All->GetValue()));
        SetBorderColors(*Element, FromAll(Colors.All->GetColor()));
        return;
    case Choice_HorizontalAndVertical:
        SetThicknesses(*Element,
                       FromPairs(Thicknesses.Horizontal->GetValue(), Thicknesses.Vertical->GetValue()));
        SetBorderColors(*Element, FromPairs(Colors.Horizontal->GetColor(), Colors.Vertical->GetColor()));
        return;
    case Choice_EachSide:
        SetThicknesses(*Element, {Thicknesses.Left->GetValue(), Thicknesses.Right->GetValue(),
                                  Thicknesses.Top->GetValue(), Thicknesses.Bottom->GetValue()});
        SetBorderColors(*Element, eachColor);
        return;
    }
    KV_AssertFailed("false", SourceFile);
    SetThicknesses(*Element, FromAll(0.0));
    SetBorderColors(*Element, FromAll(KVR_Black));
}

void FormElementOptionsDialogBoxPage_Borders::CopyPageOptions(const KVFORM_FormElement &source,
                                                              KVFORM_FormElement &target) {
    SetThicknesses(target, ThicknessesOf(source));
    SetBorderColors(target, BorderColorsOf(source));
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
    add(new FormElementOptionsDialogBoxPage_Margins("Margins", Element, SavedElement, Configuration),
        "KVFORM_EditDialogBox_CellPropertiesDialogBox_Margins_id");
    add(new FormElementOptionsDialogBoxPage_Borders("Borders", Element, SavedElement, Configuration),
        "KVFORM_EditDialogBox_CellPropertiesDialogBox_Borders_id");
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
