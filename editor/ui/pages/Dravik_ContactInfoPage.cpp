// The "Contact Information" page of the application options dialog: the full-size contact entries
// for the program's record and, under them, what the record is used for. The page type registers
// itself with the dialog as a static object.

#include "Dravik_ContactInfo.h"
#include "Dravik_ContactInfoInputGlyph.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_FormRows.h"
#include "KVF_GlueGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

namespace {
// Edits the default contact record through one form row that stands for the whole record. The
// constructor declares that row, and building, loading, saving and copying all go through Rows, so
// the methods name no control or field. SaveControls writes straight into the live record, so
// SaveData has to run before it if RestoreData is to put the earlier values back.
class DefaultContactInfo_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    DefaultContactInfo_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Contact Information", nullptr) {
        // The entries edit the whole record.
        Rows.Add("Contact information for the person who typically uses this computer:",
                 KVF_CustomRow<Dravik_ContactInfoInputGlyph>(
                     [] { return new Dravik_ContactInfoInputGlyph(false); }),
                 KVF_RowField<Dravik_ContactInfo, Dravik_ContactInfo>{
                     [](const Dravik_ContactInfo &info) { return info; },
                     [](Dravik_ContactInfo &info, const Dravik_ContactInfo &entered) { info = entered; }});
        // What is placed here belongs to no field: a gap and a fixed text, which take no part in
        // loading, saving or copying.
        Rows.Place([](KVF_FormColumnLayout &layout) {
            layout.AccessColumn()->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space32));
            auto *purposes = new KVF_SimpleBreakingTextDisplayGlyph(Dravik_GetContactInfoPurposesText());
            // The purposes text brings its own line breaks, so the display adds none.
            purposes->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
            layout.AccessColumn()->AddToBottom(purposes);
        });
    }

    void AddClientControls(KVF_ColumnGlyph *column) override {
        KVF_FormColumnLayout layout(column);
        Rows.Build(layout, Dravik_GetDefaultContactInfo());
    }
    void LoadControls() const override { Rows.Load(Dravik_GetDefaultContactInfo()); }
    void SaveControls() override { Rows.Save(Dravik_GetDefaultContactInfo()); }
    // The row's getter and setter hand over the entire record, so this copy is complete although
    // it goes through the rows. Were the row narrowed to some fields, the others would drop out of
    // the copy.
    void SaveData() override { Rows.Copy(Dravik_GetDefaultContactInfo(), Saved); }
    void RestoreData() override { Rows.Copy(Saved, Dravik_GetDefaultContactInfo()); }

private:
    KVF_FormRows<Dravik_ContactInfo, KVF_FormColumnLayout> Rows;
    Dravik_ContactInfo Saved;
};

class DefaultContactInfo_ApplicationOptionsDialogBoxPageType
    : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override {
        return new DefaultContactInfo_OptionsHierarchyDialogBoxPage;
    }
};

DefaultContactInfo_ApplicationOptionsDialogBoxPageType PageTypeInstance;
} // namespace
