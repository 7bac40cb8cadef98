// The shell stand-in: documents opened with xdg-open, special folders as XDG folders.

#include "w32_shell_functions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "w32_kernel.h"
#include "w32si_codepage.h"

namespace {

std::string homeFolder() {
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "/";
}

std::string stripTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isFolder(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An absolute folder from an XDG base-directory variable, else the default under $HOME.
std::string baseFolder(const char *variable, const char *defaultUnderHome) {
    if (const char *v = std::getenv(variable); v && v[0] == '/')
        return stripTrailingSeparators(v);
    return homeFolder() + "/" + defaultUnderHome;
}

// A user folder (XDG_DOCUMENTS_DIR and the like) as user-dirs.dirs names it, else the default.
std::string userFolder(const char *key, const char *defaultUnderHome, bool useConfiguration) {
    if (useConfiguration) {
        std::ifstream in(baseFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
        std::string line;
        const std::string prefix = std::string(key) + "=\"";
        while (std::getline(in, line)) {
            if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 ||
                line.back() != '"') {
                continue;
            }
            std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            if (value.compare(0, 5, "$HOME") == 0)
                value = homeFolder() + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return stripTrailingSeparators(value);
        }
    }
    return homeFolder() + "/" + defaultUnderHome;
}

// The path of a special folder; false for a folder identifier this system does not have.
bool specialFolder(int folder, bool useConfiguration, std::string *path) {
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        *path = userFolder("XDG_DESKTOP_DIR", "Desktop", useConfiguration);
        return true;
    case CSIDL_PERSONAL:
        *path = userFolder("XDG_DOCUMENTS_DIR", "Documents", useConfiguration);
        return true;
    case CSIDL_MYMUSIC:
        *path = userFolder("XDG_MUSIC_DIR", "Music", useConfiguration);
        return true;
    case CSIDL_MYVIDEO:
        *path = userFolder("XDG_VIDEOS_DIR", "Videos", useConfiguration);
        return true;
    case CSIDL_MYPICTURES:
        *path = userFolder("XDG_PICTURES_DIR", "Pictures", useConfiguration);
        return true;
    case CSIDL_TEMPLATES:
        *path = userFolder("XDG_TEMPLATES_DIR", "Templates", useConfiguration);
        return true;
    case CSIDL_APPDATA:
        *path = baseFolder("XDG_CONFIG_HOME", ".config");
        return true;
    case CSIDL_LOCAL_APPDATA:
        *path = baseFolder("XDG_DATA_HOME", ".local/share");
        return true;
    case W32SI_CSIDL_LOCAL_STATE:
        *path = baseFolder("XDG_STATE_HOME", ".local/state");
        return true;
    case CSIDL_FONTS:
        *path = baseFolder("XDG_DATA_HOME", ".local/share") + "/fonts";
        return true;
    case CSIDL_PROFILE:
        *path = stripTrailingSeparators(homeFolder());
        return true;
    default:
        return false;
    }
}

// Creates a folder and its missing parents; false with errno set on failure.
bool createFolders(const std::string &path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at != path.size() && path[at] != '/')
            continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    if (!isFolder(path)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// A web address or another address the opener takes as it is.
bool isAddress(const std::string &s) {
    for (const char *scheme : {"http://", "https://", "mailto:", "file:"}) {
        if (strncasecmp(s.c_str(), scheme, std::strlen(scheme)) == 0)
            return true;
    }
    return false;
}

std::string findOnPath(const char *program) {
    const char *path = std::getenv("PATH");
    if (!path)
        return std::string();
    std::string list = path;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        std::string dir = list.substr(start, end - start);
        // An empty entry means the current folder, where a program is never looked for.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + program;
            struct stat st;
            if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// Starts program with one argument, detached (not waited for); 0 when it started, else errno.
int startDetached(const std::string &program, const std::string &argument) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    std::vector<char> prog(program.begin(), program.end()), arg(argument.begin(), argument.end());
    prog.push_back('\0');
    arg.push_back('\0');
    char *argv[] = {prog.data(), arg.data(), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        int e = errno;
        close(report[0]);
        close(report[1]);
        return e;
    }
    if (child == 0) {
        // The intermediate child leaves at once, so the opener is nobody's child to reap here.
        close(report[0]);
        if (fork() == 0) {
            setsid();
            int null = open("/dev/null", O_RDONLY);
            if (null >= 0) {
                dup2(null, 0);
                close(null);
            }
            execv(argv[0], argv);
            int e = errno;
            ssize_t ignored = write(report[1], &e, sizeof e);
            (void)ignored;
            _exit(127);
        }
        _exit(0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int e = 0;
    ssize_t n;
    while ((n = read(report[0], &e, sizeof e)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    return n == (ssize_t)sizeof e ? e : 0;
}

HINSTANCE shellResult(INT_PTR value) {
    return reinterpret_cast<HINSTANCE>(value);
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR, LPCSTR lpDirectory, INT) {
    if (lpOperation && *lpOperation && strcasecmp(lpOperation, "open") != 0 &&
        strcasecmp(lpOperation, "explore") != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return shellResult(SE_ERR_NOASSOC);
    }
    if (!lpFile || !*lpFile) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return shellResult(SE_ERR_FNF);
    }
    // The opener is a program of the system: it is handed the system's spelling.
    // A path's separators are the program's backslashes; a backslash a name holds as a letter is
    // one again in the system's spelling.
    auto systemPath = [](std::string path) {
        for (char &c : path) {
            if (c == '\\')
                c = '/';
        }
        return W32SI_CodePageToUtf8(path);
    };
    std::string target = W32SI_CodePageToUtf8(lpFile);
    if (!isAddress(target)) {
        target = systemPath(lpFile);
        if (target[0] != '/') {
            std::string base;
            if (lpDirectory && *lpDirectory)
                base = systemPath(lpDirectory);
            if (base.empty() || base[0] != '/') {
                char cwd[4096];
                if (!getcwd(cwd, sizeof cwd)) {
                    SetLastError(ERROR_PATH_NOT_FOUND);
                    return shellResult(SE_ERR_PNF);
                }
                base = base.empty() ? std::string(cwd) : std::string(cwd) + "/" + base;
            }
            // An absolute name, so that the opener never reads the document's name as an option.
            target = stripTrailingSeparators(base) + "/" + target;
        }
        struct stat st;
        if (stat(target.c_str(), &st) != 0) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return shellResult(SE_ERR_FNF);
        }
    }
    const std::string opener = findOnPath("xdg-open");
    if (opener.empty()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return shellResult(SE_ERR_NOASSOC);
    }
    if (int e = startDetached(opener, target)) {
        W32SI_SetLastErrorFromErrno(e);
        return shellResult(e == ENOMEM ? SE_ERR_OOM : SE_ERR_NOASSOC);
    }
    return shellResult(42);
}

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD dwFlags, LPSTR pszPath) {
    if (!pszPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_INVALIDARG;
    }
    pszPath[0] = '\0';
    std::string path;
    if (!specialFolder(csidl & ~CSIDL_FLAG_MASK, dwFlags != SHGFP_TYPE_DEFAULT, &path)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_INVALIDARG;
    }
    if (path.size() + 1 > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return E_FAIL;
    }
    HRESULT result = S_OK;
    if (!isFolder(path)) {
        if (csidl & CSIDL_FLAG_CREATE) {
            if (!createFolders(path)) {
                W32SI_SetLastErrorFromErrno(errno);
                return E_FAIL;
            }
        } else {
            SetLastError(ERROR_PATH_NOT_FOUND);
            result = S_FALSE;
        }
    }
    // The folder is answered in the program's code page; one it cannot name is no answer.
    std::string text;
    if (!W32SI_SystemNameToCodePage(path, &text) || text.size() + 1 > MAX_PATH) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return E_FAIL;
    }
    std::memcpy(pszPath, text.c_str(), text.size() + 1);
    return result;
}
