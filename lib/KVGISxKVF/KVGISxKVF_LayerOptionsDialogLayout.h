#pragma once
// What the map layer option dialogs share beyond the framework's form layout and binding: the
// one-line file name input of a layer's file with its filter; the fields of the vector layers'
// "Scale" pages (shown at all scales, or only above a minimum scale) and the area dropdown of their
// "Drawing" pages, bound to the style; and the dialog and page bases of the layers whose options
// dialog is an options hierarchy, whose pages load, save and copy their declared fields.

#include "KVGISxKVF_MapScaleInputGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_FormBinding.h"
#include "KVF_FormLayout.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_VectorMapLayerStyle.h"
#include "KVGISxKVF_ShapefileMapLayerOptionsDialogBox.h"

#include "KV_Assert.h"

// The upper limits of the vector layers' line width (millimetres) and fill opacity (percent).
inline constexpr double KVGISxKVF_MaxLineWidthInMillimeters =
    KVGIS_VectorMapLayerStyle::MaxLineWidthInMillimeters;
inline constexpr double KVGISxKVF_MaxFillOpacity = KVGIS_VectorMapLayerStyle::MaxFillOpacity;

// The "Display areas by" dropdown of a "Drawing" page, its entries in index order.
using KVGISxKVF_AreaDisplayDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
inline KVGISxKVF_AreaDisplayDropdown *KVGISxKVF_NewAreaDisplayDropdown() {
    auto *dropdown = new KVGISxKVF_AreaDisplayDropdown(KVGISxKVF_AreaDisplayDropdown::Width_WidestElement);
    for (const char *text : KVGISxKVF_AreaDisplayTexts)
        dropdown->AddElement(text);
    return dropdown;
}

// The dropdown's field: it shows the style's two area flags as one entry and sets both from it;
// with no entry chosen the assertion names the page's source file and the flags stay as they were.
template <class Options>
typename KVF_FormBinding<Options>::template Field<KVGISxKVF_AreaDisplayDropdown> &
KVGISxKVF_BindAreaDisplay(KVF_FormBinding<Options> &form, const char *sourceFile) {
    return form.template BindWith<KVGISxKVF_AreaDisplayDropdown>(
        [](const Options &style, KVGISxKVF_AreaDisplayDropdown &dropdown) {
            dropdown.SetValueByIndex(KVGISxKVF_GetAreaDisplay(style.OutlinePolys, style.FillPolys));
        },
        [sourceFile](const KVGISxKVF_AreaDisplayDropdown &dropdown, Options &style) {
            const long index = dropdown.GetValueByIndex();
            KV_AssertText(index >= 0 && index <= KVGISxKVF_AreaDisplay_OutlineAndFill, "false", sourceFile);
            if (index >= 0 && index <= KVGISxKVF_AreaDisplay_OutlineAndFill)
                KVGISxKVF_SetAreaDisplay(KVGISxKVF_AreaDisplayType(index), style.OutlinePolys,
                                         style.FillPolys);
        },
        [](const Options &from, Options &to) {
            to.OutlinePolys = from.OutlinePolys;
            to.FillPolys = from.FillPolys;
        });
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

// The "Scale" page's fields of a vector layer: shown at all scales, or only above a minimum scale
// edited with a map scale input. The scale is kept and stored whichever alternative is chosen, so
// that choosing the other one later shows it again.
template <class Options> class KVGISxKVF_LayerScaleFields {
public:
    enum AlternativeType : int32_t { Alternative_AllScales = 0, Alternative_AboveScale = 1 };
    // The scale the input starts on, and the scales it takes.
    static constexpr double InitialScaleRatio = 100000;
    static constexpr double LowestScaleRatio = 1e-10;
    static constexpr double HighestScaleRatio = 1e10;

    explicit KVGISxKVF_LayerScaleFields(KVF_FormBinding<Options> &form)
        : Group(form.template Bind<KVF_ExclusiveAlternativeControlGroupGlyph>(
              &KVGIS_VectorMapLayerStyle::ShowAtAllScales,
              [](bool all) { return all ? Alternative_AllScales : Alternative_AboveScale; },
              [](int32_t alternative) { return alternative == Alternative_AllScales; })),
          ScaleInput(form.template Bind<KVGISxKVF_MapScaleInputGlyph>(
              &KVGIS_VectorMapLayerStyle::MinimumScaleToShow)) {}

    void AddTo(KVF_ColumnGlyph *column) {
        auto *scale = ScaleInput.Attach(new KVGISxKVF_MapScaleInputGlyph(
            KVGIS_MapScale(InitialScaleRatio), LowestScaleRatio, HighestScaleRatio));
        auto *group = Group.Attach(new KVF_ExclusiveAlternativeControlGroupGlyph);
        group->AddToBottom("Show this layer at all scales", nullptr,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        group->AddToBottom("Show this layer only at scales above...", scale,
                           KVF_ExclusiveAlternativeControlGroupGlyph::ClientPlacement_Below);
        column->AddToBottom(group);
    }

private:
    typename KVF_FormBinding<Options>::template Field<KVF_ExclusiveAlternativeControlGroupGlyph> &Group;
    typename KVF_FormBinding<Options>::template Field<KVGISxKVF_MapScaleInputGlyph> &ScaleInput;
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

// A page of such a dialog: it declares its fields in Form, and loads, saves, validates and copies
// them from there. It saves its own fields of the record into the dialog's copy and puts them back
// from there on Cancel, so a cancelled dialog leaves the record as it was.
template <class Options>
class KVGISxKVF_LayerOptionsDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    template <class Control> using Field = typename KVF_FormBinding<Options>::template Field<Control>;

    KVGISxKVF_LayerOptionsDialogBoxPage(const KV_String &description, const KV_String &pageLabel,
                                        KVGISxKVF_LayerOptionsDialogBox<Options> &dialog)
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(description, pageLabel, nullptr), Live(&dialog.Live),
          Saved(&dialog.Saved) {}

    void LoadControls() const override { Form.Load(*Live); }
    void SaveControls() override { Form.Save(*Live); }
    void ValidatePage() override { Form.Validate(); }
    void RespondToControlChange(KVF_NotificationMessage &message) override { Form.Deliver(message); }
    void SaveData() override { CopyPageOptions(*Live, *Saved); }
    void RestoreData() override { CopyPageOptions(*Saved, *Live); }
    // Copies the fields this page edits, and no others.
    virtual void CopyPageOptions(const Options &from, Options &to) const { Form.Copy(from, to); }

protected:
    KVF_FormBinding<Options> Form;
    Options *Live;
    Options *Saved;
};
