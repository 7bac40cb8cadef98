// Files: CreateFileA with share modes, creation dispositions and flags; reading, writing, seeking,
// sizes and times through handles; deleting, moving, copying; folders; attributes; folder
// listings; and the lock-file helpers.
//
// Share modes are enforced twice. Within the process a table keyed by device and inode holds the
// access and share mode of every open handle and applies the Win32 rule exactly. Between
// processes every handle holds shared advisory locks (open-file-description locks) on bytes far
// beyond any data: one byte per access it has and one per access it denies to others. A new open
// first takes its own locks and then looks for a conflicting lock of anyone else, so of two
// conflicting opens at most one succeeds. The locks vanish with the handle or its process,
// which is what lets a lock file left by a dead process be recognised as stale.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "w32k_internal.h"
#include "w32si_codepage.h"
#include "w32si_fileflush.h"

using namespace w32k;

namespace {

// The access of a handle, reduced to what share modes govern.
struct Access {
    bool read = false, write = false, del = false;
    bool Any() const { return read || write || del; }
};

Access AccessOf(DWORD desired, DWORD flags) {
    Access a;
    a.read = desired & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
    a.write = desired & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
    a.del = (desired & (DELETE | GENERIC_ALL)) || (flags & FILE_FLAG_DELETE_ON_CLOSE);
    return a;
}

bool Conflicts(const Access &a, DWORD aShare, const Access &b, DWORD bShare) {
    return (a.read && !(bShare & FILE_SHARE_READ)) || (a.write && !(bShare & FILE_SHARE_WRITE)) ||
           (a.del && !(bShare & FILE_SHARE_DELETE)) || (b.read && !(aShare & FILE_SHARE_READ)) ||
           (b.write && !(aShare & FILE_SHARE_WRITE)) || (b.del && !(aShare & FILE_SHARE_DELETE));
}

// ---- the process-wide table of open files ----

struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator<(const FileId &o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

struct Opener {
    const void *owner;
    Access access;
    DWORD share;
};

struct OpenFile {
    std::vector<Opener> openers;
    bool deleteOnClose = false;
    std::string path; // where to delete it
};

std::mutex gOpenFilesMutex;
std::map<FileId, OpenFile> &OpenFiles() {
    static auto *files = new std::map<FileId, OpenFile>; // outlives handles closed during exit
    return *files;
}

// ---- advisory locks between processes ----

constexpr off_t kLockBase = off_t(0x7FFFFFFF00000000LL);
enum LockByte {
    kHasRead,
    kHasWrite,
    kHasDelete,
    kDeniesRead,
    kDeniesWrite,
    kDeniesDelete,
    kGuard,
    kLockBytes
};

bool SetLock(int fd, short type, off_t index, int cmd = F_OFD_SETLK) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + index;
    fl.l_len = 1;
    return fcntl(fd, cmd, &fl) == 0;
}

// Whether someone other than this open file description holds a lock on the bytes.
bool LockedByOthers(int fd, off_t index, off_t count = 1) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockBase + index;
    fl.l_len = count;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false; // no locks on this file system: nothing to learn
    return fl.l_type != F_UNLCK;
}

// Takes the locks of a new handle; answers false when another handle's locks conflict with it.
bool TakeShareLocks(int fd, const Access &a, DWORD share) {
    const bool has[3] = {a.read, a.write, a.del};
    const bool denies[3] = {!(share & FILE_SHARE_READ), !(share & FILE_SHARE_WRITE),
                            !(share & FILE_SHARE_DELETE)};
    for (int i = 0; i < 3; ++i) {
        if ((has[i] && !SetLock(fd, F_RDLCK, kHasRead + i)) ||
            (denies[i] && !SetLock(fd, F_RDLCK, kDeniesRead + i)))
            return errno != EAGAIN; // locks unsupported here (EINVAL, ENOLCK, EBADF): no exclusion
    }
    for (int i = 0; i < 3; ++i)
        if ((has[i] && LockedByOthers(fd, kDeniesRead + i)) ||
            (denies[i] && LockedByOthers(fd, kHasRead + i)))
            return false;
    return true;
}

// ---- file objects ----

struct FileObject : KernelObject {
    FileObject() : KernelObject(Kind::File) {}
    ~FileObject() override { Close(); }
    BOOL Close() override;
    int fd = -1;
    bool directory = false;
    bool pathOnly = false; // opened without data access (O_PATH)
    Access access;
    bool registered = false;
    FileId id{};
    std::string path;
};

