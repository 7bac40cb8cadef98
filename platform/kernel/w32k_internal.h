#pragma once
// Shared internals of the kernel stand-in: the handle table that turns HANDLE values into kernel
// objects, the file-time conversions and small path helpers used by several units. Nothing
// outside platform/kernel includes this header.

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "w32_kernel.h"

namespace w32k {

// A kernel object behind a HANDLE. Handles are small numbers issued by the table, never pointers,
// so a stale or forged handle is recognised as invalid instead of being followed.
struct KernelObject {
    enum class Kind { File, Find, Mapping, Process, Thread, Token };
    explicit KernelObject(Kind k) : kind(k) {}
    virtual ~KernelObject() = default;
    // Called once when the last handle to the object is closed; answers FALSE with the last
    // error set when closing failed.
    virtual BOOL Close() { return TRUE; }
    const Kind kind;
};

HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null (last error ERROR_INVALID_HANDLE) when the handle is not one of
// the table's or names an object of another kind.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, KernelObject::Kind kind);
template <typename T> std::shared_ptr<T> Lookup(HANDLE handle, KernelObject::Kind kind) {
    return std::static_pointer_cast<T>(LookupHandle(handle, kind));
}

// Errors: set the last error and answer the failure value, so that failures read as one line.
inline BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}
BOOL FailErrno(int errnoValue);
// ENOENT is ERROR_FILE_NOT_FOUND when the entry's folder exists and ERROR_PATH_NOT_FOUND when it
// does not, as the Win32 file functions report it.
DWORD ErrorForPath(int errnoValue, const std::string &resolvedPath);

// FILETIME <-> nanoseconds since the Unix epoch.
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL; // 100-ns ticks from 1601 to 1970
inline uint64_t FileTimeToTicks(const FILETIME &ft) {
    return (uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME TicksToFileTime(uint64_t ticks) {
    return FILETIME{DWORD(ticks & 0xFFFFFFFFu), DWORD(ticks >> 32)};
}
FILETIME TimespecToFileTime(const struct timespec &ts);
struct timespec FileTimeToTimespec(const FILETIME &ft);

// Path helpers.
std::string NormalizeSeparators(const char *path);
// Paths cross here: the programs name files in the code page, the system in UTF-8. SystemPath is
// the system's spelling of a program's path, with '/' separators and each component found as
// W32SI_ResolvePath finds it; ResolveSystemPath does the finding on a system path (separators
// already '/'). ToProgramPath is the code page's spelling of a path the system gave, its double
// quotes and backslashes letters of its names (W32SI_SystemNameToCodePage); ToProgramText that of
// any other text of the system (the environment, a user's name). Both answer false, with
// ERROR_NO_UNICODE_TRANSLATION set, when the text holds a character the code page lacks.
std::string SystemPath(const char *path);
std::string ResolveSystemPath(const std::string &path);
bool ToProgramPath(const std::string &systemPath, std::string *out);
bool ToProgramText(const std::string &systemText, std::string *out);
std::string ParentOf(const std::string &path); // "." for a bare name
std::string BaseNameOf(const std::string &path);
bool IEquals(std::string_view a, std::string_view b);
char AsciiUpper(char c);

// Copies text into a caller's buffer the way the Win32 string getters do: when it fits (with its
// terminator) it is copied and its length answered, otherwise the size needed including the
// terminator is answered and nothing is copied.
DWORD CopyOut(const std::string &text, LPSTR buffer, DWORD bufferLength);

// The attributes of an entry from its status (and name, for the hidden attribute).
DWORD AttributesOf(const std::string &path, const struct stat &st);
// Keeps the attributes that have no place in the file's mode (archive, hidden, temporary ...).
void StoreAttributes(const std::string &path, DWORD attributes);
// Deletes the files opened with delete-on-close that are still open (the process is ending).
void DeletePendingFilesBeforeExit();
// The current folder (false with the last error set when it cannot be read).
bool CurrentDirectory(std::string *out);
// The non-empty items of a list such as "a;b;c".
std::vector<std::string> SplitList(const std::string &list, char separator);
// The running program's absolute file name.
std::string ProgramPath();

// A duplicate of a file handle's descriptor (close-on-exec), or -1 with the last error set: the
// handle is not a file, or lacks the read or write access asked for.
int DuplicateFileDescriptor(HANDLE file, bool needRead, bool needWrite);

// Creation time from statx when the file system records it, else the last write time.
FILETIME CreationTimeOf(int dirfd, const char *path, int flags, const struct stat &st);

// Moves an installed virtual clock on by the time Sleep slept (nothing without one).
void AdvanceVirtualClockForSleep(DWORD milliseconds);

} // namespace w32k
