/*
 * Writes bytes straight to a file through one Win32 handle, with no buffer of its own, so the
 * handle's file pointer is the only record of where the next byte goes. The constructor opens the
 * file by its absolute name, Put and Flush turn a refused system call into an exception, and Close
 * or the destructor gives the handle up. The free functions turn system codes into message text,
 * and the position and length functions take a bare handle so that the file source can use them as
 * well.
 */
#include "KV_FileStreamSink.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StackTrace.h"
#include "KV_StringSubroutines.h"

#include <w32_kernel.h>

namespace {
const char *const SourceFile = "lib/KV_FileStreamSink";
}

KV_String KV_FileStreamPathName(const KV_String &fileName) {
    KV_TRACE_FUNCTION();
    // Quotes around a name (or inside it) are not part of the file's name.
    const KV_String unquoted = KV_StringSubs::StripQuotes(fileName, '"', '"');
    char buffer[4096];
    const DWORD length = KVLOW_WINBASE::GetFullPathName_PartialErrorChecking(unquoted.GetCharPtr(),
                                                                             sizeof buffer, buffer, nullptr);
    // The result is 0 on failure, and the needed size, terminator included, when the buffer is too
    // small. A path of 4095 characters still fits; for one of 4096 the call answers 4097, and the
    // name goes back without its quotes but not made absolute.
    if (length == 0 || length >= sizeof buffer)
        return unquoted;
    return KV_String(buffer, static_cast<int32_t>(length));
}

KV_FileStreamSinkReference::KV_FileStreamSinkReference(const KV_String &fileName, uint32_t options)
    : FileHandle(INVALID_HANDLE_VALUE) {
    Open(fileName, options);
}

KV_FileStreamSinkReference::~KV_FileStreamSinkReference() {
    Close();
}

void KV_FileStreamSinkReference::Close() {
    if (FileHandle != INVALID_HANDLE_VALUE) {
        // The field is cleared before the handle is closed, so the destructor after an explicit
        // Close finds nothing left to do.
        const HANDLE h = FileHandle;
        FileHandle = INVALID_HANDLE_VALUE;
        ::CloseHandle(h);
    }
}

void KV_FileStreamSinkReference::Open(const KV_String &fileName, uint32_t options) {
    KV_TRACE_FUNCTION();
    FileHandle = INVALID_HANDLE_VALUE;
    PathName = KV_FileStreamPathName(fileName);
    NameInMessages = PathName;
    DWORD flags = FILE_FLAG_SEQUENTIAL_SCAN;
    if (options & 1)
        flags |= FILE_FLAG_WRITE_THROUGH;
    if (options & 2)
        flags |= FILE_ATTRIBUTE_TEMPORARY;
    // The system's own call: a refusal is an answer here, given with its reason.
    const HANDLE h = KVLOW_WINBASE::CreateFile_DoNotThrowException(
        PathName.GetCharPtr(), GENERIC_WRITE, 0, nullptr, (options & 4) ? OPEN_ALWAYS : CREATE_ALWAYS, flags,
        nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken before the message is built, since the folder checks in KV_OutputFailureReason
        // make system calls that can replace the last error.
        const DWORD error = ::GetLastError();
        throw KV_Exception("Error occurred while opening file",
                           KV_Format("The file \"{$1}\" could not be opened for output.", PathName) +
                               KV_OutputFailureReason(PathName, error));
    }
    FileHandle = h;
    if (options & 4) {
        // The constructor leaves by this exception, so the destructor would not close the file.
        try {
            // OPEN_ALWAYS leaves the file pointer at 0, so without this move the first Put would
            // overwrite the start of the kept content.
            SetPosition(0, KV_SeekableStreamSink::PositionReferencePoint_End);
        } catch (...) {
            Close();
            throw;
        }
    }
}

KV_String KV_SystemErrorReason(DWORD systemError) {
    const KV_String reason = systemError == 0 ? KV_String() : KVLOW_WIN_Code_ErrorCodeToMessage(systemError);
    int32_t length = reason.GetLength();
    while (length > 0 &&
           (reason[length - 1] == '\n' || reason[length - 1] == '\r' || reason[length - 1] == ' '))
        --length;
    return length == 0 ? KV_String() : "  " + reason.Left(length);
}