BOOL FileObject::Close() {
    if (fd < 0)
        return TRUE;
    if (registered) {
        std::lock_guard<std::mutex> lock(gOpenFilesMutex);
        auto it = OpenFiles().find(id);
        if (it != OpenFiles().end()) {
            auto &openers = it->second.openers;
            openers.erase(std::remove_if(openers.begin(), openers.end(),
                                         [this](const Opener &o) { return o.owner == this; }),
                          openers.end());
            if (openers.empty()) {
                struct stat st;
                // Delete before the locks go, so nobody sees the file unheld; and only if the name
                // still refers to this file.
                if (it->second.deleteOnClose && stat(it->second.path.c_str(), &st) == 0 &&
                    st.st_dev == id.dev && st.st_ino == id.ino)
                    unlink(it->second.path.c_str());
                OpenFiles().erase(it);
            }
        }
        registered = false;
    }
    int r = close(fd);
    fd = -1;
    return r == 0 ? TRUE : FailErrno(errno);
}

// At the end of the process every handle is closed, so a file opened with delete-on-close goes
// too, as it would on Windows; only a killed process leaves such files behind.
void DeleteOnCloseFilesAtExit() {
    std::lock_guard<std::mutex> lock(gOpenFilesMutex);
    for (auto &[id, file] : OpenFiles()) {
        struct stat st;
        if (file.deleteOnClose && stat(file.path.c_str(), &st) == 0 && st.st_dev == id.dev &&
            st.st_ino == id.ino)
            unlink(file.path.c_str());
    }
}

std::shared_ptr<FileObject> FileOf(HANDLE h) {
    return Lookup<FileObject>(h, KernelObject::Kind::File);
}

// Conflicts of an operation needing delete access (delete, rename) with the handles open on the
// file, here and in other processes.
bool DeleteWouldConflict(const std::string &path, const struct stat &st) {
    {
        std::lock_guard<std::mutex> lock(gOpenFilesMutex);
        auto it = OpenFiles().find(FileId{st.st_dev, st.st_ino});
        if (it != OpenFiles().end())
            for (const Opener &o : it->second.openers)
                if (!(o.share & FILE_SHARE_DELETE))
                    return true;
    }
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    bool held = LockedByOthers(fd, kDeniesDelete);
    close(fd);
    return held;
}

bool ReadOnly(const struct stat &st) {
    return !S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}

void FillFindData(WIN32_FIND_DATAA *data, const std::string &fullPath, const std::string &name,
                  const struct stat &st) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = AttributesOf(fullPath, st);
    data->ftCreationTime = CreationTimeOf(AT_FDCWD, fullPath.c_str(), 0, st);
    data->ftLastAccessTime = TimespecToFileTime(st.st_atim);
    data->ftLastWriteTime = TimespecToFileTime(st.st_mtim);
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size);
    std::snprintf(data->cFileName, sizeof data->cFileName, "%s", name.c_str());
}

struct FindObject : KernelObject {
    FindObject() : KernelObject(Kind::Find) {}
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

// The status of an entry, following a symbolic link unless it is dangling.
bool StatEntry(const std::string &path, struct stat *st) {
    return stat(path.c_str(), st) == 0 || lstat(path.c_str(), st) == 0;
}

} // namespace

