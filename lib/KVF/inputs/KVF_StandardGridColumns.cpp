/*
 * Builds the cells of a grid column and moves values in and out of them, with one column class per
 * kind of value. A column holds a default and display settings; CreateNewElementGlyph turns these
 * into a control, and GetValue and SetValue later receive that control back as a plain KVF_Glyph.
 * The value lives in the cell, so the accessors first recover the control's real class through
 * CellOf and fall back to a substitute value, or do nothing, when it does not match. Settings are
 * read while a cell is being made and so belong before the first cell; the file name column's
 * filter options are the exception, as its cells share them by pointer. The list and named
 * identifier columns also define their own CopyValue, because a plain copy of the value would not
 * suit them.
 */
#include "KVF_StandardGridColumns.h"

#include "KVF_ColorInputGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FontInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NamedUIDEditGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"
#include "KV_Assert.h"
#include "KV_SequenceNameGenerator.h"

namespace {
constexpr const char *SourceFile = "lib/KVF/KVF_StandardGridColumns";

// A column's cells are of its own control class; the code names that class in the assertion.
template <class Cell> Cell *CellOf(KVF_Glyph *glyph, const char *code) {
    // The cast also accepts classes derived from Cell, so a column may ask for a base class of the
    // control it creates. A null glyph gives null here as well and fails the assertion in the same
    // way.
    auto *cell = dynamic_cast<Cell *>(glyph);
    KV_AssertText(cell != nullptr, code, SourceFile);
    // The result can still be null if the assertion returns, so callers test it before use.
    return cell;
}
// Casts the const away only to share the lookup above; the result is const again, so GetValue
// cannot change the cell by accident.
template <class Cell> const Cell *CellOf(const KVF_Glyph *glyph, const char *code) {
    return CellOf<Cell>(const_cast<KVF_Glyph *>(glyph), code);
}

// The one-line text cells: the width in characters, stretched unless the option keeps it fixed.
void SetCellWidth(KVF_TextEditGlyph *edit, int32_t widthInCharacters, int32_t lines, uint32_t options) {
    using E = KVF_TextEditGlyph;
    // The two option bits are independent and select one of four behaviours. With neither set the
    // cell can stretch; FixedWidth alone gives HorizontallyFixed, Compressible alone gives
    // HorizontallyStretchableAndCompressible, and both together give HorizontallyCompressible,
    // which may shrink but not grow.
    const bool fixed = options & KVF_StandardGridColumn_FixedWidth;
    const bool compressible = options & KVF_StandardGridColumn_Compressible;
    const E::HorizontallyStretchableType horizontal =
        fixed ? (compressible ? E::HorizontallyCompressible : E::HorizontallyFixed)
              : (compressible ? E::HorizontallyStretchableAndCompressible : E::HorizontallyStretchable);
    // The height is passed as a number of lines and is stretchable whatever the options say, so
    // FixedWidth affects the horizontal direction only.
    edit->SetFixedSize(widthInCharacters, lines, horizontal, E::VerticallyStretchable);
}

// The font a new font cell holds until the column's default is set.
KVR_AbstractFont StandByFont() {
    // Needed only because the font input takes a font in its constructor; CreateNewElementGlyph
    // replaces it with the column's default before handing out the cell.
    return KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                            KVR_AbstractFont::ItalicStyle_Normal, 0);
}

