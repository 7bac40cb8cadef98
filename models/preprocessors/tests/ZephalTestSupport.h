#pragma once
// Helpers of the preprocessor tests: a report that keeps the listing records, a scratch folder
// per test, and running a built program in a folder with arguments.

#include "ZephalShared_Report.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

class CapturedReport : public Zephal_Report {
public:
    std::vector<std::string> lines;
    bool Holds(const std::string &text) const {
        for (const auto &l : lines)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

protected:
    void Write(std::string_view record) override { lines.emplace_back(record); }
};

// A fresh folder below the system's temporary folder, removed at the end of the test.
class ScratchDir {
public:
    explicit ScratchDir(const std::string &name) {
        path_ =
            std::filesystem::temp_directory_path() / ("zephal-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    void Write(const std::string &name, const std::string &text) const { WriteFile(path_ / name, text); }
    static void WriteFile(const std::filesystem::path &file, const std::string &text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    void CopyIn(const std::filesystem::path &from, const std::string &name = "") const {
        std::filesystem::copy_file(from, path_ / (name.empty() ? from.filename().string() : name),
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> ReadLines(const std::filesystem::path &p) {
    std::vector<std::string> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// Runs the program with the arguments in the folder, its console output going to
// console.txt there; returns the exit status.
inline int RunIn(const std::filesystem::path &dir, const std::string &program,
                 const std::vector<std::string> &args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, (dir / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string SuiteProgram(const std::string &folder, const std::string &name) {
    return std::string(SONDREL_SUITE_DIR) + "/" + folder + "/" + name;
}

inline std::filesystem::path SourcePath(const std::string &relative) {
    return std::filesystem::path(SONDREL_SOURCE_DIR) / relative;
}

// One five-line dataset of the flight noise database "FLIGHT01.DAT": reference distance 1000 ft,
// reference airspeed 250 knots unless given, THETA 90 degrees, the reference SEL and SELT given, and the 31
// band levels in tenths of a decibel.
inline std::string FlightDataset(const char *code, int opc, char type, double value, const char *units,
                                 const std::vector<int> &tenthsDb, double sel = 95.0, int vref = 250) {
    char buf[512];
    std::string s;
    std::snprintf(buf, sizeof buf, "MILITARY F%-6s%02dA%c\n", code, opc, type);
    s += buf;
    std::snprintf(buf, sizeof buf, "%-20s%-20s 1 %-25s%-10s%-12s%-11s%5d   %5d\n", "TEST AIRCRAFT",
                  "TEST ENGINE", "CLEAN", "", "TEST SOURCE", "01 Jan 2024", 1000, vref);
    s += buf;
    std::snprintf(buf, sizeof buf, "%-20s%9.2f %-10s\n", "TEST POWER", value, units);
    s += buf;
    std::snprintf(buf, sizeof buf, "   1  90.0 100.0 100.0  90.0  90.0 100.0%6.1f%6.1f   0.0\n", sel, sel);
    s += buf;
    for (int v : tenthsDb) {
        std::snprintf(buf, sizeof buf, "%4d", v);
        s += buf;
    }
    return s + "\n";
}

// A power-setting line of the flight input deck.
inline std::string Setting(const char *id, double value, const char *units, const char *type, int speed) {
    char line[64];
    std::snprintf(line, sizeof line, "%-9s %9.2f %-10s %-8s%5d\n", id, value, units, type, speed);
    return line;
}
