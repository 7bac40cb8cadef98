#include "Lumara_OptionsDialogBoxPages_View.h"

#include "KVFORMxKVF_FormInputGlyph.h"
#include "KVF_BorderGlyph.h"
#include "KVF_CheckBoxContainerGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_NumberPairInputGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVGISxKVF_MapLayerListInputGlyph.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KV_Assert.h"
#include "Lumara_DocumentContent.h"
#include "Lumara_OptionsDialogBoxPageParts.h"
#include "SRBGFxKVF_OutputCoordinateSystemSelectionGlyph.h"

#include <memory>

namespace {
constexpr const char *SourceName = "plotter/pages/Lumara_OptionsDialogBoxPages_View";
using Set = LumaraPlotOptionsSet;
using Group = KVF_ExclusiveAlternativeControlGroupGlyph;

// The home view's element check boxes, in the order of their bits from the lowest.
constexpr const char *ElementLabels[LumaraOptionsDialogBoxPage_HomeView::NumElements] = {
    "Contours", "Primary Grid", "Defined Area Polygon", "Geographic Annotations", "Background Map"};
// A declination at or below this draws no magnetic north on the preview.
constexpr double NoMagneticDeclination = -9.9e99;

KVF_NumberPairInputGlyph *NewCornerInput() {
    return new KVF_NumberPairInputGlyph(KV_Point<double>(0, 0), 10, KVF_FloatInputGlyph::GetMinLimit(),
                                        KVF_FloatInputGlyph::GetMaxLimit());
}
} // namespace

// ---- Home view ----

LumaraOptionsDialogBoxPage_HomeView::LumaraOptionsDialogBoxPage_HomeView(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Home View Description", "Home View", nullptr, options, snapshot) {
    AddHelpTopic("KVGISxKVF_HomeView_id", 0);
}

void LumaraOptionsDialogBoxPage_HomeView::AddClientControls(KVF_ColumnGlyph *column) {
    auto *elements = new KVF_CheckBoxGroupGlyph;
    for (int32_t k = 0; k < NumElements; ++k) {
        Elements[k] = new KVF_CheckBoxGlyph(ElementLabels[k]);
        elements->AddToBottom(Elements[k]);
    }
    auto *area = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    area->SetInterglyphMargin(Lumara_PageSpacing(KVF_SizeMetric_Space4));
    area->AddToBottom(
        new KVF_StoredLabelGlyph("The manually specified home view is defined by the points..."));
    FirstCorner = NewCornerInput();
    SecondCorner = NewCornerInput();
    area->AddToBottom(Lumara_NewPageRow({FirstCorner, "  ...and..."}));
    area->AddToBottom(SecondCorner);
    area->AddToBottom(new KVF_StoredLabelGlyph("...in the coordinate system..."));
    CoordinateSystem =
        new SRBGFxKVF_OutputCoordinateSystemSelectionGlyph(SRBGFOutputCoordinateSystem_PrimaryGrid);
    area->AddToBottom(CoordinateSystem);

    Method = new Group;
    Method->AddToBottom("Specified Plot Elements", elements, Group::ClientPlacement_Below);
    Method->AddToBottom("Manually Specified Area", area, Group::ClientPlacement_Below);
    AddStandardControl(column, Method, "Home view is of...");
}

void LumaraOptionsDialogBoxPage_HomeView::LoadControls() const {
    Method->SetValue(Options->GetHomeView());
    const KV_Rectangle<double> &r = Options->GetHomeViewManuallySpecifiedArea();
    FirstCorner->SetValue(KV_Point<double>(r.x, r.y));
    SecondCorner->SetValue(KV_Point<double>(r.x + r.width, r.y + r.height));
    CoordinateSystem->SetValue(Options->GetHomeViewManuallySpecifiedAreaCoordinateSystem());
    for (int32_t k = 0; k < NumElements; ++k)
        Elements[k]->SetValue((Options->GetHomeViewAutomaticElements() & (1u << k)) != 0);
}

void LumaraOptionsDialogBoxPage_HomeView::SaveControls() {
    Options->SetHomeView(static_cast<Set::HomeViewType>(Method->GetValue()));
    // The smallest rectangle holding both corners, which may be given in either order (the union of
    // two points alone keeps the first as origin).
    const KV_Point<double> first = FirstCorner->GetValue();
    Options->SetHomeViewManuallySpecifiedArea(
        KV_Union(KV_Rectangle<double>(first.x, first.y, 0, 0), SecondCorner->GetValue()));
    Options->SetHomeViewManuallySpecifiedAreaCoordinateSystem(CoordinateSystem->GetValue());
    uint32_t elements = 0;
    for (int32_t k = 0; k < NumElements; ++k)
        if (Elements[k]->GetValue())
            elements |= 1u << k;
    Options->SetHomeViewAutomaticElements(elements);
}

