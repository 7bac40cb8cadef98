#include "KVPORT_OperatingSystem.h"

#include "KVLOW_WINBASE.h"
#include "KV_StackTrace.h"
#include "KV_ToString.h"

#include <cstring>

namespace {

struct DetectedState {
    bool Detected = false;
    KVPORT_OperatingSystemInfoType Info;
};

// Made on first use: the system may be asked for (by a fatal-error report) during another unit's
// static initialisation, before a namespace-scope object of this unit would be constructed.
DetectedState &StateOf() {
    static DetectedState state;
    return state;
}

struct NTVersion {
    KVPORT_OperatingSystemVersionType Version;
    const char *Name;
};

NTVersion ClassifyNT(DWORD major, DWORD minor) {
    switch (major) {
    case 3:
        if (minor == 0)
            return {KVPORT_OSVersion_WindowsNT30, "Windows NT 3.0"};
        if (minor == 5)
            return {KVPORT_OSVersion_WindowsNT35, "Windows NT 3.5"};
        return {KVPORT_OSVersion_WindowsNT351, "Windows NT 3.51"};
    case 4:
        return {KVPORT_OSVersion_WindowsNT40, "Windows NT 4.0"};
    case 5:
        return minor == 0 ? NTVersion{KVPORT_OSVersion_Windows2000, "Windows 2000"}
                          : NTVersion{KVPORT_OSVersion_WindowsXP, "Windows XP"};
    case 6:
        switch (minor) {
        case 0:
            return {KVPORT_OSVersion_WindowsVista, "Windows Vista"};
        case 1:
            return {KVPORT_OSVersion_Windows7, "Windows 7"};
        case 2:
            return {KVPORT_OSVersion_Windows8, "Windows 8"};
        case 3:
            return {KVPORT_OSVersion_Windows8, "Windows 8.1"};
        default:
            return {KVPORT_OSVersion_Windows10, "Post-Windows 8"};
        }
    case 10:
        return minor == 0 ? NTVersion{KVPORT_OSVersion_Windows10, "Windows 10"}
                          : NTVersion{KVPORT_OSVersion_PostWindows10, "Post-Windows 10"};
    default:
        return {KVPORT_OSVersion_PostWindows10, "Post-Windows 10"};
    }
}

void Detect() {
    KV_TRACE("void KVPORT_DetectOperatingSystem()");
    DetectedState &state = StateOf();
    state.Detected = true;
    OSVERSIONINFOA info;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    KVLOW_WINBASE::GetVersionExA(&info);
#ifdef _WIN32
    state.Info = KVPORT_DescribeWindowsVersion(info);
#else
    // The kernel stand-in only imitates a Windows version record; its service-pack text names the
    // real kernel and release, which is what the program reports.
    state.Info = KVPORT_OperatingSystemInfoType();
    state.Info.Name =
        info.szCSDVersion[0] ? KV_String(info.szCSDVersion) : KV_String("Unknown Operating System");
#endif
}

const KVPORT_OperatingSystemInfoType &Info() {
    if (!StateOf().Detected)
        Detect();
    return StateOf().Info;
}

} // namespace

KVPORT_OperatingSystemInfoType KVPORT_DescribeWindowsVersion(const OSVERSIONINFOA &info) {
    KVPORT_OperatingSystemInfoType result;
    switch (info.dwPlatformId) {
    case 0:
        result.OperatingSystem = KVPORT_OS_Win32s;
        result.Version = KVPORT_OSVersion_Win32s;
        result.Build = static_cast<int32_t>(info.dwBuildNumber & 0xFFFF);
        result.Uses16BitCoordinates = true;
        result.Name = "Win32s, build " + KV_ToString(result.Build);
        break;
    case 1: {
        result.OperatingSystem = KVPORT_OS_Windows9x;
        result.Build = static_cast<int32_t>(info.dwBuildNumber & 0xFFFF);
        result.Uses16BitCoordinates = true;
        const DWORD major = info.dwMajorVersion, minor = info.dwMinorVersion;
        if (major < 4 || (major == 4 && minor < 10)) {
            result.Version = KVPORT_OSVersion_Windows95;
            result.Name = "Windows 95";
        } else if (major == 4 && minor < 90) {
            result.Version = KVPORT_OSVersion_Windows98;
            result.Name = "Windows 98";
        } else {
            result.Version = KVPORT_OSVersion_WindowsMe;
            result.Name = "Windows Me";
        }
        result.Name += ", build " + KV_ToString(result.Build);
        break;
    }
    case 2: {
        result.OperatingSystem = KVPORT_OS_WindowsNT;
        result.Build = static_cast<int32_t>(info.dwBuildNumber);
        result.Uses16BitCoordinates = false;
        const NTVersion v = ClassifyNT(info.dwMajorVersion, info.dwMinorVersion);
        result.Version = v.Version;
        result.Name = KV_String(v.Name) + ", build " + KV_ToString(result.Build);
        break;
    }
    default:
        result.OperatingSystem = KVPORT_OS_Unknown;
        result.Version = KVPORT_OSVersion_Unknown;
        result.Build = 1;
        result.Uses16BitCoordinates = false;
        result.Name = "Unknown Windows Operating System";
    }
    if (info.szCSDVersion[0])
        result.Name += ", " + KV_String(info.szCSDVersion);
    return result;
}

KVPORT_OperatingSystemType KVPORT_GetOperatingSystem() {
    return Info().OperatingSystem;
}

KVPORT_OperatingSystemVersionType KVPORT_GetOperatingSystemVersion() {
    return Info().Version;
}

int32_t KVPORT_GetOperatingSystemBuild() {
    return Info().Build;
}

KV_String KVPORT_GetOperatingSystemName() {
    return Info().Name;
}

bool KVPORT_OperatingSystemUses16BitCoordinates() {
    return Info().Uses16BitCoordinates;
}
