// A small program that the kernel tests start as a child process.
//   exit N                 ends with exit code N
//   args FILE ...          writes every argument after FILE to FILE, each ended by a NUL byte
//   cwd FILE               writes its current folder to FILE
//   wait-fifo FIFO         reads a number from FIFO (blocking until a writer comes) and exits with it
//   hold-lock LOCK FIFO    creates LOCK as a lock file, writes '1' (or '0' on failure) to FIFO and
//                          then waits until it is killed
//   echo TEXT              writes TEXT to its standard output
//   cmdline FILE           writes its own GetCommandLineA to FILE
//   leave-open FILE HOW    opens FILE with delete-on-close and ends without closing it, by
//                          returning from main (HOW "return") or by ExitProcess (HOW "exit")

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "w32_kernel.h"
#include "w32si_codepage.h"

namespace {

int SaveText(const char *path, const std::string &data) {
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return 90;
    std::fwrite(data.data(), 1, data.size(), f);
    return std::fclose(f) == 0 ? 0 : 91;
}

// A file name from the command line (the system's UTF-8) as the kernel calls take it.
std::string ProgramName(const char *systemName) {
    std::string name;
    return W32SI_Utf8ToCodePage(systemName, &name) ? name : std::string();
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2)
        return 99;
    std::string mode = argv[1];
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "args" && argc >= 3) {
        std::string data;
        for (int i = 3; i < argc; ++i)
            data += std::string(argv[i]) + '\0';
        return SaveText(argv[2], data);
    }
    if (mode == "cwd" && argc == 3) {
        char buf[4096];
        return getcwd(buf, sizeof buf) ? SaveText(argv[2], buf) : 92;
    }
    if (mode == "echo" && argc == 3)
        return std::fputs(argv[2], stdout) >= 0 ? 0 : 89;
    if (mode == "cmdline" && argc >= 3)
        return SaveText(argv[2], GetCommandLineA());
    if (mode == "leave-open" && argc == 4) {
        HANDLE h = CreateFileA(ProgramName(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 97;
        if (std::string(argv[3]) == "exit")
            ExitProcess(5);
        return 6;
    }
    if (mode == "wait-fifo" && argc == 3) {
        int fd = open(argv[2], O_RDONLY);
        if (fd < 0)
            return 93;
        char buf[16] = {};
        ssize_t n = read(fd, buf, sizeof buf - 1);
        close(fd);
        return n > 0 ? std::atoi(buf) : 94;
    }
    if (mode == "hold-lock" && argc == 4) {
        HANDLE h = CreateFileA(ProgramName(argv[2]).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        int fd = open(argv[3], O_WRONLY);
        if (fd < 0)
            return 95;
        char c = h == INVALID_HANDLE_VALUE ? '0' : '1';
        if (write(fd, &c, 1) != 1)
            return 96;
        close(fd);
        for (;;)
            pause();
    }
    return 98;
}
