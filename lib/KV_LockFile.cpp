#include "KV_LockFile.h"

#include <w32si_codepage.h>

#include "KVLOW_WINBASE.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"

#include <w32_kernel.h>

namespace {

const char SourceFile[] = "lib/KV_LockFile";

// The companion holds the id in UTF-8, as every text handed to Linux; one that is not UTF-8 (as
// earlier versions wrote it, in the program's 8-bit text) reads as it is.
KV_String ToUtf8(const KV_String &text) {
    const std::string utf8 =
        W32SI_CodePageToUtf8(std::string_view(text.GetCharPtr(), size_t(text.GetLength())));
    return KV_String(utf8.data(), static_cast<int32_t>(utf8.size()));
}

KV_String FromUtf8(const KV_String &bytes) {
    std::string text;
    if (!W32SI_Utf8ToCodePage(std::string_view(bytes.GetCharPtr(), size_t(bytes.GetLength())), &text))
        return bytes;
    return KV_String(text.data(), static_cast<int32_t>(text.size()));
}

// The companion of run.lock is run.lock_id; of a name without extension, run._id.
KV_FileName GetLockerIdFileName(const KV_FileName &lockFileName) {
    KV_FileName name(lockFileName);
    name.SetExtension(lockFileName.GetExtension() + "_id");
    return name;
}

HANDLE CreateLockFile(const KV_String &path) {
    return KVLOW_WINBASE::CreateFile_DoNotThrowException(path.GetCharPtr(), GENERIC_WRITE, 0, nullptr,
                                                         CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// The errors of a folder in which no file can be made or removed.
bool IsFolderNotWritableError(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

} // namespace

KV_LockFile::KV_LockFile() : hLockFile(INVALID_HANDLE_VALUE), ReportOtherErrors(true) {}

KV_LockFile::KV_LockFile(const KV_FileName &lockFileName, const KV_String &lockerIdInformation,
                         bool reportOtherErrors)
    : hLockFile(INVALID_HANDLE_VALUE), ReportOtherErrors(reportOtherErrors) {
    Lock(lockFileName, lockerIdInformation);
}

KV_LockFile::~KV_LockFile() {
    // An exception must not leave a destructor; what went wrong goes to the debug log.
    try {
        Unlock();
    } catch (const KV_Exception &e) {
        KV_Log << nl << "KV_LockFile: " << e.GetNameAndDescription() << nl;
    }
}

bool KV_LockFile::Lock(const KV_FileName &lockFileName, const KV_String &lockerIdInformation) {
    return Take(lockFileName, lockerIdInformation, true) == Outcome::Locked;
}

KV_LockFile::Outcome KV_LockFile::TryLock(const KV_FileName &lockFileName,
                                          const KV_String &lockerIdInformation) {
    return Take(lockFileName, lockerIdInformation, false);
}

KV_LockFile::Outcome KV_LockFile::Take(const KV_FileName &lockFileName, const KV_String &lockerIdInformation,
                                       bool raiseFolderNotWritable) {
    const KV_String path = lockFileName.GetAbsolutePathName();
    try {
        if (IsLocked())
            Unlock();
        KV_Assert(hLockFile == INVALID_HANDLE_VALUE, SourceFile);

        hLockFile = CreateLockFile(path);
        if (hLockFile == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS) {
            // The file is there. It is a live lock while its holder keeps it open; a holder that
            // died could not delete it, and such a stale file is removed and the lock taken once
            // more. A file that vanished meanwhile was just released: try once more too. A stale
            // file the folder will not let go of says, to a caller that asks, that the folder
            // cannot be written; to others it is a lock they cannot have, as it always was.
            if (W32SI_RemoveStaleLockFileA(path.GetCharPtr()) || ::GetLastError() == ERROR_FILE_NOT_FOUND)
                hLockFile = CreateLockFile(path);
            else if (raiseFolderNotWritable || !IsFolderNotWritableError(::GetLastError()))
                ::SetLastError(ERROR_FILE_EXISTS);
        }
        if (hLockFile == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS)
                return Outcome::HeldElsewhere;
            const bool folderNotWritable = IsFolderNotWritableError(error);
            if (folderNotWritable && !raiseFolderNotWritable)
                return Outcome::FolderNotWritable;
            if (ReportOtherErrors) {
                ::SetLastError(error);
                KVLOW_WIN_ReportAPIFunctionFailure("CreateFile", nullptr, 0);
            }
            return folderNotWritable ? Outcome::FolderNotWritable : Outcome::Failed;
        }

        // Kept absolute, so that the lock is released in its own folder whatever the current
        // directory is by then.
        LockFileName = KV_FileName(path);
        // The companion names the holder. One left by a holder that died names someone else: with
        // no id of its own to write, the new holder removes it, so that no one is told the case is
        // open by them. Deleted with the lock, so never flushed to the disk.
        try {
            const KV_FileName idFileName = GetLockerIdFileName(LockFileName);
            if (lockerIdInformation.IsEmpty())
                KV_FileUtils::SafeDelete(idFileName);
            else
                KV_SaveStringAsFile(ToUtf8(lockerIdInformation), idFileName.GetPathName(),
                                    KV_FileStreamSinkOption_Temporary);
        } catch (const KV_Exception &) {
            // Only a courtesy to others: the lock is held all the same.
        }
        return Outcome::Locked;
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to create lock file \"" + path + "\"");
        // The locker id is the user's contact details: personal data, which goes to the log for
        // whoever looks into the failure, never into the message the user sees or passes on.
        if (!lockerIdInformation.IsEmpty())
            KV_Log << "The lock file \"" << path << "\" was to hold the locker id \"" << lockerIdInformation
                   << "\"." << nl;
        throw;
    }
}

void KV_LockFile::Unlock() {
    if (!IsLocked())
        return;
    try {
        const HANDLE handle = hLockFile;
        hLockFile = INVALID_HANDLE_VALUE;
        // The system deletes the lock file as its handle closes.
        KVLOW_WINBASE::CloseHandle(handle);
        KV_FileUtils::SafeDelete(LockFileName);
        KV_FileUtils::SafeDelete(GetLockerIdFileName(LockFileName));
        LockFileName = KV_FileName();
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to delete lock file \"" +
                              LockFileName.GetAbsolutePathName() + "\"");
        LockFileName = KV_FileName();
        throw;
    }
}

KV_String KV_LockFile::GetLockerIdInformation(const KV_FileName &lockFileName) {
    try {
        return FromUtf8(KV_LoadFileIntoString(GetLockerIdFileName(lockFileName)));
    } catch (...) {
        return KV_String();
    }
}
