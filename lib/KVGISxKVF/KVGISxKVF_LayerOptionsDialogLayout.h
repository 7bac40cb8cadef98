#pragma once
// What the map layer option dialogs share when they fill a client column: rigid gaps as high as
// a size metric, controls under their captions or right of them in a table, the one-line file
// name input of a layer's file with its filter, and number inputs loaded with a stored value kept
// within their limits (a hand-edited layer record may hold any number; shown clamped, it can
// still be confirmed, and the record changes only when the dialog saves the controls); and the
// scale controls of the vector layers' "Scale" pages, the style copy and area dropdown of their
// "Drawing" pages. Also the dialog and page bases of the layers whose options dialog is an options
// hierarchy.

#include "KVGISxKVF_MapScaleInputGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVGIS_VectorMapLayerStyle.h"
#include "KVGISxKVF_ShapefileMapLayerOptionsDialogBox.h"

#include "KV_Assert.h"

#include <algorithm>
#include <initializer_list>

// Keeps the dialog's layout in the application's configuration store under the dialog's name;
// without a store the dialog simply keeps no layout.
inline void KVGISxKVF_KeepDialogLayout(KVF_DialogBox &dialog, const char *dialogName) {
    if (KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(dialogName))
        dialog.SetUserConfigurationFolder(folder);
}

inline void KVGISxKVF_AddGap(KVF_ColumnGlyph *column, KVF_SizeMetricType metric) {
    column->AddToBottom(new KVF_VerticalGlueGlyph(metric));
}

// A control with its caption above it.
inline KVF_Glyph *KVGISxKVF_Labelled(KVF_Glyph *control, const KV_String &label) {
    return new KVF_StoredTextClientLabelGlyph(control, label,
                                              KVF_ClientLabelGlyph::LabelPosition_AboveIndented);
}

inline void KVGISxKVF_AddLabelled(KVF_ColumnGlyph *column, KVF_Glyph *control, const KV_String &label) {
    column->AddToBottom(KVGISxKVF_Labelled(control, label));
}

// An input followed by the name of its unit on one line.
inline KVF_Glyph *KVGISxKVF_WithUnit(KVF_Glyph *input, const char *unit) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToRightEdge(input);
    row->AddToRightEdge(new KVF_InlineStoredLabelGlyph(unit));
    return row;
}

// A two-column table of controls, each right of its caption and centred on it, added to the
// bottom of the column.
struct KVGISxKVF_CaptionedControl {
    const char *Caption;
    KVF_Glyph *Control;
};
inline void KVGISxKVF_AddCaptionedTable(KVF_ColumnGlyph *column,
                                        std::initializer_list<KVGISxKVF_CaptionedControl> rows) {
    auto *table = new KVF_TableLayoutGlyph(static_cast<int32_t>(rows.size()), 2, 0);
    table->AccessGridFormatInfo().VerticalJustification = KVF_Rectangle::VerticalJustification_Center;
    table->AccessColumnFormatInfo(0).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Right;
    table->AccessColumnFormatInfo(1).HorizontalJustification = KVF_Rectangle::HorizontalJustification_Left;
    int32_t r = 0;
    for (const auto &row : rows) {
        table->SetClient(r, 0, new KVF_InlineStoredLabelGlyph(row.Caption));
        table->SetClient(r, 1, row.Control);
        ++r;
    }
    column->AddToBottom(table);
}

// The upper limits of the vector layers' line width (millimetres) and fill opacity (percent).
inline constexpr double KVGISxKVF_MaxLineWidthInMillimeters = 100;
inline constexpr double KVGISxKVF_MaxFillOpacity = 100;

// The vector layers' "Drawing" pages edit the style's fields other than its scale limit; this copies
// those fields, and no others.
inline void KVGISxKVF_CopyDrawingStyle(const KVGIS_VectorMapLayerStyle &from, KVGIS_VectorMapLayerStyle &to) {
    to.DrawColor = from.DrawColor;
    to.FillColor = from.FillColor;
    to.FillOpacity = from.FillOpacity;
    to.OutlinePolys = from.OutlinePolys;
    to.FillPolys = from.FillPolys;
    to.PointSymbol = from.PointSymbol;
    to.LineWidthInMillimeters = from.LineWidthInMillimeters;
    to.LineDashPattern = from.LineDashPattern;
}

// The "Display areas by" dropdown of a "Drawing" page, its entries in index order.
using KVGISxKVF_AreaDisplayDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
inline KVGISxKVF_AreaDisplayDropdown *KVGISxKVF_NewAreaDisplayDropdown() {
    auto *dropdown = new KVGISxKVF_AreaDisplayDropdown(KVGISxKVF_AreaDisplayDropdown::Width_WidestElement);
    for (const char *text : KVGISxKVF_AreaDisplayTexts)
        dropdown->AddElement(text);
    return dropdown;
}

