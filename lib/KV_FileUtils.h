#pragma once
// KV_FileUtils gathers the framework's operations on files and folders as static functions:
// existence tests, deleting files and whole trees, creating folder chains, copying and moving, the
// current, home, desktop and temporary folders, unique and temporary file names, searching a file
// along lists of folders, file sizes and the legal characters of file names. A failed system call
// arrives as the wrapper's KV_Exception with a sentence naming the file appended. Folder names
// handed out end with the separator '/'.

#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>

class KV_FileUtils {
public:
    KV_FileUtils() = delete;

    enum ActionIfErrorType : int32_t { ActionIfError_Throw = 0, ActionIfError_Ignore = 1 };
    enum ActionIfDestExistsType : int32_t { ActionIfDestExists_Fail = 0, ActionIfDestExists_Overwrite = 1 };
    // Local converts file times to and from local time; UCT takes them as they are.
    enum TimeZoneType : int32_t { TimeZone_Local = 0, TimeZone_UCT = 1 };

    // A file (not a folder) of the name exists; wildcards match as the system matches them.
    static bool FileExists(const KV_FileName &name);
    // The folder exists; the current directory is the same afterwards.
    static bool DirectoryExists(const KV_String &directory);
    static bool CanBeOpenedForReading(const KV_FileName &name);
    static int64_t GetFileSize(const KV_FileName &name);

    static void Delete(const KV_FileName &name, ActionIfErrorType action);
    static void SafeDelete(const KV_FileName &name);
    // A folder is deleted with its whole tree, a file as a file.
    static void SafeDelete(const KV_String &name);
    static void SafeDelete(const char *name) { SafeDelete(KV_String(name)); }
    static void DeleteTree(const KV_String &directory, ActionIfErrorType action);
    static void RemoveDirectoryA(const KV_String &directory, ActionIfErrorType action);
    static void SafeRemoveDirectory(const KV_String &directory);

    static void CreateDirectoryA(const KV_String &directory, ActionIfErrorType action);
    // Creates every missing folder of the chain, the drive and a network server part excepted.
    static void CreateDirectoryChain(const KV_String &directory, ActionIfErrorType action);
    static void SafeCreateDirectory(const KV_String &directory);

    static void Copy(const KV_FileName &source, const KV_FileName &destination,
                     ActionIfDestExistsType action);
    static void SafeCopy(const KV_FileName &source, const KV_FileName &destination);
    // Copies every file of the tree; folders without files are not made.
    static void SafeCopyDirectory(const KV_String &source, const KV_String &destination);
    static void Move(const KV_FileName &source, const KV_FileName &destination);
    static void SafeMove(const KV_FileName &source, const KV_FileName &destination);

    static KV_String GetCurrentDirectoryA();
    static void SetCurrentDirectoryA(const KV_String &directory);
    // The running program's own folder.
    static KV_String GetHomeDirectory();
    static KV_String GetDesktopDirectory();
    // The user's documents folder, with a trailing separator; empty when the system names none.
    static KV_String GetDocumentsDirectory();
    static KV_String GetTemporaryDirectory();

    // A new, empty file of the name prefix, hexadecimal digits and extension in the folder,
    // created exclusively so that no other process can own or redirect it.
    static KV_FileName GetTemporaryFileName(const KV_String &basePrefix, const KV_String &extension,
                                            const KV_String &directory);
    // The name, or the first of base~2, base~3 ... for which no file exists.
    static KV_FileName InsureFilenameIsUnique(const KV_FileName &name);
    static KV_FileName GetShortFileName(const KV_FileName &name);

    // The format string with the symbols FILENAME, PATHNAME, ABSOLUTEPATHNAME, ABSOLUTEPATH, PATH,
    // BASE, EXTENSION, SHORTESTPATH and SHORTESTPATHNAME (in braces) replaced by those parts.
    static KV_String Format(const KV_FileName &name, const KV_String &formatString);

    static KV_PointInTime ConvertFromFileTime(uint32_t low, uint32_t high, TimeZoneType timeZone);
    static void ConvertToFileTime(const KV_PointInTime &time, uint32_t &low, uint32_t &high,
                                  TimeZoneType timeZone);
    static KV_PointInTime GetFileCreationTime(const KV_FileName &name, TimeZoneType timeZone);
    static KV_PointInTime GetFileLastAccessTime(const KV_FileName &name, TimeZoneType timeZone);
    static KV_PointInTime GetFileLastWriteTime(const KV_FileName &name, TimeZoneType timeZone);
    // A null last-write or creation time takes the last-access time.
    static void SetFileTimes(const KV_FileName &name, const KV_PointInTime &lastAccessTime,
                             KV_PointInTime lastWriteTime, KV_PointInTime creationTime,
                             TimeZoneType timeZone);
    // Sets the last-write time to now.
    static void Touch(const KV_FileName &name);

    // A printable character of the code page (a letter, digit, blank, punctuation, or any assigned
    // character beyond ASCII) other than " * / : < > ? \ and |.
    static bool IsLegalFileNameChar(char c);
    static bool IsLegalPathNameChar(char c);
    static KV_String GetLegalFileNameCharDescription();
    static bool ContainsNonfileChars(const KV_String &text);
    static KV_String StripNonfileChars(const KV_String &text);

    // Options bit 1: a file found in two of the folders is an error.
    static bool SearchForAbsolutePath(const KV_FileName &possiblyPartialName,
                                      KV_ReadOnlyIterator<KV_String> folders, KV_FileName &result,
                                      uint32_t options);
    static bool SearchForAbsolutePath(const KV_FileName &possiblyPartialName, const KV_String &pathsToSearch,
                                      KV_FileName &result, char separator, uint32_t options);
    static void SetStandardSearchDirectories(const KV_String &directories, char separator);
    static KV_FileName StandardSearchForAbsolutePath(const KV_FileName &name, const KV_String &firstPaths,
                                                     const KV_String &lastPaths, char separator);
};