// A drop-down that may hold no value: a one-of cell whose column has no default (or whose copied
// value it does not offer) shows nothing until the user picks, and opening or cancelling its list
// then keeps it so.
class OneOfCell : public KVF_ParameterizedStringListDropdownGlyph<KV_String> {
public:
    // The width follows the widest choice, which is why a change of the choices must also ask for
    // a new size.
    OneOfCell() : KVF_ParameterizedStringListDropdownGlyph<KV_String>(Width_WidestElement) {}
    ~OneOfCell() override = default;
    // The choices, leaving the value unchosen.
    void SetChoices(const KV_List<KV_String> &choices) {
        // The list is assigned directly to the base class's member, so the size has to be marked
        // as out of date by hand. Without this the cell could keep a width measured for its former
        // choices.
        SizeRecalculationNeeded = true;
        Elements = choices;
    }
    // Puts back the value saved in SavedValue. A value that is among the choices goes through the
    // normal SetValue; one that is not, such as the empty value of a cell where nothing was
    // picked, is handled separately so that the cell returns to showing no choice.
    void RestoreValue() override {
        if (IsMember(SavedValue)) {
            SetValue(SavedValue);
        } else {
            // Bypasses SetValue because the saved value is not one of the choices. With the
            // choices "A" and "B" and an empty saved value, IsMember is false, so Value becomes
            // empty again; the display must then be refreshed explicitly, or it could go on
            // showing the entry last looked at.
            Value = SavedValue;
            UpdatePermanentDisplay(Value);
        }
    }

protected:
    // Lets the base class show the current value in the open list only when the list contains it.
    // An unchosen cell has no entry to show, so the list opens without one.
    void ShowValueInOpenList() override {
        if (IsMember(Value))
            KVF_ParameterizedStringListDropdownGlyph<KV_String>::ShowValueInOpenList();
    }
};
using OneOfGlyph = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
} // namespace

// ---- label ----

void KVF_StandardGridColumn_LabelOptions::SetToDefaultValue() {
    // Gives a plain label in the dialog's own font and colours, with empty text. The margin is
    // horizontal only: its x comes from the Space2 size metric and its y is 0, so the label adds
    // no height of its own through the margin.
    Text = KV_String();
    Font = KVF_GetFontMetric(KVF_FontMetric_Label);
    BackgroundColor = KVF_ColorMetric_DialogBackground;
    TextColor = KVF_ColorMetric_DialogText;
    Margin = KVF_Point(KVF_GetSizeMetric(KVF_SizeMetric_Space2).x, 0);
    HorizontalJustification = KVF_Canvas::HJustify_Left;
    VerticalJustification = KVF_Canvas::VJustify_Center;
}

KVF_StandardGridColumn_Label::KVF_StandardGridColumn_Label(
    const KV_String &headerText, const KVF_StandardGridColumn_LabelOptions &defaultOptions)
    : KVF_StandardGridColumn<KVF_StandardGridColumn_LabelOptions>(headerText), Default(defaultOptions) {}

KVF_StandardGridColumn_Label::~KVF_StandardGridColumn_Label() = default;

// Applies the default through SetValue, so a new label and one changed later get their attributes
// by the same path. An attribute added to the options has to be handled in both SetValue and
// GetValue to survive a copy from cell to cell.
KVF_Glyph *KVF_StandardGridColumn_Label::CreateNewElementGlyph() const {
    auto *label = new KVF_StoredAttributeLabelGlyph(Default.Text, 0);
    SetValue(label, Default);
    return label;
}

// Reads back the seven attributes that SetValue writes, so the result can be given to another
// label cell to reproduce this one. A glyph of another class yields a default constructed options
// value.
KVF_StandardGridColumn_LabelOptions KVF_StandardGridColumn_Label::GetValue(const KVF_Glyph *glyph) const {
    KVF_StandardGridColumn_LabelOptions value;
    if (const auto *label = CellOf<KVF_StoredAttributeLabelGlyph>(glyph, "LG")) {
        value.Text = label->GetLabelText();
        value.Font = label->Cust_GetLabelFont();
        value.BackgroundColor = label->GetLabelBackgroundColor();
        value.TextColor = label->GetLabelTextColor();
        value.Margin = label->Cust_GetMargin();
        value.HorizontalJustification = label->Cust_GetHorizontalJustification();
        value.VerticalJustification = label->Cust_GetVerticalJustification();
    }
    return value;
}