namespace w32k {

void DeletePendingFilesBeforeExit() {
    DeleteOnCloseFilesAtExit();
}

int DuplicateFileDescriptor(HANDLE file, bool needRead, bool needWrite) {
    auto f = FileOf(file);
    if (!f)
        return -1;
    if (f->directory || f->pathOnly || (needRead && !f->access.read) || (needWrite && !f->access.write)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    int fd = fcntl(f->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        W32SI_SetLastErrorFromErrno(errno);
    return fd;
}

} // namespace w32k

namespace {

// Sets the last error and answers the invalid handle, as a failed open does.
HANDLE FailOpen(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// A folder opens only for its times and attributes, and only when asked for explicitly.
HANDLE OpenFolder(const std::shared_ptr<FileObject> &object, DWORD disposition, DWORD flags) {
    if (!(flags & FILE_FLAG_BACKUP_SEMANTICS) || (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS))
        return FailOpen(disposition == CREATE_NEW ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    object->fd = open(object->path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (object->fd < 0)
        return FailOpen(W32SI_ErrorFromErrno(errno));
    object->directory = true;
    SetLastError(disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return InsertHandle(object);
}

// How often the open is tried again after another process created or removed the file between
// two tries (a new file seen as existing, or an existing one gone). Each retry follows such a
// change, so two creators racing for one name settle in one or two tries; the bound keeps a file
// that is created and deleted in a loop by someone else from holding the caller forever.
constexpr int kOpenAttempts = 8;

// The descriptor of the file, created as the disposition says; -1 with the error set when it
// cannot be had. `existed` is brought up to date, `created` tells whether this call made the file,
// and without any access a file that cannot be read still opens as a path (object->pathOnly).
int OpenDescriptor(FileObject &object, DWORD disposition, DWORD flags, bool &existed, bool &created) {
    const std::string &path = object.path;
    int base = O_CLOEXEC | O_NOCTTY;
    if (flags & FILE_FLAG_WRITE_THROUGH)
        base |= O_DSYNC;
    // Read access as well as write where possible: the share locks need a readable descriptor.
    int modes[2] = {O_RDONLY, O_RDONLY};
    if (object.access.write)
        modes[0] = O_RDWR, modes[1] = O_WRONLY;
    const mode_t createMode = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    const bool mayCreate =
        disposition == CREATE_NEW || disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS;
    created = false;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        // Creating exclusively first tells a new file from an existing one, and never follows
        // a link planted under the name.
        const bool exclusive = mayCreate && (disposition == CREATE_NEW || !existed);
        int fd = -1;
        for (int m = 0; m < 2 && fd < 0; ++m) {
            fd = open(path.c_str(), base | modes[m] | (exclusive ? O_CREAT | O_EXCL : 0), createMode);
            if (fd < 0 && errno != EACCES)
                break;
        }
        if (fd >= 0) {
            created = exclusive;
            return fd;
        }
        if (exclusive && errno == EEXIST && disposition != CREATE_NEW) {
            existed = true; // created by someone else meanwhile: open it as existing
            continue;
        }
        if (!exclusive && errno == ENOENT && mayCreate) {
            existed = false;
            continue;
        }
        if (errno == EEXIST) {
            SetLastError(ERROR_FILE_EXISTS);
            return -1;
        }
        if (errno == EACCES && !object.access.Any()) {
            fd = open(path.c_str(), O_PATH | O_CLOEXEC);
            object.pathOnly = fd >= 0;
            if (fd >= 0)
                return fd;
        }
        SetLastError(ErrorForPath(errno, path));
        return -1;
    }
    SetLastError(ERROR_OPEN_FAILED);
    return -1;
}

// Adds the handle to the openers of its file when no opener's access and sharing conflicts with
// its own and the share locks are taken; false (nothing registered) on a sharing violation.
bool RegisterOpener(FileObject &object, DWORD share, bool deleteOnClose) {
    std::lock_guard<std::mutex> lock(gOpenFilesMutex);
    OpenFile &entry = OpenFiles()[object.id];
    bool refused = std::any_of(entry.openers.begin(), entry.openers.end(), [&](const Opener &o) {
        return Conflicts(o.access, o.share, object.access, share);
    });
    if (refused || !TakeShareLocks(object.fd, object.access, share)) {
        if (entry.openers.empty())
            OpenFiles().erase(object.id);
        return false;
    }
    entry.openers.push_back(Opener{&object, object.access, share});
    entry.path = object.path;
    entry.deleteOnClose = entry.deleteOnClose || deleteOnClose;
    if (deleteOnClose) {
        static const bool atExitRegistered = std::atexit(DeleteOnCloseFilesAtExit) == 0;
        (void)atExitRegistered;
    }
    object.registered = true;
    return true;
}

} // namespace

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
    if (!lpFileName || !*lpFileName)
        return FailOpen(ERROR_PATH_NOT_FOUND);
    Access access = AccessOf(dwDesiredAccess, dwFlagsAndAttributes);
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
        (dwCreationDisposition == TRUNCATE_EXISTING && !access.write))
        return FailOpen(ERROR_INVALID_PARAMETER);
    const std::string path = SystemPath(lpFileName);
    auto object = std::make_shared<FileObject>();
    object->access = access;
    object->path = path;

    struct stat st;
    bool existed = stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        return OpenFolder(object, dwCreationDisposition, dwFlagsAndAttributes);
    if (existed && dwCreationDisposition == CREATE_NEW)
        return FailOpen(ERROR_FILE_EXISTS);
    bool truncates = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    // The read-only attribute is the owner's write permission; it binds even the superuser.
    if (existed && ReadOnly(st) && (access.write || access.del || truncates))
        return FailOpen(ERROR_ACCESS_DENIED);

    bool created = false;
    const int fd = OpenDescriptor(*object, dwCreationDisposition, dwFlagsAndAttributes, existed, created);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    object->fd = fd;
    // Gives back what this call did: the descriptor, and the file when this call created it.
    auto undo = [&](DWORD error) {
        object->Close();
        if (created)
            unlink(path.c_str());
        return FailOpen(error);
    };
    if (fstat(fd, &st) != 0)
        return undo(W32SI_ErrorFromErrno(errno));
    if (S_ISDIR(st.st_mode))
        return undo(ERROR_ACCESS_DENIED);
    object->id = FileId{st.st_dev, st.st_ino};

    bool deleteOnClose = dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
    if (access.Any() && !object->pathOnly) {
        if (!RegisterOpener(*object, dwShareMode, deleteOnClose))
            return undo(ERROR_SHARING_VIOLATION); // closing also releases any share locks just taken
    } else if (deleteOnClose) {
        return undo(ERROR_ACCESS_DENIED);
    }
    if (truncates && existed && ftruncate(fd, 0) != 0)
        return undo(W32SI_ErrorFromErrno(errno));
    if (created || truncates)
        StoreAttributes(path, (dwFlagsAndAttributes & 0xFFFF) | FILE_ATTRIBUTE_ARCHIVE);
    if (dwFlagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN)
        posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    else if (dwFlagsAndAttributes & FILE_FLAG_RANDOM_ACCESS)
        posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    if (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return InsertHandle(object);
}

// Reads or writes the whole count (the system may move fewer bytes per call); a read stops early
// only at the end of the file. With an OVERLAPPED record the transfer happens at its offset.
static BOOL Transfer(HANDLE hFile, void *buffer, DWORD count, LPDWORD transferred, LPOVERLAPPED overlapped,
                     bool writing) {
    if (transferred)
        *transferred = 0;
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (f->directory || f->pathOnly)
        return Fail(ERROR_INVALID_FUNCTION);
    if (!(writing ? f->access.write : f->access.read))
        return Fail(ERROR_ACCESS_DENIED);
    if (!buffer && count)
        return Fail(ERROR_NOACCESS);
    off_t offset = overlapped ? off_t((uint64_t(overlapped->OffsetHigh) << 32) | overlapped->Offset) : 0;
    DWORD done = 0;
    while (done < count) {
        char *at = static_cast<char *>(buffer) + done;
        size_t left = count - done;
        ssize_t n;
        if (writing)
            n = overlapped ? pwrite(f->fd, at, left, offset + done) : write(f->fd, at, left);
        else
            n = overlapped ? pread(f->fd, at, left, offset + done) : read(f->fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (transferred)
                *transferred = done;
            return FailErrno(errno);
        }
        if (n == 0)
            break; // end of file: success with fewer bytes
        done += DWORD(n);
    }
    if (transferred)
        *transferred = done;
    return TRUE;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
    return Transfer(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped, false);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
    return Transfer(hFile, const_cast<void *>(lpBuffer), nNumberOfBytesToWrite, lpNumberOfBytesWritten,
                    lpOverlapped, true);
}

static BOOL Seek(HANDLE hFile, int64_t distance, DWORD method, int64_t *newPosition) {
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (f->directory || f->pathOnly)
        return Fail(ERROR_INVALID_FUNCTION);
    int64_t origin = 0;
    if (method == FILE_CURRENT) {
        origin = lseek(f->fd, 0, SEEK_CUR);
    } else if (method == FILE_END) {
        struct stat st;
        origin = fstat(f->fd, &st) == 0 ? st.st_size : -1;
    } else if (method != FILE_BEGIN) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    if (origin < 0)
        return FailErrno(errno);
    int64_t target = origin + distance;
    if (target < 0)
        return Fail(ERROR_NEGATIVE_SEEK);
    if (lseek(f->fd, off_t(target), SEEK_SET) < 0)
        return FailErrno(errno);
    *newPosition = target;
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
    int64_t distance =
        lpDistanceToMoveHigh
            ? int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) | uint32_t(lDistanceToMove))
            : int64_t(lDistanceToMove);
    int64_t position = 0;
    if (!Seek(hFile, distance, dwMoveMethod, &position))
        return INVALID_SET_FILE_POINTER;
    if (lpDistanceToMoveHigh)
        *lpDistanceToMoveHigh = LONG(position >> 32);
    // A position whose low half is all ones is told from a failure by a zero last error.
    if (DWORD(position) == INVALID_SET_FILE_POINTER)
        SetLastError(ERROR_SUCCESS);
    return DWORD(position);
}

BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                      DWORD dwMoveMethod) {
    int64_t position = 0;
    if (!Seek(hFile, liDistanceToMove.QuadPart, dwMoveMethod, &position))
        return FALSE;
    if (lpNewFilePointer)
        lpNewFilePointer->QuadPart = position;
    return TRUE;
}

BOOL SetEndOfFile(HANDLE hFile) {
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->access.write)
        return Fail(ERROR_ACCESS_DENIED);
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(f->fd, at) != 0)
        return FailErrno(errno);
    return TRUE;
}

