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
// Each limit serves for both signs. The labels in Init_AddClientControls spell the same numbers
// out as text, so a change here needs a change there.
constexpr double AdjustmentLimit = 100;
// A tenth of a degree of latitude is about 11 km on the ground.
constexpr double TweakLimitInDegrees = 0.1;

// Options is the caller's record, held by reference, so it has to outlive the dialog. Form ties
// each control to one value of that record, and the load, save and validate overrides pass their
// work on to it.
class CADRGMapLayerOptionsDialogBox : public KVF_StandardDialogBox {
public:
    explicit CADRGMapLayerOptionsDialogBox(CADRGMapLayerOptions &options)
        : KVF_StandardDialogBox(Modal, "Compressed ARC Digitized Raster Graphics (CADRG) map layer options",
                                ButtonsBelowRight, false),
          Options(options) {}
    ~CADRGMapLayerOptionsDialogBox() override = default;

    // Each Attach takes a newly made control for its field in Form and returns it for the column,
    // so a control is bound and placed in one step.
    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        using KVF_FormLayout::AddGap;
        using KVF_FormLayout::AddLabelledAbove;
        AddGap(column, KVF_SizeMetric_Space16);
        AddLabelledAbove(column,
                         TableOfContentsInput.Attach(KVGISxKVF_NewLayerFileInput(
                             "KVGISxKVF_CADRGMapLayer_TOCFile", "CADRG Table of Contents File", "TOC")),
                         "Table of contents file:");
        AddGap(column, KVF_SizeMetric_Space16);
        AddLabelledAbove(column, BrightnessInput.Attach(NewAdjustmentInput()),
                         "Brightness adjustment (-100 to 100):");
        AddGap(column, KVF_SizeMetric_Space8);
        AddLabelledAbove(column, ContrastInput.Attach(NewAdjustmentInput()),
                         "Contrast adjustment (-100 to 100):");
        AddGap(column, KVF_SizeMetric_Space16);
        // The escape \xB0 is the degree sign of Windows-1252. It ends at the bracket; a hex digit
        // placed right after it would be read as part of the escape.
        AddLabelledAbove(column, LongitudeTweakInput.Attach(NewTweakInput()),
                         "Longitude Tweak (-0.1 to 0.1 \xB0):");
        AddGap(column, KVF_SizeMetric_Space8);
        AddLabelledAbove(column, LatitudeTweakInput.Attach(NewTweakInput()),
                         "Latitude Tweak (-0.1 to 0.1 \xB0):");
        AddGap(column, KVF_SizeMetric_Space16);
        column->AddToBottom(
            new KVF_SimpleBreakingTextDisplayGlyph("The table of contents is a file named \"A.TOC\".  You "
                                                   "will find it in the root directory (i.e., the "
                                                   "RPF directory) of the CADRG map that you wish to load."));
        AddGap(column, KVF_SizeMetric_Space16);
    }

    void LoadControls() override { Form.Load(Options); }
    void SaveControls() override { Form.Save(Options); }
    void ValidateControls() override {
        // The base class checks first, and if it throws, the checks of Form do not run.
        KVF_StandardDialogBox::ValidateControls();
        Form.Validate();
    }

private:
    using FormType = KVF_FormBinding<CADRGMapLayerOptions>;
    static KVF_FloatInputGlyph *NewAdjustmentInput() {
        return new KVF_FloatInputGlyph(0, 4, -AdjustmentLimit, AdjustmentLimit, 0);
    }
    static KVF_FloatInputGlyph *NewTweakInput() {
        return new KVF_FloatInputGlyph(0, 9, -TweakLimitInDegrees, TweakLimitInDegrees, 0);
    }
    // One coordinate of the chart's correction offset.
    FormType::Field<KVF_FloatInputGlyph> &BindOffset(double KV_Point<double>::*coordinate) {
        using Access = KVF_FormControlAccess<KVF_FloatInputGlyph>;
        // A single member pointer into the record cannot name a coordinate inside
        // CorrectionOffsetInLongLat, so three functions do the work of a plain Bind: record to
        // control, control to record, and record to record. They capture the coordinate by value
        // and so stay usable after this call has returned.
        return Form.BindWith<KVF_FloatInputGlyph>(
            [coordinate](const CADRGMapLayerOptions &o, KVF_FloatInputGlyph &input) {
                Access::Set(input, o.CorrectionOffsetInLongLat.*coordinate);
            },
            [coordinate](const KVF_FloatInputGlyph &input, CADRGMapLayerOptions &o) {
                o.CorrectionOffsetInLongLat.*coordinate = Access::Get(input);
            },
            [coordinate](const CADRGMapLayerOptions &from, CADRGMapLayerOptions &to) {
                // Copies one coordinate only, so the longitude field leaves the latitude alone and
                // the other way round.
                to.CorrectionOffsetInLongLat.*coordinate = from.CorrectionOffsetInLongLat.*coordinate;
            });
    }

    CADRGMapLayerOptions &Options;
    // Has to stand before the fields below: members are initialised in the order of declaration,
    // and the initialiser of each field calls Form.
    FormType Form;
    FormType::Field<KVF_FileNameInputGlyph> &TableOfContentsInput =
        Form.Bind<KVF_FileNameInputGlyph>(&CADRGMapLayerOptions::TableOfContentsFile);
    FormType::Field<KVF_FloatInputGlyph> &BrightnessInput =
        Form.Bind<KVF_FloatInputGlyph>(&CADRGMapLayerOptions::BrightnessAmount);
    FormType::Field<KVF_FloatInputGlyph> &ContrastInput =
        Form.Bind<KVF_FloatInputGlyph>(&CADRGMapLayerOptions::ContrastAmount);
    // In the offset x is the longitude and y the latitude.
    FormType::Field<KVF_FloatInputGlyph> &LongitudeTweakInput = BindOffset(&KV_Point<double>::x);
    FormType::Field<KVF_FloatInputGlyph> &LatitudeTweakInput = BindOffset(&KV_Point<double>::y);
};

// The dialog lives on the stack and refers to options, which therefore has to stay valid until Run
// is over. Layout and help topic are set up before Run.
void EditCADRGMapLayerOptions(CADRGMapLayerOptions &options) {
    CADRGMapLayerOptionsDialogBox dialog(options);
    KVF_FormLayout::KeepDialogLayout(dialog, DialogName);
    dialog.AddHelpTopic("KVGIS_MapFormat_CADRG_id", 0);
    dialog.Run();
}

void KVGISxKVF_CADRGMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    // The callback is told the stage and acts at this one alone; at others it leaves the hook
    // untouched.
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        CADRGMapLayerEditOptionsCallback = &EditCADRGMapLayerOptions;
}

// The comma operator drops the result of Register and yields true. That gives a constant to
// initialise, and so the registration runs during static initialisation, without a call from
// elsewhere.
const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_CADRGMapLayer_InitializationServiceCallback), true);

} // namespace
