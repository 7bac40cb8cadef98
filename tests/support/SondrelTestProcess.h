// Runs an outside program (xmllint, python3, pdfinfo ...) for a test from an argument vector,
// with no shell between: a path with a blank, a quote or a dollar sign stays one argument.
// Header-only, so every test program can use it without another library to link.
#pragma once

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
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
    int ExitCode = -1; // the exit status; -1 when the program could not start or was killed
    std::string Output;
};

// Runs Arguments[0] (looked up on PATH) with standard input from /dev/null and waits for it.
inline ProgramResult RunProgram(const std::vector<std::string> &Arguments, Stream Out = Stream::Inherit,
                                Stream Err = Stream::Inherit) {
    ProgramResult result;
    if (Arguments.empty())
        return result;
    std::vector<char *> argv;
    for (const std::string &a : Arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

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

    std::fflush(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (capture) {
        close(pipeFds[1]);
        if (spawned == 0) {
            char buffer[4096];
            for (;;) {
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n > 0)
                    result.Output.append(buffer, static_cast<size_t>(n));
                else if (n == 0 || errno != EINTR)
                    break;
            }
        }
        close(pipeFds[0]);
    }
    if (spawned != 0)
        return result;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return result;
    if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

// The exit status alone (-1 when the program could not start).
inline int RunStatus(const std::vector<std::string> &Arguments, Stream Out = Stream::Inherit,
                     Stream Err = Stream::Inherit) {
    return RunProgram(Arguments, Out, Err).ExitCode;
}

// True when the program is on PATH and answers its version option.
inline bool HaveProgram(const std::string &Name, const std::string &VersionOption = "--version") {
    return RunStatus({Name, VersionOption}, Stream::Discard, Stream::Discard) == 0;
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

// Checks an XML file with xmllint: valid against Dtd when given, else well-formed. Both are
// passed as file URIs, so a folder with a blank in its name is read as the file it is.
inline int XmllintStatus(const std::filesystem::path &Document, const std::filesystem::path &Dtd = {}) {
    std::vector<std::string> args = {"xmllint", "--noout"};
    if (!Dtd.empty()) {
        args.push_back("--dtdvalid");
        args.push_back(FileUri(Dtd));
    }
    args.push_back(FileUri(Document));
    return RunStatus(args);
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

} // namespace sondrel_test
