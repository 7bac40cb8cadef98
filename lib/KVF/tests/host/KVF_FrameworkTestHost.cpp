// A small framework program for the tests of the plug-in services: its own application metrics,
// the standard personality and a main window. The tests copy it into a folder of their own, so
// its configuration file "Framework Test Host.cfg" belongs to one test alone. Every plug-in the
// personality registers is wrapped so that it writes "<plug-in> <stage>" to "stages.txt" beside
// the program before it acts; the program's own plug-in comes last.
//
// "host-script.txt" beside the program holds one word a line. Read at start-up: "recorder"
// (register the keystroke recorder), "no-persist" (full screen is not remembered), "extra-menu"
// (the program adds a menu "&Extra" to its own placeholder section). Steps, one each time the
// program would wait for input: "ctrl-f11", "f11", "ctrl-shift-f11", "full-screen-on" (asks for
// full screen through the free function), "dialog-folder" (see NoteDialogFolder), "early-save",
// "snapshot"
// (copies the configuration file as it stands, in the desktop's configuration folder, to
// "snapshot.cfg" beside the program), "report"
// (appends the menu bar, the full-screen state and the run count to "report.txt"), "help-menu"
// (opens the Help menu with Alt+H), "app-options" (chooses "&Application Options..." from the
// Options menu by its keys; the pages "General" and "Display" exist when the script says
// "options-pages"), "options-report" (appends whether the dialog in front lies within the work
// area, or with no dialog open the Options menu's items, to "report.txt"), "escape", "screenshot NAME" (the
// whole screen as NAME.png), "keep" (leaves the window open for the user). Once the steps are done the
// program closes its main window; without a script it waits for the user.

#include "KVFTestHostSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_PLUGIN_AboutDialogBox.h"
#include "KVF_PLUGIN_AppMainMenu.h"
#include "KVF_PLUGIN_ApplicationConfigurationRegistryPlugin.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_FullScreenMode.h"
#include "KVF_PLUGIN_KeystrokeRecorder.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_Window.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DesktopFolders.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TestHostProgram TheProgram("Framework Test Host");

void RecordStage(const char *plugin, KV_InitializationService::StageType stage) {
    std::ofstream(BesideProgram("stages.txt"), std::ios::app) << plugin << ' ' << int(stage) << '\n';
}

template <class Plugin> class Recorded : public Plugin {
public:
    explicit Recorded(const char *name) : Name(name) {}
    void Initialize(KV_InitializationService::StageType stage) override {
        RecordStage(Name, stage);
        Plugin::Initialize(stage);
    }

private:
    const char *Name;
};

// The program's own items, one in each standard menu that the framework leaves empty here (an
// empty menu does not show on the menu bar).
struct HostItem {
    KVF_PLUGIN_AppMainMenu::MenuSectionType Section;
    const char *Label;
};
const HostItem HostItems[] = {
    {KVF_PLUGIN_AppMainMenu::MenuSection_Options_Options, "&Host Settings..."},
    {KVF_PLUGIN_AppMainMenu::MenuSection_Tools_Tools, "Host &Tool"},
    {KVF_PLUGIN_AppMainMenu::MenuSection_Help_About, "About the &Host"},
};

// The program's own plug-in.
class ProgramPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    void Initialize(KV_InitializationService::StageType stage) override {
        RecordStage("program", stage);
        KVF_PLUGIN_AppMainMenu *menu = KVF_PLUGIN_GetAppMainMenu();
        if (stage != KV_InitializationService::Stage_InitializeGlobal || menu == nullptr)
            return;
        for (const HostItem &item : HostItems)
            menu->AddElement(new KVF_StandardTextMenuElement(item.Label), item.Section,
                             KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
        if (ScriptSays("extra-menu")) {
            auto *extra = new KVF_SubmenuParentMenuElement("&Extra");
            extra->Add(new KVF_StandardTextMenuElement("&Nothing"), KVF_MenuElement::AddPosition_LastChild);
            menu->AddElement(extra, KVF_PLUGIN_AppMainMenu::MenuSection_AppSpecific,
                             KVF_PLUGIN_AppMainMenu::SectionLocation_Last);
        }
    }
};

class HostPersonality : public KVF_PLUGIN_StandardApplicationPersonality {
public:
    void RegisterPlugins() override {
        ReadScript("host-script.txt");
        if (ScriptSays("no-persist"))
            KVF_PLUGIN_FullScreenMode_SetPersistFullScreenStatus(false);
        KVF_PLUGIN_StandardApplicationPersonality::RegisterPlugins();
        if (ScriptSays("recorder"))
            Register(new Recorded<KVF_PLUGIN_KeystrokeRecorderPlugin>("recorder"));
        Register(new ProgramPlugin);
    }
    void RegisterAppMainMenu() override { Register(new Recorded<KVF_PLUGIN_AppMainMenuPlugin>("main-menu")); }
    void RegisterAboutDialogBox() override {
        Register(new Recorded<KVF_PLUGIN_AboutDialogBoxPlugin>("about-box"));
    }
    void RegisterApplicationConfigurationRegistry() override {
        Register(new Recorded<KVF_PLUGIN_ApplicationConfigurationRegistryPlugin>("configuration-store"));
    }
    void RegisterApplicationOptionsDialogBox() override {
        Register(new Recorded<KVF_PLUGIN_ApplicationOptionsDialogBoxPlugin>("options-dialog"));
    }
    void RegisterShowAppInfo() override { Register(new Recorded<KVF_PLUGIN_ShowAppInfoPlugin>("app-info")); }
    void RegisterFullScreenMode() override {
        Register(new Recorded<KVF_PLUGIN_FullScreenModePlugin>("full-screen"));
    }
} ThePersonality;

