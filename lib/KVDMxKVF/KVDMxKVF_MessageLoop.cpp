// Fills the download manager's message-loop hooks at start-up: polling mode and the blocking
// download turn the framework application's message loop, and shut out the user's input with a
// raw message hook of the framework.

#include "KVDM_MessageLoopHooks.h"
#include "KVF_Application.h"
#include "KVF_MessageHooks.h"

namespace {

KVF_RawHookID InstalledHook = nullptr;

KVDM_MessageLoopTurn TurnMessageLoop() {
    if (!KVF_ApplicationInstance)
        return KVDM_MessageLoopTurn_NoLoop;
    return KVF_ApplicationInstance->YieldToMessageLoop(nullptr) ? KVDM_MessageLoopTurn_Done
                                                                : KVDM_MessageLoopTurn_Quit;
}

void InstallRawMessageHook(KVDM_RawMessageHook hook) {
    if (!InstalledHook)
        InstalledHook = KVF_InstallRawHook(KVF_RawHookFunctor(hook));
}

void UninstallRawMessageHook() {
    if (!InstalledHook)
        return;
    KVF_UninstallRawHooks(InstalledHook);
    InstalledHook = nullptr;
}

struct InstallHooks {
    InstallHooks() {
        KVDM_MessageLoopHooks hooks;
        hooks.TurnMessageLoop = &TurnMessageLoop;
        hooks.InstallRawMessageHook = &InstallRawMessageHook;
        hooks.UninstallRawMessageHook = &UninstallRawMessageHook;
        KVDM_SetMessageLoopHooks(hooks);
    }
} gInstallHooks;

} // namespace

// Nothing calls this unit by name; the library's link options name the anchor so that every
// program linking the library keeps the unit, and with it the hooks.
extern "C" const int KVDMxKVF_MessageLoopLinkAnchor = 1;
