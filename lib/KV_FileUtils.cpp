#include "KV_FileUtils.h"

#include "KVLOW_Char.h"
#include "KVLOW_SHLOBJ.h"
#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_RandomGenerator.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_StringSymbolReplacer.h"

#include <w32_cp1252.h>
#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_FileUtils";

KV_String StandardSearchDirectories;
char StandardSearchDirectoriesSeparator = ';';

bool IsSlash(char c) {
    return c == '/' || c == '\\';
}

// A letter of a folder's or a file's name in a path: a legal one, or a Linux name's double quote
// or backslash as the programs hold it (W32SI_NameLetters), which a name the system gave holds.
bool IsNameLetter(char c) {
    return KV_FileUtils::IsLegalFileNameChar(c) || W32SI_NameLetterOfByte(static_cast<unsigned char>(c)) != 0;
}

KV_String RemoveQuotes(const KV_String &text) {
    return KV_StringSubs::StripQuotes(text, '"', '"');
}

KV_String WithTrailingSeparator(KV_String folder) {
    if (!folder.IsEmpty() && !IsSlash(folder.GetLastChar()))
        folder += '/';
    return folder;
}

// A folder loses its final separator, but a drive root or a lone separator keeps it.
KV_String RemoveTrailingDirectorySlash(const KV_String &text) {
    const int32_t n = text.GetLength();
    if (n >= 2 && IsSlash(text[n - 1]) && IsNameLetter(text[n - 2]))
        return text.Left(n - 1);
    return text;
}

template <class F> void AppendingContext(const KV_String &context, F &&f) {
    try {
        f();
    } catch (KV_Exception &e) {
        e.AppendToDescription(context);
        throw;
    }
}

// Runs f on an open handle and closes the handle afterwards, also when f raises.
template <class F> void UsingHandle(HANDLE h, F &&f) {
    try {
        f();
    } catch (...) {
        ::CloseHandle(h);
        throw;
    }
    ::CloseHandle(h);
}

