// The options dialog of a CADRG chart layer: the chart's table of contents file and the
// brightness, contrast and position adjustments the layer draws it with. Start-up puts the
// editing function into the layer's hook; the layer's DisplayOptionsDialogBox reaches it there.
// The record is written only when the user confirms; Cancel leaves it as it was.

#include "KVGISxKVF_LayerOptionsDialogLayout.h"

#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVGIS_CADRGMapLayer.h"

#include "KV_InitializationService.h"

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_CADRGMapLayerOptionsLinkAnchor = 1;

namespace {

constexpr char DialogName[] = "DialogBoxName_CADRGMapLayerOptionsDialogBox";
constexpr double AdjustmentLimit = 100;
constexpr double TweakLimitInDegrees = 0.1;

class CADRGMapLayerOptionsDialogBox : public KVF_StandardDialogBox {
public:
    explicit CADRGMapLayerOptionsDialogBox(CADRGMapLayerOptions &options)
        : KVF_StandardDialogBox(Modal, "Compressed ARC Digitized Raster Graphics (CADRG) map layer options",
                                ButtonsBelowRight, false),
          Options(options) {}
    ~CADRGMapLayerOptionsDialogBox() override = default;

    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        TableOfContentsInput = KVGISxKVF_NewLayerFileInput("KVGISxKVF_CADRGMapLayer_TOCFile",
                                                           "CADRG Table of Contents File", "TOC");
        KVGISxKVF_AddLabelled(column, TableOfContentsInput, "Table of contents file:");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        BrightnessInput = new KVF_FloatInputGlyph(0, 4, -AdjustmentLimit, AdjustmentLimit, 0);
        KVGISxKVF_AddLabelled(column, BrightnessInput, "Brightness adjustment (-100 to 100):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space8);
        ContrastInput = new KVF_FloatInputGlyph(0, 4, -AdjustmentLimit, AdjustmentLimit, 0);
        KVGISxKVF_AddLabelled(column, ContrastInput, "Contrast adjustment (-100 to 100):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        LongitudeTweakInput = new KVF_FloatInputGlyph(0, 9, -TweakLimitInDegrees, TweakLimitInDegrees, 0);
        KVGISxKVF_AddLabelled(column, LongitudeTweakInput, "Longitude Tweak (-0.1 to 0.1 \xB0):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space8);
        LatitudeTweakInput = new KVF_FloatInputGlyph(0, 9, -TweakLimitInDegrees, TweakLimitInDegrees, 0);
        KVGISxKVF_AddLabelled(column, LatitudeTweakInput, "Latitude Tweak (-0.1 to 0.1 \xB0):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        column->AddToBottom(
            new KVF_SimpleBreakingTextDisplayGlyph("The table of contents is a file named \"A.TOC\".  You "
                                                   "will find it in the root directory (i.e., the "
                                                   "RPF directory) of the CADRG map that you wish to load."));
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
    }

    void LoadControls() override {
        TableOfContentsInput->SetValue(Options.TableOfContentsFile);
        KVGISxKVF_LoadClamped(BrightnessInput, Options.BrightnessAmount);
        KVGISxKVF_LoadClamped(ContrastInput, Options.ContrastAmount);
        KVGISxKVF_LoadClamped(LongitudeTweakInput, Options.CorrectionOffsetInLongLat.x);
        KVGISxKVF_LoadClamped(LatitudeTweakInput, Options.CorrectionOffsetInLongLat.y);
    }

    void SaveControls() override {
        Options.TableOfContentsFile = TableOfContentsInput->GetValue();
        Options.BrightnessAmount = BrightnessInput->GetValue();
        Options.ContrastAmount = ContrastInput->GetValue();
        Options.CorrectionOffsetInLongLat =
            KV_Point<double>(LongitudeTweakInput->GetValue(), LatitudeTweakInput->GetValue());
    }

private:
    CADRGMapLayerOptions &Options;
    KVF_FileNameInputGlyph *TableOfContentsInput = nullptr;
    KVF_FloatInputGlyph *BrightnessInput = nullptr;
    KVF_FloatInputGlyph *ContrastInput = nullptr;
    KVF_FloatInputGlyph *LongitudeTweakInput = nullptr;
    KVF_FloatInputGlyph *LatitudeTweakInput = nullptr;
};

void EditCADRGMapLayerOptions(CADRGMapLayerOptions &options) {
    CADRGMapLayerOptionsDialogBox dialog(options);
    KVGISxKVF_KeepDialogLayout(dialog, DialogName);
    dialog.AddHelpTopic("KVGIS_MapFormat_CADRG_id", 0);
    dialog.Run();
}

void KVGISxKVF_CADRGMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        CADRGMapLayerEditOptionsCallback = &EditCADRGMapLayerOptions;
}

const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_CADRGMapLayer_InitializationServiceCallback), true);

} // namespace
