// The print options in the plot program: "P&rint Options..." first in the File menu's print section,
// the dialog's first-start values with the scale inputs disabled until their alternative is chosen,
// Cancel leaving the five values, OK changing them, and the values written to the configuration
// at the end of the run and read back at the next start.

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_MenuElement.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVGISxKVF_MapScaleInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "LumaraFieldListTestSupport.h"
#include "LumaraProgramTestSupport.h"
#include "Lumara_PrintOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

namespace P = Lumara::PrintOptions;
using lumara_program_test::RunPlotProgram;
using lumara_program_test::Step;

// Puts the five print options into one line that the tests compare as a whole, so an unintended
// change to any of them shows up. The order is mode, scale ratio, area code, detail code and the
// manual ratio for the detail, as in "auto 100000 area 0 detail 0 100000". Both ratios are written
// even when the mode in force does not use them.
std::string Values() {
    return std::string(P::GetPrintToScale() ? "to scale " : "auto ") +
           std::to_string(int(P::GetScale().GetScaleRatio())) + " area " +
           std::to_string(P::GetAreaToPrint()) + " detail " + std::to_string(P::GetLevelOfDetail()) + " " +
           std::to_string(int(P::GetLevelOfDetailManualScale().GetScaleRatio()));
}

// Makes a step that only schedules the dialog. The call that shows it comes back when the dialog
// closes, so later steps work on it in the meantime, and "ok" or "cancel" lands in the notes
// behind the page states taken while it was open. The notes are held by reference and must outlive
// the run.
std::function<void()> OpenDialog(std::vector<std::string> &notes) {
    return [&notes] {
        RunLater([&notes] {
            try {
                P::ShowPrintOptionsDialog();
                notes.push_back("ok");
            } catch (const KV_CancelCurrentOperationException &) {
                // Cancel arrives as an exception. It is caught here so that the run goes on with
                // the next step after either outcome.
                notes.push_back("cancel");
            }
            KeepGoing();
        });
    };
}

// Null when the front dialog is of another kind. The helpers below use the result unchecked, so
// their steps belong between opening and closing the options dialog.
auto *Dialog() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

std::function<void()> GoToPage(const std::string &label) {
    // The label is captured by value because the step runs long after this function has returned.
    return [label] {
        KVF_ListGlyph *list = Dialog()->GetPageList();
        W32SI_AdvanceVirtualClock(2000);
        ClickListElement(list, FindListElement(list, label));
        LetTimePass(2000);
    };
}

// Clicks near the left end of the glyph at half its height, in screen coordinates. A border at x
// 100, y 40 with height 20 is clicked at 106, 50.
void ClickGlyph(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + 6, r.y + r.height / 2, VK_LBUTTON);
}

// Searches below the current page only, so counts and indexes start afresh on each page. The
// pointers belong to the dialog and are meant for use within the same step.
template <class T> std::vector<T *> OnPage() {
    std::vector<T *> found;
    FindAll(Dialog()->GetCurrentPage()->GetClient(), found);
    return found;
}

// The page's chosen alternative and whether its scale input is enabled.
std::string PageState() {
    std::string state = Str(Dialog()->GetCurrentPage()->GetPageLabel());
    // A page may group its choices with either of two glyph classes. Both are written as " choice
    // n", so the expected texts do not depend on which one a page uses.
    for (auto *group : OnPage<KVF_ExclusiveAlternativeControlGroupGlyph>())
        state += " choice " + std::to_string(group->GetValue());
    for (auto *radios : OnPage<KVF_RadioButtonGroupGlyph>())
        state += " choice " + std::to_string(radios->GetValue());
    // The ratio is reported for a disabled input too, as in "input off 100000". Pages without a
    // scale input end after the choice.
    for (auto *input : OnPage<KVGISxKVF_MapScaleInputGlyph>())
        state += std::string(input->IsEnabled() ? " input on " : " input off ") +
                 std::to_string(int(input->GetValue().GetScaleRatio()));
    return state;
}

std::function<void()> ClickRadio(size_t index) {
    return Step([index] {
        std::vector<KVF_RadioButtonGlyph *> radios = OnPage<KVF_RadioButtonGlyph>();
        // Guards the index below. ASSERT leaves only this lambda, so the remaining steps are still
        // run after a failure.
        ASSERT_LT(index, radios.size());
        ClickGlyph(radios[index]);
    });
}