// Replaces the whole appearance and not only the text. To change a single attribute, take the
// options from GetValue, alter that field and pass the result back here.
void KVF_StandardGridColumn_Label::SetValue(KVF_Glyph *glyph,
                                            const KVF_StandardGridColumn_LabelOptions &value) const {
    auto *label = CellOf<KVF_StoredAttributeLabelGlyph>(glyph, "LG");
    if (!label)
        return;
    label->SetLabelText(value.Text);
    label->SetLabelFont(value.Font);
    label->SetLabelBackgroundColor(value.BackgroundColor);
    label->SetLabelTextColor(value.TextColor);
    label->SetMargin(value.Margin);
    label->SetHorizontalJustification(value.HorizontalJustification);
    label->SetVerticalJustification(value.VerticalJustification);
}

// ---- text ----

KVF_StandardGridColumn_String::KVF_StandardGridColumn_String(const KV_String &headerText,
                                                             const KV_String &defaultText,
                                                             int32_t widthInCharacters, uint32_t options)
    : KVF_StandardGridColumn<KV_String>(headerText), Default(defaultText),
      WidthInCharacters(widthInCharacters), Options(options) {}

KVF_StandardGridColumn_String::~KVF_StandardGridColumn_String() = default;

// Accepts heights of one line or more. Zero or a negative number fails the assertion and leaves
// the previous height in force. The height is used when a cell is created, so this method does not
// resize cells that exist already.
void KVF_StandardGridColumn_String::SetHeightInLines(int32_t aHeightInLines) {
    KV_AssertText(0 < aHeightInLines, "0 < aHeightInLines", SourceFile);
    if (0 < aHeightInLines)
        HeightInLines = aHeightInLines;
}

