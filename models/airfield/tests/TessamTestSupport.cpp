/*
 * Tests prepare decks in a temporary working folder, then run the model in one of two ways.
 * In-process runs call its entry point with a string stream as console; separate runs fork a child
 * whose output comes back through a pipe. Either way the caller gets an exit status and the
 * console text.
 */
#include "TessamTestSupport.h"

#include "SondrelProgramText.h"
#include "TESSAM_Main.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tessam::test {

namespace fs = std::filesystem;

std::string fixture(const std::string &name) {
    return std::string(SONDREL_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::string> readLines(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // The binary stream keeps the CR of a CRLF line end, which would otherwise count as a last
        // column. Lines written back by writeLines end in LF alone.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void writeLines(const std::string &path, const std::vector<std::string> &lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string &l : lines)
        out << l << '\n';
}

std::string readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Overwrites without shifting later columns: "X" put at column 5 of "ab" gives "ab  X".
std::string put(std::string line, int col, const std::string &text) {
    const size_t start = static_cast<size_t>(col - 1);
    if (line.size() < start + text.size())
        line.resize(start + text.size(), ' ');
    line.replace(start, text.size(), text);
    return line;
}

size_t lineStarting(const std::vector<std::string> &lines, const std::string &prefix, size_t from) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0)
            return i;
    ADD_FAILURE() << "no line begins with \"" << prefix << "\"";
    // ADD_FAILURE does not stop the test, so the caller still receives this past-the-end index.
    return lines.size();
}

ScratchDir::ScratchDir() {
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "tessam-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The folder is left before it is removed, and the error_code overloads keep the destructor
    // from throwing.
    fs::current_path(previous_, ec);
    fs::remove_all(dir_, ec);
}

std::string ScratchDir::ioPath() const {
    return sondrel_test::ProgramPath(dir_) + "/";
}

void ScratchDir::copyFixture(const std::string &name, const std::string &as) {
    fs::copy_file(fixture(name), dir_ / (as.empty() ? name : as), fs::copy_options::overwrite_existing);
}

ProgramUnderTest::ProgramUnderTest() : p(std::make_unique<TESSAM_Program>()), out(&console) {
    // The program keeps the address of this object's own `out`, so the object must not move while
    // `p` is in use.
    p->out = &out;
}

int runInProcess(const std::vector<std::string> &args, std::string &console) {
    std::vector<const char *> argv = {"tessam"};
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    std::ostringstream out;
    const int status = TESSAM_main(static_cast<int>(argv.size()), argv.data(), &out);
    console = out.str();
    return status;
}

int runInstalled(const fs::path &dir, const std::vector<std::string> &args, std::string &console) {
    return runProgram(dir, std::string(SONDREL_SUITE_DIR) + "/tessam/tessam", args, console);
}

int runProgram(const fs::path &dir, const std::string &exe, const std::vector<std::string> &args,
               std::string &console) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        // A relative `exe` is resolved from `dir`, since the folder changes before execv.
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        std::vector<char *> argv = {const_cast<char *>(exe.c_str())};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // _exit skips the exit handlers and stream buffers copied from the test process; 127 also
        // reports a failed chdir.
        _exit(127);
    }
    // While the parent holds a write end open, read would never see the end of the output.
    close(pipeFd[1]);
    console.clear();
    std::array<char, 4096> buf;
    ssize_t n;
    // Drained before waitpid, because a child that fills the pipe blocks until someone reads it.
    while ((n = read(pipeFd[0], buf.data(), buf.size())) > 0)
        console.append(buf.data(), static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tessam::test