// The file object of a handle and its status; null with the last error set on failure.
static std::shared_ptr<FileObject> FileAndStatus(HANDLE hFile, struct stat *st) {
    auto f = FileOf(hFile);
    if (f && fstat(f->fd, st) != 0) {
        FailErrno(errno);
        return nullptr;
    }
    return f;
}

BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
    struct stat st;
    auto f = FileAndStatus(hFile, &st);
    if (!f)
        return FALSE;
    if (lpFileSize)
        lpFileSize->QuadPart = f->directory ? 0 : st.st_size;
    return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size))
        return INVALID_FILE_SIZE;
    if (lpFileSizeHigh)
        *lpFileSizeHigh = DWORD(uint64_t(size.QuadPart) >> 32);
    if (size.LowPart == INVALID_FILE_SIZE)
        SetLastError(ERROR_SUCCESS);
    return size.LowPart;
}

namespace {
std::atomic<ULONGLONG> FileFlushCount{0};
std::atomic<ULONGLONG> FolderFlushCount{0};
std::atomic<int64_t> FolderFlushMicroseconds{0};

// A folder that is gone (a run's folder removed meanwhile) has nothing to flush, and is not counted.
void FlushFolder(const std::string &folder) {
    const auto started = std::chrono::steady_clock::now();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ++FolderFlushCount;
        fsync(fd);
        close(fd);
        FolderFlushMicroseconds +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                .count();
    }
}
} // namespace