void LumaraOptionsDialogBoxPage_HomeView::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetHomeView(source.GetHomeView());
    destination.SetHomeViewManuallySpecifiedArea(source.GetHomeViewManuallySpecifiedArea());
    destination.SetHomeViewManuallySpecifiedAreaCoordinateSystem(
        source.GetHomeViewManuallySpecifiedAreaCoordinateSystem());
    destination.SetHomeViewAutomaticElements(source.GetHomeViewAutomaticElements());
}

// ---- Orientation ----

LumaraOptionsDialogBoxPage_Orientation::LumaraOptionsDialogBoxPage_Orientation(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Orientation Description", "Orientation", nullptr, options,
                                          snapshot) {
    AddHelpTopic("Lumara_PlotOrientation_id", 0);
}

void LumaraOptionsDialogBoxPage_Orientation::AddClientControls(KVF_ColumnGlyph *column) {
    Direction = new Group;
    for (const char *label : {"Up", "Down", "To the left", "To the right"})
        Direction->AddToBottom(label, nullptr, Group::ClientPlacement_Below);
    Angle = new KVF_FloatInputGlyph(0, 6, -360, 360, 0);
    Direction->AddToBottom("At an angle of...", Lumara_NewPageRow({Angle, "  degrees"}),
                           Group::ClientPlacement_Below);
    AddStandardControl(column, Direction, "North on the plot is...");

    Preview = new KVGISxKVF_NorthArrowGlyph(0, NoMagneticDeclination);
    const int32_t inside = KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
    // The arrow keeps its square, centred over the wider caption.
    auto *centred = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    const int32_t captionRoom = KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
    centred->AddToRightEdge(new KVF_HorizontalGlueGlyph(captionRoom));
    centred->AddToRightEdge(Preview);
    centred->AddToRightEdge(new KVF_HorizontalGlueGlyph(captionRoom));
    auto *frame = new KVF_BorderGlyph(centred, "North", KVF_BorderGlyph::LabelPosition_BottomCenter,
                                      KVF_Point(inside, inside), KVF_Canvas::Border_Etched, 0);
    // The framed preview keeps its natural width at the left of the page.
    auto *left = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    left->AddToRightEdge(new KVF_MarginGlyph(frame, Lumara_PageSpacing(KVF_SizeMetric_Space16), 0,
                                             2 * KVF_GetSizeMetric(KVF_SizeMetric_Space32).x, 0, 0));
    left->AddToRightEdge(new KVF_HorizontalGlueGlyph);
    column->AddToBottom(left);
}

void LumaraOptionsDialogBoxPage_Orientation::LoadControls() const {
    Direction->SetValue(Options->GetRotationCategory());
    Angle->SetValue(Options->GetRotationCustomAngle());
}

void LumaraOptionsDialogBoxPage_Orientation::SaveControls() {
    Options->SetRotationCategory(static_cast<Set::RotationCategoryType>(Direction->GetValue()));
    Options->SetRotationCustomAngle(Angle->GetValue());
}

void LumaraOptionsDialogBoxPage_Orientation::RespondToControlChange(KVF_NotificationMessage &) {
    if (!Preview)
        return;
    double angle = 0;
    switch (Direction->GetValue()) {
    case Set::RotationCategory_NorthUp:
        angle = 0;
        break;
    case Set::RotationCategory_NorthDown:
        angle = 180;
        break;
    case Set::RotationCategory_NorthLeft:
        angle = 270;
        break;
    case Set::RotationCategory_NorthRight:
        angle = 90;
        break;
    case Set::RotationCategory_Custom:
        angle = Angle->GetValue();
        break;
    default:
        KV_AssertText(false, "false", SourceName);
    }
    Preview->SetNorthArrowAngle(angle);
}

void LumaraOptionsDialogBoxPage_Orientation::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetRotationCategory(source.GetRotationCategory());
    destination.SetRotationCustomAngle(source.GetRotationCustomAngle());
}

// ---- Legend ----

