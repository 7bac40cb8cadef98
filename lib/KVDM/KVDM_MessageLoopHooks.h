#pragma once
// What polling mode and the blocking download need of a window framework: a turn of its message
// loop and a hook that sees every message before its window does. This library has no windows of
// its own; a framework above it installs these hooks at start-up. Without them the thread's own
// queue is pumped and no input is shut out.

#include <w32_user.h>

enum KVDM_MessageLoopTurn {
    KVDM_MessageLoopTurn_NoLoop, // the framework runs no message loop now: pump the thread's queue
    KVDM_MessageLoopTurn_Done,   // the pending messages were processed
    KVDM_MessageLoopTurn_Quit,   // the loop cannot go on (the quit message)
};

// Sees a message before its window; setting handled keeps it from the window.
using KVDM_RawMessageHook = void (*)(tagMSG &msg, bool &handled);

struct KVDM_MessageLoopHooks {
    KVDM_MessageLoopTurn (*TurnMessageLoop)() = nullptr;
    void (*InstallRawMessageHook)(KVDM_RawMessageHook hook) = nullptr;
    void (*UninstallRawMessageHook)() = nullptr;
};

void KVDM_SetMessageLoopHooks(const KVDM_MessageLoopHooks &hooks);
