#include "KVGISxKVF_ShapefileMapLayerOptionsDialogBox.h"

#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_LayerOptionsDialogLayout.h"

#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KV_Assert.h"

const char *const KVGISxKVF_AreaDisplayTexts[3] = {"drawing their outline", "filling them",
                                                   "drawing their outline and filling them"};

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_ShapefileMapLayerOptionsLinkAnchor = 1;

namespace {

const char *const SourceFile = "lib/KVGISxKVF/KVGISxKVF_ShapefileMapLayerOptionsDialogBox";

using Options = ShapefileMapLayerOptions;

class ShapefileMapLayerOptionsDialogBox : public KVGISxKVF_LayerOptionsDialogBox<Options> {
public:
    explicit ShapefileMapLayerOptionsDialogBox(Options &live)
        : KVGISxKVF_LayerOptionsDialogBox("ARC/INFO Shapefile (SHP) map layer options", live) {
        SetUserConfigurationFolder(KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder(
            "DialogBoxName_ShapefileMapLayerOptionsDialogBox"));
    }
};

// A page of the dialog, under its name as both description and label.
class ShapefileMapLayerOptionsDialogBoxPage_Abstract : public KVGISxKVF_LayerOptionsDialogBoxPage<Options> {
public:
    ShapefileMapLayerOptionsDialogBoxPage_Abstract(const KV_String &name, const KV_String &helpTopic,
                                                   ShapefileMapLayerOptionsDialogBox &dialog)
        : KVGISxKVF_LayerOptionsDialogBoxPage(name, name, dialog) {
        AddHelpTopic("KVGIS_MapFormat_Shapefile_id", 0);
        AddHelpTopic(helpTopic, 0);
    }
};

class ShapefileNamePage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit ShapefileNamePage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Shapefile Name", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_ShapefileName_id", dialog) {}
    void CopyPageOptions(const Options &from, Options &to) const override {
        to.ShapefileFilename = from.ShapefileFilename;
    }
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        File = new KVF_FileNameInputGlyph(KV_FileName());
        File->SetOptionsFolderName("KVGISxKVF_ShapefileMapLayer_ShapefileFile");
        File->AddFilter("ARC/INFO Shapefile", "shp", nullptr, false);
        column->AddToBottom(KVGISxKVF_Labelled(File, "Shapefile file name:"));
    }
    void LoadControls() const override { File->SetFilename(Live->ShapefileFilename); }
    void SaveControls() override { Live->ShapefileFilename = File->GetFilename(); }

private:
    KVF_FileNameInputGlyph *File = nullptr;
};

class CoordinateSystemPage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit CoordinateSystemPage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Coordinate System", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_CoordinateSystem_id",
              dialog) {}
    void CopyPageOptions(const Options &from, Options &to) const override {
        to.CoordinateSystemInputToken = from.CoordinateSystemInputToken;
    }
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        System =
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage);
        column->AddToBottom(
            KVGISxKVF_Labelled(System, "Coordinate system used to specify locations in the shapefile:"));
    }
    void LoadControls() const override { System->SetValue(Live->CoordinateSystemInputToken); }
    void SaveControls() override { Live->CoordinateSystemInputToken = System->GetValue(); }

private:
    KVGISxKVF_CoordinateSystemInputGlyph *System = nullptr;
};

class ScalePage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit ScalePage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Scale", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_Scale_id", dialog) {}
    void CopyPageOptions(const Options &from, Options &to) const override {
        KVGISxKVF_LayerScaleControls::Copy(from, to);
    }
    void AddClientControls(KVF_ColumnGlyph *column) override { Controls.AddTo(column); }
    void LoadControls() const override { Controls.Load(*Live); }
    void SaveControls() override { Controls.Save(*Live); }

private:
    KVGISxKVF_LayerScaleControls Controls;
};

