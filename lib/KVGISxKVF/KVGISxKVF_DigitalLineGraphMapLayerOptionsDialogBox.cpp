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

constexpr char DialogName[] = "DigitalLineGraphImport_Options";
constexpr int32_t NameWidthInCharacters = 30;

class DLGOptionsDialogBox : public KVF_StandardDialogBox {
public:
    explicit DLGOptionsDialogBox(DigitalLineGraphMapLayerOptions &options)
        : KVF_StandardDialogBox(Modal, "Digital Line Graph (DLG) map layer options", ButtonsBelowRight,
                                false),
          Options(options) {}
    ~DLGOptionsDialogBox() override = default;

    void Init_AddClientControls(KVF_ColumnGlyph *column) override {
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        NameEdit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        NameEdit->SetFixedSize(NameWidthInCharacters, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                               KVF_TextEditGlyph::VerticallyFixed);
        KVGISxKVF_AddLabelled(column, NameEdit,
                              "Descriptive name of this map layer (for example, 'Roads and trails'):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        SchemeInput = KVGISxKVF_NewLayerFileInput("KVGISxKVF_DLGMapLayer_MapFormattingSchemeFile",
                                                  "Map Formatting Scheme", "MapFormattingScheme");
        KVGISxKVF_AddLabelled(column, SchemeInput,
                              "Map formatting scheme that will be used to interpret this map layer's data:");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        DatumInput = new KVGISxKVF_DatumInputGlyph;
        KVGISxKVF_AddLabelled(column, DatumInput,
                              "Geographic datum used to store coordinates in this map layer's DLG file(s):");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        auto *show = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
        show->SetInterglyphMargin(KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
        show->AddToRightEdge(new KVF_InlineStoredLabelGlyph("Show: "));
        PointsCheckBox = new KVF_CheckBoxGlyph("Points");
        LinesCheckBox = new KVF_CheckBoxGlyph("Lines");
        AreasCheckBox = new KVF_CheckBoxGlyph("Areas");
        for (KVF_CheckBoxGlyph *box : {PointsCheckBox, LinesCheckBox, AreasCheckBox})
            show->AddToRightEdge(box);
        column->AddToBottom(show);
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
        FilesInput = new KVF_FilenameListInputGlyph(KV_Vector<KV_FileName>().GetIterator());
        FilesInput->SetOptionsFolderName("KVGISxKVF_DLGMapLayer_DLGFiles");
        KV_Vector<KV_String> extensions;
        for (const char *extension : {"dlg", "opt", "do"})
            extensions.Append(extension);
        FilesInput->AddFilter("Digital Line Graph (DLG) Files", extensions.GetIterator(), this, false);
        KVGISxKVF_AddLabelled(column, FilesInput,
                              "Name(s) of DLG file(s) that contain this map layer's data:");
        KVGISxKVF_AddGap(column, KVF_SizeMetric_Space16);
    }

    void LoadControls() override {
        NameEdit->SetText(Options.LayerName);
        SchemeInput->SetValue(Options.MapDisplaySchemeFile);
        DatumInput->SetValue(Options.Datum);
        PointsCheckBox->SetChecked(Options.ShowPoints, false);
        LinesCheckBox->SetChecked(Options.ShowLines, false);
        AreasCheckBox->SetChecked(Options.ShowAreas, false);
        KV_Vector<KV_FileName> files(Options.DLGFiles);
        FilesInput->SetFilenames(files.GetIterator());
    }

    void SaveControls() override {
        Options.LayerName = NameEdit->GetText();
        Options.MapDisplaySchemeFile = SchemeInput->GetValue();
        Options.Datum = DatumInput->GetValue();
        Options.ShowPoints = PointsCheckBox->IsChecked();
        Options.ShowLines = LinesCheckBox->IsChecked();
        Options.ShowAreas = AreasCheckBox->IsChecked();
        Options.DLGFiles = KV_Vector<KV_FileName>(FilesInput->GetFilenames());
    }

private:
    DigitalLineGraphMapLayerOptions &Options;
    KVF_TextEditGlyph *NameEdit = nullptr;
    KVF_FileNameInputGlyph *SchemeInput = nullptr;
    KVGISxKVF_DatumInputGlyph *DatumInput = nullptr;
    KVF_FilenameListInputGlyph *FilesInput = nullptr;
    KVF_CheckBoxGlyph *PointsCheckBox = nullptr;
    KVF_CheckBoxGlyph *LinesCheckBox = nullptr;
    KVF_CheckBoxGlyph *AreasCheckBox = nullptr;
};

void EditDLGOptions(DigitalLineGraphMapLayerOptions &options) {
    DLGOptionsDialogBox dialog(options);
    KVGISxKVF_KeepDialogLayout(dialog, DialogName);
    dialog.AddHelpTopic("KVGIS_MapFormat_DLG_id", 0);
    dialog.AddHelpTopic("KVGIS_MapFormat_DLG_LayerOptionsDialogBox_id", 0);
    dialog.Run();
}

void KVGISxKVF_DigitalLineGraphMapLayer_InitializationServiceCallback(
    KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        DigitalLineGraphMapLayerEditOptionsCallback = &EditDLGOptions;
}

const bool Registered =
    (KV_InitializationService::Register(&KVGISxKVF_DigitalLineGraphMapLayer_InitializationServiceCallback),
     true);

} // namespace
