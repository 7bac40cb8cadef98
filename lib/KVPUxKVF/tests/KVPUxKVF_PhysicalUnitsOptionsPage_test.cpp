// The physical-units page of the application options dialog: offered only while a category is
// registered, one row per registered category (a single-unit one too) showing its default, a
// choice applied at once to everything formatted through the category, which a Cancel before Apply
// undoes and a Cancel after it keeps; in a whole program the choice reaches the configuration file
// at the end of the run and is the default of the next.

#include "../../KVF/tests/KVFHostTestSupport.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVFTestSupport.h"
#include "KV_Exception.h"
#include "SondrelDemoShot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using UnitsDropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Registered categories live until the program ends.
KVPU_PhysicalUnitsCategory Town;
KVPU_PhysicalUnitsCategory Humidity;

void RegisterTestCategories() {
    Town = KVPU_GetCategory_TownScaleDistance_Meters();
    Humidity = KVPU_GetCategory_RelativeHumidity_Percent();
    KVPU_PhysicalUnitsCategory::RegisterCategory(&Town);
    KVPU_PhysicalUnitsCategory::RegisterCategory(&Humidity);
}

// The application's registered pages in a dialog of the test's own, which has an Apply button.
class UnitsOptionsDialog : public KVF_PLUGIN_OptionsHierarchyDialogBox {
public:
    UnitsOptionsDialog() : KVF_PLUGIN_OptionsHierarchyDialogBox("Units Options") {
        for (KV_ReadOnlyIterator<KVF_PLUGIN_ApplicationOptionsDialogBoxPageType *> it =
                 KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes();
             it.IsValid(); it.Increment())
            AddPage(it.Value()->CreateEditPage());
    }
    bool Cust_ShowApplyButton() const override { return true; }
};

std::unique_ptr<UnitsOptionsDialog> TheDialog;
std::vector<std::string> Notes;

void NoteAndGoOn(const std::string &note) {
    Notes.push_back(note);
    KeepGoing();
}

std::vector<UnitsDropdown *> PageDropdowns() {
    std::vector<UnitsDropdown *> found;
    FindAll(TheDialog->GetCurrentPage()->GetClient(), found);
    return found;
}

void ClickButton(const std::string &text) {
    std::vector<KVF_StandardTextButtonGlyph *> buttons;
    FindAll(TheDialog->GetClientGlyph(), buttons);
    for (KVF_StandardTextButtonGlyph *b : buttons)
        if (Str(KVF_MnemonicQueryMessage::RemoveMenomics(b->GetText())) == text) {
            ClickOn(b);
            KeepGoing();
            return;
        }
    NoteAndGoOn("no button " + text);
}

void OpenTheDialog() {
    RunLater([] {
        TheDialog = std::make_unique<UnitsOptionsDialog>();
        try {
            TheDialog->Run();
            Notes.push_back("ok");
        } catch (const KV_CancelCurrentOperationException &) {
            Notes.push_back("cancel");
        }
        TheDialog.reset();
        KeepGoing();
    });
}

// The page on screen: its label, and each row's category name and shown unit.
void NotePage() {
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *page = TheDialog->GetCurrentPage();
    std::string note = page ? Str(page->GetPageLabel()) + " [" + Str(page->GetHelpTopics()) + "]" : "no page";
    std::vector<KVF_InlineStoredLabelGlyph *> labels;
    FindAll(page->GetClient(), labels);
    for (KVF_InlineStoredLabelGlyph *label : labels)
        note += " | " + Str(label->GetLabelText());
    for (UnitsDropdown *d : PageDropdowns())
        note += " : " + Str(d->GetValue());
    NoteAndGoOn(note);
}

void NoteDefault() {
    NoteAndGoOn(Str(Town.GetDefaultUnitsName()) + " " + Str(Town.Format(1609.344, true)));
}

KVF_Glyph *MakeClient() {
    EnsureFrameworkInitialized();
    RegisterTestCategories();
    Town.SetDefaultUnits(KV_String("km"));
    return new PlacingRecorder;
}

} // namespace

// Apply changes the default at once, and a Cancel after it keeps what was applied.
TEST(KVPUxKVF_PhysicalUnitsOptionsPage, ApplyChangesTheDefaultAtOnceAndCancelAfterItKeepsIt) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {OpenTheDialog, NotePage, [] { OpenDropdown(PageDropdowns()[0]); },
                                [] { PickByLetter('F'); }, NoteDefault, [] { ClickButton("  Apply  "); },
                                NoteDefault, [] { TypeKeyAndGoOn(VK_ESCAPE); }, NoteDefault});
    EXPECT_EQ(Joined(Notes),
              "Physical Units [KVPUxKVF_ApplicationOptions_PhysicalUnits_id] | Measurement Category "
              "| Physical Unit | Town-scale distance | Relative Humidity : km : % "
              "km 1.61 km ft 5,280 ft cancel ft 5,280 ft");
}

TEST(KVPUxKVF_PhysicalUnitsOptionsPage, OKKeepsTheNewDefault) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    RunProgramHere(MakeClient, {OpenTheDialog, [] { OpenDropdown(PageDropdowns()[0]); },
                                [] { PickByLetter('M'); }, [] { ClickButton("  OK  "); }, NoteDefault});
    EXPECT_EQ(Joined(Notes), "ok m 1,609 m");
}

TEST(KVPUxKVF_PhysicalUnitsOptionsPage, NoPageIsOfferedWithoutARegisteredCategory) {
    // Registered categories stay registered: another test's would be found.
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    if (KVPU_PhysicalUnitsCategory::GetRegisteredCategories().IsValid())
        GTEST_SKIP() << "a category was registered earlier in this process";
    EXPECT_FALSE(KVF_PLUGIN_ApplicationOptionsDialogBoxGetRegisteredPageTypes().IsValid());
}

// A whole program: without a registered category its Options menu offers no application options;
// with one, the dialog lists the page, and the unit picked there is the default of the next run.
TEST(KVPUxKVF_PhysicalUnitsOptionsPage, TheHostOffersThePageOnlyWithARegisteredCategory) {
    HostFolder bare;
    ASSERT_EQ(bare.Run({"options-report"}), 0);
    EXPECT_EQ(bare.Reported("app-options-item"), (std::vector<std::string>{"0"}));

    HostFolder host;
    ASSERT_EQ(
        host.Run({"register-category", "options-report", "default-units", "app-options", "options-report",
                  "click-dropdown", "type F", "enter", "screenshot physical-units-page", "enter"}),
        0);
    EXPECT_EQ(host.Reported("app-options-item"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(host.Reported("pages"), (std::vector<std::string>{"Physical Units"}));
    EXPECT_EQ(host.Reported("default"), (std::vector<std::string>{"m"}));
    EXPECT_NE(host.Text(std::string(HostFolder::ConfigurationFolder) + "Units Test Host.cfg")
                  .find("KVPU_PhysicalUnitsCatagory_DefaultUnits"),
              std::string::npos);
    ASSERT_EQ(host.Run({"register-category", "default-units"}), 0);
    EXPECT_EQ(host.Reported("default"), (std::vector<std::string>{"ft"}));
    std::filesystem::copy_file(host.File("physical-units-page.png"),
                               sondrel_test::DemoShot("physical-units-page.png"),
                               std::filesystem::copy_options::overwrite_existing);
}
