// The options dialog of a DXF drawing layer: an options hierarchy dialog whose pages edit the
// drawing's file, the coordinate system of its coordinates, the scales it shows at and the style
// it is drawn in. Each page copies its own fields of the record when the dialog opens and puts
// them back on Cancel, so a cancelled dialog leaves the record as it was; the coordinate system
// confirmed with OK becomes the one the next new DXF layer starts with. Start-up puts the editing
// function into the layer's hook; the layer's DisplayOptionsDialogBox reaches it there.

#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KVGISxKVF_LayerOptionsDialogLayout.h"
#include "KVGISxKVF_ShapefileMapLayerOptionsDialogBox.h"

#include "KVF_ColorInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_DXFMapLayer.h"
#include "KVPICxKVF_DashLinePatternInput.h"
#include "KVPICxKVF_SymbolInputGlyph.h"

#include "KV_InitializationService.h"

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_DXFMapLayerOptionsLinkAnchor = 1;

namespace {

constexpr char DialogName[] = "DialogBoxName_DXFMapLayerOptionsDialogBox";
constexpr char SourceFile[] = "lib/KVGISxKVF/KVGISxKVF_DXFMapLayerOptionsDialogBox";

class DXFMapLayerOptionsDialogBox : public KVGISxKVF_LayerOptionsDialogBox<DXFMapLayerOptions> {
public:
    explicit DXFMapLayerOptionsDialogBox(DXFMapLayerOptions &options)
        : KVGISxKVF_LayerOptionsDialogBox("AutoCAD DXF map layer options", options) {}
    ~DXFMapLayerOptionsDialogBox() override = default;
};

class DXFMapLayerOptionsDialogBoxPage_Abstract
    : public KVGISxKVF_LayerOptionsDialogBoxPage<DXFMapLayerOptions> {
public:
    DXFMapLayerOptionsDialogBoxPage_Abstract(const KV_String &name, DXFMapLayerOptionsDialogBox &dialog)
        : KVGISxKVF_LayerOptionsDialogBoxPage(name, name, dialog) {
        AddHelpTopic("KVGIS_MapFormat_DXF_id", 0);
    }
    ~DXFMapLayerOptionsDialogBoxPage_Abstract() override = default;
};

void SetPageMargin(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
}

class DXFMapLayerOptionsDialogBoxPage_DXFName : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        SetPageMargin(column);
        FileInput = KVGISxKVF_NewLayerFileInput("KVGISxKVF_DXFMapLayer_DXFFile", "AutoCAD DXF File", "DXF");
        KVGISxKVF_AddLabelled(column, FileInput, "DXF file name:");
    }
    void LoadControls() const override { FileInput->SetValue(Live->DXFFilename); }
    void SaveControls() override { Live->DXFFilename = FileInput->GetValue(); }
    void CopyPageOptions(const DXFMapLayerOptions &from, DXFMapLayerOptions &to) const override {
        to.DXFFilename = from.DXFFilename;
    }

private:
    KVF_FileNameInputGlyph *FileInput = nullptr;
};

class DXFMapLayerOptionsDialogBoxPage_CoordinateSystem : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        SetPageMargin(column);
        SystemInput =
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage);
        KVGISxKVF_AddLabelled(column, SystemInput,
                              "Coordinate system used to specify locations in the DXF file:");
    }
    void LoadControls() const override { SystemInput->SetValue(Live->CoordinateSystemInputToken); }
    void SaveControls() override { Live->CoordinateSystemInputToken = SystemInput->GetValue(); }
    void CopyPageOptions(const DXFMapLayerOptions &from, DXFMapLayerOptions &to) const override {
        to.CoordinateSystemInputToken = from.CoordinateSystemInputToken;
    }

private:
    KVGISxKVF_CoordinateSystemInputGlyph *SystemInput = nullptr;
};

class DXFMapLayerOptionsDialogBoxPage_Scale : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override { Controls.AddTo(column); }
    void LoadControls() const override { Controls.Load(*Live); }
    void SaveControls() override { Controls.Save(*Live); }
    void CopyPageOptions(const DXFMapLayerOptions &from, DXFMapLayerOptions &to) const override {
        KVGISxKVF_LayerScaleControls::Copy(from, to);
    }

private:
    KVGISxKVF_LayerScaleControls Controls;
};

