// Processes: starting a program from a Win32 command line (split into an argument vector by the
// Windows rules, never through a shell), waiting for it, its exit code (STILL_ACTIVE while it
// runs), terminating it with a given code, opening other processes; the program's own command
// line, environment, sleeping and ending; and the access-token calls.
//
// A process object keeps the process's state for as long as any handle refers to it: a child is
// reaped when it ends and its exit status kept, so that every handle can still read it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "w32k_internal.h"
#include "w32si_codepage.h"
#include "w32si_fileflush.h"

extern char **environ;

using namespace w32k;

namespace {

// The shared state of one process.
struct ProcessState {
    ~ProcessState() {
        if (pidfd >= 0)
            close(pidfd);
    }
    std::mutex mutex;
    pid_t pid = 0;
    bool child = false; // started here: reaped with waitpid
    int pidfd = -1;     // readable once the process has ended (where the kernel offers it)
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    bool terminated = false; // ended by TerminateProcess with terminateCode
    bool ownGroup = false;   // started with CREATE_NEW_PROCESS_GROUP: leads a process group of its own
    DWORD terminateCode = 0;
};

struct ProcessObject : KernelObject {
    explicit ProcessObject(std::shared_ptr<ProcessState> s)
        : KernelObject(Kind::Process), state(std::move(s)) {}
    std::shared_ptr<ProcessState> state;
};

struct ThreadObject : KernelObject {
    explicit ThreadObject(std::shared_ptr<ProcessState> s)
        : KernelObject(Kind::Thread), state(std::move(s)) {}
    std::shared_ptr<ProcessState> state;
};

struct TokenObject : KernelObject {
    TokenObject() : KernelObject(Kind::Token) {}
};

// The states of the children started here, by process id, so that OpenProcess of a child shares
// its state (and its exit code) instead of losing it.
std::mutex gChildrenMutex;
std::map<pid_t, std::weak_ptr<ProcessState>> &Children() {
    static auto *children = new std::map<pid_t, std::weak_ptr<ProcessState>>;
    return *children;
}

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return int(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

DWORD ExitCodeOf(int status) {
    if (WIFEXITED(status))
        return DWORD(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return DWORD(128 + WTERMSIG(status)); // as a shell reports it: within 0..255
    return 1;
}

// Records that the process has ended. Caller holds state.mutex.
void SetEnded(ProcessState &s, int status, bool haveStatus) {
    s.ended = true;
    if (s.terminated)
        s.exitCode = s.terminateCode;
    else
        s.exitCode = haveStatus ? ExitCodeOf(status) : 0;
}

// Checks without blocking whether the process has ended. Caller holds state.mutex.
bool Poll(ProcessState &s) {
    if (s.ended)
        return true;
    if (s.child) {
        int status = 0;
        pid_t r;
        do
            r = waitpid(s.pid, &status, WNOHANG);
        while (r < 0 && errno == EINTR);
        if (r == s.pid) {
            SetEnded(s, status, true);
        } else if (r < 0 && errno == ECHILD) {
            SetEnded(s, 0, false); // reaped by someone else: its status is lost
        }
        return s.ended;
    }
    if (s.pidfd >= 0) {
        struct pollfd p {
            s.pidfd, POLLIN, 0
        };
        if (poll(&p, 1, 0) > 0)
            SetEnded(s, 0, false);
    } else if (kill(s.pid, 0) != 0 && errno == ESRCH) {
        SetEnded(s, 0, false);
    }
    return s.ended;
}

// Reaps the child as soon as it ends, so that no ended child stays behind as a zombie while this
// program runs on: a watcher thread waits for the end without reaping (so the exit status stays
// for Poll to read and keep for the handles still open), then reaps it, through the process
// state while a handle refers to it, else directly.
// The wall time of the children that ended, in microseconds.
std::atomic<int64_t> ChildMicroseconds{0};

void WatchChild(pid_t pid) {
    const auto started = std::chrono::steady_clock::now();
    std::thread([pid, started] {
        siginfo_t info{};
        while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        ChildMicroseconds +=
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                .count();
        std::lock_guard<std::mutex> lock(gChildrenMutex);
        auto it = Children().find(pid);
        if (it == Children().end())
            return;
        if (std::shared_ptr<ProcessState> state = it->second.lock()) {
            std::lock_guard<std::mutex> stateLock(state->mutex);
            Poll(*state);
        } else {
            int status = 0;
            while (waitpid(pid, &status, WNOHANG) < 0 && errno == EINTR) {
            }
        }
        Children().erase(it);
    }).detach();
}

int64_t NowMs() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits until the process ends or the time is up; answers whether it ended.
bool WaitFor(ProcessState &s, DWORD milliseconds) {
    int64_t deadline = milliseconds == INFINITE ? -1 : NowMs() + milliseconds;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (Poll(s))
                return true;
        }
        int64_t left = deadline < 0 ? -1 : deadline - NowMs();
        if (deadline >= 0 && left <= 0)
            return false;
        if (s.pidfd >= 0) {
            struct pollfd p {
                s.pidfd, POLLIN, 0
            };
            int r = poll(&p, 1, left < 0 || left > 1000000 ? 1000000 : int(left));
            if (r < 0 && errno != EINTR)
                return false;
        } else {
            // No process descriptors on this kernel: look again every few milliseconds.
            struct timespec ts {
                0, 5 * 1000000
            };
            nanosleep(&ts, nullptr);
        }
    }
}

std::shared_ptr<ProcessState> StateOf(HANDLE h) {
    if (auto p = Lookup<ProcessObject>(h, KernelObject::Kind::Process))
        return p->state;
    if (auto t = Lookup<ThreadObject>(h, KernelObject::Kind::Thread))
        return t->state;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

bool IsExecutableFile(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The program of a command line: a path (with a separator) is taken as given, relative to the
// current folder; a bare name is looked for beside the running program and then along PATH,
// never in the current folder. Given (separators already '/') and found in the system's spelling.
bool FindProgram(const std::string &name, std::string *found, DWORD *error) {
    if (name.find('/') != std::string::npos) {
        std::string resolved = ResolveSystemPath(name);
        struct stat st;
        if (stat(resolved.c_str(), &st) != 0) {
            *error = ErrorForPath(errno, resolved);
            return false;
        }
        if (S_ISDIR(st.st_mode)) {
            *error = ERROR_ACCESS_DENIED;
            return false;
        }
        std::string cwd;
        *found = resolved[0] == '/' || !CurrentDirectory(&cwd) ? resolved : cwd + "/" + resolved;
        return true;
    }
    std::vector<std::string> folders{ParentOf(ProgramPath())};
    if (const char *path = getenv("PATH"))
        for (const std::string &folder : SplitList(path, ':'))
            if (folder[0] == '/') // a relative entry would mean the current folder
                folders.push_back(folder);
    for (const std::string &folder : folders) {
        std::string candidate = ResolveSystemPath(folder + "/" + name);
        if (IsExecutableFile(candidate)) {
            *found = candidate;
            return true;
        }
    }
    *error = ERROR_FILE_NOT_FOUND;
    return false;
}

} // namespace

// ---- command lines ----

std::vector<std::string> W32SI_SplitCommandLine(const char *commandLine) {
    std::vector<std::string> args;
    const char *p = commandLine ? commandLine : "";
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (blank(*p))
        ++p;
    if (!*p)
        return args;
    // The program name: up to the closing quote, or to the first blank; no backslash rules.
    std::string program;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            program += *p++;
        if (*p == '"')
            ++p;
    } else {
        while (*p && !blank(*p))
            program += *p++;
    }
    args.push_back(program);
    for (;;) {
        while (blank(*p))
            ++p;
        if (!*p)
            break;
        std::string arg;
        bool quoted = false;
        while (*p && (quoted || !blank(*p))) {
            if (*p == '\\') {
                size_t n = 0;
                while (*p == '\\')
                    ++n, ++p;
                if (*p == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++p;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (*p == '"') {
                if (quoted && p[1] == '"') {
                    arg += '"';
                    p += 2;
                } else {
                    quoted = !quoted;
                    ++p;
                }
            } else {
                arg += *p++;
            }
        }
        args.push_back(arg);
    }
    return args;
}

std::string W32SI_QuoteArgument(const std::string &argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos)
        return argument;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(2 * backslashes + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::string W32SI_BuildCommandLine(const std::vector<std::string> &arguments) {
    std::string line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            line += ' ';
        const std::string &a = arguments[i];
        // The program name has no escapes: it is quoted as a whole when it holds a blank.
        if (i == 0)
            line += (a.empty() || a.find_first_of(" \t") != std::string::npos) ? "\"" + a + "\"" : a;
        else
            line += W32SI_QuoteArgument(a);
    }
    return line;
}

namespace {

bool Exists(const std::string &systemPath) {
    struct stat st;
    return lstat(ResolveSystemPath(systemPath).c_str(), &st) == 0;
}

bool IsFolder(const std::string &systemPath) {
    struct stat st;
    return stat(ResolveSystemPath(systemPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whether the backslashes of an argument are letters of a name rather than folder separators, as
// in a path written on Windows. They are letters when the argument, read with them as letters,
// names an existing entry, or when it names none either way and its folder is an existing one
// whose name holds them, which the other reading does not find (a file the program is to make
// beside the files of a folder so named). A path that names nothing as written is read with
// separators, as before.
bool BackslashesAreLetters(const std::string &argument) {
    std::string separated = argument;
    std::replace(separated.begin(), separated.end(), '\\', '/');
    if (Exists(argument))
        return true;
    if (Exists(separated))
        return false;
    const std::string folder = ParentOf(argument);
    return folder.find('\\') != std::string::npos && IsFolder(folder) && !IsFolder(ParentOf(separated));
}

// An argument in the program's code page: a double quote is always a letter (the system's
// arguments come whole, nothing is quoted in them), a backslash as BackslashesAreLetters decides.
bool ArgumentToCodePage(const std::string &argument, std::string *text, W32SI_TextProblem *problem) {
    if (!W32SI_SystemNameToCodePage(argument, text, problem))
        return false;
    if (argument.find('\\') != std::string::npos && !BackslashesAreLetters(argument))
        std::replace(text->begin(), text->end(), char(W32SI_ByteOfNameLetter('\\')), '\\');
    return true;
}

} // namespace

std::string W32SI_TypedPathToProgramPath(const std::string &typed) {
    // The code page's letters are all the system's: the text converts whole, and a byte that
    // already holds a name's letter is that letter again, to be read by the same rule.
    std::string text;
    if (!ArgumentToCodePage(W32SI_CodePageToUtf8(typed), &text, nullptr))
        return typed;
    return text;
}

std::vector<std::string> W32SI_ProgramArguments(const std::vector<std::string> &systemArguments,
                                                std::vector<std::string> *refused) {
    std::vector<std::string> args;
    for (size_t i = 0; i < systemArguments.size(); ++i) {
        std::string text;
        W32SI_TextProblem problem;
        if (ArgumentToCodePage(systemArguments[i], &text, &problem)) {
            args.push_back(std::move(text));
        } else if (i == 0) {
            // The program's own name is only a name: it stays, in the form messages show.
            args.push_back(W32SI_Utf8ForMessage(systemArguments[i]));
        } else if (refused) {
            refused->push_back("The argument \"" + W32SI_Utf8ForSystemMessage(systemArguments[i]) +
                               "\" holds " + W32SI_DescribeTextProblemForSystem(problem) +
                               ", and is left out.");
        }
    }
    return args;
}

std::vector<std::string> W32SI_SystemArguments() {
    std::vector<std::string> args;
    if (FILE *f = fopen("/proc/self/cmdline", "re")) {
        std::string cur;
        int c;
        while ((c = fgetc(f)) != EOF) {
            if (c == '\0') {
                args.push_back(cur);
                cur.clear();
            } else {
                cur += char(c);
            }
        }
        fclose(f);
    }
    return args;
}

LPSTR GetCommandLineA() {
    static std::string *line = [] {
        std::vector<std::string> refused;
        const std::vector<std::string> program = W32SI_ProgramArguments(W32SI_SystemArguments(), &refused);
        for (const std::string &message : refused)
            fprintf(stderr, "%s\n", message.c_str());
        return new std::string(W32SI_BuildCommandLine(program));
    }();
    return line->data();
}

// ---- starting, waiting, ending ----

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    if (!lpProcessInformation || !lpStartupInfo || (!lpApplicationName && !lpCommandLine))
        return Fail(ERROR_INVALID_PARAMETER);
    if (dwCreationFlags &
        (CREATE_SUSPENDED | DEBUG_PROCESS | DEBUG_ONLY_THIS_PROCESS | CREATE_UNICODE_ENVIRONMENT))
        return Fail(ERROR_NOT_SUPPORTED);
    // The child gets its arguments, folder and environment in the system's spelling.
    std::vector<std::string> args = W32SI_SplitCommandLine(lpCommandLine ? lpCommandLine : "");
    // The program's separators are the program's; its name in the system's spelling.
    const std::string program = W32SI_CodePageToUtf8(NormalizeSeparators(lpApplicationName ? lpApplicationName
                                                                         : args.empty()    ? ""
                                                                                        : args[0].c_str()));
    for (std::string &a : args)
        a = W32SI_CodePageToUtf8(a);
    if (program.empty())
        return Fail(ERROR_FILE_NOT_FOUND);
    if (args.empty())
        args.push_back(program);
    std::string path;
    DWORD error = ERROR_SUCCESS;
    if (!FindProgram(program, &path, &error))
        return Fail(error);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    struct Cleanup {
        posix_spawn_file_actions_t *a;
        std::vector<int> fds; // duplicates of the standard handles, the parent's to close
        ~Cleanup() {
            posix_spawn_file_actions_destroy(a);
            for (int fd : fds)
                close(fd);
        }
    } cleanup{&actions, {}};
    if (lpCurrentDirectory && *lpCurrentDirectory) {
        std::string dir = SystemPath(lpCurrentDirectory);
        struct stat st;
        if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return Fail(ERROR_DIRECTORY);
        posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    }
    if ((lpStartupInfo->dwFlags & STARTF_USESTDHANDLES) && bInheritHandles) {
        HANDLE std[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
        for (int i = 0; i < 3; ++i) {
            if (!std[i] || std[i] == INVALID_HANDLE_VALUE)
                continue;
            int fd = DuplicateFileDescriptor(std[i], false, false);
            if (fd < 0)
                return Fail(ERROR_INVALID_HANDLE);
            cleanup.fds.push_back(fd);
            posix_spawn_file_actions_adddup2(&actions, fd, i); // the duplicate itself closes on exec
        }
    }
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    std::vector<char *> envp;
    if (lpEnvironment) {
        // A Windows environment block: "NAME=value" strings ended by an empty one.
        for (const char *e = static_cast<const char *>(lpEnvironment); *e; e += strlen(e) + 1)
            envStrings.push_back(W32SI_CodePageToUtf8(e));
        for (std::string &e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
    // A new process group has the child as its leader, so that ending the child can end whatever
    // it started as well.
    const bool ownGroup = (dwCreationFlags & CREATE_NEW_PROCESS_GROUP) != 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    int r = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                        lpEnvironment ? envp.data() : environ);
    posix_spawnattr_destroy(&attributes);
    if (r != 0)
        return Fail(r == ENOEXEC  ? ERROR_BAD_EXE_FORMAT
                    : r == ENOENT ? ERROR_FILE_NOT_FOUND
                                  : W32SI_ErrorFromErrno(r));
    if (dwCreationFlags & (BELOW_NORMAL_PRIORITY_CLASS | IDLE_PRIORITY_CLASS)) {
        int nice = getpriority(PRIO_PROCESS, 0) + ((dwCreationFlags & IDLE_PRIORITY_CLASS) ? 19 : 5);
        setpriority(PRIO_PROCESS, id_t(pid), nice > 19 ? 19 : nice);
    }
    auto state = std::make_shared<ProcessState>();
    state->pid = pid;
    state->child = true;
    state->ownGroup = ownGroup;
    state->pidfd = OpenPidfd(pid);
    {
        std::lock_guard<std::mutex> lock(gChildrenMutex);
        Children()[pid] = state;
    }
    WatchChild(pid);
    lpProcessInformation->hProcess = InsertHandle(std::make_shared<ProcessObject>(state));
    lpProcessInformation->hThread = InsertHandle(std::make_shared<ThreadObject>(state));
    lpProcessInformation->dwProcessId = DWORD(pid);
    lpProcessInformation->dwThreadId = DWORD(pid);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    auto state = StateOf(hHandle);
    if (!state)
        return WAIT_FAILED;
    const int64_t start = NowMs();
    const bool ended = WaitFor(*state, dwMilliseconds);
    // Under a virtual clock the time waited passes there too, as the time slept does, so that a
    // program that times the children it waits for counts their time.
    if (dwMilliseconds != 0)
        w32k::AdvanceVirtualClockForSleep(DWORD(NowMs() - start));
    return ended ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    if (!lpExitCode)
        return Fail(ERROR_INVALID_PARAMETER);
    if (hProcess == GetCurrentProcess()) {
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto p = Lookup<ProcessObject>(hProcess, KernelObject::Kind::Process);
    if (!p)
        return FALSE;
    std::lock_guard<std::mutex> lock(p->state->mutex);
    Poll(*p->state);
    *lpExitCode = p->state->exitCode;
    return TRUE;
}

namespace {
// Sends SIGKILL to the process alone; 0 or -1 with errno set.
int Kill(const ProcessState &s) {
#ifdef SYS_pidfd_send_signal
    if (s.pidfd >= 0)
        return int(syscall(SYS_pidfd_send_signal, s.pidfd, SIGKILL, nullptr, 0));
#endif
    return kill(s.pid, SIGKILL);
}
} // namespace

BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode) {
    if (hProcess == GetCurrentProcess())
        ExitProcess(uExitCode);
    auto p = Lookup<ProcessObject>(hProcess, KernelObject::Kind::Process);
    if (!p)
        return FALSE;
    ProcessState &s = *p->state;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (Poll(s))
            return Fail(ERROR_ACCESS_DENIED); // it has ended already: its own exit code stands
        s.terminated = true;
        s.terminateCode = uExitCode;
        // A child that leads its own group is ended with everything still in that group (its
        // process id cannot name another group meanwhile: it is not reaped before this returns);
        // one that left its group is ended alone.
        const int r = s.ownGroup && kill(-s.pid, SIGKILL) == 0 ? 0 : Kill(s);
        if (r != 0) {
            s.terminated = false;
            return FailErrno(errno);
        }
    }
    // The process is gone when this returns, so its exit code can be read at once.
    WaitFor(s, 10000);
    return TRUE;
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId) {
    if (dwProcessId == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pid_t pid = pid_t(dwProcessId);
    std::shared_ptr<ProcessState> state;
    {
        std::lock_guard<std::mutex> lock(gChildrenMutex);
        auto it = Children().find(pid);
        if (it != Children().end())
            state = it->second.lock();
    }
    if (!state) {
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        state = std::make_shared<ProcessState>();
        state->pid = pid;
        state->pidfd = OpenPidfd(pid);
    }
    return InsertHandle(std::make_shared<ProcessObject>(state));
}

HANDLE GetCurrentProcess() {
    return reinterpret_cast<HANDLE>(LONG_PTR(-1));
}
DWORD GetCurrentProcessId() {
    return DWORD(getpid());
}

DWORD GetProcessId(HANDLE Process) {
    if (Process == GetCurrentProcess())
        return GetCurrentProcessId();
    auto state = StateOf(Process);
    return state ? DWORD(state->pid) : 0;
}

void ExitProcess(UINT uExitCode) {
    // No destructors or exit handlers run; what the C streams hold is written out first, and the
    // files that close with the process are deleted.
    fflush(nullptr);
    DeletePendingFilesBeforeExit();
    _exit(int(uExitCode & 0xFF));
}

void Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == INFINITE) {
        for (;;)
            pause();
    }
    struct timespec ts {
        time_t(dwMilliseconds / 1000), long(dwMilliseconds % 1000) * 1000000
    };
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
    // Under a virtual clock the time slept passes there too, so that a loop that sleeps until the
    // tick count passes a mark ends.
    w32k::AdvanceVirtualClockForSleep(dwMilliseconds);
}

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    if (!lpName || !*lpName) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const std::string wanted = W32SI_CodePageToUtf8(lpName);
    const char *value = getenv(wanted.c_str());
    if (!value) {
        // Names ignore case, as on Windows.
        for (char **e = environ; e && *e && !value; ++e) {
            const char *eq = strchr(*e, '=');
            if (eq && IEquals(std::string(*e, size_t(eq - *e)), wanted))
                value = eq + 1;
        }
    }
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    std::string text;
    return ToProgramText(value, &text) ? CopyOut(text, lpBuffer, nSize) : 0;
}

BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue) {
    if (!lpName || !*lpName || strchr(lpName, '='))
        return Fail(ERROR_INVALID_PARAMETER);
    const std::string name = W32SI_CodePageToUtf8(lpName);
    int r = lpValue ? setenv(name.c_str(), W32SI_CodePageToUtf8(lpValue).c_str(), 1) : unsetenv(name.c_str());
    return r == 0 ? TRUE : FailErrno(errno);
}

// ---- access tokens ----

BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD, PHANDLE TokenHandle) {
    if (!TokenHandle)
        return Fail(ERROR_INVALID_PARAMETER);
    if (ProcessHandle != GetCurrentProcess() && !StateOf(ProcessHandle))
        return FALSE;
    *TokenHandle = InsertHandle(std::make_shared<TokenObject>());
    return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR, LPCSTR lpName, PLUID lpLuid) {
    if (!lpName || !lpLuid)
        return Fail(ERROR_INVALID_PARAMETER);
    if (!IEquals(lpName, SE_SHUTDOWN_NAME))
        return Fail(ERROR_NO_SUCH_PRIVILEGE);
    lpLuid->LowPart = 19; // the shutdown privilege's well-known value
    lpLuid->HighPart = 0;
    return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL, PTOKEN_PRIVILEGES, DWORD,
                           PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength) {
    if (!Lookup<TokenObject>(TokenHandle, KernelObject::Kind::Token))
        return FALSE;
    if (PreviousState && ReturnLength)
        *ReturnLength = 0;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

double W32SI_GetChildProcessSeconds() {
    return 1e-6 * double(ChildMicroseconds.load());
}
