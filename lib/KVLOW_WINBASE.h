#pragma once
// Throwing wrappers over the Win32 kernel functions (files, folders, mappings, memory, processes,
// time, resources, privileges). Each wrapper has the name and signature of the function it wraps,
// calls it once and returns its result; a failure is handed to KVLOW_WIN_ReportAPIFunctionFailure,
// which by the report method throws, ends the program or only logs (then the wrapper returns the
// failing result). The _DoNotThrowException forms and the pass-through wrappers report nothing.

#include <w32_kernel_types.h>

class KVLOW_WINBASE {
public:
    KVLOW_WINBASE() = delete;

    // Wrappers that report a zero or null result.
    static BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges,
                                      PTOKEN_PRIVILEGES NewState, DWORD BufferLength,
                                      PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength);
    static BOOL CloseHandle(HANDLE hObject);
    static BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
    static BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
    static HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                     DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                                     LPCSTR lpName);
    static BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                               LPSECURITY_ATTRIBUTES lpProcessAttributes,
                               LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                               DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                               LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
    static BOOL DeleteFileA(LPCSTR lpFileName);
    static BOOL FileTimeToLocalFileTime(const FILETIME *lpFileTime, LPFILETIME lpLocalFileTime);
    static BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime);
    static BOOL FindClose(HANDLE hFindFile);
    static HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
    static BOOL FlushFileBuffers(HANDLE hFile);
    static DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
    static BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
    static BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
    static BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                            LPFILETIME lpLastWriteTime);
    static DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
    static HMODULE GetModuleHandleA(LPCSTR lpModuleName);
    static BOOL GetSystemPowerStatus(LPSYSTEM_POWER_STATUS lpSystemPowerStatus);
    static DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
    static BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
    static HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
    static LPVOID GlobalLock(HGLOBAL hMem);
    static SIZE_T GlobalSize(HGLOBAL hMem);
    static HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
    static BOOL LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, LPFILETIME lpFileTime);
    static BOOL LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid);
    static LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
    static LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
    static BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
    static BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
    static HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
    static BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
    static BOOL RemoveDirectoryA(LPCSTR lpPathName);
    static BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
    static BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);
    static BOOL SetFileTime(HANDLE hFile, const FILETIME *lpCreationTime, const FILETIME *lpLastAccessTime,
                            const FILETIME *lpLastWriteTime);
    static DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
    static BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime);
    static BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);
    static BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
    static BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                          LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);

    // Wrappers with a failure test of their own.
    static HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                              LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                              DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
    static BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
    static DWORD GetFileAttributesA(LPCSTR lpFileName);
    static DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
    static DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR *lpFilePart);
    static DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
    static DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
    static HGLOBAL GlobalFree(HGLOBAL hMem);
    static BOOL GlobalUnlock(HGLOBAL hMem);
    static BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                         LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped);
    static DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                DWORD dwMoveMethod);
    static DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
    // GetFullPathNameA that reports only a result larger than the buffer.
    static DWORD GetFullPathName_PartialErrorChecking(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                                                      LPSTR *lpFilePart);

    // Wrappers that only pass the call through; the caller tests the result.
    static BOOL CreateDirectory_DoNotThrowException(LPCSTR lpPathName);
    static HANDLE CreateFile_DoNotThrowException(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                                 LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                                 DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                                                 HANDLE hTemplateFile);
    static BOOL DeleteFile_DoNotThrowException(LPCSTR lpFileName);
    [[noreturn]] static void ExitProcess(UINT uExitCode);
    static HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
    static HRSRC FindResource_DoNotThrowException(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
    static BOOL FreeResource(HGLOBAL hResData);
    static LPSTR GetCommandLineA();
    static void GetLocalTime(LPSYSTEMTIME lpSystemTime);
    static void GetSystemTime(LPSYSTEMTIME lpSystemTime);
    static void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
    static LPVOID LockResource(HGLOBAL hResData);
    static int MulDiv(int nNumber, int nNumerator, int nDenominator);
    static BOOL RemoveDirectory_DoNotThrowException(LPCSTR lpPathName);
    static DWORD SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                             LPSTR lpBuffer, LPSTR *lpFilePart);
    static BOOL SetCurrentDirectory_DoNotThrowException(LPCSTR lpPathName);
    static void Sleep(DWORD dwMilliseconds);
};
