#pragma once
// Which operating system runs the program, detected once: its family, its version (ordered, so
// that callers test "at least"), its build and a display name, and whether it limits drawing
// coordinates to 16 bits. The table knows the Windows versions; on any other system (the kernel
// stand-in on Linux) the family and version are Unknown and the name is the system's own kernel
// name and release, so diagnostics say truthfully what runs.

#include "KV_String.h"

#include <cstdint>
#include <w32_kernel_types.h>

enum KVPORT_OperatingSystemType : int32_t {
    KVPORT_OS_Win32s = 0,
    KVPORT_OS_Windows9x = 1,
    KVPORT_OS_WindowsNT = 2,
    KVPORT_OS_Unknown = 3,
};

enum KVPORT_OperatingSystemVersionType : int32_t {
    KVPORT_OSVersion_Win32s = 0,
    KVPORT_OSVersion_Windows95 = 1,
    KVPORT_OSVersion_Windows98 = 2,
    KVPORT_OSVersion_WindowsMe = 3,
    KVPORT_OSVersion_WindowsNT30 = 5,
    KVPORT_OSVersion_WindowsNT35 = 6,
    KVPORT_OSVersion_WindowsNT351 = 7,
    KVPORT_OSVersion_WindowsNT40 = 8,
    KVPORT_OSVersion_Windows2000 = 9,
    KVPORT_OSVersion_WindowsXP = 10,
    KVPORT_OSVersion_WindowsVista = 11,
    KVPORT_OSVersion_Windows7 = 12,
    KVPORT_OSVersion_Windows8 = 13,
    KVPORT_OSVersion_Windows10 = 14,
    KVPORT_OSVersion_PostWindows10 = 15,
    KVPORT_OSVersion_Unknown = 16,
};

struct KVPORT_OperatingSystemInfoType {
    KVPORT_OperatingSystemType OperatingSystem = KVPORT_OS_Unknown;
    KVPORT_OperatingSystemVersionType Version = KVPORT_OSVersion_Unknown;
    int32_t Build = 1;
    bool Uses16BitCoordinates = false;
    KV_String Name = "Unknown";
};

KVPORT_OperatingSystemType KVPORT_GetOperatingSystem();
KVPORT_OperatingSystemVersionType KVPORT_GetOperatingSystemVersion();
int32_t KVPORT_GetOperatingSystemBuild();
KV_String KVPORT_GetOperatingSystemName();
bool KVPORT_OperatingSystemUses16BitCoordinates();

// What a Windows version record says, by the table of Windows families and versions.
KVPORT_OperatingSystemInfoType KVPORT_DescribeWindowsVersion(const OSVERSIONINFOA &info);