TEST(PrintOptions, FirstStartCancelOKAndTheStoredValues) {
    // The options are state of the whole process, so first-start values can be seen only where no
    // earlier test has loaded or changed them.
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> notes;
    std::string menu, atStart, afterCancel, afterOK, reloaded, damaged, stored;
    RunPlotProgram(
        {Step([&] {
             KVF_MenuElement *print =
                 KVF_PLUGIN_GetAppMainMenu()->GetSection(KVF_PLUGIN_AppMainMenu::MenuSection_File_Print);
             // A missing first element or one of another class gives null, which is recorded as
             // "none" and fails the comparison at the end.
             auto *first = dynamic_cast<KVF_StandardTextMenuElement *>(print->GetFirstChild());
             menu = first ? Str(first->GetText()) : "none";
             atStart = Values();
         }),
         OpenDialog(notes), Step([&] { notes.push_back(PageState()); }), ClickRadio(1),
         Step([&] { notes.push_back(PageState()); }), GoToPage("Area to Print"),
         Step([&] { notes.push_back(PageState()); }), ClickRadio(1), GoToPage("Level of Detail"),
         Step([&] { notes.push_back(PageState()); }), ClickRadio(3),
         Step([&] { notes.push_back(PageState()); }), [] { TypeKeyAndGoOn(VK_ESCAPE); },
         Step([&] { afterCancel = Values(); }),
         // Again, confirmed: the home view becomes the screen's area, all details.
         OpenDialog(notes), GoToPage("Area to Print"), ClickRadio(1), GoToPage("Level of Detail"),
         ClickRadio(2), Step([] {
             std::filesystem::create_directories((std::string(SONDREL_BINARY_DIR) + "/demo").c_str());
             // The picture is cut to the dialog's window rectangle instead of showing the whole
             // screen.
             RECT r{};
             GetWindowRect(FrontDialog()->GetContainingWindow()->GetWindowHandle(), &r);
             W32SI_SaveScreenPng((std::string(SONDREL_BINARY_DIR) + "/demo/lumara-print-options.png").c_str(),
                                 &r);
         }),
         [] { TypeKeyAndGoOn(VK_RETURN); }, Step([&] { afterOK = Values(); }),
         // What a next start reads: values stored as this run will store them.
         Step([&] {
             P::SaveToAppRegistry();
             KV_RegistryFolder *folder =
                 KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
             // The stored area is now 0 while the one in memory is still 1 from the confirmed
             // dialog. A reload that gives area 0 with detail 2 therefore proves that the values
             // came from the folder.
             KV_SetInt32(folder, "AreaToPrint", 0);
             P::LoadFromAppRegistry();
             reloaded = Values();
             // Codes outside the lists, as a damaged configuration may hold them, take the
             // defaults.
             KV_SetInt32(folder, "AreaToPrint", 7);
             KV_SetInt32(folder, "LevelOfDetail", -1);
             P::LoadFromAppRegistry();
             damaged = Values();
             // Restores the confirmed choices, so the run ends with valid values in memory and in
             // the folder.
             KV_SetInt32(folder, "AreaToPrint", 1);
             KV_SetInt32(folder, "LevelOfDetail", 2);
             P::LoadFromAppRegistry();
         })},
        [&](const std::filesystem::path &configuration) {
            // The file is read inside the callback that receives its path, and the text is kept
            // for the checks after the run.
            std::ifstream in(configuration);
            std::ostringstream s;
            s << in.rdbuf();
            stored = s.str();
        });
    EXPECT_EQ(menu, "P&rint Options...");
    EXPECT_EQ(atStart, "auto 100000 area 0 detail 0 100000");
    // Five page states and two dialog results. It is an ASSERT because the lines below index up to
    // 6.
    ASSERT_EQ(notes.size(), 7u) << testing::PrintToString(notes);
    EXPECT_EQ(notes[0], "Scale choice 0 input off 100000");
    EXPECT_EQ(notes[1], "Scale choice 1 input on 100000");
    EXPECT_EQ(notes[2], "Area to Print choice 0");
    EXPECT_EQ(notes[3], "Level of Detail choice 0 input off 100000");
    EXPECT_EQ(notes[4], "Level of Detail choice 3 input on 100000");
    EXPECT_EQ(notes[5], "cancel");
    EXPECT_EQ(notes[6], "ok");
    // The first dialog had other choices clicked on all three pages, so equality shows that Cancel
    // dropped every one of them.
    EXPECT_EQ(afterCancel, atStart);
    EXPECT_EQ(afterOK, "auto 100000 area 1 detail 2 100000");
    EXPECT_EQ(reloaded, "auto 100000 area 0 detail 2 100000");
    EXPECT_EQ(damaged, "auto 100000 area 0 detail 0 100000");
    // The end of the run wrote the values into the configuration file.
    const size_t folder = stored.find("PrintOptionsConfiguration");
    ASSERT_NE(folder, std::string::npos) << stored.substr(0, 2000);
    // Searching from the folder's name onwards keeps an equal key in an earlier folder from
    // satisfying the check.
    EXPECT_NE(stored.find("LevelOfDetail", folder), std::string::npos);
}