KV_String KV_OutputFailureReason(const KV_String &fileName, DWORD systemError) {
    if (KV_FileUtils::DirectoryExists(fileName))
        return KV_Format("  \"{$1}\" is a folder, not a file.", fileName);
    const KV_String folder = KV_FileName(fileName).GetPath();
    if (!folder.IsEmpty() && !KV_FileUtils::DirectoryExists(folder))
        return KV_Format("  The folder \"{$1}\" does not exist.", folder);
    return KV_SystemErrorReason(systemError);
}

KV_String KV_DescribeWriteError(const KV_String &fileName, DWORD systemError) {
    return KV_Format("An error occurred while writing to the file \"{$1}\".", fileName) +
           KV_OutputFailureReason(fileName, systemError);
}

void KV_FileStreamSinkReference::ThrowWriteError(DWORD systemError) const {
    throw KV_Exception("Error occurred while writing to file",
                       KV_DescribeWriteError(NameInMessages, systemError));
}

// The system's own calls, so that the reason of a failure is the write's own, not that of the
// report of it.
void KV_FileStreamSinkReference::Put(const void *data, int32_t count) {
    KV_TRACE_FUNCTION();
    // A negative count would turn into a huge unsigned one in the cast below: -1 would ask for
    // 4294967295 bytes.
    if (count <= 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(FileHandle, data, static_cast<DWORD>(count), &written, nullptr))
        ThrowWriteError(::GetLastError());
    // A write cut short is a full disk or a file that may grow no more.
    if (written != static_cast<DWORD>(count))
        ThrowWriteError(ERROR_DISK_FULL);
}

void KV_FileStreamSinkReference::Flush() {
    KV_TRACE_FUNCTION();
    if (!::FlushFileBuffers(FileHandle))
        ThrowWriteError(::GetLastError());
}

void KV_FileHandle_SetPosition(HANDLE fileHandle, int64_t offset, int32_t referencePoint,
                               const char *sourceFile) {
    KV_TRACE_FUNCTION();
    // The cast folds both ends into one test: -1 becomes 4294967295 and fails as 3 does. 0, 1 and
    // 2 go on unchanged as the system's own begin, current and end.
    KV_AssertText(static_cast<uint32_t>(referencePoint) < 3, "false", sourceFile);
    if (static_cast<uint32_t>(referencePoint) >= 3)
        return;
    // The system takes the offset as two halves: 4294967306 goes as high 1 and low 10, and -1 as
    // high -1 with all low bits set.
    LONG high = static_cast<LONG>(offset >> 32);
    KVLOW_WINBASE::SetFilePointer(fileHandle, static_cast<LONG>(offset & 0xFFFFFFFF), &high,
                                  static_cast<DWORD>(referencePoint));
}

int64_t KV_FileHandle_GetPosition(HANDLE fileHandle) {
    KV_TRACE_FUNCTION();
    LONG high = 0;
    // A move by 0 from the current place changes nothing and answers where the pointer is. The low
    // half is unsigned, so joining it cannot disturb the high one.
    const DWORD low = KVLOW_WINBASE::SetFilePointer(fileHandle, 0, &high, FILE_CURRENT);
    return (static_cast<int64_t>(high) << 32) | low;
}

int64_t KV_FileHandle_GetLength(HANDLE fileHandle) {
    KV_TRACE_FUNCTION();
    LARGE_INTEGER size;
    size.QuadPart = 0;
    KVLOW_WINBASE::GetFileSizeEx(fileHandle, &size);
    return size.QuadPart;
}

void KV_FileStreamSinkReference::SetPosition(int64_t offset, int32_t referencePoint) {
    KV_FileHandle_SetPosition(FileHandle, offset, referencePoint, SourceFile);
}

int64_t KV_FileStreamSinkReference::GetPosition() const {
    return KV_FileHandle_GetPosition(FileHandle);
}

int64_t KV_FileStreamSinkReference::GetLength() const {
    return KV_FileHandle_GetLength(FileHandle);
}

KV_SeekableStreamSink KV_CreateFileStreamSink(const KV_String &fileName, uint32_t options) {
    return KV_SeekableStreamSink(new KV_FileStreamSinkReference(fileName, options));
}
