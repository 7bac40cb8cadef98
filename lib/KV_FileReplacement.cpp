/*
 * Writes a file under a temporary name beside its target and renames it over the target once it is
 * closed, so a failure before the rename leaves the earlier file in place. A replacement is
 * constructed, written through OpenSink or by name, and ended by Replace or by Abandon, which the
 * destructor calls. A set does this for several files and copies the earlier ones first, so that
 * renames can be undone. Folder flushes share one process-wide record, where open batches hold
 * back those not wanted at once.
 */
#include "KV_FileReplacement.h"

#include "KVLOW_WINBASE.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSink.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_StackTrace.h"

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <w32_kernel.h>
#include <w32si_fileflush.h>

namespace {

// The folders whose flushes wait for the end of the outermost batch.
struct PendingFolderFlushes {
    std::mutex Mutex;
    int32_t Batches = 0;
    std::set<std::string> Folders;
};

PendingFolderFlushes &Pending() {
    static PendingFolderFlushes pending;
    return pending;
}

// Keeps the separator so that a root stays a root: "C:/a.txt" gives "C:/", while "C:" would mean
// the drive's current directory. A bare name gives ".".
std::string FolderOf(const KV_String &fileName) {
    const std::string name = fileName.GetCharPtr();
    const size_t separator = name.find_last_of("/\\");
    return separator == std::string::npos ? std::string(".") : name.substr(0, separator + 1);
}

void FlushFolderOf(const KV_String &fileName, bool now) {
    const std::string folder = FolderOf(fileName);
    {
        PendingFolderFlushes &pending = Pending();
        const std::lock_guard<std::mutex> lock(pending.Mutex);
        // The batch count is shared by all threads, so a batch on one thread also defers flushes
        // asked for on another.
        if (!now && pending.Batches > 0) {
            pending.Folders.insert(folder);
            return;
        }
        // This flush also carries the renames that were waiting in the folder.
        pending.Folders.erase(folder);
    }
    W32SI_FlushFolder(folder.c_str());
}

[[noreturn]] void ThrowCannotOpen(const KV_String &target) {
    const DWORD error = ::GetLastError();
    throw KV_Exception("Error occurred while opening file",
                       KV_Format("The file \"{$1}\" could not be opened for output.", target) +
                           KV_OutputFailureReason(target, error));
}

// The messages name the file as the caller named it, not a link's target.
KV_String CreateTemporaryFile(const KV_String &target, const KV_FileReplacementOptions &options,
                              const KV_String &named) {
    if (options.TemporarySuffix.IsEmpty()) {
        // The temporary file goes in the target's own folder, because the later MoveFileExA is
        // given no flag to copy across volumes.
        const KV_FileName name(target);
        try {
            return KV_FileUtils::GetTemporaryFileName(name.GetBase() + "~", options.TemporaryExtension,
                                                      name.GetPath())
                .GetPathName();
        } catch (const KV_Exception &) {
            ThrowCannotOpen(named);
        }
    }
    const KV_String temporary = target + options.TemporarySuffix;
    // CREATE_NEW refuses any existing name, a link included, so the file is always our own.
    const HANDLE h = KVLOW_WINBASE::CreateFile_DoNotThrowException(
        temporary.GetCharPtr(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        ThrowCannotOpen(named);
    ::CloseHandle(h);
    return temporary;
}
} // namespace

KV_FileReplacement::KV_FileReplacement(const KV_String &target, const KV_FileReplacementOptions &options)
    : Durability(options.Durability), FlushFolderNow(options.FlushFolderNow) {
    KV_TRACE_FUNCTION();
    Named = KV_FileStreamPathName(target);
    // The rename must reach the file behind a link; done on the link's own name, it would replace
    // the link and leave the linked file unchanged.
    Target = GetFinalTarget(Named);
    // A run's scratch folder is removed when the run ends: nothing there is worth a flush.
    if (W32SI_IsInScratchFolder(Target.GetCharPtr()))
        Durability = KV_ReplacementDurability::None;
    Temporary = CreateTemporaryFile(Target, options, Named);
}

KV_String KV_FileReplacement::GetFinalTarget(const KV_String &fileName) {
    const KV_String named = KV_FileStreamPathName(fileName);
    const std::string finalTarget = W32SI_FinalLinkTarget(named.GetCharPtr());
    if (finalTarget.empty())
        ThrowCannotOpen(named);
    return KV_String(finalTarget.c_str());
}

KV_FileReplacement::~KV_FileReplacement() {
    Abandon();
}

KV_SeekableStreamSink KV_FileReplacement::OpenSink() {
    Sink = KV_CreateFileStreamSink(Temporary, 0);
    // A write that fails names the file asked for, not the temporary one.
    static_cast<KV_FileStreamSinkReference *>(Sink.GetReference())->SetNameInMessages(Named);
    SinkOpened = true;
    return Sink;
}

bool KV_FileReplacement::FlushAndClose() {
    const bool whole = Durability == KV_ReplacementDurability::Whole;
    if (SinkOpened) {
        // Cleared before closing, so that Abandon does not close the sink a second time if Close
        // throws.
        SinkOpened = false;
        auto *file = static_cast<KV_FileStreamSinkReference *>(Sink.GetReference());
        bool flushed = true;
        try {
            if (whole)
                file->Flush();
        } catch (const KV_Exception &) {
            // The failure is only noted here, so that the file is still closed before it is
            // renamed or deleted.
            flushed = false;
        }
        file->Close();
        Sink = KV_SeekableStreamSink();
        return flushed;
    }
    if (!whole)
        return true;
    // Written by its name: opened once more for the flush.
    const HANDLE h = KVLOW_WINBASE::CreateFile_DoNotThrowException(
        Temporary.GetCharPtr(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The open shares nothing, so it fails while a writer still holds the file, and Replace then
    // does not rename.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const bool flushed = ::FlushFileBuffers(h) != FALSE;
    ::CloseHandle(h);
    return flushed;
}

bool KV_FileReplacement::Replace() {
    KV_TRACE_FUNCTION();
    if (!Open)
        return false;
    // The system's own calls: a refusal is an answer here, never a fatal error.
    if (!Close() || !::MoveFileExA(Temporary.GetCharPtr(), Target.GetCharPtr(), MOVEFILE_REPLACE_EXISTING)) {
        // Abandon makes system calls of its own, so the error is kept and set again for the
        // caller; MoveIntoPlace reads it.
        const DWORD error = ::GetLastError();
        Abandon();
        ::SetLastError(error);
        return false;
    }
    // From here the destructor must not delete the temporary name. The folder flush comes after
    // the rename because it is the rename that it has to carry to disk.
    Open = false;
    if (Durability != KV_ReplacementDurability::None)
        FlushFolderOf(Target, FlushFolderNow);
    return true;
}

bool KV_FileReplacement::Close() {
    if (!Closed) {
        // Runs once and keeps the result, so Replace still learns of a failed flush after an
        // earlier CloseFiles.
        Flushed = FlushAndClose();
        Closed = true;
    }
    return Flushed;
}

void KV_FileReplacement::Abandon() {
    if (!Open)
        return;
    Open = false;
    if (SinkOpened) {
        SinkOpened = false;
        static_cast<KV_FileStreamSinkReference *>(Sink.GetReference())->Close();
        Sink = KV_SeekableStreamSink();
    }
    ::DeleteFileA(Temporary.GetCharPtr());
}

KV_FileReplacementSet::KV_FileReplacementSet() = default;

// The members' own destructors remove the temporary files not put in place.
KV_FileReplacementSet::~KV_FileReplacementSet() = default;

KV_SeekableStreamSink KV_FileReplacementSet::Create(const KV_FileName &target) {
    Files.push_back(std::make_unique<KV_FileReplacement>(target.GetPathName()));
    Targets.push_back(target);
    return Files.back()->OpenSink();
}

void KV_FileReplacementSet::CloseFiles() {
    for (const std::unique_ptr<KV_FileReplacement> &file : Files)
        file->Close();
}

void KV_FileReplacementSet::RemoveWhenInPlace(const KV_FileName &file) {
    Removals.push_back(file);
}

void KV_FileReplacementSet::MoveIntoPlace() {
    // The copies are all made before the first rename. Leaving this function destroys the vector,
    // and with it the copies not put back.
    std::vector<std::unique_ptr<KV_FileReplacement>> earlier = CopyEarlierFiles();
    for (size_t i = 0; i < Files.size(); ++i) {
        if (!Files[i]->Replace()) {
            // Read before the undoing below can change it. With a failure at i = 2, files 0 and 1
            // are undone: an earlier file's copy is renamed back, and a target that had none is
            // deleted.
            const DWORD error = ::GetLastError();
            for (size_t j = 0; j < i; ++j)
                if (!earlier[j] || !earlier[j]->Replace())
                    KVLOW_WINBASE::DeleteFile_DoNotThrowException(Targets[j].GetPathName().GetCharPtr());
            throw KV_Exception(
                "Error occurred while writing to file",
                KV_Format("The file \"{$1}\" could not be replaced.", Targets[i].GetAbsolutePathName()) +
                    KV_OutputFailureReason(Targets[i].GetAbsolutePathName(), error));
        }
    }
    // Reached only after all renames have succeeded, so a failed set removes none of these. A file
    // that is also a target is skipped, since its name now holds new output.
    for (const KV_FileName &file : Removals) {
        bool replaced = false;
        for (const KV_FileName &target : Targets)
            replaced = replaced || target.GetAbsolutePathName() == file.GetAbsolutePathName();
        if (!replaced)
            KV_FileUtils::SafeDelete(file);
    }
    Files.clear();
    Targets.clear();
    Removals.clear();
}

// The copies go when the replacements they would undo have all succeeded. Nothing is moved when
// one cannot be made.
std::vector<std::unique_ptr<KV_FileReplacement>> KV_FileReplacementSet::CopyEarlierFiles() const {
    KV_FileReplacementOptions options;
    options.Durability = KV_ReplacementDurability::None;
    // One slot per target; it stays null where no earlier file exists, which tells MoveIntoPlace
    // to delete instead of restore.
    std::vector<std::unique_ptr<KV_FileReplacement>> earlier(Targets.size());
    for (size_t i = 0; i < Targets.size(); ++i) {
        const KV_String target = Targets[i].GetPathName();
        if (!KV_FileUtils::FileExists(target))
            continue;
        earlier[i] = std::make_unique<KV_FileReplacement>(target, options);
        const char *copy = earlier[i]->GetTemporaryName().GetCharPtr();
        // FALSE lets the copy overwrite a file that already has this name, as the replacement's
        // constructor may have created it.
        if (!::CopyFileA(target.GetCharPtr(), copy, FALSE))
            throw KV_Exception("Error occurred while writing to file",
                               KV_Format("The file \"{$1}\" could not be replaced: no copy of it could "
                                         "be kept while the new set is put in place.",
                                         Targets[i].GetAbsolutePathName()));
        // A read-only original gives a read-only copy, which could not be removed afterwards.
        ::SetFileAttributesA(copy, FILE_ATTRIBUTE_NORMAL);
    }
    return earlier;
}

KV_FolderFlushBatch::KV_FolderFlushBatch() {
    PendingFolderFlushes &pending = Pending();
    const std::lock_guard<std::mutex> lock(pending.Mutex);
    ++pending.Batches;
}

KV_FolderFlushBatch::~KV_FolderFlushBatch() {
    std::set<std::string> folders;
    {
        PendingFolderFlushes &pending = Pending();
        const std::lock_guard<std::mutex> lock(pending.Mutex);
        // Nested batches only count down: with two open, the first to end goes from 2 to 1 and
        // flushes nothing; the second reaches 0.
        if (--pending.Batches > 0)
            return;
        // Taken out under the lock but flushed after it, so a slow disk does not hold up other
        // threads. The set lists a folder once, however many renames it saw.
        folders.swap(pending.Folders);
    }
    for (const std::string &folder : folders)
        W32SI_FlushFolder(folder.c_str());
}
