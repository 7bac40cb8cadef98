#include "KV_FatalError.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_StackTrace.h"

#include <cstdio>

bool KV_CurrentlyProcessingFatalError = false;

void KV_ProcessFatalError(const char *message) {
    KV_CurrentlyProcessingFatalError = true;
    KV_SetBadAssertAction(KV_BadAssertAction_Ignore);
    try {
        KV_Log << nl << nl << "FATAL ERROR" << nl << nl << message << nl;
        KV_StackTrace_PrintStack(KV_Log);
        KV_Log << KV_Flush;
    } catch (...) {
    }
    std::fputs("FATAL ERROR\n", stderr);
    std::fputs(message, stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    KVLOW_WINBASE::ExitProcess(1);
}

void KV_ProcessFatalError(const KV_String &message) {
    KV_ProcessFatalError(message.GetCharPtr());
}

void KV_ProcessFatalError(const KV_Exception &exception) {
    KV_ProcessFatalError(exception.GetDescription());
}
