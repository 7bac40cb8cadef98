/*
 * Opens a file for reading and serves it in one of two ways, chosen once by size and options in
 * KV_CreateFileStreamSource, which passes the open handle on to the reader it makes. The plain
 * reader leaves its position in the handle's file pointer and asks the system for the bytes of
 * each Get. The mapped reader keeps Position itself, between 0 and FileLength, and copies from
 * View; ReleasedUpTo trails behind it to mark the pages already handed back.
 */
#include "KV_FileStreamSource.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_Format.h"
#include "KV_StackTrace.h"

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>
#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_FileStreamSource";

// The data of every empty mapped file: never null, never read.
const char EmptyArea[1] = {0};

KV_String OpenContext(const KV_String &pathName) {
    return KV_Format("This error occurred while attempting to open file \"{$1}\" for reading.", pathName);
}

[[noreturn]] void ThrowCouldNotOpen(const KV_String &pathName) {
    throw KV_Exception("Could not open file",
                       KV_Format("The file \"{$1}\" could not be opened for reading.", pathName));
}

void CloseIfValid(HANDLE h) {
    // Both values mean no handle: a failed file open gives INVALID_HANDLE_VALUE, a failed mapping
    // gives null.
    if (h != nullptr && h != INVALID_HANDLE_VALUE)
        ::CloseHandle(h);
}

} // namespace

// --- plain file ---

KV_FileStreamSourceReference::KV_FileStreamSourceReference(HANDLE fileHandle, const KV_String &pathName)
    : FileHandle(fileHandle), PathName(pathName) {}

KV_FileStreamSourceReference::~KV_FileStreamSourceReference() {
    CloseIfValid(FileHandle);
}

void KV_FileStreamSourceReference::Get(void *buffer, int32_t count) {
    KV_TRACE_FUNCTION();
    if (count <= 0)
        return;
    BOOL ok = FALSE;
    try {
        DWORD read = 0;
        // At the end of the file a read succeeds with fewer bytes, so the count is compared too:
        // asking for 10 where 4 remain is an error, not a short answer.
        ok = KVLOW_WINBASE::ReadFile(FileHandle, buffer, static_cast<DWORD>(count), &read, nullptr) &&
             read == static_cast<DWORD>(count);
    } catch (...) {
        ok = FALSE;
    }
    if (!ok)
        throw KV_Exception("Error occurred while reading from file",
                           KV_Format("An error occurred while reading from the file \"{$1}\".", PathName));
}

void KV_FileStreamSourceReference::SetPosition(int64_t offset, int32_t referencePoint) {
    KV_FileHandle_SetPosition(FileHandle, offset, referencePoint, SourceFile);
}

int64_t KV_FileStreamSourceReference::GetPosition() const {
    return KV_FileHandle_GetPosition(FileHandle);
}

int64_t KV_FileStreamSourceReference::GetLength() const {
    return KV_FileHandle_GetLength(FileHandle);
}

// --- memory-mapped file ---

KV_MemoryMappedFileStreamSourceReference::KV_MemoryMappedFileStreamSourceReference(HANDLE fileHandle,
                                                                                   const KV_String &pathName)
    : FileHandle(fileHandle), PathName(pathName) {
    KV_TRACE_FUNCTION();
    // A failure here leaves the constructor; the destructor of the members does not run, so the
    // handles are released before the exception goes on.
    try {
        // The low 32 bits are enough, as KV_CreateFileStreamSource sends no file above
        // 2,100,000,000 bytes here; for the same reason INVALID_FILE_SIZE, 4294967295, cannot be a
        // real length.
        const DWORD length = KVLOW_WINBASE::GetFileSize(FileHandle, nullptr);
        KV_TRACE_NOTE("KV_FileStreamSource", "GetFileSize successful");
        if (length == INVALID_FILE_SIZE)
            ThrowCouldNotOpen(PathName);
        FileLength = length;
        // The system refuses to map an empty file, so that case gets EmptyArea, which must not be
        // unmapped; hence the destructor's own test of FileLength.
        if (FileLength >= 1) {
            MappingHandle =
                KVLOW_WINBASE::CreateFileMappingA(FileHandle, nullptr, PAGE_READONLY, 0, 0, nullptr);
            if (MappingHandle == nullptr)
                ThrowCouldNotOpen(PathName);
            View = static_cast<const char *>(
                KVLOW_WINBASE::MapViewOfFile(MappingHandle, FILE_MAP_READ, 0, 0, 0));
            if (View == nullptr)
                ThrowCouldNotOpen(PathName);
            KV_TRACE_NOTE("KV_FileStreamSource", "CreateFileMapping successful");
        } else {
            View = EmptyArea;
        }
    } catch (...) {
        CloseIfValid(MappingHandle);
        CloseIfValid(FileHandle);
        throw;
    }
}

