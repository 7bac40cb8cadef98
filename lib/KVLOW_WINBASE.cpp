#include "KVLOW_WINBASE.h"

#include "KVLOW_WIN_Core.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>

BOOL KVLOW_WINBASE::AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges,
                                          PTOKEN_PRIVILEGES NewState, DWORD BufferLength,
                                          PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::AdjustTokenPrivileges(TokenHandle, DisableAllPrivileges, NewState,
                                                          BufferLength, PreviousState, ReturnLength),
                                  "AdjustTokenPrivileges");
}

BOOL KVLOW_WINBASE::CloseHandle(HANDLE hObject) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CloseHandle(hObject), "CloseHandle");
}

BOOL KVLOW_WINBASE::CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CopyFileA(lpExistingFileName, lpNewFileName, bFailIfExists), "CopyFile");
}

BOOL KVLOW_WINBASE::CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreateDirectoryA(lpPathName, lpSecurityAttributes), "CreateDirectory");
}

HANDLE KVLOW_WINBASE::CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                         DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                                         LPCSTR lpName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreateFileMappingA(hFile, lpFileMappingAttributes, flProtect,
                                                       dwMaximumSizeHigh, dwMaximumSizeLow, lpName),
                                  "CreateFileMapping");
}

BOOL KVLOW_WINBASE::CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                                   LPSECURITY_ATTRIBUTES lpProcessAttributes,
                                   LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                                   DWORD dwCreationFlags, LPVOID lpEnvironment, LPCSTR lpCurrentDirectory,
                                   LPSTARTUPINFOA lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::CreateProcessA(lpApplicationName, lpCommandLine, lpProcessAttributes,
                                                   lpThreadAttributes, bInheritHandles, dwCreationFlags,
                                                   lpEnvironment, lpCurrentDirectory, lpStartupInfo,
                                                   lpProcessInformation),
                                  "CreateProcess");
}

BOOL KVLOW_WINBASE::DeleteFileA(LPCSTR lpFileName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::DeleteFileA(lpFileName), "DeleteFile");
}

BOOL KVLOW_WINBASE::FileTimeToLocalFileTime(const FILETIME *lpFileTime, LPFILETIME lpLocalFileTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FileTimeToLocalFileTime(lpFileTime, lpLocalFileTime),
                                  "FileTimeToLocalFileTime");
}

BOOL KVLOW_WINBASE::FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FileTimeToSystemTime(lpFileTime, lpSystemTime), "FileTimeToSystemTime");
}

BOOL KVLOW_WINBASE::FindClose(HANDLE hFindFile) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FindClose(hFindFile), "FindClose");
}

HRSRC KVLOW_WINBASE::FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FindResourceA(hModule, lpName, lpType), "FindResource");
}

BOOL KVLOW_WINBASE::FlushFileBuffers(HANDLE hFile) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::FlushFileBuffers(hFile), "FlushFileBuffers");
}

DWORD KVLOW_WINBASE::GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetCurrentDirectoryA(nBufferLength, lpBuffer), "GetCurrentDirectory");
}

BOOL KVLOW_WINBASE::GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetExitCodeProcess(hProcess, lpExitCode), "GetExitCodeProcess");
}

BOOL KVLOW_WINBASE::GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetFileSizeEx(hFile, lpFileSize), "GetFileSizeEx");
}

BOOL KVLOW_WINBASE::GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                                LPFILETIME lpLastWriteTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetFileTime(hFile, lpCreationTime, lpLastAccessTime, lpLastWriteTime),
                                  "GetFileTime");
}

DWORD KVLOW_WINBASE::GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetModuleFileNameA(hModule, lpFilename, nSize), "GetModuleFileName");
}

HMODULE KVLOW_WINBASE::GetModuleHandleA(LPCSTR lpModuleName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetModuleHandleA(lpModuleName), "GetModuleHandle");
}

BOOL KVLOW_WINBASE::GetSystemPowerStatus(LPSYSTEM_POWER_STATUS lpSystemPowerStatus) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetSystemPowerStatus(lpSystemPowerStatus), "GetSystemPowerStatus");
}

