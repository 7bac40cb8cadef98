// Helpers of the airfield model's tests: a scratch folder that the test works in, fixture files
// copied into it and edited line by line or column by column, and runs of the model in-process or
// as the installed program.
#pragma once

#include "TESSAM_Data.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tessam::test {

std::string fixture(const std::string &name); // path of a file in tests/data

std::vector<std::string> readLines(const std::string &path);
void writeLines(const std::string &path, const std::vector<std::string> &lines);
std::string readText(const std::string &path);

// `line` with `text` written over it from 1-based column `col` (padded with blanks as needed).
std::string put(std::string line, int col, const std::string &text);

// Index (0-based) of the first line that begins with `prefix`; fails the test when none does.
size_t lineStarting(const std::vector<std::string> &lines, const std::string &prefix, size_t from = 0);

// A fresh folder that becomes the working folder for the test's lifetime.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
    const std::filesystem::path &path() const { return dir_; }
    std::string file(const std::string &name) const { return (dir_ / name).string(); }
    // The folder as the model names it (its code page), with the closing separator of a run
    // file's I/O path.
    std::string ioPath() const;
    // Copies tests/data/<name> into the folder (under `as` when given).
    void copyFixture(const std::string &name, const std::string &as = "");

private:
    std::filesystem::path dir_, previous_;
};

// A program whose console is a string stream, for stages run in-process.
struct ProgramUnderTest {
    ProgramUnderTest();
    std::unique_ptr<TESSAM_Program> p;
    std::ostringstream console;
    TESSAM_Output out;
    std::string text() const { return console.str(); }
};

// Runs TESSAM_main in-process with the given arguments; returns the exit status.
int runInProcess(const std::vector<std::string> &args, std::string &console);

// Runs the installed program in `dir` with the given arguments; the console output (standard
// output and error) comes back in `console`.
int runInstalled(const std::filesystem::path &dir, const std::vector<std::string> &args,
                 std::string &console);
// The same for any program given by its path.
int runProgram(const std::filesystem::path &dir, const std::string &exe, const std::vector<std::string> &args,
               std::string &console);

} // namespace tessam::test