LumaraOptionsDialogBoxPage_Legend::LumaraOptionsDialogBoxPage_Legend(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract(KV_String(), "Legend", nullptr, options, snapshot) {
    AddHelpTopic("Lumara_PlotOptions_Legend_id", 0);
}

KVFORMxKVF_FormEditConfiguration &LumaraOptionsDialogBoxPage_Legend::GetLegendFormEditConfiguration() {
    static const std::unique_ptr<KVFORMxKVF_FormEditConfiguration> configuration =
        std::make_unique<KVFORMxKVF_FormEditConfiguration>(
            Lumara_GetSampleDocumentStreamContentCompiler(), ".lumara_legend", "Lumara Legend",
            KV_FileName("Legend1.lumara_legend"), "Legend", "legend", "Lumara Legend");
    return *configuration;
}

void LumaraOptionsDialogBoxPage_Legend::AddClientControls(KVF_ColumnGlyph *column) {
    Form = new KVFORMxKVF_FormInputGlyph(GetLegendFormEditConfiguration());
    column->AddToBottom(Form);
}

void LumaraOptionsDialogBoxPage_Legend::LoadControls() const {
    // The preview draws the plot being edited, not the sample grid.
    Lumara_ShowPlotOptionsInSample(*Options);
    Form->SetValue(Options->GetLegend_Form());
}

void LumaraOptionsDialogBoxPage_Legend::SaveControls() {
    Options->SetLegend_Form(Form->GetValue());
}

void LumaraOptionsDialogBoxPage_Legend::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetLegend_Form(source.GetLegend_Form());
}

// ---- Background ----

LumaraOptionsDialogBoxPage_Background::LumaraOptionsDialogBoxPage_Background(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Background Description", "Background", nullptr, options,
                                          snapshot) {
    AddHelpTopic("KVGIS_MapBackground_id", 0);
}

LumaraOptionsDialogBoxPage_Background_Color::LumaraOptionsDialogBoxPage_Background_Color(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Background Color Description", "Color", parent, options,
                                          snapshot) {
    AddHelpTopic("KVGIS_MapBackground_id", 0);
    AddHelpTopic("KVGIS_MapBackground_Color_id", 0);
}

void LumaraOptionsDialogBoxPage_Background_Color::AddClientControls(KVF_ColumnGlyph *column) {
    Color = new KVF_ColorInputGlyph(KVR_Black);
    AddStandardControl(column, Color, "Background color:");
}

void LumaraOptionsDialogBoxPage_Background_Color::LoadControls() const {
    Color->SetValue(Options->GetBackgroundColor());
}

void LumaraOptionsDialogBoxPage_Background_Color::SaveControls() {
    Options->SetBackgroundColor(Color->GetValue());
}

void LumaraOptionsDialogBoxPage_Background_Color::CopyPageOptions(const Set &source, Set &destination) const {
    destination.SetBackgroundColor(source.GetBackgroundColor());
}

LumaraOptionsDialogBoxPage_Background_Layers::LumaraOptionsDialogBoxPage_Background_Layers(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Background Layers Description", "Layers", parent, options,
                                          snapshot) {
    AddHelpTopic("KVGIS_MapBackground_id", 0);
    AddHelpTopic("KVGIS_BackgroundMapFormats_id", 0);
    AddHelpTopic("Lumara_DisplayingBackgroundMaps_id", 0);
    AddHelpTopic("Lumara_OverlayingGrids_id", 0);
    AddHelpTopic("KVGIS_MapBackground_Layers_id", 0);
}

void LumaraOptionsDialogBoxPage_Background_Layers::AddClientControls(KVF_ColumnGlyph *column) {
    Layers = new KVGISxKVF_MapLayerListInputGlyph;
    Show = new KVF_CheckBoxContainerGlyph("Show background layers", Layers);
    Show->SetTopClientMarginThickness(Lumara_PageSpacing(KVF_SizeMetric_Space16));
    column->AddToBottom(Show);
}

void LumaraOptionsDialogBoxPage_Background_Layers::LoadControls() const {
    Show->SetValue(Options->GetBackgroundMaps_Show(), 0);
    Layers->SetValue(Options->GetBackgroundMaps_Layers());
}

void LumaraOptionsDialogBoxPage_Background_Layers::SaveControls() {
    Options->SetBackgroundMaps_Show(Show->GetValue(0));
    Options->SetBackgroundMaps_Layers(Layers->GetValue());
}

void LumaraOptionsDialogBoxPage_Background_Layers::CopyPageOptions(const Set &source,
                                                                   Set &destination) const {
    destination.SetBackgroundMaps_Show(source.GetBackgroundMaps_Show());
    destination.SetBackgroundMaps_Layers(source.GetBackgroundMaps_Layers());
}