ULONGLONG W32SI_GetFileFlushCount() {
    return FileFlushCount.load();
}

ULONGLONG W32SI_GetFolderFlushCount() {
    return FolderFlushCount.load();
}

double W32SI_GetFolderFlushSeconds() {
    return 1e-6 * double(FolderFlushMicroseconds.load());
}

void W32SI_FlushFolder(const char *folder) {
    FlushFolder(SystemPath(folder));
}

void W32SI_FlushFolderOf(const char *path) {
    // The system's spelling of the name, as the system's own rename took it.
    FlushFolder(ParentOf(w32k::ResolveSystemPath(path)));
}

std::string W32SI_FinalLinkTarget(const char *path) {
    std::string name = path;
    std::string system = SystemPath(path);
    // The kernel's own bound on a chain of links.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        if (lstat(system.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return name;
        std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = readlink(system.c_str(), link.data(), link.size());
        if (n < 0 || size_t(n) >= link.size())
            break;
        link.resize(size_t(n));
        const std::string next = link[0] == '/' ? link : ParentOf(system) + "/" + link;
        std::string text;
        if (!ToProgramPath(next, &text))
            return std::string();
        name = text;
        system = ResolveSystemPath(next);
    }
    SetLastError(ERROR_CANT_RESOLVE_FILENAME);
    return std::string();
}

namespace {
constexpr char ScratchFolderVariable[] = "SONDREL_SCRATCH_FOLDER";

// An absolute system path without a trailing separator.
std::string AbsoluteSystemPath(const char *path) {
    std::string system = SystemPath(path);
    if (system.empty() || system[0] != '/') {
        std::string cwd;
        if (!CurrentDirectory(&cwd))
            return std::string();
        system = cwd + "/" + system;
    }
    while (system.size() > 1 && system.back() == '/')
        system.pop_back();
    return system;
}
} // namespace

void W32SI_SetScratchFolder(const char *folder) {
    const std::string system = folder && *folder ? AbsoluteSystemPath(folder) : std::string();
    if (system.empty())
        unsetenv(ScratchFolderVariable);
    else
        setenv(ScratchFolderVariable, system.c_str(), 1);
}

bool W32SI_IsInScratchFolder(const char *path) {
    const char *scratch = getenv(ScratchFolderVariable);
    if (!scratch || scratch[0] != '/' || !scratch[1])
        return false;
    const std::string system = AbsoluteSystemPath(path);
    const size_t length = strlen(scratch);
    return system.size() > length && system.compare(0, length, scratch) == 0 && system[length] == '/';
}

BOOL FlushFileBuffers(HANDLE hFile) {
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->access.write)
        return Fail(ERROR_ACCESS_DENIED);
    ++FileFlushCount;
    if (fsync(f->fd) != 0)
        return FailErrno(errno);
    return TRUE;
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime) {
    struct stat st;
    auto f = FileAndStatus(hFile, &st);
    if (!f)
        return FALSE;
    if (lpCreationTime)
        *lpCreationTime = CreationTimeOf(f->fd, "", AT_EMPTY_PATH, st);
    if (lpLastAccessTime)
        *lpLastAccessTime = TimespecToFileTime(st.st_atim);
    if (lpLastWriteTime)
        *lpLastWriteTime = TimespecToFileTime(st.st_mtim);
    return TRUE;
}