KVF_Glyph *KVF_StandardGridColumn_String::CreateNewElementGlyph() const {
    // The height decides the mode: 1 gives a single-line edit, while a height of 3 gives a
    // multi-line edit that SetCellWidth then sizes to three lines.
    auto *edit = new KVF_TextEditGlyph(HeightInLines != 1 ? KVF_TextEditGlyph::LineMode_MultiLine
                                                          : KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetBorder(KVF_Canvas::Border_None);
    edit->SetText(Default);
    SetCellWidth(edit, WidthInCharacters, HeightInLines, Options);
    return edit;
}

// Returns the cell's current text, or an empty string for a glyph of another class. A caller
// cannot tell that case from a cell that is really empty.
KV_String KVF_StandardGridColumn_String::GetValue(const KVF_Glyph *glyph) const {
    const auto *edit = CellOf<KVF_TextEditGlyph>(glyph, "TEG");
    return edit ? edit->GetText() : KV_String();
}

void KVF_StandardGridColumn_String::SetValue(KVF_Glyph *glyph, const KV_String &value) const {
    if (auto *edit = CellOf<KVF_TextEditGlyph>(glyph, "TEG"))
        edit->SetText(value);
}

// ---- validated text ----

KVF_StandardGridColumn_ValidatedString::KVF_StandardGridColumn_ValidatedString(
    const KV_String &headerText, const KVF_ParseCallbackType &parse, const KV_String &defaultText,
    int32_t widthInCharacters, uint32_t options)
    : KVF_StandardGridColumn<KV_String>(headerText), Parse(parse), Default(defaultText),
      WidthInCharacters(widthInCharacters), Options(options) {}

KVF_StandardGridColumn_ValidatedString::~KVF_StandardGridColumn_ValidatedString() = default;

KVF_Glyph *KVF_StandardGridColumn_ValidatedString::CreateNewElementGlyph() const {
    auto *edit = new KVF_ValidatedTextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetBorder(KVF_Canvas::Border_None);
    // The callback is installed before the default text is set, so the edit already has its parser
    // when it receives its first text.
    edit->SetParseCallback(Parse);
    edit->SetText(Default);
    SetCellWidth(edit, WidthInCharacters, 1, Options);
    return edit;
}

// Returns the text as the edit holds it and does not run Parse on it here. A caller that needs a
// parsed or valid value must check the text itself.
KV_String KVF_StandardGridColumn_ValidatedString::GetValue(const KVF_Glyph *glyph) const {
    const auto *edit = CellOf<KVF_ValidatedTextEditGlyph>(glyph, "VTEG");
    return edit ? edit->GetText() : KV_String();
}

void KVF_StandardGridColumn_ValidatedString::SetValue(KVF_Glyph *glyph, const KV_String &value) const {
    if (auto *edit = CellOf<KVF_ValidatedTextEditGlyph>(glyph, "VTEG"))
        edit->SetText(value);
}

// ---- one of a list ----

KVF_StandardGridColumn_StringOneOf::KVF_StandardGridColumn_StringOneOf(const KV_String &headerText,
                                                                       const KV_String &defaultValue)
    : KVF_StandardGridColumn<KV_String>(headerText), Default(defaultValue) {}

KVF_StandardGridColumn_StringOneOf::~KVF_StandardGridColumn_StringOneOf() = default;

// Sets the choices for cells created later. A cell is handed its choices once, in
// CreateNewElementGlyph, and nothing here passes a later change on to it.
void KVF_StandardGridColumn_StringOneOf::SetElements(KV_ReadOnlyIterator<KV_String> elements) {
    Elements.SetElements(elements);
}

// Adds at the end without looking for duplicates, so adding the same text twice puts it in the
// list twice. IsElement can be asked first where that matters.
void KVF_StandardGridColumn_StringOneOf::AddElement(const KV_String &element) {
    Elements.AddToTail(element);
}

bool KVF_StandardGridColumn_StringOneOf::IsElement(const KV_String &element) const {
    return Elements.Contains(element);
}

void KVF_StandardGridColumn_StringOneOf::ClearElements() {
    Elements = KV_List<KV_String>();
}

KVF_Glyph *KVF_StandardGridColumn_StringOneOf::CreateNewElementGlyph() const {
    auto *cell = new OneOfCell;
    cell->SetBorder(KVF_Canvas::Border_None);
    cell->SetChoices(Elements);
    // An empty default means that the column has none, and the cell then starts with nothing
    // chosen. The default is not compared with Elements here, so it should be one of the choices
    // added before the cell is made.
    if (!Default.IsEmpty())
        cell->SetValue(Default);
    return cell;
}

// Copies the value only if the destination offers it. The destination cell itself is asked, not
// the column's Elements, because the column's list may have changed since the cell was made. If
// the source holds "Red" and the destination offers only "Green" and "Blue", the destination keeps
// what it had.
void KVF_StandardGridColumn_StringOneOf::CopyValue(KVF_Glyph *source, KVF_Glyph *destination) const {
    const KV_String value = GetValue(source);
    const auto *cell = CellOf<OneOfGlyph>(destination, "SSLDG");
    if (cell && cell->IsMember(value))
        SetValue(destination, value);
}

KV_String KVF_StandardGridColumn_StringOneOf::GetValue(const KVF_Glyph *glyph) const {
    const auto *cell = CellOf<OneOfGlyph>(glyph, "SSLDG");
    return cell ? cell->GetValue() : KV_String();
}

// Passes the value on without the membership test that CopyValue makes, so the caller is
// responsible for giving a value that the cell offers.
void KVF_StandardGridColumn_StringOneOf::SetValue(KVF_Glyph *glyph, const KV_String &value) const {
    if (auto *cell = CellOf<OneOfGlyph>(glyph, "SSLDG"))
        cell->SetValue(value);
}

// ---- check box ----

KVF_StandardGridColumn_Boolean::KVF_StandardGridColumn_Boolean(const KV_String &headerText,
                                                               bool defaultChecked)
    : KVF_StandardGridColumn<bool>(headerText), Default(defaultChecked) {}

KVF_StandardGridColumn_Boolean::~KVF_StandardGridColumn_Boolean() = default;

// The box has no caption of its own, since the column's header names it. The background colour is
// applied only here, so a later change of the column's colour does not reach existing boxes
// through this code.
KVF_Glyph *KVF_StandardGridColumn_Boolean::CreateNewElementGlyph() const {
    auto *box = new KVF_CheckBoxGlyph(KV_String(), false, KVF_ButtonGlyph::State_Up);
    box->SetChecked(Default, false);
    box->SetBackgroundColor(BackgroundColor);
    return box;
}

bool KVF_StandardGridColumn_Boolean::GetValue(const KVF_Glyph *glyph) const {
    const auto *box = CellOf<KVF_CheckBoxGlyph>(glyph, "CBG");
    // A glyph of another class reads as unchecked, whatever the column's default is.
    return box && box->IsChecked();
}

void KVF_StandardGridColumn_Boolean::SetValue(KVF_Glyph *glyph, const bool &value) const {
    if (auto *box = CellOf<KVF_CheckBoxGlyph>(glyph, "CBG"))
        box->SetChecked(value, false);
}

// ---- colour ----

KVF_StandardGridColumn_Color::KVF_StandardGridColumn_Color(const KV_String &headerText,
                                                           const KVR_Color &defaultColor)
    : KVF_StandardGridColumn<KVR_Color>(headerText), Default(defaultColor) {}

KVF_StandardGridColumn_Color::~KVF_StandardGridColumn_Color() = default;

KVF_Glyph *KVF_StandardGridColumn_Color::CreateNewElementGlyph() const {
    // Black is only a starting value for the constructor; SetColor replaces it with the column's
    // default two lines below.
    auto *input = new KVF_ColorInputGlyph(KVR_Black);
    input->SetBorder(KVF_Canvas::Border_None);
    input->SetColor(Default);
    return input;
}

// A glyph of another class yields the column's default colour, as there is no natural empty colour
// to return. The font and number columns do the same, while the text and file name columns return
// an empty value.
KVR_Color KVF_StandardGridColumn_Color::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = CellOf<KVF_ColorInputGlyph>(glyph, "CIG");
    return input ? input->GetColor() : Default;
}

