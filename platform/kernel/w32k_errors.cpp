// Last-error codes, the mapping of errno values onto them, and FormatMessageA with the English
// texts of the system's error codes.

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "w32k_internal.h"

namespace {

// Starts at 0, which is ERROR_SUCCESS. A failure in one thread cannot replace the code another
// thread is about to read.
thread_local DWORD tLastError = 0;

// Pairs a code with a string literal, so a text pointer taken from the table stays valid for the
// whole run and is not to be freed.
struct ErrorText {
    DWORD code;
    // Holds no line break of its own; FormatMessageA adds "\r\n" when the caller's flags call for
    // it.
    const char *text;
};

// One sentence per code, in the suite's own words.
constexpr ErrorText kErrorTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "The function is not valid for this object."},
    {ERROR_FILE_NOT_FOUND, "The file could not be found."},
    {ERROR_PATH_NOT_FOUND, "The path could not be found."},
    {ERROR_TOO_MANY_OPEN_FILES, "Too many files are open."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is not valid."},
    {ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory to complete the operation."},
    {ERROR_INVALID_BLOCK, "The memory block is not valid."},
    {ERROR_BAD_ENVIRONMENT, "The environment is not valid."},
    {ERROR_BAD_FORMAT, "The program has a format that cannot be run."},
    {ERROR_INVALID_ACCESS, "The access code is not valid."},
    {ERROR_INVALID_DATA, "The data is not valid."},
    {ERROR_OUTOFMEMORY, "There is not enough storage to complete the operation."},
    {ERROR_INVALID_DRIVE, "The drive could not be found."},
    {ERROR_CURRENT_DIRECTORY, "The current directory cannot be removed."},
    {ERROR_NOT_SAME_DEVICE, "The file cannot be moved to a different disk drive."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The medium is write protected."},
    {ERROR_NOT_READY, "The device is not ready."},
    {ERROR_BAD_LENGTH, "The program issued a command of the wrong length."},
    {ERROR_SEEK, "The requested area of the disk could not be found."},
    {ERROR_WRITE_FAULT, "The device could not be written to."},
    {ERROR_READ_FAULT, "The device could not be read from."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not working."},
    {ERROR_SHARING_VIOLATION, "The file is being used by another process, so it cannot be accessed."},
    {ERROR_LOCK_VIOLATION, "Another process has locked a portion of the file."},
    {ERROR_HANDLE_EOF, "The end of the file has been reached."},
    {ERROR_HANDLE_DISK_FULL, "The disk is full."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_CANNOT_MAKE, "The directory or file cannot be created."},
    {ERROR_INVALID_PARAMETER, "A parameter is not valid."},
    {ERROR_BROKEN_PIPE, "The pipe has been ended."},
    {ERROR_OPEN_FAILED, "The file or device could not be opened."},
    {ERROR_BUFFER_OVERFLOW, "The file name is too long."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The file name, directory name, or volume label syntax is not valid."},
    {ERROR_MOD_NOT_FOUND, "The module could not be found."},
    {ERROR_PROC_NOT_FOUND, "The procedure could not be found."},
    {ERROR_WAIT_NO_CHILDREN, "There are no child processes to wait for."},
    {ERROR_NEGATIVE_SEEK, "An attempt was made to move the file pointer before the beginning of the file."},
    {ERROR_SEEK_ON_DEVICE, "The file pointer cannot be set on the specified device or file."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_PATH_BUSY, "The path is in use and cannot be used now."},
    {ERROR_NOT_LOCKED, "The segment is already unlocked."},
    {ERROR_BAD_ARGUMENTS, "One or more arguments are not valid."},
    {ERROR_BAD_PATHNAME, "The path is not valid."},
    {ERROR_BUSY, "The resource is in use."},
    {ERROR_ALREADY_EXISTS, "The file cannot be created because it already exists."},
    {ERROR_BAD_EXE_FORMAT, "The file is not a program that can be run on this system."},
    {ERROR_ENVVAR_NOT_FOUND, "The environment variable could not be found."},
    {ERROR_FILENAME_EXCED_RANGE, "The file name or extension is too long."},
    {ERROR_FILE_TOO_LARGE, "The file is too large."},
    {ERROR_NO_DATA, "The pipe is being closed."},
    {ERROR_MORE_DATA, "More data is available."},
    {ERROR_WAIT_TIMEOUT, "The wait operation timed out."},
    {ERROR_DIRECTORY, "The directory name is not valid."},
    {ERROR_NOT_OWNER, "The caller does not own the object it tried to release."},
    {ERROR_PARTIAL_COPY, "Only part of a memory read or write request was completed."},
    {ERROR_DELETE_PENDING, "The file is about to be deleted and cannot be opened."},
    {ERROR_MR_MID_NOT_FOUND, "The system has no message text for the message number."},
    {ERROR_INVALID_ADDRESS, "The address is not valid."},
    {ERROR_ARITHMETIC_OVERFLOW, "The arithmetic result exceeded 32 bits."},
    {ERROR_OPERATION_ABORTED, "The operation was interrupted before it completed."},
    {ERROR_IO_PENDING, "The input or output operation is in progress."},
    {ERROR_NOACCESS, "The memory location could not be accessed."},
    {ERROR_INVALID_FLAGS, "The flags are not valid."},
    {ERROR_FILE_INVALID, "The volume of the file has been changed externally, or the file is not valid."},
    {ERROR_NO_UNICODE_TRANSLATION, "A character in the text has no equivalent in the target character set."},
    {ERROR_POSSIBLE_DEADLOCK, "The operation would cause a deadlock."},
    {ERROR_MAPPED_ALIGNMENT, "The base address or file offset is not properly aligned."},
    {ERROR_TOO_MANY_LINKS, "The file has too many links."},
    {ERROR_NOT_ALL_ASSIGNED, "Not all of the privileges asked for were granted."},
    {ERROR_NO_SUCH_PRIVILEGE, "The privilege does not exist."},
    {ERROR_PRIVILEGE_NOT_HELD, "The client does not hold a required privilege."},
    {ERROR_INVALID_WINDOW_HANDLE, "The window handle is not valid."},
    {ERROR_INVALID_MENU_HANDLE, "The menu handle is not valid."},
    {ERROR_CHILD_WINDOW_MENU, "Child windows cannot have menus."},
    {ERROR_POPUP_ALREADY_ACTIVE, "Popup menu already active."},
    {ERROR_MENU_ITEM_NOT_FOUND, "A menu item was not found."},
    {ERROR_INVALID_CURSOR_HANDLE, "The cursor handle is not valid."},
    {ERROR_CLASS_ALREADY_EXISTS, "The window class already exists."},
    {ERROR_CLASS_DOES_NOT_EXIST, "The window class does not exist."},
    {ERROR_INVALID_INDEX, "The index is not valid."},
    {ERROR_CLIPBOARD_NOT_OPEN, "The clipboard is not open."},
    {ERROR_TIMEOUT, "The operation returned because its time-out period expired."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, "The image file has no resource section."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, "The resource type could not be found in the image file."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "The resource name could not be found in the image file."},
    {ERROR_RESOURCE_LANG_NOT_FOUND, "No resource of the requested language could be found."},
    {ERROR_NOT_ENOUGH_QUOTA, "There is not enough quota to process this command."},
    {ERROR_CANT_ACCESS_FILE, "The file cannot be accessed by the system."},
    {ERROR_CANT_RESOLVE_FILENAME, "The name of the file cannot be resolved by the system."},
};

// Searches the table from the top, so if a code were entered twice the first entry would win. Null
// means the table has no text for the code, and FormatMessageA turns that into
// ERROR_MR_MID_NOT_FOUND.
const char *TextOf(DWORD code) {
    for (const ErrorText &e : kErrorTexts)
        if (e.code == code)
            return e.text;
    return nullptr;
}

// PRIMARYLANGID keeps the low ten bits of the id: 0x0409 gives 0x09, English, and passes, while
// 0x0407 gives 0x07, German, and is refused. The two default ids have a neutral primary language,
// so the English test would not accept them and they are compared on their own.
bool LanguageKnown(DWORD languageId) {
    // The texts are English: the neutral and default languages and any English sublanguage.
    return languageId == 0 || languageId == LANG_USER_DEFAULT || languageId == LANG_SYSTEM_DEFAULT ||
           PRIMARYLANGID(languageId) == LANG_ENGLISH;
}

} // namespace

// Reading the code does not clear it, so a second call gives the same answer until something sets
// it again.
DWORD GetLastError() {
    return tLastError;
}
void SetLastError(DWORD dwErrCode) {
    tLastError = dwErrCode;
}

// Works only from its argument and neither reads errno nor sets the last error. Several errno
// values share one Win32 code, so the mapping cannot be reversed.
DWORD W32SI_ErrorFromErrno(int e) {
    switch (e) {
    case 0:
        return ERROR_SUCCESS;
    // ENOENT alone does not tell whether the file or a folder on the way to it is missing. A
    // caller that has the path gets the finer answer from ErrorForPath.
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    // Linux gives EISDIR when a folder is opened for writing; Win32 denies access when a folder is
    // opened as a plain file.
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    // ERROR_ALREADY_EXISTS does not come out of this mapping; a function that has to report that
    // code must set it itself.
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
    // ESRCH means that no process has the given id, which Win32's OpenProcess reports as an
    // invalid parameter.
    case ESRCH:
        return ERROR_INVALID_PARAMETER;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EXDEV:
        return ERROR_NOT_SAME_DEVICE;
    case ENAMETOOLONG:
    // E2BIG comes from starting a program with too long an argument list; it shares the code for
    // names that are too long.
    case E2BIG:
        return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
        return ERROR_CANT_RESOLVE_FILENAME;
    case ETXTBSY:
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    // On Linux EWOULDBLOCK has the same value, so it lands here too and cannot be added as a case
    // of its own. A caller that gets EAGAIN from a lock attempt and wants a sharing or lock
    // violation has to choose that code before coming here.
    case EAGAIN:
        return ERROR_NOT_ENOUGH_QUOTA;
    case EIO:
        return ERROR_GEN_FAILURE;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case ECHILD:
        return ERROR_WAIT_NO_CHILDREN;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    case ENOSYS:
    // ENOTSUP is the same number on Linux and is covered by this case.
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    case ESPIPE:
        return ERROR_SEEK_ON_DEVICE;
    case EOVERFLOW:
        return ERROR_ARITHMETIC_OVERFLOW;
    case EFAULT:
        return ERROR_NOACCESS;
    case EINTR:
        return ERROR_OPERATION_ABORTED;
    // This is ERROR_TIMEOUT and not ERROR_WAIT_TIMEOUT, which has its own entry in the text table.
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case EMLINK:
        return ERROR_TOO_MANY_LINKS;
    case EDEADLK:
        return ERROR_POSSIBLE_DEADLOCK;
    case ENXIO:
    case ENODEV:
        return ERROR_NOT_READY;
    // An errno value without a case still gives a failure code, so an unlisted error cannot be
    // taken for success.
    default:
        return ERROR_GEN_FAILURE;
    }
}

void W32SI_SetLastErrorFromErrno(int errnoValue) {
    SetLastError(W32SI_ErrorFromErrno(errnoValue));
}

namespace w32k {

// The constant FALSE lets a BOOL function record the error and return in one statement. The errno
// value is an argument, so it is read before any call in here could change it.
BOOL FailErrno(int errnoValue) {
    W32SI_SetLastErrorFromErrno(errnoValue);
    return FALSE;
}

// Only returns the code; setting it as the last error is left to the caller. The path goes to stat
// unchanged, so it must already be in the system's spelling.
DWORD ErrorForPath(int e, const std::string &resolvedPath) {
    if (e == ENOENT) {
        struct stat st;
        std::string parent = ParentOf(resolvedPath);
        // If /a/b/c.txt is missing, the answer depends on /a/b: an existing folder means the file
        // is missing, anything else means the path is. stat follows links, so a link to a folder
        // counts as a folder, and a parent that cannot be examined counts as missing. Errno may
        // change here, but e keeps the original value.
        if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ERROR_PATH_NOT_FOUND;
        return ERROR_FILE_NOT_FOUND;
    }
    return W32SI_ErrorFromErrno(e);
}

} // namespace w32k

// Returns the text's length without the terminating null, or 0 on failure. "The file exists." has
// 16 characters and becomes 18 with its line break, so the answer is 18.
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, va_list *Arguments) {
    (void)Arguments; // the texts hold no inserts
    std::string text;
    // Tested first, so when a caller passes both source flags the system text is used and lpSource
    // is ignored.
    if (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) {
        if (!LanguageKnown(dwLanguageId)) {
            SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
            return 0;
        }
        const char *t = TextOf(dwMessageId);
        if (!t) {
            SetLastError(ERROR_MR_MID_NOT_FOUND);
            return 0;
        }
        // Of the width values only the full mask has an effect: it leaves out the line break. A
        // smaller width neither wraps the text nor drops the break.
        text = t;
        // System texts end with a line break unless the caller asked for no line breaks at all.
        if ((dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != FORMAT_MESSAGE_MAX_WIDTH_MASK)
            text += "\r\n";
    } else if ((dwFlags & FORMAT_MESSAGE_FROM_STRING) && (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) &&
               lpSource) {
        // Must end with a null. The string is passed on as it stands, percent signs included and
        // without an added line break, and the message and language ids play no part.
        text = static_cast<const char *>(lpSource);
    } else {
        // Message tables of modules and insert expansion are not part of this stand-in.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Both output forms need this pointer. The test follows the lookup, so an unknown message id
    // is reported as such even when the buffer is null.
    if (!lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // In this mode lpBuffer is really the address of the caller's LPSTR, and nSize is a minimum
    // size: for an 18-character text, nSize 0 allocates 19 bytes and nSize 256 allocates 256. The
    // caller owns the block and releases it with LocalFree. If the allocation fails, the caller's
    // pointer is left untouched.
    if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
        SIZE_T size = text.size() + 1 > nSize ? text.size() + 1 : nSize;
        auto *out = static_cast<char *>(LocalAlloc(LMEM_FIXED, size));
        if (!out)
            return 0;
        std::memcpy(out, text.c_str(), text.size() + 1);
        *reinterpret_cast<LPSTR *>(lpBuffer) = out;
        return DWORD(text.size());
    }
    // Here nSize is the buffer's capacity including the null: 18 characters need 19, and 18 is
    // refused. A short buffer gets nothing written to it, not a cut-off text.
    if (text.size() + 1 > nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The added 1 copies the terminating null as well, which the returned length leaves out.
    std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}