// The creation time cannot be set on Linux file systems; it is accepted and left as it is.
BOOL SetFileTime(HANDLE hFile, const FILETIME *, const FILETIME *lpLastAccessTime,
                 const FILETIME *lpLastWriteTime) {
    auto f = FileOf(hFile);
    if (!f)
        return FALSE;
    if (!f->access.write && !f->directory)
        return Fail(ERROR_ACCESS_DENIED);
    auto convert = [](const FILETIME *ft) {
        struct timespec ts {};
        uint64_t ticks = ft ? FileTimeToTicks(*ft) : 0;
        // No time, a zero time and the all-ones time each leave the time unchanged.
        if (!ft || ticks == 0 || ticks == ~0ull)
            ts.tv_nsec = UTIME_OMIT;
        else
            ts = FileTimeToTimespec(*ft);
        return ts;
    };
    struct timespec times[2] = {convert(lpLastAccessTime), convert(lpLastWriteTime)};
    int r = f->pathOnly ? utimensat(AT_FDCWD, f->path.c_str(), times, 0) : futimens(f->fd, times);
    if (r != 0)
        return FailErrno(errno);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpFileName);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return Fail(ErrorForPath(errno, path));
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && ReadOnly(st)))
        return Fail(ERROR_ACCESS_DENIED);
    if (!S_ISLNK(st.st_mode) && DeleteWouldConflict(path, st))
        return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0)
        return Fail(ErrorForPath(errno, path));
    return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    HANDLE src = CreateFileA(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (src == INVALID_HANDLE_VALUE)
        return FALSE;
    auto in = FileOf(src);
    struct stat st;
    if (fstat(in->fd, &st) != 0) {
        const DWORD error = W32SI_ErrorFromErrno(errno);
        CloseHandle(src);
        return Fail(error);
    }
    DWORD attributes = AttributesOf(in->path, st);
    HANDLE dst =
        CreateFileA(lpNewFileName, GENERIC_WRITE, 0, nullptr, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS,
                    (attributes & ~FILE_ATTRIBUTE_READONLY) | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (dst == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CloseHandle(src);
        return Fail(error);
    }
    auto out = FileOf(dst);
    // The buffer is read into before it is written from, so it is left uncleared; a small file
    // takes a small one.
    constexpr size_t MaxCopyBuffer = size_t(1) << 20, MinCopyBuffer = size_t(1) << 12;
    const size_t bufferSize =
        st.st_size > 0 ? std::clamp(size_t(st.st_size) + 1, MinCopyBuffer, MaxCopyBuffer) : MinCopyBuffer;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    DWORD error = ERROR_SUCCESS;
    for (;;) {
        ssize_t n = read(in->fd, buffer.get(), bufferSize);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0)
                error = W32SI_ErrorFromErrno(errno);
            break;
        }
        for (ssize_t off = 0; off < n;) {
            ssize_t w = write(out->fd, buffer.get() + off, size_t(n - off));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0) {
                error = W32SI_ErrorFromErrno(errno);
                break;
            }
            off += w;
        }
        if (error != ERROR_SUCCESS)
            break;
    }
    std::string outPath = out->path;
    if (error == ERROR_SUCCESS) {
        // The copy keeps the original's last write time.
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out->fd, times);
    }
    CloseHandle(dst);
    CloseHandle(src);
    if (error != ERROR_SUCCESS) {
        unlink(outPath.c_str()); // no half-copied file is left under the new name
        return Fail(error);
    }
    // The permissions go with the copy: a read-only file stays read-only, a program stays runnable.
    chmod(outPath.c_str(), st.st_mode & 0777);
    return TRUE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName || !*lpExistingFileName || !*lpNewFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    if (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)
        return Fail(ERROR_NOT_SUPPORTED);
    std::string from = SystemPath(lpExistingFileName);
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return Fail(ErrorForPath(errno, from));
    bool directory = S_ISDIR(st.st_mode);
    if (!directory && !S_ISLNK(st.st_mode) && DeleteWouldConflict(from, st))
        return Fail(ERROR_SHARING_VIOLATION);
    std::string to = SystemPath(lpNewFileName);
    struct stat dst;
    bool mayReplace = dwFlags & MOVEFILE_REPLACE_EXISTING;
    if (lstat(to.c_str(), &dst) == 0) {
        if (dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) {
            // The same entry under another spelling: a change of letter case only.
            to = ParentOf(to) + "/" + BaseNameOf(W32SI_CodePageToUtf8(NormalizeSeparators(lpNewFileName)));
            mayReplace = true;
        } else {
            if (!mayReplace)
                return Fail(ERROR_ALREADY_EXISTS);
            if (S_ISDIR(dst.st_mode) || directory || ReadOnly(dst))
                return Fail(ERROR_ACCESS_DENIED);
            if (DeleteWouldConflict(to, dst))
                return Fail(ERROR_SHARING_VIOLATION);
        }
    }
    int r = mayReplace ? rename(from.c_str(), to.c_str())
                       : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (r != 0 && !mayReplace && errno == EINVAL) {
        // A file system without exclusive rename: check, then rename.
        r = lstat(to.c_str(), &dst) == 0 ? (errno = EEXIST, -1) : rename(from.c_str(), to.c_str());
    }
    if (r != 0) {
        if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) && !directory) {
            if (!CopyFileA(lpExistingFileName, lpNewFileName, !(dwFlags & MOVEFILE_REPLACE_EXISTING)))
                return FALSE;
            SetFileAttributesA(lpExistingFileName, FILE_ATTRIBUTE_NORMAL);
            return DeleteFileA(lpExistingFileName);
        }
        if (errno == EEXIST)
            return Fail(ERROR_ALREADY_EXISTS);
        return Fail(ErrorForPath(errno, errno == ENOENT ? to : from));
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH) {
        ++FileFlushCount;
        const int fd = open(to.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            fsync(fd);
            close(fd);
        }
    }
    // A move that writes through returns once it is on the disk, the folder's entries included.
    // Any other move leaves the folder to whoever asked for it: a writer that saves files whole
    // flushes each folder once after its renames there.
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        FlushFolder(ParentOf(to));
    return TRUE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    if (!lpPathName || !*lpPathName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpPathName);
    if (mkdir(path.c_str(), 0777) != 0)
        return Fail(errno == EEXIST   ? ERROR_ALREADY_EXISTS
                    : errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                      : W32SI_ErrorFromErrno(errno));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
    if (!lpPathName || !*lpPathName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpPathName);
    if (rmdir(path.c_str()) != 0) {
        if (errno == ENOTDIR)
            return Fail(ERROR_DIRECTORY);
        if (errno == ENOTEMPTY || errno == EEXIST)
            return Fail(ERROR_DIR_NOT_EMPTY);
        return Fail(ErrorForPath(errno, path));
    }
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string path = SystemPath(lpFileName);
    struct stat st;
    if (!StatEntry(path, &st)) {
        SetLastError(ErrorForPath(errno, path));
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(path, st);
}