void KVF_StandardGridColumn_Color::SetValue(KVF_Glyph *glyph, const KVR_Color &value) const {
    if (auto *input = CellOf<KVF_ColorInputGlyph>(glyph, "CIG"))
        input->SetColor(value);
}

// ---- font ----

KVF_StandardGridColumn_AbstractFont::KVF_StandardGridColumn_AbstractFont(const KV_String &headerText,
                                                                         const KVR_AbstractFont &defaultFont)
    : KVF_StandardGridColumn<KVR_AbstractFont>(headerText), Default(defaultFont) {}

KVF_StandardGridColumn_AbstractFont::~KVF_StandardGridColumn_AbstractFont() = default;

KVF_Glyph *KVF_StandardGridColumn_AbstractFont::CreateNewElementGlyph() const {
    auto *input = new KVF_FontInputGlyph(StandByFont());
    input->SetBorder(KVF_Canvas::Border_None);
    input->SetFont(Default);
    return input;
}

KVR_AbstractFont KVF_StandardGridColumn_AbstractFont::GetValue(const KVF_Glyph *glyph) const {
    // The file name and float columns pass the same code "FIG" for their own control classes, so
    // the assertion text alone does not tell which of the three columns failed.
    const auto *input = CellOf<KVF_FontInputGlyph>(glyph, "FIG");
    return input ? input->GetFont() : Default;
}

void KVF_StandardGridColumn_AbstractFont::SetValue(KVF_Glyph *glyph, const KVR_AbstractFont &value) const {
    if (auto *input = CellOf<KVF_FontInputGlyph>(glyph, "FIG"))
        input->SetFont(value);
}

// ---- file name ----

KVF_StandardGridColumn_Filename::KVF_StandardGridColumn_Filename(
    const KV_String &headerText, const KV_FileName &defaultName, int32_t desiredWidth,
    const KVF_FilterOptionsInfoStruct &filterOptions)
    : KVF_StandardGridColumn<KV_FileName>(headerText), Default(defaultName), DesiredWidth(desiredWidth),
      FilterOptions(filterOptions) {}

KVF_StandardGridColumn_Filename::~KVF_StandardGridColumn_Filename() = default;