class DXFMapLayerOptionsDialogBoxPage_Drawing : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        DrawColorInput = new KVF_ColorInputGlyph(KVR_Black);
        FillColorInput = new KVF_ColorInputGlyph(KVR_Black);
        OpacityInput = new KVF_FloatInputGlyph(100, 4, 0, KVGISxKVF_MaxFillOpacity, 0);
        SymbolInput = new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol());
        SymbolInput->SetHideColorControls(true);
        PatternInput = new KVPICxKVF_DashLinePatternInputGlyph(
            KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid));
        LineWidthInput = new KVF_FloatInputGlyph(0.2, 6, 0, KVGISxKVF_MaxLineWidthInMillimeters, 0);
        AreaModeDropdown = KVGISxKVF_NewAreaDisplayDropdown();
        KVGISxKVF_AddCaptionedTable(column, {
                                                {"Draw color: ", DrawColorInput},
                                                {"Fill color: ", FillColorInput},
                                                {"Fill opacity: ", KVGISxKVF_WithUnit(OpacityInput, "  %")},
                                                {"Display points with: ", SymbolInput},
                                                {"Line pattern: ", PatternInput},
                                                {"Line width: ", KVGISxKVF_WithUnit(LineWidthInput, "  mm")},
                                                {"Display areas by: ", AreaModeDropdown},
                                            });
    }

    void LoadControls() const override {
        DrawColorInput->SetValue(Live->DrawColor);
        FillColorInput->SetValue(Live->FillColor);
        KVGISxKVF_LoadClamped(OpacityInput, Live->FillOpacity);
        SymbolInput->SetValue(Live->PointSymbol);
        KVGISxKVF_LoadClamped(LineWidthInput, Live->LineWidthInMillimeters);
        PatternInput->SetValue(Live->LineDashPattern);
        AreaModeDropdown->SetValueByIndex(KVGISxKVF_GetAreaDisplay(Live->OutlinePolys, Live->FillPolys));
    }

    void SaveControls() override {
        Live->DrawColor = DrawColorInput->GetValue();
        Live->FillColor = FillColorInput->GetValue();
        Live->FillOpacity = OpacityInput->GetValue();
        Live->PointSymbol = SymbolInput->GetValue();
        Live->LineWidthInMillimeters = LineWidthInput->GetValue();
        Live->LineDashPattern = PatternInput->GetValue();
        KVGISxKVF_SaveAreaDisplay(AreaModeDropdown, *Live, SourceFile);
    }

    void CopyPageOptions(const DXFMapLayerOptions &from, DXFMapLayerOptions &to) const override {
        KVGISxKVF_CopyDrawingStyle(from, to);
    }

private:
    KVF_ColorInputGlyph *DrawColorInput = nullptr;
    KVF_ColorInputGlyph *FillColorInput = nullptr;
    KVF_FloatInputGlyph *OpacityInput = nullptr;
    KVPICxKVF_SymbolInputGlyph *SymbolInput = nullptr;
    KVPICxKVF_DashLinePatternInputGlyph *PatternInput = nullptr;
    KVF_FloatInputGlyph *LineWidthInput = nullptr;
    KVGISxKVF_AreaDisplayDropdown *AreaModeDropdown = nullptr;
};

template <class Page>
void AddPage(DXFMapLayerOptionsDialogBox &dialog, const char *name, const char *helpTopic) {
    auto *page = new Page(name, dialog);
    page->AddHelpTopic(helpTopic, 0);
    dialog.AddPage(page);
}

void EditDXFMapLayerOptions(DXFMapLayerOptions &options) {
    DXFMapLayerOptionsDialogBox dialog(options);
    KVGISxKVF_KeepDialogLayout(dialog, DialogName);
    AddPage<DXFMapLayerOptionsDialogBoxPage_DXFName>(
        dialog, "DXF Filename", "KVGIS_MapFormat_DXF_LayerOptionsDialogBox_DXFFilename_id");
    AddPage<DXFMapLayerOptionsDialogBoxPage_CoordinateSystem>(
        dialog, "Coordinate System", "KVGIS_MapFormat_DXF_LayerOptionsDialogBox_CoordinateSystem_id");
    AddPage<DXFMapLayerOptionsDialogBoxPage_Scale>(dialog, "Scale",
                                                   "KVGIS_MapFormat_DXF_LayerOptionsDialogBox_Scale_id");
    AddPage<DXFMapLayerOptionsDialogBoxPage_Drawing>(dialog, "Drawing",
                                                     "KVGIS_MapFormat_DXF_LayerOptionsDialogBox_Drawing_id");
    dialog.Run();
    // The system confirmed last is where the next DXF layer starts.
    KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem() = options.CoordinateSystemInputToken;
}

void KVGISxKVF_DXFMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        DXFMapLayerEditOptionsCallback = &EditDXFMapLayerOptions;
}

const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_DXFMapLayer_InitializationServiceCallback), true);

} // namespace
