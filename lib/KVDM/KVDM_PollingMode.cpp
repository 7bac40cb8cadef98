// Polling mode and the blocking download: a client that waits for downloads on the GUI thread
// keeps the message loop turning, so that the manager's and the transfer driver's window timers run
// and windows keep painting, while a raw message hook shuts out the user's input. Escape ends the
// wait with "Operation Canceled". The message loop and the raw hook are the window framework's,
// reached through the hooks of KVDM_MessageLoopHooks.h.
//
// The hook runs inside the framework's window procedure, which lets no exception through (it
// reports and swallows them). So the hook only marks the cancel and leaves polling mode; the
// update that processed the key throws the exception to the waiting client.

#include "KVDM_DownloadManager.h"
#include "KVDM_MessageLoopHooks.h"

#include "KVLOW_WINUSER.h"
#include "KV_Exception.h"

#include <w32_user_api.h>

namespace {

const char *const OperationCanceled = "Operation Canceled";

KVDM_MessageLoopHooks &Hooks() {
    // Filled by a static initializer of the framework's bridge: ready whatever the order.
    static KVDM_MessageLoopHooks hooks;
    return hooks;
}

bool InPollingMode = false;
bool CancelPending = false;

bool IsShutOutInput(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK) || message == WM_KEYUP ||
           message == WM_CHAR || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP ||
           message == WM_SYSCHAR || message == WM_COMMAND || message == WM_SYSCOMMAND;
}

void PollingModeHook(tagMSG &msg, bool &handled) {
    if (msg.message == WM_KEYDOWN) {
        handled = true;
        if (msg.wParam == VK_ESCAPE) {
            KVDM_DownloadManager::ExitPollingMode();
            CancelPending = true;
        }
        return;
    }
    if (IsShutOutInput(msg.message))
        handled = true;
}

// Processes the pending messages once; false when the message loop cannot go on (the quit
// message). Without the framework's message loop the thread's own queue is emptied the same way.
bool ProcessPendingMessagesOnce() {
    if (Hooks().TurnMessageLoop) {
        const KVDM_MessageLoopTurn turn = Hooks().TurnMessageLoop();
        if (turn != KVDM_MessageLoopTurn_NoLoop)
            return turn == KVDM_MessageLoopTurn_Done;
    }
    MSG msg{};
    while (KVLOW_WINUSER::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the program's own loop.
            KVLOW_WINUSER::PostQuitMessage(static_cast<int32_t>(msg.wParam));
            return false;
        }
        KVLOW_WINUSER::TranslateMessage(&msg);
        KVLOW_WINUSER::DispatchMessageA(&msg);
    }
    return true;
}

} // namespace

void KVDM_SetMessageLoopHooks(const KVDM_MessageLoopHooks &hooks) {
    Hooks() = hooks;
}

void KVDM_DownloadManager::EnterPollingMode() {
    if (InPollingMode)
        return;
    CancelPending = false;
    InPollingMode = true;
    if (Hooks().InstallRawMessageHook)
        Hooks().InstallRawMessageHook(&PollingModeHook);
}

void KVDM_DownloadManager::PollingUpdate() {
    ProcessPendingMessagesOnce();
    if (CancelPending) {
        CancelPending = false;
        throw KV_Exception(OperationCanceled, OperationCanceled);
    }
}

void KVDM_DownloadManager::ExitPollingMode() {
    if (!InPollingMode)
        return;
    InPollingMode = false;
    if (Hooks().UninstallRawMessageHook)
        Hooks().UninstallRawMessageHook();
}

KV_String KVDM_DownloadTarget_Blocking(const KV_String &url) {
    KVDM_DownloadManager &manager = KVDM_GetDownloadManager();
    const KVDM_DownloadHandle handle = manager.QueueDownload(url, KVDM_DownloadOptions());
    for (;;) {
        if (!ProcessPendingMessagesOnce()) {
            manager.Close(handle);
            throw KV_Exception("Error spinning message loop", KV_String());
        }
        const KVDM_DownloadStatusCodeType status = manager.GetDownloadStatusCode(handle);
        if (!(status & KVDM_DownloadStatusCode_Done))
            continue;
        if (status == KVDM_DownloadStatusCode_Done_Success_Downloaded) {
            const KV_String data = manager.GetDownloadedResourceData(handle);
            manager.Close(handle);
            return data;
        }
        // Every other done state fails, a not-modified answer too: it brings no data to return.
        const KVDM_DownloadProperties &properties = manager.GetDownloadProperties(handle);
        KV_Exception failure(properties.StatusPhrase,
                             properties.StatusDescription + "\nTarget URL =\n" + url);
        manager.Close(handle);
        throw failure;
    }
}
