#pragma once
// KV_LockFile marks a document as in use with a lock file that only one process can hold at a
// time, and an optional companion file (the lock file's extension followed by "_id") that tells
// others who holds it. The lock file is created exclusively, kept open without sharing and deleted
// by the system when it closes; one left behind by a holder that died is stale and taken over.

#include "KV_FileName.h"
#include "KV_String.h"

#include <w32_kernel_types.h>

class KV_LockFile {
public:
    // What an attempt to take a lock found.
    enum class Outcome {
        Locked,
        // Another process or object holds the lock.
        HeldElsewhere,
        // The folder refuses new files (no permission, a read-only file system), or refuses to
        // remove a lock left there by a holder that died.
        FolderNotWritable,
        // Any other failure, answered only by an object that does not raise other errors.
        Failed,
    };

    // Nothing locked; creation failures other than an existing lock are raised.
    KV_LockFile();
    KV_LockFile(const KV_FileName &lockFileName, const KV_String &lockerIdInformation,
                bool reportOtherErrors);
    KV_LockFile(const KV_LockFile &) = delete;
    KV_LockFile &operator=(const KV_LockFile &) = delete;
    ~KV_LockFile();

    // Releases a lock held by this object, then takes the lock of the name; answers whether this
    // object now holds it. A lock held by another process or object answers false. A non-empty
    // locker id is written as the whole content of the companion file (a failure to write it is
    // ignored).
    bool Lock(const KV_FileName &lockFileName, const KV_String &lockerIdInformation);
    // As Lock, but a folder that cannot be written is answered, never raised: a caller that can
    // do without the lock (a document opened only to be read) tells it from a lock held by another.
    Outcome TryLock(const KV_FileName &lockFileName, const KV_String &lockerIdInformation);
    // Releases the lock and deletes the companion file; nothing when no lock is held.
    void Unlock();
    bool IsLocked() const { return hLockFile != INVALID_HANDLE_VALUE; }

    // The companion file's content for that lock file name; empty when it cannot be read.
    static KV_String GetLockerIdInformation(const KV_FileName &lockFileName);

private:
    Outcome Take(const KV_FileName &lockFileName, const KV_String &lockerIdInformation,
                 bool raiseFolderNotWritable);

    HANDLE hLockFile;
    // The absolute name of the held lock file; empty while nothing is locked.
    KV_FileName LockFileName;
    bool ReportOtherErrors;
};
