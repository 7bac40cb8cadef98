#include "KVF_MouseWheel.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KV_Exception.h"

#include <w32_sysinfo.h>
#include <w32_user_input.h>

namespace {
uint32_t MessageID = 0;
}

uint32_t KVF_MouseWheel_GetWheelMessageID() {
    if (MessageID != 0)
        return MessageID;
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    bool known = false;
    try {
        known = KVLOW_WINBASE::GetVersionExA(&version) != FALSE;
    } catch (const KV_Exception &) {
        // A system that will not say what it is is taken to be a new one.
    }
    const bool old =
        known && ((version.dwPlatformId != VER_PLATFORM_WIN32_NT && version.dwMajorVersion <= 4) ||
                  (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion <= 3));
    MessageID = old ? KVLOW_WINUSER::RegisterWindowMessageA("MSWHEEL_ROLLMSG") : WM_MOUSEWHEEL;
    return MessageID;
}
