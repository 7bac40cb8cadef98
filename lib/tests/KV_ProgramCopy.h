#pragma once
// Runs one test of this test program from a private copy of the executable, for tests of files
// that the framework places beside the executable (default options) or in the desktop's folders
// (reports): the copy's folder is the test's own, and so are the desktop's folders, config/ and
// state/ inside it, so parallel tests cannot see or replace each other's files.

#include "KVTestSupport.h"
#include "KV_FileName.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

// The exit code of the test `filter` (a disabled test) run from a copy in the folder, with the
// environment assignment and the extra arguments given; its output goes to "output.txt" there.
inline int RunTestFromProgramCopy(const TemporaryFolder &folder, const std::string &filter,
                                  const std::string &environment, const std::string &arguments) {
    const std::string copy = folder.Path("KV_tests");
    std::filesystem::copy_file(Str(KV_GetContainingExecutableFileName().GetPathName()), copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    const std::string command = "XDG_CONFIG_HOME='" + folder.Path("config") + "' XDG_STATE_HOME='" +
                                folder.Path("state") + "' " + environment + " '" + copy +
                                "' --gtest_also_run_disabled_tests --gtest_filter=" + filter + " " +
                                arguments + " >'" + folder.Path("output.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