// Sets the style's two area flags from the dropdown's entry; with no entry chosen the assertion
// names the page's source file and the flags stay as they were.
inline void KVGISxKVF_SaveAreaDisplay(const KVGISxKVF_AreaDisplayDropdown *dropdown,
                                      KVGIS_VectorMapLayerStyle &style, const char *sourceFile) {
    const long index = dropdown->GetValueByIndex();
    KV_AssertText(index >= 0 && index <= KVGISxKVF_AreaDisplay_OutlineAndFill, "false", sourceFile);
    if (index >= 0 && index <= KVGISxKVF_AreaDisplay_OutlineAndFill)
        KVGISxKVF_SetAreaDisplay(KVGISxKVF_AreaDisplayType(index), style.OutlinePolys, style.FillPolys);
}

// An input starting with an empty name, its own settings under the options folder name, with one
// filter of one extension.
inline KVF_FileNameInputGlyph *KVGISxKVF_NewLayerFileInput(const char *optionsFolderName,
                                                           const char *filterName, const char *extension) {
    auto *input = new KVF_FileNameInputGlyph(KV_FileName());
    input->SetOptionsFolderName(optionsFolderName);
    input->AddFilter(filterName, extension, nullptr, false);
    return input;
}

inline void KVGISxKVF_LoadClamped(KVF_FloatInputGlyph *input, double value) {
    input->SetValue(std::min(std::max(value, input->GetMinimumValue()), input->GetMaximumValue()));
}

inline void KVGISxKVF_LoadClamped(KVF_IntegerInputGlyph *input, int32_t value) {
    input->SetValue(std::min(std::max(value, input->GetMinimumValue()), input->GetMaximumValue()));
}

// The "Scale" page of a vector layer: shown at all scales, or only above a minimum scale edited
// with a map scale input. The scale is kept and stored whichever alternative is chosen, so that
// choosing the other one later shows it again.
class KVGISxKVF_LayerScaleControls {
public:
    enum AlternativeType : int32_t { Alternative_AllScales = 0, Alternative_AboveScale = 1 };
    // The scale the input starts on, and the scales it takes.
    static constexpr double InitialScaleRatio = 100000;
    static constexpr double LowestScaleRatio = 1e-10;
    static constexpr double HighestScaleRatio = 1e10;

    void AddTo(KVF_ColumnGlyph *column) {
        ScaleInput = new KVGISxKVF_MapScaleInputGlyph(KVGIS_MapScale(InitialScaleRatio), LowestScaleRatio,
                                                      HighestScaleRatio);
        Group = new KVF_ExclusiveAlternativeControlGroupGlyph;
        Group->AddToBottom("Show this layer at all scales", nullptr,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        Group->AddToBottom("Show this layer only at scales above...", ScaleInput,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToBottom(Group);
    }
    void Load(const KVGIS_VectorMapLayerStyle &style) const {
        Group->SetValue(style.ShowAtAllScales ? Alternative_AllScales : Alternative_AboveScale);
        ScaleInput->SetValue(style.MinimumScaleToShow);
    }
    void Save(KVGIS_VectorMapLayerStyle &style) const {
        style.ShowAtAllScales = Group->GetValue() == Alternative_AllScales;
        style.MinimumScaleToShow = ScaleInput->GetValue();
    }
    static void Copy(const KVGIS_VectorMapLayerStyle &from, KVGIS_VectorMapLayerStyle &to) {
        to.ShowAtAllScales = from.ShowAtAllScales;
        to.MinimumScaleToShow = from.MinimumScaleToShow;
    }

private:
    KVGISxKVF_MapScaleInputGlyph *ScaleInput = nullptr;
    KVF_ExclusiveAlternativeControlGroupGlyph *Group = nullptr;
};

// A layer options dialog that edits the caller's record in place and keeps a copy of it as it was
// when the dialog opened.
template <class Options> class KVGISxKVF_LayerOptionsDialogBox : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    KVGISxKVF_LayerOptionsDialogBox(const KV_String &title, Options &live)
        : KVF_PLUGIN_OptionsHierarchyDialogBox(title), Live(live), Saved(live) {}

    Options &Live;
    Options Saved;
};

// A page of such a dialog: it saves its own fields of the record into the dialog's copy and puts
// them back from there on Cancel, so a cancelled dialog leaves the record as it was.
template <class Options>
class KVGISxKVF_LayerOptionsDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    KVGISxKVF_LayerOptionsDialogBoxPage(const KV_String &description, const KV_String &pageLabel,
                                        KVGISxKVF_LayerOptionsDialogBox<Options> &dialog)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(description, pageLabel, nullptr), Live(&dialog.Live),
          Saved(&dialog.Saved) {}

    void SaveData() override { CopyPageOptions(*Live, *Saved); }
    void RestoreData() override { CopyPageOptions(*Saved, *Live); }
    // Copies the fields this page edits, and no others.
    virtual void CopyPageOptions(const Options &from, Options &to) const = 0;

protected:
    Options *Live;
    Options *Saved;
};
