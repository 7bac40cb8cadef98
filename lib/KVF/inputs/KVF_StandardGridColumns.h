#pragma once
// The ready-made columns of the standard grid, one per value type: each keeps its header text and
// the value a new cell starts with, makes the cell glyph of its control class for every new row,
// and reads and writes the value through that control's own accessors (never raising the
// control's change notification). A row inserted under InitializeFromFocusRow copies each cell
// through CopyValue; a named-identifier cell gets a fresh identifier named "Unnamed" instead, so a
// copied row never shares the identity of the row it came from. Columns must outlive their grid.

#include "KVF_ButtonGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_FileNameQueryDialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_StandardGridGlyph.h"
#include "KVF_ValidatedTextEditGlyph.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_String.h"
#include "KV_StringSymbolReplacer.h"
#include "KV_UID.h"

#include <cstdint>

// Construction options of the text columns: the cells keep their width instead of stretching;
// the cells may narrow below their width (to ten characters) where the grid sizes its columns to
// a width too small for all of them at theirs.
inline constexpr uint32_t KVF_StandardGridColumn_FixedWidth = 1;
inline constexpr uint32_t KVF_StandardGridColumn_Compressible = 2;

// What a label cell shows and how.
struct KVF_StandardGridColumn_LabelOptions {
    KVF_StandardGridColumn_LabelOptions() { SetToDefaultValue(); }
    KVF_StandardGridColumn_LabelOptions(const char *text) : KVF_StandardGridColumn_LabelOptions() {
        Text = text;
    }
    KVF_StandardGridColumn_LabelOptions(const KV_String &text) : KVF_StandardGridColumn_LabelOptions() {
        Text = text;
    }
    // No text, the label font and the dialog colours, a small left margin, left and centred.
    void SetToDefaultValue();

    KV_String Text;
    KVR_ConcreteFont Font;
    KVF_Color BackgroundColor;
    KVF_Color TextColor;
    KVF_Point Margin;
    KVF_Canvas::HorizontalJustificationType HorizontalJustification = KVF_Canvas::HJustify_Left;
    KVF_Canvas::VerticalJustificationType VerticalJustification = KVF_Canvas::VJustify_Center;
};

class KVF_StandardGridColumn_Label : public KVF_StandardGridColumn<KVF_StandardGridColumn_LabelOptions> {
public:
    KVF_StandardGridColumn_Label(const KV_String &headerText,
                                 const KVF_StandardGridColumn_LabelOptions &defaultOptions);
    ~KVF_StandardGridColumn_Label() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    KVF_StandardGridColumn_LabelOptions GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVF_StandardGridColumn_LabelOptions &value) const override;

private:
    KVF_StandardGridColumn_LabelOptions Default;
};

// Text edits; more than one line high makes them multi-line.
class KVF_StandardGridColumn_String : public KVF_StandardGridColumn<KV_String> {
public:
    KVF_StandardGridColumn_String(const KV_String &headerText, const KV_String &defaultText,
                                  int32_t widthInCharacters, uint32_t options);
    ~KVF_StandardGridColumn_String() override;
    // For cells made afterwards.
    void SetHeightInLines(int32_t aHeightInLines);
    KVF_Glyph *CreateNewElementGlyph() const override;
    KV_String GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override;

private:
    KV_String Default;
    int32_t WidthInCharacters;
    uint32_t Options;
    int32_t HeightInLines = 1;
};

// One-line text edits whose text the column's callback parses; the default must parse.
class KVF_StandardGridColumn_ValidatedString : public KVF_StandardGridColumn<KV_String> {
public:
    KVF_StandardGridColumn_ValidatedString(const KV_String &headerText, const KVF_ParseCallbackType &parse,
                                           const KV_String &defaultText, int32_t widthInCharacters,
                                           uint32_t options);
    ~KVF_StandardGridColumn_ValidatedString() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    KV_String GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override;

private:
    KVF_ParseCallbackType Parse;
    KV_String Default;
    int32_t WidthInCharacters;
    uint32_t Options;
};

// Drop-downs of the column's choices as they are when a cell is made; existing cells keep theirs.
class KVF_StandardGridColumn_StringOneOf : public KVF_StandardGridColumn<KV_String> {
public:
    // An empty default leaves new cells without a chosen value.
    KVF_StandardGridColumn_StringOneOf(const KV_String &headerText, const KV_String &defaultValue);
    ~KVF_StandardGridColumn_StringOneOf() override;
    void SetElements(KV_ReadOnlyIterator<KV_String> elements);
    void AddElement(const KV_String &element);
    bool IsElement(const KV_String &element) const;
    void ClearElements();
    KVF_Glyph *CreateNewElementGlyph() const override;
    // A value the new cell does not offer (its choices came later) leaves the cell as it was made.
    void CopyValue(KVF_Glyph *source, KVF_Glyph *destination) const override;
    KV_String GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override;

private:
    KV_String Default;
    KV_List<KV_String> Elements;
};

class KVF_StandardGridColumn_Boolean : public KVF_StandardGridColumn<bool> {
public:
    using BackgroundColorType = KVF_CheckBoxGlyph::BackgroundColorType;
    KVF_StandardGridColumn_Boolean(const KV_String &headerText, bool defaultChecked);
    ~KVF_StandardGridColumn_Boolean() override;
    // For cells made afterwards.
    void SetBackgroundColor(BackgroundColorType color) { BackgroundColor = color; }
    KVF_Glyph *CreateNewElementGlyph() const override;
    bool GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const bool &value) const override;

private:
    bool Default;
    BackgroundColorType BackgroundColor = KVF_CheckBoxGlyph::BackgroundColor_Window;
};

