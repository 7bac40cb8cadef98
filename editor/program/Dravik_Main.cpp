// The case editor's entry point. The program's objects are made by static initialisation before
// main: its metrics, the application object and the personality (each in its unit); main hands
// control to the application object.

#include "Dravik_Application.h"

#include "KVF_CommandLineUsage.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

Dravik_Application::~Dravik_Application() = default;

namespace {
Dravik_Application ApplicationInstance;
} // namespace

int main() {
    KVF_SetCommandLineUsage(
        {"[CASE FILE]",
         "The case editor: describes a noise case, runs the noise models on it and maps the result.",
         {{"-makeopx", "", "writes the case's model inputs without running a model, then ends", true},
          {"-quellanmakeopx", "", "as -makeopx, and writes the grid parameters file too", true}}});
    return ApplicationInstance.WinMain(GetModuleHandleA(nullptr), GetCommandLineA(), SW_SHOWNORMAL);
}
