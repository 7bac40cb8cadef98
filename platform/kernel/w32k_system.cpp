// System information (version, power, processors, computer and user names), the program's
// resources over the resource table, and the small integer and string helpers of the kernel.

#include <dirent.h>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "w32k_internal.h"
#include "w32si_resources.h"

using namespace w32k;

// Answers a program's Win32 calls from the Linux system beneath it: uname, sysfs, sysconf, the
// host name and the password database. Calls that can fail return FALSE, null or 0, mostly after
// recording an error code through Fail or SetLastError. The resource calls form a chain in which
// FindResourceA yields a pointer to a table entry as its handle, and LoadResource and
// SizeofResource cast that handle back to read the entry. No state is kept between calls, so the
// order matters only along that chain.
BOOL GetVersionExA(LPOSVERSIONINFOA info) {
    if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
                  info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)))
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // The stand-in presents itself as the current NT family; the service-pack text names the
    // Linux kernel underneath, so diagnostics show what really runs.
    info->dwMajorVersion = 10;
    info->dwMinorVersion = 0;
    info->dwBuildNumber = 0;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    struct utsname u;
    std::string csd = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
    std::snprintf(info->szCSDVersion, sizeof info->szCSDVersion, "%s", csd.c_str());
    // The longer structure begins with the same fields, and the size the caller stored is the only
    // evidence that its extra fields exist. Writing them for the short form would run past the
    // caller's memory.
    if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
        auto *ex = reinterpret_cast<OSVERSIONINFOEXA *>(info);
        ex->wServicePackMajor = ex->wServicePackMinor = 0;
        ex->wSuiteMask = 0;
        ex->wProductType = VER_NT_WORKSTATION;
        ex->wReserved = 0;
    }
    return TRUE;
}

namespace {

// A file that is missing or unreadable gives an empty string, so callers need no separate check.
// getline drops the newline, which lets them compare with plain words such as "Mains".
std::string ReadLine(const std::string &path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS status) {
    if (!status)
        return Fail(ERROR_INVALID_PARAMETER);
    // A machine that reports no power supply at all runs from the mains.
    bool sawMains = false, mainsOnline = false, sawBattery = false, charging = false, discharging = false;
    // -1 stands for a charge not known, and it survives when no battery gives a capacity.
    int percent = -1;
    const std::string root = "/sys/class/power_supply/";
    if (DIR *d = opendir(root.c_str())) {
        while (dirent *e = readdir(d)) {
            if (e->d_name[0] == '.')
                continue;
            std::string dir = root + e->d_name + "/";
            std::string type = ReadLine(dir + "type");
            if (type == "Mains") {
                sawMains = true;
                // Supplies are combined: one that is online is enough, whatever order readdir
                // lists them in. Charging and discharging are gathered the same way, while the
                // percentage is that of the last battery that gave one.
                mainsOnline = mainsOnline || ReadLine(dir + "online") == "1";
            } else if (type == "Battery") {
                sawBattery = true;
                std::string s = ReadLine(dir + "status");
                charging = charging || s == "Charging";
                discharging = discharging || s == "Discharging";
                std::string c = ReadLine(dir + "capacity");
                if (!c.empty())
                    percent = std::atoi(c.c_str());
            }
        }
        closedir(d);
    }
    // With no mains entry, a discharging battery is the only sign that the machine is unplugged.
    status->ACLineStatus = sawMains ? (mainsOnline ? 1 : 0) : (discharging ? 0 : 1);
    if (!sawBattery) {
        status->BatteryFlag = 128;
        status->BatteryLifePercent = 255;
    } else {
        // The test for below 5 must come before the one for below 33, or the critical flag 4 would
        // never be chosen. At 3 percent while charging the result is 4 | 8 = 12; at 50 percent,
        // not charging, it is 0.
        BYTE flag = percent < 0 ? 0 : percent > 66 ? 1 : percent < 5 ? 4 : percent < 33 ? 2 : 0;
        status->BatteryFlag = BYTE(flag | (charging ? 8 : 0));
        status->BatteryLifePercent = BYTE(percent < 0 ? 255 : percent > 100 ? 100 : percent);
    }
    status->SystemStatusFlag = 0;
    status->BatteryLifeTime = 0xFFFFFFFF;
    status->BatteryFullLifeTime = 0xFFFFFFFF;
    return TRUE;
}

void GetSystemInfo(LPSYSTEM_INFO info) {
    // Fields not assigned below, such as the processor type on ARM64, read as zero.
    std::memset(info, 0, sizeof *info);
#if defined(__x86_64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
    info->dwProcessorType = 8664;
#elif defined(__aarch64__)
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM64;
#else
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
#endif
    info->dwPageSize = DWORD(sysconf(_SC_PAGESIZE));
    info->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
    info->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x00007FFFFFFEFFFFull);
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf answers -1 on failure; counting at least one processor also keeps the mask below
    // from being empty.
    info->dwNumberOfProcessors = DWORD(n > 0 ? n : 1);
    // Eight processors give (1 << 8) - 1 = 0xFF. Shifting a 64-bit value by 64 is undefined, hence
    // the separate case.
    info->dwActiveProcessorMask =
        info->dwNumberOfProcessors >= 64 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << info->dwNumberOfProcessors) - 1;
    info->dwAllocationGranularity = 65536;
}

BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize) {
    if (!nSize)
        return Fail(ERROR_INVALID_PARAMETER);
    // The zeroed array and the byte held back from gethostname keep the name terminated even when
    // it is cut short.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return FailErrno(errno);
    std::string name = host;
    name = name.substr(0, name.find('.')); // the machine's own name, without its domain
    // On input the size is the buffer's capacity. For the host "build.example" a failure stores 6,
    // the room needed with the terminator, and success stores 5.
    if (!lpBuffer || *nSize < name.size() + 1) {
        *nSize = DWORD(name.size() + 1);
        return Fail(ERROR_BUFFER_OVERFLOW);
    }
    std::memcpy(lpBuffer, name.c_str(), name.size() + 1);
    *nSize = DWORD(name.size());
    return TRUE;
}

BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer) {
    if (!pcbBuffer)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string name;
    struct passwd pw, *result = nullptr;
    char buf[4096];
    // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested
    // before pw is read. The name points into buf and is copied out at once.
    if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &result) == 0 && result)
        name = pw.pw_name;
    else if (const char *user = getenv("USER"))
        name = user;
    if (name.empty())
        return Fail(ERROR_NOT_SUPPORTED);
    // This may change the text, so it has to run before the length is measured against the buffer.
    if (!ToProgramText(name, &name))
        return FALSE;
    if (!lpBuffer || *pcbBuffer < name.size() + 1) {
        *pcbBuffer = DWORD(name.size() + 1);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(lpBuffer, name.c_str(), name.size() + 1);
    *pcbBuffer = DWORD(name.size() + 1); // counts the terminator, unlike GetComputerNameA
    return TRUE;
}

// ---- resources ----

std::string W32SI_ResourceIdName(LPCSTR name) {
    if (!name)
        return std::string();
    // A small integer can be passed in place of a pointer and must not be dereferenced: 101
    // becomes "#101".
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(unsigned(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

std::string W32SI_ResourceTypeName(LPCSTR type) {
    if (!type || !IS_INTRESOURCE(type))
        return W32SI_ResourceIdName(type);
    // Only integer types are translated: 10 becomes "RCDATA", while 13, which has no case, becomes
    // "#13".
    switch (unsigned(reinterpret_cast<ULONG_PTR>(type))) {
    case 1:
        return "CURSOR";
    case 2:
        return "BITMAP";
    case 3:
        return "ICON";
    case 4:
        return "MENU";
    case 5:
        return "DIALOG";
    case 6:
        return "STRING";
    case 7:
        return "FONTDIR";
    case 8:
        return "FONT";
    case 9:
        return "ACCELERATOR";
    case 10:
        return "RCDATA";
    case 11:
        return "MESSAGETABLE";
    case 12:
        return "GROUP_CURSOR";
    case 14:
        return "GROUP_ICON";
    case 16:
        return "VERSION";
    case 17:
        return "DLGINCLUDE";
    case 19:
        return "PLUGPLAY";
    case 20:
        return "VXD";
    case 21:
        return "ANICURSOR";
    case 22:
        return "ANIICON";
    case 23:
        return "HTML";
    case 24:
        return "MANIFEST";
    default:
        return W32SI_ResourceIdName(type);
    }
}

HRSRC FindResourceA(HMODULE, LPCSTR lpName, LPCSTR lpType) {
    if (!lpName || !lpType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string name = W32SI_ResourceIdName(lpName);
    std::string type = W32SI_ResourceTypeName(lpType);
    if (const W32SI_ResourceEntry *entry = W32SI_FindResource(name.c_str(), type.c_str()))
        return reinterpret_cast<HRSRC>(const_cast<W32SI_ResourceEntry *>(entry));
    // The lookup failed, so a single entry of this type is enough to tell a missing name from a
    // missing type.
    bool typeKnown = false;
    W32SI_EnumResources(
        type.c_str(),
        [](const W32SI_ResourceEntry &, void *context) {
            *static_cast<bool *>(context) = true;
            return false;
        },
        &typeKnown);
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // An entry without data still gets a valid address, static so that it outlives the call; null
    // is left to mean failure.
    static const unsigned char empty[1] = {0};
    const auto *entry = reinterpret_cast<const W32SI_ResourceEntry *>(hResInfo);
    // The data stay where the program image holds them; loading hands out their address.
    return const_cast<unsigned char *>(entry->data ? entry->data : empty);
}

LPVOID LockResource(HGLOBAL hResData) {
    // The handle from LoadResource is already the address of the data.
    return hResData;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return DWORD(reinterpret_cast<const W32SI_ResourceEntry *>(hResInfo)->size);
}

BOOL FreeResource(HGLOBAL) {
    // FALSE is this call's answer for success.
    return FALSE;
} // resources are never unloaded

// ---- helpers ----

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
    if (nDenominator == 0)
        return -1;
    // The product of two ints can exceed 32 bits but fits in 64.
    int64_t product = int64_t(nNumber) * nNumerator;
    int64_t d = nDenominator;
    // Rounded half away from zero.
    bool negative = (product < 0) != (d < 0);
    // Adding half the divisor to the magnitudes rounds: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7
    // gives -4 once the sign returns.
    int64_t q = ((product < 0 ? -product : product) + (d < 0 ? -d : d) / 2) / (d < 0 ? -d : d);
    if (negative)
        q = -q;
    // A result too large for int gives -1, the same answer as a zero denominator, so callers
    // cannot tell either from a true -1.
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return int(q);
}

// The destination must have room for the whole source and its terminator, and the two must not
// overlap.
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
    if (!lpString1 || !lpString2)
        return nullptr;
    return std::strcpy(lpString1, lpString2);
}
