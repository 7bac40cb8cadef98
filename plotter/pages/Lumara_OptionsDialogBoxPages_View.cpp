/*
 * Builds the option pages for a plot's home view, orientation, legend and background. Most
 * constructors declare rows that tie a control to a getter and setter of the plot options set, so
 * loading a page runs the getters and saving it runs the setters. A row ended with Within() is not
 * laid out by itself: a later row's factory fetches its control with Get() and places it inside a
 * group or check box, so the inner rows must be declared first. The orientation page also keeps a
 * live preview in step with its controls, and the legend page points the shared sample at the
 * options being edited before it loads.
 */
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
// Passed to the assertion in the orientation page as the place of the failure.
constexpr const char *SourceName = "plotter/pages/Lumara_OptionsDialogBoxPages_View";
using Set = LumaraPlotOptionsSet;
using Group = KVF_ExclusiveAlternativeControlGroupGlyph;

// The home view's element check boxes, in the order of their bits from the lowest.
constexpr const char *ElementLabels[LumaraOptionsDialogBoxPage_HomeView::NumElements] = {
    "Contours", "Primary Grid", "Defined Area Polygon", "Geographic Annotations", "Background Map"};
// A declination at or below this draws no magnetic north on the preview.
constexpr double NoMagneticDeclination = -9.9e99;

// Both corners use this factory, so they accept the same range, which is as wide as the float
// input itself allows. The starting point (0, 0) is replaced once the row shows the stored area.
KVF_NumberPairInputGlyph *NewCornerInput() {
    return new KVF_NumberPairInputGlyph(KV_Point<double>(0, 0), 10, KVF_FloatInputGlyph::GetMinLimit(),
                                        KVF_FloatInputGlyph::GetMaxLimit());
}
} // namespace

// ---- Home view ----

namespace {
// The element check boxes, one per bit of the field from the lowest.
struct HomeViewElementsRow : KVF_RowKind<KVF_CheckBoxGroupGlyph> {
    // The boxes are added in label order, and that order alone decides which bit each one stands
    // for. Reordering ElementLabels would therefore change the meaning of stored values.
    KVF_CheckBoxGroupGlyph *Make() const {
        auto *elements = new KVF_CheckBoxGroupGlyph;
        for (const char *label : ElementLabels)
            elements->AddToBottom(new KVF_CheckBoxGlyph(label));
        return elements;
    }
    // Walks the group's children and gives the next bit to each check box it meets; a child of
    // another kind is passed over without using up a bit. A value of 5 (binary 101) ticks the
    // first and third boxes, "Contours" and "Defined Area Polygon", and clears the rest.
    static void Show(Control &control, uint32_t elements) {
        uint32_t bit = 1;
        for (KVF_Glyph *child = control.GetFirstChild(); child; child = control.GetNextChild(child))
            if (auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(child)) {
                box->SetValue((elements & bit) != 0);
                bit <<= 1;
            }
    }
    // The reverse of Show, and it must walk the children in the same way for the bits to agree.
    // The result starts from zero and not from the stored value, so a bit that has no check box is
    // dropped on saving. With only the second and fifth boxes ticked it returns 2 + 16 = 18.
    static uint32_t Take(const Control &control) {
        uint32_t elements = 0;
        uint32_t bit = 1;
        for (KVF_Glyph *child = control.GetFirstChild(); child; child = control.GetNextChild(child))
            if (const auto *box = dynamic_cast<const KVF_CheckBoxGlyph *>(child)) {
                if (box->GetValue())
                    elements |= bit;
                bit <<= 1;
            }
        return elements;
    }
};
} // namespace

