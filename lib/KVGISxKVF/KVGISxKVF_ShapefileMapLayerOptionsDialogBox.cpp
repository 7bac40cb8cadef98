/*
 * Puts the options of one shapefile layer on a four-page dialog and hooks that dialog into the GIS
 * library. A page binds its fields to members of the options while it is constructed; its
 * AddClientControls later makes the glyphs, attaches them to those fields and lays them out.
 * EditShapefileMapLayerOptions builds the dialog and its pages, runs it, and then records the
 * chosen coordinate system as the default. A static object registers the start-up callback that
 * makes this function reachable.
 */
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

// The position of a text is the value of its KVGISxKVF_AreaDisplayType entry:
// KVGISxKVF_AreaDisplay_Fill is 1 and so picks "filling them". Reordering the enum or this list
// means changing both. The extern declaration in the header gives this constant array external
// linkage, which a namespace-scope const would otherwise lack.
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
        // The dialog gets a configuration folder under its own name, so changing the name means a
        // different folder.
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
        // The topic on the file format comes first, then the page's own topic, so each page of
        // this dialog leads to both.
        AddHelpTopic("KVGIS_MapFormat_Shapefile_id", 0);
        AddHelpTopic(helpTopic, 0);
    }
};

class ShapefileNamePage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit ShapefileNamePage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Shapefile Name", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_ShapefileName_id", dialog) {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        // Attach gives the bound field its glyph, and Get hands that glyph to the layout. The
        // glyph must therefore be attached before the layout line asks for it.
        File.Attach(KVGISxKVF_NewLayerFileInput("KVGISxKVF_ShapefileMapLayer_ShapefileFile",
                                                "ARC/INFO Shapefile", "shp"));
        KVF_FormLayout::AddLabelledAbove(column, File.Get(), "Shapefile file name:");
    }

private:
    // Form belongs to the base class and so exists when this initializer runs. The binding is made
    // here, at construction, while the glyph follows in AddClientControls.
    Field<KVF_FileNameInputGlyph> &File = Form.Bind<KVF_FileNameInputGlyph>(&Options::ShapefileFilename);
};

class CoordinateSystemPage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit CoordinateSystemPage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Coordinate System", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_CoordinateSystem_id",
              dialog) {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        System.Attach(
            new KVGISxKVF_CoordinateSystemInputGlyph(KVGISxKVF_CoordinateSystemInput_Options_Usage_Storeage));
        KVF_FormLayout::AddLabelledAbove(column, System.Get(),
                                         "Coordinate system used to specify locations in the shapefile:");
    }

private:
    // The input glyph is bound to the token in the options; the same member is copied into the
    // library's default after the dialog has run.
    Field<KVGISxKVF_CoordinateSystemInputGlyph> &System =
        Form.Bind<KVGISxKVF_CoordinateSystemInputGlyph>(&Options::CoordinateSystemInputToken);
};

class ScalePage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit ScalePage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Scale", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_Scale_id", dialog) {}
    void AddClientControls(KVF_ColumnGlyph *column) override { Controls.AddTo(column); }

private:
    // The scale controls come as a ready group that is handed this page's form, so the page itself
    // binds no field and just passes the column on.
    KVGISxKVF_LayerScaleFields<Options> Controls{Form};
};

class DrawingPage : public ShapefileMapLayerOptionsDialogBoxPage_Abstract {
public:
    explicit DrawingPage(ShapefileMapLayerOptionsDialogBox &dialog)
        : ShapefileMapLayerOptionsDialogBoxPage_Abstract(
              "Drawing", "KVGIS_MapFormat_Shapefile_LayerOptionsDialogBox_Drawing_id", dialog) {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        // The values given to these constructors are starting values of the controls; the layer's
        // settings are tied to them through the bindings below.
        Symbol.Attach(new KVPICxKVF_SymbolInputGlyph(KVPIC_GetDefaultSymbol()));
        LineColor.Attach(new KVF_ColorInputGlyph(KVR_Black));
        Pattern.Attach(new KVPICxKVF_DashLinePatternInputGlyph(
            KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Solid)));
        LineWidth.Attach(new KVF_FloatInputGlyph(0.2, 6, 0, KVGISxKVF_MaxLineWidthInMillimeters, 0));
        FillColor.Attach(new KVF_ColorInputGlyph(KVR_Black));
        Opacity.Attach(new KVF_FloatInputGlyph(100, 4, 0, KVGISxKVF_MaxFillOpacity, 0));
        Areas.Attach(KVGISxKVF_NewAreaDisplayDropdown());
        using KVF_FormLayout::WithUnit;
        KVF_FormLayout::AddCaptionedTable(column, {
                                                      {"Point symbol: ", Symbol.Get()},
                                                      {"Line color: ", LineColor.Get()},
                                                      {"Line pattern: ", Pattern.Get()},
                                                      {"Line width: ", WithUnit(LineWidth.Get(), "  mm")},
                                                      {"Fill color: ", FillColor.Get()},
                                                      {"Fill opacity: ", WithUnit(Opacity.Get(), "  %")},
                                                      {"Display areas by: ", Areas.Get()},
                                                  });
    }

