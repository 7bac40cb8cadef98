// The archiver of the release tests: it takes the release's archiver arguments ("-rP", the
// archive, a pattern the archiver expands itself: "*" or "folder/*") and has Info-ZIP's zip do the
// work, which reads "-P" as a password and leaves wildcards to a shell. It records its call too.

#include "FakeToolRecord.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

int main(int argc, char **argv) {
    RecordCall("archiver", argc, argv);
    if (argc != 4 || std::string(argv[1]) != "-rP")
        return 2;
    std::vector<std::string> args{"zip", "-q", "-r", argv[2], ".", "-i", argv[3], "-x", argv[2]};
    std::vector<char *> cargs;
    for (std::string &a : args)
        cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/usr/bin/zip", nullptr, nullptr, cargs.data(), environ) != 0)
        return 3;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return 4;
    return WEXITSTATUS(status);
}
