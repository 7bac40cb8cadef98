// The options dialog of a DXF drawing layer: an options hierarchy dialog whose pages edit the
// drawing's file, the coordinate system of its coordinates, the scales it shows at and the style
// it is drawn in, each field declared once in the page's form. Each page copies its own fields of
// the record when the dialog opens and puts them back on Cancel, so a cancelled dialog leaves the
// record as it was; the coordinate system confirmed with OK becomes the one the next new DXF layer
// starts with. Start-up puts the editing function into the layer's hook; the layer's
// DisplayOptionsDialogBox reaches it there.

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

// KeepDialogLayout is given this name for the dialog's layout. It has to stay the same from one
// run to the next, or a layout kept under the old name no longer belongs to this dialog.
constexpr char DialogName[] = "DialogBoxName_DXFMapLayerOptionsDialogBox";
// Used only on the Drawing page, which passes it to KVGISxKVF_BindAreaDisplay to name this source.
constexpr char SourceFile[] = "lib/KVGISxKVF/KVGISxKVF_DXFMapLayerOptionsDialogBox";

// Adds only the title to the shared layer options dialog. The type fixes the record as
// DXFMapLayerOptions and is the dialog type that the page constructors and AddPage accept.
class DXFMapLayerOptionsDialogBox : public KVGISxKVF_LayerOptionsDialogBox<DXFMapLayerOptions> {
public:
    explicit DXFMapLayerOptionsDialogBox(DXFMapLayerOptions &options)
        : KVGISxKVF_LayerOptionsDialogBox("AutoCAD DXF map layer options", options) {}
    ~DXFMapLayerOptionsDialogBox() override = default;
};

// Common base of the four pages. It passes the name to its own base twice and gives each page the
// general DXF help topic. The pages inherit this constructor with a using declaration, so a new
// page needs none of its own while a name and the dialog are enough for it.
class DXFMapLayerOptionsDialogBoxPage_Abstract
    : public KVGISxKVF_LayerOptionsDialogBoxPage<DXFMapLayerOptions> {
public:
    DXFMapLayerOptionsDialogBoxPage_Abstract(const KV_String &name, DXFMapLayerOptionsDialogBox &dialog)
        : KVGISxKVF_LayerOptionsDialogBoxPage(name, name, dialog) {
        AddHelpTopic("KVGIS_MapFormat_DXF_id", 0);
    }
    ~DXFMapLayerOptionsDialogBoxPage_Abstract() override = default;
};

// The file and coordinate system pages set this margin themselves. The Scale and Drawing pages do
// not call it and leave their layout to the shared helpers they use.
void SetPageMargin(KVF_ColumnGlyph *column) {
    column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
}

class DXFMapLayerOptionsDialogBoxPage_DXFName : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    // A field comes about in two steps: its binding to the record's member exists from the page's
    // construction, and the control is made here and attached to it. Attach has to come before
    // Get, which supplies the control for the layout.
    void AddClientControls(KVF_ColumnGlyph *column) override {
        SetPageMargin(column);
        FileInput.Attach(
            KVGISxKVF_NewLayerFileInput("KVGISxKVF_DXFMapLayer_DXFFile", "AutoCAD DXF File", "DXF"));
        KVF_FormLayout::AddLabelledAbove(column, FileInput.Get(), "DXF file name:");
    }

private:
    // Bind returns a reference to a field of Form. Form belongs to the base class, so it is
    // already constructed when this initializer runs and is destroyed after this page's own
    // members.
    Field<KVF_FileNameInputGlyph> &FileInput =
        Form.Bind<KVF_FileNameInputGlyph>(&DXFMapLayerOptions::DXFFilename);
};

class DXFMapLayerOptionsDialogBoxPage_CoordinateSystem : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        SetPageMargin(column);
        SystemInput.Attach(
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage));
        KVF_FormLayout::AddLabelledAbove(column, SystemInput.Get(),
                                         "Coordinate system used to specify locations in the DXF file:");
    }

private:
    // This is the member that EditDXFMapLayerOptions reads once the dialog has closed, to set the
    // starting system of new layers.
    Field<KVGISxKVF_CoordinateSystemInputGlyph> &SystemInput =
        Form.Bind<KVGISxKVF_CoordinateSystemInputGlyph>(&DXFMapLayerOptions::CoordinateSystemInputToken);
};

class DXFMapLayerOptionsDialogBoxPage_Scale : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override { Controls.AddTo(column); }

private:
    // Takes the base class's Form at construction, so the page declares no Field references and
    // only has to add the controls to its column.
    KVGISxKVF_LayerScaleFields<DXFMapLayerOptions> Controls{Form};
};