private:
    Field<KVPICxKVF_SymbolInputGlyph> &Symbol = Form.Bind<KVPICxKVF_SymbolInputGlyph>(&Options::PointSymbol);
    Field<KVF_ColorInputGlyph> &LineColor = Form.Bind<KVF_ColorInputGlyph>(&Options::DrawColor);
    Field<KVPICxKVF_DashLinePatternInputGlyph> &Pattern =
        Form.Bind<KVPICxKVF_DashLinePatternInputGlyph>(&Options::LineDashPattern);
    Field<KVF_FloatInputGlyph> &LineWidth = Form.Bind<KVF_FloatInputGlyph>(&Options::LineWidthInMillimeters);
    Field<KVF_ColorInputGlyph> &FillColor = Form.Bind<KVF_ColorInputGlyph>(&Options::FillColor);
    Field<KVF_FloatInputGlyph> &Opacity = Form.Bind<KVF_FloatInputGlyph>(&Options::FillOpacity);
    // One dropdown stands for two flags of the options, so it is bound by a helper and not through
    // a single member pointer as the fields above are.
    Field<KVGISxKVF_AreaDisplayDropdown> &Areas = KVGISxKVF_BindAreaDisplay(Form, SourceFile);
};

// Constructing the one instance at namespace scope performs the registration during static
// initialization, before any stage callback is needed.
struct RegisterCallback {
    RegisterCallback() {
        KV_InitializationService::Register(&KVGISxKVF_ShapefileMapLayerOptions_InitializationServiceCallback);
    }
} RegisterCallbackInstance;

} // namespace

// The pair false, false reads as outline and the pair false, true as fill. Passing the first
// result to KVGISxKVF_SetAreaDisplay gives true, false, so a pair with both flags off does not
// come back unchanged.
KVGISxKVF_AreaDisplayType KVGISxKVF_GetAreaDisplay(bool outlinePolys, bool fillPolys) {
    if (!fillPolys)
        return KVGISxKVF_AreaDisplay_Outline;
    return outlinePolys ? KVGISxKVF_AreaDisplay_OutlineAndFill : KVGISxKVF_AreaDisplay_Fill;
}

// Outline gives true, false; fill gives false, true; the combined entry differs from both
// constants compared here and so sets both flags.
void KVGISxKVF_SetAreaDisplay(KVGISxKVF_AreaDisplayType display, bool &outlinePolys, bool &fillPolys) {
    outlinePolys = display != KVGISxKVF_AreaDisplay_Fill;
    fillPolys = display != KVGISxKVF_AreaDisplay_Outline;
}

void EditShapefileMapLayerOptions(ShapefileMapLayerOptions &options) {
    ShapefileMapLayerOptionsDialogBox dialog(options);
    // The pages keep working with this dialog through the reference they are given, and they are
    // added in the order subject, position, scale, appearance.
    dialog.AddPage(new ShapefileNamePage(dialog));
    dialog.AddPage(new CoordinateSystemPage(dialog));
    dialog.AddPage(new ScalePage(dialog));
    dialog.AddPage(new DrawingPage(dialog));
    dialog.Run();
    // Cancel leaves Run by an exception, so this line is reached only when the dialog was
    // accepted. It must stay after Run, since before it the options still hold the old coordinate
    // system.
    KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem() = options.CoordinateSystemInputToken;
}

void KVGISxKVF_ShapefileMapLayerOptions_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    // Other stages are ignored; the hook is set at this one stage.
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        ShapefileMapLayerEditOptionsCallback = &EditShapefileMapLayerOptions;
}
