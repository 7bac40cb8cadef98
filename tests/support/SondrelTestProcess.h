// Runs an outside program (xmllint, python3, pdfinfo ...) for a test from an argument vector,
// with no shell between: a path with a blank, a quote or a dollar sign stays one argument.
// Header-only, so every test program can use it without another library to link.
#pragma once

#include "SondrelTempFolder.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace sondrel_test {

// Where a started program's standard output and standard error go.
enum class Stream {
    Inherit, // the test program's own
    Discard, // /dev/null
    Capture, // into ProgramResult::Output (standard error: beside standard output)
};

struct ProgramResult {
    int ExitCode = -1;     // the exit status; -1 when the program could not start or was killed
    bool TimedOut = false; // the program ran past its time limit and was ended
    std::string Output;
};

// How a wait within a time limit ended.
enum class LimitedWait {
    Reaped,   // the program ended (and its output closed): it is reaped
    TimedOut, // the limit came first: the program is neither ended nor reaped
    Unwatched // no process descriptor or no poll: the caller waits without a limit
};

// Reads a captured program's output until the pipe closes (OutputFd -1: none) and waits for the
// program, both within a time limit. The program's end is watched through a process descriptor,
// so the wait returns the moment it ends.
inline LimitedWait WaitWithinTimeLimit(pid_t Pid, int OutputFd, std::chrono::milliseconds TimeLimit,
                                       std::string &Output, int &Status) {
    const int pidFd = int(syscall(SYS_pidfd_open, Pid, 0));
    if (pidFd < 0)
        return LimitedWait::Unwatched;
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    bool outputOpen = OutputFd >= 0, ended = false, watched = true;
    while ((outputOpen || !ended) && watched) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fds[2];
        nfds_t count = 0;
        if (outputOpen)
            fds[count++] = {OutputFd, POLLIN, 0};
        if (!ended)
            fds[count++] = {pidFd, POLLIN, 0};
        const int ready = poll(fds, count, int(left.count()));
        if (ready < 0) {
            watched = errno == EINTR;
            continue;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == pidFd) {
                ended = true;
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(OutputFd, buffer, sizeof buffer);
            if (n > 0)
                Output.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || errno != EINTR)
                outputOpen = false;
        }
    }
    close(pidFd);
    if (!watched)
        return LimitedWait::Unwatched;
    if (outputOpen || !ended)
        return LimitedWait::TimedOut;
    while (waitpid(Pid, &Status, 0) < 0)
        if (errno != EINTR)
            return LimitedWait::Unwatched;
    return LimitedWait::Reaped;
}

// The test program's environment with each "NAME=value" of Changes in place of NAME's own entry
// (or added), and without NAME where Changes holds a bare "NAME", as the strings a started program
// is given.
inline std::vector<std::string> ChangedEnvironment(const std::vector<std::string> &Changes) {
    std::vector<std::string> entries;
    for (char **entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool changed = false;
        for (const std::string &change : Changes)
            changed = changed || change.substr(0, change.find('=')) == name;
        if (!changed)
            entries.push_back(text);
    }
    for (const std::string &change : Changes)
        if (change.find('=') != std::string::npos)
            entries.push_back(change);
    return entries;
}

