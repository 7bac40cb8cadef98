#include "KV_FilenameIterator.h"

#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_StackTrace.h"
#include "KV_Vector.h"

namespace {

const char SourceFile[] = "lib/KV_FilenameIterator";

bool EndsWithSeparator(const KV_String &s) {
    if (s.IsEmpty())
        return false;
    const char last = s.GetCharPtr()[s.GetLength() - 1];
    return last == '/' || last == '\\';
}

// Appends the separator to a non-empty folder name that does not end with one.
void InsureTrailingSeparator(KV_String &folder) {
    if (!folder.IsEmpty() && !EndsWithSeparator(folder))
        folder += "/";
}

bool SameTime(const FILETIME &a, const FILETIME &b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Closes the enumeration handle on every way out of the listing loop.
class FindHandleCloser {
public:
    explicit FindHandleCloser(HANDLE handle) : Handle(handle) {}
    FindHandleCloser(const FindHandleCloser &) = delete;
    FindHandleCloser &operator=(const FindHandleCloser &) = delete;
    ~FindHandleCloser() {
        // A failing close reports through the wrapper; it must not escape a destructor that may
        // run while another exception is on its way up.
        try {
            KVLOW_WINBASE::FindClose(Handle);
        } catch (...) {
        }
    }

private:
    HANDLE Handle;
};

} // namespace

KV_PointInTime KV_FilenameIterator_FileInfo::GetCreationTime(KV_FileUtils::TimeZoneType timeZone) const {
    return KV_FileUtils::ConvertFromFileTime(CreationTime.dwLowDateTime, CreationTime.dwHighDateTime,
                                             timeZone);
}

KV_PointInTime KV_FilenameIterator_FileInfo::GetLastAccessTime(KV_FileUtils::TimeZoneType timeZone) const {
    return KV_FileUtils::ConvertFromFileTime(LastAccessTime.dwLowDateTime, LastAccessTime.dwHighDateTime,
                                             timeZone);
}

KV_PointInTime KV_FilenameIterator_FileInfo::GetLastWriteTime(KV_FileUtils::TimeZoneType timeZone) const {
    return KV_FileUtils::ConvertFromFileTime(LastWriteTime.dwLowDateTime, LastWriteTime.dwHighDateTime,
                                             timeZone);
}

bool KV_FilenameIterator_FileInfo::operator==(const KV_FilenameIterator_FileInfo &other) const {
    return Name == other.Name && RelativeDirectory == other.RelativeDirectory && Size == other.Size &&
           Attributes == other.Attributes && SameTime(CreationTime, other.CreationTime) &&
           SameTime(LastAccessTime, other.LastAccessTime) && SameTime(LastWriteTime, other.LastWriteTime);
}

void KV_FilenameIterator_WorkStruct::AddFilenames(FileInfoIter *into, KV_String absoluteDirectory,
                                                  KV_String relativeDirectory,
                                                  const KV_RegularExpression &pattern, uint32_t options) {
    KV_AssertText(
        !((options & KV_FilenameIterator_DirectoriesOnly) && (options & KV_FilenameIterator_FilesOnly)),
        "not ((Options & KV_FilenameIterator_DirectoriesOnly) and (Options & KV_FilenameIterator_FilesOnly))",
        SourceFile);
    InsureTrailingSeparator(absoluteDirectory);
    InsureTrailingSeparator(relativeDirectory);

    KV_Vector<KV_String> subfolders;
    {
        WIN32_FIND_DATAA data;
        const KV_String search = absoluteDirectory + "*.*";
        HANDLE handle = KVLOW_WINBASE::FindFirstFileA(search.GetCharPtr(), &data);
        if (handle == INVALID_HANDLE_VALUE)
            return;
        FindHandleCloser closer(handle);
        do {
            const KV_String name(data.cFileName);
            if (name == "." || name == "..")
                continue;
            const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool candidate = isFolder ? !(options & KV_FilenameIterator_FilesOnly)
                                            : !(options & KV_FilenameIterator_DirectoriesOnly);
            if (candidate && pattern.Match(name)) {
                KV_FilenameIterator_FileInfo info;
                info.Name = KV_FileName(absoluteDirectory + name);
                info.RelativeDirectory = relativeDirectory;
                info.Size = static_cast<int32_t>(data.nFileSizeLow);
                info.Attributes = data.dwFileAttributes;
                info.CreationTime = data.ftCreationTime;
                info.LastAccessTime = data.ftLastAccessTime;
                info.LastWriteTime = data.ftLastWriteTime;
                into->GetVector().Append(info);
            }
            if ((options & KV_FilenameIterator_Recursive) && isFolder)
                subfolders.Append(name);
        } while (KVLOW_WINBASE::FindNextFileA(handle, &data));
    }

    // Each subfolder is visited after this folder's handle is closed, so only one enumeration per
    // level of the tree is open at a time.
    for (int32_t i = 0; i < subfolders.GetNumElements(); ++i)
        AddFilenames(into, absoluteDirectory + subfolders[i], relativeDirectory + subfolders[i], pattern,
                     options);
}

KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo>
KV_GetFilenameIterator(const KV_String &directory, const KV_RegularExpression &pattern, uint32_t options) {
    KV_TRACE(
        "KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> KV_GetFilenameIterator(const KV_String &, const "
        "KV_RegularExpression &, uint32)");
    KV_TRACE_NAMED_VARIABLE("Directory", directory);
    KV_TRACE_NAMED_VARIABLE("Options", options);
    auto *listing = new KV_FilenameIterator_WorkStruct::FileInfoIter;
    KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> result(listing);
    KV_FilenameIterator_WorkStruct::AddFilenames(listing, directory, KV_String(), pattern, options);
    return result;
}

KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo>
KV_GetFilenameIterator(KV_String directory, KV_String nameSimpleRegularExpression, uint32_t options) {
    KV_TRACE("KV_ReadOnlyIterator<KV_FilenameIterator_FileInfo> KV_GetFilenameIterator(KV_String, KV_String, "
             "uint32)");
    KV_TRACE_NAMED_VARIABLE("Directory", directory);
    KV_TRACE_NAMED_VARIABLE("NameSimpleRegularExpression", nameSimpleRegularExpression);
    KV_TRACE_NAMED_VARIABLE("Options", options);
    // A folder part of the pattern belongs to the folder.
    int32_t lastSeparator = -1;
    for (int32_t i = 0; i < nameSimpleRegularExpression.GetLength(); ++i) {
        const char c = nameSimpleRegularExpression.GetCharPtr()[i];
        if (c == '/' || c == '\\')
            lastSeparator = i;
    }
    if (lastSeparator >= 0) {
        InsureTrailingSeparator(directory);
        directory += nameSimpleRegularExpression.Left(lastSeparator + 1);
        nameSimpleRegularExpression = nameSimpleRegularExpression.Remainder(lastSeparator + 1);
    }
    const KV_RegularExpression pattern =
        KV_MakeSimpleRegularExpression(nameSimpleRegularExpression, KV_RegularExpression_IgnoreCase);
    return KV_GetFilenameIterator(directory, pattern, options);
}
