#pragma once
// Runs one test of this test program from a private copy of the executable, for tests of files
// that the framework places beside the executable (default options) or in the desktop's folders
// (reports): the copy's folder is the test's own, and so are the desktop's folders, config/ and
// state/ inside it, so parallel tests cannot see or replace each other's files.

#include "KVTestSupport.h"
#include "KV_FileName.h"

#include "SondrelTestProcess.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The exit code of the test `filter` (a disabled test) run from a copy in the folder, with the
// environment assignments ("NAME=value") and the extra arguments given; its output goes to
// "output.txt" there.
inline int RunTestFromProgramCopy(const TemporaryFolder &folder, const std::string &filter,
                                  const std::vector<std::string> &environment,
                                  const std::vector<std::string> &arguments) {
    const std::filesystem::path copy = folder.Path("KV_tests");
    std::filesystem::copy_file(
        sondrel_test::SystemPath(Str(KV_GetContainingExecutableFileName().GetPathName())), copy,
        std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    std::vector<std::string> command = {"env", "XDG_CONFIG_HOME=" + folder.Path("config"),
                                        "XDG_STATE_HOME=" + folder.Path("state")};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(),
                   {copy.string(), "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter});
    command.insert(command.end(), arguments.begin(), arguments.end());
    const sondrel_test::ProgramResult result =
        sondrel_test::RunProgram(command, sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    std::ofstream(folder.Path("output.txt"), std::ios::binary) << result.Output;
    return result.ExitCode;
}
