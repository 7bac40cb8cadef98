#pragma once
// Small services over the machine itself: whether it runs from mains power, switching the
// monitor's power state through the main window, and a snapshot of memory use.

#include <cstdint>

enum KVHARDWEAR_PowerStatusInfoType : int32_t {
    KVHARDWEAR_PowerStatus_Battery = 0, // not on mains power
    KVHARDWEAR_PowerStatus_ACPower = 1,
    KVHARDWEAR_PowerStatus_Unknown = 2,
};

enum KVHARDWEAR_MonitorStateType : int32_t {
    KVHARDWEAR_MonitorState_On = 0,
    KVHARDWEAR_MonitorState_Off = 1,
    KVHARDWEAR_MonitorState_LowPower = 2,
};

struct KVHARDWEAR_MemoryInfoType {
    bool Valid;
    uint32_t MemoryLoad; // percent of physical memory in use
    uint64_t TotalPhysical;
    uint64_t AvailablePhysical;
    uint64_t TotalPageFile;
    uint64_t AvailablePageFile;
    uint64_t TotalVirtual;
    uint64_t AvailableVirtual;
};

// A failure of the system call is reported by the Win32 wrapper.
KVHARDWEAR_PowerStatusInfoType KVHARDWEAR_GetPowerStatusInfo();
// Sends the monitor-power system command to the main window; nothing when there is none.
void KVHARDWEAR_SetMonitorState(KVHARDWEAR_MonitorStateType state);
// Never throws: a failed call gives Valid false and zeros.
KVHARDWEAR_MemoryInfoType KVHARDWEAR_GetMemoryInfo();
