#include "KV_Assert.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

namespace {

KV_BadAssertActionType BadAssertAction = KV_BadAssertAction_MessageBox;
bool BadAssertLogging = true;

[[noreturn]] void KV_DisplayAssertUsingMessageBox(const char *condition, const char *fileName, int32_t line) {
    const KV_String lineText = KV_ToString(line, KV_String());
    const KV_String message =
        KV_String("Assert failure\nLine ") + lineText + "\n" + fileName + "\n" + condition;
    KVLOW_WINUSER::MessageBoxA(nullptr, message.GetCharPtr(), "Assert Failure", MB_TASKMODAL | MB_ICONERROR);
    KVLOW_WINBASE::ExitProcess(1);
}

} // namespace

KV_BadAssertActionType KV_GetBadAssertAction() {
    return BadAssertAction;
}
void KV_SetBadAssertAction(KV_BadAssertActionType action) {
    BadAssertAction = action;
}
bool KV_GetBadAssertLogging() {
    return BadAssertLogging;
}
void KV_SetBadAssertLogging(bool flag) {
    BadAssertLogging = flag;
}

void KV_ProcessBadAssert(const char *condition, const char *fileName, int32_t line) {
    KV_BadAssertActionType action = BadAssertAction;
    if (action == KV_BadAssertAction_Ignore || KV_CurrentlyProcessingFatalError)
        return;
    if (action == KV_BadAssertAction_FatalError)
        KV_CurrentlyProcessingFatalError = true;
    if (action != KV_BadAssertAction_MessageBox && BadAssertLogging) {
        KV_Log << nl << nl << nl << "Assertion Failed" << nl;
        KV_Log << "    Condition : " << condition << nl;
        KV_Log << "    File Name : " << fileName << nl;
        KV_Log << "    Line      : " << line << nl;
        KV_Log << nl;
        KV_Log << KV_Flush;
        action = BadAssertAction;
    }
    if (action == KV_BadAssertAction_LogAndContinue)
        return;
    if (action == KV_BadAssertAction_MessageBox) {
        BadAssertAction = KV_BadAssertAction_Ignore;
        KV_DisplayAssertUsingMessageBox(condition, fileName, line);
    }
    KV_StringStream text(0);
    text << "Assertion failed: " << condition << ", file \"" << fileName << "\", line " << line;
    if (action == KV_BadAssertAction_ThrowException)
        throw KV_Exception(text, text);
    KV_ProcessFatalError(text);
}
