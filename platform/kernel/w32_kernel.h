#pragma once
// The Win32 kernel functions of the suite, under their Win32 names and signatures (ANSI forms),
// implemented over POSIX. Paths accept '/' and '\\'; a path whose exact spelling names no entry
// finds an existing entry whose name differs only in ASCII letter case, component by component.
// Share modes hold between handles of this process (a table of open files by device and inode)
// and between processes (advisory byte-range locks that end with the handle or the process).
// Failures set the calling thread's last-error code to the Win32 code; FormatMessageA has an
// English text for each code of w32_error.h. Functions of the stand-in's own carry W32SI_.

#include <cstdarg>
#include <string>
#include <vector>

#include "w32_kernel_types.h"

// Errors.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, va_list *Arguments);

// Handles and files.
BOOL CloseHandle(HANDLE hObject);
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod);
BOOL SetEndOfFile(HANDLE hFile);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime);
BOOL SetFileTime(HANDLE hFile, const FILETIME *lpCreationTime, const FILETIME *lpLastAccessTime,
                 const FILETIME *lpLastWriteTime);

// Files and folders by name.
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryA(LPCSTR lpPathName);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation);
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR *lpFilePart);
DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
DWORD GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer);
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
DWORD SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength, LPSTR lpBuffer,
                  LPSTR *lpFilePart);

// The program's own module.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE GetModuleHandleA(LPCSTR lpModuleName);

// File mappings.
HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName);
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
// Takes the pages of a range out of the working set (no page is ever locked).
BOOL VirtualUnlock(LPVOID lpAddress, SIZE_T dwSize);

// Memory.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem);
SIZE_T GlobalSize(HGLOBAL hMem);
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
LPVOID LocalLock(HLOCAL hMem);
BOOL LocalUnlock(HLOCAL hMem);
HLOCAL LocalFree(HLOCAL hMem);
SIZE_T LocalSize(HLOCAL hMem);
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer);

// Processes.
BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles, DWORD dwCreationFlags,
                    LPVOID lpEnvironment, LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
HANDLE GetCurrentProcess();
DWORD GetCurrentProcessId();
DWORD GetProcessId(HANDLE Process);
[[noreturn]] void ExitProcess(UINT uExitCode);
LPSTR GetCommandLineA();
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
void Sleep(DWORD dwMilliseconds);

// Access tokens. The stand-in grants what is asked (there is no privilege model to enforce).
BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
BOOL LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid);
BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                           DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength);

// Time.
void GetSystemTime(LPSYSTEMTIME lpSystemTime);
void GetLocalTime(LPSYSTEMTIME lpSystemTime);
void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime);
BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime);
BOOL FileTimeToLocalFileTime(const FILETIME *lpFileTime, LPFILETIME lpLocalFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, LPFILETIME lpFileTime);
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION *lpTimeZoneInformation,
                                     const SYSTEMTIME *lpUniversalTime, LPSYSTEMTIME lpLocalTime);
BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION *lpTimeZoneInformation,
                                     const SYSTEMTIME *lpLocalTime, LPSYSTEMTIME lpUniversalTime);
DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// Puts every clock a program reads on a virtual clock (read: its time in microseconds; advance:
// moves it on by milliseconds), or back on the system's clocks (both null). The window layer installs its
// virtual clock here when it runs headless. Then the tick count reads it; the performance counter and the
// time of day run on from their values at installation by the virtual time that has passed since; and Sleep
// still sleeps (so polling another process keeps its real pace) and also moves the virtual clock on by the
// time slept.
void W32SI_SetVirtualClock(ULONGLONG (*read)(), void (*advance)(ULONGLONG milliseconds));
BOOL QueryPerformanceCounter(LARGE_INTEGER *lpPerformanceCount);
BOOL QueryPerformanceFrequency(LARGE_INTEGER *lpFrequency);

// System information.
BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS lpSystemPowerStatus);
void GetSystemInfo(LPSYSTEM_INFO lpSystemInfo);
BOOL GetComputerNameA(LPSTR lpBuffer, LPDWORD nSize);
BOOL GetUserNameA(LPSTR lpBuffer, LPDWORD pcbBuffer);

// Resources of the program (the table of w32si_resources.h). hModule may be null or any module
// handle of the program.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData);

// Small helpers of the same family.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);

// ---- Functions of the stand-in's own ----

// The Win32 error code for an errno value, and SetLastError of it.
DWORD W32SI_ErrorFromErrno(int errnoValue);
void W32SI_SetLastErrorFromErrno(int errnoValue);

// Makes the full name of the running program, as GetModuleFileNameA answers it and the program's
// folder derives from it, the given path (in the system's spelling, as /proc/self/exe gives it):
// tests place a program in a suite tree of their own.
// Call it before anything asks for the program's name; what was derived earlier stays.
void W32SI_SetProgramPath(const char *path);

// The existing entry that a path names: separators become '/', and every component that does not
// exist as spelled is replaced by the existing entry of the same name ignoring ASCII case (the
// first in byte order when several match). Components that match nothing are kept as given, so
// the result can be used to create the entry. A relative path stays relative.
std::string W32SI_ResolvePath(const char *path);