// Calls f with each entry of the folder but "." and "..", and whether it is a folder.
template <class F> void ForEachEntry(const KV_String &folder, F &&f) {
    WIN32_FIND_DATAA data;
    const KV_String pattern = WithTrailingSeparator(folder) + "*";
    HANDLE h = KVLOW_WINBASE::FindFirstFileA(pattern.GetCharPtr(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return;
    try {
        do {
            const KV_String name(data.cFileName);
            if (name == "." || name == "..")
                continue;
            f(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        } while (KVLOW_WINBASE::FindNextFileA(h, &data));
    } catch (...) {
        ::FindClose(h);
        throw;
    }
    ::FindClose(h);
}

void CopyTree(const KV_String &sourceFolder, const KV_String &destinationFolder) {
    ForEachEntry(sourceFolder, [&](const KV_String &name, bool isFolder) {
        const KV_String source = WithTrailingSeparator(sourceFolder) + name;
        const KV_String destination = WithTrailingSeparator(destinationFolder) + name;
        if (isFolder)
            CopyTree(source, destination);
        else
            KV_FileUtils::SafeCopy(source, destination);
    });
}

bool TestFolder(const KV_FileName &name, const KV_String &folder, KV_FileName &found) {
    if (folder.IsEmpty())
        return false;
    const KV_FileName candidate(WithTrailingSeparator(folder) + name.GetPathName());
    if (!KV_FileUtils::FileExists(candidate))
        return false;
    found = candidate;
    return true;
}

} // namespace

bool KV_FileUtils::FileExists(const KV_FileName &name) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(name);
    const KV_String path = RemoveQuotes(name.GetPathName());
    if (path.IsEmpty())
        return false;
    WIN32_FIND_DATAA data;
    HANDLE h = KVLOW_WINBASE::FindFirstFileA(path.GetCharPtr(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    AppendingContext("This error occurred in KV_FileUtils::FileExists while calling KVLOW_WINBASE::FindClose",
                     [&] { KVLOW_WINBASE::FindClose(h); });
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool KV_FileUtils::DirectoryExists(const KV_String &directory) {
    KV_TRACE_FUNCTION();
    const KV_String folder = RemoveTrailingDirectorySlash(RemoveQuotes(directory));
    if (folder.IsEmpty())
        return false;
    // Asking for the attributes answers the same question as a change of directory, without
    // touching the process's current directory.
    const DWORD attributes = ::GetFileAttributesA(folder.GetCharPtr());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool KV_FileUtils::CanBeOpenedForReading(const KV_FileName &name) {
    try {
        KV_CreateFileStreamSource(name.GetPathName(), 2);
        return true;
    } catch (...) {
        return false;
    }
}

int64_t KV_FileUtils::GetFileSize(const KV_FileName &name) {
    KV_TRACE_FUNCTION();
    const KV_String path = RemoveQuotes(name.GetPathName());
    int64_t size = 0;
    AppendingContext(
        KV_Format("This error occurred while attempting to determine the size of file \"{$1}\".", path), [&] {
            HANDLE h = KVLOW_WINBASE::CreateFileA(path.GetCharPtr(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
            LARGE_INTEGER li;
            UsingHandle(h, [&] { KVLOW_WINBASE::GetFileSizeEx(h, &li); });
            size = li.QuadPart;
        });
    return size;
}

void KV_FileUtils::Delete(const KV_FileName &name, ActionIfErrorType action) {
    KV_TRACE_FUNCTION();
    if (action == ActionIfError_Ignore && !FileExists(name))
        return;
    try {
        KVLOW_WINBASE::DeleteFileA(name.GetPathName().GetCharPtr());
    } catch (KV_Exception &e) {
        if (action == ActionIfError_Ignore)
            return;
        e.AppendToDescription(KV_Format("This error occurred while attempting to delete the file \"{$1}\".",
                                        name.GetPathName()));
        throw;
    }
}

void KV_FileUtils::SafeDelete(const KV_FileName &name) {
    Delete(name, ActionIfError_Ignore);
}

void KV_FileUtils::SafeDelete(const KV_String &name) {
    if (DirectoryExists(name))
        DeleteTree(name, ActionIfError_Ignore);
    else
        Delete(KV_FileName(name), ActionIfError_Ignore);
}

void KV_FileUtils::DeleteTree(const KV_String &directory, ActionIfErrorType action) {
    KV_TRACE_FUNCTION();
    KV_AssertText(action == ActionIfError_Throw || action == ActionIfError_Ignore, "false", SourceFile);
    if (!DirectoryExists(directory)) {
        if (action == ActionIfError_Throw)
            throw KV_Exception("Directory does not exist",
                               KV_String("Cannot delete nonexistent directory \"") + directory + "\"");
        return;
    }
    ForEachEntry(directory, [&](const KV_String &name, bool isFolder) {
        const KV_String path = WithTrailingSeparator(directory) + name;
        if (isFolder)
            DeleteTree(path, ActionIfError_Ignore);
        else
            Delete(KV_FileName(path), ActionIfError_Ignore);
    });
    const KV_String folder = RemoveTrailingDirectorySlash(directory);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (KVLOW_WINBASE::RemoveDirectory_DoNotThrowException(folder.GetCharPtr()))
            return;
        if (attempt < 9)
            KVLOW_WINBASE::Sleep(100);
    }
    RemoveDirectoryA(directory, ActionIfError_Ignore);
}

void KV_FileUtils::RemoveDirectoryA(const KV_String &directory, ActionIfErrorType action) {
    if (action == ActionIfError_Ignore && !DirectoryExists(directory))
        return;
    AppendingContext(
        KV_Format("This error occurred while attempting to remove the directory \"{$1}\".", directory),
        [&] { KVLOW_WINBASE::RemoveDirectoryA(RemoveTrailingDirectorySlash(directory).GetCharPtr()); });
}

void KV_FileUtils::SafeRemoveDirectory(const KV_String &directory) {
    DeleteTree(directory, ActionIfError_Ignore);
}

void KV_FileUtils::CreateDirectoryA(const KV_String &directory, ActionIfErrorType action) {
    if (action == ActionIfError_Ignore && DirectoryExists(directory))
        return;
    const KV_String folder = RemoveTrailingDirectorySlash(directory);
    // Another program (a second copy of this one, or one it started) may make the folder between
    // the check and the creation: the folder is then there, as asked, and nothing is reported.
    if (action == ActionIfError_Ignore &&
        (KVLOW_WINBASE::CreateDirectory_DoNotThrowException(folder.GetCharPtr()) ||
         DirectoryExists(directory)))
        return;
    AppendingContext(
        KV_Format("This error occurred while attempting to create the directory \"{$1}\".", directory),
        [&] { KVLOW_WINBASE::CreateDirectoryA(folder.GetCharPtr(), nullptr); });
}

void KV_FileUtils::CreateDirectoryChain(const KV_String &directory, ActionIfErrorType action) {
    KV_TRACE_FUNCTION();
    const int32_t n = directory.GetLength();
    if (n == 0)
        return;
    if (action == ActionIfError_Ignore && DirectoryExists(directory))
        return;
    int32_t previousSeparator = -1;
    for (int32_t p = 1; p < n - 1; ++p) {
        if (!IsSlash(directory[p]))
            continue;
        const bool afterDoubledSeparator = previousSeparator > 0 && IsSlash(directory[previousSeparator - 1]);
        if (IsNameLetter(directory[p - 1]) && IsNameLetter(directory[p + 1]) && !afterDoubledSeparator)
            CreateDirectoryA(directory.Left(p), ActionIfError_Ignore);
        previousSeparator = p;
    }
    CreateDirectoryA(directory, ActionIfError_Ignore);
}

void KV_FileUtils::SafeCreateDirectory(const KV_String &directory) {
    CreateDirectoryChain(directory, ActionIfError_Ignore);
}

void KV_FileUtils::Copy(const KV_FileName &source, const KV_FileName &destination,
                        ActionIfDestExistsType action) {
    KV_TRACE_FUNCTION();
    const KV_String from = source.GetAbsolutePathName();
    const KV_String to = destination.GetAbsolutePathName();
    AppendingContext(
        KV_Format("This error occurred while attempting to copy the file \"{$1}\" to \"{$2}\".", from, to),
        [&] {
            KVLOW_WINBASE::CopyFileA(from.GetCharPtr(), to.GetCharPtr(),
                                     action != ActionIfDestExists_Overwrite);
        });
}

void KV_FileUtils::SafeCopy(const KV_FileName &source, const KV_FileName &destination) {
    if (destination.HasPath())
        SafeCreateDirectory(destination.GetPath());
    Copy(source, destination, ActionIfDestExists_Overwrite);
}

void KV_FileUtils::SafeCopyDirectory(const KV_String &source, const KV_String &destination) {
    KV_TRACE_FUNCTION();
    CopyTree(source, WithTrailingSeparator(destination));
}

void KV_FileUtils::Move(const KV_FileName &source, const KV_FileName &destination) {
    KV_TRACE_FUNCTION();
    const KV_String from = source.GetAbsolutePathName();
    const KV_String to = destination.GetAbsolutePathName();
    AppendingContext(
        KV_Format("This error occurred while attempting to move the file \"{$1}\" to \"{$2}\".", from, to),
        [&] { KVLOW_WINBASE::MoveFileA(from.GetCharPtr(), to.GetCharPtr()); });
}

void KV_FileUtils::SafeMove(const KV_FileName &source, const KV_FileName &destination) {
    if (FileExists(destination))
        SafeDelete(destination);
    Move(source, destination);
}

namespace {

// A folder name from a call that fills a buffer and answers the length it needs when the buffer
// is too small.
template <class F> KV_String GetFolderFromSystem(F &&call) {
    char buffer[4096];
    DWORD n = call(static_cast<DWORD>(sizeof buffer), buffer);
    KV_String folder;
    if (n >= sizeof buffer) {
        KV_String large;
        char *chars = large.GetBufferWithNoShrinkage(static_cast<int32_t>(n) + 1);
        n = call(n + 1, chars);
        folder = KV_String(chars, static_cast<int32_t>(n));
    } else {
        folder = KV_String(buffer, static_cast<int32_t>(n));
    }
    return WithTrailingSeparator(folder);
}

} // namespace

KV_String KV_FileUtils::GetCurrentDirectoryA() {
    return GetFolderFromSystem(
        [](DWORD size, char *buffer) { return KVLOW_WINBASE::GetCurrentDirectoryA(size, buffer); });
}

void KV_FileUtils::SetCurrentDirectoryA(const KV_String &directory) {
    KVLOW_WINBASE::SetCurrentDirectoryA(RemoveTrailingDirectorySlash(directory).GetCharPtr());
}

KV_String KV_FileUtils::GetHomeDirectory() {
    return KV_GetContainingExecutableFileName().GetAbsolutePath();
}

KV_String KV_FileUtils::GetDesktopDirectory() {
    char folder[MAX_PATH + 1] = {};
    KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder);
    return WithTrailingSeparator(folder);
}

KV_String KV_FileUtils::GetDocumentsDirectory() {
    char folder[MAX_PATH + 1] = {};
    if (KVLOW_SHLOBJ::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr,
                                       SHGFP_TYPE_CURRENT, folder) != S_OK)
        return KV_String();
    return WithTrailingSeparator(folder);
}

KV_String KV_FileUtils::GetTemporaryDirectory() {
    return GetFolderFromSystem(
        [](DWORD size, char *buffer) { return KVLOW_WINBASE::GetTempPathA(size, buffer); });
}

KV_FileName KV_FileUtils::GetTemporaryFileName(const KV_String &basePrefix, const KV_String &extension,
                                               const KV_String &directory) {
    KV_TRACE_FUNCTION();
    // Two processes may well start from the same seed; the exclusive create below settles who
    // gets a name.
    static KV_QuickUniformDistributionRandomGenerator Generator = [] {
        KV_QuickUniformDistributionRandomGenerator generator(1);
        generator.Randomize();
        return generator;
    }();
    // Every one of the 2^32 seeds names a different file, so a free name is found long before the
    // attempts run out unless the folder cannot take files at all.
    for (int32_t attempt = 0; attempt < 100000; ++attempt) {
        KV_StringStream text(0);
        static_cast<KV_TextStreamFormatter &>(text)
            << basePrefix << KV_TextFormatterAttributeType_Base(16) << Generator.AdvanceAndGetSeed();
        if (!extension.IsEmpty()) {
            if (extension.GetFirstChar() != '.')
                text += '.';
            text += extension;
        }
        KV_FileName name{KV_String(text)};
        name.SetPath(directory);
        // The name is taken by creating the file exclusively: an existing file or link of that name is
        // never opened, so no other process can slip its own file in.
        HANDLE h = ::CreateFileA(name.GetPathName().GetCharPtr(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return name;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    throw KV_Exception("Could not create temporary file",
                       KV_Format("No temporary file could be created in the folder \"{$1}\".", directory));
}

KV_FileName KV_FileUtils::InsureFilenameIsUnique(const KV_FileName &name) {
    if (!FileExists(name))
        return name;
    for (int32_t counter = 2;; ++counter) {
        KV_FileName candidate = name;
        candidate.SetBase(KV_Format("{$1}~{$2}", name.GetBase(), counter));
        if (!FileExists(candidate))
            return candidate;
    }
}

KV_FileName KV_FileUtils::GetShortFileName(const KV_FileName &name) {
    char buffer[4096];
    const DWORD n = KVLOW_WINBASE::GetShortPathNameA(name.GetPathName().GetCharPtr(), buffer, sizeof buffer);
    return KV_FileName(KV_String(buffer, static_cast<int32_t>(n < sizeof buffer ? n : 0)));
}

bool KV_FileUtils::IsLegalFileNameChar(char c) {
    // The letters and signs of the code page beyond ASCII (e, s, o with their marks, the euro sign)
    // are file-name letters like any other: a name is converted to the system's spelling wherever
    // it reaches the system. The five bytes the code page leaves unassigned stand for controls,
    // or (two of them) for a Linux name's double quote and backslash, which a name typed here may
    // not hold.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 128)
        return W32SI_Cp1252ToUnicode(byte) >= 0xA0;
    if (!KVLOW_Char::HasClass(c, KVLOW_Char::CharClass_UpperCaseLetter |
                                     KVLOW_Char::CharClass_LowerCaseLetter | KVLOW_Char::CharClass_Digit |
                                     KVLOW_Char::CharClass_Space | KVLOW_Char::CharClass_Punctuation |
                                     KVLOW_Char::CharClass_Underscore | KVLOW_Char::CharClass_MinusSign |
                                     KVLOW_Char::CharClass_DecimalPoint))
        return false;
    switch (c) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return false;
    default:
        return true;
    }
}

bool KV_FileUtils::IsLegalPathNameChar(char c) {
    return c == '/' || c == '\\' || c == ':' || IsLegalFileNameChar(c);
}

KV_String KV_FileUtils::GetLegalFileNameCharDescription() {
    return "must be printable, and must not be one of the following characters: '/', '\\', ':', '|', '*', "
           "'?', "
           "'\"', '>', or '<'";
}

bool KV_FileUtils::ContainsNonfileChars(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (!IsLegalFileNameChar(text[i]))
            return true;
    return false;
}

KV_String KV_FileUtils::StripNonfileChars(const KV_String &text) {
    KV_String result(text.GetLength());
    for (int32_t i = 0; i < text.GetLength(); ++i)
        if (IsLegalFileNameChar(text[i]))
            result += text[i];
    return result;
}

bool KV_FileUtils::SearchForAbsolutePath(const KV_FileName &possiblyPartialName,
                                         KV_ReadOnlyIterator<KV_String> folders, KV_FileName &result,
                                         uint32_t options) {
    KV_TRACE_FUNCTION();
    result = possiblyPartialName;
    if (possiblyPartialName.IsPathAbsolute())
        return true;
    KV_String firstFolder;
    bool found = false;
    for (; folders.IsValid(); folders.Increment()) {
        const KV_String &folder = folders.Value();
        KV_FileName candidate;
        if (!TestFolder(possiblyPartialName, folder, candidate))
            continue;
        if (!found) {
            found = true;
            firstFolder = folder;
            result = candidate;
            if ((options & 1) == 0)
                return true;
            continue;
        }
        throw KV_Exception("File found in more than one directory",
                           KV_Format("The file \"{$1}\"\n was found in two directories:\n{$2}\n{$3}",
                                     possiblyPartialName.GetPathName(), firstFolder, folder));
    }
    return found;
}

bool KV_FileUtils::SearchForAbsolutePath(const KV_FileName &possiblyPartialName,
                                         const KV_String &pathsToSearch, KV_FileName &result, char separator,
                                         uint32_t options) {
    return SearchForAbsolutePath(possiblyPartialName, KV_GetStringLineIterator(pathsToSearch, separator, 0),
                                 result, options);
}

void KV_FileUtils::SetStandardSearchDirectories(const KV_String &directories, char separator) {
    StandardSearchDirectories = directories;
    StandardSearchDirectoriesSeparator = separator;
}

KV_FileName KV_FileUtils::StandardSearchForAbsolutePath(const KV_FileName &name, const KV_String &firstPaths,
                                                        const KV_String &lastPaths, char separator) {
    KV_TRACE_FUNCTION();
    if (name.IsPathAbsolute())
        return name;
    KV_FileName result;
    if (!firstPaths.IsEmpty() && SearchForAbsolutePath(name, firstPaths, result, separator, 0))
        return result;
    const KV_FileName inCurrent(name.GetAbsolutePathName());
    if (FileExists(inCurrent))
        return inCurrent;
    const KV_FileName inHome(GetHomeDirectory() + name.GetPathName());
    if (FileExists(inHome))
        return inHome;
    if (!StandardSearchDirectories.IsEmpty() &&
        SearchForAbsolutePath(name, StandardSearchDirectories, result, StandardSearchDirectoriesSeparator, 0))
        return result;
    if (!lastPaths.IsEmpty() && SearchForAbsolutePath(name, lastPaths, result, separator, 0))
        return result;
    return name;
}

namespace {

class FileNameFormatSymbolReplacer : public KV_AbstractStringSymbolReplacer {
public:
    explicit FileNameFormatSymbolReplacer(const KV_FileName *name) : Name(name) {}
    bool ProcessSymbol(KV_String &symbol, const KV_String &) override {
        if (symbol == "FILENAME")
            symbol = Name->GetFileName();
        else if (symbol == "PATHNAME")
            symbol = Name->GetPathName();
        else if (symbol == "ABSOLUTEPATHNAME")
            symbol = Name->GetAbsolutePathName();
        else if (symbol == "ABSOLUTEPATH")
            symbol = Name->GetAbsolutePath();
        else if (symbol == "PATH")
            symbol = Name->GetPath();
        else if (symbol == "BASE")
            symbol = Name->GetBase();
        else if (symbol == "EXTENSION")
            symbol = Name->GetExtension();
        else if (symbol == "SHORTESTPATH")
            symbol = Name->GetShortestPath();
        else if (symbol == "SHORTESTPATHNAME")
            symbol = Name->GetShortestPathName();
        else
            return false;
        return true;
    }

private:
    const KV_FileName *Name;
};

enum FileTimeKind { CreationTime, LastAccessTime, LastWriteTime };

KV_PointInTime GetFileTime(const KV_FileName &name, KV_FileUtils::TimeZoneType timeZone, FileTimeKind kind) {
    const KV_String path = RemoveQuotes(name.GetPathName());
    HANDLE h = KVLOW_WINBASE::CreateFile_DoNotThrowException(path.GetCharPtr(), GENERIC_READ, FILE_SHARE_READ,
                                                             nullptr, OPEN_EXISTING,
                                                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw KV_Exception("Error getting file access time", "The file " + path + " could not be accessed.");
    FILETIME times[3];
    UsingHandle(h, [&] {
        KVLOW_WINBASE::GetFileTime(h, &times[CreationTime], &times[LastAccessTime], &times[LastWriteTime]);
    });
    return KV_FileUtils::ConvertFromFileTime(times[kind].dwLowDateTime, times[kind].dwHighDateTime, timeZone);
}

// Opens the file for writing its times, or raises the titled error naming it.
HANDLE OpenForTimes(const KV_String &path, DWORD share, DWORD flags, const char *title) {
    HANDLE h = KVLOW_WINBASE::CreateFile_DoNotThrowException(path.GetCharPtr(), GENERIC_WRITE, share, nullptr,
                                                             OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw KV_Exception(title, "The file " + path + " could not be opened.");
    return h;
}

} // namespace

KV_String KV_FileUtils::Format(const KV_FileName &name, const KV_String &formatString) {
    FileNameFormatSymbolReplacer replacer(&name);
    return replacer.Process(formatString);
}

KV_String KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(const KV_FileName &value,
                                                                  const KV_String &format) {
    return KV_FileUtils::Format(value, format.IsEmpty() ? KV_String("{FileName}") : format);
}

KV_PointInTime KV_FileUtils::ConvertFromFileTime(uint32_t low, uint32_t high, TimeZoneType timeZone) {
    FILETIME fileTime{low, high};
    if (timeZone == TimeZone_Local) {
        FILETIME local;
        KVLOW_WINBASE::FileTimeToLocalFileTime(&fileTime, &local);
        fileTime = local;
    } else if (timeZone != TimeZone_UCT) {
        KV_AssertFailed("false", SourceFile);
    }
    SYSTEMTIME st;
    KVLOW_WINBASE::FileTimeToSystemTime(&fileTime, &st);
    return KV_PointInTime(KV_Date(st.wDay, st.wMonth, st.wYear),
                          KV_Time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds));
}

void KV_FileUtils::ConvertToFileTime(const KV_PointInTime &time, uint32_t &low, uint32_t &high,
                                     TimeZoneType timeZone) {
    const KV_Date::DMYType dmy = time.GetDate().Get();
    const KV_Time::HMSType hms = time.GetTime().Get();
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(dmy.Year);
    st.wMonth = static_cast<WORD>(dmy.Month);
    st.wDay = static_cast<WORD>(dmy.Day);
    st.wHour = static_cast<WORD>(hms.Hours);
    st.wMinute = static_cast<WORD>(hms.Minutes);
    st.wSecond = static_cast<WORD>(hms.Seconds);
    st.wMilliseconds = static_cast<WORD>(hms.Milliseconds);
    FILETIME fileTime;
    KVLOW_WINBASE::SystemTimeToFileTime(&st, &fileTime);
    if (timeZone == TimeZone_Local) {
        FILETIME universal;
        KVLOW_WINBASE::LocalFileTimeToFileTime(&fileTime, &universal);
        fileTime = universal;
    } else {
        KV_AssertText(timeZone == TimeZone_UCT, "TimeZone == KV_FileUtils::TimeZone_UCT", SourceFile);
    }
    low = fileTime.dwLowDateTime;
    high = fileTime.dwHighDateTime;
}

KV_PointInTime KV_FileUtils::GetFileCreationTime(const KV_FileName &name, TimeZoneType timeZone) {
    return GetFileTime(name, timeZone, CreationTime);
}
KV_PointInTime KV_FileUtils::GetFileLastAccessTime(const KV_FileName &name, TimeZoneType timeZone) {
    return GetFileTime(name, timeZone, LastAccessTime);
}
KV_PointInTime KV_FileUtils::GetFileLastWriteTime(const KV_FileName &name, TimeZoneType timeZone) {
    return GetFileTime(name, timeZone, LastWriteTime);
}

void KV_FileUtils::SetFileTimes(const KV_FileName &name, const KV_PointInTime &lastAccessTime,
                                KV_PointInTime lastWriteTime, KV_PointInTime creationTime,
                                TimeZoneType timeZone) {
    if (lastWriteTime == KV_PointInTime())
        lastWriteTime = lastAccessTime;
    if (creationTime == KV_PointInTime())
        creationTime = lastAccessTime;
    const KV_String path = RemoveQuotes(name.GetPathName());
    HANDLE h = OpenForTimes(path, FILE_SHARE_READ | FILE_SHARE_WRITE, 0, "Error setting file times.");
    UsingHandle(h, [&] {
        FILETIME times[3];
        ConvertToFileTime(creationTime, times[0].dwLowDateTime, times[0].dwHighDateTime, timeZone);
        ConvertToFileTime(lastAccessTime, times[1].dwLowDateTime, times[1].dwHighDateTime, timeZone);
        ConvertToFileTime(lastWriteTime, times[2].dwLowDateTime, times[2].dwHighDateTime, timeZone);
        KVLOW_WINBASE::SetFileTime(h, &times[0], &times[1], &times[2]);
    });
}

void KV_FileUtils::Touch(const KV_FileName &name) {
    const KV_String path = RemoveQuotes(name.GetPathName());
    HANDLE h = OpenForTimes(path, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN, "Error touching file.");
    UsingHandle(h, [&] {
        FILETIME now;
        KVLOW_WINBASE::GetSystemTimeAsFileTime(&now);
        KVLOW_WINBASE::SetFileTime(h, nullptr, nullptr, &now);
    });
}