DWORD KVLOW_WINBASE::GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetTempPathA(nBufferLength, lpBuffer), "GetTempPath");
}

BOOL KVLOW_WINBASE::GetVersionExA(LPOSVERSIONINFOA lpVersionInformation) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GetVersionExA(lpVersionInformation), "GetVersionEx");
}

HGLOBAL KVLOW_WINBASE::GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GlobalAlloc(uFlags, dwBytes), "GlobalAlloc");
}

LPVOID KVLOW_WINBASE::GlobalLock(HGLOBAL hMem) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GlobalLock(hMem), "GlobalLock");
}

SIZE_T KVLOW_WINBASE::GlobalSize(HGLOBAL hMem) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::GlobalSize(hMem), "GlobalSize");
}

HGLOBAL KVLOW_WINBASE::LoadResource(HMODULE hModule, HRSRC hResInfo) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::LoadResource(hModule, hResInfo), "LoadResource");
}

BOOL KVLOW_WINBASE::LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, LPFILETIME lpFileTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::LocalFileTimeToFileTime(lpLocalFileTime, lpFileTime),
                                  "LocalFileTimeToFileTime");
}

BOOL KVLOW_WINBASE::LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::LookupPrivilegeValueA(lpSystemName, lpName, lpLuid),
                                  "LookupPrivilegeValue");
}

LPSTR KVLOW_WINBASE::lstrcpyA(LPSTR lpString1, LPCSTR lpString2) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::lstrcpyA(lpString1, lpString2), "lstrcpy");
}

LPVOID KVLOW_WINBASE::MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                    DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::MapViewOfFile(hFileMappingObject, dwDesiredAccess, dwFileOffsetHigh,
                                                  dwFileOffsetLow, dwNumberOfBytesToMap),
                                  "MapViewOfFile");
}

BOOL KVLOW_WINBASE::MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::MoveFileA(lpExistingFileName, lpNewFileName), "MoveFile");
}

HANDLE KVLOW_WINBASE::OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::OpenProcess(dwDesiredAccess, bInheritHandle, dwProcessId), "OpenProcess");
}

BOOL KVLOW_WINBASE::MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::MoveFileExA(lpExistingFileName, lpNewFileName, dwFlags), "MoveFileEx");
}

BOOL KVLOW_WINBASE::OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::OpenProcessToken(ProcessHandle, DesiredAccess, TokenHandle),
                                  "OpenProcessToken");
}

BOOL KVLOW_WINBASE::RemoveDirectoryA(LPCSTR lpPathName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::RemoveDirectoryA(lpPathName), "RemoveDirectory");
}

BOOL KVLOW_WINBASE::SetCurrentDirectoryA(LPCSTR lpPathName) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetCurrentDirectoryA(lpPathName), "SetCurrentDirectory");
}

BOOL KVLOW_WINBASE::SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetFileAttributesA(lpFileName, dwFileAttributes), "SetFileAttributes");
}

BOOL KVLOW_WINBASE::SetFileTime(HANDLE hFile, const FILETIME *lpCreationTime,
                                const FILETIME *lpLastAccessTime, const FILETIME *lpLastWriteTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SetFileTime(hFile, lpCreationTime, lpLastAccessTime, lpLastWriteTime),
                                  "SetFileTime");
}

DWORD KVLOW_WINBASE::SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SizeofResource(hModule, hResInfo), "SizeofResource");
}

BOOL KVLOW_WINBASE::SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::SystemTimeToFileTime(lpSystemTime, lpFileTime), "SystemTimeToFileTime");
}

BOOL KVLOW_WINBASE::TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::TerminateProcess(hProcess, uExitCode), "TerminateProcess");
}

BOOL KVLOW_WINBASE::UnmapViewOfFile(LPCVOID lpBaseAddress) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(::UnmapViewOfFile(lpBaseAddress), "UnmapViewOfFile");
}

BOOL KVLOW_WINBASE::WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                              LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    KV_TRACE_FUNCTION();
    return KVLOW_WIN_CheckNonZero(
        ::WriteFile(hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped),
        "WriteFile");
}