void KVF_StandardGridColumn_Filename::SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &filterOptions) {
    // Assigned in place: the cells keep pointing at this structure.
    FilterOptions = filterOptions;
}

KVF_Glyph *KVF_StandardGridColumn_Filename::CreateNewElementGlyph() const {
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetBorder(KVF_Canvas::Border_None);
    input->SetOptionsFolderName(OptionsFolderName);
    input->SetFileMustExist(FileMustExist);
    // The cell receives the address of this column's member. The column must therefore stay alive
    // and at the same place for as long as its cells use the filter options; in return,
    // SetFilterOptionsInfo changes them for existing cells too.
    input->SetFilterOptionsInfoByReference(&FilterOptions);
    input->SetDesiredWidth(DesiredWidth);
    // Initialize comes after the folder, existence, filter and width settings and before the file
    // name. A further setting belongs above this call, so that the control is set up with it.
    input->Initialize();
    input->SetFilename(Default);
    return input;
}

KV_FileName KVF_StandardGridColumn_Filename::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = CellOf<KVF_FileNameInputGlyph>(glyph, "FIG");
    return input ? input->GetFilename() : KV_FileName();
}

void KVF_StandardGridColumn_Filename::SetValue(KVF_Glyph *glyph, const KV_FileName &value) const {
    if (auto *input = CellOf<KVF_FileNameInputGlyph>(glyph, "FIG"))
        input->SetFilename(value);
}

// ---- numbers ----

KVF_StandardGridColumn_FloatInput::KVF_StandardGridColumn_FloatInput(const KV_String &headerText,
                                                                     double defaultValue,
                                                                     int32_t numSignificantDigits,
                                                                     double minimumValue, double maximumValue)
    : KVF_StandardGridColumn<double>(headerText), Default(defaultValue),
      NumSignificantDigits(numSignificantDigits), MinimumValue(minimumValue), MaximumValue(maximumValue) {}

KVF_StandardGridColumn_FloatInput::~KVF_StandardGridColumn_FloatInput() = default;

// The limit is the float control's own, so a column that wants no tighter minimum can pass this
// value and stay in step with the control.
double KVF_StandardGridColumn_FloatInput::GetMinLimit() {
    return KVF_FloatInputGlyph::GetMinLimit();
}

double KVF_StandardGridColumn_FloatInput::GetMaxLimit() {
    return KVF_FloatInputGlyph::GetMaxLimit();
}

KVF_Glyph *KVF_StandardGridColumn_FloatInput::CreateNewElementGlyph() const {
    // The default and its range go in together through the constructor, so no SetValue follows.
    // The digits come before the range here, unlike in the integer control's constructor.
    auto *input = new KVF_FloatInputGlyph(Default, NumSignificantDigits, MinimumValue, MaximumValue, 0);
    input->SetBorder(KVF_Canvas::Border_None);
    return input;
}

double KVF_StandardGridColumn_FloatInput::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = CellOf<KVF_FloatInputGlyph>(glyph, "FIG");
    return input ? input->GetValue() : Default;
}

// Does not compare the value with MinimumValue and MaximumValue; the range was given to the
// control at creation, and any handling of a value outside it is left to the control.
void KVF_StandardGridColumn_FloatInput::SetValue(KVF_Glyph *glyph, const double &value) const {
    if (auto *input = CellOf<KVF_FloatInputGlyph>(glyph, "FIG"))
        input->SetValue(value);
}

KVF_StandardGridColumn_IntegerInput::KVF_StandardGridColumn_IntegerInput(const KV_String &headerText,
                                                                         int32_t defaultValue,
                                                                         int32_t numDigits,
                                                                         int32_t minimumValue,
                                                                         int32_t maximumValue)
    : KVF_StandardGridColumn<int32_t>(headerText), Default(defaultValue), NumDigits(numDigits),
      MinimumValue(minimumValue), MaximumValue(maximumValue) {}

