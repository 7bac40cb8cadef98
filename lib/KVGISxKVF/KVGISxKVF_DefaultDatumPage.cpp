// The "Default Datum" page of the application options dialog: edits the program-wide datum assumed
// for geographic data that names none. The change applies at once; Cancel puts back the datum the
// dialog found.

#include "KVGISxKVF_DefaultDatumPage.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVGIS_Datum.h"
#include "KVGISxKVF_DatumInputGlyph.h"

namespace {

// Moves a datum between three places: the input, the program-wide default and Saved. LoadControls
// and SaveControls link the input with the default, while SaveData and RestoreData link the
// default with Saved and never touch the input.
class DefaultDatum_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    DefaultDatum_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Default Datum", nullptr) {
        AddHelpTopic("KVGIS_DEFDATUM_ApplicationOptions_DefaultDatum_id", 0);
    }
    ~DefaultDatum_OptionsHierarchyDialogBoxPage() override = default;

    void AddClientControls(KVF_ColumnGlyph *column) override {
        // LoadControls and SaveControls use this pointer without a test, so the controls must have
        // been added before either is called.
        Input = new KVGISxKVF_DatumInputGlyph;
        column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            Input,
            "Default datum assumed for geographic data:", KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space32));
        column->AddToBottom(new KVF_SimpleBreakingTextDisplayGlyph(
            "If the majority of geographic data you work with is in a single datum, choose it as the "
            "default.  "
            "Otherwise, set the default to WGS-84.  You will be able to override the default datum where "
            "necessary."));
    }
    void LoadControls() const override { Input->SetValue(KVGIS_Datum::GetDefaultDatum()); }
    void SaveControls() override { KVGIS_Datum::SetDefaultDatum(Input->GetValue()); }
    // Has to run before SaveControls first changes the default; otherwise RestoreData would put
    // back an edited datum.
    void SaveData() override { Saved = KVGIS_Datum::GetDefaultDatum(); }
    void RestoreData() override { KVGIS_Datum::SetDefaultDatum(Saved); }

private:
    KVGIS_Datum Saved{KVGIS_Datum_Default};
    KVGISxKVF_DatumInputGlyph *Input = nullptr;
};

class DefaultDatum_ApplicationOptionsDialogBoxPageType
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new DefaultDatum_OptionsHierarchyDialogBoxPage;
    }
    static DefaultDatum_ApplicationOptionsDialogBoxPageType Instance;
};

// Nothing in this unit refers to the object by name. It is there to be constructed at start-up,
// which makes the page type known to the application options dialog.
DefaultDatum_ApplicationOptionsDialogBoxPageType DefaultDatum_ApplicationOptionsDialogBoxPageType::Instance;

} // namespace

// The integer carries no data. Only the reference to this function matters, since it makes the
// linker take in the unit and with it the object above.
int *KVGISxKVF_DefaultDatumPage_LinkAnchorReference() {
    static int anchor = 0;
    return &anchor;
}
