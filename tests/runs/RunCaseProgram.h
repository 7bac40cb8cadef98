#pragma once
// Starting the built batch driver and the outside tools the run tests read its results with: a
// program started from its argument vector (no shell) with its standard output and error kept in
// files, and the tools found on the path when installed.

#include "DravikRunTestSupport.h"
#include "SondrelTestProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace run_test {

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