// The manual area is the smallest rectangle holding both corners, which may be given in either
// order: the first corner's row sets the area to that point, and the second's, which follows it,
// widens the area to its own.
LumaraOptionsDialogBoxPage_HomeView::LumaraOptionsDialogBoxPage_HomeView(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Home View Description", "Home View", nullptr, options, snapshot) {
    AddHelpTopic("KVGISxKVF_HomeView_id", 0);
    using Corner = KV_Point<double>;
    auto &elements = Rows.Add(KV_String(), HomeViewElementsRow(), &Set::GetHomeViewAutomaticElements,
                              &Set::SetHomeViewAutomaticElements)
                         .Within();
    // Storing this corner discards the old area by replacing it with one of zero size. Without
    // that, the second corner's union would also take in the previous area, and the area could
    // grow but never shrink.
    auto &first = Rows.Add(KV_String(), KVF_CustomRow<KVF_NumberPairInputGlyph>(&NewCornerInput),
                           KVF_RowField<Set, Corner>{[](const Set &set) {
                                                         const KV_Rectangle<double> &r =
                                                             set.GetHomeViewManuallySpecifiedArea();
                                                         return Corner(r.x, r.y);
                                                     },
                                                     [](Set &set, const Corner &corner) {
                                                         set.SetHomeViewManuallySpecifiedArea(
                                                             KV_Rectangle<double>(corner.x, corner.y, 0, 0));
                                                     }})
                      .Within();
    // Must stay after the first corner's row. Entering (10, 20) and then (4, 50) sets the area to
    // (10, 20) with no size, then widens it to origin (4, 20), width 6, height 30. When the page
    // is next loaded the corners read (4, 20) and (10, 50): the area is kept, but not which corner
    // was typed first.
    auto &second =
        Rows.Add(KV_String(), KVF_CustomRow<KVF_NumberPairInputGlyph>(&NewCornerInput),
                 KVF_RowField<Set, Corner>{[](const Set &set) {
                                               const KV_Rectangle<double> &r =
                                                   set.GetHomeViewManuallySpecifiedArea();
                                               return Corner(r.x + r.width, r.y + r.height);
                                           },
                                           [](Set &set, const Corner &corner) {
                                               set.SetHomeViewManuallySpecifiedArea(
                                                   KV_Union(set.GetHomeViewManuallySpecifiedArea(), corner));
                                           }})
            .Within();
    // One coordinate system serves both corners. The primary grid is just the selection the
    // control is created with, until the stored one is shown.
    auto &system = Rows.Add(KV_String(), KVF_CustomRow<SRBGFxKVF_OutputCoordinateSystemSelectionGlyph>([] {
                                return new SRBGFxKVF_OutputCoordinateSystemSelectionGlyph(
                                    SRBGFOutputCoordinateSystem_PrimaryGrid);
                            }),
                            &Set::GetHomeViewManuallySpecifiedAreaCoordinateSystem,
                            &Set::SetHomeViewManuallySpecifiedAreaCoordinateSystem)
                       .Within();
    // Declared last because its factory places the controls of the four rows above.
    Rows.Add("Home view is of...", KVF_CustomRow<Group>([&elements, &first, &second, &system] {
                 auto *area = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
                 area->SetInterglyphMargin(Lumara_PageSpacing(KVF_SizeMetric_Space4));
                 area->AddToBottom(new KVF_StoredLabelGlyph(
                     "The manually specified home view is defined by the points..."));
                 area->AddToBottom(Lumara_NewPageRow({first.Get(), "  ...and..."}));
                 area->AddToBottom(second.Get());
                 area->AddToBottom(new KVF_StoredLabelGlyph("...in the coordinate system..."));
                 area->AddToBottom(system.Get());
                 // The group's value is cast straight to and from HomeViewType, so the
                 // alternatives must be added in the order of that enumeration's values.
                 auto *method = new Group;
                 method->AddToBottom("Specified Plot Elements", elements.Get(), Group::ClientPlacement_Below);
                 method->AddToBottom("Manually Specified Area", area, Group::ClientPlacement_Below);
                 return method;
             }),
             KVF_RowField<Set, int32_t>{[](const Set &set) { return int32_t(set.GetHomeView()); },
                                        [](Set &set, const int32_t &view) {
                                            set.SetHomeView(static_cast<Set::HomeViewType>(view));
                                        }});
}

// ---- Orientation ----

LumaraOptionsDialogBoxPage_Orientation::LumaraOptionsDialogBoxPage_Orientation(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Orientation Description", "Orientation", nullptr, options, snapshot) {
    AddHelpTopic("Lumara_PlotOrientation_id", 0);
    // The angle may be negative, down to -360, and is stored by its own row, separately from the
    // chosen direction. It is declared before the direction group, whose last alternative holds
    // its control.
    Angle = &Rows.Add("At an angle of...", KVF_ShownBySetValue<KVF_FloatRow>(KVF_FloatRow(0, 6, -360, 360)),
                      &Set::GetRotationCustomAngle, &Set::SetRotationCustomAngle)
                 .Within();
    Direction = &Rows.Add("North on the plot is...", KVF_CustomRow<Group>([this] {
                              auto *direction = new Group;
                              // These four labels and the custom angle after them must keep the
                              // order of RotationCategoryType, since the position chosen in the
                              // group is converted directly to that type.
                              for (const char *label : {"Up", "Down", "To the left", "To the right"})
                                  direction->AddToBottom(label, nullptr, Group::ClientPlacement_Below);
                              direction->AddToBottom("At an angle of...",
                                                     Lumara_NewPageRow({Angle->Get(), "  degrees"}),
                                                     Group::ClientPlacement_Below);
                              return direction;
                          }),
                          KVF_RowField<Set, int32_t>{
                              [](const Set &set) { return int32_t(set.GetRotationCategory()); },
                              [](Set &set, const int32_t &category) {
                                  set.SetRotationCategory(static_cast<Set::RotationCategoryType>(category));
                              }});
    // The preview belongs to no row, as it stores nothing, and so is added to the page's column by
    // hand. Preview stays unset until this layout step runs.
    Rows.Place([this](KVF_FormColumnLayout &layout) {
        Preview = new KVGISxKVF_NorthArrowGlyph(0, NoMagneticDeclination);
        const int32_t inside = KVF_GetSizeMetric(KVF_SizeMetric_Space4).x;
        // The arrow keeps its square, centred over the wider caption.
        auto *centred = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        // Equal glue on both sides keeps the arrow in the middle and makes the frame wide enough
        // for its caption.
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
        // The trailing glue takes up the spare width, which would otherwise go to the frame.
        left->AddToRightEdge(new KVF_HorizontalGlueGlyph);
        layout.AccessColumn()->AddToBottom(left);
    });
}