KVF_StandardGridColumn_IntegerInput::~KVF_StandardGridColumn_IntegerInput() = default;

int32_t KVF_StandardGridColumn_IntegerInput::GetMinLimit() {
    return KVF_IntegerInputGlyph::GetMinLimit();
}

int32_t KVF_StandardGridColumn_IntegerInput::GetMaxLimit() {
    return KVF_IntegerInputGlyph::GetMaxLimit();
}

KVF_Glyph *KVF_StandardGridColumn_IntegerInput::CreateNewElementGlyph() const {
    // The range comes before the number of digits, whereas this column's own constructor takes the
    // digits first. All four arguments are integers, so the compiler would not notice if two were
    // exchanged.
    auto *input = new KVF_IntegerInputGlyph(Default, MinimumValue, MaximumValue, NumDigits);
    input->SetBorder(KVF_Canvas::Border_None);
    return input;
}

int32_t KVF_StandardGridColumn_IntegerInput::GetValue(const KVF_Glyph *glyph) const {
    const auto *input = CellOf<KVF_IntegerInputGlyph>(glyph, "IIG");
    // A default returned for a glyph of another class looks like an ordinary value, so the
    // assertion in CellOf is the only sign of the mistake.
    return input ? input->GetValue() : Default;
}

void KVF_StandardGridColumn_IntegerInput::SetValue(KVF_Glyph *glyph, const int32_t &value) const {
    if (auto *input = CellOf<KVF_IntegerInputGlyph>(glyph, "IIG"))
        input->SetValue(value);
}

// ---- button ----

KVF_StandardGridColumn_TextButton::KVF_StandardGridColumn_TextButton(
    const KV_String &headerText, const KV_String &buttonText, KVF_ButtonGlyph::ToggleModeType toggleMode,
    KVF_ButtonGlyph::StateType initialState)
    : KVF_StandardGridColumn<KVF_ButtonGlyph::StateType>(headerText), ButtonText(buttonText),
      ToggleMode(toggleMode), InitialState(initialState) {}

KVF_StandardGridColumn_TextButton::~KVF_StandardGridColumn_TextButton() = default;

// The caption is shared by the column's cells and is not part of their value; what GetValue and
// SetValue carry is the button's state. InitialState is both the state of a new button and the
// value returned for a glyph of another class.
KVF_Glyph *KVF_StandardGridColumn_TextButton::CreateNewElementGlyph() const {
    return new KVF_StandardTextButtonGlyph(ButtonText, ToggleMode, InitialState);
}

KVF_ButtonGlyph::StateType KVF_StandardGridColumn_TextButton::GetValue(const KVF_Glyph *glyph) const {
    // Asks only for the general button class, because the state is all that is needed; the cell
    // may be any kind of button derived from it.
    const auto *button = CellOf<KVF_ButtonGlyph>(glyph, "BG");
    return button ? button->GetState() : InitialState;
}

void KVF_StandardGridColumn_TextButton::SetValue(KVF_Glyph *glyph,
                                                 const KVF_ButtonGlyph::StateType &value) const {
    if (auto *button = CellOf<KVF_ButtonGlyph>(glyph, "BG"))
        button->SetState(value, false);
}

// ---- named identifier ----

KVF_StandardGridColumn_NamedUID::KVF_StandardGridColumn_NamedUID(const KV_String &headerText,
                                                                 const KV_NamedUID &defaultValue,
                                                                 int32_t widthInCharacters, uint32_t options)
    : KVF_StandardGridColumn<KV_NamedUID>(headerText), Default(defaultValue),
      WidthInCharacters(widthInCharacters), Options(options) {}

KVF_StandardGridColumn_NamedUID::~KVF_StandardGridColumn_NamedUID() = default;

KVF_Glyph *KVF_StandardGridColumn_NamedUID::CreateNewElementGlyph() const {
    auto *edit = new KVF_NamedUIDEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    edit->SetBorder(KVF_Canvas::Border_None);
    // Takes only the name from the default and generates a new identifier for each cell. Using the
    // default's own identifier would give all new cells the same one, and they could no longer be
    // told apart by it.
    edit->SetValue(KV_NamedUID(Default.Name, KV_UID::GenerateUnique()));
    SetCellWidth(edit, WidthInCharacters, 1, Options);
    return edit;
}

