#include "KV_ShutDown.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KVPORT_OperatingSystem.h"
#include "KV_Assert.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>
#include <w32_process.h>

namespace {

// Closes the token however the privilege steps end.
struct TokenHandle {
    HANDLE Handle = nullptr;
    ~TokenHandle() {
        if (Handle)
            ::CloseHandle(Handle);
    }
};

void EnableShutdownPrivilege() {
    KV_TRACE("EnableShutdownPrivilege");
    TokenHandle token;
    KV_TraceScope.Note("Call", "OpenProcessToken");
    KVLOW_WINBASE::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                                    &token.Handle);
    TOKEN_PRIVILEGES privileges{};
    KV_TraceScope.Note("Call", "LookupPrivilegeValue");
    KVLOW_WINBASE::LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    KV_TraceScope.Note("Call", "AdjustTokenPrivileges");
    KVLOW_WINBASE::AdjustTokenPrivileges(token.Handle, FALSE, &privileges, 0, nullptr, nullptr);
}

} // namespace

void KV_ShutDown(KV_ShutDownMethodType method, KV_Shutdown_ForceType force) {
    KV_TRACE_FUNCTION();
    UINT flags = 0;
    switch (method) {
    case KV_ShutDownMethod_LogOff:
        flags = EWX_LOGOFF;
        break;
    case KV_ShutDownMethod_PowerOff:
        flags = EWX_POWEROFF;
        break;
    case KV_ShutDownMethod_Restart:
        flags = EWX_REBOOT;
        break;
    case KV_ShutDownMethod_ShutDown:
        flags = EWX_SHUTDOWN;
        break;
    default:
        KV_ProcessBadAssert("false", "lib/KV_ShutDown", 55);
        break;
    }
    switch (force) {
    case KV_Shutdown_Force:
        flags |= EWX_FORCE;
        break;
    case KV_Shutdown_ForceIfHung:
        flags |= EWX_FORCEIFHUNG;
        break;
    case KV_Shutdown_DoNotForce:
        break;
    default:
        KV_ProcessBadAssert("false", "lib/KV_ShutDown", 69);
        break;
    }
    if (KVPORT_GetOperatingSystem() > KVPORT_OS_Windows9x)
        EnableShutdownPrivilege();
    KV_TraceScope.Note("Call", "ExitWindowsEx");
    KVLOW_WINUSER::ExitWindowsEx(flags, 0);
}
