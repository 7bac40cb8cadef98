#pragma once
// Starting the built batch driver and the outside tools the run tests read its results with: a
// program started from its argument vector (no shell) with its standard output and error kept in
// files, and the tools found on the path when installed.

#include "DravikRunTestSupport.h"
#include "SondrelTestProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace run_test {

// The text with every run of blanks and line ends made one blank: the run's messages on standard
// output are wrapped into lines.
inline std::string OneLine(const std::string &text) {
    std::string line;
    for (const char c : text)
        if (c != ' ' && c != '\n')
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    return line;
}

// The text with the first occurrence of one part replaced; a part the text lacks fails the test.
inline std::string Replaced(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct Outcome {
    int ExitCode = -1;
    std::string Output;
    std::string Errors;
};

// Starts the program from its argument vector and waits for it; its standard output and error go
// to "runcase.out" and "runcase.err" in the folder. It starts in the working folder when one is given.
inline Outcome StartAndWait(const std::vector<std::string> &arguments, const std::filesystem::path &folder,
                            const std::filesystem::path &workingFolder = {}) {
    const std::filesystem::path out = folder / "runcase.out", err = folder / "runcase.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<std::string> args = arguments;
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    outcome.Output = ReadFileBytes(out);
    outcome.Errors = ReadFileBytes(err);
    return outcome;
}

// The same with the program's memory and processor time bounded, for inputs that must end soon in
// a small memory: past the bound the program ends and the outcome shows it (-1, or the sanitizer's
// exit code 86). Under the address sanitizer, whose shadow takes terabytes of address space, the
// memory bound is its resident-size limit; otherwise the address-space limit.
inline Outcome StartAndWaitWithin(const std::vector<std::string> &arguments,
                                  const std::filesystem::path &folder,
                                  const std::filesystem::path &workingFolder, size_t megabytes,
                                  rlim_t cpuSeconds) {
    const std::filesystem::path out = folder / "runcase.out", err = folder / "runcase.err";
    std::vector<std::string> args = arguments, env;
    for (char **e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(*e);
#if defined(__SANITIZE_ADDRESS__)
    const char *asan = std::getenv("ASAN_OPTIONS");
    env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                  "hard_rss_limit_mb=" + std::to_string(megabytes) + ":exitcode=86");
    const bool limitAddressSpace = false;
#else
    const bool limitAddressSpace = true;
#endif
    const rlim_t addressSpace = rlim_t(megabytes) << 20;
    std::vector<char *> argv, envp;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    // Everything the child needs is made before the fork: it only opens, limits and starts.
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 || chdir(workingFolder.c_str()) != 0)
            _exit(127);
        const rlimit cpu{cpuSeconds, cpuSeconds}, memory{addressSpace, addressSpace};
        if (setrlimit(RLIMIT_CPU, &cpu) != 0 || (limitAddressSpace && setrlimit(RLIMIT_AS, &memory) != 0))
            _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        outcome.ExitCode = WEXITSTATUS(status);
    outcome.Output = ReadFileBytes(out);
    outcome.Errors = ReadFileBytes(err);
    return outcome;
}

inline bool ToolPresent(const char *tool) {
    return sondrel_test::ProgramOnPath(tool);
}

// What an outside tool started from its arguments writes, standard error beside standard output.
inline std::string ToolOutput(const std::vector<std::string> &arguments) {
    return sondrel_test::ProgramOutput(arguments);
}

// The committed expected file of that name in the folder; with SONDREL_UPDATE_EXPECTED set, first
// written anew from the bytes a run gave (review the diff before committing it).
inline std::string ExpectedFile(const std::filesystem::path &folder, const std::string &name,
                                const std::string &actual) {
    if (std::getenv("SONDREL_UPDATE_EXPECTED")) {
        std::filesystem::create_directories(folder);
        WriteFileBytes(folder / name, actual);
    }
    return ReadFileBytes(folder / name);
}

// Where two texts part, as the line number and both lines; empty when they are equal.
inline std::string FirstDifference(const std::string &actual, const std::string &expected) {
    if (actual == expected)
        return "";
    const std::vector<std::string> a = Lines(actual), e = Lines(expected);
    for (size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "<end>", right = i < e.size() ? e[i] : "<end>";
        if (left != right)
            return "line " + std::to_string(i + 1) + ":\n  written:  " + left + "\n  expected: " + right;
    }
    return "the line ends differ";
}

} // namespace run_test