// Ignores the source cell on purpose: the destination gets a fresh default name and a fresh
// identifier. Copying the source's value would leave two cells with one identifier.
void KVF_StandardGridColumn_NamedUID::CopyValue(KVF_Glyph *, KVF_Glyph *destination) const {
    SetValue(destination, KV_NamedUID(KV_GetDefaultName(), KV_UID::GenerateUnique()));
}

KV_NamedUID KVF_StandardGridColumn_NamedUID::GetValue(const KVF_Glyph *glyph) const {
    // Reading folds the current text into the stored name, which is why the edit's GetValue is
    // not const; the cell's value itself does not change.
    auto *edit = const_cast<KVF_NamedUIDEditGlyph *>(CellOf<KVF_NamedUIDEditGlyph>(glyph, "EG"));
    return edit ? edit->GetValue() : KV_NamedUID();
}

// Stores the identifier exactly as given, unlike creation and CopyValue, which generate one. This
// lets a saved value be put back unchanged, but writing one value into two cells gives both the
// same identifier.
void KVF_StandardGridColumn_NamedUID::SetValue(KVF_Glyph *glyph, const KV_NamedUID &value) const {
    if (auto *edit = CellOf<KVF_NamedUIDEditGlyph>(glyph, "EG"))
        edit->SetValue(value);
}

// ---- text with symbols ----

KVF_StandardGridColumn_TextWithSymbols::KVF_StandardGridColumn_TextWithSymbols(const KV_String &headerText,
                                                                               const KV_String &defaultText,
                                                                               int32_t widthInCharacters,
                                                                               uint32_t options)
    : KVF_StandardGridColumn<KV_String>(headerText), Default(defaultText),
      WidthInCharacters(widthInCharacters), Options(options) {}

KVF_StandardGridColumn_TextWithSymbols::~KVF_StandardGridColumn_TextWithSymbols() = default;

// Repeated calls add to the symbols already present and do not replace them. Cells take the
// symbols when they are created, so add them before that.
void KVF_StandardGridColumn_TextWithSymbols::AddSymbolInfo(
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols) {
    Symbols.AddElementsToTail(symbols);
}

KVF_Glyph *KVF_StandardGridColumn_TextWithSymbols::CreateNewElementGlyph() const {
    auto *input = new KVF_TextWithSymbolsInputGlyph(KV_String(), KVF_TextEditGlyph::LineMode_SingleLine);
    input->SetBorder(KVF_Canvas::Border_None);
    // The symbols are handed over before Initialize, and the value and width follow it. The inner
    // text edit is fetched only after Initialize has run.
    input->AddSymbolInfo(Symbols.GetIterator());
    input->Initialize();
    input->SetValue(Default);
    // SetCellWidth works on a text edit, so the width goes to the edit inside the input and not to
    // the input itself. If the input gives no edit, the width setting is skipped and the cell is
    // still returned.
    if (KVF_TextEditGlyph *edit = input->AccessTextEditGlyph())
        SetCellWidth(edit, WidthInCharacters, 1, Options);
    return input;
}

KV_String KVF_StandardGridColumn_TextWithSymbols::GetValue(const KVF_Glyph *glyph) const {
    // The value is asked of the whole input and not of its inner edit, so that reading and
    // SetValue use the same form of the text.
    const auto *input = CellOf<KVF_TextWithSymbolsInputGlyph>(glyph, "TWSIG");
    return input ? input->GetValue() : KV_String();
}

void KVF_StandardGridColumn_TextWithSymbols::SetValue(KVF_Glyph *glyph, const KV_String &value) const {
    if (auto *input = CellOf<KVF_TextWithSymbolsInputGlyph>(glyph, "TWSIG"))
        input->SetValue(value);
}
