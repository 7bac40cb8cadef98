/*
 * Translates three Win32 services into the module's own enums and struct, keeping no state between
 * calls. The two queries zero a system structure, let Windows fill it and copy out what callers
 * need. The monitor switch goes the other way, turning an enum value into a message parameter for
 * the main window.
 */
#include "KVHARDWEAR_Hardwear.h"

#include "KVF_MainWindowHook.h"
#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_StackTrace.h"

#include <cstring>
#include <w32_kernel.h>
#include <w32_user_api.h>

namespace {
constexpr UINT MonitorPowerMessage = 0x112;    // WM_SYSCOMMAND
constexpr WPARAM MonitorPowerCommand = 0xF170; // SC_MONITORPOWER
} // namespace

KVHARDWEAR_PowerStatusInfoType KVHARDWEAR_GetPowerStatusInfo() {
    KV_TRACE("KVHARDWEAR_PowerStatusInfoType KVHARDWEAR_GetPowerStatusInfo()");
    SYSTEM_POWER_STATUS status;
    std::memset(&status, 0, sizeof status);
    // 255 is the Win32 value for an unknown line status. Were the structure left untouched by the
    // call, a plain 0 would read as running on battery.
    status.ACLineStatus = 255;
    KVLOW_WINBASE::GetSystemPowerStatus(&status);
    switch (status.ACLineStatus) {
    case 0:
        return KVHARDWEAR_PowerStatus_Battery;
    case 1:
        return KVHARDWEAR_PowerStatus_ACPower;
    default:
        return KVHARDWEAR_PowerStatus_Unknown;
    }
}

// SendMessage returns only once the window procedure has handled the message, so the caller waits
// for the thread that owns the window.
void KVHARDWEAR_SetMonitorState(KVHARDWEAR_MonitorStateType state) {
    KV_TRACE("void KVHARDWEAR_SetMonitorState(KVHARDWEAR_MonitorStateType)");
    LPARAM parameter = 0;
    // The message has its own numbering: off is 1 in the enum but 2 here, and low power is 2 in
    // the enum but 1 here.
    switch (state) {
    case KVHARDWEAR_MonitorState_On:
        parameter = -1;
        break;
    case KVHARDWEAR_MonitorState_Off:
        parameter = 2;
        break;
    case KVHARDWEAR_MonitorState_LowPower:
        parameter = 1;
        break;
    default:
        KV_AssertFailed("false", "lib/KVHARDWEAR_Hardwear");
    }
    // Without a main window there is nobody to tell.
    if (HWND mainWindow = KVF_GetMainWindowHandle())
        ::SendMessageA(mainWindow, MonitorPowerMessage, MonitorPowerCommand, parameter);
}

KVHARDWEAR_MemoryInfoType KVHARDWEAR_GetMemoryInfo() {
    KVHARDWEAR_MemoryInfoType info;
    std::memset(&info, 0, sizeof info);
    MEMORYSTATUSEX status;
    std::memset(&status, 0, sizeof status);
    // The call fails unless this holds the size of MEMORYSTATUSEX: two 4-byte and seven 8-byte
    // fields, 64 bytes.
    status.dwLength = 64;
    if (!::GlobalMemoryStatusEx(&status))
        return info;
    info.Valid = true;
    info.MemoryLoad = status.dwMemoryLoad;
    info.TotalPhysical = status.ullTotalPhys;
    info.AvailablePhysical = status.ullAvailPhys;
    info.TotalPageFile = status.ullTotalPageFile;
    info.AvailablePageFile = status.ullAvailPageFile;
    info.TotalVirtual = status.ullTotalVirtual;
    info.AvailableVirtual = status.ullAvailVirtual;
    return info;
}
