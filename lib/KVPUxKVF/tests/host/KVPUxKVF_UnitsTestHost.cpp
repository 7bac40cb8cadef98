// A small framework program for the tests of the unit inputs and the physical-units page: its own
// application metrics ("Units Test Host", so its configuration file is "Units Test Host.cfg"
// beside it), the standard personality and a main window. The tests copy it into folders of
// their own and start it there, once or several times.
//
// "host-script.txt" beside the program holds one step a line. Read at start-up:
// "register-category" (registers a copy of the town-scale distance category, as a program that
// offers its categories' units to the user does). Steps, one each time the program would wait for
// input: "units-dialog" (opens a dialog holding a distance input whose unit is remembered under
// the key "HostDistance"), "click-units" (clicks the input's unit drop-down), "type X" (types the
// key X), "click-dropdown" (clicks the first drop-down of the dialog in front), "enter", "escape",
// "report-units" (appends "units <unit> <number>" of the open dialog's input to "report.txt"), "app-options"
// (chooses "&Application Options..." from the Options menu by its keys), "options-report" (appends "pages
// <labels>" of the options dialog in front, or with no dialog open the menu bar and whether a menu offers
// "&Application Options..."), "default-units" (appends the registered category's default unit), "screenshot
// NAME" (the whole screen as NAME.png). Once the steps are done the program closes its main window.

#include "KVFTestHostSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_DialogBox.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVPU_StandardCategories.h"
#include "KVPUxKVF_UnitsInputGlyph.h"
#include "KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Exception.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

TestHostProgram TheProgram("Units Test Host");

// Registered categories live until the program ends.
KVPU_PhysicalUnitsCategory HostCategory;

void Report(const std::string &line) {
    std::ofstream(BesideProgram("report.txt"), std::ios::app) << line << '\n';
}

class HostPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
public:
    void RegisterPlugins() override {
        ReadScript("host-script.txt");
        if (ScriptSays("register-category")) {
            HostCategory = KVPU_GetCategory_TownScaleDistance_Meters();
            KVPU_PhysicalUnitsCategory::RegisterCategory(&HostCategory);
        }
        KVF_PLUGIN_StandardApplicationPersonality::RegisterPlugins();
    }
} ThePersonality;

class DistanceDialog : public KVF_SimpleDialogBox {
public:
    DistanceDialog() : KVF_SimpleDialogBox("Host Distance", ButtonsBelowRight, false) {}
    void Init_AddClients() override {
        Input = new KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph(
            KVPU_GetCategory_TownScaleDistance_Meters(), "HostDistance", 100, 0, 10000, 6);
        AddToClientArea(Input, "Distance:");
    }
    KVPUxKVF_ValueInPersistentSelectableUnitsInputGlyph *Input = nullptr;
};

std::unique_ptr<DistanceDialog> TheDistanceDialog;

void Click(KVF_Glyph *glyph) {
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

// Runs the distance dialog from the action queue, so that the following steps drive it; the
// dialog, and with it the input, goes when it closes.
void OpenDistanceDialog() {
    KVF_ActionQueue::QueueOnetimeAction(KVF_ActionQueueCallback([] {
        TheDistanceDialog = std::make_unique<DistanceDialog>();
        try {
            TheDistanceDialog->Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
        TheDistanceDialog.reset();
        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
    }));
}

void ReportUnits() {
    if (!TheDistanceDialog || !TheDistanceDialog->Input) {
        Report("units none");
        return;
    }
    Report("units " +
           std::string(TheDistanceDialog->Input->GetUnitsInput()->GetValue().GetName().GetCharPtr()) + " " +
           TheDistanceDialog->Input->GetNumberInput()->GetText().GetCharPtr());
}

void OptionsReport() {
    auto *options = dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
    if (!options) {
        HMENU bar = GetMenu(MainWindowHandle());
        bool offered = false;
        for (int i = 0; bar && i < GetMenuItemCount(bar); ++i)
            offered =
                offered || MenuText(GetSubMenu(bar, i)).find("&Application Options...") != std::string::npos;
        Report("menubar " + MenuText(bar));
        Report(std::string("app-options-item ") + (offered ? "1" : "0"));
        return;
    }
    std::string pages;
    KVF_ListGlyph *list = options->GetPageList();
    for (KVF_ListGlyphElement *e = list->GetFirst(); e; e = list->GetNext(e, KVF_ListGlyph::Subset_All))
        pages += (pages.empty() ? "" : "|") +
                 std::string(static_cast<KVF_StringListGlyphElement *>(e)->GetText().GetCharPtr());
    Report("pages " + pages);
}

template <class T> T *FindFirst(KVF_Glyph *root) {
    if (auto *t = dynamic_cast<T *>(root))
        return t;
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c))
        if (T *found = FindFirst<T>(c))
            return found;
    return nullptr;
}

void ClickFirstDropdown() {
    KVF_DialogBox *front = FrontDialog();
    KVF_Glyph *root = front ? front->GetClientGlyph() : nullptr;
    if (auto *dropdown = root ? FindFirst<KVF_AbstractStringListDropdownGlyph>(root) : nullptr)
        Click(dropdown);
}

size_t NextStep = 0;

// One step each time the program would wait for input.
void RunNextStep(void *) {
    if (!MainWindowHandle())
        return;
    while (NextStep < ScriptLines().size()) {
        const std::string step = ScriptLines()[NextStep++];
        if (step == "units-dialog")
            OpenDistanceDialog();
        else if (step == "click-units" && TheDistanceDialog)
            Click(TheDistanceDialog->Input->GetUnitsInput());
        else if (step == "click-dropdown")
            ClickFirstDropdown();
        else if (step.rfind("type ", 0) == 0 && step.size() == 6)
            W32SI_TypeKey(UINT(step[5]));
        else if (step == "enter")
            W32SI_TypeKey(VK_RETURN);
        else if (step == "escape")
            W32SI_TypeKey(VK_ESCAPE);
        else if (step == "report-units")
            ReportUnits();
        else if (step == "app-options")
            ChooseApplicationOptions();
        else if (step == "options-report")
            OptionsReport();
        else if (step == "default-units")
            Report("default " + std::string(HostCategory.GetDefaultUnitsName().GetCharPtr()));
        else if (step.rfind("screenshot ", 0) == 0)
            SaveScreenshot(step.substr(11));
        else
            continue;
        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
        return;
    }
    if (!TheDistanceDialog)
        PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
}

} // namespace

int main() {
    return TheProgram.Run(&RunNextStep);
}
