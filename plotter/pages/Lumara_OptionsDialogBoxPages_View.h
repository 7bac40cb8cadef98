#pragma once
// The plot option pages of the plot as a whole, shown only for a plot's own options (not for an
// overlaid grid's): the home view, the direction of north with a preview arrow, the legend form,
// and the background with its colour and map layers. Each page copies exactly the options its
// controls edit; none validates, since every input keeps its own range.

#include "KVFORMxKVF_FormEditConfiguration.h"
#include "Lumara_OptionsDialogBox.h"

class KVF_CheckBoxContainerGlyph;
class KVF_CheckBoxGlyph;
class KVF_ColorInputGlyph;
class KVF_ExclusiveAlternativeControlGroupGlyph;
class KVF_FloatInputGlyph;
class KVF_NumberPairInputGlyph;
class KVFORMxKVF_FormInputGlyph;
class KVGISxKVF_MapLayerListInputGlyph;
class KVGISxKVF_NorthArrowGlyph;
class SRBGFxKVF_OutputCoordinateSystemSelectionGlyph;

class LumaraOptionsDialogBoxPage_HomeView : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_HomeView(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);

    // The check boxes in the order of the element bits, from the lowest.
    static constexpr int32_t NumElements = 5;
};

class LumaraOptionsDialogBoxPage_Orientation : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Orientation(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    // The preview arrow follows the chosen direction.
    void RespondToControlChange(KVF_NotificationMessage &message) override;

    KVGISxKVF_NorthArrowGlyph *GetPreview() const { return Preview; }

private:
    Row<KVF_CustomRow<KVF_ExclusiveAlternativeControlGroupGlyph>> *Direction = nullptr;
    Row<KVF_ShownBySetValue<KVF_FloatRow>> *Angle = nullptr;
    KVGISxKVF_NorthArrowGlyph *Preview = nullptr;
};

class LumaraOptionsDialogBoxPage_Legend : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Legend(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
    void LoadControls() const override;

    // The legend's form-edit configuration, made on first use and kept for the run.
    static KVFORMxKVF_FormEditConfiguration &GetLegendFormEditConfiguration();
};

// A group page over the colour and layers pages.
class LumaraOptionsDialogBoxPage_Background : public LumaraOptionsDialogBoxPage_Abstract {
public:
    LumaraOptionsDialogBoxPage_Background(LumaraPlotOptionsSet *options, LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Background_Color : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Background_Color(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                LumaraPlotOptionsSet *options,
                                                LumaraPlotOptionsSet *snapshot);
};

class LumaraOptionsDialogBoxPage_Background_Layers : public LumaraOptionsDialogBoxPage_Rows {
public:
    LumaraOptionsDialogBoxPage_Background_Layers(KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent,
                                                 LumaraPlotOptionsSet *options,
                                                 LumaraPlotOptionsSet *snapshot);
};