// Works from what the controls hold now, not from the stored options, so the arrow follows edits
// before they are saved. The message is ignored because the angle is worked out afresh after a
// change to either control. A change that arrives before the preview exists is skipped.
void LumaraOptionsDialogBoxPage_Orientation::RespondToControlChange(KVF_NotificationMessage &) {
    if (!Preview)
        return;
    double angle = 0;
    // Angles run clockwise from north up, so north to the right is 90 and north to the left is
    // 270.
    switch ((*Direction)->GetValue()) {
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
    // The typed angle is passed on as it stands, without being brought into 0 to 360: -90 reaches
    // the preview as -90.
    case Set::RotationCategory_Custom:
        angle = (*Angle)->GetValue();
        break;
    // A new rotation category needs a case here as well as a label in the group. If execution
    // continues past the assertion, the arrow is drawn at 0, north up.
    default:
        KV_AssertText(false, "false", SourceName);
    }
    Preview->SetNorthArrowAngle(angle);
}

// ---- Legend ----

LumaraOptionsDialogBoxPage_Legend::LumaraOptionsDialogBoxPage_Legend(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows(KV_String(), "Legend", nullptr, options, snapshot) {
    AddHelpTopic("Lumara_PlotOptions_Legend_id", 0);
    Rows.Add(KV_String(), KVF_CustomRow<KVFORMxKVF_FormInputGlyph>([] {
                 // The input is given a reference to the shared configuration, which outlives the
                 // dialog.
                 return new KVFORMxKVF_FormInputGlyph(GetLegendFormEditConfiguration());
             }),
             &Set::GetLegend_Form, &Set::SetLegend_Form);
}

// The configuration is created on the first call and kept until the program ends, so later legend
// pages reuse the same object, along with the content compiler obtained at that first call.
KVFORMxKVF_FormEditConfiguration &LumaraOptionsDialogBoxPage_Legend::GetLegendFormEditConfiguration() {
    static const std::unique_ptr<KVFORMxKVF_FormEditConfiguration> configuration =
        std::make_unique<KVFORMxKVF_FormEditConfiguration>(
            Lumara_GetSampleDocumentStreamContentCompiler(), ".lumara_legend", "Lumara Legend",
            KV_FileName("Legend1.lumara_legend"), "Legend", "legend", "Lumara Legend");
    return *configuration;
}

// The sample must be switched to the edited options before the base class fills the form control,
// whose preview draws from it. Since this happens at each load, the preview picks up changes made
// on other pages when this page is loaded again.
void LumaraOptionsDialogBoxPage_Legend::LoadControls() const {
    // The preview draws the plot being edited, not the sample grid.
    Lumara_ShowPlotOptionsInSample(*Options);
    LumaraOptionsDialogBoxPage_Rows::LoadControls();
}

// ---- Background ----

LumaraOptionsDialogBoxPage_Background::LumaraOptionsDialogBoxPage_Background(Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Abstract("Background Description", "Background", nullptr, options,
                                          snapshot) {
    // This page has no rows of its own; the background settings are edited on the color and layers
    // pages.
    AddHelpTopic("KVGIS_MapBackground_id", 0);
}

LumaraOptionsDialogBoxPage_Background_Color::LumaraOptionsDialogBoxPage_Background_Color(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Background Color Description", "Color", parent, options, snapshot) {
    AddHelpTopic("KVGIS_MapBackground_id", 0);
    AddHelpTopic("KVGIS_MapBackground_Color_id", 0);
    Rows.Add("Background color:", KVF_ColorRow(), &Set::GetBackgroundColor, &Set::SetBackgroundColor);
}

LumaraOptionsDialogBoxPage_Background_Layers::LumaraOptionsDialogBoxPage_Background_Layers(
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *parent, Set *options, Set *snapshot)
    : LumaraOptionsDialogBoxPage_Rows("Background Layers Description", "Layers", parent, options, snapshot) {
    AddHelpTopic("KVGIS_MapBackground_id", 0);
    AddHelpTopic("KVGIS_BackgroundMapFormats_id", 0);
    AddHelpTopic("Lumara_DisplayingBackgroundMaps_id", 0);
    AddHelpTopic("Lumara_OverlayingGrids_id", 0);
    AddHelpTopic("KVGIS_MapBackground_Layers_id", 0);
    // The list is stored by its own row, apart from the check box that contains it, so hiding the
    // layers does not in itself empty the list.
    auto &layers = Rows.Add("Layers", KVF_CustomRow<KVGISxKVF_MapLayerListInputGlyph>([] {
                                return new KVGISxKVF_MapLayerListInputGlyph;
                            }),
                            &Set::GetBackgroundMaps_Layers, &Set::SetBackgroundMaps_Layers)
                       .Within();
    // The box's client stands the container's own margin below it.
    Rows.Add(KV_String(), KVF_SwitchRow("Show background layers", [&layers] { return layers.Get(); }),
             &Set::GetBackgroundMaps_Show, &Set::SetBackgroundMaps_Show);
}
