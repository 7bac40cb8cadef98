// Path handling: separators, case-insensitive resolution of existing entries, full path names,
// the current, temporary and program folders, temporary file names, searching along folder lists
// and the wildcard matching of folder listings.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "w32k_internal.h"
#include "w32si_codepage.h"

namespace w32k {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

std::string NormalizeSeparators(const char *path) {
    std::string s = path ? path : "";
    for (size_t i = s.find('\\'); i != std::string::npos; i = s.find('\\', i + 1))
        s[i] = '/';
    return s;
}

std::string ParentOf(const std::string &path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

std::string BaseNameOf(const std::string &path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

DWORD CopyOut(const std::string &text, LPSTR buffer, DWORD bufferLength) {
    if (text.size() + 1 > bufferLength || !buffer)
        return DWORD(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}

FILETIME TimespecToFileTime(const struct timespec &ts) {
    int64_t ticks = int64_t(ts.tv_sec) * 10000000 + ts.tv_nsec / 100 + kFileTimeUnixEpoch;
    return TicksToFileTime(ticks < 0 ? 0 : uint64_t(ticks));
}

struct timespec FileTimeToTimespec(const FILETIME &ft) {
    int64_t ticks = int64_t(FileTimeToTicks(ft)) - kFileTimeUnixEpoch;
    int64_t sec = ticks / 10000000;
    int64_t rem = ticks % 10000000;
    if (rem < 0) {
        rem += 10000000;
        --sec;
    }
    struct timespec ts;
    ts.tv_sec = time_t(sec);
    ts.tv_nsec = long(rem * 100);
    return ts;
}

// Attributes that the file system cannot express are kept in an extended attribute; where the
// file system has none, files simply report the archive attribute.
static const char kAttributesXattr[] = "user.w32si.attributes";
static constexpr DWORD kStoredAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                           FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY |
                                           FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;

DWORD AttributesOf(const std::string &path, const struct stat &st) {
    DWORD attributes = 0;
    bool directory = S_ISDIR(st.st_mode);
    if (directory)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    std::string base = BaseNameOf(path);
    if (base.size() > 1 && base[0] == '.' && base != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    uint32_t stored = 0;
    ssize_t n = getxattr(path.c_str(), kAttributesXattr, &stored, sizeof stored);
    if (n == ssize_t(sizeof stored))
        attributes |= stored & kStoredAttributes;
    else if (!directory)
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

void StoreAttributes(const std::string &path, DWORD attributes) {
    uint32_t stored = attributes & kStoredAttributes;
    struct stat st;
    bool directory = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (stored == (directory ? 0u : FILE_ATTRIBUTE_ARCHIVE))
        removexattr(path.c_str(), kAttributesXattr);
    else
        setxattr(path.c_str(), kAttributesXattr, &stored, sizeof stored, 0); // best effort
}

FILETIME CreationTimeOf(int dirfd, const char *path, int flags, const struct stat &st) {
    struct statx sx;
    if (statx(dirfd, path, flags, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        struct timespec ts;
        ts.tv_sec = sx.stx_btime.tv_sec;
        ts.tv_nsec = sx.stx_btime.tv_nsec;
        return TimespecToFileTime(ts);
    }
    return TimespecToFileTime(st.st_mtim);
}

bool CurrentDirectory(std::string *out) {
    std::vector<char> cwd(4096);
    while (!getcwd(cwd.data(), cwd.size())) {
        if (errno != ERANGE) {
            W32SI_SetLastErrorFromErrno(errno);
            return false;
        }
        cwd.resize(cwd.size() * 2);
    }
    *out = cwd.data();
    return true;
}

std::vector<std::string> SplitList(const std::string &list, char separator) {
    std::vector<std::string> items;
    for (size_t i = 0; i <= list.size();) {
        size_t j = list.find(separator, i);
        if (j == std::string::npos)
            j = list.size();
        if (j > i)
            items.push_back(list.substr(i, j - i));
        i = j + 1;
    }
    return items;
}

namespace {
// The running executable's full name, read once on first use unless a test set it before.
std::string &ProgramPathStorage() {
    static std::string path = [] {
        std::vector<char> buf(4096);
        for (;;) {
            ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
            if (n < 0)
                return std::string();
            if (size_t(n) < buf.size())
                return std::string(buf.data(), size_t(n));
            buf.resize(buf.size() * 2);
        }
    }();
    return path;
}
} // namespace

std::string ProgramPath() {
    return ProgramPathStorage();
}

} // namespace w32k

using namespace w32k;

void W32SI_SetProgramPath(const char *path) {
    ProgramPathStorage() = path;
}

std::string w32k::SystemPath(const char *path) {
    // The separators are the program's: a backslash a name holds as a letter is one again after.
    return ResolveSystemPath(W32SI_CodePageToUtf8(NormalizeSeparators(path)));
}

bool w32k::ToProgramPath(const std::string &systemPath, std::string *out) {
    if (W32SI_SystemNameToCodePage(systemPath, out))
        return true;
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
}

bool w32k::ToProgramText(const std::string &systemText, std::string *out) {
    if (W32SI_Utf8ToCodePage(systemText, out))
        return true;
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
}

std::string W32SI_SystemPath(const char *path) {
    return SystemPath(path);
}

std::string W32SI_ResolvePath(const char *path) {
    const std::string resolved = SystemPath(path);
    // What was found differs from what was given only in the letter case of ASCII letters.
    std::string text;
    return W32SI_SystemNameToCodePage(resolved, &text) ? text : NormalizeSeparators(path);
}

namespace {
// The entry of the folder whose name equals the part but for the letter case of ASCII letters, the
// least in byte order where several do; empty where none does.
std::string FindIgnoringCase(const std::string &folder, const std::string &part) {
    std::string match;
    if (DIR *d = opendir(folder.empty() ? "." : folder.c_str())) {
        // An entry is copied only when it matches: a folder of many files is read letter by letter
        // no further than the first that differs.
        while (dirent *e = readdir(d)) {
            const std::string_view name = e->d_name;
            if (IEquals(name, part) && (match.empty() || name < match))
                match = name;
        }
        closedir(d);
    }
    return match;
}

// Finds the path's components from its first down: each that is there is kept, each that is not
// is the folder's entry of that name in another letter case, and from the first that matches
// nothing the rest is kept as given.
std::string WalkSystemPath(const std::string &s) {
    struct stat st;
    bool absolute = s[0] == '/';
    bool trailing = s.size() > 1 && s.back() == '/';
    std::vector<std::string> parts;
    for (size_t i = 0; i < s.size();) {
        size_t j = s.find('/', i);
        if (j == std::string::npos)
            j = s.size();
        if (j > i)
            parts.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    std::string cur = absolute ? "/" : "";
    auto join = [](const std::string &a, const std::string &b) {
        if (a.empty())
            return b;
        return a.back() == '/' ? a + b : a + "/" + b;
    };
    bool lost = false; // a component matched nothing: the rest is kept as given
    for (const std::string &part : parts) {
        std::string candidate = join(cur, part);
        if (lost || part == "." || part == ".." || lstat(candidate.c_str(), &st) == 0) {
            cur = candidate;
            continue;
        }
        const std::string match = FindIgnoringCase(cur, part);
        if (match.empty()) {
            lost = true;
            cur = candidate;
        } else {
            cur = join(cur, match);
        }
    }
    if (trailing && !cur.empty() && cur.back() != '/')
        cur += '/';
    return cur;
}
} // namespace

std::string w32k::ResolveSystemPath(const std::string &s) {
    struct stat st;
    if (s.empty() || lstat(s.c_str(), &st) == 0)
        return s;
    // A path that is not there mostly names a file to be made, or one that is missing, in a folder
    // that is: the walk would keep that folder as given and look for the last name in it alone, so
    // only that name is looked for. A path the walk would respell otherwise (a doubled or trailing
    // separator, a last "." or "..") is walked.
    const size_t slash = s.rfind('/');
    if (slash != std::string::npos && slash > 0 && slash + 1 < s.size() &&
        s.find("//") == std::string::npos) {
        const std::string folder = s.substr(0, slash);
        const std::string name = s.substr(slash + 1);
        if (name != "." && name != ".." && lstat(folder.c_str(), &st) == 0) {
            const std::string match = FindIgnoringCase(folder, name);
            return match.empty() ? s : folder + "/" + match;
        }
    }
    return WalkSystemPath(s);
}

std::string W32SI_RealPath(const char *path) {
    char *resolved = realpath(SystemPath(path).c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string result;
    const bool said = ToProgramPath(resolved, &result);
    std::free(resolved);
    return said ? result : std::string();
}

DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR *lpFilePart) {
    std::string s = NormalizeSeparators(lpFileName);
    if (s.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    if (s[0] != '/') {
        std::string cwd;
        if (!CurrentDirectory(&cwd) || !ToProgramPath(cwd, &cwd))
            return 0;
        s = cwd + "/" + s;
    }
    bool trailing = s.back() == '/';
    std::vector<std::string> parts;
    for (size_t i = 0; i < s.size();) {
        size_t j = s.find('/', i);
        if (j == std::string::npos)
            j = s.size();
        std::string part = s.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string full;
    for (const std::string &p : parts)
        full += "/" + p;
    if (full.empty() || trailing)
        full += "/";
    DWORD n = CopyOut(full, lpBuffer, nBufferLength);
    if (lpFilePart && n < nBufferLength) {
        size_t slash = full.rfind('/');
        *lpFilePart = slash + 1 < full.size() ? lpBuffer + slash + 1 : nullptr;
    }
    return n;
}

static DWORD ExistingPath(LPCSTR path, LPSTR out, DWORD size) {
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string resolved = SystemPath(path);
    struct stat st;
    if (resolved.empty() || stat(resolved.c_str(), &st) != 0) {
        SetLastError(resolved.empty() ? ERROR_INVALID_NAME : ErrorForPath(errno, resolved));
        return 0;
    }
    std::string text;
    return ToProgramPath(resolved, &text) ? CopyOut(text, out, size) : 0;
}

// There are no 8.3 names: the short name of an existing entry is its long name.
DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
    return ExistingPath(lpszLongPath, lpszShortPath, cchBuffer);
}

DWORD GetLongPathNameA(LPCSTR lpszShortPath, LPSTR lpszLongPath, DWORD cchBuffer) {
    return ExistingPath(lpszShortPath, lpszLongPath, cchBuffer);
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string cwd;
    return CurrentDirectory(&cwd) && ToProgramPath(cwd, &cwd) ? CopyOut(cwd, lpBuffer, nBufferLength) : 0;
}

BOOL SetCurrentDirectoryA(LPCSTR lpPathName) {
    if (!lpPathName || !*lpPathName)
        return Fail(ERROR_INVALID_NAME);
    std::string resolved = SystemPath(lpPathName);
    if (chdir(resolved.c_str()) != 0)
        return Fail(errno == ENOTDIR ? ERROR_DIRECTORY : ErrorForPath(errno, resolved));
    return TRUE;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string dir = "/tmp";
    for (const char *name : {"TMPDIR", "TMP", "TEMP"}) {
        const char *v = getenv(name);
        if (v && *v) {
            if (!ToProgramPath(v, &dir))
                return 0;
            break;
        }
    }
    char full[4096];
    DWORD n = GetFullPathNameA(dir.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full)
        return 0;
    std::string result(full);
    if (result.back() != '/')
        result += '/';
    return CopyOut(result, lpBuffer, nBufferLength);
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string dir = W32SI_ResolvePath(lpPathName);
    if (dir.empty())
        dir = ".";
    if (dir.back() != '/')
        dir += '/';
    std::string prefix = lpPrefixString ? std::string(lpPrefixString).substr(0, 3) : "";
    auto nameFor = [&](UINT unique) {
        char hex[8];
        snprintf(hex, sizeof hex, "%04x", unique & 0xFFFFu);
        return dir + prefix + hex + ".tmp";
    };
    auto store = [&](const std::string &name) {
        if (name.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return false;
        }
        std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
        return true;
    };
    if (uUnique != 0) {
        // With a number given the name is only formed, never created.
        return store(nameFor(uUnique)) ? (uUnique & 0xFFFFu) : 0;
    }
    struct stat st;
    if (stat(W32SI_CodePageToUtf8(dir).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    UINT start = UINT((now.tv_nsec / 1000 + getpid()) & 0xFFFF);
    for (UINT i = 0; i < 0xFFFF; ++i) {
        UINT unique = (start + i) % 0xFFFF + 1; // 1..65535: 0 is not a valid number
        std::string name = nameFor(unique);
        if (name.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        int fd = open(W32SI_CodePageToUtf8(name).c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            close(fd);
            store(name);
            return unique;
        }
        if (errno != EEXIST) {
            W32SI_SetLastErrorFromErrno(errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (hModule && hModule != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::string path;
    if (ProgramPath().empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    if (!ToProgramPath(ProgramPath(), &path))
        return 0;
    if (nSize == 0 || !lpFilename) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() + 1 > nSize) {
        // Too small: the name is cut to fit, terminated, and the buffer size answered.
        std::memcpy(lpFilename, path.data(), nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    static char programModule;
    HMODULE self = reinterpret_cast<HMODULE>(&programModule);
    if (!lpModuleName)
        return self;
    std::string wanted = BaseNameOf(W32SI_CodePageToUtf8(NormalizeSeparators(lpModuleName)));
    std::string own = BaseNameOf(ProgramPath());
    if (IEquals(wanted, own) || IEquals(wanted, own + ".exe"))
        return self;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

DWORD SearchPathA(LPCSTR lpPath, LPCSTR lpFileName, LPCSTR lpExtension, DWORD nBufferLength, LPSTR lpBuffer,
                  LPSTR *lpFilePart) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The search runs in the system's spelling; the file found is answered in the program's.
    std::string name = W32SI_CodePageToUtf8(NormalizeSeparators(lpFileName));
    std::string base = BaseNameOf(name);
    if (lpExtension && *lpExtension && base.find('.') == std::string::npos)
        name += W32SI_CodePageToUtf8(lpExtension);
    std::vector<std::string> folders;
    if (name[0] == '/') {
        folders.push_back("");
    } else if (lpPath) {
        for (const std::string &folder : SplitList(lpPath, W32SI_PathListSeparator))
            folders.push_back(W32SI_CodePageToUtf8(NormalizeSeparators(folder.c_str())));
    } else {
        // The program's own folder, then PATH; never the current folder implicitly.
        folders.push_back(ParentOf(ProgramPath()));
        if (const char *path = getenv("PATH"))
            for (const std::string &folder : SplitList(path, ':'))
                folders.push_back(folder);
    }
    for (const std::string &folder : folders) {
        std::string candidate = folder.empty() ? name : folder + "/" + name;
        std::string resolved = ResolveSystemPath(candidate);
        struct stat st;
        if (stat(resolved.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            std::string text;
            if (!ToProgramPath(resolved, &text))
                return 0;
            return GetFullPathNameA(text.c_str(), nBufferLength, lpBuffer, lpFilePart);
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
}

// Wildcard matching in the manner of the Windows file system: the pattern is first rewritten as
// the system does ('?' -> DOS_QM, '.' before a wildcard or at the end -> DOS_DOT, '*' before a
// '.' -> DOS_STAR; "*.*" is "*"), then matched ignoring case.
namespace {

enum : char { kDosStar = 1, kDosQm = 2, kDosDot = 3 };

bool MatchFrom(const std::string &p, size_t pi, const std::string &n, size_t ni, size_t lastDot,
               std::vector<signed char> &memo) {
    signed char &m = memo[pi * (n.size() + 1) + ni];
    if (m >= 0)
        return m;
    bool result = false;
    if (pi == p.size()) {
        result = ni == n.size();
    } else {
        char c = p[pi];
        switch (c) {
        case '*':
            for (size_t k = ni; k <= n.size() && !result; ++k)
                result = MatchFrom(p, pi + 1, n, k, lastDot, memo);
            break;
        case kDosStar: {
            // Any run that does not pass the name's last dot.
            size_t limit = (lastDot != std::string::npos && lastDot >= ni) ? lastDot : n.size();
            for (size_t k = ni; k <= limit && !result; ++k)
                result = MatchFrom(p, pi + 1, n, k, lastDot, memo);
            break;
        }
        case kDosQm:
            if (ni == n.size() || n[ni] == '.')
                result = MatchFrom(p, pi + 1, n, ni, lastDot, memo);
            else
                result = MatchFrom(p, pi + 1, n, ni + 1, lastDot, memo);
            break;
        case kDosDot:
            if (ni == n.size())
                result = MatchFrom(p, pi + 1, n, ni, lastDot, memo);
            else if (n[ni] == '.')
                result = MatchFrom(p, pi + 1, n, ni + 1, lastDot, memo);
            break;
        default:
            result = ni < n.size() && AsciiUpper(c) == AsciiUpper(n[ni]) &&
                     MatchFrom(p, pi + 1, n, ni + 1, lastDot, memo);
        }
    }
    m = result ? 1 : 0;
    return result;
}

} // namespace

bool W32SI_MatchFileName(const char *pattern, const char *name) {
    std::string in = pattern ? pattern : "";
    std::string n = name ? name : "";
    if (in == "*.*")
        in = "*";
    std::string p;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        char next = i + 1 < in.size() ? in[i + 1] : '\0';
        if (c == '?')
            p += kDosQm;
        else if (c == '.' && (next == '?' || next == '*' || next == '\0'))
            p += kDosDot;
        else if (c == '*' && next == '.')
            p += kDosStar;
        else
            p += c;
    }
    std::vector<signed char> memo((p.size() + 1) * (n.size() + 1), -1);
    return MatchFrom(p, 0, n, 0, n.rfind('.'), memo);
}
