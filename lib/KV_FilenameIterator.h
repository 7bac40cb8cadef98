#pragma once
// Folder listings: KV_GetFilenameIterator lists the entries of a folder, or of its whole subtree,
// whose names match a wildcard pattern, as a read-only iterator of KV_FilenameIterator_FileInfo
// records (full name, folder relative to the start, size, attributes and the three file times).
// The listing is taken completely when the iterator is made, so later changes to the folder do not
// disturb a walk that is under way.

#include "KV_AccumulatingIterator.h"
#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_FileUtils.h"
#include "KV_Iterator.h"
#include "KV_RegularExpression.h"
#include "KV_String.h"

#include <cstdint>
#include <w32_kernel_types.h>

// Options of a listing.
enum : uint32_t {
    KV_FilenameIterator_Recursive = 1,
    KV_FilenameIterator_DirectoriesOnly = 2,
    KV_FilenameIterator_FilesOnly = 4,
};

// One entry of a listing.
class KV_FilenameIterator_FileInfo {
public:
    // The folder the entry lies in (ending with the separator) followed by its name.
    KV_FileName Name;
    // The entry's folder relative to the folder the listing started in, ending with the separator;
    // empty for entries of the starting folder itself.
    KV_String RelativeDirectory;
    // The low 32 bits of the size as the system reports it; 0 for folders.
    int32_t Size = 0;
    uint32_t Attributes = 0;
    FILETIME CreationTime{0, 0};
    FILETIME LastAccessTime{0, 0};
    FILETIME LastWriteTime{0, 0};

    const KV_FileName &GetName() const { return Name; }
    const KV_String &GetRelativeDirectory() const { return RelativeDirectory; }
    int32_t GetSize() const { return Size; }

    // A time is available when the system reported one (either half non-zero).
    bool CreationTimeAvailable() const { return IsSet(CreationTime); }
    bool LastAccessTimeAvailable() const { return IsSet(LastAccessTime); }
    bool LastWriteTimeAvailable() const { return IsSet(LastWriteTime); }
    KV_PointInTime GetCreationTime(KV_FileUtils::TimeZoneType timeZone) const;
    KV_PointInTime GetLastAccessTime(KV_FileUtils::TimeZoneType timeZone) const;
    KV_PointInTime GetLastWriteTime(KV_FileUtils::TimeZoneType timeZone) const;

    bool IsReadOnly() const { return (Attributes & 0x1) != 0; }
    bool IsHidden() const { return (Attributes & 0x2) != 0; }
    bool IsSystem() const { return (Attributes & 0x4) != 0; }
    bool IsDirectory() const { return (Attributes & 0x10) != 0; }
    bool IsArchived() const { return (Attributes & 0x20) != 0; }
    bool IsTemporary() const { return (Attributes & 0x100) != 0; }
    bool IsCompressed() const { return (Attributes & 0x800) != 0; }
    bool IsOffline() const { return (Attributes & 0x1000) != 0; }

    bool operator==(const KV_FilenameIterator_FileInfo &other) const;
    bool operator!=(const KV_FilenameIterator_FileInfo &other) const { return !(*this == other); }

private:
    static bool IsSet(const FILETIME &t) { return t.dwLowDateTime != 0 || t.dwHighDateTime != 0; }
};

// The worker behind the listings.
class KV_FilenameIterator_WorkStruct {
public:
    using FileInfoIter = KV_AccumulatingIteratorReference<KV_FilenameIterator_FileInfo>;

    // Appends the matching entries of the folder, in the order the system lists them, and then,
    // when the listing is recursive, the contents of each subfolder in turn. A folder that cannot
    // be listed contributes nothing.
    static void AddFilenames(FileInfoIter *into, KV_String absoluteDirectory, KV_String relativeDirectory,
                             const KV_RegularExpression &pattern, uint32_t options);
};

// The entries of the folder whose names (the name alone, not the path) match the whole pattern.
KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo>
KV_GetFilenameIterator(const KV_String &directory, const KV_RegularExpression &pattern, uint32_t options);

// The same with a wildcard text matched ignoring case. A folder part in the pattern ("sub/*.txt")
// is moved to the end of the folder before the rest is compiled.
KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo>
KV_GetFilenameIterator(KV_String directory, KV_String nameSimpleRegularExpression, uint32_t options);