KV_RegistryFolder *ConfigurationFolder() {
    return KV_GetApplicationConfigurationRegistry()->GetFolder("PrintOptionsConfiguration");
}

// Puts the values and the stored folder back as they were.
class PrintOptionsFields : public testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        // Loading from an emptied folder sets all options to their defaults, so each test starts
        // from the same line of values.
        ConfigurationFolder()->DeleteAll();
        P::LoadFromAppRegistry();
    }
    void TearDown() override {
        ConfigurationFolder()->DeleteAll();
        // Emptying the folder alone would leave the last test's values in memory, so they are
        // loaded again here.
        P::LoadFromAppRegistry();
    }
};

TEST_F(PrintOptionsFields, EachFieldIsSeenCopiedAndStored) {
    // The folder was emptied before the test, so the keys compared next come from this save.
    P::SaveToAppRegistry();
    lumara_test::ExpectEveryFieldSeenCopiedAndStored(P::GetFieldList(), *ConfigurationFolder());
}

// Each value read from its key as configurations already on disk hold it.
TEST_F(PrintOptionsFields, EachValueIsReadFromItsStoredKey) {
    // One stored key and the full line of values it must lead to. The full line also shows that
    // the other four options keep their defaults.
    struct Case {
        const char *stored;
        std::function<void(KV_RegistryFolder *)> write;
        const char *values;
    };
    // The codes sit on both sides of the upper limits: area 1 is taken and 2 falls back to 0,
    // detail 3 is taken and 4 falls back to 0.
    const Case cases[] = {
        {"PrintToScale", [](KV_RegistryFolder *f) { KV_SetBool(f, "PrintToScale", true); },
         "to scale 100000 area 0 detail 0 100000"},
        {"Scale", [](KV_RegistryFolder *f) { KVGIS_SetMapScale(f, "Scale", KVGIS_MapScale(25000)); },
         "auto 25000 area 0 detail 0 100000"},
        {"AreaToPrint", [](KV_RegistryFolder *f) { KV_SetInt32(f, "AreaToPrint", 1); },
         "auto 100000 area 1 detail 0 100000"},
        {"LevelOfDetail", [](KV_RegistryFolder *f) { KV_SetInt32(f, "LevelOfDetail", 3); },
         "auto 100000 area 0 detail 3 100000"},
        {"LevelOfDetailManualScale",
         [](KV_RegistryFolder *f) { KVGIS_SetMapScale(f, "LevelOfDetailManualScale", KVGIS_MapScale(5000)); },
         "auto 100000 area 0 detail 0 5000"},
        // Codes outside the choices take the defaults.
        {"AreaToPrint", [](KV_RegistryFolder *f) { KV_SetInt32(f, "AreaToPrint", 2); },
         "auto 100000 area 0 detail 0 100000"},
        {"LevelOfDetail", [](KV_RegistryFolder *f) { KV_SetInt32(f, "LevelOfDetail", 4); },
         "auto 100000 area 0 detail 0 100000"},
    };
    for (const Case &c : cases) {
        // Without this, keys would pile up from case to case: the area of 1 would still be stored
        // when the detail of 3 is read, and the line would say "area 1 detail 3".
        ConfigurationFolder()->DeleteAll();
        c.write(ConfigurationFolder());
        P::LoadFromAppRegistry();
        EXPECT_EQ(Values(), c.values) << c.stored;
    }
}

} // namespace