class DXFMapLayerOptionsDialogBoxPage_Drawing : public DXFMapLayerOptionsDialogBoxPage_Abstract {
public:
    using DXFMapLayerOptionsDialogBoxPage_Abstract::DXFMapLayerOptionsDialogBoxPage_Abstract;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The values in these constructors only start the controls off. The layer's own style is
        // tied to them by the bindings at the end of the class.
        DrawColorInput.Attach(new KVF_ColorInputGlyph(KVR_Black));
        FillColorInput.Attach(new KVF_ColorInputGlyph(KVR_Black));
        OpacityInput.Attach(new KVF_FloatInputGlyph(100, 4, 0, KVGISxKVF_MaxFillOpacity, 0));
        // Attach returns the new control, which allows the chained call. The symbol's own color
        // controls are hidden because this page has separate rows for the draw and fill colors.
        SymbolInput.Attach(new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol()))
            ->SetHideColorControls(true);
        PatternInput.Attach(new KVPICxKVF_DashLinePatternInputGlyph(
            KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)));
        LineWidthInput.Attach(new KVF_FloatInputGlyph(0.2, 6, 0, KVGISxKVF_MaxLineWidthInMillimeters, 0));
        // The dropdown comes from a shared helper and is bound by its counterpart,
        // KVGISxKVF_BindAreaDisplay, instead of by Form.Bind like the other fields here. The two
        // belong together, so change them together.
        AreaModeDropdown.Attach(KVGISxKVF_NewAreaDisplayDropdown());
        using KVF_FormLayout::WithUnit;
        // Each row takes its control with Get, so the Attach calls above must have run. The order
        // of the rows is set here alone; the order of the bindings below differs from it, with the
        // line width bound before the pattern.
        KVF_FormLayout::AddCaptionedTable(column,
                                          {
                                              {"Draw color: ", DrawColorInput.Get()},
                                              {"Fill color: ", FillColorInput.Get()},
                                              {"Fill opacity: ", WithUnit(OpacityInput.Get(), "  %")},
                                              {"Display points with: ", SymbolInput.Get()},
                                              {"Line pattern: ", PatternInput.Get()},
                                              {"Line width: ", WithUnit(LineWidthInput.Get(), "  mm")},
                                              {"Display areas by: ", AreaModeDropdown.Get()},
                                          });
    }

private:
    Field<KVF_ColorInputGlyph> &DrawColorInput =
        Form.Bind<KVF_ColorInputGlyph>(&DXFMapLayerOptions::DrawColor);
    Field<KVF_ColorInputGlyph> &FillColorInput =
        Form.Bind<KVF_ColorInputGlyph>(&DXFMapLayerOptions::FillColor);
    Field<KVF_FloatInputGlyph> &OpacityInput =
        Form.Bind<KVF_FloatInputGlyph>(&DXFMapLayerOptions::FillOpacity);
    Field<KVPICxKVF_SymbolInputGlyph> &SymbolInput =
        Form.Bind<KVPICxKVF_SymbolInputGlyph>(&DXFMapLayerOptions::PointSymbol);
    Field<KVF_FloatInputGlyph> &LineWidthInput =
        Form.Bind<KVF_FloatInputGlyph>(&DXFMapLayerOptions::LineWidthInMillimeters);
    Field<KVPICxKVF_DashLinePatternInputGlyph> &PatternInput =
        Form.Bind<KVPICxKVF_DashLinePatternInputGlyph>(&DXFMapLayerOptions::LineDashPattern);
    Field<KVGISxKVF_AreaDisplayDropdown> &AreaModeDropdown = KVGISxKVF_BindAreaDisplay(Form, SourceFile);
};

// Builds one page and hands it to the dialog. The page then carries two help topics: the general
// DXF one from the base constructor first, and the page's own after it.
template <class Page>
void AddPage(DXFMapLayerOptionsDialogBox &dialog, const char *name, const char *helpTopic) {
    // The page is not deleted here; from AddPage on, only the dialog holds the pointer.
    auto *page = new Page(name, dialog);
    page->AddHelpTopic(helpTopic, 0);
    dialog.AddPage(page);
}

// The dialog works directly on the caller's record, which must therefore live until Run returns.
// The pages are added in the order of the calls, and both they and the layout have to be in place
// before Run.
void EditDXFMapLayerOptions(DXFMapLayerOptions &options) {
    DXFMapLayerOptionsDialogBox dialog(options);
    KVF_FormLayout::KeepDialogLayout(dialog, DialogName);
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

// Is called with a stage and acts on Stage_InitializeGlobal only; other stages pass without
// effect. Until that stage has run, the layer's hook does not yet point to this dialog.
void KVGISxKVF_DXFMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        DXFMapLayerEditOptionsCallback = &EditDXFMapLayerOptions;
}

// The comma expression calls Register for its effect and then yields true, so that the call can
// serve as the initializer of a constant. Nothing reads the value. Only the function's address is
// handed over here, during static initialization; the hook itself is set later, in the callback.
const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_DXFMapLayer_InitializationServiceCallback), true);

} // namespace
