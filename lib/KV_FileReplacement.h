#pragma once
// The one way a file is written whole. The new content goes to a temporary file beside the target,
// made by an exclusive create in the target's folder (so that no other file or link is opened),
// flushed to the disk, and renamed over the target; then the folder's entries are flushed, so that
// after a crash of the machine the target is the old file or the new one, never neither. A reader
// never sees half a file, and a write that fails or is abandoned leaves the old file as it was.
// A target that is a symbolic link is followed to the file it finally names: that file is replaced
// beside itself, and the link is kept.
//
// The folder flush costs a commit of the file system's journal. Where one piece of work replaces
// many files (a model run's outputs), a KV_FolderFlushBatch defers the flushes to its end and
// flushes each folder once. The case file is the exception: its save flushes its folder at once,
// batch or not. Files that do not outlive the work that wrote them, and every file in the scratch
// folder of the run (w32si_fileflush.h), are flushed not at all.

#include "KV_FileName.h"
#include "KV_SeekableStreamSink.h"
#include "KV_String.h"

#include <memory>
#include <vector>

// How much of a replacement reaches the disk before the writer is done with it.
enum class KV_ReplacementDurability {
    // The new file before the rename, the folder's entries after it: a user's file.
    Whole,
    // The folder's entries only: a copy of a file that can be made again (a model's output copied
    // out of its run folder).
    Entries,
    // Nothing: a file that does not outlive the work that wrote it (a model's scratch input, the
    // companion of a lock).
    None,
};

struct KV_FileReplacementOptions {
    KV_ReplacementDurability Durability = KV_ReplacementDurability::Whole;
    // The folder is flushed right after the rename even inside a batch.
    bool FlushFolderNow = false;
    // The temporary file is "<target's base>~<hexadecimal digits>.<extension>" ...
    KV_String TemporaryExtension = "tmp";
    // ... unless a suffix is given: then it is the target's name followed by the suffix, a name
    // that must not exist yet (its owner removes what an interrupted write left of it).
    KV_String TemporarySuffix;
};

class KV_FileReplacement {
public:
    // Follows the target to its final file and creates the temporary file beside that. A
    // temporary file that cannot be created raises "Error occurred while opening file".
    explicit KV_FileReplacement(const KV_String &target, const KV_FileReplacementOptions &options = {});
    // Removes the temporary file unless it replaced the target.
    ~KV_FileReplacement();
    KV_FileReplacement(const KV_FileReplacement &) = delete;
    KV_FileReplacement &operator=(const KV_FileReplacement &) = delete;

    // The file a replacement of the named file replaces: its absolute name, or the file its links
    // finally name. One that cannot be told (a loop of links) raises "Error occurred while
    // opening file".
    static KV_String GetFinalTarget(const KV_String &fileName);

    // The absolute name of the file that is replaced (a link's final target).
    const KV_String &GetTargetName() const { return Target; }
    const KV_String &GetTemporaryName() const { return Temporary; }

    // A sink that writes the temporary file from its start; Replace flushes and closes it, so the
    // caller's own copies of it must not be used after that. A caller that writes the temporary
    // file by its name instead (a copy, an outside program) takes GetTemporaryName.
    KV_SeekableStreamSink OpenSink();

    // Flushes the temporary file as the durability asks, closes it and renames it over the target,
    // then flushes the folder (or leaves that to the batch). False when any step fails, with the
    // last error of the system; the temporary file is removed then, and the target is as it was.
    bool Replace();
    // Flushes the temporary file as the durability asks and closes it, without replacing the target
    // yet: for a writer that holds many replacements until all are written. False when the flush
    // fails; Replace then fails too.
    bool Close();
    // Closes and removes the temporary file; the target is left as it was.
    void Abandon();

private:
    // The file as the caller named it, which the messages name; the file it finally names.
    KV_String Named;
    KV_String Target;
    KV_String Temporary;
    KV_ReplacementDurability Durability;
    bool FlushFolderNow;
    KV_SeekableStreamSink Sink;
    bool SinkOpened = false;
    bool Open = true;
    bool Closed = false;
    bool Flushed = false;

    bool FlushAndClose();
};

// Files written together and put in place together: each is written beside its target, and
// MoveIntoPlace renames them all over their targets once every one is complete. A set dropped
// before that, or whose move fails, leaves every target as it was and no temporary file behind.
class KV_FileReplacementSet {
public:
    KV_FileReplacementSet();
    ~KV_FileReplacementSet();
    KV_FileReplacementSet(const KV_FileReplacementSet &) = delete;
    KV_FileReplacementSet &operator=(const KV_FileReplacementSet &) = delete;

    // Creates the temporary file of one more target and a sink that writes it from its start.
    KV_SeekableStreamSink Create(const KV_FileName &target);
    // Closes the temporary files written so far; a writer calls it when it is done with them, so
    // that a large set does not hold a file open for each of its members.
    void CloseFiles();
    // A file to take away once the set is in place: an older file that would misdescribe the new
    // ones. A target of the set is never taken away.
    void RemoveWhenInPlace(const KV_FileName &file);
    // Puts every file in place over its target, in creation order, then takes away the files to be
    // removed. When one cannot be put in place, those already moved are put back as they were (or
    // taken away where there was none), so that the earlier files stand whole, and "Error occurred
    // while writing to file" names the file.
    void MoveIntoPlace();

private:
    // A copy of each target that exists, beside it, ready to be put back.
    std::vector<std::unique_ptr<KV_FileReplacement>> CopyEarlierFiles() const;

    std::vector<std::unique_ptr<KV_FileReplacement>> Files;
    std::vector<KV_FileName> Targets;
    std::vector<KV_FileName> Removals;
};

// While one lives, the folder flushes of the replacements made (on any thread) wait for its end,
// when each folder is flushed once. Batches nest: the outermost one flushes.
class KV_FolderFlushBatch {
public:
    KV_FolderFlushBatch();
    ~KV_FolderFlushBatch();
    KV_FolderFlushBatch(const KV_FolderFlushBatch &) = delete;
    KV_FolderFlushBatch &operator=(const KV_FolderFlushBatch &) = delete;
};
