#include "KVLOW_WINUSER.h"

#include "KV_StackTrace.h"

#include <w32_kernel.h>

DWORD KVLOW_WINUSER::GetCurrentProcessId() {
    KV_TRACE_FUNCTION();
    return ::GetCurrentProcessId();
}