BOOL GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpFileName);
    struct stat st;
    if (!StatEntry(path, &st))
        return Fail(ErrorForPath(errno, path));
    WIN32_FIND_DATAA data;
    FillFindData(&data, path, BaseNameOf(path), st);
    auto *out = static_cast<WIN32_FILE_ATTRIBUTE_DATA *>(lpFileInformation);
    out->dwFileAttributes = data.dwFileAttributes;
    out->ftCreationTime = data.ftCreationTime;
    out->ftLastAccessTime = data.ftLastAccessTime;
    out->ftLastWriteTime = data.ftLastWriteTime;
    out->nFileSizeHigh = data.nFileSizeHigh;
    out->nFileSizeLow = data.nFileSizeLow;
    return TRUE;
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpFileName);
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return Fail(ErrorForPath(errno, path));
    if (!S_ISDIR(st.st_mode)) {
        mode_t mode = st.st_mode & 07777;
        if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            mode &= ~mode_t(0222);
        else if (!(mode & S_IWUSR))
            mode |= S_IWUSR;
        if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0)
            return FailErrno(errno);
    }
    StoreAttributes(path, dwFileAttributes);
    return TRUE;
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    auto fail = [](DWORD error) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    };
    if (!lpFileName || !lpFindFileData)
        return fail(ERROR_INVALID_PARAMETER);
    // The folder is looked up in the system's spelling, the pattern matched in the program's.
    std::string s = NormalizeSeparators(lpFileName);
    size_t slash = s.rfind('/');
    std::string dirPart = slash == std::string::npos ? "" : s.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? s : s.substr(slash + 1);
    if (pattern.empty())
        return fail(ERROR_FILE_NOT_FOUND);
    std::string dir = dirPart.empty() ? "." : SystemPath(dirPart.c_str());
    auto join = [&dir, &dirPart](const std::string &name) {
        if (dirPart.empty())
            return name;
        return dir.back() == '/' ? dir + name : dir + "/" + name;
    };
    auto find = std::make_shared<FindObject>();
    bool wild = pattern.find_first_of("*?") != std::string::npos || pattern.back() == '.';
    if (!wild) {
        // One name: the entry itself, found ignoring case like every other lookup.
        std::string path = ResolveSystemPath(join(W32SI_CodePageToUtf8(pattern)));
        struct stat st;
        if (!StatEntry(path, &st))
            return fail(ErrorForPath(errno, path));
        std::string name;
        if (!ToProgramPath(BaseNameOf(path), &name))
            return INVALID_HANDLE_VALUE;
        find->entries.emplace_back();
        FillFindData(&find->entries.back(), path, name, st);
    } else {
        DIR *d = opendir(dir.c_str());
        if (!d)
            return fail(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                            : W32SI_ErrorFromErrno(errno));
        struct Entry {
            std::string name;       // the program's spelling
            std::string systemName; // the folder's
        };
        std::vector<Entry> names;
        while (dirent *e = readdir(d)) {
            Entry entry{std::string(), e->d_name};
            // A name the code page cannot say is left out of the listing: any spelling of it in
            // the code page would name another file, or none (W32SI_UnlistableNames tells them).
            if (!W32SI_SystemNameToCodePage(entry.systemName, &entry.name))
                continue;
            if (entry.name.size() < MAX_PATH && W32SI_MatchFileName(pattern.c_str(), entry.name.c_str()))
                names.push_back(std::move(entry));
        }
        closedir(d);
        // The order of a case-insensitive file system: "." and ".." first, then by upper case.
        auto key = [](const std::string &n) {
            if (n == "." || n == "..")
                return std::string(n.size(), '\0');
            std::string k = n;
            for (char &c : k)
                c = AsciiUpper(c);
            return k;
        };
        std::sort(names.begin(), names.end(), [&](const Entry &a, const Entry &b) {
            std::string ka = key(a.name), kb = key(b.name);
            return ka != kb ? ka < kb : a.name < b.name;
        });
        for (const Entry &entry : names) {
            std::string path = join(entry.systemName);
            struct stat st;
            if (!StatEntry(path, &st))
                continue; // vanished while listing
            find->entries.emplace_back();
            FillFindData(&find->entries.back(), path, entry.name, st);
        }
        if (find->entries.empty())
            return fail(ERROR_FILE_NOT_FOUND);
    }
    *lpFindFileData = find->entries[0];
    find->next = 1;
    return InsertHandle(find);
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto find = Lookup<FindObject>(hFindFile, KernelObject::Kind::Find);
    if (!find)
        return FALSE;
    if (find->next >= find->entries.size())
        return Fail(ERROR_NO_MORE_FILES);
    *lpFindFileData = find->entries[find->next++];
    return TRUE;
}