class DrawingPage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit DrawingPage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Drawing", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_Drawing_id", dialog) {}
    void CopyPageOptions(const Options &from, Options &to) const override {
        KVGISxKVF_CopyDrawingStyle(from, to);
    }
    void AddClientControls(KVF_ColumnGlyph *column) override {
        Symbol = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
        LineColor = new KVF_ColorInputGlyph(KVR_Black);
        Pattern = new KVPICxKVF_DashLinePatternInputGlyph(
            KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
        LineWidth = new KVF_FloatInputGlyph(0.2, 6, 0, KVGISxKVF_MaxLineWidthInMillimeters, 0);
        FillColor = new KVF_ColorInputGlyph(KVR_Black);
        Opacity = new KVF_FloatInputGlyph(100, 4, 0, KVGISxKVF_MaxFillOpacity, 0);
        Areas = KVGISxKVF_NewAreaDisplayDropdown();
        KVGISxKVF_AddCaptionedTable(column, {
                                                {"Point symbol: ", Symbol},
                                                {"Line color: ", LineColor},
                                                {"Line pattern: ", Pattern},
                                                {"Line width: ", KVGISxKVF_WithUnit(LineWidth, "  mm")},
                                                {"Fill color: ", FillColor},
                                                {"Fill opacity: ", KVGISxKVF_WithUnit(Opacity, "  %")},
                                                {"Display areas by: ", Areas},
                                            });
    }
    void LoadControls() const override {
        Symbol->SetValue(Live->PointSymbol);
        LineColor->SetValue(Live->DrawColor);
        Pattern->SetValue(Live->LineDashPattern);
        LineWidth->SetValue(Live->LineWidthInMillimeters);
        FillColor->SetValue(Live->FillColor);
        Opacity->SetValue(Live->FillOpacity);
        Areas->SetValueByIndex(KVGISxKVF_GetAreaDisplay(Live->OutlinePolys, Live->FillPolys));
    }
    void SaveControls() override {
        Live->PointSymbol = Symbol->GetValue();
        Live->DrawColor = LineColor->GetValue();
        Live->LineDashPattern = Pattern->GetValue();
        Live->LineWidthInMillimeters = LineWidth->GetValue();
        Live->FillColor = FillColor->GetValue();
        Live->FillOpacity = Opacity->GetValue();
        KVGISxKVF_SaveAreaDisplay(Areas, *Live, SourceFile);
    }

private:
    KVPICxKVF_SymbolInputGlyph *Symbol = nullptr;
    KVF_ColorInputGlyph *LineColor = nullptr;
    KVPICxKVF_DashLinePatternInputGlyph *Pattern = nullptr;
    KVF_FloatInputGlyph *LineWidth = nullptr;
    KVF_ColorInputGlyph *FillColor = nullptr;
    KVF_FloatInputGlyph *Opacity = nullptr;
    KVGISxKVF_AreaDisplayDropdown *Areas = nullptr;
};

struct RegisterCallback {
    RegisterCallback() {
        KV_InitializationService::Register(&KVGISxKVF_ShapefileMapLayerOptions_InitializationServiceCallback);
    }
} RegisterCallbackInstance;

} // namespace

KVGISxKVF_AreaDisplayType KVGISxKVF_GetAreaDisplay(bool outlinePolys, bool fillPolys) {
    if (!fillPolys)
        return KVGISxKVF_AreaDisplay_Outline;
    return outlinePolys ? KVGISxKVF_AreaDisplay_OutlineAndFill : KVGISxKVF_AreaDisplay_Fill;
}

void KVGISxKVF_SetAreaDisplay(KVGISxKVF_AreaDisplayType display, bool &outlinePolys, bool &fillPolys) {
    outlinePolys = display != KVGISxKVF_AreaDisplay_Fill;
    fillPolys = display != KVGISxKVF_AreaDisplay_Outline;
}

void EditShapefileMapLayerOptions(ShapefileMapLayerOptions &options) {
    ShapefileMapLayerOptionsDialogBox dialog(options);
    dialog.AddPage(new ShapefileNamePage(dialog));
    dialog.AddPage(new CoordinateSystemPage(dialog));
    dialog.AddPage(new ScalePage(dialog));
    dialog.AddPage(new DrawingPage(dialog));
    dialog.Run();
    KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem() = options.CoordinateSystemInputToken;
}

void KVGISxKVF_ShapefileMapLayerOptions_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        ShapefileMapLayerEditOptionsCallback = &EditShapefileMapLayerOptions;
}