class KVF_StandardGridColumn_Color : public KVF_StandardGridColumn<KVR_Color> {
public:
    KVF_StandardGridColumn_Color(const KV_String &headerText, const KVR_Color &defaultColor);
    ~KVF_StandardGridColumn_Color() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    KVR_Color GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVR_Color &value) const override;

private:
    KVR_Color Default;
};

class KVF_StandardGridColumn_AbstractFont : public KVF_StandardGridColumn<KVR_AbstractFont> {
public:
    KVF_StandardGridColumn_AbstractFont(const KV_String &headerText, const KVR_AbstractFont &defaultFont);
    ~KVF_StandardGridColumn_AbstractFont() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    KVR_AbstractFont GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVR_AbstractFont &value) const override;

private:
    KVR_AbstractFont Default;
};

// File name fields; all cells of the column share its filters, so a change reaches every one.
class KVF_StandardGridColumn_Filename : public KVF_StandardGridColumn<KV_FileName> {
public:
    KVF_StandardGridColumn_Filename(const KV_String &headerText, const KV_FileName &defaultName,
                                    int32_t desiredWidth, const KVF_FilterOptionsInfoStruct &filterOptions);
    ~KVF_StandardGridColumn_Filename() override;
    void SetFilterOptionsInfo(const KVF_FilterOptionsInfoStruct &filterOptions);
    const KVF_FilterOptionsInfoStruct &GetFilterOptionsInfo() const { return FilterOptions; }
    // For cells made afterwards.
    void SetOptionsFolderName(const KV_String &name) { OptionsFolderName = name; }
    void SetFileMustExist(bool mustExist) { FileMustExist = mustExist; }
    KVF_Glyph *CreateNewElementGlyph() const override;
    KV_FileName GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_FileName &value) const override;

private:
    KV_FileName Default;
    int32_t DesiredWidth;
    // The cells hold it by reference and write the query's chosen filter back into it.
    mutable KVF_FilterOptionsInfoStruct FilterOptions;
    KV_String OptionsFolderName;
    bool FileMustExist = false;
};

class KVF_StandardGridColumn_FloatInput : public KVF_StandardGridColumn<double> {
public:
    KVF_StandardGridColumn_FloatInput(const KV_String &headerText, double defaultValue,
                                      int32_t numSignificantDigits, double minimumValue, double maximumValue);
    ~KVF_StandardGridColumn_FloatInput() override;
    // The widest limits of the float input: an unbounded column.
    static double GetMinLimit();
    static double GetMaxLimit();
    KVF_Glyph *CreateNewElementGlyph() const override;
    double GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const double &value) const override;

private:
    double Default;
    int32_t NumSignificantDigits;
    double MinimumValue, MaximumValue;
};

class KVF_StandardGridColumn_IntegerInput : public KVF_StandardGridColumn<int32_t> {
public:
    KVF_StandardGridColumn_IntegerInput(const KV_String &headerText, int32_t defaultValue, int32_t numDigits,
                                        int32_t minimumValue, int32_t maximumValue);
    ~KVF_StandardGridColumn_IntegerInput() override;
    static int32_t GetMinLimit();
    static int32_t GetMaxLimit();
    KVF_Glyph *CreateNewElementGlyph() const override;
    int32_t GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const int32_t &value) const override;

private:
    int32_t Default;
    int32_t NumDigits;
    int32_t MinimumValue, MaximumValue;
};

// Text buttons; the value is the button's state.
class KVF_StandardGridColumn_TextButton : public KVF_StandardGridColumn<KVF_ButtonGlyph::StateType> {
public:
    KVF_StandardGridColumn_TextButton(const KV_String &headerText, const KV_String &buttonText,
                                      KVF_ButtonGlyph::ToggleModeType toggleMode,
                                      KVF_ButtonGlyph::StateType initialState);
    ~KVF_StandardGridColumn_TextButton() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    KVF_ButtonGlyph::StateType GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KVF_ButtonGlyph::StateType &value) const override;

private:
    KV_String ButtonText;
    KVF_ButtonGlyph::ToggleModeType ToggleMode;
    KVF_ButtonGlyph::StateType InitialState;
};

// Names of identified things; every new cell gets an identifier of its own.
class KVF_StandardGridColumn_NamedUID : public KVF_StandardGridColumn<KV_NamedUID> {
public:
    KVF_StandardGridColumn_NamedUID(const KV_String &headerText, const KV_NamedUID &defaultValue,
                                    int32_t widthInCharacters, uint32_t options);
    ~KVF_StandardGridColumn_NamedUID() override;
    KVF_Glyph *CreateNewElementGlyph() const override;
    // A fresh identifier named "Unnamed", whatever the source holds.
    void CopyValue(KVF_Glyph *source, KVF_Glyph *destination) const override;
    KV_NamedUID GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_NamedUID &value) const override;

private:
    KV_NamedUID Default;
    int32_t WidthInCharacters;
    uint32_t Options;
};

// One-line texts with symbolic fields offered from a list.
class KVF_StandardGridColumn_TextWithSymbols : public KVF_StandardGridColumn<KV_String> {
public:
    KVF_StandardGridColumn_TextWithSymbols(const KV_String &headerText, const KV_String &defaultText,
                                           int32_t widthInCharacters, uint32_t options);
    ~KVF_StandardGridColumn_TextWithSymbols() override;
    // Appended; offered by cells made afterwards.
    void AddSymbolInfo(KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> symbols);
    KVF_Glyph *CreateNewElementGlyph() const override;
    KV_String GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const KV_String &value) const override;

private:
    KV_String Default;
    int32_t WidthInCharacters;
    uint32_t Options;
    KV_List<KV_StringSymbolReplacer_SymbolInfoType> Symbols;
};