HANDLE KVLOW_WINBASE::CreateFile_DoNotThrowException(LPCSTR lpFileName, DWORD dwDesiredAccess,
                                                     DWORD dwShareMode,
                                                     LPSECURITY_ATTRIBUTES lpSecurityAttributes,
                                                     DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                                                     HANDLE hTemplateFile) {
    KV_TRACE_FUNCTION();
    return ::CreateFileA(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                         dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
}

BOOL KVLOW_WINBASE::DeleteFile_DoNotThrowException(LPCSTR lpFileName) {
    KV_TRACE_FUNCTION();
    return ::DeleteFileA(lpFileName);
}

void KVLOW_WINBASE::ExitProcess(UINT uExitCode) {
    KV_TRACE_FUNCTION();
    ::ExitProcess(uExitCode);
}

HANDLE KVLOW_WINBASE::FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    KV_TRACE_FUNCTION();
    return ::FindFirstFileA(lpFileName, lpFindFileData);
}

HRSRC KVLOW_WINBASE::FindResource_DoNotThrowException(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    KV_TRACE_FUNCTION();
    return ::FindResourceA(hModule, lpName, lpType);
}

BOOL KVLOW_WINBASE::FreeResource(HGLOBAL hResData) {
    KV_TRACE_FUNCTION();
    return ::FreeResource(hResData);
}

LPSTR KVLOW_WINBASE::GetCommandLineA() {
    KV_TRACE_FUNCTION();
    return ::GetCommandLineA();
}

void KVLOW_WINBASE::GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    KV_TRACE_FUNCTION();
    ::GetLocalTime(lpSystemTime);
}

void KVLOW_WINBASE::GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    KV_TRACE_FUNCTION();
    ::GetSystemTime(lpSystemTime);
}

void KVLOW_WINBASE::GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
    KV_TRACE_FUNCTION();
    ::GetSystemTimeAsFileTime(lpSystemTimeAsFileTime);
}

LPVOID KVLOW_WINBASE::LockResource(HGLOBAL hResData) {
    KV_TRACE_FUNCTION();
    return ::LockResource(hResData);
}

int KVLOW_WINBASE::MulDiv(int nNumber, int nNumerator, int nDenominator) {
    KV_TRACE_FUNCTION();
    return ::MulDiv(nNumber, nNumerator, nDenominator);
}

BOOL KVLOW_WINBASE::CreateDirectory_DoNotThrowException(LPCSTR lpPathName) {
    KV_TRACE_FUNCTION();
    return ::CreateDirectoryA(lpPathName, nullptr);
}

BOOL KVLOW_WINBASE::RemoveDirectory_DoNotThrowException(LPCSTR lpPathName) {
    KV_TRACE_FUNCTION();
    return ::RemoveDirectoryA(lpPathName);
}

DWORD KVLOW_WINBASE::SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength,
                                 LPSTR lpBuffer, LPSTR *lpFilePart) {
    KV_TRACE_FUNCTION();
    return ::SearchPathA(lpPath, lpFileName, lpExtension, nBufferLength, lpBuffer, lpFilePart);
}

BOOL KVLOW_WINBASE::SetCurrentDirectory_DoNotThrowException(LPCSTR lpPathName) {
    KV_TRACE_FUNCTION();
    return ::SetCurrentDirectoryA(lpPathName);
}

void KVLOW_WINBASE::Sleep(DWORD dwMilliseconds) {
    KV_TRACE_FUNCTION();
    ::Sleep(dwMilliseconds);
}

HANDLE KVLOW_WINBASE::CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                  DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    KV_TRACE_FUNCTION();
    const HANDLE result = ::CreateFileA(lpFileName, dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                                        dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
    if (result == INVALID_HANDLE_VALUE)
        KVLOW_WIN_ReportAPIFunctionFailure("CreateFile", nullptr, 1);
    return result;
}

BOOL KVLOW_WINBASE::FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::FindNextFileA(hFindFile, lpFindFileData);
    if (!result && ::GetLastError() != ERROR_NO_MORE_FILES)
        KVLOW_WIN_ReportFailure("FindNextFile");
    return result;
}

