// The options dialog of a Digital Line Graph map layer: the layer's descriptive name, the map
// formatting scheme that styles its features, the datum of the files' coordinates, which kinds
// of feature to show, and the DLG files. Start-up puts the editing function into the layer's
// hook; the layer's DisplayOptionsDialogBox reaches it there. The record is written only when
// the user confirms, the name exactly as typed; Cancel leaves it as it was.

#include "KVGISxKVF_DatumInputGlyph.h"
#include "KVGISxKVF_LayerOptionsDialogLayout.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_FilenameListInputGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVGIS_DigitalLineGraphMapLayer.h"

#include "KV_InitializationService.h"
#include "KV_Vector.h"

// Keeps this file, and so its start-up callback, in every program that links the library.
extern "C" const int KVGISxKVF_DigitalLineGraphMapLayerOptionsLinkAnchor = 1;

namespace {

// The name given to KeepDialogLayout for this dialog's layout; changing it separates the dialog
// from a layout kept earlier.
constexpr char DialogName[] = "DigitalLineGraphImport_Options";
constexpr int32_t NameWidthInCharacters = 30;

// A single-page dialog over the caller's record. Each field needs two things: a Bind in the
// members below, which ties it to the record, and an Attach in Init_AddClientControls, which gives
// it a control. Loading, saving and validating then go through Form as a whole, so a new field
// needs no further code there.
class DLGOptionsDialogBox : public KVF_StandardDialogBox {
public:
    explicit DLGOptionsDialogBox(DigitalLineGraphMapLayerOptions &options)
        : KVF_StandardDialogBox(Modal, "Digital Line Graph (DLG) map layer options", ButtonsBelowRight,
                                false),
          Options(options) {}
    ~DLGOptionsDialogBox() override = default;

    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        using KVF_FormLayout::AddGap;
        using KVF_FormLayout::AddLabelledAbove;
        AddGap(column, KVF_SizeMetric_Space16);
        auto *name = NameEdit.Attach(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
        // The name starts 30 characters wide and may stretch sideways with the dialog, but stays
        // one line high.
        name->SetFixedSize(NameWidthInCharacters, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                           KVF_TextEditGlyph::VerticallyFixed);
        AddLabelledAbove(column, name,
                         "Descriptive name of this map layer (for example, 'Roads and trails'):");
        AddGap(column, KVF_SizeMetric_Space16);
        AddLabelledAbove(
            column,
            SchemeInput.Attach(KVGISxKVF_NewLayerFileInput("KVGISxKVF_DLGMapLayer_MapFormattingSchemeFile",
                                                           "Map Formatting Scheme", "MapFormattingScheme")),
            "Map formatting scheme that will be used to interpret this map layer's data:");
        AddGap(column, KVF_SizeMetric_Space16);
        AddLabelledAbove(column, DatumInput.Attach(new KVGISxKVF_DatumInputGlyph),
                         "Geographic datum used to store coordinates in this map layer's DLG file(s):");
        AddGap(column, KVF_SizeMetric_Space16);
        // The three check boxes share one row behind a common caption, so they are placed by hand
        // instead of with AddLabelledAbove.
        auto *show = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        show->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
        show->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Show: "));
        show->AddToRightEdge(PointsCheckBox.Attach(new KVF_CheckBoxGlyph("Points")));
        show->AddToRightEdge(LinesCheckBox.Attach(new KVF_CheckBoxGlyph("Lines")));
        show->AddToRightEdge(AreasCheckBox.Attach(new KVF_CheckBoxGlyph("Areas")));
        column->AddToBottom(show);
        AddGap(column, KVF_SizeMetric_Space16);
        // The list starts out empty; the record's files come in when LoadControls loads the form.
        auto *files =
            FilesInput.Attach(new KVF_FilenameListInputGlyph(KV_Vector<KV_FileName>().GetIterator()));
        files->SetOptionsFolderName("KVGISxKVF_DLGMapLayer_DLGFiles");
        KV_Vector<KV_String> extensions;
        // The three extensions are gathered into one filter, so files of these kinds appear
        // together under a single entry. They are written without a dot.
        for (const char *extension : {"dlg", "opt", "do"})
            extensions.Append(extension);
        files->AddFilter("Digital Line Graph (DLG) Files", extensions.GetIterator(), this, false);
        AddLabelledAbove(column, files, "Name(s) of DLG file(s) that contain this map layer's data:");
        AddGap(column, KVF_SizeMetric_Space16);
    }

    void LoadControls() override { Form.Load(Options); }
    void SaveControls() override { Form.Save(Options); }
    // The base class's checks come first, then those of the bound fields.
    void ValidateControls() override {
        KVF_StandardDialogBox::ValidateControls();
        Form.Validate();
    }

private:
    using Record = DigitalLineGraphMapLayerOptions;
    template <class Control> using Field = KVF_FormBinding<Record>::Field<Control>;

    // A reference, not a copy: the record must outlive the dialog. EditDLGOptions meets this by
    // keeping the dialog local to the call.
    Record &Options;
    // Must stay declared before the fields. Members are initialized in the order of declaration,
    // and each initializer below calls Bind on this object.
    KVF_FormBinding<Record> Form;
    Field<KVF_TextEditGlyph> &NameEdit = Form.Bind<KVF_TextEditGlyph>(&Record::LayerName);
    Field<KVF_FileNameInputGlyph> &SchemeInput =
        Form.Bind<KVF_FileNameInputGlyph>(&Record::MapDisplaySchemeFile);
    Field<KVGISxKVF_DatumInputGlyph> &DatumInput = Form.Bind<KVGISxKVF_DatumInputGlyph>(&Record::Datum);
    Field<KVF_CheckBoxGlyph> &PointsCheckBox = Form.Bind<KVF_CheckBoxGlyph>(&Record::ShowPoints);
    Field<KVF_CheckBoxGlyph> &LinesCheckBox = Form.Bind<KVF_CheckBoxGlyph>(&Record::ShowLines);
    Field<KVF_CheckBoxGlyph> &AreasCheckBox = Form.Bind<KVF_CheckBoxGlyph>(&Record::ShowAreas);
    Field<KVF_FilenameListInputGlyph> &FilesInput = Form.Bind<KVF_FilenameListInputGlyph>(&Record::DLGFiles);
};

// Needs nothing from Run but its return, because a confirmed dialog has already written the record
// through SaveControls. Layout and help topics are set before Run, which shows the dialog.
void EditDLGOptions(DigitalLineGraphMapLayerOptions &options) {
    DLGOptionsDialogBox dialog(options);
    KVF_FormLayout::KeepDialogLayout(dialog, DialogName);
    dialog.AddHelpTopic("KVGIS_MapFormat_DLG_id", 0);
    dialog.AddHelpTopic("KVGIS_MapFormat_DLG_LayerOptionsDialogBox_id", 0);
    dialog.Run();
}

// Fills the hook at Stage_InitializeGlobal and ignores other stages, so the layer has no options
// dialog to call before then.
void KVGISxKVF_DigitalLineGraphMapLayer_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        DigitalLineGraphMapLayerEditOptionsCallback = &EditDLGOptions;
}

// Register is called for its effect while static objects are initialized; the comma expression
// supplies the true that is stored. Only the callback's address is passed on at that time.
const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_DigitalLineGraphMapLayer_InitializationServiceCallback),
     true);

} // namespace
