/*
 * Runs an installed command-line tool as a child process and returns what it printed. The tool is
 * looked up in two fixed folders, and its standard input and output are temporary files, which are
 * removed after the run. The projection check writes its text to one more file and passes that
 * file's name to the same runner. An empty result can mean that the tool is absent, that it could
 * not be started or that it printed nothing.
 */
#include "KVGIS_ExternalTools.h"

#include "SondrelTempFolder.h"
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {
std::string FindTool(const std::string &tool) {
    for (const char *dir : {"/usr/bin/", "/usr/local/bin/"}) {
        std::string path = std::string(dir) + tool;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return std::string();
}
} // namespace

bool KVGIS_TestToolAvailable(const std::string &tool) {
    return !FindTool(tool).empty();
}

std::string KVGIS_TestRunTool(const std::string &tool, const std::vector<std::string> &args,
                              const std::string &input) {
    std::string path = FindTool(tool);
    if (path.empty())
        return std::string();
    // The input goes through a temporary file so that a large input cannot dead-lock the pipes.
    std::string inName = sondrel_test::TempPattern("kvgis_tool_in_XXXXXX");
    std::string outName = sondrel_test::TempPattern("kvgis_tool_out_XXXXXX");
    int inFd = mkstemp(inName.data());
    int outFd = mkstemp(outName.data());
    if (inFd < 0 || outFd < 0)
        return std::string();
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        return std::string();
    // The child shares this descriptor's file offset, so without the rewind it would start reading
    // at the end of the input.
    lseek(inFd, 0, SEEK_SET);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inFd, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    // The argument list must end with a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    std::string result;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting first makes sure that the output is complete before it is read.
        waitpid(pid, &status, 0);
        // The child's writes moved the shared offset to the end of its output.
        lseek(outFd, 0, SEEK_SET);
        char buffer[65536];
        ssize_t n;
        while ((n = read(outFd, buffer, sizeof buffer)) > 0)
            result.append(buffer, static_cast<size_t>(n));
    }
    posix_spawn_file_actions_destroy(&actions);
    close(inFd);
    close(outFd);
    unlink(inName.c_str());
    unlink(outName.c_str());
    return result;
}

std::string KVGIS_TestGdalProj4(const std::string &wellKnownText) {
    std::string name = sondrel_test::TempPattern("kvgis_wkt_XXXXXX");
    int fd = mkstemp(name.data());
    if (fd < 0)
        return std::string();
    bool written =
        write(fd, wellKnownText.data(), wellKnownText.size()) == static_cast<ssize_t>(wellKnownText.size());
    close(fd);
    std::string out = written ? KVGIS_TestRunTool("gdalsrsinfo", {"-o", "proj4", name}, "") : std::string();
    unlink(name.c_str());
    return out;
}
