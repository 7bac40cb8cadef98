#include "KVF_Inkey.h"

#include "KVF_Application.h"
#include "KVF_Message.h"
#include "KVF_MessageHooks.h"
#include "KV_Assert.h"
#include "KV_Sound.h"

#include <w32_user.h>

namespace {

const char *const SourceFile = "lib/KVF/KVF_Inkey";

KVF_StandardMessageHookID StandardHookCallbackID = nullptr;
KVF_RawHookID RawHookCallbackID = nullptr;
char LastKey = 0;

void StandardHook(KVF_Message &message) {
    if (auto *key = dynamic_cast<KVF_DownKeyMessage *>(&message)) {
        LastKey = key->Key;
        if (KVF_ApplicationInstance)
            KVF_ApplicationInstance->PopMessageLoop();
        message.SetHandled();
    } else if (dynamic_cast<KVF_UpKeyMessage *>(&message)) {
        message.SetHandled();
    } else if (dynamic_cast<KVF_LeftDownMouseMessage *>(&message) ||
               dynamic_cast<KVF_RightDownMouseMessage *>(&message)) {
        KV_Beep();
        message.SetHandled();
    } else if (dynamic_cast<KVF_MouseMessage *>(&message)) {
        message.SetHandled();
    }
}

// Menus and window commands do nothing while the wait runs.
void RawHook(tagMSG &msg, bool &consume) {
    if (msg.message == WM_COMMAND || msg.message == WM_SYSCOMMAND) {
        KV_Beep();
        consume = true;
    }
}

void UninstallHooks() {
    KVF_UninstallStandardMessageHooks(StandardHookCallbackID);
    KVF_UninstallRawHooks(RawHookCallbackID);
    StandardHookCallbackID = nullptr;
    RawHookCallbackID = nullptr;
}

} // namespace

char KVF_Inkey_GetNextChar() {
    KV_AssertText(StandardHookCallbackID == nullptr, "StandardHookCallbackID == nullptr", SourceFile);
    KV_AssertText(RawHookCallbackID == nullptr, "RawHookCallbackID == nullptr", SourceFile);
    // A second wait would take over the first one's hooks, which then could never be removed.
    if (StandardHookCallbackID || RawHookCallbackID || !KVF_ApplicationInstance)
        return 0;
    StandardHookCallbackID = KVF_InstallStandardMessageHook(KVF_StandardMessageHookFunctor(&StandardHook));
    RawHookCallbackID = KVF_InstallRawHook(KVF_RawHookFunctor(&RawHook));
    try {
        KVF_ApplicationInstance->PushMessageLoop();
    } catch (...) {
        UninstallHooks();
        throw;
    }
    UninstallHooks();
    return LastKey;
}