DWORD KVLOW_WINBASE::GetFileAttributesA(LPCSTR lpFileName) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetFileAttributesA(lpFileName);
    if (result == INVALID_FILE_ATTRIBUTES)
        KVLOW_WIN_ReportFailure("GetFileAttributes");
    return result;
}

DWORD KVLOW_WINBASE::GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetFileSize(hFile, lpFileSizeHigh);
    if (result == INVALID_FILE_SIZE && ::GetLastError() != 0)
        KVLOW_WIN_ReportFailure("GetFileSize");
    return result;
}

DWORD KVLOW_WINBASE::GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                                      LPSTR *lpFilePart) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetFullPathNameA(lpFileName, nBufferLength, lpBuffer, lpFilePart);
    if (result > nBufferLength)
        KVLOW_WIN_ReportAPIFunctionFailure("GetFullPathName", "Buffer too small", 0);
    else if (result == 0)
        KVLOW_WIN_ReportFailure("GetFullPathName");
    return result;
}

DWORD KVLOW_WINBASE::GetFullPathName_PartialErrorChecking(LPCSTR lpFileName, DWORD nBufferLength,
                                                          LPSTR lpBuffer, LPSTR *lpFilePart) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetFullPathNameA(lpFileName, nBufferLength, lpBuffer, lpFilePart);
    if (result > nBufferLength)
        KVLOW_WIN_ReportAPIFunctionFailure("GetFullPathName", "Buffer too small", 0);
    return result;
}

DWORD KVLOW_WINBASE::GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetShortPathNameA(lpszLongPath, lpszShortPath, cchBuffer);
    if (result > cchBuffer)
        KVLOW_WIN_ReportAPIFunctionFailure("GetShortPathName", "Buffer too small", 0);
    else if (result == 0)
        KVLOW_WIN_ReportFailure("GetShortPathName");
    return result;
}

DWORD KVLOW_WINBASE::GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::GetTimeZoneInformation(lpTimeZoneInformation);
    if (result == 0xFFFFFFFF)
        KVLOW_WIN_ReportFailure("GetTimeZoneInformation");
    return result;
}

HGLOBAL KVLOW_WINBASE::GlobalFree(HGLOBAL hMem) {
    KV_TRACE_FUNCTION();
    const HGLOBAL result = ::GlobalFree(hMem);
    if (result != nullptr)
        KVLOW_WIN_ReportFailure("GlobalFree");
    return result;
}

BOOL KVLOW_WINBASE::GlobalUnlock(HGLOBAL hMem) {
    KV_TRACE_FUNCTION();
    const BOOL result = ::GlobalUnlock(hMem);
    if (!result && ::GetLastError() != 0)
        KVLOW_WIN_ReportFailure("GlobalUnlock");
    return result;
}

BOOL KVLOW_WINBASE::ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                             LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
    KV_TRACE_FUNCTION();
    // The count read is needed for the end-of-file test; a caller that passes none gets a local one.
    DWORD localCount = 0;
    LPDWORD count = lpNumberOfBytesRead ? lpNumberOfBytesRead : &localCount;
    const BOOL result = ::ReadFile(hFile, lpBuffer, nNumberOfBytesToRead, count, lpOverlapped);
    if (!result)
        KVLOW_WIN_ReportFailure("ReadFile");
    else if (*count != nNumberOfBytesToRead)
        KVLOW_WIN_ReportAPIFunctionFailure("ReadFile", "Attempt to read beyond end of file", 0);
    return result;
}

DWORD KVLOW_WINBASE::SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                                    DWORD dwMoveMethod) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::SetFilePointer(hFile, lDistanceToMove, lpDistanceToMoveHigh, dwMoveMethod);
    if (result == INVALID_SET_FILE_POINTER && ::GetLastError() != 0)
        KVLOW_WIN_ReportFailure("SetFilePointer");
    return result;
}

DWORD KVLOW_WINBASE::WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    KV_TRACE_FUNCTION();
    const DWORD result = ::WaitForSingleObject(hHandle, dwMilliseconds);
    if (result == 0xFFFFFFFF)
        KVLOW_WIN_ReportFailure("WaitForSingleObject");
    return result;
}
