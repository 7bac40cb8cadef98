// The "Contact Information" page of the application options dialog: the full-size contact entries
// for the program's record and, under them, what the record is used for. The page type registers
// itself with the dialog as a static object.

#include "Dravik_ContactInfo.h"
#include "Dravik_ContactInfoInputGlyph.h"

#include "KVF_ClientLabelGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"

namespace {
class DefaultContactInfo_OptionsHierarchyDialogBoxPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    DefaultContactInfo_OptionsHierarchyDialogBoxPage()
        : KVF_PLUGIN_OptionsHierarchyDialogBoxPage("Contact Information", nullptr) {}

    void AddClientControls(KVF_ColumnGlyph *column) override {
        Control_ContactInfo = new Dravik_ContactInfoInputGlyph(false);
        column->AddToBottom(new KVF_StoredTextClientLabelGlyph(
            Control_ContactInfo, "Contact information for the person who typically uses this computer:",
            KVF_ClientLabelGlyph::LabelPosition_AboveIndented));
        column->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space32));
        auto *purposes = new KVF_SimpleBreakingTextDisplayGlyph(Dravik_GetContactInfoPurposesText());
        purposes->SetLineBreakMode(KVF_SimpleBreakingTextDisplayGlyph::LineBreakMode_AtLineFeedsOnly);
        column->AddToBottom(purposes);
    }

    void LoadControls() const override { Control_ContactInfo->SetValue(Dravik_GetDefaultContactInfo()); }
    void SaveControls() override { Dravik_GetDefaultContactInfo() = Control_ContactInfo->GetValue(); }
    void SaveData() override { Saved = Dravik_GetDefaultContactInfo(); }
    void RestoreData() override { Dravik_GetDefaultContactInfo() = Saved; }

private:
    Dravik_ContactInfoInputGlyph *Control_ContactInfo = nullptr;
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