void Report() {
    std::ofstream out(BesideProgram("report.txt"), std::ios::app);
    HMENU bar = GetMenu(MainWindowHandle());
    out << "menubar " << MenuText(bar) << '\n';
    out << "edit " << MenuText(GetSubMenu(bar, 1)) << '\n';
    out << "fullscreen " << (KVF_PLUGIN_FullScreenMode_GetFullScreenModeState() ? 1 : 0) << '\n';
    const KV_RegistryFolder *statistics =
        KV_GetApplicationConfigurationRegistry()->GetFolderIfExists("LastRunStatistics");
    out << "count " << KV_GetInt32(statistics, "ExecutionCount", 0) << '\n';
}

// Asks twice for the host's dialog folder, reports whether both answers are one folder and what
// an earlier run left there, and leaves a mark for the next run.
void NoteDialogFolder() {
    KV_RegistryFolder *folder = KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("HostDialog");
    std::ofstream out(BesideProgram("report.txt"), std::ios::app);
    out << "same-folder "
        << (folder == KVF_PLUGIN_AppConfigRegistry_GetDialogBoxConfigFolder("HostDialog") ? 1 : 0) << '\n';
    out << "dialog-mark " << KV_GetString(folder, "Mark", "none").GetCharPtr() << '\n';
    KV_SetString(folder, "Mark", "left");
}

// A page with one check box, offered when the script asks for options pages.
class HostOptionsPage : public KVF_PLUGIN_OptionsHierarchyDialogBoxPage {
public:
    explicit HostOptionsPage(const char *label) : KVF_PLUGIN_OptionsHierarchyDialogBoxPage(label, nullptr) {}
    void AddClientControls(KVF_ColumnGlyph *column) override {
        column->AddToEnd(new KVF_CheckBoxGlyph("&Remember the last folder"));
    }
};

class HostOptionsPageType : public KVF_PLUGIN_ApplicationOptionsDialogBoxPageType {
public:
    explicit HostOptionsPageType(const char *label) : Label(label) {}
    bool IsActive() const override { return ScriptSays("options-pages"); }
    KVF_PLUGIN_OptionsHierarchyDialogBoxPage *CreateEditPage() override { return new HostOptionsPage(Label); }

private:
    const char *Label;
};

HostOptionsPageType GeneralPageType("General");
HostOptionsPageType DisplayPageType("Display");

void OptionsReport() {
    std::ofstream out(BesideProgram("report.txt"), std::ios::app);
    if (GetForegroundWindow() == MainWindowHandle()) {
        out << "options-menu " << MenuText(GetSubMenu(GetMenu(MainWindowHandle()), 2)) << '\n';
        return;
    }
    RECT r{};
    GetWindowRect(GetForegroundWindow(), &r);
    const KV_Rectangle<int32_t> work = KVF_GetApplicationMonitorWorkspaceArea();
    const bool inside = r.left >= work.x && r.top >= work.y && r.right <= work.x + work.width &&
                        r.bottom <= work.y + work.height && r.right > r.left;
    out << "options-dialog " << (inside ? "inside" : "outside") << '\n';
}

size_t NextStep = 0;

// One step each time the program would wait for input.
void RunNextStep(void *) {
    if (!MainWindowHandle() || (ScriptSays("keep") && NextStep >= ScriptLines().size()))
        return;
    while (NextStep < ScriptLines().size()) {
        const std::string step = ScriptLines()[NextStep++];
        if (step == "ctrl-f11")
            Press({VK_CONTROL, VK_F11});
        else if (step == "f11")
            Press({VK_F11});
        else if (step == "ctrl-shift-f11")
            Press({VK_CONTROL, VK_SHIFT, VK_F11});
        else if (step == "full-screen-on")
            KVF_PLUGIN_FullScreenMode_SetFullScreenModeState(true);
        else if (step == "dialog-folder")
            NoteDialogFolder();
        else if (step == "early-save")
            KVF_PLUGIN_InsureAppConfigRegistrySaved();
        else if (step == "snapshot")
            CopyFileA((KV_GetConfigurationDirectory() + "Framework Test Host.cfg").GetCharPtr(),
                      sondrel_test::ProgramText(BesideProgram("snapshot.cfg")).c_str(), FALSE);
        else if (step == "report")
            Report();
        else if (step == "help-menu")
            Press({VK_MENU, 'H'});
        else if (step == "app-options")
            ChooseApplicationOptions();
        else if (step == "options-report")
            OptionsReport();
        else if (step == "escape")
            Press({VK_ESCAPE});
        else if (step.rfind("screenshot ", 0) == 0)
            SaveScreenshot(step.substr(11));
        else
            continue;
        PostMessageA(MainWindowHandle(), WM_NULL, 0, 0);
        return;
    }
    if (!ScriptLines().empty() && !ScriptSays("keep"))
        PostMessageA(MainWindowHandle(), WM_CLOSE, 0, 0);
}

} // namespace

int main() {
    return TheProgram.Run(&RunNextStep);
}
