/*
 * Supplies the data definitions a program passes to the Win32 process calls and reads back from
 * them; it declares no functions. A caller fills a STARTUPINFOA, picks creation flags, and gets
 * handles and ids back in a PROCESS_INFORMATION; the process handle can then be waited on and
 * compared with the WAIT_ values. The token records serve a separate path, in which a privilege
 * name is turned into a LUID and enabled through a TOKEN_PRIVILEGES. The asserts at the end hold
 * the records to their 64-bit sizes.
 */
#pragma once
// Processes: the start-up record and the process information of CreateProcessA, creation flags
// and priority classes, process access rights, the results of WaitForSingleObject, the exit code
// of a process that still runs, and the access-token structures used to ask for a privilege.

#include "w32_file.h"
#include "w32_showwindow.h"
#include "w32_types.h"

// STARTUPINFOA.dwFlags.
inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
// Each of the USE bits makes one group of STARTUPINFOA fields count; without its bit a group is
// ignored whatever it holds. This one covers dwXSize and dwYSize.
inline constexpr DWORD STARTF_USESIZE = 0x00000002;
inline constexpr DWORD STARTF_USEPOSITION = 0x00000004;
inline constexpr DWORD STARTF_USECOUNTCHARS = 0x00000008;
inline constexpr DWORD STARTF_USEFILLATTRIBUTE = 0x00000010;
inline constexpr DWORD STARTF_RUNFULLSCREEN = 0x00000020;
inline constexpr DWORD STARTF_FORCEONFEEDBACK = 0x00000040;
inline constexpr DWORD STARTF_FORCEOFFFEEDBACK = 0x00000080;
// Covers hStdInput, hStdOutput and hStdError together, so a caller that redirects one of them must
// fill in the other two as well.
inline constexpr DWORD STARTF_USESTDHANDLES = 0x00000100;

// Console character attributes (STARTUPINFOA.dwFillAttribute).
inline constexpr WORD FOREGROUND_BLUE = 0x0001;
inline constexpr WORD FOREGROUND_GREEN = 0x0002;
inline constexpr WORD FOREGROUND_RED = 0x0004;
inline constexpr WORD FOREGROUND_INTENSITY = 0x0008;
inline constexpr WORD BACKGROUND_BLUE = 0x0010;
inline constexpr WORD BACKGROUND_GREEN = 0x0020;
inline constexpr WORD BACKGROUND_RED = 0x0040;
// The background bits are the foreground bits shifted left by four: 0x0008 << 4 = 0x0080. Bright
// white text on blue is 0x0007 | 0x0008 | 0x0010 = 0x001F.
inline constexpr WORD BACKGROUND_INTENSITY = 0x0080;

// Creation flags and priority classes.
inline constexpr DWORD DEBUG_PROCESS = 0x00000001;
inline constexpr DWORD DEBUG_ONLY_THIS_PROCESS = 0x00000002;
inline constexpr DWORD CREATE_SUSPENDED = 0x00000004;
inline constexpr DWORD DETACHED_PROCESS = 0x00000008;
inline constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
// Priority classes travel in the same DWORD as the creation flags, so their bits must not collide
// with those around them.
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD IDLE_PRIORITY_CLASS = 0x00000040;
inline constexpr DWORD HIGH_PRIORITY_CLASS = 0x00000080;
inline constexpr DWORD REALTIME_PRIORITY_CLASS = 0x00000100;
inline constexpr DWORD CREATE_NEW_PROCESS_GROUP = 0x00000200;
inline constexpr DWORD CREATE_UNICODE_ENVIRONMENT = 0x00000400;
inline constexpr DWORD BELOW_NORMAL_PRIORITY_CLASS = 0x00004000;
inline constexpr DWORD ABOVE_NORMAL_PRIORITY_CLASS = 0x00008000;
inline constexpr DWORD CREATE_NO_WINDOW = 0x08000000;

// Process access rights (OpenProcess).
inline constexpr DWORD PROCESS_TERMINATE = 0x0001;
inline constexpr DWORD PROCESS_CREATE_THREAD = 0x0002;
inline constexpr DWORD PROCESS_VM_OPERATION = 0x0008;
inline constexpr DWORD PROCESS_VM_READ = 0x0010;
inline constexpr DWORD PROCESS_VM_WRITE = 0x0020;
inline constexpr DWORD PROCESS_DUP_HANDLE = 0x0040;
inline constexpr DWORD PROCESS_CREATE_PROCESS = 0x0080;
inline constexpr DWORD PROCESS_SET_INFORMATION = 0x0200;
inline constexpr DWORD PROCESS_QUERY_INFORMATION = 0x0400;
inline constexpr DWORD PROCESS_QUERY_LIMITED_INFORMATION = 0x1000;
inline constexpr DWORD PROCESS_ALL_ACCESS = 0x001FFFFF;

// Waiting.
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_ABANDONED = 0x00000080;
inline constexpr DWORD WAIT_TIMEOUT = 258;
// Unsigned, so a test for a negative result never catches it; compare with the constant itself.
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// The exit code of a process that has not ended yet.
inline constexpr DWORD STILL_ACTIVE = 259;

// The caller sets cb to the size of the record. Four bytes of padding follow cb and four more
// follow cbReserved2, because the pointers after them are aligned to eight; that brings the total
// to 104.
typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
typedef LPSTARTUPINFOA LPSTARTUPINFO;

// Both handles belong to the caller of CreateProcessA, who closes each of them; the two ids are
// plain numbers and are not closed.
typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Access tokens and privileges (OpenProcessToken, LookupPrivilegeValueA, AdjustTokenPrivileges).
inline constexpr DWORD TOKEN_ASSIGN_PRIMARY = 0x0001;
inline constexpr DWORD TOKEN_DUPLICATE = 0x0002;
inline constexpr DWORD TOKEN_IMPERSONATE = 0x0004;
inline constexpr DWORD TOKEN_QUERY = 0x0008;
inline constexpr DWORD TOKEN_QUERY_SOURCE = 0x0010;
inline constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
inline constexpr DWORD TOKEN_ADJUST_GROUPS = 0x0040;
inline constexpr DWORD TOKEN_ADJUST_DEFAULT = 0x0080;
inline constexpr DWORD SE_PRIVILEGE_ENABLED_BY_DEFAULT = 0x00000001;
inline constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
inline constexpr DWORD SE_PRIVILEGE_REMOVED = 0x00000004;
#define SE_SHUTDOWN_NAME "SeShutdownPrivilege"

typedef struct _LUID {
    DWORD LowPart;
    LONG HighPart;
} LUID, *PLUID;

typedef struct _LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
} LUID_AND_ATTRIBUTES, *PLUID_AND_ATTRIBUTES;

typedef struct _TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    // Declared with one element but used as a variable-length tail of PrivilegeCount entries. A
    // request for two privileges needs a buffer of 4 + 2 * 12 = 28 bytes, more than sizeof gives.
    LUID_AND_ATTRIBUTES Privileges[1];
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;

static_assert(sizeof(STARTUPINFOA) == 104);
static_assert(sizeof(PROCESS_INFORMATION) == 24);
static_assert(sizeof(LUID) == 8 && sizeof(LUID_AND_ATTRIBUTES) == 12 && sizeof(TOKEN_PRIVILEGES) == 16);