std::vector<std::string> W32SI_UnlistableNames(LPCSTR lpFolderName) {
    std::vector<std::string> names;
    const std::string folder = lpFolderName && *lpFolderName ? SystemPath(lpFolderName) : std::string(".");
    if (DIR *d = opendir(folder.c_str())) {
        std::string text;
        while (dirent *e = readdir(d))
            if (!W32SI_SystemNameToCodePage(e->d_name, &text))
                names.push_back(W32SI_Utf8ForMessage(e->d_name));
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// ---- lock files ----

namespace {

// Whether any handle, here or in another process, holds the file open with share locks.
bool HeldOpen(int fd, const struct stat &st) {
    {
        std::lock_guard<std::mutex> lock(gOpenFilesMutex);
        auto it = OpenFiles().find(FileId{st.st_dev, st.st_ino});
        if (it != OpenFiles().end() && !it->second.openers.empty())
            return true;
    }
    return LockedByOthers(fd, kHasRead, kDeniesDelete - kHasRead + 1);
}

} // namespace

BOOL W32SI_IsLockFileHeld(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpFileName);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Fail(ErrorForPath(errno, path));
    struct stat st;
    bool held = fstat(fd, &st) == 0 && HeldOpen(fd, st);
    close(fd);
    SetLastError(ERROR_SUCCESS);
    return held ? TRUE : FALSE;
}

BOOL W32SI_RemoveStaleLockFileA(LPCSTR lpFileName) {
    if (!lpFileName || !*lpFileName)
        return Fail(ERROR_PATH_NOT_FOUND);
    std::string path = SystemPath(lpFileName);
    bool guarded = true;
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == EACCES) {
        guarded = false;
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0)
        return Fail(ErrorForPath(errno, path));
    // Removers of the same stale file take turns, so that one of them cannot delete the new lock
    // file that another has just created under the name.
    if (guarded)
        SetLock(fd, F_WRLCK, kGuard, F_OFD_SETLKW);
    struct stat st, now;
    DWORD error = ERROR_SUCCESS;
    if (fstat(fd, &st) != 0)
        error = W32SI_ErrorFromErrno(errno);
    else if (HeldOpen(fd, st))
        error = ERROR_SHARING_VIOLATION;
    else if (stat(path.c_str(), &now) != 0)
        error = ErrorForPath(errno, path);
    else if (now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        error = ERROR_FILE_EXISTS; // replaced meanwhile by a new, live lock file
    else if (unlink(path.c_str()) != 0)
        error = ErrorForPath(errno, path);
    close(fd);
    if (error != ERROR_SUCCESS)
        return Fail(error);
    return TRUE;
}