// Paths and every other text of the programs are in their code page (Windows-1252); the system's
// are UTF-8. Every function here takes and answers the programs' text and converts at the call to
// the system (w32si_codepage.h); a path the system gives holds its names' double quotes and
// backslashes as the bytes of W32SI_NameLetters, and those bytes are the letters again on the way
// back, so that a name Linux allows is opened, listed and handed on as it is. A name on disk that the code
// page cannot hold is left out of folder listings, and a path or value holding one fails with
// ERROR_NO_UNICODE_TRANSLATION.
//
// W32SI_SystemPath is the system's spelling of a program's path, found as W32SI_ResolvePath finds
// it: what a program hands to a call of the system that no stand-in covers (a C stream, a library).
std::string W32SI_SystemPath(const char *path);
// The names in a folder that its listings leave out because the code page cannot hold them, each
// as W32SI_Utf8ForMessage shows it ("<U+4E2D>" for a character), in byte order.
std::vector<std::string> W32SI_UnlistableNames(LPCSTR lpFolderName);

// The absolute path of the existing entry that a path names, found as W32SI_ResolvePath finds it,
// with every symbolic link followed and "." and ".." removed; empty when no such entry exists.
std::string W32SI_RealPath(const char *path);

// Windows wildcard matching of one file name, as FindFirstFileA matches: ignoring case; '*' any
// run of characters; '?' one character, or none at the end of the name or before a '.'; "*.*"
// everything; a pattern ending in "." or ".*" also matches names without an extension.
bool W32SI_MatchFileName(const char *pattern, const char *name);

// Command lines. Splitting follows the Windows rules: arguments are separated by blanks and
// tabs; inside double quotes blanks are kept; 2n backslashes before a quote give n backslashes and
// the quote delimits, 2n+1 give n backslashes and a literal quote; other backslashes are literal;
// "" inside quotes is a literal quote. The first argument (the program) ends at the first blank,
// or at the closing quote when it begins with one, without backslash rules. Quoting produces
// the text that splits back into exactly the given arguments.
std::vector<std::string> W32SI_SplitCommandLine(const char *commandLine);
// A program's arguments as the system gave them (UTF-8, argv) in the program's code page, as
// GetCommandLineA holds them. Each is taken whole: a double quote in it is a letter (held as
// W32SI_SystemNameToCodePage holds it), and so are its backslashes when it names an existing
// entry with them as letters, or names none either way and lies in an existing folder whose name
// holds them; otherwise they separate folders, as in a path written on Windows. An argument
// holding a character the code page cannot hold is left out, and a sentence naming it, in the
// system's text (UTF-8, the argument and the character shown as given), is added to *refused
// (GetCommandLineA writes each such sentence to standard error).
std::vector<std::string> W32SI_ProgramArguments(const std::vector<std::string> &systemArguments,
                                                std::vector<std::string> *refused);
// The program's own arguments as the system gave them (UTF-8, argv), the program's name first:
// for a program that must take an argument as the system spelled it (a file to make, named with a
// backslash as a letter), where W32SI_ProgramArguments would read the backslash as a separator.
std::vector<std::string> W32SI_SystemArguments();
std::string W32SI_QuoteArgument(const std::string &argument);
std::string W32SI_BuildCommandLine(const std::vector<std::string> &arguments);

// Lock files. A lock file is created with CREATE_NEW, share mode 0 and FILE_FLAG_DELETE_ON_CLOSE;
// its handle holds an advisory lock until it is closed or its process ends. When the holder died
// without closing it, the file is left behind: W32SI_IsLockFileHeld answers FALSE for it, and
// W32SI_RemoveStaleLockFileA deletes it (only when no handle of any process holds it, checked and
// deleted as one step) so that a new CREATE_NEW can succeed. W32SI_RemoveStaleLockFileA answers
// TRUE when it removed a stale file; FALSE with ERROR_SHARING_VIOLATION when the lock is held, or
// with the error of the file (ERROR_FILE_NOT_FOUND ...) otherwise.
BOOL W32SI_IsLockFileHeld(LPCSTR lpFileName);
BOOL W32SI_RemoveStaleLockFileA(LPCSTR lpFileName);

// How the resource table spells a resource's type and name: a predefined type number by its name
// (RT_BITMAP gives "BITMAP"), any other number as "#N", a text as it is.
std::string W32SI_ResourceTypeName(LPCSTR type);
std::string W32SI_ResourceIdName(LPCSTR name);

// Unhandled structured exceptions (w32k_exceptions.cpp). A filter set here is called for a crash
// signal of any thread: SIGSEGV and SIGBUS as EXCEPTION_ACCESS_VIOLATION, SIGILL as
// EXCEPTION_ILLEGAL_INSTRUCTION (EXCEPTION_PRIV_INSTRUCTION for a privileged one), SIGFPE as
// EXCEPTION_INT_DIVIDE_BY_ZERO, EXCEPTION_INT_OVERFLOW or the EXCEPTION_FLT_* code of the fault.
// The handlers run on an alternate signal stack of the thread that set the filter (a thread
// without one runs them on its own stack, so a stack overflow there is not caught). A filter
// answering EXCEPTION_EXECUTE_HANDLER ends the process with the exception code's low byte; any
// other answer gives the signal its default action, since a fault here cannot be resumed. Setting
// a null filter puts back the handlers that were there before (a sanitizer's, say). Answers the
// filter set before.
#include "w32_exception.h"
LPTOP_LEVEL_EXCEPTION_FILTER
SetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER lpTopLevelExceptionFilter);
// The exception code that a crash signal stands for, by the signal and its si_code.
DWORD W32SI_ExceptionCodeFromSignal(int signalNumber, int signalCode);
