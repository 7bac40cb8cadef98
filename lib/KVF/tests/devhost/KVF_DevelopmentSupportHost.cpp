// A small framework program for the release and help tests. The tests copy it into a folder of
// their own and start it there ("-DevelopmentSupport release", "-help"). Beside itself it reads
// "DevelopmentSupportHost.txt": "setting KEY VALUE" lines give the development-support settings
// (the configuration store is not loaded from a file here), a "print" line queues a confirmed
// print dialog, and a "quit" line makes the program write "HostReport.txt" (whether a help
// dialog is open, and its title) once start-up is complete and then close its main window.
// Message boxes are confirmed with Enter as they appear.

#include "KVF_Application.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_DevelopmentSupport.h"
#include "KVF_HelpDialogBox.h"
#include "KVF_Window.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <w32_commdlg_functions.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {
class HostMetrics : public KVF_ApplicationMetrics {
public:
    KV_String GetAppName() const override { return "Fakeapp"; }
    KV_String GetAppVersion() const override { return "3.2.0"; }
} TheMetrics;

class HostApplication : public KVF_Application {
} TheApplication;

bool QuitWhenStarted = false;

// A file beside the program, as the system names it.
std::string BesideProgram(const std::string &name) {
    return sondrel_test::SystemText(KV_GetApplicationMetrics()->GetHomeDirectory().GetCharPtr()) + "/" + name;
}

void ReportAndQuit() {
    std::ofstream report(BesideProgram("HostReport.txt"));
    KVF_HelpDialogBox *help = KVF_HelpDialogBox::GetCurrent();
    report << "help " << (help ? "open " : "closed") << (help ? help->GetTitle().GetCharPtr() : "") << "\n";
    PostMessageA(TheApplication.GetMainWindow()->GetWindowHandle(), WM_CLOSE, 0, 0);
}

void ReadHostFile(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeComplete && QuitWhenStarted)
        ReportAndQuit();
    if (stage != KV_InitializationService::Stage_InitializePackage)
        return;
    std::ifstream in(BesideProgram("DevelopmentSupportHost.txt"));
    KV_RegistryFolder *folder =
        KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVF_DevelopmentSupportSettings::TopicName);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb, key;
        words >> verb >> key;
        std::string value;
        std::getline(words >> std::ws, value);
        // The tests write the file in the system's UTF-8; the settings hold the program's text.
        if (verb == "setting")
            KV_SetString(folder, key.c_str(), sondrel_test::ProgramText(value).c_str());
        if (verb == "quit")
            QuitWhenStarted = true;
        if (verb == "print") {
            static W32SI_CommonDialogAnswer answer;
            answer.kind = W32SI_DIALOG_PRINT;
            W32SI_QueueCommonDialogAnswer(&answer);
        }
    }
}

struct Registration {
    Registration() { KV_InitializationService::Register(&ReadHostFile); }
} TheRegistration;

// Confirms whatever dialog stands in front of the main window.
void ConfirmDialogs(void *) {
    HWND active = GetActiveWindow();
    KVF_Window *main = TheApplication.GetMainWindow();
    if (active && main && active != main->GetWindowHandle()) {
        W32SI_PressKey(VK_RETURN, TRUE);
        W32SI_PressKey(VK_RETURN, FALSE);
    }
}
} // namespace

int main() {
    setenv("SONDREL_DISPLAY", "headless", 1);
    W32SI_SetIdleDriver(&ConfirmDialogs, nullptr);
    return TheApplication.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