KV_MemoryMappedFileStreamSourceReference::~KV_MemoryMappedFileStreamSourceReference() {
    if (View != nullptr && FileLength >= 1)
        ::UnmapViewOfFile(View);
    CloseIfValid(MappingHandle);
    CloseIfValid(FileHandle);
}

void KV_MemoryMappedFileStreamSourceReference::Get(void *buffer, int32_t count) {
    if (count <= 0)
        return;
    // A read may end exactly at FileLength. With 100 bytes and Position 90, a count of 10 passes,
    // while 20 raises the error and leaves Position at 90.
    if (Position + count > FileLength)
        throw KV_Exception("Error occurred while reading file",
                           KV_Format("An attempt was made to read past the end of file \"{$1}\".", PathName));
    std::memcpy(buffer, View + Position, count);
    Position += count;
    ReleasePassedPages();
}

void KV_MemoryMappedFileStreamSourceReference::ReleasePassedPages() {
    constexpr int64_t Step = int64_t(4) << 20;
    if (Position - ReleasedUpTo < Step)
        return;
    // Whole pages only, from a page boundary: the view itself starts on one.
    const int64_t page = sysconf(_SC_PAGESIZE);
    // With pages of 4096 bytes, a first release at Position 4200000 gives from 0 and to 4198400,
    // so the page still being read stays. ReleasedUpTo becomes 4198400 and the next release waits
    // for Position 8392704. After a move back ReleasedUpTo may lie inside a page, so from is
    // rounded down as well.
    const int64_t from = ReleasedUpTo / page * page, to = Position / page * page;
    if (to > from)
        madvise(const_cast<char *>(View) + from, size_t(to - from), MADV_DONTNEED);
    ReleasedUpTo = to;
}

void KV_MemoryMappedFileStreamSourceReference::SetPosition(int64_t offset, int32_t referencePoint) {
    int64_t NewPos = 0;
    if (!KV_ComputeStreamPosition(offset, referencePoint, Position, FileLength, NewPos)) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    KV_Assert((NewPos >= 0) and (NewPos <= FileLength), SourceFile);
    // Get checks only the upper end, so a negative Position let in here would read before the
    // view.
    if (NewPos < 0 || NewPos > FileLength)
        return;
    Position = NewPos;
    // A read from further back passes pages that were handed back; they are handed back again.
    if (ReleasedUpTo > Position)
        ReleasedUpTo = Position;
}

// --- opening ---

KV_SeekableStreamSource KV_CreateFileStreamSource(const KV_String &fileName, uint32_t options) {
    KV_TRACE_FUNCTION();
    const KV_String pathName = KV_FileStreamPathName(fileName);
    const DWORD hint = (options & 1) ? FILE_FLAG_RANDOM_ACCESS : FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE h = INVALID_HANDLE_VALUE;
    try {
        h = KVLOW_WINBASE::CreateFileA(pathName.GetCharPtr(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, hint, nullptr);
    } catch (KV_Exception &e) {
        e.AppendToDescription(OpenContext(pathName));
        throw;
    } catch (...) {
        ThrowCouldNotOpen(pathName);
    }
    if (h == INVALID_HANDLE_VALUE)
        ThrowCouldNotOpen(pathName);
    KV_TRACE_NOTE("KV_FileStreamSource", "CreateFile successful");
    try {
        LARGE_INTEGER size;
        size.QuadPart = 0;
        if (!KVLOW_WINBASE::GetFileSizeEx(h, &size))
            ThrowCouldNotOpen(pathName);
        // The size is judged in 64 bits before a mapped reader is made, because that reader asks
        // for the low half alone: a file of 4294967306 bytes would look 10 bytes long to it.
        if ((options & 2) || size.QuadPart > KV_MaximumMemoryMappedFileSize)
            return KV_SeekableStreamSource(new KV_FileStreamSourceReference(h, pathName));
    } catch (KV_Exception &e) {
        CloseIfValid(h);
        e.AppendToDescription(OpenContext(pathName));
        throw;
    }
    try {
        return KV_SeekableStreamSource(new KV_MemoryMappedFileStreamSourceReference(h, pathName));
    } catch (KV_Exception &e) {
        // The handle is not closed here: the mapped reader's constructor has already closed it on
        // its way out.
        e.AppendToDescription(OpenContext(pathName));
        throw;
    }
}