// Runs Arguments[0] (looked up on PATH) with standard input from /dev/null and waits for it.
// With a time limit the program leads a process group of its own; a program still running at the
// limit, or one whose helpers still hold its output open, is ended with that whole group, so a
// hung program (an office suite's converter, say) neither hangs the test nor stays behind.
// Environment holds "NAME=value" entries that the program gets in place of the test program's own,
// and bare "NAME" entries for variables it does not get.
inline ProgramResult RunProgram(const std::vector<std::string> &Arguments, Stream Out = Stream::Inherit,
                                Stream Err = Stream::Inherit,
                                std::chrono::milliseconds TimeLimit = std::chrono::milliseconds::zero(),
                                const std::vector<std::string> &Environment = {}) {
    ProgramResult result;
    if (Arguments.empty())
        return result;
    std::vector<char *> argv;
    for (const std::string &a : Arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = ChangedEnvironment(Environment);
    std::vector<char *> envp;
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    const bool capture = Out == Stream::Capture || Err == Stream::Capture;
    if (capture && pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    auto route = [&](Stream s, int fd) {
        if (s == Stream::Discard)
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
        else if (s == Stream::Capture)
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], fd);
    };
    route(Out, STDOUT_FILENO);
    route(Err, STDERR_FILENO);
    const bool limited = TimeLimit > std::chrono::milliseconds::zero();
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (limited) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }

    std::fflush(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (capture)
        close(pipeFds[1]);
    if (spawned != 0) {
        if (capture)
            close(pipeFds[0]);
        return result;
    }
    int status = 0;
    const LimitedWait waited = limited
                                   ? WaitWithinTimeLimit(pid, pipeFds[0], TimeLimit, result.Output, status)
                                   : LimitedWait::Unwatched;
    if (waited == LimitedWait::TimedOut) {
        kill(-pid, SIGKILL);
        result.TimedOut = true;
    }
    bool reaped = waited == LimitedWait::Reaped;
    if (!reaped) {
        char buffer[4096];
        for (bool open = capture && !result.TimedOut; open;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                result.Output.append(buffer, static_cast<size_t>(n));
            else
                open = n < 0 && errno == EINTR;
        }
        while (!(reaped = waitpid(pid, &status, 0) == pid) && errno == EINTR) {
        }
    }
    if (capture)
        close(pipeFds[0]);
    if (reaped && !result.TimedOut && WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

// The exit status alone (-1 when the program could not start).
inline int RunStatus(const std::vector<std::string> &Arguments, Stream Out = Stream::Inherit,
                     Stream Err = Stream::Inherit) {
    return RunProgram(Arguments, Out, Err).ExitCode;
}

// What the program writes to standard output and standard error, together.
inline std::string ProgramOutput(const std::vector<std::string> &Arguments) {
    return RunProgram(Arguments, Stream::Capture, Stream::Capture).Output;
}

// What ffprobe answers of a movie's video stream, its frames counted: the entries asked for, one
// line, with standard error beside it (a clean run of "-v error" writes nothing else).
inline std::string
ProbeVideoStream(const std::string &Movie,
                 const std::string &Entries = "codec_name,width,height,r_frame_rate,nb_read_frames") {
    return ProgramOutput({"/usr/bin/ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                          "-show_entries", "stream=" + Entries, "-of", "csv=p=0", Movie});
}

// What the program writes to standard output alone; its standard error goes where Err says.
inline std::string StandardOutput(const std::vector<std::string> &Arguments, Stream Err = Stream::Inherit) {
    return RunProgram(Arguments, Stream::Capture, Err).Output;
}

// A text as one word of a POSIX shell line, for a script that a test writes (a fake program) and
// that must name a path: in single quotes, each single quote of its own written as '\''.
inline std::string ShellQuoted(const std::string &Text) {
    std::string quoted = "'";
    for (char c : Text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// True when a folder of PATH holds an executable file of that name, as "command -v" finds it.
inline bool ProgramOnPath(const std::string &Name) {
    const char *path = std::getenv("PATH");
    if (!path || Name.empty() || Name.find('/') != std::string::npos)
        return false;
    const std::string folders = path;
    for (std::size_t at = 0;;) {
        const std::size_t end = folders.find(':', at);
        std::string folder = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + Name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        at = end + 1;
    }
}

// True when the program is on PATH and answers its version option.
inline bool HaveProgram(const std::string &Name, const std::string &VersionOption = "--version") {
    return RunStatus({Name, VersionOption}, Stream::Discard, Stream::Discard) == 0;
}

// The two numbers cs2cs gives for one point converted as Definition says (its "+proj=..." words,
// "+to" between the two systems): the point is written with InDecimals places into a file of its
// own, passed as cs2cs's argument, and the answer read with OutDecimals places. Nothing when cs2cs
// is not installed or does not answer two numbers.
inline std::optional<std::pair<double, double>> Cs2cs(const std::vector<std::string> &Definition, double X,
                                                      double Y, int InDecimals, int OutDecimals) {
    if (!ProgramOnPath("cs2cs"))
        return std::nullopt;
    std::string input = TempPattern("sondrel-cs2cs-XXXXXX");
    const int fd = mkstemp(input.data());
    if (fd < 0)
        return std::nullopt;
    char line[128];
    const int length = std::snprintf(line, sizeof line, "%.*f %.*f\n", InDecimals, X, InDecimals, Y);
    const bool written = length > 0 && write(fd, line, size_t(length)) == length;
    close(fd);
    std::vector<std::string> args = {"cs2cs", "-f", "%." + std::to_string(OutDecimals) + "f"};
    args.insert(args.end(), Definition.begin(), Definition.end());
    args.push_back(input);
    const ProgramResult result =
        written ? RunProgram(args, Stream::Capture, Stream::Capture) : ProgramResult{};
    unlink(input.c_str());
    double a = 0, b = 0;
    if (result.ExitCode != 0 || std::sscanf(result.Output.c_str(), "%lf %lf", &a, &b) != 2)
        return std::nullopt;
    return std::pair(a, b);
}

// The page count pdfinfo reads from a PDF file ("Pages:"); -1 when pdfinfo is missing or cannot
// read the file.
inline int PdfInfoPages(const std::filesystem::path &Pdf) {
    const ProgramResult info = RunProgram({"pdfinfo", Pdf.string()}, Stream::Capture, Stream::Discard);
    const std::size_t at = info.Output.find("\nPages:");
    const std::size_t first = info.Output.rfind("Pages:", 0) == 0 ? 0 : at == std::string::npos ? at : at + 1;
    if (info.ExitCode != 0 || first == std::string::npos)
        return -1;
    return std::atoi(info.Output.c_str() + first + 6);
}

// A file: URI of an absolute path, for programs (xmllint) that read their argument as a URI:
// a blank becomes %20, and so does every byte outside the unreserved set and "/".
inline std::string FileUri(const std::filesystem::path &Path) {
    static const char hex[] = "0123456789ABCDEF";
    const std::string text = std::filesystem::absolute(Path).lexically_normal().string();
    std::string uri = "file://";
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}

// The environment entries that make Folder a program's home, with its settings, caches and
// runtime folder in it (where GLib's settings database, for one, puts files whatever the program's
// own options say: its settings in the home, the database's working copy in XDG_RUNTIME_DIR), for
// a program a test starts that would write into the folders of the person running the tests.
// The runtime folder (Folder/.runtime) is made here, the user's alone as a session's is.
inline std::vector<std::string> HomeEnvironment(const std::filesystem::path &Folder) {
    const std::filesystem::path runtime = Folder / ".runtime";
    std::error_code ignored;
    std::filesystem::create_directories(runtime, ignored);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
    return {"HOME=" + Folder.string(), "XDG_CACHE_HOME=" + (Folder / ".cache").string(),
            "XDG_CONFIG_HOME=" + (Folder / ".config").string(), "XDG_RUNTIME_DIR=" + runtime.string()};
}

// Where a headless chromium keeps what it makes while it runs: a folder of its own, made under /tmp
// and removed with all it holds when the run ends. Chromium puts its single-instance socket into
// its TMPDIR, seven levels of name deep, and a Unix socket's path holds at most 107 bytes: the
// tests' own temporary folder (under the checkout, which may lie at any depth) can be too long
// for it, so the browser is given this short one, which holds its profile too, and is its home
// and its cache and settings folders (where it keeps a settings database and its crash reports).
class ChromiumFolder {
public:
    ChromiumFolder() {
        std::string pattern = "/tmp/sondrel-chromium-XXXXXX";
        if (mkdtemp(pattern.data()))
            Path = pattern;
    }
    ~ChromiumFolder() {
        std::error_code error;
        if (!Path.empty())
            std::filesystem::remove_all(Path, error);
    }
    ChromiumFolder(const ChromiumFolder &) = delete;
    ChromiumFolder &operator=(const ChromiumFolder &) = delete;

    std::string Path; // empty when it could not be made
};

// Runs chromium headless (without the sandbox and the GPU) with the arguments given after those,
// its temporary and profile folders in a ChromiumFolder. Standard input is /dev/null.
inline ProgramResult RunChromium(const std::vector<std::string> &Arguments, Stream Out, Stream Err) {
    const ChromiumFolder folder;
    if (folder.Path.empty())
        return ProgramResult{};
    std::vector<std::string> args = {"chromium", "--headless", "--no-sandbox", "--disable-gpu",
                                     "--user-data-dir=" + folder.Path + "/profile"};
    args.insert(args.end(), Arguments.begin(), Arguments.end());
    std::vector<std::string> environment = HomeEnvironment(folder.Path);
    environment.push_back("TMPDIR=" + folder.Path);
    return RunProgram(args, Out, Err, std::chrono::minutes(3), environment);
}

// Has chromium draw a page file headless, in a window of the size given ("800,600"), into the PNG
// file Shot; its output is dropped. The exit status.
inline int ChromiumScreenshot(const std::filesystem::path &Page, const std::filesystem::path &Shot,
                              const std::string &WindowSize) {
    return RunChromium({"--hide-scrollbars", "--window-size=" + WindowSize, "--screenshot=" + Shot.string(),
                        FileUri(Page)},
                       Stream::Discard, Stream::Discard)
        .ExitCode;
}

// Writes the whole screen of an X display as a PNG file, through xwd and GraphicsMagick's gm (both
// on PATH); the exit status of the conversion, -1 when xwd fails.
inline int SaveDisplayAsPng(const std::string &Display, const std::filesystem::path &Png) {
    std::string dump = TempPattern("sondrel-xwd-XXXXXX");
    const int fd = mkstemp(dump.data());
    if (fd < 0)
        return -1;
    close(fd);
    const int shot = RunStatus({"xwd", "-root", "-silent", "-display", Display, "-out", dump});
    const int status = shot == 0 ? RunStatus({"gm", "convert", "xwd:" + dump, Png.string()}) : -1;
    unlink(dump.c_str());
    return status;
}

// What xmllint checks of a document besides its being well formed.
enum class XmlValidity {
    AgainstDtd,  // valid against the DTD given, when one is given
    ByItsDoctype // valid against the DTD its own DOCTYPE declaration names
};

// The xmllint command that checks a document, never reaching the network: valid as asked, else
// well formed. Both files are passed as file URIs, so a folder with a blank in its name is read
// as the file it is.
inline std::vector<std::string> XmllintArguments(const std::filesystem::path &Document,
                                                 const std::filesystem::path &Dtd = {},
                                                 XmlValidity How = XmlValidity::AgainstDtd) {
    std::vector<std::string> args = {"xmllint", "--noout", "--nonet"};
    if (How == XmlValidity::ByItsDoctype) {
        args.push_back("--valid");
    } else if (!Dtd.empty()) {
        args.push_back("--dtdvalid");
        args.push_back(FileUri(Dtd));
    }
    args.push_back(FileUri(Document));
    return args;
}

// The check's exit status, its messages in the test's own output.
inline int XmllintStatus(const std::filesystem::path &Document, const std::filesystem::path &Dtd = {},
                         XmlValidity How = XmlValidity::AgainstDtd) {
    return RunStatus(XmllintArguments(Document, Dtd, How));
}

// The check with its messages captured, for a test to show or compare.
inline ProgramResult XmllintCheck(const std::filesystem::path &Document,
                                  const std::filesystem::path &Dtd = {},
                                  XmlValidity How = XmlValidity::AgainstDtd) {
    return RunProgram(XmllintArguments(Document, Dtd, How), Stream::Capture, Stream::Capture);
}

// Removes Folder and all it holds as the test program that asked ends. A child forked by a death
// test ends too, while its parent still uses the folder: only the asking process removes it.
inline void RemoveAtExit(const std::filesystem::path &Folder) {
    struct Folders {
        std::vector<std::pair<pid_t, std::filesystem::path>> List;
        ~Folders() {
            for (const auto &[owner, folder] : List) {
                std::error_code ignored;
                if (owner == getpid())
                    std::filesystem::remove_all(folder, ignored);
            }
        }
    };
    static Folders folders;
    for (const auto &entry : folders.List)
        if (entry.first == getpid() && entry.second == Folder)
            return;
    folders.List.emplace_back(getpid(), Folder);
}

// Runs the body in that many forked copies of the test program, all let go at once through one
// gate, so that they race as programs started together do; each copy ends with the body's answer
// (an exception ends it with 99). Answers how many copies did not end with 0.
inline int CountFailuresOfCopiesRunAtOnce(int Copies, const std::function<int()> &Body) {
    int gate[2];
    if (pipe(gate) != 0)
        return Copies;
    std::vector<pid_t> copies;
    for (int i = 0; i < Copies; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char c;
            (void)!read(gate[0], &c, 1); // returns once the gate closes
            int answer = 99;
            try {
                answer = Body();
            } catch (...) {
            }
            _exit(answer);
        }
        if (pid > 0)
            copies.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    int failed = Copies - int(copies.size());
    for (pid_t pid : copies) {
        int status = 0;
        pid_t waited;
        while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        failed += !(waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    return failed;
}

} // namespace sondrel_test
