// Ending the session. This stand-in must never log the user off, restart or shut down the machine
// it runs on, whoever calls it: it checks the request, writes one line saying it was refused to
// standard error, and fails with ERROR_NOT_SUPPORTED (ERROR_INVALID_PARAMETER for unknown flags).

#include "w32u_internal.h"

#include <cstdio>

using namespace w32u;

BOOL ExitWindowsEx(UINT uFlags, DWORD dwReason) {
    const UINT action = uFlags & ~(EWX_FORCE | EWX_FORCEIFHUNG);
    const bool known = action == EWX_LOGOFF || action == EWX_SHUTDOWN || action == EWX_REBOOT ||
                       action == EWX_POWEROFF || action == (EWX_POWEROFF | EWX_SHUTDOWN);
    if (!known)
        return Fail(ERROR_INVALID_PARAMETER, FALSE);
    std::fprintf(stderr, "ExitWindowsEx(flags 0x%x, reason 0x%x): ending the session is not supported here\n",
                 uFlags, static_cast<unsigned>(dwReason));
    std::fflush(stderr);
    return Fail(ERROR_NOT_SUPPORTED, FALSE);
}
