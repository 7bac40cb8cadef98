// A small framework program for the release tests. The tests copy it into a fake development
// tree and start it there with "-DevelopmentSupport release". Beside itself it reads
// "DevelopmentSupportHost.txt": "setting KEY VALUE" lines give the development-support settings
// (the configuration store is not loaded from a file here), and a "print" line queues a confirmed
// print dialog. Message boxes are confirmed with Enter as they appear.

#include "KVF_Application.h"
#include "KVF_ApplicationMetrics.h"
#include "KVF_DevelopmentSupport.h"
#include "KVF_Window.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"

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

void ReadHostFile(KV_InitializationService::StageType stage) {
    if (stage != KV_InitializationService::Stage_InitializePackage)
        return;
    std::ifstream in(std::string(KV_GetApplicationMetrics()->GetHomeDirectory().GetCharPtr()) +
                     "/DevelopmentSupportHost.txt");
    KV_RegistryFolder *folder =
        KV_AppConfigRegistry_GetNamedTopicConfigFolder(KVF_DevelopmentSupportSettings::TopicName);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string verb, key;
        words >> verb >> key;
        std::string value;
        std::getline(words >> std::ws, value);
        if (verb == "setting")
            KV_SetString(folder, key.c_str(), value.c_str());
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
