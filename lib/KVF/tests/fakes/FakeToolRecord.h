#pragma once
// What the release tests' outside-program doubles share: each appends one line to the file named
// by SONDREL_FAKE_RECORD, "<tool> [<folder>]" followed by its arguments separated by " | ", so a
// test can check the argument vector and the current folder each program was started with.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

inline void RecordLine(const std::string &line) {
    const char *record = std::getenv("SONDREL_FAKE_RECORD");
    if (!record)
        return;
    if (FILE *f = std::fopen(record, "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

inline void RecordCall(const char *tool, int argc, char **argv) {
    char folder[4096] = "";
    if (!getcwd(folder, sizeof folder))
        folder[0] = 0;
    std::string line = std::string(tool) + " [" + folder + "]";
    for (int i = 1; i < argc; ++i)
        line += std::string(i == 1 ? " " : " | ") + argv[i];
    RecordLine(line);
}
